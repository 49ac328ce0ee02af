// Costs of one frame: the game's own work (update and draw list), and painting it into memory with the rasteriser.
#include <benchmark/benchmark.h>

#include "main/frame.hpp"
#include "shell/offscreen.hpp"

namespace {

using namespace vimbra;

constexpr FrameInput STEADY{.dt = 1.0f / 60.0f, .keys = {}, .surface = {608, 416}};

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

// One whole frame painted by the rasteriser into a 608 x 416 target in memory.
void PaintedFrame(benchmark::State& bench, bool game_over) {
    Offscreen target;
    open_offscreen(target, 608, 416);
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

}  // namespace

BENCHMARK_MAIN();
