#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/frame.hpp"
#include "raster/offscreen.hpp"

namespace vimbra {

// The game's window.
constexpr WindowSettings WINDOW = window_settings();

// An offscreen target of the window's size, opened for each test.
class OffscreenTest : public ::testing::Test {
   protected:
    void SetUp() override { ASSERT_TRUE(open_offscreen(target, WINDOW.width, WINDOW.height)); }
    void TearDown() override { close_offscreen(target); }

    // Saves the picture next to the tests, for looking at.
    void save(const std::string& name) { EXPECT_TRUE(save_png(target, std::string(VIMBRA_ARTIFACTS) + "/" + name)); }

    Offscreen target;
};

// Channels as 8-bit values, the way the rasteriser converts them.
inline Pixel opaque(Rgba c) {
    auto ch = [](float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b), 255};
}

// Whether two pixels' colours are within `tolerance` of each other in every channel.
inline bool near(Pixel a, Pixel b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Counts pixels of one colour inside a rectangle.
inline int count_colour(const Offscreen& target, int x0, int y0, int x1, int y1, Pixel colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += near(pixel_at(target, x, y), colour, 8);
    return n;
}

}  // namespace vimbra
