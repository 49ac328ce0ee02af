// The rasteriser's rules for every shape: which pixels a shape paints, how text lands, how translucent colours
// blend, that nothing reaches past the target, and that circles alike in one list paint as each would alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "draw/font.hpp"
#include "game/frame.hpp"
#include "guarded_view.hpp"
#include "render_support.hpp"

namespace vimbra {
namespace {

using RenderTest = OffscreenTest;

// The corners lie 18 degrees apart, so the edges have their middles at 9, 27 and so on. There the
// polygon reaches only r * cos(9 degrees) = 148.15 of the 150 pixels, and the table probes both
// sides of that gap.
TEST_F(RenderTest, CircleIsATwentyGonWithACornerOnThePositiveXAxis) {
    constexpr Vector2 c{300.5f, 200.5f};
    // The radius is large so that the gap between circle and polygon, 1.85 pixels at mid-edge, has
    // room for a pixel centre. The mid-edge probe at 148.5 falls in the pixel whose centre is
    // 148.8 away: within the circle, beyond the polygon.
    constexpr float r = 150;
    DrawList list;
    clear_surface(list, BLACK);
    fill_circle(list, c, r, WHITE);
    render_offscreen(target, list);
    // Turns an angle and a distance into the pixel that contains that point. Since y grows
    // downwards, 270 degrees points to the top of the picture.
    const auto at = [&](double degrees, double radius) {
        const double a = degrees * std::numbers::pi / 180;
        return pixel_at(target, static_cast<int>(std::floor(c.x + radius * std::cos(a))),
                        static_cast<int>(std::floor(c.y + radius * std::sin(a))));
    };
    struct Case {
        const char* what;
        double degrees, radius;
        bool filled;
    } const cases[] = {
        {"near the corner on +x", 0, r - 1.5, true},
        {"near the corner on -y", 270, r - 1.5, true},
        {"near the corner at 18 degrees", 18, r - 1.5, true},
        {"mid-edge lies inside the circle's true outline but outside the polygon", 9, r - 1.5, false},
        {"just inside the mid-edge", 9, r * std::cos(std::numbers::pi / 20) - 1.5, true},
        {"outside the corner", 0, r + 1.5, false},
    };
    for (const Case& k : cases) EXPECT_EQ(at(k.degrees, k.radius) == opaque(WHITE), k.filled) << k.what;
}

// The width of the run of `colour` that starts at (x, y) and goes on by (dx, dy).
int run_of(const Offscreen& target, int x, int y, int dx, int dy, Pixel colour) {
    // Counts until the first pixel of another colour and gives 0 if the starting pixel already
    // differs. The loop has no bound of its own, so the run has to end within the target.
    int n = 0;
    for (; pixel_at(target, x, y) == colour; x += dx, y += dy) ++n;
    return n;
}

// A pixel belongs to the band if its centre is in the rectangle but not in the inset one, and both
// own their left and top edges. With thickness 1 the inset spans 100.5 to 139.5: centre 100.5 lies
// in the inset, so there is no left line, but 139.5 does not, so there is a right line.
TEST_F(RenderTest, OutlineBandIsTheRectangleLessItsInsetByHalfTheThickness) {
    // The rectangle covers the pixels 100 to 139 across and 100 to 129 down.
    struct Case {
        const char* what;
        float thickness;
        int left, top, right, bottom;  // lines, in pixels
    } const cases[] = {
        {"a band too thin to reach a pixel centre", 0.1f, 0, 0, 0, 0},
        {"a 1-pixel line, right and bottom only", 1.0f, 0, 0, 1, 1},
        {"a band of 1 on every side", 2.0f, 1, 1, 1, 1},
        {"a band of 1.5: the inset edge falls on centres", 3.0f, 1, 1, 2, 2},
        {"a band of 2", 4.0f, 2, 2, 2, 2},
        {"a band of 4", 8.0f, 4, 4, 4, 4},
        {"a band wider than the rectangle fills it", 100.0f, 40, 30, 40, 30},
        {"no thickness", 0.0f, 0, 0, 0, 0},
        {"negative thickness", -2.0f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DrawList list;
        clear_surface(list, BLACK);
        rect_outline(list, {100, 100}, {40, 30}, c.thickness, WHITE);
        render_offscreen(target, list);
        EXPECT_EQ(run_of(target, 100, 115, 1, 0, opaque(WHITE)), c.left) << c.what;
        EXPECT_EQ(run_of(target, 120, 100, 0, 1, opaque(WHITE)), c.top) << c.what;
        EXPECT_EQ(run_of(target, 139, 115, -1, 0, opaque(WHITE)), c.right) << c.what;
        EXPECT_EQ(run_of(target, 120, 129, 0, -1, opaque(WHITE)), c.bottom) << c.what;
        // With a top line, row 100 is white over the full width of 40. Without one, the run along
        // that row can only be as long as the left line is wide.
        EXPECT_EQ(run_of(target, 100, 100, 1, 0, opaque(WHITE)), c.top > 0 ? 40 : c.left) << c.what << ": corner";
        // Equal counts for the whole window and for the rectangle mean that no white pixel lies
        // outside it, which the runs above could not show.
        EXPECT_EQ(count_colour(target, 0, 0, WINDOW.width, WINDOW.height, opaque(WHITE)),
                  count_colour(target, 100, 100, 140, 130, opaque(WHITE)))
            << c.what << ": the band lies inside the rectangle";
    }
}

TEST(Raster, EveryShapePaintsThePixelsWhoseCentresLieInsideItLeftAndTopEdgesIncluded) {
    // Each shape has edges exactly on pixel centres, the one place where the rule has to choose.
    struct Centre {
        const char* what;
        int x, y;
        bool painted;
    };
    struct Case {
        const char* what;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*draw)(DrawList&);
        std::vector<Centre> probes;
    } const cases[] = {
        {"rect with edges on centres",
         [](DrawList& l) {
             // Covers 10.5 to 20.5 both ways. Centre 10.5 is on the owned edge and 20.5 on the one
             // that is not, so pixels 10 to 19 are painted.
             fill_rect(l, {10.5f, 10.5f}, {10, 10}, WHITE);
         },
         {{"left edge", 10, 15, true},
          {"left of it", 9, 15, false},
          {"top edge", 15, 10, true},
          {"above it", 15, 9, false},
          {"last centre before the right edge", 19, 15, true},
          {"right edge", 20, 15, false},
          {"last centre before the bottom edge", 15, 19, true},
          {"bottom edge", 15, 20, false},
          {"top-left corner", 10, 10, true},
          {"top-right corner", 20, 10, false},
          {"bottom-left corner", 10, 20, false}}},
        {"rect with edges between centres",
         [](DrawList& l) {
             // Covers 10 to 20, with no centre on an edge, and paints the same pixels 10 to 19 as
             // the rectangle shifted by half a pixel.
             fill_rect(l, {10, 10}, {10, 10}, WHITE);
         },
         {{"first column", 10, 15, true},
          {"left of it", 9, 15, false},
          {"last column", 19, 15, true},
          {"right of it", 20, 15, false},
          {"last row", 15, 19, true},
          {"below it", 15, 20, false}}},
        {"half-pixel rect from a centre",
         [](DrawList& l) {
             // Only a quarter of the pixel is covered, but its centre (10.5, 10.5) is the
             // rectangle's top-left corner, so the pixel is painted. Area plays no part in the
             // rule.
             fill_rect(l, {10.5f, 10.5f}, {0.5f, 0.5f}, WHITE);
         },
         {{"its top-left centre", 10, 10, true}, {"right of it", 11, 10, false}, {"below it", 10, 11, false}}},
        {"half-pixel rect up to a centre",
         [](DrawList& l) {
             // The same centre is now the bottom-right corner, which the rectangle does not own,
             // so nothing is painted.
             fill_rect(l, {10, 10}, {0.5f, 0.5f}, WHITE);
         },
         {{"the centre on its bottom-right corner", 10, 10, false}}},
        {"1-pixel outline with edges on centres",
         [](DrawList& l) {
             // The inset spans 11 to 20. Centre 10.5 lies before it and makes the left and top
             // lines; 19.5 is still within the inset and 20.5 is past the rectangle, so no right
             // or bottom line appears.
             rect_outline(l, {10.5f, 10.5f}, {10, 10}, 1, WHITE);
         },
         {{"left line", 10, 15, true},
          {"top line", 15, 10, true},
          {"no right line", 19, 15, false},
          {"right edge", 20, 15, false},
          {"no bottom line", 15, 19, false},
          {"inside", 11, 11, false}}},
        {"1-pixel outline with edges between centres",
         [](DrawList& l) {
             // The inset spans 10.5 to 19.5 and takes centre 10.5 but not 19.5, so the lines
             // change sides compared with the case above.
             rect_outline(l, {10, 10}, {10, 10}, 1, WHITE);
         },
         {{"no left line", 10, 15, false},
          {"no top line", 15, 10, false},
          {"right line", 19, 15, true},
          {"bottom line", 15, 19, true},
          {"bottom-right corner", 19, 19, true},
          {"outside", 20, 15, false}}},
        {"triangle: top and left edges, and a slope on the bottom right",
         [](DrawList& l) {
             // The slope runs along x + y = 31. Centre (15.5, 15.5) lies on it and is left out
             // because the slope bounds the triangle on the right; (14.5, 15.5) sums to 30 and is
             // inside. Both far corners touch the slope and are left out with it.
             fill_triangle(l, {10.5f, 10.5f}, {20.5f, 10.5f}, {10.5f, 20.5f}, WHITE);
         },
         {{"top-left corner", 10, 10, true},
          {"on the top edge", 15, 10, true},
          {"on the left edge", 10, 15, true},
          {"corner on the right", 20, 10, false},
          {"corner at the bottom", 10, 20, false},
          {"on the slope", 15, 15, false},
          {"just inside the slope", 14, 15, true}}},
        {"triangle: a slope on the top left, and a right edge",
         [](DrawList& l) {
             // These corners go round in the opposite direction to the other two triangles, so the
             // result must not depend on the winding. The slope is a left edge here and its
             // centres are painted.
             fill_triangle(l, {10.5f, 10.5f}, {20.5f, 20.5f}, {20.5f, 10.5f}, WHITE);
         },
         {{"on the slope", 15, 15, true},
          {"just outside the slope", 14, 15, false},
          {"on the right edge", 20, 15, false},
          {"just inside the right edge", 19, 15, true}}},
        {"triangle: a bottom edge",
         [](DrawList& l) {
             // The other half of the square cut by the same diagonal. It leaves the diagonal's
             // centres to the triangle above, so two shapes that share an edge neither paint a
             // pixel twice nor leave a gap.
             fill_triangle(l, {10.5f, 10.5f}, {20.5f, 20.5f}, {10.5f, 20.5f}, WHITE);
         },
         {{"on the bottom edge", 12, 20, false},
          {"just above it", 12, 19, true},
          {"on the slope", 15, 15, false},
          {"just inside the slope", 15, 16, true}}},
        {"circle with its corners on centres",
         [](DrawList& l) {
             // At y = 16.5 the polygon spans 12.5 to 20.5 and owns the left end only. At the top
             // and bottom corners the span has shrunk to a single point, which holds no pixel
             // under the half-open rule.
             fill_circle(l, {16.5f, 16.5f}, 4, WHITE);
         },
         {{"corner on the left", 12, 16, true},
          {"corner on the right", 20, 16, false},
          {"corner on the top", 16, 12, false},
          {"corner at the bottom", 16, 20, false},
          {"inside the right corner", 19, 16, true},
          {"inside the top corner", 16, 13, true},
          {"inside the bottom corner", 16, 19, true}}},
        {"circle of a pellet's radius with its top and bottom corners on centres",
         [](DrawList& l) {
             // The centre's y is a whole number and the radius ends in .5, so the corners fall on
             // centres 12.5 and 19.5. Both rows stay empty, and the paint runs from row 13 to row
             // 18.
             fill_circle(l, {16.5f, 16}, 3.5f, WHITE);
         },
         {{"corner on the top", 16, 12, false},
          {"corner at the bottom", 16, 19, false},
          {"inside the top corner", 16, 13, true},
          {"inside the bottom corner", 16, 18, true}}},
        {"large circle with its top corner on a centre",
         [](DrawList& l) {
             // The top corner is at 26 - 24.5 = 1.5, the centre of row 1. The lower part, down to
             // 50.5, runs off the 32-pixel target.
             fill_circle(l, {16.5f, 26}, 24.5f, WHITE);
         },
         {{"corner on the top", 16, 1, false}, {"inside the top corner", 16, 2, true}}},
        {"circle of radius 0.5 around a centre",
         [](DrawList& l) {
             // The polygon is smaller than a pixel, but it contains the centre (16.5, 16.5), so
             // that one pixel is painted.
             fill_circle(l, {16.5f, 16.5f}, 0.5f, WHITE);
         },
         {{"its centre", 16, 16, true}, {"right of it", 17, 16, false}, {"below it", 16, 17, false}}},
    };
    for (const Case& c : cases) {
        // A new target for each case, so that no shape can be mistaken for the paint of an earlier
        // one.
        Offscreen small;
        ASSERT_TRUE(open_offscreen(small, 32, 32));
        DrawList list;
        clear_surface(list, BLACK);
        c.draw(list);
        render_offscreen(small, list);
        for (const Centre& p : c.probes)
            EXPECT_EQ(pixel_at(small, p.x, p.y) == opaque(WHITE), p.painted) << c.what << ": " << p.what;
    }
}

// The pen snaps to a whole pixel with halves going down: 20.5 lands at 20 and 20.51 at 21.
// Ordinary rounding would put 20.5 at 21. The case at -3.5 must land at -4, which rules out
// rounding halves towards zero.
TEST(Raster, TextLandsWhereARectangleAtItsPenWould) {
    // A pen on a pixel centre counts as lying on the left or top edge of the glyph's box.
    struct Case {
        const char* what;
        Vector2 pen, lands_as;
    } const cases[] = {
        {"pen on a centre across", {20.5f, 30}, {20, 30}},
        {"pen short of a centre across", {20.49f, 30}, {20, 30}},
        {"pen past a centre across", {20.51f, 30}, {21, 30}},
        {"pen just before a whole pixel", {20.99f, 30}, {21, 30}},
        {"baseline on a centre", {20, 30.5f}, {20, 30}},
        {"baseline past a centre", {20, 30.51f}, {20, 31}},
        {"pen left of the view on a centre", {-3.5f, 30}, {-4, 30}},
    };
    for (const Case& c : cases) {
        Offscreen got, expected;
        ASSERT_TRUE(open_offscreen(got, 96, 40));
        ASSERT_TRUE(open_offscreen(expected, 96, 40));
        DrawList a, b;
        clear_surface(a, BLACK);
        draw_text(a, "Poäng", c.pen, SCORE_SIZE, WHITE);
        clear_surface(b, BLACK);
        draw_text(b, "Poäng", c.lands_as, SCORE_SIZE, WHITE);
        render_offscreen(got, a);
        render_offscreen(expected, b);
        // Comparing whole pictures keeps the test independent of the glyphs' shapes: only the
        // place where they land can differ.
        EXPECT_TRUE(got.pixels == expected.pixels) << c.what;
    }
}

TEST_F(RenderTest, TranslucentShapesBlendEachChannelExactlyRounded) {
    // round((s a + d (255 - a)) / 255) for every source, destination and alpha byte would take too long; these
    // reach the ends of the range and the rounding boundary.
    struct Case {
        const char* what;
        Rgba under, over;
    } const cases[] = {
        {"the end screens' band over a wall", DARK_BLUE, TRANSLUCENT_BLACK},
        {"half black over white", WHITE, {0, 0, 0, 0.5f}},
        {"half white over black", BLACK, {1, 1, 1, 0.5f}},
        {"the faintest alpha", CREAM, {0.2f, 0.9f, 0.5f, 1.0f / 255}},
        {"the strongest alpha short of opaque", RED, {0.1f, 0.2f, 0.3f, 254.0f / 255}},
    };
    for (const Case& c : cases) {
        DrawList list;
        clear_surface(list, c.under);
        // The rectangle and the outline lie apart on purpose, so neither blends over the other.
        fill_rect(list, {10, 10}, {20, 20}, c.over);
        // The inset is 2, so the left line takes columns 40 and 41 and the top line rows 10 and
        // 11. Pixel (41, 10) belongs to both, and an outline made of overlapping strips would
        // blend it twice.
        rect_outline(list, {40, 10}, {20, 20}, 4, c.over);
        render_offscreen(target, list);
        const Pixel d = opaque(c.under), s = opaque(c.over);
        // Adding a half before the cut to an integer rounds to the nearest byte: 0.5 becomes 127.5
        // + 0.5 = 128. It also keeps 254.0f / 255 from slipping to 253 through float error.
        const int a = static_cast<int>(c.over.a * 255 + 0.5f);
        const auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
            // Half black over white gives 255 * 127 / 255 = 127, and half white over black gives
            // 128. A whole number divided by 255 never ends in exactly one half, so how ties are
            // rounded does not matter.
            return static_cast<std::uint8_t>(std::lround((sc * a + dc * (255 - a)) / 255.0));
        };
        const Pixel expected{mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255};
        EXPECT_EQ(pixel_at(target, 20, 20), expected) << c.what << ": rect, alpha " << a;
        EXPECT_EQ(pixel_at(target, 40, 20), expected) << c.what << ": outline side, alpha " << a;
        EXPECT_EQ(pixel_at(target, 41, 10), expected) << c.what << ": outline corner blends once, alpha " << a;
        EXPECT_EQ(pixel_at(target, 45, 20), d) << c.what << ": inside the outline";
    }
}

// Coordinates like these overflow an int, and a NaN has no integer value at all, so a shape must
// be clipped to the view before its edges become pixel indices. Each case checks both that the
// memory around the view stays intact and how much of the view is painted.
TEST(Raster, ShapesFarOffOrNotANumberStayInsideTheTarget) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    enum class Paints { Nothing, Some, All };
    struct Case {
        const char* what;
        void (*draw)(DrawList&);
        Paints paints;  // of the view's pixels
    } const cases[] = {
        {"rect at infinity",
         [](DrawList& l) {
             // Position and size add up to infinity on the right but to NaN at the bottom, as
             // -infinity plus infinity has no value.
             fill_rect(l, {inf, -inf}, {inf, inf}, WHITE);
         },
         Paints::Nothing},
        {"rect of NaN",
         [](DrawList& l) {
             fill_rect(l, {nan, 0}, {10, nan}, WHITE);
         },
         Paints::Nothing},
        {"huge rect",
         [](DrawList& l) {
             // Three billion exceeds the range of a 32-bit int, yet the part inside the view must
             // still be painted.
             fill_rect(l, {-3e9f, -3e9f}, {6e9f, 6e9f}, WHITE);
         },
         Paints::All},
        {"negative size",
         [](DrawList& l) {
             // The far edge would be at -10, before the near one at 10. Such a rectangle is empty;
             // its edges are not swapped.
             fill_rect(l, {10, 10}, {-20, -20}, WHITE);
         },
         Paints::Nothing},
        {"outline of NaN thickness",
         [](DrawList& l) {
             rect_outline(l, {2, 2}, {10, 10}, nan, WHITE);
         },
         Paints::Nothing},
        {"outline far off",
         [](DrawList& l) {
             rect_outline(l, {1e30f, 1e30f}, {1e30f, 1e30f}, 1e30f, WHITE);
         },
         Paints::Nothing},
        {"outline of infinite thickness fills its rectangle",
         [](DrawList& l) {
             rect_outline(l, {2, 2}, {10, 10}, inf, WHITE);
         },
         Paints::Some},
        {"huge outline whose band covers the view",
         [](DrawList& l) {
             // Half the thickness, 2e9, is more than half the width, 1e9, so no inset is left and
             // the outline fills its rectangle.
             rect_outline(l, {-1e9f, -1e9f}, {2e9f, 2e9f}, 4e9f, WHITE);
         },
         Paints::All},
        {"huge outline whose inside covers the view",
         [](DrawList& l) {
             // The band lies about a billion pixels away on every side. Floats near 1e9 are 64
             // apart, so an inset of 1 can vanish in rounding, but the view must stay empty either
             // way.
             rect_outline(l, {-1e9f, -1e9f}, {2e9f, 2e9f}, 2, WHITE);
         },
         Paints::Nothing},
        {"circle at NaN",
         [](DrawList& l) {
             fill_circle(l, {nan, nan}, 5, WHITE);
         },
         Paints::Nothing},
        {"huge circle",
         [](DrawList& l) {
             fill_circle(l, {8, 8}, 1e30f, WHITE);
         },
         Paints::All},
        {"circle of infinite radius",
         [](DrawList& l) {
             // Infinity times a zero sine or cosine is NaN, so working out the corners in the
             // plain way would lose the circle. It must fill the view all the same.
             fill_circle(l, {8, 8}, inf, WHITE);
         },
         Paints::All},
        {"triangle with a NaN corner",
         [](DrawList& l) {
             fill_triangle(l, {0, 0}, {nan, 5}, {5, 5}, WHITE);
         },
         Paints::Nothing},
        {"triangle far off",
         [](DrawList& l) {
             // The upper edge crosses the view at a height of about 2.5, so the top rows stay
             // empty and the rest is painted. Products of such coordinates reach 1e60, beyond the
             // range of float.
             fill_triangle(l, {-1e30f, 0}, {1e30f, 5}, {0, 1e30f}, WHITE);
         },
         Paints::Some},
        {"text at infinity",
         [](DrawList& l) {
             draw_text(l, "Poäng", {inf, inf}, 24, WHITE);
         },
         Paints::Nothing},
        {"text half off the left edge",
         [](DrawList& l) {
             draw_text(l, "Poäng", {-30, 10}, 24, WHITE);
         },
         Paints::Some},
        {"text in a size never baked",
         [](DrawList& l) {
             // Glyphs exist only in baked sizes. Another size draws nothing and is not scaled from
             // one that exists.
             draw_text(l, "Poäng", {0, 10}, 7, WHITE);
         },
         Paints::Nothing},
    };
    for (const Case& c : cases) {
        // Rows wider than the view and rows above and below it: a write past the view's edge lands in the guard.
        GuardedView target = make_guarded_view(16, 16, 5, 3);
        const PixelView view = view_of(target);
        // Zeroes the view alone and leaves the guard around it as made. The lists hold no clear
        // command, so a pixel other than zero was painted by the shape.
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x) pixel_of(target, x, y) = 0;
        DrawList list;
        c.draw(list);
        rasterize(list, view);
        EXPECT_TRUE(guard_intact(target)) << c.what;
        int painted = 0;
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x) painted += pixel_of(target, x, y) != 0;
        const Paints paints = painted == 0 ? Paints::Nothing : painted == 16 * 16 ? Paints::All : Paints::Some;
        EXPECT_EQ(paints, c.paints) << c.what << ": " << painted << " pixels";
    }
}

// Circles alike share their rows from one to the next within a list: each must still paint as it would alone,
// whatever circle came before it.
TEST(Raster, EachCircleOfAListPaintsAsItWouldAlone) {
    constexpr Vector2 AT{40.25f, 40.25f};  // not on a pixel corner, where a list's first circle would seem alike
    // A shift by whole pixels keeps the centre's place within its pixel: 40.25 and 80.25 both have
    // the fraction .25.
    constexpr Vector2 NEXT{40, 0};
    const auto circles = [](std::initializer_list<std::pair<Vector2, float>> each) {
        DrawList list;
        clear_surface(list, BLACK);
        // Half transparent, so that a row painted twice would come out brighter and show up in the
        // comparison.
        for (const auto& [centre, radius] : each) fill_circle(list, centre, radius, {1, 1, 1, 0.5f});
        return list;
    };
    const auto frame = [](bool game_over) {
        GameState state;
        state.game_over = game_over;
        DrawList list;
        run_frame(state, {}, list);
        return list;
    };
    struct Case {
        const char* what;
        DrawList list;
    } const cases[] = {
        {"alike: the same radius at the same place in its pixel", circles({{AT, 3.5f}, {AT + NEXT, 3.5f}})},
        {"the same radius, the centre elsewhere across its pixel",
         circles({{AT, 3.5f}, {AT + NEXT + Vector2{0.5f, 0}, 3.5f}})},
        {"the same radius, the centre elsewhere down its pixel",
         circles({{AT, 3.5f}, {AT + NEXT + Vector2{0, 0.5f}, 3.5f}})},
        {"the same place, another radius", circles({{AT, 3.5f}, {AT + NEXT, 5.5f}})},
        {"a circle too large to share its rows between two alike",
         circles({{AT, 3.5f}, {{200, 200}, 40}, {AT + NEXT, 3.5f}})},
        {"start of play", frame(false)},
        {"Defeat screen", frame(true)},
    };
    for (const Case& c : cases) {
        Offscreen at_once, one_by_one;
        ASSERT_TRUE(open_offscreen(at_once, WINDOW.width, WINDOW.height));
        ASSERT_TRUE(open_offscreen(one_by_one, WINDOW.width, WINDOW.height));
        render_offscreen(at_once, c.list);
        // With one command per list no circle has a predecessor to share rows with, which makes
        // this the reference picture. The commands build up on one target in their original order,
        // the clear coming first where the list begins with it.
        for (const DrawCmd& cmd : c.list.cmds) {
            DrawList single;
            // The text goes along whole, so that a command which refers to it finds the same
            // characters as in the full list.
            single.text = c.list.text;
            single.cmds.push_back(cmd);
            render_offscreen(one_by_one, single);
        }
        EXPECT_TRUE(at_once.pixels == one_by_one.pixels) << c.what;
    }
}

}  // namespace
}  // namespace vimbra
