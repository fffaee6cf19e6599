// The camera on the stand-in V4L2 device: opening, frames and their hand-over, motion detection
// and the gain and exposure loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/videodev2.h>

#include "devices/v4l2_camera.h"
#include "platform/platform.h"
#include "hostsim/camera.h"
#include "hostsim_harness.h"
#include "support/image_io.h"

namespace v4l2_camera_test {

namespace {

namespace fake = hostsim::camera;
using Scene = std::vector<std::uint16_t>;

constexpr std::uint32_t kGain = 0x009e0903, kExposure = 0x00980911;
// How long a wait for the grabber may take before the test fails: a minute, for a loaded machine.
constexpr int kWaitMs = 60000;

Scene Flat(std::uint16_t level) { return Scene(640 * 480, level); }

class Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::reset();
    fake::setStepped(true);
    std::lock_guard<std::recursive_mutex> lock(frameIB.mutex);
    frameIB.frames.clear();
  }
  void TearDown() override {
    camera.reset();
    fake::reset();
  }

  // Opens on the given scenes and waits until the grabber waits for its first frame.
  void Open(const std::vector<Scene>& scenes) {
    // Scenes must be in place before open, which starts the grabber.
    fake::setFrames(scenes);
    camera.reset(new V4L2Camera("/dev/video0"));
    ASSERT_EQ(camera->open(), 0);
    ASSERT_TRUE(fake::waitForDequeueCalls(1, kWaitMs));
    calls = 1;
  }

  // Lets one frame through (the scene of that index when given) and waits until it was handled.
  void Step(int scene = -1) {
    // Selected before the step, so that the frame let through already shows this scene.
    if (scene >= 0) fake::select(scene);
    fake::step();
    ASSERT_TRUE(fake::waitForDequeueCalls(++calls, kWaitMs));
  }

  // Leaves out the five QBUF calls made at open and keeps the buffers handed back since, oldest
  // first. The min keeps the range valid when fewer than five were queued.
  std::vector<int> QueuedAfterStart() const {
    std::vector<int> q = fake::queued();
    return std::vector<int>(q.begin() + std::min<std::size_t>(q.size(), 5), q.end());
  }

  testkit::HostsimRoot root;
  std::unique_ptr<V4L2Camera> camera;
  int calls = 0;
};

TEST_F(Camera, OpenConfiguresTheSensorInOrder) {
  for (bool deviceCaps : {true, false}) {
    fake::reset();
    fake::setStepped(true);
    fake::Faults faults;
    // Without device capabilities the camera has to judge by the general capability word; the
    // sequence must be the same both ways.
    faults.withoutDeviceCaps = !deviceCaps;
    fake::setFaults(faults);
    Open({Flat(500)});
    std::vector<std::string> log = fake::log();
    // What follows STREAMON comes from the running grabber and depends on timing, so the log is
    // cut there.
    log.resize(std::find(log.begin(), log.end(), "STREAMON") + 1 - log.begin());
    // The format is set before buffers are requested, and the five buffers are mapped and queued
    // before streaming starts.
    const std::vector<std::string> expected = {
        "QUERYCAP",    "S_CTRL 0x980914 0", "S_CTRL 0x980915 0", "G_PARM",  "S_PARM 0x1000 1/100",
        "S_FMT 640x480 0x20303159", "S_CTRL 0x9e0903 64", "S_CTRL 0x980911 10", "REQBUFS 5", "QUERYBUF 0",
        "MMAP 0",      "QUERYBUF 1",        "MMAP 1",            "QUERYBUF 2", "MMAP 2",
        "QUERYBUF 3",  "MMAP 3",            "QUERYBUF 4",        "MMAP 4",     "QBUF 0",
        "QBUF 1",      "QBUF 2",            "QBUF 3",            "QBUF 4",     "STREAMON"};
    EXPECT_EQ(log, expected) << deviceCaps;
    // -16 is -EBUSY: a camera that is already open refuses a second open.
    EXPECT_EQ(camera->open(), -16);
    camera.reset();
  }
}

TEST_F(Camera, OpenRefusesWhatItCannotReadSafely) {
  struct Case {
    const char* name;
    void (*fault)(fake::Faults&);
    int result;
  };
  // Results are negative errno values: -22 is -EINVAL and -12 is -ENOMEM. A frame needs 640 * 480
  // samples of two bytes, 614400 in all, so buffers of 300000 are too short to read from.
  const Case cases[] = {
      {"no capture", [](fake::Faults& f) { f.noCapture = true; }, -22},
      {"no streaming", [](fake::Faults& f) { f.noStreaming = true; }, -22},
      {"no streaming, capability word alone", [](fake::Faults& f) { f.noStreaming = f.withoutDeviceCaps = true; }, -22},
      {"buffers shorter than a frame", [](fake::Faults& f) { f.bufferLength = 300000; }, -22},
      {"another size", [](fake::Faults& f) { f.width = 320, f.height = 240; }, -22},
      {"another sample format", [](fake::Faults& f) { f.pixelFormat = 0x59455247; }, -22},
      {"no buffer maps", [](fake::Faults& f) { f.failMmap = 99; }, -12},
  };
  for (const Case& c : cases) {
    fake::reset();
    fake::setStepped(true);
    fake::Faults faults;
    c.fault(faults);
    fake::setFaults(faults);
    fake::setFrames({Flat(500)});
    V4L2Camera cam("/dev/video0");
    EXPECT_EQ(cam.open(), c.result) << c.name;
    // Gives a grabber started by mistake time to show up in the log before it is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::vector<std::string> log = fake::log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "STREAMON"), 0) << c.name;
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("DQBUF", 0) == 0; }), 0)
        << c.name;
    EXPECT_TRUE(fake::queued().empty()) << c.name;
  }
  // No device at all.
  fake::reset();
  V4L2Camera missing("/dev/video0");
  // -2 is -ENOENT.
  EXPECT_EQ(missing.open(), -2);
}

TEST_F(Camera, AnUnmappedBufferIsNeverQueued) {
  fake::Faults faults;
  // Mapping buffer 2 fails, but open succeeds with the other four.
  faults.failMmap = 2;
  fake::setFaults(faults);
  Open({Flat(500)});
  // An ASSERT inside Open only returns from Open, so the test has to stop here itself.
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 12; ++i) Step();
  const std::vector<int> q = fake::queued();
  EXPECT_EQ(std::count(q.begin(), q.end(), 2), 0);
  // Four buffers are queued at the start. Three frames stay in the hand-over buffer, so from the
  // fourth on each frame sends one back: 9 for 12 frames, of which 8 are required.
  EXPECT_GE(q.size(), 4u + 8u);
}

TEST_F(Camera, SamplesArriveShiftedDownAndDequeueErrorsAreRetried) {
  fake::Faults faults;
  faults.dequeueErrors = 3;
  fake::setFaults(faults);
  Open({Flat(1023)});
  // The three failed calls count as well, so the fourth is the one that waits for a frame. calls
  // is then set to match, or Step would return too early.
  ASSERT_TRUE(fake::waitForDequeueCalls(4, kWaitMs));
  calls = 4;
  Step();
  std::shared_ptr<FrameIndexStatus> f = camera->getFrameIndex();
  ASSERT_TRUE(f);
  // Samples arrive in the upper ten bits of a 16-bit word: 0xFFC0 shifted down by 6 is 1023.
  EXPECT_EQ(f->pixels[0], 1023);  // 0xFFC0 from the sensor
  EXPECT_EQ(f->pixels[640 * 480 - 1], 1023);
  EXPECT_EQ(f->width, 640u);
  EXPECT_EQ(f->height, 480u);
  EXPECT_EQ(f->maximum, 1023);
  EXPECT_EQ(f->topQuantileMean, 1023.0f);
  // The record holds the controls as read after this frame's update.
  EXPECT_EQ(f->analogueGain, fake::control(kGain));
  EXPECT_EQ(f->exposure, fake::control(kExposure));
  EXPECT_EQ(f->pixels, camera->getFrameIndexBufferPtr(f->index));
  EXPECT_EQ(camera->getFrameIndexBufferSize(f->index), 614400u);
  // Buffers are numbered 0 to 4, so 5 and -1 are just outside and give null and size 0.
  EXPECT_EQ(camera->getFrameIndexBufferPtr(5), nullptr);
  EXPECT_EQ(camera->getFrameIndexBufferSize(-1), 0u);
}

TEST_F(Camera, HandOverGivesBackTheRightBuffer) {
  struct Case {
    const char* name;
    std::vector<char> script;  // 'f' a frame, 't' take the newest (and drop it)
    std::vector<int> queued;   // QBUF order after the start
  };
  // Three frames fit, and a fourth pushes one out. In the last case buffer 0 is in use, so frames
  // 1 to 4 push out 1 and then 2. The next frame comes in the returned buffer 1 and pushes out 3,
  // which gives 1, 2, 3.
  const Case cases[] = {
      {"oldest fresh: the oldest goes back", {'f', 'f', 'f', 'f'}, {0}},
      {"oldest in use: the second-oldest goes back", {'f', 't', 'f', 'f', 'f'}, {1}},
      {"oldest released: the oldest goes back", {'f', 't', 'f', 't', 'f', 'f'}, {0}},
      {"in use stays through several frames", {'f', 't', 'f', 'f', 'f', 'f', 'f'}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SetUp();
    Open({Flat(600)});
    std::shared_ptr<FrameIndexStatus> inUse;
    for (char op : c.script) {
      if (op == 'f') {
        Step();
      } else {
        std::shared_ptr<FrameIndexStatus> f = camera->getFrameIndex();
        ASSERT_TRUE(f) << c.name;
        if (f->state == IN_USE) inUse = f;  // the decoder holds what it decodes
      }
    }
    EXPECT_EQ(QueuedAfterStart(), c.queued) << c.name;
    // Dropping the last reference can hand a buffer back, so it is done while the camera still
    // exists.
    inUse.reset();
    camera.reset();
  }
}

TEST_F(Camera, ABufferGoesBackOnlyWhenItsLastReferenceDrops) {
  Open({Flat(600)});
  Step();
  std::shared_ptr<FrameIndexStatus> held = camera->getFrameIndex();  // buffer 0, IN_USE
  ASSERT_TRUE(held);
  Step();
  ASSERT_TRUE(camera->getFrameIndex());  // buffer 1; 0 becomes RELEASED but is still read
  EXPECT_EQ(held->state, RELEASED);
  Step();
  Step();  // 0 leaves the hand-over buffer but is held
  Step();  // 1 is in use and stays: 2 goes
  // Buffer 0 was pushed out before 2, yet it is not in the list because held still refers to it.
  EXPECT_EQ(QueuedAfterStart(), (std::vector<int>{2}));
  // The buffer goes back at once, without another frame having to arrive.
  held.reset();
  EXPECT_EQ(QueuedAfterStart(), (std::vector<int>{2, 0}));
}

// Works on frameIB directly, without a camera. Taking succeeds only when the newest record is
// FRESH, which then becomes IN_USE. Older records that were IN_USE become RELEASED even when
// nothing is taken, while older FRESH ones stay FRESH.
TEST_F(Camera, TakeNewestFrameOnlyTakesAFreshNewest) {
  auto record = [](int index, int state) {
    std::shared_ptr<FrameIndexStatus> r(new FrameIndexStatus);
    r->index = index;
    r->state = state;
    return r;
  };
  EXPECT_FALSE(takeNewestFrame());
  struct Case {
    std::vector<int> states;  // oldest first
    bool taken;
    std::vector<int> after;
  };
  const Case cases[] = {
      {{FRESH}, true, {IN_USE}},
      {{IN_USE, FRESH}, true, {RELEASED, IN_USE}},
      {{IN_USE, IN_USE, FRESH}, true, {RELEASED, RELEASED, IN_USE}},
      {{IN_USE, IN_USE}, false, {RELEASED, IN_USE}},
      {{IN_USE, RELEASED}, false, {RELEASED, RELEASED}},
      {{FRESH, FRESH, FRESH}, true, {FRESH, FRESH, IN_USE}},
  };
  for (const Case& c : cases) {
    {
      std::lock_guard<std::recursive_mutex> lock(frameIB.mutex);
      frameIB.frames.clear();
      for (std::size_t i = 0; i < c.states.size(); ++i) frameIB.frames.push_back(record(static_cast<int>(i), c.states[i]));
    }
    std::shared_ptr<FrameIndexStatus> taken = takeNewestFrame();
    EXPECT_EQ(static_cast<bool>(taken), c.taken);
    if (taken) {
      EXPECT_EQ(taken, frameIB.frames.back());
    }
    std::vector<int> after;
    for (const auto& f : frameIB.frames) after.push_back(f->state);
    EXPECT_EQ(after, c.after);
  }
  // The hand-made records must not stay in the global buffer for whoever uses it next.
  std::lock_guard<std::recursive_mutex> lock(frameIB.mutex);
  frameIB.frames.clear();
}

// Row 240 of a scene of level 600 with `count` samples raised by `by`.
Scene MotionRow(int count, int by) {
  Scene s = Flat(600);
  for (int x = 0; x < count; ++x) s[240 * 640 + x * 6] = static_cast<std::uint16_t>(600 + by);
  return s;
}

// A report needs more than 100 samples that each differ by more than 50 from the frame before. 101
// samples changed by 51 report, while 100 changed by 60 or 101 changed by 50 do not. Going back to
// the flat scene is a change too, so it can report again.
TEST_F(Camera, MotionOnTheMiddleRow) {
  const std::vector<Scene> scenes = {Flat(600), MotionRow(200, 60), MotionRow(100, 60), MotionRow(101, 51),
                                     MotionRow(101, 50)};
  Open(scenes);
  // Let the gain and exposure settle: the middle row is off the measuring grid, so they stay.
  for (int i = 0; i < 6; ++i) Step(0);
  // Still the values set at open; a change of gain or exposure would alter samples by itself and
  // upset the counts below.
  ASSERT_EQ(fake::control(kGain), 64);
  ASSERT_EQ(fake::control(kExposure), 10);

  // Atomic because the callback may run on another thread than the checks.
  std::atomic<int> reports{0};
  camera->connectAutoMovementDetect([&] { ++reports; });
  camera->setAutoDetect(true, 100);
  struct Frame {
    int scene;
    int reports;  // after this frame
  };
  const Frame frames[] = {
      {0, 0},  // the reference
      {1, 0},  // 200 changed, but the first comparison never reports
      {0, 1},  // 200 changed back
      {2, 1},  // exactly 100
      {0, 1},
      {3, 2},  // 101 by exactly 51
      {0, 3},
      {4, 3},  // 101 by 50
      {0, 3},
  };
  for (const Frame& f : frames) {
    Step(f.scene);
    EXPECT_EQ(reports, f.reports) << "scene " << f.scene;
  }
  camera->setAutoDetect(false, 100);
  // These two frames differ enough to report, so an unchanged count shows that detection is off.
  Step(1);
  Step(0);
  EXPECT_EQ(reports, 3);
}

TEST_F(Camera, WaitForBufferedFrame) {
  Open({Flat(600)});
  // No frame was let through yet, so the wait runs out.
  EXPECT_FALSE(camera->waitForBufferedFrame(100));
  // The waiter may start waiting only after the first frame came (a frame before the wait wakes
  // nothing): frames keep coming until it is woken, while its own wait of a minute runs.
  std::atomic<bool> woken{false}, done{false};
  std::thread waiter([&] {
    // Stored before done, so the result is in place when the loop below sees done.
    woken = camera->waitForBufferedFrame(kWaitMs);
    done = true;
  });
  // Also ends when a Step has failed. The waiter then returns after its own minute, so the join
  // cannot hang.
  while (!done && !HasFatalFailure()) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  waiter.join();
  EXPECT_TRUE(woken);
}

TEST_F(Camera, AimLedFollowsTheAimerSetting) {
  root.WriteFile("/sys/class/leds/led_aim/brightness", "0\n");
  V4L2Camera cam("/dev/video0");
  cam.setUseAimer(false);
  cam.setAimLed(true);
  // The request to switch on was answered with the aimer disabled, so the LED is written 0 and not
  // 1.
  EXPECT_FALSE(cam.isAimEnabled());
  EXPECT_EQ(root.SysfsWrites("/sys/class/leds/led_aim/brightness"), (std::vector<std::string>{"0", "0"}));  // opened off, kept off
  cam.setUseAimer(true);
  cam.setAimLed(true);
  EXPECT_TRUE(cam.isAimEnabled());
  cam.setAimLed(false);
  EXPECT_FALSE(cam.isAimEnabled());
  // Only setAimLed adds entries here: 1 for on and 0 for off. Changing the aimer setting writes
  // nothing itself.
  EXPECT_EQ(root.SysfsWrites("/sys/class/leds/led_aim/brightness"), (std::vector<std::string>{"0", "0", "1", "0"}));
}

// Before open the flips are only stored, and open writes them to the sensor. On an open camera a
// setter changes the control directly.
TEST_F(Camera, FlipsAndStrobeAreControls) {
  V4L2Camera closed("/dev/video0");
  closed.setHorizontalFlip(1);  // kept for the open
  closed.setVerticalFlip(1);
  fake::setFrames({Flat(600)});
  ASSERT_EQ(closed.open(), 0);
  EXPECT_EQ(fake::control(0x00980914), 1);
  EXPECT_EQ(fake::control(0x00980915), 1);
  closed.setHorizontalFlip(0);
  closed.setStrobe(3);
  EXPECT_EQ(fake::control(0x00980914), 0);
  EXPECT_EQ(fake::control(0x00981901), 3);
}

TEST_F(Camera, GainAndExposureLoopReachesTheWindow) {
  // Levels from nearly black to full scale, so the loop has to work in both directions.
  for (std::uint16_t level : {40, 150, 400, 620, 900, 1023}) {
    SetUp();
    Open({Flat(level)});
    float m = 0;
    int frames = 0;
    for (; frames < 12; ++frames) {
      Step();
      std::shared_ptr<FrameIndexStatus> f = camera->getFrameIndex();
      ASSERT_TRUE(f);
      m = f->topQuantileMean;
      EXPECT_GE(f->analogueGain, 16) << level;
      EXPECT_LE(f->analogueGain, 1023) << level;
      EXPECT_GE(f->exposure, 0) << level;
      EXPECT_LE(f->exposure, 260) << level;
      // Not before the third frame, so a scene that starts inside the window must still be there
      // after the loop has had its chance to act.
      if (frames >= 2 && m > 500 && m < 750) break;
    }
    EXPECT_TRUE(m > 500 && m < 750) << "scene " << level << " ends at " << m;
    // Fewer than 12 means the loop ended by the break above.
    EXPECT_LT(frames, 12) << level;
    camera.reset();
  }
}

TEST_F(Camera, FreeRunningFramesKeepComing) {
  // Undoes the stepped mode from SetUp, so frames come without being let through.
  fake::setStepped(false);
  fake::setFrames({Flat(600)});
  camera.reset(new V4L2Camera("/dev/video0"));
  ASSERT_EQ(camera->open(), 0);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(camera->waitForBufferedFrame(2000)) << i;
  // Every buffer went round: the ones handed back outnumber the five queued at the start.
  EXPECT_GT(fake::queued().size(), 5u + 10u);
}

TEST_F(Camera, TheStandInsLogKeepsOnlyRecentEntries) {
  // A reader left running for hours must not grow the stand-in without bound.
  fake::setFrames({Flat(600)});
  // Opened without a camera, so no grabber adds entries of its own.
  int const fd = platform::open("/dev/video0", O_RDWR);
  ASSERT_GE(fd, 0);
  v4l2_control control{};
  for (std::size_t i = 0; i < fake::kLogEntries + 100; ++i) {
    // The first 100 requests ask for the gain and the remaining kLogEntries for the exposure. If
    // the oldest entries are dropped, the log holds exposure requests alone.
    control.id = i < 100 ? kGain : kExposure;
    ASSERT_EQ(platform::ioctl(fd, VIDIOC_G_CTRL, &control), 0);
  }
  platform::close(fd);
  std::vector<std::string> const log = fake::log();
  ASSERT_EQ(log.size(), fake::kLogEntries);
  EXPECT_EQ(std::count(log.begin(), log.end(), "G_CTRL 0x980911"), static_cast<long>(fake::kLogEntries));
}

TEST_F(Camera, ImageFilesServedInTurnOrSelected) {
  // Two pictures: bright on the left, bright on the right.
  testkit::Frame left, right;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      left.pixels[y * 640 + x] = x < 320 ? 800 : 200;
      right.pixels[y * 640 + x] = x < 320 ? 200 : 800;
    }
  }
  const std::string a = root.folder() + "/left.pgm", b = root.folder() + "/right.pgm";
  ASSERT_TRUE(testkit::WritePgm(left, a));
  ASSERT_TRUE(testkit::WritePgm(right, b));
  // One file that cannot be read fails the whole call, even though the other is fine.
  EXPECT_FALSE(fake::setImages({a, root.folder() + "/missing.png"}));
  ASSERT_TRUE(fake::setImages({a, b}));
  // Opened by hand because Open would replace the pictures with scenes.
  camera.reset(new V4L2Camera("/dev/video0"));
  ASSERT_EQ(camera->open(), 0);
  ASSERT_TRUE(fake::waitForDequeueCalls(1, kWaitMs));
  calls = 1;
  // Compares a sample at column 100 with one at column 500, on either side of the edge at 320.
  // Comparing the two keeps the answer independent of the gain and exposure in force.
  auto brightLeft = [&] {
    std::shared_ptr<FrameIndexStatus> f = camera->getFrameIndex();
    return f && f->pixels[240 * 640 + 100] > f->pixels[240 * 640 + 500];
  };
  std::vector<bool> sides;
  for (int i = 0; i < 4; ++i) {
    Step();
    sides.push_back(brightLeft());
  }
  EXPECT_EQ(sides, (std::vector<bool>{true, false, true, false}));
  // Ends the taking of turns: the second picture is served for each of the following steps.
  fake::select(1);
  for (int i = 0; i < 3; ++i) {
    Step();
    EXPECT_FALSE(brightLeft()) << i;
  }
}

}  // namespace

}  // namespace v4l2_camera_test
