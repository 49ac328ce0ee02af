#include "shell/screen.hpp"

#include <array>
#include <string_view>

#include "raster/raster.hpp"

namespace vimbra {
namespace {

PixelView view_of(SDL_Surface* surface) {
    return {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
}

SDL_Rect rect_of(PixelBox b) { return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}; }

}  // namespace

void prefer_native_framebuffer() {
    // X11's own shared-memory image shows a frame this small more cheaply than the texture SDL would otherwise
    // put behind the window surface, which loads a whole OpenGL driver. Other drivers keep SDL's choice.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::string_view(driver) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool present(Screen& screen, FrameTail& tail) {
    SDL_Surface* surface = SDL_GetWindowSurface(screen.window);
    if (surface == nullptr) return false;
    const Uint32 format = surface->format->format;
    const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    if (!direct && (screen.staging == nullptr || screen.staging->w != surface->w || screen.staging->h != surface->h)) {
        SDL_FreeSurface(screen.staging);
        screen.painted = nullptr;
        screen.staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (screen.staging == nullptr) return false;
        SDL_SetSurfaceBlendMode(screen.staging, SDL_BLENDMODE_NONE);
    }
    SDL_Surface* target = direct ? surface : screen.staging;
    const PixelView view = view_of(target);
    // Only what changed since the frame still in the target's pixels is painted and sent to the display: while
    // playing that is the figures, a pellet and the score, a few thousandths of the window.
    if (target != screen.painted) tail.pixels_show_shown = false;
    screen.painted = nullptr;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    const Damage damage = paint_tail_frame(tail, view);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    screen.painted = target;
    if (!damage.everything && damage.count == 0) return true;  // a frozen scene: the window already shows it

    if (damage.everything) {
        if (!direct && SDL_BlitSurface(target, nullptr, surface, nullptr) != 0) return false;
        return SDL_UpdateWindowSurface(screen.window) == 0;
    }
    std::array<SDL_Rect, Damage::MAX_BOXES> rects{};
    for (int k = 0; k < damage.count; ++k) {
        rects[k] = rect_of(damage.boxes[k]);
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
    SDL_FreeSurface(screen.staging);
    screen.staging = nullptr;
    screen.painted = nullptr;
}

}  // namespace vimbra
