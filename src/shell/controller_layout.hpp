#pragma once

#include <SDL2/SDL.h>

#include <array>

#include "core/enum_table.hpp"
#include "input/pad.hpp"

namespace vimbra {

// The standard layout's controls as SDL's game controllers name them; the browser's names for the same controls
// are in web/gamepad_layout.hpp, and a test holds the two to the same meaning.
struct SdlButton {
    PadButton button;
    SDL_GameControllerButton sdl;
};

constexpr auto SDL_BUTTONS = std::to_array<SdlButton>({
    {PadButton::Up, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {PadButton::Down, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {PadButton::Left, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {PadButton::Right, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {PadButton::South, SDL_CONTROLLER_BUTTON_A},
    {PadButton::Start, SDL_CONTROLLER_BUTTON_START},
});
static_assert(covers_in_order(SDL_BUTTONS, &SdlButton::button));

// The left stick.
constexpr SDL_GameControllerAxis SDL_STICK_X = SDL_CONTROLLER_AXIS_LEFTX;
constexpr SDL_GameControllerAxis SDL_STICK_Y = SDL_CONTROLLER_AXIS_LEFTY;

}  // namespace vimbra
