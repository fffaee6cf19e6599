// A font whose samples are gathered at run time from the table fonts a setting names. It decides
// by profile and settles the classic confusions (1/I, 8/B, 0/O/C/D, H, light 1 and 8) with small
// luminance tests on the character region (1/256 pixel, corners clockwise from the top-left).
#pragma once

#include "core/containers.h"
#include "core/value_types.h"
#include "ocr/cell_subroutines.h"
#include "ocr/static_font.h"

namespace DEC2DZarn {

class DynamicFont final : public CharacterFont {
 public:
  using CharacterList = CalcCharacterCorrelation::CharacterList;
  static constexpr unsigned kCapacity = CalcCharacterCorrelation::kCapacity;

  // samples: the registry's storage the list is kept in (refilled by the registry).
  DynamicFont(CalcCharacterCorrelation& engine, StackInterface<const CharacterSample*> samples, bool hyphenTest);
  DynamicFont(const DynamicFont&) = delete;
  DynamicFont& operator=(const DynamicFont&) = delete;

  StackInterface<const CharacterSample*>& Samples() { return samples_; }

  bool Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind, char& character,
             int& correlation) const override;
  bool Start(const GrayImage& image, bool negative, const CharacterStructure& structure, char& numeric,
             char& alphabet, char& any, int& correlation) const override;
  bool Start(const GrayImage& image, bool negative, const Region& region, Kind kind, char& character,
             int& correlation) const override;
  const Vector& GetVerticalCharVector() const override;
  bool IsSupportBlockSymbolReading() const override { return false; }
  VirtualArray<const CharacterSample* const> GetCharacterSampleArray() const override;

  bool Start(const GrayImage& image, bool negative, const Region& region, const CharacterList& list, char& character,
             int& correlation) const;
  bool Start(const GrayImage& image, bool negative, const Region& region, const CharacterList& list,
             StackInterface<CharacterAndCorrelation>& out) const;
  bool Start(const GrayImage& image, bool negative, const Region& region, const CharacterList& list,
             const StackInterface<CharacterAndCorrelation>& scored, char& character, int& correlation) const;
  static bool CheckProfileCorrelation(char c, int correlation);
  bool CheckCharacter(const GrayImage& image, bool negative, const Region& region, const CharacterList& list, char c,
                      char& out) const;

  bool CharacterIs1(const GrayImage& image, bool negative, const Region& region) const;
  bool CharacterIsH(const GrayImage& image, bool negative, const Region& region) const;
  bool CharacterIsI(const GrayImage& image, bool negative, const Region& region) const;
  // An F has no bottom arm: its foot right of the stem is as light as the paper between its arms
  // (darker than halfway to the stem's ink is an E).
  bool CharacterIsF(const GrayImage& image, bool negative, const Region& region) const;
  // A narrow cell taken for I is a stroke when paper lies on both sides of it (at a third,
  // a half and two thirds of its height): a bar's or a label's edge has ink or ground on one.
  bool StrokeStandsAlone(const GrayImage& image, bool negative, const Region& region) const;
  bool CharacterIs8(const GrayImage& image, bool negative, const Region& region) const;
  bool RightIsOpen(const GrayImage& image, bool negative, const Region& region) const;
  bool IsCircle(const GrayImage& image, bool negative, const Region& region) const;
  bool CharacterIsWhite1(const GrayImage& image, const Region& region) const;
  bool CharacterIsWhite8(const GrayImage& image, const Region& region) const;
  bool IsSymmetry(const GrayImage& image, const LineSegment& a, const LineSegment& b, int threshold) const;

 private:
  // Steps shared by the region readings: hyphen, tall cells, threshold, profile and comparison.
  // Answers 1 with a hyphen, 2 with a compared winner, 0 on refusal.
  int Measure(const GrayImage& image, bool negative, const Region& region, const CharacterList& list, char& character,
              int& correlation) const;

  CalcCharacterCorrelation& engine_;
  mutable StackInterface<const CharacterSample*> samples_;
  bool hyphenTest_;
  mutable short profileStorage_[135];
};

}  // namespace DEC2DZarn
