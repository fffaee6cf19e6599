// The line search of the OCR G2 slots: as the classic line search, but every size decision comes
// from the slot's settings in percent of the character height (widest character, reach left and
// right, space), polarity from the slot, no block elements, and a dot slot searches only inside
// the OCR G2 filter rectangle. All tables are members; nothing is allocated.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoder_settings.h"
#include "core/edge_tracer.h"
#include "core/value_types.h"
#include "engine/edge_group.h"
#include "engine/ocr_interfaces.h"

namespace DEC2DZarn {

class OCRG2StringLineSearcher final : public StringLineSearcherForOCRG2, public AbstractEdgeTracerSubroutine {
 public:
  static constexpr unsigned kPositions = 128;
  static constexpr unsigned kOutline = 1024;
  static constexpr int kMapWidth = 752;
  static constexpr int kMapHeight = 480;

  struct CharacterArea {
    std::uint32_t edgeStrength;
    Rectangle box;
    Point centre;
    Point front;
    Point back;
    Vector direction;
    std::uint32_t radius;
  };

  explicit OCRG2StringLineSearcher(const OcrG2SlotSettings& slots);
  OCRG2StringLineSearcher(const OCRG2StringLineSearcher&) = delete;
  OCRG2StringLineSearcher& operator=(const OCRG2StringLineSearcher&) = delete;

  void Initialize() override;
  bool Start(const GrayImage& image, const EdgeGroup2& group, int slot, bool verticalRead, bool stepTwo, unsigned step,
             StackInterface<StringLine>& segments, StringLine& line, StackInterface<StringLine>& reversedSegments,
             StringLine& reversedLine) const override;
  // The edge search's callback at each edge it crosses.
  int Start(const GrayImage& image, bool polarity, const EdgeTracer& tracer) const override;

  // The rectangle every traced pixel must lie in for a slot: the image, or for a dot slot the
  // filter rectangle cut to the image, less 9 steps; false when nothing is left.
  bool SearchArea(const GrayImage& image, int slot, int step, Rectangle& area) const;

 private:
  struct Outline {
    Point points[kOutline];
    unsigned count;
    Rectangle box;
    std::uint32_t edgeStrength;
    bool overflow;
  };
  struct Positions {
    Point centres[kPositions];
    Rectangle boxes[kPositions];
    bool blockFlags[kPositions];
    unsigned count;
  };

  bool Visited(int x, int y) const;
  void MarkVisited(int x, int y) const;
  unsigned Contrast(const GrayImage& image, const EdgeTracer& tracer) const;
  bool CalcCharacterEdgePoints(const GrayImage& image, bool polarity, EdgeTracer& tracer, Outline& outline) const;
  bool CalcCharacterArea(const Outline& outline, const Vector& direction, CharacterArea& area) const;
  static bool JudgeEdge(const CharacterArea& a, const CharacterArea& b);
  static bool JudgeRadius(const CharacterArea& a, const CharacterArea& b);
  // Answers whether the edge search answered; encloses and accepted as the callback left them.
  bool SearchNextCharacterArea(const GrayImage& image, const CharacterArea& current, CharacterArea& next,
                               bool& enclosesCurrent, bool& accepted) const;
  bool Record(const Point& centre, const Rectangle& box) const;
  int SearchStringLineEndPoint(const GrayImage& image, const CharacterArea& area, Point& end, bool& touchesLarge) const;
  bool CountSpace(bool startTouchesLarge, bool endTouchesLarge, unsigned& spaces) const;
  void CalcReverseStringLines(const StackInterface<StringLine>& segments, const StringLine& line,
                              StackInterface<StringLine>& reversedSegments, StringLine& reversedLine) const;

  const OcrG2SlotSettings& slots_;
  EdgeSearcher searcher_;
  mutable Outline first_;
  mutable Outline met_;
  mutable std::uint8_t visited_[kMapHeight][kMapWidth];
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
