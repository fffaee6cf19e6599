/*
 * Finds a calendar date in one line of recognized characters and rewrites the caller's text and
 * records to hold it, with configured characters around it. Start drives the work: blanks are
 * stripped, gaps measured, blanks put back, and the result cut into numbers and separator kinds.
 * The extractors then try readings in a fixed order, and the first that Finish accepts wins. The
 * steps share member state such as plain_, gaps_, threshold_ and numbers_, so their order matters.
 * The caller's stacks stay unchanged until Finish has passed its checks.
 */
#include "ocr/date_extraction.h"

namespace DEC2DZarn {

namespace {

// Indexed by month number minus one, both to recognize a name (MonthAt) and to print it
// (SetOutputDate).
const char kMonths[12][4] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Smallest and largest sum of the along-line coordinates of two adjacent corners.
void EdgeSums(const CharacterOptionalData& r, bool vertical, std::int32_t& smallest, std::int32_t& largest) {
  smallest = INT32_MAX;
  largest = INT32_MIN;
  // Adjacent corners bound one edge, so half their sum is that edge's midpoint. An upright box
  // from x 100 to x 120 gives sums from 200 to 240, which callers halve to a near side of 100 and
  // a far side of 120.
  for (int k = 0; k < 4; ++k) {
    const Point& a = r.corners[k];
    const Point& b = r.corners[(k + 1) & 3];
    // Added in 64 bits and then clipped, because two large 32-bit coordinates could overflow.
    const std::int64_t s = vertical ? static_cast<std::int64_t>(a.y) + b.y : static_cast<std::int64_t>(a.x) + b.x;
    const auto clipped = static_cast<std::int32_t>(s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : s);
    if (clipped < smallest) smallest = clipped;
    if (clipped > largest) largest = clipped;
  }
}

// Tells whether c is listed for the given place. A code 0 in the same entry is reported through
// allowsZero: it lets SetAdditional keep an unlisted character's place, with 0 as its output. An
// empty list allows nothing.
bool Allowed(const DateFormatProperty::CharacterList& list, unsigned place, char c, bool& allowsZero) {
  allowsZero = false;
  const unsigned count = list.count < 64 ? list.count : 64;
  if (count == 0 || list.entries == nullptr) return false;
  // Places past the end of the list reuse its last entry, so a single entry can govern a run of
  // any length.
  const DateFormatProperty::CharacterEntry& entry = list.entries[place < count ? place : count - 1];
  const unsigned length = entry.count < 64 ? entry.count : 64;
  bool found = false;
  for (unsigned i = 0; i < length; ++i) {
    const char code = static_cast<char>(entry.codes[i] & 0xFF);
    if (code == c) found = true;
    if (code == 0) allowsZero = true;
  }
  return found;
}

// A result of 0 means no separator; the writers test for it and put nothing between the parts.
char SeparatorCharacter(DateFormatProperty::SeparatorKind kind) {
  switch (kind) {
    case DateFormatProperty::SPACE: return ' ';
    case DateFormatProperty::SLASH: return '/';
    case DateFormatProperty::PERIOD: return '.';
    case DateFormatProperty::HYPHEN: return '-';
    default: return 0;
  }
}

}  // namespace

// Turns the configured order into indexes, in print order, for picking year, month and day out of
// consecutive numbers. Separator 0 goes between the parts of the date, 1 between the leading
// characters and the date, 2 between the date and the trailing characters.
void DateCharacterExtractor::Initialize(const DateFormatProperty& settings) {
  switch (settings.dateOrder) {
    case DateFormatProperty::DAY_MONTH_YEAR: yearPos_ = 2, monthPos_ = 1, dayPos_ = 0; break;
    case DateFormatProperty::MONTH_DAY_YEAR: yearPos_ = 2, monthPos_ = 0, dayPos_ = 1; break;
    default: yearPos_ = 0, monthPos_ = 1, dayPos_ = 2; break;
  }
  separators_[0] = SeparatorCharacter(settings.dateSeparator);
  separators_[1] = SeparatorCharacter(settings.prevDateSeparator);
  separators_[2] = SeparatorCharacter(settings.nextDateSeparator);
}

bool DateCharacterExtractor::IsNumberCharacter(char c) const { return DigitOf(c) >= 0; }

int DateCharacterExtractor::DigitOf(char c) const {
  if (IsDigit(c)) return c - '0';
  // Z counts as 2 even when letters are not read as digits, so this test must stay ahead of the
  // lettersAsDigits_ check.
  if (c == 'Z') return 2;
  if (!lettersAsDigits_) return -1;
  switch (c) {
    case 'B': return 8;
    case 'D': case 'O': return 0;
    case 'I': case 'J': return 1;
    case 'Q': return 4;
    case 'S': return 5;
    default: return -1;
  }
}

// The month 1..12 whose name starts at i, 0 when none does.
int DateCharacterExtractor::MonthAt(const CharacterAndHeight* c, unsigned count, unsigned i) const {
  if (settings_->readableMonth == DateFormatProperty::NUMBER || i + 3 > count) return 0;
  for (int m = 0; m < 12; ++m) {
    bool match = true;
    for (int k = 0; k < 3 && match; ++k) {
      const char want = kMonths[m][k];
      const char got = c[i + k].character;
      // A zero is accepted for the letter O, but only in OCT and NOV (indexes 9 and 10), so 0CT
      // and N0V still match.
      match = got == want || (want == 'O' && got == '0' && (m == 9 || m == 10));
    }
    if (match) return m + 1;
  }
  return 0;
}

bool DateCharacterExtractor::SetNoSpaceDataStack(const StackInterface<char>& text,
                                                 const StackInterface<CharacterOptionalData>& records) {
  // Fills plain_ with the characters other than blanks and remembers in blankBefore_ where blanks
  // stood. The records have no entry for a blank, so the record index advances only with a real
  // character; text with more real characters than records is refused, as is a 64th character.
  plainCount_ = 0;
  bool blank = false;
  unsigned record = 0;
  for (unsigned i = 0; i < text.Count(); ++i) {
    char c = text[i];
    if (c == ' ') {
      blank = true;
      continue;
    }
    if (plainCount_ >= 63 || record >= records.Count()) return false;
    const CharacterOptionalData& r = records[record];
    // In vertical text the record's width takes the role of the character height.
    const std::int32_t h = vertical_ ? r.width : r.height;
    const std::int64_t extents = static_cast<std::int64_t>(r.width) + r.height;
    // A stroke far taller than wide is a '1' whatever it was read as.
    if (c != '1' && extents > 0 && static_cast<std::int64_t>(h) * 65535 / extents > 55704) c = '1';
    // Height is kept only for characters that count as digits; a 0 here keeps separators and other
    // letters out of the height comparison.
    plain_[plainCount_] = CharacterAndHeight{c, IsNumberCharacter(c) ? h : 0, static_cast<std::int32_t>(record)};
    blankBefore_[plainCount_] = blank;
    ++plainCount_;
    ++record;
    blank = false;
  }
  return true;
}

bool DateCharacterExtractor::Forward() const {
  // Without this the index of the last character would wrap below zero. For a single character the
  // direction has no effect, since there is no pair to measure.
  if (plainCount_ == 0) return true;
  std::int32_t s0, l0, s1, l1;
  EdgeSums((*records_)[static_cast<unsigned>(plain_[0].record)], vertical_, s0, l0);
  EdgeSums((*records_)[static_cast<unsigned>(plain_[plainCount_ - 1].record)], vertical_, s1, l1);
  return l0 / 2 < (vertical_ ? s1 : l1) / 2;
}

// Measures the space between character k and the next along the reading direction. It fails when
// the next one does not lie further on, and gives a negative gap when the two overlap: sides
// 100..120 followed by 130..150 give 10, followed by 115..135 give -5. Callers must ensure that k
// + 1 exists and that forward_ is set.
bool DateCharacterExtractor::GetDistance(unsigned k, std::int32_t& gap) const {
  std::int32_t ps, pl, ns, nl;
  EdgeSums((*records_)[static_cast<unsigned>(plain_[k].record)], vertical_, ps, pl);
  EdgeSums((*records_)[static_cast<unsigned>(plain_[k + 1].record)], vertical_, ns, nl);
  const std::int64_t prevNear = ps / 2, prevFar = pl / 2, nextNear = ns / 2, nextFar = nl / 2;
  std::int64_t d;
  if (forward_) {
    if (!(nextNear > prevNear)) return false;
    d = nextNear - prevFar;
  } else {
    if (!(nextNear < prevNear)) return false;
    d = prevNear - nextFar;
  }
  gap = static_cast<std::int32_t>(d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : d);
  return true;
}

// Fills gaps_ and derives threshold_, the gap above which SetNewSpace inserts a blank. Returns 1
// when the gaps can be used, 0 when two neighbouring digits overlap so that the blanks of the
// input must serve instead, and -1 when measured characters run against the line direction, which
// ends the search.
int DateCharacterExtractor::CalcDistanceStack() {
  std::int64_t m = INT32_MAX;
  bool anyNumberPair = false;
  std::int32_t smallest = INT32_MAX, largest = INT32_MIN;
  // The spread of digit extents along the line shows later whether narrow and wide digits are
  // mixed.
  for (unsigned k = 0; k < plainCount_; ++k) {
    if (!IsNumberCharacter(plain_[k].character)) continue;
    std::int32_t s, l;
    EdgeSums((*records_)[static_cast<unsigned>(plain_[k].record)], vertical_, s, l);
    const std::int32_t extent = static_cast<std::int32_t>(static_cast<std::int64_t>(l / 2) - s / 2);
    if (extent < smallest) smallest = extent;
    if (extent > largest) largest = extent;
  }
  for (unsigned k = 0; k + 1 < plainCount_; ++k) {
    std::int32_t gap = 0;
    const bool numbers = IsNumberCharacter(plain_[k].character) && IsNumberCharacter(plain_[k + 1].character);
    if (numbers) {
      if (!GetDistance(k, gap)) return -1;
      if (gap < 0) return 0;
      anyNumberPair = true;
      if (gap < m) m = gap;
    } else if (settings_->readableMonth != DateFormatProperty::NUMBER) {
      if (!GetDistance(k, gap)) return -1;
      if (gap < 0) gap = 0;
    }
    gaps_[k] = gap;
  }
  if (!anyNumberPair) {
    // No two digits stand side by side, so there is no spacing to learn from; a threshold this
    // close to the 32-bit maximum keeps ordinary gaps from becoming blanks.
    threshold_ = 2147483645;
    return 1;
  }
  // A smallest gap under two thirds of baseGap_ is replaced by baseGap_, so that tightly set
  // digits do not make the threshold tiny. With baseGap_ 20 and a smallest gap of 10, 30 < 40
  // holds, m becomes 20 and the threshold 60.
  if (3 * m < 2 * static_cast<std::int64_t>(baseGap_)) {
    m = baseGap_;
  }
  threshold_ = 3 * m;
  // Holds when the extents differ by more than 2 * m. With m 20 and extents from 5 to 65, 120 <
  // 180 leads to the correction: mid is 35, a pair with one narrow digit loses 20 and a pair of
  // narrow digits loses 50. A gap of 70 beside a '1' thus falls to 50 and no longer exceeds the
  // threshold of 60.
  if (2 * threshold_ < 3 * (static_cast<std::int64_t>(largest) - smallest)) {
    // Narrow characters ('1') leave wider gaps beside them: take that surplus off.
    const std::int64_t mid = (static_cast<std::int64_t>(smallest) + largest) / 2;
    auto extent = [&](unsigned k) {
      std::int32_t s, l;
      EdgeSums((*records_)[static_cast<unsigned>(plain_[k].record)], vertical_, s, l);
      return static_cast<std::int64_t>(l / 2) - s / 2;
    };
    for (unsigned k = 0; k + 1 < plainCount_; ++k) {
      if (!IsNumberCharacter(plain_[k].character) || !IsNumberCharacter(plain_[k + 1].character)) continue;
      const bool firstNarrow = extent(k) < mid, secondNarrow = extent(k + 1) < mid;
      std::int64_t cut = 0;
      if (firstNarrow) {
        cut = secondNarrow ? m * 2 + m / 2 : m;
      } else if (secondNarrow) {
        cut = m;
      }
      const std::int64_t corrected = gaps_[k] - cut;
      gaps_[k] = static_cast<std::int32_t>(corrected < INT32_MIN ? INT32_MIN : corrected);
    }
  }
  return 1;
}

// Builds spaced_ from the measured gaps alone; the blanks of the input play no part here. An
// inserted blank carries record -1, which later code uses to tell it from a real character.
// Returns false when 64 entries are not enough.
bool DateCharacterExtractor::SetNewSpace() {
  spacedCount_ = 0;
  for (unsigned k = 0; k < plainCount_; ++k) {
    if (k > 0 && gaps_[k - 1] > threshold_) {
      if (spacedCount_ >= 64) return false;
      spaced_[spacedCount_++] = CharacterAndHeight{' ', 0, -1};
    }
    if (spacedCount_ >= 64) return false;
    spaced_[spacedCount_++] = plain_[k];
  }
  return true;
}

// Used when overlapping digits make the gaps unusable: the blanks of the input are put back,
// except where the two characters around one overlap. A pair whose distance cannot be measured
// keeps its blank.
bool DateCharacterExtractor::ResetSpace(const StackInterface<char>&) {
  spacedCount_ = 0;
  for (unsigned k = 0; k < plainCount_; ++k) {
    if (k > 0 && blankBefore_[k]) {
      std::int32_t gap = 0;
      const bool negative = GetDistance(k - 1, gap) && gap < 0;
      if (!negative) {
        if (spacedCount_ >= 64) return false;
        spaced_[spacedCount_++] = CharacterAndHeight{' ', 0, -1};
      }
    }
    if (spacedCount_ >= 64) return false;
    spaced_[spacedCount_++] = plain_[k];
  }
  return true;
}

// Cuts spaced_ into numbers_ and the separators between them. A separator starts only when a
// number ends, so separatorKinds_[k] is the one right after numbers_[k], and anything ahead of the
// first number is not recorded. The extractors index both arrays on that basis. Too many numbers
// or separators make the whole line fail.
bool DateCharacterExtractor::CalcDataNumStack() {
  numberCount_ = 0;
  separatorCount_ = 0;
  bool inNumber = false;
  bool inSeparator = false;
  Number current{};
  auto endNumber = [&](unsigned last) -> bool {
    if (numberCount_ >= 12) return false;
    current.end = last;
    numbers_[numberCount_++] = current;
    inNumber = false;
    return true;
  };
  auto startSeparator = [&](std::uint8_t kind) -> bool {
    if (separatorCount_ >= 8) return false;
    separatorKinds_[separatorCount_++] = kind;
    inSeparator = true;
    return true;
  };
  const CharacterAndHeight* c = spaced_.Data();
  for (unsigned i = 0; i < spacedCount_; ++i) {
    const int month = MonthAt(c, spacedCount_, i);
    if (month > 0) {
      if (!inNumber) {
        // A month name may open a number when the month is printed first or a number precedes it.
        // It counts as two digits, and its largest height of 0 marks it as having no measured
        // height.
        if (monthPos_ == 0 || numberCount_ > 0) {
          current = Number{{static_cast<std::uint32_t>(month), INT32_MAX, 0, true}, i, i + 2, 2};
          inNumber = true;
          inSeparator = false;
          i += 2;
          continue;
        }
      } else if (!current.n.alphabetMonth) {
        if (monthPos_ != 0) {
          // A name joined to digits is appended as two digits: 20 followed by JAN gives the value
          // 2001 with four digits, flagged as containing a name.
          current.n.value = current.n.value * 100 + static_cast<std::uint32_t>(month);
          current.n.alphabetMonth = true;
          current.digits += 2;
          i += 2;
          continue;
        }
        // The month comes first in print: the digits before it are a number of their own.
        if (!endNumber(i - 1) || !startSeparator(kOther)) return false;
        i += 2;
        continue;
      }
    }
    const int digit = DigitOf(c[i].character);
    if (digit >= 0) {
      if (!inNumber) {
        current = Number{{0, INT32_MAX, 0, false}, i, i, 0};
        inNumber = true;
        inSeparator = false;
      }
      // A run of ten or more digits can wrap the 32-bit value, but its digit count then matches
      // none of the lengths the extractors accept.
      current.n.value = current.n.value * 10 + static_cast<std::uint32_t>(digit);
      ++current.digits;
      if (c[i].height < current.n.smallestHeight) current.n.smallestHeight = c[i].height;
      if (c[i].height > current.n.largestHeight) current.n.largestHeight = c[i].height;
      continue;
    }
    const char ch = c[i].character;
    if (inNumber) {
      if (!endNumber(i - 1)) return false;
      if (!startSeparator(ch == ' ' ? kBlank : ch == '/' ? kSlash : kOther)) return false;
    } else if (inSeparator && ch != ' ') {
      std::uint8_t& kind = separatorKinds_[separatorCount_ - 1];
      // A blank next to a real mark gives way to it, so " / " counts as one slash. A second mark
      // makes the separator kDouble, which only the year and month search accepts.
      if (kind == kBlank) {
        kind = ch == '/' ? kSlash : kOther;
      } else {
        kind = kDouble;
      }
    }
  }
  // The line may end inside a number, and no separator has closed it then.
  if (inNumber && !endNumber(spacedCount_ - 1)) return false;
  if (numberCount_ > 0) {
    Number& first = numbers_[0];
    // Three or five digits fit no date part, so the first digit is split off: 124 becomes 24 and
    // 12024 becomes 2024. Moving start along leaves that digit outside the date, where
    // SetAdditional can still take it as a leading character.
    if (first.digits == 3 || first.digits == 5) {
      ++first.start;
      first.n.value %= first.digits == 3 ? 100u : 10000u;
      --first.digits;
    }
  }
  // HeightsAgree passes over numbers without a height, which is meant for month names alone.
  // Digits without a positive height would slip through there, so they fail the line here.
  for (unsigned k = 0; k < numberCount_; ++k) {
    const Number& n = numbers_[k];
    if (!n.n.alphabetMonth && n.n.largestHeight == 0) return false;
  }
  return true;
}

// Requires the smallest digit height to be a large enough share of the largest one across the
// given numbers. The ratio is compared by cross-multiplying in 64 bits, which avoids a division
// and its rounding.
bool DateCharacterExtractor::HeightsAgree(const Number* numbers, unsigned count) const {
  std::int64_t smallest = INT32_MAX, largest = 0;
  for (unsigned k = 0; k < count; ++k) {
    if (numbers[k].n.largestHeight == 0) continue;  // a month name alone has no height
    if (numbers[k].n.smallestHeight < smallest) smallest = numbers[k].n.smallestHeight;
    if (numbers[k].n.largestHeight > largest) largest = numbers[k].n.largestHeight;
  }
  if (largest == 0) return true;
  return smallest * minHeightRate >= largest * maxHeightRate;
}

bool DateCharacterExtractor::MonthKindAllowed(bool alphabetMonth) const {
  if (settings_->readableMonth == DateFormatProperty::NUMBER) return !alphabetMonth;
  if (settings_->readableMonth == DateFormatProperty::ALPHABET) return alphabetMonth;
  return true;
}

// Tells whether the settings accept this separator between date parts. A kDouble separator is
// refused here; ExtractTwoPartsDate admits it by its own test.
bool DateCharacterExtractor::Readable(std::uint8_t separator) const {
  switch (separator) {
    case kBlank: return settings_->space;
    case kSlash: return settings_->slash;
    case kOther: return settings_->other;
    default: return false;
  }
}

// An unread position (code 0) right before first or right after last.
bool DateCharacterExtractor::Lost(Text text, unsigned first, unsigned last, bool before) const {
  if (before) return first > 0 && text.c[first - 1].character == 0;
  return last + 1 < text.count && text.c[last + 1].character == 0;
}

bool DateCharacterExtractor::ThreePartsDateIsEnable(const Number& y, const Number& m, const Number& d, Text text,
                                                    unsigned first, unsigned last, bool narrow, bool testBefore,
                                                    bool testAfter) const {
  // Accepts two or four digits for the year and one or two for month and day. A month name may
  // stand only in the month's place.
  if (y.digits != 2 && y.digits != 4) return false;
  if (m.digits < 1 || m.digits > 2 || d.digits < 1 || d.digits > 2) return false;
  if (d.n.alphabetMonth || y.n.alphabetMonth) return false;
  // With parts cut only by narrow gaps, a one-digit month next to a one-digit day is too weak as
  // evidence.
  if (narrow && m.digits == 1 && d.digits == 1) return false;
  const std::uint32_t month = m.n.value, day = d.n.value, year = y.n.value;
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  // Padding must be consistent: 1/05 is refused because only one of two values below 10 has a
  // leading zero, while 1/12 passes since 12 needs both digits.
  if (m.digits != d.digits && month < 10 && day < 10) return false;
  if (y.digits == 4) {
    if (settings_->yearDigit == DateFormatProperty::ONLY_TWO || year < 2000 || year > 2099) return false;
  } else if (settings_->yearDigit == DateFormatProperty::ONLY_FOUR) {
    return false;
  }
  if (!lettersAsDigits_ && y.digits == 2 && year == 11) {
    // A row of strokes reads as 11/11/11 too easily.
    if ((m.digits == 2 && month == 11) || (m.digits == 1 && month == 1 && d.digits == 2 && day == 11) ||
        (d.digits == 1 && day == 1)) {
      return false;
    }
  }
  const bool lostBefore = testBefore && Lost(text, first, last, true);
  const bool lostAfter = testAfter && Lost(text, first, last, false);
  // A single digit next to an unread character may be half of a two-digit value. A leading day 5
  // could be the end of 15 or 25; a trailing day of 1 to 3 could be the start of 10 to 31; a
  // leading month 1 or 2 could be the end of 11 or 12.
  if (d.digits == 1 && dayPos_ == 0 && lostBefore) return false;
  if (d.digits == 1 && dayPos_ == 2 && day <= 3 && lostAfter) return false;
  if (m.digits == 1 && !m.n.alphabetMonth && monthPos_ == 0 && month <= 2 && lostBefore) return false;
  return true;
}

// Checks a date without a day. The year must have four digits from 2000 to 2099, since two short
// numbers alone would say too little.
bool DateCharacterExtractor::TwoPartsDateIsEnable(const Number& y, const Number& m, Text text, unsigned first,
                                                  unsigned last, bool testBefore, bool testAfter) const {
  if (y.digits != 4 || y.n.alphabetMonth || y.n.value < 2000 || y.n.value > 2099) return false;
  if (m.digits < 1 || m.digits > 2 || m.n.value < 1 || m.n.value > 12) return false;
  if (m.digits == 1 && !m.n.alphabetMonth) {
    if (settings_->dateOrder == DateFormatProperty::MONTH_DAY_YEAR) {
      // 2/2024 after an unread character might be 12/2024. Months 3 to 9 cannot be the second
      // digit of a valid month, so they pass.
      if (m.n.value <= 2 && testBefore && Lost(text, first, last, true)) return false;
    } else if (m.n.value == 1 && testAfter && Lost(text, first, last, false)) {
      return false;
    }
  }
  return true;
}

// Looks for a date written as one unbroken number. All eight-digit numbers are tried before any
// six-digit one, because six digits can be read in more than one way.
bool DateCharacterExtractor::ExtractNoSeparatorDate() {
  const DateFormatProperty& s = *settings_;
  const Text text{spaced_.Data(), spacedCount_};
  for (unsigned k = 0; k < numberCount_; ++k) {
    const Number& n = numbers_[k];
    if (n.digits != 8 || n.n.alphabetMonth || !HeightsAgree(&n, 1) || !MonthKindAllowed(false)) continue;
    const std::uint32_t v = n.n.value;
    Date d{};
    switch (s.dateOrder) {
      // In day, month, year order 15052024 splits into 15, then 1505 % 100 = 5, then 2024.
      case DateFormatProperty::DAY_MONTH_YEAR: d.day = v / 1000000, d.month = v / 10000 % 100, d.year = v % 10000; break;
      case DateFormatProperty::MONTH_DAY_YEAR: d.month = v / 1000000, d.day = v / 10000 % 100, d.year = v % 10000; break;
      default: d.year = v / 10000, d.month = v / 100 % 100, d.day = v % 100; break;
    }
    if (d.year < 2000 || d.year > 2099 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) continue;
    d.fourDigitYear = true;
    d.monthDigits = d.dayDigits = 2;
    d.first = n.start;
    d.last = n.end;
    if (Finish(text, d)) return true;
  }
  for (unsigned k = 0; k < numberCount_; ++k) {
    const Number& n = numbers_[k];
    if (n.digits != 6 || n.n.alphabetMonth || !HeightsAgree(&n, 1) || !MonthKindAllowed(false)) continue;
    const std::uint32_t v = n.n.value;
    // Six equal strokes are more likely marks than a date, unless letters are also being read as
    // digits.
    if (v == 111111 && !lettersAsDigits_) continue;
    // The reading with a four-digit year and no day comes first: 202405 is May 2024. 240515 gives
    // the year 2405, falls out of range and goes on to the two-digit reading below. For a number
    // that fits both, such as 201211, this one wins.
    if (s.readableMonth != DateFormatProperty::ALPHABET && s.omitDate != DateFormatProperty::ONLY_FULL &&
        s.yearDigit != DateFormatProperty::ONLY_TWO) {
      Date d{};
      if (s.dateOrder == DateFormatProperty::YEAR_MONTH_DAY) {
        d.year = v / 100, d.month = v % 100;
      } else {
        d.month = v / 10000, d.year = v % 10000;
      }
      if (d.year >= 2000 && d.year <= 2099 && d.month >= 1 && d.month <= 12) {
        d.fourDigitYear = true;
        d.monthDigits = 2;
        d.first = n.start;
        d.last = n.end;
        // When a day is optional and a blank is followed by a number from 1 to 31, the longer date
        // is tried first, so 202405 15 becomes a full date. If Finish refuses it, the date without
        // a day is still tried.
        if (s.omitDate == DateFormatProperty::BOTH && s.dateOrder == DateFormatProperty::YEAR_MONTH_DAY && s.space &&
            k + 1 < numberCount_ && k < separatorCount_ && separatorKinds_[k] == kBlank) {
          const Number& next = numbers_[k + 1];
          if (!next.n.alphabetMonth && next.digits >= 1 && next.digits <= 2 && next.n.value >= 1 &&
              next.n.value <= 31) {
            Date full = d;
            full.day = next.n.value;
            full.dayDigits = next.digits;
            full.last = next.end;
            if (Finish(text, full)) return true;
          }
        }
        if (Finish(text, d)) return true;
        // A number that passed as year and month is not read again with a two-digit year, even if
        // Finish refused it.
        continue;
      }
    }
    if (s.omitDate != DateFormatProperty::ONLY_OMIT && s.yearDigit != DateFormatProperty::ONLY_FOUR) {
      Date d{};
      const std::uint32_t a = v / 10000, b = v / 100 % 100, c = v % 100;
      switch (s.dateOrder) {
        case DateFormatProperty::DAY_MONTH_YEAR: d.day = a, d.month = b, d.year = c; break;
        case DateFormatProperty::MONTH_DAY_YEAR: d.month = a, d.day = b, d.year = c; break;
        default: d.year = a, d.month = b, d.day = c; break;
      }
      d.year += 2000;
      if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) continue;
      d.monthDigits = d.dayDigits = 2;
      d.first = n.start;
      d.last = n.end;
      if (Finish(text, d)) return true;
    }
  }
  return false;
}

bool DateCharacterExtractor::ExtractThreePartsDate() {
  const Text text{spaced_.Data(), spacedCount_};
  for (unsigned k = 0; k + 2 < numberCount_; ++k) {
    if (k + 1 >= separatorCount_) break;
    const std::uint8_t s0 = separatorKinds_[k], s1 = separatorKinds_[k + 1];
    // Both separators must be of the same readable kind, so a slash followed by a blank does not
    // join three numbers.
    if (s0 != s1 || !Readable(s0)) continue;
    const Number* parts = &numbers_[k];
    const Number& y = parts[yearPos_];
    const Number& m = parts[monthPos_];
    const Number& d = parts[dayPos_];
    if (!MonthKindAllowed(m.n.alphabetMonth) || !HeightsAgree(parts, 3)) continue;
    const unsigned first = parts[0].start, last = parts[2].end;
    if (!ThreePartsDateIsEnable(y, m, d, text, first, last, false, true, true)) continue;
    // Two-digit years are taken as 20xx; a four-digit year was already held to 2000 to 2099.
    Date date{y.n.value < 100 ? y.n.value + 2000 : y.n.value, m.n.value, d.n.value, m.n.alphabetMonth,
              y.digits == 4, m.digits, d.digits, first, last};
    if (Finish(text, date)) return true;
  }
  return false;
}

bool DateCharacterExtractor::ExtractTwoPartsDate() {
  const Text text{spaced_.Data(), spacedCount_};
  // With the day left out, only the relative order of year and month matters, so two neighbouring
  // numbers are enough.
  const bool yearFirst = yearPos_ < monthPos_;
  for (unsigned k = 0; k + 1 < numberCount_; ++k) {
    if (k >= separatorCount_) break;
    const std::uint8_t sep = separatorKinds_[k];
    if (sep != kDouble && !Readable(sep)) continue;
    const Number& y = numbers_[yearFirst ? k : k + 1];
    const Number& m = numbers_[yearFirst ? k + 1 : k];
    if (!MonthKindAllowed(m.n.alphabetMonth) || !HeightsAgree(&numbers_[k], 2)) continue;
    const unsigned first = numbers_[k].start, last = numbers_[k + 1].end;
    if (!TwoPartsDateIsEnable(y, m, text, first, last, true, true)) continue;
    // A day of 0 with no digits marks the day as absent; SetOutputDate then skips that part.
    Date date{y.n.value, m.n.value, 0, m.n.alphabetMonth, true, m.digits, 0, first, last};
    if (Finish(text, date)) return true;
  }
  return false;
}

bool DateCharacterExtractor::ExtractNarrowSpaceDate() {
  const DateFormatProperty& s = *settings_;
  unsigned need = 4;
  // The shortest run worth cutting: 4 + 1 + 1 digits for a four-digit year with a day, 4 + 1
  // without one, and 2 + 1 + 1 when a two-digit year is possible.
  if (s.yearDigit == DateFormatProperty::ONLY_FOUR) need = s.omitDate == DateFormatProperty::ONLY_FULL ? 6 : 5;
  unsigned k = 0;
  while (k < plainCount_) {
    if (!IsNumberCharacter(plain_[k].character)) {
      ++k;
      continue;
    }
    unsigned e = k;
    while (e + 1 < plainCount_ && IsNumberCharacter(plain_[e + 1].character)) ++e;
    if (e - k + 1 >= need && ExtractNarrowSpaceDateStack(k, e)) return true;
    k = e + 1;
  }
  return false;
}

// Cuts an unbroken run of digits, given by indexes into plain_, at its widest gaps and reads the
// pieces as a date. This catches dates whose blanks were too narrow to pass threshold_. With no
// positive gap there is nothing to cut at.
bool DateCharacterExtractor::ExtractNarrowSpaceDateStack(unsigned first, unsigned last) {
  const DateFormatProperty& s = *settings_;
  std::int32_t largest = 0;
  for (unsigned k = first; k < last; ++k) {
    if (gaps_[k] > largest) largest = gaps_[k];
  }
  if (largest <= 0) return false;
  Number parts[9];
  unsigned count = 0;
  Number current{{0, INT32_MAX, 0, false}, first, first, 0};
  for (unsigned k = first; k <= last; ++k) {
    const CharacterAndHeight& c = plain_[k];
    current.n.value = current.n.value * 10 + static_cast<std::uint32_t>(DigitOf(c.character));
    ++current.digits;
    if (c.height < current.n.smallestHeight) current.n.smallestHeight = c.height;
    if (c.height > current.n.largestHeight) current.n.largestHeight = c.height;
    // Besides the widest gap, gaps above 7/12 of the threshold also cut: with a threshold of 60,
    // those above 35. Testing k == last first keeps the gap beyond the run from being compared.
    const bool split = k == last || gaps_[k] == largest || 12 * static_cast<std::int64_t>(gaps_[k]) > 7 * threshold_;
    if (split) {
      if (count >= 9) return false;
      current.end = k;
      parts[count++] = current;
      current = Number{{0, INT32_MAX, 0, false}, k + 1, k + 1, 0};
    }
  }
  // The indexes in parts refer to plain_, so Finish and the checks must get this text and not
  // spaced_.
  const Text text{plain_.Data(), plainCount_};
  // An unread neighbour casts doubt on the outer digit only if it stands close, at no more than
  // half the threshold; further away it is taken as separate.
  const bool testBefore = !(first == 0 || threshold_ < 2 * static_cast<std::int64_t>(gaps_[first - 1]));
  const bool testAfter = !(last + 1 >= plainCount_ || threshold_ < 2 * static_cast<std::int64_t>(gaps_[last]));
  // Tests the date's own characters against the search area. Finish tests again with the leading
  // and trailing characters included, and that wider span could touch the area when the date
  // itself does not.
  auto inArea = [&](unsigned a, unsigned b) {
    return !checkArea_ || CheckSearchRect(static_cast<unsigned>(plain_[a].record), static_cast<unsigned>(plain_[b].record));
  };
  if (count == 2) {
    if (s.omitDate == DateFormatProperty::ONLY_FULL || s.yearDigit == DateFormatProperty::ONLY_TWO) return false;
    const bool yearFirst = yearPos_ < monthPos_;
    const Number& y = parts[yearFirst ? 0 : 1];
    const Number& m = parts[yearFirst ? 1 : 0];
    if (!MonthKindAllowed(false) || !HeightsAgree(parts, 2)) return false;
    if (!TwoPartsDateIsEnable(y, m, text, parts[0].start, parts[1].end, testBefore, testAfter)) return false;
    if (!inArea(parts[0].start, parts[1].end)) return false;
    Date date{y.n.value, m.n.value, 0, false, true, m.digits, 0, parts[0].start, parts[1].end};
    return Finish(text, date);
  }
  if (s.omitDate == DateFormatProperty::ONLY_OMIT) return false;
  for (unsigned k = 0; k + 2 < count; ++k) {
    const Number* p = &parts[k];
    const Number& y = p[yearPos_];
    const Number& m = p[monthPos_];
    const Number& d = p[dayPos_];
    if (!MonthKindAllowed(false) || !HeightsAgree(p, 3)) continue;
    const bool before = testBefore || k > 0;
    const bool after = testAfter || k + 3 < count;
    if (!ThreePartsDateIsEnable(y, m, d, text, p[0].start, p[2].end, true, before, after)) continue;
    if (!inArea(p[0].start, p[2].end)) continue;
    Date date{y.n.value < 100 ? y.n.value + 2000 : y.n.value, m.n.value, d.n.value, false, y.digits == 4,
              m.digits, d.digits, p[0].start, p[2].end};
    if (Finish(text, date)) return true;
  }
  return false;
}

// Writes the date into date_ with the configured order, separators and padding. Finish relies on
// the result being at most 11 characters: a four-digit year, a month name, a two-digit day and two
// separators. The year must lie in 2000 to 2099, since the century is written as a fixed 20.
void DateCharacterExtractor::SetOutputDate(const Date& date) {
  const DateFormatProperty& s = *settings_;
  const bool fourDigits = s.output4digitYear == DateFormatProperty::ENABLE ||
                          (s.output4digitYear == DateFormatProperty::NO_EDIT && date.fourDigitYear);
  const bool hasDay = date.day != 0;
  // When padding is left as read, one single-digit month or day is enough to drop the leading
  // zeros.
  const bool oneDigit = date.monthDigits == 1 || (hasDay && date.dayDigits == 1);
  const bool left0 = s.outputLeft0 == DateFormatProperty::ENABLE ||
                     (s.outputLeft0 == DateFormatProperty::NO_EDIT && !oneDigit);
  const bool monthName = s.outputMonth == DateFormatProperty::ALPHABET ||
                         (s.outputMonth == DateFormatProperty::MONTH_BOTH && date.alphabetMonth);
  // Part numbers are 0 for year, 1 for month and 2 for day.
  unsigned order[3];
  switch (s.outputOrder) {
    case DateFormatProperty::DAY_MONTH_YEAR: order[0] = 2, order[1] = 1, order[2] = 0; break;
    case DateFormatProperty::MONTH_DAY_YEAR: order[0] = 1, order[1] = 2, order[2] = 0; break;
    default: order[0] = 0, order[1] = 1, order[2] = 2; break;
  }
  dateLength_ = 0;
  unsigned written = 0;
  for (unsigned part : order) {
    if (part == 2 && !hasDay) continue;
    if (written > 0 && separators_[0] != 0) date_[dateLength_++] = separators_[0];
    if (part == 1 && monthName) {
      for (int k = 0; k < 3; ++k) date_[dateLength_++] = kMonths[date.month - 1][k];
    } else {
      const unsigned value = part == 0 ? date.year % 100 : part == 1 ? date.month : date.day;
      const bool century = part == 0 && fourDigits;
      if (century) {
        date_[dateLength_++] = '2';
        date_[dateLength_++] = '0';
      }
      // The part written first gets two digits even without padding, so 5, 1, 2024 in day, month,
      // year order prints 05, then 1, then 2024.
      if (century || written == 0 || left0 || value >= 10) date_[dateLength_++] = static_cast<char>('0' + value / 10);
      date_[dateLength_++] = static_cast<char>('0' + value % 10);
    }
    ++written;
  }
}

// Collects the characters before or after the date that go out with it, storing them and their
// records in text order. Returns false when the date must be refused: the characters are required
// but unsuitable, or some were accepted before one failed. If they are optional and none was
// accepted, it returns true with a count of 0.
bool DateCharacterExtractor::SetAdditional(Text text, const Date& date, bool leading) {
  const DateFormatProperty& s = *settings_;
  const DateFormatProperty::OmitOrFull omit = leading ? s.omitPrevDate : s.omitNextDate;
  const DateFormatProperty::Length& length = leading ? s.prevDateLength : s.nextDateLength;
  const DateFormatProperty::CharacterList& list = leading ? s.prevDateCharacter : s.nextDateCharacter;
  char* table = leading ? leading_.Data() : trailing_.Data();
  std::int32_t* records = leading ? leadingRecords_.Data() : trailingRecords_.Data();
  unsigned& stored = leading ? leadingCount_ : trailingCount_;
  stored = 0;
  if (omit == DateFormatProperty::ONLY_OMIT) return true;

  // The candidates, nearest the date last (leading) or first (trailing), one blank next to it skipped.
  bool ok = true;
  unsigned from = 0, to = 0;  // candidate range [from, to) in text order
  if (leading) {
    if (date.first == 0) {
      ok = false;
    } else {
      to = date.first;
      if (text.c[to - 1].character == ' ') --to;
      from = 0;
    }
  } else {
    if (date.last + 1 >= text.count) {
      ok = false;
    } else {
      from = date.last + 1;
      if (text.c[from].character == ' ') ++from;
      to = text.count;
    }
  }
  if (ok) {
    const unsigned n = to - from;
    bool tooFew = false;
    const unsigned listed = length.count < 16 ? length.count : 16;
    // A first fixed length other than 65535 sets the exact number of positions, taken from the
    // side nearest the date; blanks inside the range count too. With 5 candidates and a length of
    // 3, leading keeps the last three and trailing the first three. Otherwise only the minimum
    // applies.
    if (listed > 0 && length.fix[0] != 65535) {
      const unsigned wanted = length.fix[0];
      if (n < wanted) {
        tooFew = true;
      } else if (leading) {
        from = to - wanted;
      } else {
        to = from + wanted;
      }
    } else if (length.min != 0 && n < length.min) {
      tooFew = true;
    }
    if (tooFew && omit == DateFormatProperty::ONLY_FULL) {
      ok = false;
    } else if (from < to && text.c[leading ? from : to - 1].character == ' ') {
      ok = false;
    } else {
      // place counts only stored characters, so blanks inside the range do not shift the list
      // entries used for those after them.
      unsigned place = 0;
      for (unsigned i = from; i < to && ok; ++i) {
        const char c = text.c[i].character;
        if (c == ' ') continue;
        bool allowsZero = false;
        if (Allowed(list, place, c, allowsZero)) {
          table[stored] = c;
        } else if (allowsZero && c != 0) {
          table[stored] = 0;
        } else {
          ok = false;
          break;
        }
        records[stored++] = text.c[i].record;
        ++place;
      }
      // Too few candidates still go through the loop above, because whether any of them was stored
      // decides if the date is refused or goes on alone.
      if (tooFew || from == to) ok = ok && !tooFew && from < to;
    }
  }
  if (ok) return true;
  if (omit == DateFormatProperty::ONLY_FULL || stored > 0) return false;
  return true;  // the date goes on without them
}

// Builds the bounding box of a span from two corners of its first character and two of its last,
// then tests it against the search area. Touching edges count as overlap.
bool DateCharacterExtractor::CheckSearchRect(unsigned firstRecord, unsigned lastRecord) const {
  const CharacterOptionalData& a = (*records_)[firstRecord];
  const CharacterOptionalData& b = (*records_)[lastRecord];
  const Point pts[4] = {a.corners[0], a.corners[3], b.corners[1], b.corners[2]};
  std::int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
  for (const Point& p : pts) {
    if (p.x < left) left = p.x;
    if (p.x > right) right = p.x;
    if (p.y < top) top = p.y;
    if (p.y > bottom) bottom = p.y;
  }
  return left <= area_.right && right >= area_.left && top <= area_.bottom && bottom >= area_.top;
}

// Completes a candidate: formats it, adds the surrounding characters, checks area and room, and
// only then overwrites the caller's stacks. After a false result the extractors may call it again
// with another candidate. The indexes in date must refer to the text passed in.
bool DateCharacterExtractor::Finish(Text text, const Date& date) {
  SetOutputDate(date);
  if (!SetAdditional(text, date, true)) return false;
  if (!SetAdditional(text, date, false)) return false;

  // Records of the output's first and last characters.
  std::int32_t firstRecord = -1, lastRecord = -1;
  for (unsigned i = date.first; i <= date.last; ++i) {
    // Inserted blanks have record -1 and must not become the end of the range.
    if (text.c[i].record < 0) continue;
    if (firstRecord < 0) firstRecord = text.c[i].record;
    lastRecord = text.c[i].record;
  }
  if (leadingCount_ > 0) firstRecord = leadingRecords_[0];
  if (trailingCount_ > 0) lastRecord = trailingRecords_[trailingCount_ - 1];
  if (firstRecord < 0 || lastRecord < firstRecord) return false;
  if (checkArea_ && !CheckSearchRect(static_cast<unsigned>(firstRecord), static_cast<unsigned>(lastRecord))) {
    return false;
  }

  // The output replaces the caller's text; it is assembled first so that a short stack refuses whole.
  char out[64 + 1 + 11 + 1 + 64];
  unsigned n = 0;
  for (unsigned i = 0; i < leadingCount_; ++i) out[n++] = leading_[i];
  if (leadingCount_ > 0 && separators_[1] != 0) out[n++] = separators_[1];
  for (unsigned i = 0; i < dateLength_; ++i) out[n++] = date_[i];
  if (trailingCount_ > 0 && separators_[2] != 0) out[n++] = separators_[2];
  for (unsigned i = 0; i < trailingCount_; ++i) out[n++] = trailing_[i];
  if (n > text_->Capacity()) return false;
  text_->Clear();
  for (unsigned i = 0; i < n; ++i) text_->PushUnguarded(out[i]);

  StackInterface<CharacterOptionalData>& records = *records_;
  const auto f = static_cast<unsigned>(firstRecord), l = static_cast<unsigned>(lastRecord);
  // Moves the records of the span to the front. The target index i - f is never above i, so no
  // record is overwritten before it is read. Printed separators between the parts keep their
  // records while the output's own separators have none, so the two stacks need not be equally
  // long.
  for (unsigned i = f; i <= l; ++i) {
    CharacterOptionalData r = records[i];
    // Brings the record in line with the digit that was read for it, using the same letter rules
    // as DigitOf.
    if (r.character == 'Z') r.character = '2';
    if (lettersAsDigits_ && r.character != 'Z') {
      const int d = DigitOf(r.character);
      if (d >= 0) r.character = static_cast<char>('0' + d);
    }
    records[i - f] = r;
  }
  records.Clear();
  // Raises the count over the records already moved into place; it depends on Clear leaving their
  // contents alone.
  for (unsigned i = 0; i <= l - f; ++i) records.Advance();
  return true;
}

// Returns 1 when a date was found and written into text and characters, otherwise 0. The settings
// and both stacks are held by pointer while the steps run, so they must outlive the call.
int DateCharacterExtractor::Start(const DateFormatProperty& settings, const Rectangle& searchArea, bool vertical,
                                  bool checkArea, bool lettersAsDigits, unsigned size, StackInterface<char>& text,
                                  StackInterface<CharacterOptionalData>& characters) {
  settings_ = &settings;
  text_ = &text;
  records_ = &characters;
  area_ = searchArea;
  vertical_ = vertical;
  checkArea_ = checkArea;
  lettersAsDigits_ = lettersAsDigits;
  // size / 128, the lower guide for digit spacing in CalcDistanceStack; a size of 2560 gives 20.
  baseGap_ = static_cast<std::int32_t>(size >> 7);
  Initialize(settings);
  leadingCount_ = trailingCount_ = 0;

  if (!SetNoSpaceDataStack(text, characters)) return 0;
  // Must follow the filling of plain_ and precede the distances, because GetDistance measures
  // according to this direction.
  forward_ = Forward();
  threshold_ = 0;
  const int distances = CalcDistanceStack();
  if (distances < 0) return 0;
  if (distances > 0) {
    if (!SetNewSpace()) return 0;
  } else if (!ResetSpace(text)) {
    return 0;
  }
  if (!CalcDataNumStack()) return 0;

  // The readings run from the strongest evidence to the weakest: one unbroken number, three
  // separated parts, two parts, and last the cuts at narrow gaps. A full date is therefore tried
  // before two of its numbers could pass as year and month.
  if (settings.no && ExtractNoSeparatorDate()) return 1;
  if (numberCount_ >= 3 && settings.omitDate != DateFormatProperty::ONLY_OMIT && ExtractThreePartsDate()) return 1;
  if (numberCount_ >= 2 && settings.omitDate != DateFormatProperty::ONLY_FULL &&
      settings.yearDigit != DateFormatProperty::ONLY_TWO && ExtractTwoPartsDate()) {
    return 1;
  }
  // Requires measured gaps: after the fallback to the input's blanks, gaps_ is incomplete and
  // threshold_ is still 0. Month names are ruled out because this search handles digits only.
  if (distances > 0 && threshold_ > 0 && settings.space && settings.readableMonth != DateFormatProperty::ALPHABET &&
      ExtractNarrowSpaceDate()) {
    return 1;
  }
  return 0;
}

}  // namespace DEC2DZarn
