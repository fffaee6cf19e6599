#include "commands/composite_executors.h"

#include <cmath>

#include "composite.h"

namespace zarn_configuration {
namespace composite {

namespace {

ExecutorRows (*const kSources[])() = {SelectionExecutors, TextExecutors, PresetExecutors, DirectInputExecutors};

Executor Find(std::uint32_t code, std::uint32_t subId) {
  for (auto source : kSources) {
    ExecutorRows const rows = source();
    for (unsigned i = 0; i < rows.count; ++i) {
      if (rows.rows[i].code == code && rows.rows[i].subId == subId) return rows.rows[i].execute;
    }
  }
  return nullptr;
}

}  // namespace

bool Command::Run(std::uint32_t otherCode, std::uint32_t otherSubId) const {
  if (Executor e = Find(otherCode, otherSubId)) return e(Command{command, tree, root, otherCode, otherSubId});
  return ExecuteSimpleCommand(command, otherCode, otherSubId);
}

bool Restore(CommonPropertyHandle const& setting) {
  bool const noBank = false;  // every setting a reset covers is banked
  return WriteBytes(setting, noBank, setting.CalcTempDefaultAddress(setting.Address()));
}

double ExponentForm(unsigned value) {
  double const mantissa = static_cast<double>(value % 1000);
  int const exponent = static_cast<int>(value / 1000);
  // M x 10^E is exact in a double and so is its division by 100 up to the last bit: the
  // truncation of the quotient cannot step across an integer, whatever the platform.
  return mantissa * std::pow(10.0, exponent) / 100.0;
}

bool IsNoBankMode(unsigned n) {
  switch (n) {
    case 6:
    case 7:
    case 10:
    case 12:
    case 16:
    case 17:
    case 18:
    case 19:
      return true;
    default:
      return false;
  }
}

CommonPropertyHandle& ModeNode(Tree& tree, unsigned n) {
  // the shooting node lists its result setting first, then the 21 modes
  return *tree.shooting.GetChildHandle(1 + n);
}

}  // namespace composite

bool ExecuteCompositeCommand(UniversalCommand& command, std::uint32_t code, std::uint32_t subId) {
  CommonPropertyHandle& root = command.Root();
  composite::Command const c{command, simple::T(root), root, code, subId};
  composite::Executor const e = composite::Find(code, subId);
  return e != nullptr && e(c);
}

bool HasCompositeExecutor(std::uint32_t code, std::uint32_t subId) { return composite::Find(code, subId) != nullptr; }

void InstallCompositeExecutors(UniversalCommand& command) { command.SetCompositeHook(ExecuteCompositeCommand); }

}  // namespace zarn_configuration
