// The readers' tables carved from the OCR work area: their sizes on the 32-bit target, and a work
// area too small for them, which fails every reading instead of writing past it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ocr/multi_font_reader.h"
#include "ocr/string_reader.h"
#include "settings_route.h"

namespace DEC2DZarn {
namespace reader_tables_test {
namespace {

// Builds a StringReader and then a MultiFontLineReader over one distributor, so both carve their
// tables from the same byte vector, and checks the outcome for a large and a small area. Tables
// holds the settings and the fonts the readers are built on, and is declared first in each test so
// that it outlives them.
struct Tables {
  const OcrSettings& ocr = ocrtest::Settings().ocr;
  const OcrG2SlotSettings& slots = ocrtest::Settings().ocrG2Slots;
  std::unique_ptr<FontList> fonts = std::make_unique<FontList>(ocr, slots);
};

TEST(ReaderTablesTest, CarvedInOrderFromTheWorkArea) {
  Tables t;
  std::vector<unsigned char> area(200000);
  SharedMemoryDistributor scratch = SharedMemoryDistributor::Over(VirtualArray<unsigned char>{area.data(), 200000});
  StringReader reader(scratch, t.ocr, t.slots, *t.fonts);
  MultiFontLineReader multi(scratch, reader, t.ocr);
  EXPECT_TRUE(reader.Ready());
  EXPECT_TRUE(multi.Ready());
  // The exact byte counts are checked only where pointers take 4 bytes; other builds check just
  // the upper limit.
  if (sizeof(void*) == 4) {
    EXPECT_EQ(reader.CarvedBytes(), 111032u);
    EXPECT_EQ(multi.CarvedBytes(), 9772u);
    // The offset equals the plain sum, 120804, so nothing else is carved and no gap is left
    // between the two readers' tables.
    EXPECT_EQ(scratch.offset, 111032u + 9772u);
  }
  EXPECT_LE(scratch.offset, 200000u);
}

TEST(ReaderTablesTest, TooSmallAnAreaFailsEveryReading) {
  Tables t;
  // Less than half of the 111032 bytes the string reader's tables take with 4-byte pointers.
  std::vector<unsigned char> area(50000);
  SharedMemoryDistributor scratch = SharedMemoryDistributor::Over(VirtualArray<unsigned char>{area.data(), 50000});
  StringReader reader(scratch, t.ocr, t.slots, *t.fonts);
  MultiFontLineReader multi(scratch, reader, t.ocr);
  EXPECT_FALSE(reader.Ready());
  std::vector<std::uint16_t> pixels(64 * 64, 500);
  GrayImage image{64, 64, 64, pixels.data(), nullptr};
  const Point centres[2] = {{20, 30}, {40, 30}};
  const bool flags[2] = {false, false};
  // The line points at the arrays above, and its counts match their two entries. Both centres and
  // both ends lie inside the 64 by 64 image.
  StringLine line{{10, 30}, {50, 30}, 2, 0, false, false, centres, 2, flags, 2};
  DecodedLabel label;
  EXPECT_FALSE(multi.Start(image, VirtualArray<const StringLine>{&line, 1}, false, label));
  char text[8];
  auto stack = StackInterface<char>::Over(text, 8);
  bool negative = false;
  EXPECT_FALSE(reader.StartForOCRG2(image, VirtualArray<const StringLine>{&line, 1}, 1, false, negative, nullptr, stack));
}

}  // namespace
}  // namespace reader_tables_test
}  // namespace DEC2DZarn
