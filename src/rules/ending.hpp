#pragma once

#include "rules/game_state.hpp"
#include "rules/keys.hpp"

namespace vimbra {

// Sets won once no pellet is left.
void win_if_all_eaten(GameState& state);

// On a new press of R, starts a new game and clears game_over; call while the Defeat screen shows.
void restart_after_defeat(GameState& state, Keys keys);

// On a new press of R, starts a new game and clears won; call while the Victory screen shows.
void restart_after_victory(GameState& state, Keys keys);

}  // namespace vimbra
