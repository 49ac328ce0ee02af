// The keys a table case names, as the bits of Keys.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/keys.hpp"

namespace vimbra {

inline std::uint16_t key_bits(const std::vector<Key>& keys) {
    std::uint16_t bits = 0;
    for (Key k : keys) bits |= key_bit(k);
    return bits;
}

}  // namespace vimbra
