#pragma once
#include <cstdint>

// The game's random source: a small, fast generator (xoshiro128**) seeded once per run.
class TRandom {
public:
    explicit TRandom(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    // A uniform integer in [0, n), n taken as an unsigned 32-bit number; 0 when n is 0 or 1.
    uint32_t Below(uint32_t n);

private:
    uint32_t Next();
    uint32_t State[4];
};
