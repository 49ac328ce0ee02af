#pragma once

#include <array>
#include <span>

#include "draw/draw_list.hpp"
#include "raster/pixel_box.hpp"
#include "raster/raster.hpp"

namespace vimbra {

// The pixels that painting one list can change over the picture of another, as boxes that do not overlap.
struct Damage {
    static constexpr int MAX_BOXES = 8;
    std::array<PixelBox, MAX_BOXES> boxes{};
    int count = 0;
    bool everything = false;  // the whole view, when the boxes would not be worth it or nothing can be kept

    // The boxes in use.
    std::span<const PixelBox> used() const { return std::span(boxes).first(static_cast<std::size_t>(count)); }
};

// Where painting `next` over pixels that show `shown` can change them. Only a list that starts with a clear can
// leave any pixel alone, since without one the older pixels show through.
Damage find_damage(const DrawList& next, const DrawList& shown, PixelView view);

// Paints `next` over pixels that show the picture of `shown` (nullptr: pixels of unknown content), only where the
// two can differ; returns where it painted, for the platform to send on.
Damage paint_changes(const DrawList& next, const DrawList* shown, PixelView view);

}  // namespace vimbra
