/*
 * Checks how finger movements become game keys, in two layers. The first table gives single moves
 * to swipe_key and expects a direction or none. The second plays whole scripts of finger events
 * into a fresh KeySources, reads the combined keys once at the end, and compares the held and
 * pressed bits. Keys pressed anywhere in a script therefore gather in one result, even those
 * released before it ends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "input/key_sources.hpp"
#include "key_bits.hpp"
#include "named_case.hpp"

namespace vimbra {
namespace {

struct SwipeCase : NamedCase {
    Vector2 move;
    std::optional<Key> key;
};

class SwipeKey : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeKey, NamesTheDirectionOfALongStraightMove) { EXPECT_EQ(swipe_key(GetParam().move), GetParam().key); }

// The cases sit on either side of each limit. A move of 20 counts and 19.9 does not; a slant of 39
// across 60 (0.65) passes and 41 across 60 (0.68) does not. The move of 19 by 10 is over 21 long
// in a straight line but still names no key, so the length that matters is the one along the main
// axis. Positive y is down.
INSTANTIATE_TEST_SUITE_P(
    Moves, SwipeKey,
    ::testing::Values(SwipeCase{"Still", {0.0f, 0.0f}, std::nullopt}, SwipeCase{"Right", {20.0f, 0.0f}, Key::Right},
                      SwipeCase{"Left", {-20.0f, 0.0f}, Key::Left}, SwipeCase{"Down", {0.0f, 20.0f}, Key::Down},
                      SwipeCase{"Up", {0.0f, -20.0f}, Key::Up}, SwipeCase{"JustShort", {19.9f, 0.0f}, std::nullopt},
                      SwipeCase{"LongAndSlanted", {60.0f, 39.0f}, Key::Right},
                      SwipeCase{"TooSlanted", {60.0f, 41.0f}, std::nullopt},
                      SwipeCase{"Diagonal", {-50.0f, 50.0f}, std::nullopt},
                      SwipeCase{"SlantedUp", {13.0f, -20.0f}, Key::Up},
                      SwipeCase{"ShortAlongLongAcross", {19.0f, 10.0f}, std::nullopt}),
    CaseName{});

// One event of a script: a finger going down, moving, lifting or being cancelled, or the page losing focus.
enum class Does { Down, Move, Up, Cancel, Blur };

// The defaults let a script write a cancel or blur as its kind alone; only Down and Move use the
// position.
struct Event {
    Does does;
    int finger = 0;
    Vector2 at{};
};

// What is held is judged at the end of the script, what is pressed over all of it: a swipe left
// followed by a tap holds nothing, yet has pressed both Left and R.
struct GestureCase : NamedCase {
    std::vector<Event> script;
    std::vector<Key> held;
    std::vector<Key> pressed;  // since the last frame
    Keys keyboard{};           // what the keyboard held and pressed before
};

// Plays a script into the key sources as the browser platform does, the keyboard holding `keyboard` from the
// start; returns the keys a frame would see.
Keys play(const std::vector<Event>& script, Keys keyboard) {
    KeySources sources;
    sources.keyboard = keyboard;
    Touch& touch = sources.touch;
    for (const Event& e : script) switch (e.does) {
            case Does::Down: finger_down(touch, e.finger, e.at); break;
            case Does::Move: finger_moved(touch, e.finger, e.at); break;
            case Does::Up: finger_up(touch, e.finger); break;
            case Does::Cancel: finger_cancelled(touch, e.finger); break;
            case Does::Blur: release_all(sources); break;
        }
    return combined_keys(sources);
}

class Gestures : public ::testing::TestWithParam<GestureCase> {};

// Both sides are sets of bits, so the order of the keys in a case does not matter, nor does a key
// pressed twice.
TEST_P(Gestures, HoldAndPressTheGameKeys) {
    const GestureCase& c = GetParam();
    const Keys keys = play(c.script, c.keyboard);
    EXPECT_EQ(keys.held, key_bits(c.held));
    EXPECT_EQ(keys.pressed, key_bits(c.pressed));
}

constexpr Vector2 AT{100.0f, 200.0f};
// These moves are exactly 20 long, the shortest that the swipe table accepts.
constexpr Vector2 RIGHT{20.0f, 0.0f};
constexpr Vector2 DOWN{0.0f, 20.0f};
constexpr Vector2 LEFT{-20.0f, 0.0f};

Event down(Vector2 at = AT, int finger = 0) { return {Does::Down, finger, at}; }
// The offset is from AT, where down puts the finger by default, not from the finger's last
// position.
Event move(Vector2 by, int finger = 0) { return {Does::Move, finger, AT + by}; }
Event up(int finger = 0) { return {Does::Up, finger, {}}; }

// A stroke that has named one direction is measured afresh from there. In TurnDrawnInOneStroke the
// finger goes from (100, 200) to (120, 200) and on to (120, 220): from the start that is a
// diagonal, which names no key, but from the turn it is 20 down. BackAndForthInOneStroke ends
// where it began and still holds Left. A tap presses R and drops the held swipe, while a cancelled
// touch does neither. A blur drops what is held but keeps the press already made.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Gestures,
    ::testing::Values(
        GestureCase{"TapPressesROnly", {down(), up()}, {}, {Key::R}},
        GestureCase{"WobbleIsStillATap", {down(), move({12.0f, -9.0f}), move({3.0f, 4.0f}), up()}, {}, {Key::R}},
        GestureCase{"SwipeHoldsItsDirection", {down(), move({8.0f, 0.0f}), move(RIGHT)}, {Key::Right}, {Key::Right}},
        GestureCase{"SwipeStaysHeldAfterLifting", {down(), move(DOWN), up()}, {Key::Down}, {Key::Down}},
        GestureCase{"NextSwipeReplacesIt",
                    {down(), move(RIGHT), up(), down(), move(DOWN), up()},
                    {Key::Down},
                    {Key::Right, Key::Down}},
        GestureCase{"TurnDrawnInOneStroke",
                    {down(), move(RIGHT), move(RIGHT + DOWN * 0.5f), move(RIGHT + DOWN)},
                    {Key::Down},
                    {Key::Right, Key::Down}},
        GestureCase{
            "BackAndForthInOneStroke", {down(), move(RIGHT), move(RIGHT + LEFT)}, {Key::Left}, {Key::Right, Key::Left}},
        GestureCase{"SlantedDragIsNeither", {down(), move({30.0f, 30.0f}), up()}, {}, {}},
        GestureCase{"TapReleasesTheSwipe", {down(), move(LEFT), up(), down(), up()}, {}, {Key::Left, Key::R}},
        GestureCase{"TapLeavesKeyboardKeys", {down(), up()}, {Key::W}, {Key::R}, Keys{key_bit(Key::W), 0}},
        GestureCase{"SecondFingerIgnored",
                    {down(), down(AT, 1), move(LEFT, 1), up(1), move(DOWN), up()},
                    {Key::Down},
                    {Key::Down}},
        GestureCase{"SecondFingerOutlivesTheFirst", {down(), down(AT, 1), up(), move(LEFT, 1), up(1)}, {}, {Key::R}},
        GestureCase{"CancelIsNoTap", {down(), move(RIGHT), up(), down(), {Does::Cancel}}, {Key::Right}, {Key::Right}},
        GestureCase{"BlurReleasesAndForgetsTheFinger",
                    {down(), move(RIGHT), {Does::Blur}, move(RIGHT + DOWN), up()},
                    {},
                    {Key::Right}},
        GestureCase{"SameSwipeAfterBlurHoldsAgain",
                    {down(), move(RIGHT), up(), {Does::Blur}, down(), move(RIGHT)},
                    {Key::Right},
                    {Key::Right}}),
    CaseName{});

}  // namespace
}  // namespace vimbra
