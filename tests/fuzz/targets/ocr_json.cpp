// The OCR JSON writer on arbitrary character records and texts into small data stacks: either the
// whole object, which parses and gives back the text and the characters, or false with the text
// untouched. Byte 0 sets the stack's room, byte 1 the text length, then the text, then the records.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "ocr/ocr_json.h"

namespace {

using namespace DEC2DZarn;

std::int32_t Word(const std::uint8_t*& p, const std::uint8_t* end) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | (p < end ? *p++ : 0u);
  return static_cast<std::int32_t>(v);
}

void Fail(int line) {
  std::fprintf(stderr, "ocr_json: check at line %d failed\n", line);
  std::abort();
}
#define CHECK(ok) \
  if (!(ok)) Fail(__LINE__)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t* p = data;
  const std::uint8_t* end = data + size;
  const unsigned capacity = 1u + static_cast<unsigned>(*p++) * 2u;
  unsigned textLength = *p++;
  if (textLength > capacity) textLength = capacity;
  if (textLength > static_cast<unsigned>(end - p)) textLength = static_cast<unsigned>(end - p);
  const std::string text(reinterpret_cast<const char*>(p), textLength);
  p += textLength;

  std::vector<CharacterOptionalData> records;
  while (p < end && records.size() < 64) {
    CharacterOptionalData r{};
    r.character = static_cast<char>(*p++);
    r.correlation = Word(p, end) & 0xFFFF;
    for (Point& corner : r.corners) {
      // Mostly small coordinates, now and then a negative or four-digit one. From 10,000 on a
      // number keeps only its last four digits ("0017"), which is no JSON number: corners never
      // lie that far out, and the unit test pins that rule instead.
      corner.x = Word(p, end);
      corner.y = Word(p, end);
      corner.x = (corner.x & 0x10000) == 0 ? corner.x & 0x3FF : corner.x % 10000;
      corner.y = (corner.y & 0x10000) == 0 ? corner.y & 0x3FF : corner.y % 10000;
    }
    records.push_back(r);
  }

  // Guard bytes past the stack show any write beyond it.
  std::vector<char> storage(capacity + 8, '\x5a');
  auto stack = StackInterface<char>::Over(storage.data(), capacity);
  for (char c : text) stack.Push(c);
  std::vector<CharacterOptionalData> recordStorage(records.size() + 1);
  auto recordStack = StackInterface<CharacterOptionalData>::Over(recordStorage.data(),
                                                                 static_cast<unsigned>(recordStorage.size()));
  for (const auto& r : records) recordStack.Push(r);

  const bool ok = SetJSONFormatSubroutine().Start(recordStack, stack);
  for (unsigned i = capacity; i < storage.size(); ++i) CHECK(storage[i] == '\x5a');
  const std::string out(storage.data(), stack.Count());
  if (!ok) {
    CHECK(out == text);
    return 0;
  }
  rapidjson::Document doc;
  if (doc.Parse(out.c_str(), out.size()).HasParseError()) {
    std::fprintf(stderr, "ocr_json: no JSON: %s\n", out.c_str());
    Fail(__LINE__);
  }
  CHECK(doc.IsObject() && doc.MemberCount() == 4);
  const auto& output = doc["output_data"];
  CHECK(output.IsString() && std::string(output.GetString(), output.GetStringLength()) == text);
  const auto& read = doc["read_data"];
  CHECK(read.IsString() && read.GetStringLength() == records.size());
  for (std::size_t k = 0; k < records.size(); ++k) CHECK(read.GetString()[k] == records[k].character);
  CHECK(doc["ocr_region"].IsArray() && doc["ocr_region"].Size() == 4 * records.size());
  CHECK(doc["ocr_match_rate"].IsArray() && doc["ocr_match_rate"].Size() == records.size());
  for (std::size_t k = 0; k < records.size(); ++k)
    CHECK(doc["ocr_match_rate"][static_cast<unsigned>(k)].GetInt() == SetJSONFormatSubroutine::MatchRate(records[k].correlation));
  return 0;
}
