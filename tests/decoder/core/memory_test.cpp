/*
 * Checks the raw memory helpers on small buffers whose whole content can be compared. The copy
 * tests look at the return value and at the bytes around the limit, the element tests run a chain
 * of edits on one array, so each step starts from the result of the one before, and the last tests
 * cover byte order and single bits.
 */
#include "core/memory.h"

#include <cstring>

#include <vector>

#include <gtest/gtest.h>

namespace DEC2DZarn {
namespace memory_test {
namespace {

TEST(Memory, StringCopyReportsWhetherTheTerminatorFit) {
  struct Case {
    const char* source;
    unsigned length;
    bool result;
  };
  // "]X0" takes 4 bytes with its terminator, so 4 is the smallest length that succeeds and 3
  // fails. Length 0 must leave the buffer alone.
  const Case cases[] = {{"]X0", 7, true}, {"]X0", 4, true}, {"]X0", 3, false}, {"ABCDEFG", 7, false}, {"A", 0, false}};
  for (const Case& c : cases) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(c.result, Memory::StringCopy(buffer, c.length, c.source)) << c.source << " " << c.length;
    // A copy that fails still writes length characters, without a terminator. The '#' right after
    // the copied part shows that nothing is written past it or padded.
    const unsigned copied = c.result ? static_cast<unsigned>(std::strlen(c.source)) + 1 : c.length;
    EXPECT_EQ(0, std::memcmp(buffer, c.source, copied));
    EXPECT_EQ('#', buffer[copied]);
  }
}

TEST(Memory, MemoryCopyRefusesWhatDoesNotFit) {
  char destination[4] = {'a', 'b', 'c', 'd'};
  // A source that is too long is refused whole, not cut to size.
  EXPECT_FALSE(Memory::MemoryCopy(destination, 4, "12345", 5));
  EXPECT_EQ(0, std::memcmp(destination, "abcd", 4));
  EXPECT_TRUE(Memory::MemoryCopy(destination, 4, "1234", 4));
  EXPECT_EQ(0, std::memcmp(destination, "1234", 4));
}

TEST(Memory, DeleteAndInsertMoveWholeElements) {
  std::uint16_t a[4] = {1, 2, 3, 4};
  Memory::Delete(a, sizeof a, 2, 1);
  EXPECT_EQ((std::vector<int>{1, 3, 4, 0}), std::vector<int>(a, a + 4));
  Memory::Delete(a, sizeof a, 2, 3);  // only the last element is zeroed
  EXPECT_EQ((std::vector<int>{1, 3, 4, 0}), std::vector<int>(a, a + 4));
  const std::uint16_t nine = 9;
  // Inserting at index 0 moves the others up by one, and the last element, here the 0, drops out.
  Memory::Insert(a, sizeof a, 2, 0, &nine);
  EXPECT_EQ((std::vector<int>{9, 1, 3, 4}), std::vector<int>(a, a + 4));
  const std::uint16_t seven = 7;
  Memory::Insert(a, sizeof a, 2, 3, &seven);  // at the last index it only overwrites
  EXPECT_EQ((std::vector<int>{9, 1, 3, 7}), std::vector<int>(a, a + 4));
}

TEST(Memory, ComparesBytesAsUnsigned) {
  const unsigned char a[] = {1, 0x80, 3};
  const unsigned char b[] = {1, 0x01, 9};
  // The first differing byte decides: 0x80 - 0x01 = 0x7F. As signed bytes the sign would be
  // reversed. The later pair 3 and 9 plays no part.
  EXPECT_EQ(0x7F, Memory::BiggerCompare(a, b, 3));
  EXPECT_EQ(-0x7F, Memory::SmallerCompare(a, b, 3));
  EXPECT_EQ(0, Memory::BiggerCompare(a, b, 1));
  EXPECT_EQ(0, Memory::BiggerCompare(a, b, 0));
}

TEST(Memory, ClearingABitAlsoClearsTheHighHalf) {
  unsigned w = 0x1000F;
  // Clearing bit 3 turns the low half from 0xF into 0x7, and bit 16 is lost with it.
  Memory::SetBit(w, 3, false);
  EXPECT_EQ(0x7u, w);
  Memory::SetBit(w, 12, true);
  EXPECT_EQ(0x1007u, w);
  EXPECT_EQ(1u, Memory::GetBit(w, 12));
  EXPECT_EQ(1u, Memory::GetBit(w, 32));  // n modulo 32
  EXPECT_EQ(0u, Memory::GetBit(w, 3));
  char buffer[3];
  EXPECT_EQ(buffer, Memory::Set(buffer, 'x', 3));
  EXPECT_EQ('x', buffer[2]);
}

}  // namespace
}  // namespace memory_test
}  // namespace DEC2DZarn
