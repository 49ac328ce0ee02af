#pragma once

#include <chrono>

namespace vimbra {

// Holds the frame loop to at most 60 frames a second. Without vsync (Xvfb, dummy drivers, a minimized
// window) nothing else would, and the loop would spin a whole core.
struct FramePacer {
    std::chrono::steady_clock::time_point previous_end;
    std::chrono::steady_clock::time_point deadline;
};

// Starts the cadence now, at the end of start-up.
FramePacer start_pacing();

// Sleeps out the rest of the frame; returns the duration of the frame that just ended, in seconds.
float end_frame(FramePacer& pacer);

}  // namespace vimbra
