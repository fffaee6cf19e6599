// Symbols drawn by libzint, read by the decoder library and formatted: the exact host records.
#include <gtest/gtest.h>

#include "engine/dec2d_types.h"
#include "formatting/gs1_conversion.h"
#include "formatting_fixture.h"
#include "support/scene.h"
#include "tools/decode_reader.h"

namespace scene_records_test {

namespace {

void Format(void* context, const tagDecodedLabel* label) {
  // The context is the Formatter passed to Decode as its last argument, so a caller that hands
  // over any other object makes this cast invalid.
  Formatter& f = *static_cast<Formatter*>(context);
  f.SetDecodeResult(label->identifier, label->data, label->length, label->region, label->structuredAppend,
                    label->angle);
  f.SearchECIPatterns(label->data, label->length);
  f.FormatData();
}

TEST(SceneRecords, LinearSymbolsGiveTheExactRecords) {
  readerd_decode::DecodeReader reader;  // factory settings
  fmt_test::ResetSettings();
  Formatter formatter;
  fmt_test::RecordingServices services;
  formatter.SetServices(&services);
  struct Row {
    int symbology;
    int inputMode;
    std::string data;
    double angle;
    std::vector<std::string> lines;
  };
  // libzint's GS1 mode takes the AIs in square brackets, which are not encoded. In the third row
  // AI 10 has variable length and another AI follows, so the separator byte 0x80 is expected
  // between them; in the fourth AI 01 comes first with its fixed 14 digits, so there is none. The
  // literal is split after \x80 because a hex escape would swallow the digits 0112... that follow
  // it.
  const Row rows[] = {
      {BARCODE_CODE128, DATA_MODE, "ABC123xyz", 0, {"4:U+0002", "0:ABC123xyz", "0:\r"}},
      {BARCODE_CODE128, DATA_MODE, "Hello-128", 12, {"4:U+0002", "0:Hello-128", "0:\r"}},
      {BARCODE_GS1_128, GS1_MODE, "[10]AB[01]12345678901231", 0,
       {"4:U+0002", "0:10AB\x80" "0112345678901231", "0:\r"}},
      {BARCODE_GS1_128, GS1_MODE, "[01]12345678901231[10]AB", -8, {"4:U+0002", "0:0112345678901231" "10AB", "0:\r"}},
  };
  for (Row const& r : rows) {
    SCOPED_TRACE(r.data);
    testkit::SceneOptions o;
    o.symbology = r.symbology;
    o.input_mode = r.inputMode;
    o.data = r.data;
    o.module = 2.5;
    o.angle = r.angle;
    o.blur = 0.6;
    o.noise = 4;
    testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    std::vector<std::uint16_t> frame = scene.frame.pixels;
    // The rows share one services object, so a row's records must go before the next decode, or
    // its list would be compared with older lines in front.
    services.Clear();
    reader.Decode(frame, false, Format, &formatter);
    EXPECT_EQ(services.Lines(), r.lines);
  }
}

}  // namespace

namespace {

TEST(SceneRecords, Gs1ConversionOfAScene) {
  readerd_decode::DecodeReader reader;
  fmt_test::ResetSettings();
  fmt_test::Set(fmt_test::T().indicator.buzzer.good_read.enable, false);
  Formatter formatter;
  fmt_test::RecordingServices services;
  formatter.SetServices(&services);
  zarn_gs1::Gs1ConversionSettings s;  // element strings with the AI in parentheses
  s.decodemodec128 = 2;
  s.gs1outputmode = 2;
  s.outaimfirstfnc1 = false;
  ASSERT_EQ(zarn_gs1::DataWitchConversion(s, formatter), 0);
  testkit::SceneOptions o;
  o.symbology = BARCODE_GS1_128;
  o.input_mode = GS1_MODE;
  o.data = "[01]12345678901231[10]AB";
  o.module = 2.5;
  o.blur = 0.6;
  o.noise = 4;
  testkit::Scene scene = testkit::RenderScene(o);
  ASSERT_TRUE(scene.ok) << scene.error;
  std::vector<std::uint16_t> frame = scene.frame.pixels;
  reader.Decode(frame, false, Format, &formatter);
  // Only the bytes of the serial records are joined, so this test fixes the text a host receives
  // but not how it is cut into records.
  std::string serial;
  for (auto const& r : services.records)
    if (r.kind == OutputBufferData::kSerial) serial.append(r.bytes.begin(), r.bytes.end());
  // Both AIs come out in parentheses, where the same symbol without conversion gives
  // 011234567890123110AB in the test above.
  EXPECT_EQ(serial, "(01)12345678901231(10)AB\r");
}

}  // namespace

}  // namespace scene_records_test
