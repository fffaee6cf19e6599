#include "ocr/font_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace DEC2DZarn {
namespace {

struct TableView {
  const char* key;
  const CharacterSample* const* samples;
  unsigned count;
  const char* order;  // every entry's character, in table order
};

const std::string kBase = "#$&()*+/0123456789<>@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]{}";
const std::string kCommon = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ<>@#$&()/[\\]{}\xA3\xAC\xE5+";

#define TABLE(key, space, order) \
  TableView { key, space::sampleTable, space::count, order }

const std::vector<TableView>& Tables() {
  static const std::string ocrB = kBase + "\xA3\xAC\xE5" + "1IIMTVYZ", ocrA = kBase + "\xA3\xAC\xE5";
  static const std::string arial = kCommon + "1IITWY", century = kCommon + "1ABIIRTY",
                           centuryGothic = kCommon + "11IIMTTYZ", consolas = kCommon + "1AIJNYZ",
                           roboto = kCommon + "*", sanfrancisco = kCommon + "1", verdana = kCommon + "*1ATTWW",
                           cambria = kCommon + "1", times = kCommon + "*113IJIRRTTWY",
                           kyoukasyotai = kCommon + "1", yuGothic = kCommon + "1JIITVWXY",
                           yuMincho = kCommon + "1EIIJNTVVWYYZ", batang = kCommon + "17", kai = kCommon + "*1",
                           maru = kCommon + "*1IITWXY", dotum = kCommon + "*17",
                           msGothic = kBase + "117AHIIMTWY", msMincho = kBase + "1DIIMTWWY";
  static const std::string digits = "0123456789", hotPrint = digits + "44", ticket = digits + "6";
  static const std::vector<TableView> tables = {
      TABLE("OCR_B", OCRBTable, ocrB.c_str()),
      TABLE("OCR_A", OCRATable, ocrA.c_str()),
      TABLE("ARIAL", ArialTable, arial.c_str()),
      TABLE("CENTURY", CenturyTable, century.c_str()),
      TABLE("CENTURY_GOTHIC", CenturyGothicTable, centuryGothic.c_str()),
      TABLE("CONSOLAS", ConsolasTable, consolas.c_str()),
      TABLE("ROBOTO", RobotoTable, roboto.c_str()),
      TABLE("ROBOTO_MONO", RobotoMonoTable, roboto.c_str()),
      TABLE("SANFRANCISCO", SanfranciscoTable, sanfrancisco.c_str()),
      TABLE("SANFRANCISCO_MONO", SanfranciscoMonoTable, kCommon.c_str()),
      TABLE("VERDANA", VerdanaTable, verdana.c_str()),
      TABLE("CAMBRIA", CambriaTable, cambria.c_str()),
      TABLE("ROCKWELL", RockwellTable, roboto.c_str()),
      TABLE("TIMES_NEW_ROMAN", TimesNewRomanTable, times.c_str()),
      TABLE("HGP_KYOUKASHOTAI", HGPKyoukasyotaiTable, kyoukasyotai.c_str()),
      TABLE("YU_GOTHIC", YuGothicTable, yuGothic.c_str()),
      TABLE("YU_MINCHO", YuMinchoTable, yuMincho.c_str()),
      TABLE("BATANG", BatangTable, batang.c_str()),
      TABLE("DF_KAI_SB", DFKaiSBTable, kai.c_str()),
      TABLE("HG_MARU_GOTHIC_MPRO", HGMaruGothicMPROTable, maru.c_str()),
      TABLE("DOTUM", DotumTable, dotum.c_str()),
      TABLE("GARAMOND", GaramondTable, kai.c_str()),
      TABLE("MS_GOTHIC", MSGothicTable, msGothic.c_str()),
      TABLE("MS_MINCHO", MSMinchoTable, msMincho.c_str()),
      TABLE("DELIVERY_SLIPS_NUM", DeliverySlipsNumTable, digits.c_str()),
      TABLE("HOT_PRINT_NUM", HotPrintNumTable, hotPrint.c_str()),
      TABLE("CABRION_LIGHT_NUM", CabrionLightNumTable, digits.c_str()),
      TABLE("TICKET_CONDENSED", TicketCondensedTable, ticket.c_str()),
  };
  return tables;
}

const CharacterSample* First(const TableView& t, char c) {
  for (unsigned i = 0; i < t.count; ++i)
    if (t.samples[i]->character == c) return t.samples[i];
  return nullptr;
}

TEST(FontTablesTest, RepertoireOrderAndEveryInvariant) {
  std::set<const void*> arrays;
  unsigned samples = 0;
  for (const TableView& t : Tables()) {
    samples += t.count;
    ASSERT_EQ(std::string(t.order).size(), t.count) << t.key;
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
  // Every array belongs to one sample alone, across all tables.
  EXPECT_EQ(arrays.size(), 3u * samples);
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
      {2, '0', 11476, 3526, 5233, {0, 36, 24, 11}, 3134, 2216, {0, 23, 16, 7}, 2557, 1808, 2524},
      {3, '0', 32100, 9675, 14646, {0, 35, 23, 11}, 3919, 2771, {0, 23, 15, 7}, 3197, 2260, 4692},
      {4, '0', 11830, 3538, 5325, {0, 35, 24, 11}, 2961, 2093, {0, 23, 15, 7}, 2414, 1707, 2258},
      {5, '0', 10676, 3379, 4686, {0, 36, 24, 11}, 3157, 2232, {0, 24, 16, 8}, 2575, 1820, 2487},
      {6, '0', 11594, 3277, 5184, {0, 35, 24, 12}, 3161, 2235, {0, 23, 15, 8}, 2578, 1823, 2496},
      {7, '0', 11712, 3372, 5248, {0, 35, 24, 11}, 3185, 2252, {0, 23, 16, 8}, 2598, 1837, 2490},
      {8, '0', 12040, 3649, 5251, {0, 35, 23, 11}, 3102, 2193, {0, 23, 15, 7}, 2530, 1789, 2566},
      {9, '0', 11758, 3598, 5247, {0, 35, 23, 11}, 3183, 2251, {0, 23, 15, 7}, 2596, 1835, 2514},
      {10, '0', 12276, 3658, 5393, {0, 35, 24, 12}, 3244, 2294, {0, 23, 16, 8}, 2646, 1871, 2666},
      {11, '0', 10584, 3080, 4750, {0, 35, 23, 11}, 3107, 2197, {0, 23, 15, 7}, 2533, 1791, 2311},
      {12, '0', 11030, 3312, 4908, {0, 35, 22, 11}, 3433, 2427, {0, 23, 15, 7}, 2800, 1980, 2636},
      {13, '0', 30500, 8852, 14342, {0, 35, 23, 11}, 3872, 2738, {0, 23, 15, 7}, 3159, 2234, 4584},
      {14, '0', 10748, 3039, 4961, {0, 35, 24, 12}, 1837, 1299, {0, 23, 16, 8}, 1498, 1059, 1329},
      {15, '0', 11712, 3272, 5323, {0, 35, 23, 11}, 2661, 1881, {0, 23, 15, 7}, 2170, 1534, 2003},
      {16, '0', 13476, 3709, 6233, {0, 34, 22, 11}, 4184, 2959, {0, 23, 15, 7}, 3412, 2412, 3377},
      {17, '0', 17450, 5203, 8040, {0, 35, 23, 11}, 5002, 3537, {0, 23, 15, 7}, 4077, 2883, 3657},
      {18, '0', 18204, 4283, 9107, {0, 35, 24, 11}, 5675, 4012, {0, 23, 15, 7}, 4627, 3272, 4262},
      {19, '0', 14440, 4979, 5843, {0, 35, 23, 11}, 2882, 2037, {0, 23, 15, 7}, 2351, 1662, 2515},
      {20, '0', 11312, 3284, 5054, {0, 35, 23, 11}, 2712, 1918, {0, 23, 15, 7}, 2211, 1564, 2085},
      {21, '0', 27562, 7918, 13030, {0, 35, 23, 11}, 3688, 2608, {0, 23, 15, 7}, 3008, 2127, 4194},
      {22, '0', 32572, 8885, 15715, {0, 35, 23, 11}, 3988, 2820, {0, 23, 15, 7}, 3253, 2300, 4785},
      {23, '0', 29208, 8291, 13977, {0, 35, 23, 11}, 3820, 2701, {0, 23, 15, 7}, 3116, 2203, 4491},
      {24, '0', 11784, 3223, 5542, {0, 34, 22, 11}, 3133, 2216, {0, 22, 14, 7}, 2555, 1807, 2239},
      {25, '0', 11076, 3268, 4938, {0, 35, 23, 11}, 3402, 2405, {0, 23, 15, 7}, 2774, 1962, 2600},
      {26, '0', 12276, 3697, 5427, {0, 36, 24, 11}, 2464, 1742, {0, 23, 16, 7}, 2010, 1421, 1936},
      {27, '0', 19148, 3194, 9874, {0, 34, 23, 11}, 5132, 3629, {0, 22, 15, 7}, 4163, 2944, 3126},
  };
  for (const Row& r : rows) {
    const CharacterSample* s = First(Tables()[static_cast<unsigned>(r.table)], r.character);
    ASSERT_NE(s, nullptr) << r.table;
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
  // Times New Roman's common-part '1' and 'I' are bars at about 0.43 of its scale.
  const TableView& times = Tables()[13];
  for (unsigned entry : {1u, 18u}) {
    EXPECT_LT(times.samples[entry]->height, times.samples[0]->height / 2) << entry;
    EXPECT_GT(times.samples[entry]->height, times.samples[0]->height / 3) << entry;
  }
  // MS Gothic's further samples stand about a third of its height, MS Mincho's three quarters
  // (its '1' a third).
  const TableView& gothic = Tables()[22];
  for (unsigned i = 52; i < gothic.count; ++i) {
    EXPECT_NEAR(gothic.samples[i]->height, 5350, 700) << i;
  }
  const TableView& mincho = Tables()[23];
  EXPECT_NEAR(mincho.samples[52]->height, 4676, 700);
  for (unsigned i = 53; i < mincho.count; ++i) {
    EXPECT_GT(mincho.samples[i]->height, 13977 * 6 / 10) << i;
    EXPECT_LT(mincho.samples[i]->height, 13977 * 9 / 10) << i;
  }
  // Entry 59 the back-leaning 'J', entry 60 the back-leaning 'I'.
  EXPECT_EQ(times.samples[59]->character, 'J');
  EXPECT_EQ(times.samples[60]->character, 'I');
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
