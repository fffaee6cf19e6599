/*
 * Tests the function executor, which walks a character array, runs the functions marked in it and
 * leaves the result in place. Open, Close and Call build such marked arrays, and Run hands one to
 * the executor and returns the resulting text or "FAIL". The executor keeps its number format,
 * signal and trigger between runs, and the verification register lives in the settings, so the
 * order of calls within a test matters. SetUp resets both, which keeps the tests independent of
 * each other. Most tests are tables of inputs with the expected text.
 */
#include "formatting/data_edit_functions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formatting_fixture.h"

namespace data_edit_functions_test {

namespace {

using zarn_string_library::DataWitchFunctionExecutor;
using zarn_string_library::NumericFormat;
using zarn_string_library::String;
using zarn_string_library::SubString;
using Chars = std::vector<DecodeDataByte>;

// The number goes into the low byte of an opening mark. 0xFF is taken there by the closing mark,
// so no function may use it.
enum Id {
  DATASIZE = 1, CHECKSUM = 2, DATASIZE_CHECKSUM = 3, BANKNUMBER = 4, NUMERICSPEC = 5, GTIN = 6, NUMBER = 9,
  FILL = 10, CHECK_MOD = 11, CALC_MOD = 12, TRIGGER = 13, TIME = 14, IMAGE = 15, SIGNAL = 21, CHECK_DIV = 22,
  CALC_DIV = 23, REGISTER = 16, UNREGISTER = 17, COMPARE = 18, COUNT_OK = 19, COUNT_NG = 20
};

Chars Text(std::string const& s) {
  Chars out;
  // Going through unsigned char keeps bytes above 0x7F from being sign-extended into the upper
  // bits, where marks are told apart from text.
  for (unsigned char c : s) out.push_back(DecodeDataByte::Of(c));
  return out;
}
// The option sits in the second byte: Open(CHECKSUM, 1) is 0x60010102.
DecodeDataByte Open(int id, int option = 0) { return DecodeDataByte::Of(0x60010000u | (option << 8) | id); }
DecodeDataByte Close() { return DecodeDataByte::Of(0x600100FFu); }
// The argument is itself an array of characters, so it can hold further calls and functions can be
// nested.
Chars Call(int id, int option, Chars const& argument) {
  Chars out{Open(id, option)};
  out.insert(out.end(), argument.begin(), argument.end());
  out.push_back(Close());
  return out;
}
Chars Call(int id, int option, std::string const& argument) { return Call(id, option, Text(argument)); }
Chars operator+(Chars a, Chars const& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::string Bytes(Chars const& chars) {
  std::string s;
  // Only the low byte survives, so a character carrying extra bits, such as 0x6000889F, reads as
  // \x9F, and a mark left in the result shows as its function number.
  for (DecodeDataByte c : chars) s.push_back(static_cast<char>(c.value));
  return s;
}

std::time_t FixedClock() { return 1700000000; }  // 2023-11-14 22:13:20 UTC

class FunctionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fmt_test::ResetSettings();
    // The expected times are in UTC, so the zone is set for the process and tzset makes the C
    // library take it up.
    setenv("TZ", "UTC", 1);
    tzset();
    executor.reset(new DataWitchFunctionExecutor);
    executor->Initialize();
    executor->SetClock(FixedClock);
  }
  // Runs the walk over input in an array of the given capacity; the result or "FAIL".
  std::string Run(Chars input, unsigned capacity = 256) { return Run(input, input.size(), capacity); }
  std::string Run(Chars input, std::size_t used, unsigned capacity) {
    unsigned n = 0;
    // The array is grown to the full capacity because functions insert text in place. The capacity
    // must be at least the used length, or the input would be cut here; long arguments therefore
    // need more than the default of 256.
    input.resize(capacity);
    if (!executor->Start(input.data(), capacity, static_cast<unsigned>(used), n)) return "FAIL";
    return Bytes(Chars(input.begin(), input.begin() + n));
  }
  std::unique_ptr<DataWitchFunctionExecutor> executor;
};

TEST(NumericFormat, Printing) {
  struct Row {
    NumericFormat f;
    int value;
    std::string out;
  };
  auto fmt = [](bool ascii, bool hex, bool big, bool sign, unsigned d) {
    NumericFormat f;
    f.ascii = ascii;
    f.hex = hex;
    f.bigEndian = big;
    f.sign = sign;
    f.digits = d;
    return f;
  };
  // Digits is a fixed width: 5 prints as "005", and 198 in two digits loses its front and prints
  // as "98". A sign comes on top of the width, so "+011" has four characters for three digits.
  // Binary numbers are padded with zero bytes, even beyond the size of an int. Strings with zero
  // bytes need an explicit length.
  const Row rows[] = {
      {NumericFormat(), 5, std::string("\x05", 1)},
      {fmt(false, false, true, false, 2), 5, std::string("\x00\x05", 2)},
      {fmt(false, false, false, false, 2), 5, std::string("\x05\x00", 2)},
      {fmt(false, false, false, false, 5), 0xC6, std::string("\xC6\x00\x00\x00\x00", 5)},
      {fmt(true, false, false, false, 3), 5, "005"},
      {fmt(true, true, false, false, 4), 198, "00C6"},
      {fmt(true, false, false, true, 3), 11, "+011"},
      {fmt(true, false, false, true, 3), -11, "-011"},
      {fmt(true, false, false, false, 2), 198, "98"},
  };
  for (Row const& r : rows) {
    DecodeDataByte buf[12];
    String<DecodeDataByte> s(buf, 12);
    ASSERT_TRUE(r.f.Print(r.value, s));
    EXPECT_EQ(Bytes(Chars(buf, buf + s.Length())), r.out);
  }
  // Strings never grow past their capacity.
  DecodeDataByte buf[4] = {DecodeDataByte::Of('a'), DecodeDataByte::Of('b'), DecodeDataByte::Of('c')};
  // Three of the four places are used, and the window covers "bc". Two digits do not fit and must
  // leave the window's end at 3; one digit fits and goes between b and c.
  String<DecodeDataByte> s(buf, 4, 0, 3);
  SubString<DecodeDataByte> window(&s, 1, 3);
  EXPECT_FALSE(fmt(true, false, false, false, 2).Insert(7, window, 0));
  EXPECT_EQ(window.End(), 3u);
  EXPECT_TRUE(fmt(true, false, false, false, 1).Insert(7, window, 1));
  EXPECT_EQ(Bytes(Chars(buf, buf + 4)), "ab7c");
  // The insertion above filled the last place, so appending must fail.
  EXPECT_FALSE(s.Concat(DecodeDataByte::Of('x')));
  // Deleting nothing at the very end is allowed, but two characters from position 3 reach past the
  // end and must leave the length at 4.
  EXPECT_TRUE(s.Delete(4, 0));
  EXPECT_FALSE(s.Delete(3, 2));
  EXPECT_EQ(s.Length(), 4u);
}

TEST_F(FunctionTest, NumberFormatsAndSizes) {
  // The size goes before the data and the checksum after it. "ABC" sums to 65 + 66 + 67 = 198, or
  // C6, and option 1 combines the bytes by exclusive or to 40. The combined function counts its
  // own numbers: 3 characters plus "+011" and "+387" make 11, and 198 plus 189 for "+011" gives
  // 387. Nested functions run first, so the outer size in "06ABCD35" includes the inner checksum.
  const std::pair<Chars, std::string> rows[] = {
      {Call(NUMERICSPEC, 0, "D3") + Call(DATASIZE, 0, "HELLO"), "005HELLO"},
      {Call(NUMERICSPEC, 0, "X4") + Call(CHECKSUM, 0, "ABC"), "ABC00C6"},
      {Call(NUMERICSPEC, 0, "+D3") + Call(DATASIZE_CHECKSUM, 0, "ABC"), "+011ABC+387"},
      {Call(NUMERICSPEC, 0, "B2") + Call(DATASIZE, 0, "HELLO"), std::string("\x00\x05HELLO", 7)},
      {Call(NUMERICSPEC, 0, "L2") + Call(DATASIZE, 0, "HELLO"), std::string("\x05\x00HELLO", 7)},
      {Call(DATASIZE, 0, "HELLO"), "\x05HELLO"},
      {Call(CHECKSUM, 0, "ABC"), "ABC\xC6"},
      {Call(CHECKSUM, 1, "ABC"), "ABC\x40"},
      {Call(NUMERICSPEC, 0, "D2") + Call(DATASIZE, 0, Text("AB") + Call(CHECKSUM, 0, "CD")), "06ABCD35"},
      {Call(DATASIZE, 0, Text("A") + Chars{DecodeDataByte::Of(0x6000889F), DecodeDataByte::Of(0x00E00041)}),
       "\x03" "A\x9F" "A"},
      {Call(NUMERICSPEC, 0, "D9"), "FAIL"},
      {Call(NUMERICSPEC, 0, "Q2"), "FAIL"},
      {Call(NUMERICSPEC, 0, "D"), "FAIL"},
      {Call(NUMERICSPEC, 0, "+"), "FAIL"},
      {Call(NUMERICSPEC, 0, "D2xyz") + Call(DATASIZE, 0, "A"), "01A"},
      {Call(BANKNUMBER, 0, "x"), std::string("\x00x", 2)},
      {Call(7, 0, "kept") + Call(8, 0, "too") + Call(0, 0, "!"), "kepttoo!"},
      {Call(TRIGGER, 0, "x"), "FAIL"},
      {Call(24, 0, "x"), "FAIL"},
      {Text("A") + Chars{Close()}, "FAIL"},
      {Text("A") + Chars{Open(DATASIZE)} + Text("B"), "A\x01" "B"},  // never closed: stays
  };
  for (auto const& [input, out] : rows) {
    // A number format set by one row would otherwise still apply to the rows after it.
    executor->Initialize();
    EXPECT_EQ(Run(input), out) << Bytes(input);
  }
  auto& bank = fmt_test::T().bank;
  fmt_test::Set(bank, 3u);
  executor->Initialize();
  EXPECT_EQ(Run(Call(NUMERICSPEC, 0, "D1") + Call(BANKNUMBER, 0, "")), "3");
  // A printed number that does not fit fails the function; the format stays from the run before.
  executor->Initialize();
  // This run produces no text, but it leaves the D3 format in force for the next two.
  EXPECT_EQ(Run(Call(NUMERICSPEC, 0, "D3")), "");
  // The result "002AB" has five characters, yet a capacity of five fails and six works: the array
  // needs one place more than the result here.
  EXPECT_EQ(Run(Call(DATASIZE, 0, "AB"), 4, 5), "FAIL");
  EXPECT_EQ(Run(Call(DATASIZE, 0, "AB"), 4, 6), "002AB");
}

TEST_F(FunctionTest, CheckDigits) {
  // GTIN weights run 3, 1, 3 from the right: 590123412345 gives 83, so the digit is 7. CALC_DIV
  // appends the remainder (12345 mod 7 is 4), or with option 1 the divisor minus it, 3. CALC_MOD
  // takes modulus, weights and number; option 1 adds the digits of each product, turning 85 into
  // 67 and the check digit from 5 into 3. For modulus 11 the sum is 174 with remainder 9: option 0
  // appends 11 - 9 = 2, option 2 the 9 itself.
  const std::pair<Chars, std::string> rows[] = {
      {Call(GTIN, 0, "590123412345"), "5901234123457"},
      {Call(GTIN, 1, "5901234123457"), "5901234123457"},
      {Call(GTIN, 1, "5901234123458"), "FAIL"},
      {Call(GTIN, 0, ""), "0"},
      {Call(GTIN, 0, "7"), "79"},
      {Call(GTIN, 0, "12A"), "FAIL"},
      {Call(CALC_DIV, 0, "7,12345"), "123454"},
      {Call(CALC_DIV, 1, "7,12345"), "123453"},
      {Call(CALC_DIV, 1, "13,99"), "995"},
      {Call(CALC_DIV, 0, "7,1A3"), "FAIL"},
      {Call(CHECK_DIV, 0, "7,123454"), "123454"},
      {Call(CHECK_DIV, 0, "7,123455"), "FAIL"},
      {Call(CALC_DIV, 0, "0,123"), "FAIL"},
      {Call(CALC_MOD, 1, "10,21,7992739871"), "79927398713"},
      {Call(CALC_MOD, 0, "10,21,7992739871"), "79927398715"},
      {Call(CALC_MOD, 0, "10,31,590123412345"), "5901234123457"},
      {Call(CALC_MOD, 0, "11,234567,123456789"), "1234567892"},
      {Call(CALC_MOD, 2, "11,234567,123456789"), "1234567899"},
      {Call(CHECK_MOD, 1, "10,21,79927398713"), "79927398713"},
      {Call(CHECK_MOD, 1, "10,21,79927398714"), "FAIL"},
      {Call(CALC_MOD, 0, "10,21"), "10,210"},
      {Call(CALC_MOD, 0, "0,21,123"), "FAIL"},
      {Call(CALC_MOD, 0, "10,,123"), "FAIL"},
  };
  for (auto const& [input, out] : rows) EXPECT_EQ(Run(input), out) << Bytes(input);
}

// The Luhn and GS1 digits against Python over random numbers.
TEST_F(FunctionTest, CheckDigitsAgainstPython) {
  // The seed fixes the numbers for a given Python. They have up to 30 digits, more than 64 bits
  // can hold, so the executor's remainder is also checked beyond the range of built-in integers.
  const char* script =
      "python3 -c \"\n"
      "import random\n"
      "random.seed(5)\n"
      "for _ in range(200):\n"
      "  n=''.join(random.choice('0123456789') for _ in range(random.randint(1,30)))\n"
      "  d=[int(c) for c in reversed(n)]\n"
      "  luhn=(10-sum(sum(divmod(x*2,10)) if i%2==0 else x for i,x in enumerate(d))%10)%10\n"
      "  gtin=(10-sum(x*(3 if i%2==0 else 1) for i,x in enumerate(d))%10)%10\n"
      "  m=random.randint(2,97)\n"
      "  print(n, luhn, gtin, m, int(n)%m)\n"
      "\"";
  FILE* p = popen(script, "r");
  ASSERT_NE(p, nullptr);
  char number[64];
  int luhn, gtin, m, r, lines = 0;
  // The width of 63 leaves room for the terminating null in number. The loop ends at the first
  // line without all five values, which is also what happens when python3 produced nothing.
  while (std::fscanf(p, "%63s %d %d %d %d", number, &luhn, &gtin, &m, &r) == 5) {
    ++lines;
    executor->Initialize();
    EXPECT_EQ(Run(Call(CALC_MOD, 1, std::string("10,21,") + number)), number + std::to_string(luhn));
    EXPECT_EQ(Run(Call(GTIN, 0, number)), number + std::to_string(gtin));
    // Only the last digit of the remainder is appended, so a remainder of 45 adds a 5.
    EXPECT_EQ(Run(Call(CALC_DIV, 0, std::to_string(m) + "," + number)), number + std::to_string(r % 10));
  }
  // A missing interpreter is noticed only here, after a loop that ran zero times, and skips the
  // test instead of failing it.
  if (pclose(p) != 0 || lines == 0) GTEST_SKIP() << "python3 is not available";
}

TEST_F(FunctionTest, FillAndNumberConversion) {
  const std::string b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // FILL takes width, position, padding character and text. A plus counts the position from the
  // left and a minus from the right, so +1 pads after the A and -1 before the C; a position
  // outside the text leaves it unchanged. NUMBER takes the source digits, the target digits and
  // the number. Leading zeros vanish, and 18446744073709551617, which is 2 to the 64th plus 1,
  // must convert without overflow. A digit missing from the source set, a target set of one digit
  // or a source set of 65 fails.
  const std::pair<Chars, std::string> rows[] = {
      {Call(FILL, 0, "8,+0,*,ABC"), "*****ABC"},
      {Call(FILL, 0, "8,-0,*,ABC"), "ABC*****"},
      {Call(FILL, 0, "8,+1,*,ABC"), "A*****BC"},
      {Call(FILL, 0, "8,-1,*,ABC"), "AB*****C"},
      {Call(FILL, 0, "8,+5,*,ABC"), "ABC"},
      {Call(FILL, 0, "8,-4,*,ABC"), "ABC"},
      {Call(FILL, 0, "2,+0,*,ABC"), "ABC"},
      {Call(FILL, 0, "8,+0,*,"), "********"},
      {Call(FILL, 0, "8,+0,**,ABC"), "FAIL"},
      {Call(FILL, 0, "8,+0,*"), "FAIL"},
      {Call(NUMBER, 0, "0123456789,0123456789ABCDEF,255"), "FF"},
      {Call(NUMBER, 0, "0123456789,0123456789ABCDEF,00255"), "FF"},
      {Call(NUMBER, 0, "0123456789,0123456789ABCDEF,0"), "0"},
      {Call(NUMBER, 0, "0123456789,0123456789ABCDEF,18446744073709551617"), "10000000000000001"},
      {Call(NUMBER, 0, b64 + ",0123456789ABCDEF,TWFu"), "4D616E"},
      {Call(NUMBER, 0, b64 + ",0123456789ABCDEF,TWE="), "4D61"},
      {Call(NUMBER, 0, b64 + ",0123456789ABCDEF,TQ=="), "4D0"},
      {Call(NUMBER, 0, "01,0123456789,1=1"), "FAIL"},
      {Call(NUMBER, 0, "01,0123456789,12"), "FAIL"},
      {Call(NUMBER, 0, "01,0123456789,"), ""},
      {Call(NUMBER, 0, "01,0123456789"), ""},
      {Call(NUMBER, 0, "01,0,1"), "FAIL"},
      {Call(NUMBER, 0, b64 + "x,01,1"), "FAIL"},
  };
  for (auto const& [input, out] : rows) EXPECT_EQ(Run(input), out) << Bytes(input);
  // Padding stops at the string's capacity.
  EXPECT_EQ(Run(Call(FILL, 0, "99,+0,*,AB"), 12, 16), "*************AB");
}

TEST_F(FunctionTest, TimeNamesAndSignals) {
  // The length of a run of letters sets the width: six y give 002023, three m give 011, and a
  // single s keeps only the last digit of 20. SIGNAL adds no text and accepts exactly OK or NG.
  const std::pair<Chars, std::string> rows[] = {
      {Call(TIME, 0, "yyyy-mm-dd hh:ii:ss"), "2023-11-14 22:13:20"},
      {Call(TIME, 0, "yy--mm\\yyAB"), "23-11yyAB"},
      {Call(TIME, 0, "yyyyyy mmm s"), "002023 011 0"},
      {Call(TIME, 0, "a\\b\\c"), "abc"},
      {Call(IMAGE, 0, "p|d|n|e|\\n"), "/home/user/test.bmp|/home/user|test|.bmp|n"},
      {Call(SIGNAL, 0, "OK"), ""},
      {Call(SIGNAL, 0, "NG"), ""},
      {Call(SIGNAL, 0, "OKX"), "FAIL"},
      {Call(SIGNAL, 0, ""), "FAIL"},
  };
  for (auto const& [input, out] : rows) EXPECT_EQ(Run(input), out) << Bytes(input);
  executor->Initialize();
  Run(Call(SIGNAL, 0, "NG"));
  // The signal is not part of the output; it stays in the executor after the run and is read from
  // there.
  EXPECT_EQ(executor->SignalState(), DataWitchFunctionExecutor::kSignalNg);
  // The same call fails in NumberFormatsAndSizes, where the trigger has not been set.
  executor->SetTriggerUp(true);
  EXPECT_EQ(Run(Call(TRIGGER, 0, "x")), "x");
}

// The register as the settings hold it: each entry's text, identifier and number.
struct Entry {
  std::string text;
  unsigned id;
  unsigned long long number, ok, ng;
  bool operator==(Entry const& o) const {
    return text == o.text && id == o.id && number == o.number && ok == o.ok && ng == o.ng;
  }
};
// GoogleTest uses this operator to print entries when a comparison fails.
std::ostream& operator<<(std::ostream& out, Entry const& e) {
  return out << "{" << e.text << " id " << e.id << " n " << e.number << " ok " << e.ok << " ng " << e.ng << "}";
}
std::vector<Entry> Entries() {
  auto& v = fmt_test::T().data_edit_programming.verification;
  std::vector<Entry> out;
  // The texts lie end to end in one array and only their lengths are stored, so the start of each
  // is the sum of the lengths before it. Texts of 4, 5 and 5 characters start at 0, 4 and 9.
  unsigned at = 0;
  for (unsigned k = 0; k < v.index.Get().count; ++k) {
    Entry e;
    for (unsigned i = 0; i < v.length.Get().elements[k]; ++i) e.text.push_back(static_cast<char>(v.data.Get().codes[at + i]));
    at += v.length.Get().elements[k];
    e.id = v.index.Get().elements[k];
    e.number = v.number.Get().elements[k];
    e.ok = v.ok_count.Get().elements[k];
    e.ng = v.ng_count.Get().elements[k];
    out.push_back(e);
  }
  // The lengths must account for all stored text, and the parallel arrays must have one element
  // per entry; a write that updated only some of them shows up here.
  EXPECT_EQ(v.data.Get().count, at);
  EXPECT_EQ(v.length.Get().count, v.index.Get().count);
  EXPECT_EQ(v.number.Get().count, v.index.Get().count);
  EXPECT_EQ(v.ok_count.Get().count, v.index.Get().count);
  EXPECT_EQ(v.ng_count.Get().count, v.index.Get().count);
  return out;
}

TEST_F(FunctionTest, VerificationRegister) {
  EXPECT_EQ(Run(Call(UNREGISTER, 0, "1")), "FAIL");  // empty register
  // The argument is identifier, digit set and text. The digits are taken out as the number 123,
  // and a single zero digit marks their place, so the stored text is "ABC0".
  EXPECT_EQ(Run(Call(REGISTER, 0, "1,0123456789,ABC123")), "");
  EXPECT_EQ(Run(Call(REGISTER, 0, "1,0123456789,X")), "FAIL");
  // With A as 0 and B as 1, the digits A, A and B from both runs form one number, 1. Each run
  // leaves a single A, which gives "xAxAx".
  EXPECT_EQ(Run(Call(REGISTER, 0, "5,AB,xAAxBx")), "");
  EXPECT_EQ(Run(Call(REGISTER, 0, "7,AB,plain")), "");
  EXPECT_EQ(Run(Call(REGISTER, 0, "300,AB,x")), "FAIL");  // identifiers are 8-bit
  EXPECT_EQ(Run(Call(REGISTER, 0, "9x,AB,x")), "FAIL");
  EXPECT_EQ(Run(Call(REGISTER, 0, "8," + std::string(65, 'a') + ",x")), "FAIL");
  EXPECT_EQ(Entries(), (std::vector<Entry>{{"ABC0", 1, 123, 0, 0}, {"xAxAx", 5, 1, 0, 0}, {"plain", 7, 0, 0, 0}}));

  // The stored number is the one expected next, and a match moves it on by the step, or by 1 if
  // none is given. 123 matches and leaves 124; 124 with +5 leaves 129; 134 does not match and
  // changes only the count; 0129 matches despite its leading zero and leaves 130. The last two
  // rows also fail, which makes three good and three bad.
  const std::pair<std::string, std::string> compares[] = {
      {"1,0123456789,ABC123", ""},        {"1,0123456789+5,ABC124", ""}, {"1,0123456789-5,ABC134", "FAIL"},
      {"1,0123456789,ABC0129", ""},       {"1,0123456789,ABC134X", "FAIL"}, {"1,0123456789", "FAIL"},
  };
  for (auto const& [argument, out] : compares) EXPECT_EQ(Run(Call(COMPARE, 0, argument)), out) << argument;
  EXPECT_EQ(Entries()[0], (Entry{"ABC0", 1, 130, 3, 3}));
  // Unknown identifiers and malformed steps change nothing.
  EXPECT_EQ(Run(Call(COMPARE, 0, "2,0123456789,ABC1")), "FAIL");
  EXPECT_EQ(Run(Call(COMPARE, 0, "1,0123456789+x,ABC130")), "FAIL");
  EXPECT_EQ(Entries()[0], (Entry{"ABC0", 1, 130, 3, 3}));

  // Entry 1 has both counts at 3 from the comparisons above, and entry 5 has none. An operator
  // without a number is accepted, but a number without an operator, an unknown operator or an
  // unregistered identifier fails.
  const std::pair<Chars, std::string> counts[] = {
      {Call(COUNT_OK, 0, "1,>="), ""},        {Call(COUNT_OK, 0, "1,0"), "FAIL"},
      {Call(COUNT_OK, 0, "1,<=>2"), "FAIL"},  {Call(COUNT_NG, 0, "1,>0"), ""},
      {Call(COUNT_OK, 0, "1,==3"), ""},       {Call(COUNT_OK, 0, "1,==2"), "FAIL"},
      {Call(COUNT_OK, 0, "1,=3"), "FAIL"},    {Call(COUNT_OK, 0, "1"), "FAIL"},
      {Call(COUNT_OK, 0, "4,>=0"), "FAIL"},   {Call(COUNT_OK, 0, "1,!=2"), ""},
      {Call(COUNT_NG, 0, "5,<1"), ""},        {Call(COUNT_OK, 0, "1,<3"), "FAIL"},
  };
  for (auto const& [input, out] : counts) EXPECT_EQ(Run(input), out) << Bytes(input);

  EXPECT_EQ(Run(Call(UNREGISTER, 0, "9")), "FAIL");
  EXPECT_EQ(Run(Call(UNREGISTER, 0, "1")), "");
  // Removing the first entry must also remove its text from the shared array, so that the lengths
  // of the others still lead to the right characters.
  EXPECT_EQ(Entries(), (std::vector<Entry>{{"xAxAx", 5, 1, 0, 0}, {"plain", 7, 0, 0, 0}}));
}

TEST_F(FunctionTest, RegisterWritesRollBackOnAVeto) {
  // An observer that answers false to Update refuses the change, and the settings must then go
  // back to their old values.
  struct Veto : zarn_configuration::Observer {
    bool Update() override { return false; }
  } veto;
  auto& node = fmt_test::T().data_edit_programming.verification;
  node.Push(veto);
  EXPECT_EQ(Run(Call(REGISTER, 0, "1,0123456789,ABC123")), "");  // the answer stays as computed
  EXPECT_TRUE(Entries().empty());
  // The observer is detached for one registration, so that the comparison and removal below have
  // an entry they could change.
  node.Delete(veto);
  EXPECT_EQ(Run(Call(REGISTER, 0, "1,0123456789,ABC123")), "");
  node.Push(veto);
  EXPECT_EQ(Run(Call(COMPARE, 0, "1,0123456789,ABC123")), "");
  EXPECT_EQ(Run(Call(UNREGISTER, 0, "1")), "");
  node.Delete(veto);
  // The comparison and the removal both answered as if they had worked, yet the number is still
  // 123, the counts are 0 and the entry exists.
  EXPECT_EQ(Entries(), (std::vector<Entry>{{"ABC0", 1, 123, 0, 0}}));
  // Each refused write must also clear away the copies it took for restoring the old values.
  EXPECT_TRUE(node.Manager().Backups().Empty());
}

TEST_F(FunctionTest, RegisterKeepsWithinItsText) {
  // 8,192 characters fit; one more is refused before anything is written.
  EXPECT_EQ(Run(Call(REGISTER, 0, "1,," + std::string(8000, 'a')), 10000), "");
  // 8,000 characters are already stored: 193 more would make 8,193 and are refused, while 192 in
  // the next call fill the text exactly.
  EXPECT_EQ(Run(Call(REGISTER, 0, "2,," + std::string(193, 'b')), 10000), "FAIL");
  EXPECT_EQ(Run(Call(REGISTER, 0, "2,," + std::string(192, 'b')), 10000), "");
  EXPECT_EQ(Run(Call(REGISTER, 0, "3,a,aaaa")), "FAIL");
  EXPECT_EQ(Entries().size(), 2u);
  // Entries with empty text need no room in the full array, so identifiers 3 to 255 all fit; 256
  // no longer fits in eight bits.
  for (int id = 3; id < 257; ++id) EXPECT_EQ(Run(Call(REGISTER, 0, std::to_string(id) + ",,")), id < 256 ? "" : "FAIL");
  EXPECT_EQ(Entries().size(), 255u);
  // Identifier 0 is valid and is the last one free, giving 256 entries. Registering it again fails
  // as a duplicate.
  EXPECT_EQ(Run(Call(REGISTER, 0, "0,,")), "");
  EXPECT_EQ(Run(Call(REGISTER, 0, "0,,")), "FAIL");
}

}  // namespace

}  // namespace data_edit_functions_test
