// Mutated sentences through the tokenizer, compiler, matcher and function executor: answers, never
// reads or writes outside the buffers (run under the sanitizers), and no allocation on the way.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>

#include "formatting/data_edit_format.h"
#include "formatting/data_edit_pattern.h"
#include "formatting/gs1_conversion.h"
#include "formatting/formatter.h"
#include "support/alloc_counter.h"

namespace data_edit_abuse_test {

namespace {

using namespace zarn_data_edit;

// Each round applies one to four random edits to a seed sentence and compiles it; if that
// succeeds, it is matched against a short random text. A sentence may be refused, but only with
// one of the known answers.
TEST(DataEditAbuse, MutatedSentencesAndTexts) {
  // The large objects are created once, before counting starts, and reused for all rounds. Each
  // sentence therefore also meets whatever state the one before it left behind.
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
  // The fixed seed makes each run produce the same sentences, so a failure can be repeated and the
  // minimum counts at the end stay stable.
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
      // The position may equal the length, so an insertion can also append. An earlier cut can
      // leave the sentence empty, and then the position is 0.
      const std::size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
      switch (rng() % 3) {
        case 0: s.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
        case 1: if (at < s.size()) s.erase(at, 1); break;
        default: s = s.substr(0, at); break;  // cut anywhere, escapes included
      }
    }
    // The counter is reset just before the measured call and read just after it, because editing
    // the std::string above may itself allocate.
    counter.Reset();
    const int r = pattern->ConvertFromCString(s.c_str());
    allocations += counter.Count();
    ASSERT_TRUE(r == 0 || r == 2 || r == 3) << s;
    // Only answer 0 leaves a pattern that may be matched; 2 and 3 are refusals and end the round.
    if (r != 0) continue;
    ++compiled;
    char text[40];
    const int n = static_cast<int>(rng() % 30);
    // The literal is split after \x1D because the digits that follow would otherwise be read as
    // part of the hex escape. The two parts hold nine characters, which is where the 9 comes from.
    for (int i = 0; i < n; ++i) text[i] = "ab01AB\x1D" "10"[rng() % 9];
    // The pool starts empty in each round, so the text occupies positions 0 to n, the range passed
    // to Matches below.
    pool->length = 0;
    for (int i = 0; i < n; ++i) pool->Append(DecodeDataByte::Of(static_cast<unsigned char>(text[i])));
    RegexGroups groups;
    LabelAttributes label;
    // About one label in four has no code, so conditions on the label's code meet both cases.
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
  // The total covers compiling and matching over all rounds, so a single allocation in any of them
  // fails the test.
  EXPECT_EQ(allocations, 0u);
  // These floors guard the test itself: if a change made the compiler or matcher refuse nearly
  // everything, the loop would pass while exercising almost nothing.
  EXPECT_GT(compiled, 2000);
  EXPECT_GT(matched, 100);
  std::printf("%d compiled, %d matched\n", compiled, matched);
}

TEST(DataEditAbuse, MutatedFormatSentences) {
  std::unique_ptr<LimitedStringBuffer> pool(new LimitedStringBuffer);
  std::unique_ptr<CodeRegexDataCollector> collector(new CodeRegexDataCollector(*pool));
  std::unique_ptr<DataWitchPattern> pattern(new DataWitchPattern);
  std::unique_ptr<zarn_string_library::DataWitchFunctionExecutor> executor(
      new zarn_string_library::DataWitchFunctionExecutor);
  // One filed record to refer to.
  ASSERT_EQ(pattern->ConvertFromCString("(a)(b)\\A01"), 0);
  // The text is "ab", which the two groups take, then application identifier 01 with its fourteen
  // digits: eighteen characters in all.
  const std::string text = std::string("ab") + "0112345678901231";
  for (unsigned char c : text) pool->Append(DecodeDataByte::Of(c));
  CodeRegexData& record = collector->Next();
  record.memory = 1;
  record.code = 'X';
  LabelAttributes label;
  label.code = 'X';
  ASSERT_EQ(pattern->Table().Matches(DataWitchString{0, 0, static_cast<unsigned>(text.size())}, record.groups, *pool,
                                     record.flag, 0, *executor, label),
            0);
  // The record is filed only after its groups were filled by the match. The pool is not reset
  // after this, unlike in the test above, because the collector is built on it.
  collector->Push();
  const std::string seeds[] = {"([0,1]|x)[0,2]\\A01[0]\\D1\\I", "$DATASIZE[01]{[0]}\\Sa[0]\\So[0]",
                               "\\Pf03\\P0x[0]\\Pa[0](\\A17[0]\\D1|none)", "$FILL{8,+0,*,[0,2]}|$CHECKSUM{x}"};
  const char alphabet[] = "[]()|$\\{},01xADIPSfk";
  std::mt19937 rng(23);
  std::unique_ptr<DataWitchFormat> format(new DataWitchFormat);
  // The number equals record.memory above, so the formats look up the record that was filed.
  format->SetMemory(1);
  std::vector<DecodeDataByte> out(64);
  int compiled = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string s = seeds[rng() % 4];
    for (int m = static_cast<int>(rng() % 4); m >= 0; --m) {
      const std::size_t at = rng() % (s.size() + 1);
      switch (rng() % 3) {
        case 0: s.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
        case 1: if (at < s.size()) s.erase(at, 1); break;
        default: s = s.substr(0, at); break;
      }
    }
    const int r = format->ConvertFromCString(s.c_str());
    ASSERT_TRUE(r == 0 || r == 2 || r == 3) << s;
    if (r != 0) continue;
    ++compiled;
    // The answer is ignored on purpose: the call only has to cope with the sentence, and Output
    // must also cope with formats that cannot be output.
    format->IsPossibleToOutput(*collector);
    // The limit runs from 0 to 63 and so stays below the 64 elements of the array. A writer with
    // no room at all is among the cases.
    BufferWriter writer{out.data(), 0, static_cast<unsigned>(rng() % 64)};
    const int o = format->Output(writer, *collector, *executor);
    ASSERT_TRUE(o == 0 || o == 2 || o == 3) << s;
    ASSERT_LE(writer.position, writer.limit);
  }
  EXPECT_GT(compiled, 2000);
}

TEST(DataEditAbuse, MutatedSettingsFiles) {
  std::unique_ptr<Formatter> formatter(new Formatter);
  // The conversion keeps its settings from round to round, so each accepted document is applied on
  // top of the earlier ones. The formatter is declared first and therefore outlives it.
  zarn_gs1::GS1Conversion gs1(*formatter);
  const char* seeds[] = {
      "{\"gs1conversion\":{\"aiindex\":3,\"aisettings\":[{\"ai\":[48,49,70,70,0],\"header1\":[52,49]}],"
      "\"fn1conv\":[29,30],\"gs1outputmode\":1,\"decodemodec128\":1}}",
      "{\"gs1conversion\":{\"removeday\":true,\"dataseparator\":[1],\"delayvalue\":30,\"delaymultiple\":64}}",
  };
  const char alphabet[] = "{}[],:\"0123456789-truefalsn aisettings";
  std::mt19937 rng(29);
  for (int round = 0; round < 5000; ++round) {
    std::string s = seeds[rng() % 2];
    for (int m = static_cast<int>(rng() % 4); m >= 0; --m) {
      const std::size_t at = rng() % (s.size() + 1);
      if (rng() % 2) s.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
      else if (at < s.size()) s.erase(at, 1);
    }
    rapidjson::Document d;
    d.Parse(s.c_str());
    // Text that is not JSON is skipped; what remains is well formed but may have wrong types,
    // missing members or odd numbers.
    if (d.HasParseError()) continue;
    gs1.Deserialize(d);
    // Whatever number the document holds, the index must end up between -1 and 9.
    ASSERT_GE(gs1.Settings().aiindex, -1);
    ASSERT_LE(gs1.Settings().aiindex, 9);
    rapidjson::Document saved;
    // Saving after each load checks that any settings the loader accepted can also be written out
    // again.
    gs1.Serialize(saved);
  }
}

}  // namespace

}  // namespace data_edit_abuse_test
