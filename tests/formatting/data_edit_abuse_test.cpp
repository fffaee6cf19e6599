// Mutated sentences through the tokenizer, compiler, matcher and function executor: answers, never
// reads or writes outside the buffers (run under the sanitizers), and no allocation on the way.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>

#include "formatting/data_edit_pattern.h"
#include "support/alloc_counter.h"

namespace {

using namespace zarn_data_edit;

TEST(DataEditAbuse, MutatedSentencesAndTexts) {
  std::unique_ptr<DataWitchPattern> pattern(new DataWitchPattern);
  std::unique_ptr<LimitedStringBuffer> pool(new LimitedStringBuffer);
  std::unique_ptr<zarn_string_library::DataWitchFunctionExecutor> executor(
      new zarn_string_library::DataWitchFunctionExecutor);
  const std::string seeds[] = {
      "(a|b)*\"X[1]\"c{2,3}?",  "\\A01\\A10\"\\A10\\D1\\I\"", "[^a-c]+<x>\"$DATASIZE[01]{[0]}\"", "a/b/(c)\\E1",
      "\"$FILL{8,+0,*,[1]}\"(.)", "]C1\\SX\\Ev^a$",        "\"\\P0x\\Pa\\Pf03\\Sa\\So\"(!:a)(?:b)",
      "\"$NUMBER_CONVERSION{01,0123456789,[1]}\"(1+)", "\"$TIME{yyyy}$SIGNAL{OK}$CHECKSUM{ab}\"",
  };
  const char alphabet[] = "ab01()[]{}|/\\\"<>^$.*+?,-xAESDIPkqsd2x\x1D";
  std::mt19937 rng(17);
  {
    // The C library loads the time zone on its first local time: once, before counting.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
  }
  testkit::AllocationCounter counter;
  std::size_t allocations = 0;
  int compiled = 0, matched = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string s = seeds[rng() % (sizeof seeds / sizeof seeds[0])];
    for (int m = static_cast<int>(rng() % 4); m >= 0; --m) {
      const std::size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
      switch (rng() % 3) {
        case 0: s.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
        case 1: if (at < s.size()) s.erase(at, 1); break;
        default: s = s.substr(0, at); break;  // cut anywhere, escapes included
      }
    }
    counter.Reset();
    const int r = pattern->ConvertFromCString(s.c_str());
    allocations += counter.Count();
    ASSERT_TRUE(r == 0 || r == 2 || r == 3) << s;
    if (r != 0) continue;
    ++compiled;
    char text[40];
    const int n = static_cast<int>(rng() % 30);
    for (int i = 0; i < n; ++i) text[i] = "ab01AB\x1D" "10"[rng() % 9];
    pool->length = 0;
    for (int i = 0; i < n; ++i) pool->Append(DecodeDataByte::Of(static_cast<unsigned char>(text[i])));
    RegexGroups groups;
    LabelAttributes label;
    label.code = rng() % 4 ? 'X' : 0;
    bool flag = false;
    const unsigned first = rng() % 2;
    counter.Reset();
    const int m = pattern->Table().Matches(DataWitchString{0, 0, static_cast<unsigned>(n)}, groups, *pool, flag, first,
                                           *executor, label);
    allocations += counter.Count();
    ASSERT_TRUE(m >= 0 && m <= 3) << s;
    ASSERT_LE(pool->length, LimitedStringBuffer::kCapacity);
    matched += m == 0;
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_GT(compiled, 2000);
  EXPECT_GT(matched, 100);
  std::printf("%d compiled, %d matched\n", compiled, matched);
}

}  // namespace
