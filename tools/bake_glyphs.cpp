// Rasterises the built-in font's glyphs of every text the game draws, at the size it draws it, and writes the
// coverage bitmaps as C++, so that the game needs neither the font nor a font library when it runs.
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "draw/texts.hpp"

namespace {

// The characters of the texts drawn at a size, ascending, each once.
std::vector<char32_t> code_points_at(std::uint16_t size) {
    std::vector<char32_t> out;
    for (const vimbra::DrawnText& drawn : vimbra::DRAWN_TEXTS)
        for (std::size_t pos = 0; drawn.size == size && pos < drawn.text.size();)
            out.push_back(vimbra::next_codepoint(drawn.text, pos));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

struct Cropped {
    int offset_x = 0, offset_y = 0, width = 0, height = 0, advance = 0;
    std::vector<std::uint8_t> alpha;
};

// The glyph's coverage, cropped to its ink. SDL_ttf puts the pen at x = 0 unless the glyph reaches left of it, and
// the baseline at the ascent unless the glyph rises above it.
Cropped rasterise(TTF_Font* font, char32_t cp) {
    Cropped out;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &out.advance) != 0) return out;
    SDL_Surface* bitmap = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (bitmap == nullptr) return out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(bitmap, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(bitmap);
    if (argb == nullptr) return out;
    const auto coverage = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch;
        return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
    };
    int left = argb->w, right = -1, top = argb->h, bottom = -1;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (coverage(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right >= 0) {
        out.offset_x = std::min(0, minx) + left;
        out.offset_y = -std::max(TTF_FontAscent(font), maxy) + top;
        out.width = right - left + 1;
        out.height = bottom - top + 1;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) out.alpha.push_back(coverage(x, y));
    }
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FONT.ttf OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    // TTF alone: SDL_Init would bring up D-Bus, which only leaks here.
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "%s\n", TTF_GetError());
        return 1;
    }
    std::string out =
        "// Generated from the built-in font when the game is built.\n#include \"raster/glyphs.hpp\"\n\n"
        "namespace vimbra {\nnamespace {\n\n";
    std::string faces;
    int face_index = 0;
    for (const std::uint16_t size : vimbra::TEXT_SIZES) {
        TTF_Font* font = TTF_OpenFont(argv[1], size);
        if (font == nullptr) {
            std::fprintf(stderr, "%s: %s\n", argv[1], SDL_GetError());
            return 1;
        }
        int advance = 0;
        if (TTF_GlyphMetrics32(font, U'0', nullptr, nullptr, nullptr, nullptr, &advance) != 0 || advance <= 0) {
            std::fprintf(stderr, "%s: no advance for the digit 0 at size %d: %s\n", argv[1], size, TTF_GetError());
            return 1;
        }
        std::string glyphs, alpha;
        std::uint32_t alpha_at = 0;
        for (const char32_t cp : code_points_at(size)) {
            if (!TTF_GlyphIsProvided32(font, cp)) {
                std::fprintf(stderr, "%s has no glyph for U+%04X, which the game draws\n", argv[1],
                             static_cast<unsigned>(cp));
                return 1;
            }
            const Cropped g = rasterise(font, cp);
            // The game measures text as characters times one advance, so the face must be monospaced.
            if (g.advance != advance) {
                std::fprintf(stderr, "U+%04X advances %d pixels at size %d, not %d\n", static_cast<unsigned>(cp),
                             g.advance, size, advance);
                return 1;
            }
            // Appended in two steps: GCC 12 warns falsely (-Wrestrict) of a text put before a temporary string.
            glyphs += '{';
            glyphs += std::to_string(cp) + ", " + std::to_string(g.offset_x) + ", " + std::to_string(g.offset_y) +
                      ", " + std::to_string(g.width) + ", " + std::to_string(g.height) + ", " +
                      std::to_string(alpha_at) + "},\n";
            for (std::size_t i = 0; i < g.alpha.size(); ++i)
                alpha += std::to_string(g.alpha[i]) + ((i + 1) % 32 == 0 ? ",\n" : ",");
            alpha += '\n';
            alpha_at += static_cast<std::uint32_t>(g.alpha.size());
        }
        TTF_CloseFont(font);
        const std::string index = std::to_string(face_index++);
        out += "constexpr std::uint8_t ALPHA_" + index + "[] = {\n" + alpha + "0};\n\n";
        out += "constexpr BakedGlyph GLYPHS_" + index + "[] = {\n" + glyphs + "};\n\n";
        faces += "{" + std::to_string(size) + ", " + std::to_string(advance) + ", GLYPHS_" + index + ", ALPHA_" +
                 index + "},\n";
    }
    out += "const BakedFace FACES[] = {\n" + faces +
           "};\n\n}  // namespace\n\n"
           "std::span<const BakedFace> baked_faces() { return FACES; }\n\n}  // namespace vimbra\n";
    TTF_Quit();
    std::ofstream file(argv[2], std::ios::binary);
    file << out;
    file.close();
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
