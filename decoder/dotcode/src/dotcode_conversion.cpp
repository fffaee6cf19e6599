/*
 * Turns repaired DotCode codewords into the bytes of a label. Start copies and unmasks them, then
 * gives one at a time to the handler of the current set, which may itself take more through next_.
 * Shift and Latch decide which handler comes next, while flags such as eciPending_,
 * structuredAppend_ and end_ leave work for Start to do once the handler returns. Data bytes go
 * through Put, which keeps literal backslashes apart from those that open an ECI escape. A handler
 * that returns false makes Start return 0, and the label may then hold part of the data.
 */
#include "dotcode/dotcode_conversion.h"

namespace DEC2DZarn {

namespace {
constexpr unsigned kGS = 29;
constexpr unsigned kRS = 30;
constexpr unsigned kEOT = 4;
constexpr unsigned kLargestDesignator = 999999;  // an escape holds six digits
}  // namespace

int DataStreamConversionForDotCode::Start(const std::uint16_t* codewords, unsigned n, DecodedLabel& label) {
  label.Reset();
  modifier_ = 0;
  set_ = saved_ = kC;
  shift_ = 0;
  eciPending_ = fnc1First_ = end_ = structuredAppend_ = inBinaryShift_ = false;
  macro_ = 0;
  dateCountdown_ = 0;
  gs1Position_ = 2;
  group_ = 0;
  groupCount_ = 0;
  escapeEnd_ = 0;
  // Testing n < 2 first keeps n - 1 from wrapping. Codeword 0 is the mask number, 0 to 3, and is
  // not copied as data.
  if (n < 2 || n - 1 > kWorkCapacity || codewords[0] > 3) return 0;
  count_ = n - 1;
  for (unsigned k = 0; k < count_; ++k) {
    if (codewords[k + 1] > 112) return 0;
    work_[k] = codewords[k + 1];
  }
  RemoveMask(codewords[0]);

  next_ = 0;
  if (work_[next_] == 109) {  // reader initialisation
    modifier_ |= 8u;
    if (++next_ >= count_) return 0;
  }
  if (work_[next_] == 107) {
    fnc1First_ = true;
    if (++next_ >= count_) return 0;
  }
  while (next_ < count_) {
    const unsigned cw = work_[next_++];
    bool ok = false;
    switch (set_) {
      case kA: ok = ModeA(cw, label); break;
      case kB: ok = ModeB(cw, label); break;
      case kC: ok = ModeC(cw, label); break;
      case kUpperA:
      case kUpperB: ok = UpperShift(cw, label); break;
      default: ok = Binary(cw, label); break;
    }
    if (!ok) return 0;
    // The designator must be consumed here, before the next handler could take its codewords for
    // data.
    if (eciPending_) {
      if (!SetECI(label)) return 0;
      eciPending_ = false;
    }
    if (end_) break;
    // Two leading digits imply GS1 data; after an escape the two bytes following it count.
    if (!fnc1First_ && (modifier_ & 3u) == 0 && label.DataLength() > gs1Position_) {
      // The test waits for a byte beyond the two it looks at. An FNC1 straight after the first one
      // or two characters can therefore set modifier bit 2 first, which switches this test off. A
      // negative answer is remembered in fnc1First_, so the question is settled once.
      const char a = label.data[gs1Position_ - 2];
      const char b = label.data[gs1Position_ - 1];
      if (a >= '0' && a <= '9' && b >= '0' && b <= '9') {
        modifier_ |= 1u;
      } else {
        fnc1First_ = true;
      }
    }
    if (structuredAppend_) {
      if (!CalcStructuredAppend(label)) return 0;
      break;
    }
  }
  if (shift_ > 0) return 0;  // the data ended inside a shift
  if (set_ == kBinary && !BinaryPart(label)) return 0;
  // Closes the envelope opened by InsertMacroHeader. It comes after structured append has removed
  // its two characters, which have to be the last ones in the label at that moment.
  if (macro_ != 0) {
    if (macro_ < 100 && !label.Append(static_cast<char>(kRS))) return 0;
    if (!label.Append(static_cast<char>(kEOT))) return 0;
  }
  if (!LengthAllowed(settings_.fixedLength, label.DataLength() & 0xFFFFu)) return 0;
  label.SetIdentifier(SYMBOLOGY_DOTCODE, modifier_);
  return 1;
}

// Subtracts a multiple of the position, modulo 113. With mask 2 the weight is 7, so at k = 20 the
// offset is 140 % 113 = 27 and a codeword 5 becomes 91. Adding 113 first keeps the unsigned
// difference from wrapping.
bool DataStreamConversionForDotCode::RemoveMask(unsigned mask) {
  static const unsigned kWeight[4] = {0, 3, 7, 17};
  const unsigned w = kWeight[mask & 3u];
  for (unsigned k = 0; k < count_ && w != 0; ++k) work_[k] = static_cast<std::uint16_t>((work_[k] + 113u - (k * w) % 113u) % 113u);
  return true;
}

bool DataStreamConversionForDotCode::Put(unsigned byte, DecodedLabel& label) {
  if (!label.Append(static_cast<char>(byte))) return false;
  if (byte == '\\' && Escaping()) return label.Append('\\');
  return true;
}

// Counts one codeword of a shift, not one byte: a digit pair or a CR LF uses up one step. Under a
// latch shift_ is 0 and nothing happens. The constant true lets callers chain it after Put.
bool DataStreamConversionForDotCode::Character() {
  if (shift_ > 0 && --shift_ == 0) set_ = saved_;
  return true;
}

// There is one level of saving, so a shift inside a shift would lose the set to return to. The
// mode handlers therefore refuse switching codewords while shift_ is above 0.
void DataStreamConversionForDotCode::Shift(Set target, unsigned count) {
  saved_ = set_;
  set_ = target;
  shift_ = count;
}

void DataStreamConversionForDotCode::Latch(Set target) {
  set_ = saved_ = target;
  shift_ = 0;
}

// The codewords every set shares from its switches on: up to 105 shift to `other` for cw - 101
// characters, 106 latches to it, the rest are functions.
bool DataStreamConversionForDotCode::SwitchOrFunction(Set other, unsigned cw, DecodedLabel& label) {
  if (cw <= 105) {
    Shift(other, cw - 101);
  } else if (cw == 106) {
    Latch(other);
  } else {
    return Function(cw, label);
  }
  return true;
}

bool DataStreamConversionForDotCode::ModeA(unsigned cw, DecodedLabel& label) {
  if (shift_ > 0 && cw >= 96) return false;
  if (cw < 64) return Put(cw + 32, label) && Character();
  if (cw < 96) return Put(cw - 64, label) && Character();
  if (cw <= 101) {
    // Codewords 96 to 101 shift to set B for 1 to 6 characters.
    Shift(kB, cw - 95);
  } else if (cw == 102) {
    Latch(kB);
  } else {
    return SwitchOrFunction(kC, cw, label);
  }
  return true;
}

bool DataStreamConversionForDotCode::ModeB(unsigned cw, DecodedLabel& label) {
  if (shift_ > 0 && cw >= 101) return false;
  if (cw < 96) return Put(cw + 32, label) && Character();
  if (cw == 96) return Put('\r', label) && Put('\n', label) && Character();
  if (cw <= 100) {
    // The same four codewords mean a macro at the very start of the data and control characters
    // later. The inserted header makes the label non-empty, so a second macro can't follow.
    if (label.DataLength() == 0 && macro_ == 0 && !inBinaryShift_) {
      static const unsigned kMacro[4] = {5, 6, 12, 100};
      macro_ = kMacro[cw - 97];
      return InsertMacroHeader(macro_, label) && Character();
    }
    static const unsigned kControl[4] = {9, 28, 29, 30};
    return Put(kControl[cw - 97], label) && Character();
  }
  if (cw == 101) {
    Shift(kA, 1);
  } else if (cw == 102) {
    Latch(kA);
  } else {
    return SwitchOrFunction(kC, cw, label);
  }
  return true;
}

bool DataStreamConversionForDotCode::ModeC(unsigned cw, DecodedLabel& label) {
  if (shift_ > 0 && cw >= 101) return false;
  if (cw < 100) {
    if (!(Put('0' + cw / 10, label) && Put('0' + cw % 10, label))) return false;
    // The pair that ends the countdown is followed by "10". Codewords 100, 25, 12, 31 thus give
    // "17", "251231" and "10".
    if (dateCountdown_ > 0 && --dateCountdown_ == 0 && !(Put('1', label) && Put('0', label))) return false;
    return Character();
  }
  if (cw == 100) {  // AI 17 with the date's AI 10 after three pairs
    if (fnc1First_ || dateCountdown_ > 0) return false;
    modifier_ |= 1u;
    dateCountdown_ = 3;
    return Put('1', label) && Put('7', label) && Character();
  }
  if (cw == 101) {
    Latch(kA);
    return true;
  }
  return SwitchOrFunction(kB, cw, label);
}

bool DataStreamConversionForDotCode::UpperShift(unsigned cw, DecodedLabel& label) {
  if (set_ == kUpperA) {
    // The first upper set covers bytes 128 to 159 and the second 160 to 255.
    if (cw < 64 || cw > 95) return false;
    return Put(cw + 64, label) && Character();
  }
  if (cw > 95) return false;
  return Put(cw + 160, label) && Character();
}

bool DataStreamConversionForDotCode::Function(unsigned cw, DecodedLabel& label) {
  switch (cw) {
    case 107: {
      const unsigned length = label.DataLength();
      if (length == 0) {
        // FNC1 depends on how much has been written: at the start it rules out implied GS1 data,
        // after one or two characters it sets a modifier bit, and later it is a GS separator.
        fnc1First_ = true;
      } else if (length <= 2) {
        modifier_ |= 2u;
      } else if (!label.Append(static_cast<char>(kGS))) {
        return false;
      }
      return true;
    }
    case 108:
      // Start has already moved next_ past this codeword, so equality means it is the last one and
      // announces structured append instead of an ECI.
      if (next_ == count_) {
        structuredAppend_ = true;
        return true;
      }
      eciPending_ = true;
      return Escape(label);
    case 109: end_ = true; return true;
    case 110: Shift(kUpperA, 1); return true;
    case 111: Shift(kUpperB, 1); return true;
    case 112:
      Latch(kBinary);
      group_ = 0;
      groupCount_ = 0;
      return true;
    default: return false;
  }
}

bool DataStreamConversionForDotCode::Escape(DecodedLabel& label) {
  if (settings_.ignoreEci.Bool()) return true;
  // The first escape changes how the whole label is read, so backslashes written before it are
  // doubled now and later ones by Put. The escape's own backslash bypasses Put to stay single.
  if (!Escaping()) {
    modifier_ |= 4u;
    if (!DoubleASCII92(label)) return false;
  }
  return label.Append('\\');
}

bool DataStreamConversionForDotCode::WriteDesignator(unsigned long designator, DecodedLabel& label) {
  if (designator > kLargestDesignator) return false;
  char digits[6];
  for (int i = 5; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + designator % 10);
    designator /= 10;
  }
  return label.Append(digits, sizeof digits);
}

bool DataStreamConversionForDotCode::SetECI(DecodedLabel& label) {
  if (next_ >= count_) return false;
  unsigned long designator = work_[next_++];
  if (designator >= 40) {
    if (count_ - next_ < 2) return false;
    const unsigned long b = work_[next_++];
    const unsigned long c = work_[next_++];
    // Values from 40 up take three codewords, with 12769 = 113 * 113: 41, 2, 5 gives 12769 + 226 +
    // 5 + 40 = 13040. They are consumed even when ECIs are ignored, which keeps the stream in
    // step.
    designator = (designator - 40) * 12769 + b * 113 + c + 40;
  }
  if (settings_.ignoreEci.Bool()) return true;
  if (!WriteDesignator(designator, label)) return false;
  gs1Position_ = label.DataLength() + 2;
  escapeEnd_ = label.DataLength();
  return true;
}

bool DataStreamConversionForDotCode::Binary(unsigned cw, DecodedLabel& label) {
  if (cw < 103) {
    group_ = group_ * 103 + cw;
    // Six base-103 codewords make a full group, which yields five base-259 digits.
    if (++groupCount_ == 6) return BinaryPart(label);
    return true;
  }
  if (cw <= 108) {
    if (groupCount_ >= 2 && !BinaryPart(label)) return false;
    inBinaryShift_ = true;
    // Codewords 103 to 108 announce 2 to 7 codewords to be read by set C. Since shift_ is 0 in
    // binary mode, the Character() calls made there leave set_ alone.
    for (unsigned j = 0; j < cw - 101; ++j) {
      if (next_ >= count_) return false;
      const unsigned c = work_[next_++];
      // Only what Code Set C writes: a latch, shift or escape would leave binary mode half done.
      if ((c > 100 && c != 107) || !ModeC(c, label)) return false;
    }
    inBinaryShift_ = false;
    return true;
  }
  // Pending codewords are written out before the latch, because the new set's handler would never
  // flush them.
  if (!BinaryPart(label)) return false;
  if (cw == 109) {
    Latch(kA);
  } else if (cw == 110) {
    Latch(kB);
  } else if (cw == 111) {
    Latch(kC);
  } else {
    end_ = true;
  }
  return true;
}

bool DataStreamConversionForDotCode::BinaryPart(DecodedLabel& label) {
  const unsigned g = groupCount_;
  groupCount_ = 0;
  // A group of g codewords carries g - 1 digits, so a lone codeword carries nothing and is
  // dropped.
  if (g < 2) {
    group_ = 0;
    return true;
  }
  return SumBase103ToBase259(g, label);
}

bool DataStreamConversionForDotCode::SumBase103ToBase259(unsigned g, DecodedLabel& label) {
  unsigned long long value = group_;
  group_ = 0;
  unsigned digits[5];
  const unsigned n = g - 1;
  for (unsigned j = n; j-- > 0;) {
    // Digits come out last first, hence the backward loop. Codewords 1 and 2 give 103 + 2 = 105,
    // one byte; 2 and 53 give 259, which leaves a remainder of the value and is refused.
    digits[j] = static_cast<unsigned>(value % 259);
    value /= 259;
  }
  if (value != 0) return false;  // more than g - 1 base-259 digits: no encoder writes that
  for (unsigned j = 0; j < n; ++j) {
    if (digits[j] < 256) {
      if (!Put(digits[j], label)) return false;
      continue;
    }
    // Digits 256, 257 and 258 open an ECI whose designator fills the next 1, 2 or 3 bytes, high
    // byte first. The digits 256, 26 give designator 26, written as 000026.
    const unsigned k = digits[j] - 255;
    if (j + k >= n) return false;  // the designator would lie beyond the group
    unsigned long designator = 0;
    for (unsigned t = 1; t <= k; ++t) {
      if (digits[j + t] >= 256) return false;
      designator = designator * 256 + digits[j + t];
    }
    j += k;
    if (!Escape(label)) return false;
    if (!settings_.ignoreEci.Bool() && !WriteDesignator(designator, label)) return false;
    escapeEnd_ = label.DataLength();
  }
  return true;
}

bool DataStreamConversionForDotCode::InsertMacroHeader(unsigned macro, DecodedLabel& label) {
  const char header[] = {'[', ')', '>', static_cast<char>(kRS)};
  if (!label.Append(header, sizeof header)) return false;
  // Macro 100 gets the bare header without a number; macro 5 continues with "05" and GS.
  if (macro == 100) return true;
  const char number[] = {static_cast<char>('0' + macro / 10), static_cast<char>('0' + macro % 10), static_cast<char>(kGS)};
  return label.Append(number, sizeof number);
}

bool DataStreamConversionForDotCode::CalcStructuredAppend(DecodedLabel& label) {
  const unsigned length = label.DataLength();
  // The two characters must be data of their own, not the digits of an escape.
  if (length < 3 || length - 2 < escapeEnd_) return false;
  // The last character is the total and the one before it the index, with A to Z standing for 10
  // to 35: an ending "3B" means symbol 3 of 11.
  const char t = label.data[length - 1];
  const char i = label.data[length - 2];
  int total = 0;
  int index = 0;
  if (t >= '2' && t <= '9') {
    total = t - '0';
  } else if (t >= 'A' && t <= 'Z') {
    total = t - 'A' + 10;
  } else {
    return false;
  }
  if (i >= '1' && i <= '9') {
    index = i - '0';
  } else if (i >= 'A' && i <= 'Z') {
    index = i - 'A' + 10;
  } else {
    return false;
  }
  label.dataStack.Pop();
  label.dataStack.Pop();
  label.structuredAppend = tagStructuredAppend{1, 1, total, index};
  return true;
}

bool DataStreamConversionForDotCode::DoubleASCII92(DecodedLabel& label) {
  unsigned n = label.DataLength();
  unsigned extra = 0;
  for (unsigned i = 0; i < n; ++i) extra += label.data[i] == '\\' ? 1 : 0;
  if (extra == 0) return true;
  // Room is checked for the whole growth before anything moves, so a refusal leaves the text
  // untouched.
  if (extra > label.dataStack.Capacity() - n) return false;
  for (unsigned i = 0; i < extra; ++i) label.dataStack.PushUnguarded('\0');
  unsigned to = n + extra;  // spread from the back so nothing is overwritten before it moves
  while (n > 0) {
    const char c = label.data[--n];
    label.data[--to] = c;
    if (c == '\\') label.data[--to] = c;
  }
  return true;
}

}  // namespace DEC2DZarn
