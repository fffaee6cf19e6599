// Data Matrix photographed by the scene renderer, read through DEC2D_Main: data, identifier,
// corners and polarity over sizes, angles and print and optics faults.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "dm_ecc000_samples.h"
#include "dm_scenes.h"
#include "dm_symbols.h"
#include "engine/decode_option.h"
#include "handle/decoder_handle.h"
#include "../scenes/qr_reader.h"
#include "../scenes/scene_fixture.h"
#include "support/alloc_counter.h"

namespace data_matrix_scene_test {
namespace {

using qrtest::Captured;
using DmScenes = qrtest::SceneTest;

struct SceneRow {
  int size;  // zint option_2
  double module;
  double angle;
  double tiltX, tiltY;
  double blur, noise, gradient;
  bool invert;
};

testkit::Scene Render(const SceneRow& r, const std::string& data) {
  return qrtest::Photograph(
      {BARCODE_DATAMATRIX, r.size, r.module, r.angle, r.tiltX, r.tiltY, r.blur, r.noise, r.gradient, r.invert}, data,
      static_cast<std::uint32_t>(r.size * 7 + r.angle));
}

// Text that fills most of the size.
std::string DataFor(int size) {
  const dmtest::Matrix probe = dmtest::Encode("1", size);
  const DEC2DZarn::DataMatrixVersion* v = dmtest::FindVersion(probe.rows, probe.columns);
  std::string s = "D" + std::to_string(size);
  const unsigned length = v != nullptr && v->dataCodewords > 4 ? s.size() + 2 * (v->dataCodewords - 4) : 4;
  for (unsigned i = 0; s.size() < length; ++i) s.push_back(static_cast<char>('0' + (i * 7 + size) % 10));
  return s;
}

// The decoder places sample x at the renderer's pixel centre x + 0.5, and a label corner is that
// position truncated: label x stands for renderer positions [x + 0.5, x + 1.5).
double Distance(const DEC2DZarn::Point& p, const testkit::Point& q) {
  return std::hypot(p.x + 1.0 - q.x, p.y + 1.0 - q.y);
}

// Every size, each at a few module sizes and angles, with the camera's faults.
TEST_F(DmScenes, EverySizeReadsWithExactDataAndCorners) {
  std::vector<SceneRow> rows;
  for (int size = 1; size <= 48; ++size) {
    const dmtest::Matrix probe = dmtest::Encode("1", size);
    const int extent = probe.columns > probe.rows ? probe.columns : probe.rows;
    // As large as the frame allows, at most 6 pixels a module, at least 1.5.
    const double largest = std::min(6.0, 400.0 / (extent + 8));
    const double smallest = std::max(1.5, 40.0 / extent);
    const double angles[] = {0, 30, 90, 180, 270};
    for (int k : {0, 2}) {
      double angle = angles[(size + k) % 5];
      if (angle == 30 && largest / 1.37 < 2.5) angle = 90;  // the long extension sizes only fit square on
      const double fit = angle == 30 ? largest / 1.37 : largest;  // the turned symbol stays in the frame
      // Turned by 30 degrees the small rectangular sizes need 2.5 pixels a module.
      const double least = angle == 30 ? std::max(2.5, smallest) : smallest;
      const double module = k == 0 ? fit : (fit + least) / 2;
      rows.push_back({size, module, angle, 0, 0, 0.5 + 0.1 * k, 6.0 + 2 * k, k == 0 ? 0.2 : 0, false});
    }
  }
  int failures = 0;
  for (const SceneRow& r : rows) {
    const std::string data = DataFor(r.size);
    testkit::Scene s = Render(r, data);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    const bool ok = c.calls == 1 && c.data == data;
    if (!ok) ++failures;
    EXPECT_TRUE(ok) << "size " << r.size << " module " << r.module << " angle " << r.angle << ": " << c.calls;
    if (!ok) continue;
    EXPECT_STREQ(c.aim, "]d1");
    EXPECT_EQ(c.codeId, 't');
    EXPECT_FALSE(c.negative);
    for (int k = 0; k < 4; ++k) {
      EXPECT_LE(Distance(c.region.corner[k], s.corners[k]), 1.5)
          << "size " << r.size << " corner " << k << " at " << c.region.corner[k].x << "," << c.region.corner[k].y
          << " truth " << s.corners[k].x << "," << s.corners[k].y;
    }
  }
  EXPECT_EQ(failures, 0);
}

// Held close, the symbol fills most of the frame: square and rectangular sizes at large modules,
// sharp and blurred, upright and turned. Each reads once with its data and corners.
TEST_F(DmScenes, CloseUpSymbolsFillingTheFrameRead) {
  const int sizes[] = {3, 5, 8, 10, 12, 25, 27, 28, 30};
  struct Condition {
    const char* name;
    double angle, tiltX, blur, noise;
  } conditions[] = {{"sharp", 0, 0, 0, 0},     {"blur 0.8", 0, 0, 0.8, 0},   {"turned 4", 4, 0, 0.8, 6},
                    {"turned 90", 90, 0, 0.5, 4}, {"tilted 20", 0, 20, 0.6, 4}};
  for (const int size : sizes) {
    const dmtest::Matrix probe = dmtest::Encode("1", size);
    for (const Condition& c : conditions) {
      // The symbol and its quiet zone across nine tenths of the frame's width or height.
      const bool upright = c.angle < 45;
      const int wide = upright ? probe.columns : probe.rows, high = upright ? probe.rows : probe.columns;
      const double module = std::min(576.0 / (wide + 8), 432.0 / (high + 8));
      const SceneRow row{size, module, c.angle, c.tiltX, 0, c.blur, c.noise, 0.2, false};
      const std::string data = DataFor(size);
      testkit::Scene s = Render(row, data);
      ASSERT_TRUE(s.ok) << s.error;
      const Captured r = qrtest::Read(s.frame.pixels);
      const std::string where = "size " + std::to_string(size) + ", " + c.name + ", module " + std::to_string(module);
      EXPECT_EQ(r.calls, 1) << where;
      EXPECT_EQ(r.data, data) << where;
      if (r.calls != 1) continue;
      for (int k = 0; k < 4; ++k) EXPECT_LE(Distance(r.region.corner[k], s.corners[k]), 2.5) << where << " corner " << k;
    }
  }
}

// A module matrix printed instead of zint's own (zint still lays out a Data Matrix).
testkit::Scene RenderMatrix(const dmtest::Matrix& m, double module, double angle) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_DATAMATRIX;
  o.data = "1";
  o.given_rows = m.rows;
  o.given_cols = m.columns;
  o.given_modules = m.dark;
  o.module = module;
  o.angle = angle;
  o.blur = 0.5;
  o.noise = 5;
  o.quiet_zone = 4;
  return testkit::RenderScene(o);
}

TEST_F(DmScenes, CameraConditionsAndPolarity) {
  struct Case {
    const char* name;
    SceneRow row;
  };
  const Case cases[] = {
      {"tilted 15 degrees", {8, 5, 10, 15, 0, 0.5, 5, 0, false}},
      {"tilted sideways", {10, 4, 200, 0, 15, 0.5, 5, 0, false}},
      {"strong blur", {8, 5, 0, 0, 0, 1.6, 4, 0, false}},
      {"heavy noise", {10, 4, 90, 0, 0, 0.5, 40, 0, false}},
      {"uneven light", {12, 3.5, 270, 0, 0, 0.6, 6, 0.6, false}},
      {"light on dark", {8, 4, 30, 0, 0, 0.6, 6, 0, true}},
      {"light on dark, four regions", {10, 3, 180, 0, 0, 0.6, 6, 0.2, true}},
      {"small modules", {8, 1.6, 0, 0, 0, 0.4, 3, 0, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = DataFor(c.row.size);
    testkit::Scene s = Render(c.row, data);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured r = qrtest::Read(s.frame.pixels);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.data, data);
    EXPECT_EQ(r.negative, c.row.invert);
    EXPECT_TRUE(r.qualityValid);
  }
}

TEST_F(DmScenes, PolaritySettingDecidesWhichReadingsCount) {
  const std::string data = DataFor(4);
  testkit::Scene dark = Render({4, 4, 0, 0, 0, 0.5, 4, 0, false}, data);
  testkit::Scene light = Render({4, 4, 0, 0, 0, 0.5, 4, 0, true}, data);
  ASSERT_TRUE(dark.ok && light.ok);
  struct Case {
    const char* setting;
    int darkCalls, lightCalls;
  };
  for (const Case& c : {Case{"BOTH", 1, 1}, Case{"POSITIVE", 1, 0}, Case{"NEGATIVE", 0, 1}}) {
    SCOPED_TRACE(c.setting);
    qrtest::Set(std::string(R"("readable_medium":{"positive_and_negative_codes":{"data_matrix":")") + c.setting + "\"}}");
    EXPECT_EQ(qrtest::Read(dark.frame.pixels).calls, c.darkCalls);
    const Captured l = qrtest::Read(light.frame.pixels);
    EXPECT_EQ(l.calls, c.lightCalls);
    if (l.calls == 1) {
      EXPECT_TRUE(l.negative);
    }
  }
}

TEST_F(DmScenes, MirroredSquareReadsWithItsCornersExchanged) {
  const dmtest::Matrix square = dmtest::Encode("MIRROR 123", 4);
  ASSERT_TRUE(square.ok);
  testkit::Scene s = RenderMatrix(dmtest::AntiDiagonalMirror(square), 5, 20);
  ASSERT_TRUE(s.ok) << s.error;
  const Captured c = qrtest::Read(s.frame.pixels);
  ASSERT_EQ(c.calls, 1);
  EXPECT_EQ(c.data, "MIRROR 123");
  // The L stays at the bottom left; the top left and bottom right trade places.
  const int expected[4] = {2, 1, 0, 3};
  for (int k = 0; k < 4; ++k) EXPECT_LE(Distance(c.region.corner[k], s.corners[expected[k]]), 1.5) << k;

  // A rectangle is never read mirrored; but its outline always takes the longer leg as the
  // bottom, whichever hand the L has, and so a mirror image reads as the symbol itself.
  const dmtest::Matrix rectangle = dmtest::Encode("RECT", 25);
  ASSERT_TRUE(rectangle.ok);
  for (bool mirror : {false, true}) {
    testkit::Scene r = RenderMatrix(mirror ? dmtest::AntiDiagonalMirror(rectangle) : rectangle, 6, 0);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(qrtest::Read(r.frame.pixels).data, "RECT") << mirror;
  }
}

TEST_F(DmScenes, EnablesAndFixedLengths) {
  const std::string data = "TWELVE CHARS";
  testkit::Scene s = Render({5, 5, 0, 0, 0, 0.5, 4, 0, false}, data);
  ASSERT_TRUE(s.ok) << s.error;
  struct Case {
    const char* settings;
    int calls;
  };
  const Case cases[] = {
      {R"("read":{"data_matrix":false})", 0},
      {R"("read":{"data_matrix":false,"data_matrix_ecc000_140":true})", 0},
      {R"("fixed_length":{"data_matrix":{"fix":[12]}})", 1},
      {R"("fixed_length":{"data_matrix":{"fix":[11,13]}})", 0},
      {R"("fixed_length":{"data_matrix":{"fix":[12],"range":{"min":20,"max":30}}})", 1},
      {R"("fixed_length":{"data_matrix":{"range":{"min":13,"max":30}}})", 0},
      {R"("fixed_length":{"data_matrix":{"range":{"min":12,"max":12}}})", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    zarn_configuration::SetDefault();
    qrtest::Set(c.settings);
    const Captured r = qrtest::Read(s.frame.pixels);
    EXPECT_EQ(r.calls, c.calls);
    if (r.calls == 1) {
      EXPECT_EQ(r.data, data);
    }
  }
}

TEST_F(DmScenes, DecodingAllocatesNothingAndNoiseGivesNoLabel) {
  const SceneRow r{8, 4, 30, 10, 0, 0.6, 6, 0.2, false};
  testkit::Scene s = Render(r, DataFor(8));
  ASSERT_TRUE(s.ok);
  qrtest::ExpectQuietReads(s, 5);
}

// The recorded ECC 000 symbols photographed, read only with ECC 000-140 on.
TEST_F(DmScenes, RecordedEcc000SymbolsReadWhenEnabled) {
  for (const dmtest::Ecc000Sample& sample : dmtest::kEcc000Samples) {
    SCOPED_TRACE(sample.size);
    dmtest::Matrix m;
    m.ok = true;
    m.rows = m.columns = sample.size;
    for (int r = 0; r < sample.size; ++r) {
      for (int c = 0; c < sample.size; ++c) m.dark.push_back(sample.rows[r][c] == '1');
    }
    std::string digits;
    for (unsigned i = 0; i < sample.count; ++i) digits.push_back(static_cast<char>('0' + (i + 1) % 10));
    for (double angle : {0.0, 25.0, 180.0}) {
      testkit::Scene s = RenderMatrix(m, 7.0, angle);
      ASSERT_TRUE(s.ok) << s.error;
      zarn_configuration::SetDefault();
      EXPECT_EQ(qrtest::Read(s.frame.pixels).calls, 0);
      qrtest::Set(R"("read":{"data_matrix_ecc000_140":true})");
      const Captured c = qrtest::Read(s.frame.pixels);
      ASSERT_EQ(c.calls, 1) << angle;
      EXPECT_EQ(c.data, digits);
      EXPECT_STREQ(c.aim, "]d0");
      EXPECT_EQ(c.append.present, 0);
      EXPECT_TRUE(c.qualityValid);
      for (int k = 0; k < 4; ++k) EXPECT_LE(Distance(c.region.corner[k], s.corners[k]), 1.5) << k;
    }
  }
}

// Labels wrapped on a cylinder: the region boundaries fitted to their clock tracks follow the
// bend well enough for the flat layouts.
TEST_F(DmScenes, CylinderLabelsRead) {
  struct Case {
    int size;
    double radius;
  };
  for (const Case& k : {Case{8, 85}, Case{8, 130}, Case{10, 130}, Case{10, 250}}) {
    SCOPED_TRACE(std::to_string(k.size) + " on " + std::to_string(k.radius));
    const std::string data = DataFor(k.size);
    testkit::Scene s = dmtest::CylinderScene(data, k.size, 5, k.radius);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, data);
  }
}

// The code search's L at the decoder's boundary: the side from the L corner outward comes first,
// the side toward the corner second, whatever the engine calls them.
TEST_F(DmScenes, TheLReachesTheDecoderCornerOutwardFirst) {
  struct Spy : DEC2DZarn::AbstractLPatternDecoder {
    DEC2DZarn::AbstractLPatternDecoder* real = nullptr;
    struct Call {
      DEC2DZarn::LineSegment first, second;
      bool read;
    };
    std::vector<Call> calls;
    bool Start(const DEC2DZarn::GrayImage& image, const DEC2DZarn::LineSegment& first,
               const DEC2DZarn::LineSegment& second, bool negative, DEC2DZarn::DecodedLabel& label) override {
      const bool read = real->Start(image, first, second, negative, label);
      calls.push_back(Call{first, second, read});
      return read;
    }
    bool CanPreCheckCentralReading() const override { return real->CanPreCheckCentralReading(); }
  } spy;
  DEC2D_HANDLE h = DEC2D_CreateDecoderHandle();
  ASSERT_NE(h, nullptr);
  DEC2DZarn::DecoderHandle* handle = DEC2DZarn::DecoderHandle::From(h);
  spy.real = &handle->dataMatrixDecoder;
  DEC2DZarn::DecoderSlots slots{};
  slots.regions = handle->slots.regions;
  for (DEC2DZarn::RegionDecoder& d : slots.regions) {
    if (d.lPattern == &handle->dataMatrixDecoder) d.lPattern = &spy;
  }
  handle->InstallDecoders(slots);
  for (double angle : {0.0, 35.0, 200.0}) {
    SCOPED_TRACE(angle);
    const std::string data = DataFor(6);
    testkit::Scene s = Render({6, 5, angle, 0, 0, 0.5, 4, 0, false}, data);
    ASSERT_TRUE(s.ok) << s.error;
    spy.calls.clear();
    spy.calls.reserve(64);
    Captured c;
    DEC2D_ImplementFormatter(h, &c, 0, 0, qrtest::Capture);
    DEC2D_OnTriggerDown(h);
    DEC2D_Main(h, 640, 480, 640, s.frame.pixels.data(), nullptr);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, data);
    auto near = [](const DEC2DZarn::Point& p, const testkit::Point& q) { return std::hypot(p.x - q.x, p.y - q.y) <= 3; };
    int reads = 0;
    for (const Spy::Call& call : spy.calls) {
      if (!call.read) continue;
      ++reads;
      // Both sides meet at the L corner: the first leaves it, the second arrives at it.
      EXPECT_TRUE(near(call.first.start, s.corners[3]));
      EXPECT_TRUE(near(call.second.end, s.corners[3]));
      // Along the two different legs (how far each reaches is the search's business).
      const double ax = call.first.end.x - call.first.start.x, ay = call.first.end.y - call.first.start.y;
      const double bx = call.second.start.x - call.second.end.x, by = call.second.start.y - call.second.end.y;
      EXPECT_LT(std::fabs(ax * bx + ay * by), 0.3 * std::hypot(ax, ay) * std::hypot(bx, by));
    }
    EXPECT_EQ(reads, 1);
  }
  DEC2D_DeleteDecoderHandle(h);
}


// The frame turned clockwise by quarter turns, pixel for pixel (a square frame keeps its size).
std::vector<std::uint16_t> Turned(const std::vector<std::uint16_t>& pixels, int side, int quarters) {
  std::vector<std::uint16_t> out(pixels.size());
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      int tx = x, ty = y;
      for (int q = 0; q < quarters; ++q) {
        const int nx = side - 1 - ty;
        ty = tx;
        tx = nx;
      }
      out[static_cast<std::size_t>(ty) * side + tx] = pixels[static_cast<std::size_t>(y) * side + x];
    }
  }
  return out;
}

struct TurnRow {
  int size;  // zint option_2
  double module, angle, shift, blur;
};

// The same pixels at every quarter turn read alike: small modules at slopes where the finder's
// sides were once judged by which way the frame was held.
TEST_F(DmScenes, ExactQuarterTurnsOfOneFrameAllRead) {
  constexpr int kSide = 480;
  const TurnRow rows[] = {
      {5, 2.5, 7, 0.7, 0},   {5, 2.5, 23, 0.3, 0},  {5, 2.5, 23, 0.5, 0},   {5, 2.5, 23, 0.7, 0.8},
      {6, 2.5, 23, 0, 0},    {7, 2, 15, 0.7, 0},    {12, 2, 7, 0.5, 0},     {12, 2.5, 38, 0.3, 0},
      {9, 2, 0, 0, 0},       {8, 2, 31, 0.5, 0.8},  {10, 2.5, 15, 0.3, 0},  {4, 2, 38, 0, 0.8},
  };
  const char* const texts[] = {"DM 0123456789", "Turned frame 42", "LOT 7781-X EXP 2027"};
  for (const TurnRow& r : rows) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_DATAMATRIX;
    o.data = texts[(r.size + static_cast<int>(r.angle)) % 3];
    o.option_2 = r.size;
    o.module = r.module;
    o.angle = r.angle;
    o.quiet_zone = 2;
    o.blur = r.blur;
    o.noise = r.blur > 0 ? 6 : 0;
    o.seed = static_cast<std::uint32_t>(r.size * 131 + r.angle * 7 + r.shift * 10);
    o.frame_width = kSide;
    o.frame_height = kSide;
    o.centre_x = kSide / 2.0 + r.shift;
    o.centre_y = kSide / 2.0 + r.shift * 0.6;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    for (int q = 0; q < 4; ++q) {
      std::vector<std::uint16_t> turned = Turned(s.frame.pixels, kSide, q);
      const Captured c = qrtest::Read(turned, kSide, kSide);
      EXPECT_EQ(c.calls, 1) << "size " << r.size << " module " << r.module << " angle " << r.angle << " turned "
                            << 90 * q;
      EXPECT_EQ(c.data, o.data) << "size " << r.size << " angle " << r.angle << " turned " << 90 * q;
    }
  }
}

struct StepTwoRow {
  const char* data;
  int size;  // zint option_2
  double module, angle, quietZone, blur, noise, gradient, gradientAngle;
  std::uint32_t seed;
  double x, y;
};

// The frame turned clockwise by quarter turns about a corner of the two-pixel sampling grid: every
// sample the search takes turns onto a sample it takes, so a read that changes with the turn comes
// from a step that looks one way. The row and column that wrap round are paper.
std::vector<std::uint16_t> TurnedOnGrid(const std::vector<std::uint16_t>& pixels, int side, int quarters) {
  std::vector<std::uint16_t> out(pixels.size());
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      int tx = x, ty = y;
      for (int q = 0; q < quarters; ++q) {
        const int nx = (side - ty) % side;
        ty = tx;
        tx = nx;
      }
      out[static_cast<std::size_t>(ty) * side + tx] = pixels[static_cast<std::size_t>(y) * side + x];
    }
  }
  return out;
}

// At the two-pixel search step the same symbol reads at every quarter turn: frames that once read
// only where the L faced one way (the straight-side judge's window sat a pixel towards +x and +y).
TEST_F(DmScenes, TwoPixelStepReadsAlikeAtEveryQuarterTurn) {
  constexpr int kSide = 480;
  const StepTwoRow rows[] = {
      {"DM 0123456789", 8, 4.055, 315.3, 1, 0.5, 6, 0.0, 141, 2285257250u, 240.42, 241.30},
      {"Turned frame 42", 10, 3.029, 2.5, 1, 0.0, 6, 0.3, 338, 2114500819u, 240.14, 241.08},
      {"Turned frame 42", 4, 3.965, 266.4, 2, 1.0, 12, 0.3, 302, 1023793957u, 240.54, 240.76},
      {"Turned frame 42", 7, 2.201, 76.5, 1, 0.5, 12, 0.3, 246, 1142747095u, 241.52, 240.56},
      {"PARCEL-55501", 4, 2.297, 251.7, 1, 0.5, 6, 0.0, 82, 3927095257u, 240.26, 240.86},
      {"DM 0123456789", 3, 4.790, 126.4, 2, 0.0, 0, 0.3, 107, 2934757729u, 241.68, 240.34},
      {"DM 0123456789", 3, 3.707, 86.8, 1, 0.0, 0, 0.0, 229, 1765328802u, 241.06, 240.46},
      {"LOT 7781-X EXP 2027", 5, 4.820, 215.4, 1, 1.0, 12, 0.0, 244, 3918502555u, 241.26, 240.52},
      {"PARCEL-55501", 12, 4.694, 227.4, 2, 0.5, 12, 0.3, 321, 1765808951u, 240.52, 241.64},
      {"DM 0123456789", 4, 2.885, 340.8, 1, 0.0, 0, 0.0, 4, 671658727u, 241.32, 240.12},
      {"DM 0123456789", 12, 2.852, 230.4, 2, 1.0, 6, 0.3, 30, 1620115538u, 240.38, 240.46},
      {"LOT 7781-X EXP 2027", 5, 2.387, 171.6, 1, 0.0, 6, 0.0, 223, 181059065u, 240.86, 241.66},
  };
  for (const StepTwoRow& r : rows) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_DATAMATRIX;
    o.data = r.data;
    o.option_2 = r.size;
    o.module = r.module;
    o.angle = r.angle;
    o.quiet_zone = r.quietZone;
    o.blur = r.blur;
    o.noise = r.noise;
    o.gradient = r.gradient;
    o.gradient_angle = r.gradientAngle;
    o.seed = r.seed;
    o.frame_width = kSide;
    o.frame_height = kSide;
    o.centre_x = r.x;
    o.centre_y = r.y;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    for (int q = 0; q < 4; ++q) {
      std::vector<std::uint16_t> turned = TurnedOnGrid(s.frame.pixels, kSide, q);
      DEC2DZarn::tagDecodeOption option{};
      DEC2DZarn::DefaultDecodeOption(kSide, kSide, 1, 2, option);  // handheld, two-pixel step
      Captured c;
      DEC2D_HANDLE h = qrtest::Handle();
      DEC2D_ImplementFormatter(h, &c, 0, 0, qrtest::Capture);
      DEC2D_OnTriggerDown(h);
      DEC2D_Main(h, kSide, kSide, kSide, turned.data(), &option);
      EXPECT_EQ(c.calls, 1) << r.data << " size " << r.size << " angle " << r.angle << " turned " << 90 * q;
      EXPECT_EQ(c.data, o.data) << r.data << " size " << r.size << " angle " << r.angle << " turned " << 90 * q;
    }
  }
}

}  // namespace
}  // namespace data_matrix_scene_test

namespace data_matrix_scene_test {
namespace {

struct LongRow {
  int size;  // zint option_2: the long extension rectangles
  double module, blur, angle;
};

// The long extension rectangles at two pixels a module, softened as a lens does, at every quarter
// turn: the clock track of a region beside a busy data column once drew the region's clock-edge fit
// a module inward, and the layout that splits the symbol into regions failed.
TEST_F(DmScenes, LongExtensionRectanglesReadAtEveryQuarterTurn) {
  const LongRow rows[] = {
      {33, 2, 0.8, 0},   {33, 2, 0.8, 90},  {33, 2, 0.8, 180},  {33, 2, 0.8, 270},
      {35, 2, 0.8, 0},   {35, 2, 0.8, 90},  {35, 2, 0.8, 180},  {35, 2, 0.8, 270},
      {36, 2, 0.8, 0},   {36, 2, 0.8, 90},  {36, 2, 0.8, 180},  {36, 2, 0.8, 270},
      {35, 2.5, 0.8, 0}, {35, 2.5, 0.8, 90}, {36, 2.5, 0.6, 180}, {34, 2, 0.8, 270},
  };
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  for (const LongRow& r : rows) {
    const dmtest::Matrix probe = dmtest::Encode("1", r.size);
    const DEC2DZarn::DataMatrixVersion* v = dmtest::FindVersion(probe.rows, probe.columns);
    ASSERT_NE(v, nullptr);
    // Text mode: three letters to two codewords, filling most of the size.
    std::string data;
    while (data.size() + 3 <= v->dataCodewords * 3 / 2 - 3) data += alphabet.substr(data.size() % 26, 3);
    testkit::SceneOptions o;
    o.symbology = BARCODE_DATAMATRIX;
    o.data = data;
    o.option_2 = r.size;
    o.module = r.module;
    o.angle = r.angle;
    o.quiet_zone = 1;
    o.blur = r.blur;
    o.seed = static_cast<std::uint32_t>(r.size * 17 + r.angle);
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    const std::string where = std::to_string(probe.rows) + "x" + std::to_string(probe.columns) + " at " +
                              std::to_string(r.module) + " px turned " + std::to_string(r.angle);
    EXPECT_EQ(c.calls, 1) << where;
    EXPECT_EQ(c.data, data) << where;
  }
}

}  // namespace
}  // namespace data_matrix_scene_test
