/*
 * Holds a picture in a vector that the rasteriser paints through a view, and reads it back by
 * pixel or as a PNG. A view borrows the vector's memory, so take a new one after the target is
 * reopened or closed.
 */
#include "raster/offscreen.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace vimbra {

bool open_offscreen(Offscreen& out, int width, int height) {
    // Tested before anything is written, so a failed call leaves `out` as it was.
    if (width <= 0 || height <= 0) return false;
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    out.width = width;
    out.height = height;
    return true;
}

void close_offscreen(Offscreen& offscreen) { offscreen = {}; }

PixelView view_of(Offscreen& offscreen) {
    // Rows are packed, so the stride is the width; the format stays argb, which the shifts in
    // pixel_at rely on.
    return {offscreen.pixels.data(), offscreen.width, offscreen.height, offscreen.width};
}

void render_offscreen(Offscreen& offscreen, const DrawList& list) { rasterize(list, view_of(offscreen)); }

Pixel pixel_at(const Offscreen& offscreen, int x, int y) {
    if (x < 0 || y < 0 || x >= offscreen.width || y >= offscreen.height) return {};
    const std::uint32_t v = offscreen.pixels[static_cast<std::size_t>(y) * offscreen.width + x];
    // 0x80FF4000 gives r 255, g 64, b 0, a 128.
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v),
            static_cast<std::uint8_t>(v >> 24)};
}

bool save_png(const Offscreen& offscreen, const std::string& path) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(offscreen.pixels.size() * 4);
    for (int y = 0; y < offscreen.height; ++y)
        for (int x = 0; x < offscreen.width; ++x) {
            const Pixel p = pixel_at(offscreen, x, y);
            rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
        }
    return stbi_write_png(path.c_str(), offscreen.width, offscreen.height, 4, rgba.data(), offscreen.width * 4) != 0;
}

}  // namespace vimbra
