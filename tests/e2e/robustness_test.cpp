// The real binary in hostile surroundings: signals, a vanishing display, long random play, and memcheck.
#include <gtest/gtest.h>
// clang-format off
#include "harness.hpp"
#include "pictures.hpp"
// clang-format on

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace e2e {
namespace {

// Each test starts its own game against a fresh X server and disturbs it from outside, by signals,
// keys, a close request or the loss of the display, then judges it by its exit status, its
// pictures or its memory. TearDown ends the game before the server, so the game does not see its
// display vanish first, except in the test that is about exactly that.
class Robustness : public ::testing::Test {
   protected:
    void SetUp() override { server = start_x_server(); }
    void TearDown() override {
        kill_game(game);
        stop_x_server(server);
    }

    XServer server;
    Game game;
};

TEST_F(Robustness, TerminationSignalsEndTheGameCleanly) {
    for (const int signal : {SIGTERM, SIGINT}) {
        game = start_game(server);
        kill(game.pid, signal);
        // wait_exit gives an empty optional while the game still runs, and that never equals 0, so
        // a hang fails here just as a nonzero status does.
        EXPECT_EQ(wait_exit(game, EXIT_PATIENCE), 0) << "signal " << signal;
        // The next pass overwrites `game`, and TearDown sees only the last one.
        kill_game(game);
    }
}

TEST_F(Robustness, LosingTheDisplayEndsTheGameWithAnError) {
    game = start_game(server);
    // TearDown stops the same server again, so stop_x_server has to bear a second call.
    stop_x_server(server);
    const auto status = wait_exit(game, EXIT_PATIENCE);
    ASSERT_TRUE(status.has_value()) << "the game hung after its display went away";
    EXPECT_NE(*status, 0);
}

// Random presses and releases of every game key, with R among them, for VIMBRA_SOAK_SECONDS (60 by default).
TEST_F(Robustness, SoakOfRandomKeysKeepsTheGameAliveAndItsMemoryFlat) {
    const char* configured = std::getenv("VIMBRA_SOAK_SECONDS");
    const double seconds = configured != nullptr ? std::atof(configured) : 60;
    // The default 60 s gives 15 s of settling; from 240 s upwards it stays at 60 s.
    const double settle = std::min(60.0, seconds / 4);  // memory is compared from here on
    game = start_game(server);
    const char* keys[] = {"Up", "Down", "Left", "Right", "w", "a", "s", "d", "r"};
    // Mirrors which keys the server holds, so that each key's presses and releases alternate.
    bool down[std::size(keys)] = {};
    // A fixed seed repeats the same draws from run to run, though how many are used depends on the
    // clock.
    std::mt19937 random(7);
    long settled_kib = -1, peak_kib = 0;
    Image previous = screenshot(server, game);
    int changed = 0, checks = 0;
    while (elapsed(game) < seconds) {
        const std::size_t k = std::uniform_int_distribution<std::size_t>(0, std::size(keys) - 1)(random);
        (down[k] ? key_up : key_down)(server, keys[k]);
        down[k] = !down[k];
        sleep_for(Seconds(std::uniform_real_distribution<double>(0.005, 0.15)(random)));
        // Taken once: -1 marks the baseline as not yet read, and the peak counts only from this
        // pass on, leaving start-up growth out.
        if (settled_kib < 0 && elapsed(game) >= settle) settled_kib = status_kib(game.pid, "VmRSS");
        if (settled_kib >= 0) peak_kib = std::max(peak_kib, status_kib(game.pid, "VmRSS"));
        if (std::getenv("VIMBRA_SOAK_TRACE") != nullptr && checks % 100 == 0)
            std::printf("[ soak ] %.0f s: %ld KiB\n", elapsed(game), status_kib(game.pid, "VmRSS"));
        // Steps average about 0.08 s of sleep, so a picture comes roughly every four seconds.
        if (++checks % 50 == 0) {
            const Image now = screenshot(server, game);
            changed += !(now == previous);
            previous = now;
            // With no time to wait, an empty result means the game is still running.
            ASSERT_EQ(wait_exit(game, Seconds(0)), std::nullopt) << "the game died";
        }
    }
    for (std::size_t k = 0; k < std::size(keys); ++k)
        if (down[k]) key_up(server, keys[k]);
    save_png(screenshot(server, game), "soak-last.png");
    std::printf("[ soak ] %.0f s, resident %ld KiB after %.0f s, peak %ld KiB after\n", seconds, settled_kib, settle,
                peak_kib);
    EXPECT_GT(changed, 0) << "the picture never changed: the game stopped responding";
    // Both values are in KiB: growth of 1023 passes, 1024 fails.
    EXPECT_LT(peak_kib - settled_kib, 1024) << "resident memory grew by 1 MiB or more";
    request_close(server, game);
    EXPECT_EQ(wait_exit(game, EXIT_PATIENCE), 0) << "still answers a close request";
}

TEST_F(Robustness, MemcheckFindsNoInvalidAccessOrDefiniteLeak) {
    const std::string log = artifact_path("memcheck.log");
    // Valgrind exits with 99 if it found errors, definite leaks included, and otherwise with the
    // game's own status, so one check for 0 covers both.
    game = start_game(server, {.wrapper = {"valgrind", "--error-exitcode=99", "--num-callers=40", "--leak-check=full",
                                           "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
                                           "--suppressions=" VIMBRA_VALGRIND_SUPPRESSIONS, "--log-file=" + log},
                               .patience = Seconds(120)});
    // Play a little: steer, reach walls, and let the chaser move.
    for (const char* key : {"Down", "Right", "Up", "Left"}) {
        key_down(server, key);
        sleep_for(Seconds(1.5));
        key_up(server, key);
    }
    // A close request lets the game run its own shutdown, so that what it frees there is not
    // reported as leaked.
    request_close(server, game);
    const auto status = wait_exit(game, Seconds(60));
    // Read only after the wait, since the leak report is written when the game exits.
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(status.has_value()) << "the game did not close under valgrind";
    EXPECT_EQ(*status, 0) << text.str();
}

}  // namespace
}  // namespace e2e
