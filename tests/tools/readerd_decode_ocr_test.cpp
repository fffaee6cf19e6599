// readerd-decode on a travel-document zone: the installer puts the OCR readers behind the decode
// entry, a setting switches the passport reader on, and the serial form carries the zone's bytes
// with the passport identifier's suffix.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <rapidjson/document.h>

#include "../decoder/ocr/ocr_scenes.h"
#include "imagefile/image_io.h"
#include "run_tool.h"
#include "support/text.h"

namespace readerd_decode_ocr_test {

namespace {

using tooltest::RunTool;

const char kZone[] = "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<L898902C36UTO7408122F1204159ZE184226B<<<<<10";

// A TD3 zone scanned slightly turned, as a PNG in the test's working folder.
std::string ZonePicture() {
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "OCR_B";
  o.text = std::string(kZone, 44) + "\n" + std::string(kZone + 44, 44);
  o.height = 14;
  o.pitch = 0.95;
  o.scene.angle = 3;
  o.scene.blur = 0.4;  // the tool adds a lens's blur to a picture of mostly two levels
  o.scene.noise = 5;
  testkit::TextScene s = testkit::RenderText(o);
  EXPECT_TRUE(s.ok) << s.error;
  const std::string path = "td3_zone.png";
  EXPECT_TRUE(imagefile::WritePng(s.frame, path));
  return path;
}

TEST(ReaderdDecodeOcr, TravelDocumentZone) {
  const std::string picture = ZonePicture();
  const std::string on = "-c 'set \"read\":{\"machine_readable_passports\":true}' ";
  EXPECT_EQ(RunTool("--raw " + picture), "");  // the reader is off by default
  EXPECT_EQ(RunTool(on + "--raw " + picture), std::string(kZone) + "\n");
  const std::string described = RunTool(on + picture);
  EXPECT_EQ(described.rfind("Passport ", 0), 0u) << described;
  // The serial host's bytes: the zone and the suffix CR.
  EXPECT_EQ(RunTool(on + "--format serial " + picture), std::string(kZone) + "\r");
}

std::string Picture(const imagefile::Frame& frame, const std::string& name) {
  const std::string path = name + ".png";
  EXPECT_TRUE(imagefile::WritePng(frame, path));
  return path;
}

std::string OcrbLine(const std::string& text, double height, const std::string& name) {
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "OCR_B";
  o.text = text;
  o.height = height;
  o.pitch = 0.95;
  o.scene.angle = 2;
  o.scene.blur = 0.5;
  o.scene.noise = 5;
  testkit::TextScene s = testkit::RenderText(o);
  EXPECT_TRUE(s.ok) << s.error;
  return Picture(s.frame, name);
}

// Every OCR label goes out under its identifier's prefix and suffix: with a pair of its own for each
// identifier, the serial bytes show which one a reader's label took.
TEST(ReaderdDecodeOcr, IdentifiersAndTheirPrefixAndSuffix) {
  const std::string pairs =
      "-c 'set \"string\":{\"isbn\":{\"prefix\":\"<85>\",\"suffix\":\"</I>\"},"
      "\"payment_handling_ocr\":{\"prefix\":\"<96>\",\"suffix\":\"</Y>\"},"
      "\"ocrb\":{\"prefix\":\"<91>\",\"suffix\":\"</B>\"},"
      "\"e13b\":{\"prefix\":\"<95>\",\"suffix\":\"</E>\"},"
      "\"code128\":{\"prefix\":\"<31>\",\"suffix\":\"</C>\"}}' ";
  const std::string isbn = OcrbLine("ISBN4-10-109205-2", 18, "isbn");
  const std::string slip = OcrbLine("     281234567890123456789012345678901234567\n71900012345678901234567890123456789012345670",
                                    14, "slip");
  const std::string key = Picture(ocrscene::KeyLabel(ocrscene::KeyLabelOptions{}), "key");
  testkit::TextScene line = ocrscene::SlotLine("HE2024TAX81");
  const std::string slot = Picture(line.frame, "slot");
  const std::string g2 = "-c 'set \"read\":{\"ocrg2_1\":true}' -c 'set \"code\":{\"ocrg2\":{\"ocrg2_1\":{\"font_list\":[\"SANFRANCISCO_MONO\"],\"fast_mode\":";
  struct Case {
    const char* name;
    std::string arguments, want;
  } cases[] = {
      {"ISBN", "-c 'set \"read\":{\"isbn\":true}' " + isbn, "<85>ISBN4-10-109205-2</I>"},
      {"payment slip", "-c 'set \"read\":{\"payment_handling_ocr\":true}' " + slip,
       "<96>28123456789012345678901234567890123456771900012345678901234567890123456789012345670</Y>"},
      {"product key", "-c 'set \"read\":{\"win_product_key\":true}' " + key,
       "<31>KEYLABEL-ABCDEF</C><91>BCDFGHJKMPQRTVWXY2346789B</B>"},
      {"fast OCR G2", g2 + "true}}}' " + slot, "<95>HE2024TAX81</E>"},
      {"edge-tracer OCR G2", g2 + "false}}}' " + slot, "HE2024TAX81"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunTool(pairs + c.arguments + " --format serial"), c.want) << c.name;

  // A JSON object is the data: inside the identifier's pair.
  const std::string json = RunTool(pairs + g2 + "true},\"enable_json_format\":true}}' --format serial " + slot);
  ASSERT_GT(json.size(), 8u);
  EXPECT_EQ(json.substr(0, 4), "<95>");
  EXPECT_EQ(json.substr(json.size() - 4), "</E>");
  rapidjson::Document d;
  d.Parse(json.c_str() + 4, json.size() - 8);
  ASSERT_FALSE(d.HasParseError()) << json;
  EXPECT_EQ(std::string(d["output_data"].GetString()), "HE2024TAX81");

  // A free line (89) has no pair of its own: it goes out only through a data-edit memory it matches.
  const std::string free = "-c 'set \"data_edit_programming\":{\"free_line_ocr\":{\"enable\":true}}' ";
  std::string read = RunTool(free + "--raw " + isbn);
  ASSERT_GT(read.size(), 1u);
  read.pop_back();  // the newline
  EXPECT_EQ(RunTool(pairs + free + "--format serial " + isbn), "");
  EXPECT_EQ(RunTool(pairs + free +
                    "-c 'set \"data_edit_programming\":{\"memory1\":{\"enable\":true,\"cut_script\":\"(.*)\",\"paste_script\":\"<[0,1]>\"}}' "
                    "--format serial " + isbn),
            "<" + read + ">");
}

}  // namespace

}  // namespace readerd_decode_ocr_test
