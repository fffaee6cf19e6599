/*
 * These tests pin the glyph sample tables as data: which characters each holds and in what order,
 * how a sample's arrays lie in memory, and the exact measures of chosen samples. Tables() builds
 * one list of views, and the tests walk it or index it by position, so the order of that list is
 * part of the expected data. First finds a character's leading sample, and SameData compares the
 * contents of two samples apart from their addresses. The last tests read the 9 x 15 profile mesh
 * as a picture, to check the E-13B symbols and the lean of slanted letters.
 */
#include "ocr/font_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace DEC2DZarn {
namespace font_tables_test {
namespace {

// One table as the tests see it. The samples and the count come from the table's own namespace,
// while the order string is written by hand here, so comparing the two is a real check. The view
// owns nothing: whatever it points to must outlive it.
struct TableView {
  // Used in failure messages, to look a table up by name, and to recognise E_13B and DOTCHAR5,
  // which are treated apart.
  const char* key;
  const CharacterSample* const* samples;
  unsigned count;
  const char* order;  // every entry's character, in table order
};

// 52 characters in table order: eight symbols at 0 to 7, digits from 8, three symbols from 18,
// capitals from 21, brackets from 47. So 'I' is entry 29 and 'T' entry 40. What a table appends
// starts at 52, or at 55 when the three byte codes come first.
const std::string kBase = "#$&()*+/0123456789<>@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]{}";
// 54 characters, with the digit d at entry d and capitals from 10. That puts 'I' at 18, 'W' at 32,
// '@' at 38, the backslash at 46, the byte codes at 50 to 52 and '+' at 53. Further samples start
// at 54. There is no '*' here, so tables that have one append it.
const std::string kCommon = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ<>@#$&()/[\\]{}\xA3\xAC\xE5+";

// Takes both the pointer and the count from one namespace, so a view cannot pair one table's
// samples with another's length. It is undefined again at the end.
#define TABLE(key, space, order) \
  TableView { key, space::sampleTable, space::count, order }

// Built on the first call and kept for the whole run. The strings are static because the views
// keep only their c_str() pointers; as plain locals they would be gone when the function returns
// and each order would dangle.
const std::vector<TableView>& Tables() {
  // The byte codes stay in a literal of their own because a hex escape takes in all hex digits
  // that follow it: written as one literal, the '1' after E5 would become part of the escape.
  // OCR-B's length is 52 + 3 + 8 = 63.
  static const std::string ocrB = kBase + "\xA3\xAC\xE5" + "1IIMTVYZ", ocrA = kBase + "\xA3\xAC\xE5";
  static const std::string arial = kCommon + "1IITWY", century = kCommon + "1ABIIRTY",
                           centuryGothic = kCommon + "11IIMTTYZ", consolas = kCommon + "1AIJNYZ",
                           roboto = kCommon + "*", sanfrancisco = kCommon + "1", verdana = kCommon + "*1ATTWW",
                           cambria = kCommon + "1", times = kCommon + "*113IJIRRTTWY",
                           kyoukasyotai = kCommon + "1", yuGothic = kCommon + "1JIITVWXY",
                           yuMincho = kCommon + "1EIIJNTVVWYYZ", batang = kCommon + "17", kai = kCommon + "*1",
                           maru = kCommon + "*1IITWXY", dotum = kCommon + "*17",
                           msGothic = kBase + "117AHIIMTWY", msMincho = kBase + "1DIIMTWWY";
  // These statics are initialised in the order written, and later ones build on earlier ones. Two
  // sizes that matter below: alnum has 36 characters with 'O' at 10 + 14 = 24, and dotChar has 39,
  // its second '6' being entry 38.
  static const std::string digits = "0123456789", hotPrint = digits + "44", ticket = digits + "6";
  static const std::string alnum = digits + "ABCDEFGHIJKLMNOPQRSTUVWXYZ", longBold = alnum + "16AAII";
  static const std::string dotChar2 = alnum + "/+", dotChar = dotChar2 + "6";
  // The position in this list is the table number used in the rows below, and it is not the font
  // index of the registry. For example 13 is TIMES_NEW_ROMAN, 22 MS_GOTHIC, 33 LONG_BOLD_GOTHIC
  // and 39 E_13B. A table put in the middle shifts the numbers after it, so those rows would then
  // compare against the wrong table.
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
      TABLE("DIGITAL_NUM1", DigitalNum1Table, digits.c_str()),
      TABLE("DIGITAL_NUM2", DigitalNum2Table, digits.c_str()),
      TABLE("WIN_PRODUCT_KEY", WinProductKeyTable, "02346789BCDFGHJKMNPQRTVWXYZ"),
      TABLE("IDS_CAD1", IDSCAD1Table, alnum.c_str()),
      TABLE("IDS_CAD2", IDSCAD2Table, alnum.c_str()),
      TABLE("LONG_BOLD_GOTHIC", LongBoldGothicTable, longBold.c_str()),
      TABLE("DOTCHAR", DotCharTable, dotChar.c_str()),
      TABLE("DOTCHAR2", DotChar2Table, dotChar2.c_str()),
      TABLE("DOTCHAR3", DotChar3Table, "0123456789012345673"),
      TABLE("DOTCHAR4", DotChar4Table, "0123456789368"),
      TABLE("DOTCHAR5", DotChar5Table, "012345678901234568969"),
      TABLE("E_13B", MICRE13BTable, "0123456789taod"),
  };
  return tables;
}

// Returns the sample with the lowest index, so a character's base form wins over its further
// samples: OCR-B has 'I' at 29, 56 and 57, and this gives 29.
const CharacterSample* First(const TableView& t, char c) {
  for (unsigned i = 0; i < t.count; ++i)
    if (t.samples[i]->character == c) return t.samples[i];
  // Reached when the table lacks the character; the result must be checked before it is read.
  return nullptr;
}

TEST(FontTablesTest, RepertoireOrderAndEveryInvariant) {
  // Holds the address of each array met so far. insert() reports false for an address already
  // present, which is how an array shared by two samples, even in different tables, is caught.
  std::set<const void*> arrays;
  unsigned samples = 0, profileOnly = 0;
  for (const TableView& t : Tables()) {
    samples += t.count;
    // An ASSERT, so the test ends here on a mismatch: the loop below indexes the order string by
    // entry and would run past its end if the table were longer.
    ASSERT_EQ(std::string(t.order).size(), t.count) << t.key;
    for (unsigned i = 0; i < t.count; ++i) {
      const CharacterSample& s = *t.samples[i];
      EXPECT_EQ(s.character, t.order[i]) << t.key << " entry " << i;
      if (s.signal48.count == 0) {
        // E-13B's symbols alone are profile-only: a 272-byte block, no signal, no measures.
        ++profileOnly;
        EXPECT_EQ(std::string(t.key), "E_13B");
        EXPECT_EQ(ValidateSample(s, true), SampleFault::kNone) << t.key << " entry " << i;
        // The bitwise OR of the three is zero only when each of them is zero.
        EXPECT_EQ(s.size | s.width | s.height, 0);
        EXPECT_EQ(s.signal32.count, 0u);
        // The mesh has 9 x 15 = 135 values of two bytes, 270 bytes in all, so bytes 270 and 271
        // are padding that brings the block to 272. They must be zero.
        EXPECT_EQ(reinterpret_cast<const unsigned char*>(s.profile.data)[270] |
                      reinterpret_cast<const unsigned char*>(s.profile.data)[271],
                  0);
        // A profile-only sample adds one address where a full sample adds three; the final count
        // of arrays relies on this.
        EXPECT_TRUE(arrays.insert(s.profile.data).second);
        continue;
      }
      // The second argument tells the validator whether the sample is expected to be profile-only.
      // The streamed part runs only on failure, so the second call is made just to name the fault.
      EXPECT_EQ(ValidateSample(s, false), SampleFault::kNone) << t.key << " entry " << i << ": "
                                                              << SampleFaultName(ValidateSample(s, false));
      EXPECT_NE(s.character, '-');
      // One block per sample: profile at 0, the 32-point signal at 272, the 48-point one at 400.
      const unsigned char* base = reinterpret_cast<const unsigned char*>(s.profile.data);
      // Distances are taken in bytes from the start of the profile. The 32 points fill 272 to 399,
      // 128 bytes or four per point, and the 48-point signal follows directly at 400.
      EXPECT_EQ(reinterpret_cast<const unsigned char*>(s.signal32.points) - base, 272) << t.key << " " << i;
      EXPECT_EQ(reinterpret_cast<const unsigned char*>(s.signal48.points) - base, 400) << t.key << " " << i;
      EXPECT_EQ(base[270] | base[271], 0);
      EXPECT_TRUE(arrays.insert(s.profile.data).second);
      EXPECT_TRUE(arrays.insert(s.signal32.points).second);
      EXPECT_TRUE(arrays.insert(s.signal48.points).second);
    }
  }
  // Forty tables, 1,765 samples of which four are profile-only; every array belongs to one
  // sample alone, across all tables.
  EXPECT_EQ(Tables().size(), 40u);
  EXPECT_EQ(samples, 1765u);
  EXPECT_EQ(profileOnly, 4u);
  // Three arrays for each full sample and one for each profile-only sample: 3 x 1,761 + 4 = 5,287.
  // A single shared array would leave the set smaller than this.
  EXPECT_EQ(arrays.size(), 3u * (samples - profileOnly) + profileOnly);
  EXPECT_EQ(arrays.size(), 5287u);
  // Together the tables use the 59 codes and no other: digits, capitals, sixteen symbols, the
  // three special codes and E-13B's four symbol letters.
  std::set<char> codes;
  for (const TableView& t : Tables())
    for (unsigned i = 0; i < t.count; ++i) codes.insert(t.samples[i]->character);
  // 52 base characters, three byte codes and four letters make 59. The four letters are lower
  // case, so they do not collide with the capitals.
  const std::string all = kBase + "\xA3\xAC\xE5" + "taod";
  EXPECT_EQ(codes, std::set<char>(all.begin(), all.end()));
  EXPECT_EQ(codes.size(), 59u);
  // The byte codes above 0x7F are negative chars.
  EXPECT_EQ(OCRBTable::sampleTable[52]->character, -93);
  // As a signed char, 0xAC is 172 - 256 = -84; in the same way 0xA3 gives -93 and 0xE5 gives -27.
  // Where plain char is unsigned these three checks would fail.
  EXPECT_EQ(OCRBTable::sampleTable[53]->character, -84);
  EXPECT_EQ(OCRBTable::sampleTable[54]->character, -27);
}

TEST(FontTablesTest, QuotedRowsArePinnedExactly) {
  // Expected measures of the first sample of a character. The table field is a position in
  // Tables(), and the numbers following the character are in the sample's own units.
  struct Row {
    int table;
    char character;
    int size, width, height;
    // Start offsets into the 48-point signal. The 32-point ones describe the same shape with fewer
    // points, so they come to about two thirds: 35, 23, 11 against 23, 15, 7 in the first row.
    unsigned o48[4];
    // In the first row the half norm is close to the norm divided by the square root of two: 3293
    // / 1.4142 is about 2328.5, against 2328.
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
      {30, '0', 11712, 3574, 5172, {0, 35, 23, 11}, 3459, 2446, {0, 23, 15, 7}, 2821, 1995, 2731},
      {31, '0', 11876, 3260, 5579, {0, 34, 23, 12}, 2868, 2028, {0, 22, 15, 8}, 2337, 1652, 1718},
      {32, '0', 12138, 2832, 5580, {0, 35, 23, 11}, 7139, 5048, {0, 23, 15, 7}, 5811, 4109, 4122},
      {33, '0', 23450, 4421, 12648, {0, 35, 23, 12}, 3809, 2693, {0, 23, 15, 7}, 3106, 2196, 3736},
      {28, '0', 96238, 19874, 28158, {0, 34, 23, 13}, 2282, 1613, {0, 23, 15, 9}, 1844, 1303, 4263},
      {29, '0', 21240, 5326, 9107, {0, 35, 23, 11}, 3206, 2267, {0, 23, 15, 7}, 2608, 1844, 3460},
      {34, '0', 28388, 5686, 11562, {0, 35, 23, 11}, 5864, 4146, {0, 23, 15, 7}, 4717, 3335, 4613},
      {35, '0', 31752, 8216, 12054, {0, 34, 23, 11}, 5952, 4209, {0, 23, 15, 7}, 4780, 3380, 4638},
      {36, '0', 29044, 6160, 12129, {0, 35, 23, 12}, 5241, 3706, {0, 23, 15, 8}, 4243, 3000, 4906},
      {37, '0', 40716, 11037, 14609, {0, 35, 23, 11}, 5929, 4193, {0, 23, 15, 7}, 4822, 3409, 5009},
      {39, '0', 24604, 7394, 9699, {0, 35, 23, 11}, 3789, 2679, {0, 23, 15, 7}, 3083, 2180, 3687},
      {38, '0', 10748, 3144, 4965, {0, 35, 24, 12}, 3791, 2680, {0, 23, 16, 8}, 3092, 2186, 2919},
  };
  // The rows are looked up one by one by their table number, so their order does not matter, and
  // the one for table 28 may stand after the one for 33.
  for (const Row& r : rows) {
    const CharacterSample* s = First(Tables()[static_cast<unsigned>(r.table)], r.character);
    // Stops the test before the pointer is used when the table has no such character.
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
  // Entries 1 and 18 are '1' and 'I' in the common order. With the '0' 14342 high, they must stand
  // between 4780 and 7171; the '1' is 6028.
  for (unsigned entry : {1u, 18u}) {
    EXPECT_LT(times.samples[entry]->height, times.samples[0]->height / 2) << entry;
    EXPECT_GT(times.samples[entry]->height, times.samples[0]->height / 3) << entry;
  }
  // MS Gothic's further samples stand about a third of its height, MS Mincho's three quarters
  // (its '1' a third).
  const TableView& gothic = Tables()[22];
  // This table appends its further samples directly to the 52 base characters, without the three
  // byte codes, so they start at 52. The accepted heights are 4650 to 6050, around a third of the
  // 15715 of its '0'.
  for (unsigned i = 52; i < gothic.count; ++i) {
    EXPECT_NEAR(gothic.samples[i]->height, 5350, 700) << i;
  }
  const TableView& mincho = Tables()[23];
  // Entry 52 is the further '1', checked apart because it is far shorter than the samples after
  // it.
  EXPECT_NEAR(mincho.samples[52]->height, 4676, 700);
  for (unsigned i = 53; i < mincho.count; ++i) {
    // 13977 is the height of this table's '0'. In integer arithmetic the two limits are 8386 and
    // 12579.
    EXPECT_GT(mincho.samples[i]->height, 13977 * 6 / 10) << i;
    EXPECT_LT(mincho.samples[i]->height, 13977 * 9 / 10) << i;
  }
  // Product keys: the 'Q' with its tail, 791 units taller than the '0'.
  const CharacterSample* q = WinProductKeyTable::sampleTable[19];
  EXPECT_EQ(q->character, 'Q');
  EXPECT_EQ(q->size, 14368);
  EXPECT_EQ(q->width, 4165);
  EXPECT_EQ(q->height, 5963);
  // 5963 - 5172 = 791. This ties the 'Q' to the '0' pinned in the row for table 30.
  EXPECT_EQ(q->height - WinProductKeyTable::sampleTable[0]->height, 791);
  const unsigned qOffsets[4] = {0, 35, 24, 8};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(q->signal48.startOffsets[k], qOffsets[k]);
  EXPECT_EQ(q->signal48.norm, 2861);
  EXPECT_EQ(q->signal48.halfNorm, 2023);
  EXPECT_EQ(q->profileNorm, 2444);
  // LongBoldGothic's first '1', '6', 'A' and 'I': size, width, height.
  struct Dims {
    char character;
    int size, width, height;
  };
  // The type is written out on the elements because a range-for cannot deduce it from a list of
  // bare braces. First picks the samples below entry 36 here, and the second forms at 36 to 41 are
  // pinned in the ranges test.
  for (const Dims& d : {Dims{'1', 22984, 2671, 12405}, Dims{'6', 28598, 3966, 12117}, Dims{'A', 27942, 5086, 12018},
                        Dims{'I', 19928, 1033, 12089}}) {
    const CharacterSample* s = First(Tables()[33], d.character);
    EXPECT_EQ(s->size, d.size) << d.character;
    EXPECT_EQ(s->width, d.width) << d.character;
    EXPECT_EQ(s->height, d.height) << d.character;
  }
  // Every quoted run of start offsets that does not fall, on the character's first sample.
  struct Rising {
    const char* table;
    char character;
    // Offsets 1 to 3 only. Offset 0 is left out, which is why the comparison below reads index k +
    // 1.
    unsigned o48[3], o32[3];
  };
  const Rising rising[] = {
      Rising{"CABRION_LIGHT_NUM", '1', {31, 19, 41}, {20, 12, 27}}, Rising{"DIGITAL_NUM1", '7', {30, 18, 39}, {20, 12, 26}},
      Rising{"DIGITAL_NUM2", '7', {30, 18, 40}, {19, 12, 26}}, Rising{"WIN_PRODUCT_KEY", 'J', {6, 26, 15}, {3, 17, 10}},
      Rising{"IDS_CAD1", 'L', {23, 28, 10}, {15, 19, 7}}, Rising{"IDS_CAD2", 'J', {9, 31, 20}, {5, 20, 13}},
      Rising{"IDS_CAD2", 'L', {22, 31, 11}, {14, 20, 7}}, Rising{"LONG_BOLD_GOTHIC", '1', {34, 20, 42}, {22, 13, 27}},
      Rising{"LONG_BOLD_GOTHIC", 'J', {6, 29, 20}, {4, 19, 13}}, Rising{"LONG_BOLD_GOTHIC", 'L', {20, 28, 12}, {13, 18, 8}},
      Rising{"DOTCHAR", 'L', {22, 29, 12}, {14, 19, 8}}, Rising{"DOTCHAR2", 'L', {23, 30, 11}, {15, 20, 7}},
      Rising{"DOTCHAR3", '1', {31, 18, 43}, {19, 12, 28}},
  };
  for (const Rising& r : rising) {
    // Looked up by key and not by position, so these rows keep working when the list of tables is
    // reordered.
    const auto t = std::find_if(Tables().begin(), Tables().end(),
                                [&](const TableView& v) { return std::string(v.key) == r.table; });
    ASSERT_NE(t, Tables().end()) << r.table;
    const CharacterSample* s = First(*t, r.character);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(s->signal48.startOffsets[k + 1], r.o48[k]) << r.table << r.character;
      EXPECT_EQ(s->signal32.startOffsets[k + 1], r.o32[k]) << r.table << r.character;
    }
  }
  // Entry 59 the back-leaning 'J', entry 60 the back-leaning 'I'.
  EXPECT_EQ(times.samples[59]->character, 'J');
  // The further samples start at 54 with '*', then '1', '1', '3', 'I', 'J', 'I', which puts 'J' at
  // 59 and the second further 'I' at 60.
  EXPECT_EQ(times.samples[60]->character, 'I');
  // The line reader's sizes: OCR-B's first '0', 'O' and 'I' (entry 29, not a further sample).
  EXPECT_EQ(First(Tables()[0], 'I'), OCRBTable::sampleTable[29]);
  EXPECT_EQ(First(Tables()[0], 'I')->size, 11312);
}

// Compares measures, the 48-point signal and the profile by value, and the 32-point signal only
// when asked. The character and the array addresses are left out on purpose of the result, so
// callers check those themselves. Both samples must be full ones, since the loops read fixed
// lengths of 48, 135 and 32 without looking at the counts.
bool SameData(const CharacterSample& a, const CharacterSample& b, bool with32) {
  bool same = a.size == b.size && a.width == b.width && a.height == b.height && a.profileNorm == b.profileNorm &&
              a.signal48.norm == b.signal48.norm && a.signal48.halfNorm == b.signal48.halfNorm;
  // Once a difference is found, the short-circuit keeps later steps from reading the arrays,
  // though the loops still run to their end.
  for (int k = 0; k < 4; ++k) same = same && a.signal48.startOffsets[k] == b.signal48.startOffsets[k];
  for (unsigned i = 0; i < 48; ++i)
    same = same && a.signal48.points[i].dx == b.signal48.points[i].dx && a.signal48.points[i].dy == b.signal48.points[i].dy;
  // The whole mesh, 15 rows of 9 values.
  for (unsigned i = 0; i < 135; ++i) same = same && a.profile[i] == b.profile[i];
  if (with32) {
    same = same && a.signal32.norm == b.signal32.norm && a.signal32.halfNorm == b.signal32.halfNorm;
    for (int k = 0; k < 4; ++k) same = same && a.signal32.startOffsets[k] == b.signal32.startOffsets[k];
    for (unsigned i = 0; i < 32; ++i)
      same = same && a.signal32.points[i].dx == b.signal32.points[i].dx && a.signal32.points[i].dy == b.signal32.points[i].dy;
  }
  return same;
}

TEST(FontTablesTest, SharedSamplesAreEqualInArraysOfTheirOwn) {
  // DotChar's 'O' is its '0' but for the 32-point signal.
  const CharacterSample& zero = *DotCharTable::sampleTable[0];
  // Entry 24 is 'O': ten digits, then 'O' as the fifteenth capital.
  const CharacterSample& o = *DotCharTable::sampleTable[24];
  EXPECT_EQ(o.character, 'O');
  EXPECT_TRUE(SameData(o, zero, false));
  // The call before this one found the rest equal, so a difference here can lie only in the
  // 32-point signal.
  EXPECT_FALSE(SameData(o, zero, true));
  EXPECT_EQ(o.signal32.norm, 4728);
  EXPECT_EQ(o.signal32.halfNorm, 3343);
  EXPECT_NE(o.signal48.points, zero.signal48.points);
  EXPECT_NE(o.profile.data, zero.profile.data);
  // DotChar5's '7', third '6' and third '9' are HGPKyoukasyotai's entries 7, 6 and 9.
  const unsigned pairs[3][2] = {{7, 7}, {19, 6}, {20, 9}};
  for (const auto& p : pairs) {
    const CharacterSample& mine = *DotChar5Table::sampleTable[p[0]];
    const CharacterSample& theirs = *HGPKyoukasyotaiTable::sampleTable[p[1]];
    EXPECT_EQ(mine.character, theirs.character) << p[0];
    EXPECT_TRUE(SameData(mine, theirs, true)) << p[0];
    // Equal contents at different addresses: the samples are copies, which the count of distinct
    // arrays in the first test depends on.
    EXPECT_NE(mine.signal48.points, theirs.signal48.points) << p[0];
  }
  // YuGothic draws 0x5C and 0xE5 as the same yen sign: entries 46 and 52 alike but for width.
  const CharacterSample& yen46 = *YuGothicTable::sampleTable[46];
  const CharacterSample& yen52 = *YuGothicTable::sampleTable[52];
  EXPECT_EQ(yen46.character, '\\');
  EXPECT_EQ(yen52.character, '\xE5');
  EXPECT_EQ(yen46.size, yen52.size);
  EXPECT_EQ(yen46.height, yen52.height);
  // The widths are 3200 and 3196, both pinned again in the ranges test.
  EXPECT_EQ(yen46.width - yen52.width, 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(yen46.signal48.startOffsets[k], yen52.signal48.startOffsets[k]);
    EXPECT_EQ(yen46.signal32.startOffsets[k], yen52.signal32.startOffsets[k]);
  }
  EXPECT_NE(yen46.profile.data, yen52.profile.data);
  // DotChar2's 'O' is a glyph of its own.
  const CharacterSample* o2 = DotChar2Table::sampleTable[24];
  // Its height of 12071 is the greatest in the table and held by entry 24 alone, as the range rows
  // check, so the '0' must be lower. In DotChar the two letters share the greatest height.
  EXPECT_EQ(o2->size, 32244);
  EXPECT_EQ(o2->width, 8305);
  EXPECT_EQ(o2->height, 12071);
}

TEST(FontTablesTest, QuotedRangesEndOnTheirNamedSamples) {
  // The span of one measure over part of a table. The named entries must equal the bound exactly,
  // and the other checked entries must lie strictly inside. An empty list means that no checked
  // entry reaches that bound, as in the rows for table 38.
  struct Range {
    int table;
    const char* field;
    long long min;
    std::vector<unsigned> minEntries;
    long long max;
    std::vector<unsigned> maxEntries;
    // Both ends are included. A last entry of ~0u means up to the end of the table. Tables whose
    // further samples differ in scale have separate rows, such as 0 to 54 and 55 to 62 for OCR-B.
    unsigned first, last;  // the entries it spans
  };
  // To read a row: {2, "width", 867, {18}, 6509, {38}, 0, ~0u} says that over the whole Arial
  // table 'I' is narrowest at 867 and '@' widest at 6509. Where two entries tie, both are listed,
  // as with 37 and 53 for table 11.
  const Range ranges[] = {
      {0, "width", 1905, {4}, 3395, {43}, 0, 54},
      {0, "height", 3003, {5}, 5146, {51}, 0, 54},
      {0, "size", 8512, {6}, 17332, {20}, 0, 54},
      {0, "width", 2006, {55}, 4181, {58}, 55, 62},
      {0, "height", 4537, {60}, 4838, {55}, 55, 62},
      {0, "size", 10184, {55}, 18224, {58}, 55, 62},
      {1, "width", 1562, {3}, 3206, {33}, 0, 54},
      {1, "height", 2588, {6}, 4766, {53}, 0, 54},
      {1, "size", 6748, {6}, 18912, {43}, 0, 54},
      {2, "width", 867, {18}, 6509, {38}, 0, ~0u},
      {2, "height", 3225, {37}, 6784, {38}, 0, ~0u},
      {2, "size", 8610, {18}, 41930, {38}, 0, ~0u},
      {3, "width", 4588, {45}, 19818, {32}, 0, ~0u},
      {3, "height", 10229, {37}, 19449, {48}, 0, ~0u},
      {3, "size", 27798, {44}, 119620, {38}, 0, ~0u},
      {4, "width", 728, {18}, 5960, {32}, 0, ~0u},
      {4, "height", 3323, {53}, 6729, {43}, 0, ~0u},
      {4, "size", 8164, {18}, 25654, {58}, 0, ~0u},
      {5, "width", 1735, {47}, 3990, {58}, 0, ~0u},
      {5, "height", 3220, {53}, 6567, {45}, 0, ~0u},
      {5, "size", 8932, {36}, 17896, {16}, 0, ~0u},
      {6, "width", 985, {18}, 5837, {32}, 0, ~0u},
      {6, "height", 2566, {54}, 6995, {42}, 0, ~0u},
      {6, "size", 7148, {54}, 35746, {38}, 0, ~0u},
      {7, "width", 1387, {47}, 3999, {38}, 0, ~0u},
      {7, "height", 2875, {37}, 6899, {45}, 0, ~0u},
      {7, "size", 9476, {36}, 22086, {32}, 0, ~0u},
      {8, "width", 822, {18}, 6024, {32}, 0, ~0u},
      {8, "height", 3313, {37}, 6389, {47}, 0, ~0u},
      {8, "size", 8564, {18}, 32828, {38}, 0, ~0u},
      {9, "width", 981, {18}, 6081, {32}, 0, ~0u},
      {9, "height", 3293, {36}, 6427, {45}, 0, ~0u},
      {9, "size", 8728, {18}, 32828, {38}, 0, ~0u},
      {10, "width", 1769, {18}, 6180, {59}, 0, ~0u},
      {10, "height", 2716, {54}, 6910, {47}, 0, ~0u},
      {10, "size", 9076, {54}, 35346, {38}, 0, ~0u},
      {11, "width", 1140, {18}, 6016, {32}, 0, ~0u},
      {11, "height", 2906, {37, 53}, 6505, {45}, 0, ~0u},
      {11, "size", 7784, {53}, 35510, {38}, 0, ~0u},
      {12, "width", 1636, {47}, 6893, {32}, 0, ~0u},
      {12, "height", 2940, {54}, 6627, {38}, 0, ~0u},
      {12, "size", 9594, {54}, 42376, {38}, 0, ~0u},
      {13, "width", 1360, {1}, 18897, {65}, 0, ~0u},
      {13, "height", 6028, {1}, 19150, {38}, 0, ~0u},
      {13, "size", 11174, {1}, 126132, {38}, 0, ~0u},
      {14, "width", 660, {18}, 4084, {32}, 0, ~0u},
      {14, "height", 2197, {53}, 5639, {47}, 0, ~0u},
      {14, "size", 5666, {53}, 22532, {32}, 0, ~0u},
      {15, "width", 685, {18}, 5917, {32}, 0, ~0u},
      {15, "height", 3801, {37}, 6819, {49}, 0, ~0u},
      {15, "size", 8164, {18}, 29398, {32}, 0, ~0u},
      {16, "width", 1816, {18}, 7733, {32}, 0, ~0u},
      {16, "height", 4263, {37}, 8452, {45}, 0, ~0u},
      {16, "size", 12538, {1}, 46114, {38}, 0, ~0u},
      {17, "width", 2298, {47}, 9945, {46}, 0, ~0u},
      {17, "height", 5158, {53}, 9514, {45}, 0, ~0u},
      {17, "size", 15574, {53}, 67656, {38}, 0, ~0u},
      {18, "width", 2404, {48}, 7041, {51}, 0, ~0u},
      {18, "height", 7316, {54}, 11269, {45, 47}, 0, ~0u},
      {18, "size", 17352, {44, 46}, 52140, {38}, 0, ~0u},
      {19, "width", 913, {18}, 6857, {59}, 0, ~0u},
      {19, "height", 2886, {53}, 6789, {49}, 0, ~0u},
      {19, "size", 7784, {53}, 36802, {38}, 0, ~0u},
      {20, "width", 831, {18}, 6270, {38}, 0, ~0u},
      {20, "height", 1971, {54}, 6541, {47}, 0, ~0u},
      {20, "size", 5456, {54}, 37392, {38}, 0, ~0u},
      {21, "width", 4139, {45}, 17671, {32}, 0, ~0u},
      {21, "height", 7767, {54}, 18084, {38}, 0, ~0u},
      {21, "size", 27562, {0}, 134952, {38}, 0, ~0u},
      {22, "width", 3765, {29}, 9745, {43}, 0, 51},
      {22, "height", 9290, {6}, 19667, {50}, 0, 51},
      {22, "size", 28624, {6}, 87978, {20}, 0, 51},
      {22, "width", 1357, {52}, 3909, {56}, 52, 62},
      {22, "height", 5259, {52}, 5456, {57}, 52, 62},
      {22, "size", 9784, {52}, 22296, {61}, 52, 62},
      {23, "width", 4762, {51}, 10228, {34}, 0, 51},
      {23, "height", 9967, {6}, 18335, {50}, 0, 51},
      {23, "size", 28184, {6}, 85294, {33}, 0, 51},
      {23, "width", 1273, {52}, 8991, {56}, 52, 60},
      {23, "height", 4676, {52}, 10543, {54}, 52, 60},
      {23, "size", 9056, {52}, 61268, {56}, 52, 60},
      {39, "width", 4155, {2}, 7398, {8}, 0, ~0u},
      {39, "height", 9538, {1}, 9722, {3}, 0, ~0u},
      {39, "size", 21476, {1}, 34486, {5}, 0, ~0u},
      {34, "width", 3634, {1, 18}, 5928, {38}, 0, ~0u},
      {34, "height", 8484, {36, 37}, 11562, {0, 24}, 0, ~0u},
      {34, "size", 22086, {37}, 50552, {22}, 0, ~0u},
      {34, "norm48", 5319, {20}, 6034, {21}, 0, ~0u},
      {34, "profile", 4086, {32}, 5292, {36}, 0, ~0u},
      {35, "width", 5144, {1, 18}, 8405, {35}, 0, ~0u},
      {35, "height", 8992, {36, 37}, 12071, {24}, 0, ~0u},
      {35, "size", 27792, {36}, 59256, {33}, 0, ~0u},
      {35, "norm48", 5354, {33}, 6087, {21}, 0, ~0u},
      {35, "profile", 4387, {32}, 5463, {1}, 0, ~0u},
      {36, "width", 4357, {1}, 9488, {4}, 0, ~0u},
      {36, "height", 9532, {9}, 12636, {6}, 0, ~0u},
      {36, "size", 25116, {11}, 53386, {2}, 0, ~0u},
      {36, "norm48", 4128, {13}, 5509, {1}, 0, ~0u},
      {36, "profile", 4272, {15}, 5215, {11}, 0, ~0u},
      {37, "width", 7992, {1}, 11074, {12}, 0, ~0u},
      {37, "height", 14609, {0}, 16168, {11}, 0, ~0u},
      {37, "size", 40716, {0}, 76134, {2}, 0, ~0u},
      {37, "norm48", 5252, {10}, 5929, {0}, 0, ~0u},
      {37, "profile", 4792, {12}, 5472, {7}, 0, ~0u},
      {38, "width", 2241, {1}, 3717, {15}, 0, ~0u},
      {38, "height", 4693, {}, 5040, {5}, 0, ~0u},
      {38, "size", 10230, {}, 17312, {5}, 0, ~0u},
      {38, "norm48", 1699, {}, 3873, {1}, 0, ~0u},
      {38, "profile", 1444, {}, 3423, {14}, 0, ~0u},
      {28, "width", 7182, {1}, 19874, {0}, 0, ~0u},
      {28, "height", 26837, {1}, 28158, {0}, 0, ~0u},
      {28, "size", 69536, {1}, 128862, {5}, 0, ~0u},
      {28, "norm48", 2101, {5}, 2419, {1}, 0, ~0u},
      {28, "profile", 4246, {6}, 4627, {2}, 0, ~0u},
      {29, "width", 1554, {1}, 5342, {6}, 0, ~0u},
      {29, "height", 7480, {4}, 9153, {2}, 0, ~0u},
      {29, "size", 13876, {1}, 29470, {2}, 0, ~0u},
      {29, "norm48", 2923, {2}, 3403, {1}, 0, ~0u},
      {29, "profile", 3294, {1}, 4175, {7}, 0, ~0u},
      {30, "width", 2091, {14}, 4206, {23}, 0, ~0u},
      {30, "height", 4835, {1}, 5963, {19}, 0, ~0u},
      {30, "size", 9974, {14}, 21850, {23}, 0, ~0u},
      {30, "norm48", 2816, {4}, 3701, {8}, 0, ~0u},
      {30, "profile", 2239, {4}, 3165, {21}, 0, ~0u},
      {31, "width", 1380, {1}, 5050, {32}, 0, ~0u},
      {31, "height", 4528, {10}, 5624, {3}, 0, ~0u},
      {31, "size", 9856, {1}, 25824, {22}, 0, ~0u},
      {31, "norm48", 2436, {33}, 3206, {19}, 0, ~0u},
      {31, "profile", 1718, {0}, 2221, {10}, 0, ~0u},
      {32, "width", 2232, {1}, 6386, {32}, 0, ~0u},
      {32, "height", 5580, {0}, 6559, {24, 26, 28}, 0, ~0u},
      {32, "size", 12138, {0}, 29700, {32}, 0, ~0u},
      {32, "norm48", 5300, {33}, 8477, {13}, 0, ~0u},
      {32, "profile", 1911, {21}, 4816, {1}, 0, ~0u},
      {33, "width", 1033, {18}, 5657, {24}, 0, ~0u},
      {33, "height", 11807, {27}, 12648, {0}, 0, ~0u},
      {33, "size", 19928, {18}, 48814, {22}, 0, ~0u},
      {33, "norm48", 3349, {22}, 4394, {8}, 0, ~0u},
      {33, "profile", 2916, {18}, 4747, {29}, 0, ~0u},
  };
  // Turns a field name into its value. Any name other than the four tested falls through to the
  // profile norm, which the rows call "profile"; a new kind of measure needs its own line before
  // that return.
  auto measure = [](const CharacterSample& s, const std::string& field) -> long long {
    if (field == "width") return s.width;
    if (field == "height") return s.height;
    if (field == "size") return s.size;
    if (field == "norm48") return s.signal48.norm;
    return s.profileNorm;
  };
  for (const Range& r : ranges) {
    const TableView& t = Tables()[static_cast<unsigned>(r.table)];
    // Both limits are needed: the table's count stops the rows that end in ~0u, and the row's last
    // entry stops those that cover only a part.
    for (unsigned i = r.first; i < t.count && i <= r.last; ++i) {
      const CharacterSample& s = *t.samples[i];
      if (s.signal48.count == 0) continue;  // E-13B's symbols have no measures
      // DotChar5's '7', third '6' and third '9' are HGPKyoukasyotai's own.
      if (std::string(t.key) == "DOTCHAR5" && (i == 7 || i == 19 || i == 20)) continue;
      const long long v = measure(s, r.field);
      const bool isMin = std::find(r.minEntries.begin(), r.minEntries.end(), i) != r.minEntries.end();
      const bool isMax = std::find(r.maxEntries.begin(), r.maxEntries.end(), i) != r.maxEntries.end();
      if (isMin) EXPECT_EQ(v, r.min) << t.key << " " << r.field << " entry " << i;
      else if (isMax) EXPECT_EQ(v, r.max) << t.key << " " << r.field << " entry " << i;
      else {
        // The strict comparison makes the lists of holders complete. DotChar's least width, 3634,
        // belongs to entries 1 and 18; with 18 missing from the list, 3634 > 3634 would fail here.
        EXPECT_GT(v, r.min) << t.key << " " << r.field << " entry " << i;
        EXPECT_LT(v, r.max) << t.key << " " << r.field << " entry " << i;
      }
    }
  }
  // Quoted measures of further samples: size, width, height.
  struct Pinned {
    int table;
    unsigned entry;
    int size, width, height;
  };
  // Entries 46 and 52 of table 15 are the two yen signs, entry 10 of table 36 is the second '0',
  // and 36 to 41 of table 33 are the further '1', '6', 'A', 'A', 'I' and 'I'.
  for (const Pinned& p : {
           Pinned{15, 46, 15968, 3200, 5070},
           Pinned{15, 52, 15968, 3196, 5070},
           Pinned{36, 10, 27680, 7944, 9563},
           Pinned{33, 36, 23194, 2794, 12418},
           Pinned{33, 37, 28034, 4260, 12069},
           Pinned{33, 38, 27496, 5054, 12100},
           Pinned{33, 39, 27378, 5045, 12111},
           Pinned{33, 40, 20302, 1924, 12018},
           Pinned{33, 41, 20466, 1970, 12078},
       }) {
    const CharacterSample& s = *Tables()[static_cast<unsigned>(p.table)].samples[p.entry];
    EXPECT_EQ(s.size, p.size) << p.table << " " << p.entry;
    EXPECT_EQ(s.width, p.width) << p.table << " " << p.entry;
    EXPECT_EQ(s.height, p.height) << p.table << " " << p.entry;
  }
}

TEST(FontTablesTest, E13BSymbolsAreProfilesOfSeparateParts) {
  // In the order of the table's last four entries: 't', 'a', 'o', 'd'.
  const long long norms[4] = {4778, 4997, 4367, 3871};
  // Ink of the 9 x 15 mesh: the transit's bar on the left and its blocks on the right leave a
  // white gap between them across the middle rows; the dash is bars side by side.
  auto inkAt = [](const CharacterSample& s, unsigned row, unsigned column) { return s.profile[row * 9 + column] < 0; };
  for (unsigned k = 0; k < 4; ++k) {
    // The ten digits come first, so the symbols are entries 10 to 13.
    const CharacterSample& s = *MICRE13BTable::sampleTable[10 + k];
    EXPECT_EQ(s.character, "taod"[k]);
    EXPECT_EQ(s.profileNorm, norms[k]);
  }
  const CharacterSample& transit = *MICRE13BTable::sampleTable[10];
  // Rows run from 0 at the top to 14 and columns from 0 at the left to 8, so row 7 is the middle.
  // The cell is read at row * 9 + column, here 63, and a negative value is ink.
  EXPECT_TRUE(inkAt(transit, 7, 0));
  EXPECT_FALSE(inkAt(transit, 7, 6));
  EXPECT_TRUE(inkAt(transit, 1, 6));
  EXPECT_TRUE(inkAt(transit, 12, 6));
  // The amount: a block at the top right, a thin bar in the middle, a block at the bottom left.
  const CharacterSample& amount = *MICRE13BTable::sampleTable[11];
  EXPECT_TRUE(inkAt(amount, 1, 6));
  EXPECT_FALSE(inkAt(amount, 1, 1));
  EXPECT_TRUE(inkAt(amount, 12, 1));
  EXPECT_FALSE(inkAt(amount, 12, 6));
  EXPECT_TRUE(inkAt(amount, 7, 4));
  EXPECT_FALSE(inkAt(amount, 7, 2));
  EXPECT_FALSE(inkAt(amount, 7, 6));
  // The on-us: a block at the top right with bars to its left, white below the block.
  const CharacterSample& onUs = *MICRE13BTable::sampleTable[12];
  EXPECT_TRUE(inkAt(onUs, 2, 6));
  EXPECT_FALSE(inkAt(onUs, 12, 6));
  EXPECT_TRUE(inkAt(onUs, 7, 0));
  EXPECT_FALSE(inkAt(onUs, 7, 1));
  // Column 3 still has ink in row 12, where column 6 is already white, so a bar reaches below the
  // block.
  EXPECT_TRUE(inkAt(onUs, 12, 3));
  const CharacterSample& dash = *MICRE13BTable::sampleTable[13];
  // Counts the switches between ink and white along the middle row. Five switches make six
  // alternating runs, three of them ink, so the least accepted is three separate bars.
  int changes = 0;
  for (unsigned c = 1; c < 9; ++c) changes += inkAt(dash, 7, c) != inkAt(dash, 7, c - 1) ? 1 : 0;
  EXPECT_GE(changes, 5);
}

TEST(FontTablesTest, SlantedFurtherSamplesLeanTheirWay) {
  // OCR-B 'T' forward 15 degrees (entry 59): the bar lies right of the stem's foot by about
  // tan 15 degrees times the distance between them; the upright 'T' stands straight.
  auto inkColumn = [](const CharacterSample* s, int row) {
    // Finds the ink's centre in one mesh row as a mean column weighted by darkness; values of zero
    // or more are white and skipped. With -100 in column 3 and -300 in column 4 the result is (300
    // + 1200) / 400 = 3.75. The row must contain ink: otherwise 0 / 0 gives NaN, and the checks
    // below fail.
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
  // The first 'T' is the upright one, entry 40; the slanted one at 59 is a further sample.
  const CharacterSample* upright = First(Tables()[0], 'T');
  const CharacterSample* forward = OCRBTable::sampleTable[59];
  ASSERT_EQ(forward->character, 'T');
  // Nine columns have eight spaces, so a column step is an eighth of the width, and rows 1 and 13
  // span 12 of the 14 row spaces of the height. For a height of 4700 the shift is about 0.268 x
  // 4700 x 12 / 14, or 1079.
  const double expected = std::tan(15 * M_PI / 180) * forward->height * 12 / 14;
  // The measured lean may lie between 0.65 and 1.35 of the expected one. The upright 'T' must stay
  // within 0.15 of it on either side, so the two ranges cannot overlap.
  EXPECT_NEAR(lean(forward), expected, 0.35 * expected);
  EXPECT_NEAR(lean(upright), 0, 0.15 * expected);
  // 'I' back 9 degrees (entry 57) leans the other way.
  ASSERT_EQ(OCRBTable::sampleTable[57]->character, 'I');
  // A backward lean puts the top left of the foot, which makes the value negative. The ratio of
  // the tangents, about 0.59, rescales the expected shift from 15 to 9 degrees while keeping the
  // height of the 'T'; with the factor 0.3 the lean must be below about -0.18 of the expected one.
  EXPECT_LT(lean(OCRBTable::sampleTable[57]), -0.3 * expected * std::tan(9 * M_PI / 180) / std::tan(15 * M_PI / 180));
}

}  // namespace
}  // namespace font_tables_test
}  // namespace DEC2DZarn

#undef TABLE
