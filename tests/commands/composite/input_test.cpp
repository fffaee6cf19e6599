// The composite executors that set groups of settings from parameters: multi-setting commands,
// lighting and shooting presets, the step switches and the direct input of shooting, adjustment
// and image-output values, through the real evaluator over the reader's tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composite_harness.h"
#include "support/alloc_counter.h"

namespace zarn_configuration {
namespace input_test {
namespace {

using composite_test::BankImage;
using composite_test::ChangedImages;
using composite_test::CheckRow;
using composite_test::ExpectRefused;
using composite_test::ExpectUnchanged;
using composite_test::Reader;
using composite_test::Row;
using composite_test::Texts;
using composite_test::Write;

// A command as typed: the code, then each digit as a parameter code.
std::string Digits(std::string const& code, std::string const& digits) {
  // Codes of three characters take the prefix "[", shorter ones stand alone, and each digit
  // becomes Q and the digit. EB8 with 01 gives [EB8Q0Q1. Without digits only the code is sent,
  // which several commands treat as a case of its own.
  std::string command = code.size() == 3 ? "[" + code : code;
  for (char d : digits) command += std::string("Q") + d;
  return command;
}

// The 21 shooting modes in tree order; the no-bank ones are 6, 7, 10, 12 and 16-19.
char const* const kModes[21] = {"for_photograph",
                                "for_decoding_a_symbol_on_screen",
                                "for_decoding_a_symbol_without_flicker",
                                "for_decoding_a_fast_moving_symbol_without_flicker",
                                "for_decoding_a_fast_moving_symbol_on_screen",
                                "for_decoding_without_lighting",
                                "for_adjusting_light_of_ranging",
                                "for_detecting_aimer_light",
                                "for_decoding_a_moving_symbol_on_screen",
                                "for_decoding_a_moving_symbol_without_flicker",
                                "for_detecting_flood_light",
                                "for_decoding_a_moving_symbol_without_lighting",
                                "for_detecting_moving_object",
                                "for_decoding_a_symbol_including_ocr",
                                "for_decoding_a_moving_symbol_including_ocr",
                                "for_decoding_a_fast_moving_symbol_including_ocr",
                                "for_adjustment_af",
                                "for_ranging",
                                "for_modulating_of_ranging",
                                "for_monitoring_focus",
                                "for_decoding_a_fast_moving_symbol_without_light"};
// Eight of the 21 modes match, which leaves 13 banked ones. The result goes into the second field
// of a write, where true marks a setting without banks, so a wrong answer here would make a row
// expect the change in the wrong images.
bool NoBankMode(unsigned n) { return n == 6 || n == 7 || n == 10 || n == 12 || (n >= 16 && n <= 19); }
// Mode 0 and integration/enable give /shooting/for_photograph/integration/enable. The index is not
// checked and must be below 21.
std::string ModePath(unsigned n, std::string const& item) { return std::string("/shooting/") + kModes[n] + "/" + item; }

// Writes of one item with one value into each of the 13 banked modes.
void InBankedModes(Texts& t, Row& row, std::string const& item, std::string const& json) {
  // The row holds plain character pointers, so both the path and the JSON text are handed to
  // Texts, which keeps them. Its deque never moves stored strings when it grows, so pointers from
  // earlier rounds stay valid, but t must outlive the row.
  for (unsigned n = 0; n < 21; ++n) {
    if (!NoBankMode(n)) row.writes.push_back({t(ModePath(n, item)), false, t(json)});
  }
}

// The exponent form in integers: M x 10^E / 100, at most 2,147,483,647.
unsigned long long ExponentForm(unsigned v) {
  // The leading digit is the exponent and the other three are the mantissa: 1234 gives 234 x 10 /
  // 100 = 23. Multiplying before dividing keeps the digits that a division first would lose. The
  // largest product, 999 x 10^9, fits the 64-bit type, so the clamp sees the true value: 9214
  // gives 2140000000, while 9215 would be 2150000000 and is cut to 2147483647.
  unsigned long long x = v % 1000;
  for (unsigned e = 0; e < v / 1000; ++e) x *= 10;
  x /= 100;
  return x > 2147483647u ? 2147483647u : x;
}

TEST(CompositeMultiSetting, RowsAndTheirImages) {
  Reader r;
  Texts t;
  // Each row is a command with all the writes expected from it: path, whether the setting has no
  // banks, and the JSON value. EBX 0053 splits into 005, stored times ten as 50, and a frame count
  // of 3. With 999 there is no fourth digit, so only the time is listed. EB8 takes a selector and
  // a yes-no digit, and a missing second digit counts as 0, so 2 alone switches deep_sleep off.
  std::vector<Row> rows = {
      {Digits("EBX", "0053"),
       {{"/trigger/auto_detection/sleep_mode/detection_interval_time", true, "50"},
        {"/trigger/auto_detection/sleep_mode/detection_frame", true, "3"}}},
      {Digits("EBX", "999"), {{"/trigger/auto_detection/sleep_mode/detection_interval_time", true, "9990"}}},
      {Digits("EB8", ""), {{"/power_management/low_power_mode/state_type", true, "\"SLEEP\""}}},
      {Digits("EB8", "01"), {{"/power_management/low_power_mode/check_cts", true, "true"}}},
      {Digits("EB8", "2"), {{"/power_management/low_power_mode/deep_sleep", true, "false"}}},
      {Digits("CCL", "1351"),
       {{"/interface/usb_hid/encoding/type", true, "\"ENCODE_BIG_5\""},
        {"/character_conversion/ccl_source", true, "\"CP_WIN950\""},
        {"/character_conversion/ccl_destin", true, "\"CP_UTF16\""}}},
      // numbers that name no code page behave as the default page and are kept as it
      {Digits("CCL", "1414"),
       {{"/interface/usb_hid/encoding/type", true, "\"ENCODE_WINDOWS\""},
        {"/character_conversion/ccl_source", true, "\"CP_DEFAULT\""},
        {"/character_conversion/ccl_destin", true, "\"CP_DEFAULT\""}}},
      {Digits("CCL", "1049"),
       {{"/interface/usb_hid/encoding/type", true, "\"ENCODE_SHIFT_JIS\""},
        {"/character_conversion/ccl_source", true, "\"CP_WIN932\""},
        {"/character_conversion/ccl_destin", true, "\"CP_DEFAULT\""}}},
  };
  // EF3 has a selector and two digits, stored times ten for selectors 1 to 3: 212 gives 120. DED
  // keeps its number only for types 1 and 2, so 4123 stores 0. DT3 has range, limit and four
  // digits, in exponent form for the integration time (011234 gives 23) and plain for the
  // amplifier (110042 gives 42). EBZ 1021 reads as time 10, buzzer bits 2 and vibrator bits 1; the
  // lowest bit comes first, so 2 becomes [false,true]. DPF 3127 reads as selector 3, filter 1,
  // item 2 and value 7.
  std::vector<Row> const more = {
      {Digits("EHB", "0"),
       {{"/mode_key/enable", true, "false"}, {"/function_key/enable", true, "false"},
        {"/function_key/hold_function/mode", true, "0"}}},
      {Digits("EHB", "5"),
       {{"/mode_key/enable", true, "true"}, {"/function_key/enable", true, "true"},
        {"/function_key/hold_function/mode", true, "5"}}},
      {Digits("EHC", "010203"), {{"/function_key/hold_function/time", true, "[1,2,3]"}}},
      {Digits("D3P", ""),
       {{"/trigger/manual/buffered_mode", true, "\"TRANSMIT_EACH_READ\""},
        {"/trigger/manual/type", true, "\"MULTIPLE\""},
        {"/trigger/manual/multiple/maximum_number_of_labels", true, "20"}}},
      {Digits("D3P", "150"),
       {{"/trigger/manual/buffered_mode", true, "\"TRANSMIT_EACH_READ\""},
        {"/trigger/manual/type", true, "\"MULTIPLE\""},
        {"/trigger/manual/multiple/maximum_number_of_labels", true, "150"}}},
      {Digits("EF3", "007"), {{"/indicator/good_read_aimer/on_count", true, "7"}}},
      {Digits("EF3", "100"), {{"/indicator/good_read_aimer/transition_time", true, "0"}}},
      {Digits("EF3", "212"), {{"/indicator/good_read_aimer/on_time", true, "120"}}},
      {Digits("EF3", "399"), {{"/indicator/good_read_aimer/off_time", true, "990"}}},
      {Digits("EF3", "401"), {{"/indicator/good_read_aimer/cancelable", true, "true"}}},
      {Digits("EF3", "500"), {{"/indicator/good_read_aimer/at_read_timeout", true, "false"}}},
      {Digits("DED", "0123"),
       {{"/trigger/manual/read_sequence/sequence_type", true, "\"NORMAL\""},
        {"/trigger/manual/read_sequence/number", true, "0"}}},
      {Digits("DED", "1123"),
       {{"/trigger/manual/read_sequence/sequence_type", true, "\"SIMPLE_RETRY\""},
        {"/trigger/manual/read_sequence/number", true, "123"}}},
      {Digits("DED", "2008"),
       {{"/trigger/manual/read_sequence/sequence_type", true, "\"BURST\""},
        {"/trigger/manual/read_sequence/number", true, "8"}}},
      {Digits("DED", "3000"),
       {{"/trigger/manual/read_sequence/sequence_type", true, "\"MENU_DECODE\""},
        {"/trigger/manual/read_sequence/number", true, "0"}}},
      {Digits("DED", "4123"),
       {{"/trigger/manual/read_sequence/sequence_type", true, "\"ALTERNATE\""},
        {"/trigger/manual/read_sequence/number", true, "0"}}},
      {Digits("DT3", "000100"), {{"/tuning/integration_time_range/lower_limit", false, "1"}}},
      {Digits("DT3", "011234"), {{"/tuning/integration_time_range/upper_limit", false, "23"}}},
      {Digits("DT3", "003999"), {{"/tuning/integration_time_range/lower_limit", false, "9990"}}},
      {Digits("DT3", "019215"), {{"/tuning/integration_time_range/upper_limit", false, "2147483647"}}},
      {Digits("DT3", "110042"), {{"/tuning/amplifier_range/upper_limit", false, "42"}}},
      {Digits("EBZ", "1021"),
       {{"/indicator/silent/hold_time", true, "10"},
        {"/trigger/hold_function/mode", true, "1"},
        {"/trigger/hold_function/time", true, "[10,0,0]"},
        {"/indicator/silent/buzzer", true, "[false,true]"},
        {"/indicator/silent/vibrator", true, "[true,false]"}}},
      {Digits("EBZ", ""),
       {{"/indicator/silent/hold_time", true, "0"},
        {"/trigger/hold_function/mode", true, "0"},
        {"/trigger/hold_function/time", true, "[]"},
        {"/indicator/silent/buzzer", true, "[]"},
        {"/indicator/silent/vibrator", true, "[]"}}},
      {Digits("DF0", "0500"),
       {{"/indicator/buzzer/good_read/tone/type", true, "\"MANUAL\""},
        {"/indicator/buzzer/good_read/tone/manual_value", true, "[500]"}}},
      {Digits("DPF", "3127"), {{"/readable_medium/dpm_codes/filter_switching/manual_filters/white_bold/diameter_x", true, "7"}}},
      {Digits("DPF", "3005"), {{"/readable_medium/dpm_codes/filter_switching/manual_filters/black_bold/enable", true, "true"}}},
      {Digits("DPF", "3219"), {{"/readable_medium/dpm_codes/filter_switching/manual_filters/moving_average/priority", true, "9"}}},
      {Digits("DPF", "3033"), {{"/readable_medium/dpm_codes/filter_switching/manual_filters/black_bold/diameter_y", true, "3"}}},
      {Digits("DPF", "01"), {{"/readable_medium/dpm_codes/filter_switching/log_out", true, "true"}}},
      {Digits("DPF", "0"), {{"/readable_medium/dpm_codes/filter_switching/mode", true, "\"DISABLE\""}}},
  };
  rows.insert(rows.end(), more.begin(), more.end());
  // "DPF" with a switching mode also takes the flood light off the thirteen light sequences.
  Row dpf{Digits("DPF", "2"), {{"/readable_medium/dpm_codes/filter_switching/mode", true, "\"FIXED\""}}};
  // The names are those of the 13 banked shooting modes, in another order than kModes. Each write
  // is marked as banked, unlike the switching mode itself, so one command has to reach settings of
  // both kinds.
  for (char const* sequence :
       {"for_photograph", "for_decoding_a_symbol_on_screen", "for_decoding_a_symbol_without_flicker",
        "for_decoding_without_lighting", "for_decoding_a_fast_moving_symbol_without_flicker",
        "for_decoding_a_fast_moving_symbol_on_screen", "for_decoding_a_moving_symbol_on_screen",
        "for_decoding_a_moving_symbol_without_flicker", "for_decoding_a_moving_symbol_without_lighting",
        "for_decoding_a_fast_moving_symbol_without_light", "for_decoding_a_symbol_including_ocr",
        "for_decoding_a_moving_symbol_including_ocr", "for_decoding_a_fast_moving_symbol_including_ocr"}) {
    dpf.writes.push_back(
        {t(std::string("/lighting/flood_light/light_sequence/") + sequence + "/flood_lighting_mode"), false, "\"LIGHT_ON_MODE\""});
  }
  rows.push_back(dpf);
  for (Row const& row : rows) {
    CheckRow(r, row, false);
    CheckRow(r, row, true);
  }
}

TEST(CompositeMultiSetting, AcceptedWithoutChangeOrRefused) {
  Reader r;
  // Bank 3 is current from here on, so a stray banked write would show up in a bank other than the
  // first one.
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  for (char const* digits : {"200", "300"}) ExpectUnchanged(r, Digits("EF3", digits));
  // The command accepts these numbers but stores nothing, not even the sequence type. For type 2
  // the number 8 is stored, as tested above, while 0 and 9 lie outside what it takes.
  for (char const* digits : {"1000", "2009", "2000", "3008"}) ExpectUnchanged(r, Digits("DED", digits));
  struct Refusal {
    std::string command;
    char const* why;
  };
  // A refusal must leave no partial result. In EBX 0050 the first three digits are a good interval
  // of 50 and only the frame count is bad, so the interval must not remain in any image.
  Refusal const refusals[] = {
      {Digits("EB8", "22"), "an option value above 1"},
      {Digits("EF3", "402"), "a yes-no value above 1"},
      {Digits("DPF", "2005"), "a filter item without its selector 3"},
      {Digits("DPF", "4"), "a mode without a name"},
      {Digits("DPF", "11"), "a log switch under another selector"},
      {Digits("DPF", "02"), "a log switch of 2"},
      {Digits("EBZ", "1041"), "silent bits above 3"},
      {Digits("EBX", "0050"), "a frame count of 0"},
      {Digits("DPF", "33"), "a log switch of 3"},
  };
  for (Refusal const& c : refusals) {
    SCOPED_TRACE(c.why);
    ExpectRefused(r, c.command);
  }
}

// The four digits E M M M stand for M x 10^(E-2), truncated and clamped, for every value.
TEST(CompositeExponentForm, AllFourDigitValuesEqualIntegerArithmetic) {
  Reader r;
  char digits[5] = {};
  unsigned mismatches = 0;
  // All 10,000 inputs are tried, so each exponent, each truncation and the clamp are covered. The
  // buffer was zeroed and its fifth character is never written, so it always ends the string.
  for (unsigned v = 0; v < 10000; ++v) {
    digits[0] = static_cast<char>('0' + v / 1000);
    digits[1] = static_cast<char>('0' + v / 100 % 10);
    digits[2] = static_cast<char>('0' + v / 10 % 10);
    digits[3] = static_cast<char>('0' + v % 10);
    ASSERT_TRUE(r.Command(Digits("DT3", std::string("00") + digits)));
    // This setting is banked and the test never changes the bank, so the value is read from the
    // first bank.
    unsigned const stored = r.Value<unsigned>("/tuning/integration_time_range/lower_limit", BankImage(0));
    // The counter grows only when the values differ, because the right side is evaluated only
    // then. The first nine differences are printed and the rest merely counted, which keeps a
    // broken conversion from flooding the log.
    if (stored != ExponentForm(v) && ++mismatches < 10) ADD_FAILURE() << digits << " stored " << stored;
  }
  EXPECT_EQ(mismatches, 0u);
  // the same conversion in direct input
  struct Case {
    char const* digits;
    char const* json;
  };
  // In DE5 the prefix 61 means group 6, item 1, the lower limit of the extra exposure. 0099 shows
  // the truncation (99 / 100 = 0), 2999 an exponent that cancels the division (999), and 9999 the
  // clamp.
  Case const cases[] = {{"0099", "0"}, {"2999", "999"}, {"9214", "2140000000"}, {"9999", "2147483647"}, {"1234", "23"}};
  for (Case const& c : cases) {
    ASSERT_TRUE(r.Command(Digits("DE5", std::string("61") + c.digits)));
    EXPECT_EQ(r.Get(ModePath(0, "integration/extra_exposure_time_lower_limit")), c.json) << c.digits;
  }
}

// The exposure presets, per mode: enable, mode, fixed time, extra lower limit, lighting upper
// limit, amp curve, integ amp curve; "" not written.
struct ExposureRow {
  unsigned mode;
  // The b cells belong to command DDB and the c cells to DDC. Both use the column order of the
  // items array in the test, so a column added or moved here must be changed there too.
  char const* b[7];
  char const* c[7];
};

TEST(CompositePresets, ExposurePresetsEveryCell) {
  // Mode 16 has no row, and an empty cell means that the preset leaves that setting alone. Mode 10
  // is the only one with a fixed exposure: 100 with an extra lower limit of 900 for DDB, 50 with
  // 950 for DDC, a sum of 1000 both times.
  ExposureRow const table[] = {
      {0, {"true", "", "", "100", "4000", "10", "7"}, {"true", "", "", "500", "500", "10", "10"}},
      {1, {"true", "", "", "100", "4000", "10", "7"}, {"true", "", "", "50", "300", "10", "10"}},
      {2, {"true", "", "", "100", "4000", "10", "7"}, {"true", "", "", "50", "300", "10", "10"}},
      {3, {"", "", "", "500", "600", "5", "11"}, {"", "", "", "500", "300", "5", "10"}},
      {4, {"", "", "", "500", "600", "5", "11"}, {"", "", "", "500", "300", "5", "10"}},
      {5, {"", "", "", "100", "4000", "10", "33"}, {"", "", "", "50", "300", "10", "10"}},
      {6, {"", "", "", "500", "500", "", "15"}, {"", "", "", "500", "500", "", "10"}},
      {7, {"", "", "", "0", "10000", "", "15"}, {"", "", "", "0", "10000", "", "10"}},
      {8, {"", "", "", "100", "4000", "5", "7"}, {"", "", "", "100", "300", "5", "10"}},
      {9, {"", "", "", "100", "4000", "5", "7"}, {"", "", "", "100", "300", "5", "10"}},
      {10,
       {"true", "\"FIXED_INTEGRATION_MODE\"", "100", "900", "2000", "", "7"},
       {"true", "\"FIXED_INTEGRATION_MODE\"", "50", "950", "2000", "", "10"}},
      {11, {"", "", "", "100", "4000", "5", "33"}, {"", "", "", "100", "300", "5", "10"}},
      {12, {"", "", "", "100", "2000", "", "15"}, {"", "", "", "100", "2000", "", "10"}},
      {13, {"", "", "", "100", "4000", "5", "9"}, {"", "", "", "100", "300", "5", "9"}},
      {14, {"", "", "", "100", "4000", "5", "9"}, {"", "", "", "100", "300", "5", "9"}},
      {15, {"", "", "", "500", "600", "5", "9"}, {"", "", "", "500", "300", "5", "9"}},
      {17, {"", "", "", "500", "500", "", "15"}, {"", "", "", "500", "500", "", "10"}},
      {18, {"", "", "", "100", "4000", "10", "7"}, {"", "", "", "50", "300", "10", "10"}},
      {19, {"", "", "", "100", "4000", "10", "7"}, {"", "", "", "50", "300", "10", "10"}},
      {20, {"", "", "", "500", "600", "5", "11"}, {"", "", "", "500", "300", "5", "11"}},
  };
  // Item i names column i of ExposureRow; the loop below joins the two by index alone.
  char const* const items[7] = {"integration/enable",
                                "integration/mode",
                                "integration/fixed_integration_time",
                                "integration/extra_exposure_time_lower_limit",
                                "integration/lighting_time_upper_limit",
                                "brightness_adjusting/amp_curve_mode",
                                "brightness_adjusting/integ_amp_curve_mode"};
  Reader r;
  Texts t;
  for (bool c : {false, true}) {
    Row row{c ? "[DDC" : "[DDB", {}};
    for (ExposureRow const& mode : table) {
      for (unsigned i = 0; i < 7; ++i) {
        char const* json = c ? mode.c[i] : mode.b[i];
        // Only filled cells become expected writes. Whether a write counts as banked depends on
        // the mode and not on the item, so the same item is expected in one bank for mode 5 and
        // without banks for mode 6.
        if (*json != '\0') row.writes.push_back({t(ModePath(mode.mode, items[i])), NoBankMode(mode.mode), json});
      }
    }
    CheckRow(r, row, false);  // for_adjustment_af and every unlisted cell must keep its bytes
  }
}

TEST(CompositePresets, FixedPresets) {
  Reader r;
  Texts t;
  std::vector<Row> rows;
  // Adds one row of five writes: three enable switches without banks and two banked timing flags
  // for the external light. In the three calls below the timing argument equals the external one,
  // so the external light is timed exactly when it is enabled.
  auto lights = [&](char const* command, bool flood, bool external, bool base, bool timing) {
    auto const b = [](bool v) { return v ? "true" : "false"; };
    rows.push_back({command,
                    {{"/lighting/enable/flood_light", true, b(flood)},
                     {"/lighting/enable/external_light", true, b(external)},
                     {"/lighting/enable/base_light", true, b(base)},
                     {"/lighting/timing/external_light/at_capturing", false, b(timing)},
                     {"/lighting/timing/external_light/at_detecting_by_flood_light", false, b(timing)}}});
  };
  lights("[D26", true, false, true, false);
  lights("[D27", false, true, false, true);
  lights("[D28", true, true, true, true);
  char const* const negative[3][2] = {{"\"PHOTO_POSITIVE_MODE\"", "\"POSITIVE\""},
                                      {"\"PHOTO_NEGATIVE_MODE\"", "\"NEGATIVE\""},
                                      {"\"PHOTO_NEGA_POSI_ALTERNATELY_MODE\"", "\"ALTERNATELY\""}};
  // Makes the commands V2, V3 and V4. The same choice is stored in two vocabularies: the capture
  // filter of each banked mode takes the PHOTO name from column 0, and the decoder takes the short
  // name from column 1. That makes 13 x 2 + 1 = 27 writes in each row.
  for (unsigned k = 0; k < 3; ++k) {
    Row row{std::string("V") + static_cast<char>('2' + k), {}};
    InBankedModes(t, row, "filter/enable", "true");
    InBankedModes(t, row, "filter/photo_negative_mode", negative[k][0]);
    row.writes.push_back({"/readable_medium/positive_and_negative_codes/decode_image/nega_posi_of_image", false, negative[k][1]});
    rows.push_back(row);
  }
  struct Orientation {
    char const* command;
    char const* item;
    char const* decode;
    bool on;
  };
  // The commands form off and on pairs for two axes. Each has to keep capture and decoding in
  // step: the banked modes get a true or false flag for the transfer order, and the decoder gets
  // MIRRORED or NOT_MIRRORED for the same axis. The transfer order step is enabled in both cases,
  // since off is a setting of its own and not the absence of the step.
  for (Orientation const& o : {Orientation{"[E8J", "flip", "bottom_top_flip", false}, Orientation{"[E8I", "flip", "bottom_top_flip", true},
                               Orientation{"[EFU", "mirror", "right_left_flip", false}, Orientation{"[EFV", "mirror", "right_left_flip", true}}) {
    Row row{o.command, {}};
    InBankedModes(t, row, "order_of_image_transfer/enable", "true");
    InBankedModes(t, row, std::string("order_of_image_transfer/") + o.item, o.on ? "true" : "false");
    row.writes.push_back({t(std::string("/readable_medium/mirrored_codes/decode_image/") + o.decode), false,
                          o.on ? "\"MIRRORED\"" : "\"NOT_MIRRORED\""});
    rows.push_back(row);
  }
  // Brightness areas centred in the 640 x 480 frame, ends inclusive.
  struct Area {
    char const* command;
    unsigned width, height;
  };
  for (Area const& a : {Area{"[D7I", 640, 480}, Area{"[D34", 320, 240}, Area{"[D35", 160, 120}, Area{"[D36", 120, 90},
                        Area{"[D37", 80, 60}}) {
    Row row{a.command, {}};
    // Half the size is taken off the frame's centre at 320, 240. For 320 x 240 this gives x from
    // 160 to 479 and y from 120 to 359; without the - 1 below the area would be one pixel too wide
    // and too high. The full frame gives 0 to 639 and 0 to 479.
    unsigned const x = 320 - a.width / 2;
    unsigned const y = 240 - a.height / 2;
    InBankedModes(t, row, "brightness_adjusting/area/enable", "true");
    InBankedModes(t, row, "brightness_adjusting/area/x_s", std::to_string(x));
    InBankedModes(t, row, "brightness_adjusting/area/x_e", std::to_string(x + a.width - 1));
    InBankedModes(t, row, "brightness_adjusting/area/y_s", std::to_string(y));
    InBankedModes(t, row, "brightness_adjusting/area/y_e", std::to_string(y + a.height - 1));
    rows.push_back(row);
  }
  struct Aimer {
    char const* command;
    char const* exposure;
    char const* led[4];
    char const* laser[4];
  };
  // The second time in each list is the first less the exposure: 7000 - 1000 = 6000 and 4500 -
  // 1000 = 3500 for DDD, 3000 - 650 = 2350 for DDE and 1000 - 400 = 600 for DDF. Whoever changes
  // an exposure must change these two values with it.
  for (Aimer const& a : {Aimer{"[DDD", "1000", {"7000", "6000", "7000", "7000"}, {"4500", "3500", "4500", "4500"}},
                         Aimer{"[DDE", "650", {"3000", "2350", "3000", "3000"}, {"2100", "1450", "2100", "2100"}},
                         Aimer{"[DDF", "400", {"1000", "600", "1000", "1000"}, {"1000", "600", "1000", "1000"}}}) {
    Row row{a.command,
            {{t(ModePath(7, "integration/enable")), true, "true"},
             {t(ModePath(7, "integration/mode")), true, "\"FIXED_INTEGRATION_MODE\""},
             {t(ModePath(7, "integration/fixed_integration_time")), true, a.exposure},
             {t(ModePath(7, "integration/extra_exposure_time_lower_limit")), true, "0"},
             {t(ModePath(7, "integration/lighting_time_upper_limit")), true, "10000"}}};
    // The order matches the led and laser columns. The second name is the entry shortened by the
    // exposure.
    char const* const times[4] = {"at_interlude", "at_interlude_of_detecting_aimer", "at_trigger_repeat", "at_capture_trigger"};
    for (unsigned i = 0; i < 4; ++i) {
      row.writes.push_back({t(std::string("/lighting/aiming_light/light_time/led_aimer/") + times[i] + "/duration"), true, a.led[i]});
      row.writes.push_back({t(std::string("/lighting/aiming_light/light_time/laser_aimer/") + times[i] + "/duration"), true, a.laser[i]});
    }
    rows.push_back(row);
  }
  for (Row const& row : rows) {
    CheckRow(r, row, false);
    CheckRow(r, row, true);
  }
}

TEST(CompositePresets, WindowAndGainParameters) {
  Reader r;
  Texts t;
  std::vector<Row> rows;
  struct Window {
    char const* code;
    char const* item;
  };
  // Each command sets one edge of the window in all banked modes and enables windowing as well.
  // Three and four digits must give the same number, so 100 and 0100 both store 100, unlike
  // commands in which the number of digits chooses the meaning.
  for (Window const& w : {Window{"E9S", "x_s"}, Window{"E9T", "y_s"}, Window{"E9U", "x_e"}, Window{"E9V", "y_e"}}) {
    for (char const* digits : {"100", "0100"}) {
      Row row{Digits(w.code, digits), {}};
      InBankedModes(t, row, "windowing/enable", "true");
      InBankedModes(t, row, std::string("windowing/") + w.item, "100");
      rows.push_back(row);
    }
    // the whole range as one number token (five digits take the "{" prefix)
    Row whole{std::string("[") + w.code + "{65535", {}};
    // A number token counts as one value, so 65535 gets through although five typed digits would
    // not fit the parameter. It is the largest value a 16-bit edge can hold.
    InBankedModes(t, whole, "windowing/enable", "true");
    InBankedModes(t, whole, std::string("windowing/") + w.item, "65535");
    rows.push_back(whole);
  }
  // Without digits the command still enables windowing and sets the edge to 0; it is not treated
  // as a request to leave the edge alone.
  Row none{Digits("E9S", ""), {}};
  InBankedModes(t, none, "windowing/enable", "true");
  InBankedModes(t, none, "windowing/x_s", "0");
  rows.push_back(none);
  for (char const* code : {"D25", "E70"}) {
    Row on{Digits(code, ""), {}};
    InBankedModes(t, on, "amplifier/enable", "true");
    rows.push_back(on);
    // Four digits fix the gain: the step is enabled, the mode becomes the one that fixes both
    // gains, and the number goes to the side that the code stands for, digital for D25 and analog
    // for E70. The mode is the same for both codes, so the item name is all that tells them apart.
    Row gain{Digits(code, "0123"), {}};
    InBankedModes(t, gain, "amplifier/enable", "true");
    InBankedModes(t, gain, "amplifier/mode", "\"ANALOG_AND_DIGITAL_GAIN_FIX_MODE\"");
    InBankedModes(t, gain, std::string("amplifier/") + (code[0] == 'D' ? "fixed_digital" : "fixed_analog") + "_amp_for_both_fix",
                  "123");
    rows.push_back(gain);
  }
  for (Row const& row : rows) CheckRow(r, row, false);
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  // Between no digits and four there is no meaning: the command succeeds and does not even enable
  // the amplifier.
  for (char const* digits : {"1", "12", "123"}) {
    composite_test::ExpectUnchanged(r, Digits("D25", digits));
    composite_test::ExpectUnchanged(r, Digits("E70", digits));
  }
}

// The position is part of the command: DE4 with first digit s switches kSteps[s - 1], so 6 means
// integration. A new order here would change what each digit is expected to do.
char const* const kSteps[8] = {"windowing", "subsampling", "order_of_image_transfer", "filter",
                               "amplifier", "integration", "brightness_index", "solarization"};

TEST(CompositeSteps, SwitchTheSelectedModeOrReportTheSelector) {
  Reader r;
  Texts t;
  // Never selected: the photograph mode, in the current bank.
  CheckRow(r, {Digits("DE4", "61"), {{t(ModePath(0, "integration/enable")), false, "true"}}}, false);
  // Group 9, item 0 of DE5 stores the mode that DE4 acts on. Mode 19 has no banks, which is why
  // the writes of the two rows below are marked true, and the first digit 0 stands for all eight
  // steps at once.
  ASSERT_TRUE(r.Command(Digits("DE5", "900019")));
  Row allOff{Digits("DE4", "00"), {}};
  for (char const* step : kSteps) allOff.writes.push_back({t(ModePath(19, std::string(step) + "/enable")), true, "false"});
  CheckRow(r, allOff, false);
  Row allOn{Digits("DE4", "01"), {}};  // brightness_adjusting is no step: unlisted, so untouched
  for (char const* step : kSteps) allOn.writes.push_back({t(ModePath(19, std::string(step) + "/enable")), true, "true"});
  CheckRow(r, allOn, false);
  for (unsigned s = 1; s <= 8; ++s) {
    for (unsigned v = 0; v <= 1; ++v) {
      // The loop alternates between a valid and an invalid mode, so each has to be selected anew
      // in every round. Mode 13 is banked, hence the false in the expected write.
      ASSERT_TRUE(r.Command(Digits("DE5", "900013")));
      CheckRow(r, {Digits("DE4", std::to_string(s) + std::to_string(v)),
                   {{t(ModePath(13, std::string(kSteps[s - 1]) + "/enable")), false, v != 0 ? "true" : "false"}}},
               false);
      // The modes end at 20, so 21 is stored as a selector but fits none. DE4 then changes no step
      // and leaves a number built from its digits: step 6 with value 1 gives 4000000 + 6000 + 100
      // + 99 = 4006199.
      ASSERT_TRUE(r.Command(Digits("DE5", "900021")));
      CheckRow(r, {Digits("DE4", std::to_string(s) + std::to_string(v)),
                   {{"/shooting/error", false, t(std::to_string(4000000 + 1000 * s + 100 * v + 99))}}},
               false);
    }
  }
}

// One "DE5" row: the selector, the command's digits and what it leaves.
struct DirectRow {
  unsigned selector;
  char const* digits;  // group, item and value
  std::vector<std::pair<char const*, char const*>> writes;  // item (under the mode, or "/..." absolute) and JSON
};

// Errors appear as a number in /shooting/error. An item that the group lacks gives group x 1000 +
// 900, so 140000 leaves 1900. A bad value or mode gives group x 1000 + item x 100 + 99, so 710100
// with selector 30 leaves 7199. Group 9 forms its numbers differently, for example 910009.
TEST(CompositeDirectInput, ShootingValuesOfEveryRow) {
  // Six digits are group, item and a value of four. Times use the exponent form: 634500 gives 500
  // x 10^4 / 100 = 50000. The subsampling items keep eight bits, so 300 is stored as 44 and 256 as
  // 0. Item 64 splits its value once more: 0007 is an increment of 7 and 0017 a decrement of 7.
  // 600050 converts to a time of 0 and still fixes the exposure; only the typed value 0000 chooses
  // the automatic mode.
  std::vector<DirectRow> const rows = {
      {0, "100320", {{"windowing/x_s", "320"}}},
      {17, "111234", {{"windowing/y_s", "1234"}}},
      {0, "129999", {{"windowing/x_e", "9999"}}},
      {6, "130007", {{"windowing/y_e", "7"}}},
      {0, "200300", {{"subsampling/binning_x", "44"}}},
      {17, "210002", {{"subsampling/binning_y", "2"}}},
      {0, "220300", {{"subsampling/skip_x", "44"}}},
      {20, "230256", {{"subsampling/skip_y", "0"}}},
      {0, "300005", {{"order_of_image_transfer/mirror", "true"}}},
      {10, "310000", {{"order_of_image_transfer/flip", "false"}}},
      {0, "400002", {{"filter/photo_negative_mode", "\"PHOTO_NEGA_POSI_ALTERNATELY_MODE\""}}},
      {0, "500000", {{"amplifier/mode", "\"AUTO_GAIN_MODE\""}, {"amplifier/fixed_total_amp", "0"}}},
      {12, "500250", {{"amplifier/mode", "\"TOTAL_GAIN_FIX_MODE\""}, {"amplifier/fixed_total_amp", "250"}}},
      {0, "510300", {{"amplifier/mode", "\"ANALOG_GAIN_FIX_MODE\""}, {"amplifier/fixed_analog_amp_only_one_side", "300"}}},
      {0, "520301", {{"amplifier/mode", "\"DIGITAL_GAIN_FIX_MODE\""}, {"amplifier/fixed_digital_amp_only_one_side", "301"}}},
      {0, "530302",
       {{"amplifier/mode", "\"ANALOG_AND_DIGITAL_GAIN_FIX_MODE\""}, {"amplifier/fixed_analog_amp_for_both_fix", "302"}}},
      {0, "540303",
       {{"amplifier/mode", "\"ANALOG_AND_DIGITAL_GAIN_FIX_MODE\""}, {"amplifier/fixed_digital_amp_for_both_fix", "303"}}},
      {17, "601234", {{"integration/mode", "\"FIXED_INTEGRATION_MODE\""}, {"integration/fixed_integration_time", "23"}}},
      {0, "600050", {{"integration/mode", "\"FIXED_INTEGRATION_MODE\""}, {"integration/fixed_integration_time", "0"}}},
      {0, "600000", {{"integration/mode", "\"AUTO_INTEGRATION_MODE\""}, {"integration/fixed_integration_time", "0"}}},
      {0, "612999", {{"integration/extra_exposure_time_lower_limit", "999"}}},
      {0, "623100", {{"integration/lighting_time_upper_limit", "1000"}}},
      {0, "634500", {{"integration/fluctuation_range", "50000"}}},
      {0, "640007", {{"integration/fluctuation_increment", "7"}}},
      {0, "640017", {{"integration/fluctuation_decrement", "7"}}},
      {0, "659999", {{"integration/extra_exposure_time_upper_limit", "2147483647"}}},
      {0, "700480", {{"brightness_index/target", "480"}}},
      {0, "710600", {{"brightness_index/upper_limit", "600"}}},
      {0, "720100", {{"brightness_index/lower_limit", "100"}}},
      {0, "805100", {{"solarization/upper_limit", "100000"}}},
      {0, "812100", {{"solarization/lower_limit", "100"}}},
      // result codes instead of a value
      {0, "140000", {{"/shooting/error", "1900"}}},
      {0, "000320", {{"/shooting/error", "1000000"}}},
      {30, "710100", {{"/shooting/error", "7199"}}},
      {0, "400003", {{"/shooting/error", "4099"}}},
      {0, "580000", {{"/shooting/error", "5900"}}},
      // group 9: the settings all modes share
      {0, "910001", {{"/shooting/command_capture/not_output_ok", "true"}}},
      {0, "910005", {{"/shooting/error", "910009"}}},
      {0, "910101",
       {{"/shooting/preliminary_image/for_command_capture/enable_to_judge_using_preliminary_image_by_threshold_time",
         "true"}}},
      {0, "910105", {{"/shooting/error", "910109"}}},
      {0, "910111",
       {{"/shooting/preliminary_image/for_waiting_trigger_for_command_capture/"
         "enable_to_judge_using_preliminary_image_by_threshold_time",
         "true"}}},
      {0, "910121",
       {{"/shooting/preliminary_image/for_reading_symbol/enable_to_judge_using_preliminary_image_by_threshold_time",
         "true"}}},
      {0, "910112", {{"/shooting/error", "910119"}}},
      {0, "910119", {{"/shooting/error", "910119"}}},
      {0, "910122", {{"/shooting/error", "910129"}}},
      {0, "910129", {{"/shooting/error", "910129"}}},
      {0, "910150", {{"/shooting/error", "910199"}}},
      {0, "920042", {{"/shooting/command_capture/resignation_of_picture", "42"}}},
      {0, "921042", {{"/shooting/preliminary_image/for_command_capture/amount", "42"}}},
      {0, "921142", {{"/shooting/preliminary_image/for_waiting_trigger_for_command_capture/amount", "42"}}},
      {0, "921242", {{"/shooting/preliminary_image/for_reading_symbol/amount", "42"}}},
      {0, "921500", {{"/shooting/error", "921900"}}},
      {0, "943123", {{"/shooting/preliminary_image/threshold_time_for_image_residue", "1230"}}},
  };
  Reader r;
  Texts t;
  for (DirectRow const& d : rows) {
    // Puts the selector straight into the saved parameter, so a row does not depend on a selecting
    // command that would leave a result code of its own.
    r.CommandSet().savedParameters[2].number = d.selector;
    Row row{Digits("DE5", d.digits), {}};
    for (auto const& w : d.writes) {
      bool const absolute = w.first[0] == '/';
      // Only one branch is evaluated. That matters for the row with selector 30: its path is
      // absolute, so kModes is never indexed beyond its 21 names.
      std::string const path = absolute ? w.first : ModePath(d.selector, w.first);
      // Of the absolute paths in this table only the result code is banked. Paths under a mode
      // follow that mode.
      bool const noBank = absolute ? std::string(w.first) != "/shooting/error" : NoBankMode(d.selector);
      row.writes.push_back({t(path), noBank, w.second});
    }
    CheckRow(r, row, false);
  }
  // Inputs that change nothing and still succeed.
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  // The first two have five and seven digits, and only six form a complete input. The others are
  // well formed but name a value or item of group 9 that does nothing, and they leave no result
  // code either.
  for (char const* digits : {"10320", "1003205", "910010", "910099", "910200", "920500", "922000", "930000", "950000"}) {
    ExpectUnchanged(r, Digits("DE5", digits));
  }
}

TEST(CompositeDirectInput, SelectorIsSavedOutsideTheSettings) {
  Reader r;
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  std::vector<unsigned char> const before = r.Snapshot();
  ASSERT_TRUE(r.Command(Digits("DE5", "900017")));
  // If the selector were a setting, its own bytes would differ as well, and for a setting without
  // banks in more than one image.
  EXPECT_EQ(ChangedImages(before, r.Snapshot()), std::vector<unsigned>{BankImage(3)});  // the result code only
  EXPECT_EQ(r.Get("/shooting/error"), "900000");
  ASSERT_TRUE(SetBankNo(r.Manager(), 5));
  // The command runs in another bank than the one in which the mode was selected, so success here
  // shows that the selector does not follow the bank.
  ASSERT_TRUE(r.Command(Digits("DE5", "601234")));
  // Mode 17 has no banks, so one command must show in all eight: 1234 gives 234 x 10 / 100 = 23,
  // and the stored mode 1 is the fixed one.
  for (unsigned b = 0; b < 8; ++b) {
    EXPECT_EQ(r.Value<unsigned>(ModePath(17, "integration/fixed_integration_time"), BankImage(b)), 23u);
    EXPECT_EQ(r.Value<int>(ModePath(17, "integration/mode"), BankImage(b)), 1);
  }
  // A failed command rolls back its settings but not the adjustment-mode selector it saved.
  simple_test::Counter refuse;
  // A callback that answers false vetoes the write of the result code, which makes an otherwise
  // good command fail after it has saved its selector.
  refuse.answer = false;
  r.Handle("/minor_adjustment/error").Push(refuse);
  ExpectRefused(r, Digits("EAV", "000013"));
  // The veto has to go before the next command, whose own writes are meant to succeed.
  r.Handle("/minor_adjustment/error").Pop();
  ASSERT_TRUE(SetBankNo(r.Manager(), 2));
  ASSERT_TRUE(r.Command(Digits("EAV", "500161")));
  // The earlier command failed, yet its mode 13 is the one that receives the value. The mode is
  // banked, so bank 2 holds 161 and bank 3 does not.
  EXPECT_EQ(r.Value<unsigned short>(ModePath(13, "brightness_adjusting/area/x_s"), BankImage(2)), 161);
  EXPECT_NE(r.Value<unsigned short>(ModePath(13, "brightness_adjusting/area/x_s"), BankImage(3)), 161);
}

// One "EAV" row: the selectors before it, its digits (P3 after a slash) and what it leaves.
struct AdjustRow {
  unsigned mode;  // adjustment-mode selector
  char const* digits;
  // A path beginning with @ is relative to the selected mode; the others are absolute.
  std::vector<std::pair<char const*, char const*>> writes;
};

TEST(CompositeDirectInput, AdjustmentRows) {
  // In group 2 the second digit is the value, the next two choose the light and the last two the
  // moment, with 99 for the light's enable switch: 210299 enables the aimer light. 120300 keeps
  // eight bits of 300 and stores 44. 483250 uses the exponent form, 250 x 10^3 / 100 = 2500, and
  // also fixes the exposure mode. 693123/4 appends the extra digit to the distance, giving 1234,
  // while 694123 has none and stores 1230.
  std::vector<AdjustRow> const rows = {
      {13, "110003", {{"@brightness_adjusting/integ_amp_curve_mode", "3"}}},
      {17, "120300", {{"@brightness_adjusting/amp_curve_mode", "44"}}},
      {25, "110003", {{"/minor_adjustment/error", "110099"}}},
      {0, "130000", {{"/minor_adjustment/error", "190000"}}},
      {0, "210299", {{"/lighting/enable/aimer_light", "true"}}},
      {0, "200207", {{"/lighting/timing/aimer_light/at_trigger_repeat", "false"}}},
      {0, "210111", {{"/lighting/timing/flood_light/at_readig", "true"}}},
      {0, "210414", {{"/lighting/timing/base_light/at_ranging", "true"}}},
      {0, "200201", {{"/minor_adjustment/error", "200299"}}},
      {0, "210350", {{"/minor_adjustment/error", "210399"}}},
      {0, "200050", {{"/minor_adjustment/error", "209999"}}},
      {0, "210500", {{"/minor_adjustment/error", "219999"}}},
      {0, "300812", {{"/stock_of_image/after_detecting", "12"}}},
      {0, "301112", {{"/stock_of_image/after_detecting", "12"}}},
      {0, "300003", {{"/stock_of_image/of_decoder", "3"}}},
      {0, "301200", {{"/minor_adjustment/error", "309900"}}},
      {0, "310000", {{"/minor_adjustment/error", "390000"}}},
      {0, "411234",
       {{"/lighting/aiming_light/light_time/led_aimer/at_interlude/duration", "23"},
        {"/lighting/aiming_light/light_time/laser_aimer/at_interlude/duration", "23"}}},
      {0, "422100", {{"/lighting/flood_light/light_time/at_before_capturing/duration", "100"}}},
      {0, "452100",
       {{"/lighting/aiming_light/light_time/led_aimer/at_wakeup/duration", "100"},
        {"/lighting/aiming_light/light_time/laser_aimer/at_wakeup/duration", "100"}}},
      {0, "483250",
       {{"/shooting/for_detecting_flood_light/integration/fixed_integration_time", "2500"},
        {"/shooting/for_detecting_flood_light/integration/enable", "true"},
        {"/shooting/for_detecting_flood_light/integration/mode", "\"FIXED_INTEGRATION_MODE\""}}},
      {0, "490000", {{"/minor_adjustment/error", "490000"}}},
      {13, "500160", {{"@brightness_adjusting/area/x_s", "160"}}},
      {17, "530479", {{"@brightness_adjusting/area/y_e", "479"}}},
      {13, "541231", {{"@brightness_adjusting/area/enable", "true"}}},
      {13, "540002", {{"/minor_adjustment/error", "549999"}}},
      {21, "540001", {{"/minor_adjustment/error", "549901"}}},
      {21, "520100", {{"/minor_adjustment/error", "529999"}}},
      {0, "610001", {{"/minor_adjustment/error", "619999"}}},
      {0, "610016", {{"/minor_adjustment/lighting/time_lag_flash_flag", "true"}}},
      {13, "610022", {{"/lighting/flood_light/light_sequence/for_decoding_a_symbol_including_ocr/flood_lighting_mode",
                       "\"MIRROR_REFLECTION_MODE\""}}},
      {17, "610023", {{"/lighting/flood_light/light_sequence/for_ranging/flood_lighting_mode", "\"LIGHT_OFF_MODE\""}}},
      {21, "610020", {{"/minor_adjustment/error", "620020"}}},
      {0, "610031", {{"/minor_adjustment/capture_sequence/first_capture_condition_by_successfully_decoding", "true"}}},
      {0, "610051", {{"/minor_adjustment/capture_sequence/ranging_enable", "true"}}},
      {0, "620001", {{"/minor_adjustment/auto_trigger/auto_trigger_shooting_type", "\"FIXED_SHOOTING\""}}},
      {0, "620012", {{"/minor_adjustment/auto_trigger/auto_trigger_sleep_mode", "\"SIMPLE_ATMODE\""}}},
      {0, "620041", {{"/minor_adjustment/brightness_adjusting/enable_auto_brightness_control_for_ocr", "true"}}},
      {0, "625101", {{"/minor_adjustment/capture_sequence/interval_standby_mode", "\"INTERVAL_HARDWARE_STANDBY_MODE\""}}},
      {0, "620500", {{"/minor_adjustment/error", "629999"}}},
      {0, "631350", {{"/minor_adjustment/brightness_adjusting/inner_area_ratio", "350"}}},
      {0, "632042", {{"/minor_adjustment/brightness_adjusting/resignation_limit", "42"}}},
      {0, "650004", {{"/minor_adjustment/lighting/external_led_pin_logic_straight_flag", "true"}}},
      {0, "660003", {{"/minor_adjustment/detect_object/landscape_adjustment_flag", "true"}}},
      {0, "660006", {{"/minor_adjustment/auto_trigger/check_dark_place/for_handheld_auto_trigger_mode/enable", "true"}}},
      {0, "662300", {{"/minor_adjustment/detect_object/time_delay_of_clip_value_buffer", "44"}}},
      {0, "671500", {{"/minor_adjustment/decoding/decoding_time_upper_limit_for_fast_moving_object", "500"}}},
      {0, "690500",
       {{"/minor_adjustment/auto_focus/focus_define_factor", "\"FOCUS_DEFINED_BY_VOLTAGE\""},
        {"/minor_adjustment/auto_focus/applied_voltage", "500"}}},
      {0, "692005", {{"/minor_adjustment/auto_focus/auto_focus_mode", "\"HYBRID_AUTO_FOCUS_MODE\""}}},
      {0, "693123/4",
       {{"/minor_adjustment/auto_focus/focus_define_factor", "\"FOCUS_DEFINED_BY_DISTANCE\""},
        {"/minor_adjustment/auto_focus/focusing_distance", "1234"}}},
      {0, "694123",
       {{"/minor_adjustment/auto_focus/focus_define_factor", "\"FOCUS_DEFINED_BY_DISTANCE\""},
        {"/minor_adjustment/auto_focus/focusing_distance2nd", "1230"}}},
      {0, "680000", {{"/minor_adjustment/error", "600000"}}},
      {0, "720123", {{"/minor_adjustment/capture_sequence/limit_count_for_take_picture", "123"}}},
      {0, "731210/37", {{"/minor_adjustment/detect_object/sampling/for_detecting_by_whole_view/standard/detect_object_term/step_y", "37"}}},
      {0, "730020/12", {{"/minor_adjustment/detect_object/sampling/for_detecting_by_aimer_light/obtuseness/detect_object_term/step_x", "12"}}},
      {0, "730300", {{"/trigger/auto_detection/sequence_parameter/reading_trial_number", "44"}}},
      {0, "735300", {{"/minor_adjustment/detect_object/max_landscape_recordation", "300"}}},
      {0, "741500", {{"/minor_adjustment/decoding/decoding_time_upper_limit", "1500"}}},
      {0, "799999", {{"/minor_adjustment/ranging/distance_far_limit", "9999"}}},
      {0, "829999", {{"/minor_adjustment/lighting/upper_limit/of_external_light", "2147483647"}}},
      {0, "903250", {{"/minor_adjustment/lighting/interlude_wait_time", "2500"}}},
      {0, "910020", {{"/test_and_debug/photo_test/check_object_entry_buzzer_flag", "true"}}},
      {0, "910021", {{"/test_and_debug/photo_test/check_object_entry_buzzer_flag", "false"}}},
      {0, "910025", {{"/test_and_debug/glimpse_test/one_dected_mode", "true"}}},
      {0, "910029", {{"/test_and_debug/decoder_test/decode_false_mode", "true"}}},
      {0, "010000", {{"/minor_adjustment/error", "900"}}},
      {0, "000025", {{"/minor_adjustment/error", "99"}}},
  };
  Reader r;
  Texts t;
  for (AdjustRow const& a : rows) {
    // Inputs that start with 00 set the selector themselves, so none is put in place for them. The
    // check after the loop relies on the last row, which stores 25.
    if (std::string(a.digits).compare(0, 2, "00") != 0) r.CommandSet().savedParameters[3].number = a.mode;
    // The slash only marks in the table where the third parameter begins. It is removed before
    // sending, so 693123/4 reaches the command as 6931234.
    std::string digits = a.digits;
    std::string p3;
    if (digits.find('/') != std::string::npos) {
      p3 = digits.substr(digits.find('/') + 1);
      digits = digits.substr(0, digits.find('/'));
    }
    Row row{Digits("EAV", digits + p3), {}};
    for (auto const& w : a.writes) {
      bool const perMode = w.first[0] == '@';
      std::string const path = perMode ? ModePath(a.mode, w.first + 1) : w.first;
      // Absolute paths count as having no banks unless a prefix below says otherwise. The result
      // code is among them: /minor_adjustment/error is shared by all banks, unlike
      // /shooting/error.
      bool noBank = perMode ? NoBankMode(a.mode) : true;
      // These are prefixes, so one entry can cover several settings: decoding_time matches both
      // upper limits for decoding. A path under a mode starts with /shooting/ and matches none, so
      // it keeps the answer of NoBankMode. A new banked setting in the table needs its prefix
      // here.
      for (char const* banked : {"/lighting/timing/", "/lighting/flood_light/light_sequence/", "/minor_adjustment/auto_focus/",
                                 "/minor_adjustment/decoding/decoding_time", "/minor_adjustment/capture_sequence/first",
                                 "/minor_adjustment/capture_sequence/ranging"}) {
        if (path.compare(0, std::strlen(banked), banked) == 0) noBank = false;
      }
      row.writes.push_back({t(path), noBank, w.second});
    }
    CheckRow(r, row, false);
  }
  // The selector of group 0 item 0 is the command's value.
  EXPECT_EQ(r.CommandSet().savedParameters[3].number, 25);
}

TEST(CompositeDirectInput, AdjustmentInputsThatFailOrChangeNothing) {
  Reader r;
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  // Mode 25 does not exist, so an input that needs a mode finds none. 631001 in the list below is
  // refused for that reason.
  r.CommandSet().savedParameters[3].number = 25;
  // Adjacent literals join into one string, so the first command sends 69312345, with 45 as its
  // third parameter. These inputs fail as a whole and leave no result code, unlike the table rows
  // that end in /minor_adjustment/error. 624150 is refused only because no frame-rate selector has
  // been given; it succeeds further down.
  std::string const refused[] = {
      Digits("EAV", "6931234" "5"),  // P3 of two digits outside 7.3
      Digits("EAV", "6920005"),      // P3 of one digit outside the distances
      Digits("EAV", "7312303" "7"),  // a detection without a node
      Digits("EAV", "631001"),       // a per-mode flag without a mode
      Digits("EAV", "624150"),       // a frame interval before its selector
      Digits("EAV", "621500"),
      Digits("EAV", "636000"),
      Digits("EAV", "656000"),
      Digits("EAV", "663500"),
      Digits("EAV", "675000"),
      Digits("EAV", "696000"),
      Digits("EAV", "700000"),
      Digits("EAV", "736000"),
      Digits("EAV", "840000"),
      Digits("EAV", "910030"),
      Digits("EAV", "920000"),
  };
  for (std::string const& command : refused) ExpectRefused(r, command);
  // The first input has five digits instead of six. The other two are complete but lead to no
  // action, which counts as success.
  for (char const* digits : {"61000", "470000", "910014"}) ExpectUnchanged(r, Digits("EAV", digits));

  // The frame-rate selector chooses the interval.
  ASSERT_TRUE(r.Command(Digits("EAV", "623001")));
  // The same digits were refused above. Now that 623001 has chosen the interval, the value 150 has
  // a place to go.
  ASSERT_TRUE(r.Command(Digits("EAV", "624150")));
  EXPECT_EQ(r.Get("/minor_adjustment/capture_sequence/frame_rate/interval_for_check_object"), "150");
  // Presets of the 13 banked modes: gain and exposure left to others, or to the automatic control.
  ASSERT_TRUE(r.Command(Digits("EAV", "610000")));
  // Mode 20 is the last of the banked modes, so a loop that ended early would be noticed here.
  // Mode 17 has no banks and must stay as it was.
  EXPECT_EQ(r.Get(ModePath(20, "amplifier/mode")), "\"NO_GAIN_CARE_MODE\"");
  EXPECT_EQ(r.Get(ModePath(20, "integration/mode")), "\"NO_INTEGRATION_CARE_MODE\"");
  EXPECT_NE(r.Get(ModePath(17, "amplifier/mode")), "\"NO_GAIN_CARE_MODE\"");
  // Runs in the state left by 610000, so the automatic mode has to replace the one just checked
  // and cannot be a leftover from the defaults.
  ASSERT_TRUE(r.Command(Digits("EAV", "610002")));
  EXPECT_EQ(r.Get(ModePath(0, "amplifier/mode")), "\"AUTO_GAIN_MODE\"");
  EXPECT_EQ(r.Get(ModePath(0, "integration/enable")), "true");
}

TEST(CompositeDirectInput, ImageOutputRows) {
  struct OutputRow {
    char const* digits;
    char const* item;
    char const* json;
  };
  // The digits are again group, item and a value of four, but the values are plain numbers, so
  // 409999 stores 9999. All targets lack banks, and each row expects just the one setting and no
  // result code.
  OutputRow const rows[] = {
      {"100012", "windowing/x_s", "12"},   {"110013", "windowing/y_s", "13"},
      {"120014", "windowing/x_e", "14"},   {"130015", "windowing/y_e", "15"},
      {"200004", "subsampling/skip_x", "4"}, {"210002", "subsampling/skip_y", "2"},
      {"300003", "bit_per_pixel", "\"BIT_10_MODE\""}, {"409999", "quality_of_jpeg", "9999"},
      {"500003", "format", "\"BMP\""},     {"600001", "data_transfer_method", "\"ALL\""},
      {"700001", "order_of_image_transfer/mirror", "true"}, {"710001", "order_of_image_transfer/flip", "true"},
      {"800001", "filter/photo_negative", "\"REVERSE\""},
  };
  Reader r;
  Texts t;
  for (OutputRow const& o : rows) {
    CheckRow(r, {Digits("DE7", o.digits), {{t(std::string("/output_of_image/for_standard/") + o.item), true, o.json}}}, false);
  }
  struct Bad {
    char const* digits;
    char const* code;
  };
  // The numbers follow the scheme of the shooting values: 200003 gives 2000 + 99, 710002 gives
  // 7000 + 100 + 99, and a missing item such as 140000 gives 1000 + 900. Groups 0 and 9 do not
  // exist here and give 1000000. Format 3 is BMP, while 0 and 2 are refused.
  for (Bad const& b : {Bad{"200003", "2099"}, Bad{"500000", "5099"}, Bad{"500002", "5099"}, Bad{"300004", "3099"},
                       Bad{"600002", "6099"}, Bad{"710002", "7199"}, Bad{"800003", "8099"}, Bad{"900000", "1000000"},
                       Bad{"000000", "1000000"}, Bad{"140000", "1900"}, Bad{"410000", "4900"}}) {
    CheckRow(r, {Digits("DE7", b.digits), {{"/output_of_image/error", true, b.code}}}, false);
  }
}

TEST(CompositeIntegrationPreset, ByTheNumberOfDigits) {
  // The number of digits decides what D23 does. None enables the step, two change the fluctuation,
  // four set the exposure and five set the range. One and three digits are accepted and ignored,
  // so leading zeros matter and a number cannot be shortened.
  Reader r;
  Texts t;
  std::vector<Row> rows;
  Row none{Digits("D23", ""), {}};
  InBankedModes(t, none, "integration/enable", "true");
  rows.push_back(none);
  // Four digits are stored times ten, so 0001 becomes 10. The extra lower limit is set back to 0
  // so that it adds nothing to a fixed time.
  Row fixed{Digits("D23", "0001"), {}};
  InBankedModes(t, fixed, "integration/fixed_integration_time", "10");
  InBankedModes(t, fixed, "integration/extra_exposure_time_lower_limit", "0");
  InBankedModes(t, fixed, "integration/mode", "\"FIXED_INTEGRATION_MODE\"");
  InBankedModes(t, fixed, "integration/enable", "true");
  rows.push_back(fixed);
  // Zero is not a time of 0 but the request for the automatic mode. The fixed time and the extra
  // limit are still cleared.
  Row automatic{Digits("D23", "0000"), {}};
  InBankedModes(t, automatic, "integration/fixed_integration_time", "0");
  InBankedModes(t, automatic, "integration/extra_exposure_time_lower_limit", "0");
  InBankedModes(t, automatic, "integration/mode", "\"AUTO_INTEGRATION_MODE\"");
  InBankedModes(t, automatic, "integration/enable", "true");
  rows.push_back(automatic);
  // With two digits the first chooses the direction and the second is the amount: 05 raises by 5,
  // 17 lowers by 7.
  Row increment{Digits("D23", "05"), {}};
  InBankedModes(t, increment, "integration/fluctuation_increment", "5");
  rows.push_back(increment);
  Row decrement{Digits("D23", "17"), {}};
  InBankedModes(t, decrement, "integration/fluctuation_decrement", "7");
  rows.push_back(decrement);
  // Five digits are stored times ten as well: 09999 gives 99990, the largest range accepted, since
  // 10000 is refused below.
  Row range{Digits("D23", "09999"), {}};
  InBankedModes(t, range, "integration/fluctuation_range", "99990");
  rows.push_back(range);
  for (Row const& row : rows) CheckRow(r, row, false);
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  // The first digit may only be 0 or 1, so 27 names no direction.
  ExpectRefused(r, Digits("D23", "27"));
  ExpectRefused(r, Digits("D23", "10000"));
  ExpectUnchanged(r, Digits("D23", "1"));
  ExpectUnchanged(r, Digits("D23", "123"));
}

// Every composite executor runs without allocating.
TEST(CompositeExecutors, AllocateNothing) {
  Reader r;
  std::vector<std::string> frames;
  for (std::string const& command :
       {std::string("A0"), std::string("RZ'AB'"), Digits("DX0", ""), Digits("DPK", "10"), Digits("DPF", "2"),
        Digits("DDB", ""), Digits("D23", "1234"), Digits("DE5", "900017"), Digits("DE4", "01"),
        Digits("DE5", "612345"), Digits("EAV", "000013"), Digits("EAV", "610022"), Digits("EAV", "731210") + "Q3Q7",
        Digits("DE7", "500003"), Digits("EBZ", "1021"), std::string("TI'AB'"), Digits("DT3", "001234")}) {
    // The frames are built before anything is counted. Joining at run time also keeps the escape
    // apart from the command: inside one literal, \x1b would swallow a following A0 as more
    // hexadecimal digits.
    frames.push_back("\x1b" + command + "\r");
  }
  for (std::string const& frame : frames) r.Run(frame);  // the answer's buffer grows once
  // Counting starts only after a full round, so buffers that grow once and are kept do not count.
  // The second round sends the same frames in the same order and must manage without a single
  // allocation.
  testkit::AllocationCounter counter;
  for (std::string const& frame : frames) r.Run(frame);
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace input_test
}  // namespace zarn_configuration
