// DEC2D_Main on small frames (16 x 16 to 160 x 120) drawn straight from the fuzz bytes, so that the
// code search (edge groups, bar fields, stacked and matrix candidates, their budgets) and the
// decoders' candidate steps run hundreds of times a second, where the decode target's whole
// camera frames run about once.
//
//   byte 0      width 16 + b % 145
//   byte 1      height 16 + b % 105
//   byte 2      bits 0-1 cell size 1-4 pixels, bits 2-3 box blur passes, bits 4-7 noise amplitude b * 2
//   byte 3      ink level b * 2; byte 4 paper level 300 + b * 2
//   byte 5      bit 0 the factory families (else every family on but MaxiCode and OCR), bits 1-2
//               light-on-dark (positive, negative, both, positive), bit 3 fixed mount, bits 4-5
//               redundancy, bit 6 decode option with search step 2, bit 7 linear only (with it)
//   bytes 6-7   noise seed
//   then        the cells, row after row, one bit each, least significant first; missing bits are paper
#include <cstdint>
#include <string>

#include "core/decoded_label.h"
#include "decode_support.h"
#include "engine/dec2d_api.h"
#include "frame_builder.h"

namespace {

constexpr std::size_t kHeader = 8;
constexpr int kMaxWidth = 160, kMaxHeight = 120;

bool Check(void*, const tagDecodedLabel* label) {
  FUZZ_CHECK(label->length <= 8192, "label longer than its capacity");
  return false;  // look on for further symbols
}

// The factory families as a "read" object: sent over the every-family settings the support keeps.
std::string FactoryRead() {
  fuzz::DecodeRecord();
  fuzz::Output out;
  zarn_configuration::SetDefault();
  zarn_configuration::Evaluate("\x1bget /read\r", out);
  return out.text.substr(0, out.text.find('\r'));
}

// The harness's drawing is neither coverage to chase nor code under test.
#if defined(__clang__)
#define HARNESS_ONLY __attribute__((no_sanitize("address", "undefined", "coverage")))
#else
#define HARNESS_ONLY
#endif

HARNESS_ONLY void Draw(const std::uint8_t* data, std::size_t size, int width, int height, std::uint16_t* frame) {
  std::uint8_t b[kHeader] = {};
  for (std::size_t i = 0; i < kHeader && i < size; ++i) b[i] = data[i];
  const int cell = 1 + (b[2] & 3), blur = (b[2] >> 2) & 3, noise = (b[2] >> 4) * 2;
  const std::uint16_t ink = static_cast<std::uint16_t>(b[3] * 2), paper = static_cast<std::uint16_t>(300 + b[4] * 2);
  const std::uint32_t seed = 0x9E3779B9u ^ static_cast<std::uint32_t>(b[6] | b[7] << 8);
  const std::uint8_t* cells = size > kHeader ? data + kHeader : nullptr;
  const int bits = size > kHeader ? static_cast<int>(size - kHeader) * 8 : 0;
  const int cols = (width + cell - 1) / cell;
  for (int y = 0; y < height; ++y) {
    std::uint16_t* row = frame + y * width;
    const int first = (y / cell) * cols;
    for (int x = 0; x < width; ++x) {
      const int bit = first + x / cell;
      row[x] = bit < bits && ((cells[bit / 8] >> (bit % 8)) & 1) != 0 ? ink : paper;
    }
  }
  // Box blur passes over the inside (the border keeps its cells' levels).
  static std::uint16_t from[kMaxWidth * kMaxHeight];
  for (int pass = 0; pass < blur; ++pass) {
    for (int i = 0; i < width * height; ++i) from[i] = frame[i];
    for (int y = 1; y + 1 < height; ++y)
      for (int x = 1; x + 1 < width; ++x) {
        const std::uint16_t* p = from + y * width + x;
        const unsigned sum = p[-width - 1] + p[-width] + p[-width + 1] + p[-1] + p[0] + p[1] + p[width - 1] + p[width] +
                             p[width + 1];
        frame[y * width + x] = static_cast<std::uint16_t>(sum / 9);
      }
  }
  if (noise != 0) {
    const std::uint32_t span = 2u * static_cast<std::uint32_t>(noise) + 1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::uint16_t& p = frame[y * width + x];
        int level = p + static_cast<int>(((fuzz::NoiseAt(seed, x, y) >> 16) * span) >> 16) - noise;
        level = level < 0 ? 0 : level > 1023 ? 1023 : level;
        p = static_cast<std::uint16_t>(level);
      }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string factory = FactoryRead();
  static fuzz::FreshDecoder decoder(fuzz::DecodeRecord());
  static std::uint16_t frame[kMaxWidth * kMaxHeight];
  if (size == 0) return 0;
  const int width = 16 + data[0] % (kMaxWidth - 15);
  const int height = size > 1 ? 16 + data[1] % (kMaxHeight - 15) : 16;
  Draw(data, size, width, height, frame);

  const std::uint8_t s = size > 5 ? data[5] : 0;
  static const char* const kPolarity[] = {"POSITIVE", "NEGATIVE", "BOTH", "POSITIVE"};
  std::string settings = "\x1bset \"detail_of_decoder\":{\"redundancy\":" + std::to_string((s >> 4) & 3) +
                         ",\"code_search_mode\":\"" + ((s & 8) != 0 ? "FIX_MOUNT" : "HANDY") + "\"}\r"
                         "\x1bset \"readable_medium\":{\"positive_and_negative_codes\":{\"all_1d_and_composite_codes\":\"" +
                         kPolarity[(s >> 1) & 3] + "\"}}\r";
  if ((s & 1) != 0) settings = "\x1bset \"read\":" + factory + "\r" + settings;
  fuzz::ApplyDecodeSettings(settings);

  DEC2DZarn::tagDecodeOption option{};
  const bool useOption = (s & 0x40) != 0;
  if (useOption) {
    option.searchStep = 2;
    option.linearOnly = (s & 0x80) != 0;
  }
  DEC2D_HANDLE handle = decoder.Handle();
  DEC2D_ImplementFormatter(handle, nullptr, 0, 0, Check);
  DEC2D_OnTriggerDown(handle);
  // The entry takes the row count minus one, as the application passes it.
  DEC2D_Main(handle, static_cast<unsigned>(width), static_cast<unsigned>(height - 1), static_cast<unsigned>(width),
             frame, useOption ? &option : nullptr);
  return 0;
}
