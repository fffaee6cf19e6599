/*
 * Exercises containers that work over storage the caller owns, and the pointer geometry of gray
 * images. The container tests lay a view over a local array, take it to its bounds and check the
 * view's own fields next to its answers, which pins conventions such as an end pointer that names
 * the last element. The image tests turn pointers into coordinates through the stride, walk a
 * rectangle by pointer, and derive a border from image size and margin.
 */
#include "core/containers.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/value_types.h"
#include "support/alloc_counter.h"

namespace DEC2DZarn {
namespace containers_test {
namespace {

TEST(StackInterface, EmptyFullAndRefusedPush) {
  Array<int, 3> storage{};
  StackInterface<int> s = StackInterface<int>::Over(storage);
  // Empty means top sits one slot before the storage; three pushes bring it to slot 2, where it
  // meets limit.
  EXPECT_EQ(SlotBefore(storage.element), s.top);
  EXPECT_EQ(storage.element + 2, s.limit);  // the last usable slot, not one past it
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(0u, s.Count());
  testkit::AllocationCounter counter;
  EXPECT_TRUE(s.Push(1));
  EXPECT_TRUE(s.Push(2));
  EXPECT_TRUE(s.Push(3));
  EXPECT_TRUE(s.IsFull());
  const StackInterface<int> before = s;
  EXPECT_FALSE(s.Push(4));
  EXPECT_EQ(nullptr, s.PushSlot());
  EXPECT_EQ(before.first, s.first);
  EXPECT_EQ(before.limit, s.limit);
  EXPECT_EQ(before.top, s.top);
  EXPECT_EQ(3, storage[2]);
  EXPECT_EQ(3u, s.Count());
  EXPECT_TRUE(s.Pop());
  EXPECT_EQ(2, s.Top());
  s.Clear();
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_FALSE(s.Pop());
  EXPECT_EQ(0u, counter.Count());
}

TEST(RingStackInterface, KeepsTheNewestAndIteratesBackwards) {
  Array<int, 32> storage{};
  RingStackInterface<int> ring = RingStackInterface<int>::Over(storage);
  EXPECT_EQ(storage.element + 31, ring.top);  // the first push lands in slot 0
  RingStackIterator<int> empty = ring.GetReverceIterator();
  EXPECT_TRUE(empty.empty);
  EXPECT_TRUE(empty.finished);
  // Pushes 33 to 40 overwrite 1 to 8, leaving 9 to 40, which the iterator returns newest first.
  for (int i = 1; i <= 40; ++i) ring.Push(i);
  EXPECT_EQ(32u, ring.count);
  std::vector<int> seen;
  for (RingStackIterator<int> it = ring.GetReverceIterator(); !it.finished; it.Next()) seen.push_back(it.Current());
  ASSERT_EQ(32u, seen.size());
  for (int i = 0; i < 32; ++i) EXPECT_EQ(40 - i, seen[i]);
}

TEST(RingStackInterface, PartlyFilledRingVisitsOnlyItsElements) {
  Array<int, 4> storage{};
  RingStackInterface<int> ring = RingStackInterface<int>::Over(storage);
  ring.Push(7);
  ring.Push(8);
  std::vector<int> seen;
  for (RingStackIterator<int> it = ring.GetReverceIterator(); !it.finished; it.Next()) seen.push_back(it.Current());
  EXPECT_EQ((std::vector<int>{8, 7}), seen);
}

TEST(ArrayIterator, ForwardAndBackwardRuns) {
  int v[5] = {0, 1, 2, 3, 4};
  ArrayIterator<int> one = ArrayIterator<int>::Forward(v + 2, v + 2);
  std::vector<int> seen;
  while (one.HasNext()) seen.push_back(one.Next());
  EXPECT_EQ((std::vector<int>{2}), seen);
  // Both ends are inclusive, and Index counts steps from the start of the run, so v[4] has index
  // 0.
  ArrayIterator<int> back = ArrayIterator<int>::Backward(v + 4, v + 1);
  seen.clear();
  std::vector<int> index;
  while (back.HasNext()) {
    index.push_back(back.Index());
    seen.push_back(back.Next());
  }
  EXPECT_EQ((std::vector<int>{4, 3, 2, 1}), seen);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), index);
}

TEST(VariableSizeVirtualTable, ReshapesWithinItsLargestShape) {
  int storage[17 * 17] = {};
  VariableSizeVirtualTable<int> t = VariableSizeVirtualTable<int>::Over(storage, 17, 17);
  EXPECT_EQ(289u, t.size);
  EXPECT_TRUE(t.Reshape(5, 7));
  EXPECT_EQ(35u, t.size);
  t.At(2, 3) = 9;
  // Cells are stored row by row using the current column count: column 2, row 3 is 2 + 15 = 17.
  EXPECT_EQ(9, storage[2 + 3 * 5]);
  // 18 columns exceed the 17 of the largest shape, though 36 cells would fit; a refusal keeps the
  // old shape.
  EXPECT_FALSE(t.Reshape(18, 2));
  EXPECT_EQ(5u, t.columns);
}

TEST(SharedMemoryDistributor, HandsOutAlignedTablesAndRefusesOverflow) {
  alignas(8) unsigned char area[64];
  SharedMemoryDistributor d = SharedMemoryDistributor::Over(VirtualArray<unsigned char>{area, 64}, 3);
  // Start offset 3 is rounded up to 4 for int alignment, and four ints then end at 20.
  int* table = d.Take<int>(4);
  EXPECT_EQ(reinterpret_cast<int*>(area + 4), table);
  EXPECT_EQ(20u, d.offset);
  // Twelve ints would end at 20 + 48 = 68, past 64, while eleven end exactly at 64.
  EXPECT_EQ(nullptr, d.Take<int>(12));
  EXPECT_EQ(20u, d.offset);
  EXPECT_NE(nullptr, d.Take<int>(11));
  EXPECT_EQ(64u, d.offset);
}

TEST(GrayImage, PointerToCoordinatesUsesTheStride) {
  std::uint16_t pixels[10 * 4] = {};
  GrayImage image{8, 4, 10, pixels, nullptr};
  int x = -1, y = -1;
  // The offset is 3 * 10 + 7 = 37; dividing by the width 8 instead of the stride would give row 4.
  image.ToCoordinates(image.At(7, 3), x, y);
  EXPECT_EQ(7, x);
  EXPECT_EQ(3, y);
}

TEST(PtrRectangle, WalksRowByRow) {
  std::uint16_t pixels[10 * 6] = {};
  GrayImage image{10, 6, 10, pixels, nullptr};
  const PtrRectangle r{image.At(2, 1), image.At(4, 1), image.At(4, 3)};
  std::vector<int> visited;
  r.Walk(image.stride, [&](std::uint16_t* p) { visited.push_back(static_cast<int>(p - pixels)); });
  EXPECT_EQ((std::vector<int>{12, 13, 14, 22, 23, 24, 32, 33, 34}), visited);
}

TEST(RectangleBorder, ImageInsetByAMargin) {
  std::uint16_t pixels[1] = {};
  GrayImage image{640, 480, 640, pixels, nullptr};
  // The far sides are 640 - 1 - 5 = 634 and 480 - 1 - 5 = 474; each side starts where the one
  // before it ends.
  const RectangleBorder b = RectangleBorder::FromImage(image, 5);
  EXPECT_EQ((Point{5, 5}), b.top.start);
  EXPECT_EQ(634, b.top.endX);
  EXPECT_EQ((Point{634, 5}), b.right.start);
  EXPECT_EQ(474, b.right.endY);
  EXPECT_EQ((Point{634, 474}), b.bottom.start);
  EXPECT_EQ(5, b.bottom.endX);
  EXPECT_EQ((Point{5, 474}), b.left.start);
  EXPECT_EQ(5, b.left.endY);
  EXPECT_EQ((Rectangle{5, 5, 634, 474}), b.ToRectangle());
}

}  // namespace
}  // namespace containers_test
}  // namespace DEC2DZarn
