// The string reader on rendered lines: candidates read at once and the best sum winning, spaces
// between lines and for skipped cells, the 0/O decision, and the OCR G2 line walk of a slot.
#include "ocr/string_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ocr/font_tables.h"
#include "ocr/ocrg2_slot.h"
#include "settings_route.h"
#include "support/text.h"

namespace DEC2DZarn {
namespace string_reader_test {
namespace {

using zarn_configuration::configuration::font::Enum;

// The settings through the settings record. The tests start from no dynamic fonts, no spaces
// inserted, and every OCR G2 slot without fonts and characters, dark text only, no spaces, space
// and unknown character 0; each changes them with a set command.
struct Values {
  // Both references look into the settings record that the setters change through ocrtest::Set.
  // Tests switch settings after the reader has been built from these references and expect the
  // next read to follow, as the insert-space test does with one Reader for both values.
  const OcrSettings& ocr = ocrtest::Settings().ocr;
  const OcrG2SlotSettings& slots = ocrtest::Settings().ocrG2Slots;
  // Indexed by OcrG2SlotIndex(slot), so the order of the names has to match that function's
  // numbering. A name out of place would send a test's settings to another slot than the one
  // StartForOCRG2 is asked to read.
  static constexpr const char* kSlots[7] = {"ocrg2_1", "ocrg2_2", "ocrg2_3", "ocrg2_4",
                                            "ocrg2_date", "ocrg2_dot_date", "ocrg2_delivery_slips"};
  // The setters are static and keep nothing in this object, so what one test sets would still hold
  // in the next. Building a Values puts every setting these tests touch back to a known start,
  // which is why each Reader makes its own first.
  Values() {
    ocrtest::Set(R"("code":{"ocr":{"dynamic_font_list":[],"inserting_space":false}})");
    for (int slot = 1; slot <= 7; ++slot) {
      Slot(slot, R"("font_list":[],"character_list":[],"negative":false,"both_positive_negative":false,)"
                 R"("insert_space":false,"space_character":0,"unknown_character":0)");
    }
  }
  static void InsertingSpace(bool on) {
    ocrtest::Set(std::string(R"("code":{"ocr":{"inserting_space":)") + ocrtest::OnOff(on) + "}}");
  }
  // Members of slot 1..7's settings.
  static void Slot(int slot, const std::string& members) {
    // Slot(1, "\"negative\":true") sends "code":{"ocrg2":{"ocrg2_1":{"negative":true}}}. The
    // caller passes bare members without braces; members it does not name keep their values, which
    // the slot test relies on when it changes one thing at a time.
    ocrtest::Set(std::string(R"("code":{"ocrg2":{")") + kSlots[OcrG2SlotIndex(slot)] + "\":{" + members + "}}}");
  }
  // Every position of a slot allows the characters of entry.
  static void SetCharacters(int slot, const std::string& entry) { Slot(slot, "\"character_list\":[\"" + entry + "\"]"); }
};

// Declaration order matters here: members are built from top to bottom, and each initialiser uses
// the ones above it, the reader needing the scratch memory, the settings and the fonts.
// Destruction runs the other way, so the reader goes before the things it was given.
struct Reader {
  std::unique_ptr<Values> v = std::make_unique<Values>();
  std::unique_ptr<FontList> fonts = std::make_unique<FontList>(v->ocr, v->slots);
  std::vector<unsigned char> area = std::vector<unsigned char>(160000);
  // The length given here must equal the size of area, since the distributor hands out pieces of
  // that buffer and does not own it.
  SharedMemoryDistributor scratch = SharedMemoryDistributor::Over(VirtualArray<unsigned char>{area.data(), 160000});
  std::unique_ptr<StringReader> reader = std::make_unique<StringReader>(scratch, v->ocr, v->slots, *fonts);
};

// A rendered line and the line a search would hand over: its centres, ends moved out by a pitch.
struct RenderedLine {
  testkit::TextScene scene;
  // Points at the pixels held in scene, so a test that paints over the frame after rendering
  // changes what the reader sees without building the image again.
  GrayImage image{};
  std::vector<Point> centres;
  // A vector of char and not of bool, because std::vector<bool> packs its elements into bits and
  // cannot supply the plain array of bool that blockFlags points to.
  std::vector<char> flags;
  // Borrows its positions and flags from the two vectors above. A copy of the line alone is fine
  // while this object lives, but a copied RenderedLine would hold a line that still points into
  // the original.
  StringLine line{};
};

// Builds the line over slots from to to - 1 of the scene's corners, so at least one slot is needed
// for front() and back() to exist. Calling it again refills the vectors, and lines copied out
// earlier must then no longer be used.
void MakeLine(RenderedLine& r, unsigned from, unsigned to) {
  r.centres.clear();
  for (unsigned i = from; i < to; ++i) {
    const auto& c = r.scene.corners[i];
    // The mean of the four corners is the same point however the text is turned. Adding 0.5 before
    // the cast, which cuts off the fraction, rounds to the nearest pixel: 41.7 becomes 42.
    r.centres.push_back(Point{static_cast<int>((c[0].x + c[1].x + c[2].x + c[3].x) / 4 + 0.5),
                              static_cast<int>((c[0].y + c[1].y + c[2].y + c[3].y) / 4 + 0.5)});
  }
  r.flags.assign(r.centres.size(), 0);
  const unsigned n = static_cast<unsigned>(r.centres.size());
  StringLine& l = r.line;
  l = StringLine{};
  l.centres = r.centres.data();
  l.centreCount = n;
  // The cast holds only while each char is 0 or 1, the two values a bool may have in memory; code
  // that marks block positions must write nothing else.
  l.blockFlags = reinterpret_cast<const bool*>(r.flags.data());
  l.blockFlagCount = n;
  l.characterCount = n;
  const Point a = r.centres.front(), b = r.centres.back();
  // The mean step between neighbours, in whole pixels. Centres at x = 10, 40 and 70 give (70 - 10)
  // / 2 = 30, so the line starts at -20 and ends at 100. A single centre has no step; it takes 0,
  // which avoids dividing by zero and puts both ends on the centre.
  const int px = n > 1 ? (b.x - a.x) / static_cast<int>(n - 1) : 0, py = n > 1 ? (b.y - a.y) / static_cast<int>(n - 1) : 0;
  l.start = Point{a.x - px, a.y - py};
  l.end = Point{b.x + px, b.y + py};
}

std::unique_ptr<RenderedLine> Render(const std::string& table, const std::string& text, double height, bool invert = false,
                                     double angle = 0) {
  auto r = std::make_unique<RenderedLine>();
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = table;
  o.text = text;
  o.height = height;
  o.scene.blur = 0.8;
  o.scene.noise = 8;
  o.scene.gradient = 0.2;
  o.scene.invert = invert;
  o.scene.angle = angle;
  r->scene = testkit::RenderText(o);
  // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in
  // functions that return void.
  EXPECT_TRUE(r->scene.ok) << r->scene.error;
  r->image = GrayImage{static_cast<unsigned>(r->scene.frame.width), static_cast<unsigned>(r->scene.frame.height),
                       static_cast<unsigned>(r->scene.frame.width), r->scene.frame.pixels.data(), nullptr};
  MakeLine(*r, 0, static_cast<unsigned>(text.size()));
  return r;
}

// The stacks write into the arrays beside them, so an Output is used where it is declared and not
// copied. Text takes its length from the stack's count, so the reader need not end the text with a
// zero.
struct Output {
  char text[200];
  StackInterface<char> stack = StackInterface<char>::Over(text, 200);
  CharacterOptionalData detail[128];
  StackInterface<CharacterOptionalData> details = StackInterface<CharacterOptionalData>::Over(detail, 128);
  std::string Text() const { return std::string(stack.first, stack.Count()); }
};

const std::int32_t kAlphaNumeric[] = {3};

TEST(StringReaderTest, CandidatesReadAtOnceAndTheBestSumWins) {
  Reader r;
  ASSERT_TRUE(r.reader->Ready());
  for (double height : {22.0, 30.0, 42.0}) {
    for (const char* table : {"OCR_B", "OCR_A"}) {
      auto line = Render(table, "AB12CD", height);
      // Both fonts are offered for every line and the order never changes, so the winner is an
      // index into this array: 0 for a line printed in OCR_B, 1 for one in OCR_A.
      const StringReader::FontFormat formats[] = {{Enum::OCR_B, {kAlphaNumeric, 1}}, {Enum::OCR_A, {kAlphaNumeric, 1}}};
      Output out;
      int winner = -1;
      ASSERT_TRUE(r.reader->Start(line->image, VirtualArray<const StringLine>{&line->line, 1},
                                  VirtualArray<const StringReader::FontFormat>{formats, 2}, false, &out.details,
                                  out.stack, winner, false))
          << table << " " << height;
      EXPECT_EQ(out.Text(), "AB12CD") << table << " " << height;
      EXPECT_EQ(winner, std::string(table) == "OCR_B" ? 0 : 1) << height;
      ASSERT_EQ(out.details.Count(), 6u);
      for (unsigned k = 0; k < 6; ++k) {
        EXPECT_EQ(out.details[k].character, "AB12CD"[k]);
        EXPECT_GT(out.details[k].correlation, 39320);
        // The corners round to whole pixels around the ink box.
        const auto& box = line->scene.corners[k];
        // Opposite corners are checked, x at one and y at the other, so that a box that is shifted
        // or of the wrong size shows up in either direction.
        EXPECT_NEAR(out.details[k].corners[0].x, box[0].x, 3.0);
        EXPECT_NEAR(out.details[k].corners[2].y, box[2].y, 3.0);
      }
    }
  }
}

// The format holds a pointer to kAlphaNumeric, not the values themselves. Both live at namespace
// scope, so the pointer stays good for every test that uses this array.
const StringReader::FontFormat kOcrB[] = {{Enum::OCR_B, {kAlphaNumeric, 1}}};

// Reads with one call's worth of borrowed data: a list written in the call, such as {line->line},
// lives until the call returns. The StringLine copies in it still point to the centres of their
// RenderedLine, which has to outlive the call.
bool ReadLines(Reader& r, const GrayImage& image, const std::vector<StringLine>& lines,
               const VirtualArray<const StringReader::FontFormat>& formats, Output& out, int& winner,
               bool allowBlanks = false) {
  return r.reader->Start(image, VirtualArray<const StringLine>{lines.data(), static_cast<unsigned>(lines.size())},
                         formats, false, &out.details, out.stack, winner, allowBlanks);
}

TEST(StringReaderTest, EqualSumsKeepTheEarlierCandidate) {
  Reader r;
  auto line = Render("OCR_B", "AB12CD", 30);
  // The same font twice must give the same sum twice, so only the rule for ties can decide: a
  // later candidate has to be strictly better to replace an earlier one.
  const StringReader::FontFormat twice[] = {{Enum::OCR_B, {kAlphaNumeric, 1}}, {Enum::OCR_B, {kAlphaNumeric, 1}}};
  Output out;
  int winner = -1;
  ASSERT_TRUE(ReadLines(r, line->image, {line->line}, {twice, 2}, out, winner));
  EXPECT_EQ(winner, 0);
  EXPECT_EQ(out.Text(), "AB12CD");
}

TEST(StringReaderTest, BothPolaritiesAndTurnedLines) {
  Reader r;
  for (bool invert : {false, true}) {
    // The corners follow the order of the text, not of the image. At 180 degrees the first centre
    // is therefore at the right, and the reader must follow the line from start to end to get the
    // text the right way round.
    for (double angle : {0.0, 15.0, -30.0, 180.0}) {
      auto line = Render("OCR_B", "XYZ789", 30, invert, angle);
      Output out;
      int winner = -1;
      ASSERT_TRUE(ReadLines(r, line->image, {line->line}, {kOcrB, 1}, out, winner)) << invert << " " << angle;
      EXPECT_EQ(out.Text(), "XYZ789") << invert << " " << angle;
    }
  }
}

TEST(StringReaderTest, SegmentsWithInsertingSpaceReadAsOneTextWithoutDetailsForSpaces) {
  Reader r;
  // Drawn as one run without gaps, so a space in the result can come only from the boundary
  // between two lines.
  auto scene = Render("OCR_B", "AB1CD2EF3", 30);
  std::vector<std::unique_ptr<RenderedLine>> parts;
  std::vector<StringLine> lines;
  for (unsigned s = 0; s < 3; ++s) {
    parts.push_back(std::make_unique<RenderedLine>());
    parts.back()->image = scene->image;
    parts.back()->scene.corners = scene->scene.corners;
    // Part s takes three slots: s = 1 covers slots 3, 4 and 5, which is "CD2". The line pushed
    // next points into this part, so parts must be kept until the last read.
    MakeLine(*parts.back(), 3 * s, 3 * s + 3);
    lines.push_back(parts.back()->line);
  }
  for (std::uint8_t inserting : {0, 1}) {
    r.v->InsertingSpace(inserting != 0);
    Output out;
    int winner = -1;
    ASSERT_TRUE(ReadLines(r, scene->image, lines, {kOcrB, 1}, out, winner)) << int(inserting);
    EXPECT_EQ(out.Text(), inserting ? "AB1 CD2 EF3" : "AB1CD2EF3");
    // Nine entries with or without spaces, so text and details stop sharing an index after the
    // first space: 'C' is at 4 in "AB1 CD2 EF3" but at 3 in the details.
    ASSERT_EQ(out.details.Count(), 9u);
    for (unsigned k = 0; k < 9; ++k) EXPECT_EQ(out.details[k].character, "AB1CD2EF3"[k]) << k;
  }
}

TEST(StringReaderTest, AnErasedGlyphIsASpaceOnlyWithBlanksAllowed) {
  Reader r;
  auto line = Render("OCR_B", "AB12CD", 30);
  // Paper over the '1'.
  const auto& box = line->scene.corners[2];
  // Fills the box and a small margin with one flat level, so no edge of the glyph remains. The
  // line still lists a centre there, which makes this a position with nothing to read and not a
  // shorter line.
  for (int y = static_cast<int>(box[0].y) - 3; y <= static_cast<int>(box[2].y) + 3; ++y)
    for (int x = static_cast<int>(box[0].x) - 2; x <= static_cast<int>(box[1].x) + 2; ++x) line->scene.frame.pixels[static_cast<std::size_t>(y) * line->scene.frame.width + x] = 820;
  Output out;
  int winner = -1;
  EXPECT_FALSE(ReadLines(r, line->image, {line->line}, {kOcrB, 1}, out, winner, false));
  Output blanks;
  ASSERT_TRUE(ReadLines(r, line->image, {line->line}, {kOcrB, 1}, blanks, winner, true));
  EXPECT_EQ(blanks.Text(), "AB 2CD");
  EXPECT_EQ(blanks.details.Count(), 5u);
}

TEST(StringReaderTest, ZeroAgainstOBySize) {
  Reader r;
  std::int32_t s0 = 0, sO = 0;
  ASSERT_TRUE(StringReader::GetSampleSize(*r.fonts->Font(Enum::OCR_B), '0', s0));
  ASSERT_TRUE(StringReader::GetSampleSize(*r.fonts->Font(Enum::OCR_B), 'O', sO));
  // The cases below rest on this: in this font the zero is the larger of the two, so in a mixed
  // line the bigger characters are taken as zeros.
  ASSERT_GT(s0, sO);
  // The same vector at every position, so only the sizes in a case can make its characters differ.
  const Vector unit[] = {{0, 1}, {0, 1}, {0, 1}};
  struct Case {
    const char* read;
    std::vector<int> sizes;
    const char* want;
  };
  // The first two cases have equal sizes but opposite readings and must agree, so size overrules
  // what was read. There 1000 lies about 9 percent below 1100; in the other cases the sizes differ
  // by 2 percent at most, and the count of readings decides.
  const Case cases[] = {
      {"000", {1100, 1000, 1100}, "0O0"},  // the smaller is the O
      {"O0O", {1100, 1000, 1100}, "0O0"},
      {"0O0", {1000, 1010, 1020}, "000"},  // too close: the majority
      {"OO0", {1000, 1010, 1020}, "OOO"},
      {"0O", {1000, 1010}, "00"},          // a tie gives 0
  };
  for (const Case& c : cases) {
    const unsigned n = static_cast<unsigned>(c.sizes.size());
    OCRCharacter storage[4];
    OCRCharacter* pointers[4];
    auto results = StackInterface<OCRCharacter>::Over(storage, 4);
    auto zeroO = StackInterface<OCRCharacter*>::Over(pointers, 4);
    for (unsigned i = 0; i < n; ++i) {
      results.Push(OCRCharacter{static_cast<std::int32_t>(i), c.read[i], c.sizes[i], 50000});
      // Takes the address of the element inside results, not of a temporary. The stack lies over a
      // fixed array that never moves, so pointers taken early stay valid while later characters
      // are pushed.
      zeroO.Push(&results[i]);
    }
    char text[8];
    auto out = StackInterface<char>::Over(text, 8);
    ASSERT_TRUE(r.reader->Judge0OfO(results, zeroO, VirtualArray<const Vector>{unit, n}, out)) << c.read;
    EXPECT_EQ(std::string(text, out.Count()), c.want) << c.read;
  }
  // A position without a scale vector fails the decision.
  OCRCharacter storage[1] = {{5, '0', 1000, 50000}};
  OCRCharacter* pointers[1] = {&storage[0]};
  auto results = StackInterface<OCRCharacter>::Over(storage, 1);
  // Over starts with an empty stack even when its storage is already filled, so the character has
  // to be pushed to be counted.
  results.Push(storage[0]);
  auto zeroO = StackInterface<OCRCharacter*>::Over(pointers, 1);
  zeroO.Push(&results[0]);
  char text[4];
  auto out = StackInterface<char>::Over(text, 4);
  EXPECT_FALSE(r.reader->Judge0OfO(results, zeroO, VirtualArray<const Vector>{unit, 3}, out));
}

TEST(StringReaderTest, OcrG2SlotReadsWithItsDynamicFont) {
  Reader r;
  r.v->Slot(1, R"("font_list":["OCR_B"],"unknown_character":63,"space_character":95)");  // '?' and '_'
  auto line = Render("OCR_B", "AB12", 32);
  struct Case {
    const char* allowed;
    bool negative, both;
    bool ok;
    const char* want;
  };
  const Case cases[] = {
      {"0123456789ABCDEF", false, false, true, "AB12"},
      {"AB2 ", false, false, true, "AB?2"},  // the 1 unknown: a space in the entry admits it
      {"AB2", false, false, false, ""},      // without one the line fails
      {"0123456789ABCDEF", true, false, false, ""},  // light characters only: nothing entered
      {"0123456789ABCDEF", true, true, true, "AB12"},
  };
  for (const Case& c : cases) {
    // Only the characters and the two polarity flags change from case to case; the font list and
    // the two special characters set at the top of the test stay in force.
    r.v->SetCharacters(1, c.allowed);
    r.v->Slot(1, std::string("\"negative\":") + ocrtest::OnOff(c.negative) + ",\"both_positive_negative\":" +
                     ocrtest::OnOff(c.both));
    Output out;
    // Starts as the opposite of the expected value, so the check below passes only if the call
    // really wrote it.
    bool lastNegative = true;
    const bool ok = r.reader->StartForOCRG2(line->image, VirtualArray<const StringLine>{&line->line, 1}, 1, false,
                                            lastNegative, &out.details, out.stack);
    ASSERT_EQ(ok, c.ok) << c.allowed << c.negative;
    if (!ok) continue;
    EXPECT_EQ(out.Text(), c.want);
    EXPECT_FALSE(lastNegative);
    ASSERT_EQ(out.details.Count(), 4u);
    for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(out.details[k].character, c.want[k]);
    if (c.want[2] == '?') {
      // One above the 39320 that the first test requires real readings to exceed, so a character
      // that was not recognised still passes that limit, with a fixed value in place of a measured
      // one.
      EXPECT_EQ(out.details[2].correlation, 39321);
    }
  }
  // Two lines with insert_space: the space character between them, no detail entry for it.
  r.v->SetCharacters(1, "0123456789ABCDEF");
  // Names only two members: the space character 95 set at the top is what puts '_' between the
  // lines.
  r.v->Slot(1, R"("negative":false,"insert_space":true)");
  auto a = std::make_unique<RenderedLine>();
  auto b = std::make_unique<RenderedLine>();
  a->scene.corners = b->scene.corners = line->scene.corners;
  MakeLine(*a, 0, 2);
  MakeLine(*b, 2, 4);
  const StringLine two[] = {a->line, b->line};
  Output out;
  bool lastNegative = true;
  ASSERT_TRUE(r.reader->StartForOCRG2(line->image, VirtualArray<const StringLine>{two, 2}, 8, false, lastNegative,
                                      &out.details, out.stack) == false);  // slot 8 is slot 7: no characters set
  ASSERT_TRUE(r.reader->StartForOCRG2(line->image, VirtualArray<const StringLine>{two, 2}, 1, false, lastNegative,
                                      &out.details, out.stack));
  EXPECT_EQ(out.Text(), "AB_12");
  ASSERT_EQ(out.details.Count(), 4u);
  for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(out.details[k].character, "AB12"[k]);
}

TEST(StringReaderTest, LinesCutByTheFrameReadNothingOutsideIt) {
  Reader r;
  auto line = Render("OCR_B", "AB12CD", 30);
  // Crop views of the frame that cut the line at each edge: the pixels outside are not in the view.
  const int w = line->scene.frame.width, h = line->scene.frame.height;
  const auto& first = line->scene.corners[0];
  const auto& last = line->scene.corners[5];
  struct Crop {
    int x0, y0, x1, y1;
  };
  const int midX = static_cast<int>((first[0].x + last[1].x) / 2), midY = static_cast<int>((first[0].y + first[3].y) / 2);
  // In turn these cut away the left half, the right half, the top, the bottom, the top left and
  // the bottom right. The vertical cuts pass through the middle of the text and the horizontal
  // ones through the middle of the characters.
  const Crop crops[] = {{midX, 0, w, h}, {0, 0, midX, h}, {0, midY, w, h}, {0, 0, w, midY}, {midX, midY, w, h},
                        {0, 0, midX, midY}};
  for (const Crop& c : crops) {
    const int cw = c.x1 - c.x0, ch = c.y1 - c.y0;
    // Holds exactly the pixels of the crop, so a read past its edge leaves the allocation, where a
    // memory checker can see it, and does not land on neighbouring pixels of the full frame.
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(cw) * ch);
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) pixels[static_cast<std::size_t>(y) * cw + x] = line->scene.frame.At(c.x0 + x, c.y0 + y);
    GrayImage image{static_cast<unsigned>(cw), static_cast<unsigned>(ch), static_cast<unsigned>(cw), pixels.data(), nullptr};
    std::vector<Point> centres = line->centres;
    // Moves the positions into the crop's own coordinates. Those cut away become negative or reach
    // past the width or height, which is the input this test is about.
    for (Point& p : centres) p = Point{p.x - c.x0, p.y - c.y0};
    StringLine l = line->line;
    // The copied line still points to the uncropped centres, so it has to be turned to the shifted
    // ones; its flags and counts stay as they were.
    l.centres = centres.data();
    l.start = Point{l.start.x - c.x0, l.start.y - c.y0};
    l.end = Point{l.end.x - c.x0, l.end.y - c.y0};
    Output out;
    int winner = -1;
    EXPECT_FALSE(ReadLines(r, image, {l}, {kOcrB, 1}, out, winner)) << c.x0 << " " << c.y0;
  }
}

}  // namespace
}  // namespace string_reader_test
}  // namespace DEC2DZarn

namespace DEC2DZarn {
namespace string_reader_test {
namespace {

// A cheque line with E-13B symbols at block positions: the digits traced, each symbol fitted in the
// gap before the next cell (the first one before the line's first digit) and read from its bare
// region by the one font that reads blocks; a candidate that cannot read blocks dies there.
TEST(StringReaderTest, E13BSymbolsAtBlockPositions) {
  Reader r;
  const std::string text = "t0123t456a78o9d0";
  auto line = Render("E_13B", text, 30);
  // Digits sort before 'a' in ASCII, so this marks exactly the lower-case letters that stand for
  // symbols. The line already points to this vector, so writing in place is enough.
  for (unsigned i = 0; i < text.size(); ++i) line->flags[i] = text[i] >= 'a' ? 1 : 0;
  // MakeLine counted all 16 positions as characters. Five of them (t, t, a, o, d) are blocks,
  // which leaves 11 digits; the two counts together must still equal centreCount.
  line->line.characterCount = 11;
  line->line.blockCount = 5;
  const std::int32_t kinds[] = {5};
  const StringReader::FontFormat formats[] = {{Enum::E_13B, {kinds, 1}}, {Enum::OCR_B, {kinds, 1}}};
  Output out;
  int winner = -1;
  ASSERT_TRUE(r.reader->Start(line->image, VirtualArray<const StringLine>{&line->line, 1},
                              VirtualArray<const StringReader::FontFormat>{formats, 2}, false, &out.details, out.stack,
                              winner, false));
  EXPECT_EQ(out.Text(), text);
  EXPECT_EQ(winner, 0);
  // Unlike a space, a symbol is a character that was read, so each of the 16 positions has its
  // entry.
  EXPECT_EQ(out.details.Count(), text.size());
  // Alone, OCR-B cannot read the symbols: the line fails.
  EXPECT_FALSE(r.reader->Start(line->image, VirtualArray<const StringLine>{&line->line, 1},
                               VirtualArray<const StringReader::FontFormat>{formats + 1, 1}, false, &out.details,
                               out.stack, winner, false));
}

}  // namespace
}  // namespace string_reader_test
}  // namespace DEC2DZarn
