#pragma once

#include "maze/maze.hpp"

namespace vimbra {

constexpr float HITBOX_HALF = 0.28f * TILE_SIZE;
constexpr float PLAYER_SPEED = 140.0f;
constexpr float CHASER_SPEED = 70.0f;

// True if a corner of the figure's box centred on p lies on a wall (or outside the maze).
bool hits_wall(const TileGrid& grid, Vector2 p);

// One frame's step: the whole step if the box lands clear of walls, otherwise no move at all.
Vector2 try_move(const TileGrid& grid, Vector2 pos, Vector2 dir, float speed, float dt);

}  // namespace vimbra
