#pragma once

#include <cstdint>
#include <string_view>

#include "draw/draw_list.hpp"
#include "draw/texts.hpp"
#include "maze/maze.hpp"
#include "rules/game_state.hpp"

namespace vimbra {

constexpr float PLAYER_RADIUS = 0.36f * TILE_SIZE;
constexpr float MOUTH_HALF_ANGLE = 0.45f;
constexpr float MOUTH_LENGTH = 0.42f * TILE_SIZE;
constexpr float CHASER_RADIUS = 0.34f * TILE_SIZE;
constexpr float CHASER_BODY_HEIGHT = 0.34f * TILE_SIZE;
constexpr float CHASER_BODY_WIDTH = 0.68f * TILE_SIZE;
constexpr float CHASER_DOME_LIFT = 3.0f;
constexpr float EYE_RADIUS = 4.0f;
constexpr float PUPIL_RADIUS = 1.8f;
constexpr Vector2 LEFT_EYE_OFFSET{-6.0f, -5.0f};
constexpr Vector2 RIGHT_EYE_OFFSET{6.0f, -5.0f};
constexpr Vector2 SCORE_PEN{10.0f, 24.0f};

// Draws the player disc with its mouth, facing its travel direction.
void draw_player(DrawList& list, Vector2 pos, Vector2 dir);

// Draws the dome-topped chaser with its eyes.
void draw_chaser(DrawList& list, Vector2 pos);

// Draws the player, then the chaser.
void draw_actors(DrawList& list, const GameState& state);

// Draws "Poäng: " followed by the score, never negative, in decimal.
void draw_score_line(DrawList& list, std::int32_t score);

}  // namespace vimbra
