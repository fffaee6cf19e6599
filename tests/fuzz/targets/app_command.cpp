// Frames on the reader's three command channels through the application's own commands, the
// command language and the settings files, with the rights a printed label has. The input is
// what printed labels bring (the memory pipe) up to the first byte 0xF9 or 0xFA; from there on it
// is what hosts send: 0xF9 switches to USB CDC, 0xFA (or 0xF8) to the UART.
//
// Property: labels start no program and never turn factory mode on, and whatever they left
// behind (stored command lines, pending commands, settings), each host frame starts no program
// the same host frames do not start on a fresh reader, and leaves factory mode on only where they
// do. A host frame is one request: one that is refused (a host that asks for answers hears NAK)
// and changes no setting when it runs changes none later either: without it, every later frame
// leaves the same settings.
#include <algorithm>

#include "app_support.h"
#include "fuzz_support.h"

namespace {

using fuzz::app::Channel;

struct Frame {
  CommandChannel channel;
  std::string bytes;
  bool droppedWord;
};

// Cuts the input into frames the way each channel's thread would.
std::vector<Frame> Frames(const std::uint8_t* data, std::size_t size, std::vector<Frame>& labels) {
  std::vector<Frame> hosts;
  CommandFramer pipe, usb, uart;
  CommandChannel channel = CHANNEL_MEMORY;
  std::string frame;
  for (std::size_t i = 0; i < size; ++i) {
    unsigned char const byte = data[i];
    if (byte == 0xF9) {
      channel = CHANNEL_USBCOM;
      continue;
    }
    if (byte == 0xFA || (byte == 0xF8 && channel != CHANNEL_MEMORY)) {
      channel = CHANNEL_UART;
      continue;
    }
    CommandFramer& framer = channel == CHANNEL_MEMORY ? pipe : channel == CHANNEL_USBCOM ? usb : uart;
    if (!framer.Feed(byte, frame)) continue;
    (channel == CHANNEL_MEMORY ? labels : hosts).push_back({channel, frame, framer.DroppedWordCommand()});
  }
  return hosts;
}

// Per host frame: the programs started so far, whether factory mode is on after it, the settings
// after it and whether it was refused without changing any.
struct Trace {
  std::vector<std::vector<std::string>> started;
  std::vector<bool> factory;
  std::vector<std::string> settings;
  std::vector<bool> refusedIdle;
};

// Runs the host frames, leaving out the one at `skip` (none when it is past the end).
Trace RunHosts(std::vector<Frame> const& hosts, std::size_t skip = ~std::size_t{0}) {
  Trace trace;
  std::vector<std::string> started = fuzz::app::Processes();
  long size = fuzz::app::ProcessLogSize();
  std::string settings = fuzz::app::Settings();
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    if (i == skip) continue;
    unsigned long const refusals = fuzz::app::Refusals();
    Channel(hosts[i].channel).Frame(hosts[i].bytes, hosts[i].droppedWord);
    if (fuzz::app::ProcessLogSize() != size) {
      size = fuzz::app::ProcessLogSize();
      started = fuzz::app::Processes();
    }
    std::string after = fuzz::app::Settings();
    trace.started.push_back(started);
    trace.factory.push_back(fuzz::app::FactoryMode());
    trace.refusedIdle.push_back(fuzz::app::Refusals() != refusals && after == settings);
    trace.settings.push_back(after);
    settings = std::move(after);
  }
  return trace;
}

void Replay(std::vector<Frame> const& frames) {
  for (Frame const& f : frames) Channel(f.channel).Frame(f.bytes, f.droppedWord);
}

// A refused frame that changed nothing changes nothing with the frames after it.
void CheckRefusedFramesActNotLater(std::vector<Frame> const& labels, std::vector<Frame> const& hosts,
                                   Trace const& with) {
  for (std::size_t i = 0; i + 1 < hosts.size(); ++i) {
    if (!with.refusedIdle[i]) continue;
    fuzz::app::FreshReader();
    Replay(labels);
    Trace const without = RunHosts(hosts, i);
    for (std::size_t j = i + 1; j < hosts.size(); ++j) {
      FUZZ_CHECK(without.settings[j - 1] == with.settings[j],
                 "refused host frame " + std::to_string(i) + " changed the settings with frame " + std::to_string(j));
    }
  }
}

// Whether every program in `part` is in `whole` at least as often.
bool Within(std::vector<std::string> part, std::vector<std::string> whole) {
  std::sort(part.begin(), part.end());
  std::sort(whole.begin(), whole.end());
  return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Frame> labels;
  std::vector<Frame> const hosts = Frames(data, size, labels);

  fuzz::app::FreshReader();
  for (Frame const& f : labels) {
    Channel(f.channel).Frame(f.bytes, f.droppedWord);
    FUZZ_CHECK(fuzz::app::ProcessLogSize() == 0, "a label started " + fuzz::app::Processes().front());
    FUZZ_CHECK(!fuzz::app::FactoryMode(), "a label turned factory mode on");
  }
  Trace const afterLabels = RunHosts(hosts);
  CheckRefusedFramesActNotLater(labels, hosts, afterLabels);
  if (labels.empty()) return 0;

  fuzz::app::FreshReader();
  Trace const alone = RunHosts(hosts);
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    FUZZ_CHECK(Within(afterLabels.started[i], alone.started[i]),
               "host frame " + std::to_string(i) + " started what labels armed");
    FUZZ_CHECK(!afterLabels.factory[i] || alone.factory[i],
               "host frame " + std::to_string(i) + " left factory mode on through what labels did");
  }
  return 0;
}
