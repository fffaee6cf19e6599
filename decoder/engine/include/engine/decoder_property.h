// The engine's view of the settings: the families' settings (DecoderSettings), each read at the
// moment of use so that a settings change (or a bank switch) is seen at the next read. The decoder
// property record stands behind them in the system; tests may stand in their own values.
#pragma once

#include <cstdint>

#include "core/dec2d_property.h"
#include "core/decoder_settings.h"

namespace DEC2DZarn {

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

// A filter backed by four settings: enable, priority and diameters.
class SettingsFilter : public FilterSource {
 public:
  SettingsFilter(const SettingRef& enable, const SettingRef& priority, const SettingRef& diameterX,
                 const SettingRef& diameterY)
      : enable_(&enable), priority_(&priority), diameterX_(&diameterX), diameterY_(&diameterY) {}
  unsigned Enable() const override { return enable_->Bool() ? 1u : 0u; }
  unsigned Priority() const override { return priority_->U8(); }
  unsigned DiameterX() const override { return diameterX_->U8(); }
  unsigned DiameterY() const override { return diameterY_->U8(); }

 private:
  const SettingRef* enable_;
  const SettingRef* priority_;
  const SettingRef* diameterX_;
  const SettingRef* diameterY_;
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

// A /fixed_length/ node's value; a node no setting backs reads as no entries with the widest range.
inline FixedLengthValue LengthOf(const SettingRef& node) {
  if (node.Address() == nullptr) return FixedLengthValue{0, {}, 0xFFFF, 0xFFFF};
  return node.Get<FixedLengthValue>();
}

}  // namespace DEC2DZarn
