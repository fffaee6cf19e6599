// Every enumeration of the tree with its number of names, for the tests that walk them all.
#pragma once

#include "settings/enumerations.h"

namespace enum_table {

struct Row {
  zarn_configuration::EnumNames const* names;
  unsigned count;
};

inline Row const* Rows(unsigned& count) {
  using namespace zarn_configuration::configuration;
  static Row const rows[] = {
      {&NamesOf(character_conversion::character_type::Enum{}), 17},
      {&NamesOf(code::australian_postal::output_format::Enum{}), 3},
      {&NamesOf(code::codabar::character_table::Enum{}), 3},
      {&NamesOf(code::codabar::check_digit_type::Enum{}), 5},
      {&NamesOf(code::codabar::enable_normal_abc_cx::Enum{}), 4},
      {&NamesOf(code::codabar::transmit_start_and_stop::Enum{}), 6},
      {&NamesOf(code::code11::check_1cd_2cd::Enum{}), 4},
      {&NamesOf(code::composite::component_mode::Enum{}), 3},
      {&NamesOf(code::iata::check_fc_cpn_ac_sn::Enum{}), 4},
      {&NamesOf(code::interleaved2of5::check_digit_type::Enum{}), 2},
      {&NamesOf(code::msi_plessey::check_1cd_2cd::Enum{}), 6},
      {&NamesOf(code::msi_plessey::transmit_cd1_cd2::Enum{}), 3},
      {&NamesOf(code::ocr::character_kind::type::Enum{}), 36},
      {&NamesOf(code::ocr::date_format::date_order::Enum{}), 3},
      {&NamesOf(code::ocr::date_format::digit_2or4::Enum{}), 3},
      {&NamesOf(code::ocr::date_format::editable_enable::Enum{}), 3},
      {&NamesOf(code::ocr::date_format::month_type::Enum{}), 3},
      {&NamesOf(code::ocr::date_format::omit_or_full::Enum{}), 3},
      {&NamesOf(code::ocr::date_format::separator_kind::Enum{}), 5},
      {&NamesOf(code::postal_delimiter::character::Enum{}), 3},
      {&NamesOf(code::postal_delimiter::style::Enum{}), 2},
      {&NamesOf(detail_of_decoder::barcode_decode_mode::Enum{}), 4},
      {&NamesOf(detail_of_decoder::code_search_mode::Enum{}), 4},
      {&NamesOf(detail_of_decoder::single_line_direction::Enum{}), 2},
      {&NamesOf(enable_ifpossible::Enum{}), 3},
      {&NamesOf(font::Enum{}), 41},
      {&NamesOf(high_low::Enum{}), 2},
      {&NamesOf(indicator::buzzer::good_read::tone::tone_type::Enum{}), 6},
      {&NamesOf(indicator::buzzer::loudness::loudness_type::Enum{}), 5},
      {&NamesOf(indicator::timing::Enum{}), 2},
      {&NamesOf(indicator::vibrator::strength_type::Enum{}), 3},
      {&NamesOf(interface::uart::baud_rate::Enum{}), 14},
      {&NamesOf(interface::uart::data_bit::Enum{}), 2},
      {&NamesOf(interface::uart::handshake::Enum{}), 5},
      {&NamesOf(interface::uart::parity_bit::Enum{}), 3},
      {&NamesOf(interface::uart::stop_bit::Enum{}), 2},
      {&NamesOf(interface::usb_hid::encoding::encode_type::Enum{}), 10},
      {&NamesOf(interface::usb_hid::keyboard::capslock_mode::Enum{}), 3},
      {&NamesOf(interface::usb_hid::keyboard::language::Enum{}), 45},
      {&NamesOf(interface::usb_hid::keyboard::numpad_mode::Enum{}), 3},
      {&NamesOf(interface::usb_hid::upper_ascii_output::mode::Enum{}), 8},
      {&NamesOf(lighting::flood_light::light_sequence::flood_lighting_mode::Enum{}), 4},
      {&NamesOf(minor_adjustment::auto_focus::auto_focus_mode::Enum{}), 6},
      {&NamesOf(minor_adjustment::auto_focus::focus_define_factor::Enum{}), 2},
      {&NamesOf(minor_adjustment::auto_trigger::auto_trigger_shooting_type::Enum{}), 2},
      {&NamesOf(minor_adjustment::auto_trigger::auto_trigger_sleep_mode::Enum{}), 3},
      {&NamesOf(minor_adjustment::auto_trigger::modulating_mode::Enum{}), 2},
      {&NamesOf(minor_adjustment::capture_sequence::interval_standby_mode::Enum{}), 2},
      {&NamesOf(output_of_image::bit_per_pixel_mode::Enum{}), 4},
      {&NamesOf(output_of_image::color_reverse::Enum{}), 3},
      {&NamesOf(output_of_image::image_transfer_type::Enum{}), 2},
      {&NamesOf(output_of_image::output_file_format::Enum{}), 5},
      {&NamesOf(power_management::low_power_mode::state_type::Enum{}), 3},
      {&NamesOf(power_management::standby_mode::state_type::Enum{}), 4},
      {&NamesOf(readable_medium::dpm_codes::filter_switching::mode::Enum{}), 4},
      {&NamesOf(readable_medium::mirrored_codes::decode_image::mirrored_or_not::Enum{}), 2},
      {&NamesOf(readable_medium::positive_and_negative_codes::both_only::Enum{}), 1},
      {&NamesOf(readable_medium::positive_and_negative_codes::decode_image::positive_or_negative::Enum{}), 3},
      {&NamesOf(readable_medium::positive_and_negative_codes::positive_only::Enum{}), 1},
      {&NamesOf(readable_medium::positive_and_negative_codes::positive_or_negative::Enum{}), 3},
      {&NamesOf(shooting::amplifier_mode::Enum{}), 6},
      {&NamesOf(shooting::integration_mode::Enum{}), 4},
      {&NamesOf(shooting::photo_negative_mode::Enum{}), 3},
      {&NamesOf(shooting::screen_scan_mode::Enum{}), 2},
      {&NamesOf(string::case_conversion_type::Enum{}), 4},
      {&NamesOf(trigger::auto_detection::auto_trigger_mode::Enum{}), 3},
      {&NamesOf(trigger::auto_detection::detection_mode::Enum{}), 3},
      {&NamesOf(trigger::auto_detection::operation_mode_of_presentation::Enum{}), 2},
      {&NamesOf(trigger::auto_detection::sensitivity::Enum{}), 3},
      {&NamesOf(trigger::manual::buffered_mode::Enum{}), 4},
      {&NamesOf(trigger::manual::center_direction_mode::Enum{}), 2},
      {&NamesOf(trigger::manual::multiple::option_mode::Enum{}), 2},
      {&NamesOf(trigger::manual::read_sequence::sequence_type::Enum{}), 5},
      {&NamesOf(trigger::manual::type::Enum{}), 4},
  };
  count = sizeof rows / sizeof rows[0];
  return rows;
}

}  // namespace enum_table
