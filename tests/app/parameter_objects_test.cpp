// The application's own commands through the whole command road: frames on a named channel
// thread, the handler, the parameter objects, the replies the host receives, and the files.
#include <fcntl.h>
#include <sys/stat.h>

#include "command_road_fixture.h"
#include "hostsim/hostsim.h"

namespace apptest {
namespace parameter_objects_test {
namespace {

class ParameterObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshReader();
    UniversalResponse(false);
  }
  Device& d = TheDevice();
};

TEST_F(ParameterObjects, InformationRepliesAreByteExact) {
  std::string printable, control, controlNoLf;
  for (int c = 0x20; c <= 0x7E; ++c) printable += static_cast<char>(c);
  for (int c = 0; c < 0x20; ++c) {
    control += static_cast<char>(c);
    if (c != 0x0A) controlNoLf += static_cast<char>(c);
  }
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("Z1")), "KQLM0002\r");
  EXPECT_EQ(Send(CHANNEL_UART, Esc("Z1")), "KQLM0002\r");
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("ZA")), printable + "\r");
  EXPECT_EQ(printable.size(), 95u);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("YV")), control + "\r");
  FactorySettings::getInstance().interfaceCode = 10;
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("YV")), control + "\r");
  EXPECT_EQ(Send(CHANNEL_MEMORY, Esc("YV")), controlNoLf + "\r");

  struct Row {
    unsigned char code;
    char const* line;
  } const interfaces[] = {{9, "USB-COM\r"}, {10, "USB-HID\r"}, {0, "UART\r"}, {7, "Unknown\r"}};
  for (Row const& row : interfaces) {
    FactorySettings::getInstance().interfaceCode = row.code;
    EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("Z3")), std::string("Version:   KQLM0002\rInterface: ") + row.line)
        << int(row.code);
  }
}

TEST_F(ParameterObjects, EfkSelectorsAndParameterCount) {
  // The table's range decides: no pair and two pairs keep collecting, one executes.
  ScannerInfo& info = scannerInfo();
  RecordingStream out;
  zarn_configuration::MemoryInputStream in("", 0);
  EXPECT_EQ(info.Parse(CommandCode("EFK"), {}, in, out), ParameterObject::COLLECTING);
  EXPECT_EQ(info.Parse(CommandCode("EFK"), {'Q', '1', 'Q', '2'}, in, out), ParameterObject::COLLECTING);
  EXPECT_EQ(info.Parse(CommandCode("EFK"), {'Q', '1'}, in, out), ParameterObject::HANDLED);
  EXPECT_EQ(info.Parse(CommandCode("ZZZ"), {}, in, out), ParameterObject::NOT_KNOWN);

  UniversalResponse(true);
  FactorySettings& f = FactorySettings::getInstance();
  f.model = "ABCDEFGH";
  f.interfaceCode = 9;
  struct Row {
    char const* frame;
    std::string reply;
  } const rows[] = {
      {"[EFKQ0", "ABCDEFGH\r\x06"}, {"[EFKQ1", "KQLM0002\r\x06"}, {"[EFKQ2", "USB-COM\r\x06"},
      {"[EFKQ3", "SR\r\x06"},       {"[EFKQ5", "no serial\r\x06"}, {"[EFKQ6", "\x15"},
      {"[EFKQ7", "\x15"},           {"[EFK", "\x06"},  // collected, never executed
  };
  for (Row const& row : rows) EXPECT_EQ(Send(CHANNEL_USBCOM, Esc(row.frame)), row.reply) << row.frame;
  f.serialNumber = "SN42";
  f.model.clear();
  f.interfaceCode = 7;
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[EFKQ5")), "SN42\r\x06");
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[EFKQ0")), "\r\x06");
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[EFKQ2")), "\x06");  // nothing for an unknown interface
}

TEST_F(ParameterObjects, ChipIdentifierFromTheEfuseFile) {
  struct Row {
    char const* content;  // null: no file
    char const* sid;
  } const rows[] = {
      {"0123abcd 00000000 deadbeef 00000001", "0123abcd00000000deadbeef00000001"},
      {nullptr, "00000000000000000000000000000000"},
      {"0123abcd 00000000 deadbeef", "00000000000000000000000000000000"},
      // 50 bytes without a line end or NUL: read as far as it goes, never past it.
      {"0123abcd 00000000 deadbeef 00000001 ffffffffffffff", "0123abcd00000000deadbeef00000001"},
  };
  for (Row const& row : rows) {
    ::unlink(d.root.hostPath(ScannerInfo::kChipIdPath).c_str());
    if (row.content != nullptr) d.root.WriteFile(ScannerInfo::kChipIdPath, row.content);
    ScannerInfo fresh;  // the identifier is cached for the process's life: a new object reads again
    EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[EFKQ4")), std::string(row.sid) + "\r") << (row.content ? row.content : "-");
  }
}

TEST_F(ParameterObjects, UserLineGoesToTheSettingsFileFilteredAndOnlyWhenChanged) {
  UniversalResponse(true);
  // [EFY alone is refused before the text arrives, so the frame ends with NAK, yet the line is stored.
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[EFY'GCW7U2*4'")), "\x15");
  EXPECT_EQ(FactorySettings::getInstance().CommandLine(FactorySettings::LINE_USER), "GCW7*4");
  EXPECT_EQ(d.root.ReadFile("/data/settings"), "{\"factorysettings\":{\"cmd_line_1\":\"GCW7*4\",\"interface\":0}}");
  struct stat before{}, after{};
  ASSERT_EQ(::stat(d.root.hostPath("/data/settings").c_str(), &before), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Send(CHANNEL_USBCOM, Esc("[EFY'GCW7U2*4'"));
  ASSERT_EQ(::stat(d.root.hostPath("/data/settings").c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[EFZ")), "GCW7*4\r\x06");
}

TEST_F(ParameterObjects, SettingsFileReadsUpToFFAndKeepsWhatItDoesNotName) {
  d.root.WriteFile("/data/settings", std::string("{\"factorysettings\":{\"interface\":9}}") + '\xFF' + "}garbage");
  EXPECT_TRUE(ParameterObject::DeserializeFromStorage());
  EXPECT_EQ(FactorySettings::getInstance().interfaceCode, 9);
  d.root.WriteFile("/data/settings", "{\"factorysettings\":{\"cmd_line_3\":\"Z1\",\"interface\":42}}");
  EXPECT_TRUE(ParameterObject::DeserializeFromStorage());
  EXPECT_EQ(FactorySettings::getInstance().interfaceCode, 9);  // 42 is no interface
  EXPECT_EQ(FactorySettings::getInstance().CommandLine(3), "Z1");
  for (char const* bad : {"", "{", "\xFF{\"factorysettings\":{}}"}) {
    d.root.WriteFile("/data/settings", bad);
    EXPECT_FALSE(ParameterObject::DeserializeFromStorage()) << bad;
  }
  // Setting line 3 back to its default drops its member.
  FactorySettings::getInstance().CommandLine(3, "RZ7I[DLF");
  std::string text;
  ParameterObject::SerializeToString(text);
  EXPECT_EQ(text, "{\"factorysettings\":{\"interface\":9}}");
}

TEST_F(ParameterObjects, FactoryModeModelProgrammingAndCommandLines) {
  UniversalResponse(true);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[ED8")), "U\r\x06");
  // Factory-only commands outside factory mode.
  for (char const* frame : {"}ABCDEFGH*A......", "[EH1Q0Q3", "[EH3", "[F3G", "[SS:'X'"}) {
    EXPECT_EQ(Send(CHANNEL_USBCOM, Esc(frame)), "\x15") << frame;
  }
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[Q-K")), "\x06");
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[ED8")), "F\r\x06");

  Send(CHANNEL_USBCOM, Esc("}ABCDEFGH*A......"));
  FactorySettings& f = FactorySettings::getInstance();
  EXPECT_EQ(d.root.ReadFile("/data/factory"),
            "{\"modelconf\":{\"configuration\":\"ABCDEFGH*A......\",\"model\":\"ABCDEFGH\"}}");
  EXPECT_EQ(f.interfaceCode, 10);
  EXPECT_EQ(f.model, "ABCDEFGH");
  EXPECT_EQ(Tree().universal_response.Get(), false);  // the defaults ran

  UniversalResponse(true);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("}ABCDEFGH-A......")), "\x15");  // no "*" at position 8
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[EH1Q0Q3")), "\x06");
  EXPECT_EQ(f.selectedLine, 3);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[EH3")), "RZ7I[DLF\r\x06");
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[EH1Q0Q5")), "\x15");
  EXPECT_EQ(f.selectedLine, 3);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[F3G")), "Configuration: ABCDEFGH*A......\rCommand Line:  GCW7*4[BAW\r\x06");
  // A serial number is kept as written, quotes aside.
  Send(CHANNEL_USBCOM, Esc("[SS:'RV0012'"));
  EXPECT_EQ(f.serialNumber, "RV0012");
  EXPECT_NE(d.root.ReadFile("/data/factory").find("\"serialnumber\":\"RV0012\""), std::string::npos);

  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("Z2")), "\x06");  // a save ends factory mode
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[ED8")), "U\r\x06");
}

TEST_F(ParameterObjects, ModelFileConfigurations) {
  FactorySettings& f = FactorySettings::getInstance();
  struct Row {
    char const* file;
    bool loads;
    unsigned char interface;
    bool hall;
  } const rows[] = {
      {"{\"modelconf\":{\"configuration\":\"ABCDEFGH*9...1..\",\"model\":\"ABCDEFGH\"}}", true, 9, true},
      {"{\"modelconf\":{\"configuration\":\"ABCDEFGH*A...4..\"}}", true, 10, false},
      {"{\"modelconf\":{\"configuration\":\"ABC*A\"}}", true, 0, false},  // too short: a plain UART model
      {"{\"other\":{}}", false, 7, false},
      {"not json", false, 7, false},
  };
  for (Row const& row : rows) {
    f.interfaceCode = 7;
    f.hallSensor = false;
    d.root.WriteFile("/data/factory", row.file);
    EXPECT_EQ(f.LoadModelConfig(), row.loads) << row.file;
    EXPECT_EQ(f.interfaceCode, row.interface) << row.file;
    EXPECT_EQ(f.hallSensor, row.hall) << row.file;
  }
  // All texts empty: the model file is written empty.
  f.model.clear();
  f.configuration.clear();
  f.serialNumber.clear();
  EXPECT_TRUE(f.SaveModelConfig());
  EXPECT_EQ(d.root.ReadFile("/data/factory"), "");
}

TEST_F(ParameterObjects, InterfaceCommandsOutsideFactoryModeOnlyConfirm) {
  UniversalResponse(true);
  FactorySettings& f = FactorySettings::getInstance();
  f.interfaceCode = 9;
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("SU")), "\x15");
  EXPECT_EQ(f.interfaceCode, 9);
  EXPECT_EQ(Tree().universal_response.Get(), true);  // nothing reset
  f.interfaceCode = 10;
  Send(CHANNEL_USBCOM, Esc("SU"));
  EXPECT_EQ(f.interfaceCode, 10);
  EXPECT_EQ(Tree().universal_response.Get(), false);  // defaults applied again
}

TEST_F(ParameterObjects, DefaultsDoNotRecurseThroughASmuggledInterfaceCommand) {
  // "UU22" loses one "U2" to the filter and keeps the other: running the lines must not loop.
  FactorySettings& f = FactorySettings::getInstance();
  f.factoryMode = true;
  Send(CHANNEL_USBCOM, Esc("[F3I'UU22'"));
  EXPECT_EQ(f.CommandLine(FactorySettings::LINE_COMMON), "U2");
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("U2")), "");
  EXPECT_EQ(f.interfaceCode, 0);
}

TEST_F(ParameterObjects, LoaderAndModeSwitchRunWithoutAShell) {
  auto processes = [&] { return d.root.Log("process"); };
  std::size_t const before = processes().size();
  UniversalResponse(true);
  std::string firstReply;
  // The first loader runs until released here: the second ZW comes while it surely runs.
  hostsim::holdProcesses(true);
  std::thread first([&] { firstReply = Send(CHANNEL_USBCOM, Esc("ZW")); });
  bool const running = Eventually([&] { return processes().size() == before + 1; });
  EXPECT_TRUE(running);
  if (running) {
    EXPECT_EQ(Send(CHANNEL_UART, Esc("ZW")), "\x15");  // the first loader still runs
  }
  hostsim::holdProcesses(false);
  first.join();
  EXPECT_EQ(firstReply, std::string("\x06\x06", 2));  // its own ACK, then the command's
  auto log = processes();
  ASSERT_EQ(log.size(), before + 1);
  EXPECT_EQ(log.back().path, "/usr/bin/loader-start.sh");
  EXPECT_EQ(log.back().values, (std::vector<std::string>{"/usr/bin/loader-start.sh", "/dev/ttyGS0"}));

  EXPECT_EQ(Send(CHANNEL_UART, Esc("ZW")), std::string("\x06\x06", 2));
  EXPECT_EQ(processes().back().values.back(), "/dev/ttyS9");

  Send(CHANNEL_USBCOM, Esc("[FEL"));
  EXPECT_EQ(processes().back().path, "/usr/bin/modeflip");
}

TEST_F(ParameterObjects, MenuLabelsCannotReachFactoryCommands) {
  std::size_t const before = d.root.Log("process").size();
  for (char const* frame : {"[FEL", "ZW", "[Q-K"}) Send(CHANNEL_MEMORY, Esc(frame));
  EXPECT_EQ(d.root.Log("process").size(), before);
  EXPECT_FALSE(FactorySettings::getInstance().factoryMode);
  FactorySettings::getInstance().factoryMode = true;
  Send(CHANNEL_MEMORY, Esc("}ABCDEFGH*A......"));
  Send(CHANNEL_MEMORY, Esc("[SS:'X1'"));
  EXPECT_FALSE(d.root.Exists("/data/factory"));
  // The same from a host works.
  Send(CHANNEL_USBCOM, Esc("[SS:'X1'"));
  EXPECT_TRUE(d.root.Exists("/data/factory"));
}

TEST_F(ParameterObjects, HostOnlyCommandsAreFoundUnderEveryTokenShape) {
  using std::string_literals::operator""s;
  struct Row {
    std::string line;
    bool holds;
  } const rows[] = {
      {"Z1[FEL", true},
      {"Z1[Q-K", true},
      {"Z1ZWZ1", true},
      {"GCW7*4[BAW", false},
      {"1ZW1", false},               // cut as 1Z W1
      {"Z1'ZW'Z3", false},           // inside a quoted text
      {"Z1'it''sZW'", false},        // a doubled quote does not end the text
      {"Z1'it''s'ZW", true},
      {"]\0FEL"s, true},             // the handler reads "\0FEL" as FEL
      {"{\0\0Q-K"s, true},
      {"'\0FEL"s, true},             // an open quoted text at the line's end is a code of its own
      {"\x84\0FEL"s, true},          // a length-prefixed token
      {"}ABCDEFGH*A......", true},   // model programming
      {"Z1[F3I'x'", true},
      {"Z1[SS:'x'", true},
      {"Z1[EH1Q0Q1", true},
      {"Z1Z", false},
      {"Z1setZW", false},            // the word "set" reads ZW as its own line
      {"Z1set ZW", false},           // a word command takes the rest of the line
      {"Z", false},
      {"", false},
  };
  for (Row const& row : rows) EXPECT_EQ(MenuCmdHandler::HoldsHostOnlyCommand(row.line), row.holds) << row.line;
}

TEST_F(ParameterObjects, StoredCommandLinesRunWithLabelRights) {
  auto processes = [&] { return d.root.Log("process").size(); };
  FactorySettings& f = FactorySettings::getInstance();
  UniversalResponse(true);
  // A label may not store a line that asks for more than a label may: NAK where answers go, and
  // nothing is kept.
  using std::string_literals::operator""s;
  for (std::string const& line : {"Z1[FEL"s, "Z1[Q-K"s, "Z1ZWZ1"s, "Z1]\0FEL"s, "[EH1Q0Q1Z1"s}) {
    Send(CHANNEL_MEMORY, Esc("[EFY'" + line + "'"));
    EXPECT_EQ(f.CommandLine(FactorySettings::LINE_USER), "") << line;
    EXPECT_FALSE(d.root.Exists("/data/settings")) << line;
  }
  Send(CHANNEL_MEMORY, Esc("[EFY'Z1'"));
  EXPECT_EQ(f.CommandLine(FactorySettings::LINE_USER), "Z1");

  // A host may store one; it runs with a label's rights all the same: the rest of the line runs.
  f.interfaceCode = 9;
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[EFY'Z1[FELZ3[Q-KZWZ1'")), "\x15");  // [EFY alone was refused first
  EXPECT_EQ(f.CommandLine(FactorySettings::LINE_USER), "Z1[FELZ3[Q-KZWZ1");
  EXPECT_NE(d.root.ReadFile("/data/settings").find("Z1[FELZ3"), std::string::npos);
  UniversalResponse(true);
  std::size_t const before = processes();
  std::string const reply = Send(CHANNEL_USBCOM, Esc("[C01"));
  // [C01's ACK, then what the lines answer on the host's channel: Z1, Z3 and Z1 (the defaults they
  // follow turned the ACK and NAK off).
  EXPECT_EQ(reply, "\x06KQLM0002\rVersion:   KQLM0002\rInterface: USB-COM\rKQLM0002\r");
  EXPECT_EQ(processes(), before);
  EXPECT_FALSE(f.factoryMode);

  // The same on the UART, and at start-up (no thread of a channel), with factory mode on.
  f.interfaceCode = 0;
  f.CommandLine(FactorySettings::LINE_COMMON, "[Q-K");
  f.factoryMode = true;
  Send(CHANNEL_UART, Esc("U2"));
  std::thread([] { InitCommandLines(); }).join();
  EXPECT_EQ(processes(), before);
  EXPECT_TRUE(f.factoryMode);

  // Host frames keep every right.
  UniversalResponse(true);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[Q-K")), "\x06");
  EXPECT_FALSE(f.factoryMode);
  Send(CHANNEL_USBCOM, Esc("[FEL"));
  EXPECT_EQ(processes(), before + 1);
}

TEST_F(ParameterObjects, ALabelsPendingCommandIsNotCompletedByAHost) {
  // A word command ends a frame without the CR that ends its command; a command a label left
  // waiting for its parameters there must not take a host's bare text or Q pairs.
  FactorySettings& f = FactorySettings::getInstance();
  f.factoryMode = true;
  UniversalResponse(true);
  Send(CHANNEL_MEMORY, Esc("[SS:get \"universal_response\""));
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("'X9'")), "\x15");
  EXPECT_EQ(f.serialNumber, "");
  Send(CHANNEL_MEMORY, Esc("[EH1get \"universal_response\""));
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("Q0Q3")), "\x15");
  EXPECT_EQ(f.selectedLine, 0);
  Send(CHANNEL_MEMORY, Esc("[EFYget \"universal_response\""));
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("'Z1'")), "\x15");
  EXPECT_EQ(f.CommandLine(FactorySettings::LINE_USER), "");
  // Nor does a host's own: a frame is one request, so the command it leaves waiting ends with it.
  Send(CHANNEL_USBCOM, Esc("[SS:get \"universal_response\""));
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("'X9'")), "\x15");
  EXPECT_EQ(f.serialNumber, "");
  Send(CHANNEL_MEMORY, Esc("[EH1get \"universal_response\""));
  Send(CHANNEL_USBCOM, Esc("[SS:'X8'"));
  EXPECT_EQ(f.serialNumber, "X8");
}

TEST_F(ParameterObjects, UartLineSettingsAreGuarded) {
  struct Row {
    char const* set;
    bool accepted;
  } const rows[] = {
      {"\"baud_rate\":\"BAUD_RATE_19200\"", true},
      {"\"baud_rate\":\"BAUD_RATE_600\"", true},
      {"\"baud_rate\":\"BAUD_RATE_115200\"", true},
      {"\"baud_rate\":\"BAUD_RATE_300\"", false},
      {"\"baud_rate\":\"BAUD_RATE_230400\"", false},
      {"\"baud_rate\":\"BAUD_RATE_921600\"", false},
      {"\"baud_rate\":\"BAUD_RATE_921600\",\"data_bit\":\"DATA_BIT_7\"", false},
      {"\"data_bit\":\"DATA_BIT_7\"", true},
      {"\"parity_bit\":\"EVEN_PARITY\"", true},
      {"\"stop_bit\":\"STOP_BIT_2\"", true},
  };
  for (Row const& row : rows) {
    FreshReader();
    std::string const reply =
        Send(CHANNEL_USBCOM, Esc(std::string("set \"interface\":{\"uart\":{") + row.set + "}}"));
    EXPECT_EQ(reply, row.accepted ? "\x06" : "\x15") << row.set;
    if (!row.accepted) {
      EXPECT_EQ(static_cast<unsigned>(Tree().interface.uart.baud_rate.Get()), 9600u) << row.set;
      EXPECT_EQ(static_cast<unsigned>(Tree().interface.uart.data_bit.Get()), 8u) << row.set;
      EXPECT_EQ(UartSettings::getInstance().baudrate.value, 9600u);
    }
  }
  FreshReader();
  Send(CHANNEL_USBCOM, Esc("set \"interface\":{\"uart\":{\"baud_rate\":\"BAUD_RATE_19200\"}}"));
  EXPECT_EQ(UartSettings::getInstance().baudrate.value, 19200u);
  // The Windows 10 driver option never turns on, whatever carries it.
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("set \"interface\":{\"usb_com\":{\"win10_ms_driver\":{\"enable\":true}}}")),
            "\x15");
  EXPECT_FALSE(Tree().interface.usb_com.win10_ms_driver.enable.Get());
}

}  // namespace
}  // namespace parameter_objects_test
}  // namespace apptest
