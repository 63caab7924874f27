// Bad settings files through the real window: the program starts, plays on what it read, warns
// as it must and keeps running; and each round plays on what the file says at its start.

#include "FaultFixture.h"

#include <QDir>
#include <QFileInfo>
#include <climits>
#include <optional>

namespace {

// ---- Bad files at start-up -------------------------------------------------------------------

struct TBadFile {
    // Labels the case in failure traces and is handed to StartTimed.
    const char* Name;
    // Puts the case's file, directory, link or pipe at the path it is given; the loop empties the
    // folder first, so nothing stands there yet.
    std::function<void(const QString& ini)> Make;
    // True demands exactly one message at start-up, with MissingCaption; false demands none.
    bool Warns;
    TDifficulty Level;
};

// Each section repeats a key of the real settings with its own number, so a reader that ignored
// section names would pick up a wrong speed. The text ends with the first whole section that
// reaches the size, and the spare 4096 bytes take that overshoot without another allocation.
QByteArray ManySections(size_t size) {
    QByteArray text;
    text.reserve(static_cast<qsizetype>(size + 4096));
    for (int n = 0; static_cast<size_t>(text.size()) < size; ++n)
        text += "[Abschnitt" + QByteArray::number(n) +
                "]\r\nAnfangsgeschwindigkeit=" + QByteArray::number(n) +
                "\r\nApfelHaeufigkeit=1\r\n";
    return text;
}

// The bytes, then a hole up to 3 GB that takes no room on the disk.
void StoreSparse(const QString& path, const QByteArray& bytes) {
    Store(path, bytes);
    // The qint64 matters: 3 shifted by 30 is 3221225472, more than a 32-bit int holds. A failed
    // ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(QFile::resize(path, qint64{3} << 30));
}

// Little-endian with a byte order mark: "A=" becomes FF FE 41 00 3D 00. Widening by a zero byte is
// right only for ASCII or Latin-1 input.
QByteArray Utf16(const QByteArray& text) {
    QByteArray wide("\xFF\xFE", 2);
    for (const char c : text)
        wide += QByteArray(1, c) + '\0';
    return wide;
}

TEST_F(Fault, BadSettingsFilesStartAndPlay) {
    const QByteArray quiet(QuietIni());
    // Three times the MiB that is read, so whatever follows it in a file is out of reach.
    const QByteArray line3M(3 * 1024 * 1024, 'x');
    const TBadFile cases[] = {
        {"a directory", [](const QString& ini) { QDir().mkdir(ini); }, true, NoValues},
        {"empty", [](const QString& ini) { Store(ini, ""); }, false, NoValues},
        {"binary garbage", [](const QString& ini) { Store(ini, RandomBytes(256 * 1024, 5)); },
         false, NoValues},
        // Only the first MiB is read: settings past it count as absent.
        {"a 3 MB line before the settings",
         [&](const QString& ini) { Store(ini, "; " + line3M + "\n" + quiet); }, false, NoValues},
        {"a 3 MB line without a line end",
         [&](const QString& ini) { Store(ini, quiet + "Anfangsgeschwindigkeit" + line3M); }, false,
         QuietLevel},
        {"a 3 MB value",
         [&](const QString& ini) {
             // The value alone is 3145728 digits, so it runs on past the part that is read; the
             // cut number must not count as a speed.
             Store(ini, QByteArray(quiet).replace("Anfangsgeschwindigkeit=100",
                                                  "Anfangsgeschwindigkeit=" +
                                                      QByteArray(3 * 1024 * 1024, '1')));
         },
         false, NoValues},
        {"NUL bytes",
         [&](const QString& ini) {
             QByteArray text = quiet;
             // The explicit lengths keep the NUL bytes, at which a plain C string would end: 17
             // characters and one NUL make 18 here.
             text.replace("BierVerkuerzung=2", QByteArray("BierVerkuerzung=2\0", 18));
             text.replace("BierBeschleunigung", QByteArray("Bier\0Beschleunigung", 19));
             // The line feed after the three NULs lets the section header still begin a line of
             // its own.
             text.replace("[Einfach]", QByteArray("\0\0\0\n[Einfach]", 13));
             Store(ini, text);
         },
         false,
         {100, -1, -1, -1, 10, -1, 2, -1, 5}},
        {"UTF-16", [&](const QString& ini) { Store(ini, Utf16(quiet)); }, false, NoValues},
        {"5 MB of other sections first",
         [&](const QString& ini) { Store(ini, ManySections(5 * 1024 * 1024) + quiet); }, false,
         NoValues},
        {"5 MB of other sections after",
         [&](const QString& ini) { Store(ini, quiet + ManySections(5 * 1024 * 1024)); }, false,
         QuietLevel},
        {"48 MB of lines after the settings",
         [&](const QString& ini) { Store(ini, quiet + ManyLines(48 * 1024 * 1024)); }, false,
         QuietLevel},
        {"a 3 GB sparse file", [](const QString& ini) { StoreSparse(ini, ""); }, false, NoValues},
        {"the settings in a 3 GB sparse file", [&](const QString& ini) { StoreSparse(ini, quiet); },
         false, QuietLevel},
        {"a link to nowhere", [](const QString& ini) { QFile::link(ini + ".nowhere", ini); }, true,
         NoValues},
        {"a link to itself", [](const QString& ini) { QFile::link(ini, ini); }, true, NoValues},
        {"a named pipe",
         [](const QString& ini) { ASSERT_EQ(mkfifo(ini.toLocal8Bit().constData(), 0644), 0); },
         true, NoValues},
    };
    for (const TBadFile& c : cases) {
        SCOPED_TRACE(c.Name);
        // A case may leave a directory, a link or a pipe under the file's name, which the next one
        // could not simply write over, so the whole folder goes and is made anew.
        QDir(Dir.path()).removeRecursively();
        QDir().mkpath(Dir.path());
        c.Make(IniPath());
        // Cleared just before the start, so that the count below belongs to this case alone.
        Messages.clear();
        StartTimed(c.Name);
        // An ASSERT, since Messages[0] is read next and must exist.
        ASSERT_EQ(Messages.size(), c.Warns ? 1u : 0u);
        if (c.Warns) {
            EXPECT_EQ(Messages[0].Caption, MissingCaption);
        }
        EXPECT_EQ(VisibleMarks(), 1);
        EXPECT_FALSE(Form->Label7->isHidden()) << "no readable level is level 0";
        // Ticks runs on over all the cases, so only the difference tells what this round did.
        const int before = Ticks;
        const TDifficulty level = PlayRound(30);
        EXPECT_TRUE(SameLevel(level, c.Level)) << Describe(level);
        EXPECT_EQ(Ticks - before, 30) << "the round ticks on what it read";
        Form.reset();
    }
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
long StatusKb(std::string_view field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // Files in /proc report no size, so the end is known by an empty read. The colon keeps a field
    // from matching a longer name; "VmHWM:   5120 kB" gives 5120.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(QByteArray(field.data(), qsizetype(field.size())) + ':'))
            return line.mid(qsizetype(field.size()) + 1).trimmed().split(' ').first().toLong();
    return -1;
}

// Makes the peak resident memory start again from what is resident now.
bool ResetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // The write is buffered, so a refusal by the kernel may show only at the flush. The comparison
    // then confirms that the peak really fell.
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush() &&
           StatusKb("VmHWM") <= StatusKb("VmRSS");
}

// A start and a round take no more memory with a huge settings file than with any other.
TEST_F(Fault, HugeFilesNeedNoMoreMemory) {
    // Far below the 48 MB of the first file, so reading it whole would break the bound.
    constexpr long BoundKb = 16 * 1024;
    // The first window loads what all windows share.
    WriteIni(QuietIni());
    StartTimed("warm-up");
    PlayRound(5);
    Form.reset();
    const std::pair<const char*, std::function<void()>> files[] = {
        {"48 MB of lines", [this] { WriteIni(QuietIni() + ManyLines(48 * 1024 * 1024)); }},
        {"a 3 GB sparse file", [this] { StoreSparse(IniPath(), QuietIni()); }},
    };
    for (const auto& [name, make] : files) {
        SCOPED_TRACE(name);
        // The file is made before the measuring starts, so that the buffer it is built in does not
        // count towards the peak.
        make();
        const long before = StatusKb("VmRSS");
        if (!ResetPeakMemory())
            GTEST_SKIP() << "the peak memory of a process cannot be reset here";
        StartTimed(name);
        EXPECT_TRUE(SameLevel(PlayRound(5), QuietLevel));
        // From 80000 kB before, the peak must stay below 96384 kB.
        EXPECT_LT(StatusKb("VmHWM") - before, BoundKb) << "kB more at the peak";
        Form.reset();
    }
}

TEST_F(Fault, UnreadableFileStartsWithoutValues) {
    WriteIni(QuietIni());
    ASSERT_TRUE(QFile::setPermissions(IniPath(), {}));
    TFileModesBind modes;
    // Opening the file is the real proof: if it still succeeds, the test would check nothing.
    if (!modes.Binding || QFile(IniPath()).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "file modes do not bind this process (root without a way to drop the "
                        "file override)";
    StartTimed("unreadable");
    EXPECT_TRUE(Messages.empty()) << "the file is there, only not readable";
    EXPECT_EQ(VisibleMarks(), 1);
    const TDifficulty level = PlayRound(30);
    EXPECT_TRUE(SameLevel(level, NoValues)) << Describe(level);
    EXPECT_EQ(Ticks, 30);
}

// ---- The file changed between two rounds ----------------------------------------------------

TEST_F(Fault, EachRoundUsesWhatTheFileNowSays) {
    // The window is started only once here, so every later change must be picked up by the round
    // itself.
    WriteIni(QuietIni());
    StartTimed("quiet");
    EXPECT_TRUE(SameLevel(PlayRound(5), QuietLevel));

    ASSERT_TRUE(QFile::remove(IniPath()));
    EXPECT_TRUE(SameLevel(PlayRound(5), NoValues)) << "removed";

    WriteIni(RandomBytes(64 * 1024, 9));
    EXPECT_TRUE(SameLevel(PlayRound(5), NoValues)) << "garbage";

    WriteIni(
        QByteArray(QuietIni()).replace("Anfangsgeschwindigkeit=100", "Anfangsgeschwindigkeit=7"));
    TDifficulty seven = QuietLevel;
    seven.Anfangsgeschwindigkeit = 7;
    EXPECT_TRUE(SameLevel(PlayRound(5), seven)) << "new values";

    // The file has to go before a directory can take its name, and the directory before the next
    // file is written.
    ASSERT_TRUE(QFile::remove(IniPath()));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("Snake.ini")));
    EXPECT_TRUE(SameLevel(PlayRound(5), NoValues)) << "a directory";
    ASSERT_TRUE(QDir(Dir.path()).rmdir(QStringLiteral("Snake.ini")));

    WriteIni(Utf16(QuietIni()));
    EXPECT_TRUE(SameLevel(PlayRound(5), NoValues)) << "UTF-16";

    WriteIni(QuietIni());
    EXPECT_TRUE(SameLevel(PlayRound(5), QuietLevel)) << "back again";
    EXPECT_TRUE(Messages.empty()) << "only start-up warns";
}

} // namespace
