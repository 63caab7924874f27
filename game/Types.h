#pragma once
// The whole game model: the board grid, the snake record and the level's values. Plain records,
// no behaviour; the rules that change them live beside this file.

#include <array>
#include <cstdint>

// A cell of the board: column X from the left, row Y from the top.
struct TCellPos {
    int32_t X;
    int32_t Y;
    friend bool operator==(const TCellPos&, const TCellPos&) = default;
};

// Marks a body entry that holds no segment: the entry before the head and every one after the tail.
constexpr int32_t NoCell = -1337;
constexpr TCellPos NoCellPos{NoCell, NoCell};

// Cell codes of the grid.
constexpr int32_t CellFree = 0; // also the cell under each snake's tail
constexpr int32_t CellBlocked = 1;
constexpr int32_t CellApfel = 2;
constexpr int32_t CellBier = 3;
constexpr int32_t CellAyzblokk = 4;

// The board: 22 x 17 cells, the outer ring is the frame, the 20 x 15 inside is the playing area.
constexpr int32_t BoardColumns = 22;
constexpr int32_t BoardRows = 17;
constexpr int32_t LastColumn = BoardColumns - 1;
constexpr int32_t LastRow = BoardRows - 1;
constexpr int32_t TileSize = 16;

// The grid is declared 101 x 101, as it always was, though only the board's cells are ever used.
constexpr int32_t GridSpan = 101;
using TFeld = std::array<std::array<int32_t, GridSpan>, GridSpan>;

constexpr bool IsOnBoard(TCellPos c) {
    return c.X >= 0 && c.X < BoardColumns && c.Y >= 0 && c.Y < BoardRows;
}

constexpr int32_t BodyEntries = 1338; // Body[0..1337]
constexpr int32_t MinShrinkLength = 4;

struct TWurm {
    std::array<TCellPos, BodyEntries> Body; // Body[1] is the head, Body[Length] the tail
    int32_t DirX;
    int32_t DirY;
    int32_t GrowPending;
    int32_t Length;
    bool Dead;
    bool Turned; // a turn was taken since the last move: one turn per move
    int32_t Beers;
    int32_t ShrinkPending;
};

// One level's nine values, in the order they are read from the settings file.
struct TDifficulty {
    int32_t Anfangsgeschwindigkeit;
    int32_t BierVerkuerzung;
    int32_t BierHaeufigkeit;
    int32_t BierBeschleunigung;
    int32_t AyzblokkVerlangsamung;
    int32_t AyzblokkHaeufigkeit;
    int32_t ApfelVerlaengerung;
    int32_t ApfelHaeufigkeit;
    int32_t ApfelBeschleunigung;
};
