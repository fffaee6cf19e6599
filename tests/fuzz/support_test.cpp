// The targets' reset must leave nothing of one input for the next: after any input, Fresh gives a
// library that is byte for byte the one just built, and answers as it does; the decoder target's
// handle is byte for byte a handle just built, and reads as one.
#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decode_support.h"
#include "frame_builder.h"
#include "fuzz_support.h"
#include "handle/addons.h"
#include "handle/decoder_handle.h"
#include "ocr/ocr_addon.h"
#include "postal/postal_decoder.h"
#include "support/alloc_counter.h"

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
  // memcpy, not a range copy: the sanitizers' memmove copies byte by byte.
  state.images.resize(std::size_t{system.RecordSize()} * ConfigurationManager::kImages);
  std::memcpy(state.images.data(), system.Image(0), state.images.size());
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
  std::size_t differ = std::memcmp(built.images.data(), state.images.data(), built.images.size()) == 0 ? built.images.size() : 0;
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
      EXPECT_GT(s.Images().WritablePages(), 0u);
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
  EXPECT_EQ(0u, guard.WritablePages());
  // Later rounds write pages the earlier ones left writable: no fault notes them again.
  for (int round = 0; round < 3; ++round) {
    block[0] ^= 1;                  // a partial page at the start
    block[size - 1] ^= 1;           // and at the end
    block[size / 2] = 0;            // one page in the middle, twice
    block[size / 2 + 1] = 0;
    std::memset(block.get() + 4096 * 10, 0xFF, 3 * 4096);
    block[4096 * (20 + round)] ^= 0x80;  // a page of this round only
    if (guard.Guarded()) {
      EXPECT_LE(guard.WritablePages(), 6u + round);
    }
    guard.Restore();
    EXPECT_EQ(0, std::memcmp(built.data(), block.get(), size)) << "round " << round;
  }
  // Pages restores find as built are guarded again, and a write to one is noted anew.
  for (unsigned i = 0; i < fuzz::PageGuard::kIdleRestores; ++i) guard.Restore();
  EXPECT_EQ(0, std::memcmp(built.data(), block.get(), size));
  if (guard.Guarded()) {
    EXPECT_EQ(0u, guard.WritablePages());
    block[size / 2] = 0;
    EXPECT_EQ(1u, guard.WritablePages());
  }
  guard.Restore();
  EXPECT_EQ(0, std::memcmp(built.data(), block.get(), size));
}

// The decoder target's handle

std::vector<std::string> DecodeSeeds() {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(FUZZ_DECODE_SEEDS)) {
    while (const dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] != '.') names.push_back(std::string(FUZZ_DECODE_SEEDS) + "/" + entry->d_name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> seeds;
  for (const std::string& name : names) {
    std::string bytes;
    if (FILE* f = std::fopen(name.c_str(), "rb")) {
      for (int c; (c = std::fgetc(f)) != EOF;) bytes += static_cast<char>(c);
      std::fclose(f);
    }
    seeds.push_back(bytes);
  }
  return seeds;
}

// Every label's symbology and text, one line each; room kept so that reading allocates nothing.
bool KeepLabel(void* context, const tagDecodedLabel* label) {
  std::string& text = *static_cast<std::string*>(context);
  if (text.size() + label->length + 16 < text.capacity()) {
    text += std::to_string(DEC2D_GetSymbology(label->identifier)) + ":";
    text.append(label->data, label->length);
    text += '\n';
  }
  return false;
}

std::string Read(DEC2D_HANDLE handle, const fuzz::DecodeInput& input, std::size_t* allocations = nullptr) {
  std::string labels;
  labels.reserve(1 << 16);
  std::vector<std::uint16_t> frame = input.frame;  // the decoder may filter it in place
  DEC2DZarn::tagDecodeOption option = input.option;
  testkit::AllocationCounter counter;
  DEC2D_ImplementFormatter(handle, &labels, 0, 0, KeepLabel);
  DEC2D_OnTriggerDown(handle);
  DEC2D_Main(handle, fuzz::kFrameWidth, fuzz::kFrameHeight - 1, fuzz::kFrameWidth, frame.data(),
             input.useOption ? &option : nullptr);
  if (allocations != nullptr) *allocations = counter.Count();
  return labels;
}

// Leaves the stack below the caller filled: what a build copies from uninitialised stack shows it.
__attribute__((noinline)) void FillStack(unsigned char fill) {
  volatile unsigned char stack[1 << 16];
  for (std::size_t i = 0; i < sizeof stack; ++i) stack[i] = fill;
}

__attribute__((noinline)) void BuildAt(unsigned char* storage, const DEC2DZarn::DEC2DProperty* record) {
  std::memset(storage, 0, sizeof(DEC2DZarn::DecoderHandle));
  DEC2DZarn::DecoderHandle* handle = new (storage) DEC2DZarn::DecoderHandle(record);
  DEC2D_ADDONS_ImplementSingletonOCR(static_cast<DEC2DZarn::TwoDimensionDecoder*>(handle));  // as FreshDecoder
}

TEST(FuzzDecoderReset, FreshHandleIsAHandleJustBuilt) {
  const std::vector<std::string> seeds = DecodeSeeds();
  ASSERT_GE(seeds.size(), 5u);
  // The seeds, and each again under other settings and the decode option.
  std::vector<fuzz::DecodeInput> inputs;
  for (const std::string& seed : seeds) {
    for (unsigned variant = 0; variant < 2; ++variant) {
      std::string bytes = seed;
      bytes.resize(std::max(bytes.size(), fuzz::kHeaderSize));
      if (variant == 1) {
        bytes[12] = static_cast<char>(bytes[12] ^ 0xF5);  // redundancy, polarity, mode, filter, mount
        bytes[13] = static_cast<char>((bytes[13] ^ 0x09) & ~0x40);  // the option, not linear only
      }
      inputs.emplace_back();
      fuzz::BuildDecodeInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), inputs.back());
    }
  }

  // A handle is one block: building one allocates only the handle itself.
  const DEC2DZarn::DEC2DProperty* record = fuzz::DecodeRecord();
  {
    testkit::AllocationCounter counter;
    DEC2D_HANDLE handle = DEC2D_CreateDecoderHandle();
    EXPECT_EQ(1u, counter.Count());
    DEC2D_DeleteDecoderHandle(handle);
  }

  // Each frame after others (forwards, then backwards) reads as in a new handle; decoding
  // allocates nothing and writes into the handle.
  fuzz::FreshDecoder fresh(record);
  unsigned read = 0;
  for (unsigned pass = 0; pass < 2; ++pass) {
    for (std::size_t n = 0; n < inputs.size(); ++n) {
      const fuzz::DecodeInput& input = inputs[pass == 0 ? n : inputs.size() - 1 - n];
      fuzz::ApplyDecodeSettings(input.settings);
      DEC2D_HANDLE brandNew = DEC2D_CreateDecoderHandle();
      DEC2D_ADDONS_ImplementSingletonOCR(brandNew);
      const std::string expected = Read(brandNew, input);
      DEC2D_DeleteDecoderHandle(brandNew);
      std::size_t allocations = 0;
      EXPECT_EQ(expected, Read(fresh.Handle(), input, &allocations)) << "input " << n << " pass " << pass;
      EXPECT_EQ(0u, allocations) << "input " << n;
      if (fresh.Guard().Guarded()) {
        EXPECT_GT(fresh.Guard().WritablePages(), 0u);
      }
      read += expected.empty() ? 0 : 1;
    }
  }
  EXPECT_GE(read, seeds.size());  // the frames hold symbols the decoder reads

  // After all that, under settings far from the factory's, the handle is byte for byte the one a
  // new build gives at the same place (building reads no setting's value and nothing else is
  // kept), apart from the few bytes no build sets: padding copied in from temporaries, which
  // differs between two builds over differently filled stacks; and the addresses of the add-ons
  // each build makes for itself.
  fuzz::ApplyDecodeSettings(inputs[1].settings);
  unsigned char* storage = static_cast<unsigned char*>(fresh.Handle());
  ASSERT_EQ(fresh.Storage(), storage);
  const std::vector<unsigned char> restored(storage, storage + fresh.Size());
  // Each build goes again once looked at (with the add-ons it owns); the handle's own comes back
  // with the guard's next restore.
  FillStack(0x00);
  BuildAt(storage, record);
  const std::vector<unsigned char> built(storage, storage + fresh.Size());
  DEC2DZarn::DecoderHandle::From(storage)->~DecoderHandle();
  FillStack(0xFF);
  BuildAt(storage, record);
  // A word that points into a build's add-ons (the add-on pointers, the readers' slots) holds
  // where that build's add-ons happen to be.
  const DEC2DZarn::DecoderHandle* h = DEC2DZarn::DecoderHandle::From(storage);
  auto at = [storage](const void* member) { return static_cast<std::size_t>(static_cast<const unsigned char*>(member) - storage); };
  const std::size_t ocrAt = at(&h->ocrAddon), postalAt = at(&h->postalAddon);
  auto word = [](const std::vector<unsigned char>& bytes, std::size_t i) {
    std::uintptr_t w = 0;
    std::memcpy(&w, &bytes[i], sizeof w);
    return w;
  };
  auto intoAddOns = [&](const std::vector<unsigned char>& bytes, std::size_t i) {
    const std::uintptr_t w = word(bytes, i), ocr = word(bytes, ocrAt), postal = word(bytes, postalAt);
    return (w >= ocr && w < ocr + sizeof(DEC2DZarn::OCRAddon)) ||
           (w >= postal && w < postal + sizeof(DEC2DZarn::PostalAddon));
  };
  const std::vector<unsigned char> now(storage, storage + fresh.Size());
  std::vector<bool> owned(built.size(), false);
  const std::size_t misalign = reinterpret_cast<std::uintptr_t>(storage) % sizeof(void*);
  for (std::size_t i = (sizeof(void*) - misalign) % sizeof(void*); i + sizeof(void*) <= built.size(); i += sizeof(void*)) {
    if (intoAddOns(restored, i) || intoAddOns(built, i) || intoAddOns(now, i)) {
      for (std::size_t k = 0; k < sizeof(void*); ++k) owned[i + k] = true;
    }
  }
  std::size_t unlike = 0, unset = 0;
  for (std::size_t i = 0; i < built.size(); ++i) {
    if (owned[i]) continue;
    if (built[i] != storage[i]) {
      ++unset;
    } else if (restored[i] != built[i] && unlike++ == 0) {
      ADD_FAILURE() << "first byte unlike a new handle at " << i;
    }
  }
  DEC2DZarn::DecoderHandle::From(storage)->~DecoderHandle();
  EXPECT_EQ(0u, unlike);
  EXPECT_LT(unset, 256u);
  EXPECT_EQ(Read(fresh.Handle(), inputs[0]), Read(fresh.Handle(), inputs[0]));
}

// On the heap a handle had red zones round it; the restored one keeps a decoder's access off
// either end a finding: the page before it is inaccessible, and under AddressSanitizer the bytes
// after it too.
TEST(FuzzDecoderResetDeathTest, AccessOffTheHandleEndsIsAFinding) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  static fuzz::FreshDecoder fresh(fuzz::DecodeRecord());
  volatile unsigned char* storage = fresh.Storage();
  EXPECT_DEATH(storage[-1] = 1, "");
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_DEATH(storage[fresh.Size()] = 1, "");
  EXPECT_DEATH(storage[fresh.Size() + 7] = 1, "");
#endif
  storage[0] = storage[0];  // the handle's own bytes are writable
  fresh.Handle();
}

std::string Get(const std::string& path) {
  fuzz::Output out;
  zarn_configuration::Evaluate(("\x1bget " + path + "\r").c_str(), out);
  return out.text.substr(0, out.text.find('\r'));
}

// The legacy engine is many times slower than the rest of a frame's search: it reads MaxiCode only
// on frames whose header asks for it.
TEST(FuzzDecoderReset, MaxiCodeOnlyWhenTheHeaderAsks) {
  fuzz::DecodeRecord();
  for (const unsigned char byte11 : {0x00, 0x0C, 0x80, 0x8C, 0x7F}) {
    std::string bytes(fuzz::kHeaderSize, '\0');
    bytes[11] = static_cast<char>(byte11);
    fuzz::DecodeInput input;
    fuzz::BuildDecodeInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), input);
    fuzz::ApplyDecodeSettings(input.settings);
    EXPECT_EQ((byte11 & 0x80) != 0 ? "true" : "false", Get("/read/maxi_code")) << int{byte11};
    EXPECT_EQ("true", Get("/read/aztec_code")) << int{byte11};
    EXPECT_EQ(fuzz::ReadHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()).quiet, byte11 % 16);
  }
}

// The OCR readings read every line the search finds: off unless the header names a group, and then
// that group's readings alone.
TEST(FuzzDecoderReset, OcrReadingsOnlyAsTheHeaderGroups) {
  fuzz::DecodeRecord();
  for (int group = 0; group <= 7; ++group) {
    std::string bytes(fuzz::kHeaderSize, '\0');
    bytes[11] = static_cast<char>(0x05 | group << 4);
    fuzz::DecodeInput input;
    fuzz::BuildDecodeInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), input);
    fuzz::ApplyDecodeSettings(input.settings);
    EXPECT_EQ(fuzz::ReadHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()).ocrGroup, group);
    for (int g = 1; g <= 7; ++g)
      for (const char* const* key = fuzz::kOcrGroups[g - 1]; *key != nullptr; ++key)
        EXPECT_EQ(g == group ? "true" : "false", Get(std::string("/read/") + *key)) << group << " " << *key;
    EXPECT_EQ("true", Get("/read/qr_code")) << group;
  }
}

TEST(FuzzDecoderReset, SettingsAsTheFullWayLeavesThem) {
  // Every settings byte of the header, each after another input's settings and a stray change
  // (a switch off, a member no input sets): the images equal those of factory settings, every
  // read switch but MaxiCode and OCR on and the input's commands, and what the header chose is what the tree holds.
  zarn_configuration::CommandSystem& system = zarn_configuration::GetCommandSystem();
  fuzz::DecodeRecord();
  const std::size_t size = std::size_t{system.RecordSize()} * ConfigurationManager::kImages;
  // Two buffers for the whole loop, filled by memcpy: a fresh image-sized block per snapshot was
  // mapped and faulted in anew by the sanitizers' allocator, and their memmove copies byte by byte.
  std::vector<unsigned char> cheap(size), full(size);
  auto images = [&](std::vector<unsigned char>& into) { std::memcpy(into.data(), system.Image(0), size); };
  std::vector<std::uint16_t> frame;  // the frames' storage, reused (they are drawn in full each time)
  auto commands = [&frame](unsigned settings) {
    std::string bytes(fuzz::kHeaderSize, '\0');
    bytes[12] = static_cast<char>(settings);
    fuzz::DecodeInput input;
    input.frame.swap(frame);
    fuzz::BuildDecodeInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), input);
    frame.swap(input.frame);
    return input.settings;
  };
  const char* const polarity[] = {"\"POSITIVE\"", "\"NEGATIVE\"", "\"BOTH\"", "\"POSITIVE\""};
  const char* const mode[] = {"\"USE_MULTI_IMAGE\"", "\"SIMPLE\"", "\"USE_MULTI_IMAGE_USE_COMPOSITION\"",
                              "\"USE_COMPOSITION\""};
  zarn_configuration::SetDefault();
  const std::string factory = Get("/read");
  for (unsigned settings = 0; settings < 256; ++settings) {
    fuzz::ApplyDecodeSettings(commands(settings * 37 % 256));
    const char stray[] = "\x1bset \"read\":{\"code128\":false}\r\x1bset -f \"string\":{\"common_prefix\":\"\\x41\"}\r";
    fuzz::Output out;
    zarn_configuration::Evaluate(stray, out);
    ASSERT_EQ(std::string::npos, out.text.find('\x15')) << out.text;

    fuzz::ApplyDecodeSettings(commands(settings));
    images(cheap);
    const int bank = system.GetBank();
    EXPECT_EQ(std::to_string(settings & 3), Get("/detail_of_decoder/redundancy")) << settings;
    EXPECT_EQ(mode[(settings >> 4) & 3], Get("/detail_of_decoder/barcode_decode_mode")) << settings;
    EXPECT_EQ((settings & 0x80) != 0 ? "\"FIX_MOUNT\"" : "\"HANDY\"", Get("/detail_of_decoder/code_search_mode"));
    EXPECT_EQ((settings & 0x40) != 0 ? "true" : "false", Get("/detail_of_decoder/filters/moving_average/enable"));
    EXPECT_EQ(polarity[(settings >> 2) & 3], Get("/readable_medium/positive_and_negative_codes/all_1d_and_composite_codes"));
    std::string read = Get("/read");
    const std::size_t maxi = read.find("\"maxi_code\":false");  // the header's to switch on
    ASSERT_NE(std::string::npos, maxi);
    read.erase(maxi, std::strlen("\"maxi_code\":false"));
    const std::size_t ocr = read.find("\"machine_readable_passports\"");  // the OCR readings too, last
    ASSERT_NE(std::string::npos, ocr);
    EXPECT_EQ(std::string::npos, read.find("true", ocr));
    read.erase(ocr);
    EXPECT_EQ(std::string::npos, read.find("false"));
    EXPECT_NE(std::string::npos, factory.find("false"));  // the factory has switches off

    fuzz::ApplyDecodeSettingsInFull(commands(settings));
    images(full);
    std::size_t differ = std::memcmp(cheap.data(), full.data(), size) == 0 ? size : 0;
    while (differ < size && cheap[differ] == full[differ]) ++differ;
    EXPECT_EQ(size, differ) << "first byte unlike the full way at " << differ << ", settings " << settings;
    EXPECT_EQ(system.GetBank(), bank);
    EXPECT_TRUE(system.Backups().Empty());
  }
}

}  // namespace
