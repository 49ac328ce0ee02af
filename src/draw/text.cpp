/*
 * Measures monospaced text as its code point count times one rounded advance.
 */
#include "draw/text.hpp"

#include <cmath>

#include "draw/font.hpp"

namespace vimbra {

std::size_t count_codepoints(std::string_view utf8) {
    std::size_t count = 0;
    // Decoding consumes at least one byte, so malformed text still ends.
    for (std::size_t pos = 0; pos < utf8.size(); ++count) next_codepoint(utf8, pos);
    return count;
}

// Size 24 gives about 14.45, rounded to 14.
float glyph_advance(std::uint16_t size) { return std::round(GLYPH_ADVANCE_EM * static_cast<float>(size)); }

float text_advance(std::string_view utf8, std::uint16_t size) {
    return static_cast<float>(count_codepoints(utf8)) * glyph_advance(size);
}

}  // namespace vimbra
