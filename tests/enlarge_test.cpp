#include "raster/enlarge.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "guarded_view.hpp"
#include "named_case.hpp"

namespace vimbra {
namespace {

constexpr int WIDTH = 13, HEIGHT = 9;
constexpr std::uint32_t UNTOUCHED = 0xFF102030u;

struct EnlargeCase : NamedCase {
    int factor;
    std::vector<PixelBox> boxes;
};

class Enlarge : public ::testing::TestWithParam<EnlargeCase> {};

// Every pixel of the given boxes lands as a factor x factor block of exactly its colour; every other pixel of the
// target, and the guard around it, stays as it was.
TEST_P(Enlarge, CopiesEachBoxPixelAsABlockAndNothingElse) {
    const EnlargeCase& c = GetParam();
    std::vector<std::uint32_t> source(WIDTH * HEIGHT);
    std::mt19937 random(7);
    for (std::uint32_t& p : source) p = static_cast<std::uint32_t>(random());
    const PixelView from{source.data(), WIDTH, HEIGHT, WIDTH};
    // The target's rows are longer than the enlarged picture, as a window's may be.
    GuardedView target = make_guarded_view(WIDTH * c.factor + 3, HEIGHT * c.factor + 2, 5, 3);
    const PixelView to = view_of(target);
    for (int y = 0; y < to.height; ++y)
        for (int x = 0; x < to.width; ++x) pixel_of(target, x, y) = UNTOUCHED;

    enlarge(from, to, c.factor, c.boxes);

    EXPECT_TRUE(guard_intact(target));
    for (int y = 0; y < to.height; ++y)
        for (int x = 0; x < to.width; ++x) {
            const int sx = x / c.factor, sy = y / c.factor;
            bool in_box = false;
            for (const PixelBox& b : c.boxes) in_box |= sx >= b.x0 && sx < b.x1 && sy >= b.y0 && sy < b.y1;
            const bool in_picture = sx < WIDTH && sy < HEIGHT;
            const std::uint32_t expected = in_box && in_picture ? source[sy * WIDTH + sx] : UNTOUCHED;
            ASSERT_EQ(pixel_of(target, x, y), expected) << "at (" << x << ", " << y << ")";
        }
}

const std::vector<PixelBox> WHOLE{{0, 0, WIDTH, HEIGHT}};
const std::vector<PixelBox> SCATTERED{{0, 0, 1, 1}, {2, 1, 5, 4}, {WIDTH - 1, HEIGHT - 2, WIDTH, HEIGHT}, {7, 5, 7, 9}};

INSTANTIATE_TEST_SUITE_P(Factors, Enlarge,
                         ::testing::Values(EnlargeCase{"PlainCopyWhole", 1, WHOLE},
                                           EnlargeCase{"PlainCopyOfBoxes", 1, SCATTERED},
                                           EnlargeCase{"TwiceWhole", 2, WHOLE}, EnlargeCase{"TwiceBoxes", 2, SCATTERED},
                                           EnlargeCase{"ThriceBoxes", 3, SCATTERED},
                                           EnlargeCase{"FourTimesBoxes", 4, SCATTERED}, EnlargeCase{"NoBoxes", 2, {}}),
                         CaseName{});

}  // namespace
}  // namespace vimbra
