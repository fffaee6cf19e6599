/*
 * Clears, copies and fills a decoded label; assignment and outside callers add bytes through the
 * same bounded Append.
 */
#include "core/decoded_label.h"

namespace DEC2DZarn {

void DecodedLabel::Reset() {
  identifier = CommonSymbologyIdentifier(SYMBOLOGY_NONE);
  dataStack.Clear();
  for (Point& p : region.corner) p = Point{0, 0};
  structuredAppend = tagStructuredAppend{0, 0, 0, 0};
  tuningResult.valid = false;
  moduleCount = 0;
  reserved = 0;
  negative = false;
}

DecodedLabel& DecodedLabel::operator=(const DecodedLabel& other) {
  // Without this, clearing dataStack would drop the bytes about to be copied.
  if (this == &other) return *this;
  identifier = other.identifier;
  dataStack.Clear();
  Append(other.data, other.DataLength());
  region = other.region;
  structuredAppend = other.structuredAppend;
  tuningResult = other.tuningResult;
  moduleCount = other.moduleCount;
  reserved = other.reserved;
  negative = other.negative;
  return *this;
}

bool DecodedLabel::Append(const char* bytes, unsigned length) {
  // All or nothing: the check covers the unguarded pushes below, and subtracting avoids the wrap
  // that count + length could have.
  if (length > dataStack.Capacity() - dataStack.Count()) return false;
  for (unsigned i = 0; i < length; ++i) dataStack.PushUnguarded(bytes[i]);
  return true;
}

}  // namespace DEC2DZarn
