#include "legacy/engine.h"
#include "legacy/china.h"
#include "legacy/geometry.h"

namespace legacy {


int CHINA_get_lattice_status(int column, int row) {
  if (column < 0 || column >= kChinaLattice || row < 0 || row >= kChinaLattice) return -1;
  const int s = Engine().CHINA_lattice_status[row * kChinaLattice + column];
  return s == 2 || s == 3 ? 0 : -1;
}

namespace {

// Bounds that keep every product of the exact fit inside 64 bits.
constexpr int kMaxScaleIndex = 511;
constexpr long long kMaxScaleCoord = 1 << 20;
// The least-squares helper squares its inputs in an int.
constexpr int kMaxLineFitCoord = 46340;

long long Det2(long long a, long long b, long long c, long long d) { return a * d - b * c; }

}  // namespace

int QR_calc_scale(int* coord, int* index, int count, int mode) {
  if (count < 0 || count > kMaxScaleIndex) return -1;
  if (mode != 0) {
    for (int i = 0; i < 3; ++i) {
      if (index[i] < 0 || index[i] > kMaxScaleIndex || coord[i] > kMaxLineFitCoord || coord[i] < -kMaxLineFitCoord) {
        return -1;
      }
    }
    int slope = 0, intercept = 0;
    if (Simple_Least_Sqr66(10, index, coord, 3, &slope, &intercept) < 0) return -1;
    for (int k = 0; k <= count; ++k) {
      coord[k] = static_cast<int>((static_cast<long long>(intercept) + static_cast<long long>(k) * slope) >> 10);
    }
    return 0;
  }
  // coord = (A k + B) / (C k + D): rows (index * coord, -index, coord) times (C, A, D) = B.
  long long m[3][3];
  for (int i = 0; i < 3; ++i) {
    if (index[i] < 0 || index[i] > kMaxScaleIndex || coord[i] > kMaxScaleCoord || coord[i] < -kMaxScaleCoord) {
      return -1;
    }
    m[i][0] = static_cast<long long>(index[i]) * coord[i];
    m[i][1] = -index[i];
    m[i][2] = coord[i];
  }
  long long cof[3][3];
  for (int r = 0; r < 3; ++r) {
    const int r0 = r == 0 ? 1 : 0, r1 = r == 2 ? 1 : 2;
    for (int c = 0; c < 3; ++c) {
      const int c0 = c == 0 ? 1 : 0, c1 = c == 2 ? 1 : 2;
      const long long minor = Det2(m[r0][c0], m[r0][c1], m[r1][c0], m[r1][c1]);
      cof[r][c] = ((r + c) & 1) != 0 ? -minor : minor;
    }
  }
  const long long det = m[0][0] * cof[0][0] + m[0][1] * cof[0][1] + m[0][2] * cof[0][2];
  const long long v0 = cof[0][0] + cof[1][0] + cof[2][0];
  const long long v1 = cof[0][1] + cof[1][1] + cof[2][1];
  const long long v2 = cof[0][2] + cof[1][2] + cof[2][2];
  // (v0, v1, v2, det) span the fit's null space also when det is 0 (a pair at the origin); all zero
  // means the three pairs fix no map.
  if (v0 == 0 && v1 == 0 && v2 == 0 && det == 0) return -1;
  // The denominator may exceed an int, so the quotient is taken whole; check all first so a
  // failure leaves coord as passed.
  for (int k = 0; k <= count; ++k) {
    if (v0 * k + v2 == 0) return -1;
  }
  for (int k = 0; k <= count; ++k) {
    const long long q = (v1 * k + det) / (v0 * k + v2);
    coord[k] = q > 0x7FFFFFFFLL ? 0x7FFFFFFF : (q < -0x7FFFFFFFLL ? -0x7FFFFFFF : static_cast<int>(q));
  }
  return 0;
}

int QR_get_2nn_index(int /*type*/, int direction, int* out, int col, int row, int count) {
  if (count < 2) return -1;
  const int start = direction == 0 ? col : row;
  int found[3];
  int n = 0;
  for (int d = 1; d < count && n < 3; ++d) {
    for (int side = -1; side <= 1; side += 2) {
      const int i = start + side * d;
      if (i >= 0 && i < count && n < 3) {
        const int status = direction == 0 ? CHINA_get_lattice_status(i, row) : CHINA_get_lattice_status(col, i);
        if (status == 0) found[n++] = i;
      }
    }
    if (n >= 2) break;
  }
  if (n < 2) return -1;
  out[0] = found[0];
  out[1] = found[1];
  if (n == 3) {
    const int d2 = found[1] - found[0], d3 = found[2] - found[0];
    if ((d3 < 0 ? -d3 : d3) >= (d2 < 0 ? -d2 : d2)) out[1] = found[2];
  }
  return 0;
}

}  // namespace legacy
