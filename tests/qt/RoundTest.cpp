/*
 * Plays rounds through the real window by pressing keys and moving the time on, then compares the
 * tiles, captions and timers with what the rules give. SetUp leaves the game in the menu with
 * quiet settings, where one tick takes 100 ms. Timer1 drives a single-player round, Timer2 a
 * two-player one, and Timer3 the pause after a death before the menu returns. Wurm and Wurm2 are
 * the program's own snakes, so tests can read them and also set them to reach a state quickly.
 */
#include "FormFixture.h"

using Unit1::Wurm;
using Unit1::Wurm2;

namespace {

struct TTile {
    TCellPos Cell;
    const char* Name;
};

class Round : public FormTest {
protected:
    // The settings go in before Start, because a missing file brings up a message as the window
    // opens.
    void SetUp() override {
        FormTest::SetUp();
        WriteIni(QuietIni());
        Start();
    }

    // Checks the window as shown, or the board picture alone where a caption lies over it.
    void ExpectTiles(const std::vector<TTile>& tiles, bool underCaption = false) {
        const QImage shot =
            underCaption ? Form->Image1->Picture().convertToFormat(QImage::Format_RGB32) : Shot();
        for (const auto& t : tiles)
            EXPECT_TRUE(CellShows(shot, t.Cell, t.Name))
                << t.Name << " at " << t.Cell.X << "," << t.Cell.Y;
    }

    // Expects the first entry to be selected, since a single Down must land on the two-player one.
    // A test that starts several rounds has to move the selection back up in between.
    void StartTwoPlayer() {
        Press(Qt::Key_Down);
        Press(Qt::Key_Return);
    }
};

} // namespace

TEST_F(Round, SinglePlayerFromEnterToGameOverAndBack) {
    Press(Qt::Key_Return);
    EXPECT_TRUE(Form->Panel1->isHidden());
    EXPECT_TRUE(Form->Timer1.Enabled());
    EXPECT_EQ(Form->Timer1.Interval(), 100u);
    ExpectTiles({{{9, 8}, "DUMMY"}, {{12, 8}, "DUMMY"}}); // nothing is drawn before the first tick

    Advance(100);
    ExpectTiles({{{8, 8}, "SCHLANGENKOPF-OW"},
                 {{9, 8}, "SCHLANGENSTUECK-WO"},
                 {{10, 8}, "SCHLANGENSTUECK-WO"},
                 {{11, 8}, "SCHLANGENENDE-OW"},
                 {{12, 8}, "DUMMY"}});
    // The head leaves row 8 at column 8, so that cell becomes the bend, and the tail moves on from
    // column 11 to 10.
    Press(Qt::Key_Up);
    Advance(100);
    ExpectTiles({{{8, 7}, "SCHLANGENKOPF-SN"},
                 {{8, 8}, "SCHLANGENSTUECK-NO"},
                 {{9, 8}, "SCHLANGENSTUECK-WO"},
                 {{10, 8}, "SCHLANGENENDE-OW"},
                 {{11, 8}, "DUMMY"}});

    // Up the column into the top frame: row 7 to row 1 takes six more ticks, the seventh kills.
    Advance(600);
    EXPECT_FALSE(Wurm.Dead);
    EXPECT_TRUE(Form->Label11->isHidden());
    Advance(100);
    // Before this tick the snake covers rows 1 to 4. Its tail still moves up, so row 3 shows the
    // tail and row 4 is clear, while row 1 keeps the head.
    EXPECT_TRUE(Wurm.Dead);
    EXPECT_FALSE(Form->Label11->isHidden());
    EXPECT_EQ(Form->Label11->Caption(), QStringLiteral("game over"));
    EXPECT_FALSE(Form->Timer1.Enabled());
    EXPECT_TRUE(Form->Timer3.Enabled());
    // The fatal move is not redrawn: the head tile stays on the cell before the frame.
    ExpectTiles({{{8, 1}, "SCHLANGENKOPF-SN"}, {{8, 3}, "SCHLANGENENDE-SN"}, {{8, 4}, "DUMMY"}},
                true);

    Press(Qt::Key_Return);
    EXPECT_TRUE(Form->Panel1->isHidden()) << "Enter does nothing during the pause";
    // Stopping one millisecond short pins the pause to exactly 3000 ms: a shorter one fails here,
    // a longer one after the next step.
    Advance(2999);
    EXPECT_TRUE(Form->Panel1->isHidden());
    Advance(1);
    EXPECT_TRUE(InMenu());
}

TEST_F(Round, EscapeStopsARoundAtOnce) {
    Press(Qt::Key_Return);
    Advance(300);
    Press(Qt::Key_Escape);
    EXPECT_TRUE(InMenu());
    const QImage before = Shot();
    Advance(10000);
    EXPECT_EQ(Shot(), before);
    // A timer left running would have driven the snake into the left frame long before, even if
    // the menu covered it.
    EXPECT_FALSE(Wurm.Dead);
}

TEST_F(Round, EscapeDuringThePauseCancelsIt) {
    Press(Qt::Key_Return);
    Advance(900); // the ninth tick runs into the left frame
    ASSERT_TRUE(Form->Timer3.Enabled());
    Advance(1000);
    Press(Qt::Key_Escape);
    EXPECT_TRUE(InMenu());
    Press(Qt::Key_Return);
    // The old pause had 2000 ms left. The new round has by now hit the frame too, after 900 ms, so
    // its own Timer3 may be the one running.
    Advance(2500); // the cancelled pause would have ended in here
    EXPECT_TRUE(Form->Panel1->isHidden()) << "the new round runs on";
    EXPECT_TRUE(Form->Timer1.Enabled() || Form->Timer3.Enabled());
}

TEST_F(Round, EscapeInTheMenuChangesNothing) {
    const QImage before = Shot();
    Press(Qt::Key_Escape);
    EXPECT_TRUE(InMenu());
    EXPECT_EQ(Shot(), before);
}

TEST_F(Round, NextRoundStartsFresh) {
    Press(Qt::Key_Return);
    Advance(200);
    // Spoils the state by hand, so that the values checked below can only come from the new
    // round's start.
    Wurm.GrowPending = 7;
    Form->Timer1.SetInterval(20);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Return);
    EXPECT_EQ(Form->Timer1.Interval(), 100u);
    EXPECT_EQ(Wurm.GrowPending, 0);
    EXPECT_EQ(Wurm.Length, 4);
    ExpectTiles({{{7, 8}, "DUMMY"}, {{6, 8}, "DUMMY"}});
}

TEST_F(Round, MenuTurnDoesNotEatTheFirstTurnOfARound) {
    // Arrows steer the snake in the menu as well. If the round kept Turned from here, the later Up
    // would be refused and the head would go to column 8 instead of row 7.
    Press(Qt::Key_Up);
    Press(Qt::Key_Left);
    ASSERT_TRUE(Wurm.Turned) << "one of the two is always a turn";
    Press(Qt::Key_Return);
    Press(Qt::Key_Up);
    Advance(100);
    EXPECT_EQ(Wurm.Body[1], (TCellPos{9, 7}));
}

TEST_F(Round, LettersSteerOnlySnakeTwo) {
    const QImage before = Shot();
    const TWurm snake1 = Wurm;
    // W and D lie on different axes, so one of them is a turn whichever way snake 2 faces.
    Press(Qt::Key_W);
    Press(Qt::Key_D);
    EXPECT_EQ(Shot(), before);
    EXPECT_EQ(Wurm.DirX, snake1.DirX);
    EXPECT_EQ(Wurm.DirY, snake1.DirY);
    EXPECT_TRUE(Wurm2.Turned);
}

TEST_F(Round, TwoPlayerResults) {
    struct TCase {
        std::vector<Qt::Key> Steer;
        int Ticks;
        const char* Result;
        bool Snake1Dead, Snake2Dead;
    } cases[] = {
        {{}, 7, "unentschieden", true, true},
        {{Qt::Key_Up}, 7, "spieler 1 gewinnt", false, true},
        {{Qt::Key_W}, 7, "spieler 2 gewinnt", true, false},
    };
    // The heads start at columns 7 and 14 and run apart, reaching columns 0 and 21, both frame, on
    // the seventh tick. A snake steered up from row 8 is only at row 1 by then and survives.
    for (const auto& c : cases) {
        StartTwoPlayer();
        ASSERT_TRUE(Form->Timer2.Enabled());
        for (Qt::Key key : c.Steer)
            Press(key);
        Advance(100 * (c.Ticks - 1));
        EXPECT_TRUE(Form->Label11->isHidden()) << c.Result;
        Advance(100);
        EXPECT_EQ(Form->Label11->Caption(), QString::fromUtf8(c.Result));
        EXPECT_FALSE(Form->Label11->isHidden());
        EXPECT_EQ(Wurm.Dead, c.Snake1Dead);
        EXPECT_EQ(Wurm2.Dead, c.Snake2Dead);
        EXPECT_FALSE(Form->Timer2.Enabled());
        Advance(3000);
        EXPECT_TRUE(InMenu());
        EXPECT_EQ(Form->Label3->FontColor(), MenuSelectedColor) << "Mehrspieler stays selected";
        Press(Qt::Key_Up);
    }
}

TEST_F(Round, TwoPlayerSkinsAndTheSurvivorRedrawn) {
    StartTwoPlayer();
    Advance(100);
    ExpectTiles({{{6, 8}, "SCHLANGENKOPF-OW"},
                 {{9, 8}, "SCHLANGENENDE-OW"},
                 {{15, 8}, "MP-SCHLANGENKOPF-WO"},
                 {{12, 8}, "MP-SCHLANGENENDE-WO"}});
    Wurm2.Beers = 5; // snake 2 alone turns blue at its fifth beer
    Press(Qt::Key_Up);
    Advance(100);
    ExpectTiles({{{6, 7}, "SCHLANGENKOPF-SN"},
                 {{16, 8}, "AYZBLOKK-SCHLANGENKOPF-WO"},
                 {{13, 8}, "AYZBLOKK-SCHLANGENENDE-WO"}});
    // The survivor still makes its move on the tick that kills the other: from row 7, five more
    // ticks bring it to row 2.
    Advance(500); // snake 2 runs into the right frame on the seventh tick
    ASSERT_TRUE(Wurm2.Dead);
    ASSERT_FALSE(Wurm.Dead);
    ExpectTiles({{{6, 2}, "SCHLANGENKOPF-SN"}, {{20, 8}, "AYZBLOKK-SCHLANGENKOPF-WO"}});
}
