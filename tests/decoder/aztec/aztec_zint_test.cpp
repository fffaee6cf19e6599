// Aztec codeword layer on zint's module matrices: the mode-message ring read for orientation and
// size, every compact and full-range layer count in all eight orientations, ECI, GS1, structured
// append, reader initialisation, runes, the correction limits and the ideal module table.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "aztec_symbols.h"
#include "support/alloc_counter.h"

namespace DEC2DZarn {
namespace aztec_zint_test {
namespace {

using aztectest::Encode;
using aztectest::Matrix;
using aztectest::Options;
using aztectest::Table;
using aztectest::Turn;

bool CompactSize(int option) { return option >= 1 && option <= 4; }

// A payload of every character class: it takes all modes and byte runs.
std::string Payload(unsigned length, unsigned seed) {
  static const char kPieces[][8] = {"Aztec ", "code", " 0123", "4567", ", ", "\\x", "@_~", "\x80\xA9\xFF", "q?\r\n"};
  std::string s;
  for (unsigned i = 0; s.size() < length; ++i) s += kPieces[(i * 7 + seed) % 9];
  s.resize(length);
  return s;
}

// The longest payload zint fits into the size (it refuses what does not fit).
struct Filled {
  std::string data;
  Matrix matrix;
};
const Filled& Fill(int option) {
  static std::map<int, Filled> cache;
  auto it = cache.find(option);
  if (it != cache.end()) return it->second;
  Options o;
  o.size = option;
  // The mode message of a compact symbol counts at most 64 data codewords, but zint 2.11 fills a
  // compact 4-layer symbol up to 76 and lets the count wrap: keep its payload below 64 codewords.
  unsigned lo = 1, hi = option == 4 ? 60 : 4000;
  Filled best;
  while (lo <= hi) {
    const unsigned mid = (lo + hi) / 2;
    const std::string data = Payload(mid, static_cast<unsigned>(option));
    Matrix m = Encode(data, o);
    if (m.ok) {
      best = Filled{data, m};
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return cache[option] = best;
}

// GF(16) Reed-Solomon encoding of a mode message (roots alpha^1 ... alpha^(n - k)).
unsigned long long EncodeModeMessage(const FiniteField& f, std::vector<unsigned> words, unsigned n) {
  const unsigned k = static_cast<unsigned>(words.size());
  std::vector<int> g{1};
  for (unsigned i = 1; i <= n - k; ++i) {
    std::vector<int> next(g.size() + 1, 0);
    for (std::size_t j = 0; j < g.size(); ++j) {
      next[j] ^= g[j];
      next[j + 1] ^= f.GFmul(g[j], f.exp[i]);
    }
    g = next;  // highest power first
  }
  std::vector<int> r(n, 0);
  for (unsigned i = 0; i < k; ++i) r[i] = static_cast<int>(words[i]);
  for (unsigned i = 0; i < k; ++i) {
    const int c = r[i];
    if (c == 0) continue;
    for (std::size_t j = 1; j < g.size(); ++j) r[i + j] ^= f.GFmul(c, g[j]);
  }
  unsigned long long bits = 0;
  for (unsigned i = 0; i < n; ++i) bits = (bits << 4) | static_cast<unsigned>(i < k ? words[i] : r[i]);
  return bits;
}

struct Reader : ::testing::Test {
  FixedLengthNode length{0, {}, 0, 0xFFFF};
  bool ignoreEci = false;
  AztecSettings settings{};
  std::unique_ptr<RSdecodingOfAztec> rs{new RSdecodingOfAztec()};
  std::unique_ptr<DataStreamConversionForAztecCode> conversion;
  std::unique_ptr<AztecCodewordLayer> layer;
  std::unique_ptr<DecodedLabel> label{new DecodedLabel()};
  Table full, mode, turned;
  OrientationPattern pattern{};
  ModeMessageInformation info{};
  unsigned long long ring = 0;

  Reader() {
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
    settings.fixedLength = SettingRef::Constant(&length);
    conversion.reset(new DataStreamConversionForAztecCode(settings));
    layer.reset(new AztecCodewordLayer(*rs, *conversion));
  }

  // The mode ring of a matrix in any orientation: orientation, layers and counts, or the rune.
  bool ReadMode(const Matrix& m, bool compact, bool runes) {
    full.Load(m);
    mode.Window(full, compact ? 11 : 15);
    PossibleOrientationPatterns candidates{};
    unsigned long long bits = 0;
    if (!AztecModeTable::CalcOrientation(mode.view, compact, candidates)) return false;
    if (!AztecModeTable::CalcModeBits(mode.view, compact, bits)) return false;
    const ModeBitsDecoder decoder;
    for (int k = 0; k < 2; ++k) {
      if (k == 1 && !candidates.secondValid) break;
      pattern = k == 0 ? candidates.first : candidates.second;
      info = ModeMessageInformation{};
      if (decoder.Start(bits, compact, pattern, runes, true, *rs, info, ring)) return true;
    }
    return false;
  }
  int Read(const Matrix& m, bool compact, bool runes = false) {
    if (!ReadMode(m, compact, runes)) return 0;
    if (info.rune) {
      conversion->StartForRunes(info.runeValue, *label);
      return 1;
    }
    turned.Turned(full, pattern);
    return layer->DecodeBinarizationTable(info.layers, info.width, info.total, info.data, compact, turned.view, *label);
  }
  std::string Text() const { return std::string(label->data, label->DataLength()); }
  std::string Aim() const { return label->identifier.aim; }
};

TEST_F(Reader, EveryLayerCountInEveryOrientationReadsBackItsInput) {
  for (int option = 1; option <= 36; ++option) {
    SCOPED_TRACE(option);
    const Filled& f = Fill(option);
    ASSERT_TRUE(f.matrix.ok);
    const bool compact = CompactSize(option);
    const int layers = compact ? option : option - 4;
    for (int quarters = 0; quarters < 4; ++quarters) {
      for (bool mirror : {false, true}) {
        SCOPED_TRACE(quarters * 2 + mirror);
        ASSERT_EQ(Read(Turn(f.matrix, quarters, mirror), compact), 1);
        EXPECT_EQ(info.layers, static_cast<unsigned>(layers));
        EXPECT_EQ(pattern.mirrored, mirror);
        EXPECT_EQ(Text(), f.data);
        EXPECT_EQ(Aim(), "]z0");
        EXPECT_EQ(label->identifier.codeId, 'o');
      }
    }
  }
}

// One data codeword in one layer: the mode message is all zeros, check words included, and the
// ring shows no dark module at all.
TEST_F(Reader, OneCharacterSymbolsWithAnAllLightModeMessageRead) {
  struct Case {
    const char* text;
    int size;
  };
  for (const Case& c : {Case{"E", 1}, Case{" ", 1}, Case{"Q", 1}, Case{"E", 5}, Case{" ", 5}}) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.size));
    Options o;
    o.size = c.size;
    const Matrix m = Encode(c.text, o);
    ASSERT_TRUE(m.ok);
    const bool compact = CompactSize(c.size);
    for (int quarters = 0; quarters < 4; ++quarters) {
      for (bool mirror : {false, true}) {
        SCOPED_TRACE(quarters * 2 + mirror);
        ASSERT_EQ(Read(Turn(m, quarters, mirror), compact), 1);
        EXPECT_EQ(info.data, 1u);
        EXPECT_EQ(Text(), c.text);
      }
    }
  }
}

TEST_F(Reader, EciGs1StructuredAppendAndReaderInitConvertBack) {
  struct Case {
    const char* name;
    std::string input;
    Options options;
    std::string text;
    const char* aim;
    tagStructuredAppend sa;
  };
  auto with = [](int size, int mode, int eci, int output) {
    Options o;
    o.size = size;
    o.inputMode = mode;
    o.eci = eci;
    o.outputOptions = output;
    return o;
  };
  auto appended = [](Options o, int index, int count, const char* id) {
    o.saIndex = index;
    o.saCount = count;
    o.saId = id;
    return o;
  };
  const Case cases[] = {
      {"ECI 26", "back\\slash", with(3, DATA_MODE, 26, 0), "\\000026back\\\\slash", "]z3", {}},
      {"ECI 899 full range", "\xE9t\xE9", with(8, DATA_MODE, 899, 0), "\\000899\xE9t\xE9", "]z3", {}},
      {"GS1", "[01]09501101530003[10]AB-123", with(3, GS1_MODE, 0, 0), "010950110153000310AB-123", "]z1", {}},
      {"GS1 separator", "[10]AB12[21]XY", with(9, GS1_MODE, 0, 0), "10AB12\x1D" "21XY", "]z1", {}},
      {"structured append", "PART TWO", appended(with(4, DATA_MODE, 0, 0), 2, 3, "ABC"), "PART TWO", "]z6",
       {1, 34, 3, 1}},
      {"structured append with ECI", "a\\b", appended(with(12, DATA_MODE, 3, 0), 1, 2, "QZ"), "\\000003a\\\\b", "]z9",
       {1, 16 * 32 + 25, 2, 0}},
      // zint 2.11 writes no FLG(0) after a structured-append header in GS1 mode.
      {"structured append GS1", "[10]AB", appended(with(6, GS1_MODE, 0, 0), 26, 26, "ID"), "10AB", "]z6",
       {1, 8 * 32 + 3, 26, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Matrix m = Encode(c.input, c.options);
    ASSERT_TRUE(m.ok) << m.error;
    for (int quarters : {0, 3}) {
      ASSERT_EQ(Read(Turn(m, quarters, quarters == 3), CompactSize(c.options.size)), 1);
      EXPECT_EQ(Text(), c.text);
      EXPECT_EQ(Aim(), c.aim);
      EXPECT_EQ(label->structuredAppend.present, c.sa.present);
      EXPECT_EQ(label->structuredAppend.id, c.sa.id);
      EXPECT_EQ(label->structuredAppend.total, c.sa.total);
      EXPECT_EQ(label->structuredAppend.position, c.sa.position);
    }
  }
}

// A reader initialisation symbol (one-layer compact, or full range up to 22 layers) sets the top
// bit of the data codeword count; the rest is the count, and the data reads as any other.
TEST_F(Reader, ReaderInitialisationSymbolsRead) {
  struct Case {
    int size;
    unsigned length;
    bool compact;
    unsigned layers;
  };
  // zint makes one-layer compact or full-range reader initialisation symbols only.
  const Case cases[] = {{1, 6, true, 1}, {5, 4, false, 1}, {10, 60, false, 6}, {26, 900, false, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string data;
    for (unsigned i = 0; data.size() < c.length; ++i) data.push_back(static_cast<char>('A' + (i * 7) % 26));
    Options o;
    o.size = c.size;
    o.outputOptions = READER_INIT;
    const Matrix m = Encode(data, o);
    ASSERT_TRUE(m.ok) << m.error;
    for (int quarters = 0; quarters < 4; ++quarters) {
      for (bool mirror : {false, true}) {
        SCOPED_TRACE(quarters * 2 + mirror);
        ASSERT_EQ(Read(Turn(m, quarters, mirror), c.compact), 1);
        EXPECT_EQ(info.layers, c.layers);
        EXPECT_LT(info.data, info.total);
        EXPECT_EQ(Text(), data);
        EXPECT_EQ(Aim(), "]z0");
      }
    }
  }
  // The top bit stands for reader initialisation only where no count reaches it: a two-layer
  // compact count of 46 (top bit set) is beyond the capacity of 40 and refused; a one-layer
  // count of 36 is the reader initialisation count 4; a 23-layer full-range count past 1,024 is
  // the symbol's own and too large for it.
  const FiniteField& f = rs->ModeMessageField();
  const OrientationPattern upright{0, false};
  const ModeBitsDecoder decoder;
  struct Count {
    bool compact;
    unsigned layers, raw;
    bool read;
    unsigned data;
  };
  const Count counts[] = {{true, 2, 45, false, 0}, {true, 1, 35, true, 4}, {true, 1, 31, false, 0},
                          {false, 22, 1024 + 99, true, 100}, {false, 23, 1024 + 99, false, 0},
                          {false, 1, 1024 + 21, false, 0}};
  for (const Count& k : counts) {
    SCOPED_TRACE(testing::Message() << k.layers << " layers, raw count " << k.raw);
    const unsigned l = k.layers - 1;
    const unsigned long long bits =
        k.compact ? EncodeModeMessage(f, {(l << 2) | (k.raw >> 4), k.raw & 15u}, 7)
                  : EncodeModeMessage(f, {l >> 1, ((l & 1u) << 3) | (k.raw >> 8), (k.raw >> 4) & 15u, k.raw & 15u}, 10);
    info = ModeMessageInformation{};
    ASSERT_EQ(decoder.Start(bits, k.compact, upright, false, false, *rs, info, ring), k.read);
    if (k.read) {
      EXPECT_EQ(info.data, k.data);
    }
  }
}

// zint writes a digit message ID in Digit mode and closes it with Digit mode's space; the header
// must close in Upper, so such a symbol is refused (a letter ID beside it reads).
// zint writes the header's ID in the modes its characters need (digits in Digit mode, the closing
// space with them), or leaves the ID out.
TEST_F(Reader, StructuredAppendHeadersInEveryModeRead) {
  struct Case {
    const char* id;
    int index, count;
  };
  for (const Case& c : {Case{"123", 1, 2}, Case{"ABC", 3, 4}, Case{"Z1.txt", 4, 7}, Case{"ab", 2, 26}, Case{"", 5, 9}}) {
    SCOPED_TRACE(c.id);
    Options o;
    o.size = 3;
    o.saIndex = c.index;
    o.saCount = c.count;
    o.saId = c.id;
    const Matrix m = Encode("DATA", o);
    ASSERT_TRUE(m.ok) << m.error;
    ASSERT_EQ(Read(m, true), 1);
    EXPECT_EQ(Text(), "DATA");
    EXPECT_EQ(label->structuredAppend.present, 1);
    EXPECT_EQ(label->structuredAppend.position, c.index - 1);
    EXPECT_EQ(label->structuredAppend.total, c.count);
  }
}

TEST_F(Reader, IgnoredEciLeavesNoEscape) {
  ignoreEci = true;
  Options o;
  o.size = 3;
  o.eci = 26;
  ASSERT_EQ(Read(Encode("back\\slash", o), true), 1);
  EXPECT_EQ(Text(), "back\\slash");
  EXPECT_EQ(Aim(), "]z0");
}

TEST_F(Reader, RunesReadAsThreeDigitsOnlyWhenAllowed) {
  Options o;
  o.symbology = BARCODE_AZRUNE;
  for (int v = 0; v <= 255; ++v) {
    SCOPED_TRACE(v);
    const Matrix m = Encode(std::to_string(v), o);
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(m.size, 11);
    const Matrix seen = Turn(m, v % 4, (v / 4) % 2 == 1);
    ASSERT_EQ(Read(seen, true, true), 1);
    char want[4];
    snprintf(want, sizeof want, "%03d", v);
    EXPECT_EQ(Text(), want);
    EXPECT_EQ(Aim(), "]zC");
    EXPECT_EQ(label->identifier.codeId, 'o');
    EXPECT_FALSE(ReadMode(seen, true, false));
  }
}

TEST_F(Reader, RunesNeedAMessageReadWithoutCorrection) {
  // One byte under five check words: corrected messages let bullseye-like squares in QR codes
  // pass as runes, so a rune is taken only as read; other compact messages are still corrected.
  Options o;
  o.symbology = BARCODE_AZRUNE;
  Matrix rune = Encode("68", o);
  ASSERT_TRUE(rune.ok);
  ASSERT_EQ(Read(rune, true, true), 1);
  EXPECT_EQ(Text(), "068");
  rune.dark[5] ^= 1;  // a data module of the mode ring's top side
  EXPECT_FALSE(ReadMode(rune, true, true));
  Options c;
  c.size = 1;
  Matrix compact = Encode("Compact", c);
  ASSERT_TRUE(compact.ok);
  ASSERT_EQ(compact.size, 15);
  compact.dark[2 * 15 + 7] ^= 1;
  ASSERT_EQ(Read(compact, true, true), 1);
  EXPECT_EQ(Text(), "Compact");
}

TEST_F(Reader, ModeMessageCountsOfACompactSymbolAreBounded) {
  // Six bits count the data codewords of a compact symbol; the capacity bounds them too.
  EXPECT_TRUE(info.SetModeMessageData(4, 76, true));
  EXPECT_EQ(info.total, 76u);
  EXPECT_FALSE(info.SetModeMessageData(4, 77, true));
  EXPECT_FALSE(info.SetModeMessageData(1, 18, true));
  EXPECT_TRUE(info.SetModeMessageData(9, 230, false));
  EXPECT_EQ(info.width, 10u);
  EXPECT_FALSE(info.SetModeMessageData(9, 231, false));

  const FiniteField& f = rs->ModeMessageField();
  const OrientationPattern upright{0, false};
  const ModeBitsDecoder decoder;
  for (unsigned data : {1u, 52u, 51u, 64u}) {
    SCOPED_TRACE(data);
    // Three layers: 51 codewords.
    const unsigned long long bits = EncodeModeMessage(f, {(2u << 2) | ((data - 1) >> 4), (data - 1) & 15u}, 7);
    info = ModeMessageInformation{};
    EXPECT_EQ(decoder.Start(bits, true, upright, false, false, *rs, info, ring), data <= 51);
    if (data > 51) continue;
    EXPECT_EQ(info.layers, 3u);
    EXPECT_EQ(info.total, 51u);
    EXPECT_EQ(info.data, data);
    EXPECT_EQ(info.width, 8u);
  }
  // Full range: 32 layers, 1,664 codewords of 12 bits.
  const unsigned long long bits = EncodeModeMessage(f, {15, 8 | 6, 7, 15}, 10);
  ASSERT_TRUE(decoder.Start(bits, false, upright, false, false, *rs, info, ring));
  EXPECT_EQ(info.layers, 32u);
  EXPECT_EQ(info.data, 1664u);
  EXPECT_EQ(info.total, 1664u);
  EXPECT_EQ(info.width, 12u);
}

TEST_F(Reader, OrientationMarksToleratePartlyWrongModules) {
  PossibleOrientationPatterns p{};
  ASSERT_TRUE(p.CalcPossibleOrientationPatterns(476));
  EXPECT_EQ(p.first.orientation, 1);
  EXPECT_FALSE(p.first.mirrored);
  EXPECT_FALSE(p.secondValid);
  // One module off entry 0 and three off its reflection: both offered, the plain one first.
  ASSERT_TRUE(p.CalcPossibleOrientationPatterns(3808 ^ 2));
  EXPECT_EQ(p.first.orientation, 0);
  EXPECT_FALSE(p.first.mirrored);
  ASSERT_TRUE(p.secondValid);
  EXPECT_TRUE(p.second.mirrored);
  EXPECT_EQ(p.second.orientation, 0);
  ASSERT_TRUE(p.CalcPossibleOrientationPatterns(3808 ^ 1));
  EXPECT_FALSE(p.secondValid);
  // Four off every pattern.
  EXPECT_FALSE(p.CalcPossibleOrientationPatterns(0xFFF));

  // On a symbol: a wrong orientation module and two wrong mode-message modules still read.
  const Filled& f = Fill(2);
  Matrix m = f.matrix;
  const int c = m.size / 2;
  auto flip = [&](int r, int col) { m.dark[static_cast<std::size_t>(r) * m.size + col] ^= 1; };
  flip(c - 5, c - 5);  // top-left corner mark
  flip(c - 5, c - 1);  // mode bits on the top side
  flip(c + 1, c + 5);  // and on the right side
  for (int quarters = 0; quarters < 4; ++quarters) {
    ASSERT_EQ(Read(Turn(m, quarters, false), true), 1);
    EXPECT_EQ(Text(), f.data);
  }
  // All light marks are no orientation at all.
  Matrix blank = f.matrix;
  for (int i = 0; i < blank.size * blank.size; ++i) blank.dark[static_cast<std::size_t>(i)] = 0;
  EXPECT_FALSE(ReadMode(blank, true, true));
}

TEST_F(Reader, IdealTableIsTheSymbolAsPrinted) {
  for (int option = 1; option <= 36; ++option) {
    SCOPED_TRACE(option);
    const Filled& f = Fill(option);
    const bool compact = CompactSize(option);
    ASSERT_EQ(Read(f.matrix, compact), 1);
    for (bool reversed : {false, true}) {
      Table ideal;
      ideal.view.Reshape(static_cast<unsigned>(f.matrix.size), static_cast<unsigned>(f.matrix.size));
      for (unsigned i = 0; i < ideal.view.size; ++i) ideal.view.data[i] = (i % 3) == 0;
      layer->CalcCompleteBinarizationTable(info.layers, info.width, info.total, reversed, compact, ring, ideal.view);
      int wrong = 0;
      for (int r = 0; r < f.matrix.size; ++r) {
        for (int col = 0; col < f.matrix.size; ++col) {
          // Light modules are true in a normal ideal table, dark ones in a reversed one.
          const bool want = f.matrix.Dark(r, col) == reversed;
          wrong += ideal.view.At(static_cast<unsigned>(col), static_cast<unsigned>(f.matrix.size - 1 - r)) != want;
        }
      }
      EXPECT_EQ(wrong, 0) << "reversed " << reversed;
    }
  }
  // A rune's inner table against its mode ring in the unturned grid.
  Options o;
  o.symbology = BARCODE_AZRUNE;
  const Matrix rune = Turn(Encode("201", o), 1, true);
  ASSERT_TRUE(ReadMode(rune, true, true));
  ASSERT_TRUE(info.rune);
  Table inner;
  inner.view.Reshape(11, 11);
  AztecCodewordLayer::CalcCompleteInnerBinarizationTable(false, true, ring, inner.view);
  for (int r = 0; r < 11; ++r) {
    for (int col = 0; col < 11; ++col) {
      EXPECT_EQ(inner.view.At(static_cast<unsigned>(col), static_cast<unsigned>(10 - r)), !rune.Dark(r, col))
          << r << "," << col;
    }
  }
}

// Errors and erasures written into the module table: t errors plus e erasures are corrected
// while 2t + e + margin fits the check codewords (margin 2, or 4 once erasures are half of
// them); one error more is refused.
TEST_F(Reader, ErrorsAndErasuresCorrectUpToTheMargin) {
  std::mt19937 random(44);
  for (int option : {1, 2, 3, 4, 6, 13, 28}) {
    SCOPED_TRACE(option);
    const Filled& f = Fill(option);
    const bool compact = CompactSize(option);
    ASSERT_EQ(Read(f.matrix, compact), 1);
    const std::vector<std::uint16_t> good(layer->Codewords(), layer->Codewords() + info.total);
    const int n = static_cast<int>(info.total), k = static_cast<int>(info.data), check = n - k;
    const unsigned allOnes = (1u << info.width) - 1;
    std::set<int> erasureCounts{0, 1, check / 2 - 1, check / 2, check - 4};
    for (int e : erasureCounts) {
      if (e < 0 || e > k || e > check - 4) continue;
      const int margin = 2 * e < check ? 2 : 4;
      const int t = (check - e - margin) / 2;
      for (int errors : {t, t + 1}) {
        SCOPED_TRACE(std::to_string(e) + " erasures, " + std::to_string(errors) + " errors");
        std::vector<int> order(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
        // Erasures among the data codewords, errors anywhere else.
        std::shuffle(order.begin(), order.begin() + k, random);
        std::shuffle(order.begin() + e, order.end(), random);
        std::uint16_t* words = layer->Codewords();
        for (int i = 0; i < n; ++i) words[i] = good[static_cast<std::size_t>(i)];
        for (int i = 0; i < e; ++i) words[order[static_cast<std::size_t>(i)]] = 0;
        for (int i = e; i < e + errors; ++i) {
          const int at = order[static_cast<std::size_t>(i)];
          std::uint16_t v;
          do {
            v = static_cast<std::uint16_t>(good[static_cast<std::size_t>(at)] ^ (1 + random() % allOnes));
          } while (at < k && (v == 0 || v == allOnes));
          words[at] = v;
        }
        Table table;
        table.view.Reshape(turned.view.columns, turned.view.rows);
        for (unsigned i = 0; i < table.view.size; ++i) table.view.data[i] = turned.view.data[i];
        layer->CalcCompleteBinarizationTable(info.layers, info.width, info.total, true, compact, ring, table.view);
        testkit::AllocationCounter allocations;
        const int read = layer->DecodeBinarizationTable(info.layers, info.width, info.total, info.data, compact,
                                                        table.view, *label);
        EXPECT_EQ(allocations.Count(), 0u);
        if (errors == t) {
          ASSERT_EQ(read, 1);
          EXPECT_EQ(Text(), f.data);
        } else {
          EXPECT_EQ(read, 0);
        }
      }
    }
  }
}

TEST_F(Reader, ErasureLimitIsSignedAndCountsDataCodewordsOnly) {
  const Filled& f = Fill(1);  // compact, one layer: 17 codewords
  ASSERT_EQ(Read(f.matrix, true), 1);
  ASSERT_EQ(info.total, 17u);
  std::uint16_t* words = layer->Codewords();
  words[0] = 0;   // a data codeword read as all zeros
  words[16] = 0;  // a check codeword may be anything
  Table table;
  table.view.Reshape(turned.view.columns, turned.view.rows);
  for (unsigned i = 0; i < table.view.size; ++i) table.view.data[i] = turned.view.data[i];
  layer->CalcCompleteBinarizationTable(1, 6, 17, true, true, ring, table.view);
  unsigned erasures = 0;
  // Limit total - data - 3: 1 and below refuse the first erasure, 2 takes one.
  for (unsigned data : {16u, 15u, 14u, 13u}) {
    EXPECT_FALSE(layer->CalcCodeWordFromBinarizationTable(1, 6, 17, data, true, table.view, erasures)) << data;
  }
  ASSERT_TRUE(layer->CalcCodeWordFromBinarizationTable(1, 6, 17, 12, true, table.view, erasures));
  EXPECT_EQ(erasures, 1u);
  EXPECT_EQ(layer->Erasures()[0], 0);
}

// A blank area read as a symbol with few data codewords: every codeword zero checks, and each data
// codeword is an erasure the correction fills with zero again. No encoder writes such data.
TEST_F(Reader, BlankSymbolsAreRefused) {
  Table blank;
  blank.view.Reshape(151, 151);
  for (bool dark : {false, true}) {
    for (unsigned i = 0; i < blank.view.size; ++i) blank.view.data[i] = dark;
    for (unsigned layers : {5u, 32u}) {
      ASSERT_TRUE(info.SetModeMessageData(layers, 10, false));
      EXPECT_EQ(layer->DecodeBinarizationTable(layers, info.width, info.total, 10, false, blank.view, *label), 0)
          << dark << " " << layers;
    }
  }
}

TEST_F(Reader, TablesSmallerThanTheSymbolAreRefused) {
  const Filled& f = Fill(3);
  ASSERT_EQ(Read(f.matrix, true), 1);
  Table small;
  small.view.Reshape(19, 19);
  for (unsigned i = 0; i < small.view.size; ++i) small.view.data[i] = false;
  EXPECT_EQ(layer->DecodeBinarizationTable(3, 8, 51, info.data, true, small.view, *label), 0);
}

}  // namespace
}  // namespace aztec_zint_test
}  // namespace DEC2DZarn
