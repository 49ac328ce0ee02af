// Table cases that name themselves: a case type derives from NamedCase, and gtest prints a failing case by its
// name instead of its bytes; INSTANTIATE_TEST_SUITE_P(..., CaseName{}) names each test after its case too.
#pragma once

#include <concepts>
#include <ostream>
#include <string>

namespace vimbra {

struct NamedCase {
    const char* name;
};

// Found by argument-dependent lookup through the base, and chosen over gtest's own as the more constrained.
template <std::derived_from<NamedCase> Case>
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

}  // namespace vimbra
