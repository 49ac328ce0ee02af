/*
 * Checks the drawing commands made for the maze and for text, without painting them. The maze
 * tests walk the list that draw_maze fills from a grid and compare kinds, colours, order and
 * counts. The text tests cover character counting, glyph widths and how a list stores its strings
 * until it is reset.
 */
#include <gtest/gtest.h>

#include <variant>

#include "draw/draw_list.hpp"
#include "draw/maze_draw.hpp"
#include "draw/text.hpp"

namespace vimbra {
namespace {

TEST(DrawMaze, RowByRowEachWallIsAFillUnderItsOutlineAndEachPelletADisc) {
    DrawList list;
    draw_maze(list, build_grid());
    unsigned walls = 0, pellets = 0;
    for (std::size_t i = 0; i < list.cmds.size(); ++i) {
        const DrawCmd& cmd = list.cmds[i];
        // get_if gives null when the command holds another shape, so the branches sort the
        // commands by kind.
        if (const FillRect* fill = std::get_if<FillRect>(&cmd.shape)) {
            ++walls;
            EXPECT_EQ(cmd.color, DARK_BLUE);
            // Must stop the test here, because the next line reads the following command. Its ++i
            // also consumes the outline, which would otherwise reach the failure branch.
            ASSERT_LT(i + 1, list.cmds.size());
            EXPECT_EQ(list.cmds[++i], (DrawCmd{BLUE, RectOutline{fill->top_left, fill->size, WALL_OUTLINE_THICKNESS}}));
        } else if (const FillCircle* disc = std::get_if<FillCircle>(&cmd.shape)) {
            ++pellets;
            EXPECT_EQ(cmd.color, CREAM);
            EXPECT_EQ(disc->radius, PELLET_RADIUS);
        } else {
            ADD_FAILURE() << "command " << i << " is neither a wall nor a pellet";
        }
    }
    EXPECT_EQ(walls, 129u);
    EXPECT_EQ(pellets, 118u);
    EXPECT_EQ(list.cmds.front().shape, Shape(FillRect{{0, 0}, {32, 32}})) << "the top-left wall first";
    // The last wall's outline ends the list, so its fill is one before. The tile at column 18, row
    // 12 starts at 18 * 32 = 576 and 12 * 32 = 384.
    EXPECT_EQ(list.cmds[list.cmds.size() - 2].shape, Shape(FillRect{{576, 384}, {32, 32}}))
        << "the bottom-right wall last";
}

TEST(DrawMaze, EatenPelletLeavesOnlyBackground) {
    TileGrid grid = build_grid();
    // Tile (1, 1) starts at 32, so its pellet's centre is at 32 + 16 = 48 both ways.
    grid.rows[1][1] = EMPTY;
    DrawList list;
    draw_maze(list, grid);
    for (const DrawCmd& cmd : list.cmds) {
        const FillCircle* disc = std::get_if<FillCircle>(&cmd.shape);
        EXPECT_FALSE(disc != nullptr && disc->centre == (Vector2{48, 48}));
    }
    // Two commands for each wall and one for each pellet left: 258 + 117 = 375.
    EXPECT_EQ(list.cmds.size(), 129u * 2 + 117u);
}

// "SPELET ÄR SLUT" has 15 bytes but 14 characters. Malformed bytes still count: a lone lead byte
// is one, and an invalid byte before an A makes two.
TEST(Text, MeasuresCodePointsNotBytes) {
    struct Case {
        std::string_view text;
        std::size_t codepoints;
    } const cases[] = {
        {"", 0},
        {"DU VANN!", 8},
        {"SPELET ÄR SLUT", 14},
        {"Tryck R för att starta om", 25},
        {"Tryck R för att spela igen", 26},
        {"Poäng: 1180", 11},
        {"\xC3", 1},
        {"\xFF\x41", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(count_codepoints(c.text), c.codepoints) << c.text;
}

// The width is 1233/2048 of the size in whole pixels: 24 gives 14.45 and so 14, 34 gives 20.47 and
// so 20.
TEST(Text, GlyphAdvanceIsTheFontsWholePixelAdvance) {
    struct Case {
        std::uint16_t size;
        float advance;
    } const cases[] = {{20, 12}, {24, 14}, {34, 20}, {2048, 1233}};
    for (const Case& c : cases) EXPECT_EQ(glyph_advance(c.size), c.advance) << c.size;
}

TEST(DrawList, ResetKeepsNothingButCapacity) {
    DrawList list;
    draw_text(list, "Poäng: 10", {10, 24}, 24, WHITE);
    draw_text(list, "DU VANN!", {1, 2}, 34, GREEN);
    // Read after the second text was added, so the first must still resolve once the list's shared
    // text has grown.
    EXPECT_EQ(text_of(list, std::get<Text>(list.cmds[0].shape)), "Poäng: 10");
    EXPECT_EQ(text_of(list, std::get<Text>(list.cmds[1].shape)), "DU VANN!");
    const std::size_t capacity = list.cmds.capacity();
    reset(list);
    EXPECT_TRUE(list.cmds.empty());
    EXPECT_TRUE(list.text.empty());
    // Kept capacity is what lets a list be refilled each frame without allocating.
    EXPECT_EQ(list.cmds.capacity(), capacity);
}

}  // namespace
}  // namespace vimbra
