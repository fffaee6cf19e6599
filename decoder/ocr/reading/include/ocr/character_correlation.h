// The one correlation engine the fonts share: a font's samples become candidates, the comparisons
// multiply their scores into a running product (16.16), and the selections read out the winner.
// Not re-entrant; a recognition must finish before the next one starts.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"
#include "ocr/cell_subroutines.h"
#include "ocr/character_sample.h"
#include "ocr/character_structure.h"
#include "ocr/outline_signal.h"
#include "settings/enumerations.h"
#include "settings/values.h"

namespace DEC2DZarn {

class CalcCharacterCorrelation {
 public:
  using Kind = zarn_configuration::configuration::code::ocr::character_kind::type::Enum;
  using CharacterList = zarn_configuration::string_t<64>;
  static constexpr unsigned kCapacity = 2624;  // the largest sample list, a dynamic font's

  struct Candidate {
    char character;
    bool enabled;
    std::int64_t score;
    std::int64_t outlineCorrelation;
    std::int64_t profileCorrelation;
  };

  CalcCharacterCorrelation();
  CalcCharacterCorrelation(const CalcCharacterCorrelation&) = delete;
  CalcCharacterCorrelation& operator=(const CalcCharacterCorrelation&) = delete;

  // Loads the samples as candidates (at most kCapacity of them) and admits those of the kind or
  // list. hyphenTest turns on the flat-cell reading of '-'.
  void Initialize(const GrayImage& image, const Region& region, const VirtualArray<const CharacterSample* const>& samples,
                  Kind kind, bool hyphenTest);
  void Initialize(const GrayImage& image, const Region& region, const VirtualArray<const CharacterSample* const>& samples,
                  const CharacterList& list, bool hyphenTest);
  void SetFormat(Kind kind);
  void SetFormat(const CharacterList& list);
  static bool CheckFormat(Kind kind, char character);
  static bool CheckFormat(const CharacterList& list, char character);

  bool CompareProfile(const GrayImage& image, bool negative, const CharacterStructure& structure, int& outline,
                      int& profile, int& score, char& character, const CharacterSample*& sample) const;
  bool CompareProfile(const GrayImage& image, bool negative, const CharacterStructure& structure, int& outline,
                      int& profile, int& score, char& character) const;
  bool CompareProfile(const GrayImage& image, bool negative, const CharacterProfile2& measured, int& outline,
                      int& profile, int& score, const CharacterSample*& sample) const;
  bool CompareDifferentialSignal(const GrayImage& image, bool negative, const CharacterStructure& structure,
                                 int minShift, int maxShift, int& outline, int& profile, int& score,
                                 char& character) const;
  bool CompareWidth(const GrayImage& image, const CharacterStructure& structure, int& outline, int& profile,
                    int& score, char& character) const;
  bool CompareEdgeProfile(const GrayImage& image, bool negative, const CharacterStructure& structure, int& outline,
                          int& profile, int& score, char& character) const;

  bool SelectCharacter(int& outline, int& profile, int& score, char& character);
  bool SelectDifferentialCharacter(int& outline, int& profile, int& score, char& character);
  bool SelectProfileCharacter(int& outline, int& profile, int& score, char& character);
  bool GetCorrelation(char character, int& outline, int& profile, int& score) const;
  bool GetCharacterAndCorrelations(StackInterface<CharacterAndCorrelation>& list);
  bool CheckCharacterCandidate(int threshold, StackInterface<char>& list) const;
  bool CheckCharacterCandidateProfile(int threshold, StackInterface<char>& list) const;

  // For tests and the fonts' own bookkeeping.
  unsigned CandidateCount() const { return count_; }
  const Candidate& CandidateAt(unsigned i) const { return candidates_[i]; }
  const ProfileCalculation& Profiles() const { return profileCalculation_; }
  const CalcThresholdSubroutine& Threshold() const { return threshold_; }

 private:
  void Load(const VirtualArray<const CharacterSample* const>& samples, bool hyphenTest);

  bool hyphenTest_ = false;
  Kind kind_;
  mutable short measuredEdge_[135];
  mutable short sampleEdge_[135];
  mutable Candidate candidates_[kCapacity];
  unsigned count_ = 0;
  ProfileCalculation profileCalculation_;
  CalcThresholdSubroutine threshold_;
  VirtualArray<const CharacterSample* const> samples_;
};

}  // namespace DEC2DZarn
