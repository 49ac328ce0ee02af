#include "shell/screen.hpp"

#include <string_view>

#include "shell/raster.hpp"

namespace vimbra {
namespace {

PixelView view_of(SDL_Surface* surface) {
    return {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
}

}  // namespace

void prefer_native_framebuffer() {
    // X11's own shared-memory image shows a frame this small more cheaply than the texture SDL would otherwise
    // put behind the window surface, which loads a whole OpenGL driver. Other drivers keep SDL's choice.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::string_view(driver) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool present(Screen& screen, const DrawList& list, const DrawList* shown) {
    SDL_Surface* surface = SDL_GetWindowSurface(screen.window);
    if (surface == nullptr) return false;
    const Uint32 format = surface->format->format;
    const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    SDL_Surface* target = direct ? surface : screen.staging;
    // A frozen scene, an end screen above all, costs no painting at all.
    if (shown != nullptr && target != nullptr && target == screen.painted && paints_the_same(list, *shown)) {
        if (!direct && SDL_BlitSurface(target, nullptr, surface, nullptr) != 0) return false;
        return SDL_UpdateWindowSurface(screen.window) == 0;
    }
    screen.painted = nullptr;
    if (direct) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        rasterize(list, view_of(surface));
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        screen.painted = surface;
    } else {
        SDL_Surface*& staging = screen.staging;
        if (staging == nullptr || staging->w != surface->w || staging->h != surface->h) {
            SDL_FreeSurface(staging);
            staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (staging == nullptr) return false;
            SDL_SetSurfaceBlendMode(staging, SDL_BLENDMODE_NONE);
        }
        rasterize(list, view_of(staging));
        screen.painted = staging;
        if (SDL_BlitSurface(staging, nullptr, surface, nullptr) != 0) return false;
    }
    return SDL_UpdateWindowSurface(screen.window) == 0;
}

void close_screen(Screen& screen) {
    SDL_FreeSurface(screen.staging);
    screen.staging = nullptr;
    screen.painted = nullptr;
}

}  // namespace vimbra
