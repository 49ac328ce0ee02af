/*
 * Assigns start values in place, so both end flags survive until a caller clears them.
 */
#include "rules/game_state.hpp"

namespace vimbra {

void new_game(GameState& state) {
    state.grid = build_grid();
    state.player_pos = PLAYER_START;
    state.player_dir = PLAYER_START_DIR;
    state.chaser_pos = CHASER_START;
    state.score = 0;
}

}  // namespace vimbra
