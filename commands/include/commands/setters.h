#pragma once
// The write operations of command executors: each write records the old bytes, stores the new
// ones in the selected image (and, for a no-bank setting, in all eight banks) and queues the
// change. None commits; the command's transaction does. Each answers false, writing nothing, when
// the undo stack cannot take the record or a length or count does not fit the setting.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "settings/settings.h"

namespace zarn_configuration {

// One write of the setting's own bytes, copied from bytes (as many as the setting has).
bool WriteBytes(CommonPropertyHandle const& handle, bool noBank, void const* bytes);

// One write of width bytes (1, 2, 4 or 8): the low-order bytes of value.
bool WriteValue(CommonPropertyHandle const& handle, bool noBank, unsigned long long value);

// One element of a text or list, through a transient handle under the property; a no-bank element
// goes into all eight banks like its property.
bool WriteElement(CommonPropertyHandle const& property, int address, unsigned width, unsigned long long value,
                  bool noBank = false);

namespace setter_detail {
template <class T>
unsigned long long Narrow(unsigned long long value) {
  if (std::is_same<T, bool>::value) return (value & 0xFFFFFFFFu) != 0 ? 1 : 0;
  return value;
}
}  // namespace setter_detail

template <class T>
bool SetBankedValue(CommonPropertyHandle const& handle, unsigned long long value) {
  return WriteValue(handle, false, setter_detail::Narrow<T>(value));
}

template <class T>
bool SetNoBankValue(CommonPropertyHandle const& handle, unsigned long long value) {
  return WriteValue(handle, true, setter_detail::Narrow<T>(value));
}

// What the element-wise setters need to know of a text or list type.
template <class S>
struct SettingShape;
template <unsigned N>
struct SettingShape<string_t<N>> {
  static constexpr unsigned kCapacity = N;
  using Element = unsigned int;
  using Text = string_t<N>;
  static constexpr unsigned kElements = offsetof(Text, codes);
};
template <class T, unsigned N>
struct SettingShape<Array<T, N>> {
  static constexpr unsigned kCapacity = N;
  using Element = T;
  using List = Array<T, N>;
  static constexpr unsigned kElements = offsetof(List, elements);
};

// Field address of element i (a character of a text, an entry of a list).
template <class S>
int ElementAddress(CommonPropertyHandle const& setting, unsigned i) {
  using Shape = SettingShape<S>;
  return setting.Address() + static_cast<int>(Shape::kElements + i * sizeof(typename Shape::Element));
}

// Clears the elements from n on, then stores n as the length or count (SetLength of a text,
// SetCount of a list).
template <class S>
bool SetTail(CommonPropertyHandle const& setting, unsigned n, bool noBank = false) {
  using Shape = SettingShape<S>;
  if (n > Shape::kCapacity) return false;
  for (unsigned i = n; i < Shape::kCapacity; ++i) {
    if (!WriteElement(setting, ElementAddress<S>(setting, i), sizeof(typename Shape::Element), 0, noBank)) {
      return false;
    }
  }
  return WriteElement(setting, setting.Address(), sizeof(unsigned int), n, noBank);
}

template <class S>
bool SetLength(CommonPropertyHandle const& text, unsigned n) {
  return SetTail<S>(text, n);
}

template <class S>
bool SetCount(CommonPropertyHandle const& list, unsigned n) {
  return SetTail<S>(list, n);
}

// Elements 0..n-1 from values (each narrowed to the element's width), then the tail and the
// length or count; a count above the capacity changes nothing.
template <class S, class V>
bool SetElements(CommonPropertyHandle const& setting, V const* values, unsigned n, bool noBank = false) {
  using Shape = SettingShape<S>;
  if (n > Shape::kCapacity) return false;
  for (unsigned i = 0; i < n; ++i) {
    unsigned long long const value = static_cast<unsigned long long>(values[i]);
    if (!WriteElement(setting, ElementAddress<S>(setting, i), sizeof(typename Shape::Element), value, noBank)) {
      return false;
    }
  }
  return SetTail<S>(setting, n, noBank);
}

// Characters from parameter values (their low 32 bits).
template <class S, class V>
bool SetFromParameter(CommonPropertyHandle const& text, V const* values, unsigned n) {
  return SetElements<S>(text, values, n);
}

// Characters from a zero-terminated text, each byte taken as signed; a text above the capacity
// changes nothing.
template <class S>
bool SetFromText(CommonPropertyHandle const& text, char const* bytes) {
  unsigned n = 0;
  while (bytes[n] != '\0') ++n;
  signed char const* const codes = reinterpret_cast<signed char const*>(bytes);
  return SetElements<S>(text, codes, n);
}

// A list of scalar elements from n values of the element type.
template <class S>
bool SetArray(CommonPropertyHandle const& list, typename SettingShape<S>::Element const* values, unsigned n) {
  return SetElements<S>(list, values, n);
}

// A list of 16-bit entries from a source of the same layout.
template <class S>
bool SetArray(CommonPropertyHandle const& list, S const& source) {
  return SetElements<S>(list, source.elements, source.count);
}

// A list of texts from n source texts; an entry whose source is too long keeps its text.
bool SetArray(CommonPropertyHandle const& list, string_t<64u> const* sources, unsigned n);

// The no-bank forms of the text and list setters (every element into all eight banks). A length
// or count above the capacity writes nothing and is no failure.
template <class S>
bool SetNoBankCount(CommonPropertyHandle const& list, unsigned n) {
  return n > SettingShape<S>::kCapacity || SetTail<S>(list, n, true);
}

// Callers keep n within the capacity.
template <class S, class V>
bool SetNoBankFromParameter(CommonPropertyHandle const& text, V const* values, unsigned n) {
  return SetElements<S>(text, values, n, true);
}

template <class S>
bool SetNoBankFromText(CommonPropertyHandle const& text, char const* bytes) {
  unsigned n = 0;
  while (bytes[n] != '\0') ++n;
  if (n > SettingShape<S>::kCapacity) return true;
  return SetElements<S>(text, reinterpret_cast<signed char const*>(bytes), n, true);
}

// A real number stored as a 32-bit integer: truncated toward zero, at most 2,147,483,647 (callers
// pass no negative values).
unsigned long long TruncateReal(double value);

template <class T>
bool SetBankedValueFromReal(CommonPropertyHandle const& handle, double value) {
  return SetBankedValue<T>(handle, TruncateReal(value));
}

template <class T>
bool SetNoBankValueFromReal(CommonPropertyHandle const& handle, double value) {
  return SetNoBankValue<T>(handle, TruncateReal(value));
}

}  // namespace zarn_configuration
