// The application's fuzz harness: replies on its ports meet an unplugged port that refuses every
// reopen itself, so a long reply costs no host call per write.
#include <gtest/gtest.h>

#include <string>

#include "app_support.h"
#include "hostsim/hostsim.h"
#include "platform/platform.h"

namespace fuzz_app_support_test {

namespace {

// A reply stream that fails every write, as the unplugged port's stream does, and counts the calls:
// each failed call is one reopen of the port.
class RefusingStream : public zarn_configuration::OutputStream {
 public:
  bool Write(char) override {
    ++calls;
    return false;
  }
  unsigned Write(void const*, unsigned) override {
    ++calls;
    return 0;
  }
  bool Write(char const*) override {
    ++calls;
    return false;
  }
  bool Flush() override { return true; }
  long calls = 0;
};

TEST(FuzzAppHarness, ASettingsDumpMeetsTheUnpluggedPortOnceAWrite) {
  struct Case {
    CommandChannel channel;
    const char* thread;
    const char* node;
  };
  const Case cases[] = {
      {CHANNEL_USBCOM, "USBCOM", "/dev/ttyGS0"},
      {CHANNEL_UART, "UART", "/dev/ttyS9"},
  };
  const std::string frame = "\x1Bget -ih\r";
  for (const Case& c : cases) {
    fuzz::app::FreshReader();
    // What the command language answers, and the writes it makes when none succeeds.
    StringOutputStream dump;
    RefusingStream refusing;
    platform::setThreadName(c.thread);
    EvaluateFrame(frame, dump);
    fuzz::app::FreshReader();
    platform::setThreadName(c.thread);
    EvaluateFrame(frame, refusing);
    platform::setThreadName("fuzz");
    ASSERT_GT(dump.text.size(), 10000u) << c.thread;
    ASSERT_GT(refusing.calls, 1000) << c.thread;

    fuzz::app::FreshReader();
    const long before = hostsim::serialRefusedOpens(c.node);
    EXPECT_EQ(1u, fuzz::app::Channel(c.channel).Feed(frame)) << c.thread;
    // Every write the stream could not make tried one reopen, and the stand-in answered each.
    EXPECT_EQ(refusing.calls, hostsim::serialRefusedOpens(c.node) - before) << c.thread;
  }
}

}  // namespace

}  // namespace fuzz_app_support_test
