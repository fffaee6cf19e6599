// The common line reader on rendered OCR-B lines: the driving-licence number, the personal number
// in three groups and the free line's cells.
#include "ocr/common_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reader_fixture.h"

namespace DEC2DZarn {
namespace common_line_reader_test {
namespace {

using readertest::Image;
using readertest::Lines;
using readertest::Reading;
using readertest::Render;

struct Common {
  Reading reading;
  std::unique_ptr<CommonLineTextReader> reader =
      std::make_unique<CommonLineTextReader>(reading.scratch, *reading.strings, ocrtest::Settings().commonLine);
  // The driving licence, the personal number and the free line in OCR-B of any length up to 200.
  Common() {
    Read("japan_drivers_license", true);
    Read("japan_my_number", true);
    Read("japan_street_address_code", false);
    FreeLine(true);
    ocrtest::Set(R"("data_edit_programming":{"free_line_ocr":{"font":"OCR_B"}})");
    FreeLineLength(R"("fix":[],"range":{"min":0,"max":200})");
  }
  static void Read(const char* key, bool on) {
    ocrtest::Set(std::string(R"("read":{")") + key + "\":" + ocrtest::OnOff(on) + "}");
  }
  static void FreeLine(bool on) {
    ocrtest::Set(std::string(R"("data_edit_programming":{"free_line_ocr":{"enable":)") + ocrtest::OnOff(on) + "}}");
  }
  static void FreeLineLength(const std::string& members) {
    ocrtest::Set(R"("data_edit_programming":{"free_line_ocr":{"fixed_length":{)" + members + "}}}");
  }
};

std::string Data(const DecodedLabel& label) { return std::string(label.data, label.DataLength()); }

TEST(CommonLineReaderTest, DrivingLicenceEleventhDigitChecked) {
  struct Case {
    const char* number;
    bool read;
  };
  // Weights 5,4,3,2,7,6,5,4,3,2 over 1234567890: 195, (11 - 195 mod 11) mod 10 = 3.
  const Case cases[] = {{"123456789035", true}, {"123456789030", true}, {"123456789045", false}, {"12345678903", false}};
  for (const Case& c : cases) {
    Common t;
    testkit::TextScene scene = Render(c.number, 20);
    ASSERT_TRUE(scene.ok) << scene.error;
    Lines lines(scene, {{0u, static_cast<unsigned>(std::string(c.number).size())}});
    DecodedLabel label;
    ASSERT_EQ(t.reader->StartForJapaneseDrivingLicense(Image(scene.frame), lines.lines[0], false, label), c.read)
        << c.number << " -> " << Data(label);
    if (c.read) {
      EXPECT_EQ(Data(label), c.number);
      EXPECT_EQ(static_cast<int>(label.identifier.symbology), 49);
    }
    t.Read("japan_drivers_license", false);
    EXPECT_FALSE(t.reader->StartForJapaneseDrivingLicense(Image(scene.frame), lines.lines[0], false, label));
  }
}

TEST(CommonLineReaderTest, PersonalNumberOfThreeGroups) {
  Common t;
  testkit::TextScene scene = Render("1234 5678 90123", 20);
  ASSERT_TRUE(scene.ok) << scene.error;
  Lines four(scene, {{0u, 4u}, {4u, 4u}, {8u, 4u}});
  Lines five(scene, {{0u, 4u}, {4u, 4u}, {8u, 5u}});
  DecodedLabel label;
  const GrayImage image = Image(scene.frame);
  ASSERT_TRUE(t.reader->StartForJapanesePrivateNumber(image, four.lines[0], four.lines[1], four.lines[2], false, label));
  EXPECT_EQ(Data(label), "1234 5678 9012");
  EXPECT_EQ(static_cast<int>(label.identifier.symbology), 50);
  EXPECT_FALSE(t.reader->StartForJapanesePrivateNumber(image, five.lines[0], five.lines[1], five.lines[2], false, label));
}

TEST(CommonLineReaderTest, FreeLineCells) {
  Common t;
  testkit::TextScene scene = Render("AB12 C3", 22);
  ASSERT_TRUE(scene.ok) << scene.error;
  Lines lines(scene, {{0u, 4u}, {4u, 2u}});
  DecodedLabel label;
  const GrayImage image = Image(scene.frame);
  const VirtualArray<const StringLine> both{lines.lines.data(), 2};
  ASSERT_TRUE(t.reader->Start(image, both, false, label)) << Data(label);
  const std::string d = Data(label);
  // Room on both sides inside the frame: no edge markers; one blank cell between the segments.
  ASSERT_EQ(d.size(), 3u * 7) << d;
  EXPECT_EQ(d[2], 'A');
  EXPECT_EQ(d[5], 'B');
  EXPECT_EQ(d[6], '1');  // the numeric reading of '1'
  EXPECT_EQ(d.substr(12, 3), "   ");
  EXPECT_EQ(d[17], 'C');
  EXPECT_EQ(static_cast<int>(label.identifier.symbology), 51);
  // The cell count against the fixed length.
  t.FreeLineLength(R"("fix":[6])");
  EXPECT_FALSE(t.reader->Start(image, both, false, label));
  t.FreeLineLength(R"("fix":[7])");
  EXPECT_TRUE(t.reader->Start(image, both, false, label));
  t.FreeLine(false);
  EXPECT_FALSE(t.reader->Start(image, both, false, label));
}

// Free lines over textures and bars: positions the unrestricted reading leaves unread, or one shape
// repeated (rings read as O and 0, bars as 1), are no text; printed lines are, '\' cells and
// repeated digits among others included. Cells given by their unrestricted readings ('\' unread,
// '_' a blank cell, '|' an edge marker).
TEST(CommonLineReaderTest, FreeLineOfTextureIsNoText) {
  struct Case {
    const char* main;
    bool text;
  };
  const Case cases[] = {
      {"9784872348880", true}, {"AB12_C3", true},   {"12\\4507800", true}, {"|00011|", true},
      {"OOO67", true},         {"OOOOOO", false},   {"QQQQ_QQQ", false},     {"0OOOOO", false},
      {"1OOOOOOM", false},     {"\\\\", false}, {"\\\\0\\", false},   {"12", true},
      {"|_|", false},
  };
  for (const Case& c : cases) {
    char storage[192];
    auto cells = StackInterface<char>::Over(storage, 192);
    for (const char* p = c.main; *p != '\0'; ++p) {
      if (*p == '_') {
        for (char b : {' ', ' ', ' '}) cells.Push(b);
      } else if (*p == '|') {
        for (char b : {'\\', '\\', '\0'}) cells.Push(b);
      } else {
        // The numeric and alphabet readings do not count: rings read as 0 and O in them too.
        for (char b : {'0', 'O', *p}) cells.Push(b);
      }
    }
    EXPECT_EQ(CommonLineTextReader::FreeLineLooksLikeText(cells), c.text) << c.main;
  }
}

// Bars of a bar code read as a street-address group ("[11]", "[00]"): digits far narrower than they
// are tall, of unequal heights, or cells running into each other, are no characters; printed digits are.
TEST(CommonLineReaderTest, StreetAddressDigitsAreNoBars) {
  struct Piece {
    char c;
    int first, last, height;  // along the line and across it, pixels
  };
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    bool characters;
  };
  const Case cases[] = {
      {"printed", {{'[', 0, 4, 22}, {'1', 8, 14, 20}, {'2', 18, 28, 20}, {'3', 32, 42, 20}, {']', 46, 50, 22}}, true},
      {"bars as ones", {{'1', 0, 15, 169}, {'1', 17, 25, 168}}, false},
      {"bars as zeros", {{'0', 0, 19, 131}, {'0', 22, 47, 129}}, false},
      {"touching", {{'1', 0, 6, 20}, {'2', 6, 16, 20}}, false},
      {"thin one", {{'1', 0, 3, 20}, {'4', 8, 18, 20}}, true},
      // Pieces of a damaged Han Xin symbol's modules between two finder corners read as "[70]".
      {"two heights", {{'7', 0, 10, 12}, {'0', 13, 20, 9}}, false},
      {"a pixel apart", {{'7', 0, 10, 12}, {'0', 13, 20, 11}}, true},
  };
  for (bool vertical : {false, true}) {
    for (const Case& c : cases) {
      char text[16];
      CharacterOptionalData storage[16];
      auto t = StackInterface<char>::Over(text, 16);
      auto cells = StackInterface<CharacterOptionalData>::Over(storage, 16);
      for (const Piece& p : c.pieces) {
        CharacterOptionalData d{};
        const int top = 100 - p.height / 2, bottom = top + p.height;
        const Point corners[4] = {{p.first, top}, {p.last, top}, {p.last, bottom}, {p.first, bottom}};
        for (int k = 0; k < 4; ++k) d.corners[k] = vertical ? Point{corners[k].y, corners[k].x} : corners[k];
        d.width = vertical ? p.height : p.last - p.first;
        d.height = vertical ? p.last - p.first : p.height;
        d.character = p.c;
        t.Push(p.c);
        cells.Push(d);
      }
      EXPECT_EQ(CommonLineTextReader::DigitCellsAreCharacters(vertical, t, cells), c.characters)
          << c.name << (vertical ? " vertical" : "");
    }
  }
}

TEST(CommonLineReaderTest, StreetAddressCodeInBrackets) {
  Common t;
  t.Read("japan_street_address_code", true);
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "MS_MINCHO";
  o.text = "[12345 6789 012]";
  o.height = 22;
  o.pitch = 0.9;
  o.scene.blur = 0.6;
  o.scene.noise = 4;
  testkit::TextScene scene = testkit::RenderText(o);
  ASSERT_TRUE(scene.ok) << scene.error;
  Lines three(scene, {{0u, 6u}, {6u, 4u}, {10u, 4u}});
  Lines two(scene, {{0u, 6u}, {6u, 4u}});
  DecodedLabel label;
  const GrayImage image = Image(scene.frame);
  ASSERT_TRUE(t.reader->StartForJapaneseStreetAddressCode(image, VirtualArray<const StringLine>{three.lines.data(), 3},
                                                          false, label))
      << Data(label);
  EXPECT_EQ(Data(label), "[12345 6789 012]");
  EXPECT_EQ(static_cast<int>(label.identifier.symbology), 52);
  // Two segments: the second must hold five positions (four digits and the bracket); this one has four.
  EXPECT_FALSE(t.reader->StartForJapaneseStreetAddressCode(image, VirtualArray<const StringLine>{two.lines.data(), 2},
                                                           false, label));
  t.Read("japan_street_address_code", false);
  EXPECT_FALSE(t.reader->StartForJapaneseStreetAddressCode(image, VirtualArray<const StringLine>{three.lines.data(), 3},
                                                           false, label));
}

}  // namespace
}  // namespace common_line_reader_test
}  // namespace DEC2DZarn
