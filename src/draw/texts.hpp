// Every text the game draws, at the size it draws it. The built-in font is baked with the glyphs of these texts
// alone, each at its size, so that the game carries no glyph it never shows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "draw/font.hpp"
#include "draw/text.hpp"

namespace vimbra {

constexpr std::string_view SCORE_PREFIX = "Poäng: ";
constexpr std::string_view SCORE_DIGITS = "0123456789";  // the score is never negative
constexpr std::string_view DEFEAT_TITLE = "SPELET ÄR SLUT";
constexpr std::string_view DEFEAT_PROMPT = "Tryck R för att starta om";
constexpr std::string_view VICTORY_TITLE = "DU VANN!";
constexpr std::string_view VICTORY_PROMPT = "Tryck R för att spela igen";

struct DrawnText {
    std::uint16_t size = 0;
    std::string_view text;
};

constexpr std::array DRAWN_TEXTS{
    DrawnText{SCORE_SIZE, SCORE_PREFIX},  DrawnText{SCORE_SIZE, SCORE_DIGITS},   DrawnText{TITLE_SIZE, DEFEAT_TITLE},
    DrawnText{TITLE_SIZE, VICTORY_TITLE}, DrawnText{PROMPT_SIZE, DEFEAT_PROMPT}, DrawnText{PROMPT_SIZE, VICTORY_PROMPT},
};

// Whether every character of a text has its glyph baked at a size.
constexpr bool is_baked(std::string_view text, std::uint16_t size) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = next_codepoint(text, pos);
        bool found = false;
        for (const DrawnText& drawn : DRAWN_TEXTS)
            for (std::size_t at = 0; drawn.size == size && !found && at < drawn.text.size();)
                found = next_codepoint(drawn.text, at) == cp;
        if (!found) return false;
    }
    return true;
}

constexpr bool every_size_is_a_text_size() {
    for (const DrawnText& drawn : DRAWN_TEXTS) {
        bool found = false;
        for (const std::uint16_t size : TEXT_SIZES) found = found || size == drawn.size;
        if (!found) return false;
    }
    return true;
}
static_assert(every_size_is_a_text_size(), "a drawn text's size is missing from TEXT_SIZES");

// Never defined: calling it is what stops the build when a text needs a glyph that is not baked at its size.
void a_glyph_of_this_text_is_not_baked_at_its_size_add_the_text_to_DRAWN_TEXTS();

// A text the game draws, checked as the game compiles.
struct BakedText {
    std::string_view text;
    std::uint16_t size = 0;

    consteval BakedText(std::string_view drawn, std::uint16_t at) : text(drawn), size(at) {
        if (!is_baked(drawn, at)) a_glyph_of_this_text_is_not_baked_at_its_size_add_the_text_to_DRAWN_TEXTS();
    }
};

}  // namespace vimbra
