#pragma once

#include <functional>

#include "draw/draw_list.hpp"
#include "game/frame.hpp"
#include "input/key_sources.hpp"
#include "raster/damage.hpp"

namespace vimbra {

// Called once per displayed frame: reads the input and fills the draw list.
using FrameProcedure = std::function<void(const FrameInput&, DrawList&)>;

// The frame loop's part that both platforms share, and what it keeps from one frame to the next: the keys its
// sources hold and pressed since the last frame, and the draw lists of the frame being made and of the frame the
// pixels show.
struct FrameLoop {
    KeySources sources;
    DrawList list;
    DrawList shown;
    bool shown_on_pixels = false;  // false: the pixels show something else, and the next frame is painted whole
};

// Runs one frame on the keys of all sources gathered since the last, then forgets their presses: a key released
// within one frame has counted once.
void run_loop_frame(FrameLoop& loop, FrameInput input, const FrameProcedure& frame);

// Paints the frame over pixels that show `shown` where the two differ (everywhere when they may show something
// else), and keeps the frame as the one shown. Both lists keep their capacity, so steady frames allocate nothing.
Damage paint_loop_frame(FrameLoop& loop, PixelView view);

}  // namespace vimbra
