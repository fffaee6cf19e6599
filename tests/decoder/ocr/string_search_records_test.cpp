/*
 * Lays the string search's tables over a byte area of the handle's scratch size and checks where
 * each one lands. A successful Lay comes first in each table test, since the accessors and
 * capacities are read from what it set up. The order and sizes are then compared with counts
 * written out by hand, the used size serves as the exact limit for a second lay, and the bitmap
 * helpers are tried at the corners of their range.
 */
#include "ocr/string_search_records.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace string_search_records_test {
namespace {

using namespace DEC2DZarn;

// The recognition's candidate record has this shape.
struct Candidate {
  char character;
  std::int32_t correlation;
};
using Tables = StringSearchTables<Candidate>;

constexpr unsigned kScratch = 7096076;  // the decoder handle's scratch area

// Tables of different record types are compared as plain integers, so gaps and ends can be
// reckoned in bytes.
std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(StringSearchTables, LaidInOrderFromTheFirstByteWithoutOverlap) {
  static std::vector<unsigned char> area(kScratch);
  static Tables t;
  ASSERT_TRUE(t.Lay(VirtualArray<unsigned char>{area.data(), kScratch}));
  EXPECT_EQ(Address(t.tracerPool), Address(area.data()));
  EXPECT_LE(t.usedBytes, kScratch);
  // Pointer members change the record sizes, so the exact total is checked only where pointers
  // have four bytes.
  if (sizeof(void*) == 4) {
    // The target's figures: 4,222,272 bytes for tracers of 688 bytes (four threshold windows of 160)
    // and the 752 candidate blocks alone. Ours differ only there: the core tracer carries its
    // measure-map fields (now 64 bytes a tracer more), each block's list view is kept beside the
    // blocks (752 x 12 bytes), and the edge points are sorted through a key each (48,128 x 8 bytes).
    EXPECT_EQ(t.usedBytes, 4222272u + 64u * (sizeof(Tables::EdgeTracerAndDirection) - 688u) +
                               752u * sizeof(Tables::CharacterReadingData) + 48128u * sizeof(Tables::AlongKey));
  }

  // The entries must stand in the order of laying, because each is compared only with the one
  // before it. The sizes are spelled out by count: 45120 is 752 x 480 / 8, one bit per pixel, and
  // 48128 is 752 x 64.
  struct Block {
    const void* start;
    std::size_t bytes;
  } blocks[] = {
      {t.tracerPool, 64 * sizeof(Tables::EdgeTracerAndDirection)},
      {t.freeTracers.first, 64 * sizeof(void*)},
      {t.pendingPoints.first, 256 * sizeof(Tables::PendingPoint)},
      {t.fitPoints.first, 256 * sizeof(Point)},
      {t.ink.data, 752 * sizeof(Tables::Range)},
      {t.stretches.first, 752 * sizeof(Tables::PointAndHeight)},
      {t.pointsTaken, 45120},
      {t.cellsWalked, 45120},
      {t.edgePoints.first, 48128 * sizeof(Tables::PointAndEdgePatternAndCoord)},
      {t.positiveRegions.first, 752 * sizeof(Tables::RegionAndRange)},
      {t.negativeRegions.first, 752 * sizeof(Tables::RegionAndRange)},
      {t.scratchRegions.first, 752 * sizeof(Tables::RegionAndRange)},
      {t.workRegions.first, 752 * sizeof(Tables::RegionAndRange)},
      {t.slotResultsA, 7 * 752 * sizeof(Tables::CharacterAndRegionAndRange)},
      {t.slotResultsB, 7 * 752 * sizeof(Tables::CharacterAndRegionAndRange)},
      {t.smartRun.first, 752 * sizeof(Tables::CharacterAndRegionAndRange)},
      {t.smartBestRun.first, 752 * sizeof(Tables::CharacterAndRegionAndRange)},
      {t.candidateLists.first, 752 * sizeof(Tables::CharacterReadingData)},
      {t.candidateBlocks, 752 * 64 * sizeof(Candidate)},
      {t.fontCandidates.first, 64 * sizeof(Candidate)},
      {t.characters.first, 752 * sizeof(CharacterOptionalData)},
      {t.alongKeys.data, 48128 * sizeof(Tables::AlongKey)},
  };
  // Greater-or-equal leaves room for alignment gaps but not for an overlap. The message counts
  // tables from one.
  for (std::size_t i = 1; i < sizeof blocks / sizeof blocks[0]; ++i) {
    EXPECT_GE(Address(blocks[i].start), Address(blocks[i - 1].start) + blocks[i - 1].bytes) << "table " << i + 1;
  }
  const Block& last = blocks[sizeof blocks / sizeof blocks[0] - 1];
  EXPECT_EQ(Address(last.start) + last.bytes, Address(area.data()) + t.usedBytes);

  // The walk above sees only starts and sizes; a list with a wrong limit would pass it, so the
  // capacities are checked too.
  EXPECT_EQ(t.freeTracers.Capacity(), 64u);
  EXPECT_EQ(t.edgePoints.Capacity(), 48128u);
  EXPECT_EQ(t.positiveRegions.Capacity(), 752u);
  EXPECT_EQ(t.characters.Capacity(), 752u);
  EXPECT_EQ(t.fontCandidates.Capacity(), 64u);
}

TEST(StringSearchTables, SlotsAndCandidateBlocksApart) {
  static std::vector<unsigned char> area(kScratch);
  static Tables t;
  ASSERT_TRUE(t.Lay(VirtualArray<unsigned char>{area.data(), kScratch}));
  EXPECT_EQ(t.SlotResults(1, false).first, t.slotResultsA);
  EXPECT_EQ(t.SlotResults(2, false).first, t.slotResultsA + 752);
  // Slot numbers count from one, so slot 7 starts after six runs of 752; the flag picks table B.
  EXPECT_EQ(t.SlotResults(7, true).first, t.slotResultsB + 6 * 752);
  // Slot 0 and numbers above 7 stand for slot 7.
  EXPECT_EQ(t.SlotResults(0, false).first, t.SlotResults(7, false).first);
  EXPECT_EQ(t.SlotResults(8, true).first, t.SlotResults(7, true).first);
  EXPECT_EQ(t.CandidateBlock(3).first, t.candidateBlocks + 3 * 64);
  // The limit is the last candidate itself, not one past it; block numbers count from zero.
  EXPECT_EQ(t.CandidateBlock(751).limit + 1, t.candidateBlocks + 752 * 64);
}

TEST(StringSearchTables, TooSmallAnAreaLaysNothing) {
  static std::vector<unsigned char> area(kScratch);
  static Tables t;
  ASSERT_TRUE(t.Lay(VirtualArray<unsigned char>{area.data(), kScratch}));
  const unsigned used = t.usedBytes;
  static Tables u;
  // One byte less than a full lay over the same start must fail and leave the pointers null.
  EXPECT_FALSE(u.Lay(VirtualArray<unsigned char>{area.data(), used - 1}));
  EXPECT_EQ(u.tracerPool, nullptr);
  EXPECT_EQ(u.characters.first, nullptr);
  EXPECT_TRUE(u.Lay(VirtualArray<unsigned char>{area.data(), used}));
}

TEST(StringSearchTables, BitmapsStayInside752By480) {
  // The extra byte at the end is a guard that must keep its value.
  static std::uint8_t bitmap[Tables::kBitmapBytes + 1];
  bitmap[Tables::kBitmapBytes] = 0xA5;
  EXPECT_TRUE(Tables::SetBit(bitmap, 751, 479));
  EXPECT_TRUE(Tables::Bit(bitmap, 751, 479));
  EXPECT_FALSE(Tables::Bit(bitmap, 750, 479));
  // Each coordinate needs its own check: in a row-by-row layout (752, 0) would be the bit of (0,
  // 1), which the guard byte could not reveal.
  EXPECT_FALSE(Tables::SetBit(bitmap, 752, 0));
  EXPECT_FALSE(Tables::SetBit(bitmap, 0, 480));
  EXPECT_FALSE(Tables::SetBit(bitmap, -1, 3));
  EXPECT_FALSE(Tables::Bit(bitmap, 752, 0));
  EXPECT_EQ(bitmap[Tables::kBitmapBytes], 0xA5);
  // First above last marks the empty range, so the first value merged by minimum and maximum
  // replaces both ends.
  EXPECT_EQ(Tables::Range::Empty().first, 2147483647);
  EXPECT_EQ(Tables::Range::Empty().last, -2147483647 - 1);
}

}  // namespace
}  // namespace string_search_records_test
