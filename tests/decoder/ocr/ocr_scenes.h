// Scenes the OCR add-on tests read: travel-document zones, OCR G2 slot lines and product-key
// labels (a Code 128 with its key above it), rendered with the test kit.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/scene.h"
#include "support/text.h"

namespace ocrscene {

// An OCR-B zone at machine-readable-zone proportions in a 752 x 480 frame, slightly blurred and noisy.
inline testkit::TextScene Zone(const std::vector<std::string>& lines, double angle) {
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "OCR_B";
  for (const std::string& l : lines) o.text += (o.text.empty() ? "" : "\n") + l;
  o.height = 15;
  o.pitch = 0.95;
  o.scene.frame_width = 752;
  o.scene.frame_height = 480;
  o.scene.centre_x = 376;
  o.scene.centre_y = 240;
  o.scene.angle = angle;
  o.scene.blur = 0.7;
  o.scene.noise = 6;
  return testkit::RenderText(o);
}

// A line of an OCR G2 slot: SANFRANCISCO_MONO in the middle of a 640 x 480 frame.
inline testkit::TextOptions SlotLineOptions(const std::string& text, double height = 26) {
  testkit::TextOptions t;
  t.manifest = OCR_MANIFEST;
  t.table = "SANFRANCISCO_MONO";
  t.text = text;
  t.height = height;
  t.scene.angle = 2;
  t.scene.blur = 0.6;
  return t;
}
inline testkit::TextScene SlotLine(const std::string& text, double height = 26) {
  return testkit::RenderText(SlotLineOptions(text, height));
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l;
  return all;
}

// A product-key label as printed: a Code 128 of `code` and above it the key of 29 characters (five
// groups of five joined by '-'), its cells spanning the bars and its line centred 7/12 of the bar
// height above them. The key font has no '-': the dashes are drawn as short bars in their cells.
// Both are printed sharp, then photographed together (blur, noise).
struct KeyLabelOptions {
  std::string code = "KEYLABEL-ABCDEF";
  std::string key = "BCDFG-HJKMP-QRTVW-XY234-6789B";
  double module = 2.4;
  double barHeight = 30;  // modules
  double keyHeight = 15;  // pixels
  double blur = 0.7, noise = 5;
};

inline testkit::Frame KeyLabel(const KeyLabelOptions& k, std::string* error = nullptr) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_CODE128;
  o.data = k.code;
  o.module = k.module;
  o.bar_height = static_cast<float>(k.barHeight);
  o.centre_y = 300;
  testkit::Scene bars = testkit::RenderScene(o);
  const double left = bars.corners[0].x, right = bars.corners[1].x, top = bars.corners[0].y;
  const double pitch = (right - left) / 29;
  testkit::TextOptions t;
  t.manifest = OCR_MANIFEST;
  t.table = "WIN_PRODUCT_KEY";
  t.text = k.key;
  std::replace(t.text.begin(), t.text.end(), '-', ' ');
  t.height = k.keyHeight;
  t.pitch = pitch / k.keyHeight;
  const double line = top - k.barHeight * k.module * 7 / 12;
  t.scene.centre_x = (left + right) / 2;
  t.scene.centre_y = line;
  testkit::TextScene text = testkit::RenderText(t);
  if (!bars.ok || !text.ok) {
    if (error != nullptr) *error = bars.ok ? text.error : bars.error;
    return testkit::Frame{};
  }
  std::vector<float> image(bars.frame.pixels.size());
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = std::min(bars.frame.pixels[i], text.frame.pixels[i]);
  // A hyphen as the face draws one: half a height wide, a fifth high, its middle 0.4 heights
  // above the baseline (the line's centre is half a height above it).
  const int w = bars.frame.width;
  const double middle = line + 0.1 * k.keyHeight, half = k.keyHeight / 10;
  for (std::size_t c = 0; c < k.key.size(); ++c) {
    if (k.key[c] != '-') continue;
    const double centre = left + (static_cast<double>(c) + 0.5) * pitch;
    for (int y = static_cast<int>(std::lround(middle - half)); y <= static_cast<int>(std::lround(middle + half)); ++y)
      for (int x = static_cast<int>(std::lround(centre - k.keyHeight / 4)); x <= static_cast<int>(std::lround(centre + k.keyHeight / 4)); ++x)
        image[static_cast<std::size_t>(y) * w + x] = static_cast<float>(o.dark);
  }
  testkit::SceneOptions photo;
  photo.blur = k.blur;
  photo.noise = k.noise;
  testkit::Frame frame;
  testkit::FinishFrame(photo, image, frame);
  return frame;
}

}  // namespace ocrscene
