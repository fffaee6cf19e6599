/*
 * Reads rendered text lines from a seed to the final characters, then checks the helpers for
 * character sets, templates, sizes and lengths on hand-made cells. For a rendered line, the search
 * finds the line through the seed, the region steps cut it into glyph regions, and the reader
 * matches these against the font's samples. All stages share one set of work tables, so each
 * relies on what the one before left there. Positions along and across the line are in 1/256
 * pixel.
 */
#include "ocr/character_reading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ocr/character_regions.h"
#include "ocr/font_tables.h"
#include "search_fixture.h"

namespace DEC2DZarn {
namespace character_reading_test {
namespace {

using Reading = CharacterReading;
using Cell = Reading::CharacterAndRegionAndRange;
using searchtest::ImageOf;
using searchtest::SeedOn;
using searchtest::Text;
using searchtest::Work;

// Going through unsigned char keeps bytes above 127 as codes 128 to 255 instead of sign-extended
// values. The length is not checked, so s may have at most the 64 characters a list holds.
Reading::CharacterList Set(const std::string& s) {
  Reading::CharacterList l{};
  for (unsigned char c : s) l.codes[l.count++] = c;
  return l;
}

// Zeroing sets the counts to 0 before they serve as write positions. The result is used both as
// character sets by position and as format templates.
std::unique_ptr<Reading::CharacterLists> Lists(const std::vector<std::string>& entries) {
  auto l = std::make_unique<Reading::CharacterLists>();
  std::memset(l.get(), 0, sizeof(Reading::CharacterLists));
  for (const std::string& e : entries) l->elements[l->count++] = Set(e);
  return l;
}

std::string TextOf(const StackInterface<Cell>& r) {
  std::string s;
  for (unsigned i = 0; i < r.Count(); ++i) s += r[i].character;
  return s;
}

// The slot's font: the SANFRANCISCO_MONO samples (drawn from DejaVu Sans Mono).
struct Font {
  // Declared before font, which takes a reference to it, so that it is built earlier and destroyed
  // later.
  std::unique_ptr<CalcCharacterCorrelation> engine = std::make_unique<CalcCharacterCorrelation>();
  // Given its full size at once because the font's sample stack writes through the raw pointer;
  // resizing it later would break that pointer.
  std::vector<const CharacterSample*> storage = std::vector<const CharacterSample*>(DynamicFont::kCapacity);
  std::unique_ptr<DynamicFont> font;
  Font() {
    font = std::make_unique<DynamicFont>(
        *engine, StackInterface<const CharacterSample*>::Over(storage.data(), DynamicFont::kCapacity), false);
    for (unsigned i = 0; i < SanfranciscoMonoTable::count; ++i) font->Samples().Push(SanfranciscoMonoTable::sampleTable[i]);
  }
};

// The search line, the regions of the dark polarity and the reading of them around a seed.
struct Line {
  Work w;
  SearchLine::Result found{};
  // One entry is enough for a line of any length, because positions past the end of the lists use
  // the last entry.
  std::unique_ptr<Reading::CharacterLists> list = Lists({"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-"});
  std::unique_ptr<Reading::CharacterLists> formats = Lists({});
  // Values are matched to members by position, so their order must follow SlotReading. The braces
  // hold a length rule with no fixed lengths and a range from 1 to 65535. The two null pointers
  // are filled in by the constructor.
  Reading::SlotReading slot{true, 200, false, 0, ' ', '?', false, {0, {}, 1, 65535}, false, nullptr, nullptr, 140};

  Line() {
    // The slot only borrows the lists. A test that replaces list must set this pointer again, or
    // it would refer to freed memory.
    slot.characterList = list.get();
    slot.formatList = formats.get();
  }
  bool Read(testkit::Frame& frame, const EdgeTracer& seed, const DynamicFont& font, StackInterface<Cell>& out) {
    GrayImage image = ImageOf(frame);
    // The search is prepared with the same seed and work area that Search then uses, so the two
    // calls belong together in this order.
    w.line->Begin(seed, w.active);
    const SearchLine::Reach reach{slot.maxWidth, 100, 100, true, false};
    if (!w.line->Search(image, false, seed, reach, w.active, found)) return false;
    auto& points = w.tables.edgePoints;
    auto& regions = w.tables.positiveRegions;
    const int h = found.height;
    const int seedPos = seed.x * 256;
    int height = 0;
    // The order is binding: edge points come first, regions are built from them, the height is
    // checked on the regions, then wide ones are split and distant ones cut. The first step to
    // fail stops the chain and Read returns false.
    if (!CharacterRegions::CalcCoords(false, found.line, 0, points) || !CharacterRegions::CalcHeights(false, points) ||
        !CharacterRegions::CalcRegions(image, false, false, slot.small, false, slot.minChar, h, found.line, 0, points,
                                       regions) ||
        !CharacterRegions::CalcHeight(h, seedPos, slot.minChar, regions, w.tables.scratchRegions, height) ||
        !CharacterRegions::SplitWideRegions(image, false, false, slot.minChar, h, found.line, points, slot.maxWidth,
                                            regions, w.tables.scratchRegions) ||
        !CharacterRegions::CutDistantRegions(image, seedPos, false, h, found.line, slot.small, h * 3, h * 3, regions)) {
      return false;
    }
    // The reader works on the same tables, and the regions stay there after Read returns, which
    // the broken-glyph test relies on.
    Reading reading(w.tables);
    return reading.ReadCharacters(image, seedPos, false, false, false, found.line, h, slot, points, regions, font,
                                  Point{seed.x, seed.y}, out);
  }
};

// A DejaVu Sans Mono line read with its own font's samples: the exact text, in order, with cells
// around the glyphs; the same with smart reading under per-position sets.
TEST(CharacterReadingTest, ReadsARenderedLine) {
  Font f;
  const std::string text = "HE2024TAX81";
  for (double angle : {0.0, 3.0}) {
    for (bool smart : {false, true}) {
      testkit::TextScene s = Text(text, angle, 26);
      ASSERT_TRUE(s.ok) << s.error;
      EdgeTracer seed;
      ASSERT_TRUE(SeedOn(s, 5, seed));
      Line l;
      l.slot.smart = smart;
      // Smart: four digits after two letters, three letters, digits to the end.
      const std::string d = "0123456789", a = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      // Ten sets serve eleven characters: the final '1' is read with the last entry, the digits,
      // again.
      if (smart) l.list = Lists({"HE", "E", d, d, d, d, a, a, a, d});
      l.slot.characterList = l.list.get();
      Cell storage[752];
      auto out = StackInterface<Cell>::Over(storage, 752);
      ASSERT_TRUE(l.Read(s.frame, seed, *f.font, out)) << angle << " " << smart;
      ASSERT_EQ(TextOf(out), text) << angle << " " << smart;
      for (unsigned i = 0; i < out.Count(); ++i) {
        // Corners run clockwise from the top left and are in pixels, so the mean x is the glyph's
        // centre. The cell must begin before it and end after it, which ties each character to its
        // own glyph.
        const auto& box = s.corners[i];
        const double cx = (box[0].x + box[1].x + box[2].x + box[3].x) / 4;
        EXPECT_LT(out[i].along.first / 256.0, cx);
        EXPECT_GT(out[i].along.last / 256.0, cx);
        // More than half of the full 65536.
        EXPECT_GT(out[i].correlation, 32767);
      }
    }
  }
}

// A glyph cut in two by a thin white gap is read whole from the composite of its two regions.
TEST(CharacterReadingTest, ReadsABrokenGlyphAsOne) {
  Font f;
  const std::string text = "E0H8T";
  testkit::TextScene s = Text(text, 0, 30);
  ASSERT_TRUE(s.ok);
  // Glyphs 1 and 3 are '0' and '8'.
  for (unsigned g : {1u, 3u}) {
    const auto& box = s.corners[g];
    const int x = static_cast<int>((box[0].x + box[1].x) / 2);
    // The cut is one pixel wide at the middle of the glyph and runs 3 pixels past its box at both
    // ends, so no ink bridges the halves.
    for (int y = static_cast<int>(box[0].y) - 3; y <= static_cast<int>(box[2].y) + 3; ++y) {
      s.frame.pixels[static_cast<std::size_t>(y) * s.frame.width + x] = 820;
    }
  }
  EdgeTracer seed;
  ASSERT_TRUE(SeedOn(s, 0, seed));
  Line l;
  // One set per position: no half of a cut glyph reads as a character of its own.
  l.list = Lists({"E", "0", "H", "8", "T"});
  l.slot.characterList = l.list.get();
  Cell storage[752];
  auto out = StackInterface<Cell>::Over(storage, 752);
  // The cut glyphs fall into two regions each.
  unsigned regionsOfZero = 0;
  // Must run before the count below, since it fills the regions being counted.
  ASSERT_TRUE(l.Read(s.frame, seed, *f.font, out));
  for (unsigned i = 0; i < l.w.tables.positiveRegions.Count(); ++i) {
    const auto& r = l.w.tables.positiveRegions[i];
    // Counts regions that overlap the box of the '0'. Two or more prove that the glyph really was
    // split, so the correct text must come from joining the parts.
    if (r.along.last > s.corners[1][0].x * 256 && r.along.first < s.corners[1][1].x * 256) ++regionsOfZero;
  }
  EXPECT_GE(regionsOfZero, 2u);
  EXPECT_EQ(TextOf(out), text);
}

// Wide gaps get the slot's space character; a gap no wider than the distance gets none.
TEST(CharacterReadingTest, InsertsSpacesAtWideGaps) {
  Font f;
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "SANFRANCISCO_MONO";
  o.text = "AB";
  o.height = 26;
  o.gap = 0.9;
  o.scene.blur = 0.6;
  testkit::TextScene s = testkit::RenderText(o);
  ASSERT_TRUE(s.ok);
  EdgeTracer seed;
  ASSERT_TRUE(SeedOn(s, 0, seed));
  // From the right edge of 'A' to the left edge of 'B', in 1/256 pixel like the slot's distance.
  const int gap = static_cast<int>((s.corners[1][0].x - s.corners[0][1].x) * 256);
  // Half the gap makes the gap count as wide and a space is expected; twice the gap makes it
  // narrow and none is.
  for (int distance : {gap / 2, gap * 2}) {
    Line l;
    l.slot.insertSpace = true;
    l.slot.spaceCharacter = '_';
    l.slot.spaceDistance = distance;
    Cell storage[752];
    auto out = StackInterface<Cell>::Over(storage, 752);
    ASSERT_TRUE(l.Read(s.frame, seed, *f.font, out));
    if (distance < gap) {
      ASSERT_EQ(TextOf(out), "A_B");
      EXPECT_EQ(out[1].correlation, 65536);
      // The inserted cell fills the gap exactly, from the end of 'A' to the start of 'B', and
      // carries full correlation because no sample was matched.
      EXPECT_EQ(out[1].along.first, out[0].along.last);
      EXPECT_EQ(out[1].along.last, out[2].along.first);
    } else {
      EXPECT_EQ(TextOf(out), "AB");
    }
  }
}

TEST(CharacterReadingTest, CompositeListStopsAt64) {
  Reading::CharacterList out{};
  auto lists = Lists({"ABCA", "0B1", "-"});
  ASSERT_TRUE(Reading::CalcCompositeCharacterList(*lists, out));
  std::string s;
  for (unsigned i = 0; i < out.count; ++i) s += static_cast<char>(out.codes[i]);
  // A space comes first although no entry contains one. The others follow in order of first
  // appearance, with the repeated 'A' and 'B' dropped.
  EXPECT_EQ(s, " ABC01-");
  EXPECT_TRUE(Reading::IsSupportUnknown(out));
  EXPECT_FALSE(Reading::IsSupportUnknown(Set("AB")));
  // Far more distinct characters than fit: the first 64 are kept, nothing written beyond.
  std::vector<std::string> many;
  for (int k = 0; k < 4; ++k) {
    std::string e;
    // The codes run from 33 to 272 and wrap past 255 to 0 to 16, so all 240 stay distinct and none
    // is a space.
    for (int c = 0; c < 60; ++c) e += static_cast<char>(33 + k * 60 + c);
    many.push_back(e);
  }
  lists = Lists(many);
  ASSERT_TRUE(Reading::CalcCompositeCharacterList(*lists, out));
  ASSERT_EQ(out.count, 64u);
  EXPECT_EQ(out.codes[0], static_cast<unsigned>(' '));
  // The space takes index 0, leaving 63 places: 60 go to the first entry, codes 33 to 92, and
  // three to the second, so the last one kept is 95.
  EXPECT_EQ(out.codes[63], 33u + 62u);
  // Entries beyond the list repeat its last one.
  auto three = Lists({"A", "B", "C"});
  EXPECT_EQ(Reading::EntryAt(*three, 5).codes[0], static_cast<unsigned>('C'));
}

// Builds a row of cells over the caller's array, at most 16, with one height per character. Cells
// are 3000 long and start 4000 apart, so they keep order without touching. The across range keeps
// odd heights exact: 1001 becomes -500 to 501. Each call reuses the array, so an earlier result
// must not be used after the next call.
StackInterface<Cell> Cells(Cell* storage, const std::string& text, const std::vector<int>& heights) {
  auto s = StackInterface<Cell>::Over(storage, 16);
  for (unsigned i = 0; i < text.size(); ++i) {
    Cell c{};
    c.character = text[i];
    c.along = Reading::Range{static_cast<int>(i) * 4000, static_cast<int>(i) * 4000 + 3000};
    c.across = Reading::Range{-heights[i] / 2, heights[i] - heights[i] / 2};
    s.Push(c);
  }
  return s;
}

TEST(CharacterReadingTest, FormatTemplates) {
  Cell storage[16];
  struct Case {
    std::string format, text;
    bool match;
  };
  // '0' stands for any digit, 'A' for any capital, a backslash makes the next character literal,
  // and '-' matches itself. 'I' takes a digit or a lower-case letter but no capital. The text must
  // fill the template exactly, so one digit more or less fails.
  const Case cases[] = {
      {"000-0000", "123-4567", true}, {"000-0000", "123-45678", false}, {"000-0000", "12-4567", false},
      {"\\A00", "A12", true},         {"\\A00", "B12", false},          {"A00", "B12", true},
      {"I", "1", true},               {"I", "a", true},                 {"I", "A", false},
  };
  for (const Case& c : cases) {
    auto cells = Cells(storage, c.text, std::vector<int>(c.text.size(), 1000));
    EXPECT_EQ(Reading::CheckFormatPart(Set(c.format), cells), c.match) << c.format << " " << c.text;
  }
  auto cells = Cells(storage, "A12", {1000, 1000, 1000});
  EXPECT_EQ(Reading::CheckFormat(*Lists({}), cells), 0);
  // The answer is the index of the matching template: "000" fails on the letter, "A00" at index 1
  // fits. With no templates at all the answer is 0, not a refusal.
  EXPECT_EQ(Reading::CheckFormat(*Lists({"000", "A00"}), cells), 1);
}

// '1', 'l', '1': the median '1' makes every digit and capital keep within a quarter of its height;
// the lower-case 'l' is not held to it. A median '-' accepts any mix. The order is kept.
TEST(CharacterReadingTest, CheckSize) {
  Cell storage[16];
  struct Case {
    std::string text;
    std::vector<int> heights;
    bool ok;
  };
  // A quarter of 1000 is 250 and the bound is strict: 1240 differs by 240 and passes, 1250 differs
  // by 250 and fails. 'L' at 1600 is refused as a capital, while 'J' at the same height is
  // accepted.
  const Case cases[] = {
      {"1l1", {1000, 1600, 1000}, true},
      {"1l1", {1000, 1600, 1240}, true},
      {"1l1", {1000, 1600, 1250}, false},
      {"1L1", {1000, 1600, 1000}, false},
      {"-A-", {300, 1600, 300}, true},
      {"1J1", {1000, 1600, 1000}, true},
  };
  for (const Case& c : cases) {
    auto cells = Cells(storage, c.text, c.heights);
    EXPECT_EQ(Reading::CheckSize(cells), c.ok) << c.text;
    // Finding the median must not leave the cells sorted by height; the caller's order has to
    // survive the check.
    EXPECT_EQ(TextOf(cells), c.text);
  }
  // Reverse reading order comes back reversed.
  auto cells = Cells(storage, "3Z1", {1000, 1001, 1002});
  // The cells now start at 8000, 4000 and 0, with heights 1002, 1001 and 1000. Putting them back
  // in ascending position would give "3Z1", so the check must keep a descending order as well.
  std::swap(cells[0], cells[2]);
  EXPECT_TRUE(Reading::CheckSize(cells));
  EXPECT_EQ(TextOf(cells), "1Z3");
  // Two fixed lengths, 3 and 5, are accepted as exact values; 4 between them is not.
  Reading::LengthChecker fixed{2, {3, 5}, 0, 0};
  EXPECT_TRUE(fixed.Accepts(5));
  EXPECT_FALSE(fixed.Accepts(4));
  // With no fixed lengths the range applies, with its upper end 4 included.
  Reading::LengthChecker range{0, {}, 2, 4};
  EXPECT_FALSE(range.Accepts(1));
  EXPECT_TRUE(range.Accepts(4));
  EXPECT_FALSE(range.Accepts(5));
  Reading::LengthChecker none{0, {}, 0, 0};
  // With neither fixed lengths nor a range above 0, even a single character is refused.
  EXPECT_FALSE(none.Accepts(1));
}

}  // namespace
}  // namespace character_reading_test
}  // namespace DEC2DZarn
