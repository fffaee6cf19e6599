/*
 * Reads the data layers of an Aztec symbol into codewords and, in the other direction, redraws the
 * ideal symbol from them. Both directions use one spiral walk over module pairs, so a bit is
 * written back at the place it was read from. Decoding collects the codewords, marks impossible
 * data values as erasures, corrects errors in place and passes the result to the conversion. The
 * codewords stay in the object and the redrawing reads them, so it has to follow a decode on the
 * same object with the same layers, width and total.
 */
#include "aztec/aztec_codeword.h"

namespace DEC2DZarn {

namespace {

// Entry of module (h, v), or -1 outside the table.
int Entry(const BinarizationTableForAztec& table, int h, int v) {
  // The centre sits at the halved size: in a 15 x 15 table (-7, -7) is entry 0 and (7, 7) entry
  // 224.
  const int x = h + static_cast<int>(table.columns / 2);
  const int y = v + static_cast<int>(table.rows / 2);
  if (x < 0 || y < 0 || x >= static_cast<int>(table.columns) || y >= static_cast<int>(table.rows)) return -1;
  return x + y * static_cast<int>(table.columns);
}

// Modules outside the table are dropped, so callers can draw whole lines without clipping them.
void Put(BinarizationTableForAztec& table, int h, int v, bool value) {
  const int e = Entry(table, h, v);
  if (e >= 0) table.data[e] = value;
}

// Visits the data modules in pairs, innermost layer first, side by side. pair(h1, v1, h2, v2)
// answers false to give up; sideDone() is asked after each pair and ends the side, and with it the
// walk, when true.
template <typename Pair, typename Done>
bool Spiral(unsigned layers, bool compact, Pair&& pair, Done&& sideDone) {
  for (unsigned i = 1; i <= layers; ++i) {
    for (unsigned j = 1; j <= 4; ++j) {
      int h, v, second, pairs;
      AztecLayerWalk::LayerSide(compact, i, j, h, v, second, pairs);
      // The pair's second module lies outward in direction d, while the side is walked in
      // direction d + 1; side 4 wraps round to direction 0.
      const unsigned d = j - 1, w = j & 3;
      int oh, ov, wh, wv;
      StepToDirection::Get(d, second, oh, ov);
      StepToDirection::Get(w, 1, wh, wv);
      for (int p = 0; p < pairs; ++p, h += wh, v += wv) {
        // Reference lines that cut across a side carry no data. In full-range layer 1 the 17
        // positions h = -7 ... 9 lose h = 0, which leaves 16 pairs.
        if (!compact && AztecLayerWalk::OnReferenceLine((d & 1) == 0 ? h : v)) continue;
        if (!pair(h, v, h + oh, v + ov)) return false;
        if (sideDone()) return true;
      }
    }
  }
  return true;
}

}  // namespace

// f is the ring whose corner the side starts from, o the steps out to the first module, and second
// the offset to its partner. Compact layer 1 has f = 5 and n = 13: side 1 starts at (-5, 6) with
// partner (-5, 7) and runs to h = 7. The columns -7 and -6 at its start belong to side 4, so the
// four sides interlock and no corner module is visited twice.
void AztecLayerWalk::LayerSide(bool compact, unsigned layer, unsigned side, int& h, int& v, int& second, int& pairs) {
  const int i = static_cast<int>(layer);
  int f, o = 1, e = 2, n;
  if (compact) {
    f = 2 * i + 3;
    n = 4 * i + 9;
  } else {
    // Layers beside a reference ring straddle or skip it.
    const int g = 2 * i + (i + 1) / 7;
    f = g + 5;
    n = 2 * f + 3;
    switch (i) {
      // Layer 5 has f = 15 and skips ring 16 to lie on 17 and 18; layer 20 skips 48 likewise.
      // Layers 12 and 27 straddle a line, on rings 31 and 33, and 63 and 65. Spanning the extra
      // ring makes the side one position longer. At 20 and 27 the quotient in g already counts the
      // ring being crossed, hence g + 4.
      case 5: o = 2, n = 2 * f + 4; break;
      case 12: e = 3, n = 2 * f + 4; break;
      case 20: f = g + 4, o = 2, n = 2 * f + 4; break;
      case 27: f = g + 4, e = 3, n = 2 * f + 4; break;
      default: break;
    }
  }
  const unsigned d = side - 1;
  int ch, cv, sh, sv;
  RegionCornerCoord::Get(d, f, ch, cv);
  StepToDirection::Get(d, o, sh, sv);
  h = ch + sh;
  v = cv + sv;
  second = e - 1;
  pairs = n;
}

bool AztecLayerWalk::OnReferenceLine(int coordinate) {
  const int a = coordinate < 0 ? -coordinate : coordinate;
  // The next multiple, 80, lies beyond the outermost ring of 32 layers, which is 75.
  return a % 16 == 0 && a <= 64;
}

bool AztecCodewordLayer::SetPartOfCodeWord(bool bit, unsigned width, unsigned data, int erasureLimit, unsigned allOnes,
                                           std::uint16_t& word, unsigned& bitIndex, int& wordIndex,
                                           unsigned& erasureCount) {
  if (bit) word = static_cast<std::uint16_t>(word + (1u << bitIndex));
  if (bitIndex + 1 < width) {
    ++bitIndex;
    return true;
  }
  codewords_[static_cast<unsigned>(wordIndex)] = word;
  // Only data codewords are tested, since a check codeword may take any value.
  if (static_cast<unsigned>(wordIndex) < data && (word == 0 || word == allOnes)) {
    // The limit never exceeds the list, so the count is below its capacity here.
    erasures_[erasureCount++] = wordIndex;
    // With 10 check codewords the limit is 7: six erasures pass and the seventh abandons the read.
    if (static_cast<int>(erasureCount) >= erasureLimit) return false;
  }
  word = 0;
  bitIndex = 0;
  --wordIndex;
  return true;
}

bool AztecCodewordLayer::CalcCodeWordFromBinarizationTable(unsigned layers, unsigned width, unsigned total,
                                                           unsigned data, bool compact,
                                                           const BinarizationTableForAztec& table,
                                                           unsigned& erasureCount) {
  erasureCount = 0;
  if (layers < 1 || layers > (compact ? 4u : 32u) || width < 1 || width > 16 || total > kMaxCodewords ||
      data > total || total == 0) {
    return false;
  }
  for (unsigned i = 0; i < kMaxCodewords; ++i) codewords_[i] = 0;
  for (unsigned i = 0; i < kMaxErasures; ++i) erasures_[i] = 0;
  const unsigned allOnes = (1u << width) - 1;
  // Signed, so that with fewer than four check codewords the first erasure already fails.
  int limit = static_cast<int>(total) - static_cast<int>(data) - 3;
  if (limit > static_cast<int>(kMaxErasures)) limit = static_cast<int>(kMaxErasures);
  std::uint16_t word = 0;
  unsigned bitIndex = 0;
  int wordIndex = static_cast<int>(total) - 1;
  auto module = [&](int h, int v) {
    const int e = Entry(table, h, v);
    // A table too small for the layers fails the read instead of supplying made-up bits.
    if (e < 0) return false;
    return SetPartOfCodeWord(table.data[e], width, data, limit, allOnes, word, bitIndex, wordIndex, erasureCount);
  };
  // The spiral runs from the end of the bit stream to its start: the last codeword comes first,
  // least significant bit first; the padding at the stream's start is never reached.
  const bool ok = Spiral(
      layers, compact,
      [&](int h1, int v1, int h2, int v2) {
        if (!module(h1, v1)) return false;
        // The first module may complete codeword 0; its partner is then padding and must not be
        // fed to word index -1.
        return wordIndex < 0 || module(h2, v2);
      },
      [&] { return wordIndex < 0; });
  // The walk can also end with codewords still unfilled, when total needs more bits than the
  // layers hold.
  if (!ok || wordIndex >= 0) return false;
  // Codewords were completed from the highest index down, so reversing the list puts the erasures
  // in ascending order.
  for (unsigned a = 0, b = erasureCount; a + 1 < b; ++a, --b) {
    const int t = erasures_[a];
    erasures_[a] = erasures_[b - 1];
    erasures_[b - 1] = t;
  }
  return true;
}

bool AztecCodewordLayer::CorrectErrorsOfCodeWord(unsigned width, unsigned total, unsigned data, unsigned erasureCount,
                                                 unsigned& corrected) {
  // With 10 check codewords, three erasures give margin 2 (6 < 10) and five give 4 (10 is not
  // below 10).
  const int margin = 2 * erasureCount < total - data ? 2 : 4;
  const int n = static_cast<int>(total), k = static_cast<int>(data), e = static_cast<int>(erasureCount);
  int fixed = 0;
  bool ok;
  switch (width) {
    case 6: ok = rs_.CorrectErrorsLayer1to2(codewords_.Data(), n, k, e, erasures_.Data(), margin, fixed); break;
    case 8: ok = rs_.CorrectErrorsLayer3to8(codewords_.Data(), n, k, e, erasures_.Data(), margin, fixed); break;
    case 10: ok = rs_.CorrectErrorsLayer9to22(codewords_.Data(), n, k, e, erasures_.Data(), margin, fixed); break;
    case 12: ok = rs_.CorrectErrorsLayer23to32(codewords_.Data(), n, k, e, erasures_.Data(), margin, fixed); break;
    default: ok = true; break;
  }
  corrected = ok && fixed > 0 ? static_cast<unsigned>(fixed) : 0u;
  if (!ok) return false;
  // The encoder never writes a data codeword of all zeros or all ones: a correction that leaves
  // one (an unprinted or blank area read as a symbol checks as the all-zero codeword) is refused.
  const unsigned allOnes = width >= 1 && width <= 16 ? (1u << width) - 1 : 0xFFFFu;
  for (unsigned i = 0; i < data; ++i) {
    if (codewords_[i] == 0 || codewords_[i] == allOnes) return false;
  }
  return true;
}

// Returns 0 when reading or correction fails, otherwise whatever the conversion returns.
int AztecCodewordLayer::DecodeBinarizationTable(unsigned layers, unsigned width, unsigned total, unsigned data,
                                                bool compact, const BinarizationTableForAztec& table,
                                                DecodedLabel& label) {
  unsigned erasureCount = 0, corrected = 0;
  if (!CalcCodeWordFromBinarizationTable(layers, width, total, data, compact, table, erasureCount)) return 0;
  if (!CorrectErrorsOfCodeWord(width, total, data, erasureCount, corrected)) return 0;
  return conversion_.Start(VirtualArray<std::uint16_t>{codewords_.Data(), kMaxCodewords}, width, data, label);
}

// The polarity is opposite to the table the codewords are read from: a dark module is stored as
// reversed, so as false in a normal symbol, and a light one as its negation.
void AztecCodewordLayer::CalcCompleteInnerBinarizationTable(bool reversed, bool compact, unsigned long long idealRing,
                                                            BinarizationTableForAztec& table) {
  Put(table, 0, 0, reversed);
  const int rings = compact ? 4 : 6;
  for (int r = 1; r <= rings; ++r) {
    const bool value = (r & 1) != 0 ? !reversed : reversed;
    for (unsigned k = 0; k < 4; ++k) {
      int h, v, wh, wv;
      RegionCornerCoord::Get(k, r, h, v);
      StepToDirection::Get((k + 1) & 3, 1, wh, wv);
      // Stopping one short of the next corner covers each of the ring's 8r modules once.
      for (int m = 0; m < 2 * r; ++m, h += wh, v += wv) Put(table, h, v, value);
    }
  }
  const int ring = compact ? 5 : 7;
  const int run = compact ? 10 : 14;
  // Highest bit first, clockwise from corner 0: 4 x 10 bits compact, 4 x 13 full range, where the
  // skipped m = 7 is the middle of the side.
  int bit = compact ? 39 : 51;
  for (unsigned k = 0; k < 4; ++k) {
    int h, v, wh, wv;
    RegionCornerCoord::Get(k, ring, h, v);
    StepToDirection::Get((k + 1) & 3, 1, wh, wv);
    for (int m = 0; m < run; ++m, h += wh, v += wv) {
      if (!compact && m == 7) continue;  // the reference-grid module
      const bool dark = ((idealRing >> bit--) & 1u) != 0;
      Put(table, h, v, dark ? reversed : !reversed);
    }
  }
}

void AztecCodewordLayer::CalcCompleteBinarizationTable(unsigned layers, unsigned width, unsigned total, bool reversed,
                                                       bool compact, unsigned long long idealRing,
                                                       BinarizationTableForAztec& table) const {
  CalcCompleteInnerBinarizationTable(reversed, compact, idealRing, table);
  const int half = static_cast<int>(table.columns / 2);
  if (!compact) {
    for (unsigned d = 0; d < 4; ++d) {
      // The axes continue the bullseye's alternation, dark at even distances: 7 is light, 8 dark.
      for (int t = 7; t <= half; ++t) {
        int h, v;
        StepToDirection::Get(d, t, h, v);
        Put(table, h, v, ((t - 7) & 1) == 0 ? !reversed : reversed);
      }
    }
    if (layers > 4) {
      // The thresholds are the layers that LayerSide makes skip or straddle rings 16, 32, 48 and
      // 64.
      const int lines = layers < 12 ? 1 : layers < 20 ? 2 : layers < 27 ? 3 : 4;
      for (unsigned d = 0; d < 4; ++d) {
        for (int m = 1; m <= lines; ++m) {
          int ch, cv;
          StepToDirection::Get(d, 16 * m, ch, cv);
          for (unsigned side = 1; side <= 3; side += 2) {
            int wh, wv;
            StepToDirection::Get((d + side) & 3, 1, wh, wv);
            // u = 0 was already drawn by the axis loop. Where two lines cross both coordinates are
            // multiples of 16, so both passes write dark there and their order does not matter.
            for (int u = 1; u <= half; ++u) Put(table, ch + wh * u, cv + wv * u, (u & 1) != 0 ? !reversed : reversed);
          }
        }
      }
    }
  }
  // On unusable parameters the fixed patterns are drawn but the data modules keep their previous
  // values.
  if (total == 0 || total > kMaxCodewords || width < 1 || width > 16) return;
  int wordIndex = static_cast<int>(total) - 1;
  unsigned bitIndex = 0;
  auto module = [&](int h, int v) {
    // Unlike the reading walk, this one continues to the last module: compact layer 1 has 104
    // modules, so 17 codewords of 6 bits fill 102 and the last two are padding.
    if (wordIndex < 0) {
      Put(table, h, v, !reversed);  // padding bits are 0
      return;
    }
    const bool dark = ((codewords_[static_cast<unsigned>(wordIndex)] >> bitIndex) & 1u) != 0;
    Put(table, h, v, dark ? reversed : !reversed);
    if (++bitIndex == width) {
      bitIndex = 0;
      --wordIndex;
    }
  };
  Spiral(
      layers, compact,
      [&](int h1, int v1, int h2, int v2) {
        module(h1, v1);
        module(h2, v2);
        return true;
      },
      [] { return false; });
}

}  // namespace DEC2DZarn
