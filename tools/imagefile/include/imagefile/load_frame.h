// Pictures fitted into the camera's frame: what the host decoding tool reads and what the stand-in
// camera serves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace readerd_decode {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Loads PNG, PGM or JPEG into a 640 x 480 frame of 10-bit samples: 8-bit samples are scaled to the
// 10-bit range, a larger image is scaled down to fit and a smaller one centred on its border colour.
bool LoadFrame(const std::string& path, std::vector<std::uint16_t>& frame);
// The same with the picture first turned clockwise by quarterTurns quarters (0..3).
bool LoadFrame(const std::string& path, std::vector<std::uint16_t>& frame, int quarterTurns);
// The median of the image's outermost pixels.
std::uint16_t BorderColour(const std::vector<std::uint16_t>& pixels, int w, int h);
// Area average of a w x h image down to sw x sh (sw <= w, sh <= h).
std::vector<std::uint16_t> ScaleDown(const std::vector<std::uint16_t>& pixels, int w, int h, int sw, int sh);
// Rotates a 640 x 480 frame by 180 degrees.
void Rotate180(std::vector<std::uint16_t>& frame);

}  // namespace readerd_decode
