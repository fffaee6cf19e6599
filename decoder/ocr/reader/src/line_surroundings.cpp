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

// A cell's samples: a grid of 8 x 8 points inside the quadrilateral (corners in 1/1 pixels, reading
// order), a sixth of the way in from each side. False when a point leaves the frame.
constexpr int kGrid = 8;
bool CellSamples(const GrayImage& image, const Point (&q)[4], std::uint16_t (&out)[kGrid * kGrid]) {
  for (int j = 0; j < kGrid; ++j) {
    for (int i = 0; i < kGrid; ++i) {
      // Bilinear weights in 1/96: u and v from 1/6 to 5/6.
      const std::int64_t u = 16 + (64 * i) / (kGrid - 1), v = 16 + (64 * j) / (kGrid - 1);
      const std::int64_t w0 = (96 - u) * (96 - v), w1 = u * (96 - v), w2 = u * v, w3 = (96 - u) * v;
      const std::int64_t x = (w0 * q[0].x + w1 * q[1].x + w2 * q[2].x + w3 * q[3].x + 4608) / 9216;
      const std::int64_t y = (w0 * q[0].y + w1 * q[1].y + w2 * q[2].y + w3 * q[3].y + 4608) / 9216;
      if (x < 0 || y < 0 || x >= static_cast<std::int64_t>(image.width) || y >= static_cast<std::int64_t>(image.height)) {
        return false;
      }
      out[j * kGrid + i] = *image.At(static_cast<int>(x), static_cast<int>(y));
    }
  }
  return true;
}

}  // namespace

bool BlanksHold(const GrayImage& image, const StackInterface<CharacterOptionalData>& characters,
                const StackInterface<char>& text) {
  const unsigned n = characters.Count();
  if (n == 0 || image.pixels == nullptr) return true;
  // Paper: just outside the corners of the characters' ink boxes, where few glyphs reach; ink: the
  // extreme of the cells' samples farthest from it. Then each character's share of samples on the
  // ink side.
  std::uint32_t histogram[64] = {};
  std::uint16_t samples[kGrid * kGrid];
  std::uint16_t lo = 0xFFFF, hi = 0;
  unsigned total = 0;
  for (unsigned k = 0; k < n; ++k) {
    const Point* q = characters[k].corners;
    const std::int64_t cx = (static_cast<std::int64_t>(q[0].x) + q[1].x + q[2].x + q[3].x) / 4;
    const std::int64_t cy = (static_cast<std::int64_t>(q[0].y) + q[1].y + q[2].y + q[3].y) / 4;
    for (int c = 0; c < 4; ++c) {
      const std::int64_t x = q[c].x + (q[c].x - cx) / 4, y = q[c].y + (q[c].y - cy) / 4;
      if (x < 0 || y < 0 || x >= static_cast<std::int64_t>(image.width) || y >= static_cast<std::int64_t>(image.height)) {
        continue;
      }
      ++histogram[(*image.At(static_cast<int>(x), static_cast<int>(y)) >> 4) & 63u];
      ++total;
    }
    if (!CellSamples(image, characters[k].corners, samples)) continue;
    for (std::uint16_t v : samples) {
      lo = v < lo ? v : lo;
      hi = v > hi ? v : hi;
    }
  }
  if (total == 0 || hi < lo || hi - lo < 64) return true;  // too faint to judge
  unsigned median = 0;
  for (std::uint32_t sum = 0; median < 64; ++median) {
    sum += histogram[median];
    if (2 * sum >= total) break;
  }
  const int paper = static_cast<int>(median) * 16 + 8;
  const bool darkInk = paper - lo >= hi - paper;
  const int ink = darkInk ? lo : hi;
  const int threshold = (paper + ink) / 2;
  auto inked = [&](const std::uint16_t (&cell)[kGrid * kGrid]) {
    unsigned count = 0;
    for (std::uint16_t v : cell) count += (darkInk ? v < threshold : v > threshold) ? 1u : 0u;
    return count;
  };
  unsigned characterInk = 0, measured = 0;
  for (unsigned k = 0; k < n; ++k) {
    if (!CellSamples(image, characters[k].corners, samples)) continue;
    characterInk += inked(samples);
    ++measured;
  }
  if (measured == 0 || characterInk == 0) return true;
  // A blank cell with a third of a character's mean ink holds something.
  auto holdsInk = [&](const Point (&q)[4]) {
    if (!CellSamples(image, q, samples)) return false;
    return 3 * inked(samples) * measured >= characterInk;
  };
  // The spaces: text's blanks between read characters k - 1 and k.
  unsigned k = 0, spaces = 0;
  bool blankBefore = false;
  for (unsigned t = 0; t < text.Count() && k < n; ++t) {
    if (text[t] == ' ') {
      blankBefore = true;
      continue;
    }
    if (blankBefore && k > 0) {
      ++spaces;
      const Point* a = characters[k - 1].corners;
      const Point* b = characters[k].corners;
      const Point gap[4] = {a[1], b[0], b[3], a[2]};
      if (holdsInk(gap)) return false;
    }
    blankBefore = false;
    ++k;
  }
  // A pitch beyond either end: the first and last cells moved back and on by the mean pitch (a space
  // takes a pitch).
  if (n < 2) return true;
  const Point* first = characters[0].corners;
  const Point* last = characters[n - 1].corners;
  const std::int64_t d = n - 1 + spaces;
  const std::int64_t px = ((static_cast<std::int64_t>(last[0].x) + last[1].x) - (first[0].x + first[1].x)) / (2 * d);
  const std::int64_t py = ((static_cast<std::int64_t>(last[0].y) + last[1].y) - (first[0].y + first[1].y)) / (2 * d);
  Point before[4], after[4];
  for (int c = 0; c < 4; ++c) {
    before[c] = Point{static_cast<std::int32_t>(first[c].x - px), static_cast<std::int32_t>(first[c].y - py)};
    after[c] = Point{static_cast<std::int32_t>(last[c].x + px), static_cast<std::int32_t>(last[c].y + py)};
  }
  return !holdsInk(before) && !holdsInk(after);
}

bool BesideBars(const GrayImage& image, const Point (&corners)[4], unsigned characters) {
  return SideHasBars(image, corners, 0, characters) || SideHasBars(image, corners, 1, characters);
}

}  // namespace DEC2DZarn
