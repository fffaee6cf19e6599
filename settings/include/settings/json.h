// The settings' own JSON dialect: streaming, allocation-free, integers only (wrapping in 64 bits),
// strings with "\x" byte escapes and marked "\u" codes, "/"-separated key paths.
#pragma once

#include "settings/streams.h"

namespace zarn_configuration {
namespace json {

enum TokenType {
  kInvalid = 0,
  kString = 1,
  kNumber = 2,
  kTrue = 3,
  kFalse = 4,
  kNull = 5,
  kBeginObject = 6,
  kEndObject = 7,
  kBeginArray = 8,
  kEndArray = 9,
  kNameSeparator = 10,
  kValueSeparator = 11,
};

// One scratch buffer for path segments and strings read only to be checked or skipped; it makes
// JSON reading non-reentrant.
constexpr unsigned capacity = 1024;
extern char buffer[capacity];

// Deepest nesting of arrays and objects that skipping an unknown value follows.
constexpr unsigned kMaxSkipDepth = 64;

// A "\u" escape read into a text is stored with this mark in bits 16-31.
constexpr unsigned kMarkedCode = 0x00750000u;

TokenType ReadTokenType(PeekTakeInputStream& in);
bool Read(PeekTakeInputStream& in, TokenType type);
bool Read(PeekTakeInputStream& in, bool& value);
bool ReadNumber(PeekTakeInputStream& in, long long& value);
bool ReadCString(PeekTakeInputStream& in, char* text, unsigned size);
bool Read(PeekTakeInputStream& in, unsigned int* codes, unsigned capacity, unsigned int& count);
bool ReadPath(PeekTakeInputStream& in, char* segment, unsigned size);
bool ComparePath(char const* segment, char const* key);
char const* NextPath(char const* path);
// Skips one well-formed value of any kind; object keys must be single non-empty segments.
bool SkipValue(PeekTakeInputStream& in, unsigned depth = 0);

bool Write(OutputStream& out, TokenType type);
bool Write(OutputStream& out, bool value);
bool WriteNumber(OutputStream& out, long long value);
bool WriteNumberPart(OutputStream& out, unsigned long long value);
bool WriteString(OutputStream& out, unsigned int const* codes, unsigned count);
bool WriteString(OutputStream& out, char const* text);

}  // namespace json
}  // namespace zarn_configuration
