// The desktop and the browser read a controller by their own names for the standard layout's controls: SDL's
// game-controller buttons and axes, and the Gamepad API's indices. Both must mean the same control.
#include "shell/controller_layout.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

#include "named_case.hpp"
#include "web/gamepad_layout.hpp"

namespace vimbra {
namespace {

// A control of the standard layout, as SDL names it and the Gamepad API's "standard" mapping numbers it.
template <typename Sdl>
struct SameControl {
    Sdl sdl;
    int standard;
};

constexpr SameControl<SDL_GameControllerButton> STANDARD_BUTTONS_BY_SDL[] = {
    {SDL_CONTROLLER_BUTTON_A, 0},
    {SDL_CONTROLLER_BUTTON_B, 1},
    {SDL_CONTROLLER_BUTTON_X, 2},
    {SDL_CONTROLLER_BUTTON_Y, 3},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
    {SDL_CONTROLLER_BUTTON_BACK, 8},
    {SDL_CONTROLLER_BUTTON_START, 9},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 10},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 11},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 12},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 13},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 14},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 15},
    {SDL_CONTROLLER_BUTTON_GUIDE, 16},
};

// The sticks' axes; SDL's triggers are buttons in the standard mapping.
constexpr SameControl<SDL_GameControllerAxis> STANDARD_AXES_BY_SDL[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, 0},
    {SDL_CONTROLLER_AXIS_LEFTY, 1},
    {SDL_CONTROLLER_AXIS_RIGHTX, 2},
    {SDL_CONTROLLER_AXIS_RIGHTY, 3},
};

// The standard mapping's number for the control SDL calls `sdl`.
template <typename Sdl, std::size_t N>
std::optional<int> standard_number(const SameControl<Sdl> (&layout)[N], Sdl sdl) {
    for (const SameControl<Sdl>& control : layout)
        if (control.sdl == sdl) return control.standard;
    return std::nullopt;
}

struct ButtonCase : NamedCase {
    PadButton button;
};

class ControllerLayout : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ControllerLayout, SdlAndTheBrowserReadTheSameButton) {
    const auto at = static_cast<std::size_t>(GetParam().button);
    EXPECT_EQ(standard_number(STANDARD_BUTTONS_BY_SDL, SDL_BUTTONS[at].sdl), STANDARD_BUTTONS[at].index);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ControllerLayout,
                         ::testing::Values(ButtonCase{"DpadUp", PadButton::Up}, ButtonCase{"DpadDown", PadButton::Down},
                                           ButtonCase{"DpadLeft", PadButton::Left},
                                           ButtonCase{"DpadRight", PadButton::Right},
                                           ButtonCase{"South", PadButton::South},
                                           ButtonCase{"Start", PadButton::Start}),
                         CaseName{});

TEST(ControllerLayout, SdlAndTheBrowserReadTheSameStick) {
    EXPECT_EQ(standard_number(STANDARD_AXES_BY_SDL, SDL_STICK_X), STANDARD_STICK_X);
    EXPECT_EQ(standard_number(STANDARD_AXES_BY_SDL, SDL_STICK_Y), STANDARD_STICK_Y);
}

}  // namespace
}  // namespace vimbra
