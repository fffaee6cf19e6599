#include "linear/code128.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zint.h>

#include "line_kit.h"

namespace code128_test {
namespace {

using namespace DEC2DZarn;
using linetest::LineLook;

struct Code128Fixture : ::testing::Test {
  linetest::Values v;
  std::uint8_t readCode128 = 1, readCodablock = 0, programming = 1;
  FixedLengthNode code128Length{0, {}, 1, 0xFFFF};
  FixedLengthNode gs1Length{0, {}, 1, 0xFFFF};
  DecoderDetailSettings detail = v.Detail();
  Code128Settings code128{v.Ref(&readCode128), v.Ref(&programming), v.Ref(&v.smartQuiet), v.Ref(&code128Length)};
  Gs1_128Settings gs1{v.Ref(&gs1Length)};
  CodablockFSettings codablock{v.Ref(&readCodablock), v.Ref(&v.anyLength)};
  RateForTuningCalculator tuning;
  BarSymbol barStorage[616];
  char dataStorage[8192];

  struct Read {
    bool ok = false;
    bool reversed = false, inverted = false;
    std::string text;
    unsigned modifier = 0;
    unsigned symbols = 0;
  };

  // One decoder instance run at the symbol's start element, as the line driver does.
  Read Decode(const std::vector<ScanElement>& line, std::size_t at, bool bigger, bool negative) {
    Code128Decoder decoder(detail, tuning, code128, gs1, codablock, bigger, negative);
    auto bars = StackInterface<BarSymbol>::Over(barStorage, 616);
    auto data = StackInterface<char>::Over(dataStorage, 8192);
    tuning.Initialize(true);
    Read r;
    if (!decoder.ExecuteBinarization(linetest::At(line, at), bars, r.inverted, r.reversed)) return r;
    if (!decoder.CheckCheckDigit(bars, r.reversed)) return r;
    LabelText out{data, 0, 0};
    if (!decoder.Start(bars, r.reversed, out)) return r;
    r.ok = true;
    r.text = linetest::Text(data);
    r.modifier = out.modifier;
    r.symbols = bars.Count();
    return r;
  }
  // Any of the four instances, as the decoder set tries them.
  Read DecodeAny(const std::vector<ScanElement>& line, std::size_t at) {
    for (bool negative : {false, true}) {
      for (bool bigger : {false, true}) {
        Read r = Decode(line, at, bigger, negative);
        if (r.ok) return r;
      }
    }
    return Read{};
  }
};

TEST_F(Code128Fixture, TableHoldsTheStartAndStopWords) {
  EXPECT_EQ(Code128Decoder::ValueOf(379), 103u);
  EXPECT_EQ(Code128Decoder::ValueOf(367), 104u);
  EXPECT_EQ(Code128Decoder::ValueOf(355), 105u);
  EXPECT_EQ(Code128Decoder::ValueOf(453), 106u);
  unsigned characters = 0;
  for (const auto& row : Code128Decoder::Table()) characters += row[3] != 255;
  EXPECT_EQ(characters, 107u);
  EXPECT_EQ(Code128Decoder::ValueOf(0), 255u);
}

struct LookCase {
  const char* name;
  const char* text;
  LineLook look;
};

class Code128Looks : public Code128Fixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(Code128Looks, ReadsZintSymbolsAsACameraSeesThem) {
  const LookCase& c = GetParam();
  if (c.look.invert) v.polarity = kBoth;
  const auto runs = linetest::ZintRuns(BARCODE_CODE128, c.text);
  ASSERT_FALSE(runs.empty());
  const auto line = linetest::MakeLine(runs, c.look);
  const Read r = DecodeAny(line, linetest::SymbolStart(line, c.look));
  ASSERT_TRUE(r.ok) << c.name;
  EXPECT_EQ(r.text, c.text);
  EXPECT_EQ(r.reversed, c.look.reverse);
  EXPECT_EQ(r.inverted, c.look.invert);
  EXPECT_EQ(r.modifier, 0u);
}

LineLook Look(double module, double blur, int noise, bool reverse = false, bool invert = false, unsigned seed = 1) {
  LineLook l;
  l.moduleWidth = module;
  l.blur = blur;
  l.noise = noise;
  l.reverse = reverse;
  l.invert = invert;
  l.seed = seed;
  return l;
}

INSTANTIATE_TEST_SUITE_P(
    Looks, Code128Looks,
    ::testing::Values(LookCase{"sharp2", "Code 128 reads", Look(2.0, 0, 0)},
                      LookCase{"fraction1_5", "ABCdef-123", Look(1.5, 0, 0)},
                      LookCase{"fraction1_7blur", "HELLO world", Look(1.7, 2.5, 8)},
                      LookCase{"fraction2_3noise", "0123456789012", Look(2.3, 2.0, 20, false, false, 7)},
                      LookCase{"fraction2_5", "mixed 12345678 text", Look(2.5, 3.0, 15)},
                      LookCase{"reversed", "Backwards!", Look(1.9, 2.0, 10, true)},
                      LookCase{"negative", "light on dark", Look(2.1, 2.0, 10, false, true)},
                      LookCase{"negativeReversed", "XYZ789", Look(1.6, 1.5, 6, true, true)}),
    [](const ::testing::TestParamInfo<LookCase>& i) { return std::string(i.param.name); });

// The start search of the pair-reading decoder done by its partner in a candidate session against
// the search it runs alone: at every candidate of camera lines of Code 128 symbols and of random
// lines, both decoders of a polarity must give the same result, symbols, flags and line tuning.
struct Outcome {
  bool ok = false, inverted = false, reversed = false;
  std::vector<BarSymbol> bars;
  bool tuned = false;
  int rate = 0, value = 0;
  signed char sign = 0;
  unsigned extra = 0;
};

Outcome Binarize(const Code128Decoder& d, RateForTuningCalculator& tuning, const std::vector<ScanElement>& line,
                 std::size_t at, BarSymbol* storage) {
  Outcome o;
  auto bars = StackInterface<BarSymbol>::Over(storage, 616);
  tuning.Initialize(true);
  o.ok = d.ExecuteBinarization(linetest::At(line, at), bars, o.inverted, o.reversed);
  for (const BarSymbol* b = bars.first; b <= bars.top; ++b) o.bars.push_back(*b);
  o.tuned = tuning.CalcResult(o.rate, o.value, o.sign, o.extra);
  return o;
}

void ExpectSameOutcome(const Outcome& a, const Outcome& b, const std::string& where) {
  ASSERT_EQ(a.ok, b.ok) << where;
  ASSERT_EQ(a.inverted, b.inverted) << where;
  ASSERT_EQ(a.reversed, b.reversed) << where;
  ASSERT_EQ(a.bars.size(), b.bars.size()) << where;
  for (std::size_t i = 0; i < a.bars.size(); ++i) {
    const BarSymbol &x = a.bars[i], &y = b.bars[i];
    ASSERT_TRUE(x.value == y.value && x.begin == y.begin && x.end == y.end && x.moduleWidth == y.moduleWidth &&
                x.contrast == y.contrast && x.flag == y.flag)
        << where << " symbol " << i;
  }
  ASSERT_EQ(a.tuned, b.tuned) << where;
  ASSERT_TRUE(a.rate == b.rate && a.value == b.value && a.sign == b.sign && a.extra == b.extra) << where;
}

// The line with every dark element widened by `spread` line units on each side (ink spread): the
// pair sums stay, the element widths do not.
std::vector<ScanElement> Spread(std::vector<ScanElement> line, std::int32_t spread) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    const std::int32_t edge = line[i].begin + (line[i - 1].bright ? -spread : spread);
    line[i - 1].end = edge;
    line[i].begin = edge;
  }
  for (ScanElement& e : line) e.length = (e.end - e.begin + 8) / 16 > 0 ? (e.end - e.begin + 8) / 16 : 1;
  return line;
}

// Camera lines of three Code 128 symbols, some with ink spread, then 40 random lines (some of three
// levels only, some with wide elements): what the start-search comparisons run over.
std::vector<std::vector<ScanElement>> CameraAndRandomLines(unsigned seed) {
  std::vector<std::vector<ScanElement>> lines;
  const char* texts[] = {"Code 128 reads", "0123456789012", "light on dark"};
  int k = 0;
  for (const LineLook& look : linetest::CameraLooks()) {
    const auto line = linetest::MakeLine(linetest::ZintRuns(BARCODE_CODE128, texts[k++ % 3]), look);
    lines.push_back(line);
    if (!look.invert) lines.push_back(Spread(line, static_cast<std::int32_t>(look.moduleWidth * 16 * 0.35)));
  }
  std::mt19937 rng(seed);
  for (int trial = 0; trial < 40; ++trial) {
    std::vector<ScanElement> line;
    std::int32_t x = 0;
    bool bright = trial % 2 == 0;
    const int levels = trial % 3 == 0 ? 3 : 1024;
    for (int i = 0; i < 120; ++i) {
      const std::int32_t width = 1 + static_cast<std::int32_t>(rng() % (trial % 4 == 0 ? 60 : 8));
      const std::int32_t level = static_cast<std::int32_t>(rng() % levels) * (1023 / (levels - 1 > 0 ? levels - 1 : 1));
      line.push_back(ScanElement{bright, bright ? 400 + level / 2 : level / 2, x * 16, (x + width) * 16, width});
      x += width;
      bright = !bright;
    }
    lines.push_back(line);
  }
  return lines;
}

// Every polarity setting: a decoder its polarity gate shuts must stay shut when shared.
TEST_F(Code128Fixture, SharedStartSearchMatchesTheSearchAlone) {
  const std::vector<std::vector<ScanElement>> lines = CameraAndRandomLines(128);
  std::uint32_t session = 0;
  int starts = 0, pairsOnly = 0;
  for (const int polarity : {kBoth, kPositive, kNegative}) {
    v.polarity = polarity;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const auto& line = lines[n];
      for (std::size_t at = 1; at + 1 < line.size(); ++at) {
        for (bool negative : {false, true}) {
          Code128Decoder weights(detail, tuning, code128, gs1, codablock, false, negative);
          Code128Decoder pairs(detail, tuning, code128, gs1, codablock, true, negative);
          weights.ShareStartWith(pairs, session);
          session = 0;
          const Outcome weightsAlone = Binarize(weights, tuning, line, at, barStorage);
          const Outcome pairsAlone = Binarize(pairs, tuning, line, at, barStorage);
          session = static_cast<std::uint32_t>(n * 1000 + at + 1);
          const Outcome weightsShared = Binarize(weights, tuning, line, at, barStorage);
          const Outcome pairsShared = Binarize(pairs, tuning, line, at, barStorage);
          session = 0;
          const std::string where = "polarity " + std::to_string(polarity) + " line " + std::to_string(n) + " at " +
                                    std::to_string(at) + (negative ? " negative" : " positive");
          ExpectSameOutcome(weightsShared, weightsAlone, where + " weights");
          ExpectSameOutcome(pairsShared, pairsAlone, where + " pairs");
          starts += !pairsAlone.bars.empty();
          pairsOnly += !pairsAlone.bars.empty() && weightsAlone.bars.empty();
        }
      }
    }
  }
  EXPECT_GT(starts, 0);  // the pair reader found starts to share
  EXPECT_GT(pairsOnly, 0) << starts;  // and starts the weight reader's search missed
}

// The start search as first written, the oracle of the decoder's: each window is copied, recognised
// in place (by modules its edges corrected first) and put back from the copy; the copy is the one
// the start margin is measured on. The characters after the start are read as the decoder does.
namespace reference {

struct Search {
  bool bigger, negative;
  unsigned quietZone;
  bool smart;
  const RateForTuningCalculator& tuning;

  bool Recognise(Code128PartialScanData& w, bool reversed, BarSymbol& out) const {
    const Code128PartialScanData raw = w;
    if (bigger) return w.CalcBarSymbolForBigger(reversed, out) && Code128Decoder::PairsAgree(raw, reversed, out.value);
    w.Correct();
    return w.CalcBarSymbolPart(reversed, out) && Code128Decoder::PairsAgree(raw, reversed, out.value);
  }
  bool Margin(const CommonPartialScanData& w, std::int32_t width, bool after, bool inner) const {
    const unsigned length = static_cast<unsigned>((width * 10) / 11) * quietZone / 7;
    const unsigned skip = smart ? 2 : 0;
    return negative ? w.CheckBlackMargin(length, after, inner, skip) : w.CheckMargin(length, after, inner, skip);
  }
  bool Execute(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted, bool& reversed) const {
    if (!line.HasNext()) return false;
    inverted = negative;
    reversed = line.current->bright != negative;
    Code128PartialScanData w, b, h;
    BarSymbol held{}, symbol{};
    if (!w.SetLevels(line)) return false;
    bars.Clear();
    if (!Margin(w, w.Width(), false, false)) return false;
    w.SetWeights();
    bool found = false, first = true;
    do {
      if (!first && !Margin(w, w.Width(), false, false)) {
        if (!found) return false;
        continue;
      }
      first = false;
      b = w;
      const bool ok = Recognise(w, reversed, symbol);
      w = b;
      if (ok && (reversed ? symbol.value == Code128Decoder::kStopPattern : Code128Decoder::IsStartPattern(symbol.value)) &&
          Margin(b, symbol.end - symbol.begin, false, true)) {
        held = symbol;
        h = b;
        found = true;
      }
    } while (w.DeleteNoise());
    if (!found || !bars.Push(held)) return false;
    tuning.Push(h);
    w = h;
    const Code128PartialScanData stop = h;
    for (;;) {
      const std::int32_t width = w.Width();
      if (!w.SetNextRunLengthData(static_cast<unsigned>(5 * width / 6), static_cast<unsigned>(6 * width / 5))) {
        return false;
      }
      b = w;
      if (!Recognise(w, reversed, symbol)) return false;
      const bool isStart = Code128Decoder::IsStartPattern(symbol.value), isStop = symbol.value == Code128Decoder::kStopPattern;
      if (reversed ? isStop : isStart) return false;
      const bool end = reversed ? isStart : isStop;
      if (end && !Margin(b, w.Width(), true, true)) return false;
      const Code128PartialScanData& last = reversed ? stop : b;
      if (end && !Code128Decoder::FinalBarFits(last.elements[0], last.elements[5], b.iterator.current, line, reversed,
                                               negative)) {
        return false;
      }
      w = b;
      if (!bars.Push(symbol)) return false;
      tuning.Push(w);
      if (end) return true;
    }
  }
};

}  // namespace reference

// The decoder, alone on a candidate, against the oracle at every candidate of camera lines of Code
// 128 symbols (both quiet-zone rules) and of random lines: same result, symbols, flags and tuning.
TEST_F(Code128Fixture, StartSearchMatchesThePlainFormAtEveryCandidate) {
  v.polarity = kBoth;
  const std::vector<std::vector<ScanElement>> lines = CameraAndRandomLines(1281);
  BarSymbol referenceStorage[616];
  RateForTuningCalculator referenceTuning;
  int reads = 0, starts = 0;
  for (std::uint8_t smart : {0, 1}) {
    v.smartQuiet = smart;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const auto& line = lines[n];
      for (std::size_t at = 1; at + 1 < line.size(); ++at) {
        for (bool negative : {false, true}) {
          for (bool bigger : {false, true}) {
            const Code128Decoder decoder(detail, tuning, code128, gs1, codablock, bigger, negative);
            const Outcome got = Binarize(decoder, tuning, line, at, barStorage);
            const reference::Search oracle{bigger, negative, v.quietZone, smart != 0, referenceTuning};
            Outcome want;
            auto bars = StackInterface<BarSymbol>::Over(referenceStorage, 616);
            referenceTuning.Initialize(true);
            want.ok = oracle.Execute(linetest::At(line, at), bars, want.inverted, want.reversed);
            for (const BarSymbol* b = bars.first; b <= bars.top; ++b) want.bars.push_back(*b);
            want.tuned = referenceTuning.CalcResult(want.rate, want.value, want.sign, want.extra);
            const std::string where = "smart " + std::to_string(smart) + " line " + std::to_string(n) + " at " +
                                      std::to_string(at) + (negative ? " negative" : " positive") +
                                      (bigger ? " pairs" : " weights");
            ExpectSameOutcome(got, want, where);
            reads += want.ok;
            starts += !want.bars.empty();
          }
        }
      }
    }
  }
  EXPECT_GT(reads, 0);
  EXPECT_GT(starts, reads);  // starts that did not lead to a read were compared too
}

struct TextCase {
  const char* name;
  int symbology;
  std::string input;
  std::string expected;
  unsigned modifier;
};

class Code128Texts : public Code128Fixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P(Code128Texts, TranslatesFunctionCharactersAndCodeSets) {
  const TextCase& c = GetParam();
  const auto runs = linetest::ZintRuns(c.symbology, c.input);
  ASSERT_FALSE(runs.empty());
  const LineLook look = Look(2.0, 0, 0);
  const auto line = linetest::MakeLine(runs, look);
  const Read r = Decode(line, linetest::SymbolStart(line, look), false, false);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, c.expected);
  EXPECT_EQ(r.modifier & 0xFF, c.modifier);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Code128Texts,
    ::testing::Values(
        TextCase{"digitsInCodeSetC", BARCODE_CODE128, "12345678901234", "12345678901234", 0},
        TextCase{"controlCharacters", BARCODE_CODE128, std::string("A\tB\x01", 4), std::string("A\tB\x01", 4), 0},
        // GS1-128: FNC1 first, GS after the variable-length AI.
        TextCase{"gs1", BARCODE_GS1_128, "[10]ABC123[17]251231", std::string("10ABC123\x1d") + "17251231", 1u},
        TextCase{"gs1FixedOnly", BARCODE_GS1_128, "[01]09501101530003", "0109501101530003", 1u},
        // zint writes bytes above 127 with FNC4.
        TextCase{"extended", BARCODE_CODE128, "a\xe9\xe8z", "a\xe9\xe8z", 0}),
    [](const ::testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

// Bar symbols straight from width strings, for stacks no encoder writes.
std::vector<BarSymbol> FromWidths(std::initializer_list<const char*> widths) {
  std::vector<BarSymbol> out;
  for (const char* w : widths) {
    unsigned word = 0;
    bool space = false;
    for (; *w != 0; ++w, space = !space) {
      for (int m = 0; m < *w - '0'; ++m) word = (word << 1) | (space ? 1u : 0u);
    }
    out.push_back(BarSymbol{word, 0, 0, 0, 0, 0});
  }
  return out;
}

TEST_F(Code128Fixture, Gs1MarksTheCodeSetTurnAtTheLastDataCharacter) {
  // START C, FNC1, "10", CODE B, check 12, STOP: C turns to B at the last data character.
  auto symbols = FromWidths({"211232", "411131", "221312", "114131", "112232", "233111"});
  auto bars = StackInterface<BarSymbol>::Over(symbols.data(), static_cast<unsigned>(symbols.size()));
  bars.top = bars.limit;
  Code128Decoder decoder(detail, tuning, code128, gs1, codablock, false, false);
  ASSERT_TRUE(decoder.CheckCheckDigit(bars, false));
  auto data = StackInterface<char>::Over(dataStorage, 8192);
  LabelText out{data, 0, 0};
  ASSERT_TRUE(decoder.Start(bars, false, out));
  EXPECT_EQ(linetest::Text(data), "10");
  EXPECT_EQ(out.modifier, 1u | (1u << 9));
}

TEST_F(Code128Fixture, FunctionCharactersSetTheirModifierBits) {
  struct Case {
    std::vector<BarSymbol> symbols;
    unsigned modifier;
    std::string text;
  };
  // START B FNC3 "A": reader programming; START B "A" FNC1 "B": FNC1 second; START B "A" "B" FNC1
  // "C": GS in the data; START A FNC2 "A":
  // message append; START A "A" "@" with a check character of value 97 (FNC2) sets nothing.
  const Case cases[] = {
      {FromWidths({"211214", "114311", "111323", "314111", "233111"}), 1u << 4, "A"},
      {FromWidths({"211214", "111323", "411131", "131123", "212321", "233111"}), 2, "AB"},
      {FromWidths({"211214", "111323", "131123", "411131", "131321", "111323", "233111"}), 0, "AB\x1d" "C"},
      {FromWidths({"211412", "411113", "111323", "314111", "233111"}), 1u << 3, "A"},
      {FromWidths({"211412", "111323", "232121", "411113", "233111"}), 0, "A@"},
  };
  Code128Decoder decoder(detail, tuning, code128, gs1, codablock, false, false);
  for (const Case& c : cases) {
    std::vector<BarSymbol> symbols = c.symbols;
    auto bars = StackInterface<BarSymbol>::Over(symbols.data(), static_cast<unsigned>(symbols.size()));
    bars.top = bars.limit;
    auto data = StackInterface<char>::Over(dataStorage, 8192);
    Code128Decoder::Translation info;
    ASSERT_TRUE(Code128Decoder::Translate(bars, false, data, info));
    EXPECT_TRUE(decoder.CheckCheckDigit(bars, false));
    EXPECT_EQ(info.modifier, c.modifier);
    EXPECT_EQ(linetest::Text(data), c.text);
  }
}

// A symbol from its symbol values (start first), with its check character and stop added: for
// streams no encoder writes. Any word of a value's table row stands for it; starts and stop are
// compared whole.
std::vector<BarSymbol> FromValues(std::initializer_list<unsigned> values) {
  std::vector<BarSymbol> out;
  unsigned sum = 0, position = 0;
  auto push = [&](unsigned value) {
    std::uint32_t word = value == 103 ? 379 : value == 104 ? 367 : value == 105 ? 355 : value == 106 ? 453 : 0;
    for (std::uint32_t row = 0; word == 0 && row < 256; ++row) {
      if (Code128Decoder::Table()[row][3] == value) word = row << 2 | 3;
    }
    out.push_back(BarSymbol{word, 0, 0, 0, 0, 0});
  };
  for (unsigned v : values) {
    push(v);
    sum += v * (position == 0 ? 1 : position);
    ++position;
  }
  push(sum % 103);
  push(106);
  return out;
}

TEST_F(Code128Fixture, Fnc4ShiftsOneCharacterAgainstTheLatchedMode) {
  // Symbol values: starts A 103, B 104, C 105; FNC4 is 100 in set B and 101 in set A, where the
  // other of the two selects set A or B; 99 set C, 98 shift, 96 FNC3, 97 FNC2, 102 FNC1. A data
  // value in set B is its byte - 32.
  enum : unsigned { A = 103, B = 104, C = 105, F4b = 100, F4a = 101, ToA = 101, ToB = 100, ToC = 99, Shift = 98 };
  auto b = [](char c) { return static_cast<unsigned>(c - 32); };
  struct Case {
    const char* name;
    std::vector<BarSymbol> symbols;
    std::string text;
    unsigned modifier;
  };
  const Case cases[] = {
      {"lone FNC4 outside extended mode", FromValues({B, F4b, b('a'), b('b')}), "\xe1" "b", 0},
      {"lone FNC4 inside extended mode", FromValues({B, F4b, F4b, b('a'), F4b, b('b'), b('c')}), "\xe1" "b" "\xe3", 0},
      {"pairs latch on and off", FromValues({B, F4b, F4b, b('a'), F4b, F4b, b('b')}), "\xe1" "b", 0},
      {"three in a row: latch, then one plain", FromValues({B, F4b, F4b, F4b, b('a'), b('b')}), "a\xe2", 0},
      {"code set A, control character", FromValues({A, F4a, 65, 33}), "\x81" "A", 0},
      {"code set A, latched", FromValues({A, F4a, F4a, 33, 64}), "\xc1\x80", 0},
      {"before a shift", FromValues({B, F4b, Shift, 73, b('a')}), "\x89" "a", 0},
      {"shift while latched", FromValues({B, F4b, F4b, Shift, 73, b('a')}), "\x89\xe1", 0},
      {"before a code change", FromValues({B, F4b, ToA, 33, 34}), "\xc1" "B", 0},
      {"before a code change while latched", FromValues({B, F4b, F4b, F4b, ToA, 33, 34}), "A\xc2", 0},
      {"before FNC1, whose GS stays", FromValues({B, b('x'), F4b, 102, b('a')}), "x\x1d\xe1", 0},
      {"before FNC3 inside the data", FromValues({B, b('x'), F4b, 96, b('a')}), "x\xe1", 0},
      {"before FNC2", FromValues({B, b('x'), F4b, 97, b('a')}), "x\xe1", 1u << 3},
      {"digit pairs stay digits and keep the shift", FromValues({B, F4b, ToC, 12, ToB, b('a'), b('b')}),
       "12\xe1" "b", 0},
      {"latched across set C", FromValues({B, F4b, F4b, b('a'), ToC, 12, ToB, b('b')}), "\xe1" "12" "\xe2", 0},
      {"FNC4 of set A, a code change, FNC4 of set B: two lone shifts, one character",
       FromValues({A, F4a, ToB, F4b, b('a'), b('b')}), "\xe1" "b", 0},
      {"start C, then set B", FromValues({C, 12, ToB, F4b, b('s')}), "12\xf3", 0},
      {"every change at once",
       FromValues({B, F4b, F4b, b('s'), b('s'), b('s'), b('s'), ToC, 12, 34, ToB, b('s'), b('s'), F4b, b('a'), F4b,
                   b('b'), b('s'), F4b, F4b, b('z'), b('z')}),
       "\xf3\xf3\xf3\xf3" "1234" "\xf3\xf3" "ab" "\xf3" "zz", 0},
  };
  Code128Decoder decoder(detail, tuning, code128, gs1, codablock, false, false);
  for (const Case& c : cases) {
    std::vector<BarSymbol> symbols = c.symbols;
    auto bars = StackInterface<BarSymbol>::Over(symbols.data(), static_cast<unsigned>(symbols.size()));
    bars.top = bars.limit;
    ASSERT_TRUE(decoder.CheckCheckDigit(bars, false)) << c.name;
    auto data = StackInterface<char>::Over(dataStorage, 8192);
    LabelText out{data, 0, 0};
    ASSERT_TRUE(decoder.Start(bars, false, out)) << c.name;
    EXPECT_EQ(linetest::Text(data), c.text) << c.name;
    EXPECT_EQ(out.modifier & 0xFF, c.modifier) << c.name;
  }
}

// Multi-line voting over blocks given as {pattern widths, votes} per character position.
struct Candidate {
  const char* widths;
  unsigned votes;
};
struct VoteCase {
  const char* name;
  std::vector<std::vector<Candidate>> blocks;
  bool ok;
  unsigned symbols;  // of the voted read, when ok
  unsigned smallestVote;
};

TEST_F(Code128Fixture, VotesBlocksIntoOneUnambiguousRead) {
  // START B "A" "B" "C" check 1 STOP; "C" then "A" in the first two data places gives the same sum.
  const char *startB = "211214", *a = "111323", *b = "131123", *c = "131321", *d = "112313", *check = "222122",
             *three = "121223", *stop = "233111";
  const VoteCase cases[] = {
      {"clean, one of two blocks past the stop kept", {{{startB, 5}}, {{a, 5}}, {{b, 4}}, {{c, 5}}, {{check, 5}},
       {{stop, 5}}, {{d, 6}}, {{d, 6}}}, true, 7, 4},
      {"the stop outvoted in its block costs one substitution",
       {{{startB, 5}}, {{a, 5}}, {{b, 5}}, {{c, 5}}, {{check, 5}}, {{a, 5}, {stop, 2}}}, true, 6, 2},
      {"the stop and one more character substituted", {{{startB, 5}}, {{a, 5}}, {{d, 5}, {b, 3}}, {{c, 5}},
       {{check, 5}}, {{a, 5}, {stop, 2}}}, false, 0, 0},
      {"two substitutions the check also accepts", {{{startB, 5}}, {{a, 5}, {c, 2}}, {{b, 5}, {a, 2}}, {{c, 5}},
       {{check, 5}}, {{stop, 5}}}, false, 0, 0},
      {"two single substitutions that both pass", {{{startB, 5}}, {{c, 5}, {a, 3}}, {{b, 5}}, {{c, 5}},
       {{check, 5}, {three, 2}}, {{stop, 5}}}, false, 0, 0},
  };
  Code128Decoder decoder(detail, tuning, code128, gs1, codablock, false, false);
  for (const VoteCase& vc : cases) {
    auto data = std::make_unique<MultiLineDecodeData>();
    for (const auto& candidates : vc.blocks) {
      MultiLineBlockData* block = data->blocks.PushSlot();
      block->Clear();
      // Line by line across the blocks: the lines of a block's first candidate read the others' too.
      std::int32_t line = 0;
      for (const Candidate& k : candidates) {
        const BarSymbol symbol = FromWidths({k.widths})[0];
        for (unsigned i = 0; i < k.votes; ++i) block->records.Push(BlockRecord{symbol, line++ % 16});
      }
    }
    bool reversed = false;
    unsigned smallest = 0;
    const bool ok = decoder.MakeBarSymbolArray(data->blocks, reversed, data->bars, smallest);
    EXPECT_EQ(ok, vc.ok) << vc.name;
    if (!ok || !vc.ok) continue;
    EXPECT_EQ(data->bars.Count(), vc.symbols) << vc.name;
    EXPECT_EQ(smallest, vc.smallestVote) << vc.name;
    auto text = StackInterface<char>::Over(dataStorage, 8192);
    LabelText out{text, 0, 0};
    ASSERT_TRUE(decoder.Start(data->bars, reversed, out)) << vc.name;
    EXPECT_EQ(linetest::Text(text), "ABC") << vc.name;
  }
}

TEST_F(Code128Fixture, QuietZoneOfTenModulesIsAskedForWithSeven) {
  const auto runs = linetest::ZintRuns(BARCODE_CODE128, "QZ");
  for (int margin : {9, 10}) {
    LineLook look = Look(2.0, 0, 0);
    look.quietModules = margin;
    const auto line = linetest::MakeLine(runs, look);
    EXPECT_EQ(Decode(line, 3, false, false).ok, margin >= 10) << margin;
  }
}

TEST_F(Code128Fixture, SmartQuietZonePassesTwoSpecks) {
  auto runs = linetest::ZintRuns(BARCODE_CODE128, "SPECK");
  // Quiet zone of 4 + speck + 1 + speck + 6 modules before the symbol.
  std::vector<int> withSpecks = {1, 1, 1, 6};
  withSpecks.insert(withSpecks.end(), runs.begin(), runs.end());
  LineLook look = Look(2.0, 0, 0);
  look.quietModules = 4;
  const auto line = linetest::MakeLine(withSpecks, look);
  EXPECT_FALSE(Decode(line, 7, false, false).ok);
  v.smartQuiet = 1;
  EXPECT_TRUE(Decode(line, 7, false, false).ok);
}

// The stop ends with a bar of two modules: a short symbol whose last bar is of another width, or
// runs on into more bars, is a piece of something else.
TEST_F(Code128Fixture, StopNeedsItsTwoModuleFinalBar) {
  struct Case {
    int finalBar;
    bool reverse;
    bool reads;
  };
  const Case cases[] = {{2, false, true}, {2, true, true},  {1, false, false}, {1, true, false},
                        {4, false, false}, {4, true, false}, {6, false, false}, {6, true, false}};
  for (const Case& c : cases) {
    auto runs = linetest::ZintRuns(BARCODE_CODE128, "g");
    ASSERT_FALSE(runs.empty());
    runs.back() = c.finalBar;
    const LineLook look = Look(2.0, 0, 0, c.reverse);
    const auto line = linetest::MakeLine(runs, look);
    const Read r = DecodeAny(line, linetest::SymbolStart(line, look));
    EXPECT_EQ(r.ok, c.reads) << "final bar " << c.finalBar << (c.reverse ? " reversed" : "");
    if (r.ok) {
      EXPECT_EQ(r.text, "g");
    }
  }
}

TEST_F(Code128Fixture, SettingsGateTheRead) {
  const auto line = linetest::MakeLine(linetest::ZintRuns(BARCODE_CODE128, "GATE"), Look(2.0, 0, 0));
  EXPECT_TRUE(Decode(line, 3, false, false).ok);
  readCode128 = 0;
  EXPECT_FALSE(Decode(line, 3, false, false).ok);
  readCode128 = 1;
  v.polarity = kNegative;
  EXPECT_FALSE(Decode(line, 3, false, false).ok);
  v.polarity = kPositive;
  code128Length = FixedLengthNode{2, {3, 5}, 1, 0xFFFF};
  EXPECT_FALSE(Decode(line, 3, false, false).ok);
  code128Length.fix[1] = 4;
  EXPECT_TRUE(Decode(line, 3, false, false).ok);
}

TEST_F(Code128Fixture, CountsElevenModulesPerSymbol) {
  const auto line = linetest::MakeLine(linetest::ZintRuns(BARCODE_CODE128, "ABCDEFGHIJ"), Look(2.0, 0, 0));
  const Read r = Decode(line, 3, false, false);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.symbols, 13u);  // start, 10 characters, check, stop
  Code128Decoder decoder(detail, tuning, code128, gs1, codablock, false, false);
  BarSymbol twelve[12] = {};
  StackInterface<BarSymbol> bars = StackInterface<BarSymbol>::Over(twelve, 12);
  bars.top = bars.limit;
  unsigned modules = 0;
  EXPECT_TRUE(decoder.CountModule(bars, modules));
  EXPECT_EQ(modules, 132u);
}

// The pattern word of a character's six widths.
std::uint32_t WordOf(const char* widths) {
  std::uint32_t word = 0;
  for (int k = 0; widths[k] != 0; ++k) {
    for (int m = 0; m < widths[k] - '0'; ++m) word = (word << 1) | static_cast<std::uint32_t>(k % 2);
  }
  return word;
}

// The sums of a bar and a space, which ink spread does not change, refuse a character that another
// fits far better. Widths in line units, in line order (a reversed window holds the space first).
TEST_F(Code128Fixture, PairSumsRefuseAMisreadCharacter) {
  struct Case {
    const char* name;
    std::int32_t widths[6];
    const char* read;  // the character recognised, as widths in reading order
    bool reversed;
    bool agrees;
  };
  const Case cases[] = {
      {"an A (111323) as drawn", {300, 300, 300, 900, 600, 900}, "111323", false, true},
      {"the A grown by 0.8 module", {540, 60, 540, 660, 840, 660}, "111323", false, true},
      {"the grown A read as a space (212222)", {540, 60, 540, 660, 840, 660}, "212222", false, false},
      {"a photographed A grown by ink", {1336, 334, 1303, 1692, 2231, 1687}, "111323", false, true},
      {"the photographed A read as a space", {1336, 334, 1303, 1692, 2231, 1687}, "212222", false, false},
      {"the photographed A backwards", {1687, 2231, 1692, 1303, 334, 1336}, "111323", true, true},
      {"the photographed A backwards as a space", {1687, 2231, 1692, 1303, 334, 1336}, "212222", true, false},
      {"the stop's six elements", {600, 900, 900, 300, 300, 300}, "233111", false, true},
      {"the stop taken for a Start A (211412)", {600, 900, 900, 300, 300, 300}, "211412", false, false},
  };
  for (const Case& c : cases) {
    Code128PartialScanData w;
    std::int32_t x = 1000;
    for (int k = 0; k < 6; ++k) {
      const bool bright = (k % 2 == 1) != c.reversed;
      w.elements[k] = PartialScanElement{bright, bright ? 820 : 160, x, x + c.widths[k], c.widths[k] / 16, 0};
      x += c.widths[k];
    }
    EXPECT_EQ(Code128Decoder::PairsAgree(w, c.reversed, WordOf(c.read)), c.agrees) << c.name;
  }
}

// Bars grown by most of a module: a read is the printed text or nothing, by either recognition.
// "6217A68366" once lost its "A" and a "66" to two misread characters that the check character passed.
TEST_F(Code128Fixture, InkSpreadNeverMisreadsACharacter) {
  for (const char* text : {"6217A68366", "Code 128 reads", "0123456789012"}) {
    for (double module : {2.0, 2.35, 2.5, 3.0}) {
      for (double spread : {0.5, 0.6, 0.7, 0.8, 0.9}) {
        const auto line = Spread(linetest::MakeLine(linetest::ZintRuns(BARCODE_CODE128, text), linetest::Look(module, 0, 0)),
                                 static_cast<std::int32_t>(std::lround(module * 16 * spread / 2)));
        for (bool bigger : {false, true}) {
          const Read r = Decode(line, 3, bigger, false);
          if (r.ok) {
            EXPECT_EQ(r.text, text) << module << " px, spread " << spread << (bigger ? ", widened-element recognition" : "");
          }
        }
      }
    }
  }
}

TEST_F(Code128Fixture, ACorruptedCheckCharacterFails) {
  auto runs = linetest::ZintRuns(BARCODE_CODE128, "CHECK");
  // Swap two data characters' widths: same widths, different value order.
  std::vector<int> swapped(runs);
  std::copy(runs.begin() + 6 + 6, runs.begin() + 6 + 12, swapped.begin() + 6);
  std::copy(runs.begin() + 6, runs.begin() + 12, swapped.begin() + 12);
  const auto line = linetest::MakeLine(swapped, Look(2.0, 0, 0));
  EXPECT_FALSE(Decode(line, 3, false, false).ok);
}

TEST_F(Code128Fixture, RefusesMoreSymbolsThanTheStackHolds) {
  const auto line = linetest::MakeLine(linetest::ZintRuns(BARCODE_CODE128, "a long enough text"), Look(2.0, 0, 0));
  Code128Decoder decoder(detail, tuning, code128, gs1, codablock, false, false);
  auto bars = StackInterface<BarSymbol>::Over(barStorage, 5);
  bool inverted = false, reversed = false;
  EXPECT_FALSE(decoder.ExecuteBinarization(linetest::At(line, 3), bars, inverted, reversed));
  EXPECT_LE(bars.Count(), 5u);
}

}  // namespace
}  // namespace code128_test
