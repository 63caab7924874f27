// The window seeds the random source from the clock as it is created, so two starts of the game
// put their items down in different places.

#include "FormFixture.h"

#include <sstream>
#include <string>

using Unit1::Feld;

namespace {

// Every kind of item on every tick, and none of them changes the pace.
const char* EveryTickIni = "[Einstellungen]\nSchwierigkeitsgrad=0\n"
                           "[Einfach]\nAnfangsgeschwindigkeit=100\nBierVerkuerzung=2\n"
                           "BierHaeufigkeit=1\nBierBeschleunigung=0\n"
                           "AyzblokkVerlangsamung=0\nAyzblokkHaeufigkeit=1\n"
                           "ApfelVerlaengerung=2\nApfelHaeufigkeit=1\nApfelBeschleunigung=0\n";

// Where the items lie after each tick: one line per tick of column, row and code.
using TItemLog = std::vector<std::string>;

class Seeding : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        WriteIni(EveryTickIni);
    }

    // Starts the game as the program does, from the random state a fresh process has, and plays
    // the first ticks of a single-player round.
    TItemLog PlayAStart(int ticks) {
        Form.reset();
        Unit1::Random = TRandom();
        Form = std::make_unique<TForm1>();
        Form->show();
        int fired = 0;
        Form->Timer1.OnTimer = [&fired, tick = Form->Timer1.OnTimer] {
            tick();
            ++fired;
        };
        Press(Qt::Key_Return);
        TItemLog log;
        for (int t = 1; t <= ticks; ++t) {
            uint64_t waited = 0;
            while (fired < t && waited < 60000) {
                Advance(1);
                ++waited;
            }
            EXPECT_EQ(fired, t) << "no tick " << t << " after " << waited << " ms";
            log.push_back(Items());
        }
        Form->Timer1.OnTimer = {};
        return log;
    }

    static std::string Items() {
        std::ostringstream items;
        for (int32_t x = 1; x < LastColumn; ++x)
            for (int32_t y = 1; y < LastRow; ++y)
                if (Feld[x][y] >= CellApfel)
                    items << ' ' << x << ',' << y << '=' << Feld[x][y];
        return items.str();
    }

    static std::string Show(const TItemLog& log) {
        std::string text;
        for (size_t t = 0; t < log.size(); ++t)
            text += "\n  tick " + std::to_string(t + 1) + ":" + log[t];
        return text;
    }
};

} // namespace

// Each tick puts down an apple, a beer and an ice block, each on one of some 290 free cells. Two
// different seeds leave the same log only if every item still lying there was put on the same
// cell, and only the few that land under the snake or in its way leave no trace: of eighteen,
// a dozen or more stay, so the chance is below 1e-29. The same seed, or none, leaves the same
// log every time.
TEST_F(Seeding, TwoStartsPlaceTheirItemsDifferently) {
    const int ticks = 6;
    const TItemLog first = PlayAStart(ticks);
    const TItemLog second = PlayAStart(ticks);
    ASSERT_EQ(first.size(), size_t{ticks});
    EXPECT_FALSE(first.back().empty()) << "the first start placed no items";
    EXPECT_FALSE(second.back().empty()) << "the second start placed no items";
    EXPECT_TRUE(first != second) << "both starts placed the same items:" << Show(first);
}
