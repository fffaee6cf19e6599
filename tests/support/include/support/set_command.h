// Settings changed the way a host changes them: one "set" command frame. A refused frame stops the
// test program at once, so that no test runs on settings it only believes it made.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace testkit
