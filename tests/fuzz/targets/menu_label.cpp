// Decoded labels as the result handling passes them on: each is parsed as a menu label (Code 39
// menu codes and 2D menu labels), its command bytes go through the memory pipe as the decode
// thread writes them (menu mode gathering tokens into one frame, whole-frame labels with their
// save), and the "MEMORY" channel evaluates what comes out.
//
// Input: records of [symbology byte][length byte][label bytes]; the symbology byte's low bit picks
// the Code 39 menu codes (else a 2D code).
//
// Property: a label's command bytes stay within a small multiple of the label, and labels start
// no program and never turn factory mode on.
#include <algorithm>
#include <cstring>
#include <memory>

#include "app/menu_labels.h"
#include "app_support.h"
#include "fuzz_support.h"

namespace {

constexpr std::uint32_t kCode39Menu = MenuParser::kMenuCodeSymbology;
constexpr std::uint32_t kQrCode = 33;

// The decode thread's side of the pipe and the "MEMORY" thread's, one after the other.
class Pipe {
 public:
  void Write(std::string const& bytes) {
    if (!pipe_.WriteBytes(bytes.data(), static_cast<unsigned>(bytes.size()))) return;  // dropped whole
    char c;
    std::string read;
    for (std::size_t i = 0; i < bytes.size() && pipe_.ReadByte(c); ++i) read.push_back(c);
    FUZZ_CHECK(read == bytes, "the pipe changed a label's bytes");
    channel_.Feed(read);
  }

 private:
  MemoryPipeStream pipe_{0};
  fuzz::app::Channel channel_{CHANNEL_MEMORY};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::app::FreshReader();
  Pipe pipe;
  bool menuMode = false;
  std::size_t at = 0;
  while (at + 2 <= size) {
    std::uint32_t const symbology = (data[at] & 1u) != 0 ? kCode39Menu : kQrCode;
    std::size_t const length = std::min<std::size_t>(data[at + 1], size - at - 2);
    // The label alone on the heap, so that a read past it is seen.
    std::unique_ptr<char[]> label(new char[length == 0 ? 1 : length]);
    std::memcpy(label.get(), data + at + 2, length);
    at += 2 + length;

    std::string bytes;
    int const kind = MenuParser::ParseAll(label.get(), static_cast<unsigned>(length), symbology, 0, bytes);
    FUZZ_CHECK(bytes.size() <= 2 * length + 40, "a label of " + std::to_string(length) + " bytes became " +
                                                    std::to_string(bytes.size()));
    // As the reading state machine hands menu labels on.
    if (kind == MENU_NONE) continue;
    if (kind == MENU_TOGGLE) {
      pipe.Write(menuMode ? std::string("Z2\0\r", 4) : std::string("\x1B"));
      menuMode = !menuMode;
    } else if (kind == MENU_TOKEN) {
      if (menuMode) pipe.Write(bytes);
    } else if (!menuMode && !bytes.empty()) {
      if (kind == MENU_BLUETOOTH || kind == MENU_2D_FRAME) bytes += "\x1BZ2\r";
      pipe.Write(bytes);
    }
    FUZZ_CHECK(fuzz::app::ProcessLogSize() == 0, "a label started " + fuzz::app::Processes().front());
    FUZZ_CHECK(!fuzz::app::FactoryMode(), "a label turned factory mode on");
  }
  return 0;
}
