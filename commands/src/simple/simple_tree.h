#pragma once
// What the simple executors share: the reader's settings tree reached from the command set's root,
// and the tables of settings per command (simple_rows.cpp, written from simple_rows.def).
#include <cstdint>

#include "commands/write_pattern.h"
#include "settings/tree/handles.h"

namespace zarn_configuration {
namespace simple {

using Tree = configuration::Handle;
inline Tree& T(CommonPropertyHandle& root) { return static_cast<Tree&>(root); }

// The one setting a command of a family writes, found by the command's packed code.
struct CodedSetting {
  std::uint32_t code;
  SettingAccessor setting;
};

// Rows of every command that only writes values, sorted by code and sub-id.
extern WriteTable const kSimpleRows;

// The prefixes and the suffixes of the three DataBar codes, set together.
extern SettingAccessor const kDataBarPrefixes[3];
extern SettingAccessor const kDataBarSuffixes[3];

// The per-symbology prefixes and suffixes, in the order of the tree.
extern SettingAccessor const kPrefixes[69];
extern SettingAccessor const kSuffixes[69];
// The fixed-length lists that the all-symbology length commands set, in the order of the tree.
extern SettingAccessor const kFixedLengthLists[40];

// Sorted by code: the text of each prefix or suffix command, the eight-character text of each
// common text and infix command, the character-kind list of each OCR
// font command and the fixed-length list of each single-symbology length command.
extern CodedSetting const kTexts[124];
extern CodedSetting const kLongTexts[3];
extern CodedSetting const kKindLists[6];
extern CodedSetting const kLengthLists[32];

}  // namespace simple
}  // namespace zarn_configuration
