/*
 * Answers yes-or-no settings questions through C-linkage functions, using a source object kept in
 * the bound engine state. The getters pass a fixed key to Flag or Check, which query the source;
 * with no source set, each answer is 0.
 */
#include "legacy/engine.h"
#include "legacy/settings_getters.h"

namespace legacy {

namespace {

EngineState::SettingsGettersWork& Work() { return Engine().settingsGetters; }

int Flag(LegacyFlag which) { return Work().g_source != nullptr && Work().g_source->Flag(which) ? 1 : 0; }

int Check(LegacyLengths which, unsigned length) {
  LegacyLengthRecord record{};
  if (Work().g_source == nullptr || !Work().g_source->Lengths(which, record)) return 0;
  return LengthAllowedByRecord(record, length);
}

}  // namespace

// Only the pointer is kept, so the source must outlive its use.
void SetLegacySettingsSource(const LegacySettingsSource* source) { Work().g_source = source; }
const LegacySettingsSource* GetLegacySettingsSource() { return Work().g_source; }

// A non-zero count selects the list of exact lengths and ignores min and max: with fix 10 and 20,
// length 15 gives 0. A count of 0 selects the inclusive range min..max. Counts above 16 are read
// as 16.
int LengthAllowedByRecord(const LegacyLengthRecord& record, unsigned length) {
  if (record.count != 0) {
    const unsigned n = record.count > 16 ? 16 : record.count;
    if (length > 0xFFFF) return 0;
    for (unsigned i = 0; i < n; ++i) {
      if (record.fix[i] == length) return 1;
    }
    return 0;
  }
  return record.min <= length && length <= record.max ? 1 : 0;
}

}  // namespace legacy

using legacy::LegacyFlag;
using legacy::LegacyLengths;

extern "C" {
int GetQREnable() { return legacy::Flag(LegacyFlag::kQrCode); }
int GetMicroQREnable() { return legacy::Flag(LegacyFlag::kMicroQr); }
int GetMaxiEnable() { return legacy::Flag(LegacyFlag::kMaxiCode); }
int GetAztecEnable() { return legacy::Flag(LegacyFlag::kAztecCode); }
int GetAztecRunesEnable() { return legacy::Flag(LegacyFlag::kAztecRunes); }
int GetChineseSensibleEnable() { return legacy::Flag(LegacyFlag::kChineseSensible); }
int CheckMaxiLength(unsigned length) { return legacy::Check(LegacyLengths::kMaxiCode, length); }
int CheckChineseSensibleLength(unsigned length) { return legacy::Check(LegacyLengths::kChineseSensible, length); }
int GetIgnoreECIProtocol() { return legacy::Flag(LegacyFlag::kIgnoreEci); }
}
