// Text as the built-in font sets it: UTF-8 decoded to code points, and the width it takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vimbra {

// Number of characters (code points) in UTF-8 text.
std::size_t count_codepoints(std::string_view utf8);

// Advance of one glyph at a pixel size: the font's hinted advance, a whole number of pixels.
float glyph_advance(std::uint16_t size);

// Advance width of a text: the sum of its glyph advances, without kerning.
float text_advance(std::string_view utf8, std::uint16_t size);

// Decodes the code point that starts at `pos` and moves `pos` past it; malformed bytes decode as U+FFFD. In the
// header so that the texts' glyphs can be checked as the game compiles.
constexpr char32_t next_codepoint(std::string_view utf8, std::size_t& pos) {
    constexpr char32_t replacement = 0xFFFD;
    const auto lead = static_cast<unsigned char>(utf8[pos++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return replacement;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= utf8.size()) return replacement;
        const auto next = static_cast<unsigned char>(utf8[pos]);
        if ((next & 0xC0) != 0x80) return replacement;
        cp = (cp << 6) | (next & 0x3F);
        ++pos;
    }
    return cp;
}

}  // namespace vimbra
