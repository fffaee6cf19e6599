/*
 * Reads one character cell by comparing its luminance profile with sample characters, then settles
 * look-alike letters with luminance tests at chosen points of the cell. The overloads taking a
 * character list and an image region start with Measure, which finds a hyphen from the cell's
 * proportions or leaves the engine holding scores, or pick from a stack scored earlier.
 * CheckCharacter may then reject or replace the match. The engine and the profile buffer keep
 * state between calls, so SetFormat, SelectCharacter and GetCorrelation depend on the comparison
 * run just before them.
 */
#include "ocr/dynamic_font.h"

#include "core/geometry.h"
#include "core/pixel_walk.h"

namespace DEC2DZarn {

namespace {

using Kind = CharacterFont::Kind;

// Widening before the subtraction keeps the squares of distances in 1/256 pixel from overflowing
// an int.
std::int64_t Length(const Point& a, const Point& b) {
  const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x, dy = static_cast<std::int64_t>(b.y) - a.y;
  return OcrSquareRoot(dx * dx + dy * dy);
}

// A weight belongs to the point that follows it: Divide(11, x, 1, y) lies a twelfth of the way
// from x to y.
Point Divide(int a, const Point& x, int b, const Point& y) {
  Point r;
  Geometry::CalcDividingPoint(a, x, b, y, r);
  return r;
}

Point Centre(const Point& x, const Point& y) {
  Point r;
  Geometry::CalcCenterPoint(x, y, r);
  return r;
}

// Bilinear luminance at a point in 1/256 pixel; 0 where the 2 x 2 block would leave the frame.
unsigned L(const GrayImage& image, const Point& p) {
  // The 0 returned outside the frame looks the same as a black reading; StrokeStandsAlone uses it
  // to notice the frame edge.
  if (p.x < 0 || p.y < 0) return 0;
  const std::int64_t x = p.x >> 8, y = p.y >> 8;
  if (x + 1 >= static_cast<std::int64_t>(image.width) || y + 1 >= static_cast<std::int64_t>(image.height)) return 0;
  return GeometryEx::GetLuminance(image, p, 8);
}

bool Allows(const CalcCharacterCorrelation::CharacterList& list, char c) {
  return CalcCharacterCorrelation::CheckFormat(list, c);
}

char Reported(char c) {
  return c == static_cast<char>(0xA3) || c == static_cast<char>(0xAC) || c == static_cast<char>(0xE5) ? '\\' : c;
}

// The inset points of a cell: a twelfth in from each corner along the top and bottom sides.
void Inset(const Region& r, Point p[4]) {
  // The points keep the corner order top left, top right, bottom right, bottom left, so p[0] to
  // p[3] runs down the left side and p[1] to p[2] down the right.
  p[0] = Divide(11, r.corner[0], 1, r.corner[1]);
  p[1] = Divide(11, r.corner[1], 1, r.corner[0]);
  p[2] = Divide(11, r.corner[2], 1, r.corner[3]);
  p[3] = Divide(11, r.corner[3], 1, r.corner[2]);
}

}  // namespace

DynamicFont::DynamicFont(CalcCharacterCorrelation& engine, StackInterface<const CharacterSample*> samples,
                         bool hyphenTest)
    : engine_(engine), samples_(samples), hyphenTest_(hyphenTest), profileStorage_() {}

VirtualArray<const CharacterSample* const> DynamicFont::GetCharacterSampleArray() const {
  return VirtualArray<const CharacterSample* const>{samples_.first, samples_.Count()};
}

const Vector& DynamicFont::GetVerticalCharVector() const {
  static const Vector upright{0, 1};
  return upright;
}

// The limit is about 0.6 of 65535 and is exclusive; the character plays no part, which is why
// Measure can pass 0 for it.
bool DynamicFont::CheckProfileCorrelation(char, int correlation) { return correlation > 39320; }

bool DynamicFont::Start(const GrayImage& image, bool negative, const CharacterStructure& structure, Kind kind,
                        char& character, int& correlation) const {
  engine_.Initialize(image, structure.region, GetCharacterSampleArray(), kind, hyphenTest_);
  int d = 0, p = 0, s = 0;
  char c = 0;
  // The outputs are written only after both tests pass, so a caller's values survive a failed
  // read.
  if (!engine_.CompareProfile(image, negative, structure, d, p, s, c) || !CheckProfileCorrelation(c, p)) return false;
  character = c;
  correlation = p;
  return true;
}

// Gives three answers from one comparison: the unrestricted best, the best digit and the best
// letter. A backslash marks an answer that was not found, since the return value is true in either
// case.
bool DynamicFont::Start(const GrayImage& image, bool negative, const CharacterStructure& structure, char& numeric,
                        char& alphabet, char& any, int& correlation) const {
  char c = 0;
  int r = correlation;
  any = Start(image, negative, structure, Kind::UNKNOWN_ALPHABET_NUMERIC, c, r) ? c : '\\';
  if (any != '\\') correlation = r;
  // SelectCharacter gets no image, so it chooses again among the scores left by the comparison
  // above; that call must come first.
  auto restricted = [&](Kind kind) {
    engine_.SetFormat(kind);
    int d = 0, p = 0, s = 0;
    char k = 0;
    return engine_.SelectCharacter(d, p, s, k) && CheckProfileCorrelation(k, p) ? k : '\\';
  };
  numeric = restricted(Kind::NUMERIC);
  alphabet = restricted(Kind::ALPHABET);
  return true;
}

bool DynamicFont::Start(const GrayImage&, bool, const Region&, Kind, char&, int&) const { return false; }

// Returns 0 for no reading, 1 for a hyphen recognised by shape alone, and 2 for a profile match
// whose scores remain in the engine for the callers to query.
int DynamicFont::Measure(const GrayImage& image, bool negative, const Region& region, const CharacterList& list,
                         char& character, int& correlation) const {
  const Point* c = region.corner;
  const std::uint64_t w = static_cast<std::uint64_t>(Length(c[0], c[1]));
  const std::uint64_t h = static_cast<std::uint64_t>(Length(c[0], c[3]));
  // A cell of no size would make the divisions below divide by zero.
  if (w + h == 0) return 0;
  if (Allows(list, '-')) {
    // The width's share of width plus height must exceed 0.6, so the cell is more than about 1.5
    // times as wide as tall. With w = 30 and h = 10, r is 49151 and the reported correlation
    // 58982; from w = 5h on it is capped at 65535.
    const std::uint64_t r = w * 65535 / (w + h);
    if (r > 39320) {
      const std::uint64_t v = (w * 393216 / 5) / (w + h);
      character = '-';
      correlation = static_cast<int>(v < 65535 ? v : 65535);
      return 1;
    }
  }
  // The height's share on a scale of 65536: above 49152 the cell is over three times as tall as
  // wide, above 58982 about nine times. It stays 0 when 'I' is not allowed, which turns off all
  // the narrow-cell rules below.
  const std::uint64_t m = Allows(list, 'I') ? (h << 16) / (w + h) : 0;
  Region pixels = region;
  // A narrow cell is nearly all stroke, so the threshold is taken over a region widened by the
  // cell's own width on both sides. The profile itself still comes from the unwidened region.
  if (m > 49152) {
    const Vector v{c[1].x - c[0].x, c[1].y - c[0].y};
    pixels = Region{{{c[0].x - v.x, c[0].y - v.y}, {c[1].x + v.x, c[1].y + v.y}, {c[2].x + v.x, c[2].y + v.y},
                     {c[3].x - v.x, c[3].y - v.y}}};
  }
  for (Point& p : pixels.corner) {
    // From 1/256 pixel to whole pixels. The division truncates toward zero, so a corner less than
    // one pixel left of or above the frame still counts as 0.
    p = Point{p.x / 256, p.y / 256};
    if (p.x < 0 || p.y < 0 || p.x >= static_cast<int>(image.width) || p.y >= static_cast<int>(image.height)) return 0;
  }
  unsigned short threshold = 0;
  if (!engine_.Threshold().Start(image, pixels, threshold)) return 0;
  // The profile is a view into a buffer owned by this object, so a second Measure on the same
  // object overwrites it.
  StackInterface<short> profile = StackInterface<short>::Over(profileStorage_, 135);
  if (!engine_.Profiles().GetProfile(image, region, threshold, false, profile)) return 0;
  CharacterProfile2 measured{VirtualArray<const short>{profile.first, profile.Count()}, 0};
  CharacterProfile2::CalcPower(measured.profile, measured.power);
  engine_.Initialize(image, region, GetCharacterSampleArray(), list, false);
  int d = 0, p = 0, s = 0;
  const CharacterSample* best = nullptr;
  if (!engine_.CompareProfile(image, negative, measured, d, p, s, best) || !CheckProfileCorrelation(0, p)) return 0;
  const char k = best->character;
  // Wide symbols cannot be right in a cell this narrow, and beyond nine to one only '1' and 'I'
  // are accepted.
  if (m > 49152 && (k == '#' || k == '$' || k == '*' || k == '+')) return 0;
  if (m > 58982 && k != '1' && k != 'I') return 0;
  character = k;
  correlation = p;
  return 2;
}

bool DynamicFont::Start(const GrayImage& image, bool negative, const Region& region, const CharacterList& list,
                        char& character, int& correlation) const {
  char c = 0;
  int r = 0;
  const int measured = Measure(image, negative, region, list, c, r);
  if (measured == 0) return false;
  // A hyphen found by shape skips the look-alike tests, as no profile was compared for it.
  if (measured == 2) {
    char out = c;
    if (!CheckCharacter(image, negative, region, list, c, out)) return false;
    if (out != c) {
      int d = 0, s = 0;
      // The correlation from Measure belongs to the rejected character, so the replacement's own
      // score is fetched; without one the read fails.
      if (!engine_.GetCorrelation(out, d, r, s)) return false;
      c = out;
    }
  }
  character = Reported(c);
  correlation = r;
  return true;
}

// Collects the scores for a later choice. The stack is cleared first, so a failed measurement
// leaves it empty rather than holding the previous cell's candidates.
bool DynamicFont::Start(const GrayImage& image, bool negative, const Region& region, const CharacterList& list,
                        StackInterface<CharacterAndCorrelation>& out) const {
  out.Clear();
  char c = 0;
  int r = 0;
  const int measured = Measure(image, negative, region, list, c, r);
  if (measured == 0) return false;
  if (measured == 1) return out.Push(CharacterAndCorrelation{'-', r});
  return engine_.GetCharacterAndCorrelations(out);
}

// Picks the best allowed candidate from a stack scored earlier, without a new profile comparison;
// the image is used just for the look-alike tests. On equal correlations the earlier candidate
// wins, and a replaced character keeps the correlation of the one it replaces.
bool DynamicFont::Start(const GrayImage& image, bool negative, const Region& region, const CharacterList& list,
                        const StackInterface<CharacterAndCorrelation>& scored, char& character,
                        int& correlation) const {
  bool any = false;
  CharacterAndCorrelation best{0, 0};
  for (unsigned i = 0; i < scored.Count(); ++i) {
    if (!Allows(list, scored[i].character)) continue;
    if (!any || scored[i].correlation > best.correlation) best = scored[i];
    any = true;
  }
  if (!any || !CheckProfileCorrelation(best.character, best.correlation)) return false;
  char out = best.character;
  if (!CheckCharacter(image, negative, region, list, best.character, out)) return false;
  character = Reported(out);
  correlation = best.correlation;
  return true;
}

// Returns false to reject the match, or true with the accepted character in out. The steps test
// ch, the matched character, and not out, so a later step can overwrite the answer of an earlier
// one.
bool DynamicFont::CheckCharacter(const GrayImage& image, bool negative, const Region& region,
                                 const CharacterList& list, char ch, char& out) const {
  out = ch;
  if (ch == '1' && !CharacterIs1(image, negative, region)) return false;
  if (ch == 'H' && !CharacterIsH(image, negative, region)) return false;
  if (ch == 'I' && !CharacterIsI(image, negative, region)) return false;
  if (ch == 'F' && !CharacterIsF(image, negative, region)) return false;
  if ((ch == '8' || ch == 'B') && Allows(list, '8') && Allows(list, 'B')) {
    out = CharacterIs8(image, negative, region) ? '8' : 'B';
  }
  if (negative && ch != '1' && ch != 'I') {
    if (Allows(list, '1') && CharacterIsWhite1(image, region)) out = '1';
    if (ch == '3' && Allows(list, '8') && CharacterIsWhite8(image, region)) out = '8';
  }
  const bool zero = Allows(list, '0'), ring = Allows(list, 'O');
  // With both '0' and 'O' allowed and fewer than 72 samples, a closed ring keeps the match and a
  // mistaken 'C' or 'D' becomes 'O'. Otherwise the ring is reported as '0' if allowed, else 'O':
  // with 80 samples and both allowed, a matched 'O' becomes '0'.
  const bool flag = zero && ring && samples_.Count() < 72;
  const char a = flag ? 'O' : (zero ? '0' : 'O');
  if ((ch == 'C' || ch == '0' || ch == 'O') && Allows(list, 'C') && (zero || ring)) {
    if (RightIsOpen(image, negative, region)) {
      out = 'C';
    } else if (ch == 'C' || !flag) {
      out = a;
    }
  }
  if ((ch == '0' || ch == 'O' || ch == 'D') && Allows(list, 'D') && (zero || ring)) {
    if (!IsCircle(image, negative, region)) {
      out = 'D';
    } else if (ch == 'D' || !flag) {
      out = a;
    }
  }
  return true;
}

bool DynamicFont::CharacterIs1(const GrayImage& image, bool negative, const Region& r) const {
  const Point* c = r.corner;
  // A cell narrower than two thirds of its height passes at once; 10 by 16 does, since 30 < 32.
  if (3 * Length(c[0], c[1]) < 2 * Length(c[0], c[3])) return true;
  Point p[4];
  Inset(r, p);
  // At 5, 6 and 7 tenths down, the middle must be at least as dark as the average of the two sides
  // (lighter when negative), as a central stem is.
  for (int n = 5; n >= 3; --n) {
    const Point a = Divide(n, p[0], 10 - n, p[3]), b = Divide(n, p[1], 10 - n, p[2]);
    const unsigned sum = (L(image, a) + L(image, b)) & 0xFFFFu, middle = 2 * L(image, Centre(a, b));
    if (negative ? sum >= middle : sum < middle) return false;
  }
  // The foot of the left side is compared with its middle: a '1' this wide needs a base stroke
  // there.
  const unsigned d = L(image, Divide(1, p[0], 11, p[3])), e = L(image, Centre(p[0], p[3]));
  return negative ? e < d : e >= d;
}

bool DynamicFont::CharacterIsH(const GrayImage& image, bool negative, const Region& r) const {
  const Point* c = r.corner;
  const Point t = Centre(Divide(10, c[0], 1, c[3]), Divide(10, c[1], 1, c[2]));
  const Point u = Centre(Divide(10, c[3], 1, c[0]), Divide(10, c[2], 1, c[1]));
  // Sums the gaps above and below the crossbar, taken on the centre line an eleventh in from top
  // and bottom.
  const std::int64_t s = (L(image, t) + L(image, u)) & 0xFFFFu;
  std::int64_t e = negative ? 0 : 1023;
  for (int n = 18; n >= 14; --n) {
    const std::int64_t v = L(image, Divide(n, t, 32 - n, u));
    e = negative ? (v > e ? v : e) : (v < e ? v : e);
  }
  // The darkest point near the middle must be below 5/7 of the gap average: gaps of 200 give s =
  // 400, so e may be at most 142. For negative images the brightest must exceed 1.4 times the
  // average.
  return negative ? 7 * s < 10 * e : 14 * e < 5 * s;
}

bool DynamicFont::CharacterIsF(const GrayImage& image, bool negative, const Region& r) const {
  const Point* c = r.corner;
  // A point a fraction across (of 20) and down (of 20) the cell.
  auto at = [&](int across, int down) {
    // Interpolating down both sides first and then across makes the point follow a slanted cell.
    return Divide(20 - across, Divide(20 - down, c[0], down, c[3]), across, Divide(20 - down, c[1], down, c[2]));
  };
  // Ink on the stem, paper right of it between the top and middle arms, and what lies under the
  // middle arm at the foot: an F has paper there, an E its bottom arm.
  auto darker = [negative](unsigned a, unsigned b) { return negative ? a > b : a < b; };
  const Point stem[3] = {at(2, 10), at(3, 10), at(2, 13)};
  const Point between[3] = {at(14, 6), at(16, 6), at(14, 7)};
  const Point base[4] = {at(13, 18), at(16, 18), at(13, 19), at(16, 19)};
  unsigned ink = L(image, stem[0]), paper = L(image, between[0]), foot = L(image, base[0]);
  for (const Point& p : stem) ink = darker(L(image, p), ink) ? L(image, p) : ink;
  for (const Point& p : between) paper = darker(L(image, p), paper) ? paper : L(image, p);
  for (const Point& p : base) foot = darker(L(image, p), foot) ? L(image, p) : foot;
  // The foot must not be darker than halfway between ink and paper: with ink 40 and paper 200, a
  // foot of 120 still passes as 'F'. For negative images the direction is reversed.
  return !darker(2 * foot, ink + paper);
}

bool DynamicFont::StrokeStandsAlone(const GrayImage& image, bool negative, const Region& r) const {
  const Point* c = r.corner;
  const std::int64_t width = Length(c[0], c[1]), height = Length(c[0], c[3]);
  if (width == 0) return true;
  // Beside the cell by its own width, at least a sixth of its height: paper on both sides of a
  // stroke; at an edge, ink or ground on one of them.
  const std::int64_t reach = width > height / 6 ? width : height / 6;
  // Samples at a quarter, half and three quarters of the height; the outer points extend the line
  // across the cell, so they follow its tilt.
  for (int n = 1; n <= 3; ++n) {
    const Point left = Divide(4 - n, c[0], n, c[3]), right = Divide(4 - n, c[1], n, c[2]);
    const std::int64_t dx = static_cast<std::int64_t>(right.x) - left.x, dy = static_cast<std::int64_t>(right.y) - left.y;
    const Point outLeft{static_cast<std::int32_t>(left.x - dx * reach / width),
                        static_cast<std::int32_t>(left.y - dy * reach / width)};
    const Point outRight{static_cast<std::int32_t>(right.x + dx * reach / width),
                         static_cast<std::int32_t>(right.y + dy * reach / width)};
    const std::int64_t a = L(image, outLeft), b = L(image, outRight), m = L(image, Centre(left, right));
    if (a == 0 || b == 0) return true;  // beside the frame: nothing to tell
    // Both sides lighter (darker when negative) than the middle, the nearer one by a third of the other.
    const std::int64_t near = negative ? (a > b ? a : b) : (a < b ? a : b), far = negative ? (a < b ? a : b) : (a > b ? a : b);
    // With a middle of 50 and sides of 110 and 200, lift is 60 and full 150, which passes as 180
    // >= 150; a side of 90 instead of 110 gives 120 and fails.
    const std::int64_t lift = negative ? m - near : near - m, full = negative ? m - far : far - m;
    if (lift <= 0 || 3 * lift < full) return false;
  }
  return true;
}

bool DynamicFont::CharacterIsI(const GrayImage& image, bool negative, const Region& r) const {
  const Point* c = r.corner;
  if (Length(c[0], c[3]) < Length(c[0], c[1])) return false;
  // A cell over three times as tall as wide holds little but the stroke, so its surroundings are
  // examined. Wider cells are judged by their serifs below.
  if (3 * Length(c[0], c[1]) < Length(c[0], c[3])) return StrokeStandsAlone(image, negative, r);
  const Point sides[2][2] = {{Divide(11, c[0], 1, c[2]), Divide(11, c[3], 1, c[1])},
                             {Divide(11, c[1], 1, c[3]), Divide(11, c[2], 1, c[0])}};
  for (const auto& side : sides) {
    const unsigned x = L(image, side[0]), y = L(image, side[1]), m = L(image, Centre(side[0], side[1]));
    // Along both sides the middle must be no darker than either end (no lighter when negative),
    // because serifs reach the corners while the stem stays clear of the sides.
    if (negative ? (x < m || y < m) : (m < x || m < y)) return false;
  }
  return true;
}

// Decides between '8' (true) and 'B' (false) mainly from the left side, which is straight on a 'B'
// and has a waist on an '8'.
bool DynamicFont::CharacterIs8(const GrayImage& image, bool negative, const Region& r) const {
  Point p[4];
  Inset(r, p);
  if (!IsSymmetry(image, LineSegment{p[0], p[3]}, LineSegment{p[1], p[2]}, 1228)) return false;
  const std::int64_t s = (L(image, Divide(3, p[0], 1, p[3])) + L(image, Divide(1, p[0], 3, p[3]))) & 0xFFFFu;
  std::int64_t e = negative ? 1023 : 0;
  for (int i = 8; i <= 12; ++i) {
    const std::int64_t v = L(image, Divide(i, p[0], 20 - i, p[3]));
    e = negative ? (v < e ? v : e) : (v > e ? v : e);
  }
  // The waist must be over 1.5 times as light as the lobes: quarter points of 80 each give s =
  // 160, so e above 120 means '8'. For negative images it must be under two thirds.
  if (negative ? 6 * e < 2 * s : 3 * s < 4 * e) return true;
  const std::int64_t l = (L(image, p[0]) + L(image, p[3])) & 0xFFFFu, rr = (L(image, p[1]) + L(image, p[2])) & 0xFFFFu;
  if (negative ? rr >= l : rr < l) return true;
  const std::int64_t t = (L(image, Centre(p[0], p[1])) + L(image, Centre(p[3], p[2]))) & 0xFFFFu;
  // A 'B' has inked left corners, so l is small: t = 100, rr = 300, l = 100 gives 700 against 300
  // and stays 'B', while t = 100, rr = 400, l = 380 gives 900 against 1140 and is '8'.
  return negative ? t + 2 * rr >= 3 * l : t + 2 * rr < 3 * l;
}

// Looks for a bright stem at the right of a tall cell, at least 2.5 times as high as wide. Below
// two fifths of the height, the right side must be at least as bright as the left, and in cells up
// to five to one also as the centre.
bool DynamicFont::CharacterIsWhite1(const GrayImage& image, const Region& r) const {
  const Point* c = r.corner;
  const std::int64_t w = Length(c[0], c[1]), h = Length(c[0], c[3]);
  if (2 * h < 5 * w) return false;
  Point u = Divide(7, c[1], 1, c[0]);
  const Point v = Divide(7, c[2], 1, c[3]);
  u = Divide(3, u, 2, v);
  const Point wp = Divide(3, c[0], 2, c[3]);
  const Point e1 = Centre(wp, u), e2 = Centre(c[3], v);
  for (int i = 0; i <= 3; ++i) {
    const Point a = Divide(4 - i, u, i, v), b = Divide(4 - i, wp, i, c[3]);
    if (L(image, a) < L(image, b)) return false;
    if (h <= 5 * w && L(image, a) < L(image, Divide(4 - i, e1, i, e2))) return false;
  }
  return true;
}

// Leaves out the top and bottom fifths and asks for a left-right correlation above about 0.9,
// since the open left side of a '3' breaks the match.
bool DynamicFont::CharacterIsWhite8(const GrayImage& image, const Region& r) const {
  Point p[4];
  Inset(r, p);
  return IsSymmetry(image, LineSegment{Divide(4, p[0], 1, p[3]), Divide(4, p[3], 1, p[0])},
                    LineSegment{Divide(4, p[1], 1, p[2]), Divide(4, p[2], 1, p[1])}, 3686);
}

bool DynamicFont::IsCircle(const GrayImage& image, bool, const Region& r) const {
  Point p[4];
  Inset(r, p);
  // The bottom runs from right to left, so this tests half-turn symmetry: a ring matches itself,
  // while a 'D' pairs its square corner with a round one. Inverting the image leaves the
  // correlation unchanged, so polarity is not needed.
  return IsSymmetry(image, LineSegment{p[0], p[1]}, LineSegment{p[2], p[3]}, 819);
}

bool DynamicFont::RightIsOpen(const GrayImage& image, bool negative, const Region& r) const {
  Point p[4];
  Inset(r, p);
  const unsigned a = L(image, Divide(9, p[1], 1, p[2])), b = L(image, Divide(1, p[1], 9, p[2]));
  const unsigned sum = (a + b) & 0xFFFFu, middle = 2 * L(image, Centre(p[1], p[2]));
  // Open means the middle of the right side is lighter than its ends: ends of 60 and 70 with a
  // middle of 180 give 130 < 360, a 'C'.
  return negative ? sum >= middle : sum < middle;
}

// Correlates five evenly spaced samples, both ends included, along two lines. The threshold is in
// units of 1/4096, so 1228 is about 0.3; q1 = q2 = 1000 with c = 500 gives 2048 and passes that
// limit.
bool DynamicFont::IsSymmetry(const GrayImage& image, const LineSegment& s1, const LineSegment& s2,
                             int threshold) const {
  std::int64_t v1[5], v2[5];
  std::uint32_t sum1 = 0, sum2 = 0;
  for (int i = 0; i < 5; ++i) {
    v1[i] = L(image, Divide(4 - i, s1.start, i, s1.end));
    v2[i] = L(image, Divide(4 - i, s2.start, i, s2.end));
    sum1 += static_cast<std::uint32_t>(v1[i]);
    sum2 += static_cast<std::uint32_t>(v2[i]);
  }
  const std::int64_t m1 = sum1 / 5, m2 = sum2 / 5;
  std::int64_t q1 = 0, q2 = 0, c = 0;
  for (int i = 0; i < 5; ++i) {
    q1 += (v1[i] - m1) * (v1[i] - m1);
    q2 += (v2[i] - m2) * (v2[i] - m2);
    c += (v1[i] - m1) * (v2[i] - m2);
  }
  // Flat lines have no spread; these substitutes avoid a zero root, and c is then 0, so a flat
  // line fails the positive thresholds used here.
  if (q1 == 0) q1 = 1;
  const std::int64_t q = q2 == 0 ? q1 : q1 * q2;
  const std::int64_t root = OcrSquareRoot(q);
  return root != 0 && (c * 4096) / root > threshold;
}

}  // namespace DEC2DZarn
