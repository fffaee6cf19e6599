/*
 * Reads Codabar symbols from scan lines and turns them into text. A character is a window of four
 * bars and three spaces; two classifiers sort its elements by weight, mark the wide ones and build
 * a 7-bit pattern, which a table maps to a value and a letter. Read looks for a start character
 * while deleting noise, then steps from window to window, sizing the next by the previous, up to a
 * stop with a quiet margin. ExecuteBlockBinarization takes similar steps over several lines at
 * once, and its blocks are put to a vote before the check digit is tested.
 */
#include "linear/codabar.h"

#include "linear/multi_line.h"

namespace DEC2DZarn {

namespace {

// The 20 characters in value order with their 7-bit patterns (element 0 in bit 6, 1 = wide).
const char kAscii[] = "0123456789-$:/.+ABCD";
// Values 0 to 11 have one wide bar and one wide space, 12 to 15 three wide bars, and 16 to 19, the
// start and stop letters, one wide bar and two wide spaces. The methods below rely on this
// grouping. For example, 0x03 is 0000011, so elements 5 and 6 are wide.
const std::uint8_t kPatterns[20] = {0x03, 0x06, 0x09, 0x60, 0x12, 0x42, 0x21, 0x24, 0x30, 0x48,
                                    0x0C, 0x18, 0x45, 0x51, 0x54, 0x15, 0x1A, 0x29, 0x0B, 0x0E};

// Indexed by the pattern without its lowest bit, which halves the table; the twenty patterns stay
// distinct after the shift. A row holds value and letter, and 0xFF with 0 marks a row that belongs
// to no character.
struct CodabarTable {
  std::uint8_t rows[64][2];
  CodabarTable() {
    for (auto& row : rows) row[0] = 0xFF, row[1] = 0;
    for (unsigned v = 0; v < 20; ++v) {
      rows[kPatterns[v] >> 1][0] = static_cast<std::uint8_t>(v);
      rows[kPatterns[v] >> 1][1] = static_cast<std::uint8_t>(kAscii[v]);
    }
  }
};

const CodabarTable kTable;

const std::uint8_t* Character(std::uint32_t pattern) { return CodabarDecoder::Table()[(pattern >> 1) & 0x3F]; }
bool IsCharacter(std::uint32_t pattern) {
  const std::uint8_t v = Character(pattern)[0];
  // The shift loses element 6, so finding a row is no proof: 0x02 lands on the row of 0x03 and
  // only the full comparison refuses it. The 0xFF test must come first, since that value would
  // index past kPatterns.
  return v != 0xFF && kPatterns[v] == (pattern & 0x7F);
}

struct Groups {
  MagnitudeAndIndex bars[4];
  MagnitudeAndIndex spaces[3];
};

// Index k counts in reading order, so a reversed window is taken from its last element, and bars
// still fall on even k. After sorting, the callers treat the last entry of each colour as the
// heaviest and use its index to find where it stood.
Groups Split(const CommonPartialScanData& w, bool reversed) {
  Groups g;
  for (int k = 0; k < 7; ++k) {
    const PartialScanElement& e = w.elements[reversed ? 6 - k : k];
    const MagnitudeAndIndex r{k, 0, e.weight, e.Width(), e.length};
    if (k % 2 == 0) {
      g.bars[k / 2] = r;
    } else {
      g.spaces[k / 2] = r;
    }
  }
  MagnitudeAndIndex::SortByMagnitudeOf<4>(g.bars);
  MagnitudeAndIndex::SortByMagnitudeOf<3>(g.spaces);
  return g;
}

// Whether a window of the given kind can follow a character of the previous width and kind. A
// wide-kind character has a wide element where a narrow-kind one has a narrow one, so it is never
// clearly the narrower of the two whatever ratio the print has; the sizing bounds assume one.
bool Spans(const CommonPartialScanData& w, unsigned previous, bool previousWide, bool wide) {
  // Cross-multiplying in 64 bits avoids rounding. After a window 130 wide, one of the same kind
  // must measure 104 to 162, a narrow kind after a wide one 88 to 138, and a wide kind after a
  // narrow one 122 to 192.
  const std::int64_t width = w.Width(), p = previous;
  if (previousWide == wide) return width * 5 >= p * 4 && width * 4 <= p * 5;
  if (previousWide) return width * 65 >= p * 44 && width * 16 <= p * 17;
  return width * 16 >= p * 15 && width * 44 <= p * 65;
}

// True when the gap between the two colours is smaller than the mean spread within them. With
// blacks 20 to 60 and whites 100 to 180 the gap is 40 and the mean spread 60, so the strict rule
// applies.
bool Strict(const CommonPartialScanData& w) {
  return (w.minWhite - w.maxBlack) < ((w.maxBlack + w.maxWhite) / 2 - (w.minWhite + w.minBlack) / 2);
}

// a x 5 < b, by magnitude under the strict rule, else by raw width.
bool FiveTimes(bool strict, const MagnitudeAndIndex& a, const MagnitudeAndIndex& b) {
  return strict ? 5ll * a.magnitude < b.magnitude : 5ll * a.rawWidth < b.rawWidth;
}

// Nor may a wide element weigh less than a narrow one of the other colour.
bool Holds(const MagnitudeAndIndex& wide, const MagnitudeAndIndex& narrow) { return wide.magnitude >= narrow.magnitude; }

std::int64_t D(const MagnitudeAndIndex& a, const MagnitudeAndIndex& b) {
  return static_cast<std::int64_t>(b.magnitude) - a.magnitude;
}

// The window of the next character, sized for its kind from the previous one's width. Noise
// deletion keeps its best state when it cannot bring the window near the bounds, and such a window
// holds no character of that kind.
bool SetNextCharacter(CodabarPartialScanData& w, unsigned width, bool previousWide, bool wide) {
  // The window is moved first, because Spans measures the result. A failed call may leave w moved,
  // so a caller that wants a second try from the same place needs a copy.
  return w.SetNextCharRunLengthData(CodabarDecoder::CalcAdmissibleWidth(width, 0, previousWide, wide),
                                    CodabarDecoder::CalcAdmissibleWidth(width, 1, previousWide, wide)) &&
         Spans(w, width, previousWide, wide);
}

// The flags come in reading order, with element 0 ending up in bit 6, while begin and end stay in
// line order even for a reversed symbol. The module width is the truncated mean of the narrow
// elements, so narrowCount must not be zero.
void FillSymbol(const CommonPartialScanData& w, const bool* wide, std::int64_t narrowSum, int narrowCount,
          BarSymbol& out) {
  std::uint32_t pattern = 0;
  for (int k = 0; k < 7; ++k) pattern = (pattern << 1) | (wide[k] ? 1u : 0u);
  out.value = pattern;
  out.begin = w.elements[0].begin;
  out.end = w.elements[6].end;
  out.moduleWidth = static_cast<std::uint32_t>(narrowSum / narrowCount);
  out.contrast = w.contrast;
}

}  // namespace

const std::uint8_t (&CodabarDecoder::Table())[64][2] { return kTable.rows; }

// These are the patterns of values 16 to 19. The whole argument is compared, so bits above the
// seventh must be clear.
bool CodabarDecoder::CheckStopCode(unsigned pattern) {
  return pattern == 0x1A || pattern == 0x29 || pattern == 0x0B || pattern == 0x0E;
}

// Results are truncated to whole units. After a wide-kind 130, a narrow-kind character gets 88 to
// 122; after a narrow-kind 110, a wide-kind one gets 104 to 162. Where the kind changes, the bound
// nearest the previous width is tighter than in Spans, which takes up to 138 in the first case.
unsigned CodabarDecoder::CalcAdmissibleWidth(unsigned width, int upper, bool previousWide, bool expectedWide) {
  if (previousWide == expectedWide) return upper ? width * 5 / 4 : width * 4 / 5;
  if (previousWide) return upper ? width * 52 / 55 : width * 44 / 65;
  return upper ? width * 65 / 44 : width * 52 / 55;
}

// Reads a narrow-kind character, with exactly one wide bar and one wide space. The heaviest
// element of each colour is taken as the wide one, provided it stands clear of the others.
bool CodabarPartialScanData::CalcBarSymbol(bool reversed, BarSymbol& out, bool& doubtful) const {
  const Groups g = Split(*this, reversed);
  const MagnitudeAndIndex *b = g.bars, *s = g.spaces;
  // The step up to the heaviest element must be at least half of each step below it. Bars weighing
  // 10, 11, 12 and 30 pass with a top step of 18; 10, 12, 30 and 32 fail, because twice the top
  // step of 2 is less than 18.
  if (2 * D(b[2], b[3]) < D(b[1], b[2]) || 2 * D(b[2], b[3]) < D(b[0], b[1]) || 2 * D(s[1], s[2]) < D(s[0], s[1]) ||
      !WideOutweighsNarrow(b[3], b[2]) || !WideOutweighsNarrow(s[2], s[1]) || !Holds(b[3], s[1]) || !Holds(s[2], b[2])) {
    return false;
  }
  const bool strict = Strict(*this);
  // A wide element more than five times its heaviest narrow neighbour of the same colour does not
  // refuse the character; it only marks it, and Read then asks for stricter margins.
  doubtful = FiveTimes(strict, b[2], b[3]) || FiveTimes(strict, s[1], s[2]);
  bool wide[7] = {};
  wide[b[3].index] = wide[s[2].index] = true;
  const std::int64_t narrow =
      static_cast<std::int64_t>(b[0].rawWidth) + b[1].rawWidth + b[2].rawWidth + s[0].rawWidth + s[1].rawWidth;
  FillSymbol(*this, wide, narrow, 5, out);
  out.flag = doubtful ? 1 : 0;
  return IsCharacter(out.value);
}

// Reads a wide-kind character, which is either a start or stop letter (one wide bar, two wide
// spaces) or one of the values 12 to 15 (three wide bars). The first shape is tried as a guess,
// and the steps between the bar weights decide.
bool CodabarPartialScanData::CalcStartStopBarSymbol(bool reversed, BarSymbol& out, bool& doubtful) const {
  const Groups g = Split(*this, reversed);
  const MagnitudeAndIndex *b = g.bars, *s = g.spaces;
  const bool strict = Strict(*this);
  bool wide[7] = {};
  wide[b[3].index] = wide[s[1].index] = wide[s[2].index] = true;
  std::uint32_t x = 0;
  for (int k = 0; k < 7; ++k) x = (x << 1) | (wide[k] ? 1u : 0u);
  // The larger step shows where narrow ends. Bars of 10, 11, 12 and 30 have it at the top, so one
  // bar is wide; 10, 28, 29 and 30 have it at the bottom, so three are. A guess that is not in the
  // table also goes to the second branch.
  if (IsCharacter(x) && D(b[0], b[1]) < D(b[2], b[3])) {
    if (2 * D(b[2], b[3]) < D(b[1], b[2]) || 2 * D(b[2], b[3]) < D(b[0], b[1]) ||
        2 * D(s[0], s[1]) < D(s[1], s[2]) || !WideOutweighsNarrow(b[3], b[2]) || !WideOutweighsNarrow(s[1], s[0]) ||
        !Holds(b[3], s[0]) || !Holds(s[1], b[2])) {
      return false;
    }
    doubtful = FiveTimes(strict, b[2], b[3]) || FiveTimes(strict, s[0], s[1]);
    FillSymbol(*this, wide, static_cast<std::int64_t>(b[0].rawWidth) + b[1].rawWidth + b[2].rawWidth + s[0].rawWidth, 4,
         out);
  } else {
    if (2 * D(b[0], b[1]) < D(b[1], b[2]) || 2 * D(b[0], b[1]) < D(b[2], b[3]) || !WideOutweighsNarrow(b[1], b[0]) ||
        !Holds(b[1], s[2])) {
      return false;
    }
    // Three wide bars must also resemble each other: the heaviest may be at most one and a half
    // times as wide as the lightest of them under the strict rule, otherwise twice. Widths of 20
    // and 31 fail the first limit and pass the second.
    const bool apart = strict ? 3ll * b[1].rawWidth < 2ll * b[3].rawWidth : 2ll * b[1].rawWidth < b[3].rawWidth;
    if (apart) return false;
    TwoValuePattern p{};
    bool spaceDoubt = false;
    // The step from narrow to wide as the bars show it, handed on for judging the spaces: 28, 29
    // and 30 against 10 give 19. No space may come out wide, so the direction of that walk does
    // not matter.
    const std::int64_t mean =
        (static_cast<std::int64_t>(b[1].magnitude) + b[2].magnitude + b[3].magnitude) / 3 - b[0].magnitude;
    // The classification walks the window in line order: spaces sit at 1, 3, 5 either way.
    if (!CommonTwoValuePartialScanData::CalcPattern(*this, INT32_MIN, INT32_MAX, false, 1, 2, 3,
                                                    static_cast<unsigned>(mean), p, spaceDoubt) ||
        spaceDoubt || p.wideCount != 0) {
      return false;
    }
    for (bool& f : wide) f = false;
    wide[b[1].index] = wide[b[2].index] = wide[b[3].index] = true;
    doubtful = false;
    FillSymbol(*this, wide, static_cast<std::int64_t>(b[0].rawWidth) + s[0].rawWidth + s[1].rawWidth + s[2].rawWidth, 4,
         out);
  }
  out.flag = doubtful ? 1 : 0;
  return IsCharacter(out.value);
}

void CodabarPartialScanData::InitInterCharacterGap(unsigned moduleWidth, std::int32_t end) {
  gapsGood = true;
  previousWidth = moduleWidth;
  previousEnd = end;
}

// The gap is judged by the module width of the character before it: at a width of 10, a gap of 53
// passes and 54 does not. Once false, gapsGood stays so until InitInterCharacterGap, and the width
// and end must be updated last, for the next call.
void CodabarPartialScanData::StockInterCharacterGap(const BarSymbol& symbol) {
  const std::int64_t gap = static_cast<std::int64_t>(symbol.begin) - previousEnd;
  if (symbol.begin != previousEnd && gap > static_cast<std::int64_t>(previousWidth) * 53 / 10) gapsGood = false;
  previousWidth = symbol.moduleWidth;
  previousEnd = symbol.end;
}

bool CodabarDecoder::Margin(const CommonPartialScanData& w, bool negative, unsigned length, bool after, bool inner,
                            unsigned skip) const {
  return negative ? w.CheckBlackMargin(length, after, inner, skip) : w.CheckMargin(length, after, inner, skip);
}

bool CodabarDecoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                         bool& inverted, bool& reversed) const {
  if (!group_.read.Bool() || !line.HasNext()) return false;
  const bool negative = line.current->bright;
  if (!PolarityAllows(Detail(), negative)) return false;
  inverted = negative;
  reversed = farEnd_;
  bool sticky = false;
  const bool ok = Read(line, bars, negative, sticky);
  // A failed read can leave the symbols read so far in bars; they are dropped here only if a
  // doubtful reading occurred, so the content means nothing without a true result.
  if (!ok && sticky) bars.Clear();
  return ok;
}

// Tells the other decoder that this position has failed a test that does not depend on the reading
// direction, so that it need not repeat the work. Session 0 switches the exchange off.
void CodabarDecoder::ShareRefusal(const ScanLineIterator& line, bool windowSet) const {
  if (far_ == nullptr || session_ == nullptr || *session_ == 0) return;
  far_->refused_ = Refusal{*session_, line, windowSet};
}

bool CodabarDecoder::Read(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool negative,
                          bool& sticky) const {
  if (refused_.session != 0) {
    const Refusal r = refused_;
    // A refusal is used up by the next call whether or not it matches, so it cannot apply to a
    // later candidate.
    refused_.session = 0;
    if (session_ != nullptr && r.session == *session_ && r.line.first == line.first && r.line.last == line.last &&
        r.line.current == line.current && r.line.step == line.step) {
      // Leaves bars as a full attempt would: untouched if the levels failed, emptied if the margin
      // did.
      if (r.windowSet) bars.Clear();
      return false;
    }
  }
  const unsigned t = group_.smartQuietZone.Bool() ? 1 : 0;
  const unsigned q = QuietZone();
  auto nice = [q](const BarSymbol& s) { return s.moduleWidth * 10 * q / 7; };
  CodabarPartialScanData w;
  if (!w.SetLevels(line)) {
    ShareRefusal(line, false);
    return false;
  }
  bars.Clear();
  // Most candidates fail the first margin, which needs no noise weights.
  if (!Margin(w, negative, q * SmallestWidthOf<7>(w) * 10 / 7, false, false, t)) {
    ShareRefusal(line, true);
    return false;
  }
  w.SetWeights();
  CodabarPartialScanData start;  // made only past the first margin, which most candidates fail
  BarSymbol held{}, symbol{};
  bool have = false, doubt = false, first = true;  // the first window's margin is tested above
  // Each pass judges the window after one more noise deletion, and a later success replaces an
  // earlier one. Here continue still runs DeleteNoise. A margin that fails before any start was
  // found ends the search. The margin is first sized from the narrowest element, then again from
  // the module width once the character is known.
  do {
    if (!first && !Margin(w, negative, q * SmallestWidthOf<7>(w) * 10 / 7, false, false, t)) {
      if (!have) return false;
      continue;
    }
    first = false;
    if (!w.CalcStartStopBarSymbol(farEnd_, symbol, doubt)) continue;
    // Set ahead of the next two tests, so a doubtful window counts even if it is then dropped, and
    // later margins are tested with no skip.
    sticky = sticky || doubt;
    if (!CheckStopCode(symbol.value & 0x7F)) continue;
    if (!Margin(w, negative, nice(symbol), false, true, sticky ? 0 : t)) continue;
    held = symbol;
    start = w;
    have = true;
  } while (w.DeleteNoise());
  if (!have || !bars.Push(held)) return false;
  Tuning().Push(start);
  // The search went on deleting noise in w after the last good start, so the kept window has to be
  // put back before stepping on.
  w = start;
  w.InitInterCharacterGap(held.moduleWidth, held.end);
  bool previousWide = true;
  for (;;) {
    const unsigned width = static_cast<unsigned>(w.Width());
    // Both kinds are tried from the same place, and the first try moves w.
    CodabarPartialScanData keep = w;
    bool ok = SetNextCharacter(w, width, previousWide, true) && w.CalcStartStopBarSymbol(farEnd_, symbol, doubt);
    if (ok && !CheckStopCode(symbol.value)) {
      w.StockInterCharacterGap(symbol);
      if (!bars.Push(symbol)) return false;
      Tuning().Push(w);
      sticky = sticky || doubt;
      previousWide = true;
      continue;
    }
    if (ok) {
      // Any doubt up to here makes both outer margins stricter, including the one at the start,
      // which may have passed with a skip. If a margin fails, the stop is not accepted and the
      // place is read again as a narrow kind.
      const bool unsure = sticky || doubt;
      const bool margins = (!unsure || Margin(start, negative, nice(held), false, true, 0)) &&
                           Margin(w, negative, nice(symbol), true, true, unsure ? 0 : t);
      if (margins) {
        w.StockInterCharacterGap(symbol);
        if (!bars.Push(symbol)) return false;
        Tuning().Push(w);
        // Start and stop are not counted; both have been pushed, so the subtraction cannot wrap.
        if (!LengthAllowed(group_.fixedLength, bars.Count() - 2)) return false;
        return !group_.intercharacterGapCheck.Bool() || w.gapsGood;
      }
    }
    // Read the same place again as a narrow-kind data character.
    w = keep;
    if (!SetNextCharacter(w, width, previousWide, false) || !w.CalcBarSymbol(farEnd_, symbol, doubt)) return false;
    w.StockInterCharacterGap(symbol);
    if (!bars.Push(symbol)) return false;
    Tuning().Push(w);
    sticky = sticky || doubt;
    previousWide = false;
  }
}

// Expects the start character's block in blocks and adds one block per character until the stop.
// Each line continues from its own end coordinate in the previous block, and a line that cannot be
// read adds no record.
bool CodabarDecoder::ExecuteBlockBinarization(const StackInterface<ScanLineIterator>& lines,
                                              StackInterface<MultiLineBlockData>& blocks, bool inverted,
                                              bool& reversed) const {
  if (blocks.IsEmpty() || blocks.first->records.IsEmpty()) return false;
  const unsigned q = QuietZone();
  CodabarPartialScanData gaps;
  const BarSymbol& first = blocks.first->records.first->symbol;
  gaps.InitInterCharacterGap(first.moduleWidth, first.end);
  bool previousWide = true;
  for (;;) {
    // Taken before PushSlot, after which Top would be the new, empty block.
    const MultiLineBlockData& previous = blocks.Top();
    MultiLineBlockData* block = blocks.PushSlot();
    if (block == nullptr) return false;
    block->Clear();
    for (unsigned i = 0; i < lines.Count(); ++i) {
      const std::int32_t line = static_cast<std::int32_t>(i);
      const std::int32_t e = previous.GetEndLineCoord(line), b = previous.GetBeginLineCoord(line);
      const unsigned width = static_cast<unsigned>(e - b);
      const std::uint32_t contrast = previous.GetContrast(line);
      CodabarPartialScanData w;
      BarSymbol symbol{};
      bool doubt = false;
      auto set = [&](bool wide) {
        return w.Set(lines[i], inverted, e, contrast, CalcAdmissibleWidth(width, 0, previousWide, wide),
                     CalcAdmissibleWidth(width, 1, previousWide, wide), 0xFFFFFFFFu) &&
               Spans(w, width, previousWide, wide);
      };
      bool ok = set(true) && w.CalcStartStopBarSymbol(reversed, symbol, doubt);
      if (ok && CheckStopCode(symbol.value)) {
        ok = Margin(w, w.elements[0].bright, symbol.moduleWidth * 10 * q / 7, true, true, 0);
      }
      if (!ok) {
        ok = set(false) && w.CalcBarSymbol(reversed, symbol, doubt);
      }
      if (ok) block->records.Push(BlockRecord{symbol, line});
    }
    if (!block->AdjustForSinglePattern(&previous)) {
      blocks.Pop();
      return false;
    }
    // The block's character: the record met most often, whole records compared.
    const BlockRecord* winner = block->records.first;
    // Only a larger count replaces the winner, so on a tie the earliest record stays.
    unsigned best = 0;
    for (const BlockRecord* r = block->records.first; r <= block->records.top; ++r) {
      unsigned n = 0;
      for (const BlockRecord* o = block->records.first; o <= block->records.top; ++o) {
        const BarSymbol &x = r->symbol, &y = o->symbol;
        n += x.value == y.value && x.begin == y.begin && x.end == y.end && x.moduleWidth == y.moduleWidth &&
             x.contrast == y.contrast && x.flag == y.flag;
      }
      if (n > best) best = n, winner = r;
    }
    gaps.StockInterCharacterGap(winner->symbol);
    const unsigned value = Character(winner->symbol.value)[0];
    if (value >= 16 && value <= 19) return !group_.intercharacterGapCheck.Bool() || gaps.gapsGood;
    // Values 12 to 15 are the wide-kind data characters; the flag chooses the width bounds for the
    // next block.
    previousWide = value >= 12 && value <= 15;
  }
}

bool CodabarDecoder::MakeBarSymbolArray(const StackInterface<MultiLineBlockData>& blocks, bool& reversed,
                                        StackInterface<BarSymbol>& bars, unsigned& smallestVote) const {
  auto isStop = [](std::uint32_t v, std::uint32_t) { return CheckStopCode(v & 0x7F); };
  return VoteBlocks(blocks, isStop, 0, 2, bars, smallestVote) && CheckCheckDigit(bars, reversed);
}

// In reading order the check character stands just before the stop, so at least start, check and
// stop are needed.
bool CodabarDecoder::CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const {
  if (!group_.checkCheckDigit.Bool()) return true;
  const unsigned n = bars.Count();
  if (n < 3) return false;
  auto value = [&](unsigned k) { return static_cast<unsigned>(Character(InReadingOrder(bars, reversed, k).value)[0]); };
  const unsigned check = value(n - 2);
  const int type = group_.checkDigitType.Enum();
  if (type == kModulus16) {
    // Start, stop and check all count. For A, 1, 2, check, B the others give 16 + 1 + 2 + 17 = 36,
    // so the check must be 12, the colon, to reach 48.
    unsigned sum = 0;
    for (unsigned k = 0; k < n; ++k) sum += value(k);
    return check < 16 && sum % 16 == 0;
  }
  // Numbers of a character under a table setting: digits, then "-", "$", ":", "/", ".", "+".
  static const std::uint8_t k7Table2[6] = {5, 4, 2, 0, 6, 3};
  static const std::uint8_t k9Table2[6] = {3, 2, 7, 5, 4, 1};
  // Table setting 1 counts "-" as 10, setting 2 takes its number from the given array, and with
  // other settings it adds nothing to the sum.
  auto number = [](unsigned v, int table, const std::uint8_t* table2, bool& skip) -> unsigned {
    skip = false;
    if (v < 10) return v;
    if (table == 1) return v;
    if (table == 2 && v < 16) return table2[v - 10];
    skip = true;
    return 0;
  };
  if (type == kCodabar7dr || type == kCodabar7dsr) {
    // These are the powers of ten modulo 7, so for plain digits the sum leaves the same remainder
    // as the number itself: 123 gives 3 + 6 + 2 = 11, remainder 4. The check is then 4, or 3 for
    // the complement. A skipped character still uses up its weight.
    static const unsigned kWeights[6] = {1, 3, 2, 6, 4, 5};
    const int table = type == kCodabar7dr ? group_.table7dr.Enum() : group_.table7dsr.Enum();
    unsigned sum = 0, i = 0;
    for (unsigned k = n - 3; k >= 1; --k, ++i) {
      bool skip = false;
      const unsigned num = number(value(k), table, k7Table2, skip);
      sum += kWeights[i % 6] * num;
    }
    const unsigned r = sum % 7;
    return check == (type == kCodabar7dr ? r : (7 - r) % 7);
  }
  if (type == kCodabar9dr || type == kCodabar9dsr) {
    const int table = type == kCodabar9dr ? group_.table9dr.Enum() : group_.table9dsr.Enum();
    unsigned sum = 0;
    for (unsigned k = n - 3; k >= 1; --k) {
      bool skip = false;
      const unsigned num = number(value(k), table, k9Table2, skip);
      if (!skip) sum += num;
    }
    // The digit sum cannot notice exchanged digits. Too many doubtful characters refuse the
    // symbol, from a quarter of them rounded up: with 10 symbols, 3 are too many.
    unsigned doubtful = 0;
    for (unsigned k = 0; k < n; ++k) doubtful += InReadingOrder(bars, reversed, k).flag != 0;
    if (doubtful >= (n + 3) / 4) return false;
    const unsigned r = sum % 9;
    return check == (type == kCodabar9dr ? r : (9 - r) % 9);
  }
  return false;
}

namespace {

// The push only makes room; the tail then moves up from the end so that nothing is overwritten. An
// index equal to the count appends.
bool InsertAt(StackInterface<char>& data, unsigned index, char c) {
  if (data.IsFull() || index > data.Count()) return false;
  data.PushUnguarded(c);
  for (unsigned i = data.Count() - 1; i > index; --i) data.first[i] = data.first[i - 1];
  data.first[index] = c;
  return true;
}

void EraseAt(StackInterface<char>& data, unsigned index) {
  for (unsigned i = index; i + 1 < data.Count(); ++i) data.first[i] = data.first[i + 1];
  data.Pop();
}

}  // namespace

bool CodabarDecoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  StackInterface<char>& data = out.data;
  data.Clear();
  const unsigned n = bars.Count();
  if (n < 2) return false;
  for (unsigned k = 0; k < n; ++k) {
    const char c = static_cast<char>(Character(InReadingOrder(bars, reversed, k).value)[1]);
    if (c == 0 || !AppendBytes(data, &c, 1)) return false;
  }
  // Copied now, because the style switch below may rewrite or remove both letters, while the
  // modifier depends on the ones read.
  const char first = data.first[0], last = *data.top;
  const int marks = group_.abcCx.Enum();
  unsigned modifier = 0;
  if (marks & 2) {
    if (last == 'D' && first != 'D') modifier |= (1u << 0) | (1u << 11);
    if (first == 'D' && last != 'D') modifier |= (1u << 0) | (1u << 12);
  }
  if (marks & 4) {
    if (last == 'C') modifier |= (1u << 9) | (1u << 13);
    if (first == 'B') modifier |= (1u << 9) | (1u << 14);
  }
  if (marks & 1) modifier |= 1u << 8;
  if (group_.checkCheckDigit.Bool()) modifier |= 1u << 1;
  // Counts the check character too, even when it is removed below.
  if (!LengthAllowed(group_.fixedLength, n - 2)) return false;
  // The character before the stop goes whether or not it was checked.
  if (!group_.transmitCheckDigit.Bool()) {
    if (data.Count() < 3) return false;
    EraseAt(data, data.Count() - 2);
    modifier |= 1u << 2;
  }
  const int style = group_.transmitStartAndStop.Enum();
  auto lower = [](char c) { return static_cast<char>(c - 'A' + 'a'); };
  // Applies to the stop only: A, B, C, D become T, N, * and E, and the asterisk has no lower case.
  auto tne = [](char c, bool lowerCase) {
    const char upper = c == 'A' ? 'T' : c == 'B' ? 'N' : c == 'C' ? '*' : 'E';
    return (lowerCase && upper != '*') ? static_cast<char>(upper - 'A' + 'a') : upper;
  };
  char& head = data.first[0];
  char& tail = *data.top;
  switch (style) {
    case kNotTransmit:
      EraseAt(data, data.Count() - 1);
      EraseAt(data, 0);
      break;
    case kUpperTne:
      tail = tne(tail, false);
      break;
    case kLowerTne:
      head = lower(head);
      tail = tne(tail, true);
      break;
    case kLowerAbcd:
      head = lower(head);
      tail = lower(tail);
      break;
    case kDc1ToDc4:
      head = static_cast<char>(0x11 + (head - 'A'));
      tail = static_cast<char>(0x11 + (tail - 'A'));
      break;
    default:
      break;
  }
  if (style != kNotTransmit) modifier |= 1u << 10;
  if (group_.spaceInsertion.Bool()) {
    const unsigned length = data.Count();
    // The positions allow for the spaces already inserted, so they must be used in rising order:
    // "A12345678901234B" becomes "A 1234 56789 01234B". Shorter texts get fewer, as "A12345B"
    // becomes "A 1234 5B".
    static const unsigned kAt[3] = {1, 6, 12};
    const unsigned spaces = length == 0 ? 0 : length < 6 ? 1 : length < 11 ? 2 : 3;
    for (unsigned i = 0; i < spaces; ++i) {
      if (!InsertAt(data, kAt[i], ' ')) return false;
    }
  }
  out.symbology = Symbology();
  out.modifier = modifier;
  return true;
}

}  // namespace DEC2DZarn
