#include "support/scene.h"
#include "support/image_io.h"
#include <gtest/gtest.h>
TEST(Scene, Smoke) {
  testkit::SceneOptions o; o.data = "HELLO WORLD"; o.option_2 = 3; o.angle = 20; o.tilt_x = 20; o.tilt_y = -15; o.blur = 0.8; o.noise = 10;
  auto s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  testkit::WritePng(s.frame, "/tmp/kitprobe/qr.png");
}
