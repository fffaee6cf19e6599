/*
 * Reads a product key from segmented lines and fills a label with its text, region, OCR-B
 * symbology and, on request, JSON. The shared StringReader puts its characters into records_, the
 * format check works on those records, and the region and the JSON are then drawn from the same
 * records. records_ views scratch memory taken once at construction, so each run of Start that
 * gets past the ready_ test overwrites the previous result.
 */
#include "ocr/product_key_reader.h"

#include "ocr/document_checks.h"
#include "ocr/ocr_json.h"
#include "settings/enumerations.h"

namespace DEC2DZarn {

namespace {

constexpr std::int32_t kKinds[1] = {ProductKeyLineReader::defaultCharacterKind};

}  // namespace

ProductKeyLineReader::ProductKeyLineReader(SharedMemoryDistributor& scratch, const StringReader& reader, bool json)
    : reader_(reader), json_(json) {
  auto* records = scratch.Take<CharacterOptionalData>(kRecords);
  ready_ = records != nullptr;
  if (ready_) records_ = StackInterface<CharacterOptionalData>::Over(records, kRecords);
}

bool ProductKeyLineReader::Start(const GrayImage& image, const StackInterface<StringLine>& segments, bool hyphen,
                                 bool gaussian, DecodedLabel& label) const {
  if (!ready_) return false;
  label.Reset();
  records_.Clear();
  const StringReader::FontFormat font{zarn_configuration::configuration::font::Enum::WIN_PRODUCT_KEY,
                                      VirtualArray<const std::int32_t>{kKinds, 1}};
  LineSegment segment{};
  int winner = 0;
  if (!reader_.Start(image, true, false, VirtualArray<const StringLine>{segments.first, segments.Count()}, nullptr,
                     VirtualArray<const StringReader::FontFormat>{&font, 1}, gaussian, nullptr, nullptr, &records_,
                     label.dataStack, segment, winner, false)) {
    return false;
  }
  if (!ProductKeyReaderChecks::FormatKey(hyphen, records_, label.dataStack)) return false;
  // The region below needs a first and a last record, and an empty stack has no index Count() - 1.
  if (records_.IsEmpty()) return false;
  const CharacterOptionalData& first = records_[0];
  const CharacterOptionalData& last = records_[records_.Count() - 1];
  // Left corners come from the first character and right corners from the last; a single record
  // therefore yields its own box.
  label.region = Region{{first.corners[0], last.corners[1], last.corners[2], first.corners[3]}};
  label.SetIdentifier(SYMBOLOGY_OCRB);
  return !json_ || SetJSONFormatSubroutine().Start(records_, label.dataStack);
}

}  // namespace DEC2DZarn
