// What the application's fuzz targets share: the reader's command side on a simulated device of its
// own (its serial ports unplugged, so replies to the host go nowhere), brought back to a
// first start before each input, frames evaluated on the thread of the channel they came in on,
// and the programs the reader started.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/channels.h"

namespace fuzz {
namespace app {

// Builds the reader's command side once; then a first start: no files, factory defaults, factory
// mode off, interface UART, the default command lines, nothing pending.
void FreshReader();

// Feeds bytes as one channel delivers them: frames are cut as that channel's thread cuts them and
// each is evaluated on a thread named like that channel's.
class Channel {
 public:
  explicit Channel(CommandChannel channel) : channel_(channel) {}
  // Answers how many frames were evaluated.
  unsigned Feed(std::string const& bytes);
  // `droppedWord`: the frame came empty (too long) and held a word command.
  void Frame(std::string const& frame, bool droppedWord = false);

 private:
  CommandChannel channel_;
  CommandFramer framer_;
};

// Programs started since the last FreshReader, each as its path and arguments.
std::vector<std::string> Processes();
// Grows with every program started: a cheap test for a new one.
long ProcessLogSize();

// Whether factory mode is on.
bool FactoryMode();

// Every setting the reader keeps, as text to compare: the settings tree's banks and defaults, the
// application's own parameter objects, factory mode and the factory data, and the settings files.
std::string Settings();
// Grows with every refusal the command side reports: a token or a command end refused, a frame that
// ends refused (what a host hears as NAK when it asked for answers).
unsigned long Refusals();

}  // namespace app
}  // namespace fuzz
