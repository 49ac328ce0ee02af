#include "loop/frame_tail.hpp"

#include <utility>

namespace vimbra {

void run_tail_frame(FrameTail& tail, FrameInput input, const FrameProcedure& frame) {
    input.keys = tail.keys;
    frame(input, tail.list);
    tail.keys.pressed = 0;
}

Damage paint_tail_frame(FrameTail& tail, PixelView view) {
    const Damage damage = paint_changes(tail.list, tail.pixels_show_shown ? &tail.shown : nullptr, view);
    std::swap(tail.list, tail.shown);
    tail.pixels_show_shown = true;
    return damage;
}

}  // namespace vimbra
