/*
 * Turns one 64-bit seed into a stream of 32-bit words and cuts each down to a requested range.
 * Seeding fills the four state words and each draw scrambles them in place, so the same seed and
 * calls repeat the same numbers.
 */
#include "game/Random.h"

namespace {

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// splitmix64 spreads any seed, even 0, over the whole state.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

void TRandom::Seed(uint64_t seed) {
    // The two outputs always differ, so the state is never all zero, which Next could not leave.
    for (int i = 0; i < 4; i += 2) {
        const uint64_t v = SplitMix(seed);
        State[i] = static_cast<uint32_t>(v);
        State[i + 1] = static_cast<uint32_t>(v >> 32);
    }
}

uint32_t TRandom::Next() {
    const uint32_t result = Rotl(State[1] * 5, 7) * 9;
    const uint32_t t = State[1] << 9;
    State[2] ^= State[0];
    State[3] ^= State[1];
    State[1] ^= State[2];
    State[0] ^= State[3];
    State[2] ^= t;
    State[3] = Rotl(State[3], 11);
    return result;
}

uint32_t TRandom::Below(uint32_t n) {
    if (n <= 1)
        return 0;
    // Lemire's multiply-and-reject: uniform without a division on the common path.
    uint64_t m = uint64_t{Next()} * n;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < n) {
        // This is 2^32 mod n: for n = 20 it is 16, so low halves 0 to 15 are drawn again.
        const uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            m = uint64_t{Next()} * n;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}
