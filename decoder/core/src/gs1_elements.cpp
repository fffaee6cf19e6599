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

bool Fixed(const Gs1AiField& f) { return (f.format & 8) != 0; }

unsigned PrefixLength(const Gs1Ai& ai) {
  unsigned k = 0;
  while (k < sizeof ai.prefix && ai.prefix[k] != 0) ++k;
  return k;
}

// A field of fixed length is held to its kind; one of variable length, which encoders fill freely
// (a price with its currency's letters, a lot with a space), is not.
bool FixedFieldFits(const Gs1AiField& f, const char* data) {
  for (unsigned i = 0; i < f.length; ++i) {
    if (f.format == Gs1AiField::kFixedCharacters ? !IsGs1Character(data[i]) : !IsDigit(data[i])) return false;
  }
  if (f.format != Gs1AiField::kDate) return true;
  const unsigned month = TwoDigits(data + 2), day = TwoDigits(data + 4);
  return month >= 1 && month <= 12 && day <= 31;
}

}  // namespace

const Gs1Ai* FindGs1Ai(const char* text, unsigned n, unsigned& aiLength) {
  unsigned count = 0;
  const Gs1Ai* table = Gs1AiTable(count);
  for (unsigned k = 0; k < count; ++k) {
    const Gs1Ai& ai = table[k];
    unsigned i = 0;
    while (i < sizeof ai.prefix && ai.prefix[i] != 0 && i < n && text[i] == ai.prefix[i]) ++i;
    if (i < sizeof ai.prefix && ai.prefix[i] != 0) continue;
    if (ai.first != 0) {
      if (i >= n || text[i] < ai.first || text[i] > ai.last) continue;
      ++i;
    }
    aiLength = i;
    return &ai;
  }
  return nullptr;
}

unsigned Gs1AiFamilyLength(const char* text, unsigned n) {
  if (n < 2 || !IsDigit(text[0]) || !IsDigit(text[1])) return 0;
  unsigned count = 0;
  const Gs1Ai* table = Gs1AiTable(count);
  for (unsigned k = 0; k < count; ++k) {
    const Gs1Ai& ai = table[k];
    const unsigned prefix = PrefixLength(ai);
    // The identifier's first two digits: from its prefix, or a run's last digit second.
    const bool match = prefix >= 2 ? ai.prefix[0] == text[0] && ai.prefix[1] == text[1]
                                    : ai.prefix[0] == text[0] && text[1] >= ai.first && text[1] <= ai.last;
    if (!match) continue;
    unsigned length = prefix + (ai.first != 0 ? 1u : 0u);
    for (const Gs1AiField& f : ai.fields) length += f.format == Gs1AiField::kPointDigit ? f.length : 0u;
    return length;
  }
  return 0;
}

Gs1Elements CheckGs1ElementStrings(const char* text, unsigned n, char separator) {
  auto ends = [separator](char c) { return c == kGs || (separator != 0 && c == separator); };
  constexpr Gs1Elements kNone = Gs1Elements::kNone;
  if (n == 0) return kNone;
  bool unknown = false;
  unsigned i = 0;
  while (i < n) {
    unsigned aiLength = 0;
    const Gs1Ai* ai = FindGs1Ai(text + i, n - i, aiLength);
    if (ai == nullptr) {
      // An identifier the table lacks: its family's digits, then data up to a separator or the end.
      const unsigned length = Gs1AiFamilyLength(text + i, n - i);
      if (length == 0 || n - i <= length) return kNone;
      for (unsigned k = 0; k < length; ++k) {
        if (!IsDigit(text[i + k])) return kNone;
      }
      i += length;
      if (ends(text[i])) return kNone;
      while (i < n && !ends(text[i])) ++i;
      unknown = true;
    } else {
      i += aiLength;
      // Leading fixed fields, a field of variable length up to a separator or the end, then fixed
      // fields taken from that span's end.
      unsigned f = 0;
      bool variable = false;
      for (; f < 4 && ai->fields[f].length != 0; ++f) {
        const Gs1AiField& field = ai->fields[f];
        if (!Fixed(field) && field.format != Gs1AiField::kPointDigit) {
          variable = true;
          break;
        }
        if (n - i < field.length) return kNone;
        for (unsigned k = 0; k < field.length; ++k) {
          if (ends(text[i + k])) return kNone;
        }
        if (field.format == Gs1AiField::kPointDigit ? !IsDigit(text[i]) : !FixedFieldFits(field, text + i)) {
          return kNone;
        }
        i += field.length;
      }
      if (variable) {
        unsigned end = i;
        while (end < n && !ends(text[end])) ++end;
        unsigned tail = end;
        for (unsigned g = 3; g > f; --g) {
          const Gs1AiField& field = ai->fields[g];
          if (field.length == 0) continue;
          if (tail - i < field.length) return kNone;
          tail -= field.length;
          if (!FixedFieldFits(field, text + tail)) return kNone;
        }
        // Printed symbols carry longer fields than GS1 allows (a price of 54 digits): not a misread.
        if (tail - i < (ai->optionalTail ? 0u : 1u)) return kNone;
        i = end;
      }
    }
    // A separator ends a field (and nothing at the very end); a field of fixed length may run into
    // the next identifier.
    if (i < n && ends(text[i]) && ++i == n) return kNone;
  }
  return unknown ? Gs1Elements::kWithUnknown : Gs1Elements::kKnown;
}

}  // namespace DEC2DZarn
