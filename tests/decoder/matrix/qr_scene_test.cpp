// QR Code and Micro QR photographed by the scene renderer, read through DEC2D_Main: data, AIM
// identifier, code ID, corners and polarity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "matrix/qr_tables.h"
#include "qr_reader.h"
#include "support/alloc_counter.h"

namespace {

using qrtest::Captured;

struct QrScenes : ::testing::Test {
  void SetUp() override {
    qrtest::Handle();
    zarn_configuration::SetDefault();
  }
  static void TearDownTestSuite() { zarn_configuration::SetDefault(); }
};

struct SceneRow {
  int symbology;
  int version;  // zint option_2; 0 = smallest
  double module;
  double angle;
  double tiltX, tiltY;
  double blur, noise, gradient;
  bool invert;
};

testkit::Scene Render(const SceneRow& r, const std::string& data, int level = 2) {
  testkit::SceneOptions o;
  o.symbology = r.symbology;
  o.data = data;
  o.option_1 = level;
  o.option_2 = r.version;
  o.module = r.module;
  o.angle = r.angle;
  o.tilt_x = r.tiltX;
  o.tilt_y = r.tiltY;
  o.blur = r.blur;
  o.noise = r.noise;
  o.gradient = r.gradient;
  o.gradient_angle = r.angle + 30;
  o.invert = r.invert;
  o.quiet_zone = 4;
  o.seed = static_cast<std::uint32_t>(r.version * 7 + r.angle);
  return testkit::RenderScene(o);
}

// Bytes that fill most of the symbol at level M.
std::string DataFor(int version) {
  std::string s = "QR " + std::to_string(version) + ":";
  const int bytes = DEC2DZarn::QRCodeModel2ErrorCorrectTable::versions[version - 1][1].data - 4;
  for (int i = 0; static_cast<int>(s.size()) < bytes; ++i) s.push_back(static_cast<char>('a' + (i * 7 + version) % 26));
  return s;
}

double Distance(const DEC2DZarn::Point& p, const testkit::Point& q) { return std::hypot(p.x - q.x, p.y - q.y); }

TEST_F(QrScenes, Model2ScenesReadWithDataIdentifierAndCorners) {
  const SceneRow rows[] = {
      {BARCODE_QRCODE, 1, 4.0, 0, 0, 0, 0.6, 6, 0, false},     {BARCODE_QRCODE, 2, 3.5, 30, 0, 0, 0.7, 8, 0.2, false},
      {BARCODE_QRCODE, 3, 4.2, 90, 0, 0, 0.7, 8, 0, false},    {BARCODE_QRCODE, 4, 3.3, 180, 10, 0, 0.8, 8, 0.3, false},
      {BARCODE_QRCODE, 5, 3.0, 270, 0, 15, 0.6, 6, 0, false},  {BARCODE_QRCODE, 7, 3.0, 10, 20, 0, 0.7, 8, 0.2, false},
      {BARCODE_QRCODE, 10, 2.5, 0, 0, 0, 0.6, 6, 0, false},    {BARCODE_QRCODE, 15, 2.5, 45, 0, 0, 0.6, 6, 0, false},
      {BARCODE_QRCODE, 25, 2.1, 0, 0, 0, 0.5, 4, 0, false},    {BARCODE_QRCODE, 40, 2.0, 0, 0, 0, 0.4, 3, 0, false},
      {BARCODE_QRCODE, 3, 4.0, 20, 0, 0, 0.7, 8, 0, true},
  };
  for (const SceneRow& r : rows) {
    SCOPED_TRACE(testing::Message() << "version " << r.version << " angle " << r.angle << " tilt " << r.tiltX << "/"
                                    << r.tiltY << (r.invert ? " inverted" : ""));
    if (r.invert) qrtest::Set(R"("readable_medium":{"positive_and_negative_codes":{"qr_code":"BOTH"}})");
    const std::string data = DataFor(r.version);
    testkit::Scene s = Render(r, data);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, data);
    EXPECT_STREQ(c.aim, "]Q1");
    EXPECT_EQ(c.codeId, 'u');
    EXPECT_EQ(c.negative, r.invert);
    EXPECT_TRUE(c.qualityValid);
    for (int i = 0; i < 4; ++i) EXPECT_LT(Distance(c.region.corner[i], s.corners[i]), 2.5 * r.module + 2) << i;
    zarn_configuration::SetDefault();
  }
}

TEST_F(QrScenes, MicroQrScenesReadPlainAndInverted) {
  struct Row {
    int version, level;
    const char* data;
    double module, angle;
    bool invert;
  };
  const Row rows[] = {
      {1, 1, "12345", 5.0, 0, false},         {2, 1, "AB12", 4.0, 30, false},
      {3, 2, "MICRO 3M", 4.0, 90, false},     {4, 1, "abcdefghijkl", 3.5, 200, false},
      {4, 3, "0123456789", 3.0, 270, false},  {3, 1, "Hi there!", 4.0, 15, true},
  };
  qrtest::Set(R"("read":{"micro_qr":true},"readable_medium":{"positive_and_negative_codes":{"qr_code":"BOTH"}})");
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "M" << r.version << " " << r.data << " angle " << r.angle);
    const SceneRow scene{BARCODE_MICROQR, r.version, r.module, r.angle, 0, 0, 0.7, 8, 0.2, r.invert};
    testkit::Scene s = Render(scene, r.data, r.level);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, r.data);
    EXPECT_STREQ(c.aim, "]Q1");
    EXPECT_EQ(c.codeId, 'j');
    EXPECT_EQ(c.negative, r.invert);
    for (int i = 0; i < 4; ++i) EXPECT_LT(Distance(c.region.corner[i], s.corners[i]), 2.5 * r.module + 2) << i;
  }
}

}  // namespace
