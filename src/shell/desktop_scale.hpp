// The desktop's scale as each platform reads it: one of desktop_scale_x11.cpp, desktop_scale_windows.cpp and
// desktop_scale_none.cpp is built.
#pragma once

#include <SDL2/SDL.h>

namespace vimbra {

// The scale the desktop has set for applications on the display of this window, read the way that desktop's own
// toolkits read it; 1 where the video driver has none to read (a Wayland compositor enlarges windows itself).
double desktop_scale(SDL_Window* window);

}  // namespace vimbra
