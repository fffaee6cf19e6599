// The names of enumeration values: the only JSON form of an enumeration.
#pragma once

#include "settings/streams.h"

namespace zarn_configuration {

struct EnumName {
  unsigned int value;
  char const* name;
};

// The names of one enumeration in listing order.
class EnumNames {
 public:
  template <unsigned N>
  constexpr EnumNames(EnumName const (&names)[N]) : names_(names), count_(N) {}
  // The value's name as a JSON string; false, writing nothing, for a value without a name.
  bool Write(OutputStream& out, unsigned int value) const;
  // One JSON string that must equal a name exactly.
  bool Read(PeekTakeInputStream& in, unsigned int& value) const;
  // The JSON array of all names in listing order.
  bool WriteChoices(OutputStream& out) const;
  unsigned Count() const { return count_; }
  EnumName const& operator[](unsigned index) const { return names_[index]; }

 private:
  EnumName const* names_;
  unsigned count_;
};

}  // namespace zarn_configuration
