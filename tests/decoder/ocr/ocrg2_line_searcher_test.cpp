// The OCR G2 line search: slot polarity, the width limit, the reach left and right, spaces in
// percent of the height, the dot slots' filter rectangle and the slot rule, on rendered lines.
#include "ocr/ocrg2_line_searcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "line_search_fixture.h"
#include "support/text.h"

namespace DEC2DZarn {
namespace ocrg2_line_searcher_test {
namespace {

using linetest::GroupOf;
using linetest::ImageOf;

struct Slots {
  std::uint8_t negative[7]{}, both[7]{}, insertSpace[7]{}, isDot[6]{};
  std::int32_t maxWidth[7], left[7], right[7], space[7];
  std::int32_t filter[4] = {0, 0, 639, 479};
  OcrG2SlotSettings s{};
  Slots() {
    for (unsigned i = 0; i < 7; ++i) {
      maxWidth[i] = 140;
      left[i] = right[i] = 150;
      space[i] = 100;
      s.negative[i] = SettingRef::Constant(&negative[i]);
      s.bothPositiveNegative[i] = SettingRef::Constant(&both[i]);
      s.insertSpace[i] = SettingRef::Constant(&insertSpace[i]);
      s.maxCharacterWidth[i] = SettingRef::Constant(&maxWidth[i]);
      s.separateDistanceLeft[i] = SettingRef::Constant(&left[i]);
      s.separateDistanceRight[i] = SettingRef::Constant(&right[i]);
      s.spaceDistance[i] = SettingRef::Constant(&space[i]);
      if (i < 6) s.isDot[i] = SettingRef::Constant(&isDot[i]);
    }
    s.filterLeft = SettingRef::Constant(&filter[0]);
    s.filterTop = SettingRef::Constant(&filter[1]);
    s.filterRight = SettingRef::Constant(&filter[2]);
    s.filterBottom = SettingRef::Constant(&filter[3]);
  }
};

struct Search {
  std::unique_ptr<Slots> slots = std::make_unique<Slots>();
  std::unique_ptr<OCRG2StringLineSearcher> searcher = std::make_unique<OCRG2StringLineSearcher>(slots->s);
  std::vector<StringLine> storage = std::vector<StringLine>(256);
  StackInterface<StringLine> segments = StackInterface<StringLine>::Over(storage.data(), 128);
  StackInterface<StringLine> reversed = StackInterface<StringLine>::Over(storage.data() + 128, 128);
  StringLine line{}, reversedLine{};
  bool Run(testkit::Frame& frame, const EdgeGroup2& group, int slot) {
    searcher->Initialize();
    return searcher->Start(ImageOf(frame), group, slot, false, false, 1, segments, line, reversed, reversedLine);
  }
};

testkit::TextScene Render(const std::string& text, bool invert = false, double angle = 0) {
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "OCR_B";
  o.text = text;
  o.height = 28;
  o.scene.blur = 0.7;
  o.scene.noise = 5;
  o.scene.invert = invert;
  o.scene.angle = angle;
  testkit::TextScene s = testkit::RenderText(o);
  EXPECT_TRUE(s.ok) << s.error;
  return s;
}

// Three words laid side by side a wide gap apart (the darker of the photographs at each pixel).
testkit::TextScene Words() {
  testkit::TextScene all;
  const char* words[3] = {"ABC", "123", "XYZ"};
  for (int w = 0; w < 3; ++w) {
    testkit::TextOptions o;
    o.manifest = OCR_MANIFEST;
    o.table = "OCR_B";
    o.text = words[w];
    o.height = 28;
    o.scene.blur = 0.7;
    o.scene.centre_x = 320 + (w - 1) * 100;
    testkit::TextScene s = testkit::RenderText(o);
    EXPECT_TRUE(s.ok) << s.error;
    if (w == 0) {
      all = s;
    } else {
      for (std::size_t i = 0; i < all.frame.pixels.size(); ++i)
        all.frame.pixels[i] = std::min(all.frame.pixels[i], s.frame.pixels[i]);
      all.corners.insert(all.corners.end(), s.corners.begin(), s.corners.end());
    }
  }
  return all;
}

TEST(OcrG2LineSearcherTest, LineWithSpacesBySlotDistances) {
  {
    Search f;
    testkit::TextScene s = Words();
    EdgeGroup2 group;
    ASSERT_TRUE(GroupOf(s.frame, s.corners[3], false, group));  // the 1
    f.slots->insertSpace[0] = 1;
    f.slots->left[0] = f.slots->right[0] = 220;  // reach over the gaps between the words
    ASSERT_TRUE(f.Run(s.frame, group, 1));
    EXPECT_EQ(f.line.characterCount, 11u);
    EXPECT_EQ(f.line.blockCount, 0u);
    ASSERT_EQ(f.segments.Count(), 3u);
    for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(f.segments[k].characterCount, 3u);
    EXPECT_EQ(f.reversed.Count(), 3u);
    // A space distance of twice the height: the gaps are no spaces.
    f.slots->space[0] = 200;
    ASSERT_TRUE(f.Run(s.frame, group, 1));
    EXPECT_EQ(f.segments.Count(), 1u);
    EXPECT_EQ(f.line.characterCount, 9u);
    f.slots->space[0] = 100;
    // Without insert_space: one segment of the nine characters.
    f.slots->insertSpace[0] = 0;
    ASSERT_TRUE(f.Run(s.frame, group, 1));
    EXPECT_EQ(f.segments.Count(), 1u);
    EXPECT_EQ(f.line.characterCount, 9u);
  }
}

TEST(OcrG2LineSearcherTest, PolarityByTheSlot) {
  struct Case {
    bool invert, negative, both, found;
  };
  const Case cases[] = {{false, false, false, true}, {true, false, false, false}, {true, true, false, true},
                        {false, true, false, false}, {true, false, true, true},   {false, true, true, true}};
  for (const Case& c : cases) {
    Search f;
    testkit::TextScene s = Render("XYZ789", c.invert);
    EdgeGroup2 group;
    ASSERT_TRUE(GroupOf(s.frame, s.corners[2], c.invert, group));
    f.slots->negative[1] = c.negative;
    f.slots->both[1] = c.both;
    EXPECT_EQ(f.Run(s.frame, group, 2), c.found) << c.invert << c.negative << c.both;
  }
}

TEST(OcrG2LineSearcherTest, WidthLimitAndReach) {
  Search f;
  testkit::TextScene s = Render("ABCDEF");
  EdgeGroup2 first, last;
  ASSERT_TRUE(GroupOf(s.frame, s.corners[0], false, first));
  ASSERT_TRUE(GroupOf(s.frame, s.corners[5], false, last));
  ASSERT_TRUE(f.Run(s.frame, first, 1));
  EXPECT_EQ(f.line.characterCount, 6u);
  // OCR-B capitals are about 0.7 of their height wide: a limit of 50 percent takes none of them.
  f.slots->maxWidth[0] = 50;
  EXPECT_FALSE(f.Run(s.frame, first, 1));
  f.slots->maxWidth[0] = 140;
  // No reach to the right: found only backward, from the last character.
  f.slots->right[0] = 0;
  EXPECT_FALSE(f.Run(s.frame, first, 1));
  ASSERT_TRUE(f.Run(s.frame, last, 1));
  EXPECT_EQ(f.line.characterCount, 6u);
  // The slot rule: 0 and 8 read the delivery-slip group.
  f.slots->right[6] = 0;
  EXPECT_FALSE(f.Run(s.frame, first, 0));
  EXPECT_FALSE(f.Run(s.frame, first, 8));
  EXPECT_TRUE(f.Run(s.frame, first, 6));
}

TEST(OcrG2LineSearcherTest, DotSlotsSearchInsideTheFilterRectangle) {
  Search f;
  testkit::TextScene s = Render("ABCDEF");
  EdgeGroup2 group;
  ASSERT_TRUE(GroupOf(s.frame, s.corners[0], false, group));
  f.slots->isDot[0] = 1;
  // The rectangle reaches 9 pixels past the right of the C: D, E and F lie outside.
  f.slots->filter[2] = static_cast<int>(std::max(s.corners[2][1].x, s.corners[2][2].x)) + 9 + 2;
  ASSERT_TRUE(f.Run(s.frame, group, 1));
  EXPECT_EQ(f.line.characterCount, 3u);
  // Slot 7 has no is_dot: the whole image.
  ASSERT_TRUE(f.Run(s.frame, group, 7));
  EXPECT_EQ(f.line.characterCount, 6u);
  // A rectangle off the image leaves nothing.
  f.slots->filter[0] = 700;
  f.slots->filter[2] = 900;
  EXPECT_FALSE(f.Run(s.frame, group, 1));
  Rectangle area;
  EXPECT_FALSE(f.searcher->SearchArea(ImageOf(s.frame), 1, 1, area));
}

}  // namespace
}  // namespace ocrg2_line_searcher_test
}  // namespace DEC2DZarn
