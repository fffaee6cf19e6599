// Factory defaults and kinds of the settings tree, as the library reads and writes them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tree_support.h"

namespace tree_test {
namespace tree_defaults_test {
namespace {

// One expected row of kSpots. SpotChecks looks the handle up by path, then compares the kind and
// the written JSON with the other two fields.
struct Spot {
  // Spelled with the keys exactly as the tree holds them, so hyphens and underscores both occur:
  // bottom-right-y, but upper_limit.
  char const* path;
  char const* kind;
  char const* json;  // the value as Write puts it out with hidden values
};

// Rows are picked where neighbours differ, so that a value or kind taken from the wrong node shows
// up. The amplifier mode is no-bank under for_ranging but banked under for_photograph, and
// area_shrink_algo_flag is false in one shooting node and true in another. Text values carry their
// JSON quotes and escapes, because the comparison is by exact text.
Spot const kSpots[] = {
    {"/bank", "no-bank", "0"},
    {"/bank_enable", "banked", "false"},
    {"/set_default_to_bank", "volatile", ""},
    {"/save", "action", ""},
    {"/system_time/set", "no-bank-hidden", "\"19850101090000000\""},
    {"/read/upc_a", "banked", "true"},
    {"/read/upc_e1", "hidden", "false"},
    {"/read/ocrg2_delivery_slips", "banked", "false"},
    {"/code/codabar/enable_abc_cx", "banked", "\"NORMAL\""},
    {"/code/code11/check_check_digit", "banked", "\"CHECK_1CD_2CD_AUTO\""},
    {"/code/ean13/forced_addon2_headers", "banked", "[]"},
    {"/code/australian_postal/output_format", "banked", "\"ALPHANUMERIC\""},
    {"/code/ocr/character_kind/fourth_line", "banked", "[\"NUMERIC\"]"},
    {"/code/ocr/dynamic_font_list", "banked", "[\"OCR_B\",\"OCR_A\"]"},
    {"/code/ocr/enable_payment_handring_json_format", "banked", "false"},
    {"/code/ocr/date_format/prev_date_character", "banked", "[\"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\"]"},
    {"/code/ocrg2/search/area/bottom-right-y", "banked", "264"},
    {"/code/ocrg2/ocrg2_delivery_slips/space_character", "banked", "45"},
    {"/code/ocrg2/ocrg2_dot_date/font_list", "banked",
     "[\"DOTCHAR\",\"DOTCHAR2\",\"DOTCHAR3\",\"DOTCHAR4\",\"DOTCHAR5\",\"CENTURY_GOTHIC\",\"CABRION_LIGHT_NUM\"]"},
    {"/code/ocrg2/ocrg2_4/character_list", "banked", "[\"0123456789ABCDEFGHIJKLMNPQRSTUVWXYZ@#$()\\/\\xE5+*-\"]"},
    {"/code/ocrg2/ocrg2_date/character_list", "banked", "[\"0123456789ABCDEFGHIJKLMNPQRSTUVWXYZ@#$()\\/\\xE5+*- \"]"},
    {"/fixed_length/interleaved2of5/range/min", "banked", "6"},
    {"/fixed_length/ocrg2_delivery_slips/range/min", "banked", "11"},
    {"/fixed_length/multi_line_ocr/fourth_line/range/max", "banked", "65535"},
    {"/data_edit_programming/free_line_ocr/fixed_length/range/min", "banked", "4"},
    {"/data_edit_programming/verification/ok_count", "banked", "[]"},
    {"/string/add_common/read_rate", "no-bank", "false"},
    {"/string/payment_handling_ocr/suffix", "banked", "\"\\r\""},
    {"/string/error_message/no_label", "no-bank", "\"\""},
    {"/gs1_conversion/enable", "banked", "false"},
    {"/string/ignore_eci_protocol/enable", "banked", "true"},
    {"/character_conversion/ccl_destin", "no-bank", "\"CP_DEFAULT\""},
    {"/interface/uart/baud_rate", "no-bank", "\"BAUD_RATE_9600\""},
    {"/interface/uart/ack_nak_timeout/time", "no-bank", "1000"},
    {"/interface/usb_hid/keyboard/language", "no-bank", "\"USA\""},
    {"/interface/usb_hid/upper_ascii_output/altl_character", "no-bank", "\"L\""},
    {"/interface/usb_hid/lf_output/enable", "no-bank", "false"},
    {"/power_management/standby_mode/state_type", "no-bank", "\"DEEP_SPEED_PRIORITY\""},
    {"/indicator/buzzer/signal_active", "no-bank", "\"LOW\""},
    {"/indicator/buzzer/good_read/tone/manual_value", "no-bank", "[3000,0]"},
    {"/indicator/silent/vibrator", "no-bank", "[false,false]"},
    {"/trigger/enable", "banked", "true"},
    {"/trigger/scan_enable", "no-bank", "true"},
    {"/trigger/hold_function/time", "no-bank", "[0,0,0]"},
    {"/function_key/hold_function/time", "no-bank", "[0,2,0]"},
    {"/trigger/manual/alternate/retry_count", "banked", "1"},
    {"/trigger/manual/alternate/start_bank", "no-bank", "1"},
    {"/menu_code/type_2d/enable", "no-bank", "true"},
    {"/tuning/amplifier_range/upper_limit", "banked", "1000"},
    {"/shooting/error", "banked", "0"},
    {"/shooting/for_ranging/amplifier/mode", "no-bank", "\"AUTO_GAIN_MODE\""},
    {"/shooting/for_photograph/amplifier/mode", "banked", "\"AUTO_GAIN_MODE\""},
    {"/shooting/for_decoding_a_symbol_including_ocr/brightness_adjusting/area_shrink_algo_flag", "banked", "false"},
    {"/shooting/for_photograph/brightness_adjusting/area_shrink_algo_flag", "banked", "true"},
    {"/shooting/for_decoding_without_lighting/brightness_adjusting/integ_amp_curve_mode", "banked", "33"},
    {"/shooting/preliminary_image/threshold_time_for_image_residue", "no-bank", "100000"},
    {"/camera_param/for_detecting_flood_light/solarization/lower_limit", "no-bank", "4500"},
    {"/camera_param/for_detecting_flood_light/solarization/upper_limit", "no-bank", "4500"},
    {"/camera_param/for_detecting_aimer_light/amplifier/mode", "no-bank", "\"ANALOG_AND_DIGITAL_GAIN_FIX_MODE\""},
    {"/camera_param/for_ranging/subsampling/binning_y", "no-bank", "2"},
    {"/lighting/flood_light/light_sequence/for_photograph/flood_lighting_mode", "banked",
     "\"MIRROR_REFLECTION_MODE\""},
    {"/lighting/aiming_light/light_time/led_aimer/at_interlude/duration", "no-bank", "7000"},
    {"/lighting/aiming_light/light_time/laser_aimer/at_interlude/duration", "no-bank", "4500"},
    {"/lighting/timing/base_light/at_readig", "banked", "true"},
    {"/lighting/enable/external_light", "no-bank", "false"},
    {"/minor_adjustment/decoding/on_trigger_down", "action", ""},
    {"/minor_adjustment/checking_retention/area_size", "no-bank", "0"},
    {"/minor_adjustment/auto_focus/auto_focus_mode", "banked", "\"LASER_RANGING_TOLERANCE_MODE\""},
    {"/minor_adjustment/auto_trigger/check_dark_place/for_handheld_auto_trigger_mode/enable", "no-bank", "false"},
    {"/minor_adjustment/detect_object/sampling/for_detecting_by_flood_light/tenderness/detect_object_term/step_y",
     "no-bank", "12"},
    {"/readable_medium/output_bad_read/enable", "banked", "false"},
    {"/readable_medium/positive_and_negative_codes/dot_code", "banked", "\"BOTH\""},
    {"/readable_medium/dpm_codes/filter_switching/log_out", "no-bank-hidden", "false"},
    {"/readable_medium/dpm_codes/filter_switching/typical_filters/for_focus_ud/type1/white_bold/diameter_x",
     "no-bank", "7"},
    {"/detail_of_decoder/barcode_decode_mode", "banked", "\"USE_MULTI_IMAGE_USE_COMPOSITION\""},
    {"/detail_of_decoder/reference_angle/tilt", "banked", "0"},
    {"/br_array/custom_ia_mode_1/total", "no-bank", "4"},
    {"/br_array/custom_ia_mode_4/integ_array/integ_4", "no-bank", "500000"},
    {"/output_of_image/for_stream/format", "no-bank", "\"BMP\""},
    {"/output_of_image/for_trigger/filter/photo_negative", "no-bank", "\"KEEP\""},
    {"/test_and_debug/glimpse_test/one_dected_mode", "no-bank", "false"},
};

// Needs settings that still hold their factory values: each row must give the same text with and
// without kWriteFactoryDefault. A test that changes a setting has to restore it before this one
// runs.
TEST(SettingsTreeDefaults, SpotChecks) {
  for (Spot const& s : kSpots) {
    CommonPropertyHandle* h = Find(s.path);
    // A missing path ends the whole test here, since the lines below dereference the handle. Rows
    // after it are then not checked.
    ASSERT_NE(h, nullptr) << s.path;
    Kind k = KindOf(*h);
    // Each row must name a property; nodes have their own table in NodeKinds.
    EXPECT_FALSE(k.node) << s.path;
    EXPECT_EQ(k.kind, s.kind) << s.path;
    // The hidden flag is passed for every row because some, such as /read/upc_e1, are of a hidden
    // kind.
    EXPECT_EQ(Json(*h, kWriteHidden), s.json) << s.path;
    EXPECT_EQ(Json(*h, kWriteHidden | kWriteFactoryDefault), s.json) << s.path;
  }
}

// A node's kind is its own and does not follow from its parent's: /shooting is hidden, while
// for_ranging below it is no-bank and for_photograph banked. Changing a parent's kind therefore
// says nothing about the kinds expected below it.
TEST(SettingsTreeDefaults, NodeKinds) {
  struct Case {
    char const* path;
    char const* kind;
  } cases[] = {{"/read", "banked"},
               {"/system_time", "no-bank-hidden"},
               {"/interface", "no-bank-hidden"},
               {"/interface/uart", "no-bank"},
               {"/shooting", "hidden"},
               {"/shooting/for_ranging", "no-bank"},
               {"/shooting/for_photograph", "banked"},
               {"/camera_param", "no-bank-hidden"},
               {"/string/add_common", "no-bank-hidden"},
               {"/readable_medium/output_bad_read", "hidden"},
               {"/readable_medium/dpm_codes/filter_switching/manual_filters", "no-bank-hidden"},
               {"/mode_key", "no-bank"},
               {"/trigger/manual/central_reading", "banked"}};
  for (Case const& c : cases) {
    CommonPropertyHandle* h = Find(c.path);
    ASSERT_NE(h, nullptr) << c.path;
    Kind k = KindOf(*h);
    EXPECT_TRUE(k.node) << c.path;
    EXPECT_EQ(k.kind, c.kind) << c.path;
  }
}

// Every property whose factory default is not zero, false, the value 0, empty text or empty list.
TEST(SettingsTreeDefaults, NonZeroDefaultsAndEqualImages) {
  // Counts properties, not bytes; nodes are only passed through.
  int nonZero = 0;
  // A std::function rather than a plain auto lambda, because the body calls itself by name through
  // the reference capture.
  std::function<void(CommonPropertyHandle const&)> count = [&](CommonPropertyHandle const& node) {
    for (CommonPropertyHandle* c : Children(node)) {
      // Having a first child is what marks a node here. A node is descended into and not counted
      // itself, otherwise its bytes would be counted again on top of those of its properties.
      if (c->GetChildHandle(0) != nullptr) {
        count(*c);
        continue;
      }
      // Address() is an offset into the settings record, which this call turns into a pointer to
      // the factory default bytes. The live value is not read.
      unsigned char const* bytes = c->CalcTempDefaultAddress(c->Address());
      // Works on raw bytes, so it needs no knowledge of the property's type. An action has length
      // 0, so the loop does not run and it is never counted.
      for (unsigned i = 0; i < c->Length(); ++i) {
        if (bytes[i] != 0) {
          ++nonZero;
          // One set byte is enough. A baud rate of 9600 is 0x2580, with two non-zero bytes, yet
          // adds 1 to the count.
          break;
        }
      }
    }
  };
  count(Settings().Tree());
  // WholeTreeFigures expects 3501 properties, so 1583 of them are all zero bytes. The figure moves
  // when a property with a non-zero default is added or removed, or when a default changes between
  // zero and non-zero; a change from 1 to 2 goes unnoticed.
  EXPECT_EQ(nonZero, 1918);
  // Image 0 is the reference for all others. memcmp covers the entire record, including any
  // padding and the unused tail of texts and lists, so those bytes must match as well.
  for (unsigned i = 1; i < ConfigurationManager::kImages; ++i) {
    EXPECT_EQ(std::memcmp(&Settings().Image(0), &Settings().Image(i), sizeof(configuration::Struct)), 0) << i;
  }
  EXPECT_EQ(Settings().System().GetBank(), 0);
}

// Finds the per-symbology nodes by their shape instead of by a list of names, so a new node of
// that shape is checked without an edit here, apart from the total at the end.
TEST(SettingsTreeDefaults, EveryPerSymbologySuffixIsCarriageReturn) {
  int nodes = 0;
  for (CommonPropertyHandle* c : Children(*Find("/string"))) {
    std::vector<std::string> keys;
    for (CommonPropertyHandle* g : Children(*c)) keys.push_back(g->Key());
    // The keys must be exactly these two in this order. That skips properties such as
    // common_suffix, which have no children, and nodes such as add_common. It also guarantees that
    // child 0 is the prefix and child 1 the suffix below.
    if (keys != std::vector<std::string>{"prefix", "suffix"}) continue;
    ++nodes;
    // The cast is unchecked: string_t<4u> has to be the type the record really uses for these
    // members. If their capacity changes, both casts must change with it.
    auto const& prefix = *reinterpret_cast<string_t<4u> const*>(c->CalcAddress(c->GetChildHandle(0)->Address()));
    auto const& suffix = *reinterpret_cast<string_t<4u> const*>(c->CalcAddress(c->GetChildHandle(1)->Address()));
    EXPECT_EQ(prefix.count, 0u) << c->Key();
    // Fatal on a mismatch, so that the first code is only judged when exactly one is in use.
    ASSERT_EQ(suffix.count, 1u) << c->Key();
    EXPECT_EQ(suffix.codes[0], 0x0Du) << c->Key();
  }
  // Without this total the test would pass even if the filter matched no node at all.
  EXPECT_EQ(nodes, 69);
  EXPECT_EQ(Json(*Find("/string/common_suffix"), 0), "\"\"");
}

// A default byte from 0x80 up is a character word with its top bit set, as a read text never is.
TEST(SettingsTreeDefaults, SecondGenerationOcrListsHoldTheMarkedByte) {
  // The choice of image does not matter while the settings are at their defaults, as
  // NonZeroDefaultsAndEqualImages expects all images to be equal.
  configuration::code::ocrg2::Struct const& ocrg2 = Settings().Image(2).code.ocrg2;
  // The braced list compiles only if all six pointers have the same type, so these slots must keep
  // sharing one class. ocrg2_delivery_slips is not among them and is checked by its length below.
  for (auto const* slot : {&ocrg2.ocrg2_1, &ocrg2.ocrg2_2, &ocrg2.ocrg2_3, &ocrg2.ocrg2_4, &ocrg2.ocrg2_date,
                           &ocrg2.ocrg2_dot_date}) {
    ASSERT_EQ(slot->character_list.count, 1u);
    string_t<64u> const& text = slot->character_list.elements[0];
    // Position 40 follows from the default text: ten digits take 0 to 9, the 25 letters without O
    // take 10 to 34, and @ # $ ( ) take 35 to 39. Inserting or removing a character before the
    // slash shifts all three indexes.
    EXPECT_EQ(text.codes[40], static_cast<unsigned>('/'));
    // 0xE5 with the top bit 0x80000000 added. A comparison with plain 0xE5 would fail.
    EXPECT_EQ(text.codes[41], 0x800000E5u);
    EXPECT_EQ(text.codes[42], static_cast<unsigned>('+'));
    // Codes past the count must be zero, because whole images are compared byte by byte and
    // leftovers there would make equal texts differ.
    for (unsigned i = text.count; i < 64; ++i) EXPECT_EQ(text.codes[i], 0u);
    for (unsigned i = 1; i < 64; ++i) EXPECT_EQ(slot->character_list.elements[i].count, 0u);
  }
  // One more than the 45 characters of the ocrg2_4 list: the date slot's text ends in an
  // additional space.
  EXPECT_EQ(ocrg2.ocrg2_date.character_list.elements[0].count, 46u);
  EXPECT_EQ(ocrg2.ocrg2_delivery_slips.character_list.elements[0].count, 10u);
  EXPECT_EQ(Settings().Image(0).interface.uart.baud_rate, configuration::interface::uart::baud_rate::BAUD_RATE_9600);
  // The enumerator's number is the rate itself, so reordering the enumeration must not renumber
  // it.
  EXPECT_EQ(static_cast<unsigned>(Settings().Image(0).interface.uart.baud_rate), 9600u);
}

// Holds only while every setting is at its factory value. The eight carriage returns match the
// eight banks.
TEST(SettingsTreeDefaults, FreshExportIsEightEmptyLines) {
  char buffer[64];
  MemoryOutputStream out(buffer, sizeof buffer);
  ASSERT_TRUE(Export(Settings().System(), out));
  // The length comes from the stream, so the comparison does not depend on a terminating zero in
  // the buffer.
  EXPECT_EQ(std::string(buffer, out.Size()), std::string(8, '\r'));
}

// Hidden nodes and properties, with everything below them, are listed only with hidden values.
TEST(SettingsTreeDefaults, HiddenHandlesAreLeftOutWithoutTheHiddenFlag) {
  std::string plain = Json(Settings().Tree(), 0);
  std::string all = Json(Settings().Tree(), kWriteHidden);
  // Quotes and colon are part of the search text, so that upc_e1 does not match inside
  // upc_e1_addon2. The search runs over the whole tree, so none of these keys may also appear
  // under a visible parent.
  for (char const* key : {"\"system_time\":", "\"interface\":", "\"power_management\":", "\"shooting\":",
                          "\"camera_param\":", "\"br_array\":", "\"test_and_debug\":", "\"add_common\":",
                          "\"output_bad_read\":", "\"manual_filters\":", "\"typical_filters\":", "\"log_out\":",
                          "\"upc_e1\":", "\"upc_e1_addon2\":"}) {
    EXPECT_EQ(plain.find(key), std::string::npos) << key;
    // Proves that the key exists; a misspelled one would pass the line above for the wrong reason.
    EXPECT_NE(all.find(key), std::string::npos) << key;
  }
  // Writing starts at a visible node here, and its hidden children manual_filters, typical_filters
  // and log_out are still dropped.
  EXPECT_EQ(Json(*Find("/readable_medium/dpm_codes/filter_switching"), 0), "{\"mode\":\"DISABLE\"}");
  EXPECT_EQ(Json(*Find("/mode_key"), 0), "{\"enable\":true}");
  // Volatile values and actions are never listed.
  EXPECT_EQ(all.find("set_default_to_bank"), std::string::npos);
  // Searched without quotes, so no listed key or value may even contain this text.
  EXPECT_EQ(all.find("good_read_buzzer"), std::string::npos);
  EXPECT_EQ(Json(*Find("/system_time"), kWriteHidden), "{\"set\":\"19850101090000000\"}");
}

}  // namespace
}  // namespace tree_defaults_test
}  // namespace tree_test
