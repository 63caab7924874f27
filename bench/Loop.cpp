/*
 * Turns a loop index into a board cell and back by arithmetic alone, so snakes are laid and
 * steered without a stored path.
 */
#include "bench/Loop.h"

namespace {

constexpr int32_t Columns = BoardColumns - 2;
constexpr int32_t ColumnRun = BoardRows - 3; // rows 2 .. 15 of each column

int32_t Wrap(int32_t index) {
    // Laying a long snake back from its head reaches negative indices, whose remainder is negative
    // in C++: -89 becomes 211.
    return (index % LoopCells + LoopCells) % LoopCells;
}

} // namespace

TCellPos LoopCell(int32_t index) {
    index = Wrap(index);
    if (index < Columns)
        return {Columns - index, 1};
    const int32_t column = (index - Columns) / ColumnRun;
    const int32_t step = (index - Columns) % ColumnRun;
    // Even columns run down and odd ones up, so index 33 is (1, 15) and 34 its neighbour (2, 15).
    const int32_t row = column % 2 == 0 ? 2 + step : 1 + ColumnRun - step;
    return {column + 1, row};
}

int32_t LoopIndex(TCellPos cell) {
    if (cell.Y == 1)
        return Columns - cell.X;
    const int32_t column = cell.X - 1;
    const int32_t step = column % 2 == 0 ? cell.Y - 2 : 1 + ColumnRun - cell.Y;
    return Columns + column * ColumnRun + step;
}

void LaySnake(TWurm& s, int32_t length, int32_t head) {
    s.Body.fill(NoCellPos);
    for (int32_t i = 1; i <= length; ++i)
        s.Body[i] = LoopCell(head - (i - 1));
    s.Length = length;
    s.GrowPending = 0;
    s.ShrinkPending = 0;
    s.Dead = false;
    s.Turned = false;
    s.Beers = 0;
    // Steering reads Body[1], so the segments must be laid first.
    SteerAlongLoop(s);
}

void SteerAlongLoop(TWurm& s) {
    const TCellPos head = s.Body[1];
    const TCellPos next = LoopCell(LoopIndex(head) + 1);
    s.DirX = next.X - head.X;
    s.DirY = next.Y - head.Y;
}
