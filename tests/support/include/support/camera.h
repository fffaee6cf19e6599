// The look of a reader's camera on a real desk, shared by the decoders' scene tables and the
// read-rate grids: a white label on a grey, mottled ground, light falling off across the frame, and
// the conditions the grids vary one at a time from blur 0.8 px / noise 8 / upright.
#pragma once

#include <cstdint>
#include <vector>

#include "support/scene.h"

namespace testkit {

struct Condition {
  const char* name;
  double blur;
  double noise;
  double angle;   // degrees, clockwise on screen
  double tilt_x;  // degrees, out of plane
};

// The base condition first, then one change each.
const std::vector<Condition>& CameraConditions();

// Ground, label and light on top of what the caller set (symbology, data, module, quiet zone):
// condition's blur, noise, angle and tilt; seed chooses the ground's blots, the light's direction
// and the noise.
void CameraLook(SceneOptions& o, const Condition& c, std::uint32_t seed);

}  // namespace testkit
