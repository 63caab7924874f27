// One tick of a two-player round where the snakes meet. Snake 1 moves and is judged before snake 2
// moves, and neither new head is marked in the grid until the redraws after both moves, snake 2's
// last: so both heads may share a cell and both eat what lies there, a head dies on the cell the
// other head held at the last redraw, and of a tail that moves on in this tick, the cell it leaves
// is free for either head, while the cell it moves onto is free for snake 2 alone.

#include "FormFixture.h"

#include <QPoint>
#include <QRect>
#include <algorithm>
#include <ostream>

using Unit1::Feld;
using Unit1::Wurm;
using Unit1::Wurm2;

namespace {

// A straight snake of four: the head, the way it moves, and the body trailing behind it.
struct TStraight {
    TCellPos Head;
    int32_t DirX, DirY;
};

// What a snake took from the cell its head entered.
struct TGot {
    int32_t GrowPending, ShrinkPending, Beers;
    friend bool operator==(const TGot&, const TGot&) = default;
    friend std::ostream& operator<<(std::ostream& os, const TGot& g) {
        return os << "grow " << g.GrowPending << ", shrink " << g.ShrinkPending << ", beers "
                  << g.Beers;
    }
};

struct TTile {
    TCellPos Cell;
    const char* Name;
};

struct TCode {
    TCellPos Cell;
    int32_t Code;
};

struct TItem {
    int32_t Code = CellFree;
    TCellPos Cell = {0, 0};
};

// How a snake comes out of the tick.
struct TAfter {
    bool Dead;
    TGot Got;
};

struct TMeeting {
    const char* Name;
    TStraight Snake1, Snake2;
    TItem Item = {}; // put down before the tick
    TAfter After1, After2;
    const char* Caption = nullptr; // none: the round goes on
    std::vector<TTile> Tiles;      // every cell the tick paints, as it shows afterwards
    std::vector<TCode> Codes;      // the grid afterwards
    friend void PrintTo(const TMeeting& m, std::ostream* os) { *os << m.Name; }
};

constexpr TGot Nothing{0, 0, 0};
constexpr TGot Apple{2, 0, 0}; // ApfelVerlaengerung of the quiet level
constexpr TGot Beer{0, 2, 1};  // BierVerkuerzung of the quiet level, with nothing left to grow
constexpr TAfter Lives{false, Nothing};
constexpr TAfter Dies{true, Nothing};

// Row 8: snake 1 comes from the left towards (10, 8), snake 2 from the right.
constexpr TStraight RightTo10{{9, 8}, 1, 0};
constexpr TStraight LeftTo10{{11, 8}, -1, 0};

// The snakes as the tick leaves them, each tile worked out from its neighbours.
const std::vector<TTile> SharedCellTiles{
    {{6, 8}, "DUMMY"},
    {{7, 8}, "SCHLANGENENDE-WO"},
    {{8, 8}, "SCHLANGENSTUECK-OW"},
    {{9, 8}, "SCHLANGENSTUECK-OW"},
    {{10, 8}, "MP-SCHLANGENKOPF-OW"}, // snake 2 is drawn last
    {{11, 8}, "MP-SCHLANGENSTUECK-WO"},
    {{12, 8}, "MP-SCHLANGENSTUECK-WO"},
    {{13, 8}, "MP-SCHLANGENENDE-OW"},
    {{14, 8}, "DUMMY"},
};

const TMeeting Meetings[] = {
    {.Name = "BothHeadsShareACellAndBothEatTheApple",
     .Snake1 = RightTo10,
     .Snake2 = LeftTo10,
     .Item = {CellApfel, {10, 8}},
     .After1 = {false, Apple},
     .After2 = {false, Apple},
     .Tiles = SharedCellTiles,
     .Codes = {{{10, 8}, CellBlocked}}},
    {.Name = "BothHeadsShareACellAndBothDrinkTheBeer",
     .Snake1 = RightTo10,
     .Snake2 = LeftTo10,
     .Item = {CellBier, {10, 8}},
     .After1 = {false, Beer},
     .After2 = {false, Beer},
     .Tiles = SharedCellTiles,
     .Codes = {{{10, 8}, CellBlocked}}},
    {.Name = "SnakeOneDiesOnTheCellSnakeTwosHeadLeaves",
     .Snake1 = RightTo10,
     .Snake2 = {{10, 8}, 0, 1},
     .After1 = Dies,
     .After2 = Lives,
     .Caption = "spieler 2 gewinnt",
     .Tiles =
         {
             {{6, 8}, "DUMMY"},
             {{7, 8}, "SCHLANGENENDE-WO"}, // the fatal move draws the new tail, and no more
             {{8, 8}, "SCHLANGENSTUECK-OW"},
             {{9, 8}, "SCHLANGENKOPF-WO"},
             {{10, 5}, "DUMMY"},
             {{10, 6}, "MP-SCHLANGENENDE-NS"},
             {{10, 7}, "MP-SCHLANGENSTUECK-SN"},
             {{10, 8}, "MP-SCHLANGENSTUECK-SN"},
             {{10, 9}, "MP-SCHLANGENKOPF-NS"},
         },
     .Codes = {{{10, 8}, CellBlocked}, {{10, 6}, CellFree}}},
    {.Name = "SnakeTwoDiesOnTheCellSnakeOnesHeadLeaves",
     .Snake1 = {{10, 8}, 0, 1},
     .Snake2 = LeftTo10,
     .After1 = Lives,
     .After2 = Dies,
     .Caption = "spieler 1 gewinnt",
     .Tiles =
         {
             {{10, 5}, "DUMMY"},
             {{10, 6}, "SCHLANGENENDE-NS"},
             {{10, 7}, "SCHLANGENSTUECK-SN"},
             {{10, 8}, "SCHLANGENSTUECK-SN"},
             {{10, 9}, "SCHLANGENKOPF-NS"},
             {{11, 8}, "MP-SCHLANGENKOPF-OW"},
             {{12, 8}, "MP-SCHLANGENSTUECK-WO"},
             {{13, 8}, "MP-SCHLANGENENDE-OW"},
             {{14, 8}, "DUMMY"},
         },
     .Codes = {{{10, 8}, CellBlocked}, {{10, 6}, CellFree}}},
    {.Name = "SnakeOneTakesTheCellSnakeTwosTailLeaves",
     .Snake1 = RightTo10,
     .Snake2 = {{10, 5}, 0, -1},
     .After1 = Lives,
     .After2 = Lives,
     .Tiles =
         {
             {{6, 8}, "DUMMY"},
             {{7, 8}, "SCHLANGENENDE-WO"},
             {{8, 8}, "SCHLANGENSTUECK-OW"},
             {{9, 8}, "SCHLANGENSTUECK-OW"},
             {{10, 8}, "SCHLANGENKOPF-WO"}, // snake 2 erased its tail here before snake 1 was drawn
             {{10, 7}, "MP-SCHLANGENENDE-SN"},
             {{10, 6}, "MP-SCHLANGENSTUECK-NS"},
             {{10, 5}, "MP-SCHLANGENSTUECK-NS"},
             {{10, 4}, "MP-SCHLANGENKOPF-SN"},
         },
     .Codes = {{{10, 8}, CellBlocked}, {{10, 7}, CellFree}}},
    {.Name = "SnakeTwoTakesTheCellSnakeOnesTailLeaves",
     .Snake1 = {{10, 5}, 0, -1},
     .Snake2 = LeftTo10,
     .After1 = Lives,
     .After2 = Lives,
     .Tiles =
         {
             {{10, 4}, "SCHLANGENKOPF-SN"},
             {{10, 5}, "SCHLANGENSTUECK-NS"},
             {{10, 6}, "SCHLANGENSTUECK-NS"},
             {{10, 7}, "SCHLANGENENDE-SN"},
             {{10, 8}, "MP-SCHLANGENKOPF-OW"},
             {{11, 8}, "MP-SCHLANGENSTUECK-WO"},
             {{12, 8}, "MP-SCHLANGENSTUECK-WO"},
             {{13, 8}, "MP-SCHLANGENENDE-OW"},
             {{14, 8}, "DUMMY"},
         },
     .Codes = {{{10, 8}, CellBlocked}, {{10, 7}, CellFree}}},
    {.Name = "SnakeOneDiesOnTheCellSnakeTwosTailMovesOnto",
     .Snake1 = {{9, 7}, 1, 0},
     .Snake2 = {{10, 5}, 0, -1},
     .After1 = Dies,
     .After2 = Lives,
     .Caption = "spieler 2 gewinnt",
     .Tiles =
         {
             {{6, 7}, "DUMMY"},
             {{7, 7}, "SCHLANGENENDE-WO"},
             {{8, 7}, "SCHLANGENSTUECK-OW"},
             {{9, 7}, "SCHLANGENKOPF-WO"},
             {{10, 8}, "DUMMY"},
             {{10, 7}, "MP-SCHLANGENENDE-SN"},
             {{10, 6}, "MP-SCHLANGENSTUECK-NS"},
             {{10, 5}, "MP-SCHLANGENSTUECK-NS"},
             {{10, 4}, "MP-SCHLANGENKOPF-SN"},
         },
     .Codes = {{{10, 7}, CellFree}}},
    {.Name = "SnakeTwoTakesTheCellSnakeOnesTailMovesOnto",
     .Snake1 = {{10, 5}, 0, -1},
     .Snake2 = {{11, 7}, -1, 0},
     .After1 = Lives,
     .After2 = Lives,
     .Tiles =
         {
             {{10, 8}, "DUMMY"},
             {{10, 7}, "MP-SCHLANGENKOPF-OW"}, // over snake 1's tail, with snake 2's mark
             {{10, 6}, "SCHLANGENSTUECK-NS"},
             {{10, 5}, "SCHLANGENSTUECK-NS"},
             {{10, 4}, "SCHLANGENKOPF-SN"},
             {{11, 7}, "MP-SCHLANGENSTUECK-WO"},
             {{12, 7}, "MP-SCHLANGENSTUECK-WO"},
             {{13, 7}, "MP-SCHLANGENENDE-OW"},
             {{14, 7}, "DUMMY"},
         },
     .Codes = {{{10, 7}, CellBlocked}, {{13, 7}, CellFree}}},
};

const char* ItemTile(int32_t item) {
    switch (item) {
    case CellApfel:
        return "APFEL";
    case CellBier:
        return "KNUFFLO-BIER";
    case CellAyzblokk:
        return "AYZBLOKK";
    default:
        return "DUMMY";
    }
}

class TwoPlayerMeeting : public FormTest, public ::testing::WithParamInterface<TMeeting> {
protected:
    void SetUp() override {
        FormTest::SetUp();
        WriteIni(QuietIni());
        Start();
        Form->Timer2.OnTimer = [this, tick = Form->Timer2.OnTimer] {
            tick();
            ++Ticks;
        };
        Press(Qt::Key_Down);
        Press(Qt::Key_Return);
        ASSERT_TRUE(Form->Timer2.Enabled()) << "a two-player round runs";
    }

    static void Place(TWurm& s, const TStraight& at) {
        s.Body.fill(NoCellPos);
        for (int32_t k = 1; k <= 4; ++k)
            s.Body[k] = {at.Head.X - (k - 1) * at.DirX, at.Head.Y - (k - 1) * at.DirY};
        s.DirX = at.DirX;
        s.DirY = at.DirY;
        s.Length = 4;
        s.GrowPending = s.ShrinkPending = s.Beers = 0;
        s.Dead = s.Turned = false;
    }

    // The snakes as a tick's redraws would leave them, and the item as a spawn puts it down.
    void Arrange(const TMeeting& m) {
        Place(Wurm, m.Snake1);
        Place(Wurm2, m.Snake2);
        Form->DrawFullWurm();
        Form->DrawFullWurm2();
        if (m.Item.Code != CellFree) {
            Feld[m.Item.Cell.X][m.Item.Cell.Y] = m.Item.Code;
            Form->Image1->CopyRect(QPoint(m.Item.Cell.X * TileSize, m.Item.Cell.Y * TileSize),
                                   LoadPicture(ItemTile(m.Item.Code)),
                                   QRect(0, 0, TileSize, TileSize));
        }
    }

    // Moves the clock on a millisecond at a time until the round's timer has fired once.
    void RunOneTick() {
        const int before = Ticks;
        uint64_t waited = 0;
        while (Ticks == before && waited < 60000) {
            Advance(1);
            ++waited;
        }
        ASSERT_EQ(Ticks, before + 1)
            << "after " << waited << " ms: Timer2 enabled " << Form->Timer2.Enabled()
            << ", interval " << Form->Timer2.Interval();
    }

    // The window as shown, or the board picture alone where the caption lies over it.
    QImage Board() const {
        return Form->Label11->isHidden()
                   ? Shot()
                   : Form->Image1->Picture().convertToFormat(QImage::Format_RGB32);
    }

    static bool SameCell(const QImage& a, const QImage& b, TCellPos cell) {
        const QRect square(cell.X * TileSize, cell.Y * TileSize, TileSize, TileSize);
        return a.copy(square) == b.copy(square);
    }

    int Ticks = 0;
};

} // namespace

TEST_P(TwoPlayerMeeting, OneTick) {
    const TMeeting& m = GetParam();
    Arrange(m);
    const QImage before = Form->Image1->Picture().convertToFormat(QImage::Format_RGB32);
    const TCellPos head1{m.Snake1.Head.X + m.Snake1.DirX, m.Snake1.Head.Y + m.Snake1.DirY};
    const TCellPos head2{m.Snake2.Head.X + m.Snake2.DirX, m.Snake2.Head.Y + m.Snake2.DirY};

    RunOneTick();

    EXPECT_EQ(Wurm.Body[1], head1);
    EXPECT_EQ(Wurm2.Body[1], head2);
    EXPECT_EQ(Wurm.Dead, m.After1.Dead);
    EXPECT_EQ(Wurm2.Dead, m.After2.Dead);
    EXPECT_EQ((TGot{Wurm.GrowPending, Wurm.ShrinkPending, Wurm.Beers}), m.After1.Got) << "snake 1";
    EXPECT_EQ((TGot{Wurm2.GrowPending, Wurm2.ShrinkPending, Wurm2.Beers}), m.After2.Got)
        << "snake 2";
    if (m.Caption) {
        EXPECT_FALSE(Form->Label11->isHidden());
        EXPECT_EQ(Form->Label11->Caption(), QString::fromUtf8(m.Caption));
        EXPECT_FALSE(Form->Timer2.Enabled());
        EXPECT_TRUE(Form->Timer3.Enabled());
    } else {
        EXPECT_TRUE(Form->Label11->isHidden()) << Form->Label11->Caption().toStdString();
        EXPECT_TRUE(Form->Timer2.Enabled());
    }
    EXPECT_EQ(Form->Timer2.Interval(), 100u) << "a two-player round keeps its start pace";
    for (const auto& c : m.Codes)
        EXPECT_EQ(Feld[c.Cell.X][c.Cell.Y], c.Code) << "grid at " << c.Cell.X << "," << c.Cell.Y;

    // The cells named show their tiles, and every other cell of the board is as it was.
    const QImage after = Board();
    for (int32_t x = 0; x < BoardColumns; ++x)
        for (int32_t y = 0; y < BoardRows; ++y) {
            const TCellPos cell{x, y};
            const auto named = std::find_if(m.Tiles.begin(), m.Tiles.end(),
                                            [&](const TTile& t) { return t.Cell == cell; });
            if (named != m.Tiles.end())
                EXPECT_TRUE(CellShows(after, cell, named->Name))
                    << named->Name << " at " << x << "," << y;
            else
                EXPECT_TRUE(SameCell(before, after, cell)) << "changed at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(TwoPlayerOrder, TwoPlayerMeeting, ::testing::ValuesIn(Meetings),
                         [](const auto& info) { return std::string(info.param.Name); });
