// What the board picture shows after each tick: the snake as it now lies and nothing of where it
// was, however it grew or shrank on the way.

#include "Fixtures.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using TCellKey = std::pair<int32_t, int32_t>;

// The cells whose last painted tile is not the empty one.
std::set<TCellKey> ShownCells(const TRecordingPainter& painter) {
    std::map<TCellKey, std::string> last;
    for (const auto& p : painter.Painted)
        last[{p.Cell.X, p.Cell.Y}] = p.Name;
    std::set<TCellKey> shown;
    for (const auto& [cell, name] : last)
        if (name != "DUMMY")
            shown.insert(cell);
    return shown;
}

std::set<TCellKey> BodyCells(const TWurm& s) {
    std::set<TCellKey> cells;
    for (int32_t i = 1; i <= s.Length; ++i)
        cells.insert({s.Body[i].X, s.Body[i].Y});
    return cells;
}

} // namespace

TEST(BoardPicture, ShowsTheSnakeAndNothingItLeftBehind) {
    struct TCase {
        const char* Name;
        int32_t Grow, Shrink;
        int32_t Length; // after two ticks
    } cases[] = {
        {"a plain move", 0, 0, 6},
        {"growing", 2, 0, 8},
        {"shrinking drops a segment", 0, 1, 5},
        {"shrinking cancels growing", 1, 1, 6},
        {"shrinking down to four", 0, 5, 4},
    };
    for (const auto& c : cases) {
        TBoardFixture board;
        board.Lay({{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}}, -1, 0);
        board.Snake.GrowPending = c.Grow;
        board.Snake.ShrinkPending = c.Shrink;
        for (int tick = 0; tick < 2; ++tick) {
            board.Tick();
            EXPECT_EQ(ShownCells(board.Painter), BodyCells(board.Snake))
                << c.Name << ", tick " << tick + 1;
        }
        EXPECT_EQ(board.Snake.Length, c.Length) << c.Name;
    }
}
