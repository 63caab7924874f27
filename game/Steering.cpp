/*
 * Changes a snake's direction, then locks further turns until MoveStep or a reset clears Turned.
 */
#include "game/Steering.h"

void Steer(TWurm& s, TTurn turn) {
    if (s.Turned)
        return;
    const bool horizontal = turn == TTurn::Left || turn == TTurn::Right;
    // A refused turn returns before the lock, so the player can still turn this move.
    if (horizontal ? s.DirX != 0 : s.DirY != 0)
        return;
    switch (turn) {
    case TTurn::Left:
        s.DirX = -1, s.DirY = 0;
        break;
    case TTurn::Right:
        s.DirX = 1, s.DirY = 0;
        break;
    case TTurn::Up:
        s.DirX = 0, s.DirY = -1;
        break;
    case TTurn::Down:
        s.DirX = 0, s.DirY = 1;
        break;
    }
    s.Turned = true;
}
