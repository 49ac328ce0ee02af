/*
 * Renders draw lists into memory and reads the result back as pixels or a PNG. Opening builds the
 * surface, then a renderer that draws into it, then a painter on that renderer; closing undoes
 * this in reverse. Rendering and reading need a successful open first.
 */
#include "shell/offscreen.hpp"

#include <SDL2/SDL_ttf.h>

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace vimbra {

bool open_offscreen(Offscreen& out, int width, int height) {
    if (TTF_Init() != 0) return false;
    out.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out.surface == nullptr) return false;
    out.renderer = SDL_CreateSoftwareRenderer(out.surface);
    if (out.renderer == nullptr) {
        // The surface is released and nulled here, so a later close does not free it twice.
        SDL_FreeSurface(out.surface);
        out.surface = nullptr;
        return false;
    }
    out.painter = make_painter(out.renderer);
    return true;
}

void close_offscreen(Offscreen& offscreen) {
    destroy_painter(offscreen.painter);
    // The renderer goes before the surface it draws into.
    if (offscreen.renderer != nullptr) SDL_DestroyRenderer(offscreen.renderer);
    if (offscreen.surface != nullptr) SDL_FreeSurface(offscreen.surface);
    offscreen.renderer = nullptr;
    offscreen.surface = nullptr;
    TTF_Quit();
}

void render_offscreen(Offscreen& offscreen, const DrawList& list) {
    paint(offscreen.painter, list);
    // Presenting flushes SDL's queued drawing, so the surface holds the finished pixels
    // afterwards.
    SDL_RenderPresent(offscreen.renderer);
}

Pixel pixel_at(const Offscreen& offscreen, int x, int y) {
    const SDL_Surface* s = offscreen.surface;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    // Rows are pitch bytes apart, which may exceed width * 4, so the row is found in bytes before
    // indexing whole pixels.
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Pixel p;
    SDL_GetRGBA(value, s->format, &p.r, &p.g, &p.b, &p.a);
    return p;
}

bool save_png(const Offscreen& offscreen, const std::string& path) {
    const int w = offscreen.surface->w;
    const int h = offscreen.surface->h;
    // Casting first makes the whole product size_t, so a large image does not overflow int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pixel p = pixel_at(offscreen, x, y);
            // With w = 10, the pixel at (2, 1) starts at byte (10 + 2) * 4 = 48.
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
            out[3] = p.a;
        }
    return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

}  // namespace vimbra
