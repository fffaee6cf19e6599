/*
 * Keeps observers in a singly linked list that the subject itself closes: head_ == this means
 * empty, and an unlinked observer points to itself. Push adds at the front, so Update calls the
 * newest first and stops at the first refusal.
 */
#include "settings/observer.h"

namespace zarn_configuration {

bool Subject::Update() {
  Observer* current = head_;
  while (current != this) {
    if (!current->Update()) return false;
    Observer* next = current->link_;
    if (next == current) return true;  // it unlinked itself during its own call
    current = next;
  }
  return true;
}

void Subject::Push(Observer& observer) {
  observer.link_ = head_;
  head_ = &observer;
}

void Subject::Pop() {
  if (head_ == this) return;  // nothing to unlink
  Observer* first = head_;
  head_ = first->link_;
  first->link_ = first;
}

void Subject::Delete(Observer const& observer) {
  // slot points at the link leading to current, so removing the head needs no special case.
  Observer** slot = &head_;
  while (*slot != this) {
    Observer* current = *slot;
    if (current == &observer) {
      *slot = current->link_;
      current->link_ = current;
      return;
    }
    slot = &current->link_;
  }
}

void Subject::Clear() {
  while (head_ != this) Pop();
}

}  // namespace zarn_configuration
