#include "desktop/Session.h"
#include "toolkit/Application.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (!ChooseDesktopPlatform()) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage);
        return 1;
    }
    // Never torn down: see the end.
    auto* app = new QApplication(argc, argv);
    // Asking makes Qt's accessibility bridge, which connects to the session bus on a thread of
    // its own and may start one first: begun now, that runs beside the loading of the menu's
    // faces, not between the window's map and its first frame.
    QAccessible::isActive();
    // The name the desktop shows; no display name, which Qt would append to the caption.
    QApplication::setApplicationName(ApplicationTitle);
    // Ties the window to its menu entry, quenbarsnake.desktop; the caption stays as it is.
    QGuiApplication::setDesktopFileName(QStringLiteral("quenbarsnake"));
    // An X window manager reads the icon from the window's properties whenever they change; Qt's
    // own title bar on Wayland draws it into the window's frames, the first one included.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        SetIconAfterFirstFrame();
    else
        QApplication::setWindowIcon(ApplicationIcon());
    int status = 0;
    {
        TForm1 form;
        form.show();
        status = app->exec();
    }
    // Qt's Wayland client may hang for good as the application tears down its display
    // connection, its event thread waiting on a read that never comes. The level is saved and
    // the window gone by now, so the game ends as a process does, which closes every connection.
    std::fflush(nullptr);
    std::_Exit(status);
}
