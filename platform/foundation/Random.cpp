/*
 * Hands out 32-bit numbers from one process-wide source that setSource can replace, falling back
 * to Qt's global generator while it is empty; Sequence draws only from its own seeded state.
 */
#include "platform/foundation/Random.h"

#include <QRandomGenerator>

namespace pf::random {

namespace {
std::function<uint32_t()>& source() {
    static std::function<uint32_t()> s;
    return s;
}
}  // namespace

uint32_t next() {
    if (source()) return source()();
    return QRandomGenerator::global()->generate();
}

// Taken by remainder: a bound of 10 turns 37 into 7.
uint32_t uniform(uint32_t upperBound) { return upperBound == 0 ? 0 : next() % upperBound; }

void setSource(std::function<uint32_t()> source_) { source() = std::move(source_); }

// SplitMix64: every seed, 0 included, gives a well-spread sequence.
uint32_t Sequence::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Keeps the high 32 bits of the mixed 64-bit value.
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

}  // namespace pf::random
