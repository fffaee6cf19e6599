// The legacy engine's common finder search, MaxiCode bullseye check and, on a confirmed bullseye,
// the MaxiCode decoder with its module grid, on an arbitrary small frame and an arbitrary segment.
// Answers are 23 (a bullseye), 53 (a Han Xin finder, with Han Xin on) or 129; a confirmed bullseye
// lies in the image; a decode registers its text.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "legacy/common_finder.h"
#include "legacy_core/decode_driver.h"
#include "legacy_core/engine_state.h"
#include "maxicode/maxicode.h"
#include "maxicode/maxicode_finder.h"
#include "legacy/engine.h"
#include "legacy_reader.h"

namespace {

using namespace legacy;
using legacy_fuzz::Reader;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  legacy_fuzz::BindOwnEngine();
  static bool started = false;
  if (!started) {
    InitDecodeMainEx();
    started = true;
  }
  Reader in{data, size};
  const int w = 16 + in.Byte() % 145, h = 16 + in.Byte() % 113;
  DECODE_EXEC_STATUS_st enables{};
  const int flags = in.Byte();
  enables.flag[2] = flags & 1;
  enables.flag[3] = (flags >> 1) & 1;
  enables.flag[8] = (flags >> 2) & 1;
  const int mode = (flags & 8) ? 2 : 1;
  const POINT_st p1{in.Byte() - 20, in.Byte() - 20}, p2{in.Byte() - 20, in.Byte() - 20};
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(in.Byte() * 4);
  Engine().decode_image_info.image = Engine().decode_image_info.orig_image = pixels.data();
  Engine().decode_image_info.width = Engine().decode_image_info.orig_width = w;
  Engine().decode_image_info.height = Engine().decode_image_info.orig_height = h;
  reset_multi01();
  calc_decode_regions();
  Engine().current_region_id = 3;
  const int answer = COM_search_finder(&enables, &p1, &p2, &mode);
  FUZZ_CHECK(answer == 23 || answer == 53 || answer == 129, "answer " + std::to_string(answer));
  FUZZ_CHECK(answer != 53 || enables.flag[8] != 0, "a Han Xin finder with Han Xin off");
  if (answer == 23) {
    FUZZ_CHECK(enables.flag[2] != 0, "a MaxiCode finder with MaxiCode off");
    FUZZ_CHECK(Engine().MX_finder.cx >= 0 && Engine().MX_finder.cx < w && Engine().MX_finder.cy >= 0 && Engine().MX_finder.cy < h,
               "bullseye centre outside the image");
    const int before = Engine().multiple_label_count;
    const int decoded = dec_maxi2(mode);
    FUZZ_CHECK(decoded == 23 || decoded == 24 || decoded == 129, "decoder answer " + std::to_string(decoded));
    FUZZ_CHECK(Engine().multiple_label_count == before + (decoded < 0x80 ? 1 : 0), "one label per decode");
  }
  Engine().decode_image_info.image = Engine().decode_image_info.orig_image = nullptr;
  return 0;
}
