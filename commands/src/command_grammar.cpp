/*
 * Connects the reading of a command to the command tables: a code first selects its sub-id digits,
 * then its parameter readers, then its executor, and the tables decide each step.
 */
#include "commands/command_grammar.h"

namespace zarn_configuration {

bool UniversalCommandGrammar::CheckSubId(std::uint32_t code) {
  SubIdSchema const* schema = FindSubIdSchema(code);
  if (schema == nullptr) return false;
  SubIdReaderRef().Initialize(schema->minimumDigits, schema->maximumDigits, schema->allowed, schema->allowedCount);
  return true;
}

unsigned UniversalCommandGrammar::CheckParameter(std::uint32_t code, std::uint32_t subId) {
  ParameterSchema const* schema = FindParameterSchema(code, subId);
  // No schema means no parameters, so the command is ready as it stands.
  if (schema == nullptr) return 0;
  for (unsigned i = 0; i < schema->count; ++i) {
    ParameterShape const& shape = schema->parameters[i];
    if (shape.text) {
      Reader(i).Initialize(shape.minimumCount, shape.maximumCount);
    } else {
      Reader(i).Initialize(shape.minimumCount, shape.maximumCount, false, shape.minimumValue, shape.maximumValue,
                           shape.initialNumber);
    }
  }
  return schema->count;
}

bool UniversalCommandGrammar::ExecuteCommandId(InputStream& in, OutputStream& out, std::uint32_t code,
                                               std::uint32_t subId) {
  DispatchEntry const* entry = FindDispatchEntry(code, subId);
  // A kNoExecutor entry is a known command that still reports failure here, after its sub-id and
  // parameters were read.
  if (entry == nullptr || entry->family == ExecutorFamily::kNoExecutor) return false;
  return Execute(*entry, in, out);
}

}  // namespace zarn_configuration
