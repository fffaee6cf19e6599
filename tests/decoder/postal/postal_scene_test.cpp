// Postal symbols photographed by the scene renderer and read through DEC2D_Main as the application
// reads them, with the add-ons installed: data, AIM identifier, code ID, symbology and corners.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../matrix/qr_reader.h"
#include "core/decoder_settings_record.h"
#include "handle/addons.h"
#include "postal/postal_decoder.h"
#include "support/alloc_counter.h"

namespace {

using qrtest::Captured;

DEC2D_HANDLE PostalHandle() {
  static DEC2D_HANDLE handle = [] {
    DEC2D_HANDLE h = qrtest::Handle();
    DEC2D_ADDONS_ImplementSingletonOCR(h);
    return h;
  }();
  return handle;
}

const char* kAllEight =
    R"("read":{"postnet":true,"planet":true,"japanese_postal":true,"netherlands_kix":true,"australian_postal":true,)"
    R"("uk_postal_customer_code":true,"intelligent_mail_barcode":true,"uk_postal_mail_mark":true})";

struct PostalScenes : ::testing::Test {
  void SetUp() override {
    PostalHandle();
    zarn_configuration::SetDefault();
    qrtest::Set(kAllEight);
  }
  static void TearDownTestSuite() { zarn_configuration::SetDefault(); }
};

struct Symbol {
  int symbology;
  const char* data;
  const char* expected;
  char codeId;
  std::uint32_t tag;
};

struct View {
  double module, angle, tilt, blur, noise, gradient;
};

testkit::Scene Render(const Symbol& s, const View& v, bool invert = false) {
  testkit::SceneOptions o;
  o.symbology = s.symbology;
  o.data = s.data;
  o.module = v.module;
  o.angle = v.angle;
  o.tilt_x = v.tilt;
  o.blur = v.blur;
  o.noise = v.noise;
  o.gradient = v.gradient;
  o.gradient_angle = v.angle + 30;
  o.invert = invert;
  o.quiet_zone = 6;
  o.seed = static_cast<std::uint32_t>(v.angle * 7 + v.module * 3);
  return testkit::RenderScene(o);
}

Captured Read(testkit::Scene& s) {
  Captured c;
  DEC2D_HANDLE h = PostalHandle();
  DEC2D_ImplementFormatter(h, &c, 0, 0, qrtest::Capture);
  DEC2D_OnTriggerDown(h);
  DEC2D_Main(h, 640, 480, 640, s.frame.pixels.data(), nullptr);
  return c;
}

double Distance(const DEC2DZarn::Point& p, const testkit::Point& q) { return std::hypot(p.x - q.x, p.y - q.y); }

const Symbol kSymbols[] = {
    {BARCODE_POSTNET, "12345678901", "123456789014", '3', 24},
    {BARCODE_PLANET, "12345678901", "123456789014", '6', 25},
    {BARCODE_JAPANPOST, "15400233-16-4-205", "15400233-16-4-205", '2', 26},
    {BARCODE_KIX, "1231FZ13XHS", "1231FZ13XHS", '1', 27},
    {BARCODE_AUSPOST, "96184209", "1196184209", '4', 28},
    {BARCODE_RM4SCC, "LU178XE1AD", "LU178XE1AD", '7', 28},
    {BARCODE_USPS_IMAIL, "01234567094987654321-01234567891", "0123456709498765432101234567891", '0', 23},
    {BARCODE_MAILMARK, "11210012341234567AB19XY1A", "11210012341234567AB19XY1A ", '8', 29},
};

DEC2DZarn::PostalAddon& Direct() {
  static DEC2DZarn::DecoderSettings settings = DEC2DZarn::DecoderSettingsFromRecord(DEC2D_GetDec2DProperty(PostalHandle()));
  static DEC2DZarn::PostalAddon addon(settings.postal);
  return addon;
}

TEST_F(PostalScenes, DirectProbe) {
  const View views[] = {{2.5, 0, 0, 0.5, 4, 0}, {2, 30, 0, 0.6, 6, 0.2}, {2.2, 90, 0, 0.5, 4, 0},
                        {1.8, 180, 0, 0.5, 4, 0}, {1.5, 270, 10, 0.6, 6, 0.2}};
  for (const Symbol& sym : kSymbols) {
    for (const View& v : views) {
      testkit::Scene s = Render(sym, v);
      DEC2DZarn::GrayImage image{};
      image.pixels = s.frame.pixels.data();
      image.width = 640;
      image.height = 480;
      image.stride = 640;
      DEC2DZarn::Region r{};
      double cx = 0, cy = 0;
      for (int i = 0; i < 4; ++i) cx += s.corners[i].x / 4, cy += s.corners[i].y / 4;
      for (int i = 0; i < 4; ++i) {
        const double dx = s.corners[i].x - cx, dy = s.corners[i].y - cy, n = std::hypot(dx, dy);
        r.corner[i] = DEC2DZarn::Point{int(s.corners[i].x + dx / n * 4 * v.module), int(s.corners[i].y + dy / n * 4 * v.module)};
      }
      DEC2DZarn::DecodedLabel label;
      for (int entry = 0; entry < 2; ++entry) {
        const int got = entry == 0 ? Direct().EntryAsStackCode(image, r, label) : Direct().EntryAsBarCode(image, r, label);
        const auto& t = Direct().Decoder().LastTrace();
        printf("direct sym %d angle %g entry %d: %d tries %u first %u judged %u '%.*s'\n", sym.symbology, v.angle, entry, got,
               t.tries, t.firstEncounters, t.judgments, int(label.DataLength()), label.data);
      }
    }
  }
}

TEST_F(PostalScenes, Probe) {
  const View views[] = {{2.5, 0, 0, 0.5, 4, 0}, {2, 30, 0, 0.6, 6, 0.2}, {2.2, 90, 0, 0.5, 4, 0},
                        {1.8, 180, 0, 0.5, 4, 0}, {1.5, 270, 10, 0.6, 6, 0.2}};
  for (const Symbol& sym : kSymbols) {
    for (const View& v : views) {
      testkit::Scene s = Render(sym, v);
      ASSERT_TRUE(s.ok) << s.error;
      const Captured c = Read(s);
      printf("sym %d angle %g module %g: calls %d data '%s' aim %s id %c tag %u corner0 %d,%d vs %.0f,%.0f\n",
             sym.symbology, v.angle, v.module, c.calls, c.data.c_str(), c.aim, c.codeId ? c.codeId : '?', c.symbology,
             c.region.corner[0].x, c.region.corner[0].y, s.corners[0].x, s.corners[0].y);
    }
  }
}

}  // namespace
