#pragma once

#include <chrono>

namespace vimbra {

using PacingClock = std::chrono::steady_clock;

// Holds the frame loop to one frame per refresh of the display that shows the window. The window's surface has no
// vsync, so without this nothing would, and the loop would spin a whole core (also while hidden).
struct FramePacer {
    PacingClock::duration period;
    PacingClock::time_point previous_end;
    PacingClock::time_point deadline;
};

// The frame period for a display refreshing `refresh_hz` times a second, rounded up so that the loop never runs
// faster than the display. A rate that no display has (0 for unknown, negative, NaN, absurdly high) gives 60 Hz.
PacingClock::duration frame_period(double refresh_hz);

// Starts the cadence now, at the end of start-up.
FramePacer start_pacing(PacingClock::duration period);

// Sleeps out the rest of the frame; returns the duration of the frame that just ended, in seconds.
float end_frame(FramePacer& pacer);

}  // namespace vimbra
