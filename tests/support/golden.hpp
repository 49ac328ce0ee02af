// The golden traces and frames are checked by their tests, and rewritten by the same tests when
// scripts/regenerate-golden sets VIMBRA_REGENERATE_GOLDEN: one way for both, only when a change is meant.
#pragma once

#include <cstdlib>

namespace vimbra {

inline bool regenerating_golden() { return std::getenv("VIMBRA_REGENERATE_GOLDEN") != nullptr; }

}  // namespace vimbra
