#include "desktop/Session.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstring>
#include <wayland-client.h>
#include <xcb/xcb.h>

namespace {

constexpr const char* DecorationManager = "zxdg_decoration_manager_v1";

void NoteGlobal(void* decorates, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, DecorationManager) == 0)
        *static_cast<bool*>(decorates) = true;
}

void IgnoreRemoval(void*, wl_registry*, uint32_t) {}

// Connects to the compositor Qt would reach, reads what it offers and leaves again.
TDesktop LookAtWayland(TDesktop desktop) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return desktop;
    desktop.Wayland = true;
    static const wl_registry_listener listener{NoteGlobal, IgnoreRemoval};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &desktop.CompositorDecorates);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return desktop;
}

bool WaylandAnswers() {
    // A socket handed over by the compositor serves one connection only: Qt's.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    wl_display* display = wl_display_connect(nullptr);
    if (display)
        wl_display_disconnect(display);
    return display != nullptr;
}

bool XAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

} // namespace

bool DisplayFound() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || WaylandAnswers() || XAnswers();
}

const char* PreferredPlatform(const TDesktop& desktop) {
    if (desktop.PlatformChosen || !desktop.Wayland || desktop.CompositorDecorates ||
        !desktop.XDisplay)
        return nullptr;
    return "xcb;wayland";
}

void ChooseDesktopPlatform() {
    TDesktop desktop{};
    desktop.PlatformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    desktop.XDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    // Only a Wayland session names its compositor; and a socket handed over by the compositor
    // serves one connection only: Qt's.
    if (desktop.PlatformChosen || !desktop.XDisplay ||
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return;
    if (const char* platform = PreferredPlatform(LookAtWayland(desktop)))
        qputenv("QT_QPA_PLATFORM", QByteArray(platform));
}
