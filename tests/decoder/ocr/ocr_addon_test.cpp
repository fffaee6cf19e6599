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

#include "commands/command_language.h"
#include "engine/dec2d_api.h"
#include "handle/addons.h"
#include "handle/decoder_handle.h"
#include "settings/settings.h"
#include "support/alloc_counter.h"
#include "support/set_command.h"
#include "support/text.h"

namespace DEC2DZarn {
namespace {

using testkit::Set;

const DEC2DProperty& Record() {
  static const DEC2DProperty* record = [] {
    zarn_configuration::GetCommandLanguage();
    return new DEC2DProperty(zarn_configuration::Root());
  }();
  return *record;
}

DecoderHandle& Singleton() {
  DEC2D_SetDec2DProperty(&Record());
  return *DecoderHandle::From(DEC2D_GetSingletonDecoderHandle());
}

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

TEST(OcrAddonTest, BuiltOnceAndEverySlotSet) {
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

// A handle over another scratch area gets the postal decoder but no OCR readers: their tables live
// in the singleton's area.
TEST(OcrAddonTest, OtherHandlesGetNoReaders) {
  DecoderHandle& singleton = Singleton();
  DEC2D_ADDONS_ImplementSingletonOCR(&singleton);
  DEC2D_HANDLE other = DEC2D_CreateDecoderHandle();
  ASSERT_NE(other, nullptr);
  DecoderHandle& h = *DecoderHandle::From(other);
  DEC2D_ADDONS_ImplementSingletonOCR(other);
  EXPECT_EQ(h.codeSearcher.readers.passPort, nullptr);
  EXPECT_EQ(h.codeSearcher.readers.stringSearcher, nullptr);
  EXPECT_EQ(h.stackAndPostalDecoder.postal, singleton.stackAndPostalDecoder.postal);
  DEC2D_DeleteDecoderHandle(other);
}

struct Capture {
  std::vector<std::pair<unsigned, std::string>> read;
  static bool Take(void* context, const tagDecodedLabel* label) {
    static_cast<Capture*>(context)->read.emplace_back(DEC2D_GetSymbology(label->identifier),
                                                      std::string(label->data, label->length));
    return true;
  }
};

// A TD3 zone and an OCR G2 slot line, read through the decode entry of the installed handle.
TEST(OcrAddonTest, ZoneAndSlotLineThroughTheDecodeEntry) {
  DecoderHandle& h = Singleton();
  DEC2D_ADDONS_ImplementSingletonOCR(&h);
  Capture capture;
  capture.read.reserve(8);
  DEC2D_ImplementFormatter(&h, &capture, 0, 0, Capture::Take);
  DEC2D_OnTriggerDown(&h);

  Set(R"("read":{"machine_readable_passports":true})");
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "OCR_B";
  o.text = "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\nL898902C36UTO7408122F1204159ZE184226B<<<<<10";
  o.height = 15;
  o.pitch = 0.95;
  o.scene.frame_width = 752;
  o.scene.frame_height = 480;
  o.scene.centre_x = 376;
  o.scene.centre_y = 240;
  o.scene.angle = 4;
  o.scene.blur = 0.7;
  o.scene.noise = 6;
  testkit::TextScene zone = testkit::RenderText(o);
  ASSERT_TRUE(zone.ok) << zone.error;
  {
    testkit::AllocationCounter counter;
    DEC2D_Main(&h, 752, 480, 752, zone.frame.pixels.data(), nullptr);
    EXPECT_LE(counter.Count(), capture.read.size());
  }
  ASSERT_EQ(capture.read.size(), 1u);
  EXPECT_EQ(capture.read[0].first, 42u);
  EXPECT_EQ(capture.read[0].second,
            "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<L898902C36UTO7408122F1204159ZE184226B<<<<<10");
  // Off again: nothing.
  Set(R"("read":{"machine_readable_passports":false})");
  capture.read.clear();
  DEC2D_Main(&h, 752, 480, 752, zone.frame.pixels.data(), nullptr);
  EXPECT_TRUE(capture.read.empty());

  // Slot 1 through the string searcher, its font from the registry's slot font.
  Set(R"("read":{"ocrg2_1":true,"ocrg2_2":false,"ocrg2_3":false,"ocrg2_4":false,"ocrg2_date":false,"ocrg2_dot_date":false,"ocrg2_delivery_slips":false})");
  Set(R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":false,"is_dot":false,"font_list":["SANFRANCISCO_MONO"]},"search":{"area":{"enable":true,"top-left-x":288,"top-left-y":216,"bottom-right-x":352,"bottom-right-y":264}},"enable_json_format":false}})");
  testkit::TextOptions t;
  t.manifest = OCR_MANIFEST;
  t.table = "SANFRANCISCO_MONO";
  t.text = "HE2024TAX81";
  t.height = 26;
  t.scene.angle = 2;
  t.scene.blur = 0.6;
  testkit::TextScene line = testkit::RenderText(t);
  ASSERT_TRUE(line.ok) << line.error;
  capture.read.clear();
  DEC2D_Main(&h, 640, 480, 640, line.frame.pixels.data(), nullptr);
  ASSERT_FALSE(capture.read.empty());
  EXPECT_EQ(capture.read[0].first, 60u);
  EXPECT_EQ(capture.read[0].second, "HE2024TAX81");
  // The same slot in fast mode: the fast reader, 57 for every slot; its format templates.
  Set(R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":true,"enable_format_list":true,"format_list":["AA0000AAA00"]}}})");
  capture.read.clear();
  DEC2D_Main(&h, 640, 480, 640, line.frame.pixels.data(), nullptr);
  ASSERT_FALSE(capture.read.empty());
  EXPECT_EQ(capture.read[0].first, 57u);
  EXPECT_EQ(capture.read[0].second, "HE2024TAX81");
  Set(R"("code":{"ocrg2":{"ocrg2_1":{"format_list":["AA0000AAA0"]}}})");
  capture.read.clear();
  DEC2D_Main(&h, 640, 480, 640, line.frame.pixels.data(), nullptr);
  EXPECT_TRUE(capture.read.empty());
  Set(R"("code":{"ocrg2":{"ocrg2_1":{"fast_mode":false,"enable_format_list":false,"format_list":[]}}})");
  Set(R"("read":{"ocrg2_1":false})");

  // A date on the date slot in fast mode: found, rewritten in the output order and separator.
  Set(R"("read":{"ocrg2_date":true})");
  Set(R"("code":{"ocrg2":{"ocrg2_date":{"fast_mode":true,"is_dot":false,"font_list":["SANFRANCISCO_MONO"]}},"ocr":{"date_format":{"output_order":"DAY_MONTH_YEAR","date_separator":"PERIOD"}}})");
  t.text = "2024/03/05";
  testkit::TextScene date = testkit::RenderText(t);
  ASSERT_TRUE(date.ok) << date.error;
  capture.read.clear();
  DEC2D_Main(&h, 640, 480, 640, date.frame.pixels.data(), nullptr);
  ASSERT_FALSE(capture.read.empty());
  EXPECT_EQ(capture.read[0].first, 57u);
  EXPECT_EQ(capture.read[0].second, "05.03.2024");
  Set(R"("code":{"ocr":{"date_format":{"output_order":"YEAR_MONTH_DAY","date_separator":"HYPHEN"}}})");
  Set(R"("read":{"ocrg2_date":false})");
  Set(R"("code":{"ocrg2":{"search":{"area":{"enable":false}}}})");
}

testkit::TextScene Zone(const std::vector<std::string>& lines, double angle) {
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "OCR_B";
  for (const std::string& l : lines) o.text += (o.text.empty() ? "" : "\n") + l;
  o.height = 15;
  o.pitch = 0.95;
  o.scene.frame_width = 752;
  o.scene.frame_height = 480;
  o.scene.centre_x = 376;
  o.scene.centre_y = 240;
  o.scene.angle = angle;
  o.scene.blur = 0.7;
  o.scene.noise = 6;
  return testkit::RenderText(o);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l;
  return all;
}

// The other zone layouts of ICAO 9303's specimens, each under its own switch only, through the
// decode entry of the installed handle; the visa sizes refused under each other's switch.
TEST(OcrAddonTest, TravelLayoutsThroughTheDecodeEntry) {
  DecoderHandle& h = Singleton();
  DEC2D_ADDONS_ImplementSingletonOCR(&h);
  Capture capture;
  capture.read.reserve(8);
  DEC2D_ImplementFormatter(&h, &capture, 0, 0, Capture::Take);
  DEC2D_OnTriggerDown(&h);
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
      testkit::TextScene zone = Zone(c.lines, angle);
      ASSERT_TRUE(zone.ok) << zone.error;
      Set(kOff);
      Set(c.on);
      capture.read.clear();
      DEC2D_Main(&h, 752, 480, 752, zone.frame.pixels.data(), nullptr);
      ASSERT_EQ(capture.read.size(), 1u) << c.name << " at " << angle;
      EXPECT_EQ(capture.read[0].first, c.symbology) << c.name;
      EXPECT_EQ(capture.read[0].second, Joined(c.lines)) << c.name;
      // Every other layout's switch on, its own off: nothing.
      Set(R"("read":{"machine_readable_passports":true,"machine_readable_visas_a":true,"machine_readable_visas_b":true,"official_travel_documents1":true,"official_travel_documents2":true})");
      Set(std::string(c.on).replace(std::string(c.on).find("true"), 4, "false").c_str());
      capture.read.clear();
      DEC2D_Main(&h, 752, 480, 752, zone.frame.pixels.data(), nullptr);
      EXPECT_TRUE(capture.read.empty()) << c.name << " read as " << (capture.read.empty() ? "" : capture.read[0].second);
    }
  }
  Set(kOff);
}

// The JSON switch turned on and off after start-up takes effect on the next frame.
TEST(OcrAddonTest, ZoneJsonSwitchReadAtEveryCall) {
  DecoderHandle& h = Singleton();
  DEC2D_ADDONS_ImplementSingletonOCR(&h);
  Capture capture;
  capture.read.reserve(8);
  DEC2D_ImplementFormatter(&h, &capture, 0, 0, Capture::Take);
  DEC2D_OnTriggerDown(&h);
  const std::vector<std::string> td2 = {"I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<", "D231458907UTO7408122F1204159<<<<<<<6"};
  testkit::TextScene zone = Zone(td2, 2);
  ASSERT_TRUE(zone.ok) << zone.error;
  Set(R"("read":{"official_travel_documents2":true})");
  for (bool json : {true, false, true}) {
    Set(json ? R"("code":{"ocr":{"enable_passport_json_format":true}})" : R"("code":{"ocr":{"enable_passport_json_format":false}})");
    capture.read.clear();
    DEC2D_Main(&h, 752, 480, 752, zone.frame.pixels.data(), nullptr);
    ASSERT_EQ(capture.read.size(), 1u) << json;
    EXPECT_EQ(capture.read[0].first, 46u);
    if (!json) {
      EXPECT_EQ(capture.read[0].second, Joined(td2));
      continue;
    }
    rapidjson::Document d;
    d.Parse(capture.read[0].second.c_str(), capture.read[0].second.size());
    ASSERT_FALSE(d.HasParseError()) << capture.read[0].second;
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
// fast mode through the decode entry: 57 for every slot.
TEST(OcrAddonTest, DotDateAndDeliverySlipSlots) {
  DecoderHandle& h = Singleton();
  DEC2D_ADDONS_ImplementSingletonOCR(&h);
  Capture capture;
  capture.read.reserve(8);
  DEC2D_ImplementFormatter(&h, &capture, 0, 0, Capture::Take);
  DEC2D_OnTriggerDown(&h);
  const char* kSlotsOff = R"("read":{"ocrg2_1":false,"ocrg2_2":false,"ocrg2_3":false,"ocrg2_4":false,"ocrg2_date":false,"ocrg2_dot_date":false,"ocrg2_delivery_slips":false})";
  Set(kSlotsOff);
  Set(R"("code":{"ocr":{"date_format":{"output_order":"DAY_MONTH_YEAR","date_separator":"PERIOD"}}})");
  // Dot-printed text is searched on the filtered copies, within the filter rectangle.
  Set(R"("read":{"ocrg2_dot_date":true})");
  Set(R"("code":{"ocrg2":{"ocrg2_dot_date":{"fast_mode":true,"is_dot":true,"font_list":["SANFRANCISCO_MONO"]},"filter":{"enable_1st":true,"enable_2nd":true,"enable_3rd":true,"top-left-x":0,"top-left-y":0,"bottom-right-x":639,"bottom-right-y":479}}})");
  testkit::TextOptions t;
  t.manifest = OCR_MANIFEST;
  t.table = "SANFRANCISCO_MONO";
  t.text = "2024/03/05";
  const struct {
    int period;
    double height;
  } prints[] = {{3, 36}, {3, 48}, {4, 36}, {4, 48}};
  for (const auto& p : prints) {
    t.height = p.height;
    testkit::TextScene date = testkit::RenderText(t);
    ASSERT_TRUE(date.ok) << date.error;
    DotPrint(date, p.period);
    capture.read.clear();
    DEC2D_Main(&h, 640, 480, 640, date.frame.pixels.data(), nullptr);
    ASSERT_FALSE(capture.read.empty()) << p.period << " " << p.height;
    EXPECT_EQ(capture.read[0].first, 57u);
    EXPECT_EQ(capture.read[0].second, "05.03.2024");
  }
  Set(kSlotsOff);
  Set(R"("code":{"ocrg2":{"filter":{"top-left-x":80,"top-left-y":160,"bottom-right-x":560,"bottom-right-y":320}}})");

  t.height = 26;
  t.text = "123456789013";
  t.scene.angle = 2;
  t.scene.blur = 0.6;
  testkit::TextScene slip = testkit::RenderText(t);
  ASSERT_TRUE(slip.ok) << slip.error;
  Set(R"("read":{"ocrg2_delivery_slips":true})");
  Set(R"("code":{"ocrg2":{"ocrg2_delivery_slips":{"fast_mode":true,"font_list":["SANFRANCISCO_MONO"]}}})");
  capture.read.clear();
  DEC2D_Main(&h, 640, 480, 640, slip.frame.pixels.data(), nullptr);
  ASSERT_FALSE(capture.read.empty());
  EXPECT_EQ(capture.read[0].first, 57u);
  EXPECT_EQ(capture.read[0].second, "123456789013");
  Set(kSlotsOff);
  Set(R"("code":{"ocr":{"date_format":{"output_order":"YEAR_MONTH_DAY","date_separator":"HYPHEN"}}})");
}

}  // namespace
}  // namespace DEC2DZarn
