// A keyboard for the Wayland tests: joins the compositor's seat as a virtual keyboard with the keymap of an XKB
// layout, and presses and releases keys by their evdev codes, the codes a real keyboard sends for a place on it.
//   vimbra_virtual_keys LAYOUT     then lines on standard input: "down CODE" or "up CODE"
// It says "ok" once the seat has the keyboard, and again for each line once the compositor has taken the key, so
// that a test knows it was sent.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* manager = nullptr;
};

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void on_global_remove(void*, wl_registry*, std::uint32_t) {}

int fail(const char* what) {
    std::fprintf(stderr, "vimbra_virtual_keys: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return fail("usage: vimbra_virtual_keys LAYOUT");
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return fail("no Wayland display");
    Globals globals;
    const wl_registry_listener listener{on_global, on_global_remove};
    wl_registry_add_listener(wl_display_get_registry(display), &listener, &globals);
    wl_display_roundtrip(display);
    if (globals.seat == nullptr || globals.manager == nullptr) return fail("the compositor has no virtual keyboards");

    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{.rules = "evdev", .model = "pc105", .layout = argv[1], .variant = "", .options = ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) return fail("no such keyboard layout");
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) return fail("cannot hand over the keymap");

    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.manager, globals.seat);
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
    if (wl_display_roundtrip(display) < 0) return fail("the compositor refused the keyboard");
    std::cout << "ok" << std::endl;

    std::string line;
    std::uint32_t time = 0;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string state;
        std::uint32_t code = 0;
        if (!(words >> state >> code) || (state != "down" && state != "up")) return fail("not a key line");
        zwp_virtual_keyboard_v1_key(keyboard, time += 10, code,
                                    state == "down" ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        if (wl_display_roundtrip(display) < 0) return fail("the compositor closed the connection");
        std::cout << "ok" << std::endl;
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
