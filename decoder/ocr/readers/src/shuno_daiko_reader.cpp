/*
 * Reads a two-line payment slip number: both lines are recognised as OCR-B, each must pass its
 * check digit, and the two texts are joined into one label. Before a line is read, vectors are
 * computed that run from the upper line to the lower one at each character, and the StringReader
 * receives them along with the line. Both passes share vectors_, so each calculation has to come
 * directly before its own ReadLine. The text, record and vector buffers are scratch memory reused
 * by every attempt, which means one reader object handles one slip at a time.
 */
#include "ocr/shuno_daiko_reader.h"

#include "core/geometry.h"
#include "ocr/document_checks.h"
#include "ocr/ocr_json.h"
#include "settings/enumerations.h"

namespace DEC2DZarn {

namespace {

using FontIndex = zarn_configuration::configuration::font::Enum;

constexpr std::int32_t kPaymentKinds[1] = {65};  // NUMERIC_PAYMENTHANDLING

bool HasCentres(const StringLine& line, unsigned n) { return line.centres != nullptr && line.centreCount >= n; }

}  // namespace

ShunoDaikoReader::ShunoDaikoReader(SharedMemoryDistributor& scratch, const StringReader& reader,
                                     const PaymentSlipSettings& settings)
    : reader_(reader), settings_(settings) {
  const unsigned before = scratch.offset;
  char* upper = scratch.Take<char>(40);
  char* lower = scratch.Take<char>(kLower);
  auto* upperRecords = scratch.Take<CharacterOptionalData>(kUpper);
  auto* lowerRecords = scratch.Take<CharacterOptionalData>(kLower);
  auto* json = scratch.Take<CharacterOptionalData>(kUpper + kLower);
  auto* vectors = scratch.Take<Vector>(kLower);
  // Taken before the null test, so the amount carved is recorded even when a buffer is missing and
  // ready_ stays false.
  carved_ = scratch.offset - before;
  ready_ = upper != nullptr && lower != nullptr && upperRecords != nullptr && lowerRecords != nullptr &&
           json != nullptr && vectors != nullptr;
  if (!ready_) return;
  upperText_ = StackInterface<char>::Over(upper, kUpper);
  lowerText_ = StackInterface<char>::Over(lower, kLower);
  upperRecords_ = StackInterface<CharacterOptionalData>::Over(upperRecords, kUpper);
  lowerRecords_ = StackInterface<CharacterOptionalData>::Over(lowerRecords, kLower);
  json_ = StackInterface<CharacterOptionalData>::Over(json, kUpper + kLower);
  vectors_ = VariableLengthVirtualArray<Vector>{vectors, 0};
}

bool ShunoDaikoReader::CalcUpperScaleVectors(const StringLine& upper, const StringLine& lower,
                                              VariableLengthVirtualArray<Vector>& vectors) {
  // The length stays 0 until all vectors are written, so a refusal leaves an empty array and not a
  // half-filled one.
  vectors.length = 0;
  if (!HasCentres(upper, kUpper) || !HasCentres(lower, kLower)) return false;
  for (unsigned i = 0; i < kUpper; ++i) {
    // Upper character i pairs with lower character i + 5, as the lower line has five leading
    // characters with no partner. Centres (100, 50) above and (102, 90) below give the vector (2,
    // 40).
    const Point a = upper.centres[i], b = lower.centres[i + 5];
    vectors[i] = Vector{b.x - a.x, b.y - a.y};
  }
  vectors.length = kUpper;
  return true;
}

bool ShunoDaikoReader::CalcDownerScaleVectors(const StringLine& upper, const StringLine& lower,
                                               VariableLengthVirtualArray<Vector>& vectors) {
  vectors.length = 0;
  if (!HasCentres(upper, kUpper) || !HasCentres(lower, kLower)) return false;
  const Point* u = upper.centres;
  const Point* d = lower.centres;
  Line l1{}, l2{}, l3{};
  // The lower line's first five characters have no upper centre to pair with. The first and last
  // paired columns (l1, l2) and the upper line itself (l3) serve to construct the missing points.
  Geometry::CalcLine(u[0], d[5], l1);
  Geometry::CalcLine(u[kUpper - 1], d[kLower - 1], l2);
  Geometry::CalcLine(upper.start, upper.end, l3);
  for (unsigned k = 0; k < 5; ++k) {
    // A line through d[k], derived from the two columns, is cut with the upper line; the crossing
    // stands in for the absent upper centre. If either step fails, the whole calculation is
    // refused with length 0.
    Line through{};
    Point cross{};
    if (!Geometry::CalcDividingLine(l1, l2, d[k], through) || !Geometry::CalcCrossPoint(through, l3, cross)) {
      return false;
    }
    vectors[k] = Vector{d[k].x - cross.x, d[k].y - cross.y};
  }
  for (unsigned i = 5; i < kLower; ++i) vectors[i] = Vector{d[i].x - u[i - 5].x, d[i].y - u[i - 5].y};
  vectors.length = kLower;
  return true;
}

bool ShunoDaikoReader::ReadLine(const GrayImage& image, const StringLine& line, bool gaussian,
                                 StackInterface<CharacterOptionalData>& records, StackInterface<char>& text,
                                 LineSegment& segment) const {
  records.Clear();
  text.Clear();
  const StringReader::FontFormat font{FontIndex::OCR_B, VirtualArray<const std::int32_t>{kPaymentKinds, 1}};
  // Built at each call because vectors_.length differs between the upper and the lower pass.
  const VirtualArray<const Vector> vectors{vectors_.data, vectors_.length};
  int winner = 0;
  segment = LineSegment{line.start, line.end};
  return reader_.Start(image, true, false, VirtualArray<const StringLine>{&line, 1}, &vectors,
                       VirtualArray<const StringReader::FontFormat>{&font, 1}, gaussian, nullptr, nullptr, &records,
                       text, segment, winner, false);
}

bool ShunoDaikoReader::StartPart(const GrayImage& image, const StringLine& upper, const StringLine& lower,
                                  bool gaussian, DecodedLabel& label) const {
  if (upper.characterCount != kUpper || lower.characterCount != kLower) return false;
  LineSegment upperSegment{}, lowerSegment{};
  // The upper line is settled first, so a failed check digit there spares the reading of the lower
  // line.
  if (!CalcUpperScaleVectors(upper, lower, vectors_) ||
      !ReadLine(image, upper, gaussian, upperRecords_, upperText_, upperSegment) ||
      !ShunoDaikoReaderChecks::CheckCheckDigit(upperText_)) {
    return false;
  }
  // This overwrites the upper line's vectors. The region at the end relies on vectors_ still
  // holding the lower line's set.
  if (!CalcDownerScaleVectors(upper, lower, vectors_) ||
      !ReadLine(image, lower, gaussian, lowerRecords_, lowerText_, lowerSegment) ||
      !ShunoDaikoReaderChecks::CheckCheckDigit(lowerText_)) {
    return false;
  }
  // The label is cleared only once both lines have passed, so a refusal before this point leaves
  // the caller's label as it was.
  label.Reset();
  label.SetIdentifier(SYMBOLOGY_SHUNO_DAIKO);
  if (!ShunoDaikoReaderChecks::Join(upperText_, lowerText_, label.dataStack)) return false;
  if (settings_.json.Bool()) {
    // json_ was sized kUpper + kLower, so both record stacks fit even when full.
    json_.Clear();
    for (unsigned i = 0; i < upperRecords_.Count(); ++i) json_.Push(upperRecords_[i]);
    for (unsigned i = 0; i < lowerRecords_.Count(); ++i) json_.Push(lowerRecords_[i]);
    if (!SetJSONFormatSubroutine().Start(json_, label.dataStack)) return false;
  }
  // The lower line's segment lifted by the outer vectors, then half a line pitch beyond both lines.
  const Vector first = vectors_[0], last = vectors_[kLower - 1];
  Region& r = label.region;
  // The vectors point from the upper to the lower line, so subtracting one moves up: a lower start
  // at (10, 90) with vector (0, 40) gives the corner (10, 50).
  r.corner[0] = Point{lowerSegment.start.x - first.x, lowerSegment.start.y - first.y};
  r.corner[1] = Point{lowerSegment.end.x - last.x, lowerSegment.end.y - last.y};
  r.corner[2] = lowerSegment.end;
  r.corner[3] = lowerSegment.start;
  PassPortReaderChecks::WidenRegion(r, 2);
  return true;
}

bool ShunoDaikoReader::Start(const GrayImage& image, const StringLine& upper, const StringLine& lower, bool gaussian,
                              DecodedLabel& label) const {
  if (!ready_ || !settings_.read.Bool()) return false;
  if (StartPart(image, upper, lower, gaussian, label)) return true;
  // A second attempt is made only when the first used the gaussian option; otherwise it would
  // repeat the same reading.
  return gaussian && StartPart(image, upper, lower, false, label);
}

}  // namespace DEC2DZarn
