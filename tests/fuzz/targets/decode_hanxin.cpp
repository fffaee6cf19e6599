// DEC2D_Main with Han Xin Code the only reading on, on 256 x 192 frames drawn from the fuzz bytes:
// the decode target's header and module grid (frame_builder.h: module size, angle, centre offset,
// ink and paper, blur, noise, grid size, quiet zone, decode option, noise seed), drawn into a frame
// a sixth of the decode target's so that the Han Xin road (finder searches, neighbours, function
// information, lattice, codewords, text) runs many times faster. Labels stay within their capacity.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/decoded_label.h"
#include "decode_support.h"
#include "engine/dec2d_api.h"
#include "frame_builder.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;

bool Check(void*, const tagDecodedLabel* label) {
  FUZZ_CHECK(label->length <= 8192, "label longer than its capacity");
  return false;
}

// Every read switch off but Han Xin Code's (sent once: the settings stay for every input).
void HanXinOnly() {
  fuzz::DecodeRecord();
  fuzz::Output out;
  zarn_configuration::SetDefault();
  zarn_configuration::Evaluate("\x1bget /read\r", out);
  std::string read = out.text.substr(0, out.text.find('\r'));
  for (std::size_t at; (at = read.find("true")) != std::string::npos;) read.replace(at, 4, "false");
  fuzz::Output reply;
  zarn_configuration::Evaluate(("\x1bset \"read\":" + read + "\r\x1bset \"read\":{\"chinese_sensible_code\":true}\r").c_str(),
                               reply);
  FUZZ_CHECK(reply.text.find('\x15') == std::string::npos, "setting refused");
}

// The harness's drawing is neither coverage to chase nor code under test: plain code keeps the
// target fast (the decode target draws in the uninstrumented support library for the same reason).
#if defined(__clang__)
#define HARNESS_ONLY __attribute__((no_sanitize("address", "undefined", "coverage")))
#else
#define HARNESS_ONLY
#endif

// The grid with its quiet zone on a ground between paper and ink, each pixel centre taken back
// into module space (1/65,536 module steps); then box blur passes and noise over the label's box,
// as the decode target draws its frames.
HARNESS_ONLY void Draw(const fuzz::GridHeader& h, const std::uint8_t* grid, std::size_t gridBits,
                       std::vector<std::uint16_t>& f) {
  const int ground = (2 * h.paper + h.ink) / 3;
  f.assign(static_cast<std::size_t>(kWidth) * kHeight, static_cast<std::uint16_t>(ground));
  const double a = h.angle * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
  const double cx = kWidth / 2.0 + h.dx / 2, cy = kHeight / 2.0 + h.dy / 2;
  const double q = h.quiet;
  const double reach = std::hypot(h.cols + 2 * q, h.rows + 2 * q) * h.module / 2 + 2;
  const int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(kWidth - 1, static_cast<int>(cx + reach));
  const int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(kHeight - 1, static_cast<int>(cy + reach));
  if (x0 > x1 || y0 > y1) return;
  constexpr double kOne = 65536;
  const long long du = std::llround(c / h.module * kOne), dv = std::llround(-s / h.module * kOne);
  const long long lo = std::llround(-q * kOne);
  const long long hiU = std::llround((h.cols + q) * kOne), hiV = std::llround((h.rows + q) * kOne);
  const long long cols = static_cast<long long>(h.cols) << 16, rows = static_cast<long long>(h.rows) << 16;
  for (int y = y0; y <= y1; ++y) {
    const double px = x0 + 0.5 - cx, py = y + 0.5 - cy;
    long long u = std::llround(((px * c + py * s) / h.module + h.cols / 2.0) * kOne);
    long long v = std::llround(((-px * s + py * c) / h.module + h.rows / 2.0) * kOne);
    std::uint16_t* row = f.data() + static_cast<std::size_t>(y) * kWidth;
    for (int x = x0; x <= x1; ++x, u += du, v += dv) {
      if (u < lo || v < lo || u >= hiU || v >= hiV) continue;
      std::uint16_t level = static_cast<std::uint16_t>(h.paper);
      if (u >= 0 && v >= 0 && u < cols && v < rows) {
        const std::size_t bit = static_cast<std::size_t>(v >> 16) * static_cast<std::size_t>(h.cols) +
                                static_cast<std::size_t>(u >> 16);
        if (bit < gridBits && ((grid[bit / 8] >> (bit % 8)) & 1) != 0) level = static_cast<std::uint16_t>(h.ink);
      }
      row[x] = level;
    }
  }
  static std::vector<std::uint16_t> copy;
  for (int pass = 0; pass < h.blur; ++pass) {
    copy = f;
    for (int y = std::max(1, y0 - pass - 1); y <= std::min(kHeight - 2, y1 + pass + 1); ++y) {
      const std::uint16_t* up = copy.data() + static_cast<std::size_t>(y - 1) * kWidth;
      const std::uint16_t* at = up + kWidth;
      const std::uint16_t* down = at + kWidth;
      std::uint16_t* out = f.data() + static_cast<std::size_t>(y) * kWidth;
      for (int x = std::max(1, x0 - pass - 1); x <= std::min(kWidth - 2, x1 + pass + 1); ++x) {
        const int sum = up[x - 1] + up[x] + up[x + 1] + at[x - 1] + at[x] + at[x + 1] + down[x - 1] + down[x] + down[x + 1];
        out[x] = static_cast<std::uint16_t>(sum / 9);
      }
    }
  }
  if (h.noise != 0) {
    const std::uint32_t seed = 0x9E3779B9u ^ h.seed;
    const std::uint32_t span = 2u * static_cast<std::uint32_t>(h.noise) + 1;
    const int b = h.blur + 8;
    for (int y = std::max(0, y0 - b); y <= std::min(kHeight - 1, y1 + b); ++y) {
      std::uint16_t* row = f.data() + static_cast<std::size_t>(y) * kWidth;
      for (int x = std::max(0, x0 - b); x <= std::min(kWidth - 1, x1 + b); ++x) {
        const int level = row[x] + static_cast<int>(((fuzz::NoiseAt(seed, x, y) >> 16) * span) >> 16) - h.noise;
        row[x] = static_cast<std::uint16_t>(std::min(1023, std::max(0, level)));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::FreshDecoder decoder(fuzz::DecodeRecord());
  static const bool settled = (HanXinOnly(), true);
  (void)settled;
  static std::vector<std::uint16_t> frame;
  const fuzz::GridHeader h = fuzz::ReadHeader(data, size);
  const std::uint8_t* grid = size > fuzz::kHeaderSize ? data + fuzz::kHeaderSize : nullptr;
  Draw(h, grid, size > fuzz::kHeaderSize ? (size - fuzz::kHeaderSize) * 8 : 0, frame);
  DEC2DZarn::tagDecodeOption option{};
  option.searchMode = (h.option >> 1) & 3;
  option.searchStep = (h.option >> 3) & 7;
  option.forceCentralReading = (h.option & 0x80) != 0;
  option.windowValid = true;
  option.window = DEC2DZarn::Rectangle{88, 76, 168, 116};
  option.matchCentralReadingForLabels = true;
  DEC2D_HANDLE handle = decoder.Handle();
  DEC2D_ImplementFormatter(handle, nullptr, 0, 0, Check);
  DEC2D_OnTriggerDown(handle);
  DEC2D_Main(handle, kWidth, kHeight - 1, kWidth, frame.data(), (h.option & 1) != 0 ? &option : nullptr);
  return 0;
}
