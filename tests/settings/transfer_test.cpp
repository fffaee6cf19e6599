/*
 * Checks saving and loading of the settings as text, one JSON line per bank, each ended by a
 * carriage return. A test usually changes banks through Set or ReadJson, exports them, imports the
 * text into a fresh library and compares values or whole images. Export writes only what differs
 * from the factory settings, so an untouched bank takes an empty line. Import commits line by
 * line: a bad line is undone and ends the import, while the lines before it stay.
 */
#include <gtest/gtest.h>

#include <random>

#include "test_streams.h"

namespace transfer_test {

namespace {

using namespace testing_settings;

class Transfer : public ::testing::Test {
 protected:
  Fixture f;
  // Writes json into bank b as one committed change.
  void Set(unsigned b, std::string const& json) {
    // Chooses the image that the handles write to. Tests that need a certain active bank in the
    // exported text call SetBankNo as well.
    ASSERT_TRUE(f.m.SetBankNoFast(b));
    ASSERT_TRUE(ReadJson(f.tree, json)) << json;
    ASSERT_TRUE(f.m.Commit());
  }
  std::string Export() {
    TextOutput out;
    // The qualified name is needed because this member hides the free function of the same name.
    EXPECT_TRUE(zarn_configuration::Export(f.m, out));
    return out.text;
  }
  bool Import(std::string const& text) {
    TextInput in(text);
    return zarn_configuration::Import(f.m, in);
  }
};

TEST_F(Transfer, FactorySettingsExportAsEightCarriageReturns) {
  EXPECT_EQ("\r\r\r\r\r\r\r\r", Export());
  fixture::Struct before = f.Bank(0);
  EXPECT_TRUE(Import("\r\r\r\r\r\r\r\r"));
  // Fewer than eight lines, or none, is a valid import.
  EXPECT_TRUE(Import("\r\r"));
  EXPECT_TRUE(Import(""));
  // Compares the whole bank byte by byte, so a change to any setting in it shows.
  EXPECT_EQ(0, std::memcmp(&before, &f.Bank(0), sizeof before));
}

TEST_F(Transfer, GoldenLinesOfASmallChange) {
  Set(0, "{\"code\":{\"gain\":5,\"prefix\":\"a\\\"\"},\"interface\":{\"uart\":{\"timeout\":7}}}");
  Set(2, "{\"code\":{\"upc_e\":{\"level\":9}},\"shooting\":{\"secret\":true}}");
  ASSERT_TRUE(SetBankNo(f.m, 2));
  // The first line carries the active bank number and the timeout, a value shared by all banks
  // that is not repeated for the others. Members follow the order of the tree, not that of the
  // change: prefix comes before gain.
  EXPECT_EQ(
      "{\"bank\":2,\"code\":{\"prefix\":\"a\\\"\",\"gain\":5},\"interface\":{\"uart\":{\"timeout\":7}}}\r"
      "{}\r"
      "{\"code\":{\"upc_e\":{\"level\":9}},\"shooting\":{\"secret\":true}}\r"
      "{}\r{}\r{}\r{}\r{}\r",
      Export());
  EXPECT_EQ(2, f.m.GetBank());
}

// Text content that looks like JSON punctuation is saved and restored whole.
TEST_F(Transfer, TextsWithBracketAndCommaSurviveTheRoundTrip) {
  // The comma filter of JSONOutputStream must leave these alone, since a bracket inside a string
  // opens nothing. In the third text the escaped quote must not be taken for the end of the
  // string.
  for (char const* text : {"{,a", "[,", "\\\"{,"}) {
    Set(1, std::string("{\"code\":{\"prefix\":\"") + text + "\"}}");
    std::string const saved = Export();
    Fixture fresh;
    TextInput in(saved);
    ASSERT_TRUE(zarn_configuration::Import(fresh.m, in)) << saved;
    EXPECT_NE(saved.find(text), std::string::npos) << saved;
    TextOutput again;
    EXPECT_TRUE(zarn_configuration::Export(fresh.m, again));
    EXPECT_EQ(saved, again.text);
  }
}

TEST_F(Transfer, ExportReportsRefusedLineEndAndFlush) {
  TextOutput refusing;
  // Three line ends fit and the fourth is refused, which must end the export with false.
  refusing.refuse_after_ = 3;
  EXPECT_FALSE(zarn_configuration::Export(f.m, refusing));
  EXPECT_EQ("\r\r\r", refusing.text);
  TextOutput unflushed;
  // Every character is accepted here, so only the result of Flush can make the export fail.
  unflushed.flush_result = false;
  EXPECT_FALSE(zarn_configuration::Export(f.m, unflushed));
  EXPECT_EQ(0, f.m.GetBank());
}

// Random changes in every bank, exported and imported into a fresh library, give the same images.
TEST_F(Transfer, RoundTripReproducesEveryImage) {
  // The fixed seed lets a failing round be repeated.
  std::mt19937 random(7);
  // The limit itself is not reached: 256 gives 0 to 255, and offset below runs from -127 to 0. The
  // generator yields 32 bits, so counter stays below 2^32 despite its larger limit.
  auto number = [&](unsigned long long limit) { return std::to_string(random() % limit); };
  auto text = [&](unsigned max) {
    // Each piece reads back as a single character, so max bounds the length of the text and not
    // that of its JSON spelling.
    static char const* const pieces[] = {"a", "Z", " ", "\\n", "\\\"", "\\x01", "\\u4E2D", "~", "\\/"};
    std::string s = "\"";
    for (unsigned i = random() % (max + 1); i > 0; --i) s += pieces[random() % 9];
    return s + "\"";
  };
  for (unsigned round = 0; round < 20; ++round) {
    Fixture a;
    for (unsigned b = 0; b < 8; ++b) {
      std::string json = "{\"code\":{\"upc_e\":{\"level\":" + number(256) + "},\"prefix\":" + text(4) +
                         ",\"lengths\":[" + number(65536) + "," + number(9) + "],\"counter\":" + number(~0ull) +
                         ",\"offset\":-" + number(128) + ",\"hidden_level\":" + number(~0u) +
                         ",\"fonts\":[\"DYNAMIC\",\"OCR_A\"],\"words\":[" + text(3) + "]}" +
                         ",\"shooting\":{\"gain\":" + number(256) + ",\"secret\":true}";
      if (b == 0) {
        json += ",\"interface\":{\"uart\":{\"baud_rate\":\"BAUD_RATE_300\",\"name\":" + text(8) + ",\"flags\":[true]}," +
                "\"clock\":" + text(17) + "},\"signal_active\":\"LOW\",\"universal_response\":true";
      }
      // About one bank in three gets this short change instead, which also replaces the extra
      // members of bank 0.
      if (random() % 3 == 0) json = "{\"bank_enable\":true}";
      ASSERT_TRUE(a.m.SetBankNoFast(b));
      ASSERT_TRUE(ReadJson(a.tree, json + "}")) << json;
      ASSERT_TRUE(a.m.Commit());
    }
    // Twenty rounds make every bank the active one at least twice.
    ASSERT_TRUE(SetBankNo(a.m, round % 8));
    TextOutput out;
    ASSERT_TRUE(zarn_configuration::Export(a.m, out));
    Fixture b;
    TextInput in(out.text);
    ASSERT_TRUE(zarn_configuration::Import(b.m, in)) << out.text;
    EXPECT_EQ(static_cast<int>(round % 8), b.m.GetBank());
    // All images are compared, the factory and custom defaults in front of the eight banks
    // included, so an import that spills into a default image fails too.
    for (unsigned image = 0; image < ConfigurationManager::kImages; ++image) {
      EXPECT_EQ(0, std::memcmp(&a.instance->Image(image), &b.instance->Image(image), sizeof(fixture::Struct)))
          << "round " << round << " image " << image;
    }
  }
}

TEST_F(Transfer, MalformedFourthLineKeepsEarlierBanks) {
  EXPECT_FALSE(Import("{\"code\":{\"gain\":1}}\r{\"code\":{\"gain\":2}}\r{\"code\":{\"gain\":3}}\r"
                      "{\"code\":{\"gain\":4,\"nope\":1}}\r{\"code\":{\"gain\":5}}\r"));
  // The unknown name comes after gain on the fourth line, so the 4 was already written and has to
  // be undone. The fifth line is not read into its bank.
  int const expected[] = {1, 2, 3, 0, 0, 0, 0, 0};
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(expected[b], f.Bank(b).code.gain) << b;
  EXPECT_EQ(0, f.m.GetBank());
  EXPECT_TRUE(f.m.Backups().Empty());
}

TEST_F(Transfer, LineShapes) {
  // The LF of a CR LF pair lands at the start of the next line and is tolerated there, even when
  // nothing follows it. A blank is not: " \r" and "\n \r" are refused, as is a value that is no
  // object. Text after the closing brace is ignored, so with LF alone the second object is lost as
  // trailing text.
  struct {
    char const* text;
    bool ok;
    int gain0;
    int gain1;
  } const cases[] = {
      {"{\"code\":{\"gain\":1}}\r\n{\"code\":{\"gain\":2}}\r\n", true, 1, 2},  // CR LF
      {"\r\n{\"code\":{\"gain\":2}}\r\n\r\n\r\n", true, 0, 2},          // CR LF with empty banks
      {"\r\n \r", false, 0, 0},
      {"{\"code\":{\"gain\":1}} trailing junk\r{\"code\":{\"gain\":2}}\r", true, 1, 2},
      {"{\"code\":{\"gain\":1}}\n{\"code\":{\"gain\":2}}\n", true, 1, 0},  // LF alone: one line
      {" \r", false, 0, 0},
      {"[]\r", false, 0, 0},
      {"{\"bank\":8}\r", false, 0, 0},
      {"\r{\"bank\":9}\r", false, 0, 0},
  };
  for (auto const& c : cases) {
    Fixture g;
    TextInput in(c.text);
    EXPECT_EQ(c.ok, zarn_configuration::Import(g.m, in)) << c.text;
    EXPECT_EQ(c.gain0, g.Bank(0).code.gain) << c.text;
    EXPECT_EQ(c.gain1, g.Bank(1).code.gain) << c.text;
    // Holds for the refused rows as well: the bank numbers 8 and 9 must not remain in an image.
    for (unsigned b = 0; b < 8; ++b) EXPECT_LT(g.Bank(b).bank, 8u);
    EXPECT_GE(g.m.GetBank(), 0);
    EXPECT_LT(g.m.GetBank(), 8);
  }
}

TEST_F(Transfer, AnnouncesBankZeroAndActiveBankLinesOnly) {
  Watcher gain, level;
  f.tree.code.gain.Push(gain);
  f.tree.code.upc_e.level.Push(level);
  EXPECT_TRUE(Import("{\"bank\":3,\"code\":{\"gain\":1}}\r\r\r{\"code\":{\"upc_e\":{\"level\":4}}}\r\r"
                     "{\"code\":{\"gain\":9}}\r\r\r"));
  EXPECT_EQ(3, f.m.GetBank());
  EXPECT_EQ(1, gain.calls);   // bank 0's line; bank 5's change is not announced
  EXPECT_EQ(1, level.calls);  // the active bank's line
  EXPECT_EQ(9, f.Bank(5).code.gain);
  // Nothing from bank 5 may stay queued, or this later commit would call the gain observer a
  // second time.
  EXPECT_TRUE(f.m.Commit());
  EXPECT_EQ(1, gain.calls);
}

TEST_F(Transfer, RefusedLineIsRolledBack) {
  Watcher refuse;
  refuse.accept = false;
  f.tree.code.gain.Push(refuse);
  // Only gain has an observer, but its refusal takes back the whole line, bank_enable included.
  EXPECT_FALSE(Import("{\"code\":{\"gain\":1},\"bank_enable\":true}\r"));
  EXPECT_EQ(0, f.Bank(0).code.gain);
  EXPECT_FALSE(f.Bank(0).bank_enable);
}

TEST_F(Transfer, CustomDefaultLine) {
  Set(1, "{\"code\":{\"gain\":3},\"interface\":{\"uart\":{\"timeout\":8}}}");
  // Copies bank 1 into the custom default image, which is then exported as a single line.
  f.m.RegistBankToCustomDefault(1);
  TextOutput out;
  ASSERT_TRUE(ExportCustomDefault(f.m, out));
  EXPECT_EQ("{\"code\":{\"gain\":3},\"interface\":{\"uart\":{\"timeout\":8}}}\r", out.text);
  EXPECT_EQ(1, f.m.GetBank() + 1);
  Fixture g;
  TextInput in(out.text);
  ASSERT_TRUE(ImportCustomDefault(g.m, in));
  EXPECT_EQ(3, g.Custom().code.gain);
  EXPECT_EQ(8, g.Custom().interface.uart.timeout);
  EXPECT_EQ(100, g.Bank(0).interface.uart.timeout);  // a no-bank value goes into the custom default alone
  TextInput empty("\r");
  // An empty line is accepted and changes nothing: gain is still 3 in the check after the next
  // import.
  EXPECT_TRUE(ImportCustomDefault(g.m, empty));
  TextInput bad("{\"code\":{\"gain\":4,\"x\":1}}\r");
  EXPECT_FALSE(ImportCustomDefault(g.m, bad));
  EXPECT_EQ(3, g.Custom().code.gain);
  TextInput bad_bank("{\"bank\":8}\r");
  // The refused bank number must show up neither in the custom default image nor as the active
  // bank.
  EXPECT_FALSE(ImportCustomDefault(g.m, bad_bank));
  EXPECT_EQ(0u, g.Custom().bank);
  EXPECT_EQ(0, g.m.GetBank());
}

}  // namespace

}  // namespace transfer_test
