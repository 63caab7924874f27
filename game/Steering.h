#pragma once
#include "game/Types.h"

// The four ways a key can steer a snake.
enum class TTurn { Left, Right, Up, Down };

// Sets the direction of the snake's next move unless it already turned since its last move or
// already runs along that axis: one turn per move, and never straight back into itself.
void Steer(TWurm& s, TTurn turn);
