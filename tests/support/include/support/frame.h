// The grey frame of the test kit: the host image library's, and a filled one.
#pragma once

#include "imagefile/frame.h"

namespace testkit {

using imagefile::Frame;
using imagefile::kFrameHeight;
using imagefile::kFrameWidth;
using imagefile::kMaxSample;

// A frame filled with one level (clamped to 0..1023).
Frame Blank(int level, int width = kFrameWidth, int height = kFrameHeight);

}  // namespace testkit
