#define ZX_USE_UTF8 1

#include "support/scene.h"

#include "support/camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

namespace scene_test {

namespace {

using testkit::Frame;
using testkit::Point;
using testkit::RenderScene;
using testkit::Scene;
using testkit::SceneOptions;

constexpr double kPi = 3.14159265358979323846;

ZXing::Result ReadWithZxing(const Frame& f) {
  std::vector<std::uint8_t> grey(f.pixels.size());
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(f.pixels[i] >> 2);
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  return ZXing::ReadBarcode(ZXing::ImageView(grey.data(), f.width, f.height, ZXing::ImageFormat::Lum), hints);
}

// The documented camera model, written out step by step: scale about the symbol centre, rotate
// clockwise, tilt about the frame's x then y axis, project through a pinhole.
Point Photograph(const SceneOptions& o, double w, double h, double u, double v) {
  const double a = o.angle * kPi / 180, tx = o.tilt_x * kPi / 180, ty = o.tilt_y * kPi / 180;
  const double x = (u - w / 2) * o.module, y = (v - h / 2) * o.module;
  const double rx = x * std::cos(a) - y * std::sin(a), ry = x * std::sin(a) + y * std::cos(a);
  // Tilt about x: the point (rx, ry, 0) turns so that the upper half (ry < 0) recedes (z > 0).
  const double py = ry * std::cos(tx), pz = -ry * std::sin(tx);
  // Tilt about y: the right half (x > 0) recedes.
  const double qx = rx * std::cos(ty) - pz * std::sin(ty), qz = pz * std::cos(ty) + rx * std::sin(ty);
  const double s = o.focal / (o.focal + qz);
  return {o.centre_x + qx * s, o.centre_y + py * s};
}

// Symbol extent in modules straight from zint, without the kit.
struct ZintSymbol {
  zint_symbol* z = ZBarcode_Create();
  explicit ZintSymbol(const SceneOptions& o) {
    z->symbology = o.symbology;
    z->option_1 = o.option_1;
    z->option_2 = o.option_2;
    z->input_mode = o.input_mode;
    z->output_options = BARCODE_NO_QUIET_ZONES;
    z->show_hrt = 0;
    ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(o.data.data()), static_cast<int>(o.data.size()));
  }
  ~ZintSymbol() { ZBarcode_Delete(z); }
  bool Dark(int r, int c) const { return (z->encoded_data[r][c / 8] >> (c % 8)) & 1; }
};

SceneOptions Qr3(double angle, double tilt_x, double tilt_y) {
  SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.option_2 = 3;  // version 3: 29 x 29 modules
  o.data = "TESTKIT QR VERSION 3";
  o.module = 4;
  o.angle = angle;
  o.tilt_x = tilt_x;
  o.tilt_y = tilt_y;
  return o;
}

TEST(Scene, DistortedQrIsReadBackAndCornersFollowTheCameraModel) {
  struct Case {
    double angle, tilt_x, tilt_y, blur, noise, cx, cy;
  } cases[] = {
      {20, 25, -15, 0.8, 12, 320, 240},
      {20, -20, 30, 1.2, 20, 250.3, 190.7},
      {-160, 10, 10, 0.6, 6, 400, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    SceneOptions o = Qr3(c.angle, c.tilt_x, c.tilt_y);
    o.blur = c.blur;
    o.noise = c.noise;
    o.centre_x = c.cx;
    o.centre_y = c.cy;
    const Scene s = RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    ASSERT_EQ(29, s.symbol_width);
    ASSERT_EQ(29, s.symbol_height);
    ASSERT_EQ(29, s.rows);
    ASSERT_EQ(29, s.cols);

    const ZXing::Result r = ReadWithZxing(s.frame);
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(o.data, r.text());

    const Point unit[4] = {{0, 0}, {29, 0}, {29, 29}, {0, 29}};
    for (int i = 0; i < 4; ++i) {
      const Point want = Photograph(o, 29, 29, unit[i].x, unit[i].y);
      EXPECT_NEAR(want.x, s.corners[i].x, 0.5);
      EXPECT_NEAR(want.y, s.corners[i].y, 0.5);
      // zxing measures the symbol's outline from the pixels: the corners are where the symbol is.
      EXPECT_NEAR(r.position()[i].x, s.corners[i].x, 1.0);
      EXPECT_NEAR(r.position()[i].y, s.corners[i].y, 1.0);
    }
  }
}

// The camera look: the label (symbol and quiet zone) is drawn as before, the ground around it
// varies smoothly about its level within the mottle, and every condition still reads with zxing-cpp.
TEST(Scene, MottledGroundLeavesTheLabelAndStaysWithinItsRange) {
  SceneOptions plain;
  plain.data = "MOTTLE";
  plain.module = 5;
  plain.background = 420;
  SceneOptions mottled = plain;
  mottled.ground_mottle = 100;
  mottled.ground_grain = 12;
  const Scene a = RenderScene(plain), b = RenderScene(mottled);
  ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
  int low = 1023, high = 0, differ = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * 640 + x;
      const bool ground = x < 150 || x > 490 || y < 60 || y > 420;  // clear of this label
      if (ground) {
        low = std::min<int>(low, b.frame.pixels[i]);
        high = std::max<int>(high, b.frame.pixels[i]);
      } else if (std::abs(x - 320) < 60 && std::abs(y - 240) < 60) {
        differ += a.frame.pixels[i] != b.frame.pixels[i];
      }
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GE(low, 320);
  EXPECT_LE(high, 520);
  EXPECT_GT(high - low, 80);  // blots, not a flat grey
  for (const testkit::Condition& c : testkit::CameraConditions()) {
    SceneOptions o = plain;
    testkit::CameraLook(o, c, 3);
    const Scene s = RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(ReadWithZxing(s.frame).text(), "MOTTLE") << c.name;
  }
}

TEST(Scene, EdgesAreAreaCoverageOnThePixelGrid) {
  // Axis-aligned, top-left corner at (100.25, 60.5): the finder's outer edge covers 3/4 of pixel
  // column 100 and half of row 60; pixel (x, y) spans [x, x+1).
  SceneOptions o = Qr3(0, 0, 0);
  o.module = 3;
  o.centre_x = 100.25 + 29 * 3 / 2.0;
  o.centre_y = 60.5 + 29 * 3 / 2.0;
  o.dark = 100;
  o.light = 900;
  const Scene s = RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_NEAR(100.25, s.corners[0].x, 1e-9);
  EXPECT_NEAR(60.5, s.corners[0].y, 1e-9);
  const double span = o.light - o.dark;
  auto ink = [&](int x, int y) { return (o.light - s.frame.At(x, y)) / span; };
  EXPECT_NEAR(0.0, ink(99, 65), 1e-3);
  EXPECT_NEAR(0.75, ink(100, 65), 1.0 / 32);
  EXPECT_NEAR(1.0, ink(101, 65), 1e-3);
  EXPECT_NEAR(0.5, ink(105, 60), 1.0 / 32);
  EXPECT_NEAR(0.75 * 0.5, ink(100, 60), 1.0 / 16);
  EXPECT_NEAR(1.0, ink(101, 61), 1e-3);
  // The finder's 7-module outer square ends at 100.25 + 21 = 121.25: pixel 121 is a quarter dark.
  EXPECT_NEAR(0.25, ink(121, 65), 1.0 / 32);
}

// For every module of zint's matrix, the frame at ModuleCentre shows that module's colour: the
// matrix, its layout and the drawing agree, whatever zint's layout (rows, bind bars, hexagons, dots).
TEST(Scene, ModuleCentresShowTheMatrix) {
  struct Case {
    const char* name;
    int symbology;
    const char* data;
    const char* primary;
    int input_mode;
    int output_options;
  } cases[] = {
      // MaxiCode's modules under the bullseye (within 4.5 modules of its centre) are unused and
      // left light in the matrix; the bullseye is printed there instead.
      {"qr", BARCODE_QRCODE, "MODULE CENTRES", "", DATA_MODE, 0},
      {"datamatrix boxed", BARCODE_DATAMATRIX, "box 123", "", DATA_MODE, BARCODE_BOX},
      {"aztec", BARCODE_AZTEC, "aztec 42", "", DATA_MODE, 0},
      {"micro qr", BARCODE_MICROQR, "12345", "", DATA_MODE, 0},
      {"han xin", BARCODE_HANXIN, "hanxin", "", DATA_MODE, 0},
      {"pdf417", BARCODE_PDF417, "stacked rows", "", DATA_MODE, 0},
      {"code16k bound", BARCODE_CODE16K, "CODE16K 0123456789", "", DATA_MODE, 0},
      {"codablock-f", BARCODE_CODABLOCKF, "CODABLOCK F ROWS 0123456789", "", DATA_MODE, 0},
      {"databar stacked", BARCODE_DBAR_OMNSTK, "0123456789012", "", DATA_MODE, 0},
      {"gs1-128 composite", BARCODE_GS1_128_CC, "[10]ABC123", "[01]09501101530003", GS1_MODE, 0},
      {"maxicode", BARCODE_MAXICODE, "MAXICODE HEXAGONS", "", DATA_MODE, 0},
      {"dotcode", BARCODE_DOTCODE, "DOTCODE", "", DATA_MODE, 0},
      {"royal mail 4-state", BARCODE_RM4SCC, "SN34RD1A", "", DATA_MODE, 0},
      {"upc-a with add-on", BARCODE_UPCA, "01234567890+12", "", DATA_MODE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneOptions o;
    o.symbology = c.symbology;
    o.data = c.data;
    o.primary = c.primary;
    o.input_mode = c.input_mode;
    o.output_options = c.output_options;
    o.module = 5;
    o.angle = 7;
    o.tilt_y = 10;
    o.frame_width = 1400;
    o.frame_height = 1000;
    o.centre_x = 700;
    o.centre_y = 500;
    const Scene s = RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    ASSERT_GT(s.rows, 0);
    const int mid = (o.dark + o.light) / 2;
    int wrong = 0;
    for (int r = 0; r < s.rows; ++r) {
      for (int col = 0; col < s.cols; ++col) {
        if (c.symbology == BARCODE_MAXICODE) {
          const double dv = s.layout.row_top[r] + s.layout.row_height[r] / 2 - 14.4333;
          const double du = col + 0.5 + (r % 2) * 0.5 - 14.5;
          if (du * du + dv * dv < 4.6 * 4.6) continue;
        }
        const Point p = s.ModuleCentre(r, col);
        const bool dark = s.frame.At(static_cast<int>(p.x), static_cast<int>(p.y)) < mid;
        if (dark != s.Module(r, col) && ++wrong <= 3) ADD_FAILURE() << "module " << r << "," << col;
      }
    }
    EXPECT_EQ(0, wrong);
  }
}

// Expected ink of each pixel [x, x+1) of a row crossed by dark intervals.
std::vector<double> Coverage(const std::vector<std::pair<double, double>>& bars, int n) {
  std::vector<double> ink(n, 0);
  for (const auto& [from, to] : bars)
    for (int x = std::max(0, static_cast<int>(from)); x < n && x < to; ++x)
      ink[x] += std::max(0.0, std::min(to, x + 1.0) - std::max(from, double(x)));
  return ink;
}

TEST(Scene, CylinderBendsRowsAndKeepsTheGroundTruth) {
  SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.data = "WRAPPED ON A CYLINDER";
  o.module = 5;
  o.cylinder = 100;
  o.focal = 200;
  Scene s = RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  int wrong = 0;
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.cols; ++c) {
      const Point p = s.ModuleCentre(r, c);
      wrong += (s.frame.At(static_cast<int>(p.x), static_cast<int>(p.y)) < (o.dark + o.light) / 2) != s.Module(r, c);
    }
  }
  EXPECT_EQ(wrong, 0);
  // The top row bows: its middle lies above the line through its ends, and the columns crowd
  // towards the sides.
  const Point left = s.ToFrame(0, 0), middle = s.ToFrame(s.symbol_width / 2, 0), right = s.ToFrame(s.symbol_width, 0);
  EXPECT_LT(middle.y, (left.y + right.y) / 2 - 2);
  EXPECT_LT(s.ToFrame(1, 0).x - left.x, s.ToFrame(s.symbol_width / 2 + 1, 0).x - middle.x);
  o.cylinder = 20;
  EXPECT_FALSE(RenderScene(o).ok);
  o.cylinder = -1;
  EXPECT_FALSE(RenderScene(o).ok);
}

TEST(Scene, LinearWidthsAreZintsBarsAndDrawnToTheSubpixel) {
  struct Case {
    int symbology;
    const char* data;
    double module;
    double spread;
  } cases[] = {
      {BARCODE_CODE128, "Code 128 widths", 2.5, 0},
      {BARCODE_CODE128, "Code 128 widths", 1.7, 0.3},
      {BARCODE_UPCA, "01234567890+12", 1.5, -0.3},
      {BARCODE_CODE39, "CODE39", 3.25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    SceneOptions o;
    o.symbology = c.symbology;
    o.data = c.data;
    o.module = c.module;
    o.spread = c.spread;
    o.centre_x = 320.3;
    const Scene s = RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;

    ZintSymbol z(o);
    ASSERT_EQ(1, z.z->rows);
    std::vector<int> runs;
    for (int col = 0; col < z.z->width; ++col) {
      if (col == 0 || z.Dark(0, col) != z.Dark(0, col - 1)) runs.push_back(0);
      ++runs.back();
    }
    EXPECT_EQ(runs, s.widths);

    // Every bar grows by spread/2 on each side.
    std::vector<std::pair<double, double>> bars;
    double pos = s.corners[0].x;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const double end = pos + runs[i] * o.module;
      if (i % 2 == 0) bars.emplace_back(pos - c.spread / 2 * o.module, end + c.spread / 2 * o.module);
      pos = end;
    }
    const std::vector<double> want = Coverage(bars, o.frame_width);
    const int y = static_cast<int>(s.ModuleCentre(0, 0).y);
    for (int x = 0; x < o.frame_width; ++x) {
      const double ink = (o.light - s.frame.At(x, y)) / double(o.light - o.dark);
      ASSERT_NEAR(want[x], ink, 0.05) << "pixel " << x;
    }
  }
}

TEST(Scene, SpreadGrowsDotsAndHexagonsByHalfOnEachSide) {
  // DotCode dots (diameter 0.8 modules) and their ink with spread: area pi (0.4 + s/2)^2 each.
  for (double spread : {-0.3, 0.0, 0.2}) {
    SCOPED_TRACE(spread);
    SceneOptions o;
    o.symbology = BARCODE_DOTCODE;
    o.data = "DOTS";
    o.module = 7.7;  // dots at varied sub-pixel phases, so their sampling errors average out
    o.centre_x = 321.37;
    o.centre_y = 239.61;
    o.spread = spread;
    const Scene s = RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    const int dots = static_cast<int>(std::count(s.modules.begin(), s.modules.end(), 1));
    double ink = 0;
    for (std::uint16_t v : s.frame.pixels) ink += (o.light - v) / double(o.light - o.dark);
    const double radius = (0.4 + spread / 2) * o.module;
    EXPECT_NEAR(dots * kPi * radius * radius, ink, 0.01 * ink);
  }
}

TEST(Scene, PhotometryInversionGradientBlurNoise) {
  SceneOptions o = Qr3(15, 0, 0);
  const Scene normal = RenderScene(o);
  o.invert = true;
  const Scene inverted = RenderScene(o);
  ASSERT_TRUE(normal.ok && inverted.ok);
  for (std::size_t i = 0; i < normal.frame.pixels.size(); ++i)
    ASSERT_NEAR(o.dark + o.light, normal.frame.pixels[i] + inverted.frame.pixels[i], 1) << i;
  EXPECT_EQ(o.dark, inverted.frame.At(0, 0));

  // Illumination falls by 60% towards the bottom-left; paper keeps its level at the top-right.
  o = Qr3(0, 0, 0);
  o.gradient = 0.6;
  o.gradient_angle = 135;
  const Scene lit = RenderScene(o);
  ASSERT_TRUE(lit.ok);
  EXPECT_NEAR(o.light, lit.frame.At(639, 0), 2);
  EXPECT_NEAR(o.light * 0.4, lit.frame.At(0, 479), 2);
  // Along 135 degrees the ramp spans 640 + 480 pixels of x - y.
  EXPECT_NEAR(o.light * (1 - 0.6 * (319.5 + 10.5) / 1120), lit.frame.At(320, 10), 1);
  EXPECT_LT(lit.frame.At(100, 100), lit.frame.At(110, 100));
  EXPECT_GT(lit.frame.At(100, 100), lit.frame.At(100, 110));

  // Blur: ink is conserved, and across a step the steepest central difference is that of an erf
  // of sigma 2 (widened by the pixel's own box, variance 1/12).
  o = Qr3(0, 0, 0);
  o.module = 8;
  const Scene sharp = RenderScene(o);
  o.blur = 2;
  const Scene blurred = RenderScene(o);
  ASSERT_TRUE(sharp.ok && blurred.ok);
  double ink_sharp = 0, ink_blurred = 0;
  for (std::size_t i = 0; i < sharp.frame.pixels.size(); ++i) {
    ink_sharp += o.light - sharp.frame.pixels[i];
    ink_blurred += o.light - blurred.frame.pixels[i];
  }
  EXPECT_NEAR(ink_sharp, ink_blurred, 1e-3 * ink_sharp);
  const Point finder = blurred.ModuleCentre(3, 0);  // left edge of the top-left finder, mid-height
  const int y = static_cast<int>(finder.y);
  int steepest = 0;
  for (int x = static_cast<int>(blurred.corners[0].x) - 8; x < static_cast<int>(blurred.corners[0].x) + 8; ++x)
    steepest = std::max(steepest, blurred.frame.At(x - 1, y) - blurred.frame.At(x + 1, y));
  const double sigma = std::sqrt(4 + 1.0 / 12);
  EXPECT_NEAR((o.light - o.dark) * std::erf(1 / sigma / std::sqrt(2.0)), steepest, 6);

  // Noise: zero-mean Gaussian of the asked sigma, on plain paper.
  o = Qr3(0, 0, 0);
  o.noise = 15;
  const Scene noisy = RenderScene(o);
  ASSERT_TRUE(noisy.ok);
  double sum = 0, sum2 = 0, n = 0;
  for (int yy = 0; yy < 100; ++yy)
    for (int x = 0; x < 640; ++x, ++n) {
      const double d = noisy.frame.At(x, yy) - o.light;
      sum += d;
      sum2 += d * d;
    }
  EXPECT_NEAR(0, sum / n, 0.2);
  EXPECT_NEAR(15, std::sqrt(sum2 / n), 0.3);
}

TEST(Scene, RandomScenesStayOnTheTenBitScaleAndRepeat) {
  const struct {
    int symbology;
    const char* data;
  } symbols[] = {{BARCODE_QRCODE, "RANDOM"}, {BARCODE_CODE128, "R4ND0M"}, {BARCODE_MAXICODE, "MAXI"},
                 {BARCODE_PDF417, "random"}, {BARCODE_DOTCODE, "dots"}, {BARCODE_DATAMATRIX, "dm"}};
  std::mt19937 rng(7);
  auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  for (int n = 0; n < 120; ++n) {
    SceneOptions o;
    const auto& sym = symbols[n % 6];
    o.symbology = sym.symbology;
    o.data = sym.data;
    o.frame_width = 200;
    o.frame_height = 150;
    o.centre_x = uni(0, 200);
    o.centre_y = uni(0, 150);
    o.module = uni(0.8, 4);
    o.angle = uni(-180, 180);
    o.tilt_x = uni(-45, 45);
    o.tilt_y = uni(-45, 45);
    o.focal = uni(300, 2000);
    o.spread = uni(-0.5, 0.5);
    o.quiet_zone = uni(0, 12);
    o.invert = n % 3 == 0;
    o.dark = static_cast<int>(uni(0, 1023));
    o.light = static_cast<int>(uni(0, 1023));
    o.background = n % 4 == 0 ? -1 : static_cast<int>(uni(0, 1023));
    o.gradient = uni(0, 1);
    o.gradient_angle = uni(0, 360);
    o.blur = uni(0, 3);
    o.noise = uni(0, 300);
    o.seed = static_cast<std::uint32_t>(n);
    const Scene s = RenderScene(o);
    ASSERT_TRUE(s.ok) << n << ": " << s.error;
    ASSERT_EQ(200u * 150u, s.frame.pixels.size());
    EXPECT_LE(*std::max_element(s.frame.pixels.begin(), s.frame.pixels.end()), 1023) << n;
    if (n % 20 == 0) {
      EXPECT_EQ(s.frame.pixels, RenderScene(o).frame.pixels) << n;
      o.seed += 1000;
      EXPECT_NE(s.frame.pixels, RenderScene(o).frame.pixels) << n;
    }
  }
}

TEST(Scene, RefusesWhatItCannotPhotograph) {
  struct Case {
    const char* name;
    void (*change)(SceneOptions&);
    const char* error;  // expected in the message
  } cases[] = {
      {"zint refuses the data", [](SceneOptions& o) { o.symbology = BARCODE_EANX; o.data = "12AB"; }, "Error"},
      {"too much for version 1", [](SceneOptions& o) { o.option_2 = 1; o.data = std::string(100, 'A'); }, "Error"},
      {"unknown symbology", [](SceneOptions& o) { o.symbology = 9999; }, "symbology"},
      {"option zint would replace", [](SceneOptions& o) { o.symbology = BARCODE_AZTEC; o.option_1 = 9; }, "Warning"},
      {"module size", [](SceneOptions& o) { o.module = 0; }, "module"},
      {"tilt", [](SceneOptions& o) { o.tilt_x = 90; }, "tilt"},
      {"behind the camera", [](SceneOptions& o) { o.tilt_y = 80; o.focal = 50; o.module = 10; }, "behind"},
      {"spread", [](SceneOptions& o) { o.spread = 1; }, "spread"},
      {"level", [](SceneOptions& o) { o.light = 1024; }, "levels"},
      {"blur", [](SceneOptions& o) { o.blur = std::nan(""); }, "blur"},
      {"colour code", [](SceneOptions& o) { o.symbology = BARCODE_ULTRA; }, "Ultracode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneOptions o;
    o.data = "REFUSE";
    c.change(o);
    const Scene s = RenderScene(o);
    EXPECT_FALSE(s.ok);
    EXPECT_NE(std::string::npos, s.error.find(c.error)) << s.error;
  }
}

}  // namespace

}  // namespace scene_test

#undef ZX_USE_UTF8
