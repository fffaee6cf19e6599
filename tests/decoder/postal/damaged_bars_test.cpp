// Bar strings as a tracker may cut them: the eight converters, asked in the decoder's order, give no
// label for a zint symbol with one bar cut off or one bar moved, unless error correction restores
// the symbol's own text under its own symbology. A wrong text is never given.
#include <gtest/gtest.h>
#include <zint.h>

#include <string>
#include <vector>

#include "postal/australia_post_converter.h"
#include "postal/intelligent_mail_converter.h"
#include "postal/japan_post_converter.h"
#include "postal/mailmark_converter.h"
#include "postal/postnet_converter.h"
#include "postal/rm4scc_converter.h"
#include "postal_kit.h"

namespace damaged_bars_test {
namespace {

using namespace DEC2DZarn;
using postaltest::Run2;
using postaltest::Run4;
using postaltest::ZintStates;

struct Eight {
  postaltest::SettingsBox box;
  USPostnetConverter postnet{box.settings};
  USPlanetConverter planet{box.settings};
  JapanesePostConverter japan{box.settings};
  NetherlandPostKIXCodeConverter kix{box.settings};
  AustralianPostalConverter aus{box.settings};
  UKPostalConverter uk{box.settings};
  USIntelligentMailConverter imb{box.settings};
  Mailmark4StateConverter mailmark{box.settings};
  PostalConverter* order[8] = {&postnet, &planet, &japan, &kix, &aus, &uk, &imb, &mailmark};

  // The first converter that answers, as the decoder asks them. A 2-state string comes in the
  // direction its short bars' common edge gives, the 4-state string with its 180 degree turn.
  struct Answer {
    PostalConverter* by = nullptr;
    std::string text;
  };
  Answer Read(const std::string& states, bool fourState) {
    for (PostalConverter* c : order) {
      if (c->IsFourState() != fourState) continue;
      if (fourState) {
        const auto r = Run4(*c, states);
        if (r.answer != 0) return {c, r.text};
      } else {
        const auto r = Run2(*c, states);
        if (r.answer != 0) return {c, r.text};
      }
    }
    return {};
  }
};

struct Case {
  int symbology;
  const char* data;
  const char* text;  // the factory settings' text
  bool fourState;
};

const Case kCases[] = {
    {BARCODE_POSTNET, "12345678901", "12345678901", false},
    {BARCODE_POSTNET, "55555", "55555", false},
    {BARCODE_PLANET, "12345678901", "12345678901", false},
    {BARCODE_PLANET, "40000000009", "40000000009", false},
    {BARCODE_JAPANPOST, "15400233-16-4-205", "15400233-16-4-205", true},
    {BARCODE_JAPANPOST, "6540123789-A-K-Z", "6540123789-A-K-Z", true},
    {BARCODE_KIX, "1231FZ13XHS", "1231FZ13XHS", true},
    {BARCODE_KIX, "2500GG30250", "2500GG30250", true},
    {BARCODE_AUSPOST, "96184209", "1196184209", true},
    {BARCODE_AUSPOST, "39987520AB1 c", "5939987520AB1 c", true},
    {BARCODE_AUSPOST, "32211324Hello#Wrld", "6232211324Hello#Wrld", true},
    {BARCODE_RM4SCC, "LU178XE1AD", "LU178XE1AD", true},
    {BARCODE_RM4SCC, "SN34RD1A", "SN34RD1A", true},
    {BARCODE_USPS_IMAIL, "01234567094987654321-01234567891", "0123456709498765432101234567891", true},
    {BARCODE_USPS_IMAIL, "01234567094987654321", "01234567094987654321", true},
    {BARCODE_MAILMARK, "11210012341234567AB19XY1A", "11210012341234567AB19XY1A ", true},
    {BARCODE_MAILMARK, "41038422416563762XY11     ", "41038422416563762XY11     ", true},
};

std::string Describe(const std::string& states) { return postaltest::ToLetters(states); }

TEST(DamagedBarsTest, TheWholeSymbolReadsAsItself) {
  Eight eight;
  for (const Case& c : kCases) {
    const std::string states = ZintStates(c.symbology, c.data);
    ASSERT_FALSE(states.empty()) << c.data;
    const auto a = eight.Read(states, c.fourState);
    EXPECT_NE(a.by, nullptr) << c.data;
    EXPECT_EQ(a.text, c.text) << c.data;
  }
}

TEST(DamagedBarsTest, OneBarCutOffGivesNoLabel) {
  Eight eight;
  for (const Case& c : kCases) {
    const std::string states = ZintStates(c.symbology, c.data);
    for (std::size_t i = 0; i < states.size(); ++i) {
      std::string cut = states;
      cut.erase(i, 1);
      const auto a = eight.Read(cut, c.fourState);
      EXPECT_EQ(a.by, nullptr) << c.data << " without bar " << i << " read as " << a.text << ": " << Describe(cut);
    }
  }
}

// A bar moved: a 4-state bar's ascender or descender drawn at the other half or dropped (every other
// state), a tall 2-state bar exchanged with its short neighbour. Error correction may restore it.
TEST(DamagedBarsTest, OneBarMovedGivesNoOtherText) {
  Eight eight;
  for (const Case& c : kCases) {
    const std::string states = ZintStates(c.symbology, c.data);
    const PostalConverter* own = eight.Read(states, c.fourState).by;
    std::vector<std::string> moved;
    for (std::size_t i = 0; i < states.size(); ++i) {
      if (c.fourState) {
        for (char s = 0; s < 4; ++s) {
          if (s == states[i]) continue;
          std::string m = states;
          m[i] = s;
          moved.push_back(m);
        }
      } else if (i + 1 < states.size() && states[i] != states[i + 1]) {
        std::string m = states;
        std::swap(m[i], m[i + 1]);
        moved.push_back(m);
      }
    }
    for (const std::string& m : moved) {
      const auto a = eight.Read(m, c.fourState);
      if (a.by == nullptr) continue;
      EXPECT_EQ(a.by, own) << c.data << ": " << Describe(m);
      EXPECT_EQ(a.text, c.text) << c.data << ": " << Describe(m);
    }
  }
}

}  // namespace
}  // namespace damaged_bars_test
