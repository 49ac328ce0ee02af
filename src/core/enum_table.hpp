#pragma once

#include <array>
#include <cstddef>

namespace vimbra {

// True when a table's rows name every value of an enum that ends in Count once, in the enum's order. Each table
// over such an enum is checked by it at compile time, so a value added before Count fails every table's check
// until the table names it.
template <typename Enum, typename Row, std::size_t N>
constexpr bool covers_in_order(const std::array<Row, N>& table, Enum Row::*column) {
    if (N != static_cast<std::size_t>(Enum::Count)) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(table[i].*column) != i) return false;
    return true;
}

}  // namespace vimbra
