#pragma once

#include <SDL2/SDL.h>

namespace vimbra {

// The scale the desktop has set for applications on the display of this window, read the way that desktop's own
// toolkits read it; 1 where the video driver has none to read (a Wayland compositor enlarges windows itself).
double desktop_scale(SDL_Window* window);

}  // namespace vimbra
