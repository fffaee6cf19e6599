/*
 * Packs different kinds of character, from plain bytes and code points to keys, delays and
 * formatted numbers, into one 32-bit value whose upper bytes tell the kind, and turns input bytes
 * into strings of such values. The conversions write through Writer, which watches the capacity
 * and closes the string with a zero value. GetType reads the kind back, and the entity, count and
 * output methods build on its answer. The static encodeType is shared state: it selects the
 * conversion and also decides byte counts, so it has to be set before either is used.
 */
#include "formatting/decode_data_byte.h"

FormatSpecifier FormatSpecifier::self;
DecodeDataByte::EncodeType DecodeDataByte::encodeType = DecodeDataByte::ENCODE_BINARY;

namespace {

// Plain char may be signed: without the cast 0x80 would extend to 0xFFFFFF80 and overwrite the
// kind bits.
inline std::uint32_t U8(char c) { return static_cast<unsigned char>(c); }

// The shared loop of the conversions: emit(i, ch) decides the character of input position i and
// how many bytes it consumes; a refusal (result other than 0) stops with count as it stands.
struct Writer {
  DecodeDataByte* out;
  unsigned capacity;
  unsigned n = 0;
  bool Put(std::uint32_t v) {
    if (n >= capacity) return false;
    out[n++].value = v;
    return true;
  }
  // Needs one place beyond the characters for the terminator: capacity 4 holds three characters,
  // and a fourth gives kFull. The count leaves the terminator out and is set in both cases.
  int Finish(unsigned* count) {
    *count = n;
    if (n >= capacity) return DecodeDataByte::kFull;
    out[n].value = 0;
    return DecodeDataByte::kOk;
  }
};

// Bytes below 0x80 stay plain and the others get the raw-byte tag, so 0x82 becomes 0x00E10182.
int ByteWise(unsigned* count, unsigned char const* data, unsigned len, DecodeDataByte* out, unsigned capacity) {
  Writer w{out, capacity};
  for (unsigned i = 0; i < len; ++i) {
    const unsigned char b = data[i];
    // The comma operator stores the count first and then returns kFull, so the caller knows how
    // much was written.
    if (!w.Put(b < 0x80 ? b : 0x00E10100u | b)) return *count = w.n, DecodeDataByte::kFull;
  }
  return w.Finish(count);
}

int Utf16(unsigned* count, unsigned char const* data, unsigned len, DecodeDataByte* out, unsigned capacity,
          bool bigEndian) {
  Writer w{out, capacity};
  auto unit = [&](unsigned i) -> unsigned {
    return bigEndian ? (data[i] << 8) | data[i + 1] : (data[i + 1] << 8) | data[i];
  };
  unsigned i = 0;
  // The difference cannot wrap, because no step consumes more than what is left. A single last
  // byte is not converted.
  while (len - i >= 2) {
    const unsigned u = unit(i);
    std::uint32_t v;
    unsigned used = 2;
    unsigned long cp = 0;
    // Outside the surrogate range a unit is the code point itself.
    if (u < 0xD800 || u > 0xDFFF) {
      v = u;
    } else if (u <= 0xDBFF && len - i >= 4 &&
               DecodeDataByte::Utf16ToUnicode(&cp, static_cast<unsigned char>(u >> 8), static_cast<unsigned char>(u),
                                              static_cast<unsigned char>(unit(i + 2) >> 8),
                                              static_cast<unsigned char>(unit(i + 2)))) {
      v = static_cast<std::uint32_t>(cp);
      used = 4;
    } else {
      // A surrogate without its partner gives up only its first byte, as a raw byte, and the next
      // unit starts one byte later.
      v = 0x00E10100u | data[i];
      used = 1;
    }
    if (!w.Put(v)) return *count = w.n, DecodeDataByte::kFull;
    i += used;
  }
  return w.Finish(count);
}

}  // namespace

// The kind sits directly above the data bytes, so the shift grows with their number: 8 here, then
// 16 and 24 in the forms below.
DecodeDataByte& DecodeDataByte::NewCharacter(KindOfCharacter kind, char c) {
  return Raw((static_cast<std::uint32_t>(kind) << 8) | U8(c));
}
DecodeDataByte& DecodeDataByte::NewCharacter(KindOfCharacter kind, char c1, char c2) {
  return Raw((static_cast<std::uint32_t>(kind) << 16) | (U8(c1) << 8) | U8(c2));
}
DecodeDataByte& DecodeDataByte::NewCharacter(KindOfCharacter kind, char c1, char c2, char c3) {
  return Raw((static_cast<std::uint32_t>(kind) << 24) | (U8(c1) << 16) | (U8(c2) << 8) | U8(c3));
}
// Four data bytes fill the value and leave no room for a kind. GetType goes by the first byte,
// where 0x80 or more means a quad character.
DecodeDataByte& DecodeDataByte::NewCharacter(char c1, char c2, char c3, char c4) {
  return Raw((U8(c1) << 24) | (U8(c2) << 16) | (U8(c3) << 8) | U8(c4));
}
// Takes a finished value; where unsigned long has 64 bits, the upper half is dropped.
DecodeDataByte& DecodeDataByte::NewCharacter(unsigned long raw) { return Raw(static_cast<std::uint32_t>(raw)); }

// Decides from the top byte down. 0x41 is a single character, 0x3042 a BMP one, 0x1F600 a wide one
// and 0x60008140 a double one.
DecodeDataByte::CharacterType DecodeDataByte::GetType() const {
  const unsigned b3 = value >> 24, b2 = (value >> 16) & 0xFF, b1 = (value >> 8) & 0xFF, b0 = value & 0xFF;
  if (b3 == 0) {
    if (b2 == 0) {
      if (b1 == 0) return b0 == 0 ? TYPE_TERMINATOR : TYPE_SINGLE_CHAR;
      return TYPE_UNICODE_BMP;
    }
    // Unicode ends at 0x10FFFF, so the tags 0xE0, 0xE1 and 0xFF in this byte cannot collide with a
    // code point.
    if (b2 <= 0xDF) return TYPE_UNICODE_WIDE;
    if (b2 == 0xE0) {
      // b1 indexes the table, so its order is part of the value layout: 0x00E00105 is a delay.
      static const CharacterType kE0[] = {TYPE_KEY, TYPE_DELAY, TYPE_HANKAKU_KANA};
      return b1 < 3 ? kE0[b1] : TYPE_INVALID;
    }
    if (b2 == 0xE1) {
      static const CharacterType kE1[] = {TYPE_SPECIAL_CODE, TYPE_RAW_BYTE, TYPE_SILENT_SPECIAL_CODE};
      return b1 < 3 ? kE1[b1] : TYPE_INVALID;
    }
    if (b2 == 0xFF && b1 == 0xFF) return TYPE_EMPTY;
    return TYPE_INVALID;
  }
  if (b3 < 0x60) return TYPE_UNICODE_HIGH;
  if (b3 == 0x60) {
    // The same scheme one byte higher, which leaves the lower 16 bits for data: 0x6001 at the top
    // marks a data-edit function.
    static const CharacterType k60[] = {TYPE_DOUBLE_CHAR, TYPE_DATA_EDIT_FUNCTION, TYPE_FORMAT_SPEC};
    return b2 < 3 ? k60[b2] : TYPE_INVALID;
  }
  if (b3 == 0x61) return TYPE_TRIPLE_CHAR;
  if (b3 == 0x62) return TYPE_FORMATTED_NUMBER;
  if (b3 < 0x80) return TYPE_INVALID;
  return TYPE_QUAD_CHAR;
}

// Strips the tag, so 0x60008140 gives 0x8140. Kinds without data give 0, which looks the same as a
// data value of 0; GetType tells them apart.
std::uint32_t DecodeDataByte::GetEntity() const {
  switch (GetType()) {
    case TYPE_SPECIAL_CODE:
    case TYPE_SILENT_SPECIAL_CODE:
    case TYPE_UNUSED_17:
    case TYPE_EMPTY:
    case TYPE_TERMINATOR:
    case TYPE_INVALID:
      return 0;
    case TYPE_DATA_EDIT_FUNCTION:
    case TYPE_FORMAT_SPEC:
    case TYPE_DOUBLE_CHAR:
    case TYPE_UNICODE_BMP:
      return value & 0xFFFF;
    case TYPE_TRIPLE_CHAR:
    case TYPE_UNICODE_WIDE:
    case TYPE_FORMATTED_NUMBER:
      return value & 0xFFFFFF;
    case TYPE_QUAD_CHAR:
    case TYPE_UNICODE_HIGH:
      return value;
    default:
      return value & 0xFF;
  }
}

// The identifier is the low byte and the option the one above it. Other kinds give 254 and 0, so
// both outputs are set in either case.
void DecodeDataByte::GetFormatId(unsigned char& id, unsigned char& option) const {
  if (GetType() == TYPE_DATA_EDIT_FUNCTION) {
    id = static_cast<unsigned char>(value);
    option = static_cast<unsigned char>(value >> 8);
  } else {
    id = 254;
    option = 0;
  }
}

unsigned DecodeDataByte::CountOutputByte() const {
  const CharacterType t = GetType();
  switch (t) {
    case TYPE_TERMINATOR:
    case TYPE_RAW_BYTE:
    case TYPE_HANKAKU_KANA:
      return 1;
    case TYPE_DOUBLE_CHAR:
      return 2;
    case TYPE_TRIPLE_CHAR:
      return 3;
    case TYPE_QUAD_CHAR:
      return 4;
    case TYPE_SINGLE_CHAR:
    case TYPE_UNICODE_BMP:
      // The UTF-8 lengths: 0x41 takes one byte, 0xE9 two and 0x3042 three.
      if (encodeType == ENCODE_UTF8) return value < 0x80 ? 1 : value < 0x800 ? 2 : 3;
      // The range test relies on the UTF-16 encodings standing next to each other in the enum.
      if (encodeType >= ENCODE_UTF16 && encodeType <= ENCODE_UTF16BE) return 2;
      return 1;
    case TYPE_UNICODE_WIDE:
      // Four bytes hold for UTF-8 and for a UTF-16 surrogate pair alike. 0x200000 is the first
      // value beyond the 21 bits of the four-byte UTF-8 form.
      if (encodeType >= ENCODE_UTF8 && encodeType <= ENCODE_UTF16BE) return value < 0x200000 ? 4 : 0;
      return 0;
    default:
      return 0;
  }
}

// Only the ASCII form has a sign character: four digits with a sign take five bytes there and four
// in binary.
unsigned DecodeDataByte::GetFormatedNumberCountByte(FormatSpecifier spec) const {
  if (GetType() != TYPE_FORMATTED_NUMBER) return 0;
  return spec.GetDigit() + (spec.IsSign() && spec.IsAscii() ? 1 : 0);
}

unsigned DecodeDataByte::GetEntityByteCount(FormatSpecifier spec) const {
  const CharacterType t = GetType();
  // Depends on the order of CharacterType: the kinds from TYPE_RAW_BYTE to TYPE_HANKAKU_KANA have
  // to stay together.
  if ((t >= TYPE_RAW_BYTE && t <= TYPE_HANKAKU_KANA) || t == TYPE_TERMINATOR) return CountOutputByte();
  if (t == TYPE_FORMATTED_NUMBER) return GetFormatedNumberCountByte(spec);
  return 0;
}

bool DecodeDataByte::GetEntityOutputBytes(unsigned char* buf, unsigned len, unsigned* n, FormatSpecifier spec) const {
  if (len == 0) return false;
  const CharacterType t = GetType();
  if (t == TYPE_SILENT_SPECIAL_CODE) return false;
  if (t == TYPE_FORMATTED_NUMBER) return GetFormattedNumberOutputBytes(buf, len, n, spec);
  if (t >= TYPE_RAW_BYTE && t <= TYPE_HANKAKU_KANA) {
    const unsigned count = CountOutputByte();
    *n = count;
    // One byte of the buffer stays spare, so len has to exceed count. *n is already set and tells
    // how many bytes there are.
    if (count > len - 1) return false;
    const std::uint32_t entity = GetEntity();
    for (unsigned i = 0; i < count; ++i) {
      // The high byte goes first: a count of 2 gives the shifts 8 and 0.
      const unsigned shift = 8 * (count - 1 - i);
      buf[i] = static_cast<unsigned char>(shift < 32 ? entity >> shift : 0);
    }
    return true;
  }
  *n = 0;
  // Kinds without bytes to send succeed with a count of 0.
  buf[0] = 0;
  return true;
}

bool DecodeDataByte::GetFormattedNumberOutputBytes(unsigned char* buf, unsigned len, unsigned* n,
                                                   FormatSpecifier spec) const {
  *n = 0;
  if (GetType() != TYPE_FORMATTED_NUMBER) return false;
  const unsigned d = spec.GetDigit();
  const std::uint32_t number = value & 0xFFFFFF;
  if (!spec.IsAscii()) {
    if (d > len) return false;
    for (unsigned i = 0; i < d; ++i) {
      // Little-endian counts from the low byte; big-endian right-aligns the three bytes.
      const unsigned k = spec.IsBigEndian() ? d - 1 - i : i;
      // For 0x010203 in four bytes, little-endian gives 03 02 01 00 and big-endian 00 01 02 03.
      // The test on k also avoids shifts of 32 or more.
      buf[i] = static_cast<unsigned char>(k < 3 ? number >> (8 * k) : 0);
    }
    *n = d;
    return true;
  }
  const unsigned total = d + (spec.IsSign() ? 1 : 0);
  if (total > len) return false;
  unsigned k = 0;
  if (spec.IsSign()) buf[k++] = (number & 0x800000) ? '-' : '+';
  for (unsigned i = 0; i < d; ++i) buf[k++] = spec.IsHex() ? 'F' : '0';
  *n = k;
  return true;
}

unsigned DecodeDataByte::StringLength(DecodeDataByte const* p) {
  unsigned n = 0;
  while (p[n].value != 0) ++n;
  return n;
}

unsigned long DecodeDataByte::StringToLong(DecodeDataByte const* p, DecodeDataByte const** end) {
  std::uint32_t v = 0;
  for (;; ++p) {
    const std::uint32_t c = p->value;
    // Control characters and the all-ones value are passed over, even between digits: "1", a
    // carriage return and "2" give 12. Zero is not among them, so the terminator ends the loop.
    if ((c >= 1 && c <= 31) || c == 0xFFFFFFFFu) continue;
    if (c < '0' || c > '9') break;
    v = v * 10u + (c - '0');
  }
  // The first character not consumed. Without digits the result is 0.
  if (end != nullptr) *end = p;
  return v;
}

// Reads up to n hexadecimal digits; the terminator ends them early without an error. It shifts
// into what out already holds, so callers clear it first: "1F" goes from 0 to 1 to 0x1F.
int DecodeDataByte::ReadInt(DecodeDataByte const* p, DecodeDataByte& out, unsigned n) {
  for (unsigned i = 0; i < n && p[i].value != 0; ++i) {
    const std::uint32_t c = p[i].value;
    // Shifted before the digit is checked, so after kNotHex the value is not the number read so
    // far.
    out.value <<= 4;
    if (c >= '0' && c <= '9') {
      out.value |= c - '0';
    } else if (c >= 'A' && c <= 'F') {
      out.value |= c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      out.value |= c - 'a' + 10;
    } else {
      return kNotHex;
    }
  }
  return kOk;
}

int DecodeDataByte::ReadSingleByte(DecodeDataByte const* p, DecodeDataByte& out) {
  out.value = 0;
  const int r = ReadInt(p, out, 2);
  out.value &= 0xFF;
  return r;
}

int DecodeDataByte::ReadDoubleByte(DecodeDataByte const* p, DecodeDataByte& out) {
  out.value = 0;
  const int r = ReadInt(p, out, 4);
  // The double-byte tag is set even when ReadInt failed, so callers have to check the result.
  // "8140" gives 0x60008140.
  out.value = 0x60000000u | (out.value & 0xFFFF);
  return r;
}

int DecodeDataByte::ReadTripleByte(DecodeDataByte const* p, DecodeDataByte& out) {
  out.value = 0;
  const int r = ReadInt(p, out, 6);
  out.value = 0x61000000u | (out.value & 0xFFFFFF);
  return r;
}

// Eight digits fill the whole value, so no tag is added and the kind follows from the first byte.
int DecodeDataByte::ReadQuadByte(DecodeDataByte const* p, DecodeDataByte& out) {
  out.value = 0;
  return ReadInt(p, out, 8);
}

// Unlike ByteWise it leaves 0x80 to 0xFF untagged. A zero byte gives the same value as the
// terminator, so the length is count and not StringLength.
int DecodeDataByte::BinaryStringToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                                      DecodeDataByte* out, unsigned capacity) {
  Writer w{out, capacity};
  for (unsigned i = 0; i < len; ++i)
    if (!w.Put(data[i])) return *count = w.n, kFull;
  return w.Finish(count);
}

// Takes seven-bit text and three special bytes. The formatter puts 0x80 and 0x84 in place of 0x1D
// and 0x1C before it calls this for GS1 labels.
int DecodeDataByte::AsciiStringToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                                     DecodeDataByte* out, unsigned capacity) {
  Writer w{out, capacity};
  for (unsigned i = 0; i < len; ++i) {
    const unsigned char b = data[i];
    std::uint32_t v;
    if (b < 0x80) {
      v = b;
    } else if (b == 0x80) {
      v = 0x00E10080u;  // FNC1 / group separator
    } else if (b == 0x84) {
      v = 0x00E1000Du;  // the file separator's stand-in
    } else if (b == 0xEF) {
      v = 0x00E001EFu;
    } else {
      *count = w.n;
      // The characters before the refused byte stay in out and in count, without a terminator; the
      // formatter goes on with them.
      return kNotAscii;
    }
    if (!w.Put(v)) return *count = w.n, kFull;
  }
  return w.Finish(count);
}

// Lead and trail bytes are not paired, here or in the next four methods: 0x83 0x5C gives the raw
// byte 0x00E10183 and the plain character 0x5C.
int DecodeDataByte::ShiftJisToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                                  DecodeDataByte* out, unsigned capacity) {
  return ByteWise(count, data, len, out, capacity);
}
int DecodeDataByte::GB18030ToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                                 DecodeDataByte* out, unsigned capacity) {
  return ByteWise(count, data, len, out, capacity);
}
int DecodeDataByte::Big5ToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                              DecodeDataByte* out, unsigned capacity) {
  return ShiftJisToCharacterTypeString(count, data, len, out, capacity);
}
int DecodeDataByte::UhcToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                             DecodeDataByte* out, unsigned capacity) {
  return ByteWise(count, data, len, out, capacity);
}
int DecodeDataByte::Utf8ToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                              DecodeDataByte* out, unsigned capacity) {
  return ByteWise(count, data, len, out, capacity);
}
int DecodeDataByte::Utf16LEToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                                 DecodeDataByte* out, unsigned capacity) {
  return Utf16(count, data, len, out, capacity, false);
}
int DecodeDataByte::Utf16BEToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                                 DecodeDataByte* out, unsigned capacity) {
  return Utf16(count, data, len, out, capacity, true);
}
int DecodeDataByte::Utf16ToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                               DecodeDataByte* out, unsigned capacity) {
  // The byte order mark selects the order and is not converted itself. Without one the data is
  // read as big-endian.
  if (len >= 2 && data[0] == 0xFE && data[1] == 0xFF) return Utf16(count, data + 2, len - 2, out, capacity, true);
  if (len >= 2 && data[0] == 0xFF && data[1] == 0xFE) return Utf16(count, data + 2, len - 2, out, capacity, false);
  return Utf16(count, data, len, out, capacity, true);
}

// Takes one unit in c and d with a and b zero, or a surrogate pair with the high half in a and b.
// On false *cp is unchanged.
bool DecodeDataByte::Utf16ToUnicode(unsigned long* cp, unsigned char a, unsigned char b, unsigned char c,
                                    unsigned char d) {
  if (a == 0 && b == 0) {
    const unsigned long u = (static_cast<unsigned long>(c) << 8) | d;
    if (u >= 0xD800 && u <= 0xDFFF) return false;
    *cp = u;
    return true;
  }
  if (a == 0) return false;
  if (a < 0xD8 || a > 0xDB || c < 0xDC || c > 0xDF) return false;
  // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  const unsigned long high = (static_cast<unsigned long>(a) << 8) | b, low = (static_cast<unsigned long>(c) << 8) | d;
  *cp = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
  return true;
}

int DecodeDataByte::CStringToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                                 DecodeDataByte* out, unsigned capacity, bool ascii) {
  // The flag goes before encodeType, so GS1 text is converted the same way under each encoding.
  if (ascii) return AsciiStringToCharacterTypeString(count, data, len, out, capacity);
  switch (encodeType) {
    case ENCODE_SHIFT_JIS: return ShiftJisToCharacterTypeString(count, data, len, out, capacity);
    case ENCODE_GB18030: return GB18030ToCharacterTypeString(count, data, len, out, capacity);
    case ENCODE_BIG5: return Big5ToCharacterTypeString(count, data, len, out, capacity);
    case ENCODE_UHC: return UhcToCharacterTypeString(count, data, len, out, capacity);
    case ENCODE_UTF8: return Utf8ToCharacterTypeString(count, data, len, out, capacity);
    case ENCODE_UTF16: return Utf16ToCharacterTypeString(count, data, len, out, capacity);
    case ENCODE_UTF16LE: return Utf16LEToCharacterTypeString(count, data, len, out, capacity);
    case ENCODE_UTF16BE: return Utf16BEToCharacterTypeString(count, data, len, out, capacity);
    default: return BinaryStringToCharacterTypeString(count, data, len, out, capacity);
  }
}

// Under the UTF-16 encodings menu text is still taken byte by byte, as UTF-8, so no byte order
// applies to it.
int DecodeDataByte::CStringToCharacterTypeMenuString(unsigned* count, unsigned char const* data, unsigned len,
                                                     DecodeDataByte* out, unsigned capacity) {
  switch (encodeType) {
    case ENCODE_SHIFT_JIS:
    case ENCODE_BIG5: return ShiftJisToCharacterTypeString(count, data, len, out, capacity);
    case ENCODE_GB18030: return GB18030ToCharacterTypeString(count, data, len, out, capacity);
    case ENCODE_UHC: return UhcToCharacterTypeString(count, data, len, out, capacity);
    case ENCODE_UTF8:
    case ENCODE_UTF16:
    case ENCODE_UTF16LE:
    case ENCODE_UTF16BE: return Utf8ToCharacterTypeString(count, data, len, out, capacity);
    default: return BinaryStringToCharacterTypeString(count, data, len, out, capacity);
  }
}
