#include "trace.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "golden.hpp"
#include "named_case.hpp"

namespace vimbra {
namespace {

// What a trace must go through, so that a regenerated one cannot quietly lose its point.
struct TraceCase : NamedCase {
    const char* file;  // in golden/traces, less ".txt"; also its script's name
    bool empty_and_long_frames;
    bool capture_and_restart;
};

class GoldenTrace : public ::testing::TestWithParam<TraceCase> {};

// Replays the input of every line through the frame procedure and compares the whole line, state included.
TEST_P(GoldenTrace, EveryFrameMatchesExactly) {
    const TraceCase& c = GetParam();
    const std::string path = std::string(VIMBRA_TRACE_DIR "/") + c.file + ".txt";
    if (regenerating_golden()) {
        const std::vector<TraceScript> scripts = trace_scripts();
        const auto script = std::find_if(scripts.begin(), scripts.end(), [&](const auto& s) { return s.name == c.file; });
        ASSERT_NE(script, scripts.end()) << "no script writes " << c.file;
        std::ofstream out(path, std::ios::binary);
        ASSERT_TRUE(out << trace_text(*script) && out.flush()) << "cannot write " << path;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path;
    GameState state;
    DrawList list;
    int frame = 0, number = 0;
    bool empty_frame = false, long_frame = false, captured = false, restarted = false;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line.front() == '#') continue;
        FrameInput input;
        ASSERT_TRUE(parse_trace_input(line, input)) << path << ":" << number << ": no frame input";
        const bool on_end_screen = !is_playing(state);
        run_frame(state, input, list);
        ASSERT_EQ(trace_line(frame, input, state), line)
            << c.file << ": frame " << frame << " is the first that differs (" << path << ":" << number << ")";
        empty_frame |= input.dt == 0.0f;
        long_frame |= input.dt > 0.36f;  // a step of the player long enough to cross a wall
        captured |= state.game_over;
        restarted |= on_end_screen && is_playing(state);
        ++frame;
    }
    EXPECT_GE(frame, 100);
    if (c.empty_and_long_frames) {
        EXPECT_TRUE(empty_frame && long_frame) << "the trace should hold a frame of 0 s and one over 0.36 s";
    }
    if (c.capture_and_restart) {
        EXPECT_TRUE(captured && restarted) << "the trace should end a game by capture and restart it";
        EXPECT_TRUE(is_playing(state));
    }
}

INSTANTIATE_TEST_SUITE_P(Traces, GoldenTrace,
                         ::testing::Values(TraceCase{"Steady60Hz", "steady-60hz", false, false},
                                           TraceCase{"Jittery", "jittery", true, false},
                                           TraceCase{"CaptureAndRestart", "capture-and-restart", false, true}),
                         CaseName{});

}  // namespace
}  // namespace vimbra
