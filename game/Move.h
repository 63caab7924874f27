#pragma once
#include "game/TilePainter.h"

#include <cstdint>

// What a move needs from the window: the board picture, the snake's own segment painter, and the
// single-player tick timer whose interval the items change.
class TMoveHost : public TTilePainter {
public:
    // Draws segment index of the moving snake in its own skin.
    virtual void DrawSnakeSegment(int32_t index) = 0;
    virtual uint32_t TickInterval() const = 0;
    virtual void SetTickInterval(uint32_t ms) = 0;

protected:
    ~TMoveHost() = default;
};

// Growth stops here: the entry after the tail must still hold the terminator.
constexpr int32_t MaxLength = BodyEntries - 2;

// Apple growth quickens the pace only while the interval is above this.
constexpr uint32_t AppleSpeedUpFloor = 50;

// One move of a snake: pending growth or shrinking, the shift, the head's step, the new tail, and
// what the head ran into. The new head is neither drawn nor marked: the full redraw does that.
void MoveStep(TWurm& s, TFeld& feld, const TDifficulty& d, TMoveHost& host);
