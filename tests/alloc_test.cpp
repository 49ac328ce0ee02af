// Steady frames allocate nothing: counted exactly with a replaced operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game/frame.hpp"
#include "loop/frame_loop.hpp"
#include "raster/offscreen.hpp"

namespace {

// Counts for the whole process, gtest's own allocations included, so one reading means nothing and
// the tests compare two.
std::atomic<long> allocations{0};

}  // namespace

// The default array and nothrow forms call this one, so they are counted too. A request for 0
// bytes becomes 1, because malloc(0) may return null while operator new must return a real pointer
// or throw.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vimbra {
namespace {

constexpr FrameInput STEADY{.dt = 1.0f / 60.0f, .keys = {}};

// Allocations made by `frames` steps of a frame, after a warm-up.
template <typename Step>
long allocations_in(int frames, Step step) {
    // The warm-up, 2 seconds of game time at 1/60, lets buffers that live across steps grow to
    // their lasting size before the count starts.
    for (int i = 0; i < 120; ++i) step();
    const long before = allocations;
    for (int i = 0; i < frames; ++i) step();
    return allocations - before;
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
        // Declared outside the step, so all 720 runs reuse its storage; a list made inside would
        // allocate each time.
        DrawList list;
        EXPECT_EQ(allocations_in(600, [&] { run_frame(state, STEADY, list); }), 0) << c.what;
        // Proves that the state was still the one the case names after 720 frames, and not an end
        // screen counted as play.
        EXPECT_EQ(is_playing(state), !c.game_over && !c.won) << c.what;
    }
}

TEST(Allocations, PaintingSteadyFramesMakesNone) {
    Offscreen target;
    ASSERT_TRUE(open_offscreen(target, window_settings().width, window_settings().height));
    for (const bool over : {false, true}) {
        const char* what = over ? "Defeat screen" : "playing";
        GameState state;
        state.game_over = over;
        DrawList list;
        EXPECT_EQ(allocations_in(300,
                                 [&] {
                                     run_frame(state, STEADY, list);
                                     render_offscreen(target, list);
                                 }),
                  0)
            << what << ", whole";
        // As both platforms do: only where the frame differs from the one before it.
        state = GameState{};
        state.game_over = over;
        FrameLoop loop;
        // Built before the counting starts, so an allocation made in building it does not count
        // against the frames.
        const FrameProcedure frame = [&](const FrameInput& input, DrawList& into) { run_frame(state, input, into); };
        EXPECT_EQ(allocations_in(300,
                                 [&] {
                                     // The frame must run before it is painted, since the loop
                                     // carries the draw lists from one call to the other.
                                     run_loop_frame(loop, STEADY, frame);
                                     paint_loop_frame(loop, view_of(target));
                                 }),
                  0)
            << what << ", changes";
    }
    close_offscreen(target);
}

}  // namespace
}  // namespace vimbra
