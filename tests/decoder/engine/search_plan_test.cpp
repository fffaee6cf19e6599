// The search plan's answer protocol and its bounded pool, on synthetic frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "doubles.h"
#include "engine/dec2d_api.h"
#include "engine/two_dimension_decoder.h"
#include "fake_settings.h"
#include "grating.h"
#include "support/scene.h"

namespace enginetest {
namespace search_plan_test {
namespace {


struct Script {
  std::vector<bool> answers;  // the callback's answers in turn; true after the list runs out
  int calls = 0;
};

bool Answer(void* context, const tagDecodedLabel*) {
  Script& s = *static_cast<Script*>(context);
  const bool a = s.calls < static_cast<int>(s.answers.size()) ? s.answers[s.calls] : true;
  ++s.calls;
  return a;
}

void Square(testkit::Frame& frame, int cx, int cy, int size) {
  for (int y = cy - size / 2; y < cy + size / 2; ++y)
    for (int x = cx - size / 2; x < cx + size / 2; ++x) frame.pixels[y * frame.width + x] = 150;
}

struct Case {
  const char* name;
  bool qrReads;            // the QR double decodes every region it is offered
  int barStatus;           // the bar double's status: 1 = a symbol seen and not decoded
  std::vector<bool> answers;
  int want;                // DEC2D_Main's result
  bool farSquareOffered;   // the search went on to the last square
  int wantState;
};

// A grating of even bars, half of each period dark, turned `degrees`, under a light falling off to one side.
testkit::Frame LitGrating(double period, double degrees, int wide, int high) {
  testkit::Frame frame = testkit::Blank(0, wide, high);
  for (int y = 0; y < high; ++y)
    for (int x = 0; x < wide; ++x) {
      const int covered = GratingCover(x, y, period, 0.5, degrees);
      const int light = 820 - 200 * x / wide;
      frame.pixels[static_cast<std::size_t>(x + y * wide)] =
          static_cast<std::uint16_t>(light - (light - 120) * covered / 16);
    }
  return frame;
}

// A square at the centre, a Code 128 above it and a square far out in the corner.
testkit::Scene ProtocolScene() {
  testkit::SceneOptions o;
  o.symbology = BARCODE_CODE128;
  o.data = "PROTOCOL1234";
  o.module = 2;
  o.bar_height = 20;
  o.centre_y = 150;
  o.blur = 0.6;
  testkit::Scene scene = testkit::RenderScene(o);
  if (scene.ok) {
    Square(scene.frame, 320, 240, 30);
    Square(scene.frame, 560, 420, 40);
  }
  return scene;
}

TEST(SearchPlan, AnswerProtocol) {
  testkit::Scene scene = ProtocolScene();
  ASSERT_TRUE(scene.ok) << scene.error;

  const Case cases[] = {
      {"label taken at once", true, 0, {true}, 1, false, 0},
      {"refused, then taken", true, 0, {false, true}, 1, true, 0},
      {"all refused", true, 0, {false, false, false, false}, 0, true, 0},
      {"undecodable bar ends the image", false, 1, {}, 0, false, 1},
      {"a refusal lets the search go on", true, 1, {false, false, false, false}, 0, true, 0},
  };
  for (const Case& c : cases) {
    FakeSettings settings;
    settings.Set<std::int32_t>(settings.search.codeSearchMode, 1);
    settings.Set<std::uint8_t>(settings.search.step, 1);
    settings.On(settings.code128.read);
    settings.On(settings.qr.qrCode);
    auto decoder = std::make_unique<TwoDimensionDecoder>(settings);
    LinearDouble linear;
    linear.status = c.barStatus;
    RegionDouble qr;
    qr.answer = c.qrReads;
    decoder->InstallDecoders(
        DecoderSlots{&linear, nullptr, nullptr, HandleOrder(&qr, nullptr, nullptr, nullptr, nullptr)});
    Script script{c.answers};
    DEC2D_ImplementFormatter(decoder.get(), &script, 0, 0, Answer);
    testkit::Frame frame = scene.frame;
    const int result = DEC2D_Main(decoder.get(), 640, 479, 640, frame.pixels.data(), nullptr);
    EXPECT_EQ(result != 0, c.want != 0) << c.name;
    bool far = false;
    for (const Region& r : qr.offered) far = far || r.corner[0].x > 500;
    EXPECT_EQ(far, c.farSquareOffered) << c.name;
    EXPECT_EQ(decoder->codeSearcher.resultState, c.wantState) << c.name;
    // The bar is met on block ring 1: an undecodable one counts only on the first block rings.
    if (c.barStatus == 1) {
      ASSERT_EQ(linear.rings.size(), 1u) << c.name;
      EXPECT_LT(linear.rings[0], 2) << c.name;
    }
  }
}

// A stacked symbol seen and not read ends no search, where an unread bar field in the first block
// rings does: the squares beyond it are still offered, and the search reports it once it read nothing.
TEST(SearchPlan, StackedSymbolSeenEndsNoSearch) {
  testkit::Scene scene = ProtocolScene();
  ASSERT_TRUE(scene.ok) << scene.error;
  FakeSettings settings;
  settings.Set<std::int32_t>(settings.search.codeSearchMode, 1);
  settings.Set<std::uint8_t>(settings.search.step, 1);
  settings.On(settings.code128.read);
  settings.On(settings.pdf.pdf417);
  settings.On(settings.qr.qrCode);
  auto decoder = std::make_unique<TwoDimensionDecoder>(settings);
  LinearDouble linear;
  StackDouble stacked;
  stacked.seen = 1;
  RegionDouble qr;
  decoder->InstallDecoders(
      DecoderSlots{&linear, &stacked, nullptr, HandleOrder(&qr, nullptr, nullptr, nullptr, nullptr)});
  Script script{{}};
  DEC2D_ImplementFormatter(decoder.get(), &script, 0, 0, Answer);
  testkit::Frame frame = scene.frame;
  EXPECT_EQ(DEC2D_Main(decoder.get(), 640, 479, 640, frame.pixels.data(), nullptr), 0);
  ASSERT_FALSE(stacked.offered.empty());
  bool far = false;
  for (const Region& r : qr.offered) far = far || r.corner[0].x > 500;
  EXPECT_TRUE(far);
  EXPECT_EQ(decoder->codeSearcher.resultState, 1);
}

// With product-key reading on, a 15-character Code 128 label gets a second, painted search; when the
// painting finds no key text the label is dropped. Other labels are kept with result 1.
TEST(SearchPlan, ProductKeyRetry) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_CODE128;
  o.data = "KEY0123456789AB";
  o.module = 2;
  o.bar_height = 20;
  o.blur = 0.6;
  testkit::Scene scene = testkit::RenderScene(o);
  ASSERT_TRUE(scene.ok) << scene.error;
  struct Row {
    std::string text;
    int want;
    unsigned labelLength;
  } rows[] = {{"KEY0123456789AB", 0, 0}, {"SHORTER", 1, 7}};
  for (const Row& r : rows) {
    FakeSettings settings;
    settings.Set<std::int32_t>(settings.search.codeSearchMode, 1);
    settings.On(settings.code128.read);
    settings.On(settings.ocrSearch.productKey);
    auto decoder = std::make_unique<TwoDimensionDecoder>(settings);
    LinearDouble linear;
    linear.answer = 1;
    linear.text = r.text;
    decoder->InstallDecoders(DecoderSlots{&linear, nullptr, nullptr, {}});
    Script script{{true}};
    DEC2D_ImplementFormatter(decoder.get(), &script, 0, 0, Answer);
    tagDecodeOption option{};
    option.searchMode = kSearchHandy;
    option.searchStep = 1;
    testkit::Frame frame = scene.frame;
    EXPECT_EQ(decoder->Main(640, 479, 640, frame.pixels.data(), &option, nullptr), r.want) << r.text;
    EXPECT_EQ(decoder->label.DataLength(), r.labelLength) << r.text;
    EXPECT_FALSE(decoder->codeSearcher.productKeyRepaint);
  }
}

// With a dot-printed OCR G2 slot the string searcher reads at the tracer positions of the image and,
// once per image, of the filtered copies.
TEST(SearchPlan, FilterPassFeedsTheStringSearcher) {
  struct Strings : StringSearcher {
    mutable int plain = 0, filtered[4] = {0, 0, 0, 0};
    void Initialize() override {}
    bool Start(int number, const GrayImage&, const EdgeTracer&, bool, bool isFiltered, unsigned,
               DecodedLabel&) const override {
      if (isFiltered) {
        ++filtered[number & 3];
      } else {
        ++plain;
      }
      return false;
    }
  } strings;
  testkit::Frame frame = testkit::Blank(800);
  Square(frame, 320, 240, 30);
  Square(frame, 200, 150, 30);
  FakeSettings settings;
  settings.On(settings.ocrG2Slots.read[0], settings.ocrG2Slots.isDot[0], settings.ocrSearch.g2Filter[0],
              settings.ocrSearch.g2Filter[2]);
  settings.Set<std::int32_t>(settings.ocrG2Slots.filterRight, 639);
  settings.Set<std::int32_t>(settings.ocrG2Slots.filterBottom, 479);
  auto decoder = std::make_unique<TwoDimensionDecoder>(settings);
  decoder->codeSearcher.readers.stringSearcher = &strings;
  tagDecodeOption option{};
  option.searchMode = kSearchHandy;
  option.searchStep = 1;
  EXPECT_EQ(decoder->Main(640, 479, 640, frame.pixels.data(), &option, nullptr), 0);
  EXPECT_GT(strings.plain, 0);
  EXPECT_GT(strings.filtered[1], 0);
  EXPECT_EQ(strings.filtered[2], 0);  // the second filter is off
  EXPECT_GT(strings.filtered[3], 0);
}

// The ring walk's cell measures serve the OCR searches that run within the search, and serve
// nothing once DEC2D_Main has returned: a reading of another frame in the same buffer must measure
// its own cells, not find the last frame's.
TEST(SearchPlan, MeasuresServeOnlyWithinTheSearch) {
  struct Strings : StringSearcher {
    const MeasureMap* map = nullptr;
    mutable int served = 0, calls = 0;
    void Initialize() override {}
    bool Start(int, const GrayImage& image, const EdgeTracer&, bool, bool isFiltered, unsigned step,
               DecodedLabel&) const override {
      if (isFiltered) return false;
      ++calls;
      served += map->Serves(image, static_cast<int>(step), ThresholdCalculator::kNoiseReduction) ? 1 : 0;
      return false;
    }
  } strings;
  testkit::Frame frame = testkit::Blank(800);
  Square(frame, 320, 240, 30);
  FakeSettings settings;
  settings.On(settings.ocrG2Slots.read[0]);
  auto decoder = std::make_unique<TwoDimensionDecoder>(settings);
  strings.map = &decoder->codeSearcher.measureMap;
  decoder->codeSearcher.readers.stringSearcher = &strings;
  tagDecodeOption option{};
  option.searchMode = kSearchHandy;
  option.searchStep = 1;
  EXPECT_EQ(decoder->Main(640, 479, 640, frame.pixels.data(), &option, nullptr), 0);
  ASSERT_GT(strings.calls, 0);
  EXPECT_EQ(strings.served, strings.calls);
  const GrayImage image{640, 479, 640, frame.pixels.data(), nullptr};
  EXPECT_FALSE(decoder->codeSearcher.measureMap.Serves(image, 1, ThresholdCalculator::kNoiseReduction));
}

// An empty pool with an empty free list starts no new contour.
TEST(SearchPlan, SpentPoolStartsNothing) {
  FakeSettings settings;
  tagDecodeOption option{};
  Formatter formatter{&settings, nullptr, 0, 0, nullptr};
  DecodedLabel label;
  AbsentDecodersForTest absent;
  auto searcher = std::make_unique<CodeSearcher>(option, settings, formatter, label, absent.Slots());
  std::vector<std::uint16_t> pixels(200 * 200, 800);
  for (int y = 0; y < 200; ++y)
    for (int x = 100; x < 200; ++x) pixels[y * 200 + x] = 100;
  const GrayImage image{200, 200, 200, pixels.data(), nullptr};
  searcher->Initialize(image, 1);
  EdgeTracer tracer;
  tracer.Place(image, 99, 100, 1, ThresholdCalculator::kNoiseReduction);
  ASSERT_NE(tracer.pattern, 0);
  ASSERT_NE(tracer.pattern, 15);
  auto current = std::make_unique<ScanMap>(), next = std::make_unique<ScanMap>();
  current->Reset(100, 100, 1);
  next->Reset(100, 100, 17);
  searcher->searcherPoolUsed = CodeSearcher::kSearcherPoolSize;
  EXPECT_FALSE(searcher->StartOnEdgeTracer(image, tracer, *current, *next));
  EXPECT_EQ(searcher->searcherPoolUsed, CodeSearcher::kSearcherPoolSize);
  searcher->searcherPoolUsed = 0;
  searcher->StartOnEdgeTracer(image, tracer, *current, *next);
  EXPECT_EQ(searcher->searcherPoolUsed, 1u);
}

// Over a grating every ring crossing starts a contour that runs on to the frame's edge. With no dot or
// text family on, postal or not, crossings inside one start none (no ring crossing sees a postal
// symbol's bars as a grating); with DotCode on (dot rows are such runs) each starts its contour. A
// symbol's region is offered either way.
TEST(SearchPlan, GratingCrossingsStartNoContours) {
  struct Grating {
    const char* name;
    double period, degrees;
  } gratings[] = {{"3 px", 3, 90}, {"3 px turned", 3, 37}, {"4 px turned", 4, 37}, {"4 px", 4, 0}};
  constexpr int kWide = 640, kHigh = 480;
  // Contours started (the searchers the pool handed out) and regions offered to the QR double.
  // other: 0 the symbol families alone, 1 a postal family too (gratings skipped as well), 2 DotCode too
  // (its dot rows can be such runs: every crossing starts its contour).
  auto search = [&](testkit::Frame& frame, int other, unsigned& offered) {
    FakeSettings settings;
    settings.Set<std::int32_t>(settings.search.codeSearchMode, 1);
    settings.On(settings.code128.read);
    settings.On(settings.qr.qrCode);
    if (other == 1) settings.On(settings.postalPostnet.read);
    if (other == 2) settings.On(settings.dotCode.read);
    auto decoder = std::make_unique<TwoDimensionDecoder>(settings);
    LinearDouble linear;
    RegionDouble qr;
    decoder->InstallDecoders(DecoderSlots{&linear, nullptr, nullptr, HandleOrder(&qr, nullptr, nullptr, nullptr, nullptr)});
    DEC2D_Main(decoder.get(), static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height - 1),
               static_cast<unsigned>(frame.width), frame.pixels.data(), nullptr);
    offered = static_cast<unsigned>(qr.offered.size());
    return decoder->codeSearcher.searcherPoolUsed;
  };
  for (const Grating& g : gratings) {
    const testkit::Frame frame = LitGrating(g.period, g.degrees, kWide, kHigh);
    unsigned offered = 0;
    testkit::Frame copy = frame;
    const unsigned skipped = search(copy, 0, offered);
    copy = frame;
    const unsigned postal = search(copy, 1, offered);
    copy = frame;
    const unsigned started = search(copy, 2, offered);
    EXPECT_LT(3 * skipped, 2 * started) << g.name << ": " << skipped << " of " << started;
    EXPECT_LT(3 * postal, 2 * started) << g.name << " with postal: " << postal << " of " << started;
  }
  testkit::SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.data = "GRATING RULE 0123456789";
  o.module = 4;
  o.angle = 12;
  o.blur = 0.8;
  o.noise = 8;
  testkit::Scene scene = testkit::RenderScene(o);
  ASSERT_TRUE(scene.ok) << scene.error;
  unsigned offered[3] = {0, 0, 0};
  for (const int other : {0, 1, 2}) {
    testkit::Frame copy = scene.frame;
    search(copy, other, offered[other]);
  }
  EXPECT_GT(offered[0], 0u);
  EXPECT_EQ(offered[0], offered[1]);
  EXPECT_EQ(offered[0], offered[2]);
}

// A small QR symbol, turned a little, searched after a hostile frame to show the next image's own budget.
testkit::Scene SmallQr(const char* data) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.data = data;
  o.module = 4;
  o.angle = 12;
  o.blur = 0.8;
  o.noise = 8;
  return testkit::RenderScene(o);
}

// A large QR symbol (400 characters and a tail) at 4 px a module, turned 8 degrees and blurred; its ink
// at level `dark` where given (a faint symbol), else the kit's.
testkit::Scene LargeQr(const char* tail, double noise, int dark = -1) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.data = std::string(400, 'Q') + tail;
  o.module = 4;
  o.angle = 8;
  o.blur = 0.8;
  o.noise = noise;
  if (dark >= 0) o.dark = dark;
  return testkit::RenderScene(o);
}

// A search with only symbol families on (its walk bounded), or with a postal family too.
struct WalkSearch {
  FakeSettings settings;
  LinearDouble linear;
  RegionDouble qr;
  std::unique_ptr<TwoDimensionDecoder> decoder;
  explicit WalkSearch(bool postal, bool dots = false) {
    settings.Set<std::int32_t>(settings.search.codeSearchMode, 1);
    settings.On(settings.code128.read);
    settings.On(settings.qr.qrCode);
    if (postal) settings.On(settings.postalPostnet.read);
    if (dots) settings.On(settings.dotCode.read);
    decoder = std::make_unique<TwoDimensionDecoder>(settings);
    decoder->InstallDecoders(
        DecoderSlots{&linear, nullptr, nullptr, HandleOrder(&qr, nullptr, nullptr, nullptr, nullptr)});
  }
  void Run(const testkit::Frame& frame) {
    testkit::Frame copy = frame;
    DEC2D_Main(decoder.get(), static_cast<unsigned>(copy.width), static_cast<unsigned>(copy.height - 1),
               static_cast<unsigned>(copy.width), copy.pixels.data(), nullptr);
  }
  const CodeSearcher& searcher() const { return decoder->codeSearcher; }
  std::int32_t Limit() const {
    return CodeSearcher::kBarrenGroups + CodeSearcher::kBarrenPerFeeding * searcher().feedingGroups;
  }
};

// Over a grating, contours walked in from outside it run on to the frame's edge and never close.
// With only symbol families on, and with the postal families besides them (a postal symbol's bars
// close), the cells an image walks on contours not yet closed are bounded; with DotCode on they are
// not. The next image gets its own: a QR
// symbol searched after a grating is offered as in a fresh search.
TEST(SearchPlan, ContoursThatNeverCloseEndTheWalk) {
  constexpr int kWide = 640, kHigh = 480;
  auto open = [](WalkSearch& search, const testkit::Frame& frame) {
    search.Run(frame);
    return CodeSearcher::kOpenContourCells - search.searcher().openCellsLeft;
  };
  // One contour more may run past the budget before the walk ends: a few frame widths at most.
  constexpr std::int32_t kOneContour = 4 * kWide;
  const testkit::Scene scene = SmallQr("WALK BUDGET 0123456789");
  ASSERT_TRUE(scene.ok) << scene.error;
  auto fresh = std::make_unique<WalkSearch>(false);
  open(*fresh, scene.frame);
  const std::size_t offered = fresh->qr.offered.size();
  ASSERT_GT(offered, 0u);
  struct Grating {
    const char* name;
    double period, degrees;
  } const gratings[] = {{"3 px", 3, 90}, {"4 px turned", 4, 37}, {"6 px turned", 6, 37}, {"10 px turned", 10, 37}};
  for (const Grating& g : gratings) {
    const testkit::Frame frame = LitGrating(g.period, g.degrees, kWide, kHigh);
    auto bounded = std::make_unique<WalkSearch>(false);
    auto postal = std::make_unique<WalkSearch>(true);
    auto dots = std::make_unique<WalkSearch>(false, true);
    const std::int32_t walked = open(*bounded, frame), withPostal = open(*postal, frame);
    const std::int32_t unbounded = open(*dots, frame);
    EXPECT_GE(walked, CodeSearcher::kOpenContourCells) << g.name << ": the grating spends the budget";
    EXPECT_LT(walked, CodeSearcher::kOpenContourCells + kOneContour) << g.name;
    // A postal symbol's bars close: the budget holds with the postal families on too.
    EXPECT_LT(withPostal, CodeSearcher::kOpenContourCells + kOneContour) << g.name << " with postal";
    EXPECT_GT(unbounded, 2 * CodeSearcher::kOpenContourCells) << g.name;
    bounded->qr.offered.clear();
    open(*bounded, scene.frame);
    EXPECT_EQ(bounded->qr.offered.size(), offered) << g.name << ": the QR symbol after it";
  }
}

// Rings of `ring` pixels tiled over the frame, bullseyes `gap` pixels apart: every ring closes into
// a group that looks squarish enough to offer.
testkit::Frame RingField(int ring, int rings, int gap, int wide, int high) {
  testkit::Frame frame = testkit::Blank(0, wide, high);
  const int radius = ring * rings, period = 2 * radius + gap;
  for (int y = 0; y < high; ++y)
    for (int x = 0; x < wide; ++x) {
      const int dx = x % period - period / 2, dy = y % period - period / 2;
      const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
      const bool dark = d < radius && static_cast<int>(d / ring) % 2 == 0;
      frame.pixels[static_cast<std::size_t>(x + y * wide)] = dark ? 150 : 800;
    }
  return frame;
}

// A field of rings closes a group at nearly every tile, each handed to the decoders in vain. With only
// symbol families on, an image hands them a bounded number of such groups and then walks no further
// contour; so with a postal family on too (its long, low groups are offered on the way through the
// symbol decoders, which take no more); with DotCode on (its dots give no budget) they are. The next image gets its own: a QR symbol searched
// after the rings is offered as in a fresh search.
TEST(SearchPlan, FruitlessGroupsEndTheWalk) {
  constexpr int kWide = 640, kHigh = 480;
  auto tries = [](WalkSearch& search, const testkit::Frame& frame) {
    search.Run(frame);
    return CodeSearcher::kFruitlessGroupTries - search.searcher().groupTriesLeft;
  };
  const testkit::Scene scene = SmallQr("GROUP BUDGET 0123456789");
  ASSERT_TRUE(scene.ok) << scene.error;
  auto fresh = std::make_unique<WalkSearch>(false);
  tries(*fresh, scene.frame);
  const std::size_t offered = fresh->qr.offered.size();
  ASSERT_GT(offered, 0u);
  struct Field {
    const char* name;
    int ring, rings, gap;
  } const fields[] = {{"2 px rings", 2, 6, 4}, {"3 px rings", 3, 6, 6}, {"5 px rings", 5, 5, 10}};
  for (const Field& f : fields) {
    const testkit::Frame frame = RingField(f.ring, f.rings, f.gap, kWide, kHigh);
    auto bounded = std::make_unique<WalkSearch>(false);
    auto postal = std::make_unique<WalkSearch>(true);
    auto dots = std::make_unique<WalkSearch>(false, true);
    EXPECT_EQ(tries(*bounded, frame), CodeSearcher::kFruitlessGroupTries) << f.name << ": the rings spend the budget";
    tries(*postal, frame);
    tries(*dots, frame);
    EXPECT_LE(bounded->qr.offered.size(), static_cast<std::size_t>(CodeSearcher::kFruitlessGroupTries)) << f.name;
    EXPECT_LE(postal->qr.offered.size(), static_cast<std::size_t>(CodeSearcher::kFruitlessGroupTries)) << f.name;
    EXPECT_TRUE(bounded->searcher().groupReadersSpent) << f.name;
    EXPECT_TRUE(postal->searcher().groupReadersSpent) << f.name << ": the walk ends with postal on too";
    EXPECT_GT(dots->qr.offered.size(), static_cast<std::size_t>(CodeSearcher::kFruitlessGroupTries)) << f.name;
    bounded->qr.offered.clear();
    tries(*bounded, scene.frame);
    EXPECT_EQ(bounded->qr.offered.size(), offered) << f.name << ": the QR symbol after it";
  }
}

// Speckle closes thousands of contours that give the decoders nothing to try, a symbol's modules
// some ten for each that gives them something. With only symbol families on (postal ones too), the walk
// ends once such barren contours pass their budget; with DotCode on it walks them all. A large QR
// symbol stays well inside the budget, and the next image gets its own.
TEST(SearchPlan, BarrenContoursEndTheWalk) {
  constexpr int kWide = 640, kHigh = 480;
  // Pixels of dark and light at random, half of each, `size` pixels a speck.
  auto speckle = [&](int size, unsigned seed) {
    testkit::Frame frame = testkit::Blank(0, kWide, kHigh);
    std::uint32_t state = seed;
    for (int y = 0; y < kHigh; y += size)
      for (int x = 0; x < kWide; x += size) {
        state = state * 1664525u + 1013904223u;
        const std::uint16_t level = (state >> 16) & 1u ? 160 : 840;
        for (int v = y; v < y + size && v < kHigh; ++v)
          for (int u = x; u < x + size && u < kWide; ++u) frame.pixels[static_cast<std::size_t>(u + v * kWide)] = level;
      }
    return frame;
  };
  const testkit::Scene scene = LargeQr("BARREN", 8);
  ASSERT_TRUE(scene.ok) << scene.error;
  auto fresh = std::make_unique<WalkSearch>(false);
  fresh->Run(scene.frame);
  const std::size_t offered = fresh->qr.offered.size();
  ASSERT_GT(offered, 0u);
  EXPECT_FALSE(fresh->searcher().BarrenSpent());
  EXPECT_LT(3 * fresh->searcher().barrenGroups, fresh->Limit()) << "the symbol's modules";
  // One-pixel specks: a two-pixel speck field feeds the decoders a group for some twelve barren ones,
  // as a symbol's modules do, and is left to the decoders' own budgets.
  struct Ground {
    const char* name;
    unsigned seed;
  } const grounds[] = {{"seed 8", 8}, {"seed 29", 29}};
  for (const Ground& g : grounds) {
    const testkit::Frame frame = speckle(1, g.seed);
    auto bounded = std::make_unique<WalkSearch>(false);
    auto dots = std::make_unique<WalkSearch>(false, true);
    bounded->Run(frame);
    dots->Run(frame);
    EXPECT_TRUE(bounded->searcher().BarrenSpent()) << g.name;
    // The walk ends at the contour that passed the budget (or the other piece of its cell).
    EXPECT_LE(bounded->searcher().barrenGroups, bounded->Limit() + 2) << g.name;
    EXPECT_GT(dots->searcher().barrenGroups, 2 * dots->Limit()) << g.name;
    bounded->qr.offered.clear();
    bounded->Run(scene.frame);
    EXPECT_EQ(bounded->qr.offered.size(), offered) << g.name << ": the QR symbol after it";
  }
}

// A mottled ground closes hundreds of faint contours that give the decoders nothing to try. With only
// symbol families on (postal ones too), the walk ends once they pass their budget; with DotCode on it
// walks them all. A faint QR symbol, whose modules close faint contours too, stays well inside the budget and reads.
TEST(SearchPlan, FaintBarrenContoursEndTheWalk) {
  const testkit::Scene scene = LargeQr("FAINT", 6, 620);
  ASSERT_TRUE(scene.ok) << scene.error;
  auto fresh = std::make_unique<WalkSearch>(false);
  fresh->Run(scene.frame);
  const std::size_t offered = fresh->qr.offered.size();
  ASSERT_GT(offered, 0u);
  EXPECT_GT(fresh->searcher().faintBarrenGroups, 0) << "the symbol's faint modules";
  EXPECT_LT(4 * fresh->searcher().faintBarrenGroups, CodeSearcher::kFaintBarrenGroups);
  struct Ground {
    const char* name;
    int level;
    double mottle, grain;
    std::uint32_t seed;
  } const grounds[] = {{"fine", 500, 200, 3, 30}, {"fine, lighter", 620, 200, 3, 31}};
  for (const Ground& g : grounds) {
    testkit::SceneOptions go;
    go.background = g.level;
    go.ground_mottle = g.mottle;
    go.ground_grain = g.grain;
    go.gradient = 0.2;
    go.noise = 12;
    go.blur = 0.8;
    go.seed = g.seed;
    std::vector<float> image;
    testkit::DrawGround(go, image);
    testkit::Frame frame;
    testkit::FinishFrame(go, image, frame);
    auto bounded = std::make_unique<WalkSearch>(false);
    auto dots = std::make_unique<WalkSearch>(false, true);
    bounded->Run(frame);
    dots->Run(frame);
    EXPECT_TRUE(bounded->searcher().FaintBarrenSpent()) << g.name;
    EXPECT_FALSE(bounded->searcher().BarrenSpent()) << g.name << ": the faint ones end it";
    // The walk ends at the contour that passed the budget (or the other piece of its cell).
    EXPECT_LE(bounded->searcher().faintBarrenGroups, CodeSearcher::kFaintBarrenGroups + 2) << g.name;
    EXPECT_GT(dots->searcher().faintBarrenGroups, CodeSearcher::kFaintBarrenGroups + 16) << g.name;
    bounded->qr.offered.clear();
    bounded->Run(scene.frame);
    EXPECT_EQ(bounded->qr.offered.size(), offered) << g.name << ": the QR symbol after it";
  }
}

}  // namespace
}  // namespace search_plan_test
}  // namespace enginetest
