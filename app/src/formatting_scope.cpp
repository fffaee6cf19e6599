/*
 * Guards the formatter with one lock that a thread may enter repeatedly; only the outermost scope
 * locks and unlocks.
 */
#include "app/formatting_scope.h"

#include "formatting/formatter.h"

namespace {
thread_local bool held = false;
}

FormattingScope::FormattingScope() : owner_(!held) {
  if (owner_) {
    FormattingLock().lock();
    held = true;
  }
}

FormattingScope::~FormattingScope() {
  if (owner_) {
    held = false;
    FormattingLock().unlock();
  }
}
