#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/draw_list.hpp"
#include "raster/raster.hpp"

namespace vimbra {

// A draw list target without a window: the game's rasteriser into memory.
struct Offscreen {
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row after row
    int width = 0;
    int height = 0;
};

// One pixel as 8-bit channels.
struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend constexpr bool operator==(Pixel, Pixel) = default;
};

// Opens a transparent black target of the given size; false if the size is not positive.
bool open_offscreen(Offscreen& out, int width, int height);

// Frees the pixels.
void close_offscreen(Offscreen& offscreen);

// The target's pixels, for the rasteriser.
PixelView view_of(Offscreen& offscreen);

// Paints the list over the target's current pixels.
void render_offscreen(Offscreen& offscreen, const DrawList& list);

// The pixel at (x, y); transparent black outside the target.
Pixel pixel_at(const Offscreen& offscreen, int x, int y);

// Writes the target as an RGBA PNG; false on failure.
bool save_png(const Offscreen& offscreen, const std::string& path);

}  // namespace vimbra
