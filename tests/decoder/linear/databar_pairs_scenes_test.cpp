// GS1 DataBar pairs join only as one symbol's pairs do: two symbols side by side, raised, level,
// touching or turned give each one's own label or none, and composites printed with ink spread or
// shrink give their own linear part or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"
#include "support/scene.h"
#include "tools/decode_reader.h"
#include "only_printed_labels.h"

namespace databar_pairs_scenes_test {
namespace {

using namespace only_printed_labels;

// Every /read/ switch of the settings tree on.
const char kEveryFamily[] =
    R"(set "read":{"upc_a":true,"upc_e":true,"upc_e1":true,"upc_a_addon2":true,"upc_e_addon2":true,)"
    R"("upc_e1_addon2":true,"upc_a_addon5":true,"upc_e_addon5":true,"upc_e1_addon5":true,"ean13":true,"ean8":true,)"
    R"("ean13_addon2":true,"ean8_addon2":true,"ean13_addon5":true,"ean8_addon5":true,"code39":true,"trioptic":true,)"
    R"("codabar":true,"industrial2of5":true,"interleaved2of5":true,"scode":true,"code128":true,"code93":true,)"
    R"("iata":true,"msi_plessey":true,"uk_plessey":true,"telepen":true,"code11":true,"matrix2of5":true,)"
    R"("gs1_databar":true,"gs1_databar_limited":true,"gs1_databar_expanded":true,"gs1_composite":true,)"
    R"("composite_ean":true,"pdf417":true,"micro_pdf417":true,"codablock_f":true,"qr_code":true,"micro_qr":true,)"
    R"("data_matrix":true,"data_matrix_ecc000_140":true,"aztec_code":true,"aztec_runes":true,)"
    R"("chinese_sensible_code":true,"maxi_code":true,"dot_code":true,"chinese_post_matrix2of5":true,)"
    R"("korean_postal_authority":true,"intelligent_mail_barcode":true,"postnet":true,"japanese_postal":true,)"
    R"("planet":true,"netherlands_kix":true,"uk_postal_customer_code":true,"australian_postal":true,)"
    R"("uk_postal_mail_mark":true,"machine_readable_passports":true,"machine_readable_visas_a":true,)"
    R"("machine_readable_visas_b":true,"official_travel_documents1":true,"official_travel_documents2":true,)"
    R"("isbn":true,"japan_book_kind_and_price":true,"japan_drivers_license":true,"japan_my_number":true,)"
    R"("japan_street_address_code":true,"ocrb":true,"ocra":true,"ms_gothic":true,"ms_mincho":true,"e13b":true,)"
    R"("win_product_key":true,"dynamic_font":true,"payment_handling_ocr":true,"ocrg2_1":true,"ocrg2_2":true,)"
    R"("ocrg2_3":true,"ocrg2_4":true,"ocrg2_date":true,"ocrg2_dot_date":true,"ocrg2_delivery_slips":true})";

// The switches every family turns on, back at their factory setting (the settings are the process's,
// shared by every reader).
const char kFactoryFamilies[] =
    R"(set "read":{"upc_e1":false,"upc_a_addon2":false,"upc_e_addon2":false,"upc_e1_addon2":false,)"
    R"("upc_a_addon5":false,)"
    R"("upc_e_addon5":false,"upc_e1_addon5":false,"ean13_addon2":false,"ean8_addon2":false,)"
    R"("ean13_addon5":false,"ean8_addon5":false,"scode":false,"msi_plessey":false,"uk_plessey":false,)"
    R"("telepen":false,"code11":false,"matrix2of5":false,"composite_ean":false,"micro_pdf417":false,)"
    R"("codablock_f":false,"data_matrix_ecc000_140":false,"aztec_runes":false,)"
    R"("chinese_sensible_code":false,"maxi_code":false,"dot_code":false,"chinese_post_matrix2of5":false,)"
    R"("korean_postal_authority":false,"intelligent_mail_barcode":false,"postnet":false,)"
    R"("japanese_postal":false,"planet":false,"netherlands_kix":false,"uk_postal_customer_code":false,)"
    R"("australian_postal":false,"uk_postal_mail_mark":false,"machine_readable_passports":false,)"
    R"("machine_readable_visas_a":false,"machine_readable_visas_b":false,)"
    R"("official_travel_documents1":false,"official_travel_documents2":false,"isbn":false,)"
    R"("japan_book_kind_and_price":false,"japan_drivers_license":false,"japan_my_number":false,)"
    R"("japan_street_address_code":false,"ocrb":false,"ocra":false,"ms_gothic":false,"ms_mincho":false,)"
    R"("e13b":false,"win_product_key":false,"dynamic_font":false,"payment_handling_ocr":false,)"
    R"("ocrg2_1":false,"ocrg2_2":false,"ocrg2_3":false,"ocrg2_4":false,"ocrg2_date":false,)"
    R"("ocrg2_dot_date":false,"ocrg2_delivery_slips":false})";

// As ExpectOnly; the count of labels read.
int ReadOnly(readerd_decode::DecodeReader& reader, std::vector<std::uint16_t> frame, const std::set<std::string>& texts,
             const std::string& what) {
  int reads = 0;
  for (const readerd_decode::Label& label : reader.Decode(frame)) {
    ++reads;
    EXPECT_TRUE(texts.count(label.data) != 0)
        << what << ": " << readerd_decode::Describe(label) << ", expected " << Allowed(texts);
  }
  return reads;
}

// The label of a GS1 DataBar holding the 13 digits: "01", the digits and their check digit.
std::string Gtin(const std::string& digits) {
  unsigned weighted = 0;
  for (std::size_t n = 0; n < digits.size(); ++n) {
    weighted += (n % 2 == 0 ? 3u : 1u) * static_cast<unsigned>(digits[n] - '0');
  }
  return "01" + digits + static_cast<char>('0' + (10 - weighted % 10) % 10);
}

TEST(DataBarPairsScenes, FaultPicturesReadRightOrNotAtAll) {
  const std::string cc = "\x1c";
  struct Case {
    const char* file;
    std::set<std::string> texts;
  };
  const Case cases[] = {
      // Two Stacked Omnidirectional side by side, the right one raised a row: the left one's left
      // pair was joined to the right one's right pair across the gap.
      {"databar-stacked-side-by-side-raised.png", {Gtin("2294213083776"), Gtin("0093821092541")}},
      // Two Stacked side by side, tops level: a slanted line from one's top row into the other's
      // bottom row.
      {"databar-stacked-side-by-side-level.png", {Gtin("7667892107154"), Gtin("1464202963116")}},
      // Two omnidirectional side by side: the first's left pair with the second's right pair.
      {"databar-side-by-side-joined.png", {Gtin("5581211019943"), Gtin("4717011715075")}},
      // An EAN-8's end, its add-on and two ruled bars read as a DataBar Limited.
      {"ean8-addon-ruled-bars-read-as-databar.png", {"39887016", "3988701646"}},
      // A DataBar Limited read inside a composite's omnidirectional row printed with ink spread.
      {"databar-composite-ink-spread.png", {Gtin("0666726739682"), Gtin("0666726739682") + cc + "241.III+*aa555555"}},
      // A turned Stacked composite whose row read as Code 11 start, 9, 9, stop across a wide gap.
      {"databar-stacked-composite-read-as-code11.png", {Gtin("3822887984739"), Gtin("3822887984739") + cc + "422250"}},
  };
  int present = 0;
  for (const Case& c : cases) {
    for (bool asIs : {true, false}) {
      for (bool every : {false, true}) {
        std::vector<std::uint16_t> frame;
        imagefile::FrameLoader loader;
        const std::string path = Faults() + c.file;
        if (!(asIs ? loader.Load(path, frame) : loader.LoadCamera(path, frame))) continue;
        ++present;
        readerd_decode::DecodeReader reader;
        ASSERT_EQ(reader.Command(every ? kEveryFamily : kFactoryFamilies).substr(0, 1), "\x06");
        ExpectOnly(reader, frame, c.texts,
                   std::string(c.file) + (asIs ? " as it is" : " as the camera sees it") +
                       (every ? ", every family on" : ""));
      }
    }
  }
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(kFactoryFamilies).substr(0, 1), "\x06");
  if (present == 0) GTEST_SKIP() << "no fault pictures at " << Faults() << " (set READERD_TESTDATA)";
}

// Two symbols of o, the second `gap` modules right of the first and raised by `raise` modules, the
// pair turned by o.angle about the frame's centre; frames are overlaid darkest-wins.
std::vector<std::uint16_t> Pair(testkit::SceneOptions o, const std::string& left, const std::string& right, double gap,
                                double raise, bool& ok) {
  o.data = left;
  const testkit::Scene a = testkit::RenderScene(o);
  o.data = right;
  const testkit::Scene b = testkit::RenderScene(o);
  ok = a.ok && b.ok;
  if (!ok) return {};
  const double total = a.symbol_width + gap + b.symbol_width;
  const double turn = o.angle * 3.14159265358979 / 180;
  auto place = [&](double u, double v) {
    o.centre_x = testkit::kFrameWidth / 2.0 + (u * std::cos(turn) - v * std::sin(turn)) * o.module;
    o.centre_y = testkit::kFrameHeight / 2.0 + (u * std::sin(turn) + v * std::cos(turn)) * o.module;
  };
  o.data = left;
  place(-total / 2 + a.symbol_width / 2, raise / 2);
  const testkit::Scene l = testkit::RenderScene(o);
  o.data = right;
  place(total / 2 - b.symbol_width / 2, -raise / 2);
  const testkit::Scene r = testkit::RenderScene(o);
  ok = l.ok && r.ok;
  std::vector<std::uint16_t> frame = l.frame.pixels;
  for (std::size_t i = 0; i < frame.size() && i < r.frame.pixels.size(); ++i) {
    frame[i] = std::min(frame[i], r.frame.pixels[i]);
  }
  return frame;
}

// Omnidirectional, Stacked and Stacked Omnidirectional symbols whose left and right pairs, mixed,
// pass the checksum (the pairs of the fault pictures), and Limited and Expanded ones, side by side
// 0-12 modules apart: level, raised by a row or by some modules, turned. Either symbol's label, or
// none.
TEST(DataBarPairsScenes, SymbolsSideBySideAreNeverJoined) {
  const std::pair<std::string, std::string> pairs[] = {
      {"2294213083776", "0093821092541"}, {"7667892107154", "1464202963116"}, {"5581211019943", "4717011715075"}};
  struct Kind {
    const char* name;
    int symbology;
    double module;
    double row;  // the raise that puts one symbol's top row level with the other's bottom row
  };
  const Kind kinds[] = {{"omnidirectional", BARCODE_DBAR_OMN, 2.5, 0},
                        {"Stacked", BARCODE_DBAR_STK, 3.0, 6},
                        {"Stacked Omnidirectional", BARCODE_DBAR_OMNSTK, 2.0, 36},
                        {"Limited", BARCODE_DBAR_LTD, 2.5, 0},
                        {"Expanded", BARCODE_DBAR_EXP, 2.0, 0}};
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(kFactoryFamilies).substr(0, 1), "\x06");
  for (const Kind& k : kinds) {
    int reads = 0, frames = 0;
    const std::vector<double> raises =
        k.row > 0 ? std::vector<double>{0, k.row, -k.row, 7} : std::vector<double>{0, 7, -20};
    for (const auto& p : pairs) {
      // Limited holds items that start 0 or 1; Expanded takes the item as an element string.
      const std::string a = k.symbology == BARCODE_DBAR_LTD ? "0" + p.first.substr(1) : p.first;
      const std::string b = k.symbology == BARCODE_DBAR_LTD ? "1" + p.second.substr(1) : p.second;
      testkit::SceneOptions o;
      o.symbology = k.symbology;
      o.module = k.module;
      o.blur = 0.5;
      if (k.symbology == BARCODE_DBAR_EXP) o.input_mode = GS1_MODE;
      auto data = [&](const std::string& item) {
        return k.symbology == BARCODE_DBAR_EXP ? "[01]" + Gtin(item).substr(2) : item;
      };
      for (double raise : raises) {
        for (double angle : {0.0, 3.3, -8.0}) {
          for (int gap = 0; gap <= 12; ++gap) {
            o.angle = angle;
            bool ok = false;
            const std::vector<std::uint16_t> frame = Pair(o, data(a), data(b), gap, raise, ok);
            ASSERT_TRUE(ok) << k.name;
            ++frames;
            reads += ReadOnly(reader, frame, {Gtin(a), Gtin(b)},
                              std::string(k.name) + " " + a + " and " + b + ", " + std::to_string(gap) +
                                  " modules apart, raised " + std::to_string(raise) + ", turned " +
                                  std::to_string(angle));
          }
        }
      }
    }
    // The symbols are readable: most frames give a label.
    EXPECT_GT(2 * reads, frames) << k.name;
  }
}

// Composites printed with ink spread and shrink: their own linear part (and 2D part) or nothing.
TEST(DataBarPairsScenes, CompositesUnderInkSpreadReadRightOrNotAtAll) {
  struct Case {
    const char* name;
    int symbology;
    const char* primary;  // 13 digits
    const char* component;
    const char* text;  // the component as the label carries it
  };
  const Case cases[] = {
      {"omnidirectional", BARCODE_DBAR_OMN_CC, "0666726739682", "[241].III+*aa555555", "241.III+*aa555555"},
      {"Stacked", BARCODE_DBAR_STK_CC, "3822887984739", "[422]250", "422250"},
      {"Stacked Omnidirectional", BARCODE_DBAR_OMNSTK_CC, "1234567890128", "[10]ABC123", "10ABC123"},
      {"Limited", BARCODE_DBAR_LTD_CC, "0312345678901", "[21]12345678", "2112345678"},
  };
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(kFactoryFamilies).substr(0, 1), "\x06");
  for (const Case& c : cases) {
    int reads = 0, frames = 0;
    testkit::SceneOptions o;
    o.symbology = c.symbology;
    o.input_mode = GS1_MODE;
    o.primary = c.primary;
    o.data = c.component;
    for (double spread : {-0.45, -0.3, -0.15, 0.15, 0.3, 0.45, 0.6}) {
      for (double module : {2.0, 3.0}) {
        for (double angle : {0.0, 12.0, 33.0}) {
          o.spread = spread;
          o.module = module;
          o.angle = angle;
          testkit::Scene s = testkit::RenderScene(o);
          ASSERT_TRUE(s.ok) << c.name << ": " << s.error;
          const std::string linear = Gtin(c.primary);
          ++frames;
          reads += ReadOnly(reader, s.frame.pixels, {linear, linear + "\x1c" + c.text},
                     std::string(c.name) + " composite, spread " + std::to_string(spread) + ", " +
                         std::to_string(module) + " px, turned " + std::to_string(angle));
        }
      }
    }
    EXPECT_GT(2 * reads, frames) << c.name;
  }
}

}  // namespace
}  // namespace databar_pairs_scenes_test
