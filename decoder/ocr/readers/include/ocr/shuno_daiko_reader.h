// The two-line OCR-B band of a payment-handling slip: 39 upper characters over lower positions 5 to
// 43 of a 44-character lower line, each line with two check characters at its start.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/decoder_settings.h"
#include "engine/ocr_interfaces.h"
#include "ocr/string_reader.h"

namespace DEC2DZarn {

class ShunoDaikoReader final : public TwoLineBandReader {
 public:
  static constexpr unsigned kUpper = 39;
  static constexpr unsigned kLower = 44;
  static constexpr unsigned kTableBytes = 8404;

  ShunoDaikoReader(SharedMemoryDistributor& scratch, const StringReader& reader, const PaymentSlipSettings& settings);
  ShunoDaikoReader(const ShunoDaikoReader&) = delete;
  ShunoDaikoReader& operator=(const ShunoDaikoReader&) = delete;

  bool Ready() const { return ready_; }
  unsigned CarvedBytes() const { return carved_; }

  bool Start(const GrayImage& image, const StringLine& upper, const StringLine& lower, bool gaussian,
             DecodedLabel& label) const override;
  bool StartPart(const GrayImage& image, const StringLine& upper, const StringLine& lower, bool gaussian,
                 DecodedLabel& label) const;
  // Upper vector i: from upper centre i to lower centre i + 5.
  static bool CalcUpperScaleVectors(const StringLine& upper, const StringLine& lower,
                                    VariableLengthVirtualArray<Vector>& vectors);
  // Lower vectors: 0-4 from the upper line's extension along the pencil of the outer columns, the
  // rest from the upper centre above.
  static bool CalcDownerScaleVectors(const StringLine& upper, const StringLine& lower,
                                     VariableLengthVirtualArray<Vector>& vectors);

 private:
  bool ReadLine(const GrayImage& image, const StringLine& line, bool gaussian,
                StackInterface<CharacterOptionalData>& records, StackInterface<char>& text, LineSegment& segment) const;

  const StringReader& reader_;
  const PaymentSlipSettings& settings_;
  bool ready_ = false;
  unsigned carved_ = 0;
  mutable StackInterface<char> upperText_{}, lowerText_{};
  mutable StackInterface<CharacterOptionalData> upperRecords_{}, lowerRecords_{}, json_{};
  mutable VariableLengthVirtualArray<Vector> vectors_{nullptr, 0};
};

}  // namespace DEC2DZarn
