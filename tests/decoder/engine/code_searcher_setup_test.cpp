/*
 * Checks how the code searcher turns its settings and options into search decisions. Most tests
 * change the fixture's settings or option record, call Init, and then read the flags, kind bits,
 * area and margins that Init worked out, so a change made after Init needs another Init to show
 * there. The central reading tests skip Init and call the check directly on a region or a label.
 * The last test plants a failed centre in the searcher's own ring and asks whether regions contain
 * it. Fixtures are built anew for each table row, so rows cannot affect each other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "doubles.h"
#include "engine/code_searcher.h"

namespace enginetest {
namespace code_searcher_setup_test {
namespace {


using Searcher = SearcherFixture;

TEST(CodeSearcherSetup, FlagsFromSettings) {
  {
    Searcher s;  // every symbology off: the menu-label searches stay
    s.Init();
    EXPECT_TRUE(s.searcher->searchBars);
    EXPECT_TRUE(s.searcher->noBarCodeEnabled);
    EXPECT_TRUE(s.searcher->Searches(CandidateKind::kMatrix));
    EXPECT_FALSE(s.searcher->searchStacked);
    EXPECT_FALSE(s.searcher->searchOcr);  // no OCR readers attached
  }
  {
    Searcher s;  // linear only with Code 39 on: only the bar search
    s.settings.On(s.settings.code39.read);
    s.settings.On(s.settings.pdf.pdf417);
    // With Code 39 on, this option outranks the PDF417 switch: both the stacked and the matrix
    // search go off. The next block has the same option without a linear symbology, and there
    // PDF417 counts again.
    s.option.linearOnly = true;
    s.Init();
    EXPECT_TRUE(s.searcher->searchBars);
    EXPECT_FALSE(s.searcher->searchStacked);
    EXPECT_FALSE(s.searcher->Searches(CandidateKind::kMatrix));
  }
  {
    Searcher s;  // linear only with every linear symbology off: the normal rules
    s.settings.On(s.settings.pdf.pdf417);
    s.option.linearOnly = true;
    s.Init();
    EXPECT_TRUE(s.searcher->searchStacked);
    EXPECT_TRUE(s.searcher->Searches(CandidateKind::kMatrix));
  }
  {
    Searcher s;  // a postal code makes the stacked search run
    s.settings.On(s.settings.postalPostnet.read);
    s.settings.On(s.settings.dotCode.read);
    s.Init();
    EXPECT_TRUE(s.searcher->searchStacked);
    EXPECT_TRUE(s.searcher->Searches(CandidateKind::kDots));
    // Neither symbology switched on here is read by the plain bar search, yet either is enough to
    // clear this flag, which the first block saw set with everything off.
    EXPECT_FALSE(s.searcher->noBarCodeEnabled);
  }
}

// One read switch on searches its symbology's candidate kind and no other; the stacked search
// serves the stacked and the postal kinds.
TEST(CodeSearcherSetup, ReadSwitchesSearchTheirKinds) {
  using Member = SettingRef& (*)(FakeSettings&);
  // Each kind is one bit, so a row can state its whole expected set as one number and an
  // unexpected extra kind fails the comparison too.
  constexpr unsigned kStacked = KindBit(CandidateKind::kStacked), kPostal = KindBit(CandidateKind::kPostal);
  constexpr unsigned kMatrix = KindBit(CandidateKind::kMatrix), kMaxi = KindBit(CandidateKind::kMaxiCode);
  constexpr unsigned kDots = KindBit(CandidateKind::kDots);
  const struct {
    const char* name;
    // A lambda without captures converts to this plain function pointer. It picks the switch out
    // of whichever fixture the loop has just built; null means no switch is turned on.
    Member on;
    // Zero also stands for symbologies such as Code 128 that add no kind bit when switched on.
    unsigned kinds;
  } rows[] = {
      {"none", nullptr, 0},
      {"Postnet", [](FakeSettings& f) -> SettingRef& { return f.postalPostnet.read; }, kPostal},
      {"Mailmark", [](FakeSettings& f) -> SettingRef& { return f.postalMailmark.read; }, kPostal},
      {"Composite EAN", [](FakeSettings& f) -> SettingRef& { return f.composite.readCompositeEan; }, kStacked},
      {"MicroPDF417", [](FakeSettings& f) -> SettingRef& { return f.pdf.microPdf417; }, kStacked},
      {"Micro QR", [](FakeSettings& f) -> SettingRef& { return f.qr.microQr; }, kMatrix},
      {"Data Matrix ECC 000-140", [](FakeSettings& f) -> SettingRef& { return f.dataMatrix.ecc000140; }, kMatrix},
      {"Aztec runes", [](FakeSettings& f) -> SettingRef& { return f.aztec.aztecRunes; }, kMatrix},
      {"Han Xin", [](FakeSettings& f) -> SettingRef& { return f.legacy.chineseSensibleCode; }, kMatrix},
      {"MaxiCode", [](FakeSettings& f) -> SettingRef& { return f.legacy.maxiCode; }, kMaxi},
      {"DotCode", [](FakeSettings& f) -> SettingRef& { return f.dotCode.read; }, kDots},
      {"Korean postal (bars)", [](FakeSettings& f) -> SettingRef& { return f.koreanPostal.read; }, 0},
      {"Code 128", [](FakeSettings& f) -> SettingRef& { return f.code128.read; }, 0},
  };
  for (const auto& row : rows) {
    Searcher s;
    // Must be off before Init, or the matrix bit stays set in every row and the rows expecting 0,
    // stacked, postal, MaxiCode or dots alone would fail.
    s.settings.Set<bool>(s.settings.qr.qrCodeAlways, false);
    if (row.on != nullptr) s.settings.On(row.on(s.settings));
    s.Init();
    EXPECT_EQ(s.searcher->searchKinds, row.kinds) << row.name;
    // Postal rows expect the stacked search as well: Postnet has just the postal bit, and the mask
    // takes either bit.
    EXPECT_EQ(s.searcher->searchStacked, (row.kinds & (kStacked | kPostal)) != 0) << row.name;
  }
  Searcher s;  // the record's constant word keeps the matrix search on
  s.Init();
  EXPECT_TRUE(s.searcher->Searches(CandidateKind::kMatrix));
}

// 0xFFFF marks an unused length. A single used length is a fixed length: 12 with 0xFFFF gives
// fixed, 12. Two different lengths are not fixed, and the hint is the smallest of them and the
// minimum: 12, 14 and minimum 20 give 12, while minimum 3 gives 3. With a count of 0 the entries
// are ignored, so 1 and 1 with minimum 9 give 9.
TEST(CodeSearcherSetup, FreeLineLengthHint) {
  struct Case {
    std::uint32_t count;
    std::uint16_t f0, f1, min;
    bool fixed;
    std::int32_t length;
  } cases[] = {
      {2, 12, 0xFFFF, 5, true, 12},
      {2, 0xFFFF, 14, 5, true, 14},
      {2, 12, 14, 20, false, 12},
      {2, 12, 14, 3, false, 3},
      {0, 1, 1, 9, false, 9},
  };
  for (const Case& c : cases) {
    Searcher s;
    s.settings.On(s.settings.ocrSearch.freeLine);
    FixedLengthValue v{};
    v.count = c.count;
    // Fills the whole array first, so that no entry beyond the two under test can pass for a
    // length of 0.
    for (auto& f : v.fix) f = 0xFFFF;
    v.fix[0] = c.f0;
    v.fix[1] = c.f1;
    v.min = c.min;
    v.max = 0xFFFF;
    s.settings.Set(s.settings.ocrSearch.freeLineFixedLength, v);
    s.Init();
    EXPECT_EQ(s.searcher->freeLineFixedLength, c.fixed) << c.f0 << " " << c.f1;
    EXPECT_EQ(s.searcher->freeLineLength, c.length) << c.f0 << " " << c.f1;
  }
}

TEST(CodeSearcherSetup, SearchAreaAndMargins) {
  Searcher s;
  s.settings.Set<std::uint16_t>(s.settings.search.margin[0], 3);
  s.settings.Set<std::uint16_t>(s.settings.search.margin[3], 7);
  s.Init();
  EXPECT_EQ(s.searcher->searchArea, (Rectangle{0, 0, 639, 479}));
  EXPECT_EQ(s.searcher->searchMargin[0], 3);
  EXPECT_EQ(s.searcher->searchMargin[3], 7);
  // The fixed work areas cover 752 x 480: a larger image is searched in that part.
  s.Init(1000, 600);
  // Right and bottom are inclusive, so a width of 752 ends at 751 and a height of 480 at 479.
  EXPECT_EQ(s.searcher->searchArea, (Rectangle{0, 0, 751, 479}));
  s.option.useImageRectangle = true;
  s.option.imageRectangle = Rectangle{10, 20, 300, 200};
  s.Init();
  EXPECT_EQ(s.searcher->searchArea, (Rectangle{10, 20, 300, 200}));
  // The margin setting is still 3, but a rectangle given by the caller is searched without
  // margins.
  EXPECT_EQ(s.searcher->searchMargin[0], 0);
}

// Corners run from top left to top right, bottom right and bottom left, with y growing downwards.
Region Box(int left, int top, int right, int bottom) {
  return Region{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
}

TEST(CodeSearcherSetup, CentralReadingOfRegions) {
  struct Case {
    // Force applies the window test even when the setting is off, as the last row shows.
    bool setting, force, windowValid;
    Region region;
    bool want;
  } cases[] = {
      {false, false, true, Box(0, 0, 10, 10), true},          // off: anywhere passes
      {true, false, false, Box(300, 230, 340, 250), false},   // no usable window
      {true, false, true, Box(300, 230, 340, 250), true},     // on the centre
      {true, false, true, Box(10, 200, 100, 280), false},     // left of the window, across its centre row
      {true, false, true, Box(10, 200, 400, 280), true},      // reaching the centre column too
      {true, false, true, Box(10, 300, 400, 400), false},     // below the window
      {false, true, true, Box(10, 200, 100, 280), false},     // forced with the setting off
  };
  for (const Case& c : cases) {
    Searcher s;
    s.settings.Set<bool>(s.settings.search.centralReading, c.setting);
    s.option.windowValid = c.windowValid;
    EXPECT_EQ(s.searcher->CheckCentralReading(c.region, c.force), c.want) << c.region.corner[0].x;
  }
}

TEST(CodeSearcherSetup, CentralReadingOfLabels) {
  const std::string menu = "@MENU_ZARN@ZZ@PAYLOAD@ZZ@NRAZ_UNEM@";
  // The opening and closing marks are 14 characters each and share the four of @ZZ@ here, so 14 +
  // 14 - 4 = 24. Even with no payload between them the text still has to count as a menu label.
  const std::string overlapped = std::string("@MENU_ZARN") + "@ZZ@NRAZ_UNEM@";  // 24 bytes
  ASSERT_EQ(overlapped.size(), 24u);
  struct Case {
    tagSymbology symbology;
    std::string text;
    bool qrOn, centralOn;
    Region region;
    bool want;
  } cases[] = {
      {SYMBOLOGY_QR, menu, false, false, Box(300, 230, 340, 250), true},      // QR off, menu label, in window
      {SYMBOLOGY_QR, menu, false, false, Box(0, 0, 20, 20), false},          // forced window test fails
      {SYMBOLOGY_QR, overlapped, false, false, Box(300, 230, 340, 250), true},
      {SYMBOLOGY_QR, "HELLO", false, false, Box(300, 230, 340, 250), false},  // QR reading off
      {SYMBOLOGY_QR, "HELLO", true, false, Box(0, 0, 20, 20), true},
      {SYMBOLOGY_CODE39, menu, false, false, Box(0, 0, 20, 20), false},
      {SYMBOLOGY_CODE39, "X", false, true, Box(0, 0, 20, 20), false},
      {SYMBOLOGY_NONE, "", false, true, Box(0, 0, 20, 20), true},            // an empty label passes
  };
  for (const Case& c : cases) {
    Searcher s;
    s.settings.Set<bool>(s.settings.qr.qrCode, c.qrOn);
    s.settings.Set<bool>(s.settings.search.centralReading, c.centralOn);
    // Without this option the label check does not apply the window test to labels, as the end of
    // this test shows for Code 128.
    s.option.matchCentralReadingForLabels = true;
    DecodedLabel label;
    WriteLabel(label, c.symbology, c.text, c.region);
    // Clears what WriteLabel stored, so the last row passes as an empty label although central
    // reading is on and its box lay outside the window.
    if (c.text.empty()) label.Reset();
    EXPECT_EQ(s.searcher->CheckCentralReading(label), c.want) << c.text << " sym " << c.symbology;
  }
  // Code 128 with modifier bit 4 is window-tested as a menu label.
  Searcher s;
  s.option.matchCentralReadingForLabels = true;
  DecodedLabel label;
  WriteLabel(label, SYMBOLOGY_CODE128, "X", Box(0, 0, 20, 20));
  // The text "X" is no menu text, so the modifier bit alone has to bring on the window test, with
  // the central reading setting left untouched.
  label.identifier.modifier = 1u << 4;
  EXPECT_FALSE(s.searcher->CheckCentralReading(label));
  s.option.matchCentralReadingForLabels = false;
  EXPECT_TRUE(s.searcher->CheckCentralReading(label));
}

TEST(CodeSearcherSetup, FailedCentres) {
  Searcher s;
  s.Init();
  EXPECT_FALSE(s.searcher->SearchInnerRegion(Box(0, 0, 100, 100)));
  // The point lies inside the first box, which turns its answer from false to true. The second box
  // starts at x = 200 and so stays false.
  s.searcher->failedCentres.ring.Push(Point{50, 50});
  EXPECT_TRUE(s.searcher->SearchInnerRegion(Box(0, 0, 100, 100)));
  EXPECT_FALSE(s.searcher->SearchInnerRegion(Box(200, 0, 300, 100)));
}

}  // namespace
}  // namespace code_searcher_setup_test
}  // namespace enginetest
