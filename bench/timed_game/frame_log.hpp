#pragma once

#include <cstdio>
#include <vector>

#include "shell/pacing.hpp"

// The duration of every frame of a bench program, written on standard error when its window closes, for the
// spread of frame durations that bench/compare.cpp reports.
struct FrameLog {
    vimbra::PacingClock::duration period{};
    std::vector<float> durations;
};

// Room for an hour at 240 Hz, reserved up front so that the frames measured allocate nothing.
inline FrameLog start_frame_log(vimbra::PacingClock::duration period) {
    FrameLog log{.period = period, .durations = {}};
    log.durations.reserve(3600 * 240);
    return log;
}

inline void record_frame(FrameLog& log, float seconds) {
    if (log.durations.size() < log.durations.capacity()) log.durations.push_back(seconds);
}

// "period SECONDS", then one duration in seconds a line, each in 9 significant digits: what a float needs to be read
// back as the same float, so that the tests replay the very durations the game had (9 places after the point
// would not do for a frame shorter than 1/64 s).
inline void write_frame_log(const FrameLog& log) {
    std::fprintf(stderr, "period %.9f\n", std::chrono::duration<double>(log.period).count());
    for (const float seconds : log.durations) std::fprintf(stderr, "%.9g\n", static_cast<double>(seconds));
}
