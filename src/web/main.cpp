// The browser platform: frames from requestAnimationFrame, keys from KeyboardEvent.code, and the rasteriser's
// pixels put on a canvas. The only code that knows Emscripten.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "main/frame.hpp"
#include "shell/raster.hpp"

namespace vimbra {
namespace {

// What a frame after a pause gets as its duration: one display period, as the very first frame does.
constexpr float FIRST_FRAME_SECONDS = 1.0f / 60.0f;

constexpr std::array<std::pair<std::string_view, Key>, 9> KEY_CODES{{
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"KeyW", Key::W},
    {"KeyA", Key::A},
    {"KeyS", Key::S},
    {"KeyD", Key::D},
    {"KeyR", Key::R},
}};

struct Page {
    GameState state;
    FrameInput input;
    Keys keys;  // folded from the events since the last frame
    DrawList list, shown;
    int width = 0, height = 0;
    std::vector<std::uint32_t> painted;     // the rasteriser's pixels, 0xAARRGGBB
    std::vector<std::uint32_t> on_canvas;   // the same as the canvas takes them: bytes R, G, B, A
    double last_frame_end = 0.0;
    bool clock_running = false;  // false before the first frame and after the page was hidden
    bool repaint = true;
};

Page page;

// The game's key for a KeyboardEvent.code, which names the key's position, not what the layout prints on it.
bool key_for(const char* code, Key& key) {
    for (const auto& [name, k] : KEY_CODES)
        if (name == code) {
            key = k;
            return true;
        }
    return false;
}

void release_all() { page.keys.held = 0; }

// Returning true makes the browser prevent the default action: only the game's keys, which would scroll.
EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void*) {
    Key key{};
    if (!key_for(event->code, key)) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        page.keys.held |= key_bit(key);
        // Latched until the next frame, so that a key released within one frame still counts as pressed.
        if (!event->repeat) page.keys.pressed |= key_bit(key);
    } else {
        page.keys.held &= static_cast<std::uint16_t>(~key_bit(key));
    }
    return EM_TRUE;
}

EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*) {
    release_all();
    return EM_FALSE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        release_all();
        page.clock_running = false;
    }
    return EM_FALSE;
}

bool page_hidden() {
    EmscriptenVisibilityChangeEvent status{};
    return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden;
}

}  // namespace
}  // namespace vimbra

// The canvas's 2D context and one ImageData over the module's pixel bytes, made once: the memory never grows, so
// the view stays valid and a frame allocates nothing on the JavaScript side either.
EM_JS(void, vimbra_open_canvas, (const void* bytes, int width, int height), {
    const canvas = document.getElementById('canvas');
    canvas.width = width;
    canvas.height = height;
    Module.vimbraContext = canvas.getContext('2d', {alpha : false});
    Module.vimbraImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, bytes, width * height * 4), width, height);
});

EM_JS(void, vimbra_put_pixels, (int x, int y, int width, int height), {
    Module.vimbraContext.putImageData(Module.vimbraImage, 0, 0, x, y, width, height);
});

namespace vimbra {
namespace {

// Copies a box of the painted pixels into the canvas's byte order, and sends it.
void put_box(PixelBox box) {
    for (int y = box.y0; y < box.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width);
        for (int x = box.x0; x < box.x1; ++x) {
            const std::uint32_t p = page.painted[row + static_cast<std::size_t>(x)];
            page.on_canvas[row + static_cast<std::size_t>(x)] =
                (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
    vimbra_put_pixels(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
}

void paint() {
    const PixelView view{page.painted.data(), page.width, page.height, page.width};
    Damage damage{.everything = true};
    if (!page.repaint) damage = find_damage(page.list, page.shown, view);
    if (damage.everything) {
        rasterize(page.list, view);
        put_box({0, 0, page.width, page.height});
    } else {
        rasterize(page.list, view, damage.used());
        for (const PixelBox& box : damage.used()) put_box(box);
    }
    std::swap(page.list, page.shown);  // both keep their capacity, so steady frames allocate nothing
    page.repaint = false;
}

EM_BOOL on_frame(double now, void*) {
    // A hidden page shows no frame, so none runs: the game stands still instead of making one long move later.
    if (page_hidden()) {
        release_all();
        page.clock_running = false;
        return EM_TRUE;
    }
    // The browser shows a frame by the time of the next callback, so the timestamps mark where frames end.
    page.input.dt = page.clock_running ? static_cast<float>((now - page.last_frame_end) / 1000.0) : FIRST_FRAME_SECONDS;
    page.last_frame_end = now;
    page.clock_running = true;
    page.input.keys = page.keys;
    run_frame(page.state, page.input, page.list);
    page.keys.pressed = 0;
    paint();
    return EM_TRUE;
}

}  // namespace
}  // namespace vimbra

int main() {
    using namespace vimbra;
    const WindowSettings settings = window_settings();
    page.width = settings.width;
    page.height = settings.height;
    page.input.surface = {static_cast<float>(settings.width), static_cast<float>(settings.height)};
    const std::size_t size = static_cast<std::size_t>(settings.width) * static_cast<std::size_t>(settings.height);
    page.painted.assign(size, 0);
    page.on_canvas.assign(size, 0);
    emscripten_set_window_title(settings.title.c_str());
    vimbra_open_canvas(page.on_canvas.data(), settings.width, settings.height);

    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_key);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_blur);
    emscripten_set_visibilitychange_callback(nullptr, false, on_visibility);
    emscripten_request_animation_frame_loop(on_frame, nullptr);
    return 0;
}
