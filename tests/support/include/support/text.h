// Text renderer (host only): draws a line of characters of one OCR font table's source faces (as
// the table generator draws them) and photographs it with RenderScene's geometry and photometry.
//
//   testkit::TextOptions o;
//   o.manifest = ".../tools/ocr_fontgen/manifest.txt";  o.table = "OCR_B";  o.text = "P<UTO";
//   o.height = 24;  o.scene.angle = 3;  o.scene.blur = 0.7;
//   testkit::TextScene s = testkit::RenderText(o);
//   ASSERT_TRUE(s.ok) << s.error;   // then read s.frame; s.corners[i] is character i's ink box
//
// Geometry. Text space is in pixels at the given height: origin at the top-left of the line, u to
// the right, v down; characters stand on one baseline, each advancing by its ink width plus the
// gap. The line's centre goes to (centre_x, centre_y); then rotation, tilts and pinhole projection
// as in RenderScene (its `module` is not used: text space is already in pixels; no cylinder).
// Photometry as in RenderScene: area coverage of the ink, `dark` on ink and `light` on paper
// (swapped by `invert`), then gradient, blur, noise, rounding.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "support/scene.h"

namespace testkit {

struct TextOptions {
  SceneOptions scene;   // frame, geometry and photometry; the symbology fields are not used
  std::string manifest; // the tables' manifest
  std::string table;    // its key, e.g. "OCR_B"
  std::string text;     // the codes, as the table's samples carry them
  double height = 24;   // the table's '0' height in pixels
  double gap = 0.25;    // between two characters' ink, in heights
  double slant = 0;     // degrees, positive: tops to the right
  double pitch = 0;     // when above 0: a fixed advance in heights, each ink centred in its cell, ' ' empty
  double line_pitch = 1.8;  // baseline to baseline in heights; '\n' in the text starts a line
  // A code the table draws in its own form (e.g. a narrow bar at 0.43 of the face) is drawn at the
  // face's size, as on a printed line, instead of at the sample's size.
  bool forms_at_text_size = false;
  // The label: paper this many heights round the text's ink; beyond it the scene's ground
  // (background level and mottle, as RenderScene draws beyond the quiet zone). Without a background
  // and mottle the paper fills the frame.
  double label_margin = 1.0;
};

struct TextScene {
  bool ok = false;
  std::string error;
  Frame frame;
  // Per character ('\n' and a fixed pitch's ' ' excluded) its ink box in the frame: top-left, top-right, bottom-right, bottom-left.
  std::vector<std::array<Point, 4>> corners;
};

TextScene RenderText(const TextOptions& options);

}  // namespace testkit
