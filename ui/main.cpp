#include "desktop/Session.h"
#include "toolkit/Application.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (!DisplayFound()) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage);
        return 1;
    }
    ChooseDesktopPlatform();
    QApplication app(argc, argv);
    // The name the desktop shows; no display name, which Qt would append to the caption.
    QApplication::setApplicationName(ApplicationTitle);
    // Ties the window to its menu entry, quenbarsnake.desktop; the caption stays as it is.
    QGuiApplication::setDesktopFileName(QStringLiteral("quenbarsnake"));
    QIcon icon;
    for (const char* size : {"16", "32", "48", "64"})
        icon.addFile(QStringLiteral(":/icon/icon-%1.png").arg(QLatin1String(size)));
    QApplication::setWindowIcon(icon);
    TForm1 form;
    form.show();
    return app.exec();
}
