// The OCR settings as the product reaches them: the decoder property record over the process's
// settings tree, the families filled from it by the generated route, and values changed with set
// commands as a host changes them (testkit::Set). The tree is the process's own: a fixture sets
// every value its tests assume.
#pragma once

#include "commands/command_language.h"
#include "core/dec2d_property.h"
#include "core/decoder_settings.h"
#include "core/decoder_settings_record.h"
#include "settings/settings.h"
#include "support/set_command.h"

namespace ocrtest {

inline const DEC2DZarn::DEC2DProperty& Record() {
  static const DEC2DZarn::DEC2DProperty* record = [] {
    zarn_configuration::GetCommandLanguage();
    return new DEC2DZarn::DEC2DProperty(zarn_configuration::Root());
  }();
  return *record;
}

// Every family over Record(), as a decoder handle holds them.
inline const DEC2DZarn::DecoderSettings& Settings() {
  static const DEC2DZarn::DecoderSettings* settings =
      new DEC2DZarn::DecoderSettings(DEC2DZarn::DecoderSettingsFromRecord(&Record()));
  return *settings;
}

using testkit::Set;

// Every setting back at its factory value.
inline void FactorySettings() {
  Record();
  zarn_configuration::SetDefault();
}

inline const char* OnOff(bool on) { return on ? "true" : "false"; }

}  // namespace ocrtest
