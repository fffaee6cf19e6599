// The format templates of the OCR G2 slots: one template character per text character.
//   '0' digit, 'A' upper-case letter, 'N' either, 'I' anything but an upper-case letter,
//   'L' anything but a digit, 'S' neither, '?' anything, '\' takes the next template character
//   literally, any other character itself.
// Templates are settings texts (a count and 32-bit codes, the low byte used).
#pragma once

#include <cstdint>

#include "core/containers.h"

namespace DEC2DZarn {

namespace document_format {

inline bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One template character against one text character.
inline bool Matches(char t, char c) {
  switch (t) {
    case '0': return IsDigit(c);
    case 'A': return IsUpper(c);
    case 'N': return IsDigit(c) || IsUpper(c);
    case 'I': return !IsUpper(c);
    case 'L': return !IsDigit(c);
    case 'S': return !IsDigit(c) && !IsUpper(c);
    case '?': return true;
    default: return c == t;
  }
}

// True when the text matches the template exactly: every template character satisfied in order
// and both ending together.
inline bool CheckFormatPart(const std::uint32_t* codes, unsigned count, const char* text, unsigned length) {
  unsigned j = 0;
  for (unsigned i = 0; i < count; ++i) {
    char t = static_cast<char>(codes[i] & 0xFF);
    bool literal = false;
    if (t == '\\') {
      if (++i >= count) return false;  // a lone escape at the end matches nothing
      t = static_cast<char>(codes[i] & 0xFF);
      literal = true;
    }
    if (j >= length) return false;
    const char c = text[j++];
    if (literal ? c != t : !Matches(t, c)) return false;
  }
  return j == length;
}

template <class Template>
bool CheckFormatPart(const Template& format, const StackInterface<char>& text) {
  const unsigned count = format.count < sizeof format.codes / sizeof format.codes[0]
                             ? format.count
                             : static_cast<unsigned>(sizeof format.codes / sizeof format.codes[0]);
  return CheckFormatPart(format.codes, count, text.first, text.Count());
}

// True when any template of the list matches; an empty list matches nothing.
template <class TemplateList>
bool CheckFormat(const TemplateList& list, const StackInterface<char>& text) {
  const unsigned capacity = static_cast<unsigned>(sizeof list.elements / sizeof list.elements[0]);
  const unsigned count = list.count < capacity ? list.count : capacity;
  for (unsigned i = 0; i < count; ++i) {
    if (CheckFormatPart(list.elements[i], text)) return true;
  }
  return false;
}

// The date slots need five characters before a date is looked for.
inline bool DateSlotTextLongEnough(const StackInterface<char>& text) { return text.Count() >= 5; }

}  // namespace document_format

}  // namespace DEC2DZarn
