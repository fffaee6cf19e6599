// MaxiCode data streams and primary messages interpreted directly: code sets, shifts, latches,
// the structured-append header, ECI, numeric shifts and the carrier fields.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "maxicode/maxicode.h"
#include "legacy_core/settings_getters.h"
#include "../legacy/bound_engine.h"

namespace maxicode_data_test {

namespace {

using namespace legacy;

class Settings final : public LegacySettingsSource {
 public:
  // Off by default and set by a test in mid-run. Flag reads it at each query, so the change takes
  // effect without installing the source again. For every other flag the answer is false.
  bool ignoreEci = false;
  bool Flag(LegacyFlag which) const override { return which == LegacyFlag::kIgnoreEci && ignoreEci; }
  bool Lengths(LegacyLengths, LegacyLengthRecord&) const override { return false; }
};

class MaxiCodeData : public ::testing::Test {
 protected:
  // The engine state is shared by all tests, so each one starts with both MaxiCode resets.
  void SetUp() override {
    SetLegacySettingsSource(&settings_);
    reset_max01();
    clear_Bo_MX();
  }
  // The installed pointer refers to a member of this fixture, so it has to be withdrawn before the
  // fixture is destroyed.
  void TearDown() override { SetLegacySettingsSource(nullptr); }
  // Interprets the codewords; the text, or "FAIL".
  std::string Run(const std::vector<int>& stream) {
    // Clearing the whole buffer keeps codewords of an earlier, longer stream from lying behind the
    // new end. The cases that run past the stream then depend on MX_datastream_len alone.
    std::memset(Engine().MX_datastream, 0, sizeof Engine().MX_datastream);
    for (std::size_t i = 0; i < stream.size(); ++i) Engine().MX_datastream[i] = static_cast<unsigned char>(stream[i]);
    Engine().MX_datastream_len = static_cast<int>(stream.size());
    Engine().MX_eci_seen = 0;
    Engine().cur_StructFlag_MX = 0;
    if (MX_decode_datastream() != 0) return "FAIL";
    // Built from pointer and count, so a zero byte in the text would not cut it short.
    return std::string(reinterpret_cast<const char*>(Engine().MX_text), static_cast<std::size_t>(Engine().MX_out_cnt));
  }
  Settings settings_;
};

// In set A the values 1 to 26 are the letters, while 32 and 48 to 57 stand for the space and the
// digits, as in ASCII.
constexpr int A = 1, B = 2, C = 3;  // letters of set A

TEST_F(MaxiCodeData, CodeSetsShiftsAndLatches) {
  struct Case {
    std::vector<int> stream;
    std::string text;
  };
  // A numeric shift packs 30 bits into the five codewords after 31, highest first: 59, 38, 44, 39,
  // 63 are the six-bit groups of 0x3B9AC9FF. The all-ones value is 1073741823, which loses its
  // leading 1. Expected texts such as "\x1b" "A" are split because a hex escape would otherwise
  // swallow the A as another digit.
  const Case cases[] = {
      {{A, B, C, 32, 48, 57}, "ABC 09"},
      {{A, 33, B, 33}, "AB"},                              // pads
      {{33, A, B}, "B"},                                   // a first pad is a header: A = position 1 of 2
      {{63, A, B, 63, C}, "abC"},                          // latch B, then B's latch A
      {{59, A, B}, "aB"},                                  // shift B for one codeword
      {{63, 56, A, B, C}, "ABc"},                          // B's 2-shift-A reads two in A, then B again
      {{63, 57, A, B, C, A}, "ABCa"},                      // 3-shift-A
      {{62, 62, 30, 28, 29, 58, A}, "\x1b" "A"},          // set E: 62 locks E, 28 and 29 are pads, 58 latches A
      {{60, 0, A}, "\xc0" "A"},                            // shift C for one codeword
      {{60, 58, A}, "A"},                                  // the shifted codeword latches A
      {{60, 60, A, B, 58, A}, "\xc1\xc2" "A"},            // the shifted codeword 60 locks C
      {{60, 60, 63, A}, "a"},                              // C's 63 latches B
      {{61, 61, 61, A, 58, 48}, "\xe1" "0"},               // D's 61 locks D
      {{31, 59, 38, 44, 39, 63}, "999999999"},             // numeric shift 999999999 (0x3B9AC9FF)
      {{31, 63, 63, 63, 63, 63}, "073741823"},             // 2^30 - 1: only the last nine digits
      {{63, 43, 27, 3, 43}, "\\\\\\000003\\\\"},           // B backslash, ECI 3, B backslash
      {{64}, "FAIL"},
      {{63, 70}, "FAIL"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.stream), c.text) << c.stream.size() << " codewords";
}

// The byte after a leading 33 holds position minus one above the low three bits and total minus
// one in them. So (1 << 3) | 2 gives position 2 and total 3, and neither codeword reaches the
// text.
TEST_F(MaxiCodeData, StructuredAppendHeader) {
  EXPECT_EQ(Run({33, (1 << 3) | 2, A}), "A");  // position 2 of 3
  EXPECT_EQ(Engine().cur_StructFlag_MX, 1);
  EXPECT_EQ(Engine().StructNo_MX, 2);
  EXPECT_EQ(Engine().StructBo_MX, 3);
  EXPECT_EQ(Engine().MX_in_pos, 3);
  EXPECT_EQ(Run({33, 0, A}), std::string("\r") + "A") << "total 1: the header byte is a character";
  EXPECT_EQ(Engine().cur_StructFlag_MX, 0);
  // The total is still stored when the header is turned down. Only cur_StructFlag_MX tells whether
  // the symbol belongs to a series.
  EXPECT_EQ(Engine().StructBo_MX, 1);
  EXPECT_EQ(Run({33, (4 << 3) | 2, A}), "\"A") << "position 5 of 3: the byte 34 is read in set A";
  EXPECT_EQ(Engine().cur_StructFlag_MX, 0);
  // The byte is 10 here, which set A reads as J, and the 33 before it leaves no character.
  EXPECT_EQ(Run({A, 33, (1 << 3) | 2}), "AJ") << "a pad later is no header";
}

TEST_F(MaxiCodeData, EciDesignators) {
  struct Case {
    std::vector<int> stream;
    std::string text;
  };
  // The leading one bits of the codeword after 27 tell how many more follow: 0x20 one, 0x30 two,
  // 0x38 three, 0x3C four. The remaining bits are the top of the number, and each further codeword
  // adds six. With 0x38 | 3 and three times 63 the value is 1,048,575, over the limit.
  const Case cases[] = {
      {{27, 3, A}, "\\000003A"},
      {{27, 0x20 | 1, 2, A}, "\\000066A"},                    // one following byte: 1 * 64 + 2
      {{27, 0x30 | 2, 0, 0, A}, "\\008192A"},                 // two: 2 * 4096
      {{27, 0x38 | 3, 63, 63, 63}, "FAIL"},                   // three: above 999,999
      {{27, 0x3C | 1, 0, 0, 0, 0}, "FAIL"},                   // four: 1 * 2^24 is too large
      {{A, 27}, "FAIL"},                                      // designator past the stream
      {{A, 27, 0x30}, "FAIL"},                                // its following bytes past the stream
      {{A, 31, 1, 2}, "FAIL"},                                // numeric shift past the stream
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.stream), c.text);
  // 999,999 itself is kept (3 * 2^18 + 52 * 4096 + 8 * 64 + 63), one more fails.
  EXPECT_EQ(Run({27, 0x38 | 3, 52, 8, 63}), "\\999999");
  // Here 9 * 64 + 0 replaces 8 * 64 + 63, which makes exactly 1,000,000.
  EXPECT_EQ(Run({27, 0x38 | 3, 52, 9, 0}), "FAIL");
  settings_.ignoreEci = true;
  // Without ECI output the designator vanishes and backslashes are not doubled: the two characters
  // expected are the two codewords 43, one each.
  EXPECT_EQ(Run({63, 43, 27, 3, 43}), "\\\\");
  EXPECT_EQ(Engine().MX_eci_seen, 0);
}

// The first designator doubles the backslash already written. When the second arrives that pair
// must stay a pair, since another pass over the text would make it four.
TEST_F(MaxiCodeData, LaterDesignatorsDoNotDoubleAgain) {
  EXPECT_EQ(Run({63, 43, 27, 3, 43, 27, 4, 43}), "\\\\\\000003\\\\\\000004\\\\");
}

// Primary message fields from codewords 0-9.
struct Primary {
  unsigned char cw[10] = {};
  // The 30-bit number is spread from low to high: two bits in cw[0], six in each of cw[1] to
  // cw[4], four in cw[5]. The length follows with two bits in cw[5] and four in cw[6]. For 12345
  // and length 5, cw[0] gets 16, cw[1] 14, cw[2] 48, cw[5] 16 and cw[6] 1.
  void Postal(std::uint32_t n, int length) {
    cw[0] = static_cast<unsigned char>((cw[0] & 15) | ((n & 3) << 4));
    cw[1] = (n >> 2) & 63;
    cw[2] = (n >> 8) & 63;
    cw[3] = (n >> 14) & 63;
    cw[4] = (n >> 20) & 63;
    cw[5] = static_cast<unsigned char>(((n >> 26) & 15) | ((length & 3) << 4));
    cw[6] = static_cast<unsigned char>((cw[6] & 0x30) | ((length >> 2) & 15));
  }
  // Both values must fit in ten bits, as the last shift of each is not masked. Country 840 becomes
  // 0 in cw[6], 18 in cw[7] and 3 in cw[8]; service 1 adds 4 to cw[8]. Postal and Fields share
  // cw[6] and each keeps the other's bits, so they may be called in either order and repeated.
  void Fields(int country, int service) {
    cw[6] = static_cast<unsigned char>((cw[6] & 15) | ((country & 3) << 4));
    cw[7] = (country >> 2) & 63;
    cw[8] = static_cast<unsigned char>(((service & 15) << 2) | (country >> 8));
    cw[9] = static_cast<unsigned char>(service >> 4);
  }
};

std::string Parse(const Primary& p, int mode) {
  std::memcpy(Engine().MX_codewords, p.cw, 10);
  // The mode is handed over here, not read from cw[0], whose low four bits stay zero in the mode 2
  // cases.
  Engine().MX_mode = mode;
  if (parse_primary_message_MX() != 0) return "FAIL";
  return std::string(reinterpret_cast<const char*>(Engine().MX_postal), static_cast<std::size_t>(Engine().MX_postal_len)) + "|" +
         reinterpret_cast<const char*>(Engine().MX_country) + "|" + reinterpret_cast<const char*>(Engine().MX_service_class);
}

TEST_F(MaxiCodeData, PrimaryMessageFields) {
  Primary p;
  p.Fields(840, 1);
  p.Postal(12345, 5);
  EXPECT_EQ(Parse(p, 2), "12345|840|001");
  p.Postal(12345, 9);
  EXPECT_EQ(Parse(p, 2), "000012345|840|001");
  // Length 0 yields five zeros, although the number bits still hold 12345.
  p.Postal(12345, 0);
  EXPECT_EQ(Parse(p, 2), "00000|840|001");
  p.Postal(12345, 10);
  EXPECT_EQ(Parse(p, 2), "FAIL") << "more digits than a postal code";
  p.Fields(999, 1023);
  p.Postal(0, 3);
  EXPECT_EQ(Parse(p, 2), "000|999|023") << "a 10-bit class keeps three digits";
  // Mode 3: six characters of set A, c0 from codewords 6 and 5.
  Primary q;
  q.Fields(826, 1);
  // Each character is split: its upper four bits end one codeword, its lower two begin the next
  // lower one. For C and 0, cw[3] is (3 << 4) | (48 >> 2) = 60.
  const int chars[6] = {A, B, C, 48, 49, 32};  // "ABC01 "
  // The mask keeps the two country bits that Fields put into cw[6].
  q.cw[6] = static_cast<unsigned char>((q.cw[6] & 0x30) | (chars[0] >> 2));
  q.cw[5] = static_cast<unsigned char>(((chars[0] & 3) << 4) | (chars[1] >> 2));
  q.cw[4] = static_cast<unsigned char>(((chars[1] & 3) << 4) | (chars[2] >> 2));
  q.cw[3] = static_cast<unsigned char>(((chars[2] & 3) << 4) | (chars[3] >> 2));
  q.cw[2] = static_cast<unsigned char>(((chars[3] & 3) << 4) | (chars[4] >> 2));
  q.cw[1] = static_cast<unsigned char>(((chars[4] & 3) << 4) | (chars[5] >> 2));
  q.cw[0] = static_cast<unsigned char>(((chars[5] & 3) << 4) | 3);
  EXPECT_EQ(Parse(q, 3), "ABC01 |826|001");
  // 32 and 33 share their upper four bits, so cw[1] stays 24 and only cw[0] changes, from 3 to 19.
  q.cw[1] = static_cast<unsigned char>(((chars[4] & 3) << 4) | (33 >> 2));
  q.cw[0] = static_cast<unsigned char>(((33 & 3) << 4) | 3);
  EXPECT_EQ(Parse(q, 3), "FAIL") << "the pad value 33 has no character";
}

TEST_F(MaxiCodeData, CarrierMessage) {
  Primary p;
  p.Fields(840, 1);
  p.Postal(152382802, 9);
  // Parse has to come first, since it fills the postal, country and class fields that are put into
  // the message.
  auto carrier = [&](const std::string& secondary) {
    Parse(p, 2);
    std::memcpy(Engine().MX_text, secondary.data(), secondary.size());
    // MX_out_cnt goes in as the length of the secondary text and comes back as that of the whole
    // message. The difference of 18 is 9 + 3 + 3 characters and three separators.
    Engine().MX_out_cnt = static_cast<int>(secondary.size());
    EXPECT_EQ(make_carrier_message_MX(), 0);
    EXPECT_EQ(Engine().MX_out_cnt, static_cast<int>(secondary.size()) + 18);
    return std::string(reinterpret_cast<const char*>(Engine().MX_carrier_text), static_cast<std::size_t>(Engine().MX_out_cnt));
  };
  // The fields go in behind this nine-character header if the text starts with it, otherwise in
  // front of everything. "01" is a separate literal because "\x1e01" would be read as one long hex
  // escape.
  const std::string gs = "\x1d", header = std::string("[)>\x1e") + "01" + gs + "96";
  EXPECT_EQ(carrier(header + "REST"), header + "152382802" + gs + "840" + gs + "001" + gs + "REST");
  EXPECT_EQ(carrier("PLAIN"), "152382802" + gs + "840" + gs + "001" + gs + "PLAIN");
  // Two digits are needed after the separator, so 9A does not count as a header and stays in the
  // data.
  const std::string letter = std::string("[)>\x1e") + "01" + gs + "9A";
  EXPECT_EQ(carrier(letter + "X"), "152382802" + gs + "840" + gs + "001" + gs + letter + "X");
}

TEST_F(MaxiCodeData, AimIdentifiers) {
  struct Case {
    int mode, eci;
    const char* aim;
  };
  // Modes 0, 2 and 3 give ]U1, or ]U3 with ECI; modes 1, 4 and 5 give ]U0, or ]U2. Other modes get
  // ]U0 whether or not an ECI was seen.
  const Case cases[] = {{0, 0, "]U1"}, {2, 0, "]U1"}, {3, 0, "]U1"}, {0, 1, "]U3"}, {2, 1, "]U3"}, {3, 1, "]U3"},
                        {1, 0, "]U0"}, {4, 0, "]U0"}, {5, 0, "]U0"}, {1, 1, "]U2"}, {4, 1, "]U2"}, {5, 1, "]U2"},
                        {6, 0, "]U0"}, {6, 1, "]U0"}, {9, 1, "]U0"}};
  for (const Case& c : cases) {
    MX_determine_AIM_ID(c.mode, c.eci);
    EXPECT_STREQ(Engine().MX_aim_id, c.aim) << c.mode << "/" << c.eci;
  }
}

}  // namespace

}  // namespace maxicode_data_test
