/*
 * Joins the command object and the evaluator into one shared instance and offers free functions
 * that forward to it.
 */
#include "commands/command_language.h"

namespace zarn_configuration {

CommandLanguage::CommandLanguage(CommandSystem& system, CommonPropertyHandle& root, WriteTable const& fixedValueRows)
    : command_(root, fixedValueRows), evaluator_(system, root, command_) {
  // Runs after both members are built, so the system is given a finished evaluator.
  system.AttachEvaluator(evaluator_);
}

CommandLanguage& GetCommandLanguage() {
  // Constructed on the first call of any function below, which is also when the evaluator is
  // attached to the system.
  static CommandLanguage language(GetCommandSystem(), Root());
  return language;
}

void Evaluate(char const* text, OutputStream& out) { GetCommandLanguage().Evaluator().Evaluate(text, out); }

void SetUndefinedCommandExecutor(UndefinedCommandExecutor& executor) {
  GetCommandLanguage().Evaluator().SetUndefinedCommandExecutor(executor);
}

void PushHandledCommandObserver(Observer& observer) { GetCommandLanguage().Evaluator().HandledSubject().Push(observer); }
void PushUnhandledCommandObserver(Observer& observer) {
  GetCommandLanguage().Evaluator().UnhandledSubject().Push(observer);
}
void PushCommandSucceedObserver(Observer& observer) { GetCommandLanguage().Evaluator().SucceedSubject().Push(observer); }
void PushCommandExceptedObserver(Observer& observer) {
  GetCommandLanguage().Evaluator().ExceptedSubject().Push(observer);
}

}  // namespace zarn_configuration
