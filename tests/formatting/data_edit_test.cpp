#include "formatting/data_edit.h"

#include "engine/dec2d_types.h"
#include "formatting_fixture.h"

namespace data_edit_test {

namespace {

using fmt_test::FormatterTest;
using fmt_test::Identifier;
using fmt_test::Set;
using fmt_test::SetText;
using fmt_test::T;
using Lines = std::vector<std::string>;
using namespace zarn_data_edit;

// Writes memory m's settings as one transaction; false when an observer refused it.
bool Configure(unsigned m, bool enable, std::vector<unsigned> const& cut, std::string const& paste) {
  auto& d = T().data_edit_programming;
  // The four memories are separate members of one type, so an array of pointers lets the one-based
  // number m pick one; m must be 1 to 4.
  decltype(d.memory1)* nodes[4] = {&d.memory1, &d.memory2, &d.memory3, &d.memory4};
  auto& node = *nodes[m - 1];
  // The order matters: the node is backed up before it is edited, and the edits then go to the
  // observers, whose refusal shows up as a false Commit.
  EXPECT_TRUE(node.Backup(false));
  Set(node.enable, enable);
  SetText(node.cut_script, cut);
  SetText(node.paste_script, paste);
  node.UpdateAll();
  return node.Manager().Commit();
}
// Widens each char to one code, which suits the ASCII sentences used here.
bool Configure(unsigned m, bool enable, std::string const& cut, std::string const& paste) {
  std::vector<unsigned> codes(cut.begin(), cut.end());
  return Configure(m, enable, codes, paste);
}

// Corners run from the top left through top right and bottom right to bottom left, with y growing
// downwards.
tagDEC2D_REGION Box(int x, int y, int w = 100, int h = 10) {
  tagDEC2D_REGION r{};
  r.corner[0] = {x, y};
  r.corner[1] = {x + w, y};
  r.corner[2] = {x + w, y + h};
  r.corner[3] = {x, y + h};
  return r;
}

class DataEditTest : public FormatterTest {
 protected:
  void SetUp() override {
    FormatterTest::SetUp();
    Set(T().indicator.buzzer.good_read.enable, false);
  }
  bool LabelAt(DEC2DZarn::CommonSymbologyIdentifier const& id, std::string const& data, tagDEC2D_REGION const& r) {
    formatter->SetDecodeResult(&id, data.data(), static_cast<unsigned>(data.size()), &r, nullptr, 0);
    return formatter->FormatData();
  }
  // Clearing after the copy makes the next check see only what was sent since.
  Lines Take() {
    Lines out = services.Lines();
    services.Clear();
    return out;
  }
};

TEST_F(DataEditTest, MemoriesAndTheirReport) {
  DataWitch& engine = formatter->DataEdit();
  // Valid memory numbers are 1 to 5; the ones just outside are refused with code 2.
  EXPECT_EQ(engine.SetConfig(0, "a", "b"), 2);
  EXPECT_EQ(engine.SetConfig(6, "a", "b"), 2);
  EXPECT_EQ(engine.SetConfig(3, "(a", "x"), 3);
  EXPECT_FALSE(engine.Enabled(3));
  EXPECT_EQ(engine.Ed5Reply(3), "(a\rx\r");  // the texts as given, even when they do not compile
  // The paste sentence is compiled as well, so an error there disables the memory just as one in
  // the cut sentence does.
  EXPECT_EQ(engine.SetConfig(3, "a", "[0"), 3);
  EXPECT_FALSE(engine.Enabled(3));
  EXPECT_EQ(engine.SetConfig(3, "a", "[0]"), 0);
  EXPECT_TRUE(engine.Enabled(3));
  EXPECT_EQ(engine.Ed5Reply(6), "");
  // This call fills memory 5. It answers -1 for a sentence that does not compile, and two empty
  // texts are accepted but leave the memory disabled.
  EXPECT_EQ(formatter->SetGS1DataString(reinterpret_cast<unsigned char const*>("\\A01"),
                                        reinterpret_cast<unsigned char const*>("([0])")),
            0);
  EXPECT_TRUE(engine.Enabled(5));
  EXPECT_EQ(engine.Ed5Reply(5), "\\A01\r([0])\r");
  EXPECT_EQ(formatter->SetGS1DataString(reinterpret_cast<unsigned char const*>("(("),
                                        reinterpret_cast<unsigned char const*>("")),
            -1);
  EXPECT_EQ(formatter->SetGS1DataString(reinterpret_cast<unsigned char const*>(""),
                                        reinterpret_cast<unsigned char const*>("")),
            0);
  EXPECT_FALSE(engine.Enabled(5));
}

TEST_F(DataEditTest, SettingsDriveMemoriesOneToFour) {
  DataWitch& engine = formatter->DataEdit();
  EXPECT_TRUE(Configure(2, true, "(.*)", "<[0,1]>"));
  EXPECT_TRUE(engine.Enabled(2));
  EXPECT_EQ(engine.Ed5Reply(2), "(.*)\r<[0,1]>\r");
  // A sentence that does not compile refuses the change; the settings stay as they were.
  EXPECT_FALSE(Configure(2, true, "((", "x"));
  // Four is the length of "(.*)", the sentence set before the refused change.
  EXPECT_EQ(T().data_edit_programming.memory2.cut_script.Get().count, 4u);
  EXPECT_TRUE(engine.Enabled(2));
  // Texts of two-byte characters that reach 1,024 bytes refuse too.
  EXPECT_FALSE(Configure(2, true, std::vector<unsigned>(512, 0x00758140u), "x"));
  EXPECT_TRUE(Configure(2, false, "((", "x"));  // disabling compiles nothing
  EXPECT_FALSE(engine.Enabled(2));
  EXPECT_TRUE(Configure(2, true, "(.*)", "<[0,1]>"));

  // Memory 2 takes the label: common texts, no symbology prefix or suffix.
  SetText(T().string.common_prefix, "P");
  auto c128 = Identifier(4, 0, "]C0", 'T');
  EXPECT_TRUE(Label(c128, "abc"));
  // With memory 2 active the closing "\r" is absent; it returns below once the memory is disabled.
  EXPECT_EQ(Take(), (Lines{"0:P", "0:<abc>"}));
  EXPECT_TRUE(Configure(2, false, "", ""));
  EXPECT_TRUE(Label(c128, "abc"));
  EXPECT_EQ(Take(), (Lines{"0:P", "0:abc", "0:\r"}));
}

TEST_F(DataEditTest, LabelsJoinInReadingOrder) {
  // The slash separates one sub-pattern per label, and [0] and [1] stand for the labels in reading
  // order, whatever order they arrive in.
  ASSERT_TRUE(Configure(1, true, "\\E1.*/\\E1.*", "[0]-[1]"));
  auto qr = Identifier(33, 0, "]Q1", 'Q');
  // The right box lies 2 lower than the left one but overlaps it in height, and must still count
  // as the same line.
  const tagDEC2D_REGION above = Box(0, 0), below = Box(0, 20), left = Box(0, 0, 40), right = Box(60, 2, 40);
  struct Row {
    tagDEC2D_REGION const* first;
    char const* firstText;
    tagDEC2D_REGION const* second;
    char const* secondText;
  };
  const Row rows[] = {{&above, "A", &below, "B"}, {&below, "B", &above, "A"}, {&left, "A", &right, "B"},
                      {&right, "B", &left, "A"}};
  for (Row const& r : rows) {
    EXPECT_FALSE(LabelAt(qr, r.firstText, *r.first));
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(LabelAt(qr, r.secondText, *r.second));
    EXPECT_EQ(Take(), Lines{"0:A-B"});
  }
  // The same label read twice is filed once: the format still waits.
  EXPECT_FALSE(LabelAt(qr, "A", above));
  // A shift of one unit in both directions still counts as the same label, so the collector keeps
  // a single entry.
  EXPECT_FALSE(LabelAt(qr, "A", Box(1, 1)));
  EXPECT_EQ(formatter->DataEdit().Collector().Count(), 1u);
  EXPECT_TRUE(LabelAt(qr, "B", below));
  EXPECT_EQ(Take(), Lines{"0:A-B"});
}

TEST_F(DataEditTest, WithoutResultFlagEveryLabelIsFiled) {
  // The same kind of format without \E1: the repeated "A" at an identical position is now filed a
  // second time, which makes three entries.
  ASSERT_TRUE(Configure(1, true, ".*/.*", "[1]"));
  auto qr = Identifier(33, 0, "]Q1", 'Q');
  EXPECT_FALSE(LabelAt(qr, "A", Box(0, 0)));
  EXPECT_FALSE(LabelAt(qr, "A", Box(0, 0)));
  EXPECT_FALSE(LabelAt(qr, "B", Box(0, 20)));
  EXPECT_EQ(formatter->DataEdit().Collector().Count(), 3u);
  EXPECT_TRUE(services.records.empty());
  // A memory whose format can never be output keeps labels waiting; reading on clears nothing.
  formatter->StopFormatter();
}

TEST_F(DataEditTest, KeysOfAFormatAreTyped) {
  ASSERT_TRUE(Configure(1, true, "(.*)", "\\kB1[0,1]\\d05"));
  auto qr = Identifier(33, 0, "]Q1", 'Q');
  EXPECT_TRUE(Label(qr, "ab"));
  // Key and character codes are sent as separate records, so the text between them arrives on its
  // own and the order of the format is kept.
  EXPECT_EQ(Take(), (Lines{"1:U+E0B1", "0:ab", "2:U+0005"}));
}

TEST_F(DataEditTest, OutputThatDoesNotFitIsRefused) {
  // The paste sentence writes the capture twice, so 4000 characters become 8000 and still fit,
  // while 4097 would become 8194. In that case nothing is sent, not even a shortened text.
  ASSERT_TRUE(Configure(1, true, "(.*)", "[0,1][0,1]"));
  auto qr = Identifier(33, 0, "]Q1", 'Q');
  EXPECT_TRUE(Label(qr, std::string(4000, 'x')));
  ASSERT_EQ(services.records.size(), 1u);
  EXPECT_EQ(services.records[0].bytes.size(), 8000u);
  services.Clear();
  EXPECT_FALSE(Label(qr, std::string(4097, 'x')));
  EXPECT_TRUE(services.records.empty());
}

}  // namespace

}  // namespace data_edit_test
