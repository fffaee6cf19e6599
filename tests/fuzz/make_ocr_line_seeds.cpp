// Writes the seeds of the rendered OCR line target: text lines of the font tables' faces as the
// camera sees them, in the target's input format (see targets/ocr_rendered_line.cpp).
//   fuzz_make_ocr_line_seeds MANIFEST FOLDER
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "seed_file.h"
#include "support/text.h"

namespace {

struct Seed {
  const char* name;
  const char* table;
  const char* text;
  double height, angle;
  int width, frameHeight;
  std::uint8_t fonts, flags, slotKinds, stepLength;
  bool invert;
};

bool Write(const std::string& manifest, const std::string& folder, const Seed& seed) {
  testkit::TextOptions o;
  o.manifest = manifest;
  o.table = seed.table;
  o.text = seed.text;
  o.height = seed.height;
  o.forms_at_text_size = true;
  if (std::string(seed.text).find(' ') != std::string::npos) o.pitch = 0.8;  // a space is a cell left empty
  if (std::string(seed.table) == "E_13B") o.pitch = 1.07;  // its fixed pitch: 0.125 inch for 0.117 inch high
  o.scene.frame_width = seed.width;
  o.scene.frame_height = seed.frameHeight;
  o.scene.centre_x = seed.width / 2.0;
  o.scene.centre_y = seed.frameHeight / 2.0;
  o.scene.angle = seed.angle;
  o.scene.blur = 0.7;
  o.scene.noise = 6;
  o.scene.invert = seed.invert;
  const testkit::TextScene s = testkit::RenderText(o);
  if (!s.ok) {
    std::fprintf(stderr, "%s: %s\n", seed.name, s.error.c_str());
    return false;
  }
  // The row through the first character's middle, in 256ths of the height.
  const auto& box = s.corners.front();
  const double row = (box[0].y + box[1].y + box[2].y + box[3].y) / 4;
  const unsigned w = static_cast<unsigned>(seed.width - 17), h = static_cast<unsigned>(seed.frameHeight - 17);
  std::vector<std::uint8_t> bytes = {
      static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w & 255), static_cast<std::uint8_t>(h),
      seed.fonts, static_cast<std::uint8_t>(seed.flags | (seed.invert ? 1 : 0)),
      static_cast<std::uint8_t>(std::min(255.0, row * 256 / seed.frameHeight + 0.5)), seed.slotKinds,
      seed.stepLength};
  for (int y = 0; y < s.frame.height; ++y)
    for (int x = 0; x < s.frame.width; ++x) bytes.push_back(static_cast<std::uint8_t>(s.frame.At(x, y) >> 2));
  return fuzz::WriteSeed(folder + "/" + seed.name, bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MANIFEST FOLDER\n", argv[0]);
    return 2;
  }
  // fonts: bit 0 OCR-B ... bit 5 dynamic; flags: bit 1 inserting space, bit 3 E-13B search, bit 6
  // gaussian, bit 7 the reversed line too; slotKinds: slot in the low nibble.
  const Seed seeds[] = {
      {"ocrb_space", "OCR_B", "ABC 123 XYZ", 24, 0, 240, 56, 0x01, 0x82, 0x01, 0x00, false},
      {"ocrb_tilted", "OCR_B", "AB12CD", 28, 15, 220, 110, 0x03, 0x00, 0x21, 0x00, false},
      {"ocra_light", "OCR_A", "P<UTO0123", 24, -6, 260, 80, 0x23, 0x40, 0x02, 0x00, true},
      {"gothic", "MS_GOTHIC", "1I0O8B", 26, 0, 200, 56, 0x04, 0x80, 0x03, 0x00, false},
      {"mincho", "MS_MINCHO", "[A12]", 28, 3, 180, 76, 0x08, 0x00, 0x07, 0x00, false},
      {"e13b", "E_13B", "01t23a45o6d", 24, 0, 320, 56, 0x10, 0x0a, 0x04, 0x00, false},
      {"dynamic", "OCR_B", "0123456789", 20, -20, 240, 110, 0x21, 0x02, 0x08, 0x00, false},
  };
  bool ok = true;
  for (const Seed& seed : seeds) ok = Write(argv[1], argv[2], seed) && ok;
  return ok ? 0 : 1;
}
