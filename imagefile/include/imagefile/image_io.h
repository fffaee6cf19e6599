// Image files in and out of a Frame: the test kit, the host decoding tool and the stand-in camera
// read pictures through these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imagefile/frame.h"

namespace imagefile {

// Pictures larger than kMaxPictureSide a side are refused; those larger than kMaxKeptSide a side
// are area-averaged down to fit kMaxKeptSide x kMaxKeptSide (keeping their aspect) while they are
// read, so that a picture costs memory for what is kept, not for what its header claims.
constexpr int kMaxPictureSide = 16384;
constexpr int kMaxKeptSide = 4096;

// Loads PNG (libpng), JPEG (libjpeg-turbo) or binary PGM (P5), chosen by the file's signature,
// at the file's own size up to kMaxKeptSide a side. Colour becomes grey with the Rec. 601 weights
// on the stored values (as JPEG's Y), alpha is ignored; a CMYK JPEG's inks (stored inverted when
// it has an Adobe marker) are first taken off white paper to RGB.
// Samples become 10-bit: 8-bit (and expanded 1/2/4-bit) values are multiplied by 4, 16-bit PNG
// values are shifted right by 6; a PGM with maxval 255 is multiplied by 4, maxval 1023 is taken
// as is, any other maxval is rescaled to 0..1023 with rounding. Returns false (and leaves `out`
// untouched) for a missing, truncated or unsupported file and for anything but a regular file.
bool LoadImageFile(const std::string& path, Frame& out);

// LoadImageFile for a program that reads picture after picture: the working buffers are sized
// once from each header and kept, and a loaded picture is swapped into `out`, whose old storage
// becomes the next picture's. Pictures of one size then cost no allocation at all.
class PictureReader {
 public:
  bool Load(const std::string& path, Frame& out);

 private:
  std::vector<std::uint16_t> samples_;  // the picture being read, 10-bit
  std::vector<std::uint16_t> row_, across_;
  std::vector<std::uint64_t> sums_;
  std::vector<unsigned char> bytes_;  // one row of the file's own samples
};

// Writes the frame as a 16-bit binary PGM with maxval 1023: exact, LoadImageFile reads it back.
bool WritePgm(const Frame& frame, const std::string& path);

// Writes an 8-bit grey PNG (samples divided by 4), for viewing a scene.
bool WritePng(const Frame& frame, const std::string& path);

}  // namespace imagefile
