// Every settings group the linear decoders read, gathered once by whoever builds the decoder.
#pragma once

#include "linear/settings.h"

namespace DEC2DZarn {

struct LinearProperty {
  // The 39 read switches of the linear and postal symbologies that keep a walk going past an
  // empty scan line.
  static constexpr unsigned kReadSwitches = 39;

  DecoderDetailGroup detail;
  Code128Group code128;
  Gs1_128Group gs1_128;
  CodablockFGroup codablockF;
  Code39Group code39;
  Code93Group code93;
  CodabarGroup codabar;
  TwoOfFiveGroup twoOfFive;
  SettingRef readSwitches[kReadSwitches];
};

}  // namespace DEC2DZarn
