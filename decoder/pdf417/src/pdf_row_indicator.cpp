// Row-indicator columns: the check of a value against the voted parameters, the cluster order along
// a column, row numbers, the parameter votes and the scan reader.
#include "pdf417/pdf_row_indicator.h"

#include <initializer_list>

namespace DEC2DZarn {

namespace {

// The expected v of a row-indicator value 30 * (row div 3) + v, by side and cluster.
bool Expected(bool rightSide, int cluster, unsigned a, unsigned b, unsigned c, unsigned& v) {
  // Each side carries all three parameters, but in a different cluster, so a single column with
  // readings in all three clusters can supply them. Cluster 3, for example, holds b on the right
  // and c on the left. A cluster other than 0, 3 or 6 returns false and leaves v unset.
  switch (cluster) {
    case 0: v = rightSide ? a : b; return true;
    case 3: v = rightSide ? b : c; return true;
    case 6: v = rightSide ? c : a; return true;
    default: return false;
  }
}

}  // namespace

// Before a vote has set valid there is nothing to compare with, so every value passes, even one
// with an unknown cluster. Afterwards only the remainder counts: with an expected 5, the values 5,
// 35 and 95 all pass, whatever their row group.
bool RowIndicatorColumnData::CheckValue(unsigned value, int cluster) const {
  if (!valid) return true;
  unsigned v = 0;
  if (!Expected(rightSide, cluster, a, b, c, v)) return false;
  return value % 30 == v;
}

// Compacts in place and keeps the order. kept never runs ahead of i, so no element is overwritten
// before it has been read. The leftover tail is popped afterwards.
void RowIndicatorColumnData::DeleteIrregular() {
  if (!valid) return;
  unsigned kept = 0;
  const unsigned n = Count();
  for (unsigned i = 0; i < n; ++i) {
    if (CheckValue(elements[i].value, elements[i].cluster)) elements[kept++] = elements[i];
  }
  while (Count() > kept) elements.Pop();
}

// Counts the changes of row between neighbouring accepted elements, so the column must be sorted
// first: a row met again after another one would be counted twice. Fewer than three elements give
// 0.
unsigned RowIndicatorColumnData::CalcRowCount() const {
  const unsigned n = Count();
  if (n < 3) return 0;
  unsigned rows = 0;
  int previous = -1;
  for (unsigned i = 0; i < n; ++i) {
    const ColumnDataElement& e = elements[i];
    // A rejected element leaves previous alone, so a misread between two readings of the same row
    // does not split that row in two.
    if (!CheckValue(e.value, e.cluster)) continue;
    // A row is a row group and a cluster within it.
    const int key = static_cast<int>(e.value / 30) * 3 + e.cluster / 3;
    // Value 65 in cluster 3 gives 65 / 30 * 3 + 1 = 7. Repeated readings of that row share the key
    // and add nothing.
    if (key != previous) ++rows;
    previous = key;
  }
  return rows;
}

// Finds which position within a row group each cluster takes, and in which direction the column
// runs. The clusters come from the first row group that shows all three, the direction from the
// row groups of the whole column. The elements must already be sorted.
bool RowIndicatorColumnData::CalcMod3OfCluster(Mod3OfCluster& out) const {
  out.Clear();
  unsigned rises = 0, falls = 0;
  int previous = -1, lastPushed = -1;
  for (unsigned i = 0; i < Count(); ++i) {
    const ColumnDataElement& e = elements[i];
    if (!CheckValue(e.value, e.cluster)) continue;
    const int g = e.value / 30;
    // The first accepted element has no predecessor, so it counts as neither a rise nor a fall.
    if (previous >= 0) {
      if (g > previous) ++rises;
      if (g < previous) ++falls;
    }
    previous = g;
    if (out.count < 3) {
      // All three clusters must come from one row group. If the group changes after only two were
      // collected, those two are dropped and collecting starts again with the new group.
      if (lastPushed >= 0 && g != lastPushed) out.Clear();
      out.Push(static_cast<unsigned>(e.cluster));
      lastPushed = g;
    }
  }
  if (out.count < 3) return false;
  // Within a single row group the order of appearance does not tell which way the column runs
  // (an upside-down symbol of up to three rows would number its rows backwards).
  if (rises == 0 && falls == 0) {
    out.Clear();
    return false;
  }
  // The majority decides, so one misread row group does not turn the column round. When most steps
  // fall, the column was read from its last row, and the positions are mirrored: 0 and 2 change
  // places and 1 stays.
  if (rises < falls) {
    for (std::uint8_t& r : out.row) r = static_cast<std::uint8_t>(2 - r);
  }
  return true;
}

// Turns values into row numbers and drops those beyond the end of the symbol. It needs the b and c
// that Vote stored and a complete record. With b = 9 and c = 5 the symbol has 27 + 2 + 1 = 30
// rows.
void RowIndicatorColumnData::SetRowNumber(const Mod3OfCluster& record) {
  const unsigned rows = 3 * b + (c % 3) + 1;
  unsigned kept = 0;
  const unsigned n = Count();
  for (unsigned i = 0; i < n; ++i) {
    ColumnDataElement e = elements[i];
    // Value 65 lies in row group 2, so with position 1 for its cluster it becomes row 7.
    const unsigned row = 3 * (e.value / 30) + record.Of(e.cluster);
    // A misread row group can still have the right remainder and pass CheckValue. In a 30-row
    // symbol, group 10 would give row 30 or more, so it is removed here.
    if (row >= rows) continue;
    // With b at most 29 there are at most 90 rows, so the number fits the signed eight-bit field.
    e.rowNumber = static_cast<std::int8_t>(row);
    elements[kept++] = e;
  }
  while (Count() > kept) elements.Pop();
}

// Adds the weight to an existing key or opens a new entry. Once the table is full, new keys are
// ignored while the known ones go on gaining weight.
void ParameterVoteTable::Push(int k, int w) {
  for (unsigned i = 0; i < count; ++i) {
    if (key[i] == k) {
      weight[i] += w;
      return;
    }
  }
  if (count >= kCapacity) return;
  key[count] = k;
  weight[count] = w;
  ++count;
}

// Needs a clear winner: weights 5 and 4 decide, 5 and 5 do not. On failure, including an empty
// table, out is left as it was.
bool ParameterVoteTable::Decide(unsigned& out) const {
  int best = -1;
  for (unsigned i = 0; i < count; ++i) {
    if (best < 0 || weight[i] > weight[best]) best = static_cast<int>(i);
  }
  // best is tested first because it is still -1 for an empty table and must not be used as an
  // index.
  if (best < 0 || weight[best] <= 0) return false;
  for (unsigned i = 0; i < count; ++i) {
    if (static_cast<int>(i) != best && weight[i] >= weight[best]) return false;
  }
  out = static_cast<unsigned>(key[best]);
  return true;
}

// Must assign side and cluster to a, b and c exactly as Expected does. Otherwise the votes would
// settle one parameter while CheckValue compares the reading with another.
ParameterVoteTable* RowIndicatorVotes::For(bool rightSide, int cluster) {
  switch (cluster) {
    case 0: return rightSide ? &a : &b;
    case 3: return rightSide ? &b : &c;
    case 6: return rightSide ? &c : &a;
    default: return nullptr;
  }
}

// All three tables must have a winner and the combination must be plausible. out is written last,
// so a failed decision leaves the caller's earlier parameters intact.
bool RowIndicatorVotes::Decide(DecodeParameterForPDF& out) const {
  unsigned va = 0, vb = 0, vc = 0;
  if (!a.Decide(va) || !b.Decide(vb) || !c.Decide(vc)) return false;
  DecodeParameterForPDF p;
  p.Set(va, vb, vc);
  if (!p.Plausible()) return false;
  out = p;
  return true;
}

// Called after each pass with the votes gathered so far. It stores the winning parameters in both
// columns and judges each column afresh. It deletes nothing, because a later pass may still change
// the winners and make a rejected element regular again.
bool RowIndicatorReading::Vote(const RowIndicatorVotes& votes, unsigned numerator, unsigned denominator,
                               RowIndicatorColumnData& left, RowIndicatorColumnData& right, bool& leftComplete,
                               bool& rightComplete, Mod3OfCluster& record, DecodeParameterForPDF& parameters) {
  DecodeParameterForPDF p;
  if (!votes.Decide(p)) {
    // Without a decision the columns go back to accepting every value, and neither side counts as
    // complete. record and parameters keep what an earlier call gave them.
    left.valid = right.valid = false;
    leftComplete = rightComplete = false;
    return false;
  }
  parameters = p;
  // The division rounds down: 30 rows at 7/8 need 26 counted rows, at 1/2 they need 15.
  const unsigned threshold = p.rows * numerator / denominator;
  RowIndicatorColumnData* sides[2] = {&left, &right};
  bool* complete[2] = {&leftComplete, &rightComplete};
  for (int s = 0; s < 2; ++s) {
    RowIndicatorColumnData& col = *sides[s];
    col.a = p.a;
    col.b = p.b;
    col.c = p.c;
    // The parameters and valid must be set before the two calculations below, which filter through
    // CheckValue. The sort must come before them too, since both compare neighbouring elements.
    col.valid = true;
    col.Sort();
    Mod3OfCluster m;
    *complete[s] = false;
    // A side whose direction is unknown is never complete, however many rows it shows.
    if (col.CalcMod3OfCluster(m)) {
      *complete[s] = col.CalcRowCount() >= threshold;
      // The right side is handled last, so its record replaces the left one when both are known.
      // If neither is known, the record from an earlier pass stays.
      record = m;
    }
  }
  return true;
}

// Turns the collected readings into numbered rows. Each side is judged on its own, and one usable
// side is enough for success.
bool RowIndicatorReading::Finish(RowIndicatorColumnData& left, RowIndicatorColumnData& right, Mod3OfCluster& record,
                                 const DecodeParameterForPDF& parameters) {
  // No column showed its direction, so clusters 0, 3 and 6 take positions 0, 1 and 2, the order of
  // an upright symbol.
  if (record.count < 3) {
    record.count = 3;
    record.row[0] = 0;
    record.row[1] = 1;
    record.row[2] = 2;
  }
  bool any = false;
  for (RowIndicatorColumnData* col : {&left, &right}) {
    // More than half of the rows must be present: 16 of 30, where Vote with 1/2 is content with
    // 15.
    if (col->valid && parameters.rows / 2 < col->CalcRowCount()) {
      // Irregular values go first, because SetRowNumber turns any value left in the column into a
      // row number without checking its remainder.
      col->DeleteIrregular();
      col->DeleteIrregularWidth();
      col->SetRowNumber(record);
      col->Adjust();
      col->CalcCenterLine();
      any = true;
    } else {
      // The sort type is saved around Empty, so a discarded column keeps the order that Begin gave
      // it.
      const ColumnData::SortType sort = col->sortType;
      col->Empty();
      col->sortType = sort;
    }
  }
  return any && parameters.Plausible();
}

// Resets the outputs before looking at the patterns, so a failed call leaves empty columns rather
// than old readings. Both sides take the same sort type, from the start pattern if there is one,
// so their rows run the same way.
bool RowIndicatorReading::Begin(const StartStopColumnData* start, const StartStopColumnData* stop,
                                RowIndicatorColumnData& left, RowIndicatorColumnData& right, Mod3OfCluster& record) {
  left.Empty();
  right.Empty();
  record.Clear();
  const StartStopColumnData* sortFrom = start != nullptr ? start : stop;
  if (sortFrom == nullptr) return false;
  left.sortType = right.sortType = sortFrom->sortType;
  return true;
}

// The element is kept even if its cluster has no table; only its vote is lost. The vote uses the
// remainder alone, since the quotient by 30 changes from one row group to the next while the
// parameter does not.
void RowIndicatorReading::Append(const ColumnDataElement& e, unsigned weight, RowIndicatorVotes& votes,
                                 RowIndicatorColumnData& out) {
  out.elements.Push(e);
  if (ParameterVoteTable* t = votes.For(out.rightSide, e.cluster)) t->Push(e.value % 30, static_cast<int>(weight));
}

// ---------------------------------------------------------------------------------------------

bool RowIndicatorScanSubroutine::Scan(const GrayImage& image, const Vector& codeVector,
                                      const StartStopColumnData& pattern, bool negative, unsigned variant, bool half,
                                      unsigned lineIndex, RowIndicatorColumnData& out) {
  // The result tells Start whether to go on to the next line of this sequence, not whether a
  // codeword was read. A line inside the image that shows nothing usable still returns true.
  ScanParameter sp;
  if (!pattern.CalcScanParameter(image, codeVector, variant, half, lineIndex, sp)) return false;
  unsigned largest = 0;
  if (!sp.scanLine.Scan(image, *scan_, *buffer_, largest)) return false;
  const StackInterface<ScanElement>& elements = buffer_->elementStack;
  const unsigned n = elements.Count();
  if (n == 0) return !sp.outside;
  const unsigned c = sp.codewordLength;
  PDFPartialScanData window;
  const ArrayIterator<const ScanElement> line{&elements[0], &elements[n - 1], &elements[0], 1};
  // A codeword begins with a bar and ends with a space, so from the stop side the first element
  // has the opposite colour. A negative image swaps colours once more, and the two together cancel
  // out.
  const bool colour = pattern.stop != negative;
  // A negative contrast becomes 0; converted directly to unsigned it would turn into a huge limit.
  const unsigned contrast = sp.expectedContrast > 0 ? static_cast<unsigned>(sp.expectedContrast) : 0u;
  if (!window.Set(line, colour, sp.innerCoord, contrast, 17 * c / 19, 7 * c / 5, 2 * c / 17)) return !sp.outside;
  const std::int64_t span = static_cast<std::int64_t>(window.elements[window.count - 1].end) - window.elements[0].begin;
  // The window must span between two thirds and one and a half codeword lengths. For c = 170 that
  // is 113 to 255.
  if (span < static_cast<std::int64_t>(2 * c / 3) || span > static_cast<std::int64_t>(3 * c / 2)) return !sp.outside;
  const unsigned samples = buffer_->sampleStack.Count();
  for (unsigned i = 0; i < samples; ++i) {
    const PickLineElement& s = buffer_->sampleStack[i];
    samples_[i] = PickLineSample{s.position, static_cast<std::uint16_t>(s.level < 0 ? 0 : s.level)};
  }
  StackInterface<PickLineSample> sampleView = StackInterface<PickLineSample>::Over(samples_, ScanBuffer::kCapacity);
  for (unsigned i = 0; i < samples; ++i) sampleView.PushUnguarded(samples_[i]);
  // Large-module reading from a codeword 25.5 pixels wide on.
  const bool bigger = static_cast<std::int64_t>(Geometry::CalcChebyshevDistance(sp.scanLine.segment)) * 256 * 2 >=
                      static_cast<std::int64_t>(PDFColumn::kNarrowWidth) * 3;
  BarSymbolForPDF symbol;
  unsigned short quality = 0;
  anyRead_ = true;
  if (!window.CalcBarSymbol(sampleView, bigger, pattern.stop, negative, symbol, quality)) return true;
  const std::uint16_t value = PDFCharacterTable::Value(symbol.pattern);
  if (value == PDFCharacterTable::kNone) return true;
  ColumnDataElement e{};
  e.rowNumber = 0;
  e.value = value;
  // Stored in eight bits as a quarter of the contrast, so 1020 and above all become 255.
  e.contrast = static_cast<std::uint8_t>(window.contrast / 4 > 255 ? 255 : window.contrast / 4);
  e.score = quality;
  sp.scanLine.CalcRealLineCoordPoint(image, symbol.begin, 8, e.start);
  sp.scanLine.CalcRealLineCoordPoint(image, symbol.end, 8, e.end);
  e.cluster = static_cast<std::int32_t>(symbol.kind);
  RowIndicatorReading::Append(e, 1, votes_, out);
  return true;
}

// Each pass tries another variant of the scan lines. Elements and votes add up over the passes,
// and reading stops early once each side that exists has at least 7/8 of its rows.
bool RowIndicatorScanSubroutine::Start(const GrayImage& image, const Vector& codeVector,
                                       const StartStopColumnData* start, const StartStopColumnData* stop,
                                       bool negative, RowIndicatorColumnData& left, RowIndicatorColumnData& right,
                                       Mod3OfCluster& record, DecodeParameterForPDF& parameters) {
  if (!RowIndicatorReading::Begin(start, stop, left, right, record)) return false;
  votes_.Clear();
  // A side without a pattern counts as complete, otherwise a symbol with one visible side would
  // run through all the passes.
  bool leftComplete = start == nullptr, rightComplete = stop == nullptr;
  bool voted = false;
  for (unsigned pass = 0; pass < 4; ++pass) {
    bool running[4] = {start != nullptr, start != nullptr, stop != nullptr, stop != nullptr};
    anyRead_ = false;
    bool anyNonzero = false;
    for (unsigned k = 0; k < kMaxLines && (running[0] || running[1] || running[2] || running[3]); ++k) {
      // Combinations 0 and 1 follow the start pattern, 2 and 3 the stop pattern, and the low bit
      // selects the half step. They advance together line by line, and each one ends by itself at
      // its first failed line.
      for (int combo = 0; combo < 4; ++combo) {
        if (!running[combo]) continue;
        const bool isLeft = combo < 2;
        const bool ok = Scan(image, codeVector, isLeft ? *start : *stop, negative, pass, (combo & 1) != 0, k,
                             isLeft ? left : right);
        if (ok) {
          anyNonzero = true;
        } else {
          running[combo] = false;
        }
      }
    }
    bool lc = false, rc = false;
    voted = RowIndicatorReading::Vote(votes_, 7, 8, left, right, lc, rc, record, parameters);
    if (voted) {
      leftComplete = start == nullptr || lc;
      rightComplete = stop == nullptr || rc;
      if (leftComplete && rightComplete) break;
    }
    if (!anyNonzero) break;
  }
  if (!voted) return false;
  return RowIndicatorReading::Finish(left, right, record, parameters);
}

}  // namespace DEC2DZarn

namespace DEC2DZarn {

// Works outwards in two steps: the pattern's edges are fitted first, then the neighbouring
// indicator column is found from them along codeVector. The second step reads the patternColumn
// filled by the first.
bool RowIndicatorPickSubroutine::Locate(const GrayImage& image, const Vector& codeVector,
                                        const StartStopColumnData& pattern, bool rightSide, bool negative,
                                        PDFColumn& patternColumn, PDFColumn& column) const {
  // Edges in symbol order (first edge on the left): the stop column's elements run from the right.
  if (!columns_->Start(image, pattern, 0, rightSide, patternColumn)) return false;
  return columns_->Start(image, patternColumn, codeVector, 5, negative, rightSide, column);
}

bool RowIndicatorPickSubroutine::Register(const ColumnData& picked, RowIndicatorColumnData& out) {
  for (unsigned i = 0; i < picked.Count(); ++i) {
    const ColumnDataElement& e = picked[i];
    out.elements.Push(e);
    ParameterVoteTable* t = votes_.For(out.rightSide, e.cluster);
    if (t == nullptr) return false;
    // Weighting by score lets one confident reading outvote several weak ones, unlike the scan
    // reader, where each reading counts 1.
    t->Push(e.value % 30, e.score);
  }
  return true;
}

bool RowIndicatorPickSubroutine::Scan(const GrayImage& image, const Vector& codeVector,
                                      const StartStopColumnData& pattern, const PDFColumn* column, bool negative,
                                      bool rightSide, unsigned variant, bool half, unsigned lineIndex,
                                      RowIndicatorColumnData& out) {
  // A column that was not located ends its line sequence at once.
  if (column == nullptr) return false;
  Line line;
  if (!pattern.CalcScanLine(image, codeVector, variant, half, lineIndex, line)) return false;
  unsigned t = 0, row = 0;
  bool outside = false;
  if (!pattern.CalcPickParameter(image, line, t, row, outside)) return false;
  LineSegment cell;
  // The cell is the stretch of the line between the column's two edges; if either crossing cannot
  // be found there is nothing to read.
  if (!Geometry::CalcCrossPoint(line, column->firstEdge, cell.start) ||
      !Geometry::CalcCrossPoint(line, column->secondEdge, cell.end)) {
    return false;
  }
  PDFCharacterWithScore character{};
  int cluster = -1;
  std::uint16_t contrast = 0;
  if (!cells_->Start(image, cell, !column->narrow, t, negative, true, 16, character, cluster, contrast)) {
    return !outside;
  }
  // Partly outside the image, a reading needs at least a third of the expected contrast: with t =
  // 90, at least 30.
  if (outside && 3u * contrast < t) return false;
  // The cell is read in symbol order, but elements of the right column are stored from the right,
  // so the ends are swapped only after reading.
  if (rightSide) {
    const Point p = cell.start;
    cell.start = cell.end;
    cell.end = p;
  }
  ColumnDataElement e{};
  e.rowNumber = 0;
  e.value = character.value;
  e.contrast = static_cast<std::uint8_t>(contrast / 4 > 255 ? 255 : contrast / 4);
  e.score = character.score;
  e.start = cell.start;
  e.end = cell.end;
  e.cluster = cluster;
  RowIndicatorReading::Append(e, character.score, votes_, out);
  return true;
}

// Locates the indicator columns once, picks whole columns in up to four passes, and then reads
// single lines for sides that are still incomplete. All stages share the same votes.
bool RowIndicatorPickSubroutine::Start(const GrayImage& image, const Vector& codeVector,
                                       const StartStopColumnData* start, const StartStopColumnData* stop,
                                       bool negative, RowIndicatorColumnData& left, RowIndicatorColumnData& right,
                                       Mod3OfCluster& record, DecodeParameterForPDF& parameters) {
  if (!RowIndicatorReading::Begin(start, stop, left, right, record)) return false;
  const StartStopColumnData* patterns[2] = {start, stop};
  RowIndicatorColumnData* outputs[2] = {&left, &right};
  PDFColumn* patternColumns[2] = {&leftPattern_, &rightPattern_};
  PDFColumn* riColumns[2] = {&leftColumn_, &rightColumn_};
  bool located[2] = {false, false};
  for (int s = 0; s < 2; ++s) {
    located[s] = patterns[s] != nullptr &&
                 Locate(image, codeVector, *patterns[s], s == 1, negative, *patternColumns[s], *riColumns[s]);
  }
  votes_.Clear();
  bool complete[2] = {false, false};
  bool voted = false;
  for (unsigned pass = 0; pass < 4; ++pass) {
    for (int s = 0; s < 2; ++s) {
      if (!located[s] || complete[s]) continue;
      const StartStopColumnData& pattern = *patterns[s];
      const PDFColumn& ri = *riColumns[s];
      RegionBorderLine border;
      Point top, bottom;
      const ColumnDataElement& f = pattern[0];
      // The pattern must hold at least one element here, as Count() - 1 would wrap round for an
      // empty one.
      const ColumnDataElement& l = pattern[pattern.Count() - 1];
      Geometry::CalcCenterPoint(f.start, f.end, top);
      Geometry::CalcCenterPoint(l.start, l.end, bottom);
      // The borders go round the area: the top through the first pattern element, the column's
      // second edge, the bottom through the last element, then the first edge. Top and bottom both
      // run along codeVector.
      Geometry::CalcLine(top, Point{top.x + codeVector.x, top.y + codeVector.y}, border.line[0]);
      Geometry::CalcLine(bottom, Point{bottom.x + codeVector.x, bottom.y + codeVector.y}, border.line[2]);
      border.line[1] = ri.secondEdge;
      border.line[3] = ri.firstEdge;
      // Only the working column is emptied for each pick; what it yields is added to the output,
      // which grows from pass to pass.
      working_.Empty(17);
      if (pick_->Start(image, nullptr, 3, pattern, border, pass < 2 ? 16 : 4, negative, s == 1, (pass & 1u) != 0, 0,
                       0, !ri.narrow, working_)) {
        Register(working_, *outputs[s]);
      }
    }
    // Voting waits until both sides have been picked, since left and right feed the same three
    // tables. The first pass asks for 7/8 of the rows, later ones for half.
    voted = RowIndicatorReading::Vote(votes_, pass == 0 ? 7 : 1, pass == 0 ? 8 : 2, left, right, complete[0],
                                      complete[1], record, parameters);
    if (!voted) complete[0] = complete[1] = false;
  }
  for (unsigned j = 0; j < 4; ++j) {
    bool wanted[2];
    for (int s = 0; s < 2; ++s) wanted[s] = patterns[s] != nullptr && !complete[s];
    // When picking has completed every existing side, this leaves at once and the last vote
    // stands.
    if (!wanted[0] && !wanted[1]) break;
    bool running[4] = {wanted[0], wanted[0], wanted[1], wanted[1]};
    bool anyNonzero = false;
    for (unsigned k = 0; k < kMaxLines && (running[0] || running[1] || running[2] || running[3]); ++k) {
      for (int combo = 0; combo < 4; ++combo) {
        if (!running[combo]) continue;
        const int s = combo / 2;
        if (Scan(image, codeVector, *patterns[s], located[s] ? riColumns[s] : nullptr, negative, s == 1, j,
                 (combo & 1) != 0, k, *outputs[s])) {
          anyNonzero = true;
        } else {
          running[combo] = false;
        }
      }
    }
    voted = RowIndicatorReading::Vote(votes_, 1, 2, left, right, complete[0], complete[1], record, parameters);
    if (!anyNonzero) break;
  }
  if (!voted) return false;
  return RowIndicatorReading::Finish(left, right, record, parameters);
}

}  // namespace DEC2DZarn
