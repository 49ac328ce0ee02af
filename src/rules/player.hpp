#pragma once

#include "rules/game_state.hpp"
#include "rules/keys.hpp"

namespace vimbra {

constexpr float TURN_PROBE = 5.0f;
constexpr std::int32_t PELLET_POINTS = 10;

// The direction asked for by the first row of DIRECTIONS whose arrow or letter is held, or (0, 0).
Vector2 requested_direction(Keys keys);

// Turns the player if the probe fits, moves it one step and eats the pellet under its centre.
void steer_player(GameState& state, Keys keys, float dt);

}  // namespace vimbra
