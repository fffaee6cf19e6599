/*
 * Follows a handle to the value it refers to now and turns the bytes there into a count, an
 * element pointer or a small unsigned number, repeating the lookup on each call so that no value
 * is kept.
 */
#include "core/dec2d_property.h"

#include "settings/handles.h"

namespace DEC2DZarn {

const unsigned char* CurrentValue(const Handle* handle) { return handle->CalcAddress(handle->Address()); }

namespace {
const unsigned char* ValueOf(const Handle* h) { return CurrentValue(h); }
}  // namespace

DEC2DProperty::DEC2DProperty() = default;

void DEC2DProperty::Begin(std::int32_t*& last, std::int32_t& group) {
  // With last null there is no earlier group to close; otherwise its word goes from -1 to 0.
  if (last != nullptr) ++*last;
  group = -1;
  last = &group;
}

// The elements follow the array's 32-bit count.
const unsigned char* CommonArrayProperty::GetArray() const { return ValueOf(*handle) + 4; }

unsigned CommonArrayProperty::GetCount() const {
  return *reinterpret_cast<const std::uint32_t*>(ValueOf(*handle));
}

unsigned FiltersProperty::Filter::GetEnable() const { return *ValueOf(enable); }
unsigned FiltersProperty::Filter::GetPriority() const { return *ValueOf(priority); }
unsigned FiltersProperty::Filter::GetDiameterX() const { return *ValueOf(diameterX); }
unsigned FiltersProperty::Filter::GetDiameterY() const { return *ValueOf(diameterY); }

}  // namespace DEC2DZarn
