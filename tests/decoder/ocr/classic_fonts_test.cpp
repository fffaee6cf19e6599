/*
 * Checks when the OCR-B, OCR-A, MS Gothic, MS Mincho and E-13B fonts accept a character, refuse it
 * or choose between candidates. The fonts borrow one correlation engine, so its state is shared:
 * the clearance checks answer from the candidates last loaded with Initialize, and those tests
 * load them before checking. Reading tests mostly skip pixels: a sample is looked up in a font's
 * table, its stored measurements are put into a cell, and the font's Start must give the character
 * back. Only the last test, built when OCR_MANIFEST is defined, renders text and reads it from the
 * image.
 */
#include "ocr/classic_fonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ocr/font_tables.h"

namespace DEC2DZarn {
namespace classic_fonts_test {
namespace {

using Kind = CharacterFont::Kind;

// The engine is declared first because members are built in declaration order and each font takes
// a reference to it. Destruction runs in reverse, so the fonts also go before the engine they
// refer to.
struct Fonts {
  std::unique_ptr<CalcCharacterCorrelation> engine = std::make_unique<CalcCharacterCorrelation>();
  OCRB ocrb{*engine};
  OCRA ocra{*engine};
  MSGothic gothic{*engine};
  MSMincho mincho{*engine};
};

// The limits as listed per font: characters, then the limit they must exceed; others take the last.
struct Limits {
  std::vector<std::pair<std::string, int>> groups;
  int others;
};

// The first group containing the character wins, so a character should stand in one group only.
// With OCR-B's profile limits 'K' gives 52427, '-' gives 32767, and 'A', listed nowhere, gives
// 39320.
int LimitOf(const Limits& l, char c) {
  for (const auto& g : l.groups)
    if (g.first.find(c) != std::string::npos) return g.second;
  return l.others;
}

// Pins both sides of each limit: a correlation equal to it is refused and one more is accepted.
// For OCR-B's 'K' the profile check must fail at 52427 and pass at 52428.
TEST(ClassicFontsTest, PerCharacterLimitsAtTheLimitAndOneAbove) {
  Fonts f;
  const CheckedFont* fonts[] = {&f.ocrb, &f.ocra, &f.gothic, &f.mincho};
  // Rows here and in the outline limits follow the order of the fonts array, since one index picks
  // all three. A new font has to be added at the same place in each, and the loop bound raised.
  const Limits profile[] = {
      {{{"KY", 52427}, {"168CIPQRTX", 45874}, {"-", 32767}}, 39320},
      {{{"8KY", 52427}, {"6ACDIRTX", 45874}, {"-", 32767}}, 39320},
      {{{"468", 52427}}, 39320},
      {{{"[]", 32767}}, 39320},
  };
  const Limits outline[] = {
      {{{"8IQZ", 58981}, {"M", 32767}}, 45874},
      {{{"8P", 58981}, {"4CQ", 52427}}, 45874},
      {{{"1IT", 58981}}, 45874},
      {{{"8IRS", 58981}, {"169BJ", 52427}}, 45874},
  };
  const std::string characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ<-[]#+";
  for (int i = 0; i < 4; ++i) {
    for (char c : characters) {
      const int p = LimitOf(profile[i], c), d = LimitOf(outline[i], c);
      EXPECT_FALSE(fonts[i]->CheckProfileCorrelation(c, p)) << i << c;
      EXPECT_TRUE(fonts[i]->CheckProfileCorrelation(c, p + 1)) << i << c;
      EXPECT_FALSE(fonts[i]->CheckDifferentialCorrelation(c, d)) << i << c;
      EXPECT_TRUE(fonts[i]->CheckDifferentialCorrelation(c, d + 1)) << i << c;
    }
  }
  // The named cases: MS Mincho alone takes '[' at 32768; OCR-B's M passes its outline at 32768.
  EXPECT_TRUE(f.mincho.CheckProfileCorrelation('[', 32768));
  // '[' is in no OCR-B profile group, so the limit of 39320 applies and 32768 falls short. MS
  // Mincho lists it at 32767, which 32768 just exceeds.
  EXPECT_FALSE(f.ocrb.CheckProfileCorrelation('[', 32768));
  EXPECT_FALSE(f.gothic.CheckProfileCorrelation('[', 32768));
  EXPECT_TRUE(f.ocrb.CheckDifferentialCorrelation('M', 32768));
  EXPECT_FALSE(f.ocra.CheckDifferentialCorrelation('M', 32768));
}

// A cell measured exactly as a sample of the table was.
struct Cell {
  // The structure's profile is a view into values, so values must stay unchanged and alive for as
  // long as the structure is read.
  std::unique_ptr<CharacterStructure> structure = std::make_unique<CharacterStructure>();
  std::vector<short> values;
  // Signal and size always come from the sample, while the profile can be replaced to make a cell
  // whose two measurements disagree. Both are marked ready because most tests pass an empty image,
  // from which nothing could be measured.
  void Set(const CharacterSample& s, const std::vector<short>* profile = nullptr) {
    values = profile != nullptr ? *profile : std::vector<short>(s.profile.data, s.profile.data + 135);
    structure->profile.profile = VirtualArray<const short>{values.data(), 135};
    // The power is computed from the profile actually set, not copied from the sample, because a
    // replaced profile has a different one.
    CharacterProfile2::CalcPower(structure->profile.profile, structure->profile.power);
    structure->profileReady = true;
    structure->differentialSignal = s.signal48;
    structure->differentialSignalReady = true;
    structure->region = Region{{{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}}};
  }
};

// Linear search returning the first sample of that character, or null when the table has none.
const CharacterSample* Find(const CharacterSample* const* table, unsigned count, char c) {
  for (unsigned i = 0; i < count; ++i)
    if (table[i]->character == c) return table[i];
  return nullptr;
}

// The texts list only the characters this test expects to read back. 'D' and 'O' are left out for
// all four fonts, and '1' for the two MS fonts.
TEST(ClassicFontsTest, CleanSamplesReadThemselves) {
  Fonts f;
  GrayImage image{};
  struct Case {
    const CheckedFont* font;
    const CharacterSample* const* table;
    const char* text;
  };
  const Case cases[] = {{&f.ocrb, OCRBTable::sampleTable, "0123456789ABCEFGHJKLNPRSUWX<"},
                        {&f.ocra, OCRATable::sampleTable, "0123456789ABCEFGHJKLNPRSUWX<"},
                        {&f.gothic, MSGothicTable::sampleTable, "023456789BCEFGHJKLNPRSUX<"},
                        {&f.mincho, MSMinchoTable::sampleTable, "023456789ACEFGHKLNPSUX<"}};
  // Kept in the same order as the cases, because k indexes both.
  const unsigned counts[] = {OCRBTable::count, OCRATable::count, MSGothicTable::count, MSMinchoTable::count};
  for (int k = 0; k < 4; ++k) {
    for (const char* t = cases[k].text; *t != 0; ++t) {
      const CharacterSample* s = Find(cases[k].table, counts[k], *t);
      ASSERT_NE(s, nullptr) << *t;
      Cell cell;
      cell.Set(*s);
      char c = 0;
      int r = 0;
      EXPECT_TRUE(cases[k].font->Start(image, false, *cell.structure, Kind::UNKNOWN_ALPHABET_NUMERIC_SIGN, c, r))
          << k << *t;
      EXPECT_EQ(c, *t) << k;
      char numeric = 0, alphabet = 0, any = 0;
      ASSERT_TRUE(cases[k].font->Start(image, false, *cell.structure, numeric, alphabet, any, r));
      // The overload with three outputs separates the numeric and alphabet readings, so a digit is
      // looked for in one and a letter in the other. For '<' neither branch applies, and only the
      // success of the call is checked.
      if (*t >= '0' && *t <= '9') {
        EXPECT_EQ(numeric, *t) << k;
      } else if (*t >= 'A' && *t <= 'Z') {
        EXPECT_EQ(alphabet, *t) << k;
      }
    }
  }
}

TEST(ClassicFontsTest, UnclearSIsRefusedByOcrBAndTriedByOutlineInOcrA) {
  Fonts f;
  GrayImage image{};
  for (int font = 0; font < 2; ++font) {
    const CharacterSample* const* table = font == 0 ? OCRBTable::sampleTable : OCRATable::sampleTable;
    const unsigned count = font == 0 ? OCRBTable::count : OCRATable::count;
    const CharacterSample* s = Find(table, count, 'S');
    const CharacterSample* five = Find(table, count, '5');
    ASSERT_NE(s, nullptr);
    ASSERT_NE(five, nullptr);
    // A profile between the S and the 5, nearer the S: both stand within nine tenths.
    std::vector<short> mixed(135);
    // Weighted mean of three parts S to two parts 5: values 100 and 50 give (300 + 100) / 5 = 80.
    // The sum is formed in int, and the mean lies between its two inputs, so it fits a short
    // again.
    for (unsigned i = 0; i < 135; ++i) mixed[i] = static_cast<short>((3 * s->profile[i] + 2 * five->profile[i]) / 5);
    Cell cell;
    cell.Set(*s, &mixed);
    char c = 0;
    int r = 0;
    // The cast gives both branches the common type const CheckedFont&. OCRB and OCRA are separate
    // classes, and the conditional would not compile without it.
    const bool read = (font == 0 ? static_cast<const CheckedFont&>(f.ocrb) : f.ocra)
                          .Start(image, false, *cell.structure, Kind::ALPHABET_NUMERIC, c, r);
    if (font == 0) {
      EXPECT_FALSE(read);
    } else {
      ASSERT_TRUE(read);  // the outline signal, the S's own, decides
      EXPECT_EQ(c, 'S');
    }
  }
}

}  // namespace
}  // namespace classic_fonts_test
}  // namespace DEC2DZarn

namespace DEC2DZarn {
namespace classic_fonts_test {
namespace {

// The clearance rules on lists the engine makes from candidates admitted by a character list (no
// comparison made: every candidate stands at 1.0, so all of them are listed).
TEST(ClassicFontsTest, ClearanceRulesPerFont) {
  Fonts f;
  GrayImage image{};
  const CheckedFont* fonts[] = {&f.ocrb, &f.ocra, &f.gothic, &f.mincho};
  struct Case {
    const CharacterSample* const* table;
    unsigned count;
    const char* admitted;
    bool byScore[4];    // OCR-B, OCR-A, MS Gothic, MS Mincho
    bool byProfile[4];
  };
  const Case cases[] = {
      {OCRATable::sampleTable, OCRATable::count, "0O", {true, true, true, true}, {true, true, true, true}},
      {OCRATable::sampleTable, OCRATable::count, "1I", {false, false, false, true}, {false, false, false, false}},
      {OCRATable::sampleTable, OCRATable::count, "IJK", {false, false, true, false}, {false, false, false, false}},
      {OCRBTable::sampleTable, OCRBTable::count, "I", {false, false, true, false}, {true, true, true, true}},
      {OCRBTable::sampleTable, OCRBTable::count, "T", {false, false, false, false}, {true, true, true, true}},
      {OCRATable::sampleTable, OCRATable::count, "7", {true, true, true, true}, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    for (int k = 0; k < 4; ++k) {
      CalcCharacterCorrelation::CharacterList list{};
      for (const char* a = c.admitted; *a != 0; ++a) list.codes[list.count++] = static_cast<unsigned char>(*a);
      // Profile-form lists are made once per call; load the candidates afresh for each test.
      f.engine->Initialize(image, Region{}, VirtualArray<const CharacterSample* const>{c.table, c.count}, list, true);
      // 'x' avoids OCR-B's shortcut for 0, D and O, so the answer has to come from the loaded
      // list.
      EXPECT_EQ(fonts[k]->CheckCharacterCandidate('x', 0), c.byScore[k]) << c.admitted << " font " << k;
      f.engine->Initialize(image, Region{}, VirtualArray<const CharacterSample* const>{c.table, c.count}, list, true);
      EXPECT_EQ(fonts[k]->CheckCharacterCandidateProfile('x', 0), c.byProfile[k]) << c.admitted << " font " << k;
    }
  }
  // OCR-B takes 0, D and O at once, without asking the engine.
  CalcCharacterCorrelation::CharacterList none{};
  // An empty character list admits no candidate, so a true answer below can only come from the
  // character passed in. 'Q' in OCR-B and '0' in OCR-A show that the shortcut reaches no further.
  f.engine->Initialize(image, Region{}, VirtualArray<const CharacterSample* const>{OCRBTable::sampleTable, OCRBTable::count},
                       none, true);
  for (char c : std::string("0DO")) EXPECT_TRUE(f.ocrb.CheckCharacterCandidateProfile(c, 0)) << c;
  EXPECT_FALSE(f.ocrb.CheckCharacterCandidateProfile('Q', 0));
  EXPECT_FALSE(f.ocra.CheckCharacterCandidateProfile('0', 0));
}

}  // namespace
}  // namespace classic_fonts_test
}  // namespace DEC2DZarn

#ifdef OCR_MANIFEST
#include "support/text.h"
#endif

namespace DEC2DZarn {
namespace classic_fonts_test {
namespace {

TEST(ClassicFontsTest, E13BLimitsClearanceAndBlockSupport) {
  Fonts f;
  MICRE13B e13b{*f.engine};
  // Ten digits and the four symbols share one profile limit, 39320, with no groups as in the other
  // fonts.
  for (char c : std::string("0123456789taod")) {
    EXPECT_FALSE(e13b.CheckProfileCorrelation(c, 39320)) << c;
    EXPECT_TRUE(e13b.CheckProfileCorrelation(c, 39321)) << c;
  }
  EXPECT_TRUE(e13b.IsSupportBlockSymbolReading());
  EXPECT_FALSE(f.ocrb.IsSupportBlockSymbolReading());
  // Exactly one entry: {0, O} is no excuse here.
  GrayImage image{};
  for (const char* admitted : {"7", "t", "07", "ta"}) {
    CalcCharacterCorrelation::CharacterList list{};
    for (const char* a = admitted; *a != 0; ++a) list.codes[list.count++] = static_cast<unsigned char>(*a);
    f.engine->Initialize(image, Region{},
                         VirtualArray<const CharacterSample* const>{MICRE13BTable::sampleTable, MICRE13BTable::count},
                         list, false);
    // The second char of a one-character string is its terminator, so "7" and "t" expect true,
    // while "07" and "ta" expect false.
    EXPECT_EQ(e13b.CheckCharacterCandidateProfile('x', 0), admitted[1] == 0) << admitted;
  }
  // Nine tenths of an odd value truncate.
  EXPECT_EQ(39321 * 9 / 10, 35388);
}

TEST(ClassicFontsTest, E13BNeverReadsAHyphenAndTracedCellsNeverSymbols) {
  Fonts f;
  MICRE13B e13b{*f.engine};
  GrayImage image{};
  // A flat cell: an engine with the hyphen test takes it as '-' at once; E-13B compares profiles.
  const CharacterSample* seven = Find(MICRE13BTable::sampleTable, MICRE13BTable::count, '7');
  ASSERT_NE(seven, nullptr);
  Cell flat;
  flat.Set(*seven);
  // Region units are 1/256 pixel, so this is 40 by 5 pixels, eight times as wide as tall. Only the
  // shape suggests a hyphen; the profile and signal remain those of the 7.
  flat.structure->region = Region{{{0, 0}, {40 * 256, 0}, {40 * 256, 5 * 256}, {0, 5 * 256}}};
  char c = 0;
  int r = 0;
  int d = 0, s = 0;
  // The engine is driven directly first, to show that this cell does come out as '-' without the
  // font. Otherwise the '7' expected from E-13B below would prove nothing.
  f.engine->Initialize(image, flat.structure->region,
                       VirtualArray<const CharacterSample* const>{MICRE13BTable::sampleTable, MICRE13BTable::count},
                       Kind::NUMERIC_SIGN, true);
  ASSERT_TRUE(f.engine->CompareProfile(image, false, *flat.structure, d, r, s, c));
  EXPECT_EQ(c, '-');
  c = 0;
  ASSERT_TRUE(e13b.Start(image, false, *flat.structure, Kind::NUMERIC_SIGN, c, r));
  EXPECT_EQ(c, '7');
  for (char digit : std::string("0123456789")) {
    Cell cell;
    cell.Set(*Find(MICRE13BTable::sampleTable, MICRE13BTable::count, digit));
    c = 0;
    EXPECT_TRUE(e13b.Start(image, false, *cell.structure, Kind::NUMERIC_SIGN, c, r)) << digit;
    EXPECT_EQ(c, digit);
  }
  // A traced cell with a symbol's own profile still reads no symbol.
  for (unsigned k = 0; k < 4; ++k) {
    const CharacterSample& symbol = *MICRE13BTable::sampleTable[10 + k];
    std::vector<short> values(symbol.profile.data, symbol.profile.data + 135);
    Cell cell;
    // Outline signal and size come from the 7 and only the profile from the symbol, the case most
    // likely to tempt a profile comparison into answering with a symbol.
    cell.Set(*seven, &values);
    c = 0;
    // Refusing the cell is also acceptable, so the result is checked only after a successful read.
    if (e13b.Start(image, false, *cell.structure, Kind::NUMERIC_SIGN, c, r)) {
      EXPECT_TRUE(c >= '0' && c <= '9') << c;
    }
  }
}

#ifdef OCR_MANIFEST
// The symbols drawn and read from their ink boxes (1/256 pixel), both polarities, at two sizes.
TEST(ClassicFontsTest, E13BReadsItsSymbolsFromBareRegions) {
  Fonts f;
  MICRE13B e13b{*f.engine};
  for (double height : {28.0, 40.0}) {
    for (bool invert : {false, true}) {
      testkit::TextOptions o;
      o.manifest = OCR_MANIFEST;
      o.table = "E_13B";
      o.text = "tao1d";
      o.height = height;
      o.scene.blur = 0.7;
      o.scene.noise = 6;
      o.scene.invert = invert;
      testkit::TextScene s = testkit::RenderText(o);
      ASSERT_TRUE(s.ok) << s.error;
      GrayImage image{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                      static_cast<unsigned>(s.frame.width), s.frame.pixels.data(), nullptr};
      // Corners arrive in pixels and are scaled by 256 into region units, with the fraction cut
      // off: 10.5 becomes 2688.
      for (unsigned i = 0; i < o.text.size(); ++i) {
        Region region;
        for (int k = 0; k < 4; ++k)
          region.corner[k] = Point{static_cast<int>(s.corners[i][k].x * 256), static_cast<int>(s.corners[i][k].y * 256)};
        char c = 0;
        int r = 0;
        // The polarity given to Start must match the one the scene was drawn with, so the same
        // flag feeds both.
        ASSERT_TRUE(e13b.Start(image, invert, region, Kind::NUMERIC_SIGN, c, r)) << height << invert << i;
        EXPECT_EQ(c, o.text[i]) << height << invert;
        EXPECT_GT(r, 39320);
      }
      // Out of the frame: refused, nothing read outside it.
      Region outside{{{-256, 0}, {2560, 0}, {2560, 2560}, {-256, 2560}}};
      char c = 0;
      int r = 0;
      // The left corners lie at -256, one pixel outside the frame, which must be enough to refuse
      // the whole region.
      EXPECT_FALSE(e13b.Start(image, invert, outside, Kind::NUMERIC_SIGN, c, r));
    }
  }
}
#endif

}  // namespace
}  // namespace classic_fonts_test
}  // namespace DEC2DZarn
