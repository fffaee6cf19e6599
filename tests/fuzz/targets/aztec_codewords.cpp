// The Aztec codeword layer from outside bits: the first byte picks the entry. Codewords go
// straight to the data stream conversion; module bits go through the layer spiral, erasures,
// Reed-Solomon and the conversion; mode-message bits through the orientation and the GF(16) code.
// Every label written must be a sound Aztec label: its identifier, its escapes, its length.
#include <cstring>
#include <memory>

#include "fuzz_support.h"
#include "aztec/aztec_codeword.h"

namespace {

using namespace DEC2DZarn;

struct Layer {
  FixedLengthNode length{0, {}, 0, 0xFFFF};
  bool ignoreEci = false;
  AztecSettings settings{};
  RSdecodingOfAztec rs;
  DataStreamConversionForAztecCode conversion{settings};
  AztecCodewordLayer layer{rs, conversion};
  DecodedLabel label;
  bool cells[151 * 151];
  std::uint16_t words[AztecCodewordLayer::kMaxCodewords];

  Layer() {
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
    settings.fixedLength = SettingRef::Constant(&length);
  }
  static Layer& Get() {
    static std::unique_ptr<Layer> layer(new Layer());
    return *layer;
  }
};

// After an escape every backslash is doubled and every single one opens six digits; without one
// no escape may stand in the data.
void CheckLabel(const DecodedLabel& label, bool ignoreEci) {
  FUZZ_CHECK(label.DataLength() <= DecodedLabel::kDataCapacity, "label past its capacity");
  FUZZ_CHECK(label.identifier.symbology == SYMBOLOGY_AZTEC, "not an Aztec label");
  FUZZ_CHECK(label.identifier.aim[0] == ']' && label.identifier.aim[1] == 'z', "AIM identifier");
  FUZZ_CHECK(label.identifier.codeId == 'o', "code ID");
  const bool eci = (label.identifier.modifier & 4u) != 0;
  FUZZ_CHECK(!(eci && ignoreEci), "escape written while escapes are ignored");
  if (!eci) return;
  const unsigned n = label.DataLength();
  for (unsigned i = 0; i < n; ++i) {
    if (label.data[i] != '\\') continue;
    if (i + 1 < n && label.data[i + 1] == '\\') {
      ++i;
      continue;
    }
    FUZZ_CHECK(i + 6 < n, "escape cut short");
    for (unsigned k = 1; k <= 6; ++k) FUZZ_CHECK(label.data[i + k] >= '0' && label.data[i + k] <= '9', "escape digit");
    i += 6;
  }
}

void Codewords(Layer& s, const std::uint8_t* data, std::size_t size, unsigned selector) {
  static const unsigned kWidths[4] = {6, 8, 10, 12};
  const unsigned width = kWidths[selector & 3];
  unsigned count = 0;
  for (std::size_t i = 0; i + 1 < size && count < AztecCodewordLayer::kMaxCodewords; i += 2) {
    s.words[count++] = static_cast<std::uint16_t>(((data[i] << 8) | data[i + 1]) & ((1u << width) - 1));
  }
  if (count == 0) return;
  const unsigned dataWords = count - (selector >> 5) % count;
  if (s.conversion.Start(VirtualArray<std::uint16_t>{s.words, count}, width, dataWords, s.label) == 1) {
    CheckLabel(s.label, s.ignoreEci);
  }
}

void Modules(Layer& s, const std::uint8_t* data, std::size_t size, unsigned selector) {
  if (size < 3) return;
  const bool compact = (selector & 8) != 0;
  const unsigned layers = compact ? 1 + data[0] % 4 : 1 + data[0] % 32;
  ModeMessageInformation info{};
  const unsigned capacity = compact ? ModeMessageInformation::CompactMaxWordCount[layers - 1]
                                    : ModeMessageInformation::FullRangeMaxWordCount[layers - 1];
  if (!info.SetModeMessageData(layers, 1 + ((data[1] << 8) | data[2]) % capacity, compact)) return;
  // The table's size as the symbol's, or off by a few modules.
  const unsigned base = compact ? 4 * layers + 11 : 4 * layers + 15 + 2 * ((4 * layers + 15) / 2 / 16);
  unsigned side = base + (selector >> 5) % 5;
  if (side > 151) side = 151;
  BinarizationTableForAztec table = BinarizationTableForAztec::Over(s.cells, 151, 151);
  table.Reshape(side, side);
  for (unsigned i = 0; i < table.size; ++i) {
    const std::size_t bit = 24 + i;
    table.data[i] = bit / 8 < size && ((data[bit / 8] >> (bit % 8)) & 1u) != 0;
  }
  if (s.layer.DecodeBinarizationTable(info.layers, info.width, info.total, info.data, compact, table, s.label) == 1) {
    CheckLabel(s.label, s.ignoreEci);
  }
}

void ModeMessage(Layer& s, const std::uint8_t* data, std::size_t size, unsigned selector) {
  if (size < 6) return;
  unsigned long long bits = 0;
  for (unsigned i = 0; i < 5; ++i) bits = (bits << 8) | data[i];
  const bool compact = (selector & 8) != 0;
  if (compact) bits &= (1ull << 28) - 1;
  const OrientationPattern pattern{static_cast<int>(data[5] & 3), (data[5] & 4) != 0};
  ModeMessageInformation info{};
  unsigned long long ring = 0;
  const ModeBitsDecoder decoder;
  if (!decoder.Start(bits, compact, pattern, (selector & 16) != 0, true, s.rs, info, ring)) return;
  if (info.rune) {
    s.conversion.StartForRunes(info.runeValue, s.label);
    FUZZ_CHECK(s.label.DataLength() == 3, "rune digits");
    return;
  }
  FUZZ_CHECK(info.data >= 1 && info.data <= info.total, "data codewords beyond the symbol");
  FUZZ_CHECK(info.layers >= 1 && info.layers <= (compact ? 4u : 32u), "layers");
  // The ideal inner table stays inside its table.
  BinarizationTableForAztec table = BinarizationTableForAztec::Over(s.cells, 151, 151);
  table.Reshape(compact ? 11 : 15, compact ? 11 : 15);
  AztecCodewordLayer::CalcCompleteInnerBinarizationTable((selector & 32) != 0, compact, ring, table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Layer& s = Layer::Get();
  const unsigned selector = data[0];
  s.ignoreEci = (selector & 4) != 0;
  switch (selector % 3) {
    case 0: Codewords(s, data + 1, size - 1, selector); break;
    case 1: Modules(s, data + 1, size - 1, selector); break;
    default: ModeMessage(s, data + 1, size - 1, selector); break;
  }
  return 0;
}
