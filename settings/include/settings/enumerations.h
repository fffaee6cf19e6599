// Written by settings/gen_enumerations.py from settings/enumerations.def: edit that and run the script.
// The enumerations of the settings tree with the numbers they are stored as. Their JSON form is
// always the name of the value, matched exactly (see NamesOf).
#pragma once

#include "settings/enum_names.h"

namespace zarn_configuration {
namespace configuration {

namespace character_conversion { namespace character_type {
// Defines the closed sets of values that settings can take, each with a lookup for the names of
// its values. Every enumeration is called Enum and sits in a namespace of its own, so short names
// such as BOTH, NORMAL or DISABLE can recur with different numbers. A value goes to JSON by
// calling NamesOf with it and passing it to EnumNames::Write; on the way back EnumNames::Read
// yields an unsigned int, which needs a cast to become the Enum again. Numbers are the stored form
// and names the JSON form, so changing either alters how existing settings are read.
enum Enum : unsigned int {
  CP_WIN1250 = 0,
  CP_WIN1251 = 1,
  CP_WIN1252 = 2,
  CP_WIN1253 = 3,
  CP_WIN1254 = 4,
  CP_WIN1255 = 5,
  CP_WIN1256 = 6,
  CP_WIN1257 = 7,
  CP_WIN1258 = 8,
  CP_WIN874 = 9,
  CP_WIN932 = 10,
  CP_WIN936 = 11,
  CP_WIN949 = 12,
  CP_WIN950 = 13,
  // The numbers jump from 13 to 50 and from 51 to 99, so a value cannot index a table of the 17
  // entries: CP_UTF8 is the fifteenth entry but number 50.
  CP_UTF8 = 50,
  CP_UTF16 = 51,
  CP_DEFAULT = 99,
};
// The parameter has no name because only its type matters: it selects the overload, and
// argument-dependent lookup finds the right namespace from the value alone. The EnumNames returned
// keeps just a pointer to its name array, so that array must outlive every use of the reference.
EnumNames const& NamesOf(Enum);
} }  // namespace character_conversion::character_type

namespace code { namespace australian_postal { namespace output_format {
// The fixed underlying type lets an Enum hold any unsigned int, so a stored number without an
// enumerator, such as 3 here, is still representable. A switch over the value has to allow for it,
// and EnumNames::Write answers it with false.
enum Enum : unsigned int {
  RAW = 0,
  ALPHANUMERIC = 1,
  NUMERIC = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace code::australian_postal::output_format

namespace code { namespace codabar { namespace character_table {
enum Enum : unsigned int {
  TABLE_0 = 0,
  TABLE_1 = 1,
  TABLE_2 = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace code::codabar::character_table

namespace code { namespace codabar { namespace check_digit_type {
// No value here stands for an absent check: 0 is MODULUS16, whereas in code11::check_1cd_2cd 0 is
// NOT_CHECK_CD.
enum Enum : unsigned int {
  MODULUS16 = 0,
  CODABAR_7DR = 1,
  CODABAR_7DSR = 2,
  CODABAR_9DR = 3,
  CODABAR_9DSR = 4,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace code::codabar::check_digit_type

namespace code { namespace codabar { namespace enable_normal_abc_cx {
// The values are bits: NORMAL 1, ABC 2 and CX 4 add up to NORMAL_ABC_CX, 7. Partial sums such as
// NORMAL with ABC, 3, have no enumerator and therefore no JSON name, and neither has 0.
enum Enum : unsigned int {
  NORMAL = 1,
  ABC = 2,
  CX = 4,
  NORMAL_ABC_CX = 7,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace code::codabar::enable_normal_abc_cx

namespace code { namespace codabar { namespace transmit_start_and_stop {
// 0 is the one value that sends nothing. Among 1 to 4 the odd numbers are the upper-case forms and
// the even ones the lower-case forms; 5 stands outside that pattern.
enum Enum : unsigned int {
  NOT_TRANSMIT = 0,
  UPPER_ABCD_TNE = 1,
  LOWER_ABCD_TNE = 2,
  UPPER_ABCD_ABCD = 3,
  LOWER_ABCD_ABCD = 4,
  DC1_DC2_DC3_DC4 = 5,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace code::codabar::transmit_start_and_stop

namespace code { namespace code11 { namespace check_1cd_2cd {
// 1 and 2 match the digit count in their names, but 3 is the automatic choice, not a third digit,
// so the number must not be used as a count.
enum Enum : unsigned int {
  NOT_CHECK_CD = 0,
  CHECK_1CD = 1,
  CHECK_2CD = 2,
  CHECK_1CD_2CD_AUTO = 3,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace code::code11::check_1cd_2cd

namespace code { namespace composite { namespace component_mode {
// The number does not follow the digit in the name: 1 is COMPONENT_2D_ONLY and 2 is
// COMPONENT_1D_ONLY, while 0 takes both.
enum Enum : unsigned int {
  COMPONENT_1D_2D = 0,
  COMPONENT_2D_ONLY = 1,
  COMPONENT_1D_ONLY = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace code::composite::component_mode

namespace code { namespace iata { namespace check_fc_cpn_ac_sn {
enum Enum : unsigned int {
  NOT_CHECK_CD = 0,
  CHECK_FC_CPN_SN = 1,
  CHECK_FC_SN = 2,
  CHECK_FC_CPN_AC_SN = 3,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace code::iata::check_fc_cpn_ac_sn

namespace code { namespace interleaved2of5 { namespace check_digit_type {
// Both values name a method of calculation, so a field of this type cannot express that no check
// digit is used.
enum Enum : unsigned int {
  MODULUS10_WEIGHT3 = 0,
  OPTICAL_INDUSTRY_ASSOCIATION = 1,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace code::interleaved2of5::check_digit_type

namespace code { namespace msi_plessey { namespace check_1cd_2cd {
// The number is not a digit count, as 2 to 5 all check two digits. Those four are ordered by
// modulus pair: after subtracting 2, the upper bit picks the first modulus and the lower bit the
// second. For 4 that leaves binary 10, giving MOD11 then MOD10.
enum Enum : unsigned int {
  NOT_CHECKCD = 0,
  CHECK_1CD_MOD10 = 1,
  CHECK_2CD_MOD10_MOD10 = 2,
  CHECK_2CD_MOD10_MOD11 = 3,
  CHECK_2CD_MOD11_MOD10 = 4,
  CHECK_2CD_MOD11_MOD11 = 5,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace code::msi_plessey::check_1cd_2cd

namespace code { namespace msi_plessey { namespace transmit_cd1_cd2 {
// Here, unlike in check_1cd_2cd, the number does equal the count of check digits named: 0, 1 or 2.
enum Enum : unsigned int {
  NOT_TRANSMIT_CD = 0,
  TRANSMIT_CD1 = 1,
  TRANSMIT_CD1_CD2 = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace code::msi_plessey::transmit_cd1_cd2

namespace code { namespace ocr { namespace character_kind { namespace type {
// A set of character kinds held as bits: NUMERIC 1, ALPHABET 2, SIGN 4, UNKNOWN 8, ICAOFILLER 16,
// JPSTREETBRACKETS 32, PAYMENTHANDLING 64. A combined name is the sum of its parts, so
// ALPHABET_NUMERIC_SIGN_ICAOFILLER is 2 + 1 + 4 + 16 = 23. The empty set, 0, has no enumerator.
enum Enum : unsigned int {
  NUMERIC = 1,
  ALPHABET = 2,
  ALPHABET_NUMERIC = 3,
  SIGN = 4,
  NUMERIC_SIGN = 5,
  ALPHABET_SIGN = 6,
  ALPHABET_NUMERIC_SIGN = 7,
  UNKNOWN = 8,
  UNKNOWN_NUMERIC = 9,
  UNKNOWN_ALPHABET = 10,
  UNKNOWN_ALPHABET_NUMERIC = 11,
  UNKNOWN_SIGN = 12,
  UNKNOWN_NUMERIC_SIGN = 13,
  UNKNOWN_ALPHABET_SIGN = 14,
  UNKNOWN_ALPHABET_NUMERIC_SIGN = 15,
  ICAOFILLER = 16,
  NUMERIC_ICAOFILLER = 17,
  ALPHABET_ICAOFILLER = 18,
  ALPHABET_NUMERIC_ICAOFILLER = 19,
  SIGN_ICAOFILLER = 20,
  NUMERIC_SIGN_ICAOFILLER = 21,
  ALPHABET_SIGN_ICAOFILLER = 22,
  ALPHABET_NUMERIC_SIGN_ICAOFILLER = 23,
  UNKNOWN_ICAOFILLER = 24,
  UNKNOWN_NUMERIC_ICAOFILLER = 25,
  UNKNOWN_ALPHABET_ICAOFILLER = 26,
  UNKNOWN_ALPHABET_NUMERIC_ICAOFILLER = 27,
  UNKNOWN_SIGN_ICAOFILLER = 28,
  UNKNOWN_NUMERIC_SIGN_ICAOFILLER = 29,
  UNKNOWN_ALPHABET_SIGN_ICAOFILLER = 30,
  UNKNOWN_ALPHABET_NUMERIC_SIGN_ICAOFILLER = 31,
  // Every sum from 1 to 31 is listed above, but from here on only chosen ones are.
  // JPSTREETBRACKETS combines with NUMERIC (33) or SIGN (36), not with both (37), and
  // PAYMENTHANDLING only with NUMERIC (65). Or-ing bits freely can therefore produce a value that
  // has no JSON name.
  JPSTREETBRACKETS = 32,
  JPSTREETBRACKETS_NUMERIC = 33,
  JPSTREETBRACKETS_SIGN = 36,
  PAYMENTHANDLING = 64,
  NUMERIC_PAYMENTHANDLING = 65,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace code::ocr::character_kind::type

namespace code { namespace ocr { namespace date_format { namespace date_order {
enum Enum : unsigned int {
  YEAR_MONTH_DAY = 0,
  DAY_MONTH_YEAR = 1,
  MONTH_DAY_YEAR = 2,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace code::ocr::date_format::date_order

namespace code { namespace ocr { namespace date_format { namespace digit_2or4 {
// The numbers are neither digit counts nor bits: ONLY_TWO is 1, ONLY_FOUR is 2, and BOTH is 0
// rather than 1 + 2. Testing a bit to see whether a form is allowed would miss BOTH.
enum Enum : unsigned int {
  BOTH = 0,
  ONLY_TWO = 1,
  ONLY_FOUR = 2,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace code::ocr::date_format::digit_2or4

namespace code { namespace ocr { namespace date_format { namespace editable_enable {
// DISABLE is 2 here and 0 is NO_EDIT, so the value cannot be tested as a boolean: both ENABLE and
// DISABLE are non-zero. In enable_ifpossible DISABLE is 0.
enum Enum : unsigned int {
  NO_EDIT = 0,
  ENABLE = 1,
  DISABLE = 2,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace code::ocr::date_format::editable_enable

namespace code { namespace ocr { namespace date_format { namespace month_type {
enum Enum : unsigned int {
  BOTH = 0,
  NUMBER = 1,
  ALPHABET = 2,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace code::ocr::date_format::month_type

namespace code { namespace ocr { namespace date_format { namespace omit_or_full {
// Follows the same layout as digit_2or4 and month_type: 0 admits both forms, and 1 and 2 each
// narrow the choice to one.
enum Enum : unsigned int {
  BOTH = 0,
  ONLY_OMIT = 1,
  ONLY_FULL = 2,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace code::ocr::date_format::omit_or_full

namespace code { namespace ocr { namespace date_format { namespace separator_kind {
// These are selectors, not character codes: SLASH is 2, while the ASCII slash is 47. Code that
// needs the character itself has to map the value first.
enum Enum : unsigned int {
  NO_SEPARATOR = 0,
  SPACE = 1,
  SLASH = 2,
  PERIOD = 3,
  HYPHEN = 4,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace code::ocr::date_format::separator_kind

namespace code { namespace postal_delimiter { namespace character {
// Also a selector rather than a character, and numbered apart from separator_kind: 1 is a comma
// here and a space there.
enum Enum : unsigned int {
  CHARACTER_NULL = 0,
  CHARACTER_COMMA = 1,
  CHARACTER_HYPEN = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace code::postal_delimiter::character

namespace code { namespace postal_delimiter { namespace style {
enum Enum : unsigned int {
  NOT_ADD_DELIMITER = 0,
  ADD_DELIMITER_BETWEEN_DATA = 1,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace code::postal_delimiter::style

namespace detail_of_decoder { namespace barcode_decode_mode {
// By the names, the lower bit is set where USE_MULTI_IMAGE is absent (1 and 3) and the upper bit
// where USE_COMPOSITION is present (2 and 3). SIMPLE, 1, thus has neither feature, and 0 is not
// the plainest mode.
enum Enum : unsigned int {
  USE_MULTI_IMAGE = 0,
  SIMPLE = 1,
  USE_MULTI_IMAGE_USE_COMPOSITION = 2,
  USE_COMPOSITION = 3,
};
EnumNames const& NamesOf(Enum);
} }  // namespace detail_of_decoder::barcode_decode_mode

namespace detail_of_decoder { namespace code_search_mode {
enum Enum : unsigned int {
  MOVING = 0,
  HANDY = 1,
  FIX_MOUNT = 2,
  SINGLE_LINE = 3,
};
EnumNames const& NamesOf(Enum);
} }  // namespace detail_of_decoder::code_search_mode

namespace detail_of_decoder { namespace single_line_direction {
enum Enum : unsigned int {
  LEFT_TO_RIGHT = 0,
  TOP_TO_BOTTOM = 1,
};
EnumNames const& NamesOf(Enum);
} }  // namespace detail_of_decoder::single_line_direction

namespace enable_ifpossible {
// Three states, so a test for non-zero treats IF_POSSIBLE like ENABLE. Compare with the enumerator
// where the two must differ.
enum Enum : unsigned int {
  DISABLE = 0,
  ENABLE = 1,
  IF_POSSIBLE = 2,
};
EnumNames const& NamesOf(Enum);
}  // namespace enable_ifpossible

namespace font {
// The numbers run from 0 to 40 without a gap, and OCR_B comes before OCR_A. A new font belongs
// after 40, since inserting one earlier would shift the meaning of numbers already stored.
enum Enum : unsigned int {
  OCR_B = 0,
  OCR_A = 1,
  MS_GOTHIC = 2,
  MS_MINCHO = 3,
  E_13B = 4,
  DELIVERY_SLIPS_NUM = 5,
  ARIAL = 6,
  CENTURY = 7,
  CENTURY_GOTHIC = 8,
  CONSOLAS = 9,
  ROBOTO = 10,
  ROBOTO_MONO = 11,
  SANFRANCISCO = 12,
  SANFRANCISCO_MONO = 13,
  TIMES_NEW_ROMAN = 14,
  VERDANA = 15,
  HGP_KYOUKASHOTAI = 16,
  YU_GOTHIC = 17,
  YU_MINCHO = 18,
  HOT_PRINT_NUM = 19,
  BATANG = 20,
  DF_KAI_SB = 21,
  HG_MARU_GOTHIC_MPRO = 22,
  DOTUM = 23,
  GARAMOND = 24,
  CAMBRIA = 25,
  ROCKWELL = 26,
  DOTCHAR = 27,
  DOTCHAR2 = 28,
  DOTCHAR3 = 29,
  DOTCHAR4 = 30,
  DOTCHAR5 = 31,
  CABRION_LIGHT_NUM = 32,
  WIN_PRODUCT_KEY = 33,
  IDS_CAD1 = 34,
  IDS_CAD2 = 35,
  LONG_BOLD_GOTHIC = 36,
  TICKET_CONDENSED = 37,
  DIGITAL_NUM1 = 38,
  DIGITAL_NUM2 = 39,
  DYNAMIC = 40,
};
EnumNames const& NamesOf(Enum);
}  // namespace font

namespace high_low {
// HIGH is listed first but is 1, so listing order and numeric order differ. The indicator
// enumerations below also have HIGH and LOW, with other numbers.
enum Enum : unsigned int {
  HIGH = 1,
  LOW = 0,
};
EnumNames const& NamesOf(Enum);
}  // namespace high_low

namespace indicator { namespace buzzer { namespace good_read { namespace tone { namespace tone_type {
// HIGH is 0 and LOW is 2, the reverse direction of high_low. A cast between the two would turn its
// LOW, 0, into HIGH here.
enum Enum : unsigned int {
  HIGH = 0,
  MEDIUM = 1,
  LOW = 2,
  TO_LOW = 3,
  TO_HIGH = 4,
  MANUAL = 5,
};
EnumNames const& NamesOf(Enum);
} } } } }  // namespace indicator::buzzer::good_read::tone::tone_type

namespace indicator { namespace buzzer { namespace loudness { namespace loudness_type {
// MAXIMUM takes 0 and moves HIGH to 1 and LOW to 3, so loudness numbers do not line up with
// tone_type. A larger number means quieter up to LOW; MANUAL, 4, is outside that scale.
enum Enum : unsigned int {
  MAXIMUM = 0,
  HIGH = 1,
  MEDIUM = 2,
  LOW = 3,
  MANUAL = 4,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace indicator::buzzer::loudness::loudness_type

namespace indicator { namespace timing {
enum Enum : unsigned int {
  BEFORE = 0,
  AFTER = 1,
};
EnumNames const& NamesOf(Enum);
} }  // namespace indicator::timing

namespace indicator { namespace vibrator { namespace strength_type {
// The scale runs downwards: 0 is the strongest setting, not an off state, and no enumerator
// switches the vibrator off.
enum Enum : unsigned int {
  HIGH = 0,
  NORMAL = 1,
  LOW = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace indicator::vibrator::strength_type

namespace interface { namespace uart { namespace baud_rate {
// The number is the rate itself, so it can be used in arithmetic directly. It is not a termios
// speed code: Linux gives B9600 a different value from 9600. In JSON the form is still the name,
// "BAUD_RATE_9600", and a bare 9600 is not accepted.
enum Enum : unsigned int {
  BAUD_RATE_300 = 300,
  BAUD_RATE_600 = 600,
  BAUD_RATE_1200 = 1200,
  BAUD_RATE_2400 = 2400,
  BAUD_RATE_4800 = 4800,
  BAUD_RATE_9600 = 9600,
  BAUD_RATE_19200 = 19200,
  BAUD_RATE_38400 = 38400,
  BAUD_RATE_57600 = 57600,
  BAUD_RATE_115200 = 115200,
  BAUD_RATE_230400 = 230400,
  BAUD_RATE_460800 = 460800,
  BAUD_RATE_750000 = 750000,
  BAUD_RATE_921600 = 921600,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace interface::uart::baud_rate

namespace interface { namespace uart { namespace data_bit {
// The number is the bit count, so 0 is not a valid setting and a zeroed field has no name.
enum Enum : unsigned int {
  DATA_BIT_7 = 7,
  DATA_BIT_8 = 8,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace interface::uart::data_bit

namespace interface { namespace uart { namespace handshake {
// 0 means no handshake, and the two ACK_NAK variants are separate values, so code meant for both
// must test 3 and 4.
enum Enum : unsigned int {
  NO_HANDSHAKE = 0,
  BUSY_READY = 1,
  MODEM = 2,
  ACK_NAK = 3,
  ACK_NAK_NO_RESPONSE = 4,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace interface::uart::handshake

namespace interface { namespace uart { namespace parity_bit {
enum Enum : unsigned int {
  NO_PARITY = 0,
  EVEN_PARITY = 1,
  ODD_PARITY = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace interface::uart::parity_bit

namespace interface { namespace uart { namespace stop_bit {
// Unlike data_bit, the number is not the count: STOP_BIT_1 is 0 and STOP_BIT_2 is 1, one less than
// the name says.
enum Enum : unsigned int {
  STOP_BIT_1 = 0,
  STOP_BIT_2 = 1,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace interface::uart::stop_bit

namespace interface { namespace usb_hid { namespace encoding { namespace encode_type {
// Numbered independently of character_conversion::character_type. UTF-8 is 5 here and 50 there,
// where 5 is CP_WIN1255, so converting between the two needs a mapping and not a cast.
enum Enum : unsigned int {
  ENCODE_WINDOWS = 0,
  ENCODE_SHIFT_JIS = 1,
  ENCODE_GB18030 = 2,
  ENCODE_BIG_5 = 3,
  ENCODE_UHC = 4,
  ENCODE_UTF_8 = 5,
  ENCODE_UTF_16 = 6,
  ENCODE_UTF_16LE = 7,
  ENCODE_UTF_16BE = 8,
  ENCODE_IBM = 9,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace interface::usb_hid::encoding::encode_type

namespace interface { namespace usb_hid { namespace keyboard { namespace capslock_mode {
// OFF and ON match false and true, but AUTO is 2 and would also pass a non-zero test.
enum Enum : unsigned int {
  OFF = 0,
  ON = 1,
  AUTO = 2,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace interface::usb_hid::keyboard::capslock_mode

namespace interface { namespace usb_hid { namespace keyboard { namespace language {
// The listing is not in numeric order (GERMAN 4 precedes FRENCH 3) and the numbers have gaps: 0,
// 6, 7, 8, 20, 23 and 24 are not used. A position in the listing can therefore never stand in for
// the value, and a zeroed field names no language.
enum Enum : unsigned int {
  USA = 1,
  UK = 2,
  GERMAN = 4,
  FRENCH = 3,
  ITALIAN = 5,
  SPANISH = 10,
  PORTUGUESE = 11,
  SWISS_FRENCH = 16,
  SWISS_GERMAN = 15,
  DUTCH = 12,
  BELGIAN = 9,
  BELGIAN_FRENCH = 25,
  SWEDISH = 13,
  FINNISH = 14,
  DANISH = 18,
  NORWEGIAN = 19,
  JAPANESE = 17,
  CZECH = 21,
  FRENCH_MAC = 22,
  CHINESE_SIMPLIFIED = 26,
  KOREAN = 27,
  CHINESE_TRADITIONAL = 28,
  RUSSIAN_ENGLISH = 29,
  RUSSIAN_CYRILLIC = 30,
  HUNGARIAN = 31,
  BRAZILIAN = 32,
  TURKISH = 33,
  HRVATSKA = 34,
  POLISH_214 = 35,
  POLISH_PROGRAMMERS = 36,
  GREEK = 37,
  GREEK_ENGLISH = 38,
  // The mixed case is part of the JSON name. Since matching is exact, "GREEK_LATIN" is refused
  // where "GREEK_Latin" is accepted.
  GREEK_Latin = 39,
  GREEK_220 = 40,
  GREEK_319 = 41,
  GREEK_220_Latin = 42,
  GREEK_319_Latin = 43,
  GREEK_POLYTONIC = 44,
  INDONESIAN = 45,
  LATIN_AMERICAN = 46,
  VIETNAMESE = 47,
  US_INTERNATIONAL = 48,
  CANADIAN_FRENCH = 49,
  CANADIAN_FRENCH_LEGACY = 50,
  CANADIAN_FRENCH_STANDARD = 51,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace interface::usb_hid::keyboard::language

namespace interface { namespace usb_hid { namespace keyboard { namespace numpad_mode {
// Has the same names and numbers as capslock_mode but is a distinct type, so each gets its own
// NamesOf overload.
enum Enum : unsigned int {
  OFF = 0,
  ON = 1,
  AUTO = 2,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace interface::usb_hid::keyboard::numpad_mode

namespace interface { namespace usb_hid { namespace upper_ascii_output { namespace mode {
// Each of the two _ASIS values directly follows its plain form: 4 and 5 for ALTN, 6 and 7 for
// ALTN_HEX. Code handling one form usually has to consider its neighbour too.
enum Enum : unsigned int {
  ALL_VALUE = 0,
  ONLY_ASCII = 1,
  WITHOUT_MULTI_BYTE = 2,
  MULTI_BYTE_ALTL = 3,
  MULTI_BYTE_ALTN = 4,
  MULTI_BYTE_ALTN_ASIS = 5,
  MULTI_BYTE_ALTN_HEX = 6,
  MULTI_BYTE_ALTN_HEX_ASIS = 7,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace interface::usb_hid::upper_ascii_output::mode

namespace lighting { namespace flood_light { namespace light_sequence { namespace flood_lighting_mode {
// Inverted compared with a boolean: 0 is light on and 1 is light off, whereas the keyboard modes
// have OFF as 0.
enum Enum : unsigned int {
  LIGHT_ON_MODE = 0,
  LIGHT_OFF_MODE = 1,
  ALTERNATIVE_MODE = 2,
  MIRROR_REFLECTION_MODE = 3,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace lighting::flood_light::light_sequence::flood_lighting_mode

namespace minor_adjustment { namespace auto_focus { namespace auto_focus_mode {
enum Enum : unsigned int {
  FIXED_VOLTAGE_MODE = 0,
  DOUBLE_VOLTAGE_SWITCH_MODE = 1,
  LASER_RANGING_AF_MODE = 2,
  LASER_RANGING_TOLERANCE_MODE = 3,
  CONTRAST_FOCUS_SEARCH_MODE = 4,
  HYBRID_AUTO_FOCUS_MODE = 5,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace minor_adjustment::auto_focus::auto_focus_mode

namespace minor_adjustment { namespace auto_focus { namespace focus_define_factor {
enum Enum : unsigned int {
  FOCUS_DEFINED_BY_VOLTAGE = 0,
  FOCUS_DEFINED_BY_DISTANCE = 1,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace minor_adjustment::auto_focus::focus_define_factor

namespace minor_adjustment { namespace auto_trigger { namespace auto_trigger_shooting_type {
enum Enum : unsigned int {
  FLEXIBLE_SHOOTING = 0,
  FIXED_SHOOTING = 1,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace minor_adjustment::auto_trigger::auto_trigger_shooting_type

namespace minor_adjustment { namespace auto_trigger { namespace auto_trigger_sleep_mode {
enum Enum : unsigned int {
  INTERMITTENT_SLEEP_ATMODE = 0,
  CPU_LED_SAVE_ATMODE = 1,
  SIMPLE_ATMODE = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace minor_adjustment::auto_trigger::auto_trigger_sleep_mode

namespace minor_adjustment { namespace auto_trigger { namespace modulating_mode {
enum Enum : unsigned int {
  BRIGHTNESS_MODULATE_MODE = 0,
  DYNAMIC_RANGE_MODULATE_MODE = 1,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace minor_adjustment::auto_trigger::modulating_mode

namespace minor_adjustment { namespace capture_sequence { namespace interval_standby_mode {
enum Enum : unsigned int {
  INTERVAL_SOFTWARE_STANDBY_MODE = 0,
  INTERVAL_HARDWARE_STANDBY_MODE = 1,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace minor_adjustment::capture_sequence::interval_standby_mode

namespace output_of_image { namespace bit_per_pixel_mode {
// The number is neither the depth nor in depth order: 8 bits is 0, 4 bits is 1, 1 bit is 2 and 10
// bits is 3. Buffer sizes must come from a mapping, not from the value.
enum Enum : unsigned int {
  BIT_8_MODE = 0,
  BIT_4_MODE = 1,
  BIT_1_MODE = 2,
  BIT_10_MODE = 3,
};
EnumNames const& NamesOf(Enum);
} }  // namespace output_of_image::bit_per_pixel_mode

namespace output_of_image { namespace color_reverse {
// NO_REVERSE and KEEP are different settings, 0 and 2, so a check for "not reversed" against 0
// alone does not cover KEEP.
enum Enum : unsigned int {
  NO_REVERSE = 0,
  REVERSE = 1,
  KEEP = 2,
};
EnumNames const& NamesOf(Enum);
} }  // namespace output_of_image::color_reverse

namespace output_of_image { namespace image_transfer_type {
enum Enum : unsigned int {
  PART = 0,
  ALL = 1,
};
EnumNames const& NamesOf(Enum);
} }  // namespace output_of_image::image_transfer_type

namespace output_of_image { namespace output_file_format {
// RESERVE0 and RESERVE2 occupy 0 and 2 so that JPEG stays 1 and BMP stays 3. They are ordinary
// enumerators, so a zeroed field means RESERVE0 and not JPEG.
enum Enum : unsigned int {
  RESERVE0 = 0,
  JPEG = 1,
  RESERVE2 = 2,
  BMP = 3,
  TIFF = 4,
};
EnumNames const& NamesOf(Enum);
} }  // namespace output_of_image::output_file_format

namespace power_management { namespace low_power_mode { namespace state_type {
enum Enum : unsigned int {
  DISABLE = 0,
  SLEEP = 1,
  POWER_OFF = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace power_management::low_power_mode::state_type

namespace power_management { namespace standby_mode { namespace state_type {
// Shares the inner name state_type with low_power_mode but not its numbers: 1 is NORMAL here and
// SLEEP there. Qualify the name with the mode's namespace.
enum Enum : unsigned int {
  NO_DIV = 0,
  NORMAL = 1,
  DEEP_SPEED_PRIORITY = 2,
  DEEP_POWER_PRIORITY = 3,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace power_management::standby_mode::state_type

namespace readable_medium { namespace dpm_codes { namespace filter_switching { namespace mode {
// AUTO is 1 here but 2 in the keyboard modes, and ON_OFF is a single value, 3, not a pair of
// states.
enum Enum : unsigned int {
  DISABLE = 0,
  AUTO = 1,
  FIXED = 2,
  ON_OFF = 3,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace readable_medium::dpm_codes::filter_switching::mode

namespace readable_medium { namespace mirrored_codes { namespace decode_image { namespace mirrored_or_not {
enum Enum : unsigned int {
  NOT_MIRRORED = 0,
  MIRRORED = 1,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace readable_medium::mirrored_codes::decode_image::mirrored_or_not

namespace readable_medium { namespace positive_and_negative_codes { namespace both_only {
// A set of one for fields with no real choice. BOTH keeps the number 2 it has in
// positive_or_negative, so the stored number means the same in either type, and 0 has no name
// here.
enum Enum : unsigned int {
  BOTH = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace readable_medium::positive_and_negative_codes::both_only

namespace readable_medium { namespace positive_and_negative_codes { namespace decode_image { namespace positive_or_negative {
// 0 and 1 agree with the outer positive_or_negative, but 2 is called ALTERNATELY here and BOTH
// there, so the JSON names are not interchangeable although the numbers match.
enum Enum : unsigned int {
  POSITIVE = 0,
  NEGATIVE = 1,
  ALTERNATELY = 2,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace readable_medium::positive_and_negative_codes::decode_image::positive_or_negative

namespace readable_medium { namespace positive_and_negative_codes { namespace positive_only {
// The counterpart of both_only: its single value keeps the number 0 that POSITIVE has in the wider
// enumeration.
enum Enum : unsigned int {
  POSITIVE = 0,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace readable_medium::positive_and_negative_codes::positive_only

namespace readable_medium { namespace positive_and_negative_codes { namespace positive_or_negative {
enum Enum : unsigned int {
  POSITIVE = 0,
  NEGATIVE = 1,
  BOTH = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace readable_medium::positive_and_negative_codes::positive_or_negative

namespace shooting { namespace amplifier_mode {
// 0 is automatic and 1 to 4 name what is fixed. ANALOG_AND_DIGITAL_GAIN_FIX_MODE is 4, not the sum
// of 2 and 3, so these values cannot be combined as bits.
enum Enum : unsigned int {
  AUTO_GAIN_MODE = 0,
  TOTAL_GAIN_FIX_MODE = 1,
  ANALOG_GAIN_FIX_MODE = 2,
  DIGITAL_GAIN_FIX_MODE = 3,
  ANALOG_AND_DIGITAL_GAIN_FIX_MODE = 4,
  NO_GAIN_CARE_MODE = 5,
};
EnumNames const& NamesOf(Enum);
} }  // namespace shooting::amplifier_mode

namespace shooting { namespace integration_mode {
enum Enum : unsigned int {
  AUTO_INTEGRATION_MODE = 0,
  FIXED_INTEGRATION_MODE = 1,
  PERTURBATIVE_INTEGRATION_MODE = 2,
  NO_INTEGRATION_CARE_MODE = 3,
};
EnumNames const& NamesOf(Enum);
} }  // namespace shooting::integration_mode

namespace shooting { namespace photo_negative_mode {
// Uses the same 0, 1, 2 order as positive_and_negative_codes::decode_image, under different names,
// so JSON text for one is not accepted by the other.
enum Enum : unsigned int {
  PHOTO_POSITIVE_MODE = 0,
  PHOTO_NEGATIVE_MODE = 1,
  PHOTO_NEGA_POSI_ALTERNATELY_MODE = 2,
};
EnumNames const& NamesOf(Enum);
} }  // namespace shooting::photo_negative_mode

namespace shooting { namespace screen_scan_mode {
enum Enum : unsigned int {
  MODE_OF_GIVING_PRIORITY_TO_NON_FLICKER = 0,
  MODE_OF_GIVING_PRIORITY_TO_SCREEN_SCAN = 1,
};
EnumNames const& NamesOf(Enum);
} }  // namespace shooting::screen_scan_mode

namespace string { namespace case_conversion_type {
// EXCHANGE_CASE is a conversion of its own; that 3 equals 1 + 2 does not make the values flags.
enum Enum : unsigned int {
  NO_CASE_CONVERSION = 0,
  CONVERT_TO_UPPER_CASE = 1,
  CONVERT_TO_LOWER_CASE = 2,
  EXCHANGE_CASE = 3,
};
EnumNames const& NamesOf(Enum);
} }  // namespace string::case_conversion_type

namespace trigger { namespace auto_detection { namespace auto_trigger_mode {
enum Enum : unsigned int {
  PRESENTATION_AUTO_TRIGGER_MODE = 0,
  HANDHELD_AUTO_TRIGGER_MODE = 1,
  AUTOMATIC_SWITCHING_AUTO_TRIGGER_MODE = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace trigger::auto_detection::auto_trigger_mode

namespace trigger { namespace auto_detection { namespace detection_mode {
// 0 selects the aimer light; working without light is 2, so a zero test does not detect
// NO_LIGHTING.
enum Enum : unsigned int {
  AIMER_LIGHT = 0,
  FLOOD_LIGHT = 1,
  NO_LIGHTING = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace trigger::auto_detection::detection_mode

namespace trigger { namespace auto_detection { namespace operation_mode_of_presentation {
enum Enum : unsigned int {
  HANDS_FREE = 0,
  SCREEN_PRIORITY = 1,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace trigger::auto_detection::operation_mode_of_presentation

namespace trigger { namespace auto_detection { namespace sensitivity {
// A larger number means less sensitive, so comparisons by size run opposite to the setting's name.
enum Enum : unsigned int {
  SENSITIVE = 0,
  NORMAL = 1,
  INSENSITIVE = 2,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace trigger::auto_detection::sensitivity

namespace trigger { namespace manual { namespace buffered_mode {
// 0 is SINGLE_IMAGE, not an unbuffered state, which is UNBUFFER, 2.
enum Enum : unsigned int {
  SINGLE_IMAGE = 0,
  MULTI_IMAGE = 1,
  UNBUFFER = 2,
  TRANSMIT_EACH_READ = 3,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace trigger::manual::buffered_mode

namespace trigger { namespace manual { namespace center_direction_mode {
enum Enum : unsigned int {
  OFFSET_MODE = 0,
  ORIGIN_MODE = 1,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace trigger::manual::center_direction_mode

namespace trigger { namespace manual { namespace multiple { namespace option_mode {
enum Enum : unsigned int {
  STANDARD = 0,
  HIGH_SPEED = 1,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace trigger::manual::multiple::option_mode

namespace trigger { namespace manual { namespace read_sequence { namespace sequence_type {
// NORMAL is 0 here but 1 in sensitivity, strength_type and standby_mode::state_type, so always
// take it from the right namespace.
enum Enum : unsigned int {
  NORMAL = 0,
  SIMPLE_RETRY = 1,
  BURST = 2,
  MENU_DECODE = 3,
  ALTERNATE = 4,
};
EnumNames const& NamesOf(Enum);
} } } }  // namespace trigger::manual::read_sequence::sequence_type

namespace trigger { namespace manual { namespace type {
// Two values cover multiple reading, 1 and 2, so a comparison with MULTIPLE alone leaves out
// MULTIPLE_DUPLICATION.
enum Enum : unsigned int {
  SINGLE = 0,
  MULTIPLE = 1,
  MULTIPLE_DUPLICATION = 2,
  CONTINUOUS = 3,
};
EnumNames const& NamesOf(Enum);
} } }  // namespace trigger::manual::type

}  // namespace configuration
}  // namespace zarn_configuration
