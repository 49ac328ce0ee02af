#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/frame.hpp"

// Drives the real game binary in a real X11 window under Xvfb, as a player would.
namespace e2e {

using Seconds = std::chrono::duration<double>;

// How long a process that is ending may take to exit, on a machine as busy as it gets; a wait for it ends as soon
// as it does. Wine acts on a close request as on a click of the title bar's close button, about 2 s later.
constexpr Seconds EXIT_PATIENCE{10};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

// A private X server, started with -displayfd so that parallel runs never collide.
struct XServer {
    pid_t pid = -1;
    std::string display;  // ":N"
    ::Display* x = nullptr;
    pid_t settings_manager = -1;  // xsettingsd, when the desktop has XSETTINGS
};

// What a private X server shows the game: its screen, and the settings a desktop session would have left on it.
struct Desktop {
    std::string screen = "1024x768x24";
    std::string resources{};  // merged into the root window's resource database with xrdb, such as "Xft.dpi: 192"
    std::string xsettings{};  // served by xsettingsd while the server runs, such as "Gdk/WindowScalingFactor 2"
};

// One running game process and its top-level window.
struct Game {
    pid_t pid = -1;
    Window window = 0;
    std::chrono::steady_clock::time_point started;
    std::string stderr_path;
};

// A window's pixels.
struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    friend bool operator==(const Image&, const Image&) = default;
};

// Pixels of one colour: how many, and their centroid.
struct Blob {
    int count = 0;
    double x = 0, y = 0;
};

// A rectangle of the window, right and bottom edges excluded; the whole window by default.
struct Region {
    int x0 = 0, y0 = 0, x1 = vimbra::window_settings().width, y1 = vimbra::window_settings().height;
};

XServer start_x_server(const Desktop& desktop = {});
void stop_x_server(XServer& server);

// The game under test: the program VIMBRA_BINARY names, which each test's CTest entry sets.
std::string game_binary();
// Where a test's pictures and logs go: the folder VIMBRA_ARTIFACTS names, or else the working folder, which CTest
// makes the test's build folder.
std::string artifact_path(const std::string& name);

// How to start a program under test: the game itself by default.
struct Launch {
    std::string binary = game_binary();
    std::vector<std::string> wrapper{};  // such as valgrind and its options
    std::string title = "Vimbra";        // of the window to wait for
    Seconds patience = Seconds(30);      // for the first frame: a Wine session can take 10 s to start on a busy machine
};

// Starts the program on the server and waits until its window shows a first frame; the window then has the
// keyboard focus.
Game start_game(const XServer& server, const Launch& launch = {});
// Starts the program with DISPLAY set to `display`, without waiting for any window.
Game spawn_game(const std::string& display, const Launch& launch = {});
// Waits for the process to end; its exit status, or nothing if it was still running after `timeout`.
std::optional<int> wait_exit(Game& game, Seconds timeout);
// Kills the game if it still runs.
void kill_game(Game& game);
// What the game wrote on standard error.
std::string game_stderr(const Game& game);

// Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
void request_close(const XServer& server, const Game& game);
// Gives the keyboard focus to another, new window; returns it.
Window steal_focus(const XServer& server);
// Withdraws the game's window or maps it again, as xdotool's windowunmap and windowmap do. No window manager runs
// here to minimize to, and withdrawing is what minimizing does to the window itself.
void set_mapped(const XServer& server, const Game& game, bool mapped);

// Sets the server's keyboard layout by setxkbmap's name ("us" when the server starts); for programs started after.
void set_keyboard_layout(const XServer& server, const std::string& layout);
// Keys by their X keysym names ("Left", "w", "r"), typed through the X test extension with xdotool.
void key_down(const XServer& server, const std::string& key);
void key_up(const XServer& server, const std::string& key);
// A press and a release sent back to back.
void key_tap(const XServer& server, const std::string& key);
// A release of one key and a press of another sent back to back, by one run of xdotool: on a busy machine each
// run can take a good part of a second to start.
void key_switch(const XServer& server, const std::string& released, const std::string& pressed);

Image screenshot(const XServer& server, const Game& game);
// Only a region of the window, in the window's own pixels: a fraction of the time of the whole, for a test that
// must act within a fraction of a second of what it sees.
Image screenshot(const XServer& server, const Game& game, Region region);
std::optional<Image> try_screenshot(const XServer& server, const Game& game);
void save_png(const Image& image, const std::string& name);  // into the build folder
// The last few screenshots, oldest first, saved as NAME-1.png ...; returns their paths. A test that fails keeps
// what it judged this way (pictures.hpp).
std::vector<std::string> save_recent_screenshots(const std::string& name);
void forget_recent_screenshots();

// Pixels within `tolerance` of `colour` in each channel.
Blob find_colour(const Image& image, Rgb colour, Region region = {}, int tolerance = 12);
bool is_colour(Rgb pixel, Rgb colour, int tolerance = 12);

// Starts a program with this environment, its standard input /dev/null and its standard error into `err_path`
// (kept when empty). Children die with the test process, so that a crashed test leaves nothing behind.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& err_path);

// Runs a shell command: its exit status (-1 if it did not exit) and what it printed on either output.
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult run_command(const std::string& command);
// A whole file's bytes; empty if it cannot be read.
std::string read_file(const std::string& path);

// A memory figure of a process from /proc (such as "VmRSS" or "VmHWM"), in KiB; -1 if unknown.
long status_kib(pid_t pid, const std::string& field);

// Seconds since the game was started.
double elapsed(const Game& game);
void sleep_for(Seconds s);

// Throws with `what` unless `ok`: for the set-up a test cannot go on without.
void require(bool ok, const std::string& what);
// Polls `done` every few milliseconds until it holds or `seconds` pass; whether it held.
template <typename Done>
bool poll(double seconds, Done&& done) {
    const auto deadline = std::chrono::steady_clock::now() + Seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        sleep_for(Seconds(0.02));
    }
    return true;
}
// Waits for a child process to end, through interruptions by signals; its status as waitpid gives it, or -1 (which
// reads as no exit) if there is no such child.
int wait_child(pid_t pid);
// Waits until the game has taken its window's events `frames` times more: each time it answers a ping of the
// window manager's, which SDL (and Wine) does where the game takes a frame's events. What the game does with an
// event sent before, it has done in a frame that has since ended. A frame may take its events more than once; a
// ping goes only when the last is answered, so that each is most likely a frame of its own.
void wait_for_frames(const XServer& server, const Game& game, int frames);

}  // namespace e2e
