// The 2- and 5-digit add-on: its reading on a line and across lines, when a main symbol must have
// one, its digits as sent, and the scan line read on past its end to reach it.
#include "linear/wpc.h"

#include "linear/bar_code_decoder.h"
#include "linear/start_search.h"
#include "linear/wpc_addon_extension.h"

#include "wpc_digits.h"
#include "wpc_kit.h"

namespace DEC2DZarn {

using wpc_kit::EdgesFit;
using wpc_kit::IsBar;
using wpc_kit::Magnitude;
using wpc_digits::DigitAt;
using wpc_digits::LeadingDigit;
using wpc_digits::PushDigit;

namespace {

// A window with its elements in the opposite order, so that a symbol lying backwards on the line
// is recognised as printed.
template <int N>
PartialScanData<N> Mirrored(const PartialScanData<N>& w) {
  PartialScanData<N> m = w;
  for (int k = 0; k < w.count; ++k) m.elements[k] = w.elements[w.count - 1 - k];
  return m;
}

// The add-on guard (bar, space, two-module bar) and first character of a window in printed order;
// the value is the 11-bit pattern of both.
bool AddonStart(const CommonPartialScanData& start, bool inverted, BarSymbolForWPC& c) {
  if (start.count != 7 || !IsBar(start.elements[0], inverted)) return false;
  const std::int64_t eb = (Magnitude(start.elements[0]) + Magnitude(start.elements[2])) / 3, es = Magnitude(start.elements[1]);
  unsigned pattern = 0;
  if (!WpcCharacter(start, 3, inverted, eb, es, c) ||
      !WpcWholePattern(start, inverted, c.barModules + 3, 8 - c.barModules, pattern) || (pattern >> 7) != 4u ||
      (pattern & 127u) != c.symbol.value || WPCDecoder::Lookup(c.symbol.value).digit == WPCDecoder::kNone) {
    return false;
  }
  c.symbol.value = pattern;
  return true;
}

// A separator (space, bar) and add-on character in printed order; the value is the 9-bit pattern.
bool AddonCharacter(const CommonPartialScanData& next, bool inverted, BarSymbolForWPC& d) {
  if (next.count != 6 || IsBar(next.elements[0], inverted)) return false;
  // The separator's space and bar are one module each.
  const std::int64_t es = Magnitude(next.elements[0]), eb = Magnitude(next.elements[1]);
  unsigned pattern = 0;
  if (!WpcCharacter(next, 2, inverted, eb, es, d) ||
      !WpcWholePattern(next, inverted, d.barModules + 1, 8 - d.barModules, pattern) || (pattern >> 7) != 2u ||
      (pattern & 127u) != d.symbol.value || WPCDecoder::Lookup(d.symbol.value).digit == WPCDecoder::kNone) {
    return false;
  }
  d.symbol.value = pattern;
  return true;
}

// The add-on guard (bar, space, two-module bar) and its first character, 7 to 12 modules off the
// main symbol: after its end guard, or before its start guard when the line met it backwards.
bool FindAddonStart(const CommonPartialScanData& from, bool backwards, bool inverted, std::int64_t m,
                    PartialScanData<7>& line7, BarSymbolForWPC& c) {
  if (m <= 0 || from.count == 0) return false;
  bool set;
  if (backwards) {
    ScanLineIterator it = from.iterator;
    it.current = it.first;
    const int guardBegin = from.elements[0].begin;
    set = line7.ReverceSet(it, inverted, guardBegin - static_cast<int>(5 * m), from.contrast,
                           static_cast<unsigned>(19 * m / 2), static_cast<unsigned>(25 * m / 2)) &&
          line7.elements[line7.count - 1].end >= guardBegin - static_cast<int>(14 * m);
  } else {
    const int guardEnd = from.elements[from.count - 1].end;
    set = line7.Set(from.iterator, inverted, guardEnd + static_cast<int>(5 * m), from.contrast,
                    static_cast<unsigned>(19 * m / 2), static_cast<unsigned>(25 * m / 2), static_cast<unsigned>(9 * m));
  }
  if (!set) return false;
  const PartialScanData<7> printed7 = backwards ? Mirrored(line7) : line7;
  // The first character is measured against itself: under perspective the add-on's module is not the
  // main symbol's.
  return AddonStart(printed7, inverted, c) && EdgesFit(printed7, 3, c.symbol.value & 127u, c.symbol.end - c.symbol.begin);
}

}  // namespace

bool WPCDecoder::AddonStartsPast(const CommonPartialScanData& from, bool backwards, bool inverted,
                                 std::uint32_t moduleWidth) const {
  PartialScanData<7> line7;
  BarSymbolForWPC c;
  return FindAddonStart(from, backwards, inverted, moduleWidth, line7, c);
}

bool WPCDecoder::ReadAddon(const CommonPartialScanData& from, bool backwards, bool inverted,
                           std::uint32_t moduleWidth, StackInterface<BarSymbol>& bars, bool allow2, bool allow5) const {
  if (moduleWidth == 0 || from.count == 0) return false;
  const std::int64_t m = moduleWidth;
  const unsigned before = bars.Count();
  BarSymbol found[5];
  unsigned n = 0;
  auto keep = [&](BarSymbol symbol) {
    // Read backwards, the value carries a marker bit in place of the guard's or separator's modules.
    if (backwards) symbol.value = (symbol.value & 127u) + 256u;
    found[n++] = symbol;
  };
  PartialScanData<7> line7;
  BarSymbolForWPC c;
  if (!FindAddonStart(from, backwards, inverted, m, line7, c)) return false;
  bool set;
  keep(c.symbol);
  // Separator (space, bar) and character, up to five characters.
  PartialScanData<6> line6, kept;  // a failed attempt overwrites line6; kept holds the last character read
  const CommonPartialScanData* last = &line7;
  // The add-on's quiet zone after its last character, on a line that goes on past it: an add-on
  // ends with paper after its last bar, and a line that ends sooner (at the frame's edge, or
  // the side of a region it was not prolonged past) shows none there. A five-digit add-on cut after its
  // second character passes the two-digit add-on's check as often as not, and one cut in its last
  // character reads as another. Callers ask for a little over a module: a symbol that fills the frame
  // keeps only part of its quiet zone inside it, and the walk stops a few pixels short of the edge,
  // while a cut add-on shows at most its separator (a module's space and a module's bar) before the
  // edge, which the walk's margin leaves at a module or less.
  const std::int64_t zone = QuietZone() * m * 5 / 7;
  auto ends = [&](const CommonPartialScanData& w) {
    return Margin(w, zone, !backwards, true, false, inverted) && LineGoesOn(w, 6 * m / 5, !backwards);
  };
  BarSymbolForWPC previous = c;
  for (unsigned k = 1; k < 5; ++k) {
    const std::int64_t w = previous.symbol.end - previous.symbol.begin;
    const unsigned lo = static_cast<unsigned>(w * 15 / 14), hi = static_cast<unsigned>(w * 21 / 14);
    if (backwards) {
      set = line6.ReverceSetNextRunLengthData(*last, lo, hi);
    } else {
      set = line6.SetNextRunLengthData(*last, lo, hi);
    }
    BarSymbolForWPC d;
    const PartialScanData<6> printed6 = backwards ? Mirrored(line6) : line6;
    if (!set || !AddonCharacter(printed6, inverted, d) ||
        !EdgesFit(printed6, 2, d.symbol.value & 127u, previous.symbol.end - previous.symbol.begin)) {
      // Two characters and no third: a two-digit add-on.
      // A five-digit add-on cut by the frame inside its second character's last bar, shown on paper,
      // is a two-digit one but for a sliver of that bar: its whole quiet zone must be on the line.
      if (k == 2 && allow2 && ends(*last) && LineGoesOn(*last, zone, !backwards)) break;
      return false;
    }
    keep(d.symbol);
    previous = d;
    kept = line6;
    last = &kept;
  }
  if (n == 5 && (!allow5 || !ends(*last))) return false;
  for (unsigned k = 0; k < n; ++k) {
    if (!bars.Push(found[k])) {
      while (bars.Count() > before) bars.Pop();
      return false;
    }
  }
  if (n == 2 ? CheckAddon2(bars.first + before) : CheckAddon5(bars.first + before)) return true;
  while (bars.Count() > before) bars.Pop();
  return false;
}

bool WPCDecoder::CalcReachPastLine(const StackInterface<BarSymbol>& bars, bool reversed, std::int32_t lineBegin,
                                   std::int32_t lineEnd, std::int32_t& before, std::int32_t& after) const {
  const unsigned n = bars.Count();
  // A main symbol alone: six, eight (an EAN-8, not a UPC-E with two add-on digits) or twelve characters.
  if (n != 6 && n != 12 && !(n == 8 && bars.first[6].value < 128u)) return false;
  bool a2, a5;
  if (n == 6) {
    const bool e1 = IsUpcE1(bars, reversed);
    a2 = e1 ? s_.upcE1Addon2.Bool() : s_.upcEAddon2.Bool();
    a5 = e1 ? s_.upcE1Addon5.Bool() : s_.upcEAddon5.Bool();
  } else if (n == 8) {
    a2 = s_.ean8Addon2.Bool(), a5 = s_.ean8Addon5.Bool();
  } else if (IsUpca(bars, reversed)) {
    a2 = s_.upcAAddon2.Bool(), a5 = s_.upcAAddon5.Bool();
  } else {
    // The forced state is the one this read's binarization left.
    a2 = s_.ean13Addon2.Bool() || forcedAddon_ == 1 || forcedAddon_ == 3;
    a5 = s_.ean13Addon5.Bool() || forcedAddon_ == 2 || forcedAddon_ == 3;
  }
  if (!a2 && !a5) return false;
  std::int64_t first = bars.first->begin, last = bars.first->end, widths = 0;
  for (const BarSymbol* b = bars.first; b <= bars.top; ++b) {
    if (b->begin < first) first = b->begin;
    if (b->end > last) last = b->end;
    widths += b->end - b->begin;
  }
  const std::int64_t m = widths / (7 * static_cast<std::int64_t>(n));
  if (m <= 0) return false;
  // Past the main characters: the guard, the widest gap the add-on reader allows, the add-on and
  // its quiet zone, and a module to spare. The add-on lies after the symbol read forwards and before
  // it read from its right-hand end.
  const std::int64_t guard = n == 6 ? 6 : 3;
  const std::int64_t need = m * (guard + 14 + (a5 ? 47 : 20) + 1) + QuietZone() * m * 5 / 7;
  const std::int64_t room = reversed ? first - lineBegin : lineEnd - last;
  if (room >= need) return false;
  const std::int64_t more = need - room > 0x7FFFFFFF ? 0x7FFFFFFF : need - room;
  before = reversed ? static_cast<std::int32_t>(more) : 0;
  after = reversed ? 0 : static_cast<std::int32_t>(more);
  return true;
}

bool WPCDecoder::Alone(bool taken, const StackInterface<BarSymbol>& bars, bool reversed,
                       const ScanLineIterator& line) const {
  if (taken || line.first == nullptr || line.last == nullptr) return taken;
  const ScanElement* first = line.first < line.last ? line.first : line.last;
  const ScanElement* last = line.first < line.last ? line.last : line.first;
  std::int32_t before = 0, after = 0;
  if (CalcReachPastLine(bars, reversed, first->begin, last->end, before, after) &&
      before + after > missedBefore_ + missedAfter_) {
    missedBefore_ = before;
    missedAfter_ = after;
  }
  return false;
}

bool WPCDecoder::TakeMissedReach(std::int32_t& before, std::int32_t& after) const {
  before = missedBefore_;
  after = missedAfter_;
  missedBefore_ = missedAfter_ = 0;
  return before + after > 0;
}

bool WPCDecoder::ExecuteAddonBlockBinarization(const StackInterface<ScanLineIterator>& lines,
                                               StackInterface<MultiLineBlockData>& blocks, bool inverted,
                                               bool reversed, bool allow2, bool allow5) const {
  const unsigned b = blocks.Count();
  if (b != 6 && b != 8 && b != 12) return false;
  unsigned digits = 0;  // 2 or 5 once a line saw the add-on end there
  bool third = false;   // some line read a third character
  for (unsigned k = 0; k < 5; ++k) {
    const MultiLineBlockData& previous = blocks.Top();
    const MultiLineBlockData& reference = reversed ? *blocks.first : blocks.first[b - 1];
    MultiLineBlockData* block = blocks.PushSlot();
    if (block == nullptr) break;
    block->Clear();
    bool ended = false;
    for (unsigned i = 0; i < lines.Count(); ++i) {
      const std::int32_t line = static_cast<std::int32_t>(i);
      unsigned known = 0;
      if (!previous.GetPattern(line, known)) continue;
      BarSymbolForWPC c;
      bool ok = false;
      PartialScanData<6> line6;
      if (k == 0) {
        // The guard lies past the main symbol's end guard (the UPC-E guard is wider) and its gap.
        const std::int32_t rb = reference.GetBeginLineCoord(line), re = reference.GetEndLineCoord(line);
        const std::int64_t w = re - rb;
        if (w <= 0) continue;
        const std::int64_t off = w * (b == 6 ? 15 : 12) / 14;
        const unsigned lo = static_cast<unsigned>(44 * w / 35), hi = static_cast<unsigned>(66 * w / 35);
        PartialScanData<7> line7;
        if (reversed) {
          ok = line7.ReverceSet(lines[i], inverted, static_cast<int>(rb - off), reference.GetContrast(line), lo, hi) &&
               AddonStart(Mirrored(line7), inverted, c);
        } else {
          ok = line7.Set(lines[i], inverted, static_cast<int>(re + off), reference.GetContrast(line), lo, hi,
                         0xFFFFFFFFu) &&
               AddonStart(line7, inverted, c);
        }
      } else {
        const std::int32_t pb = previous.GetBeginLineCoord(line), pe = previous.GetEndLineCoord(line);
        const std::int64_t w = pe - pb, tolerance = previous.elementWidth;
        if (w <= 0) continue;
        const unsigned lo = static_cast<unsigned>(36 * w / 35), hi = static_cast<unsigned>(54 * w / 35);
        if (reversed) {
          ok = line6.ReverceSet(lines[i], !inverted, static_cast<int>(pb + tolerance), previous.GetContrast(line), lo,
                                hi) &&
               line6.elements[line6.count - 1].end + tolerance >= pb && AddonCharacter(Mirrored(line6), inverted, c);
        } else {
          ok = line6.Set(lines[i], !inverted, static_cast<int>(pe - tolerance), previous.GetContrast(line), lo, hi,
                         static_cast<unsigned>(2 * tolerance)) &&
               AddonCharacter(line6, inverted, c);
        }
        // Past the second and the fifth character a quiet zone ends the add-on. The smart test passes
        // over one dark intrusion, so after the second character it needs its whole length on the
        // line: at the frame's edge a five-digit add-on cut in its third character shows the
        // separator's bar and then no more.
        if (ok && (k == 1 || k == 4) && LineGoesOn(line6, line6.Width() * 2 / 15, !reversed) &&
            (Margin(line6, line6.Width() * 7 / 9, !reversed, false, false, inverted) ||
             (Margin(line6, line6.Width(), !reversed, false, true, inverted) &&
              (k == 4 || LineGoesOn(line6, line6.Width(), !reversed))))) {
          ended = true;
        }
      }
      if (!ok) continue;
      if (reversed) c.symbol.value = (c.symbol.value & 127u) + 256u;
      block->records.Push(BlockRecord{c.symbol, line});
    }
    if (k == 2 && !block->records.IsEmpty()) third = true;
    if (!block->Adjust(&previous)) {
      blocks.Pop();
      break;
    }
    if (ended) digits = k + 1;
  }
  unsigned n = digits == 5 ? (allow5 ? 5 : 0) : digits == 2 && allow2 ? 2 : 0;
  // A character read past the second, on any line, contradicts a two-digit end seen on some line:
  // under blur a five-digit add-on's thin separator fades into a margin there, and a line that
  // leaves the add-on's bars by its top edge after two characters sees paper past them.
  if (blocks.Count() < b + n || (n == 2 && third)) n = 0;
  while (blocks.Count() > b + n) blocks.Pop();
  return n != 0;
}

unsigned WPCDecoder::CheckForcedAddon(const StackInterface<BarSymbol>& bars, bool reversed) const {
  const bool one = s_.enableForcedAddon1.Bool(), two = s_.enableForcedAddon2.Bool(), magazine = s_.magazineCode.Bool();
  const WpcHeaderList h2 = s_.forcedAddon2Headers.Get<WpcHeaderList>();
  const WpcHeaderList h5 = s_.forcedAddon5Headers.Get<WpcHeaderList>();
  if (!one && !two && !magazine && h2.count == 0 && h5.count == 0) return 0;
  const std::uint8_t lead = LeadingDigit(bars, reversed);
  if (lead > 9) return 0;
  const unsigned d1 = DigitAt(bars, reversed, 12, 11), d2 = DigitAt(bars, reversed, 12, 10);
  if (d1 > 9 || d2 > 9) return 0;
  const unsigned prefix = lead * 100u + d1 * 10u + d2;
  static const struct {
    unsigned prefix, bit, answer;
  } kFixed[] = {{378, 1, 3},  {379, 2, 3},  {529, 4, 3},   {434, 8, 3},   {439, 16, 3},
                {414, 32, 3}, {419, 64, 3}, {977, 128, 3}, {978, 256, 3}, {491, 512, 2}};
  unsigned enabled = 1023;
  if (!one) enabled &= ~7u;
  if (!two) enabled &= ~504u;
  if (!magazine) enabled &= ~512u;
  for (const auto& f : kFixed) {
    if (f.prefix == prefix && (enabled & f.bit) != 0) return f.answer;
  }
  const char text[3] = {static_cast<char>('0' + lead), static_cast<char>('0' + d1), static_cast<char>('0' + d2)};
  auto matches = [&](const WpcHeaderList& list) {
    const unsigned n = list.count < 10 ? list.count : 10;
    for (unsigned i = 0; i < n; ++i) {
      const WpcHeaderList::Text& t = list.texts[i];
      if (t.count == 0 || t.count > 3) continue;
      bool same = true;
      for (unsigned k = 0; k < t.count; ++k) same = same && t.codes[k] == static_cast<unsigned char>(text[k]);
      if (same) return true;
    }
    return false;
  };
  return (matches(h2) ? 1u : 0u) + (matches(h5) ? 2u : 0u);
}

bool WPCDecoder::WriteAddon(const BarSymbol* addon, unsigned n, StackInterface<char>& out) {
  for (unsigned k = 0; k < n; ++k) {
    const std::uint8_t d = Lookup(addon[k].value).digit;
    if (d > 9 || !PushDigit(out, d)) return false;
  }
  return true;
}

namespace {

// How far past its end, up to `wanted` line coordinates, segment s may go on with its band's last
// neighbour (last away) inside the frame all along. Past an end that is no pixel of the line the walk
// strays from the exact point, a 4-connected walk by its corners: three pixels of margin hold it.
std::int32_t RoomPastEnd(const GrayImage& image, const LineSegment& s, std::int32_t squared, std::int32_t wanted,
                         const Vector& last) {
  constexpr std::int32_t kMargin = 3;
  const std::int32_t w = static_cast<std::int32_t>(image.width), h = static_cast<std::int32_t>(image.height);
  const auto in = [&](const Point& p) {
    return p.x >= kMargin && p.y >= kMargin && p.x < w - kMargin && p.y < h - kMargin;
  };
  const auto fits = [&](std::int32_t extra) {
    Point p;
    PtrLineSegment::CalcLineCoordPoint(s, squared + extra, p);
    return in(p) && in(Point{p.x + last.x, p.y + last.y});
  };
  if (wanted <= 0 || squared > INT32_MAX - wanted || !fits(0)) return 0;
  if (fits(wanted)) return wanted;
  std::int32_t lo = 0, hi = wanted;
  while (hi - lo > 1) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace

void AddonLineExtension::ForgetMissedAddons() const {
  const LinearDecoderSet& set = lineDecoder_.Decoders();
  std::int32_t before = 0, after = 0;
  for (unsigned d = 0; d < set.Count(); ++d) set.Decoder(d).TakeMissedReach(before, after);
}

bool AddonLineExtension::SampleLonger(ScanBand& band, const GrayImage& image, const BarCodeScanRegion& region,
                                      const LineSegment& s, int t, std::int32_t lastPosition, bool back,
                                      std::int32_t wanted, StackInterface<PickLineElement>& sum, std::int32_t& low,
                                      std::int32_t& high) const {
  // Past the end the line's own walk goes on; before its start the walk from its end backwards does,
  // and its samples are turned round. Either way the line's own pixels are walked as they were, at
  // the same positions (before the start they are negative).
  const LineSegment along = back ? LineSegment{s.end, s.start} : s;
  PtrLineSegment walk;
  SetLineWalk(image, along, region.manhattan, walk);
  const std::int32_t squared = walk.squaredLength;
  const Vector last{(t - 1) * region.lineStep.x, (t - 1) * region.lineStep.y};
  // As far as the frame holds it.
  const std::int32_t extra = RoomPastEnd(image, along, squared, wanted, last);
  if (extra <= 0) return false;
  walk.squaredLength = squared + extra;
  PtrLineSegment unused;
  sum = band.SampleBand(region, walk, t, back ? -region.sampleShift : region.sampleShift, unused);
  if (sum.IsEmpty()) return false;
  if (back) {
    for (PickLineElement *a = sum.first, *b = sum.top; a < b; ++a, --b) {
      const PickLineElement x = *a;
      *a = *b;
      *b = x;
    }
    for (PickLineElement* a = sum.first; a <= sum.top; ++a) a->position = squared - a->position;
  }
  // The runs are cut with the statistics of the line's own middle half, as they were there.
  const std::int32_t q = static_cast<std::int32_t>(static_cast<std::uint32_t>(lastPosition) >> 2);
  low = q;
  high = lastPosition - q;
  return true;
}

void AddonLineExtension::NoteReach(bool back, std::int32_t wanted) {
  // The lines voted across later reach as far, on the same side as the first that asked.
  if (reachWanted_ == 0 || reachBack_ == back) {
    reachBack_ = back;
    if (wanted > reachWanted_) reachWanted_ = wanted;
  }
}

void AddonLineExtension::AdoptLonger(LineDecodeData& line) const {
  // The line's walk still maps its positions, those past either end included.
  line.Copy(longer_);
  line.tuning = longer_.tuning;
  line.starts.list.Clear();
  for (const StartBarSymbol* r = longer_.starts.list.first; r <= longer_.starts.list.top; ++r) line.starts.Enter(*r);
}

bool AddonLineExtension::ReadOnToAddon(ScanBand& band, const GrayImage& image, const BarCodeScanRegion& region,
                                       const LineSegment& s, int t, std::int32_t lastPosition,
                                       LineDecodeData& line) {
  const BarSymbolDecoder* decoder = line.decoder;
  if (decoder == nullptr || line.bars.IsEmpty() || line.elements.IsEmpty()) return false;
  std::int32_t before = 0, after = 0;
  if (!decoder->CalcReachPastLine(line.bars, line.reversed, line.elements.first->begin, line.elements.top->end,
                                  before, after)) {
    return false;
  }
  const bool back = after <= 0;
  const std::int32_t wanted = back ? before : after;
  NoteReach(back, wanted);
  StackInterface<PickLineElement> sum;
  std::int32_t low = 0, high = 0;
  if (!SampleLonger(band, image, region, s, t, lastPosition, back, wanted, sum, low, high)) return false;
  const std::uint32_t state = decoder->ReadState();
  const unsigned main = line.bars.Count();
  bool same = lineDecoder_.Reread(image, sum, *decoder, longer_, low, high) && longer_.decoder == decoder &&
              longer_.reversed == line.reversed && longer_.inverted == line.inverted && longer_.bars.Count() > main;
  for (unsigned i = 0; same && i < main; ++i) {
    same = (longer_.bars.first[i].value & 127u) == (line.bars.first[i].value & 127u);
  }
  if (!same) {
    // The line's own read stands, with what its binarization left in the decoder.
    decoder->RestoreReadState(state);
    return false;
  }
  AdoptLonger(line);
  return true;
}

bool AddonLineExtension::ReadOnToMissedAddon(ScanBand& band, const GrayImage& image,
                                             const BarCodeScanRegion& region, const LineSegment& s, int t,
                                             const StackInterface<PickLineElement>& samples, LineDecodeData& line) {
  const LinearDecoderSet& set = lineDecoder_.Decoders();
  std::int32_t before = 0, after = 0;
  // The first decoder that noted a main symbol refused for want of its add-on.
  unsigned d = 0;
  while (d < set.Count() && !set.Decoder(d).TakeMissedReach(before, after)) ++d;
  if (d == set.Count() || samples.IsEmpty() || line.elements.IsEmpty()) return false;
  const BarSymbolDecoder& decoder = set.Decoder(d);
  const bool back = after <= 0;
  const std::int32_t wanted = back ? before : after;
  if (wanted <= 0) return false;
  NoteReach(back, wanted);
  const std::int32_t lineBegin = line.elements.first->begin, lineEnd = line.elements.top->end;
  StackInterface<PickLineElement> sum;
  std::int32_t low = 0, high = 0;
  if (!SampleLonger(band, image, region, s, t, samples.top->position, back, wanted, sum, low, high) ||
      !lineDecoder_.Reread(image, sum, decoder, longer_, low, high) || longer_.bars.IsEmpty()) {
    return false;
  }
  // The read must be the symbol the line held (its part past the line, or the quiet zone after it,
  // is what the line lacked): it begins on the line.
  const BarSymbol& first = *longer_.bars.first;
  if (first.begin < lineBegin || first.end > lineEnd) return false;
  AdoptLonger(line);
  return true;
}

void AddonLineExtension::ProlongLines(ScanBand& band, const GrayImage& image, const BarCodeScanRegion& region,
                                      int lo, int hi, LineDecodeData* lines) {
  if (reachWanted_ == 0) return;
  for (unsigned v = 0; v < kLines; ++v) {
    const int k = LineAndPreBlockDecoder::kVisitOrder[v];
    LineDecodeData& line = lines[k];
    if (k < lo || k > hi || prolonged_[k] || line.elements.IsEmpty()) continue;
    LineSegment s;
    int t = 1;
    StackInterface<PickLineElement> sum;
    std::int32_t low = 0, high = 0;
    if (!band.LineOf(image, region, v, s, t) ||
        !SampleLonger(band, image, region, s, t, lastPositions_[k], reachBack_, reachWanted_, sum, low, high) ||
        !lineDecoder_.CutRuns(image, sum, low, high, longer_.elements)) {
      continue;
    }
    // Only the runs change: the line's own keep their positions, so its starts and read still hold.
    line.elements.Clear();
    for (const ScanElement* e = longer_.elements.first; e <= longer_.elements.top; ++e) {
      if (!line.elements.Push(*e)) break;  // both hold kElements: never taken
    }
    prolonged_[k] = true;
  }
}

}  // namespace DEC2DZarn
