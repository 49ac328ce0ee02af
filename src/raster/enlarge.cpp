/*
 * Copies chosen boxes of one picture into a larger one by repeating pixels. Each source row is
 * widened once in the target, and the finished row is then copied to the rows below it. Sizes and
 * bounds are checked by asserts alone, so with NDEBUG they rest on the caller.
 */
#include "raster/enlarge.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vimbra {
namespace {

// Widened before the multiplication, so that a large y times stride does not overflow int.
std::uint32_t* row_of(PixelView view, int y) { return view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride; }

}  // namespace

PixelBox enlarged(PixelBox box, int factor) {
    return {box.x0 * factor, box.y0 * factor, box.x1 * factor, box.y1 * factor};
}

void enlarge(PixelView from, PixelView to, int factor, std::span<const PixelBox> boxes) {
    assert(factor >= 1);
    assert(from.width * factor <= to.width && from.height * factor <= to.height);
    for (const PixelBox& box : boxes) {
        assert(0 <= box.x0 && box.x0 <= box.x1 && box.x1 <= from.width);
        assert(0 <= box.y0 && box.y0 <= box.y1 && box.y1 <= from.height);
        const auto row_bytes = static_cast<std::size_t>(box.x1 - box.x0) * static_cast<std::size_t>(factor) * 4;
        if (row_bytes == 0) continue;
        for (int y = box.y0; y < box.y1; ++y) {
            const std::uint32_t* source = row_of(from, y) + box.x0;
            // With factor 3, source pixel (2, 1) starts at column 6 of row 3 and fills columns 6
            // to 8 of rows 3 to 5.
            std::uint32_t* first = row_of(to, y * factor) + box.x0 * factor;
            if (factor == 1) {
                std::memcpy(first, source, row_bytes);
                continue;
            }
            // One enlarged row, then its copies below it: each source pixel is read once.
            std::uint32_t* out = first;
            for (int x = box.x0; x < box.x1; ++x, ++source) out = std::fill_n(out, factor, *source);
            for (int copy = 1; copy < factor; ++copy)
                std::memcpy(row_of(to, y * factor + copy) + box.x0 * factor, first, row_bytes);
        }
    }
}

}  // namespace vimbra
