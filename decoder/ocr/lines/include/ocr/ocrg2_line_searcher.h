// The line search of the OCR G2 slots: as the classic line search, but every size decision comes
// from the slot's settings in percent of the character height (widest character, reach left and
// right, space), polarity from the slot, no block elements, and a dot slot searches only inside
// the OCR G2 filter rectangle. All tables are members; nothing is allocated.
#pragma once

#include <cstdint>

#include "core/decoder_settings.h"
#include "ocr/line_search_kit.h"

namespace DEC2DZarn {

class OCRG2StringLineSearcher final : public StringLineSearcherForOCRG2, public AbstractEdgeTracerSubroutine {
 public:
  static constexpr unsigned kPositions = LineSearch::kPositions;
  static constexpr unsigned kOutline = LineSearch::kOutline;
  static constexpr int kMapWidth = LineSearch::kMapWidth;
  static constexpr int kMapHeight = LineSearch::kMapHeight;

  using CharacterArea = LineSearch::CharacterArea;

  explicit OCRG2StringLineSearcher(const OcrG2SlotSettings& slots);
  OCRG2StringLineSearcher(const OCRG2StringLineSearcher&) = delete;
  OCRG2StringLineSearcher& operator=(const OCRG2StringLineSearcher&) = delete;

  void Initialize() override;
  // The code search's cell measures, shared by the tracers where they serve the image searched.
  void ShareMeasures(MeasureMap* map) { searcher_.measures = map; }
  bool Start(const GrayImage& image, const EdgeGroup2& group, int slot, bool verticalRead, bool stepTwo, unsigned step,
             StackInterface<StringLine>& segments, StringLine& line, StackInterface<StringLine>& reversedSegments,
             StringLine& reversedLine) const override;
  // The edge search's callback at each edge it crosses.
  int Start(const GrayImage& image, bool polarity, const EdgeTracer& tracer) const override;

  // The rectangle every traced pixel must lie in for a slot: the image, or for a dot slot the
  // filter rectangle cut to the image, less 9 steps; false when nothing is left.
  bool SearchArea(const GrayImage& image, int slot, int step, Rectangle& area) const;

 private:
  using Outline = LineSearch::Trace;
  struct Positions {
    Point centres[kPositions];
    Rectangle boxes[kPositions];
    bool blockFlags[kPositions];
    unsigned count;
  };

  // fresh: a start on an outline traced before fails (a seed); a neighbour met by a line's search is
  // traced again, so that a character another search has seen is not missed from the line.
  bool CalcCharacterEdgePoints(const GrayImage& image, bool polarity, EdgeTracer& tracer, Outline& outline,
                               bool fresh = true) const;
  bool CalcCharacterArea(const Outline& outline, const Vector& direction, CharacterArea& area) const;
  // Answers whether the edge search answered; encloses and accepted as the callback left them.
  bool SearchNextCharacterArea(const GrayImage& image, const CharacterArea& current, CharacterArea& next,
                               bool& enclosesCurrent, bool& accepted) const;
  bool Record(const Point& centre, const Rectangle& box) const;
  int SearchStringLineEndPoint(const GrayImage& image, const CharacterArea& area, Point& end, bool& touchesLarge) const;
  bool CountSpace(bool startTouchesLarge, bool endTouchesLarge, unsigned& spaces) const;

  const OcrG2SlotSettings& slots_;
  EdgeSearcher searcher_;
  mutable Outline first_;
  mutable Outline met_;
  mutable LineSearch::VisitedMap visited_;
  mutable Positions positions_;
  mutable StringLine segmentTable_[kPositions];
  mutable unsigned segmentCount_ = 0;
  mutable Point reversed_[kPositions];
  mutable CharacterArea current_;
  mutable CharacterArea* output_ = nullptr;
  mutable bool accepted_ = false;
  mutable bool enclosesCurrent_ = false;
  mutable int slot_ = 7;
  mutable int step_ = 1;
  mutable bool stepTwo_ = false;
  mutable bool vertical_ = false;
  mutable Rectangle area_{};
};

}  // namespace DEC2DZarn
