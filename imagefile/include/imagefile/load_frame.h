// Pictures fitted into the camera's frame: what the host decoding tool reads and what the stand-in
// camera serves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imagefile/image_io.h"

namespace imagefile {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Loads PNG, PGM or JPEG into a 640 x 480 frame of 10-bit samples: 8-bit samples are scaled to the
// 10-bit range, a larger image is scaled down to fit and a smaller one centred on its border colour.
bool LoadFrame(const std::string& path, std::vector<std::uint16_t>& frame);
// The same with the picture first turned clockwise by quarterTurns quarters (0..3).
bool LoadFrame(const std::string& path, std::vector<std::uint16_t>& frame, int quarterTurns);
// The picture as the reader's camera would see that label (readerd-decode, the stand-in camera):
// centred on its paper (the picture's light level, or its dark level when light print stands on a
// dark ground) with a margin of it when print reaches the picture's edge; a small drawing without
// grey levels enlarged by a whole factor until its finest bars are about kMaxEnlargement pixels wide
// and given a lens's blur.
// A larger picture is scaled down to fit as LoadFrame does.
bool LoadCameraFrame(const std::string& path, std::vector<std::uint16_t>& frame, int quarterTurns = 0);
constexpr int kMaxEnlargement = 4;

// LoadFrame and LoadCameraFrame for a program that reads picture after picture: the picture and the
// working buffers stay with the loader from one to the next.
class FrameLoader {
 public:
  bool Load(const std::string& path, std::vector<std::uint16_t>& frame, int quarterTurns = 0);
  bool LoadCamera(const std::string& path, std::vector<std::uint16_t>& frame, int quarterTurns = 0);

 private:
  bool LoadTurned(const std::string& path, int quarterTurns);

  PictureReader reader_;
  Frame picture_;
  std::vector<std::uint16_t> work_;
};

// What LoadCameraFrame takes from a picture: its dark and light levels (2nd and 98th percentile),
// the paper it stands on, whether print reaches its border, whether it is a drawing of two levels
// and the width of its finest bars or spaces along the rows.
struct View {
  std::uint16_t dark = 0, light = 0, paper = 0;
  bool lightOnDark = false;
  bool busyBorder = false;
  bool twoLevels = false;
  int finestRun = 0;  // pixels
};
View Look(const std::vector<std::uint16_t>& pixels, int w, int h);
// The median of the image's outermost pixels.
std::uint16_t BorderColour(const std::vector<std::uint16_t>& pixels, int w, int h);
// Area average of a w x h image down to sw x sh (sw <= w, sh <= h).
std::vector<std::uint16_t> ScaleDown(const std::vector<std::uint16_t>& pixels, int w, int h, int sw, int sh);
// Rotates a 640 x 480 frame by 180 degrees.
void Rotate180(std::vector<std::uint16_t>& frame);

}  // namespace imagefile
