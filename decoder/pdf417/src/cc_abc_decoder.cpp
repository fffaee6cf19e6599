/*
 * Turns the bit stream of a GS1 composite component into element string text. Decode reads a one-
 * or two-bit header that picks plain general compaction or one of two compact openings, for AI 10
 * with an optional date or for AI 90; both openings then hand the remaining bits to the general
 * decoder. That decoder is a mode machine: each mode method reads one symbol, appends its text and
 * names the next mode. DecodeCC_ABC may run the whole decode up to three times, steered by
 * skipLatch_ and latchSeen_, and judges each result by its element strings.
 */
#include "pdf417/cc_abc_decoder.h"

#include "core/gs1_elements.h"

namespace DEC2DZarn {

namespace {
// ASCII group separator, written for FNC1. The text may also hold '^' as a second separator, so
// code that looks for the end of a field has to test for both.
constexpr char kGS = 0x1D;

bool Put(StackInterface<char>& text, char c) { return text.Push(c); }
bool Put(StackInterface<char>& text, const char* s) {
  for (; *s; ++s) {
    if (!text.Push(*s)) return false;
  }
  return true;
}
// Keeps the last two digits and pads with a zero: 7 gives "07".
bool PutTwoDigits(StackInterface<char>& text, unsigned v) {
  return Put(text, static_cast<char>('0' + v / 10 % 10)) && Put(text, static_cast<char>('0' + v % 10));
}
// Opens the text at index and writes s there; false when the rest would not fit.
bool InsertAt(StackInterface<char>& text, unsigned index, const char* s) {
  unsigned n = 0;
  while (s[n]) ++n;
  const unsigned count = text.Count();
  if (index > count || text.Capacity() - count < n) return false;
  // The placeholders only raise the count, so that the indexed writes below stay inside the text.
  for (unsigned i = 0; i < n; ++i) text.PushUnguarded(0);
  // Runs from the back because source and target overlap; going forward would overwrite characters
  // not yet moved.
  for (unsigned i = count; i-- > index;) text[i + n] = text[i];
  for (unsigned i = 0; i < n; ++i) text[index + i] = s[i];
  return true;
}
}  // namespace

// Indexed by the six-bit value less 58, so 58 is '*' and 62 is '/'.
const char CC_ABC_Decoder::convertTableForAlphaNumeric[6] = "*,-./";
// Indexed by the eight-bit value less 232; the last entry, for 252, is the space.
const char CC_ABC_Decoder::convertTableForISO[22] = "!\"%&'()*+,-./:;<=>?_ ";
// Sixteen letters, one for each four-bit value, so the index needs no range check.
const char CC_ABC_Decoder::convertTableForAI90[17] = "BDHIJKLNPQRSTVWZ";

// Takes the highest bit of each byte first: position 10 is byte 1, shifted right by 5.
bool BitStream::FlushABit(unsigned& bit) {
  if (position >= length) return false;
  bit = (static_cast<unsigned char>(bytes[position / 8]) >> (7 - position % 8)) & 1u;
  ++position;
  return true;
}

// Reads n bits, first bit highest. A failed read has used up the rest of the stream and leaves
// only a partial number in value.
bool BitStream::FlushBitStream(unsigned n, unsigned& value) {
  value = 0;
  for (unsigned i = 0; i < n; ++i) {
    unsigned bit = 0;
    if (!FlushABit(bit)) return false;
    value = value << 1 | bit;
  }
  return true;
}

int CC_ABC_Decoder::DecodeCC_ABC(const char* bytes, unsigned byteCount, unsigned bitCount, StackInterface<char>& text) {
  skipLatch_ = false;
  latchSeen_ = false;
  const Gs1Elements plain = Decode(bytes, byteCount, bitCount, text);
  if (plain == Gs1Elements::kKnown || !latchSeen_) return plain != Gs1Elements::kNone ? 1 : 0;
  // Read again with the needless latches skipped. An identifier the table lacks may be such a
  // latch's letters read as digits; the other reading is taken only when every identifier in it is
  // known, else the plain one stands (and is refused if it is no element strings).
  skipLatch_ = true;
  if (Decode(bytes, byteCount, bitCount, text) == Gs1Elements::kKnown) return 1;
  skipLatch_ = false;
  // Decode clears the text on entry, so the plain reading has to be made again to replace what the
  // second attempt left there.
  return Decode(bytes, byteCount, bitCount, text) != Gs1Elements::kNone ? 1 : 0;
}

Gs1Elements CC_ABC_Decoder::Decode(const char* bytes, unsigned byteCount, unsigned bitCount,
                                   StackInterface<char>& text) {
  text.Clear();
  // The bit count may not reach past the buffer, since FlushABit checks only against this length.
  if (bitCount > byteCount * 8) bitCount = byteCount * 8;
  BitStream bits(bytes, bitCount);
  unsigned flag = 0;
  if (!bits.FlushABit(flag)) return Gs1Elements::kNone;
  bool ok = false;
  if (flag == 0) {
    // Headers: 0 is general compaction, 10 the AI 10 form, 11 the AI 90 form. On failure the text
    // keeps whatever was written so far, so only the result tells whether it can be used.
    ok = DecodeGeneralCompaction(bits, NUMERIC, text);
  } else {
    if (!bits.FlushABit(flag)) return Gs1Elements::kNone;
    ok = flag == 0 ? DecodeAI10Compaction(bits, text) : DecodeAI90Compaction(bits, text);
  }
  if (!ok) return Gs1Elements::kNone;
  // One closing separator ends no further field and is dropped before the check.
  if (!text.IsEmpty() && (text.Top() == kGS || text.Top() == '^')) text.Pop();
  // Data that is no run of element strings was misread (an empty component says nothing).
  return text.IsEmpty() ? Gs1Elements::kKnown : CheckGs1ElementStrings(text.first, text.Count(), '^');
}

bool CC_ABC_Decoder::DecodeGeneralCompaction(BitStream& bits, COMPACTION_MODE start, StackInterface<char>& text) {
  COMPACTION_MODE mode = start;
  bool afterFnc1 = false;
  while (!bits.AtEnd()) {
    // Some encoders write a latch to numeric right after an FNC1 (or separator) that ended other
    // data, where it has already returned to numeric. It is one only where the plain reading
    // latches to alphanumeric (four zero bits): 000 and a one are a digit pair from 00 to 07.
    if (afterFnc1 && mode == NUMERIC && bits.position + 4 <= bits.length) {
      // Works on copies, so the real stream moves only if the latch is skipped. Then three zero
      // bits go and the fourth stays as the first bit of the next numeric symbol.
      BitStream ahead = bits;
      unsigned v = 0, next = 1;
      if (ahead.FlushBitStream(3, v) && v == 0 && BitStream(ahead).FlushABit(next) && next == 0) {
        latchSeen_ = true;
        if (skipLatch_) bits = ahead;
      }
    }
    const unsigned before = text.Count();
    const COMPACTION_MODE from = mode;
    bool ok = false;
    switch (mode) {
      case NUMERIC: ok = DecodeNumericCompaction(bits, mode, text); break;
      case ALPHANUMERIC: ok = DecodeAlphaNumericCompaction(bits, mode, text); break;
      case ALPHA: ok = DecodeAlphaCompaction(bits, mode, text); break;
      case ISO646: ok = DecodeISOCompaction(bits, mode, text); break;
      case END: return true;
      default: return false;
    }
    if (!ok) return false;
    if (mode == END) return true;
    // A plain latch to numeric adds no text; only a separator both writes a character and returns
    // to numeric, which is what the count comparison detects.
    afterFnc1 = from != NUMERIC && mode == NUMERIC && text.Count() != before;
  }
  return true;
}

bool CC_ABC_Decoder::DecodeNumericCompaction(BitStream& bits, COMPACTION_MODE& next, StackInterface<char>& text) {
  unsigned v = 0;
  // Fewer than four bits cannot hold a digit, so they count as padding and end the data without an
  // error.
  if (!bits.FlushBitStream(4, v)) {
    next = END;
    return true;
  }
  if (v == 0) {
    next = ALPHANUMERIC;
    return true;
  }
  unsigned low = 0;
  if (!bits.FlushBitStream(3, low)) {
    // A lone digit closes the field; a value beyond a digit is no encoding.
    if (v - 1 > 9) return false;
    next = END;
    return Put(text, static_cast<char>('0' + v - 1));
  }
  // Seven bits hold two base-11 digits plus 8, where 10 stands for FNC1. For example 0010100 is
  // 20, less 8 is 12, giving "11"; the highest, 127, gives 119, a separator and '9'.
  const unsigned pair = (v << 3 | low) - 8;
  const unsigned first = pair / 11, second = pair % 11;
  return Put(text, first == 10 ? kGS : static_cast<char>('0' + first)) &&
         Put(text, second == 10 ? kGS : static_cast<char>('0' + second));
}

bool CC_ABC_Decoder::DecodeAlphaNumericCompaction(BitStream& bits, COMPACTION_MODE& next, StackInterface<char>& text) {
  unsigned bit = 0, v = 0;
  if (!bits.FlushABit(bit)) {
    next = END;
    return true;
  }
  if (bit == 1) {
    if (!bits.FlushBitStream(5, v)) {
      next = END;
      return true;
    }
    // Puts back the leading one bit, making a six-bit value from 32 to 63: 32 to 57 are letters,
    // 58 to 62 punctuation, 63 the '^' separator.
    v |= 32;
    if (v == 63) {
      next = NUMERIC;
      return Put(text, '^');
    }
    if (v >= 58) return Put(text, convertTableForAlphaNumeric[v - 58]);
    return Put(text, static_cast<char>('A' + v - 32));
  }
  if (!bits.FlushBitStream(2, v)) {
    next = END;
    return true;
  }
  if (v == 0) {
    next = NUMERIC;
    return true;
  }
  unsigned low = 0;
  if (!bits.FlushBitStream(2, low)) {
    next = END;
    return true;
  }
  v = v << 2 | low;
  if (v == 15) {
    next = NUMERIC;
    return Put(text, kGS);
  }
  if (v == 4) {
    next = ISO646;
    return true;
  }
  return Put(text, static_cast<char>('0' + v - 5));
}

// Reached only as the start mode of the AI 90 form, since no other mode latches to it; it is left
// through FNC1.
bool CC_ABC_Decoder::DecodeAlphaCompaction(BitStream& bits, COMPACTION_MODE& next, StackInterface<char>& text) {
  unsigned v = 0, bit = 0;
  if (!bits.FlushBitStream(5, v)) {
    next = END;
    return true;
  }
  if (v <= 25) return Put(text, static_cast<char>('A' + v));
  if (v == 31) {
    next = NUMERIC;
    return Put(text, kGS);
  }
  if (!bits.FlushABit(bit)) {
    next = END;
    return true;
  }
  // Values 26 to 30 take a sixth bit and become 52 to 61, the ten digits: 26 with a one bit is 53,
  // or '1'.
  return Put(text, static_cast<char>('0' + (2 * v + bit) - 52));
}

bool CC_ABC_Decoder::DecodeISOCompaction(BitStream& bits, COMPACTION_MODE& next, StackInterface<char>& text) {
  unsigned v = 0, low = 0;
  if (!bits.FlushBitStream(3, v)) {
    next = END;
    return true;
  }
  if (v == 0) {
    next = NUMERIC;
    return true;
  }
  if (!bits.FlushBitStream(2, low)) {
    next = END;
    return true;
  }
  v = v << 2 | low;
  if (v == 4) {
    next = ALPHANUMERIC;
    return true;
  }
  if (v == 15) {
    next = NUMERIC;
    return Put(text, kGS);
  }
  if (v >= 5 && v <= 14) return Put(text, static_cast<char>('0' + v - 5));
  if (v >= 16 && v <= 28) {
    if (!bits.FlushBitStream(2, low)) {
      next = END;
      return true;
    }
    const unsigned d = v << 2 | low;
    // Here d runs from 64 to 115: 64 to 89 become 'A' to 'Z' by adding 1, and 90 to 115 become 'a'
    // to 'z' by adding 7.
    return Put(text, static_cast<char>(d <= 89 ? d + 1 : d + 7));
  }
  if (v >= 29) {
    if (!bits.FlushBitStream(3, low)) {
      next = END;
      return true;
    }
    const unsigned d = v << 3 | low;
    if (d == 253) {
      next = NUMERIC;
      return Put(text, '^');
    }
    if (d < 232 || d > 252) return false;  // 254 and 255 are no character
    return Put(text, convertTableForISO[d - 232]);
  }
  return false;  // 1-3 are unused
}

bool CC_ABC_Decoder::DecodeAI10Compaction(BitStream& bits, StackInterface<char>& text) {
  unsigned flag = 0;
  if (!bits.FlushBitStream(2, flag)) return false;
  if (flag != 3) {
    unsigned v = 0, s = 0;
    if (!bits.FlushBitStream(14, v) || !bits.FlushABit(s)) return false;
    // The two flag bits are also the top of the 16-bit date, which is year * 384 + (month - 1) *
    // 32 + day. So 9391 is 24 * 384 + 5 * 32 + 15, written "240615".
    v |= flag << 14;
    if (v >= 38400) return false;  // the year's tens digit would not be a digit
    const unsigned month = v % 384 / 32 + 1;
    if (!Put(text, s == 0 ? "11" : "17") || !PutTwoDigits(text, v / 384 % 100) || !PutTwoDigits(text, month) ||
        !PutTwoDigits(text, v % 32)) {
      return false;
    }
  }
  const unsigned before = text.Count();
  if (!Put(text, "10") || !DecodeGeneralCompaction(bits, NUMERIC, text)) return false;
  if (text.Count() > before + 2 && text[before + 2] == kGS) {
    // No lot number: drop the AI and its separator.
    const unsigned count = text.Count();
    // Closes the three-character gap from the front, so "10", separator, "21A" becomes "21A"; the
    // pops then remove the stale tail.
    for (unsigned i = before + 3; i < count; ++i) text[i - 3] = text[i];
    for (int i = 0; i < 3; ++i) text.Pop();
  }
  return true;
}

bool CC_ABC_Decoder::DecodeAI90Compaction(BitStream& bits, StackInterface<char>& text) {
  if (!Put(text, "90")) return false;
  unsigned bit = 0;
  COMPACTION_MODE start = ALPHANUMERIC;
  if (!bits.FlushABit(bit)) return false;
  if (bit == 1) {
    if (!bits.FlushABit(bit)) return false;
    // Method bits: 0 starts alphanumeric, 10 numeric, 11 alphabetic. The mode is kept until the
    // number and letter have been read.
    start = bit == 0 ? NUMERIC : ALPHA;
  }
  unsigned followOn = 0;
  if (!bits.FlushABit(bit)) return false;
  if (bit == 1) {
    if (!bits.FlushABit(bit)) return false;
    // The identifier is coded here but belongs after the AI 90 field, whose end is known only once
    // the general data is decoded.
    followOn = bit == 0 ? 21 : 8004;
  }
  unsigned n = 0, letter = 0;
  if (!bits.FlushBitStream(5, n)) return false;
  if (n < 31) {
    if (!bits.FlushBitStream(4, letter)) return false;
    if (!ConvertValueToString(n, text) || !Put(text, convertTableForAI90[letter])) return false;
  } else {
    // The value 31 is an escape to a longer form: a ten-bit number and a five-bit letter from the
    // full alphabet.
    if (!bits.FlushBitStream(10, n) || !bits.FlushBitStream(5, letter)) return false;
    if (n >= 1000 || letter > 25) return false;  // no three-digit number, no letter
    if (!ConvertValueToString(n, text) || !Put(text, static_cast<char>('A' + letter))) return false;
  }
  if (!DecodeGeneralCompaction(bits, start, text)) return false;
  if (followOn != 0) {
    const unsigned count = text.Count();
    for (unsigned i = 0; i < count; ++i) {
      // Goes behind the first separator, where the AI 90 field ends. Without a separator there is
      // no second field and nothing is inserted.
      if (text[i] == kGS || text[i] == '^') return InsertAt(text, i + 1, followOn == 21 ? "21" : "8004");
    }
  }
  return true;
}

// Writes no leading zeros, and nothing at all for 0, so a zero number leaves just the letter after
// "90".
bool CC_ABC_Decoder::ConvertValueToString(unsigned value, StackInterface<char>& text) {
  if (value >= 1000) return false;
  if (value >= 100 && !Put(text, static_cast<char>('0' + value / 100))) return false;
  if (value >= 10 && !Put(text, static_cast<char>('0' + value / 10 % 10))) return false;
  if (value >= 1 && !Put(text, static_cast<char>('0' + value % 10))) return false;
  return true;
}

}  // namespace DEC2DZarn
