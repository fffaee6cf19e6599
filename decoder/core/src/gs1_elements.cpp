#include "core/gs1_elements.h"

namespace DEC2DZarn {

namespace {

constexpr char kGs = 0x1D;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// GS1's 82 characters: ! " % & ' ( ) * + , - . / 0-9 : ; < = > ? A-Z _ a-z.
bool IsGs1Character(char c) {
  return c == '!' || c == '"' || (c >= '%' && c <= '?') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
}

unsigned TwoDigits(const char* p) { return static_cast<unsigned>(p[0] - '0') * 10 + static_cast<unsigned>(p[1] - '0'); }

// A field of fixed length is held to its kind; one of variable length, which encoders fill freely
// (a price with its currency's letters, a lot with a space), only to its leading digits.
bool DataFits(const Gs1AiFormat& f, const char* data, unsigned n) {
  const bool fixed = f.min == f.max;
  const unsigned digits = f.kind == Gs1AiFormat::kCharacters ? f.digits : (fixed ? n : 0);
  for (unsigned i = 0; i < n; ++i) {
    if (i < digits ? !IsDigit(data[i]) : fixed && !IsGs1Character(data[i])) return false;
  }
  if (f.kind != Gs1AiFormat::kDate || !fixed) return true;
  const unsigned month = TwoDigits(data + 2), day = TwoDigits(data + 4);
  return month >= 1 && month <= 12 && day <= 31;
}

}  // namespace

const Gs1AiFormat* FindGs1Ai(const char* text, unsigned n, unsigned& aiLength) {
  unsigned count = 0;
  const Gs1AiFormat* formats = Gs1AiFormats(count);
  for (unsigned k = 0; k < count; ++k) {
    const Gs1AiFormat& f = formats[k];
    unsigned i = 0;
    while (f.prefix[i] != 0 && i < n && text[i] == f.prefix[i]) ++i;
    if (f.prefix[i] != 0) continue;
    if (f.first != 0) {
      if (i >= n || text[i] < f.first || text[i] > f.last) continue;
      ++i;
    }
    if (f.decimals != 0) {
      if (i >= n || text[i] < '0' || text[i] > f.decimals) continue;
      ++i;
    }
    aiLength = i;
    return &f;
  }
  return nullptr;
}

bool IsGs1ElementStrings(const char* text, unsigned n, char separator) {
  auto ends = [separator](char c) { return c == kGs || (separator != 0 && c == separator); };
  if (n == 0) return false;
  unsigned i = 0;
  while (i < n) {
    unsigned aiLength = 0;
    const Gs1AiFormat* f = FindGs1Ai(text + i, n - i, aiLength);
    if (f == nullptr) return false;
    i += aiLength;
    const bool fixed = f->min == f->max;
    unsigned end = i;
    while (end < n && !ends(text[end]) && (!fixed || end - i < f->max)) ++end;
    if (end - i < f->min || !DataFits(*f, text + i, end - i)) return false;
    i = end;
    // A separator ends a field (and nothing at the very end); a field of fixed length may run into
    // the next identifier.
    if (i < n && ends(text[i]) && ++i == n) return false;
  }
  return true;
}

}  // namespace DEC2DZarn
