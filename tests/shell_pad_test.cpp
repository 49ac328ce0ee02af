// The desktop shell's own frame loop, run in this process on a real window, with SDL's virtual controllers
// plugged in before and after it starts: what each frame's input holds and presses.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_bits.hpp"
#include "named_case.hpp"
#include "shell/shell.hpp"

namespace vimbra {
namespace {

enum class Act { Attach, Button, Axis, Detach };

// What the test does to its virtual controller at the start of one frame, and the keys the frames after it hold.
struct PadStep {
    int frame;
    Act act;
    int control = 0;  // an SDL_GameControllerButton or SDL_GameControllerAxis
    int value = 0;    // pressed (1) or released (0); an axis's position
    std::vector<Key> held{};
};

struct ShellPadCase : NamedCase {
    bool attach_before_start;
    std::vector<PadStep> steps;
    int south_press_frame;  // the one frame that sees R pressed
};

// A controller with every button and axis of SDL's standard layout, in that layout's order.
int attach_controller() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Vimbra test controller";
    return SDL_JoystickAttachVirtualEx(&desc);
}

int virtual_device_index() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickIsVirtual(i)) return i;
    return -1;
}

// Runs the shell until one frame after the last step and returns the keys each frame saw, frame 1 first.
std::vector<Keys> run_steps(const ShellPadCase& c, std::string& fault) {
    // The window of a bare X server need not have the keyboard's focus, without which SDL drops a controller's
    // presses; the focus rules are the key sources' own, tested without a window.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_Joystick* joystick = nullptr;
    const auto attach = [&] {
        const int index = attach_controller();
        joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
        if (joystick == nullptr) fault = std::string("no virtual controller: ") + SDL_GetError();
    };
    if (c.attach_before_start) {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) fault = SDL_GetError();
        attach();
    }
    GameState state;
    std::vector<Keys> seen;
    const int last = c.steps.back().frame + 1;
    const int status = run_shell(window_settings(), [&](const FrameInput& input, DrawList& list) {
        run_frame(state, input, list);
        const int frame = static_cast<int>(seen.size()) + 1;
        seen.push_back(input.keys);
        for (const PadStep& s : c.steps) {
            if (s.frame != frame) continue;
            switch (s.act) {
                case Act::Attach: attach(); break;
                case Act::Button:
                    if (joystick) SDL_JoystickSetVirtualButton(joystick, s.control, static_cast<Uint8>(s.value));
                    break;
                case Act::Axis:
                    if (joystick) SDL_JoystickSetVirtualAxis(joystick, s.control, static_cast<Sint16>(s.value));
                    break;
                case Act::Detach:
                    SDL_JoystickClose(joystick);
                    joystick = nullptr;
                    SDL_JoystickDetachVirtual(virtual_device_index());
                    break;
            }
        }
        if (frame == last) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    if (status != 0) fault = "the shell ended with " + std::to_string(status);
    return seen;
}

class ShellPad : public ::testing::TestWithParam<ShellPadCase> {};

// Each step acts in the frame after it, whatever the frames' durations: the shell drains SDL's events, where the
// virtual controller's changes arrive, right before every frame.
TEST_P(ShellPad, ControllerHoldsAndPressesTheGameKeys) {
    const ShellPadCase& c = GetParam();
    std::string fault;
    const std::vector<Keys> seen = run_steps(c, fault);
    ASSERT_EQ(fault, "");
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.steps.back().frame + 1));
    for (int frame = 1; frame <= c.steps.front().frame; ++frame)
        EXPECT_EQ(seen[frame - 1].held, 0) << "held in frame " << frame;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const int end = i + 1 < c.steps.size() ? c.steps[i + 1].frame : c.steps[i].frame + 1;
        for (int frame = c.steps[i].frame + 1; frame <= end; ++frame)
            EXPECT_EQ(seen[frame - 1].held, key_bits(c.steps[i].held)) << "held in frame " << frame;
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const bool pressed_r = was_pressed(seen[i], Key::R);
        EXPECT_EQ(pressed_r, static_cast<int>(i) + 1 == c.south_press_frame) << "R pressed in frame " << i + 1;
    }
}

constexpr int FAR_RIGHT = 26'000;  // about 0.8 of the stick's travel
constexpr int IN_THE_BAND = 14'700;  // about 0.45: holds what it held, holds nothing from rest

// From frame 5 on: the D-pad, the stick, the south button, and the controller detached while holding Up.
std::vector<PadStep> play_from_frame_5() {
    return {
        {5, Act::Button, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1, {Key::Left}},
        {8, Act::Button, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, {}},
        {11, Act::Axis, SDL_CONTROLLER_AXIS_LEFTX, FAR_RIGHT, {Key::Right}},
        {14, Act::Axis, SDL_CONTROLLER_AXIS_LEFTX, IN_THE_BAND, {Key::Right}},
        {17, Act::Axis, SDL_CONTROLLER_AXIS_LEFTX, 0, {}},
        {20, Act::Axis, SDL_CONTROLLER_AXIS_LEFTY, -FAR_RIGHT, {Key::Up}},
        {23, Act::Axis, SDL_CONTROLLER_AXIS_LEFTY, 0, {}},
        {26, Act::Button, SDL_CONTROLLER_BUTTON_A, 1, {Key::R}},
        {29, Act::Button, SDL_CONTROLLER_BUTTON_A, 0, {}},
        {32, Act::Button, SDL_CONTROLLER_BUTTON_DPAD_UP, 1, {Key::Up}},
        {35, Act::Detach, 0, 0, {}},
    };
}

std::vector<PadStep> attached_at_frame_3() {
    std::vector<PadStep> steps = {{3, Act::Attach, 0, 0, {}}};
    for (const PadStep& s : play_from_frame_5()) steps.push_back(s);
    return steps;
}

INSTANTIATE_TEST_SUITE_P(Controllers, ShellPad,
                         ::testing::Values(ShellPadCase{"AttachedBeforeStart", true, play_from_frame_5(), 27},
                                           ShellPadCase{"AttachedWhilePlaying", false, attached_at_frame_3(), 27}),
                         CaseName{});

}  // namespace
}  // namespace vimbra
