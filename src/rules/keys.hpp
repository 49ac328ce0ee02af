#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/enum_table.hpp"
#include "core/vector2.hpp"

namespace vimbra {

// Keys by their position on a US layout; the arrows are the dedicated arrow keys. Count is no key: it is how many
// there are, so a key added before it reaches every table below, and each table's check fails until it names it.
enum class Key : std::uint8_t { Up, Down, Left, Right, W, A, S, D, R, Count };

constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(Key::Count);

// True when a table's rows name every key once, in Key's order; each table of keys is checked by it at compile time.
template <typename Row, std::size_t N>
constexpr bool covers_every_key(const std::array<Row, N>& table) {
    return covers_in_order(table, &Row::key);
}

// The key of a table's first row whose `column` is `value`, if any: a key by one of its names.
template <typename Row, std::size_t N, typename Value>
constexpr std::optional<Key> key_where(const std::array<Row, N>& table, Value Row::*column, const Value& value) {
    for (const Row& row : table)
        if (row.*column == value) return row.key;
    return std::nullopt;
}

// The four directions: the arrow and the letter key that steer each way, and its unit vector on the screen, whose
// y grows downward. The order is the steering's: when keys of several directions are held, the first row wins.
struct DirectionKeys {
    Key arrow;
    Key letter;
    Vector2 unit;
};

constexpr std::array<DirectionKeys, 4> DIRECTIONS{{
    {Key::Up, Key::W, {0.0f, -1.0f}},
    {Key::Down, Key::S, {0.0f, 1.0f}},
    {Key::Left, Key::A, {-1.0f, 0.0f}},
    {Key::Right, Key::D, {1.0f, 0.0f}},
}};

// The unit vector a direction key, arrow or letter, steers toward; (0, 0) for R.
constexpr Vector2 direction_of(Key key) {
    for (const DirectionKeys& d : DIRECTIONS)
        if (d.arrow == key || d.letter == key) return d.unit;
    return {};
}

// The arrow key that steers along a unit vector's axis; the vector must be one of the four directions.
constexpr Key arrow_toward(Vector2 unit) {
    for (const DirectionKeys& d : DIRECTIONS)
        if (d.unit == unit) return d.arrow;
    assert(false && "not a unit vector along an axis");
    return Key::Up;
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
