#pragma once

#include <optional>

#include "core/vector2.hpp"
#include "rules/keys.hpp"

namespace vimbra {

// A finger's path in CSS pixels of the page.
constexpr float SWIPE_DISTANCE = 20.0f;   // along one axis, from where the finger went down or last swiped
constexpr float SWIPE_AXIS_RATIO = 1.5f;  // how much further along that axis than across it, at least

// The direction key a finger's move stands for, or none while it is too short or too slanted to be a swipe.
std::optional<Key> swipe_key(Vector2 move);

// Steering by touch, as a source of the game's keys: a swipe holds its direction's key until the next swipe or a
// tap, and a tap presses R for one frame. One finger steers: one that goes down while another is already steering
// is ignored to its end.
struct Touch {
    Keys keys;  // what it holds, and what it pressed since the last frame
    int finger = 0;
    bool tracking = false;
    bool swiped = false;       // the touch became a swipe, or travelled too far to be a tap
    Vector2 from;              // where the finger went down, or where it last swiped
    std::optional<Key> holds;  // the direction the last swipe holds
};

void finger_down(Touch& touch, int finger, Vector2 at);
void finger_moved(Touch& touch, int finger, Vector2 at);
// A touch that ends without having become a swipe is a tap.
void finger_up(Touch& touch, int finger);
// The browser took the touch over (a system gesture, say): it ends without a tap.
void finger_cancelled(Touch& touch, int finger);
// Releases the held direction and forgets the finger, as the page loses focus; its presses still count in the
// next frame.
void release_touch(Touch& touch);

}  // namespace vimbra
