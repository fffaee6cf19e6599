// The image commands in the real readerd: a frame from the stand-in camera, taken through the
// reading state machine, sent to the USB CDC host in acknowledged blocks.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "hostsim_harness.h"
#include "image_host.h"
#include "support/image_io.h"

namespace image_capture_e2e_test {

namespace {

TEST(ImageCaptureEndToEnd, De8SendsTheCameraFrame) {
  testkit::HostsimRoot root;
  const int usb = root.MakePty("/dev/ttyGS0");
  root.MakeFifo("/dev/input/event0");
  for (const char* led : {"led_goodread", "led_error", "led_aim", "buzzer"}) {
    for (const char* attribute : {"/brightness", "/active_low", "/frequency"}) {
      root.WriteFile(std::string("/sys/class/leds/") + led + attribute, "0\n");
    }
  }
  for (const char* f : {"export", "pwm1/period", "pwm1/duty_cycle", "pwm1/enable"}) {
    root.WriteFile(std::string("/sys/class/pwm/pwmchip0/") + f, "0");
  }
  // A left-to-right ramp: whatever gain and exposure the camera settles on, every row still rises.
  // Its brightest samples lie above the exposure window at the sensor's first setting, so the first
  // frame asks for a new exposure value. One inside the window would meet the fresh stored pair,
  // which darkens the second frame almost to black; which frame the command gets depends on how
  // soon it comes.
  testkit::Frame ramp;
  for (std::size_t i = 0; i < ramp.pixels.size(); ++i) {
    ramp.pixels[i] = static_cast<std::uint16_t>(300 + i % static_cast<std::size_t>(ramp.width));
  }
  const std::string image = root.folder() + "/ramp.png";
  ASSERT_TRUE(testkit::WritePng(ramp, image));

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("READERD_HOSTSIM_ROOT", root.folder().c_str(), 1);
    ::setenv("READERD_HOSTSIM_CAMERA", image.c_str(), 1);
    ::execl(READERD_BINARY, READERD_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  // Its ports are set up (and input no longer flushed) once it serves the USB CDC port.
  EXPECT_TRUE(testkit::WaitForMainThreadName(pid, "USBCOM", std::chrono::minutes(1)));

  testkit::Host host(usb);
  host.Run(false);
  const char command[] = "\x1B[DE8Q1\r";
  // A generous bound: a sanitizer build on a busy machine sends its 481 blocks slowly. A capture
  // that brings no frame within the reader's tenth of a second sends nothing, as a busy machine's
  // may: the command goes again every two seconds until a transfer starts.
  for (int waited = 0; waited < 60000 && !host.finished(); waited += 100) {
    if (waited % 2000 == 0 && !host.started()) {
      EXPECT_EQ(::write(usb, command, sizeof command - 1), static_cast<ssize_t>(sizeof command - 1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  host.Join();
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "readerd ended with status " << status;

  EXPECT_FALSE(host.broken);
  ASSERT_EQ(host.frames.size(), 481u);
  const testkit::Bytes& field = host.frames[0].payload;
  EXPECT_EQ(field[7] << 8 | field[8], 640);
  EXPECT_EQ(field[9] << 8 | field[10], 480);
  EXPECT_GT(field[35] << 8 | field[36], 0);  // a gain was reported
  for (std::size_t b = 1; b < host.frames.size(); ++b) {
    const testkit::Bytes& row = host.frames[b].payload;
    ASSERT_EQ(row.size(), 640u);
    for (std::size_t x = 1; x < row.size(); ++x) ASSERT_LE(row[x - 1], row[x]) << "block " << b << " x " << x;
    ASSERT_LT(row.front() + 20, row.back()) << "block " << b;
  }
}

}  // namespace

}  // namespace image_capture_e2e_test
