#include "ocr/string_line_searcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "line_search_fixture.h"
#include "settings_route.h"
#include "support/text.h"

namespace DEC2DZarn {
namespace string_line_searcher_test {
namespace {

using linetest::GroupOf;
using linetest::ImageOf;

// The centre of each glyph's ink as the photograph shows it: the box of its dark (light) pixels
// inside its quadrilateral, in pixel indexes.
std::vector<std::array<double, 2>> InkCentres(const testkit::TextScene& s, const std::string& text, bool light) {
  std::vector<std::array<double, 2>> centres;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    const auto& q = s.corners[i];
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& p : q) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    int lo = 1023, hi = 0;
    for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y)
      for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x) {
        lo = std::min<int>(lo, s.frame.At(x, y));
        hi = std::max<int>(hi, s.frame.At(x, y));
      }
    const int level = (lo + hi) / 2;
    // Inside the quadrilateral grown by a pixel: the glyph's own ink, not its neighbours'.
    auto inside = [&](double x, double y) {
      for (int k = 0; k < 4; ++k) {
        const auto& a = q[static_cast<std::size_t>(k)];
        const auto& b = q[static_cast<std::size_t>((k + 1) % 4)];
        const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (cross / len < -1.0) return false;
      }
      return true;
    };
    double l = 1e9, r = -1e9, t = 1e9, b = -1e9;
    for (int y = static_cast<int>(minY) - 2; y <= static_cast<int>(maxY) + 2; ++y)
      for (int x = static_cast<int>(minX) - 2; x <= static_cast<int>(maxX) + 2; ++x) {
        const bool ink = light ? s.frame.At(x, y) > level : s.frame.At(x, y) < level;
        if (!ink || !inside(x + 0.5, y + 0.5)) continue;
        l = std::min<double>(l, x), r = std::max<double>(r, x), t = std::min<double>(t, y), b = std::max<double>(b, y);
      }
    centres.push_back({(l + r) / 2, (t + b) / 2});
  }
  return centres;
}

// The searcher over the settings record; long spaces off, spaces inserted, until a test says.
struct Searcher {
  std::unique_ptr<ClassicStringLineSearcher> searcher;
  std::vector<StringLine> segmentStorage = std::vector<StringLine>(128);
  std::vector<StringLine> reversedStorage = std::vector<StringLine>(128);
  StackInterface<StringLine> segments = StackInterface<StringLine>::Over(segmentStorage.data(), 128);
  StackInterface<StringLine> reversedSegments = StackInterface<StringLine>::Over(reversedStorage.data(), 128);
  StringLine line{}, reversedLine{};

  Searcher() {
    LongSpace(false);
    InsertingSpace(true);
    searcher = std::make_unique<ClassicStringLineSearcher>(ocrtest::Settings().commonLine, ocrtest::Settings().ocr);
    searcher->Initialize();
  }
  static void LongSpace(bool on) {
    ocrtest::Set(std::string(R"("code":{"ocr":{"enable_long_space":)") + ocrtest::OnOff(on) + "}}");
  }
  static void InsertingSpace(bool on) {
    ocrtest::Set(std::string(R"("code":{"ocr":{"inserting_space":)") + ocrtest::OnOff(on) + "}}");
  }
  bool Run(testkit::Frame& frame, const EdgeGroup2& group, unsigned minimumLength = 65535, bool e13b = false) {
    return searcher->Start(ImageOf(frame), group, false, e13b, false, 1, minimumLength, segments, line,
                           reversedSegments, reversedLine);
  }
};

testkit::TextOptions Options(const std::string& text, double height) {
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "OCR_B";
  o.text = text;
  o.height = height;
  return o;
}

// A monospaced line, as OCR-B is printed: each character drawn on its own with its ink centred on
// its slot, a space leaving its slot empty, turned by angle about the frame's centre. The
// photographs are laid over each other; light falls off across the frame and noise comes last.
// corners holds one box per slot (a space's is its left neighbour's, never read).
testkit::TextScene Render(const std::string& text, double angle, bool invert, double height = 28, double noise = 8,
                          int frameWidth = testkit::kFrameWidth, int frameHeight = testkit::kFrameHeight) {
  const double a = angle * M_PI / 180, cx = frameWidth / 2.0, cy = frameHeight / 2.0;
  const double pitch = 0.8 * height;
  testkit::TextScene out;
  out.ok = true;
  bool first = true;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const double along = (static_cast<double>(k) - (static_cast<double>(text.size()) - 1) / 2) * pitch;
    if (text[k] == ' ') {
      out.corners.push_back(out.corners.empty() ? std::array<testkit::Point, 4>{} : out.corners.back());
      continue;
    }
    testkit::TextOptions o = Options(std::string(1, text[k]), height);
    o.scene.blur = 0.8;
    o.scene.invert = invert;
    o.scene.angle = angle;
    o.scene.frame_width = frameWidth;
    o.scene.frame_height = frameHeight;
    o.scene.centre_x = cx + along * std::cos(a);
    o.scene.centre_y = cy + along * std::sin(a);
    testkit::TextScene c = testkit::RenderText(o);
    if (!c.ok) return c;
    if (first) {
      out.frame = c.frame;
      first = false;
    } else {
      for (std::size_t i = 0; i < c.frame.pixels.size(); ++i) {
        out.frame.pixels[i] = invert ? std::max(out.frame.pixels[i], c.frame.pixels[i])
                                     : std::min(out.frame.pixels[i], c.frame.pixels[i]);
      }
    }
    out.corners.push_back(c.corners[0]);
  }
  unsigned seed = 12345;
  for (int y = 0; y < out.frame.height; ++y)
    for (int x = 0; x < out.frame.width; ++x) {
      seed = seed * 1103515245u + 12345u;
      const double n = noise * ((static_cast<double>((seed >> 8) & 1023) / 1023.0) - 0.5) * 2;
      const double light = 1.0 - 0.3 * x / out.frame.width;
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(out.frame.width) + static_cast<std::size_t>(x);
      const double v = std::min(1023.0, std::max(0.0, out.frame.pixels[i] * light + n));
      out.frame.pixels[i] = static_cast<std::uint16_t>(v);
    }
  return out;
}

TEST(ClassicStringLineSearcherTest, FindsSpacedLineAtAnglesAndPolarities) {
  const std::string text = "ABC 123 XYZ";
  for (double angle : {0.0, 15.0, -30.0}) {
    for (bool invert : {false, true}) {
      SCOPED_TRACE(testing::Message() << "angle " << angle << (invert ? " light on dark" : ""));
      testkit::TextScene s = Render(text, angle, invert);
      ASSERT_TRUE(s.ok) << s.error;
      EdgeGroup2 group;
      ASSERT_TRUE(GroupOf(s.frame, s.corners[4], invert, group));  // the '1' in the middle
      Searcher f;
      ASSERT_TRUE(f.Run(s.frame, group));
      ASSERT_EQ(f.segments.Count(), 3u);
      for (unsigned k = 0; k < 3; ++k) {
        EXPECT_EQ(f.segments[k].characterCount, 3u) << k;
        EXPECT_EQ(f.segments[k].blockCount, 0u);
        EXPECT_EQ(f.segments[k].centreCount, 3u);
      }
      EXPECT_EQ(f.line.characterCount, 11u);
      EXPECT_EQ(f.line.blockCount, 0u);
      ASSERT_EQ(f.line.centreCount, 9u);
      const auto ink = InkCentres(s, text, invert);
      for (unsigned i = 0; i < 9; ++i) {
        // A tracer cell straddles pixels x and x + 1 and is named by x: half a pixel back.
        EXPECT_NEAR(f.line.centres[i].x, ink[i][0] - 0.5, 1.5) << i;
        EXPECT_NEAR(f.line.centres[i].y, ink[i][1] - 0.5, 1.5) << i;
      }
      EXPECT_EQ(f.line.start, f.line.centres[0]);
      EXPECT_EQ(f.line.end, f.line.centres[8]);
      EXPECT_EQ(f.segments[1].start, f.line.centres[3]);
      EXPECT_EQ(f.segments[1].end, f.line.centres[5]);
      // The reversed line: the same positions backwards, ends and segments exchanged.
      EXPECT_EQ(f.reversedLine.start, f.line.end);
      EXPECT_EQ(f.reversedLine.end, f.line.start);
      ASSERT_EQ(f.reversedLine.centreCount, 9u);
      for (unsigned i = 0; i < 9; ++i) EXPECT_EQ(f.reversedLine.centres[i], f.line.centres[8 - i]);
      ASSERT_EQ(f.reversedSegments.Count(), 3u);
      EXPECT_EQ(f.reversedSegments[0].start, f.segments[2].end);
      EXPECT_EQ(f.reversedSegments[0].centres, f.reversedLine.centres);
      EXPECT_EQ(f.reversedLine.blockFlags, f.line.blockFlags);
      // Each outline is traced once per image: the same group again finds nothing.
      EXPECT_FALSE(f.Run(s.frame, group));
      f.searcher->Initialize();
      EXPECT_TRUE(f.Run(s.frame, group));
    }
  }
}

TEST(ClassicStringLineSearcherTest, UpsideDownLineComesOutLeftToRight) {
  const std::string text = "ABC 123 XYZ";
  testkit::TextScene s = Render(text, 180, false);
  ASSERT_TRUE(s.ok) << s.error;
  EdgeGroup2 group;
  ASSERT_TRUE(GroupOf(s.frame, s.corners[4], false, group));
  Searcher f;
  ASSERT_TRUE(f.Run(s.frame, group));
  ASSERT_EQ(f.line.centreCount, 9u);
  for (unsigned i = 1; i < 9; ++i) EXPECT_GT(f.line.centres[i].x, f.line.centres[i - 1].x) << i;
  EXPECT_LT(f.line.start.x, f.line.end.x);
  for (unsigned i = 0; i < 9; ++i) EXPECT_EQ(f.reversedLine.centres[i], f.line.centres[8 - i]);
  ASSERT_EQ(f.segments.Count(), f.reversedSegments.Count());
  for (unsigned k = 0; k < f.segments.Count(); ++k) {
    EXPECT_EQ(f.segments[k].start, f.reversedSegments[f.segments.Count() - 1 - k].end) << k;
  }
}

TEST(ClassicStringLineSearcherTest, WithoutSpacesOneSegment) {
  testkit::TextScene s = Render("ABC 123 XYZ", 0, false);
  ASSERT_TRUE(s.ok) << s.error;
  EdgeGroup2 group;
  ASSERT_TRUE(GroupOf(s.frame, s.corners[4], false, group));
  Searcher f;
  f.InsertingSpace(false);
  ASSERT_TRUE(f.Run(s.frame, group));
  ASSERT_EQ(f.segments.Count(), 1u);
  EXPECT_EQ(f.segments[0].characterCount, 9u);
  EXPECT_EQ(f.line.characterCount, 9u);
}

TEST(ClassicStringLineSearcherTest, BoxAroundTheTextEndsTheLineInside) {
  testkit::TextScene s = Render("ABC 123 XYZ", 0, false);
  ASSERT_TRUE(s.ok) << s.error;
  // A dark frame 3 pixels thick, 10 pixels clear of the ink on the left and right.
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  for (const auto& c : s.corners)
    for (const auto& p : c) left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y),
                            bottom = std::max(bottom, p.y);
  const int l = static_cast<int>(left) - 10, r = static_cast<int>(right) + 10;
  const int t = static_cast<int>(top) - 12, b = static_cast<int>(bottom) + 12;
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= r; ++x)
      if (x < l + 3 || x > r - 3 || y < t + 3 || y > b - 3) {
        s.frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.frame.width) + static_cast<std::size_t>(x)] = 150;
      }
  EdgeGroup2 group;
  ASSERT_TRUE(GroupOf(s.frame, s.corners[4], false, group));
  Searcher f;
  ASSERT_TRUE(f.Run(s.frame, group));
  EXPECT_EQ(f.line.centreCount, 9u);
  EXPECT_TRUE(f.line.startTouchesLarge);
  EXPECT_TRUE(f.line.endTouchesLarge);
  ASSERT_EQ(f.segments.Count(), 3u);
  EXPECT_TRUE(f.segments[0].startTouchesLarge);
  EXPECT_FALSE(f.segments[0].endTouchesLarge);
  EXPECT_FALSE(f.segments[1].startTouchesLarge);
  EXPECT_FALSE(f.segments[1].endTouchesLarge);
  EXPECT_TRUE(f.segments[2].endTouchesLarge);
  // The reversed segments carry the flags at their exchanged ends.
  EXPECT_TRUE(f.reversedSegments[0].startTouchesLarge);
  EXPECT_FALSE(f.reversedSegments[0].endTouchesLarge);
  // Without the box neither end touches anything.
  testkit::TextScene plain = Render("ABC 123 XYZ", 0, false);
  ASSERT_TRUE(GroupOf(plain.frame, plain.corners[4], false, group));
  Searcher g;
  ASSERT_TRUE(g.Run(plain.frame, group));
  EXPECT_FALSE(g.line.startTouchesLarge);
  EXPECT_FALSE(g.line.endTouchesLarge);
}

// E-13B: solid block elements between characters are stepped over and recorded as block positions.
TEST(ClassicStringLineSearcherTest, BlocksAreSteppedOverWhenReadingE13B) {
  testkit::TextScene s = Render("12 34", 0, false, 28, 0);
  ASSERT_TRUE(s.ok) << s.error;
  // A solid block in the empty slot, as tall as the '3' and half as wide.
  const auto& three = s.corners[3];
  const int top = static_cast<int>(three[0].y), bottom = static_cast<int>(three[2].y);
  const int centre = static_cast<int>((s.corners[1][1].x + three[0].x) / 2);
  // Its border half-toned, as blur leaves the glyphs' edges (so its edges are no sharper than theirs).
  for (int y = top - 1; y <= bottom + 1; ++y)
    for (int x = centre - 5; x <= centre + 5; ++x) {
      const bool border = y < top || y > bottom || x < centre - 4 || x > centre + 4;
      s.frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.frame.width) + static_cast<std::size_t>(x)] =
          border ? 470 : 120;
    }
  EdgeGroup2 group;
  ASSERT_TRUE(GroupOf(s.frame, s.corners[0], false, group));
  Searcher f;
  f.InsertingSpace(false);
  ASSERT_TRUE(f.Run(s.frame, group, 65535, true));
  ASSERT_EQ(f.line.centreCount, 5u);  // 1, 2, the block's midpoint, 3, 4
  unsigned blocks = 0;
  for (unsigned i = 0; i < 5; ++i) blocks += f.line.blockFlags[i] ? 1u : 0u;
  EXPECT_EQ(blocks, 1u);
  EXPECT_TRUE(f.line.blockFlags[2]);
  EXPECT_EQ(f.line.blockCount, 1u);
  // Without E-13B the block is an ordinary outline and the line reads five plain positions.
  Searcher g;
  g.InsertingSpace(false);
  ASSERT_TRUE(GroupOf(s.frame, s.corners[0], false, group));
  ASSERT_TRUE(g.Run(s.frame, group));
  EXPECT_EQ(g.line.blockCount, 0u);
}

// Lines cut by each frame edge: the line ends inside, nothing outside the frame is read (run under
// the address sanitizer), and a group at the very border finds nothing.
TEST(ClassicStringLineSearcherTest, LinesCutByTheFrameEdges) {
  const std::string text = "ABCDEFGHJK";
  for (double angle : {0.0, 90.0, 180.0, 270.0, 45.0}) {
    testkit::TextOptions o = Options(text, 28);
    o.scene.blur = 0.8;
    o.scene.angle = angle;
    o.scene.frame_width = 200;
    o.scene.frame_height = 150;
    // The line's middle near a corner: it runs out of the frame on two sides.
    o.scene.centre_x = 150;
    o.scene.centre_y = 110;
    testkit::TextScene s = testkit::RenderText(o);
    ASSERT_TRUE(s.ok) << s.error;
    Searcher f;
    for (std::size_t i = 0; i < text.size(); ++i) {
      EdgeGroup2 group;
      bool inside = true;
      for (const auto& p : s.corners[i]) inside = inside && p.x > 12 && p.y > 12 && p.x < 188 && p.y < 138;
      if (!inside || !GroupOf(s.frame, s.corners[i], false, group)) continue;
      f.searcher->Initialize();
      if (!f.Run(s.frame, group)) continue;
      for (unsigned k = 0; k < f.line.centreCount; ++k) {
        EXPECT_GE(f.line.centres[k].x, 9);
        EXPECT_GE(f.line.centres[k].y, 9);
        EXPECT_LT(f.line.centres[k].x, 191);
        EXPECT_LT(f.line.centres[k].y, 141);
      }
    }
  }
  testkit::TextScene s = Render("AB", 0, false);
  EdgeGroup2 corner{};
  corner.topLeft = Point{0, 0};
  corner.topRight = corner.rightmost = Point{30, 0};
  corner.bottomRight = corner.bottommost = Point{30, 30};
  corner.bottomLeft = corner.leftmost = Point{0, 30};
  Searcher f;
  EXPECT_FALSE(f.Run(s.frame, corner));
}

TEST(ClassicStringLineSearcherTest, LoneCharacterAndOffAxisPairGiveNoLine) {
  {
    testkit::TextScene s = Render("8", 0, false);
    ASSERT_TRUE(s.ok) << s.error;
    EdgeGroup2 group;
    ASSERT_TRUE(GroupOf(s.frame, s.corners[0], false, group));
    Searcher f;
    EXPECT_FALSE(f.Run(s.frame, group));
  }
  {
    testkit::TextScene s = Render("AB", 50, false);
    ASSERT_TRUE(s.ok) << s.error;
    EdgeGroup2 group;
    ASSERT_TRUE(GroupOf(s.frame, s.corners[0], false, group));
    Searcher f;
    EXPECT_FALSE(f.Run(s.frame, group));
  }
}

TEST(ClassicStringLineSearcherTest, WideGapEndsTheLine) {
  // Five empty slots: beyond the reach of the search, even with long spaces on.
  testkit::TextScene s = Render("ABC     XYZ", 0, false, 20);
  ASSERT_TRUE(s.ok) << s.error;
  EdgeGroup2 group;
  ASSERT_TRUE(GroupOf(s.frame, s.corners[1], false, group));
  Searcher f;
  f.LongSpace(true);
  ASSERT_TRUE(f.Run(s.frame, group));
  EXPECT_EQ(f.line.centreCount, 3u);
  // Two empty slots are bridged with long spaces and are a space; without long spaces the line ends.
  testkit::TextScene t = Render("ABC  XYZ", 0, false, 20);
  ASSERT_TRUE(t.ok) << t.error;
  ASSERT_TRUE(GroupOf(t.frame, t.corners[1], false, group));
  Searcher g;
  g.LongSpace(true);
  ASSERT_TRUE(g.Run(t.frame, group));
  EXPECT_EQ(g.line.centreCount, 6u);
  EXPECT_EQ(g.segments.Count(), 2u);
  EXPECT_EQ(g.line.characterCount, 7u);
  Searcher h;
  ASSERT_TRUE(GroupOf(t.frame, t.corners[1], false, group));
  ASSERT_TRUE(h.Run(t.frame, group));
  EXPECT_EQ(h.line.centreCount, 3u);
}

TEST(ClassicStringLineSearcherTest, OverlongLineFailsWithinTheTables) {
  // 129 characters in a frame wider than the visited map (the map is bounded, the search is not).
  std::string text;
  for (int i = 0; i < 129; ++i) text += static_cast<char>('0' + i % 10);
  testkit::TextScene s = Render(text, 0, false, 12, 4, 1400, 60);
  ASSERT_TRUE(s.ok) << s.error;
  EdgeGroup2 group;
  ASSERT_TRUE(GroupOf(s.frame, s.corners[64], false, group));
  Searcher f;
  f.InsertingSpace(false);
  EXPECT_FALSE(f.Run(s.frame, group));
  // The same line cut to 128 characters is found whole.
  testkit::TextScene t = Render(text.substr(0, 128), 0, false, 12, 4, 1400, 60);
  ASSERT_TRUE(t.ok) << t.error;
  ASSERT_TRUE(GroupOf(t.frame, t.corners[64], false, group));
  Searcher g;
  g.InsertingSpace(false);
  ASSERT_TRUE(g.Run(t.frame, group));
  EXPECT_EQ(g.line.centreCount, 128u);
}

TEST(ClassicStringLineSearcherTest, MinimumLengthAndExcludedGroup) {
  testkit::TextScene s = Render("AB", 0, false);
  ASSERT_TRUE(s.ok) << s.error;
  EdgeGroup2 group;
  ASSERT_TRUE(GroupOf(s.frame, s.corners[0], false, group));
  Searcher f;
  EdgeGroup2 excluded = group;
  excluded.flat = true;
  EXPECT_FALSE(f.Run(s.frame, excluded));
  ASSERT_TRUE(f.Run(s.frame, group, 3));  // min(3, 2) = 2 characters suffice
  EXPECT_EQ(f.line.characterCount, 2u);
}

// A trace's contrast takes over the corner levels a cell shares with the one before: along a walk
// of every kind of move (and standing still) it equals the contrast measured afresh at each cell.
TEST(ClassicStringLineSearcherTest, CellContrastAlongAWalkEqualsAFreshOne) {
  const unsigned w = 96, h = 80;
  std::vector<std::uint16_t> pixels(w * h);
  std::uint32_t state = 7;
  for (std::uint16_t& p : pixels) p = static_cast<std::uint16_t>((state = state * 1103515245u + 12345u) >> 22);
  const GrayImage image{w, h, w, pixels.data(), nullptr};
  for (const int step : {1, 2}) {
    for (const bool stepTwo : {false, true}) {
      EdgeTracer tracer;
      tracer.Place(image, 40, 40, step, ThresholdCalculator::kNoiseReduction);
      LineSearch::CellContrast walked;
      for (int k = 0; k < 400; ++k) {
        switch ((state = state * 1103515245u + 12345u) >> 29) {
          case 0: if (tracer.x + 3 * step < 70) tracer.MoveRight(image); break;
          case 1: if (tracer.x - 3 * step > 20) tracer.MoveLeft(image); break;
          case 2: if (tracer.y + 3 * step < 60) tracer.MoveDown(image); break;
          case 3: if (tracer.y - 3 * step > 20) tracer.MoveUp(image); break;
          case 4: tracer.Place(image, 20 + static_cast<int>(state % 40), 20 + static_cast<int>(state % 30), step,
                               ThresholdCalculator::kNoiseReduction);
                  break;
          default: break;  // stays on its cell
        }
        LineSearch::CellContrast fresh;
        ASSERT_EQ(walked.At(image, tracer, step, stepTwo), fresh.At(image, tracer, step, stepTwo))
            << "step " << step << (stepTwo ? " smoothed" : "") << ", move " << k;
      }
    }
  }
}

TEST(ClassicStringLineSearcherTest, ExtendStringLinesMovesEndsByOnePitch) {
  Point centres[3] = {{10, 20}, {40, 23}, {70, 26}};
  StringLine seg{};
  seg.start = centres[0];
  seg.end = centres[2];
  seg.characterCount = 3;
  StringLine storage[2] = {seg, seg};
  StackInterface<StringLine> segs = StackInterface<StringLine>::Over(storage, 2);
  StringLine whole = seg;
  EXPECT_FALSE(ExtendStringLines(segs, whole));  // empty stack: nothing changes
  EXPECT_EQ(whole.start, seg.start);
  segs.Push(seg);
  ASSERT_TRUE(ExtendStringLines(segs, whole));
  EXPECT_EQ(whole.start, (Point{-20, 17}));
  EXPECT_EQ(whole.end, (Point{100, 29}));
  EXPECT_EQ(segs[0].start, (Point{-20, 17}));
}

}  // namespace
}  // namespace string_line_searcher_test
}  // namespace DEC2DZarn
