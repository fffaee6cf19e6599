#include "ocr/font_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>

namespace DEC2DZarn {
namespace {

struct TableView {
  const char* key;
  const CharacterSample* const* samples;
  unsigned count;
  const char* order;  // every entry's character, in table order
};

const std::string kBase = "#$&()*+/0123456789<>@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]{}";

const TableView* Tables() {
  static const std::string ocrB = kBase + "\xA3\xAC\xE5" + "1IIMTVYZ";
  static const std::string ocrA = kBase + "\xA3\xAC\xE5";
  static const TableView tables[] = {{"OCR_B", OCRBTable::sampleTable, OCRBTable::count, ocrB.c_str()},
                                     {"OCR_A", OCRATable::sampleTable, OCRATable::count, ocrA.c_str()}};
  return tables;
}

const CharacterSample* First(const TableView& t, char c) {
  for (unsigned i = 0; i < t.count; ++i)
    if (t.samples[i]->character == c) return t.samples[i];
  return nullptr;
}

TEST(FontTablesTest, RepertoireOrderAndEveryInvariant) {
  for (int k = 0; k < 2; ++k) {
    const TableView& t = Tables()[k];
    ASSERT_EQ(std::string(t.order).size(), t.count) << t.key;
    std::set<const void*> arrays;
    for (unsigned i = 0; i < t.count; ++i) {
      const CharacterSample& s = *t.samples[i];
      EXPECT_EQ(s.character, t.order[i]) << t.key << " entry " << i;
      EXPECT_EQ(ValidateSample(s, false), SampleFault::kNone) << t.key << " entry " << i << ": "
                                                              << SampleFaultName(ValidateSample(s, false));
      EXPECT_NE(s.character, '-');
      // One block per sample: profile at 0, the 32-point signal at 272, the 48-point one at 400.
      const unsigned char* base = reinterpret_cast<const unsigned char*>(s.profile.data);
      EXPECT_EQ(reinterpret_cast<const unsigned char*>(s.signal32.points) - base, 272) << t.key << " " << i;
      EXPECT_EQ(reinterpret_cast<const unsigned char*>(s.signal48.points) - base, 400) << t.key << " " << i;
      EXPECT_EQ(base[270] | base[271], 0);
      EXPECT_TRUE(arrays.insert(s.profile.data).second);
      EXPECT_TRUE(arrays.insert(s.signal32.points).second);
      EXPECT_TRUE(arrays.insert(s.signal48.points).second);
    }
  }
  // The byte codes above 0x7F are negative chars.
  EXPECT_EQ(OCRBTable::sampleTable[52]->character, -93);
  EXPECT_EQ(OCRBTable::sampleTable[53]->character, -84);
  EXPECT_EQ(OCRBTable::sampleTable[54]->character, -27);
}

TEST(FontTablesTest, QuotedRowsArePinnedExactly) {
  struct Row {
    int table;
    char character;
    int size, width, height;
    unsigned o48[4];
    long long norm48, half48;
    unsigned o32[4];
    long long norm32, half32, profileNorm;
  };
  const Row rows[] = {
      {0, '0', 11548, 3336, 5064, {0, 35, 23, 11}, 3293, 2328, {0, 23, 15, 7}, 2685, 1899, 2556},
      {0, 'O', 10558, 3249, 4700, {0, 36, 23, 11}, 3214, 2273, {0, 23, 15, 7}, 2623, 1854, 2582},
      {1, '0', 11174, 3134, 4681, {0, 35, 23, 11}, 3195, 2259, {0, 23, 15, 7}, 2604, 1841, 2323},
  };
  for (const Row& r : rows) {
    const CharacterSample* s = First(Tables()[r.table], r.character);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size, r.size);
    EXPECT_EQ(s->width, r.width);
    EXPECT_EQ(s->height, r.height);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(s->signal48.startOffsets[k], r.o48[k]) << r.character << k;
      EXPECT_EQ(s->signal32.startOffsets[k], r.o32[k]) << r.character << k;
    }
    EXPECT_EQ(s->signal48.norm, r.norm48);
    EXPECT_EQ(s->signal48.halfNorm, r.half48);
    EXPECT_EQ(s->signal32.norm, r.norm32);
    EXPECT_EQ(s->signal32.halfNorm, r.half32);
    EXPECT_EQ(s->profileNorm, r.profileNorm);
  }
  // The line reader's sizes: OCR-B's first '0', 'O' and 'I' (entry 29, not a further sample).
  EXPECT_EQ(First(Tables()[0], 'I'), OCRBTable::sampleTable[29]);
  EXPECT_EQ(First(Tables()[0], 'I')->size, 11312);
}

TEST(FontTablesTest, SlantedFurtherSamplesLeanTheirWay) {
  // OCR-B 'T' forward 15 degrees (entry 59): the bar lies right of the stem's foot by about
  // tan 15 degrees times the distance between them; the upright 'T' stands straight.
  auto inkColumn = [](const CharacterSample* s, int row) {
    double sum = 0, weight = 0;
    for (int c = 0; c < 9; ++c) {
      const int v = s->profile[static_cast<unsigned>(row * 9 + c)];
      if (v < 0) {
        sum += -v * c;
        weight += -v;
      }
    }
    return sum / weight;
  };
  // Lean in 1/256 pixel between mesh rows 1 and 13 (12 of the 14 row spaces apart).
  auto lean = [&](const CharacterSample* s) { return (inkColumn(s, 1) - inkColumn(s, 13)) * s->width / 8.0; };
  const CharacterSample* upright = First(Tables()[0], 'T');
  const CharacterSample* forward = OCRBTable::sampleTable[59];
  ASSERT_EQ(forward->character, 'T');
  const double expected = std::tan(15 * M_PI / 180) * forward->height * 12 / 14;
  EXPECT_NEAR(lean(forward), expected, 0.35 * expected);
  EXPECT_NEAR(lean(upright), 0, 0.15 * expected);
  // 'I' back 9 degrees (entry 57) leans the other way.
  ASSERT_EQ(OCRBTable::sampleTable[57]->character, 'I');
  EXPECT_LT(lean(OCRBTable::sampleTable[57]), -0.3 * expected * std::tan(9 * M_PI / 180) / std::tan(15 * M_PI / 180));
}

}  // namespace
}  // namespace DEC2DZarn
