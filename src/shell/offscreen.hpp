#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

#include "draw/draw_list.hpp"
#include "shell/painter.hpp"

namespace vimbra {

// A draw list target without a window: SDL's software renderer into a memory surface.
struct Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Painter painter;
};

// One pixel as 8-bit channels.
struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend constexpr bool operator==(Pixel, Pixel) = default;
};

// Opens a surface of the given size; false (with SDL_GetError) if it cannot.
bool open_offscreen(Offscreen& out, int width, int height);

// Frees the surface, the renderer and the glyph atlases.
void close_offscreen(Offscreen& offscreen);

// Paints the list over the surface's current pixels.
void render_offscreen(Offscreen& offscreen, const DrawList& list);

// The pixel at (x, y); transparent black outside the surface.
Pixel pixel_at(const Offscreen& offscreen, int x, int y);

// Writes the surface as an RGBA PNG; false on failure.
bool save_png(const Offscreen& offscreen, const std::string& path);

}  // namespace vimbra
