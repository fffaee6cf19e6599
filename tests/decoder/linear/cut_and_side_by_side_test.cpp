// Linear symbols the frame cuts and two side by side: a read is one printed symbol's own text or
// nothing, never a label made of parts of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"
#include "support/scene.h"
#include "tools/decode_reader.h"
#include "only_printed_labels.h"

namespace cut_and_side_by_side_test {
namespace {

using namespace only_printed_labels;

TEST(CutAndSideBySide, FaultPicturesReadRightOrNotAtAll) {
  struct Case {
    const char* file;
    const char* command;
    std::set<std::string> texts;
  };
  const Case cases[] = {
      // A five-digit add-on cut after its second character sent as a two-digit one.
      {"ean13-addon5-cut-read-as-addon2.png", kAddons, {"3685032913428", "368503291342860412"}},
      // A two-digit add-on whose last bars the frame cuts sent with another last digit.
      {"ean8-addon2-cut-last-digit.png", kAddons, {"55839273", "5583927311"}},
      // Two symbols 9 modules apart read as one.
      {"matrix2of5-pair-joined.png", R"(set "read":{"matrix2of5":true})", {"832975", "122222222"}},
      // A five-digit add-on cut inside its second character's last bar, shown on paper (the camera
      // path): sent as a two-digit one.
      {"upca-addon5-cut-read-as-addon2.png", kAddons, {"492039995059", "49203999505925612"}},
      // Cut by the frame at its start: one digit short (the start taken from a character's narrow bars).
      {"iata2of5-cut-read-short.png", kEveryFamily, {"333333399999992222222270"}},
      // Cut by the frame at its start, met from its stop: two digits short, the check digit passed.
      {"msi-one-check-cut-read-short.png", kEveryFamily, {}},
      // Two Code 128 touching, one above the other: the vote across lines took characters of both.
      {"code128-pair-touching-mixed.png",
       R"(set "read":{"code128":true})",
       {"-2714417\xEC\xEC\xEC\xEC\x1E\xC0\xC0\xC0" "6094",
        "\x03iCt7\x03u\x1C?8\x05\x10\x08\x02" "3z7$\x07" "6UH6\x07" "76\x7F" "1\x08{{Y#06Z"}},
      // Cut 37 modules before its end, within its check digits: its stop is gone.
      {"msi-two-checks-cut.png", R"(set "read":{"msi_plessey":true})", {}},
  };
  int present = 0;
  for (const Case& c : cases) {
    for (bool asIs : {true, false}) {
      std::vector<std::uint16_t> frame;
      imagefile::FrameLoader loader;
      const std::string path = Faults() + c.file;
      if (!(asIs ? loader.Load(path, frame) : loader.LoadCamera(path, frame))) continue;
      ++present;
      readerd_decode::DecodeReader reader;
      ASSERT_EQ(reader.Command(c.command).substr(0, 1), "\x06");
      ExpectOnly(reader, frame, c.texts, std::string(c.file) + (asIs ? " as it is" : " as the camera sees it"));
    }
  }
  if (present == 0) GTEST_SKIP() << "no fault pictures at " << Faults() << " (set READERD_TESTDATA)";
}

// The symbol of o drawn with the frame's right edge `cut` modules from its left end; onPaper: a
// picture cut there shown on paper, as the host tools show a small picture (paper past the cut).
testkit::Scene CutAt(testkit::SceneOptions o, double width, double cut, bool onPaper) {
  if (!onPaper) {
    o.centre_x = testkit::kFrameWidth - (cut - width / 2) * o.module;
    return testkit::RenderScene(o);
  }
  o.centre_x = testkit::kFrameWidth / 2.0;
  testkit::Scene s = testkit::RenderScene(o);
  const int edge = static_cast<int>(o.centre_x + (cut - width / 2) * o.module);
  for (int y = 0; y < testkit::kFrameHeight; ++y) {
    for (int x = edge < 0 ? 0 : edge; x < testkit::kFrameWidth; ++x) {
      s.frame.pixels[static_cast<std::size_t>(y) * testkit::kFrameWidth + x] = static_cast<std::uint16_t>(o.light);
    }
  }
  return s;
}

// Every UPC/EAN with a two- and a five-digit add-on, the frame's edge moved through the add-on and
// its quiet zone module by module: the main symbol alone, the whole label, or nothing.
TEST(CutAndSideBySide, AddonCutByTheFrameGivesNoOtherAddon) {
  struct Case {
    int symbology;
    const char* data;
    const char* main;  // the main symbol's label
    const char* addon;
  };
  const Case cases[] = {
      {BARCODE_EANX, "368503291342+60412", "3685032913428", "60412"},
      {BARCODE_EANX, "368503291342+27", "3685032913428", "27"},
      {BARCODE_EANX, "5583927+11", "55839273", "11"},
      {BARCODE_EANX, "5583927+83051", "55839273", "83051"},
      {BARCODE_UPCA, "03600029145+52495", "036000291452", "52495"},
      {BARCODE_UPCA, "03600029145+06", "036000291452", "06"},
      {BARCODE_UPCE, "0027542+93", "0275424", "93"},
      {BARCODE_UPCE, "0027542+40718", "0275424", "40718"},
  };
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(kAddons).substr(0, 1), "\x06");
  for (const Case& c : cases) {
    for (double module : {2.0, 3.0}) {
      testkit::SceneOptions o;
      o.symbology = c.symbology;
      o.data = c.data;
      o.module = module;
      o.bar_height = 40;
      o.blur = 0.6;
      const testkit::Scene whole = testkit::RenderScene(o);
      ASSERT_TRUE(whole.ok) << whole.error;
      const double width = whole.symbol_width;
      const double addonWidth = std::string(c.addon).size() == 2 ? 20 : 47;
      const std::set<std::string> texts{c.main, std::string(c.main) + c.addon};
      for (bool onPaper : {false, true}) {
        for (double cut = width - addonWidth - 1; cut <= width + 6; cut += onPaper ? 0.5 : 1) {
          const testkit::Scene s = CutAt(o, width, cut, onPaper);
          ASSERT_TRUE(s.ok) << s.error;
          // On paper, a five-digit add-on cut about its second character's end is what a two-digit one
          // looks like (half its last bar, or the separator's one-module bar, blurred away): no reader
          // can tell.
          std::set<std::string> shown = texts;
          const double into = cut - (width - addonWidth);
          if (onPaper && addonWidth == 47 && into >= 19.5 && into <= 21) {
            shown.insert(std::string(c.main) + std::string(c.addon).substr(0, 2));
          }
          ExpectOnly(reader, s.frame.pixels, shown,
                     std::string(c.data) + " at " + std::to_string(module) + " px cut " +
                         std::to_string(cut - (width - addonWidth)) + " modules into the add-on" +
                         (onPaper ? ", paper past the cut" : ""));
        }
      }
    }
  }
}

// An add-on printed 7 to 12 modules past its main symbol (zint's gap option), the standard's range:
// the UPC-E guard's own quiet zone is 9 modules, and an add-on closer than that had cost the main
// symbol too. The main symbol reads, at zint's gap of 7 with its whole add-on, elsewhere at least
// alone, and never with another add-on.
TEST(CutAndSideBySide, AddonSevenToTwelveModulesOffReads) {
  struct Case {
    int symbology;
    const char* data;
    const char* main;   // the main symbol's label
    const char* addon;
  };
  const Case cases[] = {
      {BARCODE_UPCE, "0106782+10", "1067828", "10"},
      {BARCODE_UPCE, "0123456+51299", "1234565", "51299"},
      {BARCODE_EANX, "5583927+11", "55839273", "11"},
      {BARCODE_EANX, "590123412345+86104", "5901234123457", "86104"},
      {BARCODE_UPCA, "01234567890+12", "012345678905", "12"},
  };
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(kAddons).substr(0, 1), "\x06");
  for (const Case& c : cases) {
    const std::string whole = std::string(c.main) + c.addon;
    for (int gap = 7; gap <= 12; ++gap) {
      for (double module : {2.0, 3.0}) {
        testkit::SceneOptions o;
        o.symbology = c.symbology;
        o.data = c.data;
        o.option_2 = gap;
        o.module = module;
        o.bar_height = 40;
        o.blur = module / 5;
        testkit::Scene s = testkit::RenderScene(o);
        ASSERT_TRUE(s.ok) << s.error;
        std::set<std::string> labels;
        std::string got;
        for (const readerd_decode::Label& label : reader.Decode(s.frame.pixels)) {
          labels.insert(label.data);
          got += " " + readerd_decode::Describe(label);
        }
        const std::string what = std::string(c.data) + " add-on " + std::to_string(gap) + " modules off at " +
                                 std::to_string(module) + " px:" + got;
        EXPECT_TRUE(labels.count(whole) != 0 || (gap > 7 && labels.count(c.main) != 0)) << what;
        for (const std::string& label : labels) EXPECT_TRUE(label == whole || label == c.main) << what;
      }
    }
  }
  // The UPC-E of upce-addon-gap7-no-label.png: no label at all before.
  for (bool asIs : {true, false}) {
    std::vector<std::uint16_t> frame;
    imagefile::FrameLoader loader;
    const std::string path = Faults() + "upce-addon-gap7-no-label.png";
    if (!(asIs ? loader.Load(path, frame) : loader.LoadCamera(path, frame))) continue;
    std::set<std::string> labels;
    for (const readerd_decode::Label& label : reader.Decode(frame)) labels.insert(label.data);
    EXPECT_EQ(labels, (std::set<std::string>{"106782810"})) << (asIs ? "as it is" : "as the camera sees it");
  }
}

// An MSI, the frame's edge moved through its last characters, its stop and its quiet zone module by
// module: the whole label or nothing.
TEST(CutAndSideBySide, MsiCutByTheFrameGivesNoShorterLabel) {
  struct Case {
    const char* data;
    int checks;  // zint's check digit option
    const char* command;  // after MSI is switched on
    const char* text;     // the whole symbol's label
  };
  const Case cases[] = {
      {"15116", 4, R"(set "read":{"msi_plessey":true})", "151165"},
      {"15116", 2, R"(set "read":{"msi_plessey":true})", "151167"},
      {"8053147", 1, R"(set "read":{"msi_plessey":true})", "8053147"},
      {"8053147", 2, R"(set "code":{"msi_plessey":{"check_check_digit":"CHECK_2CD_MOD10_MOD10"}})", "80531478"},
  };
  for (const Case& c : cases) {
    readerd_decode::DecodeReader reader;
    ASSERT_EQ(reader.Command(R"(set "read":{"msi_plessey":true})").substr(0, 1), "\x06");
    ASSERT_EQ(reader.Command(c.command).substr(0, 1), "\x06") << c.command;
    for (double module : {2.0, 3.0}) {
      testkit::SceneOptions o;
      o.symbology = BARCODE_MSI_PLESSEY;
      o.data = c.data;
      o.option_2 = c.checks;
      o.module = module;
      o.bar_height = 40;
      o.blur = 0.5;
      const testkit::Scene whole = testkit::RenderScene(o);
      ASSERT_TRUE(whole.ok) << whole.error;
      const double width = whole.symbol_width;
      // On paper past the cut, a bar cut to a module is a stop's last bar as printed: the cuts there
      // are at each bar's start and a third of a module into it (the frame's edge leaves a sliver).
      std::vector<double> onPaperCuts;
      double at = 0;
      for (std::size_t k = 0; k < whole.widths.size(); at += whole.widths[k], ++k) {
        if (k % 2 == 0 && at >= width - 40) {
          onPaperCuts.push_back(at);
          onPaperCuts.push_back(at + 0.33);
        }
      }
      for (double cut = width; cut <= width + 12; cut += 1) onPaperCuts.push_back(cut);
      std::vector<double> frameCuts;
      for (double cut = width - 40; cut <= width + 12; cut += 1) frameCuts.push_back(cut);
      for (bool onPaper : {false, true}) {
        for (double cut : onPaper ? onPaperCuts : frameCuts) {
          const testkit::Scene s = CutAt(o, width, cut, onPaper);
          ASSERT_TRUE(s.ok) << s.error;
          ExpectOnly(reader, s.frame.pixels, {c.text},
                     std::string(c.data) + " at " + std::to_string(module) + " px cut " +
                         std::to_string(width - cut) + " modules before its end" +
                         (onPaper ? ", paper past the cut" : ""));
        }
      }
    }
  }
}

// The 2 of 5 family and MSI, the frame's edge moved through the symbol module by module from either
// end (turned half round, the start meets the edge): the whole symbol's label or nothing. Their starts
// and stops are narrow bars and spaces, which a cut character shows as well, and the frame's edge
// had passed for a quiet zone of any length.
TEST(CutAndSideBySide, TwoOfFiveAndMsiCutAtEveryModuleGiveNoShorterLabel) {
  struct Case {
    const char* name;
    int symbology;
    int option2;
    const char* data;
  };
  const Case cases[] = {
      {"IATA 2 of 5", BARCODE_C25IATA, 0, "3333339999"},
      {"Industrial 2 of 5", BARCODE_C25IND, 0, "8329751222"},
      {"Interleaved 2 of 5", BARCODE_C25INTER, 0, "83297512"},
      {"Matrix 2 of 5", BARCODE_C25STANDARD, 0, "8329751222"},
      {"Chinese Post", BARCODE_C25LOGIC, 0, "68036014458"},
      {"MSI Plessey", BARCODE_MSI_PLESSEY, 1, "7528647966048"},
      {"MSI Plessey", BARCODE_MSI_PLESSEY, 4, "75286479660"},
  };
  for (const Case& c : cases) {
    readerd_decode::DecodeReader reader;
    ASSERT_EQ(reader.Command(kEveryFamily).substr(0, 1), "\x06");
    // One check digit, as the fault picture was read (the last of zint's two is a modulo 10 one).
    ASSERT_EQ(reader.Command(R"(set "code":{"msi_plessey":{"check_check_digit":"CHECK_1CD_MOD10"}})").substr(0, 1),
              "\x06");
    testkit::SceneOptions o;
    o.symbology = c.symbology;
    o.option_2 = c.option2;
    o.data = c.data;
    o.bar_height = 40;
    for (double module : {2.0, 3.0}) {
      o.module = module;
      o.blur = module / 5;
      for (double angle : {0.0, 180.0}) {
        o.angle = angle;
        o.centre_x = testkit::kFrameWidth / 2.0;
        testkit::Scene whole = testkit::RenderScene(o);
        ASSERT_TRUE(whole.ok) << whole.error;
        std::set<std::string> texts;
        for (const readerd_decode::Label& label : reader.Decode(whole.frame.pixels)) texts.insert(label.data);
        ASSERT_EQ(texts.size(), 1u) << c.name << " " << c.data << " uncut at " << module << " px";
        const double width = whole.symbol_width;
        for (double cut = 1; cut < width + 3; cut += 1) {
          // The frame's right edge `cut` modules from the symbol's right end as drawn (its start
          // when turned).
          o.centre_x = testkit::kFrameWidth - (cut - width / 2) * module;
          testkit::Scene s = testkit::RenderScene(o);
          ASSERT_TRUE(s.ok) << s.error;
          ExpectOnly(reader, s.frame.pixels, texts,
                     std::string(c.name) + " " + c.data + " at " + std::to_string(module) + " px, turned " +
                         std::to_string(angle) + ", " + std::to_string(cut) + " modules in view");
        }
      }
    }
  }
}

// Two symbols of one family side by side, `gap` modules of paper between them, in one frame.
std::vector<std::uint16_t> SideBySide(testkit::SceneOptions o, const std::string& left, const std::string& right,
                                      double gap, bool& ok) {
  o.data = left;
  const testkit::Scene a = testkit::RenderScene(o);
  o.data = right;
  const testkit::Scene b = testkit::RenderScene(o);
  ok = a.ok && b.ok;
  if (!ok) return {};
  const double total = a.symbol_width + gap + b.symbol_width;
  const double x0 = testkit::kFrameWidth / 2.0 - total * o.module / 2;
  o.data = left;
  o.centre_x = x0 + a.symbol_width * o.module / 2;
  const testkit::Scene l = testkit::RenderScene(o);
  o.data = right;
  o.centre_x = x0 + (a.symbol_width + gap + b.symbol_width / 2) * o.module;
  const testkit::Scene r = testkit::RenderScene(o);
  std::vector<std::uint16_t> frame = l.frame.pixels;
  for (std::size_t i = 0; i < frame.size() && i < r.frame.pixels.size(); ++i) {
    frame[i] = std::min(frame[i], r.frame.pixels[i]);
  }
  return frame;
}

// Two symbols 0-12 modules apart: either one's label, or none; never both joined into one.
TEST(CutAndSideBySide, SymbolsSideBySideAreNeverJoined) {
  struct Case {
    const char* name;
    int symbology;
    int option2;
    const char* command;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {"Matrix 2 of 5", BARCODE_C25STANDARD, 0, R"(set "read":{"matrix2of5":true})", "832975", "122222222"},
      {"Matrix 2 of 5", BARCODE_C25STANDARD, 0, R"(set "read":{"matrix2of5":true})", "4071", "90316"},
      {"Chinese Post", BARCODE_C25LOGIC, 0, R"(set "read":{"chinese_post_matrix2of5":true})", "6803601", "445888"},
      {"Industrial 2 of 5", BARCODE_C25IND, 0, R"(set "read":{"industrial2of5":true})", "832975", "1222"},
      {"IATA 2 of 5", BARCODE_C25IATA, 0, R"(set "read":{"iata":true})", "832975", "1222"},
      {"Interleaved 2 of 5", BARCODE_C25INTER, 0, R"(set "read":{"interleaved2of5":true})", "832975", "1222"},
      {"Code 11", BARCODE_CODE11, 2, R"(set "read":{"code11":true})", "83-29", "1222"},
  };
  for (const Case& c : cases) {
    readerd_decode::DecodeReader reader;
    ASSERT_EQ(reader.Command(c.command).substr(0, 1), "\x06");
    // Code 11 printed without a check digit is read without one.
    ASSERT_EQ(reader.Command(R"(set "code":{"code11":{"check_check_digit":"NOT_CHECK_CD"}})").substr(0, 1), "\x06");
    testkit::SceneOptions o;
    o.symbology = c.symbology;
    o.option_2 = c.option2;
    o.bar_height = 40;
    for (double module : {2.0, 3.0}) {
      o.module = module;
      o.blur = module / 4;
      for (int gap = 0; gap <= 12; ++gap) {
        bool ok = false;
        const std::vector<std::uint16_t> frame = SideBySide(o, c.left, c.right, gap, ok);
        ASSERT_TRUE(ok) << c.name;
        // The labels are the symbols' own data; check digits a family adds are not sent here.
        ExpectOnly(reader, frame, {c.left, c.right},
                   std::string(c.name) + " at " + std::to_string(module) + " px, " + std::to_string(gap) +
                       " modules apart");
      }
    }
  }
}

// Two symbols of one family, one above the other, touching (their bars meet), in one frame, sheared:
// each row moved along by `shear` pixels for every pixel down, so that the bars slant while the
// symbols' common edge stays level and lines square to the bars cross from one into the other.
std::vector<std::uint16_t> Touching(testkit::SceneOptions o, const std::string& top, const std::string& bottom,
                                    double shear, bool& ok) {
  o.data = top;
  const testkit::Scene a = testkit::RenderScene(o);
  ok = a.ok;
  if (!ok) return {};
  const double h = a.symbol_height * o.module;
  const double cy = testkit::kFrameHeight / 2.0;
  o.centre_y = cy - h / 2;
  const testkit::Scene t = testkit::RenderScene(o);
  o.data = bottom;
  o.centre_y = cy + h / 2;
  const testkit::Scene b = testkit::RenderScene(o);
  ok = t.ok && b.ok;
  if (!ok) return {};
  const int w = testkit::kFrameWidth;
  std::vector<std::uint16_t> both = t.frame.pixels, frame(both.size(), static_cast<std::uint16_t>(o.light));
  for (std::size_t i = 0; i < both.size() && i < b.frame.pixels.size(); ++i) both[i] = std::min(both[i], b.frame.pixels[i]);
  for (int y = 0; y < testkit::kFrameHeight; ++y) {
    const double dx = shear * (y - cy);
    const int whole = static_cast<int>(std::floor(dx));
    const double part = dx - whole;
    for (int x = 0; x < w; ++x) {
      const int x0 = x - whole - 1, x1 = x - whole;
      if (x0 < 0 || x1 >= w) continue;
      const std::size_t row = static_cast<std::size_t>(y) * w;
      frame[row + x] = static_cast<std::uint16_t>(part * both[row + x0] + (1 - part) * both[row + x1] + 0.5);
    }
  }
  return frame;
}

// Touching symbols of every linear family, one above the other, sheared a little: either one's label
// or none, never one made of both.
TEST(CutAndSideBySide, TouchingSymbolsOneAboveTheOtherAreNeverMixed) {
  struct Case {
    const char* name;
    int symbology;
    int option2;
    const char* top;
    const char* bottom;
  };
  const Case cases[] = {
      {"Code 128", BARCODE_CODE128, 0, "AB12cd", "AB12ef"},
      {"Code 128", BARCODE_CODE128, 0, "x7Kq2", "x7Kp3"},
      {"Code 128", BARCODE_CODE128, 0, "Q\t7K2", "Qq7K2"},  // code set A over code set B
      {"Code 39", BARCODE_CODE39, 0, "AB12CD", "AB12EF"},
      {"Code 93", BARCODE_CODE93, 0, "AB12CD", "AB12EF"},
      {"Codabar", BARCODE_CODABAR, 0, "A1234B", "A1299B"},
      {"Interleaved 2 of 5", BARCODE_C25INTER, 0, "12345678", "12349876"},
      {"IATA 2 of 5", BARCODE_C25IATA, 0, "123456", "123987"},
      {"Industrial 2 of 5", BARCODE_C25IND, 0, "123456", "123987"},
      {"Matrix 2 of 5", BARCODE_C25STANDARD, 0, "123456", "123987"},
      {"MSI Plessey", BARCODE_MSI_PLESSEY, 1, "1234567", "1234987"},
      {"Code 11", BARCODE_CODE11, 1, "123-45", "123-98"},
      {"EAN-13", BARCODE_EANX, 0, "590123412345", "590123498765"},
      {"UPC-E", BARCODE_UPCE, 0, "0123456", "0123987"},
  };
  for (const Case& c : cases) {
    readerd_decode::DecodeReader reader;
    ASSERT_EQ(reader.Command(kEveryFamily).substr(0, 1), "\x06");
    testkit::SceneOptions o;
    o.symbology = c.symbology;
    o.option_2 = c.option2;
    o.bar_height = 20;
    std::set<std::string> texts;
    for (const char* d : {c.top, c.bottom}) {
      o.data = d;
      o.module = 2.5;
      testkit::Scene alone = testkit::RenderScene(o);
      ASSERT_TRUE(alone.ok) << alone.error;
      for (const readerd_decode::Label& label : reader.Decode(alone.frame.pixels)) texts.insert(label.data);
    }
    ASSERT_EQ(texts.size(), 2u) << c.name;
    for (double module : {2.0, 2.5, 3.0}) {
      o.module = module;
      o.blur = module / 5;
      for (double shear : {0.01, 0.015, 0.02, 0.03, 0.035, 0.05, -0.02, -0.03}) {
        bool ok = false;
        const std::vector<std::uint16_t> frame = Touching(o, c.top, c.bottom, shear, ok);
        ASSERT_TRUE(ok) << c.name;
        ExpectOnly(reader, frame, texts,
                   std::string(c.name) + " " + c.top + " over " + c.bottom + " at " + std::to_string(module) +
                       " px, sheared " + std::to_string(shear));
      }
    }
  }
}

// A UPC/EAN with its add-on and other print beside the add-on, 3-12 modules past it (a Code 128, a
// Code 39 or an Interleaved 2 of 5), every family on: the main symbol alone or with its add-on, or the
// other symbol's own label, never an add-on or a symbol made of both.
TEST(CutAndSideBySide, AddonWithPrintBesideItReadsRightOrNotAtAll) {
  struct Retail {
    int symbology;
    const char* data;
    const char* main;
    const char* addon;
  };
  const Retail retail[] = {
      {BARCODE_EANX, "590123412345+86104", "5901234123457", "86104"},
      {BARCODE_UPCA, "01234567890+12", "012345678905", "12"},
      {BARCODE_UPCE, "0123456+51299", "1234565", "51299"},
      {BARCODE_EANX, "5583927+11", "55839273", "11"},
  };
  struct Other {
    int symbology;
    const char* data;
  };
  const Other others[] = {{BARCODE_CODE128, "A17"}, {BARCODE_CODE39, "K2"}, {BARCODE_C25INTER, "1234"}};
  readerd_decode::DecodeReader reader;
  ASSERT_EQ(reader.Command(kEveryFamily).substr(0, 1), "\x06");
  ASSERT_EQ(reader.Command(kAddons).substr(0, 1), "\x06");
  const double module = 2.0;
  for (const Retail& r : retail) {
    for (const Other& other : others) {
      testkit::SceneOptions a;
      a.symbology = r.symbology;
      a.data = r.data;
      a.module = module;
      a.bar_height = 40;
      a.blur = 0.4;
      testkit::SceneOptions b = a;
      b.symbology = other.symbology;
      b.data = other.data;
      testkit::Scene sa = testkit::RenderScene(a), sb = testkit::RenderScene(b);
      ASSERT_TRUE(sa.ok && sb.ok) << sa.error << sb.error;
      std::set<std::string> texts{r.main, std::string(r.main) + r.addon};
      for (const readerd_decode::Label& label : reader.Decode(sb.frame.pixels)) texts.insert(label.data);
      for (int gap = 3; gap <= 12; gap += 3) {
        const double total = sa.symbol_width + gap + sb.symbol_width;
        const double x0 = testkit::kFrameWidth / 2.0 - total * module / 2;
        a.centre_x = x0 + sa.symbol_width * module / 2;
        b.centre_x = x0 + (sa.symbol_width + gap + sb.symbol_width / 2) * module;
        const testkit::Scene ta = testkit::RenderScene(a), tb = testkit::RenderScene(b);
        ASSERT_TRUE(ta.ok && tb.ok);
        std::vector<std::uint16_t> frame = ta.frame.pixels;
        for (std::size_t i = 0; i < frame.size() && i < tb.frame.pixels.size(); ++i) {
          frame[i] = std::min(frame[i], tb.frame.pixels[i]);
        }
        ExpectOnly(reader, frame, texts,
                   std::string(r.data) + " with " + other.data + " " + std::to_string(gap) + " modules past it");
      }
    }
  }
}

}  // namespace
}  // namespace cut_and_side_by_side_test
