// The game's own pictures through the rasteriser: the maze's colours and wall lines, the start of play and the end
// screens, probed at known pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "draw/actors.hpp"
#include "draw/maze_draw.hpp"
#include "game/frame.hpp"
#include "render_support.hpp"

namespace vimbra {
namespace {

using RenderTest = OffscreenTest;

// The text names what should be visible at the pixel and appears in the failure message.
struct Probe {
    const char* what;
    int x, y;
    Pixel expected;
};

void expect_pixels(const Offscreen& target, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        // The colours are compared with near, not for equality, and the channels are cast to int
        // because a byte would print as a character.
        const Pixel got = pixel_at(target, p.x, p.y);
        EXPECT_TRUE(near(got, p.expected)) << p.what << " at (" << p.x << ", " << p.y << "): got " << int(got.r) << ","
                                           << int(got.g) << "," << int(got.b);
    }
}

// Tile (column, row) starts at pixel (32 * column, 32 * row), so tile (9, 1) spans 288 to 319
// across and its pellet, if it had one, would sit 16 pixels in. The last check divides all cream
// pixels by the 118 pellets and expects the count of tile (1, 1): a pellet hidden even in part
// would push the quotient below it.
TEST_F(RenderTest, MazeColoursAtKnownTiles) {
    DrawList list;
    clear_surface(list, BLACK);
    draw_maze(list, build_grid());
    render_offscreen(target, list);
    save("maze.png");
    expect_pixels(target, {
                              {"wall fill, tile (0, 0)", 16, 16, opaque(DARK_BLUE)},
                              {"no edge on the top of tile (0, 0)", 16, 0, opaque(DARK_BLUE)},
                              {"wall edge, bottom of tile (0, 0)", 16, 31, opaque(BLUE)},
                              {"no edge on the left of tile (9, 1)", 288, 48, opaque(DARK_BLUE)},
                              {"wall edge, right of tile (9, 1)", 319, 48, opaque(BLUE)},
                              {"wall edge, right of tile (7, 2)", 255, 80, opaque(BLUE)},
                              {"wall fill, tile (9, 1)", 304, 48, opaque(DARK_BLUE)},
                              {"pellet, tile (1, 1)", 48, 48, opaque(CREAM)},
                              {"pellet, tile (17, 11)", 560, 368, opaque(CREAM)},
                              {"background beside a pellet", 58, 58, opaque(BLACK)},
                              {"background between pellets", 64, 48, opaque(BLACK)},
                          });
    // Every pellet shows, and none lies on a wall.
    EXPECT_EQ(count_colour(target, 0, 0, WINDOW.width, WINDOW.height, opaque(CREAM)) / 118,
              count_colour(target, 32, 32, 64, 64, opaque(CREAM)));
}

TEST_F(RenderTest, StartOfPlay) {
    GameState s;
    DrawList list;
    run_frame(s, {}, list);
    render_offscreen(target, list);
    save("start.png");
    // The frame may already have moved both figures, so the probes across follow their positions.
    // The heights are fixed, as both start out along a horizontal corridor.
    const int px = static_cast<int>(std::lround(s.player_pos.x));
    const int cx = static_cast<int>(std::lround(s.chaser_pos.x));
    expect_pixels(target, {
                              {"yellow disc behind the mouth", px - 6, 48, opaque(YELLOW)},
                              {"yellow disc above the mouth", px, 41, opaque(YELLOW)},
                              {"black mouth, opening right", px + 7, 48, opaque(BLACK)},
                              {"red chaser body", cx, 372, opaque(RED)},
                              {"red chaser dome", cx, 358, opaque(RED)},
                              {"white of the left eye", cx - 9, 363, opaque(WHITE)},
                              {"blue pupil of the right eye", cx + 6, 363, opaque(BLUE)},
                          });
    // A low threshold shows that the score is there without tying the test to the exact shape of
    // its glyphs.
    EXPECT_GT(count_colour(target, 10, 4, 160, 30, opaque(WHITE)), 50) << "score line";
}

// The disc covers the pellet it eats; once it has moved on, the tile shows as eaten.
TEST_F(RenderTest, AnEatenPelletIsGoneOnceThePlayerHasMovedOn) {
    GameState s;
    DrawList list;
    // One frame is not enough: the disc has to travel its own radius plus the pellet's before the
    // tile is uncovered.
    for (int frame = 0; frame < 15; ++frame) run_frame(s, {}, list);
    // Compares the disc's trailing edge with the right edge of the first pellet. If the speed or
    // the sizes change, this stops the test with the reason and not with a puzzling colour.
    ASSERT_GT(s.player_pos.x - PLAYER_RADIUS, PLAYER_START.x + PELLET_RADIUS) << "the disc still covers the pellet";
    render_offscreen(target, list);
    expect_pixels(target, {
                              {"eaten pellet, tile (1, 1)", 48, 48, opaque(BLACK)},
                              {"pellet ahead of the player, tile (4, 1)", 144, 48, opaque(CREAM)},
                          });
}

TEST_F(RenderTest, DefeatAndVictoryScreens) {
    struct Case {
        const char* file;
        bool game_over, won;
        Pixel title;
    } const cases[] = {{"defeat.png", true, false, opaque(RED)}, {"victory.png", false, true, opaque(GREEN)}};
    for (const Case& c : cases) {
        GameState s;
        // Setting the flag by hand and running one frame leads straight to the end screen, with no
        // game to play through.
        s.game_over = c.game_over;
        s.won = c.won;
        DrawList list;
        run_frame(s, {}, list);
        render_offscreen(target, list);
        save(c.file);
        // A quarter of the wall's colour remains under the band: 0.32 * 255 * 0.25 = 20.4 gives 20
        // for green, and 0.67 * 255 * 0.25 = 42.7 gives 43 for blue.
        const Pixel darkened_wall{0, static_cast<std::uint8_t>(std::lround(0.32 * 255 * 0.25)),
                                  static_cast<std::uint8_t>(std::lround(0.67 * 255 * 0.25)), 255};
        // Rows 152 and 153 both cross the same wall tile, which spans rows 128 to 159, so only the
        // band's upper edge can account for the difference between them.
        expect_pixels(target, {
                                  {"wall under the band is darkened", 16, 176, darkened_wall},
                                  {"wall above the band is not", 16, 140, opaque(DARK_BLUE)},
                                  {"wall on the band's top row is darkened", 304, 153, darkened_wall},
                                  {"wall just above the band is not", 304, 152, opaque(DARK_BLUE)},
                              });
        // The row ranges separate the title from the prompt below it, so each has to be present in
        // its own place and colour.
        EXPECT_GT(count_colour(target, 0, 170, WINDOW.width, 210, c.title), 200) << c.file << ": title colour";
        EXPECT_GT(count_colour(target, 0, 222, WINDOW.width, 246, opaque(WHITE)), 200) << c.file << ": prompt";
    }
}

// Tiles have their edges on whole pixels, so a 1-pixel outline shows only its right and bottom
// lines. Neighbours therefore share one line between them, and the maze has a line along its right
// and bottom edges but none along its top and left ones.
TEST_F(RenderTest, NeighbouringWallsShowAOnePixelLineBetweenThemAndTheMazeItsRightAndBottomEdges) {
    DrawList list;
    clear_surface(list, BLACK);
    draw_maze(list, build_grid());
    render_offscreen(target, list);
    // The maze's first and last rows and columns are walls all along.
    struct Case {
        const char* what;
        // A walk starts at (x, y) and takes length steps of (dx, dy). The lines at 415 = 13 * 32 -
        // 1 and 607 = 19 * 32 - 1 follow the last row and column of pixels.
        int x, y, dx, dy, length;
        bool all_blue;  // otherwise blue exactly every 32nd pixel, at the far end of each tile
    } const cases[] = {
        {"across the middle of the top row of walls", 0, 16, 1, 0, WINDOW.width, false},
        {"down the middle of the left column of walls", 16, 0, 0, 1, WINDOW.height, false},
        {"across the middle of the bottom row of walls", 0, 400, 1, 0, WINDOW.width, false},
        {"down the middle of the right column of walls", 592, 0, 0, 1, WINDOW.height, false},
        {"along the maze's top edge", 0, 0, 1, 0, WINDOW.width, false},
        {"along the maze's left edge", 0, 0, 0, 1, WINDOW.height, false},
        {"along the maze's bottom edge", 0, 415, 1, 0, WINDOW.width, true},
        {"along the maze's right edge", 607, 0, 0, 1, WINDOW.height, true},
    };
    for (const Case& c : cases) {
        // Collects the places that differ from the pattern, so one failure shows them together. It
        // stops adding once the text has reached 80 characters, as a wrong line could otherwise
        // list hundreds.
        std::string blue_at;
        for (int i = 0; i < c.length; ++i) {
            // Crossing the walls at their middle meets blue at steps 31, 63, 95 and so on, the
            // last pixel of each tile.
            const bool blue = pixel_at(target, c.x + i * c.dx, c.y + i * c.dy) == opaque(BLUE);
            if (blue != (c.all_blue || i % 32 == 31) && blue_at.size() < 80)
                blue_at += (blue ? " blue at " : " no blue at ") + std::to_string(i);
        }
        EXPECT_EQ(blue_at, "") << c.what;
    }
}

}  // namespace
}  // namespace vimbra
