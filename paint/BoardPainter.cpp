/*
 * Copies named pictures into the board image, skipping cells off the board; cell (9, 8) lands at
 * pixel (144, 128).
 */
#include "paint/BoardPainter.h"

#include "toolkit/Controls.h"
#include "toolkit/Pictures.h"

void TBoardPainter::PaintTile(std::string_view name, TCellPos cell) {
    if (!IsOnBoard(cell))
        return;
    const QImage tile = LoadPicture(name);
    if (tile.isNull())
        return;
    Board.CopyRect(QPoint(cell.X * TileSize, cell.Y * TileSize), tile,
                   QRect(0, 0, TileSize, TileSize));
}

void TBoardPainter::ResetBoard() {
    Board.SetPicture(LoadPicture("HINTERGRUND"));
}
