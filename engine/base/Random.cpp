/*
 * Steps a 64-bit linear congruential state and scrambles each old state into a 32-bit output.
 */
#include "engine/base/Random.h"

namespace engine {

void Random::setSeed(uint64_t seed) {
    m_state = 0;
    // The increment must be odd for the state to run through its full period.
    m_increment = (seed << 1u) | 1u;
    nextUInt32();
    m_state += 0x853c49e6748fea9bULL ^ seed;
    nextUInt32();
}

uint32_t Random::nextUInt32() {
    const uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_increment;
    const uint32_t xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rotation = static_cast<uint32_t>(old >> 59u);
    // The mask keeps a rotation of 0 from shifting by 32, which is undefined.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::nextFloat() {
    // 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(nextUInt32() >> 8) * (1.0f / 16777216.0f);
}

Random& Random::shared() {
    static Random instance(1);
    return instance;
}

}  // namespace engine
