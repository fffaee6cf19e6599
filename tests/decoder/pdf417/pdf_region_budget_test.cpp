// The stacked decoder's cheap check of a region and its per-image budgets: regions that show a start
// or stop pattern beside a row indicator (a row address pattern beside a codeword for MicroPDF417)
// pass; text, ruled grids and random bars do not, and spend a budget of their own, so that a symbol
// offered after them still reads; damaged symbols spend another.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "pdf417/pdf_decoder.h"
#include "pdf_scratch.h"
#include "support/scene.h"

namespace pdf_region_budget_test {
namespace {

using namespace DEC2DZarn;

GrayImage Image(testkit::Scene& s) {
  return GrayImage{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                   static_cast<unsigned>(s.frame.width), s.frame.pixels.data(), nullptr};
}

Region SymbolRegion(const testkit::Scene& s) {
  Region r;
  for (unsigned i = 0; i < 4; ++i) {
    r.corner[i] = Point{static_cast<std::int32_t>(std::lround(s.corners[i].x)),
                        static_cast<std::int32_t>(std::lround(s.corners[i].y))};
  }
  return r;
}

testkit::Scene Symbol(int symbology, const std::string& data, int columns, double module, double angle,
                      bool invert = false) {
  testkit::SceneOptions o;
  o.symbology = symbology;
  o.data = data;
  o.option_2 = columns;
  o.module = module;
  o.angle = angle;
  o.blur = 0.6;
  o.noise = 6;
  o.invert = invert;
  o.centre_y = 380;
  return testkit::RenderScene(o);
}

enum class Print { kGrid, kText, kBars };

// Print in the frame's upper part (y 10-200), clear of a symbol drawn lower down; answers the region
// the code search would offer around it.
Region DrawPrint(testkit::Frame& f, Print kind, unsigned seed) {
  std::mt19937 random(seed);
  auto ink = [&](int x, int y) { f.pixels[static_cast<std::size_t>(y) * f.width + x] = 150; };
  const int left = 40, right = 600, top = 20, bottom = 190;
  switch (kind) {
    case Print::kGrid:
      for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
          if ((x - left) % 18 < 2 || (y - top) % 18 < 2) ink(x, y);
        }
      }
      break;
    case Print::kText:
      // Lines of letter-sized blots: strokes of random lengths in cells of 7 x 10 pixels.
      for (int y = top; y + 10 < bottom; y += 14) {
        for (int x = left; x + 7 < right; x += 8) {
          if (random() % 6 == 0) continue;
          for (int k = 0; k < 4; ++k) {
            const int sx = x + static_cast<int>(random() % 6), sy = y + static_cast<int>(random() % 9);
            const bool across = random() % 2 == 0;
            for (int j = 0; j < 2 + static_cast<int>(random() % 5); ++j) {
              const int px = across ? sx + j : sx, py = across ? sy : sy + j;
              if (px < x + 7 && py < y + 10) ink(px, py);
            }
          }
        }
      }
      break;
    case Print::kBars:
      for (int x = left; x < right;) {
        const int w = 1 + static_cast<int>(random() % 6);
        if (random() % 2 == 0) {
          for (int y = top; y < bottom; ++y) {
            for (int k = 0; k < w && x + k < right; ++k) ink(x + k, y);
          }
        }
        x += w;
      }
      break;
  }
  return Region{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
}

TEST(PdfRegionCheck, SymbolsPassPrintDoesNot) {
  static pdftest::Settings settings(true, true, 2);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  struct Case {
    const char* name;
    int symbology, columns;
    double module, angle;
    bool invert;
  };
  const Case cases[] = {
      {"pdf417", BARCODE_PDF417, 4, 2.5, 0, false},
      {"pdf417 turned", BARCODE_PDF417, 3, 3, 12, false},
      {"pdf417 upside down", BARCODE_PDF417, 3, 2.5, 180, false},
      {"pdf417 light on dark", BARCODE_PDF417, 3, 2.5, -5, true},
      {"pdf417 2 px", BARCODE_PDF417, 6, 2, 3, false},
      {"micropdf417", BARCODE_MICROPDF417, 2, 3, 0, false},
      {"micropdf417 turned", BARCODE_MICROPDF417, 3, 2.5, -8, false},
  };
  for (const Case& c : cases) {
    testkit::Scene s = Symbol(c.symbology, std::string("check ") + c.name, c.columns, c.module, c.angle, c.invert);
    ASSERT_TRUE(s.ok) << c.name << ": " << s.error;
    EXPECT_TRUE(decoder.ShowsPatterns(Image(s), SymbolRegion(s))) << c.name;
  }
  for (const Print kind : {Print::kGrid, Print::kText, Print::kBars}) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      testkit::Frame f = testkit::Blank(820);
      const Region r = DrawPrint(f, kind, seed);
      GrayImage image{static_cast<unsigned>(f.width), static_cast<unsigned>(f.height),
                      static_cast<unsigned>(f.width), f.pixels.data(), nullptr};
      EXPECT_FALSE(decoder.ShowsPatterns(image, r)) << "print " << static_cast<int>(kind) << ", seed " << seed;
    }
  }
}

// A PDF417 below a block of print whose regions are offered first, more of them than the regions
// without patterns an image may take: the symbol still reads.
TEST(PdfRegionBudget, PrintSpendsNotTheSymbolsRegions) {
  static pdftest::Settings settings(true, false, 0);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  for (const Print kind : {Print::kGrid, Print::kText, Print::kBars}) {
    testkit::Scene s = Symbol(BARCODE_PDF417, "BESIDE PRINT 0123456789", 4, 2.5, 2);
    ASSERT_TRUE(s.ok) << s.error;
    const Region print = DrawPrint(s.frame, kind, 7);
    static DecodedLabel label;
    decoder.ResetPerImage();
    for (unsigned k = 0; k < PDFDecoder::kFruitlessRegions + 2; ++k) {
      EXPECT_EQ(decoder.Start(Image(s), print, label), 0) << static_cast<int>(kind);
    }
    EXPECT_FALSE(decoder.Spent());
    label.Reset();
    ASSERT_EQ(decoder.Start(Image(s), SymbolRegion(s), label), 1) << static_cast<int>(kind);
    EXPECT_EQ(std::string(label.data, label.DataLength()), "BESIDE PRINT 0123456789");
  }
}

// Damaged symbols (data scribbled over, start and stop kept) pass the check and spend a budget of
// their own: a good symbol after one fewer of them than that budget reads; after the whole budget and
// the print's regions the decoder is spent until the next image.
TEST(PdfRegionBudget, DamagedSymbolsSpendTheirOwnBudget) {
  static pdftest::Settings settings(true, false, 0);
  static PDFDecoder decoder(pdftest::Scratch(), &settings);
  testkit::Scene good = Symbol(BARCODE_PDF417, "THE GOOD ONE 4242", 4, 2.5, 0);
  testkit::Scene damaged = Symbol(BARCODE_PDF417, "THE GOOD ONE 4242", 4, 2.5, 0);
  ASSERT_TRUE(good.ok && damaged.ok);
  // The data columns scribbled over: stripes of ink and paper across them, start, stop and the row
  // indicators kept.
  const Region r = SymbolRegion(damaged);
  const int left = r.corner[0].x + static_cast<int>(2.5 * 40), right = r.corner[1].x - static_cast<int>(2.5 * 40);
  for (int y = r.corner[0].y; y < r.corner[3].y; ++y) {
    for (int x = left; x < right; ++x) {
      if ((x / 5 + y / 3) % 3 == 0) damaged.frame.pixels[static_cast<std::size_t>(y) * 640 + x] = (y / 7) % 2 ? 150 : 820;
    }
  }
  static DecodedLabel label;
  ASSERT_TRUE(decoder.ShowsPatterns(Image(damaged), r));
  decoder.ResetPerImage();
  for (unsigned k = 0; k + 1 < PDFDecoder::kFruitlessPatternedRegions; ++k) {
    EXPECT_EQ(decoder.Start(Image(damaged), r, label), 0) << k;
  }
  label.Reset();
  ASSERT_EQ(decoder.Start(Image(good), SymbolRegion(good), label), 1) << "behind damaged symbols";
  EXPECT_EQ(std::string(label.data, label.DataLength()), "THE GOOD ONE 4242");
  while (decoder.Start(Image(damaged), r, label) == 0 && !decoder.Spent()) {
    const Region print = DrawPrint(damaged.frame, Print::kGrid, 1);
    decoder.Start(Image(damaged), print, label);
  }
  EXPECT_TRUE(decoder.Spent());
  EXPECT_EQ(decoder.Start(Image(good), SymbolRegion(good), label), 0) << "spent until the next image";
  decoder.ResetPerImage();
  EXPECT_EQ(decoder.Start(Image(good), SymbolRegion(good), label), 1);
}

}  // namespace
}  // namespace pdf_region_budget_test
