#pragma once

#include <array>

#include "core/enum_table.hpp"
#include "input/pad.hpp"

namespace vimbra {

// The standard layout's controls as the Gamepad API's "standard" mapping numbers them; plain C++, so that a host
// test holds them to the same meaning as SDL's names in shell/controller_layout.hpp.
struct StandardButton {
    PadButton button;
    int index;
};

constexpr auto STANDARD_BUTTONS = std::to_array<StandardButton>({
    {PadButton::Up, 12},
    {PadButton::Down, 13},
    {PadButton::Left, 14},
    {PadButton::Right, 15},
    {PadButton::South, 0},
    {PadButton::Start, 9},
});
static_assert(covers_in_order(STANDARD_BUTTONS, &StandardButton::button));

// The left stick's axes.
constexpr int STANDARD_STICK_X = 0;
constexpr int STANDARD_STICK_Y = 1;

}  // namespace vimbra
