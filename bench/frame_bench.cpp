// Costs of one frame: the game's own work (update and draw list), and painting it into memory with the rasteriser.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>

#include "game/frame.hpp"
#include "raster/damage.hpp"
#include "raster/enlarge.hpp"
#include "raster/offscreen.hpp"

namespace {

using namespace vimbra;

constexpr WindowSettings WINDOW = window_settings();
constexpr FrameInput STEADY{.dt = 1.0f / 60.0f, .keys = {}};

void PlayingFrame(benchmark::State& bench) {
    GameState state;
    DrawList list;
    for (auto _ : bench) {
        run_frame(state, STEADY, list);
        benchmark::DoNotOptimize(list.cmds.data());
    }
    if (!is_playing(state)) bench.SkipWithError("the game ended");
}
BENCHMARK(PlayingFrame);

void EndScreenFrame(benchmark::State& bench) {
    GameState state;
    state.game_over = true;
    DrawList list;
    for (auto _ : bench) {
        run_frame(state, STEADY, list);
        benchmark::DoNotOptimize(list.cmds.data());
    }
}
BENCHMARK(EndScreenFrame);

// One whole frame painted by the rasteriser into a target of the window's size in memory.
void PaintedFrame(benchmark::State& bench, bool game_over) {
    Offscreen target;
    open_offscreen(target, WINDOW.width, WINDOW.height);
    GameState state;
    state.game_over = game_over;
    DrawList list;
    run_frame(state, STEADY, list);
    for (auto _ : bench) {
        render_offscreen(target, list);
        benchmark::DoNotOptimize(target.pixels.data());
    }
}
BENCHMARK_CAPTURE(PaintedFrame, playing, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintedFrame, defeat_screen, true)->Unit(benchmark::kMicrosecond);

// What a window pays per playing frame: the changes against the frame before it found, and only they painted; on a
// desktop with a scale, painted at 1x and then enlarged into the window's pixels.
void DamagedFrame(benchmark::State& bench, int factor) {
    Offscreen target, window;
    open_offscreen(target, WINDOW.width, WINDOW.height);
    open_offscreen(window, WINDOW.width * factor, WINDOW.height * factor);
    GameState state;
    FrameInput input = STEADY;
    input.keys.held = key_bit(Key::Right);
    std::array<DrawList, 2> frames;
    for (int i = 0; i < 30; ++i) run_frame(state, input, frames[0]);
    run_frame(state, input, frames[1]);
    render_offscreen(target, frames[0]);
    long boxes = 0, frames_painted = 0;
    for (auto _ : bench) {
        // Back and forth between two frames in a row, so that the game never ends under the benchmark.
        const DrawList& next = frames[(frames_painted + 1) % 2];
        const Damage damage = find_damage(next, frames[frames_painted % 2], view_of(target));
        if (damage.everything) bench.SkipWithError("the whole frame was painted");
        rasterize(next, view_of(target), damage.used());
        if (factor > 1) enlarge(view_of(target), view_of(window), factor, damage.used());
        boxes += damage.count;
        ++frames_painted;
        benchmark::DoNotOptimize(window.pixels.data());
    }
    bench.counters["boxes"] =
        benchmark::Counter(static_cast<double>(boxes) / static_cast<double>(std::max(frames_painted, 1L)));
}
BENCHMARK_CAPTURE(DamagedFrame, at_1x, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DamagedFrame, at_2x, 2)->Unit(benchmark::kMicrosecond);

// The whole frame enlarged into the window's pixels, as after the window was shown or exposed.
void EnlargedWholeFrame(benchmark::State& bench, int factor) {
    Offscreen target, window;
    open_offscreen(target, WINDOW.width, WINDOW.height);
    open_offscreen(window, WINDOW.width * factor, WINDOW.height * factor);
    GameState state;
    DrawList list;
    run_frame(state, STEADY, list);
    render_offscreen(target, list);
    const PixelBox whole{0, 0, WINDOW.width, WINDOW.height};
    for (auto _ : bench) {
        enlarge(view_of(target), view_of(window), factor, std::span(&whole, 1));
        benchmark::DoNotOptimize(window.pixels.data());
    }
}
BENCHMARK_CAPTURE(EnlargedWholeFrame, at_2x, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EnlargedWholeFrame, at_3x, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
