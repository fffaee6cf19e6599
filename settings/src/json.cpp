/*
 * Reads and writes a JSON dialect character by character, straight from and to streams, without
 * building a tree. ReadTokenType names the next token from its first character and leaves it
 * unread; the readers call it first, so a caller can look ahead, choose and then read. A reader
 * that returns false may have taken part of its token, and nothing is put back. Byte strings and
 * wide code strings share one walk for reading and one escape writer.
 */
#include "settings/json.h"

namespace zarn_configuration {
namespace json {

// Scratch text for Read(in, kString) and for the keys SkipValue checks. Each such read overwrites
// it, so its text must be used before reading on.
char buffer[capacity];

namespace {

bool IsWhiteSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Takes digits hexadecimal digits; false at anything else.
bool ReadHex(PeekTakeInputStream& in, int digits, unsigned& value) {
  // The digits "2F" give 2 * 16 + 15 = 47. After false, value holds only the digits read so far.
  value = 0;
  for (int i = 0; i < digits; ++i) {
    char c;
    if (!in.Take(c)) return false;
    int v = HexValue(c);
    if (v < 0) return false;
    value = value * 16 + static_cast<unsigned>(v);
  }
  return true;
}

bool Expect(PeekTakeInputStream& in, char const* letters) {
  for (; *letters != 0; ++letters) {
    char c;
    if (!in.Take(c) || c != *letters) return false;
  }
  return true;
}

// The escape after a backslash. For a byte target the "\u" code becomes "?"; wide keeps it marked.
bool ReadEscape(PeekTakeInputStream& in, bool wide, unsigned& code) {
  char c;
  if (!in.Take(c)) return false;
  switch (c) {
    case '"': case '/': case '\\': code = static_cast<unsigned char>(c); return true;
    case 'b': code = 0x08; return true;
    case 'f': code = 0x0C; return true;
    case 'n': code = 0x0A; return true;
    case 'r': code = 0x0D; return true;
    case 't': code = 0x09; return true;
    case 'x': return ReadHex(in, 2, code);
    case 'u':
      if (!ReadHex(in, 4, code)) return false;
      code = wide ? (kMarkedCode | code) : '?';
      return true;
    default: return false;  // no such escape: refused rather than stored undefined
  }
}

// The shared string walk: store(code) is called per character and may refuse.
template <class Store>
bool ReadStringWith(PeekTakeInputStream& in, bool wide, Store store) {
  if (ReadTokenType(in) != kString) return false;
  char c;
  // ReadTokenType has only peeked, so this takes the opening quote.
  in.Take(c);
  for (;;) {
    if (!in.Take(c)) return false;
    if (c == '"') return true;
    unsigned code;
    if (c == '\\') {
      if (!ReadEscape(in, wide, code)) return false;
    } else {
      // Wide codes are sign-extended: the raw byte 0xE9 is stored as 0xFFFFFFE9, while a byte
      // target gets 0xE9.
      code = wide ? static_cast<unsigned>(static_cast<int>(static_cast<signed char>(c))) : static_cast<unsigned char>(c);
    }
    if (!store(code)) return false;
  }
}

bool WriteEscaped(OutputStream& out, unsigned code, bool wide) {
  switch (code) {
    case 0x08: return out.Write("\\b");
    case 0x09: return out.Write("\\t");
    case 0x0A: return out.Write("\\n");
    case 0x0C: return out.Write("\\f");
    case 0x0D: return out.Write("\\r");
    case 0x22: return out.Write("\\\"");
    case 0x2F: return out.Write("\\/");
    case 0x5C: return out.Write("\\\\");
    default: break;
  }
  static char const kHex[] = "0123456789ABCDEF";
  // Quote, slash and backslash lie in this range too, but the switch has already written them
  // escaped.
  if (code >= 0x20 && code <= 0x7E) return out.Write(static_cast<char>(code));
  if (wide && (code >> 16) == (kMarkedCode >> 16)) {
    char text[] = {'\\', 'u', kHex[(code >> 12) & 15], kHex[(code >> 8) & 15], kHex[(code >> 4) & 15], kHex[code & 15], 0};
    return out.Write(text);
  }
  char text[] = {'\\', 'x', kHex[(code >> 4) & 15], kHex[code & 15], 0};
  return out.Write(text);
}

}  // namespace

// White space is taken, the token itself is not. One character decides: "txt" is reported as
// kTrue, and only the reader that follows checks the whole word. End of input gives kInvalid, like
// an unknown character.
TokenType ReadTokenType(PeekTakeInputStream& in) {
  char c;
  for (;;) {
    if (!in.Peek(c)) return kInvalid;
    if (!IsWhiteSpace(c)) break;
    in.Take(c);
  }
  switch (c) {
    case '"': return kString;
    case 't': return kTrue;
    case 'f': return kFalse;
    case 'n': return kNull;
    case '{': return kBeginObject;
    case '}': return kEndObject;
    case '[': return kBeginArray;
    case ']': return kEndArray;
    case ':': return kNameSeparator;
    case ',': return kValueSeparator;
    default: return (c == '-' || (c >= '0' && c <= '9')) ? kNumber : kInvalid;
  }
}

bool Read(PeekTakeInputStream& in, TokenType type) {
  // kInvalid is refused first because ReadTokenType also returns it at the end of input, where it
  // would count as a match.
  if (type == kInvalid || ReadTokenType(in) != type) return false;
  char c;
  switch (type) {
    case kString: return ReadCString(in, buffer, capacity);
    case kNumber: {
      long long ignored;
      return ReadNumber(in, ignored);
    }
    case kTrue:
    case kFalse: {
      bool ignored;
      return Read(in, ignored);
    }
    case kNull: return in.Take(c) && Expect(in, "ull");
    default: return in.Take(c);
  }
}

bool Read(PeekTakeInputStream& in, bool& value) {
  TokenType type = ReadTokenType(in);
  char c;
  if (type == kTrue) {
    in.Take(c);
    if (!Expect(in, "rue")) return false;
    value = true;
    return true;
  }
  if (type == kFalse) {
    in.Take(c);
    if (!Expect(in, "alse")) return false;
    value = false;
    return true;
  }
  return false;
}

// Reading stops at the first character that is no digit: "12e3" yields 12 and leaves "e3" unread.
// A lone "-" fails. value is set only on success.
bool ReadNumber(PeekTakeInputStream& in, long long& value) {
  if (ReadTokenType(in) != kNumber) return false;
  char c;
  bool negative = false;
  if (in.Peek(c) && c == '-') {
    negative = true;
    in.Take(c);
  }
  unsigned long long number = 0;  // wraps silently in 64 bits
  unsigned digits = 0;
  // A failing Peek leaves c as it was, so more tells whether c is a fresh character; without it
  // the last digit would keep the loop running past the end.
  bool more = in.Peek(c);
  while (more && c >= '0' && c <= '9') {
    in.Take(c);
    number = number * 10 + static_cast<unsigned>(c - '0');
    ++digits;
    more = in.Peek(c);
  }
  if (more && c == '.') return false;  // no fractions in this dialect
  if (digits == 0) return false;
  if (more && c == '\r') in.Take(c);
  // Negating in unsigned arithmetic avoids signed overflow, so -9223372036854775808 can be read as
  // well.
  value = static_cast<long long>(negative ? 0 - number : number);
  return true;
}

bool ReadCString(PeekTakeInputStream& in, char* text, unsigned size) {
  if (size == 0) return false;
  unsigned n = 0;
  bool ok = ReadStringWith(in, false, [&](unsigned code) {
    // One place stays free for the terminator: with size 4, three characters fit and a fourth ends
    // the read with false, leaving the first three in text.
    if (n + 1 >= size) return false;
    text[n++] = static_cast<char>(code);
    return true;
  });
  text[n] = 0;
  return ok;
}

// Unlike ReadCString this adds no terminator, so all capacity places can be filled and count alone
// gives the length.
bool Read(PeekTakeInputStream& in, unsigned int* codes, unsigned capacity, unsigned int& count) {
  count = 0;
  return ReadStringWith(in, true, [&](unsigned code) {
    if (count >= capacity) return false;
    codes[count++] = code;
    return true;
  });
}

// Takes one segment per call. From a/b" the calls give "a", "b" and then "", because the slash is
// taken but the quote stays unread. An empty segment is thus a success; false means the segment
// did not fit, and it then has no terminator.
bool ReadPath(PeekTakeInputStream& in, char* segment, unsigned size) {
  if (size == 0) return false;
  unsigned n = 0;
  for (;;) {
    char c;
    if (!in.Peek(c) || c == '"' || c == 0) break;
    if (c == '/') {
      in.Take(c);
      break;
    }
    if (n + 1 >= size) return false;
    in.Take(c);
    segment[n++] = c;
  }
  segment[n] = 0;
  return true;
}

// Compares only the first segment of a longer path: "ab/cd" matches the key "ab", while "abc" and
// "a" do not.
bool ComparePath(char const* segment, char const* key) {
  if (segment[0] == '/') return key[0] == 0;
  for (; *segment != '/' && *segment != '"' && *segment != 0; ++segment, ++key) {
    if (*segment != *key) return false;
  }
  return *key == 0;
}

char const* NextPath(char const* path) {
  while (*path != 0 && *path != '/') ++path;
  // On the last segment this is the terminator, and further calls from there stay put.
  return *path == '/' ? path + 1 : path;
}

bool SkipValue(PeekTakeInputStream& in, unsigned depth) {
  TokenType type = ReadTokenType(in);
  if (type != kBeginArray && type != kBeginObject) {
    // The range test leans on the order of the enum: a type placed between kString and kNull
    // counts as a plain value that Read can take.
    return type >= kString && type <= kNull && Read(in, type);
  }
  // Each nested container is one more recursion, so the limit bounds the stack use.
  if (depth >= kMaxSkipDepth) return false;
  bool object = type == kBeginObject;
  TokenType end = object ? kEndObject : kEndArray;
  Read(in, type);
  if (ReadTokenType(in) == end) return Read(in, end);
  for (;;) {
    if (object) {
      // The key must be checked before the recursion below, which can overwrite buffer. A slash is
      // refused because it separates the segments of a path.
      if (!ReadCString(in, buffer, capacity) || buffer[0] == 0) return false;
      for (char const* p = buffer; *p != 0; ++p) {
        if (*p == '/') return false;
      }
      if (!Read(in, kNameSeparator)) return false;
    }
    if (!SkipValue(in, depth + 1)) return false;
    // Without a comma the container must close here. After a comma another member must follow, so
    // {"a":1,} fails.
    if (ReadTokenType(in) != kValueSeparator) return Read(in, end);
    Read(in, kValueSeparator);
  }
}

// The result tells only whether type has a fixed text; a failing stream does not change it.
bool Write(OutputStream& out, TokenType type) {
  switch (type) {
    case kTrue: out.Write("true"); return true;
    case kFalse: out.Write("false"); return true;
    case kNull: out.Write("null"); return true;
    case kBeginObject: out.Write('{'); return true;
    case kEndObject: out.Write('}'); return true;
    case kBeginArray: out.Write('['); return true;
    case kEndArray: out.Write(']'); return true;
    case kNameSeparator: out.Write(':'); return true;
    case kValueSeparator: out.Write(','); return true;
    default: return false;
  }
}

bool Write(OutputStream& out, bool value) { return Write(out, value ? kTrue : kFalse); }

bool WriteNumber(OutputStream& out, long long value) {
  unsigned long long magnitude = static_cast<unsigned long long>(value);
  if (value < 0) {
    out.Write('-');
    // For -5 the unsigned value is 2^64 - 5, and 0 minus that gives 5. The smallest long long
    // works too, where -value would overflow.
    magnitude = 0 - magnitude;
  }
  return WriteNumberPart(out, magnitude);
}

bool WriteNumberPart(OutputStream& out, unsigned long long value) {
  // The leading digits go out first: 507 recurses with 50, that with 5, and the digits follow as
  // 5, 0, 7. A 64-bit value has at most 20 digits, which bounds the depth.
  if (value >= 10) WriteNumberPart(out, value / 10);
  out.Write(static_cast<char>('0' + value % 10));
  return true;
}

bool WriteString(OutputStream& out, unsigned int const* codes, unsigned count) {
  out.Write('"');
  // count sets the length, so a zero code is written as \x00 instead of ending the text.
  for (unsigned i = 0; i < count; ++i) WriteEscaped(out, codes[i], true);
  out.Write('"');
  return true;
}

bool WriteString(OutputStream& out, char const* text) {
  out.Write('"');
  for (; *text != 0; ++text) WriteEscaped(out, static_cast<unsigned char>(*text), false);
  out.Write('"');
  return true;
}

}  // namespace json
}  // namespace zarn_configuration
