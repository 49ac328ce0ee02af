// The rasteriser paints a draw list into 32-bit pixels by these rules, the same for every shape:
// - A pixel is painted when its centre, at (x + 0.5, y + 0.5), lies inside the shape. A centre exactly on an edge
//   is inside when the shape lies to the right of or below that edge (a left or top edge), outside otherwise, so
//   shapes that share an edge neither overlap nor leave a gap there. A rectangle [x, x + w) x [y, y + h) thus paints
//   the columns from ceil(x - 0.5) up to, not including, ceil(x + w - 0.5), and the rows likewise.
// - A rectangle outline is the rectangle less the one inset by half the line thickness on every side. With edges
//   on whole pixels, a thickness of 1 paints a 1-pixel line on the right and bottom edges and none on the left and
//   top. A thickness that is not positive paints nothing.
// - A circle is the regular 20-gon with a corner on the +x axis and its corners on the circle.
// - A glyph's baked bitmap lands as a rectangle at the pen would, by the same rule; each pixel's alpha is the
//   bitmap's coverage times the colour's alpha, rounded to 8 bits. A text in a size that was not baked paints
//   nothing.
// - Colours are rounded to 8 bits per channel, and blending is source over destination in straight alpha, each
//   channel rounded to nearest: round((s a + d (255 - a)) / 255).
// - Coordinates that are not numbers, infinite or far off paint at most what they cover, never outside the view.
#pragma once

#include <cstdint>
#include <span>

#include "draw/draw_list.hpp"
#include "raster/pixel_box.hpp"

namespace vimbra {

// Where a 32-bit pixel keeps its channels. Blending treats every channel alike, so only the colours' packing differs.
enum class PixelFormat : std::uint8_t {
    argb,  // 0xAARRGGBB: SDL's window surfaces
    abgr,  // 0xAABBGGRR: on a little-endian machine the bytes R, G, B, A, as a browser's ImageData holds them
};

// 32-bit pixels, rows `stride` pixels apart: what the rasteriser paints into.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    PixelFormat format = PixelFormat::argb;
};

// Rows no shorter than the width, and pixels wherever there are any.
constexpr bool is_valid(const PixelView& view) {
    return view.width >= 0 && view.height >= 0 && view.stride >= view.width &&
           (view.pixels != nullptr || view.width * view.height == 0);
}

// All of the view's pixels.
constexpr PixelBox whole_view(const PixelView& view) { return {0, 0, view.width, view.height}; }

// The colour as a pixel, each channel rounded to 8 bits.
std::uint32_t to_pixel(Rgba c, PixelFormat format);

// Paints every command of the list in order over the view's pixels.
void rasterize(const DrawList& list, PixelView view);

// The same, but only inside the boxes, which must not overlap; the pixels outside them stay as they are.
void rasterize(const DrawList& list, PixelView view, std::span<const PixelBox> boxes);

// Every pixel that the command can paint, or more, but never less.
PixelBox reach_of(const DrawList& list, const DrawCmd& cmd, PixelView view);

}  // namespace vimbra
