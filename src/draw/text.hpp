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

// Decodes the code point that starts at `pos` and moves `pos` past it; malformed bytes decode as U+FFFD.
char32_t next_codepoint(std::string_view utf8, std::size_t& pos);

}  // namespace vimbra
