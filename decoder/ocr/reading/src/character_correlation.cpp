/*
 * Scores a measured character against a list of samples and picks the best match. Initialize loads
 * one candidate per sample with a score of 1.0 and enables those the kind or list admits; each
 * comparison then multiplies its own correlation into the running scores, and the selections read
 * the outcome. Candidate i belongs to sample i throughout, so the two arrays must stay in step.
 * The comparisons are const but write the mutable candidates and edge buffers, so their order and
 * number affect the result, and a new character needs a fresh Initialize.
 */
#include "ocr/character_correlation.h"

#include <cstring>

namespace DEC2DZarn {

namespace {

using Kind = CalcCharacterCorrelation::Kind;

constexpr std::int64_t kOne = 65536;
constexpr std::int64_t kLowest = INT64_MIN;
// A width ratio further off than this scores like it; keeps chained products inside 64 bits.
constexpr std::int64_t kWidthDifferenceLimit = std::int64_t{1} << 24;

// strchr also finds the terminating zero, so a zero character has to be excluded first or it would
// belong to every set.
bool In(const char* set, char c) { return c != 0 && std::strchr(set, c) != nullptr; }

std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

// Both factors are 16.16, so the shift brings the product back to that scale: 0.5 times 0.5 is
// 32768 * 32768 >> 16 = 16384, or 0.25.
std::int64_t Multiply(std::int64_t score, std::int64_t c) { return (score * c) >> 16; }

std::int64_t SquaredLength(const Point& a, const Point& b) {
  // One operand is widened before the subtraction, so coordinates far apart do not overflow int.
  const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x, dy = static_cast<std::int64_t>(b.y) - a.y;
  return dx * dx + dy * dy;
}

std::int64_t ChebyshevLength(const Point& a, const Point& b) {
  const std::int64_t dx = Abs(static_cast<std::int64_t>(b.x) - a.x), dy = Abs(static_cast<std::int64_t>(b.y) - a.y);
  return dx > dy ? dx : dy;
}

// Which landmark the two signals are aligned on, and whether the comparison may stop early.
void LandmarkOf(char c, int& landmark, bool& earlyStop) {
  // These defaults, left landmark with early stop, hold for every character not named below. Only
  // '3', 'M' and 'W' switch the early stop off.
  earlyStop = true;
  landmark = CharacterStructure::kLeft;
  if (In("1257STZ\\", c) || c == static_cast<char>(0xAC) || c == static_cast<char>(0xE5)) {
    landmark = CharacterStructure::kTop;
  } else if (c == '3') {
    landmark = CharacterStructure::kTop;
    earlyStop = false;
  } else if (c == '9' || c == '{') {
    landmark = CharacterStructure::kRight;
  } else if (In("&8J", c) || c == static_cast<char>(0xA3)) {
    landmark = CharacterStructure::kBottom;
  } else if (c == 'M' || c == 'W') {
    earlyStop = false;
  }
}

VirtualArray<const short> View(const StackInterface<short>& s) { return VirtualArray<const short>{s.first, s.Count()}; }

using Candidate = CalcCharacterCorrelation::Candidate;

// One comparison over the admitted candidates: factor(i, candidate, f) gives candidate i's correlation f,
// which multiplies into its running score (false, or a disabled candidate, zeroes the score). Returns
// the first candidate with the highest score if that score is at least `least`, count otherwise.
template <typename Factor>
unsigned Correlate(Candidate* candidates, unsigned count, std::int64_t least, Factor factor) {
  // Starting from the lowest value lets a negative score become the best, so the refusal rests on
  // `least` alone. The strict comparison further down keeps the earlier candidate on a tie.
  std::int64_t best = kLowest;
  unsigned bestIndex = count;
  for (unsigned i = 0; i < count; ++i) {
    Candidate& c = candidates[i];
    std::int64_t f = 0;
    if (!c.enabled || !factor(i, c, f)) {
      // Zero is final for this character: later factors multiply it and it stays 0, even if
      // SetFormat enables the candidate again. Only Load restores 1.0.
      c.score = 0;
      continue;
    }
    c.score = Multiply(c.score, f);
    if (c.score > best) {
      best = c.score;
      bestIndex = i;
    }
  }
  return bestIndex != count && best >= least ? bestIndex : count;
}

// The first enabled candidate that `admit` takes with the highest positive key; count if none.
template <typename Admit>
unsigned Strongest(const Candidate* candidates, unsigned count, std::int64_t Candidate::*key, Admit admit) {
  // With 0 as the starting point and a strict comparison, candidates whose key is zero or negative
  // are never chosen, and the first of equals wins.
  std::int64_t best = 0;
  unsigned bestIndex = count;
  for (unsigned i = 0; i < count; ++i) {
    const Candidate& c = candidates[i];
    if (c.enabled && admit(c) && c.*key > best) {
      best = c.*key;
      bestIndex = i;
    }
  }
  return bestIndex;
}

// Hands out candidate i's correlations and character; false when there is no winner (i == count).
bool Deliver(const Candidate* candidates, unsigned count, unsigned i, int& outline, int& profile, int& score,
             char& character) {
  // The outputs are left untouched when there is no winner, so callers must check the result
  // before using them.
  if (i == count) return false;
  const Candidate& c = candidates[i];
  outline = static_cast<int>(c.outlineCorrelation);
  profile = static_cast<int>(c.profileCorrelation);
  score = static_cast<int>(c.score);
  character = c.character;
  return true;
}

}  // namespace

CalcCharacterCorrelation::CalcCharacterCorrelation()
    : kind_(Kind::NUMERIC), measuredEdge_(), sampleEdge_(), candidates_(), samples_{nullptr, 0} {}

void CalcCharacterCorrelation::Load(const VirtualArray<const CharacterSample* const>& samples, bool hyphenTest) {
  hyphenTest_ = hyphenTest;
  // A null array counts as empty, and samples beyond kCapacity are ignored. samples_ takes the
  // shortened count too, so it never runs past the candidates.
  count_ = samples.data == nullptr ? 0 : (samples.count < kCapacity ? samples.count : kCapacity);
  // Only the pointer and the count are kept, so the caller's sample array must stay in place until
  // the last comparison and selection are done.
  samples_ = VirtualArray<const CharacterSample* const>{samples.data, count_};
  for (unsigned i = 0; i < count_; ++i) {
    // All three values start at 1.0, so a correlation that has not been compared yet is reported
    // as 65536.
    candidates_[i] = Candidate{samples[i]->character, true, kOne, kOne, kOne};
  }
}

void CalcCharacterCorrelation::Initialize(const GrayImage&, const Region&,
                                          const VirtualArray<const CharacterSample* const>& samples, Kind kind,
                                          bool hyphenTest) {
  Load(samples, hyphenTest);
  SetFormat(kind);
}

void CalcCharacterCorrelation::Initialize(const GrayImage&, const Region&,
                                          const VirtualArray<const CharacterSample* const>& samples,
                                          const CharacterList& list, bool hyphenTest) {
  Load(samples, hyphenTest);
  SetFormat(list);
}

void CalcCharacterCorrelation::SetFormat(Kind kind) {
  // kind_ is kept because the hyphen shortcut in CompareProfile asks it without looking at the
  // candidates. After a comparison, use this to narrow the choice, not to widen it: a candidate
  // that was disabled during the comparison still carries its earlier correlations, such as the
  // 65536 from Load.
  kind_ = kind;
  for (unsigned i = 0; i < count_; ++i) candidates_[i].enabled = CheckFormat(kind, candidates_[i].character);
}

void CalcCharacterCorrelation::SetFormat(const CharacterList& list) {
  // The list's bytes as a table once, not the list searched for each of up to 2,624 samples.
  bool listed[256] = {};
  const unsigned n = list.count < 64 ? list.count : 64;
  // Codes are cut to their low byte and the candidate's character is read as unsigned char below,
  // so a character such as 0xAC lands on index 172 even where char is signed.
  for (unsigned i = 0; i < n; ++i) listed[list.codes[i] & 0xFFu] = true;
  for (unsigned i = 0; i < count_; ++i) candidates_[i].enabled = listed[static_cast<unsigned char>(candidates_[i].character)];
}

bool CalcCharacterCorrelation::CheckFormat(Kind kind, char c) {
  // The kind is used as a bit set: 1 admits digits, 2 letters, 4 everything else, while 16, 32 and
  // 64 each admit a small subset. A kind of 65 (64 + 1) thus takes digits, the letters AFHJKLPTVX
  // and the signs #*+-, but refuses 'B' and '<'. Lowercase letters and a zero character fall
  // through to bit 4.
  const unsigned k = static_cast<unsigned>(kind);
  if (c >= '0' && c <= '9') return (k & 1u) != 0;
  if (In("BCDEGIMNOQRSUWYZ", c)) return (k & 2u) != 0;
  if (In("AFHJKLPTVX", c)) return (k & (2u | 64u)) != 0;
  if (c == '<') return (k & (4u | 16u)) != 0;
  if (c == '[' || c == ']') return (k & (4u | 32u)) != 0;
  if (In("#*+-", c)) return (k & (4u | 64u)) != 0;
  return (k & 4u) != 0;
}

bool CalcCharacterCorrelation::CheckFormat(const CharacterList& list, char c) {
  const unsigned n = list.count < 64 ? list.count : 64;
  for (unsigned i = 0; i < n; ++i) {
    if ((list.codes[i] & 0xFFu) == static_cast<unsigned char>(c)) return true;
  }
  return false;
}

bool CalcCharacterCorrelation::CompareProfile(const GrayImage& image, bool negative,
                                              const CharacterStructure& structure, int& outline, int& profile,
                                              int& score, char& character, const CharacterSample*& sample) const {
  const Region& r = structure.region;
  // True when the cell is less than half as high as it is wide; comparing squares avoids a root. A
  // cell 100 wide and 40 high gives 6400 < 10000 and is a hyphen, one 50 high gives 10000 and is
  // not.
  if (hyphenTest_ && 4 * SquaredLength(r.corner[0], r.corner[3]) < SquaredLength(r.corner[0], r.corner[1])) {
    // This path skips the candidates altogether: their scores stay as they were and `sample` is
    // not set. The three correlations are written even when the kind then refuses the hyphen.
    outline = profile = score = 65535;
    if (!CheckFormat(kind_, '-')) return false;
    character = '-';
    return true;
  }
  const CharacterSample* best = nullptr;
  if (!CompareProfile(image, negative, structure.GetProfile(image, profileCalculation_), outline, profile, score,
                      best)) {
    return false;
  }
  sample = best;
  character = best->character;
  return true;
}

bool CalcCharacterCorrelation::CompareProfile(const GrayImage& image, bool negative,
                                              const CharacterStructure& structure, int& outline, int& profile,
                                              int& score, char& character) const {
  const CharacterSample* sample = nullptr;
  return CompareProfile(image, negative, structure, outline, profile, score, character, sample);
}

bool CalcCharacterCorrelation::CompareProfile(const GrayImage&, bool negative, const CharacterProfile2& measured,
                                              int& outline, int& profile, int& score,
                                              const CharacterSample*& sample) const {
  const unsigned i = Correlate(candidates_, count_, 0, [&](unsigned k, Candidate& c, std::int64_t& factor) {
    const CharacterSample& s = *samples_[k];
    int correlation = 0;
    CharacterProfile2::Compare(negative, s.profile, s.profileNorm, measured.profile, measured.power, correlation);
    // Stored apart from the running score, because the profile selections and candidate checks
    // later rank by this value alone.
    c.profileCorrelation = correlation;
    factor = correlation;
    return true;
  });
  char character = 0;
  if (!Deliver(candidates_, count_, i, outline, profile, score, character)) return false;
  sample = samples_[i];
  return true;
}

bool CalcCharacterCorrelation::CompareDifferentialSignal(const GrayImage&, bool negative,
                                                         const CharacterStructure& structure, int minShift,
                                                         int maxShift, int& outline, int& profile, int& score,
                                                         char& character) const {
  const DifferentialSignal& measured = structure.GetDifferentialSignal();
  // The minimum is 1 here, so a best score of exactly 0 is refused, whereas the other comparisons
  // accept it.
  const unsigned i = Correlate(candidates_, count_, 1, [&](unsigned k, Candidate& c, std::int64_t& factor) {
    const CharacterSample& s = *samples_[k];
    // A measured signal of 48 points is set against the sample's 48-point signal, any other count
    // against the 32-point one.
    const DifferentialSignal& reference = measured.count == 48 ? s.signal48 : s.signal32;
    int landmark = 0;
    bool earlyStop = true;
    // The landmark follows from the sample's character, not from the measured cell, so each
    // candidate is tested under the alignment that suits it. The same landmark index then picks
    // the start offset in both signals.
    LandmarkOf(s.character, landmark, earlyStop);
    int correlation = 0;
    DifferentialSignal::Compare(negative, static_cast<int>(reference.startOffsets[landmark]), reference,
                                static_cast<int>(measured.startOffsets[landmark]), measured, minShift, maxShift,
                                earlyStop, correlation);
    c.outlineCorrelation = correlation;
    factor = correlation;
    return true;
  });
  return Deliver(candidates_, count_, i, outline, profile, score, character);
}

bool CalcCharacterCorrelation::CompareWidth(const GrayImage&, const CharacterStructure& structure, int& outline,
                                            int& profile, int& score, char& character) const {
  const Region& r = structure.region;
  const std::int64_t w = ChebyshevLength(r.corner[0], r.corner[1]), h = ChebyshevLength(r.corner[0], r.corner[3]);
  // Leaving before Correlate keeps the running scores intact, since a cell without height has no
  // ratio to compare.
  if (h == 0) return false;
  // The ratio in 64 bits: a wide cell's width shifted by 16 leaves 32 bits.
  const std::int64_t ratio = (w << 16) / h;
  const unsigned i = Correlate(candidates_, count_, 0, [&](unsigned k, Candidate&, std::int64_t& factor) {
    const CharacterSample& s = *samples_[k];
    if (s.height <= 0) return false;
    // Both ratios are 16.16. A cell 30 wide and 60 high has 32768, a sample of 20 by 50 has 26214;
    // the difference of 6554 gives the factor 58982, about 0.9. Differences above 1.0 make the
    // factor negative.
    std::int64_t d = Abs(ratio - (static_cast<std::int64_t>(s.width) << 16) / s.height);
    if (d > kWidthDifferenceLimit) d = kWidthDifferenceLimit;
    factor = kOne - d;
    return true;
  });
  return Deliver(candidates_, count_, i, outline, profile, score, character);
}

bool CalcCharacterCorrelation::CompareEdgeProfile(const GrayImage& image, bool negative,
                                                  const CharacterStructure& structure, int& outline, int& profile,
                                                  int& score, char& character) const {
  const CharacterProfile2& measured = structure.GetProfile(image, profileCalculation_);
  StackInterface<short> edge = StackInterface<short>::Over(measuredEdge_, 135);
  StackInterface<short> sampleEdge = StackInterface<short>::Over(sampleEdge_, 135);
  if (!CharacterProfile2::CalcEdgeProfile(measured.profile, edge)) return false;
  // The measured edge and its power are worked out once, while sampleEdge is a single buffer
  // refilled for each candidate.
  long long power = 0;
  CharacterProfile2::CalcPower(View(edge), power);
  const unsigned i = Correlate(candidates_, count_, 0, [&](unsigned k, Candidate&, std::int64_t& factor) {
    // A sample that yields no edge profile keeps the correlation 0, which wipes out its running
    // score. The edge correlation goes into the score only; profileCorrelation is not changed.
    int correlation = 0;
    if (CharacterProfile2::CalcEdgeProfile(samples_[k]->profile, sampleEdge)) {
      long long samplePower = 0;
      CharacterProfile2::CalcPower(View(sampleEdge), samplePower);
      CharacterProfile2::Compare(negative, View(edge), power, View(sampleEdge), samplePower, correlation);
    }
    factor = correlation;
    return true;
  });
  return Deliver(candidates_, count_, i, outline, profile, score, character);
}

bool CalcCharacterCorrelation::SelectCharacter(int& outline, int& profile, int& score, char& character) {
  const unsigned i = Strongest(candidates_, count_, &Candidate::score, [](const Candidate&) { return true; });
  return Deliver(candidates_, count_, i, outline, profile, score, character);
}

bool CalcCharacterCorrelation::SelectDifferentialCharacter(int& outline, int& profile, int& score, char& character) {
  const unsigned i =
      Strongest(candidates_, count_, &Candidate::outlineCorrelation, [](const Candidate&) { return true; });
  return Deliver(candidates_, count_, i, outline, profile, score, character);
}

bool CalcCharacterCorrelation::SelectProfileCharacter(int& outline, int& profile, int& score, char& character) {
  const unsigned i =
      Strongest(candidates_, count_, &Candidate::profileCorrelation, [](const Candidate&) { return true; });
  return Deliver(candidates_, count_, i, outline, profile, score, character);
}

bool CalcCharacterCorrelation::GetCorrelation(char character, int& outline, int& profile, int& score) const {
  // Several samples may share a character. The one with the highest profile correlation is chosen,
  // and the outline and score handed out belong to that same sample.
  const unsigned i = Strongest(candidates_, count_, &Candidate::profileCorrelation,
                               [character](const Candidate& c) { return c.character == character; });
  char found = 0;
  return Deliver(candidates_, count_, i, outline, profile, score, found);
}

bool CalcCharacterCorrelation::GetCharacterAndCorrelations(StackInterface<CharacterAndCorrelation>& list) {
  for (unsigned i = 0; i < count_; ++i) {
    const Candidate& c = candidates_[i];
    if (!c.enabled) continue;
    CharacterAndCorrelation* entry = nullptr;
    // The list is not cleared, so entries from an earlier call take part and keep the higher
    // value. Two samples of '8' with 50000 and 52000 leave one entry with 52000.
    for (unsigned k = 0; k < list.Count(); ++k) {
      if (list[k].character == c.character) entry = &list[k];
    }
    if (entry == nullptr) {
      entry = list.PushSlot();
      if (entry == nullptr) return false;  // the caller's list has no room for this character
      *entry = CharacterAndCorrelation{c.character, INT32_MIN};
    }
    const int correlation = static_cast<int>(c.profileCorrelation);
    if (correlation > entry->correlation) entry->correlation = correlation;
  }
  return true;
}

bool CalcCharacterCorrelation::CheckCharacterCandidate(int threshold, StackInterface<char>& list) const {
  list.Clear();
  bool room = true;
  for (unsigned i = 0; i < count_; ++i) {
    Candidate& c = candidates_[i];
    if (!c.enabled) continue;
    if (c.score < threshold) {
      c.enabled = false;
    } else if (!list.Push(c.character)) {
      // The loop goes on when the list is full, so that every candidate below the threshold still
      // gets disabled. A character with several passing samples is listed once for each.
      room = false;
    }
  }
  return room;
}

bool CalcCharacterCorrelation::CheckCharacterCandidateProfile(int threshold, StackInterface<char>& list) const {
  unsigned bestIndex = count_;
  for (unsigned i = 0; i < count_; ++i) {
    if (candidates_[i].enabled &&
        (bestIndex == count_ || candidates_[i].profileCorrelation >= candidates_[bestIndex].profileCorrelation)) {
      bestIndex = i;
    }
  }
  list.Clear();
  if (bestIndex == count_) return false;
  const Candidate& best = candidates_[bestIndex];
  const CharacterSample& bestSample = *samples_[bestIndex];
  if (!list.Push(best.character)) return false;
  for (unsigned i = 0; i < count_; ++i) {
    Candidate& c = candidates_[i];
    if (i == bestIndex || !c.enabled || c.character == best.character) continue;
    if (c.profileCorrelation < threshold) {
      // Disabling here carries over to later comparisons and selections. A rival dropped by the
      // relative limit further down is merely left off the list and stays enabled.
      c.enabled = false;
      continue;
    }
    int s = 0;
    CharacterProfile2::Compare(false, bestSample.profile, bestSample.profileNorm, samples_[i]->profile,
                               samples_[i]->profileNorm, s);
    // The more a rival's sample resembles the winner's, the closer its correlation must come: the
    // limit is the winner's value times (s + 2) / 3. With s = 32768 (0.5) and a winner at 60000,
    // the factor is 54613 and the limit 49999; with s = 65536 the rival has to equal the winner.
    const std::int64_t t = ((static_cast<std::int64_t>(s) + 131072) / 3 * best.profileCorrelation) / 65536;
    if (c.profileCorrelation < t) continue;
    // Room is tested here because the result of the push below is not examined.
    if (list.IsFull()) return false;
    bool listed = false;
    for (unsigned k = 0; k < list.Count(); ++k) listed = listed || list[k] == c.character;
    if (!listed) list.PushUnguarded(c.character);
  }
  return true;
}

}  // namespace DEC2DZarn
