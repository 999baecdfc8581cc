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

TEST(RandomTest, ASequenceIsFixedByItsSeedAndLeavesTheSourceAlone) {
    // The first numbers of SplitMix64 for seed 0 and 1 (their upper halves), known from its
    // published reference, so that a walk's seed makes the same moves on every machine.
    const struct {
        uint64_t seed;
        uint32_t first;
    } cases[] = {{0, 0xe220a839u}, {1, 0x910a2decu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        pf::random::Sequence a(c.seed), b(c.seed);
        EXPECT_EQ(a.next(), c.first);
        b.next();
        for (int i = 0; i < 32; ++i) EXPECT_EQ(a.uniform(1000), b.uniform(1000));
    }
    pf::random::Sequence zero(0), one(1);
    std::set<uint32_t> seen;
    int same = 0;
    for (int i = 0; i < 64; ++i) {
        const uint32_t v = zero.uniform(128);
        EXPECT_LT(v, 128u);
        seen.insert(v);
        if (v == one.uniform(128)) ++same;
    }
    EXPECT_GT(seen.size(), 8u);
    EXPECT_LT(same, 8);
    EXPECT_EQ(zero.uniform(0), 0u);

    // Drawing from a sequence takes nothing from an injected source.
    int drawn = 0;
    pf::random::setSource([&] { return static_cast<uint32_t>(++drawn); });
    pf::random::Sequence(5).next();
    EXPECT_EQ(drawn, 0);
    pf::random::setSource({});
}
