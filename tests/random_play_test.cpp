#include <gtest/gtest.h>

#include <random>

#include "invariants.hpp"

namespace vimbra {
namespace {

constexpr int SEEDS = 20;
constexpr int FRAMES_PER_SEED = 60'000;  // 1.2 million frames in all

// Frame durations a real machine can produce: none, tiny, ordinary, and stalls of up to a second.
float random_dt(std::mt19937& random) {
    const float kind = std::uniform_real_distribution<float>(0, 1)(random);
    if (kind < 0.03f) return 0.0f;
    if (kind < 0.10f) return std::uniform_real_distribution<float>(1e-7f, 1e-3f)(random);
    if (kind < 0.97f) return std::uniform_real_distribution<float>(1.0f / 240, 1.0f / 20)(random);
    return std::uniform_real_distribution<float>(0.05f, 1.0f)(random);
}

// Held keys change now and then, as fingers do; R is pressed at random.
Keys random_keys(std::mt19937& random, Keys previous) {
    Keys keys{.held = previous.held, .pressed = 0};
    for (unsigned k = 0; k <= static_cast<unsigned>(Key::R); ++k)
        if (std::uniform_int_distribution<int>(0, 40)(random) == 0) {
            const auto bit = key_bit(static_cast<Key>(k));
            if (!(keys.held & bit)) keys.pressed |= bit;
            keys.held ^= bit;
        }
    return keys;
}

TEST(RandomPlay, EveryFrameKeepsTheRules) {
    long long frames = 0, games = 0;
    for (unsigned seed = 1; seed <= SEEDS; ++seed) {
        std::mt19937 random(seed);
        GameState state;
        InvariantChecker checker;
        DrawList list;
        Keys keys;
        for (int frame = 0; frame < FRAMES_PER_SEED; ++frame, ++frames) {
            keys = random_keys(random, keys);
            const std::string fault = run_checked_frame(checker, state, {random_dt(random), keys, {608, 416}}, list);
            ASSERT_EQ(fault, "") << "seed " << seed << ", frame " << frame;
            games += was_pressed(keys, Key::R) && state.score == 0;
        }
    }
    std::printf("[ random play ] %lld frames, %lld restarts\n", frames, games);
    EXPECT_GT(games, SEEDS) << "random play should reach the end screens and restart";
}

}  // namespace
}  // namespace vimbra
