/*
 * Ties the program to its desktop: display probing, program folder, clock seed and error box. The
 * probes open a trial connection and close it at once, keeping nothing. ProgramDir and
 * SetProgramDir share one stored folder, and the application's own path is asked for only while
 * that is empty.
 */
#include "platform/Application.h"

#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <chrono>
#include <exception>
#include <wayland-client.h>
#include <xcb/xcb.h>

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

bool XAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error is queried separately and the
    // object is released either way.
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

QString& ProgramDirOverride() {
    static QString dir;
    return dir;
}

} // namespace

bool DisplayFound() {
    // Evaluation stops at the first yes, so a named platform skips both probes.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || WaylandAnswers() || XAnswers();
}

QString ProgramDir() {
    const QString& dir = ProgramDirOverride();
    if (!dir.isEmpty())
        return dir;
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void SetProgramDir(const QString& dir) {
    // The separator is added only when missing: /a is stored as /a/, and /a/ stays as it is.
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
