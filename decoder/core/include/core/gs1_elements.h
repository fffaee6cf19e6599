// GS1 element strings as the GS1 symbologies carry them: application identifiers written as digits,
// each followed by its data, FNC1 as GS after a field of variable length. A decoder that reads such
// data checks it here before it sends it as GS1: bits that decode to identifiers that exist in no
// form, or to data of the wrong length or kind, are a misread, not a label.
#pragma once

#include <cstdint>

#include "core/gs1_ai_table.h"

namespace DEC2DZarn {

// The identifier at the start of text (n bytes), and its length in digits (a point digit not
// counted); null when no identifier of the table starts there.
const Gs1Ai* FindGs1Ai(const char* text, unsigned n, unsigned& aiLength);

// The length of the identifiers that start with the two digits at text (n bytes), or 0 when no
// identifier of the table starts with them. GS1 gives all identifiers that share their first two
// digits one length.
unsigned Gs1AiFamilyLength(const char* text, unsigned n);

// What text (n bytes, not empty) is: no run of element strings; one that holds an identifier the
// table lacks; or one of the table's identifiers only, each with data of its length and kind. GS, or
// `separator` when nonzero, ends a field of variable length (held to its leading fixed fields and to
// some data, unless the table lets it be left out); a field of fixed length may also be followed by one.
// An identifier the table lacks passes when its first two digits are those of identifiers of the
// table, its digits (that family's length) are digits, and data follows up to a separator or the
// end: an edition newer than the table's may have added it.
enum class Gs1Elements : std::uint8_t { kNone, kWithUnknown, kKnown };
Gs1Elements CheckGs1ElementStrings(const char* text, unsigned n, char separator = 0);

inline bool IsGs1ElementStrings(const char* text, unsigned n, char separator = 0) {
  return CheckGs1ElementStrings(text, n, separator) != Gs1Elements::kNone;
}

}  // namespace DEC2DZarn
