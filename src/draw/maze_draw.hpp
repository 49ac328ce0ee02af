#pragma once

#include "draw/draw_list.hpp"
#include "maze/maze.hpp"

namespace vimbra {

constexpr float PELLET_RADIUS = 3.5f;
constexpr float WALL_OUTLINE_THICKNESS = 1.0f;

// Paints every wall and pellet of the grid, row by row from the top, left to right.
void draw_maze(DrawList& list, const TileGrid& grid);

}  // namespace vimbra
