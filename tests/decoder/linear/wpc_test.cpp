#include "linear/wpc.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <zint.h>

#include "line_kit.h"

namespace wpc_test {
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

// A read of one zint symbol on a plain camera line.
struct Outcome {
  bool ok;
  std::string text;
  std::uint32_t number;
  unsigned modifier;
};

struct BookCase {
  const char* data;
  std::int32_t isbn, issn, ismn;
  std::uint8_t check;
  Outcome want;
};

TEST_F(WpcFixture, BookNumbersFollowTheirSettings) {
  const unsigned isbnBit = 1u << 11, issnBit = 1u << 12, ismnBit = 1u << 13, checkBit = 1u << 10;
  const BookCase cases[] = {
      {"978030640615", kEnable, kDisable, kDisable, 1, {true, "0306406152", 13, checkBit | isbnBit}},
      {"978080442957", kIfPossible, kDisable, kDisable, 0, {true, "080442957X", 13, isbnBit}},
      // The ten- and eight-character forms end in their own check character either way.
      {"978030640615", kEnable, kDisable, kDisable, 0, {true, "0306406152", 13, isbnBit}},
      {"977031784700", kDisable, kEnable, kDisable, 0, {true, "03178471", 13, issnBit}},
      {"977031784700", kDisable, kEnable, kDisable, 1, {true, "03178471", 13, checkBit | issnBit}},
      {"979026000043", kDisable, kDisable, kEnable, 1, {true, "M260000438", 13, checkBit | ismnBit}},
      // Without the check digit in the data the ISMN still ends in the symbol's own.
      {"979026000043", kDisable, kDisable, kEnable, 0, {true, "M260000438", 13, ismnBit}},
      // A music number is no book number.
      {"979026000043", kEnable, kDisable, kDisable, 1, {false, "", 0, 0}},
      // 979 past its music range has no ten-character form: IF_POSSIBLE sends the EAN-13, ENABLE refuses.
      {"979100000000", kIfPossible, kDisable, kDisable, 1, {true, "9791000000008", 13, checkBit}},
      {"979100000000", kEnable, kDisable, kDisable, 1, {false, "", 0, 0}},
      {"590123412345", kEnable, kDisable, kDisable, 1, {false, "", 0, 0}},
      {"590123412345", kEnable, kDisable, kIfPossible, 1, {true, "5901234123457", 13, checkBit}},
  };
  for (const BookCase& c : cases) {
    isbn = c.isbn, issn = c.issn, ismn = c.ismn, ean13Check = c.check;
    const linetest::LineRead r = Read(linetest::MakeLine(linetest::ZintRuns(BARCODE_EANX, c.data), linetest::Look(2.0, 1.0, 4)));
    EXPECT_EQ(r.ok, c.want.ok) << c.data << " " << c.isbn << c.issn << c.ismn;
    if (!r.ok || !c.want.ok) continue;
    EXPECT_EQ(r.text, c.want.text) << c.data;
    EXPECT_EQ(r.symbology, c.want.number);
    EXPECT_EQ(r.modifier, c.want.modifier) << c.data;
  }
}

struct AddonCase {
  const char* name;
  int symbology;
  const char* data;
  std::uint8_t WpcFixture::*setting;
  Outcome want;
};

TEST_F(WpcFixture, AddOnsFollowTheMainSymbol) {
  const unsigned two = 1u << 8, five = 1u << 9, check = 1u << 10;
  const AddonCase cases[] = {
      {"ean13+2", BARCODE_EANX, "590123412345+12", &WpcFixture::ean13Addon2, {true, "590123412345712", 13, check | two}},
      {"ean13+5", BARCODE_EANX, "978073520044+51299", &WpcFixture::ean13Addon5, {true, "978073520044951299", 13, check | five}},
      {"upca+2", BARCODE_UPCA, "01234567890+07", &WpcFixture::upcAAddon2, {true, "01234567890507", 12, check | two}},
      {"upce+5", BARCODE_UPCE, "0123456+90000", &WpcFixture::upcEAddon5, {true, "123456590000", 14, check | five}},
      {"ean8+2", BARCODE_EANX, "9638507+44", &WpcFixture::ean8Addon2, {true, "9638507444", 15, check | two}},
      // Without its setting the add-on is left unread and the main symbol reads alone.
      {"ean13 plain", BARCODE_EANX, "590123412345+12", nullptr, {true, "5901234123457", 13, check}},
  };
  for (const AddonCase& c : cases) {
    ean13Addon2 = ean13Addon5 = upcAAddon2 = upcEAddon5 = ean8Addon2 = 0;
    if (c.setting != nullptr) this->*c.setting = 1;
    // UPC-E asks nine modules of quiet zone after its guard, so its add-on stands further off.
    const std::vector<int> runs = linetest::ZintRuns(c.symbology, c.data, c.symbology == BARCODE_UPCE ? 10 : 0);
    // Forwards and backwards along the line, where the add-on is met before the main symbol.
    for (const LineLook& look : {linetest::Look(2.0, 0, 0), linetest::Look(1.7, 1.5, 6), linetest::Look(2.3, 2.0, 8, false, true),
                                 linetest::Look(1.9, 1.2, 6, true), linetest::Look(2.2, 1.5, 6, true, true)}) {
      v.polarity = look.invert ? kNegative : kPositive;
      const linetest::LineRead r = Read(linetest::MakeLine(runs, look));
      ASSERT_TRUE(r.ok) << c.name << " module " << look.moduleWidth << " reverse " << look.reverse;
      EXPECT_EQ(r.reversed, look.reverse) << c.name;
      EXPECT_EQ(r.text, c.want.text) << c.name;
      EXPECT_EQ(r.symbology, c.want.number) << c.name;
      EXPECT_EQ(r.modifier, c.want.modifier) << c.name;
    }
  }
}

TEST_F(WpcFixture, SettingsDecideWhatIsRead) {
  auto line = [](int symbology, const char* data, bool reverse = false) {
    return linetest::MakeLine(linetest::ZintRuns(symbology, data), linetest::Look(2.0, 1.0, 4, reverse));
  };
  // A UPC-A is an EAN-13 with leading 0 but is enabled by its own setting.
  upcA = 0;
  EXPECT_FALSE(Read(line(BARCODE_UPCA, "01234567890")).ok);
  upcA = 1;
  // A prefix that asks for an add-on is refused without one while the setting asks for it.
  forced2 = 1;
  EXPECT_FALSE(Read(line(BARCODE_EANX, "977031784700")).ok);
  forced2 = 0;
  EXPECT_TRUE(Read(line(BARCODE_EANX, "977031784700")).ok);
  // Read from its right end: reversed, same data.
  const linetest::LineRead back = Read(line(BARCODE_EANX, "590123412345", true));
  ASSERT_TRUE(back.ok);
  EXPECT_TRUE(back.reversed);
  EXPECT_EQ(back.text, "5901234123457");
  // UPC-E written as UPC-A: UPC-A identifier and transmit settings, UPC-E read settings.
  upcEAsUpcA = 1, upcALeading = 1, upcACheck = 0;
  const linetest::LineRead asA = Read(line(BARCODE_UPCE, "0123456"));
  ASSERT_TRUE(asA.ok);
  EXPECT_EQ(asA.text, "001234500006");
  EXPECT_EQ(asA.symbology, WPCDecoder::kUpcA);
  EXPECT_EQ(asA.modifier, 1u << 11);
  upcE = 0;
  EXPECT_FALSE(Read(line(BARCODE_UPCE, "0123456")).ok);
  upcE = 1;
  // UPC-E of number system 1 only with its hidden setting.
  EXPECT_FALSE(Read(line(BARCODE_UPCE, "1123456")).ok);
  upcE1 = 1;
  EXPECT_TRUE(Read(line(BARCODE_UPCE, "1123456")).ok);
  // EAN-8 with every EAN-8 setting off is not read on as anything else.
  ean8 = 0;
  EXPECT_FALSE(Read(line(BARCODE_EANX, "9638507")).ok);
}

// Each read setting alone opens the readers it concerns: the forward reader looks at a line for any
// UPC/EAN read, the reader from the right only for the UPC-E ones; with none on, neither does.
TEST_F(WpcFixture, EachReadSettingAloneOpensItsReaders) {
  struct ReadCase {
    const char* name;
    std::uint8_t* setting;
    bool upcE;
  };
  const ReadCase cases[] = {
      {"upcA", &upcA, false},          {"upcAAddon2", &upcAAddon2, false},   {"upcAAddon5", &upcAAddon5, false},
      {"upcE", &upcE, true},           {"upcEAddon2", &upcEAddon2, true},    {"upcEAddon5", &upcEAddon5, true},
      {"upcE1", &upcE1, true},         {"upcE1Addon2", &upcE1Addon2, true},  {"upcE1Addon5", &upcE1Addon5, true},
      {"ean13", &ean13, false},        {"ean13Addon2", &ean13Addon2, false}, {"ean13Addon5", &ean13Addon5, false},
      {"ean8", &ean8, false},          {"ean8Addon2", &ean8Addon2, false},   {"ean8Addon5", &ean8Addon5, false},
  };
  const std::vector<ScanElement> upcaLine =
      linetest::MakeLine(linetest::ZintRuns(BARCODE_UPCA, "01234567890"), linetest::Look(2.0, 1.0, 4));
  const std::vector<ScanElement> upceBackwards =
      linetest::MakeLine(linetest::ZintRuns(BARCODE_UPCE, "0123456"), linetest::Look(2.0, 1.0, 4, true));
  // Whether the reader took a first character at any candidate of the given colour (it pushes
  // that character before the settings of the symbol's kind are asked again).
  auto opens = [&](const WPCDecoder& d, const std::vector<ScanElement>& line, bool bright = false) {
    std::vector<BarSymbol> storage(64);
    for (std::size_t at = 1; at + 1 < line.size(); ++at) {
      if (line[at].bright != bright) continue;
      auto bars = StackInterface<BarSymbol>::Over(storage.data(), 64);
      bool inverted = false, reversed = false;
      tuning.Initialize(true);
      d.ExecuteBinarization(linetest::At(line, at), bars, inverted, reversed);
      if (!bars.IsEmpty()) return true;
    }
    return false;
  };
  for (const ReadCase& c : cases) *c.setting = 0;
  EXPECT_FALSE(opens(forward, upcaLine));
  EXPECT_FALSE(opens(fromRight, upceBackwards));
  for (const ReadCase& c : cases) {
    *c.setting = 1;
    EXPECT_TRUE(opens(forward, upcaLine)) << c.name;
    EXPECT_EQ(opens(fromRight, upceBackwards), c.upcE) << c.name;
    *c.setting = 0;
  }
  // Every read on, the colour gate alone decides: the bars' (dark) candidates of these dark-on-light
  // lines are looked at only for a polarity that takes them, the spaces' never for the positive one.
  for (const ReadCase& c : cases) *c.setting = 1;
  const std::pair<std::int32_t, bool> polarities[] = {{kPositive, true}, {kNegative, false}, {kBoth, true}};
  for (const auto& [polarity, open] : polarities) {
    v.polarity = polarity;
    EXPECT_EQ(opens(forward, upcaLine), open) << polarity;
    EXPECT_EQ(opens(fromRight, upceBackwards), open) << polarity;
  }
  v.polarity = kPositive;
  EXPECT_FALSE(opens(forward, upcaLine, true));
  EXPECT_FALSE(opens(fromRight, upceBackwards, true));
}

// The pair shares of every total against the general two-record distribution, one total at a time.
void ExpectSharesOfTwo(const MagnitudeAndIndex& lighter, const MagnitudeAndIndex& heavier) {
  std::uint32_t counts[4] = {};
  WpcLighterShares(lighter, heavier, counts);
  for (unsigned total = 2; total <= 5; ++total) {
    MagnitudeAndIndex pair[2] = {lighter, heavier};
    MagnitudeAndIndex::CalcUnitWidthOfTwo(pair, total, 1, 4, 0);
    ASSERT_EQ(counts[total - 2], pair[0].moduleCount)
        << "total " << total << " magnitudes " << lighter.magnitude << " " << heavier.magnitude << " widths "
        << lighter.rawWidth << " " << heavier.rawWidth;
  }
}

TEST(WpcCharacter, PairSharesMatchTheTwoRecordDistribution) {
  auto record = [](std::int32_t magnitude, std::int32_t raw) { return MagnitudeAndIndex{0, 0, magnitude, raw, 0}; };
  // Zero sums, negative magnitudes and widths, the 32-bit bounds of each total, the largest values.
  const std::int32_t edges[] = {INT32_MIN, -5, -1, 0, 1, 2, 5, 11, 12, 13, 100, 65535, 65536, 15790320, 15790321,
                                17043521, 17043522, 33000000, 1 << 30, INT32_MAX};
  for (std::int32_t m0 : edges) {
    for (std::int32_t m1 : edges) {
      for (std::int32_t w : {-3, 0, 1, 7, 40, 1 << 20, INT32_MAX / 2, INT32_MAX}) {
        ExpectSharesOfTwo(record(m0, w), record(m1, 3));
        ExpectSharesOfTwo(record(m0, 5), record(m1, w));
      }
    }
  }
  std::mt19937 rng(83);
  for (int n = 0; n < 200000; ++n) {
    const unsigned scale = n % 4 == 0 ? 0xFFFFFFFFu : (n % 4 == 1 ? 0xFFFFu : (n % 4 == 2 ? 4000u : 60u));
    auto draw = [&]() { return static_cast<std::int32_t>(rng() % (scale == 0xFFFFFFFFu ? 0xFFFFFFFFu : scale + 1)); };
    std::int32_t a = draw(), b = draw();
    if (n % 5 != 0 && a > b) std::swap(a, b);  // mostly sorted, as characters give them
    ExpectSharesOfTwo(record(a, draw()), record(b, n % 7 == 0 ? -draw() : draw()));
  }
}

TEST(WpcCharacter, PairSharesMatchOnCameraWindows) {
  // Every four-element window of camera lines, weighed: its bar pair and space pair in magnitude order.
  unsigned pairs = 0;
  for (const LineLook& look : linetest::CameraLooks()) {
    for (const char* data : {"590123412345", "977031784700"}) {
      const auto line = linetest::MakeLine(linetest::ZintRuns(BARCODE_EANX, data), look);
      for (std::size_t at = 1; at + 5 < line.size(); ++at) {
        PartialScanData<4> w;
        if (!w.SetLevels(linetest::At(line, at))) continue;
        w.SetWeights();
        for (int first : {0, 1}) {
          MagnitudeAndIndex a{0, 0, w.elements[first].weight, w.elements[first].Width(), 0};
          MagnitudeAndIndex b{2, 0, w.elements[first + 2].weight, w.elements[first + 2].Width(), 0};
          if (b.magnitude < a.magnitude) std::swap(a, b);
          ExpectSharesOfTwo(a, b);
          ++pairs;
        }
      }
    }
  }
  EXPECT_GT(pairs, 1000u);
}

TEST_F(WpcFixture, QuietZoneBelowTheSettingRefuses) {
  // The line kit bounds each quiet zone by a two-module speck: the smart test steps over it, the
  // strict one counts only the clean margin.
  struct Case {
    int symbology;
    const char* data;
    std::uint8_t smart;
    int quiet;
    bool reads;
  };
  const Case cases[] = {
      {BARCODE_EANX, "590123412345", 0, 6, false}, {BARCODE_EANX, "590123412345", 0, 8, true},
      {BARCODE_EANX, "9638507", 0, 6, false},      {BARCODE_EANX, "9638507", 0, 8, true},
      {BARCODE_EANX, "590123412345", 1, 4, true},
      // UPC-E keeps the strict test before its start whatever the smart setting says, EAN-8 on both sides.
      {BARCODE_UPCE, "0123456", 1, 4, false},      {BARCODE_UPCE, "0123456", 1, 10, true},
      {BARCODE_EANX, "9638507", 1, 4, false},      {BARCODE_EANX, "9638507", 1, 10, true},
  };
  for (const Case& c : cases) {
    smartQuiet = c.smart;
    const LineLook look = linetest::Look(2.0, 0.8, 4, false, false, c.quiet);
    const linetest::LineRead r = Read(linetest::MakeLine(linetest::ZintRuns(c.symbology, c.data), look));
    EXPECT_EQ(r.ok, c.reads) << c.data << " smart " << int(c.smart) << " quiet " << c.quiet;
  }
}

}  // namespace

namespace {

// A 12-character stack in reading order for the first 12 digits of an EAN-13 (check digit not
// needed here): left half in the leading digit's parities, right half in set C.
std::vector<BarSymbol> Ean13Stack(const std::string& digits) {
  const char* const kLeft[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                 "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
  auto code = [](int digit, unsigned parity, bool spaceFirst) -> std::uint32_t {
    for (unsigned index = 0; index < 64; ++index) {
      const WPCDecoder::Entry e = WPCDecoder::Table()[index];
      if (e.digit == digit && e.parity == parity && (((index >> 5) & 1u) != 0) == spaceFirst) return index << 1;
    }
    return 0;
  };
  std::vector<BarSymbol> out;
  for (int k = 1; k < 13; ++k) {
    const int d = digits[static_cast<std::size_t>(k)] - '0';
    const bool left = k <= 6;
    const unsigned parity = left ? (kLeft[digits[0] - '0'][k - 1] == 'A' ? 0u : 1u) : 1u;
    out.push_back(BarSymbol{code(d, parity, left), 0, 0, 0, 0, 0});
  }
  return out;
}

TEST_F(WpcFixture, ForcedAddOnsFollowPrefixesAndHeaders) {
  struct Prefix {
    const char* digits;
    unsigned bit, answer;
  };
  const Prefix prefixes[] = {{"378", 1, 3},  {"379", 2, 3},  {"529", 4, 3},   {"434", 8, 3},   {"439", 16, 3},
                             {"414", 32, 3}, {"419", 64, 3}, {"977", 128, 3}, {"978", 256, 3}, {"491", 512, 2}};
  for (const Prefix& p : prefixes) {
    std::vector<BarSymbol> storage = Ean13Stack(std::string(p.digits) + "123456789");
    const auto bars = StackInterface<BarSymbol>{storage.data(), storage.data() + 11, storage.data() + 11};
    for (unsigned combination = 0; combination < 8; ++combination) {
      forced1 = combination & 1u, forced2 = (combination >> 1) & 1u, magazine = (combination >> 2) & 1u;
      unsigned enabled = 1023;
      if (!forced1) enabled &= ~7u;
      if (!forced2) enabled &= ~504u;
      if (!magazine) enabled &= ~512u;
      EXPECT_EQ(forward.CheckForcedAddon(bars, false), (enabled & p.bit) != 0 ? p.answer : 0u)
          << p.digits << " combination " << combination;
    }
  }
  forced1 = forced2 = magazine = 0;
  // Header lists: "45" asks a two-digit add-on, "1" a five-digit one.
  headers2.count = 1;
  headers2.texts[0] = WpcHeaderList::Text{2, {'4', '5', 0}};
  headers5.count = 1;
  headers5.texts[0] = WpcHeaderList::Text{1, {'1', 0, 0}};
  const struct {
    const char* digits;
    unsigned answer;
  } headed[] = {{"450123456789", 1}, {"123456789012", 2}, {"460123456789", 0}};
  for (const auto& h : headed) {
    std::vector<BarSymbol> storage = Ean13Stack(h.digits);
    const auto bars = StackInterface<BarSymbol>{storage.data(), storage.data() + 11, storage.data() + 11};
    EXPECT_EQ(forward.CheckForcedAddon(bars, false), h.answer) << h.digits;
  }
}

}  // namespace

namespace {

// Specks inside the first character's three-module space: each noise deletion pulls more of the line
// into the start window, which ends up more than twice as wide as it began and still reads.
TEST_F(WpcFixture, StartReadsAfterManyNoiseDeletions) {
  const LineLook look = linetest::Look(3.0, 0, 0);
  std::vector<ScanElement> line = linetest::MakeLine(linetest::ZintRuns(BARCODE_EANX, "590123412345"), look);
  // Guard bar, space, bar, then the first character (digit 9 of set A) opening with three space modules.
  const std::size_t space = linetest::SymbolStart(line, look) + 3;
  ASSERT_TRUE(line[space].bright);
  const ScanElement wide = line[space];
  const std::int32_t px = (wide.end - wide.begin) / 9;
  std::vector<ScanElement> parts;
  for (int k = 0; k < 7; ++k) {
    ScanElement e = wide;
    e.bright = k % 2 == 0;
    e.level = e.bright ? wide.level : wide.level - 60;  // faint dark specks
    e.begin = wide.begin + k * px;
    e.end = k == 6 ? wide.end : e.begin + px;
    e.length = (e.end - e.begin) / look.unit;
    parts.push_back(e);
  }
  line.erase(line.begin() + static_cast<long>(space));
  line.insert(line.begin() + static_cast<long>(space), parts.begin(), parts.end());
  const linetest::LineRead r = Read(line);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, "5901234123457");
}

}  // namespace

namespace {

// Lines over one symbol, each with one module of another main character moved from an element to
// the next: no line reads alone. The start block is the first character as the clean line shows it.
struct SpottedBlockRead {
  bool ok = false;
  bool reversed = false;
  std::string text;
  unsigned modifier = 0;
  unsigned votes = 0;
  bool cleanReads = false;  // the unspotted line reads alone
};

// The elements from the centre guard on drawn wider by `scale`, the left half as it was, and a
// faint dark speck in the middle of the centre guard's middle space.
void StretchRightHalf(std::vector<ScanElement>& line, std::size_t centre, double scale) {
  const double pivot = line[centre].begin;
  auto at = [&](std::int32_t x) { return static_cast<std::int32_t>(pivot + (x - pivot) * scale + 0.5); };
  for (std::size_t k = centre; k < line.size(); ++k) {
    const std::int32_t width = line[k].end - line[k].begin;
    line[k].begin = at(line[k].begin);
    line[k].end = at(line[k].end);
    if (width > 0) line[k].length = line[k].length * (line[k].end - line[k].begin) / width;
  }
  const ScanElement space = line[centre + 2];
  const std::int32_t third = (space.end - space.begin) / 3;
  ScanElement parts[3] = {space, space, space};
  parts[0].end = parts[1].begin = space.begin + third;
  parts[1].end = parts[2].begin = space.end - third;
  parts[1].bright = false;
  parts[1].level = space.level - 60;
  for (ScanElement& e : parts) e.length = std::max(1, space.length * (e.end - e.begin) / (space.end - space.begin));
  line.erase(line.begin() + static_cast<long>(centre + 2));
  line.insert(line.begin() + static_cast<long>(centre + 2), parts, parts + 3);
}

// startRecords, when nonzero, leaves only that many records (on the middle lines) in the start
// block after it was fitted, as if so few lines had agreed on it.
SpottedBlockRead ReadSpotted(WpcFixture& f, int symbology, const char* content, int gap, const LineLook& look,
                             unsigned startRecords = 0, double rightScale = 1.0) {
  SpottedBlockRead out;
  std::vector<int> runs = linetest::ZintRuns(symbology, content, gap);
  // Guard and six characters before the centre guard (forward lines only when stretched).
  auto draw = [&](const std::vector<int>& r) {
    std::vector<ScanElement> l = linetest::MakeLine(r, look);
    if (rightScale != 1.0) StretchRightHalf(l, linetest::SymbolStart(l, look) + 3 + 4 * 6, rightScale);
    return l;
  };
  const std::vector<ScanElement> clean = draw(runs);
  // The first character where a decoder starts on the clean line.
  const WPCDecoder* decoder = nullptr;
  BarSymbol storage[32];
  auto bars = StackInterface<BarSymbol>::Over(storage, 32);
  BarSymbol first{};
  for (std::size_t at = 1; at + 1 < clean.size() && decoder == nullptr; ++at) {
    for (const WPCDecoder* d : {&f.forward, &f.fromRight}) {
      bool inverted = false, reversed = false;
      if (d->ExecuteBinarization(linetest::At(clean, at), bars, inverted, reversed) && d->CheckCheckDigit(bars, reversed)) {
        decoder = d, first = bars.first[0];
        break;
      }
    }
  }
  if (decoder == nullptr) return out;
  out.cleanReads = true;
  const bool upce = symbology == BARCODE_UPCE;
  const std::string main = std::string(content).substr(0, std::string(content).find('+'));
  const int characters = upce ? 6 : main.size() <= 8 ? 8 : 12;
  std::vector<std::vector<ScanElement>> lines;
  for (int j = 0; j < 10; ++j) {
    std::vector<int> spotted = runs;
    const int c = 1 + (j * 3) % (characters - 1);  // never the first character: the start block holds it
    const std::size_t at = static_cast<std::size_t>(3 + 4 * c + (!upce && c >= characters / 2 ? 5 : 0));
    bool moved = false;
    for (std::size_t k = at; k < at + 3 && !moved; ++k) {
      if (spotted[k] >= 2) {
        --spotted[k], ++spotted[k + 1], moved = true;
      } else if (spotted[k + 1] >= 2) {
        ++spotted[k], --spotted[k + 1], moved = true;
      }
    }
    lines.push_back(draw(spotted));
    EXPECT_FALSE(f.Read(lines.back()).ok) << "line " << j << " reads alone";
  }
  auto data = std::make_unique<MultiLineDecodeData>();
  for (const auto& l : lines) data->lines.Push(ScanLineIterator::Forward(l.data(), l.data() + l.size() - 1));
  MultiLineBlockData* start = data->blocks.PushSlot();
  start->Clear();
  for (std::int32_t j = 0; j < 10; ++j) start->records.Push(BlockRecord{first, j});
  if (!start->AdjustForSinglePattern(nullptr)) return out;
  if (startRecords != 0) {
    const BlockRecord fitted = *start->records.first;
    start->records.Clear();
    for (unsigned k = 0; k < startRecords; ++k) {
      start->records.Push(BlockRecord{fitted.symbol, static_cast<std::int32_t>(4 + k)});
    }
  }
  bool reversed = false;
  if (!decoder->ExecuteBlockBinarization(data->lines, data->blocks, look.invert, reversed)) return out;
  unsigned votes = 0;
  if (!decoder->MakeBarSymbolArray(data->blocks, reversed, data->bars, votes)) return out;
  out.votes = votes;
  char text[64];
  auto stack = StackInterface<char>::Over(text, 64);
  LabelText label{stack, 0, 0};
  if (!decoder->Start(data->bars, reversed, label)) return out;
  out.ok = true;
  out.reversed = reversed;
  out.text = linetest::Text(stack);
  out.modifier = label.modifier;
  return out;
}

// Add-ons voted across the lines, met after the main symbol or, backwards, before it.
TEST_F(WpcFixture, AddOnsAreReadAcrossLines) {
  const unsigned two = 1u << 8, five = 1u << 9, check = 1u << 10;
  struct Case {
    const char* name;
    int symbology;
    const char* data;
    std::uint8_t WpcFixture::*setting;
    const char* text;
    unsigned modifier;
  };
  const Case cases[] = {
      {"ean13+2", BARCODE_EANX, "590123412345+12", &WpcFixture::ean13Addon2, "590123412345712", check | two},
      {"ean13+5", BARCODE_EANX, "978073520044+51299", &WpcFixture::ean13Addon5, "978073520044951299", check | five},
      {"upca+5", BARCODE_UPCA, "01234567890+86104", &WpcFixture::upcAAddon5, "01234567890586104", check | five},
      {"upce+2", BARCODE_UPCE, "0123456+12", &WpcFixture::upcEAddon2, "123456512", check | two},
      // A two-digit add-on where only five digits are asked for: the main symbol alone.
      {"ean13+2, five asked", BARCODE_EANX, "590123412345+12", &WpcFixture::ean13Addon5, "5901234123457", check},
  };
  for (const Case& c : cases) {
    ean13Addon2 = ean13Addon5 = upcAAddon5 = upcEAddon2 = 0;
    this->*c.setting = 1;
    for (const LineLook& look : {linetest::Look(2.0, 0.8, 4), linetest::Look(1.8, 1.0, 4, true),
                                 linetest::Look(2.2, 1.0, 4, false, true)}) {
      SCOPED_TRACE(std::string(c.name) + " reverse " + std::to_string(look.reverse));
      v.polarity = look.invert ? kNegative : kPositive;
      const SpottedBlockRead r = ReadSpotted(*this, c.symbology, c.data, c.symbology == BARCODE_UPCE ? 10 : 0, look);
      ASSERT_TRUE(r.ok);
      EXPECT_EQ(r.text, c.text);
      EXPECT_EQ(r.modifier, c.modifier);
    }
  }
}

}  // namespace

namespace {

// The start block is the one whose votes tell the orientation. With fewer than three votes a
// 12-character read has no orientation and fails, and an EAN-8 under add-on settings gives up the
// add-on and reads alone - where even then its two-vote start block keeps the vote count below
// the three a multi-line read needs. Such a block never comes from the lines (see
// FittedStartBlocksAlwaysDecideTheOrientation): it is built here by hand.
TEST_F(WpcFixture, StartBlockOfTwoVotesLeavesTheOrientationOpen) {
  struct Case {
    const char* name;
    const char* data;
    unsigned records;
    std::uint8_t readEan8;
    bool ok;
    const char* text;
    unsigned votes;
  };
  const Case cases[] = {
      {"ean13, 2 votes", "590123412345", 2, 1, false, "", 0},
      {"ean13, 3 votes", "590123412345", 3, 1, true, "5901234123457", 3},
      {"ean8+2, 2 votes", "9638507+12", 2, 1, true, "96385074", 2},
      {"ean8+2, 2 votes, ean8 off", "9638507+12", 2, 0, false, "", 0},
      {"ean8+2, 3 votes", "9638507+12", 3, 1, true, "9638507412", 3},
  };
  ean8Addon2 = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ean8 = c.readEan8;
    const SpottedBlockRead r = ReadSpotted(*this, BARCODE_EANX, c.data, 0, linetest::Look(2.0, 0.8, 4), c.records);
    ASSERT_TRUE(r.cleanReads);
    EXPECT_EQ(r.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(r.text, c.text);
      EXPECT_EQ(r.votes, c.votes);
    }
  }
}

// Across lines the centre guard with the next character may span at most w + 72w/35 (w the
// character before it), less than one line allows: the speck in the guard leaves the window two
// elements short, and deleting it is kept only while the window stays below that width. A right
// half drawn 1.23 times wider than the left reads on a single line but not across lines; 1.17
// times reads both ways.
TEST_F(WpcFixture, CentreGuardAcrossLinesIsBoundedMoreTightly) {
  for (const auto& c : {std::make_pair(1.17, true), std::make_pair(1.23, false)}) {
    SCOPED_TRACE(c.first);
    const SpottedBlockRead r =
        ReadSpotted(*this, BARCODE_EANX, "590123412345", 0, linetest::Look(3.0, 0, 0), 0, c.first);
    ASSERT_TRUE(r.cleanReads);
    EXPECT_EQ(r.ok, c.second);
    if (c.second) {
      EXPECT_EQ(r.text, "5901234123457");
    }
  }
}

// The orientation of a block read across lines needs three lines agreeing on its pattern: set A
// (parity 0) is met from the left, sets B and C from the right.
TEST(WpcBlocks, OrientationNeedsThreeVotes) {
  struct Case {
    std::vector<std::uint32_t> values;
    bool ok;
    bool reversed;
  };
  const std::uint32_t a5 = 0x4e, b5 = 0x46, c5 = 0x31;  // digit 5 in sets A and B, and set C as met
  const Case cases[] = {
      {{a5, a5, b5}, false, false},
      {{a5, a5, a5, b5, b5}, true, false},
      {{b5, b5, b5, a5}, true, true},
      {{c5, c5, c5}, true, true},
  };
  for (const Case& c : cases) {
    MultiLineBlockData block;
    block.Clear();
    std::int32_t line = 0;
    for (std::uint32_t value : c.values) block.records.Push(BlockRecord{BarSymbol{value, 0, 70, 10, 500, 0}, line++});
    bool reversed = !c.reversed;
    EXPECT_EQ(WPCDecoder::JudgeReverce(block, reversed), c.ok) << c.values.size();
    if (c.ok) {
      EXPECT_EQ(reversed, c.reversed);
    }
  }
}

// A start block gathers only lines that saw the same start pattern, and fitting it keeps more than
// three records: whatever lines a fitted start block comes from, its orientation vote has at least
// four and never stays open. A foreign pattern on the fitted lines refuses the block; one off them
// is dropped.
TEST(WpcBlocks, FittedStartBlocksAlwaysDecideTheOrientation) {
  const std::uint32_t a5 = (2u << 7) | 0x4e, a7 = (2u << 7) | 0x44;  // guard and digit 5 or 7 of set A
  struct Foreign {
    unsigned count;
    std::int32_t offset;  // from the fitted begin and end
    bool fitted;
  };
  for (unsigned n = 1; n <= MultiLineBlockData::kRecords; ++n) {
    for (const Foreign& f : {Foreign{0, 0, n >= 4}, Foreign{1, 0, false}, Foreign{2, 40, n >= 4 && n + 2 <= 16}}) {
      if (n + f.count > MultiLineBlockData::kRecords) continue;
      SCOPED_TRACE(std::to_string(n) + " + " + std::to_string(f.count) + " at " + std::to_string(f.offset));
      MultiLineBlockData block;
      block.Clear();
      for (std::int32_t line = 0; line < static_cast<std::int32_t>(n + f.count); ++line) {
        const bool foreign = line >= static_cast<std::int32_t>(n);
        const std::int32_t shift = 3 * line + (foreign ? f.offset : 0);
        block.records.Push(BlockRecord{BarSymbol{foreign ? a7 : a5, 100 + shift, 170 + shift, 7, 500, 0}, line});
      }
      EXPECT_EQ(block.AdjustForSinglePattern(nullptr), f.fitted);
      if (!f.fitted) continue;
      EXPECT_EQ(block.records.Count(), n);
      bool reversed = true;
      EXPECT_TRUE(WPCDecoder::JudgeReverce(block, reversed));
      EXPECT_FALSE(reversed);
    }
  }
}

}  // namespace
}  // namespace wpc_test
