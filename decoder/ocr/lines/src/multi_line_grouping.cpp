/*
 * Arranges two to four separate lines into one layout in reading order. SetRecord flattens a
 * line's segments into one record, giving the spaces positions of their own; SetPattern tries
 * combinations of such records. SetThreeLines builds on SetTwoLines, and SetFourLines on
 * SetThreeLines, placing one more line among those already ordered. The oriented records are kept
 * in copies_, and SetFourLines relies on the horizontal_ that SetThreeLines has just set.
 */
#include "ocr/multi_line_grouping.h"

#include "core/geometry.h"

namespace DEC2DZarn {

namespace {

std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

bool RunsAlongX(const StringLine& l) {
  return Abs(static_cast<std::int64_t>(l.end.y) - l.start.y) < Abs(static_cast<std::int64_t>(l.end.x) - l.start.x);
}

// Inserts a line at index k of the layout.
bool InsertAt(StackInterface<StringLine>& out, unsigned k, const StringLine& line) {
  if (out.IsFull() || k > out.Count()) return false;
  // The push makes room: inserting C at 0 into A, B, the shift gives A, A, B and the last store C,
  // A, B. line must not be an element of out, as the shift would overwrite it.
  out.Push(line);
  for (unsigned i = out.Count() - 1; i > k; --i) out[i] = out[i - 1];
  out[k] = line;
  return true;
}

}  // namespace

bool MultiLineGrouping::SetRecord(StringLineForMultiLine& record, const StackInterface<StringLine>& segments) const {
  const unsigned n = segments.Count();
  if (n == 0 || n > kSegments) return false;
  // One position for each gap between segments: two segments of 5 and 7 characters make 13. These
  // spaces stay in characterCount below.
  unsigned total = n - 1;
  for (unsigned i = 0; i < n; ++i) {
    total += segments[i].characterCount + segments[i].blockCount;
    if (total > kPositions) return false;
  }
  unsigned at = 0, blocks = 0;
  for (unsigned i = 0; i < n; ++i) {
    const StringLine& s = segments[i];
    if (i > 0) {
      if (at >= kPositions || s.centres == nullptr || s.centreCount == 0) return false;
      Geometry::CalcCenterPoint(record.points[at - 1], s.centres[0], record.points[at]);
      record.flags[at++] = 0;
    }
    for (unsigned k = 0; k < s.centreCount; ++k) {
      if (at >= kPositions) return false;
      record.points[at] = s.centres[k];
      const bool block = s.blockFlags != nullptr && k < s.blockFlagCount && s.blockFlags[k];
      record.flags[at++] = block ? 1 : 0;
      blocks += block ? 1u : 0u;
    }
  }
  StringLine& h = record.line;
  h = StringLine{};
  h.start = segments[0].start;
  h.end = segments[n - 1].end;
  h.blockCount = blocks;
  h.characterCount = total - blocks;
  h.startTouchesLarge = segments[0].startTouchesLarge;
  h.endTouchesLarge = segments[n - 1].endTouchesLarge;
  h.centres = record.points;
  h.centreCount = at;
  h.blockFlags = reinterpret_cast<const bool*>(record.flags);
  h.blockFlagCount = at;
  record.count = at;
  return true;
}

// Points and flags swap together, so an index still describes one character, and a second call
// restores the record.
void MultiLineGrouping::Reverce(StringLineForMultiLine& record) {
  StringLine& h = record.line;
  const Point s = h.start;
  h.start = h.end;
  h.end = s;
  const bool t = h.startTouchesLarge;
  h.startTouchesLarge = h.endTouchesLarge;
  h.endTouchesLarge = t;
  const unsigned n = record.count < kPositions ? record.count : kPositions;
  // j is one past the partner, so n = 0 does nothing and an odd count leaves its middle alone: 5
  // swaps 0 with 4 and 1 with 3.
  for (unsigned i = 0, j = n; i + 1 < j; ++i, --j) {
    const Point p = record.points[i];
    record.points[i] = record.points[j - 1];
    record.points[j - 1] = p;
    const std::uint8_t f = record.flags[i];
    record.flags[i] = record.flags[j - 1];
    record.flags[j - 1] = f;
  }
}

// Turns the copy to run left to right, or bottom to top for a steep line; orientation asks for the
// opposite. From (300, 50) to (20, 60) vx is -280, so the copy is reversed unless orientation is
// set.
void MultiLineGrouping::Set(bool orientation, const StringLineForMultiLine& source, StringLineForMultiLine& copy) {
  copy = source;
  std::int64_t vx = static_cast<std::int64_t>(source.line.end.x) - source.line.start.x;
  std::int64_t vy = static_cast<std::int64_t>(source.line.end.y) - source.line.start.y;
  if (orientation) vx = -vx, vy = -vy;
  const bool reverse = Abs(vy) < Abs(vx) ? vx < 0 : vy > 0;
  if (reverse) Reverce(copy);
}

bool MultiLineGrouping::IsTravelDocumentPair(unsigned a, unsigned b) {
  return (a == 44 && b == 44) || (a == 44 && b == 39) || (a == 36 && b == 36) || (a == 39 && b == 44);
}

bool MultiLineGrouping::SetTwoLines(const StringLineForMultiLine& first, const StringLineForMultiLine& second,
                                    bool requireTravelDocument, StackInterface<StringLine>& out, bool& travelDocument,
                                    bool orientation) const {
  // The order of the two is still unknown here, so 39 with 44 passes either way round; the check
  // after ordering settles it.
  travelDocument = IsTravelDocumentPair(first.line.characterCount, second.line.characterCount);
  if (!travelDocument && requireTravelDocument) return false;
  Set(orientation, first, copies_[0]);
  Set(orientation, second, copies_[1]);
  const StringLine& a = copies_[0].line;
  const StringLine& b = copies_[1].line;
  const Region q{{a.start, a.end, b.end, b.start}};
  const Point centre{static_cast<std::int32_t>((static_cast<std::int64_t>(q.corner[0].x) + q.corner[1].x + q.corner[2].x +
                                                q.corner[3].x) / 4),
                     static_cast<std::int32_t>((static_cast<std::int64_t>(q.corner[0].y) + q.corner[1].y + q.corner[2].y +
                                                q.corner[3].y) / 4)};
  // The order rests on this test alone. The corners run start, end, end, start, so exchanging a
  // and b makes them turn the other way.
  const bool firstFirst = Geometry::IsIncluding(q, centre);
  out.Clear();
  out.Push(firstFirst ? a : b);
  out.Push(firstFirst ? b : a);
  const unsigned l1 = out[0].characterCount, l2 = out[1].characterCount;
  // This can clear the flag but not set it: 39 before 44 keeps it, 44 before 39 loses it, and two
  // lines of 20 remain without it.
  if (!(l1 == l2 || (l1 == 39 && l2 == 44))) travelDocument = false;
  return requireTravelDocument ? travelDocument : true;
}

bool MultiLineGrouping::SetThreeLines(const StringLineForMultiLine& first, const StringLineForMultiLine& second,
                                      const StringLineForMultiLine& third, bool requireTravelDocument,
                                      StackInterface<StringLine>& out, bool& travelDocument, bool orientation) const {
  travelDocument = first.line.characterCount == 30 && second.line.characterCount == 30 && third.line.characterCount == 30;
  if (!travelDocument && requireTravelDocument) return false;
  bool pair = false;
  SetTwoLines(first, second, false, out, pair, orientation);
  horizontal_ = RunsAlongX(out[0]);
  StringLineForMultiLine copy;
  Set(orientation, third, copy);
  copies_[2] = copy;
  const StringLine& t = copies_[2].line;
  auto coordinate = [&](const StringLine& l) { return horizontal_ ? l.start.y : l.start.x; };
  const std::int32_t c = coordinate(t), c0 = coordinate(out[0]), c1 = coordinate(out[1]);
  unsigned k;
  // Coordinates rise down the layout when upright: with lines at 100 and 140, a third at 120 goes
  // to index 1 and one at 180 to index 2. With orientation set they fall, so the comparisons turn
  // round.
  if (!orientation) {
    k = c < c0 ? 0 : (c > c1 ? 2 : 1);
  } else {
    k = c >= c0 ? 0 : (c > c1 ? 1 : 2);
  }
  return InsertAt(out, k, t);
}

bool MultiLineGrouping::SetFourLines(const StackInterface<StringLineForMultiLine>& records, StackInterface<StringLine>& out,
                                     bool orientation) const {
  if (records.Count() < 4) return false;
  bool triple = false;
  if (!SetThreeLines(records[0], records[1], records[2], false, out, triple, orientation)) return false;
  Set(orientation, records[3], copies_[3]);
  const StringLine& f = copies_[3].line;
  auto coordinate = [&](const StringLine& l) { return horizontal_ ? l.start.y : l.start.x; };
  const std::int32_t c = coordinate(f), c0 = coordinate(out[0]), c1 = coordinate(out[1]), c2 = coordinate(out[2]);
  unsigned k;
  if (!orientation) {
    // c2 is tested before c1 because a line past c2 is past c1 as well: among 100, 140 and 180, a
    // line at 160 gets index 2 and one at 200 index 3.
    k = c < c0 ? 0 : c > c2 ? 3 : c > c1 ? 2 : 1;
  } else {
    k = c >= c0 ? 0 : c <= c2 ? 3 : c > c1 ? 1 : 2;
  }
  return InsertAt(out, k, f);
}

bool MultiLineGrouping::SetShouldUseGaussian(const StackInterface<StringLine>& lines) {
  if (lines.IsEmpty()) return false;
  std::int64_t sum = 0;
  for (unsigned i = 0; i < lines.Count(); ++i) sum += Geometry::CalcChebyshevDistance(lines[i].start, lines[i].end);
  // True when the mean length per character exceeds 16 pixels, taking the first line's count for
  // the others too: two lines of 44 need a total above 1408.
  return static_cast<std::int64_t>(lines[0].characterCount) * lines.Count() * 16 < sum;
}

bool MultiLineGrouping::SetPattern(const GrayImage&, const StackInterface<StringLineForMultiLine>& set,
                                   unsigned lineCount, bool reversed, bool& zoneFlag, bool& countFlag,
                                   MultiLinePattern& pattern) const {
  if (set.Count() < 2) return false;
  zoneFlag = false;
  countFlag = false;
  // Lines are pushed straight into pattern, so a false return can leave an attempt there;
  // lineCount and gaussian are set only on success.
  auto out = StackInterface<StringLine>::Over(pattern.lines);
  out.Clear();
  bool made = false;
  const unsigned n = set.Count();
  for (unsigned q = 0; q < n && !made; ++q) {
    for (unsigned r = q + 1; r < n && !made; ++r) {
      // When two lines are asked for, the first pair is taken whatever its lengths. Otherwise it
      // must be a travel document pair, and the triples that extend it are tried before the next
      // pair.
      if (SetTwoLines(set[q], set[r], lineCount != 2, out, zoneFlag, reversed)) {
        countFlag = lineCount == 2;
        made = true;
        break;
      }
      for (unsigned s = r + 1; s < n; ++s) {
        if (SetThreeLines(set[q], set[r], set[s], lineCount != 3, out, zoneFlag, reversed)) {
          countFlag = lineCount == 3;
          made = true;
          break;
        }
      }
    }
  }
  // Four records with four lines asked for replace whatever the search above found, hence the
  // clear.
  if (n == 4 && lineCount == 4) {
    out.Clear();
    if (!SetFourLines(set, out, reversed)) return false;
    countFlag = true;
  } else if (!made) {
    return false;
  }
  pattern.lineCount = out.Count();
  pattern.gaussian = SetShouldUseGaussian(out);
  return true;
}

}  // namespace DEC2DZarn
