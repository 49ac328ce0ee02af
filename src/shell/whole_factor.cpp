/*
 * Rounds a desktop scale down, then lowers it until the enlarged window fits.
 */
#include "shell/whole_factor.hpp"

#include <cassert>
#include <cmath>

namespace vimbra {

int whole_factor(double scale, PixelSize window, PixelSize usable) {
    assert(window.width > 0 && window.height > 0);
    // Negated so that NaN, failing the range test, also gives 1.
    if (!(scale >= 1.0 && scale <= MAX_DESKTOP_SCALE)) return 1;
    int factor = static_cast<int>(std::floor(scale));
    while (factor > 1 && (factor * window.width > usable.width || factor * window.height > usable.height)) --factor;
    return factor;
}

}  // namespace vimbra
