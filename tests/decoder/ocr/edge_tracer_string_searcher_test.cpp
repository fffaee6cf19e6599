#include "ocr/edge_tracer_string_searcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_language.h"
#include "core/dec2d_property.h"
#include "core/decoder_settings_record.h"
#include "engine/dec2d_api.h"
#include "handle/decoder_handle.h"
#include "ocr/font_tables.h"
#include "search_fixture.h"
#include "settings/settings.h"
#include "support/alloc_counter.h"
#include "support/set_command.h"

namespace DEC2DZarn {
namespace edge_tracer_string_searcher_test {
namespace {

using searchtest::ImageOf;
using searchtest::SeedOn;
using searchtest::Text;
using testkit::Set;

const DEC2DProperty& Record() {
  static const DEC2DProperty* record = [] {
    zarn_configuration::GetCommandLanguage();
    return new DEC2DProperty(zarn_configuration::Root());
  }();
  return *record;
}

// The decoder's settings over the process's record, as a handle holds them.
const DecoderSettings& Settings() {
  static const DecoderSettings* settings = new DecoderSettings(DecoderSettingsFromRecord(&Record()));
  return *settings;
}

// The slots' fonts: the samples of the tables a slot's font list names (OCR-B and the
// DejaVu Sans Mono table here).
class Fonts final : public OCRG2FontSource {
 public:
  Fonts() {
    font_ = std::make_unique<DynamicFont>(
        *engine_, StackInterface<const CharacterSample*>::Over(storage_.data(), DynamicFont::kCapacity), true);
  }
  bool UpdateOCRG2(int slot) override {
    const OCRG2SlotSettings s(Settings().ocrG2Slots, slot);
    font_->Samples().Clear();
    ++updates;
    for (unsigned i = 0; i < s.FontCount(); ++i) {
      if (s.FontAt(i) == 13) {
        for (unsigned k = 0; k < SanfranciscoMonoTable::count; ++k) font_->Samples().Push(SanfranciscoMonoTable::sampleTable[k]);
      } else if (s.FontAt(i) == 0) {
        for (unsigned k = 0; k < OCRBTable::count; ++k) font_->Samples().Push(OCRBTable::sampleTable[k]);
      }
    }
    return !font_->Samples().IsEmpty();
  }
  const DynamicFont& ReferOCRG2(int) const override { return *font_; }
  int updates = 0;

 private:
  std::unique_ptr<CalcCharacterCorrelation> engine_ = std::make_unique<CalcCharacterCorrelation>();
  std::vector<const CharacterSample*> storage_ = std::vector<const CharacterSample*>(DynamicFont::kCapacity);
  std::unique_ptr<DynamicFont> font_;
};

// Slot 1 alone, its fast mode off, reading the DejaVu Sans Mono table; no search area.
void SlotOneOnly() {
  Set(R"("read":{"ocrg2_1":true,"ocrg2_2":false,"ocrg2_3":false,"ocrg2_4":false,"ocrg2_date":false,"ocrg2_dot_date":false,"ocrg2_delivery_slips":false})");
  Set(R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":false,"is_dot":false,"font_list":["SANFRANCISCO_MONO"]},"search":{"area":{"enable":false}},"enable_json_format":false}})");
}

struct Searcher {
  std::vector<unsigned char> area = std::vector<unsigned char>(7096076);
  VirtualArray<unsigned char> view{area.data(), 7096076};
  Fonts fonts;
  std::unique_ptr<EdgeTracerStringSearcher> searcher;
  Searcher() {
    searcher = std::make_unique<EdgeTracerStringSearcher>(Settings(), view, fonts);
    searcher->Initialize();
  }
};

std::string DataOf(const DecodedLabel& l) { return std::string(l.dataStack.first, l.DataLength()); }

const char* const kText = "HE2024TAX81";

// The tests change the process's slot settings and font lists: each starts from the factory's and
// leaves them as it found them.
class EdgeTracerStringSearcherTest : public ::testing::Test {
 protected:
  void SetUp() override { zarn_configuration::SetDefault(); }

 private:
  testkit::KeptSettings kept_;
};


TEST_F(EdgeTracerStringSearcherTest, ReadsADejaVuLineOnSlotOne) {
  SlotOneOnly();
  Searcher s;
  ASSERT_TRUE(s.searcher->Laid());
  EXPECT_LE(s.searcher->UsedBytes(), 7096076u);
  testkit::TextScene scene = Text(kText, 2, 26);
  ASSERT_TRUE(scene.ok);
  EdgeTracer seed;
  ASSERT_TRUE(SeedOn(scene, 5, seed));
  GrayImage image = ImageOf(scene.frame);
  DecodedLabel label;
  ASSERT_TRUE(s.searcher->Start(0, image, seed, false, false, 1, label));
  EXPECT_EQ(DataOf(label), kText);
  EXPECT_EQ(label.identifier.symbology, static_cast<tagSymbology>(60));
  EXPECT_EQ(label.identifier.GetZarnIdentifier(), 'z');
  // The corners: the first character's left side and the last one's right side, within 2 pixels.
  const auto& first = scene.corners.front();
  const auto& last = scene.corners.back();
  EXPECT_NEAR(label.region.corner[0].x, first[0].x, 2.5);
  EXPECT_NEAR(label.region.corner[3].x, first[3].x, 2.5);
  EXPECT_NEAR(label.region.corner[1].x, last[1].x, 2.5);
  EXPECT_NEAR(label.region.corner[2].x, last[2].x, 2.5);
  EXPECT_NEAR(label.region.corner[0].y, first[0].y, 3.5);
  EXPECT_NEAR(label.region.corner[2].y, last[2].y, 3.5);
  ASSERT_EQ(s.searcher->Characters().Count(), std::string(kText).size());
  EXPECT_EQ(s.searcher->Characters()[3].character, '0');
  // A second seed on the same line in the same pass is turned away; another pass reads it again;
  // a new image forgets the line.
  EdgeTracer other;
  ASSERT_TRUE(SeedOn(scene, 8, other));
  DecodedLabel again;
  EXPECT_FALSE(s.searcher->Start(0, image, other, false, false, 1, again));
  EXPECT_TRUE(s.searcher->Start(2, image, other, false, false, 1, again));
  s.searcher->Initialize();
  EXPECT_TRUE(s.searcher->Start(0, image, other, false, false, 1, again));
  EXPECT_EQ(DataOf(again), kText);
  // JSON when set: the object holds the text and a rate per character.
  Set(R"("code":{"ocrg2":{"enable_json_format":true}})");
  s.searcher->Initialize();
  DecodedLabel json;
  ASSERT_TRUE(s.searcher->Start(0, image, seed, false, false, 1, json));
  EXPECT_EQ(DataOf(json).rfind(std::string("{\"output_data\" :\"") + kText + "\"", 0), 0u) << DataOf(json);
  Set(R"("code":{"ocrg2":{"enable_json_format":false}})");
}

// A line whose regions are a row of bars is refused before its cells are read (a reading of them
// would be turned away as bars); text, marks between bars and short rows are not taken for one.
TEST_F(EdgeTracerStringSearcherTest, RegionsOfBarsAreNotRead) {
  using Regions = EdgeTracerStringSearcher::Regions;
  using Reading = EdgeTracerStringSearcher::Reading;
  struct Piece {
    int first, last;  // along, pixels
    int height;       // pixels, centred on the line
    bool character;   // passes the character test
  };
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    bool fromOther;
    bool bars;
  };
  const Case cases[] = {
      {"bars", {{0, 2, 40, true}, {4, 5, 40, true}, {7, 9, 40, true}, {11, 12, 40, true}, {14, 17, 40, true}}, false, true},
      {"bars and specks", {{0, 2, 40, true}, {3, 4, 4, false}, {4, 5, 40, true}, {7, 9, 40, true}, {11, 12, 40, true}},
       false, true},
      {"text", {{0, 15, 30, true}, {20, 35, 30, true}, {40, 50, 30, true}, {55, 70, 30, true}}, false, false},
      {"three bars", {{0, 2, 40, true}, {4, 5, 40, true}, {7, 9, 40, true}}, false, false},
      // Thin strokes far apart: mostly paper between them, unless read in the other polarity.
      {"spread strokes", {{0, 4, 30, true}, {11, 15, 30, true}, {22, 26, 30, true}, {33, 37, 30, true}}, false, false},
      {"spread strokes, other polarity", {{0, 4, 30, true}, {11, 15, 30, true}, {22, 26, 30, true}, {33, 37, 30, true}},
       true, true},
  };
  std::vector<ResultChecks::RegionAndRange> regionStorage(16);
  std::vector<ResultChecks::CharacterAndRegionAndRange> cellStorage(16);
  for (const Case& c : cases) {
    auto regions = Regions::Over(regionStorage.data(), 16);
    for (const Piece& p : c.pieces) {
      ResultChecks::RegionAndRange r{};
      r.character = p.character ? 1 : 0;
      r.along = ResultChecks::Range{p.first * 256, p.last * 256};
      r.across = ResultChecks::Range{-p.height * 128, p.height * 128};
      r.region = Region{{{p.first * 256, -p.height * 128}, {p.last * 256, -p.height * 128},
                         {p.last * 256, p.height * 128}, {p.first * 256, p.height * 128}}};
      r.firstAlong = r.along.first;
      r.lastAlong = r.along.last;
      regions.Push(r);
    }
    auto cells = Reading::Over(cellStorage.data(), 16);
    EXPECT_EQ(EdgeTracerStringSearcher::RegionsLookLikeBars(false, c.fromOther, regions, cells), c.bars) << c.name;
    EXPECT_TRUE(cells.IsEmpty()) << c.name;
    // More regions than the work stack holds: not judged, read as before.
    auto small = Reading::Over(cellStorage.data(), 2);
    EXPECT_FALSE(EdgeTracerStringSearcher::RegionsLookLikeBars(false, c.fromOther, regions, small)) << c.name;
  }
}

// Lines slanted beyond about 5.7 degrees and characters under 8 pixels are refused.
TEST_F(EdgeTracerStringSearcherTest, RefusesSlantedAndSmallLines) {
  SlotOneOnly();
  struct Case {
    double angle, height;
    bool read;
  };
  const Case cases[] = {{3, 26, true}, {-5, 26, true}, {7, 26, false}, {-7, 26, false}, {0, 7, false}};
  for (const Case& c : cases) {
    Searcher s;
    testkit::TextScene scene = Text(kText, c.angle, c.height);
    ASSERT_TRUE(scene.ok);
    EdgeTracer seed;
    ASSERT_TRUE(SeedOn(scene, 5, seed));
    GrayImage image = ImageOf(scene.frame);
    DecodedLabel label;
    const bool read = s.searcher->Start(0, image, seed, false, false, 1, label);
    EXPECT_EQ(read, c.read) << c.angle << " " << c.height;
    EXPECT_EQ(DataOf(label), c.read ? kText : "") << c.angle;
  }
}

TEST_F(EdgeTracerStringSearcherTest, RefusesSeedsItCannotUse) {
  SlotOneOnly();
  Searcher s;
  testkit::TextScene scene = Text(kText, 0, 26);
  ASSERT_TRUE(scene.ok);
  GrayImage image = ImageOf(scene.frame);
  DecodedLabel label;
  // A step-2 seed on flat paper: all four cells of its block are flat.
  EdgeTracer flat;
  flat.Place(image, 100, 100, 2, ThresholdCalculator::kNoiseReduction);
  EXPECT_FALSE(s.searcher->Start(0, image, flat, false, false, 2, label));
  // A step-2 seed next to a glyph's edge is walked onto it and reads the line.
  EdgeTracer seed;
  ASSERT_TRUE(SeedOn(scene, 5, seed));
  EdgeTracer two;
  two.Place(image, seed.x + (seed.x & 1), seed.y + (seed.y & 1), 2, ThresholdCalculator::kNoiseReduction);
  EXPECT_TRUE(s.searcher->Start(0, image, two, false, false, 2, label));
  // A seed at x 8.
  EdgeTracer near;
  near.Place(image, 8, 240, 1, ThresholdCalculator::kNoiseReduction);
  EXPECT_FALSE(s.searcher->Start(1, image, near, false, false, 1, label));
  // Only the plain image's slots: none takes part in a dot pass.
  EXPECT_FALSE(s.searcher->Start(1, image, seed, false, true, 1, label));
  // A frame beyond the maps.
  GrayImage wide = image;
  wide.width = 760;
  EXPECT_FALSE(s.searcher->Start(3, wide, seed, false, false, 1, label));
  // Fast mode on: the slot belongs to the fast reader.
  Set(R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":true}}})");
  EXPECT_FALSE(s.searcher->Start(1, image, seed, false, false, 1, label));
  Set(R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":false}}})");
  // The search area, borders inclusive.
  Set(R"("code":{"ocrg2":{"search":{"area":{"enable":true,"top-left-x":0,"top-left-y":0,"bottom-right-x":100,"bottom-right-y":479}}}})");
  EXPECT_FALSE(s.searcher->Start(1, image, seed, false, false, 1, label));
  const std::string inside = "\"bottom-right-x\":" + std::to_string(seed.x);
  Set(R"("code":{"ocrg2":{"search":{"area":{)" + inside + "}}}}");
  EXPECT_TRUE(s.searcher->Start(1, image, seed, false, false, 1, label));
  Set(R"("code":{"ocrg2":{"search":{"area":{"enable":false}}}})");
}

// Two slots reading alike: the lower one wins; slot 7 labels 66 and checks its 7DR number.
TEST_F(EdgeTracerStringSearcherTest, ChoosesAmongSlots) {
  SlotOneOnly();
  Set(R"("read":{"ocrg2_3":true})");
  Set(R"("code":{"ocrg2":{"ocrg2_3":{"fast_mode":false,"is_dot":false,"font_list":["SANFRANCISCO_MONO"]}}})");
  testkit::TextScene scene = Text(kText, 0, 26);
  ASSERT_TRUE(scene.ok);
  GrayImage image = ImageOf(scene.frame);
  EdgeTracer seed;
  ASSERT_TRUE(SeedOn(scene, 5, seed));
  {
    Searcher s;
    DecodedLabel label;
    ASSERT_TRUE(s.searcher->Start(0, image, seed, false, false, 1, label));
    EXPECT_EQ(label.identifier.symbology, static_cast<tagSymbology>(60));
    EXPECT_GE(s.fonts.updates, 2);
  }
  Set(R"("read":{"ocrg2_1":false,"ocrg2_3":false,"ocrg2_delivery_slips":true})");
  Set(R"("code":{"ocrg2":{"ocrg2_delivery_slips":{"fast_mode":false,"font_list":["SANFRANCISCO_MONO"]},"check_7dr_delivery_slips":false}})");
  {
    // The delivery-slip slot reads digits.
    testkit::TextScene digits = Text("123456789012", 0, 26);
    ASSERT_TRUE(digits.ok);
    GrayImage digitsImage = ImageOf(digits.frame);
    EdgeTracer digitsSeed;
    ASSERT_TRUE(SeedOn(digits, 4, digitsSeed));
    Searcher s;
    DecodedLabel label;
    ASSERT_TRUE(s.searcher->Start(0, digitsImage, digitsSeed, false, false, 1, label));
    EXPECT_EQ(label.identifier.symbology, static_cast<tagSymbology>(66));
    EXPECT_EQ(DataOf(label), "123456789012");
  }
  // With the 7DR check: 12345678901 and its check digit 3 pass, a wrong check digit does not.
  Set(R"("code":{"ocrg2":{"check_7dr_delivery_slips":true}})");
  for (const char* number : {"123456789013", "123456789012"}) {
    testkit::TextScene slip = Text(number, 0, 26);
    ASSERT_TRUE(slip.ok);
    GrayImage slipImage = ImageOf(slip.frame);
    EdgeTracer slipSeed;
    ASSERT_TRUE(SeedOn(slip, 4, slipSeed));
    Searcher s;
    DecodedLabel label;
    const bool read = s.searcher->Start(0, slipImage, slipSeed, false, false, 1, label);
    EXPECT_EQ(read, number[11] == '3') << number;
    if (read) {
      EXPECT_EQ(DataOf(label), number);
    }
  }
  Set(R"("read":{"ocrg2_delivery_slips":false})");
}

bool Capture(void* context, const tagDecodedLabel* label) {
  auto* out = static_cast<std::vector<std::pair<unsigned, std::string>>*>(context);
  out->emplace_back(DEC2D_GetSymbology(label->identifier), std::string(label->data, label->length));
  return true;
}

// Through the decoder handle: the code search hands a seed no decoder took to the searcher in the
// readers' slot, which reads the line.
TEST_F(EdgeTracerStringSearcherTest, ReadsThroughTheCodeSearch) {
  SlotOneOnly();
  Set(R"("code":{"ocrg2":{"search":{"area":{"enable":true,"top-left-x":288,"top-left-y":216,"bottom-right-x":352,"bottom-right-y":264}}}})");
  DEC2D_SetDec2DProperty(&Record());
  DEC2D_HANDLE h = DEC2D_CreateDecoderHandle();
  DecoderHandle* handle = DecoderHandle::From(h);
  Fonts fonts;
  EdgeTracerStringSearcher searcher(Settings(), handle->scratchView, fonts);
  handle->codeSearcher.readers.stringSearcher = &searcher;
  testkit::TextScene scene = Text(kText, 2, 26);
  ASSERT_TRUE(scene.ok);
  std::vector<std::pair<unsigned, std::string>> read;
  read.reserve(8);
  DEC2D_ImplementFormatter(h, &read, 0, 0, Capture);
  DEC2D_OnTriggerDown(h);
  {
    // The search and its reading allocate nothing (the capture's text aside, made in the callback).
    testkit::AllocationCounter counter;
    DEC2D_Main(h, 640, 480, 640, scene.frame.pixels.data(), nullptr);
    EXPECT_LE(counter.Count(), read.size());
  }
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read[0].first, 60u);
  EXPECT_EQ(read[0].second, kText);
  handle->codeSearcher.readers.stringSearcher = nullptr;
  DEC2D_DeleteDecoderHandle(h);
  Set(R"("code":{"ocrg2":{"search":{"area":{"enable":false}}}})");
}

}  // namespace
}  // namespace edge_tracer_string_searcher_test
}  // namespace DEC2DZarn
