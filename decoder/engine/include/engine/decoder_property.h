// The engine's view of the settings: every setting it needs, by key, read at the moment of use so
// that a settings change (or a bank switch) is seen at the next read. The decoder property record
// stands behind it in the system (RecordSettings); tests may stand in their own values.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/dec2d_property.h"

namespace DEC2DZarn {

// Settings the engine reads, by key: the keys and their types are listed in record_settings.def.
enum class PropertyKey : int {
#include "engine/property_keys.inc"
  // constant words of the record (b): the linear and matrix searches keep running for menu labels
  kCode39Always, kCode128Always, kQrCodeAlways,
  kCount
};

// One image filter as the decode driver sees it: enable, priority and diameters as unsigned bytes.
class FilterSource {
 public:
  virtual unsigned Enable() const = 0;
  virtual unsigned Priority() const = 0;
  virtual unsigned DiameterX() const = 0;
  virtual unsigned DiameterY() const = 0;

 protected:
  ~FilterSource() = default;
};

// Settings by key. A setting without a value reads as 0 (off).
class EngineSettings {
 public:
  // The address of the setting's current value, or null.
  virtual const void* Address(PropertyKey key) const = 0;

  bool Bool(PropertyKey key) const {
    const void* p = Address(key);
    return p != nullptr && *static_cast<const bool*>(p);
  }
  unsigned U8(PropertyKey key) const {
    const void* p = Address(key);
    return p != nullptr ? *static_cast<const std::uint8_t*>(p) : 0u;
  }
  unsigned U16(PropertyKey key) const {
    const void* p = Address(key);
    return p != nullptr ? *static_cast<const std::uint16_t*>(p) : 0u;
  }
  int S16(PropertyKey key) const {
    const void* p = Address(key);
    return p != nullptr ? *static_cast<const std::int16_t*>(p) : 0;
  }
  std::int32_t Int(PropertyKey key) const {
    const void* p = Address(key);
    return p != nullptr ? *static_cast<const std::int32_t*>(p) : 0;
  }
  // An absent node reads as no entries with the widest range.
  FixedLengthValue Length(PropertyKey key) const {
    const void* p = Address(key);
    if (p == nullptr) return FixedLengthValue{0, {}, 0xFFFF, 0xFFFF};
    FixedLengthValue v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }

 protected:
  ~EngineSettings() = default;
};

// A filter backed by four settings, the first key being its enable key.
class SettingsFilter : public FilterSource {
 public:
  SettingsFilter(const EngineSettings& settings, PropertyKey enableKey) : settings_(&settings), key_(enableKey) {}
  unsigned Enable() const override;
  unsigned Priority() const override;
  unsigned DiameterX() const override;
  unsigned DiameterY() const override;

 private:
  unsigned Byte(int index) const;
  const EngineSettings* settings_;
  PropertyKey key_;
};

// A filter given per call in one option word: enable, priority, diameter x, diameter y (bytes 0-3).
class OptionFilter : public FilterSource {
 public:
  explicit OptionFilter(std::uint32_t word) : word_(word) {}
  unsigned Enable() const override { return word_ & 0xFFu; }
  unsigned Priority() const override { return (word_ >> 8) & 0xFFu; }
  unsigned DiameterX() const override { return (word_ >> 16) & 0xFFu; }
  unsigned DiameterY() const override { return (word_ >> 24) & 0xFFu; }

 private:
  std::uint32_t word_;
};

// The settings of the decoder property record.
class RecordSettings : public EngineSettings {
 public:
  explicit RecordSettings(const DEC2DProperty* record) : record_(record) {}
  const void* Address(PropertyKey key) const override;
  // The record's handle of a key; null for the constant words and for settings the record lacks.
  const Handle* HandleOf(PropertyKey key) const;

 private:
  const DEC2DProperty* record_;
};

inline PropertyKey operator+(PropertyKey key, int n) { return static_cast<PropertyKey>(static_cast<int>(key) + n); }

inline unsigned SettingsFilter::Byte(int index) const {
  const PropertyKey key = key_ + index;
  return index == 0 ? static_cast<unsigned>(settings_->Bool(key)) : settings_->U8(key);
}
inline unsigned SettingsFilter::Enable() const { return Byte(0); }
inline unsigned SettingsFilter::Priority() const { return Byte(1); }
inline unsigned SettingsFilter::DiameterX() const { return Byte(2); }
inline unsigned SettingsFilter::DiameterY() const { return Byte(3); }

}  // namespace DEC2DZarn
