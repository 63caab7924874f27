/*
 * Checks which keys may change a snake's heading between two moves. Keys go to Steer one after
 * another with no move between them, so the first accepted turn sets Turned and the later ones are
 * ignored. A key along the current axis, forward or back, changes nothing and leaves the lock
 * open.
 */
#include "game/Steering.h"

#include "game/Move.h"

#include <gtest/gtest.h>

namespace {

// WantTurned tells a refused key from an accepted one: after Right against a left heading it stays
// false, so a following Down still works.
struct TCase {
    const char* Name;
    int32_t DirX, DirY;
    bool Turned; // a turn was taken in this move already
    std::vector<TTurn> Keys;
    int32_t WantX, WantY;
    bool WantTurned;
};

} // namespace

TEST(Steering, OneTurnPerMoveAndNoReversal) {
    const TCase cases[] = {
        {"reversal refused", -1, 0, false, {TTurn::Right}, -1, 0, false},
        {"same axis ignored", -1, 0, false, {TTurn::Left}, -1, 0, false},
        {"turn up", -1, 0, false, {TTurn::Up}, 0, -1, true},
        {"only the first of two turns", -1, 0, false, {TTurn::Up, TTurn::Right}, 0, -1, true},
        {"refused turn does not lock", -1, 0, false, {TTurn::Right, TTurn::Down}, 0, 1, true},
        {"down from right", 1, 0, false, {TTurn::Down}, 0, 1, true},
        {"vertical reversal refused", 0, 1, false, {TTurn::Up}, 0, 1, false},
        {"left from down", 0, 1, false, {TTurn::Left, TTurn::Up}, -1, 0, true},
        {"right from up", 0, -1, false, {TTurn::Right}, 1, 0, true},
        {"locked snake ignores every key", -1, 0, true, {TTurn::Up, TTurn::Down}, -1, 0, true},
        {"locked snake ignores a turn", 0, 1, true, {TTurn::Right}, 0, 1, true},
    };
    for (const auto& c : cases) {
        // Only heading and lock are filled in; the body stays zeroed, since a turn is judged
        // without it.
        TWurm s{};
        s.DirX = c.DirX;
        s.DirY = c.DirY;
        s.Turned = c.Turned;
        for (TTurn key : c.Keys)
            Steer(s, key);
        EXPECT_EQ(s.DirX, c.WantX) << c.Name;
        EXPECT_EQ(s.DirY, c.WantY) << c.Name;
        EXPECT_EQ(s.Turned, c.WantTurned) << c.Name;
    }
}
