// Sampled scan lines of the PDF417 family, the start/stop pattern search along one line and the
// tracking of each pattern up and down the symbol into a column.
#include "pdf417/pdf_finder.h"

#include "core/binary_heap.h"
#include "core/dec_math.h"

namespace DEC2DZarn {

namespace {

constexpr int kFinderWindowMode = 1;
// Tracking probes of one column; a column holds at most 91 observations, so this only bounds a
// walk that keeps re-finding patterns on a pathological image.
constexpr unsigned kMaxProbes = 1024;

// C++ keeps the sign of the left operand in v % m, so m is added before the second reduction.
// Mod(-3, 16) goes -3, 13, 13. The result lies in 0 .. m - 1 for a positive m.
int Mod(int v, int m) { return ((v % m) + m) % m; }

// Callers reduce the index modulo 16 for 4 bits and modulo 64 for 6 bits, so a value of either
// sign or past a full turn is accepted from here.
int Angle(int dx, int dy, unsigned bits) {
  unsigned index = 0;
  CommonAngle::CalcAngleValue(dx, dy, bits, index);
  return static_cast<int>(index);
}

// The unit step perpendicular to (dx, dy), on the 45 degree grid.
Vector UnitStep(int dx, int dy) {
  // (-dy, dx) is the direction turned by a quarter. Sixteen sectors are then folded in pairs onto
  // eight directions, so that each direction gets the sectors on both of its sides: 15 and 0 give
  // 0, while 1 and 2 give 1. The mask brings (15 + 1) / 2 = 8 back to 0.
  const int a = Mod(Angle(-dy, dx, 4), 16);
  Vector v;
  CommonAngle::CalcAngleVector(static_cast<unsigned>(((a + 1) / 2) & 7), 3, v);
  return v;
}

LineSegment Moved(const LineSegment& s, const Vector& v) {
  return LineSegment{{s.start.x + v.x, s.start.y + v.y}, {s.end.x + v.x, s.end.y + v.y}};
}

// Walks a pixel segment into a sample stack; false when the stack cannot take the whole walk.
bool WalkInto(const GrayImage& image, const LineSegment& s, StackInterface<PickLineElement>& out) {
  // A walk visits one pixel per step along its longer axis, plus the first one, so the length is
  // known before sampling. A line that is too long is refused before anything is pushed.
  if (static_cast<unsigned>(Geometry::CalcChebyshevDistance(s)) + 1 > out.Capacity()) return false;
  PtrLineSegment walk;
  walk.Set(image, s);
  bool fits = true;
  walk.Walk(1, [&](std::uint16_t* p, std::int32_t position) {
    // The lambda has no way to stop the walk, so a refused push is remembered here and the rest of
    // the line is still visited.
    if (!out.Push(PickLineElement{position, static_cast<std::int32_t>(*p)})) fits = false;
  });
  return fits;
}

// WalkInto, with each sample's pixel noted in offsets as its distance from the walk's first, which
// goes to first.
bool WalkKeepingOffsets(const GrayImage& image, const LineSegment& s, StackInterface<PickLineElement>& out,
                        std::int32_t* offsets, const std::uint16_t*& first) {
  if (static_cast<unsigned>(Geometry::CalcChebyshevDistance(s)) + 1 > out.Capacity()) return false;
  PtrLineSegment walk;
  walk.Set(image, s);
  // The first pixel is handed out so that a parallel line can be read from a different first pixel
  // with the same offsets. The offsets are signed, because a line may run left or up in the image.
  first = walk.pixel;
  bool fits = true;
  unsigned count = 0;
  walk.Walk(1, [&](std::uint16_t* p, std::int32_t position) {
    if (!out.Push(PickLineElement{position, static_cast<std::int32_t>(*p)})) {
      fits = false;
    } else {
      // An offset is written only after its sample was taken, so offsets[i] belongs to out[i].
      // That holds only if out was empty on entry, and the array must have room for as many
      // entries as out can take; PickForNormal sees to both.
      offsets[count++] = static_cast<std::int32_t>(p - walk.pixel);
    }
  });
  return fits;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scan lines

namespace {

// The scan line over a probe lengthened by a fifth at each end, in pixels.
bool ProbeLine(const GrayImage& image, const LineSegment& s, unsigned margin, PDFScanLine& line) {
  // The probe is in 1/256 pixel and the scan line in whole pixels. A probe from x = 2560 to 5120
  // has vx / 5 = 512, so it becomes pixels 8 to 22 instead of 10 to 20. The extra length leaves
  // room for a pattern that has drifted sideways since the last observation.
  const int vx = s.end.x - s.start.x, vy = s.end.y - s.start.y;
  const LineSegment pixels{{(s.start.x - vx / 5) / 256, (s.start.y - vy / 5) / 256},
                           {(s.end.x + vx / 5) / 256, (s.end.y + vy / 5) / 256}};
  return line.Set(image, pixels, margin);
}

}  // namespace

// Prepares a line for scanning with a band of n parallel lines. The segment is trimmed to stay n
// pixels away from the image border, which is what later lets PickForNormal read the neighbouring
// lines without a bounds check. It fails when nothing usable is left of the line.
bool PDFScanLine::Set(const GrayImage& image, const LineSegment& s, unsigned n) {
  bandWidth = n;
  const int margin = static_cast<int>(n);
  // The sizes are made signed first, so that a tiny image gives a negative number and not a huge
  // one. With a margin of 4 a width of 8 fails (3 < 4) and a width of 9 just passes (4 < 4 is
  // false).
  if (static_cast<int>(image.width) - 1 - margin < margin || static_cast<int>(image.height) - 1 - margin < margin) {
    return false;
  }
  if (!Geometry::TrimLineSegment(s, RectangleBorder::FromImage(image, margin), segment)) return false;
  const int dx = segment.end.x - segment.start.x, dy = segment.end.y - segment.start.y;
  if (dx == 0 && dy == 0) return false;
  unitStep = UnitStep(dx, dy);
  pixelStep = unitStep.x + static_cast<std::int32_t>(image.stride) * unitStep.y;
  // Both angles are in 64ths of a turn: a is that of the perpendicular, b that of the line itself.
  // Taking them modulo 16 folds the four quarter turns together. Remainders 0 and 15 lie next to a
  // quarter turn and 7 and 8 next to the middle between two, so these are settled from a alone;
  // the others are decided by b.
  const int a = Mod(Angle(-dy, dx, 6), 64), b = Mod(Angle(dx, dy, 6), 64);
  const int a16 = a % 16;
  if (a16 == 0 || a16 == 15) {
    oblique = false;
  } else if (a16 == 7 || a16 == 8) {
    oblique = true;
  } else {
    const int b16 = b % 16;
    oblique = b16 >= 2 && b16 <= 13;
  }
  // The unit step lies on a 45 degree grid, so the true perpendicular may fall between two grid
  // directions. Halving a gives 32nds of a turn, four to each grid direction, and q is the place
  // among those four. a = 10 gives q = 1 and shear 1, a = 12 gives q = 2 and shear -1.
  // PickForNormal turns the shear into a shift along the line.
  const int q = (a / 2) % 4;
  shear = q == 1 ? 1 : (q == 2 ? -1 : 0);
  return true;
}

// Replaces the segment alone and keeps the band width, unit step and shear of an earlier Set, so
// it suits only a line parallel to the one given there. The trimmed line goes through a local, and
// on failure the old segment is left as it was.
bool PDFScanLine::SetCenterLine(const GrayImage& image, const LineSegment& s) {
  const int margin = static_cast<int>(bandWidth);
  LineSegment trimmed;
  if (!Geometry::TrimLineSegment(s, RectangleBorder::FromImage(image, margin), trimmed)) return false;
  if (Geometry::CalcChebyshevDistance(trimmed) == 0) return false;
  segment = trimmed;
  return true;
}

// Averages bandWidth parallel lines into one row of samples, which evens out noise and small print
// defects along the bars. With a band of one or less the line is read by itself and nothing is
// divided.
bool PDFScanLine::PickForNormal(const GrayImage& image, ScanBuffer& buffer) const {
  buffer.sampleStack.Clear();
  const int n = static_cast<int>(bandWidth);
  if (n <= 1) return WalkInto(image, segment, buffer.sampleStack) && !buffer.sampleStack.IsEmpty();
  // The parallel lines are the same walk from first pixels whole unit steps away (the same length,
  // so they fit wherever it does): walked once, they are read at its pixels' offsets.
  std::int32_t offsets[ScanBuffer::kCapacity];
  const std::uint16_t* first = nullptr;
  // The local offsets array has kCapacity entries and is filled one per sample, so a sample stack
  // with more room than that is refused before the walk.
  if (buffer.sampleStack.Capacity() > ScanBuffer::kCapacity ||
      !WalkKeepingOffsets(image, segment, buffer.sampleStack, offsets, first) || buffer.sampleStack.IsEmpty()) {
    return false;
  }
  if (static_cast<unsigned>(Geometry::CalcChebyshevDistance(segment)) + 1 > buffer.parallelStack.Capacity()) {
    buffer.parallelStack.Clear();
    return false;
  }
  // The line's own samples stay for the parallel lines' positions (Add changes the sums').
  auto walked = StackInterface<PickLineElement>::Over(buffer.parallel, ScanBuffer::kCapacity);
  // The stack wraps the parallel buffer's storage, so no second array is needed for the untouched
  // copy. The same storage is written again through parallelStack once the sums are finished, so
  // that last step cannot move any earlier.
  SampleMovedLine(buffer.sampleStack, offsets, first, walked);
  const std::int32_t step = unitStep.x + static_cast<std::int32_t>(image.stride) * unitStep.y;
  // The band stays inside the image: the segment keeps a margin of n pixels.
  for (int i = 1; i < (n + 1) / 2; ++i) AddMovedLine(buffer.sampleStack, walked, offsets, first + i * step, (i / 2) * shear);
  for (int i = -1; i >= -(n / 2); --i) AddMovedLine(buffer.sampleStack, walked, offsets, first + i * step, (i / 2) * shear);
  // The parallel buffer ends holding the last line added, as when each line was sampled there.
  SampleMovedLine(walked, offsets, first - (n / 2) * step, buffer.parallelStack);
  PickLineStackForAverageScan::Divide(buffer.sampleStack, n);
  return true;
}

// Samples the band and splits it into light and dark elements. largestStep is reset only after the
// sampling has worked, so read it only when the scan returned true; callers derive their edge
// threshold from it.
bool PDFScanLine::Scan(const GrayImage& image, const ScanSubroutine& scan, ScanBuffer& buffer,
                       unsigned& largestStep) const {
  buffer.Reset();
  if (!PickForNormal(image, buffer)) return false;
  bool weak = false;
  largestStep = 0;
  return scan.Start(image, buffer.sampleStack, buffer.elementStack, true, 16, weak, largestStep);
}

void PDFScanLine::CalcLineCoordPoint(const GrayImage&, std::int32_t t, Point& p) const {
  PtrLineSegment::CalcLineCoordPoint(segment, t, p);
}

// The callers in the search pass 8 fraction bits here and in CalcRealLineCoord, which matches
// candidate segments in 1/256 pixel. The two are used as a pair: one turns a position on the line
// into a point, the other a point back into a position.
void PDFScanLine::CalcRealLineCoordPoint(const GrayImage&, std::int32_t t, unsigned fraction, Point& p) const {
  PtrLineSegment::CalcRealLineCoordPoint(segment, t, fraction, p);
}

void PDFScanLine::CalcRealLineCoord(const GrayImage&, unsigned fraction, const Point& p, std::int32_t& t) const {
  PtrLineSegment::CalcLineCoord(segment, fraction, p, t);
}

bool PDFScanLineWithScanBuffer::Scan(const GrayImage& image, const PDFScanLine& l, const ScanSubroutine& scan,
                                     ScanBuffer& b) {
  // The line is copied, since callers scan lines that are locals of their own. The buffer is kept
  // by pointer, so it must outlive this object's use, and another scan into the same buffer
  // replaces the elements seen here.
  line = l;
  buffer = &b;
  return line.Scan(image, scan, b, largestStep);
}

// ---------------------------------------------------------------------------------------------
// Candidates

int FinderCandidate::CompareX(const FinderCandidate* a, const FinderCandidate* b) {
  // The result is positive when b lies at the larger x. The four position comparers differ in axis
  // and sign only, and CalcVerticalBasicVector picks the one that fits the direction of the scan
  // line.
  return b->segment.start.x - a->segment.start.x;
}
int FinderCandidate::CompareY(const FinderCandidate* a, const FinderCandidate* b) {
  return b->segment.start.y - a->segment.start.y;
}
int FinderCandidate::CompareReverseX(const FinderCandidate* a, const FinderCandidate* b) {
  return a->segment.start.x - b->segment.start.x;
}
int FinderCandidate::CompareReverseY(const FinderCandidate* a, const FinderCandidate* b) {
  return a->segment.start.y - b->segment.start.y;
}
int FinderCandidate::CompareWidth(const FinderCandidate* a, const FinderCandidate* b) {
  return Geometry::CalcChebyshevDistance(b->segment) - Geometry::CalcChebyshevDistance(a->segment);
}

// Chooses the reading directions from the brightness of the first element. A positive pattern
// begins dark when read forward and light when read in reverse, and a negative one the other way
// round. With both polarities wanted either direction may fit, so both are tried. In line mode
// reverse stays false, so a pattern that would need it is not read at all.
void SearchFinderSubroutine::Directions(bool notLineMode, bool positive, bool negative, bool firstLight,
                                        bool& forward, bool& reverse) {
  forward = reverse = false;
  if (notLineMode) {
    if (positive && negative) {
      forward = reverse = true;
    } else if (positive) {
      (firstLight ? reverse : forward) = true;
    } else if (negative) {
      (firstLight ? forward : reverse) = true;
    }
  } else if (positive && negative) {
    forward = true;
  } else if (positive) {
    forward = !firstLight;
  } else if (negative) {
    forward = firstLight;
  }
}

// Reads a start or stop pattern from the window that begins at one edge. With both directions
// active, slots 0 and 1 hold the forward start and stop and slots 2 and 3 the reverse ones. With a
// single direction only slots 0 and 1 are used, whichever direction it is. A slot whose code stays
// 0 is empty, and callers test for that.
bool SearchFinderSubroutine::CheckFinderCandidate(const GrayImage& image, const PDFScanLine& line,
                                                  const ArrayIterator<const ScanElement>& at, bool notLineMode,
                                                  bool positive, bool negative, FourCandidates& out) const {
  for (FinderCandidate& c : out) c = FinderCandidate{};
  PDFFinderPartialScanData window(kFinderWindowMode);
  if (!window.Set(at)) return false;
  const bool firstLight = window.elements[0].bright;
  bool forward = false, reverse = false;
  Directions(notLineMode, positive, negative, firstLight, forward, reverse);
  if (!forward && !reverse) return false;
  BarSymbolForPDF symbols[4];
  bool filled[4] = {false, false, false, false};
  bool slotReverse[4] = {false, false, true, true};
  bool firstIsLight[4] = {false, false, false, false};
  const bool both = forward && reverse;
  if (!both) slotReverse[0] = slotReverse[1] = reverse;
  // Later reads, after noise was deleted, overwrite earlier ones.
  unsigned rounds = 0;
  do {
    BarSymbolForPDF reads[2];
    const unsigned directions = window.CalcStartStopBarSymbols(reads);
    // In a do loop, continue jumps to the condition, so a failed read still deletes noise and
    // tries again. The loop ends when there is no more noise to delete or after 64 rounds.
    if (directions == 0) continue;
    for (int d = 0; d < (both ? 2 : 1); ++d) {
      const bool r = both ? d == 1 : reverse;
      if ((directions & (r ? 2u : 1u)) == 0) continue;
      const BarSymbolForPDF& s = reads[r ? 1 : 0];
      const bool isStop = s.kind == 6 || s.kind == 3;
      const int slot = 2 * d + (isStop ? 1 : 0);
      symbols[slot] = s;
      filled[slot] = true;
      // The brightness is noted with the read it belongs to, since noise deleted in a later round
      // may change which element comes first.
      firstIsLight[slot] = window.elements[0].bright;
    }
  } while (++rounds < 64 && window.DeleteNoise());
  bool any = false;
  for (int k = 0; k < 4; ++k) {
    if (!filled[k]) continue;
    any = true;
    FinderCandidate& c = out[k];
    c.code = symbols[k].pattern;
    c.value = static_cast<std::int32_t>(symbols[k].pattern);
    c.reverse = slotReverse[k] ? 1 : 0;
    // This inverts the choice made in Directions. A forward read that began light is negative, and
    // a reverse read that began light is positive.
    c.negative = (slotReverse[k] != firstIsLight[k]) ? 1 : 0;
    c.contrast = static_cast<std::uint16_t>(symbols[k].contrast > 0xFFFF ? 0xFFFF : symbols[k].contrast);
    line.CalcRealLineCoordPoint(image, symbols[k].begin, 8, c.segment.start);
    line.CalcRealLineCoordPoint(image, symbols[k].end, 8, c.segment.end);
  }
  return any;
}

// Tries a read at each element boundary of the scanned line whose step in level reaches the
// threshold, which itself follows from the largest step on that line. The scan starts at index 1
// because a step needs a predecessor, so an empty line or one with a single element yields
// nothing.
void SearchFinderSubroutine::SearchFinderCandidate(const GrayImage& image, bool pdfWanted, bool microWanted,
                                                   bool notLineMode, bool positive, bool negative) {
  const PDFScanLineWithScanBuffer& l = lines_[0];
  const StackInterface<ScanElement>& elements = l.buffer->elementStack;
  const unsigned n = elements.Count();
  const int threshold = static_cast<int>(EdgeThreshold(l.largestStep));
  for (unsigned i = 1; i < n; ++i) {
    const int step = elements[i].level - elements[i - 1].level;
    if ((step < 0 ? -step : step) < threshold) continue;
    const ArrayIterator<const ScanElement> at =
        ArrayIterator<const ScanElement>{&elements[0], &elements[n - 1], &elements[i], 1};
    if (pdfWanted) {
      FourCandidates found;
      if (CheckFinderCandidate(image, l.line, at, notLineMode, positive, negative, found)) {
        for (const FinderCandidate& c : found) {
          if (c.code != 0) pdfStack_.Push(c);
        }
      }
    }
    if (microWanted) {
      FinderCandidate found[2];
      if (CheckMicroFinderCandidate(image, l.line, at, notLineMode, positive, negative, found)) {
        for (const FinderCandidate& c : found) {
          if (c.code != 0) microStack_.Push(c);
        }
      }
    }
  }
}

// Scans one line, collects the candidates on it and follows each into a column. It returns 0 when
// there is nothing to search for, the line cannot be scanned or the row address step fails, and 1
// otherwise. A result of 1 does not mean that a column was found, so look at the stacks.
int SearchFinderSubroutine::Start(const GrayImage& image, const LineSegment& line, unsigned margin, bool pdfWanted,
                                  bool microWanted, bool notLineMode, bool positive, bool negative, bool,
                                  StartStopColumnDataStack& columns, MicroFinderColumnDataStack* microColumns) {
  pdfStack_.Clear();
  microStack_.Clear();
  rawMicro_ = 0;
  if (!(pdfWanted || microWanted) || !(positive || negative)) return 0;
  PDFScanLine scanLine;
  if (!scanLine.Set(image, line, margin)) return 0;
  if (!lines_[0].Scan(image, scanLine, *scan_, buffers_[0])) return 0;
  if (lines_[0].buffer->elementStack.IsEmpty()) return 0;
  // Candidates are gathered completely before any is followed, because following one scans again
  // into lines_[0] and its buffer and destroys the elements read here.
  SearchFinderCandidate(image, pdfWanted, microWanted, notLineMode, positive, negative);
  rawMicro_ = microStack_.Count();
  const int dx = scanLine.segment.end.x - scanLine.segment.start.x;
  const int dy = scanLine.segment.end.y - scanLine.segment.start.y;
  // A column runs across the scan line. When the line is mostly horizontal the observations follow
  // one another in y, hence the sort by the other axis.
  sortType_ = (dy < 0 ? -dy : dy) < (dx < 0 ? -dx : dx) ? ColumnData::SortY : ColumnData::SortX;
  // Positions along the line: candidates' centres (1/256 pixel, doubled) and the focus alike.
  auto along = [dx, dy](const LineSegment& c) {
    return (static_cast<std::int64_t>(c.start.x) + c.end.x) * dx + (static_cast<std::int64_t>(c.start.y) + c.end.y) * dy;
  };
  // The factor 512 is 256 for the fraction and 2 for the sum of two ends in along. A focus at x =
  // 10 counts as 5120, and so does a candidate from 2304 to 2816, whose centre is pixel 10.
  const std::int64_t focus = (static_cast<std::int64_t>(focus_.x) * dx + static_cast<std::int64_t>(focus_.y) * dy) * 512;
  // With more candidates than columns (the patterns of several symbols on the line), those nearest
  // the focus are followed first.
  const unsigned n = pdfStack_.Count();
  const bool nearestFirst = focused_ && n > StartStopColumnDataStack::kCapacity;
  bool tried[kPdfCandidates] = {};
  columns.focused = focused_;
  columns.focus = focus;
  for (unsigned k = 0; k < n; ++k) {
    unsigned i = k;
    if (nearestFirst) {
      // -1 stands for no choice yet, which works because distances are not negative. On equal
      // distances the earlier candidate is kept.
      std::int64_t best = -1;
      for (unsigned j = 0; j < n; ++j) {
        const std::int64_t a = along(pdfStack_[j].segment), d = a < focus ? focus - a : a - focus;
        if (!tried[j] && (best < 0 || d < best)) best = d, i = j;
      }
      tried[i] = true;
    }
    // The column is built directly in the stack's slot. A null slot means the stack is full and
    // ends the loop, while a column that fails is popped again, so its slot serves the next
    // candidate.
    StartStopColumnData* column = columns.PushSlot();
    if (column == nullptr) break;
    if (!CalcStartStopColumnData(image, pdfStack_[i], margin, sortType_, *column)) {
      columns.Pop();
    } else {
      column->along = along(pdfStack_[i].segment);
    }
  }
  // Row address columns are looked for only when fewer than two start/stop columns were found and
  // at least two candidates were read on the line.
  if (microColumns == nullptr || microStack_.Count() < 2 || columns.count >= 2) return 1;
  Vector basic;
  if (!CalcVerticalBasicVector(microStack_, Vector{dx, dy}, basic) || !ScanParallel(image, scanLine, basic) ||
      !RemoveDisabledMicroFinderCandidate(image, basic, microStack_)) {
    return 0;
  }
  for (unsigned i = 0; i < microStack_.Count(); ++i) {
    MicroFinderColumnData* column = microColumns->PushSlot();
    if (column == nullptr) break;
    if (!CalcMicroFinderColumnData(image, microStack_[i], margin, sortType_, *column)) --microColumns->count;
  }
  return 1;
}

// Looks for the probe's pattern again near its predicted place. Only the same code counts, and if
// several edges give it, the last one on the line wins. out is left untouched when nothing
// matches.
bool SearchFinderSubroutine::CheckFinderCandidateIsEnabled(const GrayImage& image, const FinderCandidate& probe,
                                                           unsigned margin, FinderCandidate& out) {
  const LineSegment& s = probe.segment;
  PDFScanLine line;
  if (!ProbeLine(image, s, margin, line)) return false;
  PDFScanLineWithScanBuffer& scanned = lines_[0];
  if (!scanned.Scan(image, line, *scan_, buffers_[0])) return false;
  const StackInterface<ScanElement>& elements = scanned.buffer->elementStack;
  const unsigned n = elements.Count();
  const int threshold = static_cast<int>(EdgeThreshold(scanned.largestStep));
  // Brightness of the first element, worked back from polarity and direction. Together with the
  // single polarity passed below it makes Directions choose the probe's own direction, so a
  // pattern seen the other way round cannot match.
  const bool firstLight = (probe.negative != 0) != (probe.reverse != 0);
  bool copied = false;
  for (unsigned i = 1; i < n; ++i) {
    const int step = elements[i].level - elements[i - 1].level;
    if ((step < 0 ? -step : step) < threshold || elements[i].bright != firstLight) continue;
    FourCandidates found;
    const ArrayIterator<const ScanElement> at =
        ArrayIterator<const ScanElement>{&elements[0], &elements[n - 1], &elements[i], 1};
    if (!CheckFinderCandidate(image, line, at, true, probe.negative == 0, probe.negative != 0, found)) continue;
    for (const FinderCandidate& c : found) {
      if (c.code != 0 && c.code == probe.code) {
        out = c;
        copied = true;
      }
    }
  }
  return copied;
}

// Follows a pattern from the candidate first to one side and then to the other, each time
// predicting the next place from the last one found. The column is accepted when at least three
// observations remain after sorting and adjusting, the candidate's own included.
bool SearchFinderSubroutine::CalcStartStopColumnData(const GrayImage& image, const FinderCandidate& candidate,
                                                     unsigned margin, ColumnData::SortType sortType,
                                                     StartStopColumnData& out) {
  out.Empty(17);
  out.sortType = sortType;
  out.SetPattern(candidate.code);
  out.Push(candidate.segment, candidate.contrast);
  const int vx = candidate.segment.end.x - candidate.segment.start.x;
  const int vy = candidate.segment.end.y - candidate.segment.start.y;
  // The step is perpendicular to the pattern and a fifth as long. A pattern with vx = 2560 and vy
  // = 0 gives (0, -512), which is two pixels.
  const Vector firstStep{vy / 5, -vx / 5};
  const unsigned startWidth = static_cast<unsigned>(Geometry::CalcChebyshevDistance(Vector{vx, vy}));
  FinderCandidate lastAccepted{};
  bool haveAccepted = false;
  // The count runs on through both directions, so the limit holds for the column as a whole.
  unsigned probes = 0;
  for (int direction = 0; direction < 2; ++direction) {
    Vector step = direction == 0 ? firstStep : Vector{-firstStep.x, -firstStep.y};
    FinderCandidate current = candidate;
    unsigned w = startWidth, misses = 0;
    while (probes++ < kMaxProbes) {
      FinderCandidate probe = current;
      probe.segment = Moved(current.segment, step);
      FinderCandidate found;
      bool ok = CheckFinderCandidateIsEnabled(image, probe, margin, found);
      unsigned m = 0;
      if (ok) {
        m = static_cast<unsigned>(Geometry::CalcChebyshevDistance(found.segment));
        // The length may change by about 17 to 19 from one observation to the next. For w = 190
        // the accepted range is 170 to 212. w then follows the accepted length, so a slow change
        // from perspective is tolerated while a sudden jump counts as a miss.
        ok = m >= 17 * w / 19 && m <= 19 * w / 17;
      }
      if (ok) {
        // Finding the same start point again means the walk no longer advances, so this direction
        // ends before a duplicate is pushed.
        if (haveAccepted && found.segment.start == lastAccepted.segment.start) break;
        out.Push(found.segment, found.contrast);
        current = found;
        lastAccepted = found;
        haveAccepted = true;
        w = m;
        misses = 0;
        continue;
      }
      // After a miss the walk goes on from the predicted place, so one or two damaged spots are
      // stepped over. Three misses in a row send it back to the last accepted observation with
      // half the step. A step of 512 goes to 256 and is tried again, and the next halving to 128
      // is below one pixel and ends the direction.
      current = probe;
      if (++misses < 3) continue;
      if (!haveAccepted) break;
      current = lastAccepted;
      misses = 0;
      step = Vector{step.x / 2, step.y / 2};
      if (Geometry::CalcChebyshevDistance(step) < 256) break;
    }
  }
  out.Sort();
  out.Adjust();
  out.CalcCenterLine();
  return out.Count() >= 3;
}

// ---------------------------------------------------------------------------------------------
// Start/stop columns

void StartStopColumnData::SetPattern(std::uint32_t pattern) {
  // Other methods rely on how the types are numbered: an odd type means that the stop column comes
  // before the start column along the scan line, and a type above 1 means a negative symbol. A
  // pattern that is not in the table leaves type and stop as they were.
  struct Entry {
    std::uint32_t pattern, type;
    bool stop;
  };
  static constexpr Entry kTypes[8] = {{0x157, 0, false},   {0x2EB, 0, true},   {0x1D500, 1, false},
                                      {0x1AE80, 1, true},  {0x1FEA8, 2, false}, {0x1FD14, 2, true},
                                      {0x2AFF, 3, false},  {0x517F, 3, true}};
  for (const Entry& e : kTypes) {
    if (e.pattern == pattern) {
      type = e.type;
      stop = e.stop;
      return;
    }
  }
}

void StartStopColumnData::Push(const LineSegment& segment, unsigned contrast) {
  ColumnDataElement e{};
  e.rowNumber = 90;
  // A quarter of the contrast is kept so that it fits in a byte. 1000 becomes 250, and 1100 would
  // be 275 and is held at 255.
  e.contrast = static_cast<std::uint8_t>((contrast / 4) > 255 ? 255 : contrast / 4);
  e.score = 1;
  // For segments that run along the scan line this makes start the end that faces out of the
  // symbol. In an even type the start column comes first and keeps its order, while the stop
  // column is swapped; in an odd type it is the reverse.
  const bool swap = ((type & 1u) != 0) != stop;
  e.start = swap ? segment.end : segment.start;
  e.end = swap ? segment.start : segment.end;
  // After the push, elements are dropped until the stack is no longer full, so the next
  // observation finds room even on a tall symbol.
  elements.Push(e);
  while (elements.IsFull() && Count() >= 2) DeleteOne();
}

bool StartStopColumnData::CalcScanLine(const GrayImage&, const Vector& codeVector, unsigned variant, bool half,
                                       unsigned lineIndex, Line& out) const {
  const unsigned n = Count();
  if (n == 0) return false;
  // The middle observation serves as the origin, so lines can be laid out to both sides of it. The
  // elements must be sorted along the column for it to be the middle one.
  const ColumnDataElement& e = elements[n / 2];
  const Point p0{e.start.x / 256, e.start.y / 256}, p1{e.end.x / 256, e.end.y / 256};
  const Vector w{p1.x - p0.x, p1.y - p0.y};
  Vector u = UnitStep(w.x, w.y);
  // The perpendicular step is doubled until it reaches a fifth of the pattern's length. For a
  // pattern 60 pixels long the limit is 12, so a unit step of 1 grows through 2, 4 and 8 to 16.
  const std::int32_t limit = Geometry::CalcChebyshevDistance(w) / 5;
  while (Geometry::CalcChebyshevDistance(u) < limit) u = Vector{u.x * 2, u.y * 2};
  Vector h{0, 0};
  // Higher variants fill the gaps between the lines of lower ones. With a step of 16, variant 0
  // gives 0, 16, 32, variant 1 gives 8, 24, 40 and variant 2 gives 4, 12, 20, so no position comes
  // twice.
  if (variant > 0) {
    const int shift = static_cast<int>(variant) - 1;
    u = Vector{u.x >> shift, u.y >> shift};
    h = Vector{u.x >> 1, u.y >> 1};
  }
  // A step of one pixel or less would bring no new rows, so the refinement stops here and the
  // caller gets false.
  if (u.x >= -1 && u.x <= 1 && u.y >= -1 && u.y <= 1) return false;
  // The other half runs away from the origin in the opposite direction. Variant 0 then starts at
  // -16 and not at 0, since the first half already covers the origin, and variant 1 starts at -8.
  if (half) {
    h = Vector{h.x - u.x, h.y - u.y};
    u = Vector{-u.x, -u.y};
  }
  const int k = static_cast<int>(lineIndex);
  const Vector offset{h.x + k * u.x, h.y + k * u.y};
  Point centre;
  Geometry::CalcCenterPoint(Point{(p0.x + offset.x) * 256, (p0.y + offset.y) * 256},
                            Point{(p1.x + offset.x) * 256, (p1.y + offset.y) * 256}, centre);
  Geometry::CalcLine(centre, Point{centre.x + codeVector.x, centre.y + codeVector.y}, out);
  return true;
}

bool StartStopColumnData::CalcScanParameter(const GrayImage& image, const Vector& codeVector, unsigned variant,
                                            bool half, unsigned lineIndex, ScanParameter& out) const {
  Line line;
  if (!CalcScanLine(image, codeVector, variant, half, lineIndex, line)) return false;
  return ColumnData::CalcScanParameter(image, line, out, false, false);
}

unsigned StartStopColumnDataStack::GetStartStopColumnDataPtr(unsigned type, const StartStopColumnData*& start,
                                                            const StartStopColumnData*& stop) const {
  // Walks the columns in the symbol's own reading order, backwards for odd types, and takes the
  // first start column and the first stop column after it. Without a start the stop is looked for
  // from the beginning, so a symbol with one damaged side is still reported. The result counts the
  // observations of both and is 0 when neither exists.
  start = stop = nullptr;
  const bool forward = (type & 1u) == 0;
  const int n = static_cast<int>(count);
  unsigned order[kCapacity];
  LineOrder(order);
  auto at = [&](int k) -> const StartStopColumnData& { return columns[order[forward ? k : n - 1 - k]]; };
  int k = 0;
  for (; k < n; ++k) {
    if (at(k).type == type && !at(k).stop) {
      start = &at(k);
      break;
    }
  }
  for (int j = start != nullptr ? k + 1 : 0; j < n; ++j) {
    if (at(j).type == type && at(j).stop) {
      stop = &at(j);
      break;
    }
  }
  return (start != nullptr ? start->Count() : 0u) + (stop != nullptr ? stop->Count() : 0u);
}

// The columns in their order along the line (those followed nearest the focus first were pushed so).
void StartStopColumnDataStack::LineOrder(unsigned (&order)[kCapacity]) const {
  // An insertion sort on indices. The columns themselves stay in place, so pointers to them remain
  // good, and columns at equal positions keep the order in which they were pushed.
  for (unsigned k = 0; k < count; ++k) {
    unsigned j = k;
    for (; j > 0 && columns[order[j - 1]].along > columns[k].along; --j) order[j] = order[j - 1];
    order[j] = k;
  }
}

// Of the pairs of a start column and the stop column next after it (one symbol each, read either
// way), the one whose span holds the focus, else the nearest; the longer on a tie. False unless the
// line holds two such pairs at least: one symbol on the line is chosen as ever.
bool StartStopColumnDataStack::FocusedPair(const StartStopColumnData*& start, const StartStopColumnData*& stop) const {
  if (!focused) return false;
  unsigned pairs = 0;
  std::int64_t bestDistance = 0;
  unsigned bestScore = 0;
  start = stop = nullptr;
  unsigned order[kCapacity];
  LineOrder(order);
  for (unsigned t = 0; t < 4; ++t) {
    const bool forward = (t & 1u) == 0;
    const StartStopColumnData* open = nullptr;
    for (unsigned k = 0; k < count; ++k) {
      const StartStopColumnData& c = columns[order[forward ? k : count - 1 - k]];
      if (c.type != t) continue;
      if (!c.stop) {
        // A start column seen before the previous one was closed replaces it, so a stop pairs with
        // the nearest start before it. Once paired, the start is released and cannot serve a
        // second stop.
        open = &c;
        continue;
      }
      if (open == nullptr) continue;
      ++pairs;
      const std::int64_t lo = open->along < c.along ? open->along : c.along;
      const std::int64_t hi = open->along < c.along ? c.along : open->along;
      // The distance is 0 anywhere inside the span. For a span of 100 to 300, a focus at 350 is 50
      // away.
      const std::int64_t distance = focus < lo ? lo - focus : (focus > hi ? focus - hi : 0);
      const unsigned score = open->Count() + c.Count();
      if (start == nullptr || distance < bestDistance || (distance == bestDistance && score > bestScore)) {
        start = open;
        stop = &c;
        bestDistance = distance;
        bestScore = score;
      }
      open = nullptr;
    }
  }
  // With a single pair the pointers are already set although the result is false, so the caller
  // has to clear them before it goes on.
  return pairs >= 2;
}

bool StartStopColumnDataStack::GetStartStopColumnDataPtr(const StartStopColumnData*& start,
                                                         const StartStopColumnData*& stop, bool& negative) const {
  if (FocusedPair(start, stop)) {
    negative = start->type > 1;
    return true;
  }
  // Without a choice by focus, the type with the most observations wins, and on a tie the lower
  // type. Either pointer may be null in the result, but not both, because a score above 0 needs at
  // least one column.
  unsigned best = 0;
  start = stop = nullptr;
  for (unsigned t = 0; t < 4; ++t) {
    const StartStopColumnData *a = nullptr, *b = nullptr;
    const unsigned score = GetStartStopColumnDataPtr(t, a, b);
    if (score > best) {
      best = score;
      start = a;
      stop = b;
    }
  }
  if (best == 0) return false;
  negative = (start != nullptr ? start->type : stop->type) > 1;
  return true;
}

bool CalcCodeVectorSubroutine::Start(const StartStopColumnData* start, const StartStopColumnData* stop, Vector& out) {
  if (start == nullptr || stop == nullptr) return false;
  const unsigned a = stop->Count(), b = start->Count();
  if (a == 0 || b == 0) return false;
  // Columns whose observation counts differ by more than a factor of two are not taken as two
  // sides of one symbol. 4 against 9 fails, since 8 < 9, and 5 against 9 passes. The smaller count
  // is the one doubled.
  if (a < b ? 2 * a < b : 2 * b < a) return false;
  // The middle of a column: the mean of its first and its last observation's ends.
  auto middle = [](const ColumnData& c) {
    // The first and last elements are the two ends of the column only once it has been sorted. The
    // four points are added in 64 bits, as coordinates in 1/256 pixel leave little room in 32.
    const ColumnDataElement& f = c[0];
    const ColumnDataElement& l = c[c.Count() - 1];
    const std::int64_t x = static_cast<std::int64_t>(f.start.x) + f.end.x + l.start.x + l.end.x;
    const std::int64_t y = static_cast<std::int64_t>(f.start.y) + f.end.y + l.start.y + l.end.y;
    return Point{static_cast<std::int32_t>(x / 4), static_cast<std::int32_t>(y / 4)};
  };
  const Point m1 = middle(*start), m2 = middle(*stop);
  out = Vector{m2.x - m1.x, m2.y - m1.y};
  return true;
}

// ---------------------------------------------------------------------------------------------
// MicroPDF417 row address columns

namespace {

// Codes from 64 up belong to the other class of row address patterns and carry the same kind of
// number above that base. 70 gives 6, and 6 stays 6.
std::uint32_t MicroNumber(std::uint32_t code) { return code >= 64 ? code - 64 : code; }

// A row address read in a direction; 0 when none.
std::uint32_t ReadAddress(const MicroPDFPartialScanData& window, bool reverse, BarSymbolForPDF& symbol) {
  if (!window.CalcBarSymbol(reverse, symbol)) return 0;
  const std::uint8_t v = MicroPDFPartialScanData::Lookup(symbol.pattern);
  // A pattern missing from the table gives 0 just like a failed read, so callers need a single
  // test.
  return v == MicroPDFCharacterTable::kNone ? 0u : v;
}

// The window of a row address pattern near positions a .. a + l along a scanned line, read in the
// candidate's direction; 0 when none or of the other class (centre or side).
std::uint32_t ReadNear(const GrayImage& image, const PDFScanLineWithScanBuffer& line, const FinderCandidate& c,
                       std::int32_t a, std::int32_t l, FinderCandidate& out) {
  const StackInterface<ScanElement>& elements = line.buffer->elementStack;
  const unsigned n = elements.Count();
  if (n == 0 || l <= 0) return 0;
  const ArrayIterator<const ScanElement> it{&elements[0], &elements[n - 1], &elements[0], 1};
  MicroPDFPartialScanData window;
  const unsigned ul = static_cast<unsigned>(l);
  // For l = 200 the window may start from a - 20, and the length limits passed are 190 and 210.
  // The expected first brightness is worked back from the candidate's polarity and direction.
  if (!window.Set(it, (c.negative != 0) != (c.reverse != 0), a - l / 10, c.contrast, 19 * ul / 20, 21 * ul / 20,
                  ul / 5)) {
    return 0;
  }
  const std::int64_t span = static_cast<std::int64_t>(window.elements[window.count - 1].end) - window.elements[0].begin;
  if (span < static_cast<std::int64_t>(19 * ul / 20) || span > static_cast<std::int64_t>(21 * ul / 20)) return 0;
  BarSymbolForPDF symbol;
  const std::uint32_t v = ReadAddress(window, c.reverse != 0, symbol);
  if (v == 0 || (v >= 64) != (c.code >= 64)) return 0;
  // Copying the candidate first carries its direction, polarity and value over. The value is still
  // the old one at this point, and both callers replace it.
  out = c;
  out.code = v;
  out.contrast = static_cast<std::uint16_t>(symbol.contrast > 0xFFFF ? 0xFFFF : symbol.contrast);
  line.line.CalcRealLineCoordPoint(image, symbol.begin, 8, out.segment.start);
  line.line.CalcRealLineCoordPoint(image, symbol.end, 8, out.segment.end);
  return v;
}

}  // namespace

// The row address counterpart of the pattern search, with slot 0 for the forward and slot 1 for
// the reverse read. code keeps the class of the pattern, while value holds the bare number. A
// later round, after noise was deleted, overwrites an earlier read in the same direction.
bool SearchFinderSubroutine::CheckMicroFinderCandidate(const GrayImage& image, const PDFScanLine& line,
                                                       const ArrayIterator<const ScanElement>& at, bool notLineMode,
                                                       bool positive, bool negative,
                                                       FinderCandidate (&out)[2]) const {
  out[0] = out[1] = FinderCandidate{};
  MicroPDFPartialScanData window(kFinderWindowMode);
  if (!window.Set(at)) return false;
  const bool firstLight = window.elements[0].bright;
  bool forward = false, reverse = false;
  Directions(notLineMode, positive, negative, firstLight, forward, reverse);
  if (!forward && !reverse) return false;
  std::uint32_t values[2] = {0, 0};
  BarSymbolForPDF symbols[2];
  unsigned rounds = 0;
  do {
    for (int d = 0; d < 2; ++d) {
      if (!(d == 0 ? forward : reverse)) continue;
      BarSymbolForPDF s;
      const std::uint32_t v = ReadAddress(window, d == 1, s);
      if (v == 0) continue;
      values[d] = v;
      symbols[d] = s;
    }
  } while (++rounds < 64 && window.DeleteNoise());
  bool any = false;
  for (int d = 0; d < 2; ++d) {
    if (values[d] == 0) continue;
    any = true;
    FinderCandidate& c = out[d];
    c.code = values[d];
    c.value = static_cast<std::int32_t>(MicroNumber(values[d]));
    c.reverse = d == 1 ? 1 : 0;
    c.negative = (firstLight != (d == 1)) ? 1 : 0;
    c.contrast = static_cast<std::uint16_t>(symbols[d].contrast > 0xFFFF ? 0xFFFF : symbols[d].contrast);
    line.CalcRealLineCoordPoint(image, symbols[d].begin, 8, c.segment.start);
    line.CalcRealLineCoordPoint(image, symbols[d].end, 8, c.segment.end);
  }
  return any;
}

// Sorts the candidates twice. The first order, by length, gives a typical pattern from the middle,
// which an odd false candidate at either extreme does not disturb. The second, by position along
// the scan line, is the order in which the columns are later built.
bool SearchFinderSubroutine::CalcVerticalBasicVector(StackInterface<FinderCandidate>& candidates,
                                                     const Vector& lineVector, Vector& basic) {
  const unsigned n = candidates.Count();
  if (n == 0) return false;
  auto sort = [&](int (*compare)(const FinderCandidate*, const FinderCandidate*)) {
    BinaryHeap<FinderCandidate> heap(candidates.first, n, compare);
    for (unsigned i = 0; i < n; ++i) heap.Push();
    for (unsigned i = 0; i < n; ++i) heap.Pop();
  };
  sort(FinderCandidate::CompareWidth);
  const LineSegment& m = candidates[n / 2].segment;
  // The extent is copied out here because m refers into the array and the second sort moves other
  // candidates under it.
  const int dx = m.end.x - m.start.x, dy = m.end.y - m.start.y;
  // A perpendicular step an eighth as long as the pattern. A length of 2560 gives 320, or one and
  // a quarter pixels.
  basic = Vector{dy / 8, -dx / 8};
  const int lx = lineVector.x < 0 ? -lineVector.x : lineVector.x;
  const int ly = lineVector.y < 0 ? -lineVector.y : lineVector.y;
  if (ly < lx) {
    sort(lineVector.x > 0 ? FinderCandidate::CompareX : FinderCandidate::CompareReverseX);
  } else {
    sort(lineVector.y > 0 ? FinderCandidate::CompareY : FinderCandidate::CompareReverseY);
  }
  return true;
}

bool SearchFinderSubroutine::ScanParallel(const GrayImage& image, const PDFScanLine& line, const Vector& basic) {
  static constexpr int kShift[4] = {1, 2, -1, -2};
  for (int i = 0; i < 4; ++i) {
    const int k = kShift[i];
    auto moved = [&](const Point& p) {
      // Adding 128 starts from the middle of the pixel. With p.x = 10 and basic.x = -320, one step
      // gives 2368 / 256 = 9 and two steps give 2048 / 256 = 8.
      return Point{static_cast<std::int32_t>((256 * static_cast<std::int64_t>(p.x) + 128 + k * basic.x) / 256),
                   static_cast<std::int32_t>((256 * static_cast<std::int64_t>(p.y) + 128 + k * basic.y) / 256)};
    };
    PDFScanLine copy = line;
    if (!copy.SetCenterLine(image, LineSegment{moved(line.segment.start), moved(line.segment.end)})) return false;
    // A line moved off a component of few rows (the rows of a composite's CC-A are two modules
    // high) finds no elements: it confirms no candidate, and the other lines still may.
    if (!lines_[i + 1].Scan(image, copy, *scan_, buffers_[i + 1])) buffers_[i + 1].Reset();
  }
  return true;
}

bool SearchFinderSubroutine::CheckMicroFinderCandidate(const GrayImage& image, const PDFScanLineWithScanBuffer& line,
                                                       const FinderCandidate& candidate, FinderCandidate& out) {
  std::int32_t a = 0, b = 0;
  line.line.CalcRealLineCoord(image, 8, candidate.segment.start, a);
  line.line.CalcRealLineCoord(image, 8, candidate.segment.end, b);
  FinderCandidate read;
  const std::uint32_t v = ReadNear(image, line, candidate, a, b - a, read);
  // A repeat of the same address proves nothing about rows, so a neighbouring line confirms a
  // candidate only with a different number close by.
  if (v == 0 || v == candidate.code) return false;
  const std::int32_t number = static_cast<std::int32_t>(MicroNumber(v));
  std::int32_t d = number - candidate.value;
  if (d < 0) d = -d;
  // Addresses run in a cycle of 52, so neighbours are one or two apart directly or across the
  // wrap. 1 and 52 differ by 51 and are adjacent, and 1 and 51 differ by 50 and are two apart.
  if (d != 1 && d != 2 && d != 50 && d != 51) return false;
  out = read;
  out.value = static_cast<std::int32_t>(v);
  return true;
}

bool SearchFinderSubroutine::CheckMicroFinderCandidateIsEnabled(const GrayImage& image, const Vector& basic,
                                                                const FinderCandidate& candidate) const {
  static constexpr int kShift[4] = {1, -1, 2, -2};
  // Maps each shift to the line that ScanParallel filled with it, in an order that tries the near
  // lines first. If either shift table changes, this one must follow.
  static constexpr int kLine[4] = {1, 3, 2, 4};
  for (int i = 0; i < 4; ++i) {
    FinderCandidate moved = candidate;
    const Vector v{kShift[i] * basic.x, kShift[i] * basic.y};
    moved.segment = Moved(candidate.segment, v);
    FinderCandidate out;
    if (CheckMicroFinderCandidate(image, lines_[kLine[i]], moved, out)) return true;
  }
  return false;
}

bool SearchFinderSubroutine::RemoveDisabledMicroFinderCandidate(const GrayImage& image, const Vector& basic,
                                                                StackInterface<FinderCandidate>& candidates) const {
  // Compacts the array in place. kept does not pass i, so no unread candidate is overwritten, and
  // the order along the line survives. It may leave nothing, in which case no column is built.
  unsigned kept = 0;
  const unsigned n = candidates.Count();
  for (unsigned i = 0; i < n; ++i) {
    if (CheckMicroFinderCandidateIsEnabled(image, basic, candidates[i])) candidates[kept++] = candidates[i];
  }
  while (candidates.Count() > kept) candidates.Pop();
  return true;
}

bool SearchFinderSubroutine::CheckMicroFinderCandidateIsEnabled(const GrayImage& image, const FinderCandidate& probe,
                                                                unsigned margin, FinderCandidate& out) {
  const LineSegment& s = probe.segment;
  PDFScanLine line;
  if (!ProbeLine(image, s, margin, line)) return false;
  std::int32_t a = 0, b = 0;
  line.CalcRealLineCoord(image, 8, s.start, a);
  line.CalcRealLineCoord(image, 8, s.end, b);
  PDFScanLineWithScanBuffer& scanned = lines_[0];
  if (!scanned.Scan(image, line, *scan_, buffers_[0])) return false;
  FinderCandidate read;
  const std::uint32_t v = ReadNear(image, scanned, probe, a, b - a, read);
  if (v == 0) return false;
  std::int32_t number = static_cast<std::int32_t>(MicroNumber(v));
  std::int32_t c = number - probe.value;
  if (c < 0) c = -c;
  // The value is carried on across the wrap so that it keeps rising or falling along the column.
  // After 52 a read of 1 becomes 53, and after 1 a read of 52 becomes 0. Apart from the wrap, a
  // jump of more than two rows is refused.
  if (c >= 50 && c <= 52) {
    number += probe.value < number ? -52 : 52;
  } else if (c > 2) {
    return false;
  }
  out = read;
  out.value = number;
  return true;
}

// Follows a row address pattern up and down in several passes, each placing its probes between
// those of the passes before, until no row is skipped or the step is too fine to refine.
// Observations add up in out over the passes.
bool SearchFinderSubroutine::CalcMicroFinderColumnData(const GrayImage& image, const FinderCandidate& candidate,
                                                       unsigned margin, ColumnData::SortType sortType,
                                                       MicroFinderColumnData& out) {
  out.Start(candidate);
  out.sortType = sortType;
  out.Push(candidate.segment, candidate.contrast, MicroNumber(candidate.code), candidate.value);
  const int vx = candidate.segment.end.x - candidate.segment.start.x;
  const int vy = candidate.segment.end.y - candidate.segment.start.y;
  Vector s{vy / 5, -vx / 5};
  const std::int64_t h = Geometry::CalcChebyshevDistance(Vector{vx, vy});
  // span becomes a power of two below the pattern's length, so that it can be halved evenly from
  // pass to pass. A length of 2560 gives 2048, and the step shrinks in proportion from 512 to 409,
  // staying about a fifth of span.
  std::int64_t span = 128;
  if (h > 256) {
    span = 256;
    while (span * 2 < h) span *= 2;
  }
  if (h > 0) {
    s = Vector{static_cast<std::int32_t>(span * s.x / h), static_cast<std::int32_t>(span * s.y / h)};
  }
  Vector o{-(s.x / 2), -(s.y / 2)};
  bool result = false;
  unsigned probes = 0;
  for (unsigned p = 0; p < 16; ++p) {
    for (int direction = 0; direction < 2; ++direction) {
      const Vector step = direction == 0 ? s : Vector{-s.x, -s.y};
      FinderCandidate current = candidate;
      // Later passes start half a step behind the candidate, so their first probe lands half a
      // step beyond it. With a step of 400, pass 0 probes 400 and 800 and pass 1 probes 200 and
      // 600. The step is then 200, and pass 2 probes 100, 300 and 500.
      if (p > 0) current.segment = Moved(candidate.segment, direction == 0 ? o : Vector{-o.x, -o.y});
      std::uint32_t lastCode = candidate.code;
      unsigned repeats = 0, misses = 0;
      while (probes++ < kMaxProbes) {
        FinderCandidate probe = current;
        probe.segment = Moved(current.segment, step);
        FinderCandidate found;
        if (CheckMicroFinderCandidateIsEnabled(image, probe, margin, found)) {
          if (found.code != lastCode) {
            // Repeats of one address and misses share a limit of three, so a walk that is stuck in
            // one row ends as surely as one that has left the symbol. A new address clears the
            // repeats, and any accepted read clears the misses.
            repeats = 0;
          } else if (++repeats + misses >= 3) {
            break;
          }
          out.Push(found.segment, found.contrast, MicroNumber(found.code), found.value);
          current = found;
          lastCode = found.code;
          misses = 0;
        } else {
          if (++misses + repeats >= 3) break;
          current = probe;
        }
      }
    }
    if (p > 0) {
      // Halving starts after pass 1, because passes 0 and 1 use the same step and differ only in
      // their offset. span is halved after the step, which still needs the old value.
      s = Vector{static_cast<std::int32_t>(s.x * (span / 2) / span), static_cast<std::int32_t>(s.y * (span / 2) / span)};
      span /= 2;
      o = Vector{-(s.x / 2), -(s.y / 2)};
    }
    // Each pass adds observations between the older ones, so the column must be sorted and
    // adjusted again before its rows are counted.
    out.Sort();
    out.Adjust();
    out.CalcCenterLine();
    const unsigned v = out.CountRows(), u = out.CountSkippedRows();
    // The first pass may get by with two rows if a finer one can still follow, while fewer than
    // two end the search. From the second pass on three rows are needed.
    if (p == 0) {
      if (v < 2) return false;
      if (v == 2) {
        if (span <= 256) return result;
        continue;
      }
    } else if (v < 3) {
      return false;
    }
    // A column is good while the skipped rows number less than half of those counted. With v = 5,
    // two skipped rows pass (4 < 5) and three do not (6 < 5). The verdict of the last pass is the
    // one returned.
    result = 2 * u < v;
    if (u == 0 || span <= 256) return result;
  }
  return result;
}

}  // namespace DEC2DZarn
