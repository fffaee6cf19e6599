// Renders the sample pictures of samples/: one camera-like picture of every family the reader reads
// (a label on a grey ground, light falling off, a lens's blur, a little noise), cut to the symbol
// and a margin, as an 8-bit grey PNG; samples.txt, each picture's name and the data it reads
// (non-printable bytes as \xHH); and settings, the command that switches on the families among them
// that are off in the factory settings.
//   render_samples OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ocr_scenes.h"
#include "support/image_io.h"
#include "support/scene.h"
#include "support/text.h"

namespace {

// Walks a table of samples and turns each row into a PNG, a line of samples.txt and, where the row
// names a switch, an entry in settings. Render picks one of three drawing paths by the row's kind
// and crops the result with Box and Cut; main writes the files. The row carries everything that
// differs between samples, while CameraLook fixes what the symbol and plain text paths share. The
// first failure ends the run, and settings is written only after the whole table has gone through.
enum Kind { kSymbol, kZone, kIsbn, kKey };

// Rows of kSamples fill this by position, so a field added or moved anywhere but at the end shifts
// the values of existing rows. The defaulted fields let a row stop early: "codabar" gives six
// values and takes the rest from here.
struct Sample {
  // Also the picture's file name and, by its length, the seed, so names must be distinct or a
  // later picture overwrites an earlier one.
  const char* name;
  const char* read;      // its /read/ switch when that is off in the factory settings
  Kind kind;
  int symbology;
  const char* data;
  // Written to samples.txt as it stands, so it must hold no line break: the passport's two lines
  // are joined here. It differs from data where the reader adds or drops characters, as with
  // ean13_addon, whose check digit 7 comes before the add-on. Trailing spaces count, as in
  // mailmark.
  const char* expected;  // what the reader reads, \xHH for a byte
  double module = 3;     // pixels per module (text: character height)
  // Not used for kKey, whose path never passes it on.
  double angle = 4;
  // This field, the two options, primary and barHeight reach the renderer only for kSymbol.
  int inputMode = DATA_MODE;
  int option1 = -1, option2 = 0;
  const char* primary = "";
  double barHeight = 30;  // modules, for linear symbols; 0: zint's
};

// Sizes at which each reads; the postal codes and the composite upright.
const Sample kSamples[] = {
    // Linear codes.
    {"code128", nullptr, kSymbol, BARCODE_CODE128, "READERD-128", "READERD-128", 2.5},
    {"gs1_128", nullptr, kSymbol, BARCODE_GS1_128, "[01]09501101530003[17]261231[10]AB12",
     "01095011015300031726123110AB12", 2.0, 4, GS1_MODE},
    {"code39", nullptr, kSymbol, BARCODE_CODE39, "HOST RUN 39", "HOST RUN 39", 2.5},
    {"codabar", nullptr, kSymbol, BARCODE_CODABAR, "A40156B", "40156"},
    {"code93", nullptr, kSymbol, BARCODE_CODE93, "READER-93", "READER-93"},
    {"code11", "code11", kSymbol, BARCODE_CODE11, "123-45", "123-45", 3, 4, DATA_MODE, -1, 1},
    {"itf", nullptr, kSymbol, BARCODE_C25INTER, "01234567890128", "01234567890128"},
    {"industrial2of5", nullptr, kSymbol, BARCODE_C25IND, "123456", "123456"},
    {"matrix2of5", "matrix2of5", kSymbol, BARCODE_C25STANDARD, "123456", "123456"},
    {"msi_plessey", "msi_plessey", kSymbol, BARCODE_MSI_PLESSEY, "1234567", "1234567", 3, 4, DATA_MODE, -1, 1},
    {"uk_plessey", "uk_plessey", kSymbol, BARCODE_PLESSEY, "12AB34", "12AB34EB"},
    {"telepen", "telepen", kSymbol, BARCODE_TELEPEN_NUM, "1234567890", "1234567890"},
    {"korean_postal", "korean_postal_authority", kSymbol, BARCODE_KOREAPOST, "123456", "123-456"},
    {"codablock_f", "codablock_f", kSymbol, BARCODE_CODABLOCKF, "Codablock F: rows of Code 128",
     "Codablock F: rows of Code 128", 3, 4, DATA_MODE, -1, 0, "", 0},
    {"ean13_addon", "ean13_addon5", kSymbol, BARCODE_EANX, "590123412345+12345", "590123412345712345", 3, 4,
     DATA_MODE, -1, 0, "", 0},
    {"gs1_databar", nullptr, kSymbol, BARCODE_DBAR_OMN, "0950110153000", "0109501101530003", 3, 4, DATA_MODE, -1, 0,
     "", 0},
    {"gs1_composite", nullptr, kSymbol, BARCODE_DBAR_OMN_CC, "[10]ABC123", "0109501101530003\\x1C10ABC123", 4, 4,
     GS1_MODE, 1, 0, "0950110153000", 0},
    // Stacked and matrix codes.
    {"qr_code", nullptr, kSymbol, BARCODE_QRCODE, "https://example.com/readerd", "https://example.com/readerd", 4},
    {"micro_qr", nullptr, kSymbol, BARCODE_MICROQR, "READERD", "READERD", 5},
    {"data_matrix", nullptr, kSymbol, BARCODE_DATAMATRIX, "Data Matrix sample", "Data Matrix sample", 4},
    {"pdf417", nullptr, kSymbol, BARCODE_PDF417, "PDF417 sample of the reader", "PDF417 sample of the reader", 2.5,
     4, DATA_MODE, -1, 0, "", 0},
    {"micro_pdf417", "micro_pdf417", kSymbol, BARCODE_MICROPDF417, "MicroPDF417", "MicroPDF417", 3, 4, DATA_MODE,
     -1, 0, "", 0},
    {"aztec", nullptr, kSymbol, BARCODE_AZTEC, "AZ1", "AZ1", 5},
    {"aztec_full_range", nullptr, kSymbol, BARCODE_AZTEC, "Aztec Code, full range", "Aztec Code, full range", 4, 4,
     DATA_MODE, -1, 6},
    {"dot_code", "dot_code", kSymbol, BARCODE_DOTCODE, "DotCode 123", "DotCode 123", 6},
    {"maxi_code", "maxi_code", kSymbol, BARCODE_MAXICODE, "MaxiCode sample", "MaxiCode sample", 5, 4, DATA_MODE, 4},
    {"han_xin", "chinese_sensible_code", kSymbol, BARCODE_HANXIN, "Han Xin", "Han Xin", 5},
    // Postal codes, one of each kind.
    {"postnet", "postnet", kSymbol, BARCODE_POSTNET, "12345678901", "12345678901", 4, 4, DATA_MODE, -1, 0, "", 0},
    {"planet", "planet", kSymbol, BARCODE_PLANET, "12345678901", "12345678901", 4.5, 0, DATA_MODE, -1, 0, "", 0},
    {"intelligent_mail", "intelligent_mail_barcode", kSymbol, BARCODE_USPS_IMAIL, "01234567094987654321",
     "01234567094987654321", 4, 0, DATA_MODE, -1, 0, "", 0},
    {"japan_post", "japanese_postal", kSymbol, BARCODE_JAPANPOST, "15400233-16-4-205", "15400233-16-4-205", 4, 0,
     DATA_MODE, -1, 0, "", 0},
    {"kix", "netherlands_kix", kSymbol, BARCODE_KIX, "2500GG30250", "2500GG30250", 3, 0, DATA_MODE, -1, 0, "", 0},
    {"uk_4state", "uk_postal_customer_code", kSymbol, BARCODE_RM4SCC, "BX11LT1A", "BX11LT1A", 4, 4, DATA_MODE, -1,
     0, "", 0},
    {"mailmark", "uk_postal_mail_mark", kSymbol, BARCODE_MAILMARK, "1100000000000XY11", "1100000000000XY11     ",
     4.25, 0, DATA_MODE, -1, 0, "", 0},
    {"australia_post", "australian_postal", kSymbol, BARCODE_AUSPOST, "96184209", "1196184209", 4, 0, DATA_MODE, -1,
     0, "", 0},
    // Printed text.
    {"passport", "machine_readable_passports", kZone, 0,
     "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\nL898902C36UTO7408122F1204159ZE184226B<<<<<10",
     "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<L898902C36UTO7408122F1204159ZE184226B<<<<<10", 14, 2},
    {"isbn", "isbn", kIsbn, 0, "ISBN978-4-87311-336-4", "ISBN978-4-87311-336-4", 22, 2},
    {"product_key", "win_product_key", kKey, 0, "BCDFG-HJKMP-QRTVW-XY234-6789B", "BCDFGHJKMPQRTVWXY2346789B", 15},
};

// The look shared by every sample.
void CameraLook(testkit::SceneOptions& o, const Sample& s) {
  // Overwrites these scene fields whatever they held, so a path that wants another value must set
  // it after this call.
  o.angle = s.angle;
  o.blur = 0.8;
  o.noise = 0;
  o.background = 560;
  o.gradient = 0.25;
  o.gradient_angle = 30;
  // The length of the name, so a sample keeps its seed from run to run; names of equal length
  // share one, as code128 and codabar do with 7.
  o.seed = static_cast<std::uint32_t>(std::string(s.name).size());
}

// Upright bounds of the points added, in any order, so a turned symbol's four corners give the
// rectangle that encloses it.
struct Box {
  // Starts inside out so that the first point sets all four sides. Cut needs a box with at least
  // one point in it.
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  void Add(const testkit::Point& p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
};

// The frame cut to the box and a margin.
testkit::Frame Cut(const testkit::Frame& frame, const Box& box, double margin) {
  // Clamped to the frame, so a symbol near an edge gets a narrower margin there: x0 = 20 with a
  // margin of 48 gives -28, which becomes 0.
  const int l = std::max(0, static_cast<int>(box.x0 - margin)), t = std::max(0, static_cast<int>(box.y0 - margin));
  // Right and bottom are the last column and row kept, not one past them, hence the + 1 in the
  // sizes and the <= in the loops.
  const int r = std::min(frame.width - 1, static_cast<int>(box.x1 + margin));
  const int b = std::min(frame.height - 1, static_cast<int>(box.y1 + margin));
  testkit::Frame out;
  out.width = r - l + 1;
  out.height = b - t + 1;
  out.pixels.clear();
  for (int y = t; y <= b; ++y) {
    for (int x = l; x <= r; ++x) out.pixels.push_back(frame.pixels[static_cast<std::size_t>(y) * frame.width + x]);
  }
  return out;
}

// Leaves out untouched when it fails and returns false, with the renderer's message in error.
bool Render(const Sample& s, testkit::Frame& out, std::string& error) {
  if (s.kind == kSymbol) {
    testkit::SceneOptions o;
    o.symbology = s.symbology;
    o.data = s.data;
    o.primary = s.primary;
    o.input_mode = s.inputMode;
    o.option_1 = s.option1;
    o.option_2 = s.option2;
    o.bar_height = static_cast<float>(s.barHeight);
    o.module = s.module;
    o.quiet_zone = 10;
    CameraLook(o, s);
    const testkit::Scene scene = testkit::RenderScene(o);
    if (!scene.ok) {
      error = scene.error;
      return false;
    }
    Box box;
    for (const testkit::Point& p : scene.corners) box.Add(p);
    // Ten modules, the same count as quiet_zone, and 8 pixels more: 48 pixels at 4 pixels a
    // module.
    out = Cut(scene.frame, box, 10 * s.module + 8);
    return true;
  }
  if (s.kind == kKey) {
    ocrscene::KeyLabelOptions k;
    k.key = s.data;
    k.keyHeight = s.module;
    // CameraLook is not called on this path, so blur and noise repeat its values and have to be
    // changed along with it.
    k.blur = 0.8;
    k.noise = 0;
    const testkit::Frame frame = ocrscene::KeyLabel(k, &error);
    // KeyLabel returns just a frame, so an empty one is the sign of failure.
    if (frame.pixels.empty()) return false;
    Box box;
    // Fixed pixel positions in KeyLabel's frame, not measured from the drawing: a change to that
    // label's layout or size needs new ones. With no margin the cut is 521 by 161 pixels, if the
    // frame reaches that far.
    box.Add({60, 190});
    box.Add({580, 350});
    out = Cut(frame, box, 0);
    return true;
  }
  testkit::TextOptions t;
  t.manifest = OCR_MANIFEST;
  t.table = "OCR_B";
  t.text = s.data;
  t.height = s.module;
  if (s.kind == kZone) t.pitch = 0.95;
  CameraLook(t.scene, s);
  // Must follow CameraLook, which has just set the background to 560.
  t.scene.background = -1;
  const testkit::TextScene scene = testkit::RenderText(t);
  if (!scene.ok) {
    error = scene.error;
    return false;
  }
  Box box;
  // Corners come in groups here, and the box grows over all of them, so both lines of the passport
  // stay in the picture.
  for (const auto& c : scene.corners) {
    for (const testkit::Point& p : c) box.Add(p);
  }
  // Twice the character height: 28 pixels for the passport, 44 for the ISBN.
  out = Cut(scene.frame, box, 2 * s.module);
  return true;
}

}  // namespace

// Exits with 2 on wrong usage, 1 on a failed picture or list, 0 otherwise. OUTDIR is not created
// here.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: render_samples OUTDIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  std::ofstream list(dir + "/samples.txt");
  std::string on;
  for (const Sample& s : kSamples) {
    testkit::Frame frame;
    std::string error;
    // Stopping here leaves the earlier pictures and a partial samples.txt behind, and any settings
    // file from a previous run as it was.
    if (!Render(s, frame, error)) {
      std::fprintf(stderr, "render_samples: %s: %s\n", s.name, error.c_str());
      return 1;
    }
    const std::string path = dir + "/" + s.name + ".png";
    if (!testkit::WritePng(frame, path)) {
      std::fprintf(stderr, "render_samples: cannot write %s\n", path.c_str());
      return 1;
    }
    // Samples() in samples.h splits at the first tab and turns \xHH back into bytes.
    list << s.name << ".png\t" << s.expected << '\n';
    // Builds the inside of a JSON-like object in table order, with a comma before every entry but
    // the first: "code11":true,"matrix2of5":true and so on.
    if (s.read != nullptr) on += std::string(on.empty() ? "" : ",") + "\"" + s.read + "\":true";
  }
  std::ofstream settings(dir + "/settings");
  // The tests look for this exact beginning and pass the line to a shell in single quotes, so no
  // switch name may contain one.
  settings << "set \"read\":{" << on << "}\n";
  return list.good() && settings.good() ? 0 : 1;
}
