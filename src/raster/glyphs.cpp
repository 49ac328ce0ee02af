/*
 * Finds a baked face by exact size in a linear search, and its glyphs by direct index.
 */
#include "raster/glyphs.hpp"

namespace vimbra {

const BakedFace* baked_face(std::uint16_t size) {
    for (const BakedFace& face : baked_faces())
        if (face.size == size) return &face;
    return nullptr;
}

const BakedGlyph& baked_glyph(const BakedFace& face, char32_t cp) { return face.latin1[cp < 256 ? cp : U'?']; }

}  // namespace vimbra
