#pragma once
// A closed path through all 300 cells of the playing area: along the top row to the left, then
// down and up the columns in turn, back to where it began. A snake of up to 300 segments can
// follow it for ever, which keeps a long snake alive for as many ticks as a measurement needs.

#include "game/Types.h"

#include <cstdint>

constexpr int32_t LoopCells = 300;

// Cell `index` of the loop, counted modulo its length.
TCellPos LoopCell(int32_t index);
int32_t LoopIndex(TCellPos cell);

// Lays a snake of `length` segments along the loop with its head on cell `head`, heading along
// the loop. The grid is not marked: the next full redraw does that.
void LaySnake(TWurm& s, int32_t length, int32_t head);

// Turns the head toward the next cell of the loop, as a player's key would.
void SteerAlongLoop(TWurm& s);
