// The data of a GS1 DataBar Expanded symbol: linkage flag, encodation method, its compressed fields
// and the general-purpose field, written as element strings with FNC1 as GS.
#include "linear/databar.h"

#include "core/gs1_elements.h"

namespace DEC2DZarn {

namespace {

constexpr char kGs = 0x1D;

bool Put(StackInterface<char>& out, char c) { return out.Push(c); }

bool PutText(StackInterface<char>& out, const char* text) {
  for (; *text != 0; ++text) {
    if (!out.Push(*text)) return false;
  }
  return true;
}

// Removes n characters at index.
void Erase(StackInterface<char>& out, unsigned index, unsigned n) {
  const unsigned count = out.Count();
  if (index + n > count) return;
  for (unsigned i = index + n; i < count; ++i) out[i - n] = out[i];
  for (unsigned i = 0; i < n; ++i) out.Pop();
}

// value as exactly n decimal digits.
bool PutDigits(StackInterface<char>& out, unsigned value, unsigned n) {
  char d[10];
  for (unsigned i = 0; i < n && i < 10; ++i) {
    d[n - 1 - i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  for (unsigned i = 0; i < n && i < 10; ++i) {
    if (!out.Push(d[i])) return false;
  }
  return true;
}

enum Mode : int { kNumeric = 0, kAlpha = 1, kIso646 = 2, kEnd = 3, kInvalid = 4 };

int Numeric(BitReader& bits, StackInterface<char>& out) {
  unsigned v = 0;
  if (!bits.Peek(4, v)) return kEnd;
  if (v == 0) {
    bits.Read(4, v);
    return kAlpha;
  }
  if (bits.Remaining() < 7) {
    bits.Read(4, v);
    if (v > 10) return kInvalid;  // no digit
    return Put(out, static_cast<char>('0' + v - 1)) ? kEnd : kInvalid;
  }
  bits.Read(7, v);
  if (v < 8) return kInvalid;
  const unsigned e = v - 8;
  const unsigned a = e / 11, b = e % 11;
  if (a > 10) return kInvalid;
  if (!Put(out, a == 10 ? kGs : static_cast<char>('0' + a)) || !Put(out, b == 10 ? kGs : static_cast<char>('0' + b))) {
    return kInvalid;
  }
  return kNumeric;
}

int Alpha(BitReader& bits, StackInterface<char>& out) {
  unsigned v = 0;
  if (!bits.Peek(3, v)) return kEnd;
  if (v == 0) {
    bits.Read(3, v);
    return kNumeric;
  }
  if (!bits.Peek(5, v)) return kEnd;
  if (v == 4) {
    bits.Read(5, v);
    return kIso646;
  }
  if (v == 15) {
    bits.Read(5, v);
    return Put(out, kGs) ? kNumeric : kInvalid;
  }
  if (v >= 5 && v <= 14) {
    bits.Read(5, v);
    return Put(out, static_cast<char>('0' + v - 5)) ? kAlpha : kInvalid;
  }
  if (v < 16) return kInvalid;
  if (!bits.Read(6, v)) return kInvalid;
  if (v >= 32 && v <= 57) return Put(out, static_cast<char>('A' + v - 32)) ? kAlpha : kInvalid;
  if (v >= 58 && v <= 62) return Put(out, "*,-./"[v - 58]) ? kAlpha : kInvalid;
  return kAlpha;  // 63 writes nothing
}

int Iso646(BitReader& bits, StackInterface<char>& out) {
  unsigned v = 0;
  if (!bits.Peek(3, v)) return kEnd;
  if (v == 0) {
    bits.Read(3, v);
    return kNumeric;
  }
  if (!bits.Peek(5, v)) return kEnd;
  if (v == 4) {
    bits.Read(5, v);
    return kAlpha;
  }
  if (v == 15) {
    bits.Read(5, v);
    return Put(out, kGs) ? kNumeric : kInvalid;
  }
  if (v >= 5 && v <= 14) {
    bits.Read(5, v);
    return Put(out, static_cast<char>('0' + v - 5)) ? kIso646 : kInvalid;
  }
  if (v >= 16 && v <= 28) {
    if (!bits.Read(7, v)) return kEnd;
    if (v >= 64 && v <= 89) return Put(out, static_cast<char>(v + 1)) ? kIso646 : kInvalid;
    if (v >= 90 && v <= 115) return Put(out, static_cast<char>(v + 7)) ? kIso646 : kInvalid;
    return kInvalid;
  }
  if (v >= 29) {
    if (!bits.Read(8, v)) return kEnd;
    static const char kMarks[] = "!\"%&'()*+,-./:;<=>?_ ";
    if (v >= 232 && v <= 252) return Put(out, kMarks[v - 232]) ? kIso646 : kInvalid;
    return kInvalid;
  }
  return kInvalid;
}

// The padding after the data: in numeric mode a latch to alphanumeric, then the latch pattern 00100
// over and over, cut off where the bits end.
bool IsPadding(BitReader bits, int mode) {
  static const char kNumericPad[] = "0000";
  static const char kPad[] = "00100";
  unsigned v = 0;
  for (unsigned i = 0; bits.Read(1, v); ++i) {
    const unsigned k = mode == kNumeric ? i : i + 4;
    const char want = k < 4 ? kNumericPad[k] : kPad[(k - 4) % 5];
    if (v != static_cast<unsigned>(want - '0')) return false;
  }
  return true;
}

// The general-purpose field from numeric mode on. Some encoders write a latch to numeric right after
// an FNC1 that ended alphanumeric or ISO/IEC 646 data, where the FNC1 has already returned to numeric;
// with skipLatch those three zero bits are read as nothing, and latchSeen tells whether there were
// any. Such a latch is taken only where the plain reading latches to alphanumeric there (four zero
// bits): 000 and a one are a digit pair from 00 to 07, printed digits. False on bits that mean
// nothing and on bits after the data that are no padding.
bool GeneralField(BitReader& bits, StackInterface<char>& out, bool skipLatch, bool& latchSeen) {
  int mode = kNumeric, endMode = kNumeric;
  BitReader end = bits;  // where the last character ended
  bool afterFnc1 = false;
  for (unsigned steps = 0; mode != kEnd; ++steps) {
    if (mode == kInvalid || steps > 256) return false;
    unsigned v = 0;
    if (afterFnc1 && bits.Peek(4, v) && v == 0) {
      latchSeen = true;
      if (skipLatch) bits.Read(3, v);
    }
    const unsigned before = out.Count();
    const int from = mode;
    mode = mode == kNumeric ? Numeric(bits, out) : (mode == kAlpha ? Alpha(bits, out) : Iso646(bits, out));
    afterFnc1 = false;
    if (mode != kInvalid && out.Count() != before) {
      end = bits;
      endMode = mode == kEnd ? from : mode;
      afterFnc1 = from != kNumeric && mode == kNumeric;
    }
  }
  return IsPadding(end, endMode);
}

}  // namespace

bool RSSDecoder::MakeExpandedData(BitReader& bits, DecodedLabel& label) const {
  StackInterface<char>& out = label.dataStack;
  out.Clear();
  // The symbol's characters: the data characters and the check character.
  const unsigned characters = bits.Remaining() / 12 + 1;
  unsigned linkage = 0, v = 0;
  if (!bits.Read(1, linkage)) return false;
  const bool check = s_.transmitCheckDigit.Bool();
  const unsigned modifier = (linkage != 0 ? 1u << 11 : 0u) | (1u << 9) | (check ? 1u << 10 : 0u);
  label.SetIdentifier(static_cast<tagSymbology>(kSymbology), modifier);
  // The encodation method.
  unsigned method = 0;
  if (!bits.Read(1, v)) return false;
  if (v == 1) {
    method = 1;
  } else {
    if (!bits.Read(1, v)) return false;
    if (v == 0) {
      method = 0;
    } else {
      unsigned two = 0;
      if (!bits.Read(2, two)) return false;
      if (two == 0) {
        method = 4;
      } else if (two == 1) {
        method = 5;
      } else if (two == 2) {
        if (!bits.Read(1, v)) return false;
        method = 12 + v;
      } else {
        if (!bits.Read(3, v)) return false;
        method = 56 + v;
      }
    }
  }
  // The text is built whole, with "01" and the check digit, checked as element strings, and only
  // then cut to what the settings send.
  // The GTIN's twelve digits after its first one (the text's last character), and its check digit.
  auto item = [&]() {
    for (int g = 0; g < 4; ++g) {
      if (!bits.Read(10, v) || v > 999 || !PutDigits(out, v, 3)) return false;
    }
    const char* d = out.top - 12;
    unsigned sum = 0;
    for (int i = 0; i < 13; ++i) sum += static_cast<unsigned>(d[i] - '0') * (i % 2 == 0 ? 3 : 1);
    return PutDigits(out, (10 - sum % 10) % 10, 1);
  };
  // Methods with a general-purpose field carry the symbol's size in two bits: whether its count
  // of characters is odd, and whether it is above 14. A read whose rows or characters went astray
  // seldom keeps them.
  auto size = [&]() {
    return bits.Read(2, v) && v == ((characters % 2 == 1 ? 2u : 0u) | (characters > 14 ? 1u : 0u));
  };
  switch (method) {
    case 0:
      if (!size()) return false;
      break;
    case 1:
      if (!size() || !PutText(out, "01") || !bits.Read(4, v) || v > 9 || !PutDigits(out, v, 1) || !item()) return false;
      break;
    case 4:
      if (!PutText(out, "019") || !item() || !bits.Read(15, v) || !PutText(out, "3103") || !PutDigits(out, v, 6)) {
        return false;
      }
      break;
    case 5: {
      if (!PutText(out, "019") || !item() || !bits.Read(15, v)) return false;
      const bool heavy = v >= 10000;
      if (!PutText(out, heavy ? "3203" : "3202") || !PutDigits(out, heavy ? v - 10000 : v, 6)) return false;
      break;
    }
    case 12:
    case 13: {
      if (!size() || !PutText(out, "019") || !item()) return false;
      unsigned digit = 0;
      if (!bits.Read(2, digit) || !PutText(out, method == 12 ? "392" : "393") || !PutDigits(out, digit, 1)) return false;
      if (method == 13 && (!bits.Read(10, v) || v > 999 || !PutDigits(out, v, 3))) return false;
      break;
    }
    default: {
      if (method < 56 || method > 63) return false;
      unsigned weight = 0, date = 0;
      // A weight of a million or more has no decimal point digit; a date beyond 38400 (no date) none.
      if (!PutText(out, "019") || !item() || !bits.Read(20, weight) || weight >= 1000000) return false;
      const char kind[5] = {'3', method % 2 == 1 ? '2' : '1', '0', static_cast<char>('0' + weight / 100000), 0};
      if (!PutText(out, kind) || !PutDigits(out, weight % 100000, 6)) return false;
      if (!bits.Read(16, date) || date > 38400) return false;
      if (date < 38400) {
        const char ai[3] = {'1', "1357"[(method >> 1) & 3u], 0};
        if (!PutText(out, ai) || !PutDigits(out, date / 384, 2) || !PutDigits(out, date % 384 / 32 + 1, 2) ||
            !PutDigits(out, date % 32, 2)) {
          return false;
        }
      }
      break;
    }
  }
  // The compressed methods fill their characters exactly; the others end in the general-purpose field.
  if (method == 4 || method == 5 || method >= 56) {
    if (bits.Remaining() != 0) return false;
  } else {
    const unsigned fixed = out.Count();
    const BitReader general = bits;
    bool latchSeen = false, ok = false;
    auto read = [&](bool skipLatch) {
      while (out.Count() > fixed) out.Pop();
      bits = general;
      ok = GeneralField(bits, out, skipLatch, latchSeen);
      if (ok && !out.IsEmpty() && *out.top == kGs) out.Pop();
      return ok ? CheckGs1ElementStrings(out.first, out.Count()) : Gs1Elements::kNone;
    };
    const Gs1Elements plain = read(false);
    // Read again with the needless latches skipped. An identifier the table lacks may be such a
    // latch's letters read as digits; the other reading is taken only when every identifier in it
    // is known, else the plain one stands (and is refused if it is no element strings).
    if (plain != Gs1Elements::kKnown && latchSeen && read(true) != Gs1Elements::kKnown) read(false);
    if (!ok) return false;
  }
  if (!IsGs1ElementStrings(out.first, out.Count())) return false;
  // What the settings send: the check digit of the GTIN, method 1's "01".
  if (!check && method != 0) Erase(out, 15, 1);
  if (method == 1 && !s_.transmitApplicationIdentifier.Bool()) Erase(out, 0, 2);
  return linkage != 0 || LengthAllowed(s_.expandedLength, out.Count());
}

}  // namespace DEC2DZarn
