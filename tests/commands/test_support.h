#pragma once
// Small streams and observers shared by the command tests.
#include <string>

#include "settings/settings.h"

namespace zarn_configuration {
namespace testing_support {

class StringOutput : public OutputStream {
 public:
  using OutputStream::Write;
  bool Write(char c) override {
    text += c;
    return true;
  }
  bool Flush() override { return true; }
  std::string text;
};

// Takes every byte and keeps none (allocation tests).
class SinkOutput : public OutputStream {
 public:
  using OutputStream::Write;
  bool Write(char) override { return true; }
  bool Flush() override { return true; }
};

// Counts its calls and answers as told.
class CountingObserver : public Observer {
 public:
  bool Update() override {
    ++calls;
    return answer;
  }
  int calls = 0;
  bool answer = true;
};

}  // namespace testing_support
}  // namespace zarn_configuration
