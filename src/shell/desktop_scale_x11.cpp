// The desktop's scale on X11: GNOME's XSETTINGS value where a settings manager runs, otherwise Xft.dpi.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <string>

#include "shell/desktop_scale.hpp"
#include "shell/x11_settings.hpp"

namespace vimbra {
namespace {

constexpr long MAX_XSETTINGS_WORDS = 1 << 16;  // 256 KiB; a manager's settings take a few KiB

// The settings manager may quit between our finding it and reading from it; Xlib's own handler would end the game.
bool x_request_failed = false;
int note_x_error(Display*, XErrorEvent*) {
    x_request_failed = true;
    return 0;
}

std::optional<std::int32_t> window_scaling_factor(Display* x) {
    const std::string selection_name = "_XSETTINGS_S" + std::to_string(XDefaultScreen(x));
    // Atoms that do not exist yet mean that no manager ever ran: nothing to create, nothing to ask.
    const Atom selection = XInternAtom(x, selection_name.c_str(), True);
    const Atom settings = XInternAtom(x, "_XSETTINGS_SETTINGS", True);
    if (selection == 0 || settings == 0) return std::nullopt;
    const Window manager = XGetSelectionOwner(x, selection);
    if (manager == 0) return std::nullopt;

    x_request_failed = false;
    const auto previous_handler = XSetErrorHandler(note_x_error);
    Atom type = 0;
    int format = 0;
    unsigned long bytes = 0, remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(x, manager, settings, 0, MAX_XSETTINGS_WORDS, False, AnyPropertyType, &type,
                                          &format, &bytes, &remaining, &data);
    XSync(x, False);
    XSetErrorHandler(previous_handler);
    std::optional<std::int32_t> factor;
    if (status == Success && !x_request_failed && data != nullptr && format == 8)
        factor = xsettings_integer({data, bytes}, "Gdk/WindowScalingFactor");
    if (data != nullptr) XFree(data);
    return factor;
}

}  // namespace

double desktop_scale(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 1.0;
    Display* x = info.info.x11.display;
    X11ScaleSettings settings{.window_scaling_factor = window_scaling_factor(x), .xft_dpi = std::nullopt};
    // Xlib read the root window's resources when SDL connected, at start.
    if (const char* resources = XResourceManagerString(x)) settings.xft_dpi = xft_dpi(resources);
    return x11_scale(settings);
}

}  // namespace vimbra
