#pragma once

#include <span>

#include "raster/raster.hpp"

namespace vimbra {

// The box as it lands in a view enlarged by `factor`.
PixelBox enlarged(PixelBox box, int factor);

// Copies the boxes of `from` into `to`, each pixel as a `factor` x `factor` block of exactly its colour: pixel
// (x, y) fills [factor x, factor x + factor) x [factor y, factor y + factor). Nothing is blended or smoothed, so a
// picture painted at 1x keeps its edges. The boxes lie inside `from`, and `from` enlarged fits inside `to`; the
// pixels of `to` outside the enlarged boxes stay as they are.
void enlarge(PixelView from, PixelView to, int factor, std::span<const PixelBox> boxes);

}  // namespace vimbra
