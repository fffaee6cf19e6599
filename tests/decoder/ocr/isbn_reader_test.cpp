// The ISBN line reader on rendered OCR-B lines cut into the segments the line search reports.
#include "ocr/isbn_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reader_fixture.h"

namespace DEC2DZarn {
namespace isbn_reader_test {
namespace {

using readertest::Image;
using readertest::Lines;
using readertest::Reading;
using readertest::Render;

// Checks what the reader accepts, the text it returns and the symbology it reports, without
// running the real line search. Each case renders a printed line, lets Runs cut the same text into
// segments, wraps both in Lines and passes them to Start or StartForJPN. The read switches live in
// settings shared by the tests, so constructing this fixture turns both on again, whatever an
// earlier case left behind.
struct Isbn {
  Reading reading;
  char tables[ISBNLineReader::kTableBytes];
  // Built from reading and tables, so it has to stay declared after both.
  ISBNLineReader reader{*reading.strings, ocrtest::Settings().isbn, tables};
  Isbn() {
    ReadIsbn(true);
    ReadJapanBook(true);
  }
  // Set takes a bare member with no outer braces, here "read":{"isbn":...}.
  static void ReadIsbn(bool on) { ocrtest::Set(std::string(R"("read":{"isbn":)") + ocrtest::OnOff(on) + "}"); }
  static void ReadJapanBook(bool on) {
    ocrtest::Set(std::string(R"("read":{"japan_book_kind_and_price":)") + ocrtest::OnOff(on) + "}");
  }
};

std::string Data(const DecodedLabel& label) { return std::string(label.data, label.DataLength()); }

// Segments of a printed line: runs of the text between the characters listed as gaps.
std::vector<std::pair<unsigned, unsigned>> Runs(const std::string& text, const std::string& gaps) {
  std::vector<std::pair<unsigned, unsigned>> runs;
  unsigned box = 0, start = 0, count = 0;
  for (char c : text) {
    if (c == ' ') {  // no box, always a gap
      if (count > 0) runs.emplace_back(start, count);
      count = 0;
      start = box;
      continue;
    }
    if (gaps.find(c) != std::string::npos) {
      // Neighbouring gaps, or a gap at the start, must not produce an empty run.
      if (count > 0) runs.emplace_back(start, count);
      count = 0;
      start = ++box;
      continue;
    }
    ++count;
    ++box;
  }
  // The last run has no gap after it to close it.
  if (count > 0) runs.emplace_back(start, count);
  return runs;
}

TEST(IsbnReaderTest, SegmentsJoinedAndChecked) {
  struct Case {
    const char* printed;
    const char* gaps;  // characters the line search passes over between segments
    bool read;
    const char* want;
  };
  // For the ten-digit number the weighted sum is 119, and check digit 2 makes it 121 = 11 x 11,
  // while 3 gives 122. For the thirteen-digit one, 82 + 8 = 90 is a multiple of 10 and 82 + 9 is
  // not.
  const Case cases[] = {
      {"ISBN4-10-109205-2", "-", true, "ISBN4-10-109205-2"},        // 14 characters wanted
      {"ISBN4-10-109205-2 C0093", "- ", true, "ISBN4-10-109205-2"},  // the classification is not read
      {"ISBN4-10-109205-2 C0093", " ", true, "ISBN4-10-109205-2"},   // hyphens inside segments
      {"ISBN978-4-10-109205-8", "-", true, "ISBN978-4-10-109205-8"},
      {"ISBN4-10-109205-3", "-", false, ""},                       // wrong check digit
      {"ISBN4101092052", "", false, ""},                           // no hyphens
      {"ISBN978-4-10-109205-9", "-", false, ""},
  };
  for (const Case& c : cases) {
    Isbn t;
    testkit::TextScene scene = Render(c.printed, 18);
    ASSERT_TRUE(scene.ok) << scene.error;
    Lines lines(scene, Runs(c.printed, c.gaps));
    DecodedLabel label;
    const bool read = t.reader.Start(Image(scene.frame), lines.Stack(), false, label);
    EXPECT_EQ(read, c.read) << c.printed << " -> " << Data(label);
    // A wrong verdict is already reported above, so the label is compared only after an expected
    // read.
    if (!c.read || !read) continue;
    EXPECT_EQ(Data(label), c.want) << c.printed;
    EXPECT_EQ(static_cast<int>(label.identifier.symbology), 47);
    // One pitch beyond the line on each side.
    EXPECT_LT(label.region.corner[0].y, scene.corners[0][0].y);
    EXPECT_GT(label.region.corner[3].y, scene.corners[0][3].y);
  }
}

TEST(IsbnReaderTest, SwitchesAndEmptyInput) {
  Isbn t;
  testkit::TextScene scene = Render("ISBN4-10-109205-2", 18);
  Lines lines(scene, Runs("ISBN4-10-109205-2", "-"));
  DecodedLabel label;
  t.ReadIsbn(false);
  EXPECT_FALSE(t.reader.Start(Image(scene.frame), lines.Stack(), false, label));
  // Back on, so that the refusal below comes from the empty stack and not from the switch.
  t.ReadIsbn(true);
  StringLine none[1];
  auto empty = StackInterface<StringLine>::Over(none, 1);
  EXPECT_FALSE(t.reader.Start(Image(scene.frame), empty, false, label));
  EXPECT_FALSE(t.reader.StartForJPN(Image(scene.frame), empty, false, label));
}

TEST(IsbnReaderTest, ClassificationAndPrice) {
  struct Case {
    const char* printed;
    bool read;
    const char* want;
  };
  const Case cases[] = {
      {"C0093 P1500E", true, "C0093 P1500E"},
      {"C0093 P1500F", false, ""},  // a price not ending in 'E'
      {"C009 P1500E", false, ""},   // a short classification
      {"D0093 P1500E", false, ""},
  };
  for (const Case& c : cases) {
    Isbn t;
    testkit::TextScene scene = Render(c.printed, 18);
    ASSERT_TRUE(scene.ok) << scene.error;
    // The space takes no box, so "C0093 P1500E" becomes (0,5) and (5,6).
    Lines lines(scene, Runs(c.printed, " "));
    DecodedLabel label;
    const bool read = t.reader.StartForJPN(Image(scene.frame), lines.Stack(), false, label);
    EXPECT_EQ(read, c.read) << c.printed << " -> " << Data(label);
    if (read && c.read) {
      EXPECT_EQ(Data(label), c.want);
      EXPECT_EQ(static_cast<int>(label.identifier.symbology), 48);
    }
    // The first row was just read from these same lines, so its refusal now can only come from the
    // switch.
    t.ReadJapanBook(false);
    EXPECT_FALSE(t.reader.StartForJPN(Image(scene.frame), lines.Stack(), false, label));
  }
}

}  // namespace
}  // namespace isbn_reader_test
}  // namespace DEC2DZarn
