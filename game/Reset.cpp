/*
 * Puts the grid and the snakes into their state at the start of a round. Each reset empties the
 * bodies, rebuilds the grid and then lays out four segments per snake. PlaceStartSnake writes only
 * Body[1] to Body[4], so the clearing must come first.
 */
#include "game/Reset.h"

namespace {

void ClearBody(TWurm& s) {
    s.Body.fill(NoCellPos);
}

// With the head in column 9 and dirX -1, the segments take columns 9, 10, 11 and 12.
void PlaceStartSnake(TWurm& s, TCellPos head, int32_t dirX) {
    // The body trails away from the direction of travel.
    for (int32_t i = 0; i < 4; ++i)
        s.Body[i + 1] = TCellPos{head.X - i * dirX, head.Y};
    s.Length = 4;
    s.GrowPending = 0;
    s.ShrinkPending = 0;
    s.DirX = dirX;
    s.DirY = 0;
    s.Dead = false;
    s.Turned = false;
    s.Beers = 0;
}

} // namespace

void ResetFeld(TFeld& feld) {
    for (int32_t x = 0; x < BoardColumns; ++x)
        for (int32_t y = 0; y < BoardRows; ++y) {
            const bool frame = x == 0 || y == 0 || x == LastColumn || y == LastRow;
            feld[x][y] = frame ? CellBlocked : CellFree;
        }
}

void ResetSinglePlayer(TFeld& feld, TWurm& wurm) {
    ClearBody(wurm);
    ResetFeld(feld);
    PlaceStartSnake(wurm, TCellPos{9, 8}, -1);
}

void ResetTwoPlayer(TFeld& feld, TWurm& wurm, TWurm& wurm2) {
    ClearBody(wurm);
    ClearBody(wurm2);
    ResetFeld(feld);
    // Back to back in row 8, tails in columns 10 and 11.
    PlaceStartSnake(wurm, TCellPos{7, 8}, -1);
    PlaceStartSnake(wurm2, TCellPos{14, 8}, 1);
}
