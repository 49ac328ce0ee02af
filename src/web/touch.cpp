/*
 * Turns one finger's strokes into key presses. finger_down sets the origin, finger_moved measures
 * from it and swaps the held key once a swipe is recognised, and finger_up presses R if the finger
 * never got a swipe's length from its origin. A swipe's key stays held after the finger lifts,
 * until a swipe in another direction or a tap releases it.
 */
#include "web/touch.hpp"

#include <cassert>
#include <cmath>

namespace vimbra {

std::optional<Key> swipe_key(Vector2 move) {
    assert(std::isfinite(move.x) && std::isfinite(move.y));
    const float dx = std::fabs(move.x);
    const float dy = std::fabs(move.y);
    if (dx >= SWIPE_DISTANCE && dx >= SWIPE_AXIS_RATIO * dy) return move.x > 0.0f ? Key::Right : Key::Left;
    if (dy >= SWIPE_DISTANCE && dy >= SWIPE_AXIS_RATIO * dx) return move.y > 0.0f ? Key::Down : Key::Up;
    return std::nullopt;
}

void finger_down(Touch& touch, int finger, Vector2 at) {
    assert(std::isfinite(at.x) && std::isfinite(at.y));
    // A second finger is ignored while the first is tracked.
    if (touch.tracking) return;
    touch.finger = finger;
    touch.tracking = true;
    touch.swiped = false;
    touch.from = at;
}

void finger_moved(Touch& touch, Keys& keys, int finger, Vector2 at) {
    assert(std::isfinite(at.x) && std::isfinite(at.y));
    if (!touch.tracking || finger != touch.finger) return;
    const Vector2 move = at - touch.from;
    const std::optional<Key> key = swipe_key(move);
    // A slanted drag of a swipe's length is no swipe yet, but no tap either.
    if (length(move) >= SWIPE_DISTANCE) touch.swiped = true;
    if (!key) return;
    // From here on the finger may swipe again without lifting, as a turn drawn in one stroke.
    touch.from = at;
    // The key is already down; only the origin moves.
    if (touch.holds == key) return;
    if (touch.holds) key_up(keys, *touch.holds);
    key_down(keys, *key, false);
    touch.holds = key;
}

void finger_up(Touch& touch, Keys& keys, int finger) {
    if (!touch.tracking || finger != touch.finger) return;
    touch.tracking = false;
    if (touch.swiped) return;
    if (touch.holds) key_up(keys, *touch.holds);
    touch.holds.reset();
    key_down(keys, Key::R, false);
    key_up(keys, Key::R);
}

// Ends tracking without a tap and leaves a held key down.
void finger_cancelled(Touch& touch, int finger) {
    if (touch.tracking && finger == touch.finger) touch.tracking = false;
}

// Sends no key_up for a held key.
void forget_touch(Touch& touch) { touch = Touch{}; }

}  // namespace vimbra
