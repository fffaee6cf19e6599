/*
 * Reads a character from its measured structure by comparing profiles with a fixed sample set, and
 * can then choose again among the same scores for digits or letters alone.
 */
#include "ocr/static_font.h"

namespace DEC2DZarn {

bool CommonStaticFont::Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind,
                             char& character, int& correlation) const {
  engine_.Initialize(image, structure.region, samples_, kind, hyphenTest_);
  int outline = 0, profile = 0, score = 0;
  char best = 0;
  if (!engine_.CompareProfile(image, negative, structure, outline, profile, score, best)) return false;
  // Unlike the dynamic font's limit, this one is inclusive: a profile equal to kAccept passes.
  if (profile < kAccept) return false;
  character = best;
  correlation = profile;
  return true;
}

// Needs a comparison to have run on the engine first, as it reselects from those scores; a
// backslash means no acceptable character.
char CommonStaticFont::Restricted(Kind kind) const {
  engine_.SetFormat(kind);
  int outline = 0, profile = 0, score = 0;
  char c = 0;
  if (!engine_.SelectCharacter(outline, profile, score, c) || profile < kAccept) return '\\';
  return c;
}

bool CommonStaticFont::Start(const GrayImage& image, bool negative, const CharacterStructure& structure, char& numeric,
                             char& alphabet, char& any, int& correlation) const {
  char c = 0;
  int r = correlation;
  // The correlation changes only when an unrestricted character is found.
  any = Start(image, negative, structure, Kind::UNKNOWN_ALPHABET_NUMERIC, c, r) ? c : '\\';
  if (any != '\\') correlation = r;
  numeric = Restricted(Kind::NUMERIC);
  alphabet = Restricted(Kind::ALPHABET);
  return true;
}

bool CommonStaticFont::Start(const GrayImage&, bool, const Region&, Kind, char&, int&) const { return false; }

const Vector& CommonStaticFont::GetVerticalCharVector() const {
  static const Vector upright{0, 1};
  return upright;
}

}  // namespace DEC2DZarn
