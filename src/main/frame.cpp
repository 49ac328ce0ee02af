/*
 * Sizes the window to the maze and runs the frame: rules first, while playing, then drawing on a
 * cleared surface. The end flags are read after the update, so an end screen appears in the very
 * frame that ends the game.
 */
#include "main/frame.hpp"

#include "draw/actors.hpp"
#include "draw/maze_draw.hpp"
#include "rules/chaser.hpp"
#include "rules/end_screens.hpp"
#include "rules/player.hpp"

namespace vimbra {

WindowSettings window_settings() {
    return {.title = "Vimbra",
            .width = static_cast<int>(static_cast<float>(MAZE_LAYOUT[0].size()) * TILE_SIZE),
            .height = static_cast<int>(static_cast<float>(MAZE_LAYOUT.size()) * TILE_SIZE),
            .resizable = false,
            .text_sizes = {SCORE_SIZE, TITLE_SIZE, PROMPT_SIZE}};
}

void update_game(GameState& state, const FrameInput& input) {
    steer_player(state, input.keys, input.dt);
    move_chaser(state, input.dt);
    // Both tests need the positions after both moves.
    capture_test(state);
    win_test(state);
}

void run_frame(GameState& state, const FrameInput& input, DrawList& list) {
    reset(list);
    clear_surface(list, BLACK);
    if (is_playing(state)) update_game(state, input);
    draw_maze(list, state.grid);
    draw_actors(list, state);
    draw_score_line(list, state.score);
    if (state.game_over) defeat_screen(state, input, list);
    if (state.won) victory_screen(state, input, list);
}

}  // namespace vimbra
