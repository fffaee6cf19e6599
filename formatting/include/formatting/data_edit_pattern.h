// Data-edit pattern sentences: the tokenizer and the compiler into a state table of at most 512
// states, and the backtracking matcher that runs a table over one label's text in the shared pool.
// The sentence language is anchored at the start of the text; quoted text is output, "<" and ">"
// delete, "/" separates sub-patterns for several labels. Nothing is allocated; the buffers are
// process-wide, so compiling and matching are not re-entrant.
#pragma once

#include <cstdint>

#include "formatting/data_edit_functions.h"
#include "formatting/decode_data_byte.h"
#include "formatting/gs1_ai.h"

namespace zarn_data_edit {

// 0 success, 1 no match, 2 capacity exceeded, 3 syntax error or unusable sentence; the character
// conversions' own codes pass through.
enum ErrorCodeTag { kSuccess = 0, kNoMatch = 1, kCapacity = 2, kSyntax = 3 };

struct RegexToken {
  enum Kind : std::uint32_t {
    kEnd = 0, kInvalid = 1, kLiteral = 2, kGroup = 3, kNonCapture = 4, kTextGroup = 5, kGroupEnd = 6,
    kClass = 7, kNegatedClass = 8, kClassEnd = 9, kDash = 10, kGreedy = 11, kLazy = 12, kOr = 13, kSub = 14,
    kAny = 15, kSymbology = 16, kAim = 17, kElement = 18, kDeleteStart = 19, kDeleteEnd = 20, kQuote = 21,
    kStart = 22, kEndAnchor = 23, kSelectElement = 24, kElementId = 25, kElementData = 26, kElementFormat = 27,
    kGroupText = 28, kCoordinate = 29, kCoordinateFormat = 30, kIdentifierOut = 31, kFunction = 32,
    kFunctionEnd = 33, kResultFlag = 34,
  };
  static constexpr unsigned kMaxCharacters = 1024;
  static constexpr unsigned kMaxTokens = 511;
  static constexpr std::uint32_t kUnbounded = 0xFFFF;

  std::uint32_t kind;
  std::uint32_t value;

  // One token at p; next points past it. The text must be ended by the value 0.
  int ConvertFromString(DecodeDataByte const* p, DecodeDataByte const** next);

  static bool enablePut;      // inside quotes
  static bool squareBracket;  // inside a class
};

// The text pool shared by all memories and labels: characters with a write end and a limit.
struct LimitedStringBuffer {
  static constexpr unsigned kCapacity = 24576;
  DecodeDataByte chars[kCapacity + 1];
  unsigned length = 0;
  unsigned limit = kCapacity;
  bool Append(DecodeDataByte c) {
    if (length >= limit) return false;
    chars[length++] = c;
    return true;
  }
};

// A label's text in the pool: where it starts, the read position, where it ends.
struct DataWitchString {
  unsigned start;
  unsigned read;
  unsigned end;
};

struct RegexGroup {
  std::uint16_t start;
  std::uint16_t end;
  std::uint32_t group;
};

// The last 64 entries pushed; a push past the 64th overwrites the oldest.
template <class T>
class LimitedRing {
 public:
  static constexpr unsigned kSize = 64;
  void Clear() { total_ = 0; }
  void Push(T const& item) { items_[total_++ % kSize] = item; }
  unsigned Total() const { return total_; }
  void StepBack(unsigned total) { total_ = total < total_ ? total : total_; }
  unsigned Count() const { return total_ < kSize ? total_ : kSize; }
  // i = 0 is the most recent.
  T const& Recent(unsigned i) const { return items_[(total_ - 1 - i) % kSize]; }

 private:
  T items_[kSize];
  unsigned total_ = 0;
};

// What a match records for one label: captures, GS1 elements and the sub-pattern that matched.
struct RegexGroups {
  LimitedRing<RegexGroup> captures;
  LimitedRing<ApplicationIdentifierData> elements;
  std::uint32_t subPattern = 0;
};

// The label facts the tests and outputs read.
struct LabelAttributes {
  char code = 0;      // the one-character code identifier, 0 for none
  char aim[4] = {};   // the AIM identifier without "]"
  std::int32_t region[8] = {};  // x0..x3, y0..y3
  std::int32_t value = 0;
};

class RegexStateTransitionTable {
 public:
  static constexpr unsigned kStates = 512;
  enum Kind : std::uint32_t {
    kEmpty = 0, kBacktrack = 1, kAccept = 2, kJump = 3, kRange = 4, kNotRange = 5, kOpen = 6, kOpenPlain = 7,
    kOpenText = 8, kClose = 9, kGreedyRepeat = 10, kLazyRepeat = 11, kLoopEntry = 12, kSplit = 13,
    kSubSplit = 14, kElementState = 15, kPut = 16, kSuppress = 17, kUnsuppress = 18, kStartAnchor = 19,
    kEndAnchorState = 20, kSelect = 21, kIdOut = 22, kDataOut = 23, kDataFormat = 24, kGroupOut = 25,
    kCoordinateOut = 26, kCoordinateFormatState = 27, kSymbologyTest = 28, kAimTest = 29, kAimOut = 30,
    kFlag = 31,
  };

  struct State {
    std::uint32_t word[3];
    std::uint32_t Kind() const { return word[0] & 0x1F; }
    std::uint32_t Next() const { return (word[0] >> 5) & 0x1FF; }
    std::uint32_t Alternative() const { return (word[0] >> 14) & 0x1FF; }
    std::uint32_t Opener() const { return (word[0] >> 23) & 0x1FF; }
    void SetKind(std::uint32_t k) { word[0] = (word[0] & ~0x1Fu) | (k & 0x1F); }
    void SetNext(std::uint32_t s) { word[0] = (word[0] & ~(0x1FFu << 5)) | ((s & 0x1FF) << 5); }
    void SetAlternative(std::uint32_t s) { word[0] = (word[0] & ~(0x1FFu << 14)) | ((s & 0x1FF) << 14); }
    void SetOpener(std::uint32_t s) { word[0] = (word[0] & ~(0x1FFu << 23)) | ((s & 0x1FF) << 23); }
  };

  void Clear();
  State const& At(unsigned i) const { return states_[i]; }
  State& At(unsigned i) { return states_[i]; }
  unsigned Used() const { return used_; }
  // A new state of the kind; 0 when the table is full.
  unsigned Add(std::uint32_t kind, std::uint32_t value = 0, std::uint32_t second = 0);
  unsigned Groups() const { return groups_; }
  void SetGroups(unsigned n) { groups_ = n; }

  // Runs the table over the text: 0 matched, 1 no match (the pool as before), 2 the pool, the
  // pending alternatives or the step budget ran out, 3 an invalid table.
  int Matches(DataWitchString text, RegexGroups& groups, LimitedStringBuffer& pool, bool& flag,
              unsigned firstSubPattern, zarn_string_library::DataWitchFunctionExecutor& executor,
              LabelAttributes const& label);
  static constexpr unsigned kPending = 8192;

 private:
  int Run(DataWitchString text, RegexGroups& groups, LimitedStringBuffer& pool, bool& flag, unsigned firstSubPattern,
          zarn_string_library::DataWitchFunctionExecutor& executor, LabelAttributes const& label);

 public:
  static constexpr unsigned long kStepBudget = 1000000;

 private:
  State states_[kStates];
  unsigned used_ = 0;
  unsigned groups_ = 0;
};

class RegexSentence {
 public:
  // Compiles the tokens (ended by kEnd) into the table.
  static int Compile(RegexToken const* tokens, RegexStateTransitionTable& table);
};

// One memory's compiled pattern.
class DataWitchPattern {
 public:
  int ConvertFromCString(char const* sentence);
  RegexStateTransitionTable const& Table() const { return table_; }
  RegexStateTransitionTable& Table() { return table_; }

  static DecodeDataByte stringBuffer[RegexToken::kMaxCharacters + 1];
  static RegexToken regexSentence[RegexToken::kMaxTokens + 1];

 private:
  RegexStateTransitionTable table_;
};

}  // namespace zarn_data_edit
