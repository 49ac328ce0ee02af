/*
 * Starts programs as child processes on a private Xvfb server and drives them from outside. A test
 * brings the server up, starts a program and waits for its first drawn frame, sends it keys, close
 * requests or pings, reads pixels back and judges them, then ends the program and the server.
 * Direct Xlib calls share the one connection held in XServer, while xdotool, setxkbmap, xrdb and
 * xsettingsd run as processes of their own on the same display. Failed set-up throws through
 * require. Screenshots also go into one process-wide queue, from which a failed test can save
 * them.
 */
#include "harness.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int FIRST_FRAME_PROBE = 64;  // pixels each way, in the window's top-left and bottom-right corners

// The screenshots taken last, oldest first, for a failed test to keep.
constexpr std::size_t SCREENSHOTS_KEPT = 12;
// Shared by all tests of the process and not locked, so take screenshots from one thread only.
std::deque<Image> recent_screenshots;

// Hands the picture on unchanged and queues a copy of it; an empty result, from a window that is
// gone, leaves the queue as it was.
std::optional<Image> kept(std::optional<Image> image) {
    if (image) {
        recent_screenshots.push_back(*image);
        // Pictures come in singly, so dropping one is enough: the 13th pushes out the first.
        if (recent_screenshots.size() > SCREENSHOTS_KEPT) recent_screenshots.pop_front();
    }
    return image;
}

// Copies this process's environment without its display variables, then appends the one wanted, so
// that the child finds exactly one DISPLAY. With position 0, rfind can match only at the start,
// which makes it a prefix test.
std::vector<std::string> environment_with_display(const std::string& display) {
    std::vector<std::string> env;
    // A Wayland desktop the tests run in must not draw the game's window instead of the private X server.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).rfind("DISPLAY=", 0) != 0 && std::string_view(*e).rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.emplace_back(*e);
    env.push_back("DISPLAY=" + display);
    return env;
}

// Windows come and go while SDL starts up; a request on a vanished one must not end the test run.
int ignore_x_errors(::Display*, XErrorEvent*) { return 0; }

// Waits for the helper to end, so that what it did on the server comes before the caller's next
// step. A death by signal, a non-zero status and the 127 of a program that could not be started
// all throw.
void run_tool(const XServer& server, const std::vector<std::string>& argv) {
    const int status = wait_child(spawn(argv, environment_with_display(server.display), ""));
    require(WIFEXITED(status) && WEXITSTATUS(status) == 0, argv[0] + " failed");
}

// Xlib allocates the name, so it is copied and released here; a window without a name gives an
// empty string.
std::string window_name(::Display* x, Window w) {
    char* name = nullptr;
    std::string result;
    if (XFetchName(x, w, &name) && name != nullptr) result = name;
    if (name != nullptr) XFree(name);
    return result;
}

// Looks only at the root's direct children, where top-level windows stay when no window manager
// puts them into frames. The title must match in full; 0 means that no window has it.
Window find_window(::Display* x, const std::string& title) {
    Window root_return = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root_return, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; ++i)
            if (window_name(x, children[i]) == title) found = children[i];
        if (children != nullptr) XFree(children);
    }
    return found;
}

// A desktop setting's text in a file of the build folder, for the tool that puts it on the server.
std::string settings_file(const XServer& server, const std::string& kind, const std::string& text) {
    // The process number and the display number keep parallel runs apart: kind "resources",
    // process 4321 and display ":7" give resources-4321-display7.txt, as substr(1) drops the
    // colon.
    const std::string path =
        artifact_path(kind + "-" + std::to_string(getpid()) + "-display" + server.display.substr(1) + ".txt");
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before a tool starts to read it.
    std::ofstream(path) << text << '\n';
    return path;
}

// Serves the settings as a desktop session's settings manager does, and waits until it owns the screen's
// XSETTINGS selection.
void start_settings_manager(XServer& server, const std::string& settings) {
    const std::string config = settings_file(server, "xsettings", settings);
    // This process runs on beside the tests, unlike the tools of run_tool, so its number is kept
    // for stop_x_server to end it.
    server.settings_manager =
        spawn({"xsettingsd", "-c", config}, environment_with_display(server.display), "/dev/null");
    const Atom selection = XInternAtom(server.x, "_XSETTINGS_S0", False);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    // A started process does not serve yet: without this wait, a game started next could look for
    // the settings before they are there.
    while (XGetSelectionOwner(server.x, selection) == 0) {
        require(Clock::now() < deadline, "xsettingsd did not take the XSETTINGS selection");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A `width` x `height` part of a window, from (left, top); nothing if the window is gone.
std::optional<Image> grab(::Display* x, Window window, int left, int top, int width, int height) {
    // X refuses a window that is not shown or a rectangle past its edges. The result is then null,
    // and not the end of the process, because ignore_x_errors has replaced Xlib's default handler.
    XImage* shot = XGetImage(x, window, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                             AllPlanes, ZPixmap);
    if (shot == nullptr) return std::nullopt;
    Image image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rows go in from top to bottom and each from left to right, the order by which Image::at
    // computes its index.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const unsigned long p = XGetPixel(shot, column, row);
            // The shifts expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
            // 0xFF8000 becomes 255, 128, 0. A screen with another pixel layout would need other
            // shifts.
            image.pixels.push_back({static_cast<std::uint8_t>((p & shot->red_mask) >> 16),
                                    static_cast<std::uint8_t>((p & shot->green_mask) >> 8),
                                    static_cast<std::uint8_t>(p & shot->blue_mask)});
        }
    XDestroyImage(shot);
    return image;
}

// Whether every row and every column of `image` holds a pixel that is not black.
bool every_line_drawn(const Image& image) {
    // One pass serves both directions: a black row settles the answer at once, while a column can
    // be judged only after the last row.
    std::vector<bool> column_drawn(static_cast<std::size_t>(image.width), false);
    for (int y = 0; y < image.height; ++y) {
        bool row_drawn = false;
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y) == Rgb{}) continue;
            row_drawn = true;
            column_drawn[static_cast<std::size_t>(x)] = true;
        }
        if (!row_drawn) return false;
    }
    // A column still false was black from top to bottom, so an image whose column 10 alone is
    // black fails here although its rows all passed.
    return std::find(column_drawn.begin(), column_drawn.end(), false) == column_drawn.end();
}

}  // namespace

// Returns as soon as the child exists; the caller must collect it later with wait_child or
// waitpid. A failure inside the child cannot reach the caller as an exception, so it shows as exit
// status 127 and a line on standard error.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out_path) {
    std::vector<char*> args, envp;
    // exec wants arrays of non-const pointers with a null at the end. They point into argv and
    // env, of which the child has its own copy after the fork.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // Made before the fork: the child may only make system calls until it runs the program.
    const std::string no_input = argv[0] + ": cannot read its standard input from /dev/null\n";
    const std::string no_output = argv[0] + ": cannot write its standard error to " + out_path + "\n";
    const std::string no_start = argv[0] + ": cannot be started\n";
    const auto fail = [](const std::string& why) {
        [[maybe_unused]] const ssize_t written = write(2, why.data(), why.size());
        // Unlike exit, this neither runs the exit handlers copied from the test process nor
        // flushes its buffered output a second time.
        _exit(127);
    };
    const pid_t parent = getpid();
    const pid_t pid = fork();
    require(pid >= 0, "fork failed");
    if (pid == 0) {
        // Linux ties this signal to the thread that forked, so start a program from a thread that
        // outlives the need for it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the test process died between the fork and prctl, the signal would never come; the
        // changed parent number tells, and the child leaves.
        if (getppid() != parent) _exit(127);
        const int in = open("/dev/null", O_RDONLY);
        if (in < 0 || dup2(in, 0) < 0) fail(no_input);
        if (!out_path.empty()) {
            const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || dup2(out, 2) < 0) fail(no_output);
        }
        execvpe(args[0], args.data(), envp.data());
        // Reached only when exec failed, since a successful exec does not return.
        fail(no_start);
    }
    return pid;
}

// The shell parses the command, so callers must quote the paths in it. The added redirection sends
// standard error down the same pipe, as popen reads standard output alone.
CommandResult run_command(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
    // Comes after the end of the output, since closing the pipe earlier could kill a command that
    // is still printing.
    const int status = pclose(pipe);
    // A command the shell cannot find counts as an ordinary exit, with status 127.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Copies raw bytes, white space included; a stream that failed to open is at its end from the
// start.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Launch calls this for its default binary, so a Launch that names its own program needs no
// VIMBRA_BINARY.
std::string game_binary() {
    const char* binary = std::getenv("VIMBRA_BINARY");
    require(binary != nullptr && *binary != '\0', "VIMBRA_BINARY names no game: run the tests through ctest");
    return binary;
}

std::string artifact_path(const std::string& name) {
    const char* folder = std::getenv("VIMBRA_ARTIFACTS");
    // An empty variable counts as unset; otherwise the path would become "/" + name, in the root
    // folder.
    return folder != nullptr && *folder != '\0' ? std::string(folder) + "/" + name : name;
}

// Each step needs the one before: Xvfb gives the display number, the number gives our connection,
// and the layout and settings go to the display by then running. The caller ends it all with
// stop_x_server.
XServer start_x_server(const Desktop& desktop) {
    int fds[2];
    // Descriptors from pipe stay open across exec, which lets Xvfb write to the very number its
    // argument names.
    require(pipe(fds) == 0, "pipe");
    XServer server;
    // Xvfb writes its display number to the inherited descriptor once it accepts clients.
    std::vector<std::string> argv = {VIMBRA_XVFB, std::to_string(fds[1]), desktop.screen};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    server.pid = spawn(argv, env, "/dev/null");
    // While our copy of the write end stayed open, the loop below would wait forever for an Xvfb
    // that died without writing.
    close(fds[1]);
    // Gathers the digits up to the newline: "7" becomes display ":7". An end of file before any
    // digit means the start failed.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    require(!number.empty(), "Xvfb did not start (is it installed?)");
    server.display = ":" + number;
    XSetErrorHandler(ignore_x_errors);
    server.x = XOpenDisplay(server.display.c_str());
    require(server.x != nullptr, "cannot connect to " + server.display);
    set_keyboard_layout(server, "us");
    // The server keeps its resources and selections while our connection stays open.
    if (!desktop.resources.empty())
        run_tool(server, {"xrdb", "-nocpp", "-merge", settings_file(server, "resources", desktop.resources)});
    if (!desktop.xsettings.empty()) start_settings_manager(server, desktop.xsettings);
    return server;
}

void set_keyboard_layout(const XServer& server, const std::string& layout) {
    run_tool(server, {"setxkbmap", layout});
}

// Undoes the start in reverse: the settings manager goes while its server still runs, and our
// connection closes before Xvfb ends, because Xlib ends the whole process when it finds the
// connection broken. The fields are reset, so a second call does nothing.
void stop_x_server(XServer& server) {
    if (server.settings_manager > 0) {
        kill(server.settings_manager, SIGTERM);
        wait_child(server.settings_manager);
    }
    server.settings_manager = -1;
    if (server.x != nullptr) XCloseDisplay(server.x);
    server.x = nullptr;
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        wait_child(server.pid);
    }
    server.pid = -1;
}

Game spawn_game(const std::string& display, const Launch& launch) {
    Game game;
    // Gives each start in this process its own log: process 4321 writes game-stderr-4321-0.txt,
    // then game-stderr-4321-1.txt.
    static int serial = 0;
    game.stderr_path =
        artifact_path("game-stderr-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".txt");
    // Taken before the fork, so that elapsed counts the time the program takes to load.
    game.started = Clock::now();
    // The game's path comes after the wrapper's words, so {"valgrind", "-q"} runs valgrind -q
    // GAME, and game.pid is the process started for the wrapper.
    std::vector<std::string> argv = launch.wrapper;
    argv.push_back(launch.binary);
    game.pid = spawn(argv, environment_with_display(display), game.stderr_path);
    return game;
}

Game start_game(const XServer& server, const Launch& launch) {
    Game game = spawn_game(server.display, launch);
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(launch.patience);
    std::string seen = "no window";  // what the last look found, for the failure's message
    for (;;) {
        // Looked up anew in each round, since a window found earlier may be gone by now.
        game.window = find_window(server.x, launch.title);
        XWindowAttributes attributes;
        if (game.window != 0 && XGetWindowAttributes(server.x, game.window, &attributes) &&
            attributes.map_state == IsViewable) {
            // Two corners tell whether a whole frame shows; the whole window, read every few milliseconds, would
            // keep the X server from serving the game. Under Wine the first frame may reach the window in parts,
            // a band of rows still black, and the maze's walls cross every row and column of both corners in every
            // frame.
            const int width = std::min(attributes.width, FIRST_FRAME_PROBE);
            // A window smaller than the probe is read whole: at 40 x 30 both offsets below come
            // out as 0. At 800 x 600 the second corner starts at 736, 536.
            const int height = std::min(attributes.height, FIRST_FRAME_PROBE);
            const auto shows = [&](int left, int top) {
                const std::optional<Image> corner = grab(server.x, game.window, left, top, width, height);
                return corner && every_line_drawn(*corner);
            };
            // Both corners are read even if the first fails, so that the message can tell the
            // state of each.
            const bool top_left = shows(0, 0);
            const bool bottom_right = shows(attributes.width - width, attributes.height - height);
            if (top_left && bottom_right) break;
            seen = "a " + std::to_string(attributes.width) + " x " + std::to_string(attributes.height) +
                   " window at " + std::to_string(attributes.x) + ", " + std::to_string(attributes.y) +
                   ", its top-left corner " + (top_left ? "drawn" : "partly black or unreadable") +
                   ", its bottom-right corner " + (bottom_right ? "drawn" : "partly black or unreadable");
        } else if (game.window != 0) {
            seen = "a window not shown";
        }
        require(Clock::now() < deadline, "the game's window never showed a frame: last seen, " + seen);
        sleep_for(Seconds(0.005));
    }
    // There is no window manager to give the focus, so give it as one would.
    XSetInputFocus(server.x, game.window, RevertToPointerRoot, CurrentTime);
    // Keys come through xdotool's own connection and could overtake the focus change if the server
    // had not handled it yet.
    XSync(server.x, False);
    return game;
}

std::optional<int> wait_exit(Game& game, Seconds timeout) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 at once while the game runs. Asking before the deadline is checked
        // lets even a timeout of 0 notice a game that has ended.
        const pid_t done = waitpid(game.pid, &status, WNOHANG);
        if (done == game.pid) {
            // The system may give a collected number to another process, so kill_game must not
            // signal it any more.
            game.pid = -1;
            // A death by signal reads as in a shell: SIGSEGV, number 11, gives 139.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (Clock::now() >= deadline) return std::nullopt;
        sleep_for(Seconds(0.005));
    }
}

void kill_game(Game& game) {
    if (game.pid <= 0) return;
    // SIGKILL cannot be caught or ignored, so the wait that follows needs no time limit.
    kill(game.pid, SIGKILL);
    wait_child(game.pid);
    game.pid = -1;
}

std::string game_stderr(const Game& game) {
    std::ifstream in(game.stderr_path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void request_close(const XServer& server, const Game& game) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = game.window;
    event.xclient.message_type = XInternAtom(server.x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(server.x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the server gives the message to the client that created the
    // window, whatever events it selected.
    XSendEvent(server.x, game.window, False, NoEventMask, &event);
    // Xlib buffers requests, so without the flush the message could stay here while the test waits
    // for the exit.
    XFlush(server.x);
}

Window steal_focus(const XServer& server) {
    ::Display* x = server.x;
    const Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 700, 0, 100, 100, 0, 0, 0);
    XMapWindow(x, other);
    // The focus goes only to a window that shows.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    XWindowAttributes attributes{};
    // X answers a focus request for a window not yet viewable with an error, which ignore_x_errors
    // would swallow, and the game would keep the focus unnoticed.
    while (XGetWindowAttributes(x, other, &attributes) == 0 || attributes.map_state != IsViewable) {
        require(Clock::now() < deadline, "the window to take the focus never showed");
        sleep_for(Seconds(0.005));
    }
    XSetInputFocus(x, other, RevertToPointerRoot, CurrentTime);
    XSync(x, False);
    return other;
}

void set_mapped(const XServer& server, const Game& game, bool mapped) {
    // With --sync, xdotool returns only once the window has changed its state, so the caller can
    // go on at once.
    run_tool(server, {"xdotool", mapped ? "windowmap" : "windowunmap", "--sync", std::to_string(game.window)});
}

// The key stays down on the server after xdotool has ended, until key_up or key_switch releases
// it.
void key_down(const XServer& server, const std::string& key) { run_tool(server, {"xdotool", "keydown", key}); }
void key_up(const XServer& server, const std::string& key) { run_tool(server, {"xdotool", "keyup", key}); }
void key_tap(const XServer& server, const std::string& key) {
    run_tool(server, {"xdotool", "keydown", key, "keyup", key});
}
void key_switch(const XServer& server, const std::string& released, const std::string& pressed) {
    run_tool(server, {"xdotool", "keyup", released, "keydown", pressed});
}

Image screenshot(const XServer& server, const Game& game) {
    std::optional<Image> image = try_screenshot(server, game);
    require(image.has_value(), "cannot take a screenshot: the window is gone");
    return *image;
}

Image screenshot(const XServer& server, const Game& game, Region region) {
    // Plain differences give the size: x0 = 10 and x1 = 30 read the 20 columns 10 to 29. The
    // region is not clipped to the window, as find_colour does with an image.
    std::optional<Image> image = kept(grab(server.x, game.window, region.x0, region.y0, region.x1 - region.x0,
                                           region.y1 - region.y0));
    require(image.has_value(), "cannot take a screenshot: the window is gone");
    return *image;
}

std::optional<Image> try_screenshot(const XServer& server, const Game& game) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(server.x, game.window, &attributes)) return std::nullopt;
    // The window can still vanish after its size was read; grab then returns nothing.
    return kept(grab(server.x, game.window, 0, 0, attributes.width, attributes.height));
}

std::vector<std::string> save_recent_screenshots(const std::string& name) {
    std::vector<std::string> paths;
    for (std::size_t k = 0; k < recent_screenshots.size(); ++k) {
        const std::string file = name + "-" + std::to_string(k + 1) + ".png";
        save_png(recent_screenshots[k], file);
        // save_png adds the artifact folder itself, so it gets the bare name, while the caller
        // gets a full path that holds from any folder.
        paths.push_back(std::filesystem::absolute(artifact_path(file)).string());
    }
    recent_screenshots.clear();
    return paths;
}

void forget_recent_screenshots() { recent_screenshots.clear(); }

void save_png(const Image& image, const std::string& name) {
    const std::string path = artifact_path(name);
    // The row length of width * 3 bytes relies on Rgb being exactly three bytes without padding;
    // another member in Rgb would garble the picture.
    require(stbi_write_png(path.c_str(), image.width, image.height, 3, image.pixels.data(), image.width * 3) != 0,
            "cannot write " + path);
}

bool is_colour(Rgb p, Rgb c, int tolerance) {
    // The channels are promoted to int before the subtraction, so 10 - 20 is -10 and does not
    // wrap. At tolerance 12, red 243 matches 255 and 242 does not.
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

Blob find_colour(const Image& image, Rgb colour, Region region, int tolerance) {
    Blob blob;
    for (int y = std::max(0, region.y0); y < std::min(image.height, region.y1); ++y)
        for (int x = std::max(0, region.x0); x < std::min(image.width, region.x1); ++x)
            if (is_colour(image.at(x, y), colour, tolerance)) {
                ++blob.count;
                // Adds pixel centres: columns 10 to 13 average 12, the middle of the span from 10
                // to 14.
                blob.x += x + 0.5;
                blob.y += y + 0.5;
            }
    // Without a match the centroid stays 0, 0, so look at the count before the position.
    if (blob.count > 0) {
        blob.x /= blob.count;
        blob.y /= blob.count;
    }
    return blob;
}

// The colon in the prefix keeps a longer field name from matching. From "VmRSS:   5120 kB", stol
// skips the blanks and stops at the unit, giving 5120.
long status_kib(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

double elapsed(const Game& game) { return Seconds(Clock::now() - game.started).count(); }

void sleep_for(Seconds s) { std::this_thread::sleep_for(s); }

void require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

int wait_child(pid_t pid) {
    int status = 0;
    pid_t done = -1;
    // A signal to the test process interrupts waitpid while the child still runs; giving up then
    // would leave the child uncollected.
    do done = waitpid(pid, &status, 0);
    while (done < 0 && errno == EINTR);
    return done == pid ? status : -1;
}

void wait_for_frames(const XServer& server, const Game& game, int frames) {
    ::Display* x = server.x;
    const Window root = DefaultRootWindow(x);
    const Atom protocols = XInternAtom(x, "WM_PROTOCOLS", False), ping = XInternAtom(x, "_NET_WM_PING", False);
    // The answer goes to the root window, to the clients that watch its children.
    XSelectInput(x, root, SubstructureNotifyMask);
    for (long frame = 1; frame <= frames; ++frame) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = game.window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = frame;  // the ping's time stamp, which the answer carries back
        event.xclient.data.l[2] = static_cast<long>(game.window);
        XSendEvent(x, game.window, False, NoEventMask, &event);
        XFlush(x);
        const bool answered = poll(EXIT_PATIENCE.count(), [&] {
            // XPending does not block, so the poll keeps its deadline. Other news of the root's
            // children is read and dropped on the way.
            while (XPending(x) > 0) {
                XEvent reply;
                XNextEvent(x, &reply);
                // The time stamp must match as well, so that a late answer to an earlier ping does
                // not count for this one.
                if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                    static_cast<Atom>(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == frame)
                    return true;
            }
            return false;
        });
        require(answered, "the game took no events for " + std::to_string(EXIT_PATIENCE.count()) + " s");
    }
    // Otherwise notices about the root's children would pile up on our connection, whose events no
    // other function here reads.
    XSelectInput(x, root, NoEventMask);
}

}  // namespace e2e
