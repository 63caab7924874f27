#include "desktop/Session.h"
#include "toolkit/Application.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (!ChooseDesktopPlatform()) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage);
        return 1;
    }
    QApplication app(argc, argv);
    // The name the desktop shows; no display name, which Qt would append to the caption.
    QApplication::setApplicationName(ApplicationTitle);
    // Ties the window to its menu entry, quenbarsnake.desktop; the caption stays as it is.
    QGuiApplication::setDesktopFileName(QStringLiteral("quenbarsnake"));
    QApplication::setWindowIcon(ApplicationIcon());
    TForm1 form;
    form.show();
    return app.exec();
}
