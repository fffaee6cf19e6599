// The legacy engine's run-length makers on arbitrary lines of an arbitrary small image: the
// threshold-driven maker with any window, mode and channel options, and the soft maker. Every run
// list must stay in its buffer, be terminated and, when made, add up to the line's samples.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "legacy/engine.h"
#include "legacy/geometry.h"
#include "legacy/runlength.h"
#include "legacy_reader.h"

namespace {

using namespace legacy;

using legacy_fuzz::Reader;

// Every buffer gets a guard word after its capacity.
constexpr unsigned short kGuard = 0xBEEF;

// Adds only the first count entries, which leaves out the 0xFFFF terminators that follow them.
int Sum(const RUNLEN_OUT& r) {
  int sum = 0;
  for (int i = 0; i < r.count; ++i) sum += r.runs[i];
  return sum;
}

}  // namespace

// Builds an image and a line from the input, runs the threshold-driven maker and then the soft
// maker on that line, and checks the guard words last, so that one check covers both makers. The
// samples buffer serves both in turn.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  legacy_fuzz::BindOwnEngine();
  Reader in{data, size};
  const int w = 1 + in.Byte() % 96, h = 1 + in.Byte() % 96;
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(w) * h);
  const int style = in.Byte();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // An odd style takes each pixel from the input (0 to 1020). An even one draws vertical stripes
    // of 100 and 900 with 0 to 63 added; style 4 makes them 5 pixels wide. Stripes go on without
    // noise once the input is used up.
    const int v = (style & 1) ? in.Byte() * 4 : (((i % w) / (1 + style % 7)) % 2 ? 900 : 100) + in.Byte() % 64;
    pixels[i] = static_cast<std::uint16_t>(v > 1023 ? 1023 : v);
  }
  Engine().decode_image_info.image = pixels.data();
  Engine().decode_image_info.width = w;
  Engine().decode_image_info.height = h;
  Engine().decode_image_info.row_skip = 0;
  // Ends range from -110 to 110 while the image is at most 96 on a side, so lines may start, end
  // or lie wholly outside it.
  const int x0 = in.Signed(110), y0 = in.Signed(110), x1 = in.Signed(110), y1 = in.Signed(110);

  static unsigned short trace[kLineSamples + 1], samples[2 * kLineSamples + 3], gray[kGrayLine + 1],
      runsA[kRunCapacity + 1], runsB[kRunCapacity + 1];
  // The buffers are static and keep their contents between inputs, so the guards are written anew
  // each time.
  trace[kLineSamples] = samples[2 * kLineSamples + 2] = gray[kGrayLine] = runsA[kRunCapacity] = runsB[kRunCapacity] =
      kGuard;
  MAKETH_INFO m{};
  m.min_contrast = in.Byte();
  m.window = in.Byte() * 2;
  const int modes[4] = {0, 1, 4, 0};
  m.thresh_mode = modes[in.Byte() % 4];
  m.log2_len = in.Byte() % 12;
  PICLINE_INFO p{};
  set_PicLineInfo_param(&p, 0, 1, 1, x0, y0, x1, y1);
  FILTER_INFO fa{0, 0, 0, nullptr}, fb{static_cast<unsigned>(in.Byte() % 2), static_cast<unsigned>(in.Byte() % 3), 0,
                                      nullptr};
  RUNLEN_OUT ra{}, rb{};
  set_runlength_pointer(&m, &p, &fa, &fb, &ra, &rb, trace, samples, gray, nullptr, nullptr, runsA, runsB);
  RUNLEN_INFO ia{}, ib{};
  const int kinds[3] = {0, 2, 3};
  set_RunlenInfo_param(&ia, 1, kinds[in.Byte() % 3], in.Signed(40), (in.Byte() & 1) ? 2 : 0, in.Byte() % 3 ? 0 : in.Byte(), 0);
  set_RunlenInfo_param(&ib, 1, kinds[in.Byte() % 3], 0, (in.Byte() & 1) ? 2 : 0, in.Byte() % 3 ? 0 : in.Byte(), 0);
  const int answer = BC_make_runlength4(&m, &p, &fa, &fb, &ia, &ib, &ra, &rb);
  FUZZ_CHECK(answer == 0 || answer == -1, "answer");
  if (answer == 0) {
    const int n = p.count;
    for (const auto* pair : {&ia, &ib}) {
      const RUNLEN_OUT& r = pair == &ia ? ra : rb;
      // Kind 0 asks for no runs on this channel, so its list is not looked at.
      if (pair->kind == 0) continue;
      FUZZ_CHECK(r.count >= 1 && r.count <= n + 1, "run count " + std::to_string(r.count));
      FUZZ_CHECK(r.runs[r.count] == 0xFFFF && r.runs[r.count + 1] == 0xFFFF, "terminator");
      if (pair->noise_limit == 0) {
        // The check counts a sample as 32 units, with one more sample for start_kind 2, and allows
        // one sample either way: for n = 10 and another start_kind, 288, 320 or 352 pass. With a
        // noise limit set, the sum is not checked.
        const int expected = 32 * n + (pair->start_kind == 2 ? 32 : 0);
        FUZZ_CHECK(Sum(r) == expected || Sum(r) == expected - 32 || Sum(r) == expected + 32,
                   "runs add up: " + std::to_string(Sum(r)) + " for " + std::to_string(n));
      }
    }
  }

  // Copies of the ends, since clipping works through pointers. Without the clip bit the soft maker
  // gets the raw line; with it, a nonzero answer from LimitToScreen skips the soft maker.
  POINT_st a{x0, y0}, b{x1, y1};
  const bool clip = (in.Byte() & 1) != 0;
  if (!clip || LimitToScreen(&a, &b) == 0) {
    PICLINE_INFO q{};
    q.samples = samples;
    q.x0 = a.x;
    q.y0 = a.y;
    q.x1 = b.x;
    q.y1 = b.y;
    RUNLEN_OUT gry{}, lap{};
    SoftRunlength(&q, &gry, &lap, 2, 1, nullptr);
    FUZZ_CHECK(q.count >= 0 && q.count <= kGrayLine, "soft count");
    for (const RUNLEN_OUT* r : {&gry, &lap}) {
      FUZZ_CHECK(r->count >= 0 && r->count <= q.count + 1, "soft run count");
      FUZZ_CHECK(r->runs[r->count] == 0xFFFF, "soft terminator");
      // The soft lists must cover one sample more than q.count: a count of 4 needs a sum of 160.
      // An empty line needs only its terminator.
      if (q.count > 0) FUZZ_CHECK(Sum(*r) == 32 * (q.count + 1), "soft runs add up");
    }
  }
  FUZZ_CHECK(trace[kLineSamples] == kGuard && samples[2 * kLineSamples + 2] == kGuard && gray[kGrayLine] == kGuard &&
                 runsA[kRunCapacity] == kGuard && runsB[kRunCapacity] == kGuard,
             "a buffer was written past its capacity");
  // The pixels vector dies on return, so the engine must not keep its address.
  Engine().decode_image_info.image = nullptr;
  return 0;
}
