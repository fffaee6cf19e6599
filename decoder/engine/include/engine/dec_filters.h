// Separable minimum, maximum and box-mean filters that work in place on 16-bit grey images.
#pragma once

#include "core/value_types.h"

namespace DEC2DZarn {

class DecFilters {
 public:
  // Whole-image forms: the window is anchored at its first sample (forward direction).
  static void BlackBold(GrayImage& image, unsigned diameterX, unsigned diameterY);
  static void WhiteBold(GrayImage& image, unsigned diameterX, unsigned diameterY);
  static void Average(GrayImage& image, unsigned diameterX, unsigned diameterY);

  // Window forms over [left, right] x [top, bottom]; reverse anchors the window at its last sample.
  // The window is clipped to the image.
  static void BlackBoldCenter(GrayImage& image, int left, int top, int right, int bottom, unsigned diameterX,
                              unsigned diameterY, bool reverse);
  static void WhiteBoldCenter(GrayImage& image, int left, int top, int right, int bottom, unsigned diameterX,
                              unsigned diameterY, bool reverse);
  static void AverageCenter(GrayImage& image, int left, int top, int right, int bottom, unsigned diameterX,
                            unsigned diameterY);
};

}  // namespace DEC2DZarn
