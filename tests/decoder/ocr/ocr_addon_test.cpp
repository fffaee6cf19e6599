// The OCR add-on behind the installer: built once (also under concurrent first calls), every reader
// slot of the handle's code searcher set, the readers' tables at their offsets, and zones and slot
// lines read through the decode entry with nothing but the settings record.
#include "ocr/ocr_addon.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "addon_fixture.h"
#include "support/alloc_counter.h"
#include "support/set_command.h"

namespace DEC2DZarn {
namespace ocr_addon_test {
namespace {

using addontest::AddonReader;
using addontest::Singleton;
using ocrscene::Joined;
using ocrscene::Zone;
using testkit::Set;

struct Slots {
  const void* p[13];
  bool operator==(const Slots& o) const {
    for (int i = 0; i < 13; ++i)
      if (p[i] != o.p[i]) return false;
    return true;
  }
};

Slots SlotsOf(DecoderHandle& h) {
  const OcrReaders& r = h.codeSearcher.readers;
  return Slots{{r.passPort, r.multiFont, r.stringSearcher, r.lineSearcher, r.lineSearcherForOcrG2, r.multiLine,
                h.stackAndPostalDecoder.postal, h.barAndPostalDecoder.postal, r.isbn, r.shunoDaiko, r.productKey, r.fastOcrG2, r.commonLine}};
}

// The tests change the process's slot settings and font lists: each starts from the factory's and
// leaves them as it found them.
class OcrAddonTest : public ::testing::Test {
 protected:
  void SetUp() override { zarn_configuration::SetDefault(); }

 private:
  testkit::KeptSettings kept_;
};

TEST_F(OcrAddonTest, BuiltOnceAndEverySlotSet) {
  DecoderHandle& h = Singleton();
  // The first calls come from eight threads at once.
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([&h] { DEC2D_ADDONS_ImplementSingletonOCR(&h); });
  for (std::thread& t : threads) t.join();
  const Slots first = SlotsOf(h);
  for (int i = 0; i < 13; ++i) EXPECT_NE(first.p[i], nullptr) << i;
  DEC2D_ADDONS_ImplementSingletonOCR(&h);
  EXPECT_TRUE(SlotsOf(h) == first);
  // The readers' tables lie in the first byte range of the handle's scratch area.
  const auto* searcher = static_cast<const EdgeTracerStringSearcher*>(h.codeSearcher.readers.stringSearcher);
  EXPECT_TRUE(searcher->Laid());
  EXPECT_LE(searcher->UsedBytes(), TwoDimensionDecoder::kScratchSize);
}

// A handle made beside the singleton gets readers and a postal decoder of its own, over its own
// scratch area and settings.
TEST_F(OcrAddonTest, OtherHandlesGetAddOnsOfTheirOwn) {
  DecoderHandle& singleton = Singleton();
  DEC2D_ADDONS_ImplementSingletonOCR(&singleton);
  DEC2D_HANDLE other = DEC2D_CreateDecoderHandle();
  ASSERT_NE(other, nullptr);
  DecoderHandle& h = *DecoderHandle::From(other);
  DEC2D_ADDONS_ImplementSingletonOCR(other);
  EXPECT_NE(h.codeSearcher.readers.passPort, nullptr);
  EXPECT_NE(h.codeSearcher.readers.passPort, singleton.codeSearcher.readers.passPort);
  EXPECT_NE(h.codeSearcher.readers.stringSearcher, nullptr);
  EXPECT_NE(h.stackAndPostalDecoder.postal, nullptr);
  EXPECT_NE(h.stackAndPostalDecoder.postal, singleton.stackAndPostalDecoder.postal);
  EXPECT_EQ(h.barAndPostalDecoder.postal, h.stackAndPostalDecoder.postal);
  DEC2D_DeleteDecoderHandle(other);
}


// A TD3 zone and an OCR G2 slot line, read through the decode entry of the installed handle.
TEST_F(OcrAddonTest, ZoneAndSlotLineThroughTheDecodeEntry) {
  AddonReader reader;
  Set(R"("read":{"machine_readable_passports":true})");
  const std::vector<std::string> td3 = {"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                                        "L898902C36UTO7408122F1204159ZE184226B<<<<<10"};
  const testkit::TextScene zone = Zone(td3, 4);
  ASSERT_TRUE(zone.ok) << zone.error;
  {
    testkit::AllocationCounter counter;
    reader.Decode(zone.frame);
    EXPECT_LE(counter.Count(), reader.Reads().size());
  }
  ASSERT_EQ(reader.Reads().size(), 1u);
  EXPECT_EQ(reader.Reads()[0], std::make_pair(42u, Joined(td3)));
  // Off again: nothing.
  Set(R"("read":{"machine_readable_passports":false})");
  EXPECT_TRUE(reader.Decode(zone.frame).empty());

  // Slot 1 through the string searcher, its font from the registry's slot font.
  Set(R"("read":{"ocrg2_1":true,"ocrg2_2":false,"ocrg2_3":false,"ocrg2_4":false,"ocrg2_date":false,"ocrg2_dot_date":false,"ocrg2_delivery_slips":false})");
  Set(R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":false,"is_dot":false,"font_list":["SANFRANCISCO_MONO"]},"search":{"area":{"enable":true,"top-left-x":288,"top-left-y":216,"bottom-right-x":352,"bottom-right-y":264}},"enable_json_format":false}})");
  const testkit::TextScene line = ocrscene::SlotLine("HE2024TAX81");
  ASSERT_TRUE(line.ok) << line.error;
  const auto& read = reader.Decode(line.frame);
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read[0], std::make_pair(60u, std::string("HE2024TAX81")));
  // The same slot in fast mode: the fast reader, 57 for every slot; its format templates.
  Set(R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":true,"enable_format_list":true,"format_list":["AA0000AAA00"]}}})");
  reader.Decode(line.frame);
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read[0], std::make_pair(57u, std::string("HE2024TAX81")));
  Set(R"("code":{"ocrg2":{"ocrg2_1":{"format_list":["AA0000AAA0"]}}})");
  EXPECT_TRUE(reader.Decode(line.frame).empty());
  Set(R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":false,"enable_format_list":false,"format_list":[]}}})");
  Set(R"("read":{"ocrg2_1":false})");

  // A date on the date slot in fast mode: found, rewritten in the output order and separator.
  Set(R"("read":{"ocrg2_date":true})");
  Set(R"("code":{"ocrg2":{"ocrg2_date":{"fast_mode":true,"is_dot":false,"font_list":["SANFRANCISCO_MONO"]}},"ocr":{"date_format":{"output_order":"DAY_MONTH_YEAR","date_separator":"PERIOD"}}})");
  const testkit::TextScene date = ocrscene::SlotLine("2024/03/05");
  ASSERT_TRUE(date.ok) << date.error;
  reader.Decode(date.frame);
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read[0], std::make_pair(57u, std::string("05.03.2024")));
  Set(R"("code":{"ocr":{"date_format":{"output_order":"YEAR_MONTH_DAY","date_separator":"HYPHEN"}}})");
  Set(R"("read":{"ocrg2_date":false})");
  Set(R"("code":{"ocrg2":{"search":{"area":{"enable":false}}}})");
}

// The other zone layouts of ICAO 9303's specimens, each under its own switch only, through the
// decode entry of the installed handle; the visa sizes refused under each other's switch.
TEST_F(OcrAddonTest, TravelLayoutsThroughTheDecodeEntry) {
  AddonReader reader;
  const char* kOff = R"("read":{"machine_readable_passports":false,"machine_readable_visas_a":false,"machine_readable_visas_b":false,"official_travel_documents1":false,"official_travel_documents2":false})";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* on;
    unsigned symbology;
  };
  const Case cases[] = {
      {"visa A",
       {"V<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<", "L8988901C4XXX4009078F96121096ZE184226B<<<<<<"},
       R"("read":{"machine_readable_visas_a":true})",
       43},
      {"visa B",
       {"V<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<", "L8988901C4XXX4009078F9612109<<<<<<<<"},
       R"("read":{"machine_readable_visas_b":true})",
       44},
      {"TD1",
       {"I<UTOD231458907<<<<<<<<<<<<<<<", "7408122F1204159UTO<<<<<<<<<<<6", "ERIKSSON<<ANNA<MARIA<<<<<<<<<<"},
       R"("read":{"official_travel_documents1":true})",
       45},
      {"TD2",
       {"I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<", "D231458907UTO7408122F1204159<<<<<<<6"},
       R"("read":{"official_travel_documents2":true})",
       46},
  };
  for (const Case& c : cases) {
    for (double angle : {0.0, 4.0}) {
      const testkit::TextScene zone = Zone(c.lines, angle);
      ASSERT_TRUE(zone.ok) << zone.error;
      Set(kOff);
      Set(c.on);
      const auto& read = reader.Decode(zone.frame);
      ASSERT_EQ(read.size(), 1u) << c.name << " at " << angle;
      EXPECT_EQ(read[0], std::make_pair(c.symbology, Joined(c.lines))) << c.name;
      // Every other layout's switch on, its own off: nothing.
      Set(R"("read":{"machine_readable_passports":true,"machine_readable_visas_a":true,"machine_readable_visas_b":true,"official_travel_documents1":true,"official_travel_documents2":true})");
      Set(std::string(c.on).replace(std::string(c.on).find("true"), 4, "false").c_str());
      reader.Decode(zone.frame);
      EXPECT_TRUE(read.empty()) << c.name << " read as " << (read.empty() ? "" : read[0].second);
    }
  }
  Set(kOff);
}

// The JSON switch turned on and off after start-up takes effect on the next frame.
TEST_F(OcrAddonTest, ZoneJsonSwitchReadAtEveryCall) {
  AddonReader reader;
  const std::vector<std::string> td2 = {"I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<", "D231458907UTO7408122F1204159<<<<<<<6"};
  const testkit::TextScene zone = Zone(td2, 2);
  ASSERT_TRUE(zone.ok) << zone.error;
  Set(R"("read":{"official_travel_documents2":true})");
  for (bool json : {true, false, true}) {
    Set(json ? R"("code":{"ocr":{"enable_passport_json_format":true}})" : R"("code":{"ocr":{"enable_passport_json_format":false}})");
    const auto& read = reader.Decode(zone.frame);
    ASSERT_EQ(read.size(), 1u) << json;
    EXPECT_EQ(read[0].first, 46u);
    if (!json) {
      EXPECT_EQ(read[0].second, Joined(td2));
      continue;
    }
    rapidjson::Document d;
    d.Parse(read[0].second.c_str(), read[0].second.size());
    ASSERT_FALSE(d.HasParseError()) << read[0].second;
    EXPECT_EQ(std::string(d["output_data"].GetString()), Joined(td2));
    EXPECT_EQ(d["ocr_region"].Size(), 72u * 4);
  }
  Set(R"("code":{"ocr":{"enable_passport_json_format":false}})");
  Set(R"("read":{"official_travel_documents2":false})");
}

// Text as a dot-matrix printer leaves it: round dots on a grid where the glyphs' ink is, no blur.
void DotPrint(testkit::TextScene& scene, int period) {
  testkit::Frame& f = scene.frame;
  const std::vector<std::uint16_t> ink = f.pixels;
  const int w = f.width, h = f.height, r = period * 2 / 5;
  std::fill(f.pixels.begin(), f.pixels.end(), static_cast<std::uint16_t>(820));
  for (int cy = period / 2; cy < h; cy += period)
    for (int cx = period / 2; cx < w; cx += period) {
      if (ink[static_cast<std::size_t>(cy * w + cx)] > 470) continue;
      for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y)
        for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x)
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) f.pixels[static_cast<std::size_t>(y * w + x)] = 120;
    }
}

// The dot-date slot on a dot-printed date and the delivery-slip slot on a slip number, both in
// fast mode through the decode entry: 57 for every slot. The dots are sampled from the glyphs at
// their centres: with fewer than about ten dots a character a thin stroke can fall between two
// rows (a '2' loses its base and is rightly read as '7'), so the prints here stay above that.
TEST_F(OcrAddonTest, DotDateAndDeliverySlipSlots) {
  AddonReader reader;
  const char* kSlotsOff = R"("read":{"ocrg2_1":false,"ocrg2_2":false,"ocrg2_3":false,"ocrg2_4":false,"ocrg2_date":false,"ocrg2_dot_date":false,"ocrg2_delivery_slips":false})";
  Set(kSlotsOff);
  Set(R"("code":{"ocr":{"date_format":{"output_order":"DAY_MONTH_YEAR","date_separator":"PERIOD"}}})");
  // Dot-printed text is searched on the filtered copies, within the filter rectangle.
  Set(R"("read":{"ocrg2_dot_date":true})");
  Set(R"("code":{"ocrg2":{"ocrg2_dot_date":{"fast_mode":true,"is_dot":true,"font_list":["SANFRANCISCO_MONO"]},"filter":{"enable_1st":true,"enable_2nd":true,"enable_3rd":true,"top-left-x":0,"top-left-y":0,"bottom-right-x":639,"bottom-right-y":479}}})");
  testkit::TextOptions t = ocrscene::SlotLineOptions("2024/03/05");
  t.scene.angle = 0;
  t.scene.blur = 0;
  const struct {
    int period;
    double height;
  } prints[] = {{2, 24}, {2, 60}, {3, 36}, {3, 48}, {3, 60}, {4, 36}, {4, 48}, {4, 60}, {5, 60}};
  for (const auto& p : prints) {
    t.height = p.height;
    testkit::TextScene date = testkit::RenderText(t);
    ASSERT_TRUE(date.ok) << date.error;
    DotPrint(date, p.period);
    const auto& read = reader.Decode(date.frame);
    ASSERT_FALSE(read.empty()) << p.period << " " << p.height;
    EXPECT_EQ(read[0], std::make_pair(57u, std::string("05.03.2024")));
  }
  Set(kSlotsOff);
  Set(R"("code":{"ocrg2":{"filter":{"top-left-x":80,"top-left-y":160,"bottom-right-x":560,"bottom-right-y":320}}})");

  const testkit::TextScene slip = ocrscene::SlotLine("123456789013");
  ASSERT_TRUE(slip.ok) << slip.error;
  Set(R"("read":{"ocrg2_delivery_slips":true})");
  Set(R"("code":{"ocrg2":{"ocrg2_delivery_slips":{"fast_mode":true,"font_list":["SANFRANCISCO_MONO"]}}})");
  const auto& read = reader.Decode(slip.frame);
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read[0], std::make_pair(57u, std::string("123456789013")));
  Set(kSlotsOff);
  Set(R"("code":{"ocr":{"date_format":{"output_order":"YEAR_MONTH_DAY","date_separator":"HYPHEN"}}})");
}

// The engine's product-key pass: a Code 128 of 15 bytes with the key printed above it. The Code
// 128 goes out first (the callback takes it, which starts the pass), then the key (53), with '-'
// between its groups or without. A misplaced group or a key read without its blanks gives no key,
// nor does a Code 128 of another length start the pass. The key reader's JSON switch stays as it
// was when the add-on was built.
TEST_F(OcrAddonTest, ProductKeyBesideItsCode128) {
  addontest::AddonReader reader;
  const char* kOff = R"("code":{"ocr":{"show_hyphen_of_product_key":false,"inserting_space":true},"ocrg2":{"enable_json_format":false}})";
  const char* kHyphens = R"("code":{"ocr":{"show_hyphen_of_product_key":true}})";
  struct Case {
    const char* name;
    std::string code, key;
    const char* settings;
    const char* read;  // the key as delivered, null: none
  };
  const Case cases[] = {
      {"hyphens", "KEYLABEL-ABCDEF", "BCDFG-HJKMP-QRTVW-XY234-6789B", kHyphens, "BCDFG-HJKMP-QRTVW-XY234-6789B"},
      {"no hyphens", "KEYLABEL-ABCDEF", "BCDFG-HJKMP-QRTVW-XY234-6789B", nullptr, "BCDFGHJKMPQRTVWXY2346789B"},
      {"'0' as 'Q', an 'N'", "KEYLABEL-ABCDEF", "BCDFG-HJKMN-0RTVW-XY234-6789B", kHyphens,
       "BCDFG-HJKMN-QRTVW-XY234-6789B"},
      {"JSON switched on after start-up", "KEYLABEL-ABCDEF", "BCDFG-HJKMP-QRTVW-XY234-6789B",
       R"("code":{"ocrg2":{"enable_json_format":true}})", "BCDFGHJKMPQRTVWXY2346789B"},
      {"first blank at 4", "KEYLABEL-ABCDEF", "BCDF-GHJKMP-QRTVW-XY234-6789B", kHyphens, nullptr},
      {"inserting_space off", "KEYLABEL-ABCDEF", "BCDFG-HJKMP-QRTVW-XY234-6789B",
       R"("code":{"ocr":{"show_hyphen_of_product_key":true,"inserting_space":false}})", nullptr},
      {"Code 128 of 14 bytes", "KEYLABEL-ABCDE", "BCDFG-HJKMP-QRTVW-XY234-6789B", kHyphens, nullptr},
  };
  Set(R"("read":{"win_product_key":true,"code128":true})");
  for (const Case& c : cases) {
    ocrscene::KeyLabelOptions k;
    k.code = c.code;
    k.key = c.key;
    std::string error;
    const testkit::Frame label = ocrscene::KeyLabel(k, &error);
    ASSERT_TRUE(error.empty()) << error;
    Set(kOff);
    if (c.settings != nullptr) Set(c.settings);
    const auto& read = reader.Decode(label);
    ASSERT_EQ(read.size(), c.read != nullptr ? 2u : 1u) << c.name << ": " << read.back().second;
    EXPECT_EQ(read[0], std::make_pair(4u, c.code)) << c.name;
    if (c.read != nullptr) {
      EXPECT_EQ(read[1], std::make_pair(53u, std::string(c.read))) << c.name;
    }
  }
  // Without the product-key switch only the Code 128.
  Set(kOff);
  Set(R"("read":{"win_product_key":false})");
  const auto& read = reader.Decode(ocrscene::KeyLabel(ocrscene::KeyLabelOptions{}));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], std::make_pair(4u, std::string("KEYLABEL-ABCDEF")));
}

}  // namespace
}  // namespace ocr_addon_test
}  // namespace DEC2DZarn
