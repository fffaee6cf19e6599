// The formatter's command groups on the command road: "ED5" and the GS1 conversion commands answer
// on the calling channel, and the GS1 settings become a member of /data/settings.
#include "app/formatting_objects.h"
#include "command_road_fixture.h"
#include "formatting/formatter.h"
#include "formatting/gs1_conversion.h"

namespace apptest {
namespace formatting_objects_test {
namespace {

class FormattingObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    dataWitchCommands();
    gs1ConversionCommands();
    FreshReader();
    ParameterObject::SetDefaults();
    UniversalResponse(false);
  }
  Device& d = TheDevice();
};

TEST_F(FormattingObjects, Gs1ReportAndAiEntryOnEveryChannel) {
  std::string const fresh = Send(CHANNEL_USBCOM, Esc("[X/Z"));
  EXPECT_EQ(fresh.rfind("GS1 Convert Settings\r[Enable]\r", 0), 0u);
  EXPECT_NE(fresh.find("\r   1 FFFF FF FF FF FF\r"), std::string::npos);
  EXPECT_EQ(Send(CHANNEL_UART, Esc("[X/Z")), fresh);
  EXPECT_EQ(Send(CHANNEL_MEMORY, Esc("[X/Z")), fresh);

  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[X/1{/01FF0A0B1M1J")), "");
  std::string const report = Send(CHANNEL_USBCOM, Esc("[X/Z"));
  EXPECT_NE(report.find("\r   1 0001 41 42 0D 0A"), std::string::npos) << report;
  EXPECT_NE(report, fresh);

  // With the universal response on, the taken tokens are acknowledged and a token that is no AI
  // where one is due is refused.
  UniversalResponse(true);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[X/1{/01FF0A0B1M1J")), "\x06");
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[X/10A")), "\x15");
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[X/9")), "\x15");  // not a command of the group
}

TEST_F(FormattingObjects, Ed5ReportsTheFormattersMemories) {
  struct Row {
    char const* frame;
    std::string reply;
  } const rows[] = {
      {"[ED5Q3", "pattern\rformat\r"},
      {"[ED5Q5", ""},  // filled below from the GS1 script
      {"[ED5Q6", ""},
      {"[ED5Q0", ""},
      {"[ED5", ""},  // the memory number is missing
  };
  {
    std::lock_guard<std::mutex> lock(FormattingLock());
    Formatter::getInstance().DataEdit().SetConfig(3, "pattern", "format");
  }
  Send(CHANNEL_USBCOM, Esc("[X/2"));
  std::string gs1Script;
  {
    std::lock_guard<std::mutex> lock(FormattingLock());
    auto& engine = Formatter::getInstance().DataEdit();
    gs1Script = std::string(engine.PatternText(5)) + "\r" + engine.FormatText(5) + "\r";
  }
  ASSERT_GT(gs1Script.size(), 2u);
  for (Row const& row : rows) {
    std::string const expected = std::string(row.frame) == "[ED5Q5" ? gs1Script : row.reply;
    EXPECT_EQ(Send(CHANNEL_USBCOM, Esc(row.frame)), expected) << row.frame;
  }
  EXPECT_EQ(Send(CHANNEL_MEMORY, Esc("[ED5Q3")), "pattern\rformat\r");
}

TEST_F(FormattingObjects, Gs1SettingsAreAMemberOfTheSettingsFile) {
  UniversalResponse(true);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[EFY'GCW7U2*4'")), "\x15");
  std::string const before = d.root.ReadFile("/data/settings");
  EXPECT_EQ(before.rfind("{\"factorysettings\":{\"cmd_line_1\":\"GCW7*4\",\"interface\":0},\"gs1conversion\":{", 0), 0u)
      << before;

  Send(CHANNEL_USBCOM, Esc("[X/1{/01FF0A0B1M1J"));
  std::string const report = Send(CHANNEL_USBCOM, Esc("[X/Z"));
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("Z2")), "\x06");
  std::string const file = d.root.ReadFile("/data/settings");
  EXPECT_EQ(file.rfind("{\"factorysettings\":{\"cmd_line_1\":\"GCW7*4\",\"interface\":0},\"gs1conversion\":{", 0), 0u)
      << file;
  EXPECT_NE(file, before);  // the AI entry went into the member

  // A restart reads the member back whole; a file with only the factory member leaves it alone.
  ParameterObject::SetDefaults();
  EXPECT_NE(Send(CHANNEL_USBCOM, Esc("[X/Z")), report);
  ASSERT_TRUE(ParameterObject::DeserializeFromStorage());
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[X/Z")), report);
  d.root.WriteFile("/data/settings", "{\"factorysettings\":{\"interface\":9}}");
  ASSERT_TRUE(ParameterObject::DeserializeFromStorage());
  EXPECT_EQ(FactorySettings::getInstance().interfaceCode, 9);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[X/Z")), report);
}

// A frame that reprograms a memory waits while a label is being formatted, so the engine never
// changes under the formatter.
TEST_F(FormattingObjects, MemoryProgrammingWaitsForTheFormatter) {
  std::string before;
  std::unique_lock<std::mutex> formatting(FormattingLock());
  before = Formatter::getInstance().DataEdit().PatternText(3);
  std::thread command([] { Send(CHANNEL_USBCOM, Esc("[ED0'(.*)'[ED1'[1]'[ED2Q3")); });
  // The frame's thread comes to a lock and waits there.
  EXPECT_TRUE(Eventually([] { return testkit::LookAtThread(::getpid(), "USBCOM").waiting; }));
  EXPECT_EQ(Formatter::getInstance().DataEdit().PatternText(3), before);
  formatting.unlock();
  command.join();
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[ED5Q3")), "(.*)\r[1]\r");
}

}  // namespace
}  // namespace formatting_objects_test
}  // namespace apptest
