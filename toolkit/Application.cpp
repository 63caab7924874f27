#include "toolkit/Application.h"

#include "toolkit/MessageBox.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPixmap>
#include <chrono>
#include <exception>

namespace {

QString& ProgramDirOverride() {
    static QString dir;
    return dir;
}

} // namespace

// Read as what they are, PNG: a reader left to guess asks every image plugin first.
QIcon ApplicationIcon() {
    QIcon icon;
    for (const char* size : {"16", "32", "48", "64"}) {
        QImageReader reader(QStringLiteral(":/icon/icon-%1.png").arg(QLatin1String(size)), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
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
