/*
 * Tests a step's destination against the walls before accepting it, so a blocked figure keeps its
 * exact position.
 */
#include "rules/movement.hpp"

namespace vimbra {

bool hits_wall(const TileGrid& grid, Vector2 p) {
    const float left = p.x - HITBOX_HALF;
    const float right = p.x + HITBOX_HALF;
    const float top = p.y - HITBOX_HALF;
    const float bottom = p.y + HITBOX_HALF;
    // Four corners are enough: the box is 0.56 of a tile wide, too small to straddle a whole tile.
    return tile_at(grid, left, top) == WALL || tile_at(grid, right, top) == WALL ||
           tile_at(grid, left, bottom) == WALL || tile_at(grid, right, bottom) == WALL;
}

Vector2 try_move(const TileGrid& grid, Vector2 pos, Vector2 dir, float speed, float dt) {
    const Vector2 candidate{pos.x + (dir.x * speed) * dt, pos.y + (dir.y * speed) * dt};
    return hits_wall(grid, candidate) ? pos : candidate;
}

}  // namespace vimbra
