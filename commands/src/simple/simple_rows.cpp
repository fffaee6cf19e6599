// Written by commands/src/simple/gen_simple_rows.py from simple_rows.def beside it: edit that and run the script.
// The rows of the simple commands: which settings each command writes, in order, with which value.
// The executors of their own are in simple_executors.cpp.
#include "commands/command_code.h"
#include "simple_tree.h"

namespace zarn_configuration {
namespace simple {

namespace {

constexpr WriteForm kB = WriteForm::kBanked;
constexpr WriteForm kNB = WriteForm::kNoBank;

// Each setting a row or table names, reached from the root of the tree.
CommonPropertyHandle const& code_korean_postal_authority_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.korean_postal_authority.transmit_check_digit; }
CommonPropertyHandle const& code_korean_postal_authority_transmit_dash(CommonPropertyHandle& r) { return T(r).code.korean_postal_authority.transmit_dash; }
CommonPropertyHandle const& trigger_auto_detection_stand_detection_enable(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.stand_detection.enable; }
CommonPropertyHandle const& trigger_auto_detection_stand_detection_delay_on_stand(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.stand_detection.delay_on_stand; }
CommonPropertyHandle const& trigger_auto_detection_stand_detection_delay_off_stand(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.stand_detection.delay_off_stand; }
CommonPropertyHandle const& code_korean_postal_authority_enable_upside_down_reading(CommonPropertyHandle& r) { return T(r).code.korean_postal_authority.enable_upside_down_reading; }
CommonPropertyHandle const& code_korean_postal_authority_enable_backward_scanning(CommonPropertyHandle& r) { return T(r).code.korean_postal_authority.enable_backward_scanning; }
CommonPropertyHandle const& trigger_auto_detection_enable(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.enable; }
CommonPropertyHandle const& trigger_auto_detection_suppress_internal_trigger(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.suppress_internal_trigger; }
CommonPropertyHandle const& code_code39_enable_full_ascii(CommonPropertyHandle& r) { return T(r).code.code39.enable_full_ascii; }
CommonPropertyHandle const& code_code39_concatenation(CommonPropertyHandle& r) { return T(r).code.code39.concatenation; }
CommonPropertyHandle const& trigger_manual_extended_read_time_trigger_extend(CommonPropertyHandle& r) { return T(r).trigger.manual.extended_read_time.trigger_extend; }
CommonPropertyHandle const& code_code93_concatenation(CommonPropertyHandle& r) { return T(r).code.code93.concatenation; }
CommonPropertyHandle const& code_ean13_enable_forced_addon2(CommonPropertyHandle& r) { return T(r).code.ean13.enable_forced_addon2; }
CommonPropertyHandle const& code_ean13_enable_forced_addon1(CommonPropertyHandle& r) { return T(r).code.ean13.enable_forced_addon1; }
CommonPropertyHandle const& interface_usb_hid_keyboard_numpad_mode(CommonPropertyHandle& r) { return T(r).interface.usb_hid.keyboard.numpad_mode; }
CommonPropertyHandle const& trigger_manual_trigger_repeat_enable(CommonPropertyHandle& r) { return T(r).trigger.manual.trigger_repeat.enable; }
CommonPropertyHandle const& interface_usb_hid_keyboard_capslock_mode(CommonPropertyHandle& r) { return T(r).interface.usb_hid.keyboard.capslock_mode; }
CommonPropertyHandle const& code_msi_plessey_check_check_digit(CommonPropertyHandle& r) { return T(r).code.msi_plessey.check_check_digit; }
CommonPropertyHandle const& code_msi_plessey_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.msi_plessey.transmit_check_digit; }
CommonPropertyHandle const& code_iata_check_check_digit(CommonPropertyHandle& r) { return T(r).code.iata.check_check_digit; }
CommonPropertyHandle const& code_iata_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.iata.transmit_check_digit; }
CommonPropertyHandle const& code_uk_plessey_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.uk_plessey.transmit_check_digit; }
CommonPropertyHandle const& code_ean13_enable_issn(CommonPropertyHandle& r) { return T(r).code.ean13.enable_issn; }
CommonPropertyHandle const& code_ean8_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.ean8.transmit_check_digit; }
CommonPropertyHandle const& code_ean13_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.ean13.transmit_check_digit; }
CommonPropertyHandle const& code_upc_e_transmit_as_upc_a(CommonPropertyHandle& r) { return T(r).code.upc_e.transmit_as_upc_a; }
CommonPropertyHandle const& universal_acceptance_trigger_command(CommonPropertyHandle& r) { return T(r).universal_acceptance.trigger_command; }
CommonPropertyHandle const& fixed_length_code39_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.code39.range.min; }
CommonPropertyHandle const& code_code93_check_check_digit(CommonPropertyHandle& r) { return T(r).code.code93.check_check_digit; }
CommonPropertyHandle const& trigger_auto_detection_double_read_reset_enable(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.double_read_reset.enable; }
CommonPropertyHandle const& trigger_auto_detection_double_read_reset_extend(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.double_read_reset.extend; }
CommonPropertyHandle const& trigger_auto_detection_double_read_reset_time(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.double_read_reset.time; }
CommonPropertyHandle const& read_uk_plessey(CommonPropertyHandle& r) { return T(r).read.uk_plessey; }
CommonPropertyHandle const& read_code39(CommonPropertyHandle& r) { return T(r).read.code39; }
CommonPropertyHandle const& read_codabar(CommonPropertyHandle& r) { return T(r).read.codabar; }
CommonPropertyHandle const& read_iata(CommonPropertyHandle& r) { return T(r).read.iata; }
CommonPropertyHandle const& read_code93(CommonPropertyHandle& r) { return T(r).read.code93; }
CommonPropertyHandle const& read_code128(CommonPropertyHandle& r) { return T(r).read.code128; }
CommonPropertyHandle const& read_msi_plessey(CommonPropertyHandle& r) { return T(r).read.msi_plessey; }
CommonPropertyHandle const& read_telepen(CommonPropertyHandle& r) { return T(r).read.telepen; }
CommonPropertyHandle const& read_matrix2of5(CommonPropertyHandle& r) { return T(r).read.matrix2of5; }
CommonPropertyHandle const& detail_of_decoder_redundancy(CommonPropertyHandle& r) { return T(r).detail_of_decoder.redundancy; }
CommonPropertyHandle const& code_code39_check_check_digit(CommonPropertyHandle& r) { return T(r).code.code39.check_check_digit; }
CommonPropertyHandle const& code_code39_transmit_start_stop(CommonPropertyHandle& r) { return T(r).code.code39.transmit_start_stop; }
CommonPropertyHandle const& code_telepen_enable_ascii_output_mode(CommonPropertyHandle& r) { return T(r).code.telepen.enable_ascii_output_mode; }
CommonPropertyHandle const& code_code39_enable_italian_pharmaceutical(CommonPropertyHandle& r) { return T(r).code.code39.enable_italian_pharmaceutical; }
CommonPropertyHandle const& code_code39_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.code39.transmit_check_digit; }
CommonPropertyHandle const& code_code39_transmit_a_for_italian_pharmaceutical(CommonPropertyHandle& r) { return T(r).code.code39.transmit_a_for_italian_pharmaceutical; }
CommonPropertyHandle const& code_gs1_databar_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.gs1_databar.transmit_check_digit; }
CommonPropertyHandle const& code_uk_plessey_enable_insert_space(CommonPropertyHandle& r) { return T(r).code.uk_plessey.enable_insert_space; }
CommonPropertyHandle const& code_uk_plessey_convert_a_to_x(CommonPropertyHandle& r) { return T(r).code.uk_plessey.convert_a_to_x; }
CommonPropertyHandle const& read_gs1_databar_expanded(CommonPropertyHandle& r) { return T(r).read.gs1_databar_expanded; }
CommonPropertyHandle const& code_gs1_databar_transmit_application_identifier(CommonPropertyHandle& r) { return T(r).code.gs1_databar.transmit_application_identifier; }
CommonPropertyHandle const& code_industrial2of5_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.industrial2of5.transmit_check_digit; }
CommonPropertyHandle const& code_interleaved2of5_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.interleaved2of5.transmit_check_digit; }
CommonPropertyHandle const& code_scode_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.scode.transmit_check_digit; }
CommonPropertyHandle const& code_matrix2of5_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.matrix2of5.transmit_check_digit; }
CommonPropertyHandle const& code_upc_a_transmit_leading_digit(CommonPropertyHandle& r) { return T(r).code.upc_a.transmit_leading_digit; }
CommonPropertyHandle const& code_upc_a_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.upc_a.transmit_check_digit; }
CommonPropertyHandle const& code_upc_e_transmit_leading_digit(CommonPropertyHandle& r) { return T(r).code.upc_e.transmit_leading_digit; }
CommonPropertyHandle const& code_upc_e_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.upc_e.transmit_check_digit; }
CommonPropertyHandle const& code_codabar_transmit_start_and_stop(CommonPropertyHandle& r) { return T(r).code.codabar.transmit_start_and_stop; }
CommonPropertyHandle const& code_industrial2of5_check_check_digit(CommonPropertyHandle& r) { return T(r).code.industrial2of5.check_check_digit; }
CommonPropertyHandle const& code_interleaved2of5_check_check_digit(CommonPropertyHandle& r) { return T(r).code.interleaved2of5.check_check_digit; }
CommonPropertyHandle const& code_interleaved2of5_check_digit_type(CommonPropertyHandle& r) { return T(r).code.interleaved2of5.check_digit_type; }
CommonPropertyHandle const& code_scode_check_check_digit(CommonPropertyHandle& r) { return T(r).code.scode.check_check_digit; }
CommonPropertyHandle const& code_matrix2of5_check_check_digit(CommonPropertyHandle& r) { return T(r).code.matrix2of5.check_check_digit; }
CommonPropertyHandle const& indicator_buzzer_startup_enable(CommonPropertyHandle& r) { return T(r).indicator.buzzer.startup.enable; }
CommonPropertyHandle const& fixed_length_industrial2of5_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.industrial2of5.range.min; }
CommonPropertyHandle const& fixed_length_interleaved2of5_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.interleaved2of5.range.min; }
CommonPropertyHandle const& fixed_length_scode_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.scode.range.min; }
CommonPropertyHandle const& fixed_length_matrix2of5_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.matrix2of5.range.min; }
CommonPropertyHandle const& code_scode_transmit_as_interleaved2of5(CommonPropertyHandle& r) { return T(r).code.scode.transmit_as_interleaved2of5; }
CommonPropertyHandle const& code_industrial2of5_enable_space_check(CommonPropertyHandle& r) { return T(r).code.industrial2of5.enable_space_check; }
CommonPropertyHandle const& code_codabar_enable_abc_cx(CommonPropertyHandle& r) { return T(r).code.codabar.enable_abc_cx; }
CommonPropertyHandle const& code_codabar_check_check_digit(CommonPropertyHandle& r) { return T(r).code.codabar.check_check_digit; }
CommonPropertyHandle const& code_codabar_check_digit_type(CommonPropertyHandle& r) { return T(r).code.codabar.check_digit_type; }
CommonPropertyHandle const& code_codabar_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.codabar.transmit_check_digit; }
CommonPropertyHandle const& fixed_length_codabar_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.codabar.range.min; }
CommonPropertyHandle const& code_codabar_space_insertion(CommonPropertyHandle& r) { return T(r).code.codabar.space_insertion; }
CommonPropertyHandle const& code_codabar_intercharacter_gap_check(CommonPropertyHandle& r) { return T(r).code.codabar.intercharacter_gap_check; }
CommonPropertyHandle const& interface_uart_cts_timeout_time(CommonPropertyHandle& r) { return T(r).interface.uart.cts_timeout.time; }
CommonPropertyHandle const& code_ean13_enable_isbn(CommonPropertyHandle& r) { return T(r).code.ean13.enable_isbn; }
CommonPropertyHandle const& code_ean13_enable_ismn(CommonPropertyHandle& r) { return T(r).code.ean13.enable_ismn; }
CommonPropertyHandle const& code_code128_enable_transfer_gs1_128(CommonPropertyHandle& r) { return T(r).code.code128.enable_transfer_gs1_128; }
CommonPropertyHandle const& read_ean8(CommonPropertyHandle& r) { return T(r).read.ean8; }
CommonPropertyHandle const& read_ean8_addon2(CommonPropertyHandle& r) { return T(r).read.ean8_addon2; }
CommonPropertyHandle const& read_ean8_addon5(CommonPropertyHandle& r) { return T(r).read.ean8_addon5; }
CommonPropertyHandle const& read_chinese_post_matrix2of5(CommonPropertyHandle& r) { return T(r).read.chinese_post_matrix2of5; }
CommonPropertyHandle const& read_ean13(CommonPropertyHandle& r) { return T(r).read.ean13; }
CommonPropertyHandle const& read_ean13_addon2(CommonPropertyHandle& r) { return T(r).read.ean13_addon2; }
CommonPropertyHandle const& read_ean13_addon5(CommonPropertyHandle& r) { return T(r).read.ean13_addon5; }
CommonPropertyHandle const& read_gs1_databar(CommonPropertyHandle& r) { return T(r).read.gs1_databar; }
CommonPropertyHandle const& read_gs1_databar_limited(CommonPropertyHandle& r) { return T(r).read.gs1_databar_limited; }
CommonPropertyHandle const& read_trioptic(CommonPropertyHandle& r) { return T(r).read.trioptic; }
CommonPropertyHandle const& interface_uart_baud_rate(CommonPropertyHandle& r) { return T(r).interface.uart.baud_rate; }
CommonPropertyHandle const& interface_uart_inter_character_delay_time(CommonPropertyHandle& r) { return T(r).interface.uart.inter_character_delay.time; }
CommonPropertyHandle const& interface_usb_hid_keyboard_language(CommonPropertyHandle& r) { return T(r).interface.usb_hid.keyboard.language; }
CommonPropertyHandle const& read_upc_e1(CommonPropertyHandle& r) { return T(r).read.upc_e1; }
CommonPropertyHandle const& interface_uart_data_bit(CommonPropertyHandle& r) { return T(r).interface.uart.data_bit; }
CommonPropertyHandle const& interface_uart_parity_bit(CommonPropertyHandle& r) { return T(r).interface.uart.parity_bit; }
CommonPropertyHandle const& interface_uart_stop_bit(CommonPropertyHandle& r) { return T(r).interface.uart.stop_bit; }
CommonPropertyHandle const& interface_usb_hid_inter_character_delay_time(CommonPropertyHandle& r) { return T(r).interface.usb_hid.inter_character_delay.time; }
CommonPropertyHandle const& code_code128_enable_concatenation_of_fnc2(CommonPropertyHandle& r) { return T(r).code.code128.enable_concatenation_of_fnc2; }
CommonPropertyHandle const& interface_uart_handshake(CommonPropertyHandle& r) { return T(r).interface.uart.handshake; }
CommonPropertyHandle const& read_upc_a(CommonPropertyHandle& r) { return T(r).read.upc_a; }
CommonPropertyHandle const& read_upc_e(CommonPropertyHandle& r) { return T(r).read.upc_e; }
CommonPropertyHandle const& read_upc_a_addon2(CommonPropertyHandle& r) { return T(r).read.upc_a_addon2; }
CommonPropertyHandle const& read_upc_e_addon2(CommonPropertyHandle& r) { return T(r).read.upc_e_addon2; }
CommonPropertyHandle const& read_upc_a_addon5(CommonPropertyHandle& r) { return T(r).read.upc_a_addon5; }
CommonPropertyHandle const& read_upc_e_addon5(CommonPropertyHandle& r) { return T(r).read.upc_e_addon5; }
CommonPropertyHandle const& read_industrial2of5(CommonPropertyHandle& r) { return T(r).read.industrial2of5; }
CommonPropertyHandle const& read_interleaved2of5(CommonPropertyHandle& r) { return T(r).read.interleaved2of5; }
CommonPropertyHandle const& read_scode(CommonPropertyHandle& r) { return T(r).read.scode; }
CommonPropertyHandle const& code_composite_ignore_link_flag(CommonPropertyHandle& r) { return T(r).code.composite.ignore_link_flag; }
CommonPropertyHandle const& trigger_manual_buffered_mode(CommonPropertyHandle& r) { return T(r).trigger.manual.buffered_mode; }
CommonPropertyHandle const& trigger_manual_type(CommonPropertyHandle& r) { return T(r).trigger.manual.type; }
CommonPropertyHandle const& trigger_without_trigger(CommonPropertyHandle& r) { return T(r).trigger.without_trigger; }
CommonPropertyHandle const& indicator_buzzer_loudness_type(CommonPropertyHandle& r) { return T(r).indicator.buzzer.loudness.type; }
CommonPropertyHandle const& indicator_led_good_read_time(CommonPropertyHandle& r) { return T(r).indicator.led.good_read.time; }
CommonPropertyHandle const& universal_acceptance_led_command(CommonPropertyHandle& r) { return T(r).universal_acceptance.led_command; }
CommonPropertyHandle const& indicator_timing(CommonPropertyHandle& r) { return T(r).indicator.timing; }
CommonPropertyHandle const& indicator_buzzer_good_read_enable(CommonPropertyHandle& r) { return T(r).indicator.buzzer.good_read.enable; }
CommonPropertyHandle const& indicator_buzzer_good_read_tone_type(CommonPropertyHandle& r) { return T(r).indicator.buzzer.good_read.tone.type; }
CommonPropertyHandle const& indicator_buzzer_good_read_time(CommonPropertyHandle& r) { return T(r).indicator.buzzer.good_read.time; }
CommonPropertyHandle const& universal_acceptance_buzzer_command(CommonPropertyHandle& r) { return T(r).universal_acceptance.buzzer_command; }
CommonPropertyHandle const& universal_response(CommonPropertyHandle& r) { return T(r).universal_response; }
CommonPropertyHandle const& read_korean_postal_authority(CommonPropertyHandle& r) { return T(r).read.korean_postal_authority; }
CommonPropertyHandle const& trigger_addon_wait_time(CommonPropertyHandle& r) { return T(r).trigger.addon_wait_time; }
CommonPropertyHandle const& trigger_auto_detection_delay_of_restart_detecting_significant_digits_of_delay_time(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.delay_of_restart_detecting.significant_digits_of_delay_time; }
CommonPropertyHandle const& trigger_auto_detection_delay_of_restart_detecting_decuple_of_delay_time(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.delay_of_restart_detecting.decuple_of_delay_time; }
CommonPropertyHandle const& trigger_manual_extended_read_time_unit(CommonPropertyHandle& r) { return T(r).trigger.manual.extended_read_time.unit; }
CommonPropertyHandle const& trigger_manual_extended_read_time_infinite(CommonPropertyHandle& r) { return T(r).trigger.manual.extended_read_time.infinite; }
CommonPropertyHandle const& trigger_manual_extended_read_time_time(CommonPropertyHandle& r) { return T(r).trigger.manual.extended_read_time.time; }
CommonPropertyHandle const& menu_code_as_data(CommonPropertyHandle& r) { return T(r).menu_code.as_data; }
CommonPropertyHandle const& detail_of_decoder_quiet_zone(CommonPropertyHandle& r) { return T(r).detail_of_decoder.quiet_zone; }
CommonPropertyHandle const& string_case_conversion(CommonPropertyHandle& r) { return T(r).string.case_conversion; }
CommonPropertyHandle const& power_management_low_power_mode_state_type(CommonPropertyHandle& r) { return T(r).power_management.low_power_mode.state_type; }
CommonPropertyHandle const& power_management_low_power_mode_transition_time(CommonPropertyHandle& r) { return T(r).power_management.low_power_mode.transition_time; }
CommonPropertyHandle const& indicator_buzzer_signal_active(CommonPropertyHandle& r) { return T(r).indicator.buzzer.signal_active; }
CommonPropertyHandle const& read_data_matrix(CommonPropertyHandle& r) { return T(r).read.data_matrix; }
CommonPropertyHandle const& read_qr_code(CommonPropertyHandle& r) { return T(r).read.qr_code; }
CommonPropertyHandle const& read_maxi_code(CommonPropertyHandle& r) { return T(r).read.maxi_code; }
CommonPropertyHandle const& read_pdf417(CommonPropertyHandle& r) { return T(r).read.pdf417; }
CommonPropertyHandle const& read_micro_pdf417(CommonPropertyHandle& r) { return T(r).read.micro_pdf417; }
CommonPropertyHandle const& read_aztec_code(CommonPropertyHandle& r) { return T(r).read.aztec_code; }
CommonPropertyHandle const& read_gs1_composite(CommonPropertyHandle& r) { return T(r).read.gs1_composite; }
CommonPropertyHandle const& read_composite_ean(CommonPropertyHandle& r) { return T(r).read.composite_ean; }
CommonPropertyHandle const& read_codablock_f(CommonPropertyHandle& r) { return T(r).read.codablock_f; }
CommonPropertyHandle const& read_micro_qr(CommonPropertyHandle& r) { return T(r).read.micro_qr; }
CommonPropertyHandle const& read_data_matrix_ecc000_140(CommonPropertyHandle& r) { return T(r).read.data_matrix_ecc000_140; }
CommonPropertyHandle const& read_aztec_runes(CommonPropertyHandle& r) { return T(r).read.aztec_runes; }
CommonPropertyHandle const& read_chinese_sensible_code(CommonPropertyHandle& r) { return T(r).read.chinese_sensible_code; }
CommonPropertyHandle const& read_dot_code(CommonPropertyHandle& r) { return T(r).read.dot_code; }
CommonPropertyHandle const& code_composite_component_mode(CommonPropertyHandle& r) { return T(r).code.composite.component_mode; }
CommonPropertyHandle const& read_code11(CommonPropertyHandle& r) { return T(r).read.code11; }
CommonPropertyHandle const& code_code11_check_check_digit(CommonPropertyHandle& r) { return T(r).code.code11.check_check_digit; }
CommonPropertyHandle const& code_code11_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.code11.transmit_check_digit; }
CommonPropertyHandle const& bank(CommonPropertyHandle& r) { return T(r).bank; }
CommonPropertyHandle const& set_default_to_bank(CommonPropertyHandle& r) { return T(r).set_default_to_bank; }
CommonPropertyHandle const& bank_enable(CommonPropertyHandle& r) { return T(r).bank_enable; }
CommonPropertyHandle const& interface_usb_hid_upper_ascii_output_mode(CommonPropertyHandle& r) { return T(r).interface.usb_hid.upper_ascii_output.mode; }
CommonPropertyHandle const& interface_usb_hid_encoding_type(CommonPropertyHandle& r) { return T(r).interface.usb_hid.encoding.type; }
CommonPropertyHandle const& interface_usb_hid_direct_key_input_enable(CommonPropertyHandle& r) { return T(r).interface.usb_hid.direct_key_input.enable; }
CommonPropertyHandle const& interface_reset_by_transmit_timeout_enable(CommonPropertyHandle& r) { return T(r).interface.reset_by_transmit_timeout.enable; }
CommonPropertyHandle const& interface_usb_hid_scan_ready_condition_delay_time(CommonPropertyHandle& r) { return T(r).interface.usb_hid.scan_ready_condition.delay_time; }
CommonPropertyHandle const& character_conversion_zero_padding_enable(CommonPropertyHandle& r) { return T(r).character_conversion.zero_padding.enable; }
CommonPropertyHandle const& interface_usb_connection_recovery_max_num_of_recovery(CommonPropertyHandle& r) { return T(r).interface.usb_connection_recovery.max_num_of_recovery; }
CommonPropertyHandle const& interface_usb_connection_recovery_connection_timeout(CommonPropertyHandle& r) { return T(r).interface.usb_connection_recovery.connection_timeout; }
CommonPropertyHandle const& interface_usb_connection_recovery_unplug_period(CommonPropertyHandle& r) { return T(r).interface.usb_connection_recovery.unplug_period; }
CommonPropertyHandle const& interface_usb_hid_hid_report_descriptor_legacy_type(CommonPropertyHandle& r) { return T(r).interface.usb_hid.hid_report_descriptor.legacy_type; }
CommonPropertyHandle const& readable_medium_collective_reading_number_of_labels(CommonPropertyHandle& r) { return T(r).readable_medium.collective_reading.number_of_labels; }
CommonPropertyHandle const& readable_medium_collective_reading_left_right(CommonPropertyHandle& r) { return T(r).readable_medium.collective_reading.left_right; }
CommonPropertyHandle const& readable_medium_collective_reading_top_bottom(CommonPropertyHandle& r) { return T(r).readable_medium.collective_reading.top_bottom; }
CommonPropertyHandle const& readable_medium_collective_reading_horizontal_vertical(CommonPropertyHandle& r) { return T(r).readable_medium.collective_reading.horizontal_vertical; }
CommonPropertyHandle const& readable_medium_collective_reading_same_label(CommonPropertyHandle& r) { return T(r).readable_medium.collective_reading.same_label; }
CommonPropertyHandle const& readable_medium_collective_reading_sorting(CommonPropertyHandle& r) { return T(r).readable_medium.collective_reading.sorting; }
CommonPropertyHandle const& trigger_manual_central_reading_enable(CommonPropertyHandle& r) { return T(r).trigger.manual.central_reading.enable; }
CommonPropertyHandle const& menu_code_type_2d_enable(CommonPropertyHandle& r) { return T(r).menu_code.type_2d.enable; }
CommonPropertyHandle const& shooting_for_photograph_integration_enable(CommonPropertyHandle& r) { return T(r).shooting.for_photograph.integration.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_on_screen_integration_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_on_screen.integration.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_without_flicker_integration_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_without_flicker.integration.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_flicker_integration_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_flicker.integration.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_on_screen_integration_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_on_screen.integration.enable; }
CommonPropertyHandle const& shooting_for_decoding_without_lighting_integration_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_without_lighting.integration.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_on_screen_integration_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_on_screen.integration.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_flicker_integration_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_flicker.integration.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_lighting_integration_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_lighting.integration.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_including_ocr_integration_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_including_ocr.integration.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_including_ocr_integration_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_including_ocr.integration.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_including_ocr_integration_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_including_ocr.integration.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_light_integration_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_light.integration.enable; }
CommonPropertyHandle const& output_of_image_for_standard_quality_of_jpeg(CommonPropertyHandle& r) { return T(r).output_of_image.for_standard.quality_of_jpeg; }
CommonPropertyHandle const& output_of_image_for_standard_format(CommonPropertyHandle& r) { return T(r).output_of_image.for_standard.format; }
CommonPropertyHandle const& output_of_image_for_standard_bit_per_pixel(CommonPropertyHandle& r) { return T(r).output_of_image.for_standard.bit_per_pixel; }
CommonPropertyHandle const& lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode(CommonPropertyHandle& r) { return T(r).lighting.flood_light.light_sequence.for_photograph.flood_lighting_mode; }
CommonPropertyHandle const& lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode(CommonPropertyHandle& r) { return T(r).lighting.flood_light.light_sequence.for_decoding_a_symbol_on_screen.flood_lighting_mode; }
CommonPropertyHandle const& lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode(CommonPropertyHandle& r) { return T(r).lighting.flood_light.light_sequence.for_decoding_a_symbol_without_flicker.flood_lighting_mode; }
CommonPropertyHandle const& lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode(CommonPropertyHandle& r) { return T(r).lighting.flood_light.light_sequence.for_decoding_without_lighting.flood_lighting_mode; }
CommonPropertyHandle const& lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode(CommonPropertyHandle& r) { return T(r).lighting.flood_light.light_sequence.for_decoding_a_fast_moving_symbol_without_flicker.flood_lighting_mode; }
CommonPropertyHandle const& lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode(CommonPropertyHandle& r) { return T(r).lighting.flood_light.light_sequence.for_decoding_a_fast_moving_symbol_on_screen.flood_lighting_mode; }
CommonPropertyHandle const& lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode(CommonPropertyHandle& r) { return T(r).lighting.flood_light.light_sequence.for_decoding_a_moving_symbol_on_screen.flood_lighting_mode; }
CommonPropertyHandle const& lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode(CommonPropertyHandle& r) { return T(r).lighting.flood_light.light_sequence.for_decoding_a_moving_symbol_without_flicker.flood_lighting_mode; }
CommonPropertyHandle const& lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode(CommonPropertyHandle& r) { return T(r).lighting.flood_light.light_sequence.for_decoding_a_moving_symbol_without_lighting.flood_lighting_mode; }
CommonPropertyHandle const& lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode(CommonPropertyHandle& r) { return T(r).lighting.flood_light.light_sequence.for_decoding_a_fast_moving_symbol_without_light.flood_lighting_mode; }
CommonPropertyHandle const& lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode(CommonPropertyHandle& r) { return T(r).lighting.flood_light.light_sequence.for_decoding_a_symbol_including_ocr.flood_lighting_mode; }
CommonPropertyHandle const& lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode(CommonPropertyHandle& r) { return T(r).lighting.flood_light.light_sequence.for_decoding_a_moving_symbol_including_ocr.flood_lighting_mode; }
CommonPropertyHandle const& lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode(CommonPropertyHandle& r) { return T(r).lighting.flood_light.light_sequence.for_decoding_a_fast_moving_symbol_including_ocr.flood_lighting_mode; }
CommonPropertyHandle const& lighting_timing_aimer_light_at_interlude(CommonPropertyHandle& r) { return T(r).lighting.timing.aimer_light.at_interlude; }
CommonPropertyHandle const& lighting_timing_aimer_light_at_discharging(CommonPropertyHandle& r) { return T(r).lighting.timing.aimer_light.at_discharging; }
CommonPropertyHandle const& shooting_screen_scan_type_of_manual_trigger(CommonPropertyHandle& r) { return T(r).shooting.screen_scan_type.of_manual_trigger; }
CommonPropertyHandle const& shooting_screen_scan_type_of_auto_trigger(CommonPropertyHandle& r) { return T(r).shooting.screen_scan_type.of_auto_trigger; }
CommonPropertyHandle const& read_intelligent_mail_barcode(CommonPropertyHandle& r) { return T(r).read.intelligent_mail_barcode; }
CommonPropertyHandle const& read_netherlands_kix(CommonPropertyHandle& r) { return T(r).read.netherlands_kix; }
CommonPropertyHandle const& read_japanese_postal(CommonPropertyHandle& r) { return T(r).read.japanese_postal; }
CommonPropertyHandle const& read_postnet(CommonPropertyHandle& r) { return T(r).read.postnet; }
CommonPropertyHandle const& read_australian_postal(CommonPropertyHandle& r) { return T(r).read.australian_postal; }
CommonPropertyHandle const& readable_medium_japan_book_code_double_isbn_code_bind(CommonPropertyHandle& r) { return T(r).readable_medium.japan_book_code.double_isbn_code.bind; }
CommonPropertyHandle const& interface_data_buffer_mode_enable(CommonPropertyHandle& r) { return T(r).interface.data_buffer_mode.enable; }
CommonPropertyHandle const& readable_medium_output_bad_read_enable(CommonPropertyHandle& r) { return T(r).readable_medium.output_bad_read.enable; }
CommonPropertyHandle const& fixed_length_code39_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.code39.range.max; }
CommonPropertyHandle const& fixed_length_codabar_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.codabar.range.max; }
CommonPropertyHandle const& fixed_length_industrial2of5_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.industrial2of5.range.max; }
CommonPropertyHandle const& fixed_length_interleaved2of5_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.interleaved2of5.range.max; }
CommonPropertyHandle const& fixed_length_scode_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.scode.range.max; }
CommonPropertyHandle const& fixed_length_matrix2of5_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.matrix2of5.range.max; }
CommonPropertyHandle const& fixed_length_iata_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.iata.range.max; }
CommonPropertyHandle const& fixed_length_msi_plessey_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.msi_plessey.range.max; }
CommonPropertyHandle const& fixed_length_telepen_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.telepen.range.max; }
CommonPropertyHandle const& fixed_length_uk_plessey_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.uk_plessey.range.max; }
CommonPropertyHandle const& fixed_length_code128_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.code128.range.max; }
CommonPropertyHandle const& fixed_length_gs1_128_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.gs1_128.range.max; }
CommonPropertyHandle const& fixed_length_code93_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.code93.range.max; }
CommonPropertyHandle const& fixed_length_code11_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.code11.range.max; }
CommonPropertyHandle const& fixed_length_gs1_databar_expanded_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.gs1_databar_expanded.range.max; }
CommonPropertyHandle const& fixed_length_composite_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.composite.range.max; }
CommonPropertyHandle const& fixed_length_data_matrix_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.data_matrix.range.max; }
CommonPropertyHandle const& fixed_length_aztec_code_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.aztec_code.range.max; }
CommonPropertyHandle const& fixed_length_qr_code_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.qr_code.range.max; }
CommonPropertyHandle const& fixed_length_maxi_code_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.maxi_code.range.max; }
CommonPropertyHandle const& fixed_length_pdf417_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.pdf417.range.max; }
CommonPropertyHandle const& fixed_length_micro_pdf417_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.micro_pdf417.range.max; }
CommonPropertyHandle const& fixed_length_chinese_sensible_code_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.chinese_sensible_code.range.max; }
CommonPropertyHandle const& fixed_length_codablock_f_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.codablock_f.range.max; }
CommonPropertyHandle const& fixed_length_ocrb_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.ocrb.range.max; }
CommonPropertyHandle const& fixed_length_ocra_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.ocra.range.max; }
CommonPropertyHandle const& fixed_length_ms_gothic_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.ms_gothic.range.max; }
CommonPropertyHandle const& fixed_length_ms_mincho_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.ms_mincho.range.max; }
CommonPropertyHandle const& fixed_length_e13b_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.e13b.range.max; }
CommonPropertyHandle const& fixed_length_dot_code_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.dot_code.range.max; }
CommonPropertyHandle const& fixed_length_dynamic_font_range_max(CommonPropertyHandle& r) { return T(r).fixed_length.dynamic_font.range.max; }
CommonPropertyHandle const& fixed_length_iata_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.iata.range.min; }
CommonPropertyHandle const& fixed_length_msi_plessey_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.msi_plessey.range.min; }
CommonPropertyHandle const& fixed_length_telepen_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.telepen.range.min; }
CommonPropertyHandle const& fixed_length_uk_plessey_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.uk_plessey.range.min; }
CommonPropertyHandle const& fixed_length_code128_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.code128.range.min; }
CommonPropertyHandle const& fixed_length_gs1_128_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.gs1_128.range.min; }
CommonPropertyHandle const& fixed_length_code93_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.code93.range.min; }
CommonPropertyHandle const& fixed_length_code11_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.code11.range.min; }
CommonPropertyHandle const& fixed_length_gs1_databar_expanded_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.gs1_databar_expanded.range.min; }
CommonPropertyHandle const& fixed_length_composite_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.composite.range.min; }
CommonPropertyHandle const& fixed_length_data_matrix_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.data_matrix.range.min; }
CommonPropertyHandle const& fixed_length_aztec_code_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.aztec_code.range.min; }
CommonPropertyHandle const& fixed_length_qr_code_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.qr_code.range.min; }
CommonPropertyHandle const& fixed_length_maxi_code_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.maxi_code.range.min; }
CommonPropertyHandle const& fixed_length_pdf417_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.pdf417.range.min; }
CommonPropertyHandle const& fixed_length_micro_pdf417_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.micro_pdf417.range.min; }
CommonPropertyHandle const& fixed_length_chinese_sensible_code_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.chinese_sensible_code.range.min; }
CommonPropertyHandle const& fixed_length_codablock_f_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.codablock_f.range.min; }
CommonPropertyHandle const& fixed_length_ocrb_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.ocrb.range.min; }
CommonPropertyHandle const& fixed_length_ocra_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.ocra.range.min; }
CommonPropertyHandle const& fixed_length_ms_gothic_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.ms_gothic.range.min; }
CommonPropertyHandle const& fixed_length_ms_mincho_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.ms_mincho.range.min; }
CommonPropertyHandle const& fixed_length_e13b_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.e13b.range.min; }
CommonPropertyHandle const& fixed_length_dot_code_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.dot_code.range.min; }
CommonPropertyHandle const& fixed_length_dynamic_font_range_min(CommonPropertyHandle& r) { return T(r).fixed_length.dynamic_font.range.min; }
CommonPropertyHandle const& trigger_auto_detection_detection_mode(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.detection_mode; }
CommonPropertyHandle const& detail_of_decoder_code_search_mode(CommonPropertyHandle& r) { return T(r).detail_of_decoder.code_search_mode; }
CommonPropertyHandle const& detail_of_decoder_single_line_direction(CommonPropertyHandle& r) { return T(r).detail_of_decoder.single_line_direction; }
CommonPropertyHandle const& trigger_delay_time(CommonPropertyHandle& r) { return T(r).trigger.delay_time; }
CommonPropertyHandle const& detail_of_decoder_search_margin_top(CommonPropertyHandle& r) { return T(r).detail_of_decoder.search_margin.top; }
CommonPropertyHandle const& detail_of_decoder_search_margin_right(CommonPropertyHandle& r) { return T(r).detail_of_decoder.search_margin.right; }
CommonPropertyHandle const& detail_of_decoder_search_margin_bottom(CommonPropertyHandle& r) { return T(r).detail_of_decoder.search_margin.bottom; }
CommonPropertyHandle const& detail_of_decoder_search_margin_left(CommonPropertyHandle& r) { return T(r).detail_of_decoder.search_margin.left; }
CommonPropertyHandle const& readable_medium_collective_reading_symbol_region_check(CommonPropertyHandle& r) { return T(r).readable_medium.collective_reading.symbol_region_check; }
CommonPropertyHandle const& menu_code_type_1d_enable_int_trigger(CommonPropertyHandle& r) { return T(r).menu_code.type_1d.enable.int_trigger; }
CommonPropertyHandle const& menu_code_type_1d_enable_ext_trigger(CommonPropertyHandle& r) { return T(r).menu_code.type_1d.enable.ext_trigger; }
CommonPropertyHandle const& menu_code_type_1d_enable_soft_trigger(CommonPropertyHandle& r) { return T(r).menu_code.type_1d.enable.soft_trigger; }
CommonPropertyHandle const& read_planet(CommonPropertyHandle& r) { return T(r).read.planet; }
CommonPropertyHandle const& read_uk_postal_customer_code(CommonPropertyHandle& r) { return T(r).read.uk_postal_customer_code; }
CommonPropertyHandle const& code_codabar_check_digit_7dr_character_table(CommonPropertyHandle& r) { return T(r).code.codabar.check_digit_7dr_character_table; }
CommonPropertyHandle const& code_codabar_check_digit_7dsr_character_table(CommonPropertyHandle& r) { return T(r).code.codabar.check_digit_7dsr_character_table; }
CommonPropertyHandle const& code_codabar_check_digit_9dr_character_table(CommonPropertyHandle& r) { return T(r).code.codabar.check_digit_9dr_character_table; }
CommonPropertyHandle const& code_codabar_check_digit_9dsr_character_table(CommonPropertyHandle& r) { return T(r).code.codabar.check_digit_9dsr_character_table; }
CommonPropertyHandle const& read_uk_postal_mail_mark(CommonPropertyHandle& r) { return T(r).read.uk_postal_mail_mark; }
CommonPropertyHandle const& code_gs1_databar_enable_protection_for_upc_a(CommonPropertyHandle& r) { return T(r).code.gs1_databar.enable_protection_for_upc_a; }
CommonPropertyHandle const& menu_code_type_1d_trigger_required(CommonPropertyHandle& r) { return T(r).menu_code.type_1d.trigger_required; }
CommonPropertyHandle const& read_machine_readable_passports(CommonPropertyHandle& r) { return T(r).read.machine_readable_passports; }
CommonPropertyHandle const& read_machine_readable_visas_a(CommonPropertyHandle& r) { return T(r).read.machine_readable_visas_a; }
CommonPropertyHandle const& read_machine_readable_visas_b(CommonPropertyHandle& r) { return T(r).read.machine_readable_visas_b; }
CommonPropertyHandle const& read_official_travel_documents1(CommonPropertyHandle& r) { return T(r).read.official_travel_documents1; }
CommonPropertyHandle const& read_official_travel_documents2(CommonPropertyHandle& r) { return T(r).read.official_travel_documents2; }
CommonPropertyHandle const& read_isbn(CommonPropertyHandle& r) { return T(r).read.isbn; }
CommonPropertyHandle const& read_japan_book_kind_and_price(CommonPropertyHandle& r) { return T(r).read.japan_book_kind_and_price; }
CommonPropertyHandle const& data_edit_programming_free_line_ocr_enable(CommonPropertyHandle& r) { return T(r).data_edit_programming.free_line_ocr.enable; }
CommonPropertyHandle const& data_edit_programming_free_line_ocr_fixed_length_range_max(CommonPropertyHandle& r) { return T(r).data_edit_programming.free_line_ocr.fixed_length.range.max; }
CommonPropertyHandle const& data_edit_programming_free_line_ocr_fixed_length_range_min(CommonPropertyHandle& r) { return T(r).data_edit_programming.free_line_ocr.fixed_length.range.min; }
CommonPropertyHandle const& read_japan_drivers_license(CommonPropertyHandle& r) { return T(r).read.japan_drivers_license; }
CommonPropertyHandle const& read_japan_my_number(CommonPropertyHandle& r) { return T(r).read.japan_my_number; }
CommonPropertyHandle const& trigger_auto_detection_auto_trigger_mode(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.auto_trigger_mode; }
CommonPropertyHandle const& trigger_auto_detection_operation_mode_of_presentation(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.operation_mode_of_presentation; }
CommonPropertyHandle const& readable_medium_positive_and_negative_codes_all_1d_and_composite_codes(CommonPropertyHandle& r) { return T(r).readable_medium.positive_and_negative_codes.all_1d_and_composite_codes; }
CommonPropertyHandle const& readable_medium_positive_and_negative_codes_pdf_417(CommonPropertyHandle& r) { return T(r).readable_medium.positive_and_negative_codes.pdf_417; }
CommonPropertyHandle const& readable_medium_positive_and_negative_codes_qr_code(CommonPropertyHandle& r) { return T(r).readable_medium.positive_and_negative_codes.qr_code; }
CommonPropertyHandle const& readable_medium_positive_and_negative_codes_data_matrix(CommonPropertyHandle& r) { return T(r).readable_medium.positive_and_negative_codes.data_matrix; }
CommonPropertyHandle const& string_ignore_eci_protocol_enable(CommonPropertyHandle& r) { return T(r).string.ignore_eci_protocol.enable; }
CommonPropertyHandle const& data_edit_programming_free_line_ocr_font(CommonPropertyHandle& r) { return T(r).data_edit_programming.free_line_ocr.font; }
CommonPropertyHandle const& detail_of_decoder_search_step(CommonPropertyHandle& r) { return T(r).detail_of_decoder.search_step; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_wpc(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.wpc; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_code39(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.code39; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_codabar(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.codabar; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_industrial2of5(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.industrial2of5; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_interleaved2of5(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.interleaved2of5; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_scode(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.scode; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_code128(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.code128; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_code93(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.code93; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_iata(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.iata; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_msi_plessey(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.msi_plessey; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_uk_plessey(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.uk_plessey; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_telepen(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.telepen; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_code11(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.code11; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_matrix2of5(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.matrix2of5; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_chinese_post_matrix2of5(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.chinese_post_matrix2of5; }
CommonPropertyHandle const& detail_of_decoder_smart_quiet_zone_check_korean_postal_authority(CommonPropertyHandle& r) { return T(r).detail_of_decoder.smart_quiet_zone_check.korean_postal_authority; }
CommonPropertyHandle const& detail_of_decoder_barcode_decode_mode(CommonPropertyHandle& r) { return T(r).detail_of_decoder.barcode_decode_mode; }
CommonPropertyHandle const& shooting_for_photograph_brightness_adjusting_area_x_s(CommonPropertyHandle& r) { return T(r).shooting.for_photograph.brightness_adjusting.area.x_s; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_on_screen_brightness_adjusting_area_x_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_on_screen.brightness_adjusting.area.x_s; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_without_flicker_brightness_adjusting_area_x_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_without_flicker.brightness_adjusting.area.x_s; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_flicker_brightness_adjusting_area_x_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_flicker.brightness_adjusting.area.x_s; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_on_screen_brightness_adjusting_area_x_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_on_screen.brightness_adjusting.area.x_s; }
CommonPropertyHandle const& shooting_for_decoding_without_lighting_brightness_adjusting_area_x_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_without_lighting.brightness_adjusting.area.x_s; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_on_screen_brightness_adjusting_area_x_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_on_screen.brightness_adjusting.area.x_s; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_flicker_brightness_adjusting_area_x_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_flicker.brightness_adjusting.area.x_s; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_lighting_brightness_adjusting_area_x_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_lighting.brightness_adjusting.area.x_s; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_including_ocr_brightness_adjusting_area_x_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_including_ocr.brightness_adjusting.area.x_s; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_including_ocr_brightness_adjusting_area_x_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_including_ocr.brightness_adjusting.area.x_s; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_including_ocr_brightness_adjusting_area_x_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_including_ocr.brightness_adjusting.area.x_s; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_light_brightness_adjusting_area_x_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_light.brightness_adjusting.area.x_s; }
CommonPropertyHandle const& shooting_for_photograph_brightness_adjusting_area_y_s(CommonPropertyHandle& r) { return T(r).shooting.for_photograph.brightness_adjusting.area.y_s; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_on_screen_brightness_adjusting_area_y_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_on_screen.brightness_adjusting.area.y_s; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_without_flicker_brightness_adjusting_area_y_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_without_flicker.brightness_adjusting.area.y_s; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_flicker_brightness_adjusting_area_y_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_flicker.brightness_adjusting.area.y_s; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_on_screen_brightness_adjusting_area_y_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_on_screen.brightness_adjusting.area.y_s; }
CommonPropertyHandle const& shooting_for_decoding_without_lighting_brightness_adjusting_area_y_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_without_lighting.brightness_adjusting.area.y_s; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_on_screen_brightness_adjusting_area_y_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_on_screen.brightness_adjusting.area.y_s; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_flicker_brightness_adjusting_area_y_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_flicker.brightness_adjusting.area.y_s; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_lighting_brightness_adjusting_area_y_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_lighting.brightness_adjusting.area.y_s; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_including_ocr_brightness_adjusting_area_y_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_including_ocr.brightness_adjusting.area.y_s; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_including_ocr_brightness_adjusting_area_y_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_including_ocr.brightness_adjusting.area.y_s; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_including_ocr_brightness_adjusting_area_y_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_including_ocr.brightness_adjusting.area.y_s; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_light_brightness_adjusting_area_y_s(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_light.brightness_adjusting.area.y_s; }
CommonPropertyHandle const& shooting_for_photograph_brightness_adjusting_area_x_e(CommonPropertyHandle& r) { return T(r).shooting.for_photograph.brightness_adjusting.area.x_e; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_on_screen_brightness_adjusting_area_x_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_on_screen.brightness_adjusting.area.x_e; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_without_flicker_brightness_adjusting_area_x_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_without_flicker.brightness_adjusting.area.x_e; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_flicker_brightness_adjusting_area_x_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_flicker.brightness_adjusting.area.x_e; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_on_screen_brightness_adjusting_area_x_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_on_screen.brightness_adjusting.area.x_e; }
CommonPropertyHandle const& shooting_for_decoding_without_lighting_brightness_adjusting_area_x_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_without_lighting.brightness_adjusting.area.x_e; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_on_screen_brightness_adjusting_area_x_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_on_screen.brightness_adjusting.area.x_e; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_flicker_brightness_adjusting_area_x_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_flicker.brightness_adjusting.area.x_e; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_lighting_brightness_adjusting_area_x_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_lighting.brightness_adjusting.area.x_e; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_including_ocr_brightness_adjusting_area_x_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_including_ocr.brightness_adjusting.area.x_e; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_including_ocr_brightness_adjusting_area_x_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_including_ocr.brightness_adjusting.area.x_e; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_including_ocr_brightness_adjusting_area_x_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_including_ocr.brightness_adjusting.area.x_e; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_light_brightness_adjusting_area_x_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_light.brightness_adjusting.area.x_e; }
CommonPropertyHandle const& shooting_for_photograph_brightness_adjusting_area_y_e(CommonPropertyHandle& r) { return T(r).shooting.for_photograph.brightness_adjusting.area.y_e; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_on_screen_brightness_adjusting_area_y_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_on_screen.brightness_adjusting.area.y_e; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_without_flicker_brightness_adjusting_area_y_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_without_flicker.brightness_adjusting.area.y_e; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_flicker_brightness_adjusting_area_y_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_flicker.brightness_adjusting.area.y_e; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_on_screen_brightness_adjusting_area_y_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_on_screen.brightness_adjusting.area.y_e; }
CommonPropertyHandle const& shooting_for_decoding_without_lighting_brightness_adjusting_area_y_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_without_lighting.brightness_adjusting.area.y_e; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_on_screen_brightness_adjusting_area_y_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_on_screen.brightness_adjusting.area.y_e; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_flicker_brightness_adjusting_area_y_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_flicker.brightness_adjusting.area.y_e; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_lighting_brightness_adjusting_area_y_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_lighting.brightness_adjusting.area.y_e; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_including_ocr_brightness_adjusting_area_y_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_including_ocr.brightness_adjusting.area.y_e; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_including_ocr_brightness_adjusting_area_y_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_including_ocr.brightness_adjusting.area.y_e; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_including_ocr_brightness_adjusting_area_y_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_including_ocr.brightness_adjusting.area.y_e; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_light_brightness_adjusting_area_y_e(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_light.brightness_adjusting.area.y_e; }
CommonPropertyHandle const& shooting_for_photograph_brightness_adjusting_area_enable(CommonPropertyHandle& r) { return T(r).shooting.for_photograph.brightness_adjusting.area.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_on_screen_brightness_adjusting_area_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_on_screen.brightness_adjusting.area.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_without_flicker_brightness_adjusting_area_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_without_flicker.brightness_adjusting.area.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_flicker_brightness_adjusting_area_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_flicker.brightness_adjusting.area.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_on_screen_brightness_adjusting_area_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_on_screen.brightness_adjusting.area.enable; }
CommonPropertyHandle const& shooting_for_decoding_without_lighting_brightness_adjusting_area_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_without_lighting.brightness_adjusting.area.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_on_screen_brightness_adjusting_area_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_on_screen.brightness_adjusting.area.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_flicker_brightness_adjusting_area_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_flicker.brightness_adjusting.area.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_lighting_brightness_adjusting_area_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_lighting.brightness_adjusting.area.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_including_ocr_brightness_adjusting_area_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_including_ocr.brightness_adjusting.area.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_including_ocr_brightness_adjusting_area_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_including_ocr.brightness_adjusting.area.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_including_ocr_brightness_adjusting_area_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_including_ocr.brightness_adjusting.area.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_light_brightness_adjusting_area_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_light.brightness_adjusting.area.enable; }
CommonPropertyHandle const& trigger_manual_central_reading_center_direction_mode(CommonPropertyHandle& r) { return T(r).trigger.manual.central_reading.center_direction_mode; }
CommonPropertyHandle const& detail_of_decoder_filters_black_bold_enable(CommonPropertyHandle& r) { return T(r).detail_of_decoder.filters.black_bold.enable; }
CommonPropertyHandle const& detail_of_decoder_filters_black_bold_priority(CommonPropertyHandle& r) { return T(r).detail_of_decoder.filters.black_bold.priority; }
CommonPropertyHandle const& detail_of_decoder_filters_black_bold_diameter_x(CommonPropertyHandle& r) { return T(r).detail_of_decoder.filters.black_bold.diameter_x; }
CommonPropertyHandle const& detail_of_decoder_filters_black_bold_diameter_y(CommonPropertyHandle& r) { return T(r).detail_of_decoder.filters.black_bold.diameter_y; }
CommonPropertyHandle const& detail_of_decoder_filters_white_bold_enable(CommonPropertyHandle& r) { return T(r).detail_of_decoder.filters.white_bold.enable; }
CommonPropertyHandle const& detail_of_decoder_filters_white_bold_priority(CommonPropertyHandle& r) { return T(r).detail_of_decoder.filters.white_bold.priority; }
CommonPropertyHandle const& detail_of_decoder_filters_white_bold_diameter_x(CommonPropertyHandle& r) { return T(r).detail_of_decoder.filters.white_bold.diameter_x; }
CommonPropertyHandle const& detail_of_decoder_filters_white_bold_diameter_y(CommonPropertyHandle& r) { return T(r).detail_of_decoder.filters.white_bold.diameter_y; }
CommonPropertyHandle const& detail_of_decoder_filters_moving_average_enable(CommonPropertyHandle& r) { return T(r).detail_of_decoder.filters.moving_average.enable; }
CommonPropertyHandle const& detail_of_decoder_filters_moving_average_priority(CommonPropertyHandle& r) { return T(r).detail_of_decoder.filters.moving_average.priority; }
CommonPropertyHandle const& detail_of_decoder_filters_moving_average_diameter_x(CommonPropertyHandle& r) { return T(r).detail_of_decoder.filters.moving_average.diameter_x; }
CommonPropertyHandle const& detail_of_decoder_filters_moving_average_diameter_y(CommonPropertyHandle& r) { return T(r).detail_of_decoder.filters.moving_average.diameter_y; }
CommonPropertyHandle const& trigger_manual_central_reading_center_reading_x_width(CommonPropertyHandle& r) { return T(r).trigger.manual.central_reading.center_reading_x_width; }
CommonPropertyHandle const& trigger_manual_central_reading_center_reading_y_width(CommonPropertyHandle& r) { return T(r).trigger.manual.central_reading.center_reading_y_width; }
CommonPropertyHandle const& detail_of_decoder_enable_high_resolution_barcode_decoding(CommonPropertyHandle& r) { return T(r).detail_of_decoder.enable_high_resolution_barcode_decoding; }
CommonPropertyHandle const& code_ocr_inserting_space(CommonPropertyHandle& r) { return T(r).code.ocr.inserting_space; }
CommonPropertyHandle const& read_ocrb(CommonPropertyHandle& r) { return T(r).read.ocrb; }
CommonPropertyHandle const& read_ocra(CommonPropertyHandle& r) { return T(r).read.ocra; }
CommonPropertyHandle const& read_ms_gothic(CommonPropertyHandle& r) { return T(r).read.ms_gothic; }
CommonPropertyHandle const& read_ms_mincho(CommonPropertyHandle& r) { return T(r).read.ms_mincho; }
CommonPropertyHandle const& read_japan_street_address_code(CommonPropertyHandle& r) { return T(r).read.japan_street_address_code; }
CommonPropertyHandle const& code_ocr_upside_down(CommonPropertyHandle& r) { return T(r).code.ocr.upside_down; }
CommonPropertyHandle const& read_e13b(CommonPropertyHandle& r) { return T(r).read.e13b; }
CommonPropertyHandle const& read_payment_handling_ocr(CommonPropertyHandle& r) { return T(r).read.payment_handling_ocr; }
CommonPropertyHandle const& read_dynamic_font(CommonPropertyHandle& r) { return T(r).read.dynamic_font; }
CommonPropertyHandle const& trigger_manual_multiple_option_mode(CommonPropertyHandle& r) { return T(r).trigger.manual.multiple.option_mode; }
CommonPropertyHandle const& minor_adjustment_decoding_decoding_time_out_margin(CommonPropertyHandle& r) { return T(r).minor_adjustment.decoding.decoding_time_out_margin; }
CommonPropertyHandle const& trigger_manual_multiple_finish_when_maximum_number(CommonPropertyHandle& r) { return T(r).trigger.manual.multiple.finish_when_maximum_number; }
CommonPropertyHandle const& read_ocrg2_1(CommonPropertyHandle& r) { return T(r).read.ocrg2_1; }
CommonPropertyHandle const& read_ocrg2_2(CommonPropertyHandle& r) { return T(r).read.ocrg2_2; }
CommonPropertyHandle const& read_ocrg2_3(CommonPropertyHandle& r) { return T(r).read.ocrg2_3; }
CommonPropertyHandle const& read_ocrg2_4(CommonPropertyHandle& r) { return T(r).read.ocrg2_4; }
CommonPropertyHandle const& read_ocrg2_date(CommonPropertyHandle& r) { return T(r).read.ocrg2_date; }
CommonPropertyHandle const& read_ocrg2_dot_date(CommonPropertyHandle& r) { return T(r).read.ocrg2_dot_date; }
CommonPropertyHandle const& read_ocrg2_delivery_slips(CommonPropertyHandle& r) { return T(r).read.ocrg2_delivery_slips; }
CommonPropertyHandle const& read_win_product_key(CommonPropertyHandle& r) { return T(r).read.win_product_key; }
CommonPropertyHandle const& code_ocr_date_format_readable_separator_other(CommonPropertyHandle& r) { return T(r).code.ocr.date_format.readable_separator.other; }
CommonPropertyHandle const& code_ocr_date_format_date_separator(CommonPropertyHandle& r) { return T(r).code.ocr.date_format.date_separator; }
CommonPropertyHandle const& code_ocr_date_format_date_order(CommonPropertyHandle& r) { return T(r).code.ocr.date_format.date_order; }
CommonPropertyHandle const& code_ocrg2_ocrg2_1_is_dot(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_1.is_dot; }
CommonPropertyHandle const& code_ocrg2_ocrg2_1_fast_mode(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_1.fast_mode; }
CommonPropertyHandle const& code_ocrg2_ocrg2_1_reverse(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_1.reverse; }
CommonPropertyHandle const& code_ocrg2_ocrg2_1_both_directions(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_1.both_directions; }
CommonPropertyHandle const& code_ocrg2_ocrg2_1_both_positive_negative(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_1.both_positive_negative; }
CommonPropertyHandle const& code_ocrg2_ocrg2_2_is_dot(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_2.is_dot; }
CommonPropertyHandle const& code_ocrg2_ocrg2_2_fast_mode(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_2.fast_mode; }
CommonPropertyHandle const& code_ocrg2_ocrg2_3_is_dot(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_3.is_dot; }
CommonPropertyHandle const& code_ocrg2_ocrg2_3_fast_mode(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_3.fast_mode; }
CommonPropertyHandle const& code_ocrg2_ocrg2_4_is_dot(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_4.is_dot; }
CommonPropertyHandle const& code_ocrg2_ocrg2_4_fast_mode(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_4.fast_mode; }
CommonPropertyHandle const& code_ocrg2_ocrg2_2_reverse(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_2.reverse; }
CommonPropertyHandle const& code_ocrg2_ocrg2_2_both_directions(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_2.both_directions; }
CommonPropertyHandle const& code_ocrg2_ocrg2_3_reverse(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_3.reverse; }
CommonPropertyHandle const& code_ocrg2_ocrg2_3_both_directions(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_3.both_directions; }
CommonPropertyHandle const& code_ocrg2_ocrg2_4_reverse(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_4.reverse; }
CommonPropertyHandle const& code_ocrg2_ocrg2_4_both_directions(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_4.both_directions; }
CommonPropertyHandle const& code_ocrg2_ocrg2_2_both_positive_negative(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_2.both_positive_negative; }
CommonPropertyHandle const& code_ocrg2_ocrg2_3_both_positive_negative(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_3.both_positive_negative; }
CommonPropertyHandle const& code_ocrg2_ocrg2_4_both_positive_negative(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_4.both_positive_negative; }
CommonPropertyHandle const& code_ocrg2_ocrg2_date_is_dot(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_date.is_dot; }
CommonPropertyHandle const& code_ocrg2_ocrg2_date_fast_mode(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_date.fast_mode; }
CommonPropertyHandle const& code_ocrg2_ocrg2_dot_date_is_dot(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_dot_date.is_dot; }
CommonPropertyHandle const& code_ocrg2_ocrg2_dot_date_fast_mode(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_dot_date.fast_mode; }
CommonPropertyHandle const& code_ocrg2_ocrg2_date_reverse(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_date.reverse; }
CommonPropertyHandle const& code_ocrg2_ocrg2_date_both_directions(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_date.both_directions; }
CommonPropertyHandle const& code_ocrg2_ocrg2_dot_date_reverse(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_dot_date.reverse; }
CommonPropertyHandle const& code_ocrg2_ocrg2_dot_date_both_directions(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_dot_date.both_directions; }
CommonPropertyHandle const& code_ocrg2_ocrg2_date_both_positive_negative(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_date.both_positive_negative; }
CommonPropertyHandle const& code_ocrg2_ocrg2_dot_date_both_positive_negative(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_dot_date.both_positive_negative; }
CommonPropertyHandle const& code_ocrg2_ocrg2_delivery_slips_is_dot(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_delivery_slips.is_dot; }
CommonPropertyHandle const& code_ocrg2_ocrg2_delivery_slips_fast_mode(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_delivery_slips.fast_mode; }
CommonPropertyHandle const& code_ocrg2_ocrg2_delivery_slips_reverse(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_delivery_slips.reverse; }
CommonPropertyHandle const& code_ocrg2_ocrg2_delivery_slips_both_directions(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_delivery_slips.both_directions; }
CommonPropertyHandle const& code_ocrg2_ocrg2_delivery_slips_both_positive_negative(CommonPropertyHandle& r) { return T(r).code.ocrg2.ocrg2_delivery_slips.both_positive_negative; }
CommonPropertyHandle const& trigger_manual_toggle_scan_enable(CommonPropertyHandle& r) { return T(r).trigger.manual.toggle_scan.enable; }
CommonPropertyHandle const& trigger_capture_decode_parallel(CommonPropertyHandle& r) { return T(r).trigger.capture_decode_parallel; }
CommonPropertyHandle const& indicator_led_good_read_invert(CommonPropertyHandle& r) { return T(r).indicator.led.good_read.invert; }
CommonPropertyHandle const& shooting_for_photograph_amplifier_enable(CommonPropertyHandle& r) { return T(r).shooting.for_photograph.amplifier.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_on_screen_amplifier_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_on_screen.amplifier.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_without_flicker_amplifier_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_without_flicker.amplifier.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_flicker_amplifier_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_flicker.amplifier.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_on_screen_amplifier_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_on_screen.amplifier.enable; }
CommonPropertyHandle const& shooting_for_decoding_without_lighting_amplifier_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_without_lighting.amplifier.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_on_screen_amplifier_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_on_screen.amplifier.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_flicker_amplifier_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_flicker.amplifier.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_lighting_amplifier_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_lighting.amplifier.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_including_ocr_amplifier_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_including_ocr.amplifier.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_including_ocr_amplifier_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_including_ocr.amplifier.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_including_ocr_amplifier_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_including_ocr.amplifier.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_light_amplifier_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_light.amplifier.enable; }
CommonPropertyHandle const& lighting_timing_aimer_light_at_wake_up(CommonPropertyHandle& r) { return T(r).lighting.timing.aimer_light.at_wake_up; }
CommonPropertyHandle const& trigger_auto_detection_singleline_scan_time(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.singleline_scan_time; }
CommonPropertyHandle const& interface_usb_hid_transfer_interval_time(CommonPropertyHandle& r) { return T(r).interface.usb_hid.transfer_interval.time; }
CommonPropertyHandle const& shooting_for_photograph_windowing_enable(CommonPropertyHandle& r) { return T(r).shooting.for_photograph.windowing.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_on_screen_windowing_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_on_screen.windowing.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_without_flicker_windowing_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_without_flicker.windowing.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_flicker_windowing_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_flicker.windowing.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_on_screen_windowing_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_on_screen.windowing.enable; }
CommonPropertyHandle const& shooting_for_decoding_without_lighting_windowing_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_without_lighting.windowing.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_on_screen_windowing_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_on_screen.windowing.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_flicker_windowing_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_flicker.windowing.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_without_lighting_windowing_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_without_lighting.windowing.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_symbol_including_ocr_windowing_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_symbol_including_ocr.windowing.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_moving_symbol_including_ocr_windowing_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_moving_symbol_including_ocr.windowing.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_including_ocr_windowing_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_including_ocr.windowing.enable; }
CommonPropertyHandle const& shooting_for_decoding_a_fast_moving_symbol_without_light_windowing_enable(CommonPropertyHandle& r) { return T(r).shooting.for_decoding_a_fast_moving_symbol_without_light.windowing.enable; }
CommonPropertyHandle const& indicator_buzzer_read_timeout_enable(CommonPropertyHandle& r) { return T(r).indicator.buzzer.read_timeout.enable; }
CommonPropertyHandle const& trigger_scan_enable(CommonPropertyHandle& r) { return T(r).trigger.scan_enable; }
CommonPropertyHandle const& power_management_standby_mode_state_type(CommonPropertyHandle& r) { return T(r).power_management.standby_mode.state_type; }
CommonPropertyHandle const& power_management_low_power_mode_adjust_transition_time_zero(CommonPropertyHandle& r) { return T(r).power_management.low_power_mode.adjust_transition_time_zero; }
CommonPropertyHandle const& indicator_vibrator_good_read_enable(CommonPropertyHandle& r) { return T(r).indicator.vibrator.good_read.enable; }
CommonPropertyHandle const& indicator_vibrator_good_read_time(CommonPropertyHandle& r) { return T(r).indicator.vibrator.good_read.time; }
CommonPropertyHandle const& indicator_vibrator_strength(CommonPropertyHandle& r) { return T(r).indicator.vibrator.strength; }
CommonPropertyHandle const& indicator_vibrator_startup_enable(CommonPropertyHandle& r) { return T(r).indicator.vibrator.startup.enable; }
CommonPropertyHandle const& indicator_buzzer_menu_setting_enable(CommonPropertyHandle& r) { return T(r).indicator.buzzer.menu_setting.enable; }
CommonPropertyHandle const& indicator_vibrator_menu_setting_enable(CommonPropertyHandle& r) { return T(r).indicator.vibrator.menu_setting.enable; }
CommonPropertyHandle const& readable_medium_struct_append_enable(CommonPropertyHandle& r) { return T(r).readable_medium.struct_append.enable; }
CommonPropertyHandle const& trigger_auto_detection_sleep_mode_transition_time(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.sleep_mode.transition_time; }
CommonPropertyHandle const& indicator_buzzer_intermediate_enable(CommonPropertyHandle& r) { return T(r).indicator.buzzer.intermediate.enable; }
CommonPropertyHandle const& data_edit_programming_memory1_enable(CommonPropertyHandle& r) { return T(r).data_edit_programming.memory1.enable; }
CommonPropertyHandle const& data_edit_programming_memory2_enable(CommonPropertyHandle& r) { return T(r).data_edit_programming.memory2.enable; }
CommonPropertyHandle const& data_edit_programming_memory3_enable(CommonPropertyHandle& r) { return T(r).data_edit_programming.memory3.enable; }
CommonPropertyHandle const& data_edit_programming_memory4_enable(CommonPropertyHandle& r) { return T(r).data_edit_programming.memory4.enable; }
CommonPropertyHandle const& indicator_vibrator_intermediate_enable(CommonPropertyHandle& r) { return T(r).indicator.vibrator.intermediate.enable; }
CommonPropertyHandle const& code_japanese_postal_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.japanese_postal.transmit_check_digit; }
CommonPropertyHandle const& code_japanese_postal_delimiter_character(CommonPropertyHandle& r) { return T(r).code.japanese_postal.delimiter.character; }
CommonPropertyHandle const& code_japanese_postal_delimiter_style(CommonPropertyHandle& r) { return T(r).code.japanese_postal.delimiter.style; }
CommonPropertyHandle const& code_planet_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.planet.transmit_check_digit; }
CommonPropertyHandle const& code_planet_delimiter_character(CommonPropertyHandle& r) { return T(r).code.planet.delimiter.character; }
CommonPropertyHandle const& code_planet_delimiter_style(CommonPropertyHandle& r) { return T(r).code.planet.delimiter.style; }
CommonPropertyHandle const& code_postnet_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.postnet.transmit_check_digit; }
CommonPropertyHandle const& code_postnet_delimiter_character(CommonPropertyHandle& r) { return T(r).code.postnet.delimiter.character; }
CommonPropertyHandle const& code_postnet_delimiter_style(CommonPropertyHandle& r) { return T(r).code.postnet.delimiter.style; }
CommonPropertyHandle const& code_uk_postal_customer_code_transmit_check_digit(CommonPropertyHandle& r) { return T(r).code.uk_postal_customer_code.transmit_check_digit; }
CommonPropertyHandle const& code_uk_postal_customer_code_delimiter_character(CommonPropertyHandle& r) { return T(r).code.uk_postal_customer_code.delimiter.character; }
CommonPropertyHandle const& code_uk_postal_customer_code_delimiter_style(CommonPropertyHandle& r) { return T(r).code.uk_postal_customer_code.delimiter.style; }
CommonPropertyHandle const& code_australian_postal_transmit_redundant_symbol(CommonPropertyHandle& r) { return T(r).code.australian_postal.transmit_redundant_symbol; }
CommonPropertyHandle const& code_australian_postal_delimiter_character(CommonPropertyHandle& r) { return T(r).code.australian_postal.delimiter.character; }
CommonPropertyHandle const& code_australian_postal_delimiter_style(CommonPropertyHandle& r) { return T(r).code.australian_postal.delimiter.style; }
CommonPropertyHandle const& code_australian_postal_transmit_raw_data(CommonPropertyHandle& r) { return T(r).code.australian_postal.transmit_raw_data; }
CommonPropertyHandle const& code_australian_postal_output_format(CommonPropertyHandle& r) { return T(r).code.australian_postal.output_format; }
CommonPropertyHandle const& code_netherlands_kix_delimiter_character(CommonPropertyHandle& r) { return T(r).code.netherlands_kix.delimiter.character; }
CommonPropertyHandle const& code_netherlands_kix_delimiter_style(CommonPropertyHandle& r) { return T(r).code.netherlands_kix.delimiter.style; }
CommonPropertyHandle const& code_intelligent_mail_barcode_delimiter_character(CommonPropertyHandle& r) { return T(r).code.intelligent_mail_barcode.delimiter.character; }
CommonPropertyHandle const& code_intelligent_mail_barcode_delimiter_style(CommonPropertyHandle& r) { return T(r).code.intelligent_mail_barcode.delimiter.style; }
CommonPropertyHandle const& trigger_auto_detection_sequence_parameter_reading_trial_number(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.sequence_parameter.reading_trial_number; }
CommonPropertyHandle const& indicator_led_startup_enable(CommonPropertyHandle& r) { return T(r).indicator.led.startup.enable; }
CommonPropertyHandle const& emergency_recovery_trigger_hold_time(CommonPropertyHandle& r) { return T(r).emergency_recovery.trigger_hold_time; }
CommonPropertyHandle const& trigger_video_mode_enable(CommonPropertyHandle& r) { return T(r).trigger.video_mode.enable; }
CommonPropertyHandle const& trigger_video_mode_stream_enable(CommonPropertyHandle& r) { return T(r).trigger.video_mode.stream_enable; }
CommonPropertyHandle const& factory_automation_zarn_decode_data_enable(CommonPropertyHandle& r) { return T(r).factory_automation.zarn_decode_data_enable; }
CommonPropertyHandle const& indicator_buzzer_repetition_count(CommonPropertyHandle& r) { return T(r).indicator.buzzer.repetition.count; }
CommonPropertyHandle const& indicator_buzzer_repetition_mute_time(CommonPropertyHandle& r) { return T(r).indicator.buzzer.repetition.mute_time; }
CommonPropertyHandle const& interface_usb_com_win10_ms_driver_enable(CommonPropertyHandle& r) { return T(r).interface.usb_com.win10_ms_driver.enable; }
CommonPropertyHandle const& power_management_usb_suspend_enable(CommonPropertyHandle& r) { return T(r).power_management.usb_suspend.enable; }
CommonPropertyHandle const& power_management_usb_suspend_remote_wakeup(CommonPropertyHandle& r) { return T(r).power_management.usb_suspend.remote_wakeup; }
CommonPropertyHandle const& interface_usb_com_port_number_fix_enable(CommonPropertyHandle& r) { return T(r).interface.usb_com.port_number_fix.enable; }
CommonPropertyHandle const& watch_dog_reset_by_exception(CommonPropertyHandle& r) { return T(r).watch_dog.reset_by_exception; }
CommonPropertyHandle const& trigger_enable(CommonPropertyHandle& r) { return T(r).trigger.enable; }
CommonPropertyHandle const& string_add_common_command_response(CommonPropertyHandle& r) { return T(r).string.add_common.command_response; }
CommonPropertyHandle const& string_add_common_error_message(CommonPropertyHandle& r) { return T(r).string.add_common.error_message; }
CommonPropertyHandle const& string_add_common_read_rate(CommonPropertyHandle& r) { return T(r).string.add_common.read_rate; }
CommonPropertyHandle const& compatible_serial_command_header_terminator_required(CommonPropertyHandle& r) { return T(r).compatible_serial_command.header_terminator_required; }
CommonPropertyHandle const& minor_adjustment_freeze_location_enable_system(CommonPropertyHandle& r) { return T(r).minor_adjustment.freeze_location.enable_system; }
CommonPropertyHandle const& minor_adjustment_checking_retention_enable_designation(CommonPropertyHandle& r) { return T(r).minor_adjustment.checking_retention.enable_designation; }
CommonPropertyHandle const& minor_adjustment_decoding_enable_dummy_decoding(CommonPropertyHandle& r) { return T(r).minor_adjustment.decoding.enable_dummy_decoding; }
CommonPropertyHandle const& power_management_core_clock(CommonPropertyHandle& r) { return T(r).power_management.core_clock; }
CommonPropertyHandle const& read_upc_e1_addon2(CommonPropertyHandle& r) { return T(r).read.upc_e1_addon2; }
CommonPropertyHandle const& read_upc_e1_addon5(CommonPropertyHandle& r) { return T(r).read.upc_e1_addon5; }
CommonPropertyHandle const& gs1_conversion_enable(CommonPropertyHandle& r) { return T(r).gs1_conversion.enable; }
CommonPropertyHandle const& interface_usb_hid_lf_output_enable(CommonPropertyHandle& r) { return T(r).interface.usb_hid.lf_output.enable; }
CommonPropertyHandle const& readable_medium_japan_book_code_magazine_code_enable(CommonPropertyHandle& r) { return T(r).readable_medium.japan_book_code.magazine_code.enable; }
CommonPropertyHandle const& interface_uart_ack_nak_timeout_time(CommonPropertyHandle& r) { return T(r).interface.uart.ack_nak_timeout.time; }
CommonPropertyHandle const& trigger_auto_detection_sensitivity(CommonPropertyHandle& r) { return T(r).trigger.auto_detection.sensitivity; }
CommonPropertyHandle const& readable_medium_japan_book_code_double_isbn_code_enable(CommonPropertyHandle& r) { return T(r).readable_medium.japan_book_code.double_isbn_code.enable; }
CommonPropertyHandle const& string_gs1_databar_prefix(CommonPropertyHandle& r) { return T(r).string.gs1_databar.prefix; }
CommonPropertyHandle const& string_gs1_databar_limited_prefix(CommonPropertyHandle& r) { return T(r).string.gs1_databar_limited.prefix; }
CommonPropertyHandle const& string_gs1_databar_expanded_prefix(CommonPropertyHandle& r) { return T(r).string.gs1_databar_expanded.prefix; }
CommonPropertyHandle const& string_gs1_databar_suffix(CommonPropertyHandle& r) { return T(r).string.gs1_databar.suffix; }
CommonPropertyHandle const& string_gs1_databar_limited_suffix(CommonPropertyHandle& r) { return T(r).string.gs1_databar_limited.suffix; }
CommonPropertyHandle const& string_gs1_databar_expanded_suffix(CommonPropertyHandle& r) { return T(r).string.gs1_databar_expanded.suffix; }
CommonPropertyHandle const& string_upc_a_prefix(CommonPropertyHandle& r) { return T(r).string.upc_a.prefix; }
CommonPropertyHandle const& string_upc_a_addon_prefix(CommonPropertyHandle& r) { return T(r).string.upc_a_addon.prefix; }
CommonPropertyHandle const& string_upc_e_prefix(CommonPropertyHandle& r) { return T(r).string.upc_e.prefix; }
CommonPropertyHandle const& string_upc_e_addon_prefix(CommonPropertyHandle& r) { return T(r).string.upc_e_addon.prefix; }
CommonPropertyHandle const& string_ean13_prefix(CommonPropertyHandle& r) { return T(r).string.ean13.prefix; }
CommonPropertyHandle const& string_ean13_addon_prefix(CommonPropertyHandle& r) { return T(r).string.ean13_addon.prefix; }
CommonPropertyHandle const& string_ean8_prefix(CommonPropertyHandle& r) { return T(r).string.ean8.prefix; }
CommonPropertyHandle const& string_ean8_addon_prefix(CommonPropertyHandle& r) { return T(r).string.ean8_addon.prefix; }
CommonPropertyHandle const& string_code39_prefix(CommonPropertyHandle& r) { return T(r).string.code39.prefix; }
CommonPropertyHandle const& string_trioptic_prefix(CommonPropertyHandle& r) { return T(r).string.trioptic.prefix; }
CommonPropertyHandle const& string_codabar_prefix(CommonPropertyHandle& r) { return T(r).string.codabar.prefix; }
CommonPropertyHandle const& string_industrial2of5_prefix(CommonPropertyHandle& r) { return T(r).string.industrial2of5.prefix; }
CommonPropertyHandle const& string_interleaved2of5_prefix(CommonPropertyHandle& r) { return T(r).string.interleaved2of5.prefix; }
CommonPropertyHandle const& string_scode_prefix(CommonPropertyHandle& r) { return T(r).string.scode.prefix; }
CommonPropertyHandle const& string_matrix2of5_prefix(CommonPropertyHandle& r) { return T(r).string.matrix2of5.prefix; }
CommonPropertyHandle const& string_iata_prefix(CommonPropertyHandle& r) { return T(r).string.iata.prefix; }
CommonPropertyHandle const& string_msi_plessey_prefix(CommonPropertyHandle& r) { return T(r).string.msi_plessey.prefix; }
CommonPropertyHandle const& string_telepen_prefix(CommonPropertyHandle& r) { return T(r).string.telepen.prefix; }
CommonPropertyHandle const& string_uk_plessey_prefix(CommonPropertyHandle& r) { return T(r).string.uk_plessey.prefix; }
CommonPropertyHandle const& string_code128_prefix(CommonPropertyHandle& r) { return T(r).string.code128.prefix; }
CommonPropertyHandle const& string_gs1_128_prefix(CommonPropertyHandle& r) { return T(r).string.gs1_128.prefix; }
CommonPropertyHandle const& string_code93_prefix(CommonPropertyHandle& r) { return T(r).string.code93.prefix; }
CommonPropertyHandle const& string_code11_prefix(CommonPropertyHandle& r) { return T(r).string.code11.prefix; }
CommonPropertyHandle const& string_composite_prefix(CommonPropertyHandle& r) { return T(r).string.composite.prefix; }
CommonPropertyHandle const& string_codablock_f_prefix(CommonPropertyHandle& r) { return T(r).string.codablock_f.prefix; }
CommonPropertyHandle const& string_data_matrix_prefix(CommonPropertyHandle& r) { return T(r).string.data_matrix.prefix; }
CommonPropertyHandle const& string_aztec_code_prefix(CommonPropertyHandle& r) { return T(r).string.aztec_code.prefix; }
CommonPropertyHandle const& string_chinese_sensible_code_prefix(CommonPropertyHandle& r) { return T(r).string.chinese_sensible_code.prefix; }
CommonPropertyHandle const& string_qr_code_prefix(CommonPropertyHandle& r) { return T(r).string.qr_code.prefix; }
CommonPropertyHandle const& string_maxi_code_prefix(CommonPropertyHandle& r) { return T(r).string.maxi_code.prefix; }
CommonPropertyHandle const& string_pdf417_prefix(CommonPropertyHandle& r) { return T(r).string.pdf417.prefix; }
CommonPropertyHandle const& string_micro_pdf417_prefix(CommonPropertyHandle& r) { return T(r).string.micro_pdf417.prefix; }
CommonPropertyHandle const& string_dot_code_prefix(CommonPropertyHandle& r) { return T(r).string.dot_code.prefix; }
CommonPropertyHandle const& string_korean_postal_authority_prefix(CommonPropertyHandle& r) { return T(r).string.korean_postal_authority.prefix; }
CommonPropertyHandle const& string_intelligent_mail_barcode_prefix(CommonPropertyHandle& r) { return T(r).string.intelligent_mail_barcode.prefix; }
CommonPropertyHandle const& string_postnet_prefix(CommonPropertyHandle& r) { return T(r).string.postnet.prefix; }
CommonPropertyHandle const& string_planet_prefix(CommonPropertyHandle& r) { return T(r).string.planet.prefix; }
CommonPropertyHandle const& string_japanese_postal_prefix(CommonPropertyHandle& r) { return T(r).string.japanese_postal.prefix; }
CommonPropertyHandle const& string_netherlands_kix_prefix(CommonPropertyHandle& r) { return T(r).string.netherlands_kix.prefix; }
CommonPropertyHandle const& string_uk_postal_customer_code_prefix(CommonPropertyHandle& r) { return T(r).string.uk_postal_customer_code.prefix; }
CommonPropertyHandle const& string_australian_postal_prefix(CommonPropertyHandle& r) { return T(r).string.australian_postal.prefix; }
CommonPropertyHandle const& string_uk_postal_mail_mark_prefix(CommonPropertyHandle& r) { return T(r).string.uk_postal_mail_mark.prefix; }
CommonPropertyHandle const& string_machine_readable_passports_prefix(CommonPropertyHandle& r) { return T(r).string.machine_readable_passports.prefix; }
CommonPropertyHandle const& string_machine_readable_visas_a_prefix(CommonPropertyHandle& r) { return T(r).string.machine_readable_visas_a.prefix; }
CommonPropertyHandle const& string_machine_readable_visas_b_prefix(CommonPropertyHandle& r) { return T(r).string.machine_readable_visas_b.prefix; }
CommonPropertyHandle const& string_official_travel_documents1_prefix(CommonPropertyHandle& r) { return T(r).string.official_travel_documents1.prefix; }
CommonPropertyHandle const& string_official_travel_documents2_prefix(CommonPropertyHandle& r) { return T(r).string.official_travel_documents2.prefix; }
CommonPropertyHandle const& string_isbn_prefix(CommonPropertyHandle& r) { return T(r).string.isbn.prefix; }
CommonPropertyHandle const& string_japan_book_kind_and_price_prefix(CommonPropertyHandle& r) { return T(r).string.japan_book_kind_and_price.prefix; }
CommonPropertyHandle const& string_japan_drivers_license_prefix(CommonPropertyHandle& r) { return T(r).string.japan_drivers_license.prefix; }
CommonPropertyHandle const& string_japan_my_number_prefix(CommonPropertyHandle& r) { return T(r).string.japan_my_number.prefix; }
CommonPropertyHandle const& string_japan_street_address_code_prefix(CommonPropertyHandle& r) { return T(r).string.japan_street_address_code.prefix; }
CommonPropertyHandle const& string_ocrb_prefix(CommonPropertyHandle& r) { return T(r).string.ocrb.prefix; }
CommonPropertyHandle const& string_ocra_prefix(CommonPropertyHandle& r) { return T(r).string.ocra.prefix; }
CommonPropertyHandle const& string_ms_gothic_prefix(CommonPropertyHandle& r) { return T(r).string.ms_gothic.prefix; }
CommonPropertyHandle const& string_ms_mincho_prefix(CommonPropertyHandle& r) { return T(r).string.ms_mincho.prefix; }
CommonPropertyHandle const& string_e13b_prefix(CommonPropertyHandle& r) { return T(r).string.e13b.prefix; }
CommonPropertyHandle const& string_dynamic_font_prefix(CommonPropertyHandle& r) { return T(r).string.dynamic_font.prefix; }
CommonPropertyHandle const& string_ocrg2_1_prefix(CommonPropertyHandle& r) { return T(r).string.ocrg2_1.prefix; }
CommonPropertyHandle const& string_ocrg2_2_prefix(CommonPropertyHandle& r) { return T(r).string.ocrg2_2.prefix; }
CommonPropertyHandle const& string_ocrg2_3_prefix(CommonPropertyHandle& r) { return T(r).string.ocrg2_3.prefix; }
CommonPropertyHandle const& string_ocrg2_4_prefix(CommonPropertyHandle& r) { return T(r).string.ocrg2_4.prefix; }
CommonPropertyHandle const& string_ocrg2_date_prefix(CommonPropertyHandle& r) { return T(r).string.ocrg2_date.prefix; }
CommonPropertyHandle const& string_ocrg2_dot_date_prefix(CommonPropertyHandle& r) { return T(r).string.ocrg2_dot_date.prefix; }
CommonPropertyHandle const& string_ocrg2_delivery_slips_prefix(CommonPropertyHandle& r) { return T(r).string.ocrg2_delivery_slips.prefix; }
CommonPropertyHandle const& string_payment_handling_ocr_prefix(CommonPropertyHandle& r) { return T(r).string.payment_handling_ocr.prefix; }
CommonPropertyHandle const& string_upc_a_suffix(CommonPropertyHandle& r) { return T(r).string.upc_a.suffix; }
CommonPropertyHandle const& string_upc_a_addon_suffix(CommonPropertyHandle& r) { return T(r).string.upc_a_addon.suffix; }
CommonPropertyHandle const& string_upc_e_suffix(CommonPropertyHandle& r) { return T(r).string.upc_e.suffix; }
CommonPropertyHandle const& string_upc_e_addon_suffix(CommonPropertyHandle& r) { return T(r).string.upc_e_addon.suffix; }
CommonPropertyHandle const& string_ean13_suffix(CommonPropertyHandle& r) { return T(r).string.ean13.suffix; }
CommonPropertyHandle const& string_ean13_addon_suffix(CommonPropertyHandle& r) { return T(r).string.ean13_addon.suffix; }
CommonPropertyHandle const& string_ean8_suffix(CommonPropertyHandle& r) { return T(r).string.ean8.suffix; }
CommonPropertyHandle const& string_ean8_addon_suffix(CommonPropertyHandle& r) { return T(r).string.ean8_addon.suffix; }
CommonPropertyHandle const& string_code39_suffix(CommonPropertyHandle& r) { return T(r).string.code39.suffix; }
CommonPropertyHandle const& string_trioptic_suffix(CommonPropertyHandle& r) { return T(r).string.trioptic.suffix; }
CommonPropertyHandle const& string_codabar_suffix(CommonPropertyHandle& r) { return T(r).string.codabar.suffix; }
CommonPropertyHandle const& string_industrial2of5_suffix(CommonPropertyHandle& r) { return T(r).string.industrial2of5.suffix; }
CommonPropertyHandle const& string_interleaved2of5_suffix(CommonPropertyHandle& r) { return T(r).string.interleaved2of5.suffix; }
CommonPropertyHandle const& string_scode_suffix(CommonPropertyHandle& r) { return T(r).string.scode.suffix; }
CommonPropertyHandle const& string_matrix2of5_suffix(CommonPropertyHandle& r) { return T(r).string.matrix2of5.suffix; }
CommonPropertyHandle const& string_iata_suffix(CommonPropertyHandle& r) { return T(r).string.iata.suffix; }
CommonPropertyHandle const& string_msi_plessey_suffix(CommonPropertyHandle& r) { return T(r).string.msi_plessey.suffix; }
CommonPropertyHandle const& string_telepen_suffix(CommonPropertyHandle& r) { return T(r).string.telepen.suffix; }
CommonPropertyHandle const& string_uk_plessey_suffix(CommonPropertyHandle& r) { return T(r).string.uk_plessey.suffix; }
CommonPropertyHandle const& string_code128_suffix(CommonPropertyHandle& r) { return T(r).string.code128.suffix; }
CommonPropertyHandle const& string_gs1_128_suffix(CommonPropertyHandle& r) { return T(r).string.gs1_128.suffix; }
CommonPropertyHandle const& string_code93_suffix(CommonPropertyHandle& r) { return T(r).string.code93.suffix; }
CommonPropertyHandle const& string_code11_suffix(CommonPropertyHandle& r) { return T(r).string.code11.suffix; }
CommonPropertyHandle const& string_composite_suffix(CommonPropertyHandle& r) { return T(r).string.composite.suffix; }
CommonPropertyHandle const& string_codablock_f_suffix(CommonPropertyHandle& r) { return T(r).string.codablock_f.suffix; }
CommonPropertyHandle const& string_data_matrix_suffix(CommonPropertyHandle& r) { return T(r).string.data_matrix.suffix; }
CommonPropertyHandle const& string_aztec_code_suffix(CommonPropertyHandle& r) { return T(r).string.aztec_code.suffix; }
CommonPropertyHandle const& string_chinese_sensible_code_suffix(CommonPropertyHandle& r) { return T(r).string.chinese_sensible_code.suffix; }
CommonPropertyHandle const& string_qr_code_suffix(CommonPropertyHandle& r) { return T(r).string.qr_code.suffix; }
CommonPropertyHandle const& string_maxi_code_suffix(CommonPropertyHandle& r) { return T(r).string.maxi_code.suffix; }
CommonPropertyHandle const& string_pdf417_suffix(CommonPropertyHandle& r) { return T(r).string.pdf417.suffix; }
CommonPropertyHandle const& string_micro_pdf417_suffix(CommonPropertyHandle& r) { return T(r).string.micro_pdf417.suffix; }
CommonPropertyHandle const& string_dot_code_suffix(CommonPropertyHandle& r) { return T(r).string.dot_code.suffix; }
CommonPropertyHandle const& string_korean_postal_authority_suffix(CommonPropertyHandle& r) { return T(r).string.korean_postal_authority.suffix; }
CommonPropertyHandle const& string_intelligent_mail_barcode_suffix(CommonPropertyHandle& r) { return T(r).string.intelligent_mail_barcode.suffix; }
CommonPropertyHandle const& string_postnet_suffix(CommonPropertyHandle& r) { return T(r).string.postnet.suffix; }
CommonPropertyHandle const& string_planet_suffix(CommonPropertyHandle& r) { return T(r).string.planet.suffix; }
CommonPropertyHandle const& string_japanese_postal_suffix(CommonPropertyHandle& r) { return T(r).string.japanese_postal.suffix; }
CommonPropertyHandle const& string_netherlands_kix_suffix(CommonPropertyHandle& r) { return T(r).string.netherlands_kix.suffix; }
CommonPropertyHandle const& string_uk_postal_customer_code_suffix(CommonPropertyHandle& r) { return T(r).string.uk_postal_customer_code.suffix; }
CommonPropertyHandle const& string_australian_postal_suffix(CommonPropertyHandle& r) { return T(r).string.australian_postal.suffix; }
CommonPropertyHandle const& string_uk_postal_mail_mark_suffix(CommonPropertyHandle& r) { return T(r).string.uk_postal_mail_mark.suffix; }
CommonPropertyHandle const& string_machine_readable_passports_suffix(CommonPropertyHandle& r) { return T(r).string.machine_readable_passports.suffix; }
CommonPropertyHandle const& string_machine_readable_visas_a_suffix(CommonPropertyHandle& r) { return T(r).string.machine_readable_visas_a.suffix; }
CommonPropertyHandle const& string_machine_readable_visas_b_suffix(CommonPropertyHandle& r) { return T(r).string.machine_readable_visas_b.suffix; }
CommonPropertyHandle const& string_official_travel_documents1_suffix(CommonPropertyHandle& r) { return T(r).string.official_travel_documents1.suffix; }
CommonPropertyHandle const& string_official_travel_documents2_suffix(CommonPropertyHandle& r) { return T(r).string.official_travel_documents2.suffix; }
CommonPropertyHandle const& string_isbn_suffix(CommonPropertyHandle& r) { return T(r).string.isbn.suffix; }
CommonPropertyHandle const& string_japan_book_kind_and_price_suffix(CommonPropertyHandle& r) { return T(r).string.japan_book_kind_and_price.suffix; }
CommonPropertyHandle const& string_japan_drivers_license_suffix(CommonPropertyHandle& r) { return T(r).string.japan_drivers_license.suffix; }
CommonPropertyHandle const& string_japan_my_number_suffix(CommonPropertyHandle& r) { return T(r).string.japan_my_number.suffix; }
CommonPropertyHandle const& string_japan_street_address_code_suffix(CommonPropertyHandle& r) { return T(r).string.japan_street_address_code.suffix; }
CommonPropertyHandle const& string_ocrb_suffix(CommonPropertyHandle& r) { return T(r).string.ocrb.suffix; }
CommonPropertyHandle const& string_ocra_suffix(CommonPropertyHandle& r) { return T(r).string.ocra.suffix; }
CommonPropertyHandle const& string_ms_gothic_suffix(CommonPropertyHandle& r) { return T(r).string.ms_gothic.suffix; }
CommonPropertyHandle const& string_ms_mincho_suffix(CommonPropertyHandle& r) { return T(r).string.ms_mincho.suffix; }
CommonPropertyHandle const& string_e13b_suffix(CommonPropertyHandle& r) { return T(r).string.e13b.suffix; }
CommonPropertyHandle const& string_dynamic_font_suffix(CommonPropertyHandle& r) { return T(r).string.dynamic_font.suffix; }
CommonPropertyHandle const& string_ocrg2_1_suffix(CommonPropertyHandle& r) { return T(r).string.ocrg2_1.suffix; }
CommonPropertyHandle const& string_ocrg2_2_suffix(CommonPropertyHandle& r) { return T(r).string.ocrg2_2.suffix; }
CommonPropertyHandle const& string_ocrg2_3_suffix(CommonPropertyHandle& r) { return T(r).string.ocrg2_3.suffix; }
CommonPropertyHandle const& string_ocrg2_4_suffix(CommonPropertyHandle& r) { return T(r).string.ocrg2_4.suffix; }
CommonPropertyHandle const& string_ocrg2_date_suffix(CommonPropertyHandle& r) { return T(r).string.ocrg2_date.suffix; }
CommonPropertyHandle const& string_ocrg2_dot_date_suffix(CommonPropertyHandle& r) { return T(r).string.ocrg2_dot_date.suffix; }
CommonPropertyHandle const& string_ocrg2_delivery_slips_suffix(CommonPropertyHandle& r) { return T(r).string.ocrg2_delivery_slips.suffix; }
CommonPropertyHandle const& string_payment_handling_ocr_suffix(CommonPropertyHandle& r) { return T(r).string.payment_handling_ocr.suffix; }
CommonPropertyHandle const& fixed_length_code39_fix(CommonPropertyHandle& r) { return T(r).fixed_length.code39.fix; }
CommonPropertyHandle const& fixed_length_codabar_fix(CommonPropertyHandle& r) { return T(r).fixed_length.codabar.fix; }
CommonPropertyHandle const& fixed_length_industrial2of5_fix(CommonPropertyHandle& r) { return T(r).fixed_length.industrial2of5.fix; }
CommonPropertyHandle const& fixed_length_interleaved2of5_fix(CommonPropertyHandle& r) { return T(r).fixed_length.interleaved2of5.fix; }
CommonPropertyHandle const& fixed_length_code93_fix(CommonPropertyHandle& r) { return T(r).fixed_length.code93.fix; }
CommonPropertyHandle const& fixed_length_code128_fix(CommonPropertyHandle& r) { return T(r).fixed_length.code128.fix; }
CommonPropertyHandle const& fixed_length_msi_plessey_fix(CommonPropertyHandle& r) { return T(r).fixed_length.msi_plessey.fix; }
CommonPropertyHandle const& fixed_length_gs1_128_fix(CommonPropertyHandle& r) { return T(r).fixed_length.gs1_128.fix; }
CommonPropertyHandle const& fixed_length_scode_fix(CommonPropertyHandle& r) { return T(r).fixed_length.scode.fix; }
CommonPropertyHandle const& fixed_length_iata_fix(CommonPropertyHandle& r) { return T(r).fixed_length.iata.fix; }
CommonPropertyHandle const& fixed_length_uk_plessey_fix(CommonPropertyHandle& r) { return T(r).fixed_length.uk_plessey.fix; }
CommonPropertyHandle const& fixed_length_matrix2of5_fix(CommonPropertyHandle& r) { return T(r).fixed_length.matrix2of5.fix; }
CommonPropertyHandle const& fixed_length_telepen_fix(CommonPropertyHandle& r) { return T(r).fixed_length.telepen.fix; }
CommonPropertyHandle const& fixed_length_code11_fix(CommonPropertyHandle& r) { return T(r).fixed_length.code11.fix; }
CommonPropertyHandle const& fixed_length_gs1_databar_expanded_fix(CommonPropertyHandle& r) { return T(r).fixed_length.gs1_databar_expanded.fix; }
CommonPropertyHandle const& fixed_length_composite_fix(CommonPropertyHandle& r) { return T(r).fixed_length.composite.fix; }
CommonPropertyHandle const& fixed_length_pdf417_fix(CommonPropertyHandle& r) { return T(r).fixed_length.pdf417.fix; }
CommonPropertyHandle const& fixed_length_qr_code_fix(CommonPropertyHandle& r) { return T(r).fixed_length.qr_code.fix; }
CommonPropertyHandle const& fixed_length_data_matrix_fix(CommonPropertyHandle& r) { return T(r).fixed_length.data_matrix.fix; }
CommonPropertyHandle const& fixed_length_maxi_code_fix(CommonPropertyHandle& r) { return T(r).fixed_length.maxi_code.fix; }
CommonPropertyHandle const& fixed_length_aztec_code_fix(CommonPropertyHandle& r) { return T(r).fixed_length.aztec_code.fix; }
CommonPropertyHandle const& fixed_length_micro_pdf417_fix(CommonPropertyHandle& r) { return T(r).fixed_length.micro_pdf417.fix; }
CommonPropertyHandle const& fixed_length_codablock_f_fix(CommonPropertyHandle& r) { return T(r).fixed_length.codablock_f.fix; }
CommonPropertyHandle const& fixed_length_chinese_sensible_code_fix(CommonPropertyHandle& r) { return T(r).fixed_length.chinese_sensible_code.fix; }
CommonPropertyHandle const& fixed_length_dot_code_fix(CommonPropertyHandle& r) { return T(r).fixed_length.dot_code.fix; }
CommonPropertyHandle const& fixed_length_ocrb_fix(CommonPropertyHandle& r) { return T(r).fixed_length.ocrb.fix; }
CommonPropertyHandle const& fixed_length_ocra_fix(CommonPropertyHandle& r) { return T(r).fixed_length.ocra.fix; }
CommonPropertyHandle const& fixed_length_ms_gothic_fix(CommonPropertyHandle& r) { return T(r).fixed_length.ms_gothic.fix; }
CommonPropertyHandle const& fixed_length_ms_mincho_fix(CommonPropertyHandle& r) { return T(r).fixed_length.ms_mincho.fix; }
CommonPropertyHandle const& fixed_length_e13b_fix(CommonPropertyHandle& r) { return T(r).fixed_length.e13b.fix; }
CommonPropertyHandle const& fixed_length_dynamic_font_fix(CommonPropertyHandle& r) { return T(r).fixed_length.dynamic_font.fix; }
CommonPropertyHandle const& fixed_length_ocrg2_1_fix(CommonPropertyHandle& r) { return T(r).fixed_length.ocrg2_1.fix; }
CommonPropertyHandle const& fixed_length_ocrg2_2_fix(CommonPropertyHandle& r) { return T(r).fixed_length.ocrg2_2.fix; }
CommonPropertyHandle const& fixed_length_ocrg2_3_fix(CommonPropertyHandle& r) { return T(r).fixed_length.ocrg2_3.fix; }
CommonPropertyHandle const& fixed_length_ocrg2_4_fix(CommonPropertyHandle& r) { return T(r).fixed_length.ocrg2_4.fix; }
CommonPropertyHandle const& fixed_length_ocrg2_date_fix(CommonPropertyHandle& r) { return T(r).fixed_length.ocrg2_date.fix; }
CommonPropertyHandle const& fixed_length_ocrg2_dot_date_fix(CommonPropertyHandle& r) { return T(r).fixed_length.ocrg2_dot_date.fix; }
CommonPropertyHandle const& fixed_length_ocrg2_delivery_slips_fix(CommonPropertyHandle& r) { return T(r).fixed_length.ocrg2_delivery_slips.fix; }
CommonPropertyHandle const& fixed_length_prev_date_fix(CommonPropertyHandle& r) { return T(r).fixed_length.prev_date.fix; }
CommonPropertyHandle const& fixed_length_next_date_fix(CommonPropertyHandle& r) { return T(r).fixed_length.next_date.fix; }
CommonPropertyHandle const& string_common_prefix(CommonPropertyHandle& r) { return T(r).string.common_prefix; }
CommonPropertyHandle const& string_common_suffix(CommonPropertyHandle& r) { return T(r).string.common_suffix; }
CommonPropertyHandle const& readable_medium_japan_book_code_double_isbn_code_infix(CommonPropertyHandle& r) { return T(r).readable_medium.japan_book_code.double_isbn_code.infix; }
CommonPropertyHandle const& code_ocr_character_kind_ocrb(CommonPropertyHandle& r) { return T(r).code.ocr.character_kind.ocrb; }
CommonPropertyHandle const& code_ocr_character_kind_ocra(CommonPropertyHandle& r) { return T(r).code.ocr.character_kind.ocra; }
CommonPropertyHandle const& code_ocr_character_kind_ms_gothic(CommonPropertyHandle& r) { return T(r).code.ocr.character_kind.ms_gothic; }
CommonPropertyHandle const& code_ocr_character_kind_ms_mincho(CommonPropertyHandle& r) { return T(r).code.ocr.character_kind.ms_mincho; }
CommonPropertyHandle const& code_ocr_character_kind_e13b(CommonPropertyHandle& r) { return T(r).code.ocr.character_kind.e13b; }
CommonPropertyHandle const& code_ocr_character_kind_dynamic_font(CommonPropertyHandle& r) { return T(r).code.ocr.character_kind.dynamic_font; }
CommonPropertyHandle const& data_edit_programming_free_line_ocr_fixed_length_fix(CommonPropertyHandle& r) { return T(r).data_edit_programming.free_line_ocr.fixed_length.fix; }

// Each command's steps, named by its code (letters other than A-Z and 0-9 in hex) and sub-id.
const WriteStep cmd_x2Ax2B[] = {{code_korean_postal_authority_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_x2Ax2D[] = {{code_korean_postal_authority_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_x2Ax2E[] = {{code_korean_postal_authority_transmit_dash, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_x2Ax2F[] = {{code_korean_postal_authority_transmit_dash, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_x2A4[] = {{trigger_auto_detection_stand_detection_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_x2A5[] = {{trigger_auto_detection_stand_detection_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_x2A6[] = {{trigger_auto_detection_stand_detection_delay_on_stand, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_x2A7[] = {{trigger_auto_detection_stand_detection_delay_off_stand, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_x2A8[] = {{code_korean_postal_authority_enable_upside_down_reading, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_x2A9[] = {{code_korean_postal_authority_enable_upside_down_reading, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_x2AA[] = {{code_korean_postal_authority_enable_backward_scanning, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_x2AB[] = {{code_korean_postal_authority_enable_backward_scanning, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_x2BF[] = {{trigger_auto_detection_enable, kNB, ValueSource::kConstant, 0, 0}, {trigger_auto_detection_suppress_internal_trigger, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_x2BI[] = {{trigger_auto_detection_enable, kNB, ValueSource::kConstant, 0, 1}, {trigger_auto_detection_suppress_internal_trigger, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_x2BI_4[] = {{trigger_auto_detection_enable, kNB, ValueSource::kConstant, 0, 1}, {trigger_auto_detection_suppress_internal_trigger, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_x2BK[] = {{code_code39_enable_full_ascii, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::IF_POSSIBLE}};
const WriteStep cmd_x2BL[] = {{code_code39_concatenation, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_x2BM[] = {{code_code39_concatenation, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_x2BO[] = {{trigger_manual_extended_read_time_trigger_extend, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_x2BP[] = {{trigger_manual_extended_read_time_trigger_extend, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_x2BV[] = {{code_code93_concatenation, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_x2BW[] = {{code_code93_concatenation, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_x2DC[] = {{code_ean13_enable_forced_addon2, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_x2DD[] = {{code_ean13_enable_forced_addon2, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_x2DG[] = {{code_ean13_enable_forced_addon1, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_x2DH[] = {{code_ean13_enable_forced_addon1, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_x2FA[] = {{interface_usb_hid_keyboard_numpad_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::numpad_mode::AUTO}};
const WriteStep cmd_x2FK[] = {{trigger_manual_trigger_repeat_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_x2FM[] = {{trigger_manual_trigger_repeat_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_2U[] = {{interface_usb_hid_keyboard_capslock_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::capslock_mode::AUTO}};
const WriteStep cmd_4A[] = {{code_msi_plessey_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::msi_plessey::check_1cd_2cd::NOT_CHECKCD}};
const WriteStep cmd_4B[] = {{code_msi_plessey_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::msi_plessey::check_1cd_2cd::CHECK_1CD_MOD10}};
const WriteStep cmd_4C[] = {{code_msi_plessey_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::msi_plessey::check_1cd_2cd::CHECK_2CD_MOD10_MOD10}};
const WriteStep cmd_4D[] = {{code_msi_plessey_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::msi_plessey::check_1cd_2cd::CHECK_2CD_MOD10_MOD11}};
const WriteStep cmd_4E[] = {{code_msi_plessey_transmit_check_digit, kB, ValueSource::kConstant, 0, configuration::code::msi_plessey::transmit_cd1_cd2::TRANSMIT_CD1}};
const WriteStep cmd_4F[] = {{code_msi_plessey_transmit_check_digit, kB, ValueSource::kConstant, 0, configuration::code::msi_plessey::transmit_cd1_cd2::TRANSMIT_CD1_CD2}};
const WriteStep cmd_4G[] = {{code_msi_plessey_transmit_check_digit, kB, ValueSource::kConstant, 0, configuration::code::msi_plessey::transmit_cd1_cd2::NOT_TRANSMIT_CD}};
const WriteStep cmd_4H[] = {{code_iata_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::iata::check_fc_cpn_ac_sn::NOT_CHECK_CD}};
const WriteStep cmd_4I[] = {{code_iata_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::iata::check_fc_cpn_ac_sn::CHECK_FC_SN}};
const WriteStep cmd_4J[] = {{code_iata_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::iata::check_fc_cpn_ac_sn::CHECK_FC_CPN_SN}};
const WriteStep cmd_4K[] = {{code_iata_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::iata::check_fc_cpn_ac_sn::CHECK_FC_CPN_AC_SN}};
const WriteStep cmd_4L[] = {{code_iata_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_4M[] = {{code_iata_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_4N[] = {{code_uk_plessey_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_4O[] = {{code_uk_plessey_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_4R[] = {{code_msi_plessey_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::msi_plessey::check_1cd_2cd::CHECK_2CD_MOD11_MOD10}};
const WriteStep cmd_4S[] = {{code_msi_plessey_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::msi_plessey::check_1cd_2cd::CHECK_2CD_MOD11_MOD11}};
const WriteStep cmd_4V[] = {{code_ean13_enable_issn, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::IF_POSSIBLE}};
const WriteStep cmd_5Q[] = {{interface_usb_hid_keyboard_capslock_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::capslock_mode::OFF}};
const WriteStep cmd_6H[] = {{code_ean8_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_6I[] = {{code_ean8_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_6J[] = {{code_ean13_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_6K[] = {{code_ean13_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_6P[] = {{code_upc_e_transmit_as_upc_a, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_6Q[] = {{code_upc_e_transmit_as_upc_a, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_8A[] = {{interface_usb_hid_keyboard_capslock_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::capslock_mode::ON}};
const WriteStep cmd_8B[] = {{universal_acceptance_trigger_command, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_8C[] = {{universal_acceptance_trigger_command, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_8D[] = {{fixed_length_code39_range_min, kB, ValueSource::kConstant, 0, 3}};
const WriteStep cmd_8E[] = {{fixed_length_code39_range_min, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_9Q[] = {{code_code93_check_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_AC[] = {{code_code93_check_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_AG[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_AG_33[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_AG_34[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_AG_43[] = {{trigger_auto_detection_double_read_reset_extend, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_AG_44[] = {{trigger_auto_detection_double_read_reset_extend, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_AH[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 1}, {trigger_auto_detection_double_read_reset_time, kNB, ValueSource::kConstant, 0, 50}};
const WriteStep cmd_AI[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 1}, {trigger_auto_detection_double_read_reset_time, kNB, ValueSource::kConstant, 0, 100}};
const WriteStep cmd_AJ[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 1}, {trigger_auto_detection_double_read_reset_time, kNB, ValueSource::kConstant, 0, 200}};
const WriteStep cmd_AK[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 1}, {trigger_auto_detection_double_read_reset_time, kNB, ValueSource::kConstant, 0, 300}};
const WriteStep cmd_AL[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 1}, {trigger_auto_detection_double_read_reset_time, kNB, ValueSource::kConstant, 0, 400}};
const WriteStep cmd_AM[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 1}, {trigger_auto_detection_double_read_reset_time, kNB, ValueSource::kConstant, 0, 500}};
const WriteStep cmd_AN[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 1}, {trigger_auto_detection_double_read_reset_time, kNB, ValueSource::kConstant, 0, 600}};
const WriteStep cmd_B1[] = {{read_uk_plessey, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_B2[] = {{read_code39, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_B3[] = {{read_codabar, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_B4[] = {{read_iata, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_B5[] = {{read_code93, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_B6[] = {{read_code128, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_B7[] = {{read_msi_plessey, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_B9[] = {{read_telepen, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BB[] = {{read_matrix2of5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BS[] = {{detail_of_decoder_redundancy, kB, ValueSource::kConstant, 0, 4}};
const WriteStep cmd_BT[] = {{detail_of_decoder_redundancy, kB, ValueSource::kConstant, 0, 5}};
const WriteStep cmd_BU[] = {{detail_of_decoder_redundancy, kB, ValueSource::kConstant, 0, 6}};
const WriteStep cmd_BV[] = {{detail_of_decoder_redundancy, kB, ValueSource::kConstant, 0, 7}};
const WriteStep cmd_BW[] = {{detail_of_decoder_redundancy, kB, ValueSource::kConstant, 0, 8}};
const WriteStep cmd_C0[] = {{code_code39_check_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_C1[] = {{code_code39_check_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D0[] = {{code_code39_transmit_start_stop, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D1[] = {{code_code39_transmit_start_stop, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D2[] = {{code_telepen_enable_ascii_output_mode, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D3[] = {{code_telepen_enable_ascii_output_mode, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D4[] = {{code_code39_enable_full_ascii, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::ENABLE}};
const WriteStep cmd_D5[] = {{code_code39_enable_full_ascii, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::DISABLE}, {code_code39_enable_italian_pharmaceutical, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::DISABLE}, {code_code39_concatenation, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D6[] = {{code_code39_enable_italian_pharmaceutical, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::ENABLE}};
const WriteStep cmd_D7[] = {{code_code39_enable_italian_pharmaceutical, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::IF_POSSIBLE}};
const WriteStep cmd_D8[] = {{code_code39_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D9[] = {{code_code39_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DA[] = {{code_code39_transmit_a_for_italian_pharmaceutical, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DB[] = {{code_code39_transmit_a_for_italian_pharmaceutical, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DL[] = {{code_gs1_databar_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DM[] = {{code_gs1_databar_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DN[] = {{code_uk_plessey_enable_insert_space, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DO[] = {{code_uk_plessey_enable_insert_space, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DP[] = {{code_uk_plessey_convert_a_to_x, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DQ[] = {{code_uk_plessey_convert_a_to_x, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DR[] = {{read_gs1_databar_expanded, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DS[] = {{code_gs1_databar_transmit_application_identifier, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DT[] = {{code_gs1_databar_transmit_application_identifier, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_E0[] = {{code_industrial2of5_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}, {code_interleaved2of5_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}, {code_scode_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}, {code_matrix2of5_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_E1[] = {{code_industrial2of5_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}, {code_interleaved2of5_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}, {code_scode_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}, {code_matrix2of5_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_E2[] = {{code_upc_a_transmit_leading_digit, kB, ValueSource::kConstant, 0, 1}, {code_upc_a_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_E3[] = {{code_upc_a_transmit_leading_digit, kB, ValueSource::kConstant, 0, 0}, {code_upc_a_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_E4[] = {{code_upc_a_transmit_leading_digit, kB, ValueSource::kConstant, 0, 1}, {code_upc_a_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_E5[] = {{code_upc_a_transmit_leading_digit, kB, ValueSource::kConstant, 0, 0}, {code_upc_a_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_E6[] = {{code_upc_e_transmit_leading_digit, kB, ValueSource::kConstant, 0, 1}, {code_upc_e_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_E7[] = {{code_upc_e_transmit_leading_digit, kB, ValueSource::kConstant, 0, 0}, {code_upc_e_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_E8[] = {{code_upc_e_transmit_leading_digit, kB, ValueSource::kConstant, 0, 1}, {code_upc_e_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_E9[] = {{code_upc_e_transmit_leading_digit, kB, ValueSource::kConstant, 0, 0}, {code_upc_e_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_F0[] = {{code_codabar_transmit_start_and_stop, kB, ValueSource::kConstant, 0, configuration::code::codabar::transmit_start_and_stop::NOT_TRANSMIT}};
const WriteStep cmd_F1[] = {{code_codabar_transmit_start_and_stop, kB, ValueSource::kConstant, 0, configuration::code::codabar::transmit_start_and_stop::UPPER_ABCD_TNE}};
const WriteStep cmd_F2[] = {{code_codabar_transmit_start_and_stop, kB, ValueSource::kConstant, 0, configuration::code::codabar::transmit_start_and_stop::LOWER_ABCD_TNE}};
const WriteStep cmd_F3[] = {{code_codabar_transmit_start_and_stop, kB, ValueSource::kConstant, 0, configuration::code::codabar::transmit_start_and_stop::UPPER_ABCD_ABCD}};
const WriteStep cmd_F4[] = {{code_codabar_transmit_start_and_stop, kB, ValueSource::kConstant, 0, configuration::code::codabar::transmit_start_and_stop::LOWER_ABCD_ABCD}};
const WriteStep cmd_G0[] = {{code_industrial2of5_check_check_digit, kB, ValueSource::kConstant, 0, 0}, {code_interleaved2of5_check_check_digit, kB, ValueSource::kConstant, 0, 0}, {code_interleaved2of5_check_digit_type, kB, ValueSource::kConstant, 0, configuration::code::interleaved2of5::check_digit_type::MODULUS10_WEIGHT3}, {code_scode_check_check_digit, kB, ValueSource::kConstant, 0, 0}, {code_matrix2of5_check_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_G1[] = {{code_industrial2of5_check_check_digit, kB, ValueSource::kConstant, 0, 1}, {code_interleaved2of5_check_check_digit, kB, ValueSource::kConstant, 0, 1}, {code_interleaved2of5_check_digit_type, kB, ValueSource::kConstant, 0, configuration::code::interleaved2of5::check_digit_type::MODULUS10_WEIGHT3}, {code_scode_check_check_digit, kB, ValueSource::kConstant, 0, 1}, {code_matrix2of5_check_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_GC[] = {{indicator_buzzer_startup_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_GD[] = {{indicator_buzzer_startup_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_GE[] = {{fixed_length_industrial2of5_range_min, kB, ValueSource::kConstant, 0, 1}, {fixed_length_interleaved2of5_range_min, kB, ValueSource::kConstant, 0, 1}, {fixed_length_scode_range_min, kB, ValueSource::kConstant, 0, 1}, {fixed_length_matrix2of5_range_min, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_GF[] = {{fixed_length_industrial2of5_range_min, kB, ValueSource::kConstant, 0, 3}, {fixed_length_interleaved2of5_range_min, kB, ValueSource::kConstant, 0, 3}, {fixed_length_scode_range_min, kB, ValueSource::kConstant, 0, 3}, {fixed_length_matrix2of5_range_min, kB, ValueSource::kConstant, 0, 3}};
const WriteStep cmd_GG[] = {{code_scode_transmit_as_interleaved2of5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_GH[] = {{code_scode_transmit_as_interleaved2of5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_GI[] = {{fixed_length_industrial2of5_range_min, kB, ValueSource::kConstant, 0, 5}, {fixed_length_interleaved2of5_range_min, kB, ValueSource::kConstant, 0, 5}, {fixed_length_scode_range_min, kB, ValueSource::kConstant, 0, 5}, {fixed_length_matrix2of5_range_min, kB, ValueSource::kConstant, 0, 5}};
const WriteStep cmd_GJ[] = {{code_industrial2of5_enable_space_check, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_GK[] = {{code_industrial2of5_enable_space_check, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_H3[] = {{code_codabar_enable_abc_cx, kB, ValueSource::kConstant, 0, configuration::code::codabar::enable_normal_abc_cx::NORMAL_ABC_CX}};
const WriteStep cmd_H4[] = {{code_codabar_enable_abc_cx, kB, ValueSource::kConstant, 0, configuration::code::codabar::enable_normal_abc_cx::ABC}};
const WriteStep cmd_H5[] = {{code_codabar_enable_abc_cx, kB, ValueSource::kConstant, 0, configuration::code::codabar::enable_normal_abc_cx::CX}};
const WriteStep cmd_H6[] = {{code_codabar_check_check_digit, kB, ValueSource::kConstant, 0, 1}, {code_codabar_check_digit_type, kB, ValueSource::kConstant, 0, configuration::code::codabar::check_digit_type::MODULUS16}};
const WriteStep cmd_H7[] = {{code_codabar_check_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_H8[] = {{code_codabar_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_H9[] = {{code_codabar_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_HA[] = {{code_codabar_enable_abc_cx, kB, ValueSource::kConstant, 0, configuration::code::codabar::enable_normal_abc_cx::NORMAL}};
const WriteStep cmd_HB[] = {{fixed_length_codabar_range_min, kB, ValueSource::kConstant, 0, 3}};
const WriteStep cmd_HC[] = {{fixed_length_codabar_range_min, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_HD[] = {{code_codabar_space_insertion, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_HE[] = {{code_codabar_space_insertion, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_HF[] = {{fixed_length_codabar_range_min, kB, ValueSource::kConstant, 0, 5}};
const WriteStep cmd_HH[] = {{code_codabar_intercharacter_gap_check, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_HI[] = {{code_codabar_intercharacter_gap_check, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_HJ[] = {{code_codabar_transmit_start_and_stop, kB, ValueSource::kConstant, 0, configuration::code::codabar::transmit_start_and_stop::DC1_DC2_DC3_DC4}};
const WriteStep cmd_HN[] = {{code_ean13_enable_issn, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::DISABLE}};
const WriteStep cmd_HO[] = {{code_ean13_enable_issn, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::ENABLE}};
const WriteStep cmd_I0[] = {{interface_uart_cts_timeout_time, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_I1[] = {{interface_uart_cts_timeout_time, kNB, ValueSource::kConstant, 0, 100}};
const WriteStep cmd_I2[] = {{interface_uart_cts_timeout_time, kNB, ValueSource::kConstant, 0, 200}};
const WriteStep cmd_I3[] = {{interface_uart_cts_timeout_time, kNB, ValueSource::kConstant, 0, 400}};
const WriteStep cmd_IA[] = {{code_ean13_enable_isbn, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::ENABLE}};
const WriteStep cmd_IB[] = {{code_ean13_enable_isbn, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::DISABLE}};
const WriteStep cmd_IK[] = {{code_ean13_enable_isbn, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::IF_POSSIBLE}};
const WriteStep cmd_IO[] = {{code_ean13_enable_ismn, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::DISABLE}};
const WriteStep cmd_IP[] = {{code_ean13_enable_ismn, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::ENABLE}};
const WriteStep cmd_IQ[] = {{code_ean13_enable_ismn, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::IF_POSSIBLE}};
const WriteStep cmd_JF[] = {{code_code128_enable_transfer_gs1_128, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::ENABLE}};
const WriteStep cmd_JO[] = {{read_ean8, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_JP[] = {{read_ean8_addon2, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_JQ[] = {{read_ean8_addon5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_JS[] = {{read_chinese_post_matrix2of5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_JT[] = {{read_chinese_post_matrix2of5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_JU[] = {{read_ean13, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_JV[] = {{read_ean13_addon2, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_JW[] = {{read_ean13_addon5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_JX[] = {{read_gs1_databar, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_JY[] = {{read_gs1_databar_limited, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_JZ[] = {{read_trioptic, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_K1[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_300}};
const WriteStep cmd_K2[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_600}};
const WriteStep cmd_K3[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_1200}};
const WriteStep cmd_K4[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_2400}};
const WriteStep cmd_K5[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_4800}};
const WriteStep cmd_K6[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_9600}};
const WriteStep cmd_K7[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_19200}};
const WriteStep cmd_K8[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_38400}};
const WriteStep cmd_K9[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_57600}};
const WriteStep cmd_KA[] = {{interface_uart_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_KB[] = {{interface_uart_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 20}};
const WriteStep cmd_KC[] = {{interface_uart_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 50}};
const WriteStep cmd_KD[] = {{interface_uart_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 100}};
const WriteStep cmd_KE[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::USA}};
const WriteStep cmd_KG[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::GERMAN}};
const WriteStep cmd_KI[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::FRENCH}};
const WriteStep cmd_KJ[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::SPANISH}};
const WriteStep cmd_KK[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::DANISH}};
const WriteStep cmd_KP[] = {{read_upc_e1, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_KQ[] = {{read_upc_e1, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_KV[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::UK}};
const WriteStep cmd_L0[] = {{interface_uart_data_bit, kNB, ValueSource::kConstant, 0, configuration::interface::uart::data_bit::DATA_BIT_7}};
const WriteStep cmd_L1[] = {{interface_uart_data_bit, kNB, ValueSource::kConstant, 0, configuration::interface::uart::data_bit::DATA_BIT_8}};
const WriteStep cmd_L2[] = {{interface_uart_parity_bit, kNB, ValueSource::kConstant, 0, configuration::interface::uart::parity_bit::NO_PARITY}};
const WriteStep cmd_L3[] = {{interface_uart_parity_bit, kNB, ValueSource::kConstant, 0, configuration::interface::uart::parity_bit::EVEN_PARITY}};
const WriteStep cmd_L4[] = {{interface_uart_parity_bit, kNB, ValueSource::kConstant, 0, configuration::interface::uart::parity_bit::ODD_PARITY}};
const WriteStep cmd_L5[] = {{interface_uart_stop_bit, kNB, ValueSource::kConstant, 0, configuration::interface::uart::stop_bit::STOP_BIT_1}};
const WriteStep cmd_L6[] = {{interface_uart_stop_bit, kNB, ValueSource::kConstant, 0, configuration::interface::uart::stop_bit::STOP_BIT_2}};
const WriteStep cmd_LA[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_LB[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 6}};
const WriteStep cmd_LC[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 10}};
const WriteStep cmd_LD[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 14}};
const WriteStep cmd_LE[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 18}};
const WriteStep cmd_LF[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 22}};
const WriteStep cmd_LG[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 26}};
const WriteStep cmd_LH[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 30}};
const WriteStep cmd_LI[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 34}};
const WriteStep cmd_LJ[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 38}};
const WriteStep cmd_LK[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 42}};
const WriteStep cmd_MO[] = {{code_code128_enable_concatenation_of_fnc2, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_MP[] = {{code_code128_enable_concatenation_of_fnc2, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_OF[] = {{code_code128_enable_transfer_gs1_128, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::DISABLE}};
const WriteStep cmd_OG[] = {{code_code128_enable_transfer_gs1_128, kB, ValueSource::kConstant, 0, configuration::enable_ifpossible::IF_POSSIBLE}};
const WriteStep cmd_OW[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::ITALIAN}};
const WriteStep cmd_P0[] = {{interface_uart_handshake, kNB, ValueSource::kConstant, 0, configuration::interface::uart::handshake::NO_HANDSHAKE}};
const WriteStep cmd_P1[] = {{interface_uart_handshake, kNB, ValueSource::kConstant, 0, configuration::interface::uart::handshake::BUSY_READY}};
const WriteStep cmd_P2[] = {{interface_uart_handshake, kNB, ValueSource::kConstant, 0, configuration::interface::uart::handshake::MODEM}};
const WriteStep cmd_P3[] = {{interface_uart_handshake, kNB, ValueSource::kConstant, 0, configuration::interface::uart::handshake::ACK_NAK}};
const WriteStep cmd_P4[] = {{interface_uart_handshake, kNB, ValueSource::kConstant, 0, configuration::interface::uart::handshake::ACK_NAK_NO_RESPONSE}};
const WriteStep cmd_PD[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::SWEDISH}};
const WriteStep cmd_PE[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::NORWEGIAN}};
const WriteStep cmd_PG[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::FINNISH}};
const WriteStep cmd_PH[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::PORTUGUESE}};
const WriteStep cmd_PI[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::DUTCH}};
const WriteStep cmd_PJ[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::BELGIAN}};
const WriteStep cmd_PK[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::SWISS_GERMAN}};
const WriteStep cmd_PL[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::SWISS_FRENCH}};
const WriteStep cmd_PM[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::JAPANESE}};
const WriteStep cmd_QF[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::BELGIAN_FRENCH}};
const WriteStep cmd_R1[] = {{read_upc_a, kB, ValueSource::kConstant, 0, 1}, {read_upc_e, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R2[] = {{read_upc_a_addon2, kB, ValueSource::kConstant, 0, 1}, {read_upc_e_addon2, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R3[] = {{read_upc_a_addon5, kB, ValueSource::kConstant, 0, 1}, {read_upc_e_addon5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R4[] = {{read_ean13, kB, ValueSource::kConstant, 0, 1}, {read_ean8, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R5[] = {{read_ean13_addon2, kB, ValueSource::kConstant, 0, 1}, {read_ean8_addon2, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R6[] = {{read_ean13_addon5, kB, ValueSource::kConstant, 0, 1}, {read_ean8_addon5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R7[] = {{read_industrial2of5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R8[] = {{read_interleaved2of5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R9[] = {{read_scode, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_RM[] = {{interface_usb_hid_keyboard_numpad_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::numpad_mode::ON}};
const WriteStep cmd_RN[] = {{interface_usb_hid_keyboard_numpad_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::numpad_mode::OFF}};
const WriteStep cmd_RP[] = {{code_composite_ignore_link_flag, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_RQ[] = {{code_composite_ignore_link_flag, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_S0[] = {{trigger_manual_buffered_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::manual::buffered_mode::MULTI_IMAGE}, {trigger_manual_type, kNB, ValueSource::kConstant, 0, configuration::trigger::manual::type::SINGLE}};
const WriteStep cmd_S1[] = {{trigger_manual_buffered_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::manual::buffered_mode::MULTI_IMAGE}, {trigger_manual_type, kNB, ValueSource::kConstant, 0, configuration::trigger::manual::type::MULTIPLE_DUPLICATION}};
const WriteStep cmd_S2[] = {{trigger_manual_buffered_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::manual::buffered_mode::MULTI_IMAGE}, {trigger_manual_type, kNB, ValueSource::kConstant, 0, configuration::trigger::manual::type::CONTINUOUS}};
const WriteStep cmd_S7[] = {{trigger_without_trigger, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_S8[] = {{trigger_without_trigger, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_SJ[] = {{read_gs1_databar, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_SK[] = {{read_gs1_databar_limited, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_SL[] = {{read_gs1_databar_expanded, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_SZ[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_115200}};
const WriteStep cmd_T0[] = {{indicator_buzzer_loudness_type, kNB, ValueSource::kConstant, 0, configuration::indicator::buzzer::loudness::loudness_type::MAXIMUM}};
const WriteStep cmd_T1[] = {{indicator_buzzer_loudness_type, kNB, ValueSource::kConstant, 0, configuration::indicator::buzzer::loudness::loudness_type::HIGH}};
const WriteStep cmd_T2[] = {{indicator_buzzer_loudness_type, kNB, ValueSource::kConstant, 0, configuration::indicator::buzzer::loudness::loudness_type::MEDIUM}};
const WriteStep cmd_T3[] = {{indicator_buzzer_loudness_type, kNB, ValueSource::kConstant, 0, configuration::indicator::buzzer::loudness::loudness_type::LOW}};
const WriteStep cmd_T4[] = {{indicator_led_good_read_time, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_T5[] = {{indicator_led_good_read_time, kNB, ValueSource::kConstant, 0, 200}};
const WriteStep cmd_T6[] = {{indicator_led_good_read_time, kNB, ValueSource::kConstant, 0, 400}};
const WriteStep cmd_T7[] = {{indicator_led_good_read_time, kNB, ValueSource::kConstant, 0, 800}};
const WriteStep cmd_TY[] = {{universal_acceptance_led_command, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_TZ[] = {{universal_acceptance_led_command, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_VA[] = {{read_uk_plessey, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_VB[] = {{read_code39, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_VC[] = {{read_codabar, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_VD[] = {{read_code93, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_VE[] = {{read_code128, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_VF[] = {{read_msi_plessey, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_VG[] = {{read_telepen, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_VH[] = {{read_iata, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_VY[] = {{indicator_timing, kNB, ValueSource::kConstant, 0, configuration::indicator::timing::BEFORE}};
const WriteStep cmd_VZ[] = {{indicator_timing, kNB, ValueSource::kConstant, 0, configuration::indicator::timing::AFTER}};
const WriteStep cmd_W0[] = {{indicator_buzzer_good_read_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_W1[] = {{indicator_buzzer_good_read_tone_type, kNB, ValueSource::kConstant, 0, configuration::indicator::buzzer::good_read::tone::tone_type::MEDIUM}};
const WriteStep cmd_W2[] = {{indicator_buzzer_good_read_tone_type, kNB, ValueSource::kConstant, 0, configuration::indicator::buzzer::good_read::tone::tone_type::TO_LOW}};
const WriteStep cmd_W3[] = {{indicator_buzzer_good_read_tone_type, kNB, ValueSource::kConstant, 0, configuration::indicator::buzzer::good_read::tone::tone_type::TO_HIGH}};
const WriteStep cmd_W4[] = {{indicator_buzzer_good_read_time, kNB, ValueSource::kConstant, 0, 100}};
const WriteStep cmd_W5[] = {{indicator_buzzer_good_read_time, kNB, ValueSource::kConstant, 0, 200}};
const WriteStep cmd_W6[] = {{indicator_buzzer_good_read_time, kNB, ValueSource::kConstant, 0, 400}};
const WriteStep cmd_W7[] = {{indicator_buzzer_good_read_time, kNB, ValueSource::kConstant, 0, 50}};
const WriteStep cmd_W8[] = {{indicator_buzzer_good_read_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_WA[] = {{universal_acceptance_buzzer_command, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_WB[] = {{universal_acceptance_buzzer_command, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_WC[] = {{universal_response, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_WD[] = {{universal_response, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_WF[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::CZECH}};
const WriteStep cmd_WH[] = {{read_korean_postal_authority, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_WI[] = {{read_korean_postal_authority, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X0[] = {{detail_of_decoder_redundancy, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X1[] = {{detail_of_decoder_redundancy, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_X2[] = {{detail_of_decoder_redundancy, kB, ValueSource::kConstant, 0, 2}};
const WriteStep cmd_X3[] = {{detail_of_decoder_redundancy, kB, ValueSource::kConstant, 0, 3}};
const WriteStep cmd_XA[] = {{trigger_addon_wait_time, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_XB[] = {{trigger_addon_wait_time, kB, ValueSource::kConstant, 0, 250}};
const WriteStep cmd_XC[] = {{trigger_addon_wait_time, kB, ValueSource::kConstant, 0, 500}};
const WriteStep cmd_XD[] = {{trigger_addon_wait_time, kB, ValueSource::kConstant, 0, 750}};
const WriteStep cmd_XP[] = {{trigger_auto_detection_delay_of_restart_detecting_significant_digits_of_delay_time, kNB, ValueSource::kConstant, 0, 0}, {trigger_auto_detection_delay_of_restart_detecting_decuple_of_delay_time, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_XQ[] = {{trigger_auto_detection_delay_of_restart_detecting_significant_digits_of_delay_time, kNB, ValueSource::kConstant, 0, 300}, {trigger_auto_detection_delay_of_restart_detecting_decuple_of_delay_time, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_XR[] = {{trigger_auto_detection_delay_of_restart_detecting_significant_digits_of_delay_time, kNB, ValueSource::kConstant, 0, 500}, {trigger_auto_detection_delay_of_restart_detecting_decuple_of_delay_time, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_XS[] = {{trigger_auto_detection_delay_of_restart_detecting_significant_digits_of_delay_time, kNB, ValueSource::kConstant, 0, 700}, {trigger_auto_detection_delay_of_restart_detecting_decuple_of_delay_time, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_XT[] = {{trigger_auto_detection_delay_of_restart_detecting_significant_digits_of_delay_time, kNB, ValueSource::kConstant, 0, 1000}, {trigger_auto_detection_delay_of_restart_detecting_decuple_of_delay_time, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_XU[] = {{trigger_auto_detection_delay_of_restart_detecting_significant_digits_of_delay_time, kNB, ValueSource::kConstant, 0, 1500}, {trigger_auto_detection_delay_of_restart_detecting_decuple_of_delay_time, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_XV[] = {{trigger_auto_detection_delay_of_restart_detecting_significant_digits_of_delay_time, kNB, ValueSource::kConstant, 0, 2000}, {trigger_auto_detection_delay_of_restart_detecting_decuple_of_delay_time, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_XW[] = {{trigger_auto_detection_delay_of_restart_detecting_significant_digits_of_delay_time, kNB, ValueSource::kConstant, 0, 3000}, {trigger_auto_detection_delay_of_restart_detecting_decuple_of_delay_time, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_XZ[] = {{trigger_auto_detection_delay_of_restart_detecting_decuple_of_delay_time, kNB, ValueSource::kConstant, 0, 10}};
const WriteStep cmd_Y0[] = {{trigger_manual_extended_read_time_unit, kNB, ValueSource::kConstant, 0, 1}, {trigger_manual_extended_read_time_infinite, kNB, ValueSource::kConstant, 0, 0}, {trigger_manual_extended_read_time_time, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_Y1[] = {{trigger_manual_extended_read_time_unit, kNB, ValueSource::kConstant, 0, 1}, {trigger_manual_extended_read_time_infinite, kNB, ValueSource::kConstant, 0, 0}, {trigger_manual_extended_read_time_time, kNB, ValueSource::kConstant, 0, 1000}};
const WriteStep cmd_Y2[] = {{trigger_manual_extended_read_time_unit, kNB, ValueSource::kConstant, 0, 1}, {trigger_manual_extended_read_time_infinite, kNB, ValueSource::kConstant, 0, 0}, {trigger_manual_extended_read_time_time, kNB, ValueSource::kConstant, 0, 2000}};
const WriteStep cmd_Y3[] = {{trigger_manual_extended_read_time_unit, kNB, ValueSource::kConstant, 0, 1}, {trigger_manual_extended_read_time_infinite, kNB, ValueSource::kConstant, 0, 0}, {trigger_manual_extended_read_time_time, kNB, ValueSource::kConstant, 0, 3000}};
const WriteStep cmd_Y4[] = {{trigger_manual_extended_read_time_unit, kNB, ValueSource::kConstant, 0, 1}, {trigger_manual_extended_read_time_infinite, kNB, ValueSource::kConstant, 0, 0}, {trigger_manual_extended_read_time_time, kNB, ValueSource::kConstant, 0, 4000}};
const WriteStep cmd_Y5[] = {{trigger_manual_extended_read_time_unit, kNB, ValueSource::kConstant, 0, 1}, {trigger_manual_extended_read_time_infinite, kNB, ValueSource::kConstant, 0, 0}, {trigger_manual_extended_read_time_time, kNB, ValueSource::kConstant, 0, 5000}};
const WriteStep cmd_Y6[] = {{trigger_manual_extended_read_time_unit, kNB, ValueSource::kConstant, 0, 1}, {trigger_manual_extended_read_time_infinite, kNB, ValueSource::kConstant, 0, 0}, {trigger_manual_extended_read_time_time, kNB, ValueSource::kConstant, 0, 6000}};
const WriteStep cmd_Y7[] = {{trigger_manual_extended_read_time_unit, kNB, ValueSource::kConstant, 0, 1}, {trigger_manual_extended_read_time_infinite, kNB, ValueSource::kConstant, 0, 0}, {trigger_manual_extended_read_time_time, kNB, ValueSource::kConstant, 0, 7000}};
const WriteStep cmd_Y8[] = {{trigger_manual_extended_read_time_unit, kNB, ValueSource::kConstant, 0, 1}, {trigger_manual_extended_read_time_infinite, kNB, ValueSource::kConstant, 0, 0}, {trigger_manual_extended_read_time_time, kNB, ValueSource::kConstant, 0, 8000}};
const WriteStep cmd_Y9[] = {{trigger_manual_extended_read_time_unit, kNB, ValueSource::kConstant, 0, 1}, {trigger_manual_extended_read_time_infinite, kNB, ValueSource::kConstant, 0, 0}, {trigger_manual_extended_read_time_time, kNB, ValueSource::kConstant, 0, 9000}};
const WriteStep cmd_YC[] = {{menu_code_as_data, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_YD[] = {{menu_code_as_data, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_YL[] = {{trigger_manual_extended_read_time_unit, kNB, ValueSource::kConstant, 0, 10}, {trigger_manual_extended_read_time_infinite, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_YM[] = {{trigger_manual_extended_read_time_infinite, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_YN[] = {{detail_of_decoder_quiet_zone, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_YO[] = {{detail_of_decoder_quiet_zone, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_YP[] = {{detail_of_decoder_quiet_zone, kB, ValueSource::kConstant, 0, 2}};
const WriteStep cmd_YQ[] = {{detail_of_decoder_quiet_zone, kB, ValueSource::kConstant, 0, 3}};
const WriteStep cmd_YR[] = {{detail_of_decoder_quiet_zone, kB, ValueSource::kConstant, 0, 4}};
const WriteStep cmd_YS[] = {{detail_of_decoder_quiet_zone, kB, ValueSource::kConstant, 0, 5}};
const WriteStep cmd_YT[] = {{detail_of_decoder_quiet_zone, kB, ValueSource::kConstant, 0, 6}};
const WriteStep cmd_YU[] = {{detail_of_decoder_quiet_zone, kB, ValueSource::kConstant, 0, 7}};
const WriteStep cmd_YW[] = {{string_case_conversion, kB, ValueSource::kConstant, 0, configuration::string::case_conversion_type::CONVERT_TO_UPPER_CASE}};
const WriteStep cmd_YX[] = {{string_case_conversion, kB, ValueSource::kConstant, 0, configuration::string::case_conversion_type::CONVERT_TO_LOWER_CASE}};
const WriteStep cmd_YY[] = {{string_case_conversion, kB, ValueSource::kConstant, 0, configuration::string::case_conversion_type::EXCHANGE_CASE}};
const WriteStep cmd_YZ[] = {{string_case_conversion, kB, ValueSource::kConstant, 0, configuration::string::case_conversion_type::NO_CASE_CONVERSION}};
const WriteStep cmd_Z5[] = {{power_management_low_power_mode_state_type, kNB, ValueSource::kConstant, 0, configuration::power_management::low_power_mode::state_type::SLEEP}, {power_management_low_power_mode_transition_time, kNB, ValueSource::kConstant, 0, 2}};
const WriteStep cmd_Z6[] = {{power_management_low_power_mode_state_type, kNB, ValueSource::kConstant, 0, configuration::power_management::low_power_mode::state_type::DISABLE}};
const WriteStep cmd_BAO[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::FRENCH_MAC}};
const WriteStep cmd_BAW[] = {{indicator_buzzer_signal_active, kNB, ValueSource::kConstant, 0, configuration::high_low::HIGH}};
const WriteStep cmd_BAX[] = {{indicator_buzzer_signal_active, kNB, ValueSource::kConstant, 0, configuration::high_low::LOW}};
const WriteStep cmd_BAY[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::HUNGARIAN}};
const WriteStep cmd_BAZ[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::BRAZILIAN}};
const WriteStep cmd_BCC[] = {{read_data_matrix, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BCD[] = {{read_qr_code, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BCE[] = {{read_maxi_code, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BCF[] = {{read_pdf417, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BCG[] = {{read_micro_pdf417, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BCH[] = {{read_aztec_code, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BCI[] = {{read_gs1_databar, kB, ValueSource::kConstant, 0, 1}, {read_gs1_databar_limited, kB, ValueSource::kConstant, 0, 1}, {read_gs1_databar_expanded, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BCN[] = {{read_gs1_composite, kB, ValueSource::kConstant, 0, 1}, {read_composite_ean, kB, ValueSource::kConstant, 0, 1}, {read_pdf417, kB, ValueSource::kConstant, 0, 1}, {read_micro_pdf417, kB, ValueSource::kConstant, 0, 1}, {read_codablock_f, kB, ValueSource::kConstant, 0, 1}, {read_qr_code, kB, ValueSource::kConstant, 0, 1}, {read_micro_qr, kB, ValueSource::kConstant, 0, 1}, {read_data_matrix, kB, ValueSource::kConstant, 0, 1}, {read_data_matrix_ecc000_140, kB, ValueSource::kConstant, 0, 1}, {read_aztec_code, kB, ValueSource::kConstant, 0, 1}, {read_aztec_runes, kB, ValueSource::kConstant, 0, 1}, {read_chinese_sensible_code, kB, ValueSource::kConstant, 0, 1}, {read_maxi_code, kB, ValueSource::kConstant, 0, 1}, {read_dot_code, kB, ValueSource::kConstant, 0, 1}, {code_composite_ignore_link_flag, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BCO[] = {{read_data_matrix, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BCP[] = {{read_qr_code, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BCQ[] = {{read_maxi_code, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BCR[] = {{read_pdf417, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BCS[] = {{read_micro_pdf417, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BCT[] = {{read_aztec_code, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BCU[] = {{read_gs1_databar, kB, ValueSource::kConstant, 0, 0}, {read_gs1_databar_limited, kB, ValueSource::kConstant, 0, 0}, {read_gs1_databar_expanded, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BCZ[] = {{read_gs1_composite, kB, ValueSource::kConstant, 0, 0}, {read_composite_ean, kB, ValueSource::kConstant, 0, 0}, {read_pdf417, kB, ValueSource::kConstant, 0, 0}, {read_micro_pdf417, kB, ValueSource::kConstant, 0, 0}, {read_codablock_f, kB, ValueSource::kConstant, 0, 0}, {read_qr_code, kB, ValueSource::kConstant, 0, 0}, {read_micro_qr, kB, ValueSource::kConstant, 0, 0}, {read_data_matrix, kB, ValueSource::kConstant, 0, 0}, {read_data_matrix_ecc000_140, kB, ValueSource::kConstant, 0, 0}, {read_aztec_code, kB, ValueSource::kConstant, 0, 0}, {read_aztec_runes, kB, ValueSource::kConstant, 0, 0}, {read_chinese_sensible_code, kB, ValueSource::kConstant, 0, 0}, {read_maxi_code, kB, ValueSource::kConstant, 0, 0}, {read_dot_code, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BF2[] = {{read_aztec_runes, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BF3[] = {{read_aztec_runes, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BG0[] = {{read_data_matrix_ecc000_140, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BG1[] = {{read_data_matrix_ecc000_140, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BHE[] = {{read_gs1_composite, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BHF[] = {{read_gs1_composite, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BL0[] = {{code_composite_component_mode, kB, ValueSource::kConstant, 0, configuration::code::composite::component_mode::COMPONENT_1D_ONLY}};
const WriteStep cmd_BL1[] = {{code_composite_component_mode, kB, ValueSource::kConstant, 0, configuration::code::composite::component_mode::COMPONENT_2D_ONLY}};
const WriteStep cmd_BL2[] = {{code_composite_component_mode, kB, ValueSource::kConstant, 0, configuration::code::composite::component_mode::COMPONENT_1D_2D}};
const WriteStep cmd_BLA[] = {{read_code11, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BLC[] = {{read_code11, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BLF[] = {{code_code11_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::code11::check_1cd_2cd::NOT_CHECK_CD}};
const WriteStep cmd_BLG[] = {{code_code11_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::code11::check_1cd_2cd::CHECK_1CD}};
const WriteStep cmd_BLH[] = {{code_code11_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::code11::check_1cd_2cd::CHECK_2CD}};
const WriteStep cmd_BLI[] = {{code_code11_check_check_digit, kB, ValueSource::kConstant, 0, configuration::code::code11::check_1cd_2cd::CHECK_1CD_2CD_AUTO}};
const WriteStep cmd_BLJ[] = {{code_code11_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BLK[] = {{code_code11_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_BP2[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::POLISH_PROGRAMMERS}};
const WriteStep cmd_BPJ[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::TURKISH}};
const WriteStep cmd_BPP[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::POLISH_214}};
const WriteStep cmd_BRA[] = {{bank, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_BRB[] = {{set_default_to_bank, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_BRD[] = {{bank_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_BRE[] = {{bank_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_C20[] = {{interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::ALL_VALUE}};
const WriteStep cmd_C20_3[] = {{interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::ALL_VALUE}};
const WriteStep cmd_C20_4[] = {{interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::ONLY_ASCII}};
const WriteStep cmd_C20_5[] = {{interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::WITHOUT_MULTI_BYTE}};
const WriteStep cmd_C20_6[] = {{interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTL}};
const WriteStep cmd_C20_7[] = {{interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTN}};
const WriteStep cmd_C20_8[] = {{interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTN_ASIS}};
const WriteStep cmd_C20_9[] = {{interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTN_HEX}};
const WriteStep cmd_C20_A[] = {{interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTN_HEX_ASIS}};
const WriteStep cmd_C21[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_WINDOWS}};
const WriteStep cmd_C21_3[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_WINDOWS}};
const WriteStep cmd_C21_4[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_SHIFT_JIS}};
const WriteStep cmd_C21_5[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_GB18030}};
const WriteStep cmd_C21_6[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_BIG_5}};
const WriteStep cmd_C21_7[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_UHC}};
const WriteStep cmd_C21_8[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_UTF_8}};
const WriteStep cmd_C21_9[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_UTF_16}};
const WriteStep cmd_C21_A[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_UTF_16LE}};
const WriteStep cmd_C21_B[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_UTF_16BE}};
const WriteStep cmd_C21_C[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_IBM}};
const WriteStep cmd_C22_3[] = {{interface_usb_hid_direct_key_input_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_C22_4[] = {{interface_usb_hid_direct_key_input_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_C27[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_750000}};
const WriteStep cmd_C28[] = {{interface_reset_by_transmit_timeout_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_C29[] = {{interface_reset_by_transmit_timeout_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_C32[] = {{interface_usb_hid_scan_ready_condition_delay_time, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_C33_3[] = {{character_conversion_zero_padding_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_C33_4[] = {{character_conversion_zero_padding_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_C35[] = {{interface_usb_connection_recovery_max_num_of_recovery, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_C36[] = {{interface_usb_connection_recovery_connection_timeout, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_C37[] = {{interface_usb_connection_recovery_unplug_period, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_C38[] = {{interface_usb_hid_hid_report_descriptor_legacy_type, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_C39[] = {{interface_usb_hid_hid_report_descriptor_legacy_type, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D01[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D02[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 2}};
const WriteStep cmd_D03[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 3}};
const WriteStep cmd_D04[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 4}};
const WriteStep cmd_D05[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 5}};
const WriteStep cmd_D06[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 6}};
const WriteStep cmd_D07[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 7}};
const WriteStep cmd_D08[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 8}};
const WriteStep cmd_D09[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 9}};
const WriteStep cmd_D0A[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 10}};
const WriteStep cmd_D0B[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 11}};
const WriteStep cmd_D0C[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 12}};
const WriteStep cmd_D0D[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 13}};
const WriteStep cmd_D0E[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 14}};
const WriteStep cmd_D0F[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 15}};
const WriteStep cmd_D0G[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 16}};
const WriteStep cmd_D0H[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 17}};
const WriteStep cmd_D0I[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 18}};
const WriteStep cmd_D0J[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 19}};
const WriteStep cmd_D0K[] = {{readable_medium_collective_reading_number_of_labels, kB, ValueSource::kConstant, 0, 20}};
const WriteStep cmd_D0L[] = {{trigger_manual_buffered_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::manual::buffered_mode::MULTI_IMAGE}};
const WriteStep cmd_D0N[] = {{readable_medium_collective_reading_left_right, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D0O[] = {{readable_medium_collective_reading_left_right, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D0P[] = {{readable_medium_collective_reading_top_bottom, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D0Q[] = {{readable_medium_collective_reading_top_bottom, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D0R[] = {{readable_medium_collective_reading_horizontal_vertical, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D0S[] = {{readable_medium_collective_reading_horizontal_vertical, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D0T[] = {{readable_medium_collective_reading_same_label, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D0U[] = {{readable_medium_collective_reading_same_label, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D0V[] = {{readable_medium_collective_reading_sorting, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D0W[] = {{readable_medium_collective_reading_sorting, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D0X[] = {{trigger_manual_buffered_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::manual::buffered_mode::SINGLE_IMAGE}};
const WriteStep cmd_D0Y[] = {{trigger_manual_buffered_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::manual::buffered_mode::UNBUFFER}};
const WriteStep cmd_D0Z[] = {{trigger_manual_central_reading_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D1V[] = {{read_composite_ean, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D1W[] = {{read_composite_ean, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D1Y[] = {{menu_code_type_2d_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D1Z[] = {{menu_code_type_2d_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D24[] = {{shooting_for_photograph_integration_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_symbol_on_screen_integration_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_symbol_without_flicker_integration_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_flicker_integration_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_on_screen_integration_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_without_lighting_integration_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_on_screen_integration_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_flicker_integration_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_lighting_integration_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_symbol_including_ocr_integration_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_including_ocr_integration_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_including_ocr_integration_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_light_integration_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D2M[] = {{output_of_image_for_standard_quality_of_jpeg, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_D2O[] = {{output_of_image_for_standard_format, kNB, ValueSource::kConstant, 0, configuration::output_of_image::output_file_format::JPEG}};
const WriteStep cmd_D2P[] = {{output_of_image_for_standard_format, kNB, ValueSource::kConstant, 0, configuration::output_of_image::output_file_format::BMP}};
const WriteStep cmd_D2Q[] = {{output_of_image_for_standard_format, kNB, ValueSource::kConstant, 0, configuration::output_of_image::output_file_format::TIFF}};
const WriteStep cmd_D2R[] = {{output_of_image_for_standard_bit_per_pixel, kNB, ValueSource::kConstant, 0, configuration::output_of_image::bit_per_pixel_mode::BIT_1_MODE}};
const WriteStep cmd_D2S[] = {{output_of_image_for_standard_bit_per_pixel, kNB, ValueSource::kConstant, 0, configuration::output_of_image::bit_per_pixel_mode::BIT_4_MODE}};
const WriteStep cmd_D2T[] = {{output_of_image_for_standard_bit_per_pixel, kNB, ValueSource::kConstant, 0, configuration::output_of_image::bit_per_pixel_mode::BIT_8_MODE}};
const WriteStep cmd_D2U[] = {{read_micro_qr, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D2V[] = {{read_micro_qr, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D39[] = {{lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}};
const WriteStep cmd_D39_3[] = {{lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}};
const WriteStep cmd_D39_4[] = {{lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}};
const WriteStep cmd_D39_5[] = {{lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}};
const WriteStep cmd_D39_6[] = {{lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}};
const WriteStep cmd_D39_7[] = {{lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE}};
const WriteStep cmd_D3A[] = {{lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}};
const WriteStep cmd_D3A_3[] = {{lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}};
const WriteStep cmd_D3A_4[] = {{lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}};
const WriteStep cmd_D3A_5[] = {{lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}};
const WriteStep cmd_D3A_6[] = {{lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}};
const WriteStep cmd_D3A_7[] = {{lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}};
const WriteStep cmd_D3B[] = {{lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}};
const WriteStep cmd_D3B_3[] = {{lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}};
const WriteStep cmd_D3B_4[] = {{lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}};
const WriteStep cmd_D3B_5[] = {{lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}};
const WriteStep cmd_D3B_6[] = {{lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}};
const WriteStep cmd_D3B_7[] = {{lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE}};
const WriteStep cmd_D3C[] = {{lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE}, {lighting_timing_aimer_light_at_interlude, kB, ValueSource::kConstant, 0, 0}, {lighting_timing_aimer_light_at_discharging, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D3D[] = {{lighting_timing_aimer_light_at_interlude, kB, ValueSource::kConstant, 0, 1}, {lighting_timing_aimer_light_at_discharging, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D3E[] = {{lighting_timing_aimer_light_at_interlude, kB, ValueSource::kConstant, 0, 0}, {lighting_timing_aimer_light_at_discharging, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D3I[] = {{shooting_screen_scan_type_of_manual_trigger, kNB, ValueSource::kConstant, 0, configuration::shooting::screen_scan_mode::MODE_OF_GIVING_PRIORITY_TO_NON_FLICKER}, {shooting_screen_scan_type_of_auto_trigger, kNB, ValueSource::kConstant, 0, configuration::shooting::screen_scan_mode::MODE_OF_GIVING_PRIORITY_TO_NON_FLICKER}};
const WriteStep cmd_D3J[] = {{shooting_screen_scan_type_of_manual_trigger, kNB, ValueSource::kConstant, 0, configuration::shooting::screen_scan_mode::MODE_OF_GIVING_PRIORITY_TO_SCREEN_SCAN}, {shooting_screen_scan_type_of_auto_trigger, kNB, ValueSource::kConstant, 0, configuration::shooting::screen_scan_mode::MODE_OF_GIVING_PRIORITY_TO_SCREEN_SCAN}};
const WriteStep cmd_D3Q[] = {{lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}};
const WriteStep cmd_D3Q_3[] = {{lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}};
const WriteStep cmd_D3Q_4[] = {{lighting_flood_light_light_sequence_for_photograph_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}};
const WriteStep cmd_D3Q_5[] = {{lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_on_screen_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_flicker_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_without_lighting_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_without_light_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}};
const WriteStep cmd_D3Q_6[] = {{lighting_flood_light_light_sequence_for_decoding_a_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}};
const WriteStep cmd_D3Q_7[] = {{lighting_flood_light_light_sequence_for_decoding_a_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}, {lighting_flood_light_light_sequence_for_decoding_a_fast_moving_symbol_including_ocr_flood_lighting_mode, kB, ValueSource::kConstant, 0, configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE}};
const WriteStep cmd_D3R[] = {{trigger_auto_detection_double_read_reset_time, kNB, ValueSource::kParameterTimes10, 0, 0}, {trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kParameterNonZero, 0, 0}};
const WriteStep cmd_D4L[] = {{read_chinese_sensible_code, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D4M[] = {{read_chinese_sensible_code, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D4P[] = {{read_codablock_f, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D4Q[] = {{read_codablock_f, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D5F[] = {{read_intelligent_mail_barcode, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D5G[] = {{read_intelligent_mail_barcode, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D5K[] = {{read_netherlands_kix, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D5L[] = {{read_netherlands_kix, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D5P[] = {{read_japanese_postal, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D5Q[] = {{read_japanese_postal, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D6A[] = {{read_postnet, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D6B[] = {{read_postnet, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D6M[] = {{read_australian_postal, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D6N[] = {{read_australian_postal, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D7W[] = {{readable_medium_japan_book_code_double_isbn_code_bind, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D7X[] = {{readable_medium_japan_book_code_double_isbn_code_bind, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D80[] = {{interface_data_buffer_mode_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D81[] = {{interface_data_buffer_mode_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D8H[] = {{readable_medium_output_bad_read_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_D8I[] = {{readable_medium_output_bad_read_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_D90[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_230400}};
const WriteStep cmd_D91[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_460800}};
const WriteStep cmd_D92[] = {{interface_uart_baud_rate, kNB, ValueSource::kConstant, 0, configuration::interface::uart::baud_rate::BAUD_RATE_921600}};
const WriteStep cmd_DA1[] = {{fixed_length_code39_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DA2[] = {{fixed_length_codabar_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DA3[] = {{fixed_length_industrial2of5_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DA4[] = {{fixed_length_interleaved2of5_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DA5[] = {{fixed_length_scode_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DA6[] = {{fixed_length_matrix2of5_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DA7[] = {{fixed_length_iata_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DA8[] = {{fixed_length_msi_plessey_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DA9[] = {{fixed_length_telepen_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAA[] = {{fixed_length_uk_plessey_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAB[] = {{fixed_length_code128_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAC[] = {{fixed_length_gs1_128_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAD[] = {{fixed_length_code93_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAE[] = {{fixed_length_code11_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAF[] = {{fixed_length_gs1_databar_expanded_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAG[] = {{fixed_length_composite_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAH[] = {{fixed_length_data_matrix_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAI[] = {{fixed_length_aztec_code_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAJ[] = {{fixed_length_qr_code_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAK[] = {{fixed_length_maxi_code_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAL[] = {{fixed_length_pdf417_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAM[] = {{fixed_length_micro_pdf417_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAN[] = {{fixed_length_chinese_sensible_code_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAO[] = {{fixed_length_codablock_f_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAP[] = {{fixed_length_ocrb_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAQ[] = {{fixed_length_ocra_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAR[] = {{fixed_length_ms_gothic_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAS[] = {{fixed_length_ms_mincho_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAT[] = {{fixed_length_e13b_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAU[] = {{fixed_length_dot_code_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DAV[] = {{fixed_length_dynamic_font_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DB1[] = {{fixed_length_code39_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DB2[] = {{fixed_length_codabar_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DB3[] = {{fixed_length_industrial2of5_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DB4[] = {{fixed_length_interleaved2of5_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DB5[] = {{fixed_length_scode_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DB6[] = {{fixed_length_matrix2of5_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DB7[] = {{fixed_length_iata_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DB8[] = {{fixed_length_msi_plessey_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DB9[] = {{fixed_length_telepen_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBA[] = {{fixed_length_uk_plessey_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBB[] = {{fixed_length_code128_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBC[] = {{fixed_length_gs1_128_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBD[] = {{fixed_length_code93_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBE[] = {{fixed_length_code11_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBF[] = {{fixed_length_gs1_databar_expanded_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBG[] = {{fixed_length_composite_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBH[] = {{fixed_length_data_matrix_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBI[] = {{fixed_length_aztec_code_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBJ[] = {{fixed_length_qr_code_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBK[] = {{fixed_length_maxi_code_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBL[] = {{fixed_length_pdf417_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBM[] = {{fixed_length_micro_pdf417_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBN[] = {{fixed_length_chinese_sensible_code_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBO[] = {{fixed_length_codablock_f_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBP[] = {{fixed_length_ocrb_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBQ[] = {{fixed_length_ocra_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBR[] = {{fixed_length_ms_gothic_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBS[] = {{fixed_length_ms_mincho_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBT[] = {{fixed_length_e13b_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBU[] = {{fixed_length_dot_code_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DBV[] = {{fixed_length_dynamic_font_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DDG[] = {{trigger_auto_detection_detection_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::auto_detection::detection_mode::AIMER_LIGHT}};
const WriteStep cmd_DDH[] = {{trigger_auto_detection_detection_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::auto_detection::detection_mode::FLOOD_LIGHT}};
const WriteStep cmd_DDI[] = {{trigger_auto_detection_detection_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::auto_detection::detection_mode::NO_LIGHTING}};
const WriteStep cmd_DDJ[] = {{read_trioptic, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DDK[] = {{read_scode, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DDL[] = {{read_matrix2of5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DDM[] = {{read_ean13, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DDN[] = {{read_ean8, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DE9[] = {{detail_of_decoder_code_search_mode, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::code_search_mode::MOVING}};
const WriteStep cmd_DE9_3[] = {{detail_of_decoder_code_search_mode, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::code_search_mode::MOVING}};
const WriteStep cmd_DE9_4[] = {{detail_of_decoder_code_search_mode, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::code_search_mode::FIX_MOUNT}};
const WriteStep cmd_DE9_5[] = {{detail_of_decoder_code_search_mode, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::code_search_mode::HANDY}};
const WriteStep cmd_DE9_6[] = {{detail_of_decoder_code_search_mode, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::code_search_mode::SINGLE_LINE}, {detail_of_decoder_single_line_direction, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::single_line_direction::LEFT_TO_RIGHT}};
const WriteStep cmd_DE9_7[] = {{detail_of_decoder_code_search_mode, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::code_search_mode::SINGLE_LINE}, {detail_of_decoder_single_line_direction, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::single_line_direction::TOP_TO_BOTTOM}};
const WriteStep cmd_DEA[] = {{detail_of_decoder_code_search_mode, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::code_search_mode::FIX_MOUNT}};
const WriteStep cmd_DEB[] = {{detail_of_decoder_code_search_mode, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::code_search_mode::HANDY}};
const WriteStep cmd_DEC[] = {{trigger_delay_time, kB, ValueSource::kParameterTimes10, 0, 0}};
const WriteStep cmd_DF7[] = {{trigger_manual_extended_read_time_unit, kNB, ValueSource::kConstant, 0, 10}, {trigger_manual_extended_read_time_infinite, kNB, ValueSource::kConstant, 0, 0}, {trigger_manual_extended_read_time_time, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DF8_3[] = {{detail_of_decoder_search_margin_top, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DF8_4[] = {{detail_of_decoder_search_margin_right, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DF8_5[] = {{detail_of_decoder_search_margin_bottom, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DF8_6[] = {{detail_of_decoder_search_margin_left, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DF8_7[] = {{detail_of_decoder_search_margin_top, kB, ValueSource::kConstant, 0, 0}, {detail_of_decoder_search_margin_right, kB, ValueSource::kConstant, 0, 0}, {detail_of_decoder_search_margin_bottom, kB, ValueSource::kConstant, 0, 0}, {detail_of_decoder_search_margin_left, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DFA_3[] = {{readable_medium_collective_reading_symbol_region_check, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DFA_4[] = {{readable_medium_collective_reading_symbol_region_check, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DFB_33[] = {{menu_code_type_1d_enable_int_trigger, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DFB_34[] = {{menu_code_type_1d_enable_int_trigger, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DFB_43[] = {{menu_code_type_1d_enable_ext_trigger, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DFB_44[] = {{menu_code_type_1d_enable_ext_trigger, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DFB_53[] = {{menu_code_type_1d_enable_soft_trigger, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DFB_54[] = {{menu_code_type_1d_enable_soft_trigger, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DG3[] = {{read_planet, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DG4[] = {{read_planet, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DG8[] = {{read_uk_postal_customer_code, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DG9[] = {{read_uk_postal_customer_code, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DGC[] = {{code_codabar_check_check_digit, kB, ValueSource::kConstant, 0, 1}, {code_codabar_check_digit_type, kB, ValueSource::kConstant, 0, configuration::code::codabar::check_digit_type::CODABAR_7DR}, {code_codabar_check_digit_7dr_character_table, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DGD[] = {{code_codabar_check_check_digit, kB, ValueSource::kConstant, 0, 1}, {code_codabar_check_digit_type, kB, ValueSource::kConstant, 0, configuration::code::codabar::check_digit_type::CODABAR_7DSR}, {code_codabar_check_digit_7dsr_character_table, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DGE[] = {{code_codabar_check_check_digit, kB, ValueSource::kConstant, 0, 1}, {code_codabar_check_digit_type, kB, ValueSource::kConstant, 0, configuration::code::codabar::check_digit_type::CODABAR_9DR}, {code_codabar_check_digit_9dr_character_table, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DGF[] = {{code_codabar_check_check_digit, kB, ValueSource::kConstant, 0, 1}, {code_codabar_check_digit_type, kB, ValueSource::kConstant, 0, configuration::code::codabar::check_digit_type::CODABAR_9DSR}, {code_codabar_check_digit_9dsr_character_table, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DGT[] = {{read_uk_postal_mail_mark, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DGU[] = {{read_uk_postal_mail_mark, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DHP[] = {{code_gs1_databar_enable_protection_for_upc_a, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DHQ[] = {{code_gs1_databar_enable_protection_for_upc_a, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DHX[] = {{menu_code_type_1d_trigger_required, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DHY[] = {{menu_code_type_1d_trigger_required, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DJ2[] = {{read_machine_readable_passports, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DJ3[] = {{read_machine_readable_passports, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DJ5[] = {{read_machine_readable_visas_a, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DJ6[] = {{read_machine_readable_visas_a, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DJ8[] = {{read_machine_readable_visas_b, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DJ9[] = {{read_machine_readable_visas_b, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DJB[] = {{read_official_travel_documents1, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DJC[] = {{read_official_travel_documents1, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DJE[] = {{read_official_travel_documents2, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DJF[] = {{read_official_travel_documents2, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DJH[] = {{read_isbn, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DJI[] = {{read_isbn, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DJW[] = {{read_japan_book_kind_and_price, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DJX[] = {{read_japan_book_kind_and_price, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DKF[] = {{data_edit_programming_free_line_ocr_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DKG[] = {{data_edit_programming_free_line_ocr_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DKH[] = {{data_edit_programming_free_line_ocr_fixed_length_range_max, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DKI[] = {{data_edit_programming_free_line_ocr_fixed_length_range_min, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DKL[] = {{read_japan_drivers_license, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DKM[] = {{read_japan_drivers_license, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DKO[] = {{read_japan_my_number, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DKP[] = {{read_japan_my_number, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DL5[] = {{trigger_auto_detection_auto_trigger_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::auto_detection::auto_trigger_mode::PRESENTATION_AUTO_TRIGGER_MODE}};
const WriteStep cmd_DL5_3[] = {{trigger_auto_detection_operation_mode_of_presentation, kNB, ValueSource::kConstant, 0, configuration::trigger::auto_detection::operation_mode_of_presentation::HANDS_FREE}};
const WriteStep cmd_DL5_4[] = {{trigger_auto_detection_operation_mode_of_presentation, kNB, ValueSource::kConstant, 0, configuration::trigger::auto_detection::operation_mode_of_presentation::SCREEN_PRIORITY}};
const WriteStep cmd_DL6[] = {{trigger_auto_detection_auto_trigger_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::auto_detection::auto_trigger_mode::HANDHELD_AUTO_TRIGGER_MODE}};
const WriteStep cmd_DL7[] = {{trigger_auto_detection_auto_trigger_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::auto_detection::auto_trigger_mode::AUTOMATIC_SWITCHING_AUTO_TRIGGER_MODE}};
const WriteStep cmd_DLA_3[] = {{readable_medium_positive_and_negative_codes_all_1d_and_composite_codes, kB, ValueSource::kConstant, 0, configuration::readable_medium::positive_and_negative_codes::positive_or_negative::POSITIVE}};
const WriteStep cmd_DLA_4[] = {{readable_medium_positive_and_negative_codes_all_1d_and_composite_codes, kB, ValueSource::kConstant, 0, configuration::readable_medium::positive_and_negative_codes::positive_or_negative::NEGATIVE}};
const WriteStep cmd_DLA_5[] = {{readable_medium_positive_and_negative_codes_all_1d_and_composite_codes, kB, ValueSource::kConstant, 0, configuration::readable_medium::positive_and_negative_codes::positive_or_negative::BOTH}};
const WriteStep cmd_DLB_3[] = {{readable_medium_positive_and_negative_codes_pdf_417, kB, ValueSource::kConstant, 0, configuration::readable_medium::positive_and_negative_codes::positive_or_negative::POSITIVE}};
const WriteStep cmd_DLB_4[] = {{readable_medium_positive_and_negative_codes_pdf_417, kB, ValueSource::kConstant, 0, configuration::readable_medium::positive_and_negative_codes::positive_or_negative::NEGATIVE}};
const WriteStep cmd_DLB_5[] = {{readable_medium_positive_and_negative_codes_pdf_417, kB, ValueSource::kConstant, 0, configuration::readable_medium::positive_and_negative_codes::positive_or_negative::BOTH}};
const WriteStep cmd_DLC_3[] = {{readable_medium_positive_and_negative_codes_qr_code, kB, ValueSource::kConstant, 0, configuration::readable_medium::positive_and_negative_codes::positive_or_negative::POSITIVE}};
const WriteStep cmd_DLC_4[] = {{readable_medium_positive_and_negative_codes_qr_code, kB, ValueSource::kConstant, 0, configuration::readable_medium::positive_and_negative_codes::positive_or_negative::NEGATIVE}};
const WriteStep cmd_DLC_5[] = {{readable_medium_positive_and_negative_codes_qr_code, kB, ValueSource::kConstant, 0, configuration::readable_medium::positive_and_negative_codes::positive_or_negative::BOTH}};
const WriteStep cmd_DLD_3[] = {{readable_medium_positive_and_negative_codes_data_matrix, kB, ValueSource::kConstant, 0, configuration::readable_medium::positive_and_negative_codes::positive_or_negative::POSITIVE}};
const WriteStep cmd_DLD_4[] = {{readable_medium_positive_and_negative_codes_data_matrix, kB, ValueSource::kConstant, 0, configuration::readable_medium::positive_and_negative_codes::positive_or_negative::NEGATIVE}};
const WriteStep cmd_DLD_5[] = {{readable_medium_positive_and_negative_codes_data_matrix, kB, ValueSource::kConstant, 0, configuration::readable_medium::positive_and_negative_codes::positive_or_negative::BOTH}};
const WriteStep cmd_DLE[] = {{string_ignore_eci_protocol_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLF[] = {{string_ignore_eci_protocol_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLK[] = {{code_interleaved2of5_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLL[] = {{code_interleaved2of5_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLM[] = {{code_interleaved2of5_check_check_digit, kB, ValueSource::kConstant, 0, 0}, {code_interleaved2of5_check_digit_type, kB, ValueSource::kConstant, 0, configuration::code::interleaved2of5::check_digit_type::MODULUS10_WEIGHT3}};
const WriteStep cmd_DLN[] = {{code_interleaved2of5_check_check_digit, kB, ValueSource::kConstant, 0, 1}, {code_interleaved2of5_check_digit_type, kB, ValueSource::kConstant, 0, configuration::code::interleaved2of5::check_digit_type::MODULUS10_WEIGHT3}};
const WriteStep cmd_DLS[] = {{code_interleaved2of5_check_check_digit, kB, ValueSource::kConstant, 0, 1}, {code_interleaved2of5_check_digit_type, kB, ValueSource::kConstant, 0, configuration::code::interleaved2of5::check_digit_type::OPTICAL_INDUSTRY_ASSOCIATION}};
const WriteStep cmd_DLT_3[] = {{data_edit_programming_free_line_ocr_font, kB, ValueSource::kConstant, 0, configuration::font::OCR_B}};
const WriteStep cmd_DLT_4[] = {{data_edit_programming_free_line_ocr_font, kB, ValueSource::kConstant, 0, configuration::font::OCR_A}};
const WriteStep cmd_DLT_5[] = {{data_edit_programming_free_line_ocr_font, kB, ValueSource::kConstant, 0, configuration::font::MS_GOTHIC}};
const WriteStep cmd_DLT_6[] = {{data_edit_programming_free_line_ocr_font, kB, ValueSource::kConstant, 0, configuration::font::MS_MINCHO}};
const WriteStep cmd_DLT_7[] = {{data_edit_programming_free_line_ocr_font, kB, ValueSource::kConstant, 0, configuration::font::E_13B}};
const WriteStep cmd_DLX[] = {{detail_of_decoder_search_step, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DLY_34[] = {{detail_of_decoder_smart_quiet_zone_check_wpc, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_35[] = {{detail_of_decoder_smart_quiet_zone_check_code39, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_36[] = {{detail_of_decoder_smart_quiet_zone_check_codabar, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_37[] = {{detail_of_decoder_smart_quiet_zone_check_industrial2of5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_38[] = {{detail_of_decoder_smart_quiet_zone_check_interleaved2of5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_39[] = {{detail_of_decoder_smart_quiet_zone_check_scode, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_3A[] = {{detail_of_decoder_smart_quiet_zone_check_code128, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_3B[] = {{detail_of_decoder_smart_quiet_zone_check_code93, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_3C[] = {{detail_of_decoder_smart_quiet_zone_check_iata, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_43[] = {{detail_of_decoder_smart_quiet_zone_check_msi_plessey, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_44[] = {{detail_of_decoder_smart_quiet_zone_check_uk_plessey, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_45[] = {{detail_of_decoder_smart_quiet_zone_check_telepen, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_46[] = {{detail_of_decoder_smart_quiet_zone_check_code11, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_47[] = {{detail_of_decoder_smart_quiet_zone_check_matrix2of5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_48[] = {{detail_of_decoder_smart_quiet_zone_check_chinese_post_matrix2of5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLY_49[] = {{detail_of_decoder_smart_quiet_zone_check_korean_postal_authority, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DLZ_34[] = {{detail_of_decoder_smart_quiet_zone_check_wpc, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_35[] = {{detail_of_decoder_smart_quiet_zone_check_code39, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_36[] = {{detail_of_decoder_smart_quiet_zone_check_codabar, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_37[] = {{detail_of_decoder_smart_quiet_zone_check_industrial2of5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_38[] = {{detail_of_decoder_smart_quiet_zone_check_interleaved2of5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_39[] = {{detail_of_decoder_smart_quiet_zone_check_scode, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_3A[] = {{detail_of_decoder_smart_quiet_zone_check_code128, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_3B[] = {{detail_of_decoder_smart_quiet_zone_check_code93, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_3C[] = {{detail_of_decoder_smart_quiet_zone_check_iata, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_43[] = {{detail_of_decoder_smart_quiet_zone_check_msi_plessey, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_44[] = {{detail_of_decoder_smart_quiet_zone_check_uk_plessey, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_45[] = {{detail_of_decoder_smart_quiet_zone_check_telepen, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_46[] = {{detail_of_decoder_smart_quiet_zone_check_code11, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_47[] = {{detail_of_decoder_smart_quiet_zone_check_matrix2of5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_48[] = {{detail_of_decoder_smart_quiet_zone_check_chinese_post_matrix2of5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DLZ_49[] = {{detail_of_decoder_smart_quiet_zone_check_korean_postal_authority, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DM0[] = {{detail_of_decoder_barcode_decode_mode, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::barcode_decode_mode::USE_MULTI_IMAGE}};
const WriteStep cmd_DM1[] = {{detail_of_decoder_barcode_decode_mode, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::barcode_decode_mode::SIMPLE}};
const WriteStep cmd_DM2[] = {{detail_of_decoder_barcode_decode_mode, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::barcode_decode_mode::USE_MULTI_IMAGE_USE_COMPOSITION}};
const WriteStep cmd_DM3[] = {{detail_of_decoder_barcode_decode_mode, kB, ValueSource::kConstant, 0, configuration::detail_of_decoder::barcode_decode_mode::USE_COMPOSITION}};
const WriteStep cmd_DMA[] = {{shooting_for_photograph_brightness_adjusting_area_x_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_symbol_on_screen_brightness_adjusting_area_x_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_symbol_without_flicker_brightness_adjusting_area_x_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_flicker_brightness_adjusting_area_x_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_on_screen_brightness_adjusting_area_x_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_without_lighting_brightness_adjusting_area_x_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_on_screen_brightness_adjusting_area_x_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_flicker_brightness_adjusting_area_x_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_lighting_brightness_adjusting_area_x_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_symbol_including_ocr_brightness_adjusting_area_x_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_including_ocr_brightness_adjusting_area_x_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_including_ocr_brightness_adjusting_area_x_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_light_brightness_adjusting_area_x_s, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DMB[] = {{shooting_for_photograph_brightness_adjusting_area_y_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_symbol_on_screen_brightness_adjusting_area_y_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_symbol_without_flicker_brightness_adjusting_area_y_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_flicker_brightness_adjusting_area_y_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_on_screen_brightness_adjusting_area_y_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_without_lighting_brightness_adjusting_area_y_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_on_screen_brightness_adjusting_area_y_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_flicker_brightness_adjusting_area_y_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_lighting_brightness_adjusting_area_y_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_symbol_including_ocr_brightness_adjusting_area_y_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_including_ocr_brightness_adjusting_area_y_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_including_ocr_brightness_adjusting_area_y_s, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_light_brightness_adjusting_area_y_s, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DMC[] = {{shooting_for_photograph_brightness_adjusting_area_x_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_symbol_on_screen_brightness_adjusting_area_x_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_symbol_without_flicker_brightness_adjusting_area_x_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_flicker_brightness_adjusting_area_x_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_on_screen_brightness_adjusting_area_x_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_without_lighting_brightness_adjusting_area_x_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_on_screen_brightness_adjusting_area_x_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_flicker_brightness_adjusting_area_x_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_lighting_brightness_adjusting_area_x_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_symbol_including_ocr_brightness_adjusting_area_x_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_including_ocr_brightness_adjusting_area_x_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_including_ocr_brightness_adjusting_area_x_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_light_brightness_adjusting_area_x_e, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DMD[] = {{shooting_for_photograph_brightness_adjusting_area_y_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_symbol_on_screen_brightness_adjusting_area_y_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_symbol_without_flicker_brightness_adjusting_area_y_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_flicker_brightness_adjusting_area_y_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_on_screen_brightness_adjusting_area_y_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_without_lighting_brightness_adjusting_area_y_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_on_screen_brightness_adjusting_area_y_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_flicker_brightness_adjusting_area_y_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_lighting_brightness_adjusting_area_y_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_symbol_including_ocr_brightness_adjusting_area_y_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_moving_symbol_including_ocr_brightness_adjusting_area_y_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_including_ocr_brightness_adjusting_area_y_e, kB, ValueSource::kParameter, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_light_brightness_adjusting_area_y_e, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DME[] = {{shooting_for_photograph_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_symbol_on_screen_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_symbol_without_flicker_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_fast_moving_symbol_without_flicker_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_fast_moving_symbol_on_screen_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_without_lighting_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_moving_symbol_on_screen_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_moving_symbol_without_flicker_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_moving_symbol_without_lighting_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_symbol_including_ocr_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_moving_symbol_including_ocr_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_fast_moving_symbol_including_ocr_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_fast_moving_symbol_without_light_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DMF[] = {{shooting_for_photograph_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_symbol_on_screen_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_symbol_without_flicker_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_flicker_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_on_screen_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_without_lighting_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_on_screen_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_flicker_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_lighting_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_symbol_including_ocr_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_including_ocr_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_including_ocr_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_light_brightness_adjusting_area_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DMG[] = {{trigger_manual_central_reading_center_direction_mode, kB, ValueSource::kConstant, 0, configuration::trigger::manual::center_direction_mode::ORIGIN_MODE}};
const WriteStep cmd_DMH[] = {{trigger_manual_central_reading_center_direction_mode, kB, ValueSource::kConstant, 0, configuration::trigger::manual::center_direction_mode::OFFSET_MODE}};
const WriteStep cmd_DMP_33[] = {{detail_of_decoder_filters_black_bold_enable, kB, ValueSource::kParameterNonZero, 0, 0}};
const WriteStep cmd_DMP_34[] = {{detail_of_decoder_filters_black_bold_priority, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DMP_35[] = {{detail_of_decoder_filters_black_bold_diameter_x, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DMP_36[] = {{detail_of_decoder_filters_black_bold_diameter_y, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DMP_43[] = {{detail_of_decoder_filters_white_bold_enable, kB, ValueSource::kParameterNonZero, 0, 0}};
const WriteStep cmd_DMP_44[] = {{detail_of_decoder_filters_white_bold_priority, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DMP_45[] = {{detail_of_decoder_filters_white_bold_diameter_x, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DMP_46[] = {{detail_of_decoder_filters_white_bold_diameter_y, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DMP_53[] = {{detail_of_decoder_filters_moving_average_enable, kB, ValueSource::kParameterNonZero, 0, 0}};
const WriteStep cmd_DMP_54[] = {{detail_of_decoder_filters_moving_average_priority, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DMP_55[] = {{detail_of_decoder_filters_moving_average_diameter_x, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DMP_56[] = {{detail_of_decoder_filters_moving_average_diameter_y, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DMQ_3[] = {{trigger_manual_central_reading_center_reading_x_width, kB, ValueSource::kConstant, 0, 100}, {trigger_manual_central_reading_center_reading_y_width, kB, ValueSource::kConstant, 0, 10}};
const WriteStep cmd_DMQ_4[] = {{trigger_manual_central_reading_center_reading_x_width, kB, ValueSource::kConstant, 0, 200}, {trigger_manual_central_reading_center_reading_y_width, kB, ValueSource::kConstant, 0, 50}};
const WriteStep cmd_DMQ_5[] = {{trigger_manual_central_reading_center_reading_x_width, kB, ValueSource::kConstant, 0, 300}, {trigger_manual_central_reading_center_reading_y_width, kB, ValueSource::kConstant, 0, 100}};
const WriteStep cmd_DMR[] = {{detail_of_decoder_enable_high_resolution_barcode_decoding, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DMS[] = {{detail_of_decoder_enable_high_resolution_barcode_decoding, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DMT[] = {{code_ocr_inserting_space, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DMU[] = {{code_ocr_inserting_space, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DN2[] = {{read_ocrb, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DN3[] = {{read_ocrb, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DN5[] = {{read_ocra, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DN6[] = {{read_ocra, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DN8[] = {{read_ms_gothic, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DN9[] = {{read_ms_gothic, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DNB[] = {{read_ms_mincho, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DNC[] = {{read_ms_mincho, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DNQ[] = {{read_japan_street_address_code, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DNR[] = {{read_japan_street_address_code, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DNU[] = {{code_ocr_upside_down, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DNV[] = {{code_ocr_upside_down, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DO2[] = {{read_e13b, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DO3[] = {{read_e13b, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DO8[] = {{read_payment_handling_ocr, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DO9[] = {{read_payment_handling_ocr, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DOD[] = {{read_dot_code, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DOE[] = {{read_dot_code, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DOI[] = {{read_dynamic_font, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DOJ[] = {{read_dynamic_font, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPA[] = {{trigger_manual_multiple_option_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::manual::multiple::option_mode::STANDARD}};
const WriteStep cmd_DPB[] = {{trigger_manual_multiple_option_mode, kNB, ValueSource::kConstant, 0, configuration::trigger::manual::multiple::option_mode::HIGH_SPEED}};
const WriteStep cmd_DPC[] = {{minor_adjustment_decoding_decoding_time_out_margin, kB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_DPD[] = {{trigger_manual_multiple_finish_when_maximum_number, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPE[] = {{trigger_manual_multiple_finish_when_maximum_number, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPH[] = {{read_ocrg2_1, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPH_34[] = {{read_ocrg2_1, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPH_35[] = {{read_ocrg2_2, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPH_36[] = {{read_ocrg2_3, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPH_37[] = {{read_ocrg2_4, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPJ[] = {{read_ocrg2_1, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPJ_34[] = {{read_ocrg2_1, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPJ_35[] = {{read_ocrg2_2, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPJ_36[] = {{read_ocrg2_3, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPJ_37[] = {{read_ocrg2_4, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPL[] = {{read_ocrg2_date, kB, ValueSource::kConstant, 0, 1}, {read_ocrg2_dot_date, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPL_34[] = {{read_ocrg2_date, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPL_35[] = {{read_ocrg2_dot_date, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPL_3C[] = {{read_ocrg2_delivery_slips, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPL_43[] = {{read_win_product_key, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPM_43[] = {{read_win_product_key, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPN[] = {{read_ocrg2_date, kB, ValueSource::kConstant, 0, 0}, {read_ocrg2_dot_date, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPN_34[] = {{read_ocrg2_date, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPN_35[] = {{read_ocrg2_dot_date, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPN_3C[] = {{read_ocrg2_delivery_slips, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPN_43[] = {{read_win_product_key, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPP_33[] = {{code_ocr_date_format_readable_separator_other, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPP_34[] = {{code_ocr_date_format_readable_separator_other, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPP_43[] = {{code_ocr_date_format_date_separator, kB, ValueSource::kConstant, 0, configuration::code::ocr::date_format::separator_kind::NO_SEPARATOR}};
const WriteStep cmd_DPP_44[] = {{code_ocr_date_format_date_separator, kB, ValueSource::kConstant, 0, configuration::code::ocr::date_format::separator_kind::HYPHEN}};
const WriteStep cmd_DPP_53[] = {{code_ocr_date_format_date_order, kB, ValueSource::kConstant, 0, configuration::code::ocr::date_format::date_order::YEAR_MONTH_DAY}};
const WriteStep cmd_DPP_54[] = {{code_ocr_date_format_date_order, kB, ValueSource::kConstant, 0, configuration::code::ocr::date_format::date_order::DAY_MONTH_YEAR}};
const WriteStep cmd_DPP_55[] = {{code_ocr_date_format_date_order, kB, ValueSource::kConstant, 0, configuration::code::ocr::date_format::date_order::MONTH_DAY_YEAR}};
const WriteStep cmd_DPQ_33[] = {{code_ocrg2_ocrg2_1_is_dot, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_1_fast_mode, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_34[] = {{code_ocrg2_ocrg2_1_is_dot, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_1_fast_mode, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_43[] = {{code_ocrg2_ocrg2_1_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_1_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_44[] = {{code_ocrg2_ocrg2_1_reverse, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_1_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_45[] = {{code_ocrg2_ocrg2_1_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_1_both_directions, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_53[] = {{code_ocrg2_ocrg2_1_both_positive_negative, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_54[] = {{code_ocrg2_ocrg2_1_both_positive_negative, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_3334[] = {{code_ocrg2_ocrg2_1_is_dot, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_1_fast_mode, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_3335[] = {{code_ocrg2_ocrg2_2_is_dot, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_2_fast_mode, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_3336[] = {{code_ocrg2_ocrg2_3_is_dot, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_3_fast_mode, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_3337[] = {{code_ocrg2_ocrg2_4_is_dot, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_4_fast_mode, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_3434[] = {{code_ocrg2_ocrg2_1_is_dot, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_1_fast_mode, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_3435[] = {{code_ocrg2_ocrg2_2_is_dot, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_2_fast_mode, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_3436[] = {{code_ocrg2_ocrg2_3_is_dot, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_3_fast_mode, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_3437[] = {{code_ocrg2_ocrg2_4_is_dot, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_4_fast_mode, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_4334[] = {{code_ocrg2_ocrg2_1_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_1_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_4335[] = {{code_ocrg2_ocrg2_2_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_2_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_4336[] = {{code_ocrg2_ocrg2_3_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_3_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_4337[] = {{code_ocrg2_ocrg2_4_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_4_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_4434[] = {{code_ocrg2_ocrg2_1_reverse, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_1_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_4435[] = {{code_ocrg2_ocrg2_2_reverse, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_2_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_4436[] = {{code_ocrg2_ocrg2_3_reverse, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_3_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_4437[] = {{code_ocrg2_ocrg2_4_reverse, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_4_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_4534[] = {{code_ocrg2_ocrg2_1_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_1_both_directions, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_4535[] = {{code_ocrg2_ocrg2_2_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_2_both_directions, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_4536[] = {{code_ocrg2_ocrg2_3_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_3_both_directions, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_4537[] = {{code_ocrg2_ocrg2_4_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_4_both_directions, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_5334[] = {{code_ocrg2_ocrg2_1_both_positive_negative, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_5335[] = {{code_ocrg2_ocrg2_2_both_positive_negative, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_5336[] = {{code_ocrg2_ocrg2_3_both_positive_negative, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_5337[] = {{code_ocrg2_ocrg2_4_both_positive_negative, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPQ_5434[] = {{code_ocrg2_ocrg2_1_both_positive_negative, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_5435[] = {{code_ocrg2_ocrg2_2_both_positive_negative, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_5436[] = {{code_ocrg2_ocrg2_3_both_positive_negative, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPQ_5437[] = {{code_ocrg2_ocrg2_4_both_positive_negative, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPR_33[] = {{code_ocrg2_ocrg2_date_is_dot, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_date_fast_mode, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_dot_date_is_dot, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_dot_date_fast_mode, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_34[] = {{code_ocrg2_ocrg2_date_is_dot, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_date_fast_mode, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_dot_date_is_dot, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_dot_date_fast_mode, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPR_43[] = {{code_ocrg2_ocrg2_date_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_date_both_directions, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_dot_date_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_dot_date_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_44[] = {{code_ocrg2_ocrg2_date_reverse, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_date_both_directions, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_dot_date_reverse, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_dot_date_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_45[] = {{code_ocrg2_ocrg2_date_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_date_both_directions, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_dot_date_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_dot_date_both_directions, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPR_53[] = {{code_ocrg2_ocrg2_date_both_positive_negative, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_dot_date_both_positive_negative, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_54[] = {{code_ocrg2_ocrg2_date_both_positive_negative, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_dot_date_both_positive_negative, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPR_3334[] = {{code_ocrg2_ocrg2_date_is_dot, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_date_fast_mode, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_3335[] = {{code_ocrg2_ocrg2_dot_date_is_dot, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_dot_date_fast_mode, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_333C[] = {{code_ocrg2_ocrg2_delivery_slips_is_dot, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_delivery_slips_fast_mode, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_3434[] = {{code_ocrg2_ocrg2_date_is_dot, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_date_fast_mode, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPR_3435[] = {{code_ocrg2_ocrg2_dot_date_is_dot, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_dot_date_fast_mode, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPR_343C[] = {{code_ocrg2_ocrg2_delivery_slips_is_dot, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_delivery_slips_fast_mode, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPR_4334[] = {{code_ocrg2_ocrg2_date_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_date_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_4335[] = {{code_ocrg2_ocrg2_dot_date_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_dot_date_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_433C[] = {{code_ocrg2_ocrg2_delivery_slips_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_delivery_slips_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_4434[] = {{code_ocrg2_ocrg2_date_reverse, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_date_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_4435[] = {{code_ocrg2_ocrg2_dot_date_reverse, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_dot_date_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_443C[] = {{code_ocrg2_ocrg2_delivery_slips_reverse, kB, ValueSource::kConstant, 0, 1}, {code_ocrg2_ocrg2_delivery_slips_both_directions, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_4534[] = {{code_ocrg2_ocrg2_date_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_date_both_directions, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPR_4535[] = {{code_ocrg2_ocrg2_dot_date_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_dot_date_both_directions, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPR_453C[] = {{code_ocrg2_ocrg2_delivery_slips_reverse, kB, ValueSource::kConstant, 0, 0}, {code_ocrg2_ocrg2_delivery_slips_both_directions, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPR_5334[] = {{code_ocrg2_ocrg2_date_both_positive_negative, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_5335[] = {{code_ocrg2_ocrg2_dot_date_both_positive_negative, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_533C[] = {{code_ocrg2_ocrg2_delivery_slips_both_positive_negative, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPR_5434[] = {{code_ocrg2_ocrg2_date_both_positive_negative, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPR_5435[] = {{code_ocrg2_ocrg2_dot_date_both_positive_negative, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPR_543C[] = {{code_ocrg2_ocrg2_delivery_slips_both_positive_negative, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DPW[] = {{trigger_manual_toggle_scan_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_DPX[] = {{trigger_manual_toggle_scan_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_DX2[] = {{read_gs1_composite, kB, ValueSource::kFactoryDefault, 0, 0}, {read_composite_ean, kB, ValueSource::kFactoryDefault, 0, 0}, {read_pdf417, kB, ValueSource::kFactoryDefault, 0, 0}, {read_micro_pdf417, kB, ValueSource::kFactoryDefault, 0, 0}, {read_codablock_f, kB, ValueSource::kFactoryDefault, 0, 0}, {read_qr_code, kB, ValueSource::kFactoryDefault, 0, 0}, {read_micro_qr, kB, ValueSource::kFactoryDefault, 0, 0}, {read_data_matrix, kB, ValueSource::kFactoryDefault, 0, 0}, {read_data_matrix_ecc000_140, kB, ValueSource::kFactoryDefault, 0, 0}, {read_aztec_code, kB, ValueSource::kFactoryDefault, 0, 0}, {read_aztec_runes, kB, ValueSource::kFactoryDefault, 0, 0}, {read_chinese_sensible_code, kB, ValueSource::kFactoryDefault, 0, 0}, {read_maxi_code, kB, ValueSource::kFactoryDefault, 0, 0}, {read_dot_code, kB, ValueSource::kFactoryDefault, 0, 0}};
const WriteStep cmd_E64[] = {{power_management_low_power_mode_transition_time, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_E6W[] = {{trigger_capture_decode_parallel, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_E6X[] = {{trigger_capture_decode_parallel, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_E6Y[] = {{indicator_led_good_read_invert, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_E6Z[] = {{indicator_led_good_read_invert, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_E71[] = {{shooting_for_photograph_amplifier_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_symbol_on_screen_amplifier_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_symbol_without_flicker_amplifier_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_flicker_amplifier_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_on_screen_amplifier_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_without_lighting_amplifier_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_on_screen_amplifier_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_flicker_amplifier_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_lighting_amplifier_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_symbol_including_ocr_amplifier_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_including_ocr_amplifier_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_including_ocr_amplifier_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_light_amplifier_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_E76[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::CHINESE_SIMPLIFIED}};
const WriteStep cmd_E77[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::KOREAN}};
const WriteStep cmd_E78[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::CHINESE_TRADITIONAL}};
const WriteStep cmd_E79[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_GB18030}, {interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTL}};
const WriteStep cmd_E7A[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_UHC}, {interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTL}};
const WriteStep cmd_E7B[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_BIG_5}, {interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTL}};
const WriteStep cmd_E7L[] = {{lighting_timing_aimer_light_at_wake_up, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_E7M[] = {{lighting_timing_aimer_light_at_wake_up, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_E80[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 50}};
const WriteStep cmd_E81[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 100}};
const WriteStep cmd_E82[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 150}};
const WriteStep cmd_E83[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 200}};
const WriteStep cmd_E84[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 250}};
const WriteStep cmd_E85[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 300}};
const WriteStep cmd_E86[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 350}};
const WriteStep cmd_E87[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 400}};
const WriteStep cmd_E88[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 450}};
const WriteStep cmd_E89[] = {{interface_usb_hid_inter_character_delay_time, kNB, ValueSource::kConstant, 0, 500}};
const WriteStep cmd_E8V[] = {{trigger_auto_detection_singleline_scan_time, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_E8W[] = {{trigger_auto_detection_singleline_scan_time, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_E8X[] = {{trigger_auto_detection_singleline_scan_time, kNB, ValueSource::kConstant, 0, 5}};
const WriteStep cmd_E9E[] = {{power_management_low_power_mode_transition_time, kNB, ValueSource::kConstant, 0, 15}};
const WriteStep cmd_E9H[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 1}, {trigger_auto_detection_double_read_reset_time, kNB, ValueSource::kConstant, 0, 700}};
const WriteStep cmd_E9I[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 1}, {trigger_auto_detection_double_read_reset_time, kNB, ValueSource::kConstant, 0, 800}};
const WriteStep cmd_E9J[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 1}, {trigger_auto_detection_double_read_reset_time, kNB, ValueSource::kConstant, 0, 900}};
const WriteStep cmd_E9K[] = {{trigger_auto_detection_double_read_reset_enable, kNB, ValueSource::kConstant, 0, 1}, {trigger_auto_detection_double_read_reset_time, kNB, ValueSource::kConstant, 0, 1000}};
const WriteStep cmd_E9L[] = {{interface_usb_hid_transfer_interval_time, kNB, ValueSource::kConstant, 0, 10}};
const WriteStep cmd_E9M[] = {{interface_usb_hid_transfer_interval_time, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_E9W[] = {{shooting_for_photograph_windowing_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_symbol_on_screen_windowing_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_symbol_without_flicker_windowing_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_flicker_windowing_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_on_screen_windowing_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_without_lighting_windowing_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_on_screen_windowing_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_flicker_windowing_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_without_lighting_windowing_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_symbol_including_ocr_windowing_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_moving_symbol_including_ocr_windowing_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_including_ocr_windowing_enable, kB, ValueSource::kConstant, 0, 0}, {shooting_for_decoding_a_fast_moving_symbol_without_light_windowing_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_E9X[] = {{shooting_for_photograph_windowing_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_symbol_on_screen_windowing_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_symbol_without_flicker_windowing_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_fast_moving_symbol_without_flicker_windowing_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_fast_moving_symbol_on_screen_windowing_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_without_lighting_windowing_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_moving_symbol_on_screen_windowing_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_moving_symbol_without_flicker_windowing_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_moving_symbol_without_lighting_windowing_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_symbol_including_ocr_windowing_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_moving_symbol_including_ocr_windowing_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_fast_moving_symbol_including_ocr_windowing_enable, kB, ValueSource::kConstant, 0, 1}, {shooting_for_decoding_a_fast_moving_symbol_without_light_windowing_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EAP[] = {{indicator_buzzer_read_timeout_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EAQ[] = {{indicator_buzzer_read_timeout_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EAT[] = {{trigger_scan_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EAU[] = {{trigger_scan_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EB0[] = {{power_management_low_power_mode_transition_time, kNB, ValueSource::kConstant, 0, 2}};
const WriteStep cmd_EB1[] = {{power_management_low_power_mode_transition_time, kNB, ValueSource::kConstant, 0, 5}};
const WriteStep cmd_EB2[] = {{power_management_low_power_mode_transition_time, kNB, ValueSource::kConstant, 0, 10}};
const WriteStep cmd_EB7_3[] = {{power_management_standby_mode_state_type, kNB, ValueSource::kConstant, 0, configuration::power_management::standby_mode::state_type::NO_DIV}};
const WriteStep cmd_EB7_4[] = {{power_management_standby_mode_state_type, kNB, ValueSource::kConstant, 0, configuration::power_management::standby_mode::state_type::NORMAL}};
const WriteStep cmd_EB7_5[] = {{power_management_standby_mode_state_type, kNB, ValueSource::kConstant, 0, configuration::power_management::standby_mode::state_type::DEEP_SPEED_PRIORITY}};
const WriteStep cmd_EB7_6[] = {{power_management_standby_mode_state_type, kNB, ValueSource::kConstant, 0, configuration::power_management::standby_mode::state_type::DEEP_POWER_PRIORITY}};
const WriteStep cmd_EB9[] = {{power_management_low_power_mode_state_type, kNB, ValueSource::kConstant, 0, configuration::power_management::low_power_mode::state_type::POWER_OFF}};
const WriteStep cmd_EBA[] = {{power_management_low_power_mode_transition_time, kNB, ValueSource::kParameter, 0, 0}, {power_management_low_power_mode_adjust_transition_time_zero, kNB, ValueSource::kParameter, 1, 0}};
const WriteStep cmd_EBH[] = {{indicator_vibrator_good_read_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EBI[] = {{indicator_vibrator_good_read_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EBJ[] = {{indicator_vibrator_good_read_time, kNB, ValueSource::kConstant, 0, 50}};
const WriteStep cmd_EBK[] = {{indicator_vibrator_good_read_time, kNB, ValueSource::kConstant, 0, 100}};
const WriteStep cmd_EBL[] = {{indicator_vibrator_good_read_time, kNB, ValueSource::kConstant, 0, 200}};
const WriteStep cmd_EBM[] = {{indicator_vibrator_good_read_time, kNB, ValueSource::kConstant, 0, 400}};
const WriteStep cmd_EBN[] = {{indicator_vibrator_good_read_time, kNB, ValueSource::kParameterTimes10, 0, 0}};
const WriteStep cmd_EBO[] = {{indicator_vibrator_strength, kNB, ValueSource::kConstant, 0, configuration::indicator::vibrator::strength_type::HIGH}};
const WriteStep cmd_EBP[] = {{indicator_vibrator_strength, kNB, ValueSource::kConstant, 0, configuration::indicator::vibrator::strength_type::NORMAL}};
const WriteStep cmd_EBQ[] = {{indicator_vibrator_strength, kNB, ValueSource::kConstant, 0, configuration::indicator::vibrator::strength_type::LOW}};
const WriteStep cmd_EBR[] = {{indicator_vibrator_startup_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EBS[] = {{indicator_vibrator_startup_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EBT_3[] = {{indicator_buzzer_menu_setting_enable, kNB, ValueSource::kConstant, 0, 1}, {indicator_vibrator_menu_setting_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EBT_4[] = {{indicator_buzzer_menu_setting_enable, kNB, ValueSource::kConstant, 0, 0}, {indicator_vibrator_menu_setting_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EBT_5[] = {{indicator_buzzer_menu_setting_enable, kNB, ValueSource::kConstant, 0, 1}, {indicator_vibrator_menu_setting_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EBU[] = {{readable_medium_struct_append_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EBV[] = {{readable_medium_struct_append_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EBW[] = {{trigger_auto_detection_sleep_mode_transition_time, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_EBY_3[] = {{indicator_buzzer_intermediate_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EBY_4[] = {{indicator_buzzer_intermediate_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_ED3_4[] = {{data_edit_programming_memory1_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_ED3_5[] = {{data_edit_programming_memory2_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_ED3_6[] = {{data_edit_programming_memory3_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_ED3_7[] = {{data_edit_programming_memory4_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_ED4_4[] = {{data_edit_programming_memory1_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_ED4_5[] = {{data_edit_programming_memory2_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_ED4_6[] = {{data_edit_programming_memory3_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_ED4_7[] = {{data_edit_programming_memory4_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_ED6_3[] = {{indicator_vibrator_intermediate_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_ED6_4[] = {{indicator_vibrator_intermediate_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EF4[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::RUSSIAN_ENGLISH}};
const WriteStep cmd_EF5[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::RUSSIAN_CYRILLIC}};
const WriteStep cmd_EF6_33[] = {{code_japanese_postal_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EF6_34[] = {{code_japanese_postal_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EF6_43[] = {{code_japanese_postal_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_NULL}};
const WriteStep cmd_EF6_44[] = {{code_japanese_postal_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_COMMA}};
const WriteStep cmd_EF6_45[] = {{code_japanese_postal_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_HYPEN}};
const WriteStep cmd_EF6_53[] = {{code_japanese_postal_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::NOT_ADD_DELIMITER}};
const WriteStep cmd_EF6_54[] = {{code_japanese_postal_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::ADD_DELIMITER_BETWEEN_DATA}};
const WriteStep cmd_EF7_33[] = {{code_planet_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EF7_34[] = {{code_planet_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EF7_43[] = {{code_planet_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_NULL}};
const WriteStep cmd_EF7_44[] = {{code_planet_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_COMMA}};
const WriteStep cmd_EF7_45[] = {{code_planet_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_HYPEN}};
const WriteStep cmd_EF7_53[] = {{code_planet_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::NOT_ADD_DELIMITER}};
const WriteStep cmd_EF7_54[] = {{code_planet_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::ADD_DELIMITER_BETWEEN_DATA}};
const WriteStep cmd_EF8_33[] = {{code_postnet_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EF8_34[] = {{code_postnet_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EF8_43[] = {{code_postnet_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_NULL}};
const WriteStep cmd_EF8_44[] = {{code_postnet_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_COMMA}};
const WriteStep cmd_EF8_45[] = {{code_postnet_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_HYPEN}};
const WriteStep cmd_EF8_53[] = {{code_postnet_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::NOT_ADD_DELIMITER}};
const WriteStep cmd_EF8_54[] = {{code_postnet_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::ADD_DELIMITER_BETWEEN_DATA}};
const WriteStep cmd_EF9_33[] = {{code_uk_postal_customer_code_transmit_check_digit, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EF9_34[] = {{code_uk_postal_customer_code_transmit_check_digit, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EF9_43[] = {{code_uk_postal_customer_code_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_NULL}};
const WriteStep cmd_EF9_44[] = {{code_uk_postal_customer_code_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_COMMA}};
const WriteStep cmd_EF9_45[] = {{code_uk_postal_customer_code_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_HYPEN}};
const WriteStep cmd_EF9_53[] = {{code_uk_postal_customer_code_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::NOT_ADD_DELIMITER}};
const WriteStep cmd_EF9_54[] = {{code_uk_postal_customer_code_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::ADD_DELIMITER_BETWEEN_DATA}};
const WriteStep cmd_EFA_33[] = {{code_australian_postal_transmit_redundant_symbol, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EFA_34[] = {{code_australian_postal_transmit_redundant_symbol, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EFA_43[] = {{code_australian_postal_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_NULL}};
const WriteStep cmd_EFA_44[] = {{code_australian_postal_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_COMMA}};
const WriteStep cmd_EFA_45[] = {{code_australian_postal_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_HYPEN}};
const WriteStep cmd_EFA_53[] = {{code_australian_postal_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::NOT_ADD_DELIMITER}};
const WriteStep cmd_EFA_54[] = {{code_australian_postal_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::ADD_DELIMITER_BETWEEN_DATA}};
const WriteStep cmd_EFA_63[] = {{code_australian_postal_transmit_raw_data, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EFA_64[] = {{code_australian_postal_transmit_raw_data, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EFA_73[] = {{code_australian_postal_output_format, kB, ValueSource::kConstant, 0, configuration::code::australian_postal::output_format::RAW}};
const WriteStep cmd_EFA_74[] = {{code_australian_postal_output_format, kB, ValueSource::kConstant, 0, configuration::code::australian_postal::output_format::ALPHANUMERIC}};
const WriteStep cmd_EFA_75[] = {{code_australian_postal_output_format, kB, ValueSource::kConstant, 0, configuration::code::australian_postal::output_format::NUMERIC}};
const WriteStep cmd_EFB_43[] = {{code_netherlands_kix_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_NULL}};
const WriteStep cmd_EFB_44[] = {{code_netherlands_kix_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_COMMA}};
const WriteStep cmd_EFB_45[] = {{code_netherlands_kix_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_HYPEN}};
const WriteStep cmd_EFB_53[] = {{code_netherlands_kix_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::NOT_ADD_DELIMITER}};
const WriteStep cmd_EFB_54[] = {{code_netherlands_kix_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::ADD_DELIMITER_BETWEEN_DATA}};
const WriteStep cmd_EFC_43[] = {{code_intelligent_mail_barcode_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_NULL}};
const WriteStep cmd_EFC_44[] = {{code_intelligent_mail_barcode_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_COMMA}};
const WriteStep cmd_EFC_45[] = {{code_intelligent_mail_barcode_delimiter_character, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::character::CHARACTER_HYPEN}};
const WriteStep cmd_EFC_53[] = {{code_intelligent_mail_barcode_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::NOT_ADD_DELIMITER}};
const WriteStep cmd_EFC_54[] = {{code_intelligent_mail_barcode_delimiter_style, kB, ValueSource::kConstant, 0, configuration::code::postal_delimiter::style::ADD_DELIMITER_BETWEEN_DATA}};
const WriteStep cmd_EFH[] = {{trigger_auto_detection_sequence_parameter_reading_trial_number, kNB, ValueSource::kConstant, 0, 30}};
const WriteStep cmd_EFI[] = {{trigger_auto_detection_sequence_parameter_reading_trial_number, kNB, ValueSource::kConstant, 0, 15}};
const WriteStep cmd_EFJ[] = {{trigger_auto_detection_sequence_parameter_reading_trial_number, kNB, ValueSource::kConstant, 0, 3}};
const WriteStep cmd_EFL[] = {{indicator_led_startup_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EFM[] = {{indicator_led_startup_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EFP[] = {{emergency_recovery_trigger_hold_time, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_EFQ_3[] = {{trigger_video_mode_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EFQ_4[] = {{trigger_video_mode_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EFQ_5[] = {{trigger_video_mode_stream_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EFQ_6[] = {{trigger_video_mode_stream_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EFQ_7[] = {{factory_automation_zarn_decode_data_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EFQ_8[] = {{factory_automation_zarn_decode_data_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EFR[] = {{indicator_buzzer_good_read_time, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_EFS[] = {{indicator_buzzer_repetition_count, kNB, ValueSource::kParameter, 0, 0}, {indicator_buzzer_repetition_mute_time, kNB, ValueSource::kParameter, 1, 0}};
const WriteStep cmd_EFW[] = {{indicator_buzzer_good_read_time, kNB, ValueSource::kConstant, 0, 75}};
const WriteStep cmd_EG9_3[] = {{interface_usb_com_win10_ms_driver_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EG9_4[] = {{interface_usb_com_win10_ms_driver_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EGA[] = {{power_management_usb_suspend_enable, kNB, ValueSource::kParameterNonZero, 0, 0}, {power_management_usb_suspend_remote_wakeup, kNB, ValueSource::kParameterNonZero, 1, 0}};
const WriteStep cmd_EGC_3[] = {{interface_usb_com_port_number_fix_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EGC_4[] = {{interface_usb_com_port_number_fix_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EGK[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::HRVATSKA}};
const WriteStep cmd_EGP[] = {{watch_dog_reset_by_exception, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EGQ[] = {{watch_dog_reset_by_exception, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EGR_3[] = {{trigger_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EGR_4[] = {{trigger_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EGS[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::GREEK}};
const WriteStep cmd_EGT[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::GREEK_ENGLISH}};
const WriteStep cmd_EGU[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::GREEK_Latin}};
const WriteStep cmd_EGV[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::GREEK_220}};
const WriteStep cmd_EGW[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::GREEK_319}};
const WriteStep cmd_EGX[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::GREEK_220_Latin}};
const WriteStep cmd_EGY[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::GREEK_319_Latin}};
const WriteStep cmd_EGZ[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::GREEK_POLYTONIC}};
const WriteStep cmd_EHD[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::INDONESIAN}};
const WriteStep cmd_EHE[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::LATIN_AMERICAN}};
const WriteStep cmd_EHF[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::VIETNAMESE}};
const WriteStep cmd_EHG[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::US_INTERNATIONAL}};
const WriteStep cmd_EHH[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::CANADIAN_FRENCH}};
const WriteStep cmd_EHI[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::CANADIAN_FRENCH_LEGACY}};
const WriteStep cmd_EHJ[] = {{interface_usb_hid_keyboard_language, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::keyboard::language::CANADIAN_FRENCH_STANDARD}};
const WriteStep cmd_EHM_33[] = {{string_add_common_command_response, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EHM_34[] = {{string_add_common_command_response, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EHM_43[] = {{string_add_common_error_message, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EHM_44[] = {{string_add_common_error_message, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EHM_53[] = {{string_add_common_read_rate, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EHM_54[] = {{string_add_common_read_rate, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EHN_3[] = {{compatible_serial_command_header_terminator_required, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EHN_4[] = {{compatible_serial_command_header_terminator_required, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EXA_3[] = {{minor_adjustment_freeze_location_enable_system, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EXA_4[] = {{minor_adjustment_freeze_location_enable_system, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EXS[] = {{minor_adjustment_checking_retention_enable_designation, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EXT[] = {{minor_adjustment_checking_retention_enable_designation, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_EXW[] = {{minor_adjustment_decoding_enable_dummy_decoding, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_EXX[] = {{minor_adjustment_decoding_enable_dummy_decoding, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_MHZ[] = {{power_management_core_clock, kNB, ValueSource::kParameter, 0, 0}};
const WriteStep cmd_R1A[] = {{read_upc_a, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R1B[] = {{read_upc_e, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R2A[] = {{read_upc_a_addon2, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R2B[] = {{read_upc_e_addon2, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R2C[] = {{read_upc_e1_addon2, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R3A[] = {{read_upc_a_addon5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R3B[] = {{read_upc_e_addon5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_R3C[] = {{read_upc_e1_addon5, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_V1A[] = {{read_upc_a, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_V1B[] = {{read_upc_e, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_V2A[] = {{read_upc_a_addon2, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_V2B[] = {{read_upc_e_addon2, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_V2C[] = {{read_upc_e1_addon2, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_V3A[] = {{read_upc_a_addon5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_V3B[] = {{read_upc_e_addon5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_V3C[] = {{read_upc_e1_addon5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_Xx2F0[] = {{gs1_conversion_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_Xx2F4[] = {{gs1_conversion_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_X10[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_WINDOWS}, {interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::ALL_VALUE}};
const WriteStep cmd_X11[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_WINDOWS}, {interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::ONLY_ASCII}};
const WriteStep cmd_X12[] = {{interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::WITHOUT_MULTI_BYTE}};
const WriteStep cmd_X13[] = {{interface_usb_hid_encoding_type, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::encoding::encode_type::ENCODE_SHIFT_JIS}, {interface_usb_hid_upper_ascii_output_mode, kNB, ValueSource::kConstant, 0, configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTL}};
const WriteStep cmd_X14[] = {{interface_usb_hid_lf_output_enable, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_X15[] = {{interface_usb_hid_lf_output_enable, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X4B[] = {{read_upc_a, kB, ValueSource::kConstant, 0, 0}, {read_upc_e, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X4C[] = {{read_upc_a_addon2, kB, ValueSource::kConstant, 0, 0}, {read_upc_e_addon2, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X4D[] = {{read_upc_a_addon5, kB, ValueSource::kConstant, 0, 0}, {read_upc_e_addon5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X4E[] = {{read_ean13, kB, ValueSource::kConstant, 0, 0}, {read_ean8, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X4F[] = {{read_ean13_addon2, kB, ValueSource::kConstant, 0, 0}, {read_ean8_addon2, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X4G[] = {{read_ean13_addon5, kB, ValueSource::kConstant, 0, 0}, {read_ean8_addon5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X4K[] = {{read_industrial2of5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X4L[] = {{read_interleaved2of5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X4M[] = {{read_ean8_addon2, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X4N[] = {{read_ean13_addon2, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X4O[] = {{read_ean8_addon5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_X4P[] = {{read_ean13_addon5, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_XEM[] = {{readable_medium_japan_book_code_magazine_code_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_XEN[] = {{readable_medium_japan_book_code_magazine_code_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_XI4[] = {{interface_uart_ack_nak_timeout_time, kNB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_XI5[] = {{interface_uart_ack_nak_timeout_time, kNB, ValueSource::kConstant, 0, 100}};
const WriteStep cmd_XI6[] = {{interface_uart_ack_nak_timeout_time, kNB, ValueSource::kConstant, 0, 500}};
const WriteStep cmd_XI7[] = {{interface_uart_ack_nak_timeout_time, kNB, ValueSource::kConstant, 0, 1000}};
const WriteStep cmd_XMF[] = {{trigger_auto_detection_sensitivity, kNB, ValueSource::kConstant, 0, configuration::trigger::auto_detection::sensitivity::SENSITIVE}};
const WriteStep cmd_XMH[] = {{trigger_auto_detection_sensitivity, kNB, ValueSource::kConstant, 0, configuration::trigger::auto_detection::sensitivity::NORMAL}};
const WriteStep cmd_XMJ[] = {{trigger_auto_detection_sensitivity, kNB, ValueSource::kConstant, 0, configuration::trigger::auto_detection::sensitivity::INSENSITIVE}};
const WriteStep cmd_XSA[] = {{readable_medium_japan_book_code_double_isbn_code_enable, kB, ValueSource::kConstant, 0, 0}};
const WriteStep cmd_XSB[] = {{readable_medium_japan_book_code_double_isbn_code_enable, kB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_XSC[] = {{power_management_low_power_mode_state_type, kNB, ValueSource::kConstant, 0, configuration::power_management::low_power_mode::state_type::DISABLE}};
const WriteStep cmd_XSD[] = {{power_management_low_power_mode_transition_time, kNB, ValueSource::kConstant, 0, 30}};
const WriteStep cmd_XSE[] = {{power_management_low_power_mode_transition_time, kNB, ValueSource::kConstant, 0, 600}};
const WriteStep cmd_XSF[] = {{power_management_low_power_mode_transition_time, kNB, ValueSource::kConstant, 0, 1800}};
const WriteStep cmd_XSG[] = {{power_management_low_power_mode_transition_time, kNB, ValueSource::kConstant, 0, 3600}};
const WriteStep cmd_XSH[] = {{power_management_low_power_mode_transition_time, kNB, ValueSource::kConstant, 0, 1}};
const WriteStep cmd_XT8[] = {{indicator_led_good_read_time, kNB, ValueSource::kConstant, 0, 100}};
const WriteStep cmd_XTH[] = {{indicator_led_good_read_time, kNB, ValueSource::kConstant, 0, 60}};
const WriteStep cmd_XTI[] = {{indicator_led_good_read_time, kNB, ValueSource::kConstant, 0, 500}};
const WriteStep cmd_XTJ[] = {{indicator_led_good_read_time, kNB, ValueSource::kConstant, 0, 2000}};

static_assert(configuration::code::codabar::check_digit_type::CODABAR_7DR == 1, "a row writes this enumeration by its number");
static_assert(configuration::code::codabar::check_digit_type::CODABAR_7DSR == 2, "a row writes this enumeration by its number");
static_assert(configuration::code::codabar::check_digit_type::CODABAR_9DR == 3, "a row writes this enumeration by its number");
static_assert(configuration::code::codabar::check_digit_type::CODABAR_9DSR == 4, "a row writes this enumeration by its number");
static_assert(configuration::code::interleaved2of5::check_digit_type::MODULUS10_WEIGHT3 == 0, "a row writes this enumeration by its number");
static_assert(configuration::enable_ifpossible::DISABLE == 0, "a row writes this enumeration by its number");
static_assert(configuration::interface::uart::baud_rate::BAUD_RATE_115200 == 115200, "a row writes this enumeration by its number");
static_assert(configuration::interface::uart::baud_rate::BAUD_RATE_1200 == 1200, "a row writes this enumeration by its number");
static_assert(configuration::interface::uart::baud_rate::BAUD_RATE_19200 == 19200, "a row writes this enumeration by its number");
static_assert(configuration::interface::uart::baud_rate::BAUD_RATE_230400 == 230400, "a row writes this enumeration by its number");
static_assert(configuration::interface::uart::baud_rate::BAUD_RATE_2400 == 2400, "a row writes this enumeration by its number");
static_assert(configuration::interface::uart::baud_rate::BAUD_RATE_300 == 300, "a row writes this enumeration by its number");
static_assert(configuration::interface::uart::baud_rate::BAUD_RATE_460800 == 460800, "a row writes this enumeration by its number");
static_assert(configuration::interface::uart::baud_rate::BAUD_RATE_4800 == 4800, "a row writes this enumeration by its number");
static_assert(configuration::interface::uart::baud_rate::BAUD_RATE_57600 == 57600, "a row writes this enumeration by its number");
static_assert(configuration::interface::uart::baud_rate::BAUD_RATE_600 == 600, "a row writes this enumeration by its number");
static_assert(configuration::interface::uart::baud_rate::BAUD_RATE_750000 == 750000, "a row writes this enumeration by its number");
static_assert(configuration::interface::uart::baud_rate::BAUD_RATE_921600 == 921600, "a row writes this enumeration by its number");
static_assert(configuration::interface::uart::baud_rate::BAUD_RATE_9600 == 9600, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::encoding::encode_type::ENCODE_BIG_5 == 3, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::encoding::encode_type::ENCODE_GB18030 == 2, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::encoding::encode_type::ENCODE_IBM == 9, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::encoding::encode_type::ENCODE_SHIFT_JIS == 1, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::encoding::encode_type::ENCODE_UHC == 4, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::encoding::encode_type::ENCODE_UTF_16 == 6, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::encoding::encode_type::ENCODE_UTF_16BE == 8, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::encoding::encode_type::ENCODE_UTF_16LE == 7, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::encoding::encode_type::ENCODE_UTF_8 == 5, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::encoding::encode_type::ENCODE_WINDOWS == 0, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::BELGIAN == 9, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::BELGIAN_FRENCH == 25, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::BRAZILIAN == 32, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::CANADIAN_FRENCH == 49, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::CANADIAN_FRENCH_LEGACY == 50, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::CHINESE_SIMPLIFIED == 26, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::CHINESE_TRADITIONAL == 28, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::CZECH == 21, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::DANISH == 18, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::DUTCH == 12, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::FINNISH == 14, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::FRENCH == 3, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::FRENCH_MAC == 22, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::GERMAN == 4, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::GREEK == 37, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::GREEK_220 == 40, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::GREEK_220_Latin == 42, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::GREEK_319 == 41, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::GREEK_319_Latin == 43, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::GREEK_ENGLISH == 38, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::GREEK_Latin == 39, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::GREEK_POLYTONIC == 44, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::HRVATSKA == 34, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::HUNGARIAN == 31, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::INDONESIAN == 45, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::ITALIAN == 5, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::JAPANESE == 17, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::KOREAN == 27, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::LATIN_AMERICAN == 46, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::NORWEGIAN == 19, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::POLISH_214 == 35, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::POLISH_PROGRAMMERS == 36, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::PORTUGUESE == 11, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::RUSSIAN_CYRILLIC == 30, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::RUSSIAN_ENGLISH == 29, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::SPANISH == 10, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::SWEDISH == 13, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::SWISS_FRENCH == 16, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::SWISS_GERMAN == 15, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::TURKISH == 33, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::UK == 2, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::USA == 1, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::US_INTERNATIONAL == 48, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::keyboard::language::VIETNAMESE == 47, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::upper_ascii_output::mode::ALL_VALUE == 0, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTL == 3, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTN == 4, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTN_ASIS == 5, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTN_HEX == 6, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::upper_ascii_output::mode::MULTI_BYTE_ALTN_HEX_ASIS == 7, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::upper_ascii_output::mode::ONLY_ASCII == 1, "a row writes this enumeration by its number");
static_assert(configuration::interface::usb_hid::upper_ascii_output::mode::WITHOUT_MULTI_BYTE == 2, "a row writes this enumeration by its number");
static_assert(configuration::lighting::flood_light::light_sequence::flood_lighting_mode::ALTERNATIVE_MODE == 2, "a row writes this enumeration by its number");
static_assert(configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_OFF_MODE == 1, "a row writes this enumeration by its number");
static_assert(configuration::lighting::flood_light::light_sequence::flood_lighting_mode::LIGHT_ON_MODE == 0, "a row writes this enumeration by its number");
static_assert(configuration::lighting::flood_light::light_sequence::flood_lighting_mode::MIRROR_REFLECTION_MODE == 3, "a row writes this enumeration by its number");
static_assert(configuration::power_management::low_power_mode::state_type::SLEEP == 1, "a row writes this enumeration by its number");
static_assert(configuration::trigger::manual::buffered_mode::MULTI_IMAGE == 1, "a row writes this enumeration by its number");
static_assert(configuration::trigger::manual::type::CONTINUOUS == 3, "a row writes this enumeration by its number");
static_assert(configuration::trigger::manual::type::MULTIPLE_DUPLICATION == 2, "a row writes this enumeration by its number");
static_assert(configuration::trigger::manual::type::SINGLE == 0, "a row writes this enumeration by its number");

const WriteRow kRows[] = {
    {Code("*+"), 0x0u, cmd_x2Ax2B, 1},
    {Code("*-"), 0x0u, cmd_x2Ax2D, 1},
    {Code("*."), 0x0u, cmd_x2Ax2E, 1},
    {Code("*/"), 0x0u, cmd_x2Ax2F, 1},
    {Code("*4"), 0x0u, cmd_x2A4, 1},
    {Code("*5"), 0x0u, cmd_x2A5, 1},
    {Code("*6"), 0x0u, cmd_x2A6, 1},
    {Code("*7"), 0x0u, cmd_x2A7, 1},
    {Code("*8"), 0x0u, cmd_x2A8, 1},
    {Code("*9"), 0x0u, cmd_x2A9, 1},
    {Code("*A"), 0x0u, cmd_x2AA, 1},
    {Code("*B"), 0x0u, cmd_x2AB, 1},
    {Code("+F"), 0x0u, cmd_x2BF, 2},
    {Code("+I"), 0x0u, cmd_x2BI, 2},
    {Code("+I"), 0x4u, cmd_x2BI_4, 2},
    {Code("+K"), 0x0u, cmd_x2BK, 1},
    {Code("+L"), 0x0u, cmd_x2BL, 1},
    {Code("+M"), 0x0u, cmd_x2BM, 1},
    {Code("+O"), 0x0u, cmd_x2BO, 1},
    {Code("+P"), 0x0u, cmd_x2BP, 1},
    {Code("+V"), 0x0u, cmd_x2BV, 1},
    {Code("+W"), 0x0u, cmd_x2BW, 1},
    {Code("-C"), 0x0u, cmd_x2DC, 1},
    {Code("-D"), 0x0u, cmd_x2DD, 1},
    {Code("-G"), 0x0u, cmd_x2DG, 1},
    {Code("-H"), 0x0u, cmd_x2DH, 1},
    {Code("/A"), 0x0u, cmd_x2FA, 1},
    {Code("/K"), 0x0u, cmd_x2FK, 1},
    {Code("/M"), 0x0u, cmd_x2FM, 1},
    {Code("2U"), 0x0u, cmd_2U, 1},
    {Code("4A"), 0x0u, cmd_4A, 1},
    {Code("4B"), 0x0u, cmd_4B, 1},
    {Code("4C"), 0x0u, cmd_4C, 1},
    {Code("4D"), 0x0u, cmd_4D, 1},
    {Code("4E"), 0x0u, cmd_4E, 1},
    {Code("4F"), 0x0u, cmd_4F, 1},
    {Code("4G"), 0x0u, cmd_4G, 1},
    {Code("4H"), 0x0u, cmd_4H, 1},
    {Code("4I"), 0x0u, cmd_4I, 1},
    {Code("4J"), 0x0u, cmd_4J, 1},
    {Code("4K"), 0x0u, cmd_4K, 1},
    {Code("4L"), 0x0u, cmd_4L, 1},
    {Code("4M"), 0x0u, cmd_4M, 1},
    {Code("4N"), 0x0u, cmd_4N, 1},
    {Code("4O"), 0x0u, cmd_4O, 1},
    {Code("4R"), 0x0u, cmd_4R, 1},
    {Code("4S"), 0x0u, cmd_4S, 1},
    {Code("4V"), 0x0u, cmd_4V, 1},
    {Code("5Q"), 0x0u, cmd_5Q, 1},
    {Code("6H"), 0x0u, cmd_6H, 1},
    {Code("6I"), 0x0u, cmd_6I, 1},
    {Code("6J"), 0x0u, cmd_6J, 1},
    {Code("6K"), 0x0u, cmd_6K, 1},
    {Code("6P"), 0x0u, cmd_6P, 1},
    {Code("6Q"), 0x0u, cmd_6Q, 1},
    {Code("8A"), 0x0u, cmd_8A, 1},
    {Code("8B"), 0x0u, cmd_8B, 1},
    {Code("8C"), 0x0u, cmd_8C, 1},
    {Code("8D"), 0x0u, cmd_8D, 1},
    {Code("8E"), 0x0u, cmd_8E, 1},
    {Code("9Q"), 0x0u, cmd_9Q, 1},
    {Code("AC"), 0x0u, cmd_AC, 1},
    {Code("AG"), 0x0u, cmd_AG, 1},
    {Code("AG"), 0x33u, cmd_AG_33, 1},
    {Code("AG"), 0x34u, cmd_AG_34, 1},
    {Code("AG"), 0x43u, cmd_AG_43, 1},
    {Code("AG"), 0x44u, cmd_AG_44, 1},
    {Code("AH"), 0x0u, cmd_AH, 2},
    {Code("AI"), 0x0u, cmd_AI, 2},
    {Code("AJ"), 0x0u, cmd_AJ, 2},
    {Code("AK"), 0x0u, cmd_AK, 2},
    {Code("AL"), 0x0u, cmd_AL, 2},
    {Code("AM"), 0x0u, cmd_AM, 2},
    {Code("AN"), 0x0u, cmd_AN, 2},
    {Code("B1"), 0x0u, cmd_B1, 1},
    {Code("B2"), 0x0u, cmd_B2, 1},
    {Code("B3"), 0x0u, cmd_B3, 1},
    {Code("B4"), 0x0u, cmd_B4, 1},
    {Code("B5"), 0x0u, cmd_B5, 1},
    {Code("B6"), 0x0u, cmd_B6, 1},
    {Code("B7"), 0x0u, cmd_B7, 1},
    {Code("B9"), 0x0u, cmd_B9, 1},
    {Code("BB"), 0x0u, cmd_BB, 1},
    {Code("BS"), 0x0u, cmd_BS, 1},
    {Code("BT"), 0x0u, cmd_BT, 1},
    {Code("BU"), 0x0u, cmd_BU, 1},
    {Code("BV"), 0x0u, cmd_BV, 1},
    {Code("BW"), 0x0u, cmd_BW, 1},
    {Code("C0"), 0x0u, cmd_C0, 1},
    {Code("C1"), 0x0u, cmd_C1, 1},
    {Code("D0"), 0x0u, cmd_D0, 1},
    {Code("D1"), 0x0u, cmd_D1, 1},
    {Code("D2"), 0x0u, cmd_D2, 1},
    {Code("D3"), 0x0u, cmd_D3, 1},
    {Code("D4"), 0x0u, cmd_D4, 1},
    {Code("D5"), 0x0u, cmd_D5, 3},
    {Code("D6"), 0x0u, cmd_D6, 1},
    {Code("D7"), 0x0u, cmd_D7, 1},
    {Code("D8"), 0x0u, cmd_D8, 1},
    {Code("D9"), 0x0u, cmd_D9, 1},
    {Code("DA"), 0x0u, cmd_DA, 1},
    {Code("DB"), 0x0u, cmd_DB, 1},
    {Code("DL"), 0x0u, cmd_DL, 1},
    {Code("DM"), 0x0u, cmd_DM, 1},
    {Code("DN"), 0x0u, cmd_DN, 1},
    {Code("DO"), 0x0u, cmd_DO, 1},
    {Code("DP"), 0x0u, cmd_DP, 1},
    {Code("DQ"), 0x0u, cmd_DQ, 1},
    {Code("DR"), 0x0u, cmd_DR, 1},
    {Code("DS"), 0x0u, cmd_DS, 1},
    {Code("DT"), 0x0u, cmd_DT, 1},
    {Code("E0"), 0x0u, cmd_E0, 4},
    {Code("E1"), 0x0u, cmd_E1, 4},
    {Code("E2"), 0x0u, cmd_E2, 2},
    {Code("E3"), 0x0u, cmd_E3, 2},
    {Code("E4"), 0x0u, cmd_E4, 2},
    {Code("E5"), 0x0u, cmd_E5, 2},
    {Code("E6"), 0x0u, cmd_E6, 2},
    {Code("E7"), 0x0u, cmd_E7, 2},
    {Code("E8"), 0x0u, cmd_E8, 2},
    {Code("E9"), 0x0u, cmd_E9, 2},
    {Code("F0"), 0x0u, cmd_F0, 1},
    {Code("F1"), 0x0u, cmd_F1, 1},
    {Code("F2"), 0x0u, cmd_F2, 1},
    {Code("F3"), 0x0u, cmd_F3, 1},
    {Code("F4"), 0x0u, cmd_F4, 1},
    {Code("G0"), 0x0u, cmd_G0, 5},
    {Code("G1"), 0x0u, cmd_G1, 5},
    {Code("GC"), 0x0u, cmd_GC, 1},
    {Code("GD"), 0x0u, cmd_GD, 1},
    {Code("GE"), 0x0u, cmd_GE, 4},
    {Code("GF"), 0x0u, cmd_GF, 4},
    {Code("GG"), 0x0u, cmd_GG, 1},
    {Code("GH"), 0x0u, cmd_GH, 1},
    {Code("GI"), 0x0u, cmd_GI, 4},
    {Code("GJ"), 0x0u, cmd_GJ, 1},
    {Code("GK"), 0x0u, cmd_GK, 1},
    {Code("H3"), 0x0u, cmd_H3, 1},
    {Code("H4"), 0x0u, cmd_H4, 1},
    {Code("H5"), 0x0u, cmd_H5, 1},
    {Code("H6"), 0x0u, cmd_H6, 2},
    {Code("H7"), 0x0u, cmd_H7, 1},
    {Code("H8"), 0x0u, cmd_H8, 1},
    {Code("H9"), 0x0u, cmd_H9, 1},
    {Code("HA"), 0x0u, cmd_HA, 1},
    {Code("HB"), 0x0u, cmd_HB, 1},
    {Code("HC"), 0x0u, cmd_HC, 1},
    {Code("HD"), 0x0u, cmd_HD, 1},
    {Code("HE"), 0x0u, cmd_HE, 1},
    {Code("HF"), 0x0u, cmd_HF, 1},
    {Code("HH"), 0x0u, cmd_HH, 1},
    {Code("HI"), 0x0u, cmd_HI, 1},
    {Code("HJ"), 0x0u, cmd_HJ, 1},
    {Code("HN"), 0x0u, cmd_HN, 1},
    {Code("HO"), 0x0u, cmd_HO, 1},
    {Code("I0"), 0x0u, cmd_I0, 1},
    {Code("I1"), 0x0u, cmd_I1, 1},
    {Code("I2"), 0x0u, cmd_I2, 1},
    {Code("I3"), 0x0u, cmd_I3, 1},
    {Code("IA"), 0x0u, cmd_IA, 1},
    {Code("IB"), 0x0u, cmd_IB, 1},
    {Code("IK"), 0x0u, cmd_IK, 1},
    {Code("IO"), 0x0u, cmd_IO, 1},
    {Code("IP"), 0x0u, cmd_IP, 1},
    {Code("IQ"), 0x0u, cmd_IQ, 1},
    {Code("JF"), 0x0u, cmd_JF, 1},
    {Code("JO"), 0x0u, cmd_JO, 1},
    {Code("JP"), 0x0u, cmd_JP, 1},
    {Code("JQ"), 0x0u, cmd_JQ, 1},
    {Code("JS"), 0x0u, cmd_JS, 1},
    {Code("JT"), 0x0u, cmd_JT, 1},
    {Code("JU"), 0x0u, cmd_JU, 1},
    {Code("JV"), 0x0u, cmd_JV, 1},
    {Code("JW"), 0x0u, cmd_JW, 1},
    {Code("JX"), 0x0u, cmd_JX, 1},
    {Code("JY"), 0x0u, cmd_JY, 1},
    {Code("JZ"), 0x0u, cmd_JZ, 1},
    {Code("K1"), 0x0u, cmd_K1, 1},
    {Code("K2"), 0x0u, cmd_K2, 1},
    {Code("K3"), 0x0u, cmd_K3, 1},
    {Code("K4"), 0x0u, cmd_K4, 1},
    {Code("K5"), 0x0u, cmd_K5, 1},
    {Code("K6"), 0x0u, cmd_K6, 1},
    {Code("K7"), 0x0u, cmd_K7, 1},
    {Code("K8"), 0x0u, cmd_K8, 1},
    {Code("K9"), 0x0u, cmd_K9, 1},
    {Code("KA"), 0x0u, cmd_KA, 1},
    {Code("KB"), 0x0u, cmd_KB, 1},
    {Code("KC"), 0x0u, cmd_KC, 1},
    {Code("KD"), 0x0u, cmd_KD, 1},
    {Code("KE"), 0x0u, cmd_KE, 1},
    {Code("KG"), 0x0u, cmd_KG, 1},
    {Code("KI"), 0x0u, cmd_KI, 1},
    {Code("KJ"), 0x0u, cmd_KJ, 1},
    {Code("KK"), 0x0u, cmd_KK, 1},
    {Code("KP"), 0x0u, cmd_KP, 1},
    {Code("KQ"), 0x0u, cmd_KQ, 1},
    {Code("KV"), 0x0u, cmd_KV, 1},
    {Code("L0"), 0x0u, cmd_L0, 1},
    {Code("L1"), 0x0u, cmd_L1, 1},
    {Code("L2"), 0x0u, cmd_L2, 1},
    {Code("L3"), 0x0u, cmd_L3, 1},
    {Code("L4"), 0x0u, cmd_L4, 1},
    {Code("L5"), 0x0u, cmd_L5, 1},
    {Code("L6"), 0x0u, cmd_L6, 1},
    {Code("LA"), 0x0u, cmd_LA, 1},
    {Code("LB"), 0x0u, cmd_LB, 1},
    {Code("LC"), 0x0u, cmd_LC, 1},
    {Code("LD"), 0x0u, cmd_LD, 1},
    {Code("LE"), 0x0u, cmd_LE, 1},
    {Code("LF"), 0x0u, cmd_LF, 1},
    {Code("LG"), 0x0u, cmd_LG, 1},
    {Code("LH"), 0x0u, cmd_LH, 1},
    {Code("LI"), 0x0u, cmd_LI, 1},
    {Code("LJ"), 0x0u, cmd_LJ, 1},
    {Code("LK"), 0x0u, cmd_LK, 1},
    {Code("MO"), 0x0u, cmd_MO, 1},
    {Code("MP"), 0x0u, cmd_MP, 1},
    {Code("OF"), 0x0u, cmd_OF, 1},
    {Code("OG"), 0x0u, cmd_OG, 1},
    {Code("OW"), 0x0u, cmd_OW, 1},
    {Code("P0"), 0x0u, cmd_P0, 1},
    {Code("P1"), 0x0u, cmd_P1, 1},
    {Code("P2"), 0x0u, cmd_P2, 1},
    {Code("P3"), 0x0u, cmd_P3, 1},
    {Code("P4"), 0x0u, cmd_P4, 1},
    {Code("PD"), 0x0u, cmd_PD, 1},
    {Code("PE"), 0x0u, cmd_PE, 1},
    {Code("PG"), 0x0u, cmd_PG, 1},
    {Code("PH"), 0x0u, cmd_PH, 1},
    {Code("PI"), 0x0u, cmd_PI, 1},
    {Code("PJ"), 0x0u, cmd_PJ, 1},
    {Code("PK"), 0x0u, cmd_PK, 1},
    {Code("PL"), 0x0u, cmd_PL, 1},
    {Code("PM"), 0x0u, cmd_PM, 1},
    {Code("QF"), 0x0u, cmd_QF, 1},
    {Code("R1"), 0x0u, cmd_R1, 2},
    {Code("R2"), 0x0u, cmd_R2, 2},
    {Code("R3"), 0x0u, cmd_R3, 2},
    {Code("R4"), 0x0u, cmd_R4, 2},
    {Code("R5"), 0x0u, cmd_R5, 2},
    {Code("R6"), 0x0u, cmd_R6, 2},
    {Code("R7"), 0x0u, cmd_R7, 1},
    {Code("R8"), 0x0u, cmd_R8, 1},
    {Code("R9"), 0x0u, cmd_R9, 1},
    {Code("RM"), 0x0u, cmd_RM, 1},
    {Code("RN"), 0x0u, cmd_RN, 1},
    {Code("RP"), 0x0u, cmd_RP, 1},
    {Code("RQ"), 0x0u, cmd_RQ, 1},
    {Code("S0"), 0x0u, cmd_S0, 2},
    {Code("S1"), 0x0u, cmd_S1, 2},
    {Code("S2"), 0x0u, cmd_S2, 2},
    {Code("S7"), 0x0u, cmd_S7, 1},
    {Code("S8"), 0x0u, cmd_S8, 1},
    {Code("SJ"), 0x0u, cmd_SJ, 1},
    {Code("SK"), 0x0u, cmd_SK, 1},
    {Code("SL"), 0x0u, cmd_SL, 1},
    {Code("SZ"), 0x0u, cmd_SZ, 1},
    {Code("T0"), 0x0u, cmd_T0, 1},
    {Code("T1"), 0x0u, cmd_T1, 1},
    {Code("T2"), 0x0u, cmd_T2, 1},
    {Code("T3"), 0x0u, cmd_T3, 1},
    {Code("T4"), 0x0u, cmd_T4, 1},
    {Code("T5"), 0x0u, cmd_T5, 1},
    {Code("T6"), 0x0u, cmd_T6, 1},
    {Code("T7"), 0x0u, cmd_T7, 1},
    {Code("TY"), 0x0u, cmd_TY, 1},
    {Code("TZ"), 0x0u, cmd_TZ, 1},
    {Code("VA"), 0x0u, cmd_VA, 1},
    {Code("VB"), 0x0u, cmd_VB, 1},
    {Code("VC"), 0x0u, cmd_VC, 1},
    {Code("VD"), 0x0u, cmd_VD, 1},
    {Code("VE"), 0x0u, cmd_VE, 1},
    {Code("VF"), 0x0u, cmd_VF, 1},
    {Code("VG"), 0x0u, cmd_VG, 1},
    {Code("VH"), 0x0u, cmd_VH, 1},
    {Code("VY"), 0x0u, cmd_VY, 1},
    {Code("VZ"), 0x0u, cmd_VZ, 1},
    {Code("W0"), 0x0u, cmd_W0, 1},
    {Code("W1"), 0x0u, cmd_W1, 1},
    {Code("W2"), 0x0u, cmd_W2, 1},
    {Code("W3"), 0x0u, cmd_W3, 1},
    {Code("W4"), 0x0u, cmd_W4, 1},
    {Code("W5"), 0x0u, cmd_W5, 1},
    {Code("W6"), 0x0u, cmd_W6, 1},
    {Code("W7"), 0x0u, cmd_W7, 1},
    {Code("W8"), 0x0u, cmd_W8, 1},
    {Code("WA"), 0x0u, cmd_WA, 1},
    {Code("WB"), 0x0u, cmd_WB, 1},
    {Code("WC"), 0x0u, cmd_WC, 1},
    {Code("WD"), 0x0u, cmd_WD, 1},
    {Code("WF"), 0x0u, cmd_WF, 1},
    {Code("WH"), 0x0u, cmd_WH, 1},
    {Code("WI"), 0x0u, cmd_WI, 1},
    {Code("X0"), 0x0u, cmd_X0, 1},
    {Code("X1"), 0x0u, cmd_X1, 1},
    {Code("X2"), 0x0u, cmd_X2, 1},
    {Code("X3"), 0x0u, cmd_X3, 1},
    {Code("XA"), 0x0u, cmd_XA, 1},
    {Code("XB"), 0x0u, cmd_XB, 1},
    {Code("XC"), 0x0u, cmd_XC, 1},
    {Code("XD"), 0x0u, cmd_XD, 1},
    {Code("XP"), 0x0u, cmd_XP, 2},
    {Code("XQ"), 0x0u, cmd_XQ, 2},
    {Code("XR"), 0x0u, cmd_XR, 2},
    {Code("XS"), 0x0u, cmd_XS, 2},
    {Code("XT"), 0x0u, cmd_XT, 2},
    {Code("XU"), 0x0u, cmd_XU, 2},
    {Code("XV"), 0x0u, cmd_XV, 2},
    {Code("XW"), 0x0u, cmd_XW, 2},
    {Code("XZ"), 0x0u, cmd_XZ, 1},
    {Code("Y0"), 0x0u, cmd_Y0, 3},
    {Code("Y1"), 0x0u, cmd_Y1, 3},
    {Code("Y2"), 0x0u, cmd_Y2, 3},
    {Code("Y3"), 0x0u, cmd_Y3, 3},
    {Code("Y4"), 0x0u, cmd_Y4, 3},
    {Code("Y5"), 0x0u, cmd_Y5, 3},
    {Code("Y6"), 0x0u, cmd_Y6, 3},
    {Code("Y7"), 0x0u, cmd_Y7, 3},
    {Code("Y8"), 0x0u, cmd_Y8, 3},
    {Code("Y9"), 0x0u, cmd_Y9, 3},
    {Code("YC"), 0x0u, cmd_YC, 1},
    {Code("YD"), 0x0u, cmd_YD, 1},
    {Code("YL"), 0x0u, cmd_YL, 2},
    {Code("YM"), 0x0u, cmd_YM, 1},
    {Code("YN"), 0x0u, cmd_YN, 1},
    {Code("YO"), 0x0u, cmd_YO, 1},
    {Code("YP"), 0x0u, cmd_YP, 1},
    {Code("YQ"), 0x0u, cmd_YQ, 1},
    {Code("YR"), 0x0u, cmd_YR, 1},
    {Code("YS"), 0x0u, cmd_YS, 1},
    {Code("YT"), 0x0u, cmd_YT, 1},
    {Code("YU"), 0x0u, cmd_YU, 1},
    {Code("YW"), 0x0u, cmd_YW, 1},
    {Code("YX"), 0x0u, cmd_YX, 1},
    {Code("YY"), 0x0u, cmd_YY, 1},
    {Code("YZ"), 0x0u, cmd_YZ, 1},
    {Code("Z5"), 0x0u, cmd_Z5, 2},
    {Code("Z6"), 0x0u, cmd_Z6, 1},
    {Code("BAO"), 0x0u, cmd_BAO, 1},
    {Code("BAW"), 0x0u, cmd_BAW, 1},
    {Code("BAX"), 0x0u, cmd_BAX, 1},
    {Code("BAY"), 0x0u, cmd_BAY, 1},
    {Code("BAZ"), 0x0u, cmd_BAZ, 1},
    {Code("BCC"), 0x0u, cmd_BCC, 1},
    {Code("BCD"), 0x0u, cmd_BCD, 1},
    {Code("BCE"), 0x0u, cmd_BCE, 1},
    {Code("BCF"), 0x0u, cmd_BCF, 1},
    {Code("BCG"), 0x0u, cmd_BCG, 1},
    {Code("BCH"), 0x0u, cmd_BCH, 1},
    {Code("BCI"), 0x0u, cmd_BCI, 3},
    {Code("BCN"), 0x0u, cmd_BCN, 15},
    {Code("BCO"), 0x0u, cmd_BCO, 1},
    {Code("BCP"), 0x0u, cmd_BCP, 1},
    {Code("BCQ"), 0x0u, cmd_BCQ, 1},
    {Code("BCR"), 0x0u, cmd_BCR, 1},
    {Code("BCS"), 0x0u, cmd_BCS, 1},
    {Code("BCT"), 0x0u, cmd_BCT, 1},
    {Code("BCU"), 0x0u, cmd_BCU, 3},
    {Code("BCZ"), 0x0u, cmd_BCZ, 14},
    {Code("BF2"), 0x0u, cmd_BF2, 1},
    {Code("BF3"), 0x0u, cmd_BF3, 1},
    {Code("BG0"), 0x0u, cmd_BG0, 1},
    {Code("BG1"), 0x0u, cmd_BG1, 1},
    {Code("BHE"), 0x0u, cmd_BHE, 1},
    {Code("BHF"), 0x0u, cmd_BHF, 1},
    {Code("BL0"), 0x0u, cmd_BL0, 1},
    {Code("BL1"), 0x0u, cmd_BL1, 1},
    {Code("BL2"), 0x0u, cmd_BL2, 1},
    {Code("BLA"), 0x0u, cmd_BLA, 1},
    {Code("BLC"), 0x0u, cmd_BLC, 1},
    {Code("BLF"), 0x0u, cmd_BLF, 1},
    {Code("BLG"), 0x0u, cmd_BLG, 1},
    {Code("BLH"), 0x0u, cmd_BLH, 1},
    {Code("BLI"), 0x0u, cmd_BLI, 1},
    {Code("BLJ"), 0x0u, cmd_BLJ, 1},
    {Code("BLK"), 0x0u, cmd_BLK, 1},
    {Code("BP2"), 0x0u, cmd_BP2, 1},
    {Code("BPJ"), 0x0u, cmd_BPJ, 1},
    {Code("BPP"), 0x0u, cmd_BPP, 1},
    {Code("BRA"), 0x0u, cmd_BRA, 1},
    {Code("BRB"), 0x0u, cmd_BRB, 1},
    {Code("BRD"), 0x0u, cmd_BRD, 1},
    {Code("BRE"), 0x0u, cmd_BRE, 1},
    {Code("C20"), 0x0u, cmd_C20, 1},
    {Code("C20"), 0x3u, cmd_C20_3, 1},
    {Code("C20"), 0x4u, cmd_C20_4, 1},
    {Code("C20"), 0x5u, cmd_C20_5, 1},
    {Code("C20"), 0x6u, cmd_C20_6, 1},
    {Code("C20"), 0x7u, cmd_C20_7, 1},
    {Code("C20"), 0x8u, cmd_C20_8, 1},
    {Code("C20"), 0x9u, cmd_C20_9, 1},
    {Code("C20"), 0xAu, cmd_C20_A, 1},
    {Code("C21"), 0x0u, cmd_C21, 1},
    {Code("C21"), 0x3u, cmd_C21_3, 1},
    {Code("C21"), 0x4u, cmd_C21_4, 1},
    {Code("C21"), 0x5u, cmd_C21_5, 1},
    {Code("C21"), 0x6u, cmd_C21_6, 1},
    {Code("C21"), 0x7u, cmd_C21_7, 1},
    {Code("C21"), 0x8u, cmd_C21_8, 1},
    {Code("C21"), 0x9u, cmd_C21_9, 1},
    {Code("C21"), 0xAu, cmd_C21_A, 1},
    {Code("C21"), 0xBu, cmd_C21_B, 1},
    {Code("C21"), 0xCu, cmd_C21_C, 1},
    {Code("C22"), 0x3u, cmd_C22_3, 1},
    {Code("C22"), 0x4u, cmd_C22_4, 1},
    {Code("C27"), 0x0u, cmd_C27, 1},
    {Code("C28"), 0x0u, cmd_C28, 1},
    {Code("C29"), 0x0u, cmd_C29, 1},
    {Code("C32"), 0x0u, cmd_C32, 1},
    {Code("C33"), 0x3u, cmd_C33_3, 1},
    {Code("C33"), 0x4u, cmd_C33_4, 1},
    {Code("C35"), 0x0u, cmd_C35, 1},
    {Code("C36"), 0x0u, cmd_C36, 1},
    {Code("C37"), 0x0u, cmd_C37, 1},
    {Code("C38"), 0x0u, cmd_C38, 1},
    {Code("C39"), 0x0u, cmd_C39, 1},
    {Code("D01"), 0x0u, cmd_D01, 1},
    {Code("D02"), 0x0u, cmd_D02, 1},
    {Code("D03"), 0x0u, cmd_D03, 1},
    {Code("D04"), 0x0u, cmd_D04, 1},
    {Code("D05"), 0x0u, cmd_D05, 1},
    {Code("D06"), 0x0u, cmd_D06, 1},
    {Code("D07"), 0x0u, cmd_D07, 1},
    {Code("D08"), 0x0u, cmd_D08, 1},
    {Code("D09"), 0x0u, cmd_D09, 1},
    {Code("D0A"), 0x0u, cmd_D0A, 1},
    {Code("D0B"), 0x0u, cmd_D0B, 1},
    {Code("D0C"), 0x0u, cmd_D0C, 1},
    {Code("D0D"), 0x0u, cmd_D0D, 1},
    {Code("D0E"), 0x0u, cmd_D0E, 1},
    {Code("D0F"), 0x0u, cmd_D0F, 1},
    {Code("D0G"), 0x0u, cmd_D0G, 1},
    {Code("D0H"), 0x0u, cmd_D0H, 1},
    {Code("D0I"), 0x0u, cmd_D0I, 1},
    {Code("D0J"), 0x0u, cmd_D0J, 1},
    {Code("D0K"), 0x0u, cmd_D0K, 1},
    {Code("D0L"), 0x0u, cmd_D0L, 1},
    {Code("D0N"), 0x0u, cmd_D0N, 1},
    {Code("D0O"), 0x0u, cmd_D0O, 1},
    {Code("D0P"), 0x0u, cmd_D0P, 1},
    {Code("D0Q"), 0x0u, cmd_D0Q, 1},
    {Code("D0R"), 0x0u, cmd_D0R, 1},
    {Code("D0S"), 0x0u, cmd_D0S, 1},
    {Code("D0T"), 0x0u, cmd_D0T, 1},
    {Code("D0U"), 0x0u, cmd_D0U, 1},
    {Code("D0V"), 0x0u, cmd_D0V, 1},
    {Code("D0W"), 0x0u, cmd_D0W, 1},
    {Code("D0X"), 0x0u, cmd_D0X, 1},
    {Code("D0Y"), 0x0u, cmd_D0Y, 1},
    {Code("D0Z"), 0x0u, cmd_D0Z, 1},
    {Code("D1V"), 0x0u, cmd_D1V, 1},
    {Code("D1W"), 0x0u, cmd_D1W, 1},
    {Code("D1Y"), 0x0u, cmd_D1Y, 1},
    {Code("D1Z"), 0x0u, cmd_D1Z, 1},
    {Code("D24"), 0x0u, cmd_D24, 13},
    {Code("D2M"), 0x0u, cmd_D2M, 1},
    {Code("D2O"), 0x0u, cmd_D2O, 1},
    {Code("D2P"), 0x0u, cmd_D2P, 1},
    {Code("D2Q"), 0x0u, cmd_D2Q, 1},
    {Code("D2R"), 0x0u, cmd_D2R, 1},
    {Code("D2S"), 0x0u, cmd_D2S, 1},
    {Code("D2T"), 0x0u, cmd_D2T, 1},
    {Code("D2U"), 0x0u, cmd_D2U, 1},
    {Code("D2V"), 0x0u, cmd_D2V, 1},
    {Code("D39"), 0x0u, cmd_D39, 13},
    {Code("D39"), 0x3u, cmd_D39_3, 13},
    {Code("D39"), 0x4u, cmd_D39_4, 4},
    {Code("D39"), 0x5u, cmd_D39_5, 6},
    {Code("D39"), 0x6u, cmd_D39_6, 1},
    {Code("D39"), 0x7u, cmd_D39_7, 2},
    {Code("D3A"), 0x0u, cmd_D3A, 13},
    {Code("D3A"), 0x3u, cmd_D3A_3, 13},
    {Code("D3A"), 0x4u, cmd_D3A_4, 4},
    {Code("D3A"), 0x5u, cmd_D3A_5, 6},
    {Code("D3A"), 0x6u, cmd_D3A_6, 1},
    {Code("D3A"), 0x7u, cmd_D3A_7, 2},
    {Code("D3B"), 0x0u, cmd_D3B, 13},
    {Code("D3B"), 0x3u, cmd_D3B_3, 13},
    {Code("D3B"), 0x4u, cmd_D3B_4, 4},
    {Code("D3B"), 0x5u, cmd_D3B_5, 6},
    {Code("D3B"), 0x6u, cmd_D3B_6, 1},
    {Code("D3B"), 0x7u, cmd_D3B_7, 2},
    {Code("D3C"), 0x0u, cmd_D3C, 15},
    {Code("D3D"), 0x0u, cmd_D3D, 2},
    {Code("D3E"), 0x0u, cmd_D3E, 2},
    {Code("D3I"), 0x0u, cmd_D3I, 2},
    {Code("D3J"), 0x0u, cmd_D3J, 2},
    {Code("D3Q"), 0x0u, cmd_D3Q, 13},
    {Code("D3Q"), 0x3u, cmd_D3Q_3, 13},
    {Code("D3Q"), 0x4u, cmd_D3Q_4, 4},
    {Code("D3Q"), 0x5u, cmd_D3Q_5, 6},
    {Code("D3Q"), 0x6u, cmd_D3Q_6, 1},
    {Code("D3Q"), 0x7u, cmd_D3Q_7, 2},
    {Code("D3R"), 0x0u, cmd_D3R, 2},
    {Code("D4L"), 0x0u, cmd_D4L, 1},
    {Code("D4M"), 0x0u, cmd_D4M, 1},
    {Code("D4P"), 0x0u, cmd_D4P, 1},
    {Code("D4Q"), 0x0u, cmd_D4Q, 1},
    {Code("D5F"), 0x0u, cmd_D5F, 1},
    {Code("D5G"), 0x0u, cmd_D5G, 1},
    {Code("D5K"), 0x0u, cmd_D5K, 1},
    {Code("D5L"), 0x0u, cmd_D5L, 1},
    {Code("D5P"), 0x0u, cmd_D5P, 1},
    {Code("D5Q"), 0x0u, cmd_D5Q, 1},
    {Code("D6A"), 0x0u, cmd_D6A, 1},
    {Code("D6B"), 0x0u, cmd_D6B, 1},
    {Code("D6M"), 0x0u, cmd_D6M, 1},
    {Code("D6N"), 0x0u, cmd_D6N, 1},
    {Code("D7W"), 0x0u, cmd_D7W, 1},
    {Code("D7X"), 0x0u, cmd_D7X, 1},
    {Code("D80"), 0x0u, cmd_D80, 1},
    {Code("D81"), 0x0u, cmd_D81, 1},
    {Code("D8H"), 0x0u, cmd_D8H, 1},
    {Code("D8I"), 0x0u, cmd_D8I, 1},
    {Code("D90"), 0x0u, cmd_D90, 1},
    {Code("D91"), 0x0u, cmd_D91, 1},
    {Code("D92"), 0x0u, cmd_D92, 1},
    {Code("DA1"), 0x0u, cmd_DA1, 1},
    {Code("DA2"), 0x0u, cmd_DA2, 1},
    {Code("DA3"), 0x0u, cmd_DA3, 1},
    {Code("DA4"), 0x0u, cmd_DA4, 1},
    {Code("DA5"), 0x0u, cmd_DA5, 1},
    {Code("DA6"), 0x0u, cmd_DA6, 1},
    {Code("DA7"), 0x0u, cmd_DA7, 1},
    {Code("DA8"), 0x0u, cmd_DA8, 1},
    {Code("DA9"), 0x0u, cmd_DA9, 1},
    {Code("DAA"), 0x0u, cmd_DAA, 1},
    {Code("DAB"), 0x0u, cmd_DAB, 1},
    {Code("DAC"), 0x0u, cmd_DAC, 1},
    {Code("DAD"), 0x0u, cmd_DAD, 1},
    {Code("DAE"), 0x0u, cmd_DAE, 1},
    {Code("DAF"), 0x0u, cmd_DAF, 1},
    {Code("DAG"), 0x0u, cmd_DAG, 1},
    {Code("DAH"), 0x0u, cmd_DAH, 1},
    {Code("DAI"), 0x0u, cmd_DAI, 1},
    {Code("DAJ"), 0x0u, cmd_DAJ, 1},
    {Code("DAK"), 0x0u, cmd_DAK, 1},
    {Code("DAL"), 0x0u, cmd_DAL, 1},
    {Code("DAM"), 0x0u, cmd_DAM, 1},
    {Code("DAN"), 0x0u, cmd_DAN, 1},
    {Code("DAO"), 0x0u, cmd_DAO, 1},
    {Code("DAP"), 0x0u, cmd_DAP, 1},
    {Code("DAQ"), 0x0u, cmd_DAQ, 1},
    {Code("DAR"), 0x0u, cmd_DAR, 1},
    {Code("DAS"), 0x0u, cmd_DAS, 1},
    {Code("DAT"), 0x0u, cmd_DAT, 1},
    {Code("DAU"), 0x0u, cmd_DAU, 1},
    {Code("DAV"), 0x0u, cmd_DAV, 1},
    {Code("DB1"), 0x0u, cmd_DB1, 1},
    {Code("DB2"), 0x0u, cmd_DB2, 1},
    {Code("DB3"), 0x0u, cmd_DB3, 1},
    {Code("DB4"), 0x0u, cmd_DB4, 1},
    {Code("DB5"), 0x0u, cmd_DB5, 1},
    {Code("DB6"), 0x0u, cmd_DB6, 1},
    {Code("DB7"), 0x0u, cmd_DB7, 1},
    {Code("DB8"), 0x0u, cmd_DB8, 1},
    {Code("DB9"), 0x0u, cmd_DB9, 1},
    {Code("DBA"), 0x0u, cmd_DBA, 1},
    {Code("DBB"), 0x0u, cmd_DBB, 1},
    {Code("DBC"), 0x0u, cmd_DBC, 1},
    {Code("DBD"), 0x0u, cmd_DBD, 1},
    {Code("DBE"), 0x0u, cmd_DBE, 1},
    {Code("DBF"), 0x0u, cmd_DBF, 1},
    {Code("DBG"), 0x0u, cmd_DBG, 1},
    {Code("DBH"), 0x0u, cmd_DBH, 1},
    {Code("DBI"), 0x0u, cmd_DBI, 1},
    {Code("DBJ"), 0x0u, cmd_DBJ, 1},
    {Code("DBK"), 0x0u, cmd_DBK, 1},
    {Code("DBL"), 0x0u, cmd_DBL, 1},
    {Code("DBM"), 0x0u, cmd_DBM, 1},
    {Code("DBN"), 0x0u, cmd_DBN, 1},
    {Code("DBO"), 0x0u, cmd_DBO, 1},
    {Code("DBP"), 0x0u, cmd_DBP, 1},
    {Code("DBQ"), 0x0u, cmd_DBQ, 1},
    {Code("DBR"), 0x0u, cmd_DBR, 1},
    {Code("DBS"), 0x0u, cmd_DBS, 1},
    {Code("DBT"), 0x0u, cmd_DBT, 1},
    {Code("DBU"), 0x0u, cmd_DBU, 1},
    {Code("DBV"), 0x0u, cmd_DBV, 1},
    {Code("DDG"), 0x0u, cmd_DDG, 1},
    {Code("DDH"), 0x0u, cmd_DDH, 1},
    {Code("DDI"), 0x0u, cmd_DDI, 1},
    {Code("DDJ"), 0x0u, cmd_DDJ, 1},
    {Code("DDK"), 0x0u, cmd_DDK, 1},
    {Code("DDL"), 0x0u, cmd_DDL, 1},
    {Code("DDM"), 0x0u, cmd_DDM, 1},
    {Code("DDN"), 0x0u, cmd_DDN, 1},
    {Code("DE9"), 0x0u, cmd_DE9, 1},
    {Code("DE9"), 0x3u, cmd_DE9_3, 1},
    {Code("DE9"), 0x4u, cmd_DE9_4, 1},
    {Code("DE9"), 0x5u, cmd_DE9_5, 1},
    {Code("DE9"), 0x6u, cmd_DE9_6, 2},
    {Code("DE9"), 0x7u, cmd_DE9_7, 2},
    {Code("DEA"), 0x0u, cmd_DEA, 1},
    {Code("DEB"), 0x0u, cmd_DEB, 1},
    {Code("DEC"), 0x0u, cmd_DEC, 1},
    {Code("DF7"), 0x0u, cmd_DF7, 3},
    {Code("DF8"), 0x3u, cmd_DF8_3, 1},
    {Code("DF8"), 0x4u, cmd_DF8_4, 1},
    {Code("DF8"), 0x5u, cmd_DF8_5, 1},
    {Code("DF8"), 0x6u, cmd_DF8_6, 1},
    {Code("DF8"), 0x7u, cmd_DF8_7, 4},
    {Code("DFA"), 0x3u, cmd_DFA_3, 1},
    {Code("DFA"), 0x4u, cmd_DFA_4, 1},
    {Code("DFB"), 0x33u, cmd_DFB_33, 1},
    {Code("DFB"), 0x34u, cmd_DFB_34, 1},
    {Code("DFB"), 0x43u, cmd_DFB_43, 1},
    {Code("DFB"), 0x44u, cmd_DFB_44, 1},
    {Code("DFB"), 0x53u, cmd_DFB_53, 1},
    {Code("DFB"), 0x54u, cmd_DFB_54, 1},
    {Code("DG3"), 0x0u, cmd_DG3, 1},
    {Code("DG4"), 0x0u, cmd_DG4, 1},
    {Code("DG8"), 0x0u, cmd_DG8, 1},
    {Code("DG9"), 0x0u, cmd_DG9, 1},
    {Code("DGC"), 0x0u, cmd_DGC, 3},
    {Code("DGD"), 0x0u, cmd_DGD, 3},
    {Code("DGE"), 0x0u, cmd_DGE, 3},
    {Code("DGF"), 0x0u, cmd_DGF, 3},
    {Code("DGT"), 0x0u, cmd_DGT, 1},
    {Code("DGU"), 0x0u, cmd_DGU, 1},
    {Code("DHP"), 0x0u, cmd_DHP, 1},
    {Code("DHQ"), 0x0u, cmd_DHQ, 1},
    {Code("DHX"), 0x0u, cmd_DHX, 1},
    {Code("DHY"), 0x0u, cmd_DHY, 1},
    {Code("DJ2"), 0x0u, cmd_DJ2, 1},
    {Code("DJ3"), 0x0u, cmd_DJ3, 1},
    {Code("DJ5"), 0x0u, cmd_DJ5, 1},
    {Code("DJ6"), 0x0u, cmd_DJ6, 1},
    {Code("DJ8"), 0x0u, cmd_DJ8, 1},
    {Code("DJ9"), 0x0u, cmd_DJ9, 1},
    {Code("DJB"), 0x0u, cmd_DJB, 1},
    {Code("DJC"), 0x0u, cmd_DJC, 1},
    {Code("DJE"), 0x0u, cmd_DJE, 1},
    {Code("DJF"), 0x0u, cmd_DJF, 1},
    {Code("DJH"), 0x0u, cmd_DJH, 1},
    {Code("DJI"), 0x0u, cmd_DJI, 1},
    {Code("DJW"), 0x0u, cmd_DJW, 1},
    {Code("DJX"), 0x0u, cmd_DJX, 1},
    {Code("DKF"), 0x0u, cmd_DKF, 1},
    {Code("DKG"), 0x0u, cmd_DKG, 1},
    {Code("DKH"), 0x0u, cmd_DKH, 1},
    {Code("DKI"), 0x0u, cmd_DKI, 1},
    {Code("DKL"), 0x0u, cmd_DKL, 1},
    {Code("DKM"), 0x0u, cmd_DKM, 1},
    {Code("DKO"), 0x0u, cmd_DKO, 1},
    {Code("DKP"), 0x0u, cmd_DKP, 1},
    {Code("DL5"), 0x0u, cmd_DL5, 1},
    {Code("DL5"), 0x3u, cmd_DL5_3, 1},
    {Code("DL5"), 0x4u, cmd_DL5_4, 1},
    {Code("DL6"), 0x0u, cmd_DL6, 1},
    {Code("DL7"), 0x0u, cmd_DL7, 1},
    {Code("DLA"), 0x3u, cmd_DLA_3, 1},
    {Code("DLA"), 0x4u, cmd_DLA_4, 1},
    {Code("DLA"), 0x5u, cmd_DLA_5, 1},
    {Code("DLB"), 0x3u, cmd_DLB_3, 1},
    {Code("DLB"), 0x4u, cmd_DLB_4, 1},
    {Code("DLB"), 0x5u, cmd_DLB_5, 1},
    {Code("DLC"), 0x3u, cmd_DLC_3, 1},
    {Code("DLC"), 0x4u, cmd_DLC_4, 1},
    {Code("DLC"), 0x5u, cmd_DLC_5, 1},
    {Code("DLD"), 0x3u, cmd_DLD_3, 1},
    {Code("DLD"), 0x4u, cmd_DLD_4, 1},
    {Code("DLD"), 0x5u, cmd_DLD_5, 1},
    {Code("DLE"), 0x0u, cmd_DLE, 1},
    {Code("DLF"), 0x0u, cmd_DLF, 1},
    {Code("DLK"), 0x0u, cmd_DLK, 1},
    {Code("DLL"), 0x0u, cmd_DLL, 1},
    {Code("DLM"), 0x0u, cmd_DLM, 2},
    {Code("DLN"), 0x0u, cmd_DLN, 2},
    {Code("DLS"), 0x0u, cmd_DLS, 2},
    {Code("DLT"), 0x3u, cmd_DLT_3, 1},
    {Code("DLT"), 0x4u, cmd_DLT_4, 1},
    {Code("DLT"), 0x5u, cmd_DLT_5, 1},
    {Code("DLT"), 0x6u, cmd_DLT_6, 1},
    {Code("DLT"), 0x7u, cmd_DLT_7, 1},
    {Code("DLX"), 0x0u, cmd_DLX, 1},
    {Code("DLY"), 0x34u, cmd_DLY_34, 1},
    {Code("DLY"), 0x35u, cmd_DLY_35, 1},
    {Code("DLY"), 0x36u, cmd_DLY_36, 1},
    {Code("DLY"), 0x37u, cmd_DLY_37, 1},
    {Code("DLY"), 0x38u, cmd_DLY_38, 1},
    {Code("DLY"), 0x39u, cmd_DLY_39, 1},
    {Code("DLY"), 0x3Au, cmd_DLY_3A, 1},
    {Code("DLY"), 0x3Bu, cmd_DLY_3B, 1},
    {Code("DLY"), 0x3Cu, cmd_DLY_3C, 1},
    {Code("DLY"), 0x43u, cmd_DLY_43, 1},
    {Code("DLY"), 0x44u, cmd_DLY_44, 1},
    {Code("DLY"), 0x45u, cmd_DLY_45, 1},
    {Code("DLY"), 0x46u, cmd_DLY_46, 1},
    {Code("DLY"), 0x47u, cmd_DLY_47, 1},
    {Code("DLY"), 0x48u, cmd_DLY_48, 1},
    {Code("DLY"), 0x49u, cmd_DLY_49, 1},
    {Code("DLZ"), 0x34u, cmd_DLZ_34, 1},
    {Code("DLZ"), 0x35u, cmd_DLZ_35, 1},
    {Code("DLZ"), 0x36u, cmd_DLZ_36, 1},
    {Code("DLZ"), 0x37u, cmd_DLZ_37, 1},
    {Code("DLZ"), 0x38u, cmd_DLZ_38, 1},
    {Code("DLZ"), 0x39u, cmd_DLZ_39, 1},
    {Code("DLZ"), 0x3Au, cmd_DLZ_3A, 1},
    {Code("DLZ"), 0x3Bu, cmd_DLZ_3B, 1},
    {Code("DLZ"), 0x3Cu, cmd_DLZ_3C, 1},
    {Code("DLZ"), 0x43u, cmd_DLZ_43, 1},
    {Code("DLZ"), 0x44u, cmd_DLZ_44, 1},
    {Code("DLZ"), 0x45u, cmd_DLZ_45, 1},
    {Code("DLZ"), 0x46u, cmd_DLZ_46, 1},
    {Code("DLZ"), 0x47u, cmd_DLZ_47, 1},
    {Code("DLZ"), 0x48u, cmd_DLZ_48, 1},
    {Code("DLZ"), 0x49u, cmd_DLZ_49, 1},
    {Code("DM0"), 0x0u, cmd_DM0, 1},
    {Code("DM1"), 0x0u, cmd_DM1, 1},
    {Code("DM2"), 0x0u, cmd_DM2, 1},
    {Code("DM3"), 0x0u, cmd_DM3, 1},
    {Code("DMA"), 0x0u, cmd_DMA, 13},
    {Code("DMB"), 0x0u, cmd_DMB, 13},
    {Code("DMC"), 0x0u, cmd_DMC, 13},
    {Code("DMD"), 0x0u, cmd_DMD, 13},
    {Code("DME"), 0x0u, cmd_DME, 13},
    {Code("DMF"), 0x0u, cmd_DMF, 13},
    {Code("DMG"), 0x0u, cmd_DMG, 1},
    {Code("DMH"), 0x0u, cmd_DMH, 1},
    {Code("DMP"), 0x33u, cmd_DMP_33, 1},
    {Code("DMP"), 0x34u, cmd_DMP_34, 1},
    {Code("DMP"), 0x35u, cmd_DMP_35, 1},
    {Code("DMP"), 0x36u, cmd_DMP_36, 1},
    {Code("DMP"), 0x43u, cmd_DMP_43, 1},
    {Code("DMP"), 0x44u, cmd_DMP_44, 1},
    {Code("DMP"), 0x45u, cmd_DMP_45, 1},
    {Code("DMP"), 0x46u, cmd_DMP_46, 1},
    {Code("DMP"), 0x53u, cmd_DMP_53, 1},
    {Code("DMP"), 0x54u, cmd_DMP_54, 1},
    {Code("DMP"), 0x55u, cmd_DMP_55, 1},
    {Code("DMP"), 0x56u, cmd_DMP_56, 1},
    {Code("DMQ"), 0x3u, cmd_DMQ_3, 2},
    {Code("DMQ"), 0x4u, cmd_DMQ_4, 2},
    {Code("DMQ"), 0x5u, cmd_DMQ_5, 2},
    {Code("DMR"), 0x0u, cmd_DMR, 1},
    {Code("DMS"), 0x0u, cmd_DMS, 1},
    {Code("DMT"), 0x0u, cmd_DMT, 1},
    {Code("DMU"), 0x0u, cmd_DMU, 1},
    {Code("DN2"), 0x0u, cmd_DN2, 1},
    {Code("DN3"), 0x0u, cmd_DN3, 1},
    {Code("DN5"), 0x0u, cmd_DN5, 1},
    {Code("DN6"), 0x0u, cmd_DN6, 1},
    {Code("DN8"), 0x0u, cmd_DN8, 1},
    {Code("DN9"), 0x0u, cmd_DN9, 1},
    {Code("DNB"), 0x0u, cmd_DNB, 1},
    {Code("DNC"), 0x0u, cmd_DNC, 1},
    {Code("DNQ"), 0x0u, cmd_DNQ, 1},
    {Code("DNR"), 0x0u, cmd_DNR, 1},
    {Code("DNU"), 0x0u, cmd_DNU, 1},
    {Code("DNV"), 0x0u, cmd_DNV, 1},
    {Code("DO2"), 0x0u, cmd_DO2, 1},
    {Code("DO3"), 0x0u, cmd_DO3, 1},
    {Code("DO8"), 0x0u, cmd_DO8, 1},
    {Code("DO9"), 0x0u, cmd_DO9, 1},
    {Code("DOD"), 0x0u, cmd_DOD, 1},
    {Code("DOE"), 0x0u, cmd_DOE, 1},
    {Code("DOI"), 0x0u, cmd_DOI, 1},
    {Code("DOJ"), 0x0u, cmd_DOJ, 1},
    {Code("DPA"), 0x0u, cmd_DPA, 1},
    {Code("DPB"), 0x0u, cmd_DPB, 1},
    {Code("DPC"), 0x0u, cmd_DPC, 1},
    {Code("DPD"), 0x0u, cmd_DPD, 1},
    {Code("DPE"), 0x0u, cmd_DPE, 1},
    {Code("DPH"), 0x0u, cmd_DPH, 1},
    {Code("DPH"), 0x34u, cmd_DPH_34, 1},
    {Code("DPH"), 0x35u, cmd_DPH_35, 1},
    {Code("DPH"), 0x36u, cmd_DPH_36, 1},
    {Code("DPH"), 0x37u, cmd_DPH_37, 1},
    {Code("DPJ"), 0x0u, cmd_DPJ, 1},
    {Code("DPJ"), 0x34u, cmd_DPJ_34, 1},
    {Code("DPJ"), 0x35u, cmd_DPJ_35, 1},
    {Code("DPJ"), 0x36u, cmd_DPJ_36, 1},
    {Code("DPJ"), 0x37u, cmd_DPJ_37, 1},
    {Code("DPL"), 0x0u, cmd_DPL, 2},
    {Code("DPL"), 0x34u, cmd_DPL_34, 1},
    {Code("DPL"), 0x35u, cmd_DPL_35, 1},
    {Code("DPL"), 0x3Cu, cmd_DPL_3C, 1},
    {Code("DPL"), 0x43u, cmd_DPL_43, 1},
    {Code("DPM"), 0x43u, cmd_DPM_43, 1},
    {Code("DPN"), 0x0u, cmd_DPN, 2},
    {Code("DPN"), 0x34u, cmd_DPN_34, 1},
    {Code("DPN"), 0x35u, cmd_DPN_35, 1},
    {Code("DPN"), 0x3Cu, cmd_DPN_3C, 1},
    {Code("DPN"), 0x43u, cmd_DPN_43, 1},
    {Code("DPP"), 0x33u, cmd_DPP_33, 1},
    {Code("DPP"), 0x34u, cmd_DPP_34, 1},
    {Code("DPP"), 0x43u, cmd_DPP_43, 1},
    {Code("DPP"), 0x44u, cmd_DPP_44, 1},
    {Code("DPP"), 0x53u, cmd_DPP_53, 1},
    {Code("DPP"), 0x54u, cmd_DPP_54, 1},
    {Code("DPP"), 0x55u, cmd_DPP_55, 1},
    {Code("DPQ"), 0x33u, cmd_DPQ_33, 2},
    {Code("DPQ"), 0x34u, cmd_DPQ_34, 2},
    {Code("DPQ"), 0x43u, cmd_DPQ_43, 2},
    {Code("DPQ"), 0x44u, cmd_DPQ_44, 2},
    {Code("DPQ"), 0x45u, cmd_DPQ_45, 2},
    {Code("DPQ"), 0x53u, cmd_DPQ_53, 1},
    {Code("DPQ"), 0x54u, cmd_DPQ_54, 1},
    {Code("DPQ"), 0x3334u, cmd_DPQ_3334, 2},
    {Code("DPQ"), 0x3335u, cmd_DPQ_3335, 2},
    {Code("DPQ"), 0x3336u, cmd_DPQ_3336, 2},
    {Code("DPQ"), 0x3337u, cmd_DPQ_3337, 2},
    {Code("DPQ"), 0x3434u, cmd_DPQ_3434, 2},
    {Code("DPQ"), 0x3435u, cmd_DPQ_3435, 2},
    {Code("DPQ"), 0x3436u, cmd_DPQ_3436, 2},
    {Code("DPQ"), 0x3437u, cmd_DPQ_3437, 2},
    {Code("DPQ"), 0x4334u, cmd_DPQ_4334, 2},
    {Code("DPQ"), 0x4335u, cmd_DPQ_4335, 2},
    {Code("DPQ"), 0x4336u, cmd_DPQ_4336, 2},
    {Code("DPQ"), 0x4337u, cmd_DPQ_4337, 2},
    {Code("DPQ"), 0x4434u, cmd_DPQ_4434, 2},
    {Code("DPQ"), 0x4435u, cmd_DPQ_4435, 2},
    {Code("DPQ"), 0x4436u, cmd_DPQ_4436, 2},
    {Code("DPQ"), 0x4437u, cmd_DPQ_4437, 2},
    {Code("DPQ"), 0x4534u, cmd_DPQ_4534, 2},
    {Code("DPQ"), 0x4535u, cmd_DPQ_4535, 2},
    {Code("DPQ"), 0x4536u, cmd_DPQ_4536, 2},
    {Code("DPQ"), 0x4537u, cmd_DPQ_4537, 2},
    {Code("DPQ"), 0x5334u, cmd_DPQ_5334, 1},
    {Code("DPQ"), 0x5335u, cmd_DPQ_5335, 1},
    {Code("DPQ"), 0x5336u, cmd_DPQ_5336, 1},
    {Code("DPQ"), 0x5337u, cmd_DPQ_5337, 1},
    {Code("DPQ"), 0x5434u, cmd_DPQ_5434, 1},
    {Code("DPQ"), 0x5435u, cmd_DPQ_5435, 1},
    {Code("DPQ"), 0x5436u, cmd_DPQ_5436, 1},
    {Code("DPQ"), 0x5437u, cmd_DPQ_5437, 1},
    {Code("DPR"), 0x33u, cmd_DPR_33, 4},
    {Code("DPR"), 0x34u, cmd_DPR_34, 4},
    {Code("DPR"), 0x43u, cmd_DPR_43, 4},
    {Code("DPR"), 0x44u, cmd_DPR_44, 4},
    {Code("DPR"), 0x45u, cmd_DPR_45, 4},
    {Code("DPR"), 0x53u, cmd_DPR_53, 2},
    {Code("DPR"), 0x54u, cmd_DPR_54, 2},
    {Code("DPR"), 0x3334u, cmd_DPR_3334, 2},
    {Code("DPR"), 0x3335u, cmd_DPR_3335, 2},
    {Code("DPR"), 0x333Cu, cmd_DPR_333C, 2},
    {Code("DPR"), 0x3434u, cmd_DPR_3434, 2},
    {Code("DPR"), 0x3435u, cmd_DPR_3435, 2},
    {Code("DPR"), 0x343Cu, cmd_DPR_343C, 2},
    {Code("DPR"), 0x4334u, cmd_DPR_4334, 2},
    {Code("DPR"), 0x4335u, cmd_DPR_4335, 2},
    {Code("DPR"), 0x433Cu, cmd_DPR_433C, 2},
    {Code("DPR"), 0x4434u, cmd_DPR_4434, 2},
    {Code("DPR"), 0x4435u, cmd_DPR_4435, 2},
    {Code("DPR"), 0x443Cu, cmd_DPR_443C, 2},
    {Code("DPR"), 0x4534u, cmd_DPR_4534, 2},
    {Code("DPR"), 0x4535u, cmd_DPR_4535, 2},
    {Code("DPR"), 0x453Cu, cmd_DPR_453C, 2},
    {Code("DPR"), 0x5334u, cmd_DPR_5334, 1},
    {Code("DPR"), 0x5335u, cmd_DPR_5335, 1},
    {Code("DPR"), 0x533Cu, cmd_DPR_533C, 1},
    {Code("DPR"), 0x5434u, cmd_DPR_5434, 1},
    {Code("DPR"), 0x5435u, cmd_DPR_5435, 1},
    {Code("DPR"), 0x543Cu, cmd_DPR_543C, 1},
    {Code("DPW"), 0x0u, cmd_DPW, 1},
    {Code("DPX"), 0x0u, cmd_DPX, 1},
    {Code("DX2"), 0x0u, cmd_DX2, 14},
    {Code("E64"), 0x0u, cmd_E64, 1},
    {Code("E6W"), 0x0u, cmd_E6W, 1},
    {Code("E6X"), 0x0u, cmd_E6X, 1},
    {Code("E6Y"), 0x0u, cmd_E6Y, 1},
    {Code("E6Z"), 0x0u, cmd_E6Z, 1},
    {Code("E71"), 0x0u, cmd_E71, 13},
    {Code("E76"), 0x0u, cmd_E76, 1},
    {Code("E77"), 0x0u, cmd_E77, 1},
    {Code("E78"), 0x0u, cmd_E78, 1},
    {Code("E79"), 0x0u, cmd_E79, 2},
    {Code("E7A"), 0x0u, cmd_E7A, 2},
    {Code("E7B"), 0x0u, cmd_E7B, 2},
    {Code("E7L"), 0x0u, cmd_E7L, 1},
    {Code("E7M"), 0x0u, cmd_E7M, 1},
    {Code("E80"), 0x0u, cmd_E80, 1},
    {Code("E81"), 0x0u, cmd_E81, 1},
    {Code("E82"), 0x0u, cmd_E82, 1},
    {Code("E83"), 0x0u, cmd_E83, 1},
    {Code("E84"), 0x0u, cmd_E84, 1},
    {Code("E85"), 0x0u, cmd_E85, 1},
    {Code("E86"), 0x0u, cmd_E86, 1},
    {Code("E87"), 0x0u, cmd_E87, 1},
    {Code("E88"), 0x0u, cmd_E88, 1},
    {Code("E89"), 0x0u, cmd_E89, 1},
    {Code("E8V"), 0x0u, cmd_E8V, 1},
    {Code("E8W"), 0x0u, cmd_E8W, 1},
    {Code("E8X"), 0x0u, cmd_E8X, 1},
    {Code("E9E"), 0x0u, cmd_E9E, 1},
    {Code("E9H"), 0x0u, cmd_E9H, 2},
    {Code("E9I"), 0x0u, cmd_E9I, 2},
    {Code("E9J"), 0x0u, cmd_E9J, 2},
    {Code("E9K"), 0x0u, cmd_E9K, 2},
    {Code("E9L"), 0x0u, cmd_E9L, 1},
    {Code("E9M"), 0x0u, cmd_E9M, 1},
    {Code("E9W"), 0x0u, cmd_E9W, 13},
    {Code("E9X"), 0x0u, cmd_E9X, 13},
    {Code("EAP"), 0x0u, cmd_EAP, 1},
    {Code("EAQ"), 0x0u, cmd_EAQ, 1},
    {Code("EAT"), 0x0u, cmd_EAT, 1},
    {Code("EAU"), 0x0u, cmd_EAU, 1},
    {Code("EB0"), 0x0u, cmd_EB0, 1},
    {Code("EB1"), 0x0u, cmd_EB1, 1},
    {Code("EB2"), 0x0u, cmd_EB2, 1},
    {Code("EB7"), 0x3u, cmd_EB7_3, 1},
    {Code("EB7"), 0x4u, cmd_EB7_4, 1},
    {Code("EB7"), 0x5u, cmd_EB7_5, 1},
    {Code("EB7"), 0x6u, cmd_EB7_6, 1},
    {Code("EB9"), 0x0u, cmd_EB9, 1},
    {Code("EBA"), 0x0u, cmd_EBA, 2},
    {Code("EBH"), 0x0u, cmd_EBH, 1},
    {Code("EBI"), 0x0u, cmd_EBI, 1},
    {Code("EBJ"), 0x0u, cmd_EBJ, 1},
    {Code("EBK"), 0x0u, cmd_EBK, 1},
    {Code("EBL"), 0x0u, cmd_EBL, 1},
    {Code("EBM"), 0x0u, cmd_EBM, 1},
    {Code("EBN"), 0x0u, cmd_EBN, 1},
    {Code("EBO"), 0x0u, cmd_EBO, 1},
    {Code("EBP"), 0x0u, cmd_EBP, 1},
    {Code("EBQ"), 0x0u, cmd_EBQ, 1},
    {Code("EBR"), 0x0u, cmd_EBR, 1},
    {Code("EBS"), 0x0u, cmd_EBS, 1},
    {Code("EBT"), 0x3u, cmd_EBT_3, 2},
    {Code("EBT"), 0x4u, cmd_EBT_4, 2},
    {Code("EBT"), 0x5u, cmd_EBT_5, 2},
    {Code("EBU"), 0x0u, cmd_EBU, 1},
    {Code("EBV"), 0x0u, cmd_EBV, 1},
    {Code("EBW"), 0x0u, cmd_EBW, 1},
    {Code("EBY"), 0x3u, cmd_EBY_3, 1},
    {Code("EBY"), 0x4u, cmd_EBY_4, 1},
    {Code("ED3"), 0x4u, cmd_ED3_4, 1},
    {Code("ED3"), 0x5u, cmd_ED3_5, 1},
    {Code("ED3"), 0x6u, cmd_ED3_6, 1},
    {Code("ED3"), 0x7u, cmd_ED3_7, 1},
    {Code("ED4"), 0x4u, cmd_ED4_4, 1},
    {Code("ED4"), 0x5u, cmd_ED4_5, 1},
    {Code("ED4"), 0x6u, cmd_ED4_6, 1},
    {Code("ED4"), 0x7u, cmd_ED4_7, 1},
    {Code("ED6"), 0x3u, cmd_ED6_3, 1},
    {Code("ED6"), 0x4u, cmd_ED6_4, 1},
    {Code("EF4"), 0x0u, cmd_EF4, 1},
    {Code("EF5"), 0x0u, cmd_EF5, 1},
    {Code("EF6"), 0x33u, cmd_EF6_33, 1},
    {Code("EF6"), 0x34u, cmd_EF6_34, 1},
    {Code("EF6"), 0x43u, cmd_EF6_43, 1},
    {Code("EF6"), 0x44u, cmd_EF6_44, 1},
    {Code("EF6"), 0x45u, cmd_EF6_45, 1},
    {Code("EF6"), 0x53u, cmd_EF6_53, 1},
    {Code("EF6"), 0x54u, cmd_EF6_54, 1},
    {Code("EF7"), 0x33u, cmd_EF7_33, 1},
    {Code("EF7"), 0x34u, cmd_EF7_34, 1},
    {Code("EF7"), 0x43u, cmd_EF7_43, 1},
    {Code("EF7"), 0x44u, cmd_EF7_44, 1},
    {Code("EF7"), 0x45u, cmd_EF7_45, 1},
    {Code("EF7"), 0x53u, cmd_EF7_53, 1},
    {Code("EF7"), 0x54u, cmd_EF7_54, 1},
    {Code("EF8"), 0x33u, cmd_EF8_33, 1},
    {Code("EF8"), 0x34u, cmd_EF8_34, 1},
    {Code("EF8"), 0x43u, cmd_EF8_43, 1},
    {Code("EF8"), 0x44u, cmd_EF8_44, 1},
    {Code("EF8"), 0x45u, cmd_EF8_45, 1},
    {Code("EF8"), 0x53u, cmd_EF8_53, 1},
    {Code("EF8"), 0x54u, cmd_EF8_54, 1},
    {Code("EF9"), 0x33u, cmd_EF9_33, 1},
    {Code("EF9"), 0x34u, cmd_EF9_34, 1},
    {Code("EF9"), 0x43u, cmd_EF9_43, 1},
    {Code("EF9"), 0x44u, cmd_EF9_44, 1},
    {Code("EF9"), 0x45u, cmd_EF9_45, 1},
    {Code("EF9"), 0x53u, cmd_EF9_53, 1},
    {Code("EF9"), 0x54u, cmd_EF9_54, 1},
    {Code("EFA"), 0x33u, cmd_EFA_33, 1},
    {Code("EFA"), 0x34u, cmd_EFA_34, 1},
    {Code("EFA"), 0x43u, cmd_EFA_43, 1},
    {Code("EFA"), 0x44u, cmd_EFA_44, 1},
    {Code("EFA"), 0x45u, cmd_EFA_45, 1},
    {Code("EFA"), 0x53u, cmd_EFA_53, 1},
    {Code("EFA"), 0x54u, cmd_EFA_54, 1},
    {Code("EFA"), 0x63u, cmd_EFA_63, 1},
    {Code("EFA"), 0x64u, cmd_EFA_64, 1},
    {Code("EFA"), 0x73u, cmd_EFA_73, 1},
    {Code("EFA"), 0x74u, cmd_EFA_74, 1},
    {Code("EFA"), 0x75u, cmd_EFA_75, 1},
    {Code("EFB"), 0x43u, cmd_EFB_43, 1},
    {Code("EFB"), 0x44u, cmd_EFB_44, 1},
    {Code("EFB"), 0x45u, cmd_EFB_45, 1},
    {Code("EFB"), 0x53u, cmd_EFB_53, 1},
    {Code("EFB"), 0x54u, cmd_EFB_54, 1},
    {Code("EFC"), 0x43u, cmd_EFC_43, 1},
    {Code("EFC"), 0x44u, cmd_EFC_44, 1},
    {Code("EFC"), 0x45u, cmd_EFC_45, 1},
    {Code("EFC"), 0x53u, cmd_EFC_53, 1},
    {Code("EFC"), 0x54u, cmd_EFC_54, 1},
    {Code("EFH"), 0x0u, cmd_EFH, 1},
    {Code("EFI"), 0x0u, cmd_EFI, 1},
    {Code("EFJ"), 0x0u, cmd_EFJ, 1},
    {Code("EFL"), 0x0u, cmd_EFL, 1},
    {Code("EFM"), 0x0u, cmd_EFM, 1},
    {Code("EFP"), 0x0u, cmd_EFP, 1},
    {Code("EFQ"), 0x3u, cmd_EFQ_3, 1},
    {Code("EFQ"), 0x4u, cmd_EFQ_4, 1},
    {Code("EFQ"), 0x5u, cmd_EFQ_5, 1},
    {Code("EFQ"), 0x6u, cmd_EFQ_6, 1},
    {Code("EFQ"), 0x7u, cmd_EFQ_7, 1},
    {Code("EFQ"), 0x8u, cmd_EFQ_8, 1},
    {Code("EFR"), 0x0u, cmd_EFR, 1},
    {Code("EFS"), 0x0u, cmd_EFS, 2},
    {Code("EFW"), 0x0u, cmd_EFW, 1},
    {Code("EG9"), 0x3u, cmd_EG9_3, 1},
    {Code("EG9"), 0x4u, cmd_EG9_4, 1},
    {Code("EGA"), 0x0u, cmd_EGA, 2},
    {Code("EGC"), 0x3u, cmd_EGC_3, 1},
    {Code("EGC"), 0x4u, cmd_EGC_4, 1},
    {Code("EGK"), 0x0u, cmd_EGK, 1},
    {Code("EGP"), 0x0u, cmd_EGP, 1},
    {Code("EGQ"), 0x0u, cmd_EGQ, 1},
    {Code("EGR"), 0x3u, cmd_EGR_3, 1},
    {Code("EGR"), 0x4u, cmd_EGR_4, 1},
    {Code("EGS"), 0x0u, cmd_EGS, 1},
    {Code("EGT"), 0x0u, cmd_EGT, 1},
    {Code("EGU"), 0x0u, cmd_EGU, 1},
    {Code("EGV"), 0x0u, cmd_EGV, 1},
    {Code("EGW"), 0x0u, cmd_EGW, 1},
    {Code("EGX"), 0x0u, cmd_EGX, 1},
    {Code("EGY"), 0x0u, cmd_EGY, 1},
    {Code("EGZ"), 0x0u, cmd_EGZ, 1},
    {Code("EHD"), 0x0u, cmd_EHD, 1},
    {Code("EHE"), 0x0u, cmd_EHE, 1},
    {Code("EHF"), 0x0u, cmd_EHF, 1},
    {Code("EHG"), 0x0u, cmd_EHG, 1},
    {Code("EHH"), 0x0u, cmd_EHH, 1},
    {Code("EHI"), 0x0u, cmd_EHI, 1},
    {Code("EHJ"), 0x0u, cmd_EHJ, 1},
    {Code("EHM"), 0x33u, cmd_EHM_33, 1},
    {Code("EHM"), 0x34u, cmd_EHM_34, 1},
    {Code("EHM"), 0x43u, cmd_EHM_43, 1},
    {Code("EHM"), 0x44u, cmd_EHM_44, 1},
    {Code("EHM"), 0x53u, cmd_EHM_53, 1},
    {Code("EHM"), 0x54u, cmd_EHM_54, 1},
    {Code("EHN"), 0x3u, cmd_EHN_3, 1},
    {Code("EHN"), 0x4u, cmd_EHN_4, 1},
    {Code("EXA"), 0x3u, cmd_EXA_3, 1},
    {Code("EXA"), 0x4u, cmd_EXA_4, 1},
    {Code("EXS"), 0x0u, cmd_EXS, 1},
    {Code("EXT"), 0x0u, cmd_EXT, 1},
    {Code("EXW"), 0x0u, cmd_EXW, 1},
    {Code("EXX"), 0x0u, cmd_EXX, 1},
    {Code("MHZ"), 0x0u, cmd_MHZ, 1},
    {Code("R1A"), 0x0u, cmd_R1A, 1},
    {Code("R1B"), 0x0u, cmd_R1B, 1},
    {Code("R2A"), 0x0u, cmd_R2A, 1},
    {Code("R2B"), 0x0u, cmd_R2B, 1},
    {Code("R2C"), 0x0u, cmd_R2C, 1},
    {Code("R3A"), 0x0u, cmd_R3A, 1},
    {Code("R3B"), 0x0u, cmd_R3B, 1},
    {Code("R3C"), 0x0u, cmd_R3C, 1},
    {Code("V1A"), 0x0u, cmd_V1A, 1},
    {Code("V1B"), 0x0u, cmd_V1B, 1},
    {Code("V2A"), 0x0u, cmd_V2A, 1},
    {Code("V2B"), 0x0u, cmd_V2B, 1},
    {Code("V2C"), 0x0u, cmd_V2C, 1},
    {Code("V3A"), 0x0u, cmd_V3A, 1},
    {Code("V3B"), 0x0u, cmd_V3B, 1},
    {Code("V3C"), 0x0u, cmd_V3C, 1},
    {Code("X/0"), 0x0u, cmd_Xx2F0, 1},
    {Code("X/4"), 0x0u, cmd_Xx2F4, 1},
    {Code("X10"), 0x0u, cmd_X10, 2},
    {Code("X11"), 0x0u, cmd_X11, 2},
    {Code("X12"), 0x0u, cmd_X12, 1},
    {Code("X13"), 0x0u, cmd_X13, 2},
    {Code("X14"), 0x0u, cmd_X14, 1},
    {Code("X15"), 0x0u, cmd_X15, 1},
    {Code("X4B"), 0x0u, cmd_X4B, 2},
    {Code("X4C"), 0x0u, cmd_X4C, 2},
    {Code("X4D"), 0x0u, cmd_X4D, 2},
    {Code("X4E"), 0x0u, cmd_X4E, 2},
    {Code("X4F"), 0x0u, cmd_X4F, 2},
    {Code("X4G"), 0x0u, cmd_X4G, 2},
    {Code("X4K"), 0x0u, cmd_X4K, 1},
    {Code("X4L"), 0x0u, cmd_X4L, 1},
    {Code("X4M"), 0x0u, cmd_X4M, 1},
    {Code("X4N"), 0x0u, cmd_X4N, 1},
    {Code("X4O"), 0x0u, cmd_X4O, 1},
    {Code("X4P"), 0x0u, cmd_X4P, 1},
    {Code("XEM"), 0x0u, cmd_XEM, 1},
    {Code("XEN"), 0x0u, cmd_XEN, 1},
    {Code("XI4"), 0x0u, cmd_XI4, 1},
    {Code("XI5"), 0x0u, cmd_XI5, 1},
    {Code("XI6"), 0x0u, cmd_XI6, 1},
    {Code("XI7"), 0x0u, cmd_XI7, 1},
    {Code("XMF"), 0x0u, cmd_XMF, 1},
    {Code("XMH"), 0x0u, cmd_XMH, 1},
    {Code("XMJ"), 0x0u, cmd_XMJ, 1},
    {Code("XSA"), 0x0u, cmd_XSA, 1},
    {Code("XSB"), 0x0u, cmd_XSB, 1},
    {Code("XSC"), 0x0u, cmd_XSC, 1},
    {Code("XSD"), 0x0u, cmd_XSD, 1},
    {Code("XSE"), 0x0u, cmd_XSE, 1},
    {Code("XSF"), 0x0u, cmd_XSF, 1},
    {Code("XSG"), 0x0u, cmd_XSG, 1},
    {Code("XSH"), 0x0u, cmd_XSH, 1},
    {Code("XT8"), 0x0u, cmd_XT8, 1},
    {Code("XTH"), 0x0u, cmd_XTH, 1},
    {Code("XTI"), 0x0u, cmd_XTI, 1},
    {Code("XTJ"), 0x0u, cmd_XTJ, 1},
};

}  // namespace

WriteTable const kSimpleRows{kRows, sizeof kRows / sizeof kRows[0]};

SettingAccessor const kDataBarPrefixes[3] = {string_gs1_databar_prefix, string_gs1_databar_limited_prefix, string_gs1_databar_expanded_prefix};
SettingAccessor const kDataBarSuffixes[3] = {string_gs1_databar_suffix, string_gs1_databar_limited_suffix, string_gs1_databar_expanded_suffix};
SettingAccessor const kPrefixes[69] = {string_upc_a_prefix, string_upc_a_addon_prefix, string_upc_e_prefix, string_upc_e_addon_prefix, string_ean13_prefix, string_ean13_addon_prefix, string_ean8_prefix, string_ean8_addon_prefix, string_code39_prefix, string_trioptic_prefix, string_codabar_prefix, string_industrial2of5_prefix, string_interleaved2of5_prefix, string_scode_prefix, string_matrix2of5_prefix, string_iata_prefix, string_msi_plessey_prefix, string_telepen_prefix, string_uk_plessey_prefix, string_code128_prefix, string_gs1_128_prefix, string_code93_prefix, string_code11_prefix, string_gs1_databar_prefix, string_gs1_databar_limited_prefix, string_gs1_databar_expanded_prefix, string_composite_prefix, string_codablock_f_prefix, string_data_matrix_prefix, string_aztec_code_prefix, string_chinese_sensible_code_prefix, string_qr_code_prefix, string_maxi_code_prefix, string_pdf417_prefix, string_micro_pdf417_prefix, string_dot_code_prefix, string_korean_postal_authority_prefix, string_intelligent_mail_barcode_prefix, string_postnet_prefix, string_planet_prefix, string_japanese_postal_prefix, string_netherlands_kix_prefix, string_uk_postal_customer_code_prefix, string_australian_postal_prefix, string_uk_postal_mail_mark_prefix, string_machine_readable_passports_prefix, string_machine_readable_visas_a_prefix, string_machine_readable_visas_b_prefix, string_official_travel_documents1_prefix, string_official_travel_documents2_prefix, string_isbn_prefix, string_japan_book_kind_and_price_prefix, string_japan_drivers_license_prefix, string_japan_my_number_prefix, string_japan_street_address_code_prefix, string_ocrb_prefix, string_ocra_prefix, string_ms_gothic_prefix, string_ms_mincho_prefix, string_e13b_prefix, string_dynamic_font_prefix, string_ocrg2_1_prefix, string_ocrg2_2_prefix, string_ocrg2_3_prefix, string_ocrg2_4_prefix, string_ocrg2_date_prefix, string_ocrg2_dot_date_prefix, string_ocrg2_delivery_slips_prefix, string_payment_handling_ocr_prefix};
SettingAccessor const kSuffixes[69] = {string_upc_a_suffix, string_upc_a_addon_suffix, string_upc_e_suffix, string_upc_e_addon_suffix, string_ean13_suffix, string_ean13_addon_suffix, string_ean8_suffix, string_ean8_addon_suffix, string_code39_suffix, string_trioptic_suffix, string_codabar_suffix, string_industrial2of5_suffix, string_interleaved2of5_suffix, string_scode_suffix, string_matrix2of5_suffix, string_iata_suffix, string_msi_plessey_suffix, string_telepen_suffix, string_uk_plessey_suffix, string_code128_suffix, string_gs1_128_suffix, string_code93_suffix, string_code11_suffix, string_gs1_databar_suffix, string_gs1_databar_limited_suffix, string_gs1_databar_expanded_suffix, string_composite_suffix, string_codablock_f_suffix, string_data_matrix_suffix, string_aztec_code_suffix, string_chinese_sensible_code_suffix, string_qr_code_suffix, string_maxi_code_suffix, string_pdf417_suffix, string_micro_pdf417_suffix, string_dot_code_suffix, string_korean_postal_authority_suffix, string_intelligent_mail_barcode_suffix, string_postnet_suffix, string_planet_suffix, string_japanese_postal_suffix, string_netherlands_kix_suffix, string_uk_postal_customer_code_suffix, string_australian_postal_suffix, string_uk_postal_mail_mark_suffix, string_machine_readable_passports_suffix, string_machine_readable_visas_a_suffix, string_machine_readable_visas_b_suffix, string_official_travel_documents1_suffix, string_official_travel_documents2_suffix, string_isbn_suffix, string_japan_book_kind_and_price_suffix, string_japan_drivers_license_suffix, string_japan_my_number_suffix, string_japan_street_address_code_suffix, string_ocrb_suffix, string_ocra_suffix, string_ms_gothic_suffix, string_ms_mincho_suffix, string_e13b_suffix, string_dynamic_font_suffix, string_ocrg2_1_suffix, string_ocrg2_2_suffix, string_ocrg2_3_suffix, string_ocrg2_4_suffix, string_ocrg2_date_suffix, string_ocrg2_dot_date_suffix, string_ocrg2_delivery_slips_suffix, string_payment_handling_ocr_suffix};
SettingAccessor const kFixedLengthLists[40] = {fixed_length_code39_fix, fixed_length_codabar_fix, fixed_length_industrial2of5_fix, fixed_length_interleaved2of5_fix, fixed_length_code93_fix, fixed_length_code128_fix, fixed_length_msi_plessey_fix, fixed_length_gs1_128_fix, fixed_length_scode_fix, fixed_length_iata_fix, fixed_length_uk_plessey_fix, fixed_length_matrix2of5_fix, fixed_length_telepen_fix, fixed_length_code11_fix, fixed_length_gs1_databar_expanded_fix, fixed_length_composite_fix, fixed_length_pdf417_fix, fixed_length_qr_code_fix, fixed_length_data_matrix_fix, fixed_length_maxi_code_fix, fixed_length_aztec_code_fix, fixed_length_micro_pdf417_fix, fixed_length_codablock_f_fix, fixed_length_chinese_sensible_code_fix, fixed_length_dot_code_fix, fixed_length_ocrb_fix, fixed_length_ocra_fix, fixed_length_ms_gothic_fix, fixed_length_ms_mincho_fix, fixed_length_e13b_fix, fixed_length_dynamic_font_fix, fixed_length_ocrg2_1_fix, fixed_length_ocrg2_2_fix, fixed_length_ocrg2_3_fix, fixed_length_ocrg2_4_fix, fixed_length_ocrg2_date_fix, fixed_length_ocrg2_dot_date_fix, fixed_length_ocrg2_delivery_slips_fix, fixed_length_prev_date_fix, fixed_length_next_date_fix};
CodedSetting const kLongTexts[3] = {
    {Code("MZ"), string_common_prefix},
    {Code("PS"), string_common_suffix},
    {Code("D82"), readable_medium_japan_book_code_double_isbn_code_infix},
};
CodedSetting const kTexts[124] = {
    {Code("*$"), string_korean_postal_authority_prefix},
    {Code("*%"), string_korean_postal_authority_suffix},
    {Code("GL"), string_matrix2of5_prefix},
    {Code("GM"), string_matrix2of5_suffix},
    {Code("I8"), string_iata_prefix},
    {Code("I9"), string_iata_suffix},
    {Code("L8"), string_telepen_prefix},
    {Code("L9"), string_telepen_suffix},
    {Code("M0"), string_upc_a_addon_prefix},
    {Code("M1"), string_upc_e_addon_prefix},
    {Code("M2"), string_ean13_addon_prefix},
    {Code("M3"), string_ean8_addon_prefix},
    {Code("M4"), string_code39_prefix},
    {Code("M5"), string_codabar_prefix},
    {Code("M6"), string_industrial2of5_prefix},
    {Code("M7"), string_interleaved2of5_prefix},
    {Code("M8"), string_code93_prefix},
    {Code("M9"), string_code128_prefix},
    {Code("MA"), string_uk_plessey_prefix},
    {Code("MB"), string_scode_prefix},
    {Code("MC"), string_trioptic_prefix},
    {Code("MD"), string_data_matrix_prefix},
    {Code("MK"), string_qr_code_prefix},
    {Code("ML"), string_maxi_code_prefix},
    {Code("N0"), string_msi_plessey_prefix},
    {Code("N1"), string_upc_a_prefix},
    {Code("N2"), string_upc_e_prefix},
    {Code("N3"), string_ean13_prefix},
    {Code("N4"), string_ean8_prefix},
    {Code("N5"), string_msi_plessey_suffix},
    {Code("N6"), string_upc_a_suffix},
    {Code("N7"), string_upc_e_suffix},
    {Code("N8"), string_ean13_suffix},
    {Code("N9"), string_ean8_suffix},
    {Code("O0"), string_upc_a_addon_suffix},
    {Code("O1"), string_upc_e_addon_suffix},
    {Code("O2"), string_ean13_addon_suffix},
    {Code("O3"), string_ean8_addon_suffix},
    {Code("O4"), string_code39_suffix},
    {Code("O5"), string_codabar_suffix},
    {Code("O6"), string_industrial2of5_suffix},
    {Code("O7"), string_interleaved2of5_suffix},
    {Code("O8"), string_code93_suffix},
    {Code("O9"), string_code128_suffix},
    {Code("OA"), string_uk_plessey_suffix},
    {Code("OB"), string_scode_suffix},
    {Code("OC"), string_pdf417_prefix},
    {Code("OD"), string_micro_pdf417_prefix},
    {Code("PN"), string_trioptic_suffix},
    {Code("PO"), string_data_matrix_suffix},
    {Code("PW"), string_qr_code_suffix},
    {Code("PX"), string_maxi_code_suffix},
    {Code("PY"), string_pdf417_suffix},
    {Code("PZ"), string_micro_pdf417_suffix},
    {Code("RR"), string_composite_prefix},
    {Code("RS"), string_composite_suffix},
    {Code("BF0"), string_aztec_code_prefix},
    {Code("BF1"), string_aztec_code_suffix},
    {Code("BLD"), string_code11_prefix},
    {Code("BLE"), string_code11_suffix},
    {Code("D4N"), string_chinese_sensible_code_prefix},
    {Code("D4O"), string_chinese_sensible_code_suffix},
    {Code("D4S"), string_codablock_f_prefix},
    {Code("D4T"), string_codablock_f_suffix},
    {Code("D5I"), string_intelligent_mail_barcode_prefix},
    {Code("D5J"), string_intelligent_mail_barcode_suffix},
    {Code("D5N"), string_netherlands_kix_prefix},
    {Code("D5O"), string_netherlands_kix_suffix},
    {Code("D5S"), string_japanese_postal_prefix},
    {Code("D5T"), string_japanese_postal_suffix},
    {Code("D6D"), string_postnet_prefix},
    {Code("D6E"), string_postnet_suffix},
    {Code("D6G"), string_gs1_databar_prefix},
    {Code("D6H"), string_gs1_databar_limited_prefix},
    {Code("D6I"), string_gs1_databar_expanded_prefix},
    {Code("D6J"), string_gs1_databar_suffix},
    {Code("D6K"), string_gs1_databar_limited_suffix},
    {Code("D6L"), string_gs1_databar_expanded_suffix},
    {Code("D6P"), string_australian_postal_prefix},
    {Code("D6Q"), string_australian_postal_suffix},
    {Code("DG5"), string_planet_prefix},
    {Code("DG6"), string_planet_suffix},
    {Code("DGA"), string_uk_postal_customer_code_prefix},
    {Code("DGB"), string_uk_postal_customer_code_suffix},
    {Code("DGV"), string_uk_postal_mail_mark_prefix},
    {Code("DGW"), string_uk_postal_mail_mark_suffix},
    {Code("DJJ"), string_machine_readable_passports_prefix},
    {Code("DJK"), string_machine_readable_visas_a_prefix},
    {Code("DJL"), string_machine_readable_visas_b_prefix},
    {Code("DJM"), string_official_travel_documents1_prefix},
    {Code("DJN"), string_official_travel_documents2_prefix},
    {Code("DJO"), string_isbn_prefix},
    {Code("DJP"), string_machine_readable_passports_suffix},
    {Code("DJQ"), string_machine_readable_visas_a_suffix},
    {Code("DJR"), string_machine_readable_visas_b_suffix},
    {Code("DJS"), string_official_travel_documents1_suffix},
    {Code("DJT"), string_official_travel_documents2_suffix},
    {Code("DJU"), string_isbn_suffix},
    {Code("DJY"), string_japan_book_kind_and_price_prefix},
    {Code("DJZ"), string_japan_book_kind_and_price_suffix},
    {Code("DKQ"), string_japan_drivers_license_prefix},
    {Code("DKR"), string_japan_my_number_prefix},
    {Code("DKS"), string_japan_drivers_license_suffix},
    {Code("DKT"), string_japan_my_number_suffix},
    {Code("DND"), string_ocrb_prefix},
    {Code("DNE"), string_ocra_prefix},
    {Code("DNF"), string_ms_gothic_prefix},
    {Code("DNG"), string_ms_mincho_prefix},
    {Code("DNH"), string_ocrb_suffix},
    {Code("DNI"), string_ocra_suffix},
    {Code("DNJ"), string_ms_gothic_suffix},
    {Code("DNK"), string_ms_mincho_suffix},
    {Code("DNS"), string_japan_street_address_code_prefix},
    {Code("DNT"), string_japan_street_address_code_suffix},
    {Code("DO4"), string_e13b_prefix},
    {Code("DO5"), string_e13b_suffix},
    {Code("DOA"), string_payment_handling_ocr_prefix},
    {Code("DOB"), string_payment_handling_ocr_suffix},
    {Code("DOF"), string_dot_code_prefix},
    {Code("DOG"), string_dot_code_suffix},
    {Code("DOK"), string_dynamic_font_prefix},
    {Code("DOL"), string_dynamic_font_suffix},
    {Code("XMX"), string_gs1_128_prefix},
    {Code("XOX"), string_gs1_128_suffix},
};
CodedSetting const kKindLists[6] = {
    {Code("DNL"), code_ocr_character_kind_ocrb},
    {Code("DNM"), code_ocr_character_kind_ocra},
    {Code("DNN"), code_ocr_character_kind_ms_gothic},
    {Code("DNO"), code_ocr_character_kind_ms_mincho},
    {Code("DO6"), code_ocr_character_kind_e13b},
    {Code("DOM"), code_ocr_character_kind_dynamic_font},
};
CodedSetting const kLengthLists[32] = {
    {Code("DC1"), fixed_length_code39_fix},
    {Code("DC2"), fixed_length_codabar_fix},
    {Code("DC3"), fixed_length_industrial2of5_fix},
    {Code("DC4"), fixed_length_interleaved2of5_fix},
    {Code("DC5"), fixed_length_scode_fix},
    {Code("DC6"), fixed_length_matrix2of5_fix},
    {Code("DC7"), fixed_length_iata_fix},
    {Code("DC8"), fixed_length_msi_plessey_fix},
    {Code("DC9"), fixed_length_telepen_fix},
    {Code("DCA"), fixed_length_uk_plessey_fix},
    {Code("DCB"), fixed_length_code128_fix},
    {Code("DCC"), fixed_length_gs1_128_fix},
    {Code("DCD"), fixed_length_code93_fix},
    {Code("DCE"), fixed_length_code11_fix},
    {Code("DCF"), fixed_length_gs1_databar_expanded_fix},
    {Code("DCG"), fixed_length_composite_fix},
    {Code("DCH"), fixed_length_data_matrix_fix},
    {Code("DCI"), fixed_length_aztec_code_fix},
    {Code("DCJ"), fixed_length_qr_code_fix},
    {Code("DCK"), fixed_length_maxi_code_fix},
    {Code("DCL"), fixed_length_pdf417_fix},
    {Code("DCM"), fixed_length_micro_pdf417_fix},
    {Code("DCN"), fixed_length_chinese_sensible_code_fix},
    {Code("DCO"), fixed_length_codablock_f_fix},
    {Code("DCP"), fixed_length_ocrb_fix},
    {Code("DCQ"), fixed_length_ocra_fix},
    {Code("DCR"), fixed_length_ms_gothic_fix},
    {Code("DCS"), fixed_length_ms_mincho_fix},
    {Code("DCT"), fixed_length_e13b_fix},
    {Code("DCU"), fixed_length_dot_code_fix},
    {Code("DCV"), fixed_length_dynamic_font_fix},
    {Code("DKJ"), data_edit_programming_free_line_ocr_fixed_length_fix},
};

}  // namespace simple
}  // namespace zarn_configuration
