// The host stand-ins behave like the device's nodes as the code above the seam sees them.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "hostsim/hostsim.h"
#include "hostsim_harness.h"
#include "platform/platform.h"

namespace hostsim_test {

namespace {

// Drives simulated device nodes through the platform calls and checks the effect from the other
// side: the root's files, its logs, the far ends of ptys and fifos, or the hostsim queries.
// GoogleTest builds a new fixture for each test, so each one gets its own root and sets up the
// nodes it needs before opening them. The log checks expect exact entry counts, so they depend on
// starting with an empty log.
class Hostsim : public ::testing::Test {
 protected:
  testkit::HostsimRoot root;
};

TEST_F(Hostsim, FixedFoldersResolveUnderTheRootAndOtherPathsDoNot) {
  struct Case {
    const char* path;
    bool rooted;
  };
  const Case cases[] = {
      {"/dev/ttyGS0", true}, {"/sys/class/leds/led_aim/brightness", true}, {"/data/settings", true},
      {"/usr/bin/modeflip", true}, {"/dev", true}, {"/device", false}, {"/database", false},
      {"/usr/lib/x", false}, {"/tmp/file", false}, {"relative/dev", false},
  };
  for (const Case& c : cases) {
    // The match ends at a whole path component: "/dev" and "/dev/ttyGS0" are rooted, while
    // "/device" shares the letters and is left alone. Under /usr, the bin path is rooted and the
    // lib path is not.
    const std::string expected = c.rooted ? root.folder() + c.path : std::string(c.path);
    EXPECT_EQ(expected, hostsim::resolve(c.path)) << c.path;
  }

  // Checks both directions: a file put in the root is seen by the platform call, and one made by
  // the platform call is found in the root.
  root.WriteFile("/data/properties", "abc");
  struct stat info {};
  ASSERT_EQ(0, platform::stat("/data/properties", &info));
  EXPECT_EQ(3, info.st_size);
  std::FILE* made = platform::fopen("/data/settings", "w");
  ASSERT_NE(nullptr, made);
  std::fputs("{}", made);
  std::fclose(made);
  EXPECT_EQ("{}", root.ReadFile("/data/settings"));
}

TEST_F(Hostsim, MissingNodesStayMissing) {
  for (const char* path : {"/dev/ttyS9", "/dev/hidg0", "/dev/input/event0",
                           "/sys/class/leds/led_error/brightness", "/dev/video7"}) {
    // Cleared so that ENOENT below must come from this open and not from the previous path.
    errno = 0;
    EXPECT_EQ(-1, platform::open(path, O_RDWR | O_NONBLOCK)) << path;
    EXPECT_EQ(ENOENT, errno) << path;
    // A failed open must leave nothing behind, neither a plain file in the node's place nor a
    // ".reports" file beside it.
    EXPECT_FALSE(root.Exists(path)) << path;
    EXPECT_FALSE(root.Exists(std::string(path) + ".reports")) << path;
  }
}

TEST_F(Hostsim, SysfsWritesReplaceTheValueAndAreLoggedInOrder) {
  const std::string attribute = "/sys/class/leds/buzzer/frequency";
  root.WriteFile(attribute, "0\n");
  const int fd = platform::open(attribute.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  // The lengths go down and up on one descriptor: after "3000", writing "40" must read back as
  // "40", not as "4000" or "300040".
  for (const char* value : {"3000", "40", "12000000"}) {
    EXPECT_EQ(static_cast<ssize_t>(std::strlen(value)), platform::write(fd, value, std::strlen(value)));
    EXPECT_EQ(value, root.ReadFile(attribute));
  }
  EXPECT_EQ(0, platform::close(fd));
  const auto log = root.Log("sysfs");
  // Three entries for three writes: the starting "0" was put there through the root and is not
  // logged.
  ASSERT_EQ(3u, log.size());
  EXPECT_EQ((std::vector<std::string>{"3000", "40", "12000000"}), root.SysfsWrites(attribute));
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(attribute, log[i].path);
    if (i > 0) {
      // Equal times are allowed, as two writes can fall in the same microsecond.
      EXPECT_LE(log[i - 1].us, log[i].us);
    }
  }
  EXPECT_LE(log.back().us, hostsim::nowUs());
}

TEST_F(Hostsim, ModemBitsAreOneWordPerDeviceSharedByItsDescriptors) {
  ASSERT_GE(root.MakePty("/dev/ttyGS0"), 0);
  ASSERT_GE(root.MakePty("/dev/ttyS9"), 0);
  const int a = platform::open("/dev/ttyGS0", O_RDWR | O_NOCTTY | O_NONBLOCK);
  const int b = platform::open("/dev/ttyGS0", O_RDWR | O_NOCTTY | O_NONBLOCK);
  const int uart = platform::open("/dev/ttyS9", O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_GE(uart, 0);
  EXPECT_TRUE(isatty(a));

  // The word goes from CD|RTS (set through a) to CD (RTS cleared through b) to CD|DTR (DTR added
  // through a), so each descriptor must see the other's changes.
  int bits = TIOCM_CD | TIOCM_RTS;
  EXPECT_EQ(0, platform::ioctl(a, TIOCMSET, &bits));
  bits = 0;
  EXPECT_EQ(0, platform::ioctl(b, TIOCMGET, &bits));
  EXPECT_EQ(TIOCM_CD | TIOCM_RTS, bits);
  bits = TIOCM_RTS;
  EXPECT_EQ(0, platform::ioctl(b, TIOCMBIC, &bits));
  bits = TIOCM_DTR;
  EXPECT_EQ(0, platform::ioctl(a, TIOCMBIS, &bits));
  EXPECT_EQ(TIOCM_CD | TIOCM_DTR, hostsim::modemBits("/dev/ttyGS0"));
  // bits still holds DTR here, so reading 0 shows both that the call filled it in and that the
  // second device has a word of its own.
  EXPECT_EQ(0, platform::ioctl(uart, TIOCMGET, &bits));
  EXPECT_EQ(0, bits);

  const auto log = root.Log("modem");
  // Reads are not logged. Each entry holds the whole word after the change, in decimal, not the
  // mask that was passed.
  ASSERT_EQ(3u, log.size());
  const int expected[] = {TIOCM_CD | TIOCM_RTS, TIOCM_CD, TIOCM_CD | TIOCM_DTR};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ("/dev/ttyGS0", log[i].path);
    EXPECT_EQ(std::to_string(expected[i]), log[i].values.at(0));
  }
  // Termios requests still reach the real pty.
  termios tio{};
  EXPECT_EQ(0, tcgetattr(a, &tio));
  for (int fd : {a, b, uart}) platform::close(fd);
}

// An unplugged node refuses every open itself, even where the root holds a pty for it, and counts
// the refusals; a path not set, and the path once cleared, open the root's node again.
TEST_F(Hostsim, AnUnpluggedSerialNodeRefusesItsOpensItself) {
  ASSERT_GE(root.MakePty("/dev/ttyGS0"), 0);
  ASSERT_GE(root.MakePty("/dev/ttyS9"), 0);
  hostsim::setSerialUnplugged("/dev/ttyGS0", true);
  struct Case {
    const char* path;
    bool unplugged;  // set unplugged before the opens
    bool opens;
    long refused;    // after three opens
  };
  const Case cases[] = {
      {"/dev/ttyGS0", true, false, 3},
      {"/dev/ttyS9", false, true, 0},
      {"/dev/ttyGS0", false, true, 0},  // cleared: the pty again
      {"/dev/ttyS9", true, false, 3},
      {"/dev/ttyS9", true, false, 3},   // set again: counted afresh
  };
  // The rows run in order on shared state, so they can't be reordered freely: the third clears
  // what the first set, and the fifth sets again without a clear, where a count carried on from
  // the fourth would give 6 instead of 3.
  for (const Case& c : cases) {
    hostsim::setSerialUnplugged(c.path, c.unplugged);
    for (int i = 0; i < 3; ++i) {
      errno = 0;
      const int fd = platform::open(c.path, O_RDWR | O_NOCTTY | O_NONBLOCK);
      EXPECT_EQ(c.opens, fd >= 0) << c.path;
      if (fd >= 0) {
        EXPECT_TRUE(isatty(fd)) << c.path;
        platform::close(fd);
      } else {
        // The same error as for a missing node, although the pty is still in the root.
        EXPECT_EQ(ENOENT, errno) << c.path;
      }
    }
    EXPECT_EQ(c.refused, hostsim::serialRefusedOpens(c.path)) << c.path;
  }
  hostsim::setSerialUnplugged("/dev/ttyS9", false);
  EXPECT_TRUE(root.Exists("/dev/ttyGS0"));
}

TEST_F(Hostsim, HidGadgetTakesOneReportPerWriteAndDeliversLedReports) {
  const auto gadget = root.MakeHidGadget();
  ASSERT_GE(gadget.reports, 0);
  ASSERT_GE(gadget.leds, 0);
  const int writer = platform::open("/dev/hidg0", O_WRONLY | O_NONBLOCK);
  const int both = platform::open("/dev/hidg0", O_RDWR);
  ASSERT_GE(writer, 0);
  ASSERT_GE(both, 0);

  unsigned char two[16];
  for (int i = 0; i < 16; ++i) two[i] = static_cast<unsigned char>(i + 1);
  // Sixteen bytes are offered and eight taken, so the caller has to send the rest in another
  // write.
  EXPECT_EQ(8, platform::write(writer, two, sizeof two));
  EXPECT_EQ(8, platform::write(both, two + 8, 8));
  unsigned char got[16] = {};
  // Reports from both descriptors arrive in write order and without gaps, so a single read returns
  // the bytes 1 to 16.
  EXPECT_EQ(16, ::read(gadget.reports, got, sizeof got));
  EXPECT_EQ(0, std::memcmp(two, got, 16));

  const unsigned char leds[2] = {0x02, 0x05};
  // Two one-byte LED reports go in with one write; the reads below must hand them out one at a
  // time, even with room for four bytes.
  ASSERT_EQ(2, ::write(gadget.leds, leds, 2));
  struct pollfd p[2] = {{both, POLLIN, 0}, {writer, POLLOUT, 0}};
  EXPECT_EQ(2, platform::poll(p, 2, 60000));  // both are ready: a generous bound only ends early
  EXPECT_TRUE(p[0].revents & POLLIN);
  EXPECT_TRUE(p[1].revents & POLLOUT);
  unsigned char report[4] = {};
  EXPECT_EQ(1, platform::read(both, report, sizeof report));
  EXPECT_EQ(0x02, report[0]);
  EXPECT_EQ(1, platform::read(both, report, sizeof report));
  EXPECT_EQ(0x05, report[0]);
  platform::close(writer);
  platform::close(both);
}

TEST_F(Hostsim, KeyDeviceCarriesNativeEventsAndAnswersTheKeyState) {
  const int feed = root.MakeFifo("/dev/input/event0");
  ASSERT_GE(feed, 0);
  const int fd = platform::open("/dev/input/event0", O_RDONLY);
  ASSERT_GE(fd, 0);

  unsigned char bitmap[20];
  // Filled with a non-zero pattern so that the zeros below prove the call wrote all 20 bytes.
  std::memset(bitmap, 0xAA, sizeof bitmap);
  EXPECT_EQ(20, platform::ioctl(fd, EVIOCGKEY(sizeof bitmap), bitmap));
  for (unsigned char byte : bitmap) EXPECT_EQ(0, byte);

  // The bitmap's 20 bytes cover codes 0 to 159. Code 400 would belong in byte 50, past the
  // caller's buffer, so it must be left out without changing the result.
  root.SetKeysDown("/dev/input/event0", {KEY_BACK, KEY_ESC, 400});
  EXPECT_EQ(20, platform::ioctl(fd, EVIOCGKEY(sizeof bitmap), bitmap));
  for (int code = 0; code < 160; ++code) {
    // Eight codes to a byte, lowest bit first: KEY_ESC (1) is bit 1 of byte 0, and KEY_BACK (158)
    // is bit 6 of byte 19.
    const bool down = (bitmap[code / 8] >> (code % 8)) & 1;
    EXPECT_EQ(code == KEY_BACK || code == KEY_ESC, down) << code;
  }

  input_event event{};
  event.type = EV_KEY;
  event.code = KEY_TAB;
  event.value = 1;
  // The feed takes whole input_event structs in the host's own layout, and the read must return
  // one complete struct.
  ASSERT_EQ(static_cast<ssize_t>(sizeof event), ::write(feed, &event, sizeof event));
  input_event got{};
  EXPECT_EQ(static_cast<ssize_t>(sizeof got), platform::read(fd, &got, sizeof got));
  EXPECT_EQ(KEY_TAB, got.code);
  platform::close(fd);
}

TEST_F(Hostsim, ProcessRunnerLogsExactArgumentsAndRunsNothing) {
  // Space, semicolon, tab, backslash and newline would split or alter an argument if the log
  // joined them carelessly or a shell read them; each must come back as part of one value. The
  // closing nullptr ends the list and is not logged.
  const char* const argv[] = {"fw_setenv", "boot mode", "a;rm -rf /\tb", "back\\slash\n", nullptr};
  EXPECT_EQ(0, platform::runProcess("/usr/bin/fw_setenv", argv));
  // Affects the runs that follow; the one before returned the default 0.
  hostsim::setProcessStatus(7);
  const char* const bare[] = {"reboot", nullptr};
  EXPECT_EQ(7, platform::runProcess("/sbin/reboot", bare));

  const auto log = root.Log("process");
  ASSERT_EQ(2u, log.size());
  EXPECT_EQ("/usr/bin/fw_setenv", log[0].path);
  EXPECT_EQ((std::vector<std::string>{"fw_setenv", "boot mode", "a;rm -rf /\tb", "back\\slash\n"}),
            log[0].values);
  EXPECT_EQ((std::vector<std::string>{"reboot"}), log[1].values);
}

TEST_F(Hostsim, ThreadNamesAreKeptToFifteenCharacters) {
  char name[32] = {};
  ASSERT_EQ(0, platform::setThreadName("USBCOM"));
  ASSERT_TRUE(platform::threadName(name, sizeof name));
  EXPECT_STREQ("USBCOM", name);
  // Linux holds a thread name in 16 bytes including the final NUL. The longer name must be cut to
  // 15 characters and still report success, where pthread_setname_np would refuse it with ERANGE.
  ASSERT_EQ(0, platform::setThreadName("a-name-longer-than-fifteen"));
  ASSERT_TRUE(platform::threadName(name, sizeof name));
  EXPECT_STREQ("a-name-longer-t", name);
}

}  // namespace

}  // namespace hostsim_test
