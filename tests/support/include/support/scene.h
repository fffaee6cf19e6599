// Scene renderer: encodes a symbol with libzint and photographs it into a Frame the way the reader's
// camera would see it, returning the ground truth.
//
//   testkit::SceneOptions o;
//   o.symbology = BARCODE_QRCODE;  o.data = "HELLO";  o.module = 2.5;  o.angle = 20;  o.blur = 0.8;
//   testkit::Scene s = testkit::RenderScene(o);
//   ASSERT_TRUE(s.ok) << s.error;   // then decode s.frame and compare with s.corners, s.modules ...
//
// Link `testkit` (both builds; the cross build takes libzint from the device sysroot). To ask a
// peer decoder whether a scene is readable, also link `testkit_zxing` and use
// <ZXing/ReadBarcode.h> on the samples shifted right by 2; peers stay in tests.
//
// Geometry. Symbol space is zint's printed layout in modules (X-dimensions): origin at the top-left
// of the symbol, u to the right, v down, extent [0, symbol_width] x [0, symbol_height]. It holds
// everything zint prints except text and its own quiet zones: bars, modules, bind/box bars,
// stacked-row separators, EAN/UPC guard descents and add-ons, MaxiCode hexagons and bullseye,
// DotCode dots. A symbol point (u, v) lands in the frame by these steps, in order:
//   1. centre and scale:  x = (u - symbol_width / 2) * module,  y = (v - symbol_height / 2) * module
//   2. rotate clockwise on screen by `angle`:  x1 = x cos a - y sin a,  y1 = x sin a + y cos a
//   3. tilt the label plane about the frame's horizontal axis through the symbol centre by `tilt_x`
//      (positive: the upper part moves away from the camera), then about the vertical axis by
//      `tilt_y` (positive: the right part moves away):
//        y2 = y1 cos tx,  z2 = -y1 sin tx;   x3 = x1 cos ty - z2 sin ty,  z3 = z2 cos ty + x1 sin ty
//   4. pinhole projection, the untilted label at the focal distance:
//        s = focal / (focal + z3),  frame = (centre_x + x3 s, centre_y + y2 s)
// Frame coordinates are continuous: pixel (x, y) covers [x, x+1) x [y, y+1).
//
// Photometry. Each pixel is the area average (16 samples on a rank-1 lattice) of the printed
// reflectance: `dark` on ink, `light` on paper (swapped by `invert`), `background` beyond the quiet
// zone. Then, in order: illumination gradient (multiplicative), Gaussian blur, additive Gaussian
// noise, rounding and clamping to 0..1023.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <zint.h>

#include "support/frame.h"

namespace testkit {

struct SceneOptions {
  // --- What zint encodes. Out-of-range values are zint's to refuse (see Scene::error).
  int symbology = BARCODE_QRCODE;  // zint BARCODE_* number
  std::string data;                // bytes handed to ZBarcode_Encode
  int input_mode = DATA_MODE;      // DATA_MODE, UNICODE_MODE, GS1_MODE, | ESCAPE_MODE ...
  int option_1 = -1;               // zint's symbol-specific options (zint's defaults)
  int option_2 = 0;
  int option_3 = 0;
  float bar_height = 0;            // linear/stacked height in modules; 0 = zint's default
  std::string primary;             // composite linear part, MaxiCode primary message
  int eci = 0;
  int output_options = 0;          // added to zint's: BARCODE_BIND, BARCODE_BOX, BARCODE_DOTTY_MODE,
                                   // READER_INIT ... (zint's own quiet zones are always off)
  int whitespace = 0;              // zint's whitespace_width: paper in modules left and right of the
                                   // bars, inside a box (ITF-14 prints its quiet zone there)
  // A module matrix (1 = dark, row-major) photographed instead of what zint encodes: zint still
  // encodes `data` as the symbology for its layout, then prints these modules (2D matrix
  // symbologies, up to 200 x 144).
  int given_rows = 0;
  int given_cols = 0;
  std::vector<std::uint8_t> given_modules;
  // With as many rows as zint's own, keep zint's row heights (a 4-state symbol's bars, damaged);
  // otherwise every row is as high as zint's first.
  bool keep_row_heights = false;

  // --- Frame and geometry (see the top of this file).
  int frame_width = kFrameWidth;
  int frame_height = kFrameHeight;
  double module = 4;               // pixels per module; fractional sizes are fine
  double centre_x = kFrameWidth / 2.0;   // where the symbol's centre lands, frame coordinates
  double centre_y = kFrameHeight / 2.0;
  double angle = 0;                // degrees, clockwise on screen
  double tilt_x = 0;               // degrees, |tilt| < 90
  double tilt_y = 0;
  double focal = 800;              // pinhole focal length in pixels; shorter = stronger perspective
  double cylinder = 0;             // after step 4, the label wrapped on an upright cylinder of this
                                   // radius in pixels, its axis through centre_x: a frame point at
                                   // arc length s from the axis turns by a = s / r, moves r (1 - cos a)
                                   // away and is drawn at centre + (r sin a, y - centre_y) scaled by
                                   // focal / (focal + r (1 - cos a)); 0 = flat

  // --- Print and optics.
  double spread = 0;               // ink spread in modules: dark areas grow by spread/2 on every
                                   // side (negative: shrink); |spread| < 1
  double quiet_zone = 10;          // modules of paper around the symbol (fractional allowed)
  bool invert = false;             // light symbol on dark paper (quiet zone dark too)
  int dark = 120;                  // ink level, 0..1023
  int light = 820;                 // paper level, 0..1023
  int background = -1;             // level beyond the quiet zone; -1 = same as the paper
  double ground_mottle = 0;        // a label on a mottled ground: beyond the quiet zone the level
  double ground_grain = 16;        // varies smoothly by up to this many levels either way, in blots
                                   // of about ground_grain pixels (drawn from seed)
  double gradient = 0;             // illumination falls linearly by this fraction (0..1) across
  double gradient_angle = 0;       // the frame towards this direction (degrees, 0 = right, 90 = down)
  double blur = 0;                 // Gaussian sigma in pixels
  double noise = 0;                // Gaussian sigma in 10-bit levels
  std::uint32_t seed = 1;          // the noise generator's seed: same options, same frame
};

struct Point {
  double x = 0;
  double y = 0;
};

struct Scene {
  bool ok = false;
  std::string error;               // why not ok: zint's error text (an option zint would replace
                                   // counts as an error) or the refused option; when ok, zint's
                                   // warning if any
  Frame frame;

  // Ground truth.
  std::array<Point, 4> corners{};  // symbol space (0,0), (W,0), (W,H), (0,H) in the frame: top-left,
                                   // top-right, bottom-right, bottom-left in the symbol's own
                                   // orientation (clockwise on screen unless mirrored by tilt)
  double symbol_width = 0;         // W and H: the symbol's extent in modules
  double symbol_height = 0;
  std::string text;                // zint's human-readable text (e.g. with the EAN check digit)
  int rows = 0;                    // zint's encoded_data, rows x cols, row-major, 1 = dark
  int cols = 0;                    // (MaxiCode: the modules under the bullseye are unused, 0,
  std::vector<std::uint8_t> modules;  // and the bullseye is printed there)
  std::vector<int> widths;         // single-row (linear) symbols: run lengths of the row in modules,
                                   // starting with the first bar; empty for several rows

  // Maps a symbol-space point (modules) to frame coordinates.
  Point ToFrame(double u, double v) const;
  // Frame position of the centre of module (row, col) of `modules`, following zint's layout
  // (row heights, bind/box bars, MaxiCode's offset hexagon rows).
  Point ModuleCentre(int row, int col) const;
  bool Module(int row, int col) const { return modules[static_cast<std::size_t>(row) * cols + col] != 0; }

  // What ToFrame and ModuleCentre work from.
  struct Layout {
    double h[9] = {};              // symbol space -> frame homography, row-major
    double col_left = 0;           // symbol-space left of column 0 (a box's border)
    std::vector<double> row_top;   // symbol-space top and height of each module row
    std::vector<double> row_height;
    bool hex_rows = false;         // MaxiCode: odd rows shifted right by half a module
    double cylinder = 0;           // the options' cylinder radius, axis, centre line and focal length
    double axis = 0;
    double axisY = 0;
    double focal = 0;
  } layout;
};

Scene RenderScene(const SceneOptions& options);

// The photometry's last steps on a reflectance image of the options' frame size, row-major:
// illumination gradient, blur, noise, rounding and clamping. Other renderers of the kit share it.
void FinishFrame(const SceneOptions& options, std::vector<float>& image, Frame& out);
// The ground beyond a label, as RenderScene draws it (background level, mottled when asked), over
// the whole frame of the options' size. Other renderers of the kit lay their label on it.
void DrawGround(const SceneOptions& options, std::vector<float>& image);

}  // namespace testkit
