// The portable game answers the unwinder's _dl_find_object itself, where glibc is older than 2.35: its answers must
// be glibc's own. Here, on a newer glibc, both answer for addresses across the loaded objects.
#include "shell/loaded_object.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>

#include "named_case.hpp"

namespace {

int in_this_program() { return 1; }
int in_this_programs_data = 0;

// A function rather than a stored address, so that it is worked out while the test runs; TheStack
// needs a frame that is live then.
struct AddressCase : vimbra::NamedCase {
    const void* (*address)();
};

class LoadedObjectCase : public ::testing::TestWithParam<AddressCase> {};

// The stack and null belong to no loaded object, so these cases cover the answer "not found".
INSTANTIATE_TEST_SUITE_P(
    Addresses, LoadedObjectCase,
    ::testing::Values(AddressCase{"TheProgramsCode", [] { return reinterpret_cast<const void*>(&in_this_program); }},
                      AddressCase{"TheProgramsData", [] { return static_cast<const void*>(&in_this_programs_data); }},
                      AddressCase{"LibcsCode", [] { return reinterpret_cast<const void*>(&std::fputs); }},
                      AddressCase{"TheCxxRuntimesCode", [] { return reinterpret_cast<const void*>(&std::terminate); }},
                      AddressCase{"TheStack", [] { return static_cast<const void*>(__builtin_frame_address(0)); }},
                      AddressCase{"Null", [] { return static_cast<const void*>(nullptr); }}),
    vimbra::CaseName{});

TEST_P(LoadedObjectCase, FindsWhatGlibcsDlFindObjectFinds) {
    void* address = const_cast<void*>(GetParam().address());
    dl_find_object glibc{};
    // glibc returns 0 when it finds the object and -1 when it does not.
    const bool glibc_found = _dl_find_object(address, &glibc) == 0;
    vimbra::LoadedObject ours;
    const bool found = vimbra::find_loaded_object(address, ours);

    // Agreeing that there is no object is a pass too, and ends the test, as there are then no
    // fields to compare.
    ASSERT_EQ(found, glibc_found);
    if (!found) return;
    EXPECT_EQ(ours.map_start, glibc.dlfo_map_start);
    EXPECT_EQ(ours.map_end, glibc.dlfo_map_end);
    EXPECT_EQ(ours.eh_frame, glibc.dlfo_eh_frame);
    // Two null pointers would satisfy the comparison above, so the unwind table must also be
    // there.
    EXPECT_NE(ours.eh_frame, nullptr);
}

}  // namespace
