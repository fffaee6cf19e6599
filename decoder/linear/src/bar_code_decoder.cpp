#include "linear/bar_code_decoder.h"

#include "core/dec_math.h"
#include "core/geometry.h"
#include "linear/code128.h"

namespace DEC2DZarn {

namespace {

// The sector of a vector's direction among 2^bits, counted as the foundation's angles count them.
unsigned Sector(const Vector& v, unsigned bits) {
  unsigned index = 0;
  CommonAngle::CalcAngleValue(v.x, v.y, bits, index);
  return index & ((1u << bits) - 1u);
}

// The nearest of the eight unit steps: of the 16 sectors, the two around each step.
Vector SnapToStep(const Vector& d) {
  Vector step;
  CommonAngle::CalcAngleVector((((Sector(d, 4) % 16) + 1) / 2) % 8, 3, step);
  return step;
}

bool Trim(const GrayImage& image, const Point& a, const Point& b, LineSegment& out) {
  return Geometry::TrimLineSegment(LineSegment{a, b}, RectangleBorder::FromImage(image, 0), out);
}

Point Plus(const Point& p, const Vector& v) { return Point{p.x + v.x, p.y + v.y}; }

bool Inside(const GrayImage& image, const Region& r) {
  const Rectangle all{0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1};
  return Geometry::IsIncluding(all, r);
}

}  // namespace

bool BarCodeScanRegion::Set(const GrayImage& image, const Region& region) {
  candidate = region;
  const Point* q = region.corner;
  LineSegment left, right;
  if (!Trim(image, q[0], q[3], left) || !Trim(image, q[1], q[2], right)) return false;
  Point cL, cR;
  Geometry::CalcCenterPoint(left.start, left.end, cL);
  Geometry::CalcCenterPoint(right.start, right.end, cR);
  const bool leftCut = !(left.start == q[0] && left.end == q[3]);
  const bool rightCut = !(right.start == q[1] && right.end == q[2]);
  if (leftCut || rightCut) {
    // The frame cuts the sides by different lengths when the region leans out of it: the middles of
    // what is left of them no longer face each other, and lines through them would cross the symbol
    // at a slant and miss its far end. The region's own middle line, cut by the frame, keeps the
    // direction across the bars.
    Point mL, mR;
    Geometry::CalcCenterPoint(q[0], q[3], mL);
    Geometry::CalcCenterPoint(q[1], q[2], mR);
    LineSegment middle;
    if (Trim(image, mL, mR, middle) && !(middle.start == middle.end)) {
      cL = middle.start;
      cR = middle.end;
    }
  }
  const Vector s = SnapToStep(Vector{q[3].x - q[0].x, q[3].y - q[0].y});

  // The sides through the two middle points along the snapped step, cut by the top and bottom.
  Line top, bottom, throughL, throughR;
  Geometry::CalcLine(q[0], q[1], top);
  Geometry::CalcLine(q[3], q[2], bottom);
  Geometry::CalcLine(cL, Plus(cL, s), throughL);
  Geometry::CalcLine(cR, Plus(cR, s), throughR);
  Point a, b, c, d;
  if (!Geometry::CalcCrossPoint(throughL, top, a) || !Geometry::CalcCrossPoint(throughR, top, b) ||
      !Geometry::CalcCrossPoint(throughR, bottom, c) || !Geometry::CalcCrossPoint(throughL, bottom, d)) {
    return false;
  }
  LineSegment sideL, sideR;
  if (!Trim(image, a, d, sideL) || !Trim(image, b, c, sideR)) return false;
  const Vector u{cR.x - cL.x, cR.y - cL.y};
  const std::int32_t dL = Geometry::CalcChebyshevDistance(sideL), dR = Geometry::CalcChebyshevDistance(sideR);
  lines = static_cast<std::uint32_t>((dL < dR ? dL : dR) + 1);
  LineSegment start = sideL;
  if (dR < dL) {
    // Moved back by u the right side may leave the frame (a candidate at an edge or corner): clip
    // it again, and lay no more lines than the clipped side holds.
    const LineSegment moved{Plus(sideR.start, Vector{-u.x, -u.y}), Plus(sideR.end, Vector{-u.x, -u.y})};
    if (!Trim(image, moved.start, moved.end, start)) return false;
    const std::uint32_t held = static_cast<std::uint32_t>(Geometry::CalcChebyshevDistance(start) + 1);
    if (held < lines) lines = held;
  }

  if (lines < 4) {
    if (!Inside(image, region)) return false;
    lines = static_cast<std::uint32_t>((dL > dR ? dL : dR) + 1);
    if (lines < 4) return false;
    p0 = q[0], p1 = q[1], p2 = q[2], p3 = q[3];
  } else {
    LineSegment upper, lower;
    if (!Trim(image, start.start, Plus(start.start, u), upper) || !Trim(image, start.end, Plus(start.end, u), lower)) {
      return false;
    }
    const LineSegment& shorter =
        Geometry::CalcChebyshevDistance(upper) <= Geometry::CalcChebyshevDistance(lower) ? upper : lower;
    const Vector along{shorter.end.x - shorter.start.x, shorter.end.y - shorter.start.y};
    p0 = start.start;
    p1 = Plus(start.start, along);
    p3 = start.end;
    p2 = Plus(start.end, along);
    // Every scan line and its averaged neighbours lie in this band: it must lie in the frame.
    const Region band{{p0, p1, p2, p3}};
    if (!Inside(image, band)) return false;
  }
  lineStep = s;
  lineStepOffset = s.x + static_cast<std::int32_t>(image.stride) * s.y;

  const unsigned e = Sector(Vector{p3.x - p0.x, p3.y - p0.y}, 6);
  const unsigned r = Sector(u, 6);
  if (e % 16 == 0 || e % 16 == 15) {
    manhattan = false;
  } else if (e % 16 == 7 || e % 16 == 8) {
    manhattan = true;
  } else {
    manhattan = r % 16 >= 2 && r % 16 <= 13;
  }
  const unsigned bits = (e >> 1) & 3u;
  sampleShift = bits == 1 ? 1 : (bits == 2 ? -1 : 0);
  return true;
}

const int LineAndPreBlockDecoder::kVisitOrder[kLines] = {7, 8, 6, 9, 5, 10, 4, 11, 3, 12, 2, 13, 1, 14, 0, 15};

LineAndPreBlockDecoder::LineAndPreBlockDecoder(SharedMemoryDistributor& scratch, const DecoderSettings& property,
                                               const LineDecoder& lineDecoder)
    : property_(property), lineDecoder_(lineDecoder), composite_(scratch), addon_(lineDecoder) {
  carved_ = true;
  for (LineDecodeData& line : lines_) carved_ = line.Carve(scratch, true) && carved_;
  for (LineDecodeData& line : averaged_) carved_ = line.Carve(scratch, true) && carved_;
  carved_ = shared_.Carve(scratch, true) && carved_;
  carved_ = addon_.Carve(scratch) && carved_;
}

bool LineAndPreBlockDecoder::AddFinderRegions(const GrayImage& image) {
  auto finders = StackInterface<Region>::Over(finderStorage_, kFinderRegions);
  if (searcher_ == nullptr || !lineDecoder_.Decoders().Rss().CalcFinderRegions(finders)) return false;
  auto found = StackInterface<Region>::Over(foundStorage_, kExtraRegions);
  bool any = false;
  for (const Region* r = finders.top; !finders.IsEmpty() && r >= finders.first; --r) {
    any = searcher_->Start(image, *r, found) || any;
  }
  for (const Region* r = found.first; any && !found.IsEmpty() && r <= found.top && extraCount_ < kExtraRegions;
       ++r) {
    if (extra_[extraCount_].Set(image, *r)) extraNext_[extraCount_++] = 0;
  }
  // A row whose field or region ended short of its right pair: the row on past its left pair.
  Region along;
  if (extraCount_ < kExtraRegions && lineDecoder_.Decoders().Rss().CalcRightPairRegion(along) &&
      extra_[extraCount_].Set(image, along)) {
    extraNext_[extraCount_++] = 0;
  }
  return true;
}

void SetLineWalk(const GrayImage& image, const LineSegment& segment, bool manhattan, PtrLineSegment& walk) {
  if (manhattan) {
    PtrManhattanLineSegment m;
    m.Set(image, segment);
    walk = m;
  } else {
    walk.Set(image, segment);
  }
}

namespace {

// SampleLine's walk; with kOffsets it also notes each sample's pixel as an offset from the first.
template <bool kOffsets>
void Sample(const PtrLineSegment& walk, bool manhattan, StackInterface<PickLineElement>& out, std::int32_t* offsets) {
  out.Clear();
  // The walk in locals and the samples counted by index: the stores could otherwise alias the
  // walk's fields, and each kind of walk has a loop of its own.
  const unsigned capacity = out.Capacity();
  PickLineElement* const o = out.first;
  unsigned count = 0;
  const std::int32_t mainAdvance = walk.mainAdvance, sideAdvance = walk.sideAdvance;
  const std::int32_t sideInterval = walk.sideInterval, end = walk.squaredLength;
  const std::ptrdiff_t mainStep = walk.mainStep, sideStep = walk.sideStep;
  std::int32_t x = 0, e = sideInterval / 2;
  const std::uint16_t* const origin = walk.pixel;
  const std::uint16_t* p = origin;
  auto take = [&]() {
    if (kOffsets) offsets[count] = static_cast<std::int32_t>(p - origin);
    o[count++] = PickLineElement{x, static_cast<std::int32_t>(*p)};
  };
  if (manhattan) {
    // A walk without side extent has no corners (its period reaches the end position).
    const bool corners = sideAdvance != 0;
    while (count < capacity) {
      take();
      x += mainAdvance;
      if (x > end) break;
      p += mainStep;
      if (corners && x >= e) {
        if (count == capacity) break;
        take();
        x += sideAdvance;
        p += sideStep;
        e += sideInterval;
      }
    }
  } else {
    while (count < capacity) {
      take();
      x += mainAdvance;
      p += mainStep;
      if (x > e) {
        x += sideAdvance;
        p += sideStep;
        e += sideInterval;
      }
      if (x > end) break;
    }
  }
  if (count > 0) out.top = o + (count - 1);
}

}  // namespace

void SampleLine(const PtrLineSegment& walk, bool manhattan, StackInterface<PickLineElement>& out) {
  Sample<false>(walk, manhattan, out, nullptr);
}

void SampleLine(const PtrLineSegment& walk, bool manhattan, StackInterface<PickLineElement>& out,
                std::int32_t* offsets) {
  Sample<true>(walk, manhattan, out, offsets);
}

bool LineAndPreBlockDecoder::LineOf(const GrayImage& image, const BarCodeScanRegion& region, unsigned visit,
                                    LineSegment& s, int& t) const {
  const int k = kVisitOrder[visit];
  const int n = static_cast<int>(region.lines < kLines ? region.lines : kLines);
  const int lo = 7 - (n - 1) / 2, hi = 8 + (n - 2) / 2;
  t = Geometry::CalcChebyshevDistance(region.p0, region.p3);
  const int t2 = Geometry::CalcChebyshevDistance(region.p1, region.p2);
  if (t2 < t) t = t2;
  t -= n;
  if (t > static_cast<int>(thickness_)) t = static_cast<int>(thickness_);
  if (t < 1) t = 1;
  // The averaged band lies on the near side of the line, towards p0.
  const Vector side{region.p3.x - region.p0.x, region.p3.y - region.p0.y};
  const int toward = static_cast<std::int64_t>(side.x) * region.lineStep.x +
                                 static_cast<std::int64_t>(side.y) * region.lineStep.y > 0
                             ? -t
                             : t;
  const Vector o{toward * region.lineStep.x, toward * region.lineStep.y};
  Geometry::CalcDividingPoint(hi - k, region.p0, k - lo, Plus(region.p3, o), s.start);
  Geometry::CalcDividingPoint(hi - k, region.p1, k - lo, Plus(region.p2, o), s.end);
  if (s.start == s.end) return false;
  // The sampler walks pixel pointers unchecked: the line and its last averaged neighbour must both
  // lie in the frame (Set keeps the band inside; this holds the walk to it whatever the band).
  const Vector last{(t - 1) * region.lineStep.x, (t - 1) * region.lineStep.y};
  const Rectangle frame{0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1};
  const LineSegment farthest{Plus(s.start, last), Plus(s.end, last)};
  if (!Geometry::IsIncluding(frame, s) || !Geometry::IsIncluding(frame, farthest)) return false;

  return true;
}

bool LineAndPreBlockDecoder::Scan(const GrayImage& image, const BarCodeScanRegion& region, bool allDecoders,
                                  unsigned visit, LineDecodeData& line, LineSegment& segment, bool& averagingHint) {
  LineSegment s;
  int t = 1;
  if (!LineOf(image, region, visit, s, t)) return false;
  const int k = kVisitOrder[visit];
  const bool own = &line == &lines_[k];
  if (own) addon_.ForgetLine(k);
  PtrLineSegment walk;
  SetLineWalk(image, s, region.manhattan, walk);
  auto sum = SampleBand(region, walk, t, region.sampleShift, line.line);
  if (own && !sum.IsEmpty()) addon_.NoteLineEnd(k, sum.top->position);
  addon_.ForgetMissedAddons();
  if (!lineDecoder_.Start(image, region.candidate, sum, allDecoders, line, averagingHint, true, 16, dataBarOnly_)) {
    // A main symbol refused for want of an add-on the line's end may have cut off: read on past it.
    if (!addon_.ReadOnToMissedAddon(*this, image, region, s, t, sum, line)) return false;
    if (own) addon_.MarkProlonged(k);
    return line.CalcDecodedLineSegment(image, segment);
  }
  if (!sum.IsEmpty() && addon_.ReadOnToAddon(*this, image, region, s, t, sum.top->position, line) && own) {
    addon_.MarkProlonged(k);
  }
  return line.CalcDecodedLineSegment(image, segment);
}

StackInterface<PickLineElement> LineAndPreBlockDecoder::SampleBand(const BarCodeScanRegion& region,
                                                                   const PtrLineSegment& walk, int t, int shift,
                                                                   PtrLineSegment& line) {
  line = walk;
  auto sum = StackInterface<PickLineElement>::Over(first_, kSamples);
  auto neighbour = StackInterface<PickLineElement>::Over(second_, kSamples);
  // The neighbours are the same walk from other first pixels: walked once, added to the sums from
  // the pixels at its offsets (the line's own samples kept aside for their positions).
  if (t > 1) {
    SampleLine(walk, region.manhattan, sum, offsets_);
    SampleMovedLine(sum, offsets_, walk.pixel, neighbour);
  } else {
    SampleLine(walk, region.manhattan, sum);
  }
  for (int j = 1; j < t; ++j) {
    PtrLineSegment moved = walk;
    moved.pixel += j * region.lineStepOffset;
    AddMovedLine(sum, neighbour, offsets_, moved.pixel, (j / 2) * shift);
    if (j == (t - 1) / 2) line = moved;
  }
  if (t > 1) PickLineStackForAverageScan::Divide(sum, t);
  return sum;
}

int LineAndPreBlockDecoder::Check(const GrayImage& image, const LineDecodeData& line, const LineSegment& segment,
                                  const BarCodeScanRegion& region, LineDecodeDataChecker& checker,
                                  DecodedLabel& label) {
  if (!checker.Check(line, segment)) return 0;
  const LineDecodeData& held = checker.Held();
  label.Reset();
  LabelText text{label.dataStack, 0, 0};
  const bool formatted = held.decoder->Start(held.bars, held.reversed, text);
  if (!formatted || !checker.CalcDecodedRegion(image, held.reversed, region.candidate, label.region)) {
    state_ = 2;
    return 1;
  }
  label.SetIdentifier(static_cast<tagSymbology>(text.symbology), text.modifier);
  unsigned modules = 0;
  label.moduleCount = held.decoder->CountModule(held.bars, modules) ? static_cast<std::int32_t>(modules) : 0;
  label.reserved = 0;
  label.negative = held.inverted;
  const LineTuning& t = checker.Tuning();
  if (t.valid) label.tuningResult = RateForTuningResult{true, t.rate, t.value, t.sign, t.overlapCount};
  state_ = 0;
  return 1;
}

bool LineAndPreBlockDecoder::ShowsSymbol(const GrayImage& image, const BarCodeScanRegion& region, bool finders) {
  if (!carved_) return false;
  const RSSDecoder& dataBar = lineDecoder_.Decoders().Rss();
  dataBar.Initialize();
  const unsigned n = region.lines < kProbeLines ? region.lines : kProbeLines;
  for (unsigned v = 0; v < n; ++v) {
    LineSegment s;
    int t = 1;
    if (!LineOf(image, region, v, s, t)) continue;
    PtrLineSegment walk;
    SetLineWalk(image, s, region.manhattan, walk);
    auto sum = SampleBand(region, walk, t, region.sampleShift, shared_.line);
    bool hint = false;
    if (lineDecoder_.Start(image, region.candidate, sum, false, shared_, hint, true, 16)) return true;
  }
  auto regions = StackInterface<Region>::Over(finderStorage_, kFinderRegions);
  return finders && dataBar.CalcFinderRegions(regions);
}

int LineAndPreBlockDecoder::Start(const GrayImage& image, const BarCodeScanRegion& region,
                                  LineDecodeDataChecker& checker, DecodedLabel& label, bool stopAtEmptyLine,
                                  bool fromSearch) {
  state_ = 0;
  averagedPass_ = false;
  shown_ = false;
  if (!carved_) return 0;
  for (LineDecodeData& line : lines_) {
    line.elements.Clear();
    line.starts.list.Clear();
  }
  const bool highResolution = property_.detail.highResolution.Bool();
  const RSSDecoder& dataBar = lineDecoder_.Decoders().Rss();
  dataBar.Initialize();
  // From the fourth line on, the DataBar characters gathered so far may make a symbol.
  auto dataBarRead = [&](unsigned v) {
    if (v < 3 || dataBar.Start(label) == 0) return false;
    state_ = 0;
    return true;
  };
  bool plainPending = !fromSearch;  // the single-line read never averages
  bool compositePending = false, averaging = false, finderRegions = false;
  unsigned firstPlain = 0, candidateNext = 0;
  int lowestAveraged = -1, highestAveraged = -1;
  unsigned blindAveraged = 0;
  bool averagedDecoded = false;
  // A plain line that read (its check held): the field is read in full, whatever the caller's budgets asked.
  bool shows = false, averagedLaid = false;
  extraCount_ = 0;
  addon_.Begin();
  for (unsigned v = 0; v < kLines; ++v) {
    bool scanned = false, read = false, hint = false;
    // Lines of the regions beside DataBar finders, after the candidate's own line of this visit.
    auto extraLines = [&]() -> bool {
      for (unsigned e = 0; e < extraCount_; ++e) {
        if (extraNext_[e] > v) continue;
        extraNext_[e] = v + 1;
        if (v >= extra_[e].lines) continue;
        LineSegment segment{};
        bool h = false;
        if (Scan(image, extra_[e], !fromSearch, v, shared_, segment, h)) {
          if (Check(image, shared_, segment, extra_[e], checker, label) != 0 && state_ == 0) return true;
        } else if (dataBarRead(v)) {
          return true;
        }
      }
      return false;
    };
    if (v < candidateNext) {
      if (extraLines()) return 1;
      continue;
    }
    candidateNext = v + 1;
    if (v < region.lines && !compositePending && v >= firstPlain) {
      LineDecodeData& line = lines_[kVisitOrder[v]];
      LineSegment segment{};
      scanned = true;
      read = Scan(image, region, !fromSearch, v, line, segment, hint);
      shows = shows || read;
      shown_ = shows;
      if (read) {
        if (Check(image, line, segment, region, checker, label) != 0 && state_ == 0) return 1;
        if (!averaging) plainPending = true;
        if (averaging && dataBarRead(v)) return 1;
      } else if (stopAtEmptyLine) {
        state_ = checker.Holds() ? 1 : 0;
        return 0;
      } else if (dataBarRead(v)) {
        return 1;
      }
    }
    if (highResolution && scanned && (hint || averaging) && !plainPending && !read) {
      firstPlain = v + 1;
      if (!averaging) {
        // Weak lines: switch to averaged lines and visit again from the middle.
        averaging = true;
        compositePending = false;
        averagedLaid = averagedLines_ || shows;
        if (averagedLaid) averagedPass_ = composite_.Initialize(image, region);
        candidateNext = 0;
        v = static_cast<unsigned>(-1);
        continue;
      }
    }
    if (highResolution && averaging && averagedLaid && static_cast<int>(v) < composite_.Lines() &&
        !plainPending && (averagedDecoded || shows || blindAveraged < kBlindAveragedLines)) {
      if (lowestAveraged < 0 || static_cast<int>(v) < lowestAveraged) lowestAveraged = static_cast<int>(v);
      if (static_cast<int>(v) > highestAveraged) highestAveraged = static_cast<int>(v);
      LineDecodeData& line = averaged_[v];
      line.elements.Clear();
      line.starts.list.Clear();
      LineSegment segment{};
      if (composite_.Start(image, lineDecoder_, static_cast<int>(v), 0, line, segment)) {
        if (Check(image, line, segment, region, checker, label) != 0 && state_ == 0) return 1;
        compositePending = true;
        averagedDecoded = true;
      } else if (dataBarRead(v)) {
        return 1;
      } else {
        // Each averaged line costs a full decode: a field where the first few decode nothing stops here.
        ++blindAveraged;
      }
    }
    if (extraLines()) return 1;
    // Rows of a stacked DataBar beside the one the candidate holds.
    if (v >= 3 && !finderRegions && AddFinderRegions(image)) {
      finderRegions = true;
      v = static_cast<unsigned>(-1);
    }
  }
  // Characters that no single line read whole, voted across the lines.
  const int mode = property_.detail.barcodeDecodeMode.Enum();
  if (!dataBarOnly_ && (lineVote_ || shows) && (mode == kUseMultiImageUseComposition || mode == kUseComposition)) {
    const int n = static_cast<int>(region.lines < kLines ? region.lines : kLines);
    const int lo = 7 - (n - 1) / 2, hi = 8 + (n - 2) / 2;
    if (!compositePending) {
      // Lines cut short of a part a read on some of them could not reach: the blocks go on past it.
      addon_.ProlongLines(*this, image, region, lo, hi, lines_);
      const auto range = ArrayIterator<const LineDecodeData>::Forward(lines_ + lo, lines_ + hi);
      if (multiLine_.Start(image, range, region.candidate, multiLineData_, label) != 0) {
        state_ = 0;
        return 1;
      }
    }
    if (highResolution && averaging && composite_.Ready() && lowestAveraged >= 0 && lowestAveraged < highestAveraged) {
      const auto range = ArrayIterator<const LineDecodeData>::Forward(averaged_ + lowestAveraged, averaged_ + highestAveraged);
      if (multiLine_.Start(image, range, region.candidate, multiLineData_, label) != 0) {
        state_ = 0;
        return 1;
      }
    }
  }
  state_ = checker.Holds() || finderRegions ? 1 : 0;
  return 0;
}

BarCodeDecoder::BarCodeDecoder(VirtualArray<unsigned char>& scratch, const DecoderSettings& property)
    : scratch_(SharedMemoryDistributor::Over(scratch)),
      property_(property),
      tuning_(),
      codablock_(scratch_, property.codablockF),
      set_(property, tuning_),
      lineDecoder_(property.detail, tuning_, set_),
      checker_(property.detail),
      walk_(scratch_, property, lineDecoder_) {
  tuning_.Initialize(true);
  Region* regions = scratch_.Take<Region>(kRowRegions);
  if (regions != nullptr) rowRegions_ = StackInterface<Region>::Over(regions, kRowRegions);
}

int BarCodeDecoder::Start(const GrayImage& image, const Region& region, unsigned thickness, DecodedLabel& label,
                          bool fromSearch) {
  checker_.OnChengeImage();
  averagedPass = false;
  shown = false;
  const int mode = property_.detail.barcodeDecodeMode.Enum();
  if ((mode & ~2) != 0) {
    checker_.Initialize();
  } else if (checker_.Holds() && !checker_.Held().decoder->CheckPreviousLineDecodeData()) {
    checker_.Initialize();
  }
  codablock_.Clear();
  const LineDecodeData* accepted = nullptr;
  const int result = StartPart(image, region, thickness, label, accepted, fromSearch);
  if (result == 0) return 0;
  auto offer = [&]() {
    return accepted != nullptr &&
           codablock_.AddCode128DecodeResult(static_cast<std::uint32_t>(label.identifier.symbology),
                                             label.identifier.modifier, label.dataStack, label.region,
                                             accepted->reversed, accepted->bars);
  };
  // A Codablock F row the row store cannot take (longer than its buffer) is no label of its own.
  auto row = [&label]() {
    return static_cast<std::uint32_t>(label.identifier.symbology) == Code128Decoder::kCodablockFRow;
  };
  if (!offer()) return row() ? 0 : result;
  // A Codablock F row: read the rows beside it and join them. One search beside a row reaches a
  // row or two each way (its reach is some three row heights), so the rows beyond are searched for
  // beside the farthest rows read, round after round, until the symbol is whole or no new row turns
  // up. The first row's region heads the list: the searches pass over it, and it is not read again.
  if (searcher_ == nullptr || rowRegions_.first == nullptr) return 0;
  rowRegions_.Clear();
  rowRegions_.Push(label.region);
  if (!searcher_->Start(image, label.region, rowRegions_)) return 0;
  for (unsigned from = 1;;) {
    const unsigned to = rowRegions_.Count();
    for (unsigned i = to; i-- > from;) {
      checker_.Initialize();
      rowRead_[i] = StartPart(image, rowRegions_.first[i], thickness, label, accepted, fromSearch) != 0;
      if (rowRead_[i] && !offer()) return row() ? 0 : result;
      // A region that reads no row is forgotten (the first row's stands in its place): a fragment of
      // a row would keep the later searches from the whole row around it.
      if (!rowRead_[i]) rowRegions_.first[i] = rowRegions_.first[0];
    }
    if (codablock_.Whole()) break;
    for (unsigned i = from; i < to; ++i) {
      if (rowRead_[i]) searcher_->StartUnmarked(image, rowRegions_.first[i], rowRegions_);
    }
    if (rowRegions_.Count() == to) break;
    from = to;
  }
  return codablock_.Start(label) ? 1 : 0;
}

bool BarCodeDecoder::ShowsSymbol(const GrayImage& image, const Region& region, bool finders) {
  BarCodeScanRegion scan;
  return scan.Set(image, region) && walk_.ShowsSymbol(image, scan, finders);
}

int BarCodeDecoder::StartPart(const GrayImage& image, const Region& region, unsigned thickness, DecodedLabel& label,
                              const LineDecodeData*& accepted, bool fromSearch) {
  status = 0;
  BarCodeScanRegion scan;
  if (!scan.Set(image, region)) return 0;
  bool anyRead = false;
  for (const SettingRef& s : property_.readSwitches.any) anyRead = anyRead || s.Bool();
  const bool stop = anyRead ? !fromSearch : true;
  walk_.SetThickness(thickness);
  walk_.SetAveragedLines(averagedLines);
  walk_.SetDataBarOnly(dataBarOnly);
  walk_.SetLineVote(lineVote);
  const int result = walk_.Start(image, scan, checker_, label, stop, fromSearch);
  averagedPass = averagedPass || walk_.AveragedPass();
  shown = shown || walk_.Shown();
  if (result == 0) {
    status = (walk_.State() == 1 || checker_.Holds()) ? 1 : 0;
    return 0;
  }
  accepted = &checker_.Held();
  if (property_.detail.onlyCompleteCodes.Bool() && label.tuningResult.valid && label.tuningResult.overlapCount != 0) return 0;
  return result;
}

}  // namespace DEC2DZarn
