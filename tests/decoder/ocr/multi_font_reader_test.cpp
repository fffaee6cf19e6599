// The multi-font line reader: alone on built lines (candidates, threshold, lengths, suffix, filter
// correction, identifiers, blocks) and through the decode entry with the line searcher and the
// reader in the code searcher's slots.
#include "ocr/multi_font_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/dec2d_api.h"
#include "engine/two_dimension_decoder.h"
#include "ocr/string_line_searcher.h"
#include "settings_route.h"
#include "support/alloc_counter.h"
#include "support/text.h"

namespace DEC2DZarn {
namespace multi_font_reader_test {
namespace {

using zarn_configuration::configuration::font::Enum;

// The OCR settings through the settings record. The tests start from every font off and without
// kinds, any length up to 64, the multi-line lists empty, accuracy, suffixes and filters off and no
// spaces inserted; each changes them with a set command.
struct Values {
  const OcrSettings& ocr = ocrtest::Settings().ocr;
  const OcrG2SlotSettings& slots = ocrtest::Settings().ocrG2Slots;
  static constexpr const char* kFonts[6] = {"ocrb", "ocra", "ms_gothic", "ms_mincho", "e13b", "dynamic_font"};
  static constexpr const char* kLines[4] = {"first_line", "second_line", "third_line", "fourth_line"};
  Values() {
    for (unsigned i = 0; i < 6; ++i) {
      Read(i, false);
      Kinds(i, "[]");
      Length(i, R"("fix":[],"range":{"min":0,"max":64})");
    }
    for (unsigned i = 0; i < 4; ++i) {
      LineKinds(i, "[]");
      LineLength(i, R"("fix":[],"range":{"min":0,"max":64})");
    }
    Ocr(R"("dynamic_font_list":[],"inserting_space":false,"enable_accuracy_rate":0,"middle_accuracy_threshold":0,)"
        R"("high_accuracy_threshold":0,"show_character_region":false,"show_all_accuracy":false,)"
        R"("show_max_min_accuracy":false)");
    for (const char* f : {"black_bold", "white_bold", "moving_average"}) Filter(f, 0, 0, 0, 0);
  }
  static void Read(unsigned font, bool on) {
    ocrtest::Set(std::string(R"("read":{")") + kFonts[font] + "\":" + ocrtest::OnOff(on) + "}");
  }
  static void Kinds(unsigned font, const std::string& list) {
    Ocr(std::string(R"("character_kind":{")") + kFonts[font] + "\":" + list + "}");
  }
  static void Length(unsigned font, const std::string& members) {
    ocrtest::Set(std::string(R"("fixed_length":{")") + kFonts[font] + "\":{" + members + "}}");
  }
  static void LineKinds(unsigned line, const std::string& list) {
    Ocr(std::string(R"("character_kind":{")") + kLines[line] + "\":" + list + "}");
  }
  static void LineLength(unsigned line, const std::string& members) {
    ocrtest::Set(std::string(R"("fixed_length":{"multi_line_ocr":{")") + kLines[line] + "\":{" + members + "}}}");
  }
  // Members of /code/ocr.
  static void Ocr(const std::string& members) { ocrtest::Set(R"("code":{"ocr":{)" + members + "}}"); }
  static void Filter(const char* filter, int enable, int priority, int x, int y) {
    ocrtest::Set(std::string(R"("detail_of_decoder":{"filters":{")") + filter + "\":{\"enable\":" +
                 ocrtest::OnOff(enable != 0) + ",\"priority\":" + std::to_string(priority) +
                 ",\"diameter_x\":" + std::to_string(x) + ",\"diameter_y\":" + std::to_string(y) + "}}}");
  }
};

// The reader's parts over a work area of their own.
struct Parts {
  std::unique_ptr<Values> v = std::make_unique<Values>();
  std::unique_ptr<FontList> fonts = std::make_unique<FontList>(v->ocr, v->slots);
  std::vector<unsigned char> area = std::vector<unsigned char>(200000);
  SharedMemoryDistributor scratch = SharedMemoryDistributor::Over(VirtualArray<unsigned char>{area.data(), 200000});
  std::unique_ptr<StringReader> strings = std::make_unique<StringReader>(scratch, v->ocr, v->slots, *fonts);
  std::unique_ptr<MultiFontLineReader> reader = std::make_unique<MultiFontLineReader>(scratch, *strings, v->ocr);
};

CharacterOptionalData Record(int correlation, int x0, int y0, int x1, int y1) {
  CharacterOptionalData d{};
  d.correlation = correlation;
  d.corners[0] = Point{x0, y0};
  d.corners[1] = Point{x1, y0};
  d.corners[2] = Point{x1, y1};
  d.corners[3] = Point{x0, y1};
  return d;
}

std::string Data(const DecodedLabel& label) { return std::string(label.data, label.DataLength()); }

TEST(MultiFontReaderTest, CandidatesInFontOrderWithTheirKinds) {
  Parts p;
  p.v->Read(4, true);  // E-13B alone, no kinds: NUMERIC_SIGN
  StringReader::FontFormat storage[41];
  auto stack = StackInterface<StringReader::FontFormat>::Over(storage, 41);
  ASSERT_TRUE(p.reader->CalcFontsStack(false, stack));
  ASSERT_EQ(stack.Count(), 1u);
  EXPECT_EQ(stack[0].font, 4u);
  ASSERT_EQ(stack[0].kinds.count, 1u);
  EXPECT_EQ(stack[0].kinds[0], 5);
  // All on: 0..4 then the dynamic font; own kinds, or the first line's for a block.
  for (unsigned i = 0; i < 6; ++i) p.v->Read(i, true);
  p.v->Kinds(1, R"(["NUMERIC","ALPHABET"])");
  p.v->LineKinds(0, R"(["ALPHABET_NUMERIC_SIGN"])");
  stack.Clear();
  ASSERT_TRUE(p.reader->CalcFontsStack(false, stack));
  ASSERT_EQ(stack.Count(), 6u);
  const unsigned fonts[] = {0, 1, 2, 3, 4, 40};
  for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(stack[i].font, fonts[i]);
  EXPECT_EQ(stack[1].kinds.count, 2u);
  EXPECT_EQ(stack[0].kinds[0], 3);
  stack.Clear();
  ASSERT_TRUE(p.reader->CalcFontsStack(true, stack));
  for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(stack[i].kinds[0], 7);
  ASSERT_TRUE(p.reader->CalcAnotherFontsStack(1, stack));
  for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(stack[i].kinds[0], 3);  // the second line's list is empty
  EXPECT_FALSE(p.reader->CalcAnotherFontsStack(4, stack));
  for (unsigned i = 0; i < 6; ++i) p.v->Read(i, false);
  stack.Clear();
  EXPECT_FALSE(p.reader->CalcFontsStack(false, stack));
}

TEST(MultiFontReaderTest, AccuracyThresholdChoice) {
  Parts p;
  struct Case {
    std::uint8_t rate, middle, high;
    unsigned want;
  };
  const Case cases[] = {{0, 80, 60, 0}, {1, 80, 60, 80u * 65535 / 100}, {2, 80, 60, 80u * 65535 / 100},
                        {2, 60, 80, 80u * 65535 / 100}, {1, 60, 80, 39321}, {7, 60, 60, 39321}};
  for (const Case& c : cases) {
    p.v->Ocr("\"enable_accuracy_rate\":" + std::to_string(c.rate) + ",\"middle_accuracy_threshold\":" +
             std::to_string(c.middle) + ",\"high_accuracy_threshold\":" + std::to_string(c.high));
    EXPECT_EQ(p.reader->AccuracyThreshold(), c.want) << int(c.rate) << " " << int(c.middle) << " " << int(c.high);
  }
}

TEST(MultiFontReaderTest, SuffixesByteExact) {
  Parts p;
  CharacterOptionalData storage[4];
  auto records = StackInterface<CharacterOptionalData>::Over(storage, 4);
  records.Push(Record(65535, 12, 34, 56, 78));
  records.Push(Record(39321, 1, 2, 3, 4));
  struct Case {
    std::uint8_t region, all, maxMin;
    bool empty;
    const char* want;
  };
  const Case cases[] = {
      {1, 0, 0, false, "\n012/034:056/034:056/078:012/078\n001/002:003/002:003/004:001/004"},
      {0, 1, 0, false, ":100:060"},
      {0, 0, 1, false, ":100:060"},
      {0, 1, 1, false, ":100:060"},
      {0, 0, 1, true, ":000:100"},
      {0, 0, 0, false, ""},
      {1, 0, 1, false, "\n012/034:056/034:056/078:012/078\n001/002:003/002:003/004:001/004:100:060"},
  };
  for (const Case& c : cases) {
    p.v->Ocr(std::string("\"show_character_region\":") + ocrtest::OnOff(c.region != 0) + ",\"show_all_accuracy\":" +
             ocrtest::OnOff(c.all != 0) + ",\"show_max_min_accuracy\":" + ocrtest::OnOff(c.maxMin != 0));
    DecodedLabel label;
    CharacterOptionalData none[1];
    auto empty = StackInterface<CharacterOptionalData>::Over(none, 1);
    p.reader->AddSuffix(c.empty ? empty : records, label);
    EXPECT_EQ(Data(label), c.want);
  }
  // Writing stops at the label's capacity.
  p.v->Ocr(R"("show_character_region":true)");
  DecodedLabel full;
  while (full.Append('x')) {
  }
  p.reader->AddSuffix(records, full);
  EXPECT_EQ(full.DataLength(), DecodedLabel::kDataCapacity);
}

TEST(MultiFontReaderTest, FilterCorrectionOfTheCorners) {
  Parts p;
  // Black bold priority 2, diameters 4 and 6; white bold priority 1, diameters 2 and 2.
  p.v->Filter("black_bold", 1, 2, 4, 6);
  p.v->Filter("white_bold", 1, 1, 2, 2);
  CharacterOptionalData storage[1];
  auto records = StackInterface<CharacterOptionalData>::Over(storage, 1);
  records.Push(Record(0, 10, 10, 20, 20));
  p.reader->AddFiltersOffsetRegion(records);
  EXPECT_EQ(records[0].corners[0], (Point{12, 13}));
  EXPECT_EQ(records[0].corners[1], (Point{21, 13}));
  EXPECT_EQ(records[0].corners[2], (Point{21, 21}));
  EXPECT_EQ(records[0].corners[3], (Point{12, 21}));
  // With a moving average of 3 x 5 on top, and white bold winning the priority.
  p.v->Filter("white_bold", 1, 3, 2, 2);
  p.v->Filter("moving_average", 1, 0, 3, 5);
  records[0] = Record(0, 10, 10, 20, 20);
  p.reader->AddFiltersOffsetRegion(records);
  EXPECT_EQ(records[0].corners[0], (Point{12, 13}));  // (1 + 1, 2 + 1)
  EXPECT_EQ(records[0].corners[2], (Point{23, 25}));  // (1 + 2, 2 + 3)
}

TEST(MultiFontReaderTest, IdentifiersByWinningFont) {
  const struct {
    unsigned font;
    int symbology;
  } cases[] = {{0, 53}, {1, 54}, {2, 55}, {3, 56}, {4, 57}, {40, 57}};
  for (const auto& c : cases) {
    DecodedLabel label;
    MultiFontLineReader::SetSymbologyIdentifier(c.font, label);
    EXPECT_EQ(static_cast<int>(label.identifier.symbology), c.symbology);
    char aim[8] = {};
    label.identifier.GetAIMIdentifier(aim, sizeof aim);
    EXPECT_STREQ(aim, "]X0");
    EXPECT_EQ(label.identifier.GetZarnIdentifier(), 'z');
  }
}

// Tiles of L shapes read as MS Mincho "2222..." when MS Gothic was on too, rings as "0000...", bar
// stubs as "111111": a line of one character six times or more is no text line; fewer alike (a
// printed "0000"), or a line with another character, may be.
TEST(MultiFontReaderTest, OneCharacterOverAndOverIsNoLine) {
  const struct {
    const char* text;
    bool repeated;
  } cases[] = {{"22222222222222222222222", true}, {"111 111", true},   {"000000", true},
               {"00000", false},                 {"2222222223", false}, {"0120 0000", false},
               {"", false}};
  for (const auto& c : cases) {
    char storage[32];
    auto text = StackInterface<char>::Over(storage, 32);
    for (const char* p = c.text; *p != 0; ++p) text.Push(*p);
    EXPECT_EQ(MultiFontLineReader::OneCharacterRepeated(text), c.repeated) << '"' << c.text << '"';
  }
}

TEST(MultiFontReaderTest, CombineStopsAtAFullTable) {
  char t[3] = {'a', 'b', 'c'};
  auto text = StackInterface<char>::Over(t, 3);
  text.Push('a');
  text.Push('b');
  CharacterOptionalData r[2];
  auto records = StackInterface<CharacterOptionalData>::Over(r, 2);
  records.Push(Record(1, 0, 0, 1, 1));
  char d[2];
  auto data = StackInterface<char>::Over(d, 2);
  CharacterOptionalData c[1];
  auto combined = StackInterface<CharacterOptionalData>::Over(c, 1);
  EXPECT_TRUE(MultiFontLineReader::CombineData(text, records, data, combined));
  EXPECT_FALSE(MultiFontLineReader::CombineData(text, records, data, combined));
}

// The whole road: the handle's code search finds the line, the line searcher delivers it and the
// multi-font reader, in the searcher's slots, reads it. The readers' tables come from the handle's
// scratch area as the add-on takes them.
struct Road {
  std::unique_ptr<TwoDimensionDecoder> decoder;
  std::unique_ptr<Values> v = std::make_unique<Values>();
  std::unique_ptr<FontList> fonts = std::make_unique<FontList>(v->ocr, v->slots);
  std::unique_ptr<ClassicStringLineSearcher> lines;
  std::unique_ptr<StringReader> strings;
  std::unique_ptr<MultiFontLineReader> reader;
  std::vector<std::string> read;
  std::vector<int> symbologies;

  static bool Collect(void* context, const tagDecodedLabel*) {
    Road& r = *static_cast<Road*>(context);
    r.read.push_back(Data(r.decoder->label));
    r.symbologies.push_back(static_cast<int>(r.decoder->label.identifier.symbology));
    return true;
  }

  Road() {
    Values::Ocr(R"("line_count":1,"enable_long_space":false)");
    decoder = std::make_unique<TwoDimensionDecoder>(&ocrtest::Record());
    SharedMemoryDistributor scratch =
        SharedMemoryDistributor::Over(VirtualArray<unsigned char>{decoder->scratch, TwoDimensionDecoder::kScratchSize});
    strings = std::make_unique<StringReader>(scratch, v->ocr, v->slots, *fonts);
    reader = std::make_unique<MultiFontLineReader>(scratch, *strings, v->ocr);
    lines = std::make_unique<ClassicStringLineSearcher>(ocrtest::Settings().commonLine, v->ocr);
    decoder->codeSearcher.readers.lineSearcher = lines.get();
    decoder->codeSearcher.readers.multiFont = reader.get();
    DEC2D_ImplementFormatter(decoder.get(), this, 0, 0, Collect);
  }
  // Turns a classic font on (the search and the reader read the one switch).
  void Enable(unsigned font) { v->Read(font == 40 ? 5 : font, true); }
  bool Read(testkit::TextScene& scene) {
    read.clear();
    symbologies.clear();
    DEC2D_Main(decoder.get(), static_cast<unsigned>(scene.frame.width), static_cast<unsigned>(scene.frame.height - 1),
               static_cast<unsigned>(scene.frame.width), scene.frame.pixels.data(), nullptr);
    return !read.empty();
  }
};

testkit::TextScene Scene(const std::string& table, const std::string& text, double height, bool invert = false,
                         double angle = 0) {
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = table;
  o.text = text;
  o.height = height;
  o.scene.blur = 0.8;
  o.scene.noise = 6;
  o.scene.gradient = 0.2;
  o.scene.invert = invert;
  o.scene.angle = angle;
  testkit::TextScene s = testkit::RenderText(o);
  EXPECT_TRUE(s.ok) << s.error;
  return s;
}

TEST(MultiFontReaderTest, LinesOfEachFontThroughTheDecodeEntry) {
  struct Case {
    const char* table;
    unsigned font;
    const char* text;
    int symbology;
  };
  const Case cases[] = {
      {"OCR_B", 0, "AB12CD34", 53},
      {"OCR_A", 1, "XY7890ZK", 54},
      {"MS_GOTHIC", 2, "KP3456EF", 55},
      {"MS_MINCHO", 3, "ACEF2389", 56},
      {"ARIAL", 40, "RS6789LT", 57},
  };
  for (const Case& c : cases) {
    Road road;
    road.Enable(c.font);
    if (c.font == 40) {
      road.v->Ocr(R"("dynamic_font_list":["ARIAL"])");
    }
    testkit::TextScene scene = Scene(c.table, c.text, 28);
    ASSERT_TRUE(road.Read(scene)) << c.table;
    EXPECT_EQ(road.read[0], c.text);
    EXPECT_EQ(road.symbologies[0], c.symbology);
    char aim[8] = {};
    road.decoder->label.identifier.GetAIMIdentifier(aim, sizeof aim);
    EXPECT_STREQ(aim, "]X0");
    // The label's corners: the first character's left side, the last one's right side.
    const Region& r = road.decoder->label.region;
    EXPECT_NEAR(r.corner[0].x, scene.corners[0][0].x, 4.0);
    EXPECT_NEAR(r.corner[1].x, scene.corners.back()[1].x, 4.0);
    EXPECT_NEAR(r.corner[2].y, scene.corners.back()[2].y, 4.0);
  }
}

// A cheque line in E-13B (on its fixed pitch) with its four symbols, through the decode entry. The
// searcher counts the symbols' block positions only where it splits the line for spaces: with
// inserting_space the reader reads them there as t, a, o and d; an unsplit line carries no block
// count, and its symbols are no characters of any font.
TEST(MultiFontReaderTest, AnE13BChequeLineThroughTheDecodeEntry) {
  const std::string text = "t0123t456a78o9d";
  for (bool inserting : {true, false}) {
    Road road;
    road.Enable(4);
    road.v->Ocr(std::string("\"inserting_space\":") + ocrtest::OnOff(inserting));
    testkit::TextOptions o;
    o.manifest = OCR_MANIFEST;
    o.table = "E_13B";
    o.text = text;
    o.height = 30;
    o.pitch = 1.07;  // 0.125 inch for characters 0.117 inch high
    o.scene.blur = 0.8;
    o.scene.noise = 6;
    o.scene.gradient = 0.2;
    testkit::TextScene scene = testkit::RenderText(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    if (!inserting) {
      EXPECT_FALSE(road.Read(scene));
      continue;
    }
    ASSERT_TRUE(road.Read(scene));
    EXPECT_EQ(road.read[0], text);
    EXPECT_EQ(road.symbologies[0], 57);
    char aim[8] = {};
    road.decoder->label.identifier.GetAIMIdentifier(aim, sizeof aim);
    EXPECT_STREQ(aim, "]X0");
    EXPECT_EQ(road.decoder->label.identifier.GetZarnIdentifier(), 'z');
    // The label's corners: the first symbol's left side, the last one's right side.
    const Region& r = road.decoder->label.region;
    EXPECT_NEAR(r.corner[0].x, scene.corners[0][0].x, 4.0);
    EXPECT_NEAR(r.corner[1].x, scene.corners.back()[1].x, 4.0);
  }
}

TEST(MultiFontReaderTest, LengthsThresholdAndSuffixOnTheRoad) {
  Road road;
  road.Enable(0);
  testkit::TextScene scene = Scene("OCR_B", "AB12CD34", 28);
  // The winner's fixed lengths: only nine characters.
  road.v->Length(0, R"("fix":[9])");
  EXPECT_FALSE(road.Read(scene)) << road.read[0];
  road.v->Length(0, R"("fix":[6,8])");
  ASSERT_TRUE(road.Read(scene));
  EXPECT_EQ(road.read[0], "AB12CD34");
  // A threshold no character reaches: refused where the kind has no UNKNOWN, byte 0 where it has.
  road.v->Ocr(R"("enable_accuracy_rate":1,"middle_accuracy_threshold":100)");
  EXPECT_FALSE(road.Read(scene));
  road.v->Kinds(0, R"(["ALPHABET_NUMERIC","UNKNOWN_ALPHABET_NUMERIC"])");  // from the second position on
  EXPECT_FALSE(road.Read(scene));     // the first is below it too
  road.v->Kinds(0, R"(["UNKNOWN_ALPHABET_NUMERIC","UNKNOWN_ALPHABET_NUMERIC"])");
  ASSERT_TRUE(road.Read(scene));
  EXPECT_EQ(road.read[0], std::string(8, '\0'));
  road.v->Ocr(R"("enable_accuracy_rate":0)");
  // The max/min suffix: two three-digit accuracies after the text.
  road.v->Ocr(R"("show_max_min_accuracy":true)");
  ASSERT_TRUE(road.Read(scene));
  ASSERT_EQ(road.read[0].size(), 16u);
  EXPECT_EQ(road.read[0].substr(0, 8), "AB12CD34");
  EXPECT_EQ(road.read[0][8], ':');
  EXPECT_EQ(road.read[0][12], ':');
  EXPECT_GE(road.read[0].substr(9, 3), road.read[0].substr(13, 3));
  EXPECT_GE(road.read[0].substr(13, 3), "060");
}

TEST(MultiFontReaderTest, PolaritiesAndAnglesOnTheRoadAllocateNothing) {
  Road road;
  road.Enable(0);
  road.Enable(1);
  road.Enable(40);
  road.v->Ocr(R"("dynamic_font_list":["OCR_B","OCR_A"])");
  for (bool invert : {false, true}) {
    for (double angle : {0.0, 15.0, -30.0}) {
      testkit::TextScene scene = Scene("OCR_B", "P4X7K2M9", 30, invert, angle);
      testkit::AllocationCounter counter;
      const bool read = road.Read(scene);
      const std::size_t allocations = counter.Count();
      ASSERT_TRUE(read) << invert << " " << angle;
      EXPECT_EQ(road.read[0], "P4X7K2M9") << invert << " " << angle;
      EXPECT_EQ(road.symbologies[0], 53);
      // The collected strings are the test's own; nothing else may allocate.
      EXPECT_LE(allocations, 2u * road.read.size() + 1) << invert << " " << angle;
    }
  }
}

// A block of lines stacked in one frame: the first line's winner names it, 0x1D between lines.
TEST(MultiFontReaderTest, BlocksOfLines) {
  Parts p;
  p.v->Read(0, true);
  const char* texts[3] = {"L1AB", "L2CD", "L3EF"};
  testkit::TextScene scenes[3];
  for (int i = 0; i < 3; ++i) scenes[i] = Scene("OCR_B", texts[i], 26);
  const int w = scenes[0].frame.width, h = scenes[0].frame.height;
  // Each scene's text row band (its boxes' height and a margin) copied into one frame, 45 px apart.
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(w) * h, 820);
  std::vector<std::vector<Point>> centres(3);
  std::vector<std::vector<char>> flags(3);
  Array<StringLine, 4> lines{};
  for (int i = 0; i < 3; ++i) {
    const auto& c = scenes[i].corners;
    const int top = static_cast<int>(c[0][0].y) - 8, bottom = static_cast<int>(c[0][2].y) + 8;
    const int shift = (i - 1) * 45;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < w; ++x)
        pixels[static_cast<std::size_t>(y + shift) * w + x] = scenes[i].frame.pixels[static_cast<std::size_t>(y) * w + x];
    for (const auto& box : c)
      centres[i].push_back(Point{static_cast<int>((box[0].x + box[2].x) / 2 + 0.5),
                                 static_cast<int>((box[0].y + box[2].y) / 2 + 0.5) + shift});
    flags[i].assign(centres[i].size(), 0);
    StringLine& l = lines[i];
    l.centres = centres[i].data();
    l.centreCount = l.characterCount = static_cast<unsigned>(centres[i].size());
    l.blockFlags = reinterpret_cast<const bool*>(flags[i].data());
    l.blockFlagCount = l.centreCount;
    const Point a = centres[i].front(), b = centres[i].back();
    const int n = static_cast<int>(l.centreCount) - 1;
    l.start = Point{a.x - (b.x - a.x) / n, a.y};
    l.end = Point{b.x + (b.x - a.x) / n, b.y};
  }
  GrayImage image{static_cast<unsigned>(w), static_cast<unsigned>(h), static_cast<unsigned>(w), pixels.data(), nullptr};
  DecodedLabel label;
  ASSERT_TRUE(p.reader->Start(image, lines, 3, false, label));
  EXPECT_EQ(Data(label), std::string("L1AB\x1DL2CD\x1DL3EF"));
  EXPECT_EQ(static_cast<int>(label.identifier.symbology), 53);
  EXPECT_LT(label.region.corner[0].y, label.region.corner[3].y - 80);  // the block spans the three lines
  // Two lines only; a line-length rule refusing the second.
  ASSERT_TRUE(p.reader->Start(image, lines, 2, false, label));
  EXPECT_EQ(Data(label), std::string("L1AB\x1DL2CD"));
  p.v->LineLength(1, R"("range":{"min":0,"max":3})");
  EXPECT_FALSE(p.reader->Start(image, lines, 2, false, label));
  p.v->LineLength(1, R"("range":{"min":0,"max":64})");
  // The same line twice: its middle lies inside what was read.
  Array<StringLine, 4> twice = lines;
  twice[1] = lines[0];
  EXPECT_FALSE(p.reader->Start(image, twice, 2, false, label));
  EXPECT_FALSE(p.reader->Start(image, lines, 1, false, label));
  EXPECT_FALSE(p.reader->Start(image, lines, 5, false, label));
}

}  // namespace
}  // namespace multi_font_reader_test
}  // namespace DEC2DZarn
