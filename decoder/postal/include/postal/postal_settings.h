// How the postal converters and the symbology selection see their settings: each member names one
// setting and yields its value in the current bank at every read, so a command takes effect at the
// next symbol. Whoever builds the postal decoder fills these from the settings it holds.
#pragma once

#include <cstdint>
#include <cstring>

namespace DEC2DZarn {

class PostalSetting {
 public:
  using Resolve = const void* (*)(const void* handle);

  PostalSetting() = default;
  PostalSetting(const void* handle, Resolve resolve) : handle_(handle), resolve_(resolve) {}
  // A value that no setting backs.
  static PostalSetting Constant(const void* value) { return PostalSetting(value, &Identity); }

  bool Bool() const { return Get<std::uint8_t>() != 0; }
  int Enum() const { return Get<std::int32_t>(); }

 private:
  template <typename T>
  T Get() const {
    T value{};
    const void* at = resolve_ != nullptr ? resolve_(handle_) : nullptr;
    if (at != nullptr) std::memcpy(&value, at, sizeof(T));
    return value;
  }
  static const void* Identity(const void* handle) { return handle; }
  const void* handle_ = nullptr;
  Resolve resolve_ = nullptr;  // a setting no one backs reads as zero
};

// Values of the delimiter and output-format enumerations.
enum PostalDelimiterCharacter : int { kDelimiterNull = 0, kDelimiterComma = 1, kDelimiterHyphen = 2 };
enum PostalDelimiterStyle : int { kNoDelimiter = 0, kDelimiterBetweenData = 1 };
enum AustralianOutputFormat : int { kAustralianRaw = 0, kAustralianAlphanumeric = 1, kAustralianNumeric = 2 };

// One converter's settings; members a symbology lacks stay unbacked and read as zero.
struct PostalConverterSettings {
  PostalSetting read;
  PostalSetting transmitCheckDigit;
  PostalSetting delimiterCharacter;
  PostalSetting delimiterStyle;
  PostalSetting transmitRedundantSymbol;  // Australia Post
  PostalSetting transmitRawData;          // Australia Post
  PostalSetting outputFormat;             // Australia Post
};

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
