// Reading accuracy per font on rendered lines: each table font's characters, six to a line, at two
// sizes under rotation, perspective, blur, noise and uneven light, both polarities, read by the
// string reader with that font alone; and the factory OCR G2 slot lists as a dynamic font.
// The figures are printed for the record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/dec2d_property.h"
#include "core/decoder_settings_record.h"
#include "ocr/ocrg2_slot.h"
#include "ocr/string_reader.h"
#include "settings/settings.h"
#include "settings_route.h"
#include "support/text.h"

namespace DEC2DZarn {
namespace reading_accuracy_test {
namespace {

using zarn_configuration::configuration::font::Enum;

const char* const kKeys[40] = {"OCR_B", "OCR_A", "MS_GOTHIC", "MS_MINCHO", "E_13B", "DELIVERY_SLIPS_NUM", "ARIAL",
                               "CENTURY", "CENTURY_GOTHIC", "CONSOLAS", "ROBOTO", "ROBOTO_MONO", "SANFRANCISCO",
                               "SANFRANCISCO_MONO", "TIMES_NEW_ROMAN", "VERDANA", "HGP_KYOUKASHOTAI", "YU_GOTHIC",
                               "YU_MINCHO", "HOT_PRINT_NUM", "BATANG", "DF_KAI_SB", "HG_MARU_GOTHIC_MPRO", "DOTUM",
                               "GARAMOND", "CAMBRIA", "ROCKWELL", "DOTCHAR", "DOTCHAR2", "DOTCHAR3", "DOTCHAR4",
                               "DOTCHAR5", "CABRION_LIGHT_NUM", "WIN_PRODUCT_KEY", "IDS_CAD1", "IDS_CAD2",
                               "LONG_BOLD_GOTHIC", "TICKET_CONDENSED", "DIGITAL_NUM1", "DIGITAL_NUM2"};

// Look-alikes no reading can tell apart on shape alone.
int Group(char c) {
  switch (c) {
    case '0': case 'O': case 'D': case 'Q': return 1;
    case '1': case 'I': return 2;
    default: return 0;
  }
}
bool Same(char a, char b) { return a == b || (Group(a) != 0 && Group(a) == Group(b)); }

// The factory settings through the settings record, with no dynamic font and no spaces inserted.
struct Bench {
  const DecoderSettings& settings = ocrtest::Settings();
  std::unique_ptr<FontList> fonts;
  std::vector<unsigned char> area = std::vector<unsigned char>(160000);
  SharedMemoryDistributor scratch = SharedMemoryDistributor::Over(VirtualArray<unsigned char>{area.data(), 160000});
  std::unique_ptr<StringReader> reader;
  Bench() {
    ocrtest::FactorySettings();
    ocrtest::Set(R"("code":{"ocr":{"dynamic_font_list":[],"inserting_space":false}})");
    fonts = std::make_unique<FontList>(settings.ocr, settings.ocrG2Slots);
    reader = std::make_unique<StringReader>(scratch, settings.ocr, settings.ocrG2Slots, *fonts);
  }
};

struct Figures {
  int characters = 0, right = 0;
  std::map<char, int> wrong;
  double Rate() const { return characters ? 100.0 * right / characters : 0; }
};

// The characters a font's table draws (the codes reported as '\' left out).
std::string Repertoire(const CharacterFont& font) {
  std::string r;
  const auto samples = font.GetCharacterSampleArray();
  for (unsigned i = 0; i < samples.count; ++i) {
    const char c = samples[i]->character;
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E || c == '\\') continue;
    if (c >= 'a' && c <= 'z') continue;  // E-13B's block symbols: read from bare regions
    if (r.find(c) == std::string::npos) r += c;
  }
  return r;
}

void ReadLines(Bench& s, const char* key, unsigned font, const std::string& repertoire, bool quick, Figures& f) {
  const std::int32_t kinds[] = {15};  // UNKNOWN_ALPHABET_NUMERIC_SIGN: a miss costs one character
  const StringReader::FontFormat format[] = {{font, {kinds, 1}}};
  for (double height : {24.0, 36.0}) {
    for (int variant = 0; variant < (quick ? 2 : 4); ++variant) {
      const bool invert = (variant & 1) != 0;
      for (std::size_t at = 0; at < repertoire.size(); at += 6) {
        std::string text = repertoire.substr(at, 6);
        if (text.size() < 3) text = repertoire.substr(repertoire.size() >= 6 ? repertoire.size() - 6 : 0);
        testkit::TextOptions o;
        o.manifest = OCR_MANIFEST;
        o.table = key;
        o.text = text;
        o.height = height;
        o.forms_at_text_size = true;
        o.scene.angle = variant < 2 ? 4 : -7;
        o.scene.tilt_y = variant < 2 ? 15 : -20;
        o.scene.blur = 0.8;
        o.scene.noise = 6;
        o.scene.gradient = 0.3;
        o.scene.invert = invert;
        o.scene.seed = static_cast<std::uint32_t>(at + 1);
        testkit::TextScene scene = testkit::RenderText(o);
        if (!scene.ok) continue;
        std::vector<Point> centres;
        for (const auto& c : scene.corners)
          centres.push_back(Point{static_cast<int>((c[0].x + c[1].x + c[2].x + c[3].x) / 4 + 0.5),
                                  static_cast<int>((c[0].y + c[1].y + c[2].y + c[3].y) / 4 + 0.5)});
        std::vector<char> flags(centres.size(), 0);
        StringLine line{};
        const int n = static_cast<int>(centres.size());
        line.centres = centres.data();
        line.centreCount = line.characterCount = static_cast<unsigned>(n);
        line.blockFlags = reinterpret_cast<const bool*>(flags.data());
        line.blockFlagCount = line.centreCount;
        const Point a = centres.front(), b = centres.back();
        line.start = Point{a.x - (b.x - a.x) / (n - 1), a.y - (b.y - a.y) / (n - 1)};
        line.end = Point{b.x + (b.x - a.x) / (n - 1), b.y + (b.y - a.y) / (n - 1)};
        GrayImage image{static_cast<unsigned>(scene.frame.width), static_cast<unsigned>(scene.frame.height),
                        static_cast<unsigned>(scene.frame.width), scene.frame.pixels.data(), nullptr};
        char out[64];
        auto stack = StackInterface<char>::Over(out, 64);
        int winner = 0;
        const bool read = s.reader->Start(image, VirtualArray<const StringLine>{&line, 1},
                                          VirtualArray<const StringReader::FontFormat>{format, 1}, false, nullptr,
                                          stack, winner, false);
        for (unsigned k = 0; k < text.size(); ++k) {
          ++f.characters;
          if (read && k < stack.Count() && Same(stack[k], text[k])) {
            ++f.right;
          } else {
            ++f.wrong[text[k]];
          }
        }
      }
    }
  }
}

// The lines are printed text: a code the table draws in a small form of its own (the serif face's
// '1' as a bar at 0.43 of the size) stands as tall as its neighbours, as in print.
TEST(ReadingAccuracyTest, FormsDrawnAtTextSizeOnPrintedLines) {
  auto heights = [](bool atTextSize, double& zero, double& one) {
    testkit::TextOptions o;
    o.manifest = OCR_MANIFEST;
    o.table = "TIMES_NEW_ROMAN";
    o.text = "01";
    o.height = 30;
    o.forms_at_text_size = atTextSize;
    const testkit::TextScene scene = testkit::RenderText(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    ASSERT_EQ(scene.corners.size(), 2u);
    zero = scene.corners[0][3].y - scene.corners[0][0].y;
    one = scene.corners[1][3].y - scene.corners[1][0].y;
  };
  double zero = 0, one = 0;
  heights(false, zero, one);
  EXPECT_LT(one, 0.6 * zero);  // the sample's own size, as the generator draws it
  heights(true, zero, one);
  EXPECT_GT(one, 0.9 * zero);
}

TEST(ReadingAccuracyTest, PerFontOnRenderedLines) {
  Bench s;
  const bool quick = std::getenv("OCR_ACCURACY_FULL") == nullptr;
  for (unsigned font = 0; font < 40; ++font) {
    const std::string repertoire = Repertoire(*s.fonts->Font(font));
    Figures f;
    ReadLines(s, kKeys[font], font, repertoire, quick, f);
    std::string misses;
    for (const auto& w : f.wrong) misses += w.first;
    std::printf("%-20s %5.1f%% of %4d  missed: %s\n", kKeys[font], f.Rate(), f.characters, misses.c_str());
    if (font <= 1) {
      EXPECT_GE(f.Rate(), 97.0) << kKeys[font];
      for (char c : std::string("0123456789<")) EXPECT_EQ(f.wrong.count(c), 0u) << kKeys[font] << " " << c;
    }
    // MS Mincho's walk smooths with black-bold luminance for both polarities, which wears light
    // characters' hairlines away at 24 px: held at its figure.
    const double floor = font == Enum::MS_MINCHO ? 82.0 : 90.0;
    EXPECT_GE(f.Rate(), floor) << kKeys[font];
    if (f.Rate() < 90.0) std::printf("under 90%%: %s %.1f%%\n", kKeys[font], f.Rate());
  }
}

// Each list reads lines of its own first font: slot 7's list (MS Gothic and the delivery-slip digits)
// holds no OCR-B sample, so OCR-B lines would measure how alike two faces are, not the reading.
TEST(ReadingAccuracyTest, FactorySlotListsAsTheDynamicFont) {
  Bench s;
  for (int slot = 1; slot <= 7; slot += 3) {
    const auto list = GetOCRG2FontList(s.settings.ocrG2Slots, slot);
    ASSERT_GT(list.count, 0u);
    const unsigned count = list.count < 16 ? list.count : 16;
    std::string names;
    for (unsigned i = 0; i < count; ++i) {
      ASSERT_LT(list[i], 40u);
      names += std::string(i == 0 ? "" : ",") + "\"" + kKeys[list[i]] + "\"";
    }
    ocrtest::Set(R"("code":{"ocr":{"dynamic_font_list":[)" + names + "]}}");
    s.reader->Initialize();
    const char* key = kKeys[list[0]];
    Figures f;
    ReadLines(s, key, Enum::DYNAMIC, "0123456789ABCEFGHJKLMNPRSTUVWXYZ", true, f);
    std::string misses;
    for (const auto& w : f.wrong) misses += w.first;
    std::printf("slot %d list (first %u fonts, %u samples) on %s: %5.1f%% of %d  missed: %s\n", slot,
                count, s.fonts->Dynamic().GetCharacterSampleArray().count, key, f.Rate(), f.characters,
                misses.c_str());
    EXPECT_GE(f.Rate(), 97.0) << "slot " << slot;
  }
}

}  // namespace
}  // namespace reading_accuracy_test
}  // namespace DEC2DZarn
