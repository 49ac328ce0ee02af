/*
 * Decodes UTF-8 one code point at a time, and measures text as its number of code points times one
 * rounded glyph advance.
 */
#include "draw/text.hpp"

#include <cmath>

#include "draw/font.hpp"

namespace vimbra {

// `pos` must lie inside the text. Each call consumes at least the lead byte, which is what ends
// the loop in count_codepoints.
char32_t next_codepoint(std::string_view utf8, std::size_t& pos) {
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
        // The byte that breaks the sequence is not consumed and starts the next code point: C3 41
        // gives U+FFFD, then 'A'.
        if ((next & 0xC0) != 0x80) return replacement;
        // Six bits per continuation byte: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (next & 0x3F);
        ++pos;
    }
    return cp;
}

std::size_t count_codepoints(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) next_codepoint(utf8, pos);
    return count;
}

float glyph_advance(std::uint16_t size) { return std::round(GLYPH_ADVANCE_EM * static_cast<float>(size)); }

float text_advance(std::string_view utf8, std::uint16_t size) {
    return static_cast<float>(count_codepoints(utf8)) * glyph_advance(size);
}

}  // namespace vimbra
