// Key storms through the real window: thousands of keys between two ticks move the menu one step
// a key and a snake one turn a move.

#include "FaultFixture.h"

namespace {

// ---- Key storms --------------------------------------------------------------------------------

// Thousands of keys between two ticks: plain, auto-repeated, and with Shift, Ctrl or Alt held.
class KeyStorm : public Fault {
protected:
    // One key of a storm. RandomKey sets Repeat only when no modifier is held, so the two never
    // come together.
    struct TStormKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool Repeat;
    };

    // Picks a key evenly, then rolls 0 to 9 for its kind: 0 holds a modifier, 1 to 3 make an
    // auto-repeat and 4 to 9 a plain click. The list must not be empty, because size() - 1 would
    // wrap round to a huge index.
    TStormKey RandomKey(const std::vector<Qt::Key>& keys) {
        const Qt::Key key = keys[std::uniform_int_distribution<size_t>(0, keys.size() - 1)(Rng)];
        const int kind = std::uniform_int_distribution<int>(0, 9)(Rng);
        const Qt::KeyboardModifiers held[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                              Qt::AltModifier};
        if (kind == 0)
            return {key, held[std::uniform_int_distribution<int>(0, 2)(Rng)], false};
        return {key, Qt::NoModifier, kind < 4};
    }

    // keyClick sends a press and a release but has no way to mark the press as auto-repeated, so a
    // repeat is built by hand as a lone press. sendEvent delivers it before returning, so the
    // event can live on the stack and the caller can check the result at once.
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
        // Refuses a key on the axis the snake already runs on, ahead as well as back, and such a
        // key does not use up the turn. From (-1, 0), Right changes nothing, Up then gives (0,
        // -1), and a Left after that is refused until Turned is cleared.
        void Take(int dx, int dy) {
            if (Turned || (dx != 0 ? DirX != 0 : DirY != 0))
                return;
            DirX = dx, DirY = dy, Turned = true;
        }
        bool Matches(const TWurm& s) const {
            return s.DirX == DirX && s.DirY == DirY && s.Turned == Turned;
        }
    };

    // Steers the two models as the game should steer its snakes. Repeat is not looked at, so an
    // auto-repeated key counts as a full turn, while a held modifier voids the key.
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

    // The fixed seed makes each run send the same keys, so a failure reported at "key n" comes
    // back at the same n.
    std::mt19937_64 Rng{77};
    static constexpr int StormKeys = 3000;
    static constexpr int MovesPerRound = 8;
    // Thousands of keys in well under this, sanitizers included: no key lags.
    static constexpr auto StormBound = std::chrono::seconds(3);
};

TEST_F(KeyStorm, MenuMovesOneStepPerKey) {
    WriteIni(QuietIni());
    StartTimed("quiet");
    // Return and Enter are left out, because on the first entry they would start a round and leave
    // the menu.
    const std::vector<Qt::Key> keys{Qt::Key_Up,     Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                                    Qt::Key_Escape, Qt::Key_W,    Qt::Key_A,    Qt::Key_S,
                                    Qt::Key_D,      Qt::Key_X,    Qt::Key_Space};
    const TLabel* entries[] = {Form->Label10, Form->Label3, Form->Label4, Form->Label6};
    const TLabel* marks[] = {Form->Label7, Form->Label8, Form->Label9};
    // The expected menu state, which stops at both ends: Up at entry 0 stays 0, Down at entry 3
    // stays 3. Left and Right change the level only while entry 2 is selected.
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
        // Checked after each key, as a later key could undo a wrong step and hide it.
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
    // Replaces every setting that ends this way, not just one, and does so on a copy.
    WriteIni(QByteArray(QuietIni()).replace("Haeufigkeit=-1", "Haeufigkeit=4"));
    StartTimed("items");
    // Escape is left out because it would end the round.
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
        // Copied only now, because starting a round sets the directions afresh and clears Turned.
        TSteer arrows{Wurm.DirX, Wurm.DirY, Wurm.Turned};
        TSteer letters{Wurm2.DirX, Wurm2.DirY, Wurm2.Turned};
        int moves = 0;
        for (; moves < MovesPerRound && tick.Enabled(); ++moves) {
            const QImage board = Form->Image1->Picture();
            const TCellPos head1 = Wurm.Body[1], head2 = Wurm2.Body[1];
            // Read again for each move, since something eaten on the last move may have changed
            // the pace.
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
            // Without a second player snake 2 makes no move, so nothing frees its turn: the first
            // accepted letter leaves Turned set for the rest of the round, in the model as in
            // Wurm2.
            if (twoPlayer) {
                EXPECT_EQ(Wurm2.Body[1],
                          (TCellPos{head2.X + letters.DirX, head2.Y + letters.DirY}));
                letters.Turned = false;
            }
            EXPECT_TRUE(arrows.Matches(Wurm));
            EXPECT_TRUE(letters.Matches(Wurm2));
            // EXPECT failures do not stop the test, so it ends here before thousands more keys
            // repeat the same fault.
            if (HasFailure())
                return;
        }
        // At least two moves are needed to show that a storm can turn the snake again after a tick
        // has freed the turn.
        EXPECT_GT(moves, 1);
        // A snake that died has stopped the tick timer, and the menu then returns by itself after
        // the pause of 3000 ms.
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
