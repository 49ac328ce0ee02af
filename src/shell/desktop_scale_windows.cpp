#include "shell/desktop_scale.hpp"

namespace vimbra {
namespace {

constexpr float WINDOWS_BASE_DPI = 96.0f;  // a monitor's DPI at a scale of 100 %

}  // namespace

double desktop_scale(SDL_Window* window) {
    // The process is aware of each monitor's DPI, so SDL reads the effective DPI of the monitor that shows the
    // window (GetDpiForMonitor): the scale its owner chose in Windows' display settings, not a physical size.
    float horizontal_dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &horizontal_dpi, nullptr) != 0) return 1.0;
    return horizontal_dpi / WINDOWS_BASE_DPI;
}

}  // namespace vimbra
