/*
 * Feeds one frame the keys of all sources, then brings the pixels up to date with its draw list.
 */
#include "loop/frame_tail.hpp"

#include <utility>

namespace vimbra {

void run_tail_frame(FrameTail& tail, FrameInput input, const FrameProcedure& frame) {
    input.keys = combined_keys(tail.sources);
    frame(input, tail.list);
    forget_presses(tail.sources);
}

Damage paint_tail_frame(FrameTail& tail, PixelView view) {
    // A null list makes paint_changes paint the whole view.
    const Damage damage = paint_changes(tail.list, tail.pixels_show_shown ? &tail.shown : nullptr, view);
    std::swap(tail.list, tail.shown);
    tail.pixels_show_shown = true;
    return damage;
}

}  // namespace vimbra
