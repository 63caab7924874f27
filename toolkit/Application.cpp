#include "toolkit/Application.h"

#include "toolkit/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QImageReader>
#include <QPixmap>
#include <chrono>
#include <exception>

namespace {

QString& ProgramDirOverride() {
    static QString dir;
    return dir;
}

// Watches every event of the application until the icon is set: a paint queues the setting
// behind the frame it paints, and input sets it at once.
class TIconSetter final : public QObject {
public:
    TIconSetter() : QObject(qApp) { qApp->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Paint:
            QMetaObject::invokeMethod(this, &TIconSetter::Set, Qt::QueuedConnection);
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            Set();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Set() {
        if (Done)
            return;
        Done = true;
        qApp->removeEventFilter(this);
        QApplication::setWindowIcon(ApplicationIcon());
        deleteLater();
    }

    bool Done = false;
};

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

void SetIconAfterFirstFrame() {
    new TIconSetter;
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
