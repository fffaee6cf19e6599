// The OCR add-on's work area: the readers' tables from the start of the scratch area in their
// order, and on the 32-bit target at the offsets the device has; the string searcher's extent.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "commands/command_language.h"
#include "core/decoder_settings_record.h"
#include "engine/two_dimension_decoder.h"
#include "ocr/ocr_addon.h"
#include "settings/settings.h"

namespace DEC2DZarn {
namespace ocr_addon_tables_test {
namespace {

const DEC2DProperty& Record() {
  static const DEC2DProperty* record = [] {
    zarn_configuration::GetCommandLanguage();
    return new DEC2DProperty(zarn_configuration::Root());
  }();
  return *record;
}

TEST(OcrAddonTablesTest, ReaderTablesInCarveOrder) {
  std::vector<unsigned char> area(TwoDimensionDecoder::kScratchSize);
  VirtualArray<unsigned char> view{area.data(), static_cast<unsigned>(area.size())};
  DecoderSettings settings = DecoderSettingsFromRecord(&Record());
  auto addon = std::make_unique<OCRAddon>(&Record(), settings, view);
  const OCRAddon::Offsets& o = addon->BlockOffsets();
  EXPECT_EQ(o.stringReader, 0u);
  EXPECT_EQ(o.passport, addon->Strings().CarvedBytes());
  EXPECT_EQ(o.isbn - o.passport, PassPortZoneReader::kTableBytes);
  EXPECT_EQ(o.commonLine - o.isbn, ISBNLineReader::kTableBytes);
  EXPECT_EQ(o.multiFont - o.commonLine, CommonLineTextReader::kTableBytes);
  EXPECT_EQ(o.paymentSlip - o.fastOcrG2, FastOCRG2LineReader::kRecords * sizeof(CharacterOptionalData));
  EXPECT_EQ(o.productKey - o.paymentSlip, ShunoDaikoReader::kTableBytes);
  EXPECT_EQ(o.end - o.productKey, ProductKeyLineReader::kTableBytes);
  if (sizeof(void*) == 4) {
    // The target's figures.
    const unsigned want[] = {0, 111032, 122172, 122220, 122604, 132376, 138520, 146924, 148316};
    const unsigned got[] = {o.stringReader, o.passport, o.isbn, o.commonLine, o.multiFont, o.fastOcrG2,
                            o.paymentSlip, o.productKey, o.end};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], want[i]) << i;
  }
  // The string searcher's tables from the first byte, within the area.
  ASSERT_NE(addon->StringSearcherOrNull(), nullptr);
  EXPECT_LE(addon->StringSearcherOrNull()->UsedBytes(), TwoDimensionDecoder::kScratchSize);
  // Without a record: the readers over settings that read off, no string searcher.
  auto bare = std::make_unique<OCRAddon>(nullptr, DecoderSettings{}, view);
  EXPECT_EQ(bare->StringSearcherOrNull(), nullptr);
}

}  // namespace
}  // namespace ocr_addon_tables_test
}  // namespace DEC2DZarn
