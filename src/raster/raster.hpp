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
//   bitmap's coverage times the colour's alpha, rounded to 8 bits. A text in a size that was not baked, or that is
//   not a whole number, paints nothing.
// - Colours are rounded to 8 bits per channel, and blending is source over destination in straight alpha, each
//   channel rounded to nearest: round((s a + d (255 - a)) / 255).
// - Coordinates that are not numbers, infinite or far off paint at most what they cover, never outside the view.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "draw/draw_list.hpp"

namespace vimbra {

// 32-bit pixels, 0xAARRGGBB, rows `stride` pixels apart: what the rasteriser paints into.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Whole pixels [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    friend constexpr bool operator==(PixelBox, PixelBox) = default;
};

// The pixels that painting one list can change over the picture of another, as boxes that do not overlap.
struct Damage {
    static constexpr int MAX_BOXES = 8;
    std::array<PixelBox, MAX_BOXES> boxes{};
    int count = 0;
    bool everything = false;  // the whole view, when the boxes would not be worth it or nothing can be kept

    // The boxes in use.
    std::span<const PixelBox> used() const { return std::span(boxes).first(static_cast<std::size_t>(count)); }
};

// The colour as a pixel, each channel rounded to 8 bits.
std::uint32_t to_pixel(Rgba c);

// Paints every command of the list in order over the view's pixels.
void rasterize(const DrawList& list, PixelView view);

// The same, but only inside the boxes, which must not overlap; the pixels outside them stay as they are.
void rasterize(const DrawList& list, PixelView view, std::span<const PixelBox> boxes);

// Where painting `next` over pixels that show `shown` can change them. Only a list that starts with a clear can
// leave any pixel alone, since without one the older pixels show through.
Damage find_damage(const DrawList& next, const DrawList& shown, PixelView view);

// Paints `next` over pixels that show the picture of `shown` (nullptr: pixels of unknown content), only where the
// two can differ; returns where it painted, for the platform to send on.
Damage paint_changes(const DrawList& next, const DrawList* shown, PixelView view);

}  // namespace vimbra
