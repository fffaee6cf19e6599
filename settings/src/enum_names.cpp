/*
 * Converts enumeration settings between stored numbers and JSON names by linear search of a name
 * table, and lists the names as the choices. ValueIO picks the table through NamesOf and calls
 * these methods; the tables are read-only, but reading goes through the shared json::buffer.
 */
#include "settings/enum_names.h"

#include <cstring>

#include "settings/json.h"

namespace zarn_configuration {

bool EnumNames::Write(OutputStream& out, unsigned int value) const {
  for (unsigned i = 0; i < count_; ++i) {
    // The first entry with the value wins, so if two names shared a number only the earlier one
    // would be written.
    if (names_[i].value == value) return json::WriteString(out, names_[i].name);
  }
  // Nothing has been written at this point, which lets the array writer put null in place of an
  // element without a name.
  return false;
}

bool EnumNames::Read(PeekTakeInputStream& in, unsigned int& value) const {
  // The text stays in the shared buffer during the search, so no other JSON read may run before
  // the loop ends.
  if (!json::ReadCString(in, json::buffer, json::capacity)) return false;
  for (unsigned i = 0; i < count_; ++i) {
    if (std::strcmp(json::buffer, names_[i].name) == 0) {
      value = names_[i].value;
      return true;
    }
  }
  // An unknown name has already been consumed from the input, but value is untouched.
  return false;
}

bool EnumNames::WriteChoices(OutputStream& out) const {
  json::Write(out, json::kBeginArray);
  for (unsigned i = 0; i < count_; ++i) {
    // The separator goes before every element but the first, so an empty table gives a well-formed
    // empty array.
    if (i != 0) json::Write(out, json::kValueSeparator);
    json::WriteString(out, names_[i].name);
  }
  return json::Write(out, json::kEndArray);
}

}  // namespace zarn_configuration
