#pragma once
#include "game/TilePainter.h"

#include <cstdint>
#include <string_view>

// Paints segment i of a snake and refreshes its cell in the grid: the tail's cell becomes free, so
// a head may follow a tail, and every other segment's cell becomes blocked.
void DrawSegment(const TWurm& s, int32_t i, std::string_view ownSkin, TFeld& feld,
                 TTilePainter& painter);

// Every segment, head first; a length below 1 draws nothing.
void DrawWholeSnake(const TWurm& s, std::string_view ownSkin, TFeld& feld, TTilePainter& painter);
