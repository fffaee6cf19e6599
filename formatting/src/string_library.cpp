/*
 * Renders characters as bytes and integers as fixed-width fields. Print builds the field in a
 * string, and Insert runs Print into a local buffer before opening a gap in the target.
 */
#include "formatting/string_library.h"

namespace zarn_string_library {

bool GetCString(Character const& c, char* buf, unsigned len, unsigned& n) {
  return c.GetEntityOutputBytes(reinterpret_cast<unsigned char*>(buf), len, &n, FormatSpecifier());
}

unsigned GetCStringLength(Character const& c) { return c.GetEntityByteCount(FormatSpecifier()); }

bool NumericFormat::Print(int value, String<Character>& out) const {
  // Width is clamped to 1 through 8, which keeps text[8] in bounds.
  const unsigned d = digits < 1 ? 1 : digits > 8 ? 8 : digits;
  auto put = [&out](std::uint32_t v) { return out.Concat(DecodeDataByte::Of(v)); };
  const std::uint32_t bits = static_cast<std::uint32_t>(value);
  if (!ascii) {
    for (unsigned i = 0; i < d; ++i) {
      // Raw bytes come from the 32-bit pattern; positions past the fourth are zero, even for
      // negative values.
      const unsigned k = bigEndian ? d - 1 - i : i;
      if (!put(k < 4 ? (bits >> (8 * k)) & 0xFFu : 0u)) return false;
    }
    return true;
  }
  if (sign && !put(value < 0 ? '-' : '+')) return false;
  // Widening before negation keeps INT_MIN from overflowing.
  std::uint64_t magnitude = value < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value))
                                      : static_cast<std::uint64_t>(value);
  const unsigned base = hex ? 16 : 10;
  char text[8];
  // Filled from the right, keeping the low digits: 12345 at width 3 gives 345, and 42 at width 4
  // gives 0042.
  for (unsigned i = 0; i < d; ++i) {
    const unsigned digit = static_cast<unsigned>(magnitude % base);
    text[d - 1 - i] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
    magnitude /= base;
  }
  for (unsigned i = 0; i < d; ++i)
    if (!put(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

bool NumericFormat::Insert(int value, SubString<Character>& sub, unsigned index) const {
  // Eight digits plus a sign need nine places.
  Character printed[10];
  String<Character> local(printed, 10);
  if (!Print(value, local)) return false;
  if (index > sub.Length() || !sub.Open(index, local.Length())) return false;
  for (unsigned i = 0; i < local.Length(); ++i) sub.At(index + i) = local.At(i);
  return true;
}

}  // namespace zarn_string_library
