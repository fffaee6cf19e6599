// The linear decoders' settings: every family's settings struct (written from the settings
// description) and the decoder-detail group's helpers.
#pragma once

#include "core/decoder_settings.h"

namespace DEC2DZarn {

enum BarcodeDecodeMode : int { kUseMultiImage = 0, kSimple = 1, kUseMultiImageUseComposition = 2, kUseComposition = 3 };
enum EnableIfPossible : int { kDisable = 0, kEnable = 1, kIfPossible = 2 };

// Polarity gate: does an instance reading light-on-dark (negative) symbols read now?
inline bool PolarityAllows(const DecoderDetailSettings& detail, bool negative) {
  const int p = detail.polarity.Enum();
  if (p == kBoth) return true;
  return negative ? p == kNegative : p == kPositive;
}

}  // namespace DEC2DZarn
