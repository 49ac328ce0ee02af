/*
 * Runs a frame on the merged keys, then paints what changed since the frame last shown.
 */
#include "loop/frame_loop.hpp"

#include <utility>

namespace vimbra {

void run_loop_frame(FrameLoop& loop, FrameInput input, const FrameProcedure& frame) {
    input.keys = combined_keys(loop.sources);
    frame(input, loop.list);
    forget_presses(loop.sources);
}

Damage paint_loop_frame(FrameLoop& loop, PixelView view) {
    const Damage damage = paint_changes(loop.list, loop.shown_on_pixels ? &loop.shown : nullptr, view);
    // `list` now holds older commands, which the next frame must reset before drawing.
    std::swap(loop.list, loop.shown);
    loop.shown_on_pixels = true;
    return damage;
}

}  // namespace vimbra
