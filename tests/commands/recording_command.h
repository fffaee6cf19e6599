#pragma once
// A command set over the real grammar whose executors only record which pair they were reached by.
#include "commands/command_grammar.h"
#include "commands/parameter_codes.h"

#include <cstring>
#include <string>
#include <vector>

namespace zarn_configuration {
namespace testing_support {

class RecordingCommand : public UniversalCommandGrammar {
 public:
  std::vector<DispatchEntry const*> reached;
  bool answer = true;

  // Streams are passed through untouched by the grammar.
  InputStream& In() { return *reinterpret_cast<InputStream*>(&dummy_); }
  OutputStream& Out() { return *reinterpret_cast<OutputStream*>(&dummy_); }

  bool Main(char const* code) { return ExecuteMainCommand(PackCode(code, static_cast<unsigned>(std::strlen(code)))); }
  bool Digit(char d) { return ExecuteParameterCommand(static_cast<unsigned char>(d)); }
  // Types each character as a parameter value; true when every one was accepted.
  bool Digits(char const* digits) {
    bool ok = true;
    for (; *digits != '\0'; ++digits) ok = Digit(*digits) && ok;
    return ok;
  }
  bool Number(unsigned long long n) { return ExecuteNumericalCommand(n); }
  bool Text(std::string const& s) { return ExecuteStringCommand(s.data(), static_cast<unsigned>(s.size())); }
  bool End() { return EndParameterReading(In(), Out()); }
  // Ends the command the way the evaluator does: a command that completed at a refused token never
  // runs; an open one runs at the end.
  bool Finish(bool lastAccepted) { return IsCompleted() ? lastAccepted && End() : End(); }
  bool Dispatch(std::uint32_t code, std::uint32_t subId) { return ExecuteCommandId(In(), Out(), code, subId); }

 protected:
  bool Execute(DispatchEntry const& entry, InputStream&, OutputStream&) override {
    reached.push_back(&entry);
    return answer;
  }

 private:
  long long dummy_ = 0;
};

inline std::uint32_t Code(char const* code) { return PackCode(code, static_cast<unsigned>(std::strlen(code))); }

}  // namespace testing_support
}  // namespace zarn_configuration
