/*
 * Copies the layout into a grid and turns pixel positions into tiles by dividing by 32 and
 * rounding down. The two lookups differ at the edges: tile_at accepts any position and answers
 * wall outside the maze, while tile_under clamps negatives to 0 and asserts that the result is
 * inside. Its index is what tile_ref takes to give write access.
 */
#include "maze/maze.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vimbra {
namespace {

// Floor to a signed 64-bit index the way a saturating float-to-int cast does: NaN becomes 0.
std::int64_t saturating_index(float tile_coordinate) {
    // Floor rather than truncation: -0.5 must become -1 and count as outside, where a plain cast
    // would give 0.
    const float f = std::floor(tile_coordinate);
    // Casting NaN or an out-of-range float to an integer is undefined, so those cases return
    // before the cast. Row 0 and column 0 are all wall in the layout, so NaN still finds wall.
    if (std::isnan(f)) return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr float limit = 9223372036854775808.0f;
    if (f >= limit) return std::numeric_limits<std::int64_t>::max();
    if (f < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(f);
}

std::size_t clamped_index(float tile_coordinate) {
    const float f = std::floor(tile_coordinate);
    // NaN fails this comparison too and gives 0.
    return f > 0.0f ? static_cast<std::size_t>(f) : 0;
}

}  // namespace

TileGrid build_grid() {
    TileGrid grid;
    for (std::size_t r = 0; r < MAZE_ROWS; ++r)
        std::copy(MAZE_LAYOUT[r].begin(), MAZE_LAYOUT[r].end(), grid.rows[r].begin());
    return grid;
}

char32_t tile_at(const TileGrid& grid, float x, float y) {
    const std::int64_t column = saturating_index(x / TILE_SIZE);
    const std::int64_t row = saturating_index(y / TILE_SIZE);
    if (row < 0 || column < 0) return WALL;
    if (static_cast<std::uint64_t>(row) >= grid.rows.size()) return WALL;
    if (static_cast<std::uint64_t>(column) >= grid.rows[0].size()) return WALL;
    return grid.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

unsigned count_pellets(const TileGrid& grid) {
    unsigned count = 0;
    for (const auto& row : grid.rows)
        for (char32_t tile : row) count += tile == PELLET ? 1 : 0;
    return count;
}

TileIndex tile_under(Vector2 centre) {
    const TileIndex at{clamped_index(centre.x * (1.0f / TILE_SIZE)), clamped_index(centre.y * (1.0f / TILE_SIZE))};
    assert(at.column < MAZE_COLUMNS && at.row < MAZE_ROWS);
    return at;
}

char32_t& tile_ref(TileGrid& grid, TileIndex at) {
    assert(at.column < MAZE_COLUMNS && at.row < MAZE_ROWS);
    return grid.rows[at.row][at.column];
}

}  // namespace vimbra
