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

// One element of a text or list, through a transient handle under the property.
bool WriteElement(CommonPropertyHandle const& property, int address, unsigned width, unsigned long long value);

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

// Field address of character i of a text, or of element i of a list.
template <unsigned N>
int CharacterAddress(CommonPropertyHandle const& text, unsigned i) {
  using Text = string_t<N>;
  return text.Address() + static_cast<int>(offsetof(Text, codes) + i * sizeof(unsigned int));
}
template <class T, unsigned N>
int ElementAddress(CommonPropertyHandle const& list, unsigned i) {
  using List = Array<T, N>;
  return list.Address() + static_cast<int>(offsetof(List, elements) + i * sizeof(T));
}

// Clears the characters from n on, then stores n as the length.
template <unsigned N>
bool SetLength(CommonPropertyHandle const& text, unsigned n) {
  if (n > N) return false;
  for (unsigned i = n; i < N; ++i) {
    if (!WriteElement(text, CharacterAddress<N>(text, i), sizeof(unsigned int), 0)) return false;
  }
  return WriteElement(text, text.Address(), sizeof(unsigned int), n);
}

// Characters from 64-bit parameter values (their low 32 bits); a count above N changes nothing.
template <unsigned N>
bool SetFromParameter(CommonPropertyHandle const& text, long long const* values, unsigned n) {
  if (n > N) return false;
  for (unsigned i = 0; i < n; ++i) {
    std::uint32_t const code = static_cast<std::uint32_t>(values[i]);
    if (!WriteElement(text, CharacterAddress<N>(text, i), sizeof(unsigned int), code)) return false;
  }
  return SetLength<N>(text, n);
}

// Characters from a zero-terminated text, bytes taken as signed; a text above N changes nothing.
template <unsigned N>
bool SetFromText(CommonPropertyHandle const& text, char const* bytes) {
  unsigned n = 0;
  while (bytes[n] != '\0') ++n;
  if (n > N) return false;
  for (unsigned i = 0; i < n; ++i) {
    std::uint32_t const code = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(bytes[i])));
    if (!WriteElement(text, CharacterAddress<N>(text, i), sizeof(unsigned int), code)) return false;
  }
  return SetLength<N>(text, n);
}

// Clears the elements from n on, then stores n as the count.
template <class T, unsigned N>
bool SetCount(CommonPropertyHandle const& list, unsigned n) {
  if (n > N) return false;
  for (unsigned i = n; i < N; ++i) {
    if (!WriteElement(list, ElementAddress<T, N>(list, i), sizeof(T), 0)) return false;
  }
  return WriteElement(list, list.Address(), sizeof(unsigned int), n);
}

// Elements from values of the list's own type, then the count.
template <class T, unsigned N>
bool SetArray(CommonPropertyHandle const& list, T const* values, unsigned n) {
  static_assert(std::is_integral<T>::value || std::is_enum<T>::value, "scalar elements");
  if (n > N) return false;
  for (unsigned i = 0; i < n; ++i) {
    if (!WriteElement(list, ElementAddress<T, N>(list, i), sizeof(T), static_cast<unsigned long long>(values[i])))
      return false;
  }
  return SetCount<T, N>(list, n);
}

// A list of 16-bit entries from a source of the same layout.
inline bool SetArray(CommonPropertyHandle const& list, Array<unsigned short, 16u> const& source) {
  return SetArray<unsigned short, 16u>(list, source.elements, source.count);
}

// A list of texts from n source texts; an entry whose source is too long keeps its text.
bool SetArray(CommonPropertyHandle const& list, string_t<64u> const* sources, unsigned n);

}  // namespace zarn_configuration
