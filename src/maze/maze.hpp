#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "maze/vector2.hpp"

namespace vimbra {

constexpr float TILE_SIZE = 32.0f;
constexpr char32_t WALL = U'#';
constexpr char32_t PELLET = U'.';
constexpr char32_t EMPTY = U' ';
constexpr std::array<std::u32string_view, 13> MAZE_LAYOUT = {
    U"###################", U"#........#........#", U"#.###.##.#.##.###.#", U"#.#.............#.#",
    U"#.#.###.###.###.#.#", U"#.....#.....#.....#", U"#####.#.###.#.#####", U"#.....#...#.#.....#",
    U"#.#.#####.#.#####.#", U"#.#.............#.#", U"#.###.##.#.##.###.#", U"#........#........#",
    U"###################",
};

// The tiles of one game, row by row; a fresh copy of the layout for every game.
struct TileGrid {
    std::vector<std::vector<char32_t>> rows;
};

// Column and row of a tile, for writing into the grid.
struct TileIndex {
    std::size_t column = 0;
    std::size_t row = 0;
};

// Returns a new grid copied from the layout.
TileGrid build_grid();

// Returns the tile under pixel (x, y); everything outside the maze, NaN and infinity included, is wall.
char32_t tile_at(const TileGrid& grid, float x, float y);

// Counts the pellets left in the whole grid.
unsigned count_pellets(const TileGrid& grid);

// Returns the tile under a centre that lies inside the maze (negative coordinates clamp to 0).
TileIndex tile_under(Vector2 centre);

}  // namespace vimbra
