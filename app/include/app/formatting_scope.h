// Holds FormattingLock() for a scope unless this thread already holds it: the lock is taken once, by
// the outermost caller (a command frame whose settings change the data-edit memories may also stop
// the formatter through the reading side).
#pragma once

class FormattingScope {
 public:
  FormattingScope();
  ~FormattingScope();
  FormattingScope(FormattingScope const&) = delete;
  FormattingScope& operator=(FormattingScope const&) = delete;

 private:
  bool owner_;
};
