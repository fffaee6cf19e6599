/*
 * Turns the text in data into a JSON object within the same buffer, adding the characters as read,
 * their corner points and their match rates. Start first adds up the length of the result with
 * EscapedLength and NumLength, then moves the text up in place and appends the rest without
 * further room checks. The length methods must therefore agree byte for byte with PutEscaped and
 * PushNumToDataStack, and a change to one side needs the same change on the other.
 */
#include "ocr/ocr_json.h"

namespace DEC2DZarn {

namespace {

constexpr char kOutputData[] = "{\"output_data\" :\"";
constexpr char kReadData[] = "\",\"read_data\" :\"";
constexpr char kRegion[] = "\",\"ocr_region\" :[";
constexpr char kRate[] = "],\"ocr_match_rate\" :[";
constexpr char kEnd[] = "]}";

constexpr unsigned Length(const char* s) {
  unsigned n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

constexpr unsigned kOutputDataLength = Length(kOutputData);  // 17
constexpr unsigned kReadDataLength = Length(kReadData);      // 16
constexpr unsigned kRegionLength = Length(kRegion);          // 17
constexpr unsigned kRateLength = Length(kRate);              // 21
constexpr unsigned kEndLength = Length(kEnd);                // 2

const char kHex[] = "0123456789abcdef";

// Writes c as it stands inside a JSON string; the caller has checked the room.
char* PutEscaped(char* out, char c) {
  const auto b = static_cast<unsigned char>(c);
  if (c == '"' || c == '\\') {
    *out++ = '\\';
    *out++ = c;
  } else if (b < 0x20) {
    *out++ = '\\';
    *out++ = 'u';
    *out++ = '0';
    *out++ = '0';
    *out++ = kHex[b >> 4];
    *out++ = kHex[b & 15];
  } else {
    *out++ = c;
  }
  return out;
}

void PushText(StackInterface<char>& data, const char* s) {
  while (*s != '\0') data.PushUnguarded(*s++);
}

void PushEscaped(StackInterface<char>& data, char c) {
  char buffer[6];
  const char* end = PutEscaped(buffer, c);
  for (const char* p = buffer; p != end; ++p) data.PushUnguarded(*p);
}

}  // namespace

std::int32_t SetJSONFormatSubroutine::MatchRate(std::int32_t correlation) {
  // The division truncates: 52428 gives 80 and 45874 gives 69.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(correlation) * 100 / 65535);
}

unsigned SetJSONFormatSubroutine::EscapedLength(char c) {
  if (c == '"' || c == '\\') return 2;
  return static_cast<unsigned char>(c) < 0x20 ? 6 : 1;
}

unsigned SetJSONFormatSubroutine::NumLength(std::int32_t value) {
  // Widened before the sign changes, since the lowest 32-bit value has no positive counterpart in
  // 32 bits.
  const std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
  const unsigned digits = magnitude >= 1000 ? 4 : magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
  return digits + (value < 0 ? 1 : 0);
}

bool SetJSONFormatSubroutine::PushNumToDataStack(std::int32_t value, StackInterface<char>& data) const {
  // Corners lie inside the image in practice; a negative one still gets a sign rather than a
  // byte below '0'.
  std::int64_t magnitude = value;
  if (value < 0) {
    if (!data.Push('-')) return false;
    magnitude = -magnitude;
  }
  // The divisor starts at the leading digit: 250 starts at 100 and gives 2, 5, 0. Zero starts at 1
  // and still gives one digit.
  std::int64_t divisor = magnitude >= 1000 ? 1000 : magnitude >= 100 ? 100 : magnitude >= 10 ? 10 : 1;
  for (; divisor > 0; divisor /= 10) {
    if (!data.Push(static_cast<char>('0' + (magnitude / divisor) % 10))) return false;
  }
  return true;
}

bool SetJSONFormatSubroutine::Start(const StackInterface<CharacterOptionalData>& characters,
                                    StackInterface<char>& data) const {
  const unsigned capacity = data.Capacity();
  const unsigned m = data.Count();
  const unsigned n = characters.Count();

  // Every length is counted as written, escapes included, so that each room check holds for the
  // bytes that follow it and nothing is written unless the whole object fits.
  std::uint64_t text = 0;
  for (unsigned i = 0; i < m; ++i) text += EscapedLength(data[i]);
  std::uint64_t chars = 0;
  for (unsigned k = 0; k < n; ++k) chars += EscapedLength(characters[k].character);
  if (text + chars + 83 >= capacity) return false;

  std::uint64_t length = kOutputDataLength + text + kReadDataLength + chars + kRegionLength;
  for (unsigned k = 0; k < n; ++k) {
    // The 3 stands for the brackets and the comma of a point.
    for (const Point& p : characters[k].corners) length += 3 + NumLength(p.x) + NumLength(p.y);
  }
  if (n > 0) length += 4 * static_cast<std::uint64_t>(n) - 1;  // commas between points
  if (length + 25 >= capacity) return false;
  length += kRateLength;
  for (unsigned k = 0; k < n; ++k) length += NumLength(MatchRate(characters[k].correlation));
  if (n > 0) length += n - 1;
  if (length + 2 >= capacity) return false;
  length += kEndLength;
  // Text A, one character A, one-digit coordinates and rate 80 give 17 + 1 + 16 + 1 + 17 + 4*5 + 3
  // + 21 + 2 + 2 = 100; the test before this one already wants more capacity than that.
  if (length > capacity) return false;

  // The text moves up in place, from its end, as it is escaped; the head goes in front of it.
  const unsigned head = kOutputDataLength;
  const std::uint64_t textEnd = head + text;
  char* base = data.first;
  std::uint64_t write = textEnd;
  // Going from the last byte, each one lands at least 17 places above its source, so no unread
  // byte is overwritten. For a"b, 4 bytes when escaped, textEnd is 21: b goes to 20, the escaped
  // quote to 18 and 19, and a to 17.
  for (unsigned i = m; i-- > 0;) {
    char buffer[6];
    const char* end = PutEscaped(buffer, base[i]);
    const auto size = static_cast<unsigned>(end - buffer);
    write -= size;
    for (unsigned j = 0; j < size; ++j) base[write + j] = buffer[j];
  }
  for (unsigned i = 0; i < head; ++i) base[i] = kOutputData[i];
  // Clear and the Advance calls bring the count in line with the bytes written through base, so
  // that the pushes go on behind them.
  data.Clear();
  for (std::uint64_t i = 0; i < textEnd; ++i) data.Advance();

  PushText(data, kReadData);
  for (unsigned k = 0; k < n; ++k) PushEscaped(data, characters[k].character);
  PushText(data, kRegion);
  for (unsigned k = 0; k < n; ++k) {
    for (unsigned l = 0; l < 4; ++l) {
      data.PushUnguarded('[');
      // The result can be ignored, as the length tests have already counted these digits.
      PushNumToDataStack(characters[k].corners[l].x, data);
      data.PushUnguarded(',');
      PushNumToDataStack(characters[k].corners[l].y, data);
      data.PushUnguarded(']');
      if (k + 1 < n || l < 3) data.PushUnguarded(',');
    }
  }
  PushText(data, kRate);
  for (unsigned k = 0; k < n; ++k) {
    PushNumToDataStack(MatchRate(characters[k].correlation), data);
    if (k + 1 < n) data.PushUnguarded(',');
  }
  PushText(data, kEnd);
  return true;
}

}  // namespace DEC2DZarn
