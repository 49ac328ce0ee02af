#pragma once

#include <cstdint>
#include <optional>

#include "core/vector2.hpp"
#include "rules/keys.hpp"

namespace vimbra {

// The left stick, in fractions of its full travel along each axis. Pushed past STICK_HOLD along its dominant axis
// it holds that direction, one direction even when pushed diagonally; it lets go only back under STICK_LET_GO,
// so a stick resting near the edge does not flicker. The held direction also gives way to the other axis only
// once that axis leads it by STICK_TURN_RATIO, so a stick circling through a diagonal turns once.
constexpr float STICK_HOLD = 0.5f;
constexpr float STICK_LET_GO = 0.4f;
constexpr float STICK_TURN_RATIO = 1.25f;

// The buttons of the standard layout that SDL's game controllers and the browser's "standard" gamepads share,
// those that hold the game's keys: the D-pad's four, the south button (A on an Xbox layout, Cross on a PlayStation
// layout) and Start. Count is no button: each table of buttons is checked at compile time to name every one.
enum class PadButton : std::uint8_t { Up, Down, Left, Right, South, Start, Count };

constexpr std::uint8_t button_bit(PadButton button) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(button));
}
static_assert(static_cast<unsigned>(PadButton::Count) <= 8, "PadState holds a bit per button in 8 bits");

// A controller at one moment. The stick's y grows downward, as the screen's does.
struct PadState {
    std::uint8_t buttons = 0;  // the button_bit of each button down
    Vector2 stick{};
};

constexpr bool is_down(const PadState& state, PadButton button) { return (state.buttons & button_bit(button)) != 0; }

constexpr void set_button(PadState& state, PadButton button, bool down) {
    state.buttons =
        static_cast<std::uint8_t>(down ? state.buttons | button_bit(button) : state.buttons & ~button_bit(button));
}

// One controller as a source of the game's keys: the D-pad and the stick hold directions, the south button and
// Start press R, once per button-down, as a key-down of R.
struct Pad {
    Keys keys;                   // what it holds, and what it pressed since the last frame
    PadState state;              // as last seen
    std::optional<Key> stick;    // the direction the stick holds
    std::uint16_t let_go = 0;    // keys released while their control stayed down: held again once it is let go
};

// The direction a stick at `stick` holds, when it held `before`.
std::optional<Key> stick_key(Vector2 stick, std::optional<Key> before);

// The controller now shows `state`.
void pad_changed(Pad& pad, const PadState& state);

// Releases everything the controller holds, as the window loses focus; a control still down holds again only
// after it has been let go, as a key does after its next key-down.
void release_pad(Pad& pad);

}  // namespace vimbra
