#include "core/binary_heap.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "support/alloc_counter.h"

namespace DEC2DZarn {
namespace binary_heap_test {
namespace {

struct Candidate {
  std::int32_t score;
  std::uint32_t id;
};

int ByScore(const Candidate* a, const Candidate* b) { return a->score - b->score; }

TEST(BinaryHeap, InPlaceSortLeavesReverseCompareOrder) {
  std::mt19937 rng(3);
  for (int n : {0, 1, 2, 7, 64}) {
    std::vector<Candidate> v(n);
    for (int i = 0; i < n; ++i) v[i] = Candidate{static_cast<std::int32_t>(rng() % 50), static_cast<std::uint32_t>(i)};
    std::vector<int> expected;
    for (const Candidate& c : v) expected.push_back(c.score);
    std::sort(expected.rbegin(), expected.rend());
    testkit::AllocationCounter counter;
    BinaryHeap<Candidate> heap(v.data(), static_cast<unsigned>(n), ByScore);
    for (int i = 0; i < n; ++i) heap.Push();
    EXPECT_EQ(static_cast<unsigned>(n), heap.count);
    for (int i = 0; i < n; ++i) heap.Pop();
    EXPECT_EQ(0u, counter.Count());
    std::vector<int> got;
    for (const Candidate& c : v) got.push_back(c.score);
    EXPECT_EQ(expected, got);
  }
}

TEST(BinaryHeap, PopLeavesTheTopJustPastTheHeap) {
  Candidate storage[4];
  BinaryHeap<Candidate> heap(storage, 3, ByScore);
  EXPECT_TRUE(heap.PushBounded(Candidate{5, 1}));
  EXPECT_TRUE(heap.PushBounded(Candidate{2, 2}));
  EXPECT_TRUE(heap.PushBounded(Candidate{9, 3}));
  EXPECT_FALSE(heap.PushBounded(Candidate{1, 4}));  // full: refused, nothing written
  EXPECT_EQ(3u, heap.count);
  EXPECT_EQ(2, storage[0].score);
  heap.Pop();
  EXPECT_EQ(2, storage[2].score);
  EXPECT_EQ(5, storage[0].score);
}

TEST(BinaryHeap, EqualElementsStayInPlaceApartFromTheTopSwaps) {
  Candidate storage[5];
  for (std::uint32_t i = 0; i < 5; ++i) storage[i] = Candidate{1, i};
  BinaryHeap<Candidate> heap(storage, 5, ByScore);
  for (int i = 0; i < 5; ++i) heap.Push();
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(i, storage[i].id);  // pushes of ties do not move
  heap.Pop();  // swaps the top with the last, then the tie stops the sift
  EXPECT_EQ(4u, storage[0].id);
  EXPECT_EQ(0u, storage[4].id);
  EXPECT_EQ(1u, storage[1].id);
}

// The inlined sort against the word-wise heap it replaces (the oracle): every element, equal ones
// included, must end in the same place, for small and large arrays, few and many distinct keys, and
// a comparison that differs from a plain subtraction's sign (descending, as the callers use it).
TEST(BinaryHeap, InlinedSortLeavesEveryElementWhereTheHeapDoes) {
  std::mt19937 rng(5);
  int (*const descending)(const Candidate*, const Candidate*) = [](const Candidate* a, const Candidate* b) {
    return (a->score < b->score) - (a->score > b->score);
  };
  for (int trial = 0; trial < 2000; ++trial) {
    const unsigned n = trial < 40 ? static_cast<unsigned>(trial) : rng() % 200;
    const std::int32_t keys = trial % 3 == 0 ? 3 : (trial % 3 == 1 ? 20 : 100000);
    std::vector<Candidate> heapSorted(n);
    for (unsigned i = 0; i < n; ++i) heapSorted[i] = Candidate{static_cast<std::int32_t>(rng() % keys) - keys / 2, i};
    std::vector<Candidate> inlined = heapSorted;
    auto compare = trial % 2 == 0 ? ByScore : descending;
    BinaryHeap<Candidate> heap(heapSorted.data(), n, compare);
    CommonBinaryHeap& wordWise = heap;
    for (unsigned i = 0; i < n; ++i) wordWise.Push();
    for (unsigned i = 0; i < n; ++i) wordWise.Pop();
    HeapSortInPlace(inlined.data(), n, [compare](const Candidate* a, const Candidate* b) { return compare(a, b); });
    for (unsigned i = 0; i < n; ++i) {
      ASSERT_EQ(inlined[i].score, heapSorted[i].score) << "trial " << trial << " at " << i;
      ASSERT_EQ(inlined[i].id, heapSorted[i].id) << "trial " << trial << " at " << i;
    }
  }
}

// The typed push and pop against the word-wise ones of the base heap (the oracle): random runs of
// pushes and pops, ties and one- to three-word elements, leave both arrays equal after every step.
template <typename T>
void TypedAgainstWordWise(std::mt19937& rng, int (*compare)(const T*, const T*), T (*make)(std::mt19937&, unsigned)) {
  for (int trial = 0; trial < 400; ++trial) {
    const unsigned capacity = 1 + rng() % 120;
    std::vector<T> typedStore(capacity + 1), wordStore(capacity + 1);
    BinaryHeap<T> typed(typedStore.data(), capacity, compare);
    BinaryHeap<T> plain(wordStore.data(), capacity, compare);
    CommonBinaryHeap& wordWise = plain;
    for (unsigned step = 0; step < 3 * capacity; ++step) {
      if (typed.count < capacity && rng() % 3 != 0) {
        const T element = make(rng, step);
        if (rng() % 2 == 0) {
          typedStore[typed.count] = element;
          wordStore[plain.count] = element;
          typed.Push();
          wordWise.Push();
        } else {
          typed.Push(&element);
          wordWise.Push(&element);
        }
      } else {
        typed.Pop();
        wordWise.Pop();
      }
      ASSERT_EQ(typed.count, plain.count);
      ASSERT_EQ(0, std::memcmp(typedStore.data(), wordStore.data(), sizeof(T) * typedStore.size()))
          << "trial " << trial << " step " << step;
    }
  }
}

TEST(BinaryHeap, TypedPushAndPopMoveEveryElementAsTheWordWiseHeapDoes) {
  std::mt19937 rng(17);
  TypedAgainstWordWise<std::uint32_t>(
      rng, [](const std::uint32_t* a, const std::uint32_t* b) { return static_cast<int>(*b) - static_cast<int>(*a); },
      [](std::mt19937& r, unsigned) { return static_cast<std::uint32_t>(r() % 40); });
  TypedAgainstWordWise<Candidate>(rng, ByScore, [](std::mt19937& r, unsigned i) {
    return Candidate{static_cast<std::int32_t>(r() % 7) - 3, i};
  });
  struct Wide {
    std::int64_t key;
    std::uint32_t id;
    std::uint32_t pad;
  };
  TypedAgainstWordWise<Wide>(
      rng, [](const Wide* a, const Wide* b) { return a->key > b->key ? 1 : -1; },
      [](std::mt19937& r, unsigned i) { return Wide{static_cast<std::int64_t>(r() % 1000) << 33, i, 0}; });
}

}  // namespace
}  // namespace binary_heap_test
}  // namespace DEC2DZarn
