#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/raster.hpp"

namespace vimbra {

// Pixels with a guard around the view: each row runs on past the view's width, and whole rows lie above and below
// it, all holding a pattern that painting must never touch. The address sanitizer only sees writes past the whole
// buffer; this sees a write into the next row too.
struct GuardedView {
    static constexpr std::uint32_t GUARD = 0x5A3C0FE1u;
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0, stride = 0, guard_rows = 0;
};

inline GuardedView make_guarded_view(int width, int height, int guard_columns, int guard_rows) {
    GuardedView g{{}, width, height, width + guard_columns, guard_rows};
    g.pixels.assign(static_cast<std::size_t>(g.stride) * static_cast<std::size_t>(height + 2 * guard_rows),
                    GuardedView::GUARD);
    return g;
}

inline PixelView view_of(GuardedView& g) {
    return {g.pixels.data() + static_cast<std::ptrdiff_t>(g.guard_rows) * g.stride, g.width, g.height, g.stride};
}

inline std::uint32_t& pixel_of(GuardedView& g, int x, int y) {
    return g.pixels[static_cast<std::size_t>(y + g.guard_rows) * static_cast<std::size_t>(g.stride) +
                    static_cast<std::size_t>(x)];
}

// Whether every pixel outside the view still holds the guard's pattern.
inline bool guard_intact(const GuardedView& g) {
    for (int y = 0; y < g.height + 2 * g.guard_rows; ++y) {
        const bool in_view_rows = y >= g.guard_rows && y < g.guard_rows + g.height;
        for (int x = in_view_rows ? g.width : 0; x < g.stride; ++x)
            if (g.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.stride) +
                         static_cast<std::size_t>(x)] != GuardedView::GUARD)
                return false;
    }
    return true;
}

}  // namespace vimbra
