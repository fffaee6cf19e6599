// Two decoder handles made through the C interface, each over its own settings record, decode side
// by side: each with its own OCR and postal add-ons, reading what its own settings switch on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/dec2d_property.h"
#include "engine/dec2d_api.h"
#include "handle/addons.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"
#include "support/scene.h"
#include "support/text.h"

namespace two_handles_test {
namespace {

using DEC2DZarn::DEC2DProperty;
using Instance = zarn_configuration::SettingsInstance<zarn_configuration::configuration::Handle>;

class TextInput : public zarn_configuration::InputStream {
 public:
  explicit TextInput(const char* text) : text_(text) {}
  bool Read(char& c) override {
    if (*text_ == 0) return false;
    c = *text_++;
    return true;
  }

 private:
  const char* text_;
};

// One setting written and committed, as an import would.
void Write(zarn_configuration::CommonPropertyHandle& root, zarn_configuration::ConfigurationManager& m,
           const char* path, const char* json) {
  TextInput at(path);
  zarn_configuration::PeekTakeInputStream pathIn(at);
  zarn_configuration::CommonPropertyHandle* h = root.Move(pathIn);
  ASSERT_NE(h, &m.Null()) << path;
  TextInput value(json);
  zarn_configuration::PeekTakeInputStream in(value);
  ASSERT_TRUE(h->Read(in, 0)) << path;
  ASSERT_TRUE(m.Commit()) << path;
}

std::vector<std::string> Decode(DEC2D_HANDLE handle, testkit::Frame& frame) {
  std::vector<std::string> labels;
  DEC2D_ImplementFormatter(handle, &labels, 0, 0, [](void* context, const tagDecodedLabel* label) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(label->data, label->length);
    return true;
  });
  DEC2D_OnTriggerDown(handle);
  std::vector<std::uint16_t> pixels = frame.pixels;  // the decoder may filter its frame in place
  DEC2D_Main(handle, 640, 480, 640, pixels.data(), nullptr);
  return labels;
}

const char* const kZone[] = {"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<", "L898902C36UTO7408122F1204159ZE184226B<<<<<10"};

testkit::Frame Passport() {
  testkit::TextOptions t;
  t.manifest = OCR_MANIFEST;
  t.table = "OCR_B";
  t.text = std::string(kZone[0]) + "\n" + kZone[1];
  t.height = 13;
  t.pitch = 1.0;
  t.scene.blur = 0.7;
  t.scene.noise = 4;
  const testkit::TextScene s = testkit::RenderText(t);
  EXPECT_TRUE(s.ok) << s.error;
  return s.frame;
}

testkit::Frame Kix() {
  testkit::SceneOptions o;
  o.symbology = BARCODE_KIX;
  o.data = "1231FZ13XHS";
  o.module = 3;
  o.blur = 0.5;
  o.noise = 4;
  o.quiet_zone = 6;
  const testkit::Scene s = testkit::RenderScene(o);
  EXPECT_TRUE(s.ok) << s.error;
  return s.frame;
}

TEST(TwoHandles, EachReadsWithItsOwnSettingsAndAddOns) {
  // Handle A over the program's settings with KIX on; handle B over a settings library of its own
  // with passports on.
  Write(zarn_configuration::Root(), zarn_configuration::GetCommandSystem(), "read/netherlands_kix", "true");
  std::unique_ptr<Instance> own(new Instance);
  Write(own->Tree(), own->System(), "read/machine_readable_passports", "true");
  const DEC2DProperty recordA(zarn_configuration::Root());
  const DEC2DProperty recordB(own->Tree());
  DEC2D_SetDec2DProperty(&recordA);
  DEC2D_HANDLE a = DEC2D_CreateDecoderHandle();
  DEC2D_SetDec2DProperty(&recordB);
  DEC2D_HANDLE b = DEC2D_CreateDecoderHandle();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  DEC2D_ADDONS_ImplementSingletonOCR(a);
  DEC2D_ADDONS_ImplementSingletonOCR(b);
  DEC2D_ADDONS_ImplementSingletonOCR(b);  // installing again keeps what is there

  testkit::Frame passport = Passport(), kix = Kix();
  const std::vector<std::string> none, zone = {std::string(kZone[0]) + kZone[1]}, kixData = {"1231FZ13XHS"};
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Decode(b, passport), zone) << round;
    EXPECT_EQ(Decode(a, passport), none) << round;
    EXPECT_EQ(Decode(a, kix), kixData) << round;
    EXPECT_EQ(Decode(b, kix), none) << round;
  }
  DEC2D_DeleteDecoderHandle(a);
  // B goes on alone once A and its add-ons are gone.
  EXPECT_EQ(Decode(b, passport), zone);
  DEC2D_DeleteDecoderHandle(b);
  Write(zarn_configuration::Root(), zarn_configuration::GetCommandSystem(), "read/netherlands_kix", "false");
}

testkit::Frame Legacy(int symbology, const char* data) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.module = 4;
  o.angle = 20;
  o.blur = 0.6;
  o.noise = 6;
  o.quiet_zone = 6;
  const testkit::Scene s = testkit::RenderScene(o);
  EXPECT_TRUE(s.ok) << s.error;
  return s.frame;
}

TEST(TwoHandles, EachDrivesTheLegacyEngineWithItsOwnStateAndSettings) {
  // A reads MaxiCode only, B Han Xin only; frames alternate between them, so each handle's engine
  // state (result table, finder records, enables) is laid over the other's if they share it.
  std::unique_ptr<Instance> ownA(new Instance), ownB(new Instance);
  Write(ownA->Tree(), ownA->System(), "read/maxi_code", "true");
  Write(ownB->Tree(), ownB->System(), "read/chinese_sensible_code", "true");
  const DEC2DProperty recordA(ownA->Tree()), recordB(ownB->Tree());
  DEC2D_SetDec2DProperty(&recordA);
  DEC2D_HANDLE a = DEC2D_CreateDecoderHandle();
  DEC2D_SetDec2DProperty(&recordB);
  DEC2D_HANDLE b = DEC2D_CreateDecoderHandle();
  DEC2D_SetDec2DProperty(nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);

  testkit::Frame maxi = Legacy(BARCODE_MAXICODE, "MAXICODE ON A"), hanXin = Legacy(BARCODE_HANXIN, "HAN XIN ON B");
  const std::vector<std::string> none, maxiData = {"MAXICODE ON A"}, hanXinData = {"HAN XIN ON B"};
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Decode(a, maxi), maxiData) << round;
    EXPECT_EQ(Decode(b, maxi), none) << round;
    EXPECT_EQ(Decode(b, hanXin), hanXinData) << round;
    EXPECT_EQ(Decode(a, hanXin), none) << round;
  }
  DEC2D_DeleteDecoderHandle(b);
  // A goes on alone once B and its engine state are gone.
  EXPECT_EQ(Decode(a, maxi), maxiData);
  DEC2D_DeleteDecoderHandle(a);
}

}  // namespace
}  // namespace two_handles_test
