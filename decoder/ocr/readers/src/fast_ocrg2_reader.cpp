#include "ocr/fast_ocrg2_reader.h"

#include "ocr/date_extraction.h"
#include "ocr/document_format.h"
#include "ocr/edge_tracer_string_searcher.h"
#include "ocr/ocr_json.h"
#include "ocr/result_checks.h"

namespace DEC2DZarn {

namespace {

int Int(const SettingRef& r) { return r.Get<std::int32_t>(); }

std::int32_t Along(const CharacterOptionalData& r, bool vertical) { return vertical ? r.height : r.width; }
std::int32_t Across(const CharacterOptionalData& r, bool vertical) { return vertical ? r.width : r.height; }

// The edge midpoints' coordinates along the line: the smallest and the largest.
void MidpointSpan(const CharacterOptionalData& r, bool vertical, std::int32_t& low, std::int32_t& high) {
  for (int k = 0; k < 4; ++k) {
    const Point& a = r.corners[k];
    const Point& b = r.corners[(k + 1) & 3];
    const std::int32_t m = vertical ? (a.y + b.y) / 2 : (a.x + b.x) / 2;
    if (k == 0 || m < low) low = m;
    if (k == 0 || m > high) high = m;
  }
}

}  // namespace

FastOCRG2LineReader::FastOCRG2LineReader(SharedMemoryDistributor& scratch, const StringReader& reader,
                                         const DecoderSettings* settings)
    : reader_(reader) {
  if (settings != nullptr) {
    slots_ = settings->ocrG2Slots;
    shared_ = settings->ocrG2;
    dates_ = settings->dateFormat;
  }
  auto* records = scratch.Take<CharacterOptionalData>(kRecords);
  ready_ = records != nullptr && settings != nullptr;
  if (ready_) records_ = StackInterface<CharacterOptionalData>::Over(records, kRecords);
}

bool FastOCRG2LineReader::CheckIsBarCode(bool vertical, bool negative, const StackInterface<char>&,
                                         const StackInterface<CharacterOptionalData>& records) {
  const unsigned n = records.Count();
  if (n < 2) return false;
  std::int64_t a = 0;
  for (unsigned k = 1; k < n; ++k) a = Across(records[k], vertical) > a ? Across(records[k], vertical) : a;
  if (a == 0) return false;
  auto barLike = [&](unsigned k) {
    const std::int64_t w = Along(records[k], vertical), h = Across(records[k], vertical);
    return 2 * w < h && (2 * a < 3 * h || 10 * w < h);
  };
  auto close = [&](unsigned k) {  // records k and k + 1
    if (!barLike(k) || !barLike(k + 1)) return false;
    std::int32_t lowA = 0, highA = 0, lowB = 0, highB = 0;
    MidpointSpan(records[k], vertical, lowA, highA);
    MidpointSpan(records[k + 1], vertical, lowB, highB);
    const std::int64_t gap = static_cast<std::int64_t>(lowB) - highA;
    const std::int64_t wider = Along(records[k], vertical) > Along(records[k + 1], vertical)
                                   ? Along(records[k], vertical)
                                   : Along(records[k + 1], vertical);
    return gap < 2 * wider;
  };
  unsigned s = n;
  for (unsigned k = 0; k + 1 < n; ++k) {
    if (close(k)) {
      s = k;
      break;
    }
  }
  if (s == n) return false;
  unsigned e = n;
  for (unsigned k = n - 1; k-- > s + 1;) {
    if (close(k)) {
      e = k + 1;
      break;
    }
  }
  if (e == n) return false;
  std::int64_t sumW = 0;
  for (unsigned k = s; k <= e; ++k) {
    const std::int64_t w = Along(records[k], vertical), h = Across(records[k], vertical);
    sumW += w;
    const bool thin = 24 * w < a;
    const std::int64_t previousH = k == s ? 0 : Across(records[k - 1], vertical);
    const bool previousThin = k != s && 24 * static_cast<std::int64_t>(Along(records[k - 1], vertical)) < a;
    if ((thin && 19 * h < 20 * previousH) || (previousThin && 19 * previousH < 20 * h)) return true;
  }
  const CharacterOptionalData& first = records[s];
  const CharacterOptionalData& last = records[e];
  const std::int64_t length =
      vertical ? ((static_cast<std::int64_t>(last.corners[2].y) + last.corners[3].y) -
                  (static_cast<std::int64_t>(first.corners[0].y) + first.corners[1].y)) >> 1
               : ((static_cast<std::int64_t>(last.corners[1].x) + last.corners[2].x) -
                  (static_cast<std::int64_t>(first.corners[0].x) + first.corners[3].x)) >> 1;
  if (!negative && 11 * sumW < 5 * length) return false;
  return 40 * (sumW / static_cast<std::int64_t>(e - s + 1)) < 9 * a;
}

bool FastOCRG2LineReader::Start(const GrayImage& image, const VirtualArray<const StringLine>& lines, bool vertical,
                                int slot, bool gaussian, DecodedLabel& label) const {
  if (!ready_) return false;
  label.Reset();
  records_.Clear();
  bool negative = false;
  if (!reader_.StartForOCRG2(image, lines, slot, gaussian, negative, &records_, label.dataStack)) return false;
  const OCRG2SlotSettings s(slots_, slot);
  if (!s.FixedLength().Accepts(label.DataLength())) return false;
  // An outline the frame's edge cuts is no character to the line search, and its reach from a
  // character's front can end short of the next one (in the gap between an E's arms): the line read
  // may be only part of it, so a neighbour one step beyond either end gives no label.
  if (ResultChecks::MayRunOn(image, vertical, negative, gaussian ? 18 : 9, true, records_)) return false;
  if (s.CheckBarcode() && label.DataLength() >= 4 && CheckIsBarCode(vertical, negative, label.dataStack, records_)) {
    return false;
  }
  // A line too short for the bar test: two or three bars of a barcode's row read as characters have
  // the row's other bars beyond them or run on past the row, where a short text has paper.
  if (s.CheckBarcode() && records_.Count() < 4 &&
      (ResultChecks::StandsAmongInk(image, vertical, negative, gaussian ? 18 : 9, records_) ||
       ResultChecks::StrokesRunOnAcross(negative, image, records_))) {
    return false;
  }
  // The shapes the edge-tracer search refuses: marks and symbols only, a '*' or '+' as tall as the
  // letters, a bracket as wide as them or alone, pieces of one outline read apart, and a line that
  // reads better turned half round.
  if (!ResultChecks::LooksLikeText(s.SpaceCharacter(), records_) || !ResultChecks::MarksFitTheirSize(records_) ||
      !ResultChecks::CharactersFitTheirWidth(records_) ||
      ResultChecks::ReadsBetterTurned(image, negative, reader_.SlotFont(slot), s.CharacterList(), records_)) {
    return false;
  }
  if (s.EnableFormatList() && !document_format::CheckFormat(s.FormatList(), label.dataStack)) return false;
  if (s.Slot() == 5 || s.Slot() == 6) {
    if (!document_format::DateSlotTextLongEnough(label.dataStack)) return false;
    const Rectangle area{Int(shared_.areaLeft), Int(shared_.areaTop), Int(shared_.areaRight), Int(shared_.areaBottom)};
    DateCharacterExtractor extractor;
    if (extractor.Start(EdgeTracerStringSearcher::DateFormatOf(dates_), area, shared_.verticalRead.Bool(),
                        shared_.areaEnable.Bool(), s.IsDot(), image.width, label.dataStack, records_) == 0) {
      return false;
    }
  }
  if (records_.IsEmpty()) return false;
  const CharacterOptionalData& first = records_[0];
  const CharacterOptionalData& last = records_[records_.Count() - 1];
  label.region = Region{{first.corners[0], last.corners[1], last.corners[2], first.corners[3]}};
  if (shared_.json.Bool() && !SetJSONFormatSubroutine().Start(records_, label.dataStack)) return false;
  label.SetIdentifier(SYMBOLOGY_MICR_E13B);
  return true;
}

}  // namespace DEC2DZarn
