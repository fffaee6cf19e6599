/*
 * Reads the OCR-B zone of passports, visas and travel documents, in two or three lines. Start
 * tests buffers, count and settings, then runs StartPart, a second time without gaussian if the
 * gaussian pass fails. StartPart computes the vectors between the lines, reads line after line
 * with ReadLine, which gathers doubtful characters, and has Settle find the one set of
 * alternatives that passes the zone's checks. JSON, identifier and region follow. Texts, records,
 * vectors and doubts are members shared by these steps, so one object handles one zone at a time.
 */
#include "ocr/passport_reader.h"

#include "ocr/ocr_json.h"
#include "settings/enumerations.h"

namespace DEC2DZarn {

namespace {

using FontIndex = zarn_configuration::configuration::font::Enum;
using Checks = PassPortReaderChecks;

constexpr std::int32_t kAlphabetFiller = 18;
constexpr std::int32_t kNameKinds[] = {kAlphabetFiller};

// A source shorter than N repeats its last entry. It must not be empty, since count - 1 would wrap
// around.
template <unsigned N>
void CopyKinds(const VirtualArray<const CharacterKindValue>& from, std::int32_t (&to)[N]) {
  for (unsigned i = 0; i < N; ++i) to[i] = static_cast<std::int32_t>(from[i < from.count ? i : from.count - 1]);
}

// Corners 0 and 1 on the first line read, 2 and 3 on the last, pushed outwards by side / divisor.
Region ZoneRegion(const LineSegment& first, const LineSegment& last, int divisor) {
  Region r{{first.start, first.end, last.end, last.start}};
  Checks::WidenRegion(r, divisor);
  return r;
}

// The zone's cells read with alternatives for the reading in scope only.
class AlternativesReading {
 public:
  // Switches a mode of the shared reader, so the destructor has to undo it on each of StartPart's
  // many return paths. It switches the mode off rather than back to its former state, so two of
  // these must not be nested on one reader.
  explicit AlternativesReading(const StringReader& reader) : reader_(reader) { reader_.ReadWithAlternatives(true); }
  ~AlternativesReading() { reader_.ReadWithAlternatives(false); }
  AlternativesReading(const AlternativesReading&) = delete;
  AlternativesReading& operator=(const AlternativesReading&) = delete;

 private:
  const StringReader& reader_;
};

}  // namespace

PassPortZoneReader::PassPortZoneReader(SharedMemoryDistributor& scratch, const StringReader& reader,
                                       const TravelDocumentSettings& settings)
    : reader_(reader), settings_(settings) {
  CopyKinds(Checks::PassportLine2Kinds(), passportKinds_);
  CopyKinds(Checks::VisaLine2Kinds(), visaKinds_);
  CopyKinds(Checks::TravelDocument2Line2Kinds(), travel2Kinds_);
  CopyKinds(Checks::TravelDocument1Kinds(), travel1Kinds_);
  const unsigned before = scratch.offset;
  char* texts[3];
  CharacterOptionalData* records[3];
  for (char*& t : texts) t = scratch.Take<char>(kLine);
  for (CharacterOptionalData*& r : records) r = scratch.Take<CharacterOptionalData>(kLine);
  CharacterOptionalData* json = scratch.Take<CharacterOptionalData>(kJsonRecords);
  Vector* vectors = scratch.Take<Vector>(kLine);
  // The difference of the offsets is recorded even if one of the requests failed.
  carved_ = scratch.offset - before;
  ready_ = json != nullptr && vectors != nullptr;
  for (unsigned i = 0; i < 3; ++i) ready_ = ready_ && texts[i] != nullptr && records[i] != nullptr;
  if (!ready_) return;
  for (unsigned i = 0; i < 3; ++i) {
    text_[i] = StackInterface<char>::Over(texts[i], kLine);
    records_[i] = StackInterface<CharacterOptionalData>::Over(records[i], kLine);
  }
  json_ = StackInterface<CharacterOptionalData>::Over(json, kJsonRecords);
  // Storage with length 0: there are no vectors until CalcScaleVectors has filled them in.
  vectors_ = VariableLengthVirtualArray<Vector>{vectors, 0};
}

// Gives position i the step from its centre on one line to its centre on the other: (100, 200) to
// (102, 260) yields (2, 60). A line with fewer centres repeats its last one, so with 42 against
// 44, vector 43 starts at centre 41. The caller must keep count within the storage behind vectors;
// Start tests it with CountFits.
bool PassPortZoneReader::CalcScaleVectors(const StringLine& from, const StringLine& to, unsigned count,
                                          VariableLengthVirtualArray<Vector>& vectors) {
  vectors.length = 0;
  if (from.centres == nullptr || to.centres == nullptr || from.centreCount == 0 || to.centreCount == 0) return false;
  for (unsigned i = 0; i < count; ++i) {
    const Point a = from.centres[i < from.centreCount ? i : from.centreCount - 1];
    const Point b = to.centres[i < to.centreCount ? i : to.centreCount - 1];
    vectors[i] = Vector{b.x - a.x, b.y - a.y};
  }
  // The length is set last, so a call that fails leaves an empty set and not the vectors of an
  // earlier zone.
  vectors.length = count;
  return true;
}

// Reads one line with the vectors of the current zone, which must have been computed before.
// Doubts are added to those of the lines already read, with index naming the line; StartPart sets
// the count to zero before the first line.
bool PassPortZoneReader::ReadLine(const GrayImage& image, const StringLine& line, unsigned index,
                                  const VirtualArray<const std::int32_t>& kinds, bool gaussian,
                                  StackInterface<CharacterOptionalData>& records, StackInterface<char>& text,
                                  LineSegment& segment) const {
  records.Clear();
  text.Clear();
  const StringReader::FontFormat font{FontIndex::OCR_B, kinds};
  const VirtualArray<const Vector> vectors{vectors_.data, vectors_.length};
  int winner = 0;
  segment = LineSegment{line.start, line.end};
  const bool read = reader_.Start(image, true, false, VirtualArray<const StringLine>{&line, 1}, &vectors,
                                  VirtualArray<const StringReader::FontFormat>{&font, 1}, gaussian, nullptr, nullptr,
                                  &records, text, segment, winner, false);
  // A reading that failed with status kFull is still used; its text then has to pass the zone's
  // checks.
  if (!read && reader_.LineStatus() != StringReader::kFull) return false;
  const VirtualArray<const StringReader::Doubt> doubts = reader_.Doubts();
  for (unsigned i = 0; i < doubts.count; ++i) {
    // The limit protects the array and also bounds the work in Settle, which doubles with each
    // doubt. A position outside the text is refused because Settle writes to it.
    if (doubtCount_ == kZoneDoubts || doubts[i].position >= text.Count()) return false;
    doubts_[doubtCount_++] = ZoneDoubt{index, doubts[i].position, doubts[i].alternative};
  }
  return true;
}

// Tries the combinations of doubtful characters and accepts the zone if exactly one passes. Bit d
// of the mask selects the alternative for doubt d: three doubts give 8 masks, and mask 5 takes the
// alternatives of doubts 0 and 2.
template <typename Check>
bool PassPortZoneReader::Settle(unsigned lines, Check check) const {
  if (doubtCount_ == 0) return check();
  // The texts as read; the checks may turn O into 0 in place.
  char saved[3][kLine];
  for (unsigned l = 0; l < lines; ++l) {
    for (unsigned i = 0; i < text_[l].Count(); ++i) saved[l][i] = text_[l][i];
  }
  // Starts from the saved texts, because the previous mask and its check may both have changed
  // them.
  auto choose = [&](unsigned mask) {
    for (unsigned l = 0; l < lines; ++l) {
      for (unsigned i = 0; i < text_[l].Count(); ++i) text_[l][i] = saved[l][i];
    }
    for (unsigned d = 0; d < doubtCount_; ++d) {
      if ((mask >> d) & 1u) text_[doubts_[d].line][doubts_[d].position] = doubts_[d].alternative;
    }
  };
  unsigned passing = 0, chosen = 0;
  // Two passing combinations already make the zone ambiguous, so the search stops there.
  for (unsigned mask = 0; mask < (1u << doubtCount_) && passing < 2; ++mask) {
    choose(mask);
    if (check()) ++passing, chosen = mask;
  }
  if (passing != 1) return false;
  choose(chosen);
  // Checked again because later masks have run since the chosen one passed; this leaves the texts
  // and the label's data as the chosen combination makes them.
  return check();
}

// Joins the records of the lines in reading order and formats them into the label. It has to run
// after Settle, whose check works on the same data stack.
bool PassPortZoneReader::WriteJson(unsigned lines, DecodedLabel& label) const {
  json_.Clear();
  for (unsigned l = 0; l < lines; ++l) {
    for (unsigned i = 0; i < records_[l].Count(); ++i) {
      if (!json_.Push(records_[l][i])) return false;
    }
  }
  return SetJSONFormatSubroutine().Start(json_, label.dataStack);
}

bool PassPortZoneReader::StartPart(const GrayImage& image, const StringLine& line1, const StringLine& line2,
                                   unsigned count, bool gaussian, DecodedLabel& label) const {
  label.Reset();
  if (!CalcScaleVectors(line1, line2, count, vectors_)) return false;
  const AlternativesReading alternatives(reader_);
  doubtCount_ = 0;
  LineSegment first{}, second{};
  if (!ReadLine(image, line1, 0, Kinds(kNameKinds, 1), gaussian, records_[0], text_[0], first)) return false;
  const Checks::Enabled enabled{settings_.passports.Bool(), settings_.visasA.Bool(), settings_.visasB.Bool(), false,
                                settings_.travelDocuments2.Bool()};
  const Checks::Kind kind = Checks::KindOfLine1(text_[0], enabled);
  VirtualArray<const std::int32_t> kinds{nullptr, 0};
  switch (kind) {
    case Checks::kPassport: kinds = Kinds(passportKinds_, 44); break;
    case Checks::kVisaA:
    case Checks::kVisaB: kinds = Kinds(visaKinds_, 44); break;
    case Checks::kTravelDocument2: kinds = Kinds(travel2Kinds_, 36); break;
    default: return false;
  }
  if (!ReadLine(image, line2, 1, kinds, gaussian, records_[1], text_[1], second)) return false;
  if (!Settle(2, [&] { return Checks::CheckTwoLineZone(kind, text_[0], text_[1], label.dataStack); })) return false;
  if (settings_.passportJson.Bool() && !WriteJson(2, label)) return false;
  switch (kind) {
    case Checks::kPassport: label.SetIdentifier(SYMBOLOGY_PASSPORT); break;
    case Checks::kVisaA: label.SetIdentifier(SYMBOLOGY_VISA_A); break;
    case Checks::kVisaB: label.SetIdentifier(SYMBOLOGY_VISA_B); break;
    // Travel document 2 is the one kind left, as the switch above returned for anything else.
    default: label.SetIdentifier(SYMBOLOGY_TRAVEL_DOCUMENT_2); break;
  }
  label.region = ZoneRegion(first, second, 2);
  return true;
}

bool PassPortZoneReader::StartPart(const GrayImage& image, const StringLine& line1, const StringLine& line2,
                                   const StringLine& line3, unsigned count, bool gaussian, DecodedLabel& label) const {
  if (!settings_.travelDocuments1.Bool()) return false;
  label.Reset();
  // The vectors run from the first line to the third, across two line distances, and serve the
  // reading of all three lines.
  if (!CalcScaleVectors(line1, line3, count, vectors_)) return false;
  const AlternativesReading alternatives(reader_);
  doubtCount_ = 0;
  LineSegment first{}, second{}, third{};
  if (!ReadLine(image, line1, 0, Kinds(travel1Kinds_, 30), gaussian, records_[0], text_[0], first) ||
      text_[0].Count() != 30) {
    return false;
  }
  if (!ReadLine(image, line2, 1, Kinds(travel1Kinds_ + 30, 30), gaussian, records_[1], text_[1], second) ||
      text_[1].Count() != 30) {
    return false;
  }
  if (!ReadLine(image, line3, 2, Kinds(kNameKinds, 1), gaussian, records_[2], text_[2], third)) return false;
  if (!Settle(3, [&] { return Checks::CheckThreeLineZone(text_[0], text_[1], text_[2], label.dataStack); })) {
    return false;
  }
  if (settings_.passportJson.Bool() && !WriteJson(3, label)) return false;
  label.SetIdentifier(SYMBOLOGY_TRAVEL_DOCUMENT_1);
  label.region = ZoneRegion(first, third, 4);
  return true;
}

bool PassPortZoneReader::Start(const GrayImage& image, const StringLine& line1, const StringLine& line2, unsigned count,
                               bool gaussian, DecodedLabel& label) const {
  if (!ready_ || !Checks::CountFits(count)) return false;
  if (!settings_.passports.Bool() && !settings_.visasA.Bool() && !settings_.visasB.Bool() &&
      !settings_.travelDocuments2.Bool()) {
    return false;
  }
  if (StartPart(image, line1, line2, count, gaussian, label)) return true;
  // The repeat starts afresh, since StartPart resets the label, the vectors and the doubts.
  // Without gaussian the first attempt was already the plain one.
  return gaussian && StartPart(image, line1, line2, count, false, label);
}

bool PassPortZoneReader::Start(const GrayImage& image, const StringLine& line1, const StringLine& line2,
                               const StringLine& line3, unsigned count, bool gaussian, DecodedLabel& label) const {
  // Needs its own setting alone; the switches for the two-line documents have no effect on this
  // form.
  if (!ready_ || !Checks::CountFits(count) || !settings_.travelDocuments1.Bool()) return false;
  if (StartPart(image, line1, line2, line3, count, gaussian, label)) return true;
  return gaussian && StartPart(image, line1, line2, line3, count, false, label);
}

}  // namespace DEC2DZarn
