// Round trip with the ECI designators sent (the factory settings leave them out): QR Code, Data
// Matrix, Aztec Code, DotCode, MaxiCode and Han Xin Code by turns, random data of every byte value
// with and without an ECI. With one the label starts with a backslash and the six digits of the
// ECI and every backslash of the data is doubled; without one it is the data as encoded.
#include <zint.h>

#include <cstdio>
#include <string>

#include "rates.h"
#include "round_trip_2d.h"

namespace rates {
namespace {

using rt2d::Draw;

const int kEcis[] = {3, 4, 7, 20, 26, 29, 899, 1000, 65535, 811799};

const Register eci{[] {
  Family f;
  f.name = "rt_eci";
  f.settings =
      "\"read\":{\"qr_code\":true,\"data_matrix\":true,\"aztec_code\":true,\"dot_code\":true,\"maxi_code\":true,"
      "\"chinese_sensible_code\":true}\n"
      "\"string\":{\"ignore_eci_protocol\":{\"enable\":false}}";
  f.sizes = {3};
  f.samples = 4000;
  f.make = [](int i, double size) {
    static const int kSymbologies[] = {BARCODE_QRCODE, BARCODE_DATAMATRIX, BARCODE_AZTEC,
                                       BARCODE_DOTCODE, BARCODE_MAXICODE,   BARCODE_HANXIN};
    auto g = rt2d::Generator(i, size);
    rt2d::Palette p;
    p.controls = p.high = true;
    p.longestBytes = 12;
    Sample s;
    testkit::SceneOptions& o = s.options;
    o.symbology = kSymbologies[i % 6];
    o.module = size;
    o.quiet_zone = 4;
    o.input_mode = DATA_MODE;
    if (o.symbology == BARCODE_MAXICODE) o.option_1 = 4;
    // MaxiCode takes ECIs up to 999,999 only.
    if (i / 6 % 4 != 0) o.eci = kEcis[Draw(g, 0, o.symbology == BARCODE_MAXICODE ? 8 : 9)];
    o.data = rt2d::Mixed(g, static_cast<std::size_t>(Draw(g, 1, 80)), p);
    // Backslashes are what the doubling is about: some more of them.
    for (int n = Draw(g, 0, 3); n > 0; --n) o.data.insert(static_cast<std::size_t>(Draw(g, 0, static_cast<int>(o.data.size()))), 1, '\\');
    // zint 2.11 writes a DotCode ECI after a first character below 0x20 (after 101 and the
    // character's Code Set A value), and a reader sends the designator where the symbol has it.
    if (o.symbology == BARCODE_DOTCODE && o.eci != 0 && static_cast<unsigned char>(o.data[0]) < 0x20) o.data.insert(0, 1, 'A');
    if (!rt2d::Fit(o, o.symbology == BARCODE_MAXICODE ? 40 : 130)) o.data = "0";
    if (o.eci == 0) {
      s.expected = o.data;
    } else {
      char designator[8];
      std::snprintf(designator, sizeof designator, "\\%06d", o.eci);
      s.expected = designator;
      for (char c : o.data) s.expected += c == '\\' ? std::string(2, c) : std::string(1, c);
    }
    return s;
  };
  return f;
}()};

}  // namespace
}  // namespace rates
