#pragma once

#include <cstdint>

namespace engine {

// A seedable 32-bit random source (PCG32). The same seed gives the same sequence on every
// machine, which the headless host relies on for repeatable runs.
class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }

    void setSeed(uint64_t seed);
    uint32_t nextUInt32();
    // Uniform in [0, 1).
    float nextFloat();
    // Uniform in [-1, 1).
    float nextSignedFloat() { return nextFloat() * 2.0f - 1.0f; }

    // The process-wide source the game draws from; hosts seed it with --seed.
    static Random& shared();

private:
    uint64_t m_state = 0;
    uint64_t m_increment = 0;
};

}  // namespace engine
