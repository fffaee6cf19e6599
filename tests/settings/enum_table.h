// Every enumeration of the tree, for the tests that walk them all.
#pragma once

#include "settings/enumerations.h"

namespace enum_table {

// One entry of the table, pointing at the names of one enumeration. The row does not own them; it
// only keeps the address, so the names have to live at least as long as the table.
struct Row {
  zarn_configuration::EnumNames const* names;
};

// Returns the first row and stores the number of rows in count. There is no closing row, so
// callers have to stop at count; valid indexes run from 0 to count - 1. The returned pointer stays
// good after the call because the array is static, and since the function is inline, each source
// file that includes this header shares the same array.
inline Row const* Rows(unsigned& count) {
  using namespace zarn_configuration::configuration;
  // Each Enum{} argument is there for its type, which picks the NamesOf overload. Its value is
  // zero and need not be a named one: enable_normal_abc_cx, for example, has no name for 0. The
  // address of the result is kept, so NamesOf must return a reference to a lasting object and not
  // a temporary. An enumeration without a row here is skipped by the tests that walk the table,
  // with no failure to show it, so a new enumeration needs its own line.
  static Row const rows[] = {
      {&NamesOf(character_conversion::character_type::Enum{})},
      {&NamesOf(code::australian_postal::output_format::Enum{})},
      {&NamesOf(code::codabar::character_table::Enum{})},
      {&NamesOf(code::codabar::check_digit_type::Enum{})},
      {&NamesOf(code::codabar::enable_normal_abc_cx::Enum{})},
      {&NamesOf(code::codabar::transmit_start_and_stop::Enum{})},
      {&NamesOf(code::code11::check_1cd_2cd::Enum{})},
      {&NamesOf(code::composite::component_mode::Enum{})},
      {&NamesOf(code::iata::check_fc_cpn_ac_sn::Enum{})},
      {&NamesOf(code::interleaved2of5::check_digit_type::Enum{})},
      {&NamesOf(code::msi_plessey::check_1cd_2cd::Enum{})},
      {&NamesOf(code::msi_plessey::transmit_cd1_cd2::Enum{})},
      {&NamesOf(code::ocr::character_kind::type::Enum{})},
      {&NamesOf(code::ocr::date_format::date_order::Enum{})},
      {&NamesOf(code::ocr::date_format::digit_2or4::Enum{})},
      {&NamesOf(code::ocr::date_format::editable_enable::Enum{})},
      {&NamesOf(code::ocr::date_format::month_type::Enum{})},
      {&NamesOf(code::ocr::date_format::omit_or_full::Enum{})},
      {&NamesOf(code::ocr::date_format::separator_kind::Enum{})},
      {&NamesOf(code::postal_delimiter::character::Enum{})},
      {&NamesOf(code::postal_delimiter::style::Enum{})},
      {&NamesOf(detail_of_decoder::barcode_decode_mode::Enum{})},
      {&NamesOf(detail_of_decoder::code_search_mode::Enum{})},
      {&NamesOf(detail_of_decoder::single_line_direction::Enum{})},
      {&NamesOf(enable_ifpossible::Enum{})},
      {&NamesOf(font::Enum{})},
      {&NamesOf(high_low::Enum{})},
      {&NamesOf(indicator::buzzer::good_read::tone::tone_type::Enum{})},
      {&NamesOf(indicator::buzzer::loudness::loudness_type::Enum{})},
      {&NamesOf(indicator::timing::Enum{})},
      {&NamesOf(indicator::vibrator::strength_type::Enum{})},
      {&NamesOf(interface::uart::baud_rate::Enum{})},
      {&NamesOf(interface::uart::data_bit::Enum{})},
      {&NamesOf(interface::uart::handshake::Enum{})},
      {&NamesOf(interface::uart::parity_bit::Enum{})},
      {&NamesOf(interface::uart::stop_bit::Enum{})},
      {&NamesOf(interface::usb_hid::encoding::encode_type::Enum{})},
      {&NamesOf(interface::usb_hid::keyboard::capslock_mode::Enum{})},
      {&NamesOf(interface::usb_hid::keyboard::language::Enum{})},
      {&NamesOf(interface::usb_hid::keyboard::numpad_mode::Enum{})},
      {&NamesOf(interface::usb_hid::upper_ascii_output::mode::Enum{})},
      {&NamesOf(lighting::flood_light::light_sequence::flood_lighting_mode::Enum{})},
      {&NamesOf(minor_adjustment::auto_focus::auto_focus_mode::Enum{})},
      {&NamesOf(minor_adjustment::auto_focus::focus_define_factor::Enum{})},
      {&NamesOf(minor_adjustment::auto_trigger::auto_trigger_shooting_type::Enum{})},
      {&NamesOf(minor_adjustment::auto_trigger::auto_trigger_sleep_mode::Enum{})},
      {&NamesOf(minor_adjustment::auto_trigger::modulating_mode::Enum{})},
      {&NamesOf(minor_adjustment::capture_sequence::interval_standby_mode::Enum{})},
      {&NamesOf(output_of_image::bit_per_pixel_mode::Enum{})},
      {&NamesOf(output_of_image::color_reverse::Enum{})},
      {&NamesOf(output_of_image::image_transfer_type::Enum{})},
      {&NamesOf(output_of_image::output_file_format::Enum{})},
      {&NamesOf(power_management::low_power_mode::state_type::Enum{})},
      {&NamesOf(power_management::standby_mode::state_type::Enum{})},
      {&NamesOf(readable_medium::dpm_codes::filter_switching::mode::Enum{})},
      {&NamesOf(readable_medium::mirrored_codes::decode_image::mirrored_or_not::Enum{})},
      {&NamesOf(readable_medium::positive_and_negative_codes::both_only::Enum{})},
      {&NamesOf(readable_medium::positive_and_negative_codes::decode_image::positive_or_negative::Enum{})},
      {&NamesOf(readable_medium::positive_and_negative_codes::positive_only::Enum{})},
      {&NamesOf(readable_medium::positive_and_negative_codes::positive_or_negative::Enum{})},
      {&NamesOf(shooting::amplifier_mode::Enum{})},
      {&NamesOf(shooting::integration_mode::Enum{})},
      {&NamesOf(shooting::photo_negative_mode::Enum{})},
      {&NamesOf(shooting::screen_scan_mode::Enum{})},
      {&NamesOf(string::case_conversion_type::Enum{})},
      {&NamesOf(trigger::auto_detection::auto_trigger_mode::Enum{})},
      {&NamesOf(trigger::auto_detection::detection_mode::Enum{})},
      {&NamesOf(trigger::auto_detection::operation_mode_of_presentation::Enum{})},
      {&NamesOf(trigger::auto_detection::sensitivity::Enum{})},
      {&NamesOf(trigger::manual::buffered_mode::Enum{})},
      {&NamesOf(trigger::manual::center_direction_mode::Enum{})},
      {&NamesOf(trigger::manual::multiple::option_mode::Enum{})},
      {&NamesOf(trigger::manual::read_sequence::sequence_type::Enum{})},
      {&NamesOf(trigger::manual::type::Enum{})},
  };
  // Derived from the array, so adding or removing a row needs no other edit: the size of the whole
  // array divided by the size of one row gives the number of rows. The division has to stand in
  // this function, where rows is still an array; on the returned pointer, sizeof would give the
  // size of a pointer instead.
  count = sizeof rows / sizeof rows[0];
  // The array decays to a pointer to its first row, so the length travels only through count.
  return rows;
}

}  // namespace enum_table
