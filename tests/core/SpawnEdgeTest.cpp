// An item finds the last free cell wherever on the playing area it lies, its edges included.

#include "Fixtures.h"
#include "game/Spawn.h"

#include <gtest/gtest.h>

TEST(Spawn, FindsTheOnlyFreeCellAnywhereInThePlayingArea) {
    const TCellPos onlyFree[] = {{1, 1}, {20, 1}, {1, 15}, {20, 15}, {10, 15}, {20, 8}, {7, 4}};
    for (const TCellPos cell : onlyFree) {
        TBoardFixture board;
        for (int32_t x = 1; x <= 20; ++x)
            for (int32_t y = 1; y <= 15; ++y)
                board.At({x, y}) = CellBlocked;
        board.At(cell) = CellFree;
        TRandom random(3);
        Spawn(board.Feld, random, board.Painter, CellApfel, "APFEL");
        EXPECT_EQ(board.At(cell), CellApfel) << cell.X << "," << cell.Y;
        EXPECT_EQ(board.Painter.Painted, (std::vector<TPainted>{{"APFEL", cell}}))
            << cell.X << "," << cell.Y;
    }
}
