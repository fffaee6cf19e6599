#include "frame_builder.h"

#include <algorithm>
#include <cmath>

namespace fuzz {

GridHeader ReadHeader(const std::uint8_t* data, std::size_t size) {
  std::uint8_t b[kHeaderSize] = {};
  std::copy(data, data + std::min(size, kHeaderSize), b);
  GridHeader h;
  h.module = (4 + b[0] % 29) / 4.0;
  h.angle = (b[1] | b[2] << 8) % 360;
  h.dx = static_cast<std::int8_t>(b[3]) * 2;
  h.dy = static_cast<std::int8_t>(b[4]) * 2;
  h.ink = b[5] * 2;
  h.paper = 300 + b[6] * 2;
  h.blur = b[7] & 3;
  h.noise = (b[7] >> 2) & 31;
  h.cols = std::max(1, static_cast<int>(b[8]));
  h.rows = std::max(1, static_cast<int>(b[9]));
  h.rowHeight = 1 + b[10] % 64;
  h.quiet = b[11] % 16;
  h.maxiCode = (b[11] & 0x80) != 0;
  h.ocrGroup = (b[11] >> 4) & 7;
  h.settings = b[12];
  h.option = b[13];
  h.seed = static_cast<std::uint16_t>(b[14] | b[15] << 8);
  h.margins = b[16];
  return h;
}

namespace {

// Three-by-three box blur over the rows and columns x0..x1, y0..y1 (the rest of the frame is flat).
// The row sums of the rows above, at and below the one written are kept in a ring of three.
void Blur(std::vector<std::uint16_t>& f, int x0, int x1, int y0, int y1) {
  x0 = std::max(1, x0 - 1), x1 = std::min(kFrameWidth - 2, x1 + 1);
  y0 = std::max(1, y0 - 1), y1 = std::min(kFrameHeight - 2, y1 + 1);
  if (x0 > x1 || y0 > y1) return;
  const int w = x1 - x0 + 1;
  std::uint32_t sums[3][kFrameWidth];
  auto rowSums = [&](int y, std::uint32_t* to) {
    const std::uint16_t* p = f.data() + static_cast<std::size_t>(y) * kFrameWidth + x0;
    for (int x = 0; x < w; ++x) to[x] = std::uint32_t{p[x - 1]} + p[x] + p[x + 1];
  };
  rowSums(y0 - 1, sums[0]);
  rowSums(y0, sums[1]);
  for (int y = y0; y <= y1; ++y) {
    // Row y + 1 is summed before row y is written; row y - 1 was summed before it was.
    const std::uint32_t* above = sums[(y - y0) % 3];
    const std::uint32_t* at = sums[(y - y0 + 1) % 3];
    std::uint32_t* below = sums[(y - y0 + 2) % 3];
    rowSums(y + 1, below);
    std::uint16_t* p = f.data() + static_cast<std::size_t>(y) * kFrameWidth + x0;
    for (int x = 0; x < w; ++x) p[x] = static_cast<std::uint16_t>((above[x] + at[x] + below[x]) / 9);
  }
}

// The first k in [lo, hi) where `holds` does, hi if none: `holds` is false and then true.
template <typename Holds>
int FirstHolding(int lo, int hi, Holds holds) {
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (holds(mid)) hi = mid; else lo = mid + 1;
  }
  return lo;
}

}  // namespace

void NarrowRun(double t0, double dt, double lo, double hi, int& first, int& end) {
  if (first >= end) return;
  // t0 + k dt is monotone in k, so each bound holds on a prefix or a suffix of the run.
  const auto t = [t0, dt](int k) { return t0 + k * dt; };
  if (dt >= 0) {
    first = FirstHolding(first, end, [&](int k) { return t(k) >= lo; });
    end = FirstHolding(first, end, [&](int k) { return t(k) >= hi; });
  } else {
    first = FirstHolding(first, end, [&](int k) { return t(k) < hi; });
    end = FirstHolding(first, end, [&](int k) { return t(k) < lo; });
  }
}

std::uint32_t NoiseAt(std::uint32_t seed, int x, int y) {
  std::uint32_t r = seed ^ (static_cast<std::uint32_t>(x) * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(y) * 0x85EBCA77u);
  r ^= r >> 16;
  r *= 0x7FEB352Du;
  r ^= r >> 15;
  r *= 0x846CA68Bu;
  r ^= r >> 16;
  return r;
}

void BuildDecodeInput(const std::uint8_t* data, std::size_t size, DecodeInput& out) {
  const GridHeader h = ReadHeader(data, size);
  const std::uint8_t* grid = size > kHeaderSize ? data + kHeaderSize : nullptr;
  const std::size_t gridBits = size > kHeaderSize ? (size - kHeaderSize) * 8 : 0;
  // The grid a byte per module, and the grid row of every module row: the drawing loop looks both
  // up rather than extracting a bit and dividing at every pixel.
  static std::vector<std::uint8_t> modules;
  static std::vector<std::uint16_t> gridRow;
  const std::size_t count = static_cast<std::size_t>(h.cols) * static_cast<std::size_t>(h.rows);
  modules.assign(count, 0);
  for (std::size_t bit = 0; bit < std::min(count, gridBits); ++bit) modules[bit] = (grid[bit / 8] >> (bit % 8)) & 1;
  gridRow.resize(static_cast<std::size_t>(h.rows) * static_cast<std::size_t>(h.rowHeight));
  for (std::size_t v = 0; v < gridRow.size(); ++v) gridRow[v] = static_cast<std::uint16_t>(v / static_cast<std::size_t>(h.rowHeight));

  // Each pixel centre is taken back into module space: the label is the grid with its quiet zone,
  // on a ground a third of the way from paper to ink.
  const int ground = (2 * h.paper + h.ink) / 3;
  out.frame.assign(static_cast<std::size_t>(kFrameWidth) * kFrameHeight, static_cast<std::uint16_t>(ground));
  const double a = h.angle * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
  const double width = h.cols, height = static_cast<double>(h.rows) * h.rowHeight;
  const double cx = kFrameWidth / 2.0 + h.dx, cy = kFrameHeight / 2.0 + h.dy;
  const double q = h.quiet;
  const double reach = std::hypot(width + 2 * q, height + 2 * q) * h.module / 2 + 2;
  const int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(kFrameWidth - 1, static_cast<int>(cx + reach));
  const int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(kFrameHeight - 1, static_cast<int>(cy + reach));
  // Along a row the module coordinates of pixel x0 + k are u + k du, v + k dv.
  const double du = c / h.module, dv = -s / h.module;
  const int n = x1 - x0 + 1;
  for (int y = y0; y <= y1; ++y) {
    const double px = x0 + 0.5 - cx, py = y + 0.5 - cy;
    const double u = (px * c + py * s) / h.module + width / 2, v = (-px * s + py * c) / h.module + height / 2;
    std::uint16_t* row = out.frame.data() + static_cast<std::size_t>(y) * kFrameWidth + x0;
    int first = 0, end = n;  // the label with its quiet zone
    NarrowRun(u, du, -q, width + q, first, end);
    NarrowRun(v, dv, -q, height + q, first, end);
    int inkFirst = first, inkEnd = end;  // the grid
    NarrowRun(u, du, 0, width, inkFirst, inkEnd);
    NarrowRun(v, dv, 0, height, inkFirst, inkEnd);
    const std::uint16_t paper = static_cast<std::uint16_t>(h.paper), ink = static_cast<std::uint16_t>(h.ink);
    std::fill(row + first, row + inkFirst, paper);
    for (int k = inkFirst; k < inkEnd; ++k) {
      const std::size_t module = std::size_t{gridRow[static_cast<std::size_t>(v + k * dv)]} * static_cast<std::size_t>(h.cols) +
                                 static_cast<std::size_t>(u + k * du);
      row[k] = modules[module] != 0 ? ink : paper;
    }
    std::fill(row + std::max(inkFirst, inkEnd), row + end, paper);
  }
  for (int i = 0; i < h.blur; ++i) Blur(out.frame, x0 - i, x1 + i, y0 - i, y1 + i);
  if (h.noise != 0) {
    // Sensor noise over the label, its quiet zone and a margin of b pixels only: a flat ground costs
    // the decoder's search little, a noisy one a full frame of edge candidates in every input.
    const std::uint32_t seed = 0x9E3779B9u ^ h.seed;
    const int b = h.blur + 8;
    const int nx0 = std::max(0, x0 - b), nx1 = std::min(kFrameWidth - 1, x1 + b);
    const std::uint32_t span = 2u * static_cast<std::uint32_t>(h.noise) + 1;
    const double m = q + b / h.module;
    for (int y = std::max(0, y0 - b); y <= std::min(kFrameHeight - 1, y1 + b); ++y) {
      const double px = nx0 + 0.5 - cx, py = y + 0.5 - cy;
      const double u = (px * c + py * s) / h.module + width / 2, v = (-px * s + py * c) / h.module + height / 2;
      int first = 0, end = nx1 - nx0 + 1;
      NarrowRun(u, du, -m, width + m, first, end);
      NarrowRun(v, dv, -m, height + m, first, end);
      std::uint16_t* row = out.frame.data() + static_cast<std::size_t>(y) * kFrameWidth;
      for (int x = nx0 + first; x < nx0 + end; ++x) {
        const int level = row[x] + static_cast<int>(((NoiseAt(seed, x, y) >> 16) * span) >> 16) - h.noise;
        row[x] = static_cast<std::uint16_t>(std::min(1023, std::max(0, level)));
      }
    }
  }

  static const char* const kPolarity[] = {"POSITIVE", "NEGATIVE", "BOTH", "POSITIVE"};
  static const char* const kModes[] = {"USE_MULTI_IMAGE", "SIMPLE", "USE_MULTI_IMAGE_USE_COMPOSITION", "USE_COMPOSITION"};
  // A "set" line stores the value of its first member only: one line per member.
  out.settings = "\x1bset \"detail_of_decoder\":{\"redundancy\":" + std::to_string(h.settings & 3) +
                 ",\"barcode_decode_mode\":\"" + kModes[(h.settings >> 4) & 3] + "\",\"code_search_mode\":\"" +
                 ((h.settings & 0x80) != 0 ? "FIX_MOUNT" : "HANDY") +
                 "\",\"filters\":{\"moving_average\":{\"enable\":" + ((h.settings & 0x40) != 0 ? "true" : "false") +
                 ",\"diameter_x\":2,\"diameter_y\":1}}}\r"
                 "\x1bset \"readable_medium\":{\"positive_and_negative_codes\":{\"all_1d_and_composite_codes\":\"" +
                 kPolarity[(h.settings >> 2) & 3] + "\"}}\r"
                 "\x1bset \"read\":{\"chinese_sensible_code\":true}\r";
  if (h.maxiCode) out.settings += "\x1bset \"read\":{\"maxi_code\":true}\r";
  if (h.ocrGroup > 0)
    for (const char* const* key = kOcrGroups[h.ocrGroup - 1]; *key != nullptr; ++key)
      out.settings += std::string("\x1bset \"read\":{\"") + *key + "\":true}\r";

  out.useOption = (h.option & 1) != 0;
  DEC2DZarn::tagDecodeOption& o = out.option;
  o = DEC2DZarn::tagDecodeOption{};
  o.searchMode = (h.option >> 1) & 3;
  o.searchStep = (h.option >> 3) & 7;
  o.linearOnly = (h.option & 0x40) != 0;
  o.forceCentralReading = (h.option & 0x80) != 0;
  o.windowValid = true;
  o.window = DEC2DZarn::Rectangle{220, 190, 420, 290};
  // Margins as the search-margin settings give them: up to 255 pixels off each side.
  const int vertical = (h.margins & 15) * 16, horizontal = (h.margins >> 4) * 16;
  o.imageRectangle = DEC2DZarn::Rectangle{horizontal, vertical, kFrameWidth - 1 - horizontal, kFrameHeight - 1 - vertical};
  o.useImageRectangle = h.margins != 0;
  o.matchCentralReadingForLabels = true;
}

std::string EncodeGrid(const GridHeader& h, const std::vector<std::uint8_t>& modules) {
  std::string bytes(kHeaderSize, '\0');
  bytes[0] = static_cast<char>(std::max(0, static_cast<int>(h.module * 4 + 0.5) - 4) % 29);
  bytes[1] = static_cast<char>(h.angle & 0xFF);
  bytes[2] = static_cast<char>((h.angle >> 8) & 0xFF);
  bytes[3] = static_cast<char>(static_cast<std::int8_t>(h.dx / 2));
  bytes[4] = static_cast<char>(static_cast<std::int8_t>(h.dy / 2));
  bytes[5] = static_cast<char>(std::min(255, h.ink / 2));
  bytes[6] = static_cast<char>(std::min(255, std::max(0, (h.paper - 300) / 2)));
  bytes[7] = static_cast<char>((h.blur & 3) | (std::min(31, h.noise) << 2));
  bytes[8] = static_cast<char>(h.cols & 0xFF);
  bytes[9] = static_cast<char>(h.rows & 0xFF);
  bytes[10] = static_cast<char>((h.rowHeight - 1) % 64);
  bytes[11] = static_cast<char>(h.quiet % 16 | (h.ocrGroup & 7) << 4 | (h.maxiCode ? 0x80 : 0));
  bytes[12] = static_cast<char>(h.settings);
  bytes[13] = static_cast<char>(h.option);
  bytes[14] = static_cast<char>(h.seed & 0xFF);
  bytes[15] = static_cast<char>(h.seed >> 8);
  bytes[16] = static_cast<char>(h.margins);
  std::string grid((modules.size() + 7) / 8, '\0');
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (modules[i] != 0) grid[i / 8] = static_cast<char>(grid[i / 8] | (1 << (i % 8)));
  }
  return bytes + grid;
}

}  // namespace fuzz
