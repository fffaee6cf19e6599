// The classic OCR fonts that check their readings beyond the profile: per-character limits, a
// clearance test against the other candidates, a second opinion from the outline signal and an
// edge-profile decision for the round characters.
#pragma once

#include "ocr/static_font.h"

namespace DEC2DZarn {

class CheckedFont : public CommonStaticFont {
 public:
  using CommonStaticFont::CommonStaticFont;

  bool Start(const GrayImage& image, bool negative, const CharacterStructure& structure, char& numeric,
             char& alphabet, char& any, int& correlation) const override;
  using CommonStaticFont::Start;

  virtual bool CheckProfileCorrelation(char c, int correlation) const = 0;
  virtual bool CheckDifferentialCorrelation(char c, int correlation) const = 0;
  virtual bool CheckCharacterCandidate(char c, int limit) const = 0;
  virtual bool CheckCharacterCandidateProfile(char c, int limit) const = 0;

 protected:
  ~CheckedFont() = default;
  // The winner of the last comparison.
  struct Winner {
    char c;
    int p;  // profile correlation
    int d;  // outline correlation
    int s;  // score
  };
  bool Prepare(const GrayImage& image, const CharacterStructure& structure, Kind kind, bool negative,
               Winner& w) const;
  // The engine's list of candidates above the limit, by score or by profile correlation.
  bool ListByScore(int limit, StackInterface<char>& list) const;
  bool ListByProfile(int limit, StackInterface<char>& list) const;
  static bool OneOrZeroAndO(const StackInterface<char>& list);
  // How the numeric and alphabet winners of the triple reading are chosen and accepted.
  virtual bool StrictRestricted() const { return false; }
  virtual Kind UnrestrictedKind() const { return Kind::UNKNOWN_ALPHABET_NUMERIC; }

 public:
  void ReadUncheckedLine(bool on) const override { uncheckedLine_ = on; }
  void ReadWithAlternatives(bool on) const override { alternatives_ = on; }
  char LastAlternative() const override { return alternative_; }

 protected:
  // Whether a character read among the samples of a restricted kind is of that kind: false when a
  // sample outside it matches the measured profile clearly better (a letter of a numeric line is not
  // the digit most like it). Only on a line without check digits (ReadUncheckedLine): a zone's or
  // an ISBN line's kinds are part of its format, and its check digits decide.
  bool KindHolds(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind,
                 char winner, int profile) const;
  mutable bool uncheckedLine_ = false;
  mutable bool alternatives_ = false;
  mutable char alternative_ = 0;
  // With alternatives on: a cell whose two best samples stay within a tenth of each other by score
  // is read as the better one, the other kept as its alternative; false when more come as close
  // or the profile is below the floor.
  bool TakeWithAlternative(const Winner& w) const;

 private:
  char Restricted(Kind kind) const;
  mutable char listStorage_[4] = {};
};

class OCRB final : public CheckedFont {
 public:
  explicit OCRB(CalcCharacterCorrelation& engine);
  bool Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind, char& character,
             int& correlation) const override;
  using CheckedFont::Start;
  bool CheckProfileCorrelation(char c, int correlation) const override;
  bool CheckDifferentialCorrelation(char c, int correlation) const override;
  bool CheckCharacterCandidate(char c, int limit) const override;
  bool CheckCharacterCandidateProfile(char c, int limit) const override;
};

class OCRA final : public CheckedFont {
 public:
  explicit OCRA(CalcCharacterCorrelation& engine);
  bool Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind, char& character,
             int& correlation) const override;
  using CheckedFont::Start;
  bool CheckProfileCorrelation(char c, int correlation) const override;
  bool CheckDifferentialCorrelation(char c, int correlation) const override;
  bool CheckCharacterCandidate(char c, int limit) const override;
  bool CheckCharacterCandidateProfile(char c, int limit) const override;
};

class MSGothic final : public CheckedFont {
 public:
  explicit MSGothic(CalcCharacterCorrelation& engine);
  bool Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind, char& character,
             int& correlation) const override;
  using CheckedFont::Start;
  bool CheckProfileCorrelation(char c, int correlation) const override;
  bool CheckDifferentialCorrelation(char c, int correlation) const override;
  bool CheckCharacterCandidate(char c, int limit) const override;
  bool CheckCharacterCandidateProfile(char c, int limit) const override;

 protected:
  bool StrictRestricted() const override { return true; }
};

class MSMincho final : public CheckedFont {
 public:
  explicit MSMincho(CalcCharacterCorrelation& engine);
  bool Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind, char& character,
             int& correlation) const override;
  bool Start(const GrayImage& image, bool negative, const CharacterStructure& structure, char& numeric,
             char& alphabet, char& any, int& correlation) const override;
  using CheckedFont::Start;
  bool CheckProfileCorrelation(char c, int correlation) const override;
  bool CheckDifferentialCorrelation(char c, int correlation) const override;
  bool CheckCharacterCandidate(char c, int limit) const override;
  bool CheckCharacterCandidateProfile(char c, int limit) const override;
};

// MICR E-13B: profile only, no hyphen by shape; its four symbols are read from a bare region
// since they are ink blocks a contour cannot follow as one outline.
class MICRE13B final : public CheckedFont {
 public:
  explicit MICRE13B(CalcCharacterCorrelation& engine);
  bool Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind, char& character,
             int& correlation) const override;
  bool Start(const GrayImage& image, bool negative, const Region& region, Kind kind, char& character,
             int& correlation) const override;
  using CheckedFont::Start;
  bool IsSupportBlockSymbolReading() const override { return true; }
  bool CheckProfileCorrelation(char c, int correlation) const override;
  bool CheckDifferentialCorrelation(char c, int correlation) const override;
  bool CheckCharacterCandidate(char c, int limit) const override;
  bool CheckCharacterCandidateProfile(char c, int limit) const override;

 private:
  // The table's leading samples that carry outlines: a traced cell is compared with these only.
  unsigned outlined_ = 0;
  mutable short profileStorage_[135] = {};
};

}  // namespace DEC2DZarn
