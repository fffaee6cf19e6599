#include "aztec/aztec_conversion.h"

#include "datamatrix/data_matrix_conversion.h"

namespace DEC2DZarn {

namespace {

constexpr char kGS = 0x1D;
constexpr unsigned kMaxWidth = 16;  // codewords are 16-bit words

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

unsigned DataStreamConversionForAztecCode::CalcCharData(Cursor& c, unsigned n) {
  unsigned value = 0;
  for (unsigned i = 0; i < n; ++i) {
    // Past the codewords present every bit reads 0; callers test Fits before anything counts.
    const unsigned word = c.index < c.count ? c.words[c.index] : 0u;
    value = (value << 1) | ((word >> (c.width - 1 - c.position)) & 1u);
    ++c.position;
    if (c.position == c.width) {
      c.position = 0;
      ++c.index;
    } else if (c.position == c.width - 1 && (word == 1u || word == (1u << c.width) - 2u)) {
      // All bits but the last equal: the last one was stuffed by the encoder.
      c.position = 0;
      ++c.index;
    }
  }
  return value;
}

bool DataStreamConversionForAztecCode::Fits(const Cursor& c, unsigned n) {
  // A stuffed codeword carries one bit less: counting it whole let the padding of the last data
  // codeword take a bit of the first check codeword and write a character that is not there.
  unsigned left = 0;
  for (unsigned i = c.index; i < c.data && left < n; ++i) {
    const unsigned word = i < c.count ? c.words[i] : 0u;
    const bool stuffed = word == 1u || word == (1u << c.width) - 2u;
    left += (stuffed ? c.width - 1 : c.width) - (i == c.index ? c.position : 0u);
  }
  return left >= n;
}

void DataStreamConversionForAztecCode::Restore(CodeSet& set) {
  if (!set.shift) return;
  set.mode = set.saved;
  set.shift = false;
}

void DataStreamConversionForAztecCode::Shift(CodeSet& set, unsigned to) {
  set.saved = set.mode;
  set.shift = true;
  set.mode = to;
}

DataStreamConversionForAztecCode::Result DataStreamConversionForAztecCode::DecodeCharData(unsigned value, Cursor& c,
                                                                                          CodeSet& set, Flags& flags,
                                                                                          DecodedLabel& label) const {
  Result r = kFail;
  switch (set.mode) {
    case kUpper: r = Upper(value, set, label); break;
    case kLower: r = Lower(value, set, label); break;
    case kMixed: r = Mixed(value, set, flags, label); break;
    case kPunct: r = Punct(value, c, set, flags, label); break;
    case kDigit: r = Digit(value, set, label); break;
    case kByte: r = Byte(value, c, set, flags, label); break;
    default: break;
  }
  c.charWidth = set.mode == kDigit ? 4 : 5;
  return r;
}

DataStreamConversionForAztecCode::Result DataStreamConversionForAztecCode::Upper(unsigned value, CodeSet& set,
                                                                                 DecodedLabel& label) {
  // A shift met in a shifted Upper character goes on from Upper: U/S B/S is how an encoder leaves
  // Digit mode for a byte run, and it writes the characters after the run in Upper.
  if (set.shift && (value == 0 || value == 31)) {
    set.shift = false;
  } else {
    Restore(set);
  }
  switch (value) {
    case 0: Shift(set, kPunct); return kGo;
    case 1: return label.Append(' ') ? kGo : kFail;
    case 28: set.mode = kLower; return kGo;
    case 29: set.mode = kMixed; return kGo;
    case 30: set.mode = kDigit; return kGo;
    case 31: Shift(set, kByte); return kGo;
    default: return label.Append(static_cast<char>('A' + value - 2)) ? kGo : kFail;
  }
}

DataStreamConversionForAztecCode::Result DataStreamConversionForAztecCode::Lower(unsigned value, CodeSet& set,
                                                                                 DecodedLabel& label) {
  switch (value) {
    case 0: Shift(set, kPunct); return kGo;
    case 1: return label.Append(' ') ? kGo : kFail;
    case 28: Shift(set, kUpper); return kGo;
    case 29: set.mode = kMixed; return kGo;
    case 30: set.mode = kDigit; return kGo;
    case 31: Shift(set, kByte); return kGo;
    default: return label.Append(static_cast<char>('a' + value - 2)) ? kGo : kFail;
  }
}

DataStreamConversionForAztecCode::Result DataStreamConversionForAztecCode::Mixed(unsigned value, CodeSet& set,
                                                                                 const Flags& flags,
                                                                                 DecodedLabel& label) {
  static const char kHigh[] = {'@', '\\', '^', '_', '`', '|', '~', 0x7F};  // values 20-27
  char ch;
  switch (value) {
    case 0: Shift(set, kPunct); return kGo;
    case 1: ch = ' '; break;
    case 28: set.mode = kLower; return kGo;
    case 29: set.mode = kUpper; return kGo;
    case 30: set.mode = kPunct; return kGo;
    case 31: Shift(set, kByte); return kGo;
    default:
      if (value <= 14) {
        ch = static_cast<char>(value - 1);
      } else if (value <= 19) {
        ch = static_cast<char>(value + 12);
      } else {
        ch = kHigh[value - 20];
      }
      break;
  }
  if (!label.Append(ch)) return kFail;
  if (ch == '\\' && flags.eci && !label.Append('\\')) return kFail;
  return kGo;
}

DataStreamConversionForAztecCode::Result DataStreamConversionForAztecCode::Punct(unsigned value, Cursor& c,
                                                                                 CodeSet& set, Flags& flags,
                                                                                 DecodedLabel& label) const {
  Restore(set);
  static const char kTail[] = {':', ';', '<', '=', '>', '?', '[', ']', '{', '}'};  // values 21-30
  switch (value) {
    case 0: return FLGn(c, flags, label);
    case 1: return label.Append('\r') ? kGo : kFail;
    case 2: return label.Append("\r\n", 2) ? kGo : kFail;
    case 3: return label.Append(". ", 2) ? kGo : kFail;
    case 4: return label.Append(", ", 2) ? kGo : kFail;
    case 5: return label.Append(": ", 2) ? kGo : kFail;
    case 31: set.mode = kUpper; return kGo;
    default: {
      const char ch = value <= 20 ? static_cast<char>(value + 27) : kTail[value - 21];
      return label.Append(ch) ? kGo : kFail;
    }
  }
}

DataStreamConversionForAztecCode::Result DataStreamConversionForAztecCode::Digit(unsigned value, CodeSet& set,
                                                                                 DecodedLabel& label) {
  switch (value) {
    case 0: Shift(set, kPunct); return kGo;
    case 1: return label.Append(' ') ? kGo : kFail;
    case 12: return label.Append(',') ? kGo : kFail;
    case 13: return label.Append('.') ? kGo : kFail;
    case 14: set.mode = kUpper; return kGo;
    case 15: Shift(set, kUpper); return kGo;
    default: return label.Append(static_cast<char>('0' + value - 2)) ? kGo : kFail;
  }
}

DataStreamConversionForAztecCode::Result DataStreamConversionForAztecCode::Byte(unsigned value, Cursor& c, CodeSet& set,
                                                                                const Flags& flags,
                                                                                DecodedLabel& label) {
  Restore(set);
  unsigned n = value;
  if (n == 0) {
    if (!Fits(c, 11)) return kStop;
    n = CalcCharData(c, 11) + 31;
  }
  for (unsigned i = 0; i < n; ++i) {
    // A run cut by the end of the data ends the conversion with what was read.
    if (!Fits(c, 8)) return kStop;
    const char b = static_cast<char>(CalcCharData(c, 8));
    if (!label.Append(b)) return kFail;
    // Once an escape is in the data every backslash is doubled, also a byte's.
    if (b == '\\' && flags.eci && !label.Append('\\')) return kFail;
  }
  return kGo;
}

DataStreamConversionForAztecCode::Result DataStreamConversionForAztecCode::FLGn(Cursor& c, Flags& flags,
                                                                                DecodedLabel& label) const {
  if (!Fits(c, 3)) return kStop;
  const unsigned n = CalcCharData(c, 3);
  if (n == 0) return FNC1(flags, label);
  if (n == 7) return kGo;
  if (!Fits(c, 4 * n)) return kStop;
  if (settings_.ignoreEci.Bool()) {
    for (unsigned i = 0; i < n; ++i) CalcCharData(c, 4);
    return kGo;
  }
  if (flags.id) return kFail;  // no escape inside a structured-append message ID
  if (!flags.eci) {
    if (!DoubleASCII92(label)) return kFail;
    flags.eci = true;
  }
  char escape[7] = {'\\', '0', '0', '0', '0', '0', '0'};
  for (unsigned i = 0; i < n; ++i) {
    const unsigned v = CalcCharData(c, 4);
    // The escape is always a backslash and six digits: anything but a digit refuses the symbol.
    if (v < 2 || v > 11) return kFail;
    escape[7 - n + i] = static_cast<char>('0' + v - 2);
  }
  return label.Append(escape, sizeof escape) ? kGo : kFail;
}

DataStreamConversionForAztecCode::Result DataStreamConversionForAztecCode::FNC1(Flags& flags, DecodedLabel& label) {
  if (flags.id) return kFail;
  const unsigned n = label.DataLength();
  // Only the first FNC1 can stand in first or second position; a later one separates fields.
  if (flags.fnc1 == 0) {
    if (n == 0) {
      flags.fnc1 = 1;
      return kGo;
    }
    if ((n == 1 && IsLetter(label.data[0])) || (n == 2 && IsDigit(label.data[0]) && IsDigit(label.data[1]))) {
      flags.fnc1 = 2;
      return kGo;
    }
  }
  return label.Append(kGS) ? kGo : kFail;
}

bool DataStreamConversionForAztecCode::DoubleASCII92(DecodedLabel& label) {
  return DataStreamConversionForECC200::SetDoubleBackSlash(label);
}

unsigned DataStreamConversionForAztecCode::CalcStructureID(const DecodedLabel& label) {
  const unsigned n = label.DataLength() < 6 ? label.DataLength() : 6;
  unsigned id = 0;
  for (unsigned i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(label.data[i]);
    id = id * 32 + ((b >= 'A' && b <= 'Z') ? b - 'A' : (b & 0x1Fu));
  }
  return id;
}

bool DataStreamConversionForAztecCode::CalcStructuredAppend(Cursor& c, CodeSet& set, DecodedLabel& label,
                                                            unsigned& id, unsigned& total, unsigned& index) const {
  set = CodeSet{kUpper, kUpper, false};
  Flags flags{0, false, true};
  c.charWidth = 5;
  // Optionally a space, the ID and a space, then the two letters of position and count, all
  // written in whatever modes the encoder chose: an ID of digits or lower-case letters is written
  // in Digit or Lower mode, the spaces with it, and the letters then follow a latch or shift.
  unsigned spaces = 0;
  unsigned idLength = 0;
  unsigned letters[2] = {0, 0};
  unsigned found = 0;
  while (found < 2) {
    if (!Fits(c, c.charWidth)) return false;  // the header never ended
    const unsigned before = label.DataLength();
    if (DecodeCharData(CalcCharData(c, c.charWidth), c, set, flags, label) != kGo) return false;
    for (unsigned i = before; i < label.DataLength(); ++i) {
      const char ch = label.data[i];
      if (found == 2) return false;  // message data inside the header's last character
      if (spaces == 0 && found == 0 && ch != ' ') {
        // No ID: the header is the two letters alone.
        if (ch < 'A' || ch > 'Z') return false;
        letters[found++] = static_cast<unsigned>(ch - 'A');
        spaces = 2;
      } else if (spaces == 0) {
        spaces = 1;
      } else if (spaces == 1) {
        if (ch == ' ') {
          spaces = 2;
          idLength = i - 1;
        }
      } else if (ch >= 'A' && ch <= 'Z') {
        letters[found++] = static_cast<unsigned>(ch - 'A');
      } else {
        return false;
      }
    }
  }
  if (set.shift) return false;
  if (spaces == 2 && label.data[0] == ' ') {
    if (idLength == 0) return false;  // two spaces and no ID between them
    // The ID without its opening space, for the fold.
    for (unsigned i = 0; i < idLength; ++i) label.data[i] = label.data[i + 1];
    while (label.DataLength() > idLength) label.dataStack.Pop();
    id = CalcStructureID(label);
  } else {
    id = 0;
  }
  index = letters[0];
  total = letters[1] + 1;
  label.dataStack.Clear();
  return true;
}

int DataStreamConversionForAztecCode::Start(const VirtualArray<std::uint16_t>& codewords, unsigned width, unsigned data,
                                            DecodedLabel& label) const {
  unsigned modifier = 0;
  label.Reset();
  if (width < 6 || width > kMaxWidth || data > codewords.count) return 0;
  // Bit stuffing keeps every codeword off all zeros and all ones: such a word is no symbol's.
  for (unsigned i = 0; i < data; ++i) {
    if (codewords.data[i] == 0 || codewords.data[i] == (1u << width) - 1u) return 0;
  }
  Cursor c{codewords.data, codewords.count, width, data, 0, 0, 5};
  CodeSet set{kUpper, kUpper, false};
  Flags flags{0, false, false};

  const unsigned first = CalcCharData(c, 5);
  Result r = kGo;
  if (first == 29) {
    const unsigned second = CalcCharData(c, 5);
    if (second == 29) {
      unsigned id = 0, total = 0, index = 0;
      if (!CalcStructuredAppend(c, set, label, id, total, index)) return 0;
      modifier |= 8u;
      label.structuredAppend = tagStructuredAppend{1, static_cast<std::int32_t>(id), static_cast<std::int32_t>(total),
                                                   static_cast<std::int32_t>(index)};
    } else {
      set.mode = kMixed;
      r = DecodeCharData(second, c, set, flags, label);
    }
  } else {
    r = DecodeCharData(first, c, set, flags, label);
  }
  if (r == kFail || c.index > data) return 0;

  while (r == kGo && c.index < data) {
    if (!Fits(c, c.charWidth)) break;
    const unsigned v = CalcCharData(c, c.charWidth);
    r = DecodeCharData(v, c, set, flags, label);
  }
  if (r == kFail) return 0;

  if (!LengthAllowed(settings_.fixedLength, label.DataLength() & 0xFFFFu)) return 0;
  if (flags.fnc1 == 1) modifier |= 1u;
  if (flags.fnc1 == 2) modifier |= 2u;
  if (flags.eci) modifier |= 4u;
  label.SetIdentifier(SYMBOLOGY_AZTEC, modifier);
  return 1;
}

void DataStreamConversionForAztecCode::StartForRunes(unsigned char value, DecodedLabel& label) const {
  label.Reset();
  const char digits[3] = {static_cast<char>('0' + value / 100), static_cast<char>('0' + value / 10 % 10),
                          static_cast<char>('0' + value % 10)};
  label.Append(digits, sizeof digits);
  label.SetIdentifier(SYMBOLOGY_AZTEC, 16u);
}

}  // namespace DEC2DZarn
