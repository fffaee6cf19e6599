/*
 * Turns a string of 67 four-state bars into Japan Post text. StartC accepts the upright string
 * only when its start and stop bars, its characters and its modulo 19 sum all hold; otherwise it
 * may go on to the rotated string. The characters are decoded before the sum is taken, because the
 * sum relies on every triple having a valid value. The text gathers in the label's data stack,
 * which is cleared before each try, and usedRotated is written only on success.
 */
#include "postal/japan_post_converter.h"

namespace DEC2DZarn {

namespace {
constexpr unsigned kBars = 67;
constexpr unsigned kCheckStart = 62;
constexpr unsigned kStopStart = 65;
}  // namespace

const JapanesePostConverter::Character JapanesePostConverter::table[22] = {
    {18, 0},  {1, '1'}, {4, '4'}, {2, '2'},  {5, '5'},  {0, '0'}, {7, '7'}, {255, 0}, {8, '8'},  {13, 0},  {15, 0},
    {3, '3'}, {6, '6'}, {11, 0},  {255, 0},  {12, 0},   {9, '9'}, {10, '-'}, {16, 0}, {14, 0},   {17, 0},  {255, 0}};
const char JapanesePostConverter::tableCC1[22] = {0, 'B', 'E', 'C', 'F', 'A', 'H', 0, 'I', 0, 0,
                                                  'D', 'G', 0, 0, 0, 'J', 0, 0, 0, 0, 0};
const char JapanesePostConverter::tableCC2[22] = {0, 'L', 'O', 'M', 'P', 'K', 'R', 0, 'S', 0, 0,
                                                  'N', 'Q', 0, 0, 0, 'T', 0, 0, 0, 0, 0};
const char JapanesePostConverter::tableCC3[22] = {0, 'V', 'Y', 'W', 'Z', 'U', 0, 0, 0, 0, 0,
                                                  'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

int JapanesePostConverter::Start(const StackInterface<char>& states, const StackInterface<char>& rotated,
                                 bool* usedRotated, DecodedLabel* label) {
  if (!IsEnabled()) return 0;
  return StartC(states, rotated, usedRotated, label);
}

int JapanesePostConverter::StartC(const StackInterface<char>& states, const StackInterface<char>& rotated,
                                  bool* usedRotated, DecodedLabel* label) const {
  if (states.Count() != kBars) return 0;
  label->dataStack.Clear();
  const auto it = ArrayIterator<const char>::Forward(states.first, states.top);
  if (CheckStartStop(it)) {
    // A character that is no character ends the read: the rotated string is not tried.
    if (!StateToCharacter(it, label)) return 0;
    if (CheckCheckDigit(it)) {
      *usedRotated = false;
      return 1;
    }
  }
  if (rotated.Count() != kBars) return 0;
  label->dataStack.Clear();
  const auto r = ArrayIterator<const char>::Forward(rotated.first, rotated.top);
  if (!CheckStartStop(r) || !StateToCharacter(r, label) || !CheckCheckDigit(r)) return 0;
  *usedRotated = true;
  return 1;
}

// These four bars read the same backwards, so the descenders decide the direction: in a string
// turned upside down they come out as ascenders and the test fails.
bool JapanesePostConverter::CheckStartStop(const ArrayIterator<const char>& it) const {
  return BarAt(it, 0) == kFullBar && BarAt(it, 1) == kDescender && BarAt(it, 65) == kDescender && BarAt(it, 66) == kFullBar;
}

// Since 16 and 4 both leave 1 when divided by 3, e is a multiple of 3 just when the three states
// add up to one. States 1, 0, 2 give 18, index 6 and value 7; a single state misread by one is
// refused.
unsigned JapanesePostConverter::CharacterAt(const ArrayIterator<const char>& it, unsigned p, unsigned* index) const {
  const int s0 = BarAt(it, p), s1 = BarAt(it, p + 1), s2 = BarAt(it, p + 2);
  if (s0 < 0 || s0 > 3 || s1 < 0 || s1 > 3 || s2 < 0 || s2 > 3) return 255;
  const unsigned e = static_cast<unsigned>(s0 * 16 + s1 * 4 + s2);
  if (e % 3 != 0) return 255;
  *index = e / 3;
  return table[*index].value;
}

// prev holds the value before, so a shift (11 to 13) acts on the next character only. Index 5 is a
// plain '0', but 'A' after 11, 'K' after 12 and 'U' after 13: the letter tables go by index, not
// by value.
bool JapanesePostConverter::StateToCharacter(const ArrayIterator<const char>& it, DecodedLabel* label) const {
  unsigned prev = 0, characters = 0;
  for (unsigned p = 2; p < kStopStart; p += 3) {
    unsigned index = 0;
    const unsigned v = CharacterAt(it, p, &index);
    if (v == 255) return false;
    if (p == kCheckStart) {
      if (!AddCheckDigitChar(v, label)) return false;
      break;
    }
    if (v <= 10) {
      char c = 0;
      if (prev <= 10) {
        c = table[index].character;
      } else if (prev <= 13) {
        // A shift with no letter for what follows (a hyphen, or 6-9 after CC3) is no character.
        c = (prev == 11 ? tableCC1 : prev == 12 ? tableCC2 : tableCC3)[index];
        if (c == 0) return false;
      }
      if (c != 0 && !label->Append(c)) return false;
      characters += c != 0;
    }
    prev = v;
  }
  // Control codes and fillers only: a string of full bars passed the check with no text at all.
  if (characters == 0) return false;
  if (!Style(label)) return false;
  label->SetIdentifier(SYMBOLOGY_JAPAN_POST);
  return true;
}

// The check character is part of the sum: data adding up to 50 needs a check value of 7, as 57 is
// 3 times 19.
bool JapanesePostConverter::CheckCheckDigit(const ArrayIterator<const char>& it) const {
  unsigned sum = 0, index = 0;
  for (unsigned p = 2; p < kStopStart; p += 3) sum += CharacterAt(it, p, &index);
  return sum % 19 == 0;
}

bool JapanesePostConverter::AddCheckDigitChar(unsigned value, DecodedLabel* label) const {
  if (!TransmitCheck()) return true;
  // Digits as themselves, the hyphen as '-', CC1-CC8 as 'a'-'h': one character, so that the
  // delimiter before the last character still sets it apart.
  const char c = value <= 9 ? static_cast<char>('0' + value) : value == 10 ? '-' : static_cast<char>('a' + (value - 11));
  return label->Append(c);
}

// The check character must be in the text by now, since DelimitBeforeLast sets apart whatever
// stands last.
bool JapanesePostConverter::Style(DecodedLabel* label) const {
  if (!DelimitersOn()) return true;
  if (!InsertDelimiter(Delimiter(), 7, label)) return false;
  return !TransmitCheck() || DelimitBeforeLast(label);
}

}  // namespace DEC2DZarn
