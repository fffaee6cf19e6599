/*
 * Turns the regions of a text line into characters: neighbouring regions are joined into ever
 * wider composites, each is read with the slot's dynamic font, and overlapping readings compete
 * for one cell of the result. In smart mode the walk reads with the union of all positions'
 * characters and keeps each cell's font candidates; a second pass then rescores runs of cells
 * against the lists of their positions, the accepted lengths and the formats. Both passes share
 * the work tables in t_, where entry k of candidateLists must belong to cell k of the result.
 * Spaces are inserted last.
 */
#include "ocr/character_reading.h"

#include "core/binary_heap.h"
#include "core/dec_math.h"
#include "core/geometry.h"
#include "ocr/document_format.h"

namespace DEC2DZarn {

namespace {

// Written as a difference because the literal 2147483648 does not fit an int.
constexpr std::int32_t kMinInt = -2147483647 - 1;
constexpr std::int32_t kMaxInt = 2147483647;
// Correlations are in units of 1/65536: 0.6 * 65536 = 39321.6, cut to 39321. An unknown therefore
// also displaces an overlapping reading with a lower correlation.
constexpr int kUnknownCorrelation = 39321;  // 0.6
constexpr int kMaxPieces = 8;               // regions in one composite
constexpr std::int64_t kTouchingGap = 0;  // regions with no gap between them are pieces of one outline

// Characters a lone upright stem can be read as; ReadCharacters lets a wider composite replace
// such a cell even at a lower correlation.
bool IsStroke(char c) { return c == '1' || c == 'I' || c == 'l' || c == '|'; }

using Cell = StringSearcherRecords::CharacterAndRegionAndRange;

// The kinds CheckSize holds to one common height. J, Q, small letters and marks are neither
// measured nor used as the measure.
bool IsSizedKind(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z' && c != 'J' && c != 'Q'); }

std::int64_t HeightOf(const Cell& c) { return static_cast<std::int64_t>(c.across.last) - c.across.first; }

}  // namespace

// A list of fixed lengths overrides min and max altogether; at most 16 entries are looked at.
// Without one, max always binds, so a max of 0 accepts only an empty reading, while a min of 0
// sets no lower bound.
bool CharacterReading::LengthChecker::Accepts(unsigned n) const {
  if (count != 0) {
    const unsigned k = count < 16 ? count : 16;
    for (unsigned i = 0; i < k; ++i) {
      if (fix[i] == n) return true;
    }
    return false;
  }
  return n <= max && (min == 0 || n >= min);
}

// Positions past the last entry reuse the last one: with 3 entries, position 7 gets entry 2. With
// no entries the result is a static empty list, so the returned reference stays valid.
const CharacterReading::CharacterList& CharacterReading::EntryAt(const CharacterLists& lists, unsigned j) {
  static const CharacterList kNone{};
  const unsigned n = lists.count < 64 ? lists.count : 64;
  if (n == 0) return kNone;
  return lists.elements[j < n ? j : n - 1];
}

// The union starts with a space, so IsSupportUnknown holds for it whatever the slot's own lists
// say; ReadCharacters has to restrict unknowns in smart mode for that reason.
bool CharacterReading::CalcCompositeCharacterList(const CharacterLists& lists, CharacterList& out) {
  out.count = 0;
  out.codes[out.count++] = ' ';
  const unsigned n = lists.count < 64 ? lists.count : 64;
  for (unsigned i = 0; i < n; ++i) {
    const CharacterList& entry = lists.elements[i];
    const unsigned m = entry.count < 64 ? entry.count : 64;
    for (unsigned j = 0; j < m; ++j) {
      const unsigned code = entry.codes[j] & 0xFFu;
      bool known = false;
      for (unsigned k = 0; k < out.count && !known; ++k) known = (out.codes[k] & 0xFFu) == code;
      if (known) continue;
      if (out.count >= 64) return true;  // the list holds 64: the first 64 distinct characters
      out.codes[out.count++] = code;
    }
  }
  return true;
}

// A space in a position's list is the sign that the unknown character may stand there; only the
// low byte of a code counts.
bool CharacterReading::IsSupportUnknown(const CharacterList& set) {
  const unsigned n = set.count < 64 ? set.count : 64;
  for (unsigned i = 0; i < n; ++i) {
    if ((set.codes[i] & 0xFFu) == ' ') return true;
  }
  return false;
}

// Copies the bare characters into a bounded buffer for the template test; cells beyond kPositions
// do not take part.
bool CharacterReading::CheckFormatPart(const CharacterList& format, const Result& characters) {
  char text[kPositions];
  const unsigned n = characters.Count() < kPositions ? characters.Count() : kPositions;
  for (unsigned i = 0; i < n; ++i) text[i] = characters[i].character;
  const unsigned count = format.count < 64 ? format.count : 64;
  return document_format::CheckFormatPart(format.codes, count, text, n);
}

// One matching template is enough. An empty format list matches nothing, so callers ask only when
// the format list is enabled.
int CharacterReading::CheckFormat(const CharacterLists& formats, const Result& characters) {
  const unsigned n = formats.count < 64 ? formats.count : 64;
  for (unsigned i = 0; i < n; ++i) {
    if (CheckFormatPart(formats.elements[i], characters)) return 1;
  }
  return 0;
}

// Compares heights with the median cell's. The cells are sorted in place and must be back in
// reading order on return, since SmartRead copies the run afterwards and goes on extending it.
bool CharacterReading::CheckSize(Result& characters) {
  const unsigned n = characters.Count();
  if (n == 0) return true;
  auto byHeight = [](const Cell* a, const Cell* b) {
    const std::int64_t ha = HeightOf(*a), hb = HeightOf(*b);
    return ha > hb ? -1 : (ha < hb ? 1 : 0);
  };
  // Has to be noted before the height sort destroys the order; a single cell counts as ascending.
  const bool ascending = characters[n - 1].along.first >= characters[0].along.first;
  HeapSortInPlace(characters.first, n, byHeight);
  const Cell& median = characters[n / 2];
  const std::int64_t m = HeightOf(median);
  bool ok = true;
  // When the median cell is of another kind there is no measure, and the run passes.
  if (IsSizedKind(median.character)) {
    for (unsigned i = 0; i < n && ok; ++i) {
      if (!IsSizedKind(characters[i].character)) continue;
      const std::int64_t height = HeightOf(characters[i]);
      // Both bounds are strict: with a median of 2560 (10 pixels), heights from 2049 to 3199 pass,
      // while 2048 and 3200 fail.
      ok = m * 100 < 125 * height && height * 100 < 125 * m;
    }
  }
  auto up = [](const Cell* a, const Cell* b) {
    return a->along.first > b->along.first ? -1 : (a->along.first < b->along.first ? 1 : 0);
  };
  auto down = [](const Cell* a, const Cell* b) {
    return a->along.first < b->along.first ? -1 : (a->along.first > b->along.first ? 1 : 0);
  };
  // Back in reading order, which runs the other way when the first cell lay after the last.
  if (ascending) {
    HeapSortInPlace(characters.first, n, up);
  } else {
    HeapSortInPlace(characters.first, n, down);
  }
  return ok;
}

// Tries every start i and every end k in the cells read so far. Positions count from the start of
// the run, so the same cell can be read with another list in each run. The result is replaced only
// when some run is accepted; otherwise it is left as it was and the answer is false.
bool CharacterReading::SmartRead(const GrayImage& image, bool negative, int h, const SlotReading& slot,
                                 const DynamicFont& font, int seedPos, Result& result) const {
  (void)h;
  Result& run = t_.smartRun;
  Result& best = t_.smartBestRun;
  best.Clear();
  bool found = false;
  // With these open bounds the first run of acceptable size wins by its score, as its end lies
  // strictly between them.
  std::int64_t bestFirst = kMinInt, bestLast = kMaxInt, bestScore = kMinInt;
  const std::int64_t M = seedPos;
  const unsigned n = result.Count();
  for (unsigned i = 0; i < n; ++i) {
    run.Clear();
    std::int64_t score = 0;
    for (unsigned k = i; k < n; ++k) {
      const CharacterList& set = EntryAt(*slot.characterList, k - i);
      char c = 0;
      int r = 0;
      const StackInterface<CharacterAndCorrelation>& scored = t_.candidateLists[k].candidates;
      if (!font.Start(image, negative, result[k].region, set, scored, c, r)) {
        // No longer run from this start can succeed either, as it would hold the same unreadable
        // cell.
        if (!IsSupportUnknown(set)) break;
        c = slot.unknownCharacter;
        r = kUnknownCorrelation;
      }
      Cell cell = result[k];
      cell.character = c;
      cell.correlation = r;
      if (!run.Push(cell)) break;
      const RealNumber<long long, 32u> v{static_cast<long long>(r) << 16};
      score = (score + DecMath::ASin(v).value) % 512;
      // A run that is too short or matches no template yet may still do so with more cells, so it
      // is extended rather than dropped.
      if (!slot.length.Accepts(run.Count())) continue;
      if (slot.enableFormatList && !CheckFormat(*slot.formatList, run)) continue;
      const std::int64_t e = run[0].along.first, last = run.Top().along.last;
      const bool sizeOk = CheckSize(run);
      // A run over the seed beats the best one whatever its score, unless it ends strictly inside
      // the best one's span. With the seed at 3000 and the best run at 1000 to 5000, a run from
      // 500 to 6000 replaces it, but one from 500 to 4000 needs a higher score.
      const bool holdsSeed = e <= M && M <= last && !(bestFirst < last && last < bestLast);
      if (sizeOk && (score > bestScore || holdsSeed)) {
        best.Clear();
        for (unsigned j = 0; j < run.Count(); ++j) best.Push(run[j]);
        bestFirst = e;
        bestLast = last;
        bestScore = score;
        found = true;
      }
    }
  }
  if (!found) return false;
  result.Clear();
  for (unsigned j = 0; j < best.Count(); ++j) result.Push(best[j]);
  return true;
}

// Walks the regions in reading order with s as the first region of a composite and t as its last.
// Regions may be halved in the caller's table on the way, so the table can come back longer. On
// false the result may hold a partial reading and must not be used.
bool CharacterReading::ReadCharacters(const GrayImage& image, int seedPos, bool reverse, bool vertical,
                                      bool negative, const Line& line, int h, const SlotReading& slot,
                                      const Points& points, Regions& regions, const DynamicFont& font,
                                      const Point& seedCell, Result& result) const {
  (void)seedCell;
  result.Clear();
  t_.candidateLists.Clear();
  CharacterList composite{};
  if (slot.smart) CalcCompositeCharacterList(*slot.characterList, composite);
  // The frame less one pixel on each border, in 1/256 pixel. A composite reaching outside it ends
  // the whole reading.
  const Rectangle inside{256, 256, (static_cast<std::int32_t>(image.width) - 1) * 256,
                         (static_cast<std::int32_t>(image.height) - 1) * 256};
  // Reading order: positions grow forward, shrink in reverse.
  auto startOf = [reverse](std::int64_t first, std::int64_t last) { return reverse ? -last : first; };
  // Negating and swapping the ends lets the same comparisons serve both directions: in reverse,
  // cells 1000 to 1500 and then 400 to 900 become -1500 to -1000 and -900 to -400, again in
  // growing order.
  auto endOf = [reverse](std::int64_t first, std::int64_t last) { return reverse ? -first : last; };
  unsigned position = 0;
  bool firstNeeded = true, previousNeeded = false, previousCharacter = false, previousYielded = true;
  int halvedEnd = -1;  // regions up to here in reading order are halves: not halved again
  for (int s = 0; s < static_cast<int>(regions.Count());) {
    const int n = static_cast<int>(regions.Count());
    const unsigned index = static_cast<unsigned>(reverse ? n - 1 - s : s);
    const RegionAndRange& region = regions[index];
    // The last cell already reaches into this region, so it opens no new position. It is still
    // read, as a composite starting here may beat that cell.
    const bool covered = !result.IsEmpty() && endOf(result.Top().firstAlong, result.Top().lastAlong) >
                                                  startOf(region.firstAlong, region.lastAlong);
    const bool needs = !covered;
    const unsigned positionBefore = position;
    const bool firstBefore = firstNeeded;
    if (needs) {
      // A region marked as a character that gave no cell fails the reading only once another
      // uncovered region follows; an unread one at the end of the line is just left out.
      if (previousNeeded && previousCharacter && !previousYielded) return false;
      if (!firstNeeded) ++position;
      firstNeeded = false;
    }
    const CharacterList& allowed = slot.smart ? composite : EntryAt(*slot.characterList, position);
    bool yielded = false;
    bool strokeFromS = false;  // the top cell is a stroke read from region s alone, in this pass
    bool touching = true;      // regions s..t follow each other without a gap: one outline
    for (int t = s; t < n; ++t) {
      if (t > s) {
        const RegionAndRange& a = regions[static_cast<unsigned>(reverse ? n - t : t - 1)];
        const RegionAndRange& b = regions[static_cast<unsigned>(reverse ? n - 1 - t : t)];
        const std::int64_t gap = reverse ? static_cast<std::int64_t>(a.along.first) - b.along.last
                                         : static_cast<std::int64_t>(b.along.first) - a.along.last;
        touching = touching && gap <= kTouchingGap;
      }
      BasicRegionAndRange cell{}, alt{};
      if (!CharacterRegions::CalcCompositeCharacterRegion(reverse, vertical, line, slot.minChar, h, regions, s, t, cell,
                                                          alt)) {
        continue;
      }
      const std::int64_t width = static_cast<std::int64_t>(cell.along.last) - cell.along.first;
      const std::int64_t height = static_cast<std::int64_t>(cell.across.last) - cell.across.first;
      // A character is broken into a few pieces at most, and none is wider than the width limit of
      // the search height: composites beyond either end. Small marks are not held to their own
      // height, so without this every run of fragments would be read to the end of the line.
      if (t - s >= kMaxPieces || (t != s && width * 100 > static_cast<std::int64_t>(h) * slot.maxWidth)) break;
      bool smallMark = false;
      if (CharacterRegions::JudgeRange(slot.minChar, h, cell.along, cell.across)) {
        if (t != s && width * 100 > height * slot.maxWidth) break;
      } else {
        // Joining more regions cannot make a cell that is too big smaller, so the composites end
        // here; one that is too small goes on and may grow into a character.
        if (CharacterRegions::JudgeBiggerHeight(h, cell.along, cell.across)) break;
        if (!slot.small) continue;
        smallMark = true;
      }
      // The second extent is read only when it differs along the line. Both readings overlap, so
      // the better one normally keeps the cell.
      const bool differs = alt.along.first != cell.along.first || alt.along.last != cell.along.last;
      for (int k = 0; k < (differs ? 2 : 1); ++k) {
        const BasicRegionAndRange& c = k == 0 ? cell : alt;
        if (!Geometry::IsIncluding(inside, c.region)) return false;
        char ch = 0;
        int r = 0;
        bool ok;
        if (slot.smart) {
          ok = font.Start(image, negative, c.region, allowed, t_.fontCandidates) &&
               CharacterAndCorrelation::GetMaxCorrelation(
                   VirtualArray<CharacterAndCorrelation>{t_.fontCandidates.first, t_.fontCandidates.Count()}, ch, r);
        } else {
          ok = font.Start(image, negative, c.region, allowed, ch, r);
        }
        // A cell below character size counts only as one of these three marks; it never becomes an
        // unknown character.
        if (smallMark && !(ok && (ch == '*' || ch == '+' || ch == '-'))) continue;
        if (!ok) {
          // In smart mode the allowed set always holds a space, so a lone region is not made
          // unknown here. It stays unread and can still be joined with its neighbours or halved
          // below.
          if (IsSupportUnknown(allowed) && (!slot.smart || t > s)) {
            ch = slot.unknownCharacter;
            r = kUnknownCorrelation;
            if (slot.smart) t_.fontCandidates.Clear();
          } else {
            continue;
          }
        }
        const Cell read{ch, r, c.region, c.across, c.along, c.firstAlong, c.lastAlong};
        unsigned slotIndex;
        if (!result.IsEmpty() &&
            startOf(read.along.first, read.along.last) < endOf(result.Top().along.first, result.Top().along.last)) {
          // A stem read alone as 1 or I gives way to the whole outline it belongs to when that
          // reads as a character (an E or F whose arms fell into a region of their own).
          // The rest must be as wide as an arm: a second bar beside a first is no part of it.
          const std::int64_t rest = endOf(read.along.first, read.along.last) -
                                    endOf(result.Top().along.first, result.Top().along.last);
          // The added part must be wider than a quarter of the search height: at h = 5120 (20
          // pixels), more than 1280, or 5 pixels.
          const bool whole = strokeFromS && t > s && touching && 4 * rest > h;
          if (r <= result.Top().correlation && !whole) continue;
          // A read that begins well inside the cell it would replace leaves that cell's first
          // part unread (an E read with the F after it as one U, then the F alone): no reading.
          if (4 * (startOf(read.along.first, read.along.last) -
                   startOf(result.Top().along.first, result.Top().along.last)) > h) {
            return false;
          }
          result.Top() = read;
          slotIndex = result.Count() - 1;
        } else {
          if (!result.Push(read)) return false;
          slotIndex = result.Count() - 1;
        }
        yielded = true;
        strokeFromS = t == s && IsStroke(ch);
        // SmartRead looks candidates up by cell index, so the list must end with exactly one entry
        // per cell, and a replaced cell must take over the candidates of its new reading.
        if (slot.smart) {
          // The cell's candidates, kept beside it for the smart run.
          while (t_.candidateLists.Count() <= slotIndex) {
            const unsigned i = t_.candidateLists.Count();
            if (!t_.candidateLists.Push(Tables::CharacterReadingData{t_.CandidateBlock(i)})) return false;
          }
          StackInterface<CharacterAndCorrelation>& kept = t_.candidateLists[slotIndex].candidates;
          kept = t_.CandidateBlock(slotIndex);
          for (unsigned i = 0; i < t_.fontCandidates.Count(); ++i) kept.Push(t_.fontCandidates[i]);
          while (t_.candidateLists.Count() > slotIndex + 1) t_.candidateLists.Pop();
        }
      }
    }
    // Only a region that opened a position and gave nothing is halved, and s is then read again
    // without advancing.
    if (needs && !yielded && s > halvedEnd) {
      RegionAndRange first{}, second{};
      if (!regions.IsFull() &&
          CharacterRegions::SplitRegionToHalf(image, vertical, negative, h, line, region, points, slot.maxWidth, first,
                                              second)) {
        // region refers into the table, so its values are copied before the shift below overwrites
        // it.
        first.character = region.character;
        second.character = region.character;
        first.normalHeight = second.normalHeight = region.normalHeight;
        regions.Advance();
        for (unsigned i = regions.Count() - 1; i > index + 1; --i) regions[i] = regions[i - 1];
        // The halves lie in table order. In reverse the count has grown by one, so the same s now
        // names the entry at index + 1, the half that is read first.
        regions[index] = first;
        regions[index + 1] = second;
        // Halving at s = 3 sets this to 4, so neither half is split again and the loop must end.
        halvedEnd = s + 1;
        position = positionBefore;  // the first half is read as this position again
        firstNeeded = firstBefore;
        continue;
      }
    }
    if (needs) {
      previousNeeded = true;
      previousCharacter = region.character != 0;
      previousYielded = yielded;
    }
    ++s;
  }
  if (slot.smart && !SmartRead(image, negative, h, slot, font, seedPos, result)) return false;
  if (result.IsEmpty()) return false;
  // Spaces come after the smart run, so the lengths and templates tested there do not count them.
  if (slot.insertSpace) {
    unsigned spaces = 0;
    const unsigned n = result.Count();
    auto gapAfter = [&](unsigned i) {
      const Cell& a = result[i];
      const Cell& b = result[i + 1];
      return reverse ? static_cast<std::int64_t>(a.along.first) - b.along.last
                     : static_cast<std::int64_t>(b.along.first) - a.along.last;
    };
    for (unsigned i = 0; i + 1 < n; ++i) spaces += gapAfter(i) > slot.spaceDistance ? 1 : 0;
    // Checked before the table grows, so a line with too many spaces is refused before any cell
    // moves.
    if (n + spaces > result.Capacity()) return false;
    for (unsigned i = 0; i < spaces; ++i) result.Advance();
    // From the back, each cell moved up by the spaces before it.
    unsigned to = n + spaces;
    // Going backwards, writes never land below i, so the gap before cell i is still measured on
    // unmoved cells. With three cells and a wide gap after the first, cell 2 goes to 3, cell 1 to
    // 2, and the space to 1.
    for (unsigned i = n; i-- > 0;) {
      result[--to] = result[i];
      if (i > 0 && gapAfter(i - 1) > slot.spaceDistance) {
        const Cell& a = result[i - 1];
        const Cell& b = result[to];
        Cell space{};
        space.character = slot.spaceCharacter;
        space.correlation = 65536;
        // The space fills the gap: its corners are taken from the facing sides of both neighbours,
        // and its extent across is the mean of theirs.
        space.region = Region{{a.region.corner[1], a.region.corner[2], b.region.corner[3], b.region.corner[0]}};
        space.across = Range{static_cast<std::int32_t>((static_cast<std::int64_t>(a.across.first) + b.across.first) / 2),
                             static_cast<std::int32_t>((static_cast<std::int64_t>(a.across.last) + b.across.last) / 2)};
        // In reverse the later cell lies lower along the line, so the ends are swapped to keep
        // first below last.
        space.along = reverse ? Range{b.along.last, a.along.first} : Range{a.along.last, b.along.first};
        space.firstAlong = space.along.first;
        space.lastAlong = space.along.last;
        result[--to] = space;
      }
    }
  }
  return true;
}

}  // namespace DEC2DZarn
