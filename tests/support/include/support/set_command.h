// Settings changed the way a host changes them: one "set" command frame. A refused frame stops the
// test program at once, so that no test runs on settings it only believes it made.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_language.h"
#include "commands/evaluator.h"

namespace testkit {

class NoReply : public zarn_configuration::OutputStream {
 public:
  using zarn_configuration::OutputStream::Write;
  bool Write(char) override { return true; }
  bool Flush() override { return true; }
};

class KeptReply : public zarn_configuration::OutputStream {
 public:
  using zarn_configuration::OutputStream::Write;
  bool Write(char c) override {
    text += c;
    return true;
  }
  bool Flush() override { return true; }
  std::string text;
};

// members: the members of a settings object, as JSON.
inline void Set(const std::string& members) {
  const std::string frame = "\x1bset " + members + "\r";
  KeptReply out;
  zarn_configuration::GetCommandLanguage().Evaluator().Evaluate(frame.data(), static_cast<unsigned>(frame.size()),
                                                                 out);
  if (out.text.empty() || out.text[0] != zarn_configuration::UniversalCommandEvaluator::kAck) {
    std::fprintf(stderr, "set refused: %s\n", members.c_str());
    std::abort();
  }
}

// The settings under the given top-level members as they were when it was made, set back when it
// goes: a test fixture that holds one leaves the process's settings as it found them, so that the
// order of the tests cannot matter.
class KeptSettings {
 public:
  explicit KeptSettings(std::initializer_list<const char*> members = {"read", "code"}) {
    for (const char* member : members) {
      const std::string frame = std::string("\x1bget /") + member + "\r";
      KeptReply out;
      zarn_configuration::GetCommandLanguage().Evaluator().Evaluate(frame.data(), static_cast<unsigned>(frame.size()),
                                                                     out);
      const std::string value = out.text.substr(0, out.text.find('\r'));
      if (value.empty() || value[0] != '{') {
        std::fprintf(stderr, "get refused: %s\n", member);
        std::abort();
      }
      kept_.emplace_back(member, value);
    }
  }
  ~KeptSettings() {
    for (const auto& m : kept_) Set("\"" + m.first + "\":" + m.second);
  }
  KeptSettings(const KeptSettings&) = delete;
  KeptSettings& operator=(const KeptSettings&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> kept_;
};

}  // namespace testkit
