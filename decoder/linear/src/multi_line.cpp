/*
 * Decodes one bar code from many scan lines at once, so that a pattern damaged on some lines can
 * be outvoted by the others. Start patterns seen on single lines are gathered into blocks, one
 * record per sighting, and a block survives when enough records agree on a value and lie along
 * straight begin and end edges. The symbol's decoder then extends a surviving start block with
 * further blocks and turns them into bars. The region comes from the first and last block's edges
 * crossed with the search region. Records refer to scan lines by index, so the line list must keep
 * its order and length throughout.
 */
#include "linear/multi_line.h"

#include <climits>
#include <initializer_list>

#include "core/binary_heap.h"
#include "core/geometry.h"
#include "linear/bar_code_decoder.h"

namespace DEC2DZarn {

// Once the list is full a new value is dropped without notice, while values already listed go on
// counting.
void VoteList::Add(std::uint32_t value, unsigned n) {
  for (unsigned i = 0; i < size_; ++i) {
    if (entries_[i].value == value) {
      entries_[i].count += n;
      return;
    }
  }
  if (size_ < kCapacity) entries_[size_++] = Entry{value, n};
}

void VoteList::SortByCount() {
  // The smallest count on top: popping all leaves the largest first, equal counts in heap order.
  BinaryHeap<Entry> heap(entries_, size_, [](const Entry* a, const Entry* b) {
    return static_cast<int>(a->count) - static_cast<int>(b->count);
  });
  for (unsigned i = 0; i < size_; ++i) heap.Push();
  for (unsigned i = 0; i < size_; ++i) heap.Pop();
}

// Takes the most voted value of each block as one bar, with zero geometry since a block has no
// single position. The read succeeds at the first block after the opening one that isEnd accepts,
// provided at least `minimum` bars are held. A block without records fails it, as does running out
// of blocks, and `bars` then keeps what was pushed so far.
bool VoteBlocks(const StackInterface<MultiLineBlockData>& blocks, bool (*isEnd)(std::uint32_t, std::uint32_t),
                std::uint32_t first, unsigned minimum, StackInterface<BarSymbol>& bars, unsigned& smallestVote) {
  bars.Clear();
  smallestVote = UINT32_MAX;
  for (const MultiLineBlockData* block = blocks.first; block <= blocks.top; ++block) {
    VoteList votes;
    for (const BlockRecord* r = block->records.first; r <= block->records.top; ++r) votes.Add(r->symbol.value, 1);
    if (votes.Size() == 0) return false;
    votes.SortByCount();
    if (!bars.Push(BarSymbol{votes.Value(0), 0, 0, 0, 0, 0})) return false;
    // The weakest winner measures the whole read: winners with 5, 4 and 7 votes give 4.
    if (votes.Count(0) < smallestVote) smallestVote = votes.Count(0);
    if (bars.Count() >= minimum && block != blocks.first && isEnd(votes.Value(0), first)) return true;
  }
  return false;
}

void MultiLineBlockData::Clear() {
  records.Clear();
  elementWidth = 0;
  beginLine = endLine = contrastLine = Line{};
  contrastOffset = beginOffset = endOffset = 0;
}

// The source must be another block: clearing the records first would empty the source too if both
// were the same object.
void MultiLineBlockData::Copy(const MultiLineBlockData& other) {
  records.Clear();
  for (const BlockRecord* r = other.records.first; r <= other.records.top; ++r) records.PushUnguarded(*r);
  elementWidth = other.elementWidth;
  beginLine = other.beginLine;
  endLine = other.endLine;
  contrastLine = other.contrastLine;
  contrastOffset = other.contrastOffset;
  beginOffset = other.beginOffset;
  endOffset = other.endOffset;
}

// Solves a x + b y + c = 0 for x at y = index, in 64 bits because b times index can exceed 32.
// With a at zero no single x belongs to an index, so the result is 0 and a caller is left with its
// offset alone.
std::int32_t MultiLineBlockData::Estimate(const Line& line, std::int32_t index) {
  if (line.a == 0) return 0;
  const std::int64_t n = -(static_cast<std::int64_t>(line.b) * index + line.c + line.a / 2);
  return static_cast<std::int32_t>(n / line.a);
}

// A measured position wins over the fitted line. The lines are fitted to coordinates reduced by
// the offset, so the offset has to be added back to an estimate.
std::int32_t MultiLineBlockData::GetBeginLineCoord(std::int32_t line) const {
  for (const BlockRecord* r = records.first; r <= records.top; ++r) {
    if (r->line == line) return r->symbol.begin;
  }
  return Estimate(beginLine, line) + beginOffset;
}

std::int32_t MultiLineBlockData::GetEndLineCoord(std::int32_t line) const {
  for (const BlockRecord* r = records.first; r <= records.top; ++r) {
    if (r->line == line) return r->symbol.end;
  }
  return Estimate(endLine, line) + endOffset;
}

std::uint32_t MultiLineBlockData::GetContrast(std::int32_t line) const {
  for (const BlockRecord* r = records.first; r <= records.top; ++r) {
    if (r->line == line) return r->symbol.contrast;
  }
  return static_cast<std::uint32_t>(Estimate(contrastLine, line) + contrastOffset);
}

bool MultiLineBlockData::GetPattern(std::int32_t line, unsigned& pattern) const {
  if (records.IsEmpty()) return false;
  const BlockRecord* best = records.first;
  for (const BlockRecord* r = records.first; r <= records.top; ++r) {
    const std::int64_t d = r->line > line ? r->line - line : line - r->line;
    const std::int64_t bd = best->line > line ? best->line - line : line - best->line;
    if (d < bd) best = r;
  }
  pattern = best->symbol.value;
  return true;
}

// The result is the truncated mean module width of the records that carry the pattern, not a
// minimum: widths 3, 4 and 4 give 3. Without such a record it is 0, which AdjustPart cannot pass.
unsigned MultiLineBlockData::CalcMinElementWidth(unsigned pattern) {
  std::uint64_t sum = 0;
  unsigned n = 0;
  for (const BlockRecord* r = records.first; r <= records.top; ++r) {
    if (r->symbol.value == pattern) sum += r->symbol.moduleWidth, ++n;
  }
  elementWidth = n != 0 ? static_cast<unsigned>(sum / n) : 0;
  return elementWidth;
}

// Neighbouring blocks must have been seen together on at least one scan line, otherwise nothing
// ties them to the same symbol.
bool MultiLineBlockData::CheckPrevBlock(const MultiLineBlockData& previous) const {
  for (const BlockRecord* r = records.first; r <= records.top; ++r) {
    for (const BlockRecord* p = previous.records.first; p <= previous.records.top; ++p) {
      if (r->line == p->line) return true;
    }
  }
  return false;
}

// Needs at least one record, since the last point is addressed as n - 1. The smallest contrast
// becomes the offset, so the fit works on small non-negative values and GetContrast adds it back.
void MultiLineBlockData::CalcContrastLine() {
  contrastOffset = INT32_MAX;
  for (const BlockRecord* r = records.first; r <= records.top; ++r) {
    if (static_cast<std::int32_t>(r->symbol.contrast) < contrastOffset) contrastOffset = static_cast<std::int32_t>(r->symbol.contrast);
  }
  Point points[kRecords];
  unsigned n = 0;
  for (const BlockRecord* r = records.first; r <= records.top; ++r) {
    points[n++] = Point{static_cast<std::int32_t>(r->symbol.contrast) - contrastOffset, r->line};
  }
  auto it = ArrayIterator<const Point>::Forward(points, points + n - 1);
  Geometry::CalcLineX(it, contrastLine, -1);
}

// Cleans a block: finds the winning value, fits the begin and end edges to its records, then keeps
// the records that lie on those edges. With `single` set, a record on the edges with another value
// fails the block; otherwise it stays. A failure can leave the records already filtered, so the
// block should then be discarded.
bool MultiLineBlockData::AdjustPart(const MultiLineBlockData* previous, bool single) {
  if (records.IsEmpty()) return false;
  VoteList votes;
  beginOffset = endOffset = INT32_MAX;
  for (const BlockRecord* r = records.first; r <= records.top; ++r) {
    votes.Add(r->symbol.value, 1);
    if (r->symbol.begin < beginOffset) beginOffset = r->symbol.begin;
    if (r->symbol.end < endOffset) endOffset = r->symbol.end;
  }
  votes.SortByCount();
  const std::uint32_t winner = votes.Value(0);
  Point begins[kRecords], ends[kRecords];
  unsigned n = 0;
  for (const BlockRecord* r = records.first; r <= records.top; ++r) {
    if (r->symbol.value != winner) continue;
    begins[n] = Point{r->symbol.begin - beginOffset, r->line};
    ends[n] = Point{r->symbol.end - endOffset, r->line};
    ++n;
  }
  // The winner needs at least half the records, rounded down, and no fewer than four: 4 of 9 pass,
  // 4 of 10 do not.
  if (n < records.Count() / 2 || n <= 3) return false;
  std::int64_t u = CalcMinElementWidth(winner);
  // Drop the point that lies farthest from the lines through the others while it is a width off.
  for (;;) {
    std::int64_t worst = -1;
    unsigned worstAt = 0;
    // Point k is left out of its own fit, so an outlier cannot pull the line towards itself and
    // hide its error. Begins and ends are judged together, and the worst distance of either
    // decides.
    for (unsigned k = 0; k < n; ++k) {
      for (const Point* list : {begins, ends}) {
        auto it = ArrayIterator<const Point>::Forward(list, list + n - 1);
        Line fit;
        // The coordinate as a function of the line index: a fit that chose its axis by spread would
        // lie almost flat whenever one outlier dominates the spread, and its estimates would remove
        // the good records instead.
        Geometry::CalcLineX(it, fit, static_cast<int>(k));
        if (fit.a == 0) return false;
        std::int64_t d = static_cast<std::int64_t>(Estimate(fit, list[k].y)) - list[k].x;
        if (d < 0) d = -d;
        if (d > worst) worst = d, worstAt = k;
      }
    }
    // The distance must be strictly below one module width. A width of 0 therefore never stops the
    // loop here, and the block fails once fewer than four points are left.
    if (worst < u) break;
    // Both lists lose the same index, because entry k of each must go on describing the same
    // record.
    for (unsigned k = worstAt; k + 1 < n; ++k) begins[k] = begins[k + 1], ends[k] = ends[k + 1];
    if (--n < 4) return false;
  }
  auto bi = ArrayIterator<const Point>::Forward(begins, begins + n - 1);
  auto ei = ArrayIterator<const Point>::Forward(ends, ends + n - 1);
  Geometry::CalcLineX(bi, beginLine, -1);
  Geometry::CalcLineX(ei, endLine, -1);
  u = CalcMinElementWidth(winner);
  // Keep the records on the fitted lines, filtering in place.
  const unsigned total = records.Count();
  // Clearing comes before the test on purpose: GetBeginLineCoord and GetEndLineCoord prefer a
  // stored record, so each record would otherwise be compared with itself and pass at distance 0.
  // The old entries are still readable behind the cleared stack, and a push never lands beyond the
  // entry just copied out.
  records.Clear();
  for (unsigned i = 0; i < total; ++i) {
    const BlockRecord r = records.first[i];
    std::int64_t db = static_cast<std::int64_t>(r.symbol.begin) - GetBeginLineCoord(r.line);
    std::int64_t de = static_cast<std::int64_t>(r.symbol.end) - GetEndLineCoord(r.line);
    if (db < 0) db = -db;
    if (de < 0) de = -de;
    if (db >= u || de >= u) continue;
    if (single && r.symbol.value != winner) return false;
    records.PushUnguarded(r);
  }
  if (records.Count() <= 3) return false;
  CalcContrastLine();
  return previous == nullptr || CheckPrevBlock(*previous);
}

// Groups the start patterns of all lines by decoder, value and direction, and builds one block for
// each new combination. Returns true as soon as the block stack is full, but false when the list
// of distinct patterns overflows, even if blocks were already found.
bool MultiLineDecoder::MakeStartCodeBlock(const ArrayIterator<const LineDecodeData>& lines) {
  distinct_.list.Clear();
  starts_.Clear();
  if (!lines.HasNext()) return false;
  for (ArrayIterator<const LineDecodeData> it = lines; it.HasNext();) {
    const LineDecodeData& line = it.Next();
    for (const StartBarSymbol* s = line.starts.list.first; s <= line.starts.list.top; ++s) {
      if (distinct_.list.IsFull()) return false;
      bool known = false;
      for (StartBarSymbol* d = distinct_.list.first; d <= distinct_.list.top; ++d) {
        if (d->decoder == s->decoder && d->first.value == s->first.value && d->reversed == s->reversed) {
          // The sighting with the highest count represents the pattern; its block was already
          // built at the first sighting and is not rebuilt.
          if (s->count > d->count) *d = *s;
          known = true;
          break;
        }
      }
      if (known) continue;
      distinct_.list.PushUnguarded(*s);
      MultiLineStartBlockData* block = starts_.PushSlot();
      if (block == nullptr) return true;
      block->block.Clear();
      // The index counts every line, including those without a match, so that it can later find
      // the same line in `lines` and in the decoder's line list.
      std::int32_t index = 0;
      for (ArrayIterator<const LineDecodeData> other = lines; other.HasNext(); ++index) {
        const LineDecodeData& o = other.Next();
        for (const StartBarSymbol* r = o.starts.list.first; r <= o.starts.list.top; ++r) {
          if (r->decoder == s->decoder && r->first.value == s->first.value && r->reversed == s->reversed) {
            block->block.records.Push(BlockRecord{r->first, index});
          }
        }
      }
      if (block->block.AdjustForSinglePattern(nullptr)) {
        block->decoder = s->decoder;
        block->inverted = s->inverted;
        block->reversed = s->reversed;
        if (starts_.IsFull()) return true;
      } else {
        // The slot is given back, but the pattern stays in distinct_, so later lines do not try it
        // again.
        starts_.Pop();
      }
    }
  }
  return !starts_.IsEmpty();
}

bool MultiLineDecoder::CalcDecodedRegion(const GrayImage& image, bool reversed,
                                         const ArrayIterator<const LineDecodeData>& lines,
                                         const MultiLineDecodeData& data, const Region& q, Region& out) {
  if (data.blocks.IsEmpty()) return false;
  // The records of the first block give the start points, those of the last block the end points.
  Point startPoints[MultiLineBlockData::kRecords], endPoints[MultiLineBlockData::kRecords];
  unsigned ns = 0, ne = 0;
  const MultiLineBlockData& first = *data.blocks.first;
  const MultiLineBlockData& last = *data.blocks.top;
  for (const BlockRecord* r = first.records.first; r <= first.records.top; ++r) {
    // The record's index is turned back into an element through the iterator's step, which keeps
    // it right for whatever stride or direction the lines were walked in.
    lines.first[r->line * lines.step].line.CalcLineCoordPoint(image, r->symbol.begin, startPoints[ns++]);
  }
  for (const BlockRecord* r = last.records.first; r <= last.records.top; ++r) {
    lines.first[r->line * lines.step].line.CalcLineCoordPoint(image, r->symbol.end, endPoints[ne++]);
  }
  // A line needs two points, so a first or last block with a single record gives no region.
  if (ns < 2 || ne < 2) return false;
  Line top, bottom, startLine, endLine;
  auto si = ArrayIterator<const Point>::Forward(startPoints, startPoints + ns - 1);
  auto ei = ArrayIterator<const Point>::Forward(endPoints, endPoints + ne - 1);
  // Corners come out in reading order: start-top, end-top, end-bottom, start-bottom. For a
  // reversed symbol the first block on the line is its end, so both the edge pair and the top and
  // bottom sides change places.
  if (!reversed) {
    Geometry::CalcLine(q.corner[0], q.corner[1], top);
    Geometry::CalcLine(q.corner[3], q.corner[2], bottom);
    Geometry::CalcLine(si, startLine, -1);
    Geometry::CalcLine(ei, endLine, -1);
  } else {
    Geometry::CalcLine(q.corner[3], q.corner[2], top);
    Geometry::CalcLine(q.corner[0], q.corner[1], bottom);
    Geometry::CalcLine(ei, startLine, -1);
    Geometry::CalcLine(si, endLine, -1);
  }
  return Geometry::CalcCrossPoint(startLine, top, out.corner[0]) && Geometry::CalcCrossPoint(top, endLine, out.corner[1]) &&
         Geometry::CalcCrossPoint(endLine, bottom, out.corner[2]) &&
         Geometry::CalcCrossPoint(bottom, startLine, out.corner[3]);
}

// Returns 1 for the first start block that passes every step and 0 if none does. `data` is reused
// between attempts, so its blocks and bars are cleared for each one.
int MultiLineDecoder::Start(const GrayImage& image, const ArrayIterator<const LineDecodeData>& lines,
                            const Region& region, MultiLineDecodeData& data, DecodedLabel& label) {
  data.lines.Clear();
  data.blocks.Clear();
  data.bars.Clear();
  for (ArrayIterator<const LineDecodeData> it = lines; it.HasNext();) {
    const LineDecodeData& line = it.Next();
    // An empty line still takes a place in the list; skipping it would shift the index of every
    // later line away from the records.
    if (line.elements.IsEmpty()) {
      data.lines.Push(ScanLineIterator::Forward(line.elements.first, line.elements.first));
      data.lines.top->current = data.lines.top->last + 1;  // an empty line: nothing to visit
      continue;
    }
    data.lines.Push(ScanLineIterator::Forward(line.elements.first, line.elements.top));
  }
  if (!MakeStartCodeBlock(lines)) return 0;
  // Blocks are tried from the last one built to the first.
  for (MultiLineStartBlockData* s = starts_.top; s >= starts_.first; --s) {
    data.blocks.Clear();
    data.blocks.PushSlot()->Copy(s->block);
    data.decoder = s->decoder;
    data.reversed = s->reversed;
    data.inverted = s->inverted;
    if (data.decoder == nullptr || !data.decoder->ReadsBlocks()) continue;
    // The decoder gets a copy of the direction, and the later steps use that copy; data.reversed
    // keeps what the start pattern said.
    bool reversed = data.reversed;
    if (!data.decoder->ExecuteBlockBinarization(data.lines, data.blocks, data.inverted, reversed)) continue;
    data.bars.Clear();
    if (!data.decoder->MakeBarSymbolArray(data.blocks, reversed, data.bars, data.votes)) continue;
    label.Reset();
    LabelText text{label.dataStack, 0, 0};
    // Decoded text alone is not enough: fewer than three votes reject the attempt and the next
    // start block gets its turn.
    if (!data.decoder->Start(data.bars, reversed, text) || data.votes < 3) continue;
    if (!CalcDecodedRegion(image, reversed, lines, data, region, label.region)) continue;
    label.SetIdentifier(static_cast<tagSymbology>(text.symbology), text.modifier);
    unsigned modules = 0;
    label.moduleCount = data.decoder->CountModule(data.bars, modules) ? static_cast<std::int32_t>(modules) : 0;
    label.reserved = 0;
    label.negative = data.inverted;
    return 1;
  }
  return 0;
}

}  // namespace DEC2DZarn
