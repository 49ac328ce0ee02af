#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vimbra {

// Keys by their position on a US layout; the arrows are the dedicated arrow keys.
enum class Key : std::uint8_t { Up, Down, Left, Right, W, A, S, D, R };

// Each key's names: the browser's KeyboardEvent.code, which names the key's place whatever the layout prints on
// it, and the short name that scripts and traces write.
struct KeyNames {
    Key key;
    std::string_view code;
    std::string_view name;
};

constexpr std::array<KeyNames, 9> KEY_NAMES{{
    {Key::Up, "ArrowUp", "Up"},
    {Key::Down, "ArrowDown", "Down"},
    {Key::Left, "ArrowLeft", "Left"},
    {Key::Right, "ArrowRight", "Right"},
    {Key::W, "KeyW", "W"},
    {Key::A, "KeyA", "A"},
    {Key::S, "KeyS", "S"},
    {Key::D, "KeyD", "D"},
    {Key::R, "KeyR", "R"},
}};

// The game's key whose name of one kind (&KeyNames::code or &KeyNames::name) is `text`, or false for none.
constexpr bool key_named(std::string_view text, std::string_view KeyNames::*kind, Key& key) {
    for (const KeyNames& k : KEY_NAMES)
        if (k.*kind == text) {
            key = k.key;
            return true;
        }
    return false;
}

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
