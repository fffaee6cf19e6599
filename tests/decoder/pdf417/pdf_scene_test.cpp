// The stacked-code decoder on camera-like scenes of zint PDF417 symbols, given the region a code
// search would hand it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "pdf417/pdf_decoder.h"
#include "pdf_scratch.h"
#include "support/alloc_counter.h"
#include "support/scene.h"
#include "pdf_pipeline_scene.h"

namespace pdf_scene_test {
namespace {

using namespace DEC2DZarn;


// The cases below fill this by position, so the order of the fields matters: {4, 2, 2.5, 30, 0,
// 0.6, 6, 0, false} is 4 columns, level 2, 2.5 pixels per module, turned 30 degrees, no tilt.
struct Shot {
  int columns = 4, level = 2;
  double module = 2.5, angle = 0, tilt = 0, blur = 0.6, noise = 6, gradient = 0;
  bool invert = false;
};

// Rounds to whole pixels and keeps the scene's corner order.
Region RegionOf(const testkit::Scene& s) {
  Region r;
  for (int i = 0; i < 4; ++i) {
    r.corner[i] = Point{static_cast<std::int32_t>(std::lround(s.corners[static_cast<unsigned>(i)].x)),
                        static_cast<std::int32_t>(std::lround(s.corners[static_cast<unsigned>(i)].y))};
  }
  return r;
}

// The error-correction level goes to option_1 and the column count to option_2, the reverse of
// their order in Shot.
testkit::Scene Render(const std::string& data, const Shot& shot) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_PDF417;
  o.data = data;
  o.option_1 = shot.level;
  o.option_2 = shot.columns;
  o.module = shot.module;
  o.angle = shot.angle;
  o.tilt_x = shot.tilt;
  o.blur = shot.blur;
  o.noise = shot.noise;
  o.gradient = shot.gradient;
  o.invert = shot.invert;
  return testkit::RenderScene(o);
}

std::string Read(PDFDecoder& decoder, const testkit::Scene& s, DecodedLabel& label) {
  GrayImage image{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                  static_cast<unsigned>(s.frame.width), const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr};
  if (!decoder.Start(image, RegionOf(s), label)) return "<none>";
  return std::string(label.data, label.DataLength());
}

TEST(PdfScene, ReadsCameraScenes) {
  // The decoder is given the address of these settings, so they must live as long as it does; both
  // are static.
  static pdftest::Settings settings(true, true, 0);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  const std::string text = "PDF417 scene 0123456789 abc";
  const struct {
    const char* name;
    Shot shot;
  } cases[] = {
      {"plain", {}},
      {"1.5 px", {6, 2, 1.5, 0, 0, 0.5, 4, 0, false}},
      {"4 px", {3, 3, 4.0, 0, 0, 0.8, 8, 0, false}},
      {"rotated 30", {4, 2, 2.5, 30, 0, 0.6, 6, 0, false}},
      {"rotated 90", {4, 2, 2.5, 90, 0, 0.6, 6, 0, false}},
      {"rotated 180", {4, 2, 2.5, 180, 0, 0.6, 6, 0, false}},
      {"rotated 270", {4, 2, 2.5, 270, 0, 0.6, 6, 0, false}},
      {"tilt 10", {4, 2, 2.5, 0, 10, 0.6, 6, 0, false}},
      {"blur and noise", {4, 4, 3.0, 5, 0, 1.2, 20, 0, false}},
      {"uneven light", {4, 2, 2.5, 0, 0, 0.6, 6, 0.5, false}},
      {"one column", {1, 1, 2.5, 0, 0, 0.6, 6, 0, false}},
  };
  for (const auto& c : cases) {
    const testkit::Scene s = Render(text, c.shot);
    ASSERT_TRUE(s.ok) << s.error;
    DecodedLabel label;
    EXPECT_EQ(Read(decoder, s, label), text) << c.name;
  }
}

// The left row indicators covered (a label over the symbol's left edge): rows from the right ones.
TEST(PdfScene, CoveredLeftIndicatorsReadFromTheRight) {
  static pdftest::Settings settings(true, true, 0);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  const std::string text = "left indicators covered 0123456789";
  // Turned by 180 degrees, the covered edge lies on the other side of the frame, so the symbol's
  // own left has to be found from its patterns.
  for (double angle : {0.0, 180.0}) {
    Shot shot;
    shot.angle = angle;
    shot.module = 3.0;
    testkit::Scene s = Render(text, shot);
    ASSERT_TRUE(s.ok);
    // Paper over the second 17 modules of every row.
    pdftest::CoverColumns(s, 17.0, 33.0);
    DecodedLabel label;
    EXPECT_EQ(Read(decoder, s, label), text) << angle;
  }
}

// The composite follow-up's line entry on the component above a GS1-128: CC-A, CC-B and CC-C with
// their identifiers, whatever the read and length settings say.
TEST(PdfScene, LineEntryReadsComponents) {
  static pdftest::Settings settings(true, true, 0);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  // With reading off for both kinds and a maximum length of 1, an entry that obeyed these settings
  // would reject each of the components.
  settings.read = false;
  settings.micro = false;
  settings.length.max = 1;
  const struct {
    int component;
    const char* aim;
    char codeId;
  } cases[] = {{1, "]e1", 'm'}, {2, "]e1", 'n'}, {3, "]e1", 'l'}};
  // All three components share one AIM identifier, so only the code letter tells CC-A, CC-B and
  // CC-C apart.
  for (const auto& c : cases) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_GS1_128_CC;
    o.option_1 = c.component;
    o.input_mode = GS1_MODE;
    o.primary = "[01]03312345678903";
    o.data = "[10]ABC123[11]990102";
    o.module = 2.2;
    o.angle = 12;
    o.blur = 0.6;
    o.noise = 6;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    // A line along the second module row, across the whole width.
    const testkit::Point a = s.ToFrame(-10, 1.5), b = s.ToFrame(s.symbol_width + 10, 1.5);
    const LineSegment line{Point{static_cast<std::int32_t>(a.x), static_cast<std::int32_t>(a.y)},
                           Point{static_cast<std::int32_t>(b.x), static_cast<std::int32_t>(b.y)}};
    GrayImage image{640, 480, 640, const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr};
    DecodedLabel label;
    ASSERT_TRUE(decoder.Start(image, line, false, label)) << c.component;
    // The literal is split after \x1d because a hex escape takes every hex digit that follows and
    // would swallow 11990102. The separator ends the variable-length batch number; the brackets of
    // the input are not part of the data.
    EXPECT_EQ(std::string(label.data, label.DataLength()), "10ABC123\x1d" "11990102") << c.component;
    char aim[8] = {};
    label.identifier.GetAIMIdentifier(aim, sizeof aim);
    EXPECT_STREQ(aim, c.aim) << c.component;
    EXPECT_EQ(label.identifier.GetZarnIdentifier(), c.codeId) << c.component;
  }
  // The settings are static and outlive this run of the test, so they are put back for a repeated
  // run.
  settings.read = true;
  settings.micro = true;
  settings.length.max = 8192;
}

// The status word: 1 when start and stop patterns were found but nothing was read, else 0.
TEST(PdfScene, StatusWord) {
  static pdftest::Settings settings(true, true, 0);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  Shot shot;
  testkit::Scene s = Render("status word", shot);
  DecodedLabel label;
  // Reading the untouched scene first shows that the later failure comes from the blotting and not
  // from the scene.
  ASSERT_EQ(Read(decoder, s, label), "status word");
  EXPECT_EQ(decoder.status, 0);
  // Blot out the data columns: the patterns stay, the codewords are gone.
  for (double u = 40; u <= s.symbol_width - 60; u += 0.2) {
    for (double v = 0; v <= s.symbol_height; v += 0.2) {
      const testkit::Point p = s.ToFrame(u, v);
      s.frame.pixels[static_cast<std::size_t>(p.y) * s.frame.width + static_cast<std::size_t>(p.x)] = 120;
    }
  }
  EXPECT_EQ(Read(decoder, s, label), "<none>");
  EXPECT_EQ(decoder.status, 1);
  const testkit::Frame blank = testkit::Blank(600);
  GrayImage image{640, 480, 640, const_cast<std::uint16_t*>(blank.pixels.data()), nullptr};
  // The same region on a blank frame must bring the status back to 0; a value kept from the
  // previous call would still be 1.
  EXPECT_EQ(decoder.Start(image, RegionOf(s), label), 0);
  EXPECT_EQ(decoder.status, 0);
}

// Long rectangular Data Matrix symbols hold runs that look like a start and a stop pattern on a
// line or two; that is no stacked symbol seen, so the status stays 0 and the search goes on.
TEST(PdfScene, OtherSymbolsLeaveStatusZero) {
  static pdftest::Settings settings(true, true, 0);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  const struct {
    int size;
    double module, angle;
  } cases[] = {{23, 2.18, 0}, {24, 2.07, 90}, {23, 1.8, 180}, {24, 2.4, 0}};
  for (const auto& c : cases) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_DATAMATRIX;
    o.option_2 = c.size;
    o.data = "D" + std::to_string(c.size);
    // Digits pad the data to 150 characters so that the symbol carries a dense, varied pattern.
    // For size 23 the text begins D23 and goes on 3, 0, 7.
    for (int i = 0; o.data.size() < 150; ++i) o.data.push_back(static_cast<char>('0' + (i * 7 + c.size) % 10));
    o.module = c.module;
    o.angle = c.angle;
    o.blur = 0.5;
    o.noise = 6;
    o.quiet_zone = 4;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    DecodedLabel label;
    EXPECT_EQ(Read(decoder, s, label), "<none>") << c.size << " at " << c.angle;
    // Checked apart from the text, since a failed reading alone could leave either 0 or 1.
    EXPECT_EQ(decoder.status, 0) << c.size << " at " << c.angle;
  }
}

// Regions and lines a search could hand over on a noise frame: far outside, degenerate, extreme
// coordinates, and frames too small to sample. Nothing is read and nothing is touched outside.
TEST(PdfScene, HostileRegionsAndFrames) {
  static pdftest::Settings settings(true, true, 0);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  std::vector<std::uint16_t> noise(640 * 480);
  std::uint32_t x = 5;
  for (auto& p : noise) {
    // A fixed seed gives the same noise in every run, and the top 10 of 32 bits give levels from 0
    // to 1023.
    x = x * 1664525u + 1013904223u;
    p = static_cast<std::uint16_t>(x >> 22);
  }
  const GrayImage image{640, 480, 640, noise.data(), nullptr};
  // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit int
  // literal.
  const std::int32_t big = 2147483647, small = -2147483647 - 1;
  // In order: a single point, corners at the ends of the integer range, a square wholly outside
  // the frame, a quadrilateral folded into a diagonal line, and the full frame.
  const Region regions[] = {
      {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {{{big, big}, {small, small}, {big, small}, {small, big}}},
      {{{-5000, -5000}, {-4000, -5000}, {-4000, -4000}, {-5000, -4000}}},
      {{{10, 10}, {630, 470}, {630, 470}, {10, 10}}},
      {{{0, 0}, {639, 0}, {639, 479}, {0, 479}}},
  };
  DecodedLabel label;
  for (const Region& r : regions) {
    EXPECT_EQ(decoder.Start(image, r, label), 0);
    // Opposite corners form the line. For the first region its length is zero; for the second it
    // spans 4294967295 in y, more than a signed 32-bit difference can hold.
    EXPECT_FALSE(decoder.Start(image, LineSegment{r.corner[0], r.corner[2]}, false, label));
  }
  std::uint16_t tiny[4] = {0, 1023, 1023, 0};
  // Width 2 uses all four pixels of tiny. The region passed is still that of the 640 by 480 frame,
  // so it reaches far beyond these images.
  for (unsigned w : {0u, 1u, 2u}) {
    const GrayImage small{w, w, w, tiny, nullptr};
    EXPECT_EQ(decoder.Start(small, regions[4], label), 0);
  }
}

TEST(PdfScene, PolarityAndCorners) {
  static pdftest::Settings settings(true, true, 0);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  const std::string text = "light on dark";
  Shot shot;
  shot.invert = true;
  const testkit::Scene s = Render(text, shot);
  ASSERT_TRUE(s.ok);
  for (int polarity : {0, 1, 2}) {
    // The decoder is not rebuilt between values: it sees the new polarity through its settings
    // reference.
    settings.polarity = polarity;
    DecodedLabel label;
    // Light on dark is refused under polarity 0 and read under 1 and 2, where the label must also
    // be marked negative.
    EXPECT_EQ(Read(decoder, s, label), polarity == 0 ? "<none>" : text) << polarity;
    if (polarity != 0) {
      EXPECT_TRUE(label.negative);
    }
  }
  // The scenes that follow are dark on light, the polarity that 0 reads.
  settings.polarity = 0;
  for (double angle : {0.0, 30.0, 90.0, 180.0, 270.0}) {
    Shot upright;
    upright.angle = angle;
    const testkit::Scene t = Render("corners", upright);
    DecodedLabel label;
    // Corners mean something only after a successful reading, so a failure ends the test here.
    ASSERT_EQ(Read(decoder, t, label), "corners") << angle;
    // Corners are compared index by index at each angle, so their order must turn with the symbol
    // and not follow the frame. The tolerance of 2.5 pixels is one module at the default size.
    for (unsigned i = 0; i < 4; ++i) {
      EXPECT_NEAR(label.region.corner[i].x, t.corners[i].x, 2.5) << angle << " corner " << i;
      EXPECT_NEAR(label.region.corner[i].y, t.corners[i].y, 2.5) << angle << " corner " << i;
    }
  }
}

// Steps of 5 through the alphabet visit all 26 letters before repeating, and the column count
// shifts the start: three letters for one column are "bgl".
std::string MicroData(std::size_t length, int columns) {
  std::string data;
  for (std::size_t i = 0; i < length; ++i) data += static_cast<char>('a' + (i * 5 + static_cast<std::size_t>(columns)) % 26);
  return data;
}

// The shortest data of each MicroPDF417 size (width and rows) zint makes with the given column count
// that no earlier call has given.
std::vector<std::size_t> LengthPerSize(int columns, std::set<std::pair<int, int>>& seen) {
  std::vector<std::size_t> lengths;
  // Lengths are tried upward, so the first one to produce a size is also its shortest.
  for (std::size_t length = 1; length < 400; ++length) {
    zint_symbol* z = ZBarcode_Create();
    z->symbology = BARCODE_MICROPDF417;
    z->option_2 = columns;
    const std::string data = MicroData(length, columns);
    const int error = ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    // Width and rows are copied out before the symbol is deleted, and the deletion comes before
    // the break so that a failed encode is released as well.
    const std::pair<int, int> size{z->width, z->rows};
    ZBarcode_Delete(z);
    // zint's codes from 5 up are errors, while lower ones are warnings that still yield a symbol.
    // Once data is too long, longer data will not fit either.
    if (error >= 5) break;
    // The set is shared by the calls for all column counts, and insert reports whether the size is
    // new.
    if (seen.insert(size).second) lengths.push_back(length);
  }
  return lengths;
}

// MicroPDF417 in every one of its 34 sizes, turned and some tilted: data, "]L0".
TEST(PdfScene, MicroPdf417Sizes) {
  static pdftest::Settings settings(true, true, 0);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  int failures = 0, sizes = 0;
  std::set<std::pair<int, int>> seen;
  for (int columns = 1; columns <= 4; ++columns) {
    for (std::size_t length : LengthPerSize(columns, seen)) {
      // Counted before rendering, so the final 34 checks how many sizes zint gave; the count also
      // picks the angle and tilt below.
      ++sizes;
      const std::string data = MicroData(length, columns);
      testkit::SceneOptions o;
      o.symbology = BARCODE_MICROPDF417;
      o.data = data;
      o.option_2 = columns;
      o.module = 2.2;
      // Each column count has its own slant, and successive sizes move on by a quarter turn: 2
      // columns at the fifth size give 34 + 90 = 124 degrees.
      o.angle = columns * 17.0 + static_cast<double>(sizes % 4) * 90.0;
      o.tilt_x = sizes % 3 == 0 ? 10.0 : 0.0;
      o.blur = 0.6;
      o.noise = 6;
      const testkit::Scene s = testkit::RenderScene(o);
      if (!s.ok) continue;
      DecodedLabel label;
      const std::string got = Read(decoder, s, label);
      // Failures are counted and printed instead of ending the test, so one run lists every size
      // that does not read.
      if (got != data) {
        ++failures;
        std::printf("micro cols %d length %zu rows %d: %s\n", columns, length, s.rows, got == "<none>" ? "none" : "WRONG");
        continue;
      }
      char aim[8] = {};
      label.identifier.GetAIMIdentifier(aim, sizeof aim);
      EXPECT_STREQ(aim, "]L0");
      EXPECT_EQ(label.identifier.symbology, SYMBOLOGY_MICRO_PDF417);
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(sizes, 34);
}

TEST(PdfScene, SizesLevelsAndModules) {
  static pdftest::Settings settings(true, true, 0);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  int failures = 0;
  for (int columns : {1, 2, 5, 9, 14, 20}) {
    for (int level : {0, 3, 5, 8}) {
      for (double module : {1.5, 2.2, 3.3}) {
        for (std::size_t length : {5u, 60u, 240u}) {
          std::string data;
          for (std::size_t i = 0; i < length; ++i) data += static_cast<char>('A' + (i * 7 + columns) % 26);
          Shot shot;
          shot.columns = columns;
          shot.level = level;
          shot.module = module;
          // The angle follows from columns and level, so a printed failure can be repeated: 9
          // columns at level 5 give 333 + 55 = 388, which wraps to 28 degrees.
          shot.angle = static_cast<double>((columns * 37 + level * 11) % 360);
          const testkit::Scene s = Render(data, shot);
          if (!s.ok) continue;
          bool fits = true;
          // Only symbols lying whole inside the 640 by 480 frame, more than 4 pixels from its
          // edges, are counted; large modules with many columns can reach past it.
          for (const auto& c : s.corners) fits = fits && c.x > 4 && c.y > 4 && c.x < 635 && c.y < 475;
          if (!fits) continue;
          DecodedLabel label;
          const std::string got = Read(decoder, s, label);
          if (got != data) {
            ++failures;
            std::printf("cols %d level %d module %.1f length %zu rows %d angle %.0f: %s\n", columns, level, module, length,
                        s.rows, shot.angle, got == "<none>" ? "none" : "WRONG");
          }
          EXPECT_NE(got, "WRONG");
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// The line reader's samples, edges, votes and point lists lie in the scratch area that the handle's
// other decoders overwrite between calls: whatever they leave there, a second reading gives the
// same label and corners as the first. PDF417 and a MicroPDF417 of 1.5 pixels per module with the
// pipeline off (lines along and across the region).
TEST(PdfScene, LineReaderKeepsNothingInTheScratchArea) {
  static pdftest::Settings settings(true, true, 0);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  testkit::SceneOptions micro;
  micro.symbology = BARCODE_MICROPDF417;
  micro.data = "line reader scratch 0123";
  micro.option_2 = 2;
  micro.module = 1.5;
  micro.angle = 7;
  micro.blur = 0.6;
  micro.noise = 12;
  const struct {
    const char* name;
    testkit::Scene scene;
  } cases[] = {
      {"PDF417 along", Render("line reader 0123456789", {4, 2, 2.5, 0, 0, 0.6, 6, 0, false})},
      {"PDF417 across", Render("line reader 0123456789", {3, 3, 3.0, 90, 0, 0.6, 6, 0, false})},
      {"MicroPDF417 1.5 px", testkit::RenderScene(micro)},
  };
  // This is the same static memory the decoder was built over, so filling it overwrites the
  // decoder's own working area.
  const VirtualArray<unsigned char> area = pdftest::ScratchArea();
  // The pipeline is switched off so that the line reader has to produce the result, and back on at
  // the end because the decoder is static.
  decoder.usePipeline = false;
  for (const auto& c : cases) {
    ASSERT_TRUE(c.scene.ok) << c.scene.error;
    DecodedLabel first;
    const std::string text = Read(decoder, c.scene, first);
    // The first reading is the reference for the rest, so it must succeed; otherwise repeated
    // failures would compare equal.
    ASSERT_NE(text, "<none>") << c.name;
    // A stale signed 32-bit value left from the area would read as 0, a large negative number or
    // -1 under these fills.
    for (unsigned char fill : {0x00, 0xA5, 0xFF}) {
      std::memset(area.data, fill, area.count);
      DecodedLabel again;
      EXPECT_EQ(Read(decoder, c.scene, again), text) << c.name << " fill " << int{fill};
      // Corners must match exactly, with no tolerance, since the image and settings are the same.
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(again.region.corner[k].x, first.region.corner[k].x) << c.name << " fill " << int{fill};
        EXPECT_EQ(again.region.corner[k].y, first.region.corner[k].y) << c.name << " fill " << int{fill};
      }
    }
  }
  decoder.usePipeline = true;
}

}  // namespace
}  // namespace pdf_scene_test
