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

uint32_t uniform(uint32_t upperBound) { return upperBound == 0 ? 0 : next() % upperBound; }

void setSource(std::function<uint32_t()> source_) { source() = std::move(source_); }

}  // namespace pf::random
