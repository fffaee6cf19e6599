// Han Xin Code read by the legacy engine through its adapter, on a scan segment through one of
// the symbol's finders, as the code search hands it over: photographed zint symbols of every size
// class, both ends of the error-correction levels, turned, tilted, blurred and noisy; finders
// hidden, a stain beyond correction, light on dark.
#include "../legacy/bound_engine.h"
#include "legacy/old_matrix_decoder.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zint.h>

#include "hanxin/china.h"
#include "legacy_core/decode_driver.h"
#include "legacy_core/engine_state.h"
#include "legacy/engine.h"
#include "support/scene.h"

namespace china_reader_test {

namespace {

using namespace legacy;
using DEC2DZarn::DecodedLabel;
using DEC2DZarn::GrayImage;
using DEC2DZarn::LineSegment;
using DEC2DZarn::SettingRef;

struct Words {
  std::uint8_t off = 0, on = 1, ignoreEci = 0;
  DEC2DZarn::FixedLengthNode length{0, {}, 1, 8000};
  DEC2DZarn::LegacySettings Settings() const {
    DEC2DZarn::LegacySettings s;
    s.qrCode = s.microQr = s.maxiCode = s.aztecCode = s.aztecRunes = SettingRef::Constant(&off);
    s.ignoreEci = SettingRef::Constant(&ignoreEci);
    s.chineseSensibleCode = SettingRef::Constant(&on);
    s.maxiFixedLength = s.chineseSensibleFixedLength = SettingRef::Constant(&length);
    return s;
  }
};

struct Row {
  int version, level;
  double module, angle, tilt, blur, noise, gradient;
};

// Text filling a good part of the symbol: digits, letters and two Chinese characters, as UTF-8
// for zint; GbText gives what the reader delivers (GB 2312).
std::string Text(int version, int level) {
  static const char* kParts[] = {"Han Xin ", "0123456789", "\xe6\xb1\x89\xe4\xbf\xa1", " code ", "ABCdef"};
  int data = 0;
  for (int g = 0; g < 3; ++g) {
    data += CHINA_rs_block_count[version - 1][level - 1][g] *
            (CHINA_rs_block_n[version - 1][level - 1][g] - CHINA_rs_block_2t[version - 1][level - 1][g]);
  }
  const int target = data / 3 > 4 ? data / 3 : 4;
  std::string s;
  for (int i = 0; static_cast<int>(s.size()) < target && s.size() < 1500; ++i) s += kParts[i % 5];
  // Cut to the target, never inside a character.
  std::size_t cut = static_cast<std::size_t>(target);
  while (cut < s.size() && cut > 1 && static_cast<unsigned char>(s[cut]) >= 0x80) --cut;
  return s.substr(0, cut);
}

testkit::SceneOptions Options(const Row& r, const std::string& data) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_HANXIN;
  o.input_mode = UNICODE_MODE;
  o.option_1 = r.level;
  o.option_2 = r.version;
  o.data = data;
  o.module = r.module;
  o.angle = r.angle;
  o.tilt_x = r.tilt;
  o.blur = r.blur;
  o.noise = r.noise;
  o.gradient = r.gradient;
  o.gradient_angle = r.angle + 60;
  o.quiet_zone = 4;
  o.seed = static_cast<std::uint32_t>(r.version * 13 + r.angle);
  return o;
}

std::string GbText(std::string s) {
  for (std::size_t at; (at = s.find("\xe6\xb1\x89\xe4\xbf\xa1")) != std::string::npos;) {
    s.replace(at, 6, "\xba\xba\xd0\xc5");
  }
  return s;
}

class ChinaReaderTest : public ::testing::Test {
 protected:
  ChinaReaderTest() : settings_(words_.Settings()), adapter_(settings_) {}
  GrayImage Image(testkit::Frame& f) {
    return GrayImage{static_cast<unsigned>(f.width), static_cast<unsigned>(f.height), static_cast<unsigned>(f.width),
                     f.pixels.data(), nullptr};
  }
  // The adapter on segments along the symbol's rows through a finder's core (and a little off
  // it), reaching well outside the finder on both sides.
  int ReadThrough(testkit::Scene& s, int slot) {
    GrayImage image = Image(s.frame);
    adapter_.OnNewImage(image);
    const double n = s.symbol_width;
    const double u[4] = {5.5, n - 5.5, n - 5.5, 1.5}, v[4] = {5.5, 5.5, n - 5.5, n - 1.5};
    int code = OldMatrixDecoder::kNoFinder;
    for (double dv : {0.0, 0.4, -0.4, 0.8}) {
      const testkit::Point a = s.ToFrame(u[slot] - 16, v[slot] + dv), b = s.ToFrame(u[slot] + 16, v[slot] + dv);
      const LineSegment line{{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y))},
                             {static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y))}};
      code = adapter_.Start(image.pixels, image.width, image.height, image.stride, line, label_);
      // A finder found is not searched again in this image.
      if (code != OldMatrixDecoder::kNoFinder) break;
    }
    return code;
  }
  static std::string Data(const DecodedLabel& l) { return std::string(l.data, l.DataLength()); }
  // The label's corners in the engine's order: the first module centres along the outermost
  // lattice row lines (one module in from the top edge, and the bottom edge), left and right, as
  // printed: top left, top right, bottom right, bottom left; each within a module (pixel values
  // stand at whole pixels, frame points at their centres).
  void ExpectCorners(const testkit::Scene& s, double module) {
    const double n = s.symbol_width;
    const testkit::Point expected[4] = {s.ToFrame(0.5, 1), s.ToFrame(n - 0.5, 1), s.ToFrame(n - 0.5, n),
                                        s.ToFrame(0.5, n)};
    for (int i = 0; i < 4; ++i) {
      EXPECT_LT(std::hypot(label_.region.corner[i].x + 0.5 - expected[i].x, label_.region.corner[i].y + 0.5 - expected[i].y),
                module)
          << "corner " << i;
    }
  }

  Words words_;
  DEC2DZarn::LegacySettings settings_;
  OldMatrixDecoder adapter_;
  DecodedLabel label_;
};

TEST_F(ChinaReaderTest, EverySizeClassFromEachFinder) {
  struct Case {
    Row r;
    int slot;  // the finder the segment crosses
  };
  const std::vector<Case> cases = {
      {{1, 1, 4.0, 0, 0, 0.6, 6, 0}, 0},      {{1, 4, 5.0, 90, 0, 0.6, 6, 0.2}, 1},  {{2, 4, 4.5, 30, 0, 0.6, 6, 0}, 2},
      {{3, 1, 3.5, 180, 0, 0.6, 6, 0.2}, 3},  {{4, 4, 3.0, 270, 0, 0.5, 5, 0}, 0},   {{4, 1, 4.0, 0, 15, 0.6, 6, 0}, 1},
      {{10, 1, 3.0, 90, 0, 0.6, 6, 0}, 2},    {{10, 4, 3.5, 30, 0, 0.6, 6, 0.2}, 3}, {{11, 1, 2.5, 180, 0, 0.5, 5, 0}, 0},
      {{11, 4, 3.0, 270, 12, 0.5, 5, 0}, 1},  {{21, 1, 2.6, 30, 0, 0.5, 5, 0.1}, 2}, {{21, 4, 3.0, 0, 0, 0.7, 8, 0.3}, 3},
      {{31, 1, 2.6, 270, 0, 0.5, 4, 0}, 0},   {{31, 4, 3.0, 0, 10, 0.5, 4, 0}, 0},   {{40, 1, 2.4, 180, 0, 0.5, 4, 0.1}, 1},
      {{40, 4, 2.6, 30, 0, 0.5, 4, 0}, 3},    {{48, 1, 2.4, 0, 0, 0.5, 4, 0}, 2},    {{48, 4, 3.5, 90, 0, 0.6, 5, 0.2}, 3},
      {{57, 1, 2.3, 270, 0, 0.5, 4, 0}, 1},   {{57, 4, 3.0, 180, 0, 0.5, 4, 0}, 2},  {{65, 1, 2.5, 0, 0, 0.5, 4, 0.1}, 3},
      {{65, 4, 2.3, 90, 0, 0.5, 4, 0}, 1},    {{74, 1, 2.2, 180, 0, 0.5, 4, 0}, 0},  {{74, 4, 2.4, 270, 0, 0.5, 4, 0}, 3},
      {{81, 1, 2.3, 0, 0, 0.5, 4, 0}, 1},     {{81, 4, 2.2, 90, 0, 0.5, 4, 0}, 2},   {{84, 1, 2.2, 180, 0, 0.5, 4, 0}, 0},
      {{84, 4, 2.2, 270, 0, 0.5, 4, 0}, 3},
  };

  for (const Case& k : cases) {
    const Row& r = k.r;
    const int slot = k.slot;
    const std::string data = Text(r.version, r.level);
    testkit::Scene s = testkit::RenderScene(Options(r, data));
    ASSERT_TRUE(s.ok) << s.error << " v" << r.version << " L" << r.level << " " << data.size();
    SCOPED_TRACE(testing::Message() << "v" << r.version << " L" << r.level << " module " << r.module << " angle "
                                    << r.angle << " tilt " << r.tilt << " through finder " << slot);
    EXPECT_EQ(ReadThrough(s, slot), OldMatrixDecoder::kCopied);
    if (HasFailure()) continue;
    EXPECT_EQ(Data(label_), GbText(data));
    EXPECT_EQ(label_.identifier.symbology, SYMBOLOGY_CHINESE_SENSIBLE);
    char aim[8] = {};
    label_.identifier.GetAIMIdentifier(aim, sizeof aim);
    EXPECT_STREQ(aim, "]X0");
    EXPECT_EQ(label_.identifier.GetZarnIdentifier(), 'e');
    ExpectCorners(s, r.module);
    EXPECT_EQ(Engine().CHINA_function_info.version, r.version);
  }
}

// A symbol's module matrix (zint's rows, 1 dark) changed by `edit`, then photographed.
template <typename Edit>
testkit::Scene Edited(const Row& r, const std::string& data, Edit edit) {
  testkit::Scene plain = testkit::RenderScene(Options(r, data));
  testkit::SceneOptions o = Options(r, data);
  o.given_rows = plain.rows;
  o.given_cols = plain.cols;
  o.given_modules = plain.modules;
  edit(plain.rows, o.given_modules);
  return testkit::RenderScene(o);
}

// Paper over a finder slot's 7 x 7 pattern (slots 0-3: top left, top right, bottom right, bottom
// left as printed).
void Hide(int n, std::vector<std::uint8_t>& m, int slot) {
  const int r0 = slot == 2 || slot == 3 ? n - 7 : 0, c0 = slot == 1 || slot == 2 ? n - 7 : 0;
  for (int r = r0; r < r0 + 7; ++r) {
    for (int c = c0; c < c0 + 7; ++c) m[static_cast<std::size_t>(r * n + c)] = 0;
  }
}

TEST_F(ChinaReaderTest, HiddenFindersAreSettledFromTheOthers) {
  struct Case {
    int version;
    std::vector<int> hidden;
    int through;
  };
  const Case cases[] = {{10, {2}, 0}, {21, {1}, 3}, {10, {0}, 2}, {31, {3}, 1},
                        {10, {2, 3}, 0}, {21, {1, 2}, 0}, {21, {0, 1}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "v" << c.version << " hidden " << c.hidden[0] << " of " << c.hidden.size()
                                    << " through " << c.through);
    const Row r{c.version, 2, 3.5, 20, 0, 0.5, 4, 0};
    const std::string data = Text(c.version, 2);
    testkit::Scene s = Edited(r, data, [&](int n, std::vector<std::uint8_t>& m) {
      for (int slot : c.hidden) Hide(n, m, slot);
    });
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(ReadThrough(s, c.through), OldMatrixDecoder::kCopied);
    EXPECT_EQ(Data(label_), GbText(data));
    EXPECT_LE(Engine().CHINA_finder_count, 4 - static_cast<int>(c.hidden.size()));
  }
}

TEST_F(ChinaReaderTest, AStainBeyondCorrectionLeavesTheSymbolLocatedOnly) {
  const Row r{10, 1, 3.5, 0, 0, 0.5, 4, 0};
  const std::string data = Text(10, 1);
  // A checkered square inside one lattice cell: far more wrong codewords than the blocks correct.
  testkit::Scene s = Edited(r, data, [](int n, std::vector<std::uint8_t>& m) {
    for (int row = 22; row < 32; ++row) {
      for (int col = 22; col < 32; ++col) m[static_cast<std::size_t>(row * n + col)] = (row + col) & 1;
    }
  });
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(ReadThrough(s, 0), OldMatrixDecoder::kFinderOnly);
  EXPECT_EQ(label_.DataLength(), 0u);
  // Offered to the result table as located, not decoded (which this table does not keep).
  EXPECT_EQ(Engine().CHINA_multiple_label.code_type, 53);
  EXPECT_EQ(Engine().CHINA_multiple_label.result.length, 0);
  EXPECT_EQ(Engine().CHINA_multiple_label.result.type, 129);
  EXPECT_EQ(Engine().CHINA_multiple_label.label_kind, 3) << "more than one finder was found";
  EXPECT_EQ(Engine().multiple_label_count, 0);
  // The area offered is the symbol's, within a module and a half of each corner.
  for (int i = 0; i < 4; ++i) {
    EXPECT_LT(std::hypot(Engine().CHINA_multiple_label.x[i] - s.corners[i].x, Engine().CHINA_multiple_label.y[i] - s.corners[i].y), 6.5);
  }
}

TEST_F(ChinaReaderTest, LargeSymbolsMoveTheSearchBandAlongTheirEdge) {
  // Beyond about 80 modules the neighbouring finders lie past the first search band.
  for (const Row& r : {Row{34, 1, 2.6, 0, 0, 0.5, 4, 0}, Row{40, 4, 2.4, 90, 0, 0.5, 4, 0}, Row{84, 1, 2.2, 0, 0, 0.5, 4, 0}}) {
    SCOPED_TRACE(testing::Message() << "v" << r.version);
    const std::string data = Text(r.version, r.level);
    testkit::Scene s = testkit::RenderScene(Options(r, data));
    ASSERT_TRUE(s.ok);
    Engine().CHINA_edge_follow_count = 0;
    EXPECT_EQ(ReadThrough(s, 0), OldMatrixDecoder::kCopied);
    EXPECT_EQ(Data(label_), GbText(data));
    EXPECT_GE(Engine().CHINA_finder_count, 3);
    EXPECT_GT(Engine().CHINA_edge_follow_count, 0);
    // Every alignment crossing inside the symbol was located on its bars or from its neighbours.
    EXPECT_GE(Engine().CHINA_lattice_located, Engine().CHINA_function_info.param_M * Engine().CHINA_function_info.param_M / 2);
    // The edge tables reach half a module past the far edge: 2 x (size + 1), 380 for version 84.
    EXPECT_EQ(Engine().CHINA_edge_table_reach, 2 * (Engine().CHINA_function_info.size + 1));
  }
  // Small ones find their neighbours in the first band.
  const Row small{21, 1, 3.0, 0, 0, 0.5, 4, 0};
  testkit::Scene s = testkit::RenderScene(Options(small, Text(21, 1)));
  Engine().CHINA_edge_follow_count = 0;
  EXPECT_EQ(ReadThrough(s, 0), OldMatrixDecoder::kCopied);
  EXPECT_EQ(Engine().CHINA_edge_follow_count, 0);
}

TEST_F(ChinaReaderTest, LightOnDarkIsNotRead) {
  testkit::SceneOptions o = Options(Row{10, 1, 3.5, 0, 0, 0.5, 4, 0}, "inverted");
  o.invert = true;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok);
  for (int slot = 0; slot < 4; ++slot) EXPECT_NE(ReadThrough(s, slot), OldMatrixDecoder::kCopied);
}

TEST_F(ChinaReaderTest, AnEciIsWrittenOrDroppedAsTheIgnoreSettingSays) {
  testkit::SceneOptions o = Options(Row{10, 1, 3.5, 0, 0, 0.5, 4, 0}, "ECI \\ text");
  o.eci = 26;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  // Protocol kept: the designator and the doubled backslash; the identifier's modifier stays 0.
  ASSERT_EQ(ReadThrough(s, 0), OldMatrixDecoder::kCopied);
  EXPECT_EQ(Data(label_), "\\000026ECI \\\\ text");
  char aim[8] = {};
  label_.identifier.GetAIMIdentifier(aim, sizeof aim);
  EXPECT_STREQ(aim, "]X0");
  // Protocol ignored (the factory setting): the data as encoded.
  words_.ignoreEci = 1;
  ASSERT_EQ(ReadThrough(s, 0), OldMatrixDecoder::kCopied);
  EXPECT_EQ(Data(label_), "ECI \\ text");
  label_.identifier.GetAIMIdentifier(aim, sizeof aim);
  EXPECT_STREQ(aim, "]X0");
}

}  // namespace

}  // namespace china_reader_test
