/*
 * Checks that the counter sees vector growth, make_unique and malloc, stays at zero when nothing
 * is allocated, and keeps nested counts apart.
 */
#include "support/alloc_counter.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace alloc_counter_test {

TEST(AllocationCounter, CatchesVectorPush) {
  std::vector<int> v;
  testkit::AllocationCounter counter;
  v.push_back(1);
  EXPECT_GE(counter.Count(), 1u);
}

TEST(AllocationCounter, PassesAllocationFreeScope) {
  std::vector<int> v;
  // Reserved before the counter starts, so the sixteen pushes need no growth.
  v.reserve(16);
  int sum = 0;
  testkit::AllocationCounter counter;
  for (int i = 0; i < 16; ++i) v.push_back(i);
  for (int x : v) sum += x;
  EXPECT_EQ(120, sum);
  EXPECT_EQ(0u, counter.Count());
}

TEST(AllocationCounter, CountsMallocWhenItCan) {
  testkit::AllocationCounter counter;
  // The volatile pointer keeps the compiler from removing the otherwise unused malloc and free
  // pair.
  void* volatile p = std::malloc(32);
  std::free(p);
  EXPECT_EQ(testkit::CountsMalloc() ? 1u : 0u, counter.Count());
}

TEST(AllocationCounter, ResetAndNesting) {
  testkit::AllocationCounter outer;
  auto a = std::make_unique<int>(1);
  {
    testkit::AllocationCounter inner;
    EXPECT_EQ(0u, inner.Count());
    auto b = std::make_unique<int>(2);
    EXPECT_GE(inner.Count(), 1u);
  }
  // The inner scope's allocation belongs to the outer count as well.
  EXPECT_GE(outer.Count(), 2u);
  outer.Reset();
  EXPECT_EQ(0u, outer.Count());
}

}  // namespace alloc_counter_test
