/*
 * Merges keyboard, touch and controllers into one set of keys by OR-ing their bits. Each source
 * keeps its own bits; a frame reads them through combined_keys and then calls forget_presses, so a
 * press counts once while a held key stays held.
 */
#include "input/key_sources.hpp"

namespace vimbra {

Keys combined_keys(const KeySources& sources) {
    Keys keys{.held = static_cast<std::uint16_t>(sources.keyboard.held | sources.touch.keys.held),
              .pressed = static_cast<std::uint16_t>(sources.keyboard.pressed | sources.touch.keys.pressed)};
    // Unplugged slots are read too: they hold nothing, but a press made just before unplugging
    // must still count.
    for (const PadSlot& slot : sources.pads) {
        keys.held |= slot.pad.keys.held;
        keys.pressed |= slot.pad.keys.pressed;
    }
    return keys;
}

void forget_presses(KeySources& sources) {
    sources.keyboard.pressed = 0;
    sources.touch.keys.pressed = 0;
    for (PadSlot& slot : sources.pads) slot.pad.keys.pressed = 0;
}

void release_all(KeySources& sources) {
    sources.keyboard.held = 0;
    release_touch(sources.touch);
    for (PadSlot& slot : sources.pads) release_pad(slot.pad);
}

Pad* plug_pad(KeySources& sources, int id) {
    // Looked up first, so that plugging in the same id twice does not take a second slot.
    if (Pad* pad = find_pad(sources, id)) return pad;
    for (PadSlot& slot : sources.pads)
        if (!slot.plugged) {
            const Keys pressed{.held = 0, .pressed = slot.pad.keys.pressed};  // an unplugged one's last presses
            // Replacing the whole slot keeps the previous controller's stick and let_go from
            // carrying over to the new one.
            slot = {.plugged = true, .id = id, .pad = {}};
            slot.pad.keys = pressed;
            return &slot.pad;
        }
    return nullptr;
}

Pad* find_pad(KeySources& sources, int id) {
    for (PadSlot& slot : sources.pads)
        if (slot.plugged && slot.id == id) return &slot.pad;
    return nullptr;
}

void unplug_pad(KeySources& sources, int id) {
    for (PadSlot& slot : sources.pads)
        if (slot.plugged && slot.id == id) {
            slot.plugged = false;
            slot.pad.keys.held = 0;
        }
}

bool any_pad(const KeySources& sources) {
    for (const PadSlot& slot : sources.pads)
        if (slot.plugged) return true;
    return false;
}

}  // namespace vimbra
