// The game's own Wayland window, which it chooses by itself: under sway, a tiling compositor that frames windows
// itself, run headless with its software renderer (the window's size and that it floats, the buffer SDL hands the
// compositor, the pictures, keys from a virtual keyboard, focus and closing, and through sway's Xwayland the X11
// window that SDL_VIDEODRIVER asks for); under weston, which leaves the frame to libdecor, in a window of a private
// X server whose keyboard and pointer are its seat; and under cage, a kiosk, nested in a headless sway. Each plays
// the game through, a capture and a restart included. Headless compositors refuse to run as root: as root, the
// compositor and every client run as the user nobody, with a runtime folder of their own.
// gtest first: Xlib defines macros (None, Bool) that clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include "harness.hpp"
// clang-format on
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "named_case.hpp"
#include "pictures.hpp"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// A compositor of its own: its runtime folder holds its sockets, its configuration and the screenshots.
struct Compositor {
    pid_t pid = -1;
    std::string dir;
    std::vector<std::string> as_user;  // what runs a program as the compositor's user
    std::vector<std::string> env;      // what its clients are given
};

std::string quoted(const std::string& word) { return "'" + word + "'"; }

std::string shell_words(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += quoted(w) + " ";
    return line;
}

// A command line that runs `command` (shell words) as the compositor's user, with its clients' environment.
std::string client_command(const Compositor& sway, const std::string& command) {
    return shell_words(sway.as_user) + "env " + shell_words(sway.env) + command;
}

std::string swaymsg(const Compositor& sway, const std::string& arguments) {
    const CommandResult result = run_command(client_command(sway, "swaymsg " + arguments));
    require(result.status == 0, "swaymsg " + arguments + " failed: " + result.output);
    return result.output;
}

// A runtime folder for a compositor, and what runs its programs as its user.
Compositor new_compositor(const std::string& name) {
    Compositor compositor;
    std::string dir = "/tmp/vimbra-" + name + "-XXXXXX";
    require(mkdtemp(dir.data()) != nullptr, "mkdtemp");
    compositor.dir = dir;
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        require(nobody != nullptr, "no user nobody to run " + name + " as");
        require(chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid) == 0, "chown of " + name + "'s runtime folder");
        compositor.as_user = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                              "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"};
    }
    const char* path = std::getenv("PATH");
    compositor.env = {"XDG_RUNTIME_DIR=" + compositor.dir, "HOME=" + compositor.dir,
                      std::string("PATH=") + (path ? path : "/usr/bin:/bin")};
    return compositor;
}

Compositor start_sway(int scale, bool xwayland) {
    Compositor sway = new_compositor("sway");
    const std::string config = sway.dir + "/config";
    std::ofstream(config) << "output HEADLESS-1 resolution 1600x1000\n"
                             "default_border none\n"
                             "default_floating_border none\n"
                          << "xwayland " << (xwayland ? "enable" : "disable") << "\n";
    std::vector<std::string> argv = sway.as_user;
    argv.insert(argv.end(), {"sway", "-c", config});
    std::vector<std::string> env = sway.env;
    env.insert(env.end(), {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"});
    sway.pid = spawn(argv, env, artifact_path("sway-log.txt"));
    std::string display, ipc;
    const bool up = poll(10, [&] {
        for (const auto& entry : std::filesystem::directory_iterator(sway.dir)) {
            const std::string name = entry.path().filename();
            if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos) display = name;
            if (name.rfind("sway-ipc.", 0) == 0) ipc = entry.path();
        }
        return !display.empty() && !ipc.empty();
    });
    require(up, "sway did not start: see sway-log.txt");
    sway.env.insert(sway.env.end(), {"WAYLAND_DISPLAY=" + display, "SWAYSOCK=" + ipc});
    swaymsg(sway, "output HEADLESS-1 scale " + std::to_string(scale));
    return sway;
}

// A program of the build that sway's user can run: as root, a copy in sway's runtime folder, since the build tree
// may lie where nobody may look (under /root).
std::string runnable(const Compositor& sway, const std::string& program) {
    if (sway.as_user.empty()) return program;
    const std::string copy = sway.dir + "/" + std::filesystem::path(program).filename().string();
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

void stop_compositor(Compositor& sway) {
    if (sway.pid > 0) {
        kill(sway.pid, SIGTERM);
        wait_child(sway.pid);
    }
    sway.pid = -1;
    if (!sway.dir.empty()) std::filesystem::remove_all(sway.dir);
}

// The X display of sway's Xwayland, which sway gives the programs it starts.
std::string xwayland_display(const Compositor& sway) {
    const std::string display_file = sway.dir + "/display";
    swaymsg(sway, "exec " + quoted("printenv DISPLAY > " + display_file));
    std::string display;
    poll(10, [&] { return !(display = read_file(display_file)).empty(); });
    require(!display.empty(), "sway started no Xwayland");
    display.erase(display.find_last_not_of('\n') + 1);
    return display;
}

// Weston's output's width in logical pixels; its window is at the private X server's top left.
constexpr int WESTON_WIDTH = 720;

// Weston with its desktop shell, in a window of the private X server, whose keyboard and pointer are its seat, at
// the output's scale. Its Xwayland is not loaded: the game is given the X server itself as its DISPLAY.
Compositor start_weston(const XServer& server, int scale) {
    Compositor weston = new_compositor("weston");
    weston.env.push_back("DISPLAY=" + server.display);
    std::vector<std::string> argv = weston.as_user;
    argv.insert(argv.end(), {"weston", "--backend=x11-backend.so", "--width=" + std::to_string(WESTON_WIDTH),
                             "--height=540",
                             "--scale=" + std::to_string(scale), "--socket=wayland-vimbra", "--idle-time=0"});
    weston.pid = spawn(argv, weston.env, artifact_path("weston-log.txt"));
    require(poll(10, [&] { return std::filesystem::exists(weston.dir + "/wayland-vimbra"); }),
            "weston did not start: see weston-log.txt");
    weston.env.emplace_back("WAYLAND_DISPLAY=wayland-vimbra");
    return weston;
}

// The game's window as sway's tree tells it, in logical pixels.
struct SwayWindow {
    std::string type;  // "floating_con" for a floating window, "con" for a tiled one
    int x = 0, y = 0, width = 0, height = 0;
    bool focused = false;  // it has the keyboard
};

std::optional<SwayWindow> find_window(const Compositor& sway, pid_t pid) {
    const std::string query = "'.. | objects | select(.pid? == " + std::to_string(pid) +
                              ") | \"\\(.type) \\(.rect.x) \\(.rect.y) \\(.rect.width) \\(.rect.height) \\(.focused)\"'";
    const CommandResult result = run_command(client_command(sway, "swaymsg -t get_tree") + " | jq -r " + query);
    SwayWindow w;
    std::istringstream in(result.output);
    std::string focused;
    if (result.status != 0 || !(in >> w.type >> w.x >> w.y >> w.width >> w.height >> focused)) return std::nullopt;
    w.focused = focused == "true";
    return w;
}

// The output's pixels under the window, by grim: at scale N, N x N for each of the window's logical pixels.
Image grab(const Compositor& sway, const SwayWindow& w) {
    const std::string path = sway.dir + "/shot.ppm";
    const std::string region =
        std::to_string(w.x) + "," + std::to_string(w.y) + " " + std::to_string(w.width) + "x" + std::to_string(w.height);
    // Sway copies the output for grim when it next draws it, and a headless sway draws only what changed: a still
    // window is asked again, and sway draws the output anew for the new request.
    CommandResult result;
    for (int attempt = 0; attempt < 5 && result.status != 0; ++attempt)
        result = run_command("timeout 2 " + client_command(sway, "grim -t ppm -g " + quoted(region) + " -") + " > " +
                             quoted(path));
    require(result.status == 0, "grim failed: " + result.output);
    const std::string ppm = read_file(path);
    std::istringstream in(ppm);
    std::string magic;
    int maximum = 0;
    Image image;
    in >> magic >> image.width >> image.height >> maximum;
    in.get();
    require(magic == "P6" && maximum == 255, "grim wrote no PPM picture");
    const auto start = static_cast<std::size_t>(in.tellg());
    const auto count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    require(ppm.size() >= start + 3 * count, "grim's picture is cut short");
    for (std::size_t k = 0; k < count; ++k)
        image.pixels.push_back({static_cast<std::uint8_t>(ppm[start + 3 * k]),
                                static_cast<std::uint8_t>(ppm[start + 3 * k + 1]),
                                static_cast<std::uint8_t>(ppm[start + 3 * k + 2])});
    return image;
}

// The virtual keyboard: the helper program, fed key lines through a pipe.
struct Keyboard {
    pid_t pid = -1;
    FILE* to = nullptr;
    FILE* from = nullptr;
};

// Waits for the helper's word that the compositor has what it sent.
void wait_ok(Keyboard& keyboard) {
    char answer[16] = {};
    require(std::fgets(answer, sizeof answer, keyboard.from) != nullptr && std::string(answer) == "ok\n",
            "the virtual keyboard failed");
}

Keyboard open_keyboard(const Compositor& sway, const std::string& layout) {
    int in[2], out[2];
    // Close-on-exec: a game started later must not hold the helper's input open.
    require(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0, "pipe");
    std::vector<std::string> words = sway.as_user;
    words.emplace_back("env");
    words.insert(words.end(), sway.env.begin(), sway.env.end());
    words.insert(words.end(), {runnable(sway, VIMBRA_VIRTUAL_KEYS), layout});
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    Keyboard keyboard;
    keyboard.pid = fork();
    require(keyboard.pid >= 0, "fork");
    if (keyboard.pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    keyboard.to = fdopen(in[1], "w");
    keyboard.from = fdopen(out[0], "r");
    wait_ok(keyboard);
    return keyboard;
}

// Presses or releases the key at an evdev code, and returns once the compositor has it.
void send_key(Keyboard& keyboard, const char* state, int code) {
    std::fprintf(keyboard.to, "%s %d\n", state, code);
    std::fflush(keyboard.to);
    wait_ok(keyboard);
}

void close_keyboard(Keyboard& keyboard) {
    if (keyboard.to != nullptr) std::fclose(keyboard.to);
    if (keyboard.from != nullptr) std::fclose(keyboard.from);
    if (keyboard.pid > 0) wait_child(keyboard.pid);
    keyboard = {};
}

// The evdev code of a key the tests press, by its X keysym name.
int evdev_code(const std::string& key) {
    constexpr std::array<std::pair<const char*, int>, 6> CODES{
        {{"Up", KEY_UP}, {"Down", KEY_DOWN}, {"Left", KEY_LEFT}, {"Right", KEY_RIGHT}, {"s", KEY_S}, {"r", KEY_R}}};
    for (const auto& [name, code] : CODES)
        if (key == name) return code;
    throw std::invalid_argument("no evdev code for the key " + key);
}

// How a test sees and plays the game on one compositor: its picture at 1x, each block of the window checked one
// colour, and a key pressed or released by its X keysym name.
struct Play {
    std::function<Image()> picture;
    std::function<void(const std::string&, bool)> press;
};

// A wait's test for the player halted facing `side` at a place.
auto halted_facing_at(const char* side, double x, double y) {
    return halted_where([side, x, y](const Player& p) {
        return std::string(p.facing) == side && std::abs(p.x - x) <= SLACK && std::abs(p.y - y) <= SLACK;
    });
}

constexpr double ROW_3_BOTTOM = halted_short_of(4 * 32, +1);

// The figures stand still, touching: the chaser has caught the player, and the game draws no more frames.
auto caught_and_still() {
    return [last = Image{}](const Image& i) mutable {
        const Blob player = find_colour(i, YELLOW), chaser = find_chaser(i);
        const bool still = std::exchange(last, i) == i;
        return still && player.count > 0 && chaser.count > 0 &&
               std::hypot(player.x - chaser.x, player.y - chaser.y) < 2 * vimbra::HITBOX_HALF + 8;
    };
}

// The game played as a player plays it: the start, the halt at the end of row 1 with no key, down the column below
// it with S held, into the chaser, and a new game after R. Where the compositor shows the end screen only once it
// draws again (`end_screen_shown` false), the capture is seen as the figures standing still together, and R's new
// game shows that the game had stopped on its end screen.
void play_through(const Play& play, bool end_screen_shown = true) {
    const Image first = play.picture();
    EXPECT_GT(find_colour(first, DARK_BLUE).count, 129 * 28 * 28) << "walls";
    EXPECT_GT(find_colour(first, WHITE, {0, 0, 200, 32}).count, 50) << "score line";
    EXPECT_TRUE(find_player(first).seen);
    EXPECT_GT(find_chaser(first).count, 0);
    wait_for_picture(play.picture, 10, "the halt at the end of row 1", halted_facing_at("right", ROW_1_HALT, 48));
    play.press("s", true);
    wait_for_picture(play.picture, 10, "the halt against the wall below row 3",
                     halted_facing_at("down", ROW_1_HALT, ROW_3_BOTTOM));
    play.press("s", false);
    bool caught = false;
    const Image chased = chase_the_chaser(
        play.picture, play.press, 30, [&caught, end_screen_shown, still = caught_and_still()](const Image& i) mutable {
            return caught = end_screen_shown ? defeat_shown(i) : still(i);
        });
    if (!caught) save_png(chased, "play-through-uncaught.png");
    ASSERT_TRUE(caught) << "the chaser never caught the player: see play-through-uncaught.png";
    if (end_screen_shown) {
        expect_capture_score(settled_picture(play.picture));
    }
    play.press("r", true);
    play.press("r", false);
    // The player back on row 1, short of its halt, and the score of the few pellets on its way there.
    const Image restarted = wait_for_picture(play.picture, 5, "a new game", [](const Image& i) {
        const Player p = find_player(i);
        return !defeat_shown(i) && p.seen && std::abs(p.y - 48) <= SLACK && p.x < ROW_1_HALT - SLACK;
    });
    EXPECT_GE(score_shown(restarted), 0);
    EXPECT_LE(score_shown(restarted), 80);
}

// Each block of an enlarged window one colour: none of the blur that a compositor's own enlarging would make.
// The buffer's size and scale, which the pictures alone cannot show, are checked from the game's protocol log.
struct ScaleCase : vimbra::NamedCase {
    int scale;
};

class OnSway : public ::testing::Test {
   protected:
    void TearDown() override {
        if (keyboard.pid > 0) close_keyboard(keyboard);
        kill_game(game);
        stop_compositor(sway);
    }

    // Starts the compositor at the scale, then the game on it, as open_game does.
    // The virtual keyboard joins the seat first: a seat that gains a keyboard while the game runs tells it so
    // later than the compositor takes the keyboard's first keys, which the game then never sees.
    // The game is given sway's Xwayland too, as a desktop session gives it, and takes the native window by itself.
    void start(int output_scale, const std::string& binary, bool protocol_log, const std::string& layout = "us") {
        scale = output_scale;
        sway = start_sway(scale, true);
        sway.env.push_back("DISPLAY=" + xwayland_display(sway));
        keyboard = open_keyboard(sway, layout);
        open_game({runnable(sway, binary)}, protocol_log);
    }

    // Starts the game on the running compositor (`command`: the game, or a kiosk that runs it) and waits until its
    // window shows a whole frame. A kiosk's window shows the game at its top left.
    void open_game(const std::vector<std::string>& command, bool protocol_log, bool kiosk = false) {
        std::vector<std::string> argv = sway.as_user;
        argv.insert(argv.end(), command.begin(), command.end());
        std::vector<std::string> env = sway.env;
        if (protocol_log) env.emplace_back("WAYLAND_DEBUG=1");
        if (kiosk) env.emplace_back("WLR_RENDERER=pixman");
        game.stderr_path = artifact_path("game-stderr-wayland-" + std::to_string(getpid()) + ".txt");
        game.started = Clock::now();
        game.pid = spawn(argv, env, game.stderr_path);
        // The window first, through sway's tree, then its pictures alone, which come as soon as it draws.
        require(poll(10, [&] { return (window = find_window(sway, game.pid)).has_value() && window->focused; }),
                "the game opened no window that has the keyboard: " + game_stderr(game));
        if (kiosk) {
            window->width = WINDOW.width;
            window->height = WINDOW.height;
        }
        Image image;
        const bool shown = poll(10, [&] {
            image = grab(sway, *window);
            if (image.width != WINDOW.width * scale || image.height != WINDOW.height * scale) return false;
            const Image at_1x = logical_picture(image, scale);
            return find_colour(at_1x, DARK_BLUE).count > 129 * 28 * 28 &&
                   find_colour(at_1x, WHITE, {0, 0, 200, 32}).count > 50;
        });
        if (!shown) save_png(image, "wayland-never-whole.png");
        require(shown, "the game's " + window->type + " window of " + std::to_string(window->width) + " x " +
                           std::to_string(window->height) + " never showed a whole frame: see wayland-never-whole.png");
    }

    // The game's picture now, at 1x; each scale x scale block must be one colour.
    Image picture() {
        const Image image = grab(sway, *window);
        EXPECT_EQ(mixed_pixels(image, scale), 0) << "pixels that differ from their block's first";
        return logical_picture(image, scale);
    }

    // The first picture for which `done` holds; the test fails if none comes within `seconds`.
    template <typename Done>
    Image wait_for(double seconds, const std::string& what, Done&& done) {
        return wait_for_picture([this] { return picture(); }, seconds, what, done);
    }

    void close_window() { swaymsg(sway, "'[pid=" + std::to_string(game.pid) + "]' kill"); }

    Play play() {
        return {
            [this] { return picture(); },
            [this](const std::string& key, bool down) { send_key(keyboard, down ? "down" : "up", evdev_code(key)); }};
    }

    Compositor sway;
    Game game;
    Keyboard keyboard;
    std::optional<SwayWindow> window;
    int scale = 1;
};

class AtScale : public OnSway, public ::testing::WithParamInterface<ScaleCase> {};

INSTANTIATE_TEST_SUITE_P(Scales, AtScale, ::testing::Values(ScaleCase{"Scale1", 1}, ScaleCase{"Scale2", 2}),
                         vimbra::CaseName{});

// Every value of one request in the protocol log, such as the scales of set_buffer_scale.
std::vector<std::string> requests(const std::string& log, const std::string& request) {
    std::vector<std::string> found;
    const std::regex line("-> [a-z_0-9]+@[0-9]+\\." + request + "\\(([^)]*)\\)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

// Whether the picture is one of the frames the rules give for the durations a game with a frame log played, from
// what it wrote on standard error (its protocol log's lines left out).
bool shows_a_frame_played(const Image& image, const std::string& log) {
    std::istringstream in(log);
    std::string line, frame_log;
    while (std::getline(in, line))
        if (line.rfind('[', 0) != 0) frame_log += line + "\n";
    const std::vector<float> durations = logged_durations(frame_log);
    std::vector<vimbra::FrameInput> inputs(durations.size() + 1);
    for (std::size_t k = 1; k < inputs.size(); ++k) inputs[k].dt = durations[k - 1];
    vimbra::GameState state;
    vimbra::DrawList list;
    for (const vimbra::FrameInput& input : inputs) {
        vimbra::run_frame(state, input, list);
        if (rows_as_rendered(image, list, 0, image.height)) return true;
    }
    return false;
}

// The first whole picture is exactly one of the frames played; a floating window of the game's size,
// with its limits at that size; SDL's buffers the output's scale times larger, at that buffer scale. The game is
// the one with a frame log.
TEST_P(AtScale, StartShowsAFixedFloatingWindowWhoseBufferHasTheOutputsScale) {
    start(GetParam().scale, timed_game_binary(), true);
    const Image first = picture();
    // The first picture comes later than on X11 (sway's tree, then grim), when the figures have moved on: which
    // frame it is, the frame log tells below.
    EXPECT_GT(find_colour(first, DARK_BLUE).count, 129 * 28 * 28) << "walls";
    EXPECT_GT(find_colour(first, WHITE, {0, 0, 200, 32}).count, 50) << "score line";
    EXPECT_TRUE(find_player(first).seen);
    EXPECT_GT(find_chaser(first).count, 0);

    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->type, "floating_con") << "tiled, not floating";
    EXPECT_EQ(window->width, WINDOW.width);
    EXPECT_EQ(window->height, WINDOW.height);
    close_window();
    ASSERT_EQ(wait_exit(game, EXIT_PATIENCE), 0);
    const std::string log = game_stderr(game);
    EXPECT_TRUE(shows_a_frame_played(first, log)) << "the first picture is none of the frames played";
    const std::string size = std::to_string(WINDOW.width) + ", " + std::to_string(WINDOW.height);
    EXPECT_EQ(requests(log, "set_min_size"), std::vector<std::string>(2, size));
    EXPECT_EQ(requests(log, "set_max_size"), std::vector<std::string>(2, size));
    const std::vector<std::string> scales = requests(log, "set_buffer_scale");
    ASSERT_FALSE(scales.empty()) << "no buffer scale";
    for (const std::string& s : scales) EXPECT_EQ(s, std::to_string(scale));
    // Mesa's software EGL hands the compositor shared-memory buffers: their size is in the request that makes them.
    const std::vector<std::string> buffers = requests(log, "create_buffer");
    ASSERT_FALSE(buffers.empty()) << "no buffer";
    const std::regex buffer_size("new id wl_buffer@[0-9]+, [0-9]+, ([0-9]+), ([0-9]+),.*");
    for (const std::string& b : buffers) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(b, m, buffer_size)) << b;
        EXPECT_EQ(std::stoi(m[1]), WINDOW.width * scale) << b;
        EXPECT_EQ(std::stoi(m[2]), WINDOW.height * scale) << b;
    }
}

// As on X11: where the figures stand after a while depends on every frame's duration, so the picture of the halted
// player must be the frame the rules give for the durations the game logged. The window's close then ends the game
// with status 0.
TEST_P(AtScale, WithNoKeyTheHaltedPlayersPictureIsTheRulesFrameAndClosingExitsWithZero) {
    start(GetParam().scale, timed_game_binary(), false);
    const Image image = wait_for(10, "a halt", halted_anywhere());
    close_window();
    ASSERT_EQ(wait_exit(game, EXIT_PATIENCE), 0);
    ASSERT_TRUE(find_player(image).seen);

    EXPECT_TRUE(shows_a_frame_played(image, game_stderr(game))) << "the window shows none of the frames played";
}

// Keys go by their place on the keyboard: the virtual keyboard sends a key's evdev code, with the keymap of a
// layout. On AZERTY the codes of W and A are the keys labelled Z and Q.
struct SteeringCase : vimbra::NamedCase {
    int scale;
    const char* layout;
    int up, left, down, right;
};

class Steering : public OnSway, public ::testing::WithParamInterface<SteeringCase> {};

INSTANTIATE_TEST_SUITE_P(
    Keys, Steering,
    ::testing::Values(SteeringCase{"ArrowsAtScale1", 1, "us", KEY_UP, KEY_LEFT, KEY_DOWN, KEY_RIGHT},
                      SteeringCase{"ArrowsAtScale2", 2, "us", KEY_UP, KEY_LEFT, KEY_DOWN, KEY_RIGHT},
                      SteeringCase{"LettersOnAzertyAtScale2", 2, "fr", KEY_W, KEY_A, KEY_S, KEY_D}),
    vimbra::CaseName{});

TEST_P(Steering, AKeyHeldTurnsThePlayerUntilItHaltsAndIsLetGo) {
    const SteeringCase& keys = GetParam();
    start(keys.scale, game_binary(), false, keys.layout);
    const std::array<int, STEERING_HALTS.size()> steering{keys.up, keys.left, keys.down, keys.right};
    for (std::size_t k = 0; k < steering.size(); ++k) {
        const Halt& halt = STEERING_HALTS[k];
        send_key(keyboard, "down", steering[k]);
        const auto halted = [&halt](const Image& i) { return halted_at(find_player(i), halt); };
        const Image image = wait_for(5, std::string("the halt facing ") + halt.facing, halted);
        send_key(keyboard, "up", steering[k]);
        const Player player = find_player(image);
        ASSERT_TRUE(player.seen) << halt.facing;
        EXPECT_TRUE(halted(image)) << "facing " << player.facing << " at " << player.x << ", " << player.y
                                   << ", not halted facing " << halt.facing;
    }
}

// The player waits with S held against the wall below row 3, where S took it down the column below the row-1 halt;
// the window loses the keyboard's focus, when sway shows another workspace, and S is let go while the game cannot
// see it. Shown again, D sets the player running right: it must run along row 3 past the opening below column 11,
// its S released by the focus's loss. The player stands still whenever a key is sent, so neither a late key nor any
// timing of sway's decides the outcome. (At the row's end the chaser, come up that opening behind it, soon catches
// it: the check is the run past the opening.)
TEST_P(AtScale, LosingFocusReleasesHeldKeys) {
    start(GetParam().scale, game_binary(), false);
    wait_for(10, "the halt at the end of row 1", halted_facing_at("right", ROW_1_HALT, 48));
    send_key(keyboard, "down", KEY_S);
    wait_for(10, "the halt below, against the wall below row 3", halted_facing_at("down", ROW_1_HALT, ROW_3_BOTTOM));
    swaymsg(sway, "workspace 2");
    send_key(keyboard, "up", KEY_S);
    swaymsg(sway, "workspace 1");
    send_key(keyboard, "down", KEY_D);
    // Kept its direction, never turned down: past the opening below column 11, along the wall below row 3.
    const Player player = find_player(
        wait_for(10, "the player running right past the opening below column 11", facing_past("right", 12 * 32)));
    send_key(keyboard, "up", KEY_D);
    EXPECT_NEAR(player.y, ROW_3_BOTTOM, SLACK);
}

// Sway frames windows itself: through a capture and a restart at scale 2, and its kill binding's close exits with 0.
TEST_F(OnSway, PlaysThroughACaptureAndARestartAtScale2) {
    start(2, game_binary(), false);
    play_through(play());
    close_window();
    EXPECT_EQ(wait_exit(game, EXIT_PATIENCE), 0);
}

// The game's process under a kiosk that started it: its child.
pid_t kiosk_child(pid_t kiosk) {
    pid_t child = -1;
    poll(10, [&] {
        std::istringstream(
            read_file("/proc/" + std::to_string(kiosk) + "/task/" + std::to_string(kiosk) + "/children")) >>
            child;
        return child > 0;
    });
    require(child > 0, "the kiosk started no game");
    return child;
}

// Cage offers server-side frames but answers a window that asks for one that it must draw its own, which SDL 2.26
// answers by losing the window: the game shows, at the top left of cage's output, without a frame. Cage runs on
// sway's Wayland, whose seat it takes; so nested it shows a client's last frame before the client stops drawing
// only once it draws again (the game goes on by R all the same). A kiosk's window has no close button: the game
// is ended as the session ends it, by SIGTERM, and cage exits with the game's status.
TEST_F(OnSway, InCageTheKioskPlaysThroughAndEndsWithZero) {
    scale = 1;
    sway = start_sway(scale, false);
    keyboard = open_keyboard(sway, "us");
    open_game({"cage", "--", runnable(sway, game_binary())}, false, true);
    play_through(play(), false);
    kill(kiosk_child(game.pid), SIGTERM);
    EXPECT_EQ(wait_exit(game, EXIT_PATIENCE), 0);
}

// Weston leaves a window's frame to the client, here libdecor's: the game shows at scale 2 sharp under libdecor's
// title bar, natively although an X server is there too, plays through with the X server's keys, and closes by the
// title bar's close button.
class OnWeston : public ::testing::Test {
   protected:
    void TearDown() override {
        kill_game(game);
        stop_compositor(weston);
        stop_x_server(server);
    }

    void start(int output_scale) {
        scale = output_scale;
        server = start_x_server({.screen = "1600x1200x24"});
        weston = start_weston(server, scale);
        std::vector<std::string> argv = weston.as_user;
        argv.push_back(runnable(weston, game_binary()));
        game.stderr_path = artifact_path("game-stderr-weston-" + std::to_string(getpid()) + ".txt");
        game.started = Clock::now();
        game.pid = spawn(argv, weston.env, game.stderr_path);
        // The X server's own picture holds weston's window, and the game's where weston placed it: its first wall
        // pixel is the picture's top left.
        game.window = DefaultRootWindow(server.x);
        Image screen;
        const bool shown = poll(15, [&] {
            screen = screenshot(server, game);
            const auto at = std::find(screen.pixels.begin(), screen.pixels.end(), DARK_BLUE);
            if (at == screen.pixels.end()) return false;
            const auto k = static_cast<int>(at - screen.pixels.begin());
            region = {k % screen.width, k / screen.width, k % screen.width + WINDOW.width * scale,
                      k / screen.width + WINDOW.height * scale};
            if (region.x1 > screen.width || region.y1 > screen.height) return false;
            const Image at_1x = logical_picture(screenshot(server, game, region), scale);
            return find_colour(at_1x, DARK_BLUE).count > 129 * 28 * 28 &&
                   find_colour(at_1x, WHITE, {0, 0, 200, 32}).count > 50;
        });
        if (!shown) save_png(screen, "weston-never-whole.png");
        require(shown,
                "the game never showed a whole frame in weston: see weston-never-whole.png and " + game_stderr(game));
        // Weston draws its pointer into its output, over the game's picture wherever it happens to place the window:
        // the pointer goes beside the window (its arrow reaches right and down from its tip), and the game's picture
        // is judged once it is clear of it.
        const int beside = region.x1 + 10 < WESTON_WIDTH * scale ? region.x1 + 10 : region.x0 - 32 * scale;
        require(run_command("DISPLAY=" + server.display + " xdotool mousemove " + std::to_string(beside) + " " +
                            std::to_string(region.y0 + 50 * scale))
                        .status == 0,
                "xdotool did not move the pointer");
        require(poll(5, [&] { return mixed_pixels(screenshot(server, game, region), scale) == 0; }),
                "weston's pointer never left the game's picture");
    }

    Image picture() {
        const Image image = screenshot(server, game, region);
        EXPECT_EQ(mixed_pixels(image, scale), 0) << "pixels that differ from their block's first";
        return logical_picture(image, scale);
    }

    // A click of libdecor's close button, at the right end of the title bar above the picture: the pointer goes
    // there first, and the click follows once the button shows that the pointer is over it, as libdecor closes on
    // a release over the button it has marked.
    void click_close() {
        const int x = region.x1 - 17 * scale, y = region.y0 - 12 * scale;
        const Region button{x - 4 * scale, y - 4 * scale, x + 4 * scale, y + 4 * scale};
        const Image before = screenshot(server, game, button);
        const std::string xdotool = "DISPLAY=" + server.display + " xdotool ";
        // Out of weston's window and back in: weston follows the pointer from its entering the window.
        ASSERT_EQ(run_command(xdotool + "mousemove 1599 1199 mousemove " + std::to_string(x) + " " + std::to_string(y))
                      .status,
                  0);
        EXPECT_TRUE(poll(5, [&] { return !(screenshot(server, game, button) == before); })) << "no hover shown";
        ASSERT_EQ(run_command(xdotool + "click 1").status, 0);
    }

    XServer server;
    Compositor weston;
    Game game;
    Region region;  // the game's picture in the X server's
    int scale = 1;
};

TEST_F(OnWeston, AtScale2ItPlaysThroughUnderLibdecorsTitleBarAndItsButtonCloses) {
    start(2);
    EXPECT_NE(run_command("DISPLAY=" + server.display + " xdotool search --name '^Vimbra$'").status, 0)
        << "the game opened an X11 window, not weston's";
    play_through({[this] { return picture(); },
                  [this](const std::string& key, bool down) { down ? key_down(server, key) : key_up(server, key); }});
    click_close();
    EXPECT_EQ(wait_exit(game, EXIT_PATIENCE), 0);
}

// Without a libdecor plugin the game's own window would have no title bar under weston: the game takes the X
// server instead, where weston's window is, and plays its start there as on any X server.
TEST_F(OnWeston, WithoutALibdecorPluginItTakesTheXServer) {
    scale = 1;
    server = start_x_server({.screen = "1600x1200x24"});
    weston = start_weston(server, scale);
    std::vector<std::string> wrapper = weston.as_user;
    wrapper.emplace_back("env");
    wrapper.insert(wrapper.end(), weston.env.begin(), weston.env.end());
    wrapper.emplace_back("LIBDECOR_PLUGIN_DIR=" + weston.dir + "/no-plugins");
    game = start_game(server, {.binary = runnable(weston, game_binary()), .wrapper = wrapper});
    expect_start_picture(screenshot(server, game), elapsed(game));
    request_close(server, game);
    EXPECT_EQ(wait_exit(game, EXIT_PATIENCE), 0);
}

// Weston's headless backend has no seat, through which SDL 2.26 writes while it opens its Wayland driver: the game
// says why it cannot play and exits, by itself and when SDL_VIDEODRIVER asks for Wayland, instead of crashing.
struct SeatlessCase : vimbra::NamedCase {
    const char* requested;  // SDL_VIDEODRIVER's value, or null
};

class Seatless : public ::testing::TestWithParam<SeatlessCase> {
   protected:
    void TearDown() override {
        kill_game(game);
        stop_compositor(weston);
    }
    Compositor weston;
    Game game;
};

INSTANTIATE_TEST_SUITE_P(Drivers, Seatless,
                         ::testing::Values(SeatlessCase{"ByItself", nullptr},
                                           SeatlessCase{"AskedForWayland", "wayland"}),
                         vimbra::CaseName{});

TEST_P(Seatless, WithoutAnXServerTheGameSaysWhyAndExits) {
    weston = new_compositor("weston-headless");
    std::vector<std::string> argv = weston.as_user;
    argv.insert(argv.end(), {"weston", "--backend=headless-backend.so", "--socket=wayland-vimbra", "--idle-time=0"});
    weston.pid = spawn(argv, weston.env, artifact_path("weston-headless-log.txt"));
    require(poll(10, [&] { return std::filesystem::exists(weston.dir + "/wayland-vimbra"); }),
            "weston did not start: see weston-headless-log.txt");
    std::vector<std::string> env = weston.env;
    env.emplace_back("WAYLAND_DISPLAY=wayland-vimbra");
    if (GetParam().requested != nullptr) env.push_back(std::string("SDL_VIDEODRIVER=") + GetParam().requested);
    argv = weston.as_user;
    argv.push_back(runnable(weston, game_binary()));
    game.stderr_path = artifact_path("game-stderr-seatless-" + std::to_string(getpid()) + ".txt");
    game.pid = spawn(argv, env, game.stderr_path);
    EXPECT_EQ(wait_exit(game, EXIT_PATIENCE), 1);
    EXPECT_NE(game_stderr(game).find("offers no seat"), std::string::npos) << game_stderr(game);
}

// SDL_VIDEODRIVER still decides: asked for X11 on a Wayland desktop, through sway's Xwayland, the X11 window's
// start is as on any X server.
TEST_F(OnSway, AskedForX11ItShowsTheStartThroughXwayland) {
    sway = start_sway(1, true);
    const std::string display = xwayland_display(sway);
    // Xwayland lets in only sway's user: the test, as root, reads the window's pictures through its own connection.
    if (!sway.as_user.empty()) {
        ASSERT_EQ(run_command(client_command(sway, "DISPLAY=" + display + " xhost +si:localuser:root")).status, 0);
    }
    XServer server{.display = display};
    server.x = XOpenDisplay(display.c_str());
    ASSERT_NE(server.x, nullptr) << "cannot connect to Xwayland's " << display;
    std::vector<std::string> wrapper = sway.as_user;
    wrapper.emplace_back("env");
    wrapper.insert(wrapper.end(), sway.env.begin(), sway.env.end());
    wrapper.emplace_back("SDL_VIDEODRIVER=x11");
    game = start_game(server, {.binary = runnable(sway, game_binary()), .wrapper = wrapper});
    const Image first = screenshot(server, game);
    expect_start_picture(first, elapsed(game));
    request_close(server, game);
    EXPECT_EQ(wait_exit(game, EXIT_PATIENCE), 0);
    XCloseDisplay(server.x);
}

}  // namespace
}  // namespace e2e
