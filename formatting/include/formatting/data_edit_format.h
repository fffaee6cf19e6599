// Data-edit format sentences: the template that assembles a memory's output from what its pattern
// collected over one or more labels, and the collector of those labels' records.
#pragma once

#include <cstdint>

#include "formatting/data_edit_pattern.h"

namespace zarn_data_edit {

// One label as one memory took it.
struct CodeRegexData {
  RegexGroups groups;
  std::int32_t region[8] = {};
  std::int32_t value = 0;
  std::uint32_t code = 0;  // the one-character code identifier, 0 for none
  char aim[4] = {};        // without "]"
  std::uint32_t memory = 0;
  bool flag = false;
};

// The records of recent labels, newest last, and the pool their positions refer to.
class CodeRegexDataCollector {
 public:
  static constexpr unsigned kRecords = 20;

  explicit CodeRegexDataCollector(LimitedStringBuffer& pool) : pool_(&pool) {}
  void Clear() { count_ = 0; }
  // The next record to fill; Push files it (the oldest goes when all are taken).
  CodeRegexData& Next() { return records_[(first_ + count_) % kRecords]; }
  void Push();
  unsigned Count() const { return count_; }
  // i = 0 is the newest.
  CodeRegexData const* Recent(unsigned i) const {
    return i < count_ ? &records_[(first_ + count_ - 1 - i) % kRecords] : nullptr;
  }
  CodeRegexData const* Find(unsigned memory, unsigned subPattern, unsigned n = 0) const;
  // The position of the n-th newest record of the key, counted from the oldest; -1 for none.
  int IndexOf(unsigned memory, unsigned subPattern, unsigned n) const;
  CodeRegexData& At(unsigned index) { return records_[(first_ + index) % kRecords]; }
  // Drops the newest record (a label filed and then taken back).
  void PopNewest() {
    if (count_ > 0) --count_;
  }
  // Removes the record at index, moving the newer ones back.
  void RemoveAt(unsigned index);
  bool Exist(unsigned memory, unsigned subPattern) const { return Find(memory, subPattern) != nullptr; }
  bool Exist(unsigned memory, unsigned subPattern, unsigned group, unsigned occurrence) const;
  // The capture of a group: newest record of (memory, sub-pattern) that has it, occurrence back.
  RegexGroup const* Capture(unsigned memory, unsigned subPattern, unsigned group, unsigned occurrence) const;
  ApplicationIdentifierData const* GetApplicationIdentifierData(unsigned memory, unsigned subPattern,
                                                               ApplicationIdentifier const& id,
                                                               unsigned occurrence) const;
  LimitedStringBuffer& Pool() const { return *pool_; }

 private:
  CodeRegexData records_[kRecords];
  unsigned first_ = 0;
  unsigned count_ = 0;
  LimitedStringBuffer* pool_;
};

// Writes into a caller's array of fixed size.
struct BufferWriter {
  DecodeDataByte* begin;
  unsigned position;
  unsigned limit;
  bool Put(DecodeDataByte c) {
    if (position >= limit) return false;
    begin[position++] = c;
    return true;
  }
};

struct FormatToken {
  enum Kind : std::uint32_t {
    kEnd = 0, kLiteral = 1, kCapture = 2, kOr = 3, kOpen = 4, kClose = 5, kElement = 6, kElementId = 7,
    kElementData = 8, kElementFormat = 9, kCoordinate = 10, kCoordinateFormat = 11, kFunction = 12,
    kFunctionEnd = 13, kSymbology = 14,
  };
  std::uint32_t word;   // kind (bits 0-9), n (10-20), k (21-31)
  std::uint32_t value;

  std::uint32_t Kind() const { return word & 0x3FF; }
  std::uint32_t N() const { return (word >> 10) & 0x7FF; }
  std::uint32_t K() const { return (word >> 21) & 0x7FF; }
  void Set(std::uint32_t kind, std::uint32_t v, std::uint32_t n = 0, std::uint32_t k = 0) {
    word = (kind & 0x3FF) | ((n & 0x7FF) << 10) | ((k & 0x7FF) << 21);
    value = v;
  }
  int ConvertFromString(DecodeDataByte const* p, DecodeDataByte const** next);
};

class DataWitchFormat {
 public:
  static constexpr unsigned kTokens = 512;

  void SetMemory(unsigned memory) { memory_ = memory; }
  unsigned Memory() const { return memory_; }
  void Clear() { count_ = 0; tokens_[0].Set(FormatToken::kEnd, 0); }
  int ConvertFromCString(char const* sentence);
  bool IsPossibleToOutput(CodeRegexDataCollector const& collector) const;
  // 0 written, 2 the writer is full, 3 no alternative could be output or a function failed.
  int Output(BufferWriter& writer, CodeRegexDataCollector const& collector,
             zarn_string_library::DataWitchFunctionExecutor& executor) const;

  // From token i, the next "|" of the same group (when toAlternative) or the group's ")"; the
  // token count at the end.
  unsigned SkipToFor(unsigned i, bool toAlternative, int& depth) const;

 private:
  int Compile() const;

  unsigned memory_ = 0;
  FormatToken tokens_[kTokens + 1] = {};
  unsigned count_ = 0;
};

}  // namespace zarn_data_edit
