#include "ocr/isbn_reader.h"

#include "ocr/document_checks.h"
#include "settings/enumerations.h"

namespace DEC2DZarn {

namespace {

using FontIndex = zarn_configuration::configuration::font::Enum;

// Positions 0-13 of the joined characters: "ISBN", then digits where a hyphen may come as an
// unmatched cell, then any; one entry from 14 on.
constexpr std::int32_t kIsbnKinds[14] = {2, 2, 2, 2, 9, 9, 9, 9, 9, 9, 9, 9, 9, 11};
constexpr std::int32_t kIsbnLaterKinds[1] = {11};
constexpr std::int32_t kClassificationKinds[7] = {2, 1, 1, 1, 1, 10, 3};
constexpr std::int32_t kPriceKinds[2] = {10, 3};

}  // namespace

StringLine ISBNLineReader::Walkable(const StackInterface<StringLine>& segments, unsigned i) {
  StringLine l = segments[i];
  // The code search lengthened each segment of two or more positions by a pitch at either end;
  // one of a single position (the check digit after a hyphen that left a wide gap) has no length
  // to walk and takes the first segment's pitch.
  const StringLine& first = segments[0];
  const int n = static_cast<int>(first.characterCount + first.blockCount) + 1;
  if (l.characterCount + l.blockCount != 1 || !(l.start == l.end) || i == 0 || n < 3) return l;
  const int px = (first.end.x - first.start.x) / n, py = (first.end.y - first.start.y) / n;
  l.start = Point{l.start.x - px, l.start.y - py};
  l.end = Point{l.end.x + px, l.end.y + py};
  return l;
}

ISBNLineReader::ISBNLineReader(const StringReader& reader, const IsbnSettings& settings, char* tables)
    : reader_(reader), settings_(settings) {
  if (tables == nullptr) return;
  segment_ = StackInterface<char>::Over(tables, kSegmentText);
  classification_ = StackInterface<char>::Over(tables + 24, kClassificationText);
  price_ = StackInterface<char>::Over(tables + 40, kPriceText);
}

bool ISBNLineReader::Read(const GrayImage& image, const StringLine& line, const VirtualArray<const std::int32_t>& kinds,
                          bool gaussian, StackInterface<char>& text, LineSegment& segment) const {
  text.Clear();
  const StringReader::FontFormat font{FontIndex::OCR_B, kinds};
  int winner = 0;
  segment = LineSegment{line.start, line.end};
  // A position the walk passed without meeting its mark (a hyphen a pixel high) is read as a blank;
  // like a cell no sample matched it can only be a hyphen, and the check digit decides the rest.
  if (!reader_.Start(image, true, true, VirtualArray<const StringLine>{&line, 1}, nullptr,
                     VirtualArray<const StringReader::FontFormat>{&font, 1}, gaussian, nullptr, nullptr, nullptr,
                     text, segment, winner, true)) {
    return false;
  }
  for (unsigned i = 0; i < text.Count(); ++i) {
    if (text[i] == ' ') text[i] = 0;
  }
  return true;
}

bool ISBNLineReader::Start(const GrayImage& image, const StackInterface<StringLine>& segments, bool gaussian,
                           DecodedLabel& label) const {
  if (segment_.first == nullptr || !settings_.isbn.Bool()) return false;
  label.Reset();
  if (segments.IsEmpty()) return false;
  unsigned read = 0, wanted = 0;
  LineSegment whole{};
  for (unsigned i = 0; i < segments.Count() && (i == 0 || read < wanted); ++i) {
    const VirtualArray<const std::int32_t> kinds =
        read < 14 ? VirtualArray<const std::int32_t>{kIsbnKinds + read, 14 - read}
                  : VirtualArray<const std::int32_t>{kIsbnLaterKinds, 1};
    LineSegment segment{};
    if (!Read(image, Walkable(segments, i), kinds, gaussian, segment_, segment)) return false;
    if (!ISBNReaderChecks::AppendSegment(i == 0, segment_, label.dataStack, wanted)) return false;
    if (i == 0) {
      whole = segment;
    } else {
      whole.end = segment.end;
    }
    read += segment_.Count();
  }
  const unsigned n = label.DataLength();
  if (n < 17) return false;
  if (!ISBNReaderChecks::CalcRegion(whole, n, label.region)) return false;
  if (!ISBNReaderChecks::Finish(label.dataStack)) return false;
  label.SetIdentifier(SYMBOLOGY_ISBN);
  return true;
}

bool ISBNLineReader::StartForJPN(const GrayImage& image, const StackInterface<StringLine>& segments, bool gaussian,
                                 DecodedLabel& label) const {
  if (segment_.first == nullptr || !settings_.japanBookKindAndPrice.Bool() || segments.Count() < 2) return false;
  label.Reset();
  const unsigned n = segments.Count();
  LineSegment code{}, price{};
  if (!Read(image, segments[n - 2], VirtualArray<const std::int32_t>{kClassificationKinds, 7}, gaussian,
            classification_, code) &&
      reader_.LineStatus() != StringReader::kFull) {
    return false;
  }
  if (!Read(image, segments[n - 1], VirtualArray<const std::int32_t>{kPriceKinds, 2}, gaussian, price_, price) &&
      reader_.LineStatus() != StringReader::kFull) {
    return false;
  }
  if (!ISBNReaderChecks::JoinKindAndPrice(classification_, price_, label.dataStack)) return false;
  if (!ISBNReaderChecks::CalcRegion(LineSegment{code.start, price.end}, label.DataLength(), label.region)) return false;
  label.SetIdentifier(SYMBOLOGY_JAPAN_BOOK_PRICE);
  return true;
}

}  // namespace DEC2DZarn
