/*
 * Holds the end-of-game rules without any drawing: one test sets won, and two restarts each reset
 * the game before clearing their own flag.
 */
#include "rules/ending.hpp"

#include <cassert>

namespace vimbra {

void win_if_all_eaten(GameState& state) {
    // Only ever sets won; a restart clears it.
    if (count_pellets(state.grid) == 0) state.won = true;
}

void restart_after_defeat(GameState& state, Keys keys) {
    assert(state.game_over);
    if (!was_pressed(keys, Key::R)) return;
    new_game(state);
    state.game_over = false;
}

void restart_after_victory(GameState& state, Keys keys) {
    assert(state.won);
    if (!was_pressed(keys, Key::R)) return;
    new_game(state);
    state.won = false;
}

}  // namespace vimbra
