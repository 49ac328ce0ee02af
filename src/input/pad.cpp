#include "input/pad.hpp"

#include <array>
#include <cassert>
#include <cmath>

namespace vimbra {
namespace {

// Each direction key's unit vector on the screen.
struct Direction {
    Key key;
    Vector2 unit;
};

constexpr std::array<Direction, 4> DIRECTIONS{{
    {Key::Up, {0.0f, -1.0f}},
    {Key::Down, {0.0f, 1.0f}},
    {Key::Left, {-1.0f, 0.0f}},
    {Key::Right, {1.0f, 0.0f}},
}};

Vector2 unit_of(Key key) {
    for (const Direction& d : DIRECTIONS)
        if (d.key == key) return d.unit;
    assert(false && "not a direction key");
    return {};
}

// The D-pad's buttons and the keys they hold.
struct DpadButton {
    Key key;
    bool PadState::*button;
};

constexpr std::array<DpadButton, 4> DPAD{{
    {Key::Up, &PadState::up},
    {Key::Down, &PadState::down},
    {Key::Left, &PadState::left},
    {Key::Right, &PadState::right},
}};

// The keys a controller's controls hold down, before any is released by a focus loss.
std::uint16_t keys_down(const PadState& state, std::optional<Key> stick) {
    std::uint16_t bits = 0;
    for (const DpadButton& b : DPAD)
        if (state.*b.button) bits |= key_bit(b.key);
    if (stick) bits |= key_bit(*stick);
    if (state.south || state.start) bits |= key_bit(Key::R);
    return bits;
}

}  // namespace

std::optional<Key> stick_key(Vector2 stick, std::optional<Key> before) {
    assert(std::isfinite(stick.x) && std::isfinite(stick.y));
    if (before) {
        const Vector2 unit = unit_of(*before);
        const float along = stick.x * unit.x + stick.y * unit.y;
        const float across = std::fabs(stick.x * unit.y - stick.y * unit.x);
        if (along >= STICK_LET_GO && across <= STICK_TURN_RATIO * along) return before;
    }
    const float dx = std::fabs(stick.x);
    const float dy = std::fabs(stick.y);
    if (dx < STICK_HOLD && dy < STICK_HOLD) return std::nullopt;
    if (dx >= dy) return stick.x > 0.0f ? Key::Right : Key::Left;
    return stick.y > 0.0f ? Key::Down : Key::Up;
}

void pad_changed(Pad& pad, const PadState& state) {
    const bool r_went_down = (state.south && !pad.state.south) || (state.start && !pad.state.start);
    pad.stick = stick_key(state.stick, pad.stick);
    pad.state = state;
    const std::uint16_t down = keys_down(state, pad.stick);
    pad.let_go &= down;
    const std::uint16_t held = down & static_cast<std::uint16_t>(~pad.let_go);
    // Newly held keys went down, as keys do; each button-down presses R, also while the other button holds it.
    pad.keys.pressed |= held & static_cast<std::uint16_t>(~pad.keys.held);
    if (r_went_down) pad.keys.pressed |= key_bit(Key::R);
    pad.keys.held = held;
}

void release_pad(Pad& pad) {
    pad.let_go = keys_down(pad.state, pad.stick);
    pad.keys.held = 0;
}

}  // namespace vimbra
