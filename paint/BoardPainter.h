#pragma once
#include "game/TilePainter.h"

class TImage;

// Paints onto the board picture held by an image control. Each call loads its picture by name
// into a bitmap of its own, copies the 16 x 16 square and lets the bitmap go.
class TBoardPainter final : public TTilePainter {
public:
    explicit TBoardPainter(TImage& board) : Board(board) {}
    void PaintTile(std::string_view name, TCellPos cell) override;
    // Puts the empty board back: the frame and a black playing area.
    void ResetBoard();

private:
    TImage& Board;
};
