/*
 * Sharpens and smooths lines of gray samples and cuts such lines into alternating light and dark
 * runs. The line buffers of lineLAP and lineSMOOTH2_ASIC interleave two channels, with source
 * samples in the even slots and filtered ones in the odd slots, so sharpening can still read
 * untouched neighbours after it has written a result. The run makers compare a line with a
 * threshold trace and measure runs in 1/32 of a sample step. Their step arguments let them walk a
 * single channel of an interleaved buffer.
 */
#include "legacy/engine.h"
#include "legacy/line_filters.h"

namespace legacy {

namespace {

EngineState::LineFiltersWork& Work() { return Engine().lineFilters; }

unsigned short Clamp(int v) { return static_cast<unsigned short>(v < 0 ? 0 : (v > 1023 ? 1023 : v)); }

struct Weights {
  int c, d, h;
};

// Every set sums to one after the shift, so a flat stretch keeps its gray level: 2 - 1/2 - 1/2, 3
// - 1 - 1 and 5 - 2 - 2.
Weights WeightsOf(int set) {
  if (set == 1) return {2, 1, 1};
  if (set == 2) return {3, 1, 0};
  return {5, 2, 0};
}

// The fraction of a sample step at which the straight line from P to L meets T.
int Crossing(bool falling, int p, int t, int l) {
  // Rising from p = 400 to l = 600 through t = 450 gives 32 * 50 / 200 = 8, a quarter of a step.
  // Raising both terms to at least 1 keeps the division defined.
  const int num = falling ? p - t : t - p;
  const int den = falling ? p - l : l - p;
  int f = 32 * (num > 1 ? num : 1) / (den > 1 ? den : 1);
  if (f > 32) f = 32;
  if (f < 0) f = 0;
  return f;
}

// Leaves the two end samples to the caller, as they lack a neighbour.
template <int C, int D, int H>
void ThreeTap(unsigned short* buf, int n) {
  for (int i = 1; i < n - 1; ++i) {
    const int c = buf[2 * i], l = buf[2 * i - 2], r = buf[2 * i + 2];
    buf[2 * i + 1] = Clamp(C * c - ((D * l) >> H) - ((D * r) >> H));
  }
}

// Capped one below 0xFFFF, which is kept for the end marks.
unsigned short Run(int a) { return static_cast<unsigned short>(a > 0xFFFE ? 0xFFFE : a); }

// Each sample adds 32 to the current run, and a crossing splits its step between the two
// neighbouring runs, so the total length is kept unless a run is capped. The run array can need n
// + 3 entries: a crossing at each sample, the closing run and two end marks.
template <bool kLevels>
int MakeRuns(int* countOut, unsigned short* runs, unsigned short* levels, int* firstColour, int n,
             const unsigned short* line, const unsigned short* trace, int offset, int startKind, int traceStep,
             int lineStep) {
  auto threshold = [&](int i) {
    const int t = trace[i * traceStep] + offset;
    if (kLevels) return t;
    return t < 0 ? 0 : (t > 1023 ? 1023 : t);
  };
  bool above;
  int p, a;
  // Kinds 2 and 3 imagine a white or a black sample just before the line, which lengthens the
  // first run by one step.
  if (startKind == 2) {
    above = true;
    p = 1023;
    a = 32;
  } else if (startKind == 3) {
    above = false;
    p = 0;
    a = 32;
  } else {
    const int first = kLevels ? trace[0] : threshold(0);
    above = first < line[0];
    p = above ? trace[0] + 1 : trace[0] - 1;
    a = startKind == 1 ? 32 : 0;
  }
  *firstColour = above ? 0 : 1;
  int count = 0;
  int t = 0;
  for (int i = 0; i < n; ++i) {
    // Samples on the same side as the last one only lengthen the run: stepped through without
    // the crossing's bookkeeping.
    int l;
    // A sample equal to its threshold counts as dark, in both loops.
    if (above) {
      while ((t = threshold(i)) < (l = line[i * lineStep])) {
        a += 32;
        p = l;
        if (++i == n) break;
      }
    } else {
      while ((l = line[i * lineStep]) <= (t = threshold(i))) {
        a += 32;
        p = l;
        if (++i == n) break;
      }
    }
    if (i == n) break;
    int f = Crossing(above, p, t, l);
    // Leaves at least 1/32 for the next run, so a crossing at the very end of a step can't produce
    // a run of length zero.
    if (!kLevels && f == 32) f = 31;
    runs[count] = Run(a + f);
    if (kLevels) levels[count] = static_cast<unsigned short>(t);
    ++count;
    a = 32 - f;
    above = !above;
    p = l;
  }
  if (n > 0) {
    runs[count] = Run(a);
    if (kLevels) levels[count] = static_cast<unsigned short>(t);
    ++count;
  }
  runs[count] = 0xFFFF;
  runs[count + 1] = 0xFFFF;
  *countOut = count;
  return 0;
}

}  // namespace

// Bits 4 and 5 of mode give the box width as a power of two, and the low bits pick the weights.
// Width 1 is the plain three-tap filter; wider ones weigh the means of three adjoining boxes and
// need more than three widths of samples, else -1.
int lineLAP(unsigned short* buf, int n, int mode) {
  const int t = (mode >> 4) & 3;
  if (t == 0) {
    if (n < 1) return 0;
    buf[1] = buf[0];
    buf[2 * (n - 1) + 1] = buf[2 * (n - 1)];
    // The weight sets as constants: each loop is a few adds per sample.
    const int set = mode;
    if (set == 1) {
      ThreeTap<2, 1, 1>(buf, n);
    } else if (set == 2) {
      ThreeTap<3, 1, 0>(buf, n);
    } else {
      ThreeTap<5, 2, 0>(buf, n);
    }
    return 0;
  }
  const int width = 1 << t;
  if (n - 3 * width <= 0) return -1;
  const Weights w = WeightsOf(mode & 0xF);
  const int half = 3 * width / 2;
  for (int i = 0; i < n; ++i) {
    // Copies the samples the boxes can't be centred on: with width 2 and n = 20, samples 0 to 2
    // and 18 to 19 are copied and 3 to 17 filtered.
    if (i < half || i > n - 3 * width + half) buf[2 * i + 1] = buf[2 * i];
  }
  int s0 = 0, s1 = 0, s2 = 0;
  for (int i = 0; i < width; ++i) {
    s0 += buf[2 * i];
    s1 += buf[2 * (i + width)];
    s2 += buf[2 * (i + 2 * width)];
  }
  for (int j = 0; j <= n - 3 * width; ++j) {
    // Slides the three sums by one sample, adding the one that enters and dropping the one that
    // leaves.
    if (j > 0) {
      s0 += buf[2 * (j + width - 1)] - buf[2 * (j - 1)];
      s1 += buf[2 * (j + 2 * width - 1)] - buf[2 * (j + width - 1)];
      s2 += buf[2 * (j + 3 * width - 1)] - buf[2 * (j + 2 * width - 1)];
    }
    buf[2 * (j + half) + 1] = Clamp(w.c * (s1 >> t) - ((w.d * (s0 >> t)) >> w.h) - ((w.d * (s2 >> t)) >> w.h));
  }
  return 0;
}

// Sharpens most where the sample lies close to its threshold. With sample and threshold at 500 and
// neighbours at 480, k is 7 and the result (960 + 7 * 40) / 2 = 620. From a distance of 384 on, k
// is 1 and the sample passes unchanged. dst must not be src, or changed neighbours would feed the
// next sample.
void AutoCoefLap(const unsigned short* src, unsigned short* dst, const unsigned short* trace, int n, int step) {
  if (n <= 0) return;
  dst[0] = src[0];
  dst[(n - 1) * step] = src[(n - 1) * step];
  for (int i = 1; i < n - 1; ++i) {
    const int e = src[(i + 1) * step], f = src[(i - 1) * step], g = src[i * step];
    const int distance = g > trace[i * step] ? g - trace[i * step] : trace[i * step] - g;
    int k = 7 - (distance >> 6);
    if (k < 1) k = 1;
    const int l = e + f + k * (2 * g - e - f);
    dst[i * step] = static_cast<unsigned short>(l < 0 ? 0 : (l >= 2048 ? 1023 : l >> 1));
  }
}

int lineSMOOTH2_ASIC(int channel, unsigned short* buf, int n, int w) {
  if (w < 1 || n < w || n - w + 1 > kSmoothScratch) return -1;
  const int out = channel == 2 ? 1 : 0;
  long sum = 0;
  for (int i = 0; i < w; ++i) sum += buf[2 * i];
  for (int j = 0; j <= n - w; ++j) {
    if (j > 0) sum += buf[2 * (j + w - 1)] - buf[2 * (j - 1)];
    // The means go to scratch first, because channel 1 overwrites the samples the running sum
    // still has to subtract.
    Work().g_lineBUF_ww_smooth[j] = static_cast<unsigned short>(sum / w);
  }
  // Centres the window and repeats the outermost full means at the ends: with n = 10 and w = 4,
  // samples 0 and 1 share the first mean and 7 to 9 the last.
  const int head = (w - 1) / 2;
  for (int i = 0; i < n; ++i) {
    int j = i - head;
    if (j < 0) j = 0;
    if (j > n - w) j = n - w;
    buf[2 * i + out] = Work().g_lineBUF_ww_smooth[j];
  }
  return 0;
}

// Also records the threshold in force where each run ended, and does not clamp trace plus offset.
int make_runlength32Thresh(RUNLEN_OUT* out, int n, const unsigned short* line, const unsigned short* trace, int offset,
                           int start_kind, int trace_step, int line_step) {
  return MakeRuns<true>(&out->count, out->runs, out->thresholds, &out->first_colour, n, line, trace, offset,
                        start_kind, trace_step, line_step);
}

// Clamps trace plus offset to 0..1023 before comparing.
int make_runlength32(int* count, unsigned short* runs, int* first_colour, int n, const unsigned short* line,
                     const unsigned short* trace, int offset, int start_kind, int trace_step, int line_step) {
  return MakeRuns<false>(count, runs, nullptr, first_colour, n, line, trace, offset, start_kind, trace_step,
                         line_step);
}

}  // namespace legacy
