/*
 * Checks that a change made through the handles is either committed or undone as a whole. A write
 * goes into the bank images at once, records the old bytes on the undo stack and queues the
 * observed nodes it touches. Commit then calls the queued observers, and a refusal restores the
 * recorded bytes. Either way the stack is empty afterwards and a new transaction can start. Tests
 * that call Restore directly must clear the queue themselves with ClearPending.
 */
#include <gtest/gtest.h>

#include "test_streams.h"

namespace transactions_test {

namespace {

using namespace testing_settings;

class Transactions : public ::testing::Test {
 protected:
  // Built anew for each test, so the changes of one test do not reach the next.
  Fixture f;
};

TEST_F(Transactions, EmptyCommitAccepts) {
  EXPECT_TRUE(f.m.Commit());
  EXPECT_TRUE(f.m.Backups().Empty());
}

TEST_F(Transactions, RefusalRestoresValueFromBeforeTheTransaction) {
  Watcher refuse;
  refuse.accept = false;
  f.tree.code.gain.Push(refuse);
  ASSERT_TRUE(ReadJson(f.tree.code.gain, "5"));
  // The second write finds 5 in the bank, yet the rollback must end at 0, the value before the
  // first write.
  ASSERT_TRUE(ReadJson(f.tree.code.gain, "6"));
  EXPECT_EQ(6, f.Bank(0).code.gain);
  EXPECT_FALSE(f.m.Commit());
  EXPECT_EQ(0, f.Bank(0).code.gain);
  EXPECT_EQ(1, refuse.calls);  // queued once however often written
  EXPECT_TRUE(f.m.Backups().Empty());
  EXPECT_FALSE(f.tree.code.gain.Queued());
}

TEST_F(Transactions, NoBankRefusedAtBankThreeRestoresAllEightBanks) {
  ASSERT_TRUE(SetBankNo(f.m, 3));
  // Set directly in the images, past the handles, so these values leave no undo record and no
  // queued observer.
  for (unsigned b = 0; b < 8; ++b) f.Bank(b).interface.uart.timeout = 100;
  Watcher refuse;
  refuse.accept = false;
  f.tree.interface.uart.timeout.Push(refuse);
  ASSERT_TRUE(ReadJson(f.tree.interface.uart.timeout, "7"));
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(7, f.Bank(b).interface.uart.timeout) << b;
  EXPECT_FALSE(f.m.Commit());
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(100, f.Bank(b).interface.uart.timeout) << b;
}

TEST_F(Transactions, NodeObserverCalledOncePerTransactionInQueueOrder) {
  std::string log;
  Watcher root(&log, "R"), code(&log, "C"), upc(&log, "U"), gain(&log, "G"), prefix(&log, "P");
  f.tree.Push(root);
  f.tree.code.Push(code);
  f.tree.code.upc_e.Push(upc);
  f.tree.code.gain.Push(gain);
  f.tree.code.prefix.Push(prefix);
  // level has no observer of its own: only its observed ancestors are queued.
  ASSERT_TRUE(ReadJson(f.tree.code, "{\"upc_e\":{\"level\":1,\"enable\":false},\"gain\":2,\"prefix\":\"x\",\"gain\":3}"));
  EXPECT_TRUE(f.m.Commit());
  // The newest queue entry is called first. Writing level queues upc_e, code and root in that
  // order, then gain and prefix follow, which read backwards gives P, G, R, C, U. The second write
  // of gain finds it already queued and adds nothing.
  EXPECT_EQ("PGRCU", log);
  EXPECT_EQ(1, code.calls);
  EXPECT_EQ(1, root.calls);
}

TEST_F(Transactions, RefusalStopsTheWalkAndEarlierObserversSawNewValues) {
  std::string log;
  int seen = -1;
  struct Reader : Observer {
    Reader(fixture::Handle& t, int& seen, std::string& log) : t(t), seen(seen), log(log) {}
    bool Update() override {
      // Reads through the handle during the walk, which shows that observers see the new value
      // before the commit is decided.
      seen = t.code.gain.Get();
      log += "A";
      return true;
    }
    fixture::Handle& t;
    int& seen;
    std::string& log;
  } first(f.tree, seen, log);
  Watcher refuse(&log, "B"), later(&log, "C");
  refuse.accept = false;
  f.tree.code.offset.Push(later);
  f.tree.code.contrast.Push(refuse);
  f.tree.code.gain.Push(first);
  // The walk runs against the order of writing: gain accepts, contrast refuses, and offset is
  // never asked although its value is rolled back too.
  ASSERT_TRUE(ReadJson(f.tree.code, "{\"offset\":1,\"contrast\":2,\"gain\":3}"));
  EXPECT_FALSE(f.m.Commit());
  EXPECT_EQ("AB", log);
  EXPECT_EQ(3, seen);
  EXPECT_EQ(0, f.tree.code.gain.Get());
  EXPECT_EQ(0, f.tree.code.offset.Get());
}

TEST_F(Transactions, RecordFormatIsLengthAddressFlag) {
  ASSERT_TRUE(ReadJson(f.tree.code.contrast, "-2"));
  BackupStack& stack = f.m.Backups();
  ASSERT_EQ(2u + BackupStack::kRecordOverhead, stack.Used());
  ASSERT_TRUE(ReadJson(f.tree.universal_response, "true"));
  // The second record adds one byte of data and one more overhead, whatever the number of banks
  // the value lives in.
  EXPECT_EQ(2u + 1u + 2 * BackupStack::kRecordOverhead, stack.Used());
  stack.Restore();
  EXPECT_EQ(0, f.Bank(0).code.contrast);
  EXPECT_FALSE(f.Bank(5).universal_response);
  // Restore puts back the bytes only; the nodes queued by the two reads are still waiting.
  f.m.ClearPending();
}

TEST_F(Transactions, NoBankWriteWhileCustomDefaultSelectedStaysInThatImage) {
  f.m.SetBankToCustomDefaultFast();
  ASSERT_TRUE(ReadJson(f.tree.interface.uart.timeout, "9"));
  EXPECT_EQ(9, f.Custom().interface.uart.timeout);
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(100, f.Bank(b).interface.uart.timeout);
  f.Bank(0).interface.uart.timeout = 55;  // a rollback must not write the banks
  f.m.Backups().Restore();
  EXPECT_EQ(100, f.Custom().interface.uart.timeout);
  EXPECT_EQ(55, f.Bank(0).interface.uart.timeout);
  f.m.ClearPending();
}

TEST_F(Transactions, ChangeTooLargeForTheUndoStackIsRefusedWhole) {
  // Each write of the 8192-character text records 32 KiB; 33 of them cannot all fit in 1 MiB.
  std::string text = "\"" + std::string(8192, 'z') + "\"";
  ASSERT_TRUE(ReadJson(f.tree.code.gain, "4"));
  int accepted = 0;
  while (ReadJson(f.tree.big.data, text)) ++accepted;
  // The text takes 8192 * 4 = 32768 bytes, so 31 records hold 1015808 bytes of data. A 32nd would
  // bring the data alone to 1048576, the full 1 MiB, with no room for the record overheads.
  EXPECT_EQ(31, accepted);
  EXPECT_TRUE(f.m.Backups().Overflowed());
  EXPECT_LE(f.m.Backups().Used(), BackupStack::kCapacity);
  // An overflow makes the commit fail as a whole, so gain, which was recorded before the large
  // writes, is undone as well.
  EXPECT_FALSE(f.m.Commit());
  EXPECT_EQ(0u, f.Bank(0).big.data.count);
  EXPECT_EQ(0, f.Bank(0).code.gain);
  EXPECT_TRUE(f.m.Backups().Empty());
  EXPECT_FALSE(f.m.Backups().Overflowed());
  // The overflow mark must not outlast the transaction, or every later change would be refused.
  ASSERT_TRUE(ReadJson(f.tree.big.data, "\"ok\""));
  EXPECT_TRUE(f.m.Commit());
  EXPECT_EQ(2u, f.Bank(0).big.data.count);
}

}  // namespace

}  // namespace transactions_test
