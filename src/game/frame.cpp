/*
 * Rebuilds the draw list from scratch each frame, and advances the game only while it is being
 * played. The rules run before the drawing, so the picture shows the state just reached.
 */
#include "game/frame.hpp"

#include <cassert>

#include "draw/actors.hpp"
#include "draw/end_screens.hpp"
#include "draw/maze_draw.hpp"
#include "rules/chaser.hpp"
#include "rules/ending.hpp"
#include "rules/player.hpp"

namespace vimbra {

void update_game(GameState& state, const FrameInput& input) {
    assert(is_playing(state));
    steer_player(state, input.keys, input.dt);
    move_chaser(state, input.dt);
    // Tested after both figures have moved, so the positions are those the frame ends with.
    lose_if_caught(state);
    win_if_all_eaten(state);
}

void run_frame(GameState& state, const FrameInput& input, DrawList& list) {
    reset(list);
    clear_surface(list, BLACK);
    if (is_playing(state)) update_game(state, input);
    draw_maze(list, state.grid);
    draw_actors(list, state);
    draw_score_line(list, state.score);
    if (state.game_over) {
        draw_defeat_screen(list, input.surface);
        // Comes after the drawing, so a restart shows in the maze only from the next frame.
        restart_after_defeat(state, input.keys);
    }
    if (state.won) {
        draw_victory_screen(list, input.surface);
        restart_after_victory(state, input.keys);
    }
}

}  // namespace vimbra
