// Finds a line of printed characters around one traced character: traces it, finds its neighbour,
// grows the line both ways character by character, splits it at wide gaps and delivers it in
// reading order and upside down. It reads no characters. All tables are members; nothing is
// allocated and no table is written past its capacity.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/edge_tracer.h"
#include "core/setting_ref.h"
#include "core/value_types.h"
#include "engine/edge_group.h"
#include "engine/ocr_interfaces.h"

namespace DEC2DZarn {

class ClassicStringLineSearcher final : public StringLineSearcher, public AbstractEdgeTracerSubroutine {
 public:
  static constexpr unsigned kPositions = 128;
  static constexpr unsigned kOutline = 1024;
  static constexpr int kMapWidth = 752;
  static constexpr int kMapHeight = 480;

  // The two settings read at each search.
  struct Settings {
    SettingRef enableLongSpace;
    SettingRef insertingSpace;
  };

  struct CharacterArea {
    std::uint32_t edgeStrength;
    Rectangle box;
    Point centre;
    Point front;
    Point back;
    Vector direction;
    std::uint32_t radius;
  };

  explicit ClassicStringLineSearcher(const Settings& settings);
  ClassicStringLineSearcher(const ClassicStringLineSearcher&) = delete;
  ClassicStringLineSearcher& operator=(const ClassicStringLineSearcher&) = delete;

  void Initialize() override;
  // minimumLength: the free line's shortest fixed length (65,535 when none applies).
  bool Start(const GrayImage& image, const EdgeGroup2& group, bool verticalRead, bool readE13B, bool stepTwo,
             unsigned step, unsigned minimumLength, StackInterface<StringLine>& segments, StringLine& line,
             StackInterface<StringLine>& reversedSegments, StringLine& reversedLine) const override;
  // The edge search's callback at each edge it crosses.
  int Start(const GrayImage& image, bool polarity, const EdgeTracer& tracer) const override;

 private:
  struct Outline {
    Point points[kOutline];
    PointAndEdgePattern edges[kOutline];  // sub-pixel edge points, recorded for E-13B only
    unsigned count;
    std::uint16_t threshold;  // the character side's extreme of the tracer's mean thresholds
    Rectangle box;
    std::uint32_t edgeStrength;
    bool overflow;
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

  bool Visited(int x, int y) const;
  void MarkVisited(int x, int y) const;
  unsigned Contrast(const GrayImage& image, const EdgeTracer& tracer) const;
  bool CalcCharacterEdgePoints(const GrayImage& image, bool polarity, EdgeTracer& tracer, Outline& outline) const;
  // A solid blob without inward bends, as the block elements of E-13B are.
  static bool IsBlock(const GrayImage& image, bool polarity, Outline& outline);
  bool CalcCharacterArea(const Outline& outline, bool allowSmall, const Vector& direction, CharacterArea& area) const;
  static bool JudgeEdge(const CharacterArea& a, const CharacterArea& b);
  static bool JudgeRadius(const CharacterArea& a, const CharacterArea& b);
  int SearchNextCharacterArea(const GrayImage& image, const CharacterArea& current, unsigned reachFactor,
                              CharacterArea& next, NextSearch& result) const;
  int RunSearch(const GrayImage& image, const CharacterArea& from, const Vector& reach) const;
  bool Record(const Point& centre, std::uint32_t halfWidth, bool block) const;
  int SearchStringLineEndPoint(const GrayImage& image, const CharacterArea& area, unsigned reachFactor, Point& end,
                               bool& touchesLarge) const;
  bool CountSpace(bool startTouchesLarge, bool endTouchesLarge, const Point& start, const Point& end,
                  unsigned& spaces) const;
  void CalcReverseStringLines(const StackInterface<StringLine>& segments, const StringLine& line,
                              StackInterface<StringLine>& reversedSegments, StringLine& reversedLine) const;

  Settings settings_;
  EdgeSearcher searcher_;
  mutable Outline first_;
  mutable Outline met_;
  mutable std::uint8_t visited_[kMapHeight][kMapWidth];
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
};

}  // namespace DEC2DZarn
