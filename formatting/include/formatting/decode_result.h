// The label being formatted and the held copies of labels, with the application's symbology numbers.
#pragma once

#include <cstdint>

// The application's own symbology number, 0-98, derived from the decoder's symbology and modifier.
enum SymbologyIdentifier : std::uint8_t {
  SYMBOLOGY_ID_NONE = 0,
  SYMBOLOGY_ID_UPCA = 5,
  SYMBOLOGY_ID_UPCA_ADDON = 6,
  SYMBOLOGY_ID_UPCE = 7,
  SYMBOLOGY_ID_UPCE_ADDON = 8,
  SYMBOLOGY_ID_EAN13 = 9,
  SYMBOLOGY_ID_EAN13_ADDON = 10,
  SYMBOLOGY_ID_EAN8 = 11,
  SYMBOLOGY_ID_EAN8_ADDON = 12,
  SYMBOLOGY_ID_CODE39 = 14,
  SYMBOLOGY_ID_CODE39_FULL_ASCII = 15,
  SYMBOLOGY_ID_CODE39_IT_PHARMA = 16,
  SYMBOLOGY_ID_TRIOPTIC = 17,
  SYMBOLOGY_ID_CODABAR = 18,
  SYMBOLOGY_ID_CODE128 = 31,
  SYMBOLOGY_ID_GS1_128 = 32,
  SYMBOLOGY_ID_QR = 47,
  SYMBOLOGY_ID_FREE_LINE_OCR = 89,
  SYMBOLOGY_ID_MAX = 98,
};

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
