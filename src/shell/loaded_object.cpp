#include "shell/loaded_object.hpp"

#include <link.h>
#include <unistd.h>

#include <cstdint>

namespace vimbra {
namespace {

struct Search {
    std::uintptr_t address;
    std::uintptr_t page_size;
    LoadedObject* found;
    bool main_program = true;  // dl_iterate_phdr reports the program first
    bool hit = false;
};

int search_object(dl_phdr_info* info, std::size_t, void* data) {
    Search& search = *static_cast<Search*>(data);
    const bool main_program = search.main_program;
    search.main_program = false;
    std::uintptr_t start = UINTPTR_MAX, end = 0, eh_frame = 0;
    // The segment that holds the address, and whether each segment begins on the page after the one before.
    std::uintptr_t holder_start = 0, holder_end = 0, expected_page = 0;
    bool holds = false, contiguous = true;
    for (ElfW(Half) k = 0; k < info->dlpi_phnum; ++k) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[k];
        const std::uintptr_t at = info->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_GNU_EH_FRAME) eh_frame = at;
        if (segment.p_type != PT_LOAD) continue;
        // As the loader maps it: from the page the segment starts in to the segment's last byte.
        const std::uintptr_t page = at & ~(search.page_size - 1);
        if (expected_page != 0 && page != expected_page) contiguous = false;
        expected_page = (at + segment.p_memsz + search.page_size - 1) & ~(search.page_size - 1);
        if (page < start) start = page;
        if (at + segment.p_memsz > end) end = at + segment.p_memsz;
        if (search.address >= at && search.address < at + segment.p_memsz) {
            holds = true;
            holder_start = at;
            holder_end = at + segment.p_memsz;
        }
    }
    if (!holds) return 0;
    // The program's segments are mapped by the kernel, not the loader, which reserves no span around them: where
    // they lie apart (64 KiB alignment on 4 KiB pages leaves gaps), glibc gives each segment's own range.
    if (main_program && !contiguous) {
        start = holder_start;
        end = holder_end;
    }
    search.found->map_start = reinterpret_cast<const void*>(start);
    search.found->map_end = reinterpret_cast<const void*>(end);
    search.found->eh_frame = reinterpret_cast<const void*>(eh_frame);
    search.hit = true;
    return 1;
}

}  // namespace

bool find_loaded_object(const void* address, LoadedObject& found) {
    Search search{reinterpret_cast<std::uintptr_t>(address), static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)),
                  &found};
    dl_iterate_phdr(search_object, &search);
    return search.hit;
}

}  // namespace vimbra
