// The portable build's floor is glibc 2.31, and its static GCC runtime was built against a newer glibc: what it asks
// of glibc 2.32 and later is defined here, in the program, so that the linker binds nothing newer. Only the
// portable build links this file.
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "shell/loaded_object.hpp"

// glibc's own layout on x86-64 (2.35's <dlfcn.h>), which the unwinder reads.
struct dl_find_object {
    unsigned long long dlfo_flags;
    void* dlfo_map_start;
    void* dlfo_map_end;
    void* dlfo_link_map;
    void* dlfo_eh_frame;
    unsigned long long dlfo_reserved[7];
};

extern "C" {

// GCC's unwinder finds a frame's unwind table only through this, with no fallback of its own.
int _dl_find_object(void* address, dl_find_object* result) {
    vimbra::LoadedObject found;
    if (!vimbra::find_loaded_object(address, found)) return -1;
    *result = {};
    result->dlfo_map_start = const_cast<void*>(found.map_start);
    result->dlfo_map_end = const_cast<void*>(found.map_end);
    result->dlfo_eh_frame = const_cast<void*>(found.eh_frame);
    return 0;
}

// glibc 2.36's source for std::random_device, which the runtime's own code links in; from the kernel, as glibc's.
std::uint32_t arc4random() {
    std::uint32_t value = 0;
    for (;;) {
        const ssize_t got = getrandom(&value, sizeof value, 0);
        if (got == static_cast<ssize_t>(sizeof value)) return value;
        if (got >= 0 || errno != EINTR) std::abort();
    }
}

// glibc 2.32 says here whether the process has only one thread, for the runtime to skip atomic operations. SDL
// starts threads of its own: never single-threaded, the runtime's safe answer.
char __libc_single_threaded = 0;
}
