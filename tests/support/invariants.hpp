#pragma once

#include <string>
#include <vector>

#include "game/frame.hpp"

namespace vimbra {

// Watches a game frame by frame and reports the first broken rule.
struct InvariantChecker {
    bool started = false;
    std::vector<std::vector<bool>> eaten;  // tiles emptied in this game
    long long restarts = 0;
};

// Judges one frame from outside: the state before it, its input, and the state and draw list it left. Returns ""
// or what went wrong.
std::string check_frame(InvariantChecker& checker, const GameState& before, const FrameInput& input,
                        const GameState& after, const DrawList& list);

// Runs one frame through the real frame procedure and checks it; returns "" or what went wrong.
std::string run_checked_frame(InvariantChecker& checker, GameState& state, const FrameInput& input, DrawList& list);

}  // namespace vimbra
