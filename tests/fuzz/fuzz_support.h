// What the fuzz targets share: a fresh settings library with the reader's whole command set for
// each input, byte streams over the input, and the check that turns a broken oracle into a crash
// that libFuzzer (or the replay test) reports.
//
// A target is one file in targets/ that defines
//   extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
// and one line in tests/fuzz/CMakeLists.txt; seeds go into seeds/<name>/, a dictionary into
// dict/<name>.dict, and every finding, minimised, into regressions/<name>/.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_language.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"
#include "test_support.h"

namespace fuzz {

// Prints what broke and aborts, so the input is kept as a finding.
#define FUZZ_CHECK(condition, what)                                                        \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d): %s\n", #condition, __FILE__, __LINE__, \
                   std::string(what).c_str());                                             \
      std::abort();                                                                        \
    }                                                                                      \
  } while (false)

// Bytes of a string as an input stream.
class Input : public zarn_configuration::InputStream {
 public:
  Input(const void* data, std::size_t size) : at_(static_cast<const char*>(data)), end_(at_ + size) {}
  explicit Input(const std::string& text) : Input(text.data(), text.size()) {}
  using zarn_configuration::InputStream::Read;
  bool Read(char& c) override {
    if (at_ == end_) return false;
    c = *at_++;
    return true;
  }

 private:
  const char* at_;
  const char* end_;
};

// Everything written, kept as text.
using Output = zarn_configuration::testing_support::StringOutput;

// Keeps a block of memory as it was built and brings it back cheaply: its whole pages are
// read-only until written, the first write to a page makes it writable and notes it, and Restore
// copies back only the noted pages (and the partial pages at the ends). A noted page stays
// writable while restores keep finding it written (a fault costs far more than comparing a page),
// and is guarded again after kIdleRestores restores that found it as built. Where the pages cannot
// be guarded, Restore copies everything. Guards live for the whole process.
class PageGuard {
 public:
  PageGuard(unsigned char* data, std::size_t size);
  ~PageGuard();
  PageGuard(const PageGuard&) = delete;
  PageGuard& operator=(const PageGuard&) = delete;
  void Restore();
  // Restores that find a writable page as built before it is guarded again.
  static constexpr unsigned char kIdleRestores = 16;
  // Whole pages writable now, which the next Restore checks (for tests).
  // The fence keeps the writes before the call (each faulting into OnFault) ahead of the read.
  std::size_t WritablePages() const {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return *static_cast<const volatile std::size_t*>(&dirtyCount_);
  }
  bool Guarded() const { return pages_ != 0; }

 private:
  static void OnFault(int signal, siginfo_t* info, void* context);
  bool Unprotect(const void* address);

  unsigned char* data_;
  std::size_t size_;
  std::vector<unsigned char> pristine_;
  std::size_t page_ = 0, pages_ = 0;
  unsigned char* first_ = nullptr;
  std::vector<std::size_t> dirty_;  // the writable pages; sized once: the fault handler only stores
  std::vector<unsigned char> written_;
  std::vector<unsigned char> idle_;  // restores in a row that found the page as built
  std::size_t dirtyCount_ = 0;
};

// A settings library (factory images, banks, custom default, undo stack) with the command language
// and every executor the reader installs. Two live for the whole process (building one costs more
// than most inputs); Fresh brings one back to the state it was built in before each use: every
// image, the bank selection, the undo stack, the pending list and a new command language.
class Settings {
 public:
  static Settings& Fresh(unsigned which = 0);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  zarn_configuration::CommandSystem& System();
  zarn_configuration::configuration::Handle& Tree();
  // Evaluates bytes as they arrive on a command channel; answers the replies.
  std::string Evaluate(const void* data, std::size_t size);
  // The bank file and the custom-default line, as they are saved.
  std::string Export();
  std::string ExportCustomDefault();
  // Every image as it stands (for tests of the reset).
  const PageGuard& Images() const;

 private:
  Settings();
  void Reset();
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// Export -> import into a fresh library (Fresh(1)) -> export gives the same text, apart from
// objects that hold nothing; answers the first export.
std::string CheckSaveLoadRoundTrip(Settings& settings);

}  // namespace fuzz
