// Presses and releases keys, one after another, through KWin's fake-input protocol, which KWin
// offers to any client when it runs with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1. The keys go to
// the window that has the focus.
//   kwin-keys KEY...    with KEY one of Up, Down, Left, Right, Return, Escape
#include "fake-input-client.h"

#include <cstdio>
#include <cstring>
#include <linux/input-event-codes.h>
#include <map>
#include <string>
#include <wayland-client.h>

namespace {

const std::map<std::string, unsigned> keyCodes = {
    {"Up", KEY_UP},       {"Down", KEY_DOWN},    {"Left", KEY_LEFT},
    {"Right", KEY_RIGHT}, {"Return", KEY_ENTER}, {"Escape", KEY_ESC},
};

org_kde_kwin_fake_input* fakeInput = nullptr;

void announced(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
        fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}
void withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {announced, withdrawn};

} // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "kwin-keys: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!fakeInput) {
        std::fprintf(stderr, "kwin-keys: the compositor offers no org_kde_kwin_fake_input\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "window tests", "keys for the game");
    for (int i = 1; i < argc; ++i) {
        const auto key = keyCodes.find(argv[i]);
        if (key == keyCodes.end()) {
            std::fprintf(stderr, "kwin-keys: no key named %s\n", argv[i]);
            return 1;
        }
        org_kde_kwin_fake_input_keyboard_key(fakeInput, key->second, WL_KEYBOARD_KEY_STATE_PRESSED);
        org_kde_kwin_fake_input_keyboard_key(fakeInput, key->second,
                                             WL_KEYBOARD_KEY_STATE_RELEASED);
        wl_display_roundtrip(display);
    }
    org_kde_kwin_fake_input_destroy(fakeInput);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
