// The settings library: one typed tree of settings over ten images of one settings record
// (factory default, custom default, banks 0-7), changed in transactions that observers may refuse,
// read and written as JSON, saved and loaded as JSON lines. Not re-entrant: callers serialise.
//
// How a settings tree is declared
// -------------------------------
// Each node is a record type `Struct` (one member per child that has a value, in child order) and
// a handle class deriving from the node's kind (CommonPropertyHandle, NoBankCommonPropertyHandle,
// HiddenCommonPropertyHandle or NoBankHiddenCommonPropertyHandle) whose members are the children's
// handles, built from the parent and a key:
//
//   namespace node {
//   struct Struct { bool enable; string_t<4u> prefix; };
//   class AbstractHandle : public CommonPropertyHandle {
//    public:
//     AbstractHandle(ConfigurationManager& m, Struct const& r, char const* key, CommonPropertyHandle const* parent)
//         : CommonPropertyHandle(m, key, parent, &r, sizeof r),
//           enable(m, "enable", this, &r.enable), prefix(m, "prefix", this, &r.prefix), fire(m, "fire", this) {}
//     CommonPropertyHandle* GetChildHandle(unsigned i) const override { return PickChild(i, enable, prefix, fire); }
//     PropertyHandle<bool> enable;
//     PropertyHandle<string_t<4u>> prefix;
//     VolatilityPropertyHandle<void> fire;  // an action: no member in Struct
//                                           // (save and load: built with ActionRefusal::kFails)
//   };
//   }
//
// A child node is a member of the node's class built with (m, r.child, "child", this). Record
// members are addressed in the factory-default image, so `r` is always the record inside image 0.
// The root class has in addition:
//   - the constructor Root(ConfigurationManager&, Root::Struct*),
//   - a static `void SetFactoryDefaults(Root::Struct&)` that writes every non-zero default into a
//     zero-filled record,
//   - as the first member of Root::Struct, the no-bank `unsigned int bank`.
// Exactly one translation unit of a program registers its tree with ZARN_SETTINGS_TREE(Root): it
// defines GetCommandSystem(), which builds images, tree and manager on first use. A test can also
// build a private SettingsInstance<Root> and drive it through the ConfigurationManager& overloads.
//
// How a change is written (every writer, in every folder)
// --------------------------------------------------------
// Backup(noBank) on the property's handle; when it answers false the write must be refused (the
// undo stack is full and the transaction will fail whole). Store at CalcAddress, and for a no-bank
// property also at CalcBankAddress of banks 0-7 while GetBank() is 0-7. UpdateAll(). Then one
// commit: Update(), or a commit of one's own that treats Backups().Overflowed() as a refusal.
#pragma once

#include <cstddef>

#include "settings/enum_names.h"
#include "settings/handles.h"
#include "settings/json.h"
#include "settings/observer.h"
#include "settings/streams.h"
#include "settings/values.h"

namespace zarn_configuration {

// The command language hangs its evaluator here (it lives in a library above this one).
class CommandEvaluator {
 public:
  virtual void Evaluate(PeekTakeInputStream& in, OutputStream& out) = 0;

 protected:
  ~CommandEvaluator() = default;
};

class CommandSystem : public ConfigurationManager {
 public:
  using ConfigurationManager::ConfigurationManager;
  void AttachEvaluator(CommandEvaluator& evaluator) { evaluator_ = &evaluator; }
  CommandEvaluator* Evaluator() const { return evaluator_; }
  // Runs the attached evaluator over the input; without one the input is left unread.
  void Evaluate(InputStream& in, OutputStream& out);

 private:
  CommandEvaluator* evaluator_ = nullptr;
};

// The images, the manager and the tree of one settings library.
template <class Root>
class SettingsInstance {
 public:
  using Struct = typename Root::Struct;
  static_assert(offsetof(Struct, bank) == 0, "the record starts with the no-bank bank number");

  SettingsInstance()
      : images_{}, system_(reinterpret_cast<unsigned char*>(images_), sizeof(Struct)), root_(system_, &images_[0]) {
    Root::SetFactoryDefaults(images_[0]);
    system_.AttachRoot(root_);
  }
  SettingsInstance(SettingsInstance const&) = delete;
  SettingsInstance& operator=(SettingsInstance const&) = delete;

  CommandSystem& System() { return system_; }
  Root& Tree() { return root_; }
  Struct& Image(unsigned index) { return images_[index]; }

 private:
  Struct images_[ConfigurationManager::kImages];
  CommandSystem system_;
  Root root_;
};

// The one library object, built on first use; defined by ZARN_SETTINGS_TREE.
CommandSystem& GetCommandSystem();

#define ZARN_SETTINGS_TREE(RootClass)                                    \
  zarn_configuration::CommandSystem& zarn_configuration::GetCommandSystem() { \
    static zarn_configuration::SettingsInstance<RootClass> instance;     \
    return instance.System();                                            \
  }

CommonPropertyHandle& Root();
template <class Tree>
Tree& RootAs() {
  return static_cast<Tree&>(Root());
}

struct CommonPropertyReference {
  static CommonPropertyHandle& RootHandle() { return Root(); }
};

// Free functions over the one library object, each with an overload over a given manager.
// Bank numbers outside 0-7 are refused: nothing happens and the answer is false.
bool Update();
void Evaluate(InputStream& in, OutputStream& out);

void SetDefault();
void SetDefault(ConfigurationManager& m);
bool SetDefaultToBank(unsigned bank);
bool SetDefaultToBank(ConfigurationManager& m, unsigned bank);
void SetDefaultToNoBank();
void SetDefaultToNoBank(ConfigurationManager& m);
void SetCustomDefault();
void SetCustomDefault(ConfigurationManager& m);
bool SetCustomDefaultToBank(unsigned bank);
bool SetCustomDefaultToBank(ConfigurationManager& m, unsigned bank);
void SetCustomDefaultToNoBank();
void SetCustomDefaultToNoBank(ConfigurationManager& m);
void RegistAsCustomDefault();
bool RegistBankAsCustomDefault(unsigned bank);
int GetBankNo();
bool SetBankNo(unsigned bank);
bool SetBankNo(ConfigurationManager& m, unsigned bank);
bool CopyBank(unsigned destination, unsigned source);

// The bank file: eight CR-terminated lines of the values that differ from the factory defaults.
bool Export(OutputStream& out);
bool Export(ConfigurationManager& m, OutputStream& out);
bool Import(InputStream& in);
bool Import(ConfigurationManager& m, InputStream& in);
// The custom default as one line of the same form.
bool ExportCustomDefault(OutputStream& out);
bool ExportCustomDefault(ConfigurationManager& m, OutputStream& out);
bool ImportCustomDefault(InputStream& in);
bool ImportCustomDefault(ConfigurationManager& m, InputStream& in);

}  // namespace zarn_configuration
