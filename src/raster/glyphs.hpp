#pragma once

#include <cstdint>
#include <span>

namespace vimbra {

// One glyph's coverage bitmap, cropped to its ink, and where it sits relative to the pen on the baseline.
struct BakedGlyph {
    char32_t code_point = 0;
    std::int16_t offset_x = 0;
    std::int16_t offset_y = 0;  // from the baseline down to the bitmap's top (negative: above)
    std::uint16_t width = 0;    // 0: nothing to draw (a space, or a code point not baked)
    std::uint16_t height = 0;
    std::uint32_t alpha_at = 0;  // first byte of the rows in the face's alpha data
};

// The built-in font rasterised at one pixel size, when the game is built: the glyphs of the texts the game draws at
// that size (draw/texts.hpp), and no others.
struct BakedFace {
    std::uint16_t size = 0;
    std::uint16_t advance = 0;            // the same for every glyph of the monospaced face
    std::span<const BakedGlyph> glyphs;   // by code point, ascending
    const std::uint8_t* alpha = nullptr;  // coverage, 0 to 255, row after row
};

// Every size the game draws text at.
std::span<const BakedFace> baked_faces();

// The face of one size; nullptr if that size was not baked.
const BakedFace* baked_face(std::uint16_t size);

// The glyph drawn for a code point: a blank one where the face holds none.
const BakedGlyph& baked_glyph(const BakedFace& face, char32_t cp);

}  // namespace vimbra
