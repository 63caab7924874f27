/*
 * Runs the game's window against a settings file that is absent, odd or edited between rounds, and
 * checks what is read from it and written back. Each test prepares the file first, because Start
 * picks up the saved level. Key presses then drive the menu, and results are read from the level
 * marks, the global Difficulty, the recorded messages and the file's bytes. A test that starts the
 * window more than once resets Form in between.
 */
#include "FormFixture.h"

#include <QDir>

using Settings = FormTest;
using Unit1::Difficulty;

namespace {

const QString MissingText = QStringLiteral(
    "We have a major problem because the settings file cannot be found. Please reinstall the "
    "game.");

// Which mark shows: 0 "einfach", 1 "normal", 2 "schwer"; -1 when not exactly one does.
int VisibleMark(const TForm1& form) {
    const TLabel* marks[] = {form.Label7, form.Label8, form.Label9};
    // Counting as well as remembering the index lets two visible marks give -1 instead of passing
    // as the last one.
    int shown = -1, count = 0;
    for (int i = 0; i < 3; ++i)
        if (!marks[i]->isHidden())
            shown = i, ++count;
    return count == 1 ? shown : -1;
}

} // namespace

TEST_F(Settings, MissingFileOrDirectoryWarnsBeforeTheWindowShows) {
    // The plain missing file has to come first: the directory made in the second pass stays in
    // Dir.
    for (bool directory : {false, true}) {
        if (directory) {
            ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("Snake.ini")));
        }
        // Emptied on each pass so that the size of 1 and index 0 refer to this start alone.
        Messages.clear();
        ShownBeforeWindow.clear();
        Start();
        ASSERT_EQ(Messages.size(), 1u) << "directory " << directory;
        EXPECT_EQ(Messages[0].Caption, QStringLiteral("Error 19: Major Problem"));
        EXPECT_EQ(Messages[0].Text, MissingText);
        EXPECT_EQ(Messages[0].Icon, TMessageIcon::None);
        EXPECT_TRUE(ShownBeforeWindow[0]);
        EXPECT_EQ(VisibleMark(*Form), 0);
        Form.reset();
    }
}

TEST_F(Settings, SavedLevelChoosesTheMark) {
    // Numbers out of range go to the nearest level (7 gives 2, -3 gives 0). Hex needs a $ or 0x
    // prefix, a leading blank is accepted, and text that is not wholly a number, such as 1a,
    // counts as 0.
    const std::pair<const char*, int> cases[] = {
        {"0", 0},        {"1", 1},          {"2", 2},    {"7", 2}, {"-3", 0},
        {"x", 0},        {"$1", 1},         {" 0x2", 2}, {"", 0},  {"2147483648", 0},
        {"FFFFFFFF", 0}, {"0XFFFFFFFF", 0}, {"1a", 0},
    };
    for (const auto& [value, mark] : cases) {
        WriteIni(QByteArray("[Einstellungen]\nSchwierigkeitsgrad=") + value + "\n");
        Start();
        EXPECT_EQ(VisibleMark(*Form), mark) << "Schwierigkeitsgrad=" << value;
        EXPECT_TRUE(Messages.empty());
        Form.reset();
    }
}

TEST_F(Settings, RoundStartReadsTheChosenLevelsNineValues) {
    // The 5 under [Einfach] is a decoy: level 1 must take 1002 from the section written with
    // blanks inside its brackets.
    QByteArray ini = "[Einstellungen]\r\nSchwierigkeitsgrad=1\r\n[Einfach]\r\nBierHaeufigkeit=5\r\n"
                     "[ normal ]\r\n";
    const char* keys[] = {"Anfangsgeschwindigkeit", "BierVerkuerzung",       "BierHaeufigkeit",
                          "BierBeschleunigung",     "AyzblokkVerlangsamung", "AyzblokkHaeufigkeit",
                          "ApfelVerlaengerung",     "ApfelHaeufigkeit",      "ApfelBeschleunigung"};
    for (int i = 0; i < 8; ++i) // the last key is left out: it reads -1
        ini += QByteArray(keys[i]) + " = " + QByteArray::number(1000 + i) + "\r\n";
    WriteIni(ini);
    Start();
    Press(Qt::Key_Return);
    const TDifficulty expected{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, -1};
    // A bytewise comparison covers all nine values at once, so the order of keys, the initialiser
    // and the struct's fields must agree.
    EXPECT_EQ(std::memcmp(&Difficulty, &expected, sizeof expected), 0);
    EXPECT_EQ(Form->Timer1.Interval(), 1000u);
}

TEST_F(Settings, EditsBetweenRoundsTakeEffectAtTheNextStart) {
    WriteIni(QuietIni());
    Start();
    Press(Qt::Key_Return);
    EXPECT_EQ(Difficulty.Anfangsgeschwindigkeit, 100);
    Press(Qt::Key_Escape);
    WriteIni(
        QByteArray(QuietIni()).replace("Anfangsgeschwindigkeit=100", "Anfangsgeschwindigkeit=77"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Difficulty.Anfangsgeschwindigkeit, 77);
    EXPECT_EQ(Form->Timer1.Interval(), 77u);
    Press(Qt::Key_Escape);
    ASSERT_TRUE(QFile::remove(IniPath()));
    Press(Qt::Key_Return);
    EXPECT_EQ(Difficulty.Anfangsgeschwindigkeit, -1);
    EXPECT_EQ(Difficulty.ApfelBeschleunigung, -1);
    // The -1 turns into 4294967295 ms as an unsigned interval, about 49.7 days.
    EXPECT_EQ(Form->Timer1.Interval(), UINT32_MAX) << "a missing start interval is weeks";
}

TEST_F(Settings, QuittingSavesTheLevelAndKeepsEveryOtherByte) {
    const QByteArray ini = "; mein Snake\r\n[Schwer]\r\nApfelHaeufigkeit = 3\r\n\r\n"
                           "[Einstellungen]\r\nSchwierigkeitsgrad=0\r\nAnderes=1\r\n";
    WriteIni(ini);
    Start();
    // The two Right presses raise the level from 0 to 2 before Return on the last entry quits.
    for (Qt::Key key :
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return})
        Press(key);
    EXPECT_EQ(ReadIni(), QByteArray(ini).replace("Schwierigkeitsgrad=0", "Schwierigkeitsgrad=2"));
    EXPECT_FALSE(Form->isVisible()) << "the window closed";
}

TEST_F(Settings, QuittingWithoutAFileCreatesOneWithTheLevelOnly) {
    Start();
    ASSERT_EQ(Messages.size(), 1u);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return})
        Press(key);
    const QByteArray saved = ReadIni();
    // A single Right moves the default level 0 to 1.
    EXPECT_EQ(saved, "[Einstellungen]\nSchwierigkeitsgrad=1\n");
    Form.reset();
    Messages.clear();
    Start();
    EXPECT_TRUE(Messages.empty()) << "the next start finds the file";
    EXPECT_EQ(VisibleMark(*Form), 1);
    Press(Qt::Key_Return);
    // The created file has no level section, so every value of the round falls back to -1.
    EXPECT_EQ(Difficulty.BierHaeufigkeit, -1);
}
