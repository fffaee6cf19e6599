/*
 * Decodes corrected ECC 200 codewords into the label's text and its symbology modifier. Start runs
 * a state machine: ASCII mode reads one codeword step at a time and names the next mode, while the
 * other decoders consume their whole run from the shared iterator and hand control back to ASCII.
 * modifier_ gathers the FNC1, ECI and reader programming flags along the way and goes into the
 * identifier at the end. Failure in a decoder stops the run, and the label may then hold part of
 * the text.
 */
#include "datamatrix/data_matrix_conversion.h"

namespace DEC2DZarn {

namespace {
constexpr unsigned kGS = 29;
constexpr unsigned kRS = 30;
constexpr unsigned kEOT = 4;
}  // namespace

// The mask is (149 x position) % 255 + 1, so 1 to 255, and a negative difference wraps by 256. At
// position 2 the mask is 44: value 44 gives 0 and value 10 gives 222.
unsigned DataStreamConversionForECC200::UnRandomizing255State(unsigned value, unsigned position) {
  const int v = static_cast<int>(value) - static_cast<int>((149u * position) % 255u + 1u);
  return static_cast<unsigned>(v < 0 ? v + 256 : v);
}

int DataStreamConversionForECC200::Start(const VirtualArray<std::uint16_t>& codewords, DecodedLabel& label) {
  label.Reset();
  modifier_ = 0;
  Iterator it{codewords.data, codewords.data + codewords.count, codewords.data};
  bool macro = false;
  Mode mode = kAscii;
  // A pad codeword sets kEnd and leaves the rest of the stream unread.
  while (!it.AtEnd() && mode != kEnd) {
    switch (mode) {
      case kAscii: mode = ASCIIDecoding(it, label); break;
      case kC40: mode = C40Decoding(it, label, false); break;
      case kText: mode = C40Decoding(it, label, true); break;
      case kX12: mode = ANSIX12Decoding(it, label); break;
      case kEdifact: mode = EDIFACTDecoding(it, label); break;
      case kBase256: mode = Base256Decoding(it, label); break;
      case kStructuredAppend: mode = StructuredAppendDecoding(it, label); break;
      case kReaderProgramming:
        modifier_ |= 1u << 14;
        mode = kAscii;
        break;
      case kMacro05:
      case kMacro06:
        if (!InsertMacroHeader(mode == kMacro05 ? 5 : 6, label)) return 0;
        macro = true;
        mode = kAscii;
        break;
      case kEci: mode = ECIDecoding(it, label); break;
      case kEnd: break;
      case kError: return 0;
    }
    if (mode == kError) return 0;
  }
  // A field whose codewords never came (ECI number, Base 256 length, structured append).
  if (mode == kEci || mode == kBase256 || mode == kStructuredAppend) return 0;
  // The macro's closing characters can only be added once all the data is in the label.
  if (macro && !(label.Append(static_cast<char>(kRS)) && label.Append(static_cast<char>(kEOT)))) return 0;
  label.SetIdentifier(SYMBOLOGY_DATA_MATRIX, modifier_);
  return 1;
}

// Decoders whose output can include a backslash append through here, so that it is doubled while
// Escaping() holds. Text that can't contain one goes straight to Append.
bool DataStreamConversionForECC200::PushData(DecodedLabel& label, unsigned byte) const {
  if (!label.Append(static_cast<char>(byte))) return false;
  if (byte == '\\' && Escaping()) return label.Append('\\');
  return true;
}

// The length of the label so far decides the meaning: at 0 or 1 characters only the low four
// modifier bits change and nothing is written, later a GS is appended. The higher bits, for ECI
// and reader programming, are kept.
bool DataStreamConversionForECC200::FNC1(DecodedLabel& label) {
  const unsigned n = label.DataLength();
  if (n == 0) {
    modifier_ = (modifier_ & ~15u) | 1u;
  } else if (n == 1) {
    modifier_ = (modifier_ & ~15u) | 2u;
  } else {
    return label.Append(static_cast<char>(kGS));
  }
  return true;
}

DataStreamConversionForECC200::Mode DataStreamConversionForECC200::ASCIIDecoding(Iterator& it, DecodedLabel& label) {
  // Taken before Next moves the iterator: codewords 234, 236 and 237 are accepted only at the very
  // start of the stream.
  const bool first = it.Position() == 0;
  const unsigned c = it.Next();
  if (c >= 1 && c <= 128) return PushData(label, c - 1) ? kAscii : kError;
  if (c == 129) return kEnd;
  if (c >= 130 && c <= 229) {
    // Codeword 142 gives v = 12 and so the two characters "12".
    const unsigned v = c - 130;
    return label.Append(static_cast<char>('0' + v / 10)) && label.Append(static_cast<char>('0' + v % 10)) ? kAscii
                                                                                                           : kError;
  }
  switch (c) {
    case 230: return kC40;
    case 231: return kBase256;
    case 232: return FNC1(label) ? kAscii : kError;
    case 233: return kStructuredAppend;
    case 234: return first ? kReaderProgramming : kError;
    case 235:
      if (it.AtEnd()) return kError;
      // Upper shift: the next codeword carries its ASCII value plus 1, so adding 127 gives the
      // value plus 128. Codeword 66 becomes 193.
      return PushData(label, (it.Next() + 127) & 0xFFu) ? kAscii : kError;
    case 236: return first ? kMacro05 : kError;
    case 237: return first ? kMacro06 : kError;
    case 238: return kX12;
    case 239: return kText;
    case 240: return kEdifact;
    case 241: return kEci;
    default: return kAscii;  // 0 and 242-255 carry nothing
  }
}

// Unpacks codeword pairs into values_, three values a pair, and answers their count; C40, Text and
// X12 share it. An unlatch is recognised only where a pair would begin, and it is consumed here.
unsigned DataStreamConversionForECC200::CalcC40Stream(Iterator& it) {
  unsigned n = 0;
  while (it.Remaining() >= 1) {
    if (*it.current == 254) {  // unlatch
      it.Next();
      break;
    }
    if (it.Remaining() < 2) break;  // a lone codeword is read in ASCII
    const unsigned c1 = it.Next();
    const unsigned c2 = it.Next();
    // A pair holds 1600 a + 40 b + c + 1. Codewords 91 and 11 give 23306, thus 14, 22, 26, which
    // C40 reads as "AIM".
    const unsigned v = 256 * c1 + c2 - 1;
    if (n + 3 > sizeof values_) break;
    // The pair 0, 0 wraps below zero to a huge number; the cap keeps its first value from being
    // cut down to a valid looking one in eight bits.
    values_[n++] = static_cast<std::uint8_t>(v / 1600 > 255 ? 255 : v / 1600);
    values_[n++] = static_cast<std::uint8_t>((v % 1600) / 40);
    values_[n++] = static_cast<std::uint8_t>(v % 40);
  }
  return n;
}

// Text differs from C40 in the letters only: the basic set holds the lower case, and the third
// shift set the upper case. A shift applies to the one value after it and may span two codeword
// pairs, since the whole run is unpacked first.
DataStreamConversionForECC200::Mode DataStreamConversionForECC200::C40Decoding(Iterator& it, DecodedLabel& label,
                                                                               bool text) {
  const unsigned n = CalcC40Stream(it);
  unsigned u = 0;
  for (unsigned i = 0; i < n; ++i) {
    const unsigned v = values_[i];
    if (v <= 2) {
      if (i + 1 >= n) break;  // a shift with nothing after it
      const unsigned s = values_[++i];
      if (v == 0) {
        if (s < 32 && !PushData(label, s + u)) return kError;
      } else if (v == 1) {
        if (s <= 14) {
          if (!PushData(label, s + 33 + u)) return kError;
        } else if (s <= 21) {
          if (!PushData(label, s + 43 + u)) return kError;
        } else if (s <= 26) {
          if (!PushData(label, s + 69 + u)) return kError;
        } else if (s == 27) {
          if (!FNC1(label)) return kError;
        } else if (s == 30) {
          // The 128 is added to the next character, even one that needs a shift itself; continue
          // skips the reset at the foot of the loop.
          u = 128;
          continue;
        } else {
          return kError;
        }
      } else if (!text) {
        if (s > 31 || !PushData(label, s + 96 + u)) return kError;
      } else {
        unsigned b;
        if (s == 0) {
          b = 96;
        } else if (s <= 26) {
          // 1 to 26 give 'A' to 'Z', and 27 to 31 give 123 to 127.
          b = s + 64;
        } else if (s <= 31) {
          b = s + 96;
        } else {
          return kError;
        }
        if (!PushData(label, b + u)) return kError;
      }
    } else if (v == 3) {
      if (!PushData(label, 32 + u)) return kError;
    } else if (v <= 13) {
      if (!PushData(label, v + 44 + u)) return kError;
    } else if (v <= 39) {
      // Value 14 is 'A' in C40 (14 + 51) and 'a' in Text (14 + 83).
      if (!PushData(label, v + (text ? 83 : 51) + u)) return kError;
    } else {
      return kError;
    }
    u = 0;
  }
  return kAscii;
}

// X12 has no shifts: values 0 to 2 are characters of their own here, so each value yields exactly
// one byte.
DataStreamConversionForECC200::Mode DataStreamConversionForECC200::ANSIX12Decoding(Iterator& it, DecodedLabel& label) {
  const unsigned n = CalcC40Stream(it);
  for (unsigned i = 0; i < n; ++i) {
    const unsigned v = values_[i];
    unsigned b;
    if (v == 0) {
      b = 13;
    } else if (v == 1) {
      b = '*';
    } else if (v == 2) {
      b = '>';
    } else if (v == 3) {
      b = ' ';
    } else if (v <= 13) {
      b = v + 44;
    } else if (v <= 39) {
      b = v + 51;
    } else {
      return kError;
    }
    if (!label.Append(static_cast<char>(b))) return kError;
  }
  return kAscii;
}

DataStreamConversionForECC200::Mode DataStreamConversionForECC200::EDIFACTDecoding(Iterator& it, DecodedLabel& label) {
  // A group cut short by the end of the stream is ASCII: an encoder ends EDIFACT that way without
  // an unlatch, and its codewords (a '{' to '~' among them) may look like one.
  while (it.Remaining() >= 3) {
    const std::uint16_t* group = it.current;
    const std::uint32_t bits = (group[0] & 0xFFu) << 16 | (group[1] & 0xFFu) << 8 | (group[2] & 0xFFu);
    // Three codewords hold four 6-bit values, the first in the top bits. Values with bit 5 set
    // stand for themselves, the others gain 64: 49 is '1' and 1 is 'A'.
    for (unsigned i = 0; i < 4; ++i) {
      const unsigned v = (bits >> (18 - 6 * i)) & 63u;
      if (v == 31) {
        // An unlatch as first value uses one codeword, as second two, as third or fourth all
        // three; ASCII resumes right after.
        it.current = group + (6 * i + 5) / 8 + 1;  // past the codeword holding the unlatch's last bit
        return kAscii;
      }
      if (!PushData(label, (v & 32u) ? v : v + 64)) return kError;
    }
    it.current = group + 3;
  }
  return kAscii;
}

// The position passed for unmasking is taken after Next, so it counts the codeword just read. The
// length field is masked in the same way as the data.
DataStreamConversionForECC200::Mode DataStreamConversionForECC200::Base256Decoding(Iterator& it, DecodedLabel& label) {
  if (it.AtEnd()) return kError;
  unsigned c = it.Next();
  const unsigned d1 = UnRandomizing255State(c, it.Position());
  unsigned count;
  if (d1 == 0) {
    // Zero means the field runs to the end of the stream; the count is fixed now because Remaining
    // shrinks as the loop reads.
    count = it.Remaining();
  } else if (d1 <= 249) {
    count = d1;
  } else {
    if (it.AtEnd()) return kError;
    c = it.Next();
    const unsigned d2 = UnRandomizing255State(c, it.Position());
    // Two-codeword length: d1 = 250 and d2 = 50 give 300.
    count = 250 * (d1 - 249) + d2;
    if (count == 0) return kAscii;
  }
  if (it.AtEnd()) return kError;
  // A count larger than what is left ends with the stream and is not an error.
  for (unsigned i = 0; i < count && !it.AtEnd(); ++i) {
    c = it.Next();
    const unsigned b = UnRandomizing255State(c, it.Position());
    if (!PushData(label, b)) return kError;
  }
  return kAscii;
}

DataStreamConversionForECC200::Mode DataStreamConversionForECC200::StructuredAppendDecoding(Iterator& it,
                                                                                          DecodedLabel& label) {
  if (it.Remaining() < 3) return kError;
  const unsigned s = it.Next();
  const unsigned f1 = it.Next();
  const unsigned f2 = it.Next();
  label.structuredAppend.present = 1;
  label.structuredAppend.id = static_cast<std::int32_t>(256 * f1 + f2);
  // The low four bits hold 17 minus the total, the high four the position counted from 0: 42 gives
  // position 2 of 7 symbols.
  label.structuredAppend.total = static_cast<std::int32_t>(17 - (s % 16));
  label.structuredAppend.position = static_cast<std::int32_t>(s / 16);
  return kAscii;
}

// n must be a single digit. The array has no terminator, so sizeof is exactly the seven characters
// appended.
bool DataStreamConversionForECC200::InsertMacroHeader(unsigned n, DecodedLabel& label) {
  const char header[] = {'[', ')', '>', static_cast<char>(kRS), '0', static_cast<char>('0' + n), static_cast<char>(kGS)};
  return label.Append(header, sizeof header);
}

// Doubles the backslashes that were written before escaping began. On too little room it answers
// false with the label untouched.
bool DataStreamConversionForECC200::SetDoubleBackSlash(DecodedLabel& label) {
  unsigned n = label.DataLength();
  unsigned extra = 0;
  for (unsigned i = 0; i < n; ++i) extra += label.data[i] == '\\' ? 1 : 0;
  if (extra == 0) return true;
  if (extra > label.dataStack.Capacity() - n) return false;  // room first
  // The fillers only lengthen the label, and are overwritten below; the capacity test above is
  // what permits the unguarded push.
  for (unsigned i = 0; i < extra; ++i) label.dataStack.PushUnguarded('\0');
  // Spread from the back so that nothing is overwritten before it is moved.
  unsigned to = n + extra;
  while (n > 0) {
    const char c = label.data[--n];
    label.data[--to] = c;
    if (c == '\\') label.data[--to] = c;
  }
  return true;
}

DataStreamConversionForECC200::Mode DataStreamConversionForECC200::ECIDecoding(Iterator& it, DecodedLabel& label) {
  const bool ignore = settings_.ignoreEci.Bool();
  // Escaping starts with the first ECI that is not ignored, so earlier text must be brought to the
  // same form before the escape is appended.
  if (!ignore && !Escaping()) {
    modifier_ |= 16u;
    if (!SetDoubleBackSlash(label)) return kError;
  }
  if (it.AtEnd()) return kError;
  const unsigned c1 = it.Next();
  unsigned long number;
  if (c1 == 0 || c1 > 207) return kError;
  if (c1 <= 127) {
    number = c1 - 1;
  } else if (c1 <= 191) {
    if (it.AtEnd()) return kError;
    // The ranges join up: one codeword reaches 126, two start at 127 (128, 1) and end at 16382,
    // three start at 16383 (192, 1, 1).
    number = (c1 - 128) * 254ul + it.Next() + 126;
  } else {
    if (it.Remaining() < 2) return kError;
    const unsigned c2 = it.Next();
    const unsigned c3 = it.Next();
    if (c2 == 0) return kError;
    number = (c1 - 192) * 64516ul + (c2 - 1) * 254ul + c3 + 16382;
  }
  // An ignored ECI leaves only after its codewords are consumed, or they would be read as text.
  if (ignore) return kAscii;
  if (number > 999999) return kError;  // the escape has room for six digits only
  char escape[7] = {'\\'};
  // Digits are filled from the last to the first, which leaves leading zeros: 26 becomes a
  // backslash and 000026.
  for (int i = 6; i >= 1; --i) {
    escape[i] = static_cast<char>('0' + number % 10);
    number /= 10;
  }
  // Append rather than PushData keeps the escape's own backslash single, unlike the doubled ones
  // in the data.
  return label.Append(escape, sizeof escape) ? kAscii : kError;
}

}  // namespace DEC2DZarn
