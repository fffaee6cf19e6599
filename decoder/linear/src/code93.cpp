/*
 * Decodes Code 93 from the widths of bars and spaces on scan lines. A window of six elements makes
 * one character: its nine modules are split in four ways, the splits are compared with the
 * measured widths, and the winner's bit pattern is looked up in a table. ExecuteBinarization()
 * walks one line from start to stop, while ExecuteBlockBinarization() and MakeBarSymbolArray()
 * advance several lines together and vote. Symbols stay in line order with start, check characters
 * and stop included, so CheckCheckDigit() and Start() fetch them through InReadingOrder().
 */
#include "linear/code93.h"

#include "linear/code39.h"
#include "linear/multi_line.h"

namespace DEC2DZarn {

namespace {

// Bar and space widths of the 48 characters in value order.
const char* const kWidths[48] = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211", "111141",
};
const char kAscii[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// Column 0 holds a character's value and column 1 its ASCII byte, or 0x80 to 0x84 for values 43 to
// 47, which have no byte of their own.
struct Code93Table {
  std::uint8_t rows[128][2];
  Code93Table() {
    // A pattern that spells no character keeps 0xFF and 0, and later range tests on the value or
    // the byte turn it away.
    for (auto& row : rows) row[0] = 0xFF, row[1] = 0;
    for (unsigned v = 0; v < 48; ++v) {
      unsigned word = 0;
      bool space = false;
      for (const char* w = kWidths[v]; *w != 0; ++w, space = !space) {
        for (int m = 0; m < *w - '0'; ++m) word = (word << 1) | (space ? 1u : 0u);
      }
      // A word opens with a bar (0) and closes with a space (1), so both end bits are constant and
      // seven bits are enough for the key. "131112" gives 011101011, or 235, and lands in row 117.
      rows[word >> 1][0] = static_cast<std::uint8_t>(v);
      rows[word >> 1][1] = v < 43 ? static_cast<std::uint8_t>(kAscii[v]) : static_cast<std::uint8_t>(0x80 + v - 43);
    }
  }
};

// Filled by a constructor at run time, so a static object in another source file must not read
// Table() from its own constructor: the order between the two is not fixed.
const Code93Table kTable;

const std::uint8_t* Character(const BarSymbol& s) { return Code93Decoder::Table()[(s.value >> 1) & 0x7F]; }

// Module counts of one split, in position order.
struct Split {
  int bars[3];
  int spaces[3];
};

// Shares barTotal modules among the bars and the remaining 9 - barTotal among the spaces, one to
// four each. Both inputs must already be sorted by weight. They are copied first because the
// counts are written into the records, and the same sorted records serve all four splits.
Split Distribute(const MagnitudeAndIndex* bars, const MagnitudeAndIndex* spaces, unsigned barTotal) {
  MagnitudeAndIndex b[3] = {bars[0], bars[1], bars[2]}, s[3] = {spaces[0], spaces[1], spaces[2]};
  MagnitudeAndIndex::CalcUnitWidthOf<3>(b, barTotal, 1, 4, 0);
  MagnitudeAndIndex::CalcUnitWidthOf<3>(s, 9 - barTotal, 1, 4, 0);
  // Back to position order: bars and spaces alternate, so line position i is place i / 2.
  Split out;
  for (int i = 0; i < 3; ++i) {
    out.bars[(b[i].index >> 1) % 3] = static_cast<int>(b[i].moduleCount);
    out.spaces[(s[i].index >> 1) % 3] = static_cast<int>(s[i].moduleCount);
  }
  return out;
}

}  // namespace

const std::uint8_t (&Code93Decoder::Table())[128][2] { return kTable.rows; }

// Chooses between two splits by how well each explains the measured widths. Places where both
// agree show how far printing has fattened or thinned the bars; places where they differ then
// decide. The error compared is bar width minus space width, taken over the agreeing places less
// the differing ones.
void Code93PartialScanData::SelectPatternCandidate(const int* bars1, const int* spaces1, const int* bars2,
                                                   const int* spaces2, const int* barWidths, const int* spaceWidths,
                                                   int* barsOut, int* spacesOut) {
  std::int64_t d = 0;
  for (int i = 0; i < 3; ++i) d += static_cast<std::int64_t>(barWidths[i]) + spaceWidths[i];
  std::int64_t wab = 0, mab = 0, nab = 0, wdb = 0, m1b = 0, m2b = 0, ndb = 0;
  std::int64_t was = 0, mas = 0, nas = 0, wds = 0, m1s = 0, m2s = 0, nds = 0;
  for (int i = 0; i < 3; ++i) {
    if (bars1[i] == bars2[i]) {
      wab += barWidths[i], mab += bars1[i], ++nab;
    } else {
      wdb += barWidths[i], m1b += bars1[i], m2b += bars2[i], ++ndb;
    }
    if (spaces1[i] == spaces2[i]) {
      was += spaceWidths[i], mas += spaces1[i], ++nas;
    } else {
      wds += spaceWidths[i], m1s += spaces1[i], m2s += spaces2[i], ++nds;
    }
  }
  if (nab != nds && nab + nas != 0) {
    // Mean growth of a bar, and equal shrinkage of a space, over the agreeing places. With d = 90
    // a module is 10: two one-module bars measuring 24 together and two one-module spaces
    // measuring 16 give (4 + 4) / 4 = 2 per element.
    std::int64_t c = ((wab - mab * d / 9) + (d * mas / 9 - was)) / (nab + nas);
    // The correction is held to one module either way, so a badly measured element cannot shift
    // the widths further than that.
    if (c > d / 9) c = d / 9;
    if (c < -d / 9) c = -d / 9;
    wab -= c * nab;
    wdb -= c * ndb;
    was += c * nas;
    wds += c * nds;
  }
  const std::int64_t base = (wab - wdb) - (was - wds);
  // Distance between the measured difference and the one this split's module counts predict, at d
  // / 9 per module.
  std::int64_t e1 = base - ((mab - m1b) - (mas - m1s)) * d / 9;
  std::int64_t e2 = base - ((mab - m2b) - (mas - m2s)) * d / 9;
  if (e1 < 0) e1 = -e1;
  if (e2 < 0) e2 = -e2;
  // A tie goes to the second split, so the order of the arguments matters to callers.
  const bool second = e2 <= e1;
  for (int i = 0; i < 3; ++i) {
    barsOut[i] = second ? bars2[i] : bars1[i];
    spacesOut[i] = second ? spaces2[i] : spaces1[i];
  }
}

namespace {

// The window's bars and spaces in position order, sorted by weight, and their raw widths. Bars lie
// at line positions 0, 2, 4, or 1, 3, 5 for a window read from its far end.
void Records(const CommonPartialScanData& w, int barParity, MagnitudeAndIndex (&bars)[3],
             MagnitudeAndIndex (&spaces)[3], int (&barWidths)[3], int (&spaceWidths)[3]) {
  for (int i = 0; i < 6; ++i) {
    const PartialScanElement& e = w.elements[i];
    // The line position travels with the record through the sort; Distribute() uses it to put the
    // counts back in place. The raw width arrays are not sorted.
    const MagnitudeAndIndex r{i, 0, e.weight, e.Width(), e.length};
    if (i % 2 == barParity) {
      bars[i / 2] = r;
      barWidths[i / 2] = e.Width();
    } else {
      spaces[i / 2] = r;
      spaceWidths[i / 2] = e.Width();
    }
  }
  MagnitudeAndIndex::SortByMagnitudeOf<3>(bars);
  MagnitudeAndIndex::SortByMagnitudeOf<3>(spaces);
}

// Rebuilds records in line order from the chosen counts, with bars and spaces at alternating
// positions, and lets CalcPattern() turn them into bits in reading direction. Weights and widths
// are left zero, as the counts are already settled.
bool PatternOf(const Split& split, int barParity, bool reversed, unsigned& value) {
  MagnitudeAndIndex pb[3], ps[3];
  for (int i = 0; i < 3; ++i) {
    pb[i] = MagnitudeAndIndex{2 * i + barParity, static_cast<std::uint32_t>(split.bars[i]), 0, 0, 0};
    ps[i] = MagnitudeAndIndex{2 * i + 1 - barParity, static_cast<std::uint32_t>(split.spaces[i]), 0, 0, 0};
  }
  return MagnitudeAndIndex::CalcPattern(VirtualArray<const MagnitudeAndIndex>{pb, 3},
                                        VirtualArray<const MagnitudeAndIndex>{ps, 3}, reversed, value);
}

}  // namespace

// Tries 3, 4, 5 and 6 bar modules, compares 3 with 5 and 4 with 6, then the two winners. A true
// result does not promise a real character: the table lookup settles that later.
bool Code93PartialScanData::CalcBarSymbol(bool reversed, BarSymbol& out) const {
  const int barParity = reversed ? 1 : 0;
  MagnitudeAndIndex bars[3], spaces[3];
  int barWidths[3], spaceWidths[3];
  Records(*this, barParity, bars, spaces, barWidths, spaceWidths);
  const Split a = Distribute(bars, spaces, 3), b = Distribute(bars, spaces, 4), c = Distribute(bars, spaces, 5),
              d = Distribute(bars, spaces, 6);
  Split first, second, result;
  SelectPatternCandidate(a.bars, a.spaces, c.bars, c.spaces, barWidths, spaceWidths, first.bars, first.spaces);
  SelectPatternCandidate(b.bars, b.spaces, d.bars, d.spaces, barWidths, spaceWidths, second.bars, second.spaces);
  auto sum = [](const int* v) { return v[0] + v[1] + v[2]; };
  // Winners at opposite extremes are not compared by width. The six-module split is taken unless
  // its bars are 2, 2, 2: the spaces would then be 1, 1, 1, and "212121" is not in kWidths, so the
  // three-module split stands.
  if (sum(first.bars) == 3 && sum(second.bars) == 6) {
    const bool even = d.bars[0] == 2 && d.bars[1] == 2 && d.bars[2] == 2;
    result = even ? a : d;
  } else {
    SelectPatternCandidate(first.bars, first.spaces, second.bars, second.spaces, barWidths, spaceWidths, result.bars,
                           result.spaces);
  }
  unsigned value = 0;
  if (!PatternOf(result, barParity, reversed, value)) return false;
  out.value = value;
  out.begin = elements[0].begin;
  out.end = elements[5].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 9);
  out.contrast = contrast;
  out.flag = 0;
  return true;
}

bool Code93PartialScanData::CalcStartStopBarSymbol(bool reversed, BarSymbol& out) const {
  // The read is one of the four splits whole, and a split's counts are at least one module each, so
  // its nine-bit pattern names them: only the split with the start/stop's six bar modules can spell
  // it. When that split does not, no choice among the splits does.
  const int barParity = reversed ? 1 : 0;
  // That split gives the two lighter bars at most two modules each, so the start/stop's four-module
  // bar (the third read) is the one sorted last: a heavier bar elsewhere rules the window out unsorted.
  const std::int32_t wideWeight = elements[reversed ? 1 : 4].weight;
  for (int i = barParity; i < 6; i += 2) {
    // An equal weight passes here, and the sort below settles which of the tied bars comes last.
    if (elements[i].weight > wideWeight) return false;
  }
  // In that split the spaces' three modules give one to each space (the minimum), and a bar sorted
  // first or second takes at most half of what remains (two): it spells the start/stop exactly when
  // the bar sorted last is the wide one and takes four. Only the bars are shared out.
  MagnitudeAndIndex bars[3];
  for (int i = 0; i < 3; ++i) {
    const int at = 2 * i + barParity;
    const PartialScanElement& e = elements[at];
    bars[i] = MagnitudeAndIndex{at, 0, e.weight, e.Width(), e.length};
  }
  MagnitudeAndIndex::SortByMagnitudeOf<3>(bars);
  MagnitudeAndIndex::CalcUnitWidthOf<3>(bars, 6, 1, 4, 0);
  if (bars[2].index != (reversed ? 1 : 4) || bars[2].moduleCount != 4) return false;
  // The test above only shows that the six-module split could spell a start/stop; the full read
  // must still prefer it to the other three. On false, out may hold another character, so use it
  // only on true.
  return CalcBarSymbol(reversed, out) && out.value == Code93Decoder::kStartStop;
}

// The quiet zone has the colour of the spaces, so a negative symbol needs a dark margin. The flag
// after picks the side: false before the window, true past its end.
bool Code93Decoder::Margin(const CommonPartialScanData& window, unsigned length, bool after, bool inner,
                           unsigned skip) const {
  return negative_ ? window.CheckBlackMargin(length, after, inner, skip) : window.CheckMargin(length, after, inner, skip);
}

// Finds a start/stop at the line's current position, then reads window after window until the next
// one. On success bars holds every symbol, both ends included; on failure it may hold a partial
// read.
bool Code93Decoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                                        bool& reversed) const {
  if (!PolarityAllows(Detail(), negative_) || !group_.read.Bool()) return false;
  if (!line.HasNext()) return false;
  inverted = negative_;
  // A window that starts with a space of its own polarity is read from its far end.
  reversed = line.current->bright != negative_;
  const unsigned skip = group_.smartQuietZone.Bool() ? 1 : 0;
  const unsigned q = QuietZone();
  // A nine-module width becomes ten modules, scaled by q / 7: width 90 with q = 7 asks for 100.
  auto quiet = [q](std::int32_t width) { return static_cast<unsigned>(width * 10 / 9) * q / 7; };

  Code93PartialScanData w;
  if (!w.SetLevels(line)) return false;
  bars.Clear();
  // Most candidates fail the first margin, which needs no noise weights (nor the kept window).
  if (!Margin(w, quiet(w.Width()), false, false, skip)) return false;
  w.SetWeights();
  Code93PartialScanData kept;
  BarSymbol held{}, symbol{};
  bool have = false, first = true;  // the first window's margin is tested above
  do {
    // A failed margin ends the search while nothing has been read. Once a start is held, cleaning
    // goes on, since a later pass may still give a better one.
    if (!first && !Margin(w, quiet(w.Width()), false, false, skip)) {
      if (!have) return false;
      // In a do-while loop, continue jumps to the condition, so DeleteNoise() still runs and the
      // loop moves on.
      continue;
    }
    first = false;
    if (!w.CalcStartStopBarSymbol(reversed, symbol)) continue;
    if (!Margin(w, quiet(symbol.end - symbol.begin), false, true, skip)) continue;
    // Each later success replaces the earlier one, so the read from the most cleaned window that
    // passed is kept.
    held = symbol;
    kept = w;
    have = true;
  } while (w.DeleteNoise());
  if (!have || !bars.Push(held)) return false;
  // Windows are pushed in step with bars, one for each symbol in the same order.
  Tuning().Push(kept);
  // Cleaning may have gone on past the accepted window, and the next character must be measured
  // from the window that gave the held symbol.
  w = kept;
  for (;;) {
    const std::int32_t width = w.Width();
    // The next character must be within a fifth of this one's width: after 90, from 72 to 108. The
    // reference moves with each window, so gradual change along the line is followed.
    if (!w.SetNextRunLengthData(static_cast<unsigned>(width * 4 / 5), static_cast<unsigned>(width * 6 / 5))) {
      return false;
    }
    if (!w.CalcBarSymbol(reversed, symbol)) return false;
    // Start and stop share one pattern, so the first such symbol after the opening one closes the
    // read, whichever way the line runs.
    const bool stop = symbol.value == kStartStop;
    if (stop && !Margin(w, quiet(w.Width()), true, true, skip)) return false;
    if (!bars.Push(symbol)) return false;
    Tuning().Push(w);
    if (stop) return true;
  }
}

bool Code93Decoder::CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const {
  const unsigned n = bars.Count();
  // Start, one data character, C, K and stop make five, which also keeps n - 4 from falling below
  // 1 in the loop.
  if (n < 5) return false;
  if (!group_.checkCheckDigit.Bool()) return true;
  auto value = [&](unsigned k) { return static_cast<unsigned>(Character(InReadingOrder(bars, reversed, k))[0]); };
  const unsigned c = value(n - 3), k = value(n - 2);
  // Value 47, the start/stop, and 0xFF, no character, are both refused here.
  if (c > 46 || k > 46) return false;
  // K also covers C, at weight 1, so its sum opens with c and its data weights begin at 2. For the
  // data "AB" (10, 11), C is 11 + 2 * 10 = 31 and K is (31 + 2 * 11 + 3 * 10) % 47 = 36.
  unsigned sumC = 0, sumK = c, weightC = 1, weightK = 2;
  for (unsigned i = n - 4; i >= 1; --i) {
    const unsigned v = value(i);
    if (v > 46) return false;
    sumC += weightC * v;
    sumK += weightK * v;
    // Weights grow from right to left and restart at 1 after 20 for C and after 15 for K.
    weightC = weightC == 20 ? 1 : weightC + 1;
    weightK = weightK == 15 ? 1 : weightK + 1;
  }
  return sumC % 47 == c && sumK % 47 == k;
}

// Turns the symbols into text, joining each shift with the letter after it into one byte. With
// fewer than five symbols the text stays empty and the length rule alone decides.
bool Code93Decoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  out.data.Clear();
  out.symbology = Symbology();
  out.modifier = group_.checkCheckDigit.Bool() ? 1u << 8 : 0u;
  const unsigned n = bars.Count();
  if (n >= 5) {
    // Covers positions 1 to n - 4, so C and K stay out of the text even when they are not being
    // checked.
    for (unsigned k = 1; k + 3 < n; ++k) {
      const std::uint8_t c = Character(InReadingOrder(bars, reversed, k))[1];
      const std::uint8_t* table = c == kShiftDollar    ? Code39FullASCIITable::dollar
                                  : c == kShiftPercent ? Code39FullASCIITable::percent
                                  : c == kShiftSolidus ? Code39FullASCIITable::solidus
                                  : c == kShiftPlus    ? Code39FullASCIITable::plus
                                                       : nullptr;
      char byte;
      if (table != nullptr) {
        // A shift in the last data place has no letter to act on; the next symbol would be C.
        if (k + 4 >= n) return false;
        // The increment consumes the letter, so the loop does not output it again.
        const std::uint8_t letter = Character(InReadingOrder(bars, reversed, ++k))[1];
        if (letter < 'A' || letter > 'Z') return false;
        byte = static_cast<char>(table[letter - 'A']);
      } else {
        // 0 marks a pattern with no character. Shifts were handled above, so a byte from 0x80 up
        // is a start/stop among the data.
        if (c == 0 || c >= 0x80) return false;
        byte = static_cast<char>(c);
      }
      if (!AppendBytes(out.data, &byte, 1)) return false;
    }
  }
  // Length is counted in output bytes, so a shift pair counts as one.
  return LengthAllowed(group_.fixedLength, out.data.Count());
}

bool Code93Decoder::ExecuteBlockBinarization(const StackInterface<ScanLineIterator>& lines,
                                             StackInterface<MultiLineBlockData>& blocks, bool inverted,
                                             bool& reversed) const {
  bool stopMet = false;
  // Recovers the colour of a window's first element, undoing how ExecuteBinarization() derived
  // reversed: a normal symbol met from its far end starts on a white element.
  const bool isWhite = inverted != reversed;
  StepBlocks(blocks, lines.Count(), [&](std::int32_t line, const MultiLineBlockData& previous, BarSymbol& symbol) {
    const std::int32_t m = static_cast<std::int32_t>(previous.elementWidth);
    const std::int32_t e = previous.GetEndLineCoord(line), b = previous.GetBeginLineCoord(line);
    Code93PartialScanData w;
    // The search starts one module before the previous symbol's end on this line, and a window
    // beginning more than one module past that end is refused, so a line cannot skip over a
    // character.
    if (!w.Set(lines[static_cast<unsigned>(line)], isWhite, e - m, previous.GetContrast(line),
               static_cast<unsigned>((e - b) * 4 / 5), static_cast<unsigned>((e - b) * 6 / 5), 0xFFFFFFFFu) ||
        w.elements[0].begin > e + m || !w.CalcBarSymbol(reversed, symbol)) {
      return false;
    }
    if (symbol.value != kStartStop) return true;
    // Shared by all the lines: one line reading a stop is enough to set it.
    stopMet = true;
    const unsigned quiet = static_cast<unsigned>((symbol.end - symbol.begin) * 10 / 9) * QuietZone() / 7;
    return Margin(w, quiet, true, true, 0);
  });
  return stopMet;
}

bool Code93Decoder::MakeBarSymbolArray(const StackInterface<MultiLineBlockData>& blocks, bool& reversed,
                                       StackInterface<BarSymbol>& bars, unsigned& smallestVote) const {
  auto isStop = [](std::uint32_t v, std::uint32_t) { return v == kStartStop; };
  // Check characters are tested on the voted symbols, not line by line, so lines that each misread
  // a different character can still give a good result.
  return VoteBlocks(blocks, isStop, 0, 2, bars, smallestVote) && CheckCheckDigit(bars, reversed);
}

}  // namespace DEC2DZarn
