// Keys and a pointer for Mutter, and its screen into PipeWire, through Mutter's remote desktop
// and screen cast services on the session bus. Both sessions last as long as this program, which
// prints the PipeWire node of the screen once it streams, and then takes commands, a line each,
// from its input until that ends:
//   key NAME      a press and release of Up, Down, Left, Right, Return or Escape
//   move X Y      the pointer to (x, y) of the screen
//   click         a press and release of the left button
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QMap>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <linux/input-event-codes.h>

namespace {

const QString remoteDesktop = "org.gnome.Mutter.RemoteDesktop";
const QString screenCast = "org.gnome.Mutter.ScreenCast";

const QMap<QString, uint> keysyms = {{"Up", 0xff52},    {"Down", 0xff54},   {"Left", 0xff51},
                                     {"Right", 0xff53}, {"Return", 0xff0d}, {"Escape", 0xff1b}};

[[noreturn]] void fail(const QString& why) {
    std::fprintf(stderr, "mutter-remote: %s\n", qPrintable(why));
    std::exit(1);
}

// The answer to a call, which ends the program if it is an error.
QDBusMessage answer(const QDBusMessage& reply, const char* what) {
    if (reply.type() == QDBusMessage::ErrorMessage)
        fail(QString("%1: %2").arg(what, reply.errorMessage()));
    return reply;
}

QString path(const QDBusMessage& reply, const char* what) {
    return answer(reply, what).arguments().value(0).value<QDBusObjectPath>().path();
}

class Remote : public QObject {
public:
    Remote() {
        auto bus = QDBusConnection::sessionBus();
        QDBusInterface desktops(remoteDesktop, "/org/gnome/Mutter/RemoteDesktop", remoteDesktop,
                                bus);
        desktop = new QDBusInterface(remoteDesktop,
                                     path(desktops.call("CreateSession"), "remote desktop session"),
                                     remoteDesktop + ".Session", bus, this);
        const QString id = desktop->property("SessionId").toString();
        QDBusInterface casts(screenCast, "/org/gnome/Mutter/ScreenCast", screenCast, bus);
        const QVariantMap linked = {{"remote-desktop-session-id", id}};
        QDBusInterface cast(screenCast, path(casts.call("CreateSession", linked), "cast session"),
                            screenCast + ".Session", bus);
        const QVariantMap hidden = {{"cursor-mode", 0u}};
        stream = path(cast.call("RecordMonitor", QString(), hidden), "monitor stream");
        bus.connect(screenCast, stream, screenCast + ".Stream", "PipeWireStreamAdded", this,
                    SLOT(streaming(uint)));
        answer(desktop->call("Start"), "start");
    }

private:
    Q_OBJECT

private slots:
    void streaming(uint node) {
        std::printf("%u\n", node);
        std::fflush(stdout);
        input.open(stdin, QIODevice::ReadOnly);
        auto* notifier = new QSocketNotifier(0, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &Remote::command);
    }

private:
    void command() {
        const QString line = input.readLine();
        if (line.isEmpty())
            QCoreApplication::quit();
        const QStringList words = line.trimmed().split(' ', Qt::SkipEmptyParts);
        if (words.value(0) == "key" && keysyms.contains(words.value(1))) {
            notify("NotifyKeyboardKeysym", keysyms[words[1]]);
        } else if (words.value(0) == "move" && words.size() == 3) {
            answer(desktop->call("NotifyPointerMotionAbsolute", stream, words[1].toDouble(),
                                 words[2].toDouble()),
                   "move");
        } else if (words.value(0) == "click") {
            notify("NotifyPointerButton", int(BTN_LEFT));
        } else {
            fail("no such command: " + line.trimmed());
        }
    }
    template <typename T> void notify(const char* method, T what) {
        answer(desktop->call(method, what, true), method);
        answer(desktop->call(method, what, false), method);
    }

    QDBusInterface* desktop;
    QString stream;
    QFile input;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Remote remote;
    return app.exec();
}

#include "mutter-remote.moc"
