// Data Matrix scenes shared by the decoder and handle tests.
#pragma once

#include <string>

#include "support/scene.h"

namespace dmtest {

// A zint Data Matrix of the given size (zint's option_2) wrapped round an upright cylinder, turned
// by `angle` degrees before the wrap.
inline testkit::Scene CylinderScene(const std::string& data, int size, double module, double radius,
                                    double angle = 0) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_DATAMATRIX;
  o.data = data;
  o.option_2 = size;
  o.module = module;
  o.cylinder = radius;
  o.angle = angle;
  o.blur = 0.5;
  o.noise = 4;
  o.quiet_zone = 4;
  return testkit::RenderScene(o);
}

}  // namespace dmtest
