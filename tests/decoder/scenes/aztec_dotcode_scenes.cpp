// Renders a scene bench (the Aztec and DotCode one, the postal one): every line of the table becomes
// NN.png (the camera frame, 8-bit) and NN.txt (the text the picture must read, one line per symbol)
// in the output directory; with CROPDIR also NN.png cut to the symbols and a margin (small sample
// pictures). Postal and Code 128 lines: "DATA -> TEXT" when the text read is not the data; a kind
// "a+b" puts two symbols one above the other, their data split by " | ".
//   aztec_dotcode_scenes TABLE OUTDIR [CROPDIR]
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "imagefile/image_io.h"
#include "support/scene.h"

namespace {

// Makes length letters in a fixed order, so a bench line "*N" gives the same data on each run. The
// step of 7 shares no factor with 26, so all 26 letters come up before the order repeats: A, H, O,
// V, C, J and so on.
std::string Filler(unsigned length) {
  std::string s;
  for (unsigned i = 0; s.size() < length; ++i) s.push_back(static_cast<char>('A' + (i * 7) % 26));
  return s;
}

// The bar codes a bench line may name, drawn with a quiet zone of six modules.
int BarSymbology(const std::string& kind) {
  // A new bar kind needs only a row here: Render and main both ask this table whether a kind is a
  // bar code.
  static const struct {
    const char* kind;
    int symbology;
  } kKinds[] = {{"postnet", BARCODE_POSTNET},   {"planet", BARCODE_PLANET},        {"japan", BARCODE_JAPANPOST},
                {"kix", BARCODE_KIX},           {"aus", BARCODE_AUSPOST},          {"ausreply", BARCODE_AUSREPLY},
                {"ausroute", BARCODE_AUSROUTE}, {"ausredirect", BARCODE_AUSREDIRECT}, {"rm4scc", BARCODE_RM4SCC},
                {"imb", BARCODE_USPS_IMAIL},    {"mailmark", BARCODE_MAILMARK},    {"c128", BARCODE_CODE128}};
  for (const auto& k : kKinds)
    if (kind == k.kind) return k.symbology;
  // Zero means "not a bar code". Callers compare with it, so no row may carry a symbology of 0.
  return 0;
}

// Takes the options by value, so what a kind sets here (symbology, quiet zone, size) does not leak
// into the caller's next symbol.
bool Render(const std::string& kind, testkit::SceneOptions o, const std::string& data, testkit::Scene& scene) {
  o.data = data;
  // The table has to be asked before the first-letter test below: "c128" would otherwise be taken
  // for an Aztec symbol of 128 layers.
  if (BarSymbology(kind) != 0) {
    o.symbology = BarSymbology(kind);
    o.quiet_zone = 6;
  } else if (kind == "rune") {
    o.symbology = BARCODE_AZRUNE;
  } else if (kind == "dot" || kind == "dot2") {
    o.symbology = BARCODE_DOTCODE;
    o.quiet_zone = 6;
  } else if ((kind[0] == 'c' || kind[0] == 'f') && kind.size() > 1) {
    o.symbology = BARCODE_AZTEC;
    // What follows the letter must begin with a number, as std::stoi throws otherwise.
    const int layers = std::stoi(kind.substr(1));
    // Compact sizes take option_2 from 1 up to 4 and the full ones come after them: "c3" gives 3,
    // "f3" gives 7.
    o.option_2 = kind[0] == 'c' ? layers : layers + 4;
  } else {
    // An unknown kind leaves the scene untouched, so the caller's message shows the line without a
    // reason from the renderer.
    return false;
  }
  scene = testkit::RenderScene(o);
  return scene.ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fputs("usage: aztec_dotcode_scenes TABLE OUTDIR [CROPDIR]\n", stderr);
    return 2;
  }
  std::ifstream table(argv[1]);
  if (!table) {
    std::fprintf(stderr, "aztec_dotcode_scenes: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string out = argv[2];
  std::string line;
  int n = 0;
  while (std::getline(table, line)) {
    // Skipped lines do not raise n, so pictures are numbered by the scenes drawn, not by the
    // table's lines.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string kind;
    testkit::SceneOptions o;
    int invert = 0;
    in >> kind >> o.module >> o.angle >> o.tilt_x >> o.blur >> o.noise >> o.gradient >> invert >> o.cylinder;
    std::string data;
    std::getline(in >> std::ws, data);
    // One test covers both faults: a field that does not parse leaves the stream failed, so
    // getline takes nothing, and a line that ends after its fields has no data to take.
    if (!in && data.empty()) {
      std::fprintf(stderr, "aztec_dotcode_scenes: bad line: %s\n", line.c_str());
      return 1;
    }
    o.invert = invert != 0;
    // The seed equals the picture's number (n is raised further down), so a scene moved within the
    // table gets other noise.
    o.seed = static_cast<std::uint32_t>(n + 1);
    if (!data.empty() && data[0] == '*') data = Filler(static_cast<unsigned>(std::stoul(data.substr(1))));
    std::vector<std::string> texts;
    testkit::Scene scene;
    if (kind == "dot2") {
      // Splits at the first bar and keeps any spaces round it. Without a bar, find gives npos, the
      // first part is the whole data and npos + 1 wraps to 0, so both symbols carry the same text.
      const std::size_t bar = data.find('|');
      texts = {data.substr(0, bar), data.substr(bar + 1)};
      testkit::Scene right;
      o.centre_x = 170;
      bool ok = Render(kind, o, texts[0], scene);
      o.centre_x = 470;
      // The second symbol stands 15 degrees further round than the first, in the right half of the
      // frame.
      o.angle += 15;
      ok = ok && Render(kind, o, texts[1], right);
      if (!ok) {
        std::fprintf(stderr, "aztec_dotcode_scenes: %s: %s%s\n", line.c_str(), scene.error.c_str(), right.error.c_str());
        return 1;
      }
      // Each symbol was drawn in a frame of its own; the darker pixel of the two wins, which
      // brings both into the first frame.
      for (std::size_t i = 0; i < scene.frame.pixels.size(); ++i) {
        scene.frame.pixels[i] = std::min(scene.frame.pixels[i], right.frame.pixels[i]);
      }
    } else if (kind.find('+') != std::string::npos) {
      // Two bar codes, the first above the second.
      const std::size_t plus = kind.find('+'), bar = data.find(" | ");
      if (bar == std::string::npos) {
        std::fprintf(stderr, "aztec_dotcode_scenes: %s: two texts needed\n", line.c_str());
        return 1;
      }
      std::string parts[2] = {data.substr(0, bar), data.substr(bar + 3)};
      const std::string kinds[2] = {kind.substr(0, plus), kind.substr(plus + 1)};
      testkit::Scene second;
      testkit::Scene* scenes[2] = {&scene, &second};
      for (int i = 0; i < 2; ++i) {
        // "A -> B" draws A and expects B. Without an arrow, substr up to npos draws the whole
        // part, which is also the text expected.
        const std::size_t arrow = parts[i].find(" -> ");
        texts.push_back(arrow == std::string::npos ? parts[i] : parts[i].substr(arrow + 4));
        o.centre_y = i == 0 ? 150 : 330;
        if (!Render(kinds[i], o, parts[i].substr(0, arrow), *scenes[i])) {
          std::fprintf(stderr, "aztec_dotcode_scenes: %s: %s\n", line.c_str(), scenes[i]->error.c_str());
          return 1;
        }
      }
      for (std::size_t i = 0; i < scene.frame.pixels.size(); ++i) {
        scene.frame.pixels[i] = std::min(scene.frame.pixels[i], second.frame.pixels[i]);
      }
    } else if (BarSymbology(kind) != 0) {
      const std::size_t arrow = data.find(" -> ");
      texts = {arrow == std::string::npos ? data : data.substr(arrow + 4)};
      if (!Render(kind, o, data.substr(0, arrow), scene)) {
        std::fprintf(stderr, "aztec_dotcode_scenes: %s: %s\n", line.c_str(), scene.error.c_str());
        return 1;
      }
    } else {
      // No arrow is looked for here: " -> " in the data of an Aztec or DotCode line is drawn and
      // expected as it stands.
      texts = {data};
      if (!Render(kind, o, data, scene)) {
        std::fprintf(stderr, "aztec_dotcode_scenes: %s: %s\n", line.c_str(), scene.error.c_str());
        return 1;
      }
      if (kind == "rune") {
        char digits[8];
        // A rune is expected as three digits, so data "7" must read "007".
        std::snprintf(digits, sizeof digits, "%03d", std::stoi(data));
        texts = {digits};
      }
    }
    ++n;
    char name[16];
    std::snprintf(name, sizeof name, "%02d", n);
    if (!imagefile::WritePng(scene.frame, out + "/" + name + ".png")) {
      std::fprintf(stderr, "aztec_dotcode_scenes: cannot write %s/%s.png\n", out.c_str(), name);
      return 1;
    }
    if (argc == 4) {
      // The symbols' corners (both of a pair) and a margin of 16 pixels.
      double x0 = 640, y0 = 480, x1 = 0, y1 = 0;
      // The limits start inside out, so the first corner sets all four.
      for (const testkit::Point& p : scene.corners) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
      // The scene has corners only from the first drawing; a pair therefore takes the full width,
      // or the full frame when one stands above the other.
      if (kind == "dot2") x0 = 0, x1 = 639;
      if (kind.find('+') != std::string::npos) x0 = 0, y0 = 0, x1 = 639, y1 = 479;
      const int l = std::max(0, static_cast<int>(x0) - 16), t = std::max(0, static_cast<int>(y0) - 16);
      const int r = std::min(639, static_cast<int>(x1) + 16), b = std::min(479, static_cast<int>(y1) + 16);
      imagefile::Frame crop;
      // Both edges belong to the crop, hence the + 1: columns 84 to 216 make a width of 133.
      crop.width = r - l + 1;
      crop.height = b - t + 1;
      crop.pixels.clear();
      for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) crop.pixels.push_back(scene.frame.pixels[static_cast<std::size_t>(y) * 640 + x]);
      if (!imagefile::WritePng(crop, std::string(argv[3]) + "/" + name + ".png")) return 1;
    }
    std::ofstream text(out + "/" + name + ".txt");
    for (const std::string& t : texts) text << t << '\n';
  }
  // A table without a single scene counts as a failure, so an empty bench cannot pass unnoticed.
  return n > 0 ? 0 : 1;
}
