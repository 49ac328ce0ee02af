/*
 * Turns raw input into the game's held and pressed keys and checks the result against tables. One
 * table hands stick positions straight to stick_key. The other holds scripts of input events,
 * which play feeds step by step into a single KeySources, taking the combined keys at each Frame
 * step. A frame's presses are those since the Frame step before it, while held keys carry over, so
 * the order of steps is part of each case. Events after a script's final Frame step would go
 * unchecked. The closing test fills the controllers' places directly, without a script.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "input/key_sources.hpp"
#include "key_bits.hpp"
#include "named_case.hpp"

namespace vimbra {
namespace {

struct StickCase : NamedCase {
    Vector2 stick;
    // The direction held until now; nullopt means the stick was at rest. The same position can
    // give different keys depending on this.
    std::optional<Key> before;
    std::optional<Key> key;
};

class Stick : public ::testing::TestWithParam<StickCase> {};

// Comparing optionals keeps "no key" apart from every real key: nullopt equals only nullopt.
TEST_P(Stick, HoldsTheDominantDirectionPastTheDeadZone) {
    EXPECT_EQ(stick_key(GetParam().stick, GetParam().before), GetParam().key);
}

// With Right held, 0.45 keeps it and 0.39 lets go, but from rest 0.45 and 0.49 hold nothing and
// 0.51 is needed. The gap between taking hold and letting go stops a stick near the edge from
// flickering. Turning has a margin too: with Right held, (0.6, 0.7) stays Right although y leads
// by 0.1, while (0.5, 0.7), a lead of 0.2, turns Down.
INSTANTIATE_TEST_SUITE_P(
    Positions, Stick,
    ::testing::Values(StickCase{"Centred", {0.0f, 0.0f}, std::nullopt, std::nullopt},
                      StickCase{"JustUnderTheDeadZone", {0.49f, 0.0f}, std::nullopt, std::nullopt},
                      StickCase{"JustOverTheDeadZone", {0.51f, 0.0f}, std::nullopt, Key::Right},
                      StickCase{"Left", {-0.9f, 0.1f}, std::nullopt, Key::Left},
                      StickCase{"UpIsNegativeY", {0.0f, -0.7f}, std::nullopt, Key::Up},
                      StickCase{"Down", {-0.1f, 1.0f}, std::nullopt, Key::Down},
                      StickCase{"BandKeepsTheHeldDirection", {0.45f, 0.0f}, Key::Right, Key::Right},
                      StickCase{"BandFromRestHoldsNothing", {0.45f, 0.0f}, std::nullopt, std::nullopt},
                      StickCase{"UnderTheBandLetsGo", {0.39f, 0.0f}, Key::Right, std::nullopt},
                      StickCase{"DiagonalMostlyAcross", {0.8f, -0.6f}, std::nullopt, Key::Right},
                      StickCase{"DiagonalMostlyUp", {-0.6f, -0.8f}, std::nullopt, Key::Up},
                      StickCase{"ExactDiagonalTakesTheHorizontal", {-0.7f, 0.7f}, std::nullopt, Key::Left},
                      StickCase{"DiagonalKeepsTheHeldAxis", {0.6f, 0.7f}, Key::Right, Key::Right},
                      StickCase{"OtherAxisClearlyAheadTurns", {0.5f, 0.7f}, Key::Right, Key::Down},
                      StickCase{"PushedTheOtherWay", {-0.8f, 0.0f}, Key::Right, Key::Left},
                      StickCase{"HeldUpLetsGoInTheCentre", {0.0f, -0.1f}, Key::Up, std::nullopt}),
    CaseName{});

// One step of a script: the keyboard, a controller (plugged in by its first state), touch, the window's focus, or
// the end of a frame, which takes what the frame saw.
enum class Does { KeyDown, KeyUp, Pad, Unplug, Swipe, FocusLost, Frame };

// The action decides which of the other fields play reads; the rest keep their defaults. The
// builders below use designated initialisers, so the fields must stay in this order.
struct Step {
    Does does;
    int pad = 0;
    PadState state{};
    Key key = Key::Up;
};

Step key_down(Key key) { return {.does = Does::KeyDown, .key = key}; }
Step key_up(Key key) { return {.does = Does::KeyUp, .key = key}; }
// Carries the controller's whole state, not a change to it: a button left out of the state is up.
Step pad(int id, PadState state) { return {.does = Does::Pad, .pad = id, .state = state}; }
Step unplug(int id) { return {.does = Does::Unplug, .pad = id}; }
// A finger swipes toward the key's direction and lifts.
Step swipe(Key key) { return {.does = Does::Swipe, .key = key}; }
constexpr Vector2 SWIPE_FROM{100.0f, 200.0f};
constexpr Step FOCUS_LOST{.does = Does::FocusLost};
constexpr Step FRAME{.does = Does::Frame};

// Lets go of the buttons and the stick while the controller stays plugged in, unlike unplug.
constexpr PadState NOTHING{};
constexpr PadState DPAD_UP{.buttons = button_bit(PadButton::Up)};
constexpr PadState DPAD_DOWN{.buttons = button_bit(PadButton::Down)};
constexpr PadState DPAD_LEFT{.buttons = button_bit(PadButton::Left)};
constexpr PadState DPAD_RIGHT{.buttons = button_bit(PadButton::Right)};
constexpr PadState SOUTH{.buttons = button_bit(PadButton::South)};
constexpr PadState START{.buttons = button_bit(PadButton::Start)};
PadState stick(float x, float y) { return {.stick = {x, y}}; }

// Written as lists to be readable in the tables; an empty {} stands for a frame with nothing held
// and nothing pressed.
struct SeenKeys {
    std::vector<Key> held;
    std::vector<Key> pressed;
};

// The script needs exactly as many Frame steps as there are entries in frames.
struct ScriptCase : NamedCase {
    std::vector<Step> script;
    std::vector<SeenKeys> frames;  // what each frame saw
};

// Plays a script as a platform does, and returns the keys each frame saw.
std::vector<Keys> play(const std::vector<Step>& script) {
    // One set of sources lives through the whole script, so what is held and which controllers are
    // plugged in pass from frame to frame.
    KeySources sources;
    std::vector<Keys> frames;
    for (const Step& s : script) switch (s.does) {
            // The qualifier reaches the function declared in vimbra itself, past this file's step
            // builder of the same name.
            case Does::KeyDown: vimbra::key_down(sources.keyboard, s.key, false); break;
            case Does::KeyUp: vimbra::key_up(sources.keyboard, s.key); break;
            // Every state goes through plug_pad, so a script needs no separate step to plug in.
            // The result is dereferenced at once: a script must not use more controllers at a time
            // than there are places. Ids need not follow one another, as 0 and 7 show.
            case Does::Pad: pad_changed(*plug_pad(sources, s.pad), s.state); break;
            case Does::Unplug: unplug_pad(sources, s.pad); break;
            // The whole gesture happens within one step, before any frame can see it. The
            // direction outlives the lifted finger: TouchHoldsWhilePadLetsGo expects Down in both
            // of its frames.
            case Does::Swipe:
                finger_down(sources.touch, 0, SWIPE_FROM);
                finger_moved(sources.touch, 0, SWIPE_FROM + direction_of(s.key) * SWIPE_DISTANCE);
                finger_up(sources.touch, 0);
                break;
            case Does::FocusLost: release_all(sources); break;
            // The keys are taken before the presses are forgotten; the other way round no frame
            // would see a press. Forgetting leaves held keys alone, so DpadRight's second frame
            // has Right held but not pressed.
            case Does::Frame:
                frames.push_back(combined_keys(sources));
                forget_presses(sources);
                break;
        }
    return frames;
}

class Sources : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Sources, HoldAndPressTheGameKeys) {
    const ScriptCase& c = GetParam();
    const std::vector<Keys> frames = play(c.script);
    // Stops here on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(frames.size(), c.frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].held, key_bits(c.frames[i].held)) << "held in frame " << i;
        EXPECT_EQ(frames[i].pressed, key_bits(c.frames[i].pressed)) << "pressed in frame " << i;
    }
}

// Each inner pair is one frame, held keys first, then pressed. A press outlives its button: South
// down and up before the frame gives nothing held but R pressed. Start pressed while South is down
// presses R again although R was held throughout, but a second source holding a key already held
// adds no press when the first lets go.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Sources,
    ::testing::Values(
        ScriptCase{"DpadUp", {pad(0, DPAD_UP), FRAME}, {{{Key::Up}, {Key::Up}}}},
        ScriptCase{"DpadDown", {pad(0, DPAD_DOWN), FRAME}, {{{Key::Down}, {Key::Down}}}},
        ScriptCase{"DpadLeft", {pad(0, DPAD_LEFT), FRAME}, {{{Key::Left}, {Key::Left}}}},
        ScriptCase{"DpadRight", {pad(0, DPAD_RIGHT), FRAME, FRAME}, {{{Key::Right}, {Key::Right}}, {{Key::Right}, {}}}},
        ScriptCase{"DpadLetGo", {pad(0, DPAD_LEFT), FRAME, pad(0, NOTHING), FRAME}, {{{Key::Left}, {Key::Left}}, {}}},
        ScriptCase{
            "StickHoldsThroughTheBandAndLetsGo",
            {pad(0, stick(0.0f, 0.8f)), FRAME, pad(0, stick(0.1f, 0.45f)), FRAME, pad(0, stick(0.0f, 0.3f)), FRAME},
            {{{Key::Down}, {Key::Down}}, {{Key::Down}, {}}, {}}},
        ScriptCase{"StickAndDpadTogether",
                   {pad(0, {.buttons = DPAD_UP.buttons, .stick = {-0.9f, 0.0f}}), FRAME},
                   {{{Key::Up, Key::Left}, {Key::Up, Key::Left}}}},
        ScriptCase{"SouthPressesOncePerButtonDown",
                   {pad(0, SOUTH), FRAME, FRAME, pad(0, NOTHING), FRAME, pad(0, SOUTH), FRAME},
                   {{{Key::R}, {Key::R}}, {{Key::R}, {}}, {}, {{Key::R}, {Key::R}}}},
        ScriptCase{"StartPressesToo", {pad(0, START), FRAME, FRAME}, {{{Key::R}, {Key::R}}, {{Key::R}, {}}}},
        ScriptCase{"EachButtonDownPresses",
                   {pad(0, SOUTH), FRAME, pad(0, {.buttons = SOUTH.buttons | START.buttons}), FRAME},
                   {{{Key::R}, {Key::R}}, {{Key::R}, {Key::R}}}},
        ScriptCase{"ButtonDownAndUpWithinAFrame", {pad(0, SOUTH), pad(0, NOTHING), FRAME}, {{{}, {Key::R}}}},
        ScriptCase{"TwoPadsHoldTheirOwn",
                   {pad(0, DPAD_LEFT), pad(7, stick(0.0f, -1.0f)), FRAME, pad(0, NOTHING), FRAME},
                   {{{Key::Left, Key::Up}, {Key::Left, Key::Up}}, {{Key::Up}, {}}}},
        ScriptCase{"TwoPadsOneKey",
                   {pad(0, DPAD_LEFT), pad(1, DPAD_LEFT), FRAME, pad(1, NOTHING), FRAME},
                   {{{Key::Left}, {Key::Left}}, {{Key::Left}, {}}}},
        ScriptCase{"UnplugReleases",
                   {pad(0, DPAD_RIGHT), pad(1, DPAD_UP), FRAME, unplug(0), FRAME},
                   {{{Key::Right, Key::Up}, {Key::Right, Key::Up}}, {{Key::Up}, {}}}},
        ScriptCase{"UnplugKeepsTheLastPress", {pad(0, SOUTH), unplug(0), FRAME}, {{{}, {Key::R}}}},
        ScriptCase{"PluggedAgainStartsFresh",
                   {pad(0, DPAD_RIGHT), unplug(0), FRAME, pad(0, NOTHING), FRAME},
                   {{{}, {Key::Right}}, {}}},
        ScriptCase{"KeyboardHoldsWhilePadLetsGo",
                   {key_down(Key::Left), pad(0, DPAD_LEFT), FRAME, pad(0, NOTHING), FRAME},
                   {{{Key::Left}, {Key::Left}}, {{Key::Left}, {}}}},
        ScriptCase{"PadHoldsWhileKeyboardLetsGo",
                   {key_down(Key::Left), pad(0, stick(-1.0f, 0.0f)), FRAME, key_up(Key::Left), FRAME},
                   {{{Key::Left}, {Key::Left}}, {{Key::Left}, {}}}},
        ScriptCase{"TouchHoldsWhilePadLetsGo",
                   {swipe(Key::Down), pad(0, DPAD_DOWN), FRAME, pad(0, NOTHING), FRAME},
                   {{{Key::Down}, {Key::Down}}, {{Key::Down}, {}}}},
        ScriptCase{
            "FocusLossReleasesEverySource",
            {key_down(Key::W), swipe(Key::Down), pad(0, DPAD_LEFT), pad(1, stick(0.9f, 0.0f)), FOCUS_LOST, FRAME},
            {{{}, {Key::W, Key::Down, Key::Left, Key::Right}}}},
        ScriptCase{"PadHeldThroughFocusLossHoldsAgainOnlyAfterLettingGo",
                   {pad(0, DPAD_LEFT), FOCUS_LOST, FRAME, pad(0, {.buttons = DPAD_LEFT.buttons, .stick = {0.1f, 0.0f}}),
                    FRAME, pad(0, NOTHING), pad(0, DPAD_LEFT), FRAME},
                   {{{}, {Key::Left}}, {}, {{Key::Left}, {Key::Left}}}},
        ScriptCase{"ButtonDownAfterFocusLossPresses",
                   {pad(0, SOUTH), FOCUS_LOST, FRAME, pad(0, NOTHING), pad(0, SOUTH), FRAME},
                   {{{}, {Key::R}}, {{Key::R}, {Key::R}}}}),
    CaseName{});

// The ids from 0 fill every place, so id 100 finds none until id 3 leaves. That step needs
// MAX_PADS to be above 3.
TEST(Sources, ControllersBeyondTheLastPlaceAreIgnored) {
    KeySources sources;
    for (int id = 0; id < static_cast<int>(MAX_PADS); ++id) ASSERT_NE(plug_pad(sources, id), nullptr);
    EXPECT_EQ(plug_pad(sources, 100), nullptr);
    unplug_pad(sources, 3);
    EXPECT_NE(plug_pad(sources, 100), nullptr) << "an unplugged controller's place is free again";
    EXPECT_TRUE(any_pad(sources));
}

}  // namespace
}  // namespace vimbra
