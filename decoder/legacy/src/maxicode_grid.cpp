/*
 * Measures concentric rings around a centre and turns a tilted, staggered module grid into '0' and
 * '1' characters. Results pass between functions through the shared Engine() state, so call order
 * matters. CenterRadii needs THRESHOLD2 and leaves the centre, ring edges and smoothed radii.
 * MX_build_block_table has to fill BlockP before SelectPoint or SelectPoint3 nudge anchor
 * positions in tMod, since the walk in AdjustXY36 looks directions up there through SetCenter.
 * ModuleSet comes last: it interpolates between two tMod rows, samples the image and writes
 * MX_bits. Positions are mostly 16.16 fixed point, and image y grows downwards.
 */
#include "legacy/engine.h"
#include "legacy/maxicode_grid.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "legacy/common_helpers.h"
#include "legacy/engine_state.h"
#include "legacy/line_sampler.h"

namespace legacy {

// Sine per whole degree, scaled so that 65536 is 1.0. There is no wrap-around in the table, so
// callers reduce an angle to 0..359 before indexing.
const int MX_sin16[360] = {
    0, 1144, 2287, 3430, 4572, 5712, 6850, 7987, 9121, 10252, 11380, 12505, 13626, 14742, 15855, 16962, 18064,
    19161, 20252, 21336, 22415, 23486, 24550, 25607, 26656, 27697, 28729, 29753, 30767, 31772, 32768, 33754,
    34729, 35693, 36647, 37590, 38521, 39441, 40348, 41243, 42126, 42995, 43852, 44695, 45525, 46341, 47143,
    47930, 48703, 49461, 50203, 50931, 51643, 52339, 53020, 53684, 54332, 54963, 55578, 56175, 56756, 57319,
    57865, 58393, 58903, 59396, 59870, 60326, 60764, 61183, 61584, 61966, 62328, 62672, 62997, 63303, 63589,
    63856, 64104, 64332, 64540, 64729, 64898, 65048, 65177, 65287, 65376, 65446, 65496, 65526, 65536, 65526,
    65496, 65446, 65376, 65287, 65177, 65048, 64898, 64729, 64540, 64332, 64104, 63856, 63589, 63303, 62997,
    62672, 62328, 61966, 61584, 61183, 60764, 60326, 59870, 59396, 58903, 58393, 57865, 57319, 56756, 56175,
    55578, 54963, 54332, 53684, 53020, 52339, 51643, 50931, 50203, 49461, 48703, 47930, 47143, 46341, 45525,
    44695, 43852, 42995, 42126, 41243, 40348, 39441, 38521, 37590, 36647, 35693, 34729, 33754, 32768, 31772,
    30767, 29753, 28729, 27697, 26656, 25607, 24550, 23486, 22415, 21336, 20252, 19161, 18064, 16962, 15855,
    14742, 13626, 12505, 11380, 10252, 9121, 7987, 6850, 5712, 4572, 3430, 2287, 1144, 0, -1144, -2287, -3430,
    -4572, -5712, -6850, -7987, -9121, -10252, -11380, -12505, -13626, -14742, -15855, -16962, -18064, -19161,
    -20252, -21336, -22415, -23486, -24550, -25607, -26656, -27697, -28729, -29753, -30767, -31772, -32768,
    -33754, -34729, -35693, -36647, -37590, -38521, -39441, -40348, -41243, -42126, -42995, -43852, -44695,
    -45525, -46341, -47143, -47930, -48703, -49461, -50203, -50931, -51643, -52339, -53020, -53684, -54332,
    -54963, -55578, -56175, -56756, -57319, -57865, -58393, -58903, -59396, -59870, -60326, -60764, -61183,
    -61584, -61966, -62328, -62672, -62997, -63303, -63589, -63856, -64104, -64332, -64540, -64729, -64898,
    -65048, -65177, -65287, -65376, -65446, -65496, -65526, -65536, -65526, -65496, -65446, -65376, -65287,
    -65177, -65048, -64898, -64729, -64540, -64332, -64104, -63856, -63589, -63303, -62997, -62672, -62328,
    -61966, -61584, -61183, -60764, -60326, -59870, -59396, -58903, -58393, -57865, -57319, -56756, -56175,
    -55578, -54963, -54332, -53684, -53020, -52339, -51643, -50931, -50203, -49461, -48703, -47930, -47143,
    -46341, -45525, -44695, -43852, -42995, -42126, -41243, -40348, -39441, -38521, -37590, -36647, -35693,
    -34729, -33754, -32768, -31772, -30767, -29753, -28729, -27697, -26656, -25607, -24550, -23486, -22415,
    -21336, -20252, -19161, -18064, -16962, -15855, -14742, -13626, -12505, -11380, -10252, -9121, -7987, -6850,
    -5712, -4572, -3430, -2287, -1144};

// Cosine on the same scale. Multiplying by a whole pixel count gives a 16.16 offset directly: 10
// pixels at 60 degrees is 10 * 32768, or 5.0 pixels.
const int MX_cos16[360] = {
    65536, 65526, 65496, 65446, 65376, 65287, 65177, 65048, 64898, 64729, 64540, 64332, 64104, 63856, 63589,
    63303, 62997, 62672, 62328, 61966, 61584, 61183, 60764, 60326, 59870, 59396, 58903, 58393, 57865, 57319,
    56756, 56175, 55578, 54963, 54332, 53684, 53020, 52339, 51643, 50931, 50203, 49461, 48703, 47930, 47143,
    46341, 45525, 44695, 43852, 42995, 42126, 41243, 40348, 39441, 38521, 37590, 36647, 35693, 34729, 33754,
    32768, 31772, 30767, 29753, 28729, 27697, 26656, 25607, 24550, 23486, 22415, 21336, 20252, 19161, 18064,
    16962, 15855, 14742, 13626, 12505, 11380, 10252, 9121, 7987, 6850, 5712, 4572, 3430, 2287, 1144, 0, -1144,
    -2287, -3430, -4572, -5712, -6850, -7987, -9121, -10252, -11380, -12505, -13626, -14742, -15855, -16962,
    -18064, -19161, -20252, -21336, -22415, -23486, -24550, -25607, -26656, -27697, -28729, -29753, -30767,
    -31772, -32768, -33754, -34729, -35693, -36647, -37590, -38521, -39441, -40348, -41243, -42126, -42995,
    -43852, -44695, -45525, -46341, -47143, -47930, -48703, -49461, -50203, -50931, -51643, -52339, -53020,
    -53684, -54332, -54963, -55578, -56175, -56756, -57319, -57865, -58393, -58903, -59396, -59870, -60326,
    -60764, -61183, -61584, -61966, -62328, -62672, -62997, -63303, -63589, -63856, -64104, -64332, -64540,
    -64729, -64898, -65048, -65177, -65287, -65376, -65446, -65496, -65526, -65536, -65526, -65496, -65446,
    -65376, -65287, -65177, -65048, -64898, -64729, -64540, -64332, -64104, -63856, -63589, -63303, -62997,
    -62672, -62328, -61966, -61584, -61183, -60764, -60326, -59870, -59396, -58903, -58393, -57865, -57319,
    -56756, -56175, -55578, -54963, -54332, -53684, -53020, -52339, -51643, -50931, -50203, -49461, -48703,
    -47930, -47143, -46341, -45525, -44695, -43852, -42995, -42126, -41243, -40348, -39441, -38521, -37590,
    -36647, -35693, -34729, -33754, -32768, -31772, -30767, -29753, -28729, -27697, -26656, -25607, -24550,
    -23486, -22415, -21336, -20252, -19161, -18064, -16962, -15855, -14742, -13626, -12505, -11380, -10252, -9121,
    -7987, -6850, -5712, -4572, -3430, -2287, -1144, 0, 1144, 2287, 3430, 4572, 5712, 6850, 7987, 9121, 10252,
    11380, 12505, 13626, 14742, 15855, 16962, 18064, 19161, 20252, 21336, 22415, 23486, 24550, 25607, 26656,
    27697, 28729, 29753, 30767, 31772, 32768, 33754, 34729, 35693, 36647, 37590, 38521, 39441, 40348, 41243,
    42126, 42995, 43852, 44695, 45525, 46341, 47143, 47930, 48703, 49461, 50203, 50931, 51643, 52339, 53020,
    53684, 54332, 54963, 55578, 56175, 56756, 57319, 57865, 58393, 58903, 59396, 59870, 60326, 60764, 61183,
    61584, 61966, 62328, 62672, 62997, 63303, 63589, 63856, 64104, 64332, 64540, 64729, 64898, 65048, 65177,
    65287, 65376, 65446, 65496, 65526};


namespace {

// The first digit is the column offset and the second the row offset, so g10 is the right
// neighbour and g01 the one below.
struct Four {
  int g00, g10, g01, g11;
};

// The four pixels around a 16.16 position: the integer part clamped below at 0 and at the last
// column or row, the fraction kept. The grid reads most of a try's pixels here: once the image is
// one the engine can address, the clamped places are read directly.
Four Around(int y, int x) {
  // Checked on each call because the pixels below are read through raw pointers; a missing image
  // or an out-of-range size must not get that far.
  const DecodeImageInfo& d = Engine().decode_image_info;
  if (d.image == nullptr || d.width <= 0 || d.height <= 0 || d.width > kMaxImageWidth || d.height > kMaxImageHeight) {
    return {1023, 1023, 1023, 1023};  // what the pixel reader answers off the image
  }
  int x0 = x >> 16, y0 = y >> 16;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  int x1 = x0 + 1, y1 = y0 + 1;
  // At the last column both neighbours become the same pixel, so the fraction stops mattering and
  // x1 can't run past the row. A one-pixel-wide image is covered too.
  if (x0 >= d.width - 1) x0 = x1 = d.width - 1;
  if (y0 >= d.height - 1) y0 = y1 = d.height - 1;
  // Counted in pixels, not bytes, because it is added to a 16-bit pointer; row_skip is the padding
  // between rows.
  const long stride = d.width + d.row_skip;
  const std::uint16_t* r0 = d.image + y0 * stride;
  const std::uint16_t* r1 = d.image + y1 * stride;
  return {r0[x0], r0[x1], r1[x0], r1[x1]};
}

// Maps a direction in degrees to a threshold slot 0..5. Negative angles are wrapped first, as %
// keeps the sign: -10 becomes 350 and gives slot 5. Slots span 64 degrees, except the last, which
// covers only 320..359.
int Sector(int dir) {
  dir %= 360;
  if (dir < 0) dir += 360;
  return dir / 64;
}

}  // namespace

// Takes whole pixels, not 16.16, and y before x. The clip calls move the coordinates onto the
// image, while ImgGrayValue wants x first, hence the swap.
int ImgValue0(int y, int x) {
  COM_clip_x(&x);
  COM_clip_y(&y);
  return ImgGrayValue(x, y);
}

// Bilinear grey value at a 16.16 position: blend along x in both rows, then blend the two results
// along y. With g00 = 100, g10 = 200 and an x fraction of 32768, top is 150. The products are
// 64-bit because a 16-bit difference times a 16-bit fraction can overflow an int.
int ImgValueAve(int y, int x) {
  const Four f = Around(y, x);
  const long long fx = x & 0xFFFF, fy = y & 0xFFFF;
  const long long top = f.g00 + (((f.g10 - f.g00) * fx) >> 16);
  const long long bottom = f.g01 + (((f.g11 - f.g01) * fx) >> 16);
  return static_cast<int>(top + (((bottom - top) * fy) >> 16));
}

// Returns the grey value in x and the shade in y, 1 for dark; a value equal to the threshold
// counts as dark. The direction only matters when TH_SELECT is not 1, where each sector has its
// own threshold.
XY_t ImgValueTH(int y, int x, int dir) {
  const int v = ImgValueAve(y, x);
  const int t = Engine().TH_SELECT == 1 ? Engine().THRESHOLD2 : Engine().Mx_Th[Sector(dir)];
  return {v, v <= t ? 1 : 0};
}

// Returns the upper left pixel in x and a verdict in y: 1 when all four neighbours are below the
// sector's threshold, 0 when all are above, -1 when they disagree. Both comparisons are strict, so
// a single pixel equal to the threshold forces -1.
XY_t ImgSame4(int y, int x, int dir) {
  const Four f = Around(y, x);
  const int t = Engine().Mx_Th[Sector(dir)];
  const bool allBelow = f.g00 < t && f.g10 < t && f.g01 < t && f.g11 < t;
  const bool allAbove = f.g00 > t && f.g10 > t && f.g01 > t && f.g11 > t;
  return {f.g00, allBelow ? 1 : (allAbove ? 0 : -1)};
}

// Adds up coordinates (x, y) and pixel count (z) of the light core and the first dark ring in one
// quadrant. xs and ys hold start, exclusive end and signed step. A row stops at the first light
// pixel after a dark one, and the whole scan stops when the row starts themselves go from dark
// back to light, so pixels beyond the ring stay out of the sums.
void Quadrant(XYZ_t xs, XYZ_t ys, XYZ_t* light, XYZ_t* dark) {
  // A zero step would never reach its end.
  if (xs.z == 0 || ys.z == 0) return;
  bool previousDark = false;
  for (int y = ys.x; ys.z > 0 ? y < ys.y : y > ys.y; y += ys.z) {
    const bool firstLight = ImgValue0(y, xs.x) > Engine().THRESHOLD2;
    if (firstLight && previousDark) return;
    previousDark = !firstLight;
    bool seenDark = false;
    for (int x = xs.x; xs.z > 0 ? x < xs.y : x > xs.y; x += xs.z) {
      const bool isLight = ImgValue0(y, x) > Engine().THRESHOLD2;
      if (isLight && seenDark) break;
      XYZ_t* acc = isLight ? light : dark;
      acc->x += x;
      acc->y += y;
      acc->z += 1;
      if (!isLight) seenDark = true;
    }
  }
}

// Finds the centre as the centroid of the core and first dark ring, then walks outwards in all 360
// directions to record ring edges, and derives a smoothed radius and a skew value per degree. The
// four radii are pixel distances that limit the scan. THRESHOLD2 must be set beforehand.
int CenterRadii(int cx, int cy, int up, int down, int left, int right) {
  XYZ_t light{0, 0, 0}, dark{0, 0, 0};
  // The quadrants share no pixel: column cx belongs to the right-hand pair and row cy to the upper
  // pair. An overlap would count pixels twice and pull the centroid.
  Quadrant({cx, cx + right, 1}, {cy, cy - up, -1}, &light, &dark);
  Quadrant({cx - 1, cx - left, -1}, {cy, cy - up, -1}, &light, &dark);
  Quadrant({cx - 1, cx - left, -1}, {cy + 1, cy + down, 1}, &light, &dark);
  Quadrant({cx, cx + right, 1}, {cy + 1, cy + down, 1}, &light, &dark);
  const long long n = static_cast<long long>(light.z) + dark.z;
  if (n == 0) {
    // Happens when the radii leave every quadrant empty; the given pixel then serves as the centre
    // and the division by n is avoided.
    Engine().tCenter = {cx * 65536, cy * 65536};
  } else {
    const long long sx = static_cast<long long>(light.x) + dark.x, sy = static_cast<long long>(light.y) + dark.y;
    // Multiplying by 256 before and after the division gives a 16.16 result with 8 useful fraction
    // bits. A sum of 201 over 2 pixels gives 25728 * 256, which is 100.5.
    Engine().tCenter = {static_cast<int>(sx * 256 / n * 256), static_cast<int>(sy * 256 / n * 256)};
  }
  int minR = up, maxR = up;
  for (int r : {down, left, right}) {
    if (r < minR) minR = r;
    if (r > maxR) maxR = r;
  }
  // The walk may go a quarter past the largest radius, so that edges in stretched directions are
  // still reached.
  const int walk = maxR + maxR / 4;
  // Shortest accepted ring width, about 13% of the smallest radius: 100 pixels give 13. Shade
  // changes that come sooner after the last edge are treated as noise.
  const int gap = static_cast<int>((static_cast<long long>(minR) * 8636) >> 16);
  for (int t = 0; t < 360; ++t) {
    int* edge = Engine().RingEdge[t];
    bool dark = false;
    int n = 0, s = 0, k = 1;
    bool done = false;
    for (; k <= walk && !done; ++k) {
      ++s;
      // Subtracted because image rows grow downwards, so angles run counter-clockwise as seen in
      // the image.
      const long long y = Engine().tCenter.y - static_cast<long long>(k) * MX_sin16[t];
      const long long x = Engine().tCenter.x + static_cast<long long>(k) * MX_cos16[t];
      const bool isDark = ImgValueAve(static_cast<int>(y), static_cast<int>(x)) <= Engine().THRESHOLD2;
      // The walk assumes it starts on light. A change that comes too soon leaves both the shade
      // and the step count alone, so it is accepted later if the new shade persists.
      if (isDark != dark && s >= gap) {
        edge[n++] = k * 65536;
        if (n == 6) {
          done = true;
          break;
        }
        dark = isDark;
        s = 0;
      }
      // With five edges found, the sixth is assumed once the current ring is as wide as the one
      // before. Edges at 40 and 50 with no change up to step 60 put the sixth at 61.
      if (n == 5 && s >= (edge[4] - edge[3]) / 65536) {
        edge[5] = (k + 1) * 65536;
        n = 6;
        done = true;
        break;
      }
    }
    // A direction that ends early: the end distance fills every slot still missing.
    for (int i = n; i < 7; ++i) edge[i] = k * 65536;
    // Uses the sum of the fifth and sixth edges, so it stands for twice their mean radius, scaled
    // by 1121/1024. The factor of two and the remaining scale are removed by the shift after
    // smoothing.
    Engine().MX_ring_raw[t] = static_cast<int>(((static_cast<long long>(edge[4]) + edge[5]) / 1024) * 1121);
  }
  // Picks the smoothing window in degrees. Each span goes with a shift that divides the sum by
  // span * 512, so the radius scale is the same in every case; change them only as a pair. Nearly
  // equal radii get the wider window: 80 against 71 gives 32, while 80 against 70 gives 16, which
  // follows a distorted outline more closely.
  int span, shift;
  if (maxR <= 0) {
    span = 64;
    shift = 15;
  } else if ((maxR - minR) * 8 < maxR) {
    span = 32;
    shift = 14;
    Engine().HALFPB = 0;
  } else {
    span = 16;
    shift = 13;
    Engine().HALFPB = 1;
  }
  Engine().AVE_SPAN = span;
  long long sum = 0;
  // Fills the window for degree 0. The loop below slides it by one entry per degree, adding the
  // leading value and dropping the trailing one, with indices wrapped round the circle.
  for (int i = -span / 2 + 1; i <= span / 2; ++i) sum += Engine().MX_ring_raw[(i + 360) % 360];
  for (int j = 0; j < 360; ++j) {
    if (j > 0) sum += Engine().MX_ring_raw[(j + span / 2) % 360] - Engine().MX_ring_raw[(j - span / 2 + 360) % 360];
    // The result has 8 fraction bits. Edges at 50 and 60 pixels in every direction give 15413,
    // about 60.2 pixels, which is 55 times 1121/1024.
    const int r = static_cast<int>(sum >> shift);
    // Zero is replaced because the radius is used as a divisor just below.
    Engine().MX_ring_radius[j] = r == 0 ? 512 : r;
  }
  for (int phi = 0; phi < 360; phi += 4) {
    // Compares the radius at phi + 270 degrees with the one at phi, rounded to a small integer.
    // Equal radii give (1954 + 128) / 256 = 8, and a ratio of 2 gives 15. One value serves four
    // neighbouring degrees.
    const long long v = (static_cast<long long>(Engine().MX_ring_radius[(phi + 270) % 360]) * 1954 / Engine().MX_ring_radius[phi] + 128) / 256;
    for (int i = 0; i < 4; ++i) Engine().MX_ring_skew[phi + i] = static_cast<int>(v);
  }
  return 0;
}

// Reciprocal of k with 12 fraction bits. Callers shift a distance right by 12 and multiply by
// this, which lands slightly short when k doesn't divide 4096: 3.0 pixels over 3 steps gives 48 *
// 1365 = 65520 instead of 65536. A zero or negative k acts as 1, so nothing divides by zero.
int StepFactor(int k) { return k <= 0 ? 4096 : 4096 / k; }

// Precomputes, for each 8-bit mask of points 45 degrees apart, the direction of the middle of the
// set points, or -1 when they have no clear direction. SetCenter depends on this table.
void MX_build_block_table() {
  Engine().BlockP[0] = -1;
  for (int mask = 1; mask < 256; ++mask) {
    int best = 1000, start = 0;
    // Tries each set bit as the start of an arc and measures how far round the last set bit lies;
    // the shortest arc wins. For bits 0 and 7, starting at 0 needs 315 degrees but starting at 7
    // only 45, giving 315 + 23 = 338.
    for (int s = 0; s < 8; ++s) {
      if ((mask & (1 << s)) == 0) continue;
      int length = 0;
      for (int b = 0; b < 8; ++b) {
        if ((mask & (1 << b)) != 0) length = std::max(length, ((b - s + 8) % 8) * 45);
      }
      if (length < best) {
        best = length;
        start = s;
      }
    }
    int value = -1;
    bool allFive = true;
    if (best == 180) {
      for (int i = 0; i <= 4; ++i) allFive = allFive && (mask & (1 << ((start + i) % 8))) != 0;
    }
    // Anything wider than a half circle has no usable middle. An exact half circle counts only
    // when all five of its points are set: bits 0 to 4 give 90, but bits 0 and 4 alone point
    // opposite ways and give -1.
    if (best < 180 || (best == 180 && allFive)) value = (start * 45 + (best + 1) / 2) % 360;
    Engine().BlockP[mask] = static_cast<std::int16_t>(value);
  }
}

// Finds a fourth point in two steps: a point l on the line p0 to p1 at fraction h, then a
// continuation from p2 through l by k times their distance. With Mx_Cxy = 10, w1 = (5, 10) and
// w2.x = 5, h is 0.5 and k is 1, so the result mirrors p2 across the midpoint of p0 and p1. Zero
// denominators are replaced by 1.
XY_t Point4_Calc(XY_t p0, XY_t p1, XY_t p2, XY_t w1, XY_t w2) {
  const float c = static_cast<float>(Engine().Mx_Cxy);
  const float d = static_cast<float>(w1.x), e = static_cast<float>(w1.y), f = static_cast<float>(w2.x);
  float hd = 2 * c + e;
  if (hd == 0) hd = 1;
  const float h = (d + c) / hd;
  float kd = c + f;
  if (kd == 0) kd = 1;
  const float k = (e + c - f) / kd;
  // Single precision as the weights ask; every conversion back to integers is bounded.
  const int lx = ClampPosition(static_cast<float>(p0.x) + static_cast<float>(static_cast<long long>(p1.x) - p0.x) * h);
  const int ly = ClampPosition(static_cast<float>(p0.y) + static_cast<float>(static_cast<long long>(p1.y) - p0.y) * h);
  return {ClampPosition(static_cast<float>(lx) + (static_cast<float>(lx) - static_cast<float>(p2.x)) * k),
          ClampPosition(static_cast<float>(ly) + (static_cast<float>(ly) - static_cast<float>(p2.y)) * k)};
}

// Spaces a tMod row evenly from the positions at col and col + n, and continues the same step for
// some cells on either side. Both anchors must lie in the 37 columns or nothing changes; other
// cells outside are skipped. The cell at col stays as it is, but col + n is rewritten with the
// rounded step and may shift slightly.
void Average(int row, int col, int before, int n, int after) {
  if (row < 0 || row >= 16) return;
  XY_t* p = Engine().tMod[row];
  auto inside = [](int c) { return c >= 0 && c < 37; };
  if (!inside(col) || !inside(col + n)) return;
  const long long t = StepFactor(n);
  const long long sx = ((static_cast<long long>(p[col + n].x) - p[col].x) >> 12) * t;
  const long long sy = ((static_cast<long long>(p[col + n].y) - p[col].y) >> 12) * t;
  for (int k = 1; k <= n + after; ++k) {
    if (inside(col + k)) p[col + k] = {ClampPosition(p[col].x + k * sx), ClampPosition(p[col].y + k * sy)};
  }
  for (int k = 1; k <= before; ++k) {
    if (inside(col - k)) p[col - k] = {ClampPosition(p[col].x - k * sx), ClampPosition(p[col].y - k * sy)};
  }
}

// Suggests a shift that moves a position away from surrounding pixels of the other shade; z is 1
// when there is a shift. s is the grid step in 16.16. Cir28 and Cir38 must already be scaled to
// that step, which AdjustXY36 does before calling.
XYZ_t SetCenter(int x, int y, int s) {
  const int v = ImgValueAve(y, x);
  const int t = Engine().TH_SELECT == 1 ? Engine().THRESHOLD2 : Engine().THRESHOLD3;
  const bool centreLight = v > t;
  // The outer ring counts only where the inner one holds no other shade: it is read only then.
  int inner = 0, outer = 0;
  for (int i = 0; i < 8; ++i) {
    if ((ImgValueAve(y - Engine().Cir28[i].y, x + Engine().Cir28[i].x) > t) != centreLight) inner |= 1 << i;
  }
  if (inner == 0) {
    for (int i = 0; i < 8; ++i) {
      if ((ImgValueAve(y - Engine().Cir38[i].y, x + Engine().Cir38[i].x) > t) != centreLight) outer |= 1 << i;
    }
  }
  int c, theta;
  if (inner != 0) {
    // A foreign shade on the inner circle means the position is well off, so the shift is s/8; on
    // the outer circle it is s/16. For a 20 pixel step that is 2.5 and 1.25 pixels.
    c = s / 32;
    theta = Engine().BlockP[inner];
  } else if (outer != 0) {
    c = s / 64;
    theta = Engine().BlockP[outer];
  } else {
    return {0, 0, 0};
  }
  // The differing points lie on opposite sides or all round, so no direction is better than
  // another and the position stays put.
  if (theta < 0) return {0, 0, 0};
  // The signs point away from the differing side; dy is positive because the circle's y is
  // subtracted from image y when sampling.
  const int dx = -static_cast<int>((static_cast<long long>(c) * MX_cos16[theta]) >> 14);
  const int dy = static_cast<int>((static_cast<long long>(c) * MX_sin16[theta]) >> 14);
  return {dx, dy, dx != 0 || dy != 0 ? 1 : 0};
}

// Walks n cells from col in direction dir, predicting each position from the previous corrected
// one and then centring it with SetCenter. Corrections therefore carry along the row. Up to two
// companion tracks, tModL and tModR, move in parallel and help when the main track sees no shift.
// It overwrites tMod up to and including the end cell and returns a score that SelectLines can
// compare.
int AdjustXY36(XY_t p0, XY_t p1, int row, int col, int dir, int n) {
  if (n <= 0 || row < 0 || row >= 16) return 0;
  const long long t = StepFactor(n);
  const int dx = ClampPosition(((static_cast<long long>(p1.x) - p0.x) >> 12) * t);
  const int dy = ClampPosition(((static_cast<long long>(p1.y) - p0.y) >> 12) * t);
  const int ax = std::abs(dx), ay = std::abs(dy);
  // Length of the step without a square root: a 4 by 3 pixel step gives 4 + 9/8 = 5.125 instead of
  // 5.
  const int s = std::max(ax, ay) + 3 * std::min(ax, ay) / 8;
  const int u = s / 256;
  // Scales the two sampling circles to radii of s/4 and 3s/8. For a 20 pixel step, cx at 0 degrees
  // is 2.5 pixels, so the circles get 5 and 7.5.
  for (int i = 0; i < 8; ++i) {
    const int cx = static_cast<int>((static_cast<long long>(u) * MX_cos16[45 * i]) / 2048);
    const int cy = static_cast<int>((static_cast<long long>(u) * MX_sin16[45 * i]) / 2048);
    Engine().Cir28[i] = {2 * cx, 2 * cy};
    Engine().Cir38[i] = {3 * cx, 3 * cy};
  }
  auto cell = [&](int k) { return col + k * dir; };
  if (cell(0) < 0 || cell(0) >= 37) return 0;
  Engine().tMod[row][cell(0)] = p0;
  // A companion track exists only if its start cell has a nonzero x; zero marks it as absent.
  const bool hasL = Engine().tModL[row][cell(0)].x != 0, hasR = Engine().tModR[row][cell(0)].x != 0;
  int score = 0;
  for (int k = 1; k <= n; ++k) {
    const int c = cell(k), b = cell(k - 1);
    if (c < 0 || c >= 37) break;
    XY_t& P = Engine().tMod[row][c];
    XY_t& L = Engine().tModL[row][c];
    XY_t& R = Engine().tModR[row][c];
    P = {ClampPosition(static_cast<long long>(Engine().tMod[row][b].x) + dx), ClampPosition(static_cast<long long>(Engine().tMod[row][b].y) + dy)};
    const XYZ_t mc = SetCenter(P.x, P.y, s);
    XYZ_t ml{0, 0, 0}, mr{0, 0, 0};
    if (hasL) {
      L = {ClampPosition(static_cast<long long>(Engine().tModL[row][b].x) + dx),
           ClampPosition(static_cast<long long>(Engine().tModL[row][b].y) + dy)};
      ml = SetCenter(L.x, L.y, s);
    }
    if (hasR) {
      R = {ClampPosition(static_cast<long long>(Engine().tModR[row][b].x) + dx),
           ClampPosition(static_cast<long long>(Engine().tModR[row][b].y) + dy)};
      mr = SetCenter(R.x, R.y, s);
    }
    XY_t sp{0, 0}, sl{0, 0}, sr{0, 0};
    // Tracks that found their own shift use it. A track without one borrows the mean of the other
    // two, or the single shift available, which keeps the three moving together. With no shift at
    // all, the predicted positions stand.
    const bool pc = mc.z != 0, lc = ml.z != 0, rc = mr.z != 0;
    auto mean = [](XYZ_t a, XYZ_t b2) { return XY_t{(a.x + b2.x) >> 1, (a.y + b2.y) >> 1}; };
    auto xy = [](XYZ_t a) { return XY_t{a.x, a.y}; };
    if (pc && lc && rc) {
      sp = xy(mc);
      sl = xy(ml);
      sr = xy(mr);  // the second companion keeps its own shift
      score += 3;
    } else if (pc && lc) {
      sp = xy(mc);
      sl = xy(ml);
      sr = mean(mc, ml);
      score += 2;
    } else if (pc && rc) {
      sp = xy(mc);
      sl = mean(mc, mr);
      sr = xy(mr);
      score += 2;
    } else if (lc && rc) {
      sp = mean(ml, mr);
      sl = xy(ml);
      sr = xy(mr);
      score += 2;
    } else if (pc || lc || rc) {
      const XY_t one = xy(pc ? mc : (lc ? ml : mr));
      sp = sl = sr = one;
      score += 3;
    }
    P = {ClampPosition(static_cast<long long>(P.x) + sp.x), ClampPosition(static_cast<long long>(P.y) + sp.y)};
    if (hasL) L = {ClampPosition(static_cast<long long>(L.x) + sl.x), ClampPosition(static_cast<long long>(L.y) + sl.y)};
    if (hasR) R = {ClampPosition(static_cast<long long>(R.x) + sr.x), ClampPosition(static_cast<long long>(R.y) + sr.y)};
  }
  return score;
}

// Sum of the squared distances from x to p and to q, divided by the squared distance between p and
// q. The closer p and q are as seen from x, the larger the result: both 100 pixels away and 10
// apart gives 200. Identical points return the int maximum. The shift by 10 drops to 1/64 pixel so
// the squares stay manageable.
int PowCos2A(XY_t x, XY_t p, XY_t q) {
  auto d = [](int a, int b) { return static_cast<long long>((a - b) >> 10); };
  const long long den = d(p.x, q.x) * d(p.x, q.x) + d(p.y, q.y) * d(p.y, q.y);
  if (den == 0) return 2147483647;
  const long long num = d(x.x, q.x) * d(x.x, q.x) + d(x.y, q.y) * d(x.y, q.y) + d(x.x, p.x) * d(x.x, p.x) +
                        d(x.y, p.y) * d(x.y, p.y);
  const long long r = num / den;
  return r > 2147483647 ? 2147483647 : static_cast<int>(r);
}

namespace {

// A run of n steps along one tMod row between columns from and to, with dir giving the sign of
// each step.
struct Line {
  int row, from, to, n, dir;
};

Line MakeLine(int row, int from, int to) { return {row, from, to, std::abs(to - from), from < to ? 1 : -1}; }

// Has to pass before any table access, since the helpers below index tMod and its companions
// without further checks.
bool Valid(const Line& l) { return l.row >= 0 && l.row < 16 && l.from >= 0 && l.from < 37 && l.to >= 0 && l.to < 37; }

// The 9 samples of a line and of its start cell's companions into min and max.
void Sample(const Line& l, int& min, int& max) {
  const XY_t a = Engine().tMod[l.row][l.from], b = Engine().tMod[l.row][l.to];
  const long long sx = (static_cast<long long>(b.x) - a.x) >> 3, sy = (static_cast<long long>(b.y) - a.y) >> 3;
  const XY_t starts[3] = {a, Engine().tModL[l.row][l.from], Engine().tModR[l.row][l.from]};
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && starts[i].x == 0) continue;
    for (int k = 0; k <= 8; ++k) {
      const int v = ImgValue0(ClampPosition(starts[i].y + k * sy) >> 16, ClampPosition(starts[i].x + k * sx) >> 16);
      if (v < min) min = v;
      if (v > max) max = v;
    }
  }
}

// The smallest PowCos2A of a walked end against the lines' starts and remembered ends.
int Ratio(const XY_t& end, const Line* lines, const XY_t* ends, int count) {
  int best = 2147483647;
  for (int i = 0; i < count; ++i) best = std::min(best, PowCos2A(Engine().tMod[lines[i].row][lines[i].from], ends[i], end));
  return best;
}

// Treats the lines as different routes to one shared end point: each is walked, the best walked
// end is written to every line's end cell, and the rows are then evenly spaced. With ADJPB other
// than 1 only the spacing is done. One invalid line leaves everything untouched.
int SelectLines(const Line* lines, int count) {
  for (int i = 0; i < count; ++i) {
    if (!Valid(lines[i])) return 0;
  }
  if (Engine().ADJPB == 1) {
    int min = 1023, max = 0;
    XY_t ends[3], walked[3];
    int scores[3] = {0, 0, 0};
    // Saved before any walk, because AdjustXY36 overwrites the end cells and Ratio needs the
    // positions from before.
    for (int i = 0; i < count; ++i) ends[i] = Engine().tMod[lines[i].row][lines[i].to];
    for (int i = 0; i < count; ++i) {
      if (Engine().TH_SELECT == 0 && (i < 2 ? i == 0 : true)) {
        if (i == 0) {
          Sample(lines[0], min, max);
          if (count > 1) Sample(lines[1], min, max);
        } else {
          Sample(lines[i], min, max);
        }
        Engine().THRESHOLD3 = (min + max) / 2;
      }
      const Line& l = lines[i];
      scores[i] = AdjustXY36(Engine().tMod[l.row][l.from], Engine().tMod[l.row][l.to], l.row, l.from, l.dir, l.n);
      walked[i] = Engine().tMod[l.row][l.to];
    }
    int chosen = 0;
    // Ties resolve differently: with two lines the second wins, with three the earliest.
    if (count == 2) {
      if (Engine().METHOD1 == 1) {
        chosen = scores[0] > scores[1] ? 0 : 1;
      } else {
        const int ma = Ratio(walked[0], lines, ends, 2), md = Ratio(walked[1], lines, ends, 2);
        chosen = ma > md ? 0 : 1;
      }
    } else {
      int best = -1;
      for (int i = 0; i < count; ++i) {
        const int v = Engine().METHOD1 == 1 ? scores[i] : Ratio(walked[i], lines, ends, count);
        if (v > best) {
          best = v;
          chosen = i;
        }
      }
    }
    for (int i = 0; i < count; ++i) Engine().tMod[lines[i].row][lines[i].to] = walked[chosen];
  }
  // Replaces the walked positions between the ends with even spacing, so the walk mainly
  // contributes its end point. One extra cell is filled on each side.
  for (int i = 0; i < count; ++i) Average(lines[i].row, std::min(lines[i].from, lines[i].to), 1, lines[i].n, 1);
  return 0;
}

}  // namespace

// Each group of three arguments is a row, a start column and an end column in tMod; the end column
// may be the smaller one.
int SelectPoint(int a, int b, int c, int d, int e, int f) {
  const Line lines[2] = {MakeLine(a, b, c), MakeLine(d, e, f)};
  return SelectLines(lines, 2);
}

int SelectPoint3(int a, int b, int c, int d, int e, int f, int g, int h, int l) {
  const Line lines[3] = {MakeLine(a, b, c), MakeLine(d, e, f), MakeLine(g, h, l)};
  return SelectLines(lines, 3);
}

// Fills Modl rows start to start + n by interpolating between tMod rows a and b, samples each
// module and turns it into '0' or '1' in MX_bits. The rows are staggered: even ones get 30
// modules, odd ones 29. The limit of 32 also keeps the k + 1 access for odd rows within row 32.
void ModuleSet(int a, int b, int n, int start) {
  if (a < 0 || a >= 16 || b < 0 || b >= 16 || n < 0 || start < 0 || start + n > 32) return;
  const int c = StepFactor(n);
  int min = 1023, max = 0;
  // MX_bits first holds the grey value and later the character in the same cell. min and max run
  // over the whole call and aren't reset between column groups.
  auto sample = [&](int row, int col) {
    const XY_t& m = Engine().Modl[row][col];
    const int v = ImgValueAve(m.y, m.x);
    Engine().MX_bits[row * kMxCols + col] = static_cast<unsigned short>(v);
    if (v < min) min = v;
    if (v > max) max = v;
  };
  for (int i = 1; i <= 30; ++i) {
    const XY_t P = Engine().tMod[a][i], Q = Engine().tMod[b][i];
    const long long sx = ((static_cast<long long>(Q.x) - P.x) >> 12) * c, sy = ((static_cast<long long>(Q.y) - P.y) >> 12) * c;
    for (int k = start; k <= start + n; ++k) {
      if (k % 2 == 0) {
        Engine().Modl[k][i - 1] = {ClampPosition(P.x + (k - start) * sx), ClampPosition(P.y + (k - start) * sy)};
        // tMod column i feeds module column i - 1, so columns 1 to 30 become 0 to 29.
        sample(k, i - 1);
      } else if (i > 1) {
        // An odd-row module sits midway between the one above to the right, from this pass, and
        // the one below to the left, from the previous pass. That is why odd rows run one column
        // behind and i = 1 has nothing to do for them. An even start keeps row k - 1 within this
        // call.
        const XY_t u = Engine().Modl[k - 1][i - 1], v = Engine().Modl[k + 1][i - 2];
        Engine().Modl[k][i - 2] = {static_cast<int>((static_cast<long long>(u.x) + v.x) >> 1),
                          static_cast<int>((static_cast<long long>(u.y) + v.y) >> 1)};
        sample(k, i - 2);
      }
    }
    // Thresholds in groups of six columns, using the range seen so far, so later groups benefit
    // from earlier samples.
    if (i % 6 == 0) {
      const int th = Engine().TH_SELECT == 1 ? Engine().THRESHOLD2 : (min + max) / 2;
      for (int k = start; k <= start + n; ++k) {
        // Odd rows lag by one column, so their group does too: at i = 12 even rows convert columns
        // 6 to 11 and odd rows 5 to 10. The ranges must not overlap, or a stored character would
        // be compared as if it were a grey value.
        const int from = k % 2 == 0 ? i - 6 : i - 7, to = k % 2 == 0 ? i - 1 : i - 2;
        for (int col = from < 0 ? 0 : from; col <= to; ++col) {
          unsigned short& m = Engine().MX_bits[k * kMxCols + col];
          // Dark modules become '1', and a value equal to the threshold counts as dark.
          m = m > th ? '0' : '1';
        }
      }
    }
  }
}

}  // namespace legacy
