#pragma once
// The real command set with the simple executors and the real evaluator, over the reader's own
// settings tree; settings are read back with the word command "get" and compared as raw images.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../test_support.h"
#include "commands/evaluator.h"
#include "commands/simple_executors.h"
#include "settings/tree/handles.h"

namespace zarn_configuration {
namespace simple_test {

using Instance = SettingsInstance<configuration::Handle>;

using testing_support::StringOutput;
using Counter = testing_support::CountingObserver;

class Reader {
 public:
  Reader()
      : settings_(std::make_unique<Instance>()),
        command_(settings_->Tree()),
        evaluator_(settings_->System(), settings_->Tree(), command_) {
    InstallSimpleExecutors(command_);
    evaluator_.SucceedSubject().Push(succeeded_);
    evaluator_.ExceptedSubject().Push(failed_);
  }

  // One frame holding one command: true when the command succeeded.
  bool Command(std::string const& text) {
    int const before = succeeded_.calls;
    int const failedBefore = failed_.calls;
    Run("\x1b" + text + "\r");
    return succeeded_.calls == before + 1 && failed_.calls == failedBefore;
  }
  std::string Run(std::string const& input) {
    out_.text.clear();
    evaluator_.Evaluate(input.data(), static_cast<unsigned>(input.size()), out_);
    return out_.text;
  }
  // The JSON text of a setting in the current image, hidden ones included.
  std::string Get(std::string const& path) {
    std::string answer = Run("\x1bget -h " + path + "\r");
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    return answer;
  }

  CommonPropertyHandle& Handle(std::string const& path) {
    std::string const relative = path.substr(1);
    MemoryInputStream text(relative.data(), static_cast<unsigned>(relative.size()));
    PeekTakeInputStream in(text);
    CommonPropertyHandle* handle = settings_->Tree().Move(in);
    return handle != nullptr ? *handle : settings_->Tree();
  }

  ConfigurationManager& Manager() { return settings_->System(); }
  configuration::Handle& Tree() { return settings_->Tree(); }
  UniversalCommand& CommandSet() { return command_; }
  // Image 0 holds the factory defaults, 1 the custom default, 2 + b bank b.
  unsigned char* Image(unsigned index) { return reinterpret_cast<unsigned char*>(&settings_->Image(index)); }
  static constexpr unsigned kImages = ConfigurationManager::kImages;
  static constexpr unsigned kRecord = sizeof(Instance::Struct);

  std::vector<unsigned char> Snapshot() { return std::vector<unsigned char>(Image(0), Image(0) + kImages * kRecord); }

 private:
  std::unique_ptr<Instance> settings_;
  UniversalCommand command_;
  UniversalCommandEvaluator evaluator_;
  StringOutput out_;
  Counter succeeded_;
  Counter failed_;
};

}  // namespace simple_test
}  // namespace zarn_configuration
