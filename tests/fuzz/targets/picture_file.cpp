// Picture files as the host tools and the stand-in camera read them (PNG, JPEG, PGM), from
// outside bytes. Property: a picture that loads is within the kept size with 10-bit samples; none
// costs memory for more than is kept (scripts/fuzz runs this target with a small allocation limit).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "imagefile/image_io.h"

namespace {

std::string const& Path() {
  static std::string const path = [] {
    std::string const base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return base + "/readerd-fuzz-picture-" + std::to_string(::getpid());
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(Path().c_str(), "wb");
  FUZZ_CHECK(f != nullptr, "cannot write " + Path());
  FUZZ_CHECK(std::fwrite(data, 1, size, f) == size && std::fclose(f) == 0, "cannot write " + Path());
  imagefile::Frame frame;
  frame.width = 3;
  frame.height = 2;
  frame.pixels.assign(6, 7);
  bool const loaded = imagefile::LoadImageFile(Path(), frame);
  std::remove(Path().c_str());
  if (!loaded) {
    FUZZ_CHECK(frame.width == 3 && frame.height == 2 && frame.pixels.size() == 6, "a refused picture changed the frame");
    return 0;
  }
  FUZZ_CHECK(frame.width >= 1 && frame.height >= 1 && frame.width <= imagefile::kMaxKeptSide &&
                 frame.height <= imagefile::kMaxKeptSide,
             "kept " + std::to_string(frame.width) + " x " + std::to_string(frame.height));
  FUZZ_CHECK(frame.pixels.size() == static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height),
             "pixels do not fill the picture");
  for (std::uint16_t p : frame.pixels) FUZZ_CHECK(p <= imagefile::kMaxSample, "sample " + std::to_string(p));
  return 0;
}
