/*
 * Checks the postal converters without any image: bar strings are built by hand or by Zint and
 * passed straight to the converters, and the answers and label text are compared. The first tests
 * cover the helpers for bar halves, delimiters and turning a string round. The later ones run all
 * eight converters through their common base pointer, where IsFourState decides which Start
 * overload applies. Converters are built on a SettingsBox, which therefore has to outlive them
 * within each test.
 */
#include "postal/postal_converter.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>
#include <string>
#include <vector>

#include "postal/australia_post_converter.h"
#include "postal/intelligent_mail_converter.h"
#include "postal/japan_post_converter.h"
#include "postal/mailmark_converter.h"
#include "postal/postnet_converter.h"
#include "postal/rm4scc_converter.h"
#include "postal_kit.h"
#include "support/alloc_counter.h"

namespace postal_converter_test {
namespace {

using namespace DEC2DZarn;

TEST(PostalConverterTest, SplitTopAndBottom) {
  postaltest::SettingsBox box;
  JapanesePostConverter c(box.settings);
  // Row s holds the top and bottom flags for state s: 0 has both, 1 the top only, 2 the bottom
  // only, 3 neither.
  const unsigned expected[4][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  for (unsigned s = 0; s < 4; ++s) {
    // Neither 9 nor the 7 and 8 below is a possible flag, so an output left unwritten, or written
    // when it should not be, shows up.
    unsigned top = 9, bottom = 9;
    c.SplitTopAndBottom(s, &top, &bottom);
    EXPECT_EQ(top, expected[s][0]);
    EXPECT_EQ(bottom, expected[s][1]);
  }
  unsigned top = 7, bottom = 8;
  // State 4 is out of range and must leave both outputs as they were.
  c.SplitTopAndBottom(4, &top, &bottom);
  EXPECT_EQ(top, 7u);
  EXPECT_EQ(bottom, 8u);
}

TEST(PostalConverterTest, InsertDelimiter) {
  postaltest::SettingsBox box;
  JapanesePostConverter c(box.settings);
  DecodedLabel label;
  label.Append("12345", 5);
  EXPECT_TRUE(c.InsertDelimiter(kDelimiterComma, 2, &label));
  EXPECT_EQ(postaltest::Text(label), "12,345");
  // The insertions build on one another: position 0 puts the hyphen before the first character of
  // the text left by the previous call.
  EXPECT_TRUE(c.InsertDelimiter(kDelimiterHyphen, 0, &label));
  EXPECT_EQ(postaltest::Text(label), "-12,345");
  EXPECT_TRUE(c.InsertDelimiter(kDelimiterComma, 40, &label));  // beyond the end: appended
  EXPECT_EQ(postaltest::Text(label), "-12,345,");
  // The null delimiter and the unknown value 7 count as success but insert nothing, so the text
  // stays the same.
  EXPECT_TRUE(c.InsertDelimiter(kDelimiterNull, 1, &label));
  EXPECT_TRUE(c.InsertDelimiter(7, 1, &label));
  EXPECT_EQ(postaltest::Text(label), "-12,345,");
  // A full label refuses, unchanged.
  DecodedLabel full;
  for (unsigned i = 0; i < DecodedLabel::kDataCapacity; ++i) full.Append('x');
  EXPECT_FALSE(c.InsertDelimiter(kDelimiterComma, 3, &full));
  EXPECT_EQ(full.DataLength(), DecodedLabel::kDataCapacity);
  // Position 3 is where the comma would have gone, so an 'x' here shows that nothing was
  // overwritten before the refusal.
  EXPECT_EQ(full.data[3], 'x');
}

TEST(PostalConverterTest, RotateFourState) {
  const std::string s = postaltest::Letters("FADTTA");
  char storage[8];
  auto in = StackInterface<char>::Over(const_cast<char*>(s.data()), 6);
  // top points at the last filled element, not one past it, so six letters end at first + 5.
  in.top = in.first + 5;
  auto out = StackInterface<char>::Over(storage, 8);
  ASSERT_TRUE(RotateFourState(in, &out));
  // Rotation reverses the order and swaps A with D, while F and T stay: FADTTA reversed is ATTDAF,
  // which becomes DTTADF.
  EXPECT_EQ(postaltest::ToLetters(std::string(storage, out.Count())), "DTTADF");
  // Five slots cannot take six bars, so the call reports failure.
  auto small = StackInterface<char>::Over(storage, 5);
  EXPECT_FALSE(RotateFourState(in, &small));
}

TEST(PostalConverterTest, EachConverterTakesOneKindOfString) {
  postaltest::SettingsBox box;
  USPostnetConverter postnet(box.settings);
  USPlanetConverter planet(box.settings);
  JapanesePostConverter japan(box.settings);
  NetherlandPostKIXCodeConverter kix(box.settings);
  AustralianPostalConverter aus(box.settings);
  UKPostalConverter uk(box.settings);
  USIntelligentMailConverter imb(box.settings);
  Mailmark4StateConverter mailmark(box.settings);
  PostalConverter* const all[] = {&postnet, &planet, &japan, &kix, &aus, &uk, &imb, &mailmark};
  // A string both kinds of converter could take by length alone: 62 tall and short bars.
  std::string bars(62, 1);
  char storage[62];
  for (unsigned i = 0; i < 62; ++i) storage[i] = bars[i];
  auto st = StackInterface<char>::Over(storage, 62);
  st.top = st.first + 61;
  for (PostalConverter* c : all) {
    EXPECT_TRUE(c->IsEnabled());
    DecodedLabel label;
    bool used = false;
    if (c->IsFourState()) {
      // The overload is deliberately the wrong one for the converter's kind, and must answer 0.
      EXPECT_EQ(c->Start(false, st, &label), 0);  // the base's 2-state slot
    } else {
      EXPECT_EQ(c->Start(st, st, &used, &label), 0);  // the base's 4-state slot
    }
  }
  EXPECT_FALSE(postnet.IsFourState());
  EXPECT_FALSE(planet.IsFourState());
  // The converters already exist at this point, so the switch must be looked up on each IsEnabled
  // call, not remembered from construction.
  box.read = 0;
  for (PostalConverter* c : all) EXPECT_FALSE(c->IsEnabled());
}

}  // namespace

namespace {

using namespace DEC2DZarn;

// Every converter reads its strings in place: nothing is allocated, read or refused.
TEST(PostalConverterTest, AllocatesNothing) {
  postaltest::SettingsBox box;
  box.transmitCheck = 1;
  box.Delimit(kDelimiterComma);
  USPostnetConverter postnet(box.settings);
  USPlanetConverter planet(box.settings);
  JapanesePostConverter japan(box.settings);
  NetherlandPostKIXCodeConverter kix(box.settings);
  AustralianPostalConverter aus(box.settings);
  UKPostalConverter uk(box.settings);
  USIntelligentMailConverter imb(box.settings);
  Mailmark4StateConverter mailmark(box.settings);
  PostalConverter* const all[] = {&postnet, &planet, &japan, &kix, &aus, &uk, &imb, &mailmark};
  const std::string strings[] = {
      postaltest::ZintStates(BARCODE_POSTNET, "123456789"),  postaltest::ZintStates(BARCODE_PLANET, "12345678901"),
      postaltest::ZintStates(BARCODE_JAPANPOST, "1234567"),  postaltest::ZintStates(BARCODE_KIX, "1234AB12X3"),
      postaltest::ZintStates(BARCODE_AUSPOST, "39987520abzzz"), postaltest::ZintStates(BARCODE_RM4SCC, "LU178XE1A"),
      postaltest::ZintStates(BARCODE_USPS_IMAIL, "01234567094987654321-01234567891"),
      postaltest::ZintStates(BARCODE_MAILMARK, "11C12345698765432XY11     "),
  };
  std::vector<std::vector<char>> storage, rotated;
  for (const std::string& s : strings) {
    storage.emplace_back(s.begin(), s.end());
    const std::string r = postaltest::Rotated(s);
    rotated.emplace_back(r.begin(), r.end());
    // The spare element gives each stack a capacity of n + 1, while top stays on the last real bar
    // at n - 1.
    storage.back().push_back(0), rotated.back().push_back(0);
  }
  std::unique_ptr<DecodedLabel> label(new DecodedLabel);
  unsigned read = 0;
  // Counting starts only once the strings, their rotated copies, the converters and the label
  // exist, since building those may allocate.
  testkit::AllocationCounter counter;
  for (size_t i = 0; i < storage.size(); ++i) {
    const unsigned n = static_cast<unsigned>(strings[i].size());
    auto s = StackInterface<char>::Over(storage[i].data(), n + 1);
    auto r = StackInterface<char>::Over(rotated[i].data(), n + 1);
    // An empty stack is marked by top standing in the slot before first.
    s.top = n == 0 ? SlotBefore(s.first) : s.first + n - 1;
    r.top = n == 0 ? SlotBefore(r.first) : r.first + n - 1;
    for (PostalConverter* c : all) {
      bool used = false;
      // A 4-state converter gets the string in both directions, a 2-state one only the forward
      // string. With eight strings and eight converters this makes 64 calls.
      const int answer = c->IsFourState() ? c->Start(s, r, &used, label.get()) : c->Start(false, s, label.get());
      read += answer != 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(read, 8u);  // each string by its own converter only
}

}  // namespace
}  // namespace postal_converter_test
