// QR symbols through the C interface of the decoder handle, as the application reads them.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/command_language.h"
#include "core/dec2d_property.h"
#include "core/decoded_label.h"
#include "core/value_types.h"
#include "engine/dec2d_api.h"
#include "handle/addons.h"
#include "settings/settings.h"
#include "support/alloc_counter.h"
#include "support/scene.h"
#include "support/set_command.h"

namespace qrtest {

using testkit::Set;

struct Captured {
  int calls = 0;
  std::string data;
  std::uint32_t symbology = 0;
  char aim[11] = {};
  char codeId = 0;
  DEC2DZarn::Region region{};
  bool negative = false;
  tagStructuredAppend append{};
  bool qualityValid = false;
  std::int32_t qualityRatio = 0;  // 16.16
};

inline bool Capture(void* context, const tagDecodedLabel* label) {
  Captured& c = *static_cast<Captured*>(context);
  ++c.calls;
  c.data.assign(label->data, label->length);
  c.symbology = DEC2D_GetSymbology(label->identifier);
  DEC2D_GetAIMIdentifier(label->identifier, c.aim, sizeof c.aim);
  c.codeId = DEC2D_GetZarnIdentifier(label->identifier);
  std::memcpy(&c.region, label->region, sizeof(DEC2DZarn::Region));
  c.negative = label->negative;
  c.append = *label->structuredAppend;
  c.qualityValid = label->tuningResult->valid;
  c.qualityRatio = label->tuningResult->ratio;
  return true;
}

// The factory settings and one handle for the whole test program.
inline DEC2D_HANDLE Handle() {
  static DEC2D_HANDLE handle = [] {
    zarn_configuration::GetCommandLanguage();
    static const DEC2DZarn::DEC2DProperty record(zarn_configuration::Root());
    DEC2D_SetDec2DProperty(&record);
    DEC2D_HANDLE h = DEC2D_CreateDecoderHandle();
    DEC2D_ADDONS_ImplementSingletonOCR(h);
    return h;
  }();
  return handle;
}

// Into a record made beforehand (reserve its data so that the capture allocates nothing).
inline void ReadInto(std::vector<std::uint16_t>& pixels, Captured& c) {
  DEC2D_HANDLE h = Handle();
  DEC2D_ImplementFormatter(h, &c, 0, 0, Capture);
  DEC2D_OnTriggerDown(h);
  DEC2D_Main(h, 640, 480, 640, pixels.data(), nullptr);
}

inline Captured Read(std::vector<std::uint16_t>& pixels, int width = 640, int height = 480) {
  Captured c;
  DEC2D_HANDLE h = Handle();
  DEC2D_ImplementFormatter(h, &c, 0, 0, Capture);
  DEC2D_OnTriggerDown(h);
  DEC2D_Main(h, static_cast<unsigned>(width), static_cast<unsigned>(height), static_cast<unsigned>(width),
             pixels.data(), nullptr);
  return c;
}

// The allocations of a read made after a first one has set up first-use statics; `c` holds the
// second read.
inline std::size_t AllocationsOfAWarmRead(std::vector<std::uint16_t>& pixels, Captured& c) {
  c = Captured{};
  c.data.reserve(64);
  ReadInto(pixels, c);
  c = Captured{};
  c.data.reserve(64);
  testkit::AllocationCounter allocations;
  ReadInto(pixels, c);
  return allocations.Count();
}

// Records every label and refuses it, so that the search goes on through the frame.
inline bool RecordAndRefuse(void* context, const tagDecodedLabel* label) {
  static_cast<std::vector<std::string>*>(context)->emplace_back(label->data, label->length);
  return false;
}

// Every label the search finds in the frame.
inline std::vector<std::string> ReadAll(std::vector<std::uint16_t>& pixels) {
  std::vector<std::string> read;
  DEC2D_HANDLE h = Handle();
  DEC2D_ImplementFormatter(h, &read, 0, 0, RecordAndRefuse);
  DEC2D_OnTriggerDown(h);
  DEC2D_Main(h, 640, 480, 640, pixels.data(), nullptr);
  return read;
}

// Spoils a damaged symbol's module matrix (rows x cols in `plain`), its data past correction; `random`
// is seeded per cell.
using Scribble = std::function<void(const testkit::Scene& plain, std::uint32_t& random, std::vector<std::uint8_t>& m)>;

inline std::uint32_t NextRandom(std::uint32_t& r) { return r = r * 1103515245u + 12345u; }

// A frame of nine cells, three by three: the good symbol (`data`) in cell `good`, up to `damaged`
// others ("DAMAGED n") spoilt by `scribble`, each drawn with `symbol`'s options; the darker drawing
// wins at every pixel. Empty when a symbol cannot be drawn.
inline std::vector<std::uint16_t> CrowdedFrame(const testkit::SceneOptions& symbol, int good, int damaged,
                                               const std::string& data, const Scribble& scribble) {
  std::vector<std::uint16_t> frame(640 * 480, 0xFFFF);
  for (int cell = 0, placed = 0; cell < 9; ++cell) {
    const bool isGood = cell == good;
    if (!isGood && placed >= damaged) continue;
    if (!isGood) ++placed;
    testkit::SceneOptions o = symbol;
    o.centre_x = 107 + 213 * (cell % 3);
    o.centre_y = 80 + 160 * (cell / 3);
    o.seed = static_cast<std::uint32_t>(cell + 1);
    o.data = isGood ? data : "DAMAGED " + std::to_string(cell);
    if (!isGood) {
      const testkit::Scene plain = testkit::RenderScene(o);
      if (!plain.ok) return {};
      std::vector<std::uint8_t> m = plain.modules;
      std::uint32_t r = 12345u + static_cast<std::uint32_t>(cell);
      scribble(plain, r, m);
      o.given_rows = plain.rows;
      o.given_cols = plain.cols;
      o.given_modules = m;
    }
    const testkit::Scene s = testkit::RenderScene(o);
    if (!s.ok) return {};
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = std::min(frame[i], s.frame.pixels[i]);
  }
  return frame;
}

// The good symbol, in every cell from `firstCell` on behind each count of damaged ones, reads (exactly
// once unless `repeats`, where a refused label leaves it to be met again on another line), and every
// other label is a damaged symbol's data.
inline void ExpectGoodReadsAmongDamaged(const testkit::SceneOptions& symbol, std::initializer_list<int> counts,
                                        const Scribble& scribble, bool repeats = false, int firstCell = 0) {
  for (int damaged : counts) {
    for (int good = firstCell; good < 9; ++good) {
      std::vector<std::uint16_t> frame = CrowdedFrame(symbol, good, damaged, "GOOD 42", scribble);
      ASSERT_FALSE(frame.empty());
      const std::vector<std::string> read = ReadAll(frame);
      const auto n = std::count(read.begin(), read.end(), "GOOD 42");
      EXPECT_TRUE(repeats ? n >= 1 : n == 1)
          << "good in cell " << good << ", " << damaged << " damaged, read " << n << " times of " << read.size();
      for (const std::string& label : read) {
        EXPECT_TRUE(label == "GOOD 42" || label.rfind("DAMAGED ", 0) == 0) << label;
      }
    }
  }
}

}  // namespace qrtest
