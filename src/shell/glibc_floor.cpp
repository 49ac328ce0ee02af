// The portable build's floor is glibc 2.31, and its static GCC runtime was built against a newer glibc: what it asks
// of glibc 2.32 and later is defined here, in the program, so that the linker binds nothing newer. Only the
// portable build links this file. Each is hidden: the game's own, never offered to the libraries it loads.
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shell/loaded_object.hpp"

// glibc's own layout (2.35's <dlfcn.h>), which the unwinder reads: the same on x86-64 and arm64, which have no
// dlfo_eh_dbase or dlfo_eh_count of their own.
struct dl_find_object {
    unsigned long long dlfo_flags;
    void* dlfo_map_start;
    void* dlfo_map_end;
    void* dlfo_link_map;
    void* dlfo_eh_frame;
    unsigned long long dlfo_reserved[7];
};
#if defined(__x86_64__) || defined(__aarch64__)
static_assert(sizeof(dl_find_object) == 96 && offsetof(dl_find_object, dlfo_map_start) == 8 &&
                  offsetof(dl_find_object, dlfo_eh_frame) == 32,
              "glibc's struct dl_find_object on x86-64 and arm64");
#else
#error "glibc's struct dl_find_object may differ on this architecture (32-bit ARM has dlfo_eh_count): give its layout"
#endif

#define VIMBRA_HIDDEN __attribute__((visibility("hidden")))

namespace {

// Kernels before 3.17 have no getrandom: there, as glibc's own arc4random does, from /dev/urandom.
std::uint32_t from_urandom() {
    const int file = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (file < 0) std::abort();
    std::uint32_t value = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    for (std::size_t got = 0; got < sizeof value;) {
        const ssize_t read_now = read(file, bytes + got, sizeof value - got);
        if (read_now > 0) got += static_cast<std::size_t>(read_now);
        else if (read_now == 0 || errno != EINTR) std::abort();
    }
    close(file);
    return value;
}

}  // namespace

extern "C" {

// GCC's unwinder finds a frame's unwind table only through this, with no fallback of its own.
VIMBRA_HIDDEN int _dl_find_object(void* address, dl_find_object* result) {
    vimbra::LoadedObject found;
    if (!vimbra::find_loaded_object(address, found)) return -1;
    *result = {};
    result->dlfo_map_start = const_cast<void*>(found.map_start);
    result->dlfo_map_end = const_cast<void*>(found.map_end);
    result->dlfo_eh_frame = const_cast<void*>(found.eh_frame);
    return 0;
}

// glibc 2.36's source for std::random_device, which the runtime's own code links in; from the kernel, as glibc's.
VIMBRA_HIDDEN std::uint32_t arc4random() {
    std::uint32_t value = 0;
    for (;;) {
        const ssize_t got = getrandom(&value, sizeof value, 0);
        if (got == static_cast<ssize_t>(sizeof value)) return value;
        if (got < 0 && errno == ENOSYS) return from_urandom();
        if (got >= 0 || errno != EINTR) std::abort();
    }
}

// glibc 2.32 says here whether the process has only one thread, for the runtime to skip atomic operations. SDL
// starts threads of its own: never single-threaded, the runtime's safe answer.
VIMBRA_HIDDEN char __libc_single_threaded = 0;
}
