#pragma once
// The real command set with the simple and the composite executors, over the reader's own tree.
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "../simple/reader_harness.h"
#include "commands/composite_executors.h"

namespace zarn_configuration {
namespace composite_test {

using simple_test::BankImage;
using simple_test::CheckRow;
using simple_test::kCustomDefault;
using simple_test::Row;
using simple_test::Write;

class Reader : public simple_test::Reader {
 public:
  Reader() { InstallCompositeExecutors(CommandSet()); }

  // The bytes of a setting in image i (0 the factory defaults, 1 the custom default, 2 + b bank b).
  unsigned char* Field(std::string const& path, unsigned image) {
    CommonPropertyHandle& h = Handle(path);
    return Image(image) + (h.CalcBankAddress(h.Address(), 0) - Image(BankImage(0)));
  }
  template <class T>
  T Value(std::string const& path, unsigned image) {
    T v;
    std::memcpy(&v, Field(path, image), sizeof v);
    return v;
  }
  // Sets a setting's bytes in every image but the factory defaults.
  template <class T>
  void Fill(std::string const& path, T value) {
    for (unsigned i = 1; i < kImages; ++i) std::memcpy(Field(path, i), &value, sizeof value);
  }
};

// Paths and JSON answers kept alive for the rows that point at them.
struct Texts {
  std::deque<std::string> kept;
  char const* operator()(std::string text) {
    kept.push_back(std::move(text));
    return kept.back().c_str();
  }
};

// A command that fails changes no image at all.
inline void ExpectRefused(Reader& r, std::string const& command) {
  thread_local std::vector<unsigned char> before;
  r.SnapshotInto(before);
  EXPECT_FALSE(r.Command(command)) << command;
  EXPECT_TRUE(r.Unchanged(before)) << command;
}

// A command that succeeds and changes nothing.
inline void ExpectUnchanged(Reader& r, std::string const& command) {
  thread_local std::vector<unsigned char> before;
  r.SnapshotInto(before);
  EXPECT_TRUE(r.Command(command)) << command;
  EXPECT_TRUE(r.Unchanged(before)) << command;
}

// The images in which bytes differ between two snapshots.
inline std::vector<unsigned> ChangedImages(std::vector<unsigned char> const& a, std::vector<unsigned char> const& b) {
  std::vector<unsigned> images;
  for (unsigned i = 0; i < Reader::kImages; ++i) {
    if (std::memcmp(&a[i * Reader::kRecord], &b[i * Reader::kRecord], Reader::kRecord) != 0) images.push_back(i);
  }
  return images;
}

}  // namespace composite_test
}  // namespace zarn_configuration
