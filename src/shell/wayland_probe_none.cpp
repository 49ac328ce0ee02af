// Where the game has no Wayland driver (Windows): nothing to look at.
#include "shell/video_driver.hpp"

namespace vimbra {

WaylandOffer probe_wayland() { return {}; }

bool decoration_plugin_installed() { return false; }

}  // namespace vimbra
