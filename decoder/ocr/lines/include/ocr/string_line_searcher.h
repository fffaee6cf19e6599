// Finds a line of printed characters around one traced character: traces it, finds its neighbour,
// grows the line both ways character by character, splits it at wide gaps and delivers it in
// reading order and upside down. It reads no characters. All tables are members; nothing is
// allocated and no table is written past its capacity.
#pragma once

#include <cstdint>

#include "core/decoder_settings.h"
#include "ocr/line_search_kit.h"

namespace DEC2DZarn {

class ClassicStringLineSearcher final : public StringLineSearcher, public AbstractEdgeTracerSubroutine {
 public:
  static constexpr unsigned kPositions = LineSearch::kPositions;
  static constexpr unsigned kOutline = LineSearch::kOutline;
  static constexpr int kMapWidth = LineSearch::kMapWidth;
  static constexpr int kMapHeight = LineSearch::kMapHeight;

  using CharacterArea = LineSearch::CharacterArea;

  // Reads the long-space reach (common lines) and space insertion (OCR) at each search; both
  // families must outlive the searcher.
  ClassicStringLineSearcher(const CommonLineSettings& common, const OcrSettings& ocr);
  ClassicStringLineSearcher(const ClassicStringLineSearcher&) = delete;
  ClassicStringLineSearcher& operator=(const ClassicStringLineSearcher&) = delete;

  void Initialize() override;
  // The code search's cell measures, shared by the tracers where they serve the image searched.
  void ShareMeasures(MeasureMap* map) { searcher_.measures = map; }
  // minimumLength: the free line's shortest fixed length (65,535 when none applies).
  bool Start(const GrayImage& image, const EdgeGroup2& group, bool verticalRead, bool readE13B, bool stepTwo,
             unsigned step, unsigned minimumLength, StackInterface<StringLine>& segments, StringLine& line,
             StackInterface<StringLine>& reversedSegments, StringLine& reversedLine) const override;
  // The edge search's callback at each edge it crosses.
  int Start(const GrayImage& image, bool polarity, const EdgeTracer& tracer) const override;

 private:
  struct Outline : LineSearch::Trace {
    PointAndEdgePattern edges[kOutline];  // sub-pixel edge points, recorded for E-13B only
    std::uint16_t threshold;  // the character side's extreme of the tracer's mean thresholds
    bool block;
  };
  struct Positions {
    Point centres[kPositions];
    std::uint32_t halfWidths[kPositions];
    bool blockFlags[kPositions];
    unsigned count;
  };
  struct NextSearch {
    bool overflow;
    bool enclosesCurrent;
    bool block;
    bool found;
  };

  // fresh: a start on an outline traced before fails (a seed); a neighbour met by a line's search is
  // traced again, so that a character another search has seen is not missed from the line.
  bool CalcCharacterEdgePoints(const GrayImage& image, bool polarity, EdgeTracer& tracer, Outline& outline,
                               bool fresh = true) const;
  // A solid blob without inward bends, as the block elements of E-13B are.
  static bool IsBlock(const GrayImage& image, bool polarity, Outline& outline);
  bool CalcCharacterArea(const Outline& outline, bool allowSmall, const Vector& direction, CharacterArea& area) const;
  int SearchNextCharacterArea(const GrayImage& image, const CharacterArea& current, unsigned reachFactor,
                              CharacterArea& next, NextSearch& result) const;
  int RunSearch(const GrayImage& image, const CharacterArea& from, const Vector& reach) const;
  bool Record(const Point& centre, std::uint32_t halfWidth, bool block) const;
  int SearchStringLineEndPoint(const GrayImage& image, const CharacterArea& area, unsigned reachFactor, Point& end,
                               bool& touchesLarge) const;
  bool CountSpace(bool startTouchesLarge, bool endTouchesLarge, const Point& start, const Point& end,
                  unsigned& spaces) const;

  const CommonLineSettings& common_;
  const OcrSettings& ocr_;
  EdgeSearcher searcher_;
  mutable Outline first_;
  mutable Outline met_;
  mutable LineSearch::VisitedMap visited_;
  mutable Positions positions_;
  mutable StringLine segmentTable_[kPositions];
  mutable unsigned segmentCount_ = 0;
  mutable Point reversed_[kPositions];
  // The callback's state: the area searched from, the area it found and what it decided.
  mutable CharacterArea current_;
  mutable CharacterArea* output_ = nullptr;
  mutable bool accepted_ = false;
  mutable bool enclosesCurrent_ = false;
  mutable bool overflow_ = false;
  mutable bool block_ = false;
  mutable int step_ = 1;
  mutable bool stepTwo_ = false;
  mutable bool e13b_ = false;
  mutable Rectangle area_{};  // the image less 9 steps: every traced pixel lies inside
};

}  // namespace DEC2DZarn
