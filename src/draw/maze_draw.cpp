/*
 * Turns the tile grid into draw commands, with the tile at row r, column c cornered at (c * 32, r
 * * 32); empty tiles add none.
 */
#include "draw/maze_draw.hpp"

namespace vimbra {

void draw_maze(DrawList& list, const TileGrid& grid) {
    constexpr Vector2 tile{TILE_SIZE, TILE_SIZE};
    constexpr Vector2 to_centre{TILE_SIZE * 0.5f, TILE_SIZE * 0.5f};
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        for (std::size_t c = 0; c < grid.rows[r].size(); ++c) {
            const Vector2 corner{static_cast<float>(c) * TILE_SIZE, static_cast<float>(r) * TILE_SIZE};
            switch (grid.rows[r][c]) {
                case WALL:
                    fill_rect(list, corner, tile, DARK_BLUE);
                    rect_outline(list, corner, tile, WALL_OUTLINE_THICKNESS, BLUE);
                    break;
                // Circles are placed by their centre, so the pellet at row 1, column 1 sits at
                // (48, 48).
                case PELLET: fill_circle(list, corner + to_centre, PELLET_RADIUS, CREAM); break;
                default: break;
            }
        }
    }
}

}  // namespace vimbra
