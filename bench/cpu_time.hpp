// Time a process has run on a CPU, all its threads together, in nanoseconds, as the scheduler counts it: the clock
// ticks of /proc/PID/stat would leave a tenth of a figure to rounding.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

inline double cpu_nanoseconds(pid_t pid) {
    double nanoseconds = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        double on_cpu = 0;
        if (in >> on_cpu) nanoseconds += on_cpu;
    }
    return nanoseconds;
}
