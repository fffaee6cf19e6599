#include "legacy/china.h"
#include "legacy/common_helpers.h"

namespace legacy {

unsigned char CHINA_fi_bits[4][17];
int CHINA_fi_read[4];
unsigned short CHINA_fi_symbols[2][8];

namespace {

// Even slot's 17 bits, then the odd slot's: seven symbols of four bits and the filler.
void Pack(unsigned short* symbols, int even, int odd) {
  int bits[34];
  for (int i = 0; i < 17; ++i) {
    bits[i] = CHINA_fi_bits[even][i] & 1;
    bits[17 + i] = CHINA_fi_bits[odd][i] & 1;
  }
  for (int s = 0; s < 7; ++s) {
    int v = 0;
    for (int b = 0; b < 4; ++b) v = (v << 1) | bits[4 * s + b];
    symbols[s] = static_cast<unsigned short>(v);
  }
  int filler = 0;
  for (int b = 28; b < 34; ++b) filler = (filler << 1) | bits[b];
  symbols[7] = static_cast<unsigned short>(filler);
}

POINT_st Mean(const POINT_st& a, const POINT_st& b) { return POINT_st{(a.x + b.x + 1) / 2, (a.y + b.y + 1) / 2}; }

int Distance(const POINT_st& a, const POINT_st& b) {
  int d = 0;
  transfer_xy2ryo(a.x, a.y, b.x, b.y, &d);
  return d;
}

// Symbol size in modules from the read finders' positions; 0 when no pair gives one.
int MeasuredSize(const CHINA_FINDER_INFO_st* f) {
  static const int kPairs[6][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}};
  long long sum = 0;
  int count = 0;
  for (int p = 0; p < 6; ++p) {
    const int ia = kPairs[p][0], ib = kPairs[p][1];
    if (CHINA_fi_read[ia] == 0 || CHINA_fi_read[ib] == 0) continue;
    const POINT_st* a = f[ia].edge;
    const POINT_st* b = f[ib].edge;
    POINT_st m1, m2, m3, m4;
    if (p <= 1) {
      m1 = Mean(a[0], a[3]), m2 = Mean(a[1], a[2]), m3 = Mean(b[0], b[1]), m4 = Mean(b[2], b[3]);
    } else if (p == 2) {
      m1 = Mean(a[0], a[3]), m2 = Mean(a[1], a[2]), m3 = Mean(b[2], b[3]), m4 = Mean(b[0], b[1]);
    } else if (p == 3) {
      m1 = Mean(a[1], a[2]), m2 = Mean(a[3], a[0]), m3 = Mean(b[0], b[1]), m4 = Mean(b[2], b[3]);
    } else if (p == 4) {
      m1 = a[0], m2 = a[2], m3 = b[0], m4 = b[2];
    } else {
      m1 = a[0], m2 = a[2], m3 = b[2], m4 = b[0];
    }
    const long long w = static_cast<long long>(Distance(m1, m2)) + Distance(m3, m4);
    if (w <= 0) continue;
    const long long estimate = (14LL * Distance(m1, m3) + w / 2) / w;
    if (estimate > 0) {
      sum += estimate;
      ++count;
    }
  }
  if (count == 0) return 0;
  return static_cast<int>((sum + count / 2) / count);
}

}  // namespace

int combine_CHINA_function_info(int* quality, CHINA_FUNCTION_INFO_st* info, const CHINA_FINDER_INFO_st* finders,
                                int count) {
  *quality = 100;
  static const int kCombinations[4][2] = {{0, 1}, {0, 3}, {2, 1}, {2, 3}};
  for (const auto& c : kCombinations) {
    unsigned short* buffer = CHINA_fi_symbols[c[0] == 0 ? 0 : 1];
    Pack(buffer, c[0], c[1]);
    if (CHINA_fi_read[c[0]] == 0 || CHINA_fi_read[c[1]] == 0) continue;
    const int corrected = CorrectErrs_CHINA(buffer);
    if (corrected >= 0 && set_CHINA_function_info(info, buffer) == 0) {
      *quality = corrected;
      return 0;
    }
  }
  if (count == 1) {
    if (set_CHINA_function_info(info, CHINA_fi_symbols[0]) != 0) return -1;
    *quality = 100;
    return 0;
  }
  const int measured = MeasuredSize(finders);
  if (measured <= 0) return -1;
  int best = -1, bestDeviation = 100;
  CHINA_FUNCTION_INFO_st scratch[2];
  for (int b = 0; b < 2; ++b) {
    int deviation = 100;
    if (set_CHINA_function_info(&scratch[b], CHINA_fi_symbols[b]) == 0) {
      const int diff = measured > scratch[b].size ? measured - scratch[b].size : scratch[b].size - measured;
      deviation = (diff * 100 + measured / 2) / measured;
    }
    if (best < 0 || deviation < bestDeviation) {
      best = b;
      bestDeviation = deviation;
    }
  }
  if (bestDeviation >= 10) return -1;
  *info = scratch[best];
  *quality = 3 + bestDeviation;
  return 0;
}

}  // namespace legacy
