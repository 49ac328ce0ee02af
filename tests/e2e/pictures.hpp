// What the e2e tests see in the game's pictures, whatever window system shows them: its colours, figures and
// screens, and the frames a game with a frame log played.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "autopilot.hpp"
#include "frame_line.hpp"
#include "game/frame.hpp"
#include "harness.hpp"
#include "raster/offscreen.hpp"
#include "rules/movement.hpp"

namespace e2e {

// A real-window test that fails keeps the pictures it judged, so that its failure can be read: the last few it took
// (its last screen among them), saved beside its other pictures as e2e-SUITE.CASE-judged-N.png, oldest first, and
// named in its output.
class KeepPicturesOfFailures : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { forget_recent_screenshots(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (!test.result()->Failed()) return;
        std::string name = std::string(test.test_suite_name()) + "." + test.name();
        std::replace(name.begin(), name.end(), '/', '-');
        const std::vector<std::string> paths = save_recent_screenshots("e2e-" + name + "-judged");
        std::cout << "The last " << paths.size() << " pictures this test took, oldest first:";
        for (const std::string& path : paths) std::cout << ' ' << path;
        std::cout << std::endl;
    }
};
inline const bool KEEPING_PICTURES_OF_FAILURES = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new KeepPicturesOfFailures);
    return true;
}();

constexpr Rgb YELLOW{252, 250, 0};
constexpr Rgb RED{230, 41, 56};
constexpr Rgb WHITE{255, 255, 255};
constexpr Rgb CREAM{255, 230, 179};
constexpr Rgb DARK_BLUE{0, 82, 171};
constexpr Rgb BLACK{0, 0, 0};
// The mouth's wedge pulls the disc's centroid about 1.2 pixels away from where it opens.
constexpr double MOUTH_SHIFT = 1.24;
constexpr double SLACK = 3.0;  // pixels of tolerance for anything real time moves
inline const vimbra::WindowSettings WINDOW = vimbra::window_settings();

struct Facing {
    const char* name;
    int dx, dy;
};
constexpr Facing RIGHT{"right", 1, 0}, LEFT{"left", -1, 0}, UP{"up", 0, -1}, DOWN{"down", 0, 1};

struct Player {
    bool seen = false;
    double x = 0, y = 0;  // centre, corrected for the mouth
    const char* facing = "none";
};

// Finds the yellow disc and the side its black mouth opens to.
inline Player find_player(const Image& image) {
    const Blob disc = find_colour(image, YELLOW);
    Player p;
    if (disc.count < 200) return p;
    p.seen = true;
    for (const Facing& f : {RIGHT, LEFT, UP, DOWN}) {
        const int mx = static_cast<int>(std::lround(disc.x + 8 * f.dx));
        const int my = static_cast<int>(std::lround(disc.y + 8 * f.dy));
        const int bx = static_cast<int>(std::lround(disc.x - 8 * f.dx));
        const int by = static_cast<int>(std::lround(disc.y - 8 * f.dy));
        if (is_colour(image.at(mx, my), BLACK) && is_colour(image.at(bx, by), YELLOW)) {
            p.facing = f.name;
            p.x = disc.x + MOUTH_SHIFT * f.dx;
            p.y = disc.y + MOUTH_SHIFT * f.dy;
        }
    }
    return p;
}

// Where the steering tests' keys halt the player, each held in turn from the start: up, left, down, right. NaN x:
// anywhere along the row.
struct Halt {
    const char* facing;
    double x, y;
};
constexpr std::array<Halt, 4> STEERING_HALTS{{
    {"up", std::numeric_limits<double>::quiet_NaN(), 41},
    {"left", 41, 41},
    {"down", 41, 181},
    {"right", 181, 181},
}};

// The centre of a player that ran toward a wall along an axis (+1 toward growing coordinates) until it halted: a
// pixel short of touching the wall's edge.
constexpr double halted_short_of(double wall_edge, int toward) {
    return wall_edge - toward * (static_cast<double>(vimbra::HITBOX_HALF) + 1);
}
// Where the player, running right along row 1 with no key held, halts: before the wall of column 9, over the
// opening below column 8.
constexpr double ROW_1_HALT = halted_short_of(9 * 32, +1);

inline bool halted_at(const Player& p, const Halt& halt) {
    return p.seen && std::string(p.facing) == halt.facing && std::abs(p.y - halt.y) <= SLACK &&
           (std::isnan(halt.x) || std::abs(p.x - halt.x) <= SLACK);
}

// What a picture shows of the player, for a failure's message.
inline std::string player_shown(const Image& image) {
    const Player p = find_player(image);
    if (!p.seen) return "no player";
    std::ostringstream text;
    text << "the player at " << p.x << ", " << p.y << " facing " << p.facing;
    return text.str();
}

// Takes pictures with `picture` until `done` holds for one, and returns that one. What a test waits for must
// come: after `seconds` the wait fails the test, naming what it waited for and what the last picture showed.
template <typename Picture, typename Done>
Image wait_for_picture(Picture&& picture, double seconds, const std::string& what, Done&& done) {
    const auto deadline = std::chrono::steady_clock::now() + Seconds(seconds);
    for (;;) {
        Image image = picture();
        if (done(image)) return image;
        if (std::chrono::steady_clock::now() >= deadline) {
            std::ostringstream text;
            text << "waited " << seconds << " s for " << what << "; the last picture shows " << player_shown(image);
            throw std::runtime_error(text.str());
        }
        sleep_for(Seconds(0.05));
    }
}

// A picture the game shows for a while: the same in two pictures in a row. A picture taken while the game sends a
// frame to the window may hold parts of two frames.
template <typename Picture>
Image settled_picture(Picture&& picture) {
    Image last = picture();
    return wait_for_picture(picture, 5, "a picture that stays",
                            [&last](const Image& i) { return std::exchange(last, i) == i; });
}

// A wait's test that holds once the player stands still, at the same place in two pictures in a row, and `there`
// holds for it. A wait of fixed length would race the game's clock, which a busy machine lets run ahead of the keys
// or fall behind them. The player's place is known only where its mouth shows which way it faces.
template <typename There>
auto halted_where(There there) {
    return [there, last = Player{}](const Image& i) mutable {
        const Player p = find_player(i);
        const Player before = std::exchange(last, p);
        const auto placed = [](const Player& q) { return q.seen && std::string(q.facing) != "none"; };
        return placed(p) && placed(before) && p.x == before.x && p.y == before.y && there(p);
    };
}
inline auto halted_anywhere() {
    return halted_where([](const Player&) { return true; });
}

// A wait's test for the player seen facing `side` past x.
inline auto facing_past(const char* side, double past_x) {
    return [side, past_x](const Image& i) {
        const Player p = find_player(i);
        return p.seen && std::string(p.facing) == side && p.x > past_x;
    };
}

// The chaser's centre: the red body spans y - 13.88 to y + 7.88, so its centroid sits a little above.
inline Blob find_chaser(const Image& image) { return find_colour(image, RED, {0, 32, WINDOW.width, WINDOW.height}); }

inline bool pellet_shown(const Image& image, std::size_t column, std::size_t row) {
    return is_colour(image.at(static_cast<int>(column) * 32 + 16, static_cast<int>(row) * 32 + 16), CREAM);
}

constexpr Rgb WALL_UNDER_BAND{0, 20, 43};  // dark blue seen through the band's 75 % black

inline bool band_shown(const Image& image) {
    return find_colour(image, WALL_UNDER_BAND, {0, 153, WINDOW.width, 263}, 4).count > 1000;
}

// The band with the red title on it (the chaser passing through the same rows has no band).
inline bool defeat_shown(const Image& image) {
    return band_shown(image) && find_colour(image, RED, {0, 170, WINDOW.width, 210}).count > 200;
}

// Rows [y0, y1) of the window as the game's own rasteriser paints the list.
inline bool rows_as_rendered(const Image& image, const vimbra::DrawList& list, int y0, int y1) {
    vimbra::Offscreen reference;
    vimbra::open_offscreen(reference, image.width, image.height);
    vimbra::render_offscreen(reference, list);
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width; ++x) {
            const vimbra::Pixel p = vimbra::pixel_at(reference, x, y);
            if (image.at(x, y) != Rgb{p.r, p.g, p.b}) return false;
        }
    return true;
}

// The durations of the frames a game with a frame log played (bench/timed_game/), from what it wrote on
// standard error when its window closed: the second frame's first, since the first always has 1/60 s.
inline std::vector<float> logged_durations(const std::string& log) {
    std::istringstream in(log);
    std::string line;
    std::vector<float> durations;
    while (std::getline(in, line))
        if (!line.empty() && line.rfind("period ", 0) != 0) durations.push_back(std::stof(line));
    return durations;
}

// The pixels of an enlarged window that differ from the first of their factor x factor block.
inline int mixed_pixels(const Image& window, int factor) {
    if (factor == 1) return 0;
    int mixed = 0;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) mixed += window.at(x, y) != window.at(x - x % factor, y - y % factor);
    return mixed;
}

// The window's picture at 1x: each block's first pixel.
inline Image logical_picture(const Image& window, int factor) {
    if (factor == 1) return window;
    Image picture{window.width / factor, window.height / factor, {}};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(window.at(x * factor, y * factor));
    return picture;
}

// The game with a log of its frame durations (bench/timed_game/): the game's own shell and frame procedure, and
// the log the game itself never writes. CTest names it in VIMBRA_TIMED_GAME.
inline std::string timed_game_binary() {
    const char* binary = std::getenv("VIMBRA_TIMED_GAME");
    if (binary == nullptr || *binary == '\0')
        throw std::runtime_error("VIMBRA_TIMED_GAME names no game with a frame log: run the tests through ctest");
    return binary;
}

// The first picture of a game started `t` seconds ago: the maze, the score line, both figures near their starts,
// and every pellet but the first.
inline void expect_start_picture(const Image& first, double t) {
    EXPECT_GT(find_colour(first, DARK_BLUE).count, 129 * 28 * 28) << "walls";
    EXPECT_GT(find_colour(first, WHITE, {0, 0, 200, 32}).count, 50) << "score line";
    const Player player = find_player(first);
    ASSERT_TRUE(player.seen);
    EXPECT_STREQ(player.facing, "right");
    EXPECT_NEAR(player.y, 48, SLACK);
    EXPECT_GE(player.x, 48 - SLACK);
    EXPECT_LE(player.x, 48 + vimbra::PLAYER_SPEED * t + SLACK);
    const Blob chaser = find_chaser(first);
    EXPECT_NEAR(chaser.y, 368 - 3, SLACK + 1);
    EXPECT_LE(chaser.x, 560 + SLACK);
    EXPECT_GE(chaser.x, 560 - vimbra::CHASER_SPEED * t - SLACK);
    int pellets = 0;
    const vimbra::TileGrid grid = vimbra::build_grid();
    for (std::size_t r = 0; r < grid.rows.size(); ++r)
        for (std::size_t c = 0; c < grid.rows[r].size(); ++c) pellets += pellet_shown(first, c, r);
    // The first pellet is eaten; the figures may cover a tile or two.
    EXPECT_GE(pellets, 114);
    EXPECT_LE(pellets, 117);

}

// A pellet, whole or partly seen, as itself or through an end screen's band; the band's text may cover some of it.
inline bool pellet_seen(const Image& image, std::size_t column, std::size_t row) {
    constexpr Rgb CREAM_UNDER_BAND{64, 58, 45};
    const int x = static_cast<int>(column) * 32 + 16, y = static_cast<int>(row) * 32 + 16;
    const Region around{x - 3, y - 3, x + 4, y + 4};
    return find_colour(image, CREAM, around).count + find_colour(image, CREAM_UNDER_BAND, around, 6).count > 0;
}
// At a capture the chaser covers the tiles it stands on, up to two, and the player at most two more.
constexpr int COVERED_PELLETS = 4;

// The score the top line of a 1x picture shows: the one whose line the game's own rasteriser paints the same; -1
// for none.
inline int score_shown(const Image& image) {
    for (std::int32_t score = 0; score <= 118 * 10; score += 10) {
        vimbra::GameState state;
        state.score = score;
        state.game_over = true;  // drawn as it stands, not played on
        vimbra::DrawList list;
        vimbra::run_frame(state, {}, list);
        if (rows_as_rendered(image, list, 0, 32)) return score;
    }
    return -1;
}

// The picture of a capture shows the score of the pellets gone from the maze: every one was eaten, but for those
// the figures cover.
inline void expect_capture_score(const Image& caught) {
    int missing = 0;
    const vimbra::TileGrid grid = vimbra::build_grid();
    for (std::size_t r = 0; r < grid.rows.size(); ++r)
        for (std::size_t c = 0; c < grid.rows[r].size(); ++c)
            missing += grid.rows[r][c] == vimbra::PELLET && !pellet_seen(caught, c, r);
    const int score = score_shown(caught);
    ::testing::Test::RecordProperty("score", score);
    ::testing::Test::RecordProperty("pellets_gone", missing);
    ASSERT_GE(score, 0) << "the top line shows no score the game can draw";
    EXPECT_GT(score, 0);
    EXPECT_LE(score / 10, missing);
    EXPECT_GE(score / 10, missing - COVERED_PELLETS) << missing << " pellets gone";
}

// The arrow key of the first step of a shortest way through the maze from one tile to another, by its X keysym name
// (the arrows' short names are theirs); none if they are the same tile.
inline std::string toward(vimbra::PathTile from, vimbra::PathTile to) {
    const vimbra::Search ways = vimbra::search_from(vimbra::build_grid(), to);
    for (const vimbra::TileStep& step : vimbra::TILE_STEPS)
        if (ways.at({from.c + step.dc, from.r + step.dr}) < ways.at(from))
            return std::string(vimbra::key_name(step.key));
    return "";
}

// Steers the player toward the chaser, by the shortest way through the maze from the tiles the pictures show
// them on, until the Defeat screen shows or the time runs out; returns the last picture. A fixed script of keys
// would race the game's clock, and a busy machine lets the game run ahead of it. `press(key, down)` presses or
// releases an arrow by its X keysym name; `caught` tells the capture from a picture, by default its Defeat screen.
template <typename Picture, typename Press, typename Caught>
Image chase_the_chaser(Picture&& picture, Press&& press, double seconds, Caught&& caught) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string held;
    Image image = picture();
    while (!caught(image) && std::chrono::steady_clock::now() < deadline) {
        const Blob player = find_colour(image, YELLOW);
        const Blob chaser = find_chaser(image);
        if (player.count > 0 && chaser.count > 0) {
            const int column = static_cast<int>(player.x / 32), row = static_cast<int>(player.y / 32);
            std::string key =
                toward({column, row}, {static_cast<int>(chaser.x / 32), static_cast<int>((chaser.y + 3) / 32)});
            // A turn into a narrow way needs the player in line with it: a turn taken off its line would halt
            // the player against the wall beside the opening. Until then, move along toward the tile's centre.
            const float cx = static_cast<float>(column) * 32 + 16, cy = static_cast<float>(row) * 32 + 16;
            const vimbra::Vector2 at{static_cast<float>(player.x), static_cast<float>(player.y)};
            const vimbra::TileGrid grid = vimbra::build_grid();
            if ((key == "Up" || key == "Down") &&
                vimbra::hits_wall(grid, at + vimbra::Vector2{0, key == "Up" ? -16.0f : 16.0f}))
                key = at.x > cx ? "Left" : "Right";
            if ((key == "Left" || key == "Right") &&
                vimbra::hits_wall(grid, at + vimbra::Vector2{key == "Left" ? -16.0f : 16.0f, 0}))
                key = at.y > cy ? "Up" : "Down";
            if (key != held) {
                if (!held.empty()) press(held, false);
                if (!key.empty()) press(key, true);
                held = key;
            }
        }
        sleep_for(Seconds(0.05));
        image = picture();
    }
    if (!held.empty()) press(held, false);
    return image;
}
template <typename Picture, typename Press>
Image chase_the_chaser(Picture&& picture, Press&& press, double seconds) {
    return chase_the_chaser(picture, press, seconds, [](const Image& i) { return defeat_shown(i); });
}

}  // namespace e2e
