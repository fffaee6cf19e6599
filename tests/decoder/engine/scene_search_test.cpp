// The code search on camera-like scenes: where the searchers put their candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdlib>
#include <fstream>
#include <string>
#include <random>

#include "doubles.h"
#include "engine/dec2d_api.h"
#include "engine/two_dimension_decoder.h"
#include "fake_settings.h"
#include "imagefile/load_frame.h"
#include "support/alloc_counter.h"
#include "support/scene.h"

namespace enginetest {
namespace scene_search_test {
namespace {


struct Engine {
  FakeSettings settings;
  std::unique_ptr<TwoDimensionDecoder> decoder;
  LinearDouble linear;
  RegionDouble qr, aztec;
  LPatternDouble dataMatrix;
  MatrixDouble matrix;
  StackDouble pdf;
  DotDouble dot;
  explicit Engine(unsigned mode) {
    settings.Set<std::int32_t>(settings.search.codeSearchMode, static_cast<std::int32_t>(mode));
    settings.Set<std::uint8_t>(settings.search.step, 1);
    decoder = std::make_unique<TwoDimensionDecoder>(settings);
    aztec.symbology = SYMBOLOGY_AZTEC;
    qr.letter = 'Q';
    aztec.letter = 'A';
    CallLog().clear();
    // The doubles' records are reserved up front, so they allocate nothing while decoding.
    CallLog().reserve(4096);
    for (auto* v : {&linear.offered, &qr.offered, &aztec.offered, &pdf.offered}) v->reserve(1024);
    linear.rings.reserve(1024);
    linear.averagedAllowed.reserve(1024);
    linear.dataBarOnlyAt.reserve(1024);
    linear.lineVoteAt.reserve(1024);
    linear.postalOnlyAt.reserve(1024);
    matrix.lines.reserve(4096);
    dataMatrix.offered.reserve(1024);
    aztec.preCheck = true;
    decoder->InstallDecoders(
        DecoderSlots{&linear, &pdf, nullptr, HandleOrder(&qr, &aztec, &dataMatrix, &matrix, &dot)});
  }
  int Run(testkit::Frame& frame) {
    return DEC2D_Main(decoder.get(), static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height - 1),
                      static_cast<unsigned>(frame.width), frame.pixels.data(), nullptr);
  }
};

// Where a found bar region lies against the symbol's truth: the largest distance of the symbol's
// corners from the region's two long sides, and how far the region reaches past each end of the
// symbol along the reading axis.
struct Fit {
  double across = 1e9;
  double before = -1e9, after = -1e9;
};

Fit Measure(const Region& r, const testkit::Scene& scene) {
  Fit best;
  const testkit::Point* t = scene.corners.data();
  const double ux = t[1].x - t[0].x, uy = t[1].y - t[0].y, len = std::hypot(ux, uy);
  const double ax = ux / len, ay = uy / len;  // reading axis
  for (int shift : {0, 2}) {
    auto corner = [&](int i) { return r.corner[(i + shift) & 3]; };
    // Distance of a truth corner from the region's side through corners i and j.
    auto off = [&](const testkit::Point& q, int i, int j) {
      const Point a = corner(i), b = corner(j);
      const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
      return l == 0 ? 1e9 : std::fabs((q.x - a.x) * dy - (q.y - a.y) * dx) / l;
    };
    const double across = std::max(std::max(off(t[0], 0, 1), off(t[1], 0, 1)), std::max(off(t[3], 3, 2), off(t[2], 3, 2)));
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < 4; ++i) {
      const double along = (corner(i).x - t[0].x) * ax + (corner(i).y - t[0].y) * ay;
      lo = std::min(lo, along);
      hi = std::max(hi, along);
    }
    if (across < best.across) best = Fit{across, -lo, hi - len};
  }
  return best;
}

testkit::SceneOptions Code128(double angle, std::uint32_t seed) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_CODE128;
  o.data = "ABCDEFGHIJ0123456789";
  o.module = 2;
  o.bar_height = 30;
  o.angle = angle;
  o.blur = 0.6;
  o.noise = 8;
  o.gradient = 0.2;
  o.seed = seed;
  return o;
}

// The bar region hugs the bars across and reaches past each end into the quiet zone by the outer
// edge search's run of bar-free positions.
TEST(SceneSearch, Code128RegionCorners) {
  std::mt19937 rng(11);
  int good = 0;
  const int trials = 200;
  for (int trial = 0; trial < trials; ++trial) {
    testkit::SceneOptions o = Code128(std::uniform_real_distribution<double>(-180, 180)(rng), trial + 1u);
    testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    Engine engine(kSearchHandy);
    engine.settings.On(engine.settings.code128.read);
    engine.Run(scene.frame);
    // The bar ends are found to one step of the height walk (2 px at the bar probe's first step).
    const double tolerance = std::max(4.0, 1.5 * o.module) + 2;
    bool found = false;
    for (const Region& r : engine.linear.offered) {
      const Fit f = Measure(r, scene);
      found = found || (f.across <= tolerance && f.before >= -tolerance && f.after >= -tolerance &&
                        f.before <= 40 * o.module && f.after <= 40 * o.module);
    }
    if (!found && getenv("ENGINE_DEBUG")) {
      std::printf("trial %d angle %.1f offers %zu\n", trial, o.angle, engine.linear.offered.size());
      for (const Region& r : engine.linear.offered) {
        const Fit f = Measure(r, scene);
        std::printf("  across %.1f before %.1f after %.1f\n", f.across, f.before, f.after);
      }
    }
    good += found ? 1 : 0;
  }
  EXPECT_GE(good * 100, 95 * trials);
}

// A photograph of print that holds no symbol (corpus falsepositives-1/15.png): with a postal family on,
// the search around seeds passes over sections through short bar ends, as a 4-state symbol's turned
// bars show them, and finds fields there that no linear symbol is. They go to the postal decoder alone:
// the linear decoders are offered no more fields than with no postal family on (skipped without the
// test data). A linear symbol turned as far still goes to them.
TEST(SceneSearch, FieldsFoundOverShortBarEndsGoToThePostalDecoderAlone) {
  const char* env = std::getenv("READERD_TESTDATA");
  const std::string picture = std::string(env != nullptr ? env : "../shared/testdata") + "/corpus/falsepositives-1/15.png";
  if (!std::ifstream(picture)) GTEST_SKIP() << "no photographs at " << picture;
  std::vector<std::uint16_t> frame;
  ASSERT_TRUE(imagefile::LoadFrame(picture, frame));
  std::size_t linear[2] = {0, 0}, postalOnly = 0;
  for (const bool postal : {false, true}) {
    SearcherFixture f;
    f.option.windowValid = false;
    f.settings.On(f.settings.code128.read, f.settings.pdf.pdf417);
    if (postal) f.settings.On(f.settings.postalIntelligentMail.read);
    std::vector<std::uint16_t> copy = frame;
    const GrayImage image{imagefile::kWidth, imagefile::kHeight, imagefile::kWidth, copy.data(), nullptr};
    f.searcher->Initialize(image, 1);
    f.searcher->StartPart(image);
    for (std::size_t i = 0; i < f.bar.offered.size(); ++i) {
      if (f.bar.postalOnlyAt[i]) {
        ++postalOnly;
      } else {
        ++linear[postal ? 1 : 0];
      }
    }
  }
  EXPECT_GT(postalOnly, 0u) << "the postal search finds fields over short bar ends";
  EXPECT_LE(linear[1], linear[0]);
  // A Code 128 turned as far, its bars whole, still goes to every decoder with a postal family on.
  for (const double angle : {45.0, 135.0}) {
    testkit::Scene scene = testkit::RenderScene(Code128(angle, 3));
    ASSERT_TRUE(scene.ok) << scene.error;
    Engine engine(kSearchHandy);
    engine.settings.On(engine.settings.code128.read, engine.settings.postalIntelligentMail.read);
    engine.Run(scene.frame);
    EXPECT_FALSE(engine.linear.offered.empty()) << angle;
    for (std::size_t i = 0; i < engine.linear.postalOnlyAt.size(); ++i) EXPECT_FALSE(engine.linear.postalOnlyAt[i]) << angle;
  }
}

TEST(SceneSearch, Code128CutByTheBorderLooksCutOff) {
  testkit::SceneOptions o = Code128(0, 5);
  o.centre_x = 40;  // the left end lies beyond the frame
  testkit::Scene scene = testkit::RenderScene(o);
  ASSERT_TRUE(scene.ok) << scene.error;
  Engine engine(kSearchMoving);
  engine.settings.On(engine.settings.code128.read);
  EXPECT_EQ(engine.Run(scene.frame), 0);
  EXPECT_EQ(engine.decoder->codeSearcher.barCodeSearcher.status, 2);
  EXPECT_EQ(engine.decoder->codeSearcher.resultState, 2);
  EXPECT_EQ(DEC2D_GetLastException(engine.decoder.get()), 1);
  EXPECT_TRUE(engine.linear.offered.empty());  // a cut-off symbol is not decoded in moving mode
  // A search mode of 3 or more runs no search: the last search's state stays reported.
  tagDecodeOption option{};
  option.searchMode = 3;
  testkit::Frame blank = testkit::Blank(600);
  EXPECT_EQ(DEC2D_Main(engine.decoder.get(), 640, 479, 640, blank.pixels.data(), &option), 0);
  EXPECT_EQ(DEC2D_GetLastException(engine.decoder.get()), 1);
}

// Dark squares on a light ground: one closed group per square reaches the classifier, and a squarish
// group with an L goes to QR Code, then Aztec Code, then the legacy matrix decoder.
TEST(SceneSearch, DarkSquaresReachTheRegionDecoders) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 10; ++trial) {
    testkit::Frame frame = testkit::Blank(800);
    struct Square {
      int left, top, size;
    };
    std::vector<Square> squares;
    while (squares.size() < 5) {
      const int size = 30 + static_cast<int>(rng() % 40);
      const int left = 30 + static_cast<int>(rng() % (640 - 60 - size));
      const int top = 30 + static_cast<int>(rng() % (480 - 60 - size));
      bool apart = true;
      for (const Square& q : squares) {
        apart = apart && (left > q.left + q.size + 20 || q.left > left + size + 20 || top > q.top + q.size + 20 ||
                          q.top > top + size + 20);
      }
      if (!apart) continue;
      squares.push_back(Square{left, top, size});
      for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x) frame.pixels[y * 640 + x] = 150;
    }
    // One square cut by the border: traced into the margin, so never offered.
    for (int y = 200; y < 260; ++y)
      for (int x = 0; x < 20; ++x) frame.pixels[y * 640 + x] = 150;
    Engine engine(kSearchHandy);
    engine.settings.On(engine.settings.qr.qrCode);
    engine.Run(frame);
    // Each square's outer contour is offered; a faint inner contour along the flat interior can
    // merge with it in the registry, which offers the merged group once more.
    auto matches = [](const Region& r, const Square& q) {
      const Point truth[4] = {{q.left, q.top},
                              {q.left + q.size - 1, q.top},
                              {q.left + q.size - 1, q.top + q.size - 1},
                              {q.left, q.top + q.size - 1}};
      for (int i = 0; i < 4; ++i) {
        if (std::abs(r.corner[i].x - truth[i].x) > 2 || std::abs(r.corner[i].y - truth[i].y) > 2) return false;
      }
      return true;
    };
    for (const Square& q : squares) {
      int n = 0;
      for (const Region& r : engine.qr.offered) n += matches(r, q) ? 1 : 0;
      EXPECT_GE(n, 1) << "trial " << trial << " square at " << q.left << "," << q.top;
      EXPECT_LE(n, 2) << "trial " << trial << " square at " << q.left << "," << q.top;
    }
    for (const Region& r : engine.qr.offered) {
      bool known = false;
      for (const Square& q : squares) known = known || matches(r, q);
      EXPECT_TRUE(known) << "trial " << trial << " offered at " << r.corner[0].x << "," << r.corner[0].y;
    }
    // QR Code first, then Aztec Code, then the legacy matrix decoder, for every region.
    const std::string& log = CallLog();
    std::size_t at = 0, regions = 0;
    while ((at = log.find('Q', at)) != std::string::npos) {
      EXPECT_EQ(log.substr(at, 3), "QAM") << "trial " << trial;
      ++at;
      ++regions;
    }
    EXPECT_EQ(regions, engine.qr.offered.size());
  }
}

// Dark rectangles of random sizes, searched at step 1 and 2 in fixed-mount mode: every rectangle's
// contour closes into one group whose box lies within 2s pixels of the rectangle, and is kept in the
// registry; a rectangle cut by the border never reaches the classifier.
TEST(SceneSearch, DarkRectanglesCloseIntoOneGroupEach) {
  std::mt19937 rng(17);
  for (unsigned step : {1u, 2u}) {
    for (int trial = 0; trial < 5; ++trial) {
      testkit::Frame frame = testkit::Blank(800);
      std::vector<Rectangle> boxes;
      while (boxes.size() < 6) {
        const int w = 20 + static_cast<int>(rng() % 70), h = 20 + static_cast<int>(rng() % 70);
        const int left = 30 + static_cast<int>(rng() % (640 - 60 - w));
        const int top = 30 + static_cast<int>(rng() % (480 - 60 - h));
        const Rectangle r{left, top, left + w - 1, top + h - 1};
        bool apart = true;
        for (const Rectangle& q : boxes) {
          apart = apart && (r.left > q.right + 20 || q.left > r.right + 20 || r.top > q.bottom + 20 ||
                            q.top > r.bottom + 20);
        }
        if (!apart) continue;
        boxes.push_back(r);
        for (int y = r.top; y <= r.bottom; ++y)
          for (int x = r.left; x <= r.right; ++x) frame.pixels[y * 640 + x] = 150;
      }
      for (int y = 300; y < 360; ++y)
        for (int x = 630; x < 640; ++x) frame.pixels[y * 640 + x] = 150;  // cut by the border
      // Camera-like: a light fall-off across the frame, a slight blur and noise.
      std::normal_distribution<double> noise(0, 6);
      std::vector<std::uint16_t> sharp = frame.pixels;
      for (int y = 1; y < 479; ++y) {
        for (int x = 1; x < 639; ++x) {
          const int i = y * 640 + x;
          const double blurred = (4.0 * sharp[i] + sharp[i - 1] + sharp[i + 1] + sharp[i - 640] + sharp[i + 640]) / 8;
          const double lit = blurred * (1.0 - 0.25 * x / 640.0) + noise(rng);
          frame.pixels[i] = static_cast<std::uint16_t>(std::min(1023.0, std::max(0.0, lit)));
        }
      }
      Engine engine(kSearchFixMount);
      engine.settings.On(engine.settings.pdf.pdf417);  // a stacked search keeps the registry
      engine.settings.Set<std::uint8_t>(engine.settings.search.step, static_cast<std::uint8_t>(step));
      engine.Run(frame);
      const auto& registry = engine.decoder->codeSearcher.edgeGroups.stack;
      const int tolerance = 2 * static_cast<int>(step);
      for (const Rectangle& r : boxes) {
        int n = 0;
        for (unsigned i = 0; i < registry.Count(); ++i) {
          const EdgeGroupWithDecodedFlag& g = registry[i];
          n += (std::abs(g.leftmost.x - r.left) <= tolerance && std::abs(g.rightmost.x - r.right) <= tolerance &&
                std::abs(g.topmost.y - r.top) <= tolerance && std::abs(g.bottommost.y - r.bottom) <= tolerance)
                   ? 1
                   : 0;
        }
        EXPECT_EQ(n, 1) << "step " << step << " trial " << trial << " rectangle at " << r.left << "," << r.top;
      }
      for (unsigned i = 0; i < registry.Count(); ++i) {
        EXPECT_TRUE(registry[i].inside);
        const EdgeGroupWithDecodedFlag& g = registry[i];
        EXPECT_FALSE(g.rightmost.x >= 628 && g.topmost.y <= 361 && g.bottommost.y >= 298);  // nothing of the cut one
      }
    }
  }
}

// A Data Matrix reaches the L-pattern decoder with its finder: the second side (the left edge,
// upwards) first, then the first side (the bottom edge, towards the shared corner).
TEST(SceneSearch, DataMatrixFinderReachesTheLPatternDecoder) {
  for (double angle : {0.0, 12.0, 25.0, 45.0, 70.0, 160.0, -100.0}) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_DATAMATRIX;
    o.data = "ENGINE TEST 0123456789";
    o.option_3 = DM_SQUARE;
    o.module = 6;
    o.angle = angle;
    o.blur = 0.6;
    o.noise = 6;
    testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    Engine engine(kSearchHandy);
    engine.settings.On(engine.settings.dataMatrix.dataMatrix);
    engine.Run(scene.frame);
    // Within 2 px; the blur rounds the finder's corners, by up to half a pixel more on the diagonal.
    auto near = [](const Point& p, const testkit::Point& q) { return std::hypot(p.x - q.x, p.y - q.y) <= 2.5; };
    const auto& t = scene.corners;  // top-left, top-right, bottom-right, bottom-left
    bool found = false;
    for (const auto& offer : engine.dataMatrix.offered) {
      const bool second = near(offer.second.start, t[3]) && near(offer.second.end, t[0]);
      const bool first = near(offer.first.start, t[2]) && near(offer.first.end, t[3]);
      found = found || (first && second && !offer.flag);
    }
    EXPECT_TRUE(found) << "angle " << angle;
    if (!found && getenv("ENGINE_DEBUG")) {
      for (const auto& offer : engine.dataMatrix.offered)
        std::printf("second (%d,%d)-(%d,%d) first (%d,%d)-(%d,%d)\n", offer.second.start.x, offer.second.start.y,
                    offer.second.end.x, offer.second.end.y, offer.first.start.x, offer.first.start.y,
                    offer.first.end.x, offer.first.end.y);
      std::printf("truth (%.1f,%.1f) (%.1f,%.1f) (%.1f,%.1f) (%.1f,%.1f)\n", t[0].x, t[0].y, t[1].x, t[1].y, t[2].x,
                  t[2].y, t[3].x, t[3].y);
    }
  }
}

// A frame of 20,000 small dots: every contour is started from the pool, which never overflows.
TEST(SceneSearch, ManyDotsKeepThePoolBounded) {
  std::mt19937 rng(9);
  testkit::Frame frame = testkit::Blank(800);
  for (int i = 0; i < 20000; ++i) {
    const int x = 20 + static_cast<int>(rng() % 600), y = 20 + static_cast<int>(rng() % 440);
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) frame.pixels[(y + dy) * 640 + x + dx] = 100;
  }
  Engine engine(kSearchFixMount);
  engine.settings.On(engine.settings.dotCode.read);
  engine.settings.On(engine.settings.qr.qrCode);
  engine.Run(frame);
  EXPECT_LE(engine.decoder->codeSearcher.searcherPoolUsed, CodeSearcher::kSearcherPoolSize);
  EXPECT_LE(engine.decoder->codeSearcher.searcherFreeList.Count(), CodeSearcher::kSearcherPoolSize);
  EXPECT_GT(engine.dot.offered, 0);
  if (getenv("ENGINE_DEBUG")) std::printf("pool used %u\n", engine.decoder->codeSearcher.searcherPoolUsed);
}

// A PDF417 at a random rotation: the stacked searcher's region runs through the row gaps and spans
// every row of the symbol.
TEST(SceneSearch, Pdf417RegionSpansAllRows) {
  std::mt19937 rng(21);
  int good = 0;
  const int trials = 20;
  for (int trial = 0; trial < trials; ++trial) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_PDF417;
    o.data = "STACKED SEARCH 0123456789";
    o.module = 2;
    o.angle = std::uniform_real_distribution<double>(-180, 180)(rng);
    o.blur = 0.6;
    o.noise = 6;
    o.seed = trial + 1u;
    testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    Engine engine(kSearchHandy);
    engine.settings.On(engine.settings.pdf.pdf417);
    engine.Run(scene.frame);
    const double tolerance = 3 * o.module;
    bool found = false;
    for (const Region& r : engine.pdf.offered) {
      const Fit f = Measure(r, scene);
      found = found || (f.across <= tolerance && f.before >= -tolerance && f.after >= -tolerance);
    }
    if (!found && getenv("ENGINE_DEBUG")) {
      std::printf("trial %d angle %.1f rows %d offers %zu\n", trial, o.angle, scene.rows, engine.pdf.offered.size());
      for (const Region& r : engine.pdf.offered) {
        const Fit f = Measure(r, scene);
        std::printf("  across %.1f before %.1f after %.1f\n", f.across, f.before, f.after);
      }
    }
    good += found ? 1 : 0;
  }
  EXPECT_GE(good * 100, 90 * trials);
}

// Each region decoder is offered candidates only while a read switch of its kind is on: the QR and
// Data Matrix decoders (matrix), the scan-line decoder (matrix and MaxiCode), the dot decoder (dots).
TEST(SceneSearch, RegionDecodersFollowTheirKindsSwitches) {
  testkit::SceneOptions qr;
  qr.symbology = BARCODE_QRCODE;
  qr.data = "KIND SWITCHES";
  qr.module = 5;
  qr.angle = 15;
  qr.blur = 0.6;
  qr.noise = 6;
  testkit::SceneOptions dm = qr;
  dm.symbology = BARCODE_DATAMATRIX;
  dm.option_3 = DM_SQUARE;
  const testkit::Scene qrScene = testkit::RenderScene(qr), dmScene = testkit::RenderScene(dm);
  ASSERT_TRUE(qrScene.ok && dmScene.ok);
  testkit::Frame dots = testkit::Blank(800);
  for (int y = 40; y < 440; y += 9) {
    for (int x = 40; x < 600; x += 9) {
      for (int d = 0; d < 4; ++d) dots.pixels[(y + d / 2) * 640 + x + d % 2] = 90;
    }
  }
  using Member = SettingRef& (*)(FakeSettings&);
  const struct {
    const char* name;
    Member on;
    bool region, lPattern, lines, dot;
  } rows[] = {
      {"QR", [](FakeSettings& f) -> SettingRef& { return f.qr.qrCode; }, true, true, true, false},
      {"Data Matrix", [](FakeSettings& f) -> SettingRef& { return f.dataMatrix.dataMatrix; }, true, true, true, false},
      {"MaxiCode", [](FakeSettings& f) -> SettingRef& { return f.legacy.maxiCode; }, false, false, true, false},
      {"PDF417", [](FakeSettings& f) -> SettingRef& { return f.pdf.pdf417; }, false, false, false, false},
      {"DotCode", [](FakeSettings& f) -> SettingRef& { return f.dotCode.read; }, false, false, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Engine engine(kSearchHandy);
    engine.settings.Set<bool>(engine.settings.qr.qrCodeAlways, false);  // the matrix kind follows the switches
    engine.settings.On(row.on(engine.settings));
    testkit::Frame a = qrScene.frame, b = dmScene.frame, c = dots;
    for (testkit::Frame* f : {&a, &b, &c}) engine.Run(*f);
    EXPECT_EQ(!engine.qr.offered.empty(), row.region);
    EXPECT_EQ(!engine.dataMatrix.offered.empty(), row.lPattern);
    EXPECT_EQ(!engine.matrix.lines.empty(), row.lines);
    EXPECT_EQ(engine.dot.offered > 0, row.dot);
  }
}

// Symbol frames are searched without a single allocation.
TEST(SceneSearch, SymbolFramesAllocateNothing) {
  std::vector<testkit::SceneOptions> scenes;
  scenes.push_back(Code128(25, 3));
  testkit::SceneOptions dm;
  dm.symbology = BARCODE_DATAMATRIX;
  dm.data = "ALLOCATION";
  dm.module = 5;
  dm.angle = 10;
  dm.blur = 0.6;
  scenes.push_back(dm);
  testkit::SceneOptions pdf;
  pdf.symbology = BARCODE_PDF417;
  pdf.data = "NO ALLOCATION";
  pdf.module = 2;
  pdf.blur = 0.6;
  scenes.push_back(pdf);
  for (unsigned mode : {0u, 1u, 2u}) {
    Engine engine(mode);
    engine.settings.On(engine.settings.code128.read, engine.settings.dataMatrix.dataMatrix, engine.settings.pdf.pdf417,
                       engine.settings.qr.qrCode, engine.settings.dotCode.read);
    for (const testkit::SceneOptions& o : scenes) {
      testkit::Scene scene = testkit::RenderScene(o);
      ASSERT_TRUE(scene.ok) << scene.error;
      testkit::AllocationCounter counter;
      engine.Run(scene.frame);
      EXPECT_EQ(counter.Count(), 0u) << "mode " << mode << " symbology " << o.symbology;
    }
  }
}

}  // namespace
}  // namespace scene_search_test
}  // namespace enginetest
