// Whole frames of the game compared pixel for pixel with reviewed pictures. scripts/regenerate-golden rewrites the
// pictures on purpose; a changed one is looked at before it is committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "game/frame.hpp"
#include "golden.hpp"
#include "named_case.hpp"
#include "raster/offscreen.hpp"

namespace vimbra {
namespace {

constexpr FrameInput STEADY{.dt = 1.0f / 60.0f, .keys = {}};

// Runs `frames` frames holding `key`, and returns the last frame's list.
DrawList hold(GameState& state, Key key, int frames) {
    FrameInput input = STEADY;
    input.keys.held = key_bit(key);
    DrawList list;
    for (int i = 0; i < frames; ++i) run_frame(state, input, list);
    return list;
}

// A grid with pellets on the given tiles only.
TileGrid pellets_only_at(std::initializer_list<std::pair<int, int>> tiles) {
    TileGrid grid = build_grid();
    for (auto& row : grid.rows)
        for (char32_t& tile : row)
            if (tile == PELLET) tile = EMPTY;
    for (const auto& [column, row] : tiles)
        grid.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = PELLET;
    return grid;
}

// The frame procedure's own ends: each scene plays until its state is the one it names.
DrawList start_of_play() {
    GameState state;
    DrawList list;
    run_frame(state, STEADY, list);
    return list;
}

DrawList moment_of_play() {
    GameState state;
    hold(state, Key::Right, 55);  // to the middle of the corridor that leads down
    DrawList list = hold(state, Key::Down, 25);
    EXPECT_TRUE(is_playing(state));
    EXPECT_GE(state.score, 60) << "pellets eaten";
    EXPECT_GT(state.player_pos.y, PLAYER_START.y) << "the player turned down";
    EXPECT_NE(state.chaser_pos, CHASER_START) << "the chaser moved";
    return list;
}

// The chaser waits just ahead of the player, who runs into it.
DrawList defeat() {
    GameState state;
    state.chaser_pos = state.player_pos + Vector2{18.0f, 0.0f};
    DrawList list = hold(state, Key::Right, 1);
    EXPECT_TRUE(state.game_over && !state.won);
    return list;
}

// One pellet left, two tiles to the right of the player.
DrawList victory() {
    GameState state;
    state.grid = pellets_only_at({{3, 1}});
    DrawList list;
    for (int i = 0; i < 60 && is_playing(state); ++i) list = hold(state, Key::Right, 1);
    EXPECT_TRUE(state.won && !state.game_over);
    return list;
}

// The last pellet eaten in the frame the chaser catches the player: both screens, the Victory one on top.
DrawList both_screens() {
    GameState state;
    state.grid = pellets_only_at({{1, 1}});
    state.chaser_pos = state.player_pos + Vector2{18.0f, 0.0f};
    DrawList list = hold(state, Key::Right, 1);
    EXPECT_TRUE(state.won && state.game_over);
    return list;
}

struct Scene : NamedCase {  // the name is also the picture's file name
    DrawList (*frame)();
};

class GoldenFrame : public ::testing::TestWithParam<Scene> {};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

bool load_png(const std::string& path, Picture& picture) {
    int channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4), stbi_image_free);
    if (pixels == nullptr) return false;
    picture.rgba.assign(pixels.get(), pixels.get() + static_cast<std::ptrdiff_t>(picture.width) * picture.height * 4);
    return true;
}

std::string colour_of(const std::uint8_t* rgba) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", rgba[0], rgba[1], rgba[2], rgba[3]);
    return text;
}

// How many pixels differ from the picture, and the first of them; `rgba_at(x, y)` gives a painted pixel's channels.
template <typename RgbaAt>
std::pair<int, std::string> differences(const Picture& expected, RgbaAt rgba_at) {
    int differing = 0;
    std::string first;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const std::array<std::uint8_t, 4> got = rgba_at(x, y);
            const std::uint8_t* want = &expected.rgba[(static_cast<std::size_t>(y) * expected.width + x) * 4];
            if (std::equal(got.begin(), got.end(), want)) continue;
            if (differing++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + colour_of(got.data()) +
                        ", not " + colour_of(want);
        }
    return {differing, first};
}

TEST_P(GoldenFrame, IsPaintedExactlyAsItsReviewedPicture) {
    const Scene& scene = GetParam();
    Offscreen target;
    ASSERT_TRUE(open_offscreen(target, window_settings().width, window_settings().height));
    render_offscreen(target, scene.frame());
    const std::string reference = std::string(VIMBRA_GOLDEN_FRAMES) + "/" + scene.name + ".png";
    if (regenerating_golden()) {
        ASSERT_TRUE(save_png(target, reference)) << reference;
    }
    Picture expected;
    ASSERT_TRUE(load_png(reference, expected)) << reference << ": " << stbi_failure_reason();
    ASSERT_EQ(expected.width, target.width) << reference;
    ASSERT_EQ(expected.height, target.height) << reference;
    const auto [differing, first] = differences(expected, [&](int x, int y) {
        const Pixel p = pixel_at(target, x, y);
        return std::array{p.r, p.g, p.b, p.a};
    });
    const std::string actual = std::string(VIMBRA_ARTIFACTS) + "/" + scene.name + ".actual.png";
    std::remove(actual.c_str());  // left by an earlier failure
    if (differing > 0) {
        EXPECT_TRUE(save_png(target, actual));
        ADD_FAILURE() << differing << " pixels differ from " << reference << "; the first, " << first
                      << ". The frame as painted: " << actual;
    }

    // The browser's canvas takes the pixels packed the other way round, which the rasteriser paints straight.
    std::vector<std::uint32_t> canvas(target.pixels.size());
    rasterize(scene.frame(), {canvas.data(), target.width, target.height, target.width, PixelFormat::abgr});
    const auto [differing_on_canvas, first_on_canvas] = differences(expected, [&](int x, int y) {
        const std::uint32_t p = canvas[static_cast<std::size_t>(y) * target.width + x];
        return std::array{static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
                          static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 24)};
    });
    EXPECT_EQ(differing_on_canvas, 0) << "packed for a canvas, the first: " << first_on_canvas;
}

INSTANTIATE_TEST_SUITE_P(Frames, GoldenFrame,
                         ::testing::Values(Scene{"start_of_play", start_of_play},
                                           Scene{"moment_of_play", moment_of_play}, Scene{"defeat", defeat},
                                           Scene{"victory", victory}, Scene{"both_screens", both_screens}),
                         CaseName{});

}  // namespace
}  // namespace vimbra
