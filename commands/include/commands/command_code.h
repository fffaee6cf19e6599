#pragma once
// A command's code as the dispatcher packs it: its two or three letters, first letter highest.
#include <cstdint>

namespace zarn_configuration {

constexpr std::uint32_t Code(char const (&text)[3]) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 8) |
         static_cast<unsigned char>(text[1]);
}
constexpr std::uint32_t Code(char const (&text)[4]) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8) |
         static_cast<unsigned char>(text[2]);
}

}  // namespace zarn_configuration
