/*
 * Drives single steps of the snake through TBoardFixture and checks the state they leave behind. A
 * case lays or adjusts the snake, sets the pending counters, the level values or a cell, then
 * calls Move for the bare step or Tick where later steps need the board brought up to date too.
 * Within a step, pending growth is taken before the head meets its cell, so what an item adds
 * counts from the next step on. Segments are numbered from 1 at the head, and the entry after the
 * tail holds NoCellPos.
 */
#include "Fixtures.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// The start snake heading left along row 8, with an item right in front of its head.
TBoardFixture SnakeBefore(int32_t item) {
    TBoardFixture board;
    // The redraw puts the start snake's marks on the board. Its head is at (9, 8), so the item at
    // (8, 8) is met by the first move.
    board.Redraw();
    board.At({8, 8}) = item;
    return board;
}

} // namespace

// The first tick only eats; each of the next three takes one unit, lengthens the snake and changes
// the interval. Speeding up applies only above 50: 55 drops to 45 and then stays, 50 never moves.
// The result is held at 1 at the least, as in 51 - 200, and at UINT32_MAX at the most, while a
// negative speedup slows the game.
TEST(Move, ApplesGrowOneSegmentPerMoveAndQuickenThePace) {
    struct TCase {
        uint32_t Start;
        int32_t Speedup;
        std::vector<uint32_t> Intervals;
    } cases[] = {
        {100, 10, {90, 80, 70}},     {50, 10, {50, 50, 50}},
        {55, 10, {45, 45, 45}},      {51, 200, {1, 1, 1}},
        {100, -10, {110, 120, 130}}, {UINT32_MAX, -10, {UINT32_MAX, UINT32_MAX, UINT32_MAX}},
    };
    for (const auto& c : cases) {
        TBoardFixture board = SnakeBefore(CellApfel);
        board.Level.ApfelVerlaengerung = 3;
        board.Level.ApfelBeschleunigung = c.Speedup;
        board.Interval = c.Start;
        board.Tick();
        EXPECT_EQ(board.Snake.GrowPending, 3);
        EXPECT_EQ(board.Interval, c.Start) << "eating is not growing yet";
        for (int move = 0; move < 3; ++move) {
            board.Tick();
            EXPECT_EQ(board.Snake.Length, 5 + move);
            EXPECT_EQ(board.Interval, c.Intervals[move]) << "start " << c.Start << " move " << move;
        }
        // With nothing pending, a fourth tick must leave both length and interval alone.
        board.Tick();
        EXPECT_EQ(board.Snake.Length, 7);
        EXPECT_EQ(board.Snake.GrowPending, 0);
        EXPECT_EQ(board.Interval, c.Intervals.back());
        EXPECT_EQ(board.Snake.Body[8], NoCellPos) << "the terminator moves on with the tail";
    }
}

TEST(Move, GrowingKeepsTheTailWhereItWas) {
    TBoardFixture board = SnakeBefore(CellFree);
    board.Snake.GrowPending = 1;
    // SnakeBefore has painted already, so the list is emptied to judge this move alone.
    board.Painter.Painted.clear();
    board.Move();
    EXPECT_EQ(board.Snake.Length, 5);
    // The old tail cell (12, 8) becomes segment 5 while the head advances to (8, 8).
    EXPECT_EQ(board.Snake.Body[5], (TCellPos{12, 8}));
    EXPECT_EQ(board.Snake.Body[1], (TCellPos{8, 8}));
    for (const auto& p : board.Painter.Painted)
        EXPECT_NE(p.Name, "DUMMY") << "a growing snake erases nothing";
}

// A beer lowers growth only when growth is greater than the cut: 5 cut by 3 leaves 2. Otherwise
// growth stays and the whole cut goes to shrinking, as with 3 and 3. A negative cut of -2 against
// no growth gives 0 - -2 = 2 units of growth. INT_MAX + 2 wraps to INT_MIN + 1, and for INT_MIN
// against INT_MAX the two must be compared directly, since their difference does not fit.
TEST(Move, BeerTakesFromGrowthOrAddsShrinking) {
    // Grow and Shrink are the counters as the head meets the beer, after this move's own growth.
    struct TCase {
        int32_t Grow, Cut, Shrink;
        int32_t GrowAfter, ShrinkAfter;
    } cases[] = {
        {5, 3, 0, 2, 0},
        {3, 3, 0, 3, 3},
        {0, 2, 1, 0, 3},
        {0, -2, 0, 2, 0},
        {-5, -2, 0, -5, -2},
        {0, 2, INT_MAX, 0, INT_MIN + 1},
        {INT_MIN, INT_MAX, 0, INT_MIN, INT_MAX},
    };
    for (const auto& c : cases) {
        TBoardFixture board = SnakeBefore(CellBier);
        // A pending unit of growth is taken before the head looks at its cell.
        board.Snake.GrowPending = c.Grow == 0 ? 0 : c.Grow + 1;
        board.Snake.ShrinkPending = c.Shrink;
        board.Level.BierVerkuerzung = c.Cut;
        board.Level.BierBeschleunigung = 7;
        board.Move();
        EXPECT_EQ(board.Snake.GrowPending, c.GrowAfter) << c.Grow << " cut " << c.Cut;
        EXPECT_EQ(board.Snake.ShrinkPending, c.ShrinkAfter) << c.Grow << " cut " << c.Cut;
        EXPECT_EQ(board.Snake.Beers, 1);
        // Only the beer's 7 comes off the interval: 100 - 7 = 93.
        EXPECT_EQ(board.Interval, 93u);
        EXPECT_FALSE(board.Snake.Dead);
    }
}

// Beer subtracts its amount from the interval and the Ayzblokk adds it, so the same sign works in
// opposite directions. Results stay between 1 and UINT32_MAX: 100 - 100 gives 1, not 0, and
// UINT32_MAX - 5 + 100 must not wrap to a small number.
TEST(Move, ItemsMoveTheIntervalWithinItsLimits) {
    struct TCase {
        int32_t Item;
        uint32_t Start;
        int32_t Amount;
        uint32_t After;
    } cases[] = {
        {CellBier, 100, 30, 70},
        {CellBier, 100, 100, 1},
        {CellBier, 100, INT_MAX, 1},
        {CellBier, UINT32_MAX - 5, -100, UINT32_MAX},
        {CellAyzblokk, 100, 25, 125},
        {CellAyzblokk, 100, -500, 1},
        {CellAyzblokk, UINT32_MAX - 1, INT_MAX, UINT32_MAX},
    };
    for (const auto& c : cases) {
        TBoardFixture board = SnakeBefore(c.Item);
        board.Interval = c.Start;
        // Both level values get the amount; the item in the cell decides which one is used.
        board.Level.BierBeschleunigung = c.Amount;
        board.Level.AyzblokkVerlangsamung = c.Amount;
        board.Move();
        EXPECT_EQ(board.Interval, c.After) << "item " << c.Item << " amount " << c.Amount;
        EXPECT_EQ(board.At({8, 8}), c.Item) << "the cell keeps its code until the redraw";
        board.Redraw();
        EXPECT_EQ(board.At({8, 8}), CellBlocked) << "the redraw puts the head's mark on it";
    }
}

TEST(Move, ShrinkingStopsAtFourAndKeepsTheRestPending) {
    TBoardFixture board;
    // Six segments heading left, with the tail at (10, 5). The first tick moves the head to (4, 5)
    // and drops one segment, so the tail ends at (8, 5) and two cells come free.
    board.Lay({{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}}, -1, 0);
    board.Snake.ShrinkPending = 5;
    board.Tick();
    EXPECT_EQ(board.Snake.Length, 5);
    EXPECT_EQ(board.At({9, 5}), CellFree) << "the dropped segment's cell is freed";
    EXPECT_EQ(board.At({10, 5}), CellFree);
    board.Tick();
    board.Tick();
    // The second tick reaches length 4 with 3 units left. The third only moves, to (2, 5) through
    // (5, 5), and takes none of them.
    EXPECT_EQ(board.Snake.Length, 4);
    EXPECT_EQ(board.Snake.ShrinkPending, 3);
    EXPECT_EQ(board.Snake.Body[5], NoCellPos);
    EXPECT_EQ(board.Snake.Body[4], (TCellPos{5, 5}));
}

// While both counters are set, a move takes one unit from each and the length stays 4. The third
// move has only growth left and makes it 5.
TEST(Move, PendingGrowthAndShrinkingCancelMoveByMove) {
    TBoardFixture board = SnakeBefore(CellFree);
    board.Snake.GrowPending = 3;
    board.Snake.ShrinkPending = 2;
    board.Level.ApfelBeschleunigung = 5;
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> lengthGrowShrink = {
        {4, 2, 1}, {4, 1, 0}, {5, 0, 0}, {5, 0, 0}};
    for (const auto& [length, grow, shrink] : lengthGrowShrink) {
        board.Tick();
        EXPECT_EQ(board.Snake.Length, length);
        EXPECT_EQ(board.Snake.GrowPending, grow);
        EXPECT_EQ(board.Snake.ShrinkPending, shrink);
    }
    // Three units of growth at 5 each: 100 - 15 = 85, including the two moves whose growth was
    // cancelled.
    EXPECT_EQ(board.Interval, 85u) << "every move that takes a unit of growth speeds up";
}

// Growth asks whether the counter is nonzero, not whether it is positive. From -1 it counts away
// from zero, to -2, -3 and -4, so the growing does not end after a set number of moves.
TEST(Move, NegativeAppleLengthGrowsOnEveryMove) {
    TBoardFixture board = SnakeBefore(CellApfel);
    board.Level.ApfelVerlaengerung = -1;
    board.Tick();
    for (int move = 1; move <= 3; ++move) {
        board.Tick();
        EXPECT_EQ(board.Snake.Length, 4 + move);
        EXPECT_EQ(board.Snake.GrowPending, -1 - move);
    }
}

TEST(Move, GrowthCounterWrapsInsteadOfOverflowing) {
    TBoardFixture board = SnakeBefore(CellFree);
    board.Snake.GrowPending = INT_MIN;
    board.Move();
    // Taking a unit from INT_MIN must give INT_MAX by defined arithmetic, since overflow of a
    // signed int is undefined in C++.
    EXPECT_EQ(board.Snake.GrowPending, INT_MAX);
    EXPECT_EQ(board.Snake.Length, 5);
}

TEST(Move, HeadMayFollowItsTailIntoTheOldAndTheNewTailCell) {
    // Round a square, heading down onto (5, 6): the cell the tail leaves in this move, or with
    // one segment more, the cell the tail moves to in it.
    const struct {
        std::vector<TCellPos> Cells;
        TCellPos Tail; // after the move
    } cases[] = {
        {{{5, 5}, {6, 5}, {6, 6}, {5, 6}}, {6, 6}},
        {{{5, 5}, {6, 5}, {6, 6}, {5, 6}, {4, 6}}, {5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Cells.size() << " segments");
        TBoardFixture board;
        board.Lay(c.Cells, 0, 1);
        board.Tick();
        EXPECT_FALSE(board.Snake.Dead);
        EXPECT_EQ(board.Snake.Body[1], (TCellPos{5, 6}));
        // With five segments, head and tail both lie on (5, 6) after the move, and the snake still
        // lives.
        EXPECT_EQ(board.Snake.Body[board.Snake.Length], c.Tail);
    }
}

TEST(Move, ItemOnTheOldTailCellStillWorks) {
    TBoardFixture board;
    board.Lay({{5, 5}, {6, 5}, {6, 6}, {5, 6}}, 0, 1);
    // Set after Lay, whose redraw frees the tail's cell and would wipe the apple out.
    board.At({5, 6}) = CellApfel; // placed on the tail by this tick's draws
    board.Level.ApfelVerlaengerung = 2;
    board.Tick();
    EXPECT_EQ(board.Snake.GrowPending, 2);
}

// The head still steps onto the cell that kills it, so segment 1 ends there. In the last case (5,
// 6) holds segment 4 before the move and segment 5 of 6 after it; being neither the old nor the
// new tail, it is deadly.
TEST(Move, DeathOnTheFrameAndOnASegment) {
    struct TCase {
        std::vector<TCellPos> Cells;
        int32_t DirX, DirY;
        TCellPos DeadAt;
    } cases[] = {
        {{{1, 8}, {2, 8}, {3, 8}, {4, 8}}, -1, 0, {0, 8}},
        {{{20, 3}, {19, 3}, {18, 3}, {17, 3}}, 1, 0, {21, 3}},
        {{{4, 1}, {4, 2}, {4, 3}, {4, 4}}, 0, -1, {4, 0}},
        {{{9, 15}, {9, 14}, {9, 13}, {9, 12}}, 0, 1, {9, 16}},
        {{{5, 5}, {6, 5}, {6, 6}, {5, 6}, {4, 6}, {4, 5}}, 0, 1, {5, 6}},
    };
    for (const auto& c : cases) {
        TBoardFixture board;
        board.Lay(c.Cells, c.DirX, c.DirY);
        board.Move();
        EXPECT_TRUE(board.Snake.Dead) << c.DeadAt.X << "," << c.DeadAt.Y;
        EXPECT_EQ(board.Snake.Body[1], c.DeadAt);
    }
}

TEST(Move, TheLongestSnakeStopsGrowingInsideItsBody) {
    TBoardFixture board;
    board.Snake.Body.fill(NoCellPos);
    for (int32_t i = 1; i <= MaxLength; ++i)
        board.Snake.Body[i] = TCellPos{5 + i % 2, 5}; // back and forth between two cells
    board.Snake.Length = MaxLength;
    // Heading down takes the head from (6, 5) to the free cell (6, 6), away from the two cells the
    // body fills.
    board.Snake.DirX = 0;
    board.Snake.DirY = 1;
    board.Snake.GrowPending = 10;
    board.Move();
    EXPECT_EQ(board.Snake.Length, MaxLength);
    EXPECT_EQ(board.Snake.GrowPending, 10);
    // At full length the entry after the tail must stay the terminator, so growth is refused and
    // its counter keeps all 10 units.
    EXPECT_EQ(board.Snake.Body[MaxLength + 1], NoCellPos);
}

// The lock allows one turn per move, so a move has to lift it or the snake could not be steered
// again.
TEST(Move, MoveReleasesTheTurnLock) {
    TBoardFixture board;
    board.Snake.Turned = true;
    board.Move();
    EXPECT_FALSE(board.Snake.Turned);
}
