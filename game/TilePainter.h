#pragma once
#include "game/Types.h"

#include <string_view>

// Paints a named 16 x 16 picture onto a cell of the board picture.
class TTilePainter {
public:
    virtual void PaintTile(std::string_view name, TCellPos cell) = 0;

protected:
    ~TTilePainter() = default;
};
