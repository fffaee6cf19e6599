/*
 * Checks how a 32-bit DecodeDataByte value is classified, turned into output bytes, and built from
 * byte strings, UTF-16 text or typed digits. The tables feed raw values through D::Of and compare
 * type, entity, byte count and bytes, while the converter tests run the other way and compare the
 * resulting raw values. The encode method is static state shared by all values, so a test that
 * needs another method holds an EncodeMethod object for the time of its checks. Converted strings
 * end with a zero value, for which the output array must have room.
 */
#include "formatting/decode_data_byte.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace decode_data_byte_test {

namespace {

using D = DecodeDataByte;

// Holds the shared encode method for one scope. The destructor sets ENCODE_BINARY rather than the
// earlier method, so an inner object would also end the outer one's setting.
class EncodeMethod {
 public:
  explicit EncodeMethod(D::EncodeType t) { D::SetEncodeMethod(t); }
  ~EncodeMethod() { D::SetEncodeMethod(D::ENCODE_BINARY); }
};

// Copies raw values so that gtest can compare and print them. The caller passes count + 1 when the
// closing zero is to be checked too.
std::vector<std::uint32_t> Values(D const* p, unsigned n) {
  std::vector<std::uint32_t> v;
  for (unsigned i = 0; i < n; ++i) v.push_back(p[i].value);
  return v;
}

// Rows sit on both sides of the range borders, such as 0xFF and 0x100, or 0x5FFFFFFF and
// 0x6000889F. The entity drops the tag bits of tagged kinds (0x61ABCDEF gives 0xABCDEF), but a
// quad character keeps its whole value, and special codes and invalid values give 0.
TEST(DecodeDataByte, TypeTableAtItsBoundaries) {
  struct Row {
    std::uint32_t value;
    D::CharacterType type;
    std::uint32_t entity;
  };
  const Row rows[] = {
      {0x00000000, D::TYPE_TERMINATOR, 0},          {0x00000001, D::TYPE_SINGLE_CHAR, 1},
      {0x000000FF, D::TYPE_SINGLE_CHAR, 0xFF},      {0x00000100, D::TYPE_UNICODE_BMP, 0x100},
      {0x0000FFFF, D::TYPE_UNICODE_BMP, 0xFFFF},    {0x00010000, D::TYPE_UNICODE_WIDE, 0x10000},
      {0x00DFFFFF, D::TYPE_UNICODE_WIDE, 0xDFFFFF}, {0x00E00041, D::TYPE_KEY, 0x41},
      {0x00E001EF, D::TYPE_DELAY, 0xEF},            {0x00E00241, D::TYPE_HANKAKU_KANA, 0x41},
      {0x00E00300, D::TYPE_INVALID, 0},             {0x00E10080, D::TYPE_SPECIAL_CODE, 0},
      {0x00E10141, D::TYPE_RAW_BYTE, 0x41},         {0x00E10241, D::TYPE_SILENT_SPECIAL_CODE, 0},
      {0x00E103FF, D::TYPE_INVALID, 0},             {0x00E20000, D::TYPE_INVALID, 0},
      {0x00FEFFFF, D::TYPE_INVALID, 0},             {0x00FFFE00, D::TYPE_INVALID, 0},
      {0x00FFFF00, D::TYPE_EMPTY, 0},               {0x00FFFF7A, D::TYPE_EMPTY, 0},
      {0x01000000, D::TYPE_UNICODE_HIGH, 0x01000000}, {0x5FFFFFFF, D::TYPE_UNICODE_HIGH, 0x5FFFFFFF},
      {0x6000889F, D::TYPE_DOUBLE_CHAR, 0x889F},    {0x60010305, D::TYPE_DATA_EDIT_FUNCTION, 0x0305},
      {0x60021234, D::TYPE_FORMAT_SPEC, 0x1234},    {0x60030000, D::TYPE_INVALID, 0},
      {0x61ABCDEF, D::TYPE_TRIPLE_CHAR, 0xABCDEF},  {0x62000123, D::TYPE_FORMATTED_NUMBER, 0x123},
      {0x63000000, D::TYPE_INVALID, 0},             {0x7FFFFFFF, D::TYPE_INVALID, 0},
      {0x80000041, D::TYPE_QUAD_CHAR, 0x80000041},  {0xFFFFFFFF, D::TYPE_QUAD_CHAR, 0xFFFFFFFF},
  };
  for (Row const& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.value);
    EXPECT_EQ(D::Of(r.value).GetType(), r.type);
    EXPECT_EQ(D::Of(r.value).GetEntity(), r.entity);
  }
  // The id is the low byte and the option the byte above it, so 0x600103FF splits into 0xFF and 3.
  unsigned char id, option;
  D::Of(0x600103FF).GetFormatId(id, option);
  EXPECT_EQ(id, 0xFF);
  EXPECT_EQ(option, 3);
  // A value that is not a data-edit function still fills both outputs, with id 254 and option 0.
  D::Of(0x41).GetFormatId(id, option);
  EXPECT_EQ(id, 254);
  EXPECT_EQ(option, 0);
}

TEST(DecodeDataByte, OutputBytesAndCountsFollowTheEncodeMethod) {
  struct Row {
    D::EncodeType method;
    std::uint32_t value;
    // Expected result of CountOutputByte. It equals the size of bytes except for the terminator,
    // which counts as 1 but writes nothing.
    unsigned count;
    // Success does not imply output: a key or an unencodable value succeeds with no bytes, while
    // the silent special code fails.
    bool ok;
    std::vector<unsigned char> bytes;
  };
  // In the Unicode methods the method decides the count, and the bytes are the code point itself,
  // high byte first. Under ENCODE_UTF8, 0x3042 takes 3 bytes and gives 00 30 42; under
  // ENCODE_UTF16LE the order is the same as for the other UTF-16 methods.
  const Row rows[] = {
      {D::ENCODE_BINARY, 0x41, 1, true, {0x41}},
      {D::ENCODE_BINARY, 0x00E10141, 1, true, {0x41}},
      {D::ENCODE_BINARY, 0x00E00241, 1, true, {0x41}},
      {D::ENCODE_BINARY, 0x80000041, 4, true, {0x80, 0x00, 0x00, 0x41}},
      {D::ENCODE_BINARY, 0x6000889F, 2, true, {0x88, 0x9F}},
      {D::ENCODE_BINARY, 0x61ABCDEF, 3, true, {0xAB, 0xCD, 0xEF}},
      {D::ENCODE_BINARY, 0x3042, 1, true, {0x42}},
      {D::ENCODE_BINARY, 0x1F600, 0, true, {}},
      {D::ENCODE_BINARY, 0x00E00041, 0, true, {}},
      {D::ENCODE_BINARY, 0x00E10241, 0, false, {}},
      {D::ENCODE_BINARY, 0x00000000, 1, true, {}},
      {D::ENCODE_UTF8, 0x7F, 1, true, {0x7F}},
      {D::ENCODE_UTF8, 0xE9, 2, true, {0x00, 0xE9}},
      {D::ENCODE_UTF8, 0x7FF, 2, true, {0x07, 0xFF}},
      {D::ENCODE_UTF8, 0x3042, 3, true, {0x00, 0x30, 0x42}},
      {D::ENCODE_UTF8, 0x1F600, 4, true, {0x00, 0x01, 0xF6, 0x00}},
      {D::ENCODE_UTF8, 0x200000, 0, true, {}},
      {D::ENCODE_UTF16, 0x41, 2, true, {0x00, 0x41}},
      {D::ENCODE_UTF16BE, 0x3042, 2, true, {0x30, 0x42}},
      {D::ENCODE_UTF16LE, 0x1F600, 4, true, {0x00, 0x01, 0xF6, 0x00}},
  };
  for (Row const& r : rows) {
    SCOPED_TRACE(testing::Message() << r.method << " " << std::hex << r.value);
    // Declared inside the loop so that each row's method ends with its row and the checks after
    // the loop run in binary.
    EncodeMethod m(r.method);
    EXPECT_EQ(D::Of(r.value).CountOutputByte(), r.count);
    unsigned char buf[9] = {0xEE};
    unsigned n = 99;
    EXPECT_EQ(D::Of(r.value).GetEntityOutputBytes(buf, sizeof buf, &n, FormatSpecifier()), r.ok);
    // On failure the row makes no statement about n or the buffer, so neither is read.
    if (r.ok) {
      EXPECT_EQ(std::vector<unsigned char>(buf, buf + n), r.bytes);
    }
  }
  // The payload must fit in len - 1 bytes; a zero-length buffer takes nothing.
  unsigned char buf[4];
  unsigned n = 0;
  EXPECT_FALSE(D::Of(0x80000041).GetEntityOutputBytes(buf, 4, &n, FormatSpecifier()));
  EXPECT_FALSE(D::Of(0x41).GetEntityOutputBytes(buf, 0, &n, FormatSpecifier()));
}

TEST(DecodeDataByte, FormattedNumbers) {
  auto spec = [](unsigned digits, bool ascii, bool sign, bool big, bool hex) {
    FormatSpecifier s;
    s.SetDigit(static_cast<unsigned char>(digits));
    s.SetAscii(ascii);
    s.SetSign(sign);
    s.SetBigEndian(big);
    s.SetHex(hex);
    return s;
  };
  struct Row {
    std::uint32_t value;
    FormatSpecifier spec;
    std::string bytes;
  };
  // Binary output is low byte first unless big-endian is set: 0x123 in 3 digits gives 23 01 00,
  // and in 5 big-endian digits 00 00 00 01 23. A sign comes on top of the digit count, so 4 signed
  // digits take 5 bytes.
  const Row rows[] = {
      {0x62000123, FormatSpecifier(), std::string("\x23", 1)},
      {0x62000123, spec(3, false, false, false, false), std::string("\x23\x01\x00", 3)},
      {0x62000123, spec(5, false, false, true, false), std::string("\x00\x00\x00\x01\x23", 5)},
      {0x62000123, spec(4, true, false, false, false), "0000"},
      {0x62000123, spec(4, true, true, false, false), "+0000"},
      {0x62ABCDEF, spec(2, true, true, false, true), "-FF"},
  };
  for (Row const& r : rows) {
    unsigned char buf[9];
    unsigned n = 0;
    // Fatal on failure, because buf is uninitialised and must not be compared unless the call
    // filled it.
    ASSERT_TRUE(D::Of(r.value).GetEntityOutputBytes(buf, sizeof buf, &n, r.spec));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), n), r.bytes);
    // The count announced for a specifier has to match what is really written, sign included.
    EXPECT_EQ(D::Of(r.value).GetEntityByteCount(r.spec), r.bytes.size());
  }
  FormatSpecifier s;
  // Eight is the largest digit count and stays 8 instead of wrapping to 0.
  s.SetDigit(8);
  EXPECT_EQ(s.GetDigit(), 8u);
  s.SetDigit(9);  // kept modulo 8
  EXPECT_EQ(s.GetDigit(), 1u);
  unsigned char small[2];
  unsigned n = 0;
  // Five digits and a sign need 6 bytes, which two bytes cannot hold, so the call refuses.
  EXPECT_FALSE(D::Of(0x62000123).GetEntityOutputBytes(small, sizeof small, &n, spec(5, true, true, false, false)));
}

TEST(DecodeDataByte, AsciiConversionAndCapacity) {
  D out[8];
  unsigned count = 0;
  // With the last argument true, some high bytes have a meaning of their own: 0x80 becomes special
  // code 0x80, 0x84 becomes special code 0x0D and 0xEF becomes a delay.
  const unsigned char gs1[] = {0x41, 0x80, 0x84, 0xEF, 0x5A};
  ASSERT_EQ(D::CStringToCharacterTypeString(&count, gs1, 5, out, 8, true), D::kOk);
  // count leaves out the closing zero, hence count + 1 to see it.
  EXPECT_EQ(Values(out, count + 1),
            (std::vector<std::uint32_t>{0x41, 0x00E10080, 0x00E1000D, 0x00E001EF, 0x5A, 0}));

  const unsigned char bad[] = {0x41, 0x81, 0x42};
  // 0x81 has no such meaning and stops the conversion. count then tells how many characters came
  // before it, here just 0x41.
  EXPECT_EQ(D::CStringToCharacterTypeString(&count, bad, 3, out, 8, true), D::kNotAscii);
  EXPECT_EQ(count, 1u);

  const unsigned char four[] = {1, 2, 3, 4};
  // Four characters and the closing zero need five places. When the array is too small, count
  // equals its capacity: 4 here and 2 below.
  EXPECT_EQ(D::BinaryStringToCharacterTypeString(&count, four, 4, out, 4), D::kFull);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(D::BinaryStringToCharacterTypeString(&count, four, 4, out, 5), D::kOk);
  EXPECT_EQ(Values(out, 5), (std::vector<std::uint32_t>{1, 2, 3, 4, 0}));
  EXPECT_EQ(D::BinaryStringToCharacterTypeString(&count, four, 4, out, 2), D::kFull);
  EXPECT_EQ(count, 2u);

  // The multi-byte converters go byte by byte: high bytes become raw bytes.
  const unsigned char sjis[] = {0x41, 0x82, 0xA0};
  // 0x82 0xA0 is one character in Shift-JIS, yet it gives two raw byte values, 0x00E10182 and
  // 0x00E101A0, whichever of these methods is set.
  for (auto method : {D::ENCODE_SHIFT_JIS, D::ENCODE_GB18030, D::ENCODE_BIG5, D::ENCODE_UHC, D::ENCODE_UTF8}) {
    EncodeMethod m(method);
    ASSERT_EQ(D::CStringToCharacterTypeString(&count, sjis, 3, out, 8, false), D::kOk);
    EXPECT_EQ(Values(out, count), (std::vector<std::uint32_t>{0x41, 0x00E10182, 0x00E101A0}));
  }
}

TEST(DecodeDataByte, Utf16WithEitherByteOrderMark) {
  D out[8];
  unsigned count = 0;
  EncodeMethod m(D::ENCODE_UTF16);
  const unsigned char le[] = {0xFF, 0xFE, 0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE};
  const unsigned char be[] = {0xFE, 0xFF, 0x00, 0x41, 0xD8, 0x3D, 0xDE, 0x00};
  // Both orders must give the same points, and the mark itself is not part of the result. The pair
  // D83D DE00 is 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
  for (auto const* bytes : {le, be}) {
    ASSERT_EQ(D::CStringToCharacterTypeString(&count, bytes, 8, out, 8, false), D::kOk);
    EXPECT_EQ(Values(out, count), (std::vector<std::uint32_t>{0x41, 0x1F600}));
  }
  // A lone high surrogate gives a raw byte; decoding resumes one byte later. A last odd byte drops.
  const unsigned char lone[] = {0xD8, 0x3D, 0x00, 0x41, 0x42};
  // Without a mark the bytes are read high byte first. D83D is not followed by a low surrogate, so
  // D8 goes out raw, and reading goes on with 3D00 and then 4142.
  ASSERT_EQ(D::CStringToCharacterTypeString(&count, lone, 5, out, 8, false), D::kOk);
  EXPECT_EQ(Values(out, count), (std::vector<std::uint32_t>{0x00E101D8, 0x3D00, 0x4142}));
  unsigned long cp = 0;
  // Utf16ToUnicode accepts surrogate pairs alone: these calls have no surrogate at all, a low one
  // without a high one, and a high one without a low one.
  EXPECT_FALSE(D::Utf16ToUnicode(&cp, 0, 1, 0, 0));
  EXPECT_FALSE(D::Utf16ToUnicode(&cp, 0, 0, 0xDC, 0x00));
  EXPECT_FALSE(D::Utf16ToUnicode(&cp, 0xD8, 0, 0x00, 0x41));
}

// Random text encoded by Python's codecs decodes back to the same code points.
TEST(DecodeDataByte, Utf16AgainstPython) {
  // A fixed seed gives the same text on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::vector<std::uint32_t> points;
  for (int i = 0; i < 400; ++i) {
    // The three ranges are 0x20 to 0x7E, 0x100 to 0xD7FF and 0x10000 to 0xFFFFF. They leave out
    // the surrogates, which Python refuses to encode.
    std::uint32_t cp;
    switch (rng() % 3) {
      case 0: cp = 0x20 + rng() % 0x5F; break;
      case 1: cp = 0x100 + rng() % (0xD800 - 0x100); break;
      default: cp = 0x10000 + rng() % 0xF0000; break;
    }
    points.push_back(cp);
  }
  std::string list;
  for (std::uint32_t cp : points) list += std::to_string(cp) + ",";
  // Python's utf-16 codec writes a byte order mark itself, but the two codecs with a fixed order
  // do not, so the script puts FF FE or FE FF in front. The bytes travel as hex text, two digits
  // each.
  for (char const* codec : {"utf-16", "utf-16-le", "utf-16-be"}) {
    const std::string script = std::string("python3 -c \"import sys; s=''.join(map(chr,[") + list +
                               "])); b=s.encode('" + codec + "'); " +
                               (std::string(codec) == "utf-16-le" ? "b=b'\\xff\\xfe'+b; " : "") +
                               (std::string(codec) == "utf-16-be" ? "b=b'\\xfe\\xff'+b; " : "") +
                               "sys.stdout.write(b.hex())\"";
    FILE* p = popen(script.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string hex;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) hex.append(buf, n);
    // A failing exit status or empty output leaves the whole test as skipped, not failed.
    if (pclose(p) != 0 || hex.empty()) GTEST_SKIP() << "python3 is not available";
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    // One place per input byte is more than enough, since a point takes at least two bytes; the
    // extra place is for the closing zero.
    std::vector<D> out(bytes.size() + 1);
    unsigned count = 0;
    EncodeMethod m(D::ENCODE_UTF16);
    ASSERT_EQ(D::CStringToCharacterTypeString(&count, bytes.data(), static_cast<unsigned>(bytes.size()), out.data(),
                                              static_cast<unsigned>(out.size()), false),
              D::kOk);
    EXPECT_EQ(Values(out.data(), count), points) << codec;
  }
}

TEST(DecodeDataByte, Readers) {
  // The readers get no length, so the string must end with a zero value.
  auto text = [](std::string const& s) {
    std::vector<D> v;
    for (unsigned char c : s) v.push_back(D::Of(c));
    v.push_back(D::Of(0));
    return v;
  };
  D out{0};
  EXPECT_EQ(D::ReadDoubleByte(text("889F").data(), out), D::kOk);
  EXPECT_EQ(out.value, 0x6000889Fu);
  EXPECT_EQ(D::ReadDoubleByte(text("88G").data(), out), D::kNotHex);
  EXPECT_EQ(D::ReadSingleByte(text("7e").data(), out), D::kOk);
  EXPECT_EQ(out.value, 0x7Eu);
  EXPECT_EQ(D::ReadTripleByte(text("ABCDEF").data(), out), D::kOk);
  EXPECT_EQ(out.value, 0x61ABCDEFu);
  // Seven digits are shifted in from the right, so the result is 0x08000004, with no tag added as
  // the double and triple readers do.
  EXPECT_EQ(D::ReadQuadByte(text("8000004").data(), out), D::kOk);  // stops early at the end
  EXPECT_EQ(out.value, 0x08000004u);

  std::vector<D> number = {D::Of('1'), D::Of(0x0D), D::Of('2'), D::Of('x'), D::Of(0)};
  D const* end = nullptr;
  // The carriage return between the digits is skipped, so 1 and 2 make 12. Reading stops at the x,
  // and end points to it at index 3; StringLength does count the carriage return.
  EXPECT_EQ(D::StringToLong(number.data(), &end), 12u);
  EXPECT_EQ(end, number.data() + 3);
  EXPECT_EQ(D::StringLength(number.data()), 4u);

  D c{0};
  EXPECT_EQ(c.NewCharacter(D::KIND_FUNCTION, 3, 5).value, 0x60010305u);
  EXPECT_EQ(c.NewCharacter(D::KIND_TRIPLE, 1, 2, 3).value, 0x61010203u);
  // Where char is signed, 0x80 arrives as -128, and its sign must not spread into the upper bits
  // of the value.
  EXPECT_EQ(c.NewCharacter(D::KIND_SPECIAL_CODE, static_cast<char>(0x80)).value, 0x00E10080u);
  EXPECT_EQ(c.EmptyOut().GetType(), D::TYPE_EMPTY);
}

}  // namespace

}  // namespace decode_data_byte_test
