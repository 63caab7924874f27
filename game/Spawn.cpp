/*
 * Puts items on the board by chance. SpawnDraws rolls for each kind in turn, and a hit makes Spawn
 * pick a free cell, store the item's code and paint its picture. An item placed earlier in the
 * same call already counts as taken.
 */
#include "game/Spawn.h"

namespace {

constexpr int32_t PlayColumns = BoardColumns - 2;
constexpr int32_t PlayRows = BoardRows - 2;

bool HasFreeCell(const TFeld& feld) {
    for (int32_t x = 1; x <= PlayColumns; ++x)
        for (int32_t y = 1; y <= PlayRows; ++y)
            if (feld[x][y] == CellFree)
                return true;
    return false;
}

// A negative frequency is read as an unsigned count: -1 is one chance in 4294967295.
bool Chance(TRandom& random, int32_t frequency) {
    // Below returns 0 for both 0 and 1, so either frequency hits on every draw.
    return random.Below(static_cast<uint32_t>(frequency)) == 0;
}

} // namespace

void Spawn(TFeld& feld, TRandom& random, TTilePainter& painter, int32_t value,
           std::string_view name) {
    if (!HasFreeCell(feld))
        return;
    TCellPos cell;
    do {
        // Below(20) gives 0 to 19; adding 1 makes columns 1 to 20, inside the frame.
        cell.X = static_cast<int32_t>(random.Below(PlayColumns)) + 1;
        cell.Y = static_cast<int32_t>(random.Below(PlayRows)) + 1;
    } while (feld[cell.X][cell.Y] != CellFree);
    feld[cell.X][cell.Y] = value;
    painter.PaintTile(name, cell);
}

void SpawnDraws(TFeld& feld, TRandom& random, TTilePainter& painter, const TDifficulty& d) {
    if (Chance(random, d.ApfelHaeufigkeit))
        Spawn(feld, random, painter, CellApfel, "APFEL");
    if (Chance(random, d.BierHaeufigkeit))
        Spawn(feld, random, painter, CellBier, "KNUFFLO-BIER");
    if (Chance(random, d.AyzblokkHaeufigkeit))
        Spawn(feld, random, painter, CellAyzblokk, "AYZBLOKK");
}
