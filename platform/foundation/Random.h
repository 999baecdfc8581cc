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

}  // namespace pf::random
