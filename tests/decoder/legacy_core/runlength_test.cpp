// The threshold-driven run-length maker and its helpers, on small synthetic images.
#include "legacy_core/runlength.h"
#include "../legacy/bound_engine.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "legacy_core/engine_state.h"
#include "legacy/engine.h"

namespace runlength_test {

namespace {

using namespace legacy;

// The copy covers runs[0] to runs[count - 1], so the 0xFFFF end mark stays out of the comparisons
// and is checked on its own where it matters.
std::vector<int> Runs(const RUNLEN_OUT& r) { return std::vector<int>(r.runs, r.runs + r.count); }

TEST(RunLengthParams, WindowNormalisation) {
  struct Case {
    int window, n, log2, window_out, log2_out, flags;
  };
  // In these rows a window that does not fit the line together with its 1 << log2_len averaging
  // falls back to n - 4 with no averaging. For window 200, normalised to 72, 72 + 4 just fits 76
  // samples, but on 75 the result is 71 with log2 0. Flag 0x200 marks rows whose window alone is
  // as long as the line or longer, such as 20 on 20.
  const Case cases[] = {
      {7, 100, 2, 8, 2, 0},       {200, 100, 2, 72, 2, 0},  {200, 76, 2, 72, 2, 0},
      {200, 75, 2, 71, 0, 0},     {130, 100, 2, 6, 2, 0},   {7, 4, 2, 0, 0, 0x280},
      {7, 12, 3, 8, 0, 0},        {20, 20, 2, 16, 0, 0x200}, {20, 10, 2, 6, 0, 0x200},
  };
  for (const Case& c : cases) {
    MAKETH_INFO m{};
    m.window = c.window;
    m.log2_len = c.log2;
    m.thresh_mode = 0;
    PICLINE_INFO p{};
    p.x0 = 0;
    // Both ends belong to the line, so x1 = n - 1 is what makes the count below come out as n.
    p.x1 = c.n - 1;
    p.sample_switch = 1;
    FILTER_INFO f{0, 0, 0, nullptr};
    RUNLEN_INFO ri{};
    ri.kind = 2;
    // The check rewrites its arguments as well as returning flags: window and log2_len are
    // normalised in place and the sample count is filled in. That is why m and p are built afresh
    // for each row.
    EXPECT_EQ(check_valid_runlength_param(&m, &p, &f, &f, &ri, &ri, nullptr, nullptr), c.flags)
        << c.window << " on " << c.n;
    EXPECT_EQ(p.count, c.n);
    EXPECT_EQ(m.window, c.window_out) << c.window << " on " << c.n;
    EXPECT_EQ(m.log2_len, c.log2_out) << c.window << " on " << c.n;
  }
  MAKETH_INFO m{};
  m.thresh_mode = 1;
  m.log2_len = 4;
  PICLINE_INFO p{};
  p.x1 = 15;
  p.sample_switch = 1;
  FILTER_INFO lap{1, 0, 0, nullptr};
  RUNLEN_INFO ri{};
  ri.kind = 3;
  // In mode 1 the averaging block of 1 << 4 = 16 samples is as long as the line itself, x 0 to 15.
  EXPECT_EQ(check_valid_runlength_param(&m, &p, &lap, &lap, &ri, &ri, nullptr, nullptr), 0x200);
  // Both ends now fall on one pixel, which adds three more flags to 0x200. m and ri are not reset,
  // so this call starts from whatever the previous one left in them.
  p.x1 = 0;
  p.y1 = 0;
  EXPECT_EQ(check_valid_runlength_param(&m, &p, &lap, &lap, &ri, &ri, nullptr, nullptr), 0x200 | 0x80 | 0x40 | 0x10);
}

TEST(RunLengthParams, PeakBottomCheck) {
  MAKETH_INFO m{};
  m.window = 7;  // 8
  m.log2_len = 2;
  // In the notes below, f is the number of window positions, n - 8 + 1, and D the averaging
  // length, 1 << 2 = 4. Here f = 93, far above D.
  EXPECT_EQ(check_peak_bottom_error(&m, 100), 0);
  EXPECT_EQ(check_peak_bottom_error(&m, 13), 0x800);  // f = 6, D = 4: f - D = 2
  // The window is exactly as long as the line, so 0x200 joins the 0x800 of a too small f - D.
  EXPECT_EQ(check_peak_bottom_error(&m, 8), 0xA00);   // f = 1
  EXPECT_EQ(check_peak_bottom_error(&m, 10), 0x800);  // f = 3 <= D
  EXPECT_EQ(m.window, 7) << "works on copies";
}

TEST(RunLengthHelpers, NoiseCutAndDarkStart) {
  // The 20 lies below the limit of 64 and is merged with both neighbours, 100 + 20 + 100 = 220.
  // Removing two runs at a time keeps light and dark alternating, and the end marks move up behind
  // the shortened list.
  unsigned short a[] = {100, 20, 100, 100, 0xFFFF, 0xFFFF, 7, 7};
  EXPECT_EQ(ex_cut_noize(a, nullptr, 64, 0), 2);
  EXPECT_EQ(a[0], 220);
  EXPECT_EQ(a[1], 100);
  EXPECT_EQ(a[2], 0xFFFF);
  EXPECT_EQ(a[3], 0xFFFF);
  EXPECT_EQ(a[4], 0xFFFF);
  // A short first run has no run before it to join, so the list stays as it is.
  unsigned short b[] = {20, 100, 100, 0xFFFF, 0xFFFF, 0};
  EXPECT_EQ(ex_cut_noize(b, nullptr, 64, 0), 3);
  EXPECT_EQ(b[0], 20);
  unsigned short c[] = {100, 100, 10, 0xFFFF, 0xFFFF, 0};
  EXPECT_EQ(ex_cut_noize(c, nullptr, 64, 0), 2) << "a short last run joins the one before";
  EXPECT_EQ(c[1], 110);
  // A list that opens with its end marks is empty and gives a count of 0.
  unsigned short d[] = {0xFFFF, 0xFFFF, 0};
  EXPECT_EQ(ex_cut_noize(d, nullptr, 64, 0), 0);

  const unsigned short light[] = {96, 64, 64, 0xFFFF, 0xFFFF};
  unsigned short dst[8];
  int count = 0, lead = -1;
  // With first argument 0 the list opens with a light run: it leaves the list and is reported as
  // the lead, 96 - 32 = 64. The -32 takes off one sample's width, as runs count 32 units per
  // sample.
  start_from_black_unified(0, -32, 3, &count, &lead, light, dst);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(lead, 64);
  EXPECT_EQ(dst[0], 64);
  EXPECT_EQ(dst[1], 64);
  EXPECT_EQ(dst[2], 0xFFFF);
  // With first argument 1 the first run is already dark, so all three stay and the lead is 0. The
  // first is still shortened, 96 - 32 = 64.
  start_from_black_unified(1, -32, 3, &count, &lead, light, dst);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(lead, 0);
  EXPECT_EQ(dst[0], 64);
  int wide[3];
  memcpy_usho2int(wide, light, 3);
  EXPECT_EQ(wide[2], 64);
  EXPECT_EQ(int_log2(1), 0);
  EXPECT_EQ(int_log2(8), 3);
  // The logarithm is rounded down, and the next check shows a negative argument giving 0 rather
  // than failing.
  EXPECT_EQ(int_log2(9), 3);
  EXPECT_EQ(int_log2(-4), 0);
  RUNLEN_INFO r{};
  // The noise limit is capped at 255.
  set_RunlenInfo_param(&r, 1, 2, 0, 2, 999, 0);
  EXPECT_EQ(r.noise_limit, 255);
}

// A 40 x 8 (or narrower) image of vertical stripes, 4 pixels wide, dark 100 and light 900.
class MakerTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Engine().decode_image_info; }
  // The engine state is shared by all tests and would otherwise keep a pointer into pixels_ after
  // the fixture is gone.
  void TearDown() override { Engine().decode_image_info = saved_; }
  void Image(int w, int h) {
    pixels_.assign(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels_[y * w + x] = (x / 4) % 2 == 0 ? 900 : 100;
    // The engine reads pixels_ through this pointer, so a test may change single pixels after
    // Image() and before Make(). Each call sets the pointer again because assign may move the
    // storage.
    Engine().decode_image_info.image = pixels_.data();
    Engine().decode_image_info.width = w;
    Engine().decode_image_info.height = h;
    Engine().decode_image_info.row_skip = 0;
  }
  // One grey run list of the row y from x0 to x1, one fixed threshold (mode 4).
  RUNLEN_OUT Make(int x0, int x1, int y = 3) {
    m_ = MAKETH_INFO{};
    m_.thresh_mode = 4;
    m_.window = 8;
    p_ = PICLINE_INFO{};
    set_PicLineInfo_param(&p_, 0, 1, 1, x0, y, x1, y);
    FILTER_INFO fa{0, 0, 0, nullptr}, fb{0, 0, 0, nullptr};
    RUNLEN_OUT ra{}, rb{};
    // Every call hands over the same fixture arrays, so a result has to be read before the next
    // Make().
    set_runlength_pointer(&m_, &p_, &fa, &fb, &ra, &rb, trace_, samples_, gray_, nullptr, nullptr, runsA_, runsB_);
    RUNLEN_INFO ia{}, ib{};
    set_RunlenInfo_param(&ia, 1, 2, 0, 2, 0, 0);
    set_RunlenInfo_param(&ib, 1, 0, 0, 2, 0, 0);
    answer_ = BC_make_runlength4(&m_, &p_, &fa, &fb, &ia, &ib, &ra, &rb);
    return ra;
  }
  std::vector<std::uint16_t> pixels_;
  DecodeImageInfo saved_{};
  MAKETH_INFO m_{};
  PICLINE_INFO p_{};
  int answer_ = 0;
  unsigned short trace_[kLineSamples], samples_[2 * kLineSamples + 2], gray_[kGrayLine], runsA_[kRunCapacity],
      runsB_[kRunCapacity];
};

TEST_F(MakerTest, LinesStartingTwoModuloFourAreExtendedAndCutBack) {
  Image(40, 8);
  // x 6..17: 12 samples; the extended line (6..18) is made and cut back by one sample. Pixel 18
  // is made black: the line's threshold, (900 + 0) / 2 = 450, shows that it was sampled, and its
  // dark run is removed again.
  pixels_[3 * 40 + 18] = 0;
  RUNLEN_OUT r = Make(6, 17);
  ASSERT_EQ(answer_, 0);
  EXPECT_EQ(p_.count, 12);
  EXPECT_EQ(trace_[0], 450);
  // White before the line; 6, 7 dark (4-7); 8-11 light; 12-15 dark; 16, 17 light.
  EXPECT_EQ(Runs(r), (std::vector<int>{51, 59, 132, 124, 50}));
  EXPECT_EQ(r.runs[5], 0xFFFF);
  int sum = 0;
  for (int v : Runs(r)) sum += v;
  // Twelve samples and one sample of white before the line, at 32 units each, make 416.
  EXPECT_EQ(sum, 32 * 13);
  // Ending on the last column the line is shortened instead, then lengthened back.
  Image(18, 8);
  RUNLEN_OUT e = Make(6, 17);
  ASSERT_EQ(answer_, 0);
  sum = 0;
  for (int v : Runs(e)) sum += v;
  EXPECT_EQ(sum, 32 * 13);
  EXPECT_EQ(p_.count, 12);
  // The shortened line, 6 to 16, ends in a run of 16; putting the dropped sample back adds 32.
  EXPECT_EQ(Runs(e), (std::vector<int>{50, 62, 128, 128, 16 + 32}));
  // Not 2 modulo 4: made directly.
  Image(40, 8);
  RUNLEN_OUT d = Make(4, 15);
  ASSERT_EQ(answer_, 0);
  EXPECT_EQ(Runs(d), (std::vector<int>{50, 126, 128, 112}));
}

TEST_F(MakerTest, RefusalsAndThresholdModes) {
  Image(40, 8);
  Make(3, 5);
  EXPECT_EQ(answer_, -1);
  // Only the bit of interest is masked out, since a refused line can carry several flags.
  EXPECT_EQ(p_.error_flags & 0x80, 0x80);
  Make(5, 5);
  EXPECT_EQ(answer_, -1);
  EXPECT_EQ(p_.error_flags & 0x40, 0x40);
  // Mode 4: the mid-range of the line everywhere.
  Make(0, 20);
  EXPECT_EQ(trace_[0], 500);
  EXPECT_EQ(trace_[20], 500);
}

TEST_F(MakerTest, WindowAndBlockThresholds) {
  Image(64, 4);
  p_ = PICLINE_INFO{};
  p_.count = 40;
  p_.gray = gray_;
  // The ramp gives each window extremes that are easy to work out, while the flat part supplies
  // windows without contrast.
  for (int i = 0; i < 40; ++i) gray_[i] = static_cast<unsigned short>(i < 20 ? 100 + i : 900);
  m_ = MAKETH_INFO{};
  m_.thresh_trace = trace_;
  m_.thresh_mode = 0;
  m_.window = 8;
  m_.log2_len = 1;
  m_.min_contrast = 2000;  // no window has that contrast: the mid-range everywhere
  ASSERT_EQ(ex_DS_threshold(&p_, &m_), 0);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(trace_[i], (100 + 900) / 2) << i;
  m_.min_contrast = 5;
  ASSERT_EQ(ex_DS_threshold(&p_, &m_), 0);
  // Windows 100..107 and 101..108 averaged (M = 2), held over the first (8 + 2 - 2) / 2 samples.
  EXPECT_EQ(trace_[0], ((100 + 107) / 2 + (101 + 108) / 2) / 2);
  EXPECT_EQ(trace_[3], trace_[0]);
  EXPECT_EQ(trace_[39], 500) << "a flat window takes the line's mid-range";
  m_.thresh_mode = 1;
  m_.log2_len = 2;  // M = 4, h = 2
  ASSERT_EQ(ex_DS_threshold(&p_, &m_), 0);
  EXPECT_EQ(trace_[0], (100 + 101 + 102 + 103) / 4);
  EXPECT_EQ(trace_[1], trace_[0]);
  // The first h = 2 samples hold the first block's mean, so sample 2 takes the block that starts
  // at sample 1.
  EXPECT_EQ(trace_[2], (101 + 102 + 103 + 104) / 4);
  // Mode 1 takes the plain block mean, so the flat end gives 900 and not the mid-range seen above.
  EXPECT_EQ(trace_[39], 900);
  p_.count = 5;
  m_.thresh_mode = 0;
  m_.window = 8;
  EXPECT_EQ(ex_DS_threshold(&p_, &m_), -1) << "window longer than the line";
}

// The window threshold written the plain way: extremes of every window, mid-range where a window
// lacks contrast, a moving average of M, held at both ends.
std::vector<int> PlainWindowThreshold(const std::vector<int>& g, int w, int log2, int min_contrast) {
  const int n = static_cast<int>(g.size());
  // Wider windows are evaluated only at every second or fourth position, and the result is
  // repeated for the positions skipped.
  const int e = w < 30 ? 1 : (w < 63 ? 2 : 4);
  const int M = log2 <= 0 ? 1 : (log2 <= 8 ? 1 << log2 : 32);
  int lmax = g[0], lmin = g[0];
  for (int v : g) lmax = std::max(lmax, v), lmin = std::min(lmin, v);
  std::vector<int> a(n - w + 1);
  for (int pos = 0; pos <= n - w; pos += e) {
    int hi = g[pos], lo = g[pos];
    for (int i = pos; i < pos + w; ++i) hi = std::max(hi, g[i]), lo = std::min(lo, g[i]);
    // Zero stands for a window without contrast, so a window whose real mid-range is 0 also takes
    // the line's mid-range.
    int v = hi - lo < min_contrast ? 0 : (hi + lo) >> 1;
    if (v == 0) v = (lmax + lmin) >> 1;
    for (int i = pos; i < pos + e && i <= n - w; ++i) a[i] = v;
  }
  // There are n - w + 1 windows, and averaging M neighbours leaves M - 1 fewer: 40 samples with w
  // = 8 and M = 2 give 32 values.
  const int c = n - w + 2 - M;
  std::vector<int> b(c);
  for (int i = 0; i < c; ++i) {
    long sum = 0;
    for (int k = 0; k < M; ++k) sum += a[i + k];
    b[i] = static_cast<int>(sum / M);
  }
  // The shift centres each average on the samples it covers. With w = 8 and M = 2 it is 4, so 32
  // values fill samples 4 to 35 and the ends repeat the nearest one.
  const int s = w + M - 2 < 2 ? 0 : (w + M - 2) / 2;
  std::vector<int> t(n);
  for (int i = 0; i < n; ++i) t[i] = i < s ? b[0] : (i < s + c ? b[i - s] : b[c - 1]);
  return t;
}

TEST_F(MakerTest, WindowThresholdMatchesPlainWindows) {
  // Random lines of every length class, windows across the three step sizes (1, 2, 4 samples).
  unsigned seed = 12345;
  auto next = [&seed](int n) {
    // The fixed seed and the wrapping unsigned arithmetic make failures repeatable.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
  };
  Image(64, 4);
  for (int round = 0; round < 400; ++round) {
    const int n = 8 + next(1200);
    const int w = 1 + next(std::min(n, 128));
    const int log2 = next(10);
    const int M = log2 <= 0 ? 1 : (log2 <= 8 ? 1 << log2 : 32);
    // Without at least one averaged position the plain form would have no value to hold at the
    // ends.
    if (n - w + 2 - M <= 0) continue;
    std::vector<int> g(n);
    const int level = next(600), swing = 1 + next(400);
    for (int i = 0; i < n; ++i) g[i] = level + ((i / (1 + next(9))) & 1) * swing + next(40);
    for (int i = 0; i < n; ++i) gray_[i] = static_cast<unsigned short>(g[i]);
    p_ = PICLINE_INFO{};
    p_.count = n;
    p_.gray = gray_;
    m_ = MAKETH_INFO{};
    m_.thresh_trace = trace_;
    m_.thresh_mode = 0;
    m_.window = w;
    m_.log2_len = log2;
    m_.min_contrast = next(300);
    ASSERT_EQ(ex_DS_threshold(&p_, &m_), 0);
    const std::vector<int> want = PlainWindowThreshold(g, w, log2, m_.min_contrast);
    for (int i = 0; i < n; ++i) ASSERT_EQ(trace_[i], want[i]) << "n " << n << " w " << w << " at " << i;
  }
}

}  // namespace

}  // namespace runlength_test
