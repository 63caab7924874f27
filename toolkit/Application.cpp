#include "toolkit/Application.h"

#include "toolkit/MessageBox.h"

#include <QCoreApplication>
#include <chrono>
#include <exception>

namespace {

QString& ProgramDirOverride() {
    static QString dir;
    return dir;
}

} // namespace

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
