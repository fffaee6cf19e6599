// Round trips of PDF417 and MicroPDF417: random data that changes compaction often (text
// sub-modes, byte runs of whole and broken six-byte groups, numeric runs), plain and with an ECI.
#include <zint.h>

#include <string>

#include "rates.h"
#include "round_trip_2d.h"

namespace rates {
namespace {

using rt2d::Draw;

constexpr int kSamples = 4000;
const int kEcis[] = {3, 7, 26, 899, 1000, 65535};

Sample Stacked(int i, double size, int symbology, int longest, int columns) {
  auto g = rt2d::Generator(i, size);
  rt2d::Palette p;
  p.controls = p.high = true;
  p.longestDigits = 50;
  p.longestBytes = 20;
  Sample s;
  testkit::SceneOptions& o = s.options;
  o.symbology = symbology;
  o.module = size;
  o.quiet_zone = 4;
  o.input_mode = DATA_MODE;
  o.option_2 = Draw(g, 1, columns);
  if (symbology == BARCODE_PDF417) o.option_1 = Draw(g, 0, 4);
  if (i % 4 == 2) o.eci = kEcis[Draw(g, 0, sizeof kEcis / sizeof kEcis[0] - 1)];
  o.data = rt2d::Mixed(g, static_cast<std::size_t>(Draw(g, 1, longest)), p);
  // The widest symbols, 3 pixels a module, fill the frame's width.
  if (!rt2d::Fit(o, 150, 200)) o.data = "0";
  s.expected = o.data;
  return s;
}

const Register pdf417{[] {
  Family f;
  f.name = "rt_pdf417";
  f.settings = "\"read\":{\"pdf417\":true}";
  f.sizes = {2, 3};
  f.samples = kSamples;
  f.make = [](int i, double size) { return Stacked(i, size, BARCODE_PDF417, 160, 6); };
  return f;
}()};

const Register micropdf417{[] {
  Family f;
  f.name = "rt_micropdf417";
  f.settings = "\"read\":{\"micro_pdf417\":true}";
  f.sizes = {2, 3};
  f.samples = kSamples;
  f.make = [](int i, double size) { return Stacked(i, size, BARCODE_MICROPDF417, 90, 4); };
  return f;
}()};

}  // namespace
}  // namespace rates
