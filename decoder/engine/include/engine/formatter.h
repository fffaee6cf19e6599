// The result hook inside the decoder handle: hands one label to the application's callback.
#pragma once

#include <cstdint>

#include "core/value_types.h"
#include "engine/dec2d_types.h"

namespace DEC2DZarn {

struct DecoderSettings;
class DecodedLabel;

struct Formatter {
  const DecoderSettings* settings;  // the tilt of the reading angle
  void* context;
  std::uint32_t spare1;
  std::uint32_t spare2;
  DEC2D_Callback callback;

  // The callback's answer; 0 when no callback is installed.
  bool Output(const DecodedLabel& label) const;
  // Reading angle of a label in degrees, -180..179, with the tilt setting added.
  int CalcAngle(const DecodedLabel& label) const;
  // The same for bare corners and tilt.
  static int CalcAngle(const Region& corners, int tilt);
};

}  // namespace DEC2DZarn
