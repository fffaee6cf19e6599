// The OCR line entry on photographed text lines: the classic line search from the outline of one
// character on a frame of at most 320 x 120, then the multi-font reader on the segments it found
// (forward and reversed) and the OCR G2 line reading of a slot. The seeds are rendered text lines;
// mutated, they give lines cut, merged, smeared and broken anywhere. Nothing may be read outside
// the frame or a table, every position found lies inside the frame, and a label read is never
// longer than its capacity.
//
//   bytes 0-1  width 17 + (b0 b1 big-endian) % 304; byte 2 height 17 + b % 104
//   byte 3     enabled fonts (bits: OCR-B, OCR-A, MS Gothic, MS Mincho, E-13B, dynamic)
//   byte 4     light characters, inserting space, long space, E-13B search, vertical read, step two,
//              gaussian, read the reversed line too (bit 0 to 7)
//   byte 5     the row the first character is met on, in 256ths of the height
//   byte 6     slot (low nibble, % 9), kind-list length (high bits)
//   byte 7     step 1 or 2 (bit 0), the free line's minimum length (the rest)
//   then       the pixels, one byte each scaled to 10 bits, the pattern repeated when short
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/edge_tracer.h"
#include "engine/edge_group.h"
#include "engine/ocr_interfaces.h"
#include "ocr/string_line_searcher.h"
#include "ocr_reader_world.h"

#include "../../decoder/ocr/outline_group.h"

namespace {

using namespace DEC2DZarn;

constexpr int kMargin = 9;  // the tracer's windows stay inside the frame from here on

// The edge group the code search would hand over for the outline met on row y, its walk kept off
// the frame's margin.
bool GroupOnRow(const GrayImage& image, int y, bool light, EdgeGroup2& group) {
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  if (y < kMargin || y >= h - kMargin) return false;
  const std::uint16_t* row = image.pixels + static_cast<std::size_t>(y) * image.stride;
  int lo = 1023, hi = 0;
  for (int x = kMargin; x < w - kMargin; ++x) lo = std::min<int>(lo, row[x]), hi = std::max<int>(hi, row[x]);
  if (hi - lo < 100) return false;
  const int level = (lo + hi) / 2;
  int x = kMargin + 1;
  while (x < w - kMargin && (light ? row[x] <= level : row[x] >= level)) ++x;
  if (x >= w - kMargin) return false;
  EdgeTracer tracer;
  tracer.Place(image, x - 1, y, 1, ThresholdCalculator::kNoiseReduction);
  const auto inside = [&](int tx, int ty) {
    return tx > kMargin && ty > kMargin && tx < w - kMargin - 1 && ty < h - kMargin - 1;
  };
  return linetest::OutlineGroup(image, tracer, light, inside, group);
}

struct Search {
  std::uint8_t longSpace = 0, insertingSpace = 0;
  // The two settings the searcher reads, varied by the input.
  CommonLineSettings common = [this] {
    CommonLineSettings c{};
    c.enableLongSpace = SettingRef::Constant(&longSpace);
    return c;
  }();
  OcrSettings ocr = [this] {
    OcrSettings o{};
    o.insertingSpace = SettingRef::Constant(&insertingSpace);
    return o;
  }();
  ClassicStringLineSearcher searcher{common, ocr};
  StringLine segmentTable[128]{}, reversedTable[128]{};
  StringLine line{}, reversedLine{};
};

// Every position of a found line lies inside the frame, and its flags run along with its centres.
void CheckLine(const GrayImage& image, const StringLine& line) {
  FUZZ_CHECK(line.centreCount <= ClassicStringLineSearcher::kPositions, "more positions than the tables hold");
  FUZZ_CHECK(line.blockFlagCount == line.centreCount, "block flags apart from the centres");
  for (unsigned i = 0; i < line.centreCount; ++i) {
    const Point& c = line.centres[i];
    FUZZ_CHECK(c.x >= 0 && c.y >= 0 && c.x < static_cast<int>(image.width) && c.y < static_cast<int>(image.height),
               "a position outside the frame");
    (void)line.blockFlags[i];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::OcrReaderWorld* world = new fuzz::OcrReaderWorld();
  static Search* search = new Search();
  fuzz::OcrReaderWorld& w = *world;
  Search& s = *search;
  if (size < 10) return 0;
  const std::uint8_t* p = data;
  const unsigned width = 17 + ((p[0] << 8) | p[1]) % 304, height = 17 + p[2] % 104;
  for (unsigned i = 0; i < 6; ++i) w.reads[i] = (p[3] >> i) & 1u;
  for (unsigned i = 0; i < 6; ++i) {
    w.kinds[i].count = p[6] >> 5;
    for (unsigned k = 0; k < 8; ++k) w.kinds[i].elements[k] = static_cast<std::int32_t>((p[6] + k * 3) & 15u);
  }
  const bool light = (p[4] & 1) != 0;
  s.insertingSpace = (p[4] >> 1) & 1u;
  s.longSpace = (p[4] >> 2) & 1u;
  const int slot = (p[6] & 15) % 9;
  const unsigned step = 1 + (p[7] & 1u), minimumLength = p[7] >> 1;

  const std::uint8_t* pixels = data + 8;
  const std::size_t left = size - 8;
  std::vector<std::uint16_t> frame(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    const unsigned v = pixels[i % left];
    frame[i] = static_cast<std::uint16_t>((v << 2) | (v >> 6));
  }
  GrayImage image{width, height, width, frame.data(), nullptr};

  EdgeGroup2 group{};
  if (!GroupOnRow(image, static_cast<int>(p[5] * height / 256), light, group)) return 0;
  s.searcher.Initialize();
  auto segments = StackInterface<StringLine>::Over(s.segmentTable, 128);
  auto reversed = StackInterface<StringLine>::Over(s.reversedTable, 128);
  if (!s.searcher.Start(image, group, (p[4] & 16) != 0, (p[4] & 8) != 0, (p[4] & 32) != 0, step, minimumLength,
                        segments, s.line, reversed, s.reversedLine)) {
    return 0;
  }
  FUZZ_CHECK(segments.Count() >= 1 && segments.Count() == reversed.Count(), "segments and their reversal apart");
  CheckLine(image, s.line);
  CheckLine(image, s.reversedLine);
  for (unsigned i = 0; i < segments.Count(); ++i) CheckLine(image, segments[i]), CheckLine(image, reversed[i]);

  // The reader walks from a pitch before the first centre to a pitch past the last, as the code
  // search lengthens its copies.
  ExtendStringLines(segments, s.line);
  ExtendStringLines(reversed, s.reversedLine);
  const bool gaussian = (p[4] & 64) != 0;
  const VirtualArray<const StringLine> forward{s.segmentTable, segments.Count()};
  w.ReadLabel(image, forward, gaussian);
  if ((p[4] & 128) != 0) w.ReadLabel(image, VirtualArray<const StringLine>{s.reversedTable, reversed.Count()}, gaussian);
  w.ReadSlot(image, forward, slot, gaussian);
  return 0;
}
