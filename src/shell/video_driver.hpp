// Which of SDL's video drivers shows the window sharp, with a frame, on the desktop that runs: chosen from what the
// running Wayland compositor offers, not from its name. The choice is plain C++; the look at the compositor is the
// platform's (wayland_probe.cpp, or wayland_probe_none.cpp where there is no Wayland).
#pragma once

#include <optional>
#include <string_view>

namespace vimbra {

// The globals of a Wayland compositor's registry that decide how the game's window can be shown.
struct WaylandOffer {
    bool reachable = false;           // a compositor answered on WAYLAND_DISPLAY
    bool shell = false;               // xdg_wm_base: desktop windows
    bool seat = false;                // wl_seat: a keyboard can reach the window
    bool server_decorations = false;  // zxdg_decoration_manager_v1: the compositor may draw the window's frame
};

struct VideoChoice {
    std::string_view driver{};  // the drivers to try, in order; empty leaves the choice to SDL (and SDL_VIDEODRIVER)
    bool without_libdecor = false;  // the compositor frames windows itself, or leaves them bare (a kiosk)
    std::string_view refusal{};     // not empty: why no driver can show a window that plays
};

// What the compositor and the installed system allow: `requested` is SDL_VIDEODRIVER's value where the player set
// one, `decoration_plugin` whether libdecor has a plugin that draws title bars, `x11_display` whether DISPLAY names
// an X server (Xwayland, under a Wayland desktop).
VideoChoice choose_video(std::optional<std::string_view> requested, const WaylandOffer& offer, bool decoration_plugin,
                         bool x11_display);

// Whether the choice needs to look at the compositor at all: only when SDL_VIDEODRIVER is unset or asks for Wayland.
bool wayland_may_be_used(std::optional<std::string_view> requested);

// The compositor's offer, read from its registry in one round trip; nothing reachable where there is no Wayland.
WaylandOffer probe_wayland();

// Whether libdecor is installed with a plugin that draws a title bar (libdecor-0-plugin-1-cairo on Debian).
bool decoration_plugin_installed();

}  // namespace vimbra
