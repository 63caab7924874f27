/*
 * Checks how TIniFile reads and writes a settings file on a real disk, from plain round trips to
 * refused permissions, a directory in the way and oversized files. Each test gets a fresh
 * temporary folder, puts exact bytes at Path, acts through TIniFile, then compares the raw bytes
 * on disk or the values read back. The permission tests lock the file or folder first, then probe
 * what the user can really do, and skip if the lock has no effect.
 */
#include "toolkit/IniFile.h"

#include "toolkit/IniText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// The execute bits matter for the folder: without them nothing inside it could be opened by path,
// so even reading the file would fail.
constexpr auto ReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ExeOwner | QFileDevice::ExeUser;
constexpr auto ReadWrite = ReadOnly | QFileDevice::WriteOwner | QFileDevice::WriteUser;

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }

    // Give the folder back so that it can be removed.
    void TearDown() override {
        // Runs after a skip or a failed assertion too, so no locked folder stays behind.
        QFile::setPermissions(Folder.path(), ReadWrite);
        QFile::setPermissions(Path, ReadWrite);
    }

    // Opening for writing alone truncates, so a second call replaces the content. A failed
    // assertion ends just this helper, not the calling test.
    void Store(const std::string& bytes) const {
        QFile file(Path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    }

    // A file that cannot be opened gives the same empty string as an empty one, so read permission
    // must be back before comparing.
    std::string Stored() const {
        QFile file(Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    // Permission checks do not bind every user (root ignores them).
    bool CanCreateInFolder() const {
        QFile probe(Folder.filePath("probe"));
        // The probe is removed at once because later checks expect Snake.ini to be the folder's
        // single entry.
        const bool created = probe.open(QIODevice::WriteOnly);
        if (created)
            probe.remove();
        return created;
    }

    // To test for writing, pass Append: WriteOnly would empty the file that the test compares
    // afterwards.
    bool CanOpen(QIODevice::OpenMode mode) const {
        QFile file(Path);
        return file.open(mode);
    }

    // Writing the level fails with the message the error box shows.
    void ExpectWriteRefused(TIniFile& ini) const {
        try {
            ini.WriteInteger("Einstellungen", "Schwierigkeitsgrad", 1);
            FAIL() << "no exception";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.what(), ("Unable to write to " + Path + ".").toStdString());
        }
    }

    // Must stay above Path, whose initializer uses it.
    QTemporaryDir Folder;
    const QString Path = Folder.filePath("Snake.ini");
};

TEST_F(IniFileTest, ReadsTheFileAsItWasWhenOpened) {
    Store("[Einstellungen]\r\nSchwierigkeitsgrad=2\r\n[Normal]\r\nAnfangsgeschwindigkeit=150\r\n");
    const TIniFile ini(Path);
    Store("[Einstellungen]\nSchwierigkeitsgrad=0\n");
    // The values come from the content at construction: the level stays 2 although the disk now
    // says 0.
    EXPECT_EQ(ini.ReadInteger("Einstellungen", "Schwierigkeitsgrad", -1), 2);
    EXPECT_EQ(ini.ReadInteger("Normal", "Anfangsgeschwindigkeit", -1), 150);
    EXPECT_EQ(ini.ReadInteger("Normal", "BierHaeufigkeit", -1), -1);
}

TEST_F(IniFileTest, MissingFileOrDirectoryReadsAsEmpty) {
    EXPECT_EQ(TIniFile(Path).ReadInteger("Einstellungen", "Schwierigkeitsgrad", 7), 7);
    ASSERT_TRUE(QDir(Folder.path()).mkdir("Snake.ini"));
    EXPECT_EQ(TIniFile(Path).ReadInteger("Einstellungen", "Schwierigkeitsgrad", 7), 7);
}

TEST_F(IniFileTest, WritingCreatesAMissingFile) {
    TIniFile ini(Path);
    ini.WriteInteger("Einstellungen", "Schwierigkeitsgrad", 1);
    EXPECT_EQ(Stored(), "[Einstellungen]\nSchwierigkeitsgrad=1\n");
    EXPECT_EQ(ini.ReadInteger("Einstellungen", "Schwierigkeitsgrad", -1), 1);
    EXPECT_EQ(TIniFile(Path).ReadInteger("Einstellungen", "Schwierigkeitsgrad", -1), 1);
}

TEST_F(IniFileTest, WritingKeepsTheRestOfTheFile) {
    // The section name matches despite its lower-case e, the spaces around "=" survive as 0
    // becomes 2, and the unterminated "x=1" gets a CRLF before the new key follows.
    Store(
        "\xEF\xBB\xBF; Stufe\r\n[einstellungen]\r\nSchwierigkeitsgrad = 0\r\n\r\n[Normal]\r\nx=1");
    TIniFile ini(Path);
    ini.WriteInteger("Einstellungen", "Schwierigkeitsgrad", 2);
    ini.WriteInteger("Normal", "Anfangsgeschwindigkeit", 150);
    EXPECT_EQ(Stored(), "\xEF\xBB\xBF; Stufe\r\n[einstellungen]\r\nSchwierigkeitsgrad = 2\r\n\r\n"
                        "[Normal]\r\nx=1\r\nAnfangsgeschwindigkeit=150\r\n");
}

TEST_F(IniFileTest, WritingStartsFromTheFileOnDisk) {
    Store("[Einstellungen]\nSchwierigkeitsgrad=0\n");
    TIniFile ini(Path);
    Store("[Normal]\nApfelHaeufigkeit=20\n[Einstellungen]\nSchwierigkeitsgrad=0\n");
    // The write rereads the disk, so the [Normal] section added after opening survives and the
    // object knows it afterwards.
    ini.WriteInteger("Einstellungen", "Schwierigkeitsgrad", 2);
    EXPECT_EQ(Stored(), "[Normal]\nApfelHaeufigkeit=20\n[Einstellungen]\nSchwierigkeitsgrad=2\n");
    EXPECT_EQ(ini.ReadInteger("Normal", "ApfelHaeufigkeit", -1), 20);
}

TEST_F(IniFileTest, DirectoryInTheWayCannotBeWritten) {
    ASSERT_TRUE(QDir(Folder.path()).mkdir("Snake.ini"));
    TIniFile ini(Path);
    ExpectWriteRefused(ini);
    EXPECT_TRUE(QFileInfo(Path).isDir());
}

TEST_F(IniFileTest, ReadOnlyFolderAndFileCannotBeWritten) {
    const std::string old = "[Einstellungen]\nSchwierigkeitsgrad=0\n";
    Store(old);
    ASSERT_TRUE(QFile::setPermissions(Path, ReadOnly));
    ASSERT_TRUE(QFile::setPermissions(Folder.path(), ReadOnly));
    if (CanCreateInFolder() || CanOpen(QIODevice::Append))
        GTEST_SKIP() << "this user may write despite the permissions";
    TIniFile ini(Path);
    ExpectWriteRefused(ini);
    EXPECT_EQ(Stored(), old);
    // The refused 1 does not linger in memory either.
    EXPECT_EQ(ini.ReadInteger("Einstellungen", "Schwierigkeitsgrad", -1), 0);
}

TEST_F(IniFileTest, WritableFileInReadOnlyFolderIsWrittenInPlace) {
    Store("[Einstellungen]\nSchwierigkeitsgrad=0\n");
    ASSERT_TRUE(QFile::setPermissions(Folder.path(), ReadOnly));
    if (CanCreateInFolder())
        GTEST_SKIP() << "this user may create files despite the folder's permissions";
    TIniFile ini(Path);
    ini.WriteInteger("Einstellungen", "Schwierigkeitsgrad", 2);
    EXPECT_EQ(Stored(), "[Einstellungen]\nSchwierigkeitsgrad=2\n");
    // No temporary or backup file may be left beside it.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"Snake.ini"});
}

TEST_F(IniFileTest, UnreadableFileIsNotReplaced) {
    const std::string old = "[Normal]\nApfelHaeufigkeit=20\n";
    Store(old);
    ASSERT_TRUE(QFile::setPermissions(Path, QFileDevice::WriteOwner | QFileDevice::WriteUser));
    if (CanOpen(QIODevice::ReadOnly))
        GTEST_SKIP() << "this user may read despite the permissions";
    TIniFile ini(Path);
    // The folder is still writable here, so replacing the file might succeed and lose the settings
    // that could not be read.
    EXPECT_THROW(ini.WriteInteger("Einstellungen", "Schwierigkeitsgrad", 1), EIniFileException);
    ASSERT_TRUE(QFile::setPermissions(Path, ReadWrite));
    EXPECT_EQ(Stored(), old);
}

// The level first, then comment lines up to `size` bytes, the last one "[Normal]\nk=150".
std::string LevelThenKeyAtTheEnd(size_t size) {
    const std::string last = "[Normal]\nk=150";
    std::string text = "[Einstellungen]\nSchwierigkeitsgrad=2\n";
    // The fixed parts take 37 and 14 bytes, so size must be at least 51, or the subtraction wraps
    // around. The filler is one long comment line whose last byte becomes the line break.
    text += std::string(size - text.size() - last.size(), ';');
    text[text.size() - 1] = '\n';
    return text + last;
}

TEST_F(IniFileTest, ReadsOnlyTheFirstMebibyte) {
    Store(LevelThenKeyAtTheEnd(ini::ReadLimit));
    const TIniFile fits(Path);
    EXPECT_EQ(fits.ReadInteger("Einstellungen", "Schwierigkeitsgrad", -1), 2);
    EXPECT_EQ(fits.ReadInteger("Normal", "k", -1), 150);

    Store(LevelThenKeyAtTheEnd(ini::ReadLimit + 1));
    const TIniFile cut(Path);
    EXPECT_EQ(cut.ReadInteger("Einstellungen", "Schwierigkeitsgrad", -1), 2);
    // One byte over the limit cuts off the final 0. The incomplete line must count as absent,
    // giving the default -1, not 15.
    EXPECT_EQ(cut.ReadInteger("Normal", "k", -1), -1) << "\"k=15\" lies within the limit";

    // A hole of gigabytes after the settings costs no read.
    QFile sparse(Path);
    // The qint64 is needed because 3 << 30 overflows a 32-bit int.
    ASSERT_TRUE(sparse.resize(qint64{3} << 30));
    const TIniFile holed(Path);
    EXPECT_EQ(holed.ReadInteger("Einstellungen", "Schwierigkeitsgrad", -1), 2);
}

TEST_F(IniFileTest, FileLongerThanTheLimitIsNotReplaced) {
    // At exactly the limit the file is still writable, and 2 becoming 1 keeps its length. One byte
    // more and a rewrite from the part read would drop the tail, so it is refused.
    for (const size_t size : {ini::ReadLimit, ini::ReadLimit + 1}) {
        SCOPED_TRACE(size);
        const std::string old = LevelThenKeyAtTheEnd(size);
        Store(old);
        TIniFile ini(Path);
        if (size > ini::ReadLimit) {
            ExpectWriteRefused(ini);
            EXPECT_EQ(Stored(), old) << "the file is left whole";
        } else {
            ini.WriteInteger("Einstellungen", "Schwierigkeitsgrad", 1);
            EXPECT_EQ(TIniFile(Path).ReadInteger("Einstellungen", "Schwierigkeitsgrad", -1), 1);
        }
        EXPECT_EQ(QDir(Folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList{"Snake.ini"});
    }
}

} // namespace
