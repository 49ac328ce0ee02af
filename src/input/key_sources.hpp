#pragma once

#include <array>
#include <cstddef>

#include "input/pad.hpp"
#include "input/touch.hpp"
#include "rules/keys.hpp"

namespace vimbra {

// How many controllers play at once; one more that is plugged in is ignored until another is unplugged.
constexpr std::size_t MAX_PADS = 8;

// A controller's place among the sources, found by the platform's own number for it.
struct PadSlot {
    bool plugged = false;
    int id = 0;
    Pad pad;
};

// Every way of holding the game's keys, each holding its own: a key is held while any source holds it, so one
// source letting go of a key never releases it for another that still holds it.
struct KeySources {
    Keys keyboard;
    Touch touch;
    std::array<PadSlot, MAX_PADS> pads;
};

// What the frame sees: the keys any source holds, and those any pressed since the last frame.
Keys combined_keys(const KeySources& sources);

// After a frame: its presses have counted once.
void forget_presses(KeySources& sources);

// The window lost the focus or was hidden: nothing is held any longer, a swipe in progress is forgotten, and what
// was pressed still counts in the next frame.
void release_all(KeySources& sources);

// The controller the platform calls `id`, now plugged in; null when every place is taken. A controller already
// plugged in keeps its place and its state.
Pad* plug_pad(KeySources& sources, int id);

// The plugged-in controller the platform calls `id`, or null.
Pad* find_pad(KeySources& sources, int id);

// The controller was unplugged: what it held is released; what it pressed still counts in the next frame.
void unplug_pad(KeySources& sources, int id);

// True while any controller is plugged in.
bool any_pad(const KeySources& sources);

}  // namespace vimbra
