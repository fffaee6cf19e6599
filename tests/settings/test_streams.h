// Streams over test text, and short helpers to read and write JSON through handles.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "fixture_tree.h"

namespace testing_settings {

using namespace zarn_configuration;

class TextInput : public InputStream {
 public:
  explicit TextInput(std::string text) : text_(std::move(text)) {}
  using InputStream::Read;
  bool Read(char& c) override {
    if (position_ >= text_.size()) return false;
    c = text_[position_++];
    return true;
  }
  std::string Rest() const { return text_.substr(position_); }

 private:
  std::string text_;
  size_t position_ = 0;
};

class TextOutput : public OutputStream {
 public:
  using OutputStream::Write;
  bool Write(char c) override {
    if (refuse_after_ >= 0 && static_cast<int>(text.size()) >= refuse_after_) return false;
    text += c;
    return true;
  }
  bool Flush() override { return flush_result; }
  std::string text;
  int refuse_after_ = -1;
  bool flush_result = true;
};

inline bool ReadJson(CommonPropertyHandle& handle, std::string const& json, ReadFlag flags = 0) {
  TextInput in(json);
  PeekTakeInputStream peek(in);
  return handle.Read(peek, flags);
}

inline std::string WriteJson(CommonPropertyHandle const& handle, WriteFlag flags = 0) {
  TextOutput out;
  JSONOutputStream json(out);
  handle.Write(json, flags);
  return out.text;
}

// Looks a path up from a handle as the word commands do.
inline CommonPropertyHandle* Find(CommonPropertyHandle& from, std::string const& path) {
  TextInput in(path);
  PeekTakeInputStream peek(in);
  return from.Move(peek);
}

// A private library object over the fixture tree.
struct Fixture {
  std::unique_ptr<SettingsInstance<fixture::Handle>> instance = std::make_unique<SettingsInstance<fixture::Handle>>();
  ConfigurationManager& m = instance->System();
  fixture::Handle& tree = instance->Tree();
  fixture::Struct& Bank(unsigned b) { return instance->Image(2 + b); }
  fixture::Struct& Custom() { return instance->Image(1); }
  fixture::Struct& Factory() { return instance->Image(0); }
};

// Counts its calls, remembers their order in a shared log, and accepts unless told to refuse.
struct Watcher : Observer {
  explicit Watcher(std::string* log = nullptr, char const* name = "") : log(log), name(name) {}
  bool Update() override {
    ++calls;
    if (log != nullptr) *log += name;
    return accept;
  }
  std::string* log;
  char const* name;
  int calls = 0;
  bool accept = true;
};

}  // namespace testing_settings
