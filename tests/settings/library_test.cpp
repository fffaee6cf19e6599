// The free functions over the one library object of a program (the fixture tree here).
#include <gtest/gtest.h>

#include "support/alloc_counter.h"
#include "test_streams.h"

namespace library_test {

namespace {

using namespace testing_settings;

// Reads one JSON text from a fixed buffer, allocation-free.
class BytesInput : public InputStream {
 public:
  // Keeps only the pointer, so the bytes must outlive the stream.
  BytesInput(char const* bytes, unsigned size) : bytes_(bytes), size_(size) {}
  using InputStream::Read;
  bool Read(char& c) override {
    if (position_ >= size_) return false;
    c = bytes_[position_++];
    return true;
  }

 private:
  char const* bytes_;
  unsigned size_;
  unsigned position_ = 0;
};

TEST(Library, FirstUseBuildsBankZeroWithFactoryDefaults) {
  // Expects the state of the one shared object before the tests below change it, so this test has
  // to stay first when they run in one process.
  EXPECT_EQ(0, GetBankNo());
  EXPECT_EQ(&Root(), &CommonPropertyReference::RootHandle());
  EXPECT_EQ(&Root(), &fixture::Tree());
  EXPECT_TRUE(Update());
  EXPECT_EQ(9600u, static_cast<unsigned>(fixture::Tree().interface.uart.baud_rate.Get()));
}

TEST(Library, UpdateCommitsOrRollsBack) {
  fixture::Handle& tree = fixture::Tree();
  Watcher refuse;
  refuse.accept = false;
  tree.code.gain.Push(refuse);
  // The value goes into the bank at once; Update then asks the observers, and the refusal takes
  // the 3 back to 0.
  ASSERT_TRUE(ReadJson(tree.code.gain, "3"));
  EXPECT_FALSE(Update());
  EXPECT_EQ(0, tree.code.gain.Get());
  // Unlinked so that the second try can be accepted, and before the local observer goes out of
  // scope while the shared tree lives on.
  tree.code.gain.Delete(refuse);
  ASSERT_TRUE(ReadJson(tree.code.gain, "3"));
  EXPECT_TRUE(Update());
  EXPECT_EQ(3, tree.code.gain.Get());
  SetDefault();
  EXPECT_EQ(0, tree.code.gain.Get());
}

TEST(Library, BankFunctionsRefuseOutOfRangeNumbers) {
  // Banks run from 0 to 7, so 8 is the first number refused.
  EXPECT_FALSE(SetBankNo(8));
  EXPECT_FALSE(SetDefaultToBank(8));
  EXPECT_FALSE(SetCustomDefaultToBank(8));
  EXPECT_FALSE(RegistBankAsCustomDefault(8));
  EXPECT_FALSE(CopyBank(0, 8));
  EXPECT_EQ(0, GetBankNo());
  EXPECT_TRUE(SetBankNo(2));
  EXPECT_EQ(2, GetBankNo());
  EXPECT_TRUE(SetBankNo(0));
}

TEST(Library, EvaluateWithoutEvaluatorReadsNothing) {
  TextInput in("Z2\r");
  TextOutput out;
  Evaluate(in, out);
  // The whole text is still there: the command is left unread, not read and dropped.
  EXPECT_EQ("Z2\r", in.Rest());
  EXPECT_EQ("", out.text);
}

TEST(Library, NothingAllocates) {
  fixture::Handle& tree = fixture::Tree();
  Watcher watcher;
  tree.code.Push(watcher);
  // The member named unknown is there for kReadSkipUnknown, which lets the read pass over it,
  // nested value included.
  static char const kChange[] = "{\"code\":{\"gain\":5,\"prefix\":\"xy\",\"fonts\":[\"ARIAL\"],\"unknown\":[1,{\"a\":2}]},"
                                "\"interface\":{\"uart\":{\"baud_rate\":\"BAUD_RATE_1200\"}}}";
  // Two lines with values and two empty ones; Import accepts fewer than eight.
  static char const kLines[] = "{\"bank\":1,\"code\":{\"gain\":1}}\r{\"code\":{\"gain\":2,\"lengths\":[4]}}\r\r\r";
  static char file[4096];
  // From here on the streams work on fixed arrays, because TextInput and TextOutput hold a
  // std::string that could allocate by itself.
  testkit::AllocationCounter counter;
  {
    BytesInput in("code/gain", 9);
    PeekTakeInputStream peek(in);
    EXPECT_EQ(&tree.code.gain, Root().Move(peek));
    BytesInput json(kChange, sizeof kChange - 1);
    PeekTakeInputStream peek_json(json);
    EXPECT_TRUE(Root().Read(peek_json, kReadSkipUnknown));
    EXPECT_TRUE(Update());
    MemoryOutputStream out(file, sizeof file);
    EXPECT_TRUE(Export(out));
    BytesInput lines(kLines, sizeof kLines - 1);
    EXPECT_TRUE(Import(lines));
    EXPECT_TRUE(SetBankNo(3));
    EXPECT_TRUE(SetBankNo(1));
    EXPECT_TRUE(SetDefaultToBank(1));
    SetDefault();
    RegistAsCustomDefault();
    SetCustomDefault();
    MemoryOutputStream custom(file, sizeof file);
    EXPECT_TRUE(ExportCustomDefault(custom));
  }
  EXPECT_EQ(0u, counter.Count());
  // Confirms that observers were really called, so the zero count covers notification as well.
  EXPECT_GT(watcher.calls, 0);
  tree.code.Delete(watcher);
}

}  // namespace

}  // namespace library_test
