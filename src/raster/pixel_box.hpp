/*
 * Arithmetic on half-open pixel boxes; a box without width or height is empty wherever it lies.
 */
#pragma once

#include <algorithm>

namespace vimbra {

// Whole pixels [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    friend constexpr bool operator==(PixelBox, PixelBox) = default;
};

constexpr bool is_empty(PixelBox b) { return b.x1 <= b.x0 || b.y1 <= b.y0; }

// Boxes that do not meet can give inverted ranges, such as [5, 3), which is_empty catches.
constexpr PixelBox intersection(PixelBox a, PixelBox b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// An empty box still stretches the result.
constexpr PixelBox union_of(PixelBox a, PixelBox b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

constexpr long area(PixelBox b) { return is_empty(b) ? 0 : static_cast<long>(b.x1 - b.x0) * (b.y1 - b.y0); }

}  // namespace vimbra
