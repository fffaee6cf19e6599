#pragma once
// The one command language of the process, hung into the settings library's CommandSystem so that
// every command channel evaluates through it.
#include "commands/evaluator.h"
#include "commands/universal_command.h"

namespace zarn_configuration {

class CommandLanguage {
 public:
  CommandLanguage(CommandSystem& system, CommonPropertyHandle& root, WriteTable const& fixedValueRows = FixedValueRows());
  CommandLanguage(CommandLanguage const&) = delete;
  CommandLanguage& operator=(CommandLanguage const&) = delete;

  UniversalCommand& Command() { return command_; }
  UniversalCommandEvaluator& Evaluator() { return evaluator_; }

 private:
  UniversalCommand command_;
  UniversalCommandEvaluator evaluator_;
};

// Built over the library's CommandSystem and attached to it on first use (thread-safe static
// initialisation); every function below builds it first.
CommandLanguage& GetCommandLanguage();

void Evaluate(char const* text, OutputStream& out);
void SetUndefinedCommandExecutor(UndefinedCommandExecutor& executor);
void PushHandledCommandObserver(Observer& observer);
void PushUnhandledCommandObserver(Observer& observer);
void PushCommandSucceedObserver(Observer& observer);
void PushCommandExceptedObserver(Observer& observer);

}  // namespace zarn_configuration
