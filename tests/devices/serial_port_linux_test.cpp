// On the device's seam a pty refuses the modem-line requests, so raising DCD answers false.
#include "devices/serial_port.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace serial_port_linux_test {

#if defined(__mips__)
// The carrier-detect bit is 0x100 on the device; x86 numbers it 0x040.
static_assert(TIOCM_CD == 0x100, "device modem bit layout");
#endif

TEST(SerialPortLinux, PtyRefusesTheModemLines) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(0, grantpt(master));
  ASSERT_EQ(0, unlockpt(master));
  SerialPort port(ptsname(master), 115200, 0, 8, 0, 1000);
  ASSERT_TRUE(port.open());
  EXPECT_FALSE(port.setDcd(true));
  EXPECT_EQ(0, port.close());
  EXPECT_FALSE(port.setDcd(true));
  ::close(master);
}

}  // namespace serial_port_linux_test
