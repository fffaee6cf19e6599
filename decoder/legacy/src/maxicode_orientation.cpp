#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "legacy/engine_state.h"
#include "legacy/line_sampler.h"
#include "legacy/maxicode_grid.h"

namespace legacy {

HexagonRecord Hexagon2[kHexagons];
int NumH2 = 0;
int Lcur = 0;
int Lmax = 0;
XY_t tGroup[6];

namespace {

// Rounded arctangents in degrees: of i / 256 (0-45) and 90 minus it (45-90).
const std::int16_t Arctg0045[257] = {
    0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8,
    8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 10, 11, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 13, 14, 14, 14, 14,
    14, 15, 15, 15, 15, 16, 16, 16, 16, 16, 17, 17, 17, 17, 17, 18, 18, 18, 18, 18, 19, 19, 19, 19, 19, 20, 20,
    20, 20, 20, 21, 21, 21, 21, 21, 22, 22, 22, 22, 22, 22, 23, 23, 23, 23, 23, 24, 24, 24, 24, 24, 25, 25, 25,
    25, 25, 25, 26, 26, 26, 26, 26, 27, 27, 27, 27, 27, 27, 28, 28, 28, 28, 28, 29, 29, 29, 29, 29, 29, 30, 30,
    30, 30, 30, 30, 31, 31, 31, 31, 31, 31, 32, 32, 32, 32, 32, 32, 32, 33, 33, 33, 33, 33, 33, 34, 34, 34, 34,
    34, 34, 35, 35, 35, 35, 35, 35, 35, 36, 36, 36, 36, 36, 36, 36, 37, 37, 37, 37, 37, 37, 37, 38, 38, 38, 38,
    38, 38, 38, 39, 39, 39, 39, 39, 39, 39, 39, 40, 40, 40, 40, 40, 40, 40, 41, 41, 41, 41, 41, 41, 41, 41, 42,
    42, 42, 42, 42, 42, 42, 42, 43, 43, 43, 43, 43, 43, 43, 43, 44, 44, 44, 44, 44, 44, 44, 44, 44, 45, 45, 45,
    45, 45};
const std::int16_t Arctg4590[257] = {
    90, 90, 90, 89, 89, 89, 89, 88, 88, 88, 88, 88, 87, 87, 87, 87, 86, 86, 86, 86, 86, 85, 85, 85, 85, 84, 84,
    84, 84, 84, 83, 83, 83, 83, 82, 82, 82, 82, 82, 81, 81, 81, 81, 80, 80, 80, 80, 80, 79, 79, 79, 79, 79, 78,
    78, 78, 78, 77, 77, 77, 77, 77, 76, 76, 76, 76, 76, 75, 75, 75, 75, 74, 74, 74, 74, 74, 73, 73, 73, 73, 73,
    72, 72, 72, 72, 72, 71, 71, 71, 71, 71, 70, 70, 70, 70, 70, 69, 69, 69, 69, 69, 68, 68, 68, 68, 68, 68, 67,
    67, 67, 67, 67, 66, 66, 66, 66, 66, 65, 65, 65, 65, 65, 65, 64, 64, 64, 64, 64, 63, 63, 63, 63, 63, 63, 62,
    62, 62, 62, 62, 61, 61, 61, 61, 61, 61, 60, 60, 60, 60, 60, 60, 59, 59, 59, 59, 59, 59, 58, 58, 58, 58, 58,
    58, 58, 57, 57, 57, 57, 57, 57, 56, 56, 56, 56, 56, 56, 55, 55, 55, 55, 55, 55, 55, 54, 54, 54, 54, 54, 54,
    54, 53, 53, 53, 53, 53, 53, 53, 52, 52, 52, 52, 52, 52, 52, 51, 51, 51, 51, 51, 51, 51, 51, 50, 50, 50, 50,
    50, 50, 50, 49, 49, 49, 49, 49, 49, 49, 49, 48, 48, 48, 48, 48, 48, 48, 48, 47, 47, 47, 47, 47, 47, 47, 47,
    46, 46, 46, 46, 46, 46, 46, 46, 46, 45, 45, 45, 45, 45};

struct OrienRecord {
  int x[3], y[3];
  unsigned char cls[3];
  unsigned char code;
};

OrienRecord Orien1[360];
int g_marks[360];
HexagonRecord g_candidate;

int Wrap(int d) {
  d %= 360;
  return d < 0 ? d + 360 : d;
}

int Opposite(int code) {
  switch (code) {
    case 0: return 3;
    case 3: return 0;
    case 5: return 5;
    case 6: return 7;
    case 7: return 6;
    default: return -1;
  }
}

void Orien(int t, int scale) {
  const int* R = MX_ring_radius;
  OrienRecord& o = Orien1[t];
  const long long rc = (static_cast<long long>(R[t]) * MX_cos16[t]) >> 16;
  const long long rs = (static_cast<long long>(R[t]) * MX_sin16[t]) >> 16;
  o.x[0] = static_cast<int>(tCenter.x + rc * scale * 6);
  o.y[0] = static_cast<int>(tCenter.y - rs * scale * 6);
  o.x[1] = static_cast<int>(tCenter.x + rc * scale * 7);
  o.y[1] = static_cast<int>(tCenter.y - rs * scale * 7);
  const int f = Wrap(t - MX_ring_skew[t]);
  const long long fc = (static_cast<long long>(R[f]) * MX_cos16[f]) >> 17;
  const long long fs = (static_cast<long long>(R[f]) * MX_sin16[f]) >> 17;
  o.x[2] = static_cast<int>(tCenter.x + fc * scale * 13);
  o.y[2] = static_cast<int>(tCenter.y - fs * scale * 13);
}

void Classify(int t) {
  OrienRecord& o = Orien1[t];
  const int sector = t / 64;
  int code = 0;
  for (int i = 0; i < 3; ++i) {
    const XY_t v = ImgValueTH(o.y[i], o.x[i], t);
    o.cls[i] = static_cast<unsigned char>(v.y);
    code = code * 2 + v.y;
    Mx_Th[6 + sector] = std::min(Mx_Th[6 + sector], v.x);
    Mx_Th[12 + sector] = std::max(Mx_Th[12 + sector], v.x);
  }
  o.code = static_cast<unsigned char>(code);
}

struct RunEntry {
  int middle, length, last;
};

struct RunList {
  RunEntry e[16];
  int n;
  void Push(const RunEntry& r) {
    if (n < 16) e[n++] = r;
  }
};

void FillGroup(HexagonRecord& h, int g, const RunEntry& r) {
  h.dir[g] = Wrap(r.middle);
  h.len[g] = r.length;
  h.last[g] = Wrap(r.last);
  for (int i = 0; i < 6; ++i) h.sum[g][i] = 0;
  h.count[g] = 0;
  for (int d = r.last - r.length; d < r.last; ++d) {
    const OrienRecord& o = Orien1[Wrap(d)];
    for (int p = 0; p < 3; ++p) {
      h.sum[g][2 * p] += o.x[p];
      h.sum[g][2 * p + 1] += o.y[p];
    }
    ++h.count[g];
  }
  const OrienRecord& m = Orien1[h.dir[g]];
  for (int p = 0; p < 3; ++p) {
    h.px[p][g] = m.x[p];
    h.py[p][g] = m.y[p];
    h.cls[p][g] = m.cls[p];
  }
  h.code[g] = m.code;
}

}  // namespace

XY_t OnCircle(XY_t v, int scale, int tol) {
  const int a = std::abs(v.x) >> 8, b = std::abs(v.y) >> 8;
  if (a == 0 && b == 0) return {0, -1};  // no direction for a null vector
  int alpha = b < a ? Arctg0045[static_cast<long long>(b) * 256 / a] : Arctg4590[static_cast<long long>(a) * 256 / b];
  int m;
  if (v.x >= 0 && v.y <= 0) m = alpha;
  else if (v.x < 0 && v.y <= 0) m = 180 - alpha;
  else if (v.x < 0) m = 180 + alpha;
  else m = 360 - alpha;
  m = Wrap(m);
  const long long R = MX_ring_radius[m];
  const long long L = static_cast<long long>(scale) * 6 * (((MX_cos16[alpha] * R) >> 16) + ((MX_sin16[alpha] * R) >> 16));
  const long long sum = static_cast<long long>(a) + b;
  const int deviation = static_cast<int>(std::llabs(sum - L / 256));
  const bool fits = (256 - tol) * L / 65536 <= sum && sum <= (256 + tol) * L / 65536;
  return {deviation, fits ? m : -1};
}

int PatternFind() {
  NumH2 = 0;
  for (int t = 0; t < 360; ++t) g_marks[t] = 1;
  int pass = 1;
  for (int s = 0; s < 6; ++s) {
    Mx_Th[s] = THRESHOLD2;
    Mx_Th[6 + s] = 1023;
    Mx_Th[12 + s] = 0;
  }
  for (int scale = 55; scale <= 67; ++scale) {
    for (int t = 0; t < 225; ++t) {
      if (g_marks[t] != pass) continue;
      Orien(t, scale);
      Orien(Wrap(t + 180), scale);
      Classify(t);
      Classify(Wrap(t + 180));
    }
    RunList lists[8] = {};
    int start = -1, code = -1;
    auto close = [&](int end) {
      if (start >= 0 && end - start >= 3) {
        const int length = end - start;
        const RunEntry r{end - length / 2, length, end};
        const RunEntry copy{r.middle + 180, length, end + 180};
        lists[code].Push(r);
        lists[Opposite(code)].Push(copy);
      }
      start = -1;
    };
    for (int t = 0; t < 225; ++t) {
      const int c = Orien1[t].code, oc = Orien1[Wrap(t + 180)].code;
      const bool valid = g_marks[t] == pass && Opposite(c) >= 0 && oc == Opposite(c);
      if (start >= 0 && (!valid || c != code)) close(t);
      if (valid && start < 0) {
        start = t;
        code = c;
      }
    }
    close(225);
    for (int s = 0; s < 6; ++s) {
      if (Mx_Th[12 + s] - Mx_Th[6 + s] >= 31) Mx_Th[s] = (Mx_Th[6 + s] + Mx_Th[12 + s]) / 2;
    }
    int built = 0;
    bool found = false;
    HexagonRecord best{};
    auto in = [](int a) { return a >= 15 && a <= 105; };
    for (int i0 = 0; i0 < lists[0].n && built < 20; ++i0) {
      for (int i1 = 0; i1 < lists[7].n && built < 20; ++i1) {
        const int a01 = Wrap(lists[7].e[i1].middle - lists[0].e[i0].middle);
        if (!in(a01)) continue;
        for (int i2 = 0; i2 < lists[5].n && built < 20; ++i2) {
          const int a12 = Wrap(lists[5].e[i2].middle - lists[7].e[i1].middle);
          if (!in(a12)) continue;
          for (int i5 = 0; i5 < lists[5].n && built < 20; ++i5) {
            if (i5 == i2) continue;
            const int a50 = Wrap(lists[0].e[i0].middle - lists[5].e[i5].middle);
            if (!in(a50) || i0 >= lists[3].n || i1 >= lists[6].n) continue;
            HexagonRecord& h = g_candidate;
            h = HexagonRecord{};
            FillGroup(h, 0, lists[0].e[i0]);
            FillGroup(h, 1, lists[7].e[i1]);
            FillGroup(h, 2, lists[5].e[i2]);
            FillGroup(h, 3, lists[3].e[i0]);
            FillGroup(h, 4, lists[6].e[i1]);
            FillGroup(h, 5, lists[5].e[i5]);
            h.deviation = std::abs(a01 - 60) + std::abs(a12 - 60) + std::abs(a50 - 60);
            h.scale = scale;
            h.total = 0;
            for (int g = 0; g < 6; ++g) h.total += h.len[g];
            const XY_t v{Orien1[h.dir[1]].x[0] - Orien1[h.dir[2]].x[0], Orien1[h.dir[1]].y[0] - Orien1[h.dir[2]].y[0]};
            if (OnCircle(v, scale, 30).y < 0) continue;
            ++built;
            if (!found || h.deviation < best.deviation) best = h;
            found = true;
          }
        }
      }
    }
    if (!found) {
      if (NumH2 != 0) break;
      continue;
    }
    Hexagon2[NumH2++] = best;
    if (NumH2 >= kHexagons) break;
    for (int g = 0; g < 3; ++g) {
      for (int d = best.last[g] - best.len[g] / 2 - 5; d <= best.last[g] + 4; ++d) {
        ++g_marks[Wrap(d)];
        ++g_marks[Wrap(d + 180)];
      }
    }
    ++pass;
  }
  return 0;
}

}  // namespace legacy
