// Runs the game and the floor (a bare SDL2 window with the same path to the display and the same pacing) side by
// side on private Xvfb servers, and prints each figure with its ratio to the floor. `vimbra_compare 2` does it on
// desktops set to 200 % (a large screen with Xft.dpi 192), where the game enlarges its picture and the floor
// clears and sends its whole enlarged window every frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cpu_time.hpp"
#include "harness.hpp"

namespace {

using namespace e2e;

constexpr double MEASURE_SECONDS = 10;
constexpr int ROUNDS = 4;  // even, so that each program starts first as often as the other
// A start takes a tenth of a second, and a busy machine moves it by as much: its median over many starts says more
// than the average of the rounds above.
constexpr int STARTUP_ROUNDS = 20;

// The bench programs are built beside this one, and the game at the top of the build tree.
std::filesystem::path beside_me(const std::string& name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

// Time a process has run on a CPU, all its threads together, in seconds.
double cpu_seconds(pid_t pid) { return cpu_nanoseconds(pid) / 1e9; }

// Shares of one core of each process over the same MEASURE_SECONDS, so that whatever else the machine does
// weighs on both alike.
std::pair<double, double> cpu_shares(pid_t a, pid_t b) {
    const double a0 = cpu_seconds(a), b0 = cpu_seconds(b);
    sleep_for(Seconds(MEASURE_SECONDS));
    return {(cpu_seconds(a) - a0) / MEASURE_SECONDS, (cpu_seconds(b) - b0) / MEASURE_SECONDS};
}

// From the start of a game: down against the wall below row 1, a step right, then S held, which is taken at the
// column-5 opening; the chaser catches the player there about 9 s after the start. S is left held.
void play_to_the_column_5_opening(const XServer& server) {
    sleep_for(Seconds(0.15));
    key_down(server, "s");
    sleep_for(Seconds(0.3));
    key_up(server, "s");
    key_down(server, "d");
    sleep_for(Seconds(0.1));
    key_up(server, "d");
    key_down(server, "s");
}

// The desktop both programs run on, the same for both.
Desktop desktop;

struct Figures {
    double startup = 0, playing = 0, end_screen = 0, hidden = 0;
    long peak_kib = 0;
};

void stop(XServer& server, Game& program) {
    request_close(server, program);
    wait_exit(program, Seconds(2));
    kill_game(program);
    stop_x_server(server);
}

// One round: the game and the floor run side by side, each on its own X server.
std::pair<Figures, Figures> measure_round(bool floor_first) {
    XServer game_server = start_x_server(desktop), floor_server = start_x_server(desktop);
    Figures g, f;
    // Each starts alone on the machine, in turn; which goes first changes from round to round.
    const Launch floor_launch{.binary = beside_me("vimbra_floor"), .wrapper = {}, .title = "Vimbra floor"};
    Game floor, game;
    const auto start_floor = [&] {
        floor = start_game(floor_server, floor_launch);
        f.startup = elapsed(floor);
    };
    if (floor_first) start_floor();
    game = start_game(game_server);
    g.startup = elapsed(game);
    if (!floor_first) start_floor();
    sleep_for(Seconds(1));
    std::tie(g.playing, f.playing) = cpu_shares(game.pid, floor.pid);
    play_to_the_column_5_opening(game_server);  // caught about 9 s after the start
    sleep_for(Seconds(10));
    key_up(game_server, "s");
    std::tie(g.end_screen, f.end_screen) = cpu_shares(game.pid, floor.pid);
    set_mapped(game_server, game, false);
    set_mapped(floor_server, floor, false);
    sleep_for(Seconds(1));
    std::tie(g.hidden, f.hidden) = cpu_shares(game.pid, floor.pid);
    g.peak_kib = status_kib(game.pid, "VmHWM");
    f.peak_kib = status_kib(floor.pid, "VmHWM");
    stop(game_server, game);
    stop(floor_server, floor);
    return {g, f};
}

// Only the start-ups, side by side, each program starting first in every other round; the seconds of each.
std::pair<std::vector<double>, std::vector<double>> startup_rounds() {
    const Launch floor_launch{.binary = beside_me("vimbra_floor"), .wrapper = {}, .title = "Vimbra floor"};
    std::vector<double> game_seconds, floor_seconds;
    for (int round = 0; round < STARTUP_ROUNDS; ++round) {
        XServer game_server = start_x_server(desktop), floor_server = start_x_server(desktop);
        Game game, floor;
        const auto start_floor = [&] {
            floor = start_game(floor_server, floor_launch);
            floor_seconds.push_back(elapsed(floor));
        };
        if (round % 2 == 1) start_floor();
        game = start_game(game_server);
        game_seconds.push_back(elapsed(game));
        if (round % 2 == 0) start_floor();
        stop(game_server, game);
        stop(floor_server, floor);
    }
    return {game_seconds, floor_seconds};
}

// How far each frame of the measured seconds strayed from the period, |duration - period|, in seconds; read from
// the frame log a bench program writes when its window closes. The first second is start-up, left out.
std::vector<double> frame_deviations(const std::string& log) {
    std::istringstream in(log);
    std::string word;
    double period = 0;
    while (in >> word && word != "period") {
    }
    in >> period;
    std::vector<double> deviations;
    double at = 0;
    for (double seconds = 0; in >> seconds;) {
        at += seconds;
        if (at > 1 && at <= 1 + MEASURE_SECONDS) deviations.push_back(std::abs(seconds - period));
    }
    return deviations;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

// One round of the spread figure: the game with its frame log and the floor run side by side, untouched, for
// MEASURE_SECONDS after their first second.
std::pair<std::vector<double>, std::vector<double>> spread_round(bool floor_first) {
    XServer game_server = start_x_server(desktop), floor_server = start_x_server(desktop);
    const Launch game_launch{.binary = beside_me("vimbra_timed_game"), .wrapper = {}, .title = "Vimbra"};
    const Launch floor_launch{.binary = beside_me("vimbra_floor"), .wrapper = {}, .title = "Vimbra floor"};
    Game game, floor;
    if (floor_first) floor = start_game(floor_server, floor_launch);
    game = start_game(game_server, game_launch);
    if (!floor_first) floor = start_game(floor_server, floor_launch);
    sleep_for(Seconds(1.5 + MEASURE_SECONDS));
    stop(game_server, game);
    stop(floor_server, floor);
    return {frame_deviations(game_stderr(game)), frame_deviations(game_stderr(floor))};
}

void row(const char* what, double game, double floor, const char* unit, double scale = 1) {
    std::printf("| %-34s | %10.2f %-3s | %10.2f %-3s | %5.2f |\n", what, game * scale, unit, floor * scale, unit,
                floor > 0 ? game / floor : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    const int factor = argc > 1 ? std::atoi(argv[1]) : 1;
    if (factor < 1 || factor > 3) {
        std::fprintf(stderr, "usage: %s [1|2|3]: the desktop's scale\n", argv[0]);
        return 2;
    }
    if (factor > 1) desktop = {.screen = "3840x2400x24", .resources = "Xft.dpi: " + std::to_string(96 * factor)};
    // Unless the environment says otherwise: the game of this build tree, and its logs beside this program.
    setenv("VIMBRA_BINARY", beside_me("../vimbra").c_str(), 0);
    setenv("VIMBRA_ARTIFACTS", beside_me("").c_str(), 0);
    Figures game{}, floor{};
    for (int round = 0; round < ROUNDS; ++round) {
        const auto [g, f] = measure_round(round % 2 == 1);
        std::fprintf(stderr, "round %d: game %.3f s %.3f cpu %ld KiB; floor %.3f s %.3f cpu %ld KiB\n", round + 1,
                     g.startup, g.playing, g.peak_kib, f.startup, f.playing, f.peak_kib);
        game.startup += g.startup / ROUNDS;
        game.playing += g.playing / ROUNDS;
        game.end_screen += g.end_screen / ROUNDS;
        game.hidden += g.hidden / ROUNDS;
        game.peak_kib = std::max(game.peak_kib, g.peak_kib);
        floor.startup += f.startup / ROUNDS;
        floor.playing += f.playing / ROUNDS;
        floor.end_screen += f.end_screen / ROUNDS;
        floor.hidden += f.hidden / ROUNDS;
        floor.peak_kib = std::max(floor.peak_kib, f.peak_kib);
    }
    std::vector<double> game_spread, floor_spread;
    for (int round = 0; round < ROUNDS; ++round) {
        const auto [g, f] = spread_round(round % 2 == 1);
        std::fprintf(stderr,
                     "spread round %d: game %zu frames, median %.0f us, p99 %.0f us; floor %zu frames, median "
                     "%.0f us, p99 %.0f us\n",
                     round + 1, g.size(), percentile(g, 0.5) * 1e6, percentile(g, 0.99) * 1e6, f.size(),
                     percentile(f, 0.5) * 1e6, percentile(f, 0.99) * 1e6);
        game_spread.insert(game_spread.end(), g.begin(), g.end());
        floor_spread.insert(floor_spread.end(), f.begin(), f.end());
    }
    const auto [game_starts, floor_starts] = startup_rounds();
    std::printf("Averages of %d rounds at %dx; CPU as a share of one core over %.0f s.\n\n", ROUNDS, factor,
                MEASURE_SECONDS);
    std::printf("| %-34s | %14s | %14s | %5s |\n", "figure", "game", "floor (or playing)", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(16, '-').c_str(),
                std::string(16, '-').c_str(), std::string(7, '-').c_str());
    row("CPU while playing", game.playing, floor.playing, "%", 100);
    row("CPU on the Defeat screen", game.end_screen, floor.end_screen, "%", 100);
    row("CPU while hidden (unmapped)", game.hidden, floor.hidden, "%", 100);
    row("Defeat screen against playing", game.end_screen, game.playing, "%", 100);
    row("hidden against playing", game.hidden, game.playing, "%", 100);
    row("peak resident memory", static_cast<double>(game.peak_kib), static_cast<double>(floor.peak_kib), "KiB");
    row("start-up to first frame shown", game.startup, floor.startup, "ms", 1000);
    row("start-up, median of 20 more starts", percentile(game_starts, 0.5), percentile(floor_starts, 0.5), "ms", 1000);
    row("frame duration off period, median", percentile(game_spread, 0.5), percentile(floor_spread, 0.5), "us", 1e6);
    row("frame duration off period, p99", percentile(game_spread, 0.99), percentile(floor_spread, 0.99), "us", 1e6);
    return 0;
}
