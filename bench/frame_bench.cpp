// Costs of one frame: the game's own work (update and draw list), and painting it with the software renderer.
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

void SoftwareRenderedFrame(benchmark::State& bench) {
    Offscreen target;
    if (!open_offscreen(target, 608, 416)) {
        bench.SkipWithError(SDL_GetError());
        return;
    }
    GameState state;
    DrawList list;
    run_frame(state, STEADY, list);
    render_offscreen(target, list);  // builds the glyph atlas once
    for (auto _ : bench) render_offscreen(target, list);
    close_offscreen(target);
}
BENCHMARK(SoftwareRenderedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
