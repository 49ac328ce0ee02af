// Compiled by a test that expects the compiler to refuse it: a text with glyphs the font does not bake at its size.
#include "draw/texts.hpp"

constexpr vimbra::BakedText BAKED{"DU VANN!", vimbra::TITLE_SIZE};
constexpr vimbra::BakedText UNBAKED{"HEJ", vimbra::TITLE_SIZE};
