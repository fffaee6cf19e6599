#pragma once
// The real command set with the simple executors and the real evaluator, over the reader's own
// settings tree; settings are read back with the word command "get" and compared as raw images.
#include <gtest/gtest.h>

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
  // Into a buffer kept by the caller: the sanitizers' allocator maps every fresh snapshot-sized
  // block anew and faults it in, which took most of these suites' time.
  void SnapshotInto(std::vector<unsigned char>& bytes) {
    bytes.resize(kImages * kRecord);
    std::memcpy(bytes.data(), Image(0), bytes.size());
  }
  // The images as they are now equal `snapshot`.
  bool Unchanged(std::vector<unsigned char> const& snapshot) {
    return snapshot.size() == kImages * kRecord && std::memcmp(snapshot.data(), Image(0), snapshot.size()) == 0;
  }

 private:
  std::unique_ptr<Instance> settings_;
  UniversalCommand command_;
  UniversalCommandEvaluator evaluator_;
  StringOutput out_;
  Counter succeeded_;
  Counter failed_;
};

struct Write {
  char const* path;
  bool noBank;
  char const* json;  // what "get" answers afterwards
};

struct Row {
  std::string command;  // as typed in a frame: sub-id and parameter digits as Q0-Q9
  std::vector<Write> writes;
};

constexpr unsigned kCustomDefault = 1;
inline unsigned BankImage(unsigned bank) { return 2 + bank; }

// Runs the row's command with bank 3 current (or the custom default selected) and checks that
// exactly the listed settings changed, to the listed values, in the images their kind names.
inline void CheckRow(Reader& r, Row const& row, bool customDefault) {
  SCOPED_TRACE(row.command + (customDefault ? " (custom default)" : " (bank 3)"));
  if (customDefault) {
    r.Manager().SetBankToCustomDefault();
  } else {
    ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  }
  std::vector<std::pair<unsigned, unsigned>> fields;  // offset in a record, length
  for (Write const& w : row.writes) {
    CommonPropertyHandle& h = r.Handle(w.path);
    ASSERT_NE(&h, static_cast<CommonPropertyHandle*>(&r.Tree())) << w.path;
    unsigned const offset = static_cast<unsigned>(h.CalcBankAddress(h.Address(), 0) - r.Image(BankImage(0)));
    fields.emplace_back(offset, h.Length());
    // A value no command writes, in every image but the factory defaults, so that each write shows.
    for (unsigned i = 1; i < Reader::kImages; ++i) std::memset(r.Image(i) + offset, 0xA5, h.Length());
  }
  thread_local std::vector<unsigned char> expected, after;
  r.SnapshotInto(expected);
  ASSERT_TRUE(r.Command(row.command));
  r.SnapshotInto(after);
  unsigned const current = customDefault ? kCustomDefault : BankImage(3);
  for (unsigned i = 0; i < row.writes.size(); ++i) {
    Write const& w = row.writes[i];
    EXPECT_EQ(r.Get(w.path), w.json) << w.path;
    std::vector<unsigned> images{current};
    if (w.noBank && !customDefault) images = {2, 3, 4, 5, 6, 7, 8, 9};
    for (unsigned image : images) {
      std::memcpy(&expected[image * Reader::kRecord + fields[i].first],
                  &after[current * Reader::kRecord + fields[i].first], fields[i].second);
    }
  }
  if (std::memcmp(after.data(), expected.data(), after.size()) == 0) return;  // the byte loop only to name the first
  for (std::size_t b = 0; b < after.size(); ++b) {
    if (after[b] != expected[b]) {
      ADD_FAILURE() << "image " << b / Reader::kRecord << " offset " << b % Reader::kRecord
                    << " differs from the listed writes";
      break;
    }
  }
}

}  // namespace simple_test
}  // namespace zarn_configuration
