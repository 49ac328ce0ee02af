#pragma once

#include "draw/draw_list.hpp"
#include "rules/game_state.hpp"
#include "rules/input.hpp"
#include "shell/shell.hpp"

namespace vimbra {

// The window the maze fills exactly: "Vimbra", 608 x 416, fixed size.
WindowSettings window_settings();

// Moves both figures, eats, and runs the capture and win tests; only call while playing.
void update_game(GameState& state, const FrameInput& input);

// One whole frame: clear, update while playing, draw maze, figures, score and end screens.
void run_frame(GameState& state, const FrameInput& input, DrawList& list);

}  // namespace vimbra
