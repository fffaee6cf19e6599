// Settings changed the way a host changes them: one "set" command frame, its reply dropped.
#pragma once

#include <string>

#include "commands/command_language.h"

namespace testkit {

class NoReply : public zarn_configuration::OutputStream {
 public:
  using zarn_configuration::OutputStream::Write;
  bool Write(char) override { return true; }
  bool Flush() override { return true; }
};

// members: the members of a settings object, as JSON.
inline void Set(const std::string& members) {
  const std::string frame = "\x1bset " + members + "\r";
  NoReply out;
  zarn_configuration::GetCommandLanguage().Evaluator().Evaluate(frame.data(), static_cast<unsigned>(frame.size()),
                                                                 out);
}

}  // namespace testkit
