// The data of a GS1 DataBar Expanded symbol: linkage flag, encodation method, its compressed fields
// and the general-purpose field, written as element strings with FNC1 as GS.
#include "linear/databar.h"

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

}  // namespace

bool RSSDecoder::MakeExpandedData(BitReader& bits, DecodedLabel& label) const {
  StackInterface<char>& out = label.dataStack;
  out.Clear();
  unsigned linkage = 0, v = 0;
  if (!bits.Read(1, linkage)) return false;
  const bool check = s_.transmitCheckDigit.Bool();
  const unsigned modifier = (linkage != 0 ? 1u << 11 : 0u) | (1u << 9) | (check ? 1u << 10 : 0u);
  label.SetIdentifier(RSSIdentifier(static_cast<tagSymbology>(kSymbology), modifier));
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
  // The GTIN's twelve digits after its first one (the text's last character), and its check digit.
  auto item = [&]() {
    for (int g = 0; g < 4; ++g) {
      if (!bits.Read(10, v) || v > 999 || !PutDigits(out, v, 3)) return false;
    }
    const char* d = out.top - 12;
    unsigned sum = 0;
    for (int i = 0; i < 13; ++i) sum += static_cast<unsigned>(d[i] - '0') * (i % 2 == 0 ? 3 : 1);
    return !check || PutDigits(out, (10 - sum % 10) % 10, 1);
  };
  switch (method) {
    case 0:
      if (!bits.Read(2, v)) return false;
      break;
    case 1:
      if (!bits.Read(2, v)) return false;
      if (s_.transmitApplicationIdentifier.Bool() && !PutText(out, "01")) return false;
      if (!bits.Read(4, v) || v > 9 || !PutDigits(out, v, 1) || !item()) return false;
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
      if (!bits.Read(2, v) || !PutText(out, "019") || !item()) return false;
      unsigned digit = 0;
      if (!bits.Read(2, digit) || !PutText(out, method == 12 ? "392" : "393") || !PutDigits(out, digit, 1)) return false;
      if (method == 13 && (!bits.Read(10, v) || !PutDigits(out, v, 3))) return false;
      break;
    }
    default: {
      if (method < 56 || method > 63) return false;
      unsigned weight = 0, date = 0;
      if (!PutText(out, "019") || !item() || !bits.Read(20, weight)) return false;
      const char kind[5] = {'3', method % 2 == 1 ? '2' : '1', '0', static_cast<char>('0' + weight / 100000 % 10), 0};
      if (!PutText(out, kind) || !PutDigits(out, weight % 100000, 6)) return false;
      if (!bits.Read(16, date)) return false;
      if (date <= 38399) {
        const char ai[3] = {'1', "1357"[(method >> 1) & 3u], 0};
        if (!PutText(out, ai) || !PutDigits(out, date / 384, 2) || !PutDigits(out, date % 384 / 32 + 1, 2) ||
            !PutDigits(out, date % 32, 2)) {
          return false;
        }
      }
      break;
    }
  }
  // The general-purpose field.
  int mode = kNumeric;
  for (unsigned steps = 0; mode != kEnd; ++steps) {
    if (mode == kInvalid || steps > 256) return false;
    mode = mode == kNumeric ? Numeric(bits, out) : (mode == kAlpha ? Alpha(bits, out) : Iso646(bits, out));
  }
  if (!out.IsEmpty() && *out.top == kGs) out.Pop();
  return linkage != 0 || LengthAllowed(s_.expandedLength, out.Count());
}

}  // namespace DEC2DZarn
