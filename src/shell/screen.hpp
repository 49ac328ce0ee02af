#pragma once

#include <SDL2/SDL.h>

#include "loop/frame_loop.hpp"
#include "shell/whole_factor.hpp"

namespace vimbra {

// A window's pixels, painted by the game's rasteriser and shown by SDL.
struct Screen {
    SDL_Window* window = nullptr;
    int factor = 1;                  // each logical pixel shows as a factor x factor block of window pixels
    SDL_Surface* canvas = nullptr;   // only when enlarged: the frame at 1x, whose changes are enlarged
    SDL_Surface* staging = nullptr;  // only when the window's pixels are not 32-bit RGB
    SDL_Surface* painted = nullptr;  // the surface that holds the last painted frame
};

// Call after SDL_Init and before the first frame: chooses how window pixels reach the display.
void prefer_native_framebuffer();

// Opens the window the settings ask for, enlarged by the whole factor of the desktop's scale that fits its
// display, and its screen; the window is null, with SDL_GetError, when it could not be opened.
Screen open_screen(const WindowSettings& settings);

// Enlarges the window again when the whole factor of the display that now shows it differs from the screen's;
// true if it did, and the next frame must then be painted afresh.
bool rescale_screen(Screen& screen, const WindowSettings& settings);

// The drawing area in logical pixels: the window's size at 1x.
PixelSize logical_size(const Screen& screen);

// Paints the loop's frame into the window and shows it; false, with SDL_GetError, if the window has no pixels. Only
// the pixels that differ from the frame the window still shows are painted and sent.
bool present(Screen& screen, FrameLoop& loop);

// How often a display refreshes its picture, in Hz; 0 when SDL does not know (Xvfb, dummy drivers) or there is no
// such display.
double display_refresh_hz(int display_index);

// Frees what the screen made; the window stays the caller's.
void close_screen(Screen& screen);

}  // namespace vimbra
