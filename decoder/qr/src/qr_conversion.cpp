/*
 * Turns the codewords of a QR or Micro QR symbol into the bytes of a label. Start walks the bit
 * stream segment by segment: it reads a mode, then passes the bit reader to the method for that
 * mode, which takes what it needs and appends its text to the label's data stack. The modifier
 * bits are shared between segments, so an ECI or FNC1 segment changes how later text is written
 * and may rewrite bytes already on the stack. Segments must therefore be handled in stream order,
 * and one that fails makes Start return 0.
 */
#include "qr/qr_conversion.h"

#include <initializer_list>

namespace DEC2DZarn {

namespace {

// Count widths by mode (numeric, alphanumeric, byte, kanji): Model 1/2 version classes, then M1-M4.
unsigned CountWidth(QRModel model, unsigned version, unsigned mode) {
  static const unsigned char kModel[3][4] = {{10, 9, 8, 8}, {12, 11, 16, 10}, {14, 13, 16, 12}};
  static const unsigned char kMicro[4][4] = {{3, 0, 0, 0}, {4, 3, 0, 0}, {5, 4, 4, 3}, {6, 5, 5, 4}};
  // Zero means the mode has no place in that version, as with letters in M1. The letter, byte and
  // Kanji readers test for it, since a read of zero bits succeeds and would pass as an empty
  // segment.
  if (model == QRModel::kMicro) return version >= 1 && version <= 4 ? kMicro[version - 1][mode] : 0;
  return kModel[version <= 9 ? 0 : version <= 26 ? 1 : 2][mode];
}

// Digits are filled from the last backwards, which keeps leading zeros: 7 in three digits becomes
// 007. Room is checked for the whole group before the unguarded pushes.
bool PushDigits(std::uint32_t value, unsigned digits, StackInterface<char>& out) {
  char text[3];
  if (digits > sizeof text) return false;
  for (int i = static_cast<int>(digits) - 1; i >= 0; --i) {
    text[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  if (out.Count() + digits > out.Capacity()) return false;
  for (unsigned i = 0; i < digits; ++i) out.PushUnguarded(text[i]);
  return true;
}

constexpr char kGS = 0x1D;

}  // namespace

bool QRBitIterator::Read(unsigned bits, std::uint32_t& value) {
  // Checking the whole length first means a failed read moves nothing and leaves value alone.
  if (position_ + bits > 8 * count_) return false;
  value = 0;
  for (unsigned i = 0; i < bits; ++i, ++position_) {
    const unsigned bit = (data_[position_ / 8] >> (7 - position_ % 8)) & 1u;
    value = (value << 1) | bit;
  }
  return true;
}

int DataStreamConversionForQRCode::Start(QRModel model, unsigned version, const VirtualArray<std::uint16_t>& data,
                                         DecodedLabel& label) {
  modifier_ = 0;
  label.Reset();
  if (model == QRModel::kModel1) modifier_ |= 1u << 4;
  StackInterface<char>& out = label.dataStack;
  QRBitIterator it(data.data, data.count);
  std::uint32_t skipped;
  if (model == QRModel::kModel1 && !it.Read(4, skipped)) return 0;
  // M1 has no mode bits and M4 has three. Version 0 would wrap here, but the next line returns
  // before the width is used.
  const unsigned modeBits = model == QRModel::kMicro ? version - 1 : 4;
  if (model == QRModel::kMicro && (version < 1 || version > 4)) return 0;
  bool end = false;
  while (!end) {
    std::uint32_t mode = 0;
    // Running out of bits where a mode should start is a normal end. For M1 nothing is read, mode
    // stays 0 and each round goes to Numeric, which has to set end to stop the loop.
    if (modeBits > 0 && !it.Read(modeBits, mode)) break;
    bool ok = true;
    if (model == QRModel::kMicro) {
      switch (mode) {
        case 0: ok = Numeric(model, version, it, out, end); break;
        case 1: ok = AlphaNumeric(model, version, it, out); break;
        case 2: ok = Binary(model, version, it, out); break;
        case 3: ok = Kanji(model, version, it, out); break;
        default: ok = false; break;
      }
    } else {
      switch (mode) {
        case 0: end = true; break;
        case 1: ok = Numeric(model, version, it, out, end); break;
        case 2: ok = AlphaNumeric(model, version, it, out); break;
        case 3: ok = StructuredAppend(it, label); break;
        case 4: ok = Binary(model, version, it, out); break;
        case 5: ok = FirstFNC1(out); break;
        case 7: ok = ECI(it, out); break;
        case 8: ok = Kanji(model, version, it, out); break;
        case 9: ok = SecondFNC1(it, out); break;
        case 13: ok = Hanzi(model, version, it, out); break;
        default: ok = false; break;  // a reserved mode: what follows it cannot be read
      }
    }
    if (!ok) return 0;
  }
  if (!LengthAllowed(settings_.fixedLength, label.DataLength())) return 0;
  if (model == QRModel::kMicro) {
    label.SetIdentifier(SYMBOLOGY_MICRO_QR);
  } else {
    label.SetIdentifier(SYMBOLOGY_QR, modifier_);
  }
  return 1;
}

bool DataStreamConversionForQRCode::Numeric(QRModel model, unsigned version, QRBitIterator& it,
                                            StackInterface<char>& out, bool& end) const {
  std::uint32_t count;
  if (!it.Read(CountWidth(model, version, 0), count)) {
    if (model != QRModel::kMicro) return false;
    end = true;
    return true;
  }
  // Micro has no terminator mode of its own: its zeros read as numeric mode with a count of 0.
  if (count == 0) {
    end = true;
    return true;
  }
  for (; count >= 3; count -= 3) {
    std::uint32_t v;
    if (!it.Read(10, v) || !PushDigits(v, 3, out)) return false;
  }
  if (count > 0) {
    std::uint32_t v;
    const unsigned bits = count == 2 ? 7 : 4;
    if (!it.Read(bits, v) || !PushDigits(v, count, out)) return false;
  }
  return true;
}

// With first-position FNC1 in force, a lone percent sign stands for the GS separator and a doubled
// one for itself. The first is pushed as GS at once; if another follows directly, that GS on top
// is replaced by %. So A%B gives A, GS, B and A%%B gives A%B. The percent flag belongs to the
// caller and lasts one segment.
bool DataStreamConversionForQRCode::PushForAlphaNumeric(char c, bool& percent, StackInterface<char>& out) const {
  if (c == '%' && (modifier_ & 6u) == 2u) {
    if (percent) {
      out.Top() = '%';
      percent = false;
      return true;
    }
    percent = true;
    return out.Push(kGS);
  }
  percent = false;
  return out.Push(c);
}

bool DataStreamConversionForQRCode::AlphaNumeric(QRModel model, unsigned version, QRBitIterator& it,
                                                 StackInterface<char>& out) const {
  static const char kTable[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  const unsigned width = CountWidth(model, version, 1);
  std::uint32_t count;
  if (width == 0 || !it.Read(width, count)) return false;
  bool percent = false;
  for (; count >= 2; count -= 2) {
    std::uint32_t v;
    // Eleven bits reach 2047 but the largest pair is 2024, so this bound keeps both table indexes
    // below 45. For example 461 splits into 10 and 11, the letters AB.
    if (!it.Read(11, v) || v >= 45 * 45) return false;
    if (!PushForAlphaNumeric(kTable[v / 45], percent, out) || !PushForAlphaNumeric(kTable[v % 45], percent, out))
      return false;
  }
  if (count == 1) {
    std::uint32_t v;
    if (!it.Read(6, v) || v >= 45 || !PushForAlphaNumeric(kTable[v], percent, out)) return false;
  }
  return true;
}

bool DataStreamConversionForQRCode::Binary(QRModel model, unsigned version, QRBitIterator& it,
                                           StackInterface<char>& out) const {
  const unsigned width = CountWidth(model, version, 2);
  std::uint32_t count;
  if (width == 0 || !it.Read(width, count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t v;
    if (!it.Read(8, v) || !out.Push(static_cast<char>(v))) return false;
    if (v == 0x5C && Escaping() && !out.Push(static_cast<char>(v))) return false;
  }
  return true;
}

bool DataStreamConversionForQRCode::Kanji(QRModel model, unsigned version, QRBitIterator& it,
                                          StackInterface<char>& out) const {
  const unsigned width = CountWidth(model, version, 3);
  std::uint32_t count;
  if (width == 0 || !it.Read(width, count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t v;
    if (!it.Read(13, v)) return false;
    // Undoes the packing of two bytes into 13 bits. For v = 200 the quotient is 1 and the
    // remainder 8, so t is 0x0108 and the code 0x8248. For v = 6000 they are 31 and 48, so t is
    // 0x1F30 and the larger offset gives 0xE070.
    const std::uint32_t t = (v / 0xC0) * 0x100 + v % 0xC0;
    const std::uint32_t code = t < 0x1F00 ? t + 0x8140 : t + 0xC140;
    for (std::uint32_t byte : {(code >> 8) & 0xFFu, code & 0xFFu}) {
      if (!out.Push(static_cast<char>(byte))) return false;
      if (byte == 0x5C && Escaping() && !out.Push(static_cast<char>(byte))) return false;
    }
  }
  return true;
}

// Chinese mode: a subset, then characters as Kanji mode packs them; only GB 2312 (subset 1) is
// defined, and it is written as GB 2312 bytes the way Kanji mode writes Shift JIS.
bool DataStreamConversionForQRCode::Hanzi(QRModel model, unsigned version, QRBitIterator& it,
                                          StackInterface<char>& out) const {
  constexpr std::uint32_t kGb2312 = 1;
  const unsigned width = CountWidth(model, version, 3);
  std::uint32_t subset, count;
  if (!it.Read(4, subset) || subset != kGb2312) return false;
  if (width == 0 || !it.Read(width, count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t v;
    if (!it.Read(13, v)) return false;
    // A row holds 94 characters, A1-FE; the two values past them name no character.
    if (v % 0x60 >= 94) return false;
    const std::uint32_t t = (v / 0x60) * 0x100 + v % 0x60;
    // The first ten rows are the symbol rows A1-AA, the rest the hanzi from row B0. Both bytes
    // are A1 or above, so none is a backslash to double after an ECI.
    const std::uint32_t code = t < 0x0A00 ? t + 0xA1A1 : t + 0xA6A1;
    if (!out.Push(static_cast<char>(code >> 8)) || !out.Push(static_cast<char>(code & 0xFFu))) return false;
  }
  return true;
}

bool DataStreamConversionForQRCode::SetDoubleCharacter(char c, StackInterface<char>& out) {
  const unsigned n = out.Count();
  unsigned extra = 0;
  for (unsigned i = 0; i < n; ++i) extra += out[i] == c ? 1u : 0u;
  if (extra == 0) return true;
  if (n + extra > out.Capacity()) return false;
  // Widen from the end so that every byte moves once.
  unsigned to = n + extra;
  for (unsigned i = n; i-- > 0;) {
    // The write index stays at or above the read index, so no byte is overwritten before it has
    // moved. The four bytes of a%b% spread to six, the last % filling places 5 and 4.
    out[--to] = out[i];
    if (out[i] == c) out[--to] = c;
  }
  for (unsigned i = 0; i < extra; ++i) out.Advance();
  return true;
}

bool DataStreamConversionForQRCode::ECI(QRBitIterator& it, StackInterface<char>& out) {
  const bool ignore = settings_.ignoreEci.Bool();
  if (!ignore) {
    // Text pushed before the first ECI has single backslashes, so it is doubled once, before the
    // bit for ECI is set; a later ECI must not double it again.
    if (!Escaping() && !SetDoubleCharacter('\\', out)) return false;
    modifier_ |= 1u;
  }
  std::uint32_t first, rest, value;
  if (!it.Read(8, first)) return false;
  // The leading bits give the length: 0 for one byte, 10 for two, otherwise three. The bytes 0x81
  // 0x02 give 258, written as \000258.
  if ((first & 0x80) == 0) {
    value = first;
  } else if ((first & 0xC0) == 0x80) {
    if (!it.Read(8, rest)) return false;
    value = ((first & 0x3F) << 8) | rest;
  } else {
    if (!it.Read(16, rest)) return false;
    value = ((first & 0x1F) << 16) | rest;
  }
  if (ignore) return true;
  // The escape has six digits; a designator beyond them cannot be written faithfully.
  if (value > 999999) return false;
  return out.Push('\\') && PushDigits(value / 1000, 3, out) && PushDigits(value % 1000, 3, out);
}

bool DataStreamConversionForQRCode::FirstFNC1(StackInterface<char>& out) {
  // The two FNC1 positions exclude each other: this sets bit 1 and clears bit 2, and SecondFNC1
  // does the reverse.
  modifier_ = (modifier_ | 2u) & ~4u;
  return SetDoubleCharacter('%', out);
}

bool DataStreamConversionForQRCode::SecondFNC1(QRBitIterator& it, StackInterface<char>& out) {
  modifier_ = (modifier_ | 4u) & ~2u;
  std::uint32_t v;
  if (!it.Read(8, v)) return false;
  // Values below 100 become two digits, 7 giving 07; larger ones are a character code raised by
  // 100, so 165 gives A.
  if (v < 100) return PushDigits(v, 2, out);
  return out.Push(static_cast<char>(v - 100));
}

bool DataStreamConversionForQRCode::StructuredAppend(QRBitIterator& it, DecodedLabel& label) {
  std::uint32_t position, total, parity;
  if (!it.Read(4, position) || !it.Read(4, total) || !it.Read(8, parity)) return false;
  label.structuredAppend.present = 1;
  label.structuredAppend.id = static_cast<std::int32_t>(parity);
  // The stream holds the total less one, so 3 means four symbols; the position stays counted from
  // 0.
  label.structuredAppend.total = static_cast<std::int32_t>(total + 1);
  label.structuredAppend.position = static_cast<std::int32_t>(position);
  return true;
}

}  // namespace DEC2DZarn
