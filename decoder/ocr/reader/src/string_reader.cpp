/*
 * Reads characters by walking pixel by pixel along a line and measuring each shape whose outline
 * the walk enters. The public Start sets up the candidate fonts and calls StartPart per line; Walk
 * steers, the per-pixel Start detects an entry and records its cell, and ReadCell or ReadBlock
 * asks the candidates for a character. Candidates that fail drop out, and the highest correlation
 * sum wins. StartForOCRG2 uses the same walk for a slot with one result stack. State lives in
 * members, so an object serves one reading at a time, and status_ carries failures out of the
 * nested calls.
 */
#include "ocr/string_reader.h"

#include "core/geometry.h"
#include "ocr/ocrg2_slot.h"
#include "ocr/outline_signal.h"

namespace DEC2DZarn {

namespace {

using FontIndex = zarn_configuration::configuration::font::Enum;

// Pixels the walk keeps away from the frame's edge. An image therefore needs at least 17 each way,
// and with 17 only column 8 is left to walk.
constexpr int kMargin = 8;

// Edge patterns that enter a character, by the walk's direction (right, down, left, up).
constexpr std::uint8_t kDarkEntry[4][4] = {{9, 10, 11, 14}, {6, 12, 13, 14}, {5, 7, 9, 13}, {3, 6, 7, 11}};
// Each set is the dark one for the same direction subtracted from 15: 9, 10, 11, 14 become 6, 5,
// 4, 1. A change to one table needs the same change to the other.
constexpr std::uint8_t kLightEntry[4][4] = {{1, 4, 5, 6}, {1, 2, 3, 9}, {2, 6, 8, 10}, {4, 8, 9, 12}};

bool In(const std::uint8_t (&set)[4], unsigned pattern) {
  return set[0] == pattern || set[1] == pattern || set[2] == pattern || set[3] == pattern;
}

// Cells and outline points are in 1/256 pixel; this brings them to the nearest whole pixel: 383
// gives 1, 384 gives 2.
std::int32_t Round256(std::int32_t v) { return (v + 128) / 256; }

Point Centre(const Region& r) {
  // Summed in 64 bits before the division, so that large corner values cannot overflow.
  const std::int64_t x = static_cast<std::int64_t>(r.corner[0].x) + r.corner[1].x + r.corner[2].x + r.corner[3].x;
  const std::int64_t y = static_cast<std::int64_t>(r.corner[0].y) + r.corner[1].y + r.corner[2].y + r.corner[3].y;
  return Point{static_cast<std::int32_t>(x / 4), static_cast<std::int32_t>(y / 4)};
}

Point Mid(const Point& a, const Point& b) {
  return Point{static_cast<std::int32_t>((static_cast<std::int64_t>(a.x) + b.x) / 2),
               static_cast<std::int32_t>((static_cast<std::int64_t>(a.y) + b.y) / 2)};
}

Point Plus(const Point& p, const Vector& v, int k) { return Point{p.x + k * v.x, p.y + k * v.y}; }

std::int64_t Length(std::int64_t x, std::int64_t y) { return OcrSquareRoot(x * x + y * y); }

// Horizontal and vertical extent: the halved sums of adjacent corners, largest less smallest.
std::int32_t Extent(const Point (&c)[4], bool vertical) {
  std::int32_t lo = 0, hi = 0;
  // The values compared are edge midpoints. An upright box with x of 0, 10, 10, 0 has midpoints 5,
  // 10, 5, 0 and an extent of 10; for a turned box the result is smaller than its bounding box.
  for (int k = 0; k < 4; ++k) {
    const Point& a = c[k];
    const Point& b = c[(k + 1) & 3];
    const std::int32_t s = vertical ? (a.y + b.y) / 2 : (a.x + b.x) / 2;
    if (k == 0 || s < lo) lo = s;
    if (k == 0 || s > hi) hi = s;
  }
  return hi - lo;
}

}  // namespace

// Lays out room for kCandidates fonts with kCharacters results each, borrowed from the
// distributor. If a block is missing, ready_ is false and the readings return false at once;
// carved_ tells how far the offset moved in either case.
StringReader::StringReader(SharedMemoryDistributor& scratch, const OcrSettings& ocr, const OcrG2SlotSettings& slots,
                           FontList& fonts)
    : ocr_(ocr), slots_(slots), fonts_(fonts) {
  const unsigned before = scratch.offset;
  fontOf_ = scratch.Take<const CharacterFont*>(kCandidates);
  cursors_ = scratch.Take<KindCursor>(kCandidates);
  const bool unused = scratch.Take<unsigned char>(8) != nullptr;
  lastCentre_ = scratch.Take<Point>(kCandidates);
  OCRCharacter* characters = scratch.Take<OCRCharacter>(kCandidates * kCharacters);
  OCRCharacter** pointers = scratch.Take<OCRCharacter*>(kCandidates * kCharacters);
  results_ = scratch.Take<StackInterface<OCRCharacter>>(kCandidates);
  zeroO_ = scratch.Take<StackInterface<OCRCharacter*>>(kCandidates);
  Region* cells = scratch.Take<Region>(kCells);
  ready_ = fontOf_ != nullptr && cursors_ != nullptr && unused && lastCentre_ != nullptr && characters != nullptr &&
           pointers != nullptr && results_ != nullptr && zeroO_ != nullptr && cells != nullptr;
  carved_ = scratch.offset - before;
  if (!ready_) return;
  characterStorage_ = characters;
  pointerStorage_ = pointers;
  cellStorage_ = cells;
  LayTables();
}

// Runs at construction and again at the start of each reading, so nothing of the last one is
// carried over. Candidate i owns the slice from i * kCharacters on, and its zeroO_ entries point
// into its own results_, which relies on that storage staying in place.
void StringReader::LayTables() const {
  for (unsigned i = 0; i < kCandidates; ++i) {
    fontOf_[i] = nullptr;
    cursors_[i] = KindCursor{nullptr, nullptr, nullptr};
    lastCentre_[i] = Point{0, 0};
    results_[i] = StackInterface<OCRCharacter>::Over(characterStorage_ + i * kCharacters, kCharacters);
    zeroO_[i] = StackInterface<OCRCharacter*>::Over(pointerStorage_ + i * kCharacters, kCharacters);
  }
  cells_ = StackInterface<Region>::Over(cellStorage_, kCells);
}

// To be called before a reading that offers the dynamic font, as MultiFontLineReader does; Start
// does not refresh it.
void StringReader::Initialize() const { fonts_.UpdateDynamicFont(); }

// A code 32 among the characters allowed at a position means that an unreadable one is accepted
// there. Only the low byte of a code is compared, and the count is cut to the 64 codes.
bool StringReader::IsSupportUnknown(const zarn_configuration::string_t<64>& text) {
  const unsigned n = text.count < 64 ? text.count : 64;
  for (unsigned i = 0; i < n; ++i) {
    if ((text.codes[i] & 0xFFu) == 32u) return true;
  }
  return false;
}

// Takes the first sample of the character. Without one, size is left as it was, so the caller has
// to look at the result.
bool StringReader::GetSampleSize(const CharacterFont& font, char character, std::int32_t& size) {
  const VirtualArray<const CharacterSample* const> samples = font.GetCharacterSampleArray();
  for (unsigned i = 0; i < samples.count; ++i) {
    if (samples[i]->character == character) {
      size = samples[i]->size;
      return true;
    }
  }
  return false;
}

// A candidate without a kind list is read as ALPHABET_NUMERIC throughout.
int StringReader::CurrentKind(unsigned i) const {
  const KindCursor& k = cursors_[i];
  return k.current != nullptr ? *k.current : static_cast<int>(Kind::ALPHABET_NUMERIC);
}

// Stays on the last kind, so a list of two serves a line of four as first, second, second, second.
void StringReader::Advance(unsigned i) const {
  KindCursor& k = cursors_[i];
  if (k.current != nullptr && k.current < k.last) ++k.current;
}

// The position is the index of the newest cell, so RecordCell has to come first. A full stack is
// noted in status_, which ends the walk.
bool StringReader::PushResult(unsigned i, char c, int size, int correlation) const {
  const std::int32_t position = static_cast<std::int32_t>(cells_.Count()) - 1;
  if (results_[i].Push(OCRCharacter{position, c, size, correlation})) return true;
  status_ = kFull;
  return false;
}

// The first candidate settles the pick for all, since one tracer serves every font: MS_GOTHIC and
// E_13B override gaussian_ with noise reduction, MS_MINCHO with black bold. A slot reading goes by
// gaussian_ alone.
ThresholdCalculator::PickType StringReader::PickType() const {
  int type = gaussian_ ? 1 : 0;
  if (!ocrG2_ && candidateCount_ > 0) {
    if (fontOf_[0] == fonts_.Font(FontIndex::MS_GOTHIC) || fontOf_[0] == fonts_.Font(FontIndex::E_13B)) type = 0;
    if (fontOf_[0] == fonts_.Font(FontIndex::MS_MINCHO)) type = 2;
  }
  return type == 1 ? ThresholdCalculator::kWeightedMean
                   : type == 2 ? ThresholdCalculator::kBlackBold : ThresholdCalculator::kNoiseReduction;
}

// Prefers measures_ where they serve this image and type, and binds its own only while a Walk is
// running. Outside a Walk it returns null, as nothing would then end the binding to the image.
MeasureMap* StringReader::Measures(const GrayImage& image, ThresholdCalculator::PickType type) const {
  if (MeasureMap* shared = Serving(measures_, image, 1, type)) return shared;
  if (!ownLive_) return nullptr;
  ownMeasures_.Bind(image, 1, type);
  return Serving(&ownMeasures_, image, 1, type);
}

// copy marks a cell that stands for a position where nothing was met. It holds the region of the
// next character, which is how InsertSpace finds the gap. n is taken before the push, so that
// copies_ is written at the new cell's index.
bool StringReader::RecordCell(const Region& region, bool copy) const {
  const unsigned n = cells_.Count();
  if (!cells_.Push(region)) {
    status_ = kFull;
    return false;
  }
  copies_[n] = copy;
  return true;
}

// The step of the cell walk.
bool StringReader::Start(const GrayImage& image, int x, int y) const {
  // The first pixel only places the tracer, as an entry shows in the step from one pixel to its
  // neighbour. A return of true stops the walk: a shape was met, the line is done, or status_
  // holds a failure.
  if (!walking_) {
    const ThresholdCalculator::PickType type = PickType();
    tracer_.Place(image, x, y, 1, type, Measures(image, type));
    walking_ = true;
    walkX_ = x;
    walkY_ = y;
    return false;
  }
  const int dx = x - walkX_, dy = y - walkY_;
  walkX_ = x;
  walkY_ = y;
  unsigned pattern = 0;
  int direction = 0;
  if (dx == 1 && dy == 0) {
    pattern = tracer_.MoveRight(image);
    direction = 0;
  } else if (dx == 0 && dy == 1) {
    pattern = tracer_.MoveDown(image);
    direction = 1;
  } else if (dx == -1 && dy == 0) {
    pattern = tracer_.MoveLeft(image);
    direction = 2;
  } else if (dx == 0 && dy == -1) {
    pattern = tracer_.MoveUp(image);
    direction = 3;
  } else {
    const ThresholdCalculator::PickType type = PickType();
    tracer_.Place(image, x, y, 1, type, Measures(image, type));  // not a neighbour: start afresh here
    return false;
  }
  // A pattern counts only for a polarity the caller asked for. The two sets share no pattern in
  // any direction, so at most one of these is true.
  const bool dark = positive_ && In(kDarkEntry[direction], pattern);
  const bool light = negative_ && In(kLightEntry[direction], pattern);
  if (!dark && !light) return false;

  // Entry: measure the character on a copy of the tracer.
  copy_ = tracer_;
  // c and s are the line's direction scaled by 65536. Where scale vectors are given, the one for
  // the character about to be read takes its place, turned by a right angle: a vector of (0, 2)
  // has length 2 and gives c = 65536, s = 0. Characters beyond the last vector use the last one.
  std::int64_t c = dirX_, s = dirY_;
  if (scaleVectors_ != nullptr && scaleVectors_->count > 0 && candidateCount_ > 0) {
    unsigned k = results_[0].Count();
    if (k >= scaleVectors_->count) k = scaleVectors_->count - 1;
    const Vector& v = (*scaleVectors_)[k];
    const std::int64_t n = Length(v.x, v.y);
    if (n > 0) {
      c = static_cast<std::int64_t>(v.y) * 65536 / n;
      s = -static_cast<std::int64_t>(v.x) * 65536 / n;
    }
  }
  // The vertical of the first font sets the angle for all candidates. A vector of (0, 1) leaves
  // sinPhi = s and cosPhi = c, a slanted one turns them. A zero vector is replaced by the upright
  // one, which keeps norm from being a zero divisor.
  std::int64_t vx = 0, vy = 65536;
  if (!ocrG2_ && candidateCount_ > 0) {
    const Vector& v = fontOf_[0]->GetVerticalCharVector();
    vx = static_cast<std::int64_t>(v.x) * 65536;
    vy = static_cast<std::int64_t>(v.y) * 65536;
  }
  std::int64_t norm = Length(vx, vy);
  if (norm == 0) norm = 65536, vx = 0, vy = 65536;
  const int sinPhi = static_cast<int>((s * vy - c * vx) / norm);
  const int cosPhi = static_cast<int>((s * vx + c * vy) / norm);
  const bool measured = structure_.Set(image, light, copy_, dirY_, dirX_, sinPhi, cosPhi, 16, gaussian_);

  // Position bookkeeping.
  const unsigned p = cells_.Count();
  unsigned expected = p;
  if (p < blockFlagCount_ && blockFlags_[p]) {
    if (lineHasBlocks_) blockPending_ = true;
    expected = p + 1;
  }
  if (!measured) return false;
  const Region& cell = structure_.region;
  if (!cells_.IsEmpty() && cells_[cells_.Count() - 1] == cell) return false;  // the cell just read
  if (centreCount_ > 0) {
    if (expected >= centreCount_) {
      lineDone_ = true;  // past the last position: the next segment's character, not this line's
      return true;
    }
    // Cells are in 1/256 pixel and centres in whole pixels, hence the factor.
    auto inside = [&](unsigned k) {
      return Geometry::IsIncluding(cell, Point{centres_[k].x * 256, centres_[k].y * 256});
    };
    // Searching from the expected position on shows which ones were passed over. With 2 expected
    // and the cell on centre 4, cells 2 and 3 become copies of this cell, and the cell itself
    // follows as number 4.
    unsigned k = expected;
    while (k < centreCount_ && !inside(k)) ++k;
    if (k == centreCount_) return false;  // no position of this line
    // Nothing is recorded, but true lets Walk go on behind the shape.
    if (k + 1 < centreCount_ && inside(k + 1)) return true;  // spans two positions: not read
    for (unsigned q = expected; q < k; ++q) {
      // On a full stack true leads straight back to Walk, which tests status_ before it counts a
      // cell.
      if (!RecordCell(cell, true)) return true;
    }
  }

  if (blockPending_) {
    blockPending_ = false;
    Region previous;
    if (cells_.IsEmpty()) {
      // No cell stands before a block at the line's start, so one is made up: the left side of the
      // first character moved back by once and twice pitch_.
      const Vector v = pitch_;
      previous = Region{{Plus(cell.corner[0], v, -2), Plus(cell.corner[0], v, -1), Plus(cell.corner[3], v, -1),
                         Plus(cell.corner[3], v, -2)}};
    } else {
      previous = cells_[cells_.Count() - 1];
    }
    Region block;
    const Region here = cell;
    if (!CalcBlankElement(image, previous, here, block)) {
      status_ = kFailed;
      return true;
    }
    // The block's cell and results go in before the character's, which keeps the stacks in reading
    // order.
    if (!RecordCell(block, false)) return true;
    if (!ReadBlock(image, block, light)) return true;
    // The block read may have measured nothing new; the character cell is still the structure's.
  }

  if (!RecordCell(cell, false)) return true;
  ReadCell(image, light);
  return true;
}

// A candidate that cannot read the block drops out unless its kind has the bit of value 8. It
// still gets an entry with character 0, so that within a line the results line up with the cells.
// When nobody is left living, the status fails and the walk ends.
bool StringReader::ReadBlock(const GrayImage& image, const Region& region, bool light) const {
  for (unsigned i = 0; i < candidateCount_; ++i) {
    const int kind = CurrentKind(i);
    const bool unknown = (kind & 8) != 0;
    if (fontOf_[i]->IsSupportBlockSymbolReading()) {
      char c = 0;
      int r = 0;
      if (Living(i) && fontOf_[i]->Start(image, light, region, static_cast<Kind>(kind), c, r)) {
        if (!PushResult(i, c, 0, r)) return false;
        // The entry's storage does not move, so the pointer stays good until entries are shifted,
        // and InsertSpace adjusts it then.
        if ((c == '0' || c == 'O') && (kind & 3) == 3) zeroO_[i].Push(&results_[i][results_[i].Count() - 1]);
      } else {
        if (!unknown) Kill(i);
        if (!PushResult(i, 0, 0, 0)) return false;
      }
      Advance(i);
    } else {
      if (!unknown) Kill(i);
      if (!PushResult(i, 0, static_cast<int>(structure_.outlineLength), 0)) return false;
    }
  }
  if (living_ == 0) {
    status_ = kFailed;
    return false;
  }
  return true;
}

void StringReader::ReadCell(const GrayImage& image, bool light) const {
  const int size = static_cast<int>(structure_.outlineLength);
  // A slot has a list of allowed characters for each position, looked up by g2Read_. A failed
  // reading is replaced by the slot's unknown character if the list permits that; otherwise, or
  // without a list, the line fails.
  if (ocrG2_) {
    StackInterface<OCRCharacter>& stack = results_[kOcrG2Stack];
    const OcrG2CharacterList* entry = GetOCRG2CharacterEntry(slots_, slot_, g2Read_);
    char c = 0;
    int r = 0;
    const DynamicFont& font = fonts_.ReferOCRG2(slot_);
    if (entry != nullptr && font.Start(image, light, structure_.region, *entry, c, r)) {
      if (!PushResult(kOcrG2Stack, c, size, r)) return;
      // Set by characters the font has read and not by replaced ones; StartForOCRG2 hands it out
      // as lastNegative.
      lastLight_ = light;
    } else if (entry != nullptr && IsSupportUnknown(*entry)) {
      if (!PushResult(kOcrG2Stack, GetOCRG2UnknownCharacter(slots_, slot_), size, 39321)) return;
    } else {
      status_ = kFailed;
      return;
    }
    ++g2Read_;
    // The character that fills the last place ends the walk as full, although it was stored
    // itself.
    status_ = stack.IsFull() ? kFull : kGoingOn;
    return;
  }
  for (unsigned i = 0; i < candidateCount_; ++i) {
    const int kind = CurrentKind(i);
    // At a kind of exactly 8 no font is asked and nobody drops out; the entry stays 0 and the
    // cursor moves on.
    if (kind == 8) {
      if (!PushResult(i, 0, size, 0)) return;
      Advance(i);
      continue;
    }
    if (Living(i)) {
      char c = 0, numeric = 0, alphabet = 0;
      int r = 0;
      bool read;
      // Kind 11 with both extra texts wanted gets the numeric, the alphabet and the overall answer
      // from a single call to the font.
      const bool triple = kind == 11 && numericText_ != nullptr && alphabetText_ != nullptr;
      if (triple) {
        read = fontOf_[i]->Start(image, light, structure_, numeric, alphabet, c, r);
        // With correlation 0 this character adds nothing to the candidate's sum.
        if (c == '\\') r = 0;
      } else {
        read = fontOf_[i]->Start(image, light, structure_, static_cast<Kind>(kind), c, r);
        // A reading with an alternative stands only where the caller settles it and there is room
        // to note it.
        const char alternative = read ? fontOf_[i]->LastAlternative() : 0;
        if (alternative != 0) {
          read = alternatives_ && candidateCount_ == 1 && doubtCount_ < kDoubts;
          // Noted before the push, so Count() is the index the character is about to get.
          if (read) doubts_[doubtCount_++] = Doubt{results_[i].Count(), alternative};
        }
      }
      if (read) {
        if (!PushResult(i, c, size, r)) return;
        if (triple) {
          numericText_->Push(numeric);
          alphabetText_->Push(alphabet);
        }
        // Where the kind has both low bits set, 0 and O stay in doubt; Judge0OfO works on this
        // list and changes the results through it.
        if ((c == '0' || c == 'O') && (kind & 3) == 3) zeroO_[i].Push(&results_[i][results_[i].Count() - 1]);
        lastCentre_[i] = Centre(structure_.region);
      } else {
        // A failure puts the candidate out for good unless the kind has the bit of value 8; then
        // the position stays 0 and the candidate lives on.
        if ((kind & 8) == 0) Kill(i);
        if (!PushResult(i, 0, size, 0)) return;
        if (numericText_ != nullptr) numericText_->Push(0);
        if (alphabetText_ != nullptr) alphabetText_->Push(0);
        if (living_ == 0) {
          status_ = kFailed;
          return;
        }
      }
    } else if (!PushResult(i, 0, size, 0)) {
      return;
    }
    // Candidates that are out take entries and move their cursors as well, so kinds and results
    // stay in step with the cells.
    Advance(i);
  }
}

// The 4-connected walk from one point to another, clipped to the frame less the margin.
bool StringReader::WalkSegment(const GrayImage& image, Point from, Point to) const {
  // Makes the next step place the tracer anew, as this walk may begin far from the last pixel
  // visited.
  walking_ = false;
  const int ax = to.x > from.x ? to.x - from.x : from.x - to.x;
  const int ay = to.y > from.y ? to.y - from.y : from.y - to.y;
  const int sx = to.x >= from.x ? 1 : -1, sy = to.y >= from.y ? 1 : -1;
  const bool xMajor = ax >= ay;
  const std::int64_t major = xMajor ? ax : ay, minor = xMajor ? ay : ax;
  int x = from.x, y = from.y;
  bool entered = false;
  auto visit = [&](int px, int py, bool& stop) {
    // Pixels ahead of the frame are passed over without a step, so the first one inside is where
    // the tracer is placed.
    if (px < clip_.left || px > clip_.right || py < clip_.top || py > clip_.bottom) {
      stop = entered;  // left the frame: the rest lies outside as well
      return false;
    }
    entered = true;
    return Start(image, px, py);
  };
  bool stop = false;
  if (visit(x, y, stop)) return true;
  // Error term of a Bresenham line, begun at half for rounding. When it runs over, the corner
  // pixel between the two moves is visited as well, since the tracer can only step to a direct
  // neighbour. From (0, 0) to (4, 2) the walk visits (1, 0), (1, 1), (2, 1), (3, 1), (3, 2) and
  // (4, 2).
  std::int64_t acc = major / 2;
  for (std::int64_t i = 0; i < major && !stop; ++i) {
    if (xMajor) {
      x += sx;
    } else {
      y += sy;
    }
    acc += minor;
    if (acc >= major && major > 0) {
      acc -= major;
      if (visit(x, y, stop)) return true;
      if (stop) break;
      if (xMajor) {
        y += sy;
      } else {
        x += sx;
      }
    }
    if (visit(x, y, stop)) return true;
  }
  return false;
}

// A classic line's walk aims at the centre of the position it expects next, then goes on along the
// line: a thin mark (a hyphen a pixel high) that the straight line from the first to the last centre
// passes beside is still met. Nothing met on the way there walks the straight line as before.
bool StringReader::WalkToNext(const GrayImage& image, Point from, Point to, std::int64_t ex, std::int64_t ey) const {
  // Blocks and positions past the last centre give nothing to aim at, and a slot reading takes the
  // straight line throughout.
  unsigned p = cells_.Count();
  if (!ocrG2_ && p < centreCount_ && !(p < blockFlagCount_ && blockFlags_[p])) {
    const Point aim = centres_[p];
    // Dot product with the line's direction. An aim level with the start or behind it would lead
    // the walk backwards.
    const std::int64_t ahead = (static_cast<std::int64_t>(aim.x) - from.x) * ex + (static_cast<std::int64_t>(aim.y) - from.y) * ey;
    if (ahead > 0 && WalkSegment(image, from, aim)) return true;
    if (status_ != kGoingOn) return false;
  }
  return WalkSegment(image, from, to);
}

int StringReader::Walk(const GrayImage& image, const StringLine& line) const {
  // The own measures hold for this walk only: the next may read another frame in the same buffer,
  // and a tracer placed now no longer reads them once the walk is over.
  ownMeasures_.Forget();
  ownLive_ = true;
  // Drops the own measures on each way out of Walk, the many early returns included.
  struct EndWalk {
    MeasureMap& map;
    bool& live;
    ~EndWalk() {
      map.Forget();
      live = false;
    }
  } endWalk{ownMeasures_, ownLive_};
  status_ = kGoingOn;
  centres_ = line.centres;
  // Without centres the position tests in Start fall away, and each new cell met is taken in turn.
  centreCount_ = line.centres != nullptr ? line.centreCount : 0;
  blockFlags_ = line.blockFlags;
  blockFlagCount_ = line.blockFlags != nullptr ? line.blockFlagCount : 0;
  if (blockFlagCount_ > centreCount_ && centreCount_ > 0) blockFlagCount_ = centreCount_;
  lineHasBlocks_ = line.blockCount != 0;
  lineCharacters_ = line.characterCount;
  // Cells start over with each line while results_ run on; lineBase_ ties the two together.
  cells_.Clear();
  blockPending_ = false;

  const std::int64_t n = static_cast<std::int64_t>(line.characterCount) + line.blockCount;
  const std::int64_t ex = static_cast<std::int64_t>(line.end.x) - line.start.x;
  const std::int64_t ey = static_cast<std::int64_t>(line.end.y) - line.start.y;
  if (n > 1) {
    pitch_ = Vector{static_cast<std::int32_t>(ex * 768 / (n - 1) / 2), static_cast<std::int32_t>(ey * 768 / (n - 1) / 2)};
  } else {
    pitch_ = Vector{static_cast<std::int32_t>(ex * 768 / 2), static_cast<std::int32_t>(ey * 768 / 2)};
  }
  const std::int64_t length = Length(ex, ey);
  // Two thirds of the length per position: 300 pixels with 10 positions give 20. The result is at
  // least 1.
  const std::int64_t estimate = n > 0 ? (2 * length / 3) / n : 0;
  cellSize_ = static_cast<std::int32_t>(estimate < 1 ? 1 : estimate);

  // -1 means that the line cannot be read, 0 that nothing was met on it.
  if (image.width < 2u * kMargin + 1 || image.height < 2u * kMargin + 1 || image.pixels == nullptr) return -1;
  clip_ = Rectangle{kMargin, kMargin, static_cast<std::int32_t>(image.width) - kMargin - 1,
                    static_cast<std::int32_t>(image.height) - kMargin - 1};
  // Equal ends have no direction, and the divisions below need a length.
  if (length == 0) return -1;
  // Unit direction scaled by 65536: a line running straight to the left gives dirX_ = -65536 and
  // dirY_ = 0.
  dirX_ = static_cast<std::int32_t>(ex * 65536 / length);
  dirY_ = static_cast<std::int32_t>(ey * 65536 / length);
  steep_ = (ex < 0 ? -ex : ex) < (ey < 0 ? -ey : ey);

  // Nothing of the line inside the frame less the margin: nothing to read.
  {
    const bool startIn = Geometry::IsIncluding(clip_, line.start), endIn = Geometry::IsIncluding(clip_, line.end);
    if (!startIn && !endIn) {
      // A line can cross the frame with both ends outside it, so 63 points between them are tried.
      bool any = false;
      const int steps = 64;
      for (int k = 1; k < steps && !any; ++k) {
        const Point q{static_cast<std::int32_t>(line.start.x + ex * k / steps),
                      static_cast<std::int32_t>(line.start.y + ey * k / steps)};
        any = Geometry::IsIncluding(clip_, q);
      }
      if (!any) return -1;
    }
  }

  Point from = line.start;
  const Point to = line.end;
  int count = 0;
  lineDone_ = false;
  while (WalkToNext(image, from, to, ex, ey)) {
    // A return of true may also stand for a failure, so the status is tested before the cell is
    // counted.
    if (status_ != kGoingOn) return -1;
    if (lineDone_) break;
    ++count;
    if (count > static_cast<int>(kCells)) return -1;
    // The next walk starts at the cell's far point along its middle.
    const Region& r = structure_.region;
    // The middle runs from the centre of the cell's side 0-3 to that of side 1-2. If the outline
    // gives no far point on it, the centre of side 1-2 is used.
    const Point a = Mid(r.corner[0], r.corner[3]), b = Mid(r.corner[1], r.corner[2]);
    Line middle;
    Geometry::CalcLine(a, b, middle);
    Point far = b;
    if (!structure_.CalcRightPoint(middle, far)) far = b;
    // A pixel past the outline, so that the next walk does not start on its edge.
    Point next{Round256(far.x), Round256(far.y)};
    if (steep_) {
      next.y += ey > 0 ? 1 : -1;
    } else {
      next.x += ex > 0 ? 1 : -1;
    }
    // Always forward along the line, at least a pixel.
    const std::int64_t ahead = (static_cast<std::int64_t>(next.x) - from.x) * ex + (static_cast<std::int64_t>(next.y) - from.y) * ey;
    if (ahead <= 0) {
      // The outline's far point lies behind (the cell's frame turned against the walk): take the
      // cell's corner farthest along the line instead.
      std::int64_t reach = 0;
      for (int k = 0; k < 4; ++k) {
        const std::int64_t d = (static_cast<std::int64_t>(Round256(r.corner[k].x)) - from.x) * ex +
                               (static_cast<std::int64_t>(Round256(r.corner[k].y)) - from.y) * ey;
        if (d > reach) reach = d;
      }
      // reach is a dot product, so dividing by the squared length gives the share of the line.
      // With ex = 100, ey = 0 and a corner 20 pixels ahead, reach is 2000 and the step 100 * 2000
      // / 10000 = 20.
      const std::int64_t e2 = ex * ex + ey * ey;
      next = Point{static_cast<std::int32_t>(from.x + ex * reach / e2), static_cast<std::int32_t>(from.y + ey * reach / e2)};
    }
    // Last resort: one pixel along the longer axis. It makes each pass move forward, without which
    // the loop could meet the same shape for ever.
    if ((static_cast<std::int64_t>(next.x) - from.x) * ex + (static_cast<std::int64_t>(next.y) - from.y) * ey <= 0) {
      next = from;
      if (steep_) {
        next.y += ey > 0 ? 1 : -1;
      } else {
        next.x += ex > 0 ? 1 : -1;
      }
    }
    // Past the end: nothing more of this line.
    const std::int64_t remaining = (static_cast<std::int64_t>(to.x) - next.x) * ex + (static_cast<std::int64_t>(to.y) - next.y) * ey;
    if (remaining < 0) break;
    from = next;
  }
  return count;
}

// Puts blanks where the per-pixel Start recorded copies. Cells A, B, B, C with results A, B, C
// give j = 2 and a blank at index 1: A, blank, B, C. The search begins at j = 2, so a gap before
// the first character is not filled, and the count at the end refuses such a line.
bool StringReader::InsertSpace(unsigned read, unsigned missing) const {
  (void)read;
  unsigned inserted = 0;
  for (unsigned j = 2; j < cells_.Count(); ++j) {
    if (!(cells_[j] == cells_[j - 1])) continue;
    for (unsigned i = 0; i < candidateCount_; ++i) {
      StackInterface<OCRCharacter>& stack = results_[i];
      // Results of earlier lines stand first. Their number can differ between candidates, as one
      // that is out gets no blank between lines.
      const unsigned at = lineBase_[i] + (j - 1);
      if (stack.IsFull() || at > stack.Count()) return false;
      stack.Push(OCRCharacter{});
      for (unsigned q = stack.Count() - 1; q > at; --q) stack[q] = stack[q - 1];
      stack[at] = OCRCharacter{static_cast<std::int32_t>(j - 1), ' ', 0, 0};
      // The 0/O pointers past the insertion move with their characters.
      for (unsigned z = 0; z < zeroO_[i].Count(); ++z) {
        if (zeroO_[i][z] >= &stack[at]) ++zeroO_[i][z];
      }
    }
    ++inserted;
  }
  return inserted == missing;
}

// Fits a box into the gap between side 1-2 of previous and side 0-3 of guess. It is drawn in by 2
// pixels at each end (512 / 256), away from the neighbours, and stretched by 4 pixels on the other
// two sides (1024 / 256). A gap without length or height, or a box that leaves the frame, gives
// false.
bool StringReader::CalcBlankElement(const GrayImage& image, const Region& previous, const Region& guess,
                                    Region& out) const {
  Region q{{previous.corner[1], guess.corner[0], guess.corner[3], previous.corner[2]}};
  // Along: the top and bottom edges; across: the two sides.
  const Vector u{q.corner[1].x - q.corner[0].x + q.corner[2].x - q.corner[3].x,
                 q.corner[1].y - q.corner[0].y + q.corner[2].y - q.corner[3].y};
  const Vector w{q.corner[3].x - q.corner[0].x + q.corner[2].x - q.corner[1].x,
                 q.corner[3].y - q.corner[0].y + q.corner[2].y - q.corner[1].y};
  const std::int64_t lu = Length(u.x, u.y), lw = Length(w.x, w.y);
  if (lu == 0 || lw == 0) return false;
  const Vector su{static_cast<std::int32_t>(u.x * 512LL / lu), static_cast<std::int32_t>(u.y * 512LL / lu)};
  const Vector sw{static_cast<std::int32_t>(w.x * 1024LL / lw), static_cast<std::int32_t>(w.y * 1024LL / lw)};
  Region fitted{{Point{q.corner[0].x + su.x - sw.x, q.corner[0].y + su.y - sw.y},
                 Point{q.corner[1].x - su.x - sw.x, q.corner[1].y - su.y - sw.y},
                 Point{q.corner[2].x - su.x + sw.x, q.corner[2].y - su.y + sw.y},
                 Point{q.corner[3].x + su.x + sw.x, q.corner[3].y + su.y + sw.y}}};
  for (const Point& p : fitted.corner) {
    if (p.x < 0 || p.y < 0 || p.x / 256 >= static_cast<std::int32_t>(image.width) ||
        p.y / 256 >= static_cast<std::int32_t>(image.height)) {
      return false;
    }
  }
  unsigned short threshold = 0;
  return blocks_.Start(image, fitted, threshold, out);
}

void StringReader::AppendDetails() const {
  // Called once a line has passed its count, so a refused line adds no records. Character and
  // correlation stay zero until the winner is known. Copies are left out because they hold no
  // character of their own.
  if (details_ == nullptr) return;
  for (unsigned j = 0; j < cells_.Count(); ++j) {
    if (copies_[j]) continue;
    CharacterOptionalData d{};
    for (int k = 0; k < 4; ++k) d.corners[k] = Point{Round256(cells_[j].corner[k].x), Round256(cells_[j].corner[k].y)};
    d.width = Extent(d.corners, false);
    d.height = Extent(d.corners, true);
    if (!details_->Push(d)) return;
  }
}

bool StringReader::StartPart(const GrayImage& image, const StringLine& line) const {
  // Has to be noted before Walk pushes this line's results.
  for (unsigned i = 0; i < candidateCount_; ++i) lineBase_[i] = results_[i].Count();
  const int walked = Walk(image, line);
  if (walked < 0) return false;
  unsigned i = static_cast<unsigned>(walked);
  const unsigned n = line.characterCount + line.blockCount;
  // The shortfall must consist of passed positions entirely: with 5 met of 7, InsertSpace has to
  // place exactly 2 blanks.
  if (i > 1 && allowBlanks_ && i < n) {
    if (!InsertSpace(i, n - i)) return false;
    i = n;
  }
  // A block still pending has no character behind it to mark its far side, so the next region is
  // guessed from pitch_ and the gap before that is read.
  if (blockPending_) {
    blockPending_ = false;
    if (cells_.IsEmpty()) return false;
    const Region& last = cells_[cells_.Count() - 1];
    const Vector v = pitch_;
    const Region guess{{Plus(last.corner[0], v, 1), Plus(last.corner[0], v, 2), Plus(last.corner[3], v, 2),
                        Plus(last.corner[3], v, 1)}};
    Region block;
    if (!CalcBlankElement(image, last, guess, block)) return false;
    if (!RecordCell(block, false)) return false;
    if (!ReadBlock(image, block, false)) return false;
  } else if (i != line.characterCount) {
    // Too many or too few characters both refuse the line.
    return false;
  }
  AppendDetails();
  return true;
}

bool StringReader::Start(const GrayImage& image, bool positive, bool negative,
                         const VirtualArray<const StringLine>& lines, const VirtualArray<const Vector>* scaleVectors,
                         const VirtualArray<const FontFormat>& candidates, bool gaussian,
                         StackInterface<char>* numericText, StackInterface<char>* alphabetText,
                         StackInterface<CharacterOptionalData>* details, StackInterface<char>& text,
                         LineSegment& readSegment, int& winner, bool allowBlanks) const {
  // Reads the lines in order with all candidates side by side, then picks one and writes its text.
  // A failure in one line ends the whole reading. The kind lists are held by pointer, so they must
  // stay in place until the return.
  winner = 0;
  if (!ready_ || lines.count == 0 || candidates.count == 0 || candidates.count > kCandidates) return false;
  LayTables();
  positive_ = positive;
  negative_ = negative;
  ocrG2_ = false;
  scaleVectors_ = scaleVectors;
  gaussian_ = gaussian;
  allowBlanks_ = allowBlanks;
  numericText_ = numericText;
  alphabetText_ = alphabetText;
  details_ = details;
  living_ = 0;
  blockPending_ = false;
  doubtCount_ = 0;
  candidateCount_ = candidates.count;
  for (unsigned i = 0; i < candidateCount_; ++i) {
    const CharacterFont* font = fonts_.Font(candidates[i].font);
    if (font == nullptr) return false;
    font->ReadUncheckedLine(uncheckedLine_);
    // Alternatives are asked for with a single candidate only, because ReadCell turns down a
    // reading with an alternative otherwise.
    font->ReadWithAlternatives(alternatives_ && candidates.count == 1);
    fontOf_[i] = font;
    const VirtualArray<const std::int32_t>& kinds = candidates[i].kinds;
    if (kinds.data != nullptr && kinds.count > 0) {
      cursors_[i] = KindCursor{kinds.data, kinds.data + kinds.count - 1, kinds.data};
    } else {
      cursors_[i] = KindCursor{nullptr, nullptr, nullptr};
    }
    living_ |= std::uint64_t{1} << i;
    results_[i].Clear();
    zeroO_[i].Clear();
  }
  if (numericText != nullptr) numericText->Clear();
  if (alphabetText != nullptr) alphabetText->Clear();
  if (details != nullptr) details->Clear();
  text.Clear();

  for (unsigned l = 0; l < lines.count; ++l) {
    // The blank has position -1 because no cell belongs to it, and it uses up no kind: the cursors
    // run on from line to line.
    if (l > 0 && ocr_.insertingSpace.Bool()) {
      for (unsigned i = 0; i < candidateCount_; ++i) {
        if (!Living(i)) continue;
        if (!results_[i].Push(OCRCharacter{-1, ' ', 0, 0})) return false;
        if (numericText != nullptr) numericText->Push(' ');
        if (alphabetText != nullptr) alphabetText->Push(' ');
      }
    }
    if (!StartPart(image, lines[l])) return false;
  }

  // The highest sum wins; ties keep the earlier candidate.
  std::int64_t best = 0;
  // Candidates that dropped out are summed as well; if one of them leads, the Living test below
  // refuses the reading. Sums of 300, 500 and 500 choose candidate 1. A sum of 0 is never chosen
  // and leaves winner at 0.
  for (unsigned i = 0; i < candidateCount_; ++i) {
    const StackInterface<OCRCharacter>& r = results_[i];
    if (r.IsEmpty()) continue;
    std::int64_t sum = 0;
    for (unsigned k = 0; k < r.Count(); ++k) sum += r[k].correlation;
    if (sum <= best) continue;
    best = sum;
    winner = static_cast<int>(i);
    if (details != nullptr) {
      unsigned k = 0;
      // Blanks have no record: one is written at k but k stays, so the next character replaces it.
      // A later candidate with a higher sum rewrites the records from the first on.
      for (unsigned q = 0; q < r.Count() && k < details->Count(); ++q) {
        (*details)[k].character = r[q].character;
        if (r[q].character != ' ') (*details)[k++].correlation = r[q].correlation;
      }
    }
  }
  const unsigned w = static_cast<unsigned>(winner);
  if (!Living(w)) return false;
  // Without scale vectors, or in another font than OCR_B, the characters go out as read. A full
  // text is cut there, and the reading still returns true.
  if (scaleVectors == nullptr || fontOf_[w] != fonts_.Font(FontIndex::OCR_B)) {
    for (unsigned k = 0; k < results_[w].Count(); ++k) {
      if (!text.Push(results_[w][k].character)) {
        status_ = kFull;
        break;
      }
    }
  } else if (!Judge0OfO(results_[w], zeroO_[w], *scaleVectors, text)) {
    return false;
  }
  readSegment = LineSegment{lines[0].start, lines[lines.count - 1].end};
  return true;
}

bool StringReader::Start(const GrayImage& image, const VirtualArray<const StringLine>& lines,
                         const VirtualArray<const FontFormat>& candidates, bool gaussian,
                         StackInterface<CharacterOptionalData>* details, StackInterface<char>& text, int& winner,
                         bool allowBlanks) const {
  LineSegment segment{};
  // Reads dark and light characters and passes no scale vectors, so 0 and O leave here as the font
  // gave them; for a single line MultiFontLineReader settles them afterwards.
  return Start(image, true, true, lines, nullptr, candidates, gaussian, nullptr, nullptr, details, text, segment,
               winner, allowBlanks);
}

// Tells 0 from O by size: a clear jump among the scaled sizes splits them into smaller O and
// larger 0. It needs a sample of each in the font and refuses the reading without them. With no
// candidates the text is copied unchanged.
bool StringReader::Judge0OfO(StackInterface<OCRCharacter>& results, StackInterface<OCRCharacter*>& candidates,
                             const VirtualArray<const Vector>& scaleVectors, StackInterface<char>& text) const {
  const unsigned n = candidates.Count();
  if (n > 0) {
    const CharacterFont* ocrb = fonts_.Font(FontIndex::OCR_B);
    std::int32_t sO = 0, s0 = 0;
    if (ocrb == nullptr || !GetSampleSize(*ocrb, 'O', sO) || !GetSampleSize(*ocrb, '0', s0) || sO == 0) return false;
    // Ascending by size (stable: equal sizes keep their reading order).
    for (unsigned j = 1; j < n; ++j) {
      OCRCharacter* moving = candidates[j];
      unsigned q = j;
      for (; q > 0 && candidates[q - 1]->size > moving->size; --q) candidates[q] = candidates[q - 1];
      candidates[q] = moving;
    }
    auto scaled = [&](const OCRCharacter& c, std::int64_t& out) {
      const std::int64_t nv = scaleVectors.count;
      if (c.position < 0 || c.position >= nv) return false;
      // The vectors are taken from the far end: with 5 of them, position 0 uses vector 4. A
      // position without a vector refuses the reading.
      const Vector& v = scaleVectors[static_cast<unsigned>(nv - c.position - 1)];
      out = static_cast<std::int64_t>(c.size) * Length(v.x, v.y);
      return true;
    };
    std::int64_t smallest = 0;
    if (!scaled(*candidates[0], smallest)) return false;
    // Half the difference to be expected between 0 and O at the smallest size found. Samples of
    // 120 for 0 and 100 for O with a smallest size of 1000 give 20 * 1000 / 100 / 2 = 100.
    const std::int64_t threshold = (static_cast<std::int64_t>(s0 - sO) * smallest / sO) / 2;
    std::int64_t largest = 0, previous = smallest;
    unsigned k = 0;
    for (unsigned j = 1; j < n; ++j) {
      std::int64_t here = 0;
      if (!scaled(*candidates[j], here)) return false;
      // k becomes the first member of the upper group. Scaled sizes of 1000, 1010 and 1190 jump by
      // 10 and 180, so k = 2, and against a limit of 100 they become O, O, 0. The test k == 0
      // takes the first jump whatever its value, as scaling can make it negative.
      if (k == 0 || here - previous > largest) {
        largest = here - previous;
        k = j;
      }
      previous = here;
    }
    if (n > 1 && largest >= threshold) {
      for (unsigned j = 0; j < n; ++j) candidates[j]->character = j < k ? 'O' : '0';
    } else {
      // No clear jump: all are taken for the same character, the one read more often. A tie, such
      // as two of each, gives 0.
      unsigned zeros = 0;
      for (unsigned j = 0; j < n; ++j) zeros += candidates[j]->character == '0' ? 1u : 0u;
      const char all = zeros < n - zeros ? 'O' : '0';
      for (unsigned j = 0; j < n; ++j) candidates[j]->character = all;
    }
  }
  // Copied only now, since the characters above were changed through the pointers.
  for (unsigned k = 0; k < results.Count(); ++k) {
    if (!text.Push(results[k].character)) {
      status_ = kFull;
      break;
    }
  }
  return true;
}

bool StringReader::StartPartForOCRG2(const GrayImage& image, const StringLine& line) const {
  const int walked = Walk(image, line);
  // Each position must have been met; a slot line gets no blanks filled in.
  if (walked < 0 || static_cast<unsigned>(walked) != line.characterCount) return false;
  AppendDetails();
  return true;
}

bool StringReader::StartForOCRG2(const GrayImage& image, const VirtualArray<const StringLine>& lines, int slot,
                                 bool gaussian, bool& lastNegative, StackInterface<CharacterOptionalData>* details,
                                 StackInterface<char>& text) const {
  // Runs the walk without candidates: the slot's settings supply polarity, spaces and allowed
  // characters. UpdateOCRG2 must come before the lines are read, as ReadCell refers to the slot's
  // font.
  if (!ready_) return false;
  LayTables();
  ocrG2_ = true;
  slot_ = slot;
  const bool negative = GetOCRG2Negative(slots_, slot), both = GetOCRG2BothPositiveNegative(slots_, slot);
  // Negative alone reads light characters, neither setting reads dark ones, and both reads either
  // sort.
  negative_ = negative || both;
  positive_ = !negative || both;
  gaussian_ = gaussian;
  allowBlanks_ = false;
  candidateCount_ = 0;
  living_ = 0;
  numericText_ = alphabetText_ = nullptr;
  StackInterface<OCRCharacter>& stack = results_[kOcrG2Stack];
  stack.Clear();
  fonts_.UpdateOCRG2(slot);
  scaleVectors_ = nullptr;
  blockPending_ = false;
  // Counts on over the lines, so the slot's character lists run through them as through one
  // string.
  g2Read_ = 0;
  details_ = details;
  if (details != nullptr) details->Clear();
  text.Clear();
  for (unsigned l = 0; l < lines.count; ++l) {
    if (l > 0 && GetOCRG2InsertSpace(slots_, slot)) {
      if (!stack.Push(OCRCharacter{-1, GetOCRG2SpaceCharacter(slots_, slot), 0, 0})) return false;
    }
    // Works on a copy, so the caller's line keeps its block data.
    StringLine line = lines[l];
    line.blockCount = 0;  // no block positions in a slot
    line.blockFlags = nullptr;
    line.blockFlagCount = 0;
    if (!StartPartForOCRG2(image, line)) return false;
  }
  if (details != nullptr) {
    unsigned k = 0;
    for (unsigned q = 0; q < stack.Count() && k < details->Count(); ++q) {
      if (stack[q].position < 0) continue;  // a space put between lines
      (*details)[k].character = stack[q].character;
      (*details)[k++].correlation = stack[q].correlation;
    }
  }
  // A text that fills up is cut here, and the reading still counts as done.
  for (unsigned q = 0; q < stack.Count(); ++q) {
    if (!text.Push(stack[q].character)) {
      status_ = kFull;
      break;
    }
  }
  lastNegative = lastLight_;
  return true;
}

}  // namespace DEC2DZarn
