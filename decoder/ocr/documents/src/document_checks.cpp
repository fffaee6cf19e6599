/*
 * Checks text read from travel documents, ISBN lines, licences, address lines, product keys and
 * payment slips, and joins accepted parts into the caller's data. The zone checks are table
 * driven: CheckWith and OnlyPassingChoiceOf0O walk the same CheckLayout, while a table of
 * character kinds marks where an 'O' may become '0'. Nothing is remembered between calls, so a
 * result built in steps, such as AppendSegment and then Finish, lives in data and depends on the
 * call order. Several methods change their text or data before they return false, so both count
 * only after true.
 */
#include "ocr/document_checks.h"

namespace DEC2DZarn {

namespace {

// Character kinds per position of the zones' checked lines (positions from 0).
const CharacterKindValue kKindsPassportLine2[44] = {
    19, 19, 19, 19, 19, 19, 19, 19, 19, 1, 18, 18, 18, 1, 1, 1, 1, 1, 1, 1,
    18, 1, 1, 1, 1, 1, 1, 1, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19,
    19, 19, 17, 1,
};
// Entries from 28 on belong to no check of kLayoutV. A 36-character line uses just the first 36
// entries, because the code that walks this table stops at the shorter of table and text.
const CharacterKindValue kKindsVisaLine2[44] = {
    19, 19, 19, 19, 19, 19, 19, 19, 19, 1, 18, 18, 18, 1, 1, 1, 1, 1, 1, 1,
    18, 1, 1, 1, 1, 1, 1, 1, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19,
    19, 19, 19, 19,
};
const CharacterKindValue kKindsTravelDocument2Line2[36] = {
    19, 19, 19, 19, 19, 19, 19, 19, 19, 17, 18, 18, 18, 1, 1, 1, 1, 1, 1, 1,
    18, 1, 1, 1, 1, 1, 1, 1, 19, 19, 19, 19, 19, 19, 19, 1,
};
const CharacterKindValue kKindsTravelDocument1[60] = {
    18, 18, 18, 18, 18, 19, 19, 19, 19, 19, 19, 19, 19, 19, 17, 19, 19, 19, 19, 19,
    19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 1, 1, 1, 1, 1, 1, 1, 18, 1, 1,
    1, 1, 1, 1, 1, 18, 18, 18, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 1,
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Stops at the first refused Push; what was pushed before that stays in the target.
bool PushAll(const StackInterface<char>& from, StackInterface<char>& to) {
  for (unsigned i = 0; i < from.Count(); ++i) {
    if (!to.Push(from[i])) return false;
  }
  return true;
}

// One check-digit layout of a zone line: fields with their check positions, the skipped
// positions, the composite digit and the position whose filler '<' passes unchecked.
struct Field {
  // The range first to last is inclusive. The check position must lie above last, because
  // CheckWith compares just the check with the text length before it reads the whole range.
  unsigned first, last, check;
};
struct CheckLayout {
  Field fields[4];
  unsigned fieldCount;
  unsigned compositeFirst;
  int composite;  // -1: none
  // Skipped positions also use up no weight: the next counted position takes the weight that the
  // skipped one would have had.
  unsigned skipped[9];
  unsigned skippedCount;
  int fillerPass;  // -1: none
};

// The composite at 43 runs over 0 to 42 without 10, 11, 12 and 20, so it covers the fields' own
// check digits at 9, 19, 27 and 42 as well.
const CheckLayout kLayoutP = {{{0, 8, 9}, {13, 18, 19}, {21, 26, 27}, {28, 41, 42}}, 4, 0, 43, {10, 11, 12, 20}, 4, -1};
const CheckLayout kLayoutV = {{{0, 8, 9}, {13, 18, 19}, {21, 26, 27}, {}}, 3, 0, -1, {10, 11, 12, 20}, 4, -1};
// With '<' at 9 the first field is not tested by itself, yet positions 0 to 9 still enter the
// composite at 35.
const CheckLayout kLayoutI1 = {{{0, 8, 9}, {13, 18, 19}, {21, 26, 27}, {}}, 3, 0, 35, {10, 11, 12, 20}, 4, 9};
const CheckLayout kLayoutI2 = {{{5, 13, 14}, {30, 35, 36}, {38, 43, 44}, {}}, 3, 5, 59, {0, 1, 2, 3, 4, 37, 45, 46, 47}, 9, 14};

const int kWeights[3] = {7, 3, 1};

bool Skipped(const CheckLayout& layout, unsigned p) {
  for (unsigned i = 0; i < layout.skippedCount; ++i) {
    if (layout.skipped[i] == p) return true;
  }
  return false;
}

// Positions the text does not reach are not tested.
bool CheckWith(const CheckLayout& layout, const StackInterface<char>& text) {
  const unsigned n = text.Count();
  for (unsigned f = 0; f < layout.fieldCount; ++f) {
    const Field& field = layout.fields[f];
    if (field.check >= n) continue;
    if (static_cast<int>(field.check) == layout.fillerPass && text[field.check] == '<') continue;
    int sum = 0;
    for (unsigned p = field.first; p <= field.last; ++p) {
      // Weights restart at 7 for each field. A field starting 12A gives 1*7 + 2*3 + 10*1 = 23, so
      // if the rest is '<', worth 0, the check must be 3.
      sum += PassPortReaderChecks::CharToValue(text[p]) * kWeights[(p - field.first) % 3];
    }
    // A letter is worth 10 or more and can never equal a remainder of 0 to 9, so an 'O' at a check
    // position fails unless CahgeOTo0 replaces it. A '<' there counts as 0.
    if (sum % 10 != PassPortReaderChecks::CharToValue(text[field.check])) return false;
  }
  if (layout.composite >= 0 && static_cast<unsigned>(layout.composite) < n) {
    int sum = 0;
    // The weight follows the count of used positions, not p: in kLayoutP position 9 takes weight 7
    // and position 13, the next one used, takes 3.
    unsigned index = 0;
    for (unsigned p = layout.compositeFirst; p < static_cast<unsigned>(layout.composite); ++p) {
      if (Skipped(layout, p)) continue;
      sum += PassPortReaderChecks::CharToValue(text[p]) * kWeights[index++ % 3];
    }
    if (sum % 10 != PassPortReaderChecks::CharToValue(text[static_cast<unsigned>(layout.composite)])) return false;
  }
  return true;
}

// OCR-B's '0' and 'O' differ too little for the font to part them reliably, and a change between
// them moves a 7-3-1 sum by 24 times the weight, so a few of them can cancel out. A zone that passes
// is taken only when no other choice of '0'/'O' at the places that admit both passes as well.
bool OnlyPassingChoiceOf0O(const CheckLayout& layout, const VirtualArray<const CharacterKindValue>& kinds,
                           const StackInterface<char>& text) {
  constexpr unsigned kChecks = 5;  // up to four fields and the composite
  // A state packs the changes of the five checks as base-5 digits, with check 0 as the lowest
  // digit and the composite as the highest.
  constexpr unsigned kStates = 5 * 5 * 5 * 5 * 5;
  const unsigned n = text.Count() < kinds.count ? text.Count() : kinds.count;
  // Checks that the text reaches and tests: their ranges and where the composite's weights fall.
  bool active[kChecks] = {};
  for (unsigned f = 0; f < layout.fieldCount; ++f) {
    const Field& field = layout.fields[f];
    // Must mirror the two skip tests of CheckWith: a check counted here but not tested there would
    // rule out choices that would in fact pass.
    active[f] = field.check < text.Count() &&
                !(static_cast<int>(field.check) == layout.fillerPass && text[field.check] == '<');
  }
  active[kChecks - 1] = layout.composite >= 0 && static_cast<unsigned>(layout.composite) < text.Count();
  // Ways (0, 1, or 2 for "more than one") to reach each combination of sum changes; a change is
  // always even, so each sum is followed as change / 2 mod 5.
  std::uint8_t ways[2][kStates] = {};
  // The one way to begin with is to change nothing, which leaves the sums as they are.
  ways[0][0] = 1;
  unsigned from = 0;
  unsigned compositeIndex = 0;
  for (unsigned p = 0; p < n; ++p) {
    const bool inComposite = active[kChecks - 1] && p >= layout.compositeFirst &&
                             p < static_cast<unsigned>(layout.composite) && !Skipped(layout, p);
    // compositeIndex must advance at each composite position, before the tests below can leave the
    // loop body, or later weights would fall on the wrong places.
    const unsigned compositeWeight = inComposite ? static_cast<unsigned>(kWeights[compositeIndex++ % 3]) : 0u;
    if ((kinds[p] & kKindNumeric) == 0 || (kinds[p] & kKindAlphabet) == 0) continue;
    if (text[p] != '0' && text[p] != 'O') continue;
    const unsigned change = text[p] == '0' ? 24u : 6u;  // +24 or -24, mod 10
    unsigned step = 0;
    for (unsigned c = kChecks; c-- > 0;) {
      unsigned weight = 0;
      if (c == kChecks - 1) {
        weight = compositeWeight;
      } else if (c < layout.fieldCount && active[c] && p >= layout.fields[c].first && p <= layout.fields[c].last) {
        weight = static_cast<unsigned>(kWeights[(p - layout.fields[c].first) % 3]);
      }
      // For a '0' at weight 7 the change is 168, 8 mod 10, stored as 4; at weight 3 it is 72, 2
      // mod 10, stored as 1. Changing both gives 4 + 1 = 5, 0 mod 5, so that check cannot tell the
      // two texts apart.
      step = step * 5 + (change * weight % 10) / 2;
    }
    if (step == 0) continue;  // no check sees this place
    // Two buffers are needed: adding in place could use the same place twice within one pass.
    const unsigned to = from ^ 1u;
    // Transition: with or without this place.
    for (unsigned s = 0; s < kStates; ++s) ways[to][s] = ways[from][s];
    for (unsigned s = 0; s < kStates; ++s) {
      if (ways[from][s] == 0) continue;
      unsigned sum = 0, a = s, b = step, scale = 1;
      for (unsigned c = 0; c < kChecks; ++c) {  // digit by digit, mod 5 each
        sum += ((a % 5 + b % 5) % 5) * scale;
        a /= 5, b /= 5, scale *= 5;
      }
      // Capping at 2 loses nothing, as the result asks just for one or more than one, and it keeps
      // the counter within its byte.
      const unsigned total = ways[to][sum] + ways[from][s];
      ways[to][sum] = static_cast<std::uint8_t>(total > 2 ? 2 : total);
    }
    from = to;
  }
  // State 0 means that no check's sum changed. A count of 1 is the text as it stands; 2 means that
  // another choice would pass too.
  return ways[from][0] == 1;
}

// N is deduced from the array, so the count cannot drift from the table's length.
template <unsigned N>
VirtualArray<const CharacterKindValue> View(const CharacterKindValue (&table)[N]) {
  return VirtualArray<const CharacterKindValue>{table, N};
}

// Both bounds are inclusive; the 64-bit arguments let CheckMargin pass points far outside the
// image.
bool InRectangle(std::int64_t x, std::int64_t y, std::int64_t left, std::int64_t top, std::int64_t right,
                 std::int64_t bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

}  // namespace

// ---- travel documents ----

int PassPortReaderChecks::CharToValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // '<' and other bytes are worth 0.
  return 0;
}

// Works in place and reports whether anything changed, so that callers repeat a check only on a
// text that differs.
bool PassPortReaderChecks::CahgeOTo0(const VirtualArray<const CharacterKindValue>& kinds, StackInterface<char>& text) {
  bool changed = false;
  const unsigned n = kinds.count < text.Count() ? kinds.count : text.Count();
  for (unsigned i = 0; i < n; ++i) {
    if ((kinds[i] & kKindNumeric) != 0 && (kinds[i] & kKindAlphabet) != 0 && text[i] == 'O') {
      text[i] = '0';
      changed = true;
    }
  }
  return changed;
}

bool PassPortReaderChecks::CheckCheckDigitP(const StackInterface<char>& text) { return CheckWith(kLayoutP, text); }
bool PassPortReaderChecks::CheckCheckDigitV(const StackInterface<char>& text) { return CheckWith(kLayoutV, text); }
bool PassPortReaderChecks::CheckCheckDigitI1(const StackInterface<char>& text) { return CheckWith(kLayoutI1, text); }
bool PassPortReaderChecks::CheckCheckDigitI2(const StackInterface<char>& text) { return CheckWith(kLayoutI2, text); }

VirtualArray<const CharacterKindValue> PassPortReaderChecks::PassportLine2Kinds() { return View(kKindsPassportLine2); }
VirtualArray<const CharacterKindValue> PassPortReaderChecks::VisaLine2Kinds() { return View(kKindsVisaLine2); }
VirtualArray<const CharacterKindValue> PassPortReaderChecks::TravelDocument2Line2Kinds() {
  return View(kKindsTravelDocument2Line2);
}
VirtualArray<const CharacterKindValue> PassPortReaderChecks::TravelDocument1Kinds() { return View(kKindsTravelDocument1); }

PassPortReaderChecks::Kind PassPortReaderChecks::KindOfLine1(const StackInterface<char>& line1,
                                                             const Enabled& enabled) {
  const unsigned n = line1.Count();
  // Also keeps line1[0] from being read on an empty line.
  if (n < 36) return kNone;
  switch (line1[0]) {
    case 'P':
    case 'T':
      return n == 44 && enabled.passports ? kPassport : kNone;
    case 'V':
      if (n == 44) return enabled.visasA ? kVisaA : kNone;
      if (n == 36) return enabled.visasB ? kVisaB : kNone;
      return kNone;
    case 'I':
      return n == 36 && enabled.travelDocuments2 ? kTravelDocument2 : kNone;
    default:
      return kNone;
  }
}

bool PassPortReaderChecks::CheckTwoLineZone(Kind kind, const StackInterface<char>& line1, StackInterface<char>& line2,
                                            StackInterface<char>& data) {
  const CheckLayout* layout = nullptr;
  VirtualArray<const CharacterKindValue> kinds{nullptr, 0};
  unsigned length = 0;
  switch (kind) {
    case kPassport: layout = &kLayoutP, kinds = PassportLine2Kinds(), length = 44; break;
    case kVisaA:
    case kVisaB: layout = &kLayoutV, kinds = VisaLine2Kinds(), length = line1.Count(); break;
    case kTravelDocument2: layout = &kLayoutI1, kinds = TravelDocument2Line2Kinds(), length = 36; break;
    default: return false;
  }
  if (line2.Count() != length) return false;
  if (!CheckWith(*layout, line2) && !(CahgeOTo0(kinds, line2) && CheckWith(*layout, line2))) return false;
  if (!OnlyPassingChoiceOf0O(*layout, kinds, line2)) return false;
  data.Clear();
  return PushAll(line1, data) && PushAll(line2, data);
}

// The check runs on the copy in data, because the composite of kLayoutI2 spans both lines. The '0'
// replacement thus reaches data and leaves line1 and line2 as read.
bool PassPortReaderChecks::CheckThreeLineZone(const StackInterface<char>& line1, const StackInterface<char>& line2,
                                              const StackInterface<char>& line3, StackInterface<char>& data) {
  if (line1.Count() != 30 || line2.Count() != 30 || line3.Count() != 30) return false;
  data.Clear();
  if (!PushAll(line1, data) || !PushAll(line2, data)) return false;
  if (!CheckCheckDigitI2(data) && !(CahgeOTo0(TravelDocument1Kinds(), data) && CheckCheckDigitI2(data))) {
    return false;
  }
  if (!OnlyPassingChoiceOf0O(kLayoutI2, TravelDocument1Kinds(), data)) return false;
  return PushAll(line3, data);
}

// Lengthens the sides from corner 0 to 3 and from 1 to 2 by 1/divisor at both ends. With corner 0
// at y 100, corner 3 at y 160 and divisor 6, v.y is 10 and they move to 90 and 170. divisor must
// not be 0, and v and w must be taken before a corner moves.
void PassPortReaderChecks::WidenRegion(Region& region, int divisor) {
  Point* c = region.corner;
  const Point v{(c[3].x - c[0].x) / divisor, (c[3].y - c[0].y) / divisor};
  const Point w{(c[2].x - c[1].x) / divisor, (c[2].y - c[1].y) / divisor};
  c[0] = Point{c[0].x - v.x, c[0].y - v.y};
  c[3] = Point{c[3].x + v.x, c[3].y + v.y};
  c[1] = Point{c[1].x - w.x, c[1].y - w.y};
  c[2] = Point{c[2].x + w.x, c[2].y + w.y};
}

// ---- ISBN ----

namespace {

// Weighted digits of an ISBN from position 4; false on a byte other than a digit, '-' (and 'X'
// when allowed), or when the last digit does not end at the given position.
bool IsbnSum(const StackInterface<char>& text, unsigned digits, bool old, unsigned end, int& sum) {
  const unsigned n = text.Count();
  if (n < 4 || text[0] != 'I' || text[1] != 'S' || text[2] != 'B' || text[3] != 'N') return false;
  sum = 0;
  unsigned found = 0;
  unsigned p = 4;
  for (; p < n && found < digits; ++p) {
    const char c = text[p];
    if (c == '-') continue;
    int value;
    if (IsDigit(c)) {
      value = c - '0';
    } else if (old && c == 'X') {
      value = 10;
    } else {
      return false;
    }
    // The old form weighs 10 down to 1, so 0000000019 gives 1*2 + 9*1 = 11, a multiple of 11. The
    // new form weighs 1 and 3 in turn, so 0000000000017 gives 1*3 + 7*1 = 10.
    const int weight = old ? static_cast<int>(10 - found) : (found % 2 == 0 ? 1 : 3);
    sum += value * weight;
    ++found;
  }
  // The loop stops right after the last digit, so p == end also fixes the number of hyphens: 17 is
  // 4 letters, 10 digits and 3 hyphens, 21 is 4, 13 and 4.
  return found == digits && p == end;
}

}  // namespace

bool ISBNReaderChecks::CheckOldCheckDigit(const StackInterface<char>& text) {
  int sum = 0;
  return IsbnSum(text, 10, true, 17, sum) && sum % 11 == 0;
}

bool ISBNReaderChecks::CheckNewCheckDigit(const StackInterface<char>& text) {
  int sum = 0;
  return IsbnSum(text, 13, false, 21, sum) && sum % 10 == 0;
}

// The call with first set must come before the others: it tests the prefix, clears data and sets
// wanted, which later calls leave alone.
bool ISBNReaderChecks::AppendSegment(bool first, const StackInterface<char>& segment, StackInterface<char>& data,
                                     unsigned& wanted) {
  const unsigned n = segment.Count();
  if (first) {
    if (n < 5 || segment[0] != 'I' || segment[1] != 'S' || segment[2] != 'B' || segment[3] != 'N') return false;
    wanted = n == 5 ? 14 : 17;
    data.Clear();
  } else if (!data.Push('-')) {
    return false;
  }
  for (unsigned i = 0; i < n; ++i) {
    // A byte 0 is stored as a hyphen, which IsbnSum passes over.
    if (!data.Push(segment[i] == 0 ? '-' : segment[i])) return false;
  }
  return true;
}

bool ISBNReaderChecks::Finish(StackInterface<char>& data) {
  const unsigned n = data.Count();
  if (n < 17) return false;
  // A text of 18 to 20 characters without a 'C' at 18 is tried as the new form and fails, as its
  // last digit cannot end at 21.
  const bool old = n == 17 || (n > 18 && data[18] == 'C');
  // The number holds digits and hyphens only (and an X as the old form's check): an O there is
  // OCR-B's 0, which the font draws alike. The check digit then decides.
  const unsigned end = old ? 17 : 21;
  for (unsigned i = 4; i < end && i < n; ++i) {
    if (data[i] == 'O') data[i] = '0';
  }
  if (old ? !CheckOldCheckDigit(data) : !CheckNewCheckDigit(data)) return false;
  // The tail is dropped only once the check digit has held; after false, data keeps its length but
  // may have had an 'O' changed.
  const unsigned keep = old ? 17 : 21;
  while (data.Count() > keep) data.Pop();
  return true;
}

// C0000 and a byte 0 followed by 1200E become "C0000 \1200E". Both parts are tested before data is
// cleared, so a refused form leaves data as it was.
bool ISBNReaderChecks::JoinKindAndPrice(const StackInterface<char>& classification, const StackInterface<char>& price,
                                        StackInterface<char>& data) {
  if (classification.Count() != 5 || classification[0] != 'C') return false;
  const unsigned n = price.Count();
  if (n < 3 || price[n - 1] != 'E') return false;
  // The yen sign matches no sample and comes as byte 0.
  const char head = price[0] == 0 ? '\\' : price[0];
  if (price[0] != 0 && head != 'P') return false;
  data.Clear();
  if (!PushAll(classification, data) || !data.Push(' ') || !data.Push(head)) return false;
  for (unsigned i = 1; i < n; ++i) {
    if (!data.Push(price[i])) return false;
  }
  return true;
}

// p is one n-th of the segment and q is p turned by a right angle, so the region is a band
// reaching one step to either side. From (100,50) to (300,50) with n 10, p is (20,0), q is (0,-20)
// and the corners are (100,30), (300,30), (300,70) and (100,70).
bool ISBNReaderChecks::CalcRegion(const LineSegment& segment, unsigned n, Region& region) {
  if (n == 0) return false;
  const auto d = static_cast<std::int32_t>(n);
  const Point p{(segment.end.x - segment.start.x) / d, (segment.end.y - segment.start.y) / d};
  const Point q{p.y, -p.x};
  region.corner[0] = Point{segment.start.x + q.x, segment.start.y + q.y};
  region.corner[1] = Point{segment.end.x + q.x, segment.end.y + q.y};
  region.corner[2] = Point{segment.end.x - q.x, segment.end.y - q.y};
  region.corner[3] = Point{segment.start.x - q.x, segment.start.y - q.y};
  return true;
}

// ---- common lines ----

bool CommonLineReaderChecks::CheckJapaneseDrivingLicenseCheckDigit(const StackInterface<char>& text) {
  static const int kLicenceWeights[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  if (text.Count() != 12) return false;
  int s = 0;
  for (unsigned i = 0; i < 11; ++i) {
    // Covers the ten weighted digits and the check digit at 10; the twelfth character is not
    // tested.
    if (!IsDigit(text[i])) return false;
  }
  for (unsigned i = 0; i < 10; ++i) s += kLicenceWeights[i] * (text[i] - '0');
  // A remainder of 0 gives 11 % 10 = 1, a remainder of 1 gives 10 % 10 = 0, and 5 gives 6.
  return text[10] - '0' == (11 - s % 11) % 10;
}

bool CommonLineReaderChecks::JoinPrivateNumber(const StackInterface<char>& a, const StackInterface<char>& b,
                                               const StackInterface<char>& c, StackInterface<char>& data) {
  if (a.Count() != 4 || b.Count() != 4 || c.Count() != 4) return false;
  data.Clear();
  return PushAll(a, data) && data.Push(' ') && PushAll(b, data) && data.Push(' ') && PushAll(c, data);
}

bool CommonLineReaderChecks::StreetAddressSegmentFits(unsigned k, unsigned j, unsigned count, bool startTouches,
                                                      bool endTouches) {
  if (count < 2) return false;
  // A bracket that touched a large outline was not counted.
  const unsigned s = startTouches ? 1 : 0, e = endTouches ? 1 : 0;
  switch (k) {
    // A lone segment has 5 or 2 digits and two brackets, so 7 or 4 characters; with both brackets
    // touching, 5 or 2 remain.
    case 1: return j == 0 && (count == 7 - s - e || count == 4 - s - e);
    // The first segment has 5 digits, with or without its '['; the last has 4 digits and ']', or 4
    // characters if that bracket touched.
    case 2: return j == 0 ? (count == 5 || count == 6) : j == 1 && count == 5 - e;
    case 3: return j == 0 ? (count == 5 || count == 6) : j == 1 ? count == 4 : j == 2 && (count == 3 || count == 4);
    default: return false;
  }
}

// Must be called with j rising from 0 to k - 1. Brackets that were read are stripped and written
// anew, so the result has them even if they were not read: [12345, 6789 and 012 with k 3 give
// [12345 6789 012]. A group is fully tested before data changes.
bool CommonLineReaderChecks::AppendStreetAddressGroup(unsigned k, unsigned j, const StackInterface<char>& group,
                                                      StackInterface<char>& data) {
  if (k < 1 || k > 3 || j >= k) return false;
  unsigned first = 0, end = group.Count();
  if (end == 0) return false;
  if (group[0] == '[') ++first;
  if (first == end) return false;
  if (group[end - 1] == ']') --end;
  const unsigned digits = end > first ? end - first : 0;
  const bool countOk = j == 0 ? (digits == 5 || (k == 1 && digits == 2)) : j == 1 ? digits == 4 : digits == 3;
  if (!countOk) return false;
  for (unsigned i = first; i < end; ++i) {
    if (!IsDigit(group[i])) return false;
  }
  if (j == 0) data.Clear();
  if (!data.Push(j == 0 ? '[' : ' ')) return false;
  for (unsigned i = first; i < end; ++i) {
    if (!data.Push(group[i])) return false;
  }
  return j + 1 < k || data.Push(']');
}

bool CommonLineReaderChecks::AppendFreeLineCells(const StackInterface<char>& numeric,
                                                 const StackInterface<char>& alphabet, const StackInterface<char>& main,
                                                 int left, int right, StackInterface<char>& data) {
  auto cell = [&](char a, char b, char c) { return data.Push(a) && data.Push(b) && data.Push(c); };
  auto shown = [](char c) { return c == 0 ? '\\' : c; };
  const unsigned n = main.Count();
  if (n == 0 || numeric.Count() < n || alphabet.Count() < n) return false;
  // A position no reading of the font recognises is no character: the line is not text of that font.
  auto unread = [](char c) { return c == 0 || c == '\\'; };
  // Runs over the whole line before the first push, so a line refused here adds nothing to data.
  for (unsigned i = 0; i < n; ++i) {
    if (unread(numeric[i]) && unread(alphabet[i]) && unread(main[i])) return false;
  }
  if (data.Count() > 0 && !cell(' ', ' ', ' ')) return false;
  if (left != -1) {
    // The mark is a cell whose third byte is 0; shown() turns a 0 in a character's cell into a
    // backslash, so the two cannot be confused. left 2 adds one blank cell after the mark, left 1
    // none.
    if (!cell('\\', '\\', 0)) return false;
    for (int i = 1; i < left; ++i) {
      if (!cell(' ', ' ', ' ')) return false;
    }
  }
  for (unsigned i = 0; i < n; ++i) {
    if (!cell(shown(numeric[i]), shown(alphabet[i]), shown(main[i]))) return false;
  }
  if (right != -1) {
    for (int i = 1; i < right; ++i) {
      if (!cell(' ', ' ', ' ')) return false;
    }
    if (!cell('\\', '\\', 0)) return false;
  }
  return true;
}

bool CommonLineReaderChecks::CheckMargin(int width, int height, const LineSegment& segment, unsigned n, int m,
                                         int& left, int& right) {
  const std::int64_t border = 9 * static_cast<std::int64_t>(m);
  const std::int64_t x0 = border, y0 = border, x1 = width - 1 - border, y1 = height - 1 - border;
  const std::int64_t count = static_cast<std::int64_t>(n) + 1;
  // The far probe points lie this step beyond each end of the segment, and the near ones half of
  // it.
  const std::int64_t dx = 2 * (static_cast<std::int64_t>(segment.end.x) - segment.start.x) / count;
  const std::int64_t dy = 2 * (static_cast<std::int64_t>(segment.end.y) - segment.start.y) / count;
  left = right = 0;
  const std::int64_t px = segment.start.x - dx, py = segment.start.y - dy;
  const std::int64_t qx = segment.end.x + dx, qy = segment.end.y + dy;
  if (InRectangle(px, py, x0, y0, x1, y1)) left = -1;
  if (InRectangle(qx, qy, x0, y0, x1, y1)) right = -1;
  // -1 means the far probe is inside, 2 that just the near one is, 1 that neither is. With width
  // 1000, m 2 and n 9 the border is 18; a level segment from x 80 to 580, well inside in y, gives
  // dx 100, so px is -20, px + 50 is 30, and left is 2. From 60 to 560 the near probe is at 10, so
  // left is 1.
  if (left != -1) left = InRectangle(px + dx / 2, py + dy / 2, x0, y0, x1, y1) ? 2 : 1;
  if (right != -1) right = InRectangle(qx - dx / 2, qy - dy / 2, x0, y0, x1, y1) ? 2 : 1;
  return true;
}

bool CommonLineReaderChecks::LengthAccepted(const FixedLength& length, unsigned n) {
  // Any listed length overrides min and max; entries past the sixteenth are ignored.
  const unsigned listed = length.count < 16 ? length.count : 16;
  if (listed > 0) {
    for (unsigned i = 0; i < listed; ++i) {
      if (length.fix[i] == n) return true;
    }
    return false;
  }
  return length.min <= n && n <= length.max;
}

// ---- product keys ----

std::int32_t ProductKeyReaderChecks::Limit(char c) {
  // On the scale of MatchRate, where 65535 is 100, the stricter limit is 80 and the other just
  // under 70.
  switch (c) {
    case 'N': case 'R': case 'V': case 'X': case 'Y': return 52428;
    default: return 45874;
  }
}

bool ProductKeyReaderChecks::FormatKey(bool hyphen, const StackInterface<CharacterOptionalData>& records,
                                       StackInterface<char>& text) {
  if (text.Count() != 29) return false;
  // e is the index of the next separator. With hyphens it runs 5, 11, 17, 23, 29 and the text
  // keeps its length; without them each space is closed up, so it runs 5, 10, 15, 20, 25 and the
  // text shrinks to 25.
  unsigned e = 5;
  unsigned record = 0;
  unsigned i = 0;
  while (i < text.Count()) {
    if (i == e) {
      if (text[i] != ' ') return false;
      if (hyphen) {
        text[i] = '-';
        e = i + 6;
        ++i;
      } else {
        for (unsigned k = i; k + 1 < text.Count(); ++k) text[k] = text[k + 1];
        text.Pop();
        e = i + 5;
      }
      continue;
    }
    if (text[i] == '0') text[i] = 'Q';
    // Records belong to the characters and not to the separators, so record advances apart from i.
    if (record >= records.Count() || records[record].correlation < Limit(text[i])) return false;
    ++record;
    ++i;
  }
  return e == text.Count();
}

// ---- payment slips ----

int ShunoDaikoReaderChecks::CharToInt(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // Unlike in CharToValue, four signs have values of their own here; other bytes count as 0.
  switch (c) {
    case '*': return 36;
    case '+': return 37;
    case '-': return 38;
    case '#': return 39;
    default: return 0;
  }
}

// Position 0 also covers the check digit at 1. For 3752, 5*9 + 2*1 = 47 asks for 7 at position 1;
// then 7*2 + 5*1 + 2*3 = 25, and 25 % 11 = 3 asks for 3 at position 0.
bool ShunoDaikoReaderChecks::CheckCheckDigit(const StackInterface<char>& text) {
  const unsigned n = text.Count();
  if (n < 2) return false;
  // Position 1: even positions from 2 weighted 9 down to 2 and round again, odd ones 1.
  int sum = 0;
  int weight = 9;
  for (unsigned p = 2; p < n; ++p) {
    if (p % 2 == 0) {
      sum += CharToInt(text[p]) * weight;
      weight = weight == 2 ? 9 : weight - 1;
    } else {
      sum += CharToInt(text[p]);
    }
  }
  if (CharToInt(text[1]) != sum % 10) return false;
  // Position 0: odd positions weighted 2 up to 9 and round again, even ones 1.
  sum = 0;
  weight = 2;
  for (unsigned p = 1; p < n; ++p) {
    if (p % 2 == 1) {
      sum += CharToInt(text[p]) * weight;
      weight = weight == 9 ? 2 : weight + 1;
    } else {
      sum += CharToInt(text[p]);
    }
  }
  // The last % 10 turns a remainder of 10 into 0, so that one digit can hold it.
  return CharToInt(text[0]) == sum % 11 % 10;
}

// Each line carries its own two check digits, so both must pass alone before data is cleared.
bool ShunoDaikoReaderChecks::Join(const StackInterface<char>& upper, const StackInterface<char>& lower,
                                  StackInterface<char>& data) {
  if (!CheckCheckDigit(upper) || !CheckCheckDigit(lower)) return false;
  data.Clear();
  return PushAll(upper, data) && PushAll(lower, data);
}

}  // namespace DEC2DZarn
