#pragma once
// The constant grammar of the command set: which sub-ids and parameters each code takes, and which
// executor each pair of code and sub-id reaches.
#include <cstdint>

namespace zarn_configuration {

struct SubIdSchema {
  std::uint32_t code;
  unsigned minimumDigits;
  unsigned maximumDigits;
  unsigned const* allowed;  // encoded sub-ids; 0 means the sub-id may be left out
  unsigned allowedCount;
};

struct ParameterShape {
  bool text;
  unsigned minimumCount;
  unsigned maximumCount;
  long long minimumValue;
  long long maximumValue;
  long long initialNumber;
};

struct ParameterSchema {
  unsigned count;
  ParameterShape parameters[5];
};

// Which body carries a command out. The families whose rows are not in this library yet answer
// false, so their codes reach the undefined-command executor.
enum class ExecutorFamily : std::uint8_t {
  kAction,      // fires an action of the tree
  kNoExecutor,  // has a schema, always fails
  kFixedValue,  // rows of the write pattern
  kSetter,      // texts, lists and parameter values
  kOtherShare,  // further simple executors
  kComposite,   // group commands
};

struct DispatchEntry {
  std::uint32_t code;
  std::uint32_t subId;
  ExecutorFamily family;
};

// Binary search over a table sorted by code, then sub-id.
template <typename T>
T const* FindSorted(T const* table, unsigned count, std::uint32_t code, std::uint32_t subId) {
  unsigned low = 0;
  unsigned high = count;
  while (low < high) {
    unsigned const mid = (low + high) / 2;
    if (table[mid].code < code || (table[mid].code == code && table[mid].subId < subId)) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low < count && table[low].code == code && table[low].subId == subId ? &table[low] : nullptr;
}

SubIdSchema const* FindSubIdSchema(std::uint32_t code);
ParameterSchema const* FindParameterSchema(std::uint32_t code, std::uint32_t subId);
// The executor of a pair: a code without sub-ids ignores the sub-id value. Null when none.
DispatchEntry const* FindDispatchEntry(std::uint32_t code, std::uint32_t subId);

// The whole tables, sorted by code and sub-id (for checks).
DispatchEntry const* DispatchTable(unsigned& count);
SubIdSchema const* SubIdTable(unsigned& count);

}  // namespace zarn_configuration
