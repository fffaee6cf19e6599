// cost_frames: writes the whole 640 x 480 camera frames that scripts/cost-bench decodes, as 8-bit
// grey PNGs, the same every run: labels of every family drawn by the test kit's camera (factory-on
// families to read; families the factory leaves off, which read nothing there), symbols held close,
// printed text, blank and textured ground, and hostile patterns (bar stubs, gratings, finder-shaped
// tiles at 2 px modules, ring tiles, checkerboards, dot grids, noise); then the cost pictures of
// the faults folder and corpus photographs fitted to the frame as readerd-decode fits them.
//   cost_frames OUTDIR [TESTDATA [CORPUS_STEP]]
// TESTDATA (default ../shared/testdata) adds faults/*-cost.png and every CORPUS_STEP-th corpus
// photograph (default 4, in name order); either is skipped when absent. Prints the frame count.
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"
#include "support/camera.h"
#include "support/image_io.h"
#include "support/scene.h"
#include "support/text.h"

namespace {

using testkit::Frame;
using testkit::kFrameHeight;
using testkit::kFrameWidth;

std::string outDir;
int written = 0;

bool Save(const Frame& frame, std::string name) {
  // Names a shell and a pattern take as they are.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') c = '_';
  if (!testkit::WritePng(frame, outDir + "/" + name + ".png")) {
    std::fprintf(stderr, "cost_frames: cannot write %s\n", name.c_str());
    return false;
  }
  ++written;
  return true;
}

// ---- Labels drawn by the scene kit.

struct Symbol {
  const char* name;
  int symbology;
  const char* data;
  double module;
  int inputMode = DATA_MODE;
  int option1 = -1, option2 = 0;
  const char* primary = "";
  float barHeight = 0;
};

// Factory-on families (these frames read with the factory settings).
const Symbol kOn[] = {
    {"qr", BARCODE_QRCODE, "https://example.com/readerd/cost", 3},
    {"qr_v10", BARCODE_QRCODE, "QR CODE OF A LARGER VERSION WITH MORE DATA 0123456789 ABCDEFGHIJKLMNOP", 2.5, DATA_MODE, -1,
     10},
    {"micro_qr", BARCODE_MICROQR, "READERD", 4},
    {"data_matrix", BARCODE_DATAMATRIX, "Data Matrix cost frame", 3.5},
    {"aztec", BARCODE_AZTEC, "Aztec Code cost frame", 3.5},
    {"pdf417", BARCODE_PDF417, "PDF417 cost frame of the reader", 2.5, DATA_MODE, -1, 3, "", 3},
    {"code128", BARCODE_CODE128, "READERD-128", 2.5, DATA_MODE, -1, 0, "", 30},
    {"gs1_128", BARCODE_GS1_128, "[01]09501101530003[17]261231[10]AB12", 2.5, GS1_MODE, -1, 0, "", 30},
    {"code39", BARCODE_CODE39, "HOST RUN 39", 2.5, DATA_MODE, -1, 0, "", 30},
    {"code93", BARCODE_CODE93, "READER-93", 3, DATA_MODE, -1, 0, "", 30},
    {"codabar", BARCODE_CODABAR, "A40156B", 3, DATA_MODE, -1, 0, "", 30},
    {"itf", BARCODE_C25INTER, "01234567890128", 3, DATA_MODE, -1, 0, "", 30},
    {"ean13", BARCODE_EANX, "590123412345", 3, DATA_MODE, -1, 0, "", 40},
    {"ean8", BARCODE_EANX, "9638507", 3, DATA_MODE, -1, 0, "", 40},
    {"upc_a", BARCODE_UPCA, "01234567890", 3, DATA_MODE, -1, 0, "", 40},
    {"upc_e", BARCODE_UPCE, "0123456", 3, DATA_MODE, -1, 0, "", 40},
    {"databar", BARCODE_DBAR_OMN, "0950110153000", 3},
    {"databar_limited", BARCODE_DBAR_LTD, "0950110153000", 3},
    {"databar_expanded", BARCODE_DBAR_EXP, "[01]09501101530003[3103]000123", 3, GS1_MODE},
    {"databar_stacked", BARCODE_DBAR_OMNSTK, "0950110153000", 3},
    {"composite", BARCODE_DBAR_OMN_CC, "[10]ABC123", 3.5, GS1_MODE, 1, 0, "0950110153000"},
};

// Families the factory settings leave off.
const Symbol kOff[] = {
    {"code11", BARCODE_CODE11, "123-45", 3, DATA_MODE, -1, 1, "", 30},
    {"matrix2of5", BARCODE_C25STANDARD, "123456", 3, DATA_MODE, -1, 0, "", 30},
    {"msi_plessey", BARCODE_MSI_PLESSEY, "1234567", 3.5, DATA_MODE, -1, 1, "", 30},
    {"uk_plessey", BARCODE_PLESSEY, "12AB34", 4, DATA_MODE, -1, 0, "", 30},
    {"telepen", BARCODE_TELEPEN_NUM, "1234567890", 3, DATA_MODE, -1, 0, "", 30},
    {"korean_postal", BARCODE_KOREAPOST, "123456", 3, DATA_MODE, -1, 0, "", 30},
    {"codablock_f", BARCODE_CODABLOCKF, "Codablock F: rows of Code 128", 2.5},
    {"micro_pdf417", BARCODE_MICROPDF417, "MicroPDF417", 3},
    {"dot_code", BARCODE_DOTCODE, "DotCode 123", 6},
    {"maxi_code", BARCODE_MAXICODE, "MaxiCode sample", 5, DATA_MODE, 4},
    {"han_xin", BARCODE_HANXIN, "Han Xin cost frame", 4},
    {"postnet", BARCODE_POSTNET, "12345678901", 4},
    {"planet", BARCODE_PLANET, "12345678901", 4.5},
    {"intelligent_mail", BARCODE_USPS_IMAIL, "01234567094987654321", 4},
    {"japan_post", BARCODE_JAPANPOST, "15400233-16-4-205", 4},
    {"kix", BARCODE_KIX, "2500GG30250", 4},
    {"uk_4state", BARCODE_RM4SCC, "BX11LT1A", 4},
    {"mailmark", BARCODE_MAILMARK, "1100000000000XY11", 4},
    {"australia_post", BARCODE_AUSPOST, "96184209", 4},
};

testkit::SceneOptions Options(const Symbol& s) {
  testkit::SceneOptions o;
  o.symbology = s.symbology;
  o.data = s.data;
  o.input_mode = s.inputMode;
  o.option_1 = s.option1;
  o.option_2 = s.option2;
  o.primary = s.primary;
  o.bar_height = s.barHeight;
  o.module = s.module;
  return o;
}

// One camera frame of a label: condition `c` of the kit's list, the ground drawn from `seed`.
bool Label(const Symbol& s, const char* prefix, std::size_t c, double scale, std::uint32_t seed) {
  const auto& conditions = testkit::CameraConditions();
  const testkit::Condition& condition = conditions[c % conditions.size()];
  testkit::SceneOptions o = Options(s);
  o.module *= scale;
  testkit::CameraLook(o, condition, seed);
  testkit::Scene scene = testkit::RenderScene(o);
  if (!scene.ok) {
    std::fprintf(stderr, "cost_frames: %s: %s\n", s.name, scene.error.c_str());
    return false;
  }
  char name[128];
  std::snprintf(name, sizeof name, "%s-%s-%s-x%.2g", prefix, s.name, condition.name, scale);
  return Save(scene.frame, name);
}

// The largest module that keeps the symbol and a quiet zone of two modules inside the frame.
double FillingModule(const Symbol& s) {
  testkit::SceneOptions o = Options(s);
  o.module = 1;
  o.quiet_zone = 0;
  const testkit::Scene probe = testkit::RenderScene(o);
  if (!probe.ok || probe.symbol_width <= 0) return s.module;
  return std::min((kFrameWidth - 8) / (probe.symbol_width + 4), (kFrameHeight - 8) / (probe.symbol_height + 4));
}

// A symbol held close: filling `fill` of the frame, the close-up's light and lens.
bool Closeup(const Symbol& s, double fill, double angle, std::uint32_t seed) {
  testkit::SceneOptions o = Options(s);
  o.module = FillingModule(s) * fill;
  o.quiet_zone = 2;
  o.angle = angle;
  o.blur = 1.0;
  o.noise = 6;
  o.gradient = 0.3;
  o.gradient_angle = seed * 47 % 360;
  o.seed = seed;
  testkit::Scene scene = testkit::RenderScene(o);
  if (!scene.ok) {
    std::fprintf(stderr, "cost_frames: close-up %s: %s\n", s.name, scene.error.c_str());
    return false;
  }
  char name[128];
  std::snprintf(name, sizeof name, "closeup-%s-fill%.0f-rot%.0f", s.name, fill * 100, angle);
  return Save(scene.frame, name);
}

// ---- Printed text.

bool Text(const char* name, const char* table, const char* text, double height, double angle, std::uint32_t seed) {
  testkit::TextOptions t;
  // A fixed pitch leaves a space empty (the tables hold no glyph for it).
  if (std::string(text).find(' ') != std::string::npos) t.pitch = 0.75;
  t.manifest = OCR_MANIFEST;
  t.table = table;
  t.text = text;
  t.height = height;
  t.scene.angle = angle;
  t.scene.blur = 0.8;
  t.scene.noise = 6;
  t.scene.light = 820;
  t.scene.dark = 130;
  t.scene.background = 420;
  t.scene.ground_mottle = 90;
  t.scene.gradient = 0.3;
  t.scene.seed = seed;
  testkit::TextScene s = testkit::RenderText(t);
  if (!s.ok) {
    std::fprintf(stderr, "cost_frames: text %s: %s\n", name, s.error.c_str());
    return false;
  }
  return Save(s.frame, std::string("text-") + name);
}

// ---- Patterns drawn here: ink coverage of each pixel (16 samples), then the kit's light, blur and noise.

using Ink = std::function<bool(double x, double y)>;

struct Look {
  double blur = 0.6;
  double noise = 4;
  int dark = 130;
  int light = 820;
  double gradient = 0.2;
};

bool Pattern(const std::string& name, const Ink& ink, const Look& look = Look(), std::uint32_t seed = 1) {
  testkit::SceneOptions o;
  o.blur = look.blur;
  o.noise = look.noise;
  o.gradient = look.gradient;
  o.gradient_angle = seed * 53 % 360;
  o.seed = seed;
  std::vector<float> image(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x) {
      int covered = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) covered += ink(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
      image[static_cast<std::size_t>(y) * kFrameWidth + x] =
          static_cast<float>(look.light + (look.dark - look.light) * covered / 16.0);
    }
  Frame frame;
  testkit::FinishFrame(o, image, frame);
  return Save(frame, "hostile-" + name);
}

// Frame coordinates turned by `degrees` about the frame's centre.
void Turn(double degrees, double& x, double& y) {
  const double a = degrees * M_PI / 180, cx = kFrameWidth / 2.0, cy = kFrameHeight / 2.0;
  const double dx = x - cx, dy = y - cy;
  x = cx + dx * std::cos(a) + dy * std::sin(a);
  y = cy - dx * std::sin(a) + dy * std::cos(a);
}

double Mod(double v, double m) { return v - std::floor(v / m) * m; }

// A cheap hash of a cell, for patterns that differ from cell to cell without a generator's state.
std::uint32_t Hash(std::int64_t a, std::int64_t b, std::uint32_t seed) {
  std::uint64_t h = static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Full ^
                    seed * 0x165667B19E3779F9ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return static_cast<std::uint32_t>(h);
}

// Bars of a grating: period p pixels, dark share `duty`, turned.
Ink Grating(double period, double duty, double degrees) {
  return [=](double x, double y) {
    Turn(degrees, x, y);
    return Mod(x, period) < period * duty;
  };
}

Ink Checker(double cell, double degrees) {
  return [=](double x, double y) {
    Turn(degrees, x, y);
    return ((static_cast<long>(std::floor(x / cell)) + static_cast<long>(std::floor(y / cell))) & 1) != 0;
  };
}

// Short sharp bar stubs: rows of bars `height` pixels high, bar and space widths of 1-4 modules
// drawn per cell, rows `gap` apart.
Ink Stubs(double module, double height, double gap, double degrees, std::uint32_t seed) {
  return [=](double x, double y) {
    Turn(degrees, x, y);
    const double pitch = height + gap;
    const long row = static_cast<long>(std::floor(y / pitch));
    if (Mod(y, pitch) >= height) return false;
    // Each row is cut into runs of 1-4 modules, alternately dark and light.
    const long cell = static_cast<long>(std::floor((x + row * 7.3 * module) / module));
    // Runs of 1-4 modules from a repeating sequence per row.
    long at = 0, index = 0;
    const long span = cell % 40 < 0 ? cell % 40 + 40 : cell % 40;
    while (true) {
      const long width = 1 + Hash(row, index, seed) % 4;
      if (span < at + width) return (index & 1) == 0;
      at += width;
      ++index;
    }
  };
}

// A square finder of rings drawn from the outside in (module widths), dark first.
bool SquareRings(const std::vector<int>& rings, double u, double v) {
  int size = 0;
  for (int w : rings) size += w;
  const double du = std::fabs(u - size), dv = std::fabs(v - size);
  const double d = size - std::max(du, dv);  // modules in from the outer edge
  if (d < 0) return false;
  int at = 0;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    at += rings[i];
    if (d < at) return i % 2 == 0;
  }
  return false;
}

// Finder-shaped tiles: square ring patterns of `rings` (modules, outside in), `module` pixels a
// module, a light gap of `gapModules` between tiles.
Ink FinderTiles(std::vector<int> rings, double module, int gapModules, double degrees) {
  int size = 0;
  for (int w : rings) size += w;
  const int side = 2 * size;
  return [=](double x, double y) {
    Turn(degrees, x, y);
    const double pitch = (side + gapModules) * module;
    const double u = Mod(x, pitch) / module, v = Mod(y, pitch) / module;
    if (u >= side || v >= side) return false;
    return SquareRings(rings, u, v);
  };
}

// Round ring tiles (bullseyes): `rings` ring widths in pixels from the centre out, dark first.
Ink RingTiles(double ringWidth, int rings, double gap) {
  const double radius = ringWidth * rings;
  const double pitch = 2 * radius + gap;
  return [=](double x, double y) {
    const double dx = Mod(x, pitch) - pitch / 2, dy = Mod(y, pitch) - pitch / 2;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r >= radius) return false;
    return static_cast<int>(r / ringWidth) % 2 == 0;
  };
}

// A grid of round dots.
Ink Dots(double pitch, double radius, double degrees) {
  return [=](double x, double y) {
    Turn(degrees, x, y);
    const double dx = Mod(x, pitch) - pitch / 2, dy = Mod(y, pitch) - pitch / 2;
    return dx * dx + dy * dy < radius * radius;
  };
}

// Random cells of `cell` pixels, dark with probability `share`.
Ink Speckle(double cell, double share, std::uint32_t seed) {
  return [=](double x, double y) {
    const auto cx = static_cast<std::int64_t>(std::floor(x / cell)), cy = static_cast<std::int64_t>(std::floor(y / cell));
    return Hash(cx, cy, seed) % 1000 < share * 1000;
  };
}

// Random rectangles of print, as on packaging: blocks, rules and boxes.
Ink Packaging(std::uint32_t seed) {
  struct Box {
    double x0, y0, x1, y1;
    bool outline;
  };
  std::vector<Box> boxes;
  std::mt19937 random(seed);
  for (int i = 0; i < 60; ++i) {
    const double x = random() % kFrameWidth, y = random() % kFrameHeight;
    const double w = 2 + random() % 160, h = 2 + random() % 60;
    boxes.push_back({x, y, x + w, y + h, random() % 3 == 0});
  }
  return [boxes](double x, double y) {
    for (const Box& b : boxes) {
      if (x < b.x0 || x >= b.x1 || y < b.y0 || y >= b.y1) continue;
      if (!b.outline) return true;
      if (x < b.x0 + 2 || x >= b.x1 - 2 || y < b.y0 + 2 || y >= b.y1 - 2) return true;
    }
    return false;
  };
}

// ---- Ground without print.

bool Ground(const std::string& name, int level, double mottle, double grain, double gradient, double noise,
            std::uint32_t seed) {
  testkit::SceneOptions o;
  o.background = level;
  o.ground_mottle = mottle;
  o.ground_grain = grain;
  o.gradient = gradient;
  o.gradient_angle = seed * 71 % 360;
  o.noise = noise;
  o.blur = 0.8;
  o.seed = seed;
  std::vector<float> image;
  testkit::DrawGround(o, image);
  Frame frame;
  testkit::FinishFrame(o, image, frame);
  return Save(frame, "ground-" + name);
}

// ---- Pictures from the test data.

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> out;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') out.push_back(e->d_name);
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool Picture(const std::string& path, const std::string& name) {
  Frame frame;
  if (!imagefile::LoadFrame(path, frame.pixels)) {
    std::fprintf(stderr, "cost_frames: cannot load %s\n", path.c_str());
    return false;
  }
  return Save(frame, name);
}

std::string Stem(const std::string& file) { return file.substr(0, file.rfind('.')); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: cost_frames OUTDIR [TESTDATA [CORPUS_STEP]]\n");
    return 2;
  }
  outDir = argv[1];
  const std::string testdata = argc > 2 ? argv[2] : "../shared/testdata";
  const int corpusStep = argc > 3 ? std::max(1, std::atoi(argv[3])) : 4;
  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error) {
    std::fprintf(stderr, "cost_frames: cannot make %s: %s\n", outDir.c_str(), error.message().c_str());
    return 2;
  }
  bool ok = true;

  // Labels as the camera sees them: each family at its size, in two conditions of the kit's list,
  // and at 1.5 times its size.
  const std::size_t conditions = testkit::CameraConditions().size();
  std::uint32_t seed = 1;
  std::size_t c = 0;
  for (const Symbol& s : kOn) {
    ok &= Label(s, "label", c++, 1.0, seed++);
    ok &= Label(s, "label", c++ + conditions / 2, 1.0, seed++);
    ok &= Label(s, "label", c++, 1.5, seed++);
  }
  for (const Symbol& s : kOff) {
    ok &= Label(s, "off", c++, 1.0, seed++);
    ok &= Label(s, "off", c++ + conditions / 2, 1.3, seed++);
  }
  // Held close: filling 60-100 % of the frame.
  const char* closeups[] = {"qr", "data_matrix", "aztec", "pdf417", "code128", "ean13", "databar", "databar_expanded"};
  for (const char* n : closeups)
    for (const Symbol& s : kOn)
      if (std::string(s.name) == n) {
        ok &= Closeup(s, 1.0, 0, seed++);
        ok &= Closeup(s, 0.7, 8, seed++);
      }
  const char* closeOff[] = {"micro_pdf417", "han_xin", "maxi_code", "codablock_f"};
  for (const char* n : closeOff)
    for (const Symbol& s : kOff)
      if (std::string(s.name) == n) ok &= Closeup(s, 0.9, 3, seed++);

  // Printed text (every OCR reading is off in the factory settings).
  ok &= Text("ocr_b_line", "OCR_B", "P<UTOERIKSSON<<ANNA<MARIA", 16, 0, seed++);
  ok &= Text("passport_zone", "OCR_B",
             "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\nL898902C36UTO7408122F1204159ZE184226B<<<<<10", 12, 1, seed++);
  ok &= Text("ocr_a_line", "OCR_A", "0123456789 ABCDEF", 18, -2, seed++);
  ok &= Text("paragraph", "OCR_B",
             "BEST BEFORE 12 2027 LOT 4471A\nKEEP IN A COOL DRY PLACE\nINGREDIENTS WATER SUGAR SALT\n"
             "NET WT 500 G  MADE IN UTOPIA\nSTORE BELOW 25 C AWAY FROM LIGHT",
             14, 0, seed++);
  ok &= Text("small_print", "OCR_B",
             "NUTRITION 100 G ENERGY 1520 KJ FAT 12 G\nCARBOHYDRATE 58 G SUGARS 22 G PROTEIN 7 G\n"
             "SALT 0 4 G FIBRE 3 G SERVING 30 G\nBATCH 20271231 08 44 LINE 3 PLANT 17\n"
             "RECYCLE THE BOX NOT THE FILM 01234 56789\nCUSTOMER CARE 0800 123 456 WWW",
             9, 2, seed++);

  // Blank and textured ground.
  ok &= Ground("paper", 820, 0, 16, 0, 2, seed++);
  ok &= Ground("paper_light_falling", 820, 0, 16, 0.5, 6, seed++);
  ok &= Ground("dark", 150, 0, 16, 0.2, 8, seed++);
  ok &= Ground("mottled", 420, 110, 14, 0.35, 8, seed++);
  ok &= Ground("mottled_fine", 500, 200, 3, 0.2, 12, seed++);
  ok &= Ground("noise40", 500, 0, 16, 0, 40, seed++);

  // Hostile patterns.
  Look sharp;
  sharp.blur = 0.3;
  sharp.noise = 2;
  struct StubRows {
    const char* name;
    double module, height, gap, degrees;
  };
  const StubRows stubs[] = {{"bar_stubs_2px_h8", 2, 8, 6, 0},
                            {"bar_stubs_3px_h12", 3, 12, 10, 0},
                            {"bar_stubs_2px_h16_rot30", 2, 16, 8, 30},
                            {"bar_stubs_4px_h6_rot90", 4, 6, 4, 90}};
  for (const StubRows& r : stubs) {
    ok &= Pattern(r.name, Stubs(r.module, r.height, r.gap, r.degrees, seed), sharp, seed);
    ++seed;
  }
  for (double period : {2.0, 3.0, 4.0, 6.0, 10.0})
    for (double degrees : {0.0, 37.0, 90.0}) {
      char name[64];
      std::snprintf(name, sizeof name, "grating_%gpx_rot%g", period, degrees);
      ok &= Pattern(name, Grating(period, 0.5, degrees), sharp, seed++);
    }
  ok &= Pattern("grating_uneven_5px_rot12", Grating(5, 0.3, 12), Look(), seed++);
  ok &= Pattern("checker_2px", Checker(2, 0), sharp, seed++);
  ok &= Pattern("checker_3px_rot45", Checker(3, 45), sharp, seed++);
  ok &= Pattern("checker_6px_rot20", Checker(6, 20), Look(), seed++);
  // Finders at 2 px modules: the QR finder (1:1:3:1:1), Han Xin's (1:1:1:1:3 from the edge in),
  // Aztec's bullseye of square rings.
  ok &= Pattern("qr_finders_2px", FinderTiles({1, 1, 3}, 2, 1, 0), sharp, seed++);
  ok &= Pattern("qr_finders_2px_rot20", FinderTiles({1, 1, 3}, 2, 2, 20), sharp, seed++);
  ok &= Pattern("qr_finders_3px_rot45", FinderTiles({1, 1, 3}, 3, 1, 45), sharp, seed++);
  ok &= Pattern("hanxin_finders_2px", FinderTiles({1, 1, 1, 1, 3}, 2, 1, 0), sharp, seed++);
  ok &= Pattern("hanxin_finders_2px_rot15", FinderTiles({1, 1, 1, 1, 3}, 2, 2, 15), sharp, seed++);
  ok &= Pattern("aztec_bullseyes_2px", FinderTiles({1, 1, 1, 1, 1, 1, 1}, 2, 2, 0), sharp, seed++);
  ok &= Pattern("rings_2px", RingTiles(2, 6, 4), sharp, seed++);
  ok &= Pattern("rings_3px", RingTiles(3, 6, 6), sharp, seed++);
  ok &= Pattern("rings_5px", RingTiles(5, 5, 10), Look(), seed++);
  ok &= Pattern("dots_4px", Dots(4, 1.2, 0), sharp, seed++);
  ok &= Pattern("dots_6px_rot30", Dots(6, 2, 30), Look(), seed++);
  ok &= Pattern("speckle_1px", Speckle(1, 0.5, seed), sharp, seed);
  ++seed;
  ok &= Pattern("speckle_2px", Speckle(2, 0.5, seed), sharp, seed);
  ++seed;
  ok &= Pattern("speckle_4px_sparse", Speckle(4, 0.15, seed), Look(), seed);
  ++seed;
  ok &= Pattern("packaging", Packaging(seed), Look(), seed);
  ++seed;
  ok &= Pattern("packaging_busy", Packaging(seed), sharp, seed);
  ++seed;

  // The cost pictures of the faults folder and the corpus photographs.
  const std::string faults = testdata + "/faults/";
  for (const std::string& file : Entries(faults))
    if (file.size() > 9 && file.compare(file.size() - 9, 9, "-cost.png") == 0)
      ok &= Picture(faults + file, "fault-" + Stem(file));
  const std::string corpus = testdata + "/corpus/";
  int index = 0;
  for (const std::string& set : Entries(corpus))
    for (const std::string& file : Entries(corpus + set)) {
      const std::size_t dot = file.rfind('.');
      if (dot == std::string::npos || (file.substr(dot) != ".png" && file.substr(dot) != ".jpg")) continue;
      if (index++ % corpusStep == 0) ok &= Picture(corpus + set + "/" + file, "photo-" + set + "-" + Stem(file));
    }

  std::printf("%d frames\n", written);
  return ok ? 0 : 1;
}
