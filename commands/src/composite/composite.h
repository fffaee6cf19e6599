#pragma once
// What the composite executors share: the running command, writes whose bank form follows the
// setting's own kind, and the shooting modes by number.
#include <cstdint>

#include "commands/composite_executors.h"
#include "commands/setters.h"
#include "commands/simple_executors.h"
#include "simple_tree.h"
#include "commands/command_code.h"

namespace zarn_configuration {
namespace composite {

using Tree = configuration::Handle;
using BankedMode = configuration::shooting::for_decoding_a_fast_moving_symbol_without_light::AbstractHandle;
using NoBankMode = configuration::shooting::for_monitoring_focus::AbstractHandle;

// A two-digit sub-id as the dispatcher packs it (each digit d as the nibble d + 3).
constexpr std::uint32_t SubId(char const (&digits)[3]) {
  return (static_cast<std::uint32_t>(digits[0] - '0' + 3) << 4) | static_cast<std::uint32_t>(digits[1] - '0' + 3);
}

// The view of one running command that the executors need.
struct Command {
  UniversalCommand& command;
  Tree& tree;
  CommonPropertyHandle& root;
  std::uint32_t code;   // the command being run, for executors shared by a table of codes
  std::uint32_t subId;

  long long Number(unsigned i) const { return command.Parameter(i).Number(); }
  unsigned Count(unsigned i) const { return command.Parameter(i).Count(); }
  long long const* Values(unsigned i) const { return command.Parameter(i).Values(); }
  // Another executor (composite or simple) inside this command's transaction.
  bool Run(std::uint32_t code, std::uint32_t subId = 0) const;
};

using Executor = bool (*)(Command const&);
struct ExecutorRow {
  std::uint32_t code;
  std::uint32_t subId;
  Executor execute;
};
struct ExecutorRows {
  ExecutorRow const* rows;
  unsigned count;
};

// The executors of each source file.
ExecutorRows SelectionExecutors();
ExecutorRows TextExecutors();
ExecutorRows PresetExecutors();
ExecutorRows DirectInputExecutors();

// One write in the form the setting's kind asks: banked settings into the current image, no-bank
// ones into all eight banks.
inline bool Put(CommonPropertyHandle const& setting, unsigned long long value) {
  return WriteValue(setting, false, value);
}
inline bool Put(NoBankCommonPropertyHandle const& setting, unsigned long long value) {
  return WriteValue(setting, true, value);
}
inline bool PutReal(CommonPropertyHandle const& setting, double value) {
  return SetBankedValueFromReal<unsigned int>(setting, value);
}
inline bool PutReal(NoBankCommonPropertyHandle const& setting, double value) {
  return SetNoBankValueFromReal<unsigned int>(setting, value);
}

// Element i of a text or list setting, in the setting's own form.
template <class S>
bool PutElement(CommonPropertyHandle const& list, unsigned i, unsigned long long value) {
  return WriteElement(list, ElementAddress<S>(list, i), sizeof(typename SettingShape<S>::Element), value, false);
}
template <class S>
bool PutElement(NoBankCommonPropertyHandle const& list, unsigned i, unsigned long long value) {
  return WriteElement(list, ElementAddress<S>(list, i), sizeof(typename SettingShape<S>::Element), value, true);
}
// The count or length word of a list or text, in the setting's own form.
inline bool PutCount(CommonPropertyHandle const& list, unsigned n) {
  return WriteElement(list, list.Address(), sizeof(unsigned int), n, false);
}
inline bool PutCount(NoBankCommonPropertyHandle const& list, unsigned n) {
  return WriteElement(list, list.Address(), sizeof(unsigned int), n, true);
}

// The setting's value in the factory-default image, written with the setting's own form.
bool Restore(CommonPropertyHandle const& setting);

// The four digits E M M M of a value as M x 10^(E-2).
double ExponentForm(unsigned value);

// The shooting modes numbered in tree order; 13 of the 21 keep one value per bank.
constexpr unsigned kModes = 21;
constexpr unsigned kBankedModes[13] = {0, 1, 2, 3, 4, 5, 8, 9, 11, 13, 14, 15, 20};
bool IsNoBankMode(unsigned n);
CommonPropertyHandle& ModeNode(Tree& tree, unsigned n);

// Calls f with mode n's node as its own class; false for a number that names no mode.
template <class F>
bool OnMode(Tree& tree, unsigned long long n, F&& f) {
  if (n >= kModes) return false;
  CommonPropertyHandle& node = ModeNode(tree, static_cast<unsigned>(n));
  if (IsNoBankMode(static_cast<unsigned>(n))) return f(static_cast<NoBankMode&>(node));
  return f(static_cast<BankedMode&>(node));
}

// Calls f with each of the 13 banked modes in tree order, stopping at a failed write.
template <class F>
bool OnBankedModes(Tree& tree, F&& f) {
  for (unsigned n : kBankedModes) {
    if (!f(static_cast<BankedMode&>(ModeNode(tree, n)))) return false;
  }
  return true;
}

}  // namespace composite
}  // namespace zarn_configuration
