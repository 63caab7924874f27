#pragma once
// A board and a snake without a window: the move step paints into a list instead of a picture.

#include "game/Move.h"
#include "game/Reset.h"
#include "paint/DrawWurm.h"
#include "paint/TileNames.h"

#include <string>
#include <vector>

struct TPainted {
    std::string Name;
    TCellPos Cell;
    friend bool operator==(const TPainted&, const TPainted&) = default;
};

class TRecordingPainter : public TTilePainter {
public:
    void PaintTile(std::string_view name, TCellPos cell) override {
        Painted.push_back({std::string(name), cell});
    }
    std::vector<TPainted> Painted;
};

// One snake on a fresh board, with the tick interval the move step may change.
class TBoardFixture final : public TMoveHost {
public:
    TBoardFixture() { ResetSinglePlayer(Feld, Snake); }

    // Lays the snake along the given cells, head first, and redraws it as a tick would.
    void Lay(const std::vector<TCellPos>& cells, int32_t dirX, int32_t dirY) {
        Snake.Body.fill(NoCellPos);
        int32_t i = 1;
        for (TCellPos c : cells)
            Snake.Body[i++] = c;
        Snake.Length = static_cast<int32_t>(cells.size());
        Snake.DirX = dirX;
        Snake.DirY = dirY;
        Redraw();
    }

    void Redraw() { DrawWholeSnake(Snake, YellowSkin, Feld, Painter); }
    void Move() { MoveStep(Snake, Feld, Level, *this); }
    // Moves, then redraws unless the snake died: one tick of a round.
    void Tick() {
        Move();
        if (!Snake.Dead)
            Redraw();
    }
    int32_t& At(TCellPos c) { return Feld[c.X][c.Y]; }

    void PaintTile(std::string_view name, TCellPos cell) override { Painter.PaintTile(name, cell); }
    void DrawSnakeSegment(int32_t index) override {
        DrawSegment(Snake, index, YellowSkin, Feld, Painter);
    }
    uint32_t TickInterval() const override { return Interval; }
    void SetTickInterval(uint32_t ms) override {
        Interval = ms;
        ++IntervalChanges;
    }

    TFeld Feld{};
    TWurm Snake{};
    TDifficulty Level{};
    TRecordingPainter Painter;
    uint32_t Interval = 100;
    int IntervalChanges = 0;
};
