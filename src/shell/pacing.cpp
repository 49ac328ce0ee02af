#include "shell/pacing.hpp"

#include <thread>

namespace vimbra {
namespace {

constexpr double FALLBACK_HZ = 60.0;
// Slower than any desktop display, and faster than any: a rate outside is a driver's placeholder, not a display.
constexpr double SLOWEST_HZ = 20.0;
constexpr double FASTEST_HZ = 1000.0;

}  // namespace

PacingClock::duration frame_period(double refresh_hz) {
    const double hz = refresh_hz >= SLOWEST_HZ && refresh_hz <= FASTEST_HZ ? refresh_hz : FALLBACK_HZ;
    return std::chrono::ceil<PacingClock::duration>(std::chrono::duration<double>(1.0 / hz));
}

FramePacer start_pacing(PacingClock::duration period) {
    const PacingClock::time_point now = PacingClock::now();
    return {.period = period, .previous_end = now, .deadline = now + period};
}

float end_frame(FramePacer& pacer) {
    const PacingClock::time_point now = PacingClock::now();
    if (now < pacer.deadline) {
        std::this_thread::sleep_until(pacer.deadline);
        pacer.deadline += pacer.period;
    } else {
        // Fell behind (a stall, a slow present): start a fresh cadence rather than rush to catch up.
        pacer.deadline = now + pacer.period;
    }
    const PacingClock::time_point end = PacingClock::now();
    const float seconds = std::chrono::duration<float>(end - pacer.previous_end).count();
    pacer.previous_end = end;
    return seconds;
}

}  // namespace vimbra
