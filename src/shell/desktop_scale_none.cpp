// Where the shell has no reader for the desktop's scale, the window keeps its logical size.
#include "shell/desktop_scale.hpp"

namespace vimbra {

double desktop_scale(SDL_Window*) { return 1.0; }

}  // namespace vimbra
