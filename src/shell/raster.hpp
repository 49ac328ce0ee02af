#pragma once

#include <cstdint>

#include "draw/draw_list.hpp"

namespace vimbra {

// 32-bit pixels, 0xAARRGGBB, rows `stride` pixels apart: what the rasteriser paints into.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// The colour as a pixel, each channel rounded to 8 bits.
std::uint32_t to_pixel(Rgba c);

// Paints every command of the list in order over the view's pixels.
void rasterize(const DrawList& list, PixelView view);

// Whether painting `next` over pixels that show `shown` leaves every pixel as it is: the same commands, starting
// with a clear, so that nothing older shows through.
bool paints_the_same(const DrawList& next, const DrawList& shown);

}  // namespace vimbra
