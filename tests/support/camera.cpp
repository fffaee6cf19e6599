/*
 * Holds a fixed table of named viewing conditions and turns one of them, with a seed, into scene
 * options. Lighting is the same for all; grain and gradient direction follow from the seed, so a
 * scene can be repeated.
 */
#include "support/camera.h"

namespace testkit {

const std::vector<Condition>& CameraConditions() {
  static const std::vector<Condition> conditions = {
      {"base", 0.8, 8, 0, 0},      {"blur0", 0, 8, 0, 0},       {"blur1.5", 1.5, 8, 0, 0},
      {"noise0", 0.8, 0, 0, 0},    {"noise16", 0.8, 16, 0, 0},  {"sharp_clean", 0, 0, 0, 0},
      {"rot15", 0.8, 8, 15, 0},    {"rot30", 0.8, 8, 30, 0},    {"rot45", 0.8, 8, 45, 0},
      {"rot90", 0.8, 8, 90, 0},    {"rot135", 0.8, 8, 135, 0},  {"rot180", 0.8, 8, 180, 0},
      {"tilt20", 0.8, 8, 0, 20},   {"tilt35", 0.8, 8, 0, 35},
  };
  return conditions;
}

void CameraLook(SceneOptions& o, const Condition& c, std::uint32_t seed) {
  o.blur = c.blur;
  o.noise = c.noise;
  o.angle = c.angle;
  o.tilt_x = c.tilt_x;
  o.light = 820;
  o.dark = 130;
  o.background = 420;
  o.ground_mottle = 110;
  // Ranges from 14 to 24; seed 12 gives 15.
  o.ground_grain = 14 + seed % 11;
  o.gradient = 0.35;
  // Whole degrees from 0 to 359; seed 12 gives 804 modulo 360, which is 84.
  o.gradient_angle = static_cast<double>((seed * 67) % 360);
  o.seed = seed;
}

}  // namespace testkit
