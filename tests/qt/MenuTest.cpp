/*
 * Drives the menu with key presses and reads the outcome back from what the window shows: the
 * colour of the entries and which level mark is visible. StartAt writes the settings before it
 * opens the window, so a test knows the level it begins with. Selected and Level turn the labels
 * into text, and anything inconsistent on screen becomes a text that matches no expected value.
 * The later tests start rounds or close the window to see what the menu's state does there.
 */
#include "FormFixture.h"

namespace {

class Menu : public FormTest {
protected:
    // Puts a new [Einstellungen] section with the given level in front of QuietIni's text from
    // "[Einfach]" on, so QuietIni must contain that heading.
    void StartAt(int level) {
        WriteIni(QByteArray("[Einstellungen]\nSchwierigkeitsgrad=") + QByteArray::number(level) +
                 "\n" + QByteArray(QuietIni()).mid(QByteArray(QuietIni()).indexOf("[Einfach]")));
        Start();
    }

    // The red entry, or an empty string unless exactly one entry is red.
    QString Selected() const {
        QString red;
        int count = 0;
        // An entry that is neither red nor in Label1's colour returns at once with a text naming
        // it, so the failed comparison says which label is wrong.
        for (const TLabel* entry : {Form->Label10, Form->Label3, Form->Label4, Form->Label6})
            if (entry->FontColor() == MenuSelectedColor)
                red = entry->Caption(), ++count;
            else if (entry->FontColor() != Form->Label1->FontColor())
                return QStringLiteral("odd colour on ") + entry->Caption();
        return count == 1 ? red : QString();
    }

    // Joins the captions of all visible marks. Two marks shown at once give a text like
    // "einfachnormal", and none gives an empty one, so both fail the comparison.
    QString Level() const {
        QString shown;
        for (const TLabel* mark : {Form->Label7, Form->Label8, Form->Label9})
            if (!mark->isHidden())
                shown += mark->Caption();
        return shown;
    }
};

} // namespace

TEST_F(Menu, KeysMoveTheSelectionAndTheLevelOneStepWithoutWrapping) {
    using K = Qt::Key;
    struct TCase {
        std::vector<K> Keys;
        const char* Entry;
        const char* Mark;
    } cases[] = {
        {{}, "Einzelspieler", "normal"},
        {{K::Key_Up}, "Einzelspieler", "normal"},
        {{K::Key_Down}, "Mehrspieler", "normal"},
        {{K::Key_Down, K::Key_Down}, "Schwierigkeitsgrad", "normal"},
        {{K::Key_Down, K::Key_Down, K::Key_Down}, "Beenden", "normal"},
        {{K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Down}, "Beenden", "normal"},
        {{K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Up}, "Schwierigkeitsgrad", "normal"},
        {{K::Key_Down, K::Key_Down, K::Key_Up, K::Key_Up}, "Einzelspieler", "normal"},
        {{K::Key_Down, K::Key_Down, K::Key_Right}, "Schwierigkeitsgrad", "schwer"},
        {{K::Key_Down, K::Key_Down, K::Key_Right, K::Key_Right}, "Schwierigkeitsgrad", "schwer"},
        {{K::Key_Down, K::Key_Down, K::Key_Left}, "Schwierigkeitsgrad", "einfach"},
        {{K::Key_Down, K::Key_Down, K::Key_Left, K::Key_Left}, "Schwierigkeitsgrad", "einfach"},
        {{K::Key_Down, K::Key_Down, K::Key_Left, K::Key_Right, K::Key_Right},
         "Schwierigkeitsgrad",
         "schwer"},
        {{K::Key_Down, K::Key_Down, K::Key_Up, K::Key_Right}, "Mehrspieler", "normal"},
        {{K::Key_Right, K::Key_Left}, "Einzelspieler", "normal"},
        {{K::Key_Down, K::Key_Down, K::Key_Down, K::Key_Left}, "Beenden", "normal"},
        {{K::Key_Down, K::Key_Down, K::Key_Return}, "Schwierigkeitsgrad", "normal"},
    };
    // Each case starts at the middle level, which leaves one step either way. Down, Down, Left,
    // Right, Right takes the level from 1 to 0, 1 and 2, hence "schwer".
    for (const auto& c : cases) {
        StartAt(1);
        for (K key : c.Keys)
            Press(key);
        EXPECT_EQ(Selected(), QString::fromUtf8(c.Entry)) << c.Keys.size() << " keys";
        EXPECT_EQ(Level(), QString::fromUtf8(c.Mark)) << c.Keys.size() << " keys";
        EXPECT_FALSE(Form->Panel1->isHidden());
        EXPECT_FALSE(Form->Timer1.Enabled() || Form->Timer2.Enabled());
        Form.reset();
    }
}

TEST_F(Menu, KeysWithModifiersDoNothing) {
    StartAt(0);
    // A Down that worked would move the selection, and a Return that worked would hide the panel,
    // so the two checks below cover both keys.
    for (auto held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        Press(Qt::Key_Down, held);
        Press(Qt::Key_Return, held);
    }
    EXPECT_EQ(Selected(), QStringLiteral("Einzelspieler"));
    EXPECT_FALSE(Form->Panel1->isHidden());
}

TEST_F(Menu, MenuKeysAreIgnoredDuringARound) {
    StartAt(0);
    Press(Qt::Key_Return);
    // Had these keys reached the menu, the selection would stand on the third entry after Escape.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_TRUE(Form->Panel1->isHidden());
    Press(Qt::Key_Escape);
    EXPECT_EQ(Selected(), QStringLiteral("Einzelspieler"));
}

TEST_F(Menu, ChosenLevelPlaysItsOwnSection) {
    StartAt(0);
    const QByteArray ini = ReadIni() + "[Schwer]\nAnfangsgeschwindigkeit=40\n";
    // Written after the window has opened, so the test passes only if the round reads its section
    // from the file as it starts. The file still says level 0, while the two Rights choose level
    // 2.
    WriteIni(ini);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    Press(Qt::Key_Return);
    EXPECT_EQ(Form->Timer1.Interval(), 40u);
}

TEST_F(Menu, ClosingTheWindowDoesNotSave) {
    StartAt(0);
    const QByteArray before = ReadIni();
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    // Changes the level from 0 to 1, so a save on closing would show up as different bytes.
    Press(Qt::Key_Right);
    Form->close();
    EXPECT_EQ(ReadIni(), before);
}
