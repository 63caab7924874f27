#include "platform/Application.h"

#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <chrono>
#include <dlfcn.h>
#include <exception>
#include <wayland-client.h>

namespace {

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

// Through the XCB library that Qt's X11 plugin loads anyway, so the game needs no X headers.
bool XAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!xcb)
        return true; // nothing to ask with: Qt's plugin will tell
    using TConnect = void* (*)(const char*, int*);
    using TUse = int (*)(void*);
    using TDisconnect = void (*)(void*);
    const auto connect = reinterpret_cast<TConnect>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<TUse>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<TDisconnect>(dlsym(xcb, "xcb_disconnect"));
    bool answers = true;
    if (connect && hasError && disconnect) {
        void* connection = connect(nullptr, nullptr);
        answers = hasError(connection) == 0;
        disconnect(connection);
    }
    dlclose(xcb);
    return answers;
}

QString& ProgramDirOverride() {
    static QString dir;
    return dir;
}

} // namespace

bool DisplayFound() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || WaylandAnswers() || XAnswers();
}

QString ProgramDir() {
    const QString& dir = ProgramDirOverride();
    if (!dir.isEmpty())
        return dir;
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void SetProgramDir(const QString& dir) {
    ProgramDirOverride() = dir.isEmpty() || dir.endsWith(QLatin1Char('/')) ? dir : dir + '/';
}

uint64_t ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowMessageBox(
            TMessage{ApplicationTitle, QString::fromUtf8(e.what()), TMessageIcon::Error});
    }
}
