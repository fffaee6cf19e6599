#include "ocr/dynamic_font.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ocr/font_tables.h"
#include "ocr_frame.h"

namespace DEC2DZarn {
namespace dynamic_font_test {
namespace {

using List = DynamicFont::CharacterList;

List ListOf(const std::vector<unsigned char>& codes) {
  List l{};
  for (unsigned char c : codes) l.codes[l.count++] = c;
  return l;
}

// A cell w x h pixels at (x, y), in 1/256 pixel.
Region Cell(int x, int y, int w, int h) {
  return Region{{{x * 256, y * 256}, {(x + w) * 256, y * 256}, {(x + w) * 256, (y + h) * 256}, {x * 256, (y + h) * 256}}};
}

struct Font {
  std::unique_ptr<CalcCharacterCorrelation> engine = std::make_unique<CalcCharacterCorrelation>();
  std::vector<const CharacterSample*> storage = std::vector<const CharacterSample*>(DynamicFont::kCapacity);
  std::unique_ptr<DynamicFont> font;
  explicit Font(unsigned count = OCRBTable::count) {
    font = std::make_unique<DynamicFont>(
        *engine, StackInterface<const CharacterSample*>::Over(storage.data(), DynamicFont::kCapacity), false);
    for (unsigned i = 0; i < count; ++i) font->Samples().Push(OCRBTable::sampleTable[i % OCRBTable::count]);
  }
};

TEST(DynamicFontTest, WideCellsReadAsHyphen) {
  ocrtest::Frame frame(120, 80, 600);
  Font f;
  const List list = ListOf({'-', '0', '1'});
  struct Case {
    int w, h;
    bool hyphen;
    int correlation;
  };
  const Case cases[] = {{40, 20, true, 52428}, {30, 20, true, 39321 * 6 / 5}, {29, 20, false, 0}};
  for (const Case& c : cases) {
    char ch = 0;
    int r = 0;
    const bool read = f.font->Start(frame.image, false, Cell(10, 10, c.w, c.h), list, ch, r);
    EXPECT_EQ(read && ch == '-', c.hyphen) << c.w;
    if (c.hyphen) {
      EXPECT_EQ(r, c.correlation) << c.w;
    }
  }
  // Without '-' allowed the flat grey cell reads nothing.
  char ch = 0;
  int r = 0;
  EXPECT_FALSE(f.font->Start(frame.image, false, Cell(10, 10, 40, 20), ListOf({'0', '1'}), ch, r));
  // The list form pushes the hyphen as its one entry.
  CharacterAndCorrelation storage[8];
  StackInterface<CharacterAndCorrelation> out = StackInterface<CharacterAndCorrelation>::Over(storage, 8);
  ASSERT_TRUE(f.font->Start(frame.image, false, Cell(10, 10, 40, 20), list, out));
  ASSERT_EQ(out.Count(), 1u);
  EXPECT_EQ(out[0].character, '-');
  EXPECT_EQ(out[0].correlation, 52428);
}

TEST(DynamicFontTest, CellsOutsideTheFrameAreRefused) {
  ocrtest::Frame frame(60, 60, 600);
  Font f;
  char ch = 0;
  int r = 0;
  for (const Region& region : {Cell(-5, 10, 20, 30), Cell(50, 10, 20, 30), Cell(10, 45, 20, 30), Cell(55, 55, 20, 30)}) {
    EXPECT_FALSE(f.font->Start(frame.image, false, region, ListOf({'0', 'O', '8'}), ch, r));
  }
}

// A sample made from the cell's own measurement reads with correlation near 1; the codes the OCR
// keeps for unmatched glyphs come out as '\'.
TEST(DynamicFontTest, OwnCodesReportedAsBackslash) {
  ocrtest::Frame frame(80, 80, 800);
  frame.Fill(25, 20, 45, 24, 150);
  frame.Fill(25, 20, 29, 55, 150);
  frame.Fill(25, 38, 40, 42, 150);
  frame.Blur(1);
  const Region cell = Cell(22, 17, 27, 42);
  auto engine = std::make_unique<CalcCharacterCorrelation>();
  unsigned short threshold = 0;
  Region pixels = cell;
  for (Point& p : pixels.corner) p = Point{p.x / 256, p.y / 256};
  ASSERT_TRUE(engine->Threshold().Start(frame.image, pixels, threshold));
  short values[135];
  StackInterface<short> profile = StackInterface<short>::Over(values, 135);
  ASSERT_TRUE(engine->Profiles().GetProfile(frame.image, cell, threshold, false, profile));
  long long norm = 0;
  CharacterProfile2::CalcPower(VirtualArray<const short>{values, 135}, norm);
  for (unsigned code : {0xA3u, 0xACu, 0xE5u, static_cast<unsigned>('F')}) {
    const CharacterSample own(static_cast<char>(code), values, norm, 135u);
    std::vector<const CharacterSample*> storage(4);
    DynamicFont font(*engine, StackInterface<const CharacterSample*>::Over(storage.data(), 4), false);
    font.Samples().Push(&own);
    char ch = 0;
    int r = 0;
    ASSERT_TRUE(font.Start(frame.image, false, cell, ListOf({static_cast<unsigned char>(code)}), ch, r)) << int(code);
    EXPECT_EQ(ch, code == 'F' ? 'F' : '\\');
    EXPECT_GE(r, 65000);
  }
}

// Tall cells: more than 9 times as tall as wide only '1' and 'I'; more than 3 times no '#', '$',
// '*' or '+'. Each cell is read against one sample made from its own measurement.
TEST(DynamicFontTest, TallCellsAdmitFewCharacters) {
  ocrtest::Frame frame(80, 100, 800);
  frame.Fill(30, 20, 33, 79, 150);  // a bar 4 wide, 60 tall
  frame.Blur(1);
  struct Case {
    int w, h;
    unsigned char code;
    bool read;
  };
  const Case cases[] = {
      {5, 62, 'L', false}, {5, 62, '1', true}, {5, 62, 'I', true},     // m > 58982
      {16, 62, '#', false}, {16, 62, '+', false}, {16, 62, 'L', true}, // 49152 < m <= 58982
  };
  for (const Case& c : cases) {
    const Region cell = Cell(32 - c.w / 2, 19, c.w, c.h);
    auto engine = std::make_unique<CalcCharacterCorrelation>();
    Region pixels = cell;
    // The threshold of a tall cell is taken on the cell widened by its width on both sides.
    const Vector v{cell.corner[1].x - cell.corner[0].x, 0};
    pixels.corner[0].x -= v.x, pixels.corner[3].x -= v.x, pixels.corner[1].x += v.x, pixels.corner[2].x += v.x;
    for (Point& p : pixels.corner) p = Point{p.x / 256, p.y / 256};
    unsigned short threshold = 0;
    ASSERT_TRUE(engine->Threshold().Start(frame.image, pixels, threshold));
    short values[135];
    StackInterface<short> profile = StackInterface<short>::Over(values, 135);
    ASSERT_TRUE(engine->Profiles().GetProfile(frame.image, cell, threshold, false, profile));
    long long norm = 0;
    CharacterProfile2::CalcPower(VirtualArray<const short>{values, 135}, norm);
    ASSERT_GT(norm, 0);
    const CharacterSample own(static_cast<char>(c.code), values, norm, 135u);
    std::vector<const CharacterSample*> storage(4);
    DynamicFont font(*engine, StackInterface<const CharacterSample*>::Over(storage.data(), 4), false);
    font.Samples().Push(&own);
    char ch = 0;
    int r = 0;
    EXPECT_EQ(font.Start(frame.image, false, cell, ListOf({c.code, 'I'}), ch, r), c.read) << c.w << " " << c.code;
    if (c.read) {
      EXPECT_EQ(ch, static_cast<char>(c.code));
    }
  }
}

// A closed ring: with 0 and O allowed a small dynamic font keeps the sample's 'O', a larger one
// reads '0'; an open ring reads 'C'.
TEST(DynamicFontTest, RingRuleBySampleCount) {
  ocrtest::Frame ring(80, 80, 800), open(80, 80, 800);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) {
      const int dx = 2 * x - 80, dy = y - 40;  // an upright ellipse 40 x 40 around (40, 40)
      const int d = dx * dx / 4 + dy * dy;
      if (d >= 14 * 14 && d <= 20 * 20) {
        ring.At(x, y) = 150;
      }
      // A square ring with thick walls, open on the right in its middle: a C.
      const bool wall = x >= 20 && x < 60 && y >= 20 && y < 60 && !(x >= 28 && x < 52 && y >= 28 && y < 52);
      if (wall && !(x >= 52 && y > 34 && y < 46)) open.At(x, y) = 150;
    }
  const Region cell = Cell(20, 20, 40, 40);  // the fitted box of the ring
  const List list = ListOf({'0', 'O', 'C', 'D'});
  for (unsigned count : {71u, 72u}) {
    Font f(count);
    char out = 0;
    ASSERT_TRUE(f.font->CheckCharacter(ring.image, false, cell, list, 'O', out));
    EXPECT_EQ(out, count == 71 ? 'O' : '0') << count;
    ASSERT_TRUE(f.font->CheckCharacter(open.image, false, cell, list, 'C', out));
    EXPECT_EQ(out, 'C') << count;
    // A C read on a closed ring becomes the ring character: 'O' in a small font, '0' in a larger.
    ASSERT_TRUE(f.font->CheckCharacter(ring.image, false, cell, list, 'C', out));
    EXPECT_EQ(out, count == 71 ? 'O' : '0') << count;
  }
  EXPECT_TRUE(Font().font->IsCircle(ring.image, false, cell));
  EXPECT_FALSE(Font().font->RightIsOpen(ring.image, false, cell));
  EXPECT_TRUE(Font().font->RightIsOpen(open.image, false, cell));
}

// An F is refused where a bottom arm lies under its middle one: a small or blurred E read as F.
// In either polarity; the real F still reads.
TEST(DynamicFontTest, AnFHasNoBottomArm) {
  for (bool negative : {false, true}) {
    const std::uint16_t ground = negative ? 150 : 800, ink = negative ? 800 : 150;
    ocrtest::Frame e(80, 100, ground), f(80, 100, ground);
    for (ocrtest::Frame* frame : {&e, &f}) {
      frame->Fill(20, 20, 27, 79, ink);  // stem
      frame->Fill(20, 20, 55, 27, ink);  // top arm
      frame->Fill(20, 46, 49, 53, ink);  // middle arm
    }
    e.Fill(20, 72, 55, 79, ink);  // the E's bottom arm
    const Region cell = Cell(20, 20, 36, 60);
    const List list = ListOf({'E', 'F'});
    Font font;
    EXPECT_TRUE(font.font->CharacterIsF(f.image, negative, cell)) << negative;
    EXPECT_FALSE(font.font->CharacterIsF(e.image, negative, cell)) << negative;
    char out = 0;
    EXPECT_TRUE(font.font->CheckCharacter(f.image, negative, cell, list, 'F', out)) << negative;
    EXPECT_EQ(out, 'F');
    EXPECT_FALSE(font.font->CheckCharacter(e.image, negative, cell, list, 'F', out)) << negative;
    // The E itself is not questioned.
    EXPECT_TRUE(font.font->CheckCharacter(e.image, negative, cell, list, 'E', out)) << negative;
  }
}

// A narrow cell is an I only with paper on both sides: the edge of a label or of a dark ground
// beside it is not.
TEST(DynamicFontTest, AnIIsAStrokeNotAnEdge) {
  for (bool negative : {false, true}) {
    const std::uint16_t ground = negative ? 150 : 800, ink = negative ? 800 : 150;
    ocrtest::Frame stroke(80, 100, ground), edge(80, 100, ground), beside(80, 100, ground);
    stroke.Fill(38, 20, 43, 79, ink);
    edge.Fill(0, 0, 40, 99, ink);  // ground up to the middle of the cell, paper after it
    beside.Fill(38, 20, 43, 79, ink);
    beside.Fill(50, 0, 79, 99, ink);  // a dark ground a stroke's width to the right
    const Region cell = Cell(38, 20, 6, 60);
    const List list = ListOf({'I', '1'});
    Font font;
    EXPECT_TRUE(font.font->StrokeStandsAlone(stroke.image, negative, cell)) << negative;
    EXPECT_FALSE(font.font->StrokeStandsAlone(edge.image, negative, cell)) << negative;
    EXPECT_FALSE(font.font->StrokeStandsAlone(beside.image, negative, cell)) << negative;
    EXPECT_TRUE(font.font->CharacterIsI(stroke.image, negative, cell)) << negative;
    EXPECT_FALSE(font.font->CharacterIsI(edge.image, negative, cell)) << negative;
    char out = 0;
    EXPECT_FALSE(font.font->CheckCharacter(edge.image, negative, cell, list, 'I', out)) << negative;
  }
}

TEST(DynamicFontTest, FixedAnswers) {
  Font f;
  GrayImage image{};
  char c = 0;
  int r = 0;
  EXPECT_FALSE(f.font->Start(image, false, Region{}, CharacterFont::Kind::NUMERIC, c, r));
  EXPECT_FALSE(f.font->IsSupportBlockSymbolReading());
  EXPECT_EQ(f.font->GetVerticalCharVector(), (Vector{0, 1}));
  EXPECT_EQ(f.font->GetCharacterSampleArray().count, OCRBTable::count);
  EXPECT_FALSE(DynamicFont::CheckProfileCorrelation('1', 39320));
  EXPECT_TRUE(DynamicFont::CheckProfileCorrelation('1', 39321));
}

}  // namespace
}  // namespace dynamic_font_test
}  // namespace DEC2DZarn
