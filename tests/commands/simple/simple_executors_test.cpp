// The simple executors through the real evaluator: a sample of the command rows of every table
// (every row that writes two or three settings among them), the parameter rows, and the commands
// with executors of their own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reader_harness.h"

namespace zarn_configuration {
namespace simple_executors_test {
namespace {

using simple_test::Reader;

using simple_test::CheckRow;
using simple_test::Row;
using simple_test::Write;
using simple_test::BankImage;
using simple_test::kCustomDefault;

// A sample of the fixed-value rows of every table, every row with two or three writes among them.
std::vector<Row> const& SampleRows() {
  // Built once and shared by the two sample tests. A row holds the command as typed, then each
  // setting it must write as path, no-bank flag and the JSON text that "get" answers. The flag
  // decides where CheckRow looks for the write: "+F" must change its two settings in all eight
  // banks, "*B" its one setting in the current bank alone. CheckRow compares whole images, so a
  // setting that a command writes but its row leaves out makes the row fail, just as a wrong value
  // does.
  static std::vector<Row> const rows = {
      {"*B", {{"/code/korean_postal_authority/enable_backward_scanning", false, "true"}}},
      {"+F",
       {{"/trigger/auto_detection/enable", true, "false"},
        {"/trigger/auto_detection/suppress_internal_trigger", true, "false"}}},
      {"+I",
       {{"/trigger/auto_detection/enable", true, "true"},
        {"/trigger/auto_detection/suppress_internal_trigger", true, "false"}}},
      {"+IQ1",
       {{"/trigger/auto_detection/enable", true, "true"},
        {"/trigger/auto_detection/suppress_internal_trigger", true, "true"}}},
      {"+W", {{"/code/code93/concatenation", false, "false"}}},
      {"4B", {{"/code/msi_plessey/check_check_digit", false, "\"CHECK_1CD_MOD10\""}}},
      {"4L", {{"/code/iata/transmit_check_digit", false, "true"}}},
      {"6J", {{"/code/ean13/transmit_check_digit", false, "false"}}},
      {"AC", {{"/code/code93/check_check_digit", false, "true"}}},
      {"AH",
       {{"/trigger/auto_detection/double_read_reset/enable", true, "true"},
        {"/trigger/auto_detection/double_read_reset/time", true, "50"}}},
      {"AI",
       {{"/trigger/auto_detection/double_read_reset/enable", true, "true"},
        {"/trigger/auto_detection/double_read_reset/time", true, "100"}}},
      {"AJ",
       {{"/trigger/auto_detection/double_read_reset/enable", true, "true"},
        {"/trigger/auto_detection/double_read_reset/time", true, "200"}}},
      {"AK",
       {{"/trigger/auto_detection/double_read_reset/enable", true, "true"},
        {"/trigger/auto_detection/double_read_reset/time", true, "300"}}},
      {"AL",
       {{"/trigger/auto_detection/double_read_reset/enable", true, "true"},
        {"/trigger/auto_detection/double_read_reset/time", true, "400"}}},
      {"AM",
       {{"/trigger/auto_detection/double_read_reset/enable", true, "true"},
        {"/trigger/auto_detection/double_read_reset/time", true, "500"}}},
      {"AN",
       {{"/trigger/auto_detection/double_read_reset/enable", true, "true"},
        {"/trigger/auto_detection/double_read_reset/time", true, "600"}}},
      {"B9", {{"/read/telepen", false, "true"}}},
      {"D1", {{"/code/code39/transmit_start_stop", false, "false"}}},
      {"D5",
       {{"/code/code39/enable_full_ascii", false, "\"DISABLE\""},
        {"/code/code39/enable_italian_pharmaceutical", false, "\"DISABLE\""},
        {"/code/code39/concatenation", false, "false"}}},
      {"DB", {{"/code/code39/transmit_a_for_italian_pharmaceutical", false, "true"}}},
      {"E0",
       {{"/code/industrial2of5/transmit_check_digit", false, "true"},
        {"/code/interleaved2of5/transmit_check_digit", false, "true"},
        {"/code/scode/transmit_check_digit", false, "true"},
        {"/code/matrix2of5/transmit_check_digit", false, "true"}}},
      {"E2",
       {{"/code/upc_a/transmit_leading_digit", false, "true"}, {"/code/upc_a/transmit_check_digit", false, "true"}}},
      {"E3",
       {{"/code/upc_a/transmit_leading_digit", false, "false"}, {"/code/upc_a/transmit_check_digit", false, "true"}}},
      {"E4",
       {{"/code/upc_a/transmit_leading_digit", false, "true"}, {"/code/upc_a/transmit_check_digit", false, "false"}}},
      {"E5",
       {{"/code/upc_a/transmit_leading_digit", false, "false"}, {"/code/upc_a/transmit_check_digit", false, "false"}}},
      {"E6",
       {{"/code/upc_e/transmit_leading_digit", false, "true"}, {"/code/upc_e/transmit_check_digit", false, "true"}}},
      {"E7",
       {{"/code/upc_e/transmit_leading_digit", false, "false"}, {"/code/upc_e/transmit_check_digit", false, "true"}}},
      {"E8",
       {{"/code/upc_e/transmit_leading_digit", false, "true"}, {"/code/upc_e/transmit_check_digit", false, "false"}}},
      {"E9",
       {{"/code/upc_e/transmit_leading_digit", false, "false"}, {"/code/upc_e/transmit_check_digit", false, "false"}}},
      {"F0", {{"/code/codabar/transmit_start_and_stop", false, "\"NOT_TRANSMIT\""}}},
      {"G0",
       {{"/code/industrial2of5/check_check_digit", false, "false"},
        {"/code/interleaved2of5/check_check_digit", false, "false"},
        {"/code/interleaved2of5/check_digit_type", false, "\"MODULUS10_WEIGHT3\""},
        {"/code/scode/check_check_digit", false, "false"},
        {"/code/matrix2of5/check_check_digit", false, "false"}}},
      {"GF",
       {{"/fixed_length/industrial2of5/range/min", false, "3"},
        {"/fixed_length/interleaved2of5/range/min", false, "3"},
        {"/fixed_length/scode/range/min", false, "3"},
        {"/fixed_length/matrix2of5/range/min", false, "3"}}},
      {"H6",
       {{"/code/codabar/check_check_digit", false, "true"},
        {"/code/codabar/check_digit_type", false, "\"MODULUS16\""}}},
      {"H7", {{"/code/codabar/check_check_digit", false, "false"}}},
      {"HI", {{"/code/codabar/intercharacter_gap_check", false, "false"}}},
      {"IK", {{"/code/ean13/enable_isbn", false, "\"IF_POSSIBLE\""}}},
      {"JU", {{"/read/ean13", false, "true"}}},
      {"K5", {{"/interface/uart/baud_rate", true, "\"BAUD_RATE_4800\""}}},
      {"KG", {{"/interface/usb_hid/keyboard/language", true, "\"GERMAN\""}}},
      {"L3", {{"/interface/uart/parity_bit", true, "\"EVEN_PARITY\""}}},
      {"LG", {{"/interface/usb_hid/inter_character_delay/time", true, "26"}}},
      {"P0", {{"/interface/uart/handshake", true, "\"NO_HANDSHAKE\""}}},
      {"PJ", {{"/interface/usb_hid/keyboard/language", true, "\"BELGIAN\""}}},
      {"R1", {{"/read/upc_a", false, "true"}, {"/read/upc_e", false, "true"}}},
      {"R2", {{"/read/upc_a_addon2", false, "true"}, {"/read/upc_e_addon2", false, "true"}}},
      {"R3", {{"/read/upc_a_addon5", false, "true"}, {"/read/upc_e_addon5", false, "true"}}},
      {"R4", {{"/read/ean13", false, "true"}, {"/read/ean8", false, "true"}}},
      {"R5", {{"/read/ean13_addon2", false, "true"}, {"/read/ean8_addon2", false, "true"}}},
      {"R6", {{"/read/ean13_addon5", false, "true"}, {"/read/ean8_addon5", false, "true"}}},
      {"S0",
       {{"/trigger/manual/buffered_mode", true, "\"MULTI_IMAGE\""}, {"/trigger/manual/type", true, "\"SINGLE\""}}},
      {"S1",
       {{"/trigger/manual/buffered_mode", true, "\"MULTI_IMAGE\""},
        {"/trigger/manual/type", true, "\"MULTIPLE_DUPLICATION\""}}},
      {"S2",
       {{"/trigger/manual/buffered_mode", true, "\"MULTI_IMAGE\""}, {"/trigger/manual/type", true, "\"CONTINUOUS\""}}},
      {"T3", {{"/indicator/buzzer/loudness/type", true, "\"LOW\""}}},
      {"VD", {{"/read/code93", false, "false"}}},
      {"W3", {{"/indicator/buzzer/good_read/tone/type", true, "\"TO_HIGH\""}}},
      {"WF", {{"/interface/usb_hid/keyboard/language", true, "\"CZECH\""}}},
      {"XD", {{"/trigger/addon_wait_time", false, "750"}}},
      {"XP",
       {{"/trigger/auto_detection/delay_of_restart_detecting/significant_digits_of_delay_time", true, "0"},
        {"/trigger/auto_detection/delay_of_restart_detecting/decuple_of_delay_time", true, "1"}}},
      {"XQ",
       {{"/trigger/auto_detection/delay_of_restart_detecting/significant_digits_of_delay_time", true, "300"},
        {"/trigger/auto_detection/delay_of_restart_detecting/decuple_of_delay_time", true, "1"}}},
      {"XR",
       {{"/trigger/auto_detection/delay_of_restart_detecting/significant_digits_of_delay_time", true, "500"},
        {"/trigger/auto_detection/delay_of_restart_detecting/decuple_of_delay_time", true, "1"}}},
      {"XS",
       {{"/trigger/auto_detection/delay_of_restart_detecting/significant_digits_of_delay_time", true, "700"},
        {"/trigger/auto_detection/delay_of_restart_detecting/decuple_of_delay_time", true, "1"}}},
      {"XT",
       {{"/trigger/auto_detection/delay_of_restart_detecting/significant_digits_of_delay_time", true, "1000"},
        {"/trigger/auto_detection/delay_of_restart_detecting/decuple_of_delay_time", true, "1"}}},
      {"XU",
       {{"/trigger/auto_detection/delay_of_restart_detecting/significant_digits_of_delay_time", true, "1500"},
        {"/trigger/auto_detection/delay_of_restart_detecting/decuple_of_delay_time", true, "1"}}},
      {"XV",
       {{"/trigger/auto_detection/delay_of_restart_detecting/significant_digits_of_delay_time", true, "2000"},
        {"/trigger/auto_detection/delay_of_restart_detecting/decuple_of_delay_time", true, "1"}}},
      {"XW",
       {{"/trigger/auto_detection/delay_of_restart_detecting/significant_digits_of_delay_time", true, "3000"},
        {"/trigger/auto_detection/delay_of_restart_detecting/decuple_of_delay_time", true, "1"}}},
      {"Y0",
       {{"/trigger/manual/extended_read_time/unit", true, "1"},
        {"/trigger/manual/extended_read_time/infinite", true, "false"},
        {"/trigger/manual/extended_read_time/time", true, "0"}}},
      {"Y1",
       {{"/trigger/manual/extended_read_time/unit", true, "1"},
        {"/trigger/manual/extended_read_time/infinite", true, "false"},
        {"/trigger/manual/extended_read_time/time", true, "1000"}}},
      {"Y2",
       {{"/trigger/manual/extended_read_time/unit", true, "1"},
        {"/trigger/manual/extended_read_time/infinite", true, "false"},
        {"/trigger/manual/extended_read_time/time", true, "2000"}}},
      {"Y3",
       {{"/trigger/manual/extended_read_time/unit", true, "1"},
        {"/trigger/manual/extended_read_time/infinite", true, "false"},
        {"/trigger/manual/extended_read_time/time", true, "3000"}}},
      {"Y4",
       {{"/trigger/manual/extended_read_time/unit", true, "1"},
        {"/trigger/manual/extended_read_time/infinite", true, "false"},
        {"/trigger/manual/extended_read_time/time", true, "4000"}}},
      {"Y5",
       {{"/trigger/manual/extended_read_time/unit", true, "1"},
        {"/trigger/manual/extended_read_time/infinite", true, "false"},
        {"/trigger/manual/extended_read_time/time", true, "5000"}}},
      {"Y6",
       {{"/trigger/manual/extended_read_time/unit", true, "1"},
        {"/trigger/manual/extended_read_time/infinite", true, "false"},
        {"/trigger/manual/extended_read_time/time", true, "6000"}}},
      {"Y7",
       {{"/trigger/manual/extended_read_time/unit", true, "1"},
        {"/trigger/manual/extended_read_time/infinite", true, "false"},
        {"/trigger/manual/extended_read_time/time", true, "7000"}}},
      {"Y8",
       {{"/trigger/manual/extended_read_time/unit", true, "1"},
        {"/trigger/manual/extended_read_time/infinite", true, "false"},
        {"/trigger/manual/extended_read_time/time", true, "8000"}}},
      {"Y9",
       {{"/trigger/manual/extended_read_time/unit", true, "1"},
        {"/trigger/manual/extended_read_time/infinite", true, "false"},
        {"/trigger/manual/extended_read_time/time", true, "9000"}}},
      {"YC", {{"/menu_code/as_data", true, "true"}}},
      {"YL",
       {{"/trigger/manual/extended_read_time/unit", true, "10"},
        {"/trigger/manual/extended_read_time/infinite", true, "false"}}},
      {"YT", {{"/detail_of_decoder/quiet_zone", false, "6"}}},
      {"Z5",
       {{"/power_management/low_power_mode/state_type", true, "\"SLEEP\""},
        {"/power_management/low_power_mode/transition_time", true, "2"}}},
      {"[BAX", {{"/indicator/buzzer/signal_active", true, "\"LOW\""}}},
      {"[BCI",
       {{"/read/gs1_databar", false, "true"},
        {"/read/gs1_databar_limited", false, "true"},
        {"/read/gs1_databar_expanded", false, "true"}}},
      {"[BCN",
       {{"/read/gs1_composite", false, "true"},
        {"/read/composite_ean", false, "true"},
        {"/read/pdf417", false, "true"},
        {"/read/micro_pdf417", false, "true"},
        {"/read/codablock_f", false, "true"},
        {"/read/qr_code", false, "true"},
        {"/read/micro_qr", false, "true"},
        {"/read/data_matrix", false, "true"},
        {"/read/data_matrix_ecc000_140", false, "true"},
        {"/read/aztec_code", false, "true"},
        {"/read/aztec_runes", false, "true"},
        {"/read/chinese_sensible_code", false, "true"},
        {"/read/maxi_code", false, "true"},
        {"/read/dot_code", false, "true"},
        {"/code/composite/ignore_link_flag", false, "true"}}},
      {"[BCU",
       {{"/read/gs1_databar", false, "false"},
        {"/read/gs1_databar_limited", false, "false"},
        {"/read/gs1_databar_expanded", false, "false"}}},
      {"[BF3", {{"/read/aztec_runes", false, "false"}}},
      {"[BLF", {{"/code/code11/check_check_digit", false, "\"NOT_CHECK_CD\""}}},
      {"[BRE", {{"/bank_enable", false, "true"}}},
      {"[C21", {{"/interface/usb_hid/encoding/type", true, "\"ENCODE_WINDOWS\""}}},
      {"[C21Q9", {{"/interface/usb_hid/encoding/type", true, "\"ENCODE_IBM\""}}},
      {"[D01", {{"/readable_medium/collective_reading/number_of_labels", false, "1"}}},
      {"[D0B", {{"/readable_medium/collective_reading/number_of_labels", false, "11"}}},
      {"[D0L", {{"/trigger/manual/buffered_mode", true, "\"MULTI_IMAGE\""}}},
      {"[D0W", {{"/readable_medium/collective_reading/sorting", false, "false"}}},
      {"[D2P", {{"/output_of_image/for_standard/format", true, "\"BMP\""}}},
      {"[D39Q2",
       {{"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_without_flicker/flood_lighting_mode",
         false, "\"LIGHT_ON_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_on_screen/flood_lighting_mode", false,
         "\"LIGHT_ON_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_on_screen/flood_lighting_mode", false,
         "\"LIGHT_ON_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_without_flicker/flood_lighting_mode", false,
         "\"LIGHT_ON_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_without_lighting/flood_lighting_mode",
         false, "\"LIGHT_ON_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_without_light/flood_lighting_mode",
         false, "\"LIGHT_ON_MODE\""}}},
      {"[D39Q4",
       {{"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_including_ocr/flood_lighting_mode", false,
         "\"LIGHT_ON_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_including_ocr/flood_lighting_mode",
         false, "\"LIGHT_ON_MODE\""}}},
      {"[D3AQ1",
       {{"/lighting/flood_light/light_sequence/for_photograph/flood_lighting_mode", false, "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_symbol_on_screen/flood_lighting_mode", false,
         "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_symbol_without_flicker/flood_lighting_mode", false,
         "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_without_lighting/flood_lighting_mode", false,
         "\"LIGHT_OFF_MODE\""}}},
      {"[D3AQ4",
       {{"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_including_ocr/flood_lighting_mode", false,
         "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_including_ocr/flood_lighting_mode",
         false, "\"LIGHT_OFF_MODE\""}}},
      {"[D3BQ0",
       {{"/lighting/flood_light/light_sequence/for_photograph/flood_lighting_mode", false, "\"ALTERNATIVE_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_symbol_on_screen/flood_lighting_mode", false,
         "\"ALTERNATIVE_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_symbol_without_flicker/flood_lighting_mode", false,
         "\"ALTERNATIVE_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_without_lighting/flood_lighting_mode", false,
         "\"ALTERNATIVE_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_without_flicker/flood_lighting_mode",
         false, "\"ALTERNATIVE_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_on_screen/flood_lighting_mode", false,
         "\"ALTERNATIVE_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_on_screen/flood_lighting_mode", false,
         "\"ALTERNATIVE_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_without_flicker/flood_lighting_mode", false,
         "\"ALTERNATIVE_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_without_lighting/flood_lighting_mode",
         false, "\"ALTERNATIVE_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_without_light/flood_lighting_mode",
         false, "\"ALTERNATIVE_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_symbol_including_ocr/flood_lighting_mode", false,
         "\"ALTERNATIVE_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_including_ocr/flood_lighting_mode", false,
         "\"ALTERNATIVE_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_including_ocr/flood_lighting_mode",
         false, "\"ALTERNATIVE_MODE\""}}},
      {"[D3BQ4",
       {{"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_including_ocr/flood_lighting_mode", false,
         "\"ALTERNATIVE_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_including_ocr/flood_lighting_mode",
         false, "\"ALTERNATIVE_MODE\""}}},
      {"[D3C",
       {{"/lighting/flood_light/light_sequence/for_photograph/flood_lighting_mode", false, "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_symbol_on_screen/flood_lighting_mode", false,
         "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_symbol_without_flicker/flood_lighting_mode", false,
         "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_without_lighting/flood_lighting_mode", false,
         "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_without_flicker/flood_lighting_mode",
         false, "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_on_screen/flood_lighting_mode", false,
         "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_on_screen/flood_lighting_mode", false,
         "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_without_flicker/flood_lighting_mode", false,
         "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_without_lighting/flood_lighting_mode",
         false, "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_without_light/flood_lighting_mode",
         false, "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_symbol_including_ocr/flood_lighting_mode", false,
         "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_including_ocr/flood_lighting_mode", false,
         "\"LIGHT_OFF_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_including_ocr/flood_lighting_mode",
         false, "\"LIGHT_OFF_MODE\""},
        {"/lighting/timing/aimer_light/at_interlude", false, "false"},
        {"/lighting/timing/aimer_light/at_discharging", false, "false"}}},
      {"[D3D",
       {{"/lighting/timing/aimer_light/at_interlude", false, "true"},
        {"/lighting/timing/aimer_light/at_discharging", false, "true"}}},
      {"[D3E",
       {{"/lighting/timing/aimer_light/at_interlude", false, "false"},
        {"/lighting/timing/aimer_light/at_discharging", false, "false"}}},
      {"[D3I",
       {{"/shooting/screen_scan_type/of_manual_trigger", true, "\"MODE_OF_GIVING_PRIORITY_TO_NON_FLICKER\""},
        {"/shooting/screen_scan_type/of_auto_trigger", true, "\"MODE_OF_GIVING_PRIORITY_TO_NON_FLICKER\""}}},
      {"[D3J",
       {{"/shooting/screen_scan_type/of_manual_trigger", true, "\"MODE_OF_GIVING_PRIORITY_TO_SCREEN_SCAN\""},
        {"/shooting/screen_scan_type/of_auto_trigger", true, "\"MODE_OF_GIVING_PRIORITY_TO_SCREEN_SCAN\""}}},
      {"[D3Q",
       {{"/lighting/flood_light/light_sequence/for_photograph/flood_lighting_mode", false,
         "\"MIRROR_REFLECTION_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_symbol_on_screen/flood_lighting_mode", false,
         "\"MIRROR_REFLECTION_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_symbol_without_flicker/flood_lighting_mode", false,
         "\"MIRROR_REFLECTION_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_without_lighting/flood_lighting_mode", false,
         "\"MIRROR_REFLECTION_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_without_flicker/flood_lighting_mode",
         false, "\"MIRROR_REFLECTION_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_on_screen/flood_lighting_mode", false,
         "\"MIRROR_REFLECTION_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_on_screen/flood_lighting_mode", false,
         "\"MIRROR_REFLECTION_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_without_flicker/flood_lighting_mode", false,
         "\"MIRROR_REFLECTION_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_without_lighting/flood_lighting_mode",
         false, "\"MIRROR_REFLECTION_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_without_light/flood_lighting_mode",
         false, "\"MIRROR_REFLECTION_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_symbol_including_ocr/flood_lighting_mode", false,
         "\"MIRROR_REFLECTION_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_including_ocr/flood_lighting_mode", false,
         "\"MIRROR_REFLECTION_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_including_ocr/flood_lighting_mode",
         false, "\"MIRROR_REFLECTION_MODE\""}}},
      {"[D3QQ4",
       {{"/lighting/flood_light/light_sequence/for_decoding_a_moving_symbol_including_ocr/flood_lighting_mode", false,
         "\"MIRROR_REFLECTION_MODE\""},
        {"/lighting/flood_light/light_sequence/for_decoding_a_fast_moving_symbol_including_ocr/flood_lighting_mode",
         false, "\"MIRROR_REFLECTION_MODE\""}}},
      {"[D5F", {{"/read/intelligent_mail_barcode", false, "true"}}},
      {"[D7W", {{"/readable_medium/japan_book_code/double_isbn_code/bind", false, "false"}}},
      {"[DDH", {{"/trigger/auto_detection/detection_mode", true, "\"FLOOD_LIGHT\""}}},
      {"[DE9Q2", {{"/detail_of_decoder/code_search_mode", false, "\"HANDY\""}}},
      {"[DE9Q3",
       {{"/detail_of_decoder/code_search_mode", false, "\"SINGLE_LINE\""},
        {"/detail_of_decoder/single_line_direction", false, "\"LEFT_TO_RIGHT\""}}},
      {"[DE9Q4",
       {{"/detail_of_decoder/code_search_mode", false, "\"SINGLE_LINE\""},
        {"/detail_of_decoder/single_line_direction", false, "\"TOP_TO_BOTTOM\""}}},
      {"[DFBQ1Q0", {{"/menu_code/type_1d/enable/ext_trigger", true, "false"}}},
      {"[DHP", {{"/code/gs1_databar/enable_protection_for_upc_a", false, "false"}}},
      {"[DJB", {{"/read/official_travel_documents1", false, "true"}}},
      {"[DKL", {{"/read/japan_drivers_license", false, "true"}}},
      {"[DLAQ1", {{"/readable_medium/positive_and_negative_codes/all_1d_and_composite_codes", false, "\"NEGATIVE\""}}},
      {"[DLDQ2", {{"/readable_medium/positive_and_negative_codes/data_matrix", false, "\"BOTH\""}}},
      {"[DLM",
       {{"/code/interleaved2of5/check_check_digit", false, "false"},
        {"/code/interleaved2of5/check_digit_type", false, "\"MODULUS10_WEIGHT3\""}}},
      {"[DLN",
       {{"/code/interleaved2of5/check_check_digit", false, "true"},
        {"/code/interleaved2of5/check_digit_type", false, "\"MODULUS10_WEIGHT3\""}}},
      {"[DLS",
       {{"/code/interleaved2of5/check_check_digit", false, "true"},
        {"/code/interleaved2of5/check_digit_type", false, "\"OPTICAL_INDUSTRY_ASSOCIATION\""}}},
      {"[DLTQ2", {{"/data_edit_programming/free_line_ocr/font", false, "\"MS_GOTHIC\""}}},
      {"[DLYQ0Q8", {{"/detail_of_decoder/smart_quiet_zone_check/code93", false, "true"}}},
      {"[DLZQ0Q2", {{"/detail_of_decoder/smart_quiet_zone_check/code39", false, "false"}}},
      {"[DLZQ1Q2", {{"/detail_of_decoder/smart_quiet_zone_check/telepen", false, "false"}}},
      {"[DMF",
       {{"/shooting/for_photograph/brightness_adjusting/area/enable", false, "false"},
        {"/shooting/for_decoding_a_symbol_on_screen/brightness_adjusting/area/enable", false, "false"},
        {"/shooting/for_decoding_a_symbol_without_flicker/brightness_adjusting/area/enable", false, "false"},
        {"/shooting/for_decoding_a_fast_moving_symbol_without_flicker/brightness_adjusting/area/enable", false,
         "false"},
        {"/shooting/for_decoding_a_fast_moving_symbol_on_screen/brightness_adjusting/area/enable", false, "false"},
        {"/shooting/for_decoding_without_lighting/brightness_adjusting/area/enable", false, "false"},
        {"/shooting/for_decoding_a_moving_symbol_on_screen/brightness_adjusting/area/enable", false, "false"},
        {"/shooting/for_decoding_a_moving_symbol_without_flicker/brightness_adjusting/area/enable", false, "false"},
        {"/shooting/for_decoding_a_moving_symbol_without_lighting/brightness_adjusting/area/enable", false, "false"},
        {"/shooting/for_decoding_a_symbol_including_ocr/brightness_adjusting/area/enable", false, "false"},
        {"/shooting/for_decoding_a_moving_symbol_including_ocr/brightness_adjusting/area/enable", false, "false"},
        {"/shooting/for_decoding_a_fast_moving_symbol_including_ocr/brightness_adjusting/area/enable", false, "false"},
        {"/shooting/for_decoding_a_fast_moving_symbol_without_light/brightness_adjusting/area/enable", false,
         "false"}}},
      {"[DMQQ0",
       {{"/trigger/manual/central_reading/center_reading_x_width", false, "100"},
        {"/trigger/manual/central_reading/center_reading_y_width", false, "10"}}},
      {"[DMQQ1",
       {{"/trigger/manual/central_reading/center_reading_x_width", false, "200"},
        {"/trigger/manual/central_reading/center_reading_y_width", false, "50"}}},
      {"[DMQQ2",
       {{"/trigger/manual/central_reading/center_reading_x_width", false, "300"},
        {"/trigger/manual/central_reading/center_reading_y_width", false, "100"}}},
      {"[DN2", {{"/read/ocrb", false, "true"}}},
      {"[DNU", {{"/code/ocr/upside_down", false, "true"}}},
      {"[DPA", {{"/trigger/manual/multiple/option_mode", true, "\"STANDARD\""}}},
      {"[DPJQ0Q1", {{"/read/ocrg2_1", false, "false"}}},
      {"[DPL", {{"/read/ocrg2_date", false, "true"}, {"/read/ocrg2_dot_date", false, "true"}}},
      {"[DPN", {{"/read/ocrg2_date", false, "false"}, {"/read/ocrg2_dot_date", false, "false"}}},
      {"[DPPQ2Q1", {{"/code/ocr/date_format/date_order", false, "\"DAY_MONTH_YEAR\""}}},
      {"[DPQQ0Q0", {{"/code/ocrg2/ocrg2_1/is_dot", false, "false"}, {"/code/ocrg2/ocrg2_1/fast_mode", false, "false"}}},
      {"[DPQQ0Q1", {{"/code/ocrg2/ocrg2_1/is_dot", false, "true"}, {"/code/ocrg2/ocrg2_1/fast_mode", false, "true"}}},
      {"[DPQQ1Q0",
       {{"/code/ocrg2/ocrg2_1/reverse", false, "false"}, {"/code/ocrg2/ocrg2_1/both_directions", false, "false"}}},
      {"[DPQQ1Q1",
       {{"/code/ocrg2/ocrg2_1/reverse", false, "true"}, {"/code/ocrg2/ocrg2_1/both_directions", false, "false"}}},
      {"[DPQQ1Q2",
       {{"/code/ocrg2/ocrg2_1/reverse", false, "false"}, {"/code/ocrg2/ocrg2_1/both_directions", false, "true"}}},
      {"[DPQQ0Q0Q0Q1",
       {{"/code/ocrg2/ocrg2_1/is_dot", false, "false"}, {"/code/ocrg2/ocrg2_1/fast_mode", false, "false"}}},
      {"[DPQQ0Q0Q0Q2",
       {{"/code/ocrg2/ocrg2_2/is_dot", false, "false"}, {"/code/ocrg2/ocrg2_2/fast_mode", false, "false"}}},
      {"[DPQQ0Q0Q0Q3",
       {{"/code/ocrg2/ocrg2_3/is_dot", false, "false"}, {"/code/ocrg2/ocrg2_3/fast_mode", false, "false"}}},
      {"[DPQQ0Q0Q0Q4",
       {{"/code/ocrg2/ocrg2_4/is_dot", false, "false"}, {"/code/ocrg2/ocrg2_4/fast_mode", false, "false"}}},
      {"[DPQQ0Q1Q0Q1",
       {{"/code/ocrg2/ocrg2_1/is_dot", false, "true"}, {"/code/ocrg2/ocrg2_1/fast_mode", false, "true"}}},
      {"[DPQQ0Q1Q0Q2",
       {{"/code/ocrg2/ocrg2_2/is_dot", false, "true"}, {"/code/ocrg2/ocrg2_2/fast_mode", false, "true"}}},
      {"[DPQQ0Q1Q0Q3",
       {{"/code/ocrg2/ocrg2_3/is_dot", false, "true"}, {"/code/ocrg2/ocrg2_3/fast_mode", false, "true"}}},
      {"[DPQQ0Q1Q0Q4",
       {{"/code/ocrg2/ocrg2_4/is_dot", false, "true"}, {"/code/ocrg2/ocrg2_4/fast_mode", false, "true"}}},
      {"[DPQQ1Q0Q0Q1",
       {{"/code/ocrg2/ocrg2_1/reverse", false, "false"}, {"/code/ocrg2/ocrg2_1/both_directions", false, "false"}}},
      {"[DPQQ1Q0Q0Q2",
       {{"/code/ocrg2/ocrg2_2/reverse", false, "false"}, {"/code/ocrg2/ocrg2_2/both_directions", false, "false"}}},
      {"[DPQQ1Q0Q0Q3",
       {{"/code/ocrg2/ocrg2_3/reverse", false, "false"}, {"/code/ocrg2/ocrg2_3/both_directions", false, "false"}}},
      {"[DPQQ1Q0Q0Q4",
       {{"/code/ocrg2/ocrg2_4/reverse", false, "false"}, {"/code/ocrg2/ocrg2_4/both_directions", false, "false"}}},
      {"[DPQQ1Q1Q0Q1",
       {{"/code/ocrg2/ocrg2_1/reverse", false, "true"}, {"/code/ocrg2/ocrg2_1/both_directions", false, "false"}}},
      {"[DPQQ1Q1Q0Q2",
       {{"/code/ocrg2/ocrg2_2/reverse", false, "true"}, {"/code/ocrg2/ocrg2_2/both_directions", false, "false"}}},
      {"[DPQQ1Q1Q0Q3",
       {{"/code/ocrg2/ocrg2_3/reverse", false, "true"}, {"/code/ocrg2/ocrg2_3/both_directions", false, "false"}}},
      {"[DPQQ1Q1Q0Q4",
       {{"/code/ocrg2/ocrg2_4/reverse", false, "true"}, {"/code/ocrg2/ocrg2_4/both_directions", false, "false"}}},
      {"[DPQQ1Q2Q0Q1",
       {{"/code/ocrg2/ocrg2_1/reverse", false, "false"}, {"/code/ocrg2/ocrg2_1/both_directions", false, "true"}}},
      {"[DPQQ1Q2Q0Q2",
       {{"/code/ocrg2/ocrg2_2/reverse", false, "false"}, {"/code/ocrg2/ocrg2_2/both_directions", false, "true"}}},
      {"[DPQQ1Q2Q0Q3",
       {{"/code/ocrg2/ocrg2_3/reverse", false, "false"}, {"/code/ocrg2/ocrg2_3/both_directions", false, "true"}}},
      {"[DPQQ1Q2Q0Q4",
       {{"/code/ocrg2/ocrg2_4/reverse", false, "false"}, {"/code/ocrg2/ocrg2_4/both_directions", false, "true"}}},
      {"[DPQQ2Q0Q0Q2", {{"/code/ocrg2/ocrg2_2/both_positive_negative", false, "false"}}},
      {"[DPRQ1Q1",
       {{"/code/ocrg2/ocrg2_date/reverse", false, "true"},
        {"/code/ocrg2/ocrg2_date/both_directions", false, "false"},
        {"/code/ocrg2/ocrg2_dot_date/reverse", false, "true"},
        {"/code/ocrg2/ocrg2_dot_date/both_directions", false, "false"}}},
      {"[DPRQ2Q0",
       {{"/code/ocrg2/ocrg2_date/both_positive_negative", false, "false"},
        {"/code/ocrg2/ocrg2_dot_date/both_positive_negative", false, "false"}}},
      {"[DPRQ2Q1",
       {{"/code/ocrg2/ocrg2_date/both_positive_negative", false, "true"},
        {"/code/ocrg2/ocrg2_dot_date/both_positive_negative", false, "true"}}},
      {"[DPRQ0Q0Q0Q1",
       {{"/code/ocrg2/ocrg2_date/is_dot", false, "false"}, {"/code/ocrg2/ocrg2_date/fast_mode", false, "false"}}},
      {"[DPRQ0Q0Q0Q2",
       {{"/code/ocrg2/ocrg2_dot_date/is_dot", false, "false"},
        {"/code/ocrg2/ocrg2_dot_date/fast_mode", false, "false"}}},
      {"[DPRQ0Q0Q0Q9",
       {{"/code/ocrg2/ocrg2_delivery_slips/is_dot", false, "false"},
        {"/code/ocrg2/ocrg2_delivery_slips/fast_mode", false, "false"}}},
      {"[DPRQ0Q1Q0Q1",
       {{"/code/ocrg2/ocrg2_date/is_dot", false, "true"}, {"/code/ocrg2/ocrg2_date/fast_mode", false, "true"}}},
      {"[DPRQ0Q1Q0Q2",
       {{"/code/ocrg2/ocrg2_dot_date/is_dot", false, "true"}, {"/code/ocrg2/ocrg2_dot_date/fast_mode", false, "true"}}},
      {"[DPRQ0Q1Q0Q9",
       {{"/code/ocrg2/ocrg2_delivery_slips/is_dot", false, "true"},
        {"/code/ocrg2/ocrg2_delivery_slips/fast_mode", false, "true"}}},
      {"[DPRQ1Q0Q0Q1",
       {{"/code/ocrg2/ocrg2_date/reverse", false, "false"},
        {"/code/ocrg2/ocrg2_date/both_directions", false, "false"}}},
      {"[DPRQ1Q0Q0Q2",
       {{"/code/ocrg2/ocrg2_dot_date/reverse", false, "false"},
        {"/code/ocrg2/ocrg2_dot_date/both_directions", false, "false"}}},
      {"[DPRQ1Q0Q0Q9",
       {{"/code/ocrg2/ocrg2_delivery_slips/reverse", false, "false"},
        {"/code/ocrg2/ocrg2_delivery_slips/both_directions", false, "false"}}},
      {"[DPRQ1Q1Q0Q1",
       {{"/code/ocrg2/ocrg2_date/reverse", false, "true"}, {"/code/ocrg2/ocrg2_date/both_directions", false, "false"}}},
      {"[DPRQ1Q1Q0Q2",
       {{"/code/ocrg2/ocrg2_dot_date/reverse", false, "true"},
        {"/code/ocrg2/ocrg2_dot_date/both_directions", false, "false"}}},
      {"[DPRQ1Q1Q0Q9",
       {{"/code/ocrg2/ocrg2_delivery_slips/reverse", false, "true"},
        {"/code/ocrg2/ocrg2_delivery_slips/both_directions", false, "false"}}},
      {"[DPRQ1Q2Q0Q1",
       {{"/code/ocrg2/ocrg2_date/reverse", false, "false"}, {"/code/ocrg2/ocrg2_date/both_directions", false, "true"}}},
      {"[DPRQ1Q2Q0Q2",
       {{"/code/ocrg2/ocrg2_dot_date/reverse", false, "false"},
        {"/code/ocrg2/ocrg2_dot_date/both_directions", false, "true"}}},
      {"[DPRQ1Q2Q0Q9",
       {{"/code/ocrg2/ocrg2_delivery_slips/reverse", false, "false"},
        {"/code/ocrg2/ocrg2_delivery_slips/both_directions", false, "true"}}},
      {"[DPRQ2Q0Q0Q2", {{"/code/ocrg2/ocrg2_dot_date/both_positive_negative", false, "false"}}},
      {"[DX2",
       {{"/read/gs1_composite", false, "true"},
        {"/read/composite_ean", false, "false"},
        {"/read/pdf417", false, "true"},
        {"/read/micro_pdf417", false, "false"},
        {"/read/codablock_f", false, "false"},
        {"/read/qr_code", false, "true"},
        {"/read/micro_qr", false, "true"},
        {"/read/data_matrix", false, "true"},
        {"/read/data_matrix_ecc000_140", false, "false"},
        {"/read/aztec_code", false, "true"},
        {"/read/aztec_runes", false, "false"},
        {"/read/chinese_sensible_code", false, "false"},
        {"/read/maxi_code", false, "false"},
        {"/read/dot_code", false, "false"}}},
      {"[E6X", {{"/trigger/capture_decode_parallel", true, "true"}}},
      {"[E71",
       {{"/shooting/for_photograph/amplifier/enable", false, "false"},
        {"/shooting/for_decoding_a_symbol_on_screen/amplifier/enable", false, "false"},
        {"/shooting/for_decoding_a_symbol_without_flicker/amplifier/enable", false, "false"},
        {"/shooting/for_decoding_a_fast_moving_symbol_without_flicker/amplifier/enable", false, "false"},
        {"/shooting/for_decoding_a_fast_moving_symbol_on_screen/amplifier/enable", false, "false"},
        {"/shooting/for_decoding_without_lighting/amplifier/enable", false, "false"},
        {"/shooting/for_decoding_a_moving_symbol_on_screen/amplifier/enable", false, "false"},
        {"/shooting/for_decoding_a_moving_symbol_without_flicker/amplifier/enable", false, "false"},
        {"/shooting/for_decoding_a_moving_symbol_without_lighting/amplifier/enable", false, "false"},
        {"/shooting/for_decoding_a_symbol_including_ocr/amplifier/enable", false, "false"},
        {"/shooting/for_decoding_a_moving_symbol_including_ocr/amplifier/enable", false, "false"},
        {"/shooting/for_decoding_a_fast_moving_symbol_including_ocr/amplifier/enable", false, "false"},
        {"/shooting/for_decoding_a_fast_moving_symbol_without_light/amplifier/enable", false, "false"}}},
      {"[E79",
       {{"/interface/usb_hid/encoding/type", true, "\"ENCODE_GB18030\""},
        {"/interface/usb_hid/upper_ascii_output/mode", true, "\"MULTI_BYTE_ALTL\""}}},
      {"[E7A",
       {{"/interface/usb_hid/encoding/type", true, "\"ENCODE_UHC\""},
        {"/interface/usb_hid/upper_ascii_output/mode", true, "\"MULTI_BYTE_ALTL\""}}},
      {"[E7B",
       {{"/interface/usb_hid/encoding/type", true, "\"ENCODE_BIG_5\""},
        {"/interface/usb_hid/upper_ascii_output/mode", true, "\"MULTI_BYTE_ALTL\""}}},
      {"[E7L", {{"/lighting/timing/aimer_light/at_wake_up", false, "false"}}},
      {"[E88", {{"/interface/usb_hid/inter_character_delay/time", true, "450"}}},
      {"[E9H",
       {{"/trigger/auto_detection/double_read_reset/enable", true, "true"},
        {"/trigger/auto_detection/double_read_reset/time", true, "700"}}},
      {"[E9I",
       {{"/trigger/auto_detection/double_read_reset/enable", true, "true"},
        {"/trigger/auto_detection/double_read_reset/time", true, "800"}}},
      {"[E9J",
       {{"/trigger/auto_detection/double_read_reset/enable", true, "true"},
        {"/trigger/auto_detection/double_read_reset/time", true, "900"}}},
      {"[E9K",
       {{"/trigger/auto_detection/double_read_reset/enable", true, "true"},
        {"/trigger/auto_detection/double_read_reset/time", true, "1000"}}},
      {"[E9W",
       {{"/shooting/for_photograph/windowing/enable", false, "false"},
        {"/shooting/for_decoding_a_symbol_on_screen/windowing/enable", false, "false"},
        {"/shooting/for_decoding_a_symbol_without_flicker/windowing/enable", false, "false"},
        {"/shooting/for_decoding_a_fast_moving_symbol_without_flicker/windowing/enable", false, "false"},
        {"/shooting/for_decoding_a_fast_moving_symbol_on_screen/windowing/enable", false, "false"},
        {"/shooting/for_decoding_without_lighting/windowing/enable", false, "false"},
        {"/shooting/for_decoding_a_moving_symbol_on_screen/windowing/enable", false, "false"},
        {"/shooting/for_decoding_a_moving_symbol_without_flicker/windowing/enable", false, "false"},
        {"/shooting/for_decoding_a_moving_symbol_without_lighting/windowing/enable", false, "false"},
        {"/shooting/for_decoding_a_symbol_including_ocr/windowing/enable", false, "false"},
        {"/shooting/for_decoding_a_moving_symbol_including_ocr/windowing/enable", false, "false"},
        {"/shooting/for_decoding_a_fast_moving_symbol_including_ocr/windowing/enable", false, "false"},
        {"/shooting/for_decoding_a_fast_moving_symbol_without_light/windowing/enable", false, "false"}}},
      {"[EB7Q1", {{"/power_management/standby_mode/state_type", true, "\"NORMAL\""}}},
      {"[EBO", {{"/indicator/vibrator/strength", true, "\"HIGH\""}}},
      {"[EBTQ0",
       {{"/indicator/buzzer/menu_setting/enable", true, "true"},
        {"/indicator/vibrator/menu_setting/enable", true, "false"}}},
      {"[EBTQ1",
       {{"/indicator/buzzer/menu_setting/enable", true, "false"},
        {"/indicator/vibrator/menu_setting/enable", true, "true"}}},
      {"[EBTQ2",
       {{"/indicator/buzzer/menu_setting/enable", true, "true"},
        {"/indicator/vibrator/menu_setting/enable", true, "true"}}},
      {"[EBYQ0", {{"/indicator/buzzer/intermediate/enable", true, "false"}}},
      {"[ED6Q0", {{"/indicator/vibrator/intermediate/enable", true, "false"}}},
      {"[EF6Q2Q1", {{"/code/japanese_postal/delimiter/style", false, "\"ADD_DELIMITER_BETWEEN_DATA\""}}},
      {"[EF8Q1Q0", {{"/code/postnet/delimiter/character", false, "\"CHARACTER_NULL\""}}},
      {"[EF9Q2Q0", {{"/code/uk_postal_customer_code/delimiter/style", false, "\"NOT_ADD_DELIMITER\""}}},
      {"[EFAQ3Q1", {{"/code/australian_postal/transmit_raw_data", false, "true"}}},
      {"[EFCQ1Q1", {{"/code/intelligent_mail_barcode/delimiter/character", false, "\"CHARACTER_COMMA\""}}},
      {"[EFQQ1", {{"/trigger/video_mode/enable", true, "true"}}},
      {"[EGK", {{"/interface/usb_hid/keyboard/language", true, "\"HRVATSKA\""}}},
      {"[EGX", {{"/interface/usb_hid/keyboard/language", true, "\"GREEK_220_Latin\""}}},
      {"[EHMQ0Q0", {{"/string/add_common/command_response", true, "false"}}},
      {"[EXS", {{"/minor_adjustment/checking_retention/enable_designation", true, "false"}}},
      {"[R3B", {{"/read/upc_e_addon5", false, "true"}}},
      {"[X/0", {{"/gs1_conversion/enable", false, "false"}}},
      {"[X10",
       {{"/interface/usb_hid/encoding/type", true, "\"ENCODE_WINDOWS\""},
        {"/interface/usb_hid/upper_ascii_output/mode", true, "\"ALL_VALUE\""}}},
      {"[X11",
       {{"/interface/usb_hid/encoding/type", true, "\"ENCODE_WINDOWS\""},
        {"/interface/usb_hid/upper_ascii_output/mode", true, "\"ONLY_ASCII\""}}},
      {"[X13",
       {{"/interface/usb_hid/encoding/type", true, "\"ENCODE_SHIFT_JIS\""},
        {"/interface/usb_hid/upper_ascii_output/mode", true, "\"MULTI_BYTE_ALTL\""}}},
      {"[X4B", {{"/read/upc_a", false, "false"}, {"/read/upc_e", false, "false"}}},
      {"[X4C", {{"/read/upc_a_addon2", false, "false"}, {"/read/upc_e_addon2", false, "false"}}},
      {"[X4D", {{"/read/upc_a_addon5", false, "false"}, {"/read/upc_e_addon5", false, "false"}}},
      {"[X4E", {{"/read/ean13", false, "false"}, {"/read/ean8", false, "false"}}},
      {"[X4F", {{"/read/ean13_addon2", false, "false"}, {"/read/ean8_addon2", false, "false"}}},
      {"[X4G", {{"/read/ean13_addon5", false, "false"}, {"/read/ean8_addon5", false, "false"}}},
      {"[XEM", {{"/readable_medium/japan_book_code/magazine_code/enable", false, "false"}}},
      {"[XSB", {{"/readable_medium/japan_book_code/double_isbn_code/enable", false, "true"}}},
      {"[XTJ", {{"/indicator/led/good_read/time", true, "2000"}}},
  };
  // The reference stays valid for the whole run because the vector is static; callers may hold on
  // to rows and to the literal paths inside them.
  return rows;
}

// Runs the sample with a bank selected, the case in which the two kinds of setting part ways: a
// banked write must show in image 5 (bank 3) and nowhere else, a no-bank write in images 2 to 9.
// The custom default, image 1, must keep its bytes in both cases.
TEST(SimpleRows, SampleWithBankThreeCurrent) {
  Reader r;
  // One reader serves every row, so settings left by one command are still there for the next.
  // That does not hide a missing write, since CheckRow first fills the listed fields with 0xA5
  // bytes. A failed ASSERT inside CheckRow leaves that function only, and the loop goes on to the
  // next row.
  for (Row const& row : SampleRows()) CheckRow(r, row, false);
}

// The same rows with the custom default selected. Here the no-bank flag makes no difference: both
// kinds of setting must change in image 1 alone, and the eight banks must keep the 0xA5 bytes that
// CheckRow put into the listed fields.
TEST(SimpleRows, SampleWithTheCustomDefaultSelected) {
  Reader r;
  // The last argument makes CheckRow select the custom default again before each row, so a command
  // that moved the selection could not send the following rows to another image.
  for (Row const& row : SampleRows()) CheckRow(r, row, true);
}

// Builds the expected writes for a command that sets one item in all thirteen shooting modes, with
// the same flag and JSON text for each. With the item "amplifier/enable" the first path is
// "/shooting/for_photograph/amplifier/enable". The result keeps the order of the mode list, which
// the notification test below uses to number its observers.
std::vector<Write> AllShootingModes(char const* item, bool noBank, char const* json) {
  // The order in which the commands write the modes of every decoding shooting mode.
  static char const* const kModes[] = {"for_photograph",
                                       "for_decoding_a_symbol_on_screen",
                                       "for_decoding_a_symbol_without_flicker",
                                       "for_decoding_a_fast_moving_symbol_without_flicker",
                                       "for_decoding_a_fast_moving_symbol_on_screen",
                                       "for_decoding_without_lighting",
                                       "for_decoding_a_moving_symbol_on_screen",
                                       "for_decoding_a_moving_symbol_without_flicker",
                                       "for_decoding_a_moving_symbol_without_lighting",
                                       "for_decoding_a_symbol_including_ocr",
                                       "for_decoding_a_moving_symbol_including_ocr",
                                       "for_decoding_a_fast_moving_symbol_including_ocr",
                                       "for_decoding_a_fast_moving_symbol_without_light"};
  // Write holds bare pointers, so the composed paths need an owner that outlives this call. The
  // static list is that owner: it only grows, by thirteen strings a call, and is never cleared,
  // because rows built by earlier calls still point into it.
  static std::vector<std::string> paths;
  std::vector<Write> writes;
  // All thirteen paths are appended before any pointer is taken. Taking a pointer inside this loop
  // would mix it with appends that may reallocate the list and move its strings.
  for (char const* mode : kModes) {
    paths.push_back(std::string("/shooting/") + mode + "/" + item);
  }
  // Picks the thirteen paths this call has just added at the end of the list. On the second call
  // the list holds 26 strings, so the index runs from 26 - 13 = 13 to 25. The number 13 has to
  // match the length of the mode list above.
  for (unsigned i = 0; i < 13; ++i) writes.push_back({paths[paths.size() - 13 + i].c_str(), noBank, json});
  return writes;
}

// Rows that store parameters, with digits given and left out.
TEST(SimpleRows, ParameterRows) {
  // Digits form a decimal number, "*6Q1Q2" giving 12, and some commands store it times ten:
  // "[DECQ1Q5Q0" is 150 and becomes 1500, "[D3RQ6Q5Q5Q3" becomes 65530. Without digits a command
  // has its own fallback, such as 0 for "*7", 65535 for the upper length limit of "[DA1" and 5 and
  // 15 for "[EBA". In others the first digit selects the setting: "[DF8Q1Q3Q0" writes 30 to the
  // right margin, "[DF8Q2" writes 0 to the bottom one.
  std::vector<Row> const rows = {
      {"*6Q1Q2", {{"/trigger/auto_detection/stand_detection/delay_on_stand", true, "12"}}},
      {"*7", {{"/trigger/auto_detection/stand_detection/delay_off_stand", true, "0"}}},
      {"[C32Q7", {{"/interface/usb_hid/scan_ready_condition/delay_time", true, "7"}}},
      {"[C35Q1Q2Q3", {{"/interface/usb_connection_recovery/max_num_of_recovery", true, "123"}}},
      {"[C36Q4Q2", {{"/interface/usb_connection_recovery/connection_timeout", true, "42"}}},
      {"[C37Q9Q9Q9Q9", {{"/interface/usb_connection_recovery/unplug_period", true, "9999"}}},
      {"[D2MQ0Q8Q5", {{"/output_of_image/for_standard/quality_of_jpeg", true, "85"}}},
      {"[D3RQ2Q5",
       {{"/trigger/auto_detection/double_read_reset/time", true, "250"},
        {"/trigger/auto_detection/double_read_reset/enable", true, "true"}}},
      {"[D3RQ0",
       {{"/trigger/auto_detection/double_read_reset/time", true, "0"},
        {"/trigger/auto_detection/double_read_reset/enable", true, "false"}}},
      {"[D3RQ6Q5Q5Q3",
       {{"/trigger/auto_detection/double_read_reset/time", true, "65530"},
        {"/trigger/auto_detection/double_read_reset/enable", true, "true"}}},
      {"[DA1", {{"/fixed_length/code39/range/max", false, "65535"}}},
      {"[DATQ1Q2", {{"/fixed_length/e13b/range/max", false, "12"}}},
      {"[DB1Q8Q0Q0Q0", {{"/fixed_length/code39/range/min", false, "8000"}}},
      {"[DB2", {{"/fixed_length/codabar/range/min", false, "2"}}},
      {"[DB7", {{"/fixed_length/iata/range/min", false, "2"}}},
      {"[DBG", {{"/fixed_length/composite/range/min", false, "4"}}},
      {"[DECQ1Q5Q0", {{"/trigger/delay_time", false, "1500"}}},
      {"[DEC", {{"/trigger/delay_time", false, "0"}}},
      {"[DF7Q4Q2",
       {{"/trigger/manual/extended_read_time/unit", true, "10"},
        {"/trigger/manual/extended_read_time/infinite", true, "false"},
        {"/trigger/manual/extended_read_time/time", true, "42"}}},
      {"[DF8Q2", {{"/detail_of_decoder/search_margin/bottom", false, "0"}}},
      {"[DF8Q1Q3Q0", {{"/detail_of_decoder/search_margin/right", false, "30"}}},
      {"[DGCQ2",
       {{"/code/codabar/check_check_digit", false, "true"},
        {"/code/codabar/check_digit_type", false, "\"CODABAR_7DR\""},
        {"/code/codabar/check_digit_7dr_character_table", false, "\"TABLE_2\""}}},
      {"[DGD",
       {{"/code/codabar/check_check_digit", false, "true"},
        {"/code/codabar/check_digit_type", false, "\"CODABAR_7DSR\""},
        {"/code/codabar/check_digit_7dsr_character_table", false, "\"TABLE_0\""}}},
      {"[DGEQ1",
       {{"/code/codabar/check_check_digit", false, "true"},
        {"/code/codabar/check_digit_type", false, "\"CODABAR_9DR\""},
        {"/code/codabar/check_digit_9dr_character_table", false, "\"TABLE_1\""}}},
      {"[DGFQ0Q2",
       {{"/code/codabar/check_check_digit", false, "true"},
        {"/code/codabar/check_digit_type", false, "\"CODABAR_9DSR\""},
        {"/code/codabar/check_digit_9dsr_character_table", false, "\"TABLE_2\""}}},
      {"[DKH", {{"/data_edit_programming/free_line_ocr/fixed_length/range/max", false, "65535"}}},
      {"[DKI", {{"/data_edit_programming/free_line_ocr/fixed_length/range/min", false, "4"}}},
      {"[DLXQ3", {{"/detail_of_decoder/search_step", false, "3"}}},
      {"[DMPQ0Q0Q1", {{"/detail_of_decoder/filters/black_bold/enable", false, "true"}}},
      {"[DMPQ0Q0Q0", {{"/detail_of_decoder/filters/black_bold/enable", false, "false"}}},
      {"[DMPQ1Q2Q5", {{"/detail_of_decoder/filters/white_bold/diameter_x", false, "5"}}},
      {"[DMPQ2Q1Q9", {{"/detail_of_decoder/filters/moving_average/priority", false, "9"}}},
      {"[DPCQ7Q5", {{"/minor_adjustment/decoding/decoding_time_out_margin", false, "75"}}},
      {"[E8W", {{"/trigger/auto_detection/singleline_scan_time", true, "3"}}},
      {"[E9MQ1Q6", {{"/interface/usb_hid/transfer_interval/time", true, "16"}}},
      {"[EBA",
       {{"/power_management/low_power_mode/transition_time", true, "5"},
        {"/power_management/low_power_mode/adjust_transition_time_zero", true, "15"}}},
      {"[EBAQ0Q0Q3Q0Q4Q5",
       {{"/power_management/low_power_mode/transition_time", true, "30"},
        {"/power_management/low_power_mode/adjust_transition_time_zero", true, "45"}}},
      {"[EBNQ9Q9Q9", {{"/indicator/vibrator/good_read/time", true, "9990"}}},
      {"[EBWQ1Q2Q3Q4", {{"/trigger/auto_detection/sleep_mode/transition_time", true, "1234"}}},
      {"[EFPQ0Q7", {{"/emergency_recovery/trigger_hold_time", true, "7"}}},
      {"[EFRQ2Q5Q0", {{"/indicator/buzzer/good_read/time", true, "250"}}},
      {"[EFSQ3Q1Q2Q0",
       {{"/indicator/buzzer/repetition/count", true, "3"}, {"/indicator/buzzer/repetition/mute_time", true, "120"}}},
      {"[EGAQ1Q0",
       {{"/power_management/usb_suspend/enable", true, "true"},
        {"/power_management/usb_suspend/remote_wakeup", true, "false"}}},
      {"[MHZQ2", {{"/power_management/core_clock", true, "2"}}},
      {"[DMAQ1Q0Q0", AllShootingModes("brightness_adjusting/area/x_s", false, "100")},
      {"[DMD", AllShootingModes("brightness_adjusting/area/y_e", false, "0")},
  };
  // Shared by all rows and both selections; what a row leaves behind in the images becomes part of
  // the starting state that the next CheckRow call records for itself.
  Reader r;
  // Each row is checked under both selections before the next one starts, so a failure trace shows
  // the command together with "bank 3" or "custom default" and tells which of the two went wrong.
  for (Row const& row : rows) {
    // The order of these two calls does not matter: CheckRow selects its own target at the start
    // and takes a new picture of the images, so the second call does not depend on what the first
    // one left selected.
    CheckRow(r, row, false);
    CheckRow(r, row, true);
  }
}

// Each command writes the modes in its own order; the pending changes are told newest first.
TEST(ShootingAndLighting, ModesAreWrittenInTheirListsOrder) {
  // Observer that writes its own number into a log shared with the others, so that one list shows
  // in which order the handles were told about a command.
  struct Logger : Observer {
    // Appends the number and agrees. The answer counts: an observer that answers false on one of
    // these settings makes the whole command fail, as the refusal test further down shows, and
    // then no order could be checked.
    bool Update() override {
      log->push_back(index);
      return true;
    }
    // Not owned, and used by Update without a check, so it must be set before the observer is
    // pushed on a handle. All 26 observers point to the same vector.
    std::vector<int>* log = nullptr;
    // Tells the handles apart in the log: 1 to 13 for the flood-light sequences, 101 to 113 for
    // the shooting modes.
    int index = 0;
  };
  // The flood-light sequences in the order the sequence commands write them.
  static char const* const kLighting[] = {"for_photograph",
                                          "for_decoding_a_symbol_on_screen",
                                          "for_decoding_a_symbol_without_flicker",
                                          "for_decoding_without_lighting",
                                          "for_decoding_a_fast_moving_symbol_without_flicker",
                                          "for_decoding_a_fast_moving_symbol_on_screen",
                                          "for_decoding_a_moving_symbol_on_screen",
                                          "for_decoding_a_moving_symbol_without_flicker",
                                          "for_decoding_a_moving_symbol_without_lighting",
                                          "for_decoding_a_fast_moving_symbol_without_light",
                                          "for_decoding_a_symbol_including_ocr",
                                          "for_decoding_a_moving_symbol_including_ocr",
                                          "for_decoding_a_fast_moving_symbol_including_ocr"};
  Reader r;
  // Filled during a command by whichever observers are told, and emptied before the next command.
  std::vector<int> log;
  Logger lighting[13];
  Logger shooting[13];
  // Only the paths are used here; the flag and the JSON text are there because the helper wants
  // them. "amplifier/enable" is the item that "[E71" sets in every shooting mode.
  std::vector<Write> const modes = AllShootingModes("amplifier/enable", false, "false");
  // Puts one observer on each of the 26 settings. The number follows from the position in the
  // list, so lighting entry 0 logs 1 and shooting entry 0 logs 101. An expected order can then be
  // written as plain positions, and the offset of 100 shows at once if a command reached the wrong
  // group.
  for (int i = 0; i < 13; ++i) {
    lighting[i].log = shooting[i].log = &log;
    lighting[i].index = i + 1;
    shooting[i].index = 100 + i + 1;
    r.Handle(std::string("/lighting/flood_light/light_sequence/") + kLighting[i] + "/flood_lighting_mode")
        .Push(lighting[i]);
    // The mode list in AllShootingModes differs from the lighting list above:
    // "for_decoding_without_lighting" is sixth there and fourth here. The numbers of the two
    // groups therefore stand for different modes and cannot be compared with each other.
    r.Handle(modes[i].path).Push(shooting[i]);
  }
  // One command and the numbers of the settings it must write, given in the order of writing and
  // not in the order of the log.
  struct Case {
    char const* command;
    std::vector<int> order;
  };
  // The digit after the command picks a group of sequences: 1 stands for entries 1 to 4, 2 for
  // entries 5 to 10, 3 for entry 11 and 4 for entries 12 and 13. With no digit, "[D3Q" covers all
  // thirteen. The last row switches to the shooting modes, whose numbers start at 101. The order
  // of the rows matters too, because the checks after the loop read what the rows leave behind.
  Case const cases[] = {
      {"[D3AQ1", {1, 2, 3, 4}},
      {"[D3BQ2", {5, 6, 7, 8, 9, 10}},
      {"[D3Q", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {"[D3BQ3", {11}},
      {"[D39Q4", {12, 13}},
      {"[E71", {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113}},
  };
  for (Case const& c : cases) {
    // Without this the numbers of the previous command would stand in front of the new ones and
    // the comparison below would fail.
    log.clear();
    // Has to succeed before the log means anything. ASSERT ends the test here, since the later
    // checks build on the writes of every command in the list.
    ASSERT_TRUE(r.Command(c.command));
    // The log holds the last write first, so the expected order is reversed: for "[D3AQ1" the
    // writes 1, 2, 3, 4 must be logged as 4, 3, 2, 1.
    std::vector<int> const told(c.order.rbegin(), c.order.rend());
    // Equality of the whole list checks more than the order: a setting told twice, one not told,
    // or one outside the group would each change the log.
    EXPECT_EQ(log, told) << c.command;
  }
  // The values left after all commands have run, one for each of three groups. Entries 5 to 10
  // were set to the alternative mode and then overwritten by "[D3Q", so they hold the mirror mode.
  // Entry 11 was changed afterwards by "[D3BQ3", entries 12 and 13 by "[D39Q4".
  char const* const last[] = {"\"MIRROR_REFLECTION_MODE\"", "\"ALTERNATIVE_MODE\"", "\"LIGHT_ON_MODE\""};
  for (unsigned i = 0; i < 3; ++i) {
    // Positions in the lighting list, counted from zero: i = 0 gives 4, which is entry 5; i = 1
    // gives 10, entry 11; i = 2 gives 11, entry 12. Each one lies in the group whose last value
    // stands at the same place in the array above.
    unsigned const mode = i == 0 ? 4 : 9 + i;
    EXPECT_EQ(r.Get(std::string("/lighting/flood_light/light_sequence/") + kLighting[mode] + "/flood_lighting_mode"),
              last[i]);
  }
}

// A command the evaluator refused changes no image at all.
void ExpectRefused(Reader& r, std::string const& command) {
  // A copy of every image, the factory defaults and the custom default included, and not just of
  // the bank that is current. A partial write that went to another image before the refusal would
  // show as well.
  std::vector<unsigned char> const before = r.Snapshot();
  // Command answers true only for exactly one success notice and no failure notice. An input that
  // draws neither notice therefore counts as refused here too.
  EXPECT_FALSE(r.Command(command)) << command;
  // Compares byte by byte, so it also covers bytes that "get" would not print, such as list
  // entries past the count.
  EXPECT_TRUE(r.Snapshot() == before) << command;
}

// A command that must be refused, with the reason in words.
struct Refusal {
  std::string command;
  // For the failure message only. Nothing checks that the command was refused for this reason, so
  // the text has to be kept in step with the command by hand.
  char const* why;
};

// Bad parameters must be found before the first write or be rolled back; from outside the two look
// the same. Commands that write several settings, such as "OE" with its three prefixes, must leave
// every one of them as it was.
TEST(SimpleExecutors, RefuseWithoutWriting) {
  // Several rows sit one step past a limit that another test accepts: 256 retries against 255,
  // start bank 8 against 7, a prefix of five characters against four, 65 character kinds against
  // 64, 17 fonts against 16. "[D3RQ6Q5Q5Q4" is 6554 times ten, or 65540, which is above 65535,
  // while 6553 still passes. "[DMIQ3Q2Q5Q0" has selector 3 but three digits where four are wanted;
  // with a leading zero, as Q0Q2Q5Q0, it is accepted.
  Refusal const cases[] = {
      {"[DMIQ3Q2Q5Q0", "a value of three digits"},
      {"[DMIQ6Q0Q2Q5Q0", "a selector without a setting"},
      {"[DMI", "no selector"},
      {"[D00Q0Q3Q0Q0", "a width of three digits"},
      {"[D00Q2Q0Q3Q0Q0", "a selector without a setting"},
      {"[DFDQ1Q0Q0Q0Q0", "no retries"},
      {"[DFDQ1Q0Q2Q5Q6", "more retries than the count holds"},
      {"[DFDQ2Q0Q0Q0Q0", "bank 0 as start bank"},
      {"[DFDQ2Q0Q0Q0Q8", "bank 8 as start bank"},
      {"[EHAQ2Q0Q5", "a function key option without a setting"},
      {"[D3RQ6Q5Q5Q4", "a time the 16-bit setting cannot hold"},
      {"[BRAQ0Q0", "bank 0 is out of range"},
      {"[BRAQ0Q8", "bank 8 is out of range"},
      {"N1'ABCDE'", "a prefix of five characters"},
      {"OE'ABCDE'", "three prefixes of five characters"},
      {"MZ'ABCDEFGHI'", "a common prefix of nine characters"},
      {"[D82'ABCDEFGHI'", "an infix of nine characters"},
      {"[DNL'" + std::string(65, '1') + "'", "65 character kinds"},
      {"[DNM'" + std::string(40, '2') + std::string(25, 'F') + "'", "65 character kinds"},
      {"[DNN'" + std::string(65, '9') + "'", "65 character kinds"},
      {"[DNO'" + std::string(65, 'A') + "'", "65 character kinds"},
      {"[DO6'" + std::string(100, '3') + "'", "100 character kinds"},
      {"[DOM'" + std::string(64, '4') + "5'", "65 character kinds"},
      {"[DON'" + std::string(17, 'A') + "'", "17 fonts"},
  };
  Reader r;
  // Fixes the current image before the first command, so that all rows are refused under the same
  // conditions. A refused command leaves the images alone, so one reader can serve the whole list.
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  for (Refusal const& c : cases) {
    // Adds the reason to failures raised inside ExpectRefused, whose own messages name the command
    // but not what is wrong with it.
    SCOPED_TRACE(c.why);
    ExpectRefused(r, c.command);
  }
}

// The first digit says which setting is meant and with which sign, and the next four give the
// amount: 0 and 1 are the centre's x and y, 3 is a negative x offset, 4 a positive and 5 a
// negative y offset.
TEST(SimpleExecutors, CentralReadingPosition) {
  Reader r;
  // Selector 3 with the digits 0250. The amount itself has no sign, so the minus in the stored
  // -250 comes from the selector alone.
  EXPECT_TRUE(r.Command("[DMIQ3Q0Q2Q5Q0"));
  EXPECT_EQ(r.Get("/trigger/manual/central_reading/offset_x_from_center"), "-250");
  EXPECT_TRUE(r.Command("[DMIQ5Q0Q0Q0Q7"));
  EXPECT_EQ(r.Get("/trigger/manual/central_reading/offset_y_from_center"), "-7");
  // Selector 4 writes the same y offset as selector 5 did just before. Reading 12 after -7 shows
  // that the new value replaces the old one, sign included, and is not added to it.
  EXPECT_TRUE(r.Command("[DMIQ4Q0Q0Q1Q2"));
  EXPECT_EQ(r.Get("/trigger/manual/central_reading/offset_y_from_center"), "12");
  EXPECT_TRUE(r.Command("[DMIQ0Q0Q1Q0Q0"));
  EXPECT_EQ(r.Get("/trigger/manual/central_reading/center_x"), "100");
  // 9999 is the largest amount four digits can give, and it is stored unchanged.
  EXPECT_TRUE(r.Command("[DMIQ1Q9Q9Q9Q9"));
  EXPECT_EQ(r.Get("/trigger/manual/central_reading/center_y"), "9999");
}

// A command that must succeed, one setting to read afterwards and the answer expected for it.
// Shared by the tests of computed values, texts and lists. A command that writes several settings
// appears once for each setting to be read.
struct Stored {
  std::string command;
  char const* path;
  // Compared letter for letter with what "get" prints, so texts and enumeration names carry their
  // JSON quotes while numbers and booleans stand bare.
  char const* json;
};

// Commands whose stored value is worked out from the digits instead of being the plain number:
// signs, wrapped coordinates, flags and colour parts.
TEST(SimpleExecutors, ComputedValues) {
  // "[DPT" takes a sign digit and then the amount: 1 and 045 give -45. "[DDZ" takes x and y as
  // four digits each, where 5000 and above stand for the value less 10000: 9900 gives -100, 5000
  // gives -5000 and 4999 stays 4999. "[EHA" selects an option and stores true for 05 and false for
  // 00. "[EG2" takes a pattern and one digit each for red, green and blue.
  Stored const cases[] = {
      {"[DPTQ1Q0Q4Q5", "/detail_of_decoder/reference_angle/tilt", "-45"},
      {"[DPTQ0Q0Q0Q0", "/detail_of_decoder/reference_angle/tilt", "0"},
      {"[DPTQ1Q9Q9Q9", "/detail_of_decoder/reference_angle/tilt", "-999"},
      {"[DPTQ0Q1Q2Q3", "/detail_of_decoder/reference_angle/tilt", "123"},
      {"[DDZQ0Q1Q0Q0Q9Q9Q0Q0", "/string/symbol_region/zero_point_x", "100"},
      {"[DDZQ0Q1Q0Q0Q9Q9Q0Q0", "/string/symbol_region/zero_point_y", "-100"},
      {"[DDZQ5Q0Q0Q0Q4Q9Q9Q9", "/string/symbol_region/zero_point_x", "-5000"},
      {"[DDZQ5Q0Q0Q0Q4Q9Q9Q9", "/string/symbol_region/zero_point_y", "4999"},
      {"[DDZQ9Q9Q9Q9Q0Q0Q0Q0", "/string/symbol_region/zero_point_x", "-1"},
      {"[DDZQ9Q9Q9Q9Q0Q0Q0Q0", "/string/symbol_region/zero_point_y", "0"},
      {"[D00Q0Q0Q3Q0Q0", "/trigger/manual/central_reading/center_reading_x_width", "300"},
      {"[D00Q1Q0Q0Q7Q0", "/trigger/manual/central_reading/center_reading_y_width", "70"},
      {"[DFDQ0Q1Q2Q3Q4", "/minor_adjustment/decoding/decoding_time_upper_limit", "1234"},
      {"[DFDQ0Q1Q2Q3Q4", "/minor_adjustment/decoding/decoding_time_upper_limit_for_fast_moving_object", "1234"},
      {"[DFDQ1Q0Q2Q5Q5", "/trigger/manual/alternate/retry_count", "255"},
      {"[DFDQ2Q0Q0Q0Q7", "/trigger/manual/alternate/start_bank", "7"},
      {"[EHAQ0Q0Q5", "/function_key/with_buzzer", "true"},
      {"[EHAQ1Q0Q0", "/function_key/with_storing", "false"},
      {"[EG2Q1Q3Q0Q0", "/indicator/led/rgb_pattern/bad_read/r_strength", "3"},
      {"[EG2Q1Q3Q0Q0", "/indicator/led/rgb_pattern/bad_read/g_strength", "0"},
      {"[EG2Q3Q1Q2Q3", "/indicator/led/rgb_pattern/image_capture/b_strength", "3"},
  };
  Reader r;
  // "get" reads the current image and the commands write to it, so both work on bank 2 throughout.
  // The fixed-value rows use bank 3, so a second bank is covered here.
  ASSERT_TRUE(SetBankNo(r.Manager(), 2));
  // A row whose command is repeated simply runs it again. These commands set values and do not add
  // to them, so the repeat leaves the setting already read as it was. EXPECT lets the later rows
  // run after a failure.
  for (Stored const& c : cases) {
    EXPECT_TRUE(r.Command(c.command)) << c.command;
    EXPECT_EQ(r.Get(c.path), c.json) << c.command;
  }
}

// "[D00" followed by a selector digit and four more digits sets a width: selector 0 is x and 1 is
// y. With no parameter at all it must switch central reading on and leave both widths alone. That
// differs from "[DMI", which is refused without a selector.
TEST(SimpleExecutors, CentralReadingWithoutSelectorOnlySwitchesItOn) {
  Reader r;
  // Both widths are read before the command and compared afterwards, so the test does not depend
  // on what the factory values are.
  std::string const x = r.Get("/trigger/manual/central_reading/center_reading_x_width");
  std::string const y = r.Get("/trigger/manual/central_reading/center_reading_y_width");
  EXPECT_TRUE(r.Command("[D00"));
  EXPECT_EQ(r.Get("/trigger/manual/central_reading/enable"), "true");
  EXPECT_EQ(r.Get("/trigger/manual/central_reading/center_reading_x_width"), x);
  EXPECT_EQ(r.Get("/trigger/manual/central_reading/center_reading_y_width"), y);
}

// These settings are the same in all banks. The commands run with bank 2 current, yet every bank
// must show the new values afterwards.
TEST(SimpleExecutors, StartBankAndColoursReachEveryBank) {
  Reader r;
  ASSERT_TRUE(SetBankNo(r.Manager(), 2));
  ASSERT_TRUE(r.Command("[DFDQ2Q0Q0Q0Q7"));
  ASSERT_TRUE(r.Command("[EG2Q0Q3Q3Q3"));
  for (unsigned b = 0; b < 8; ++b) {
    // "get" answers for the current image only, so each bank has to be selected before it can be
    // read. Selecting a bank must not bring back an older value either, which the same check
    // covers.
    ASSERT_TRUE(SetBankNo(r.Manager(), b));
    EXPECT_EQ(r.Get("/trigger/manual/alternate/start_bank"), "7") << b;
    // Asking for the node instead of a single colour answers with an object holding its three
    // members, in the order red, green, blue. One comparison covers all three digits of
    // "[EG2Q0Q3Q3Q3".
    EXPECT_EQ(r.Get("/indicator/led/rgb_pattern/good_read"), "{\"r_strength\":3,\"g_strength\":3,\"b_strength\":3}")
        << b;
  }
}

// When an observer refuses the second write of a command, the first is restored too.
TEST(SimpleRows, RefusedSecondWriteRestoresBoth) {
  // A command that writes more than one setting, and the path of the one whose observer is to
  // refuse.
  struct Case {
    char const* command;
    char const* second;
  };
  // The refusing setting is written after at least one other, so something has already changed
  // when the refusal comes. The order is taken from the command: "[D3R" writes the time first and
  // the enable flag second, so the observer goes on the flag. On the first setting it would not
  // show that earlier writes are taken back.
  Case const cases[] = {
      {"[X10", "/interface/usb_hid/upper_ascii_output/mode"},
      {"E2", "/code/upc_a/transmit_check_digit"},
      {"[DE9Q4", "/detail_of_decoder/single_line_direction"},
      {"[DPQQ1Q1Q0Q3", "/code/ocrg2/ocrg2_3/both_directions"},
      {"[D3J", "/shooting/screen_scan_type/of_auto_trigger"},
      {"[EFSQ3Q1Q2Q0", "/indicator/buzzer/repetition/mute_time"},
      {"[D3RQ2Q5", "/trigger/auto_detection/double_read_reset/enable"},
      {"[DDZQ0Q1Q0Q0Q9Q9Q0Q0", "/string/symbol_region/zero_point_y"},
      {"[D7Z", "/readable_medium/japan_book_code/double_isbn_code/infix"},
  };
  Reader r;
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  // The reader is kept from case to case. That works because a refused command must leave no
  // trace, which ExpectRefused checks each time before the next case starts.
  for (Case const& c : cases) {
    // New for each case, so the call count below belongs to one command. Answering false is what
    // makes the observer refuse the change.
    simple_test::Counter refuse;
    refuse.answer = false;
    r.Handle(c.second).Push(refuse);
    // Expects the command to fail and every image to equal its state before, which covers the
    // first setting as well as the refused one.
    ExpectRefused(r, c.command);
    // Shows that the observer was really asked. Without this check a command that failed earlier,
    // for example over its parameter, would pass the test just as well. More than one call is
    // accepted.
    EXPECT_GE(refuse.calls, 1) << c.command;
    // The handle lives as long as the reader, the observer only until the end of this round. It
    // has to come off the handle here, or a later command could call an object that no longer
    // exists.
    r.Handle(c.second).Pop();
  }
}

// "[TRG" tells the bank trigger's observer and then switches the bank. The observer must still see
// the old bank, because it may depend on which one is current when it is told.
TEST(SimpleExecutors, BankTriggerRunsWhileTheOldBankIsCurrent) {
  // Notes the current bank at the moment it is told, which cannot be found out once the command
  // has returned.
  struct BankProbe : Observer {
    bool Update() override {
      banks.push_back(manager->GetBank());
      return false;  // its answer does not fail the command
    }
    // Set before the observer is pushed, since Update uses it without a check. Not owned.
    ConfigurationManager* manager = nullptr;
    // One entry for each call, so the vector gives both the number of calls and the bank seen at
    // each.
    std::vector<int> banks;
  };
  Reader r;
  ASSERT_TRUE(SetBankNo(r.Manager(), 1));
  BankProbe probe;
  probe.manager = &r.Manager();
  r.Tree().bank_trigger_on.Push(probe);
  EXPECT_TRUE(r.Command("[TRGQ0Q3"));
  // One entry and the value 1: the trigger fired once, and it fired before the switch to bank 3. A
  // later call would have recorded 3.
  EXPECT_EQ(probe.banks, std::vector<int>{1});
  EXPECT_EQ(r.Manager().GetBank(), 3);
  // The new bank can be seen in two ways, through the manager and as the setting "/bank". Both
  // must agree after the command.
  EXPECT_EQ(r.Get("/bank"), "3");
  // Selects a bank by the same two digits but without the trigger. The probe is still attached
  // here, so the unchanged size below shows that this command did not call it.
  EXPECT_TRUE(r.Command("[BRAQ0Q5"));
  EXPECT_EQ(r.Manager().GetBank(), 5);
  EXPECT_EQ(probe.banks.size(), 1u);  // "BRA" fires nothing
  // The reader was declared before the probe and outlives it, so the probe is taken off the handle
  // while it still exists.
  r.Tree().bank_trigger_on.Pop();
}

// "[BRB" stores a bank number in a setting instead of acting on it directly. The test reads the
// raw storage of two banks to show that just the current one received the value.
TEST(SimpleExecutors, SetDefaultToBankIsWrittenInTheCurrentImage) {
  Reader r;
  ASSERT_TRUE(SetBankNo(r.Manager(), 2));
  simple_test::Counter observer;
  r.Tree().set_default_to_bank.Push(observer);
  EXPECT_TRUE(r.Command("[BRBQ0Q3"));
  // One notification for one write. The observer is what learns of the request, since the stored
  // number is a plain value.
  EXPECT_EQ(observer.calls, 1);
  CommonPropertyHandle& h = r.Tree().set_default_to_bank;
  unsigned value = 0;
  // The second argument of CalcBankAddress is the bank to look in, so the stored value can be read
  // without making that bank current. Copying the bytes into an unsigned avoids any assumption
  // about how the address is aligned.
  std::memcpy(&value, h.CalcBankAddress(h.Address(), 2), sizeof value);
  EXPECT_EQ(value, 3u);
  // Bank 4 was never current, so it must still hold 0. A setting shared by all banks would show 3
  // here.
  std::memcpy(&value, h.CalcBankAddress(h.Address(), 4), sizeof value);
  EXPECT_EQ(value, 0u);
  r.Tree().set_default_to_bank.Pop();
}

// Text commands take a quoted text or single digits and replace the whole text. Some write one
// setting, others the same text to several, and two have a fixed text and take no parameter.
TEST(TextCommands, PrefixesSuffixesAndInfix) {
  // The order of rows matters where a text is emptied: "N1''" follows "N1'ABCD'" and "[D7Y"
  // follows "[D7Z", so there is something to remove. "ABCD" fills a prefix completely, as
  // "ABCDEFGH" does the longer common prefix. In "N6Q1Q2" the digits are taken as characters,
  // which gives the text "12" and not a number. "OE" appears three times because it writes three
  // prefixes.
  Stored const cases[] = {
      {"N1'ABCD'", "/string/upc_a/prefix", "\"ABCD\""},
      {"N1''", "/string/upc_a/prefix", "\"\""},
      {"N6Q1Q2", "/string/upc_a/suffix", "\"12\""},
      {"*$'K'", "/string/korean_postal_authority/prefix", "\"K\""},
      {"[DOB'zz'", "/string/payment_handling_ocr/suffix", "\"zz\""},
      {"[XMX'G'", "/string/gs1_128/prefix", "\"G\""},
      {"OE'AB'", "/string/gs1_databar/prefix", "\"AB\""},
      {"OE'AB'", "/string/gs1_databar_limited/prefix", "\"AB\""},
      {"OE'AB'", "/string/gs1_databar_expanded/prefix", "\"AB\""},
      {"PQ'C'", "/string/gs1_databar_expanded/suffix", "\"C\""},
      {"MZ'ABCDEFGH'", "/string/common_prefix", "\"ABCDEFGH\""},
      {"PS'x'", "/string/common_suffix", "\"x\""},
      {"[D82'-+'", "/readable_medium/japan_book_code/double_isbn_code/infix", "\"-+\""},
      {"[D7Z", "/readable_medium/japan_book_code/double_isbn_code/infix", "\",\""},
      {"[D7Z", "/readable_medium/japan_book_code/double_isbn_code/split_binding_data", "true"},
      {"[D7Y", "/readable_medium/japan_book_code/double_isbn_code/infix", "\"\""},
      {"[D7Y", "/readable_medium/japan_book_code/double_isbn_code/split_binding_data", "false"},
  };
  Reader r;
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  // All rows run in bank 3 on one reader, so every text written here is still in place when the
  // other bank is looked at below.
  for (Stored const& c : cases) {
    EXPECT_TRUE(r.Command(c.command)) << c.command;
    EXPECT_EQ(r.Get(c.path), c.json) << c.command;
  }
  // "OE'AB'" was run with bank 3 current. Bank 4 must still answer with an empty prefix, which
  // shows that texts belong to a single bank.
  ASSERT_TRUE(SetBankNo(r.Manager(), 4));
  EXPECT_EQ(r.Get("/string/gs1_databar/prefix"), "\"\"");  // other banks keep theirs
}

// A number token or a raw four-byte value is one character of the text: what it stores must be
// written to the bank file and read back unchanged, and a code no text character can hold is refused.
TEST(TextCommands, NumberTokensAndRawValuesSurviveSaveAndLoad) {
  using namespace std::string_literals;
  struct Case {
    // A string with its own length, not a char pointer, because one command contains a zero byte.
    // The s suffix on that literal keeps the bytes after the zero; a plain literal would be cut
    // off there.
    std::string command;
    // Also decides whether the command is expected to succeed: a null pointer stands for a
    // refusal.
    char const* json;  // nullptr: refused, the text keeps "Q"
  };
  Case const cases[] = {
      {"OE[065", "\"A\""},
      {"OE[200", "\"\\xC8\""},
      {"OE[555", "\"\\u022B\""},
      {"OE{65535", "\"\\uFFFF\""},
      {"OE[$7F", "\"\\x7F\""},
      {"OE{65536", nullptr},
      {"OE}0000000000065601", nullptr},  // 0x10041: its low byte is "A", which it must not become
      {"OE{/\0\x75\x30\x42"s, "\"\\u3042\""},    // a marked two-byte code, raw
      {"OE{/[D2O", nullptr},                        // 0x5B44324F
  };
  for (Case const& c : cases) {
    // A new reader for every case, so the saved file and the final comparison hold just the
    // factory settings and this one text.
    Reader r;
    // Puts a known text in place first. When the command is refused, the "Q" must survive, which
    // also tells a refusal from a command that empties the text.
    ASSERT_TRUE(r.Command("OE'Q'"));
    // Both sides are truth values: the command must succeed exactly when an answer is listed, so
    // one line checks accepted and refused cases alike.
    EXPECT_EQ(r.Command(c.command), c.json != nullptr) << c.command;
    std::string const stored = r.Get("/string/gs1_databar/prefix");
    EXPECT_EQ(stored, c.json != nullptr ? c.json : "\"Q\"") << c.command;

    testing_support::StringOutput saved;
    // Saving runs for refused cases too. They check that the kept "Q" makes the round trip like
    // the other texts.
    ASSERT_TRUE(Export(r.Manager(), saved));
    Reader loaded;
    // The stream is given the characters of the saved text by pointer and length, so that text has
    // to stay unchanged until the import is done. Passing the length keeps the size right whatever
    // the bytes are.
    MemoryInputStream in(saved.text.data(), static_cast<unsigned>(saved.text.size()));
    // Loads into a second reader that has seen no command. If it were the same reader, a load that
    // did nothing would still find the expected text in place.
    ASSERT_TRUE(Import(loaded.Manager(), in)) << c.command;
    // Compared with what the first reader answered and not with the table, so the check holds for
    // refused cases as well.
    EXPECT_EQ(loaded.Get("/string/gs1_databar/prefix"), stored) << c.command;
    EXPECT_TRUE(loaded.Snapshot() == r.Snapshot()) << c.command;  // every bank, byte for byte
  }
}

// Gives every per-symbology text named key (found by walking the children of /string) the
// one-character text Z in the current image; answers how many there are.
unsigned FillTexts(Reader& r, char const* key) {
  // Starting from the children of "/string" avoids a list of names in the test. A symbology added
  // to the tree is found by itself and then shows up as a count other than the 69 the caller
  // expects.
  CommonPropertyHandle& strings = r.Handle("/string");
  unsigned filled = 0;
  // Stops at the first index for which there is no child, so the children must be numbered without
  // gaps.
  for (unsigned i = 0; CommonPropertyHandle* node = strings.GetChildHandle(i); ++i) {
    // The name is read from a stream that Move consumes, so each child needs a new stream over the
    // same key.
    MemoryInputStream text(key, static_cast<unsigned>(std::strlen(key)));
    PeekTakeInputStream in(text);
    CommonPropertyHandle* handle = node->Move(in);
    // Skips children that have no member of this name and members of another size. What remains
    // has the layout of the four-character text that is copied below; anything larger or smaller
    // must not receive these bytes.
    if (handle == nullptr || handle->Length() != sizeof(string_t<4u>)) continue;
    // A count of one, the character, and zeros in the unused places.
    string_t<4u> const z{1, {'Z', 0, 0, 0}};
    // Copies straight into the storage instead of using a setter, so no observer is told and no
    // command has to work for the test's starting state. It goes to the image that is current when
    // the function is called.
    std::memcpy(handle->CalcAddress(handle->Address()), &z, sizeof z);
    ++filled;
  }
  return filled;
}

// Counts how often the part occurs. The search goes on one character after each hit, so
// overlapping hits count as well: "aa" occurs twice in "aaa". The JSON pieces searched for here
// start and end with a quote and a colon between them, and do not overlap.
unsigned Count(std::string const& text, std::string const& part) {
  unsigned n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// "MG" empties all prefixes and "PR" all suffixes of the current bank. Neither may touch the other
// kind or another bank, and the text given to "MG" must be ignored, not stored.
TEST(TextCommands, EmptyingAllPrefixesOrSuffixesIgnoresTheParameter) {
  Reader r;
  // Bank 4 gets its prefixes first and is then left alone until the end, as the control for the
  // commands that run in bank 3.
  ASSERT_TRUE(SetBankNo(r.Manager(), 4));
  ASSERT_EQ(FillTexts(r, "prefix"), 69u);
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  ASSERT_EQ(FillTexts(r, "prefix"), 69u);
  // Suffixes are filled too, so that the first command has something to spare and the second
  // something to empty.
  ASSERT_EQ(FillTexts(r, "suffix"), 69u);
  EXPECT_TRUE(r.Command("MG'xyz'"));
  std::string all = r.Get("/string");
  // The quote in front of the name matters: "common_prefix" has an underscore there and is not
  // counted. So the number covers the per-symbology prefixes alone and can be compared with what
  // FillTexts found.
  EXPECT_EQ(Count(all, "\"prefix\":\"\""), 69u);
  // Checked before the second command runs, while the suffixes must still hold their "Z".
  EXPECT_EQ(Count(all, "\"suffix\":\"Z\""), 69u);
  EXPECT_TRUE(r.Command("PR"));
  all = r.Get("/string");
  EXPECT_EQ(Count(all, "\"suffix\":\"\""), 69u);
  ASSERT_TRUE(SetBankNo(r.Manager(), 4));
  // The bank that was not current during "MG" must still have all 69 prefixes filled.
  EXPECT_EQ(Count(r.Get("/string"), "\"prefix\":\"Z\""), 69u);  // other banks keep theirs
}

// The lists the all-symbology length commands set, in the order of the tree.
char const* const kLengthLists[] = {"code39",
                                    "codabar",
                                    "industrial2of5",
                                    "interleaved2of5",
                                    "code93",
                                    "code128",
                                    "msi_plessey",
                                    "gs1_128",
                                    "scode",
                                    "iata",
                                    "uk_plessey",
                                    "matrix2of5",
                                    "telepen",
                                    "code11",
                                    "gs1_databar_expanded",
                                    "composite",
                                    "pdf417",
                                    "qr_code",
                                    "data_matrix",
                                    "maxi_code",
                                    "aztec_code",
                                    "micro_pdf417",
                                    "codablock_f",
                                    "chinese_sensible_code",
                                    "dot_code",
                                    "ocrb",
                                    "ocra",
                                    "ms_gothic",
                                    "ms_mincho",
                                    "e13b",
                                    "dynamic_font",
                                    "ocrg2_1",
                                    "ocrg2_2",
                                    "ocrg2_3",
                                    "ocrg2_4",
                                    "ocrg2_date",
                                    "ocrg2_dot_date",
                                    "ocrg2_delivery_slips",
                                    "prev_date",
                                    "next_date"};
// Length lists in a branch of their own that the all-symbology commands must leave alone. They are
// read before and after to show it.
char const* const kMultiLineLists[] = {"first_line", "second_line", "third_line", "fourth_line"};

// For "code39" this gives "/fixed_length/code39/fix", the list of exact lengths; the range limits
// are separate settings beside it.
std::string FixPath(char const* node) { return std::string("/fixed_length/") + node + "/fix"; }
std::string MultiLinePath(char const* line) { return std::string("/fixed_length/multi_line_ocr/") + line + "/fix"; }

// "H1" writes one list of lengths to forty settings, "H0" and "[DC0" put the factory lists back.
// The test follows both through bank 3 and uses bank 4 to show that another bank is not affected.
TEST(ListCommands, AllLengthsAndTheirFactoryValues) {
  Reader r;
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  // Kept as the answers were before any command, so the comparison does not need to know the
  // factory values of the multi-line lists.
  std::vector<std::string> multiLine;
  for (char const* line : kMultiLineLists) multiLine.push_back(r.Get(MultiLinePath(line)));
  // Read before any command has written to bank 3, so these are the factory lists. They have to be
  // saved here because the cases below overwrite all of them.
  std::vector<std::string> factory;
  for (char const* node : kLengthLists) factory.push_back(r.Get(FixPath(node)));

  struct Case {
    char const* command;
    char const* json;
  };
  // Digits given as Q codes are taken four to a length: 0012 and 0020 give [12,20]. Typed directly
  // after the command they are taken two to a length, so "H11220" is "H1" with 12 and 20. No
  // digits at all give an empty list.
  Case const cases[] = {
      {"H1Q0Q0Q1Q2Q0Q0Q2Q0", "[12,20]"},
      {"H1Q0Q0Q1Q2", "[12]"},
      {"H1", "[]"},
      {"H11220", "[12,20]"},
  };
  for (Case const& c : cases) {
    ASSERT_TRUE(r.Command(c.command)) << c.command;
    for (char const* node : kLengthLists) EXPECT_EQ(r.Get(FixPath(node)), c.json) << c.command << " " << node;
    // Checked after every case, so a command that reached one of the multi-line lists is named in
    // the message.
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(r.Get(MultiLinePath(kMultiLineLists[i])), multiLine[i]) << c.command;
  }
  ASSERT_TRUE(SetBankNo(r.Manager(), 4));
  // Sets bank 4 to a value of its own before the factory values are restored in bank 3. The last
  // line of the test looks for it.
  ASSERT_TRUE(r.Command("H1Q0Q0Q0Q9"));
  ASSERT_TRUE(SetBankNo(r.Manager(), 3));
  // Two commands with the same effect, each tried from the same starting point.
  for (char const* command : {"H0", "[DC0"}) {
    // Overwrites all lists again before each restore. Otherwise the second command would find the
    // factory values already in place and pass without doing anything.
    ASSERT_TRUE(r.Command("H1Q0Q0Q0Q7"));
    ASSERT_TRUE(r.Command(command));
    // 40 is the length of the name list, and the saved answers are in the same order. Both have to
    // change together when a list is added.
    for (unsigned i = 0; i < 40; ++i) EXPECT_EQ(r.Get(FixPath(kLengthLists[i])), factory[i]) << command;
  }
  ASSERT_TRUE(SetBankNo(r.Manager(), 4));
  // Neither "H0" nor "[DC0" may reach a bank that is not current, so the 9 written earlier must
  // still be there.
  for (char const* node : kLengthLists) EXPECT_EQ(r.Get(FixPath(node)), "[9]") << node;
}

// The same parameter form for a single list: four digits make one length, so Q0Q0Q0Q5Q0Q0Q0Q6
// gives 5 and 6, and no digits empty the list. After that the raw storage is checked, because
// "get" stops at the count and would not show what lies behind it.
TEST(ListCommands, OneSymbologysLengths) {
  Stored const cases[] = {
      {"[DC1Q0Q0Q1Q2", "/fixed_length/code39/fix", "[12]"},
      {"[DC1Q0Q0Q1Q2Q0Q0Q2Q0", "/fixed_length/code39/fix", "[12,20]"},
      {"[DC1", "/fixed_length/code39/fix", "[]"},
      {"[DCVQ0Q0Q0Q5Q0Q0Q0Q6", "/fixed_length/dynamic_font/fix", "[5,6]"},
      {"[DKJQ8Q0Q0Q0", "/data_edit_programming/free_line_ocr/fixed_length/fix", "[8000]"},
  };
  Reader r;
  for (Stored const& c : cases) {
    EXPECT_TRUE(r.Command(c.command)) << c.command;
    EXPECT_EQ(r.Get(c.path), c.json) << c.command;
  }
  // The cleared tail: no entry beyond the count keeps a value.
  CommonPropertyHandle& list = r.Handle("/fixed_length/code39/fix");
  // Writes 12 and 20 first, so that the second entry holds something when the shorter list
  // follows.
  ASSERT_TRUE(r.Command("[DC1Q0Q0Q1Q2Q0Q0Q2Q0"));
  ASSERT_TRUE(r.Command("[DC1Q0Q0Q0Q3"));
  // Reads the list in the current image through the layout it is stored in: a count and sixteen
  // 16-bit entries. No bank is selected in this test, so the address belongs to the image the
  // commands wrote to.
  auto const* stored = reinterpret_cast<Array<unsigned short, 16u> const*>(list.CalcAddress(list.Address()));
  EXPECT_EQ(stored->count, 1u);
  EXPECT_EQ(stored->elements[0], 3);
  // The 20 from the longer list must be gone. Leftover entries would make two equal settings
  // differ when images are compared as bytes.
  EXPECT_EQ(stored->elements[1], 0);
}

// Each character of the parameter stands for one entry, and characters without a meaning are
// skipped without an error. The limits on the number of entries count just the characters that are
// kept.
TEST(ListCommands, CharacterKindsAndFonts) {
  // For character kinds "1", "2", "3", "4" and "F" name a kind while "0" is skipped like a letter,
  // so "1x0a2" leaves two entries and "0" an empty list. For fonts "0" is a valid entry, and "9",
  // "A" and "F" go on from there. Lower-case letters do not count as hexadecimal digits: "a" gives
  // an empty list.
  Stored const cases[] = {
      {"[DOM'13F'", "/code/ocr/character_kind/dynamic_font",
       "[\"NUMERIC\",\"ALPHABET_NUMERIC\",\"UNKNOWN_ALPHABET_NUMERIC_SIGN\"]"},
      {"[DNL'1x0a2'", "/code/ocr/character_kind/ocrb", "[\"NUMERIC\",\"ALPHABET\"]"},
      {"[DNL'0'", "/code/ocr/character_kind/ocrb", "[]"},
      {"[DO6'4'", "/code/ocr/character_kind/e13b", "[\"SIGN\"]"},
      {"[DON'09AF'", "/code/ocr/dynamic_font_list", "[\"OCR_B\",\"CONSOLAS\",\"ROBOTO\",\"VERDANA\"]"},
      {"[DON'0g1Z'", "/code/ocr/dynamic_font_list", "[\"OCR_B\",\"OCR_A\"]"},
      {"[DON'a'", "/code/ocr/dynamic_font_list", "[]"},
  };
  Reader r;
  for (Stored const& c : cases) {
    EXPECT_TRUE(r.Command(c.command)) << c.command;
    EXPECT_EQ(r.Get(c.path), c.json) << c.command;
  }
  // A full list: 64 kinds, 16 fonts (lower-case letters between the digits are skipped).
  ASSERT_TRUE(r.Command("[DNM'" + std::string(64, '7') + "xyz'"));
  auto const* kinds = reinterpret_cast<Array<unsigned, 64u> const*>(
      r.Handle("/code/ocr/character_kind/ocra").CalcAddress(r.Handle("/code/ocr/character_kind/ocra").Address()));
  EXPECT_EQ(kinds->count, 64u);
  // The last place of the full list is checked, since an end that is off by one would show there
  // first. The digit is stored as its value.
  EXPECT_EQ(kinds->elements[63], 7u);
  // Nineteen characters, of which sixteen are fonts: ten digits and "A" to "F". The three small
  // letters stand in the middle, so skipping them must not stop the reading or leave a gap.
  ASSERT_TRUE(r.Command("[DON'0123456789abcABCDEF'"));
  CommonPropertyHandle& fonts = r.Handle("/code/ocr/dynamic_font_list");
  auto const* list = reinterpret_cast<Array<unsigned, 16u> const*>(fonts.CalcAddress(fonts.Address()));
  EXPECT_EQ(list->count, 16u);
  // "F" has the value 15 and must be the last entry. If the small letters had taken up places,
  // another value would stand here.
  EXPECT_EQ(list->elements[15], 15u);
}

// "[ED0" and "[ED1" save a cut text and a paste text, and "[ED2" copies both to the memory with
// the given number and enables it.
TEST(DataEditMemory, ScriptsFromTheSavedTexts) {
  Reader r;
  // Run before any text has been saved. The memory must be enabled all the same, with both scripts
  // empty.
  ASSERT_TRUE(r.Command("[ED2Q3"));
  EXPECT_EQ(r.Get("/data_edit_programming/memory3"), "{\"enable\":true,\"cut_script\":\"\",\"paste_script\":\"\"}");
  ASSERT_TRUE(r.Command("[ED0'abc'"));
  ASSERT_TRUE(r.Command("[ED1'de'"));
  // Both memories are filled from the same saved texts, so the first copy must not use them up.
  for (char const* command : {"[ED2Q1", "[ED2Q2"}) ASSERT_TRUE(r.Command(command));
  for (char const* memory : {"/data_edit_programming/memory1", "/data_edit_programming/memory2"}) {
    EXPECT_EQ(r.Get(memory), "{\"enable\":true,\"cut_script\":\"abc\",\"paste_script\":\"de\"}") << memory;
  }
  // A full script of 512 characters is copied whole.
  ASSERT_TRUE(r.Command("[ED0'" + std::string(512, 'q') + "'"));
  ASSERT_TRUE(r.Command("[ED2Q4"));
  // Reads the cut script alone; the paste text saved earlier is not part of this check.
  EXPECT_EQ(r.Get("/data_edit_programming/memory4/cut_script"), "\"" + std::string(512, 'q') + "\"");
}

// Every row names a pair of code and sub-id that the command set dispatches to a simple executor.
// (Their order and the tables' lengths are checked by gen_simple_rows.py --check.)
TEST(SimpleRows, EveryRowIsACommandOfTheSet) {
  // Goes through the whole table of simple rows and not a sample. It runs no command: it only
  // looks up each row's code and sub-id in the dispatch table.
  WriteTable const& rows = SimpleRows();
  for (unsigned i = 0; i < rows.count; ++i) {
    DispatchEntry const* entry = FindDispatchEntry(rows.rows[i].code, rows.rows[i].subId);
    // Has to be an ASSERT, because the checks below read through the pointer. The code and sub-id
    // are printed in hexadecimal to name the row.
    ASSERT_NE(entry, nullptr) << std::hex << rows.rows[i].code << " " << rows.rows[i].subId;
    // The lookup may not answer with an entry of the same code but another sub-id. Such an entry
    // is not null, so without this check the row would seem to be reachable.
    EXPECT_EQ(entry->subId, rows.rows[i].subId) << std::hex << rows.rows[i].code;
    // An entry of any other family would mean that the command set sends this pair to a different
    // kind of executor and the row is never used. A new family of simple executors has to be added
    // to this condition.
    EXPECT_TRUE(entry->family == ExecutorFamily::kFixedValue || entry->family == ExecutorFamily::kSetter ||
                entry->family == ExecutorFamily::kOtherShare)
        << std::hex << rows.rows[i].code;
  }
}

}  // namespace
}  // namespace simple_executors_test
}  // namespace zarn_configuration
