#include "game/Steering.h"

#include "game/Move.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    const char* Name;
    int32_t DirX, DirY;
    std::vector<TTurn> Keys;
    int32_t WantX, WantY;
    bool WantTurned;
};

} // namespace

TEST(Steering, OneTurnPerMoveAndNoReversal) {
    const TCase cases[] = {
        {"reversal refused", -1, 0, {TTurn::Right}, -1, 0, false},
        {"same axis ignored", -1, 0, {TTurn::Left}, -1, 0, false},
        {"turn up", -1, 0, {TTurn::Up}, 0, -1, true},
        {"only the first of two turns", -1, 0, {TTurn::Up, TTurn::Right}, 0, -1, true},
        {"refused turn does not lock", -1, 0, {TTurn::Right, TTurn::Down}, 0, 1, true},
        {"down from right", 1, 0, {TTurn::Down}, 0, 1, true},
        {"vertical reversal refused", 0, 1, {TTurn::Up}, 0, 1, false},
        {"left from down", 0, 1, {TTurn::Left, TTurn::Up}, -1, 0, true},
        {"right from up", 0, -1, {TTurn::Right}, 1, 0, true},
    };
    for (const auto& c : cases) {
        TWurm s{};
        s.DirX = c.DirX;
        s.DirY = c.DirY;
        for (TTurn key : c.Keys)
            Steer(s, key);
        EXPECT_EQ(s.DirX, c.WantX) << c.Name;
        EXPECT_EQ(s.DirY, c.WantY) << c.Name;
        EXPECT_EQ(s.Turned, c.WantTurned) << c.Name;
    }
}

TEST(Steering, LockedSnakeIgnoresEveryKey) {
    TWurm s{};
    s.DirX = -1;
    s.Turned = true;
    for (TTurn key : {TTurn::Up, TTurn::Down})
        Steer(s, key);
    EXPECT_EQ(s.DirX, -1);
    EXPECT_EQ(s.DirY, 0);
}
