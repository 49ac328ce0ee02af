#pragma once

#include <cstddef>

namespace vimbra {

// The game's font (DejaVu Sans Mono Bold), embedded at build time.
extern const unsigned char FONT_DATA[];
extern const std::size_t FONT_DATA_SIZE;

}  // namespace vimbra
