/*
 * Turns the codewords of a PDF417 or MicroPDF417 symbol, or of a CC-A composite component, into
 * label bytes. convert works as a state machine: current_ names the compaction mode, the handler
 * for it consumes codewords at pos_, appends to the label and leaves the next mode in current_,
 * until the codewords run out or a handler returns 0. previous_ carries the mode that was left,
 * which lets an ECI designator resume it and text decide whether its sub mode survives. Numeric
 * groups and CC-A share the big-integer members value_, factor_ and work_, so their contents do
 * not outlive one calculation. Linked symbols and CC-A end in CopyBuffer, which passes the
 * collected bytes to the composite decoder.
 */
#include "pdf417/bitstream_convert.h"

#include "core/memory.h"

namespace DEC2DZarn {

namespace {
constexpr char kGS = 0x1D;
constexpr char kRS = 0x1E;
constexpr char kEOT = 0x04;
enum SubMode : unsigned { kAlpha = 0, kLower = 1, kMixed = 2, kPunctuation = 3 };

// Stops at the first character the label refuses; the ones before it stay in the label.
bool Text(DecodedLabel& label, const char* s) {
  for (; *s; ++s) {
    if (!label.Append(*s)) return false;
  }
  return true;
}
// Writes the last two decimal digits with a leading zero, so 7 gives "07".
bool TwoDigits(DecodedLabel& label, unsigned v) {
  return label.Append(static_cast<char>('0' + v / 10 % 10)) && label.Append(static_cast<char>('0' + v % 10));
}
bool IsDesignator(unsigned short c) { return c == 925 || c == 926 || c == 927; }
// Number of codewords that follow the designator itself: two after 926, one after 925 and 927.
unsigned DesignatorLength(unsigned short c) { return c == 926 ? 2 : 1; }
}  // namespace

// Indexed by the text value in Mixed sub mode. Values 25 to 29 are not characters: TextValue
// handles them as space, latches and the punctuation shift.
const char BitstreamConvert::mixedCharSet[25] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '&', '\r', '\t',
                                                 ',', ':', '#', '-', '.', '$', '/', '+', '%', '*', '=', '^'};
const char BitstreamConvert::punctuationCharSet[29] = {';', '<', '>', '@', '[', '\\', ']', '_', '`', '~',
                                                       '!', '\r', '\t', ',', ':', '\n', '-', '.', '$', '/',
                                                       '"', '|', '*', '(', ')', '?', '{', '}', '\''};

int BitstreamConvert::convertNormalPDF(ArrayIterator<const unsigned short>& codewords, DecodedLabel& label, bool& linked) {
  unsigned scratch = 0;  // a PDF417 label's modifier is the caller's
  return convert(codewords, label, false, scratch, linked);
}

int BitstreamConvert::convertMicroPDF(ArrayIterator<const unsigned short>& codewords, DecodedLabel& label,
                                      unsigned& modifier) {
  bool linked = false;
  return convert(codewords, label, true, modifier, linked);
}

// Resets all decoding state first, so one object can serve symbol after symbol. The caller's
// iterator is not advanced; progress is kept in pos_. A return of 0 means the codewords are not
// decodable, and characters appended before the failure remain in the label.
int BitstreamConvert::convert(ArrayIterator<const unsigned short>& codewords, DecodedLabel& label, bool micro,
                              unsigned& modifier, bool& linked) {
  cw_ = codewords.current;
  // last is inclusive, hence the + 1; an exhausted iterator gives a count of zero.
  count_ = codewords.HasNext() ? static_cast<unsigned>(codewords.last - codewords.current + 1) : 0;
  pos_ = 0;
  current_ = previous_ = 900;
  subMode_ = kAlpha;
  alphaShift_ = punctuationShift_ = false;
  macro_ = false;
  fileId_ = 0;
  segmentIndex_ = 0;
  lastSegment_ = false;
  label.dataStack.Clear();
  pairIndex_ = 0;
  modifier_ = modifier;
  trailer_ = false;
  lastGS_ = -1;
  linkage_ = false;
  linked = false;

  if (!micro) {
    if (count_ == 0) return 0;
    ++pos_;  // the symbol length descriptor
    // 920 marks a linked composite component: the bytes decoded from here on are not final text,
    // and Finish hands them to the composite decoder.
    if (HasNext() && Peek() == 920) {
      ++pos_;
      linkage_ = linked = true;
    }
  } else {
    if (HasNext() && Peek() == 920) {
      modifier = (modifier & ~3u) | 2u | (1u << 10);
      ++pos_;
      linkage_ = true;
    }
    current_ = previous_ = 901;  // a MicroPDF417 symbol starts in byte compaction
  }
  // A leading codeword of 900 or more selects the mode at once and is consumed here; otherwise the
  // default set above stays, text for PDF417 and byte compaction for MicroPDF417.
  if (HasNext()) {
    const unsigned short c = Peek();
    if (c == 921) return 1;  // reader initialisation: no data
    if (c >= 900) {
      current_ = c;
      ++pos_;
    }
  }
  // Stays true for the first handler call only. The MicroPDF417 codewords 903 to 917 mean
  // something else in first position than later on.
  bool first = true;
  while (HasNext()) {
    int ok = 0;
    switch (current_) {
      case 900: ok = convertTextMode2(first, label); break;
      case 901: ok = ConvertByteMode901_2(label); break;
      case 902: ok = convertNumericMode2(label); break;
      case 913: ok = ConvertByteMode913Shift2(label); break;
      case 922: ok = ConvertMacroPDFTerminater922(); break;
      case 923: ok = ConvertMacroPDFOptionField923(); break;
      case 924: ok = ConvertByteMode924_2(label); break;
      case 925: ok = ConvertGLI925(); break;
      case 926: ok = ConvertGLI926(); break;
      case 927: ok = ConvertGLI927(); break;
      case 928: ok = ConvertMacroPDFStart928(); break;
      default:
        if (micro && current_ >= 903 && current_ <= 917) ok = ExcuteOnlyMicroPDFCodeWord(first, label);
        break;
    }
    if (!ok) return 0;
    first = false;
  }
  // A mode codeword that needs what follows it cannot close the symbol.
  const unsigned short last = count_ > 0 ? cw_[count_ - 1] : 0;
  // If the closing codeword is still the current mode, no handler ran for it. A shift, an option
  // field, a macro start or an ECI designator would then lack its operand.
  if (last == current_ && (last == 913 || last == 923 || last == 928 || IsDesignator(last))) return 0;
  // When 922 was consumed as a latch and was also the last codeword, the loop ended before its
  // handler could run, so the last-segment mark is set here.
  if (current_ == 922) lastSegment_ = true;
  return Finish(label);
}

int BitstreamConvert::Finish(DecodedLabel& label) {
  // Whole bytes were collected, so the bit count is eight times the length. This return skips the
  // trailer and the structured-append record.
  if (linkage_) return CopyBuffer(label, 8 * label.DataLength());
  if (trailer_ && !(label.Append(kRS) && label.Append(kEOT))) return 0;
  if (macro_) {
    label.structuredAppend.present = 1;
    label.structuredAppend.id = static_cast<std::int32_t>(fileId_);
    // The total is known only in the segment that carries the terminator: index 2 there gives 3,
    // while other segments report 0.
    label.structuredAppend.total = lastSegment_ ? static_cast<std::int32_t>(segmentIndex_ + 1) : 0;
    label.structuredAppend.position = static_cast<std::int32_t>(segmentIndex_);
  }
  return 1;
}

// Moves the label's bytes to buffer_ and lets the composite decoder parse them from there into
// label.dataStack. bitCount may be less than 8 * n, because CC-A pads its last 16-bit word.
int BitstreamConvert::CopyBuffer(DecodedLabel& label, unsigned bitCount) {
  const unsigned n = label.DataLength();
  if (!Memory::MemoryCopy(buffer_, sizeof buffer_, label.data, n)) return 0;
  return composite_.DecodeCC_ABC(buffer_, n, bitCount, label.dataStack);
}

// Handles one base-30 half of a text codeword (0 to 29), either appending a character or changing
// the sub mode. A pending shift is cleared before its value is looked at, so it covers exactly one
// value and the latched sub mode is untouched. A value with no character under the shift fails.
bool BitstreamConvert::TextValue(unsigned v, DecodedLabel& label) {
  if (alphaShift_) {
    alphaShift_ = false;
    if (v == 26) return label.Append(' ');
    return v <= 25 && label.Append(static_cast<char>('A' + v));
  }
  if (punctuationShift_) {
    punctuationShift_ = false;
    return v <= 28 && label.Append(punctuationCharSet[v]);
  }
  switch (subMode_) {
    case kAlpha:
    case kLower:
      if (v <= 25) return label.Append(static_cast<char>((subMode_ == kAlpha ? 'A' : 'a') + v));
      if (v == 26) return label.Append(' ');
      // The same value differs by sub mode: from Alpha, 27 latches Lower; from Lower, it shifts a
      // single capital.
      if (v == 27) {
        if (subMode_ == kAlpha) {
          subMode_ = kLower;
        } else {
          alphaShift_ = true;
        }
      } else if (v == 28) {
        subMode_ = kMixed;
      } else {
        punctuationShift_ = true;
      }
      return true;
    case kMixed:
      if (v <= 24) return label.Append(mixedCharSet[v]);
      if (v == 26) return label.Append(' ');
      if (v == 25) subMode_ = kPunctuation;
      if (v == 27) subMode_ = kLower;
      if (v == 28) subMode_ = kAlpha;
      if (v == 29) punctuationShift_ = true;
      return true;
    default:
      if (v <= 28) return label.Append(punctuationCharSet[v]);
      // Only 29 gets here, the latch from Punctuation back to Alpha.
      subMode_ = kAlpha;
      return true;
  }
}

// With data at pos_ it decodes the whole text run; with a mode codeword it performs just the
// switch and returns, so the next loop turn runs the new handler.
int BitstreamConvert::convertTextMode2(bool firstCodeword, DecodedLabel& label) {
  const unsigned short c = Peek();
  if (c < 900) {
    // Decides whether the sub mode survives. After an ECI designator or a MicroPDF417 codeword
    // that set its own sub mode it must be kept, and after a 913 byte only a pending punctuation
    // shift is dropped. Entry from elsewhere starts in Alpha with no shift pending.
    switch (previous_) {
      case 903: case 904: case 906: case 908: case 910: case 917: case 925: case 926: case 927:
        break;
      case 913:
        punctuationShift_ = false;
        break;
      default:
        SetMode(900);
        subMode_ = kAlpha;
        alphaShift_ = punctuationShift_ = false;
        break;
    }
    while (HasNext() && Peek() < 900) {
      const unsigned v = Peek();
      ++pos_;
      // Each codeword holds two values, high one first: 453 is 15 * 30 + 3, which in Alpha gives
      // "PD".
      if (!TextValue(v / 30, label) || !TextValue(v % 30, label)) return 0;
    }
    return 1;
  }
  switch (c) {
    case 900: case 901: case 902: case 913: case 924: case 925: case 926: case 927:
      SetMode(c);
      ++pos_;
      return 1;
    case 903: case 904: case 905:
      if (firstCodeword) {
        // Latch without consuming: the codeword is met again once the first-codeword flag is off.
        SetMode(c == 905 ? 902 : 900);
        subMode_ = c == 904 ? kMixed : kAlpha;
        return 1;
      }
      SetMode(c);
      ++pos_;
      return 1;
    case 922: case 923:
      // The terminator and option fields belong to a macro block, so they fail unless 928 came
      // before; 928 itself may come once.
      if (!macro_) return 0;
      current_ = c;
      ++pos_;
      return 1;
    case 928:
      if (macro_) return 0;
      current_ = 928;
      ++pos_;
      return 1;
    default:
      return 0;
  }
}

// Reads five base-900 digits as one number and writes it as six bytes, most significant first. For
// example 0, 0, 0, 1, 0 is 900, giving 0, 0, 0, 0, 3, 132. Since 900^5 is greater than 2^48, some
// groups do not fit and are refused.
bool BitstreamConvert::Convert5CodeWordWithByteMode(const unsigned short* group, unsigned char (&bytes)[6]) {
  // 900^5 < 2^64: plain 64-bit arithmetic, which the 32-bit target has too.
  std::uint64_t v = 0;
  for (unsigned i = 0; i < 5; ++i) v = v * 900 + group[i];
  if (v >> 48) return false;  // more than six bytes' worth is no byte group
  for (int i = 5; i >= 0; --i) {
    bytes[i] = static_cast<unsigned char>(v & 0xFF);
    v >>= 8;
  }
  return true;
}

int BitstreamConvert::ConvertByteMode901_2(DecodedLabel& label) { return ConvertByteMode(label, false); }
int BitstreamConvert::ConvertByteMode924_2(DecodedLabel& label) { return ConvertByteMode(label, true); }

// Works in two passes: the first counts the data codewords up to the end of the run and validates
// the designators, the second converts. The count has to come first, because in mode 901 the last
// one to five codewords stand for one byte each. With 12 codewords, two groups of five give 12
// bytes and the remaining two give 2 more; with exactly 5 there is no group at all.
int BitstreamConvert::ConvertByteMode(DecodedLabel& label, bool wholeGroups) {
  // Count the run's data codewords and check where its ECI designators stand.
  unsigned n = 0, p = pos_;
  unsigned designatorsAt[64];
  unsigned designators = 0;
  for (; p < count_; ++p) {
    const unsigned short c = cw_[p];
    if (c < 900) {
      ++n;
      continue;
    }
    if (IsDesignator(c)) {
      const unsigned len = DesignatorLength(c);
      for (unsigned j = 1; j <= len; ++j) {
        if (p + j >= count_ || cw_[p + j] >= 900) return 0;
      }
      if (designators == 64) return 0;
      // Stores how many data codewords precede the designator, not its index in cw_.
      designatorsAt[designators++] = n;
      p += len;
      continue;
    }
    // These end the run and become the next mode; any other codeword of 900 or more, such as 913,
    // fails the symbol.
    if (c == 900 || c == 901 || c == 902 || c == 924 || c == 928) break;
    if ((c == 922 || c == 923) && macro_) break;
    return 0;
  }
  // A designator may stand between groups or within the single-byte tail, never inside a group.
  // With 12 codewords the tail starts at 10, so 11 is accepted and 7 is refused. The second pass
  // relies on this when it reads five adjacent codewords as data.
  for (unsigned i = 0; i < designators; ++i) {
    const unsigned e = designatorsAt[i];
    if (e % 5 == 0) continue;
    if (wholeGroups || n == 0 || e < 5 * ((n - 1) / 5)) return 0;
  }
  if (wholeGroups && n % 5 != 0) return 0;
  unsigned remaining = n;
  while (remaining > 0) {
    // Peek is in range here, since remaining above zero means a data codeword still lies ahead.
    if (IsDesignator(Peek())) {
      pos_ += 1 + DesignatorLength(Peek());
      continue;
    }
    if (wholeGroups || remaining >= 6) {
      unsigned char bytes[6];
      if (!Convert5CodeWordWithByteMode(cw_ + pos_, bytes)) return 0;
      if (!label.Append(reinterpret_cast<const char*>(bytes), 6)) return 0;
      pos_ += 5;
      remaining -= 5;
    } else {
      const unsigned short c = Peek();
      if (c > 255 || !label.Append(static_cast<char>(c))) return 0;
      ++pos_;
      --remaining;
    }
  }
  while (HasNext() && IsDesignator(Peek())) pos_ += 1 + DesignatorLength(Peek());
  if (HasNext()) {
    SetMode(Peek());
    ++pos_;
  }
  return 1;
}

// Shifts to byte for a single codeword, then returns to text. Leaving 913 in previous_ is what
// makes convertTextMode2 keep the sub mode. The limit of 255 also refuses mode codewords.
int BitstreamConvert::ConvertByteMode913Shift2(DecodedLabel& label) {
  const unsigned short c = Peek();
  if (c > 255 || !label.Append(static_cast<char>(c))) return 0;
  ++pos_;
  previous_ = 913;
  current_ = 900;
  return 1;
}

// Called with pos_ on the designator; count includes the designator and its operands. With 0 or 15
// codewords collected it stands on a group boundary, and data may go on after it.
bool BitstreamConvert::CheckGLICorrectness(unsigned count, unsigned collected) const {
  for (unsigned j = 1; j < count; ++j) {
    if (pos_ + j >= count_ || cw_[pos_ + j] >= 900) return false;
  }
  // A designator inside a partial numeric group must end the run.
  if (collected >= 1 && collected <= 14 && pos_ + count < count_ && cw_[pos_ + count] < 900) return false;
  return true;
}

// Converts up to 15 base-900 codewords to decimal and drops the leading digit, leaving the rest in
// digits_ and digitCount_. The codewords 1, 123 make 1023 and yield "023"; the marker digit is
// what preserves leading zeros. Fifteen codewords stay below 900^15, a 45-digit number, so five
// limbs suffice and at most 44 digits come out.
bool BitstreamConvert::CalcNumericValue(const unsigned short* group, unsigned k) {
  value_.Copy(0u);
  factor_.Copy(900u);
  for (unsigned i = 0; i < k; ++i) {
    value_.Mul(factor_, work_);
    value_.Copy(work_);
    work_.Copy(static_cast<unsigned>(group[i]));
    value_.Add(work_);
  }
  // Decimal digits through base 10^9 limbs, least significant limb first.
  std::uint32_t limbs[6];
  unsigned limbCount = 0;
  factor_.Copy(1000000000u);
  SignedBigInteger<10> zero;
  while (!value_.IsEqualTo(zero)) {
    if (limbCount == 6) return false;
    // After the division value_ holds the remainder, which is the next limb, and work_ the
    // quotient to go on with.
    value_.Div(factor_, work_);
    limbs[limbCount++] = value_.GetUInt();
    value_.Copy(work_);
  }
  if (limbCount == 0) return false;  // a group of zeros has no leading 1 to drop
  char all[54];
  unsigned n = 0;
  for (unsigned i = limbCount; i-- > 0;) {
    char part[9];
    std::uint32_t v = limbs[i];
    for (int d = 8; d >= 0; --d) {
      part[d] = static_cast<char>('0' + v % 10);
      v /= 10;
    }
    unsigned start = 0;
    // Only the most significant limb loses its leading zeros. In 1000000005 the limbs are 5 and 1,
    // and the lower one must still print as 000000005.
    if (i == limbCount - 1) {
      while (start < 8 && part[start] == '0') ++start;
    }
    for (unsigned d = start; d < 9; ++d) all[n++] = part[d];
  }
  // The leading digit is the group's marker 1, never data.
  digitCount_ = n - 1;
  for (unsigned i = 1; i < n; ++i) digits_[i - 1] = all[i];
  return true;
}

// Collects and converts one group for the MicroPDF417 codewords that need the digits before
// anything is appended. Unlike convertNumericMode2 it leaves the codeword after the group, and the
// mode, alone.
bool BitstreamConvert::NumericGroup() {
  groupCount_ = 0;
  while (HasNext() && Peek() < 900 && groupCount_ < 15) group_[groupCount_++] = cw_[pos_++];
  return groupCount_ > 0 && CalcNumericValue(group_, groupCount_);
}

// Converts at most one group per call; a longer run stays in mode 902 and is continued by the next
// loop turn. Every call consumes a codeword or fails, so the loop in convert cannot stall.
int BitstreamConvert::convertNumericMode2(DecodedLabel& label) {
  groupCount_ = 0;
  while (HasNext() && Peek() < 900 && groupCount_ < 15) group_[groupCount_++] = cw_[pos_++];
  // The latch is taken before the digits are written. That does no harm, because the group is
  // already held in group_.
  if (HasNext() && Peek() >= 900) {
    const unsigned short c = Peek();
    bool take = false;
    if ((c >= 900 && c <= 905) || c == 924) {
      take = true;
    } else if (c == 922 || c == 923) {
      take = macro_;
    } else if (IsDesignator(c)) {
      take = CheckGLICorrectness(c == 926 ? 3 : 2, groupCount_);
    } else if (c == 928) {
      take = pos_ + 1 < count_;
    }
    if (!take) return 0;
    SetMode(c);
    ++pos_;
  }
  // Two mode codewords in a row leave an empty group, which is valid and writes nothing.
  if (groupCount_ == 0) return 1;
  if (!CalcNumericValue(group_, groupCount_)) return 0;
  return label.Append(digits_, digitCount_) ? 1 : 0;
}

// Skips the operand and resumes the interrupted mode. previous_ is set to the designator only
// after it has been read, and tells the text handler to keep its sub mode.
int BitstreamConvert::ConvertGLI925() {
  if (!HasNext() || Peek() >= 900) return 0;
  ++pos_;  // the ECI number is not part of the data
  current_ = previous_;
  previous_ = 925;
  return 1;
}

int BitstreamConvert::ConvertGLI927() {
  if (!HasNext() || Peek() >= 900) return 0;
  ++pos_;
  current_ = previous_;
  previous_ = 927;
  return 1;
}

int BitstreamConvert::ConvertGLI926() {
  if (pos_ + 1 >= count_ || Peek() >= 900 || Peek(1) >= 900) return 0;
  pos_ += 2;
  current_ = previous_;
  previous_ = 926;
  return 1;
}

// Reads the segment index and file id that open a macro block. At least three data codewords are
// required: two for the index and one for the id.
int BitstreamConvert::ConvertMacroPDFStart928() {
  if (macro_) return 0;
  if (pos_ + 3 > count_ || Peek() >= 900 || Peek(1) >= 900 || Peek(2) >= 900) return 0;
  macro_ = true;
  // The two codewords form a 1 followed by five digits, and the modulo removes that 1: 111 and 103
  // make 100003, which is segment index 3.
  segmentIndex_ = (static_cast<std::uint32_t>(Peek()) * 900u + Peek(1)) % 100000u;
  pos_ += 2;
  unsigned fileCodewords = 0;
  while (HasNext() && Peek() < 900) {
    // Two file-id codewords make the high and low halves; later ones do not change the id.
    if (fileCodewords == 0) fileId_ = static_cast<std::uint32_t>(Peek()) << 16;
    if (fileCodewords == 1) fileId_ += Peek();
    ++fileCodewords;
    ++pos_;
  }
  if (HasNext()) {
    SetMode(Peek());
    // 922 is left in place because its own handler steps over it; another mode codeword is
    // consumed here.
    if (Peek() != 922) ++pos_;
  }
  return 1;
}

bool BitstreamConvert::CheckNumericValue(unsigned from, unsigned to) const {
  if (to <= from) return false;
  for (unsigned i = from; i < to; ++i) {
    if (cw_[i] >= 900) return false;
  }
  return true;
}

// Accepts data and the compaction, shift and ECI codewords, but not macro codewords. An empty
// range fails, as it does in CheckNumericValue.
bool BitstreamConvert::CheckTextModeValue(unsigned from, unsigned to) const {
  if (to <= from) return false;
  for (unsigned i = from; i < to; ++i) {
    const unsigned short c = cw_[i];
    if (c < 900 || c == 900 || c == 901 || c == 902 || c == 913 || (c >= 924 && c <= 927)) continue;
    return false;
  }
  return true;
}

// Checks one optional field and skips it; its content does not reach the label. The field runs
// from its designator to the next 922, 923 or the end of the symbol. Fields 1 and 6 need exactly
// two data codewords, field 2 needs four, field 5 takes one or more, and 0, 3 and 4 may contain
// text-mode switches.
int BitstreamConvert::ConvertMacroPDFOptionField923() {
  if (!HasNext()) return 0;
  const unsigned short d = Peek();
  if (d >= 7) return 0;
  const unsigned from = pos_ + 1;
  unsigned to = from;
  while (to < count_ && cw_[to] != 922 && cw_[to] != 923) ++to;
  bool ok = false;
  switch (d) {
    case 1: case 6: ok = to - from == 2 && CheckNumericValue(from, to); break;
    case 2: ok = to - from == 4 && CheckNumericValue(from, to); break;
    case 5: ok = CheckNumericValue(from, to); break;
    default: ok = CheckTextModeValue(from, to); break;
  }
  if (!ok) return 0;
  pos_ = to;
  if (HasNext()) {
    SetMode(Peek());
    if (Peek() != 922) ++pos_;
  }
  return 1;
}

int BitstreamConvert::ConvertMacroPDFTerminater922() {
  lastSegment_ = true;
  if (HasNext() && Peek() == 922) ++pos_;
  return HasNext() ? 0 : 1;  // the terminator closes the symbol
}

// lastGS_ is the label length just after the separator, so it equals the current length only while
// the separator is still the final character.
bool BitstreamConvert::InsertGS(DecodedLabel& label) {
  if (!label.Append(kGS)) return false;
  lastGS_ = static_cast<int>(label.DataLength());
  return true;
}

// Handles 903 to 917, with the codeword already consumed and held in current_. In first position
// it stands for implied leading data plus a starting mode; later only 903 to 905 are accepted, as
// a field separator plus a latch. The text and numeric lambdas put the codeword in previous_,
// which keeps the sub mode chosen here from being reset by convertTextMode2.
int BitstreamConvert::ExcuteOnlyMicroPDFCodeWord(bool firstCodeword, DecodedLabel& label) {
  const unsigned short c = current_;
  auto text = [this, c](unsigned subMode) {
    previous_ = c;
    current_ = 900;
    subMode_ = subMode;
    alphaShift_ = punctuationShift_ = false;
  };
  auto numeric = [this, c]() {
    previous_ = c;
    current_ = 902;
  };
  if (!firstCodeword) {
    if (c != 903 && c != 904 && c != 905) return 0;
    // Avoids a doubled separator when the previous field has just been closed with one.
    if (lastGS_ != static_cast<int>(label.DataLength()) && !InsertGS(label)) return 0;
    if (c == 905) {
      numeric();
    } else {
      text(c == 903 ? kAlpha : kMixed);
    }
    return 1;
  }
  if (c != 916 && c != 917) modifier_ &= ~3u;
  if (c == 906 || c == 907 || c == 912 || c == 914 || c == 915) modifier_ |= 1u << 10;
  switch (c) {
    case 903: if (!InsertGS(label)) return 0; text(kMixed); return 1;
    case 904: if (!InsertGS(label)) return 0; numeric(); return 1;
    case 906: if (!InsertGS(label)) return 0; text(kAlpha); return 1;
    case 907: if (!InsertGS(label)) return 0; numeric(); return 1;
    case 908: case 910: text(kAlpha); return 1;
    case 909: case 911: numeric(); return 1;
    // Writes "01", the 13 digits and the check digit that the symbol leaves out. The weights
    // alternate 3, 1 from the first digit: 1234567890123 sums to 109, so the check digit is 1. The
    // outer modulo turns 10 into 0 when the sum is a multiple of ten.
    case 905: {
      if (!InsertGS(label) || !Text(label, "01") || !NumericGroup() || digitCount_ != 13) return 0;
      unsigned sum = 0;
      for (unsigned i = 0; i < 13; ++i) sum += static_cast<unsigned>(digits_[i] - '0') * (i % 2 == 0 ? 3 : 1);
      if (!label.Append(digits_, 13) || !label.Append(static_cast<char>('0' + (10 - sum % 10) % 10))) return 0;
      numeric();
      return 1;
    }
    // Six digits hold a date, with the identifier folded into the month: x / 13 picks the
    // identifier and x % 13 is the month. Digits 251947 give x = 19, hence "15" and month 6, and
    // day 47 % 32 = 15, so "15250615" is written. Month 0 and x above 51 are refused.
    case 912: {
      if (!InsertGS(label) || !NumericGroup() || digitCount_ != 6) return 0;
      const unsigned year = static_cast<unsigned>((digits_[0] - '0') * 10 + (digits_[1] - '0'));
      const unsigned x = static_cast<unsigned>((digits_[2] - '0') * 10 + (digits_[3] - '0'));
      const unsigned day = static_cast<unsigned>((digits_[4] - '0') * 10 + (digits_[5] - '0')) % 32;
      static const char* const kAI[4] = {"17", "15", "13", "11"};
      if (x / 13 > 3 || x % 13 < 1) return 0;
      if (!Text(label, kAI[x / 13]) || !TwoDigits(label, year) || !TwoDigits(label, x % 13) || !TwoDigits(label, day)) {
        return 0;
      }
      numeric();
      return 1;
    }
    case 914: case 915:
      // The digits that follow "10" or "21" vary in number, so a separator has to close the field.
      if (!InsertGS(label) || !Text(label, c == 914 ? "10" : "21") || !NumericGroup()) return 0;
      if (!label.Append(digits_, digitCount_) || !InsertGS(label)) return 0;
      numeric();
      return 1;
    case 916: case 917: {
      // The header is completed by RS and EOT, which Finish appends because trailer_ is set. The
      // final 0 ends the string for Text.
      const char head[] = {'[', ')', '>', kRS, '0', c == 916 ? '5' : '6', kGS, 0};
      if (!Text(label, head)) return 0;
      trailer_ = true;
      if (c == 916) {
        numeric();
      } else {
        text(kMixed);
      }
      return 1;
    }
    default:
      return 0;
  }
}

// Writes the low count bits of value, most significant first, with bit 0 being the top bit of word
// 0. Zeros are written too, so earlier contents do not matter. At position 14 the four bits 1011
// put 10 at the end of word 0 and 11 at the start of word 1.
bool BitstreamConvert::convertValueToBitString(Array<unsigned short, 13>& bits, int const& position, int const& count,
                                               unsigned value) {
  if (count < 0 || count > 16 || position < 0 || position + count > 16 * 13) return false;
  for (int i = 0; i < count; ++i) {
    const unsigned bit = (value >> (count - 1 - i)) & 1u;
    const int at = position + i;
    const unsigned short mask = static_cast<unsigned short>(0x8000u >> (at % 16));
    if (bit) {
      bits[static_cast<unsigned>(at / 16)] |= mask;
    } else {
      bits[static_cast<unsigned>(at / 16)] &= static_cast<unsigned short>(~mask);
    }
  }
  return true;
}

// Unpacks base-928 codewords in groups of seven; k codewords carry 10 * k - 1 bits, so a full
// group gives 69 and a final pair 19. Nine codewords make 88 bits. The array holds 208 bits,
// enough for 21 codewords (207 bits); more fail.
bool BitstreamConvert::CCABitStream(const unsigned short* cw, unsigned n, Array<unsigned short, 13>& bits, int& position) {
  for (unsigned i = 0; i < 13; ++i) bits[i] = 0;
  position = 0;
  SignedBigInteger<10> zero;
  for (unsigned at = 0; at < n; at += 7) {
    const unsigned k = n - at < 7 ? n - at : 7;
    const int width = static_cast<int>(10 * k - 1);
    if (position + width > 16 * 13) return false;
    value_.Copy(0u);
    factor_.Copy(928u);
    for (unsigned i = 0; i < k; ++i) {
      if (cw[at + i] >= 928) return false;
      value_.Mul(factor_, work_);
      value_.Copy(work_);
      work_.Copy(static_cast<unsigned>(cw[at + i]));
      value_.Add(work_);
    }
    work_.Copy(value_);
    // 928^k exceeds 2^(10k-1), so a group can have a value its bit width cannot hold; whatever
    // remains after the shift reveals it.
    work_.RightShift(static_cast<unsigned>(width));
    if (!work_.IsEqualTo(zero)) return false;  // the group is wider than its bits
    // The group's bits 16 at a time, from the most significant end.
    for (int left = width; left > 0;) {
      // The odd-sized piece goes first so that the others are full words: 69 bits are taken as 5,
      // 16, 16, 16, 16. The mask below removes the higher bits already written.
      const int take = left % 16 == 0 ? 16 : left % 16;
      work_.Copy(value_);
      work_.RightShift(static_cast<unsigned>(left - take));
      if (!convertValueToBitString(bits, position, take, work_.GetUInt() & ((1u << take) - 1u))) return false;
      position += take;
      left -= take;
    }
  }
  return true;
}

// Expands CC-A codewords to a bit stream, stores it in the label high byte first and has it
// parsed. Whole words are stored but the exact bit count is passed on: 88 bits take 6 words, or 12
// bytes, and the last 8 bits are padding the parser must not read.
int BitstreamConvert::convertCCA(ArrayIterator<const unsigned short>& codewords, DecodedLabel& label,
                                 unsigned& modifier) {
  modifier |= 1u << 9;
  modifier_ = modifier;
  label.dataStack.Clear();
  const unsigned n = codewords.HasNext() ? static_cast<unsigned>(codewords.last - codewords.current + 1) : 0;
  Array<unsigned short, 13> bits{};
  int position = 0;
  if (!CCABitStream(codewords.current, n, bits, position)) return 0;
  const unsigned words = (static_cast<unsigned>(position) + 15) / 16;
  for (unsigned i = 0; i < words; ++i) {
    if (!label.Append(static_cast<char>(bits[i] >> 8)) || !label.Append(static_cast<char>(bits[i] & 0xFF))) return 0;
  }
  return CopyBuffer(label, static_cast<unsigned>(position));
}

}  // namespace DEC2DZarn
