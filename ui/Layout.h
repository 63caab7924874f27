#pragma once
// Where the window shows what: the round's caption and the menu panel in the client area, the
// menu's entries, level line and logo in the panel. The window tests read their screenshots by
// these same boxes.

#include "game/Types.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace Layout {
constexpr QSize ClientSize{BoardColumns * TileSize, BoardRows* TileSize};
constexpr QRect RoundCaption{24, 55, 304, 38}; // "game over" and the results of two players
constexpr QRect Panel{16, 16, 320, 240};
// In the panel:
constexpr QRect Einzelspieler{8, 91, 304, 29};
constexpr QRect Mehrspieler{8, 111, 304, 29};
constexpr QRect Schwierigkeitsgrad{8, 131, 304, 29};
constexpr QRect Beenden{8, 160, 304, 29};
constexpr QRect LevelLine{8, 147, 304, 17}; // "einfach - normal - schwer", under the marks
constexpr QRect Logo{126, 56, 105, 105};    // its picture at the top left
} // namespace Layout
