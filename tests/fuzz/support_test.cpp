// The targets' reset must leave nothing of one input for the next: after any input, Fresh gives a
// library that is byte for byte the one just built, and answers as it does.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz_support.h"

namespace {

using Instance = zarn_configuration::SettingsInstance<zarn_configuration::configuration::Handle>;
using zarn_configuration::ConfigurationManager;

// What a library shows of itself: every image, the bank, the undo stack, the saved texts and the
// replies to a read of the whole tree.
struct State {
  std::vector<unsigned char> images;
  int bank = -2;
  bool undoEmpty = false;
  std::string banks, custom, replies;
};

const char kProbe[] = "\x1bget /\r\x1bget -ih /interface/uart\r";

State Show(fuzz::Settings& s) {
  State state;
  zarn_configuration::CommandSystem& system = s.System();
  state.images.assign(system.Image(0), system.Image(0) + std::size_t{system.RecordSize()} * ConfigurationManager::kImages);
  state.bank = system.GetBank();
  state.undoEmpty = system.Backups().Empty();
  state.banks = s.Export();
  state.custom = s.ExportCustomDefault();
  state.replies = s.Evaluate(kProbe, sizeof kProbe - 1);
  return state;
}

void ExpectSame(const State& built, fuzz::Settings& s, const std::string& after) {
  const State state = Show(s);
  ASSERT_EQ(built.images.size(), state.images.size());
  std::size_t differ = 0;
  while (differ < built.images.size() && built.images[differ] == state.images[differ]) ++differ;
  EXPECT_EQ(built.images.size(), differ) << "first byte left changed at " << differ << " after " << after;
  EXPECT_EQ(built.bank, state.bank) << after;
  EXPECT_TRUE(state.undoEmpty) << after;
  EXPECT_EQ(built.banks, state.banks) << after;
  EXPECT_EQ(built.custom, state.custom) << after;
  EXPECT_EQ(built.replies, state.replies) << after;
}

TEST(FuzzSettingsReset, FreshIsTheLibraryJustBuilt) {
  // A library built here, never used, is the reference for both of the targets' libraries.
  std::unique_ptr<Instance> reference(new Instance);
  const unsigned char* images = reference->System().Image(0);
  const std::size_t size = std::size_t{reference->System().RecordSize()} * ConfigurationManager::kImages;
  for (unsigned which = 0; which < 2; ++which) {
    fuzz::Settings& s = fuzz::Settings::Fresh(which);
    const State built = Show(s);
    ASSERT_EQ(size, built.images.size());
    EXPECT_EQ(0, std::memcmp(images, built.images.data(), size)) << "library " << which;

    // Settings changed by commands in the current bank, a bank switched, an undo record left.
    const std::string inputs[] = {
        "\x1bset \"read\":{\"code11\":true,\"telepen\":true}\r\x1bset -f \"string\":{\"common_prefix\":\"\\x41\"}\r",
        "\x1bOE[555\r\x1bN1Q1Q2\r\x1b" "B2\x1bK8\x1bX0\r\x1b[D7Z\r",
        "\x02MZ'AB'\x03\x1b[BRBQ0Q3\r\x1bZ2\r",
    };
    for (const std::string& input : inputs) {
      fuzz::Settings::Fresh(which).Evaluate(input.data(), input.size());
      ExpectSame(built, fuzz::Settings::Fresh(which), input);
    }
    fuzz::Settings& dirty = fuzz::Settings::Fresh(which);
    dirty.System().SetBankNoFast(5);
    const unsigned char old[4] = {1, 2, 3, 4};
    dirty.System().Backups().Backup(0, sizeof old, old, false);
    ExpectSame(built, fuzz::Settings::Fresh(which), "a bank switch and an undo record");

    // Every byte of every image written, the pages at the ends included.
    zarn_configuration::CommandSystem& system = fuzz::Settings::Fresh(which).System();
    std::memset(system.Image(0), 0x5A, size);
    if (s.Images().Guarded()) {
      EXPECT_GT(s.Images().DirtyPages(), 0u);
    }
    ExpectSame(built, fuzz::Settings::Fresh(which), "every image overwritten");
    // Twice in a row: the pages are guarded again after a reset.
    std::memset(fuzz::Settings::Fresh(which).System().Image(7) + 100, 0xA5, 50000);
    ExpectSame(built, fuzz::Settings::Fresh(which), "bank 5 overwritten in part");
  }
}

TEST(FuzzSettingsReset, GuardCopiesBackOnlyWhatWasWritten) {
  const std::size_t size = 64 * 4096 + 123;
  std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
  for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<unsigned char>(i * 7);
  const std::vector<unsigned char> built(block.get(), block.get() + size);
  fuzz::PageGuard guard(block.get(), size);
  EXPECT_EQ(0u, guard.DirtyPages());
  for (int round = 0; round < 3; ++round) {
    block[0] ^= 1;                  // a partial page at the start
    block[size - 1] ^= 1;           // and at the end
    block[size / 2] = 0;            // one page in the middle, twice
    block[size / 2 + 1] = 0;
    std::memset(block.get() + 4096 * 10, 0xFF, 3 * 4096);
    if (guard.Guarded()) {
      EXPECT_LE(guard.DirtyPages(), 6u);
    }
    guard.Restore();
    EXPECT_EQ(0, std::memcmp(built.data(), block.get(), size)) << "round " << round;
    EXPECT_EQ(0u, guard.DirtyPages());
  }
}

}  // namespace
