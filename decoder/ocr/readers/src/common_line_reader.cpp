/*
 * Reads text lines with a StringReader and turns them into four kinds of label: free text, driving
 * licence numbers, three-group private numbers and street address codes. An entry method tests
 * ready_ and its own setting, resets the label, reads through Read, has the text checked and then
 * fills in region and identifier. The member text buffers are scratch that the next reading
 * overwrites, so one object serves one reading at a time. After a false return the label may hold
 * part of a reading, and callers must go by the result.
 */
#include "ocr/common_line_reader.h"

#include "ocr/document_checks.h"
#include "settings/enumerations.h"

namespace DEC2DZarn {

namespace {

using FontIndex = zarn_configuration::configuration::font::Enum;
using Checks = CommonLineReaderChecks;

constexpr std::int32_t kNumeric = 1;
constexpr std::int32_t kUnknownAlphabetNumeric = 11;  // the kind that yields the three readings
constexpr std::int32_t kStreetBracketsNumeric = 33;

}  // namespace

CommonLineTextReader::CommonLineTextReader(SharedMemoryDistributor& scratch, StringReader& reader,
                                           const CommonLineSettings& settings)
    : reader_(reader), settings_(settings) {
  char* main = scratch.Take<char>(kText);
  char* numeric = scratch.Take<char>(kText);
  char* alphabet = scratch.Take<char>(kText);
  ready_ = main != nullptr && numeric != nullptr && alphabet != nullptr;
  // Without all three buffers the stacks stay unset, and the four entry methods return false on
  // ready_ before touching them.
  if (!ready_) return;
  main_ = StackInterface<char>::Over(main, kText);
  numeric_ = StackInterface<char>::Over(numeric, kText);
  alphabet_ = StackInterface<char>::Over(alphabet, kText);
}

// Reads one line in one font and one character kind. numeric and alphabet may be null when the
// caller wants the main reading alone; what is passed in is cleared first, so text of an earlier
// line can't mix with this one.
bool CommonLineTextReader::Read(const GrayImage& image, const StringLine& line, std::uint32_t font, std::int32_t kind,
                                bool gaussian, StackInterface<char>* numeric, StackInterface<char>* alphabet,
                                StackInterface<char>& text, LineSegment& segment,
                                StackInterface<CharacterOptionalData>* cells) const {
  text.Clear();
  if (numeric != nullptr) numeric->Clear();
  if (alphabet != nullptr) alphabet->Clear();
  // The format points at the by-value parameter kind, so it must not outlive this call.
  const StringReader::FontFormat format{font, VirtualArray<const std::int32_t>{&kind, 1}};
  int winner = 0;
  segment = LineSegment{line.start, line.end};
  return reader_.Start(image, true, true, VirtualArray<const StringLine>{&line, 1}, nullptr,
                       VirtualArray<const StringReader::FontFormat>{&format, 1}, gaussian, numeric, alphabet, cells,
                       text, segment, winner, false);
}

bool CommonLineTextReader::Start(const GrayImage& image, const VirtualArray<const StringLine>& lines, bool gaussian,
                                 DecodedLabel& label) const {
  // An empty list has to be refused before the next statement, where count - 1 would wrap around.
  if (!ready_ || !settings_.freeLine.Bool() || lines.count == 0) return false;
  // One position for each join between lines plus the characters: lines of 10 and 12 give 1 + 22 =
  // 23. Zero is left only for a single line without characters.
  unsigned n = lines.count - 1;
  for (unsigned i = 0; i < lines.count; ++i) n += lines[i].characterCount;
  if (n == 0) return false;
  const std::uint32_t font = static_cast<std::uint32_t>(settings_.freeLineFont.Enum());
  if (font >= FontList::kFonts) return false;
  if (font == FontIndex::DYNAMIC) reader_.Initialize();
  label.Reset();
  for (unsigned i = 0; i < lines.count; ++i) {
    LineSegment segment{};
    if (!Read(image, lines[i], font, kUnknownAlphabetNumeric, gaussian, &numeric_, &alphabet_, main_, segment)) {
      return false;
    }
    int left = 0, right = 0;
    Checks::CheckMargin(static_cast<int>(image.width), static_cast<int>(image.height), segment, main_.Count(),
                        gaussian ? 2 : 1, left, right);
    if (!Checks::AppendFreeLineCells(numeric_, alphabet_, main_, left, right, label.dataStack)) return false;
  }
  const FixedLengthNode node = settings_.freeLineFixedLength.Get<FixedLengthNode>();
  Checks::FixedLength length{node.count, {}, node.min, node.max};
  for (unsigned i = 0; i < 16; ++i) length.fix[i] = node.fix[i];
  // The label holds three characters for each position, so 30 characters are tested as a length of
  // 10.
  if (!Checks::LengthAccepted(length, label.DataLength() / 3)) return false;
  if (!FreeLineLooksLikeText(label.dataStack)) return false;
  label.SetIdentifier(SYMBOLOGY_FREE_LINE);
  // The region comes from the ends of the lines as found, not from the segments read. The
  // identifier is already set if this fails.
  return ISBNReaderChecks::CalcRegion(LineSegment{lines[0].start, lines[lines.count - 1].end}, n, label.region);
}

// Refuses texture read as text, using the third character of each triple. At least half of the
// positions must be read: 4 of 8 pass, 3 of 8 don't. A character that occurs three times or more
// must also stay below three quarters of those read: 3 equal of 4 are refused, 3 of 5 pass. An
// incomplete triple at the end is ignored.
bool CommonLineTextReader::FreeLineLooksLikeText(const StackInterface<char>& cells) {
  unsigned positions = 0, read = 0;
  unsigned counts[256] = {};
  for (unsigned i = 0; i + 3 <= cells.Count(); i += 3) {
    const char a = cells[i], b = cells[i + 1], c = cells[i + 2];
    if (a == ' ' && b == ' ' && c == ' ') continue;    // blank
    // Skipped before counting, because its third character is 0 rather than a backslash and would
    // pass for a read character.
    if (a == '\\' && b == '\\' && c == 0) continue;  // edge marker
    ++positions;
    if (c == '\\') continue;
    ++read;
    // A plain char may be signed, and a byte above 127 would then give a negative index.
    ++counts[static_cast<unsigned char>(c)];
  }
  if (positions == 0 || 2 * read < positions) return false;
  unsigned most = 0;
  for (unsigned n : counts) most = n > most ? n : most;
  return !(most >= 3 && 4 * most >= 3 * read);
}

// Judges by cell sizes whether the digits and brackets read are printed characters. Cells and text
// must match one to one. "Along" is the direction of the line and "across" is the character
// height, so width and height swap for a vertical line.
bool CommonLineTextReader::DigitCellsAreCharacters(bool vertical, const StackInterface<char>& text,
                                                   const StackInterface<CharacterOptionalData>& cells) {
  if (cells.Count() != text.Count()) return false;
  // A font's digits stand one height: texture cut into cells gives pieces of any height.
  std::int64_t shortest = 0, tallest = 0;
  for (unsigned i = 0; i < cells.Count(); ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    const std::int64_t across = vertical ? cells[i].width : cells[i].height;
    shortest = shortest == 0 || across < shortest ? across : shortest;
    tallest = across > tallest ? across : tallest;
  }
  // The shortest digit must reach four fifths of the tallest: beside 20, a height of 16 passes and
  // 15 fails. Without digits both are 0 and the test passes.
  if (5 * shortest < 4 * tallest) return false;
  for (unsigned i = 0; i < cells.Count(); ++i) {
    const std::int64_t along = vertical ? cells[i].height : cells[i].width;
    const std::int64_t across = vertical ? cells[i].width : cells[i].height;
    const char c = text[i];
    const bool thin = c == '1' || c == '[' || c == ']';
    // Other characters are exempt from the width test and from the comparison with the cell after
    // them.
    if (c != '[' && c != ']' && (c < '0' || c > '9')) continue;
    // A '1' or bracket may be as narrow as an eighth of its height, other digits a quarter: at
    // height 24 that is 3 and 6.
    if ((thin ? 8 : 4) * along < across) return false;
    // Against the next cell: two pieces of one outline, the bars of a bar code.
    if (i + 1 < cells.Count()) {
      const CharacterOptionalData& a = cells[i];
      const CharacterOptionalData& b = cells[i + 1];
      std::int64_t aLow = 0, aHigh = 0, bLow = 0, bHigh = 0;
      for (int k = 0; k < 4; ++k) {
        const std::int64_t u = vertical ? a.corners[k].y : a.corners[k].x, v = vertical ? b.corners[k].y : b.corners[k].x;
        aLow = k == 0 || u < aLow ? u : aLow;
        aHigh = k == 0 || u > aHigh ? u : aHigh;
        bLow = k == 0 || v < bLow ? v : bLow;
        bHigh = k == 0 || v > bHigh ? v : bHigh;
      }
      // Touching counts as overlap: spans 10 to 20 and 20 to 28 are refused, while a second span
      // from 21 passes.
      if (bLow <= aHigh && aLow <= bHigh) return false;
    }
  }
  return true;
}

bool CommonLineTextReader::StartForJapaneseDrivingLicense(const GrayImage& image, const StringLine& line,
                                                          bool gaussian, DecodedLabel& label) const {
  if (!ready_ || !settings_.driversLicense.Bool()) return false;
  label.Reset();
  LineSegment segment{};
  // The digits go straight into the label, so the check digit test runs on the very text that is
  // delivered.
  if (!Read(image, line, FontIndex::OCR_B, kNumeric, gaussian, nullptr, nullptr, label.dataStack, segment)) return false;
  if (!Checks::CheckJapaneseDrivingLicenseCheckDigit(label.dataStack)) return false;
  if (!ISBNReaderChecks::CalcRegion(segment, 12, label.region)) return false;
  label.SetIdentifier(SYMBOLOGY_JAPAN_DRIVING_LICENSE);
  return true;
}

bool CommonLineTextReader::StartForJapanesePrivateNumber(const GrayImage& image, const StringLine& a,
                                                         const StringLine& b, const StringLine& c, bool gaussian,
                                                         DecodedLabel& label) const {
  if (!ready_ || !settings_.myNumber.Bool()) return false;
  label.Reset();
  const StringLine* groups[3] = {&a, &b, &c};
  LineSegment segments[3]{};
  for (unsigned i = 0; i < 3; ++i) {
    // No separate numeric and alphabet readings are asked for here, which leaves those two buffers
    // free to hold the first and second group until the join.
    if (!Read(image, *groups[i], FontIndex::OCR_B, kNumeric, gaussian, nullptr, nullptr, i == 0 ? numeric_ : i == 1 ? alphabet_ : main_,
              segments[i])) {
      return false;
    }
  }
  if (!Checks::JoinPrivateNumber(numeric_, alphabet_, main_, label.dataStack)) return false;
  if (!ISBNReaderChecks::CalcRegion(LineSegment{segments[0].start, segments[2].end}, 14, label.region)) return false;
  label.SetIdentifier(SYMBOLOGY_JAPAN_PUBLIC_NUMBER);
  return true;
}

bool CommonLineTextReader::StartForJapaneseStreetAddressCode(const GrayImage& image,
                                                             const VirtualArray<const StringLine>& lines, bool gaussian,
                                                             DecodedLabel& label) const {
  if (!ready_ || !settings_.streetAddress.Bool()) return false;
  label.Reset();
  const unsigned k = lines.count;
  if (k < 1 || k > 3) return false;
  // Every group's count first: a later group that cannot fit makes reading the ones before it useless.
  for (unsigned j = 0; j < k; ++j) {
    const StringLine& l = lines[j];
    if (!Checks::StreetAddressSegmentFits(k, j, l.characterCount, l.startTouchesLarge, l.endTouchesLarge)) return false;
  }
  LineSegment first{}, last{};
  for (unsigned j = 0; j < k; ++j) {
    const StringLine& l = lines[j];
    LineSegment segment{};
    // The same storage is wrapped again for each group, so the cells must be judged before the
    // next group is read.
    auto cells = StackInterface<CharacterOptionalData>::Over(groupCells_, kGroupCells);
    if (!Read(image, l, FontIndex::MS_MINCHO, kStreetBracketsNumeric, gaussian, nullptr, nullptr, main_, segment,
              &cells) ||
        main_.IsEmpty()) {
      return false;
    }
    // Signs are dropped below because a line may run either way. From (100, 50) to (110, 300) the
    // extents are 10 and 250, so the line is vertical; equal extents count as horizontal.
    const std::int64_t dx = static_cast<std::int64_t>(segment.end.x) - segment.start.x;
    const std::int64_t dy = static_cast<std::int64_t>(segment.end.y) - segment.start.y;
    if (!DigitCellsAreCharacters((dx < 0 ? -dx : dx) < (dy < 0 ? -dy : dy), main_, cells)) return false;
    if (!Checks::AppendStreetAddressGroup(k, j, main_, label.dataStack)) return false;
    // With a single group, first and last are the same segment.
    if (j == 0) first = segment;
    last = segment;
  }
  if (!ISBNReaderChecks::CalcRegion(LineSegment{first.start, last.end}, label.DataLength(), label.region)) return false;
  label.SetIdentifier(SYMBOLOGY_JAPAN_STREET_ADDRESS);
  return true;
}

}  // namespace DEC2DZarn
