/*
 * Checks that a reset builds the whole starting state from leftovers of an earlier round. The
 * cases fill the board or the snakes with used values, call the reset, and compare the board and
 * each snake it was given against the start.
 */
#include "game/Reset.h"

#include <gtest/gtest.h>

namespace {

void ExpectEmptyBoard(const TFeld& feld) {
    for (int x = 0; x < BoardColumns; ++x)
        for (int y = 0; y < BoardRows; ++y) {
            // The frame is the outer ring of 22 columns by 17 rows, leaving columns 1 to 20 and
            // rows 1 to 15 to play in.
            const bool frame = x == 0 || y == 0 || x == 21 || y == 16;
            EXPECT_EQ(feld[x][y], frame ? CellBlocked : CellFree) << x << "," << y;
        }
}

void ExpectStart(const TWurm& s, std::initializer_list<TCellPos> cells, int32_t dirX) {
    EXPECT_EQ(s.Body[0], NoCellPos);
    int i = 1;
    for (TCellPos c : cells)
        EXPECT_EQ(s.Body[i++], c) << "segment " << i - 1;
    // All entries behind the four segments must be terminators, or remains of a longer body would
    // survive. ASSERT leaves this helper at the first wrong one instead of reporting hundreds.
    for (; i < BodyEntries; ++i)
        ASSERT_EQ(s.Body[i], NoCellPos) << "entry " << i;
    EXPECT_EQ(s.Length, 4);
    EXPECT_EQ(s.DirX, dirX);
    EXPECT_EQ(s.DirY, 0);
    EXPECT_EQ(s.GrowPending, 0);
    EXPECT_EQ(s.ShrinkPending, 0);
    EXPECT_EQ(s.Beers, 0);
    EXPECT_FALSE(s.Dead);
    EXPECT_FALSE(s.Turned);
}

// A snake left over from a long round: every field away from its start value.
TWurm Spent() {
    TWurm s{};
    for (auto& c : s.Body)
        c = TCellPos{3, 4};
    s.Length = 900;
    s.GrowPending = -7;
    s.ShrinkPending = 12;
    s.Beers = 9;
    s.Dead = true;
    s.Turned = true;
    // DirX stays 0 here, which differs from both starting headings, -1 and 1.
    s.DirY = 1;
    return s;
}

} // namespace

TEST(Reset, SinglePlayerClearsBoardAndPlacesSnakeMovingLeft) {
    TFeld feld{};
    for (auto& column : feld)
        column.fill(CellBier);
    TWurm wurm = Spent();
    TWurm wurm2 = Spent();
    ResetSinglePlayer(feld, wurm);
    ExpectEmptyBoard(feld);
    ExpectStart(wurm, {{9, 8}, {10, 8}, {11, 8}, {12, 8}}, -1);
    EXPECT_EQ(wurm2.Length, 900) << "snake 2 is left alone by a single-player start";
    EXPECT_EQ(feld[30][30], CellBier) << "nothing outside the board is touched";
}

// The tails lie side by side at columns 10 and 11, and the heads move apart.
TEST(Reset, TwoPlayerPlacesSnakesBackToBack) {
    TFeld feld{};
    TWurm wurm = Spent();
    TWurm wurm2 = Spent();
    ResetTwoPlayer(feld, wurm, wurm2);
    ExpectEmptyBoard(feld);
    ExpectStart(wurm, {{7, 8}, {8, 8}, {9, 8}, {10, 8}}, -1);
    ExpectStart(wurm2, {{14, 8}, {13, 8}, {12, 8}, {11, 8}}, 1);
}
