// Lines found one at a time that belong together: the segments of one found line merged into a
// record with its own centres, and two to four such records arranged into a layout in reading
// order (travel-document pairs and triples, or the multi-line OCR fields of /code/ocr/line_count).
#pragma once

#include "core/containers.h"
#include "core/value_types.h"
#include "engine/ocr_interfaces.h"

namespace DEC2DZarn {

class MultiLineGrouping final : public MultiLineLayouts {
 public:
  static constexpr unsigned kSegments = 32;
  static constexpr unsigned kPositions = 64;

  // Merges the segments of one line: false for none, more than 32, or more than 64 positions (a
  // position counted for each gap between segments).
  bool SetRecord(StringLineForMultiLine& record, const StackInterface<StringLine>& segments) const override;
  bool SetPattern(const GrayImage& image, const StackInterface<StringLineForMultiLine>& set, unsigned lineCount,
                  bool reversed, bool& zoneFlag, bool& countFlag, MultiLinePattern& pattern) const override;

  // The copy of a record in canonical direction; its header keeps the source's pointers.
  static void Set(bool orientation, const StringLineForMultiLine& source, StringLineForMultiLine& copy);
  static void Reverce(StringLineForMultiLine& record);
  static bool IsTravelDocumentPair(unsigned first, unsigned second);
  bool SetTwoLines(const StringLineForMultiLine& first, const StringLineForMultiLine& second, bool requireTravelDocument,
                   StackInterface<StringLine>& out, bool& travelDocument, bool orientation) const;
  bool SetThreeLines(const StringLineForMultiLine& first, const StringLineForMultiLine& second,
                     const StringLineForMultiLine& third, bool requireTravelDocument, StackInterface<StringLine>& out,
                     bool& travelDocument, bool orientation) const;
  bool SetFourLines(const StackInterface<StringLineForMultiLine>& records, StackInterface<StringLine>& out,
                    bool orientation) const;
  static bool SetShouldUseGaussian(const StackInterface<StringLine>& lines);

  // Whether the last three- or four-line layout ran more along x than along y.
  bool Horizontal() const { return horizontal_; }

 private:
  mutable bool horizontal_ = false;
  mutable StringLineForMultiLine copies_[4] = {};
};

}  // namespace DEC2DZarn
