// LEDs, buzzer and camera trigger against the simulated sysfs and its write log.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "devices/buzzer.h"
#include "devices/camera_trigger.h"
#include "devices/indicator_leds.h"
#include "hostsim/hostsim.h"
#include "hostsim_harness.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"
#include "settings_writer.h"

namespace indicators_test {

namespace {

using namespace std::chrono_literals;
using zarn_configuration::configuration::Handle;
using testkit::LogRecord;
using testkit::SetSetting;

// Runs the LED, buzzer and camera trigger classes against a simulated sysfs and judges them by the
// log of their writes, with its order and its times. The shared fixture seeds the attribute files
// and resets the settings; a test notes the log size, starts an action, waits until the expected
// writes have arrived and then compares them. Waiting on the log matters because lights and tones
// go on after the call that started them has returned. Time checks are mostly lower bounds, so
// that a slow machine does not fail them.
Handle& Tree() { return zarn_configuration::RootAs<Handle>(); }

const std::string kGoodRead = "/sys/class/leds/led_goodread/brightness";
const std::string kError = "/sys/class/leds/led_error/brightness";
// The buzzer is driven through an LED entry: the pitch goes to its frequency file and the volume
// to its brightness file.
const std::string kFrequency = "/sys/class/leds/buzzer/frequency";
const std::string kVolume = "/sys/class/leds/buzzer/brightness";

// Resets the settings before and after each test, so changed values do not leak into the next one.
// Device objects are locals of the tests and are gone before the simulated root, a member, is
// destroyed.
class SysfsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zarn_configuration::SetDefault();
    for (const char* led : {"led_goodread", "led_error", "buzzer"}) {
      for (const char* attribute : {"/brightness", "/active_low", "/frequency"}) {
        // The files have to exist beforehand, because the LED class does not create missing ones.
        // Seeding them leaves no record in the log.
        root.WriteFile(std::string("/sys/class/leds/") + led + attribute, "0\n");
      }
    }
  }
  void TearDown() override { zarn_configuration::SetDefault(); }

  // The log records of some attributes from the index `from` on.
  std::vector<LogRecord> Writes(const std::vector<std::string>& paths, std::size_t from = 0) {
    std::vector<LogRecord> out;
    // Works on one snapshot of the log and keeps its order, so writes to different attributes can
    // be compared in sequence.
    const auto log = root.Log("sysfs");
    for (std::size_t i = from; i < log.size(); ++i) {
      for (const std::string& path : paths) {
        if (log[i].path == path) out.push_back(log[i]);
      }
    }
    return out;
  }
  // Counts the records of all attributes, which is what `from` indexes, not the length of a
  // filtered list.
  std::size_t LogSize() { return root.Log("sysfs").size(); }
  // Polls every 2 ms and returns false once the limit has passed without success. The long default
  // only matters on failure, as a fulfilled condition returns at once.
  bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
  static std::vector<std::string> Values(const std::vector<LogRecord>& records) {
    std::vector<std::string> values;
    for (const LogRecord& r : records) {
      // Keeps just the attribute name, so a write of 3000 to the buzzer's frequency file reads
      // "frequency=3000".
      values.push_back(r.path.substr(r.path.rfind('/') + 1) + "=" + r.values.at(0));
    }
    return values;
  }
  // Log times are in microseconds and the division drops the remainder: 99.9 ms counts as 99. The
  // bounds in the tests therefore lie 1 ms below the nominal times.
  static std::int64_t Ms(const LogRecord& a, const LogRecord& b) { return (b.us - a.us) / 1000; }

  testkit::HostsimRoot root;
};

using IndicatorLedsTest = SysfsTest;

TEST_F(IndicatorLedsTest, FlashesLightForTheirDuration) {
  IndicatorLeds leds;
  struct Case {
    int action;
    std::vector<std::string> paths;
  };
  // Action 2 lights the good-read LED, 1 the error LED and 3 both.
  const Case cases[] = {{2, {kGoodRead}}, {1, {kError}}, {3, {kError, kGoodRead}}};
  for (const Case& c : cases) {
    const std::size_t from = LogSize();
    leds.doAction(c.action, 100);
    // Two writes per LED, on and off. The short sleep afterwards lets a surplus write arrive,
    // which the exact count would then catch.
    ASSERT_TRUE(WaitFor([&] { return Writes(c.paths, from).size() >= 2 * c.paths.size(); }));
    std::this_thread::sleep_for(30ms);
    const auto writes = Writes(c.paths, from);
    ASSERT_EQ(2 * c.paths.size(), writes.size()) << c.action;
    for (const std::string& path : c.paths) {
      const auto one = Writes({path}, from);
      EXPECT_EQ((std::vector<std::string>{"1", "0"}),
                (std::vector<std::string>{one[0].values[0], one[1].values[0]}));
      EXPECT_GE(Ms(one[0], one[1]), 99) << path;
    }
  }
}

TEST_F(IndicatorLedsTest, BlinkingRunsUntilStopped) {
  IndicatorLeds leds;
  // Blinking ends by a second action 8 or by another action on the same LED, each with a duration
  // of 0.
  for (int stopAction : {8, 2}) {
    const std::size_t from = LogSize();
    leds.doAction(8, 1);
    ASSERT_TRUE(WaitFor([&] { return Writes({kGoodRead}, from).size() >= 5; }));
    leds.doAction(stopAction, 0);
    // Read without waiting, so the stop must already be written when doAction returns.
    const auto writes = Writes({kGoodRead}, from);
    ASSERT_GE(writes.size(), 6u);
    for (std::size_t i = 0; i + 1 < writes.size(); ++i) {
      // Leaves out the last interval, which the stop cuts short at any point. With six writes, the
      // first four are checked and the fifth serves only as the end of an interval.
      if (i + 2 < writes.size()) {
        // Alternating on and off, 250 ms each (the last write is the stop).
        EXPECT_EQ(i % 2 == 0 ? "1" : "0", writes[i].values[0]) << i;
        EXPECT_GE(Ms(writes[i], writes[i + 1]), 249) << i;
      }
    }
    EXPECT_EQ("0", writes.back().values[0]);
    const std::size_t stopped = Writes({kGoodRead}, from).size();
    // Longer than the 250 ms between two blink writes, so a blinker still running would have added
    // at least one.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(stopped, Writes({kGoodRead}, from).size()) << "still blinking after " << stopAction;
  }
  for (const LogRecord& r : Writes({kError})) EXPECT_EQ("0", r.values[0]) << "the error LED lit";
}

TEST_F(IndicatorLedsTest, ANewActionReplacesTheRunningOne) {
  IndicatorLeds leds;
  // The second action must come while the first flash of 100 ms still runs. The log tells whether it
  // did: a second "1" before any "0". A round that a busy machine stretched past the first flash
  // ("1", "0", "1") tells nothing and starts over, for up to a minute.
  std::vector<LogRecord> writes;
  const auto limit = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < limit) {
    const std::size_t from = LogSize();
    leds.doAction(2, 100);
    ASSERT_TRUE(WaitFor([&] { return !Writes({kGoodRead}, from).empty(); }));
    std::this_thread::sleep_for(50ms);
    leds.doAction(2, 300);  // the first flash's end must not cut the second short
    // Three writes arrive in either case: "1", "1", "0" when the second action replaced the first,
    // or "1", "0", "1" when it came too late.
    ASSERT_TRUE(WaitFor([&] { return Writes({kGoodRead}, from).size() >= 3; }));
    std::this_thread::sleep_for(30ms);
    writes = Writes({kGoodRead}, from);
    if (writes[1].values[0] == "1") break;
    // In a late round the second flash is still lit. Its closing "0" has to be logged before the
    // next round takes its start index, or it would be counted there.
    ASSERT_TRUE(WaitFor([&] {
      const auto w = Writes({kGoodRead}, from);
      return w.size() >= 4 && w.back().values[0] == "0";
    }));
  }
  ASSERT_EQ(3u, writes.size());
  EXPECT_EQ((std::vector<std::string>{"1", "1", "0"}),
            (std::vector<std::string>{writes[0].values[0], writes[1].values[0], writes[2].values[0]}));
  // The full 300 ms count from the second action.
  EXPECT_GE(Ms(writes[1], writes[2]), 299);
}

TEST_F(IndicatorLedsTest, InvertSetsTheGoodReadActiveLevel) {
  const std::string activeLow = "/sys/class/leds/led_goodread/active_low";
  IndicatorLeds leds;
  // The constructor itself writes the level for the current setting. Later changes reach the file
  // before SetSetting returns, since nothing waits for them here.
  EXPECT_EQ((std::vector<std::string>{"0"}), root.SysfsWrites(activeLow));
  ASSERT_TRUE(SetSetting(Tree().indicator.led.good_read.invert, true));
  ASSERT_TRUE(SetSetting(Tree().indicator.led.good_read.invert, false));
  EXPECT_EQ((std::vector<std::string>{"0", "1", "0"}), root.SysfsWrites(activeLow));
  EXPECT_TRUE(root.SysfsWrites("/sys/class/leds/led_error/active_low").empty());
}

TEST_F(IndicatorLedsTest, MissingLedsStayDarkAndUncreated) {
  // This newer root, without any LED files, is the one the devices now see instead of the
  // fixture's.
  testkit::HostsimRoot empty;
  {
    // The inner scope ends the object before the checks, so writes made on destruction would count
    // too.
    IndicatorLeds leds;
    leds.doAction(3, 10);
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_FALSE(empty.Exists(kGoodRead));
  EXPECT_TRUE(empty.Log("sysfs").empty());
}

class BuzzerTest : public SysfsTest {
 protected:
  // Frequencies and volumes written after `from`, as "frequency=N" / "brightness=N".
  std::vector<LogRecord> Sound(std::size_t from) { return Writes({kFrequency, kVolume}, from); }
  // The sound of a beep: the player's own silence at start may land after `from` on a busy machine.
  std::vector<LogRecord> Beep(std::size_t from) {
    // Strips silence only at the front; a "frequency=0" after the first tone is the end of the
    // beep and stays.
    std::vector<LogRecord> sound = Sound(from);
    while (!sound.empty() && Values({sound.front()})[0] == "frequency=0") sound.erase(sound.begin());
    return sound;
  }
  void SetToneType(int type) {
    using Tone = zarn_configuration::configuration::indicator::buzzer::good_read::tone::tone_type::Enum;
    ASSERT_TRUE(SetSetting(Tree().indicator.buzzer.good_read.tone.type, static_cast<Tone>(type)));
  }
  void SetLoudness(int type, unsigned char manual) {
    using Loudness = zarn_configuration::configuration::indicator::buzzer::loudness::loudness_type::Enum;
    // The manual value goes first, so it is already in place when type 4 starts to use it.
    ASSERT_TRUE(SetSetting(Tree().indicator.buzzer.loudness.manual_value, manual));
    ASSERT_TRUE(SetSetting(Tree().indicator.buzzer.loudness.type, static_cast<Loudness>(type)));
  }
  // Waits for the silence the player writes when it starts, so that it never lands among a beep's
  // writes.
  void WaitForPlayer() {
    ASSERT_TRUE(WaitFor([&] { return !Writes({kFrequency}).empty(); }));
  }
  // Waits until the player has gone silent again after a pattern.
  bool WaitSilence(std::size_t from, std::size_t frequencies) {
    // The count includes the closing silence, so a pattern of two tones needs 3. Without a count,
    // a silence from before the pattern would already satisfy the check.
    return WaitFor([&] {
      const auto f = Writes({kFrequency}, from);
      return f.size() >= frequencies && f.back().values[0] == "0";
    });
  }
};

TEST_F(BuzzerTest, GoodReadToneFollowsItsSettings) {
  SetToneType(4);
  ASSERT_TRUE(SetSetting(Tree().indicator.buzzer.good_read.time, static_cast<unsigned short>(50)));
  Buzzer buzzer;
  WaitForPlayer();
  std::size_t from = LogSize();
  buzzer.play(2, 127);
  ASSERT_TRUE(WaitSilence(from, 3));
  auto sound = Beep(from);
  EXPECT_EQ((std::vector<std::string>{"frequency=3000", "brightness=127", "frequency=4000",
                                      "brightness=127", "frequency=0"}),
            Values(sound));
  ASSERT_EQ(5u, sound.size());
  // Each of the two tones lasts the set 50 ms, and the volume is written again after each change
  // of pitch.
  EXPECT_GE(Ms(sound[0], sound[2]), 49);
  EXPECT_GE(Ms(sound[0], sound[4]), 99);

  struct Tone {
    int type;
    std::vector<std::string> frequencies;
  };
  // One or two tones per type, each played without a pause between them.
  const Tone tones[] = {{0, {"3250"}}, {1, {"3000"}}, {2, {"2750"}}, {3, {"3000", "2500"}},
                        {5, {"3000"}}};  // manual [3000, 0]: the zero is left out
  for (const Tone& t : tones) {
    SetToneType(t.type);
    from = LogSize();
    buzzer.play(2, 127);
    ASSERT_TRUE(WaitSilence(from, t.frequencies.size() + 1)) << t.type;
    std::vector<std::string> played;
    for (const LogRecord& r : Writes({kFrequency}, from)) played.push_back(r.values[0]);
    // Drops the closing "0", which WaitSilence has made sure is there.
    played.pop_back();
    EXPECT_EQ(t.frequencies, played) << t.type;
  }
}

TEST_F(BuzzerTest, LoudnessSetsTheVolume) {
  Buzzer buzzer;
  struct Case {
    int type;
    unsigned char manual;
    unsigned volume;
  };
  // Types 0 to 3 have fixed volumes and ignore the manual 70. Type 4 takes the manual value as a
  // percentage of 127, rounded down: 50 gives 63.
  const Case cases[] = {{0, 70, 127}, {1, 70, 101}, {2, 70, 75}, {3, 70, 50},
                        {4, 50, 63},  {4, 100, 127}, {4, 0, 0}};
  for (const Case& c : cases) {
    SetLoudness(c.type, c.manual);
    EXPECT_EQ(c.volume, buzzer.volume()) << c.type << "/" << int(c.manual);
  }
  SetLoudness(4, 50);
  const std::size_t from = LogSize();
  buzzer.play(3, 127);
  ASSERT_TRUE(WaitSilence(from, 2));
  EXPECT_EQ((std::vector<std::string>{"frequency=3500", "brightness=63", "frequency=0"}), Values(Beep(from)));
}

TEST_F(BuzzerTest, SilentPlays) {
  Buzzer buzzer;
  ASSERT_TRUE(SetSetting(Tree().indicator.buzzer.good_read.enable, false));
  WaitForPlayer();
  const std::size_t from = LogSize();
  // Type 2 is silent because good-read beeps were just disabled, and the other numbers have no
  // sound.
  for (int type : {2, 128, 7, 127, -1, 255}) buzzer.play(type, 127);
  // A beep queued behind them: once it sounds, whatever they would have played came before it.
  buzzer.play(5, 127);
  std::vector<std::string> sound;
  // Done only when the beep has sounded and silence has followed; silence alone could be an
  // earlier write.
  ASSERT_TRUE(WaitFor([&] {
    sound = Values(Sound(from));
    return !sound.empty() && sound.back() == "frequency=0" &&
           std::find(sound.begin(), sound.end(), "frequency=3000") != sound.end();
  }));
  const auto beep = std::find(sound.begin(), sound.end(), "frequency=3000");
  // The volume file counts as well, so a silent play may not even set the brightness.
  for (auto it = sound.begin(); it != beep; ++it) EXPECT_EQ("frequency=0", *it);
}

TEST_F(BuzzerTest, PatternsPlayInOrderAndAPlayCutsABeepShort) {
  Buzzer buzzer;
  WaitForPlayer();
  std::size_t from = LogSize();
  buzzer.play(6, 127);
  // Twelve tones that alternate between two pitches, then the closing silence.
  ASSERT_TRUE(WaitSilence(from, 13));
  std::vector<LogRecord> frequencies = Writes({kFrequency}, from);
  ASSERT_EQ(13u, frequencies.size());
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(i % 2 == 0 ? "3000" : "2500", frequencies[i].values[0]) << i;
    // The last tone is measured up to the silence at index 12, which is why 13 records are needed.
    EXPECT_GE(Ms(frequencies[i], frequencies[i + 1]), 59) << i;
  }

  // Start-up beep then a menu reminder queued during its first tone: back to back, no pause.
  from = LogSize();
  buzzer.play(0, 127);
  buzzer.play(3, 127);
  ASSERT_TRUE(WaitSilence(from, 5));
  std::vector<std::string> played;
  for (const LogRecord& r : Writes({kFrequency}, from)) played.push_back(r.values[0]);
  // The first three pitches are the start-up beep and 3500 is the reminder. The one "0" at the end
  // shows that the player does not fall silent between queued patterns.
  EXPECT_EQ((std::vector<std::string>{"2500", "3000", "4000", "3500", "0"}), played);

  // A play during a long beep wakes the player: the next beep sounds at once. The good-read beep of
  // a minute (3250 Hz) is the long one, so that no busy machine can stretch the wake-up that far.
  SetToneType(0);
  // 60000 ms still fits the unsigned short, which ends at 65535.
  ASSERT_TRUE(SetSetting(Tree().indicator.buzzer.good_read.time, static_cast<unsigned short>(60000)));
  from = LogSize();
  buzzer.play(2, 127);
  // The long beep must be sounding before the next play, or there would be nothing to cut short.
  ASSERT_TRUE(WaitFor([&] { return !Writes({kFrequency}, from).empty(); }));
  std::this_thread::sleep_for(30ms);
  buzzer.play(5, 127);  // 3000 Hz for 10 ms
  ASSERT_TRUE(WaitSilence(from, 3));
  frequencies = Writes({kFrequency}, from);
  ASSERT_EQ(3u, frequencies.size());
  EXPECT_EQ("3250", frequencies[0].values[0]);
  EXPECT_EQ("3000", frequencies[1].values[0]);
  // The only upper bound on a time: a gap shorter than the set minute proves that the beep was
  // cut.
  EXPECT_LT(Ms(frequencies[0], frequencies[1]), 60000);
}

TEST_F(BuzzerTest, SignalActiveSetsActiveLow) {
  const std::string activeLow = "/sys/class/leds/buzzer/active_low";
  using HighLow = zarn_configuration::configuration::high_low::Enum;
  Buzzer buzzer;
  ASSERT_TRUE(SetSetting(Tree().indicator.buzzer.signal_active, static_cast<HighLow>(1)));
  ASSERT_TRUE(SetSetting(Tree().indicator.buzzer.signal_active, static_cast<HighLow>(0)));
  // The file takes the inverse of the setting: 1 writes "0" and 0 writes "1". The first "1" comes
  // from the constructor.
  EXPECT_EQ((std::vector<std::string>{"1", "0", "1"}), root.SysfsWrites(activeLow));
}

class CameraTriggerTest : public SysfsTest {
 protected:
  const std::string chip = "/sys/class/pwm/pwmchip0/";
  // Lays out PWM channel 1. The enable file is present only for an exported channel, and its
  // absence is what leads the trigger to write to export.
  void MakeChannel(testkit::HostsimRoot& where, bool exported) {
    where.WriteFile(chip + "export", "");
    where.WriteFile(chip + "pwm1/period", "0");
    where.WriteFile(chip + "pwm1/duty_cycle", "0");
    if (exported) where.WriteFile(chip + "pwm1/enable", "0");
  }
};

TEST_F(CameraTriggerTest, InitExportsOnlyAMissingChannel) {
  struct Case {
    bool exported;
    std::vector<std::string> writes;
  };
  // Sysfs takes PWM times in nanoseconds, so the period of 12000000 is 12 ms. Without an enable
  // file the two writes of "enable=0" leave no record.
  const Case cases[] = {
      {true, {"period=12000000", "enable=0", "duty_cycle=1000", "enable=0"}},
      // Not exported yet: the export comes first, and the missing enable file stays missing.
      {false, {"export=1", "period=12000000", "duty_cycle=1000"}},
  };
  for (const Case& c : cases) {
    // A new root for each case starts with an empty log and takes the fixture's place.
    testkit::HostsimRoot fresh;
    MakeChannel(fresh, c.exported);
    CameraTrigger trigger("1");
    std::vector<std::string> writes;
    for (const LogRecord& r : fresh.Log("sysfs")) {
      writes.push_back(r.path.substr(chip.size()) + "=" + r.values.at(0));
      // Drops the channel directory to keep the table short; export lies outside it and keeps its
      // name.
      if (writes.back().compare(0, 5, "pwm1/") == 0) writes.back().erase(0, 5);
    }
    EXPECT_EQ(c.writes, writes) << c.exported;
    EXPECT_EQ(c.exported, fresh.Exists(chip + "pwm1/enable"));
  }
}

TEST_F(CameraTriggerTest, OnWritesThePeriodBeforeEnabling) {
  MakeChannel(root, true);
  CameraTrigger trigger("1");
  const std::size_t from = LogSize();
  trigger.on(true);
  trigger.off();
  trigger.on(false);
  std::vector<std::string> writes;
  for (const LogRecord& r : root.Log("sysfs")) writes.push_back(r.path.substr(chip.size() + 5) + "=" + r.values.at(0));
  // The list holds the whole log unfiltered, so `from` cuts off exactly the writes of the
  // constructor.
  writes.erase(writes.begin(), writes.begin() + static_cast<long>(from));
  // on(true) selects a period of 200 ms and on(false) one of 12 ms, each written ahead of the
  // enable. Switching off touches only the enable file.
  EXPECT_EQ((std::vector<std::string>{"period=200000000", "enable=1", "enable=0", "period=12000000",
                                      "enable=1"}),
            writes);
}

}  // namespace

}  // namespace indicators_test
