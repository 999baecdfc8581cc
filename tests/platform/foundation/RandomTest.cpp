// Random numbers from a replaceable source.
#include "platform/foundation/Random.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <set>

TEST(RandomTest, InjectedSourceDrivesTheNumbersUntilRestored) {
    std::vector<uint32_t> values{300, 7, 255};
    size_t at = 0;
    pf::random::setSource([&] { return values[at++ % values.size()]; });
    EXPECT_EQ(pf::random::uniform(256), 44u);
    EXPECT_EQ(pf::random::uniform(256), 7u);
    EXPECT_EQ(pf::random::next(), 255u);
    EXPECT_EQ(pf::random::uniform(0), 0u);

    pf::random::setSource({});
    std::set<uint32_t> seen;
    for (int i = 0; i < 64; ++i) {
        const uint32_t v = pf::random::uniform(128);
        EXPECT_LT(v, 128u);
        seen.insert(v);
    }
    EXPECT_GT(seen.size(), 8u);
}
