/*
 * Decides whether the best sample the correlation engine finds for a character region may be read
 * as that character, with separate limits and routes for OCR-B, OCR-A, MS Gothic, MS Mincho and
 * E-13B. A reading starts with the profile correlation; when that leaves doubt, most routes go on
 * to the outline (differential) comparison, and round characters to the edge profile. The engine
 * holds the comparison results between calls, so the restricted readings only work after a Start
 * has compared the same region. The candidate lists share one small storage, so each list lasts
 * until the next is made.
 */
#include "ocr/classic_fonts.h"

#include <cstring>

#include "ocr/font_tables.h"

namespace DEC2DZarn {

namespace {

// The limits: a correlation passes when it is greater.
// How much better a sample outside a restricted kind must match to refuse the kind's winner.
constexpr int kKindMargin = 3277;  // 0.05

// Correlations run on a scale where about 65535 is 1, so these are 0.5 to 0.9. The checks use a
// strict greater-than: with k06 a value of 39320 fails and 39321 passes.
constexpr int k05 = 32767, k06 = 39320, k07 = 45874, k08 = 52427, k09 = 58981;

// The test for 0 is needed because strchr also finds the terminating zero, which would make an
// unset character a member of every set.
bool In(const char* set, char c) { return c != 0 && std::strchr(set, c) != nullptr; }

// Used as the cut for rivals: with a best value of 50000 the limit is 45000, and whatever the
// engine lists at that limit competes with the winner. Integer division rounds down.
int NineTenths(int v) { return v * 9 / 10; }

// Order does not matter, but the list must hold exactly these two; a third candidate makes it
// false.
bool Pair(const StackInterface<char>& list, char a, char b) {
  return list.Count() == 2 && ((list[0] == a && list[1] == b) || (list[0] == b && list[1] == a));
}

}  // namespace

// Initialize has to come first, since it gives the engine this font's samples and the admitted
// kind that CompareProfile then works on. The winner is zeroed so that nothing from an earlier
// character remains in it.
bool CheckedFont::Prepare(const GrayImage& image, const CharacterStructure& structure, Kind kind, bool negative,
                          Winner& w) const {
  Engine().Initialize(image, structure.region, GetCharacterSampleArray(), kind, HyphenTest());
  w = Winner{0, 0, 0, 0};
  return Engine().CompareProfile(image, negative, structure, w.d, w.p, w.s, w.c);
}

// Accepts an ambiguous winner by recording its single rival in alternative_. It needs a profile
// above 35388 (nine tenths of k06) and exactly two candidates by score, one of them the winner.
// With S at score 50000 the limit is 45000, and a list of S and 5 stores 5. OCRB::Start cannot
// refuse after this succeeds: round winners are excluded here, and KindHolds lets every line pass
// that is not unchecked.
bool CheckedFont::TakeWithAlternative(const Winner& w) const {
  if (!alternatives_ || uncheckedLine_ || w.p <= NineTenths(k06)) return false;
  StackInterface<char> list{};
  if (!ListByScore(NineTenths(w.s), list) || list.Count() != 2) return false;
  const char other = list[0] == w.c ? list[1] : list[0];
  if (other == w.c || (list[0] != w.c && list[1] != w.c)) return false;
  // A round winner has its own decision yet (the edge profile), and 0 against O its own choice.
  if (In("0DOQ", w.c) || In("0O", other)) return false;
  alternative_ = other;
  return true;
}

// The list is a view of listStorage_ with room for four entries, the same storage ListByProfile
// uses, so two lists cannot be held at once.
bool CheckedFont::ListByScore(int limit, StackInterface<char>& list) const {
  list = StackInterface<char>::Over(listStorage_, 4);
  return Engine().CheckCharacterCandidate(limit, list);
}

bool CheckedFont::ListByProfile(int limit, StackInterface<char>& list) const {
  list = StackInterface<char>::Over(listStorage_, 4);
  return Engine().CheckCharacterCandidateProfile(limit, list);
}

// 0 and O together count as settled, because the Start methods part them afterwards by the edge
// profile. An empty list is not settled.
bool CheckedFont::OneOrZeroAndO(const StackInterface<char>& list) {
  return list.Count() == 1 || Pair(list, '0', 'O');
}

// Compares nothing itself: it narrows the engine to the kind and picks again from the results the
// preceding Start left there. A backslash means no acceptable character. The engine stays set to
// this kind afterwards.
char CheckedFont::Restricted(Kind kind) const {
  Engine().SetFormat(kind);
  int d = 0, p = 0, s = 0;
  char c = 0;
  if (!Engine().SelectCharacter(d, p, s, c)) return '\\';
  if (!CheckProfileCorrelation(c, p)) return '\\';
  if (StrictRestricted() && !CheckDifferentialCorrelation(c, d)) return '\\';
  return c;
}

// The unrestricted reading must run first, because it fills the engine with the results both
// restricted selections use. The correlation is overwritten only when that reading succeeds. The
// return value is true even when all three characters are backslashes, so callers have to look at
// the characters.
bool CheckedFont::Start(const GrayImage& image, bool negative, const CharacterStructure& structure, char& numeric,
                        char& alphabet, char& any, int& correlation) const {
  char c = 0;
  int r = correlation;
  any = Start(image, negative, structure, UnrestrictedKind(), c, r) ? c : '\\';
  if (any != '\\') correlation = r;
  numeric = Restricted(Kind::NUMERIC);
  alphabet = Restricted(Kind::ALPHABET);
  return true;
}

// Guards a kind-restricted winner on lines without check digits: the region is compared again with
// digits, letters and signs all admitted. The winner is refused only if a sample outside the kind
// beats its profile by more than kKindMargin. For a winner at 50000 the bound is 53277, so an
// outsider at 53000 changes nothing and one at 54000 refuses it.
bool CheckedFont::KindHolds(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind,
                            char winner, int profile) const {
  const Kind any = static_cast<Kind>(static_cast<unsigned>(kind) | 7u);  // digits, letters and signs
  if (!uncheckedLine_ || any == kind) return true;
  Engine().SetFormat(any);
  int d = 0, p = 0, s = 0;
  char c = 0;
  // The comparison sets every admitted sample's profile correlation; its running scores are the
  // kind's, so the best is taken by profile.
  const bool found = Engine().CompareProfile(image, negative, structure, d, p, s, c) &&
                     Engine().SelectProfileCharacter(d, p, s, c);
  // Put back before any return below, so the engine does not keep the widened kind.
  Engine().SetFormat(kind);
  // 0 and O are drawn too alike to overrule the kind.
  return !found || CalcCharacterCorrelation::CheckFormat(kind, c) || p <= profile + kKindMargin ||
         (In("0O", c) && In("0O", winner));
}

// OCR-B

OCRB::OCRB(CalcCharacterCorrelation& engine) : CheckedFont(engine, OCRBTable::sampleTable, OCRBTable::count) {}

// K and Y need the most and the hyphen the least; characters in no set fall to k06. At 45000 an A
// passes while a 6, which needs more than 45874, does not.
bool OCRB::CheckProfileCorrelation(char c, int v) const {
  if (In("KY", c)) return v > k08;
  if (In("168CIPQRTX", c)) return v > k07;
  if (c == '-') return v > k05;
  return v > k06;
}

// Limits for the outline correlation, which are separate from the profile limits: M needs only k05
// here but k06 by profile.
bool OCRB::CheckDifferentialCorrelation(char c, int v) const {
  if (In("8IQZ", c)) return v > k09;
  if (c == 'M') return v > k05;
  return v > k07;
}

// The character itself is not looked at; what counts is whether one sample, or just 0 and O,
// remains at the limit.
bool OCRB::CheckCharacterCandidate(char, int limit) const {
  StackInterface<char> list{};
  return ListByScore(limit, list) && OneOrZeroAndO(list);
}

// 0, D and O pass without a list, since Start sends them through the edge profile in any case.
bool OCRB::CheckCharacterCandidateProfile(char c, int limit) const {
  if (In("0DO", c)) return true;
  StackInterface<char> list{};
  return ListByProfile(limit, list) && OneOrZeroAndO(list);
}

// A clear profile winner goes straight to the final tests; one with close rivals needs the outline
// or a recorded alternative. As an example of the lowered acceptance, an A at 37000 misses 39320
// but exceeds 35388, so on a line with check digits it continues if it is alone at the limit of
// 33300. The correlation handed back is the profile's, whichever route decided.
bool OCRB::Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind,
                 char& character, int& correlation) const {
  // Cleared before anything can fail, so a rival recorded for an earlier character is not taken
  // for this one's.
  alternative_ = 0;
  Winner w;
  if (!Prepare(image, structure, kind, negative, w)) return false;
  // Where check digits guard the line, a character a little below its acceptance is taken when no
  // other sample comes within a tenth of it: blur lowers every correlation, and the check digits
  // catch what that lets through.
  if (!CheckProfileCorrelation(w.c, w.p) &&
      (uncheckedLine_ || w.p <= NineTenths(k06) || !CheckCharacterCandidateProfile(w.c, NineTenths(w.p)))) {
    return false;
  }
  if (!CheckCharacterCandidateProfile(w.c, NineTenths(w.p))) {
    // An S or Z close to another sample is never taken alone (the outline does not part S from 5
    // or Z from 2); with alternatives the check digits may settle it.
    const bool sOrZ = w.c == 'S' || w.c == 'Z';
    // sOrZ is fixed before the outline comparison, which can rewrite the winner, so a reading that
    // began as S or Z still has to go through TakeWithAlternative.
    if (sOrZ && !alternatives_) return false;
    if (!Engine().CompareDifferentialSignal(image, negative, structure, 0, 0, w.d, w.p, w.s, w.c)) return false;
    if ((sOrZ || !CheckCharacterCandidate(w.c, NineTenths(w.s)) || !CheckDifferentialCorrelation(w.c, w.d)) &&
        !TakeWithAlternative(w)) {
      return false;
    }
  }
  // The edge profile can replace the winner, so KindHolds and the outputs below must use w as it
  // stands after this call.
  if (In("0DOQ", w.c) && !Engine().CompareEdgeProfile(image, negative, structure, w.d, w.p, w.s, w.c)) return false;
  if (!KindHolds(image, negative, structure, kind, w.c, w.p)) return false;
  character = w.c;
  correlation = w.p;
  return true;
}

// OCR-A

OCRA::OCRA(CalcCharacterCorrelation& engine) : CheckedFont(engine, OCRATable::sampleTable, OCRATable::count) {}

// Differs from OCR-B in which characters are strict: 8 needs more than k08 here.
bool OCRA::CheckProfileCorrelation(char c, int v) const {
  if (In("8KY", c)) return v > k08;
  if (In("6ACDIRTX", c)) return v > k07;
  if (c == '-') return v > k05;
  return v > k06;
}

bool OCRA::CheckDifferentialCorrelation(char c, int v) const {
  if (In("8P", c)) return v > k09;
  if (In("4CQ", c)) return v > k08;
  return v > k07;
}

bool OCRA::CheckCharacterCandidate(char, int limit) const {
  StackInterface<char> list{};
  return ListByScore(limit, list) && OneOrZeroAndO(list);
}

bool OCRA::CheckCharacterCandidateProfile(char, int limit) const {
  StackInterface<char> list{};
  return ListByProfile(limit, list) && OneOrZeroAndO(list);
}

// Escalates from profile to outline to edge profile, each step run only when the one before leaves
// rivals. Unlike OCR-B there is no lowered acceptance and no alternative: a winner below its
// profile limit is refused at once.
bool OCRA::Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind,
                 char& character, int& correlation) const {
  Winner w;
  if (!Prepare(image, structure, kind, negative, w)) return false;
  if (!CheckProfileCorrelation(w.c, w.p)) return false;
  if (!CheckCharacterCandidateProfile(w.c, NineTenths(w.p))) {
    if (!Engine().CompareDifferentialSignal(image, negative, structure, 0, 0, w.d, w.p, w.s, w.c)) return false;
    if (!CheckDifferentialCorrelation(w.c, w.d)) return false;
    if (!CheckCharacterCandidate(w.c, NineTenths(w.s))) {
      // Profile and outline leave two samples alike (a small 0 and B): the edges of the profile
      // may still part them.
      if (!Engine().CompareEdgeProfile(image, negative, structure, w.d, w.p, w.s, w.c)) return false;
      // Both checks are made again because the edge comparison may have changed the character and
      // its values.
      if (!CheckCharacterCandidate(w.c, NineTenths(w.s)) || !CheckProfileCorrelation(w.c, w.p)) return false;
    }
  }
  if (In("0O", w.c) && !Engine().CompareEdgeProfile(image, negative, structure, w.d, w.p, w.s, w.c)) return false;
  if (!KindHolds(image, negative, structure, kind, w.c, w.p)) return false;
  character = w.c;
  correlation = w.p;
  return true;
}

// MS Gothic

MSGothic::MSGothic(CalcCharacterCorrelation& engine)
    : CheckedFont(engine, MSGothicTable::sampleTable, MSGothicTable::count) {}

bool MSGothic::CheckProfileCorrelation(char c, int v) const { return In("468", c) ? v > k08 : v > k06; }

bool MSGothic::CheckDifferentialCorrelation(char c, int v) const { return In("1IT", c) ? v > k09 : v > k07; }

bool MSGothic::CheckCharacterCandidate(char, int limit) const {
  StackInterface<char> list{};
  if (!ListByScore(limit, list)) return false;
  return OneOrZeroAndO(list) || (list.Count() >= 2 && list.Count() <= 4 && list[0] == 'I');
}

bool MSGothic::CheckCharacterCandidateProfile(char, int limit) const {
  StackInterface<char> list{};
  return ListByProfile(limit, list) && OneOrZeroAndO(list);
}

// The width comparison comes before the route is chosen, since it can change the winner and the
// route depends on the character.
bool MSGothic::Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind,
                     char& character, int& correlation) const {
  Winner w;
  if (!Prepare(image, structure, kind, negative, w)) return false;
  if (!Engine().CompareWidth(image, structure, w.d, w.p, w.s, w.c)) return false;
  // Captures the winner by reference, so a successful call may leave another character in w, and
  // its outline limit is the one checked.
  auto outline = [&](int from, int to) {
    return Engine().CompareDifferentialSignal(image, negative, structure, from, to, w.d, w.p, w.s, w.c) &&
           CheckCharacterCandidate(w.c, NineTenths(w.s)) && CheckDifferentialCorrelation(w.c, w.d);
  };
  // These characters are decided by the outline alone; their profile limit is not consulted.
  if (In("147T[]{}", w.c)) {
    if (!outline(-1, 1)) return false;
  } else if (w.c == 'I') {
    if (!CheckProfileCorrelation('I', w.p)) return false;
    if (!CheckCharacterCandidateProfile(w.c, NineTenths(w.s)) && !outline(0, 0)) return false;
  } else if (!CheckProfileCorrelation(w.c, w.p) || !CheckCharacterCandidateProfile(w.c, NineTenths(w.s))) {
    return false;
  }
  if (In("0DO", w.c) && !Engine().CompareEdgeProfile(image, negative, structure, w.d, w.p, w.s, w.c)) return false;
  character = w.c;
  correlation = w.p;
  return true;
}

// MS Mincho

MSMincho::MSMincho(CalcCharacterCorrelation& engine)
    : CheckedFont(engine, MSMinchoTable::sampleTable, MSMinchoTable::count) {}

bool MSMincho::CheckProfileCorrelation(char c, int v) const { return In("[]", c) ? v > k05 : v > k06; }

bool MSMincho::CheckDifferentialCorrelation(char c, int v) const {
  if (In("8IRS", c)) return v > k09;
  if (In("169BJ", c)) return v > k08;
  return v > k07;
}

bool MSMincho::CheckCharacterCandidate(char, int limit) const {
  StackInterface<char> list{};
  if (!ListByScore(limit, list)) return false;
  return OneOrZeroAndO(list) || Pair(list, '1', 'I');
}

bool MSMincho::CheckCharacterCandidateProfile(char, int limit) const {
  StackInterface<char> list{};
  return ListByProfile(limit, list) && OneOrZeroAndO(list);
}

bool MSMincho::Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind,
                     char& character, int& correlation) const {
  Winner w;
  if (!Prepare(image, structure, kind, negative, w)) return false;
  // The characters in this set go to the outline even with a high profile. For the others both
  // profile checks must hold, or the outline decides instead.
  const bool profileRoute = !In("13ELU[]{}", w.c) && CheckProfileCorrelation(w.c, w.p) &&
                            CheckCharacterCandidateProfile(w.c, NineTenths(w.s));
  if (!profileRoute) {
    Engine().SetFormat(kind);
    if (!Engine().CompareDifferentialSignal(image, negative, structure, -1, 1, w.d, w.p, w.s, w.c)) return false;
    if (!CheckCharacterCandidate(w.c, NineTenths(w.s)) || !CheckDifferentialCorrelation(w.c, w.d)) return false;
  }
  if (In("0DO", w.c) && !Engine().CompareEdgeProfile(image, negative, structure, w.d, w.p, w.s, w.c)) return false;
  character = w.c;
  correlation = w.p;
  return true;
}

// Replaces the shared three-way reading: when the unrestricted reading fails, a square bracket may
// still be taken by its outline alone, if that exceeds k07. The correlation is then left as the
// caller passed it.
bool MSMincho::Start(const GrayImage& image, bool negative, const CharacterStructure& structure, char& numeric,
                     char& alphabet, char& any, int& correlation) const {
  char c = 0;
  int r = correlation;
  int d = 0, p = 0, s = 0;
  if (Start(image, negative, structure, Kind::UNKNOWN_ALPHABET_NUMERIC_SIGN, c, r)) {
    any = c;
    correlation = r;
  } else {
    Engine().SetFormat(Kind::ALPHABET_NUMERIC_SIGN);
    any = Engine().SelectDifferentialCharacter(d, p, s, c) && In("[]", c) && CheckDifferentialCorrelation(c, d) ? c
                                                                                                                : '\\';
  }
  // Stricter than a profile check alone: the selected character must pass its profile limit and
  // its outline limit, else the result is a backslash.
  auto restricted = [&](Kind kind) {
    Engine().SetFormat(kind);
    char k = 0;
    if (!Engine().SelectProfileCharacter(d, p, s, k)) return '\\';
    return CheckProfileCorrelation(k, p) && CheckDifferentialCorrelation(k, d) ? k : '\\';
  };
  numeric = restricted(Kind::NUMERIC);
  alphabet = restricted(Kind::ALPHABET);
  return true;
}

// MICR E-13B

MICRE13B::MICRE13B(CalcCharacterCorrelation& engine)
    : CheckedFont(engine, MICRE13BTable::sampleTable, MICRE13BTable::count, false) {
  while (outlined_ < MICRE13BTable::count && MICRE13BTable::sampleTable[outlined_]->signal48.count != 0) ++outlined_;
}

bool MICRE13B::CheckProfileCorrelation(char, int v) const { return v > k06; }

bool MICRE13B::CheckDifferentialCorrelation(char, int v) const { return v > k07; }

// Exactly one candidate is required; the 0 and O pair gets no exception here.
bool MICRE13B::CheckCharacterCandidate(char, int limit) const {
  StackInterface<char> list{};
  return ListByScore(limit, list) && list.Count() == 1;
}

bool MICRE13B::CheckCharacterCandidateProfile(char, int limit) const {
  StackInterface<char> list{};
  return ListByProfile(limit, list) && list.Count() == 1;
}

// Compares only the first outlined_ samples, which the constructor counted up to the first one
// without a signal48. The table must therefore keep samples with that signal in front, since one
// placed after a gap is not used here.
bool MICRE13B::Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind,
                     char& character, int& correlation) const {
  Engine().Initialize(image, structure.region, VirtualArray<const CharacterSample* const>{MICRE13BTable::sampleTable, outlined_},
                      kind, false);
  Winner w{0, 0, 0, 0};
  if (!Engine().CompareProfile(image, negative, structure, w.d, w.p, w.s, w.c)) return false;
  if (!CheckProfileCorrelation(w.c, w.p) || !CheckCharacterCandidateProfile(w.c, NineTenths(w.p))) return false;
  character = w.c;
  correlation = w.p;
  return true;
}

// Reads from a bare region by measuring a profile of its own. Region coordinates are in 1/256
// pixel: a corner at x = 2560 is pixel 10, and 163840 is pixel 640, which a 640 wide image
// refuses. The scaled corners serve the threshold only; the profile and the engine take the
// original region.
bool MICRE13B::Start(const GrayImage& image, bool negative, const Region& region, Kind kind, char& character,
                     int& correlation) const {
  Region pixels = region;
  for (Point& p : pixels.corner) {
    p = Point{p.x / 256, p.y / 256};
    if (p.x < 0 || p.y < 0 || p.x >= static_cast<int>(image.width) || p.y >= static_cast<int>(image.height)) return false;
  }
  unsigned short threshold = 0;
  if (!Engine().Threshold().Start(image, pixels, threshold)) return false;
  StackInterface<short> profile = StackInterface<short>::Over(profileStorage_, 135);
  if (!Engine().Profiles().GetProfile(image, region, threshold, false, profile)) return false;
  // A view of profileStorage_, not a copy, so that storage must stay unchanged until the
  // comparison is done. The power is computed from the same values before the engine sees them.
  CharacterProfile2 measured{VirtualArray<const short>{profile.first, profile.Count()}, 0};
  CharacterProfile2::CalcPower(measured.profile, measured.power);
  // Takes the whole sample table, not just the outlined part that the structure-based reading
  // uses.
  Engine().Initialize(image, region, GetCharacterSampleArray(), kind, false);
  int d = 0, p = 0, s = 0;
  const CharacterSample* best = nullptr;
  // best is dereferenced below, so a failed comparison has to return first.
  if (!Engine().CompareProfile(image, negative, measured, d, p, s, best)) return false;
  if (!CheckProfileCorrelation(best->character, p) || !CheckCharacterCandidateProfile(best->character, NineTenths(p)))
    return false;
  character = best->character;
  correlation = p;
  return true;
}

}  // namespace DEC2DZarn
