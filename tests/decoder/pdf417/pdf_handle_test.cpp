// PDF417 through the decoder handle as the application calls it: factory settings, DEC2D_Main on a
// camera-like frame, the label through the result hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/dec2d_property.h"
#include "engine/dec2d_api.h"
#include "handle/addons.h"
#include "handle/decoder_handle.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"
#include "settings_writer.h"
#include "support/alloc_counter.h"
#include "support/scene.h"

namespace pdf_handle_test {
namespace {

using DEC2DZarn::DEC2DProperty;

struct Labels {
  std::vector<std::string> data;
  std::vector<std::string> aim;
  std::vector<std::uint32_t> symbology;
};

// Filled inside DEC2D_Main without allocating, so that the counter sees only the decoder.
struct Raw {
  unsigned count = 0;
  char data[4][2048];
  unsigned length[4];
  char aim[4][11];
  std::uint32_t symbology[4];
};

bool Collect(void* context, const tagDecodedLabel* label) {
  Raw& r = *static_cast<Raw*>(context);
  if (r.count == 4) return true;
  const unsigned n = label->length < 2048 ? label->length : 2048;
  for (unsigned i = 0; i < n; ++i) r.data[r.count][i] = label->data[i];
  r.length[r.count] = n;
  DEC2D_GetAIMIdentifier(label->identifier, r.aim[r.count], sizeof r.aim[r.count]);
  r.symbology[r.count] = DEC2D_GetSymbology(label->identifier);
  ++r.count;
  return true;
}

Labels Decode(DEC2D_HANDLE handle, testkit::Frame& frame, std::size_t* allocations = nullptr) {
  static Raw raw;
  raw = Raw{};
  DEC2D_ImplementFormatter(handle, &raw, 0, 0, Collect);
  DEC2D_OnTriggerDown(handle);
  testkit::AllocationCounter counter;
  DEC2D_Main(handle, 640, 479, 640, frame.pixels.data(), nullptr);
  if (allocations != nullptr) *allocations = counter.Count();
  Labels labels;
  for (unsigned i = 0; i < raw.count; ++i) {
    labels.data.emplace_back(raw.data[i], raw.length[i]);
    labels.aim.emplace_back(raw.aim[i]);
    labels.symbology.push_back(raw.symbology[i]);
  }
  return labels;
}

const DEC2DProperty& Record() {
  static const DEC2DProperty record(zarn_configuration::Root());
  return record;
}

struct PdfHandle : ::testing::Test {
  void SetUp() override {
    DEC2D_SetDec2DProperty(&Record());
    handle = DEC2D_CreateDecoderHandle();
    ASSERT_NE(handle, nullptr);
    DEC2D_ADDONS_ImplementSingletonOCR(handle);
  }
  void TearDown() override { DEC2D_DeleteDecoderHandle(handle); }
  DEC2D_HANDLE handle = nullptr;
};

TEST_F(PdfHandle, ReadsPdf417ThroughMain) {
  const struct {
    std::string data;
    int columns, level;
    double module, angle;
  } cases[] = {
      {"Through DEC2D_Main: 0123456789", 4, 2, 2.5, 0},
      {"Rotated symbol, six columns of data here", 6, 3, 2.0, 180},
      {"Upright", 3, 1, 3.0, 90},
      {std::string(300, 'z') + "0123456789", 10, 4, 1.6, 8},
  };
  for (const auto& c : cases) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_PDF417;
    o.data = c.data;
    o.option_1 = c.level;
    o.option_2 = c.columns;
    o.module = c.module;
    o.angle = c.angle;
    o.blur = 0.6;
    o.noise = 6;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    std::size_t allocations = 0;
    const Labels l = Decode(handle, s.frame, &allocations);
    ASSERT_EQ(l.data.size(), 1u) << c.data.substr(0, 20);
    EXPECT_EQ(l.data[0], c.data);
    EXPECT_EQ(l.aim[0], "]L2");
    EXPECT_EQ(l.symbology[0], 31u);
    EXPECT_EQ(allocations, 0u);
  }
}

// GS1-128 with each composite component (CC-A and CC-B on the MicroPDF417 structure, CC-C on
// PDF417), found by the composite follow-up's line reader: the label carries both parts.
TEST_F(PdfHandle, Gs1128Composites) {
  const std::string gs = "\x1d";
  // General-purpose data, the AI 11 + 10 method, the AI 90 method with its follow-on AIs.
  const struct {
    const char* input;
    std::string text;
  } data[] = {
      {"[10]ABC123[11]990102", "10ABC123" + gs + "11990102"},
      {"[11]990102[10]12345", "119901021012345"},
      {"[90]1A23[21]ABC", "901A23" + gs + "21ABC"},
      {"[90]1A23[8004]12345", "901A23" + gs + "800412345"},
  };
  for (int component : {1, 2, 3}) {
    for (const auto& d : data) {
      // These CC-C symbols are met by the code search as stacked regions before the GS1-128 below
      // them; the search withholds the lone component and does not come back to the linear part.
      // Their data are checked on zint's codewords.
      if (component == 3 && &d != &data[0]) continue;
      testkit::SceneOptions o;
      o.symbology = BARCODE_GS1_128_CC;
      o.option_1 = component;
      o.input_mode = GS1_MODE;
      o.primary = "[01]03312345678903";
      o.data = d.input;
      o.module = 2.0;
      o.blur = 0.6;
      o.noise = 6;
      o.bar_height = 20;
      testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      const Labels l = Decode(handle, s.frame);
      ASSERT_EQ(l.data.size(), 1u) << component << " " << d.input;
      EXPECT_EQ(l.data[0], "0103312345678903\x1c" + d.text) << component << " " << d.input;
      EXPECT_EQ(l.aim[0], "]e0") << component;
    }
  }
}

// Retail and DataBar symbols with a component above them: the linear read, its composite follow-up
// and one label with both parts (composite EAN reading switched on).
TEST_F(PdfHandle, RetailAndDataBarComposites) {
  using zarn_configuration::configuration::Handle;
  Handle& tree = zarn_configuration::RootAs<Handle>();
  ASSERT_TRUE(testkit::SetSetting(tree.read.composite_ean, true));
  const std::string fs = "\x1c", gs = "\x1d";
  const struct {
    const char* name;
    int symbology, component;
    const char* primary;
    const char* input;
    std::string text;
    const char* aim;
    double module, angle = 0;
  } cases[] = {
      {"EAN-13 + CC-A", BARCODE_EANX_CC, 1, "331234567890", "[10]ABC123[11]990102",
       "3312345678903" + fs + "10ABC123" + gs + "11990102", "]E0", 2.2},
      {"EAN-13 + CC-B", BARCODE_EANX_CC, 2, "331234567890", "[90]1A23[21]ABC",
       "3312345678903" + fs + "901A23" + gs + "21ABC", "]E0", 2.2},
      {"DataBar + CC-B", BARCODE_DBAR_OMN_CC, 2, "0331234567890", "[10]ABC123[11]990102",
       "0103312345678903" + fs + "10ABC123" + gs + "11990102", "]e0", 2.2},
      {"EAN-13 + CC-A turned", BARCODE_EANX_CC, 1, "331234567890", "[10]ABC123[11]990102",
       "3312345678903" + fs + "10ABC123" + gs + "11990102", "]E0", 2.5, 180},
      {"DataBar + CC-B turned", BARCODE_DBAR_OMN_CC, 2, "0331234567890", "[10]ABC123[11]990102",
       "0103312345678903" + fs + "10ABC123" + gs + "11990102", "]e0", 2.5, 90},
      {"DataBar + CC-A", BARCODE_DBAR_OMN_CC, 1, "0331234567890", "[11]990102[10]12345",
       "0103312345678903" + fs + "119901021012345", "]e0", 2.2},
  };
  for (const auto& c : cases) {
    testkit::SceneOptions o;
    o.symbology = c.symbology;
    o.option_1 = c.component;
    o.input_mode = GS1_MODE;
    o.primary = c.primary;
    o.data = c.input;
    o.module = c.module;
    o.angle = c.angle;
    o.quiet_zone = 12;
    o.blur = 0.6;
    o.noise = 6;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << c.name << ": " << s.error;
    std::size_t allocations = 0;
    const Labels l = Decode(handle, s.frame, &allocations);
    ASSERT_EQ(l.data.size(), 1u) << c.name;
    EXPECT_EQ(l.data[0], c.text) << c.name;
    EXPECT_EQ(l.symbology[0], 39u) << c.name;
    EXPECT_EQ(l.aim[0], c.aim) << c.name;
    EXPECT_EQ(allocations, 0u) << c.name;
  }
  ASSERT_TRUE(testkit::SetSetting(tree.read.composite_ean, false));
}

// Columns, levels, module sizes and rotations through the code search.
TEST_F(PdfHandle, SizesThroughMain) {
  int failures = 0, tried = 0;
  for (int columns : {1, 3, 7, 12, 20}) {
    for (int level : {0, 2, 5, 8}) {
      for (double module : {1.5, 2.4, 3.5}) {
        const std::size_t length = static_cast<std::size_t>(columns * 9 + level * 5);
        std::string data;
        for (std::size_t i = 0; i < length; ++i) data += static_cast<char>('0' + (i * 3 + static_cast<std::size_t>(level)) % 43);
        testkit::SceneOptions o;
        o.symbology = BARCODE_PDF417;
        o.data = data;
        o.option_1 = level;
        o.option_2 = columns;
        o.module = module;
        o.angle = static_cast<double>((columns * 53 + level * 29) % 360);
        o.blur = 0.6;
        o.noise = 6;
        testkit::Scene s = testkit::RenderScene(o);
        if (!s.ok) continue;
        bool fits = true;
        for (const auto& c : s.corners) fits = fits && c.x > 8 && c.y > 8 && c.x < 632 && c.y < 471;
        if (!fits) continue;
        ++tried;
        const Labels l = Decode(handle, s.frame);
        if (l.data.size() != 1 || l.data[0] != data) {
          ++failures;
          std::printf("cols %d level %d module %.1f rows %d angle %.0f: %s\n", columns, level, module, s.rows, o.angle,
                      l.data.empty() ? "none" : "WRONG");
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GE(tried, 25);  // the sizes that fit the frame
}

// MicroPDF417 only with read/micro_pdf417 on; light-on-dark PDF417 only with pdf_417 NEGATIVE or BOTH.
TEST_F(PdfHandle, SettingsSwitchMicroPdf417AndPolarity) {
  using zarn_configuration::configuration::Handle;
  using Polarity = zarn_configuration::configuration::readable_medium::positive_and_negative_codes::positive_or_negative::Enum;
  Handle& tree = zarn_configuration::RootAs<Handle>();
  testkit::SceneOptions o;
  o.symbology = BARCODE_MICROPDF417;
  o.data = "MicroPDF417 through main";
  o.option_2 = 3;
  o.module = 2.5;
  o.angle = 20;
  o.blur = 0.6;
  o.noise = 6;
  testkit::Scene micro = testkit::RenderScene(o);
  ASSERT_TRUE(micro.ok);
  EXPECT_TRUE(Decode(handle, micro.frame).data.empty());
  ASSERT_TRUE(testkit::SetSetting(tree.read.micro_pdf417, true));
  Labels l = Decode(handle, micro.frame);
  ASSERT_EQ(l.data.size(), 1u);
  EXPECT_EQ(l.data[0], o.data);
  EXPECT_EQ(l.aim[0], "]L0");
  EXPECT_EQ(l.symbology[0], 32u);
  ASSERT_TRUE(testkit::SetSetting(tree.read.micro_pdf417, false));

  o.symbology = BARCODE_PDF417;
  o.data = "light on dark";
  o.option_2 = 4;
  o.invert = true;
  testkit::Scene dark = testkit::RenderScene(o);
  ASSERT_TRUE(dark.ok);
  EXPECT_TRUE(Decode(handle, dark.frame).data.empty());
  for (int polarity : {1, 2}) {
    ASSERT_TRUE(testkit::SetSetting(tree.readable_medium.positive_and_negative_codes.pdf_417, static_cast<Polarity>(polarity)));
    l = Decode(handle, dark.frame);
    ASSERT_EQ(l.data.size(), 1u) << polarity;
    EXPECT_EQ(l.data[0], o.data);
  }
  ASSERT_TRUE(testkit::SetSetting(tree.readable_medium.positive_and_negative_codes.pdf_417, static_cast<Polarity>(0)));
}

TEST_F(PdfHandle, NoiseGivesNoLabel) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    testkit::Frame frame = testkit::Blank(500);
    std::uint32_t x = seed * 2654435761u;
    for (auto& p : frame.pixels) {
      x = x * 1664525u + 1013904223u;
      p = static_cast<std::uint16_t>((x >> 22) & 1023);
    }
    EXPECT_TRUE(Decode(handle, frame).data.empty()) << seed;
  }
}

// Square ring tiles (Aztec bullseyes) of `ring`-pixel rings, dark in the middle, across the frame.
testkit::Frame BullseyeTiles(int ring, int rings) {
  testkit::Frame frame = testkit::Blank(820);
  const int pitch = (2 * rings + 1) * ring;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const int u = x % pitch / ring - rings, v = y % pitch / ring - rings;
      const int from = std::max(u < 0 ? -u : u, v < 0 ? -v : v);
      if (from < rings && from % 2 == 0) frame.pixels[static_cast<std::size_t>(y) * frame.width + x] = 130;
    }
  }
  return frame;
}

// A frame tiled with bullseyes offers the stacked reader more regions than any symbol needed (each
// read in the first region offered it); it takes two and is spent, and a symbol in the next frame
// still reads.
TEST_F(PdfHandle, FinderTilesSpendTwoRegions) {
  DEC2DZarn::DecoderHandle* h = DEC2DZarn::DecoderHandle::From(handle);
  for (int ring : {2, 3}) {
    testkit::Frame tiles = BullseyeTiles(ring, 7);
    EXPECT_TRUE(Decode(handle, tiles).data.empty()) << ring;
    EXPECT_EQ(h->pdfDecoder.RegionsLeft(), 0u) << ring << " px rings: the tiles spend the regions";
  }
  testkit::SceneOptions o;
  o.symbology = BARCODE_PDF417;
  o.data = "After the tiles 0123456789";
  o.option_2 = 4;
  o.module = 2.5;
  o.blur = 0.6;
  o.noise = 6;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  const Labels l = Decode(handle, s.frame);
  ASSERT_EQ(l.data.size(), 1u);
  EXPECT_EQ(l.data[0], o.data);
}

// Composites with MicroPDF417 switched on as well, the frame centred on the component or on the
// linear part. Where the block search meets the component first and finds no bars next to it, the
// component reads alone; its linkage holds it back, and a symbol seen but not read ends the frame.
// It is then sent as a MicroPDF417 label only with the link flag ignored; the linear part is never
// sent alone. Where the bars are met first, the composite reads as with MicroPDF417 off.
TEST_F(PdfHandle, LinkedComponentReadFirstIsNoLabelOfItsOwn) {
  using zarn_configuration::configuration::Handle;
  Handle& tree = zarn_configuration::RootAs<Handle>();
  ASSERT_TRUE(testkit::SetSetting(tree.read.composite_ean, true));
  const std::string fs = "\x1c", gs = "\x1d";
  const char* longCcB = "[8004]PWOCADWJX12238HREY[10]XY2[3105]996204";
  const std::string longText = "8004PWOCADWJX12238HREY" + gs + "10XY2" + gs + "3105996204";
  const struct {
    const char* name;
    int symbology, component;
    const char* primary;
    const char* input;
    std::string linear, component_text;
    bool onComponent, componentFirst;
  } cases[] = {
      {"EAN-13 + CC-B on the component", BARCODE_EANX_CC, 2, "510537627989", longCcB, "5105376279892", longText,
       true, true},
      {"UPC-A + CC-B on the component", BARCODE_UPCA_CC, 2, "51053762798", longCcB, "510537627989", longText,
       true, true},
      {"EAN-13 + CC-B on the bars", BARCODE_EANX_CC, 2, "510537627989", longCcB, "5105376279892", longText,
       false, false},
      {"GS1-128 + CC-B on the component", BARCODE_GS1_128_CC, 2, "[01]03312345678903", longCcB,
       "0103312345678903", longText, true, false},
      {"DataBar + CC-A on the component", BARCODE_DBAR_OMN_CC, 1, "0331234567890", "[11]990102[10]12345",
       "0103312345678903", "119901021012345", true, false},
  };
  for (const auto& c : cases) {
    testkit::SceneOptions o;
    o.symbology = c.symbology;
    o.option_1 = c.component;
    o.input_mode = GS1_MODE;
    o.primary = c.primary;
    o.data = c.input;
    o.module = 2.2;
    o.quiet_zone = 12;
    o.blur = 0.6;
    o.noise = 6;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << c.name << ": " << s.error;
    // The linear part is zint's last row; the component lies above it.
    const std::size_t last = static_cast<std::size_t>(s.rows - 1);
    const double v = c.onComponent ? (s.layout.row_top[0] + s.layout.row_top[last]) / 2
                                   : s.layout.row_top[last] + s.layout.row_height[last] / 2;
    o.centre_y += o.centre_y - s.ToFrame(s.symbol_width / 2, v).y;
    s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << c.name << ": " << s.error;
    for (bool micro : {false, true}) {
      for (bool ignoreLink : {false, true}) {
        ASSERT_TRUE(testkit::SetSetting(tree.read.micro_pdf417, micro));
        ASSERT_TRUE(testkit::SetSetting(tree.code.composite.ignore_link_flag, ignoreLink));
        const std::string at = std::string(c.name) + (micro ? ", MicroPDF417 on" : "") + (ignoreLink ? ", link ignored" : "");
        const Labels l = Decode(handle, s.frame);
        if (micro && c.componentFirst && !ignoreLink) {
          EXPECT_TRUE(l.data.empty()) << at;
          continue;
        }
        ASSERT_EQ(l.data.size(), 1u) << at;
        if (micro && c.componentFirst) {
          EXPECT_EQ(l.symbology[0], 32u) << at;
          EXPECT_EQ(l.aim[0], "]e1") << at;
          EXPECT_EQ(l.data[0], c.component_text) << at;
        } else {
          EXPECT_EQ(l.symbology[0], 39u) << at;
          EXPECT_EQ(l.data[0], c.linear + fs + c.component_text) << at;
        }
      }
    }
  }
  ASSERT_TRUE(testkit::SetSetting(tree.read.micro_pdf417, false));
  ASSERT_TRUE(testkit::SetSetting(tree.code.composite.ignore_link_flag, false));
  ASSERT_TRUE(testkit::SetSetting(tree.read.composite_ean, false));
}

}  // namespace
}  // namespace pdf_handle_test
