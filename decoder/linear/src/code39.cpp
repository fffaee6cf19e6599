/*
 * Reads Code 39 symbols and their relatives (full ASCII, Italian pharmaceutical, Tri-Optic and
 * menu labels) and turns the bar patterns into text. ExecuteBinarization finds an opening
 * character on one scan line and follows the symbol to the matching stop. ExecuteBlockBinarization
 * does the stepping over several lines from a first block that is already filled, and
 * MakeBarSymbolArray votes those blocks down to one symbol list and tests it. Start then picks the
 * output form from the first character. The reversed flag belongs to the symbol list and has to
 * travel with it, since the check and output methods index the list in reading order.
 */
#include "linear/code39.h"

#include "linear/multi_line.h"

namespace DEC2DZarn {

namespace {

// Mirroring a nine-element window keeps bars at even and spaces at odd positions, so callers can
// go by the parity of k in both directions.
const PartialScanElement& Read(const CommonPartialScanData& w, bool reversed, int k) {
  return w.elements[reversed ? w.count - 1 - k : k];
}

// Character of a symbol: {value, ASCII}; value 0xFF when none.
const std::uint8_t* Character(const BarSymbol& s) { return Code39Decoder::Table()[(s.value >> 2) & 0x7F]; }

// Reading-order view of a symbol stack.
struct Reading {
  // Held by reference, so the view must not outlive the stack it was made from.
  const StackInterface<BarSymbol>& bars;
  bool reversed;
  unsigned Count() const { return bars.Count(); }
  // Yields a table row, [0] the value and [1] the ASCII code; k is not checked here, so callers
  // compare it with Count() first.
  const std::uint8_t* operator[](unsigned k) const { return Character(InReadingOrder(bars, reversed, k)); }
};

bool Put(StackInterface<char>& data, std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  return AppendBytes(data, &c, 1);
}

// Plain characters first..last, failing on an entry that is no character.
bool PutRange(StackInterface<char>& data, const Reading& r, unsigned first, unsigned last) {
  // Both ends are inclusive. A range that is empty or starts past the last symbol writes nothing
  // and still succeeds.
  for (unsigned k = first; k <= last && k < r.Count(); ++k) {
    if (r[k][1] == 0 || !Put(data, r[k][1])) return false;
  }
  return true;
}

}  // namespace

// Mirrors the nine element bits, giving the pattern as seen from the other end: 148 (010010100)
// becomes 82 (001010010).
std::uint32_t Code39Decoder::ReversePattern(std::uint32_t pattern) {
  std::uint32_t out = 0;
  for (int i = 0; i < 9; ++i) out |= ((pattern >> i) & 1u) << (8 - i);
  return out;
}

// Classifies by rank rather than by a fixed threshold: bars and spaces are sorted separately, and
// the gaps between neighbours tell whether the character has two wide bars and one wide space or
// three wide spaces. Fails when the elements chosen as wide differ too much in width or do not
// stand out from the narrow ones.
bool Code39PartialScanData::CalcBarSymbolForBigger(bool reversed, BarSymbol& out) const {
  MagnitudeAndIndex bars[5], spaces[4];
  for (int k = 0; k < 9; ++k) {
    const PartialScanElement& e = Read(*this, reversed, k);
    const MagnitudeAndIndex r{k, 0, e.weight, e.Width(), e.length};
    if (k % 2 == 0) {
      bars[k / 2] = r;
    } else {
      spaces[k / 2] = r;
    }
  }
  MagnitudeAndIndex::SortByMagnitudeOf<5>(bars);
  MagnitudeAndIndex::SortByMagnitudeOf<4>(spaces);
  // Poorly separated grey levels call for closer agreement between wide elements. With black 20 to
  // 80 and white 120 to 200, the gap 40 is below 140 - 70 = 70, so strict applies. Widths 20 and
  // 32 then count as apart (60 < 64), while otherwise they pass (40 is not below 32).
  const bool strict = (minWhite - maxBlack) < ((maxBlack + maxWhite) / 2 - (minWhite + minBlack) / 2);
  auto apart = [strict](const MagnitudeAndIndex& smaller, const MagnitudeAndIndex& larger) {
    return strict ? static_cast<std::int64_t>(smaller.rawWidth) * 3 < static_cast<std::int64_t>(larger.rawWidth) * 2
                  : static_cast<std::int64_t>(smaller.rawWidth) * 2 < larger.rawWidth;
  };
  // Gap between the two lightest spaces. Spaces of 10, 10, 10, 25 give 0 here and 15 at the top,
  // hence one wide space; 10, 25, 25, 25 give 15 here and 0 at the top, hence three, provided the
  // bars show no larger gap.
  const std::int64_t s10 = static_cast<std::int64_t>(spaces[1].magnitude) - spaces[0].magnitude;
  bool wide[9] = {};
  if (static_cast<std::int64_t>(spaces[3].magnitude) - spaces[2].magnitude > s10 ||
      static_cast<std::int64_t>(bars[3].magnitude) - bars[2].magnitude > s10) {
    if (apart(bars[3], bars[4]) || !WideOutweighsNarrow(bars[3], bars[2]) || !WideOutweighsNarrow(spaces[3], spaces[2])) return false;
    wide[bars[3].index] = wide[bars[4].index] = wide[spaces[3].index] = true;
  } else {
    if (apart(spaces[1], spaces[3]) || !WideOutweighsNarrow(spaces[1], spaces[0])) return false;
    TwoValuePattern p{};
    bool doubtful = false;
    const std::int64_t mean = (static_cast<std::int64_t>(spaces[1].magnitude) + spaces[2].magnitude +
                               spaces[3].magnitude) / 3;
    // Five narrow bars offer no wide one to compare with, so the step from narrow to wide is taken
    // from the spaces: 10, 25, 25, 25 give 25 - 10 = 15. The ascending sort keeps it from going
    // negative.
    const unsigned reference = static_cast<unsigned>(mean - spaces[0].magnitude);
    // The direction can stay fixed at false because only an all-narrow result is accepted, and
    // that reads the same both ways.
    if (!CommonTwoValuePartialScanData::CalcPattern(*this, INT32_MIN, INT32_MAX, false, 0, 2, 5, reference, p,
                                                    doubtful) ||
        doubtful || p.pattern != 0) {
      return false;
    }
    wide[spaces[1].index] = wide[spaces[2].index] = wide[spaces[3].index] = true;
  }
  // Both branches mark exactly three elements wide, so six narrow ones remain and their mean is
  // the module width.
  std::int64_t narrow = 0;
  std::uint32_t pattern = 0;
  for (int k = 0; k < 9; ++k) {
    pattern = (pattern << 1) | (wide[k] ? 1u : 0u);
    if (!wide[k]) narrow += Read(*this, reversed, k).Width();
  }
  out.value = pattern;
  // The pattern follows the reading direction, but begin and end stay in scan order even when
  // reversed is set.
  out.begin = elements[0].begin;
  out.end = elements[8].end;
  out.moduleWidth = static_cast<std::uint32_t>(narrow / 6);
  out.contrast = contrast;
  out.flag = 0;
  return true;
}

// Cheap test on the weights alone that spares most windows the sort in CalcBarSymbolForBigger.
// True means only that an opening is not ruled out; the caller still compares the pattern. It has
// to accept whatever the sort could accept, so both must change together.
bool Code39PartialScanData::MayOpen() const {
  // Two wide bars and a wide space: the openings' space is the first or last (elements 1, 7) and
  // their bars inner ones (2, 4, 6). The wide ones are the heaviest by the sort, so a window fails
  // when a heavier space stands inside, or when an end bar is outweighed by at most one other bar
  // (then it is among the two heaviest whatever the order of equal weights).
  auto weight = [this](int k) { return elements[k].weight; };
  const std::int32_t s1 = weight(1), s3 = weight(3), s5 = weight(5), s7 = weight(7);
  const std::int32_t outerMax = s1 > s7 ? s1 : s7, innerMax = s3 > s5 ? s3 : s5;
  // With bar weights 30, 12, 28, 11, 10 no other bar reaches the first, so it is surely wide and
  // no opening fits. With 28, 12, 28, 28, 10 two others equal it, and it may still be sorted as
  // narrow.
  auto endBarWide = [&](int end) {
    const std::int32_t o = weight(end);
    int heavier = 0;
    for (int k = 0; k < 9; k += 2) heavier += k != end && weight(k) >= o ? 1 : 0;
    return heavier <= 1;
  };
  const bool twoBars = innerMax <= outerMax && !endBarWide(0) && !endBarWide(8);
  // Three wide spaces: "$" leaves the last or first space narrow, the lightest by the sort.
  const std::int32_t outerMin = s1 < s7 ? s1 : s7, innerMin = s3 < s5 ? s3 : s5;
  // Spaces of 25, 26, 24, 10 pass, as the lightest is an outer one; equal weights pass too,
  // because the sort may order them either way.
  return twoBars || innerMin >= outerMin;
}

// Spaces are classified first, since their number of wide elements fixes what the bars must show:
// one wide space needs two wide bars, three need none. Every other combination, and any doubtful
// result, is refused.
bool Code39PartialScanData::CalcBarSymbolForSmaller(bool reversed, BarSymbol& out) const {
  TwoValuePattern spaces{}, bars{};
  bool doubtful = false;
  if (!CommonTwoValuePartialScanData::CalcPattern(*this, INT32_MIN, INT32_MAX, reversed, 1, 2, 4, 0, spaces, doubtful) ||
      doubtful) {
    return false;
  }
  if (spaces.wideCount == 1) {
    if (!CommonTwoValuePartialScanData::CalcPattern(*this, INT32_MIN, INT32_MAX, reversed, 0, 2, 5, 0, bars, doubtful) ||
        doubtful || bars.wideCount != 2) {
      return false;
    }
  } else if (spaces.wideCount == 3) {
    // As the bars must all be narrow here, the wide-to-narrow difference of the spaces serves as
    // their reference.
    if (!CommonTwoValuePartialScanData::CalcPattern(*this, INT32_MIN, INT32_MAX, reversed, 0, 2, 5,
                                                    spaces.wideWeight - spaces.narrowWeight, bars, doubtful) ||
        doubtful || bars.wideCount != 0) {
      return false;
    }
  } else {
    return false;
  }
  std::uint32_t pattern = 0;
  for (int k = 0; k < 9; ++k) {
    // Interleaves the two patterns, the first bar in bit 4 and the first space in bit 3: bars
    // 00110 and spaces 1000 give 010010100.
    const unsigned bit = k % 2 == 0 ? (bars.pattern >> (4 - k / 2)) & 1u : (spaces.pattern >> (3 - k / 2)) & 1u;
    pattern = (pattern << 1) | bit;
  }
  out = BarSymbol{pattern, elements[0].begin, elements[8].end, (spaces.narrowWidth + bars.narrowWidth) / 2, contrast, 0};
  return true;
}

// Adds one block per character until the opening symbol is met again. The first record of the
// first block supplies that symbol, so the caller must have filled the block and set reversed
// beforehand.
bool Code39Decoder::ExecuteBlockBinarization(const StackInterface<ScanLineIterator>& lines,
                                             StackInterface<MultiLineBlockData>& blocks, bool inverted,
                                             bool& reversed) const {
  if (blocks.IsEmpty() || blocks.first->records.IsEmpty()) return false;
  const std::uint32_t reference = blocks.first->records.first->symbol.value;
  const unsigned q = QuietZone();
  for (;;) {
    // This reference is taken before the push and read after it, so the loop relies on the stack
    // leaving its items in place.
    const MultiLineBlockData& previous = blocks.Top();
    MultiLineBlockData* block = blocks.PushSlot();
    if (block == nullptr) return false;
    block->Clear();
    bool stop = false;
    for (unsigned i = 0; i < lines.Count(); ++i) {
      const std::int32_t line = static_cast<std::int32_t>(i);
      const std::int32_t e = previous.GetEndLineCoord(line), b = previous.GetBeginLineCoord(line);
      Code39PartialScanData w;
      // Each line resumes where its previous character ended and accepts 80 to 120 percent of that
      // character's width: after 100 to 200, a width of 80 to 120. A line that fails adds no
      // record, and the others carry the block.
      if (!w.Set(lines[i], inverted, e, previous.GetContrast(line), static_cast<unsigned>((e - b) * 4 / 5),
                 static_cast<unsigned>((e - b) * 6 / 5), 0xFFFFFFFFu)) {
        continue;
      }
      BarSymbol symbol{};
      if (!w.CalcBarSymbolForSmaller(reversed, symbol)) continue;
      if (symbol.value == reference) {
        // A stop pattern without its quiet zone is not recorded for this line, so it can neither
        // vote nor end the loop.
        if (!Margin(w, w.elements[0].bright, q * symbol.moduleWidth * 10 / 7, true, true, 0)) continue;
        // One line with a confirmed stop is enough, but the block must still pass the adjustment
        // below before the loop ends.
        stop = true;
      }
      block->records.Push(BlockRecord{symbol, line});
    }
    if (!block->AdjustForSinglePattern(&previous)) {
      blocks.Pop();
      return false;
    }
    if (stop) return true;
  }
}

bool Code39Decoder::MakeBarSymbolArray(const StackInterface<MultiLineBlockData>& blocks, bool& reversed,
                                       StackInterface<BarSymbol>& bars, unsigned& smallestVote) const {
  if (blocks.IsEmpty() || blocks.first->records.IsEmpty()) return false;
  // Start and stop are the same character, so the stop is recognised by comparing with the winner
  // of the first block's vote.
  auto isStop = [](std::uint32_t v, std::uint32_t first) { return v == first; };
  VoteList votes;
  // top points at the last record itself, hence the inclusive bound; the emptiness test above
  // keeps the range valid.
  for (const BlockRecord* r = blocks.first->records.first; r <= blocks.first->records.top; ++r) votes.Add(r->symbol.value, 1);
  votes.SortByCount();
  return VoteBlocks(blocks, isStop, votes.Value(0), 2, bars, smallestVote) && CheckCheckDigit(bars, reversed);
}

bool Code39Decoder::Margin(const CommonPartialScanData& window, bool negative, unsigned length, bool after, bool inner,
                           unsigned skip) const {
  // Around a light-on-dark symbol the quiet zone is dark, so the black test takes over.
  return negative ? window.CheckBlackMargin(length, after, inner, skip) : window.CheckMargin(length, after, inner, skip);
}

// On success bars holds the symbols in scan order, start and stop included, with reversed telling
// how to read them. A false return can leave bars partly filled.
bool Code39Decoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                                        bool& reversed) const {
  const bool menu = group_.menuLabels.Bool();
  if (!menu && !group_.read.Bool() && !group_.readTriOptic.Bool()) return false;
  if (!line.HasNext()) return false;
  // The window begins on what should be a bar, so a bright first element means an inverted symbol.
  const bool negative = line.current->bright;
  if (!PolarityAllows(Detail(), negative)) return false;
  inverted = negative;
  const unsigned skip = group_.smartQuietZone.Bool() ? 1 : 0;
  const unsigned q = QuietZone();

  Code39PartialScanData w;
  if (!w.SetLevels(line)) return false;
  bars.Clear();
  // Most candidates fail the first margin, which needs no noise weights (nor the kept window).
  if (!Margin(w, negative, q * SmallestWidthOf<9>(w) * 10 / 7, false, false, skip)) return false;
  // Must come before MayOpen, which compares the weights.
  w.SetWeights();
  Code39PartialScanData kept;
  BarSymbol held{}, symbol{};
  bool have = false, first = true;  // the first window's margin is tested above
  // Works through successive stages of noise deletion and keeps the last window that passes as an
  // opening. A continue jumps to the DeleteNoise condition, so a rejected window is tried again
  // after the next deletion instead of being repeated unchanged.
  do {
    if (!first && !Margin(w, negative, q * SmallestWidthOf<9>(w) * 10 / 7, false, false, skip)) {
      // Without a kept opening a missing margin ends the search; with one, later stages may still
      // improve on it.
      if (!have) return false;
      continue;
    }
    first = false;
    if (!w.MayOpen() || !w.CalcBarSymbolForBigger(false, symbol)) continue;
    const std::uint32_t p = symbol.value;
    // The window was classified in scan order, so a symbol scanned from its far end shows the
    // mirrored opening.
    const bool far = p == ReversePattern(kStar) || p == ReversePattern(kDollar) || p == ReversePattern(kSpace);
    const std::uint32_t forward = far ? ReversePattern(p) : p;
    if (forward != kStar && forward != kDollar && forward != kSpace) continue;
    const bool enabled = forward == kStar ? group_.read.Bool() : (forward == kDollar ? group_.readTriOptic.Bool() : menu);
    // A recognised opening of a disabled kind gives up the whole line, even if an earlier stage
    // had been kept.
    if (!enabled) return false;
    if (!Margin(w, negative, q * symbol.moduleWidth * 10 / 7, false, true, skip)) continue;
    // Stored in its forward form because the later characters are classified with reversed
    // applied, and the stop test compares the two values.
    symbol.value = forward;
    reversed = far;
    held = symbol;
    kept = w;
    have = true;
  } while (w.DeleteNoise());
  if (!have) return false;
  if (!bars.Push(held)) return false;
  Tuning().Push(kept);
  w = kept;
  for (;;) {
    const std::int32_t width = w.Width();
    // The bounds follow the character just read, so gradual changes in scale are tolerated: 100
    // allows 80 to 120, and a following 120 allows 96 to 144.
    const std::int32_t least = width * 4 / 5, most = width * 6 / 5;
    if (!w.SetNextCharRunLengthData(static_cast<unsigned>(least), static_cast<unsigned>(most))) return false;
    // Every character has three wide elements, so all span one width; the window keeps its best
    // state when noise deletion cannot bring it within the bounds, which is then no character.
    if (w.Width() < least || w.Width() > most) return false;
    if (!w.CalcBarSymbolForBigger(reversed, symbol)) return false;
    // Only the character that opened the symbol closes it; a "$" inside a symbol opened by "*" is
    // ordinary data.
    const bool stop = symbol.value == held.value;
    if (stop && !Margin(w, negative, q * symbol.moduleWidth * 10 / 7, true, true, skip)) return false;
    if (!bars.Push(symbol)) return false;
    Tuning().Push(w);
    if (stop) return true;
  }
}

// Also enforces the minimum length, so it can fail with check digits switched off.
bool Code39Decoder::CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const {
  const Reading r{bars, reversed};
  const unsigned n = r.Count();
  // A menu label needs no check character, but a start and a stop with nothing between them carry no
  // command: two characters of some other symbol's bars read that way.
  if (n > 0 && r[0][1] == ' ') return n >= 3;
  if (n < 3) return false;
  if (!group_.checkCheckDigit.Bool()) return true;
  unsigned sum = 0;
  // Sums the data between the start and the check character, which is at n - 2. For "*", "1", "2",
  // check, "*" the sum is 3 and the check character must have value 3. With n = 3 the sum is 0.
  for (unsigned k = 1; k + 3 <= n; ++k) {
    // Also stops the 0xFF of an entry without a character from entering the sum.
    if (r[k][0] > 42) return false;
    sum += r[k][0];
  }
  return sum % 43 == r[n - 2][0];
}

bool Code39Decoder::TryOutput(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& data) const {
  data.Clear();
  const Reading r{bars, reversed};
  const unsigned n = r.Count();
  const bool frame = group_.transmitStartStop.Bool();
  // Symbols at the end not written: the stop, and the one before it unless it is transmitted.
  const unsigned dropped = group_.transmitCheckDigit.Bool() ? 2 : 3;
  if (frame && !Put(data, '*')) return false;
  // For n = 6, symbols 1 to 4 are written when the check character is transmitted and 1 to 3 when
  // it is not. The comparison keeps the unsigned subtraction from wrapping on short input.
  if (n > dropped && !PutRange(data, r, 1, n - dropped)) return false;
  return !frame || Put(data, '*');
}

// Replaces each pair of a prefix ($, %, / or +) and a letter by one character from the prefix's
// table. Fails on a prefix without a letter, which lets Start fall back to the plain text if the
// setting permits.
bool Code39Decoder::TryOutputFullASCII(const StackInterface<BarSymbol>& bars, bool reversed,
                                       StackInterface<char>& data) const {
  data.Clear();
  const Reading r{bars, reversed};
  const unsigned n = r.Count();
  const bool frame = group_.transmitStartStop.Bool();
  const bool check = group_.checkCheckDigit.Bool(), transmit = group_.transmitCheckDigit.Bool();
  // A verified check character is kept out of the conversion even if transmitted, and is appended
  // unconverted at the end. Otherwise a check character such as "+" would be taken for a prefix.
  const unsigned dropped = (!check && transmit) ? 2 : 3;
  const unsigned last = n > dropped ? n - dropped : 0;  // 0: nothing to convert
  if (frame && !Put(data, '*')) return false;
  for (unsigned k = 1; k <= last; ++k) {
    const std::uint8_t c = r[k][1];
    const std::uint8_t* table = c == '$' ? Code39FullASCIITable::dollar
                                : c == '%' ? Code39FullASCIITable::percent
                                : c == '/' ? Code39FullASCIITable::solidus
                                : c == '+' ? Code39FullASCIITable::plus
                                           : nullptr;
    if (table == nullptr) {
      if (c == 0 || !Put(data, c)) return false;
      continue;
    }
    // The prefix is the last convertible symbol; reading on would take the check character or the
    // stop as its letter.
    if (k == last) return false;
    // Advances k past the letter, so that it is not written a second time as plain data.
    const std::uint8_t letter = r[++k][1];
    if (letter < 'A' || letter > 'Z' || !Put(data, table[letter - 'A'])) return false;
  }
  if (check && transmit && !PutRange(data, r, n - 2, n - 2)) return false;
  return !frame || Put(data, '*');
}

bool Code39Decoder::TryOutputMenu(const StackInterface<BarSymbol>& bars, bool reversed,
                                  StackInterface<char>& data) const {
  data.Clear();
  const Reading r{bars, reversed};
  // Start and stop are part of the output here. The count test comes first because Count() - 1
  // would wrap on an empty list.
  return r.Count() > 0 && PutRange(data, r, 0, r.Count() - 1);
}

bool Code39Decoder::TryOutputTriOptic(const StackInterface<BarSymbol>& bars, bool reversed,
                                      StackInterface<char>& data) const {
  data.Clear();
  const Reading r{bars, reversed};
  // Start, six data characters and stop.
  if (r.Count() != 8) return false;
  const bool frame = group_.transmitStartStop.Bool();
  if (frame && !Put(data, '$')) return false;
  // The second group of three goes out first: symbols 1 2 3 4 5 6 are written as 456123.
  if (!PutRange(data, r, 4, 6) || !PutRange(data, r, 1, 3)) return false;
  return !frame || Put(data, '$');
}

// Reads the six data characters as a base-32 number and writes it as nine decimal digits, the last
// being a check digit. "00000D" is 12, giving 000000012; the doubled 1 makes the sum 2, which
// matches the final 2.
bool Code39Decoder::TryOutputItPharm(const StackInterface<BarSymbol>& bars, bool reversed,
                                     StackInterface<char>& data) const {
  data.Clear();
  const Reading r{bars, reversed};
  if (r.Count() != 8) return false;
  static const char kDigits[] = "0123456789BCDFGHJKLMNPQRSTUVWXYZ";
  std::uint64_t value = 0;
  for (unsigned k = 1; k <= 6; ++k) {
    const std::uint8_t c = r[k][1];
    int digit = -1;
    // Ends before the string's terminating zero, so an entry with ASCII 0 matches no digit.
    for (int d = 0; d < 32; ++d) {
      if (kDigits[d] == c) digit = d;
    }
    if (digit < 0) return false;
    value = value * 32 + static_cast<unsigned>(digit);
  }
  // Nine decimal digits at most: a larger value is no Code 32 number, rather than cut to nine.
  if (value >= 1000000000u) return false;
  char digits[9];
  // Filled from the right, which keeps the leading zeros.
  for (int i = 8; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  unsigned sum = 0;
  for (int i = 0; i < 8; ++i) {
    unsigned d = static_cast<unsigned>(digits[i] - '0');
    if (i % 2 == 1) {
      d *= 2;
      // Same as adding the two digits of the product: 7 doubles to 14 and counts as 5.
      if (d >= 10) d -= 9;
    }
    sum += d;
  }
  if (sum % 10 != static_cast<unsigned>(digits[8] - '0')) return false;
  if (group_.transmitAForItalianPharmaceutical.Bool() && !Put(data, 'A')) return false;
  return AppendBytes(data, digits, 9);
}

// Chooses the symbology and output form. For a "*" symbol it tries the pharmaceutical form, then
// full ASCII, then plain text; each attempt clears the data first, so a failed one leaves nothing
// behind for the next.
bool Code39Decoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  out.data.Clear();
  if (bars.IsEmpty()) return false;
  const std::uint8_t first = Character(InReadingOrder(bars, reversed, 0))[1];
  if (first == '$') {
    out.symbology = SYMBOLOGY_TRIOPTIC;
    out.modifier = 0;
    return TryOutputTriOptic(bars, reversed, out.data);
  }
  if (first == ' ') {
    out.symbology = SYMBOLOGY_CODE39_MENU;
    out.modifier = 0;
    return TryOutputMenu(bars, reversed, out.data);
  }
  if (first != '*') return false;
  // The length counts everything between start and stop, including a check character.
  if (!LengthAllowed(group_.fixedLength, bars.Count() - 2)) return false;
  out.symbology = Symbology();
  // The bits add up: 1 for a verified check character, 2 for one not transmitted, 4 for full
  // ASCII, 8 for the pharmaceutical form. Verified, withheld and full ASCII together give 7.
  unsigned modifier = 0;
  if (group_.checkCheckDigit.Bool()) modifier |= 1u;
  if (!group_.transmitCheckDigit.Bool()) modifier |= 2u;
  const int itPharm = group_.italianPharmaceutical.Enum();
  if (itPharm == kEnable || itPharm == kIfPossible) {
    if (TryOutputItPharm(bars, reversed, out.data)) {
      out.modifier = modifier | 8u;
      return true;
    }
    // kEnable makes the conversion compulsory and rejects the label, while kIfPossible goes on to
    // the next form.
    if (itPharm == kEnable) return false;
  }
  const int fullAscii = group_.fullAscii.Enum();
  if (fullAscii == kEnable || fullAscii == kIfPossible) {
    if (TryOutputFullASCII(bars, reversed, out.data)) {
      out.modifier = modifier | 4u;
      return true;
    }
    if (fullAscii == kEnable) return false;
  }
  if (!TryOutput(bars, reversed, out.data)) return false;
  out.modifier = modifier;
  return true;
}

}  // namespace DEC2DZarn
