#pragma once

#include <cmath>

#include "core/vector2.hpp"
#include "rules/keys.hpp"

namespace vimbra {

// A move (a swipe, a stick's push) as one direction: the arrow key of its longer axis, the horizontal when both
// are as long, with how far it goes along that axis and how far across it.
struct AxisMove {
    Key key;
    float along;
    float across;
};

inline AxisMove dominant_axis(Vector2 move) {
    const float dx = std::fabs(move.x);
    const float dy = std::fabs(move.y);
    if (dx >= dy) return {arrow_toward({move.x > 0.0f ? 1.0f : -1.0f, 0.0f}), dx, dy};
    return {arrow_toward({0.0f, move.y > 0.0f ? 1.0f : -1.0f}), dy, dx};
}

}  // namespace vimbra
