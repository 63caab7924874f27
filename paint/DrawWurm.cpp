/*
 * Paints snake segments and updates the grid to match, which is how MeetCell finds bodies blocked.
 */
#include "paint/DrawWurm.h"

#include "paint/TileNames.h"

void DrawSegment(const TWurm& s, int32_t i, std::string_view ownSkin, TFeld& feld,
                 TTilePainter& painter) {
    const TCellPos seg = s.Body[i];
    painter.PaintTile(TileName(s, i, ownSkin), seg);
    if (i == s.Length) {
        const TCellPos tail = s.Body[s.Length];
        if (IsOnBoard(tail))
            feld[tail.X][tail.Y] = CellFree;
    } else if (IsOnBoard(seg)) {
        feld[seg.X][seg.Y] = CellBlocked;
    }
}

void DrawWholeSnake(const TWurm& s, std::string_view ownSkin, TFeld& feld, TTilePainter& painter) {
    // The tail is handled last, so a cell it shared with another segment would end up free.
    for (int32_t i = 1; i <= s.Length; ++i)
        DrawSegment(s, i, ownSkin, feld, painter);
}
