/*
 * Turns the bar states of a 37, 52 or 67-bar symbol into label text. Start picks the reading whose
 * start and stop bars fit, and DecodeRS corrects it and hands back one value from 0 to 3 per inner
 * bar; the later steps work on these values instead of the bars. The label grows front to back,
 * ten digits, customer part, check symbols, and the delimiter positions in Style rest on that
 * order.
 */
#include "postal/australia_post_converter.h"

namespace DEC2DZarn {

// Indexed by 4a + b for a pair of values: (1, 2) gives entry 6, '5'. A zero entry is no digit and
// makes StateToCharacter refuse the symbol.
const char AustralianPostalConverter::tableN[16] = {'0', '1', '2', 0, '3', '4', '5', 0, '6', '7', '8', 0, '9', 0, 0, 0};
// Indexed by 16a + 4b + c for three values: (1, 0, 0) gives entry 16, 'J'. All 64 combinations
// have a character, so this lookup cannot fail.
const char AustralianPostalConverter::tableC[64] = {
    'A', 'B', 'C', ' ', 'D', 'E', 'F', '#', 'G', 'H', 'I', 'a', 'b', 'c', 'd', 'e', 'J', 'K', 'L', 'f', 'M', 'N',
    'O', 'g', 'P', 'Q', 'R', 'h', 'i', 'j', 'k', 'l', 'S', 'T', 'U', 'm', 'V', 'W', 'X', 'n', 'Y', 'Z', '0', 'o',
    'p', 'q', 'r', 's', '1', '2', '3', 't', '4', '5', '6', 'u', '7', '8', '9', 'v', 'w', 'x', 'y', 'z'};

int AustralianPostalConverter::Start(const StackInterface<char>& states, const StackInterface<char>& rotated,
                                     bool* usedRotated, DecodedLabel* label) {
  if (!IsEnabled()) return 0;
  const unsigned n = states.Count();
  if ((n != 37 && n != 52 && n != 67) || rotated.Count() != n) return 0;
  label->dataStack.Clear();
  auto it = ArrayIterator<const char>::Forward(states.first, states.top);
  bool useRotated = false;
  // Only the start and stop bars choose the orientation.
  if (!CheckStartStop(n, it)) {
    label->dataStack.Clear();
    it = ArrayIterator<const char>::Forward(rotated.first, rotated.top);
    if (!CheckStartStop(n, it)) return 0;
    useRotated = true;
  }
  std::uint16_t values[kMaxBars - 4];
  // The other reading is not tried once the frame has fitted. After a 0 the label may hold part of
  // the text, and *usedRotated is unchanged.
  if (!DecodeRS(n, it, values) || !StateToCharacter(n, values, label)) return 0;
  *usedRotated = useRotated;
  return 1;
}

bool AustralianPostalConverter::CheckStartStop(unsigned n, const ArrayIterator<const char>& it) const {
  return BarAt(it, 0) == kAscender && BarAt(it, 1) == kTracker && BarAt(it, n - 2) == kAscender &&
         BarAt(it, n - 1) == kTracker;
}

bool AustralianPostalConverter::DecodeRS(unsigned n, const ArrayIterator<const char>& it, std::uint16_t* values) {
  // 37, 52 and 67 bars give 11, 16 and 21 symbols, the last filling the array; the final four are
  // check symbols.
  const unsigned m = (n - 4) / 3;
  std::uint16_t symbols[21];
  for (unsigned j = 0; j < m; ++j) {
    unsigned s = 0;
    for (unsigned i = 0; i < 3; ++i) {
      const int b = BarAt(it, 2 + 3 * j + i);
      if (b < 0 || b > 3) return false;
      // Three bars are the base-4 digits of a symbol: 1, 2, 3 give 27. The split after the
      // correction undoes this: 27 / 16 = 1, 27 / 4 % 4 = 2, 27 % 4 = 3.
      s = s * 4 + static_cast<unsigned>(b);
    }
    symbols[j] = static_cast<std::uint16_t>(s);
  }
  int erasures[1] = {0};
  int corrected = 0;
  // Up to two symbol errors. A string misread in three symbols (a turned symbol's customer field)
  // lies within two of another codeword often enough that a two-symbol correction stands only on a
  // second measurement of the same string (NeedsSecondMeasurement).
  corrections_ = 0;
  if (!rs_.CorrectErrors(symbols, static_cast<int>(m), static_cast<int>(m - 4), 0, erasures, 0, corrected)) return false;
  corrections_ = corrected;
  for (unsigned j = 0; j < m; ++j) {
    values[3 * j] = static_cast<std::uint16_t>(symbols[j] / 16);
    values[3 * j + 1] = static_cast<std::uint16_t>((symbols[j] / 4) % 4);
    values[3 * j + 2] = static_cast<std::uint16_t>(symbols[j] % 4);
  }
  return true;
}

bool AustralianPostalConverter::StateToCharacter(unsigned n, const std::uint16_t* values, DecodedLabel* label) const {
  const auto pair = [values](unsigned i) { return tableN[(values[i] * 4 + values[i + 1]) & 15]; };
  for (unsigned i = 0; i < 20; i += 2) {
    const char c = pair(i);
    if (c == 0 || !label->Append(c)) return false;
  }
  if (n == 37) {
    // Values 0-19 are the digits and 21-32 the check symbols, which leaves this one as filler.
    if (values[20] != kTracker) return false;
  } else if (!settings_->transmitRawData.Bool()) {
    switch (settings_->outputFormat.Enum()) {
      case kAustralianAlphanumeric: {
        // The customer part has 16 values (20-35) in 52 bars and 31 (20-50) in 67. Triples leave
        // one value over in both, pairs only in the longer.
        const unsigned triples = n == 52 ? 5 : 10;
        for (unsigned t = 0; t < triples; ++t) {
          const unsigned i = 20 + 3 * t;
          if (!label->Append(tableC[(values[i] * 16 + values[i + 1] * 4 + values[i + 2]) & 63])) return false;
        }
        // Trailing filler reads as 'z'.
        StackInterface<char>& data = label->dataStack;
        while (!data.IsEmpty() && *data.top == 'z') data.Pop();
        break;
      }
      case kAustralianNumeric: {
        const unsigned pairs = n == 52 ? 8 : 15;
        for (unsigned t = 0; t < pairs; ++t) {
          const unsigned i = 20 + 2 * t;
          if (values[i] == kTracker && values[i + 1] == kTracker) continue;
          const char c = pair(i);
          if (c == 0 || !label->Append(c)) return false;
        }
        break;
      }
      case kAustralianRaw: {
        const unsigned last = n == 52 ? 35 : 50;
        for (unsigned i = 20; i <= last; ++i) {
          if (!label->Append(static_cast<char>('0' + values[i]))) return false;
        }
        break;
      }
      default: break;
    }
  }
  // The check symbols are the last 12 of the n - 4 values, so they begin at n - 16: 36 for 52
  // bars.
  if (!AddCheckDigitChar(values + n - 16, label)) return false;
  const unsigned fcc = static_cast<unsigned>(label->data[0] - '0') * 10 + static_cast<unsigned>(label->data[1] - '0');
  if (!Style(n, fcc, label)) return false;
  label->SetIdentifier(SYMBOLOGY_AUSTRALIA_POST);
  return ConvertRawData(n, values, label);
}

bool AustralianPostalConverter::AddCheckDigitChar(const std::uint16_t* parity, DecodedLabel* label) const {
  if (!settings_->transmitRedundantSymbol.Bool()) return true;
  for (unsigned j = 0; j < 4; ++j) {
    const unsigned s = parity[3 * j] * 16u + parity[3 * j + 1] * 4u + parity[3 * j + 2];
    // Two digits even below 10, so that the four symbols with their spaces take 4 * 2 + 3 = 11
    // characters, the width Style counts back from the end.
    if (!label->Append(static_cast<char>('0' + s / 10)) || !label->Append(static_cast<char>('0' + s % 10))) return false;
    if (j < 3 && !label->Append(' ')) return false;
  }
  return true;
}

bool AustralianPostalConverter::Style(unsigned n, unsigned fcc, DecodedLabel* label) const {
  if (!DelimitersOn()) return true;
  const int c = Delimiter();
  if (!InsertDelimiter(c, 2, label)) return false;
  const bool customer = fcc == 59 || fcc == 62 || (fcc != 11 && n >= 38);
  // Two digits, the first delimiter and eight digits put the customer part at position 11.
  if (customer && !InsertDelimiter(c, 11, label)) return false;
  if (settings_->transmitRedundantSymbol.Bool()) {
    const unsigned count = label->dataStack.Count();
    if (!InsertDelimiter(c, count >= 11 ? count - 11 : 0, label)) return false;
  }
  return true;
}

// Replaces the finished text, so the earlier steps serve only as checks in this mode. values lacks
// the two bars at either end; with "13" in their places a 37-bar symbol gives 2 + 33 + 2 = 37
// characters.
bool AustralianPostalConverter::ConvertRawData(unsigned n, const std::uint16_t* values, DecodedLabel* label) const {
  if (!settings_->transmitRawData.Bool()) return true;
  label->dataStack.Clear();
  if (!label->Append("13", 2)) return false;
  for (unsigned i = 0; i + 4 < n; ++i) {
    if (!label->Append(static_cast<char>('0' + values[i]))) return false;
  }
  return label->Append("13", 2);
}

}  // namespace DEC2DZarn
