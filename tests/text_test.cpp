#include <SDL2/SDL_ttf.h>

#include "draw/actors.hpp"
#include "render_support.hpp"
#include "rules/end_screens.hpp"

namespace vimbra {
namespace {

using TextTest = OffscreenTest;

struct Ink {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

Ink ink_of(const Offscreen& target) {
    Ink ink;
    for (int y = 0; y < target.surface->h; ++y)
        for (int x = 0; x < target.surface->w; ++x)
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

TEST_F(TextTest, CapitalsStandOnTheBaseline) {
    DrawList list;
    clear_surface(list, BLACK);
    draw_text(list, "HE", {20, 200}, 34, WHITE);
    render_offscreen(target, list);
    EXPECT_EQ(ink_of(target).bottom, 199);
}

TEST_F(TextTest, SwedishLettersHaveRealGlyphs) {
    TTF_Font* font = open_builtin_font(34);
    ASSERT_NE(font, nullptr);
    // A code point the face lacks renders as its replacement box; the game's letters must not.
    const auto bitmap = [&](char32_t cp) {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
        std::vector<std::uint8_t> alpha;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b, &a);
                alpha.push_back(a);
            }
        SDL_FreeSurface(s);
        return alpha;
    };
    const auto missing = bitmap(0xE000);
    for (char32_t cp : {U'Ä', U'ä', U'ö'}) {
        EXPECT_NE(TTF_GlyphIsProvided32(font, cp), 0) << static_cast<unsigned>(cp);
        EXPECT_NE(bitmap(cp), missing) << static_cast<unsigned>(cp);
        EXPECT_NE(bitmap(cp), bitmap(cp == U'Ä' ? U'A' : cp == U'ä' ? U'a' : U'o')) << "the dots are drawn";
    }
    TTF_CloseFont(font);
}

TEST_F(TextTest, MeasuredAdvanceIsTheFontsOwn) {
    for (const std::uint16_t size : {TITLE_SIZE, PROMPT_SIZE, SCORE_SIZE}) {
        TTF_Font* font = open_builtin_font(size);
        ASSERT_NE(font, nullptr);
        for (char32_t cp :
             std::u32string_view(U"SPELET ÄR SLUT DU VANN! Tryck R för att starta om spela igen Poäng: 0123456789")) {
            int minx, maxx, miny, maxy, advance;
            ASSERT_EQ(TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance), 0);
            EXPECT_EQ(advance, glyph_advance(size)) << static_cast<unsigned>(cp) << " at " << size;
        }
        TTF_CloseFont(font);
    }
}

}  // namespace
}  // namespace vimbra
