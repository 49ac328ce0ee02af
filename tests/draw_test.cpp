#include <gtest/gtest.h>

#include "draw/draw_list.hpp"
#include "draw/maze_draw.hpp"
#include "draw/text.hpp"

namespace vimbra {
namespace {

TEST(DrawMaze, FreshGridDrawsEachWallAsOutlinedSquareAndEachPelletAsDisc) {
    DrawList list;
    const TileGrid grid = build_grid();
    draw_maze(list, grid);
    // Walk the grid in drawing order and check the commands pair up with it.
    std::size_t i = 0;
    unsigned walls = 0, pellets = 0;
    for (std::size_t r = 0; r < grid.rows.size(); ++r)
        for (std::size_t c = 0; c < grid.rows[r].size(); ++c) {
            const Vector2 corner{32.0f * static_cast<float>(c), 32.0f * static_cast<float>(r)};
            if (grid.rows[r][c] == WALL) {
                ++walls;
                ASSERT_LT(i + 1, list.cmds.size());
                const DrawCmd& fill = list.cmds[i++];
                const DrawCmd& edge = list.cmds[i++];
                EXPECT_EQ(fill.shape, Shape::FillRect);
                EXPECT_EQ(fill.p0, corner);
                EXPECT_EQ(fill.p1, (Vector2{32, 32}));
                EXPECT_EQ(fill.color, DARK_BLUE);
                EXPECT_EQ(edge.shape, Shape::RectOutline);
                EXPECT_EQ(edge.p0, corner);
                EXPECT_EQ(edge.p1, (Vector2{32, 32}));
                EXPECT_EQ(edge.value, 1.0f);
                EXPECT_EQ(edge.color, BLUE);
            } else if (grid.rows[r][c] == PELLET) {
                ++pellets;
                ASSERT_LT(i, list.cmds.size());
                const DrawCmd& disc = list.cmds[i++];
                EXPECT_EQ(disc.shape, Shape::FillCircle);
                EXPECT_EQ(disc.p0, (corner + Vector2{16, 16}));
                EXPECT_EQ(disc.value, 3.5f);
                EXPECT_EQ(disc.color, CREAM);
            }
        }
    EXPECT_EQ(i, list.cmds.size());
    EXPECT_EQ(walls, 129u);
    EXPECT_EQ(pellets, 118u);
}

TEST(DrawMaze, EatenPelletLeavesOnlyBackground) {
    TileGrid grid = build_grid();
    grid.rows[1][1] = EMPTY;
    DrawList list;
    draw_maze(list, grid);
    for (const DrawCmd& cmd : list.cmds) EXPECT_FALSE(cmd.shape == Shape::FillCircle && cmd.p0 == (Vector2{48, 48}));
    EXPECT_EQ(list.cmds.size(), 129u * 2 + 117u);
}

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
    for (const Case& c : cases) {
        EXPECT_EQ(count_codepoints(c.text), c.codepoints) << c.text;
        EXPECT_EQ(text_advance(c.text, 20), static_cast<float>(c.codepoints) * glyph_advance(20)) << c.text;
    }
    EXPECT_EQ(text_advance("ab", 20, 2.0f), 4 * glyph_advance(20));
}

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
    EXPECT_EQ(text_of(list, list.cmds[0]), "Poäng: 10");
    EXPECT_EQ(text_of(list, list.cmds[1]), "DU VANN!");
    const std::size_t capacity = list.cmds.capacity();
    reset(list);
    EXPECT_TRUE(list.cmds.empty());
    EXPECT_TRUE(list.text.empty());
    EXPECT_EQ(list.cmds.capacity(), capacity);
}

}  // namespace
}  // namespace vimbra
