// The decoders' tests were tuned on the kit's frames: a faster renderer must draw the same pixels.
// Each row is a scene and the FNV-1a hash of its frame as the renderer drew it when recorded.
#include "support/scene.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scene_frames_test {
namespace {

using testkit::SceneOptions;

// Folds the size and then the pixels into one 64-bit value. The size goes first so that equal
// pixel runs in different shapes, say 2x3 and 3x2, hash differently. Changing the constants, the
// order or the bytes fed in invalidates the recorded hashes.
std::uint64_t Hash(const testkit::Frame& f) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint32_t v) {
    // Shifting takes the low byte first whatever the host's byte order: 0x0123 feeds 0x23, 0x01,
    // 0, 0.
    for (int b = 0; b < 4; ++b) {
      h ^= (v >> (8 * b)) & 0xff;
      // The product wraps modulo 2^64, which is well defined for unsigned types.
      h *= 1099511628211ull;
    }
  };
  mix(static_cast<std::uint32_t>(f.width));
  mix(static_cast<std::uint32_t>(f.height));
  // Each 16-bit pixel is widened to 32 bits, and its two zero bytes still cause multiplications,
  // so skipping them would change the result.
  for (std::uint16_t p : f.pixels) mix(p);
  return h;
}

struct Case {
  const char* name;
  SceneOptions options;
  std::uint64_t hash;
};

// Fields not set here keep the defaults of SceneOptions, so a changed default can alter recorded
// frames. The centre has fractional coordinates, close to but not at the middle (160, 120).
SceneOptions Base(int symbology, const char* data, double module) {
  SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = module;
  o.frame_width = 320;
  o.frame_height = 240;
  o.centre_x = 160.5;
  o.centre_y = 118.25;
  return o;
}

// Works on its own copy, so one base can serve many rows unchanged. The callable must take its
// argument by reference, or its edits are lost.
template <typename F>
SceneOptions With(SceneOptions o, F change) {
  change(o);
  return o;
}

std::vector<Case> Cases() {
  const SceneOptions qr = Base(BARCODE_QRCODE, "FRAME HASH", 3.3);
  const SceneOptions code128 = With(Base(BARCODE_CODE128, "Frame 42", 1.7), [](SceneOptions& o) { o.bar_height = 30; });
  // Only the height changes: centre_y stays 118.25, which is 11.75 above the new middle of 130.
  const SceneOptions maxi = With(Base(BARCODE_MAXICODE, "MAXI FRAME", 6.5), [](SceneOptions& o) { o.frame_height = 260; });
  return {
      {"qr_flat", qr, 0x4f66068001b109f4ull},
      {"qr_turned_tilted", With(qr, [](SceneOptions& o) { o.angle = 23; o.tilt_x = 25; o.tilt_y = -18; o.focal = 500; }), 0xec4ccc5ecbb1feedull},
      {"qr_cylinder", With(qr, [](SceneOptions& o) { o.cylinder = 90; o.angle = -7; }), 0x5b5ae90db74bb82eull},
      {"qr_cylinder_tilt_blur", With(qr, [](SceneOptions& o) { o.cylinder = 140; o.tilt_y = 20; o.blur = 0.9; }), 0x3e3dd9611e94127cull},
      {"qr_blur_noise", With(qr, [](SceneOptions& o) { o.blur = 1.3; o.noise = 12; o.seed = 77; }), 0xc733b488832a9a1aull},
      {"qr_gradient", With(qr, [](SceneOptions& o) { o.gradient = 0.6; o.gradient_angle = 135; }), 0x32e88dec1135349eull},
      {"qr_gradient_noise", With(qr, [](SceneOptions& o) { o.gradient = 0.3; o.gradient_angle = -20; o.noise = 30; }), 0x0e568eaa6ecbd7edull},
      {"qr_invert_background", With(qr, [](SceneOptions& o) { o.invert = true; o.background = 400; o.quiet_zone = 2.5; }), 0x68e2af57556ce121ull},
      {"qr_spread_clipped", With(qr, [](SceneOptions& o) { o.spread = 0.35; o.centre_x = 20; o.module = 4.1; }), 0xc68c1f1a65c784edull},
      {"qr_thin_ink_levels", With(qr, [](SceneOptions& o) { o.spread = -0.4; o.dark = 5; o.light = 1020; o.noise = 40; }), 0x2ebb0526fc5249b7ull},
      {"code128_flat", code128, 0x1be7c42978599c7full},
      {"code128_cylinder_gradient", With(code128, [](SceneOptions& o) { o.cylinder = 120; o.gradient = 0.5; o.gradient_angle = 10; o.blur = 0.6; }), 0x7561ed39aadd7abeull},
      {"code128_tilted_noise", With(code128, [](SceneOptions& o) { o.tilt_y = 40; o.angle = 3; o.noise = 6; o.spread = 0.2; }), 0x2ffb203c547ad1bfull},
      {"ean13_background", With(Base(BARCODE_EANX, "501234567890", 2.2), [](SceneOptions& o) { o.background = 60; o.quiet_zone = 1; }), 0x58b03062cf0dda4dull},
      {"maxicode", maxi, 0x2c560a2eb7bc58dcull},
      {"maxicode_cylinder_blur", With(maxi, [](SceneOptions& o) { o.cylinder = 150; o.blur = 1.1; o.spread = 0.2; }), 0x8961c1c01c0b75efull},
      {"maxicode_tilt_invert", With(maxi, [](SceneOptions& o) { o.tilt_x = -30; o.invert = true; o.noise = 9; }), 0xf2d27561974a1d16ull},
      {"aztec_cylinder", With(Base(BARCODE_AZTEC, "AZTEC FRAME HASH", 3.1), [](SceneOptions& o) { o.cylinder = 70; o.angle = 40; }), 0x7c101e5a0b4edaedull},
      {"datamatrix_spread", With(Base(BARCODE_DATAMATRIX, "DM 1234", 5.5), [](SceneOptions& o) { o.spread = -0.3; o.angle = 12; o.blur = 2; }), 0x1574701840345068ull},
      {"pdf417_tilt", With(Base(BARCODE_PDF417, "PDF FRAME", 1.6), [](SceneOptions& o) { o.tilt_x = 35; o.focal = 400; }), 0xe94f25a6bc67ea83ull},
      {"dotcode", With(Base(BARCODE_DOTCODE, "DOTS", 4.2), [](SceneOptions& o) { o.spread = 0.15; o.cylinder = 200; }), 0xd0ecdf5a668022a3ull},
      {"qr_full_frame", With(Base(BARCODE_QRCODE, "FULL", 9), [](SceneOptions& o) {
         o.frame_width = testkit::kFrameWidth;
         o.frame_height = testkit::kFrameHeight;
         // Must follow the two size assignments, since it reads them back. Dividing by 2.0 keeps
         // the half for an odd size.
         o.centre_x = o.frame_width / 2.0;
         o.centre_y = o.frame_height / 2.0;
         o.blur = 1;
         o.noise = 5;
       }), 0x2a13578e8eab170eull},
  };
}

TEST(SceneFrames, SameOptionsDrawTheRecordedFrames) {
  // Noisy rows can match only if the noise repeats exactly from run to run for the same options
  // and seed.
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const testkit::Scene s = testkit::RenderScene(c.options);
    // A failed render ends the whole test here, so later rows don't run.
    ASSERT_TRUE(s.ok) << s.error;
    // A mismatch lets the loop go on, so one run reports each differing row, with the trace giving
    // its name. The hash shows that a frame changed, not where.
    EXPECT_EQ(Hash(s.frame), c.hash);
  }
}

}  // namespace
}  // namespace scene_frames_test
