// DotCode's codeword layer from outside bytes. The first byte picks the entry and its settings:
// data codewords straight into the conversion, a dot table (width, height, dots as bits) read
// with correction and conversion, or a small frame with the dots a search would report, given to
// the whole decoder. A written label must hold well-formed escapes.
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz_support.h"
#include "dotcode/dotcode_codeword.h"
#include "dotcode/dotcode_decoder.h"

namespace {

using namespace DEC2DZarn;

struct Layer {
  bool ignoreEci = false;
  bool quality = false;
  FixedLengthNode length{0, {}, 0, 65535};
  DotCodeSettings settings{};
  DotCodeSymbolReader reader{settings};
  DataStreamConversionForDotCode conversion{settings};
  DecodedLabel label;
  bool storage[BinarizationTableForDotCode::kMaxSide * BinarizationTableForDotCode::kMaxSide + 1] = {};
  bool read = true;
  DotCodeDecoder decoder{settings};
  std::uint16_t frame[96 * 72] = {};
  Layer() {
    settings.read = SettingRef::Constant(&read);
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
    settings.quality = SettingRef::Constant(&quality);
    settings.fixedLength = SettingRef::Constant(&length);
  }
};

// With an ECI a backslash is doubled or opens six digits; without one, nothing is escaped.
void CheckLabel(const DecodedLabel& label, bool ignoreEci) {
  const unsigned n = label.DataLength();
  FUZZ_CHECK(n <= DecodedLabel::kDataCapacity, "label longer than its capacity");
  const bool eci = (label.identifier.modifier & 4u) != 0;
  FUZZ_CHECK(!(ignoreEci && eci), "ECI bit set while ECIs are ignored");
  if (!eci) return;
  for (unsigned i = 0; i < n; ++i) {
    if (label.data[i] != '\\') continue;
    if (i + 1 < n && label.data[i + 1] == '\\') {
      ++i;
      continue;
    }
    bool digits = i + 6 < n;
    for (unsigned j = 1; digits && j <= 6; ++j) digits = label.data[i + j] >= '0' && label.data[i + j] <= '9';
    FUZZ_CHECK(digits, "a backslash that is neither doubled nor an escape");
    i += 6;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<Layer> layer(new Layer());
  if (size < 1) return 0;
  const unsigned selector = data[0];
  layer->ignoreEci = (selector & 2u) != 0;
  layer->quality = (selector & 4u) != 0;
  ++data;
  --size;
  if ((selector & 1u) == 0) {
    // Codewords: one byte each, values above 112 kept now and then (selector bit 3).
    std::uint16_t codewords[DataStreamConversionForDotCode::kWorkCapacity + 2];
    const unsigned n = size < sizeof codewords / sizeof codewords[0] ? static_cast<unsigned>(size) : 0;
    for (unsigned i = 0; i < n; ++i) {
      codewords[i] = static_cast<std::uint16_t>((selector & 8u) != 0 ? data[i] : data[i] % 113);
    }
    if (n > 0) codewords[0] = static_cast<std::uint16_t>(codewords[0] % 4);
    if (layer->conversion.Start(codewords, n, layer->label) != 0) CheckLabel(layer->label, layer->ignoreEci);
    return 0;
  }
  if ((selector & 32u) != 0) {
    // A 96 x 72 frame: the first 432 bytes give levels of 4 x 4 blocks, the rest dots of 6 bytes.
    const std::size_t blocks = 24 * 18;
    for (unsigned y = 0; y < 72; ++y) {
      for (unsigned x = 0; x < 96; ++x) {
        const std::size_t b = (y / 4) * 24 + x / 4;
        layer->frame[y * 96 + x] = static_cast<std::uint16_t>(b < size ? data[b] * 4 : 512);
      }
    }
    GrayImage image{96, 72, 96, layer->frame, nullptr};
    layer->decoder.ResetPerImage();
    for (std::size_t at = blocks; at + 6 <= size; at += 6) {
      Dot dot{};
      dot.center = Point{data[at] * 96, data[at + 1] * 72};
      dot.size = 2 + data[at + 2] % 8;
      dot.isBlack = (data[at + 3] & 1u) != 0;
      dot.kind = data[at + 3] / 2 % 3;
      dot.second = Point{dot.center.x + (data[at + 4] - 128) * 8, dot.center.y};
      dot.third = Point{dot.center.x, dot.center.y + (data[at + 5] - 128) * 8};
      if (layer->decoder.Start(image, dot, layer->label)) CheckLabel(layer->label, layer->ignoreEci);
    }
    return 0;
  }
  if (size < 2) return 0;
  const unsigned columns = 1 + data[0] % BinarizationTableForDotCode::kMaxSide;
  const unsigned rows = 1 + data[1] % BinarizationTableForDotCode::kMaxSide;
  data += 2;
  size -= 2;
  BinarizationTableForDotCode table = BinarizationTableForDotCode::Over(layer->storage, columns, rows);
  for (unsigned i = 0; i < columns * rows; ++i) {
    const std::size_t byte = i / 8;
    table.table.data[i] = byte < size && ((data[byte] >> (i % 8)) & 1u) != 0;
  }
  bool direction = false;
  if (layer->reader.DecodeBinarizationTable((selector & 16u) != 0, table, direction, layer->label) != 0) {
    CheckLabel(layer->label, layer->ignoreEci);
  }
  return 0;
}
