/*
 * Turns the corrected data bytes of a Han Xin symbol into output text and hands the result on as a
 * label. develop_text_CHINA resets the shared read and write positions, then reads a 4-bit mode
 * and runs that mode's reader until one reports the end. The readers take their bits through
 * ReadBits and write through Put, so both buffer limits are kept in one place. Running out of data
 * ends decoding normally, while g_textFailed makes the whole symbol fail. register_CHINA_area uses
 * the text, length and ECI flag left behind, so a good symbol must be decoded first.
 */
#include <cstdio>
#include <cstring>

#include "hanxin/china.h"
#include "legacy_core/common_helpers.h"
#include "legacy_core/decode_driver.h"
#include "hanxin/china_state.h"
#include "legacy_core/settings_getters.h"

namespace legacy {


namespace {

ChinaState::ChinaTextWork& Work() { return ChinaEngine().chinaText; }

// Next n bits, first bit most significant. False when the data ends inside the field: the
// text read so far stands, the unfinished field is lost and decoding ends.
bool ReadBits(int n, int* value) {
  int v = 0;
  for (int b = 0; b < n; ++b) {
    // A new byte is loaded at every eighth bit and then shifted left, so the next bit is always
    // bit 7. Byte 0xA0 read with n = 3 gives 5.
    if ((ChinaEngine().CHINA_bit_index & 7) == 0) {
      if (ChinaEngine().CHINA_byte_index >= ChinaEngine().CHINA_total_byte_count || ChinaEngine().CHINA_byte_index >= kChinaByteSequence) return false;
      ChinaEngine().CHINA_byte_data = ChinaEngine().CHINA_byte_sequence[ChinaEngine().CHINA_byte_index++];
    }
    v = (v << 1) | ((ChinaEngine().CHINA_byte_data >> 7) & 1);
    ChinaEngine().CHINA_byte_data = (ChinaEngine().CHINA_byte_data << 1) & 0xFF;
    ++ChinaEngine().CHINA_bit_index;
  }
  *value = v;
  return true;
}

// Bounded writer into ans_DATA: a full output fails the symbol rather than cutting its text.
bool Put(int byte) {
  if (ChinaEngine().CHINA_final_data_count >= kAnsData) {
    Work().g_textFailed = true;
    return false;
  }
  ChinaEngine().CHINA_final_data[ChinaEngine().CHINA_final_data_count++] = static_cast<unsigned char>(byte & 0xFF);
  return true;
}

bool PutText(const char* text, int n) {
  for (int i = 0; i < n && text[i] != '\0'; ++i) {
    if (!Put(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// After an ECI the host tells a literal backslash by its doubling.
bool PutEscaped(int byte) {
  if (!Put(byte)) return false;
  // The second copy goes through Put as well, so a doubled backslash that does not fit fails the
  // symbol.
  return byte != '\\' || ChinaEngine().CHINA_ECI_flag != 1 || Put(byte);
}

// False ends the decoding (data ended or the output failed).
bool Numeric() {
  // A group is held back until the next one is read, because the terminator tells how many digits
  // the last group has: 1021 one, 1022 two, 1023 three. Groups 123, 5, 1022 give "123" and then
  // "05", keeping the leading zero.
  int held = -1;
  for (;;) {
    int v;
    if (!ReadBits(10, &v)) return false;
    if (v >= 1021) {
      if (held >= 0 && held < 1000) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%0*i", v - 1020, held);
        if (!PutText(digits, v - 1020)) return false;
      }
      return true;
    }
    if (held >= 1000) return true;  // such a group cannot be written: the mode ends
    if (held >= 0) {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%03i", held);
      if (!PutText(digits, 3)) return false;
    }
    held = v;
  }
}

bool Text() {
  ChinaEngine().CHINA_Text_submode = 0;
  for (;;) {
    int v;
    if (!ReadBits(6, &v)) return false;
    if (v == 63) return true;
    if (v == 62) {
      // 62 toggles between the alphanumeric set and the control and punctuation set; it writes
      // nothing.
      ChinaEngine().CHINA_Text_submode ^= 1;
      continue;
    }
    int byte;
    if (ChinaEngine().CHINA_Text_submode == 0) {
      // 0-9 become digits, 10-35 become A-Z (10 + 55 = 65) and 36-61 become a-z (36 + 61 = 97).
      byte = v < 10 ? v + 48 : (v < 36 ? v + 55 : v + 61);
    } else if (v < 28) {
      byte = v;
    } else if (v < 44) {
      byte = v - 28 + 32;
    } else if (v < 51) {
      byte = v - 44 + 58;
    } else if (v < 57) {
      byte = v - 51 + 91;
    } else {
      byte = v - 57 + 123;
    }
    if (!PutEscaped(byte)) return false;
  }
}

bool Bytes() {
  int n;
  // This mode has no terminator: the 13-bit count alone ends it, and a count of 0 writes nothing.
  if (!ReadBits(13, &n)) return false;
  for (int i = 0; i < n; ++i) {
    int v;
    if (!ReadBits(8, &v)) return false;
    if (!PutEscaped(v)) return false;
  }
  return true;
}

bool TwoByte() {
  for (;;) {
    int v;
    if (!ReadBits(15, &v)) return false;
    if (v == 32767) return true;
    const int q = v / 190, r = v % 190;
    // The second byte runs from 0x40 to 0xFE but skips 0x7F, hence the extra 1 from r = 63 on. For
    // example, v = 253 gives q = 1, r = 63 and the bytes 0x82 0x80.
    if (!Put(0x81 + q) || !Put(r < 63 ? r + 0x40 : r + 0x41)) return false;
  }
}

bool FourByte() {
  int v;
  if (!ReadBits(21, &v)) return false;
  // Splits the value into digits of base 126, 10, 126 and 10 (12600 = 10 * 126 * 10). So 13871
  // gives 1, 1, 1, 1 and the bytes 0x82 0x31 0x82 0x31. One character is read per mode indicator,
  // without a terminator.
  const int q1 = v / 12600, r1 = v - 12600 * q1;
  const int q2 = r1 / 1260, r2 = r1 - 1260 * q2;
  const int q3 = r2 / 10, r3 = r2 - 10 * q3;
  return Put(0x81 + q1) && Put(0x30 + q2) && Put(0x81 + q3) && Put(0x30 + r3);
}

bool Eci() {
  int ones = 0;
  while (ones < 3) {
    int bit;
    if (!ReadBits(1, &bit)) return false;
    if (bit == 0) break;
    ++ones;
  }
  int number = 0;
  // The leading ones give the field's length: none means 7 bits, one 14 and two 21. Since 21 bits
  // can exceed 999999, the range is checked before the number is printed as six digits.
  if (ones < 3 && !ReadBits(7 * (ones + 1), &number)) return false;
  if (number >= 1000000) {
    // The host would read the text in the wrong character set.
    Work().g_textFailed = true;
    return false;
  }
  // The host asked for plain data: the designator is read and dropped, backslashes stay single.
  if (GetIgnoreECIProtocol() == 1) return true;
  // At the first ECI, backslashes already written must be doubled too, since the host will now
  // read the whole text by that rule. The room is checked beforehand: 7,990 bytes with 11
  // backslashes would need 8,001 and fail. Later ones are doubled as they are written.
  if (ChinaEngine().CHINA_ECI_flag == 0) {
    int backslashes = 0;
    for (int i = 0; i < ChinaEngine().CHINA_final_data_count; ++i) backslashes += ChinaEngine().CHINA_final_data[i] == '\\' ? 1 : 0;
    if (ChinaEngine().CHINA_final_data_count + backslashes > kAnsData ||
        double_backslash_ECI(ChinaEngine().CHINA_final_data, &ChinaEngine().CHINA_final_data_count) != 0) {
      Work().g_textFailed = true;
      return false;
    }
    ChinaEngine().CHINA_ECI_flag = 1;
  }
  char text[16];
  std::snprintf(text, sizeof text, "\\%06i", number);
  return PutText(text, 7);
}

}  // namespace

void init_CHINA_finder() {
  // Only the found flag is cleared; the old measurements stay in the record, so test found before
  // using them.
  for (CHINA_FINDER_INFO_st& f : ChinaEngine().CHINA_finder) f.found = 0;
  ChinaEngine().CHINA_finder_count = 0;
}

int develop_region_text_CHINA(int region) {
  for (;;) {
    int v;
    if (!ReadBits(12, &v)) return -1;
    if (v == 4095) return 0;
    if (v == 4094) {
      // 4094 switches to the other region without leaving the mode, so the argument only sets the
      // starting region.
      region = region == 1 ? 2 : 1;
      continue;
    }
    int first, second;
    if (region == 2) {
      first = 0xD8 + v / 94;
      second = 0xA1 + v % 94;
    } else if (v < 3760) {
      first = 0xB0 + v / 94;
      second = 0xA1 + v % 94;
    } else if (v < 4042) {
      // Region 1 packs three ranges: 40 rows from 0xB0 (40 * 94 = 3760), three rows from 0xA1 (up
      // to 4041), then part of row 0xA8. So 3855 leaves 95, giving 0xA2 0xA2.
      first = 0xA1 + (v - 3760) / 94;
      second = 0xA1 + (v - 3760) % 94;
    } else {
      first = 0xA8;
      second = 0xA1 + (v - 4042);
    }
    if (!Put(first) || !Put(second)) return -1;
  }
}

int develop_text_CHINA() {
  ChinaEngine().CHINA_final_data = ChinaEngine().ans_DATA;
  ChinaEngine().CHINA_final_data_count = 0;
  ChinaEngine().CHINA_byte_index = 0;
  ChinaEngine().CHINA_bit_index = 0;
  ChinaEngine().CHINA_byte_data = 0;
  ChinaEngine().CHINA_ECI_flag = 0;
  ChinaEngine().CHINA_Text_submode = 0;
  Work().g_textFailed = false;
  for (;;) {
    int mode;
    if (!ReadBits(4, &mode)) break;
    bool more = true;
    switch (mode) {
      case 1: more = Numeric(); break;
      case 2: more = Text(); break;
      case 3: more = Bytes(); break;
      // The region reader returns 0 at its terminator, unlike the bool readers, hence the
      // comparison.
      case 4: more = develop_region_text_CHINA(1) == 0; break;
      case 5: more = develop_region_text_CHINA(2) == 0; break;
      case 6: more = TwoByte(); break;
      case 7: more = FourByte(); break;
      case 8: more = Eci(); break;
      default: more = false; break;
    }
    if (!more) break;
  }
  // Text cut short by the end of data or by an unlisted mode still counts as success.
  return Work().g_textFailed ? -1 : 0;
}

void reset_china00() {
  InitTables_CHINA();
  reset_china01();
}

void reset_china01() {
  init_CHINA_searched_area();
  init_CHINA_found_finder_count();
  reset_china02();
}

void reset_china02() {
  init_CHINA_finder();
  reset_CHINA_runlength_param();
}

int register_CHINA_area(int type, int sub_type) {
  init_struct_append(&ChinaEngine().CHINA_struct_append);
  if ((type & kResultFailedBit) != 0) {
    set_result2multiple_label(&ChinaEngine().CHINA_multiple_label, &ChinaEngine().CHINA_struct_append, ChinaEngine().CHINA_decoded_area_x,
                              ChinaEngine().CHINA_decoded_area_y, nullptr, 0, ChinaEngine().CHINA_aim_id, kResultChina, type, sub_type);
    determine_multiple_label_status(&ChinaEngine().CHINA_multiple_label);
    // Set after determine_multiple_label_status so that this kind stands when two or more finders
    // were recorded.
    if (ChinaEngine().CHINA_finder_count >= 2) ChinaEngine().CHINA_multiple_label.label_kind = 3;
    return register_multiple_label_data(&ChinaEngine().CHINA_multiple_label);
  }
  ChinaEngine().CHINA_aim_id[0] = ']';
  ChinaEngine().CHINA_aim_id[1] = 'X';
  // The last character reports whether an ECI was applied; one dropped at the host's request
  // leaves it '0'.
  ChinaEngine().CHINA_aim_id[2] = ChinaEngine().CHINA_ECI_flag == 1 ? '1' : '0';
  ChinaEngine().CHINA_aim_id[3] = '\0';
  set_result2multiple_label(&ChinaEngine().CHINA_multiple_label, &ChinaEngine().CHINA_struct_append, ChinaEngine().CHINA_decoded_area_x, ChinaEngine().CHINA_decoded_area_y,
                            ChinaEngine().CHINA_final_data, ChinaEngine().CHINA_final_data_count, ChinaEngine().CHINA_aim_id, kResultChina, type, sub_type);
  determine_multiple_label_status(&ChinaEngine().CHINA_multiple_label);
  return register_multiple_label_data(&ChinaEngine().CHINA_multiple_label);
}

}  // namespace legacy
