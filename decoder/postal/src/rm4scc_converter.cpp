/*
 * Decodes two bar codes whose characters are four bars each, two of them with an upper half and
 * two with a lower half. UKPostalConverter requires a start and a stop bar, derives row and column
 * of each character from the bars and verifies a check character. NetherlandPostKIXCodeConverter
 * has neither frame nor check character; it looks characters up in a table built at compile time
 * and relies on the order of digits and letters. Both try the bars as given before the rotated
 * ones and write usedRotated only on success.
 */
#include "postal/rm4scc_converter.h"

namespace DEC2DZarn {

namespace {

constexpr char kCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The character of row r and column c has upper halves on the bars that spell r in weights 4, 2, 1
// (row 6 marks bars 0 and 1, 4 + 2; every row has two marked bars, the fourth bar filling in), and
// the same for the lower halves and the column.
struct KixTable {
  // The index is the four states read as a base-4 number, divided by 3. A missing upper half adds
  // 2 to a state and a missing lower half adds 1, and a character lacks two of each, so its states
  // sum to 6 and the number is divisible by 3. The largest number, 255, gives index 85, hence 86
  // entries.
  NetherlandPostKIXCodeConverter::Character entry[86];
  constexpr KixTable() : entry{} {
    for (auto& e : entry) e = {255, 0};
    for (unsigned row = 1; row <= 6; ++row) {
      for (unsigned column = 1; column <= 6; ++column) {
        unsigned e = 0;
        for (unsigned bar = 0; bar < 4; ++bar) {
          const bool up = Marked(row, bar), down = Marked(column, bar);
          const unsigned s = up ? (down ? 0 : 1) : (down ? 2 : 3);
          e = e * 4 + s;
        }
        // Row 1, column 1 is '0': both mark bars 2 and 3, so the states 3, 3, 0, 0 make e = 240
        // and entry 80. Kind 0 is a digit, 2 the letter X and 1 another letter.
        const char c = kCharacters[(row - 1) * 6 + column - 1];
        entry[e / 3] = {static_cast<unsigned char>(c <= '9' ? 0 : c == 'X' ? 2 : 1), c};
      }
    }
  }
  // Bars 0-2 carry weights 4, 2, 1; bar 3 is marked when the first three hold one mark only.
  static constexpr bool Marked(unsigned value, unsigned bar) {
    const unsigned marks = ((value >> 2) & 1) + ((value >> 1) & 1) + (value & 1);
    return bar < 3 ? ((value >> (2 - bar)) & 1) != 0 : marks == 1;
  }
};

constexpr KixTable kKixTable;

}  // namespace

const char UKPostalConverter::table[37] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const NetherlandPostKIXCodeConverter::Character (&NetherlandPostKIXCodeConverter::table)[86] = kKixTable.entry;

int UKPostalConverter::Start(const StackInterface<char>& states, const StackInterface<char>& rotated, bool* usedRotated,
                             DecodedLabel* label) {
  if (!IsEnabled()) return 0;
  return StartC(states, rotated, usedRotated, label);
}

int UKPostalConverter::StartC(const StackInterface<char>& states, const StackInterface<char>& rotated, bool* usedRotated,
                              DecodedLabel* label) const {
  const unsigned n = states.Count();
  // At least one data character before the check character.
  if (n < 10 || (n - 2) % 4 != 0 || rotated.Count() != n) return 0;
  label->dataStack.Clear();
  const auto it = ArrayIterator<const char>::Forward(states.first, states.top);
  // An unreadable group ends the attempt at once, while a missing frame or a wrong check character
  // leads on to the rotated bars.
  if (CheckStartStop(n, it)) {
    if (!StateToCharacter(n, it, label)) return 0;
    if (CheckCheckDigit(n, it)) {
      *usedRotated = false;
      return 1;
    }
  }
  label->dataStack.Clear();
  const auto r = ArrayIterator<const char>::Forward(rotated.first, rotated.top);
  if (!CheckStartStop(n, r) || !StateToCharacter(n, r, label) || !CheckCheckDigit(n, r)) return 0;
  *usedRotated = true;
  return 1;
}

bool UKPostalConverter::CheckStartStop(unsigned n, const ArrayIterator<const char>& it) const {
  return BarAt(it, 0) == kAscender && BarAt(it, n - 1) == kFullBar;
}

bool UKPostalConverter::RowColumn(const ArrayIterator<const char>& it, unsigned p, unsigned* row, unsigned* column) const {
  unsigned tops = 0, bottoms = 0, r = 0, c = 0;
  for (unsigned j = 0; j < 4; ++j) {
    const int s = BarAt(it, p + j);
    if (s < 0 || s > 3) return false;
    unsigned top = 0, bottom = 0;
    SplitTopAndBottom(static_cast<unsigned>(s), &top, &bottom);
    tops += top, bottoms += bottom;
    if (j < 3) r = r * 2 + top, c = c * 2 + bottom;
  }
  // Two marks among four bars put one or two of them on the first three, so r and c come out
  // between 1 and 6. The fourth bar serves only the count.
  if (tops != 2 || bottoms != 2) return false;
  *row = r, *column = c;
  return r >= 1 && r <= 6 && c >= 1 && c <= 6;
}

bool UKPostalConverter::StateToCharacter(unsigned n, const ArrayIterator<const char>& it, DecodedLabel* label) const {
  for (unsigned p = 1; p + 1 < n; p += 4) {
    unsigned row = 0, column = 0;
    if (!RowColumn(it, p, &row, &column)) return false;
    // Row 3 and column 5 give index 16, the letter G.
    const char c = table[(row - 1) * 6 + column - 1];
    if (p + 3 == n - 2) {
      if (TransmitCheck() && !label->Append(c)) return false;
      break;
    }
    if (!label->Append(c)) return false;
  }
  if (!Style(label)) return false;
  label->SetIdentifier(SYMBOLOGY_UK_POSTAL);
  return true;
}

bool UKPostalConverter::CheckCheckDigit(unsigned n, const ArrayIterator<const char>& it) const {
  unsigned rows = 0, columns = 0, row = 0, column = 0;
  // The loop stops short of the last group, which starts at n - 5 and is the check character.
  for (unsigned p = 1; p + 5 < n; p += 4) {
    if (!RowColumn(it, p, &row, &column)) return false;
    rows += row, columns += column;
  }
  if (!RowColumn(it, n - 5, &row, &column)) return false;
  // The check character's row and column must equal the data sums modulo 6, with 6 standing for 0.
  // Data rows adding up to 20 need check row 2, as 24 % 6 is 0. Adding 6 first keeps the unsigned
  // difference from wrapping.
  return (rows + 6 - row) % 6 == 0 && (columns + 6 - column) % 6 == 0;
}

bool UKPostalConverter::Style(DecodedLabel* label) const {
  if (!DelimitersOn()) return true;
  if (!InsertDelimiter(Delimiter(), 6, label)) return false;
  return !TransmitCheck() || DelimitBeforeLast(label);
}

int NetherlandPostKIXCodeConverter::Start(const StackInterface<char>& states, const StackInterface<char>& rotated,
                                          bool* usedRotated, DecodedLabel* label) {
  if (!IsEnabled()) return 0;
  return StartC(states, rotated, usedRotated, label);
}

int NetherlandPostKIXCodeConverter::StartC(const StackInterface<char>& states, const StackInterface<char>& rotated,
                                           bool* usedRotated, DecodedLabel* label) const {
  const unsigned n = states.Count();
  // These are 7 to 18 characters; 18 just holds four digits, two letters, five digits, an X and
  // six suffix characters.
  if (n < 28 || n > 72 || n % 4 != 0 || rotated.Count() != n) return 0;
  label->dataStack.Clear();
  const auto it = ArrayIterator<const char>::Forward(states.first, states.top);
  if (!StateToCharacter(it, label)) return 0;
  // With no frame or check character, the format alone decides whether this direction is accepted
  // or the rotated bars are tried.
  if (CheckFormat(it)) {
    *usedRotated = false;
    return 1;
  }
  label->dataStack.Clear();
  const auto r = ArrayIterator<const char>::Forward(rotated.first, rotated.top);
  if (!StateToCharacter(r, label) || !CheckFormat(r)) return 0;
  *usedRotated = true;
  return 1;
}

namespace {

// The table entry of the four bars from p; nullptr when they are no character.
const NetherlandPostKIXCodeConverter::Character* KixCharacter(const ArrayIterator<const char>& it, unsigned p) {
  unsigned e = 0;
  for (unsigned j = 0; j < 4; ++j) {
    const int s = BarAt(it, p + j);
    if (s < 0 || s > 3) return nullptr;
    e = e * 4 + static_cast<unsigned>(s);
  }
  if (e % 3 != 0) return nullptr;
  const auto* c = &NetherlandPostKIXCodeConverter::table[e / 3];
  // Some multiples of 3 are no character either, such as four full bars with e = 0; their entries
  // keep character 0.
  return c->character != 0 ? c : nullptr;
}

}  // namespace

bool NetherlandPostKIXCodeConverter::StateToCharacter(const ArrayIterator<const char>& it, DecodedLabel* label) const {
  const unsigned n = static_cast<unsigned>(it.last - it.first) + 1;
  for (unsigned p = 0; p + 4 <= n; p += 4) {
    const Character* c = KixCharacter(it, p);
    if (c == nullptr || !label->Append(c->character)) return false;
  }
  if (!Style(label)) return false;
  label->SetIdentifier(SYMBOLOGY_NETHERLANDS_KIX);
  return true;
}

bool NetherlandPostKIXCodeConverter::CheckFormat(const ArrayIterator<const char>& it) const {
  const unsigned n = static_cast<unsigned>(it.last - it.first) + 1;
  unsigned digits = 0, suffix = 0;
  bool inSuffix = false;
  for (unsigned i = 0; i * 4 + 4 <= n; ++i) {
    const Character* c = KixCharacter(it, i * 4);
    if (c == nullptr) return false;
    if (i < 4) {
      if (c->kind != 0) return false;
    } else if (i < 6) {
      // An X here counts as a letter and does not open the suffix.
      if (c->kind == 0) return false;
    } else if (inSuffix) {
      // After the X, up to six characters of either sort may follow.
      if (++suffix > 6) return false;
    } else if (c->kind == 0) {
      ++digits;
    } else if (c->kind == 2 && digits <= 5) {
      inSuffix = true;
    } else {
      return false;
    }
  }
  return true;
}

bool NetherlandPostKIXCodeConverter::Style(DecodedLabel* label) const {
  return !DelimitersOn() || InsertDelimiter(Delimiter(), 6, label);
}

}  // namespace DEC2DZarn
