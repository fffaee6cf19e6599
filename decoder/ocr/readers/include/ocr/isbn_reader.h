// The ISBN line of a book in OCR-B ("ISBN" and the hyphenated number, read segment by segment and
// checked as ISBN-10 or ISBN-13), and the Japanese classification-and-price line after it.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/decoder_settings.h"
#include "engine/ocr_interfaces.h"
#include "ocr/string_reader.h"

namespace DEC2DZarn {

class ISBNLineReader final : public ISBNReader {
 public:
  static constexpr unsigned kSegmentText = 21;
  static constexpr unsigned kClassificationText = 13;
  static constexpr unsigned kPriceText = 7;

  ISBNLineReader(const StringReader& reader, const IsbnSettings& settings, char* tables);
  static constexpr unsigned kTableBytes = 48;  // kSegmentText + 16 + 8: the blocks as carved

  bool Start(const GrayImage& image, const StackInterface<StringLine>& segments, bool gaussian,
             DecodedLabel& label) const override;
  bool StartForJPN(const GrayImage& image, const StackInterface<StringLine>& segments, bool gaussian,
                   DecodedLabel& label) const override;

 private:
  bool Read(const GrayImage& image, const StringLine& line, const VirtualArray<const std::int32_t>& kinds,
            bool gaussian, StackInterface<char>& text, LineSegment& segment) const;
  // Segment i as the walk takes it.
  static StringLine Walkable(const StackInterface<StringLine>& segments, unsigned i);

  const StringReader& reader_;
  const IsbnSettings& settings_;
  mutable StackInterface<char> segment_{};
  mutable StackInterface<char> classification_{};
  mutable StackInterface<char> price_{};
};

}  // namespace DEC2DZarn
