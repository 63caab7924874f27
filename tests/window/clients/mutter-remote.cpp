// Keys and a pointer for Mutter, and its screen into PipeWire, through Mutter's remote desktop
// and screen cast services on the session bus. Both sessions last as long as this program, which
// prints the PipeWire node of the screen once it streams, and then takes commands, a line each,
// from its input until that ends:
//   mutter-remote [SCALE]
// Given a scale, it first sets the monitor to the one of its current mode's scales nearest to
// it, as the display settings do, and says which on its error output.
//   key NAME      a press and release of Up, Down, Left, Right, Return or Escape
//   move X Y      the pointer to (x, y) of the screen
//   click         a press and release of the left button
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <QMap>
#include <QSocketNotifier>
#include <QTextStream>
#include <cmath>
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

// A monitor in a logical monitor of ApplyMonitorsConfig, and that logical monitor.
struct TMonitorUse {
    QString Connector;
    QString Mode;
};
struct TLogicalMonitor {
    double Scale = 1;
    QList<TMonitorUse> Monitors;
};

QDBusArgument& operator<<(QDBusArgument& out, const TMonitorUse& use) {
    out.beginStructure();
    out << use.Connector << use.Mode << QVariantMap();
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, TMonitorUse&) {
    return in;
}
// At the screen's top left, not rotated, primary.
QDBusArgument& operator<<(QDBusArgument& out, const TLogicalMonitor& logical) {
    out.beginStructure();
    out << 0 << 0 << logical.Scale << 0u << true << logical.Monitors;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, TLogicalMonitor&) {
    return in;
}

// The first monitor of GetCurrentState's list, in its current mode, at the one of that mode's
// scales nearest to the one wanted.
TLogicalMonitor FirstMonitorAt(const QDBusArgument& monitors, double wanted) {
    TLogicalMonitor logical;
    TMonitorUse use;
    QString vendor, product, serial;
    monitors.beginArray();
    monitors.beginStructure();
    monitors.beginStructure();
    monitors >> use.Connector >> vendor >> product >> serial;
    monitors.endStructure();
    monitors.beginArray();
    while (!monitors.atEnd()) {
        QString id;
        int width = 0, height = 0;
        double refresh = 0, preferred = 0;
        QList<double> scales;
        QVariantMap properties;
        monitors.beginStructure();
        monitors >> id >> width >> height >> refresh >> preferred >> scales >> properties;
        monitors.endStructure();
        if (!properties.value("is-current").toBool())
            continue;
        use.Mode = id;
        for (double scale : scales)
            if (std::abs(scale - wanted) < std::abs(logical.Scale - wanted))
                logical.Scale = scale;
    }
    if (use.Mode.isEmpty())
        fail("no current mode of monitor " + use.Connector);
    logical.Monitors = {use};
    return logical;
}

void SetScale(double wanted) {
    qDBusRegisterMetaType<TMonitorUse>();
    qDBusRegisterMetaType<QList<TMonitorUse>>();
    qDBusRegisterMetaType<TLogicalMonitor>();
    qDBusRegisterMetaType<QList<TLogicalMonitor>>();
    const QString name = "org.gnome.Mutter.DisplayConfig";
    QDBusInterface config(name, "/org/gnome/Mutter/DisplayConfig", name,
                          QDBusConnection::sessionBus());
    const QDBusMessage state = answer(config.call("GetCurrentState"), "display state");
    const TLogicalMonitor logical =
        FirstMonitorAt(state.arguments().value(1).value<QDBusArgument>(), wanted);
    // Method 1: for now, without asking to keep it.
    answer(config.call("ApplyMonitorsConfig", state.arguments().value(0).toUInt(), 1u,
                       QVariant::fromValue(QList<TLogicalMonitor>{logical}), QVariantMap()),
           "monitor configuration");
    std::fprintf(stderr, "mutter-remote: %s at scale %g\n",
                 qPrintable(logical.Monitors[0].Connector), logical.Scale);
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
    if (argc > 1)
        SetScale(QString(argv[1]).toDouble());
    Remote remote;
    return app.exec();
}

#include "mutter-remote.moc"
