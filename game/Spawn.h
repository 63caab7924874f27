#pragma once
#include "game/Random.h"
#include "game/TilePainter.h"

#include <cstdint>
#include <string_view>

// Places an item with the given cell code and picture on a random free cell of the playing area.
// When every cell is taken it places nothing: the search would never end.
void Spawn(TFeld& feld, TRandom& random, TTilePainter& painter, int32_t value,
           std::string_view name);

// The draws at the start of every tick: each kind appears with chance 1/n, n its frequency.
void SpawnDraws(TFeld& feld, TRandom& random, TTilePainter& painter, const TDifficulty& d);
