#pragma once
// Random numbers for the app (colours and the like). Tests replace the source to get known values.

#include <cstdint>
#include <functional>

namespace pf::random {

// A uniformly distributed 32-bit number from the current source.
uint32_t next();
// A number below `upperBound` (0 when `upperBound` is 0).
uint32_t uniform(uint32_t upperBound);

// Replaces the source; an empty function restores the system's generator.
void setSource(std::function<uint32_t()> source);

// Numbers fixed by a seed, apart from the app's source: the same seed gives the same numbers on
// every machine (for walks that must replay).
class Sequence {
public:
    explicit Sequence(uint64_t seed) : state_(seed) {}
    uint32_t next();
    // A number below `upperBound` (0 when `upperBound` is 0).
    uint32_t uniform(uint32_t upperBound) { return upperBound == 0 ? 0 : next() % upperBound; }

private:
    uint64_t state_;
};

}  // namespace pf::random
