#pragma once
#include "game/Types.h"

// Clears the board to an empty playing area inside its frame.
void ResetFeld(TFeld& feld);

// The state half of starting a round. Neither marks the snakes in the grid nor draws anything:
// the first full redraw after the first move does that. The turn locks are cleared too, so that a
// turn taken in the menu does not swallow the player's first turn of the round.
void ResetSinglePlayer(TFeld& feld, TWurm& wurm);
void ResetTwoPlayer(TFeld& feld, TWurm& wurm, TWurm& wurm2);
