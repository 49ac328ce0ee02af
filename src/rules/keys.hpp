#pragma once

#include <cstdint>

namespace vimbra {

// Keys by their position on a US layout; the arrows are the dedicated arrow keys.
enum class Key : std::uint8_t { Up, Down, Left, Right, W, A, S, D, R };

// Which keys are down now, and which went down (not by auto-repeat) since the previous frame.
struct Keys {
    std::uint16_t held = 0;
    std::uint16_t pressed = 0;
};

// The bit that stands for one key in Keys.
constexpr std::uint16_t key_bit(Key key) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(key)); }

// True while the key is down.
constexpr bool is_held(Keys keys, Key key) { return (keys.held & key_bit(key)) != 0; }

// True in the one frame after the key went down.
constexpr bool was_pressed(Keys keys, Key key) { return (keys.pressed & key_bit(key)) != 0; }

// A key went down. The press stays until the platform clears it after the next frame, so that a key released
// within one frame still counts as pressed; an auto-repeat is no new press.
constexpr void key_down(Keys& keys, Key key, bool repeat) {
    keys.held |= key_bit(key);
    if (!repeat) keys.pressed |= key_bit(key);
}

// A key went up.
constexpr void key_up(Keys& keys, Key key) { keys.held &= static_cast<std::uint16_t>(~key_bit(key)); }

}  // namespace vimbra
