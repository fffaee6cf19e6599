// readerd-decode on a travel-document zone: the installer puts the OCR readers behind the decode
// entry, a setting switches the passport reader on, and the serial form carries the zone's bytes
// with the passport identifier's suffix.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "imagefile/image_io.h"
#include "run_tool.h"
#include "support/text.h"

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
  EXPECT_TRUE(testkit::WritePng(s.frame, path));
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

}  // namespace
