#include "ocr/line_surroundings.h"

#include <cstdint>

namespace DEC2DZarn {

namespace {

constexpr int kSamples = 256;  // along one row
constexpr int kRows = 4;       // at 0.5, 1, 1.5 and 2 heights beyond the edge

// The row from a to b, sampled kSamples times into out (1/256 pixel positions); false when it leaves the frame.
bool Sample(const GrayImage& image, std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by,
            std::uint16_t (&out)[kSamples]) {
  for (int i = 0; i < kSamples; ++i) {
    const std::int64_t x = (ax * (kSamples - 1 - i) + bx * i) / (kSamples - 1);
    const std::int64_t y = (ay * (kSamples - 1 - i) + by * i) / (kSamples - 1);
    const std::int64_t px = (x + 128) >> 8, py = (y + 128) >> 8;
    if (px < 0 || py < 0 || px >= static_cast<std::int64_t>(image.width) || py >= static_cast<std::int64_t>(image.height)) {
      return false;
    }
    out[i] = *image.At(static_cast<int>(px), static_cast<int>(py));
  }
  return true;
}

// Each row binarised about its local mean; the side holds bars when every row changes
// more than once a character and in every quarter of its length, and each pair of neighbouring rows
// agrees in 3 of 4 samples (allowing for a shift).
bool SideHasBars(const GrayImage& image, const Point (&c)[4], int side, unsigned characters) {
  // Edge from p to q (pixels, scaled to 1/256 here), pushed away from the line by k/2 heights.
  const Point& p = side == 0 ? c[0] : c[3];
  const Point& q = side == 0 ? c[1] : c[2];
  const std::int64_t hx = (static_cast<std::int64_t>(c[3].x) + c[2].x - c[0].x - c[1].x) * 128;  // height, 1/256 px
  const std::int64_t hy = (static_cast<std::int64_t>(c[3].y) + c[2].y - c[0].y - c[1].y) * 128;
  const int sign = side == 0 ? -1 : 1;
  // Half a height across, in samples along the row: 0.4 x (half a height) / the row's length.
  const std::int64_t lx = q.x - p.x, ly = q.y - p.y;
  const std::int64_t length = (lx < 0 ? -lx : lx) + (ly < 0 ? -ly : ly);
  const std::int64_t half = ((hx < 0 ? -hx : hx) + (hy < 0 ? -hy : hy)) / 512;
  if (length < 8) return false;
  int reach = static_cast<int>((4 * half * kSamples) / (10 * length)) + 1;
  if (reach > kSamples / 8) reach = kSamples / 8;
  std::uint8_t bits[2][kSamples];  // this row's and the one before
  std::uint16_t row[kSamples];
  for (int k = 0; k < kRows; ++k) {
    const std::int64_t ox = sign * hx * (k + 1) / 2, oy = sign * hy * (k + 1) / 2;
    if (!Sample(image, p.x * 256LL + ox, p.y * 256LL + oy, q.x * 256LL + ox, q.y * 256LL + oy, row)) return false;
    std::uint16_t lo = row[0], hi = row[0];
    for (std::uint16_t v : row) {
      lo = v < lo ? v : lo;
      hi = v > hi ? v : hi;
    }
    if (hi - lo < 32) return false;  // a plain ground
    // Against the mean of the samples within half a character on either side: blurred narrow bars
    // stay apart where one level for the whole row would merge them. A narrow band keeps noise on a
    // smooth ground from flickering.
    std::int32_t sums[kSamples + 1];
    sums[0] = 0;
    for (int i = 0; i < kSamples; ++i) sums[i + 1] = sums[i] + row[i];
    const int window = static_cast<int>(kSamples / (2 * characters)) + 1;
    const int band = (hi - lo) / 16;
    std::uint8_t* now = bits[k & 1];
    const std::uint8_t* before = bits[(k + 1) & 1];
    unsigned changes = 0, quarters[4] = {0, 0, 0, 0};
    std::uint8_t state = 0;
    for (int i = 0; i < kSamples; ++i) {
      const int from = i - window < 0 ? 0 : i - window, to = i + window + 1 > kSamples ? kSamples : i + window + 1;
      const int mean = (sums[to] - sums[from]) / (to - from);
      const int v = row[i];
      const std::uint8_t next = v > mean + band ? 1 : v < mean - band ? 0 : state;
      if (i > 0 && next != state) {
        ++changes;
        ++quarters[i * 4 / kSamples];
      }
      state = next;
      now[i] = state;
    }
    if (changes <= characters) return false;
    for (unsigned q4 : quarters) {
      if (q4 == 0) return false;
    }
    if (k > 0) {
      // Bars up to about 20 degrees off square to the line shift from row to row.
      int best = 0;
      for (int d = -reach; d <= reach; ++d) {
        int same = 0;
        for (int i = reach; i < kSamples - reach; ++i) same += now[i] == before[i + d] ? 1 : 0;
        best = same > best ? same : best;
      }
      if (4 * best < 3 * (kSamples - 2 * reach)) return false;
    }
  }
  return true;
}

}  // namespace

bool BesideBars(const GrayImage& image, const Point (&corners)[4], unsigned characters) {
  return SideHasBars(image, corners, 0, characters) || SideHasBars(image, corners, 1, characters);
}

}  // namespace DEC2DZarn
