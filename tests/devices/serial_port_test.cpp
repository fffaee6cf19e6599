// Files and serial ports on the simulated device: ptys with real termios, FIFOs and sysfs files.
#include "devices/serial_port.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "hostsim/hostsim.h"
#include "hostsim_harness.h"

namespace serial_port_test {

namespace {

using namespace std::chrono_literals;

// Tests serial ports and plain files on a simulated device root. For the port tests a pty stands
// at /dev/ttyGS0: SerialPort opens it by its device path while the test plays the far end through
// master. Line settings are read back from the terminal itself, so a check covers what was applied
// and not only what the object stored. A second fixture below has the root without a pty and
// covers File. Each test gets its own fixture object, so nodes and settings do not carry over.
class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override { master = root.MakePty("/dev/ttyGS0"); ASSERT_GE(master, 0); }

  // Asks the terminal through the port's own descriptor, so the port must be open. EXPECT is used
  // because ASSERT needs a void function; after a failure the caller gets a zeroed struct.
  termios Attributes(const SerialPort& port) {
    termios tio{};
    EXPECT_EQ(0, tcgetattr(port.descriptor(), &tio));
    return tio;
  }

  testkit::HostsimRoot root;
  int master = -1;
};

TEST_F(SerialPortTest, OpenSetsRawLineSettings) {
  {
    // Input-check flags set beforehand must survive the raw mode.
    const int slave = ::open(root.hostPath("/dev/ttyGS0").c_str(), O_RDWR | O_NOCTTY);
    termios tio{};
    ASSERT_EQ(0, tcgetattr(slave, &tio));
    // ICRNL and IXON are set so that open has something to clear, INPCK and IGNPAR so that it has
    // something to keep.
    tio.c_iflag |= INPCK | IGNPAR | ICRNL | IXON;
    tio.c_cflag |= CRTSCTS | PARENB;
    // Line settings belong to the terminal and not to the descriptor. They outlast the close below
    // because master keeps the pty alive.
    ASSERT_EQ(0, tcsetattr(slave, TCSANOW, &tio));
    ::close(slave);
  }
  SerialPort port("/dev/ttyGS0", 115200, 0, 8, 0, 1000);
  ASSERT_TRUE(port.open());
  EXPECT_EQ(File::eReadWrite, port.openMode());
  // On a non-blocking descriptor a read without data returns at once, so VTIME alone does not make
  // a reader wait.
  EXPECT_NE(0, fcntl(port.descriptor(), F_GETFL) & O_NONBLOCK);
  const termios tio = Attributes(port);
  // The mask names the flags that raw mode has to clear as well, so the check fails if one of them
  // is left set or if INPCK or IGNPAR is lost.
  EXPECT_EQ(static_cast<tcflag_t>(INPCK | IGNPAR),
            tio.c_iflag & (INPCK | IGNPAR | IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                           ICRNL | IXON | IXANY | IXOFF));
  EXPECT_EQ(0u, tio.c_oflag & OPOST);
  EXPECT_EQ(static_cast<tcflag_t>(CS8), tio.c_cflag & CSIZE);
  EXPECT_EQ(static_cast<tcflag_t>(CREAD | CLOCAL),
            tio.c_cflag & (CREAD | CLOCAL | PARENB | PARODD | CSTOPB | CRTSCTS));
  EXPECT_EQ(0u, tio.c_lflag & (ECHO | ECHONL | ECHOE | ICANON | ISIG | IEXTEN));
  EXPECT_EQ(0, tio.c_cc[VMIN]);
  // VTIME counts tenths of a second: the 1000 ms given to the constructor become 10.
  EXPECT_EQ(10, tio.c_cc[VTIME]);
  EXPECT_EQ(static_cast<speed_t>(B115200), cfgetospeed(&tio));
  EXPECT_EQ(static_cast<speed_t>(B115200), cfgetispeed(&tio));
}

// Milliseconds are rounded up to tenths, so 1 to 100 give 1 and 101 gives 2. VTIME is one byte,
// which caps it at 255. 0xFFFFFFFF means no timeout: VMIN 1 with VTIME 0 waits for a byte.
// 0xFFFFFFFE is still an ordinary, capped timeout; rounding it up as timeout + 99 in 32 bits would
// wrap to 97 and give 0.
TEST_F(SerialPortTest, ReadTimeoutGivesVminAndVtime) {
  struct Case {
    std::uint32_t timeout;
    int vmin;
    int vtime;
  };
  const Case cases[] = {{0, 0, 0},          {1, 0, 1},          {50, 0, 1},      {100, 0, 1},
                        {101, 0, 2},        {1000, 0, 10},      {25500, 0, 255}, {25501, 0, 255},
                        {0xFFFFFFFE, 0, 255}, {0xFFFFFFFF, 1, 0}};
  for (const Case& c : cases) {
    SerialPort port("/dev/ttyGS0", 115200, 0, 8, 0, c.timeout);
    ASSERT_TRUE(port.open());
    const termios tio = Attributes(port);
    EXPECT_EQ(c.vmin, tio.c_cc[VMIN]) << c.timeout;
    EXPECT_EQ(c.vtime, tio.c_cc[VTIME]) << c.timeout;
  }
}

TEST_F(SerialPortTest, SettersRefuseBadValuesAndApplyGoodOnes) {
  // A pty takes only 8 data bits without parity, so those two are checked as stored values.
  SerialPort port("/dev/ttyGS0", 9600, 0, 8, 0, 1000);
  // Closed: stored, applied at open.
  EXPECT_TRUE(port.setBaudrate(57600));
  EXPECT_TRUE(port.setStopbits(1));
  // Parity 2 and 7 data bits only have to be accepted here. Both are set back before open, since
  // the pty would not take them.
  EXPECT_TRUE(port.setParity(2));
  EXPECT_TRUE(port.setDatasize(7));
  EXPECT_TRUE(port.setParity(0));
  EXPECT_TRUE(port.setDatasize(8));
  ASSERT_TRUE(port.open());
  termios tio = Attributes(port);
  EXPECT_EQ(static_cast<speed_t>(B57600), cfgetospeed(&tio));
  // A stopbits value of 1 shows up as CSTOPB, which is two stop bits on the line; 0 clears it
  // again further down.
  EXPECT_EQ(static_cast<tcflag_t>(CSTOPB | CS8), tio.c_cflag & (PARENB | PARODD | CSTOPB | CSIZE));

  struct Refused {
    const char* what;
    bool answer;
  };
  // The setters run while this array is being filled, on the open port. The checks after it show
  // that a refused value changed neither the stored settings nor the speed of the line.
  const Refused refused[] = {
      {"datasize 4", port.setDatasize(4)}, {"datasize 9", port.setDatasize(9)},
      {"parity 3", port.setParity(3)},     {"stopbits 2", port.setStopbits(2)},
      {"baud 300", port.setBaudrate(300)}, {"baud 115201", port.setBaudrate(115201)},
  };
  for (const Refused& r : refused) EXPECT_FALSE(r.answer) << r.what;
  EXPECT_EQ(8, port.datasize());
  EXPECT_EQ(0, port.parity());
  EXPECT_EQ(1, port.stopbits());
  EXPECT_EQ(57600u, port.baudrate());
  tio = Attributes(port);
  EXPECT_EQ(static_cast<speed_t>(B57600), cfgetospeed(&tio));

  struct Rate {
    std::uint32_t baud;
    speed_t speed;
  };
  const Rate rates[] = {{600, B600},     {1200, B1200},   {2400, B2400},   {4800, B4800},
                        {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600},
                        {115200, B115200}};
  for (const Rate& r : rates) {
    // The port stays open through the loop, so each rate has to reach the terminal from the setter
    // itself and not from a later open.
    ASSERT_TRUE(port.setBaudrate(r.baud)) << r.baud;
    tio = Attributes(port);
    EXPECT_EQ(r.speed, cfgetospeed(&tio)) << r.baud;
    EXPECT_EQ(r.speed, cfgetispeed(&tio)) << r.baud;
  }
  ASSERT_TRUE(port.setStopbits(0));
  EXPECT_EQ(0u, Attributes(port).c_cflag & CSTOPB);

  // A rate outside the table that reached the port anyway runs at the fastest rate.
  SerialPort odd("/dev/ttyGS0", 300, 0, 8, 0, 1000);
  // The constructor accepts 300, which setBaudrate refuses, so open has to choose a speed for it.
  ASSERT_TRUE(odd.open());
  tio = Attributes(odd);
  EXPECT_EQ(static_cast<speed_t>(B115200), cfgetospeed(&tio));
}

TEST_F(SerialPortTest, ReadByteReadsTimesOutAndWakesOnClose) {
  SerialPort port("/dev/ttyGS0", 115200, 0, 8, 0, 1000);
  // A closed port answers -1, the same answer as a timeout.
  EXPECT_EQ(-1, port.readByte(10));
  ASSERT_TRUE(port.open());
  // Input is flushed at open, so bytes are sent only now.
  const unsigned char bytes[] = {0x00, 0xFF, 'A'};
  ASSERT_EQ(3, ::write(master, bytes, 3));
  // Bytes already sent: waits of a minute only end early.
  EXPECT_EQ(0x00, port.readByte(60000));
  // 0xFF has to come back as 255. Passed through a signed char it would be -1 and look like a
  // timeout.
  EXPECT_EQ(0xFF, port.readByte(60000));
  EXPECT_EQ('A', port.readByte(60000));
  EXPECT_EQ(-1, port.readByte(20));

  // Even counted in milliseconds, 0xFFFF is 65.5 seconds and outlasts the 100 ms and the minute
  // waited below. A reader that is ready within that time was woken by close, not by its own
  // timeout.
  auto reader = std::async(std::launch::async, [&port] { return port.readByte(0xFFFF); });
  // Still waiting after 100 ms, so the close below meets a reader inside readByte.
  EXPECT_EQ(std::future_status::timeout, reader.wait_for(100ms));
  EXPECT_EQ(0, port.close());
  ASSERT_EQ(std::future_status::ready, reader.wait_for(1min));
  EXPECT_EQ(-1, reader.get());
  EXPECT_EQ(-1, port.readByte(10));

  // Reopened, the port reads again.
  ASSERT_TRUE(port.open());
  ASSERT_EQ(1, ::write(master, "z", 1));
  EXPECT_EQ('z', port.readByte(60000));
  EXPECT_TRUE(port.writeByte('q'));
  struct pollfd p {master, POLLIN, 0};
  EXPECT_EQ(1, ::poll(&p, 1, 60000));
  char got = 0;
  EXPECT_EQ(1, ::read(master, &got, 1));
  EXPECT_EQ('q', got);
}

// A pty buffers far less than a mebibyte, so the write finds it full, has to wait for room and go
// on where it stopped. The result must count all bytes and not just the first portion.
TEST_F(SerialPortTest, WriteOfAMebibyteWaitsForASlowReader) {
  SerialPort port("/dev/ttyGS0", 115200, 0, 8, 0, 1000);
  ASSERT_TRUE(port.open());
  std::vector<unsigned char> data(1 << 20);
  // The i / 251 term keeps the pattern from repeating every 256 bytes: data[0] is 0, data[256] is
  // 1 and data[4096] is 16. A lost or doubled block therefore shows up in the comparison.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 + i / 251);

  std::vector<unsigned char> received;
  std::thread drain([&] {
    // The late start lets the writer fill the buffer before anything is read.
    std::this_thread::sleep_for(200ms);
    unsigned char buffer[4096];
    while (received.size() < data.size()) {
      struct pollfd p {master, POLLIN, 0};
      // A minute without data ends the loop, so the join below returns even when bytes are
      // missing.
      if (::poll(&p, 1, 60000) <= 0) break;
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n > 0) received.insert(received.end(), buffer, buffer + n);
    }
  });
  EXPECT_EQ(static_cast<int>(data.size()), port.write(data));
  // Only the drain thread touches received until this join; reading it earlier would be a data
  // race.
  drain.join();
  ASSERT_EQ(data.size(), received.size());
  EXPECT_TRUE(data == received);
}

TEST_F(SerialPortTest, DcdIsRaisedInTheModemWord) {
  SerialPort port("/dev/ttyGS0", 115200, 0, 8, 0, 1000);
  EXPECT_FALSE(port.setDcd(true));
  ASSERT_TRUE(port.open());
  EXPECT_TRUE(port.setDcd(true));
  EXPECT_EQ(TIOCM_CD, hostsim::modemBits("/dev/ttyGS0"));
  EXPECT_TRUE(port.setDcd(false));
  const auto log = root.Log("modem");
  // Two entries for three calls: the one on the closed port did not reach the modem word. Each
  // entry holds the word after the change, first TIOCM_CD and then 0.
  ASSERT_EQ(2u, log.size());
  EXPECT_EQ("/dev/ttyGS0", log[0].path);
  EXPECT_EQ(std::to_string(TIOCM_CD), log[0].values.at(0));
  EXPECT_EQ("0", log[1].values.at(0));
}

TEST_F(SerialPortTest, PortsThatAreNoTerminalsOrMissingStayClosed) {
  root.WriteFile("/data/notatty", "x");
  // The file exists and can be opened, but it has no line settings. The port must then report
  // failure and not stay half open.
  SerialPort plain("/data/notatty", 115200, 0, 8, 0, 1000);
  EXPECT_FALSE(plain.open());
  EXPECT_FALSE(plain.isOpen());
  SerialPort missing("/dev/ttyS9", 115200, 0, 8, 0, 1000);
  EXPECT_FALSE(missing.open());
  EXPECT_EQ(-ENOENT, missing.lastError());
  EXPECT_FALSE(root.Exists("/dev/ttyS9"));
  SerialPort unnamed;
  EXPECT_FALSE(unnamed.open());
}

class FileTest : public ::testing::Test {
 protected:
  testkit::HostsimRoot root;
};

TEST_F(FileTest, MissingNodesAreNotCreated) {
  for (const char* path : {"/dev/hidg0", "/dev/input/event0", "/sys/class/leds/led_aim/brightness",
                           "/sys/class/pwm/pwmchip0/export"}) {
    // A node that is absent must stay absent in each mode; an open that created it would leave a
    // regular file where a device belongs.
    for (File::eOpenMode mode : {File::eRead, File::eWrite, File::eReadWrite}) {
      File file(path);
      EXPECT_FALSE(file.open(mode)) << path;
      EXPECT_EQ(-ENOENT, file.lastError()) << path;
      EXPECT_FALSE(root.Exists(path)) << path;
    }
  }
  // Asked for explicitly, a data file is made.
  File made("/data/new");
  EXPECT_TRUE(made.open(File::eWrite, O_CREAT | O_TRUNC));
  EXPECT_EQ(0, made.lastError());
  EXPECT_EQ(3, made.write(std::string("abc")));
  made.close();
  EXPECT_EQ("abc", root.ReadFile("/data/new"));
}

TEST_F(FileTest, ClosedFilesRefuseAndOpenFilesKeepTheirDescriptor) {
  root.WriteFile("/data/text", "hello");
  File file("/data/text");
  unsigned char buffer[16] = {};
  const unsigned char byte = 1;
  // Reading and the four forms of write answer -EINVAL on a closed file, while closing it again
  // counts as success.
  EXPECT_EQ(-EINVAL, file.read(buffer, sizeof buffer));
  EXPECT_EQ(-EINVAL, file.write(ByteSpan(&byte, 1)));
  EXPECT_EQ(-EINVAL, file.write(std::string("x")));
  EXPECT_EQ(-EINVAL, file.write(byte));
  EXPECT_EQ(-EINVAL, file.write(&byte, 1u));
  EXPECT_EQ(0, file.close());
  EXPECT_FALSE(File().open(File::eRead));

  ASSERT_TRUE(file.open(File::eRead));
  const int fd = file.descriptor();
  // A second open or a new name is refused while the file is open. Otherwise the old descriptor
  // would be lost, or the name would no longer match it.
  EXPECT_FALSE(file.open(File::eRead));
  EXPECT_FALSE(file.open("/data/other", File::eRead));
  file.setFileName("/data/other");
  EXPECT_EQ("/data/text", file.fileName());
  EXPECT_EQ(fd, file.descriptor());
  // End of file after some bytes answers what was read, then 0.
  EXPECT_EQ(5, file.read(buffer, sizeof buffer));
  EXPECT_EQ(0, file.read(buffer, sizeof buffer));
  EXPECT_EQ(0, file.read(buffer, 0));
  EXPECT_EQ(0, file.close());
  EXPECT_EQ(File::eClosed, file.openMode());
  EXPECT_TRUE(File::exists("/data/text"));
  EXPECT_FALSE(File::exists("/data/none"));
}

TEST_F(FileTest, HidReportsGoOneWritePerReport) {
  const auto gadget = root.MakeHidGadget();
  File hid("/dev/hidg0");
  ASSERT_TRUE(hid.open(File::eWrite, O_NONBLOCK));
  std::vector<unsigned char> two(16);
  for (int i = 0; i < 16; ++i) two[i] = static_cast<unsigned char>(0xA0 + i);
  // The vector form splits 16 bytes into two reports of 8 and answers the total. The pointer form
  // below makes one write, of which the gadget takes 8.
  EXPECT_EQ(16, hid.write(two));
  // The single-call form hands over one report.
  EXPECT_EQ(8, hid.write(two.data(), 16u));
  std::vector<unsigned char> got(24);
  // 16 bytes from the vector and 8 from the single call make 24, so the last report starts at
  // offset 16.
  EXPECT_EQ(24, ::read(gadget.reports, got.data(), got.size()));
  EXPECT_TRUE(std::equal(two.begin(), two.end(), got.begin()));
  EXPECT_TRUE(std::equal(two.begin(), two.begin() + 8, got.begin() + 16));
}

}  // namespace

}  // namespace serial_port_test
