// The font interface every font offers, and the static font: a fixed sample table recognised by
// profile through the shared correlation engine.
#pragma once

#include "core/containers.h"
#include "core/value_types.h"
#include "ocr/character_correlation.h"
#include "ocr/character_sample.h"
#include "ocr/character_structure.h"

namespace DEC2DZarn {

class CharacterFont {
 public:
  using Kind = CalcCharacterCorrelation::Kind;

  // The structure reading: one measured character among the samples the kind admits.
  virtual bool Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind,
                     char& character, int& correlation) const = 0;
  // The triple reading: numeric, alphabet and unrestricted readings and the last one's correlation.
  virtual bool Start(const GrayImage& image, bool negative, const CharacterStructure& structure, char& numeric,
                     char& alphabet, char& any, int& correlation) const = 0;
  // The region reading, for fonts that read a bare cell.
  virtual bool Start(const GrayImage& image, bool negative, const Region& region, Kind kind, char& character,
                     int& correlation) const = 0;
  virtual const Vector& GetVerticalCharVector() const = 0;
  virtual bool IsSupportBlockSymbolReading() const = 0;
  virtual VirtualArray<const CharacterSample* const> GetCharacterSampleArray() const = 0;
  // Whether the line being read has no check digits of its own (a classic font's line), so that no
  // character may be taken on the line's word: one that another kind's sample matches clearly better
  // is refused, and each must pass its own acceptance. With check digits (a travel document's zone,
  // an ISBN line) the kind is the format and the check digits decide. The fonts that tell kinds
  // apart and accept by character heed it.
  virtual void ReadUncheckedLine(bool on) const { (void)on; }
  // Whether the reader settles by the line's check digits a cell that two samples match about
  // alike: a font that tells such cells apart then reads one as the better of the two and names the
  // other (LastAlternative) instead of refusing it.
  virtual void ReadWithAlternatives(bool on) const { (void)on; }
  // The other reading of the last cell read, 0 when there is none.
  virtual char LastAlternative() const { return 0; }

 protected:
  ~CharacterFont() = default;
};

class CommonStaticFont : public CharacterFont {
 public:
  static constexpr int kAccept = 39321;  // 0.6, rounded down

  CommonStaticFont(CalcCharacterCorrelation& engine, const CharacterSample* const* samples, unsigned count,
                   bool hyphenTest = true)
      : engine_(engine), samples_{samples, count}, hyphenTest_(hyphenTest) {}
  CommonStaticFont(const CommonStaticFont&) = delete;
  CommonStaticFont& operator=(const CommonStaticFont&) = delete;

  bool Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind, char& character,
             int& correlation) const override;
  bool Start(const GrayImage& image, bool negative, const CharacterStructure& structure, char& numeric,
             char& alphabet, char& any, int& correlation) const override;
  bool Start(const GrayImage& image, bool negative, const Region& region, Kind kind, char& character,
             int& correlation) const override;
  const Vector& GetVerticalCharVector() const override;
  bool IsSupportBlockSymbolReading() const override { return false; }
  VirtualArray<const CharacterSample* const> GetCharacterSampleArray() const override { return samples_; }

 protected:
  ~CommonStaticFont() = default;
  CalcCharacterCorrelation& Engine() const { return engine_; }
  bool HyphenTest() const { return hyphenTest_; }

 private:
  // The best of one kind among the candidates of the last comparison, '\' below the limit.
  char Restricted(Kind kind) const;

  CalcCharacterCorrelation& engine_;
  VirtualArray<const CharacterSample* const> samples_;
  bool hyphenTest_;
};

// A font that is its sample table and nothing more.
class TableFont final : public CommonStaticFont {
 public:
  using CommonStaticFont::CommonStaticFont;
};

}  // namespace DEC2DZarn
