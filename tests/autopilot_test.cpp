#include "autopilot.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "named_case.hpp"

namespace vimbra {
namespace {

constexpr double MAX_GAME_SECONDS = 180;  // the autopilot wins in under a minute; three is a generous bound

struct Profile : NamedCase {
    float fixed_dt;  // 0: jittery, drawn between 1/120 and 1/30
    unsigned seed;
};

struct GameResult {
    bool won = false;
    int frames = 0;
    double seconds = 0;
};

// Plays one game to its end through the real frame procedure, then presses R in the next frame.
GameResult play_one_game(GameState& state, const Profile& profile, std::mt19937& random) {
    std::uniform_real_distribution<float> jitter(1.0f / 120.0f, 1.0f / 30.0f);
    DrawList list;
    Autopilot pilot;
    GameResult result;
    float dt = 1.0f / 60.0f;  // the shell's first frame
    while (is_playing(state) && result.seconds < MAX_GAME_SECONDS) {
        run_frame(state, {.dt = dt, .keys = autopilot_keys(pilot, state, dt)}, list);
        ++result.frames;
        result.seconds += dt;
        dt = profile.fixed_dt > 0 ? profile.fixed_dt : jitter(random);
    }
    result.won = state.won && !state.game_over;
    return result;
}

class Autopilot : public ::testing::TestWithParam<Profile> {};

TEST_P(Autopilot, WinsTwiceInARowInOneStateRecord) {
    const Profile& profile = GetParam();
    std::mt19937 random(profile.seed);
    GameState state;
    DrawList list;
    for (int game = 1; game <= 2; ++game) {
        const GameResult result = play_one_game(state, profile, random);
        ASSERT_TRUE(result.won) << profile.name << " game " << game << " after " << result.frames << " frames";
        EXPECT_EQ(state.score, 1180);
        EXPECT_EQ(count_pellets(state.grid), 0u);
        std::printf("[ autopilot ] %s, game %d: won in %.1f s of game time (%d frames)\n", profile.name, game,
                    result.seconds, result.frames);

        // The frozen Victory screen, then R: nothing of this game may reach the next one.
        run_frame(state, {.dt = 1.0f / 60.0f, .keys = {}}, list);
        EXPECT_TRUE(state.won);
        run_frame(state, {.dt = 1.0f / 60.0f, .keys = {key_bit(Key::R), key_bit(Key::R)}}, list);
        EXPECT_TRUE(state == GameState{}) << "the new game differs from a fresh one";
    }
}

INSTANTIATE_TEST_SUITE_P(FrameDurations, Autopilot,
                         ::testing::Values(Profile{"fixed 1/60", 1.0f / 60.0f, 0},
                                           Profile{"fixed 1/144", 1.0f / 144.0f, 0}, Profile{"jitter seed 1", 0, 1},
                                           Profile{"jitter seed 2", 0, 2}, Profile{"jitter seed 3", 0, 3},
                                           Profile{"jitter seed 4", 0, 4}),
                         [](const auto& case_info) {
                             const Profile& p = case_info.param;
                             return p.fixed_dt > 0 ? "Fixed" + std::to_string(static_cast<int>(1 / p.fixed_dt + 0.5f))
                                                   : "JitterSeed" + std::to_string(p.seed);
                         });

}  // namespace
}  // namespace vimbra
