#include "desktop/X11Keyboard.h"

#include "desktop/KeyboardLayout.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <memory>
#include <xkbcommon/xkbcommon-x11.h>

// xcb's XKB header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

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

// What the server announces of its keyboard: a new keymap, or another active group.
constexpr uint16_t AnnouncedEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_STATE_NOTIFY;

// The core keyboard's layout as the server last announced it. The keymap is fetched once and
// again only when the server announces a new one; the active group follows the server's state
// announcements. So a press asks the server nothing while the layout stays as it is.
class TServerLayout final : public QAbstractNativeEventFilter {
public:
    TServerLayout(xcb_connection_t* connection, int32_t device, uint8_t firstEvent)
        : Connection(connection), Device(device), FirstEvent(firstEvent) {
        // The same events Qt asks for on this connection, so asking again changes nothing.
        xcb_xkb_select_events(connection, XCB_XKB_ID_USE_CORE_KBD, AnnouncedEvents, 0,
                              AnnouncedEvents, 0, 0, nullptr);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    std::optional<TLayoutTraits> Layout() {
        if (!Keymap)
            Fetch();
        if (Keymap && !Traits)
            Traits = JudgeLayout(Keymap.get(), Group);
        return Traits;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "xcb_generic_event_t")
            Hear(*static_cast<const xcb_generic_event_t*>(message));
        return false;
    }

private:
    // The keymap and the active group as the server holds them now.
    void Fetch() {
        static xkb_context* const context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
        if (!context)
            return;
        Keymap.reset(xkb_x11_keymap_new_from_device(context, Connection, Device,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS));
        xkb_state* state =
            Keymap ? xkb_x11_state_new_from_device(Keymap.get(), Connection, Device) : nullptr;
        if (!state) {
            Keymap.reset();
            return;
        }
        Group = xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
        xkb_state_unref(state);
        Traits.reset();
    }

    void Hear(const xcb_generic_event_t& event) {
        if ((event.response_type & ~0x80) != FirstEvent)
            return;
        // Every XKB event starts as the state announcement does: its kind, then the device.
        const auto& xkb = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
        if (xkb.deviceID != Device)
            return;
        if (xkb.xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkb.xkbType == XCB_XKB_MAP_NOTIFY) {
            Keymap.reset();
            Traits.reset();
        } else if (xkb.xkbType == XCB_XKB_STATE_NOTIFY && xkb.group != Group) {
            Group = xkb.group;
            Traits.reset();
        }
    }

    xcb_connection_t* Connection;
    int32_t Device;
    uint8_t FirstEvent;
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> Keymap{nullptr, &xkb_keymap_unref};
    xkb_layout_index_t Group = 0;
    std::optional<TLayoutTraits> Traits;
};

// The layout of the connection's core keyboard; nullptr where the server has no XKB.
std::unique_ptr<TServerLayout> OpenServerLayout(xcb_connection_t* connection) {
    uint8_t firstEvent = 0;
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent, nullptr))
        return nullptr;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0)
        return nullptr;
    return std::make_unique<TServerLayout>(connection, device, firstEvent);
}

} // namespace

std::optional<TLayoutTraits> X11Layout() {
    xcb_connection_t* connection = QtConnection();
    if (!connection)
        return std::nullopt;
    static std::unique_ptr<TServerLayout> server;
    static xcb_connection_t* opened = nullptr;
    if (opened != connection) {
        opened = connection;
        server = OpenServerLayout(connection);
    }
    return server ? server->Layout() : std::nullopt;
}
