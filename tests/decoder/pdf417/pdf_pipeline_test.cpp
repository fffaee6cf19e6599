// The PDF417 image pipeline end to end on zint scenes, given the region a code search would hand
// it, and the branches it takes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pdf417/pdf_decoder.h"
#include "pdf417/pdf_pipeline.h"
#include "pdf_pipeline_scene.h"
#include "pdf_scratch.h"
#include "support/alloc_counter.h"

namespace pdf_pipeline_test {
namespace {

using namespace DEC2DZarn;
using namespace pdftest;


Settings& TheSettings() {
  static Settings settings(true, false, 0);
  return settings;
}

PDFImagePipeline& ThePipeline() {
  static PDFImagePipeline* pipeline = [] {
    SharedMemoryDistributor scratch = pdftest::Scratch();
    return new PDFImagePipeline(scratch, &TheSettings());
  }();
  return *pipeline;
}

Region RegionOf(const testkit::Scene& s) {
  Region r;
  for (int i = 0; i < 4; ++i) {
    r.corner[i] = Point{static_cast<std::int32_t>(std::lround(s.corners[static_cast<unsigned>(i)].x)),
                        static_cast<std::int32_t>(std::lround(s.corners[static_cast<unsigned>(i)].y))};
  }
  return r;
}

struct Shot {
  int columns = 4, level = 2;
  double module = 2.5, angle = 0;
  bool invert = false;
};

std::string Read(const testkit::Scene& s, DecodedLabel& label) {
  const GrayImage image = ImageOf(s);
  if (!ThePipeline().Start(image, RegionOf(s), label)) return "<none>";
  return std::string(label.data, label.DataLength());
}

TEST(PdfPipeline, ReadsScenes) {
  const std::string text = "PDF417 scene 0123456789 abc";
  const struct {
    const char* name;
    Shot shot;
  } cases[] = {
      {"plain", {}},
      {"3 px", {3, 3, 3.0, 0, false}},
      {"rotated 180", {4, 2, 2.5, 180, false}},
      {"rotated 30", {4, 2, 2.5, 30, false}},
      {"one column", {1, 1, 2.5, 0, false}},
      {"ten columns level 4", {10, 4, 2.0, 0, false}},
  };
  for (const auto& c : cases) {
    const testkit::Scene s = Render(c.shot.angle, c.shot.invert, c.shot.module, c.shot.columns, c.shot.level, text);
    ASSERT_TRUE(s.ok) << s.error;
    DecodedLabel label;
    EXPECT_EQ(Read(s, label), text) << c.name << " rows " << s.rows << " trace rows "
                                    << ThePipeline().Trace().rows << " cols " << ThePipeline().Trace().columns
                                    << " status " << ThePipeline().status;
  }
}

// The outline reading by the symbol's height: up to 8 rows the far edge comes from the low-symbol
// search, from 9 rows from the fine edge.
TEST(PdfPipeline, OutlineFarEdgeByRows) {
  const std::string text = "far edge";
  for (int rows : {8, 9}) {
    const testkit::Scene s = Render(0, false, 2.5, 3, 1, text, rows);
    ASSERT_TRUE(s.ok) << s.error;
    ASSERT_EQ(s.rows, rows);
    DecodedLabel label;
    EXPECT_EQ(Read(s, label), text) << rows;
    const PdfPipelineTrace& t = ThePipeline().Trace();
    EXPECT_TRUE(t.outline) << rows;
    EXPECT_EQ(t.farEdgeLowSymbol, rows == 8) << rows;
    EXPECT_EQ(t.farEdgeFine, rows == 9) << rows;
  }
}

// With the outline off (test switch) the column reading reads: the pick reader from 9 rows on, the
// scan reader below, also for a single data column.
TEST(PdfPipeline, ColumnPathWithTheOutlineOff) {
  CalcSymbolOutlineSubroutine& outline = ThePipeline().Outline();
  outline.enabled = false;
  const struct {
    const char* name;
    int columns, rows;
    bool pick;
  } cases[] = {
      {"12 rows", 4, 12, true},
      {"9 rows", 3, 9, true},
      {"8 rows", 3, 8, false},
      {"one data column", 1, 10, true},
      {"one data column, 8 rows", 1, 8, false},
  };
  for (const auto& c : cases) {
    const std::string text = c.columns == 1 ? "c1" : std::string("column path ") + c.name;
    const testkit::Scene s = Render(0, false, 3.0, c.columns, 1, text, c.rows);
    ASSERT_TRUE(s.ok) << s.error;
    DecodedLabel label;
    EXPECT_EQ(Read(s, label), text) << c.name;
    const PdfPipelineTrace& t = ThePipeline().Trace();
    EXPECT_FALSE(t.outline) << c.name;
    EXPECT_EQ(t.columnPick, c.pick) << c.name;
    if (!c.pick) {
      EXPECT_TRUE(t.columnScan) << c.name;
    }
  }
  outline.enabled = true;
}

// Status word: 1 after a found start/stop pair that gave no label, else 0.
TEST(PdfPipeline, StatusWord) {
  const std::string text = "status word";
  const testkit::Scene s = Render(0, false, 2.5, 3, 2, text);
  ASSERT_TRUE(s.ok) << s.error;
  DecodedLabel label;
  Settings& settings = TheSettings();
  settings.length.max = 3;  // the length check refuses the label
  EXPECT_EQ(Read(s, label), "<none>");
  EXPECT_EQ(ThePipeline().status, 1);
  settings.length.max = 8192;
  EXPECT_EQ(Read(s, label), text);
  EXPECT_EQ(ThePipeline().status, 0);
  // No symbol at all: nothing found, status 0.
  testkit::Scene blank = s;
  for (auto& p : blank.frame.pixels) p = 800;
  EXPECT_EQ(Read(blank, label), "<none>");
  EXPECT_EQ(ThePipeline().status, 0);
}

// Polarity: light on dark only with NEGATIVE or BOTH, flag byte 1; PDF417 off reads nothing.
TEST(PdfPipeline, PolarityAndSettings) {
  const std::string text = "light on dark";
  const testkit::Scene s = Render(0, true, 2.5, 3, 2, text);
  ASSERT_TRUE(s.ok) << s.error;
  Settings& settings = TheSettings();
  for (int polarity : {0, 1, 2}) {
    settings.polarity = polarity;
    DecodedLabel label;
    EXPECT_EQ(Read(s, label), polarity == 0 ? "<none>" : text) << polarity;
    if (polarity != 0) {
      EXPECT_TRUE(label.negative);
    }
  }
  settings.polarity = 0;
  settings.read = false;
  DecodedLabel label;
  const testkit::Scene d = Render(0, false, 2.5, 3, 2, text);
  EXPECT_EQ(Read(d, label), "<none>");
  settings.read = true;
  // Line mode reads whatever the settings say.
  settings.read = false;
  settings.length.max = 1;
  const GrayImage image = ImageOf(d);
  ASSERT_NE(ThePipeline().Start(image, LineThrough(d, image), false, label), 0);
  EXPECT_EQ(std::string(label.data, label.DataLength()), text);
  settings.read = true;
  settings.length.max = 8192;
}

// The left row indicators covered: the symbol is read from the right ones.
TEST(PdfPipeline, CoveredLeftIndicatorsReadFromTheRight) {
  const std::string text = "left indicators covered 0123456789";
  for (double angle : {0.0, 180.0}) {
    testkit::Scene s = Render(angle, false, 3.0, 4, 2, text);
    ASSERT_TRUE(s.ok);
    CoverColumns(s, 17.0, 33.0);
    DecodedLabel label;
    EXPECT_EQ(Read(s, label), text) << angle;
  }
}

// MicroPDF417 through the same pipeline: data, "]L0".
TEST(PdfPipeline, MicroPdf417) {
  Settings& settings = TheSettings();
  settings.micro = true;
  for (int k = 0; k < 8; ++k) {
    const int columns = 1 + k % 4;
    const std::string data = "micro " + std::to_string(k);
    testkit::SceneOptions o;
    o.symbology = BARCODE_MICROPDF417;
    o.data = data;
    o.option_2 = columns;
    o.module = 2.5;
    o.angle = k < 4 ? 0.0 : 180.0;
    o.blur = 0.6;
    o.noise = 6;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    DecodedLabel label;
    EXPECT_EQ(Read(s, label), data) << k;
    char aim[8] = {};
    label.identifier.GetAIMIdentifier(aim, sizeof aim);
    EXPECT_STREQ(aim, "]L0") << k;
    EXPECT_EQ(ThePipeline().Trace().columns, static_cast<unsigned>(columns)) << k;
  }
  settings.micro = false;
}

// The scratch area is shared with the handle's other decoders, which overwrite it between calls:
// whatever they leave there, a second reading of each scene gives the same label as the first
// (outline path, column path and MicroPDF417).
TEST(PdfPipeline, KeepsNothingInTheScratchArea) {
  Settings& settings = TheSettings();
  CalcSymbolOutlineSubroutine& outline = ThePipeline().Outline();
  std::vector<testkit::Scene> scenes;
  scenes.push_back(Render(0, false, 2.5, 4, 2, "outline path 0123456789"));
  scenes.push_back(Render(180, false, 3.0, 3, 1, "column path", 9));
  scenes.push_back(Render(0, false, 3.0, 1, 1, "c1", 8));
  testkit::SceneOptions o;
  o.symbology = BARCODE_MICROPDF417;
  o.data = "micro scratch";
  o.option_2 = 3;
  o.module = 2.5;
  o.blur = 0.6;
  o.noise = 6;
  scenes.push_back(testkit::RenderScene(o));
  const VirtualArray<unsigned char> area = pdftest::ScratchArea();
  for (unsigned k = 0; k < scenes.size(); ++k) {
    const testkit::Scene& s = scenes[k];
    ASSERT_TRUE(s.ok) << s.error;
    settings.micro = k == 3;
    outline.enabled = k == 0 || k == 3;
    DecodedLabel first;
    const std::string text = Read(s, first);
    ASSERT_NE(text, "<none>") << k;
    for (unsigned char fill : {0x00, 0xA5, 0xFF}) {
      std::memset(area.data, fill, area.count);
      DecodedLabel again;
      EXPECT_EQ(Read(s, again), text) << k << " fill " << int{fill};
      for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(again.region.corner[c].x, first.region.corner[c].x) << k << " fill " << int{fill};
        EXPECT_EQ(again.region.corner[c].y, first.region.corner[c].y) << k << " fill " << int{fill};
      }
    }
  }
  settings.micro = false;
  outline.enabled = true;
}

// The quality record comes from the levels of the modules the grid readings took: valid after a
// grid reading, about half the ink-to-paper step as its rate (the levels are those of runs of
// modules), smaller at lower contrast. A symbol that the cell scans read whole, before any grid
// pass (wide columns on the outline path, or the scan reader of a low symbol), has none.
TEST(PdfPipeline, QualityRecordFromTheGridLevels) {
  struct Case {
    const char* name;
    double module;
    int rows, dark, light;
    bool invert, outline, valid;
  } cases[] = {
      {"column pick, high contrast", 1.4, 12, 120, 820, false, false, true},
      {"column pick, low contrast", 1.4, 12, 400, 600, false, false, true},
      {"column pick, light on dark", 1.4, 12, 120, 820, true, false, true},
      {"column pick, wide", 3.0, 12, 120, 820, false, false, false},
      {"outline, narrow columns", 1.4, 12, 120, 820, false, true, true},
      {"outline, narrow columns, low contrast", 1.4, 12, 400, 600, false, true, true},
      {"outline, wide columns", 2.5, 12, 120, 820, false, true, false},
      {"column scan, 8 rows", 3.0, 8, 120, 820, false, false, false},
  };
  Settings& settings = TheSettings();
  CalcSymbolOutlineSubroutine& outline = ThePipeline().Outline();
  std::vector<int> rates;
  for (const Case& c : cases) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_PDF417;
    o.data = "quality 0123456789";
    o.option_1 = 1;
    o.option_2 = 3;
    o.option_3 = c.rows;
    o.module = c.module;
    o.blur = 0.6;
    o.noise = 6;
    o.dark = c.dark;
    o.light = c.light;
    o.invert = c.invert;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    settings.polarity = c.invert ? 1 : 0;
    outline.enabled = c.outline;
    DecodedLabel label;
    ASSERT_EQ(Read(s, label), o.data) << c.name;
    const RateForTuningResult& q = label.tuningResult;
    ASSERT_EQ(q.valid, c.valid) << c.name;
    if (!c.valid) continue;
    rates.push_back(q.rate);
    // Half the step at most (blur and noise keep the module centres from the full levels).
    EXPECT_GT(q.rate, (c.light - c.dark) / 8) << c.name;
    EXPECT_LE(q.rate, (c.light - c.dark) / 2) << c.name;
    EXPECT_GT(q.ratio, 0) << c.name;
  }
  settings.polarity = 0;
  outline.enabled = true;
  // rates: column pick high, low, light on dark; outline high, low.
  ASSERT_EQ(rates.size(), 5u);
  EXPECT_GT(rates[0], 2 * rates[1]);
  EXPECT_GT(rates[3], 2 * rates[4]);
  EXPECT_GT(3 * rates[2], 2 * rates[0]);  // the light-on-dark symbol measures like the dark-on-light one
  EXPECT_GT(3 * rates[0], 2 * rates[2]);
}

// A scratch area too small for the work tables leaves a pipeline that reads nothing and touches
// nothing past the area.
TEST(PdfPipeline, TooSmallScratchReadsNothing) {
  std::vector<unsigned char> small(PDFImagePipeline::kScratchBytes / 2);
  SharedMemoryDistributor scratch{small.data(), static_cast<unsigned>(small.size()), 0};
  std::unique_ptr<PDFImagePipeline> pipeline(new PDFImagePipeline(scratch, &TheSettings()));
  EXPECT_FALSE(pipeline->Carved());
  const testkit::Scene s = Render(0, false, 2.5, 4, 2, "too small");
  ASSERT_TRUE(s.ok) << s.error;
  DecodedLabel label;
  EXPECT_EQ(pipeline->Start(ImageOf(s), RegionOf(s), label), 0);
  EXPECT_EQ(pipeline->status, 0);
  EXPECT_TRUE(ThePipeline().Carved());
}

// No allocation while reading; noise frames and noise regions give no label and stay inside the
// frame (checked under the sanitizers), in both polarities with MicroPDF417 on.
TEST(PdfPipeline, NoAllocationAndNoiseFrames) {
  Settings& settings = TheSettings();
  settings.micro = true;
  settings.polarity = 2;
  const testkit::Scene s = Render(20, false, 2.5, 5, 3, "allocation free 0123456789");
  ASSERT_TRUE(s.ok);
  DecodedLabel label;
  {
    const GrayImage image = ImageOf(s);
    const Region region = RegionOf(s);
    testkit::AllocationCounter counter;
    const int read = ThePipeline().Start(image, region, label);
    const std::size_t allocations = counter.Count();
    ASSERT_NE(read, 0);
    EXPECT_EQ(std::string(label.data, label.DataLength()), "allocation free 0123456789");
    EXPECT_EQ(allocations, 0u);
  }
  testkit::Scene noise = s;
  std::uint32_t seed = 12345;
  for (int frame = 0; frame < 6; ++frame) {
    for (auto& p : noise.frame.pixels) {
      seed = seed * 1664525u + 1013904223u;
      // Bars of random widths along x on the even frames, speckle on the odd ones.
      p = static_cast<std::uint16_t>(frame % 2 == 0 ? ((seed >> 28) < 8 ? 100 : 900) : (seed >> 22));
    }
    if (frame % 2 == 0) {
      for (int y = 1; y < noise.frame.height; ++y) {
        for (int x = 0; x < noise.frame.width; ++x) {
          noise.frame.pixels[static_cast<std::size_t>(y) * noise.frame.width + x] =
              noise.frame.pixels[static_cast<std::size_t>(x)];
        }
      }
    }
    const GrayImage image = ImageOf(noise);
    const Region regions[] = {
        {{{0, 0}, {639, 0}, {639, 479}, {0, 479}}},
        {{{100, 200}, {540, 180}, {560, 300}, {90, 320}}},
        {{{-50, -50}, {700, -40}, {690, 530}, {-60, 520}}},
        {{{320, 240}, {321, 240}, {321, 241}, {320, 241}}},
    };
    testkit::AllocationCounter counter;
    for (const Region& r : regions) EXPECT_EQ(ThePipeline().Start(image, r, label), 0) << frame;
    EXPECT_EQ(ThePipeline().Start(image, LineSegment{{0, 240}, {639, 240}}, false, label), 0) << frame;
    EXPECT_EQ(ThePipeline().Start(image, LineSegment{{-900, -900}, {2000, 3000}}, true, label), 0) << frame;
    EXPECT_EQ(counter.Count(), 0u) << frame;
  }
  settings.micro = false;
  settings.polarity = 0;
}

}  // namespace
}  // namespace pdf_pipeline_test
