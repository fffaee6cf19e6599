// QR symbols through the C interface of the decoder handle, as the application reads them.
#pragma once

#include <cstring>
#include <string>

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

}  // namespace qrtest
