// The browser platform: frames from requestAnimationFrame, keys from KeyboardEvent.code, swipes and taps from touch
// events, controllers from the Gamepad API, and the rasteriser's pixels put on the page's canvas. The only code that
// knows Emscripten.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/frame.hpp"
#include "loop/frame_loop.hpp"
#include "web/gamepad_layout.hpp"

// The page's title; the canvas's 2D context, and one ImageData over the module's pixel bytes, made once: the
// module's memory never grows, so the view stays valid and a frame allocates nothing on the JavaScript side either.
// The title is set here rather than through Emscripten's own call, which would bring its whole browser library
// into vimbra.js. The context is kept in memory (willReadFrequently), not on the GPU: the game only puts pixels,
// which a GPU canvas must upload, and WebKit is slow to set one up for the first frame.
EM_JS(void, vimbra_open_canvas, (const char* title, const void* bytes, int width, int height), {
    document.title = UTF8ToString(title);
    const canvas = document.getElementById('canvas');
    canvas.width = width;
    canvas.height = height;
    dispatchEvent(new Event('resize'));  // the page fits the canvas to the window by its size
    Module.vimbraContext = canvas.getContext('2d', {alpha : false, willReadFrequently : true});
    Module.vimbraImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, bytes, width * height * 4), width, height);
});

// The help line's second line, the controller's, shows while a controller plays; the page makes room for it.
EM_JS(void, vimbra_show_pad_help, (int shown), {
    document.body.classList.toggle('pads', shown != 0);
    dispatchEvent(new Event('resize'));
});

EM_JS(void, vimbra_put_pixels, (int x, int y, int width, int height),
      { Module.vimbraContext.putImageData(Module.vimbraImage, 0, 0, x, y, width, height); });

// Tells the page whether the game is playing or shows an end screen, for what the page does only while playing.
EM_JS(void, vimbra_tell_playing, (bool playing), {
    if (Module.onPlaying) Module.onPlaying(playing);
});

EM_JS(void, vimbra_report_unheard, (const char* event, int result),
      { console.error('Vimbra: the page cannot listen for ' + UTF8ToString(event) + ' events (' + result + ')'); });

namespace vimbra {
namespace {

// The pixels are packed as the canvas's ImageData holds them, R, G, B, A, on WebAssembly's little-endian memory.
static_assert(std::endian::native == std::endian::little);

struct Page {
    GameState state;
    FrameInput input;
    FrameLoop loop;             // its key sources are the ones the events fold, and the controllers read each frame
    bool hearing_pads = false;  // the page listens for controllers, from its second frame on
    bool read_pads = false;     // a controller has made itself known: from then on they are read every frame
    bool pad_help = false;      // the help line shows the controller's words
    EmscriptenGamepadEvent pad{};  // one controller's state as the browser gives it, kept here for its size
    int width = 0, height = 0;
    int told_playing = -1;                       // what the page was last told: 1 playing, 0 an end screen, -1 nothing
    std::unique_ptr<std::uint32_t[]> pixels;     // painted in the canvas's byte order, which the canvas reads
    double last_frame_end = 0.0;                 // milliseconds, the browser's frame clock
    bool clock_running = false;                  // false before the first frame and after the page was hidden
};

Page page;

// The game's frame procedure, on the page's one game.
const FrameProcedure run_game_frame = [](const FrameInput& input, DrawList& list) {
    run_frame(page.state, input, list);
};

// Each key by its KeyboardEvent.code, which names the key's place whatever the layout prints on it.
struct CodeKey {
    Key key;
    std::string_view code;
};

constexpr auto CODE_KEYS = std::to_array<CodeKey>({
    {Key::Up, "ArrowUp"},
    {Key::Down, "ArrowDown"},
    {Key::Left, "ArrowLeft"},
    {Key::Right, "ArrowRight"},
    {Key::W, "KeyW"},
    {Key::A, "KeyA"},
    {Key::S, "KeyS"},
    {Key::D, "KeyD"},
    {Key::R, "KeyR"},
});
static_assert(covers_every_key(CODE_KEYS));

// The keys that scroll a page, which a page playing in a portal's frame would pass on to the portal's page around it:
// with no modifier but Shift, and the few that scroll with Ctrl or Meta. The game takes them, and its own keys, from
// the browser; every other key and combination stays the browser's (Tab, the F keys, Alt with an arrow going back,
// Ctrl with R reloading or with PageDown switching tabs).
struct ScrollKey {
    std::string_view code;
    bool with_ctrl = false;  // Ctrl+Home and Ctrl+End: to the page's top and bottom
    bool with_meta = false;  // Meta with the up and down arrows, the same on a Mac
};

constexpr auto SCROLL_KEYS = std::to_array<ScrollKey>({
    {"Space"},
    {"PageUp"},
    {"PageDown"},
    {"Home", true},
    {"End", true},
    {"ArrowUp", false, true},
    {"ArrowDown", false, true},
    {"ArrowLeft"},
    {"ArrowRight"},
});

// Whether the browser's default action for the key is left out: true for the game's keys and the scrolling keys,
// unless a modifier makes them one of the browser's shortcuts.
bool taken_from_browser(const EmscriptenKeyboardEvent& event, bool game_key) {
    if (event.altKey || (event.ctrlKey && event.metaKey)) return false;
    const std::string_view code(event.code);
    const auto scroll = std::find_if(SCROLL_KEYS.begin(), SCROLL_KEYS.end(), [code](const ScrollKey& k) { return k.code == code; });
    if (event.ctrlKey) return scroll != SCROLL_KEYS.end() && scroll->with_ctrl;
    if (event.metaKey) return scroll != SCROLL_KEYS.end() && scroll->with_meta;
    return game_key || scroll != SCROLL_KEYS.end();
}

// True makes the browser skip the key's default action.
EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void*) {
    const std::optional<Key> key = key_where(CODE_KEYS, &CodeKey::code, std::string_view(event->code));
    if (key && type == EMSCRIPTEN_EVENT_KEYDOWN)
        key_down(page.loop.sources.keyboard, *key, event->repeat);
    else if (key)
        key_up(page.loop.sources.keyboard, *key);
    return taken_from_browser(*event, key.has_value());
}

// Swipes anywhere on the page steer, so the listeners sit on the window. They are passive there, so nothing is
// prevented here: the page's touch-action keeps the browser from scrolling or zooming instead.
EM_BOOL on_touch(int type, const EmscriptenTouchEvent* event, void*) {
    Touch& touch = page.loop.sources.touch;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        if (!point.isChanged) continue;
        const int finger = static_cast<int>(point.identifier);
        const Vector2 at{static_cast<float>(point.clientX), static_cast<float>(point.clientY)};
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: finger_down(touch, finger, at); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: finger_moved(touch, finger, at); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: finger_up(touch, finger); break;
            default: finger_cancelled(touch, finger); break;
        }
    }
    return EM_FALSE;
}

// A controller's state, from the browser's; only controllers with the standard layout are read, as the others'
// buttons may be anywhere.
std::optional<PadState> pad_state(const EmscriptenGamepadEvent& pad) {
    if (!pad.connected || std::string_view(pad.mapping) != "standard") return std::nullopt;
    PadState state;
    for (const StandardButton& b : STANDARD_BUTTONS)
        if (b.index < pad.numButtons) set_button(state, b.button, pad.digitalButton[b.index] != 0);
    if (pad.numAxes > STANDARD_STICK_Y)
        state.stick = {static_cast<float>(pad.axis[STANDARD_STICK_X]), static_cast<float>(pad.axis[STANDARD_STICK_Y])};
    return state;
}

// Reads every controller once, right before a frame, as the Gamepad API gives no events for buttons and axes. A
// controller keeps its index in the browser's list while plugged in; the index names it among the key sources.
void read_pads() {
    KeySources& sources = page.loop.sources;
    const int count = emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS ? emscripten_get_num_gamepads() : 0;
    for (int index = 0; index < count; ++index) {
        std::optional<PadState> state;
        if (emscripten_get_gamepad_status(index, &page.pad) == EMSCRIPTEN_RESULT_SUCCESS) state = pad_state(page.pad);
        if (!state)
            unplug_pad(sources, index);
        else if (Pad* pad = plug_pad(sources, index))
            pad_changed(*pad, *state);
    }
    for (const PadSlot& slot : sources.pads)
        if (slot.plugged && slot.id >= count) unplug_pad(sources, slot.id);
    if (any_pad(sources) != page.pad_help) {
        page.pad_help = !page.pad_help;
        vimbra_show_pad_help(page.pad_help);
    }
}

EM_BOOL on_gamepad(int, const EmscriptenGamepadEvent*, void*) {
    page.read_pads = true;
    return EM_FALSE;
}

EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*) {
    release_all(page.loop.sources);
    return EM_FALSE;
}

void stop_clock() {
    release_all(page.loop.sources);
    page.clock_running = false;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) stop_clock();
    return EM_FALSE;
}

bool page_hidden() {
    EmscriptenVisibilityChangeEvent status{};
    return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden;
}

// Puts a box of the painted pixels on the canvas.
void put_box(PixelBox box) {
    assert(0 <= box.x0 && box.x0 <= box.x1 && box.x1 <= page.width);
    assert(0 <= box.y0 && box.y0 <= box.y1 && box.y1 <= page.height);
    vimbra_put_pixels(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
}

// A browser without the Gamepad API (some refuse it outside a secure context) plays with keys and touch alone;
// any other event the page cannot listen for is a fault, said in the console, where the tests see it.
constexpr bool MAY_LACK = true;

void registered(const char* event, EMSCRIPTEN_RESULT result, bool may_lack = false) {
    if (result == EMSCRIPTEN_RESULT_SUCCESS || (may_lack && result == EMSCRIPTEN_RESULT_NOT_SUPPORTED)) return;
    vimbra_report_unheard(event, result);
}

// Listening for controllers starts the browser's gamepad service, which delays Chromium's first frame, so the page
// listens once its first frame is shown. It reads them once then, for one that made itself known before.
void hear_pads() {
    registered("gamepadconnected", emscripten_set_gamepadconnected_callback(nullptr, false, on_gamepad), MAY_LACK);
    registered("gamepaddisconnected", emscripten_set_gamepaddisconnected_callback(nullptr, false, on_gamepad), MAY_LACK);
    page.hearing_pads = true;
    read_pads();
    page.read_pads = any_pad(page.loop.sources);
}

EM_BOOL on_frame(double now, void*) {
    // A hidden page shows no frame, so none runs: the game stands still rather than make one long move later.
    if (page_hidden()) {
        stop_clock();
        return EM_TRUE;
    }
    // The browser shows a frame by the next callback, so each timestamp is where the frame before ended.
    // The first frame, and the first after the page was hidden, lasts as long as a fresh FrameInput says.
    page.input.dt = page.clock_running ? static_cast<float>((now - page.last_frame_end) / 1000.0) : FrameInput{}.dt;
    page.last_frame_end = now;
    page.clock_running = true;
    if (!page.hearing_pads && page.loop.shown_on_pixels)
        hear_pads();
    else if (page.read_pads)
        read_pads();
    run_loop_frame(page.loop, page.input, run_game_frame);
    if (const int playing = is_playing(page.state); playing != page.told_playing) {
        page.told_playing = playing;
        vimbra_tell_playing(playing);
    }
    const Damage damage =
        paint_loop_frame(page.loop, {page.pixels.get(), page.width, page.height, page.width, PixelFormat::abgr});
    if (damage.everything)
        put_box({0, 0, page.width, page.height});
    else
        for (const PixelBox& box : damage.used()) put_box(box);
    return EM_TRUE;
}

}  // namespace
}  // namespace vimbra

int main() {
    using namespace vimbra;
    // Asked for first: where the browser's frame comes while main runs, the first frame runs as main returns, not a
    // frame later.
    emscripten_request_animation_frame_loop(on_frame, nullptr);
    const WindowSettings settings = window_settings();
    page.width = settings.width;
    page.height = settings.height;
    page.input.surface = {static_cast<float>(settings.width), static_cast<float>(settings.height)};
    const std::size_t pixels = static_cast<std::size_t>(settings.width) * static_cast<std::size_t>(settings.height);
    // Left unset: the first frame paints every pixel, and setting them first would slow the start-up, which runs
    // before the engine has compiled the module's code to its fast tier.
    page.pixels.reset(new std::uint32_t[pixels]);
    // Both lists get room for the largest frame before the first, so that the heap never grows after it: a full
    // maze under both end screens, and a score of the most digits.
    GameState largest;
    largest.score = std::numeric_limits<std::int32_t>::max();
    largest.game_over = largest.won = true;
    run_frame(largest, page.input, page.loop.list);
    page.loop.shown = page.loop.list;
    vimbra_open_canvas(std::string(settings.title).c_str(), page.pixels.get(), settings.width, settings.height);

    // On the window, so that the keys work as soon as the page has loaded, without a click on the canvas.
    registered("keydown", emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_key));
    registered("keyup", emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_key));
    registered("touchstart", emscripten_set_touchstart_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_touch));
    registered("touchmove", emscripten_set_touchmove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_touch));
    registered("touchend", emscripten_set_touchend_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_touch));
    registered("touchcancel",
               emscripten_set_touchcancel_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_touch));
    registered("blur", emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_blur));
    registered("visibilitychange", emscripten_set_visibilitychange_callback(nullptr, false, on_visibility));
    return 0;
}
