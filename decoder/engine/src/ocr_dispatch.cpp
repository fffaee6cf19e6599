// The OCR line-reader dispatch and the fast OCR G2 entries.
#include "core/decoded_label.h"
#include "core/geometry.h"
#include "engine/code_searcher.h"

namespace DEC2DZarn {

namespace {

// A fixed-length value matches a length: one of its listed lengths, or its range when none is listed.
bool Matches(const FixedLengthValue& v, unsigned n) {
  const std::uint16_t length = static_cast<std::uint16_t>(n);
  if (v.count != 0) {
    // A count above 16 still reads only the first 16 entries.
    for (unsigned i = 0; i < v.count && i < 16; ++i) {
      if (v.fix[i] == length) return true;
    }
    return false;
  }
  return v.min <= length && length <= v.max;
}

// Backwards when the dominant component of the line's vector is negative (y on a tie).
bool RunsBackwards(const StringLine& line) {
  // The vector (-30, 10) runs backwards because x dominates and is negative; (-10, 10) is a tie,
  // goes by y and runs forwards.
  const int dx = line.end.x - line.start.x, dy = line.end.y - line.start.y;
  return (dy < 0 ? -dy : dy) >= (dx < 0 ? -dx : dx) ? dy < 0 : dx < 0;
}

bool LongLine(unsigned k, unsigned c, const StringLine& l) {
  // Compares the line's larger extent with 16 samples for each unit of k + c: with k = 0 and 10
  // characters, a line is long from 161 samples on.
  return 16u * (k + c) < static_cast<unsigned>(Geometry::CalcChebyshevDistance(l.start, l.end));
}

// Moves both ends out by one mean character pitch: 10 characters from x = 0 to 90 have a pitch of
// 10 and become -10 to 100. A single character has no pitch, and the division by n would be by
// zero.
void Extend(StringLine& l) {
  if (l.characterCount < 2) return;
  const int n = static_cast<int>(l.characterCount) - 1;
  const int px = (l.end.x - l.start.x) / n, py = (l.end.y - l.start.y) / n;
  l.start = Point{l.start.x - px, l.start.y - py};
  l.end = Point{l.end.x + px, l.end.y + py};
}

}  // namespace

// Changes the lines in place, so it must run once per copy; a second call would widen them again.
bool ExtendStringLines(StackInterface<StringLine>& lines, StringLine& line) {
  if (lines.IsEmpty()) return false;
  for (StringLine* l = lines.first; l <= lines.top; ++l) Extend(*l);
  Extend(line);
  return true;
}

// The caller's lines stay as they were. The copy lives in fastReadLines, which each call
// overwrites and the readers then consume; lines beyond its capacity are left out.
void CodeSearcher::MakeWorkCopy(const StackInterface<StringLine>& lines, const StringLine& line,
                                StringLine& extended) const {
  fastReadLines.Clear();
  for (const StringLine* l = lines.first; l <= lines.top && !fastReadLines.IsFull(); ++l) fastReadLines.Push(*l);
  extended = line;
  ExtendStringLines(fastReadLines, extended);
}

// A read that fails the central check and a label that is not taken both give kGoOn, so the caller
// moves on to its next reader.
CodeSearcher::Answer CodeSearcher::OutputRead(bool filtered) const {
  if (filtered && !CheckCentralReading(*label)) return Answer::kGoOn;
  return HandOver() ? Answer::kTaken : Answer::kGoOn;
}

// Offers one line to the readers from the most specific layout to the loosest. All stages share
// fastReadLines, and the later ones shorten it: the ISBN stage drops segments from the front, the
// last loop from the back. A stage moved behind one of these would see fewer segments.
bool CodeSearcher::Start(const GrayImage& image, const StackInterface<StringLine>& lines, const StringLine& line) const {
  if (lines.IsEmpty()) return false;
  const DecoderSettings& p = *settings;
  const unsigned t = p.ocrSearch.lineCount.U8();
  const unsigned n = line.Length();
  const unsigned nn = n & 0xFFFFu;
  const bool reversed = RunsBackwards(line);
  // Without ocrDoubleSided only the direction chosen by ocrUpsideDown is accepted. A line the
  // other way still passes through the multi-line and ISBN stages and is turned away only before
  // the single-line readers.
  const bool accepted = ocrDoubleSided || reversed == ocrUpsideDown;
  StringLine extended;
  MakeWorkCopy(lines, line, extended);
  // The count is read at each call, so after the ISBN stage it covers only the segments still
  // left.
  auto longLine = [&]() { return LongLine(fastReadLines.Count() - 1, line.characterCount, extended); };

  // 1. Multi-line layouts.
  bool multi = readers.passPort != nullptr && (n == 30 || n == 36 || n == 39 || n == 44);
  // A line's configured length counts only when that many lines are set: with t = 2 the third and
  // fourth lengths are ignored.
  if (!multi && readers.multiFont != nullptr && t >= 2) {
    multi = Matches(LengthOf(p.ocr.lineFixedLength[0]), nn) || Matches(LengthOf(p.ocr.lineFixedLength[1]), nn) ||
            (t >= 3 && Matches(LengthOf(p.ocr.lineFixedLength[2]), nn)) ||
            (t >= 4 && Matches(LengthOf(p.ocr.lineFixedLength[3]), nn));
  }
  // Each direction gathers its own records, and they stay between calls, so lines found one after
  // another can form a layout.
  StackInterface<StringLineForMultiLine>& set = multiLineSets[reversed ? 1 : 0];
  if (multi && readers.multiLine != nullptr && !set.IsFull()) {
    // The slot is taken before it is filled, so a record that cannot be set must be popped again
    // or it would stay in the set as a line.
    StringLineForMultiLine* record = set.PushSlot();
    bool zone = false, countFlag = false;
    MultiLinePattern layout{};
    if (!readers.multiLine->SetRecord(*record, fastReadLines)) {
      set.Pop();
    } else if (readers.multiLine->SetPattern(image, set, t, reversed, zone, countFlag, layout)) {
      // The set is emptied as soon as a layout is found, whether or not it reads, so the next
      // layout starts from nothing.
      set.Clear();
      bool toMultiFont = accepted;
      bool zoneRead = false, zoneCalled = false;
      if (readers.passPort != nullptr && zone) {
        const Array<StringLine, 4>& l = layout.lines;
        // Two lines of equal character count go to the passPort reader, two of unequal count to
        // shunoDaiko, and three to the passPort reader's three-line form.
        if (layout.lineCount == 2 && l[0].characterCount == l[1].characterCount) {
          zoneCalled = true;
          zoneRead = readers.passPort->Start(image, l[0], l[1], n, layout.gaussian, *label);
        } else if (layout.lineCount == 2) {
          if (readers.shunoDaiko != nullptr) {
            zoneCalled = true;
            zoneRead = readers.shunoDaiko->Start(image, l[0], l[1], layout.gaussian, *label);
          }
        } else if (layout.lineCount == 3) {
          zoneCalled = true;
          zoneRead = readers.passPort->Start(image, l[0], l[1], l[2], n, layout.gaussian, *label);
        }
      }
      if (zoneCalled) {
        if (zoneRead && CheckCentralReading(*label)) {
          if (HandOver()) return true;
        } else if (!labelRefused && !accepted) {
          resultState = 1;
          return true;
        }
      }
      bool anyFont = false;
      for (const SettingRef& f : p.ocr.read) anyFont = anyFont || f.Bool();
      if (toMultiFont && readers.multiFont != nullptr && countFlag && t == layout.lineCount && anyFont &&
          readers.multiFont->Start(image, layout.lines, t, layout.gaussian, *label) &&
          OutputRead(true) == Answer::kTaken) {
        return true;
      }
    }
  }

  // 2. ISBN and the Japanese book line.
  if (readers.isbn != nullptr && n >= 9) {
    if (n >= 14 && readers.isbn->Start(image, fastReadLines, longLine(), *label)) {
      // At least one segment goes, then more until the threshold is met: with a threshold of 14,
      // segments of 4, 5 and 6 add up to 4, 9 and 15, so three are dropped. This happens before
      // the output, so after a refusal the readers below see only the rest.
      const unsigned threshold = label->DataLength() == 17 ? 14 : 17;
      unsigned dropped = 0;
      // Drop leading segments worth the read; an emptied copy ends the loop.
      do {
        dropped += fastReadLines[0].Length();
        // Shifting everything down by one leaves the last segment twice; the pop removes the
        // second copy.
        for (StringLine* l = fastReadLines.first; l < fastReadLines.top; ++l) *l = *(l + 1);
        fastReadLines.Pop();
      } while (dropped < threshold && !fastReadLines.IsEmpty());
      if (OutputRead(true) == Answer::kTaken) return true;
    }
    if (!fastReadLines.IsEmpty()) {
      const StringLine& top = *fastReadLines.top;
      if (readers.isbn->StartForJPN(image, fastReadLines, LongLine(fastReadLines.Count() - 1, top.characterCount, top),
                                    *label) &&
          OutputRead(true) == Answer::kTaken) {
        return true;
      }
    }
  }

  // 3. Single lines.
  if (!accepted) return false;
  // This view takes the present count, so it must be made after the ISBN stage has dropped its
  // segments and used before the loop at the end pops any.
  const VirtualArray<const StringLine> copy{fastReadLines.first, fastReadLines.Count()};
  if (readers.multiFont != nullptr && t == 1) {
    static_assert(OcrSettings::kReadCount == OcrSettings::kFixedLengthCount, "a fixed length per font");
    // The first enabled font whose length matches triggers the one call; the reader is not told
    // which font it was, so the loop ends after it.
    for (unsigned f = 0; f < OcrSettings::kReadCount; ++f) {
      if (!p.ocr.read[f].Bool() || !Matches(LengthOf(p.ocr.fixedLength[f]), nn)) continue;
      if (readers.multiFont->Start(image, copy, longLine(), *label) && OutputRead(true) == Answer::kTaken) return true;
      break;
    }
  }
  if (productKeyRepaint && readers.productKey != nullptr && fastReadLines.Count() == 5 && n == 29 &&
      readers.productKey->Start(image, fastReadLines, p.ocrSearch.showHyphenOfProductKey.Bool(), longLine(), *label) &&
      OutputRead(true) == Answer::kTaken) {
    return true;
  }
  if (readers.commonLine == nullptr) return false;
  if (Matches(LengthOf(p.ocrSearch.freeLineFixedLength), nn) &&
      readers.commonLine->Start(image, copy, longLine(), *label) &&
      OutputRead(true) == Answer::kTaken) {
    return true;
  }
  // Street-address labels go out without the central-reading filter.
  if (readers.commonLine->StartForJapaneseStreetAddressCode(image, copy, longLine(), *label) &&
      OutputRead(false) == Answer::kTaken) {
    return true;
  }
  // Tries the last segment alone, then the last three together, then drops the last, so every
  // remaining segment gets its turn at the end. With lengths 12, 4, 4, 4 the group of three is
  // tried first and the 12 after three pops. The copy is empty afterwards.
  while (!fastReadLines.IsEmpty()) {
    const unsigned i = fastReadLines.Count() - 1;
    const StringLine& top = fastReadLines[i];
    if (top.Length() == 12 &&
        readers.commonLine->StartForJapaneseDrivingLicense(image, top, LongLine(i, top.characterCount, top), *label) &&
        OutputRead(true) == Answer::kTaken) {
      return true;
    }
    if (i >= 2 && fastReadLines[i - 2].Length() == 4 && fastReadLines[i - 1].Length() == 4 && top.Length() == 4 &&
        readers.commonLine->StartForJapanesePrivateNumber(image, fastReadLines[i - 2], fastReadLines[i - 1], top,
                                                           LongLine(i, line.characterCount, extended), *label) &&
        OutputRead(true) == Answer::kTaken) {
      return true;
    }
    fastReadLines.Pop();
  }
  return false;
}

// Reads a line with the settings of one slot. A slot outside 1 to 7 uses the settings of the
// seventh, but the reader still receives the number as given.
bool CodeSearcher::StartForFastOCRG2(const GrayImage& image, int slot, const StackInterface<StringLine>& lines,
                                     const StringLine& line) const {
  if (lines.IsEmpty()) return false;
  const int s = (slot >= 1 && slot <= 7) ? slot - 1 : 6;
  const bool backwards = RunsBackwards(line);
  StringLine extended;
  MakeWorkCopy(lines, line, extended);
  const OcrG2SlotSettings& g2 = settings->ocrG2Slots;
  // Unless the slot allows both directions, the line's own direction must equal the slot's reverse
  // setting; this is where ReadOcrG2Slot's second attempt is filtered.
  if (!g2.bothDirections[s].Bool() && backwards != g2.reverse[s].Bool()) return false;
  if (readers.fastOcrG2 == nullptr) return false;
  const VirtualArray<const StringLine> work{fastReadLines.first, fastReadLines.Count()};
  const bool longLine = LongLine(fastReadLines.Count() - 1, extended.characterCount, extended);
  if (!readers.fastOcrG2->Start(image, work, ocrVerticalRead, slot, longLine, *label)) return false;
  if (!CheckCentralReading(*label)) return false;
  return HandOver();
}

// Serves only the slots 1 to 6 set to dot print, while StartOcr skips those same slots. The tests
// on the contour's centre and mean contrast come first because they spare the line search for each
// slot.
bool CodeSearcher::StartForDotOCRG2(const GrayImage& image, unsigned step, const EdgeGroup2& group, bool skip) const {
  if (option->windowValid && CentralReadingApplies() && !Geometry::IsIncluding(option->window, group.centre)) {
    return false;
  }
  if (!searchFastOcrG2 || skip || group.contrast < 32) return false;
  if (!InOcrG2Area(group.centre)) return false;
  if (readers.lineSearcherForOcrG2 == nullptr) return false;
  for (int slot = 1; slot <= 6; ++slot) {
    const int s = slot - 1;
    if (!settings->ocrG2Slots.read[s].Bool() || !settings->ocrG2Slots.isDot[s].Bool() ||
        !settings->ocrG2Slots.fastMode[s].Bool()) {
      continue;
    }
    if (ReadOcrG2Slot(image, step, group, slot)) return true;
  }
  return false;
}

// With the area switched off, every centre passes.
bool CodeSearcher::InOcrG2Area(const Point& centre) const {
  if (!settings->ocrSearch.g2Area.Bool()) return true;
  const OcrSearchSettings& o = settings->ocrSearch;
  const Rectangle area{o.g2AreaLeft.Enum(), o.g2AreaTop.Enum(), o.g2AreaRight.Enum(), o.g2AreaBottom.Enum()};
  return Geometry::IsIncluding(area, centre);
}

// The searcher fills one set of lines for each direction, in members shared by all slots, so both
// are cleared first. The reverse setting decides only which set is tried first; the other follows
// if it gives no label.
bool CodeSearcher::ReadOcrG2Slot(const GrayImage& image, unsigned step, const EdgeGroup2& group, int slot) const {
  readers.lineSearcherForOcrG2->Initialize();
  dotLines.Clear();
  dotReversedLines.Clear();
  StringLine line{}, reversedLine{};
  if (!readers.lineSearcherForOcrG2->Start(image, group, slot, ocrVerticalRead, step == 2, step, dotLines, line,
                                           dotReversedLines, reversedLine)) {
    return false;
  }
  const int s = (slot >= 1 && slot <= 7) ? slot - 1 : 6;
  if (settings->ocrG2Slots.reverse[s].Bool()) {
    return StartForFastOCRG2(image, slot, dotReversedLines, reversedLine) ||
           StartForFastOCRG2(image, slot, dotLines, line);
  }
  return StartForFastOCRG2(image, slot, dotLines, line) ||
         StartForFastOCRG2(image, slot, dotReversedLines, reversedLine);
}

// Runs the general line search first and the fast OCR G2 slots after it. A retry does neither, and
// a contour with a mean contrast under 32 is turned away in both.
bool CodeSearcher::StartOcr(const GrayImage& image, unsigned step, const EdgeGroup2& group, bool retry) const {
  if (searchOcr) {
    if (retry || group.contrast < 32) return false;
    if (readers.lineSearcher != nullptr) {
      ocrLines.Clear();
      ocrReversedLines.Clear();
      StringLine line{}, reversedLine{};
      if (readers.lineSearcher->Start(image, group, ocrVerticalRead, searchMicr, step == 2, step,
                                      static_cast<unsigned>(freeLineLength), ocrLines, line, ocrReversedLines,
                                      reversedLine)) {
        // The expected direction goes first, so that a label taken from it spares the other one.
        if (ocrUpsideDown) {
          if (Start(image, ocrReversedLines, reversedLine) || Start(image, ocrLines, line)) return true;
        } else {
          if (Start(image, ocrLines, line) || Start(image, ocrReversedLines, reversedLine)) return true;
        }
      }
    }
    if (!searchFastOcrG2) return false;
  } else if (!searchFastOcrG2 || retry) {
    return false;
  }
  // The fast OCR G2 slots, 1 to 7 in order; slot 7 not enabled ends the loop.
  if (group.contrast < 32 || !InOcrG2Area(group.centre)) return false;
  if (readers.lineSearcherForOcrG2 == nullptr) return false;
  for (int slot = 1; slot <= 7; ++slot) {
    const int s = slot - 1;
    const bool read = settings->ocrG2Slots.read[s].Bool(), fast = settings->ocrG2Slots.fastMode[s].Bool();
    // The seventh slot is read without asking whether it is set to dot print, since
    // StartForDotOCRG2 stops at the sixth.
    if (slot == 7) {
      if (!(read && fast)) return false;
    } else if (!read || settings->ocrG2Slots.isDot[s].Bool() || !fast) {
      continue;
    }
    if (ReadOcrG2Slot(image, step, group, slot)) return true;
  }
  return false;
}

}  // namespace DEC2DZarn
