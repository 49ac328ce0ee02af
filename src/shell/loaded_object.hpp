// Which loaded object (the program, a shared library) holds an address, found the way glibc's _dl_find_object
// finds it, from what every glibc has: dl_iterate_phdr. The portable build answers the unwinder's call of
// _dl_find_object with it (glibc_floor.cpp), where the system's glibc is older than the one the runtime was built for.
#pragma once

namespace vimbra {

struct LoadedObject {
    const void* map_start = nullptr;  // the first page of its segments
    const void* map_end = nullptr;    // just past the end of the last
    const void* eh_frame = nullptr;   // its table of unwind information (PT_GNU_EH_FRAME), or null
};

// False, leaving `found` alone, when no loaded object's segments hold `address`.
bool find_loaded_object(const void* address, LoadedObject& found);

}  // namespace vimbra
