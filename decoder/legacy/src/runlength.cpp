/*
 * Turns one scan line into lists of alternating dark and light run lengths. BC_make_runlength4sub
 * drives the work: it checks the parameters, samples the pixels into a two-channel buffer, derives
 * one threshold per sample from the grey channel, then makes a run list from each channel asked
 * for and merges short runs. The caller supplies the buffers beforehand, while the threshold
 * scratch sits in the bound engine state, so one state can work on only one line at a time.
 */
#include "legacy/engine.h"
#include "legacy/runlength.h"

#include <cstdlib>

#include "legacy/engine_state.h"

namespace legacy {

namespace {

EngineState::RunlengthWork& Work() { return Engine().runlength; }

long long PowerOfTwo(int l) { return l <= 0 ? 1 : (l >= 40 ? (1LL << 40) : (1LL << l)); }

int Sign(int v) { return v < 0 ? -1 : 1; }

void MaxMin(const unsigned short* a, int from, int to, int& max, int& min) {
  unsigned short hi = a[from], lo = a[from];
  for (int i = from + 1; i < to; ++i) {
    hi = a[i] > hi ? a[i] : hi;
    lo = a[i] < lo ? a[i] : lo;
  }
  max = hi;
  min = lo;
}

// Brings a run list made of the extended line back to n samples.
void Trim(RUNLEN_OUT* r, int d) {
  if (r->count < 1) return;
  // Runs count 1/32 of a sample step, so d extra samples are 32 * d units off the end. With d = 1
  // a tail of 40, 20 loses the 20, and the remaining 12 come off the 40, leaving 28.
  if (d > 0) {
    int remove = d * 32;
    while (r->count > 1 && r->runs[r->count - 1] <= remove) {
      remove -= r->runs[r->count - 1];
      r->runs[r->count - 1] = 0xFFFF;
      --r->count;
    }
    r->runs[r->count - 1] = static_cast<unsigned short>(r->runs[r->count - 1] > remove ? r->runs[r->count - 1] - remove : 0);
  } else {
    // A shortened line has a negative d, so the last run grows; the cap keeps it from reading as
    // the 0xFFFF terminator.
    const int v = r->runs[r->count - 1] - d * 32;
    r->runs[r->count - 1] = static_cast<unsigned short>(v > 0xFFFE ? 0xFFFE : v);
  }
}

}  // namespace

void set_runlength_pointer(MAKETH_INFO* m, PICLINE_INFO* p, FILTER_INFO* fa, FILTER_INFO* fb, RUNLEN_OUT* ra,
                           RUNLEN_OUT* rb, unsigned short* trace, unsigned short* samples, unsigned short* gray,
                           unsigned short* fa_work, unsigned short* fb_work, unsigned short* runs_a,
                           unsigned short* runs_b) {
  m->thresh_trace = trace;
  p->samples = samples;
  p->gray = gray;
  fa->work = fa_work;
  fb->work = fb_work;
  ra->runs = runs_a;
  rb->runs = runs_b;
}

// Returns 0 for a usable line, otherwise a bit set of reasons. It also fills in p->count and
// adjusts m->window and m->log2_len to the line, so it has to run before the thresholds are made.
int check_valid_runlength_param(MAKETH_INFO* m, PICLINE_INFO* p, FILTER_INFO* fa, FILTER_INFO* fb, RUNLEN_INFO* ia,
                                RUNLEN_INFO* ib, RUNLEN_OUT* /*ra*/, RUNLEN_OUT* /*rb*/) {
  const int n = calc_line_dot_count(p->mode, p->x0, p->y0, p->x1, p->y1);
  p->count = n;
  m->window = (m->window + 1) & 0x17E;
  const long long d = PowerOfTwo(m->log2_len);
  int flags = 0;
  if (m->thresh_mode == 0) {
    // f is the number of window positions, taken before the window is clamped below. An average of
    // d levels that does not fit inside f positions is switched off rather than refused.
    const int f = n - m->window + 1;
    if (d >= f) m->log2_len = 0;
    if (m->window < 6) m->window = 6;
    else if (m->window > 128) m->window = 128;
    else if (m->window + 3 >= n) m->window = n - 4;
    // Tests the unclamped window: n = 20 with window 18 gives f = 3 and goes on with window 16,
    // while window 20 gives f = 1 and is refused.
    if (f <= 1) flags |= 0x200;
  } else if (m->thresh_mode == 1 && d >= n) {
    flags |= 0x200;
  }
  if (n < 5) flags |= 0x80;
  if (p->sample_switch == 1 && p->x0 == p->x1 && p->y0 == p->y1) flags |= 0x40;
  if (ia->kind == 3 && fa->mode == 1 && n < 5) flags |= 0x10;
  if (ib->kind == 3 && fb->mode == 1 && n < 5) flags |= 0x10;
  // Lines the sample buffers cannot hold are refused like short ones.
  if (n > kGrayLine) flags |= 0x80;
  return flags;
}

// Leaves m unchanged and reports how few window positions remain for averaging: n = 40, window 32
// and log2_len 3 give f = 9 and d = 8, a margin of 1, hence 0x800.
int check_peak_bottom_error(const MAKETH_INFO* m, int n) {
  const int w = (m->window + 1) & 0x17E;
  const int f = n - w + 1;
  const long long d = PowerOfTwo(m->log2_len);
  if (d < f) return f - d < 3 ? 0x800 : 0;
  if (f < 2) return 0xA00;
  if (f < 4) return 0x800;
  return 0;
}

// Mode 0 averages the middle levels of sliding windows, mode 1 takes a moving average of the grey
// values, and other modes use the middle of the line's extremes throughout. On -1 the trace is not
// written.
int ex_DS_threshold(PICLINE_INFO* p, MAKETH_INFO* m) {
  const int n = p->count;
  if (n < 1 || n > kLineSamples) return -1;
  unsigned short* g = Work().PCf_gray_data;
  for (int i = 0; i < n; ++i) g[i] = p->gray[i];
  unsigned short* t = m->thresh_trace;
  if (m->thresh_mode == 0) {
    int w = m->window;
    int e = w < 30 ? 1 : (w < 63 ? 2 : 4);
    if (w > 128) w = 128;
    if (w < 1) w = 1;
    const int M = m->log2_len <= 0 ? 1 : (m->log2_len <= 8 ? 1 << m->log2_len : 32);
    if (n - w < 0) return -1;
    // Window extremes by blocks of w samples (running extremes forwards and backwards inside each
    // block): any window of w samples spans at most two blocks, so every window costs two lookups
    // whatever w is.
    unsigned short* fhi = Work().PCf_fwd_hi;
    unsigned short* flo = Work().PCf_fwd_lo;
    unsigned short* bhi = Work().PCf_back_hi;
    unsigned short* blo = Work().PCf_back_lo;
    unsigned short line_hi = g[0], line_lo = g[0];
    for (int block = 0; block < n; block += w) {
      const int stop = block + w < n ? block + w : n;
      unsigned short hi = g[block], lo = g[block];
      for (int i = block; i < stop; ++i) {
        const unsigned short v = g[i];
        hi = v > hi ? v : hi;
        lo = v < lo ? v : lo;
        fhi[i] = hi;
        flo[i] = lo;
      }
      line_hi = hi > line_hi ? hi : line_hi;
      line_lo = lo < line_lo ? lo : line_lo;
      hi = g[stop - 1];
      lo = hi;
      for (int i = stop - 1; i >= block; --i) {
        const unsigned short v = g[i];
        hi = v > hi ? v : hi;
        lo = v < lo ? v : lo;
        bhi[i] = hi;
        blo[i] = lo;
      }
    }
    // Levels of the windows; a window without contrast takes the line's middle level.
    const int mid = (line_hi + line_lo) >> 1;
    unsigned short* a = Work().PCf_aSHa;
    const int positions = n - w + 1;
    const int min_contrast = m->min_contrast;
    auto level = [&](int pos) {
      // With w = 8 and pos = 5 the window is 5..12: bhi[5] covers 5..7 and fhi[12] covers 8..12.
      const int end = pos + w - 1;
      const int hi = bhi[pos] > fhi[end] ? bhi[pos] : fhi[end];
      const int lo = blo[pos] < flo[end] ? blo[pos] : flo[end];
      // 0 doubles as the mark for low contrast, so a window whose real middle is 0 takes mid as
      // well.
      const int v = hi - lo < min_contrast ? 0 : (hi + lo) >> 1;
      return static_cast<unsigned short>(v == 0 ? mid : v);
    };
    if (e == 1) {
      for (int pos = 0; pos < positions; ++pos) a[pos] = level(pos);
    } else {
      for (int pos = 0; pos < positions; pos += e) {
        const unsigned short v = level(pos);
        for (int i = pos; i < pos + e && i < positions; ++i) a[i] = v;
      }
    }
    // c is the number of averages that fit, positions - M + 1; the sliding sum below then never
    // reads past a[positions - 1].
    const int c = n - w + 2 - M;
    if (c <= 0) return -1;
    // Moving average over M levels (M a power of two, the sum never negative).
    int shift = 0;
    while ((1 << shift) < M) ++shift;
    unsigned short* b = Work().PCf_aSHb;
    long sum = 0;
    for (int i = 0; i < M; ++i) sum += a[i];
    b[0] = static_cast<unsigned short>(sum >> shift);
    for (int i = 1; i < c; ++i) {
      sum += a[i + M - 1] - a[i - 1];
      b[i] = static_cast<unsigned short>(sum >> shift);
    }
    // Each average spans w + M - 1 samples and is placed at their centre; the ends repeat the
    // nearest one. n = 100, w = 16, M = 8 give c = 78 and s = 11: samples 0..10 take b[0], 11..88
    // take b[0] to b[77], 89..99 take b[77].
    const int s = w + M - 2 < 2 ? 0 : (w + M - 2) / 2;
    const int lead = s < n ? s : n;
    const int body = s + c < n ? s + c : n;
    for (int i = 0; i < lead; ++i) t[i] = b[0];
    for (int i = lead; i < body; ++i) t[i] = b[i - s];
    for (int i = body; i < n; ++i) t[i] = b[c - 1];
    return 0;
  }
  int max = 0, min = 0;
  MaxMin(g, 0, n, max, min);
  const int mid = (max + min) >> 1;
  if (m->thresh_mode == 1) {
    const long long d = PowerOfTwo(m->log2_len);
    const int M = d < n ? static_cast<int>(d) : n;
    const int h = M / 2;
    long sum = 0;
    for (int i = 0; i < M; ++i) sum += g[i];
    t[0] = static_cast<unsigned short>(sum / M);
    int k0 = 1;
    if (M >= 4) {
      for (int i = 1; i < h; ++i) t[i] = t[0];
      k0 = h;
    }
    unsigned short last = t[0];
    bool ran = false;
    for (int k = k0; k <= n - h - 1; ++k) {
      int add = k - k0 + M;
      if (add > n - 1) add = n - 1;
      sum += g[add] - g[k - k0];
      t[k] = static_cast<unsigned short>(sum / M);
      last = t[k];
      ran = true;
    }
    if (ran) {
      for (int i = n - h; i < n; ++i) {
        if (i >= 0) t[i] = last;
      }
    } else {
      for (int i = k0; i < n; ++i) t[i] = t[0];
    }
    return 0;
  }
  for (int i = 0; i < n; ++i) t[i] = static_cast<unsigned short>(mid);
  return 0;
}

// Removing a run shorter than limit joins its two neighbours, which share a colour: with limit 10,
// the runs 100, 4, 60, 50 become 164, 50. The first run is never removed, so the starting colour
// holds. The list is rewritten in place, as out never passes i.
int ex_cut_noize(unsigned short* runs, unsigned short* /*parallel*/, int limit, int /*adaptive*/) {
  if (runs[0] == 0xFFFF) return 0;
  int out = 1;
  int i = 1;
  while (runs[i] != 0xFFFF && i < kRunCapacity - 3) {
    if (runs[i] < limit) {
      int v = runs[out - 1] + runs[i];
      if (runs[i + 1] != 0xFFFF) {
        v += runs[i + 1];
        ++i;
      }
      runs[out - 1] = static_cast<unsigned short>(v > 0xFFFE ? 0xFFFE : v);
    } else {
      runs[out++] = runs[i];
    }
    ++i;
  }
  runs[out] = 0xFFFF;
  runs[out + 1] = 0xFFFF;
  runs[out + 2] = 0xFFFF;
  return out;
}

void set_RunlenInfo_param(RUNLEN_INFO* r, int w0, int kind, int offset, int start_kind, int noise_limit, int w5) {
  r->w0 = w0;
  r->kind = kind;
  r->offset = offset;
  r->start_kind = start_kind;
  r->noise_limit = noise_limit > 255 ? 255 : noise_limit;
  r->w5 = w5;
  r->copy_mode = 0;
  r->w7 = 0;
}

int int_log2(int v) {
  int k = 0;
  while (v > 1) {
    v >>= 1;
    ++k;
  }
  return k;
}

void get_max_min_byte_array(int* max, int* min, const unsigned short* a, int n, int step) {
  if (n < 1) return;
  int hi = a[0], lo = a[0];
  for (int i = 1; i < n; ++i) {
    const int v = a[i * step];
    if (v > hi) hi = v;
    if (v < lo) lo = v;
  }
  *max = hi;
  *min = lo;
}

int BC_make_runlength4(MAKETH_INFO* m, PICLINE_INFO* p, FILTER_INFO* fa, FILTER_INFO* fb, RUNLEN_INFO* ia,
                       RUNLEN_INFO* ib, RUNLEN_OUT* ra, RUNLEN_OUT* rb) {
  return BC_make_runlength4sub(m, p, fa, fb, ia, ib, ra, rb);
}

// Returns 0 on success and -1 on failure. p->error_flags holds the reasons when the parameter
// check refuses the line, and 0 when sampling or thresholding fails later. fa takes part in the
// check alone; the sampling uses fb.
int BC_make_runlength4sub(MAKETH_INFO* m, PICLINE_INFO* p, FILTER_INFO* fa, FILTER_INFO* fb, RUNLEN_INFO* ia,
                          RUNLEN_INFO* ib, RUNLEN_OUT* ra, RUNLEN_OUT* rb) {
  const int flags = check_valid_runlength_param(m, p, fa, fb, ia, ib, ra, rb);
  if (flags != 0) {
    p->error_flags = flags;
    return -1;
  }
  const int n = p->count;
  PICLINE_INFO* P = p;
  const int low = p->x0 < p->x1 ? p->x0 : p->x1;
  if (n % 4 == 0 && ((low % 4) + 4) % 4 == 2) {
    // Lengthen the line by one sample (shorten it where it ends on the right, top or bottom edge).
    Work().g_extended = *p;
    const int W = Engine().decode_image_info.width, H = Engine().decode_image_info.height;
    const int G = (p->x1 == W - 1 || p->y1 == 0 || p->y1 == H - 1) ? -1 : 1;
    const int dx = p->x1 - p->x0, dy = p->y1 - p->y0;
    // The longer axis moves by one step and the other follows the slope: (2,10) to (12,15)
    // lengthens to x1 = 13, y1 = 10 + 5 * 11 / 10 = 15.
    if (std::abs(dx) >= std::abs(dy)) {
      Work().g_extended.x1 = p->x1 + G * Sign(dx);
      Work().g_extended.y1 = p->y0 + static_cast<int>(static_cast<long long>(dy) * (Work().g_extended.x1 - p->x0) / dx);
    } else {
      Work().g_extended.y1 = p->y1 + G * Sign(dy);
      Work().g_extended.x1 = p->x0 + static_cast<int>(static_cast<long long>(dx) * (Work().g_extended.y1 - p->y0) / dy);
    }
    Work().g_extended.count = calc_line_dot_count(p->mode, Work().g_extended.x0, Work().g_extended.y0, Work().g_extended.x1, Work().g_extended.y1);
    P = &Work().g_extended;
  }
  P->error_flags = 0;
  int answer = 0;
  bool made = false;
  const FILTER_INFO plain{0, 0, 0, nullptr};
  if (pic_line_unified2(&plain, fb, P->mode, &P->major_count, &P->count, P->samples, P->x0, P->y0, P->x1, P->y1) !=
      0) {
    answer = -1;
  } else {
    extract_gray_data(1, P->gray, P->samples, P->count);
    if (P->minmax_switch == 1) get_max_min_byte_array(&P->max_gray, &P->min_gray, P->gray, P->count, 1);
    if (ia->kind == 0 && ib->kind == 0) {
      answer = 0;
    } else if (ex_DS_threshold(P, m) != 0) {
      answer = -1;
    } else {
      ra->thresholds = m->thresh_trace;
      rb->thresholds = m->thresh_trace;
      const int step = m->thresh_mode != 4 ? 1 : 0;
      if (ia->kind != 0) {
        make_runlength32(&ra->count, ra->runs, &ra->first_colour, P->count, P->samples, m->thresh_trace, ia->offset,
                         ia->start_kind, step, 2);
        if (ia->noise_limit != 0) ra->count = ex_cut_noize(ra->runs, nullptr, ia->noise_limit, 0);
      }
      if (ib->kind != 0) {
        // The channels are interleaved: the + 1 starts on the filtered sample, and the step of 2
        // stays in that channel.
        make_runlength32(&rb->count, rb->runs, &rb->first_colour, P->count, P->samples + 1, m->thresh_trace,
                         ib->offset, ib->start_kind, step, 2);
        if (ib->noise_limit != 0) rb->count = ex_cut_noize(rb->runs, nullptr, ib->noise_limit, 0);
      }
      made = true;
    }
  }
  // The caller's record keeps its own end points and count, and the lists are trimmed to match.
  // The sample and grey buffers are shared with the copy, so they still hold the altered line.
  if (P != p) {
    p->max_gray = P->max_gray;
    p->min_gray = P->min_gray;
    p->error_flags = P->error_flags;
    if (made) {
      const int d = P->count - n;
      if (ia->kind != 0) Trim(ra, d);
      if (ib->kind != 0) Trim(rb, d);
    }
    p->count = n;
  }
  return answer;
}

// Makes the list begin with a dark run. From a light start, runs 50, 30, 20 with adjust -5 give a
// lead of 45 and the list 30, 20; from a dark start the lead is 0 and the list 45, 30, 20. dst
// needs room for up to count + 2 entries.
int start_from_black_unified(int first_colour, int adjust, int count, int* out_count, int* out_lead,
                             const unsigned short* runs, unsigned short* dst) {
  if (count < 1) {
    *out_count = 0;
    *out_lead = 0;
    dst[0] = 0xFFFF;
    dst[1] = 0xFFFF;
    return 0;
  }
  if (first_colour == 1) {
    *out_lead = 0;
    const int first = runs[0] + adjust;
    dst[0] = static_cast<unsigned short>(first < 0 ? 0 : first);
    for (int i = 1; i < count; ++i) dst[i] = runs[i];
    *out_count = count;
  } else {
    *out_lead = runs[0] + adjust;
    for (int i = 1; i < count; ++i) dst[i - 1] = runs[i];
    *out_count = count - 1;
  }
  dst[*out_count] = 0xFFFF;
  dst[*out_count + 1] = 0xFFFF;
  return 0;
}

int memcpy_usho2int(int* dst, const unsigned short* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[i];
  return 0;
}

}  // namespace legacy
