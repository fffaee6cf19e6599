// The font tables against characters photographed unlike their generation: other sizes, slight
// rotation, blur, noise, uneven light and both polarities, read by profile correlation alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/edge_tracer.h"
#include "edge_rows.h"
#include "ocr/character_structure.h"
#include "ocr/font_tables.h"
#include "ocr/sample_features.h"
#include "support/text.h"

namespace DEC2DZarn {
namespace round_trip_test {
namespace {

const char* const kManifest = OCR_MANIFEST;

// While traced is false, character and correlation hold only their defaults. Once it is true they
// describe the best-scoring table entry, whose score may be negative.
struct Reading {
  bool traced = false;
  char character = 0;
  int correlation = 0;
};

// Traces the character around box centre row and reads it against a table by profile.
bool Trace(testkit::Frame& frame, const std::array<testkit::Point, 4>& box, bool negative, CharacterStructure& cs) {
  // Corners 0 and 3 serve as the left side and 1 and 2 as the right, so this row is the midpoint
  // of the left side. On a turned box it lies slightly off the row through the box's centre.
  const int middle = static_cast<int>((box[0].y + box[3].y) / 2);
  // The span reaches 6 pixels beyond the box on either side, clamped to stay one pixel inside the
  // frame. In a frame 96 wide, a right side at 92 would give 98 and is cut to 94.
  const int x0 = std::max(1, static_cast<int>(std::min(box[0].x, box[3].x)) - 6);
  const int x1 = std::min(frame.width - 2, static_cast<int>(std::max(box[1].x, box[2].x)) + 6);
  return linetest::OnRowsNearMiddle(frame, middle, x0, x1, negative, [&](const GrayImage& image, EdgeTracer& tracer) {
    return cs.Set(image, negative, tracer, 0, 65536, 0, 65536, 16, false);
  });
}

Reading Read(testkit::Frame& frame, const std::array<testkit::Point, 4>& box, bool negative,
             const CharacterSample* const* table, unsigned count) {
  // Both statics are reused by every call, so calls must not overlap. The caller gets plain values
  // in Reading and no reference into them.
  static CharacterStructure cs;
  static ProfileCalculation calculation;
  Reading r;
  if (!Trace(frame, box, negative, cs)) return r;
  GrayImage image = linetest::ImageOf(frame);
  const CharacterProfile2& p = cs.GetProfile(image, calculation);
  // The flag is tested after GetProfile and before p is used. A character without a profile
  // returns with traced still false, so RoundTrip counts it as untraced.
  if (!cs.profileReady) return r;
  r.traced = true;
  // Starting at the lowest value lets a negative score still win over nothing. The strict
  // comparison below keeps the earlier entry when two score the same.
  r.correlation = INT32_MIN;
  for (unsigned i = 0; i < count; ++i) {
    // Each entry starts from 0, so no score carries over from the entry before.
    int c = 0;
    CharacterProfile2::Compare(negative, table[i]->profile, table[i]->profileNorm, p.profile, p.power, c);
    if (c > r.correlation) {
      r.correlation = c;
      r.character = table[i]->character;
    }
  }
  return r;
}

// Look-alikes that a profile alone does not tell apart count as read; so do the two codes that
// draw the same yen sign in the fonts whose 0x5C is a yen sign.
bool yenAtBackslash = false;
// Zero means the character has no look-alikes. The switch value and its labels are all of type
// char, so '\xE5' matches whether char is signed or not. The last group exists only while
// yenAtBackslash is set.
int Group(char c) {
  switch (c) {
    case '0': case 'O': case 'D': case 'Q': return 1;
    case '1': case 'I': return 2;
    case '\\': case '\xE5': return yenAtBackslash ? 3 : 0;
    default: return 0;
  }
}
// The test against zero is needed because most characters share group 0; without it 'A' read as
// 'B' would pass. 'O' read as '0' passes, both being in group 1.
bool Same(char a, char b) { return a == b || (Group(a) != 0 && Group(a) == Group(b)); }

struct Figures {
  int renders = 0, right = 0, untraced = 0;
  // Untraced characters stay in renders and so lower the rate. With nothing rendered the result is
  // 0, which fails a minimum rate instead of dividing by zero.
  double Rate() const { return renders ? 100.0 * right / renders : 0; }
};

// Every character of the repertoire under 16 conditions (8 when quick: one angle a scale).
Figures RoundTrip(const char* source, double quotedHeight, const CharacterSample* const* table, unsigned count,
                  const std::string& repertoire, bool quick = false) {
  Figures f;
  for (double scale : {0.7, 1.5})
    for (double angle : {-3.0, 3.0})
      for (bool invert : {false, true})
        for (bool rough : {false, true})
          for (char c : repertoire) {
            // Quick runs keep scale 0.7 with +3 degrees and 1.5 with -3 degrees, and skip the
            // other two pairings. Both polarities and both roughness settings remain, giving 2 x 2
            // x 2 = 8 conditions.
            if (quick && (angle < 0) == (scale < 1)) continue;
            testkit::TextOptions o;
            o.manifest = kManifest;
            o.table = source;
            o.text = std::string(1, c);
            // quotedHeight is in 1/256 pixel: 5064 is about 19.8 pixels, drawn at about 13.8 and
            // 29.7 pixels for the two scales.
            o.height = quotedHeight / 256.0 * scale;
            // Room for the glyph and the tracer's margin at every size.
            const int side = std::max(96, static_cast<int>(o.height * 2.2) + 40);
            o.scene.frame_width = o.scene.frame_height = side;
            o.scene.centre_x = o.scene.centre_y = side / 2.0;
            o.scene.angle = angle;
            o.scene.invert = invert;
            if (rough) {
              o.scene.blur = 0.8;
              o.scene.noise = 8;
              o.scene.gradient = 0.4;
              o.scene.gradient_angle = 30;
              // The seed depends on the character alone, so runs repeat and a character gets the
              // same seed at each scale, angle and polarity. 'A' gives 65 * 7 + 1 = 456. Where
              // char is signed, codes above 0x7F wrap to large unsigned values, so their seeds
              // differ from those of a platform with unsigned char.
              o.scene.seed = static_cast<std::uint32_t>(c) * 7u + 1u;
            }
            testkit::TextScene s = testkit::RenderText(o);
            EXPECT_TRUE(s.ok) << s.error;
            // A failed render has already failed the test above; skipping it keeps it out of the
            // rate.
            if (!s.ok) continue;
            ++f.renders;
            // The polarity passed here must be the one the scene was drawn in, since both the
            // tracing and the profile comparison depend on it.
            const Reading r = Read(s.frame, s.corners[0], invert, table, count);
            if (!r.traced) ++f.untraced;
            if (r.traced && Same(r.character, c)) ++f.right;
            else if (std::getenv("OCR_CONFUSIONS")) {  // the misreadings, for a look at a table
              // Untraced characters are printed here too, as read 00. Masking with 255 prints a
              // high code as E5 and not sign-extended to FFFFFFE5.
              std::printf("%s %02X read %02X at %.1fx %+.0f deg%s%s\n", source, c & 255, r.character & 255, scale,
                          angle, invert ? " light on dark" : "", rough ? " rough" : "");
            }
          }
  return f;
}

// A hex escape takes in every hex digit that follows it, so a digit or a letter from A to F added
// right after one of the last three codes would change that code. Split the literal there.
const std::string kRepertoire = "#$&()*+/0123456789<>@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]{}\xA3\xAC\xE5";

TEST(FontRoundTripTest, OcrBAndOcrAReadTheirOwnPhotographs) {
  const Figures b = RoundTrip("OCR_B", 5064, OCRBTable::sampleTable, OCRBTable::count, kRepertoire);
  const Figures a = RoundTrip("OCR_A", 4681, OCRATable::sampleTable, OCRATable::count, kRepertoire);
  const Figures cross = RoundTrip("OCR_B", 5064, OCRATable::sampleTable, OCRATable::count, kRepertoire);
  std::printf("OCR_B: %d of %d right (%.1f%%), %d not traced\n", b.right, b.renders, b.Rate(), b.untraced);
  std::printf("OCR_A: %d of %d right (%.1f%%), %d not traced\n", a.right, a.renders, a.Rate(), a.untraced);
  std::printf("OCR-B photographs against OCR_A's table: %d of %d right (%.1f%%)\n", cross.right, cross.renders,
              cross.Rate());
  // The 55 characters under 16 conditions make 880 renders, so 97% asks for at least 854 right.
  EXPECT_GE(b.Rate(), 97.0);
  EXPECT_GE(a.Rate(), 97.0);
  // The same photographs must read worse against the other font's table, which shows that the rate
  // depends on the table and not just on clear pictures.
  EXPECT_LT(cross.Rate(), b.Rate());
}

TEST(FontRoundTripTest, TextAndDigitFontsReadTheirOwnPhotographs) {
  struct Text {
    const char* key;
    // In 1/256 pixel, as RoundTrip expects: 5233 is about 20.4 pixels.
    double height;
    const CharacterSample* const* table;
    unsigned count;
    bool yen = false;  // 0x5C draws a yen sign
  };
  const Text fonts[] = {
      {"ARIAL", 5233, ArialTable::sampleTable, ArialTable::count},
      {"CENTURY", 14646, CenturyTable::sampleTable, CenturyTable::count},
      {"CENTURY_GOTHIC", 5325, CenturyGothicTable::sampleTable, CenturyGothicTable::count},
      {"CONSOLAS", 4686, ConsolasTable::sampleTable, ConsolasTable::count},
      {"ROBOTO", 5184, RobotoTable::sampleTable, RobotoTable::count},
      {"ROBOTO_MONO", 5248, RobotoMonoTable::sampleTable, RobotoMonoTable::count},
      {"SANFRANCISCO", 5251, SanfranciscoTable::sampleTable, SanfranciscoTable::count},
      {"SANFRANCISCO_MONO", 5247, SanfranciscoMonoTable::sampleTable, SanfranciscoMonoTable::count},
      {"VERDANA", 5393, VerdanaTable::sampleTable, VerdanaTable::count},
      {"CAMBRIA", 4750, CambriaTable::sampleTable, CambriaTable::count},
      {"ROCKWELL", 4908, RockwellTable::sampleTable, RockwellTable::count},
      {"TIMES_NEW_ROMAN", 14342, TimesNewRomanTable::sampleTable, TimesNewRomanTable::count},
      {"HGP_KYOUKASHOTAI", 4961, HGPKyoukasyotaiTable::sampleTable, HGPKyoukasyotaiTable::count, true},
      {"YU_GOTHIC", 5323, YuGothicTable::sampleTable, YuGothicTable::count, true},
      {"YU_MINCHO", 6233, YuMinchoTable::sampleTable, YuMinchoTable::count, true},
      {"BATANG", 8040, BatangTable::sampleTable, BatangTable::count},
      {"DF_KAI_SB", 9107, DFKaiSBTable::sampleTable, DFKaiSBTable::count},
      {"HG_MARU_GOTHIC_MPRO", 5843, HGMaruGothicMPROTable::sampleTable, HGMaruGothicMPROTable::count, true},
      {"DOTUM", 5054, DotumTable::sampleTable, DotumTable::count},
      {"GARAMOND", 13030, GaramondTable::sampleTable, GaramondTable::count},
      {"MS_GOTHIC", 15715, MSGothicTable::sampleTable, MSGothicTable::count, true},
      {"MS_MINCHO", 13977, MSMinchoTable::sampleTable, MSMinchoTable::count, true},
      {"DELIVERY_SLIPS_NUM", 5542, DeliverySlipsNumTable::sampleTable, DeliverySlipsNumTable::count},
      {"HOT_PRINT_NUM", 4938, HotPrintNumTable::sampleTable, HotPrintNumTable::count},
      {"CABRION_LIGHT_NUM", 5427, CabrionLightNumTable::sampleTable, CabrionLightNumTable::count},
      {"TICKET_CONDENSED", 9874, TicketCondensedTable::sampleTable, TicketCondensedTable::count},
      {"E_13B", 9699, MICRE13BTable::sampleTable, MICRE13BTable::count},
      {"DOTCHAR", 11562, DotCharTable::sampleTable, DotCharTable::count},
      {"DOTCHAR2", 12054, DotChar2Table::sampleTable, DotChar2Table::count},
      {"DOTCHAR3", 12129, DotChar3Table::sampleTable, DotChar3Table::count},
      {"DOTCHAR4", 14609, DotChar4Table::sampleTable, DotChar4Table::count},
      {"DOTCHAR5", 4965, DotChar5Table::sampleTable, DotChar5Table::count},
      {"DIGITAL_NUM1", 28158, DigitalNum1Table::sampleTable, DigitalNum1Table::count},
      {"DIGITAL_NUM2", 9107, DigitalNum2Table::sampleTable, DigitalNum2Table::count},
      {"WIN_PRODUCT_KEY", 5172, WinProductKeyTable::sampleTable, WinProductKeyTable::count},
      {"IDS_CAD1", 5579, IDSCAD1Table::sampleTable, IDSCAD1Table::count},
      {"IDS_CAD2", 5580, IDSCAD2Table::sampleTable, IDSCAD2Table::count},
      {"LONG_BOLD_GOTHIC", 12648, LongBoldGothicTable::sampleTable, LongBoldGothicTable::count},
  };
  for (const Text& t : fonts) {
    std::string repertoire;
    // A character with several samples is rendered once. Entries left out here are only not drawn;
    // they stay in the table and can still be chosen as a wrong reading.
    for (unsigned i = 0; i < t.count; ++i)
      if (t.table[i]->signal48.count != 0 && repertoire.find(t.table[i]->character) == std::string::npos)
        repertoire += t.table[i]->character;  // E-13B's symbols of separate parts trace as no one outline
    // Same reads this global during RoundTrip, so it must be set before the call and cleared after
    // it, or the next font would inherit the yen rule.
    yenAtBackslash = t.yen;
    const Figures f = RoundTrip(t.key, t.height, t.table, t.count, repertoire, true);
    yenAtBackslash = false;
    std::printf("%s: %d of %d right (%.1f%%), %d not traced\n", t.key, f.right, f.renders, f.Rate(), f.untraced);
    // A failed expectation does not stop the loop, so the remaining fonts are still read and
    // printed.
    EXPECT_GE(f.Rate(), 90.0) << t.key;
  }
}

TEST(FontRoundTripTest, SampleFeaturesEqualWhatReadingComputes) {
  // The generator's features come from the same trace as a read character's: at 96 steps and more
  // its 48-point signal, below that its 32-point one, equal the reader's bit for bit.
  bool seenLong = false, seenShort = false;
  for (double height : {12.0, 16.0, 30.0, 48.0}) {
    testkit::TextOptions o;
    o.manifest = kManifest;
    o.table = "OCR_B";
    o.text = "8";
    o.height = height;
    o.scene.frame_width = o.scene.frame_height = 96;
    o.scene.centre_x = o.scene.centre_y = 48;
    testkit::TextScene s = testkit::RenderText(o);
    ASSERT_TRUE(s.ok) << s.error;
    static CharacterStructure cs;
    static ProfileCalculation calculation;
    // The trace must come first, because MeasureSample and the reader's getters below all work
    // from the outline it leaves in cs.
    ASSERT_TRUE(Trace(s.frame, s.corners[0], false, cs)) << height;
    GrayImage image{96, 96, 96, s.frame.pixels.data(), nullptr};
    SampleFeatures f{};
    ASSERT_TRUE(MeasureSample(image, cs, calculation, f));
    const DifferentialSignal& read = cs.GetDifferentialSignal();
    // The choice of signal follows the step count at the same limit of 96 as the reader's; the
    // flags record which of the two was compared.
    const DifferentialSignal& mine = f.steps >= 96 ? f.signal48 : f.signal32;
    (f.steps >= 96 ? seenLong : seenShort) = true;
    // Equal counts are required before the loop, which indexes both signals up to read.count.
    ASSERT_EQ(read.count, mine.count) << height;
    for (unsigned i = 0; i < read.count; ++i) {
      EXPECT_EQ(read.points[i].dx, mine.points[i].dx) << height << " " << i;
      EXPECT_EQ(read.points[i].dy, mine.points[i].dy) << height << " " << i;
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(read.startOffsets[k], mine.startOffsets[k]) << height;
    EXPECT_EQ(read.norm, mine.norm);
    EXPECT_EQ(read.halfNorm, mine.halfNorm);
    const CharacterProfile2& p = cs.GetProfile(image, calculation);
    EXPECT_EQ(p.power, f.profileNorm);
    EXPECT_EQ(static_cast<std::int32_t>(cs.outlineLength), f.size);
  }
  // If the four heights stopped producing outlines on both sides of 96 steps, one signal would go
  // uncompared; these checks make that a failure.
  EXPECT_TRUE(seenLong);
  EXPECT_TRUE(seenShort);
}

}  // namespace
}  // namespace round_trip_test
}  // namespace DEC2DZarn
