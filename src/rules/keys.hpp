#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vimbra {

// Keys by their position on a US layout; the arrows are the dedicated arrow keys. Count is no key: it is how many
// there are, so a key added before it reaches every table below, and each table's check fails until it names it.
enum class Key : std::uint8_t { Up, Down, Left, Right, W, A, S, D, R, Count };

constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(Key::Count);

// True when a table's rows name every key once, in Key's order; each table of keys is checked by it at compile time.
template <typename Row, std::size_t N>
constexpr bool covers_every_key(const std::array<Row, N>& table) {
    if (N != KEY_COUNT) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(table[i].key) != i) return false;
    return true;
}

// Each key's names: the browser's KeyboardEvent.code, which names the key's place whatever the layout prints on
// it, and the short name that scripts and traces write.
struct KeyNames {
    Key key;
    std::string_view code;
    std::string_view name;
};

constexpr auto KEY_NAMES = std::to_array<KeyNames>({
    {Key::Up, "ArrowUp", "Up"},
    {Key::Down, "ArrowDown", "Down"},
    {Key::Left, "ArrowLeft", "Left"},
    {Key::Right, "ArrowRight", "Right"},
    {Key::W, "KeyW", "W"},
    {Key::A, "KeyA", "A"},
    {Key::S, "KeyS", "S"},
    {Key::D, "KeyD", "D"},
    {Key::R, "KeyR", "R"},
});
static_assert(covers_every_key(KEY_NAMES));

// The game's key whose name of one kind (&KeyNames::code or &KeyNames::name) is `text`, if any.
constexpr std::optional<Key> key_named(std::string_view text, std::string_view KeyNames::*kind) {
    for (const KeyNames& k : KEY_NAMES)
        if (k.*kind == text) return k.key;
    return std::nullopt;
}

// Which keys are down now, and which went down (not by auto-repeat) since the previous frame.
struct Keys {
    std::uint16_t held = 0;
    std::uint16_t pressed = 0;
};

// The bit that stands for one key in Keys.
constexpr std::uint16_t key_bit(Key key) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(key)); }

// Every key's bit at once.
constexpr std::uint16_t ALL_KEYS = static_cast<std::uint16_t>((1u << KEY_COUNT) - 1);
static_assert(KEY_COUNT <= 16, "Keys holds a bit per key in 16 bits");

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
