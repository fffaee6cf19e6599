/*
 * Checks the list of observers that a Subject keeps and the order in which Update walks it. Push
 * puts an observer in front, so the latest one is called first, and the first refusal ends the
 * walk and becomes the result. An empty list accepts. The tests read the order of calls from a log
 * string shared by the watchers.
 */
#include <gtest/gtest.h>

#include "test_streams.h"

namespace observer_test {

namespace {

using namespace testing_settings;

struct List : Subject {};

TEST(Subject, CallsLastPushedFirstAndStopsAtRefusal) {
  std::string log;
  Watcher a(&log, "A"), b(&log, "B"), c(&log, "C");
  List list;
  EXPECT_TRUE(list.Update());
  list.Push(a);
  list.Push(b);
  list.Push(c);
  EXPECT_TRUE(list.Update());
  EXPECT_EQ("CBA", log);
  log.clear();
  b.accept = false;
  // C accepts and B refuses, so A is not asked.
  EXPECT_FALSE(list.Update());
  EXPECT_EQ("CB", log);
}

TEST(Subject, PopDeleteAndClearUnlink) {
  std::string log;
  Watcher a(&log, "A"), b(&log, "B"), c(&log, "C");
  List list, other;
  list.Push(a);
  list.Push(b);
  list.Push(c);
  list.Delete(b);
  EXPECT_FALSE(b.Linked());
  list.Delete(b);  // not there: nothing happens
  list.Update();
  EXPECT_EQ("CA", log);
  list.Pop();
  EXPECT_FALSE(c.Linked());
  list.Clear();
  EXPECT_FALSE(a.Linked());
  EXPECT_TRUE(list.Empty());
  list.Pop();  // empty: nothing happens
  // Both were unlinked from the first list, by Clear and by Delete, and must join another one
  // without leading its walk back there.
  other.Push(a);
  other.Push(b);
  log.clear();
  other.Update();
  EXPECT_EQ("BA", log);
}

struct SelfRemover : Observer {
  explicit SelfRemover(Subject& s) : subject(s) {}
  bool Update() override {
    ++calls;
    subject.Delete(*this);
    return true;
  }
  Subject& subject;
  int calls = 0;
};

TEST(Subject, ObserverThatUnlinksItselfEndsTheWalk) {
  List list;
  Watcher after;
  SelfRemover remover(list);
  // Pushed first and therefore due after remover, so its call count tells whether the walk went
  // on.
  list.Push(after);
  list.Push(remover);
  // A walk cut short by unlinking counts as accepted, unlike one ended by a refusal.
  EXPECT_TRUE(list.Update());
  EXPECT_EQ(1, remover.calls);
  EXPECT_EQ(0, after.calls);
}

struct Component {
  bool Changed() {
    ++changes;
    return answer;
  }
  int changes = 0;
  bool answer = false;
};

TEST(DelegateObserver, UnboundAcceptsBoundCallsMember) {
  DelegateObserver delegate;
  EXPECT_TRUE(delegate.Update());
  Component component;
  // The member function is a template argument and the object is bound by reference, as the count
  // in component shows, so the object must outlive the binding.
  delegate.Bind<Component, &Component::Changed>(component);
  EXPECT_FALSE(delegate.Update());
  EXPECT_EQ(1, component.changes);
}

}  // namespace

}  // namespace observer_test
