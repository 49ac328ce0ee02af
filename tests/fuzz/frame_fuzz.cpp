// Turns arbitrary bytes into key states and frame durations for the real frame procedure, and checks the
// game's invariants after every frame.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "invariants.hpp"

namespace {

constexpr std::size_t BYTES_PER_FRAME = 4;

// Durations the shell can produce: 0 up to a one-second stall, finely graded near ordinary frames.
float duration_from(std::uint16_t bits) {
    const float unit = static_cast<float>(bits) / 65535.0f;
    return unit * unit;  // most values are short frames, some reach a second
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vimbra::GameState state;
    vimbra::InvariantChecker checker;
    vimbra::DrawList list;
    std::uint16_t held = 0;
    for (std::size_t at = 0; at + BYTES_PER_FRAME <= size; at += BYTES_PER_FRAME) {
        const std::uint16_t keys = static_cast<std::uint16_t>((data[at] | data[at + 1] << 8) & vimbra::ALL_KEYS);
        const vimbra::Keys input_keys{.held = keys, .pressed = static_cast<std::uint16_t>(keys & ~held)};
        held = keys;
        const float dt = duration_from(static_cast<std::uint16_t>(data[at + 2] | data[at + 3] << 8));
        const std::string fault = vimbra::run_checked_frame(checker, state, {dt, input_keys}, list);
        if (!fault.empty()) {
            std::fprintf(stderr, "frame %zu: %s\n", at / BYTES_PER_FRAME, fault.c_str());
            std::abort();
        }
    }
    return 0;
}
