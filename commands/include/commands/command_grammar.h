#pragma once
// The command set's grammar and dispatch over the constant tables; the executor bodies come from
// the derived class.
#include "commands/command_state.h"
#include "commands/command_tables.h"

namespace zarn_configuration {

class UniversalCommandGrammar : public CommonUniversalCommand {
 protected:
  bool CheckSubId(std::uint32_t code) override;
  unsigned CheckParameter(std::uint32_t code, std::uint32_t subId) override;
  // Finds the executor of the pair and runs it; false for a pair without one.
  bool ExecuteCommandId(InputStream& in, OutputStream& out, std::uint32_t code, std::uint32_t subId) override;

  virtual bool Execute(DispatchEntry const& entry, InputStream& in, OutputStream& out) = 0;
};

}  // namespace zarn_configuration
