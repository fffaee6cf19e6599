#pragma once
// The command set: grammar, dispatch and the executors built so far, with the saved parameter
// areas that some commands leave for later ones.
#include "commands/command_grammar.h"
#include "commands/write_pattern.h"
#include "settings/settings.h"

namespace zarn_configuration {

// A copy of one parameter reader: what "ED0", "ED1", "DE5" and "EAV" keep for later commands.
struct SavedParameterArea {
  unsigned count;
  long long values[ParameterReader::kCapacity];
  long long number;
};

class UniversalCommand : public UniversalCommandGrammar {
 public:
  static constexpr unsigned kSavedAreas = 5;
  static constexpr unsigned kActionCount = 7;

  explicit UniversalCommand(CommonPropertyHandle& root, WriteTable const& fixedValueRows = FixedValueRows());

  CommonPropertyHandle& Root() const { return root_; }
  // Stores parameter reader `reader` into saved area `area`.
  void SaveParameter(unsigned area, unsigned reader);

  SavedParameterArea savedParameters[kSavedAreas] = {};

  // Executors kept with the tree they write join through this hook: it runs the commands of the
  // setter and other-share families, and fixed-value commands without a row here.
  using ExecutorHook = bool (*)(UniversalCommand& command, std::uint32_t code, std::uint32_t subId);
  void SetExecutorHook(ExecutorHook hook) { hook_ = hook; }
  // The executors of the composite family (group selections, resets, presets, direct input).
  void SetCompositeHook(ExecutorHook hook) { compositeHook_ = hook; }

 protected:
  bool Execute(DispatchEntry const& entry, InputStream& in, OutputStream& out) override;

 private:
  bool ExecuteAction(std::uint32_t code);

  CommonPropertyHandle& root_;
  WriteTable const& fixedValueRows_;
  CommonPropertyHandle* actions_[kActionCount] = {};
  ExecutorHook hook_ = nullptr;
  ExecutorHook compositeHook_ = nullptr;
};

}  // namespace zarn_configuration
