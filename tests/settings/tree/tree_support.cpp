/*
 * Looks up, reads, writes and classifies handles of one shared settings object for tests. Text
 * goes in through a TextInput behind a peeking stream and comes out through a JSON stream over a
 * fixed buffer. The kind of a handle is worked out from what it writes under different flags.
 */
#include "tree_support.h"

#include <cstring>

namespace tree_test {
namespace {

class TextInput : public InputStream {
 public:
  explicit TextInput(char const* text) : text_(text) {}
  bool Read(char& c) override {
    if (*text_ == 0) return false;
    c = *text_++;
    return true;
  }

 private:
  char const* text_;
};

}  // namespace

Instance& Settings() {
  static Instance* instance = new Instance;
  return *instance;
}

CommonPropertyHandle* Find(char const* path) {
  if (*path == '/') ++path;  // the lookup starts at the root, below its empty key
  TextInput text(path);
  PeekTakeInputStream in(text);
  CommonPropertyHandle* h = Settings().Tree().Move(in);
  // A miss comes back as the system's null handle, known by its address; callers get nullptr
  // instead.
  return h == &Settings().System().Null() ? nullptr : h;
}

bool ReadJson(CommonPropertyHandle& handle, char const* json, ReadFlag flags) {
  TextInput text(json);
  PeekTakeInputStream in(text);
  return handle.Read(in, flags);
}

std::string Json(CommonPropertyHandle const& handle, WriteFlag flags) {
  // Static because a megabyte is a lot for a stack; calls share it, so the text is copied out
  // before returning.
  static char buffer[1 << 20];
  MemoryOutputStream memory(buffer, sizeof buffer);
  JSONOutputStream out(memory);
  handle.Write(out, flags);
  return std::string(buffer, memory.Size());
}

Kind KindOf(CommonPropertyHandle const& handle) {
  Kind k{handle.GetChildHandle(0) != nullptr, ""};
  if (!k.node && handle.Length() == 0) {
    k.kind = "action";
    return k;
  }
  // Listed without flags, with hidden values, with hidden values but no no-bank values.
  bool plain = !Json(handle, 0).empty();
  bool hidden = !Json(handle, kWriteHidden).empty();
  bool bankedOnly = !Json(handle, kWriteHidden | kWriteNoNoBank).empty();
  // Example: a value written only with kWriteHidden and lost again with kWriteNoNoBank has plain
  // and bankedOnly false, which gives no-bank-hidden.
  if (!hidden) k.kind = "volatile";
  else if (plain) k.kind = bankedOnly ? "banked" : "no-bank";
  else k.kind = bankedOnly ? "hidden" : "no-bank-hidden";
  return k;
}

std::vector<CommonPropertyHandle*> Children(CommonPropertyHandle const& node) {
  std::vector<CommonPropertyHandle*> out;
  for (unsigned i = 0; CommonPropertyHandle* c = node.GetChildHandle(i); ++i) out.push_back(c);
  return out;
}

std::vector<std::string> ChildKeys(char const* path) {
  std::vector<std::string> keys;
  CommonPropertyHandle* node = Find(path);
  if (node != nullptr) {
    for (CommonPropertyHandle* c : Children(*node)) keys.push_back(c->Key());
  }
  return keys;
}

}  // namespace tree_test
