// Book-number conversion of EAN-13 labels: ISBN, ISSN and ISMN texts with their check digits.
#include "linear/wpc.h"

namespace DEC2DZarn {

namespace {

// Modulus-11 book check over n digits with weights n+1 down to 2; false when one is no digit.
bool Mod11(const char* digits, unsigned n, char& check) {
  unsigned sum = 0;
  for (unsigned k = 0; k < n; ++k) {
    if (digits[k] < '0' || digits[k] > '9') return false;
    sum += static_cast<unsigned>(digits[k] - '0') * (n + 1 - k);
  }
  const unsigned r = sum % 11;
  check = r == 0 ? '0' : (r == 1 ? 'X' : static_cast<char>('0' + 11 - r));
  return true;
}

// Replaces the data by n characters of a local copy.
void Replace(StackInterface<char>& data, const char* text, unsigned n) {
  data.Clear();
  for (unsigned k = 0; k < n; ++k) data.PushUnguarded(text[k]);
}

bool Enabled(const SettingRef& r) {
  const int v = r.Enum();
  return v == kEnable || v == kIfPossible;
}

}  // namespace

bool WPCDecoder::IsbnConversion(StackInterface<char>& data) const {
  if (data.Count() < 12 || data.Capacity() < 10) return false;
  // Only the 978 range has a ten-character form; 979 numbers exist as 13 digits alone.
  if (data.first[0] != '9' || data.first[1] != '7' || data.first[2] != '8') return false;
  char out[10];
  for (unsigned k = 0; k < 9; ++k) out[k] = data.first[3 + k];
  if (!Mod11(out, 9, out[9])) return false;
  Replace(data, out, 10);
  return true;
}

bool WPCDecoder::IssnConversion(StackInterface<char>& data) const {
  if (data.Count() < 10 || data.Capacity() < 8) return false;
  char out[8];
  for (unsigned k = 0; k < 7; ++k) out[k] = data.first[3 + k];
  if (!Mod11(out, 7, out[7])) return false;
  Replace(data, out, 8);
  return true;
}

bool WPCDecoder::IsmnConversion(StackInterface<char>& data, char checkDigit) const {
  if (data.Count() < 12 || data.Capacity() < 10) return false;
  char out[10];
  out[0] = 'M';
  for (unsigned k = 0; k < 8; ++k) out[1 + k] = data.first[4 + k];
  out[9] = checkDigit;
  Replace(data, out, 10);
  return true;
}

unsigned WPCDecoder::IsxxConversion(StackInterface<char>& data, char checkDigit) const {
  if (data.Count() < 4) return 0;
  const char* d = data.first;
  if (d[0] == '9' && d[1] == '7' && d[2] == '9' && d[3] == '0') {
    return Enabled(s_.enableIsmn) && IsmnConversion(data, checkDigit) ? 3 : 0;
  }
  if (d[0] == '9' && d[1] == '7' && (d[2] == '8' || d[2] == '9')) {
    return Enabled(s_.enableIsbn) && IsbnConversion(data) ? 1 : 0;
  }
  if (d[0] == '9' && d[1] == '7' && d[2] == '7') return Enabled(s_.enableIssn) && IssnConversion(data) ? 2 : 0;
  return 0;
}

}  // namespace DEC2DZarn
