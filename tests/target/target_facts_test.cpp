// Facts of the device's ABI that record layouts and the key device rely on; they only hold on the
// 32-bit little-endian MIPS target, so this test is built for it alone.
#include <climits>
#include <cstdint>
#include <linux/input.h>

#include <gtest/gtest.h>

namespace target_facts_test {

TEST(TargetFacts, WordSizes) {
  EXPECT_EQ(4u, sizeof(void*));
  EXPECT_EQ(4u, sizeof(long));
  EXPECT_EQ(4u, sizeof(std::size_t));
  EXPECT_EQ(8u, sizeof(long long));
}

TEST(TargetFacts, InputEventIsSixteenBytes) {
  // The key listener reads whole records of this size from the evdev node.
  EXPECT_EQ(16u, sizeof(struct input_event));
}

TEST(TargetFacts, LittleEndian) {
  const std::uint32_t word = 0x01020304u;
  EXPECT_EQ(4, *reinterpret_cast<const unsigned char*>(&word));
}

TEST(TargetFacts, PlainCharIsSigned) {
  // Plain char is signed on this target: byte values of 0x80 and above are negative, so code that
  // turns bytes into codes must go through unsigned char.
  EXPECT_LT(CHAR_MIN, 0);
  const char c = static_cast<char>(0xC3);
  EXPECT_LT(static_cast<int>(c), 0);
  EXPECT_EQ(0xC3, static_cast<int>(static_cast<unsigned char>(c)));
}

}  // namespace target_facts_test
