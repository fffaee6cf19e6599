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

 protected:
  bool Execute(DispatchEntry const& entry, InputStream& in, OutputStream& out) override;

 private:
  bool ExecuteAction(std::uint32_t code);

  CommonPropertyHandle& root_;
  WriteTable const& fixedValueRows_;
  CommonPropertyHandle* actions_[kActionCount] = {};
};

}  // namespace zarn_configuration
