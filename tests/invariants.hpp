#pragma once

#include <string>

#include "game/frame.hpp"

namespace vimbra {

// Watches a game frame by frame and reports the first broken rule.
struct InvariantChecker {
    GameState before;
    bool started = false;
    std::vector<std::vector<bool>> eaten;  // tiles emptied in this game
};

// Runs one frame through the real frame procedure and checks it; returns "" or what went wrong.
std::string run_checked_frame(InvariantChecker& checker, GameState& state, const FrameInput& input, DrawList& list);

}  // namespace vimbra
