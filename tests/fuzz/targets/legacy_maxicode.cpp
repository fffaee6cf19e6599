// MaxiCode module values to text, from outside bytes. The first byte picks the layout: raw module
// bits, or codewords whose Reed-Solomon checks the harness computes (so that the data decoding is
// reached with any data stream), with a few errors added from the input.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "legacy_core/engine_state.h"
#include "legacy_core/field_rs.h"
#include "maxicode/maxicode.h"
#include "legacy_core/settings_getters.h"
#include "legacy_reader.h"
#include "legacy/engine.h"

#include "../../decoder/legacy_core/gf64_encoder.h"

namespace {

using namespace legacy;

// Settings the engine reads while decoding. Every flag other than kIgnoreEci answers true, so
// ignoreEci is the one switch an input controls, and the same length record is handed out
// whichever symbology asks.
class Settings final : public LegacySettingsSource {
 public:
  bool ignoreEci = false;
  LegacyLengthRecord lengths{0, {}, 0, 8000};
  bool Flag(LegacyFlag which) const override { return which == LegacyFlag::kIgnoreEci ? ignoreEci : true; }
  bool Lengths(LegacyLengths, LegacyLengthRecord& out) const override {
    out = lengths;
    return true;
  }
};

// Checks of a GF(64) codeword (generator roots alpha^1 .. alpha^(n-k)), written after its data.
void Encode(unsigned char* word, int n, int k) {
  // The encoder works on a copy cut to six bits; word keeps its first k entries as they were and
  // only entries k to n-1 are overwritten.
  std::vector<unsigned short> data(word, word + k);
  for (unsigned short& d : data) d &= 63;
  const std::vector<unsigned short> coded = legacy_test::Gf64().Encode(data, n);
  for (int i = k; i < n; ++i) word[i] = static_cast<unsigned char>(coded[i]);
}

// Writes 144 codewords into the module grid as '0' and '1' characters, high bit first. Modules are
// numbered from 1, so codeword 2 fills modules 13 to 18 and the last module is 864; the two
// imaxbits tables turn a number into row and column.
void Place(const unsigned char* cw) {
  for (int i = 0; i < 144; ++i) {
    for (int b = 0; b < 6; ++b) {
      const int n = 6 * i + 1 + b;
      Engine().MX_bits[Engine().imaxbits_y[n] * kMxCols + Engine().imaxbits_x[n]] = ((cw[i] >> (5 - b)) & 1) ? '1' : '0';
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  legacy_fuzz::BindOwnEngine();
  static bool started = false;
  if (!started) {
    reset_max00();
    started = true;
  }
  // Static, because the early return for short inputs leaves the engine still pointing at this
  // object.
  static Settings settings;
  SetLegacySettingsSource(&settings);
  if (size < 2) return 0;
  const std::uint8_t how = data[0];
  settings.ignoreEci = (how & 2) != 0;
  data += 1;
  size -= 1;
  if ((how & 1) == 0) {
    // Raw layout: cells take input bits low bit first, so cell 10 is bit 2 of data[1], and cells
    // beyond the input become '0'.
    for (int i = 0; i < kMxRows * kMxCols; ++i) {
      const std::size_t byte = static_cast<std::size_t>(i / 8);
      Engine().MX_bits[i] = byte < size && ((data[byte] >> (i % 8)) & 1) ? '1' : '0';
    }
  } else {
    unsigned char cw[144] = {};
    for (std::size_t i = 0; i < 144 && i < size; ++i) cw[i] = data[i] & 63;
    // The low four bits of the first codeword choose the split of the later blocks: mode 5 gives
    // 34 data and 28 check codewords per half, any other value 42 and 20.
    const int mode = cw[0] & 15;
    Encode(cw, 20, 10);
    const int k = mode == 5 ? 34 : 42;
    unsigned char half[2][62];
    // The 124 codewords from 20 on are two interleaved blocks, even offsets in half 0 and odd ones
    // in half 1; half 1, entry 3 is cw[27]. Each is gathered, encoded by itself and scattered
    // back.
    for (int h = 0; h < 2; ++h) {
      for (int i = 0; i < 62; ++i) half[h][i] = cw[20 + 2 * i + h];
      Encode(half[h], 62, k);
      for (int i = 0; i < 62; ++i) cw[20 + 2 * i + h] = half[h][i];
    }
    // Errors: pairs (codeword, value) after the codewords.
    for (std::size_t i = 144; i + 1 < size && i < 144 + 40; i += 2) cw[data[i] % 144] ^= data[i + 1] & 63;
    // Placing comes last, so the grid carries the errors, at most 20 pairs, on top of checks
    // computed for the undamaged data.
    Place(cw);
  }
  reset_multiple_label();
  reset_max01();
  const int read = MX_read_attempt();
  FUZZ_CHECK(read == -1 || read == 23 || read == 24 || read == 129, "attempt answer " + std::to_string(read));
  if (read == 23 || read == 24) {
    FUZZ_CHECK(Engine().MAX_ans_cnt >= 0 && Engine().MAX_ans_cnt < kMxTextSize, "text length " + std::to_string(Engine().MAX_ans_cnt));
    FUZZ_CHECK(Engine().MX_datastream_len <= 93, "data stream length");
  }
  // A failed attempt (-1) is registered as 129, which is why the next check accepts 129 in place
  // of a negative answer.
  const int result = MX_register(read < 0 ? 129 : read);
  FUZZ_CHECK(result == read || (read < 0 && result == 129), "registration answer");
  if (result < 0x80) {
    FUZZ_CHECK(Engine().multiple_label_count == 1, "a decoded label is kept");
    const MULTIPLE_LABEL_st& e = Engine().multiple_label[0];
    FUZZ_CHECK(e.result.length == Engine().MAX_ans_cnt && std::memcmp(e.result.data, Engine().MAX_ans, Engine().MAX_ans_cnt) == 0,
               "the table holds the text");
  } else {
    FUZZ_CHECK(Engine().multiple_label_count == 0, "an undecoded label is not kept");
  }
  SetLegacySettingsSource(nullptr);
  return 0;
}
