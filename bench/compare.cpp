// Runs the game and the floor (a bare SDL2 window with the same renderer and pacing) one after the other on
// private Xvfb servers, and prints each figure with its ratio to the floor.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness.hpp"

namespace {

using namespace e2e;

constexpr double MEASURE_SECONDS = 10;
constexpr int ROUNDS = 3;

// Time a process has run on a CPU, all its threads together, in seconds. The scheduler counts it in nanoseconds;
// the clock ticks of /proc/PID/stat would leave a tenth of the figure to rounding.
double cpu_seconds(pid_t pid) {
    double nanoseconds = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        double on_cpu = 0;
        if (in >> on_cpu) nanoseconds += on_cpu;
    }
    return nanoseconds / 1e9;
}

// Share of one core over the next MEASURE_SECONDS.
double cpu_share(pid_t pid) {
    const double before = cpu_seconds(pid);
    sleep_for(Seconds(MEASURE_SECONDS));
    return (cpu_seconds(pid) - before) / MEASURE_SECONDS;
}

struct Figures {
    double startup = 0, playing = 0, end_screen = 0, hidden = 0;
    long peak_kib = 0;
};

Figures measure(const Launch& launch, bool is_game) {
    XServer server = start_x_server();
    Figures f;
    Game game = start_game(server, launch);
    f.startup = elapsed(game);
    sleep_for(Seconds(1));
    f.playing = cpu_share(game.pid);
    if (is_game) {
        play_to_the_column_5_opening(server);  // caught about 9 s after the start
        sleep_for(Seconds(10));
        key_up(server, "s");
        f.end_screen = cpu_share(game.pid);
    }
    // No window manager runs here to minimize to; withdrawing the window, as xdotool does, is what minimizing
    // does to the window itself.
    const std::string unmap =
        "DISPLAY=" + server.display + " xdotool windowunmap --sync " + std::to_string(game.window);
    if (std::system(unmap.c_str()) != 0) std::fprintf(stderr, "could not hide the window\n");
    sleep_for(Seconds(1));
    f.hidden = cpu_share(game.pid);
    f.peak_kib = status_kib(game.pid, "VmHWM");
    request_close(server, game);
    wait_exit(game, Seconds(2));
    kill_game(game);
    stop_x_server(server);
    return f;
}

void row(const char* what, double game, double floor, const char* unit, double scale = 1) {
    std::printf("| %-34s | %10.2f %-3s | %10.2f %-3s | %5.2f |\n", what, game * scale, unit, floor * scale, unit,
                floor > 0 ? game / floor : 0.0);
}

}  // namespace

int main() {
    Figures game{}, floor{};
    for (int round = 0; round < ROUNDS; ++round) {
        const Figures g = measure({}, true);
        const Figures f = measure({.binary = VIMBRA_FLOOR_BINARY, .wrapper = {}, .title = "Vimbra floor"}, false);
        std::fprintf(stderr, "round %d: game %.3f s %.3f cpu %ld KiB; floor %.3f s %.3f cpu %ld KiB\n", round + 1,
                     g.startup, g.playing, g.peak_kib, f.startup, f.playing, f.peak_kib);
        game.startup += g.startup / ROUNDS;
        game.playing += g.playing / ROUNDS;
        game.end_screen += g.end_screen / ROUNDS;
        game.hidden += g.hidden / ROUNDS;
        game.peak_kib = std::max(game.peak_kib, g.peak_kib);
        floor.startup += f.startup / ROUNDS;
        floor.playing += f.playing / ROUNDS;
        floor.hidden += f.hidden / ROUNDS;
        floor.peak_kib = std::max(floor.peak_kib, f.peak_kib);
    }
    std::printf("Averages of %d rounds; CPU as a share of one core over %.0f s.\n\n", ROUNDS, MEASURE_SECONDS);
    std::printf("| %-34s | %14s | %14s | %5s |\n", "figure", "game", "floor", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(16, '-').c_str(),
                std::string(16, '-').c_str(), std::string(7, '-').c_str());
    row("CPU while playing", game.playing, floor.playing, "%", 100);
    row("CPU on the Defeat screen", game.end_screen, floor.playing, "%", 100);
    row("CPU while hidden (unmapped)", game.hidden, floor.hidden, "%", 100);
    row("peak resident memory", static_cast<double>(game.peak_kib), static_cast<double>(floor.peak_kib), "KiB");
    row("start-up to first frame shown", game.startup, floor.startup, "ms", 1000);
    return 0;
}
