// The string reader on rendered lines: candidates read at once and the best sum winning, spaces
// between lines and for skipped cells, the 0/O decision, and the OCR G2 line walk of a slot.
#include "ocr/string_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ocr/font_tables.h"
#include "ocr/ocrg2_slot.h"
#include "support/text.h"

namespace DEC2DZarn {
namespace {

using zarn_configuration::configuration::font::Enum;

struct Values {
  zarn_configuration::Array<std::uint32_t, 16> dynamicList{};
  zarn_configuration::Array<std::uint32_t, 33> slotLists[7]{};
  OcrG2CharacterLists characterLists[7]{};
  std::uint8_t insertingSpace = 0;
  std::uint8_t negative[7]{}, both[7]{}, insertSpace[7]{};
  std::int8_t space[7]{}, unknown[7]{};
  OcrSettings ocr{};
  OcrG2SlotSettings slots{};
  Values() {
    ocr.dynamicFontList = SettingRef::Constant(&dynamicList);
    ocr.insertingSpace = SettingRef::Constant(&insertingSpace);
    for (unsigned i = 0; i < 7; ++i) {
      slots.fontList[i] = SettingRef::Constant(&slotLists[i]);
      slots.characterList[i] = SettingRef::Constant(&characterLists[i]);
      slots.negative[i] = SettingRef::Constant(&negative[i]);
      slots.bothPositiveNegative[i] = SettingRef::Constant(&both[i]);
      slots.insertSpace[i] = SettingRef::Constant(&insertSpace[i]);
      slots.spaceCharacter[i] = SettingRef::Constant(&space[i]);
      slots.unknownCharacter[i] = SettingRef::Constant(&unknown[i]);
    }
  }
  // Every position of a slot allows the characters of entry.
  void SetCharacters(int slot, const std::string& entry) {
    OcrG2CharacterLists& l = characterLists[OcrG2SlotIndex(slot)];
    l.count = 1;
    l.elements[0].count = static_cast<unsigned>(entry.size());
    for (unsigned i = 0; i < entry.size(); ++i) l.elements[0].codes[i] = static_cast<unsigned char>(entry[i]);
  }
};

struct Reader {
  std::unique_ptr<Values> v = std::make_unique<Values>();
  std::unique_ptr<FontList> fonts = std::make_unique<FontList>(v->ocr, v->slots);
  std::vector<unsigned char> area = std::vector<unsigned char>(160000);
  SharedMemoryDistributor scratch = SharedMemoryDistributor::Over(VirtualArray<unsigned char>{area.data(), 160000});
  std::unique_ptr<StringReader> reader = std::make_unique<StringReader>(scratch, v->ocr, v->slots, *fonts);
};

// A rendered line and the line a search would hand over: its centres, ends moved out by a pitch.
struct RenderedLine {
  testkit::TextScene scene;
  GrayImage image{};
  std::vector<Point> centres;
  std::vector<char> flags;
  StringLine line{};
};

void MakeLine(RenderedLine& r, unsigned from, unsigned to) {
  r.centres.clear();
  for (unsigned i = from; i < to; ++i) {
    const auto& c = r.scene.corners[i];
    r.centres.push_back(Point{static_cast<int>((c[0].x + c[1].x + c[2].x + c[3].x) / 4 + 0.5),
                              static_cast<int>((c[0].y + c[1].y + c[2].y + c[3].y) / 4 + 0.5)});
  }
  r.flags.assign(r.centres.size(), 0);
  const unsigned n = static_cast<unsigned>(r.centres.size());
  StringLine& l = r.line;
  l = StringLine{};
  l.centres = r.centres.data();
  l.centreCount = n;
  l.blockFlags = reinterpret_cast<const bool*>(r.flags.data());
  l.blockFlagCount = n;
  l.characterCount = n;
  const Point a = r.centres.front(), b = r.centres.back();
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
  EXPECT_TRUE(r->scene.ok) << r->scene.error;
  r->image = GrayImage{static_cast<unsigned>(r->scene.frame.width), static_cast<unsigned>(r->scene.frame.height),
                       static_cast<unsigned>(r->scene.frame.width), r->scene.frame.pixels.data(), nullptr};
  MakeLine(*r, 0, static_cast<unsigned>(text.size()));
  return r;
}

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
        EXPECT_NEAR(out.details[k].corners[0].x, box[0].x, 3.0);
        EXPECT_NEAR(out.details[k].corners[2].y, box[2].y, 3.0);
      }
    }
  }
}

}  // namespace
}  // namespace DEC2DZarn
