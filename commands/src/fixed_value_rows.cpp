// The rows of the commands that only set values: one row per code and sub-id, its writes in
// order, sorted by code and then sub-id (the lookup is a binary search). A command whose row is
// not here fails, so its code reaches the undefined-command executor.
#include "commands/write_pattern.h"

namespace zarn_configuration {

WriteTable const& FixedValueRows() {
  static WriteTable const table{nullptr, 0};
  return table;
}

}  // namespace zarn_configuration
