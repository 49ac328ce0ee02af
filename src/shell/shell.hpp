#pragma once

#include <functional>

#include "draw/draw_list.hpp"
#include "game/frame.hpp"

namespace vimbra {

// Called once per displayed frame: reads the input and fills the draw list.
using FrameProcedure = std::function<void(const FrameInput&, DrawList&)>;

// Opens the window and runs frames until it is closed; returns the process exit status.
int run_shell(const WindowSettings& settings, const FrameProcedure& frame);

}  // namespace vimbra
