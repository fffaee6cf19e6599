// Postal symbols in the camera kit's frames (a white label on a mottled ground, light falling off),
// read by the host image decoder with all eight postal codes on, the first label taken as a single
// read takes it.
#include <gtest/gtest.h>

#include <string>

#include "support/camera.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace postal_camera_test {
namespace {

const char* kAllEight =
    R"(set "read":{"postnet":true,"planet":true,"japanese_postal":true,"netherlands_kix":true,"australian_postal":true,)"
    R"("uk_postal_customer_code":true,"intelligent_mail_barcode":true,"uk_postal_mail_mark":true})";

struct PostalCamera : ::testing::Test {
  static readerd_decode::DecodeReader& Reader() {
    static readerd_decode::DecodeReader* reader = [] {
      auto* r = new readerd_decode::DecodeReader;
      const std::string reply = r->Command(kAllEight);
      EXPECT_FALSE(reply.empty() || reply[0] != '\x06') << "settings refused";
      return r;
    }();
    return *reader;
  }
  // The first label's data, empty without one.
  static std::string Read(testkit::Scene& s) {
    const auto labels = Reader().Decode(s.frame.pixels, true);
    return labels.empty() ? std::string() : labels[0].data;
  }
};

const testkit::Condition& Named(const char* name) {
  for (const auto& c : testkit::CameraConditions())
    if (std::string(c.name) == name) return c;
  ADD_FAILURE() << "no condition " << name;
  return testkit::CameraConditions()[0];
}

std::size_t IndexOf(const char* name) {
  const auto& all = testkit::CameraConditions();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (std::string(all[i].name) == name) return i;
  return 0;
}

// Frame k of a read-rate grid cell, drawn as the grid draws it.
testkit::Scene GridFrame(int symbology, const char* data, double pitch, const char* condition, int k) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = pitch / 2;
  o.quiet_zone = 8;
  const auto seed = static_cast<std::uint32_t>(k * 7919 + IndexOf(condition) * 104729 + pitch * 1000);
  testkit::CameraLook(o, Named(condition), seed);
  o.centre_x += (k % 5) * 3.3 - 6.6;
  o.centre_y += (k % 3) * 2.7 - 2.7;
  o.angle += (k % 4) * 0.7 - 1.0;
  return testkit::RenderScene(o);
}

// KIX carries no check: a joined line that lost the four bars of an end character once read as the
// shorter text ("2500GG3025", "1231FZ1"). The bars between the tracked ends must agree with the
// string. A miss is allowed; a short text is not.
TEST_F(PostalCamera, KixCutAtAnEndIsNotReadShort) {
  const struct {
    const char* data;
    double pitch;
    const char* condition;
  } cells[] = {{"2500GG30250", 6, "rot15"}, {"1231FZ13XHS", 5, "rot30"}};
  for (const auto& cell : cells) {
    for (int k = 0; k < 9; ++k) {
      testkit::Scene s = GridFrame(BARCODE_KIX, cell.data, cell.pitch, cell.condition, k);
      ASSERT_TRUE(s.ok) << s.error;
      const std::string text = Read(s);
      if (text.empty()) continue;
      EXPECT_EQ(text, cell.data) << cell.pitch << " " << cell.condition << " frame " << k;
    }
  }
}

}  // namespace
}  // namespace postal_camera_test
