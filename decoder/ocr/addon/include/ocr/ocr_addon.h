// The OCR add-on: the font registry, the string reader, the document readers, the line searchers
// and the edge-tracer string searcher, built once over a decoder handle's scratch area and attached
// to its code searcher. The readers' tables come from the start of the area in a fixed order; the
// string searcher lays its own tables over the same area, so only one of them works at a time.
#pragma once

#include <new>

#include "core/containers.h"
#include "core/dec2d_property.h"
#include "core/decoder_settings.h"
#include "engine/code_searcher.h"
#include "ocr/common_line_reader.h"
#include "ocr/edge_tracer_string_searcher.h"
#include "ocr/fast_ocrg2_reader.h"
#include "ocr/font_list.h"
#include "ocr/isbn_reader.h"
#include "ocr/multi_font_reader.h"
#include "ocr/multi_line_grouping.h"
#include "ocr/ocrg2_line_searcher.h"
#include "ocr/passport_reader.h"
#include "ocr/shuno_daiko_reader.h"
#include "ocr/product_key_reader.h"
#include "ocr/string_line_searcher.h"
#include "ocr/string_reader.h"

namespace DEC2DZarn {

// The registry's slot fonts as the string searcher asks for them (the registry reads the same slot
// settings).
class FontListOCRG2Source final : public OCRG2FontSource {
 public:
  explicit FontListOCRG2Source(FontList& fonts) : fonts_(fonts) {}
  bool UpdateOCRG2(int slot) override { return fonts_.UpdateOCRG2(slot); }
  const DynamicFont& ReferOCRG2(int slot) const override { return fonts_.ReferOCRG2(slot); }

 private:
  FontList& fonts_;
};

class OCRAddon {
 public:

  // record may be null (no settings: every reader off, no string searcher); the readers take their
  // settings from settings, the families filled from that record.
  OCRAddon(const DEC2DProperty* record, const DecoderSettings& settings, VirtualArray<unsigned char>& area);
  OCRAddon(const OCRAddon&) = delete;
  OCRAddon& operator=(const OCRAddon&) = delete;
  ~OCRAddon();

  // Stores the readers' addresses in the code searcher's slots of a handle over the area the
  // add-on was built on; false, with nothing stored, for a handle over another area (the readers'
  // tables would live in a scratch area that handle does not own).
  bool Attach(CodeSearcher& searcher, const VirtualArray<unsigned char>& area);

  // Where each owner's tables start, for tests.
  struct Offsets {
    unsigned stringReader, passport, isbn, commonLine, multiFont, fastOcrG2, paymentSlip, productKey, end;
  };
  const Offsets& BlockOffsets() const { return offsets_; }
  const StringReader& Strings() const { return strings_; }
  const EdgeTracerStringSearcher* StringSearcherOrNull() const { return searcher_; }

 private:
  Offsets offsets_{};
  // Copies: they name the record's settings, which outlive the handle the add-on was built from.
  OcrSettings ocr_;
  OcrG2SlotSettings slots_;
  SharedMemoryDistributor scratch_;
  FontList fonts_;
  StringReader strings_;
  TravelDocumentSettings travel_;
  PassPortZoneReader passport_;
  IsbnSettings isbnSettings_;
  ISBNLineReader isbn_;
  CommonLineSettings commonSettings_;
  CommonLineTextReader commonLine_;
  MultiFontLineReader multiFont_;
  FastOCRG2LineReader fastOcrG2_;
  PaymentSlipSettings paymentSettings_;
  ShunoDaikoReader payment_;
  ProductKeyLineReader productKey_;
  ClassicStringLineSearcher lines_;
  OCRG2StringLineSearcher linesForOcrG2_;
  MultiLineGrouping grouping_;
  FontListOCRG2Source slotFonts_;
  // Built only over a settings record, in place.
  alignas(EdgeTracerStringSearcher) unsigned char searcherStorage_[sizeof(EdgeTracerStringSearcher)];
  EdgeTracerStringSearcher* searcher_ = nullptr;
};

}  // namespace DEC2DZarn
