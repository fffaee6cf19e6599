#pragma once
// A command set over the real grammar whose executors only record which pair they were reached by.
#include "commands/command_grammar.h"
#include "commands/evaluator.h"
#include "commands/parameter_codes.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zarn_configuration {
namespace testing_support {

class RecordingCommand : public UniversalCommandGrammar {
 public:
  std::vector<DispatchEntry const*> reached;
  bool answer = true;
  std::string* log = nullptr;  // when set, every run is logged as R(code/sub-id)

  // Streams are passed through untouched by the grammar.
  InputStream& In() { return in_; }
  OutputStream& Out() { return out_; }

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
    if (log != nullptr) {
      char text[32];
      unsigned n = 0;
      for (int shift = 24; shift >= 0; shift -= 8) {
        char const c = static_cast<char>(entry.code >> shift);
        if (c != 0) text[n++] = c;
      }
      text[n] = 0;
      char sub[16];
      std::snprintf(sub, sizeof sub, "%X", entry.subId);
      *log += std::string("R(") + text + (entry.subId != 0 ? std::string("/") + sub : std::string()) + ")";
    }
    return answer;
  }

 private:
  class NullOutput : public OutputStream {
   public:
    using OutputStream::Write;
    bool Write(char) override { return false; }
    bool Flush() override { return true; }
  };
  MemoryInputStream in_{"", 0};
  NullOutput out_;
};

inline std::uint32_t Code(char const* code) { return PackCode(code, static_cast<unsigned>(std::strlen(code))); }

}  // namespace testing_support
}  // namespace zarn_configuration
