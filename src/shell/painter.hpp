#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "draw/draw_list.hpp"

namespace vimbra {

// Where one glyph sits in its atlas, and where its bitmap goes relative to the pen on the baseline.
struct Glyph {
    SDL_Rect source{};
    int offset_x = 0;
    int offset_y = 0;  // from the baseline down to the bitmap's top (negative: above)
    bool present = false;
};

// Every glyph the game can show, rasterised once at one text size.
struct GlyphAtlas {
    std::uint16_t size = 0;
    SDL_Texture* texture = nullptr;
    std::array<Glyph, 256> latin1{};  // indexed by code point
    Glyph fallback;                   // shown for anything beyond Latin-1
};

// Renders draw lists with one SDL renderer; keeps a glyph atlas per text size.
struct Painter {
    SDL_Renderer* renderer = nullptr;
    std::vector<GlyphAtlas> atlases;
    std::vector<SDL_FRect> spans;  // scratch for circles, reused across frames
    bool batched = false;          // shapes between two texts go out as one geometry call
    std::vector<SDL_Vertex> batch_vertices;
    std::vector<int> batch_indices;
    bool batch_opaque = true;  // every queued shape is opaque, so the call needs no blending
};

// A painter for the renderer; the built-in font must be initialised (TTF_Init).
Painter make_painter(SDL_Renderer* renderer);

// Frees the painter's textures (the renderer stays the caller's).
void destroy_painter(Painter& painter);

// Paints every command of the list in order.
void paint(Painter& painter, const DrawList& list);

// The atlas of one text size, rasterised on first use; nullptr if the font cannot be rasterised.
const GlyphAtlas* atlas_for(Painter& painter, std::uint16_t size);

// The glyph drawn for a code point.
const Glyph& glyph_for(const GlyphAtlas& atlas, char32_t cp);

// Opens the embedded font at a pixel size; the caller closes it.
TTF_Font* open_builtin_font(std::uint16_t size);

}  // namespace vimbra
