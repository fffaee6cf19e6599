// Writes the OCR decoder target's seeds: rendered text lines as module grids behind the target's
// four bytes of OCR settings (targets/ocr_decode.cpp).
//   fuzz_make_ocr_seeds FOLDER
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "frame_builder.h"
#include "seed_file.h"
#include "support/text.h"

namespace {

struct Seed {
  const char* name;
  const char* table;
  const char* text;
  double height;  // pixels in the frame
  int module;     // grid module in pixels: 2 halves a long line's grid
  std::uint8_t prefix[4];
};

bool Write(const std::string& folder, const Seed& seed) {
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = seed.table;
  o.text = seed.text;
  o.height = seed.height / seed.module;
  o.pitch = std::string(seed.table) == "OCR_B" ? 0.95 : 0;
  const testkit::TextScene s = testkit::RenderText(o);
  if (!s.ok) {
    std::fprintf(stderr, "%s: %s\n", seed.name, s.error.c_str());
    return false;
  }
  // The ink's box with a margin, thresholded half way between paper and ink.
  const testkit::Frame& f = s.frame;
  int x0 = f.width, y0 = f.height, x1 = -1, y1 = -1;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (f.pixels[static_cast<std::size_t>(y) * f.width + x] < 470) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  x0 = std::max(0, x0 - 2), y0 = std::max(0, y0 - 2), x1 = std::min(f.width - 1, x1 + 2), y1 = std::min(f.height - 1, y1 + 2);
  fuzz::GridHeader h;
  h.cols = x1 - x0 + 1;
  h.rows = y1 - y0 + 1;
  if (x1 < x0 || h.cols > 255 || h.rows > 255) {
    std::fprintf(stderr, "%s: %d x %d modules do not fit a grid\n", seed.name, h.cols, h.rows);
    return false;
  }
  h.module = seed.module;
  h.rowHeight = 1;
  h.quiet = 8;
  h.ink = 120;
  h.paper = 800;
  h.blur = 1;
  h.noise = 4;
  std::vector<std::uint8_t> modules;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) modules.push_back(f.pixels[static_cast<std::size_t>(y) * f.width + x] < 470 ? 1 : 0);
  const std::string bytes = std::string(reinterpret_cast<const char*>(seed.prefix), 4) + fuzz::EncodeGrid(h, modules);
  return fuzz::WriteSeed(folder + "/" + seed.name, bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_ocr_seeds FOLDER\n");
    return 2;
  }
  // Prefix: readers, slots (+ inserting_space off), fast modes (+ is_dot), JSON and reading switches;
  // the last byte's bits 0-2 pick the font list too (1 and 6: SANFRANCISCO_MONO, 1 with OCR G2 JSON).
  const Seed seeds[] = {
      {"slot1_edge_tracer", "SANFRANCISCO_MONO", "HE2024TAX81", 22, 1, {0, 0x01, 0x00, 0x06}},
      {"slot1_fast_json", "SANFRANCISCO_MONO", "HE2024TAX", 26, 1, {0, 0x01, 0x01, 0x01}},
      {"date_slot_fast", "SANFRANCISCO_MONO", "24/03/05", 26, 1, {0, 0x10, 0x10, 0x06}},
      {"date_slot_edge_tracer", "SANFRANCISCO_MONO", "2024/03/05", 22, 1, {0, 0x10, 0x00, 0x46}},
      {"delivery_slip_fast", "SANFRANCISCO_MONO", "123456789013", 22, 1, {0, 0x40, 0x40, 0x06}},
      {"travel_document_td2", "OCR_B", "I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<\nD231458907UTO7408122F1204159<<<<<<<6", 14, 2,
       {0x01, 0, 0, 0x02}},
      {"isbn_line", "OCR_B", "ISBN4-10-109205-2", 14, 1, {0x02, 0, 0, 0}},
      {"ocrb_line", "OCR_B", "1234567890", 16, 1, {0x20, 0, 0, 0}},
  };
  int failures = 0;
  for (const Seed& s : seeds) failures += Write(argv[1], s) ? 0 : 1;
  return failures == 0 ? 0 : 1;
}
