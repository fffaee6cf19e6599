// The fast reading of an OCR G2 slot: the slot's line segments read with the slot's dynamic font,
// then the slot's fixed length, bar-code rejection, format templates, the date of the date slots
// and the JSON form.
#pragma once

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/decoder_settings.h"
#include "engine/ocr_interfaces.h"
#include "ocr/string_reader.h"

namespace DEC2DZarn {

class FastOCRG2LineReader final : public FastOCRG2Reader {
 public:
  static constexpr unsigned kRecords = 128;

  // Without settings the reader refuses every line.
  FastOCRG2LineReader(SharedMemoryDistributor& scratch, const StringReader& reader, const DecoderSettings* settings);
  FastOCRG2LineReader(const FastOCRG2LineReader&) = delete;
  FastOCRG2LineReader& operator=(const FastOCRG2LineReader&) = delete;

  bool Ready() const { return ready_; }

  bool Start(const GrayImage& image, const VirtualArray<const StringLine>& lines, bool vertical, int slot,
             bool gaussian, DecodedLabel& label) const override;

  // Narrow, equally tall marks close together read as characters: the bars of a bar code.
  static bool CheckIsBarCode(bool vertical, bool negative, const StackInterface<char>& text,
                             const StackInterface<CharacterOptionalData>& records);

 private:
  const StringReader& reader_;
  // Copies: they name the record's settings, which outlive the handle the reader was built from.
  OcrG2SlotSettings slots_{};
  OcrG2SharedSettings shared_{};
  DateFormatSettings dates_{};
  bool ready_ = false;
  mutable StackInterface<CharacterOptionalData> records_{};
};

}  // namespace DEC2DZarn
