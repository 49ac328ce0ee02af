// The portable build's stand-ins for newer glibc (src/shell/glibc_floor.cpp), run where they stand in: built as the
// game is, and run by the portable build in its Debian 11 root (glibc 2.31), since the game itself may never call
// them. An exception thrown and caught goes through the unwinder's _dl_find_object; random bytes come through
// arc4random, from getrandom and, where a kernel lacks it, from /dev/urandom. Exits 0 when all of them work.
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string_view>

extern "C" std::uint32_t arc4random();

namespace {

bool old_kernel = false;

// Different words from a source of random bytes, in a few draws: a source that gives zeros or repeats itself fails.
template <typename Draw>
bool draws_differ(Draw draw) {
    const std::uint32_t first = draw();
    for (int k = 0; k < 4; ++k)
        if (draw() != first) return true;
    return false;
}

bool check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    return ok;
}

}  // namespace

// The program's own getrandom, which arc4random calls: the kernel's, or, as a kernel before 3.17 answers, none.
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int flags) {
    if (old_kernel) {
        errno = ENOSYS;
        return -1;
    }
    return syscall(SYS_getrandom, buffer, length, flags);
}

int main() {
    bool caught = false;
    try {
        throw std::runtime_error("thrown");
    } catch (const std::runtime_error& error) {
        caught = std::string_view(error.what()) == "thrown";
    }
    bool ok = check(caught, "an exception thrown and caught");
    ok = check(draws_differ(arc4random), "arc4random from getrandom") && ok;
    std::random_device device;
    ok = check(draws_differ([&device] { return device(); }), "std::random_device") && ok;
    old_kernel = true;
    ok = check(draws_differ(arc4random), "arc4random from /dev/urandom, without getrandom") && ok;
    return ok ? 0 : 1;
}
