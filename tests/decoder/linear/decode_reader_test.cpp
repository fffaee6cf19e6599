// The host decoding tool's frame loading: area-average reduction of larger images, centring of
// smaller ones on their border colour, and the camera's view of a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <zint.h>

#include "support/camera.h"
#include "support/image_io.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace decode_reader_test {
namespace {

// Pictures written for the loaders get the process's number: other runs of these tests (another build
// configuration, another checkout) may write theirs into the same folder at the same time.
std::string TempPicture(const char* name) {
  return ::testing::TempDir() + name + "." + std::to_string(getpid()) + ".pgm";
}

using imagefile::ScaleDown;

TEST(ScaleDown, WeighsEverySourcePixelByItsOverlap) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> in;
    int w, h, sw, sh;
    std::vector<std::uint16_t> out;
  };
  const Case cases[] = {
      {"halves average 2 x 2 blocks", {0, 100, 200, 300, 400, 500, 600, 700}, 4, 2, 2, 1, {250, 450}},
      {"three into two splits the middle pixel", {0, 300, 600}, 3, 1, 2, 1, {100, 500}},
      {"an edge inside an output pixel becomes grey", {0, 0, 0, 0, 0, 0, 1000, 1000, 1000, 1000}, 10, 1, 4, 1,
       {0, 0, 600, 1000}},
      {"columns reduce as rows do", {0, 0, 0, 0, 0, 0, 1000, 1000, 1000, 1000}, 1, 10, 1, 4, {0, 0, 600, 1000}},
      {"same size is a copy", {7, 8, 9, 10}, 2, 2, 2, 2, {7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleDown(c.in, c.w, c.h, c.sw, c.sh), c.out) << c.name;
  }
}

// Bars of 6 source pixels reduced by 1061/640: every output pixel covers the same source span, so
// the dark area of a row and the width of each bar keep their ratio (within one grey pixel).
TEST(ScaleDown, KeepsBarWidthsAtAFractionalRatio) {
  const int w = 1061, sw = 640;
  std::vector<std::uint16_t> row(w, 1023);
  const int starts[] = {30, 96, 210, 402, 700, 1000};
  const int widths[] = {6, 12, 18, 24, 6, 30};
  for (int b = 0; b < 6; ++b) {
    for (int x = starts[b]; x < starts[b] + widths[b]; ++x) row[x] = 0;
  }
  const std::vector<std::uint16_t> out = ScaleDown(row, w, 1, sw, 1);
  for (int b = 0; b < 6; ++b) {
    // Dark area over the bar's output span, in 1/1023 pixel.
    const int from = starts[b] * sw / w - 1, to = (starts[b] + widths[b]) * sw / w + 2;
    int dark = 0;
    for (int x = from; x < to; ++x) dark += 1023 - out[x];
    EXPECT_NEAR(dark / 1023.0, widths[b] * static_cast<double>(sw) / w, 0.01) << "bar " << b;
  }
}

// A small picture whose bars reach its top and bottom edges: the frame around it takes the colour
// that the border mostly has, not a grey mixed from bars and ground, which would draw a false edge
// of some hundred levels all around the picture.
TEST(LoadFrame, CentresOnTheColourTheBorderMostlyHas) {
  struct Case {
    const char* name;
    int barEvery;  // a dark column every n columns, reaching both edges
    std::uint16_t fill;
  };
  const Case cases[] = {
      {"light ground, bars through the border", 4, 1020},
      {"no bars", 0, 1020},
      {"dark ground, light gaps", 0, 0},
  };
  for (const Case& c : cases) {
    testkit::Frame picture;
    picture.width = 120;
    picture.height = 60;
    picture.pixels.assign(120 * 60, c.fill);
    for (int x = 0; c.barEvery != 0 && x < 120; x += c.barEvery) {
      for (int y = 0; y < 60; ++y) picture.pixels[static_cast<std::size_t>(y) * 120 + x] = 0;
    }
    if (c.fill == 0) picture.pixels[0] = 1020;
    const std::string path = TempPicture("border_colour");
    ASSERT_TRUE(testkit::WritePgm(picture, path)) << c.name;
    std::vector<std::uint16_t> frame;
    ASSERT_TRUE(imagefile::LoadFrame(path, frame)) << c.name;
    std::remove(path.c_str());
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(imagefile::kWidth) * imagefile::kHeight);
    EXPECT_EQ(frame.front(), c.fill) << c.name;
    EXPECT_EQ(frame.back(), c.fill) << c.name;
    // The picture itself is copied unchanged into the middle.
    const int ox = (imagefile::kWidth - 120) / 2, oy = (imagefile::kHeight - 60) / 2;
    EXPECT_EQ(frame[static_cast<std::size_t>(oy) * imagefile::kWidth + ox + 1], c.fill) << c.name;
    if (c.barEvery != 0) {
      EXPECT_EQ(frame[static_cast<std::size_t>(oy) * imagefile::kWidth + ox], 0) << c.name;
    }
  }
}


std::uint16_t At(const std::vector<std::uint16_t>& frame, int x, int y) {
  return frame[static_cast<std::size_t>(y) * imagefile::kWidth + x];
}

// Writes a picture and loads it as the camera would see it.
std::vector<std::uint16_t> CameraView(const testkit::Frame& picture) {
  const std::string path = TempPicture("camera_view");
  EXPECT_TRUE(testkit::WritePgm(picture, path));
  std::vector<std::uint16_t> frame;
  EXPECT_TRUE(imagefile::LoadCameraFrame(path, frame));
  std::remove(path.c_str());
  return frame;
}

// One-pixel bars every `every` columns from column `from`, over rows [top, h - top).
testkit::Frame Bars(int w, int h, std::uint16_t ground, std::uint16_t ink, int every, int from = 0, int top = 0) {
  testkit::Frame picture;
  picture.width = w;
  picture.height = h;
  picture.pixels.assign(static_cast<std::size_t>(w) * h, ground);
  for (int x = from; x < w; x += every) {
    for (int y = top; y < h - top; ++y) picture.pixels[static_cast<std::size_t>(y) * w + x] = ink;
  }
  return picture;
}

// A drawing lies on its paper, light or, for light print on a dark ground, dark, with a margin of it
// where its bars reach the picture's edges (a tight crop); a drawing of one-pixel bars is enlarged
// four times and its edges softened.
TEST(LoadCameraFrame, DrawingsLieOnTheirPaperEnlargedAndSoftened) {
  struct Case {
    const char* name;
    std::uint16_t ground, ink;
    int top;  // rows of ground above and below the bars
  };
  for (const Case& c : {Case{"dark bars on paper, cropped at the bars", 1020, 0, 0},
                        Case{"light bars on a dark ground", 40, 1000, 4}}) {
    SCOPED_TRACE(c.name);
    testkit::Frame picture = Bars(120, 60, c.ground, c.ink, 4, 4 - c.top, c.top);
    const std::vector<std::uint16_t> frame = CameraView(picture);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(imagefile::kWidth) * imagefile::kHeight);
    // 480 x 240 in the middle: the ground all round it, even beside the bars at its edges.
    const int ox = (imagefile::kWidth - 480) / 2, oy = (imagefile::kHeight - 240) / 2;
    for (int y : {0, oy - 4, oy + 120, oy + 243, 479}) {
      EXPECT_EQ(At(frame, 0, y), c.ground);
      EXPECT_EQ(At(frame, ox - 4, y), c.ground) << y;
      EXPECT_EQ(At(frame, ox + 480 + 3, y), c.ground) << y;
    }
    // Each bar is four pixels wide now: its middle keeps nearly the ink's level, its edges lie
    // between the two levels, and the paper between bars is untouched.
    const int middle = imagefile::kHeight / 2;
    const int bar = ox + 4 * 4;  // the bar of picture column 4
    EXPECT_NEAR(At(frame, bar + 1, middle), c.ink, 60);
    EXPECT_NEAR(At(frame, bar + 2, middle), c.ink, 60);
    const int edge = At(frame, bar, middle), lo = std::min(c.ink, c.ground), hi = std::max(c.ink, c.ground);
    EXPECT_GT(edge, lo + 100);
    EXPECT_LT(edge, hi - 100);
    EXPECT_EQ(At(frame, bar + 8, middle), c.ground);
  }
}

// A photograph (grey levels) keeps its size and its pixels; only the ground around it is its paper.
TEST(LoadCameraFrame, PhotographsKeepTheirPixels) {
  testkit::Frame picture = Bars(200, 100, 900, 100, 5);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      std::uint16_t& p = picture.pixels[static_cast<std::size_t>(y) * 200 + x];
      if (x % 5 != 0) p = static_cast<std::uint16_t>(400 + (x + y) % 500);  // a photograph's uneven paper
    }
  }
  const std::vector<std::uint16_t> frame = CameraView(picture);
  const int ox = (imagefile::kWidth - 200) / 2, oy = (imagefile::kHeight - 100) / 2;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) ASSERT_EQ(At(frame, ox + x, oy + y), picture.pixels[static_cast<std::size_t>(y) * 200 + x]);
  }
  EXPECT_GT(At(frame, 0, 0), 450);  // the paper as its edge shows it, not the dark columns there
}

// zint's own drawing of a symbol (as its command line writes it), `ground` modules of its background
// round it, grey: dark bars and light paper, or the two swapped.
testkit::Frame ZintDrawing(int symbology, const char* data, float scale, int ground, bool inverted, int inputMode = DATA_MODE,
                           float height = 0) {
  testkit::Frame picture;
  zint_symbol* z = ZBarcode_Create();
  z->symbology = symbology;
  z->input_mode = inputMode;
  z->scale = scale;
  z->whitespace_width = ground;
  z->whitespace_height = ground;
  z->show_hrt = 0;
  if (height > 0) z->height = height;
  if (inverted) {
    std::strcpy(z->fgcolour, "ffffff");
    std::strcpy(z->bgcolour, "000000");
  }
  if (ZBarcode_Encode_and_Buffer(z, reinterpret_cast<const unsigned char*>(data), static_cast<int>(std::strlen(data)), 0) <
      5) {
    picture.width = z->bitmap_width;
    picture.height = z->bitmap_height;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
      picture.pixels[i] = static_cast<std::uint16_t>(z->bitmap[i * 3 + 1] * 4);
  }
  ZBarcode_Delete(z);
  return picture;
}

// A picture's frame continues its ground: the paper, light, where print merely reaches the edge (a
// symbol drawn without a quiet zone: a Data Matrix's solid L, a tall linear symbol's first and last
// bars, a DataBar which needs none), dark only where a dark ground runs round the picture. A
// symbol framed in its own ink loses its edge and does not read.
// A drawing whose ink covers under one pixel in fifty (a small DotCode on its paper, dots of one
// pixel) is still a drawing of two levels: enlarged and softened like any other, it reads as the
// same drawing cropped tight does. Taken for blank paper it stayed one pixel a dot and did not.
TEST(LoadCameraFrame, SparseDrawingsAreDrawingsToo) {
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command("set \"read\":{\"dot_code\":true}").substr(0, 1), "\x06");
  for (float scale : {0.75F, 1.0F}) {
    for (int ground : {0, 10, 20}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", paper " << ground);
      const testkit::Frame picture = ZintDrawing(BARCODE_DOTCODE, "DotCode 123", scale, ground, false);
      ASSERT_GT(picture.width, 0);
      const imagefile::View view = imagefile::Look(picture.pixels, picture.width, picture.height);
      EXPECT_TRUE(view.twoLevels);
      EXPECT_EQ(view.finestRun, 1);
      std::vector<std::uint16_t> frame = CameraView(picture);
      const std::vector<readerd_decode::Label> labels = reader.Decode(frame);
      ASSERT_EQ(labels.size(), 1u);
      EXPECT_EQ(labels[0].data, "DotCode 123");
    }
  }
}

TEST(LoadCameraFrame, FramesPrintTouchingTheEdgeInItsPaper) {
  const char kSettings[] = "set \"read\":{\"data_matrix\":true,\"qr_code\":true,\"aztec_code\":true,"
                           "\"gs1_databar\":true,\"code128\":true,\"pdf417\":true}";
  struct Case {
    const char* name;
    int symbology;
    const char* data;
    float scale;  // zint's: 1 is two pixels a module
    int ground;   // modules of background round the symbol
    bool inverted;
    float height;
    bool darkFrame;
    const char* expected;
    bool reads = true;  // false: the factory settings read no light-on-dark linear symbol; never a wrong label
  } const cases[] = {
      {"Data Matrix, no quiet zone", BARCODE_DATAMATRIX, "Data Matrix sample", 1, 0, false, 0, false, "Data Matrix sample"},
      {"Data Matrix 10 x 10, no quiet zone", BARCODE_DATAMATRIX, "AB", 2, 0, false, 0, false, "AB"},
      {"Data Matrix 24 x 24 at one pixel a module", BARCODE_DATAMATRIX, "Data Matrix of 24 modules 0123456789", 0.5, 0,
       false, 0, false, "Data Matrix of 24 modules 0123456789"},
      {"QR Code, no quiet zone", BARCODE_QRCODE, "QR sample", 1.5, 0, false, 0, false, "QR sample"},
      {"Aztec Code, no quiet zone", BARCODE_AZTEC, "Aztec sample", 1, 0, false, 0, false, "Aztec sample"},
      {"GS1 DataBar, no quiet zone", BARCODE_DBAR_OMN, "0950110153000", 1, 0, false, 0, false, "0109501101530003"},
      {"PDF417, no quiet zone", BARCODE_PDF417, "PDF417 sample", 1, 0, false, 0, false, "PDF417 sample"},
      {"Code 128 cropped at its bars, taller than wide", BARCODE_CODE128, "A1", 1, 0, false, 80, false, "A1"},
      {"inverted Data Matrix on a dark ground", BARCODE_DATAMATRIX, "Data Matrix sample", 1, 2, true, 0, true,
       "Data Matrix sample"},
      {"inverted QR Code on a dark ground", BARCODE_QRCODE, "QR sample", 1.5, 2, true, 0, true, "QR sample"},
      {"inverted Code 128 on a dark ground", BARCODE_CODE128, "DARK 128", 1, 10, true, 0, true, "DARK 128", false},
  };
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(kSettings).substr(0, 1), "\x06");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testkit::Frame picture = ZintDrawing(c.symbology, c.data, c.scale, c.ground, c.inverted, DATA_MODE, c.height);
    ASSERT_GT(picture.width, 0);
    std::vector<std::uint16_t> frame = CameraView(picture);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(imagefile::kWidth) * imagefile::kHeight);
    for (std::uint16_t corner : {At(frame, 0, 0), At(frame, imagefile::kWidth - 1, imagefile::kHeight - 1)}) {
      if (c.darkFrame) EXPECT_LT(corner, 200);
      else EXPECT_GT(corner, 800);
    }
    const std::vector<readerd_decode::Label> labels = reader.Decode(frame);
    if (c.reads) {
      ASSERT_FALSE(labels.empty());
    }
    for (const readerd_decode::Label& label : labels) EXPECT_EQ(label.data, c.expected);
  }
  // Photographs: a label on a dark ground, cut by the picture's edge or ringed by the ground, lies in
  // that ground; a label on white paper lies on its paper.
  const char* env = std::getenv("READERD_TESTDATA");
  const std::string root = std::string(env != nullptr ? env : "../shared/testdata") + "/corpus/";
  struct Photo {
    const char* file;
    bool darkFrame;
  } const photos[] = {
      {"code128-2/37.png", true},
      {"qrcode-4/33.png", true},
      {"qrcode-2/qr-inv-1.png", true},
      {"code128-1/1.png", false},
  };
  for (const Photo& p : photos) {
    SCOPED_TRACE(p.file);
    std::vector<std::uint16_t> frame;
    if (!imagefile::LoadCameraFrame(root + p.file, frame)) continue;  // no photographs here
    imagefile::Frame photo;
    ASSERT_TRUE(imagefile::LoadImageFile(root + p.file, photo));
    const imagefile::View view = imagefile::Look(photo.pixels, photo.width, photo.height);
    EXPECT_EQ(view.lightOnDark, p.darkFrame);
    const int middle = (view.dark + view.light) / 2;
    EXPECT_EQ(At(frame, 0, 0) < middle, p.darkFrame);
  }
}

// A DataBar Expanded drawn at two pixels a module with sharp edges and cropped at its bars reads as
// the camera sees such a label, and as the bare picture too, whose every edge may fall between the
// pixels the search samples.
TEST(LoadCameraFrame, SharpTightDataBarExpandedReads) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_DBAR_EXP;
  o.input_mode = GS1_MODE;
  o.data = "[01]98898765432106[3202]012345[15]991231";
  o.module = 2;
  o.quiet_zone = 0;
  o.bar_height = 34;
  o.frame_width = 1;  // grown below to the symbol
  o.frame_height = 1;
  testkit::Scene probe = testkit::RenderScene(o);
  ASSERT_TRUE(probe.ok) << probe.error;
  o.frame_width = static_cast<int>((probe.symbol_width + 2 * o.quiet_zone) * o.module);
  o.frame_height = static_cast<int>((probe.symbol_height + 2 * o.quiet_zone) * o.module);
  o.centre_x = o.frame_width / 2.0;
  o.centre_y = o.frame_height / 2.0;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  // Two levels only: a clean drawing.
  for (std::uint16_t& p : s.frame.pixels) p = p < 470 ? 120 : 820;
  const std::string path = TempPicture("databar_expanded");
  ASSERT_TRUE(testkit::WritePgm(s.frame, path));
  readerd_decode::DecodeReader reader;
  std::vector<std::uint16_t> asIs, camera;
  ASSERT_TRUE(imagefile::LoadFrame(path, asIs));
  ASSERT_TRUE(imagefile::LoadCameraFrame(path, camera));
  std::remove(path.c_str());
  for (std::vector<std::uint16_t>* frame : {&asIs, &camera}) {
    const char* const how = frame == &asIs ? "as is" : "as the camera sees it";
    const std::vector<readerd_decode::Label> labels = reader.Decode(*frame);
    ASSERT_EQ(labels.size(), 1u) << how;
    EXPECT_EQ(labels[0].data, "0198898765432106320201234515991231") << how;
  }
}

// Frame k of a read-rate grid cell (condition, module size, turn) drawn as scene_rates draws it: the
// same seed, placement and turn, so a frame the grid reads wrongly can be read again here.
testkit::Scene GridFrame(testkit::SceneOptions o, const char* condition, int k, double turn) {
  const std::vector<testkit::Condition>& conditions = testkit::CameraConditions();
  std::size_t c = 0;
  while (c < conditions.size() && std::string(conditions[c].name) != condition) ++c;
  if (c == conditions.size()) {
    testkit::Scene none;
    none.error = std::string("no camera condition ") + condition;
    return none;
  }
  const auto seed = static_cast<std::uint32_t>(k * 7919 + c * 104729 + o.module * 1000);
  testkit::CameraLook(o, conditions[c], seed);
  o.centre_x += (k % 5) * 3.3 - 6.6;
  o.centre_y += (k % 3) * 2.7 - 2.7;
  o.angle += (k % 4) * 0.7 - 1.0 + turn;
  return testkit::RenderScene(o);
}

// DataBar at 1.5 px a module under a 1.5 px blur: its narrow elements merge, and a character window
// stretched over them read as other characters that passed the pair checksum. A frame may go unread,
// never read wrongly; at 2.5 px the same blur still reads.
TEST(LoadCameraFrame, BlurredDataBarGivesNoWrongLabel) {
  struct Case {
    double module;
    int leastReads;  // of the 36 frames at each turn
  } const cases[] = {{1.5, 0}, {2.5, 20}};
  const char* const gtins[] = {"0200123456789", "0950110153000", "0012345678905", "1234567890123"};
  const char* const expected[] = {"0102001234567893", "0109501101530003", "0100123456789050", "0112345678901231"};
  readerd_decode::DecodeReader reader;
  for (const Case& c : cases) {
    for (double turn : {0.0, 90.0, 180.0, 270.0}) {
      int reads = 0;
      for (int k = 0; k < 36; ++k) {
        testkit::SceneOptions o;
        o.symbology = BARCODE_DBAR_OMN;
        o.data = gtins[k % 4];
        o.module = c.module;
        o.quiet_zone = 10;
        testkit::Scene s = GridFrame(o, "blur1.5", k, turn);
        ASSERT_TRUE(s.ok) << s.error;
        const std::vector<readerd_decode::Label> labels = reader.Decode(s.frame.pixels, true);
        if (labels.empty()) continue;
        EXPECT_EQ(labels[0].data, expected[k % 4]) << c.module << " px, turned " << turn << ", frame " << k;
        reads += labels[0].data == expected[k % 4] ? 1 : 0;
      }
      EXPECT_GE(reads, c.leastReads) << c.module << " px, turned " << turn;
    }
  }
}

// DataBar Expanded at 1.25 px a module tilted 20 degrees and turned 270: characters misread alike on
// a few lines, each with rivals, passed the checksum together ("01907554843788713103014038"). A frame
// may go unread, never read wrongly.
TEST(LoadCameraFrame, TiltedSmallDataBarExpandedGivesNoWrongLabel) {
  readerd_decode::DecodeReader reader;
  for (int k = 2; k < 36; k += 4) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_DBAR_EXP;
    o.input_mode = GS1_MODE;
    o.data = "[01]90012345678908[3103]001750";
    o.module = 1.25;
    o.quiet_zone = 10;
    testkit::Scene s = GridFrame(o, "tilt20", k, 270);
    ASSERT_TRUE(s.ok) << s.error;
    for (const readerd_decode::Label& label : reader.Decode(s.frame.pixels, true))
      EXPECT_EQ(label.data, "01900123456789083103001750") << "frame " << k;
  }
}

// Frames of the DataBar and composite read-rate grids once read with a wrong label; each may go unread,
// never read wrongly.
TEST(LoadCameraFrame, DataBarGridFramesGiveNoWrongLabel) {
  const char kComposite[] =
      "set \"read\":{\"gs1_databar\":true,\"gs1_databar_limited\":true,\"gs1_databar_expanded\":true,"
      "\"gs1_composite\":true,\"composite_ean\":true,\"code128\":true}";
  struct Case {
    const char* name;
    const char* settings;
    int symbology, component;
    const char* primary;
    const char* data;
    double module;
    const char* condition;
    int k;
    double turn;
    const char* expected;
  } const cases[] = {
      // The top row's inside character ran along the edge of its row, one element cut short: the
      // window spanned 12.5 of the finder's modules, read as 15, and gave another character.
      {"stacked + CC-B, inside character cut short", kComposite, BARCODE_DBAR_STK_CC, 2, "8450284252339",
       "[3104]692874[21]HLHR[96]8611", 4, "tilt20", 16, 0,
       "0184502842523393\x1C" "310469287421HLHR\x1D" "968611"},
      {"the same at 6 px turned 45 degrees", kComposite, BARCODE_DBAR_STK_CC, 2, "8450284252339",
       "[3104]692874[21]HLHR[96]8611", 6, "rot45", 16, 0,
       "0184502842523393\x1C" "310469287421HLHR\x1D" "968611"},
  };
  for (const Case& c : cases) {
    readerd_decode::DecodeReader reader;
    ASSERT_EQ(reader.Command(c.settings).substr(0, 1), "\x06") << c.name;
    testkit::SceneOptions o;
    o.symbology = c.symbology;
    o.input_mode = GS1_MODE;
    o.option_1 = c.component;
    o.primary = c.primary;
    o.data = c.data;
    o.module = c.module;
    o.quiet_zone = 12;
    testkit::Scene s = GridFrame(o, c.condition, c.k, c.turn);
    ASSERT_TRUE(s.ok) << c.name << ": " << s.error;
    for (const readerd_decode::Label& label : reader.Decode(s.frame.pixels, true))
      EXPECT_EQ(label.data, c.expected) << c.name;
  }
}

const char kAddonsOn[] =
    "set \"read\":{\"upc_a_addon2\":true,\"upc_a_addon5\":true,\"upc_e_addon2\":true,\"upc_e_addon5\":true,"
    "\"ean13_addon2\":true,\"ean13_addon5\":true,\"ean8_addon2\":true,\"ean8_addon5\":true}";
const char kAddonsOff[] =
    "set \"read\":{\"upc_a_addon2\":false,\"upc_a_addon5\":false,\"upc_e_addon2\":false,\"upc_e_addon5\":false,"
    "\"ean13_addon2\":false,\"ean13_addon5\":false,\"ean8_addon2\":false,\"ean8_addon5\":false}";
// The settings tree outlives a reader: a test before may have left an EAN composite asked for.
const char kNoEanComposite[] = "set \"read\":{\"composite_ean\":false}";
// The main symbols alone taken, or only with an add-on.
const char kMainsOn[] = "set \"read\":{\"upc_a\":true,\"upc_e\":true,\"ean13\":true,\"ean8\":true}";
const char kMainsOff[] = "set \"read\":{\"upc_a\":false,\"upc_e\":false,\"ean13\":false,\"ean8\":false}";

// A retail symbol whose add-on stands past the candidate region's end (the code search parts the
// main bars from the lower add-on bars): the lines read past the region, and the label carries the
// add-on at every quarter turn when add-ons are on, whether the main symbol alone is taken or not;
// with add-ons off, the main symbol alone.
TEST(LoadCameraFrame, AddOnPastTheRegionIsReadAtEveryQuarterTurn) {
  struct Case {
    const char* name;
    int symbology;
    const char* data;
    double module;
    const char* condition;
    const char* on;
    const char* off;
    int gap = 0;  // modules between the main symbol and its add-on; 0 zint's own
  } const cases[] = {
      {"EAN-13 + 5, sharp", BARCODE_EANX, "978088427178+52495", 3, "sharp_clean", "978088427178952495",
       "9780884271789"},
      {"EAN-13 + 5, blurred", BARCODE_EANX, "978088427178+52495", 3, "blur1.5", "978088427178952495",
       "9780884271789"},
      {"EAN-13 + 5, noisy", BARCODE_EANX, "978088427178+52495", 3, "noise16", "978088427178952495", "9780884271789"},
      {"EAN-13 + 5, tilted", BARCODE_EANX, "978088427178+52495", 2.5, "tilt20", "978088427178952495",
       "9780884271789"},
      {"EAN-13 + 2", BARCODE_EANX, "501234567890+12", 3, "base", "501234567890012", "5012345678900"},
      {"UPC-A + 2", BARCODE_UPCA, "72527273070+12", 3, "base", "72527273070612", "725272730706"},
      {"UPC-A + 5", BARCODE_UPCA, "72527273070+54321", 3, "base", "72527273070654321", "725272730706"},
      {"EAN-13 + 5, gap 12, sharp", BARCODE_EANX, "590123412345+86104", 2.5, "sharp_clean", "590123412345786104",
       "5901234123457", 12},
      {"UPC-A + 2, gap 11", BARCODE_UPCA, "01234567890+12", 2.5, "base", "01234567890512", "012345678905", 11},
  };
  struct Mode {
    const char* name;
    const char* mains;
    bool addons;
  } const modes[] = {{"add-ons on", kMainsOn, true}, {"add-ons only", kMainsOff, true}, {"add-ons off", kMainsOn, false}};
  for (const Case& c : cases) {
    for (const Mode& m : modes) {
      readerd_decode::DecodeReader reader;
      ASSERT_EQ(reader.Command(kNoEanComposite).substr(0, 1), "\x06");
      ASSERT_EQ(reader.Command(m.mains).substr(0, 1), "\x06");
      ASSERT_EQ(reader.Command(m.addons ? kAddonsOn : kAddonsOff).substr(0, 1), "\x06");
      const bool addons = m.addons;
      for (const double turn : {0.0, 90.0, 180.0, 270.0}) {
        for (int k = 0; k < 3; ++k) {
          testkit::SceneOptions o;
          o.symbology = c.symbology;
          o.data = c.data;
          o.module = c.module;
          o.option_2 = c.gap;
          o.quiet_zone = 12;
          testkit::Scene s = GridFrame(o, c.condition, k, turn);
          ASSERT_TRUE(s.ok) << c.name << ": " << s.error;
          const std::vector<readerd_decode::Label> labels = reader.Decode(s.frame.pixels, true);
          EXPECT_EQ(labels.empty() ? "no label" : labels[0].data, addons ? c.on : c.off)
              << c.name << ", " << m.name << ", turned " << turn << ", frame " << k;
        }
      }
    }
  }
}

// The photograph of an EAN-13 with a five-digit add-on whose code search region ends at the add-on:
// read with its add-on at every quarter turn (at 180 degrees it once came only through the lines
// laid beside a DataBar finder seen in its bars).
TEST(LoadCameraFrame, AddOnPhotographReadsAtEveryQuarterTurn) {
  const char* root = std::getenv("READERD_TESTDATA");
  const std::string path = std::string(root != nullptr ? root : "../shared/testdata") + "/faults/ean13-addon-turned.png";
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) GTEST_SKIP() << path << " is absent";
  std::fclose(f);
  for (const bool addons : {true, false}) {
    readerd_decode::DecodeReader reader;
    ASSERT_EQ(reader.Command(kNoEanComposite).substr(0, 1), "\x06");
    ASSERT_EQ(reader.Command(kMainsOn).substr(0, 1), "\x06");
    ASSERT_EQ(reader.Command(addons ? kAddonsOn : kAddonsOff).substr(0, 1), "\x06");
    for (int turns = 0; turns < 4; ++turns) {
      std::vector<std::uint16_t> frame;
      ASSERT_TRUE(imagefile::LoadCameraFrame(path, frame, turns));
      const std::vector<readerd_decode::Label> labels = reader.Decode(frame, true);
      EXPECT_EQ(labels.empty() ? "no label" : labels[0].data, addons ? "978088427178952495" : "9780884271789")
          << (addons ? "add-ons on" : "add-ons off") << ", turned " << 90 * turns;
    }
  }
}

// The same symbols pushed against the frame's edges and turned: the lines go on past the region
// only as far as the frame holds them (the sanitizer build reads every pixel walked), and a label
// is the symbol with or without its add-on, never another.
TEST(LoadCameraFrame, AddOnAtTheFrameEdgeGivesNoWrongLabel) {
  for (const char* mains : {kMainsOn, kMainsOff}) {
    readerd_decode::DecodeReader reader;
    ASSERT_EQ(reader.Command(kNoEanComposite).substr(0, 1), "\x06");
    ASSERT_EQ(reader.Command(mains).substr(0, 1), "\x06");
    ASSERT_EQ(reader.Command(kAddonsOn).substr(0, 1), "\x06");
    for (const double module : {3.0, 4.2}) {
      for (const double turn : {0.0, 37.0, 180.0, 225.0, 270.0}) {
        for (const int dx : {-160, 160}) {
          for (const int dy : {-120, 0, 120}) {
            testkit::SceneOptions o;
            o.symbology = BARCODE_EANX;
            o.data = "978088427178+52495";
            o.module = module;
            o.angle = turn;
            o.centre_x += dx;
            o.centre_y += dy;
            o.quiet_zone = 12;
            testkit::Scene s = testkit::RenderScene(o);
            ASSERT_TRUE(s.ok) << s.error;
            for (const readerd_decode::Label& label : reader.Decode(s.frame.pixels, false)) {
              const bool alone = mains == kMainsOn && label.data == "9780884271789";
              EXPECT_TRUE(label.data == "978088427178952495" || alone)
                  << label.data << ": " << module << " px, turned " << turn << ", moved " << dx << ", " << dy;
            }
          }
        }
      }
    }
  }
}

// Frames of the add-on read-rate grid (main symbols alone refused) that once read wrongly; each may
// go unread, never read wrongly.
TEST(LoadCameraFrame, AddOnGridFramesGiveNoWrongLabel) {
  struct Case {
    const char* name;
    int symbology;
    const char* data;
    double module;
    const char* condition;
    int k;
    const char* expected;
  } const cases[] = {
      // Three lines read the third character of the five-digit add-on, too few for its block, and
      // one leaving the add-on by its top edge saw paper after the second: sent as two digits.
      {"EAN-8 + 5, sharp, a line off the add-on's top", BARCODE_EANX, "6797511+36612", 4, "blur0", 9,
       "6797511236612"},
  };
  for (const Case& c : cases) {
    readerd_decode::DecodeReader reader;
    ASSERT_EQ(reader.Command(kNoEanComposite).substr(0, 1), "\x06");
    ASSERT_EQ(reader.Command(kMainsOff).substr(0, 1), "\x06");
    ASSERT_EQ(reader.Command(kAddonsOn).substr(0, 1), "\x06");
    testkit::SceneOptions o;
    o.symbology = c.symbology;
    o.data = c.data;
    o.module = c.module;
    o.quiet_zone = 14;
    testkit::Scene s = GridFrame(o, c.condition, c.k, 0);
    ASSERT_TRUE(s.ok) << c.name << ": " << s.error;
    for (const readerd_decode::Label& label : reader.Decode(s.frame.pixels, true)) {
      EXPECT_EQ(label.data, c.expected) << c.name;
    }
  }
}

// Two stacked DataBar symbols one above the other, a few modules apart: the top row of one and the
// bottom row of the other pass the checksum together for these pairs (a GTIN printed on neither).
// Rows go together only when they are the two rows of one symbol: either symbol may be read, or
// none, never the mix.
std::string DataBarText(const std::string& gtin) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < gtin.size(); ++i) sum += static_cast<unsigned>(gtin[i] - '0') * (i % 2 == 0 ? 3 : 1);
  return "01" + gtin + static_cast<char>('0' + (10 - sum % 10) % 10);
}

TEST(StackedPairs, RowsOfTwoDataBarSymbolsAreNeverJoined) {
  struct Case {
    int symbology;
    const char* upper;
    const char* lower;
  } const cases[] = {
      {BARCODE_DBAR_OMNSTK, "7124210588797", "6819798239461"},
      {BARCODE_DBAR_OMNSTK, "2589913944117", "8715705879678"},
      {BARCODE_DBAR_OMNSTK, "3798496389641", "6526477883544"},
      {BARCODE_DBAR_OMNSTK, "5790868129325", "9433633835947"},
      {BARCODE_DBAR_STK, "4804300461933", "9617561780293"},
      {BARCODE_DBAR_STK, "9871679585223", "6222679581651"},
      {BARCODE_DBAR_STK, "7567949397737", "0690371105595"},
  };
  readerd_decode::DecodeReader reader;
  for (const Case& c : cases) {
    const std::string texts[2] = {DataBarText(c.upper), DataBarText(c.lower)};
    for (double module : {2.0, 3.0}) {
      for (int gap = 0; gap <= 4; ++gap) {
        testkit::SceneOptions o;
        o.symbology = c.symbology;
        o.module = module;
        o.quiet_zone = 30;
        o.data = c.upper;
        testkit::Scene probe = testkit::RenderScene(o);
        ASSERT_TRUE(probe.ok) << probe.error;
        const double step = (probe.symbol_height + gap) * module;
        o.centre_y = testkit::kFrameHeight / 2.0 - step / 2;
        testkit::Scene upper = testkit::RenderScene(o);
        o.data = c.lower;
        o.centre_y += step;
        testkit::Scene lower = testkit::RenderScene(o);
        ASSERT_TRUE(upper.ok && lower.ok) << upper.error << lower.error;
        std::vector<std::uint16_t> frame = upper.frame.pixels;
        for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = std::min(frame[i], lower.frame.pixels[i]);
        for (const readerd_decode::Label& label : reader.Decode(frame)) {
          EXPECT_TRUE(label.data == texts[0] || label.data == texts[1])
              << c.upper << " over " << c.lower << " at " << module << " px, " << gap << " modules apart: " << label.data;
        }
      }
    }
  }
}

}  // namespace
}  // namespace decode_reader_test

// Sharp drawings turned a degree or two by a general image tool (its shears leave each edge a
// staircase of resampled steps): the direction analysis rounds them a step off, the search drew the
// region's sides along that step (the DataBar's field ended inside its left finder), leaning out of
// the frame, and the lines laid through what the frame left of the sides crossed the symbol at a
// slant and ended halfway. Factory settings read them as they read the square drawings.
TEST(LoadCameraFrame, SharpSymbolsTurnedByAnImageToolRead) {
  const char* root = std::getenv("READERD_TESTDATA");
  const std::string faults = std::string(root != nullptr ? root : "../shared/testdata") + "/faults/";
  struct Case {
    const char* file;
    bool shipped;  // in the repository's own test pictures rather than the shared faults
    const char* text;
  };
  const Case cases[] = {
      {"code128-turned-one-degree.png", false, "Zq9x"},
      {"code39-turned-two-degrees.png", false, "4827163950"},
      {"databar-turned-half-degree.png", false, "0192688840272507"},
      // zint's drawings (5 and 8 px a module, 4 modules of paper) turned 3 and -2 degrees by
      // ImageMagick: the heights sit on a bar's edge, whose staircase a line along the bars weaves
      // through as often as a line a step off crosses the bars.
      {"itf-turned-three-degrees.png", true, "859849318430"},
      {"itf-turned-two-degrees.png", true, "6225578786"},
      // Turned -3 and 2 degrees (4 and 6 px a module): a line a step off the bars crosses few edges
      // near the symbol's ends (a DataBar's wide finder elements): the count runs across the symbol.
      {"code128-turned-three-degrees.png", true, "Zg3ww7R0w"},
      {"databar-turned-two-degrees.png", true, "0136766567643917"},
  };
  readerd_decode::DecodeReader reader;
  for (const Case& c : cases) {
    const std::string path = (c.shipped ? std::string(EDGE_SCENES_DATA) + "/" : faults) + c.file;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr && !c.shipped) continue;  // the shared pictures are absent
    ASSERT_NE(f, nullptr) << path;
    std::fclose(f);
    std::vector<std::uint16_t> frame;
    ASSERT_TRUE(imagefile::LoadCameraFrame(path, frame, 0)) << c.file;
    const std::vector<readerd_decode::Label> labels = reader.Decode(frame, true);
    EXPECT_EQ(labels.empty() ? "no label" : labels[0].data, c.text) << c.file;
  }
}

// Photographs that read before later search changes and then stopped, each at the turn it is
// saved at; the other quarter turns that read then read too. A slanted Interleaved 2 of 5 only 13 px
// tall: the probe series stood past the bare paper above it and ended on a square that grazes its
// bottom, and the seed, that square's centre, lay off the bars. A GS1 DataBar across the frame,
// upside down: the first seed lay in its printed text, and the field was found only in a moving pass,
// which passed it over as cut off (the paper between its left end and the frame's edge is narrower
// than a quiet zone). A DataBar Expanded Stacked held close and turned two degrees, its top row from
// one edge of the frame to the other: the search beside the lower row's pair passed the top row over
// as cut off by the frame. A stacked DataBar turned a quarter near the edge of its label on a dark
// wooden table: past the symbol's end the walk along a row crossed the label's edge, then an edge
// between two dark shades of the table, which set the quiet run going again: the row's field reached
// far past the symbol.
TEST(LoadCameraFrame, LostPhotographsReadAgain) {
  const char* root = std::getenv("READERD_TESTDATA");
  const std::string faults = std::string(root != nullptr ? root : "../shared/testdata") + "/faults/";
  struct Case {
    const char* file;
    const char* text;
    int turns;  // the quarter turns that read: bit n for n quarter turns
  } const cases[] = {
      {"itf-slanted-lost.png", "30712345000010", 0xD},
      {"databar-lost-turned-180.png", "0120012345678909", 0xF},
      {"databar-expanded-stacked-close-turned.png", "0163323778640575", 0xF},
      {"databar-lost-turned-90.png", "0100012345678905", 0xF},
  };
  readerd_decode::DecodeReader reader;
  for (const Case& c : cases) {
    const std::string path = faults + c.file;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) GTEST_SKIP() << path << " is absent";
    std::fclose(f);
    for (int turns = 0; turns < 4; ++turns) {
      if ((c.turns >> turns & 1) == 0) continue;
      std::vector<std::uint16_t> frame;
      ASSERT_TRUE(imagefile::LoadCameraFrame(path, frame, turns)) << c.file;
      const std::vector<readerd_decode::Label> labels = reader.Decode(frame, true);
      EXPECT_EQ(labels.empty() ? "no label" : labels[0].data, c.text) << c.file << " turned " << 90 * turns;
    }
  }
}

// Pictures of the edge scenes read in turn by one reader with Codablock F on, each its first label
// exactly.
struct EdgeScene {
  const char* file;
  const char* text;
};
template <std::size_t N>
void ExpectEdgeScenesRead(const EdgeScene (&cases)[N], const char* families = "\"codablock_f\":true") {
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(std::string("set \"read\":{") + families + "}").substr(0, 1), "\x06");
  for (const EdgeScene& c : cases) {
    const std::string path = std::string(EDGE_SCENES_DATA) + "/" + c.file;
    std::vector<std::uint16_t> frame;
    ASSERT_TRUE(imagefile::LoadCameraFrame(path, frame, 0)) << c.file;
    const std::vector<readerd_decode::Label> labels = reader.Decode(frame, true);
    EXPECT_EQ(labels.empty() ? "no label" : labels[0].data, c.text) << c.file;
  }
}

// Stacked symbols drawn by zint and turned or blurred by Pillow: a stacked symbol's separator and
// its rows, one field each, show the bar decoder nothing alone, and the symbol lay in the plan's
// third field, or after a retry for a symbol held close. Neither may use up the frame's budget of
// fields that show the decoder nothing before the field over the symbol is read.
TEST(LoadCameraFrame, StackedSymbolsWhoseRowsReadNothingAloneRead) {
  const EdgeScene cases[] = {
      // Three segments a row, 3 px a module, square, blurred 0.5 px: a sliver field and a retry first.
      {"databar-expanded-stacked-three-a-row-blurred.png", "010523351389095910M0R0A5U21B"},
      // 8 px a module turned -2 degrees: a sliver and one row first.
      {"databar-stacked-turned-two-degrees.png", "0104211200130176"},
      // 2 px a module turned -0.5 degrees: the probe series that finds the bars ends on a square at
      // the symbol's bottom edge, where neither a field nor a stacked region is found.
      {"databar-stacked-2px-turned-half-degree.png", "0101234567890128"},
      // 2 px turned -7 degrees: the field found inside the stacked region is a slanted sliver of the
      // lower row, far lower than the region.
      {"databar-stacked-2px-turned-seven-degrees.png", "0101234567890128"},
      // 2 px turned 0.5 degrees, and -3 degrees blurred 0.5 px: the walk along the rows ends at a
      // space between wide bars, a field over part of the symbol and as high as the stacked region.
      {"databar-stacked-2px-turned-half-degree-field-cut-short.png", "0136633865372279"},
      {"databar-stacked-2px-turned-three-degrees-blurred.png", "0119063839436530"},
      // 2 px turned 0.5 degrees: the stacked region's sides lie inside the outer rows, too few lines
      // through the top row for its characters.
      {"databar-stacked-2px-turned-half-degree-rows-past-the-region.png", "0158153464035716"},
      // 5 px turned 2 degrees, and 2 px turned 3 degrees blurred 0.5 px: the seed's edges take the bars
      // a step off, and the field walked that way is one row that leaves it inside the symbol.
      {"databar-stacked-5px-turned-two-degrees-rows-walked-aslant.png", "0147925004530227"},
      {"databar-stacked-2px-turned-three-degrees-rows-walked-aslant.png", "0153398182361364"},
      // Stacked Omni, 3 px turned -2 degrees and 5 px square: the field walked a step off the bars
      // crosses the rows and reads nothing alone; the stacked region over the symbol is no read either.
      {"databar-stacked-omni-3px-turned-two-degrees-field-across-rows.png", "0147110993003610"},
      {"databar-stacked-omni-5px-field-across-rows.png", "0191983218934348"},
      // 5 px turned 5 degrees: the seed lies on the separator, where no field runs along the rows; the
      // rows' middles above and below it hold them.
      {"databar-stacked-omni-5px-turned-five-degrees-seed-on-separator.png", "0168713554799064"},
      // 5 px turned -7 degrees blurred 0.5 px: the stacked region's walk ended inside the symbol on the
      // left, where the field over one row reaches past it.
      {"databar-stacked-5px-turned-seven-degrees-region-short-of-the-field.png", "0177006800881841"},
      // 2 px turned -3 and 5 degrees: a stacked region and no field in it, in the plan; the seed's
      // direction a step off the region's rows.
      {"databar-stacked-2px-turned-three-degrees-region-without-field.png", "0136633865372279"},
      {"databar-stacked-2px-turned-five-degrees-region-without-field.png", "0158153464035716"},
      // 2 px turned 5 degrees on 10 modules of paper: along the rows neither a field nor a stacked
      // region is found; the region found in the seed's direction holds both rows.
      {"databar-stacked-2px-turned-five-degrees-nothing-along-rows.png", "0189453869499060"},
      // 2 px turned -3 degrees blurred 0.5 px on 10 modules of paper: the edges fall nearly all in one
      // direction class, and the seeds' direction rounds to the step off the bars, where no field, stacked
      // region or field around the seed is found.
      {"databar-stacked-2px-turned-three-degrees-blurred-direction-between-steps.png", "0112877021621973"},
      // 8 px turned -3 degrees on 4 modules of paper, 5 px turned -7 degrees blurred 0.5 px: two rows first.
      {"codablock-f-turned-three-degrees.png", "GnfNc7qnffLcs86zs1OjOMuP"},
      {"codablock-f-turned-seven-degrees.png", "YOlzkIVfoGNwed9EUUo73Gf6fJvBU1nnnzcH6"},
  };
  ExpectEdgeScenesRead(cases);
}

// zint's drawings of DataBar Expanded Stacked, three segments a row, on 4 modules of paper: fitted into
// the frame, its rows end 3-4 modules from the frame's edge, and the searches took them as cut off by it.
TEST(LoadCameraFrame, StackedDataBarRowNearTheFramesEdgeReads) {
  const EdgeScene cases[] = {
      // 8 px, square and turned -2 degrees: the search beside the top row's pairs passed the second
      // row (one pair) over as cut off.
      {"databar-expanded-stacked-three-a-row-8px-tight.png", "010007623688412710L"},
      {"databar-expanded-stacked-three-a-row-8px-turned-two-degrees.png", "010479679433820210H"},
      // Blurred 0.5 px and turned -1 degree: neither row was read in the plan (both found only by
      // passes that leave cut fields), and the bottom row's field was not set aside for a read after
      // it (half a quiet zone of ground was asked, five modules beside DataBar's wide elements).
      {"databar-expanded-stacked-three-a-row-8px-blurred.png", "010705903232119810157NS3X"},
      {"databar-expanded-stacked-three-a-row-8px-turned-one-degree.png", "010479679433820210H"},
      // Sharp, and at 5 px turned -2 degrees: a stacked region over the whole symbol, read in vain
      // after the plan, held the set-aside field's seed and kept it from its read.
      {"databar-expanded-stacked-three-a-row-8px-rows-to-the-frame.png", "010705903232119810157NS3X"},
      {"databar-expanded-stacked-three-a-row-5px-turned-two-degrees.png", "0103938690999687105DZPHKVT"},
  };
  ExpectEdgeScenesRead(cases);
}

// zint's drawings of DataBar with a CC-A of three rows (two modules high over a one-module separator),
// turned and blurred by Pillow: the DataBar reads, and its component must be found above it.
TEST(LoadCameraFrame, FewRowCompositeComponentsAboveADataBarRead) {
  const EdgeScene cases[] = {
      // 2 and 3 px turned 3-5 degrees: the first line above the DataBar runs along a border between
      // rows and drifts into the next one, the second passes over the component's top.
      {"databar-cc-a-2px-turned-three-degrees.png", "0173716841511976\x1C" "1059PNFALI"},
      {"databar-cc-a-2px-turned-five-degrees-blurred.png", "0173716841511976\x1C" "10MLRCOU"},
      {"databar-cc-a-3px-turned-three-degrees.png", "0176660418141271\x1C" "109HOH"},
      // 2 px turned half a degree, blurred 0.5 px: the label's top edge slants 6 degrees across the
      // rows (the component's bars carried it up at one end); lines along it cross every row.
      {"databar-cc-a-2px-turned-half-degree-blurred.png", "0142069015729630\x1C" "10DNM6"},
      // 8 px square on 4 modules of paper: the DataBar's field reaches up into the component (its
      // rows' bars go on above the DataBar's), so both lines run above it; in the second the field's
      // top slants across the rows.
      {"databar-cc-a-8px-tight.png", "0133085764366805\x1C" "10JFILMA3M"},
      {"databar-cc-a-8px-tight-slanted-top.png", "0133085764366805\x1C" "10BRG9"},
      // zint's command line at 6.5 px, tight: the DataBar's only seeds lie on its top and bottom edges,
      // a pixel outside the field walked from them (its ends are fitted inside the bars').
      {"databar-cc-a-6.5px-tight-seeds-on-the-edges.png", "0195012345678903\x1C" "1726123110A1"},
      // 2 px turned one degree: the heights along the bars beside the seed come out short on both
      // sides (wide elements), and the field fitted over the two middle ones stopped at the finders.
      {"databar-cc-a-2px-turned-one-degree-short-heights.png", "0173716841511976\x1C" "1059PNFALI"},
  };
  ExpectEdgeScenesRead(cases, "\"gs1_databar\":true,\"gs1_composite\":true");
}

// A single-row DataBar under a CC-A whose left pair was read in one scan region and its right pair in
// another (a region laid beside a finder): the pairs lie side by side, one row of 92 modules, not a
// stacked symbol's two rows. Taken as stacked, its edges were fitted through the inside characters
// too and its corners fell thousands of pixels outside the frame, where no line could find the
// component. Read with the component, and the DataBar alone within the frame.
TEST(LoadCameraFrame, DataBarPairsReadInTwoScanRegionsAreOneRow) {
  struct Case {
    const char* file;
    const char* composite;
    const char* alone;
  };
  const Case cases[] = {
      // 8 px on 4 modules of paper turned -3 and -2 degrees by Pillow, shrunk into the frame.
      {"databar-cc-a-8px-turned-three-degrees-pairs-in-two-regions.png", "0133085764366805\x1C" "10BD4H",
       "0133085764366805"},
      {"databar-cc-a-8px-turned-two-degrees-pairs-in-two-regions.png", "0133085764366805\x1C" "10BRG9",
       "0133085764366805"},
      // zint's command line at 6.5 px, tight: the region beside the finder is skewed.
      {"databar-cc-a-6.5px-tight-pairs-in-two-regions.png", "0195012345678903\x1C" "10BD4H", "0195012345678903"},
      // 2 px on 10 modules of paper turned 2 degrees by Pillow: the region over the symbol ends some
      // five modules short of the right pair's outside character; the row on past the left pair is read.
      {"databar-cc-a-2px-turned-two-degrees-right-pair-past-the-region.png", "0142069015729630\x1C" "10DNM6",
       "0142069015729630"},
  };
  for (const bool composite : {true, false}) {
    readerd_decode::DecodeReader reader;
    const std::string families =
        composite ? "\"gs1_databar\":true,\"gs1_composite\":true" : "\"gs1_databar\":true,\"gs1_composite\":false";
    ASSERT_EQ(reader.Command("set \"read\":{" + families + "}").substr(0, 1), "\x06");
    for (const Case& c : cases) {
      std::vector<std::uint16_t> frame;
      ASSERT_TRUE(imagefile::LoadCameraFrame(std::string(EDGE_SCENES_DATA) + "/" + c.file, frame, 0)) << c.file;
      const std::vector<readerd_decode::Label> labels = reader.Decode(frame, true);
      ASSERT_EQ(labels.empty() ? "no label" : labels[0].data, composite ? c.composite : c.alone) << c.file;
      // The symbol lies inside the 640 x 480 frame, and so do its corners, give or take a module.
      for (int k = 0; k < 4; ++k) {
        EXPECT_GE(labels[0].corners[2 * k], -8) << c.file << " corner " << k;
        EXPECT_LE(labels[0].corners[2 * k], 648) << c.file << " corner " << k;
        EXPECT_GE(labels[0].corners[2 * k + 1], -8) << c.file << " corner " << k;
        EXPECT_LE(labels[0].corners[2 * k + 1], 488) << c.file << " corner " << k;
      }
    }
  }
}

// zint's drawings of DataBar Expanded Stacked, three segments a row, 2 px a module on 10 modules of
// paper, square (sharp, and blurred 0.8 px): a character of the top row whose finder read as the last
// pair's finder is seen on as many lines as the last character itself, in the row below. The
// character is taken from the row its neighbour in the sequence came from.
TEST(LoadCameraFrame, ExpandedStackedCharacterClaimedByTwoRowsReads) {
  const EdgeScene cases[] = {
      {"databar-expanded-stacked-three-a-row-2px-square.png", "010838608981716910AZQ530"},
      {"databar-expanded-stacked-three-a-row-2px-square-blurred.png", "010838608981716910AZQ530"},
  };
  ExpectEdgeScenesRead(cases);
}

// zint's drawings turned by Pillow where the row beside a read row is found from bar heights a few
// steps apart only (between wide elements): too few elements between them to measure, and the walk
// along the row, with no quiet run to end it, stopped at the next wide space inside the row.
TEST(LoadCameraFrame, RowFoundBetweenWideElementsIsWalkedWhole) {
  const EdgeScene cases[] = {
      // Expanded Stacked, two segments a row, 2 px turned -0.5 degrees: the middle row cut at its
      // finder's wide space, its last character lost.
      {"databar-expanded-stacked-2px-turned-half-degree.png", "010961743732600210IA82F37N"},
      // Stacked Omnidirectional, 8 px on 4 modules of paper, turned 10 degrees.
      {"databar-stacked-omni-8px-turned-ten-degrees.png", "0133744905496886"},
  };
  ExpectEdgeScenesRead(cases);
}

// zint's drawings of DataBar Expanded Stacked at 2 px a module turned by Pillow, where bars of the row
// beside a read row line up with the read row's across the separator: the bar heights walked from
// there ran on into the read row (or through it), the row's fitted top slanted across the rows and
// the row was refused or never got two heights.
TEST(LoadCameraFrame, RowBesideAReadRowIsCutAtItsEdge) {
  const EdgeScene cases[] = {
      // Two segments a row, 4 modules of paper, turned -1 degree: the last row.
      {"databar-expanded-stacked-2px-turned-one-degree-rows-aligned.png", "010584111031367410XVIGM"},
      // Three segments a row, turned 0.5 degrees, blurred 0.5 px: the second row.
      {"databar-expanded-stacked-three-a-row-2px-turned-half-degree-rows-aligned.png", "010177815169063810QN0"},
  };
  ExpectEdgeScenesRead(cases);
}

// zint's drawings of stacked DataBar at 2 px a module turned 7-10 degrees by Pillow: the row beside a
// read row gave two or three bar heights, whose ends the separator's squares make ragged, and the top
// and bottom fitted through them slanted across the rows (the row refused, or a region across the
// separator). They take the read row's direction.
TEST(LoadCameraFrame, RowBesideAReadRowRunsAlongIt) {
  const EdgeScene cases[] = {
      // Expanded Stacked, two segments a row, 4 modules of paper, turned -7 degrees: the top row.
      {"databar-expanded-stacked-2px-turned-seven-degrees-rows-aligned.png", "010118290996306410EOOETLK"},
      // Stacked, 4 modules of paper, turned 10 degrees.
      {"databar-stacked-2px-turned-ten-degrees.png", "0119063839436530"},
  };
  ExpectEdgeScenesRead(cases);
}

// zint's drawing of DataBar Expanded Stacked at 5 px a module on 4 modules of paper, turned -10 degrees
// and blurred 0.5 px by Pillow: the last row's heights, walked from the separator, lean 4 degrees off
// its bars, and its ends, walked along them, stopped three modules short of the row's last bars.
// Blurred 0.8 px: five lines along the walked heights, 4 degrees off bars some ten elements high, all
// fell inside bars or spaces, and the bars' direction was not taken.
TEST(LoadCameraFrame, RowBesideAReadRowEndsAlongItsBars) {
  const EdgeScene cases[] = {
      {"databar-expanded-stacked-5px-turned-ten-degrees-blurred.png", "0104602521040952102O7WNWHSJ"},
      {"databar-expanded-stacked-5px-turned-ten-degrees-blurred-more.png", "0104602521040952102O7WNWHSJ"},
  };
  ExpectEdgeScenesRead(cases);
}

// zint's drawings of Codablock F, larger than the frame and so shrunk to 4-4.5 px a module: one
// search beside a row reaches a row or two each way, and the rows beyond it are reached only by
// searching again beside the farthest rows read. A fragment of a row found on the way must not keep
// the later searches from the whole row.
TEST(LoadCameraFrame, CodablockFRowsBeyondOneRowSearchRead) {
  const EdgeScene cases[] = {
      // 5 px a module: six rows on 10 modules of paper, seven on 4.
      {"codablock-f-six-rows-on-paper.png", "ZBMEfLFfWvvF1SbxirS"},
      {"codablock-f-seven-rows-tight.png", "ssAv8pVxT1VGj7T8pUtsHMI7vsA5"},
      // 8 px a module: five rows of 4 modules.
      {"codablock-f-five-short-rows.png", "fhOTUDY0tFAcJ9WJWGkE"},
      // 3 px a module turned 2 degrees by Pillow: a fragment of the sixth row is found first.
      {"codablock-f-turned-two-degrees-row-fragment.png", "tXJGGIpOIJAGG6ZCrih3ADeNw6hJcGdCb71mx6ow"},
  };
  ExpectEdgeScenesRead(cases);
}

// zint's drawing of Codablock F at 2 px a module on 4 modules of paper, sharp: eight rows of 4.5
// modules between separator bars. Nearly every probe square over them shows the separators' long
// edges a quarter turn from the bars beside the bars' own, and a square that shows two directions
// was passed over: no seed lay inside the rows. DataBar Expanded Stacked (two a row, 2 px, turned
// one degree) shows the same two directions in its first square, its cross edges spread wider;
// searched along its bars alone, it read nothing.
TEST(LoadCameraFrame, CodablockFLowRowsBetweenSharpSeparatorsRead) {
  const EdgeScene cases[] = {
      {"codablock-f-low-rows-sharp.png", "sE5O1ulzu1NSfvkFRPlJr1aF05PxqbiDsDmoL"},
      {"databar-expanded-stacked-two-a-row-2px-turned-one-degree-sharp.png", "010579131959731610WHIAQFWC2R"},
  };
  ExpectEdgeScenesRead(cases);
}

// Tall bars (zint's 2 of 5 at 5 px a module, as tall as the frame) turned 10 degrees by Pillow: the
// nearest searched direction is 4 degrees off the bars, and the field's sides drawn along it cut
// some 18 px into the symbol at one end; the lines laid from the sides' middles started inside it.
TEST(LoadCameraFrame, TallBarsTurnedBetweenSearchedDirectionsRead) {
  const EdgeScene cases[] = {
      {"industrial-2of5-tall-turned-ten-degrees.png", "59446"},
      {"matrix-2of5-tall-turned-ten-degrees.png", "8751609"},
  };
  ExpectEdgeScenesRead(cases, "\"matrix2of5\":true");
}

// Korean postal turned 3 and 5 degrees by Pillow (zint at 5 and 8 px a module, shrunk into the frame):
// the heights were walked a whole step (11 degrees) off the bars, and the check that lines along the
// fitted direction cross fewer edges counted too few edges either way between such sparse bars.
TEST(LoadCameraFrame, SparseBarsWalkedAStepOffRead) {
  const EdgeScene cases[] = {
      {"korean-postal-turned-three-degrees.png", "937-567"},
      {"korean-postal-turned-five-degrees-blurred.png", "667-905"},
  };
  ExpectEdgeScenesRead(cases, "\"korean_postal_authority\":true");
}

// MicroPDF417 of one column, 28 rows of 2 px (zint at 2 px a module), turned -7 and -3 degrees by
// Pillow. The first reading runs a degree off the rows; lines that ran from one row into the next took
// a codeword for their left address pattern and started inside the symbol, and those starts turned
// the fitted left edge along the rows, so the second reading went across them. Two lines to a row
// of two pixels still left too many rows unread.
TEST(LoadCameraFrame, TurnedMicroPdf417OfThinRowsReads) {
  const EdgeScene cases[] = {
      {"micro-pdf417-2px-turned-seven-degrees.png", "6WyJOwU37ErRvlxZNo"},
      {"micro-pdf417-2px-turned-seven-degrees-blurred.png", "6WyJOwU37ErRvlxZNo"},
      {"micro-pdf417-2px-turned-three-degrees-blurred.png", "6WyJOwU37ErRvlxZNo"},
  };
  ExpectEdgeScenesRead(cases, "\"micro_pdf417\":true");
}

// A sharp upright drawing turned as general image tools turn a picture: three shears, each a
// linear resampling along one axis. Every bar edge becomes a staircase of resampled steps, unlike
// the kit's own renderer, which turns the symbol before it samples it.
std::vector<std::uint16_t> TurnByShears(const testkit::Frame& in, double degrees, std::uint16_t paper) {
  const int w = in.width, h = in.height;
  const double a = degrees * 3.14159265358979 / 180, cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  std::vector<double> img(in.pixels.begin(), in.pixels.end()), out(img.size());
  auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? paper : img[y * w + x]; };
  // Shifts every row (alongRows) or column by its distance from the centre times the factor.
  auto shear = [&](double factor, bool alongRows) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const double from = alongRows ? x - factor * (y - cy) : y - factor * (x - cx);
        const int i = static_cast<int>(std::floor(from));
        const double f = from - i;
        out[y * w + x] = alongRows ? (1 - f) * at(i, y) + f * at(i + 1, y) : (1 - f) * at(x, i) + f * at(x, i + 1);
      }
    }
    img.swap(out);
  };
  shear(-std::tan(a / 2), true);
  shear(std::sin(a), false);
  shear(-std::tan(a / 2), true);
  std::vector<std::uint16_t> frame(img.size());
  for (std::size_t i = 0; i < img.size(); ++i) frame[i] = static_cast<std::uint16_t>(std::lround(img[i]));
  return frame;
}

// Sharp drawings a degree or three off square, turned that way, read with factory settings as the
// square drawings do (at whole pixels a module, with the quiet zone the decoders take square).
TEST(LoadCameraFrame, SharpDrawingsTurnedByShearsRead) {
  struct Case {
    const char* name;
    int symbology;
    const char* data;
    int input_mode;
    double module, quiet, degrees;
    const char* text;
  };
  const Case cases[] = {
      {"Code 128", BARCODE_CODE128, "Zq9x", DATA_MODE, 6, 10, 1, "Zq9x"},
      {"Code 128 the other way", BARCODE_CODE128, "Zq9x", DATA_MODE, 6, 10, -1, "Zq9x"},
      {"Code 39", BARCODE_CODE39, "4827163950", DATA_MODE, 4, 4, 2, "4827163950"},
      {"Code 39 three degrees", BARCODE_CODE39, "4827163950", DATA_MODE, 4, 4, -3, "4827163950"},
      {"GS1 DataBar", BARCODE_DBAR_OMN, "9268884027250", DATA_MODE, 5, 10, 0.5, "0192688840272507"},
      {"GS1 DataBar two degrees", BARCODE_DBAR_OMN, "9268884027250", DATA_MODE, 5, 10, -2, "0192688840272507"},
      {"Interleaved 2 of 5", BARCODE_C25INTER, "859849318430", DATA_MODE, 5, 4, 3, "859849318430"},
      {"Interleaved 2 of 5 larger", BARCODE_C25INTER, "622557", DATA_MODE, 6, 4, -2, "622557"},
  };
  readerd_decode::DecodeReader reader;
  for (const Case& c : cases) {
    testkit::SceneOptions o;
    o.symbology = c.symbology;
    o.data = c.data;
    o.input_mode = c.input_mode;
    o.module = c.module;
    o.quiet_zone = c.quiet;
    o.bar_height = 50;
    // Each module on whole pixels, as a drawing tool prints it.
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << c.name << ": " << s.error;
    const double left = s.ToFrame(0, 0).x;
    o.centre_x += std::round(left) - left;
    const double top = s.ToFrame(0, 0).y;
    o.centre_y += std::round(top) - top;
    s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << c.name << ": " << s.error;
    std::vector<std::uint16_t> frame = TurnByShears(s.frame, c.degrees, static_cast<std::uint16_t>(o.light));
    const std::vector<readerd_decode::Label> labels = reader.Decode(frame, true);
    EXPECT_EQ(labels.empty() ? "no label" : labels[0].data, c.text) << c.name << ", turned " << c.degrees;
  }
}
