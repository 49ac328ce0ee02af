// Prints the CPU time of each process named, in nanoseconds, one a line, for the scripts that measure it.
//   vimbra_cpu_time PID...
#include "cpu_time.hpp"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) std::printf("%.0f\n", cpu_nanoseconds(static_cast<pid_t>(std::atol(argv[i]))));
    return 0;
}
