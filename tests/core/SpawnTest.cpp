/*
 * Checks how items reach the board: Spawn draws cells until it hits a free one, writes the item's
 * code there and paints it, and SpawnDraws does this for the three items in turn by the level's
 * frequencies. The random source is seeded, so a case can replay the same draws. The generator's
 * own range and repeatability are checked at the end, as the placing depends on them.
 */
#include "game/Spawn.h"

#include "Fixtures.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Scans only the playing area; the frame is never free.
std::vector<TCellPos> FreeCells(const TFeld& feld) {
    std::vector<TCellPos> cells;
    for (int32_t x = 1; x <= 20; ++x)
        for (int32_t y = 1; y <= 15; ++y)
            if (feld[x][y] == CellFree)
                cells.push_back({x, y});
    return cells;
}

} // namespace

TEST(Spawn, PlacesOnlyOnFreeCellsAndPaintsThere) {
    TBoardFixture board;
    for (int32_t x = 1; x <= 20; ++x)
        for (int32_t y = 1; y <= 15; ++y)
            board.At({x, y}) = CellBlocked;
    board.At({17, 3}) = CellFree;
    board.At({2, 14}) = CellFree;
    TRandom random(7);
    Spawn(board.Feld, random, board.Painter, CellBier, "KNUFFLO-BIER");
    Spawn(board.Feld, random, board.Painter, CellApfel, "APFEL");
    EXPECT_TRUE(FreeCells(board.Feld).empty());
    ASSERT_EQ(board.Painter.Painted.size(), 2u);
    // Which item gets which cell depends on the draws, so the two cells are compared as a set.
    const std::set<std::pair<int32_t, int32_t>> cells = {
        {board.Painter.Painted[0].Cell.X, board.Painter.Painted[0].Cell.Y},
        {board.Painter.Painted[1].Cell.X, board.Painter.Painted[1].Cell.Y}};
    EXPECT_EQ(cells, (std::set<std::pair<int32_t, int32_t>>{{17, 3}, {2, 14}}));
    for (const auto& p : board.Painter.Painted)
        EXPECT_EQ(board.At(p.Cell), p.Name == "APFEL" ? CellApfel : CellBier);
}

// Drawing until a free cell turns up would never end on a full board, so Spawn has to notice that
// none is left. The pattern mixes blocked cells with items, as at (1, 2) and (1, 1), because both
// count as taken.
TEST(Spawn, FullBoardPlacesNothing) {
    TBoardFixture board;
    for (int32_t x = 1; x <= 20; ++x)
        for (int32_t y = 1; y <= 15; ++y)
            board.At({x, y}) = (x + y) % 2 ? CellBlocked : CellAyzblokk;
    const TFeld before = board.Feld;
    TRandom random(1);
    Spawn(board.Feld, random, board.Painter, CellApfel, "APFEL");
    EXPECT_EQ(board.Feld, before);
    EXPECT_TRUE(board.Painter.Painted.empty());
}

TEST(Spawn, DrawsColumnThenRowAndRetriesUntilFree) {
    TBoardFixture board;
    TRandom random(2024);
    TRandom replay(2024);
    // Block the first candidate the draws will give, so the search has to draw again.
    const TCellPos first{static_cast<int32_t>(replay.Below(20)) + 1,
                         static_cast<int32_t>(replay.Below(15)) + 1};
    const TCellPos second{static_cast<int32_t>(replay.Below(20)) + 1,
                          static_cast<int32_t>(replay.Below(15)) + 1};
    // Were both candidates the same cell, blocking the first would block the second too and the
    // expectation would fail for no fault of Spawn.
    ASSERT_NE(first, second);
    board.At(first) = CellBlocked;
    Spawn(board.Feld, random, board.Painter, CellAyzblokk, "AYZBLOKK");
    ASSERT_EQ(board.Painter.Painted.size(), 1u);
    EXPECT_EQ(board.Painter.Painted[0], (TPainted{"AYZBLOKK", second}));
    EXPECT_EQ(board.At(second), CellAyzblokk);
}

// A frequency of 1 or 0 places its item on every tick, and -1 switches it off. The painted names
// give the order: apple, beer, Ayzblokk.
TEST(Spawn, TickDrawsComeInTheirOrderWithTheirChances) {
    struct TCase {
        int32_t Apfel, Bier, Ayzblokk;
        std::vector<std::string> Expected;
    } cases[] = {
        {1, 1, 1, {"APFEL", "KNUFFLO-BIER", "AYZBLOKK"}},
        {0, -1, 0, {"APFEL", "AYZBLOKK"}},
        {-1, -1, -1, {}},
        {-1, 1, -1, {"KNUFFLO-BIER"}},
    };
    for (const auto& c : cases) {
        TBoardFixture board;
        board.Level.ApfelHaeufigkeit = c.Apfel;
        board.Level.BierHaeufigkeit = c.Bier;
        board.Level.AyzblokkHaeufigkeit = c.Ayzblokk;
        TRandom random(99);
        SpawnDraws(board.Feld, random, board.Painter, board.Level);
        std::vector<std::string> names;
        for (const auto& p : board.Painter.Painted)
            names.push_back(p.Name);
        EXPECT_EQ(names, c.Expected) << c.Apfel << " " << c.Bier << " " << c.Ayzblokk;
    }
}

// Without growth the tail leaves (12, 8) and nothing is drawn there again, so the beer stays. With
// growth the tail remains, and drawing it frees its cell. The beer is set after the redraw for the
// same reason.
TEST(Spawn, ItemOnTheTailCellSurvivesUnlessTheSnakeGrows) {
    for (int32_t grow : {0, 1}) {
        TBoardFixture board;
        board.Redraw();
        board.At({12, 8}) = CellBier; // the start snake's tail cell
        board.Snake.GrowPending = grow;
        board.Tick();
        EXPECT_EQ(board.At({12, 8}), grow ? CellFree : CellBier) << "grow " << grow;
    }
}

TEST(Random, BelowStaysInRangeAndCoversIt) {
    TRandom random(5);
    // A limit of 0 has no value below it; the answer is 0 rather than a division by zero.
    EXPECT_EQ(random.Below(0), 0u);
    EXPECT_EQ(random.Below(1), 0u);
    std::vector<int> seen(15, 0);
    for (int i = 0; i < 15000; ++i) {
        const uint32_t v = random.Below(15);
        ASSERT_LT(v, 15u);
        ++seen[v];
    }
    for (int count : seen)
        EXPECT_GT(count, 800) << "every value comes about a fifteenth of the time";
    uint32_t largest = 0;
    for (int i = 0; i < 1000; ++i)
        largest = std::max(largest, random.Below(UINT32_MAX));
    EXPECT_GT(largest, UINT32_MAX / 2) << "the whole unsigned range is used";
}

TEST(Random, SameSeedSameDraws) {
    TRandom a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t va = a.Below(1000);
        EXPECT_EQ(va, b.Below(1000));
        // Two seeds may agree on a single draw, so one difference within the hundred is enough.
        differs |= va != c.Below(1000);
    }
    EXPECT_TRUE(differs);
}
