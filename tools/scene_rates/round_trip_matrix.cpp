// Round trips of QR Code, Micro QR, Data Matrix, Aztec Code and DotCode: random data that changes
// encodation often, in plain, ECI and GS1 symbols; the label must be the data encoded.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <zint.h>

#include <memory>
#include <string>
#include <vector>

#include "rates.h"
#include "round_trip_2d.h"

namespace rates {
namespace {

using rt2d::Draw;
using rt2d::Palette;

constexpr int kSamples = 4000;
// Symbols larger than this many modules a side do not fit a frame at 3 pixels a module.
constexpr int kLargest = 130;

const int kEcis[] = {3, 4, 7, 9, 20, 26, 27, 30, 899, 1000, 65535};

// Data (DATA_MODE: the bytes are the label), an ECI's (sent without its designator by the factory
// settings) or GS1 element strings, by the index; `setup` sets the symbology's options first.
Sample Draw3(int i, double size, int symbology, const Palette& palette, int longest, bool eci, bool gs1,
             void (*setup)(int, testkit::SceneOptions&) = nullptr) {
  auto g = rt2d::Generator(i, size);
  Sample s;
  testkit::SceneOptions& o = s.options;
  o.symbology = symbology;
  o.module = size;
  o.quiet_zone = 4;
  if (setup) setup(i, o);
  const int kind = i % 4;
  if (gs1 && kind == 3) {
    // zint 2.11 writes a GS1 separator that falls into a DotCode shift as a '[': no separators there.
    const rt2d::Gs1 d = rt2d::Gs1Data(g, symbology == BARCODE_DOTCODE);
    o.input_mode = GS1_MODE;
    o.data = d.input;
    s.expected = d.expected;
    if (!rt2d::Encodes(o, kLargest)) {
      o.data = "[01]09501101530003";
      s.expected = "0109501101530003";
    }
    return s;
  }
  o.input_mode = DATA_MODE;
  if (eci && kind == 2) o.eci = kEcis[Draw(g, 0, sizeof kEcis / sizeof kEcis[0] - 1)];
  if (kind == 1) o.input_mode |= FAST_MODE;
  o.data = rt2d::Mixed(g, static_cast<std::size_t>(Draw(g, 1, longest)), palette);
  if (!rt2d::Fit(o, kLargest)) o.data = "0";
  // Data Matrix writes the 05 and 06 message envelopes as one codeword; the label carries them
  // whole. (zint 2.11 writes a long DotCode envelope's trailer out after the macro codeword that
  // stands for it, so that a reader sends it twice: not drawn there.)
  if (kind == 0 && i % 3 == 0 && symbology == BARCODE_DATAMATRIX) {
    const std::string data = o.data;
    o.data = std::string("[)>\x1E") + (i % 2 ? "05" : "06") + "\x1D" + data + "\x1E\x04";
    if (!rt2d::Encodes(o, kLargest)) o.data = data;
  }
  s.expected = o.data;
  return s;
}

// Whether zxing-cpp reads zint's clean print of a Data Matrix as `data`. zint 2.11's fast
// encodation drops characters before some C40 runs (the symbol holds less than it was given, which
// both readers agree on): such data is drawn again without the fast encodation.
bool PeerReads(const testkit::SceneOptions& o, const std::string& data) {
  std::unique_ptr<zint_symbol, rt2d::ZintDeleter> z(ZBarcode_Create());
  z->symbology = o.symbology;
  z->input_mode = o.input_mode;
  z->option_3 = o.option_3;
  z->scale = 1;  // two pixels a module
  if (ZBarcode_Encode_and_Buffer(z.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                 static_cast<int>(data.size()), 0) >= ZINT_ERROR)
    return false;
  const int margin = 8, w = z->bitmap_width + 2 * margin, h = z->bitmap_height + 2 * margin;
  std::vector<unsigned char> image(static_cast<std::size_t>(w) * h, 255);
  for (int y = 0; y < z->bitmap_height; ++y)
    for (int x = 0; x < z->bitmap_width; ++x)
      if (z->bitmap[(y * z->bitmap_width + x) * 3] < 128) image[(y + margin) * w + x + margin] = 0;
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
  const ZXing::Result r = ZXing::ReadBarcode({image.data(), w, h, ZXing::ImageFormat::Lum}, hints);
  return r.isValid() && std::string(r.bytes().begin(), r.bytes().end()) == data;
}

Family Make(const char* name, const char* settings, std::vector<double> sizes, std::function<Sample(int, double)> make) {
  Family f;
  f.name = name;
  f.settings = settings;
  f.sizes = std::move(sizes);
  f.samples = kSamples;
  f.make = std::move(make);
  return f;
}

const Register qr{Make("rt_qr", "\"read\":{\"qr_code\":true}", {2, 3}, [](int i, double size) {
  Palette p;
  p.controls = p.high = p.sjis = true;
  p.longestDigits = 30;
  return Draw3(i, size, BARCODE_QRCODE, p, 160, true, true,
               [](int k, testkit::SceneOptions& o) { o.option_1 = 1 + k / 4 % 4; });
})};

const Register microqr{Make("rt_microqr", "\"read\":{\"micro_qr\":true}", {2, 3}, [](int i, double size) {
  Palette p;
  p.controls = p.high = p.sjis = true;
  p.longestDigits = 12;
  p.longestBytes = 6;
  return Draw3(i, size, BARCODE_MICROQR, p, 24, false, false,
               [](int k, testkit::SceneOptions& o) { o.option_1 = k / 4 % 3 == 0 ? -1 : 1 + k / 4 % 3; });
})};

const Register datamatrix{Make("rt_datamatrix", "\"read\":{\"data_matrix\":true}", {2, 3}, [](int i, double size) {
  Palette p;
  p.controls = p.high = p.x12 = true;
  // Square, rectangular and the rectangular extension sizes by turns.
  Sample s = Draw3(i, size, BARCODE_DATAMATRIX, p, 180, true, true, [](int k, testkit::SceneOptions& o) {
    o.option_3 = k / 4 % 3 == 0 ? DM_SQUARE : k / 4 % 3 == 1 ? 0 : DM_DMRE;
  });
  if ((s.options.input_mode & FAST_MODE) && !PeerReads(s.options, s.expected)) s.options.input_mode &= ~FAST_MODE;
  return s;
})};

const Register aztec{Make("rt_aztec", "\"read\":{\"aztec_code\":true}", {2, 3}, [](int i, double size) {
  Palette p;
  p.controls = p.high = p.pairs = true;
  p.longestBytes = 60;
  return Draw3(i, size, BARCODE_AZTEC, p, 200, true, true);
})};

const Register dotcode{Make("rt_dotcode", "\"read\":{\"dot_code\":true}", {2.5, 3}, [](int i, double size) {
  Palette p;
  p.controls = p.high = true;
  return Draw3(i, size, BARCODE_DOTCODE, p, 90, true, true);
})};

}  // namespace
}  // namespace rates
