#pragma once

#include "rules/game_state.hpp"

namespace vimbra {

constexpr float CATCH_DISTANCE = 0.55f * TILE_SIZE;
constexpr float CHASER_DEAD_ZONE = 1.0f;

// The chaser's first and second choice of direction toward the player (equal distances choose vertical).
struct ChaserChoices {
    Vector2 first;
    Vector2 second;
};

// Ranks the two axis directions from the chaser toward the player.
ChaserChoices chaser_choices(Vector2 chaser, Vector2 player);

// One greedy step of the chaser toward the player's current centre.
void move_chaser(GameState& state, float dt);

// True when the centres are strictly closer than the catch distance.
bool is_caught(Vector2 player, Vector2 chaser);

// Sets game_over when the chaser has caught the player.
void lose_if_caught(GameState& state);

}  // namespace vimbra
