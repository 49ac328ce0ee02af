/*
 * Plays the game with random keys and frame times and has an InvariantChecker judge each frame,
 * then tests the checker itself on frames with a known verdict. The state, the checker and the
 * held keys carry over from frame to frame within a seed and start anew with the next. An empty
 * fault string means that the frame kept the rules.
 */
#include <gtest/gtest.h>

#include <random>

#include "invariants.hpp"
#include "named_case.hpp"

namespace vimbra {
namespace {

constexpr int SEEDS = 20;
constexpr int FRAMES_PER_SEED = 60'000;  // 1.2 million frames in all

// Frame durations a real machine can produce: none, tiny, ordinary, and stalls of up to a second.
float random_dt(std::mt19937& random) {
    // One draw picks the kind by cumulative thresholds, so their order matters: 3% of frames last
    // no time, 7% are tiny, 87% ordinary and 3% stalls. A draw of 0.05, for example, gives a tiny
    // frame.
    const float kind = std::uniform_real_distribution<float>(0, 1)(random);
    if (kind < 0.03f) return 0.0f;
    if (kind < 0.10f) return std::uniform_real_distribution<float>(1e-7f, 1e-3f)(random);
    if (kind < 0.97f) return std::uniform_real_distribution<float>(1.0f / 240, 1.0f / 20)(random);
    return std::uniform_real_distribution<float>(0.05f, 1.0f)(random);
}

// Held keys change now and then, as fingers do; R is pressed at random.
Keys random_keys(std::mt19937& random, Keys previous) {
    Keys keys{.held = previous.held, .pressed = 0};
    // The range 0 to 40 includes both ends, so each key flips with a chance of 1 in 41 per frame.
    for (std::size_t k = 0; k < KEY_COUNT; ++k)
        if (std::uniform_int_distribution<int>(0, 40)(random) == 0) {
            const auto bit = key_bit(static_cast<Key>(k));
            // This must come before the flip below: it marks a key as pressed only in the frame it
            // goes down. After the flip, the test would report releases instead.
            if (!(keys.held & bit)) keys.pressed |= bit;
            keys.held ^= bit;
        }
    return keys;
}

TEST(RandomPlay, EveryFrameKeepsTheRules) {
    long long frames = 0, games = 0;
    for (unsigned seed = 1; seed <= SEEDS; ++seed) {
        // The seed fixes the whole run for a given standard library, so a reported seed and frame
        // can be replayed. Adding or reordering a draw changes the frames that follow.
        std::mt19937 random(seed);
        GameState state;
        InvariantChecker checker;
        DrawList list;
        Keys keys;
        for (int frame = 0; frame < FRAMES_PER_SEED; ++frame, ++frames) {
            keys = random_keys(random, keys);
            const std::string fault = run_checked_frame(checker, state, {random_dt(random), keys}, list);
            ASSERT_EQ(fault, "") << "seed " << seed << ", frame " << frame;
        }
        games += checker.restarts;
    }
    std::printf("[ random play ] %lld frames, %lld restarts\n", frames, games);
    EXPECT_GT(games, SEEDS) << "random play should reach the end screens and restart";
}

// The checker itself, on frames whose outcome is known: it must accept the real game and catch a faked one.
enum class Before { Playing, OnDefeatScreen, CaughtThisFrame };
enum class After { RealFrame, RealFrameWithoutR, FreshGame, Unchanged };

struct RestartCase : NamedCase {
    Before before;
    bool press_r;
    After after;
    bool fault;
};

class CheckerRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(CheckerRestart, IsAcceptedOnlyForROnAnEndScreen) {
    const RestartCase& c = GetParam();
    constexpr float FRAME = 1.0f / 60.0f;
    const FrameInput right{.dt = FRAME, .keys = {.held = key_bit(Key::Right), .pressed = 0}};
    InvariantChecker checker;
    GameState state;
    DrawList list;
    for (int frame = 0; frame < 10; ++frame) ASSERT_EQ(run_checked_frame(checker, state, right, list), "");
    ASSERT_TRUE(is_playing(state));
    // A score above zero sets this state apart from a fresh game, which the faked restarts below
    // rely on.
    ASSERT_GT(state.score, 0);
    if (c.before == Before::OnDefeatScreen) state.game_over = true;
    // Close enough on row 1 that this frame's steps bring the chaser within the catch distance.
    if (c.before == Before::CaughtThisFrame) state.chaser_pos = state.player_pos + Vector2{19.0f, 0.0f};

    FrameInput input = right;
    if (c.press_r) input.keys = {.held = key_bit(Key::R), .pressed = key_bit(Key::R)};
    // Taken after the changes above, so that the checker sees the end screen or the nearby chaser
    // as the frame's starting point.
    const GameState before = state;
    GameState after = before;
    switch (c.after) {
        case After::RealFrame: run_frame(after, input, list); break;
        // The capture happens but the restart does not, while the checker is still told that R was
        // pressed.
        case After::RealFrameWithoutR: run_frame(after, {.dt = FRAME, .keys = {}}, list); break;
        case After::FreshGame: after = GameState{}; break;
        case After::Unchanged: break;
    }
    const std::string fault = check_frame(checker, before, input, after, list);
    EXPECT_EQ(!fault.empty(), c.fault) << (fault.empty() ? "no fault found" : fault);
    // A restart counts only when it was accepted: one for R on the defeat screen or in the frame
    // of the capture, none for R during play or for a frame with a fault.
    EXPECT_EQ(checker.restarts, !c.fault && c.press_r && c.before != Before::Playing ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, CheckerRestart,
    ::testing::Values(
        RestartCase{"RestartOnTheDefeatScreen", Before::OnDefeatScreen, true, After::RealFrame, false},
        RestartCase{"RestartInTheFrameOfTheCapture", Before::CaughtThisFrame, true, After::RealFrame, false},
        RestartCase{"RWhilePlayingGoesOn", Before::Playing, true, After::RealFrame, false},
        RestartCase{"FreshGameFromRWhilePlaying", Before::Playing, true, After::FreshGame, true},
        RestartCase{"FreshGameWithoutR", Before::OnDefeatScreen, false, After::FreshGame, true},
        RestartCase{"NoRestartFromROnTheDefeatScreen", Before::OnDefeatScreen, true, After::Unchanged, true},
        RestartCase{"NoRestartFromRInTheFrameOfTheCapture", Before::CaughtThisFrame, true, After::RealFrameWithoutR,
                    true}),
    CaseName{});

}  // namespace
}  // namespace vimbra
