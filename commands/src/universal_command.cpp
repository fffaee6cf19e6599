#include "commands/universal_command.h"

#include <cstring>

#include "commands/evaluator.h"
#include "commands/parameter_codes.h"
#include "commands/command_code.h"

namespace zarn_configuration {

namespace {


struct Action {
  std::uint32_t code;
  char const* path;
};

// Commands that only fire an action of the tree; its observers do the work.
constexpr Action kActions[] = {
    {Code("Z2"), "save"},
    {Code("BRC"), "set_default_all_bank"},
    {Code("XU8"), "measure_read_rate_count_one_scan"},
    {Code("XU9"), "measure_read_rate_count_one_decode"},
    {Code(".V"), "measure_read_rate_v"},
    {Code(".W"), "measure_read_rate_w"},
    {Code("XUA"), "measure_symbol_location"},
};

}  // namespace

static_assert(sizeof kActions / sizeof kActions[0] == UniversalCommand::kActionCount, "one handle per action");

UniversalCommand::UniversalCommand(CommonPropertyHandle& root, WriteTable const& fixedValueRows)
    : root_(root), fixedValueRows_(fixedValueRows) {}

void UniversalCommand::SaveParameter(unsigned area, unsigned reader) {
  ParameterReader const& source = Parameter(reader);
  SavedParameterArea& target = savedParameters[area];
  target.count = source.Count();
  std::memcpy(target.values, source.Values(), sizeof target.values);
  target.number = source.Number();
}

bool UniversalCommand::ExecuteAction(std::uint32_t code) {
  if (code == Code("ED0") || code == Code("ED1")) {
    // A quoted text fills the parameter whatever its length: a text the scripts cannot hold is
    // refused here rather than kept for a later command that would then change nothing.
    ParameterSchema const* schema = FindParameterSchema(code, 0);
    if (schema == nullptr || Parameter(0).Count() > schema->parameters[0].maximumCount) return false;
    SaveParameter(code == Code("ED0") ? 0 : 1, 0);
    return true;
  }
  for (unsigned i = 0; i < kActionCount; ++i) {
    if (kActions[i].code != code) continue;
    if (actions_[i] == nullptr) {  // found once; the tree never changes
      MemoryInputStream path(kActions[i].path, static_cast<unsigned>(std::strlen(kActions[i].path)));
      PeekTakeInputStream in(path);
      actions_[i] = root_.Move(in);
    }
    if (actions_[i] == nullptr || actions_[i] == &root_.Manager().Null()) return true;  // nothing to fire
    // Fired as the word command fires it: the action itself says whether a refusing observer fails
    // the command (saving that could not be done) or not.
    MemoryInputStream none("", 0);
    PeekTakeInputStream in(none);
    return actions_[i]->Read(in, kReadAction);
  }
  return false;
}

bool UniversalCommand::Execute(DispatchEntry const& entry, InputStream&, OutputStream&) {
  switch (entry.family) {
    case ExecutorFamily::kAction:
      return ExecuteAction(entry.code);
    case ExecutorFamily::kFixedValue: {
      WriteRow const* row = fixedValueRows_.Find(entry.code, entry.subId);
      if (row != nullptr) return ExecuteWrites(root_, *this, row->steps, row->count);
      return hook_ != nullptr && hook_(*this, entry.code, entry.subId);
    }
    case ExecutorFamily::kSetter:
    case ExecutorFamily::kOtherShare:
      return hook_ != nullptr && hook_(*this, entry.code, entry.subId);
    case ExecutorFamily::kComposite:
      return compositeHook_ != nullptr && compositeHook_(*this, entry.code, entry.subId);
    default:
      // Executors of families not built yet fail, so their codes reach the undefined-command
      // executor.
      return false;
  }
}

}  // namespace zarn_configuration
