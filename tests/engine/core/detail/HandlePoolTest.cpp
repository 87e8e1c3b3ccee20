// The index-and-generation pool behind object handles and tween handles.
#include <gtest/gtest.h>

#include "engine/core/detail/HandlePool.h"

namespace qe::test {
namespace {

TEST(HandlePoolTest, AFreedIdStaysStaleThroughReuse) {
    HandlePool<> pool;
    const uint32_t a = pool.Allocate();
    const uint32_t b = pool.Allocate();
    const uint32_t genA = pool.Generation(a);
    EXPECT_TRUE(pool.Valid(a, genA));
    EXPECT_EQ(pool.Count(), 2u);

    pool.Free(a);
    EXPECT_FALSE(pool.Valid(a, genA));
    // Even the slot's current generation fails while it is free, so validity depends on the slot
    // being live as well as on matching numbers.
    EXPECT_FALSE(pool.Valid(a, pool.Generation(a))) << "a free slot validates no generation";
    pool.Free(a);  // twice: no second entry on the free list
    EXPECT_EQ(pool.Count(), 1u);

    const uint32_t again = pool.Allocate();
    EXPECT_EQ(again, a) << "the freed slot is reused";
    EXPECT_NE(pool.Generation(again), genA);
    EXPECT_FALSE(pool.Valid(a, genA)) << "the old id still reads stale";
    EXPECT_TRUE(pool.Valid(again, pool.Generation(again)));
    EXPECT_NE(pool.Allocate(), b) << "a second allocation gets a new slot, not a live one";
    EXPECT_EQ(pool.Count(), 3u);
    // Slots a, b and one new one. Had the second Free queued a again, the last Allocate would have
    // handed a out twice and capacity would have stayed at 2.
    EXPECT_EQ(pool.Capacity(), 3u);

    // Index 0 is in use here, so it is generation 0 that gets refused.
    EXPECT_FALSE(pool.Valid(0, 0)) << "a zeroed id is never valid";
    EXPECT_FALSE(pool.Valid(99, 1)) << "nor one past the end";
}

TEST(HandlePoolTest, FreedSlotsComeBackLastFreedFirst) {
    HandlePool<> pool;
    for (int i = 0; i < 4; ++i) pool.Allocate();
    // Freeing 1, 3, 2 gives back 2, 3, 1; the fourth Allocate finds nothing free and grows the
    // pool to index 4, since 0 was never freed.
    for (uint32_t i : {1u, 3u, 2u}) pool.Free(i);
    std::vector<uint32_t> order;
    for (int i = 0; i < 4; ++i) order.push_back(pool.Allocate());
    EXPECT_EQ(order, (std::vector<uint32_t>{2, 3, 1, 4}));
}

}  // namespace
}  // namespace qe::test
