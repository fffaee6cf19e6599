// The finder search of the PDF417 pipeline on camera-like zint scenes: the start and stop patterns
// along one line, their columns up and down the symbol, the pair chosen for the symbol and the
// row-indicator scan lines laid across a column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "pdf_pipeline_scene.h"

namespace pdf_finder_test {
namespace {

using namespace DEC2DZarn;
using namespace pdftest;

TEST(PdfFinder, StartAndStopColumnsByPolarityAndDirection) {
  const struct {
    const char* name;
    double angle;
    bool invert;
    bool positive, negative;
    unsigned type;  // of the chosen pair
    bool found;
    bool against;  // the line runs from the symbol's right edge to its left
  } cases[] = {
      {"dark on light", 0, false, true, false, 0, true, false},
      {"against the line", 0, false, true, false, 1, true, true},
      {"upside down, against", 180, false, true, false, 1, true, true},
      {"upside down, along", 180, false, true, false, 0, true, false},
      {"light on dark, negative", 0, true, false, true, 2, true, false},
      {"light on dark, both", 0, true, true, true, 2, true, false},
      {"light on dark against, both", 0, true, true, true, 3, true, true},
      {"light on dark, positive only", 0, true, true, false, 0, false, false},
      {"rotated 90", 90, false, true, false, 0, true, false},
      {"1.5 px, 8 columns", 0, false, true, false, 0, true, false},
  };
  for (const auto& c : cases) {
    const bool small = std::string(c.name).find("1.5") != std::string::npos;
    const testkit::Scene s = Render(c.angle, c.invert, small ? 1.5 : 2.5, small ? 8 : 4);
    ASSERT_TRUE(s.ok) << s.error;
    const GrayImage image = ImageOf(s);
    Rig& rig = TheRig();
    rig.columns.Clear();
    ASSERT_EQ(rig.search.Start(image, LineThrough(s, image, c.against), 5, true, false, true, c.positive, c.negative, false,
                               rig.columns),
              1)
        << c.name;
    const StartStopColumnData *start = nullptr, *stop = nullptr;
    bool negative = false;
    const bool found = rig.columns.GetStartStopColumnDataPtr(start, stop, negative);
    std::string seen;
    for (unsigned i = 0; i < rig.search.PdfCandidates().Count(); ++i) {
      const FinderCandidate& f = rig.search.PdfCandidates()[i];
      seen += std::to_string(f.code) + "/" + std::to_string(f.reverse) + "/" + std::to_string(f.negative) + " ";
    }
    seen += "| columns";
    EXPECT_EQ(found && start != nullptr && stop != nullptr, c.found) << c.name << ": " << seen;
    if (!c.found || !found || start == nullptr || stop == nullptr) continue;
    EXPECT_EQ(start->type, c.type) << c.name;
    EXPECT_EQ(negative, c.type > 1) << c.name;
    EXPECT_FALSE(start->stop);
    EXPECT_TRUE(stop->stop);
    // The columns run the symbol's height: zint's default rows are 3 modules high.
    unsigned h1 = 0, h2 = 0;
    ASSERT_TRUE(start->CalcChebyshevHeight(h1));
    ASSERT_TRUE(stop->CalcChebyshevHeight(h2));
    const double symbolHeight = std::hypot(s.corners[3].x - s.corners[0].x, s.corners[3].y - s.corners[0].y);
    EXPECT_GT(h1 / 256.0, symbolHeight * 0.6) << c.name;
    EXPECT_GT(h2 / 256.0, symbolHeight * 0.6) << c.name;
    // Each element runs from the quiet-zone side inward: the start column's starts lie outside.
    const ColumnDataElement& e = (*start)[start->Count() / 2];
    const double cx = s.frame.width / 2.0, cy = s.frame.height / 2.0;
    EXPECT_GT(std::hypot(e.start.x / 256.0 - cx, e.start.y / 256.0 - cy),
              std::hypot(e.end.x / 256.0 - cx, e.end.y / 256.0 - cy))
        << c.name;
    Vector code;
    ASSERT_TRUE(CalcCodeVectorSubroutine::Start(start, stop, code)) << c.name;
  }
}

TEST(PdfFinder, LineModeReadsForwardOnly) {
  const testkit::Scene s = Render(180, false);
  ASSERT_TRUE(s.ok) << s.error;
  const GrayImage image = ImageOf(s);
  Rig& rig = TheRig();
  rig.columns.Clear();
  rig.search.Start(image, LineThrough(s, image), 1, true, true, false, true, false, true, rig.columns);
  for (unsigned i = 0; i < rig.search.PdfCandidates().Count(); ++i) {
    EXPECT_EQ(rig.search.PdfCandidates()[i].reverse, 0);
  }
}

TEST(PdfFinder, DirectionsTable) {
  const struct {
    bool notLine, positive, negative, light;
    bool forward, reverse;
  } cases[] = {
      {true, true, true, false, true, true},    {true, true, false, true, false, true},
      {true, true, false, false, true, false},  {true, false, true, false, false, true},
      {true, false, true, true, true, false},   {false, true, true, true, true, false},
      {false, true, false, false, true, false}, {false, true, false, true, false, false},
      {false, false, true, true, true, false},  {false, false, true, false, false, false},
  };
  for (const auto& c : cases) {
    bool f = false, r = false;
    SearchFinderSubroutine::Directions(c.notLine, c.positive, c.negative, c.light, f, r);
    EXPECT_EQ(f, c.forward);
    EXPECT_EQ(r, c.reverse);
  }
}

TEST(PdfFinder, ChoiceOfTheStartAndStopColumn) {
  static StartStopColumnDataStack stack;
  auto add = [](unsigned pattern, unsigned count) {
    StartStopColumnData* c = stack.PushSlot();
    c->Empty(17);
    c->SetPattern(pattern);
    for (unsigned i = 0; i < count; ++i) c->Push(LineSegment{{0, static_cast<int>(i) * 2560}, {8704, 0}}, 400);
  };
  // A lone reverse-light stop column of 12 beats a lone forward start column of 10.
  stack.Clear();
  add(0x157, 10);
  add(0x1FD14, 12);
  const StartStopColumnData *start = nullptr, *stop = nullptr;
  bool negative = false;
  ASSERT_TRUE(stack.GetStartStopColumnDataPtr(start, stop, negative));
  EXPECT_EQ(start, nullptr);
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->type, 2u);
  EXPECT_TRUE(negative);
  // Ties keep the lower type.
  stack.Clear();
  add(0x157, 5);
  add(0x2EB, 5);
  add(0x1D500, 5);
  add(0x1AE80, 5);
  ASSERT_TRUE(stack.GetStartStopColumnDataPtr(start, stop, negative));
  EXPECT_EQ(start->type, 0u);
  EXPECT_FALSE(negative);
  // The code vector wants columns within a factor of two.
  stack.Clear();
  add(0x157, 10);
  add(0x2EB, 21);
  Vector v;
  EXPECT_FALSE(CalcCodeVectorSubroutine::Start(&stack.columns[0], &stack.columns[1], v));
  EXPECT_FALSE(CalcCodeVectorSubroutine::Start(&stack.columns[0], nullptr, v));
}

TEST(PdfFinder, PushKeepsOneFreeSlotAndOrientsElements) {
  static StartStopColumnData c;
  c.Empty(17);
  c.SetPattern(0x1D500);  // start read in reverse: its elements turn around
  EXPECT_EQ(c.type, 1u);
  EXPECT_FALSE(c.stop);
  c.Push(LineSegment{{100, 0}, {900, 0}}, 800);
  EXPECT_EQ(c[0].start.x, 900);
  EXPECT_EQ(c[0].rowNumber, 90);
  EXPECT_EQ(c[0].contrast, 200);
  for (int i = 1; i < 200; ++i) c.Push(LineSegment{{100, i * 300}, {900, i * 300}}, 800);
  EXPECT_EQ(c.Count(), StartStopColumnData::kCapacity - 1);
}

TEST(PdfFinder, ScanLinesAcrossAColumn) {
  static StartStopColumnData c;
  c.Empty(17);
  c.sortType = ColumnData::SortY;
  c.SetPattern(0x157);
  for (int y = 10; y < 200; y += 10) c.Push(LineSegment{{100 * 256, y * 256}, {134 * 256, y * 256}}, 800);
  GrayImage image{640, 480, 640, nullptr, nullptr};
  Line l0, l1, lh;
  ASSERT_TRUE(c.CalcScanLine(image, Vector{100, 0}, 0, false, 0, l0));
  ASSERT_TRUE(c.CalcScanLine(image, Vector{100, 0}, 0, false, 1, l1));
  ASSERT_TRUE(c.CalcScanLine(image, Vector{100, 0}, 0, true, 0, lh));
  const std::int32_t y0 = Geometry::Ordinate(l0, 120 * 256), y1 = Geometry::Ordinate(l1, 120 * 256),
                     yh = Geometry::Ordinate(lh, 120 * 256);
  EXPECT_NE(y0, y1);
  EXPECT_EQ(y1 - y0, y0 - yh);  // the half lines go the other way from the middle element
  // A narrow column: variant 3 shrinks the unit step to one pixel and fails.
  static StartStopColumnData narrow;
  narrow.Empty(17);
  narrow.SetPattern(0x157);
  for (int y = 10; y < 100; y += 10) narrow.Push(LineSegment{{100 * 256, y * 256}, {117 * 256, y * 256}}, 800);
  EXPECT_FALSE(narrow.CalcScanLine(image, Vector{100, 0}, 3, false, 0, l0));
}

}  // namespace

namespace {

// A MicroPDF417 row-address column that wraps from address 52 to 1 (the right column of the
// 3-column, 44-row size starts at 49) is followed through the wrap, its numbers carried on as 53, 54...
TEST(PdfFinder, RowAddressColumnThroughTheWrap) {
  PDFCharacterTable::Initialize();
  std::string data;
  for (int i = 0; i < 150; ++i) data += static_cast<char>('a' + (i * 7) % 26);
  testkit::SceneOptions o;
  o.symbology = BARCODE_MICROPDF417;
  o.data = data;
  o.option_2 = 3;
  o.module = 2.0;
  o.blur = 0.5;
  o.noise = 4;
  const testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  ASSERT_EQ(s.rows, 44);
  const GrayImage image = ImageOf(s);
  Rig& rig = TheRig();
  rig.columns.Clear();
  static MicroFinderColumnDataStack micro;
  micro.Clear();
  ASSERT_EQ(rig.search.Start(image, LineThrough(s, image), 1, false, true, true, true, false, false, rig.columns,
                             &micro),
            1);
  EXPECT_EQ(rig.columns.count, 0u);
  bool wrapped = false;
  for (unsigned c = 0; c < micro.count; ++c) {
    const MicroFinderColumnData& column = micro.columns[c];
    int lowest = 1000, highest = -1000;
    for (unsigned i = 0; i < column.Count(); ++i) {
      lowest = std::min(lowest, static_cast<int>(column[i].rowNumber));
      highest = std::max(highest, static_cast<int>(column[i].rowNumber));
    }
    if (highest > 52 && lowest <= 52) {
      wrapped = true;
      EXPECT_LE(highest - lowest, 43) << c;  // one symbol's rows, numbered without a jump
    }
  }
  EXPECT_TRUE(wrapped);
}

}  // namespace
}  // namespace pdf_finder_test
