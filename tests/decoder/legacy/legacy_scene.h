// What the legacy engine's scene tests share: MaxiCode scenes, a settings source with fixed
// answers, and handing a frame to the engine.
#pragma once

#include <string>

#include "legacy/decode_driver.h"
#include "legacy/engine.h"
#include "legacy/settings_getters.h"
#include "support/camera.h"
#include "support/scene.h"

namespace legacy_test {

// A mode 4 MaxiCode symbol of `data` photographed at `module` pixels a module, turned by `angle`.
inline testkit::Scene MaxiScene(const std::string& data, double module, double angle = 0, double noise = 0,
                                double blur = 0) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_MAXICODE;
  o.option_1 = 4;
  o.data = data;
  o.module = module;
  o.angle = angle;
  o.noise = noise;
  o.blur = blur;
  return testkit::RenderScene(o);
}

// `o` (symbol, module, quiet zone) photographed as the camera kit's grids do: its look under the
// named condition, the k-th frame's seed and small shifts of place and angle.
inline testkit::Scene CameraScene(testkit::SceneOptions o, const char* condition, int k) {
  const auto& conditions = testkit::CameraConditions();
  std::size_t index = 0;
  while (index < conditions.size() && std::string(conditions[index].name) != condition) ++index;
  if (index == conditions.size()) return testkit::Scene{};
  const std::uint32_t seed = static_cast<std::uint32_t>(k * 7919 + static_cast<int>(index) * 104729 + o.module * 1000);
  testkit::CameraLook(o, conditions[index], seed);
  o.centre_x += (k % 5) * 3.3 - 6.6;
  o.centre_y += (k % 3) * 2.7 - 2.7;
  o.angle += (k % 4) * 0.7 - 1.0;
  return testkit::RenderScene(o);
}

// The symbologies a test switches on (none by default) and any length accepted.
class Settings final : public legacy::LegacySettingsSource {
 public:
  bool qr = false, maxi = false, aztec = false, hanxin = false;
  bool Flag(legacy::LegacyFlag which) const override {
    switch (which) {
      case legacy::LegacyFlag::kQrCode: return qr;
      case legacy::LegacyFlag::kMaxiCode: return maxi;
      case legacy::LegacyFlag::kAztecCode: return aztec;
      case legacy::LegacyFlag::kChineseSensible: return hanxin;
      default: return false;
    }
  }
  bool Lengths(legacy::LegacyLengths, legacy::LegacyLengthRecord& out) const override {
    out = {0, {}, 1, 8000};
    return true;
  }
};

// The frame becomes the engine's image, with its per-image state and decode regions reset.
inline void UseFrame(const testkit::Frame& f) {
  legacy::Engine().decode_image_info.image = legacy::Engine().decode_image_info.orig_image = f.pixels.data();
  legacy::Engine().decode_image_info.width = f.width;
  legacy::Engine().decode_image_info.height = f.height;
  legacy::reset_multi01();
  legacy::calc_decode_regions();
}

}  // namespace legacy_test
