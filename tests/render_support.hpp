#pragma once

#include <gtest/gtest.h>

#include <string>

#include "raster/offscreen.hpp"

namespace vimbra {

// A 608 x 416 offscreen target, opened for each test.
class OffscreenTest : public ::testing::Test {
   protected:
    void SetUp() override { ASSERT_TRUE(open_offscreen(target, 608, 416)); }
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

}  // namespace vimbra
