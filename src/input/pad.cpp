#include "input/pad.hpp"

#include <array>
#include <cassert>
#include <cmath>

#include "core/enum_table.hpp"
#include "input/axis.hpp"

namespace vimbra {
namespace {

// The key each button holds.
struct ButtonKey {
    PadButton button;
    Key key;
};

constexpr auto BUTTON_KEYS = std::to_array<ButtonKey>({
    {PadButton::Up, Key::Up},
    {PadButton::Down, Key::Down},
    {PadButton::Left, Key::Left},
    {PadButton::Right, Key::Right},
    {PadButton::South, Key::R},
    {PadButton::Start, Key::R},
});
static_assert(covers_in_order(BUTTON_KEYS, &ButtonKey::button));

// The keys a controller's controls hold down, before any is released by a focus loss.
std::uint16_t keys_down(const PadState& state, std::optional<Key> stick) {
    std::uint16_t bits = 0;
    for (const ButtonKey& b : BUTTON_KEYS)
        if (is_down(state, b.button)) bits |= key_bit(b.key);
    if (stick) bits |= key_bit(*stick);
    return bits;
}

}  // namespace

std::optional<Key> stick_key(Vector2 stick, std::optional<Key> before) {
    assert(std::isfinite(stick.x) && std::isfinite(stick.y));
    if (before) {
        const Vector2 unit = direction_of(*before);
        const float along = stick.x * unit.x + stick.y * unit.y;
        const float across = std::fabs(stick.x * unit.y - stick.y * unit.x);
        if (along >= STICK_LET_GO && across <= STICK_TURN_RATIO * along) return before;
    }
    const AxisMove axis = dominant_axis(stick);
    if (axis.along < STICK_HOLD) return std::nullopt;
    return axis.key;
}

void pad_changed(Pad& pad, const PadState& state) {
    constexpr std::uint8_t PRESS_R = button_bit(PadButton::South) | button_bit(PadButton::Start);
    const bool r_went_down = (state.buttons & ~pad.state.buttons & PRESS_R) != 0;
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
