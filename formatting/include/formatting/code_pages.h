// Character sets of the HID keyboard output: the code page setting's and the ECI escapes' iconv
// names, and the conversion of bytes into Unicode code points.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zarn {

struct ToIconvName {
  // Value of `character_conversion/ccl_source` to iconv name (17 entries).
  static std::map<int, std::string> const& ccl_to_name();
  // ECI escape text (a backslash and six digits) to iconv name (29 entries).
  static std::map<std::string, std::string> const& eci_to_name();
  // Unknown values fall back to Windows-1252.
  static std::string const& ForCcl(int value);
  static std::string const& ForEci(std::string const& escape);
};

// Converts bytes of the named character set into code points through iconv. Bytes it cannot
// convert are skipped and a truncated sequence at the end is dropped; false only when the
// converter cannot be opened or reports another error. codePoints receives what was produced.
bool ConvertCharsetToCodePoints(std::string const& charset, std::vector<unsigned char> const& bytes,
                                std::vector<std::uint32_t>& codePoints);

// Whether bytes[i..] starts an ECI escape: a backslash and six decimal digits.
bool IsEciEscapeAt(unsigned char const* bytes, std::size_t length, std::size_t i);

}  // namespace zarn
