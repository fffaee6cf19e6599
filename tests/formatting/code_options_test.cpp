#include "formatting/symbology.h"
#include "formatting_fixture.h"

namespace code_options_test {

namespace {

using fmt_test::Identifier;
using fmt_test::Set;
using fmt_test::SetText;
using fmt_test::T;
using Lines = std::vector<std::string>;

std::uint64_t now = 0;

class CodeOptionsTest : public fmt_test::FormatterTest {
 protected:
  void SetUp() override {
    FormatterTest::SetUp();
    now = 1000;
    timer.Restart(0);
    formatter->SetTimer(&timer);
    Set(T().indicator.buzzer.good_read.enable, false);
    for (auto* text : {&T().string.code39.suffix, &T().string.codabar.suffix, &T().string.qr_code.suffix,
                       &T().string.code128.suffix, &T().string.ean13.suffix, &T().string.gs1_128.suffix})
      SetText(*text, "");
  }
  // The data of every record queued since the last call, one line per label.
  Lines Take() {
    Lines out = services.Lines();
    services.Clear();
    return out;
  }
  DeadlineTimer timer{[] { return now; }};
};

TEST_F(CodeOptionsTest, Code39Concatenation) {
  Set(T().code.code39.concatenation, true);
  auto c39 = Identifier(1, 0, "]A0", 'V');
  EXPECT_FALSE(Label(c39, " AB"));
  EXPECT_FALSE(Label(c39, " CD"));
  EXPECT_EQ(services.beeps, (std::vector<std::pair<int, int>>(2, {5, 63})));
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(Label(c39, "EF"));
  EXPECT_EQ(Take(), Lines{"0:ABCDEF"});

  // A piece read twice is ignored; the message holds it once.
  EXPECT_FALSE(Label(c39, " AB"));
  EXPECT_FALSE(Label(c39, " AB"));
  EXPECT_EQ(services.beeps, (std::vector<std::pair<int, int>>{{5, 63}}));
  EXPECT_TRUE(Label(c39, "EF"));
  EXPECT_EQ(Take(), Lines{"0:ABEF"});

  EXPECT_TRUE(Label(c39, "EF"));
  EXPECT_EQ(Take(), Lines{"0:EF"});

  // A final piece equal to a held one is not added twice.
  EXPECT_FALSE(Label(c39, " AB"));
  EXPECT_TRUE(Label(c39, "AB"));
  EXPECT_EQ(Take(), Lines{"0:AB"});

  // Reading stops: held pieces are gone.
  EXPECT_FALSE(Label(c39, " AB"));
  formatter->StopFormatter();
  EXPECT_TRUE(Label(c39, "EF"));
  EXPECT_EQ(Take(), Lines{"0:EF"});

  Set(T().code.code39.concatenation, false);
  EXPECT_TRUE(Label(c39, " AB"));
  EXPECT_EQ(Take(), Lines{"0: AB"});
}

TEST_F(CodeOptionsTest, HeldBytesNeverPassOneLabel) {
  Set(T().code.code39.concatenation, true);
  auto c39 = Identifier(1, 0, "]A0", 'V');
  EXPECT_FALSE(Label(c39, " " + std::string(5000, 'A')));
  EXPECT_FALSE(Label(c39, " " + std::string(3192, 'B')));
  EXPECT_EQ(formatter->HeldPieces(), 2u);
  // 8,192 bytes held: one more byte could never go out whole, so the message is dropped.
  EXPECT_FALSE(Label(c39, "C"));
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(formatter->HeldPieces(), 0u);
  EXPECT_FALSE(Label(c39, " " + std::string(5000, 'A')));
  EXPECT_TRUE(Label(c39, std::string(3192, 'B')));
  ASSERT_EQ(services.records.size(), 1u);
  EXPECT_EQ(services.records[0].bytes.size(), 8192u);
}

TEST_F(CodeOptionsTest, StructuredAppend) {
  auto qr = Identifier(33, 0, "]Q1", 'Q');
  auto part = [](int index, int total, int id = 7) { return tagStructuredAppend{1, id, total, index}; };
  const tagStructuredAppend p2 = part(2, 3), p0 = part(0, 3), p1 = part(1, 3);
  EXPECT_FALSE(Label(qr, "C", &p2));
  EXPECT_FALSE(Label(qr, "A", &p0));
  EXPECT_FALSE(Label(qr, "A", &p0));  // read twice before the set is complete
  EXPECT_EQ(services.beeps, (std::vector<std::pair<int, int>>(2, {5, 63})));
  EXPECT_TRUE(services.records.empty());
  EXPECT_TRUE(Label(qr, "B", &p1));
  EXPECT_EQ(Take(), Lines{"0:ABC"});
  EXPECT_EQ(formatter->AppendSlots(), 0u);

  // Symbols with no place in a set go out on their own.
  const tagStructuredAppend odd[] = {part(3, 3), part(0, 0), part(-1, 3), part(0, 257)};
  for (auto const& a : odd) {
    EXPECT_TRUE(Label(qr, "X", &a));
    EXPECT_EQ(Take(), Lines{"0:X"});
  }
  // While a set is held, a symbol of another set (total or identifier) does not join it.
  const tagStructuredAppend held = part(0, 2, 5), otherTotal = part(1, 3, 5), otherId = part(1, 2, 6);
  EXPECT_FALSE(Label(qr, "P", &held));
  EXPECT_TRUE(Label(qr, "Q", &otherTotal));
  EXPECT_TRUE(Label(qr, "R", &otherId));
  EXPECT_EQ(Take(), (Lines{"0:Q", "0:R"}));
  const tagStructuredAppend last = part(1, 2, 5);
  EXPECT_TRUE(Label(qr, "S", &last));
  EXPECT_EQ(Take(), Lines{"0:PS"});
  // Kind 2 pieces are separate messages.
  const tagStructuredAppend separate{2, 1, 2, 0};
  EXPECT_TRUE(Label(qr, "T", &separate));
  EXPECT_EQ(Take(), Lines{"0:T"});
}

TEST_F(CodeOptionsTest, CodabarPairs) {
  Set(T().code.codabar.enable_abc_cx, 2);  // ABC only
  auto first = Identifier(5, 1u << 11, "]F0", 'R');
  auto second = Identifier(5, 1u << 12, "]F0", 'R');
  auto plain = Identifier(5, 0, "]F0", 'R');
  auto c39 = Identifier(1, 0, "]A0", 'V');

  EXPECT_FALSE(Label(first, "1"));
  EXPECT_FALSE(Label(first, "1"));  // within 500 ms: ignored
  EXPECT_TRUE(Label(second, "23"));
  EXPECT_EQ(Take(), Lines{"0:123"});

  EXPECT_FALSE(Label(second, "23"));
  EXPECT_TRUE(Label(first, "1"));
  EXPECT_EQ(Take(), Lines{"0:123"});

  // The same half after 500 ms goes out on its own.
  EXPECT_FALSE(Label(first, "1"));
  now += 499;
  EXPECT_FALSE(Label(first, "1"));
  now += 1;
  EXPECT_TRUE(Label(first, "1"));
  EXPECT_EQ(Take(), Lines{"0:1"});

  // A label of another family forgets the stored half.
  EXPECT_FALSE(Label(first, "1"));
  EXPECT_TRUE(Label(c39, "Z"));
  EXPECT_FALSE(Label(second, "23"));
  EXPECT_EQ(Take(), Lines{"0:Z"});
  formatter->StopFormatter();

  // Normal Codabar off: a plain label is still output.
  EXPECT_TRUE(Label(plain, "9"));
  EXPECT_EQ(Take(), Lines{"0:9"});

  // A half too long to hold goes out on its own.
  EXPECT_TRUE(Label(first, std::string(1027, '4')));
  EXPECT_EQ(services.records.size(), 1u);
  Take();
  EXPECT_FALSE(Label(first, std::string(1026, '4')));
  formatter->StopFormatter();
}

TEST_F(CodeOptionsTest, CodabarConcatenationAnswers) {
  CodabarSymbol& codabar = Symbologies().codabarSymbol;
  unsigned char buffer[DecodeResult::kCapacity + 1];
  auto call = [&](unsigned modifier, std::string const& data) {
    DECODE_DATA d;
    std::memcpy(buffer, data.data(), data.size());
    d.data = buffer;
    d.length = static_cast<std::int32_t>(data.size());
    d.modifier = modifier;
    const int r = codabar.Concatenation(&d, 2);
    return std::make_pair(r, std::string(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(d.length)));
  };
  codabar.InitializeConcatenation();
  Set(T().code.codabar.enable_abc_cx, 1);
  EXPECT_EQ(call(1u << 11, "1").first, 0);
  Set(T().code.codabar.enable_abc_cx, 4);  // CX only
  EXPECT_EQ(call(0, "1").first, 4);
  EXPECT_EQ(call(1u << 13, "X").first, 1);
  EXPECT_EQ(call(1u << 14, "Y"), std::make_pair(2, std::string("XY")));
  EXPECT_EQ(call(1u << 14, "Y").first, 1);
  EXPECT_EQ(call(1u << 13, "X"), std::make_pair(2, std::string("XY")));
  Set(T().code.codabar.enable_abc_cx, 7);
  EXPECT_EQ(call(1u << 11, "123").first, 1);
  EXPECT_EQ(call(1u << 11, "12").first, 3);  // compared over the label's length only
  EXPECT_EQ(call(1u << 11, "1234").first, 1);  // a new half replaces the stored one
  EXPECT_EQ(call(1u << 12, "5"), std::make_pair(2, std::string("12345")));
  // A pair longer than a label is dropped whole.
  EXPECT_EQ(call(1u << 11, std::string(1000, '1')).first, 1);
  EXPECT_EQ(call(1u << 12, std::string(7500, '2')).first, CodabarSymbol::kJoinTooLong);
  EXPECT_EQ(call(1u << 12, "2").first, 1);  // nothing was kept
  codabar.InitializeConcatenation();
}

TEST_F(CodeOptionsTest, Code128Markers) {
  auto c128 = Identifier(4, 0, "]C0", 'T');
  auto gs1 = Identifier(4, 1, "]C1", 'T');
  const std::pair<std::string, std::string> cases[] = {
      {"A\x81" "B", "AB"}, {"\x81\x81" "C", "\x81" "C"}, {"\x81", ""}, {"AB", "AB"}, {"\x81" "A\x81", "A"}};
  for (bool concatenation : {false, true}) {
    Set(T().code.code128.enable_concatenation_of_fnc2, concatenation);
    for (auto const& [in, out] : cases) {
      for (auto const* id : {&c128, &gs1}) {
        formatter->StopFormatter();
        Label(*id, in);
        Lines lines = Take();
        if (out.empty()) {
          EXPECT_TRUE(lines.empty());
        } else {
          EXPECT_EQ(lines, Lines{"0:" + out});
        }
      }
    }
  }
  // FNC2 in the symbol marks a piece to hold.
  auto fnc2 = Identifier(4, 8, "]C0", 'T');
  EXPECT_FALSE(Label(fnc2, "AB"));
  EXPECT_TRUE(Label(c128, "CD"));
  EXPECT_EQ(Take(), Lines{"0:ABCD"});
  Set(T().code.code128.enable_concatenation_of_fnc2, false);
  EXPECT_TRUE(Label(fnc2, "AB"));
  EXPECT_EQ(Take(), Lines{"0:AB"});
}

TEST_F(CodeOptionsTest, TwoLineBookCode) {
  auto& book = T().readable_medium.japan_book_code.double_isbn_code;
  Set(book.enable, true);
  Set(book.bind, true);
  Set(book.split_binding_data, true);
  SetText(book.infix, "-");
  auto ean = Identifier(13, 0, "]E0", 'A');
  const std::string line1 = "9784123456789", line2 = "1920123012345";
  EXPECT_FALSE(Label(ean, line1));
  EXPECT_TRUE(Label(ean, line2));
  EXPECT_EQ(Take(), Lines{"0:" + line1 + "-" + line2});
  EXPECT_FALSE(Label(ean, line2));
  EXPECT_TRUE(Label(ean, line1));
  EXPECT_EQ(Take(), Lines{"0:" + line1 + "-" + line2});

  Set(book.split_binding_data, false);
  EXPECT_FALSE(Label(ean, line1));
  EXPECT_TRUE(Label(ean, line2));
  EXPECT_EQ(Take(), Lines{"0:" + line1 + line2});

  Set(book.bind, false);
  EXPECT_TRUE(Label(ean, line1));
  EXPECT_TRUE(Label(ean, line2));
  EXPECT_EQ(Take(), (Lines{"0:" + line1, "0:" + line2}));

  Set(book.bind, true);
  EXPECT_TRUE(Label(ean, "4901234567894"));  // only 978 starts a first line
  EXPECT_EQ(Take(), Lines{"0:4901234567894"});
  Set(book.enable, false);
  EXPECT_TRUE(Label(ean, line1));
  EXPECT_EQ(Take(), Lines{"0:" + line1});

  EXPECT_EQ(std::string(reinterpret_cast<char const*>(Symbologies().ean13Symbol.GetIsbnJanInfix()), 8),
            std::string("-") + std::string(7, '\xFF'));
}

}  // namespace

}  // namespace code_options_test
