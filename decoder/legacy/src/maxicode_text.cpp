/*
 * Turns a sampled MaxiCode grid into text and registers the outcome as a label. MX_read_attempt
 * drives it: it packs bits into codewords, corrects the primary message, takes the mode from it,
 * then decodes the rest and adds postal fields where the mode has them; MX_register reports what
 * that attempt left behind. The steps pass data through the bound engine's fields instead of
 * arguments, so their order matters. reset_max00 has to fill the module positions before the first
 * attempt.
 */
#include <cstring>

#include "legacy/engine.h"
#include "legacy/common_helpers.h"
#include "legacy/decode_driver.h"
#include "legacy/field_rs.h"
#include "legacy/maxicode.h"
#include "legacy/maxicode_finder.h"
#include "legacy/maxicode_grid.h"
#include "legacy/settings_getters.h"

namespace legacy {


namespace {

// Code set entries: a byte below 0x100, or one of these controls.
enum : std::uint16_t {
  // Controls start above the byte range, so one comparison tells data from control and 0x00 stays
  // usable as data.
  kPad = 0x100,
  kEci,
  kNumeric,
  kShiftA,
  kShift2A,
  kShift3A,
  kShiftB,
  kShiftC,
  kShiftD,
  kShiftE,
  kLatchA,
  kLatchB,
  kLockC,
  kLockD,
  kLockE,
};

constexpr std::uint16_t kFS = 0x1C, kGS = 0x1D, kRS = 0x1E;

struct CodeSet {
  std::uint16_t v[64];
};

// Here set runs from 0 for A to 4 for E, while DecodeSet counts from 1. The slots common to the
// sets are filled first and set E's exceptions last, so the order of the assignments matters.
constexpr CodeSet MakeSet(int set) {
  CodeSet s{};
  for (int i = 1; i <= 26; ++i) {
    const int base[] = {'A', 'a', 0xC1, 0xE1, 0x01};
    s.v[i] = static_cast<std::uint16_t>(base[set] + i - 1);
  }
  const std::uint16_t zero[] = {0x0D, '`', 0xC0, 0xE0, 0x00};
  s.v[0] = zero[set];
  s.v[27] = kEci;
  s.v[31] = kNumeric;
  s.v[28] = kFS;
  s.v[29] = kGS;
  s.v[30] = kRS;
  // Column i is codeword 32 + i. Codeword 60 shifts to C in the other four sets but locks C when
  // read in C itself, so 60, 60 from set A locks C: the first shifts, the second is read in C.
  const std::uint16_t tail[5][32] = {
      // 32-63 of set A
      {' ', kPad, '"', '#', '$', '%', '&', '\'', '(', ')', '*', '+', ',', '-', '.', '/',
       '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', kShiftB, kShiftC, kShiftD, kShiftE, kLatchB},
      // set B
      {'{', kPad, '}', '~', 0x7F, ';', '<', '=', '>', '?', '[', '\\', ']', '^', '_', ' ',
       ',', '.', '/', ':', '@', '!', '|', kPad, kShift2A, kShift3A, kPad, kShiftA, kShiftC, kShiftD, kShiftE, kLatchA},
      // set C
      {0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xAA, 0xAC, 0xB1, 0xB2, 0xB3, 0xB5, 0xB9, 0xBA, 0xBC, 0xBD, 0xBE,
       0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, kLatchA, ' ', kLockC, kShiftD, kShiftE, kLatchB},
      // set D
      {0xFB, 0xFC, 0xFD, 0xFE, 0xFF, 0xA1, 0xA8, 0xAB, 0xAF, 0xB0, 0xB4, 0xB7, 0xB8, 0xBB, 0xBF, 0x8A,
       0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94, kLatchA, ' ', kShiftC, kLockD, kShiftE, kLatchB},
      // set E
      {kFS, kGS, kRS, 0x1F, 0x9F, 0xA0, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA9, 0xAD, 0xAE, 0xB6,
       0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, kLatchA, ' ', kShiftC, kShiftD, kLockE, kLatchB},
  };
  for (int i = 0; i < 32; ++i) s.v[32 + i] = tail[set][i];
  // Set E has FS, GS and RS at 32 to 34 instead, so its slots 28 to 30 are replaced.
  if (set == 4) {
    s.v[28] = kPad;
    s.v[29] = kPad;
    s.v[30] = 0x1B;
  }
  return s;
}

constexpr CodeSet kSets[5] = {MakeSet(0), MakeSet(1), MakeSet(2), MakeSet(3), MakeSet(4)};

// Refuses a character once kMxTextSize - 1 are stored, keeping the last place for the terminating
// zero.
bool Append(unsigned char c) {
  if (Engine().MX_out_cnt >= kMxTextSize - 1) return false;
  Engine().MX_text[Engine().MX_out_cnt++] = c;
  return true;
}

int DecodeSet(int set, int end, int count);

// Reads count entries in another set without changing MX_codeset itself, so the caller resumes in
// its own set. A shift on the last codeword finds nothing left to read and still succeeds.
int Shift(int target, int end, int count) { return DecodeSet(target, end, count) != 0 ? -1 : 0; }

// The handler of code set `set` (1 = A .. 5 = E).
int DecodeSet(int set, int end, int count) {
  if (end > Engine().MX_datastream_len) end = Engine().MX_datastream_len;
  if (Engine().MX_in_pos >= end) return 0;
  // Controls count as entries too. A count of 200 marks the call for the locked set, not a shift,
  // and exceeds the longest datastream of 93 codewords.
  int interpreted = 0;
  for (;;) {
    // A latch inside a shift changes MX_codeset while this loop is still running. The locked-set
    // call then returns, and MX_decode_datastream re-enters with the new set.
    if (count == 200 && Engine().MX_codeset != set) return 0;
    const int at = Engine().MX_in_pos;
    const int v = Engine().MX_datastream[Engine().MX_in_pos++];
    ++interpreted;
    if (v >= 64) return -1;
    const std::uint16_t e = kSets[set - 1].v[v];
    if (e < 0x100) {
      if (!Append(static_cast<unsigned char>(e))) return -1;
      // A designator is written as a backslash and six digits, so once one is in the text a data
      // backslash is doubled to keep the two apart. Only set B contains a backslash.
      if (set == 2 && Engine().MX_eci_seen == 1 && e == '\\' && !Append('\\')) return -1;
    } else {
      switch (e) {
        case kPad:
          // A pad opening the stream announces structured append, and the next codeword holds both
          // numbers: 10 is binary 001010, so the total is 2 + 1 = 3 and this is symbol 1 + 1 = 2.
          // If the numbers do not fit together, that codeword is read as data; cur_StructFlag_MX
          // tells whether they count.
          if (set == 1 && at == 0 && Engine().MX_in_pos < end) {
            const int h = Engine().MX_datastream[Engine().MX_in_pos];
            Engine().StructBo_MX = (h & 7) + 1;
            Engine().StructNo_MX = (h >> 3) + 1;
            if (Engine().StructBo_MX >= 2 && Engine().StructBo_MX <= 8 && Engine().StructNo_MX <= Engine().StructBo_MX) {
              Engine().cur_StructFlag_MX = 1;
              Engine().StructParity_MX = 0;
              Engine().MX_in_pos = 2;
            }
          }
          break;
        case kEci:
          if (decode_ECI_MX() != 0) return -1;
          break;
        case kNumeric:
          if (decode_numeric_shift_MX() != 0) return -1;
          break;
        case kShiftA:
          if (Shift(1, end, 1) != 0) return -1;
          break;
        case kShift2A:
          if (Shift(1, end, 2) != 0) return -1;
          break;
        case kShift3A:
          if (Shift(1, end, 3) != 0) return -1;
          break;
        case kShiftB:
          if (Shift(2, end, 1) != 0) return -1;
          break;
        case kShiftC:
          if (Shift(3, end, 1) != 0) return -1;
          break;
        case kShiftD:
          if (Shift(4, end, 1) != 0) return -1;
          break;
        case kShiftE:
          if (Shift(5, end, 1) != 0) return -1;
          break;
        case kLatchA:
          Engine().MX_codeset = 1;
          return 0;
        case kLatchB:
          Engine().MX_codeset = 2;
          return 0;
        case kLockC:
          Engine().MX_codeset = 3;
          return 0;
        case kLockD:
          Engine().MX_codeset = 4;
          return 0;
        case kLockE:
          Engine().MX_codeset = 5;
          return 0;
        default:
          return -1;
      }
    }
    if (Engine().MX_in_pos >= end || interpreted == count) return 0;
  }
}

void ThreeDigits(unsigned char* out, int value) {
  value %= 1000;
  out[0] = static_cast<unsigned char>('0' + value / 100);
  out[1] = static_cast<unsigned char>('0' + value / 10 % 10);
  out[2] = static_cast<unsigned char>('0' + value % 10);
  out[3] = 0;
}

// The last `digits` decimal digits of v, with leading zeros.
void Digits(unsigned char* out, std::uint32_t v, int digits) {
  // Filled from the right: 12345 gives 000012345 with nine digits and 345 with three. The buffer
  // needs one byte more for the terminator.
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = static_cast<unsigned char>('0' + v % 10);
    v /= 10;
  }
  out[digits] = 0;
}

// Joins 30 bits, lowest first: the top two bits of codeword 0, whose low four are the mode, four
// whole codewords, and the low four bits of codeword 5. With cw[0] = 0x12, cw[1] = 3 and the rest
// zero, the number is 1 + 12 = 13.
std::uint32_t PostalNumber(const unsigned char* cw) {
  return static_cast<std::uint32_t>(cw[0] >> 4) + (static_cast<std::uint32_t>(cw[1]) << 2) +
         (static_cast<std::uint32_t>(cw[2]) << 8) + (static_cast<std::uint32_t>(cw[3]) << 14) +
         (static_cast<std::uint32_t>(cw[4]) << 20) + (static_cast<std::uint32_t>(cw[5] & 15) << 26);
}

// The six 6-bit postal characters of modes 3 and 0, c0 first.
void PostalCharacters(const unsigned char* cw, int* c) {
  // Each character joins the low four bits of one codeword to the top two of the codeword before
  // it. With cw[1] = 1 and cw[0] = 0x23, c[5] is 4 + 2 = 6, an F in code set A.
  c[0] = (cw[6] & 15) * 4 + cw[5] / 16;
  c[1] = (cw[5] & 15) * 4 + cw[4] / 16;
  c[2] = (cw[4] & 15) * 4 + cw[3] / 16;
  c[3] = (cw[3] & 15) * 4 + cw[2] / 16;
  c[4] = (cw[2] & 15) * 4 + cw[1] / 16;
  c[5] = (cw[1] & 15) * 4 + cw[0] / 16;
}

}  // namespace

// In these five entry points 0 means the entries were read, and -1 that the stream is damaged or
// the text is full.
int decode_codesetA_MX(int end, int count) { return DecodeSet(1, end, count); }
int decode_codesetB_MX(int end, int count) { return DecodeSet(2, end, count); }
int decode_codesetC_MX(int end, int count) { return DecodeSet(3, end, count); }
int decode_codesetD_MX(int end, int count) { return DecodeSet(4, end, count); }
int decode_codesetE_MX(int end, int count) { return DecodeSet(5, end, count); }

// The leading one bits of the first codeword tell how many more follow. 34 is binary 100010, so
// one follows; if that is 20, the value is 2 * 64 + 20 = 148, written as a backslash and 000148.
int decode_ECI_MX() {
  // A designator running past the stream, or above six digits, is damage: the attempt fails.
  if (Engine().MX_in_pos >= Engine().MX_datastream_len) return -1;
  const int c = Engine().MX_datastream[Engine().MX_in_pos++] & 0x3F;
  int n = 0;
  while (n < 4 && (c & (0x20 >> n)) != 0) ++n;
  const int masks[] = {0x3F, 0x0F, 0x07, 0x03, 0x03};
  long value = c & masks[n];
  if (Engine().MX_in_pos + n > Engine().MX_datastream_len) return -1;
  for (int i = 0; i < n; ++i) value = value * 64 + (Engine().MX_datastream[Engine().MX_in_pos++] & 0x3F);
  if (value > 999999) return -1;
  // The codewords are consumed even when designators are ignored. Nothing is written and
  // MX_eci_seen is not set, so data backslashes stay single.
  if (GetIgnoreECIProtocol() == 1) return 0;
  // Data backslashes are doubled once, at the first designator; later ones are doubled as written.
  if (Engine().MX_eci_seen == 0) {
    // Doubling adds one character per backslash and the designator seven, so room for both is
    // checked before the text is altered.
    int backslashes = 0;
    for (int i = 0; i < Engine().MX_out_cnt; ++i) backslashes += Engine().MX_text[i] == '\\' ? 1 : 0;
    if (Engine().MX_out_cnt + backslashes + 7 > kMxTextSize - 1) return -1;
    if (double_backslash_ECI(Engine().MX_text, &Engine().MX_out_cnt) != 0) return -1;
  }
  if (Engine().MX_out_cnt + 7 > kMxTextSize - 1) return -1;
  Engine().MX_text[Engine().MX_out_cnt++] = '\\';
  Digits(Engine().MX_text + Engine().MX_out_cnt, static_cast<std::uint32_t>(value), 6);
  Engine().MX_out_cnt += 6;
  Engine().MX_eci_seen = 1;
  return 0;
}

// Five codewords form a 30-bit number printed as nine digits: 0, 0, 0, 1, 2 give 64 + 2 = 66 and
// so 000000066. Thirty bits reach 1073741823, hence the remainder.
int decode_numeric_shift_MX() {
  if (Engine().MX_in_pos + 5 > Engine().MX_datastream_len) return -1;
  std::uint32_t v = 0;
  for (int i = 0; i < 5; ++i) v = (v << 6) | (Engine().MX_datastream[Engine().MX_in_pos++] & 0x3F);
  if (Engine().MX_out_cnt + 9 > kMxTextSize - 1) return -1;
  Digits(Engine().MX_text + Engine().MX_out_cnt, v % 1000000000u, 9);
  Engine().MX_out_cnt += 9;
  return 0;
}

// Starts in set A and calls DecodeSet again after each latch or lock. Each pass consumes at least
// one codeword or fails, so the loop ends.
int MX_decode_datastream() {
  Engine().MX_codeset = 1;
  Engine().MX_out_cnt = 0;
  Engine().MX_in_pos = 0;
  while (Engine().MX_in_pos < Engine().MX_datastream_len) {
    if (DecodeSet(Engine().MX_codeset, Engine().MX_datastream_len, 200) != 0) return -1;
  }
  Engine().MX_text[Engine().MX_out_cnt] = 0;
  return 0;
}

// Unpacks fields that straddle codewords, and needs MX_mode to be set. Country 840 arises from
// cw[8] & 3 = 3, cw[7] = 18 and cw[6] / 16 = 0, since 768 + 72 = 840.
int parse_primary_message_MX() {
  const unsigned char* cw = Engine().MX_codewords;
  ThreeDigits(Engine().MX_service_class, cw[9] * 16 + cw[8] / 4);
  const int country = (cw[8] & 3) * 256 + cw[7] * 4 + cw[6] / 16;
  ThreeDigits(Engine().MX_country, country);
  const bool numeric = Engine().MX_mode == 2 || (Engine().MX_mode == 0 && country == 840);
  if (numeric) {
    // Mode 2 stores its digit count in the six bits above the number, so values up to 63 can turn
    // up. Mode 0 uses nine digits.
    int length = Engine().MX_mode == 2 ? (cw[6] & 15) * 4 + cw[5] / 16 : 9;
    if (length > 9) return -1;  // more digits than a postal code holds: damage
    if (length == 0) {
      std::memcpy(Engine().MX_postal, "00000", 6);
      Engine().MX_postal_len = 5;
    } else {
      Digits(Engine().MX_postal, PostalNumber(cw), length);
      Engine().MX_postal_len = length;
    }
    return 0;
  }
  int c[6];
  PostalCharacters(cw, c);
  for (int i = 0; i < 6; ++i) {
    if (Engine().MX_mode == 0) {
      Engine().MX_postal[i] = Mode0CodeSetA[c[i]];
    } else {
      const std::uint16_t e = kSets[0].v[c[i]];
      if (e >= 0x100) return -1;  // a pad or a control has no character: damage
      Engine().MX_postal[i] = static_cast<unsigned char>(e);
    }
  }
  Engine().MX_postal[6] = 0;
  Engine().MX_postal_len = 6;
  return 0;
}

// Writes the postal code, country and service class, each followed by GS, ahead of the message
// text. The nine extra characters are three GS and two three-digit fields. Afterwards MX_out_cnt
// counts MX_carrier_text, no longer MX_text, so this may run only once per message.
int make_carrier_message_MX() {
  if (Engine().MX_out_cnt + Engine().MX_postal_len + 9 > kMxTextSize - 1) return -1;
  const unsigned char* t = Engine().MX_text;
  // Nine characters such as [)> RS 01 GS 96 have to stay in front, so the postal fields go in
  // after them; a text without this header gets the fields first.
  const bool header = Engine().MX_out_cnt >= 9 && t[0] == '[' && t[1] == ')' && t[2] == '>' && t[3] == kRS && t[4] == '0' &&
                      t[5] == '1' && t[6] == kGS && t[7] >= '0' && t[7] <= '9' && t[8] >= '0' && t[8] <= '9';
  int n = 0;
  const int lead = header ? 9 : 0;
  for (int i = 0; i < lead; ++i) Engine().MX_carrier_text[n++] = t[i];
  for (int i = 0; i < Engine().MX_postal_len; ++i) Engine().MX_carrier_text[n++] = Engine().MX_postal[i];
  Engine().MX_carrier_text[n++] = kGS;
  for (int i = 0; i < 3; ++i) Engine().MX_carrier_text[n++] = Engine().MX_country[i];
  Engine().MX_carrier_text[n++] = kGS;
  for (int i = 0; i < 3; ++i) Engine().MX_carrier_text[n++] = Engine().MX_service_class[i];
  Engine().MX_carrier_text[n++] = kGS;
  for (int i = lead; i < Engine().MX_out_cnt; ++i) Engine().MX_carrier_text[n++] = t[i];
  Engine().MX_carrier_text[n] = 0;
  Engine().MX_out_cnt += Engine().MX_postal_len + 9;
  return 0;
}

// Modules count from 1, most significant first, so codeword 1 comes from modules 7 to 12. Only the
// first 20 codewords are corrected here, because the mode inside them decides how the other 124
// are protected.
int MX_read_codewords() {
  for (int i = 0; i < 144; ++i) {
    int value = 0;
    for (int n = 6 * i + 1; n <= 6 * i + 6; ++n) {
      value = value * 2 + (Engine().MX_bits[Engine().imaxbits_y[n] * kMxCols + Engine().imaxbits_x[n]] == '1' ? 1 : 0);
    }
    Engine().MX_codewords[i] = static_cast<unsigned char>(value);
  }
  for (int i = 0; i < 20; ++i) Engine().MX_RSdata[i] = Engine().MX_codewords[i];
  if (CorrectErrs_mx(0, 20, 10, 0) == -1) return -1;
  for (int i = 0; i < 20; ++i) Engine().MX_codewords[i] = static_cast<unsigned char>(Engine().MX_RSdata[i]);
  return 0;
}

// The 124 secondary codewords are two interleaved blocks of 62, corrected separately. k is the
// data codewords per block; mode 5 gives up eight of them for stronger correction.
int MX_correct_secondary() {
  const int k = Engine().MX_mode == 5 ? 34 : 42;
  for (int half = 0; half < 2; ++half) {
    for (int i = 0; i < 62; ++i) Engine().MX_RSdata[250 * half + i] = Engine().MX_codewords[20 + 2 * i + half];
    if (CorrectErrs_mx(half, 62, k, 0) == -1) return -1;
    for (int i = 0; i < 62; ++i) Engine().MX_codewords[20 + 2 * i + half] = static_cast<unsigned char>(Engine().MX_RSdata[250 * half + i]);
  }
  int n = 0;
  // From mode 4 up, codewords 1 to 9 hold data instead of postal fields and go first. That makes 9
  // + 84 = 93 codewords, or 9 + 68 = 77 in mode 5, against 84 in modes 2 and 3.
  if (Engine().MX_mode >= 4) {
    for (int i = 1; i <= 9; ++i) Engine().MX_datastream[n++] = Engine().MX_codewords[i];
  }
  for (int i = 20; i < 20 + 2 * k; ++i) Engine().MX_datastream[n++] = Engine().MX_codewords[i];
  Engine().MX_datastream_len = n;
  Engine().MX_datastream[n] = 0;
  return 0;
}

int MX_mode0_translate() {
  unsigned char scratch[48];
  for (int j = 0; j < 8; ++j) {
    // The last eight codewords are split into 48 bits and regrouped. All bits go to scratch first,
    // because a bit may land in a different codeword.
    for (int p = 0; p < 6; ++p) scratch[Mode0Module817[6 * j + p]] = (Engine().MX_codewords[136 + j] >> (5 - p)) & 1;
  }
  for (int j = 0; j < 8; ++j) {
    int v = 0;
    for (int p = 0; p < 6; ++p) v = v * 2 + scratch[6 * j + p];
    Engine().MX_codewords[136 + j] = static_cast<unsigned char>(v);
  }
  // Table positions count from 1. All four blocks are gathered before any is written back, since
  // the next loop overwrites codewords 20 to 103, which a later block may still need.
  for (int b = 0; b < 4; ++b) {
    for (int t = 0; t < 31; ++t) Engine().MX_RSdata[250 * b + t] = Engine().MX_codewords[Mode0ToModex[31 * b + t] - 1];
    if (CorrectErrs_mx(b, 31, 21, 0) == -1) return -1;
  }
  // Blocks and the codewords inside them are stored backwards: block 3 fills codewords 20 to 40,
  // starting with its position 20, and block 0 ends at 103.
  for (int b = 3; b >= 0; --b) {
    for (int t = 0; t <= 20; ++t) Engine().MX_codewords[20 + 21 * (3 - b) + t] = static_cast<unsigned char>(Engine().MX_RSdata[250 * b + 20 - t]);
  }
  if (parse_primary_message_MX() != 0) return -1;
  for (int i = 0; i < 84; ++i) Engine().MX_text[i] = Mode0CodeSetA[Engine().MX_codewords[20 + i] & 0x3F];
  Engine().MX_text[84] = 0;
  Engine().MX_out_cnt = 84;
  return make_carrier_message_MX();
}

// Returns -1 when the grid gives no valid message, and kResultNone when it decodes but
// CheckMaxiLength turns its length down.
int MX_read_attempt() {
  if (MX_read_codewords() != 0) return -1;
  // A grid read with (almost) no dark data module corrects to all-zero codewords, which every
  // Reed-Solomon check accepts: a failed threshold, not a symbol.
  bool zero = true;
  for (int i = 0; i < 20 && zero; ++i) zero = Engine().MX_codewords[i] == 0;
  if (zero) return -1;
  Engine().MX_mode = Engine().MX_codewords[0] & 15;
  if (Engine().MX_mode == 1 || Engine().MX_mode > 6) return -1;
  int result = kResultMaxiCode;
  if (Engine().MX_mode == 0) {
    if (MX_mode0_translate() != 0) return -1;
    Engine().MAX_ans = Engine().MX_carrier_text;
  } else {
    if (MX_correct_secondary() != 0) return -1;
    if (Engine().MX_mode <= 3 && parse_primary_message_MX() != 0) return -1;
    if (MX_decode_datastream() != 0) return -1;
    const bool appended = Engine().cur_StructFlag_MX == 1;
    if (Engine().MX_mode <= 3) {
      // In a structured append sequence only the first symbol carries the postal fields; later
      // ones deliver their text alone.
      if (!appended || Engine().StructNo_MX == 1) {
        if (make_carrier_message_MX() != 0) return -1;
      }
      Engine().MAX_ans = !appended || Engine().StructNo_MX == 1 ? Engine().MX_carrier_text : Engine().MX_text;
    } else {
      Engine().MAX_ans = Engine().MX_text;
    }
    if (appended) result = kResultMaxiCodeAppended;
  }
  Engine().MAX_ans_cnt = Engine().MX_out_cnt;
  if (CheckMaxiLength(static_cast<unsigned>(Engine().MAX_ans_cnt)) == 0) return kResultNone;
  return result;
}

// Relies on the mode, flags and MAX_ans as the attempt left them. A failed result is registered
// too, with the MX_corner_x and MX_corner_y corners and no data, and kResultNone is returned.
int MX_register(int result) {
  int xs[4], ys[4];
  const bool decoded = result < kResultFailedBit;
  if (decoded) {
    // Coordinates are 16.16 fixed point, so the shift keeps whole pixels. The corners go round the
    // grid starting at its last row and column.
    const MxPoint corners[4] = {Engine().Modl[32][29], Engine().Modl[32][0], Engine().Modl[0][0], Engine().Modl[0][29]};
    for (int i = 0; i < 4; ++i) {
      xs[i] = corners[i].x >> 16;
      ys[i] = corners[i].y >> 16;
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      xs[i] = Engine().MX_corner_x[i];
      ys[i] = Engine().MX_corner_y[i];
    }
  }
  init_struct_append(&Engine().MX_struct_append);
  if (Engine().cur_StructFlag_MX == 1) {
    Engine().MX_struct_append.type = kResultMaxiCodeAppended;
    Engine().MX_struct_append.mode = Engine().MX_mode;
    Engine().MX_struct_append.id = Engine().StructParity_MX;
    Engine().MX_struct_append.data = nullptr;
    // StructNo_MX counts from 1 and the record from 0, so symbol 2 of 3 gets index 1 and total 3.
    Engine().MX_struct_append.index = Engine().StructNo_MX - 1;
    Engine().MX_struct_append.total = Engine().StructBo_MX;
    Engine().MX_struct_append.state = 0;
    Engine().MX_struct_append.appended = 1;
    Engine().MX_struct_append.extra[0] = 0;
    Engine().MX_struct_append.extra[1] = Engine().MX_eci_seen;
    Engine().MX_struct_append.extra[2] = 0;
    Engine().MX_struct_append.extra[3] = 0;
  }
  MX_determine_AIM_ID(Engine().MX_mode, Engine().MX_eci_seen);
  if (decoded) {
    set_result2multiple_label(&Engine().MX_label, &Engine().MX_struct_append, xs, ys, const_cast<unsigned char*>(Engine().MAX_ans), Engine().MAX_ans_cnt,
                              Engine().MX_aim_id, kResultMaxiCode, result, kResultNone);
  } else {
    set_result2multiple_label(&Engine().MX_label, &Engine().MX_struct_append, xs, ys, nullptr, 0, Engine().MX_aim_id, kResultMaxiCode, kResultNone, kResultNone);
  }
  determine_multiple_label_status(&Engine().MX_label);
  register_multiple_label_data(&Engine().MX_label);
  return decoded ? result : kResultNone;
}

int GetMaxiMode() { return Engine().MX_mode; }

// Inverts maxbits, which maps cells to module numbers, because MX_read_codewords looks up the cell
// of a number. Cells without a positive number are skipped.
void reset_max00() {
  MX_build_block_table();
  for (int r = 0; r < kMxRows; ++r) {
    for (int c = 0; c < kMxCols; ++c) {
      const int n = maxbits[r][c];
      if (n > 0) {
        Engine().imaxbits_x[n] = c;
        Engine().imaxbits_y[n] = r;
      }
    }
  }
  clear_Bo_MX();
}

// Decoding only ever sets these two flags, so without this reset a later symbol would still double
// its backslashes or count as part of a sequence.
void reset_max01() {
  Engine().MX_eci_seen = 0;
  Engine().cur_StructFlag_MX = 0;
  MX_bind_runlength_records();
}

void reset_max02() {}

void clear_Bo_MX() {
  Engine().StructNo_MX = 1;
  Engine().StructBo_MX = 0;
  Engine().StructParity_MX = 0;
}

// Modes 0, 2 and 3 give modifier 1, modes 4 and 5 give 0, and an ECI adds 2, so mode 3 with an ECI
// yields ]U3. Mode 6 stays at 0.
int MX_determine_AIM_ID(int mode, int eci) {
  char modifier = '0';
  if (mode == 0 || mode == 2 || mode == 3) modifier = eci != 0 ? '3' : '1';
  else if (mode == 1 || mode == 4 || mode == 5) modifier = eci != 0 ? '2' : '0';
  Engine().MX_aim_id[0] = ']';
  Engine().MX_aim_id[1] = 'U';
  Engine().MX_aim_id[2] = modifier;
  Engine().MX_aim_id[3] = 0;
  set_aim_codeID(Engine().MX_aim_id, 4, eci);
  return 0;
}

}  // namespace legacy
