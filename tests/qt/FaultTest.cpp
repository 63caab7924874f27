// Bad settings files, saves that fail and key storms, each through the real window: the program
// starts, plays on what it read, reports what it must and keeps running.

#include "FormFixture.h"

#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <linux/capability.h>
#include <optional>
#include <random>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using Unit1::Difficulty;
using Unit1::Feld;
using Unit1::Wurm;
using Unit1::Wurm2;

namespace {

constexpr TDifficulty Quiet{100, 2, -1, 5, 10, -1, 2, -1, 5};
constexpr TDifficulty NoValues{-1, -1, -1, -1, -1, -1, -1, -1, -1};

// Start-up, with a settings file of any size, stays well inside this even under the sanitizers.
constexpr auto StartBound = std::chrono::seconds(2);

const QString MissingCaption = QStringLiteral("Error 19: Major Problem");

QByteArray RandomBytes(size_t size, uint64_t seed) {
    std::mt19937_64 rng(seed);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

bool SameLevel(const TDifficulty& a, const TDifficulty& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Describe(const TDifficulty& d) {
    const int32_t* v = &d.Anfangsgeschwindigkeit;
    std::string s;
    for (int i = 0; i < 9; ++i)
        s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

// Root reads and writes any file whatever its mode. For the length of one of these the calling
// thread gives up that override (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so that a file's mode
// binds it as it binds any player; it takes the override back at the end.
class TFileModesBind {
public:
    TFileModesBind() {
        if (geteuid() != 0) {
            Binding = true;
            return;
        }
        if (syscall(SYS_capget, &Header, Saved) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, Saved, sizeof reduced);
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        Dropped = syscall(SYS_capset, &Header, reduced) == 0;
        Binding = Dropped;
    }
    ~TFileModesBind() {
        if (Dropped)
            syscall(SYS_capset, &Header, Saved);
    }
    TFileModesBind(const TFileModesBind&) = delete;
    TFileModesBind& operator=(const TFileModesBind&) = delete;

    bool Binding = false;

private:
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Saved[2]{};
    bool Dropped = false;
};

// A file system of the test's own, a few kilobytes large, mounted over a folder.
class TSmallDisk {
public:
    explicit TSmallDisk(const QString& folder) : Folder(folder.toStdString()) {
        Mounted = mount("snake-test", Folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                        "size=64k,mode=0755") == 0;
        if (!Mounted)
            Why = std::strerror(errno);
    }
    ~TSmallDisk() {
        if (Mounted)
            umount2(Folder.c_str(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Mounted = false;
    std::string Why;

private:
    std::string Folder;
};

// Writes to regular files fail once they would grow past 48 bytes, as on a disk that breaks down
// mid-write: the process's file size limit, with its signal ignored so that the write reports
// the error instead. The level a save changes stands within the first 48 bytes of the settings
// file, so a write stopped there leaves a file that differs from the old one.
class TFailingWrites {
public:
    TFailingWrites() {
        getrlimit(RLIMIT_FSIZE, &Saved);
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = Saved;
        small.rlim_cur = 48;
        Active = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~TFailingWrites() {
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, OldHandler);
    }
    TFailingWrites(const TFailingWrites&) = delete;
    TFailingWrites& operator=(const TFailingWrites&) = delete;

    bool Active = false;

private:
    rlimit Saved{};
    void (*OldHandler)(int) = SIG_DFL;
};

class Fault : public FormTest {
protected:
    void TearDown() override {
        // Give every folder and file back its mode, so that the temporary folder can go.
        QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        QFile::setPermissions(IniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        FormTest::TearDown();
    }

    // Starts the window and counts the ticks its single-player timer gives.
    void StartTimed(const char* what) {
        const auto begin = std::chrono::steady_clock::now();
        Start();
        const auto took = std::chrono::steady_clock::now() - begin;
        EXPECT_LT(took, StartBound) << what;
        Form->Timer1.OnTimer = [this, real = Form->Timer1.OnTimer] {
            real();
            ++Ticks;
        };
    }

    int VisibleMarks() const {
        return !Form->Label7->isHidden() + !Form->Label8->isHidden() + !Form->Label9->isHidden();
    }

    // Turns away from the frame or a snake just ahead, so that a round goes on for long.
    void SteerClear() {
        const TCellPos head = Wurm.Body[1];
        const auto blocked = [](TCellPos c) {
            return !IsOnBoard(c) || Feld[c.X][c.Y] == CellBlocked;
        };
        if (!blocked({head.X + Wurm.DirX, head.Y + Wurm.DirY}))
            return;
        const std::pair<TCellPos, Qt::Key> ways[] = {{{0, -1}, Qt::Key_Up},
                                                     {{0, 1}, Qt::Key_Down},
                                                     {{-1, 0}, Qt::Key_Left},
                                                     {{1, 0}, Qt::Key_Right}};
        for (const auto& [dir, key] : ways)
            if (!blocked({head.X + dir.X, head.Y + dir.Y})) {
                Press(key);
                return;
            }
    }

    // A single-player round from the menu: Enter, up to `ticks` ticks, then back to the menu.
    // Returns the level the round ran on; the ticks it got are added to Ticks.
    TDifficulty PlayRound(int ticks) {
        EXPECT_EQ(Form->Label10->FontColor(), MenuSelectedColor);
        Press(Qt::Key_Return);
        EXPECT_TRUE(Form->Panel1->isHidden());
        const TDifficulty level = Difficulty;
        EXPECT_EQ(Form->Timer1.Interval(), static_cast<uint32_t>(level.Anfangsgeschwindigkeit));
        for (int n = 0; n < ticks && Form->Timer1.Enabled() && Form->Timer1.Interval() > 0; ++n) {
            SteerClear();
            Advance(Form->Timer1.Interval());
        }
        Press(Qt::Key_Escape);
        EXPECT_TRUE(InMenu());
        return level;
    }

    // Down to "Beenden", choosing "normal" on the way.
    void SelectQuitWithNormal() {
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down})
            Press(key);
        ASSERT_EQ(Form->Label6->FontColor(), MenuSelectedColor);
        ASSERT_FALSE(Form->Label8->isHidden());
    }

    void ExpectWriteError() {
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Caption, QStringLiteral("QuenbarSnake"));
        EXPECT_EQ(Messages[0].Icon, TMessageIcon::Error);
        EXPECT_EQ(Messages[0].Text, QStringLiteral("Unable to write to ") + IniPath() + '.');
        Messages.clear();
    }

    // After a failed save: the window, the menu and its selection are as they were, and a round
    // still plays; then back to "Beenden".
    void ExpectStillRunning() {
        EXPECT_TRUE(Form->isVisible());
        EXPECT_TRUE(InMenu());
        EXPECT_EQ(Form->Label6->FontColor(), MenuSelectedColor);
        EXPECT_FALSE(Form->Label8->isHidden());
        for (int i = 0; i < 3; ++i)
            Press(Qt::Key_Up);
        const int before = Ticks;
        PlayRound(20);
        EXPECT_GT(Ticks, before) << "a round plays after the failed save";
        for (int i = 0; i < 3; ++i)
            Press(Qt::Key_Down);
    }

    int Ticks = 0;
};

// ---- Bad files at start-up -------------------------------------------------------------------

void Store(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

struct TBadFile {
    const char* Name;
    std::function<void(const QString& ini)> Make;
    bool Warns;
    TDifficulty Level;
};

QByteArray ManySections(size_t size) {
    QByteArray text;
    text.reserve(static_cast<qsizetype>(size + 4096));
    for (int n = 0; static_cast<size_t>(text.size()) < size; ++n)
        text += "[Abschnitt" + QByteArray::number(n) +
                "]\r\nAnfangsgeschwindigkeit=" + QByteArray::number(n) +
                "\r\nApfelHaeufigkeit=1\r\n";
    return text;
}

QByteArray ManyLines(size_t size) {
    return QByteArray("k=1\n").repeated(static_cast<qsizetype>(size / 4));
}

// The bytes, then a hole up to 3 GB that takes no room on the disk.
void StoreSparse(const QString& path, const QByteArray& bytes) {
    Store(path, bytes);
    ASSERT_TRUE(QFile::resize(path, qint64{3} << 30));
}

QByteArray Utf16(const QByteArray& text) {
    QByteArray wide("\xFF\xFE", 2);
    for (const char c : text)
        wide += QByteArray(1, c) + '\0';
    return wide;
}

TEST_F(Fault, BadSettingsFilesStartAndPlay) {
    const QByteArray quiet(QuietIni);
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
         Quiet},
        {"a 3 MB value",
         [&](const QString& ini) {
             Store(ini, QByteArray(quiet).replace("Anfangsgeschwindigkeit=100",
                                                  "Anfangsgeschwindigkeit=" +
                                                      QByteArray(3 * 1024 * 1024, '1')));
         },
         false, NoValues},
        {"NUL bytes",
         [&](const QString& ini) {
             QByteArray text = quiet;
             text.replace("BierVerkuerzung=2", QByteArray("BierVerkuerzung=2\0", 18));
             text.replace("BierBeschleunigung", QByteArray("Bier\0Beschleunigung", 19));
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
         Quiet},
        {"48 MB of lines after the settings",
         [&](const QString& ini) { Store(ini, quiet + ManyLines(48 * 1024 * 1024)); }, false,
         Quiet},
        {"a 3 GB sparse file", [](const QString& ini) { StoreSparse(ini, ""); }, false, NoValues},
        {"the settings in a 3 GB sparse file", [&](const QString& ini) { StoreSparse(ini, quiet); },
         false, Quiet},
        {"a link to nowhere", [](const QString& ini) { QFile::link(ini + ".nowhere", ini); }, true,
         NoValues},
        {"a link to itself", [](const QString& ini) { QFile::link(ini, ini); }, true, NoValues},
        {"a named pipe",
         [](const QString& ini) { ASSERT_EQ(mkfifo(ini.toLocal8Bit().constData(), 0644), 0); },
         true, NoValues},
    };
    for (const TBadFile& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(Dir.path()).removeRecursively();
        QDir().mkpath(Dir.path());
        c.Make(IniPath());
        Messages.clear();
        StartTimed(c.Name);
        ASSERT_EQ(Messages.size(), c.Warns ? 1u : 0u);
        if (c.Warns) {
            EXPECT_EQ(Messages[0].Caption, MissingCaption);
        }
        EXPECT_EQ(VisibleMarks(), 1);
        EXPECT_FALSE(Form->Label7->isHidden()) << "no readable level is level 0";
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
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(QByteArray(field.data(), qsizetype(field.size())) + ':'))
            return line.mid(qsizetype(field.size()) + 1).trimmed().split(' ').first().toLong();
    return -1;
}

// Makes the peak resident memory start again from what is resident now.
bool ResetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush() &&
           StatusKb("VmHWM") <= StatusKb("VmRSS");
}

// A start and a round take no more memory with a huge settings file than with any other.
TEST_F(Fault, HugeFilesNeedNoMoreMemory) {
    constexpr long BoundKb = 16 * 1024;
    // The first window loads what all windows share.
    WriteIni(QuietIni);
    StartTimed("warm-up");
    PlayRound(5);
    Form.reset();
    const std::pair<const char*, std::function<void()>> files[] = {
        {"48 MB of lines", [this] { WriteIni(QuietIni + ManyLines(48 * 1024 * 1024)); }},
        {"a 3 GB sparse file", [this] { StoreSparse(IniPath(), QuietIni); }},
    };
    for (const auto& [name, make] : files) {
        SCOPED_TRACE(name);
        make();
        const long before = StatusKb("VmRSS");
        if (!ResetPeakMemory())
            GTEST_SKIP() << "the peak memory of a process cannot be reset here";
        StartTimed(name);
        EXPECT_TRUE(SameLevel(PlayRound(5), Quiet));
        EXPECT_LT(StatusKb("VmHWM") - before, BoundKb) << "kB more at the peak";
        Form.reset();
    }
}

TEST_F(Fault, UnreadableFileStartsWithoutValues) {
    WriteIni(QuietIni);
    ASSERT_TRUE(QFile::setPermissions(IniPath(), {}));
    TFileModesBind modes;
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
    WriteIni(QuietIni);
    StartTimed("quiet");
    EXPECT_TRUE(SameLevel(PlayRound(5), Quiet));

    ASSERT_TRUE(QFile::remove(IniPath()));
    EXPECT_TRUE(SameLevel(PlayRound(5), NoValues)) << "removed";

    WriteIni(RandomBytes(64 * 1024, 9));
    EXPECT_TRUE(SameLevel(PlayRound(5), NoValues)) << "garbage";

    WriteIni(
        QByteArray(QuietIni).replace("Anfangsgeschwindigkeit=100", "Anfangsgeschwindigkeit=7"));
    TDifficulty seven = Quiet;
    seven.Anfangsgeschwindigkeit = 7;
    EXPECT_TRUE(SameLevel(PlayRound(5), seven)) << "new values";

    ASSERT_TRUE(QFile::remove(IniPath()));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("Snake.ini")));
    EXPECT_TRUE(SameLevel(PlayRound(5), NoValues)) << "a directory";
    ASSERT_TRUE(QDir(Dir.path()).rmdir(QStringLiteral("Snake.ini")));

    WriteIni(Utf16(QuietIni));
    EXPECT_TRUE(SameLevel(PlayRound(5), NoValues)) << "UTF-16";

    WriteIni(QuietIni);
    EXPECT_TRUE(SameLevel(PlayRound(5), Quiet)) << "back again";
    EXPECT_TRUE(Messages.empty()) << "only start-up warns";
}

// ---- Saves that fail -------------------------------------------------------------------------

const QByteArray LevelOnly = "[Einstellungen]\nSchwierigkeitsgrad=1\n";
const QByteArray QuietAtNormal =
    QByteArray(QuietIni).replace("Schwierigkeitsgrad=0", "Schwierigkeitsgrad=1");

QString FolderOf(const QString& ini) {
    return QFileInfo(ini).absolutePath();
}

// What holds while "Beenden" is pressed, besides the fault in the way.
enum class TDuring {
    Nothing,
    FileModesBind, // root gives up its file override
    WritesFail,    // writes fail once a file would grow past a few bytes
};

void Nothing(const QString&) {}

// The same bytes; else the sizes and where they first differ.
::testing::AssertionResult SameBytes(const QByteArray& now, const QByteArray& before) {
    if (now == before)
        return ::testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < now.size() && at < before.size() && now[at] == before[at])
        ++at;
    return ::testing::AssertionFailure()
           << now.size() << " bytes now, " << before.size() << " before; from byte " << at
           << " now \"" << now.mid(at, 40).toStdString() << "\", before \""
           << before.mid(at, 40).toStdString() << '"';
}

// Something in the way of the save, and how it goes again.
struct TSaveFault {
    const char* Name;
    std::optional<QByteArray> Ini = std::nullopt; // the settings file at start, if there is one
    void (*Make)(const QString& ini) = Nothing;
    void (*Clear)(const QString& ini) = Nothing;
    TDuring During = TDuring::Nothing;
    // Where file modes bind: whether the fault stands in this process's way.
    bool (*Holds)(const QString& ini) = nullptr;
    bool OwnDisk = false;      // the folder is a small file system of the test's own
    bool Unprivileged = false; // root never meets this fault
    QByteArray SavedAfter = QuietAtNormal;
};

void PrintTo(const TSaveFault& c, std::ostream* out) {
    *out << c.Name;
}

void MakeDirectory(const QString& ini) {
    QFile::remove(ini);
    ASSERT_TRUE(QDir().mkdir(ini));
}

void RemoveDirectory(const QString& ini) {
    ASSERT_TRUE(QDir().rmdir(ini));
}

void Remove(const QString& ini) {
    ASSERT_TRUE(QFile::remove(ini));
}

const auto ReadOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
const auto ReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const QString FillerName = QStringLiteral("filler");

// Fills the small disk to the last block.
void FillDisk(const QString& ini) {
    QFile filler(FolderOf(ini) + '/' + FillerName);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(512, 'f');
    while (filler.write(block) == block.size()) {
    }
}

const TSaveFault SaveFaults[] = {
    {.Name = "DirectoryInTheWay",
     .Make = MakeDirectory,
     .Clear = RemoveDirectory,
     .SavedAfter = LevelOnly},
    {.Name = "DirectoryWhereTheFileWas",
     .Ini = QuietIni,
     .Make = MakeDirectory,
     .Clear = RemoveDirectory,
     .SavedAfter = LevelOnly},
    {.Name = "NamedPipeInTheWay",
     .Ini = QuietIni,
     .Make =
         [](const QString& ini) {
             Remove(ini);
             ASSERT_EQ(mkfifo(ini.toLocal8Bit().constData(), 0644), 0);
         },
     .Clear = Remove,
     .SavedAfter = LevelOnly},
    {.Name = "FolderAndFileNotWritable",
     .Ini = QuietIni,
     .Make =
         [](const QString& ini) {
             ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner));
             ASSERT_TRUE(QFile::setPermissions(FolderOf(ini), ReadOnlyFolder));
         },
     .Clear =
         [](const QString& ini) {
             ASSERT_TRUE(
                 QFile::setPermissions(FolderOf(ini), ReadOnlyFolder | QFileDevice::WriteOwner));
             ASSERT_TRUE(QFile::setPermissions(ini, ReadWrite));
         },
     .During = TDuring::FileModesBind,
     .Holds =
         [](const QString& ini) {
             return !QFile(ini).open(QIODevice::WriteOnly | QIODevice::Append);
         }},
    // A file it cannot read, it does not replace.
    {.Name = "UnreadableFileIsNotReplaced",
     .Ini = QuietIni,
     .Make = [](const QString& ini) { ASSERT_TRUE(QFile::setPermissions(ini, {})); },
     .Clear = [](const QString& ini) { ASSERT_TRUE(QFile::setPermissions(ini, ReadWrite)); },
     .During = TDuring::FileModesBind,
     .Holds = [](const QString& ini) { return !QFile(ini).open(QIODevice::ReadOnly); }},
    // Saving the file read only in part would cut off the rest.
    {.Name = "OversizedFileIsNotCutShort",
     .Ini = QuietIni + ManyLines(2 * 1024 * 1024),
     .Clear = [](const QString& ini) { Store(ini, QuietIni); }},
    {.Name = "DiskFull",
     .Ini = QuietIni,
     .Make = FillDisk,
     .Clear =
         [](const QString& ini) { ASSERT_TRUE(QFile::remove(FolderOf(ini) + '/' + FillerName)); },
     .OwnDisk = true},
    {.Name = "WriteFailsHalfway", .Ini = QuietIni, .During = TDuring::WritesFail},
    // Where no file can be made beside it, the settings file is written over in place. A write
    // that fails there must not leave the file cut short. Root never goes that way: the folder
    // counts as writable for it.
    {.Name = "FailingWriteInPlaceKeepsTheOldFile",
     .Ini = QuietIni,
     .Make =
         [](const QString& ini) {
             ASSERT_TRUE(QFile::setPermissions(FolderOf(ini), ReadOnlyFolder));
         },
     .During = TDuring::WritesFail,
     .Unprivileged = true},
};

// The save fails while the fault lasts: the message says so, the old file stays byte for byte,
// nothing is left beside it and the program runs on; "Beenden" works once the fault is gone.
class SaveFault : public Fault, public ::testing::WithParamInterface<TSaveFault> {
protected:
    QStringList Entries() const {
        return QDir(Dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The file's bytes, even where its mode keeps its owner from reading it.
    QByteArray ReadIniAnyway() const {
        const QFileDevice::Permissions mode = QFile::permissions(IniPath());
        QFile::setPermissions(IniPath(), mode | QFileDevice::ReadOwner);
        const QByteArray bytes = ReadIni();
        QFile::setPermissions(IniPath(), mode);
        return bytes;
    }

    // Enter on "Beenden" with the fault in the way, and what holds meanwhile. Only a regular
    // file is read back: a named pipe would wait for a writer.
    void QuitFails(const TSaveFault& c) {
        const QByteArray before = ReadIni();
        c.Make(IniPath());
        const QStringList entries = Entries();
        {
            std::optional<TFileModesBind> modes;
            std::optional<TFailingWrites> failing;
            if (c.During == TDuring::FileModesBind) {
                modes.emplace();
                if (!modes->Binding || !c.Holds(IniPath()))
                    GTEST_SKIP() << "file modes do not bind this process";
            }
            if (c.During == TDuring::WritesFail) {
                failing.emplace();
                ASSERT_TRUE(failing->Active);
            }
            Press(Qt::Key_Return);
            ExpectWriteError();
        }
        if (QFileInfo(IniPath()).isFile()) {
            EXPECT_TRUE(SameBytes(ReadIniAnyway(), before)) << "the old file is as it was";
        }
        EXPECT_EQ(Entries(), entries) << "no half-written file is left behind";
    }

    void QuitNowWorks(const QByteArray& expected) {
        Press(Qt::Key_Return);
        EXPECT_TRUE(Messages.empty());
        EXPECT_EQ(ReadIni(), expected);
        EXPECT_FALSE(Form->isVisible()) << "the window closed";
    }

    // Declared after the fixture's folder, so it is unmounted before the folder goes.
    std::optional<TSmallDisk> Disk;
};

TEST_P(SaveFault, QuitFails) {
    const TSaveFault& c = GetParam();
    if (c.Unprivileged && geteuid() == 0)
        GTEST_SKIP() << "root never writes the file in place";
    if (c.OwnDisk) {
        Disk.emplace(Dir.path());
        if (!Disk->Mounted)
            GTEST_SKIP() << "no file system of the test's own can be mounted here: " << Disk->Why;
    }
    if (c.Ini)
        WriteIni(*c.Ini);
    StartTimed(c.Name);
    EXPECT_EQ(Messages.size(), c.Ini ? 0u : 1u) << "only a missing file warns at start";
    Messages.clear();
    SelectQuitWithNormal();
    QuitFails(c);
    if (IsSkipped() || HasFatalFailure())
        return;
    ExpectStillRunning();
    c.Clear(IniPath());
    QuitNowWorks(c.SavedAfter);
}

INSTANTIATE_TEST_SUITE_P(, SaveFault, ::testing::ValuesIn(SaveFaults),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Key storms --------------------------------------------------------------------------------

// Thousands of keys between two ticks: plain, auto-repeated, and with Shift, Ctrl or Alt held.
class KeyStorm : public Fault {
protected:
    struct TStormKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool Repeat;
    };

    TStormKey RandomKey(const std::vector<Qt::Key>& keys) {
        const Qt::Key key = keys[std::uniform_int_distribution<size_t>(0, keys.size() - 1)(Rng)];
        const int kind = std::uniform_int_distribution<int>(0, 9)(Rng);
        const Qt::KeyboardModifiers held[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                              Qt::AltModifier};
        if (kind == 0)
            return {key, held[std::uniform_int_distribution<int>(0, 2)(Rng)], false};
        return {key, Qt::NoModifier, kind < 4};
    }

    void Send(const TStormKey& k) {
        if (!k.Repeat) {
            QTest::keyClick(Form.get(), k.Key, k.Modifiers);
            return;
        }
        QKeyEvent press(QEvent::KeyPress, k.Key, k.Modifiers, QString(), true);
        QApplication::sendEvent(Form.get(), &press);
    }

    // One turn per move, never back along the axis it runs on.
    struct TSteer {
        int DirX, DirY;
        bool Turned;
        void Take(int dx, int dy) {
            if (Turned || (dx != 0 ? DirX != 0 : DirY != 0))
                return;
            DirX = dx, DirY = dy, Turned = true;
        }
        bool Matches(const TWurm& s) const {
            return s.DirX == DirX && s.DirY == DirY && s.Turned == Turned;
        }
    };

    static void Apply(TSteer& arrows, TSteer& letters, const TStormKey& k) {
        if (k.Modifiers != Qt::NoModifier)
            return;
        switch (k.Key) {
        case Qt::Key_Left:
            return arrows.Take(-1, 0);
        case Qt::Key_Right:
            return arrows.Take(1, 0);
        case Qt::Key_Up:
            return arrows.Take(0, -1);
        case Qt::Key_Down:
            return arrows.Take(0, 1);
        case Qt::Key_A:
            return letters.Take(-1, 0);
        case Qt::Key_D:
            return letters.Take(1, 0);
        case Qt::Key_W:
            return letters.Take(0, -1);
        case Qt::Key_S:
            return letters.Take(0, 1);
        default:
            return;
        }
    }

    std::mt19937_64 Rng{77};
    static constexpr int StormKeys = 3000;
    static constexpr int MovesPerRound = 8;
    // Thousands of keys in well under this, sanitizers included: no key lags.
    static constexpr auto StormBound = std::chrono::seconds(3);
};

TEST_F(KeyStorm, MenuMovesOneStepPerKey) {
    WriteIni(QuietIni);
    StartTimed("quiet");
    const std::vector<Qt::Key> keys{Qt::Key_Up,     Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                                    Qt::Key_Escape, Qt::Key_W,    Qt::Key_A,    Qt::Key_S,
                                    Qt::Key_D,      Qt::Key_X,    Qt::Key_Space};
    const TLabel* entries[] = {Form->Label10, Form->Label3, Form->Label4, Form->Label6};
    const TLabel* marks[] = {Form->Label7, Form->Label8, Form->Label9};
    int selected = 0, level = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int n = 0; n < StormKeys; ++n) {
        const TStormKey k = RandomKey(keys);
        Send(k);
        if (k.Modifiers == Qt::NoModifier) {
            if (k.Key == Qt::Key_Up)
                selected = std::max(selected - 1, 0);
            if (k.Key == Qt::Key_Down)
                selected = std::min(selected + 1, 3);
            if (k.Key == Qt::Key_Left && selected == 2)
                level = std::max(level - 1, 0);
            if (k.Key == Qt::Key_Right && selected == 2)
                level = std::min(level + 1, 2);
        }
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(entries[i]->FontColor() == MenuSelectedColor, i == selected) << "key " << n;
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(!marks[i]->isHidden(), i == level) << "key " << n;
        ASSERT_TRUE(InMenu());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - begin, StormBound);
    EXPECT_EQ(Ticks, 0);
}

TEST_F(KeyStorm, RoundsTakeOneTurnPerMove) {
    WriteIni(QByteArray(QuietIni).replace("Haeufigkeit=-1", "Haeufigkeit=4"));
    StartTimed("items");
    const std::vector<Qt::Key> keys{Qt::Key_Up,     Qt::Key_Down,  Qt::Key_Left, Qt::Key_Right,
                                    Qt::Key_W,      Qt::Key_A,     Qt::Key_S,    Qt::Key_D,
                                    Qt::Key_Return, Qt::Key_Enter, Qt::Key_X};
    for (const bool twoPlayer : {false, true}) {
        SCOPED_TRACE(twoPlayer ? "two-player" : "single-player");
        if (twoPlayer)
            Press(Qt::Key_Down);
        Press(Qt::Key_Return);
        TTimer& tick = twoPlayer ? Form->Timer2 : Form->Timer1;
        ASSERT_TRUE(tick.Enabled());
        TSteer arrows{Wurm.DirX, Wurm.DirY, Wurm.Turned};
        TSteer letters{Wurm2.DirX, Wurm2.DirY, Wurm2.Turned};
        int moves = 0;
        for (; moves < MovesPerRound && tick.Enabled(); ++moves) {
            const QImage board = Form->Image1->Picture();
            const TCellPos head1 = Wurm.Body[1], head2 = Wurm2.Body[1];
            const uint32_t interval = tick.Interval();
            const auto begin = std::chrono::steady_clock::now();
            for (int n = 0; n < StormKeys; ++n) {
                const TStormKey k = RandomKey(keys);
                Send(k);
                Apply(arrows, letters, k);
                ASSERT_TRUE(arrows.Matches(Wurm)) << "key " << n;
                ASSERT_TRUE(letters.Matches(Wurm2)) << "key " << n;
            }
            EXPECT_LT(std::chrono::steady_clock::now() - begin, StormBound);
            EXPECT_TRUE(Form->Panel1->isHidden()) << "Enter does nothing in a round";
            EXPECT_TRUE(tick.Enabled());
            EXPECT_EQ(tick.Interval(), interval);
            EXPECT_EQ(Form->Image1->Picture(), board) << "keys paint nothing";
            EXPECT_EQ(Wurm.Body[1], head1);
            EXPECT_EQ(Wurm2.Body[1], head2);

            Advance(interval);
            // The move goes the way the first accepted turn set, and frees the turn again.
            EXPECT_EQ(Wurm.Body[1], (TCellPos{head1.X + arrows.DirX, head1.Y + arrows.DirY}));
            arrows.Turned = false;
            if (twoPlayer) {
                EXPECT_EQ(Wurm2.Body[1],
                          (TCellPos{head2.X + letters.DirX, head2.Y + letters.DirY}));
                letters.Turned = false;
            }
            EXPECT_TRUE(arrows.Matches(Wurm));
            EXPECT_TRUE(letters.Matches(Wurm2));
            if (HasFailure())
                return;
        }
        EXPECT_GT(moves, 1);
        if (tick.Enabled())
            Press(Qt::Key_Escape);
        else
            Advance(3000);
        ASSERT_TRUE(InMenu());
        if (twoPlayer)
            Press(Qt::Key_Up);
    }
}

} // namespace
