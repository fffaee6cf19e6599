// Written by settings/gen_enumerations.py from settings/enumerations.def: edit that and run the script.
// Names of every enumeration value, in listing order.
#include "settings/enumerations.h"

namespace zarn_configuration {
namespace configuration {

namespace character_conversion { namespace character_type {
namespace {
// The numbers are not positions: they run 0 to 13, then jump to 50, 51 and 99, so a value must be
// searched for and cannot index the array. For 0 to 8 the page in the name is 1250 plus the value
// (8 gives CP_WIN1258); from 9 on, which is CP_WIN874, that rule no longer holds.
constexpr EnumName kNames[] = {
    {0, "CP_WIN1250"},
    {1, "CP_WIN1251"},
    {2, "CP_WIN1252"},
    {3, "CP_WIN1253"},
    {4, "CP_WIN1254"},
    {5, "CP_WIN1255"},
    {6, "CP_WIN1256"},
    {7, "CP_WIN1257"},
    {8, "CP_WIN1258"},
    {9, "CP_WIN874"},
    {10, "CP_WIN932"},
    {11, "CP_WIN936"},
    {12, "CP_WIN949"},
    {13, "CP_WIN950"},
    {50, "CP_UTF8"},
    {51, "CP_UTF16"},
    {99, "CP_DEFAULT"},
};
// Being constexpr, the table exists before any dynamic initialisation runs, so a settings tree may
// be built and use it at any time. The unnamed namespace inside each enumeration's own namespace
// lets all of them reuse the names kNames and kTable without a clash.
constexpr EnumNames kTable(kNames);
}  // namespace
// The parameter is only a type tag and its value is ignored. ValueIO calls NamesOf(E{})
// unqualified, and argument-dependent lookup finds the overload in the namespace of the
// enumeration, so this function has to stay in the same namespace as its Enum.
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace code { namespace australian_postal { namespace output_format {
namespace {
// Value 0 has a name, so a field that the factory defaults leave at its zero fill is written as
// RAW and can be read back.
constexpr EnumName kNames[] = {
    {0, "RAW"},
    {1, "ALPHANUMERIC"},
    {2, "NUMERIC"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace code { namespace codabar { namespace character_table {
namespace {
// Reading compares the whole text with strcmp, so TABLE_1 is accepted, while table_1 or the bare
// digit 1 in quotes is refused.
constexpr EnumName kNames[] = {
    {0, "TABLE_0"},
    {1, "TABLE_1"},
    {2, "TABLE_2"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace code { namespace codabar { namespace check_digit_type {
namespace {
// The namespace interleaved2of5 has a check_digit_type of its own with unrelated entries: 0 is
// MODULUS16 here and MODULUS10_WEIGHT3 there, so numbers must not be carried from one to the
// other.
constexpr EnumName kNames[] = {
    {0, "MODULUS16"},
    {1, "CODABAR_7DR"},
    {2, "CODABAR_7DSR"},
    {3, "CODABAR_9DR"},
    {4, "CODABAR_9DSR"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace code { namespace codabar { namespace enable_normal_abc_cx {
namespace {
// The numbers act as bits: NORMAL 1, ABC 2 and CX 4 add up to 7, NORMAL_ABC_CX. The pairs 3, 5 and
// 6 have no name and neither has 0, so writing one of them fails. A setting of this type therefore
// needs a non-zero factory default.
constexpr EnumName kNames[] = {
    {1, "NORMAL"},
    {2, "ABC"},
    {4, "CX"},
    {7, "NORMAL_ABC_CX"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace code { namespace codabar { namespace transmit_start_and_stop {
namespace {
// Values 1 and 2 are the upper and lower case forms of the TNE ending, 3 and 4 the same pair for
// the ABCD ending, so within 1 to 4 an odd value means upper case. Value 5 stands outside this
// pattern.
constexpr EnumName kNames[] = {
    {0, "NOT_TRANSMIT"},
    {1, "UPPER_ABCD_TNE"},
    {2, "LOWER_ABCD_TNE"},
    {3, "UPPER_ABCD_ABCD"},
    {4, "LOWER_ABCD_ABCD"},
    {5, "DC1_DC2_DC3_DC4"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace code { namespace code11 { namespace check_1cd_2cd {
namespace {
// Values 0 to 2 equal the number of check digits in the name, but 3 selects the automatic choice
// between one and two and must not be used as a count.
constexpr EnumName kNames[] = {
    {0, "NOT_CHECK_CD"},
    {1, "CHECK_1CD"},
    {2, "CHECK_2CD"},
    {3, "CHECK_1CD_2CD_AUTO"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace code { namespace composite { namespace component_mode {
namespace {
// The number does not tell the dimension: 1 is COMPONENT_2D_ONLY and 2 is COMPONENT_1D_ONLY, while
// 0 covers both.
constexpr EnumName kNames[] = {
    {0, "COMPONENT_1D_2D"},
    {1, "COMPONENT_2D_ONLY"},
    {2, "COMPONENT_1D_ONLY"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace code { namespace iata { namespace check_fc_cpn_ac_sn {
namespace {
// The values are plain choices and not bits. Joining 1 (FC, CPN, SN) with 2 (FC, SN) would give
// nothing beyond 1, yet 3 also brings in AC.
constexpr EnumName kNames[] = {
    {0, "NOT_CHECK_CD"},
    {1, "CHECK_FC_CPN_SN"},
    {2, "CHECK_FC_SN"},
    {3, "CHECK_FC_CPN_AC_SN"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace code { namespace interleaved2of5 { namespace check_digit_type {
namespace {
constexpr EnumName kNames[] = {
    {0, "MODULUS10_WEIGHT3"},
    {1, "OPTICAL_INDUSTRY_ASSOCIATION"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace code { namespace msi_plessey { namespace check_1cd_2cd {
namespace {
// From 2 up the value is 2, plus 2 if the first modulus is 11, plus 1 if the second is 11:
// MOD11_MOD10 is 2 + 2 + 0 = 4. The name for 0 is NOT_CHECKCD, unlike NOT_CHECK_CD in the code11
// and iata tables, so the texts are not interchangeable.
constexpr EnumName kNames[] = {
    {0, "NOT_CHECKCD"},
    {1, "CHECK_1CD_MOD10"},
    {2, "CHECK_2CD_MOD10_MOD10"},
    {3, "CHECK_2CD_MOD10_MOD11"},
    {4, "CHECK_2CD_MOD11_MOD10"},
    {5, "CHECK_2CD_MOD11_MOD11"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace code { namespace msi_plessey { namespace transmit_cd1_cd2 {
namespace {
// The value equals the number of check digits named for transmission: 0, 1 or 2.
constexpr EnumName kNames[] = {
    {0, "NOT_TRANSMIT_CD"},
    {1, "TRANSMIT_CD1"},
    {2, "TRANSMIT_CD1_CD2"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace code { namespace ocr { namespace character_kind { namespace type {
namespace {
// The numbers are sums of bits: NUMERIC 1, ALPHABET 2, SIGN 4, UNKNOWN 8, ICAOFILLER 16,
// JPSTREETBRACKETS 32 and PAYMENTHANDLING 64. For example, 23 is 16 + 4 + 2 + 1,
// ALPHABET_NUMERIC_SIGN_ICAOFILLER. Lookup compares whole values and never splits them, so each
// usable sum needs its own entry. All sums from 1 to 31 are listed, but above that only 32, 33,
// 36, 64 and 65; a sum such as 34 cannot be written or chosen, and 0 has no name either.
constexpr EnumName kNames[] = {
    {1, "NUMERIC"},
    {2, "ALPHABET"},
    {3, "ALPHABET_NUMERIC"},
    {4, "SIGN"},
    {5, "NUMERIC_SIGN"},
    {6, "ALPHABET_SIGN"},
    {7, "ALPHABET_NUMERIC_SIGN"},
    {8, "UNKNOWN"},
    {9, "UNKNOWN_NUMERIC"},
    {10, "UNKNOWN_ALPHABET"},
    {11, "UNKNOWN_ALPHABET_NUMERIC"},
    {12, "UNKNOWN_SIGN"},
    {13, "UNKNOWN_NUMERIC_SIGN"},
    {14, "UNKNOWN_ALPHABET_SIGN"},
    {15, "UNKNOWN_ALPHABET_NUMERIC_SIGN"},
    {16, "ICAOFILLER"},
    {17, "NUMERIC_ICAOFILLER"},
    {18, "ALPHABET_ICAOFILLER"},
    {19, "ALPHABET_NUMERIC_ICAOFILLER"},
    {20, "SIGN_ICAOFILLER"},
    {21, "NUMERIC_SIGN_ICAOFILLER"},
    {22, "ALPHABET_SIGN_ICAOFILLER"},
    {23, "ALPHABET_NUMERIC_SIGN_ICAOFILLER"},
    {24, "UNKNOWN_ICAOFILLER"},
    {25, "UNKNOWN_NUMERIC_ICAOFILLER"},
    {26, "UNKNOWN_ALPHABET_ICAOFILLER"},
    {27, "UNKNOWN_ALPHABET_NUMERIC_ICAOFILLER"},
    {28, "UNKNOWN_SIGN_ICAOFILLER"},
    {29, "UNKNOWN_NUMERIC_SIGN_ICAOFILLER"},
    {30, "UNKNOWN_ALPHABET_SIGN_ICAOFILLER"},
    {31, "UNKNOWN_ALPHABET_NUMERIC_SIGN_ICAOFILLER"},
    {32, "JPSTREETBRACKETS"},
    {33, "JPSTREETBRACKETS_NUMERIC"},
    {36, "JPSTREETBRACKETS_SIGN"},
    {64, "PAYMENTHANDLING"},
    {65, "NUMERIC_PAYMENTHANDLING"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace code { namespace ocr { namespace date_format { namespace date_order {
namespace {
// The year comes first only for 0. Values 1 and 2 both end with the year and differ in whether day
// or month leads, so a text like 03/04/2020 means a different date under each.
constexpr EnumName kNames[] = {
    {0, "YEAR_MONTH_DAY"},
    {1, "DAY_MONTH_YEAR"},
    {2, "MONTH_DAY_YEAR"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace code { namespace ocr { namespace date_format { namespace digit_2or4 {
namespace {
// The numbers are not digit counts: ONLY_TWO is 1 and ONLY_FOUR is 2, while 0 stands for both
// lengths.
constexpr EnumName kNames[] = {
    {0, "BOTH"},
    {1, "ONLY_TWO"},
    {2, "ONLY_FOUR"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace code { namespace ocr { namespace date_format { namespace editable_enable {
namespace {
// DISABLE is 2 here because 0 is taken by NO_EDIT. In enable_ifpossible DISABLE is 0, so a test
// against zero that works for that type gives the wrong answer for this one.
constexpr EnumName kNames[] = {
    {0, "NO_EDIT"},
    {1, "ENABLE"},
    {2, "DISABLE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace code { namespace ocr { namespace date_format { namespace month_type {
namespace {
// BOTH is 0 in this table, in digit_2or4 and in omit_or_full, but 2 in the positive and negative
// code tables further down.
constexpr EnumName kNames[] = {
    {0, "BOTH"},
    {1, "NUMBER"},
    {2, "ALPHABET"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace code { namespace ocr { namespace date_format { namespace omit_or_full {
namespace {
constexpr EnumName kNames[] = {
    {0, "BOTH"},
    {1, "ONLY_OMIT"},
    {2, "ONLY_FULL"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace code { namespace ocr { namespace date_format { namespace separator_kind {
namespace {
// JSON carries the name of the separator and not the character itself: a slash is written as
// SLASH, and a string holding just the character matches no entry.
constexpr EnumName kNames[] = {
    {0, "NO_SEPARATOR"},
    {1, "SPACE"},
    {2, "SLASH"},
    {3, "PERIOD"},
    {4, "HYPHEN"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace code { namespace postal_delimiter { namespace character {
namespace {
// CHARACTER_NULL is an ordinary name written as a JSON string, which is not the same as the JSON
// null token that the array writer uses for an element without a name.
constexpr EnumName kNames[] = {
    {0, "CHARACTER_NULL"},
    {1, "CHARACTER_COMMA"},
    {2, "CHARACTER_HYPEN"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace code { namespace postal_delimiter { namespace style {
namespace {
// Although there are only two choices, the type is an enumeration, so JSON holds one of these
// names and not true or false.
constexpr EnumName kNames[] = {
    {0, "NOT_ADD_DELIMITER"},
    {1, "ADD_DELIMITER_BETWEEN_DATA"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace detail_of_decoder { namespace barcode_decode_mode {
namespace {
// Adding 2 adds composition: 0 becomes 2 and 1 becomes 3. The low bit works the other way round,
// since multi-image use is named for the even values 0 and 2 and is absent from 1 and 3.
constexpr EnumName kNames[] = {
    {0, "USE_MULTI_IMAGE"},
    {1, "SIMPLE"},
    {2, "USE_MULTI_IMAGE_USE_COMPOSITION"},
    {3, "USE_COMPOSITION"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace detail_of_decoder { namespace code_search_mode {
namespace {
constexpr EnumName kNames[] = {
    {0, "MOVING"},
    {1, "HANDY"},
    {2, "FIX_MOUNT"},
    {3, "SINGLE_LINE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace detail_of_decoder { namespace single_line_direction {
namespace {
constexpr EnumName kNames[] = {
    {0, "LEFT_TO_RIGHT"},
    {1, "TOP_TO_BOTTOM"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace enable_ifpossible {
namespace {
// Values 0 and 1 match a bool, but IF_POSSIBLE is 2 and would turn into plain true if the value
// were converted to one.
constexpr EnumName kNames[] = {
    {0, "DISABLE"},
    {1, "ENABLE"},
    {2, "IF_POSSIBLE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
}

namespace font {
namespace {
// Here the values run from 0 to 40 without a gap and match the positions, though lookup does not
// depend on it; finding DYNAMIC takes 41 comparisons. JSON holds the name only, so renaming a font
// makes existing JSON with the old name unreadable, while a changed number would not show in it.
constexpr EnumName kNames[] = {
    {0, "OCR_B"},
    {1, "OCR_A"},
    {2, "MS_GOTHIC"},
    {3, "MS_MINCHO"},
    {4, "E_13B"},
    {5, "DELIVERY_SLIPS_NUM"},
    {6, "ARIAL"},
    {7, "CENTURY"},
    {8, "CENTURY_GOTHIC"},
    {9, "CONSOLAS"},
    {10, "ROBOTO"},
    {11, "ROBOTO_MONO"},
    {12, "SANFRANCISCO"},
    {13, "SANFRANCISCO_MONO"},
    {14, "TIMES_NEW_ROMAN"},
    {15, "VERDANA"},
    {16, "HGP_KYOUKASHOTAI"},
    {17, "YU_GOTHIC"},
    {18, "YU_MINCHO"},
    {19, "HOT_PRINT_NUM"},
    {20, "BATANG"},
    {21, "DF_KAI_SB"},
    {22, "HG_MARU_GOTHIC_MPRO"},
    {23, "DOTUM"},
    {24, "GARAMOND"},
    {25, "CAMBRIA"},
    {26, "ROCKWELL"},
    {27, "DOTCHAR"},
    {28, "DOTCHAR2"},
    {29, "DOTCHAR3"},
    {30, "DOTCHAR4"},
    {31, "DOTCHAR5"},
    {32, "CABRION_LIGHT_NUM"},
    {33, "WIN_PRODUCT_KEY"},
    {34, "IDS_CAD1"},
    {35, "IDS_CAD2"},
    {36, "LONG_BOLD_GOTHIC"},
    {37, "TICKET_CONDENSED"},
    {38, "DIGITAL_NUM1"},
    {39, "DIGITAL_NUM2"},
    {40, "DYNAMIC"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
}

namespace high_low {
namespace {
// HIGH is listed first although its value is 1, so the choices come out as HIGH, LOW while the
// numbers run 1, 0. The order of the entries decides only how choices are presented.
constexpr EnumName kNames[] = {
    {1, "HIGH"},
    {0, "LOW"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
}

namespace indicator { namespace buzzer { namespace good_read { namespace tone { namespace tone_type {
namespace {
// HIGH is 0 for the tone, the reverse of high_low, where it is 1. MANUAL is 5 here but 4 in the
// loudness table.
constexpr EnumName kNames[] = {
    {0, "HIGH"},
    {1, "MEDIUM"},
    {2, "LOW"},
    {3, "TO_LOW"},
    {4, "TO_HIGH"},
    {5, "MANUAL"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } } }

namespace indicator { namespace buzzer { namespace loudness { namespace loudness_type {
namespace {
// The number rises as the named loudness falls, from MAXIMUM at 0 to LOW at 3. MANUAL, 4, is not a
// step of that scale, so comparing values for louder or softer works only below 4.
constexpr EnumName kNames[] = {
    {0, "MAXIMUM"},
    {1, "HIGH"},
    {2, "MEDIUM"},
    {3, "LOW"},
    {4, "MANUAL"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace indicator { namespace timing {
namespace {
constexpr EnumName kNames[] = {
    {0, "BEFORE"},
    {1, "AFTER"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace indicator { namespace vibrator { namespace strength_type {
namespace {
// Strength falls as the number rises, and a field left at its zero fill means HIGH, not off; no
// entry here switches the vibrator off.
constexpr EnumName kNames[] = {
    {0, "HIGH"},
    {1, "NORMAL"},
    {2, "LOW"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace interface { namespace uart { namespace baud_rate {
namespace {
// Each value is the rate itself, so code can use the number directly. Rates from 115200 up do not
// fit in 16 bits, so the value must be kept in a wider type. Only exact matches have a name:
// 14400, for example, cannot be written or chosen.
constexpr EnumName kNames[] = {
    {300, "BAUD_RATE_300"},
    {600, "BAUD_RATE_600"},
    {1200, "BAUD_RATE_1200"},
    {2400, "BAUD_RATE_2400"},
    {4800, "BAUD_RATE_4800"},
    {9600, "BAUD_RATE_9600"},
    {19200, "BAUD_RATE_19200"},
    {38400, "BAUD_RATE_38400"},
    {57600, "BAUD_RATE_57600"},
    {115200, "BAUD_RATE_115200"},
    {230400, "BAUD_RATE_230400"},
    {460800, "BAUD_RATE_460800"},
    {750000, "BAUD_RATE_750000"},
    {921600, "BAUD_RATE_921600"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
// The tag passed in by ValueIO is E{}, that is 0, which is not a listed rate. This does no harm
// because the argument is never looked at.
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace interface { namespace uart { namespace data_bit {
namespace {
// The value is the number of data bits. As 0 has no name, a setting of this type needs an explicit
// factory default before it can be written.
constexpr EnumName kNames[] = {
    {7, "DATA_BIT_7"},
    {8, "DATA_BIT_8"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace interface { namespace uart { namespace handshake {
namespace {
// ACK_NAK is the beginning of ACK_NAK_NO_RESPONSE, but the comparison covers the whole text, so
// the shorter name never matches the longer entry, whatever their order.
constexpr EnumName kNames[] = {
    {0, "NO_HANDSHAKE"},
    {1, "BUSY_READY"},
    {2, "MODEM"},
    {3, "ACK_NAK"},
    {4, "ACK_NAK_NO_RESPONSE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace interface { namespace uart { namespace parity_bit {
namespace {
// Parity cannot be taken from the number itself: EVEN_PARITY is the odd value 1 and ODD_PARITY the
// even value 2.
constexpr EnumName kNames[] = {
    {0, "NO_PARITY"},
    {1, "EVEN_PARITY"},
    {2, "ODD_PARITY"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace interface { namespace uart { namespace stop_bit {
namespace {
// The value is one less than the number of stop bits: STOP_BIT_1 is 0 and STOP_BIT_2 is 1. This
// differs from data_bit, where the value is the count.
constexpr EnumName kNames[] = {
    {0, "STOP_BIT_1"},
    {1, "STOP_BIT_2"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace interface { namespace usb_hid { namespace encoding { namespace encode_type {
namespace {
// These numbers are separate from those of character_type even where the encoding is alike: UTF-8
// is 5 here and 50 there, so moving a setting between the two types needs a mapping and not a
// cast.
constexpr EnumName kNames[] = {
    {0, "ENCODE_WINDOWS"},
    {1, "ENCODE_SHIFT_JIS"},
    {2, "ENCODE_GB18030"},
    {3, "ENCODE_BIG_5"},
    {4, "ENCODE_UHC"},
    {5, "ENCODE_UTF_8"},
    {6, "ENCODE_UTF_16"},
    {7, "ENCODE_UTF_16LE"},
    {8, "ENCODE_UTF_16BE"},
    {9, "ENCODE_IBM"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace interface { namespace usb_hid { namespace keyboard { namespace capslock_mode {
namespace {
// OFF and ON match false and true, but AUTO is 2, so a test for non-zero would treat AUTO as ON.
constexpr EnumName kNames[] = {
    {0, "OFF"},
    {1, "ON"},
    {2, "AUTO"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace interface { namespace usb_hid { namespace keyboard { namespace language {
namespace {
// The listing follows neither the numbers nor the alphabet: GERMAN, 4, stands before FRENCH, 3.
// Between 1 and 51 the values 6, 7, 8, 20, 23 and 24 have no name, and 0 has none either, so a
// non-zero factory default is needed. Names such as GREEK_Latin mix upper and lower case and must
// be given exactly so, because the comparison is case-sensitive.
constexpr EnumName kNames[] = {
    {1, "USA"},
    {2, "UK"},
    {4, "GERMAN"},
    {3, "FRENCH"},
    {5, "ITALIAN"},
    {10, "SPANISH"},
    {11, "PORTUGUESE"},
    {16, "SWISS_FRENCH"},
    {15, "SWISS_GERMAN"},
    {12, "DUTCH"},
    {9, "BELGIAN"},
    {25, "BELGIAN_FRENCH"},
    {13, "SWEDISH"},
    {14, "FINNISH"},
    {18, "DANISH"},
    {19, "NORWEGIAN"},
    {17, "JAPANESE"},
    {21, "CZECH"},
    {22, "FRENCH_MAC"},
    {26, "CHINESE_SIMPLIFIED"},
    {27, "KOREAN"},
    {28, "CHINESE_TRADITIONAL"},
    {29, "RUSSIAN_ENGLISH"},
    {30, "RUSSIAN_CYRILLIC"},
    {31, "HUNGARIAN"},
    {32, "BRAZILIAN"},
    {33, "TURKISH"},
    {34, "HRVATSKA"},
    {35, "POLISH_214"},
    {36, "POLISH_PROGRAMMERS"},
    {37, "GREEK"},
    {38, "GREEK_ENGLISH"},
    {39, "GREEK_Latin"},
    {40, "GREEK_220"},
    {41, "GREEK_319"},
    {42, "GREEK_220_Latin"},
    {43, "GREEK_319_Latin"},
    {44, "GREEK_POLYTONIC"},
    {45, "INDONESIAN"},
    {46, "LATIN_AMERICAN"},
    {47, "VIETNAMESE"},
    {48, "US_INTERNATIONAL"},
    {49, "CANADIAN_FRENCH"},
    {50, "CANADIAN_FRENCH_LEGACY"},
    {51, "CANADIAN_FRENCH_STANDARD"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace interface { namespace usb_hid { namespace keyboard { namespace numpad_mode {
namespace {
// The entries equal those of capslock_mode, yet the table is separate because NamesOf is selected
// by the enumeration type, and each type needs an overload of its own.
constexpr EnumName kNames[] = {
    {0, "OFF"},
    {1, "ON"},
    {2, "AUTO"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace interface { namespace usb_hid { namespace upper_ascii_output { namespace mode {
namespace {
// The ASIS forms directly follow their base: 4 and 5 are the ALTN pair, 6 and 7 the ALTN_HEX pair.
// MULTI_BYTE_ALTL, 3, has no such partner, so adding 1 to it gives a different mode.
constexpr EnumName kNames[] = {
    {0, "ALL_VALUE"},
    {1, "ONLY_ASCII"},
    {2, "WITHOUT_MULTI_BYTE"},
    {3, "MULTI_BYTE_ALTL"},
    {4, "MULTI_BYTE_ALTN"},
    {5, "MULTI_BYTE_ALTN_ASIS"},
    {6, "MULTI_BYTE_ALTN_HEX"},
    {7, "MULTI_BYTE_ALTN_HEX_ASIS"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace lighting { namespace flood_light { namespace light_sequence { namespace flood_lighting_mode {
namespace {
// The light is on for 0 and off for 1, the opposite of a bool, and a field left at its zero fill
// therefore means LIGHT_ON_MODE.
constexpr EnumName kNames[] = {
    {0, "LIGHT_ON_MODE"},
    {1, "LIGHT_OFF_MODE"},
    {2, "ALTERNATIVE_MODE"},
    {3, "MIRROR_REFLECTION_MODE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace minor_adjustment { namespace auto_focus { namespace auto_focus_mode {
namespace {
// The ending _MODE belongs to the text: names are written and compared as they stand, with no
// common prefix or suffix removed.
constexpr EnumName kNames[] = {
    {0, "FIXED_VOLTAGE_MODE"},
    {1, "DOUBLE_VOLTAGE_SWITCH_MODE"},
    {2, "LASER_RANGING_AF_MODE"},
    {3, "LASER_RANGING_TOLERANCE_MODE"},
    {4, "CONTRAST_FOCUS_SEARCH_MODE"},
    {5, "HYBRID_AUTO_FOCUS_MODE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace minor_adjustment { namespace auto_focus { namespace focus_define_factor {
namespace {
constexpr EnumName kNames[] = {
    {0, "FOCUS_DEFINED_BY_VOLTAGE"},
    {1, "FOCUS_DEFINED_BY_DISTANCE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace minor_adjustment { namespace auto_trigger { namespace auto_trigger_shooting_type {
namespace {
constexpr EnumName kNames[] = {
    {0, "FLEXIBLE_SHOOTING"},
    {1, "FIXED_SHOOTING"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace minor_adjustment { namespace auto_trigger { namespace auto_trigger_sleep_mode {
namespace {
constexpr EnumName kNames[] = {
    {0, "INTERMITTENT_SLEEP_ATMODE"},
    {1, "CPU_LED_SAVE_ATMODE"},
    {2, "SIMPLE_ATMODE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace minor_adjustment { namespace auto_trigger { namespace modulating_mode {
namespace {
constexpr EnumName kNames[] = {
    {0, "BRIGHTNESS_MODULATE_MODE"},
    {1, "DYNAMIC_RANGE_MODULATE_MODE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace minor_adjustment { namespace capture_sequence { namespace interval_standby_mode {
namespace {
constexpr EnumName kNames[] = {
    {0, "INTERVAL_SOFTWARE_STANDBY_MODE"},
    {1, "INTERVAL_HARDWARE_STANDBY_MODE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace output_of_image { namespace bit_per_pixel_mode {
namespace {
// The value is an index and not a bit depth: 0 to 3 stand for 8, 4, 1 and 10 bits, so neither
// arithmetic nor ordering on the value gives the depth.
constexpr EnumName kNames[] = {
    {0, "BIT_8_MODE"},
    {1, "BIT_4_MODE"},
    {2, "BIT_1_MODE"},
    {3, "BIT_10_MODE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace output_of_image { namespace color_reverse {
namespace {
// KEEP is a third state beside no and yes, so the value cannot be reduced to a bool without
// turning KEEP into REVERSE.
constexpr EnumName kNames[] = {
    {0, "NO_REVERSE"},
    {1, "REVERSE"},
    {2, "KEEP"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace output_of_image { namespace image_transfer_type {
namespace {
// Zero means PART, so a setting that is to transfer the whole image by default must have its
// factory default set to ALL.
constexpr EnumName kNames[] = {
    {0, "PART"},
    {1, "ALL"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace output_of_image { namespace output_file_format {
namespace {
// RESERVE0 and RESERVE2 are full entries: they appear among the choices and are accepted on
// reading. They also give 0 a name, so a field left at its zero fill can still be written.
constexpr EnumName kNames[] = {
    {0, "RESERVE0"},
    {1, "JPEG"},
    {2, "RESERVE2"},
    {3, "BMP"},
    {4, "TIFF"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace power_management { namespace low_power_mode { namespace state_type {
namespace {
constexpr EnumName kNames[] = {
    {0, "DISABLE"},
    {1, "SLEEP"},
    {2, "POWER_OFF"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace power_management { namespace standby_mode { namespace state_type {
namespace {
// This state_type is distinct from the one in low_power_mode, which has the same last name. There
// 1 is SLEEP, here it is NORMAL, and only the enclosing namespace tells the two types apart.
constexpr EnumName kNames[] = {
    {0, "NO_DIV"},
    {1, "NORMAL"},
    {2, "DEEP_SPEED_PRIORITY"},
    {3, "DEEP_POWER_PRIORITY"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace readable_medium { namespace dpm_codes { namespace filter_switching { namespace mode {
namespace {
// AUTO is 1 here but 2 in the keyboard tables, and ON_OFF is one single choice with the value 3,
// not a pair of states.
constexpr EnumName kNames[] = {
    {0, "DISABLE"},
    {1, "AUTO"},
    {2, "FIXED"},
    {3, "ON_OFF"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace readable_medium { namespace mirrored_codes { namespace decode_image { namespace mirrored_or_not {
namespace {
constexpr EnumName kNames[] = {
    {0, "NOT_MIRRORED"},
    {1, "MIRRORED"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace readable_medium { namespace positive_and_negative_codes { namespace both_only {
namespace {
// The only entry has the value 2, the number BOTH has in positive_or_negative, so the value means
// the same in either type. Since 0 has no name, the factory default must be set to 2 or the
// setting cannot be written.
constexpr EnumName kNames[] = {
    {2, "BOTH"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace readable_medium { namespace positive_and_negative_codes { namespace decode_image { namespace positive_or_negative {
namespace {
// Value 2 is called ALTERNATELY here and BOTH in the sibling tables, so JSON text for one type is
// refused by the other even though the numbers agree.
constexpr EnumName kNames[] = {
    {0, "POSITIVE"},
    {1, "NEGATIVE"},
    {2, "ALTERNATELY"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace readable_medium { namespace positive_and_negative_codes { namespace positive_only {
namespace {
// A table with one entry limits the setting by itself: reading accepts POSITIVE and refuses
// NEGATIVE and BOTH, and the list of choices shows just that one name.
constexpr EnumName kNames[] = {
    {0, "POSITIVE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace readable_medium { namespace positive_and_negative_codes { namespace positive_or_negative {
namespace {
// This is the full set from which both_only and positive_only each take one entry, with the
// numbers kept the same.
constexpr EnumName kNames[] = {
    {0, "POSITIVE"},
    {1, "NEGATIVE"},
    {2, "BOTH"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace shooting { namespace amplifier_mode {
namespace {
// The values are not bits: ANALOG_AND_DIGITAL_GAIN_FIX_MODE is 4, whereas combining 2 and 3
// bitwise would give 3, the digital mode alone.
constexpr EnumName kNames[] = {
    {0, "AUTO_GAIN_MODE"},
    {1, "TOTAL_GAIN_FIX_MODE"},
    {2, "ANALOG_GAIN_FIX_MODE"},
    {3, "DIGITAL_GAIN_FIX_MODE"},
    {4, "ANALOG_AND_DIGITAL_GAIN_FIX_MODE"},
    {5, "NO_GAIN_CARE_MODE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace shooting { namespace integration_mode {
namespace {
// NO_INTEGRATION_CARE_MODE is 3, while the similar NO_GAIN_CARE_MODE of amplifier_mode is 5, so
// the two modes cannot share one constant.
constexpr EnumName kNames[] = {
    {0, "AUTO_INTEGRATION_MODE"},
    {1, "FIXED_INTEGRATION_MODE"},
    {2, "PERTURBATIVE_INTEGRATION_MODE"},
    {3, "NO_INTEGRATION_CARE_MODE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace shooting { namespace photo_negative_mode {
namespace {
// The numbers 0, 1 and 2 run parallel to POSITIVE, NEGATIVE and ALTERNATELY in the decode_image
// table, but the texts differ, so names cannot be copied across.
constexpr EnumName kNames[] = {
    {0, "PHOTO_POSITIVE_MODE"},
    {1, "PHOTO_NEGATIVE_MODE"},
    {2, "PHOTO_NEGA_POSI_ALTERNATELY_MODE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace shooting { namespace screen_scan_mode {
namespace {
constexpr EnumName kNames[] = {
    {0, "MODE_OF_GIVING_PRIORITY_TO_NON_FLICKER"},
    {1, "MODE_OF_GIVING_PRIORITY_TO_SCREEN_SCAN"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace string { namespace case_conversion_type {
namespace {
// Upper and lower case, 1 and 2, exclude each other; 3 is not their sum in meaning but a
// conversion of its own.
constexpr EnumName kNames[] = {
    {0, "NO_CASE_CONVERSION"},
    {1, "CONVERT_TO_UPPER_CASE"},
    {2, "CONVERT_TO_LOWER_CASE"},
    {3, "EXCHANGE_CASE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} }

namespace trigger { namespace auto_detection { namespace auto_trigger_mode {
namespace {
constexpr EnumName kNames[] = {
    {0, "PRESENTATION_AUTO_TRIGGER_MODE"},
    {1, "HANDHELD_AUTO_TRIGGER_MODE"},
    {2, "AUTOMATIC_SWITCHING_AUTO_TRIGGER_MODE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace trigger { namespace auto_detection { namespace detection_mode {
namespace {
// The entry for no light is 2, not 0, so a test for zero finds AIMER_LIGHT instead.
constexpr EnumName kNames[] = {
    {0, "AIMER_LIGHT"},
    {1, "FLOOD_LIGHT"},
    {2, "NO_LIGHTING"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace trigger { namespace auto_detection { namespace operation_mode_of_presentation {
namespace {
constexpr EnumName kNames[] = {
    {0, "HANDS_FREE"},
    {1, "SCREEN_PRIORITY"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace trigger { namespace auto_detection { namespace sensitivity {
namespace {
// The scale is inverted: a larger number means less sensitive, and zero fill gives SENSITIVE.
constexpr EnumName kNames[] = {
    {0, "SENSITIVE"},
    {1, "NORMAL"},
    {2, "INSENSITIVE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace trigger { namespace manual { namespace buffered_mode {
namespace {
// UNBUFFER is 2, in the middle of the list, so neither a zero test nor a range comparison
// separates buffered from unbuffered operation; compare with the value itself.
constexpr EnumName kNames[] = {
    {0, "SINGLE_IMAGE"},
    {1, "MULTI_IMAGE"},
    {2, "UNBUFFER"},
    {3, "TRANSMIT_EACH_READ"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace trigger { namespace manual { namespace center_direction_mode {
namespace {
constexpr EnumName kNames[] = {
    {0, "OFFSET_MODE"},
    {1, "ORIGIN_MODE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

namespace trigger { namespace manual { namespace multiple { namespace option_mode {
namespace {
constexpr EnumName kNames[] = {
    {0, "STANDARD"},
    {1, "HIGH_SPEED"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace trigger { namespace manual { namespace read_sequence { namespace sequence_type {
namespace {
// NORMAL is 0 here but 1 in the vibrator strength, sensitivity and standby tables, so its number
// has to be taken from the right type.
constexpr EnumName kNames[] = {
    {0, "NORMAL"},
    {1, "SIMPLE_RETRY"},
    {2, "BURST"},
    {3, "MENU_DECODE"},
    {4, "ALTERNATE"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
EnumNames const& NamesOf(Enum) { return kTable; }
} } } }

namespace trigger { namespace manual { namespace type {
namespace {
// MULTIPLE and MULTIPLE_DUPLICATION are separate choices, 1 and 2, so code meant to cover both has
// to test for each of them.
constexpr EnumName kNames[] = {
    {0, "SINGLE"},
    {1, "MULTIPLE"},
    {2, "MULTIPLE_DUPLICATION"},
    {3, "CONTINUOUS"},
};
constexpr EnumNames kTable(kNames);
}  // namespace
// The returned reference is to an object with static storage, so callers may keep it for as long
// as the program runs.
EnumNames const& NamesOf(Enum) { return kTable; }
} } }

}  // namespace configuration
}  // namespace zarn_configuration
