// Start-up loading, the save action and the return to factory defaults with the command lines.
#include <termios.h>

#include "command_road_fixture.h"

namespace apptest {
namespace settings_files_test {
namespace {

// Checks how settings travel between memory and the files under /data. Each test starts from
// FreshReader and works in the device's substitute root; the command Z2 saves, and
// LoadSettingsAtStartup plays the restart. Its result tells whether saved settings were taken
// (true) or the factory defaults ran (false).
class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override { FreshReader(); }
  Device& d = TheDevice();
  // Looks for final names only, so a leftover with the .new suffix does not show up here.
  std::vector<std::string> DataFiles() {
    std::vector<std::string> found;
    for (char const* f : {"/data/factory", "/data/settings", "/data/properties"}) {
      if (d.root.Exists(f)) found.push_back(f);
    }
    return found;
  }
};

TEST_F(SettingsFiles, FirstStartRunsTheCommandLinesAndCreatesNothing) {
  EXPECT_EQ(CommandLinesFrame(), "\x1BGCW7*4[BAW\r");
  FactorySettings::getInstance().interfaceCode = 10;
  // Interface code 10 puts RZ7I[DLF between the usual commands and the closing carriage return;
  // code 0 adds nothing.
  EXPECT_EQ(CommandLinesFrame(), "\x1BGCW7*4[BAWRZ7I[DLF\r");
  FactorySettings::getInstance().interfaceCode = 0;
  // Moves the value off its default, so reading false after the load proves that the defaults ran.
  UniversalResponse(true);
  EXPECT_FALSE(LoadSettingsAtStartup());
  EXPECT_FALSE(Tree().universal_response.Get());  // factory defaults
  EXPECT_TRUE(DataFiles().empty());
}

TEST_F(SettingsFiles, SaveWritesBothFilesAndARestartKeepsThem) {
  // Set beforehand because a successful save clears it, which the check after Z2 relies on.
  FactorySettings::getInstance().factoryMode = true;
  UniversalResponse(true);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("Z2")), "\x06");
  EXPECT_FALSE(FactorySettings::getInstance().factoryMode);
  std::string const properties = d.root.ReadFile("/data/properties");
  std::size_t lines = 0;
  // The comparison adds 1 for each carriage return, so this counts terminated lines.
  for (char c : properties) lines += c == '\r';
  EXPECT_EQ(lines, 8u);
  EXPECT_EQ(properties.back(), '\r');
  EXPECT_EQ(d.root.ReadFile("/data/settings"), "{\"factorysettings\":{\"interface\":0}}");
  EXPECT_FALSE(d.root.Exists("/data/properties.new"));

  // A restart: the saved value comes back, no defaults run.
  zarn_configuration::SetDefault();
  // SetDefault has just reset the tree in memory, so a true value can only come from the files.
  EXPECT_TRUE(LoadSettingsAtStartup());
  EXPECT_TRUE(Tree().universal_response.Get());

  // Without the settings file the start falls back to the defaults.
  ::unlink(d.root.hostPath("/data/settings").c_str());
  // The properties file still exists here, but it is not used without the settings file.
  EXPECT_FALSE(LoadSettingsAtStartup());
  EXPECT_FALSE(Tree().universal_response.Get());
}

TEST_F(SettingsFiles, StartUpRemovesWhatACutSaveLeftBehind) {
  for (char const* f : {"/data/properties.new", "/data/settings.new", "/data/factory.new", "/data/custom_default.new"}) {
    d.root.WriteFile(f, "half a file");
  }
  // Shows that the clean-up goes by known names and not by the .new suffix.
  d.root.WriteFile("/data/other.new", "not ours");
  LoadSettingsAtStartup();
  for (char const* f : {"/data/properties.new", "/data/settings.new", "/data/factory.new", "/data/custom_default.new"}) {
    EXPECT_FALSE(d.root.Exists(f)) << f;
  }
  EXPECT_TRUE(d.root.Exists("/data/other.new"));
  ::unlink(d.root.hostPath("/data/other.new").c_str());
}

TEST_F(SettingsFiles, UartLineFollowsTheSettingsOnlyAfterASave) {
  LoadSettingsAtStartup();
  SerialPort& port = uartInputStream().port();
  EXPECT_EQ(port.baudrate(), 9600u);
  Send(CHANNEL_USBCOM, Esc("set \"interface\":{\"uart\":{\"baud_rate\":\"BAUD_RATE_19200\"}}"));
  // The set command changes the setting, but the open line keeps its speed until Z2 applies it.
  EXPECT_EQ(port.baudrate(), 9600u);
  Send(CHANNEL_USBCOM, Esc("Z2"));
  EXPECT_EQ(port.baudrate(), 19200u);
  // Input and output are reached through separate streams, so both must report the new speed.
  EXPECT_EQ(uartOutputstream().port().baudrate(), 19200u);
  // The pty's own line, as the host sees it.
  ASSERT_TRUE(port.isOpen() || port.open());
  termios tio{};
  ASSERT_EQ(::tcgetattr(port.descriptor(), &tio), 0);
  // termios reports a speed code, hence the comparison with B19200 and not with the number 19200.
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
}

// Replacing the directory with a plain file makes the save fail. rmdir removes only an empty
// directory, so no data files may be left from earlier tests.
TEST_F(SettingsFiles, AFailedSaveIsRefusedAndChangesNothing) {
  FactorySettings::getInstance().factoryMode = true;
  UniversalResponse(true);
  ::rmdir(d.root.hostPath("/data").c_str());
  d.root.WriteFile("/data", "");  // /data is a file: nothing can be written under it
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("Z2")), "\x15");
  // Still set: factory mode ends only with a save that succeeded.
  EXPECT_TRUE(FactorySettings::getInstance().factoryMode);
  ::unlink(d.root.hostPath("/data").c_str());
}

}  // namespace
}  // namespace settings_files_test
}  // namespace apptest
