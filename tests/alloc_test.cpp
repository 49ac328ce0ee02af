// Steady frames allocate nothing: counted exactly with a replaced operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game/frame.hpp"
#include "raster/damage.hpp"
#include "raster/offscreen.hpp"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vimbra {
namespace {

constexpr FrameInput STEADY{.dt = 1.0f / 60.0f, .keys = {}, .surface = {608, 416}};

// Allocations made by `frames` frames of the state, each handed to `paint`, after a warm-up.
template <typename Paint>
long allocations_in(GameState& state, DrawList& list, int frames, Paint paint) {
    for (int i = 0; i < 120; ++i) {
        run_frame(state, STEADY, list);
        paint(list);
    }
    const long before = allocations;
    for (int i = 0; i < frames; ++i) {
        run_frame(state, STEADY, list);
        paint(list);
    }
    return allocations - before;
}

long allocations_in(GameState& state, DrawList& list, int frames) {
    return allocations_in(state, list, frames, [](const DrawList&) {});
}

TEST(Allocations, SteadyPlayingAndEndScreenFramesMakeNone) {
    struct Case {
        const char* what;
        bool game_over, won;
    } const cases[] = {{"playing", false, false},
                       {"Defeat screen", true, false},
                       {"Victory screen", false, true},
                       {"both screens", true, true}};
    for (const Case& c : cases) {
        GameState state;
        state.game_over = c.game_over;
        state.won = c.won;
        DrawList list;
        EXPECT_EQ(allocations_in(state, list, 600), 0) << c.what;
        EXPECT_EQ(is_playing(state), !c.game_over && !c.won) << c.what;
    }
}

TEST(Allocations, PaintingSteadyFramesMakesNone) {
    Offscreen target;
    ASSERT_TRUE(open_offscreen(target, 608, 416));
    DrawList shown;
    const auto whole = [&](const DrawList& list) { render_offscreen(target, list); };
    // As the window does: only where the frame differs from the one before it.
    const auto changes = [&](const DrawList& list) {
        const Damage damage = find_damage(list, shown, view_of(target));
        if (damage.everything)
            render_offscreen(target, list);
        else
            rasterize(list, view_of(target), damage.used());
        shown = list;  // both lists keep their capacity
    };
    for (const bool over : {false, true}) {
        GameState state;
        state.game_over = over;
        DrawList list;
        EXPECT_EQ(allocations_in(state, list, 300, whole), 0) << (over ? "Defeat screen" : "playing") << ", whole";
        state = GameState{};
        state.game_over = over;
        EXPECT_EQ(allocations_in(state, list, 300, changes), 0) << (over ? "Defeat screen" : "playing") << ", changes";
    }
    close_offscreen(target);
}

}  // namespace
}  // namespace vimbra
