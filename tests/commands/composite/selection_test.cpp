// The composite executors that select symbologies, set texts and reset or preset groups of
// settings, through the real evaluator over the reader's tree; results read back with "get" and
// whole images compared.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "commands/command_tables.h"
#include "commands/setters.h"
#include "composite_harness.h"

namespace zarn_configuration {
namespace selection_test {
namespace {

using composite_test::BankImage;
using composite_test::ChangedImages;
using composite_test::CheckRow;
using composite_test::ExpectRefused;
using composite_test::Reader;
using composite_test::Row;
using composite_test::Texts;
using composite_test::Write;

// The 81 read enables in tree order; the three hidden ones and the seven OCR group ones last are
// not "ordinary".
char const* const kReadKeys[81] = {
    "upc_a", "upc_e", "upc_e1", "upc_a_addon2", "upc_e_addon2", "upc_e1_addon2", "upc_a_addon5", "upc_e_addon5",
    "upc_e1_addon5", "ean13", "ean8", "ean13_addon2", "ean8_addon2", "ean13_addon5", "ean8_addon5", "code39",
    "trioptic", "codabar", "industrial2of5", "interleaved2of5", "scode", "code128", "code93", "iata", "msi_plessey",
    "uk_plessey", "telepen", "code11", "matrix2of5", "gs1_databar", "gs1_databar_limited", "gs1_databar_expanded",
    "gs1_composite", "composite_ean", "pdf417", "micro_pdf417", "codablock_f", "qr_code", "micro_qr", "data_matrix",
    "data_matrix_ecc000_140", "aztec_code", "aztec_runes", "chinese_sensible_code", "maxi_code", "dot_code",
    "chinese_post_matrix2of5", "korean_postal_authority", "intelligent_mail_barcode", "postnet", "japanese_postal",
    "planet", "netherlands_kix", "uk_postal_customer_code", "australian_postal", "uk_postal_mail_mark",
    "machine_readable_passports", "machine_readable_visas_a", "machine_readable_visas_b",
    "official_travel_documents1", "official_travel_documents2", "isbn", "japan_book_kind_and_price",
    "japan_drivers_license", "japan_my_number", "japan_street_address_code", "ocrb", "ocra", "ms_gothic",
    "ms_mincho", "e13b", "win_product_key", "dynamic_font", "payment_handling_ocr", "ocrg2_1", "ocrg2_2", "ocrg2_3",
    "ocrg2_4", "ocrg2_date", "ocrg2_dot_date", "ocrg2_delivery_slips"};

// The three hidden keys sit at positions 2, 5 and 8 of kReadKeys, inside the range that the family
// tests treat as linear, so a position check alone would let them through. Callers filter with
// IsOrdinary as well.
bool IsHidden(std::string const& key) { return key == "upc_e1" || key == "upc_e1_addon2" || key == "upc_e1_addon5"; }
// Matches on the first six characters. A shorter key such as "ocrb" is compared at its own length
// and simply differs, so no length check is needed.
bool IsOcrGroup(std::string const& key) { return key.compare(0, 6, "ocrg2_") == 0; }
// Of the 81 keys, 3 are hidden and 7 are OCR groups, which leaves 71 ordinary ones. The reset test
// checks that number for "[DX0".
bool IsOrdinary(std::string const& key) { return !IsHidden(key) && !IsOcrGroup(key); }

std::string ReadPath(std::string const& key) { return "/read/" + key; }

// Every enable switched on before a selection, so that each write to 0 shows.
void AllEnablesOn(Reader& r) {
  for (char const* key : kReadKeys) r.Fill<unsigned char>(ReadPath(key), 1);
  // This switch lies outside /read and starts at 0 because "[DKE" is expected to turn it on;
  // starting from 1 would hide that write.
  r.Fill<unsigned char>("/data_edit_programming/free_line_ocr/enable", 0);
}

// A row whose ordinary enables end as listed (the rest 0); the hidden and OCR group ones unchanged.
Row SelectionRow(Texts& t, std::string const& command, std::set<std::string> const& on) {
  Row row{command, {}};
  for (char const* key : kReadKeys) {
    // The row names every ordinary enable, also those expected to be off, so a selection that
    // forgets to clear one fails. A name in the set that is hidden, belongs to an OCR group or is
    // misspelt adds nothing to the row and raises no error here.
    if (IsOrdinary(key)) row.writes.push_back({t(ReadPath(key)), false, on.count(key) != 0 ? "true" : "false"});
  }
  return row;
}

TEST(CompositeDispatch, EveryCompositePairAndNoOtherReachesAnExecutorOfTheFamily) {
  // The comparison works in both directions for each table entry: a composite entry without an
  // executor fails, and so does an entry of another family that has one. The fixed total also
  // catches entries being dropped from the table or moved to another family, which the loop alone
  // would accept.
  unsigned count = 0;
  DispatchEntry const* table = DispatchTable(count);
  unsigned composite = 0;
  for (unsigned i = 0; i < count; ++i) {
    bool const own = table[i].family == ExecutorFamily::kComposite;
    composite += own ? 1 : 0;
    EXPECT_EQ(HasCompositeExecutor(table[i].code, table[i].subId), own)
        << std::hex << table[i].code << " " << table[i].subId;
  }
  EXPECT_EQ(composite, 175u);
}

// Two readers get identical starting settings, one runs the command without a sub ID and the other
// the same command followed by the digits 0 and 1. Comparing whole snapshots covers settings the
// test does not name.
TEST(CompositeDispatch, SubIdOneOfDpgAndDpiRunsThePresetWithoutSubId) {
  for (auto const& pair : {std::make_pair("[DPG", "[DPGQ0Q1"), std::make_pair("[DPI", "[DPIQ0Q1")}) {
    Reader a, b;
    for (Reader* r : {&a, &b}) {
      ASSERT_TRUE(SetBankNo(r->Manager(), 4));
      for (char const* key : kReadKeys) r->Fill<unsigned char>(ReadPath(key), 1);
      // 7 differs from the factory value, which reads back as 200, so each group shows afterwards
      // whether it was kept or reset.
      r->Fill<int>("/code/ocrg2/ocrg2_1/min_character_100per_height", 7);
      r->Fill<int>("/code/ocrg2/ocrg2_2/min_character_100per_height", 7);
    }
    ASSERT_TRUE(a.Command(pair.first));
    ASSERT_TRUE(b.Command(pair.second));
    EXPECT_TRUE(a.Snapshot() == b.Snapshot()) << pair.second;
    // "DPG" keeps the first group and resets the second; "DPI" resets the first only
    bool const preset = pair.first[2] == 'P' && pair.first[3] == 'G';
    EXPECT_EQ(a.Get("/code/ocrg2/ocrg2_1/min_character_100per_height"), preset ? "7" : "200");
    EXPECT_EQ(a.Get("/code/ocrg2/ocrg2_2/min_character_100per_height"), preset ? "200" : "7");
  }
}

// Contrasts the two kinds of setter. With bank 3 selected, a no-bank write must arrive in all
// eight banks and a banked write in bank 3 alone; with the custom default selected, both kinds
// must touch just that one image.
TEST(CompositeSetters, BankedNoBankAndCustomDefaultImages) {
  Reader r;
  auto& t = r.Tree();
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  std::vector<unsigned char> const before = r.Snapshot();
  ASSERT_TRUE(SetNoBankValue<unsigned char>(t.trigger.manual.multiple.maximum_number_of_labels, 5));
  for (unsigned b = 0; b < 8; ++b) {
    EXPECT_EQ(r.Value<unsigned char>("/trigger/manual/multiple/maximum_number_of_labels", BankImage(b)), 5);
  }
  ASSERT_TRUE(SetBankedValue<bool>(t.read.code39, 0));
  EXPECT_EQ(r.Value<unsigned char>("/read/code39", BankImage(3)), 0);
  EXPECT_EQ(r.Value<unsigned char>("/read/code39", BankImage(2)), 1);
  // Restore puts back what the setters overwrote, and the snapshot must then equal the first one.
  // This also gives the second half of the test the same starting image, so its ChangedImages
  // result against "before" counts the custom default writes alone.
  r.Manager().Backups().Restore();
  r.Manager().ClearPending();
  EXPECT_TRUE(r.Snapshot() == before);

  r.Manager().SetBankToCustomDefault();
  ASSERT_TRUE(SetNoBankValue<unsigned char>(t.trigger.manual.multiple.maximum_number_of_labels, 9));
  ASSERT_TRUE(SetBankedValue<bool>(t.read.code39, 0));
  // Parameters arrive as one number per character, so the text is passed as an array of codes with
  // its length, not as a C string.
  long long const abc[] = {'A', 'B', 'C'};
  ASSERT_TRUE(SetNoBankFromParameter<string_t<8u>>(t.string.error_message.no_label, abc, 3));
  // Image 1 is the custom default. Two no-bank setters are among the three calls, so this shows
  // that the selected target overrides their usual spread over the banks.
  EXPECT_EQ(ChangedImages(before, r.Snapshot()), std::vector<unsigned>{1});
  r.Manager().Backups().Restore();
  r.Manager().ClearPending();
  EXPECT_TRUE(r.Snapshot() == before);
}

// Reals are cut towards zero, not rounded: 23.4 gives 23 and 1.9 gives 1. The upper bound is the
// largest signed 32-bit number although the setting is unsigned, so 2147483648.0 is stored as
// 2147483647 instead of fitting as it is.
TEST(CompositeSetters, RealValuesTruncateAndClamp) {
  Reader r;
  auto const& limit = r.Tree().tuning.integration_time_range.lower_limit;
  struct Case {
    double value;
    unsigned stored;
  };
  Case const cases[] = {{23.4, 23}, {1.0, 1}, {1.9, 1}, {0.0, 0}, {2147483647.9, 2147483647u},
                        {2147483648.0, 2147483647u}, {9.99e9, 2147483647u}};
  for (Case const& c : cases) {
    ASSERT_TRUE(SetBankedValueFromReal<unsigned int>(limit, c.value));
    EXPECT_EQ(r.Value<unsigned>("/tuning/integration_time_range/lower_limit", BankImage(0)), c.stored) << c.value;
    // The same values go through the no-bank variant and are read from bank 7 while bank 0 is the
    // one in use, so the spread over the banks is checked together with the conversion.
    ASSERT_TRUE(SetNoBankValueFromReal<unsigned int>(r.Tree().minor_adjustment.lighting.interlude_wait_time, c.value));
    EXPECT_EQ(r.Value<unsigned>("/minor_adjustment/lighting/interlude_wait_time", BankImage(7)), c.stored) << c.value;
  }
}

// Shortening a list or text must also clear what lies behind the new end. Stale elements would not
// appear in "get", but they would make two equal settings differ when images are compared byte by
// byte.
TEST(CompositeSetters, NoBankListAndTextHelpersClearTheTailInEveryBank) {
  Reader r;
  auto& silent = r.Tree().indicator.silent;
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  using Switches = Array<bool, 2u>;
  Switches const both{2, {true, true}};
  struct Case {
    unsigned n;
    unsigned count;
    bool first, second;
  };
  // The list holds two elements, so a count of 3 is stored as 2 and still reported as success. A
  // count of 1 must turn the second element off, and 0 both.
  Case const cases[] = {{0, 0, false, false}, {1, 1, true, false}, {2, 2, true, true}, {3, 2, true, true}};
  for (Case const& c : cases) {
    // Both elements are switched on again before each case; without this the 0 case would leave
    // nothing to clear for the cases after it.
    r.Fill("/indicator/silent/buzzer", both);
    EXPECT_TRUE(SetNoBankCount<Switches>(silent.buzzer, c.n));
    for (unsigned b = 0; b < 8; ++b) {
      Switches const s = r.Value<Switches>("/indicator/silent/buzzer", BankImage(b));
      EXPECT_EQ(s.count, c.count) << c.n;
      EXPECT_EQ(s.elements[0], c.first) << c.n;
      EXPECT_EQ(s.elements[1], c.second) << c.n;
    }
  }
  // All eight places are filled first, so that after the three codes of "ABC" (65, 66, 67) the
  // five behind them must have been written to zero.
  r.Fill("/string/error_message/no_label", string_t<8u>{8, {1, 2, 3, 4, 5, 6, 7, 8}});
  long long const abc[] = {'A', 'B', 'C'};
  ASSERT_TRUE(SetNoBankFromParameter<string_t<8u>>(r.Tree().string.error_message.no_label, abc, 3));
  for (unsigned b = 0; b < 8; ++b) {
    string_t<8u> const text = r.Value<string_t<8u>>("/string/error_message/no_label", BankImage(b));
    EXPECT_EQ(text.count, 3u);
    EXPECT_EQ(std::vector<unsigned>(text.codes, text.codes + 8), (std::vector<unsigned>{65, 66, 67, 0, 0, 0, 0, 0}));
  }
  // Nine characters do not fit the eight places. The helper returns true all the same and leaves
  // the old text, so a caller cannot learn from its result that nothing was stored.
  EXPECT_TRUE(SetNoBankFromText<string_t<8u>>(r.Tree().string.error_message.no_label, "TOO LONG!"));
  EXPECT_EQ(r.Get("/string/error_message/no_label"), "\"ABC\"");
}

// A refused write anywhere in a command, in a callee too, rolls every write of it back: "RZ"'s 345
// writes, the resets an OCR preset runs, list elements written one by one.
TEST(CompositeRollback, VetoOfAnyWriteLeavesEveryImage) {
  // Pairs a command with the path of one setting it writes. Refusing that single write must undo
  // the writes made before it, wherever in the command it comes.
  struct Veto {
    std::string command;
    char const* vetoed;
  };
  // The three "RZ" rows refuse the first, a middle and the last entry of kTextSymbologies, so a
  // rollback that works just at the start or the end of a long command is noticed. The other rows
  // aim at presets, family selections and settings written from parameters.
  Veto const vetoes[] = {
      {"RZ'AB'", "/string/upc_a/suffix"},
      {"RZ'AB'", "/string/qr_code/suffix"},
      {"RZ'AB'", "/string/payment_handling_ocr/suffix"},
      {"[DPG", "/read/win_product_key"},
      {"[DPO", "/code/ocrg2/ocrg2_4/font_list"},
      {"[DPM", "/code/ocrg2/ocrg2_dot_date/format_list"},
      {"[BC6", "/read/gs1_databar_expanded"},
      {"[EBZQ1Q0Q2Q1", "/indicator/silent/vibrator"},
      {"[DPFQ1", "/lighting/flood_light/light_sequence/for_photograph/flood_lighting_mode"},
      {"[D23Q0Q0Q0Q1", "/shooting/for_decoding_a_fast_moving_symbol_without_light/integration/enable"},
      {"[DDB", "/shooting/for_monitoring_focus/brightness_adjusting/integ_amp_curve_mode"},
  };
  for (Veto const& v : vetoes) {
    // Each case gets a new reader, so neither a veto nor a partly undone command can carry over
    // into the next one.
    Reader r;
    ASSERT_TRUE(SetBankNo(r.Manager(), 3));
    // The settings are moved away from the values the commands write, since a write that changes
    // nothing could not show whether it was rolled back.
    for (char const* key : kReadKeys) r.Fill<unsigned char>(ReadPath(key), 1);
    r.Fill<int>("/code/ocrg2/ocrg2_4/min_character_100per_height", 7);
    simple_test::Counter refuse;
    refuse.answer = false;
    r.Handle(v.vetoed).Push(refuse);
    ExpectRefused(r, v.command);
    // Without this check a row could pass because the command was refused for another reason, such
    // as a wrong parameter, before it ever reached the vetoed setting.
    EXPECT_GE(refuse.calls, 1) << v.command << " " << v.vetoed;
    // The handle refers to the counter itself, as its call count is read back here. The counter
    // was declared after the reader and is destroyed first, so it has to be taken off the handle
    // before the block ends.
    r.Handle(v.vetoed).Pop();
  }
}

// Holds a command and the enables it leaves on. SelectionRow turns the list into expectations for
// all ordinary enables, so a new case needs to name just the ones that stay on.
struct ReadOnlyCase {
  char const* command;
  std::vector<std::string> on;
};

TEST(CompositeSelection, ReadOnlyCommandsLeaveExactlyTheirEnablesOn) {
  std::vector<ReadOnlyCase> const cases = {
      {"J0",
       {"upc_a", "upc_a_addon2", "upc_a_addon5", "upc_e", "upc_e_addon2", "upc_e_addon5", "ean13", "ean13_addon2",
        "ean13_addon5", "ean8", "ean8_addon2", "ean8_addon5"}},
      {"J1", {"upc_a", "upc_e"}}, {"[J1A", {"upc_a"}}, {"[J1B", {"upc_e"}},
      {"J2", {"upc_a_addon2", "upc_e_addon2"}}, {"[J2A", {"upc_a_addon2"}}, {"[J2B", {"upc_e_addon2"}},
      {"J3", {"upc_a_addon5", "upc_e_addon5"}}, {"[J3A", {"upc_a_addon5"}}, {"[J3B", {"upc_e_addon5"}},
      {"J4", {"ean13", "ean8"}}, {"JG", {"ean13"}}, {"JA", {"ean8"}},
      {"J5", {"ean13_addon2", "ean8_addon2"}}, {"JH", {"ean13_addon2"}}, {"JB", {"ean8_addon2"}},
      {"J6", {"ean13_addon5", "ean8_addon5"}}, {"JI", {"ean13_addon5"}}, {"JC", {"ean8_addon5"}},
      {"A2", {"code39"}}, {"JD", {"trioptic"}}, {"A3", {"codabar"}}, {"J7", {"industrial2of5"}},
      {"J8", {"interleaved2of5"}}, {"RA", {"scode"}}, {"A6", {"code128"}}, {"A5", {"code93"}},
      {"A4", {"iata"}}, {"A7", {"msi_plessey"}}, {"A1", {"uk_plessey"}}, {"A9", {"telepen"}},
      {"[BLB", {"code11"}}, {"AB", {"matrix2of5"}},
      {"J9", {"gs1_databar"}}, {"JJ", {"gs1_databar_limited"}}, {"JK", {"gs1_databar_expanded"}},
      {"[BC3", {"pdf417"}}, {"[BC4", {"micro_pdf417"}}, {"[D4R", {"codablock_f"}}, {"[BC1", {"qr_code"}},
      {"[D38", {"micro_qr"}}, {"[BC0", {"data_matrix"}}, {"[BG2", {"data_matrix_ecc000_140"}},
      {"[BC5", {"aztec_code"}}, {"[BF4", {"aztec_runes"}}, {"[D4K", {"chinese_sensible_code"}},
      {"[BC2", {"maxi_code"}}, {"[DOC", {"dot_code"}},
      {"JE", {"chinese_post_matrix2of5"}}, {"JL", {"korean_postal_authority"}}, {"[D5H", {"intelligent_mail_barcode"}},
      {"[D6C", {"postnet"}}, {"[D5R", {"japanese_postal"}}, {"[DG2", {"planet"}}, {"[D5M", {"netherlands_kix"}},
      {"[DG7", {"uk_postal_customer_code"}}, {"[D6O", {"australian_postal"}}, {"[DGS", {"uk_postal_mail_mark"}},
      {"[DJ1", {"machine_readable_passports"}}, {"[DJ4", {"machine_readable_visas_a"}},
      {"[DJ7", {"machine_readable_visas_b"}}, {"[DJA", {"official_travel_documents1"}},
      {"[DJD", {"official_travel_documents2"}}, {"[DJG", {"isbn"}}, {"[DJV", {"japan_book_kind_and_price"}},
      {"[DKK", {"japan_drivers_license"}}, {"[DKN", {"japan_my_number"}}, {"[DNP", {"japan_street_address_code"}},
      {"[DN1", {"ocrb"}}, {"[DN4", {"ocra"}}, {"[DN7", {"ms_gothic"}}, {"[DNA", {"ms_mincho"}}, {"[DO1", {"e13b"}},
      {"[DOH", {"dynamic_font"}}, {"[DO7", {"payment_handling_ocr"}}, {"[DKE", {}},
  };
  // Guards against a row being lost in the long table above; adding a case means raising this
  // number too.
  ASSERT_EQ(cases.size(), 76u);
  Reader r;
  Texts t;
  for (ReadOnlyCase const& c : cases) {
    // The reader is shared by all cases, so the enables are switched on again each time. Otherwise
    // those cleared by the previous command would already be 0 and a missing write would go
    // unnoticed.
    AllEnablesOn(r);
    Row row = SelectionRow(t, c.command, std::set<std::string>(c.on.begin(), c.on.end()));
    // "[DKE" leaves no ordinary enable on; what it turns on is the free line OCR switch outside
    // /read, which therefore has to be added to the row by hand.
    if (std::string(c.command) == "[DKE") row.writes.push_back({"/data_edit_programming/free_line_ocr/enable", false, "true"});
    CheckRow(r, row, false);
  }
}

TEST(CompositeSelection, FamilyCommands) {
  Reader r;
  Texts t;
  std::set<std::string> linear, twoDimensional, a0;
  for (unsigned p = 0; p < 81; ++p) {
    std::string const key = kReadKeys[p];
    if (!IsOrdinary(key)) continue;
    // Positions 0 to 31 run from "upc_a" to "gs1_databar_expanded" and 46 to 55 are the postal
    // codes. With the three hidden keys taken out that makes 32 - 3 + 10 = 39. Inserting or moving
    // a key in kReadKeys shifts these bounds.
    if (p < 32 || (p >= 46 && p < 56)) linear.insert(key);
    if (p >= 32 && p < 46) twoDimensional.insert(key);
  }
  a0 = twoDimensional;
  // Positions 15 to 55 give 41 keys, which already include the 14 two-dimensional ones, and the
  // set drops the overlap. The four base UPC and EAN keys bring it to 45; their add-on variants
  // stay off.
  for (unsigned p = 15; p < 56; ++p) a0.insert(kReadKeys[p]);
  for (char const* key : {"upc_a", "upc_e", "ean13", "ean8"}) a0.insert(key);
  ASSERT_EQ(linear.size(), 39u);
  ASSERT_EQ(a0.size(), 45u);

  // "A0": 45 on, then the composite link flag.
  AllEnablesOn(r);
  // Cleared beforehand because "A0" is expected to set it, and a flag that was already on would
  // not show the write.
  r.Fill<unsigned char>("/code/composite/ignore_link_flag", 0);
  Row row = SelectionRow(t, "A0", a0);
  row.writes.push_back({"/code/composite/ignore_link_flag", false, "true"});
  CheckRow(r, row, false);

  // "BCA" and "BCB": everything off, then a family on.
  AllEnablesOn(r);
  CheckRow(r, SelectionRow(t, "[BCA", linear), false);
  AllEnablesOn(r);
  row = SelectionRow(t, "[BCB", twoDimensional);
  row.writes.push_back({"/code/composite/ignore_link_flag", false, "true"});
  CheckRow(r, row, false);

  // "BCM" and "BCY" touch the linear and postal family only.
  for (char const* key : kReadKeys) r.Fill<unsigned char>(ReadPath(key), 0);
  // Both rows leave out the enables of other families. That is the difference from "[BCA", whose
  // row also expects everything outside the linear family to be off.
  Row bcm{"[BCM", {}};
  Row bcy{"[BCY", {}};
  for (std::string const& key : linear) {
    bcm.writes.push_back({t(ReadPath(key)), false, "true"});
    bcy.writes.push_back({t(ReadPath(key)), false, "false"});
  }
  CheckRow(r, bcm, false);
  CheckRow(r, bcy, false);

  // "J1" after "BCM": only its two enables stay on among the ordinary ones.
  AllEnablesOn(r);
  ASSERT_TRUE(r.Command("[BCM"));
  CheckRow(r, SelectionRow(t, "J1", {"upc_a", "upc_e"}), false);

  // "BC6": all 81 off, the hidden and OCR group ones too, then the DataBar family on.
  AllEnablesOn(r);
  Row bc6{"[BC6", {}};
  for (char const* key : kReadKeys) {
    // "gs1_databar" has 11 characters, so the comparison also accepts the limited and expanded
    // variants and three enables are expected on. The loop does not filter with IsOrdinary, since
    // this command clears the hidden and OCR group enables as well.
    bool const on = std::string(key).compare(0, 11, "gs1_databar") == 0;
    bc6.writes.push_back({t(ReadPath(key)), false, on ? "true" : "false"});
  }
  CheckRow(r, bc6, false);
}

// Selecting a symbology rewrites dozens of enables, and all of them have to land in the bank in
// use. The image comparison covers the other banks, the factory image and the custom default at
// once.
TEST(CompositeSelection, ChangesTheCurrentBankOnly) {
  Reader r;
  ASSERT_TRUE(SetBankNo(r.Manager(), 2));
  std::vector<unsigned char> const before = r.Snapshot();
  ASSERT_TRUE(r.Command("A2"));
  EXPECT_EQ(ChangedImages(before, r.Snapshot()), std::vector<unsigned>{BankImage(2)});
  EXPECT_EQ(r.Get("/read/code39"), "true");
  EXPECT_EQ(r.Get("/read/upc_a"), "false");
}

// The 69 symbologies of the string node that carry a prefix and a suffix.
char const* const kTextSymbologies[69] = {
    "upc_a", "upc_a_addon", "upc_e", "upc_e_addon", "ean13", "ean13_addon", "ean8", "ean8_addon", "code39",
    "trioptic", "codabar", "industrial2of5", "interleaved2of5", "scode", "matrix2of5", "iata", "msi_plessey",
    "telepen", "uk_plessey", "code128", "gs1_128", "code93", "code11", "gs1_databar", "gs1_databar_limited",
    "gs1_databar_expanded", "composite", "codablock_f", "data_matrix", "aztec_code", "chinese_sensible_code",
    "qr_code", "maxi_code", "pdf417", "micro_pdf417", "dot_code", "korean_postal_authority",
    "intelligent_mail_barcode", "postnet", "planet", "japanese_postal", "netherlands_kix", "uk_postal_customer_code",
    "australian_postal", "uk_postal_mail_mark", "machine_readable_passports", "machine_readable_visas_a",
    "machine_readable_visas_b", "official_travel_documents1", "official_travel_documents2", "isbn",
    "japan_book_kind_and_price", "japan_drivers_license", "japan_my_number", "japan_street_address_code", "ocrb",
    "ocra", "ms_gothic", "ms_mincho", "e13b", "dynamic_font", "ocrg2_1", "ocrg2_2", "ocrg2_3", "ocrg2_4",
    "ocrg2_date", "ocrg2_dot_date", "ocrg2_delivery_slips", "payment_handling_ocr"};

TEST(CompositeTexts, ErrorMessagesAndTriggerStringsInEveryBank) {
  Reader r;
  std::string const thirtyTwo = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  std::string const quoted32 = "\"" + thirtyTwo + "\"";
  // These rows pass true where the selection rows pass false, because the settings are kept alike
  // in all banks and one command must change each of them. An empty text between the quotes is
  // valid and clears the setting.
  std::vector<Row> const rows = {
      {"TI'AB'", {{"/string/error_message/no_decode", true, "\"AB\""}}},
      {"TH''", {{"/string/error_message/no_label", true, "\"\""}}},
      {"TG", {{"/string/error_message/no_label", true, "\"\""}, {"/string/error_message/no_decode", true, "\"\""}}},
      {"[EHK'" + thirtyTwo + "'", {{"/compatible_serial_command/character/trigger_on", true, quoted32.c_str()}}},
      {"[EHL'x'", {{"/compatible_serial_command/character/trigger_off", true, "\"x\""}}},
      {"[X16'a'", {{"/interface/usb_hid/upper_ascii_output/altl_character", true, "\"a\""}}},
      {"[X16''", {{"/interface/usb_hid/upper_ascii_output/altl_character", true, "\"\""}}},
  };
  for (Row const& row : rows) {
    CheckRow(r, row, false);
    CheckRow(r, row, true);
  }
  // Characters behind the text are cleared in every bank, not only the length.
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  r.Fill("/string/error_message/no_decode", string_t<8u>{8, {1, 2, 3, 4, 5, 6, 7, 8}});
  ASSERT_TRUE(r.Command("TI'AB'"));
  for (unsigned b = 0; b < 8; ++b) {
    string_t<8u> const text = r.Value<string_t<8u>>("/string/error_message/no_decode", BankImage(b));
    EXPECT_EQ(text.count, 2u);
    EXPECT_EQ(std::vector<unsigned>(text.codes, text.codes + 8), (std::vector<unsigned>{65, 66, 0, 0, 0, 0, 0, 0}));
  }
  // The text fills all 32 places exactly, so no terminating zero is stored and the count alone
  // marks its end. It is read from bank 6 while bank 3 is selected, which shows that the full
  // length reached another bank.
  ASSERT_TRUE(r.Command("[EHK'" + thirtyTwo + "'"));
  auto const on = r.Value<string_t<32u>>("/compatible_serial_command/character/trigger_on", BankImage(6));
  EXPECT_EQ(on.count, 32u);
  EXPECT_EQ(std::string(on.codes, on.codes + 32), thirtyTwo);
}

TEST(CompositeTexts, AllPrefixesOrSuffixesOfTheCurrentBank) {
  Reader r;
  Texts t;
  Row suffixes{"RZ'Q'", {}};
  Row prefixes{"RY''", {}};
  // Both rows are built from the same 69 names, one with a one-character suffix and one with an
  // empty prefix, so setting and clearing are each covered for the whole list.
  for (char const* s : kTextSymbologies) {
    suffixes.writes.push_back({t(std::string("/string/") + s + "/suffix"), false, "\"Q\""});
    prefixes.writes.push_back({t(std::string("/string/") + s + "/prefix"), false, "\"\""});
  }
  r.Fill("/string/common_suffix", string_t<8u>{1, {'S'}});
  CheckRow(r, suffixes, false);  // common_suffix is not listed: it must keep its value
  CheckRow(r, prefixes, false);
  EXPECT_EQ(r.Get("/string/common_suffix"), "\"S\"");
}

TEST(CompositeTexts, TextsLongerThanTheirSettingFail) {
  Reader r;
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  // Each text is longer than its setting: nine characters for eight places, 33 for 32, five for a
  // prefix or suffix and two for the single character of "[X16". Unlike SetNoBankFromText, which
  // reports success and keeps the old text, the command as a whole must be refused.
  std::string const commands[] = {"TI'123456789'", "TH'123456789'", "RZ'ABCDE'", "RY'ABCDE'",
                                  "[EHK'" + std::string(33, 'k') + "'", "[EHL'" + std::string(33, 'k') + "'",
                                  "[X16'ab'"};
  for (std::string const& command : commands) {
    ExpectRefused(r, command);
  }
}

// The factory value of a setting as "get" shows it.
std::string FactoryJson(Reader& r, std::string const& path) {
  // "get" reads the image in use and the factory image cannot be selected as a bank, so its bytes
  // are lent to the custom default image for one read. That image and the selected bank are put
  // back afterwards, so callers can use this between a command and its checks.
  int const bank = r.Manager().GetBank();
  r.Manager().SetBankToCustomDefault();
  std::vector<unsigned char> const custom(r.Image(1), r.Image(1) + Reader::kRecord);
  std::memcpy(r.Image(1), r.Image(0), Reader::kRecord);
  std::string const json = r.Get(path);
  std::memcpy(r.Image(1), custom.data(), Reader::kRecord);
  // A negative number means that no bank was selected on entry; the custom default then stays
  // selected and there is nothing to go back to.
  EXPECT_TRUE(bank < 0 || SetBankNo(r.Manager(), static_cast<unsigned>(bank)));
  return json;
}

TEST(CompositeResets, ReadEnablesLengthLimitsToFactory) {
  Reader r;
  Texts t;
  // Every enable away from its factory value.
  for (char const* key : kReadKeys) {
    // Takes the opposite of each factory value instead of one fixed value, because some enables
    // are on and others off from the factory, and each reset has to change something to be seen.
    r.Fill<unsigned char>(ReadPath(key), r.Value<unsigned char>(ReadPath(key), 0) != 0 ? 0 : 1);
  }
  Row dx0{"[DX0", {}};
  Row dx1{"[DX1", {}};
  for (unsigned p = 0; p < 81; ++p) {
    std::string const key = kReadKeys[p];
    if (!IsOrdinary(key)) continue;
    Write const w{t(ReadPath(key)), false, t(FactoryJson(r, ReadPath(key)))};
    dx0.writes.push_back(w);
    // The same positions as the linear and postal family in FamilyCommands, so "[DX1" resets 39
    // enables and "[DX0" all 71 ordinary ones.
    bool const inDx1 = p < 32 || (p >= 46 && p < 56);
    if (inDx1) dx1.writes.push_back(w);
  }
  ASSERT_EQ(dx0.writes.size(), 71u);
  ASSERT_EQ(dx1.writes.size(), 39u);
  // The narrower reset is checked first, while the 32 enables that belong to "[DX0" alone are
  // still away from their factory values. A stray write to one of them would show.
  CheckRow(r, dx1, false);
  CheckRow(r, dx0, false);

  char const* const lengths[40] = {
      "code39", "codabar", "industrial2of5", "interleaved2of5", "code93", "code128", "msi_plessey", "gs1_128",
      "scode", "iata", "uk_plessey", "matrix2of5", "telepen", "code11", "gs1_databar_expanded", "composite",
      "pdf417", "qr_code", "data_matrix", "maxi_code", "aztec_code", "micro_pdf417", "codablock_f",
      "chinese_sensible_code", "dot_code", "ocrb", "ocra", "ms_gothic", "ms_mincho", "e13b", "dynamic_font",
      "ocrg2_1", "ocrg2_2", "ocrg2_3", "ocrg2_4", "ocrg2_date", "ocrg2_dot_date", "ocrg2_delivery_slips",
      "prev_date", "next_date"};
  for (char const* end : {"min", "max"}) {
    Row row{std::string("min") == end ? "[XQG" : "[XNG", {}};
    for (char const* entry : lengths) {
      std::string const path = std::string("/fixed_length/") + entry + "/range/" + end;
      row.writes.push_back({t(path), false, t(FactoryJson(r, path))});
    }
    // The multi-line OCR length is not part of either command. With 77 in it, a reset that reaches
    // too far would change a value that the row does not list.
    r.Fill<unsigned short>("/fixed_length/multi_line_ocr/first_line/range/max", 77);
    CheckRow(r, row, false);
  }
}

// The seven OCR groups in tree order.
char const* const kOcrGroups[7] = {"ocrg2_1", "ocrg2_2", "ocrg2_3", "ocrg2_4",
                                   "ocrg2_date", "ocrg2_dot_date", "ocrg2_delivery_slips"};

// The bytes of every setting below a node (padding between settings left out), in one image.
void Leaves(CommonPropertyHandle const& node, std::vector<CommonPropertyHandle const*>& out) {
  // A node without a first child is a setting. The results are appended, so repeated calls can
  // gather several subtrees in one list, and the pointers lead into the reader's tree and must not
  // outlive it.
  if (node.GetChildHandle(0) == nullptr) {
    out.push_back(&node);
    return;
  }
  for (unsigned i = 0; CommonPropertyHandle const* child = node.GetChildHandle(i); ++i) Leaves(*child, out);
}
std::vector<unsigned char> Bytes(Reader& r, std::vector<CommonPropertyHandle const*> const& leaves, unsigned image,
                                 unsigned char const* base = nullptr) {
  std::vector<unsigned char> bytes;
  for (CommonPropertyHandle const* leaf : leaves) {
    // Turns the setting's address in bank 0 into a distance from the start of that image. All
    // images share one layout, so the same distance finds the setting in any image or saved copy.
    long const offset = leaf->CalcBankAddress(leaf->Address(), 0) - r.Image(BankImage(0));
    // A given base replaces the image, whose number is then ignored; callers pass 0 for it. This
    // lets current bytes be compared with a snapshot taken earlier.
    unsigned char const* p = (base != nullptr ? base : r.Image(image)) + offset;
    bytes.insert(bytes.end(), p, p + leaf->Length());
  }
  return bytes;
}
void Flip(Reader& r, std::vector<CommonPropertyHandle const*> const& leaves) {
  for (CommonPropertyHandle const* leaf : leaves) {
    long const offset = leaf->CalcBankAddress(leaf->Address(), 0) - r.Image(BankImage(0));
    // Starts at 1 to leave the factory image as the reference. XOR with a non-zero mask changes
    // each byte whatever it held, for example 0 becomes 0x5A and 1 becomes 0x5B. The results need
    // not be valid values, so they are compared as bytes, and flipping a setting twice would
    // restore it.
    for (unsigned i = 1; i < Reader::kImages; ++i) {
      for (unsigned k = 0; k < leaf->Length(); ++k) r.Image(i)[offset + k] ^= 0x5A;
    }
  }
}

// The numbers in "kept" are positions in kOcrGroups. A group not listed is expected back at its
// factory settings.
struct OcrPreset {
  char const* command;
  std::set<unsigned> kept;  // groups whose settings stay
  bool dateFormat;          // reset too
  bool productKey;
};

TEST(CompositeResets, OcrPresetsKeepTheChosenGroupAndResetTheRest) {
  // The date format stays exactly in the rows that keep group 4 or 5, the two date groups, and is
  // reset in all others. The product key ends on just for "[DPKQ1Q0", which keeps no group.
  std::vector<OcrPreset> const presets = {
      {"[DPG", {0}, true, false},          {"[DPGQ0Q2", {1}, true, false},     {"[DPGQ0Q3", {2}, true, false},
      {"[DPGQ0Q4", {3}, true, false},      {"[DPK", {4, 5}, false, false},     {"[DPKQ0Q1", {4}, false, false},
      {"[DPKQ0Q2", {5}, false, false},     {"[DPKQ0Q9", {6}, true, false},     {"[DPKQ1Q0", {}, true, true},
      {"[DPO", {}, true, false},
  };
  for (OcrPreset const& preset : presets) {
    SCOPED_TRACE(preset.command);
    Reader r;
    ASSERT_TRUE(SetBankNo(r.Manager(), 5));
    // Every setting of the groups, their lengths and the date format away from the factory, and
    // every group enable and the product key too, in every image but the factory defaults.
    std::vector<std::vector<CommonPropertyHandle const*>> groups(7);
    for (unsigned g = 0; g < 7; ++g) {
      Leaves(r.Handle(std::string("/code/ocrg2/") + kOcrGroups[g]), groups[g]);
      Leaves(r.Handle(std::string("/fixed_length/") + kOcrGroups[g]), groups[g]);
      Flip(r, groups[g]);
      // The enable is set to the opposite of its factory value, so both outcomes count: a kept
      // group must end on, and a reset group must return to the factory state.
      r.Fill<unsigned char>(ReadPath(kOcrGroups[g]), 1 ^ r.Value<unsigned char>(ReadPath(kOcrGroups[g]), 0));
    }
    std::vector<CommonPropertyHandle const*> date;
    Leaves(r.Handle("/code/ocr/date_format"), date);
    Flip(r, date);
    r.Fill<unsigned char>("/read/win_product_key", 1 ^ r.Value<unsigned char>("/read/win_product_key", 0));
    std::vector<unsigned char> const before = r.Snapshot();
    ASSERT_TRUE(r.Command(preset.command));
    EXPECT_EQ(ChangedImages(before, r.Snapshot()), std::vector<unsigned>{BankImage(5)});
    // The snapshot holds the images one after another, kRecord bytes each. The pointer leads into
    // "before", which must stay unchanged while it is used.
    unsigned char const* const bank5Before = &before[BankImage(5) * Reader::kRecord];
    for (unsigned g = 0; g < 7; ++g) {
      bool const kept = preset.kept.count(g) != 0;
      // A kept group is compared with its own bytes from before the command, a reset one with the
      // factory image. The leaves include the group's fixed lengths, so those must be kept or
      // reset along with it.
      EXPECT_TRUE(Bytes(r, groups[g], BankImage(5)) == Bytes(r, groups[g], 0, kept ? bank5Before : r.Image(0)))
          << kOcrGroups[g];
      std::string const enable = ReadPath(kOcrGroups[g]);
      std::string const expected = kept ? "true" : FactoryJson(r, enable);
      EXPECT_EQ(r.Get(enable), expected) << kOcrGroups[g];
    }
    EXPECT_TRUE(Bytes(r, date, BankImage(5)) == Bytes(r, date, 0, preset.dateFormat ? r.Image(0) : bank5Before));
    EXPECT_EQ(r.Get("/read/win_product_key"), preset.productKey ? "true" : "false");
  }
}

TEST(CompositeResets, FactoryListOfTwoTextsLeavesTheRestEmpty) {
  Reader r;
  ASSERT_TRUE(SetBankNo(r.Manager(), 5));
  using TextList = Array<string_t<64u>, 64u>;
  TextList factory{};
  factory.count = 2;
  factory.elements[0].count = 2;
  factory.elements[0].codes[0] = 'A';
  factory.elements[0].codes[1] = 'B';
  factory.elements[1].count = 1;
  factory.elements[1].codes[0] = 'C';
  // Writes straight into the factory image, so that the reset has a list with two short texts to
  // copy in place of the built-in one.
  std::memcpy(r.Field("/code/ocrg2/ocrg2_3/character_list", 0), &factory, sizeof factory);
  TextList busy{};
  busy.count = 10;
  for (unsigned k = 0; k < 64; ++k) {
    // All 64 texts are filled completely although the count says 10, the letters starting over at
    // 'a' after 26. Anything the reset fails to clear, even behind the old count, then remains
    // visible.
    busy.elements[k].count = 64;
    for (unsigned i = 0; i < 64; ++i) busy.elements[k].codes[i] = 'a' + i % 26;
  }
  r.Fill("/code/ocrg2/ocrg2_3/character_list", busy);
  ASSERT_TRUE(r.Command("[DPIQ0Q3"));
  TextList const after = r.Value<TextList>("/code/ocrg2/ocrg2_3/character_list", BankImage(5));
  // Compares the whole structure, so the 62 unused texts and the places behind "AB" and "C" must
  // be zero too. The "get" check that follows would not notice remains there.
  EXPECT_EQ(std::memcmp(&after, &factory, sizeof after), 0);
  EXPECT_EQ(r.Get("/code/ocrg2/ocrg2_3/character_list"), "[\"AB\",\"C\"]");
  // Bank 4 must still hold the busy list byte for byte, since the reset belongs to bank 5.
  TextList const other = r.Value<TextList>("/code/ocrg2/ocrg2_3/character_list", BankImage(4));
  EXPECT_EQ(std::memcmp(&other, &busy, sizeof other), 0);
}

// Sub ID 09 resets the delivery slips group and must leave the shared date order at 2. The command
// without a sub ID resets the date group and the date format with it.
TEST(CompositeResets, DateFormatOnlyWithTheWholeDateReset) {
  Reader r;
  r.Fill<int>("/code/ocr/date_format/date_order", 2);
  r.Fill<unsigned char>("/read/ocrg2_delivery_slips", 1 ^ r.Value<unsigned char>("/read/ocrg2_delivery_slips", 0));
  r.Fill<int>("/code/ocrg2/ocrg2_date/min_character_100per_height", 7);
  r.Fill<int>("/code/ocrg2/ocrg2_delivery_slips/min_character_100per_height", 7);
  ASSERT_TRUE(r.Command("[DPMQ0Q9"));
  EXPECT_EQ(r.Value<int>("/code/ocr/date_format/date_order", BankImage(0)), 2);
  std::string const slips = "/code/ocrg2/ocrg2_delivery_slips/min_character_100per_height";
  EXPECT_EQ(r.Get(slips), FactoryJson(r, slips));
  ASSERT_TRUE(r.Command("[DPM"));
  EXPECT_EQ(r.Get("/code/ocr/date_format/date_order"), FactoryJson(r, "/code/ocr/date_format/date_order"));
  std::string const date = "/code/ocrg2/ocrg2_date/min_character_100per_height";
  EXPECT_EQ(r.Get(date), FactoryJson(r, date));
  // "DPM" "10" belongs to the product key and resets nothing of the OCR groups.
  r.Fill<int>("/code/ocrg2/ocrg2_date/min_character_100per_height", 7);
  // The marker 7 was put back just before, because the previous reset had already returned the
  // group to its factory value and an unwanted second reset would otherwise go unseen.
  ASSERT_TRUE(r.Command("[DPMQ1Q0"));
  EXPECT_EQ(r.Value<int>("/code/ocrg2/ocrg2_date/min_character_100per_height", BankImage(0)), 7);
}

}  // namespace
}  // namespace selection_test
}  // namespace zarn_configuration
