// How the postal converters and the symbology selection see their settings: each member names one
// setting and yields its value in the current bank at every read, so a command takes effect at the
// next symbol. Each converter's PostalConverterSettings is a generated family of the decoder
// settings (decoder_settings.def).
#pragma once

#include "core/decoder_settings.h"
#include "core/setting_ref.h"

namespace DEC2DZarn {

using PostalSetting = SettingRef;

// Values of the delimiter and output-format enumerations.
enum PostalDelimiterCharacter : int { kDelimiterNull = 0, kDelimiterComma = 1, kDelimiterHyphen = 2 };
enum PostalDelimiterStyle : int { kNoDelimiter = 0, kDelimiterBetweenData = 1 };
enum AustralianOutputFormat : int { kAustralianRaw = 0, kAustralianAlphanumeric = 1, kAustralianNumeric = 2 };

// The eight symbologies' settings, in the property record's order.
struct PostalSettings {
  PostalConverterSettings intelligentMail;
  PostalConverterSettings kix;
  PostalConverterSettings japanPost;
  PostalConverterSettings postnet;
  PostalConverterSettings australiaPost;
  PostalConverterSettings planet;
  PostalConverterSettings ukPostal;
  PostalConverterSettings mailmark;
};

}  // namespace DEC2DZarn
