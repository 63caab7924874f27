#include "desktop/Session.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <wayland-client.h>
#include <xcb/xcb.h>

namespace {

constexpr const char* DecorationManager = "zxdg_decoration_manager_v1";

// What the compositor's globals say: whether it draws title bars, and whether an output shows
// its windows at a scale other than 1. The outputs are bound to hear their scales.
struct TCompositor {
    bool Decorates = false;
    bool Scaled = false;
    std::vector<wl_output*> Outputs;
};

void NoteScale(void* compositor, wl_output*, int32_t factor) {
    if (factor != 1)
        static_cast<TCompositor*>(compositor)->Scaled = true;
}

const wl_output_listener& ScaleListener() {
    static const wl_output_listener listener = [] {
        wl_output_listener heard{};
        heard.geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t,
                            const char*, const char*, int32_t) {};
        heard.mode = [](void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {};
        heard.done = [](void*, wl_output*) {};
        heard.scale = NoteScale;
        return heard;
    }();
    return listener;
}

void NoteGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                uint32_t version) {
    auto* compositor = static_cast<TCompositor*>(data);
    if (std::strcmp(interface, DecorationManager) == 0) {
        compositor->Decorates = true;
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
        // Version 2 is the first with the scale, and sends nothing after it that needs a reply.
        auto* output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(output, &ScaleListener(), compositor);
        compositor->Outputs.push_back(output);
    }
}

void IgnoreRemoval(void*, wl_registry*, uint32_t) {}

// Connects to the compositor Qt would reach and leaves again; while there, reads whether it
// draws title bars and whether it scales, where that decides between it and an X server.
TDesktop LookAtWayland(TDesktop desktop) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return desktop;
    desktop.Wayland = true;
    if (desktop.XDisplay) {
        static const wl_registry_listener listener{NoteGlobal, IgnoreRemoval};
        TCompositor compositor;
        wl_registry* registry = wl_display_get_registry(display);
        wl_registry_add_listener(registry, &listener, &compositor);
        // The first round trip brings the globals, the second what the outputs bound say.
        wl_display_roundtrip(display);
        if (!compositor.Outputs.empty())
            wl_display_roundtrip(display);
        for (wl_output* output : compositor.Outputs)
            wl_output_destroy(output);
        wl_registry_destroy(registry);
        desktop.CompositorDecorates = compositor.Decorates;
        desktop.Scaled = compositor.Scaled;
    }
    wl_display_disconnect(display);
    return desktop;
}

// Whether a socket takes a connection at this address.
bool Listens(const sockaddr_un& address, socklen_t length) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool listens = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    return listens;
}

// A local X server listens on its socket in the abstract namespace, or in the file system, or
// both, as the X library looks for it.
bool LocalXListens(int number) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int length = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1,
                                     "/tmp/.X11-unix/X%d", number);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (Listens(address, size))
        return true;
    std::memmove(address.sun_path, address.sun_path + 1, static_cast<size_t>(length) + 1);
    return Listens(address, size - 1);
}

// A local server answers when its socket takes a connection: the handshake is Qt's, on the one
// connection the game keeps. Another host's server is asked in full.
bool XAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    char* host = nullptr;
    int number = 0;
    if (!xcb_parse_display(nullptr, &host, &number, nullptr))
        return false;
    const bool local = !host || !*host || std::strcmp(host, "unix") == 0;
    std::free(host);
    if (local)
        return LocalXListens(number);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

} // namespace

const char* PreferredPlatform(const TDesktop& desktop) {
    if (desktop.PlatformChosen || !desktop.Wayland || desktop.CompositorDecorates ||
        !desktop.XDisplay || desktop.Scaled)
        return nullptr;
    return "xcb;wayland";
}

bool ChooseDesktopPlatform() {
    TDesktop desktop{};
    desktop.PlatformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    desktop.XDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    // A socket handed over by the compositor serves one connection only: Qt's.
    if (desktop.PlatformChosen || qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true;
    // Only a Wayland session names its compositor.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        desktop = LookAtWayland(desktop);
    if (!desktop.Wayland)
        return XAnswers();
    if (const char* platform = PreferredPlatform(desktop))
        qputenv("QT_QPA_PLATFORM", QByteArray(platform));
    return true;
}
