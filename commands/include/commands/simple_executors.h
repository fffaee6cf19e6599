#pragma once
// The simple executors over the reader's settings tree: every command that sets fixed, listed,
// paired, text, list or parameter values. Most are rows of the write pattern; the rest have
// executors of their own.
#include <cstdint>

#include "commands/universal_command.h"

namespace zarn_configuration {

// The rows of the commands that only write values, sorted by code and sub-id.
WriteTable const& SimpleRows();

// Runs the simple executor of a code and sub-id inside the running command; false when it
// refuses its parameters or the pair has no simple executor.
bool ExecuteSimpleCommand(UniversalCommand& command, std::uint32_t code, std::uint32_t subId);

// Hooks the simple executors into a command set built over the reader's tree.
void InstallSimpleExecutors(UniversalCommand& command);

}  // namespace zarn_configuration
