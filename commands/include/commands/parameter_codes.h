#pragma once
// The vocabulary of command tokens: packed codes, parameter codes and number tokens.
#include <cstdint>

namespace zarn_configuration {

// Packs up to four token bytes big-endian. Each byte counts as a signed 8-bit number, so a byte of
// 0x80 or more sets every bit above it and no known code can contain one.
std::uint32_t PackCode(char const* bytes, unsigned length);

// Parameter code to parameter byte (0x80-0xFF come out sign-extended to 32 bits).
bool CheckParameterCode(std::uint32_t packedCode, std::uint32_t& parameterByte);

// Number token: at least two characters, decimal digits or "$" and upper-case hexadecimal digits.
bool CheckNumericalToken(char const* chars, unsigned length, unsigned long long& value);

}  // namespace zarn_configuration
