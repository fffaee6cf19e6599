/*
 * Exercises DateCharacterExtractor, which looks for a date in a line of OCR text, rewrites it in
 * the requested order and trims the character records to match, or returns 0. Line turns a printed
 * string into the two stacks the extractor takes, Settings fills in the orders and the separator,
 * and Extract runs a fresh extractor that edits both stacks in place. The tests then read the
 * result back from the same Line, so each extraction needs a new one. A table covers the written
 * forms of a date, separate tests cover its surroundings, and a seeded random run checks the
 * bounds.
 */
#include "ocr/date_extraction.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace date_extraction_test {
namespace {

using namespace DEC2DZarn;
using P = DateFormatProperty;

// A printed line: characters 12 x 20 px at a pitch of 14; a blank in the text is a gap of 22 px,
// a '_' a narrow gap of 12 px that the reader wrote as a blank too.
struct Line {
  // The stacks write into these two vectors, so the vectors must not be resized or reallocated
  // once the constructor has run.
  std::vector<char> text;
  std::vector<CharacterOptionalData> records;
  StackInterface<char> textStack;
  StackInterface<CharacterOptionalData> recordStack;

  // A blank goes into the text stack only, so after the first blank a character's index in the
  // text is higher than its index in the records. The 64 record slots are just enough for the
  // 64-character line used further down.
  explicit Line(const std::string& printed) : text(128), records(64) {
    textStack = StackInterface<char>::Over(text.data(), 128);
    recordStack = StackInterface<CharacterOptionalData>::Over(records.data(), 64);
    int x = 20;
    for (char c : printed) {
      if (c == ' ' || c == '_') {
        // Added to the pitch of 14 already applied after the previous character. For ' ' the next
        // cell starts 34 px after the last one, which is 12 px wide, leaving 22 px; for '_' it
        // starts 24 px after, leaving 12.
        x += c == ' ' ? 20 : 10;
        textStack.Push(' ');
        continue;
      }
      CharacterOptionalData r{};
      r.character = c;
      r.correlation = 60000;
      // Corners run clockwise from the top left, with y growing downwards.
      r.corners[0] = {x, 100};
      r.corners[1] = {x + 12, 100};
      r.corners[2] = {x + 12, 120};
      r.corners[3] = {x, 120};
      r.width = 12;
      r.height = 20;
      recordStack.Push(r);
      textStack.Push(c);
      x += 14;
    }
  }
  // Built with an explicit length, because the text may hold bytes of 0 for unread characters.
  std::string Text() const { return std::string(text.data(), textStack.Count()); }
};

// Returns what Start returns: 0 for a refusal, anything else for a date found. On success the
// caller's line holds the formatted date instead of the printed text.
int Extract(const P& settings, Line& line, bool lettersAsDigits = false, bool checkArea = false,
            Rectangle area = {0, 0, 639, 479}) {
  DateCharacterExtractor extractor;
  return extractor.Start(settings, area, false, checkArea, lettersAsDigits, 640, line.textStack, line.recordStack);
}

P Settings(P::DateOrder order, P::DateOrder output, P::SeparatorKind separator) {
  P s;
  s.dateOrder = order;
  s.outputOrder = output;
  s.dateSeparator = separator;
  return s;
}

struct Case {
  const char* name;
  // A std::string rather than a char pointer, since some inputs contain a byte 0 that would
  // otherwise end them early.
  std::string printed;
  P settings;
  const char* expected;  // nullptr: refused
};

TEST(DateExtraction, WrittenCases) {
  P ymdToDmy = Settings(P::YEAR_MONTH_DAY, P::DAY_MONTH_YEAR, P::PERIOD);
  P dmy = Settings(P::DAY_MONTH_YEAR, P::DAY_MONTH_YEAR, P::SLASH);
  P dmyNumber = dmy;
  dmyNumber.outputMonth = P::NUMBER;
  P mdyToDmy = Settings(P::MONTH_DAY_YEAR, P::DAY_MONTH_YEAR, P::SLASH);
  P ymd = Settings(P::YEAR_MONTH_DAY, P::YEAR_MONTH_DAY, P::SLASH);
  P dmyFull = Settings(P::DAY_MONTH_YEAR, P::DAY_MONTH_YEAR, P::SLASH);
  // ONLY_FULL demands day, month and year. With the default setting the same damaged input can
  // still give a shorter date, as the "12/2024" case shows.
  dmyFull.omitDate = P::ONLY_FULL;
  P ymdFull = ymd;
  ymdFull.omitDate = P::ONLY_FULL;
  P joined = ymd;
  // Allows digits that run together without separators, such as 20240115.
  joined.no = true;
  P joinedFour = joined;
  joinedFour.yearDigit = P::ONLY_FOUR;
  // ENABLE expands 24 to 2024 and DISABLE shortens 2024 to 24; the default leaves the year as long
  // as it was printed.
  P fourOut = ymd;
  fourOut.output4digitYear = P::ENABLE;
  P twoOut = ymd;
  twoOut.output4digitYear = P::DISABLE;

  // The byte 0 next to a digit stands for a character that could not be read and may be the
  // missing half of a number. A day 5 after it could be 15 or 25, and a day 3 before it could be
  // 30 or 31, so the full date is refused. No day has 4 as its first of two digits, so 2024/12/4
  // stands.
  const Case cases[] = {
      {"slashes, day first out", "2024/03/05", ymdToDmy, "05.03.2024"},
      {"month name as number", "24 MAR 2025", dmyNumber, "24/03/2025"},
      {"month name kept", "24 MAR 2025", dmy, "24/MAR/2025"},
      {"first part two digits, others drop a zero", "3/5/2024", mdyToDmy, "05/3/2024"},
      {"a four-digit year keeps its zero", "1/5/2005", mdyToDmy, "05/1/2005"},
      {"one-digit day first after an unread character", std::string(1, '\0') + "5/12/2024", dmyFull, nullptr},
      {"the same without it", "5/12/2024", dmyFull, "05/12/2024"},
      {"one-digit day 1-3 last before an unread character", "2024/12/3" + std::string(1, '\0'), ymdFull, nullptr},
      {"day 4 last before an unread character", "2024/12/4" + std::string(1, '\0'), ymdFull, "2024/12/4"},
      {"without the day the year and month stand", std::string(1, '\0') + "5/12/2024",
       Settings(P::DAY_MONTH_YEAR, P::DAY_MONTH_YEAR, P::SLASH), "12/2024"},
      {"eight digits", "20240115", joined, "2024/01/15"},
      {"six digits: no year 2401, so YYMMDD", "240115", joined, "24/01/15"},
      {"six digits with four-digit years only", "240115", joinedFour, nullptr},
      {"six digits as year and month", "202401", joined, "2024/01"},
      {"narrow spaces split a run", "2024_01_15", ymd, "2024/01/15"},
      {"2100 refused", "2100/01/15", ymd, nullptr},
      {"1999 refused", "1999/01/15", ymd, nullptr},
      {"24 is 2024", "24/03/05", fourOut, "2024/03/05"},
      {"a four-digit year shortened on request", "2024/03/05", twoOut, "24/03/05"},
      {"month 13 refused", "2024/13/05", ymd, nullptr},
      {"year and month", "2024/03", ymd, "2024/03"},
  };
  for (const Case& c : cases) {
    Line line(c.printed);
    // Taken before the call because Extract overwrites the stack; a refusal must leave the text
    // exactly as it was.
    const std::string before = line.Text();
    const int found = Extract(c.settings, line);
    if (c.expected == nullptr) {
      EXPECT_EQ(found, 0) << c.name << ": " << line.Text();
      EXPECT_EQ(line.Text(), before) << c.name;
    } else {
      EXPECT_NE(found, 0) << c.name;
      EXPECT_EQ(line.Text(), c.expected) << c.name;
    }
  }
}

TEST(DateExtraction, SeparatorsMustBeReadable) {
  P s = Settings(P::YEAR_MONTH_DAY, P::YEAR_MONTH_DAY, P::HYPHEN);
  // Only the slash is switched off, so the same date is refused with slashes and accepted with
  // hyphens.
  s.slash = false;
  Line slashes("2024/03/05");
  EXPECT_EQ(Extract(s, slashes), 0);
  Line dashes("2024-03-05");
  EXPECT_NE(Extract(s, dashes), 0);
  EXPECT_EQ(dashes.Text(), "2024-03-05");
  // Mixed separators are never one date.
  P full = Settings(P::YEAR_MONTH_DAY, P::YEAR_MONTH_DAY, P::SLASH);
  // Asks for all three parts, so that a year and month taken from one side of the mixed separators
  // could not count as a success.
  full.omitDate = P::ONLY_FULL;
  Line mixed("2024-03/05");
  EXPECT_EQ(Extract(full, mixed), 0);
}

P::CharacterEntry Entry(const std::string& s) {
  P::CharacterEntry e{};
  e.count = static_cast<std::uint32_t>(s.size());
  // The cast to unsigned char keeps a negative char from being sign-extended into the upper bits
  // of the code. Because the loop runs to size(), a byte 0 in the string becomes an entry of its
  // own.
  for (std::size_t i = 0; i < s.size(); ++i) e.codes[i] = 0x100u | static_cast<unsigned char>(s[i]);
  return e;
}

TEST(DateExtraction, LeadingCharacters) {
  static const P::CharacterEntry digits[] = {Entry("0123456789")};
  P s = Settings(P::YEAR_MONTH_DAY, P::YEAR_MONTH_DAY, P::SLASH);
  // The settings object is changed step by step through this test, so the order of the blocks
  // matters: BOTH, set for the second line, still holds for all the lines after it.
  s.prevDateSeparator = P::SPACE;

  // Required and absent: refused. Optional and absent: accepted without.
  s.omitPrevDate = P::ONLY_FULL;
  Line bare("2024/03/05");
  EXPECT_EQ(Extract(s, bare), 0);
  s.omitPrevDate = P::BOTH;
  Line bare2("2024/03/05");
  EXPECT_NE(Extract(s, bare2), 0);
  EXPECT_EQ(bare2.Text(), "2024/03/05");

  // A fixed count of 3 with two characters that pass: refused; when the first fails, accepted
  // without leading characters.
  s.prevDateCharacter = {digits, 1};
  s.prevDateLength.count = 1;
  s.prevDateLength.fix[0] = 3;
  Line two("12 2024/03/05");
  EXPECT_EQ(Extract(s, two), 0);
  Line failing("X2 2024/03/05");
  EXPECT_NE(Extract(s, failing), 0);
  EXPECT_EQ(failing.Text(), "2024/03/05");

  // Three that pass are kept with the separator; the records run from the first of them.
  Line three("123 2024/03/05");
  EXPECT_NE(Extract(s, three), 0);
  EXPECT_EQ(three.Text(), "123 2024/03/05");
  // Three leading characters plus the ten of the date. The blank between them is in the text,
  // which has 14 characters, but has no record.
  EXPECT_EQ(three.recordStack.Count(), 13u);
  EXPECT_EQ(three.recordStack[0].character, '1');

  // A list with code 0 lets a foreign character stand as 0.
  static const P::CharacterEntry withUnread[] = {Entry(std::string("123") + '\0')};
  s.prevDateCharacter = {withUnread, 1};
  Line foreign("1X3 2024/03/05");
  ASSERT_NE(Extract(s, foreign), 0);
  EXPECT_EQ(foreign.Text(), std::string("1") + '\0' + "3 2024/03/05");
}

TEST(DateExtraction, TrailingCharacters) {
  static const P::CharacterEntry letters[] = {Entry("ABCDEFGHIJKLMNOPQRSTUVWXYZ")};
  P s = Settings(P::YEAR_MONTH_DAY, P::YEAR_MONTH_DAY, P::SLASH);
  s.nextDateCharacter = {letters, 1};
  s.nextDateSeparator = P::HYPHEN;
  Line lot("2024/03/05 LOT");
  ASSERT_NE(Extract(s, lot), 0);
  // The printed blank is replaced by the configured hyphen, which gets no record: 10 for the date
  // and 3 for LOT make 13.
  EXPECT_EQ(lot.Text(), "2024/03/05-LOT");
  EXPECT_EQ(lot.recordStack.Count(), 13u);
  EXPECT_EQ(lot.recordStack[12].character, 'T');

  s.omitNextDate = P::ONLY_OMIT;
  Line omitted("2024/03/05 LOT");
  ASSERT_NE(Extract(s, omitted), 0);
  EXPECT_EQ(omitted.Text(), "2024/03/05");

  // A digit where letters must stand after a letter that passed: the full date is refused.
  s.omitNextDate = P::BOTH;
  // Without this a shorter date could still be accepted, and the refusal would not show.
  s.omitDate = P::ONLY_FULL;
  Line mixed("2024/03/05 L9T");
  EXPECT_EQ(Extract(s, mixed), 0);
}

TEST(DateExtraction, RecordsFollowTheDate) {
  P s = Settings(P::YEAR_MONTH_DAY, P::YEAR_MONTH_DAY, P::SLASH);
  // The line starts with 13 records. The three of EXP must go, so that record 0 belongs to the
  // first digit of the year.
  Line line("EXP 20Z4/03/05");
  ASSERT_NE(Extract(s, line), 0);
  EXPECT_EQ(line.Text(), "2024/03/05");
  ASSERT_EQ(line.recordStack.Count(), 10u);
  EXPECT_EQ(line.recordStack[0].character, '2');
  // The record is rewritten along with the text, and this happens although lettersAsDigits is off.
  EXPECT_EQ(line.recordStack[2].character, '2');  // 'Z' read as 2
  EXPECT_EQ(line.recordStack[9].character, '5');
}

TEST(DateExtraction, LettersAsDigitsOnlyWhenAsked) {
  P s = Settings(P::YEAR_MONTH_DAY, P::YEAR_MONTH_DAY, P::SLASH);
  // Unlike the 'Z' above, an 'O' counts as 0 only when lettersAsDigits is passed as true.
  Line plain("2O24/O3/O5");
  EXPECT_EQ(Extract(s, plain), 0);
  Line dotted("2O24/O3/O5");
  ASSERT_NE(Extract(s, dotted, true), 0);
  EXPECT_EQ(dotted.Text(), "2024/03/05");
  EXPECT_EQ(dotted.recordStack[1].character, '0');
}

TEST(DateExtraction, SearchAreaAndEmptyText) {
  P s = Settings(P::YEAR_MONTH_DAY, P::YEAR_MONTH_DAY, P::SLASH);
  Line inside("2024/03/05");
  EXPECT_NE(Extract(s, inside, false, true, {0, 0, 639, 479}), 0);
  Line outside("2024/03/05");
  // The line covers x 20 to 158 and y 100 to 120, so an area starting at 300, 300 contains none of
  // it.
  EXPECT_EQ(Extract(s, outside, false, true, {300, 300, 639, 479}), 0);
  Line empty("");
  EXPECT_EQ(Extract(s, empty), 0);
}

TEST(DateExtraction, SixtyFourCharactersRefused) {
  P s = Settings(P::YEAR_MONTH_DAY, P::YEAR_MONTH_DAY, P::SLASH);
  const std::string date = "2024/03/05";
  // The date's 10 characters plus 53 letters make 63, the longest line accepted here; one more
  // letter and the same date is refused.
  Line fits(date + std::string(53, 'A'));  // 63 characters
  EXPECT_NE(Extract(s, fits), 0);
  EXPECT_EQ(fits.Text(), date);
  Line full(date + std::string(54, 'A'));  // 64
  EXPECT_EQ(Extract(s, full), 0);
}

// Random texts with random cells under every setting mix: the extractor stays within its tables
// and the caller's stacks, and whatever it delivers fits them (run under ASan too).
TEST(DateExtraction, RandomTextsStayInBounds) {
  // The fixed seed gives the same sequence of numbers on every run, so a failing round can be
  // repeated.
  std::mt19937 rng(20241214);
  const char alphabet[] = "0123456789/-. ZOBDSIJQMARJANDECNOV\0";
  static const P::CharacterEntry list[] = {Entry("0123456789ABC")};
  for (int round = 0; round < 20000; ++round) {
    P s;
    s.space = rng() & 1, s.slash = rng() & 1, s.other = rng() & 1, s.no = rng() & 1;
    s.omitDate = static_cast<P::OmitOrFull>(rng() % 3);
    s.omitPrevDate = static_cast<P::OmitOrFull>(rng() % 3);
    s.omitNextDate = static_cast<P::OmitOrFull>(rng() % 3);
    s.readableMonth = static_cast<P::MonthType>(rng() % 3);
    s.outputMonth = static_cast<P::MonthType>(rng() % 3);
    s.dateOrder = static_cast<P::DateOrder>(rng() % 3);
    s.outputOrder = static_cast<P::DateOrder>(rng() % 3);
    s.yearDigit = static_cast<P::Digit2or4>(rng() % 3);
    s.dateSeparator = static_cast<P::SeparatorKind>(rng() % 5);
    s.prevDateSeparator = static_cast<P::SeparatorKind>(rng() % 5);
    s.nextDateSeparator = static_cast<P::SeparatorKind>(rng() % 5);
    s.output4digitYear = static_cast<P::EditableEnable>(rng() % 3);
    s.outputLeft0 = static_cast<P::EditableEnable>(rng() % 3);
    s.prevDateLength.count = rng() % 2;
    s.prevDateLength.fix[0] = static_cast<std::uint16_t>(rng() % 5);
    s.nextDateLength.min = static_cast<std::uint16_t>(rng() % 3);
    s.prevDateCharacter = {list, static_cast<std::uint32_t>(rng() % 2)};
    s.nextDateCharacter = {list, static_cast<std::uint32_t>(rng() % 2)};

    // Lengths run from 0 to 69, so the rounds include empty texts and texts beyond the
    // 63-character limit.
    const unsigned n = rng() % 70;
    // Sized to the text plus one slot instead of a generous fixed capacity, so a write even
    // slightly past the end leaves the allocation and ASan reports it. The extra slot also keeps
    // the vectors non-empty when n is 0.
    std::vector<char> text(n + 1);
    std::vector<CharacterOptionalData> records(n + 1);
    auto textStack = StackInterface<char>::Over(text.data(), n + 1);
    auto recordStack = StackInterface<CharacterOptionalData>::Over(records.data(), n + 1);
    int x = static_cast<int>(rng() % 600);
    for (unsigned i = 0; i < n; ++i) {
      // The minus 1 drops only the terminator the compiler adds; the \0 written in the literal
      // stays in the draw as an unread character.
      const char c = alphabet[rng() % (sizeof alphabet - 1)];
      textStack.Push(c);
      if (c == ' ') continue;
      CharacterOptionalData r{};
      r.character = c;
      // Width and height may be 0, which exercises code that divides by or compares cell sizes.
      const int w = static_cast<int>(rng() % 20), h = static_cast<int>(rng() % 30);
      const int y = static_cast<int>(rng() % 400);
      r.corners[0] = {x, y}, r.corners[1] = {x + w, y}, r.corners[2] = {x + w, y + h}, r.corners[3] = {x, y + h};
      r.width = w, r.height = h;
      recordStack.Push(r);
      // Steps from -8 to 31 px, so neighbouring cells can overlap, run backwards or pass the image
      // width of 640.
      x += static_cast<int>(rng() % 40) - 8;
    }
    DateCharacterExtractor extractor;
    const Rectangle area{static_cast<int>(rng() % 300), 0, 639, 479};
    // Random input has no known right answer, so only the stack counts are checked, and only when
    // a date is delivered.
    if (extractor.Start(s, area, rng() & 1, rng() & 1, rng() & 1, 640, textStack, recordStack)) {
      ASSERT_LE(textStack.Count(), n + 1);
      ASSERT_LE(recordStack.Count(), n + 1);
    }
  }
}

}  // namespace
}  // namespace date_extraction_test
