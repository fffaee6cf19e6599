// Postal symbols photographed by the scene renderer and read through DEC2D_Main as the application
// reads them, with the add-ons installed: data, AIM identifier, code ID, symbology and corners.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../matrix/qr_reader.h"
#include "handle/addons.h"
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

TEST_F(PostalScenes, ProbeIntelligentMail) {
  const Symbol imb{BARCODE_USPS_IMAIL, "01234567094987654321-01234567891", "0123456709498765432101234567891", '0', 23};
  testkit::Scene s = Render(imb, View{4, 0, 0, 0.5, 4, 0});
  ASSERT_TRUE(s.ok) << s.error;
  const Captured c = Read(s);
  EXPECT_EQ(c.calls, 1);
  EXPECT_EQ(c.data, imb.expected);
}

}  // namespace
