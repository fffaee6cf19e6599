// The accented letters a dead key makes with its base characters, the same on every layout that
// has that dead key; a layout pairs each family with the key that is dead on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "devices/hid_layouts.h"

namespace hid_dead_keys {

struct Row {
  std::uint32_t codepoint;
  std::uint32_t base;
};
// Constant data, ready before any layout table is built from it.
struct Family {
  template <std::size_t N>
  constexpr Family(Row const (&rows)[N]) : rows(rows), count(N) {}  // NOLINT
  Row const* rows;
  std::size_t count;
};

constexpr Row kCircumflexRows[] = {{0x5E, 0x20}, {0xC2, 0x41}, {0xCA, 0x45}, {0xCE, 0x49},
                                   {0xD4, 0x4F}, {0xDB, 0x55}, {0xE2, 0x61}, {0xEA, 0x65},
                                   {0xEE, 0x69}, {0xF4, 0x6F}, {0xFB, 0x75}};
constexpr Row kGraveRows[] = {{0x60, 0x20}, {0xC0, 0x41}, {0xC8, 0x45}, {0xCC, 0x49}, {0xD2, 0x4F}, {0xD9, 0x55},
                              {0xE0, 0x61}, {0xE8, 0x65}, {0xEC, 0x69}, {0xF2, 0x6F}, {0xF9, 0x75}};
constexpr Row kTildeRows[] = {{0x7E, 0x20}, {0xC3, 0x41}, {0xD1, 0x4E}, {0xD5, 0x4F},
                              {0xE3, 0x61}, {0xF1, 0x6E}, {0xF5, 0x6F}};
constexpr Row kDiaeresisRows[] = {{0xA8, 0x20}, {0xC4, 0x41}, {0xCB, 0x45}, {0xCF, 0x49},
                                  {0xD6, 0x4F}, {0xDC, 0x55}, {0xE4, 0x61}, {0xEB, 0x65},
                                  {0xEF, 0x69}, {0xF6, 0x6F}, {0xFC, 0x75}, {0xFF, 0x79}};
constexpr Row kAcuteRows[] = {{0xB4, 0x20}, {0xC1, 0x41}, {0xC9, 0x45}, {0xCD, 0x49}, {0xD3, 0x4F},
                              {0xDA, 0x55}, {0xDD, 0x59}, {0xE1, 0x61}, {0xE9, 0x65}, {0xED, 0x69},
                              {0xF3, 0x6F}, {0xFA, 0x75}, {0xFD, 0x79}};
constexpr Row kCedillaRows[] = {{0xB8, 0x20}, {0xC7, 0x43}, {0xE7, 0x63}};

constexpr Family kCircumflex = kCircumflexRows, kGrave = kGraveRows, kTilde = kTildeRows,
                 kDiaeresis = kDiaeresisRows, kAcute = kAcuteRows, kCedilla = kCedillaRows;

struct DeadKey {
  HidBase::scan_kbd key;
  Family family;
  std::vector<std::uint32_t> except;  // letters the layout has keys of its own for
};

inline HidBase::DeadKeyMap Build(std::initializer_list<DeadKey> deadKeys) {
  HidBase::DeadKeyMap map;
  for (DeadKey const& d : deadKeys) {
    for (std::size_t i = 0; i < d.family.count; ++i) {
      Row const& row = d.family.rows[i];
      bool skipped = false;
      for (std::uint32_t e : d.except) skipped = skipped || e == row.codepoint;
      if (!skipped) map.emplace(row.codepoint, HidBase::scan_kbd_deadkey{d.key, row.base});
    }
  }
  return map;
}

}  // namespace hid_dead_keys
