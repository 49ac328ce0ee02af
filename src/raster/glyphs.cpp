/*
 * Looks up a face by exact size and its glyphs by binary search.
 */
#include "raster/glyphs.hpp"

#include <algorithm>

namespace vimbra {

const BakedFace* baked_face(std::uint16_t size) {
    for (const BakedFace& face : baked_faces())
        if (face.size == size) return &face;
    return nullptr;
}

const BakedGlyph& baked_glyph(const BakedFace& face, char32_t cp) {
    // Static, because a reference to it is returned.
    static constexpr BakedGlyph blank{};
    const auto at =
        std::lower_bound(face.glyphs.begin(), face.glyphs.end(), cp,
                         [](const BakedGlyph& glyph, char32_t wanted) { return glyph.code_point < wanted; });
    // lower_bound may land on a larger code point, hence the equality test.
    return at != face.glyphs.end() && at->code_point == cp ? *at : blank;
}

}  // namespace vimbra
