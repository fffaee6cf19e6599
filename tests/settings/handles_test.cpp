/*
 * Tests the handles of the settings tree: their addresses, finding one by path, and reading and
 * writing JSON through them. A read changes the current bank's record and leaves backups and
 * queued notifications behind. A test then either commits the change or calls Restore and
 * ClearPending, so that one case does not affect the next. Watchers record notifications and can
 * refuse them, which shows where a refusal counts as a failure.
 */
#include <gtest/gtest.h>

#include "test_streams.h"

namespace handles_test {

namespace {

using namespace testing_settings;

class Handles : public ::testing::Test {
 protected:
  Fixture f;
};

TEST_F(Handles, TreeShapeAndAddresses) {
  EXPECT_STREQ("", f.tree.Key());
  EXPECT_EQ(nullptr, f.tree.Parent());
  EXPECT_EQ(0, f.tree.bank.Address());
  // An action has no value, hence length 0, while set_default_to_bank is volatile but holds a
  // four-byte number.
  EXPECT_EQ(0u, f.tree.save.Length());
  EXPECT_EQ(4u, f.tree.set_default_to_bank.Length());
  EXPECT_EQ(&f.tree.code, f.tree.code.ean8.Parent());
  EXPECT_NE(f.tree.code.upc_e.enable.Address(), f.tree.code.ean8.enable.Address());
  // The address is the sum of both offsets, from the root's record to code and from code to ean8.
  EXPECT_EQ(static_cast<int>(offsetof(fixture::Struct, code) + offsetof(fixture::code::Struct, ean8)),
            f.tree.code.ean8.Address());
  char const* const keys[] = {"save", "load", "bank", "set_default_to_bank", "bank_enable", "universal_response",
                              "code", "interface", "shooting", "big", "signal_active"};
  // Declared outside the loop because its final value is the number of children, checked against
  // 11 below.
  unsigned i = 0;
  for (; f.tree.GetChildHandle(i) != nullptr; ++i) EXPECT_STREQ(keys[i], f.tree.GetChildHandle(i)->Key());
  EXPECT_EQ(11u, i);
  // The largest index must also give null instead of wrapping round to a child.
  EXPECT_EQ(nullptr, f.tree.GetChildHandle(~0u));
  EXPECT_EQ(nullptr, f.tree.bank.GetChildHandle(0));
}

TEST_F(Handles, PathLookup) {
  // A closing slash and an empty path are accepted, a quote ends the path, and case matters. An
  // unknown key gives the manager's null handle, but a key of 1024 characters gives a null
  // pointer, so callers have to tell the two apart.
  struct {
    std::string path;
    CommonPropertyHandle* expected;
  } const cases[] = {
      {"code/upc_e/enable", &f.tree.code.upc_e.enable},
      {"code/upc_e/", &f.tree.code.upc_e},
      {"", &f.tree},
      {"code\"rest", &f.tree.code},
      {"Code", &f.m.Null()},
      {"code/nothing/deeper/still", &f.m.Null()},
      {"code/upc_e/enable/x", &f.m.Null()},
      {std::string(1024, 'k'), nullptr},
  };
  for (auto const& c : cases) EXPECT_EQ(c.expected, Find(f.tree, c.path)) << c.path.size();
  // Looked up again because the null handle is shared and later cases have used it since.
  // "nothing" is the first unknown key, and "deeper" and "still" make the nesting 2.
  Find(f.tree, "code/nothing/deeper/still");
  EXPECT_EQ(2u, f.m.Null().Nesting());
}

TEST_F(Handles, ObjectReading) {
  // Keys inside an object are paths too: "upc_e/level" reaches a grandchild and "" means the node
  // itself. An unknown key fails unless kReadSkipUnknown is given, and even then a slash in a key
  // within the skipped value fails. kReadAction refuses ordinary values such as gain.
  struct {
    char const* json;
    ReadFlag flags;
    bool ok;
  } const cases[] = {
      {"{}", 0, true},
      {" { \"upc_e\" : { \"level\" : 9 } , \"offset\":-2 } ", 0, true},
      {"{\"upc_e/level\":9}", 0, true},
      {"{\"\":{\"gain\":5}}", 0, true},
      {"{\"upc_e//level\":9}", 0, false},
      {"{\"gain\":1,}", 0, false},
      {"{\"unknown\":{\"a\":[1,{\"b\":2}]},\"gain\":4}", 0, false},
      {"{\"unknown\":{\"a\":[1,{\"b\":2}]},\"gain\":4}", kReadSkipUnknown, true},
      {"{\"unknown\":{\"a/b\":1}}", kReadSkipUnknown, false},
      {"{\"gain\":1", 0, false},
      {"[]", 0, false},
      {"{\"gain\":1}", kReadAction, false},
  };
  for (auto const& c : cases) {
    EXPECT_EQ(c.ok, ReadJson(f.tree.code, c.json, c.flags)) << c.json;
    // Run after successes and failures alike, since a failed object may have stored its first
    // members before the error.
    f.m.Backups().Restore();
    f.m.ClearPending();
  }
  ASSERT_TRUE(ReadJson(f.tree.code, "{\"upc_e\":{\"level\":9},\"gain\":4,\"gain\":5}"));
  EXPECT_EQ(9, f.Bank(0).code.upc_e.level);
  EXPECT_EQ(5, f.Bank(0).code.gain);  // a repeated key is applied again
}

// A lookup followed by a read of the rest of the same input, as "set" does after its path. An unknown
// path read with kReadSkipUnknown succeeds, also when the lookup swallowed the value with the path.
TEST_F(Handles, UnknownPathSkipsItsValue) {
  // Input that ends right after the unknown path counts as skipped, but an unfinished value or a
  // stray brace is still an error.
  struct {
    char const* input;
    ReadFlag flags;
    bool ok;
  } const cases[] = {
      {"code/nothing\" [1,{\"a\":2}]", kReadSkipUnknown, true},
      {"code/nothing\" [1,{\"a\":2}]", 0, false},
      {"code/upc_e/nothing:true", kReadSkipUnknown, true},
      {"code/upc_e/nothing:true", 0, false},
      {"nothing\"  ", kReadSkipUnknown, true},
      {"nothing\" [1,", kReadSkipUnknown, false},
      {"nothing\" }", kReadSkipUnknown, false},
      {"nothing", kReadSkipUnknown | kReadAction, false},
  };
  for (auto const& c : cases) {
    TextInput text(c.input);
    PeekTakeInputStream in(text);
    CommonPropertyHandle* handle = f.tree.Move(in);
    ASSERT_EQ(&f.m.Null(), handle) << c.input;
    char quote;
    // Drops the quote that ended the path, so that Read starts at the value. In the cases with
    // ":true" no quote is left. The && also keeps quote from being examined when Peek had nothing
    // to store.
    if (in.Peek(quote) && quote == '"') in.Take(quote);
    EXPECT_EQ(c.ok, handle->Read(in, c.flags)) << c.input;
    // Skipping stores nothing, so even a failed skip has nothing to restore.
    EXPECT_TRUE(f.m.Backups().Empty());
  }
}

TEST_F(Handles, ActionsAndVolatileOnlyInActionMode) {
  Watcher fired;
  fired.accept = false;
  f.tree.load.Push(fired);
  TextInput text("rest");
  PeekTakeInputStream in(text);
  EXPECT_FALSE(f.tree.load.Read(in, 0));
  EXPECT_TRUE(f.tree.load.Read(in, kReadAction));  // succeeds although the observer refuses
  EXPECT_EQ(1, fired.calls);
  // The action took none of the input; what follows it is left for the caller.
  EXPECT_EQ("rest", text.Rest());
  EXPECT_TRUE(f.tree.load.Fire());  // an ordinary action succeeds whatever its observers answer
  Watcher saver;
  f.tree.save.Push(saver);
  EXPECT_TRUE(f.tree.save.Fire());
  saver.accept = false;
  EXPECT_FALSE(f.tree.save.Fire());  // save cannot pretend the file was written
  EXPECT_FALSE(f.tree.save.Read(in, kReadAction));
  EXPECT_FALSE(ReadJson(f.tree.set_default_to_bank, "3"));
  EXPECT_TRUE(ReadJson(f.tree.set_default_to_bank, "3", kReadAction));
  EXPECT_EQ(3u, f.Bank(0).set_default_to_bank);
  // The flag works both ways: an ordinary value is refused in action mode, just as a volatile one
  // is refused outside it.
  EXPECT_FALSE(ReadJson(f.tree.bank_enable, "true", kReadAction));
  EXPECT_EQ("", WriteJson(f.tree.set_default_to_bank, kWriteHidden));
}

TEST_F(Handles, WriteFlagsSelectWhatIsListed) {
  ASSERT_TRUE(ReadJson(f.tree, "{\"code\":{\"gain\":5,\"hidden_level\":2,\"factory_flag\":true},"
                               "\"interface\":{\"uart\":{\"timeout\":7}},\"shooting\":{\"gain\":1}}"));
  // Makes the values permanent before the writes are compared; all of them now differ from the
  // factory and custom defaults.
  f.m.Commit();
  struct {
    WriteFlag flags;
    char const* json;
  } const cases[] = {
      {kWriteDifferences, "{\"code\":{\"gain\":5}}"},
      {kWriteDifferences | kWriteHidden,
       "{\"code\":{\"gain\":5,\"hidden_level\":2,\"factory_flag\":true},\"interface\":{\"uart\":{\"timeout\":7}},"
       "\"shooting\":{\"gain\":1}}"},
      {kWriteDifferences | kWriteHidden | kWriteNoNoBank, "{\"code\":{\"gain\":5,\"hidden_level\":2},\"shooting\":{\"gain\":1}}"},
      {kWriteDifferences | kWriteFactoryDefault, "{\"code\":{\"gain\":0}}"},
      {kWriteCustomDifferences, "{\"code\":{\"gain\":5}}"},
  };
  // Without kWriteHidden only code.gain remains, since interface and shooting are hidden nodes.
  // kWriteFactoryDefault still picks the leaves that differ but writes their defaults, so gain
  // appears as 0 instead of 5.
  for (auto const& c : cases) EXPECT_EQ(c.json, WriteJson(f.tree, c.flags)) << c.flags;
  EXPECT_EQ("{\"enable\":true,\"level\":3}", WriteJson(f.tree.code.upc_e));
  // With no differences the output is empty text and not {}, so a caller has to handle an empty
  // result.
  EXPECT_EQ("", WriteJson(f.tree.code.upc_e, kWriteDifferences));
  EXPECT_EQ("", WriteJson(f.tree.interface, kWriteDifferences | kWriteHidden | kWriteNoNoBank));
  // kWriteMember puts a comma and the key in front, ready to follow an earlier member.
  EXPECT_EQ(",\"gain\":5", WriteJson(f.tree.code.gain, kWriteMember));
}

TEST_F(Handles, NodeDifferingOnlyInLeftOutMembersIsAnEmptyObject) {
  ASSERT_TRUE(ReadJson(f.tree.code, "{\"hidden_level\":2}"));
  f.m.Commit();
  // The changed hidden leaf still makes code count as different, so its key is written although no
  // member is listed inside.
  EXPECT_EQ("{\"code\":{}}", WriteJson(f.tree, kWriteDifferences));
  EXPECT_EQ("{\"code\":{\"hidden_level\":2}}", WriteJson(f.tree, kWriteDifferences | kWriteHidden));
}

TEST_F(Handles, DefaultOperationsQueueChangedLeaves) {
  Watcher node, leaf;
  f.tree.code.Push(node);
  f.tree.code.upc_e.level.Push(leaf);
  f.Bank(2).code.upc_e.level = 77;
  f.Bank(2).code.gain = 5;
  // Called on the tree itself, this queues changes even though bank 2 is not current; the
  // manager-level reset in banks_test.cpp stays silent for such a bank.
  f.tree.SetDefaultToBank(2);
  EXPECT_EQ(3, f.Bank(2).code.upc_e.level);
  EXPECT_EQ(0, f.Bank(2).code.gain);
  EXPECT_TRUE(f.tree.code.upc_e.level.Queued());
  EXPECT_TRUE(f.tree.code.Queued());
  // The queue is cleared separately after notifying.
  f.m.NotifyPending();
  f.m.ClearPending();
  // Two leaves below code changed, level (77 to 3) and gain (5 to 0), yet their shared ancestor is
  // queued and called once.
  EXPECT_EQ(1, node.calls);
  EXPECT_EQ(1, leaf.calls);
}

}  // namespace

}  // namespace handles_test
