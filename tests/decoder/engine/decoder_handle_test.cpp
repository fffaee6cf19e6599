/*
 * Drives the decoder through its C-style entry points and its driver, label formatter, bad-read
 * and postal adapter parts. Settings come from a fake and decoders from recording doubles, so a
 * test can set a mode, run DEC2D_Main and look at what was offered to a decoder or left in the
 * searcher. A label goes back to the test through the callback set with DEC2D_ImplementFormatter,
 * whose answer also affects what DEC2D_Main returns. The filters write into the frame they are
 * given, so expected rows are computed on separate copies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "doubles.h"
#include "engine/bad_read.h"
#include "engine/dec_filters.h"
#include "engine/dec2d_api.h"
#include "engine/two_dimension_decoder.h"
#include "fake_settings.h"
#include "support/alloc_counter.h"

namespace enginetest {
namespace decoder_handle_test {
namespace {


// Receives what the callback saw. A test sets answer beforehand to accept or refuse the label.
struct Captured {
  int calls = 0;
  bool answer = true;
  std::string data;
  int angle = 0;
  std::uint32_t symbology = 0;
  Region region{};
};

// The context is the Captured object registered with the callback. The text is copied by its
// length, so it needs no terminator, and the region is copied too, so nothing here points into the
// label after the call.
bool Capture(void* context, const tagDecodedLabel* label) {
  Captured& c = *static_cast<Captured*>(context);
  ++c.calls;
  c.data.assign(label->data, label->length);
  c.angle = label->angle;
  c.symbology = DEC2D_GetSymbology(label->identifier);
  std::memcpy(&c.region, label->region, sizeof(Region));
  return c.answer;
}

// The settings are declared before the decoder because members are destroyed in reverse order, so
// they outlive it. Tests may change them after construction: the next DEC2D_Main call sees the new
// values.
struct Handle {
  FakeSettings settings;
  std::unique_ptr<TwoDimensionDecoder> decoder;
  Handle() {
    decoder = std::make_unique<TwoDimensionDecoder>(settings);
  }
};

// Each case spoils one argument of an otherwise valid call: the handle, the pixels, the width, the
// height, or a stride of 639 for a width of 640.
TEST(DecoderApi, MainRefusesBadArguments) {
  Handle h;
  std::vector<std::uint16_t> pixels(640 * 480, 500);
  tagDecodeOption option{};
  struct Case {
    void* handle;
    unsigned width, height, stride;
    std::uint16_t* pixels;
  } cases[] = {
      {nullptr, 640, 479, 640, pixels.data()},
      {h.decoder.get(), 640, 479, 640, nullptr},
      {h.decoder.get(), 0, 479, 640, pixels.data()},
      {h.decoder.get(), 640, 0, 640, pixels.data()},
      {h.decoder.get(), 640, 479, 639, pixels.data()},
  };
  for (const Case& c : cases) EXPECT_EQ(DEC2D_Main(c.handle, c.width, c.height, c.stride, c.pixels, &option), 0);
}

TEST(DecoderApi, NullCallbackGivesZeroEvenWithALabel) {
  Handle h;
  LinearDouble linear;
  linear.answer = 1;
  h.decoder->InstallDecoders(DecoderSlots{&linear, nullptr, nullptr, {}});
  // Mode 3 selects the single-line search. It is read from the settings because DEC2D_Main is
  // called with a null option.
  h.settings.Set<std::int32_t>(h.settings.search.codeSearchMode, 3);
  std::vector<std::uint16_t> pixels(640 * 480, 500);
  EXPECT_EQ(DEC2D_Main(h.decoder.get(), 640, 479, 640, pixels.data(), nullptr), 0);
  // The linear decoder was asked and did give a label, so the 0 above comes from having no
  // callback to deliver it to.
  ASSERT_EQ(linear.singleLine.size(), 1u);
  Captured captured;
  EXPECT_EQ(DEC2D_ImplementFormatter(h.decoder.get(), &captured, 0, 0, Capture), 1);
  EXPECT_NE(DEC2D_Main(h.decoder.get(), 640, 479, 640, pixels.data(), nullptr), 0);
  EXPECT_EQ(captured.calls, 1);
  EXPECT_EQ(captured.data, "LINEAR");
  captured.answer = false;  // a refused label in single-line mode gives 0
  EXPECT_EQ(DEC2D_Main(h.decoder.get(), 640, 479, 640, pixels.data(), nullptr), 0);
  DEC2D_OnTriggerDown(h.decoder.get());
  EXPECT_EQ(linear.triggers, 1);
  // Installing the decoders also hands the linear one a pointer to the handle's own code searcher.
  EXPECT_EQ(linear.searcher, &h.decoder->codeSearcher);
}

// Each band reaches 16 pixels to either side of the middle: 479 / 2 = 239 gives rows 223 to 255,
// and 640 / 2 = 320 gives columns 304 to 336. The corner order turns with the direction, so the
// edge from corner 0 to corner 1 runs along the band in both cases.
TEST(DecoderApi, SingleLineBands) {
  Handle h;
  LinearDouble linear;
  h.decoder->InstallDecoders(DecoderSlots{&linear, nullptr, nullptr, {}});
  h.settings.Set<std::int32_t>(h.settings.search.codeSearchMode, 3);
  std::vector<std::uint16_t> pixels(640 * 480, 500);
  DEC2D_Main(h.decoder.get(), 640, 479, 640, pixels.data(), nullptr);
  h.settings.Set<std::int32_t>(h.settings.search.singleLineDirection, 1);
  DEC2D_Main(h.decoder.get(), 640, 479, 640, pixels.data(), nullptr);
  ASSERT_EQ(linear.singleLine.size(), 2u);
  EXPECT_EQ(linear.singleLine[0], (Region{{{0, 223}, {639, 223}, {639, 255}, {0, 255}}}));
  EXPECT_EQ(linear.singleLine[1], (Region{{{336, 0}, {336, 478}, {304, 478}, {304, 0}}}));
}

TEST(DecoderDriver, DefaultOption) {
  FakeSettings settings;
  settings.Set<std::int32_t>(settings.search.codeSearchMode, 2);
  settings.Set<std::uint8_t>(settings.search.step, 2);
  tagDecodeOption option{};
  option.dynamicFilter[1] = 0x03020101u;
  // The pixels may be null here, since the default option is worked out from the image's size and
  // the settings.
  const GrayImage image{640, 480, 640, nullptr, nullptr};
  EXPECT_EQ(TwoDimensionDecoder::GetDefaultDecodeOption(image, settings, option), 1);
  // The window is centred on the image: 320 less and plus 85 across, 240 less and plus 25 down.
  EXPECT_EQ(option.window, (Rectangle{235, 215, 405, 265}));
  EXPECT_TRUE(option.windowValid);
  EXPECT_EQ(option.searchMode, 2u);
  EXPECT_EQ(option.searchStep, 2u);
  EXPECT_EQ(option.imageRectangle, (Rectangle{0, 0, 639, 479}));
  EXPECT_TRUE(option.matchCentralReadingForLabels);
  // The low byte of the filter word is cleared and the other three bytes stay as the caller set
  // them.
  EXPECT_EQ(option.dynamicFilter[1], 0x03020100u);  // only the enable byte is cleared
  settings.Set<std::int32_t>(settings.search.codeSearchMode, 7);  // unknown: the mode stays
  TwoDimensionDecoder::GetDefaultDecodeOption(image, settings, option);
  EXPECT_EQ(option.searchMode, 2u);
}

// The application's option and the one DEC2D_Main makes share the search fields, mode by mode; they
// differ only in the window and the filter words.
TEST(DecoderDriver, BothWritersShareTheSearchFields) {
  const bool filters[3] = {true, false, true};
  for (std::int32_t mode : {0, 1, 2, 3, 7}) {
    tagDecodeOption app{}, engine{};
    // No mode maps to 9, so a field that still holds 9 shows that an unknown mode left it alone.
    app.searchMode = engine.searchMode = 9;
    engine.dynamicFilter[0] = 0x04030201u;
    ApplicationDecodeOption(mode, 3, filters, app);
    DefaultDecodeOption(640, 480, mode, 3, engine);
    EXPECT_EQ(app.searchMode, engine.searchMode) << mode;
    // Mode 3 becomes search mode 1, mode 7 keeps the starting 9, and modes 0, 1 and 2 pass through
    // unchanged.
    EXPECT_EQ(app.searchMode, mode == 7 ? 9u : mode == 3 ? 1u : static_cast<unsigned>(mode)) << mode;
    EXPECT_EQ(app.searchStep, engine.searchStep);
    EXPECT_EQ(app.imageRectangle, engine.imageRectangle);
    // Both windows share the centre (320, 240) and the height, but the application's is 200 wide
    // and the engine's 170.
    EXPECT_EQ(app.window, (Rectangle{220, 215, 420, 265}));
    EXPECT_EQ(engine.window, (Rectangle{235, 215, 405, 265}));
    // The application's writer replaces whole words with 1 or 0, while the engine's clears just
    // the low byte of the word already there.
    EXPECT_EQ((std::vector<std::uint32_t>(app.dynamicFilter, app.dynamicFilter + 3)),
              (std::vector<std::uint32_t>{1, 0, 1}));
    EXPECT_EQ(engine.dynamicFilter[0], 0x04030200u);
  }
}

// Shifts are half diameters rounded down, added per corner. The average moves all four corners by
// 4 / 2 = 2. A lone white bold of 5 x 3 adds 2 to x on the left and 1 to y on top, giving (4, 3)
// at the top left. With both bold filters on, the one of higher priority shifts the left corners
// and the other the right: black 7 gives 3 and white 4 gives 2.
TEST(DecoderDriver, FilterShiftOfCorners) {
  struct Case {
    bool black, white, average;
    std::uint8_t blackPriority, whitePriority;
    Vector want[4];
  } cases[] = {
      {false, true, true, 0, 0, {{4, 3}, {2, 3}, {2, 2}, {4, 2}}},
      {false, false, true, 0, 0, {{2, 2}, {2, 2}, {2, 2}, {2, 2}}},
      {true, true, false, 1, 0, {{3, 1}, {2, 1}, {2, 1}, {3, 1}}},
      {true, true, false, 0, 1, {{2, 1}, {3, 1}, {3, 1}, {2, 1}}},
      {false, false, false, 0, 0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    FakeSettings s;
    s.Set<bool>(s.ocr.blackBoldEnable, c.black);
    s.Set<std::uint8_t>(s.ocr.blackBoldPriority, c.blackPriority);
    s.Set<std::uint8_t>(s.ocr.blackBoldDiameterX, 7);
    s.Set<std::uint8_t>(s.ocr.blackBoldDiameterY, 3);
    s.Set<bool>(s.ocr.whiteBoldEnable, c.white);
    s.Set<std::uint8_t>(s.ocr.whiteBoldPriority, c.whitePriority);
    s.Set<std::uint8_t>(s.ocr.whiteBoldDiameterX, c.black ? 4 : 5);
    s.Set<std::uint8_t>(s.ocr.whiteBoldDiameterY, 3);
    s.Set<bool>(s.ocr.movingAverageEnable, c.average);
    s.Set<std::uint8_t>(s.ocr.movingAverageDiameterX, 4);
    s.Set<std::uint8_t>(s.ocr.movingAverageDiameterY, 4);
    // The region starts at zero, so what is read back is the shift itself.
    Region r{};
    TwoDimensionDecoder::AddFiltersOffsetRegion(s, r);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(r.corner[i].x, c.want[i].x) << i;
      EXPECT_EQ(r.corner[i].y, c.want[i].y) << i;
    }
  }
}

// The expected rows come from calling the filters by hand in the order wanted. The input is chosen
// so that order matters: bold filters first give 2, 3, 6, 9, 9, 2, while the average first gives
// 4, 5, 6, 9, 9, 2.
TEST(DecoderDriver, FiltersRunByPriorityThenSourceOrder) {
  Handle h;
  // All enabled at priority 0: black bold, white bold, average (settings), then the option's three.
  h.settings.On(h.settings.ocr.blackBoldEnable, h.settings.ocr.whiteBoldEnable, h.settings.ocr.movingAverageEnable);
  h.settings.Set<std::uint8_t>(h.settings.ocr.blackBoldDiameterX, 2);
  h.settings.Set<std::uint8_t>(h.settings.ocr.blackBoldDiameterY, 1);
  h.settings.Set<std::uint8_t>(h.settings.ocr.whiteBoldDiameterX, 2);
  h.settings.Set<std::uint8_t>(h.settings.ocr.whiteBoldDiameterY, 1);
  h.settings.Set<std::uint8_t>(h.settings.ocr.movingAverageDiameterX, 2);
  h.settings.Set<std::uint8_t>(h.settings.ocr.movingAverageDiameterY, 1);
  std::vector<std::uint16_t> row = {5, 1, 7, 3, 9, 2};
  std::vector<std::uint16_t> want = row;
  GrayImage image{6, 1, 6, want.data(), nullptr};
  DecFilters::BlackBold(image, 2, 1);
  DecFilters::WhiteBold(image, 2, 1);
  DecFilters::Average(image, 2, 1);
  // An empty option switches off its own three filters, so just the ones from the settings run.
  h.decoder->option = tagDecodeOption{};
  h.decoder->ApplyFilters(6, 1, 6, row.data(), nullptr);
  EXPECT_EQ(row, want);
  // A higher priority runs first: the average before the bold filters.
  h.settings.Set<std::uint8_t>(h.settings.ocr.movingAveragePriority, 1);
  // Fresh rows are needed because the first run has already overwritten its input.
  std::vector<std::uint16_t> row2 = {5, 1, 7, 3, 9, 2}, want2 = row2;
  GrayImage image2{6, 1, 6, want2.data(), nullptr};
  DecFilters::Average(image2, 2, 1);
  DecFilters::BlackBold(image2, 2, 1);
  DecFilters::WhiteBold(image2, 2, 1);
  h.decoder->ApplyFilters(6, 1, 6, row2.data(), nullptr);
  EXPECT_EQ(row2, want2);
}

// The expected angle is the label's turn plus the tilt, wrapped into -180 up to but not including
// 180. A turn of 180 is therefore expected as -180.
TEST(Formatter, ReadingAngle) {
  struct Case {
    double degrees;
    int tilt;
  } cases[] = {{0, 0}, {30, 0}, {90, 0}, {180, 0}, {-90, 0}, {45, 10}, {-150, 0}};
  for (const Case& c : cases) {
    const double a = c.degrees * 3.14159265358979 / 180;
    // An upright 200 x 60 label turned clockwise on the image by the angle.
    const double pts[4][2] = {{-100, -30}, {100, -30}, {100, 30}, {-100, 30}};
    Region r;
    for (int i = 0; i < 4; ++i) {
      // With y growing downwards, this rotation turns clockwise on the image. Rounding the corners
      // to whole pixels bends the angle slightly, hence the tolerance of one degree below.
      r.corner[i].x = static_cast<int>(std::lround(320 + pts[i][0] * std::cos(a) - pts[i][1] * std::sin(a)));
      r.corner[i].y = static_cast<int>(std::lround(240 + pts[i][0] * std::sin(a) + pts[i][1] * std::cos(a)));
    }
    int want = static_cast<int>(std::lround(c.degrees)) + c.tilt;
    while (want < -180) want += 360;
    while (want >= 180) want -= 360;
    const int got = Formatter::CalcAngle(r, c.tilt);
    // The difference is wrapped as well, so that 179 and -180 count as one degree apart and not
    // 359.
    int diff = got - want;
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    EXPECT_LE(std::abs(diff), 1) << c.degrees << " got " << got;
  }
  // All corners coincide, so the label has no direction and the tilt alone remains: 200 wraps to
  // 200 - 360 = -160, and -181 to 179.
  const Region still{};
  EXPECT_EQ(Formatter::CalcAngle(still, 200), -160);
  EXPECT_EQ(Formatter::CalcAngle(still, -181), 179);
  EXPECT_EQ(Formatter::CalcAngle(still, 5), 5);
}

// The text names the middle of the region: (0 + 14) / 2 = 7 and (100 + 110) / 2 = 105.
TEST(BadRead, LabelText) {
  DecodedLabel label;
  ASSERT_TRUE(BadRead::CreateBadReadLabel(SYMBOLOGY_DATA_MATRIX, Region{{{0, 100}, {14, 100}, {14, 110}, {0, 110}}},
                                          label));
  EXPECT_EQ(std::string(label.data, label.DataLength()), "BAD READ(x=7,y=105)!");
  EXPECT_EQ(label.identifier.symbology, SYMBOLOGY_DATA_MATRIX);
  EXPECT_EQ(label.identifier.modifier, 1u << 15);
  EXPECT_EQ(label.identifier.codeId, 't');
  // The label still holds the text of the first call, so the checks that follow show that a
  // refusal empties it.
  EXPECT_FALSE(BadRead::CreateBadReadLabel(SYMBOLOGY_QR, Region{}, label));
  EXPECT_EQ(label.DataLength(), 0u);
  EXPECT_EQ(label.identifier.symbology, SYMBOLOGY_NONE);
}

// Without a postal decoder each adapter passes the call to the decoder it wraps and takes over its
// status. With one, the postal decoder is asked first, and its label ends the call before the
// wrapped decoder is reached.
TEST(PostalAdapters, PostalFirstThenWrapped) {
  struct Postal : PostalDecoder {
    int answer = 0, stackCalls = 0, barCalls = 0;
    // The comma operator counts the call and then returns the answer set by the test.
    int EntryAsStackCode(const GrayImage&, const Region&, DecodedLabel&) override { return ++stackCalls, answer; }
    int EntryAsBarCode(const GrayImage&, const Region&, DecodedLabel&) override { return ++barCalls, answer; }
  } postal;
  struct Stack : AbstractStackCodeDecoder {
    int seenInput = -1;
    int Start(const GrayImage&, const Region&, DecodedLabel&) override {
      seenInput = input;
      status = 1;
      return 0;
    }
  } stack;
  LinearDouble bar;
  // The double leaves its status alone while its seen field is 0, so this 1 is what the adapter
  // should pass on.
  bar.status = 1;
  StackAndPostalCodeDecoder stackAdapter(stack);
  BarAndPostalCodeDecoder barAdapter(bar);
  DecodedLabel label;
  const GrayImage image{};
  // The adapter's input has to be handed to the wrapped decoder before its Start, where the double
  // records it.
  stackAdapter.input = 7;
  EXPECT_EQ(stackAdapter.Start(image, Region{}, label), 0);
  EXPECT_EQ(stack.seenInput, 7);
  EXPECT_EQ(stackAdapter.status, 1);
  EXPECT_EQ(barAdapter.Start(image, Region{}, 4, label), 0);
  EXPECT_EQ(barAdapter.status, 1);
  stackAdapter.postal = barAdapter.postal = &postal;
  postal.answer = 1;
  stackAdapter.status = 5;
  EXPECT_EQ(stackAdapter.Start(image, Region{}, label), 1);
  EXPECT_EQ(stackAdapter.status, 5);  // a postal label leaves the status as it was
  EXPECT_EQ(barAdapter.Start(image, Region{}, 4, label), 1);
  // The bar adapter resets its status on a postal label, unlike the stack adapter, which keeps its
  // 5.
  EXPECT_EQ(barAdapter.status, 0);
  // The single offer dates from the call without a postal decoder.
  EXPECT_EQ(bar.offered.size(), 1u);
}

// Frames larger than the fixed work areas are searched in their first 752 x 480 pixels.
TEST(DecoderDriver, LargeFramesAreClipped) {
  Handle h;
  h.settings.On(h.settings.code128.read, h.settings.qr.qrCode, h.settings.dotCode.read);
  std::mt19937 rng(4);
  std::vector<std::uint16_t> pixels(1000 * 700);
  for (auto& p : pixels) p = static_cast<std::uint16_t>(rng() % 1024);
  for (unsigned mode : {0u, 1u, 2u}) {
    tagDecodeOption option{};
    option.searchMode = mode;
    option.searchStep = 1;
    // Counting starts after the frame and the handle are built, so it covers the decoding and not
    // the setup.
    testkit::AllocationCounter counter;
    EXPECT_EQ(DEC2D_Main(h.decoder.get(), 1000, 699, 1000, pixels.data(), &option), 0);
    EXPECT_EQ(counter.Count(), 0u);
    // The area is inclusive, so 752 x 480 pixels end at column 751 and row 479, although the
    // stride stays 1000.
    EXPECT_EQ(h.decoder->codeSearcher.searchArea, (Rectangle{0, 0, 751, 479}));
  }
}

// The filters work on the caller's frame itself.
TEST(DecoderDriver, MainFiltersTheCallersFrame) {
  Handle h;
  h.settings.On(h.settings.ocr.blackBoldEnable);
  h.settings.Set<std::uint8_t>(h.settings.ocr.blackBoldDiameterX, 2);
  h.settings.Set<std::uint8_t>(h.settings.ocr.blackBoldDiameterY, 1);
  std::vector<std::uint16_t> pixels(640 * 480, 700);
  // This is column 101 of row 100. The window at column 100 covers 100 and 101 and takes the
  // darker sample, while the one at 102 covers 102 and 103 and stays at 700.
  pixels[100 * 640 + 101] = 100;
  DEC2D_Main(h.decoder.get(), 640, 479, 640, pixels.data(), nullptr);
  EXPECT_EQ(pixels[100 * 640 + 100], 100);  // the dark sample spread to its left neighbour
  EXPECT_EQ(pixels[100 * 640 + 101], 100);
  EXPECT_EQ(pixels[100 * 640 + 102], 700);
}

// A search step of 0 from the host acts as 1; 3 and more act as 2.
TEST(DecoderDriver, SearchStepIsBounded) {
  Handle h;
  std::vector<std::uint16_t> pixels(640 * 480, 500);
  // One handle serves all the steps, so each call must replace the step left in the searcher by
  // the one before.
  for (unsigned step : {0u, 1u, 2u, 3u, 200u}) {
    tagDecodeOption option{};
    option.searchMode = kSearchHandy;
    option.searchStep = step;
    option.windowValid = true;
    DEC2D_Main(h.decoder.get(), 640, 479, 640, pixels.data(), &option);
    EXPECT_EQ(h.decoder->codeSearcher.searchStep, step == 0 ? 1u : (step >= 3 ? 2u : step)) << step;
  }
}

// Nothing is allocated while decoding, on frames from blank to busy.
TEST(DecoderDriver, MainAllocatesNothing) {
  // The decoder keeps using these settings after construction, and static storage keeps them alive
  // beyond it.
  static FakeSettings settings;
  settings.On(settings.code128.read, settings.qr.qrCode, settings.dataMatrix.dataMatrix, settings.pdf.pdf417,
              settings.dotCode.read);
  settings.Set<std::int32_t>(settings.search.codeSearchMode, 2);
  settings.Set<std::uint8_t>(settings.search.step, 1);
  auto decoder = std::make_unique<TwoDimensionDecoder>(settings);
  Captured captured;
  DEC2D_ImplementFormatter(decoder.get(), &captured, 0, 0, Capture);
  std::mt19937 rng(3);
  // The frames are filled before any counter exists, so their own allocations are not counted.
  std::vector<std::vector<std::uint16_t>> frames;
  frames.emplace_back(640 * 480, 600);  // blank
  frames.emplace_back(640 * 480);       // noise
  for (auto& p : frames.back()) p = static_cast<std::uint16_t>(rng() % 1024);
  frames.emplace_back(640 * 480);       // busy: checkerboard of 7-pixel squares with bars
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) frames.back()[x + 640 * y] = ((x / 7 + y / 7) % 2 == 0 || x % 11 < 3) ? 100 : 900;
  // The frames are taken by non-const reference because DEC2D_Main needs writable pixels.
  for (auto& frame : frames) {
    testkit::AllocationCounter counter;
    DEC2D_Main(decoder.get(), 640, 479, 640, frame.data(), nullptr);
    EXPECT_EQ(counter.Count(), 0u);
  }
}

}  // namespace
}  // namespace decoder_handle_test
}  // namespace enginetest
