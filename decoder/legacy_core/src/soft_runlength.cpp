/*
 * Turns one scan line into two run-length lists, one from plain samples and one from a second,
 * filtered set, both cut by a threshold that varies along the line. SoftRunlength samples the line
 * into interleaved pairs, plain value first. GetGrayStatis then uses the peaks and valleys that
 * MaxMinLoc finds in the plain values to set a threshold for each stretch of the line. The work
 * arrays belong to the engine state, so lines must be processed one at a time.
 */
#include "legacy_core/engine_state.h"
#include "legacy_core/runlength.h"
#include "legacy_core/engine_core.h"

namespace legacy {


namespace {

CoreState::SoftRunlengthWork& Work() { return EngineCore().softRunlength; }
static_assert(kSoftBlocks <= CoreState::SoftRunlengthWork::kBlockEnds, "an end for every block");

// Here first is an array position and count the samples seen at that level, used to centre a
// plateau: first 20, count 5 and stride 2 give 20 + 2 * 2 = 24.
struct Extremum {
  int level;
  int first;
  int count;
};

}  // namespace


// Writes level and position pairs ended by two 0xFFFF words and returns the word count before
// them, twice the number of extrema. A turn counts once the line has moved back by the hysteresis:
// 10, 60, 60, 20 with hysteresis 32 and stride 1 gives 10 at 0, 60 at 2 and 20 at 3. src needs
// room for one extra sample.
int MaxMinLoc(int n, unsigned short* src, unsigned short* out, int hysteresis, int stride) {
  if (n < 1 || hysteresis == 0) return 0;
  const int h = hysteresis;
  src[n * stride] = src[(n - 1) * stride];
  Extremum max{-1, 0, 0}, min{0x7FFFFFFF, 0, 0};
  enum { kNone, kFalling, kRising } phase = kNone;
  int words = 0;
  // The list holds at most one extremum per sample; the bound keeps its terminator in the buffer.
  const int capacity = 2 * kLineSamples;
  auto append = [&](const Extremum& e, bool centred) {
    if (words + 2 > capacity) return;
    out[words++] = static_cast<unsigned short>(e.level);
    out[words++] = static_cast<unsigned short>(e.first + (centred ? stride * (e.count / 2) : 0));
  };
  for (int i = 0; i < n; ++i) {
    const int v = src[i * stride], pos = i * stride;
    if (v > max.level) max = {v, pos, 1};
    else if (v == max.level) ++max.count;
    if (v < min.level) min = {v, pos, 1};
    else if (v == min.level) ++min.count;
    if (v <= max.level - h) {
      if (phase != kFalling) {
        append(max, true);
        min = {v, pos, 1};
        phase = kFalling;
      } else if (v >= min.level + h) {
        // Reached in a deep swing: with maximum 200, valley 20 and hysteresis 32, a sample of 100
        // is still far below the maximum yet confirms the valley.
        append(min, true);
        max = {v, pos, 1};
        phase = kRising;
      }
    } else if (v >= min.level + h) {
      if (phase != kRising) {
        append(min, true);
        max = {v, pos, 1};
        phase = kRising;
      }
    }
  }
  // The last extremum has no turn after it to confirm it, so it is stored at its first sample,
  // uncentred.
  if (max.level - min.level > h) append(phase != kFalling ? max : min, false);
  out[words] = 0xFFFF;
  out[words + 1] = 0xFFFF;
  return words;
}

void GetGrayStatis(unsigned short* samples, int n, int /*stride*/, unsigned short* trace) {
  const int k = MaxMinLoc(n, samples, EngineCore().max_loc_min_loc, 32, 2);
  // Fewer than four extrema leave the trace as it was.
  if (k < 8) return;
  const int extrema = k / 2;
  auto level = [&](int i) { return static_cast<int>(EngineCore().max_loc_min_loc[2 * i]); };
  auto position = [&](int i) { return static_cast<int>(EngineCore().max_loc_min_loc[2 * i + 1]); };
  const int firstPeak = level(1) < level(0) ? 0 : 1;
  // Block ends: the valley after every 8th strong peak; at most kSoftBlocks blocks, the last
  // taking the rest of the line.
  int ends = 0, strong = 0, strongSinceEnd = 0;
  for (int i = firstPeak; i + 1 < extrema; i += 2) {
    if (level(i) > level(i + 1) + 100) {
      ++strong;
      ++strongSinceEnd;
      if (strong % 8 == 0 && ends < kSoftBlocks - 1) {
        Work().g_blockEnds[ends++] = position(i + 1);
        strongSinceEnd = 0;
      }
    }
  }
  // A short tail joins the block before it: if 19 strong peaks gave ends after the 8th and 16th,
  // only 3 remain and the second end is dropped.
  if (ends > 0 && strongSinceEnd < 5) --ends;
  Work().g_blockEnds[ends++] = 2 * n;
  const int blocks = ends;
  for (int b = 0; b < blocks; ++b) {
    for (int i = 0; i < 65; ++i) {
      Work().peak_statis[b][i] = 0;
      Work().bottom_statis[b][i] = 0;
    }
  }
  int b = 0;
  for (int i = firstPeak; i < extrema; ++i) {
    if (position(i) > Work().g_blockEnds[b] && b < blocks - 1) ++b;
    int bin = level(i) / 16;
    if (bin > 63) bin = 63;
    const bool peak = (i - firstPeak) % 2 == 0;
    // The last extremum stays out of both histograms, as it may be the line's unconfirmed end.
    if (peak && i + 1 < extrema) ++Work().peak_statis[b][bin];
    if (!peak && i + 1 < extrema) ++Work().bottom_statis[b][bin];
  }
  for (int blk = 0; blk < blocks; ++blk) {
    int peaks = 0, valleys = 0;
    for (int i = 0; i < 64; ++i) {
      peaks += Work().peak_statis[blk][i];
      valleys += Work().bottom_statis[blk][i];
    }
    const int previous = blk == 0 ? 511 : Work().block_thresh[blk - 1];
    if (peaks == 0 && valleys == 0) {
      Work().block_thresh[blk] = previous;
      continue;
    }
    // e[i]: peaks at or below bin i plus valleys at or above it.
    unsigned char e[64];
    int p = 0, v = valleys;
    for (int i = 0; i < 64; ++i) {
      p += Work().peak_statis[blk][i];
      e[i] = static_cast<unsigned char>(p + v);
      v -= Work().bottom_statis[blk][i];
    }
    int m = 0;
    for (int i = 0; i < 64; ++i) {
      if (e[i] != 0 && (m == 0 || e[i] < m)) m = e[i];
    }
    const int c = peaks < valleys ? peaks : valleys;
    // With 8 valleys in bin 10, 7 peaks in bin 40 and one in bin 20, e is 0 in bins 11-19, 1 in
    // 20-39 and 8 elsewhere. Then m = 1, c = 8 and the limit 4 keeps bins 11-39, whose mean 25
    // gives threshold 400.
    const int limit = (m + c) / 2;
    int sum = 0, count = 0;
    for (int i = 0; i < 64; ++i) {
      if (e[i] <= limit) {
        sum += i;
        ++count;
      }
    }
    Work().block_thresh[blk] = count == 0 ? previous : 16 * sum / count;
  }
  if (blocks >= 3) {
    for (int blk = 1; blk < blocks - 1; ++blk) {
      const int l = Work().block_thresh[blk - 1], r = Work().block_thresh[blk + 1], t = Work().block_thresh[blk];
      // A threshold beyond both neighbours takes their mean: 400, 600, 420 becomes 400, 410, 420.
      // The pass works in place, so l may already be smoothed.
      if ((t > l && t > r) || (t < l && t < r)) Work().block_thresh[blk] = (l + r) / 2;
    }
  }
  int from = 0;
  for (int blk = 0; blk < blocks; ++blk) {
    // Steps by 2 because positions count interleaved values; odd trace entries are not written
    // here.
    for (int pos = from; pos < Work().g_blockEnds[blk] && pos < 2 * n; pos += 2) {
      trace[pos] = static_cast<unsigned short>(Work().block_thresh[blk]);
    }
    if (Work().g_blockEnds[blk] > from) from = Work().g_blockEnds[blk];
  }
}

int SoftRunlength(PICLINE_INFO* p, RUNLEN_OUT* gry, RUNLEN_OUT* lap, int /*channels*/, int /*sample*/,
                  SoftRunlengthCallback /*callback*/) {
  p->mode = 0;
  p->image_base = ImgGrayValuePtr(0, 0);
  p->stride = EngineCore().decode_image_info.width + EngineCore().decode_image_info.row_skip;
  p->rows = EngineCore().decode_image_info.height;
  p->lap_flag = 1;
  p->sample_switch = 1;
  p->minmax_switch = 1;
  // Both lists point into the engine state's work buffers, so the next line overwrites them.
  gry->runs = EngineCore().gry_wwsmpl_work;
  lap->runs = EngineCore().lap_wwsmpl_work;
  gry->thresholds = EngineCore().gry_run_thresh;
  lap->thresholds = EngineCore().lap_run_thresh;
  const FILTER_INFO plain{0, 0, 0, nullptr}, sharp{1, 1, 0, nullptr};
  if (pic_line_unified2(&plain, &sharp, 0, &p->major_count, &p->count, p->samples, p->x0, p->y0, p->x1, p->y1) != 0) {
    // A line the sampler refuses gives empty run lists, not the previous line's.
    p->count = 0;
    gry->count = 0;
    lap->count = 0;
    gry->first_colour = 0;
    lap->first_colour = 0;
    for (int i = 0; i < 3; ++i) {
      gry->runs[i] = 0xFFFF;
      lap->runs[i] = 0xFFFF;
    }
    EngineCore().num_gry_runlen = 0;
    EngineCore().num_lap_runlen = 0;
    return kResultNone;
  }
  const int n = p->count;
  GetGrayStatis(p->samples, n, 2, EngineCore().Soft_Thresh_Trace);
  AutoCoefLap(p->samples, p->samples + 1, EngineCore().Soft_Thresh_Trace, n, 2);
  gry->first_colour = 2;
  make_runlength32Thresh(gry, n, p->samples, EngineCore().Soft_Thresh_Trace, 0, 2, 2, 2);
  gry->runs[gry->count + 2] = 0;
  lap->first_colour = 2;
  make_runlength32Thresh(lap, n, p->samples + 1, EngineCore().Soft_Thresh_Trace, 0, 2, 2, 2);
  lap->runs[lap->count + 2] = 1;
  EngineCore().num_gry_runlen = static_cast<unsigned short>(gry->count);
  EngineCore().num_lap_runlen = static_cast<unsigned short>(lap->count);
  return kResultNone;
}

}  // namespace legacy
