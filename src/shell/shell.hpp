#pragma once

#include "game/frame.hpp"
#include "loop/frame_loop.hpp"

namespace vimbra {

// Opens the window and runs frames until it is closed; returns the process exit status.
int run_shell(const WindowSettings& settings, const FrameProcedure& frame);

}  // namespace vimbra
