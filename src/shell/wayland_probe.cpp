// The running Wayland compositor's registry and libdecor's plugins, looked at before SDL starts. libwayland-client
// and libdecor are loaded as SDL loads them, so that the game needs neither where there is no Wayland.
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/video_driver.hpp"

namespace vimbra {
namespace {

// Both types stay incomplete because they are only handled through pointers. The display too is
// passed as a wl_proxy pointer, so one type serves every call.
struct wl_proxy;
struct wl_interface;

// wl_registry's events, as wayland-client-protocol.h lays them out.
struct RegistryListener {
    // libwayland picks the handler by the event's number, global 0 and global_remove 1, so the
    // order of these members must not change.
    void (*global)(void* data, wl_proxy* registry, std::uint32_t name, const char* interface, std::uint32_t version);
    void (*global_remove)(void* data, wl_proxy* registry, std::uint32_t name);
};

// The request's place in wl_display's interface, counted from 0: sync comes first, get_registry
// second.
constexpr std::uint32_t WL_DISPLAY_GET_REGISTRY = 1;

// Runs inside the roundtrip call, once for each global announced. `data` is the offer given to
// add_listener; other names are ignored, and a second seat just sets the same flag again.
void note_global(void* data, wl_proxy*, std::uint32_t, const char* interface, std::uint32_t) {
    WaylandOffer& offer = *static_cast<WaylandOffer*>(data);
    const std::string_view name = interface;
    if (name == "xdg_wm_base") offer.shell = true;
    if (name == "wl_seat") offer.seat = true;
    if (name == "zxdg_decoration_manager_v1") offer.server_decorations = true;
}

// libwayland aborts when an event arrives for a null handler, so this one must exist though it
// does nothing.
void ignore_removal(void*, wl_proxy*, std::uint32_t) {}

template <typename Function>
Function* symbol(void* library, const char* name) {
    return reinterpret_cast<Function*>(dlsym(library, name));
}

// A bare ".so" does not count, nor does a versioned name such as "x.so.0"; "x.so" does.
bool ends_with_so(std::string_view name) { return name.size() > 3 && name.ends_with(".so"); }

}  // namespace

WaylandOffer probe_wayland() {
    WaylandOffer offer;
    // WAYLAND_SOCKET is a connection that only one client may take: SDL's.
    const char* display_name = std::getenv("WAYLAND_DISPLAY");
    if (display_name == nullptr || *display_name == '\0' || std::getenv("WAYLAND_SOCKET") != nullptr) return offer;
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return offer;
    const auto connect = symbol<wl_proxy*(const char*)>(library, "wl_display_connect");
    const auto disconnect = symbol<void(wl_proxy*)>(library, "wl_display_disconnect");
    const auto roundtrip = symbol<int(wl_proxy*)>(library, "wl_display_roundtrip");
    const auto marshal =
        symbol<wl_proxy*(wl_proxy*, std::uint32_t, const wl_interface*, ...)>(library, "wl_proxy_marshal_constructor");
    const auto add_listener = symbol<int(wl_proxy*, void (**)(), void*)>(library, "wl_proxy_add_listener");
    const auto destroy = symbol<void(wl_proxy*)>(library, "wl_proxy_destroy");
    const auto* registry_interface = static_cast<const wl_interface*>(dlsym(library, "wl_registry_interface"));
    wl_proxy* display = nullptr;
    // One missing symbol leaves the display null, and control falls through to dlclose with
    // nothing reachable.
    if (connect && disconnect && roundtrip && marshal && add_listener && destroy && registry_interface)
        display = connect(display_name);
    if (display != nullptr) {
        static const RegistryListener listener{note_global, ignore_removal};
        // The last null holds the place of the new object's id, which libwayland fills in.
        wl_proxy* registry = marshal(display, WL_DISPLAY_GET_REGISTRY, registry_interface, nullptr);
        if (registry != nullptr) {
            add_listener(registry, reinterpret_cast<void (**)()>(const_cast<RegistryListener*>(&listener)), &offer);
            // Blocks until the compositor has answered the registry request, so every global it
            // announces has reached note_global by then. A negative result is a failed connection.
            offer.reachable = roundtrip(display) >= 0;
            // The registry goes before its connection, and the library last, since these function
            // pointers lead into it.
            destroy(registry);
        }
        disconnect(display);
    }
    dlclose(library);
    return offer;
}

bool decoration_plugin_installed() {
    // Where libdecor looks: LIBDECOR_PLUGIN_DIR, or else the folder it was built for, beside the library itself.
    std::string folder;
    if (const char* dir = std::getenv("LIBDECOR_PLUGIN_DIR"); dir != nullptr && *dir != '\0') {
        folder = dir;
    } else {
        void* library = dlopen("libdecor-0.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr) return false;
        link_map* map = nullptr;
        if (dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr) {
            const std::string path = map->l_name;
            // "/usr/lib/libdecor-0.so.0" gives "/usr/lib/libdecor/plugins-1". Without a slash,
            // npos + 1 wraps to 0 and the folder is relative.
            folder = path.substr(0, path.rfind('/') + 1) + "libdecor/plugins-1";
        }
        dlclose(library);
    }
    // The folder is still empty when dlinfo could not tell the library's path, which counts as no
    // plugin.
    DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir))
        if (ends_with_so(entry->d_name)) found = true;
    closedir(dir);
    return found;
}

}  // namespace vimbra
