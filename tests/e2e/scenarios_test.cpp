// gtest first: Xlib defines macros (None, Bool) that clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include "harness.hpp"
#include <X11/Xutil.h>
// clang-format on

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/frame.hpp"
#include "autopilot.hpp"
#include "frame_line.hpp"
#include "named_case.hpp"
#include "pictures.hpp"
#include "raster/offscreen.hpp"
#include "rules/movement.hpp"

namespace e2e {
namespace {

class Scenario : public ::testing::Test {
   protected:
    void SetUp() override { server = start_x_server(); }
    void TearDown() override {
        if (game.pid > 0 && game.window != 0) {
            try {
                save_png(screenshot(server, game), std::string("e2e-") + picture_name() + ".png");
            } catch (const std::exception&) {
            }
        }
        kill_game(game);
        stop_x_server(server);
    }

    static std::string picture_name() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return name;
    }

    // The game's picture now, at 1x, where each block of the enlarged window must be one colour. Under Wine the X
    // server copies the window from memory that the game may already be drawing its next frame into, so the
    // window can show rows of two frames, split at any row, until the next frame's copy: a window with a mixed
    // block is read again a few times before it fails.
    Image picture() {
        constexpr int READS = 4;
        Image window = screenshot(server, game);
        int mixed = mixed_pixels(window, factor);
        for (int read = 1; read < READS && mixed > 0; ++read) {
            sleep_for(Seconds(0.05));
            window = screenshot(server, game);
            mixed = mixed_pixels(window, factor);
        }
        EXPECT_EQ(mixed, 0) << "pixels that differ from their block's first, in a " << factor << " x " << factor
                            << " enlarged window, in " << READS << " reads";
        if (mixed > 0) save_png(window, "e2e-" + picture_name() + "-mixed.png");
        return logical_picture(window, factor);
    }

    // The first picture for which `done` holds; the test fails if none comes within `seconds`.
    template <typename Done>
    Image wait_for(double seconds, const std::string& what, Done&& done) {
        return wait_for_picture([this] { return picture(); }, seconds, what, done);
    }

    Image settled_picture() {
        return e2e::settled_picture([this] { return picture(); });
    }

    // Brings the player, as it runs along row 1, down against the wall below the row and on to the right with S held,
    // which the opening below column 5 then takes. Each key waits for the pictures to show what the last one did, so
    // that nothing races the game's clock but the last step: from the hold of S to that opening is most of a second.
    void hold_s_toward_the_column_5_opening() {
        wait_for(5, "the player past the opening below column 1", facing_past("right", 2 * 32));
        key_down(server, "s");
        wait_for(5, "the player facing down", facing_past("down", 0));
        key_switch(server, "s", "d");
        // From here the player has most of a second to the opening: S follows as soon as the rows of row 1 show the
        // turn, read alone and without a pause between reads.
        const Region row_1{0, 32, WINDOW.width, 64};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        Player p = find_player(screenshot(server, game, row_1));
        while (std::string(p.facing) != "right" && std::chrono::steady_clock::now() < deadline)
            p = find_player(screenshot(server, game, row_1));
        key_switch(server, "d", "s");
        ASSERT_STREQ(p.facing, "right");
        ASSERT_LT(p.x, 5 * 32) << "S held only after the player had passed the opening it is to take";
    }

    // Steers the player into the chaser (see chase_the_chaser) by the X server's keys.
    Image run_into_the_chaser(double seconds) {
        return chase_the_chaser(
            [this] { return picture(); },
            [this](const std::string& key, bool down) { down ? key_down(server, key) : key_up(server, key); }, seconds);
    }

    XServer server;
    Game game;
    int factor = 1;  // how many times the desktop's scale enlarges the window
};

// Desktops with a scale, each with the factor the window must be enlarged by on it.
struct DesktopCase : vimbra::NamedCase {
    Desktop desktop;
    int factor;
};

class OnDesktop : public Scenario, public ::testing::WithParamInterface<DesktopCase> {
   protected:
    void SetUp() override {
        server = start_x_server(GetParam().desktop);
        factor = GetParam().factor;
    }
};

const std::string LARGE_SCREEN = "2560x1600x24";

INSTANTIATE_TEST_SUITE_P(
    Scales, OnDesktop,
    ::testing::Values(
        DesktopCase{"Dpi96", {}, 1}, DesktopCase{"Dpi192", {.screen = LARGE_SCREEN, .resources = "Xft.dpi: 192"}, 2},
        DesktopCase{"ScalingFactor2OverDpi96",
                    {.screen = LARGE_SCREEN, .resources = "Xft.dpi: 96", .xsettings = "Gdk/WindowScalingFactor 2"},
                    2},
        DesktopCase{"Dpi192OnAScreenTooSmallFor2x", {.resources = "Xft.dpi: 192"}, 1}),
    vimbra::CaseName{});

TEST_P(OnDesktop, StartShowsTheWindowTheMazeAndBothFigures) {
    game = start_game(server);
    const Image first = picture();
    const double t = elapsed(game);

    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(server.x, game.window, &attributes));
    EXPECT_EQ(attributes.width, WINDOW.width * factor);
    EXPECT_EQ(attributes.height, WINDOW.height * factor);
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(server.x, game.window, &name));
    EXPECT_STREQ(name, "Vimbra");
    XFree(name);
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(server.x, game.window, &hints, &supplied));
    ASSERT_TRUE(hints.flags & PMinSize);
    ASSERT_TRUE(hints.flags & PMaxSize);
    EXPECT_EQ(hints.min_width, WINDOW.width * factor);
    EXPECT_EQ(hints.min_height, WINDOW.height * factor);
    EXPECT_EQ(hints.max_width, WINDOW.width * factor);
    EXPECT_EQ(hints.max_height, WINDOW.height * factor);
    // A desktop window lets the compositor keep compositing: no request to bypass it.
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* value = nullptr;
    XGetWindowProperty(server.x, game.window, XInternAtom(server.x, "_NET_WM_BYPASS_COMPOSITOR", False), 0, 1, False,
                       AnyPropertyType, &type, &format, &items, &remaining, &value);
    EXPECT_TRUE(items == 0 || *reinterpret_cast<long*>(value) == 0) << "asks the compositor to step aside";
    if (value != nullptr) XFree(value);

    expect_start_picture(first, t);
}

// Where the figures stand after a while depends on every frame's duration: a long frame, which the game never
// clamps, stops a figure short of a wall, carries it over a pellet or sends the chaser another way. So the window
// must show the frame that the rules give for the durations the game really had, read from its log.
TEST_P(OnDesktop, WithNoKeyTheWindowShowsTheRulesFrameForTheDurationsPlayed) {
    game = start_game(server, {.binary = timed_game_binary()});
    // Ten seconds' play at 60 Hz, counted in the game's frames.
    wait_for_frames(server, game, 600);
    // Under Wine a read of a 1x window can hold rows of two frames (see picture()), with no block to show it, until
    // the next frame's copy: of a few reads, each after the game has shown new frames, one must be a whole frame.
    constexpr int READS = 8;
    std::vector<Image> images;
    for (int read = 0; read < READS; ++read) {
        wait_for_frames(server, game, 2);
        images.push_back(picture());
    }
    request_close(server, game);
    ASSERT_EQ(wait_exit(game, EXIT_PATIENCE), 0);
    const std::vector<float> durations = logged_durations(game_stderr(game));

    // The states before each frame, and each frame's duration: 1/60 s for the first, then the logged ones.
    std::vector<vimbra::GameState> before;
    std::vector<vimbra::FrameInput> inputs(durations.size() + 1);
    for (std::size_t k = 1; k < inputs.size(); ++k) inputs[k].dt = durations[k - 1];
    vimbra::GameState state;
    vimbra::DrawList list;
    for (const vimbra::FrameInput& input : inputs) {
        before.push_back(state);
        vimbra::run_frame(state, input, list);
    }
    // The screenshots came shortly before the close: search from the last frame back.
    std::size_t shown = inputs.size();
    for (std::size_t k = inputs.size(); k-- > 0 && shown == inputs.size();) {
        vimbra::GameState at = before[k];
        vimbra::run_frame(at, inputs[k], list);
        for (const Image& image : images)
            if (rows_as_rendered(image, list, 0, image.height)) shown = k;
    }
    EXPECT_LT(shown, inputs.size()) << "none of " << READS << " pictures of the window shows one of the "
                                    << inputs.size() << " frames played";
}

// The four steering keys by their X keysym names, on a keyboard layout. Letters go by their position: on a French
// (AZERTY) layout Z and Q lie where W and A lie on an American one.
struct SteeringKeys {
    const char* name;
    const char* layout;
    const char *up, *left, *down, *right;
};

class Steering : public Scenario, public ::testing::WithParamInterface<SteeringKeys> {};

TEST_P(Steering, KeysSteerAndTheMouthFacesTravel) {
    const SteeringKeys& keys = GetParam();
    set_keyboard_layout(server, keys.layout);
    game = start_game(server);
    const std::array<const char*, STEERING_HALTS.size()> steering{keys.up, keys.left, keys.down, keys.right};
    for (std::size_t k = 0; k < steering.size(); ++k) {
        const char* key = steering[k];
        const Halt& halt = STEERING_HALTS[k];
        key_down(server, key);
        // Until the player halts where this key's way ends; one that halts anywhere else fails the wait.
        const Player player =
            find_player(wait_for(10, std::string("the halt facing ") + halt.facing,
                                 halted_where([&halt](const Player& p) { return halted_at(p, halt); })));
        key_up(server, key);
        ASSERT_TRUE(player.seen) << key;
        EXPECT_STREQ(player.facing, halt.facing) << key;
        if (!std::isnan(halt.x)) {
            EXPECT_NEAR(player.x, halt.x, SLACK) << key;
        }
        EXPECT_NEAR(player.y, halt.y, SLACK) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, Steering,
                         ::testing::Values(SteeringKeys{"Arrows", "us", "Up", "Left", "Down", "Right"},
                                           SteeringKeys{"Letters", "us", "w", "a", "s", "d"},
                                           SteeringKeys{"LettersOnAzerty", "fr", "z", "q", "s", "d"}),
                         [](const ::testing::TestParamInfo<SteeringKeys>& keys) { return keys.param.name; });

TEST_F(Scenario, LetterKeysSteerAndAHeldTurnIsTakenAtTheNextOpening) {
    game = start_game(server);
    hold_s_toward_the_column_5_opening();
    const Player player = find_player(wait_for(
        10, "a halt facing down", halted_where([](const Player& p) { return std::string(p.facing) == "down"; })));
    key_up(server, "s");
    ASSERT_TRUE(player.seen);
    EXPECT_STREQ(player.facing, "down");
    EXPECT_GE(player.x, 5 * 32 + vimbra::HITBOX_HALF - SLACK);
    EXPECT_LT(player.x, 6 * 32 - vimbra::HITBOX_HALF + SLACK);
    // Down the column, as far as the wall below row 3; how close to it depends on the last frames' durations.
    EXPECT_GT(player.y, 2 * 32);
    EXPECT_LT(player.y, 4 * 32 - vimbra::HITBOX_HALF + SLACK);
}

TEST_P(OnDesktop, DefeatFreezesTheSceneAndOnlyANewPressOfRRestarts) {
    game = start_game(server);
    key_down(server, "r");  // held since long before the capture
    const Image caught = run_into_the_chaser(30);
    ASSERT_TRUE(defeat_shown(caught)) << "the chaser never caught the player";
    EXPECT_GT(find_colour(caught, WHITE, {0, 222, WINDOW.width, 246}).count, 200) << "white prompt";

    const Image a = settled_picture();
    wait_for_frames(server, game, 60);
    const Image b = picture();
    EXPECT_TRUE(a == b) << "the scene is frozen";
    EXPECT_TRUE(defeat_shown(b)) << "a held R does not restart";

    key_up(server, "r");
    // Frames that have taken the release, not a time that a busy machine may spend before the game sees it.
    wait_for_frames(server, game, 3);
    EXPECT_TRUE(defeat_shown(picture())) << "releasing R does not restart";

    key_tap(server, "r");
    const Image restarted = wait_for(2, "a new game", [](const Image& i) { return !defeat_shown(i); });
    ASSERT_FALSE(defeat_shown(restarted));
    const Player player = find_player(restarted);
    ASSERT_TRUE(player.seen);
    EXPECT_NEAR(player.y, 48, SLACK);
    EXPECT_LT(player.x, 48 + vimbra::PLAYER_SPEED * 0.5);
    const vimbra::TileGrid grid = vimbra::build_grid();
    const auto player_column = static_cast<std::size_t>(player.x / 32);
    for (std::size_t r = 0; r < grid.rows.size(); ++r)
        for (std::size_t c = 0; c < grid.rows[r].size(); ++c) {
            if (r == 1 && c <= player_column + 1) continue;  // eaten since the restart, or under the player
            if (r >= 10 && c >= 16) continue;                // under the chaser
            EXPECT_EQ(pellet_shown(restarted, c, r), grid.rows[r][c] == vimbra::PELLET) << c << ", " << r;
        }
}

TEST_F(Scenario, LosingFocusReleasesHeldKeys) {
    game = start_game(server);
    hold_s_toward_the_column_5_opening();
    steal_focus(server);  // before the player reaches the opening
    // Until it turns, or halts at the wall of column 9 past both openings.
    const Player player = find_player(wait_for(
        10, "a turn, or the halt at the end of row 1",
        halted_where([](const Player& p) { return std::string(p.facing) != "right" || p.x > ROW_1_HALT - SLACK; })));
    key_up(server, "s");
    ASSERT_TRUE(player.seen);
    EXPECT_STREQ(player.facing, "right") << "kept its direction, never turned down";
    // Past the openings below columns 5 and 8, up to the wall of column 9, along the wall below row 1.
    EXPECT_NEAR(player.x, ROW_1_HALT, SLACK);
    EXPECT_NEAR(player.y, halted_short_of(2 * 32, +1), SLACK);
}

TEST_F(Scenario, AHiddenWindowPlaysOnAndShowsTheCurrentFrameWhenShownAgain) {
    game = start_game(server);
    set_mapped(server, game, false);
    // With no key held the player runs right at its full speed until it halts before column 9. A hidden window
    // shows nothing to poll, so it stays hidden until the game's own clock must have brought the player there;
    // the game never clamps a frame's duration, so a busy machine cannot hold it back.
    sleep_for(Seconds((ROW_1_HALT - 48) / vimbra::PLAYER_SPEED + 0.5));
    set_mapped(server, game, true);
    const Image shown = wait_for(5, "the player", [](const Image& i) { return find_player(i).seen; });
    const Player player = find_player(shown);
    ASSERT_TRUE(player.seen);
    EXPECT_NEAR(player.x, ROW_1_HALT, SLACK) << "it moved on while hidden, and shows where it is now";
    EXPECT_FALSE(pellet_shown(shown, 3, 1)) << "eaten while hidden, and not shown from an old frame";
}

TEST_F(Scenario, ClosingTheWindowDuringPlayExitsWithZero) {
    game = start_game(server);
    wait_for(5, "the player a tile on", [](const Image& i) { return find_player(i).x > 64; });
    request_close(server, game);
    EXPECT_EQ(wait_exit(game, EXIT_PATIENCE), 0);
}

TEST_F(Scenario, ACaptureShowsTheScoreOfThePelletsEatenAndClosingThenExitsWithZero) {
    game = start_game(server);
    ASSERT_TRUE(defeat_shown(run_into_the_chaser(30)));
    expect_capture_score(settled_picture());

    request_close(server, game);
    EXPECT_EQ(wait_exit(game, EXIT_PATIENCE), 0);
}

TEST_F(Scenario, WithoutAnXServerItFailsAtOnceWithSdlsMessage) {
    const std::string unused = server.display + "9";  // a display number nobody serves
    game = spawn_game(unused);
    const auto status = wait_exit(game, EXIT_PATIENCE);
    ASSERT_TRUE(status.has_value()) << "hung without a display";
    EXPECT_NE(*status, 0);
    EXPECT_NE(game_stderr(game).find("not available"), std::string::npos) << game_stderr(game);
}

}  // namespace
}  // namespace e2e
