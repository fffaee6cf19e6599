// Finds a printed date in an OCR G2 slot's text, checks it and rewrites it in the output form the
// date-format settings ask for, with the characters printed just before and after it.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"
#include "ocr/document_records.h"

namespace DEC2DZarn {

// The date-format settings as read at the moment of use.
struct DateFormatProperty {
  enum OmitOrFull : std::int32_t { BOTH = 0, ONLY_OMIT = 1, ONLY_FULL = 2 };
  enum MonthType : std::int32_t { MONTH_BOTH = 0, NUMBER = 1, ALPHABET = 2 };
  enum DateOrder : std::int32_t { YEAR_MONTH_DAY = 0, DAY_MONTH_YEAR = 1, MONTH_DAY_YEAR = 2 };
  enum Digit2or4 : std::int32_t { DIGIT_BOTH = 0, ONLY_TWO = 1, ONLY_FOUR = 2 };
  enum SeparatorKind : std::int32_t { NO_SEPARATOR = 0, SPACE = 1, SLASH = 2, PERIOD = 3, HYPHEN = 4 };
  enum EditableEnable : std::int32_t { NO_EDIT = 0, ENABLE = 1, DISABLE = 2 };

  // A fixed-length record: up to 16 lengths, else a range.
  struct Length {
    std::uint32_t count;
    std::uint16_t fix[16];
    std::uint16_t min;
    std::uint16_t max;
  };
  // Allowed characters per place, laid out as the setting stores them (a count, then up to 64
  // texts of a count and 64 codes; the low byte of a code is the character). The last text serves
  // every further place. A code 0 lets any other character stand there as 0 (unread).
  struct CharacterEntry {
    std::uint32_t count;
    std::uint32_t codes[64];
  };
  struct CharacterList {
    const CharacterEntry* entries;
    std::uint32_t count;
  };

  bool space = true;
  bool slash = true;
  bool other = true;
  bool no = false;
  OmitOrFull omitDate = BOTH;
  OmitOrFull omitPrevDate = BOTH;
  OmitOrFull omitNextDate = BOTH;
  MonthType readableMonth = MONTH_BOTH;
  MonthType outputMonth = MONTH_BOTH;
  DateOrder dateOrder = YEAR_MONTH_DAY;
  DateOrder outputOrder = YEAR_MONTH_DAY;
  Digit2or4 yearDigit = DIGIT_BOTH;
  SeparatorKind dateSeparator = SLASH;
  SeparatorKind prevDateSeparator = NO_SEPARATOR;
  SeparatorKind nextDateSeparator = NO_SEPARATOR;
  EditableEnable output4digitYear = NO_EDIT;
  EditableEnable outputLeft0 = NO_EDIT;
  Length prevDateLength{};
  Length nextDateLength{};
  CharacterList prevDateCharacter{nullptr, 0};
  CharacterList nextDateCharacter{nullptr, 0};
};

class DateCharacterExtractor {
 public:
  struct CharacterAndHeight {
    char character;
    std::int32_t height;
    std::int32_t record;  // index into the caller's records, -1 for a blank
  };
  struct NumberAndHeightRange {
    std::uint32_t value;
    std::int32_t smallestHeight;
    std::int32_t largestHeight;
    bool alphabetMonth;
  };
  enum SeparaterKind : std::uint8_t { kBlank = 0, kSlash = 1, kOther = 2, kDouble = 3 };

  static constexpr std::int32_t maxHeightRate = 5;
  static constexpr std::int32_t minHeightRate = 6;
  static constexpr std::int32_t defaultCharacterKind = 7;  // ALPHABET_NUMERIC_SIGN

  // Nonzero when a date was found: text then holds the output and characters the records of the
  // characters it came from. searchArea and checkArea: the date must meet the area. size: the
  // image width (the base gap is size / 128).
  int Start(const DateFormatProperty& settings, const Rectangle& searchArea, bool vertical, bool checkArea,
            bool lettersAsDigits, unsigned size, StackInterface<char>& text,
            StackInterface<CharacterOptionalData>& characters);
  void Initialize(const DateFormatProperty& settings);

 private:
  struct Number {
    NumberAndHeightRange n;
    unsigned start;   // first position in the text it was found in
    unsigned end;     // last position
    unsigned digits;  // a month name counts two
  };
  struct Date {
    unsigned year, month, day;  // values; day 0 for a year and month
    bool alphabetMonth;
    bool fourDigitYear;
    unsigned monthDigits, dayDigits;
    unsigned first, last;  // positions in the text it was found in
  };
  // The text a date was found in: the rebuilt text or the list without blanks.
  struct Text {
    const CharacterAndHeight* c;
    unsigned count;
  };

  bool SetNoSpaceDataStack(const StackInterface<char>& text, const StackInterface<CharacterOptionalData>& records);
  bool Forward() const;
  bool GetDistance(unsigned k, std::int32_t& gap) const;
  int CalcDistanceStack();  // -1 fails the extraction, 0 overlapping characters, 1 true
  bool SetNewSpace();
  bool ResetSpace(const StackInterface<char>& text);
  bool CalcDataNumStack();
  bool IsNumberCharacter(char c) const;
  int DigitOf(char c) const;
  int MonthAt(const CharacterAndHeight* c, unsigned count, unsigned i) const;

  bool HeightsAgree(const Number* numbers, unsigned count) const;
  bool MonthKindAllowed(bool alphabetMonth) const;
  bool Readable(std::uint8_t separator) const;
  bool Lost(Text text, unsigned first, unsigned last, bool before) const;
  bool ThreePartsDateIsEnable(const Number& y, const Number& m, const Number& d, Text text, unsigned first,
                              unsigned last, bool narrow, bool testBefore, bool testAfter) const;
  bool TwoPartsDateIsEnable(const Number& y, const Number& m, Text text, unsigned first, unsigned last,
                            bool testBefore, bool testAfter) const;
  bool ExtractNoSeparatorDate();
  bool ExtractThreePartsDate();
  bool ExtractTwoPartsDate();
  bool ExtractNarrowSpaceDate();
  bool ExtractNarrowSpaceDateStack(unsigned first, unsigned last);
  bool Finish(Text text, const Date& date);
  void SetOutputDate(const Date& date);
  bool SetAdditional(Text text, const Date& date, bool leading);
  bool CheckSearchRect(unsigned firstRecord, unsigned lastRecord) const;

  // Per read.
  const DateFormatProperty* settings_ = nullptr;
  StackInterface<char>* text_ = nullptr;
  StackInterface<CharacterOptionalData>* records_ = nullptr;
  Rectangle area_{};
  bool vertical_ = false;
  bool checkArea_ = false;
  bool lettersAsDigits_ = false;
  std::int32_t baseGap_ = 0;
  std::int64_t threshold_ = 0;
  bool forward_ = true;
  unsigned yearPos_ = 0, monthPos_ = 1, dayPos_ = 2;
  char separators_[3] = {};

  Array<CharacterAndHeight, 64> plain_{};   // without blanks
  unsigned plainCount_ = 0;
  Array<bool, 64> blankBefore_{};           // the reader put a blank before it
  Array<CharacterAndHeight, 64> spaced_{};  // with blanks
  unsigned spacedCount_ = 0;
  Array<std::int32_t, 63> gaps_{};
  [[maybe_unused]] Array<bool, 63> gapDefined_{};  // which gaps are known; nothing uses it yet
  Array<Number, 12> numbers_{};
  unsigned numberCount_ = 0;
  Array<std::uint8_t, 8> separatorKinds_{};
  unsigned separatorCount_ = 0;
  Array<char, 11> date_{};
  unsigned dateLength_ = 0;
  Array<char, 64> leading_{};
  Array<std::int32_t, 64> leadingRecords_{};
  unsigned leadingCount_ = 0;
  Array<char, 64> trailing_{};
  Array<std::int32_t, 64> trailingRecords_{};
  unsigned trailingCount_ = 0;
};

}  // namespace DEC2DZarn
