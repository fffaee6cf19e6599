// The settings' JSON dialect read straight from outside bytes. The first byte picks the reader;
// what a reader accepts is written back and must read again to the same value.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "settings/json.h"

namespace {

namespace json = zarn_configuration::json;
using zarn_configuration::PeekTakeInputStream;

// A byte of 0x80 or above reads as its value widened with its sign when it stands raw in a string,
// and as its plain value from "\x"; the writer writes both as "\x". They are one character.
unsigned Character(unsigned code) { return code >= 0xFFFFFF80u ? code & 0xFFu : code; }

// Text values: at most `capacity` 32-bit codes.
void Text(fuzz::Input& input, unsigned capacity) {
  PeekTakeInputStream in(input);
  std::vector<unsigned> codes(capacity + 1, 0xDEADBEEFu);
  unsigned count = 0;
  const bool ok = json::Read(in, codes.data(), capacity, count);
  FUZZ_CHECK(count <= capacity, "text reader stored past its capacity");
  FUZZ_CHECK(codes[capacity] == 0xDEADBEEFu, "text reader wrote past its capacity");
  if (!ok) return;
  fuzz::Output written;
  json::WriteString(written, codes.data(), count);
  fuzz::Input again(written.text);
  PeekTakeInputStream in2(again);
  std::vector<unsigned> back(capacity + 1, 0);
  unsigned count2 = 0;
  FUZZ_CHECK(json::Read(in2, back.data(), capacity, count2), "written text does not read: " + written.text);
  bool same = count2 == count;
  for (unsigned i = 0; same && i < count; ++i) same = Character(codes[i]) == Character(back[i]);
  FUZZ_CHECK(same, "text changed by write and read: " + written.text);
}

// Byte strings into a buffer of `size` bytes.
void Bytes(fuzz::Input& input, unsigned size) {
  PeekTakeInputStream in(input);
  std::vector<char> text(size + 1, '\x5A');
  unsigned length = 0;
  const bool ok = json::ReadCString(in, text.data(), size, length);
  FUZZ_CHECK(text[size] == '\x5A', "string reader wrote past its buffer");
  if (!ok) return;
  FUZZ_CHECK(length < size && text[length] == 0, "string reader left no terminator");
  if (std::memchr(text.data(), 0, length) != nullptr) return;  // "\x00" inside: not a C string
  fuzz::Output written;
  json::WriteString(written, text.data());
  fuzz::Input again(written.text);
  PeekTakeInputStream in2(again);
  std::vector<char> back(size + 1, 0);
  unsigned length2 = 0;
  FUZZ_CHECK(json::ReadCString(in2, back.data(), size, length2), "written string does not read: " + written.text);
  FUZZ_CHECK(length2 == length && std::memcmp(text.data(), back.data(), length) == 0,
             "string changed by write and read: " + written.text);
}

void Number(fuzz::Input& input) {
  PeekTakeInputStream in(input);
  long long value = 0;
  if (!json::ReadNumber(in, value)) return;
  fuzz::Output written;
  json::WriteNumber(written, value);
  fuzz::Input again(written.text);
  PeekTakeInputStream in2(again);
  long long back = 0;
  FUZZ_CHECK(json::ReadNumber(in2, back) && back == value, "number changed by write and read: " + written.text);
}

// Any value skipped, then the tokens behind it until the input ends or a token is refused.
void Skip(fuzz::Input& input) {
  PeekTakeInputStream in(input);
  while (json::SkipValue(in)) {
    const json::TokenType next = json::ReadTokenType(in);
    if (next == json::kInvalid || !json::Read(in, next)) break;
  }
}

void Paths(fuzz::Input& input) {
  PeekTakeInputStream in(input);
  char segment[64];
  for (int i = 0; i < 32 && json::ReadPath(in, segment, sizeof segment); ++i) {
    FUZZ_CHECK(std::memchr(segment, 0, sizeof segment) != nullptr, "path segment without terminator");
    json::ComparePath(segment, "read");
    json::NextPath(segment);
  }
}

// A whole settings object read into the tree of a fresh library, as "set" and a bank line do.
void Tree(fuzz::Input& input, bool skipUnknown) {
  fuzz::Settings& settings = fuzz::Settings::Fresh();
  PeekTakeInputStream in(input);
  zarn_configuration::CommandSystem& system = settings.System();
  const bool read = settings.Tree().Read(in, skipUnknown ? zarn_configuration::kReadSkipUnknown : 0);
  // Both entries refuse a read that leaves a bank number no bank has (the record opens with it).
  unsigned bank = 0;
  std::memcpy(&bank, system.CurrentImage(), sizeof bank);
  const bool ok = read && bank < zarn_configuration::ConfigurationManager::kBanks;
  if (ok) {
    system.Commit();  // refused or overflowed: rolled back
  } else {
    system.Backups().Restore();
    system.ClearPending();
    system.Backups().Clear();
  }
  fuzz::CheckSaveLoadRoundTrip(settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned selector = data[0];
  fuzz::Input input(data + 1, size - 1);
  switch (selector % 8) {
    case 0: Text(input, 1 + (selector >> 3)); break;
    case 1: Text(input, selector < 128 ? 512 : 8192); break;
    case 2: Bytes(input, 1 + (selector >> 3)); break;
    case 3: Bytes(input, json::capacity); break;
    case 4: Number(input); break;
    case 5: Skip(input); break;
    case 6: Paths(input); break;
    default: Tree(input, selector >= 128); break;
  }
  return 0;
}
