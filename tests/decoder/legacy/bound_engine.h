// The legacy tests call the engine's functions directly: they work on one engine state of their
// own, started up once and bound before every test. An adapter a test builds binds its own state on
// each of its calls (and leaves it bound, so a test reads what the adapter's engine did).
#pragma once

#include <gtest/gtest.h>

#include "legacy/engine.h"

namespace legacy_test {

inline legacy::EngineState g_testEngine;

class EngineBinder final : public ::testing::EmptyTestEventListener {
 public:
  // A suite's own set-up may already call the engine.
  void OnTestSuiteStart(const ::testing::TestSuite&) override { Bind(); }
  void OnTestStart(const ::testing::TestInfo&) override { Bind(); }

 private:
  void Bind() {
    legacy::BindEngine(&g_testEngine);
    if (!started_) legacy::InitDecodeMainEx();
    started_ = true;
  }

  bool started_ = false;
};

inline const bool g_binderInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new EngineBinder);
  return true;
}();

}  // namespace legacy_test
