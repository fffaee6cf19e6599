/*
 * Builds the OCR readers over one shared scratch area and hands their addresses to a code
 * searcher. The constructor passes a single distributor from reader to reader, and each comma
 * expression notes the current offset just before the next reader takes its tables. Member
 * declaration order therefore fixes the layout. Attach stores plain pointers to members, so the
 * add-on must outlive the searcher's use of them.
 */
#include "ocr/ocr_addon.h"

namespace DEC2DZarn {

// Members are built in declaration order; the offsets are noted between the carving ones.
OCRAddon::OCRAddon(const DEC2DProperty* record, const DecoderSettings& settings, VirtualArray<unsigned char>& area)
    : ocr_(settings.ocr),
      slots_(settings.ocrG2Slots),
      scratch_(SharedMemoryDistributor::Over(area)),
      fonts_(ocr_, slots_),
      strings_((offsets_.stringReader = scratch_.offset, scratch_), ocr_, slots_, fonts_),
      travel_(settings.travel),
      passport_((offsets_.passport = scratch_.offset, scratch_), strings_, travel_),
      isbnSettings_(settings.isbn),
      isbn_(strings_, isbnSettings_,
            (offsets_.isbn = scratch_.offset, scratch_.Take<char>(ISBNLineReader::kTableBytes))),
      commonSettings_(settings.commonLine),
      commonLine_((offsets_.commonLine = scratch_.offset, scratch_), strings_, commonSettings_),
      multiFont_((offsets_.multiFont = scratch_.offset, scratch_), strings_, ocr_),
      fastOcrG2_((offsets_.fastOcrG2 = scratch_.offset, scratch_), strings_, record != nullptr ? &settings : nullptr),
      paymentSettings_(settings.paymentSlip),
      payment_((offsets_.paymentSlip = scratch_.offset, scratch_),
               strings_, paymentSettings_),
      productKey_((offsets_.productKey = scratch_.offset, scratch_), strings_, record != nullptr && settings.ocrG2.json.Bool()),
      lines_(commonSettings_, ocr_),
      linesForOcrG2_(slots_),
      grouping_(),
      slotFonts_(fonts_) {
  offsets_.end = scratch_.offset;
  // Comes last because it takes slotFonts_, which wraps the finished registry. Without a record
  // the pointer stays null, which the destructor and Attach both test.
  if (record != nullptr) searcher_ = new (searcherStorage_) EdgeTracerStringSearcher(settings, area, slotFonts_);
}

OCRAddon::~OCRAddon() {
  // Placement new needs an explicit destructor call and no delete. It runs before the members are
  // destroyed, so the fonts the searcher was given still exist.
  if (searcher_ != nullptr) searcher_->~EdgeTracerStringSearcher();
}

bool OCRAddon::Attach(CodeSearcher& searcher, const VirtualArray<unsigned char>& area) {
  // Only the start address is compared, not the length, and before the first store.
  if (area.data != scratch_.base) return false;
  OcrReaders& r = searcher.readers;
  // A reader that is not ready gets null, replacing whatever the slot held.
  r.passPort = passport_.Ready() ? &passport_ : nullptr;
  r.isbn = &isbn_;
  r.commonLine = commonLine_.Ready() ? &commonLine_ : nullptr;
  r.multiFont = multiFont_.Ready() ? &multiFont_ : nullptr;
  r.shunoDaiko = payment_.Ready() ? &payment_ : nullptr;
  r.productKey = productKey_.Ready() ? &productKey_ : nullptr;
  r.fastOcrG2 = fastOcrG2_.Ready() ? &fastOcrG2_ : nullptr;
  r.stringSearcher = searcher_ != nullptr && searcher_->Laid() ? searcher_ : nullptr;
  r.lineSearcher = &lines_;
  r.lineSearcherForOcrG2 = &linesForOcrG2_;
  r.multiLine = &grouping_;
  // The searches and the reader walk the frame the code search walks: its measures serve them.
  lines_.ShareMeasures(&searcher.measureMap);
  linesForOcrG2_.ShareMeasures(&searcher.measureMap);
  strings_.ShareMeasures(&searcher.measureMap);
  return true;
}

}  // namespace DEC2DZarn
