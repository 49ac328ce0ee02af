// The changed boxes between two frames: where two draw lists can paint differently, and that repainting only
// there gives the same picture as painting all of the second.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <utility>

#include "game/frame.hpp"
#include "raster/damage.hpp"
#include "render_support.hpp"

namespace vimbra {
namespace {

// Paints `next` over the picture of `shown` only where the damage says, and checks that against painting it all.
void expect_damage_repaints_the_picture(const DrawList& shown, const DrawList& next, const std::string& what) {
    // `kept` gets the old picture and is then patched; `fresh` is painted from nothing and serves
    // as the reference.
    Offscreen kept, fresh;
    ASSERT_TRUE(open_offscreen(kept, WINDOW.width, WINDOW.height));
    ASSERT_TRUE(open_offscreen(fresh, WINDOW.width, WINDOW.height));
    render_offscreen(kept, shown);
    const Damage damage = find_damage(next, shown, view_of(kept));
    // With `everything` set, the boxes are not used and the whole list is painted instead.
    if (damage.everything)
        render_offscreen(kept, next);
    else
        rasterize(next, view_of(kept), damage.used());
    render_offscreen(fresh, next);
    // Compares pixel for pixel with no tolerance, so one stale pixel outside the boxes or one
    // shape blended twice fails.
    EXPECT_TRUE(kept.pixels == fresh.pixels) << what;
}

// Adds up width times height, with x1 and y1 exclusive: a box from (10, 20) to (16, 26) counts 36
// pixels. Overlapping boxes would be counted twice, but the test below demands that there are
// none.
long damaged_area(const Damage& damage) {
    long total = 0;
    for (const PixelBox& b : damage.used()) total += static_cast<long>(b.x1 - b.x0) * (b.y1 - b.y0);
    return total;
}

TEST(Raster, DamageIsWhereTwoListsPaintDifferently) {
    // A small scene: a wall, 24 pellets, a figure that may be translucent, and the score.
    const auto scene = [](float figure_x, int score, int pellets = 24, float figure_alpha = 1.0f) {
        DrawList list;
        clear_surface(list, BLACK);
        fill_rect(list, {32, 32}, {32, 32}, DARK_BLUE);
        rect_outline(list, {32, 32}, {32, 32}, 2, BLUE);
        // `pellets` removes even-numbered discs from the end: 24 keeps all, 22 drops number 22
        // alone, and 0 drops the twelve even ones while the odd ones stay. The twelve gaps lie
        // apart, with a pellet between neighbours.
        for (int k = 0; k < 24; ++k)
            if (k < pellets || k % 2 == 1)
                fill_circle(list,
                            {48.0f + 48.0f * static_cast<float>(k % 12),
                             48.0f + 24.0f * static_cast<float>(k % 3) + 120.0f * static_cast<float>(k / 12)},
                            3, CREAM);
        fill_circle(list, {figure_x, 48}, 14, {0.99f, 0.98f, 0, figure_alpha});
        draw_text(list, "Poäng: " + std::to_string(score), {10, 24}, 24, WHITE);
        return list;
    };
    // Has no clear at its start, so its picture depends on what the surface held before, and even
    // two equal lists need a full repaint.
    DrawList without_clear;
    fill_circle(without_clear, {48, 48}, 14, YELLOW);
    DrawList other_clear = scene(48, 10);
    // The clear is the scene's first command, so this changes the background and leaves the rest
    // equal.
    other_clear.cmds.front().color = DARK_BLUE;
    DrawList banded = scene(48, 10);
    fill_rect(banded, {0, 160}, {static_cast<float>(WINDOW.width), 96}, TRANSLUCENT_BLACK);
    draw_text(banded, "Förlust", {200, 220}, 48, WHITE);
    // Nine translucent boxes: the last, when there is no room left, joins the small one under it, and that union
    // crosses the wide one, so the two must become one as well.
    const auto scattered = [](Rgba colour) {
        // The last box and the one at (150, 200) join into x 150 to 156, y 50 to 206. That crosses
        // the wide box, which covers x 0 to 300, y 100 to 110, so a second merge must follow and
        // the count ends below the limit.
        DrawList list;
        clear_surface(list, BLACK);
        fill_rect(list, {0, 100}, {300, 10}, colour);
        fill_rect(list, {150, 200}, {6, 6}, colour);
        for (int k = 0; k < 6; ++k) fill_rect(list, {400.0f + 30.0f * static_cast<float>(k), 300}, {6, 6}, colour);
        fill_rect(list, {150, 50}, {6, 6}, colour);
        return list;
    };
    const auto none = [](const Damage& d) { return !d.everything && d.count == 0; };
    // A figure of radius 14 covers about 28 x 28 = 784 pixels, so 4000 has room for its old and
    // new place but not for a large part of the scene.
    const auto small = [](const Damage& d) { return !d.everything && d.count > 0 && damaged_area(d) < 4000; };
    const auto everything = [](const Damage& d) { return d.everything; };
    // Exactly the limit: more places changed than there are boxes, and they were joined without
    // giving up on boxes altogether.
    const auto merged = [](const Damage& d) { return !d.everything && d.count == Damage::MAX_BOXES; };
    const auto merged_less = [](const Damage& d) { return !d.everything && d.count < Damage::MAX_BOXES; };
    struct Case {
        const char* what;
        DrawList shown, next;
        bool (*expected)(const Damage&);
    } const cases[] = {
        {"a frozen scene", scene(48, 10), scene(48, 10), none},
        {"the figure moved over the wall", scene(48, 10), scene(50.5f, 10), small},
        {"a translucent figure moved", scene(48, 10, 24, 0.5f), scene(51, 10, 24, 0.5f), small},
        {"the score changed", scene(48, 10), scene(48, 20), small},
        {"a pellet eaten", scene(48, 10), scene(48, 10, 22), small},
        {"every other pellet eaten, too many places for a box each", scene(48, 10), scene(60, 70, 0), merged},
        {"a union that crosses another box", scattered({1, 1, 1, 0.5f}), scattered({0, 1, 0, 0.5f}), merged_less},
        {"a translucent band over the scene", scene(48, 10), banded, nullptr},
        {"the band gone", banded, scene(48, 10), nullptr},
        {"the clear in another colour", scene(48, 10), other_clear, everything},
        {"nothing clears the older pixels", without_clear, without_clear, everything},
        {"an empty list", DrawList{}, scene(48, 10), everything},
    };
    for (const Case& c : cases) {
        Offscreen target;
        ASSERT_TRUE(open_offscreen(target, WINDOW.width, WINDOW.height));
        const Damage damage = find_damage(c.next, c.shown, view_of(target));
        // A case with nullptr makes no demand on the number or size of the boxes; the overlap and
        // picture checks below still apply to it.
        if (c.expected != nullptr) {
            EXPECT_TRUE(c.expected(damage)) << c.what << ": " << damaged_area(damage);
        }
        // Two boxes are apart if one ends where the other starts or before, on either axis. The
        // ends are exclusive, so boxes that touch pass.
        for (const PixelBox& a : damage.used())
            for (const PixelBox& b : damage.used())
                EXPECT_TRUE(&a == &b || a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0)
                    << c.what << ": boxes overlap, so a translucent shape would blend twice";
        expect_damage_repaints_the_picture(c.shown, c.next, c.what);
    }
}

// Carries one surface through 1500 frames, so an error in any frame's damage stays in the picture
// and shows up. This covers sequences of changes that the hand-made pairs above don't.
TEST(Raster, RepaintingOnlyTheDamageOfEachFrameOfAGameGivesItsWholePicture) {
    // Random play, restarted after each end, holding a random direction for a random stretch of frames.
    std::mt19937 random(7);
    // The fixed seed and the plain modulo below give the same directions in each run, so a failing
    // frame number can be reproduced.
    GameState state;
    DrawList shown, next;
    FrameInput input{.dt = 1.0f / 60.0f, .keys = {}};
    run_frame(state, input, shown);
    Offscreen kept, fresh;
    ASSERT_TRUE(open_offscreen(kept, WINDOW.width, WINDOW.height));
    ASSERT_TRUE(open_offscreen(fresh, WINDOW.width, WINDOW.height));
    // Sets up the loop's invariant: at the start of each round `kept` holds the full picture of
    // `shown`.
    render_offscreen(kept, shown);
    constexpr std::array directions{Key::Up, Key::Down, Key::Left, Key::Right};
    int partial = 0, ends = 0;
    constexpr int FRAMES = 1500;
    for (int frame = 0; frame < FRAMES; ++frame) {
        if (frame % 20 == 0) input.keys.held = key_bit(directions[random() % directions.size()]);
        // A press lasts one frame, so it is cleared before the restart check may set it again; the
        // held direction stays.
        input.keys.pressed = 0;
        // Restarting on multiples of 60 leaves most end screens up for several frames, so
        // unchanged frames are checked too. A game that ends at frame 130 restarts at frame 180.
        if (!is_playing(state) && frame % 60 == 0) {
            input.keys.pressed = key_bit(Key::R);
            ++ends;
        }
        run_frame(state, input, next);
        const Damage damage = find_damage(next, shown, view_of(kept));
        if (damage.everything)
            render_offscreen(kept, next);
        else
            rasterize(next, view_of(kept), damage.used());
        partial += damage.everything ? 0 : 1;
        render_offscreen(fresh, next);
        // Stops at the first difference, because later frames build on `kept` and would only
        // repeat the error.
        ASSERT_TRUE(kept.pixels == fresh.pixels) << "frame " << frame;
        // Makes the frame just painted the one to compare with next, as the invariant needs, and
        // keeps both lists' storage instead of copying.
        std::swap(next, shown);
    }
    EXPECT_GT(ends, 0) << "no game ended, so no end screen was checked";
    // More than 1350 of the 1500 frames must be repainted by boxes; otherwise a find_damage that
    // often answers `everything` would pass the picture check without testing much.
    EXPECT_GT(partial, FRAMES * 9 / 10) << "most frames change a few figures only";
}

}  // namespace
}  // namespace vimbra
