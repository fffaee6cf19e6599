// The OCR line entry on built frames: the multi-font reader and the OCR G2 line reading of a slot
// on one line laid anywhere over a frame of at most 320 x 120. Nothing may be read outside the
// frame or a table, and a label read is never longer than its capacity.
// Header: width, height, enabled fonts (bits: OCR-B, OCR-A, MS Gothic, MS Mincho, E-13B, dynamic),
// kind, slot, slot flags (negative, both, insert space, filters), the line's start and end (two
// signed bytes each, scaled by 2), its character and block counts, then the pixels (10-bit from
// two bytes each, the pattern repeated when short).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ocr_reader_world.h"

namespace {

using namespace DEC2DZarn;
using World = fuzz::OcrReaderWorld;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  World& w = *world;
  if (size < 16) return 0;
  const std::uint8_t* p = data;
  const unsigned width = 17 + p[0] % 304, height = 17 + p[1] % 104;
  for (unsigned i = 0; i < 6; ++i) w.reads[i] = (p[2] >> i) & 1u;
  for (unsigned i = 0; i < 6; ++i) {
    w.kinds[i].count = p[3] >> 5;
    for (unsigned k = 0; k < 8; ++k) w.kinds[i].elements[k] = static_cast<std::int32_t>((p[3] + k) & 15u);
  }
  const int slot = p[4] % 9;
  const unsigned s = OcrG2SlotIndex(slot);
  w.negative[s] = p[5] & 1u;
  w.both[s] = (p[5] >> 1) & 1u;
  w.insertSpace[s] = (p[5] >> 2) & 1u;
  for (unsigned i = 0; i < 3; ++i) w.filter[i] = (p[5] >> (3 + i)) & 1u;
  auto coordinate = [](std::uint8_t v) { return static_cast<int>(static_cast<std::int8_t>(v)) * 2 + 60; };
  StringLine lines[2]{};
  const unsigned count = 1 + p[10] % 140;
  std::vector<Point> centres(count);
  std::vector<char> flags(count);
  StringLine& line = lines[0];
  line.start = Point{coordinate(p[6]) * 2, coordinate(p[7])};
  line.end = Point{coordinate(p[8]) * 2, coordinate(p[9])};
  for (unsigned i = 0; i < count; ++i) {
    const int t = count > 1 ? static_cast<int>(i) : 0, n = count > 1 ? static_cast<int>(count - 1) : 1;
    centres[i] = Point{line.start.x + (line.end.x - line.start.x) * t / n, line.start.y + (line.end.y - line.start.y) * t / n};
    flags[i] = static_cast<char>((p[11] >> (i & 7)) & (i % 5 == 4 ? 1 : 0));
  }
  line.centres = centres.data();
  line.centreCount = count;
  line.blockFlags = reinterpret_cast<const bool*>(flags.data());
  line.blockFlagCount = count;
  line.characterCount = count;
  line.blockCount = p[12] % 3;
  lines[1] = line;
  const std::uint8_t* pixels = data + 13;
  const std::size_t left = size - 13;
  std::vector<std::uint16_t> frame(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    const std::size_t k = (2 * i) % (left - 1);
    frame[i] = static_cast<std::uint16_t>(((pixels[k] << 8) | pixels[k + 1]) & 1023u);
  }
  GrayImage image{width, height, width, frame.data(), nullptr};

  w.ReadLabel(image, VirtualArray<const StringLine>{lines, 1u + (p[5] >> 7u)}, (p[4] & 16) != 0);
  w.ReadSlot(image, VirtualArray<const StringLine>{lines, 1u + ((p[5] >> 6u) & 1u)}, slot, (p[4] & 32) != 0);
  return 0;
}
