/*
 * Checks that text lands where its measurements say, and that the baked glyphs behind it fit the
 * sizes the game uses. The TextTest cases build a draw list, render it offscreen and look at the
 * pixels, either by the extent of the ink or by comparing whole pictures. Each list begins with a
 * clear to black, as the cases of one test share a target. The BakedGlyphs cases need no target:
 * they look glyphs up directly, or run a frame and inspect its text commands.
 */
#include "draw/text.hpp"

#include <string>
#include <variant>
#include <vector>

#include "draw/actors.hpp"
#include "draw/end_screens.hpp"
#include "draw/font.hpp"
#include "game/frame.hpp"
#include "raster/glyphs.hpp"
#include "render_support.hpp"

namespace vimbra {
namespace {

using TextTest = OffscreenTest;

// The extent of the painted pixels, all four edges inclusive. It starts inside out, so the first
// pixel found sets every edge; a blank picture leaves right and bottom at -1.
struct Ink {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

// Any red above zero counts as ink, faint edge pixels too, which works because the tests draw
// white on black.
Ink ink_of(const Offscreen& target) {
    Ink ink;
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x)
            if (pixel_at(target, x, y).r > 0) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// The pen's y is the baseline and y grows downwards. For size 34 at y 200, the ink must start
// above row 183 and end no lower than row 211. The right edge is an inclusive index: the cells end
// just before pen.x + width, so ink at that very column is the one pixel of overhang allowed. The
// lower limit for it makes sure that the last glyph was drawn.
TEST_F(TextTest, DrawnTextCoversItsMeasuredWidthOnTheBaseline) {
    struct Case {
        std::string_view text;
        std::uint16_t size;
    } const cases[] = {
        {DEFEAT_TITLE, TITLE_SIZE},    {VICTORY_TITLE, TITLE_SIZE}, {DEFEAT_PROMPT, PROMPT_SIZE},
        {VICTORY_PROMPT, PROMPT_SIZE}, {"Poäng: 1180", SCORE_SIZE}, {"MW", 34},
    };
    constexpr Vector2 pen{20, 200};
    for (const Case& c : cases) {
        DrawList list;
        clear_surface(list, BLACK);
        draw_text(list, c.text, pen, c.size, WHITE);
        render_offscreen(target, list);
        const Ink ink = ink_of(target);
        const float width = text_advance(c.text, c.size);
        const float advance = glyph_advance(c.size);
        // Glyphs of a bold face may overhang their cell by a pixel at either end, no more.
        EXPECT_GE(ink.left, pen.x - 1) << c.text;
        EXPECT_LE(ink.left, pen.x + advance / 4) << c.text;
        EXPECT_LE(ink.right, pen.x + width) << c.text;
        EXPECT_GE(ink.right, pen.x + width - advance) << c.text;
        EXPECT_LT(ink.top, pen.y - c.size / 2) << c.text;
        EXPECT_LE(ink.bottom, pen.y + c.size / 3) << c.text << ": descenders only below the baseline";
    }
}

// What centring relies on: the measured width of a text is where the rasteriser sets the glyph after it, so a text
// drawn in two pieces, the second at the first's pen plus its width, paints exactly as the text drawn whole.
TEST_F(TextTest, MeasuredWidthIsWhereTheNextGlyphIsDrawn) {
    // The pieces cover text where bytes and glyphs differ in number: in UTF-8 "Poäng" is six bytes
    // but five glyphs, so a width counted in bytes would set the tail one cell too far right.
    struct Case {
        std::string_view head, tail;
        std::uint16_t size;
    } const cases[] = {
        {"Poäng", ": 1180", SCORE_SIZE},
        {"SPELET Ä", "R SLUT", TITLE_SIZE},
        {"Tryck R för", " att spela igen", PROMPT_SIZE},
        {"\xC3", "A", PROMPT_SIZE},  // a lead byte cut short is one glyph, and the byte after it another
        {"\xFF", "\x41", SCORE_SIZE},
    };
    // A quarter pixel off the grid, so the two ways must agree at fractional positions too.
    constexpr Vector2 pen{20.25f, 200};
    for (const Case& c : cases) {
        const std::string whole = std::string(c.head) + std::string(c.tail);
        DrawList at_once, in_pieces;
        clear_surface(at_once, BLACK);
        draw_text(at_once, whole, pen, c.size, WHITE);
        clear_surface(in_pieces, BLACK);
        draw_text(in_pieces, c.head, pen, c.size, WHITE);
        draw_text(in_pieces, c.tail, pen + Vector2{text_advance(c.head, c.size), 0}, c.size, WHITE);
        render_offscreen(target, at_once);
        // A copy, because the next render paints over the same target.
        const std::vector<std::uint32_t> expected = target.pixels;
        render_offscreen(target, in_pieces);
        EXPECT_TRUE(target.pixels == expected) << whole;
    }
}

// Row 199 is the last one above a baseline at y 200. H and E have flat feet, so no curve dips
// below it.
TEST_F(TextTest, CapitalsStandOnTheBaseline) {
    DrawList list;
    clear_surface(list, BLACK);
    draw_text(list, "HE", {20, 200}, 34, WHITE);
    render_offscreen(target, list);
    EXPECT_EQ(ink_of(target).bottom, 199);
}

TEST(BakedGlyphs, SwedishLettersHaveRealGlyphs) {
    for (const std::uint16_t size : TEXT_SIZES) {
        const BakedFace* baked = baked_face(size);
        ASSERT_NE(baked, nullptr) << "size " << size;
        const BakedFace& face = *baked;
        // Offsets grow downwards, so a letter with dots must start at a smaller offset_y than its
        // plain base letter.
        for (const auto& [letter, base] : {std::pair{U'Ä', U'A'}, {U'ä', U'a'}, {U'ö', U'o'}}) {
            const BakedGlyph& g = baked_glyph(face, letter);
            ASSERT_GT(g.width, 0) << static_cast<unsigned>(letter) << " at " << face.size;
            EXPECT_LT(g.offset_y, baked_glyph(face, base).offset_y) << "the dots are drawn, at " << face.size;
        }
    }
}

TEST(BakedGlyphs, EveryTextSizeTheGameDrawsIsBakedWithItsMeasuredAdvance) {
    struct Case {
        const char* what;
        bool game_over, won;
    } const cases[] = {{"playing", false, false}, {"Defeat screen", true, false}, {"Victory screen", false, true}};
    // The flags are set by hand and no key is pressed, so the frame draws the end screen instead
    // of restarting the game.
    for (const Case& c : cases) {
        GameState state;
        state.game_over = c.game_over;
        state.won = c.won;
        DrawList list;
        run_frame(state, {.dt = 1.0f / 60.0f, .keys = {}}, list);
        for (const DrawCmd& cmd : list.cmds) {
            const Text* text = std::get_if<Text>(&cmd.shape);
            if (text == nullptr) continue;
            const BakedFace* face = baked_face(text->size);
            ASSERT_NE(face, nullptr) << c.what << ": size " << text->size;
            // Compared exactly: the layout measures with one value and the glyphs are baked with
            // the other, and a small difference would add up along a line.
            EXPECT_EQ(face->advance, glyph_advance(face->size)) << c.what;
        }
    }
}

// The euro sign is U+20AC, past Latin-1's last code, U+00FF. Comparing addresses shows that it
// gets the question mark's own entry, not just one that looks alike.
TEST(BakedGlyphs, BeyondLatin1IsAQuestionMarkAndControlsAreBlank) {
    const BakedFace& face = baked_faces().front();
    EXPECT_EQ(&baked_glyph(face, U'€'), &baked_glyph(face, U'?'));
    EXPECT_EQ(baked_glyph(face, U'\n').width, 0);
    EXPECT_EQ(baked_glyph(face, U' ').width, 0);
}

}  // namespace
}  // namespace vimbra
