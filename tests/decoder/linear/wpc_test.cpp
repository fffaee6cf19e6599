#include "linear/wpc.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zint.h>

#include "line_kit.h"

namespace {

using namespace DEC2DZarn;
using linetest::LineLook;

// Every UPC/EAN setting as a local value; the factory values unless a test changes them.
struct WpcFixture : ::testing::Test {
  linetest::Values v;
  std::uint8_t upcA = 1, upcAAddon2 = 0, upcAAddon5 = 0, upcALeading = 0, upcACheck = 1, smartQuiet = 1;
  std::uint8_t upcE = 1, upcEAddon2 = 0, upcEAddon5 = 0, upcE1 = 0, upcE1Addon2 = 0, upcE1Addon5 = 0;
  std::uint8_t upcELeading = 0, upcECheck = 1, upcEAsUpcA = 0;
  std::uint8_t ean13 = 1, ean13Addon2 = 0, ean13Addon5 = 0, ean13Check = 1;
  std::int32_t isbn = kDisable, issn = kDisable, ismn = kDisable;
  WpcHeaderList headers2{}, headers5{};
  std::uint8_t forced1 = 0, forced2 = 0, magazine = 0;
  std::uint8_t ean8 = 1, ean8Addon2 = 0, ean8Addon5 = 0, ean8Check = 1;
  DecoderDetailSettings detail = v.Detail();
  WpcSettings settings{v.Ref(&upcA),        v.Ref(&upcAAddon2),  v.Ref(&upcAAddon5), v.Ref(&upcALeading),
                       v.Ref(&upcACheck),   v.Ref(&smartQuiet),  v.Ref(&upcE),       v.Ref(&upcEAddon2),
                       v.Ref(&upcEAddon5),  v.Ref(&upcE1),       v.Ref(&upcE1Addon2), v.Ref(&upcE1Addon5),
                       v.Ref(&upcELeading), v.Ref(&upcECheck),   v.Ref(&upcEAsUpcA), v.Ref(&ean13),
                       v.Ref(&ean13Addon2), v.Ref(&ean13Addon5), v.Ref(&ean13Check), v.Ref(&isbn),
                       v.Ref(&issn),        v.Ref(&ismn),        v.Ref(&headers2),   v.Ref(&headers5),
                       v.Ref(&forced1),     v.Ref(&forced2),     v.Ref(&magazine),   v.Ref(&ean8),
                       v.Ref(&ean8Addon2),  v.Ref(&ean8Addon5),  v.Ref(&ean8Check)};
  RateForTuningCalculator tuning;
  WPCDecoder forward{detail, tuning, settings, false};
  WPCDecoder fromRight{detail, tuning, settings, true};

  // Both instances at every element of the line, as the line decoder offers start candidates.
  linetest::LineRead Read(const std::vector<ScanElement>& line) {
    for (std::size_t at = 1; at + 1 < line.size(); ++at) {
      for (const WPCDecoder* d : {&forward, &fromRight}) {
        linetest::LineRead r = linetest::ReadLine(*d, tuning, line, at);
        if (r.ok) return r;
      }
    }
    return linetest::LineRead{};
  }
};

TEST_F(WpcFixture, TablesFollowTheNumberSets) {
  // Each digit's four patterns as zint draws them: sets A and B in an EAN-13's left half, set C in
  // its right half, and all of them met backwards when the symbol lies the other way.
  const char* const kSetA[10] = {"3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112"};
  unsigned filled = 0;
  for (int digit = 0; digit < 10; ++digit) {
    const std::string w = kSetA[digit];
    const std::string reversed(w.rbegin(), w.rend());
    // Set A and C share widths (A starts with a space, C with a bar); set B is C backwards.
    const struct {
      std::string widths;
      bool spaceFirst;
      std::uint8_t parity;
    } forms[4] = {{w, true, 0}, {reversed, true, 1}, {w, false, 1}, {reversed, false, 0}};
    for (const auto& f : forms) {
      unsigned code = 0;
      bool space = f.spaceFirst;
      for (char c : f.widths) {
        for (int m = 0; m < c - '0'; ++m) code = (code << 1) | (space ? 1u : 0u);
        space = !space;
      }
      const WPCDecoder::Entry e = WPCDecoder::Lookup(code);
      EXPECT_EQ(e.digit, digit) << f.widths;
      EXPECT_EQ(e.parity, f.parity) << f.widths;
      ++filled;
    }
  }
  unsigned valid = 0;
  for (const WPCDecoder::Entry& e : WPCDecoder::Table()) valid += e.digit != WPCDecoder::kNone;
  EXPECT_EQ(valid, filled);
  // Leading digits: the parity of the left half as zint lays it out, bit 5 leftmost, set for set A.
  const char* const kLeft[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                 "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
  for (int digit = 0; digit < 10; ++digit) {
    unsigned pattern = 0;
    for (int k = 0; k < 6; ++k) pattern = (pattern << 1) | (kLeft[digit][k] == 'A' ? 1u : 0u);
    EXPECT_EQ(WPCDecoder::EvenOddTable()[pattern], digit);
  }
}

struct SymbolCase {
  const char* name;
  int symbology;
  const char* data;
  const char* expected;
  std::uint32_t number;
  unsigned modules;
};

const SymbolCase kSymbols[] = {
    {"ean13", BARCODE_EANX, "590123412345", "5901234123457", WPCDecoder::kEan13, 89},
    {"upca", BARCODE_UPCA, "01234567890", "012345678905", WPCDecoder::kUpcA, 89},
    {"upce", BARCODE_UPCE, "0123456", "1234565", WPCDecoder::kUpcE, 42},
    {"upce_d3", BARCODE_UPCE, "0654323", "6543236", WPCDecoder::kUpcE, 42},
    {"ean8", BARCODE_EANX, "9638507", "96385074", WPCDecoder::kEan8, 61},
};

TEST_F(WpcFixture, ReadsEveryFormUnderCameraLooks) {
  for (const SymbolCase& c : kSymbols) {
    const std::vector<int> runs = linetest::ZintRuns(c.symbology, c.data);
    ASSERT_FALSE(runs.empty()) << c.name;
    for (const LineLook& look : linetest::CameraLooks()) {
      v.polarity = look.invert ? kNegative : kPositive;
      const linetest::LineRead r = Read(linetest::MakeLine(runs, look));
      ASSERT_TRUE(r.ok) << c.name << " module " << look.moduleWidth << " reverse " << look.reverse;
      EXPECT_EQ(r.text, c.expected) << c.name;
      EXPECT_EQ(r.symbology, c.number) << c.name;
      EXPECT_EQ(r.inverted, look.invert) << c.name;
    }
  }
}

}  // namespace
