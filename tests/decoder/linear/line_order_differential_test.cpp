// The line decoder offers a block of candidates to one decoder after another; the plain order offers
// each candidate to every decoder before the next. On the same lines, in the same sequence, both must
// leave everything alike: the read (decoder, symbols, flags, tuning, label text), the start records,
// the scan's averaging hint and every decoder's read state, which later labels use.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_language.h"
#include "core/dec2d_property.h"
#include "linear/bar_code_decoder.h"
#include "linear/linear_decoder_set.h"
#include "line_kit.h"
#include "core/decoder_settings_record.h"
#include "settings/settings.h"
#include "support/image_io.h"
#include "support/scene.h"
#include "support/set_command.h"

namespace DEC2DZarn {
namespace line_order_differential_test {
namespace {

using testkit::Set;

// One line decoder with its own decoders and line storage.
struct Side {
  // The initialisers follow the declaration order of the members, not the order written here:
  // tuning exists before the set and the decoder that are handed it. The body runs last, when the
  // vectors have their final size, so the views in line point at storage that must not be resized
  // or moved afterwards.
  Side(const DecoderSettings& p, bool plain) : set(p, tuning), decoder(p.detail, tuning, set) {
    decoder.candidateOrder = plain;
    line.elements = StackInterface<ScanElement>::Over(elements.data(), LineDecodeData::kElements);
    line.bars = StackInterface<BarSymbol>::Over(bars.data(), LineDecodeData::kBars);
    line.starts.Over(starts.data());
  }
  // Each side owns its own decoder objects, so their addresses differ even where the choice was
  // the same. The position in the set is what can be compared across sides. A pointer the set does
  // not hold gives -1.
  int Index(const BarSymbolDecoder* d) const {
    for (unsigned i = 0; i < set.Count(); ++i) {
      if (&set.Decoder(i) == d) return static_cast<int>(i);
    }
    return -1;
  }
  RateForTuningCalculator tuning;
  LinearDecoderSet set;
  LineDecoder decoder;
  std::vector<ScanElement> elements = std::vector<ScanElement>(LineDecodeData::kElements);
  std::vector<BarSymbol> bars = std::vector<BarSymbol>(LineDecodeData::kBars);
  std::vector<StartBarSymbol> starts = std::vector<StartBarSymbol>(StartBarSymbolList::kCapacity);
  LineDecodeData line;
};

// Runs the label step of the decoder that made the read, over that read's bar symbols. Call it
// only after a line that read, since line.decoder is dereferenced. A refusal becomes a text of its
// own, so one side refusing while the other accepts shows up as a difference.
std::string Label(const Side& s) {
  char data[1024];
  auto stack = StackInterface<char>::Over(data, sizeof data);
  LabelText text{stack, 0, 0};
  if (!s.line.decoder->Start(s.line.bars, s.line.reversed, text)) return "(refused)";
  return std::string(stack.first, stack.first + stack.Count()) + " #" + std::to_string(text.symbology) + "/" +
         std::to_string(text.modifier);
}

// Both sides live as long as the pair and see the same lines in the same sequence, so state left
// by one line is still there for the next. A divergence may therefore have its cause in an earlier
// line than the one reported.
struct Pair {
  explicit Pair(const DecoderSettings& p) : plain(std::make_unique<Side>(p, true)), blocked(std::make_unique<Side>(p, false)) {}
  std::unique_ptr<Side> plain, blocked;
  int reads = 0, lines = 0, records = 0;

  // One line of the frame through both, then everything compared.
  void Line(const GrayImage& image, const LineSegment& segment, bool allDecoders, const std::string& where) {
    // The line is walked and sampled once, and both sides get that one set of samples, so a
    // difference can only arise in the decoding.
    PtrLineSegment walk;
    SetLineWalk(image, segment, false, walk);
    std::vector<PickLineElement> storage(LineAndPreBlockDecoder::kSamples);
    auto samples = StackInterface<PickLineElement>::Over(storage.data(), LineAndPreBlockDecoder::kSamples);
    SampleLine(walk, false, samples);
    const Region region{};
    // Both hints start out true, so unequal values afterwards come from the decoder calls and not
    // from the setup.
    bool ok[2], hint[2] = {true, true};
    Side* sides[2] = {plain.get(), blocked.get()};
    for (int k = 0; k < 2; ++k) {
      sides[k]->line.line = walk;
      ok[k] = sides[k]->decoder.Start(image, region, samples, allDecoders, sides[k]->line, hint[k], true, 16);
    }
    ++lines;
    const LineDecodeData& a = plain->line;
    const LineDecodeData& b = blocked->line;
    ASSERT_EQ(ok[0], ok[1]) << where;
    ASSERT_EQ(hint[0], hint[1]) << where;
    // The counts must agree before the loop, which indexes both lists by the count of the first.
    // The bar symbols below are guarded in the same way.
    ASSERT_EQ(a.starts.list.Count(), b.starts.list.Count()) << where;
    for (unsigned i = 0; i < a.starts.list.Count(); ++i) {
      const StartBarSymbol &x = a.starts.list.first[i], &y = b.starts.list.first[i];
      ASSERT_EQ(plain->Index(x.decoder), blocked->Index(y.decoder)) << where << " record " << i;
      ASSERT_EQ(x.first.value, y.first.value) << where << " record " << i;
      ASSERT_EQ(x.first.begin, y.first.begin) << where << " record " << i;
      ASSERT_EQ(x.first.end, y.first.end) << where << " record " << i;
      ASSERT_EQ(x.reversed, y.reversed) << where << " record " << i;
      ASSERT_EQ(x.inverted, y.inverted) << where << " record " << i;
      ASSERT_EQ(x.count, y.count) << where << " record " << i;
    }
    records += static_cast<int>(a.starts.list.Count());
    // Testing one side is enough, as the two results were found equal above.
    if (ok[0]) {
      ++reads;
      ASSERT_EQ(plain->Index(a.decoder), blocked->Index(b.decoder)) << where;
      ASSERT_EQ(a.reversed, b.reversed) << where;
      ASSERT_EQ(a.inverted, b.inverted) << where;
      ASSERT_EQ(a.bars.Count(), b.bars.Count()) << where;
      for (unsigned i = 0; i < a.bars.Count(); ++i) {
        ASSERT_EQ(a.bars.first[i].value, b.bars.first[i].value) << where << " symbol " << i;
        ASSERT_EQ(a.bars.first[i].begin, b.bars.first[i].begin) << where << " symbol " << i;
        ASSERT_EQ(a.bars.first[i].end, b.bars.first[i].end) << where << " symbol " << i;
      }
      ASSERT_EQ(a.tuning.valid, b.tuning.valid) << where;
      ASSERT_EQ(a.tuning.rate, b.tuning.rate) << where;
      ASSERT_EQ(a.tuning.value, b.tuning.value) << where;
      // This runs a decoder step on each side exactly once. It stands before the read state
      // comparison, so whatever the label step changes in a decoder is compared as well.
      ASSERT_EQ(Label(*plain), Label(*blocked)) << where;
    }
    // Outside the branch for reads on purpose: a line that gives no read can still change a
    // decoder's state, and that would only surface on a later line.
    for (unsigned d = 0; d < plain->set.Count(); ++d) {
      ASSERT_EQ(plain->set.Decoder(d).ReadState(), blocked->set.Decoder(d).ReadState()) << where << " decoder " << d;
    }
  }

  // Lines across the whole picture at several angles, every few pixels, in one sequence.
  void Frame(const testkit::Frame& frame, const std::string& name) {
    // The image refers to these pixels by pointer, so the copy has to stay alive until the last
    // line of the frame is done.
    std::vector<std::uint16_t> pixels = frame.pixels;
    const GrayImage image{static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height),
                          static_cast<unsigned>(frame.width), pixels.data(), nullptr};
    const int w = frame.width, h = frame.height;
    // Half the diagonal is the farthest any pixel lies from the centre, so offsets from -reach to
    // reach cover the picture at every angle. For 300 by 400 pixels reach is 250, which makes 72
    // offsets 7 pixels apart.
    const double cx = w / 2.0, cy = h / 2.0, reach = std::hypot(w, h) / 2;
    // At 135 and 250 degrees the cosine is negative, so those lines run from right to left and
    // meet the symbols from the other side.
    for (const double degrees : {0.0, 90.0, 17.0, 135.0, 250.0}) {
      const double a = degrees * M_PI / 180, ux = std::cos(a), uy = std::sin(a);
      for (double offset = -reach; offset <= reach; offset += 7) {
        // The line through the centre's offset point, clipped to the picture less one pixel.
        const double px = cx - uy * offset, py = cy + ux * offset;
        // The line is cut to the picture by narrowing a range of t, the distance in pixels along
        // the unit direction. Each clip call intersects the range with the stretch where one
        // coordinate stays within its bounds.
        double t0 = -1e9, t1 = 1e9;
        bool inside = true;
        const auto clip = [&](double p, double u, double lo, double hi) {
          // Along this axis the line does not move, so it is inside for its whole length or not at
          // all, and dividing by u would be meaningless. The tolerance is needed because the
          // cosine of 90 degrees comes out as a tiny number rather than zero.
          if (std::fabs(u) < 1e-9) {
            inside = inside && p >= lo && p <= hi;
            return;
          }
          double s0 = (lo - p) / u, s1 = (hi - p) / u;
          // A negative direction meets the upper bound first, so the crossings are put in
          // ascending order before they narrow the range.
          if (s0 > s1) std::swap(s0, s1);
          t0 = std::max(t0, s0);
          t1 = std::min(t1, s1);
        };
        clip(px, ux, 1, w - 2);
        clip(py, uy, 1, h - 2);
        // The length test also drops lines that miss the picture, where t1 ends up below t0.
        if (!inside || t1 - t0 < 40) continue;
        const LineSegment segment{Point{static_cast<std::int32_t>(std::lround(px + ux * t0)),
                                        static_cast<std::int32_t>(std::lround(py + uy * t0))},
                                  Point{static_cast<std::int32_t>(std::lround(px + ux * t1)),
                                        static_cast<std::int32_t>(std::lround(py + uy * t1))}};
        // Steps of 7 change the remainder by one each time, so about one line in three is run
        // without all decoders: offsets -250, -243 and -236 give true, false, true.
        const bool all = static_cast<int>(offset) % 3 != 0;
        Line(image, segment, all, name + " angle " + std::to_string(degrees) + " offset " + std::to_string(offset));
        // A failed ASSERT leaves only Line, so the caller has to stop the sequence itself.
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
};

struct LineOrder : ::testing::Test {
  static void SetUpTestSuite() { zarn_configuration::GetCommandLanguage(); }
  static void TearDownTestSuite() { zarn_configuration::SetDefault(); }
  // The factory settings with every linear symbology on, add-ons and both polarities.
  void SetUp() override {
    // Starting from the defaults keeps settings made inside one test out of the next.
    zarn_configuration::SetDefault();
    Set(R"("read":{"scode":true,"msi_plessey":true,"uk_plessey":true,"telepen":true,"code11":true,)"
        R"("matrix2of5":true,"chinese_post_matrix2of5":true,"korean_postal_authority":true})");
    Set(R"("read":{"upc_a_addon2":true,"upc_a_addon5":true,"ean13_addon2":true,"ean13_addon5":true})");
    Set(R"("readable_medium":{"positive_and_negative_codes":{"all_1d_and_composite_codes":"BOTH"}})");
  }
};

testkit::Scene Draw(int symbology, const std::string& data, double module, double angle, bool invert,
                    unsigned seed) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = module;
  o.angle = angle;
  o.invert = invert;
  o.blur = 0.7;
  o.noise = 12;
  o.seed = seed;
  o.bar_height = 20;
  return testkit::RenderScene(o);
}

TEST_F(LineOrder, BlockedOrderLeavesWhatThePlainOrderLeavesOnSymbols) {
  const DEC2DProperty record(zarn_configuration::Root());
  const DecoderSettings p = DecoderSettingsFromRecord(&record);
  // One pair serves all the pictures, so state left by one symbology is carried into the lines of
  // the next.
  Pair pair(p);
  const struct {
    int symbology;
    const char* data;
  } symbols[] = {{BARCODE_CODE128, "Blocked 128"},   {BARCODE_GS1_128, "[01]09501101530003[10]AB12"},
                 {BARCODE_CODE39, "BLOCK39"},        {BARCODE_CODE93, "BLOCK93"},
                 {BARCODE_CODABAR, "A1234567B"},     {BARCODE_C25INTER, "1234567890"},
                 {BARCODE_C25IND, "12345"},          {BARCODE_EANX, "590123412345+12"},
                 {BARCODE_EANX, "9638507"},          {BARCODE_UPCA, "01234567890+12345"},
                 {BARCODE_UPCE, "0123456"},          {BARCODE_DBAR_LTD, "0123456789012"},
                 {BARCODE_DBAR_OMN, "0200123456789"}, {BARCODE_MSI_PLESSEY, "1234567"},
                 {BARCODE_TELEPEN, "Telepen"},       {BARCODE_CODE11, "123-45"},
                 {BARCODE_PLESSEY, "1234ABCD"},      {BARCODE_KOREAPOST, "123456"},
                 {BARCODE_PDF417, "Blocked rows"}};
  unsigned seed = 1;
  for (const auto& s : symbols) {
    for (const bool invert : {false, true}) {
      const testkit::Scene scene = Draw(s.symbology, s.data, invert ? 2.3 : 1.7, invert ? 8 : 0, invert, ++seed);
      ASSERT_TRUE(scene.ok) << s.data << ": " << scene.error;
      pair.Frame(scene.frame, std::string(s.data) + (invert ? " inverted" : ""));
      if (HasFatalFailure()) return;
    }
  }
  // The lines do read, and do leave records, so the comparison has something to compare.
  EXPECT_GT(pair.reads, 100);
  EXPECT_GT(pair.records, 100);
}

// A picture of rows alike: module runs at x (pixels), each a dark bar then a light space, on paper.
struct Strip {
  int width;
  std::vector<double> ink;  // dark share of each pixel
  explicit Strip(int w) : width(w), ink(static_cast<std::size_t>(w), 0.0) {}
  void Runs(double x, const std::vector<int>& runs, double module) {
    bool dark = true;
    for (const int r : runs) {
      if (dark) Mark(x, x + r * module);
      x += r * module;
      dark = !dark;
    }
  }
  // Adds to each pixel the share of it that the bar covers: from 2.5 to 5.0 gives pixel 2 a half
  // and pixels 3 and 4 a whole. Ink beyond the right edge is dropped, but from must not be
  // negative, as it becomes an index.
  void Mark(double from, double to) {
    for (int p = static_cast<int>(from); p <= static_cast<int>(to) && p < width; ++p) {
      ink[static_cast<std::size_t>(p)] += std::max(0.0, std::min<double>(p + 1, to) - std::max<double>(p, from));
    }
  }
  testkit::Frame Picture() const {
    testkit::Frame f;
    f.width = width;
    f.height = 8;
    f.pixels.assign(static_cast<std::size_t>(width) * 8, 0);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < width; ++x) {
        // Bars that touch within one pixel add their shares, and rounding may push the sum above
        // one, so it is capped. Full ink gives level 160, none 820, and half 490.
        const double d = std::min(1.0, ink[static_cast<std::size_t>(x)]);
        f.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint16_t>(820 - d * 660);
      }
    }
    return f;
  }
};

// Reads, refusals that change a decoder's read state, and DataBar Limited (which reads on to the
// line's end) a few candidates apart: a texture of thin bars without quiet zones up to the middle of
// the line, a book number whose prefix asks for an add-on (the UPC/EAN reader notes it), DataBar
// Limited beyond, each line after one whose read leaves no forced add-on.
TEST_F(LineOrder, ReadsPastTheLinesReadLeaveNoState) {
  Set(R"("code":{"ean13":{"enable_forced_addon2":true}})");
  // Replaces the BOTH from SetUp; the strips are drawn dark on light only.
  Set(R"("readable_medium":{"positive_and_negative_codes":{"all_1d_and_composite_codes":"POSITIVE"}})");
  const DEC2DProperty record(zarn_configuration::Root());
  const DecoderSettings p = DecoderSettingsFromRecord(&record);
  Pair pair(p);
  const auto book = linetest::ZintRuns(BARCODE_EANX, "978020137962");
  const auto retail = linetest::ZintRuns(BARCODE_EANX, "590123412345");
  const auto limited = linetest::ZintRuns(BARCODE_DBAR_LTD, "0123456789012");
  // Without runs the strip would lack its symbol and the comparison would pass with nothing to
  // show.
  ASSERT_FALSE(book.empty());
  ASSERT_FALSE(limited.empty());
  const int width = 1200;
  const double module = 2.5;
  // tail lengthens the texture by whole bar and space pairs of 5 pixels. lead shifts its phase by
  // 0.625 pixels a step, up to 4.375, just short of one period. Together they move the symbols and
  // the bars before them through 64 arrangements.
  for (int tail = 0; tail < 8; ++tail) {
    for (int lead = 0; lead < 8; ++lead) {
      // First a line whose read leaves no forced add-on.
      Strip before(width);
      before.Runs(width / 4.0, retail, module);
      std::vector<std::uint16_t> first = before.Picture().pixels;
      const GrayImage firstImage{static_cast<unsigned>(width), 8, static_cast<unsigned>(width), first.data(), nullptr};
      const std::string where = "tail " + std::to_string(tail) + " lead " + std::to_string(lead);
      pair.Line(firstImage, LineSegment{Point{1, 4}, Point{width - 2, 4}}, false, where + " before");
      if (HasFatalFailure()) return;
      Strip strip(width);
      // The line runs from 1 to 1198, so a quarter of its length is 299.25 pixels. The texture
      // ends at 304.25 for tail 0 and at 339.25 for tail 7.
      const double q1 = (width - 3) / 4.0;
      const double end = q1 + (tail + 1) * 2 * module;
      for (double x = 1 + lead * module / 4; x < end; x += 2 * module) strip.Mark(x, x + module);
      const double start = end + 30 * module;
      strip.Runs(start, book, module);
      double after = start;
      for (const int r : book) after += r * module;
      // Keeps 20 modules of paper after the book number and never starts left of the middle. For
      // tail 0 the book begins at 379.25 and its 95 modules end at 616.75, so DataBar Limited
      // starts at 666.75.
      strip.Runs(std::max(after + 20 * module, width / 2.0 + 10), limited, module);
      std::vector<std::uint16_t> pixels = strip.Picture().pixels;
      const GrayImage image{static_cast<unsigned>(width), 8, static_cast<unsigned>(width), pixels.data(), nullptr};
      pair.Line(image, LineSegment{Point{1, 4}, Point{width - 2, 4}}, false, where);
      if (HasFatalFailure()) return;
    }
  }
}

#ifdef CORPUS_INPUTS
// Pictures from the camera, busy ones included, where most candidates are noise.
TEST_F(LineOrder, BlockedOrderLeavesWhatThePlainOrderLeavesOnPictures) {
  const DEC2DProperty record(zarn_configuration::Root());
  const DecoderSettings p = DecoderSettingsFromRecord(&record);
  Pair pair(p);
  const std::string root = CORPUS_INPUTS;
  int pictures = 0;
  for (const char* name : {"/falsepositives-2/15.png", "/falsepositives-1/09.png", "/ean13-1/15.png",
                           "/code128-2/01.png", "/codabar-2/03.png", "/upca-1/3.png", "/code39-1/1.png",
                           "/itf-1/1.png", "/databarltd-1/01.png", "/ean13-extension-1/1.png", "/rss14-1/1.png",
                           "/telepen-1/1.png", "/pdf417-2/01.png"}) {
    testkit::Frame frame;
    // A picture that does not load is passed over, so part of a corpus will do. Only when none
    // loads is the test skipped, before the read count below could fail for lack of input.
    if (!testkit::LoadImageFile(root + name, frame)) continue;
    ++pictures;
    pair.Frame(frame, name);
    if (HasFatalFailure()) return;
  }
  if (pictures == 0) GTEST_SKIP() << "no corpus at " << root;
  EXPECT_GT(pair.reads, 20);
}
#endif

}  // namespace
}  // namespace line_order_differential_test
}  // namespace DEC2DZarn
