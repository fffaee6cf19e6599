// One character of decoded data after the decoder: a 32-bit value whose upper bytes say what it is
// (a character of one to four bytes, a code point, a key, a delay, a special code, a raw byte, a
// data-edit function marker, a format specifier, a formatted number, the empty character) and
// whose lower bytes carry the payload. Data strings are arrays of these ended by the value 0.
#pragma once

#include <cstdint>

// How a formatted number is printed: byte 0 holds sign (bit 0), ASCII (1), hexadecimal (2),
// big-endian (3) and the digit count minus one (bits 4-6); bit 7 is kept by every setter.
class FormatSpecifier {
 public:
  FormatSpecifier() { Initialize(); }
  void Initialize() { bits_ = 0; }
  static FormatSpecifier& GetInstance() { return self; }

  void SetSign(bool on) { Set(0x01, on); }
  void SetAscii(bool on) { Set(0x02, on); }
  void SetHex(bool on) { Set(0x04, on); }
  void SetBigEndian(bool on) { Set(0x08, on); }
  void SetDigit(unsigned char digits) {
    bits_ = static_cast<std::uint16_t>((bits_ & ~0x70u) | ((static_cast<unsigned>(digits - 1) & 7u) << 4));
  }
  bool IsSign() const { return (bits_ & 0x01) != 0; }
  bool IsAscii() const { return (bits_ & 0x02) != 0; }
  bool IsHex() const { return (bits_ & 0x04) != 0; }
  bool IsBigEndian() const { return (bits_ & 0x08) != 0; }
  unsigned GetDigit() const { return ((bits_ >> 4) & 7u) + 1; }
  std::uint16_t Value() const { return bits_; }
  void SetValue(std::uint16_t bits) { bits_ = bits; }

 private:
  void Set(unsigned bit, bool on) { bits_ = static_cast<std::uint16_t>(on ? (bits_ | bit) : (bits_ & ~bit)); }
  static FormatSpecifier self;
  std::uint16_t bits_;
};

class DecodeDataByte {
 public:
  enum CharacterType {
    TYPE_KEY = 0,
    TYPE_DELAY = 1,
    TYPE_SPECIAL_CODE = 2,
    TYPE_SILENT_SPECIAL_CODE = 3,
    TYPE_DATA_EDIT_FUNCTION = 4,
    TYPE_FORMAT_SPEC = 5,
    TYPE_RAW_BYTE = 6,
    TYPE_SINGLE_CHAR = 7,
    TYPE_DOUBLE_CHAR = 8,
    TYPE_TRIPLE_CHAR = 9,
    TYPE_QUAD_CHAR = 10,
    TYPE_UNUSED_11 = 11,
    TYPE_UNICODE_BMP = 12,
    TYPE_UNICODE_WIDE = 13,
    TYPE_UNICODE_HIGH = 14,
    TYPE_HANKAKU_KANA = 15,
    TYPE_FORMATTED_NUMBER = 16,
    TYPE_UNUSED_17 = 17,
    TYPE_EMPTY = 18,
    TYPE_TERMINATOR = 19,
    TYPE_INVALID = 20,
  };

  // The prefix NewCharacter puts above the character bytes.
  enum KindOfCharacter : std::uint32_t {
    KIND_PLAIN = 0,
    KIND_KEY = 0xE000,
    KIND_DELAY = 0xE001,
    KIND_SPECIAL_CODE = 0xE100,
    KIND_RAW_BYTE = 0xE101,
    KIND_SILENT_SPECIAL_CODE = 0xE102,
    KIND_DOUBLE = 0x6000,
    KIND_FUNCTION = 0x6001,
    KIND_TRIPLE = 0x61,
  };

  enum EncodeType {
    ENCODE_BINARY = 0,
    ENCODE_SHIFT_JIS = 1,
    ENCODE_GB18030 = 2,
    ENCODE_BIG5 = 3,
    ENCODE_UHC = 4,
    ENCODE_UTF8 = 5,
    ENCODE_UTF16 = 6,
    ENCODE_UTF16LE = 7,
    ENCODE_UTF16BE = 8,
  };

  // Result codes of the conversions and readers.
  enum Result { kOk = 0, kFull = 2, kNotHex = 3, kNotAscii = 4 };

  std::uint32_t value;

  // Construction; each returns the character itself.
  DecodeDataByte& NewCharacter(KindOfCharacter kind, char c);
  DecodeDataByte& NewCharacter(KindOfCharacter kind, char c1, char c2);
  DecodeDataByte& NewCharacter(KindOfCharacter kind, char c1, char c2, char c3);
  DecodeDataByte& NewCharacter(char c1, char c2, char c3, char c4);
  DecodeDataByte& NewCharacter(unsigned long raw);
  DecodeDataByte& EmptyOut() { return Raw(0x00FFFF00u); }
  DecodeDataByte& SetSingleChar(unsigned char c) { return Raw(c); }
  DecodeDataByte& SetDoubleChar(unsigned short c) { return Raw(0x60000000u | c); }
  DecodeDataByte& SetDoubleChar(unsigned char const* bytes) {
    return SetDoubleChar(static_cast<unsigned short>((bytes[0] << 8) | bytes[1]));
  }

  static DecodeDataByte Of(std::uint32_t raw) { return DecodeDataByte{raw}; }

  CharacterType GetType() const;
  std::uint32_t GetEntity() const;
  // (id, option) of a data-edit function marker; (254, 0) for any other character.
  void GetFormatId(unsigned char& id, unsigned char& option) const;

  unsigned CountOutputByte() const;
  unsigned GetEntityByteCount(FormatSpecifier spec) const;
  unsigned GetEntityByteCount() const { return GetEntityByteCount(FormatSpecifier()); }
  unsigned GetFormatedNumberCountByte(FormatSpecifier spec) const;
  bool GetEntityOutputBytes(unsigned char* buf, unsigned len, unsigned* n, FormatSpecifier spec) const;
  bool GetFormattedNumberOutputBytes(unsigned char* buf, unsigned len, unsigned* n, FormatSpecifier spec) const;

  static unsigned StringLength(DecodeDataByte const* p);
  static unsigned long StringToLong(DecodeDataByte const* p, DecodeDataByte const** end);
  static int ReadInt(DecodeDataByte const* p, DecodeDataByte& out, unsigned n);
  static int ReadSingleByte(DecodeDataByte const* p, DecodeDataByte& out);
  static int ReadDoubleByte(DecodeDataByte const* p, DecodeDataByte& out);
  static int ReadTripleByte(DecodeDataByte const* p, DecodeDataByte& out);
  static int ReadQuadByte(DecodeDataByte const* p, DecodeDataByte& out);

  // Conversions of a byte string: one character per input unit, then the terminator. 2 when a
  // character or the terminator does not fit; count receives the characters written before it.
  static int CStringToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                          DecodeDataByte* out, unsigned capacity, bool ascii);
  static int CStringToCharacterTypeMenuString(unsigned* count, unsigned char const* data, unsigned len,
                                              DecodeDataByte* out, unsigned capacity);
  static int AsciiStringToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                              DecodeDataByte* out, unsigned capacity);
  static int BinaryStringToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                               DecodeDataByte* out, unsigned capacity);
  static int ShiftJisToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                           DecodeDataByte* out, unsigned capacity);
  static int GB18030ToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                          DecodeDataByte* out, unsigned capacity);
  static int Big5ToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                       DecodeDataByte* out, unsigned capacity);
  static int UhcToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                      DecodeDataByte* out, unsigned capacity);
  static int Utf8ToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                       DecodeDataByte* out, unsigned capacity);
  static int Utf16ToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                        DecodeDataByte* out, unsigned capacity);
  static int Utf16LEToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                          DecodeDataByte* out, unsigned capacity);
  static int Utf16BEToCharacterTypeString(unsigned* count, unsigned char const* data, unsigned len,
                                          DecodeDataByte* out, unsigned capacity);
  static bool Utf16ToUnicode(unsigned long* cp, unsigned char a, unsigned char b, unsigned char c, unsigned char d);

  static void SetEncodeMethod(EncodeType type) { encodeType = type; }

  bool operator==(DecodeDataByte other) const { return value == other.value; }
  bool operator!=(DecodeDataByte other) const { return value != other.value; }

 private:
  DecodeDataByte& Raw(std::uint32_t raw) {
    value = raw;
    return *this;
  }
  static EncodeType encodeType;
};

static_assert(sizeof(DecodeDataByte) == 4, "one character is one 32-bit word");
