// The line format of scripted frames, shared by the golden traces and the browser tests' scripts: a frame's
// duration in seconds, then the keys held and the keys pressed, each as short names joined by '+', or '-' for none.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "game/frame.hpp"

namespace vimbra {

// Each key's short name, which scripts and traces write.
struct KeyName {
    Key key;
    std::string_view name;
};

constexpr auto KEY_NAMES = std::to_array<KeyName>({
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::W, "W"},
    {Key::A, "A"},
    {Key::S, "S"},
    {Key::D, "D"},
    {Key::R, "R"},
});
static_assert(covers_every_key(KEY_NAMES));

// The game's key whose short name is `name`, if any.
constexpr std::optional<Key> key_named(std::string_view name) { return key_where(KEY_NAMES, &KeyName::name, name); }

// A key's short name.
constexpr std::string_view key_name(Key key) { return KEY_NAMES[static_cast<std::size_t>(key)].name; }

// The key bits of a '+'-joined list of short names, '-' for none; false on an unknown or missing name.
inline bool read_key_names(std::string_view text, std::uint16_t& bits) {
    bits = 0;
    if (text == "-") return true;
    for (;;) {
        const std::size_t end = text.find('+');
        const std::optional<Key> key = key_named(text.substr(0, end));
        if (!key) return false;
        bits |= key_bit(*key);
        if (end == std::string_view::npos) return true;
        text.remove_prefix(end + 1);
    }
}

// Writes what read_key_names reads.
inline std::string key_names(std::uint16_t bits) {
    std::string names;
    for (const KeyName& k : KEY_NAMES)
        if (bits & key_bit(k.key)) {
            if (!names.empty()) names += '+';
            names += k.name;
        }
    return names.empty() ? "-" : names;
}

// Reads "DT HELD PRESSED" into the input; the rest of the line stays in the stream. The duration is read as a
// double and then narrowed, as the browser's timestamps are; a float written in hex comes back exactly.
inline bool read_frame_input(std::istream& fields, FrameInput& input) {
    std::string dt, held, pressed;
    if (!(fields >> dt >> held >> pressed)) return false;
    char* end = nullptr;
    const double seconds = std::strtod(dt.c_str(), &end);
    if (end != dt.c_str() + dt.size()) return false;
    input.dt = static_cast<float>(seconds);
    return read_key_names(held, input.keys.held) && read_key_names(pressed, input.keys.pressed);
}

}  // namespace vimbra
