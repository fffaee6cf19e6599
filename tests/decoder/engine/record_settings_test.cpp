// The engine's settings keys against the decoder property record built from the settings tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/decoder_property.h"
#include "settings/settings.h"

namespace DEC2DZarn {
namespace {

using K = PropertyKey;
using zarn_configuration::CommonPropertyHandle;

std::string PathOf(const CommonPropertyHandle* h) {
  std::string path;
  for (; h != nullptr && h->Parent() != nullptr; h = h->Parent()) path = "/" + std::string(h->Key()) + path;
  return path;
}

TEST(RecordSettings, EveryKeyReadsItsSetting) {
  auto record = std::make_unique<DEC2DProperty>(zarn_configuration::CommonPropertyReference::RootHandle());
  const RecordSettings settings(record.get());
  const struct {
    K key;
    const char* path;
  } rows[] = {
      {K::kUpcA, "/read/upc_a"},
      {K::kUpcAAddon2, "/read/upc_a_addon2"},
      {K::kUpcAAddon5, "/read/upc_a_addon5"},
      {K::kUpcE, "/read/upc_e"},
      {K::kUpcEAddon2, "/read/upc_e_addon2"},
      {K::kUpcEAddon5, "/read/upc_e_addon5"},
      {K::kEan13, "/read/ean13"},
      {K::kEan13Addon2, "/read/ean13_addon2"},
      {K::kEan13Addon5, "/read/ean13_addon5"},
      {K::kEan8, "/read/ean8"},
      {K::kEan8Addon2, "/read/ean8_addon2"},
      {K::kEan8Addon5, "/read/ean8_addon5"},
      {K::kCode39, "/read/code39"},
      {K::kTrioptic, "/read/trioptic"},
      {K::kCodabar, "/read/codabar"},
      {K::kIndustrial2of5, "/read/industrial2of5"},
      {K::kInterleaved2of5, "/read/interleaved2of5"},
      {K::kSCode, "/read/scode"},
      {K::kMatrix2of5, "/read/matrix2of5"},
      {K::kKoreanPostal, "/read/korean_postal_authority"},
      {K::kIntelligentMail, "/read/intelligent_mail_barcode"},
      {K::kNetherlandsKix, "/read/netherlands_kix"},
      {K::kJapanesePostal, "/read/japanese_postal"},
      {K::kPostnet, "/read/postnet"},
      {K::kAustralianPostal, "/read/australian_postal"},
      {K::kPlanet, "/read/planet"},
      {K::kUkPostalCustomerCode, "/read/uk_postal_customer_code"},
      {K::kUkPostalMailMark, "/read/uk_postal_mail_mark"},
      {K::kIata, "/read/iata"},
      {K::kMsiPlessey, "/read/msi_plessey"},
      {K::kTelepen, "/read/telepen"},
      {K::kUkPlessey, "/read/uk_plessey"},
      {K::kCode128, "/read/code128"},
      {K::kCode93, "/read/code93"},
      {K::kCode11, "/read/code11"},
      {K::kGs1DataBar, "/read/gs1_databar"},
      {K::kGs1DataBarLimited, "/read/gs1_databar_limited"},
      {K::kGs1DataBarExpanded, "/read/gs1_databar_expanded"},
      {K::kCodablockF, "/read/codablock_f"},
      {K::kGs1Composite, "/read/gs1_composite"},
      {K::kCompositeEan, "/read/composite_ean"},
      {K::kPdf417, "/read/pdf417"},
      {K::kMicroPdf417, "/read/micro_pdf417"},
      {K::kQrCode, "/read/qr_code"},
      {K::kMicroQr, "/read/micro_qr"},
      {K::kDataMatrix, "/read/data_matrix"},
      {K::kDataMatrixEcc000_140, "/read/data_matrix_ecc000_140"},
      {K::kAztecCode, "/read/aztec_code"},
      {K::kAztecRunes, "/read/aztec_runes"},
      {K::kChineseSensibleCode, "/read/chinese_sensible_code"},
      {K::kMaxiCode, "/read/maxi_code"},
      {K::kDotCode, "/read/dot_code"},
      {K::kMachineReadablePassports, "/read/machine_readable_passports"},
      {K::kMachineReadableVisasA, "/read/machine_readable_visas_a"},
      {K::kMachineReadableVisasB, "/read/machine_readable_visas_b"},
      {K::kOfficialTravelDocuments1, "/read/official_travel_documents1"},
      {K::kOfficialTravelDocuments2, "/read/official_travel_documents2"},
      {K::kIsbn, "/read/isbn"},
      {K::kJapanBookKindAndPrice, "/read/japan_book_kind_and_price"},
      {K::kJapanDriversLicense, "/read/japan_drivers_license"},
      {K::kJapanMyNumber, "/read/japan_my_number"},
      {K::kJapanStreetAddressCode, "/read/japan_street_address_code"},
      {K::kOcrB, "/read/ocrb"},
      {K::kOcrA, "/read/ocra"},
      {K::kMsGothic, "/read/ms_gothic"},
      {K::kMsMincho, "/read/ms_mincho"},
      {K::kE13b, "/read/e13b"},
      {K::kDynamicFont, "/read/dynamic_font"},
      {K::kPaymentHandlingOcr, "/read/payment_handling_ocr"},
      {K::kWinProductKey, "/read/win_product_key"},
      {K::kOcrG2Read1, "/read/ocrg2_1"},
      {K::kOcrG2Read2, "/read/ocrg2_2"},
      {K::kOcrG2Read3, "/read/ocrg2_3"},
      {K::kOcrG2Read4, "/read/ocrg2_4"},
      {K::kOcrG2Read5, "/read/ocrg2_date"},
      {K::kOcrG2Read6, "/read/ocrg2_dot_date"},
      {K::kOcrG2Read7, "/read/ocrg2_delivery_slips"},
      {K::kOcrG2Fast1, "/code/ocrg2/ocrg2_1/fast_mode"},
      {K::kOcrG2Fast2, "/code/ocrg2/ocrg2_2/fast_mode"},
      {K::kOcrG2Fast3, "/code/ocrg2/ocrg2_3/fast_mode"},
      {K::kOcrG2Fast4, "/code/ocrg2/ocrg2_4/fast_mode"},
      {K::kOcrG2Fast5, "/code/ocrg2/ocrg2_date/fast_mode"},
      {K::kOcrG2Fast6, "/code/ocrg2/ocrg2_dot_date/fast_mode"},
      {K::kOcrG2Fast7, "/code/ocrg2/ocrg2_delivery_slips/fast_mode"},
      {K::kOcrG2Dot1, "/code/ocrg2/ocrg2_1/is_dot"},
      {K::kOcrG2Dot2, "/code/ocrg2/ocrg2_2/is_dot"},
      {K::kOcrG2Dot3, "/code/ocrg2/ocrg2_3/is_dot"},
      {K::kOcrG2Dot4, "/code/ocrg2/ocrg2_4/is_dot"},
      {K::kOcrG2Dot5, "/code/ocrg2/ocrg2_date/is_dot"},
      {K::kOcrG2Dot6, "/code/ocrg2/ocrg2_dot_date/is_dot"},
      {K::kOcrG2AreaEnable, "/code/ocrg2/search/area/enable"},
      {K::kOcrG2AreaLeft, "/code/ocrg2/search/area/top-left-x"},
      {K::kOcrG2AreaTop, "/code/ocrg2/search/area/top-left-y"},
      {K::kOcrG2AreaRight, "/code/ocrg2/search/area/bottom-right-x"},
      {K::kOcrG2AreaBottom, "/code/ocrg2/search/area/bottom-right-y"},
      {K::kOcrG2Filter1, "/code/ocrg2/filter/enable_1st"},
      {K::kOcrG2Filter2, "/code/ocrg2/filter/enable_2nd"},
      {K::kOcrG2Filter3, "/code/ocrg2/filter/enable_3rd"},
      {K::kOcrG2FilterLeft, "/code/ocrg2/filter/top-left-x"},
      {K::kOcrG2FilterTop, "/code/ocrg2/filter/top-left-y"},
      {K::kOcrG2FilterRight, "/code/ocrg2/filter/bottom-right-x"},
      {K::kOcrG2FilterBottom, "/code/ocrg2/filter/bottom-right-y"},
      {K::kOcrG2Reverse1, "/code/ocrg2/ocrg2_1/reverse"},
      {K::kOcrG2Reverse2, "/code/ocrg2/ocrg2_2/reverse"},
      {K::kOcrG2Reverse3, "/code/ocrg2/ocrg2_3/reverse"},
      {K::kOcrG2Reverse4, "/code/ocrg2/ocrg2_4/reverse"},
      {K::kOcrG2Reverse5, "/code/ocrg2/ocrg2_date/reverse"},
      {K::kOcrG2Reverse6, "/code/ocrg2/ocrg2_dot_date/reverse"},
      {K::kOcrG2Reverse7, "/code/ocrg2/ocrg2_delivery_slips/reverse"},
      {K::kOcrG2Both1, "/code/ocrg2/ocrg2_1/both_directions"},
      {K::kOcrG2Both2, "/code/ocrg2/ocrg2_2/both_directions"},
      {K::kOcrG2Both3, "/code/ocrg2/ocrg2_3/both_directions"},
      {K::kOcrG2Both4, "/code/ocrg2/ocrg2_4/both_directions"},
      {K::kOcrG2Both5, "/code/ocrg2/ocrg2_date/both_directions"},
      {K::kOcrG2Both6, "/code/ocrg2/ocrg2_dot_date/both_directions"},
      {K::kOcrG2Both7, "/code/ocrg2/ocrg2_delivery_slips/both_directions"},
      {K::kOcrLineCount, "/code/ocr/line_count"},
      {K::kMultiLineFirst, "/fixed_length/multi_line_ocr/first_line"},
      {K::kMultiLineSecond, "/fixed_length/multi_line_ocr/second_line"},
      {K::kMultiLineThird, "/fixed_length/multi_line_ocr/third_line"},
      {K::kMultiLineFourth, "/fixed_length/multi_line_ocr/fourth_line"},
      {K::kFixedOcrB, "/fixed_length/ocrb"},
      {K::kFixedOcrA, "/fixed_length/ocra"},
      {K::kFixedMsGothic, "/fixed_length/ms_gothic"},
      {K::kFixedMsMincho, "/fixed_length/ms_mincho"},
      {K::kFixedE13b, "/fixed_length/e13b"},
      {K::kFixedDynamicFont, "/fixed_length/dynamic_font"},
      {K::kFreeLineEnable, "/data_edit_programming/free_line_ocr/enable"},
      {K::kFreeLineFixedLength, "/data_edit_programming/free_line_ocr/fixed_length"},
      {K::kShowHyphenOfProductKey, "/code/ocr/show_hyphen_of_product_key"},
      {K::kOcrUpsideDown, "/code/ocr/upside_down"},
      {K::kOcrDoubleSided, "/code/ocr/double_sided"},
      {K::kOcrVerticalRead, "/code/ocr/vertical_read"},
      {K::kCodeSearchMode, "/detail_of_decoder/code_search_mode"},
      {K::kSingleLineDirection, "/detail_of_decoder/single_line_direction"},
      {K::kSearchStep, nullptr},
      {K::kSearchMarginTop, "/detail_of_decoder/search_margin/top"},
      {K::kSearchMarginRight, "/detail_of_decoder/search_margin/right"},
      {K::kSearchMarginBottom, "/detail_of_decoder/search_margin/bottom"},
      {K::kSearchMarginLeft, "/detail_of_decoder/search_margin/left"},
      {K::kReferenceAngleTilt, "/detail_of_decoder/reference_angle/tilt"},
      {K::kCentralReading, "/trigger/manual/central_reading/enable"},
      {K::kOutputBadRead, "/readable_medium/output_bad_read/enable"},
      {K::kBlackBoldEnable, "/detail_of_decoder/filters/black_bold/enable"},
      {K::kBlackBoldPriority, "/detail_of_decoder/filters/black_bold/priority"},
      {K::kBlackBoldDiameterX, "/detail_of_decoder/filters/black_bold/diameter_x"},
      {K::kBlackBoldDiameterY, "/detail_of_decoder/filters/black_bold/diameter_y"},
      {K::kWhiteBoldEnable, "/detail_of_decoder/filters/white_bold/enable"},
      {K::kWhiteBoldPriority, "/detail_of_decoder/filters/white_bold/priority"},
      {K::kWhiteBoldDiameterX, "/detail_of_decoder/filters/white_bold/diameter_x"},
      {K::kWhiteBoldDiameterY, "/detail_of_decoder/filters/white_bold/diameter_y"},
      {K::kMovingAverageEnable, "/detail_of_decoder/filters/moving_average/enable"},
      {K::kMovingAveragePriority, "/detail_of_decoder/filters/moving_average/priority"},
      {K::kMovingAverageDiameterX, "/detail_of_decoder/filters/moving_average/diameter_x"},
      {K::kMovingAverageDiameterY, "/detail_of_decoder/filters/moving_average/diameter_y"},
  };
  ASSERT_EQ(sizeof(rows) / sizeof(rows[0]), static_cast<std::size_t>(K::kCode39Always));
  for (const auto& row : rows) {
    const CommonPropertyHandle* h = settings.HandleOf(row.key);
    if (row.path == nullptr) {
      EXPECT_EQ(h, nullptr) << static_cast<int>(row.key);
      EXPECT_EQ(settings.Address(row.key), nullptr);
      continue;
    }
    ASSERT_NE(h, nullptr) << row.path;
    EXPECT_EQ(PathOf(h), row.path);
    EXPECT_NE(settings.Address(row.key), nullptr) << row.path;
  }
  // The constant words keep the menu-label searches running.
  EXPECT_TRUE(settings.Bool(K::kCode39Always));
  EXPECT_TRUE(settings.Bool(K::kCode128Always));
  EXPECT_TRUE(settings.Bool(K::kQrCodeAlways));
  // Without a record every setting reads off.
  const RecordSettings none(nullptr);
  EXPECT_FALSE(none.Bool(K::kCode128));
  EXPECT_FALSE(none.Bool(K::kCode39Always));
  EXPECT_EQ(none.Length(K::kFreeLineFixedLength).count, 0u);
}

}  // namespace
}  // namespace DEC2DZarn
