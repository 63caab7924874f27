// Saves of the level that fail, through the real window: the message says so, the old file stays
// and the program runs on.

#include "FaultFixture.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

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

// ---- Saves that fail -------------------------------------------------------------------------

const QByteArray LevelOnly = "[Einstellungen]\nSchwierigkeitsgrad=1\n";
const QByteArray QuietAtNormal =
    QByteArray(QuietIni()).replace("Schwierigkeitsgrad=0", "Schwierigkeitsgrad=1");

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
     .Ini = QuietIni(),
     .Make = MakeDirectory,
     .Clear = RemoveDirectory,
     .SavedAfter = LevelOnly},
    {.Name = "NamedPipeInTheWay",
     .Ini = QuietIni(),
     .Make =
         [](const QString& ini) {
             Remove(ini);
             ASSERT_EQ(mkfifo(ini.toLocal8Bit().constData(), 0644), 0);
         },
     .Clear = Remove,
     .SavedAfter = LevelOnly},
    {.Name = "FolderAndFileNotWritable",
     .Ini = QuietIni(),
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
     .Ini = QuietIni(),
     .Make = [](const QString& ini) { ASSERT_TRUE(QFile::setPermissions(ini, {})); },
     .Clear = [](const QString& ini) { ASSERT_TRUE(QFile::setPermissions(ini, ReadWrite)); },
     .During = TDuring::FileModesBind,
     .Holds = [](const QString& ini) { return !QFile(ini).open(QIODevice::ReadOnly); }},
    // Saving the file read only in part would cut off the rest.
    {.Name = "OversizedFileIsNotCutShort",
     .Ini = QuietIni() + ManyLines(2 * 1024 * 1024),
     .Clear = [](const QString& ini) { Store(ini, QuietIni()); }},
    {.Name = "DiskFull",
     .Ini = QuietIni(),
     .Make = FillDisk,
     .Clear =
         [](const QString& ini) { ASSERT_TRUE(QFile::remove(FolderOf(ini) + '/' + FillerName)); },
     .OwnDisk = true},
    {.Name = "WriteFailsHalfway", .Ini = QuietIni(), .During = TDuring::WritesFail},
    // Where no file can be made beside it, the settings file is written over in place. A write
    // that fails there must not leave the file cut short. Root never goes that way: the folder
    // counts as writable for it.
    {.Name = "FailingWriteInPlaceKeepsTheOldFile",
     .Ini = QuietIni(),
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

} // namespace
