// What the tree tests share: one settings object over the real tree, path lookup, JSON text of a
// handle and the kind of a handle as its behaviour shows it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "settings/tree/handles.h"

namespace tree_test {

using namespace zarn_configuration;
using Instance = SettingsInstance<configuration::Handle>;

// Built once per test program; too large for the stack.
Instance& Settings();

// The handle at a path such as "/code/upc_a", or nullptr when the path names nothing.
CommonPropertyHandle* Find(char const* path);

// Reads one JSON value into the handle, as the import and the word commands do.
bool ReadJson(CommonPropertyHandle& handle, char const* json, ReadFlag flags);

// What Write puts out for the handle (its value, or the object of a node).
std::string Json(CommonPropertyHandle const& handle, WriteFlag flags);

// "node" or "property", then the kind: banked, no-bank, hidden, no-bank-hidden, volatile, action.
struct Kind {
  bool node;
  std::string kind;
};
Kind KindOf(CommonPropertyHandle const& handle);

std::vector<CommonPropertyHandle*> Children(CommonPropertyHandle const& node);
std::vector<std::string> ChildKeys(char const* path);

}  // namespace tree_test
