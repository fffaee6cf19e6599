// The legacy engine's settings, read one value at a time at the moment of use. The engine reads
// them through a source that its owner installs (the decoder handle's settings route); with no
// source nothing is enabled and no length is allowed.
#pragma once

#include <cstdint>

namespace legacy {

enum class LegacyFlag { kQrCode, kMicroQr, kMaxiCode, kAztecCode, kAztecRunes, kChineseSensible, kIgnoreEci };
enum class LegacyLengths { kMaxiCode, kChineseSensible };

// The value of a /fixed_length node.
struct LegacyLengthRecord {
  std::uint32_t count;
  std::uint16_t fix[16];
  std::uint16_t min;
  std::uint16_t max;
};

class LegacySettingsSource {
 public:
  virtual bool Flag(LegacyFlag which) const = 0;
  // False when the setting cannot be read.
  virtual bool Lengths(LegacyLengths which, LegacyLengthRecord& out) const = 0;

 protected:
  ~LegacySettingsSource() = default;
};

void SetLegacySettingsSource(const LegacySettingsSource* source);
const LegacySettingsSource* GetLegacySettingsSource();

// 1 when the length is allowed by the record: one of its first N fixed lengths, or with N = 0
// within min..max.
int LengthAllowedByRecord(const LegacyLengthRecord& record, unsigned length);

}  // namespace legacy

extern "C" {
int GetQREnable();
int GetMicroQREnable();
int GetMaxiEnable();
int GetAztecEnable();
int GetAztecRunesEnable();
int GetChineseSensibleEnable();
int CheckMaxiLength(unsigned length);
int CheckChineseSensibleLength(unsigned length);
int GetIgnoreECIProtocol();
}
