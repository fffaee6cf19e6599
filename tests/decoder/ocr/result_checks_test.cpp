#include "ocr/result_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace DEC2DZarn {
namespace result_checks_test {
namespace {

using Cell = ResultChecks::CharacterAndRegionAndRange;
using Reading = ResultChecks::Reading;

// A page of paper with ink in rectangles; negative text swaps the two levels.
struct Page {
  Page(int w, int h, bool negative)
      : width(w), height(h), ink(negative ? 800 : 150), pixels(static_cast<std::size_t>(w * h), negative ? 150 : 800) {}
  void Fill(int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) pixels[static_cast<unsigned>(y * width + x)] = ink;
    }
  }
  GrayImage Image() {
    return GrayImage{static_cast<unsigned>(width), static_cast<unsigned>(height), static_cast<unsigned>(width),
                     pixels.data(), nullptr};
  }
  int width, height;
  std::uint16_t ink;
  std::vector<std::uint16_t> pixels;
};

// The record of an "I" read in the cell from (x0, y0) to (x1, y1).
CharacterOptionalData Stem(int x0, int y0, int x1, int y1) {
  CharacterOptionalData d{};
  d.character = 'I';
  d.corners[0] = Point{x0, y0};
  d.corners[1] = Point{x1, y0};
  d.corners[2] = Point{x1, y1};
  d.corners[3] = Point{x0, y1};
  return d;
}

struct Bar {
  char c;
  int first, last;  // along, pixels
  int height;       // pixels, centred on the line
};

// Cells of horizontal text from along and height in pixels (stored in 1/256 pixel).
Reading Cells(Cell* storage, const std::vector<Bar>& bars) {
  auto s = Reading::Over(storage, 32);
  for (const Bar& b : bars) {
    Cell c{};
    c.character = b.c;
    c.correlation = 50000;
    c.along = ResultChecks::Range{b.first * 256, b.last * 256};
    c.across = ResultChecks::Range{-b.height * 128, b.height * 128};
    c.region = Region{{{b.first * 256, -b.height * 128}, {b.last * 256, -b.height * 128}, {b.last * 256, b.height * 128},
                       {b.first * 256, b.height * 128}}};
    s.Push(c);
  }
  return s;
}

// The fast reader's records of the same cells: pixel corners of the line drawn `scale` times as
// large and turned `degrees` about (300, 300), rounded to whole pixels as the reader rounds them.
StackInterface<CharacterOptionalData> Records(CharacterOptionalData* storage, const std::vector<Bar>& bars,
                                             double degrees, int scale) {
  auto s = StackInterface<CharacterOptionalData>::Over(storage, 32);
  const double c = std::cos(degrees * M_PI / 180), n = std::sin(degrees * M_PI / 180);
  auto at = [&](double along, double across) {
    return Point{static_cast<std::int32_t>(std::lround(300 + scale * (along * c - across * n))),
                 static_cast<std::int32_t>(std::lround(300 + scale * (along * n + across * c)))};
  };
  for (const Bar& b : bars) {
    CharacterOptionalData d{};
    d.character = b.c;
    d.correlation = 50000;
    d.corners[0] = at(b.first, -b.height / 2.0);
    d.corners[1] = at(b.last, -b.height / 2.0);
    d.corners[2] = at(b.last, b.height / 2.0);
    d.corners[3] = at(b.first, b.height / 2.0);
    s.Push(d);
  }
  return s;
}

// The angles and scales the records of a reading are tried at: the fast reader's lines run at any
// angle, its cells a few to tens of pixels.
const struct {
  double degrees;
  int scale;
} kTurns[] = {{0, 3}, {15, 4}, {30, 3}, {45, 4}, {90, 3}, {-60, 5}, {180, 4}};

std::unique_ptr<CharacterReading::CharacterLists> Formats(const std::vector<std::string>& entries) {
  auto l = std::make_unique<CharacterReading::CharacterLists>();
  std::memset(l.get(), 0, sizeof(CharacterReading::CharacterLists));
  for (const std::string& e : entries) {
    auto& t = l->elements[l->count++];
    for (unsigned char c : e) t.codes[t.count++] = c;
  }
  return l;
}

std::string DataOf(const StackInterface<char>& d) { return std::string(d.first, d.Count()); }

// Textures and bar edges read as marks and symbols; a reading without letters and digits enough is
// no text. The slot's space character does not count either way.
TEST(ResultChecksTest, MarksAndSymbolsAloneAreNoText) {
  struct Case {
    const char* characters;
    bool text;
  };
  const Case cases[] = {
      {"AB", true},        {"12-34", true},  {"(01)0001", true}, {"A-", true},       {"a+b*", true},
      {"--", false},       {"-*", false},    {"-----", false},   {"@*@@**@4", false}, {"4)--", false},
      {"A - -", false},    {" ", false},
  };
  for (const Case& c : cases) {
    Cell storage[32];
    std::vector<Bar> bars;
    int x = 0;
    for (const char* p = c.characters; *p != '\0'; ++p, x += 10) bars.push_back({*p, x, x + 8, 20});
    const Reading reading = Cells(storage, bars);
    EXPECT_EQ(ResultChecks::LooksLikeText(' ', reading), c.text) << c.characters;
  }
}

// A '*' or '+' as tall as the letters and digits beside it is a misread E or 8 ("40063*13"); the
// small printed marks stay. Heights in pixels, the characters' cells 20 px tall.
TEST(ResultChecksTest, MarksTallAsTheLettersAreMisreads) {
  struct Case {
    const char* characters;
    int markHeight;  // of every '*' and '+'
    bool fits;
  };
  const Case cases[] = {
      {"40063*13", 20, false}, {"40063*13", 17, false}, {"KP3456+", 17, false}, {"AB+CD", 21, false},
      {"40063*13", 12, true},  {"KP3456+", 15, true},   {"A*B*", 9, true},     {"12+34", 16, true},
      {"*+", 20, true},        {"HE2024", 0, true},
  };
  for (const Case& c : cases) {
    Cell storage[32];
    std::vector<Bar> bars;
    int x = 0;
    for (const char* p = c.characters; *p != '\0'; ++p, x += 10) {
      const bool mark = *p == '*' || *p == '+';
      bars.push_back({*p, x, x + 8, mark ? c.markHeight : 20});
    }
    const Reading reading = Cells(storage, bars);
    EXPECT_EQ(ResultChecks::MarksFitTheirSize(reading), c.fits) << c.characters << " marks " << c.markHeight << " px";
    for (const auto& t : kTurns) {
      CharacterOptionalData records[32];
      EXPECT_EQ(ResultChecks::MarksFitTheirSize(Records(records, bars, t.degrees, t.scale)), c.fits)
          << c.characters << " marks " << c.markHeight << " px, records turned " << t.degrees;
    }
  }
}

// Readings the camera grids gave for HE2024TAX81, KP3456EF and 40063813 at 8-12 px, blurred or
// turned, and over photographs of bar codes, against printed ones: characters as wide and as far
// apart as their shapes, brackets in pairs.
TEST(ResultChecksTest, CharactersFitTheirWidth) {
  struct Case {
    const char* name;
    std::vector<Bar> bars;  // along and height in pixels
    bool fits;
  };
  // A monospaced line: cells 6 px wide, 10 px tall, 4 px apart.
  auto line = [](const char* text) {
    std::vector<Bar> bars;
    int x = 0;
    for (const char* p = text; *p != '\0'; ++p, x += 10) bars.push_back({*p, x, *p == '1' ? x + 4 : x + 6, 10});
    return bars;
  };
  std::vector<Bar> bracket = line("H(2024TAX81");
  std::vector<Bar> printed = line("A(1)B");
  printed[1] = {'(', 10, 13, 12};
  printed[3] = {')', 32, 35, 12};
  std::vector<Bar> stem = {{'H', 0, 6, 10}, {'I', 10, 11, 10}, {'E', 11, 15, 10}, {'2', 20, 26, 10}, {'0', 30, 36, 10}};
  std::vector<Bar> piece = line("KP34564EF");
  piece[6] = {'4', 60, 63, 10};  // the left of an E read as 4, against the rest
  piece[7] = {'E', 63, 66, 10};
  const Case cases[] = {
      {"printed line", line("HE2024TAX81"), true},
      {"digits", line("40063813"), true},
      {"printed brackets", printed, true},
      {"E read as (", bracket, false},
      {"E stem read as I", stem, false},
      {"arms read apart", piece, false},
      {"EF read as U", {{'K', 0, 6, 10}, {'P', 10, 16, 10}, {'U', 20, 33, 10}}, false},
      {"F read as wide J", {{'K', 0, 6, 10}, {'I', 10, 12, 10}, {'J', 16, 26, 10}}, false},
      {"wide I", {{'I', 0, 7, 10}, {'I', 12, 20, 10}}, false},
      {"edge against edge", {{'I', 0, 2, 40}, {'I', 2, 4, 40}}, false},
      {"hyphen longer than the line is tall", {{'I', 0, 4, 10}, {'-', 12, 26, 3}}, false},
      {"printed hyphen", {{'A', 0, 6, 10}, {'-', 10, 15, 2}, {'1', 20, 24, 10}}, true},
      {"two ones apart", {{'1', 0, 4, 10}, {'1', 10, 14, 10}}, true},
      {"M and W", line("MW"), true},
      {"a U a third as wide as tall", {{'U', 0, 3, 10}, {'U', 8, 16, 10}}, false},
      {"a lone bracket", {{')', 0, 3, 12}, {'V', 8, 14, 10}}, false},
      {"an open bracket", {{'(', 0, 3, 12}, {'A', 8, 14, 10}, {'B', 18, 24, 10}}, false},
      {"closed before opened", {{')', 0, 3, 12}, {'A', 8, 14, 10}, {'(', 18, 21, 12}}, false},
  };
  for (const Case& c : cases) {
    Cell storage[32];
    const Reading reading = Cells(storage, c.bars);
    EXPECT_EQ(ResultChecks::CharactersFitTheirWidth(reading), c.fits) << c.name;
    for (const auto& t : kTurns) {
      CharacterOptionalData records[32];
      EXPECT_EQ(ResultChecks::CharactersFitTheirWidth(Records(records, c.bars, t.degrees, t.scale)), c.fits)
          << c.name << ", records turned " << t.degrees << " at scale " << t.scale;
    }
  }
}

TEST(ResultChecksTest, LengthAndTemplates) {
  Cell storage[32];
  const auto none = Formats({});
  const auto dates = Formats({"00-00", "AA0"});
  const CharacterReading::LengthChecker any{0, {}, 1, 65535};
  const CharacterReading::LengthChecker nothing{0, {}, 0, 0};
  const CharacterReading::LengthChecker three{1, {3}, 0, 0};
  auto abc = Cells(storage, {{'A', 0, 8, 20}, {'B', 10, 18, 20}, {'7', 20, 28, 20}});
  EXPECT_EQ(ResultChecks::CheckResult(any, false, *none, abc), 1);
  EXPECT_EQ(ResultChecks::CheckResult(nothing, false, *none, abc), 0);
  EXPECT_EQ(ResultChecks::CheckResult(three, false, *none, abc), 1);
  EXPECT_EQ(ResultChecks::CheckResult(any, true, *none, abc), 0);  // an empty list matches nothing
  EXPECT_EQ(ResultChecks::CheckResult(any, true, *dates, abc), 1);
  auto empty = Reading::Over(storage, 32);
  EXPECT_EQ(ResultChecks::CheckResult(any, false, *none, empty), 0);
  EXPECT_EQ(ResultChecks::CheckResult(CharacterReading::LengthChecker{0, {}, 0, 10}, false, *none, empty), 0);
}

// Slot 1 makes symbology 60 with code ID 'z' and "]X0"; slot 7 (and any number beyond) 66.
TEST(ResultChecksTest, LabelsCarryTheSlotSymbology) {
  Cell storage[32];
  auto text = Cells(storage, {{'A', 0, 8, 20}, {' ', 8, 12, 20}, {'7', 12, 20, 20}});
  for (int slot : {1, 4, 7, 9}) {
    DecodedLabel label;
    label.Append("old", 3);
    label.region.corner[0] = Point{5, 5};
    label.tuningResult.valid = true;
    ASSERT_EQ(ResultChecks::MakeDecodedLabel(slot, 1, text, label), 1);
    EXPECT_EQ(label.identifier.symbology, static_cast<tagSymbology>(59 + (slot <= 7 ? slot : 7)));
    EXPECT_EQ(label.identifier.modifier, 0u);
    EXPECT_EQ(label.identifier.GetZarnIdentifier(), 'z');
    char aim[8] = {};
    ASSERT_EQ(label.identifier.GetAIMIdentifier(aim, sizeof aim), 1);
    EXPECT_STREQ(aim, "]X0");
    EXPECT_EQ(DataOf(label.dataStack), "A 7");
    EXPECT_EQ(label.region.corner[0], (Point{0, 0}));
    EXPECT_FALSE(label.tuningResult.valid);
  }
  DecodedLabel untouched;
  untouched.Append("old", 3);
  EXPECT_EQ(ResultChecks::MakeDecodedLabel(1, 0, text, untouched), 0);
  EXPECT_EQ(DataOf(untouched.dataStack), "old");
}

// Rows of thin strokes read as 1, I or l are bars; real text is not.
TEST(ResultChecksTest, BarCodeTest) {
  Cell storage[32];
  struct Case {
    const char* name;
    std::vector<Bar> bars;
    bool fromOther;
    bool bars_;
  };
  const Case cases[] = {
      // Four strokes of equal height, each narrower than a 24th of it, closer than twice their width.
      {"thin ones", {{'1', 0, 1, 30}, {'1', 2, 3, 30}, {'1', 4, 5, 30}, {'1', 6, 7, 30}}, false, true},
      // '1's more than twice as wide as each other.
      {"uneven ones", {{'1', 0, 2, 30}, {'A', 10, 25, 30}, {'1', 30, 35, 30}}, false, true},
      {"text", {{'A', 0, 15, 30}, {'B', 20, 35, 30}, {'1', 40, 50, 30}, {'C', 55, 70, 30}}, false, false},
      // Strokes apart: the run is mostly paper (not asked of the opposite polarity).
      {"spread", {{'I', 0, 4, 30}, {'I', 11, 15, 30}, {'I', 22, 26, 30}, {'I', 33, 37, 30}}, false, false},
      {"spread, other polarity", {{'I', 0, 4, 30}, {'I', 11, 15, 30}, {'I', 22, 26, 30}, {'I', 33, 37, 30}}, true, true},
      {"two", {{'1', 0, 1, 30}, {'1', 2, 3, 30}}, false, false},
      // Close bars of 5 pixels: wider than 9/40 of the height only above 22 pixels.
      {"close", {{'I', 0, 5, 30}, {'I', 6, 11, 30}, {'I', 12, 17, 30}, {'I', 18, 23, 30}}, false, true},
      {"wide close", {{'I', 0, 7, 30}, {'I', 8, 15, 30}, {'I', 16, 23, 30}, {'I', 24, 31, 30}}, false, false},
  };
  for (const Case& c : cases) {
    auto r = Cells(storage, c.bars);
    EXPECT_EQ(ResultChecks::CheckIsBarCode(false, c.fromOther, r), c.bars_) << c.name;
  }
  auto uneven = Cells(storage, {{'I', 0, 2, 30}, {'I', 10, 16, 30}});
  EXPECT_FALSE(ResultChecks::CheckCharacterWidth(uneven));
  auto even = Cells(storage, {{'I', 0, 2, 30}, {'I', 10, 15, 30}, {'M', 20, 30, 30}, {'M', 40, 55, 30}});
  EXPECT_TRUE(ResultChecks::CheckCharacterWidth(even));
  auto wide = Cells(storage, {{'W', 0, 10, 30}, {'W', 20, 36, 30}});
  EXPECT_FALSE(ResultChecks::CheckCharacterWidth(wide));
}

// 7DR: the number before the check digit modulo 7; 12345678901 mod 7 = 3.
TEST(ResultChecksTest, DeliverySlipNumbers) {
  struct Case {
    std::string data;
    bool ok;
    std::string kept;
  };
  const Case cases[] = {
      {"12345678901-3", true, "12345678901-3"},
      {"No.1234-5678-901-3*", true, "1234-5678-901-3"},
      {"123456789013", true, "123456789013"},
      {"12345678901-2", false, ""},
      {"123456780-1xxxxx", false, ""},   // 8 digits and a check digit (12 characters with the tail)
      {"1234567890123-4", false, ""},    // 13 digits
      {"1234--5678901-3", false, ""},    // two separators in a row
      {"12345678901", false, ""},        // 11 characters
      {"ABCDEFGHIJK1", false, ""},
  };
  for (const Case& c : cases) {
    char storage[64];
    auto d = StackInterface<char>::Over(storage, 64);
    for (char ch : c.data) d.Push(ch);
    EXPECT_EQ(ResultChecks::ExtractDeliverySlipsFormat(d), c.ok) << c.data;
    EXPECT_EQ(DataOf(d), c.ok ? c.kept : c.data) << c.data;
  }
  // 13 digits fail even with a matching remainder.
  const std::string thirteen = "1234567890123";
  char storage[64];
  auto d = StackInterface<char>::Over(storage, 64);
  for (char ch : thirteen) d.Push(ch);
  unsigned long long n = 1234567890123ull;
  d.Push('-');
  d.Push(static_cast<char>('0' + n % 7));
  EXPECT_FALSE(ResultChecks::ExtractDeliverySlipsFormat(d));
}

// A line may run on past the frame when, one step of the line beyond its first or last character,
// the place reaches past the search's 9-pixel margin and holds a stroke of the line's ink: a
// character the frame cuts. Paper there, ink where a whole character would have been seen, or dark
// ground that goes on above and below (the label's edge) is no such character. Asked about the
// inside of the frame too, a character's worth of ink a step beyond an end is one the line search
// did not reach; a speck is not, nor is ground running on across the line.
TEST(ResultChecksTest, LineMayRunPastFrame) {
  constexpr int kW = 200, kH = 60;
  struct Case {
    const char* name;
    int firstX;           // left of the first of three 20-pixel cells, 30 pixels apart, rows 18-41
    int inkX0, inkX1;     // an extra stroke's columns (none when inkX1 < inkX0)
    int inkY0, inkY1;     // and rows
    bool negative;
    bool expected;
    bool expectedInside;  // asked about the inside of the frame as well
    bool amongInk;        // a short line: any ink of a character's worth there, ground or not
    int groundRows = 0;   // dark ground over the frame's top rows, above the label
  };
  const Case cases[] = {
      {"centred line, paper around", 70, 0, -1, 0, 0, false, false, false, false},
      {"stroke in the margin before the first", 20, 3, 6, 18, 41, false, true, true, true},
      {"stroke in the gap up to the frame", 20, 10, 13, 18, 41, false, true, true, true},
      {"paper up to the frame", 20, 0, -1, 0, 0, false, false, false, false},
      {"ground above and below as well", 20, 0, 8, 0, 59, false, false, false, true},
      {"stroke past the last", 110, 193, 196, 18, 41, false, true, true, true},
      {"light stroke of negative text", 20, 3, 6, 18, 41, true, true, true, true},
      {"stroke a whole step inside the frame", 70, 42, 45, 18, 41, false, false, true, true},
      {"stroke a step after the last, inside", 70, 162, 165, 18, 41, false, false, true, true},
      {"light stroke inside, negative text", 70, 42, 45, 18, 41, true, false, true, true},
      {"speck a step inside the frame", 70, 42, 45, 28, 30, false, false, false, false},
      {"ground across the line inside the frame", 70, 30, 49, 0, 59, false, false, false, true},
      {"rule running on above the line, inside", 70, 42, 45, 0, 41, false, false, false, true},
      {"stroke inside, label's edge close above the line", 70, 42, 45, 18, 41, false, false, true, true, 12},
  };
  for (const Case& c : cases) {
    Page page(kW, kH, c.negative);
    CharacterOptionalData storage[4];
    auto characters = StackInterface<CharacterOptionalData>::Over(storage, 4);
    for (int k = 0; k < 3; ++k) {
      const int x0 = c.firstX + 30 * k, x1 = x0 + 19;
      page.Fill(x0 + 8, x0 + 11, 18, 41);  // each character a stem
      CharacterOptionalData d = Stem(x0, 18, x1, 41);
      d.width = 20;
      d.height = 24;
      characters.Push(d);
    }
    if (c.inkX1 >= c.inkX0) page.Fill(c.inkX0, c.inkX1, c.inkY0, c.inkY1);
    if (c.groundRows > 0) page.Fill(0, kW - 1, 0, c.groundRows - 1);
    const GrayImage image = page.Image();
    EXPECT_EQ(ResultChecks::MayRunPastFrame(image, false, c.negative, 9, characters), c.expected) << c.name;
    EXPECT_EQ(ResultChecks::MayRunOn(image, false, c.negative, 9, true, characters), c.expectedInside) << c.name;
    EXPECT_EQ(ResultChecks::StandsAmongInk(image, false, c.negative, 9, characters), c.amongInk) << c.name;
  }
}

// Bars of a barcode row cut to a line's height run on past the line's top or bottom edge; the
// characters of a text line stand on paper, the next line a gap further. The strip a quarter to a
// half of the height beyond a cell decides: half ink or more there runs on.
TEST(ResultChecksTest, StrokesRunOnAcrossTheLine) {
  constexpr int kW = 120, kH = 120;
  struct Case {
    const char* name;
    int inkY0, inkY1;  // rows of the second stem's column outside its cell (none when inkY1 < inkY0)
    bool negative;
    bool expected;
  };
  // Three stems 4 px wide and 24 px tall (rows 48-71) at 10 px pitch, each cell round its ink.
  const Case cases[] = {
      {"stems on paper", 0, -1, false, false},
      {"stem runs on below", 72, 100, false, true},
      {"stem runs on above", 20, 47, false, true},
      {"light stem runs on, negative text", 72, 100, true, true},
      {"next line below a gap of 0.8 height", 91, 114, false, false},
      {"short tail below, under a quarter height", 72, 76, false, false},
      {"speck a third of a height below", 79, 80, false, false},
  };
  for (const Case& c : cases) {
    Page page(kW, kH, c.negative);
    CharacterOptionalData storage[4];
    auto characters = StackInterface<CharacterOptionalData>::Over(storage, 4);
    for (int k = 0; k < 3; ++k) {
      const int x0 = 40 + 10 * k;
      page.Fill(x0 + 3, x0 + 6, 48, 71);
      characters.Push(Stem(x0 + 3, 48, x0 + 6, 71));
    }
    if (c.inkY1 >= c.inkY0) page.Fill(53, 56, c.inkY0, c.inkY1);
    const GrayImage image = page.Image();
    EXPECT_EQ(ResultChecks::StrokesRunOnAcross(c.negative, image, characters), c.expected) << c.name;
  }
}


// A line turned 45 degrees whose search stopped short: "KP34" of KP3456EF. One step past the last
// cell read stands the 5, and the 6 a step further: taken along the frame's axes, the strip below
// the place of the 5 held the 6 and passed for dark ground running on, a label's edge. Taken along
// the cells' own sides the strips beside the place hold paper, at any angle.
TEST(ResultChecksTest, LineMayRunOnAtAnyAngle) {
  constexpr int kSize = 240;
  struct Case {
    double degrees;
    int drawn;  // characters printed; the first three are read
    bool expected;
  };
  const Case cases[] = {{45, 5, true}, {45, 3, false}, {-45, 5, true}, {30, 5, true}, {0, 5, true},
                        {0, 3, false}, {135, 5, true}, {135, 3, false}};
  for (const Case& c : cases) {
    std::vector<std::uint16_t> pixels(kSize * kSize, 800);
    const double ux = std::cos(c.degrees * M_PI / 180), uy = std::sin(c.degrees * M_PI / 180);
    // Character k: a block 8 px along and 20 across (a stem and its arms, blurred together) at
    // 16 px pitch, centred on the line through the frame's centre; its cell 12 by 20.
    auto centre = [&](int k, double& x, double& y) {
      x = kSize / 2 + (k - 2) * 16 * ux;
      y = kSize / 2 + (k - 2) * 16 * uy;
    };
    for (int k = 0; k < c.drawn; ++k) {
      double cx = 0, cy = 0;
      centre(k, cx, cy);
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          const double along = (x - cx) * ux + (y - cy) * uy, across = -(x - cx) * uy + (y - cy) * ux;
          if (std::fabs(along) <= 4 && std::fabs(across) <= 10) pixels[static_cast<unsigned>(y * kSize + x)] = 150;
        }
      }
    }
    CharacterOptionalData storage[4];
    auto characters = StackInterface<CharacterOptionalData>::Over(storage, 4);
    for (int k = 0; k < 3; ++k) {
      double cx = 0, cy = 0;
      centre(k, cx, cy);
      CharacterOptionalData d{};
      d.character = 'E';
      const double corner[4][2] = {{-6, -10}, {6, -10}, {6, 10}, {-6, 10}};
      for (int i = 0; i < 4; ++i) {
        d.corners[i] = Point{static_cast<std::int32_t>(std::lround(cx + corner[i][0] * ux - corner[i][1] * uy)),
                             static_cast<std::int32_t>(std::lround(cy + corner[i][0] * uy + corner[i][1] * ux))};
      }
      characters.Push(d);
    }
    const GrayImage image{kSize, kSize, kSize, pixels.data(), nullptr};
    EXPECT_EQ(ResultChecks::MayRunOn(image, false, false, 9, true, characters), c.expected)
        << c.degrees << " degrees, " << c.drawn << " printed";
  }
}
}  // namespace
}  // namespace result_checks_test
}  // namespace DEC2DZarn
