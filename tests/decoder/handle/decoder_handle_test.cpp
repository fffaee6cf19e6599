// The decoder handle through the plain C interface, as the application uses it: register the
// settings record, take the handle, install the result callback, decode. No decoder is installed
// by the caller.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/dec2d_property.h"
#include "engine/dec2d_api.h"
#include "handle/decoder_handle.h"
#include "ocr/ocr_addon.h"
#include "settings/settings.h"
#include "support/scene.h"

namespace decoder_handle_test {
namespace {

using DEC2DZarn::DEC2DProperty;

struct Labels {
  std::vector<std::string> data;
  std::vector<std::string> aim;
  std::vector<std::uint32_t> symbology;
};

bool Collect(void* context, const tagDecodedLabel* label) {
  Labels& l = *static_cast<Labels*>(context);
  l.data.emplace_back(label->data, label->length);
  char aim[11] = {};
  DEC2D_GetAIMIdentifier(label->identifier, aim, sizeof aim);
  l.aim.emplace_back(aim);
  l.symbology.push_back(DEC2D_GetSymbology(label->identifier));
  return true;
}

Labels Decode(DEC2D_HANDLE handle, testkit::Frame& frame) {
  Labels labels;
  DEC2D_ImplementFormatter(handle, &labels, 0, 0, Collect);
  DEC2D_OnTriggerDown(handle);
  DEC2D_Main(handle, 640, 479, 640, frame.pixels.data(), nullptr);
  return labels;
}

testkit::Frame Code128(const std::string& data, double angle) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_CODE128;
  o.data = data;
  o.module = 2.0;
  o.angle = angle;
  o.blur = 0.7;
  o.noise = 8;
  o.bar_height = 25;
  o.quiet_zone = 12;
  testkit::Scene s = testkit::RenderScene(o);
  EXPECT_TRUE(s.ok) << s.error;
  return s.frame;
}

// The factory settings, registered before any handle is built.
const DEC2DProperty& Record() {
  static const DEC2DProperty record(zarn_configuration::Root());
  return record;
}

struct HandleApi : ::testing::Test {
  void SetUp() override { DEC2D_SetDec2DProperty(&Record()); }
};

TEST_F(HandleApi, SingletonIsBuiltOnceUnderConcurrentCallers) {
  std::vector<void*> seen(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = DEC2D_GetSingletonDecoderHandle(); });
  for (std::thread& t : threads) t.join();
  for (void* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_EQ(DEC2D_GetSingletonDecoderHandle(), seen[0]);
  EXPECT_EQ(DEC2D_GetDec2DProperty(seen[0]), &Record());
  // A handle made later reads the record given then.
  static const DEC2DProperty empty;
  DEC2D_SetDec2DProperty(&empty);
  DEC2D_HANDLE other = DEC2D_CreateDecoderHandle();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(DEC2D_GetDec2DProperty(other), &empty);
  EXPECT_EQ(DEC2D_GetDec2DProperty(DEC2D_GetSingletonDecoderHandle()), &Record());
  // Registering another record later changes no handle already made.
  DEC2D_SetDec2DProperty(&Record());
  EXPECT_EQ(DEC2D_GetDec2DProperty(other), &empty);
  DEC2D_DeleteDecoderHandle(other);
}

TEST_F(HandleApi, SizeIsTheWholeHandleWithItsDecoders) {
  EXPECT_EQ(DEC2D_GetDecoderSize(), sizeof(DEC2DZarn::DecoderHandle));
  EXPECT_GT(DEC2D_GetDecoderSize(), sizeof(DEC2DZarn::TwoDimensionDecoder));
  DEC2D_DeleteDecoderHandle(nullptr);
}

TEST_F(HandleApi, ReadsCode128OutOfTheBox) {
  DEC2D_HANDLE made = DEC2D_CreateDecoderHandle();
  ASSERT_NE(made, nullptr);
  struct Case {
    const char* name;
    DEC2D_HANDLE handle;
  } cases[] = {{"singleton", DEC2D_GetSingletonDecoderHandle()}, {"created", made}};
  for (const Case& c : cases) {
    for (double angle : {0.0, 180.0}) {
      testkit::Frame frame = Code128("Out of the box", angle);
      const Labels l = Decode(c.handle, frame);
      ASSERT_EQ(l.data.size(), 1u) << c.name << " at " << angle;
      EXPECT_EQ(l.data[0], "Out of the box");
      EXPECT_EQ(l.aim[0], "]C0");
      EXPECT_EQ(l.symbology[0], 4u);
    }
    testkit::Frame blank = testkit::Blank(600);
    EXPECT_TRUE(Decode(c.handle, blank).data.empty()) << c.name;
  }
  DEC2D_DeleteDecoderHandle(made);
}

TEST_F(HandleApi, WithoutARecordNothingIsRead) {
  DEC2D_SetDec2DProperty(nullptr);
  DEC2D_HANDLE bare = DEC2D_CreateDecoderHandle();
  ASSERT_NE(bare, nullptr);
  testkit::Frame frame = Code128("Settings off", 0);
  EXPECT_TRUE(Decode(bare, frame).data.empty());
  DEC2D_DeleteDecoderHandle(bare);
}

// Each user of the scratch area carves what its budget says, give or take the alignment gaps the
// budget allows for: a budget that no longer follows its owner's carving fails here.
TEST_F(HandleApi, ScratchUsersCarveTheirBudgets) {
  namespace budget = DEC2DZarn::scratch_budget;
  std::unique_ptr<DEC2DZarn::DecoderHandle> handle(new DEC2DZarn::DecoderHandle(&Record()));
  std::unique_ptr<DEC2DZarn::OCRAddon> ocr(
      new DEC2DZarn::OCRAddon(&Record(), handle->decoderSettings, handle->scratchView));
  ASSERT_NE(ocr->StringSearcherOrNull(), nullptr);
  struct Row {
    const char* user;
    unsigned carved;
    unsigned budget;
  };
  const Row rows[] = {
      {"QR Code decoder", handle->qrScratch.offset, budget::kQrCode},
      {"Aztec decoder", handle->aztecScratch.offset, budget::kAztec},
      {"OCR string searcher", ocr->StringSearcherOrNull()->UsedBytes(), budget::kOcrStringSearcher},
  };
  for (const Row& r : rows) {
    EXPECT_LE(r.carved, r.budget) << r.user;
    EXPECT_LT(r.budget - r.carved, 256u) << r.user;  // the gaps; every table is larger
  }
  // The OCR readers' tables, laid from the same first byte, fit the area too.
  EXPECT_LE(ocr->BlockOffsets().end, budget::Largest());
}

}  // namespace
}  // namespace decoder_handle_test
