// The label being formatted and the held copies of labels, with the application's symbology numbers.
#pragma once

#include <cstdint>

#include "formatting/symbology_ids.h"

// One held label: its own copy of the bytes and the facts that identify it.
struct DECODE_DATA {
  unsigned char* data = nullptr;
  std::int32_t length = 0;
  SymbologyIdentifier identifier = SYMBOLOGY_ID_NONE;
  char codeId = 0;
  char aim[4] = {};
  std::int32_t region[8] = {};
  std::uint32_t modifier = 0;
  std::int32_t value = 0;
};

// The label being formatted; its DECODE_DATA part is what the Codabar join works on.
struct DecodeResult : DECODE_DATA {
  // Room of a label's data: the decoder's largest label, and every joined message, plus a zero.
  static constexpr unsigned kCapacity = 8192;

  std::int32_t appendKind = 0;  // 1 joined into one message, 2 separate messages, else 0
  std::int32_t appendId = 0;
  std::int32_t appendTotal = 0;
  std::int32_t appendIndex = 0;
  bool concatenation = false;

  bool Bit(unsigned n) const { return (modifier >> n) & 1u; }
};
