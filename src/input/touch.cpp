/*
 * Turns one finger's path into keys. finger_down sets the starting point, finger_moved measures
 * from it and may hold an arrow key, and finger_up presses R if the touch never counted as a
 * swipe. An arrow key stays held after the finger lifts.
 */
#include "input/touch.hpp"

#include <cassert>
#include <cmath>

#include "input/axis.hpp"

namespace vimbra {

std::optional<Key> swipe_key(Vector2 move) {
    assert(std::isfinite(move.x) && std::isfinite(move.y));
    const AxisMove axis = dominant_axis(move);
    // Both limits must hold: a move of (24, 20) is long enough, but 24 is less than 1.5 * 20 = 30,
    // so it gives no key.
    if (axis.along >= SWIPE_DISTANCE && axis.along >= SWIPE_AXIS_RATIO * axis.across) return axis.key;
    return std::nullopt;
}

void finger_down(Touch& touch, int finger, Vector2 at) {
    assert(std::isfinite(at.x) && std::isfinite(at.y));
    if (touch.tracking) return;
    touch.finger = finger;
    touch.tracking = true;
    touch.swiped = false;
    touch.from = at;
}

void finger_moved(Touch& touch, int finger, Vector2 at) {
    assert(std::isfinite(at.x) && std::isfinite(at.y));
    if (!touch.tracking || finger != touch.finger) return;
    const Vector2 move = at - touch.from;
    const std::optional<Key> key = swipe_key(move);
    // A slanted drag of a swipe's length is no swipe yet, but no tap either.
    if (length(move) >= SWIPE_DISTANCE) touch.swiped = true;
    if (!key) return;
    // From here on the finger may swipe again without lifting, as a turn drawn in one stroke.
    touch.from = at;
    // Swiping on in the held direction moves the starting point but adds no press.
    if (touch.holds == key) return;
    if (touch.holds) key_up(touch.keys, *touch.holds);
    key_down(touch.keys, *key, false);
    touch.holds = key;
}

void finger_up(Touch& touch, int finger) {
    if (!touch.tracking || finger != touch.finger) return;
    touch.tracking = false;
    if (touch.swiped) return;
    if (touch.holds) key_up(touch.keys, *touch.holds);
    touch.holds.reset();
    // The press outlasts the key-up, so the next frame sees R pressed but not held.
    key_down(touch.keys, Key::R, false);
    key_up(touch.keys, Key::R);
}

void finger_cancelled(Touch& touch, int finger) {
    // The held direction is left as it is.
    if (touch.tracking && finger == touch.finger) touch.tracking = false;
}

void release_touch(Touch& touch) {
    const std::uint16_t pressed = touch.keys.pressed;
    touch = Touch{};
    touch.keys.pressed = pressed;
}

}  // namespace vimbra
