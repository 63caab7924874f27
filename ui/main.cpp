#include <QApplication>
#include <QIcon>

#include "platform/Application.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The name the desktop shows; no display name, which Qt would append to the caption.
    QApplication::setApplicationName(ApplicationTitle);
    QIcon icon;
    icon.addFile(QStringLiteral(":/icon/icon-16.png"));
    icon.addFile(QStringLiteral(":/icon/icon-32.png"));
    QApplication::setWindowIcon(icon);
    TForm1 form;
    form.show();
    return app.exec();
}
