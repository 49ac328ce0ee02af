#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/vector2.hpp"

namespace vimbra {

constexpr float TILE_SIZE = 32.0f;
constexpr char32_t WALL = U'#';
constexpr char32_t PELLET = U'.';
constexpr char32_t EMPTY = U' ';
constexpr std::size_t MAZE_ROWS = 13;
constexpr std::size_t MAZE_COLUMNS = 19;
constexpr std::array<std::u32string_view, MAZE_ROWS> MAZE_LAYOUT = {
    U"###################", U"#........#........#", U"#.###.##.#.##.###.#", U"#.#.............#.#",
    U"#.#.###.###.###.#.#", U"#.....#.....#.....#", U"#####.#.###.#.#####", U"#.....#...#.#.....#",
    U"#.#.#####.#.#####.#", U"#.#.............#.#", U"#.###.##.#.##.###.#", U"#........#........#",
    U"###################",
};

// How many tiles of a kind the layout holds, and whether every row fills the grid's width.
constexpr unsigned layout_count(char32_t tile) {
    unsigned count = 0;
    for (const std::u32string_view row : MAZE_LAYOUT)
        for (const char32_t t : row) count += t == tile ? 1 : 0;
    return count;
}
constexpr bool layout_is_rectangular() {
    for (const std::u32string_view row : MAZE_LAYOUT)
        if (row.size() != MAZE_COLUMNS) return false;
    return true;
}

// A game begins with this many pellets and is won when they are gone.
constexpr unsigned LAYOUT_PELLETS = 118;

// The maze fills the 608 x 416 window only if every row fills the grid, and holds only the three kinds of tile; an
// edit of the layout that breaks this, or changes the pellets a game is won by, does not compile.
static_assert(layout_is_rectangular());
static_assert(layout_count(PELLET) == LAYOUT_PELLETS);
static_assert(layout_count(PELLET) + layout_count(WALL) + layout_count(EMPTY) == MAZE_ROWS * MAZE_COLUMNS);

// The tiles of one game, row by row; a fresh copy of the layout for every game. Fixed in size, so that a game's
// state copies as plain data and allocates nothing.
struct TileGrid {
    std::array<std::array<char32_t, MAZE_COLUMNS>, MAZE_ROWS> rows{};

    friend bool operator==(const TileGrid&, const TileGrid&) = default;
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

// The tile at an index inside the maze, for writing.
char32_t& tile_ref(TileGrid& grid, TileIndex at);

}  // namespace vimbra
