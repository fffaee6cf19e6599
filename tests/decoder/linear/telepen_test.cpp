/*
 * Checks the Telepen reader at three levels: whole symbols encoded by zint, drawn as scan lines
 * and decoded; single helpers fed by hand (digit-pair conversion, pattern to character, check
 * sum); and the start search. The fixture builds its decoder from the property fields, so a test
 * changes a setting first and decodes after. The start tests compare the library's answers with
 * plain forms written here, over windows taken from camera lines and random lines. They end by
 * requiring minimum counts, because agreement over windows that were all refused would prove
 * little.
 */
#include "linear/telepen.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <random>
#include <vector>

#include "line_kit.h"
#include "linear/start_search.h"

namespace telepen_test {
namespace {

using namespace DEC2DZarn;
using linetest::LineLook;

LineLook Look(double module, double blur, int noise, bool reverse = false, bool invert = false) {
  return linetest::Look(module, blur, noise, reverse, invert, 16);
}

// The property and the tuning calculator live for one test, and a new decoder is built on them in
// each decode. Settings changed in one step therefore stay in force for the later ones until the
// test sets them back.
struct TelepenFixture : ::testing::Test {
  linetest::Property prop;
  RateForTuningCalculator tuning;

  linetest::LineRead Decode(int symbology, const std::string& text, const LineLook& look, unsigned barCapacity = 616,
                            unsigned dataCapacity = 8192) {
    const auto runs = linetest::ZintRuns(symbology, text);
    // EXPECT rather than ASSERT: gtest's fatal assertions return without a value, which a function
    // returning a LineRead cannot do.
    EXPECT_FALSE(runs.empty()) << text;
    const auto line = linetest::MakeLine(runs, look);
    TelepenDecoder decoder(prop.p.detail, tuning, prop.p.telepen);
    return linetest::ReadLine(decoder, tuning, line, 3, barCapacity, dataCapacity);
  }
};

TEST_F(TelepenFixture, ReadsAllAsciiAsACameraSeesIt) {
  const auto looks = linetest::CameraLooks(16);
  for (const LineLook& look : looks) {
    // Inverted looks need kBoth, since kPositive refuses them; the others run under the narrower
    // setting.
    prop.v.polarity = look.invert ? kBoth : kPositive;
    // zint takes 30 characters at most and no NUL.
    for (int from = 0; from < 128; from += 16) {
      std::string part;
      // The first block starts at 1 to leave out NUL and so holds 15 characters; the other seven
      // hold 16, up to 127.
      for (int c = from == 0 ? 1 : from; c < from + 16; ++c) part.push_back(static_cast<char>(c));
      const auto r = Decode(BARCODE_TELEPEN, part, look);
      ASSERT_TRUE(r.ok) << look.moduleWidth << " from " << from << (look.reverse ? " reversed" : "");
      EXPECT_EQ(r.text, part);
      EXPECT_EQ(r.reversed, look.reverse);
      EXPECT_EQ(r.inverted, look.invert);
      EXPECT_EQ(r.modifier, 0u);
    }
  }
}

TEST_F(TelepenFixture, NumericModeGivesTheDigitPairs) {
  prop.telepenAscii = 0;
  for (bool reverse : {false, true}) {
    const auto r = Decode(BARCODE_TELEPEN_NUM, "0123456789", Look(2.0, 1.5, 6, reverse));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.text, "0123456789");
    EXPECT_EQ(r.modifier, 1u);
  }
  // The length setting counts the characters before the conversion: five pairs.
  prop.telepenLength = FixedLengthNode{1, {5}, 1, 0xFFFF};
  EXPECT_TRUE(Decode(BARCODE_TELEPEN_NUM, "0123456789", Look(2.0, 0, 0)).ok);
  prop.telepenLength = FixedLengthNode{1, {10}, 1, 0xFFFF};
  EXPECT_FALSE(Decode(BARCODE_TELEPEN_NUM, "0123456789", Look(2.0, 0, 0)).ok);
}

TEST(TelepenNumeric, ConversionTable) {
  struct Case {
    std::string in;
    bool ok;
    std::string out;
    unsigned modifier;
  };
  // Values 27 to 126 become the pairs 00 to 99 (0x1b is 27, giving 00; 0x7e is 126, giving 99),
  // and 17 to 26 become 0X to 9X. The first 0x10 is dropped and the rest is copied as it stands, a
  // second 0x10 included, with the modifier going to 2. On the limit: 39 pairs and two plain
  // characters make 80 and fit, while 40 pairs and one make 81 and fail.
  const Case cases[] = {
      {"\x1b\x7e", true, "0099", 1},
      {"\x11\x1a", true, "0X9X", 1},
      {std::string("\x1b\x10" "Ab\x10", 5), true, std::string("00Ab\x10", 5), 2},
      {std::string("\x05\x7f", 2), true, std::string("\x05\x7f", 2), 1},
      {"", true, "", 1},
      {std::string(40, '\x1b'), true, std::string(80, '0'), 1},
      // 82 characters do not fit the 80 of the conversion: no label rather than a cut one.
      {std::string(41, '\x1b'), false, "", 1},
      {std::string(39, '\x1b') + "\x10" "AB", true, std::string(78, '0') + "AB", 2},
      {std::string(40, '\x1b') + "\x10" "A", false, "", 2},
  };
  for (const Case& c : cases) {
    char storage[256];
    // Far more room than the longest result here needs, so the failing rows meet the conversion's
    // own limit and not a full store.
    auto data = StackInterface<char>::Over(storage, 256);
    for (char ch : c.in) data.Push(ch);
    unsigned modifier = 1;
    ASSERT_EQ(TelepenDecoder::NumericConversion(data, modifier), c.ok) << c.in.size();
    // Compared for failed conversions too: the last row has switched to 2 before it runs out of
    // room. The text is compared only on success.
    EXPECT_EQ(modifier, c.modifier);
    if (c.ok) {
      EXPECT_EQ(linetest::Text(data), c.out);
    }
  }
}

TEST(TelepenPattern, PairsMakeBitsWithEvenParity) {
  struct Case {
    unsigned n, pattern;
    bool ok;
    unsigned value;
  };
  // Each pattern has one bit per element, the first element highest, 1 for wide. A narrow pair
  // gives the bit 1 and a wide pair 0 1 0, lowest bit of the character first. For 0x003 that is
  // five narrow pairs and a wide one: 1 1 1 1 1 0 1 0, which is 0x5F, '_'.
  const Case cases[] = {
      {16, 0x0000, true, 0xFF},  // all narrow
      {12, 0x003, true, '_'},    // the start
      {12, 0xC00, true, 0xFA},   // "z" with its parity bit
      {14, 0x0003, false, 0},    // nine bits
      {10, 0x003, false, 0},     // six bits
      {11, 0x600, false, 0},     // odd window
      {16, 0x0003, false, 0},    // passes bit 8
  };
  for (const Case& c : cases) {
    unsigned value = 0;
    EXPECT_EQ(TelepenPartialScanData::PatternToTelepen(c.n, c.pattern, value), c.ok) << c.n << " " << c.pattern;
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
  // Narrow bar and wide space: 0 1 the first time, 1 0 the next.
  unsigned value = 0;
  // 0x404 splits into the pairs 01 00 00 00 01 00, giving 0 1, 1, 1, 1, 1 0, 1. Lowest bit first
  // this is 0xBE; its six ones keep the parity even.
  ASSERT_TRUE(TelepenPartialScanData::PatternToTelepen(12, 0x404, value));
  EXPECT_EQ(value, 0xBEu);
}

TEST_F(TelepenFixture, CheckCharacterSumsTo127) {
  TelepenDecoder decoder(prop.p.detail, tuning, prop.p.telepen);
  auto check = [&](std::vector<std::uint32_t> values) {
    std::vector<BarSymbol> storage(values.size() + 1);
    auto bars = StackInterface<BarSymbol>::Over(storage.data(), static_cast<unsigned>(storage.size()));
    for (std::uint32_t v : values) bars.Push(BarSymbol{v, 0, 0, 0, 0, 0});
    return decoder.CheckCheckDigit(bars, false);
  };
  // Start and stop stay out of the sum, and what lies between must add up to a multiple of 127.
  // 0xFF passes as 127 once its parity bit is gone; as 255 it would leave 1. 'A' and 'B' add up to
  // 131, leaving 4, so they fail.
  EXPECT_TRUE(check({'_', 0, 'z'}));
  EXPECT_TRUE(check({'_', 0xFF, 'z'}));
  EXPECT_FALSE(check({'_', 'A', 'B', 'z'}));
  EXPECT_TRUE(check({'_', 'A', 127 - 'A', 'z'}));
  EXPECT_TRUE(check({'_', 'z'}));
}

TEST_F(TelepenFixture, FullStoresRefuseTheRead) {
  // "AB" is start, two characters, check character and stop: five symbols.
  EXPECT_TRUE(Decode(BARCODE_TELEPEN, "AB", Look(2.0, 0, 0), 5).ok);
  EXPECT_FALSE(Decode(BARCODE_TELEPEN, "AB", Look(2.0, 0, 0), 4).ok);
  // Room for one data character when the text has two.
  EXPECT_FALSE(Decode(BARCODE_TELEPEN, "AB", Look(2.0, 0, 0), 616, 1).ok);
  prop.v.polarity = kNegative;
  EXPECT_FALSE(Decode(BARCODE_TELEPEN, "AB", Look(2.0, 0, 0)).ok);
  // Put back first, so that the next refusal can come only from the read switch.
  prop.v.polarity = kPositive;
  prop.readTelepen = 0;
  EXPECT_FALSE(Decode(BARCODE_TELEPEN, "AB", Look(2.0, 0, 0)).ok);
}

// The start/stop recognition that looks at the spaces only after the bars allow it gives what
// classifying both groups first gives: every twelve-element window of camera lines of Telepen
// symbols (both ways round) and the windows their noise deletions leave.
TEST(TelepenStart, BarsFirstMatchesBothGroupsFirst) {
  // Gives only the value and the two references; the other fields of the symbol are not filled in,
  // so the test must not compare them.
  auto plain = [](const TelepenPartialScanData& w, BarSymbol& out, unsigned& barRef, unsigned& spaceRef) {
    if (w.count != 12) return false;
    TwoValuePattern bars{}, spaces{};
    bool doubtful = false;
    if (!CommonTwoValuePartialScanData::CalcPattern(w, INT32_MIN, INT32_MAX, false, 0, 2, 6, 0, bars, doubtful) ||
        doubtful) {
      return false;
    }
    if (!CommonTwoValuePartialScanData::CalcPattern(w, INT32_MIN, INT32_MAX, false, 1, 2, 6, 0, spaces, doubtful) ||
        doubtful) {
      return false;
    }
    unsigned pattern = 0;
    for (unsigned k = 0; k < 12; ++k) {
      const unsigned i = k / 2;
      // Takes bar and space bits in turn, first element highest. Bars 000001 with spaces 000001
      // give 0x003, the start; with spaces 000010 or 000011 they give 0x006 or 0x007, the stop.
      // All three need the same bars, which is why the bars alone can turn a window down.
      pattern = (pattern << 1) | (k % 2 == 0 ? (bars.pattern >> (5 - i)) & 1u : (spaces.pattern >> (5 - i)) & 1u);
    }
    if (pattern == 0x003) {
      out.value = TelepenDecoder::kStart;
    } else if (pattern == 0x006 || pattern == 0x007) {
      out.value = TelepenDecoder::kStop;
    } else {
      return false;
    }
    barRef = bars.wideWeight - bars.narrowWeight;
    spaceRef = spaces.wideWeight - spaces.narrowWeight;
    return true;
  };
  unsigned starts = 0, stops = 0, windows = 0;
  for (const char* text : {"Telepen", "ABC 123 xyz", "!\"#$%"}) {
    const auto runs = linetest::ZintRuns(BARCODE_TELEPEN, text);
    for (const LineLook& look : {Look(2.0, 0, 0), Look(1.6, 1.5, 8), Look(2.2, 2.0, 10, true), Look(1.8, 1.8, 6, false, true)}) {
      const auto line = linetest::MakeLine(runs, look);
      for (std::size_t at = 1; at + 13 < line.size(); ++at) {
        TelepenPartialScanData w;
        if (!w.Set(linetest::At(line, at))) continue;
        int rounds = 0;
        do {
          ++windows;
          BarSymbol a{}, b{};
          unsigned ab = 0, as = 0, bb = 0, bs = 0;
          const bool ok = w.CalcStartBarSymbol(a, ab, as);
          ASSERT_EQ(ok, plain(w, b, bb, bs)) << text << " at " << at;
          // In a do-while this jumps to the condition, so a refused window still goes on to its
          // next noise deletion.
          if (!ok) continue;
          ++(a.value == TelepenDecoder::kStart ? starts : stops);
          EXPECT_EQ(a.value, b.value);
          EXPECT_EQ(ab, bb);
          EXPECT_EQ(as, bs);
        } while (++rounds < 6 && w.DeleteNoise());
      }
    }
  }
  // Without these floors the test would also pass if both forms refused everything.
  EXPECT_GT(starts, 10u) << stops;
  EXPECT_GT(stops, 10u) << starts;
  EXPECT_GT(windows, 1000u);
}

// The start search in one piece, first margin included: the oracle of OpensStart + FindStart.
template <typename Window, typename Lead, typename Recognise, typename Accept>
bool PlainFindStart(Window& w, const QuietZones& zones, Lead lead, Recognise recognise, Accept accept) {
  // Tested before the weights are set, so a candidate without its first margin is dropped before
  // any recognition.
  if (!zones.Test(w, lead(w), false, false)) return false;
  w.SetWeights();
  // The first window's margin has just been tested, so the loop tests it again only after a
  // deletion has changed the window.
  bool have = false, first = true;
  do {
    if (!first && !zones.Test(w, lead(w), false, false)) {
      // A margin lost before any accepted window ends the search; after one, later deletions are
      // still tried.
      if (!have) return false;
      continue;
    }
    first = false;
    unsigned second = 0;
    if (!recognise(w, second) || !zones.Test(w, second, false, true)) continue;
    // The search does not stop here: a later window may be accepted too, and the caller hears of
    // each in order.
    accept(w);
    have = true;
  } while (w.DeleteNoise());
  return have;
}

// What a search did: its answer, every window it asked to recognise and the accepted ones.
struct SearchTrace {
  bool found = false;
  std::vector<std::int32_t> asked, accepted;
  // Comparing the windows asked as well catches a search that reaches the same answer by another
  // path.
  bool operator==(const SearchTrace& o) const {
    return found == o.found && asked == o.asked && accepted == o.accepted;
  }
};

// Telepen's start search at one candidate, in the split form the decoders use or in one piece.
SearchTrace SearchAt(const std::vector<ScanElement>& line, std::size_t at, const QuietZones& zones, bool split) {
  SearchTrace t;
  TelepenPartialScanData w(12);
  if (!w.SetLevels(linetest::At(line, at))) return t;
  constexpr unsigned q = 7;  // the factory quiet zone
  // Multiplying before dividing keeps the integer result exact: with q at 7 this is 12 times the
  // least width, so a width of 3 gives 252 / 7 = 36.
  auto lead = [](const CommonPartialScanData& x) { return q * x.GetMinWidth() * 12 / 7; };
  BarSymbol symbol{};
  unsigned bar = 0, space = 0;
  auto recognise = [&](const TelepenPartialScanData& x, unsigned& second) {
    // Logged before recognition, so refused windows appear in the trace too.
    t.asked.push_back(x.Width());
    if (!x.CalcStartBarSymbol(symbol, bar, space)) return false;
    second = q * symbol.moduleWidth * 12 / 7;
    return true;
  };
  // Reads the symbol that the preceding recognise call wrote, so it must run straight after a
  // successful one.
  auto accept = [&](const TelepenPartialScanData& x) {
    t.accepted.push_back(x.Width());
    t.accepted.push_back(x.elements[11].end);
    t.accepted.push_back(static_cast<std::int32_t>(symbol.value));
  };
  // Both steps of the split form work on the same window, in this order, and the second is skipped
  // when the first refuses.
  t.found = split ? OpensStart(w, zones, lead) && FindStart(w, zones, lead, recognise, accept)
                  : PlainFindStart(w, zones, lead, recognise, accept);
  return t;
}

TEST(TelepenStart, SplitSearchMatchesTheSearchInOnePiece) {
  std::vector<std::vector<ScanElement>> lines;
  for (const LineLook& look : linetest::CameraLooks(16)) {
    lines.push_back(linetest::MakeLine(linetest::ZintRuns(BARCODE_TELEPEN, "Split 0123"), look));
  }
  std::mt19937 rng(61);
  for (int n = 0; n < 300; ++n) {
    std::vector<ScanElement> line;
    std::int32_t x = 0;
    const bool startBright = rng() % 2 == 0;
    for (int k = 0; k < 60; ++k) {
      const bool bright = (k % 2 == 0) == startBright;
      const std::int32_t width = 8 + static_cast<std::int32_t>(rng() % (n % 3 == 0 ? 120 : 40));
      // Light runs get 500 to 999 and dark runs 0 to 499, so a light run is always brighter than a
      // dark one.
      const std::int32_t level = bright ? 500 + static_cast<std::int32_t>(rng() % 500) : static_cast<std::int32_t>(rng() % 500);
      line.push_back(ScanElement{bright, level, x, x + width, width / 4});
      x += width;
    }
    lines.push_back(line);
  }
  unsigned found = 0, searched = 0;
  for (const auto& line : lines) {
    for (std::size_t at = 1; at + 1 < line.size(); ++at) {
      for (const QuietZones zones : {QuietZones{false, 0}, QuietZones{false, 1}, QuietZones{true, 0}}) {
        const SearchTrace plain = SearchAt(line, at, zones, false);
        EXPECT_TRUE(SearchAt(line, at, zones, true) == plain) << "at " << at;
        found += plain.found ? 1 : 0;
        searched += plain.asked.empty() ? 0 : 1;
      }
    }
  }
  // Both outcomes occur: starts found and candidates that reached the search.
  EXPECT_GT(found, 0u);
  // A start cannot be found without asking, so searched is at least found; the strict bound
  // demands candidates that were asked and then refused.
  EXPECT_GT(searched, found);
}

}  // namespace
}  // namespace telepen_test
