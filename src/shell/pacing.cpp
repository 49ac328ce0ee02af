#include "shell/pacing.hpp"

#include <thread>

namespace vimbra {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto FRAME_PERIOD = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));

}  // namespace

FramePacer start_pacing() {
    const Clock::time_point now = Clock::now();
    return {now, now + FRAME_PERIOD};
}

float end_frame(FramePacer& pacer) {
    const Clock::time_point now = Clock::now();
    if (now < pacer.deadline) {
        std::this_thread::sleep_until(pacer.deadline);
        pacer.deadline += FRAME_PERIOD;
    } else {
        // Fell behind (a stall, a slow present): start a fresh cadence rather than rush to catch up.
        pacer.deadline = now + FRAME_PERIOD;
    }
    const Clock::time_point end = Clock::now();
    const float seconds = std::chrono::duration<float>(end - pacer.previous_end).count();
    pacer.previous_end = end;
    return seconds;
}

}  // namespace vimbra
