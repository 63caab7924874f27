// A long soak of both kinds of round through the real window, its real tick handlers and the
// manual clock: seeded random steering by the real keys, level values from the sane to the
// absurd, and the game's invariants checked after every single tick.

#include "FormFixture.h"

#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

using Unit1::Difficulty;
using Unit1::Feld;
using Unit1::Wurm;
using Unit1::Wurm2;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// The sanitized suite soaks the full million ticks; the plain one a tenth of that, to stay
// quick. SNAKE_SOAK_TICKS asks for any other count.
int64_t TicksToSoak() {
    if (const char* env = std::getenv("SNAKE_SOAK_TICKS"); env && *env)
        return std::atoll(env);
    return Sanitized ? 1'000'000 : 100'000;
}

// Written into every grid cell off the board before the first round: whatever touches such a
// cell leaves a trace there, since nothing in the game ever writes it back.
constexpr int32_t Untouched = 0x5EE7C0DE;

// Level values: the kind a shipped file holds, and the extremes a hand-edited one can.
constexpr int32_t Sane[] = {1, 2, 3, 5, 8, 10, 20, 50, 51, 100};
constexpr int32_t Wild[] = {0,    1,       -1,       2,       -2,      49,          50,         51,
                            1000, 1000000, -1000000, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};

// A round that no snake ends by itself is ended with Escape after this many ticks.
constexpr int MaxTicksPerRound = 4000;

// What one tick may take before the soak calls it a stall.
constexpr auto TickBound = std::chrono::seconds(2);

struct TKeySet {
    Qt::Key Left, Right, Up, Down;
};
constexpr TKeySet Arrows{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
constexpr TKeySet Letters{Qt::Key_A, Qt::Key_D, Qt::Key_W, Qt::Key_S};

const std::array<int32_t, GridSpan> UntouchedColumn = [] {
    std::array<int32_t, GridSpan> column;
    column.fill(Untouched);
    return column;
}();

const std::array<TCellPos, BodyEntries> EmptyBody = [] {
    std::array<TCellPos, BodyEntries> body;
    body.fill(NoCellPos);
    return body;
}();

// Four soaks share the ticks, so that the suite can run them side by side: single-player rounds
// only, two-player rounds only, and two mixed ones.
struct TSoakCase {
    uint64_t Seed;
    int TwoPlayerPercent;
    friend void PrintTo(const TSoakCase& c, std::ostream* os) {
        *os << "seed " << c.Seed << ", " << c.TwoPlayerPercent << "% two-player rounds";
    }
};

class Soak : public FormTest, public ::testing::WithParamInterface<TSoakCase> {
protected:
    void SetUp() override {
        FormTest::SetUp();
        WriteIni(QuietIni());
        Start(GetParam().Seed);
        Rng.seed(GetParam().Seed);
        for (auto& column : Feld)
            column.fill(Untouched);
        HookTick(Form->Timer1);
        HookTick(Form->Timer2);
    }

    // The real handler runs as the timer fires it; the soak times it and then looks at the state.
    void HookTick(TTimer& timer) {
        timer.OnTimer = [this, real = timer.OnTimer] {
            const auto begin = std::chrono::steady_clock::now();
            real();
            const auto took = std::chrono::steady_clock::now() - begin;
            Longest = std::max(Longest, took);
            if (took > TickBound)
                Fail("tick took " + std::to_string(took.count() / 1000000) + " ms");
            ++Ticks;
            CheckAfterTick();
        };
    }

    void Fail(const std::string& what) {
        if (!Failed)
            ADD_FAILURE() << what << " (tick " << Ticks << ", round " << Rounds << ")";
        Failed = true;
    }

    int32_t Pick(bool wildOnly = false) {
        std::uniform_int_distribution<int> coin(0, 9);
        if (!wildOnly && coin(Rng) < 7)
            return Sane[std::uniform_int_distribution<size_t>(0, std::size(Sane) - 1)(Rng)];
        return Wild[std::uniform_int_distribution<size_t>(0, std::size(Wild) - 1)(Rng)];
    }

    TDifficulty RandomLevel() {
        TDifficulty d;
        d.Anfangsgeschwindigkeit = Pick();
        d.BierVerkuerzung = Pick();
        d.BierHaeufigkeit = Pick();
        d.BierBeschleunigung = Pick();
        d.AyzblokkVerlangsamung = Pick();
        d.AyzblokkHaeufigkeit = Pick();
        d.ApfelVerlaengerung = Pick();
        d.ApfelHaeufigkeit = Pick();
        d.ApfelBeschleunigung = Pick();
        return d;
    }

    void WriteLevel(const TDifficulty& d) {
        QByteArray ini = "[Einstellungen]\nSchwierigkeitsgrad=0\n[Einfach]\n";
        const auto put = [&ini](const char* key, int32_t value) {
            ini += QByteArray(key) + '=' + QByteArray::number(value) + '\n';
        };
        put("Anfangsgeschwindigkeit", d.Anfangsgeschwindigkeit);
        put("BierVerkuerzung", d.BierVerkuerzung);
        put("BierHaeufigkeit", d.BierHaeufigkeit);
        put("BierBeschleunigung", d.BierBeschleunigung);
        put("AyzblokkVerlangsamung", d.AyzblokkVerlangsamung);
        put("AyzblokkHaeufigkeit", d.AyzblokkHaeufigkeit);
        put("ApfelVerlaengerung", d.ApfelVerlaengerung);
        put("ApfelHaeufigkeit", d.ApfelHaeufigkeit);
        put("ApfelBeschleunigung", d.ApfelBeschleunigung);
        WriteIni(ini);
    }

    void Key(Qt::Key key) { Form->DispatchKey(key, Qt::NoModifier); }

    // Chooses the round's entry in the menu and starts it with Enter.
    void StartRound(bool twoPlayer) {
        const bool onTwoPlayer = Form->Label3->FontColor() == MenuSelectedColor;
        if (onTwoPlayer != twoPlayer)
            Key(twoPlayer ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(Form->Label3->FontColor() == MenuSelectedColor, twoPlayer);
        Key(Qt::Key_Return);
        ASSERT_TRUE(Form->Panel1->isHidden());
    }

    static bool Blocked(TCellPos c) { return !IsOnBoard(c) || Feld[c.X][c.Y] == CellBlocked; }

    // Mostly a turn away from what is in the way, now and then any key of the snake's four.
    void SteerRandomly(const TWurm& s, const TKeySet& keys) {
        struct TWay {
            int DirX, DirY;
            Qt::Key Key;
        };
        const TWay ways[] = {
            {-1, 0, keys.Left}, {1, 0, keys.Right}, {0, -1, keys.Up}, {0, 1, keys.Down}};
        std::uniform_int_distribution<int> percent(0, 99);
        const TCellPos head = s.Body[1];
        const bool ahead = Blocked({head.X + s.DirX, head.Y + s.DirY});
        if (ahead ? percent(Rng) < 99 : percent(Rng) < 15) {
            std::vector<Qt::Key> open;
            for (const TWay& w : ways)
                if (!(w.DirX == -s.DirX && w.DirY == -s.DirY) &&
                    !Blocked({head.X + w.DirX, head.Y + w.DirY}))
                    open.push_back(w.Key);
            if (!open.empty())
                Key(open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(Rng)]);
        }
        if (percent(Rng) < 2)
            Key(ways[std::uniform_int_distribution<int>(0, 3)(Rng)].Key);
    }

    void CheckSnake(const TWurm& s, const char* name) {
        const std::string who = name;
        if (s.Length < MinShrinkLength || s.Length > BodyEntries - 2)
            return Fail(who + " length " + std::to_string(s.Length));
        MaxSeenLength = std::max(MaxSeenLength, s.Length);
        if (!(s.Body[0] == NoCellPos))
            return Fail(who + " Body[0] holds a segment");
        if (std::memcmp(&s.Body[s.Length + 1], &EmptyBody[0],
                        sizeof(TCellPos) * (BodyEntries - s.Length - 1)) != 0)
            return Fail(who + " holds a segment after its tail");
        for (int32_t i = 1; i <= s.Length; ++i) {
            if (!IsOnBoard(s.Body[i]))
                return Fail(who + " segment " + std::to_string(i) + " off the board");
            if (i > 1 &&
                std::abs(s.Body[i].X - s.Body[i - 1].X) + std::abs(s.Body[i].Y - s.Body[i - 1].Y) !=
                    1)
                return Fail(who + " segments " + std::to_string(i - 1) + "," + std::to_string(i) +
                            " are not neighbours");
        }
        if (std::abs(s.DirX) + std::abs(s.DirY) != 1)
            return Fail(who + " direction " + std::to_string(s.DirX) + "," +
                        std::to_string(s.DirY));
    }

    void CheckGrid() {
        for (int32_t x = 0; x < BoardColumns; ++x)
            for (int32_t y = 0; y < BoardRows; ++y) {
                const int32_t code = Feld[x][y];
                const bool frame = x == 0 || y == 0 || x == LastColumn || y == LastRow;
                if (frame ? code != CellBlocked : code < CellFree || code > CellAyzblokk)
                    return Fail("cell " + std::to_string(x) + "," + std::to_string(y) + " holds " +
                                std::to_string(code));
            }
    }

    void CheckOffBoard() {
        for (int32_t x = 0; x < GridSpan; ++x) {
            const int32_t from = x < BoardColumns ? BoardRows : 0;
            if (std::memcmp(&Feld[x][from], &UntouchedColumn[from],
                            sizeof(int32_t) * (GridSpan - from)) != 0)
                return Fail("grid column " + std::to_string(x) + " touched off the board");
        }
    }

    void CheckAfterTick() {
        if (Failed)
            return;
        CheckSnake(Wurm, "snake 1");
        if (TwoPlayer)
            CheckSnake(Wurm2, "snake 2");
        CheckGrid();
        CheckOffBoard();
    }

    // One round from the menu back to the menu, at most until the soak has its ticks.
    void PlayRound(int64_t ticksWanted) {
        const TDifficulty level = RandomLevel();
        WriteLevel(level);
        StartRound(TwoPlayer);
        ++Rounds;
        ASSERT_EQ(std::memcmp(&Difficulty, &level, sizeof level), 0) << "round " << Rounds;
        TTimer& tick = TwoPlayer ? Form->Timer2 : Form->Timer1;
        ASSERT_TRUE(tick.Enabled());
        ASSERT_EQ(tick.Interval(), static_cast<uint32_t>(level.Anfangsgeschwindigkeit));
        const uint32_t twoPlayerPace = Form->Timer2.Interval();

        for (int n = 0; n < MaxTicksPerRound && Ticks < ticksWanted && !Failed; ++n) {
            if (!tick.Enabled())
                break;
            const uint32_t interval = tick.Interval();
            if (interval == 0) { // a start interval of 0: the round stands still
                const int64_t before = Ticks;
                Advance(uint64_t{1} << 40);
                ASSERT_EQ(Ticks, before) << "an interval of 0 gives no ticks";
                ++StillRounds;
                break;
            }
            SteerRandomly(Wurm, Arrows);
            if (TwoPlayer)
                SteerRandomly(Wurm2, Letters);
            const int64_t before = Ticks;
            Advance(interval);
            ASSERT_EQ(Ticks, before + 1) << "one tick per interval, round " << Rounds;
            if (TwoPlayer) {
                ASSERT_EQ(Form->Timer2.Interval(), twoPlayerPace) << "the pace stays";
            }
        }
        if (Form->Timer3.Enabled()) {
            ++Deaths;
            // The pause ends by itself or, now and then, by Escape.
            if (std::uniform_int_distribution<int>(0, 3)(Rng) == 0)
                Key(Qt::Key_Escape);
            else
                Advance(3000);
        } else if (Form->Panel1->isHidden()) {
            Key(Qt::Key_Escape);
        }
        ASSERT_FALSE(Form->Panel1->isHidden());
        ASSERT_FALSE(Form->Timer1.Enabled() || Form->Timer2.Enabled() || Form->Timer3.Enabled());
        CheckOffBoard();
    }

    std::mt19937_64 Rng;
    bool TwoPlayer = false;
    bool Failed = false;
    int64_t Ticks = 0;
    int64_t SinglePlayerTicks = 0;
    int64_t TwoPlayerTicks = 0;
    int64_t Rounds = 0;
    int64_t Deaths = 0;
    int64_t StillRounds = 0;
    int32_t MaxSeenLength = 0;
    std::chrono::steady_clock::duration Longest{};
};

} // namespace

TEST_P(Soak, InvariantsHoldAfterEveryTick) {
    const int64_t wanted = (TicksToSoak() + 3) / 4;
    const auto begin = std::chrono::steady_clock::now();
    std::uniform_int_distribution<int> percent(0, 99);
    while (Ticks < wanted && !Failed) {
        TwoPlayer = percent(Rng) < GetParam().TwoPlayerPercent;
        const int64_t before = Ticks;
        PlayRound(wanted);
        if (HasFatalFailure())
            return;
        (TwoPlayer ? TwoPlayerTicks : SinglePlayerTicks) += Ticks - before;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("soaked %lld ticks (%lld single-player, %lld two-player) in %lld rounds "
                "(%lld ended by a death, %lld standing still) in %.1f s; longest tick %.2f ms, "
                "longest snake %d\n",
                static_cast<long long>(Ticks), static_cast<long long>(SinglePlayerTicks),
                static_cast<long long>(TwoPlayerTicks), static_cast<long long>(Rounds),
                static_cast<long long>(Deaths), static_cast<long long>(StillRounds), seconds,
                std::chrono::duration<double, std::milli>(Longest).count(), MaxSeenLength);
    EXPECT_GE(Ticks, wanted);
}

INSTANTIATE_TEST_SUITE_P(Rounds, Soak,
                         ::testing::Values(TSoakCase{1, 0}, TSoakCase{2, 100}, TSoakCase{3, 30},
                                           TSoakCase{4, 30}),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.Seed) + "TwoPlayer" +
                                    std::to_string(info.param.TwoPlayerPercent);
                         });
