#include "shell/video_driver.hpp"

namespace vimbra {

bool wayland_may_be_used(std::optional<std::string_view> requested) {
    return !requested || requested->starts_with("wayland");
}

VideoChoice choose_video(std::optional<std::string_view> requested, const WaylandOffer& offer, bool decoration_plugin,
                         bool x11_display) {
    // SDL 2.26 writes through a missing seat while it opens its Wayland driver and the game would crash.
    constexpr std::string_view NO_SEAT =
        "The Wayland compositor offers no seat, so no keyboard could reach the game's window, and there is no X "
        "server (DISPLAY) to play through instead.";
    constexpr std::string_view NO_SHELL =
        "The Wayland compositor offers no desktop windows (xdg_wm_base), and there is no X server (DISPLAY) to play "
        "through instead.";
    // SDL 2.26 answers a compositor that asks for client-side frames after offering server-side ones (a kiosk such
    // as cage) by destroying the window's role, and the window never shows: with libdecor left out it shows bare.
    const bool without_libdecor = offer.server_decorations;
    if (requested) {
        if (wayland_may_be_used(requested) && offer.reachable && !offer.seat) return {.refusal = NO_SEAT};
        return {.without_libdecor = without_libdecor};
    }
    if (!offer.reachable) return {};
    if (!offer.shell || !offer.seat) {
        if (x11_display) return {.driver = "x11"};
        return {.refusal = offer.seat ? NO_SHELL : NO_SEAT};
    }
    // Natively the window is as sharp as the output's scale allows; Xwayland's windows are enlarged, and blurred, by
    // the compositors that scale them (KDE's default, GNOME's fractional scaling, weston).
    // Each falls back to the other where SDL cannot open it (no EGL, a dead X server).
    if (offer.server_decorations || decoration_plugin)
        return {.driver = "wayland,x11", .without_libdecor = without_libdecor};
    // Without a plugin, libdecor draws no title bar: through Xwayland the compositor frames the window itself.
    if (x11_display) return {.driver = "x11,wayland"};
    return {.driver = "wayland"};
}

}  // namespace vimbra
