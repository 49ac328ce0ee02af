// The whole factor the window is enlarged by on a desktop of a given scale. Plain C++, so that the choice can be
// tested without a display.
#pragma once

namespace vimbra {

// Above this a setting is a mistake, not a screen: a 608-pixel window 8 times over is wider than an 8K display.
constexpr double MAX_DESKTOP_SCALE = 8.0;

struct PixelSize {
    int width = 0;
    int height = 0;
};

// How many times a window of `window` logical pixels is enlarged on a desktop of `scale`: the scale rounded down,
// never a fraction (a blurry picture), at least 1, and no more than lets the window fit in `usable`, the display's
// usable area. A scale that is not a number, not positive or above MAX_DESKTOP_SCALE gives 1.
int whole_factor(double scale, PixelSize window, PixelSize usable);

}  // namespace vimbra
