/*
 * Reads printed text lines from a grey image, starting at an edge point found elsewhere. Start
 * refines a coarse seed and hands it to StartPart, which finds one search line for the
 * participating slots, lets each slot read it in its polarities through ReadSlot, and keeps the
 * reading with the best average correlation. ResultChecks then refuses bars, misread shapes and
 * cut text before the label, dates or JSON are made. Calls share the tables laid in the caller's
 * area, the tracers and a list of lines already searched per pass, so an object serves one search
 * at a time, and Initialize empties that list.
 */
#include "ocr/edge_tracer_string_searcher.h"

#include <cstring>

#include "core/geometry.h"
#include "ocr/ocr_json.h"

namespace DEC2DZarn {

namespace {

using Lists = CharacterReading::CharacterLists;

// The list is static because callers keep the reference, and ReadSlot even stores its address; a
// local object would be gone by then.
const Lists& EmptyLists() {
  static const Lists kEmpty{};
  return kEmpty;
}

int Int(const SettingRef& r) { return r.Get<std::int32_t>(); }

// A setting without an address counts as an empty list, so callers need no null test of their own.
const Lists& ListAt(const SettingRef& r) {
  const void* at = r.Address();
  return at != nullptr ? *static_cast<const Lists*>(at) : EmptyLists();
}

// Whole pixels of a corner in 1/256 pixel, rounded half up and divided toward zero.
std::int32_t ToPixel(std::int32_t v) { return static_cast<std::int32_t>((static_cast<std::int64_t>(v) + 128) / 256); }

// Largest minus smallest of the four mid-points of adjacent corners along one axis.
std::int32_t Extent(const Point* c, bool y) {
  // Mid-points make the extent follow the sides of a tilted cell instead of its outermost corners.
  // Corners with x of 10, 20, 20, 10 give mid-points 15, 20, 15, 10, hence a width of 10.
  std::int32_t lo = 0, hi = 0;
  for (int i = 0; i < 4; ++i) {
    // The sum is taken in 64 bits so that two large coordinates cannot overflow, and the mask
    // leads from corner 3 back to corner 0.
    const std::int64_t a = y ? c[i].y : c[i].x, b = y ? c[(i + 1) & 3].y : c[(i + 1) & 3].x;
    const std::int32_t m = static_cast<std::int32_t>((a + b) >> 1);
    if (i == 0 || m < lo) lo = m;
    if (i == 0 || m > hi) hi = m;
  }
  return hi - lo;
}

}  // namespace

// Any number outside 1 to 6 becomes slot 7, so the lookups below always work with a slot from 1 to
// 7.
OCRG2SlotSettings::OCRG2SlotSettings(const OcrG2SlotSettings& slots, int slot)
    : slots_(slots), slot_(slot >= 1 && slot <= 6 ? slot : 7) {}

// Without a stored node the checker comes back with count, minimum, maximum and fixed lengths all
// zero.
CharacterReading::LengthChecker OCRG2SlotSettings::FixedLength() const {
  CharacterReading::LengthChecker c{0, {}, 0, 0};
  const SettingRef& r = GetOCRG2FixedLength(slots_, slot_);
  if (r.Address() == nullptr) return c;
  const FixedLengthNode v = r.Get<FixedLengthNode>();
  c.count = v.count;
  for (unsigned i = 0; i < 16; ++i) c.fix[i] = v.fix[i];
  c.min = v.min;
  c.max = v.max;
  return c;
}

const CharacterReading::CharacterLists& OCRG2SlotSettings::CharacterList() const {
  return ListAt(slots_.characterList[OcrG2SlotIndex(slot_)]);
}

const CharacterReading::CharacterLists& OCRG2SlotSettings::FormatList() const {
  return ListAt(slots_.formatList[OcrG2SlotIndex(slot_)]);
}

unsigned OCRG2SlotSettings::FontCount() const { return GetOCRG2FontList(slots_, slot_).count; }

// Returns -1 past the end of the list, so an index that is too large never reads the array.
int OCRG2SlotSettings::FontAt(unsigned i) const {
  const VirtualArray<const std::uint32_t> fonts = GetOCRG2FontList(slots_, slot_);
  return i < fonts.count ? static_cast<int>(fonts[i]) : -1;
}

// When the tables do not fit the area, laid_ stays false and both Start and StartPart refuse every
// seed before touching them.
EdgeTracerStringSearcher::EdgeTracerStringSearcher(const DecoderSettings& settings, VirtualArray<unsigned char>& area,
                                                   OCRG2FontSource& fonts)
    : slots_(settings.ocrG2Slots), shared_(settings.ocrG2), dates_(settings.dateFormat), fonts_(fonts) {
  laid_ = tables_.Lay(area);
  for (PreviousLines& p : previous_) p.count = 0;
  for (EdgeTracer& w : walkers_) w.x = w.y = 0;
  startWalker_.x = startWalker_.y = 0;
}

// Forgets the searched lines of every pass. Until this is called, a seed near a remembered line is
// turned away by StartPart, even if the image has changed.
void EdgeTracerStringSearcher::Initialize() {
  for (PreviousLines& p : previous_) p.count = 0;
}

// The SearchLine made here is temporary; it works on the same tables, tracers and id counter that
// StartPart passes to its own, which is how a reset here can reach later searches.
void EdgeTracerStringSearcher::OnStart() const {
  SearchLine(tables_, walkers_, nextId_).Reset();
}

// The empty test also guards the division. The mean is cut to a whole number, so readings that
// differ by less than one can tie.
int EdgeTracerStringSearcher::CalcAverageCorrelation(const Reading& reading) {
  if (reading.IsEmpty()) return 0;
  std::int64_t sum = 0;
  for (unsigned i = 0; i < reading.Count(); ++i) sum += reading[i].correlation;
  return static_cast<int>(sum / static_cast<std::int64_t>(reading.Count()));
}

int EdgeTracerStringSearcher::CheckResult(int slot, const Reading& reading) const {
  const OCRG2SlotSettings s(slots_, slot);
  return ResultChecks::CheckResult(s.FixedLength(), s.EnableFormatList(), s.FormatList(), reading);
}

// Slots 1 to 6 take part in the pass that matches their own dot setting, while slot 7 takes part
// in the pass without dots whatever its setting. Slots in fast mode are left out here.
bool EdgeTracerStringSearcher::Participates(const OCRG2SlotSettings& s, bool dot) const {
  if (!s.Read() || s.FastMode()) return false;
  return s.Slot() == 7 ? !dot : s.IsDot() == dot;
}

// With step 1 the seed is used as it stands. A coarser seed may lie beside the edge at full
// resolution, so it is first moved onto an edge cell, and no search is made if its block has none.
bool EdgeTracerStringSearcher::Start(int pass, const GrayImage& image, const EdgeTracer& seed, bool vertical, bool dot,
                                     unsigned step, DecodedLabel& label) const {
  if (step == 1) return StartPart(pass, image, seed, vertical, dot, label);
  if (!laid_ || !SearchLine::Covers(image)) return false;
  // A step-1 walker on the seed's 2 x 2 block, walked clockwise until its cell is an edge.
  const int x0 = (seed.x & 1) != 0 ? seed.x : seed.x - 1;
  // Both coordinates are brought to an odd value, so the block starts at the seed or one pixel
  // before it: 24 becomes 23, and 25 stays 25.
  const int y0 = (seed.y & 1) != 0 ? seed.y : seed.y - 1;
  // The walker may go one pixel right and one down, hence 10 on the far sides against 9 on the
  // near ones. With a width of 640 the largest x0 is 629, and after the step right 9 pixels are
  // still left beyond 630.
  if (x0 < 9 || y0 < 9 || x0 + 10 >= static_cast<int>(image.width) || y0 + 10 >= static_cast<int>(image.height)) {
    return false;
  }
  EdgeTracer& w = startWalker_;
  w.Place(image, x0, y0, 1, ThresholdCalculator::kNoiseReduction);
  for (int k = 0; k < 4; ++k) {
    // Patterns 0 and 15 are the two that hold no edge. The fourth cell is tested too, but no move
    // follows it.
    if (w.pattern != 0 && w.pattern != 15) return StartPart(pass, image, w, vertical, dot, label);
    if (k == 0) w.MoveRight(image);
    if (k == 1) w.MoveDown(image);
    if (k == 2) w.MoveLeft(image);
  }
  return false;
}

// The chain stops at the first step that fails, so table and height count only when true is
// returned; StartPart looks at them only under has[p].
bool EdgeTracerStringSearcher::PolarityRegions(const GrayImage& image, bool vertical, bool negative,
                                               const OCRG2SlotSettings& s, int h, const Line& line, int seedPos,
                                               Regions& table, int& height) const {
  const int minChar = s.MinCharacter();
  return CharacterRegions::CalcRegions(image, vertical, negative, s.SmallCharacters(), s.SplitUnderline(), minChar, h,
                                       line, 0, tables_.edgePoints, table) &&
         CharacterRegions::CalcHeight(h, seedPos, minChar, table, tables_.scratchRegions, height) &&
         CharacterRegions::SplitWideRegions(image, vertical, negative, minChar, h, line, tables_.edgePoints,
                                            s.MaxCharacterWidth(), table, tables_.scratchRegions);
}

// Tries the bar test before any character is known. The cells carry code 0 and correlation 0, so
// LooksLikeBars is called directly: the width comparison in CheckIsBarCode goes by character code
// and would find nothing. The caller's stack is borrowed and left empty on every return.
bool EdgeTracerStringSearcher::RegionsLookLikeBars(bool vertical, bool fromOtherPolarity, const Regions& regions,
                                                   Reading& cells) {
  cells.Clear();
  for (unsigned i = 0; i < regions.Count(); ++i) {
    const RegionAndRange& r = regions[i];
    if (r.character == 0) continue;  // marks too small to be read as characters on their own
    // If the stack is full the row is not called bars; the reading goes on and the check after it
    // decides.
    if (!cells.Push(CharacterAndRegionAndRange{0, 0, r.region, r.across, r.along, r.firstAlong, r.lastAlong})) {
      cells.Clear();
      return false;
    }
  }
  const bool bars = cells.Count() >= 4 && ResultChecks::LooksLikeBars(vertical, fromOtherPolarity, cells);
  cells.Clear();
  return bars;
}

bool EdgeTracerStringSearcher::RegionsReachMargin(const GrayImage& image, bool vertical, const Regions& regions) {
  // The tracers keep 9 pixels from every border; a region within a pixel of that has ink up to it.
  const std::int64_t length = vertical ? image.height : image.width;
  // Positions are in 1/256 pixel. For a length of 640 a region must lie between 2560 and 161024,
  // which is pixels 10 to 629.
  const std::int64_t low = 10 * 256, high = (length - 11) * 256;
  for (unsigned i = 0; i < regions.Count(); ++i) {
    if (regions[i].along.first < low || regions[i].along.last > high) return true;
  }
  return false;
}

// Reads the line for one slot in one polarity. Success is recorded in result.valid, which
// StartPart goes by, while endSearch tells it to drop the whole line, including what other slots
// have read.
bool EdgeTracerStringSearcher::ReadSlot(const GrayImage& image, bool vertical, bool negative,
                                        const OCRG2SlotSettings& s, int h, const Line& line, const EdgeTracer& seed,
                                        const Regions& regions, const DynamicFont& font, SlotResult& result,
                                        bool& endSearch) const {
  // Works on a copy, so cutting regions for this slot leaves the polarity's table as it was.
  Regions& work = tables_.workRegions;
  work.Clear();
  for (unsigned i = 0; i < regions.Count(); ++i) work.Push(regions[i]);
  const int seedPos = (vertical ? seed.y : seed.x) * 256;
  const std::int64_t hh = h;
  // The separation limits are percentages of the line height. A height of 5120, or 20 pixels, with
  // a setting of 150 allows 7680, or 30 pixels. The product is formed in 64 bits before the
  // division.
  if (!CharacterRegions::CutDistantRegions(image, seedPos, vertical, h, line, s.SmallCharacters(),
                                           static_cast<int>(hh * s.SeparateLeft() / 100),
                                           static_cast<int>(hh * s.SeparateRight() / 100), work)) {
    endSearch = true;
    return false;
  }
  // A row of bars is turned away once read; when the regions alone already look like one, their
  // reading (most of what a frame of bar codes costs) is spared, and the search ends as it would
  // with bars chosen: no other slot's reading of the same bars gives a label either.
  if (s.CheckBarcode() && RegionsLookLikeBars(vertical, negative != s.Negative(), work, result.stack)) {
    endSearch = true;
    return false;
  }
  // Ink at the search's margin may be a character the frame's edge cuts: a half H reads as 1 and a
  // sliver is no character at all, so such a line cannot be known whole.
  if (RegionsReachMargin(image, vertical, work)) return false;
  CharacterReading::SlotReading slot{};
  slot.small = s.SmallCharacters();
  slot.minChar = s.MinCharacter();
  slot.insertSpace = s.InsertSpace();
  // The space distance is a percentage of the line height as well, so it scales with the size of
  // the print.
  slot.spaceDistance = static_cast<int>(hh * s.SpaceDistance() / 100);
  slot.spaceCharacter = s.SpaceCharacter();
  slot.unknownCharacter = s.UnknownCharacter();
  slot.smart = s.SmartReading();
  slot.length = s.FixedLength();
  slot.enableFormatList = s.EnableFormatList();
  slot.formatList = &s.FormatList();
  slot.characterList = &s.CharacterList();
  slot.maxWidth = s.MaxCharacterWidth();
  CharacterReading reading(tables_);
  const Point seedCell{seed.x, seed.y};
  bool ok = reading.ReadCharacters(image, seedPos, s.Reverse(), vertical, negative, line, h, slot, tables_.edgePoints,
                                   work, font, seedCell, result.stack);
  // The opposite direction is tried only after the configured one fails, so a slot gives at most
  // one reading for each polarity.
  if (!ok && s.BothDirections()) {
    ok = reading.ReadCharacters(image, seedPos, !s.Reverse(), vertical, negative, line, h, slot, tables_.edgePoints,
                                work, font, seedCell, result.stack);
  }
  if (ok) {
    result.valid = true;
    result.average = CalcAverageCorrelation(result.stack);
  }
  return ok;
}

// The enumerations are cast straight from stored integers, so their numeric values must stay in
// step with the saved settings.
DateFormatProperty EdgeTracerStringSearcher::DateFormatOf(const DateFormatSettings& g) {
  DateFormatProperty p;
  p.space = g.space.Bool();
  p.slash = g.slash.Bool();
  p.other = g.other.Bool();
  p.no = g.no.Bool();
  p.omitDate = static_cast<DateFormatProperty::OmitOrFull>(Int(g.omitDate));
  p.omitPrevDate = static_cast<DateFormatProperty::OmitOrFull>(Int(g.omitPrevDate));
  p.omitNextDate = static_cast<DateFormatProperty::OmitOrFull>(Int(g.omitNextDate));
  p.readableMonth = static_cast<DateFormatProperty::MonthType>(Int(g.readableMonth));
  p.outputMonth = static_cast<DateFormatProperty::MonthType>(Int(g.outputMonth));
  p.dateOrder = static_cast<DateFormatProperty::DateOrder>(Int(g.dateOrder));
  p.outputOrder = static_cast<DateFormatProperty::DateOrder>(Int(g.outputOrder));
  p.yearDigit = static_cast<DateFormatProperty::Digit2or4>(Int(g.yearDigit));
  p.dateSeparator = static_cast<DateFormatProperty::SeparatorKind>(Int(g.dateSeparator));
  p.prevDateSeparator = static_cast<DateFormatProperty::SeparatorKind>(Int(g.prevDateSeparator));
  p.nextDateSeparator = static_cast<DateFormatProperty::SeparatorKind>(Int(g.nextDateSeparator));
  p.output4digitYear = static_cast<DateFormatProperty::EditableEnable>(Int(g.output4digitYear));
  p.outputLeft0 = static_cast<DateFormatProperty::EditableEnable>(Int(g.outputLeft0));
  auto length = [](const SettingRef& r) {
    DateFormatProperty::Length l{};
    if (r.Address() == nullptr) return l;
    const FixedLengthNode v = r.Get<FixedLengthNode>();
    l.count = v.count;
    for (unsigned i = 0; i < 16; ++i) l.fix[i] = v.fix[i];
    l.min = v.min;
    l.max = v.max;
    return l;
  };
  p.prevDateLength = length(g.fixedLengthPrevDate);
  p.nextDateLength = length(g.fixedLengthNextDate);
  // The setting is a 32-bit count followed directly by the entries. The count is limited to 64,
  // and the result points into the settings' memory, which must therefore outlive it.
  auto characters = [](const SettingRef& r) {
    const auto* v = static_cast<const unsigned char*>(r.Address());
    if (v == nullptr) return DateFormatProperty::CharacterList{nullptr, 0};
    std::uint32_t n = 0;
    std::memcpy(&n, v, sizeof n);
    return DateFormatProperty::CharacterList{reinterpret_cast<const DateFormatProperty::CharacterEntry*>(v + 4),
                                             n < 64 ? n : 64u};
  };
  p.prevDateCharacter = characters(g.prevDateCharacter);
  p.nextDateCharacter = characters(g.nextDateCharacter);
  return p;
}

// The label is filled in at step 13, but later steps can still refuse it, so its contents count
// only when true is returned.
bool EdgeTracerStringSearcher::StartPart(int pass, const GrayImage& image, const EdgeTracer& seed, bool vertical,
                                         bool dot, DecodedLabel& label) const {
  if (!laid_ || !SearchLine::Covers(image)) return false;
  // 1. The participating slots and what they ask of the search.
  SearchLine::Reach reach{0, 0, 0, false, true};
  bool any = false;
  for (int k = 1; k <= 7; ++k) {
    const OCRG2SlotSettings s(slots_, k);
    if (!Participates(s, dot)) continue;
    any = true;
    // One search serves all participating slots, so it takes the largest reach any of them asks
    // for; ReadSlot later cuts the line back to each slot's own limits. Bars may be refused early
    // only if every participant checks for them, since one that does not could still accept the
    // row.
    if (s.SeparateLeft() > reach.separateLeft) reach.separateLeft = s.SeparateLeft();
    if (s.SeparateRight() > reach.separateRight) reach.separateRight = s.SeparateRight();
    if (s.MaxCharacterWidth() > reach.maxWidth) reach.maxWidth = s.MaxCharacterWidth();
    reach.upperDowner = reach.upperDowner || s.UpperDownerSearch();
    reach.refuseBars = reach.refuseBars && s.CheckBarcode();
  }
  if (!any) return false;
  // 2. The search area.
  const bool areaOn = shared_.areaEnable.Bool();
  const Rectangle area{Int(shared_.areaLeft), Int(shared_.areaTop), Int(shared_.areaRight), Int(shared_.areaBottom)};
  if (areaOn && !Geometry::IsIncluding(area, Point{seed.x, seed.y})) return false;
  // 3. Lines already searched in this pass.
  PreviousLines& previous = previous_[pass >= 0 && pass < static_cast<int>(kPasses) ? pass : 0];
  const Point seedPoint{seed.x * 256, seed.y * 256};
  for (unsigned i = 0; i < previous.count; ++i) {
    // A seed closer to a known line than three fifths of its height would lead to the same text
    // again. For a height of 5120 the limit is 3072, or 12 pixels.
    const std::int64_t d = Geometry::CalcChebyshevDistance(seedPoint, previous.entries[i].line);
    if (d < 3LL * previous.entries[i].height / 5) return false;
  }
  // 4.-5. The search line.
  SearchLine search(tables_, walkers_, nextId_);
  auto active = SearchLine::ActiveTracers::Over(activeSlots_, kTracers);
  search.Begin(seed, active);
  SearchLine::Result found{};
  if (!search.Search(image, vertical, seed, reach, active, found)) return false;
  const int h = found.height;
  const Line line = found.line;
  // 6.-7. Too small to read; remembered all the same.
  if (h < 2048) return false;
  // Entered ahead of the refusals below, so a line turned down there is not searched again from
  // its other edges. Once the list is full the search still goes on, but new lines are no longer
  // remembered.
  if (previous.count < kPositions) previous.entries[previous.count++] = PreviousLine{line, h};
  if (found.bars) return false;  // every slot would turn the row away once read
  // 8. Within about 5.7 degrees of the reading axis.
  const std::int64_t a = line.a < 0 ? -static_cast<std::int64_t>(line.a) : line.a;
  const std::int64_t b = line.b < 0 ? -static_cast<std::int64_t>(line.b) : line.b;
  // For horizontal reading b must be at least ten times a: 100 against 1000 passes, 101 against
  // 1000 does not. Vertical reading swaps the two.
  if (vertical ? a < 10 * b : b < 10 * a) return false;
  // 9. The points against the line.
  if (!CharacterRegions::CalcCoords(vertical, line, 0, tables_.edgePoints, tables_.alongKeys) ||
      !CharacterRegions::CalcHeights(vertical, tables_.edgePoints)) {
    return false;
  }
  const int seedPos = (vertical ? seed.y : seed.x) * 256;
  // 10. Every participating slot reads in its polarities.
  SlotResult results[7][2];
  for (int k = 1; k <= 7; ++k) {
    // Side 0 is the slot's own polarity and side 1 the other one, unlike has, heights and tables
    // below, which go by positive and negative. Both are set up even for slots that sit out,
    // because step 11 visits them all.
    SlotResult* r = results[k - 1];
    r[0] = SlotResult{false, 0, tables_.SlotResults(k, false)};
    r[1] = SlotResult{false, 0, tables_.SlotResults(k, true)};
    const OCRG2SlotSettings s(slots_, k);
    if (!Participates(s, dot)) continue;
    const bool both = s.BothPositiveNegative();
    bool has[2] = {false, false};  // positive, negative
    int heights[2] = {0, 0};
    Regions* tables[2] = {&tables_.positiveRegions, &tables_.negativeRegions};
    for (int p = 0; p < 2; ++p) {
      const bool examined = p == 0 ? (!s.Negative() || both) : (s.Negative() || both);
      if (examined) has[p] = PolarityRegions(image, vertical, p == 1, s, h, line, seedPos, *tables[p], heights[p]);
    }
    if (has[0] && has[1]) {
      // When both polarities give regions, only the one with the taller characters is read; equal
      // heights keep the positive one.
      if (heights[0] >= heights[1]) {
        has[1] = false;
      } else {
        has[0] = false;
      }
    }
    // The slot's font is updated before it is referred to, so keep these two calls in this order.
    fonts_.UpdateOCRG2(k);
    const DynamicFont& font = fonts_.ReferOCRG2(k);
    const int own = s.Negative() ? 1 : 0;
    bool endSearch = false;
    if (has[own]) {
      ReadSlot(image, vertical, own == 1, s, h, line, seed, *tables[own], font, r[0], endSearch);
      if (endSearch) return false;
    }
    if (both && has[1 - own]) {
      ReadSlot(image, vertical, own == 0, s, h, line, seed, *tables[1 - own], font, r[1], endSearch);
      if (endSearch) return false;
    }
  }
  // 11. The best average correlation; the first one reaching it wins a tie.
  int chosenSlot = 0, chosenSide = 0, best = 0, checked = 0;
  for (int k = 1; k <= 7; ++k) {
    for (int side = 0; side < 2; ++side) {
      const SlotResult& r = results[k - 1][side];
      if (!r.valid) continue;
      const int c = CheckResult(k, r.stack);
      // best starts at 0, so a reading whose average is not above 0 is never chosen. The result of
      // the check is kept because MakeDecodedLabel needs it.
      if (c != 0 && r.average > best) {
        best = r.average;
        chosenSlot = k;
        chosenSide = side;
        checked = c;
      }
    }
  }
  if (chosenSlot == 0) return false;
  const Reading& chosen = results[chosenSlot - 1][chosenSide].stack;
  const OCRG2SlotSettings s(slots_, chosenSlot);
  // 12. Rows of bars read as characters.
  if (s.CheckBarcode() && chosen.Count() >= 4 && ResultChecks::CheckIsBarCode(vertical, chosenSide == 1, chosen)) {
    return false;
  }
  if (!ResultChecks::LooksLikeText(s.SpaceCharacter(), chosen)) return false;
  if (!ResultChecks::MarksFitTheirSize(chosen)) return false;
  if (!ResultChecks::CharactersFitTheirWidth(chosen)) return false;
  // Text upside down still matches glyphs of a rich font a little: a line that reads better turned
  // half round is no line of this side up.
  fonts_.UpdateOCRG2(chosenSlot);
  // The comparison gives the polarity actually read: a negative slot on side 0 yields true, and on
  // side 1 false.
  if (ResultChecks::ReadsBetterTurned(image, s.Negative() != (chosenSide == 1), fonts_.ReferOCRG2(chosenSlot),
                                      s.CharacterList(), s.SpaceCharacter(), chosen)) {
    return false;
  }
  // 13. The label.
  const int made = ResultChecks::MakeDecodedLabel(chosenSlot, checked, chosen, label);
  // Zero means a character could not be appended to the label.
  if (made == 0) return false;
  // 14. Per-character data of every character but the inserted spaces.
  StackInterface<CharacterOptionalData>& characters = tables_.characters;
  characters.Clear();
  const char space = s.SpaceCharacter();
  for (unsigned i = 0; i < chosen.Count(); ++i) {
    const CharacterAndRegionAndRange& c = chosen[i];
    if (c.character == space) continue;
    CharacterOptionalData d{};
    d.correlation = c.correlation;
    // Adding 128 before the division rounds to the nearest pixel, so 2688, or 10.5 pixels, becomes
    // 11. Width and height below are measured on these rounded corners.
    for (int j = 0; j < 4; ++j) d.corners[j] = Point{ToPixel(c.region.corner[j].x), ToPixel(c.region.corner[j].y)};
    d.character = c.character;
    d.width = Extent(d.corners, false);
    d.height = Extent(d.corners, true);
    if (!characters.Push(d)) return false;
  }
  // A reading of spaces only has no character to place the label on.
  if (characters.IsEmpty()) return false;
  // A character cut by the frame's edge beyond the first or the last may have been lost whole.
  if (ResultChecks::MayRunPastFrame(image, vertical, s.Negative() != (chosenSide == 1), 9, characters)) return false;
  // 15. Dates and delivery slips.
  if (chosenSlot == 5 || chosenSlot == 6) {
    // Slots 5 and 6 are the date slots. The extractor is handed both the text and the characters,
    // and a result of 0 refuses the label.
    DateCharacterExtractor extractor;
    if (extractor.Start(DateFormat(), area, vertical, areaOn, s.IsDot(), image.width, label.dataStack, characters) ==
        0) {
      return false;
    }
  } else if (chosenSlot == 7 && shared_.checkDeliverySlips.Bool()) {
    // Keeps the text from the first digit to the check digit, which must equal the number before
    // it modulo 7. In 123456789013 the number 12345678901 leaves 3, so it passes.
    if (!ResultChecks::ExtractDeliverySlipsFormat(label.dataStack)) return false;
  }
  // Tested again because the date step was handed the characters, and the lines below need a first
  // and a last one.
  if (characters.IsEmpty()) return false;
  // 16. The label's corners from the first and the last character.
  const CharacterOptionalData& first = characters[0];
  const CharacterOptionalData& last = characters[characters.Count() - 1];
  // Corners 0 and 3 form the leading side of a character and 1 and 2 the trailing side, so the
  // region runs from the start of the first to the end of the last. A single character gives its
  // own corners.
  label.region = Region{{first.corners[0], last.corners[1], last.corners[2], first.corners[3]}};
  // 17. JSON.
  if (shared_.json.Bool()) {
    // Done last because the delivery slip check above reads the label's data as plain digits and
    // separators.
    SetJSONFormatSubroutine json;
    if (!json.Start(characters, label.dataStack)) return false;
  }
  return made != 0;
}

}  // namespace DEC2DZarn
