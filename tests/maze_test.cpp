/*
 * Checks how pixel positions map to maze tiles and that grids do not affect one another. Grids
 * come from build_grid, and tile_at or count_pellets reads them back, while tile_under works on a
 * position alone. Tiles are 32 pixels square and own their left and top edges, so column 1 runs
 * from 32 up to but not including 64.
 */
#include "maze/maze.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vimbra {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// 608 = 19 * 32 and 416 = 13 * 32 are the first positions past the last column and row. Values
// such as 1e30, NaN and infinity fit no integer type, and converting them is undefined in C++, so
// tile_at has to answer WALL before it computes an index.
TEST(TileAt, AnswersForInsideEdgesOutsideAndNonFinitePositions) {
    const TileGrid grid = build_grid();
    struct Case {
        const char* what;
        float x, y;
        char32_t expected;
    } const cases[] = {
        {"start tile holds a pellet", 48, 48, PELLET},
        {"left edge of column 1 belongs to column 1", 32, 48, PELLET},
        {"top edge of row 1 belongs to row 1", 48, 32, PELLET},
        {"just left of column 1 is the border", 31.999f, 48, WALL},
        {"wall tile inside the maze", 9 * 32 + 1, 48, WALL},
        {"left of the maze", -0.5f, 48, WALL},
        {"above the maze", 48, -0.5f, WALL},
        {"right of the maze", 608, 48, WALL},
        {"below the maze", 48, 416, WALL},
        {"far outside", 1e30f, -1e30f, WALL},
        {"bottom-right corridor", 560, 368, PELLET},
        {"last pixel of the last corridor", 575.99f, 383.99f, PELLET},
        {"x is NaN", NaN, 48, WALL},
        {"y is NaN", 48, NaN, WALL},
        {"x is +infinity", INF, 48, WALL},
        {"x is -infinity", -INF, 48, WALL},
        {"y is +infinity", 48, INF, WALL},
    };
    for (const Case& c : cases) EXPECT_EQ(tile_at(grid, c.x, c.y), c.expected) << c.what;
}

TEST(TileAt, ReadsTheChangedGrid) {
    TileGrid grid = build_grid();
    grid.rows[1][1] = EMPTY;
    EXPECT_EQ(tile_at(grid, 48, 48), EMPTY);
}

TEST(BuildGrid, IsIndependentOfEarlierGrids) {
    TileGrid eaten = build_grid();
    for (auto& row : eaten.rows)
        for (char32_t& tile : row)
            if (tile == PELLET) tile = EMPTY;
    EXPECT_EQ(count_pellets(eaten), 0u);
    EXPECT_EQ(count_pellets(build_grid()), LAYOUT_PELLETS);
}

// Unlike tile_at, a position left of or above the maze yields index 0 here: (-3, -40) gives tile
// (0, 0).
TEST(TileUnder, MapsCentresToTilesAndClampsNegatives) {
    struct Case {
        Vector2 centre;
        std::size_t column, row;
    } const cases[] = {
        {{48, 48}, 1, 1}, {{63.99f, 48}, 1, 1}, {{64, 48}, 2, 1}, {{560, 368}, 17, 11}, {{-3, -40}, 0, 0},
    };
    for (const Case& c : cases) {
        const TileIndex t = tile_under(c.centre);
        EXPECT_EQ(t.column, c.column) << c.centre.x;
        EXPECT_EQ(t.row, c.row) << c.centre.y;
    }
}

}  // namespace
}  // namespace vimbra
