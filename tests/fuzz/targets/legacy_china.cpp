// Han Xin data path of the legacy engine on arbitrary input: the text stage on arbitrary corrected
// bytes (first byte 0, 2 or 4 mod 8); the function-information word from arbitrary slot readings
// (first byte 6 mod 8); the codeword reading on an arbitrary module map of a chosen version,
// level and mask followed by the text stage (first byte 1 mod 4); the module sampling through an
// arbitrary lattice over a small arbitrary frame, then the same (first byte 3 mod 8); the lattice
// from arbitrary finder records over such a frame (first byte 7 mod 8); the finder search, the
// remaining finders, the lattice and the whole decoder on a frame of modules drawn from the input
// (first byte 5 mod 8). Text stays inside ans_DATA, the data bytes inside the byte
// sequence, and answers are 0 or -1 (53 or 0x81 for the decoder).
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "legacy_reader.h"
#include "legacy/china.h"
#include "legacy/common_finder.h"
#include "legacy/decode_driver.h"
#include "legacy/engine.h"
#include "legacy/settings_getters.h"

namespace {

using namespace legacy;

// The harness's own loops (drawing frames, filling maps from the input) are neither coverage to
// chase nor code under test: plain code keeps the target fast.
#if defined(__clang__)
#define HARNESS_ONLY __attribute__((no_sanitize("address", "undefined", "coverage")))
#else
#define HARNESS_ONLY
#endif

// A 160 x 120 frame of 3-pixel modules, one input bit each (bits repeat).
HARNESS_ONLY void DrawModules(const std::uint8_t* bytes, std::size_t bits, std::uint16_t* pixels) {
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 160; ++x) {
      const std::size_t b = static_cast<std::size_t>((y / 3) * 54 + x / 3) % bits;
      pixels[y * 160 + x] = ((bytes[b / 8] >> (b % 8)) & 1) != 0 ? 120 : 820;
    }
  }
}

// The module map of a size x size symbol from input bits (repeating); the rest of the map (stride
// 189) is left as it was.
HARNESS_ONLY void FillModuleMap(const std::uint8_t* bytes, std::size_t bits, int size) {
  std::size_t at = 0;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c, ++at) {
      const std::size_t b = at % bits;
      Engine().CHINA_module_map[r * kChinaMapStride + c] = static_cast<unsigned short>((bytes[b / 8] >> (b % 8)) & 1);
    }
  }
}

// Lattice points anywhere within +-32,767 pixels and a 64 x 48 frame, both from the input bytes from
// byte 3 on (repeating).
HARNESS_ONLY void FillLattice(const std::uint8_t* data, std::size_t size, std::uint16_t* pixels) {
  std::size_t at = 3;
  int v[4];
  for (int i = 0; i < kChinaLattice; ++i) {
    for (int j = 0; j < kChinaLattice; ++j) {
      for (int& b : v) {
        if (at >= size) at = 3;
        b = data[at++];
      }
      Engine().CHINA_lattice_points[i][j] =
          POINT_st{static_cast<std::int16_t>(v[0] << 8 | v[1]), static_cast<std::int16_t>(v[2] << 8 | v[3])};
    }
  }
  for (int k = 0; k < 64 * 48; ++k) {
    if (at >= size) at = 3;
    pixels[k] = static_cast<std::uint16_t>(data[at++] * 4);
  }
}

void CheckText() {
  const int answer = develop_text_CHINA();
  FUZZ_CHECK(answer == 0 || answer == -1, "text answer " + std::to_string(answer));
  FUZZ_CHECK(Engine().CHINA_final_data == Engine().ans_DATA, "text written outside ans_DATA");
  FUZZ_CHECK(Engine().CHINA_final_data_count >= 0 && Engine().CHINA_final_data_count <= kAnsData,
             "text length " + std::to_string(Engine().CHINA_final_data_count));
}

class HanXinOn final : public LegacySettingsSource {
 public:
  bool Flag(LegacyFlag which) const override { return which == LegacyFlag::kChineseSensible; }
  bool Lengths(LegacyLengths, LegacyLengthRecord& out) const override {
    out = {0, {}, 1, 8000};
    return true;
  }
};

// A 160 x 120 frame of 3-pixel modules, one input bit each; a row across it searched for a finder
// and, when one is recorded, the symbol decoded; then the check through a candidate centre.
void FinderSearch(const std::uint8_t* data, std::size_t size) {
  static HanXinOn on;
  static std::uint16_t pixels[160 * 120];
  DrawModules(data + 3, (size - 3) * 8, pixels);
  SetLegacySettingsSource(&on);
  Engine().decode_image_info.image = Engine().decode_image_info.orig_image = pixels;
  Engine().decode_image_info.width = Engine().decode_image_info.orig_width = 160;
  Engine().decode_image_info.height = Engine().decode_image_info.orig_height = 120;
  reset_multi01();
  calc_decode_regions();
  const int row = data[1] % 120;
  POINT_st a{0, row}, b{159, row};
  CHINA_RUNLENGTH_st& line = Engine().CHINA_runlength_info_2ND;
  line.start = a;
  line.end = b;
  line.line_mode = (data[2] & 1) != 0 ? 2 : 1;
  line.quarter_module = 24;
  line.feature_size = 10;
  line.min_contrast = 120;
  line.runs = Engine().CHINA_runlength_int;
  line.capacity = kChinaRunlengthInt;
  Engine().CHINA_line_mode = line.line_mode;
  Engine().CHINA_finder_in_use = Engine().CHINA_finder;
  if (china_make_runlength(&line) == 0 &&
      CHINA_scan_finder_runs(&a, &b, line.line_mode, Engine().CHINA_runlength_int, line.run_count, 0) == 0) {
    FUZZ_CHECK(Engine().CHINA_finder_count == 1, "finders " + std::to_string(Engine().CHINA_finder_count));
    const unsigned char r = decode_china(line.line_mode);
    FUZZ_CHECK(r == 53 || r == 0x81, "decoder answer " + std::to_string(r));
    FUZZ_CHECK(Engine().CHINA_finder_count >= 1 && Engine().CHINA_finder_count <= kChinaFinders, "finders after the decoder");
    FUZZ_CHECK(Engine().multiple_label_count == (r == 53 ? 1 : 0), "result table");
    if (r == 53) {
      FUZZ_CHECK(Engine().multiple_label[0].result.length >= 0 && Engine().multiple_label[0].result.length <= kAnsData, "label length");
    }
  }
  reset_china02();
  const POINT_st centre{data[1] % 160, data[2] % 120};
  const int h3 = CHINA_check_finderH3(&centre, 1 + data[2] % 9, 64 + data[1] * 4, data[2] >> 6);
  FUZZ_CHECK(h3 == 53 || h3 == 129, "finder check " + std::to_string(h3));
  FUZZ_CHECK(Engine().CHINA_searched_area_count <= kChinaSearchedAreas && Engine().CHINA_found_area_count <= kChinaFoundAreas, "areas");
  Engine().decode_image_info.image = Engine().decode_image_info.orig_image = nullptr;
  SetLegacySettingsSource(nullptr);
}

// The function-information word: the 17 bits read next to each finder slot, which slots were read
// and the finders' edge corners (1/32 pixel, within +-32,767) from the input, then the combination
// with its corrections and its size fallback.
void FunctionInformation(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 1;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  const int count = 1 + next() % 4;
  const std::uint8_t read = next();
  for (int slot = 0; slot < 4; ++slot) {
    Engine().CHINA_fi_read[slot] = (read >> slot) & 1;
    std::uint32_t bits = static_cast<std::uint32_t>(next()) | static_cast<std::uint32_t>(next()) << 8 |
                         static_cast<std::uint32_t>(next()) << 16;
    for (int i = 0; i < 17; ++i) Engine().CHINA_fi_bits[slot][i] = static_cast<unsigned char>((bits >> i) & 1);
  }
  static CHINA_FINDER_INFO_st finders[4];
  for (CHINA_FINDER_INFO_st& f : finders) {
    f = CHINA_FINDER_INFO_st{};
    f.found = 1;
    for (POINT_st& p : f.edge) {
      p.x = static_cast<std::int16_t>(next() | next() << 8);
      p.y = static_cast<std::int16_t>(next() | next() << 8);
    }
  }
  int quality = -1;
  CHINA_FUNCTION_INFO_st info{};
  const int answer = combine_CHINA_function_info(&quality, &info, finders, count);
  FUZZ_CHECK(answer == 0 || answer == -1, "function information answer " + std::to_string(answer));
  if (answer == 0) {
    FUZZ_CHECK(info.version >= 1 && info.version <= 84 && info.size == 2 * info.version + 21,
               "version " + std::to_string(info.version));
    FUZZ_CHECK(info.ecc_level >= 0 && info.ecc_level <= 3 && info.mask >= 0 && info.mask <= 3, "level or mask");
    FUZZ_CHECK((quality >= 0 && quality <= 1) || (quality >= 3 && quality <= 12) || quality == 100,
               "quality " + std::to_string(quality));
  }
}

// Finder records in slots 0-3 with corners within +-1,024 pixels and arbitrary runs, over a
// 64 x 48 frame repeating the input: the lattice, sampling and codeword reading of any version.
void Lattice(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 3;
  auto next = [&]() { return data[at < size ? at++ : (at = 3, at++)]; };
  auto coordinate = [&]() { return static_cast<int>(static_cast<std::int16_t>(next() << 8 | next())); };
  const int version = 1 + data[1] % 84;
  const unsigned short word[8] = {static_cast<unsigned short>((version + 20) / 16),
                                  static_cast<unsigned short>((version + 20) % 16),
                                  static_cast<unsigned short>(data[2] & 15), 0, 0, 0, 0, 0};
  CHINA_FUNCTION_INFO_st info{};
  FUZZ_CHECK(set_CHINA_function_info(&info, word) == 0, "version refused");
  CHINA_FINDER_INFO_st finders[kChinaFinders] = {};
  for (int slot = 0; slot < 4; ++slot) {
    CHINA_FINDER_INFO_st& f = finders[slot];
    f.found = (data[2] >> (4 + slot)) & 1;
    for (POINT_st& p : f.edge) p = POINT_st{coordinate(), coordinate()};
    for (int k = 0; k < 5; ++k) f.runs_first[k] = next() * 4, f.runs_second[k] = next() * 4;
    f.inner_corner = POINT_st{coordinate(), coordinate()};
  }
  static std::uint16_t pixels[64 * 48];
  for (std::uint16_t& p : pixels) p = static_cast<std::uint16_t>(next() * 4);
  Engine().decode_image_info.image = Engine().decode_image_info.orig_image = pixels;
  Engine().decode_image_info.width = Engine().decode_image_info.orig_width = 64;
  Engine().decode_image_info.height = Engine().decode_image_info.orig_height = 48;
  reset_multi01();
  Engine().CHINA_line_mode = (data[1] & 1) != 0 ? 2 : 1;
  const int answer = get_CHINA_alignment_pattern(data[1] >> 7, &info, finders);
  Engine().decode_image_info.image = Engine().decode_image_info.orig_image = nullptr;
  FUZZ_CHECK(answer == 0 || answer == -1, "lattice answer " + std::to_string(answer));
  FUZZ_CHECK(Engine().CHINA_edge_table_reach <= 2 * (info.size + 1), "edge table reach " + std::to_string(Engine().CHINA_edge_table_reach));
  for (int k = 0; k < kChinaLattice * kChinaLattice; ++k) {
    FUZZ_CHECK(Engine().CHINA_lattice_status[k] >= 0 && Engine().CHINA_lattice_status[k] <= 4, "lattice status");
  }
  if (answer == 0) {
    FUZZ_CHECK(Engine().CHINA_total_byte_count > 0 && Engine().CHINA_total_byte_count <= kChinaByteSequence, "data bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  legacy_fuzz::BindOwnEngine();
  static bool started = false;
  if (!started) {
    InitDecodeMainEx();
    started = true;
  }
  if (size < 1) return 0;
  if ((data[0] & 7) == 6) {
    FunctionInformation(data, size);
    return 0;
  }
  if ((data[0] & 1) == 0) {
    const std::size_t n = size - 1 < static_cast<std::size_t>(kChinaByteSequence) ? size - 1 : kChinaByteSequence;
    std::memcpy(Engine().CHINA_byte_sequence, data + 1, n);
    Engine().CHINA_total_byte_count = static_cast<int>(n);
    CheckText();
    return 0;
  }
  if (size < 4) return 0;
  if ((data[0] & 7) == 5) {
    FinderSearch(data, size);
    return 0;
  }
  if ((data[0] & 7) == 7) {
    Lattice(data, size);
    return 0;
  }
  const bool sampled = (data[0] & 3) == 3;
  const int version = sampled ? 4 + data[1] % 81 : 1 + data[1] % 84;
  unsigned short word[8] = {static_cast<unsigned short>((version + 20) / 16),
                            static_cast<unsigned short>((version + 20) % 16),
                            static_cast<unsigned short>(data[2] & 15), 0, 0, 0, 0, 0};
  CHINA_FUNCTION_INFO_st info{};
  FUZZ_CHECK(set_CHINA_function_info(&info, word) == 0, "version refused");
  reset_multi01();
  if (sampled) {
    static std::uint16_t pixels[64 * 48];
    FillLattice(data, size, pixels);
    Engine().decode_image_info.image = Engine().decode_image_info.orig_image = pixels;
    Engine().decode_image_info.width = Engine().decode_image_info.orig_width = 64;
    Engine().decode_image_info.height = Engine().decode_image_info.orig_height = 48;
    const int sampledAnswer = sample_CHINA_modules(&info, data[2] >> 7);
    Engine().decode_image_info.image = Engine().decode_image_info.orig_image = nullptr;
    FUZZ_CHECK(sampledAnswer == 0 || sampledAnswer == -1, "sampling answer " + std::to_string(sampledAnswer));
    if (sampledAnswer != 0) return 0;
    for (int r = 0; r < info.size; ++r) {
      for (int c = 0; c < info.size; ++c) {
        FUZZ_CHECK(Engine().CHINA_module_map[r * kChinaMapStride + c] <= 1, "module value");
      }
    }
  } else {
    FillModuleMap(data + 3, (size - 3) * 8, info.size);
  }
  const int answer = read_CHINA_codewords(&info);
  FUZZ_CHECK(answer == 0 || answer == -1, "reading answer " + std::to_string(answer));
  FUZZ_CHECK(Engine().multiple_label_count == 0, "a failed symbol kept in the result table");
  if (answer == 0) {
    FUZZ_CHECK(Engine().CHINA_total_byte_count > 0 && Engine().CHINA_total_byte_count <= kChinaByteSequence,
               "data bytes " + std::to_string(Engine().CHINA_total_byte_count));
    CheckText();
  }
  return 0;
}
