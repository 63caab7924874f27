#include "desktop/X11Keyboard.h"

#include "desktop/KeyboardLayout.h"

#include <QGuiApplication>
#include <xkbcommon/xkbcommon-x11.h>

namespace {

#if QT_CONFIG(xcb)
xcb_connection_t* QtConnection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
#else
xcb_connection_t* QtConnection() {
    return nullptr;
}
#endif

// The core keyboard's device, or -1 where the server has no XKB.
int32_t CoreKeyboard(xcb_connection_t* connection) {
    static const bool extension = xkb_x11_setup_xkb_extension(
        connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
        XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr);
    return extension ? xkb_x11_get_core_keyboard_device_id(connection) : -1;
}

// The judgement on the keymap the server holds for the device now, in its active group.
std::optional<TLayoutTraits> ReadLayout(xcb_connection_t* connection, int32_t device) {
    static xkb_context* const context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    xkb_keymap* keymap = context ? xkb_x11_keymap_new_from_device(context, connection, device,
                                                                  XKB_KEYMAP_COMPILE_NO_FLAGS)
                                 : nullptr;
    if (!keymap)
        return std::nullopt;
    std::optional<TLayoutTraits> traits;
    if (xkb_state* state = xkb_x11_state_new_from_device(keymap, connection, device)) {
        const xkb_layout_index_t group =
            xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
        traits = JudgedLayout(keymap, group);
        xkb_state_unref(state);
    }
    xkb_keymap_unref(keymap);
    return traits;
}

} // namespace

std::optional<TLayoutTraits> X11Layout() {
    xcb_connection_t* connection = QtConnection();
    if (!connection)
        return std::nullopt;
    const int32_t device = CoreKeyboard(connection);
    if (device < 0)
        return std::nullopt;
    return ReadLayout(connection, device);
}
