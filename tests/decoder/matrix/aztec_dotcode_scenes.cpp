// Renders the Aztec and DotCode scene bench: every line of the table becomes NN.png (the camera
// frame, 8-bit) and NN.txt (the text the picture must read, one line per symbol) in the output
// directory.
//   aztec_dotcode_scenes TABLE OUTDIR
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "imagefile/image_io.h"
#include "support/scene.h"

namespace {

// Turns each scene line of the table into a picture and the text a reader must return for it. main
// parses a line into scene options and data, Render maps the kind to a symbology and draws it
// through testkit, and main then writes the PNG and the text under one number. That number counts
// the scenes done so far and also seeds the drawing, so inserting a line renumbers and reseeds
// those below it. The first failure ends the run, leaving the files already written in place.
std::string Filler(unsigned length) {
  std::string s;
  // 7 shares no factor with 26, so the letters run A, H, O, V, C and repeat only after all 26.
  for (unsigned i = 0; s.size() < length; ++i) s.push_back(static_cast<char>('A' + (i * 7) % 26));
  return s;
}

bool Render(const std::string& kind, testkit::SceneOptions o, const std::string& data, testkit::Scene& scene) {
  o.data = data;
  if (kind == "rune") {
    o.symbology = BARCODE_AZRUNE;
  } else if (kind == "dot" || kind == "dot2") {
    o.symbology = BARCODE_DOTCODE;
    o.quiet_zone = 6;
  } else if ((kind[0] == 'c' || kind[0] == 'f') && kind.size() > 1) {
    o.symbology = BARCODE_AZTEC;
    const int layers = std::stoi(kind.substr(1));
    // zint numbers the compact sizes 1 to 4 and the full-range ones from 5, so c3 passes 3 while
    // f3 passes 7.
    o.option_2 = kind[0] == 'c' ? layers : layers + 4;
  } else {
    return false;
  }
  scene = testkit::RenderScene(o);
  return scene.ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: aztec_dotcode_scenes TABLE OUTDIR\n", stderr);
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
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string kind;
    testkit::SceneOptions o;
    int invert = 0;
    in >> kind >> o.module >> o.angle >> o.tilt_x >> o.blur >> o.noise >> o.gradient >> invert >> o.cylinder;
    std::string data;
    std::getline(in >> std::ws, data);
    // A field that fails to parse also fails this getline and leaves data empty, so missing data
    // and a bad number both end here.
    if (!in && data.empty()) {
      std::fprintf(stderr, "aztec_dotcode_scenes: bad line: %s\n", line.c_str());
      return 1;
    }
    o.invert = invert != 0;
    o.seed = static_cast<std::uint32_t>(n + 1);
    if (!data.empty() && data[0] == '*') data = Filler(static_cast<unsigned>(std::stoul(data.substr(1))));
    std::vector<std::string> texts;
    testkit::Scene scene;
    if (kind == "dot2") {
      const std::size_t bar = data.find('|');
      // Two symbols are drawn in separate frames, 300 pixels apart and 15 degrees different in
      // angle, then merged.
      texts = {data.substr(0, bar), data.substr(bar + 1)};
      testkit::Scene right;
      o.centre_x = 170;
      bool ok = Render(kind, o, texts[0], scene);
      o.centre_x = 470;
      o.angle += 15;
      ok = ok && Render(kind, o, texts[1], right);
      if (!ok) {
        std::fprintf(stderr, "aztec_dotcode_scenes: %s: %s%s\n", line.c_str(), scene.error.c_str(), right.error.c_str());
        return 1;
      }
      for (std::size_t i = 0; i < scene.frame.pixels.size(); ++i) {
        // The lower value wins, so the dark dots of each symbol survive the light background of
        // the other.
        scene.frame.pixels[i] = std::min(scene.frame.pixels[i], right.frame.pixels[i]);
      }
    } else {
      texts = {data};
      if (!Render(kind, o, data, scene)) {
        std::fprintf(stderr, "aztec_dotcode_scenes: %s: %s\n", line.c_str(), scene.error.c_str());
        return 1;
      }
      if (kind == "rune") {
        char digits[8];
        // The expected text is padded to three digits: 7 in the table becomes 007.
        std::snprintf(digits, sizeof digits, "%03d", std::stoi(data));
        texts = {digits};
      }
    }
    ++n;
    char name[16];
    std::snprintf(name, sizeof name, "%02d", n);
    if (!testkit::WritePng(scene.frame, out + "/" + name + ".png")) {
      std::fprintf(stderr, "aztec_dotcode_scenes: cannot write %s/%s.png\n", out.c_str(), name);
      return 1;
    }
    std::ofstream text(out + "/" + name + ".txt");
    for (const std::string& t : texts) text << t << '\n';
  }
  return n > 0 ? 0 : 1;
}
