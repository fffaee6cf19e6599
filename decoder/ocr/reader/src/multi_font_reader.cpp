/*
 * Turns text lines found in an image into a decoded label in the enabled OCR fonts, and refuses
 * what only resembles text. Both Start overloads build a list of candidate fonts with character
 * kinds, let the StringReader choose the winning font, then test its text and records. One
 * overload takes the segments of a single line, the other two to four separate lines whose kinds
 * change from line to line. The working buffers are carved once and reused, so one object serves
 * one reading at a time. Suffixes come last, since the length and content checks must see the
 * plain text alone.
 */
#include "ocr/multi_font_reader.h"

#include "core/geometry.h"
#include "ocr/line_surroundings.h"

namespace DEC2DZarn {

namespace {

using FontIndex = zarn_configuration::configuration::font::Enum;

// Static, because a candidate's kinds are a view into these arrays and the reader's cursors point
// into them while it walks the lines.
constexpr std::int32_t kDefaultKinds[] = {MultiFontLineReader::defaultCharacterKind};
constexpr std::int32_t kDefaultKindsForE13b[] = {MultiFontLineReader::defaultCharacterKindForE_13b};

// An empty or null list falls back to a single default kind, so a candidate built here has at
// least one. One entry is enough for a line of any length, as the last kind repeats.
VirtualArray<const std::int32_t> KindsOr(const VirtualArray<const std::int32_t>& kinds, unsigned font) {
  if (kinds.data != nullptr && kinds.count > 0) return kinds;
  return font == FontIndex::E_13B ? VirtualArray<const std::int32_t>{kDefaultKindsForE13b, 1}
                                  : VirtualArray<const std::int32_t>{kDefaultKinds, 1};
}

// A null address gives an empty view, which both callers replace by a default kind. The stored
// count is cut to the array's 64 elements, so a count of 70 gives a view of 64.
VirtualArray<const std::int32_t> ListOf(const SettingRef& ref) {
  const auto* list = static_cast<const zarn_configuration::Array<std::int32_t, 64>*>(ref.Address());
  if (list == nullptr) return VirtualArray<const std::int32_t>{nullptr, 0};
  return VirtualArray<const std::int32_t>{list->elements, list->count < 64 ? list->count : 64};
}

// The last kind goes on for the characters after it, as in the StringReader's own cursor: with
// three kinds, characters 2, 3 and 9 get kinds[2]. The index counts characters without blanks.
int KindAt(const StringReader::FontFormat& f, unsigned i) {
  if (f.kinds.data == nullptr || f.kinds.count == 0) return MultiFontLineReader::defaultCharacterKind;
  return f.kinds[i < f.kinds.count ? i : f.kinds.count - 1];
}

// Maps 0..65535 onto 0..100, rounding down: 32768 gives 50. A negative correlation comes out as 0,
// which also keeps the cast from wrapping.
unsigned Percent(std::int64_t correlation) {
  const std::int64_t p = correlation * 100 / 65535;
  return static_cast<unsigned>(p < 0 ? 0 : p);
}

// Three digits with leading zeros, so 7 becomes 007; higher places drop out, so 1234 becomes 234.
// A failed Append ends it and may leave part of the number in the label.
bool PushDigits(DecodedLabel& label, unsigned v) {
  return label.Append(static_cast<char>('0' + (v / 100) % 10)) && label.Append(static_cast<char>('0' + (v / 10) % 10)) &&
         label.Append(static_cast<char>('0' + v % 10));
}

Point Centre(const Point (&c)[4]) {
  // Added up in 64 bits, as four coordinates may not fit in 32.
  return Point{static_cast<std::int32_t>((static_cast<std::int64_t>(c[0].x) + c[1].x + c[2].x + c[3].x) / 4),
               static_cast<std::int32_t>((static_cast<std::int64_t>(c[0].y) + c[1].y + c[2].y + c[3].y) / 4)};
}

// The classic fonts' lines carry no check digits: the fonts take no character on the line's word
// (CharacterFont::ReadUncheckedLine). For the reading in scope only.
class UncheckedLineReading {
 public:
  // The mode sits in the shared reader, so the destructor takes it back on each way out of the
  // scope, early returns included.
  explicit UncheckedLineReading(const StringReader& reader) : reader_(reader) { reader_.ReadUncheckedLine(true); }
  ~UncheckedLineReading() { reader_.ReadUncheckedLine(false); }
  UncheckedLineReading(const UncheckedLineReading&) = delete;
  UncheckedLineReading& operator=(const UncheckedLineReading&) = delete;

 private:
  const StringReader& reader_;
};

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return c >= 'A' && c <= 'Z'; }

// OCR-B draws 0 and O alike. Where a character could be either, the word around it decides (only
// other digits: 0, only other letters: O), else the line does; a line that leaves it open is refused.
bool SettleZeroOrO(const StringReader::FontFormat& f, StackInterface<char>& text) {
  // t indexes the text with its blanks, while j counts characters alone, because the kinds have no
  // entry for a blank. A 0 or O whose kind lacks one of the two low bits is settled already and
  // votes like any other character.
  auto open = [&](unsigned t, unsigned j) {
    return (text[t] == '0' || text[t] == 'O') && (KindAt(f, j) & 3) == 3;
  };
  auto decide = [&](unsigned from, unsigned to, unsigned j0, char& out) {
    unsigned digits = 0, letters = 0;
    for (unsigned t = from, j = j0; t < to; ++t) {
      if (text[t] == ' ') continue;
      if (!open(t, j)) {
        digits += Digit(text[t]) ? 1u : 0u;
        letters += Letter(text[t]) ? 1u : 0u;
      }
      ++j;
    }
    // Undecided when neither or both sorts were seen. In 1O3 the 1 and the 3 are two digits
    // against no letter, so the open O becomes 0; A0 gives O; A01 decides nothing.
    if ((digits == 0) == (letters == 0)) return false;
    out = digits > 0 ? '0' : 'O';
    return true;
  };
  char whole = 0;
  // The fallback for a word without a vote of its own: in AB 0 the second word is a lone open 0,
  // and the line's two letters make it O.
  const bool lineDecides = decide(0, text.Count(), 0, whole);
  unsigned j = 0;
  for (unsigned start = 0; start < text.Count();) {
    unsigned end = start;
    while (end < text.Count() && text[end] != ' ') ++end;
    char word = 0;
    const bool wordDecides = decide(start, end, j, word);
    for (unsigned t = start; t < end; ++t, ++j) {
      if (!open(t, j)) continue;
      // Reached for an open character only, so a line that mixes digits and letters but has none
      // open passes unchanged.
      if (!wordDecides && !lineDecides) return false;
      text[t] = wordDecides ? word : whole;
    }
    // j stands still over the blanks, in step with decide, which skips them too.
    start = end;
    while (start < text.Count() && text[start] == ' ') ++start;
  }
  return true;
}

// Whether the characters are as wide for their height as the font draws them: a line of rounder
// shapes (a pattern of rings read as 0s) is not in this font. On average over the line, a character
// may be a quarter wider than its sample (blur and ink spread widen a small print).
bool ProportionsHold(const CharacterFont* font, const StackInterface<CharacterOptionalData>& characters) {
  // Without a font there is nothing to compare with, and the line passes.
  if (font == nullptr) return true;
  const VirtualArray<const CharacterSample* const> samples = font->GetCharacterSampleArray();
  std::int64_t read = 0, drawn = 0;
  for (unsigned i = 0; i < characters.Count(); ++i) {
    const CharacterOptionalData& c = characters[i];
    // Along and across the line, whichever way it runs in the frame.
    const Point* k4 = c.corners;
    // Both values are sums of two opposite sides, thus twice the size; the factor cancels in the
    // ratio below.
    const std::int64_t width = Geometry::CalcEuclideanDistance(k4[0], k4[1]) + Geometry::CalcEuclideanDistance(k4[3], k4[2]);
    const std::int64_t height = Geometry::CalcEuclideanDistance(k4[0], k4[3]) + Geometry::CalcEuclideanDistance(k4[1], k4[2]);
    if (width <= 0 || height <= 0) continue;
    // The first sample of the same character with a usable size stands for it. A character without
    // one adds to neither sum.
    for (unsigned k = 0; k < samples.count; ++k) {
      const CharacterSample& s = *samples[k];
      if (s.character != c.character || s.width <= 0 || s.height <= 0) continue;
      // Width over height of the reading against the sample's, both scaled to the sample's height.
      read += width * s.height / height;
      drawn += s.width;
      break;
    }
  }
  // Integer form of read / drawn <= 1.25. A box 30 wide and 40 high against a sample of 20 by 40
  // adds 30 to read and 20 to drawn, and 120 > 100 refuses it. With no sample matched, the line
  // passes.
  return drawn == 0 || 4 * read <= 5 * drawn;
}

// The line search splits a line where it sees a space, and the reader puts one there. In a font of
// one pitch a blank is a pitch wide: a split whose neighbours stand less than one and a half
// pitches apart holds none, and its space would be text that is not printed.
bool SplitsHoldBlanks(const VirtualArray<const StringLine>& lines) {
  // span / steps is the mean pitch inside the segments. The gaps between segments stay out of it,
  // as they are what is tested.
  std::int64_t span = 0, steps = 0;
  for (unsigned i = 0; i < lines.count; ++i) {
    const StringLine& l = lines[i];
    if (l.centres == nullptr || l.centreCount < 2) continue;
    span += Geometry::CalcEuclideanDistance(l.centres[0], l.centres[l.centreCount - 1]);
    steps += l.centreCount - 1;
  }
  if (steps == 0) return true;
  for (unsigned i = 1; i < lines.count; ++i) {
    const StringLine& a = lines[i - 1];
    const StringLine& b = lines[i];
    if (a.centres == nullptr || b.centres == nullptr || a.centreCount == 0 || b.centreCount == 0) continue;
    const std::int64_t gap = Geometry::CalcEuclideanDistance(a.centres[a.centreCount - 1], b.centres[0]);
    // The test gap < 1.5 * span / steps without a division. A span of 200 over 10 steps is a pitch
    // of 20: a gap of 29 fails (580 < 600), a gap of 30 passes.
    if (2 * gap * steps < 3 * span) return false;
  }
  return true;
}

}  // namespace

// The four buffers stay the distributor's memory, and carved_ notes how far they moved its offset.
// If one is missing, ready_ is false and both Start overloads refuse before they touch the stacks.
MultiFontLineReader::MultiFontLineReader(SharedMemoryDistributor& scratch, const StringReader& reader,
                                         const OcrSettings& ocr)
    : reader_(reader), ocr_(ocr) {
  const unsigned before = scratch.offset;
  auto* candidates = scratch.Take<StringReader::FontFormat>(StringReader::kCandidates);
  auto* characters = scratch.Take<CharacterOptionalData>(StringReader::kCharacters);
  auto* text = scratch.Take<char>(kLineText);
  auto* combined = scratch.Take<CharacterOptionalData>(kCombined);
  carved_ = scratch.offset - before;
  ready_ = candidates != nullptr && characters != nullptr && text != nullptr && combined != nullptr;
  if (!ready_) return;
  candidates_ = StackInterface<StringReader::FontFormat>::Over(candidates, StringReader::kCandidates);
  characters_ = StackInterface<CharacterOptionalData>::Over(characters, StringReader::kCharacters);
  lineText_ = StackInterface<char>::Over(text, kLineText);
  combined_ = StackInterface<CharacterOptionalData>::Over(combined, kCombined);
}

// The order of the list counts: the StringReader keeps the earlier of two candidates with equal
// sums and takes its pick type from the first one. For the first of several lines the fonts share
// that line's kinds; a single line uses each font's own format. False means that the list is full
// or that no font is enabled.
bool MultiFontLineReader::CalcFontsStack(bool firstLine, StackInterface<StringReader::FontFormat>& candidates) const {
  const VirtualArray<const std::int32_t> first = ListOf(ocr_.lineCharacterKind[0]);
  auto append = [&](unsigned font) {
    const VirtualArray<const std::int32_t> kinds = firstLine ? first : FontList::GetFormat(ocr_, font);
    return candidates.Push(StringReader::FontFormat{font, KindsOr(kinds, font)});
  };
  for (unsigned font = 0; font < 40; ++font) {
    if (FontList::IsEnable(ocr_, font) && !append(font)) return false;
  }
  // The dynamic font is refreshed before it joins as the last candidate, behind fonts 0 to 39.
  reader_.Initialize();
  if (FontList::IsEnable(ocr_, FontIndex::DYNAMIC) && !append(FontIndex::DYNAMIC)) return false;
  return !candidates.IsEmpty();
}

bool MultiFontLineReader::CalcAnotherFontsStack(unsigned line, StackInterface<StringReader::FontFormat>& candidates) const {
  if (line < 1 || line > 3) return false;
  const VirtualArray<const std::int32_t> kinds = ListOf(ocr_.lineCharacterKind[line]);
  for (unsigned i = 0; i < candidates.Count(); ++i) {
    candidates[i].kinds = kinds.count > 0 ? kinds : VirtualArray<const std::int32_t>{kDefaultKinds, 1};
  }
  return true;
}

// Gives the limit on the correlation's scale of 0..65535, where 0 means no check. Rate 1 takes the
// middle setting, a higher rate the larger of the two, so a high setting below the middle one
// cannot loosen the check. 60 percent gives 60 * 65535 / 100 = 39321.
unsigned MultiFontLineReader::AccuracyThreshold() const {
  const unsigned rate = ocr_.enableAccuracyRate.U8();
  if (rate == 0) return 0;
  const unsigned middle = ocr_.middleAccuracyThreshold.U8(), high = ocr_.highAccuracyThreshold.U8();
  const unsigned percent = rate == 1 ? middle : (high >= middle ? high : middle);
  return percent * 65535u / 100u;
}

// Two indices run side by side: i over the records, which have no entry for a blank between
// segments, and t over the text, which has one. In 12 34 record 2 is the 3 while text[2] is the
// blank, so t moves on to 3.
bool MultiFontLineReader::ApplyThreshold(unsigned threshold, const StringReader::FontFormat& winner,
                                         const StackInterface<CharacterOptionalData>& records,
                                         StackInterface<char>& text) const {
  if (threshold == 0) return true;
  unsigned t = 0;
  for (unsigned i = 0; i < records.Count(); ++i, ++t) {
    if (t < text.Count() && text[t] == ' ' && records[i].character != ' ') ++t;  // the blank between segments
    if (records[i].correlation >= static_cast<std::int32_t>(threshold)) continue;
    // The kind's bit of value 8 permits an unread position: its character becomes 0 and the text
    // keeps its length. Without the bit, one weak character refuses the line.
    if ((KindAt(winner, i) & 8) == 0) return false;
    if (t < text.Count()) text[t] = 0;
  }
  return true;
}

// Shifts the corners by half the diameters of the filters in use (5 >> 1 = 2). x1 and y1 act on
// the left and top corners, x2 and y2 on the right and bottom ones, and the average filter moves
// all four alike. With average 3 and black bold 5 alone, corner 0 moves by 1 + 2 = 3 and corner 2
// by 1.
void MultiFontLineReader::AddFiltersOffsetRegion(StackInterface<CharacterOptionalData>& characters) const {
  const int half = 1;
  auto h = [&](const SettingRef& r) { return static_cast<int>(r.U8() >> half); };
  const bool average = ocr_.movingAverageEnable.Bool();
  const int bx = average ? h(ocr_.movingAverageDiameterX) : 0, by = average ? h(ocr_.movingAverageDiameterY) : 0;
  const bool black = ocr_.blackBoldEnable.Bool(), white = ocr_.whiteBoldEnable.Bool();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const int bX = h(ocr_.blackBoldDiameterX), bY = h(ocr_.blackBoldDiameterY);
  const int wX = h(ocr_.whiteBoldDiameterX), wY = h(ocr_.whiteBoldDiameterY);
  if (black && white) {
    // With both bold filters on, the one of higher priority shifts left and top, the other right
    // and bottom; equal priorities put black first.
    if (ocr_.blackBoldPriority.U8() >= ocr_.whiteBoldPriority.U8()) {
      x1 = bX, y1 = bY, x2 = wX, y2 = wY;
    } else {
      x1 = wX, y1 = wY, x2 = bX, y2 = bY;
    }
  } else if (black) {
    x1 = bX, y1 = bY;
  } else if (white) {
    x1 = wX, y1 = wY;
  }
  for (unsigned i = 0; i < characters.Count(); ++i) {
    Point* c = characters[i].corners;
    c[0] = Point{c[0].x + bx + x1, c[0].y + by + y1};
    c[1] = Point{c[1].x + bx + x2, c[1].y + by + y1};
    c[2] = Point{c[2].x + bx + x2, c[2].y + by + y2};
    c[3] = Point{c[3].x + bx + x1, c[3].y + by + y2};
  }
}

// Adds the corners, one line per character, and then the accuracies. A corner at (12, 7) is
// written 012/007. Accuracies per character take precedence over the highest and lowest pair. A
// full label cuts the suffix short without telling the caller.
void MultiFontLineReader::AddSuffix(const StackInterface<CharacterOptionalData>& characters, DecodedLabel& label) const {
  if (ocr_.showCharacterRegion.Bool()) {
    for (unsigned i = 0; i < characters.Count(); ++i) {
      if (!label.Append('\n')) return;
      for (int k = 0; k < 4; ++k) {
        if (k > 0 && !label.Append(':')) return;
        const Point& p = characters[i].corners[k];
        if (!PushDigits(label, static_cast<unsigned>(p.x)) || !label.Append('/') ||
            !PushDigits(label, static_cast<unsigned>(p.y))) {
          return;
        }
      }
    }
  }
  if (ocr_.showAllAccuracy.Bool()) {
    for (unsigned i = 0; i < characters.Count(); ++i) {
      if (!label.Append(':') || !PushDigits(label, Percent(characters[i].correlation))) return;
    }
  } else if (ocr_.showMaxMinAccuracy.Bool()) {
    std::int64_t highest = 0, lowest = 65535;
    for (unsigned i = 0; i < characters.Count(); ++i) {
      if (characters[i].correlation > highest) highest = characters[i].correlation;
      if (characters[i].correlation < lowest) lowest = characters[i].correlation;
    }
    if (label.Append(':') && PushDigits(label, Percent(highest)) && label.Append(':')) PushDigits(label, Percent(lowest));
  }
}

// Fonts without a case of their own, the dynamic one included, are reported as E13B.
void MultiFontLineReader::SetSymbologyIdentifier(unsigned font, DecodedLabel& label) {
  switch (font) {
    case FontIndex::OCR_B: label.SetIdentifier(SYMBOLOGY_OCRB); break;
    case FontIndex::OCR_A: label.SetIdentifier(SYMBOLOGY_OCRA); break;
    case FontIndex::MS_GOTHIC: label.SetIdentifier(SYMBOLOGY_MS_GOTHIC); break;
    case FontIndex::MS_MINCHO: label.SetIdentifier(SYMBOLOGY_MS_MINCHO); break;
    default: label.SetIdentifier(SYMBOLOGY_MICR_E13B); break;
  }
}

// False may leave part of the line already copied; the caller then gives up the whole reading.
bool MultiFontLineReader::CombineData(const StackInterface<char>& text, const StackInterface<CharacterOptionalData>& records,
                                      StackInterface<char>& data, StackInterface<CharacterOptionalData>& combined) {
  for (unsigned i = 0; i < text.Count(); ++i) {
    if (!data.Push(text[i])) return false;
  }
  for (unsigned i = 0; i < records.Count(); ++i) {
    if (!combined.Push(records[i])) return false;
  }
  return true;
}

// Catches six or more characters that are all equal: 111 111 is caught, 11111 is too short and
// 1111112 is mixed.
bool MultiFontLineReader::OneCharacterRepeated(const StackInterface<char>& text) {
  unsigned count = 0;
  char first = 0;
  for (unsigned i = 0; i < text.Count(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == 0) continue;  // blanks, and positions the accuracy threshold left unread
    if (count == 0) first = c;
    if (c != first) return false;
    ++count;
  }
  return count >= 6;
}

// The order of the tests matters: the threshold may zero characters before the 0/O and repetition
// tests look at them, the length is taken while the label holds nothing but the text, and
// BlanksHold gets the corners as read, before the filter shift.
bool MultiFontLineReader::Start(const GrayImage& image, const VirtualArray<const StringLine>& lines, bool gaussian,
                                DecodedLabel& label) const {
  if (!ready_) return false;
  candidates_.Clear();
  characters_.Clear();
  if (!CalcFontsStack(false, candidates_)) return false;
  label.Reset();
  int winner = 0;
  {
    const UncheckedLineReading unchecked(reader_);
    if (!reader_.Start(image, lines, VirtualArray<const StringReader::FontFormat>{candidates_.first, candidates_.Count()},
                       gaussian, &characters_, label.dataStack, winner, false)) {
      return false;
    }
  }
  const StringReader::FontFormat& won = candidates_[static_cast<unsigned>(winner)];
  if (!ApplyThreshold(AccuracyThreshold(), won, characters_, label.dataStack)) return false;
  if (!LengthAllowed(FontList::GetFixedLength(ocr_, won.font), label.DataLength())) return false;
  // The code below indexes the first and the last record, so there must be one.
  if (characters_.IsEmpty()) return false;
  // A character zeroed by the threshold is neither digit nor letter and gives no vote here.
  if (won.font == FontIndex::OCR_B && !SettleZeroOrO(won, label.dataStack)) return false;
  if ((won.font == FontIndex::OCR_B || won.font == FontIndex::OCR_A) &&
      (!ProportionsHold(reader_.FontOf(won.font), characters_) || !SplitsHoldBlanks(lines))) {
    return false;
  }
  // A character far wider for its height than the font draws it is none of its: bar stubs read as the
  // MS fonts' narrow 1s.
  if ((won.font == FontIndex::MS_GOTHIC || won.font == FontIndex::MS_MINCHO) &&
      !ProportionsHold(reader_.FontOf(won.font), characters_)) {
    return false;
  }
  if (!BlanksHold(image, characters_, label.dataStack)) return false;
  if (OneCharacterRepeated(label.dataStack)) return false;
  if (ocr_.blackBoldEnable.Bool() || ocr_.whiteBoldEnable.Bool() || ocr_.movingAverageEnable.Bool()) {
    AddFiltersOffsetRegion(characters_);
  }
  const CharacterOptionalData& first = characters_[0];
  const CharacterOptionalData& last = characters_[characters_.Count() - 1];
  // Records follow the line's direction, so corners 0 and 3 of the first and corners 1 and 2 of
  // the last span the whole line.
  label.region = Region{{first.corners[0], last.corners[1], last.corners[2], first.corners[3]}};
  // The digits printed with a barcode are that barcode's, not a text line.
  if (BesideBars(image, label.region.corner, characters_.Count())) return false;
  AddSuffix(characters_, label);
  SetSymbologyIdentifier(won.font, label);
  return true;
}

// Reads each line with its own kinds and its own winning font, while the identifier stays that of
// the first line. Character counts are held against the fixed lengths before any reading is done.
// The last argument to reader_.Start allows blanks here: inner positions where nothing was met
// become spaces.
bool MultiFontLineReader::Start(const GrayImage& image, const Array<StringLine, 4>& lines, unsigned lineCount,
                                bool gaussian, DecodedLabel& label) const {
  if (!ready_ || lineCount < 2 || lineCount > 4) return false;
  for (unsigned i = 0; i < lineCount; ++i) {
    if (!LengthAllowed(ocr_.lineFixedLength[i], lines[i].characterCount & 0xFFFFu)) return false;
  }
  const unsigned threshold = AccuracyThreshold();
  label.Reset();
  candidates_.Clear();
  combined_.Clear();
  if (!CalcFontsStack(true, candidates_)) return false;
  Region block{};
  for (unsigned i = 0; i < lineCount; ++i) {
    lineText_.Clear();
    characters_.Clear();
    int winner = 0;
    const UncheckedLineReading unchecked(reader_);
    if (!reader_.Start(image, VirtualArray<const StringLine>{&lines[i], 1},
                       VirtualArray<const StringReader::FontFormat>{candidates_.first, candidates_.Count()}, gaussian,
                       &characters_, lineText_, winner, true)) {
      return false;
    }
    const StringReader::FontFormat& won = candidates_[static_cast<unsigned>(winner)];
    if (!ApplyThreshold(threshold, won, characters_, lineText_)) return false;
    if (characters_.IsEmpty()) return false;
    const CharacterOptionalData& first = characters_[0];
    const CharacterOptionalData& last = characters_[characters_.Count() - 1];
    if (i == 0) {
      SetSymbologyIdentifier(won.font, label);
      block = Region{{first.corners[0], last.corners[1], last.corners[2], first.corners[3]}};
    } else {
      // A line whose middle lies within the lines read so far is one of them again.
      if (Geometry::IsIncluding(block, Centre(characters_[characters_.Count() / 2].corners))) return false;
      // Corners 0 and 1 stay with the first line while 2 and 3 follow the latest, so the block
      // grows line by line.
      block.corner[2] = last.corners[2];
      block.corner[3] = first.corners[3];
    }
    if (!CombineData(lineText_, characters_, label.dataStack, combined_)) return false;
    // The separator goes between lines and not after the last: AB and 12 give AB, 0x1D, 12.
    // combined_ gets no record for it.
    if (i + 1 < lineCount && !label.Append('\x1D')) return false;
    // The next line's kinds must be in place before the next pass, as the reader sets its cursors
    // from candidates_.
    if (i + 1 < lineCount && !CalcAnotherFontsStack(i + 1, candidates_)) return false;
  }
  label.region = block;
  if (ocr_.blackBoldEnable.Bool() || ocr_.whiteBoldEnable.Bool() || ocr_.movingAverageEnable.Bool()) {
    AddFiltersOffsetRegion(combined_);
  }
  AddSuffix(combined_, label);
  return true;
}

}  // namespace DEC2DZarn
