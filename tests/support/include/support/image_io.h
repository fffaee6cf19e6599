// The test kit reads and writes pictures through the host image library.
#pragma once

#include "imagefile/image_io.h"
#include "support/frame.h"

namespace testkit {

using imagefile::kMaxKeptSide;
using imagefile::kMaxPictureSide;
using imagefile::LoadImageFile;
using imagefile::WritePgm;
using imagefile::WritePng;

}  // namespace testkit
