#include "shell/screen.hpp"

#include <array>
#include <cassert>
#include <cstdio>
#include <string>
#include <string_view>

#include "raster/enlarge.hpp"
#include "raster/raster.hpp"
#include "shell/desktop_scale.hpp"

namespace vimbra {
namespace {

PixelView view_of(SDL_Surface* surface) {
    return {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
}

SDL_Rect rect_of(PixelBox b) { return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}; }

bool has_size(const SDL_Surface* surface, int width, int height) {
    return surface != nullptr && surface->w == width && surface->h == height;
}

// A surface of 32-bit pixels in the rasteriser's format, copied without blending.
SDL_Surface* pixel_surface(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    return surface;
}

// The display that shows the window; -1, said on standard error, when SDL cannot tell, and the window then keeps
// its logical size.
int window_display(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0)
        std::fprintf(stderr, "The window's display is unknown, so the window is not enlarged: %s\n", SDL_GetError());
    return display;
}

// The whole factor for the window on its display. The window is still hidden at its logical size, so the desktop's
// settings can be read through its connection before anybody sees it.
int window_factor(SDL_Window* window, int display, const WindowSettings& settings) {
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
    return whole_factor(desktop_scale(window), {settings.width, settings.height}, {usable.w, usable.h});
}

// Enlarges the hidden window and puts it where SDL puts a new window of that size, centred on its display.
void enlarge_window(SDL_Window* window, const WindowSettings& settings, int display, int factor) {
    assert(display >= 0);
    // SDL keeps a window without a sizing border at exactly this size: its minimum and maximum alike.
    SDL_SetWindowSize(window, settings.width * factor, settings.height * factor);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// SDL's video driver, empty before SDL has one.
std::string_view video_driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr ? driver : "";
}

bool on_wayland() { return video_driver() == "wayland"; }

}  // namespace

Screen open_screen(const WindowSettings& settings) {
    // On Wayland the compositor's scale is the output's whole scale, and SDL then gives the window a buffer that
    // many times larger, into which it draws the window surface pixel for pixel in blocks (see
    // prefer_native_framebuffer). Elsewhere the flag would change what SDL counts sizes in.
    const bool wayland = on_wayland();
    const Uint32 flags = SDL_WINDOW_HIDDEN | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                         (wayland ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    Screen screen{.window = SDL_CreateWindow(std::string(settings.title).c_str(), SDL_WINDOWPOS_UNDEFINED,
                                             SDL_WINDOWPOS_UNDEFINED, settings.width, settings.height, flags)};
    if (screen.window == nullptr) return screen;
    const int display = window_display(screen.window);
    screen.factor = window_factor(screen.window, display, settings);
    if (screen.factor > 1) enlarge_window(screen.window, settings, display, screen.factor);
    SDL_ShowWindow(screen.window);
    // SDL 2.26 tells a Wayland compositor no size limits for a window without a sizing border, and a tiling one
    // (sway) then stretches it over its tile. Limits equal to the size, told before the first frame maps the window,
    // keep it at its size, and make such compositors float it.
    if (wayland && !settings.resizable) {
        SDL_SetWindowMinimumSize(screen.window, settings.width, settings.height);
        SDL_SetWindowMaximumSize(screen.window, settings.width, settings.height);
    }
    // There the window surface is a texture of an OpenGL ES renderer, which SDL starts with the surface: EGL and a
    // driver, tens of milliseconds on a GPU and a second in software. Started now, before the frame clock, that time
    // is not counted into the second frame's duration, which would carry the figures a long way at the start.
    if (wayland) SDL_GetWindowSurface(screen.window);
    return screen;
}

bool rescale_screen(Screen& screen, const WindowSettings& settings) {
    const int factor = window_factor(screen.window, window_display(screen.window), settings);
    if (factor == screen.factor) return false;
    // Where the player dragged it, only its size changes.
    screen.factor = factor;
    SDL_SetWindowSize(screen.window, settings.width * factor, settings.height * factor);
    return true;
}

PixelSize logical_size(const Screen& screen) {
    PixelSize size;
    SDL_GetWindowSize(screen.window, &size.width, &size.height);
    return {size.width / screen.factor, size.height / screen.factor};
}

void prefer_native_framebuffer() {
    // X11's own shared-memory image, and Windows' GDI bitmap, show a frame this small more cheaply than the
    // texture SDL would otherwise put behind the window surface, which loads a whole OpenGL or Direct3D driver.
    // On Wayland SDL shows the window surface as a texture drawn over the window's buffer, which is the output's
    // scale times larger: drawn by nearest pixels, each pixel becomes one block of one colour, whatever a player's
    // SDL_RENDER_SCALE_QUALITY says. Other drivers keep SDL's choice.
    const std::string_view name = video_driver();
    if (name == "x11" || name == "windows") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (name == "wayland") SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "nearest", SDL_HINT_OVERRIDE);
}

bool present(Screen& screen, FrameLoop& loop) {
    SDL_Surface* surface = SDL_GetWindowSurface(screen.window);
    if (surface == nullptr) return false;
    const Uint32 format = surface->format->format;
    const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    if (!direct && !has_size(screen.staging, surface->w, surface->h)) {
        SDL_FreeSurface(screen.staging);
        screen.painted = nullptr;
        screen.staging = pixel_surface(surface->w, surface->h);
        if (screen.staging == nullptr) return false;
    }
    SDL_Surface* target = direct ? surface : screen.staging;
    // Enlarged, the frame is painted at 1x as always, and only the boxes it changed are enlarged into the window.
    const int factor = screen.factor;
    if (factor > 1 && !has_size(screen.canvas, target->w / factor, target->h / factor)) {
        SDL_FreeSurface(screen.canvas);
        screen.painted = nullptr;
        screen.canvas = pixel_surface(target->w / factor, target->h / factor);
        if (screen.canvas == nullptr) return false;
    }
    const PixelView view = view_of(target);
    const PixelView canvas = factor > 1 ? view_of(screen.canvas) : view;
    // Only what changed since the frame still in the target's pixels is painted and sent to the display: while
    // playing that is the figures, a pellet and the score, a few thousandths of the window.
    if (target != screen.painted) loop.shown_on_pixels = false;
    screen.painted = nullptr;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    const Damage damage = paint_loop_frame(loop, canvas);
    const PixelBox whole{0, 0, canvas.width, canvas.height};
    const std::span<const PixelBox> changed = damage.everything ? std::span(&whole, 1) : damage.used();
    if (factor > 1) enlarge(canvas, view, factor, changed);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    screen.painted = target;
    if (changed.empty()) return true;  // a frozen scene: the window already shows it

    if (damage.everything) {
        if (!direct && SDL_BlitSurface(target, nullptr, surface, nullptr) != 0) return false;
        return SDL_UpdateWindowSurface(screen.window) == 0;
    }
    std::array<SDL_Rect, Damage::MAX_BOXES> rects{};
    for (std::size_t k = 0; k < changed.size(); ++k) {
        rects[k] = rect_of(enlarged(changed[k], factor));
        SDL_Rect to = rects[k];
        if (!direct && SDL_BlitSurface(target, &rects[k], surface, &to) != 0) return false;
    }
    return SDL_UpdateWindowSurfaceRects(screen.window, rects.data(), damage.count) == 0;
}

double display_refresh_hz(int display_index) {
    SDL_DisplayMode mode{};
    if (display_index < 0 || SDL_GetCurrentDisplayMode(display_index, &mode) != 0) return 0.0;
    return mode.refresh_rate;
}

void close_screen(Screen& screen) {
    SDL_FreeSurface(screen.canvas);
    screen.canvas = nullptr;
    SDL_FreeSurface(screen.staging);
    screen.staging = nullptr;
    screen.painted = nullptr;
}

}  // namespace vimbra
