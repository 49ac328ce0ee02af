#include "shell/shell.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "shell/controller_layout.hpp"
#include "shell/pacing.hpp"
#include "shell/screen.hpp"
#include "shell/video_driver.hpp"

namespace vimbra {
namespace {

// SDL falls back to its invisible drivers when no display answers; a game nobody can see should fail instead.
// `chosen`, where the desktop decided, names the drivers tried.
void allow_only_visible_video_drivers(std::string_view chosen) {
    std::string drivers(chosen);
    for (int i = 0; chosen.empty() && i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    // An SDL_VIDEODRIVER set by the user still wins over this hint.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

std::optional<std::string_view> environment(const char* name) {
    const char* value = SDL_getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return value;
}

// SDL 2.26 picks X11 first, and under a Wayland desktop that is Xwayland, which many compositors enlarge blurred:
// the video driver comes from what the compositor offers instead, unless SDL_VIDEODRIVER says. False, with the
// reason said on standard error, when no driver could show a window that plays.
bool choose_video_driver() {
    const std::optional<std::string_view> requested = environment("SDL_VIDEODRIVER");
    WaylandOffer offer;
    bool plugin = false;
    if (wayland_may_be_used(requested)) {
        offer = probe_wayland();
        // Where SDL_VIDEODRIVER chooses, a libdecor plugin changes nothing.
        plugin = !requested && offer.reachable && !offer.server_decorations && decoration_plugin_installed();
    }
    const VideoChoice choice = choose_video(requested, offer, plugin, environment("DISPLAY").has_value());
    if (!choice.refusal.empty()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(choice.refusal.size()), choice.refusal.data());
        return false;
    }
    if (choice.without_libdecor) SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    allow_only_visible_video_drivers(choice.driver);
    return true;
}

int fail() {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
}

// Each key's place on the keyboard, as SDL names it.
struct ScancodeKey {
    Key key;
    SDL_Scancode code;
};

constexpr auto SCANCODE_KEYS = std::to_array<ScancodeKey>({
    {Key::Up, SDL_SCANCODE_UP},
    {Key::Down, SDL_SCANCODE_DOWN},
    {Key::Left, SDL_SCANCODE_LEFT},
    {Key::Right, SDL_SCANCODE_RIGHT},
    {Key::W, SDL_SCANCODE_W},
    {Key::A, SDL_SCANCODE_A},
    {Key::S, SDL_SCANCODE_S},
    {Key::D, SDL_SCANCODE_D},
    {Key::R, SDL_SCANCODE_R},
});
static_assert(covers_every_key(SCANCODE_KEYS));

// An axis's position in fractions of its travel; SDL's range is one step longer toward the negative end.
float axis_fraction(Sint16 value) { return std::max(-1.0f, static_cast<float>(value) / SDL_JOYSTICK_AXIS_MAX); }

// A controller SDL knows was plugged in, or was there when the subsystem opened: it is opened and takes a place
// among the key sources, or is left closed when every place is taken.
void plug_controller(KeySources& sources, int device_index) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    if (id < 0 || find_pad(sources, id) != nullptr) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (controller == nullptr) return;
    if (plug_pad(sources, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))) == nullptr)
        SDL_GameControllerClose(controller);
}

void unplug_controller(KeySources& sources, SDL_JoystickID id) {
    if (find_pad(sources, id) == nullptr) return;
    unplug_pad(sources, id);
    SDL_GameControllerClose(SDL_GameControllerFromInstanceID(id));
}

// Folds a button or axis event of an open controller: the events themselves carry the state, so a button pressed
// and released between two frames still presses.
void controller_event(KeySources& sources, const SDL_Event& event) {
    const bool button = event.type != SDL_CONTROLLERAXISMOTION;
    Pad* pad = find_pad(sources, button ? event.cbutton.which : event.caxis.which);
    if (pad == nullptr) return;
    PadState state = pad->state;
    if (button) {
        for (const SdlButton& b : SDL_BUTTONS)
            if (b.sdl == event.cbutton.button) set_button(state, b.button, event.cbutton.state == SDL_PRESSED);
    } else if (event.caxis.axis == SDL_STICK_X) {
        state.stick.x = axis_fraction(event.caxis.value);
    } else if (event.caxis.axis == SDL_STICK_Y) {
        state.stick.y = axis_fraction(event.caxis.value);
    }
    pad_changed(*pad, state);
}

// Without a controller plugged in, how often SDL looks for one: twice a second at 60 Hz.
constexpr int CONTROLLER_SEARCH_FRAMES = 30;

// What the events tell the frame loop.
struct WindowState {
    FrameLoop loop;              // its key sources are the ones the events fold
    bool visible = true;         // false while minimized or hidden: frames still run, but nothing is painted
    bool repaint = true;         // the window's pixels may no longer show the last frame: paint the next one afresh
    bool display_moved = false;  // the window may be on another display, or its display in another mode
    bool display_changed = false;  // the window is on another display, which may have another scale
};

// Folds one event into the window state; returns false when the window was closed.
bool handle_event(const SDL_Event& event, WindowState& window) {
    KeySources& sources = window.loop.sources;
    Keys& keys = sources.keyboard;
    switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_KEYDOWN:
            if (const std::optional<Key> key = key_where(SCANCODE_KEYS, &ScancodeKey::code, event.key.keysym.scancode))
                key_down(keys, *key, event.key.repeat != 0);
            break;
        case SDL_KEYUP:
            if (const std::optional<Key> key = key_where(SCANCODE_KEYS, &ScancodeKey::code, event.key.keysym.scancode))
                key_up(keys, *key);
            break;
        case SDL_CONTROLLERDEVICEADDED: plug_controller(sources, event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: unplug_controller(sources, event.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: controller_event(sources, event); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: release_all(sources); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    release_all(sources);
                    window.visible = false;
                    break;
                case SDL_WINDOWEVENT_MOVED: window.display_moved = true; break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    window.display_moved = true;
                    window.display_changed = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    window.visible = true;
                    window.repaint = true;
                    break;
                default: break;
            }
            break;
        case SDL_DISPLAYEVENT: window.display_moved = true; break;
        default: break;
    }
    return true;
}

// One frame per refresh of the display that shows the window. SDL keeps the modes it read, so asking again after
// every move costs no round trip to the display server.
PacingClock::duration window_period(SDL_Window* window) {
    return frame_period(display_refresh_hz(SDL_GetWindowDisplayIndex(window)));
}

int run_window(Screen& screen, const WindowSettings& settings, const FrameProcedure& frame) {
    SDL_Window* sdl_window = screen.window;
    FrameInput input;  // the first frame's duration is 1/60 s
    WindowState window;
    FramePacer pacer = start_pacing(window_period(sdl_window));
    bool controllers_tried = false;
    bool controllers_open = false;
    int frames_unsearched = 0;  // frames since SDL last looked for controllers
    for (;;) {
        // SDL reads controllers here, not on every look at the event queue: each frame while one is plugged in,
        // and without any only now and then, as looking for new ones costs system calls (tens of microseconds).
        if (controllers_open && (any_pad(window.loop.sources) || ++frames_unsearched >= CONTROLLER_SEARCH_FRAMES)) {
            SDL_GameControllerUpdate();
            frames_unsearched = 0;
        }
        // Events are drained right before the update, so a key down when a frame starts acts in it.
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (!handle_event(event, window)) {
                close_screen(screen);
                return 0;
            }
        // On Windows each monitor has its own scale, so a window dragged to another is enlarged anew.
        if (window.display_changed && rescale_screen(screen, settings)) window.repaint = true;
        window.display_changed = false;
        if (window.display_moved) {
            pacer.period = window_period(sdl_window);
            window.display_moved = false;
        }
        const PixelSize surface = logical_size(screen);
        input.surface = {static_cast<float>(surface.width), static_cast<float>(surface.height)};

        run_loop_frame(window.loop, input, frame);
        // The game goes on while nobody can see it, but painting it would only cost the player battery.
        if (window.visible) {
            if (window.repaint) window.loop.shown_on_pixels = false;
            if (!present(screen, window.loop)) {
                close_screen(screen);
                return fail();
            }
            window.repaint = false;
        }
        // Controllers are looked for once the first frame is on the screen: a machine without any pays for the
        // search (a few milliseconds on Linux, more on Windows) after the window shows, not before. Those
        // present announce themselves as plugged in. A build of SDL without them plays by keys.
        if (!controllers_tried) {
            controllers_tried = true;
            controllers_open = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
            if (!controllers_open)
                std::fprintf(stderr, "Game controllers are not available, only the keyboard plays: %s\n",
                             SDL_GetError());
        }
        input.dt = end_frame(pacer);
    }
}

}  // namespace

int run_shell(const WindowSettings& settings, const FrameProcedure& frame) {
    // Desktop windows let the compositor keep compositing; SDL would ask it to step aside.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Windows wakes sleepers on its timer tick, 15.6 ms unless a program asks for less: frames of 60 Hz would
    // come out 15.6 and 31.2 ms long. SDL asks for 1 ms (timeBeginPeriod) from SDL_Init until SDL_Quit; said
    // here, so that no default can change it.
    SDL_SetHint(SDL_HINT_TIMER_RESOLUTION, "1");
    // Pixels are pixels on every monitor: the shell enlarges by whole factors itself, never Windows by blurring.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // The loop reads controllers itself, once per frame at most (see run_window).
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (!choose_video_driver()) return 1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail();
    prefer_native_framebuffer();
    Screen screen = open_screen(settings);
    const int status = screen.window != nullptr ? run_window(screen, settings, frame) : fail();
    if (screen.window != nullptr) SDL_DestroyWindow(screen.window);
    SDL_Quit();
    return status;
}

}  // namespace vimbra
