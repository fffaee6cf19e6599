#include "core/binary_heap.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "support/alloc_counter.h"

namespace DEC2DZarn {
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

}  // namespace
}  // namespace DEC2DZarn

// ---- The swapping heap the hole-moving one replaced, kept as the reference. ----
namespace DEC2DZarn {
namespace {

template <typename T>
struct ReferenceHeap {
  std::vector<T>& v;
  int (*compare)(const T*, const T*);
  unsigned count = 0;
  T* At(unsigned k) { return &v[k - 1]; }
  void Push() {
    unsigned k = ++count;
    while (k > 1 && compare(At(k), At(k / 2)) < 0) std::swap(*At(k), *At(k / 2)), k /= 2;
  }
  void Pop() {
    if (count == 0) return;
    std::swap(*At(1), *At(count));
    --count;
    unsigned k = 1;
    while (2 * k + 1 <= count) {
      const unsigned c = compare(At(2 * k + 1), At(2 * k)) < 0 ? 2 * k + 1 : 2 * k;
      if (compare(At(c), At(k)) >= 0) return;
      std::swap(*At(c), *At(k));
      k = c;
    }
    if (2 * k == count && compare(At(2 * k), At(k)) < 0) std::swap(*At(2 * k), *At(k));
  }
};

// Wider than the hole's buffer: the swapping form serves it.
struct Wide {
  std::int32_t score;
  std::uint32_t id;
  std::uint32_t pad[16];
};
int WideByScore(const Wide* a, const Wide* b) { return a->score - b->score; }

template <typename T>
void ExpectSameArrays(int (*compare)(const T*, const T*), std::mt19937& rng) {
  for (int trial = 0; trial < 300; ++trial) {
    const unsigned capacity = 1 + rng() % 40;
    std::vector<T> fast(capacity), slow(capacity);
    for (unsigned i = 0; i < capacity; ++i) {
      T e{};
      e.score = static_cast<std::int32_t>(rng() % 6);  // many ties: placement order shows
      e.id = i;
      fast[i] = slow[i] = e;
    }
    BinaryHeap<T> heap(fast.data(), capacity, compare);
    ReferenceHeap<T> reference{slow, compare};
    for (int op = 0; op < 120; ++op) {
      if (heap.count < capacity && (heap.count == 0 || rng() % 3 != 0)) {
        T e{};
        e.score = static_cast<std::int32_t>(rng() % 6);
        e.id = 1000 + static_cast<std::uint32_t>(op);
        fast[heap.count] = slow[reference.count] = e;
        heap.Push();
        reference.Push();
      } else {
        heap.Pop();
        reference.Pop();
      }
      ASSERT_EQ(heap.count, reference.count);
      for (unsigned i = 0; i < capacity; ++i) {
        ASSERT_EQ(fast[i].score, slow[i].score) << "trial " << trial << " op " << op << " at " << i;
        ASSERT_EQ(fast[i].id, slow[i].id) << "trial " << trial << " op " << op << " at " << i;
      }
    }
  }
}

TEST(BinaryHeap, EveryPlacementAsTheSwappingHeapLeavesIt) {
  std::mt19937 rng(17);
  ExpectSameArrays<Candidate>(ByScore, rng);
  ExpectSameArrays<Wide>(WideByScore, rng);
}

}  // namespace
}  // namespace DEC2DZarn
