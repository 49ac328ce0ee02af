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

TEST_F(TextTest, DrawnTextCoversItsMeasuredWidthOnTheBaseline) {
    struct Case {
        std::string_view text;
        std::uint16_t size;
    } const cases[] = {
        {DEFEAT_TITLE, TITLE_SIZE},    {VICTORY_TITLE, TITLE_SIZE}, {DEFEAT_PROMPT, PROMPT_SIZE},
        {VICTORY_PROMPT, PROMPT_SIZE}, {"Poäng: 1180", SCORE_SIZE}, {"VANN", 34},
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

TEST_F(TextTest, CapitalsStandOnTheBaseline) {
    DrawList list;
    clear_surface(list, BLACK);
    draw_text(list, "LE", {20, 200}, 34, WHITE);
    render_offscreen(target, list);
    EXPECT_EQ(ink_of(target).bottom, 199);
}

// Each at the size of the text that needs it, its dots above a letter of the same height without them.
TEST(BakedGlyphs, SwedishLettersHaveRealGlyphs) {
    struct Case {
        char32_t letter, undotted;
        std::uint16_t size;
    } const cases[] = {{U'Ä', U'A', TITLE_SIZE}, {U'ä', U'n', SCORE_SIZE}, {U'ö', U'o', PROMPT_SIZE}};
    for (const Case& c : cases) {
        const BakedFace* face = baked_face(c.size);
        ASSERT_NE(face, nullptr) << "size " << c.size;
        const BakedGlyph& g = baked_glyph(*face, c.letter);
        ASSERT_GT(g.width, 0) << static_cast<unsigned>(c.letter) << " at " << c.size;
        const BakedGlyph& undotted = baked_glyph(*face, c.undotted);
        ASSERT_GT(undotted.width, 0) << static_cast<unsigned>(c.undotted) << " at " << c.size;
        EXPECT_LT(g.offset_y, undotted.offset_y) << "the dots are drawn, at " << c.size;
    }
}

// Beside the check as the game compiles: whatever a frame draws, at every score's digits, has its glyphs baked.
TEST(BakedGlyphs, EveryTextTheGameDrawsIsBakedAtItsSizeWithItsMeasuredAdvance) {
    struct Case {
        const char* what;
        bool game_over, won;
    } const cases[] = {{"playing", false, false}, {"Defeat screen", true, false}, {"Victory screen", false, true}};
    for (const Case& c : cases) {
        GameState state;
        state.game_over = c.game_over;
        state.won = c.won;
        state.score = 1234567890;
        DrawList list;
        run_frame(state, {.dt = 1.0f / 60.0f, .keys = {}}, list);
        for (const DrawCmd& cmd : list.cmds) {
            const Text* text = std::get_if<Text>(&cmd.shape);
            if (text == nullptr) continue;
            const BakedFace* face = baked_face(text->size);
            ASSERT_NE(face, nullptr) << c.what << ": size " << text->size;
            EXPECT_EQ(face->advance, glyph_advance(face->size)) << c.what;
            const std::string_view drawn = text_of(list, *text);
            for (std::size_t pos = 0; pos < drawn.size();) {
                const char32_t cp = next_codepoint(drawn, pos);
                EXPECT_TRUE(cp == U' ' || baked_glyph(*face, cp).width > 0)
                    << c.what << ": U+" << std::hex << static_cast<unsigned>(cp) << " in " << drawn;
            }
        }
    }
}

TEST(BakedGlyphs, OnlyTheDrawnTextsAreBakedAndOtherCharactersAreBlank) {
    struct Case {
        std::string_view text;
        std::uint16_t size;
        bool baked;
    } const cases[] = {
        {"Poäng: 0123456789", SCORE_SIZE, true},
        {"SPELET ÄR SLUT DU VANN!", TITLE_SIZE, true},
        {"Tryck R för att starta om spela igen", PROMPT_SIZE, true},
        {"H", TITLE_SIZE, false},  // in no text
        {"0", TITLE_SIZE, false},  // drawn, but at another size
        {"€", SCORE_SIZE, false},
        {"\n", PROMPT_SIZE, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_baked(c.text, c.size), c.baked) << c.text << " at " << c.size;
        const BakedFace& face = *baked_face(c.size);
        for (std::size_t pos = 0; pos < c.text.size();) {
            const char32_t cp = next_codepoint(c.text, pos);
            EXPECT_EQ(cp == U' ' || baked_glyph(face, cp).width > 0, c.baked || cp == U' ')
                << c.text << " at " << c.size;
        }
    }
    EXPECT_EQ(baked_glyph(*baked_face(SCORE_SIZE), U' ').width, 0);
}

}  // namespace
}  // namespace vimbra
