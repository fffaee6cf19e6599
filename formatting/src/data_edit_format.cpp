/*
 * Parses an output format into tokens and plays them over the filed label records to write the
 * edited text. ConvertFromCString fills the token list and checks its nesting; the collector's
 * lookups then find captures, elements and records by memory and sub-pattern, newest record first.
 * FormatRun steps through the tokens, and a missing reference sends it to the next alternative of
 * the innermost group, or outward. The same walk without a writer only tests whether some
 * alternative can be filled. Parsing and walking use static buffers, so only one of each may run
 * at a time.
 */
#include "formatting/data_edit_format.h"

#include <cstdio>
#include <cstring>

namespace zarn_data_edit {

namespace {

// Holds the sentence while it is being parsed; the token readers look ahead in it and stop at a
// zero value.
DecodeDataByte stringBuffer[RegexToken::kMaxCharacters + 1];

// An open bracket or function call during a walk, with its place in the output.
struct Cursor {
  unsigned position;
  bool group;  // "(" rather than a function call
};
// A walk only moves forward, so each token pushes at most once and kTokens entries are enough.
Cursor writeCursorStack[DataWitchFormat::kTokens];

bool IsDigit(std::uint32_t c) { return c >= '0' && c <= '9'; }

bool Hex(DecodeDataByte const* p, std::uint32_t& byte) {
  // Both characters are tested for the end of the text before they are read as a pair; on failure
  // byte keeps its old value.
  if (p[0].value == 0 || p[1].value == 0) return false;
  DecodeDataByte out{0};
  if (DecodeDataByte::ReadSingleByte(p, out) != DecodeDataByte::kOk) return false;
  byte = out.value;
  return true;
}

// A decimal number at p below the bound: 3 when the text ends first, 2 when there is no digit or
// it is too large.
int Number(DecodeDataByte const*& p, std::uint32_t bound, std::uint32_t& n) {
  n = 0;
  unsigned digits = 0;
  // Digits are still consumed once n reaches 100000 but no longer added, so n cannot overflow:
  // 1234567 stops at 123456, which is over the bounds used here.
  for (; IsDigit(p->value); ++p, ++digits)
    if (n < 100000) n = n * 10 + (p->value - '0');
  if (p->value == 0) return kSyntax;
  // The bound itself is refused: with 255 the largest number taken is 254.
  return digits == 0 || n >= bound ? kCapacity : kSuccess;
}

// "[" n "]" or, when allowed, "[" n "," o "]".
int Brackets(DecodeDataByte const*& p, std::uint32_t bound, std::uint32_t& n, std::uint32_t* o) {
  if (p->value != '[') return kSyntax;
  ++p;
  int r = Number(p, bound, n);
  if (r != kSuccess) return r;
  // An omitted second number counts as 0. Where o is null, a comma is a syntax error.
  if (o != nullptr) *o = 0;
  if (p->value == ',' && o != nullptr) {
    ++p;
    r = Number(p, bound, *o);
    if (r != kSuccess) return r;
  }
  if (p->value != ']') return kSyntax;
  ++p;
  return kSuccess;
}

// Stores the four id characters in one token value, first character in the lowest byte: '0', '1',
// 0, 0 gives 0x3130. Unpack must use the same order.
std::uint32_t Pack(ApplicationIdentifier const& id) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(id.id[i])) << (8 * i);
  return v;
}
ApplicationIdentifier Unpack(std::uint32_t v) {
  ApplicationIdentifier id;
  for (int i = 0; i < 4; ++i) id.id[i] = static_cast<char>(v >> (8 * i));
  return id;
}

// A D or L on either side agrees with whatever stands opposite, so 31DD takes 3102; other
// positions must be equal, including the zeros after a short id.
bool Agrees(ApplicationIdentifier const& pattern, ApplicationFormat const& f) {
  for (int i = 0; i < 4; ++i) {
    const char a = pattern.id[i], b = f.id[i];
    if (a == 'D' || a == 'L' || b == 'D' || b == 'L') continue;
    if (a != b) return false;
  }
  return true;
}

// Lets element output, which expects an AiWriter, go to the BufferWriter. It keeps only a
// reference, so the writer must outlive it.
class WriterAdapter : public AiWriter {
 public:
  explicit WriterAdapter(BufferWriter& w) : w_(w) {}
  bool Put(DecodeDataByte c) override { return w_.Put(c); }

 private:
  BufferWriter& w_;
};

}  // namespace

// ---- collector ---------------------------------------------------------------------------------------

void CodeRegexDataCollector::Push() {
  // When the ring is full the start moves on by one, and the oldest record gives way to the new
  // one.
  if (count_ < kRecords) ++count_;
  else first_ = (first_ + 1) % kRecords;
}

int CodeRegexDataCollector::IndexOf(unsigned memory, unsigned subPattern, unsigned n) const {
  for (unsigned i = 0; i < count_; ++i) {
    CodeRegexData const* r = Recent(i);
    // Recent counts from the newest and At from the oldest, hence the conversion: with 5 records,
    // Recent(1) is index 3. n goes down only on records whose memory and sub-pattern both match.
    if (r->memory == memory && r->groups.subPattern == subPattern && n-- == 0) return static_cast<int>(count_ - 1 - i);
  }
  return -1;
}

void CodeRegexDataCollector::RemoveAt(unsigned index) {
  if (index >= count_) return;
  // Closes the gap by copying, so pointers to this or a later record then show a different one.
  // The pool is not touched here; DataWitch::Delete sees to that.
  for (unsigned k = index; k + 1 < count_; ++k) At(k) = At(k + 1);
  --count_;
}

// Same search as IndexOf but hands out a pointer into the ring, to be used before records are
// added or removed.
CodeRegexData const* CodeRegexDataCollector::Find(unsigned memory, unsigned subPattern, unsigned n) const {
  for (unsigned i = 0; i < count_; ++i) {
    CodeRegexData const* r = Recent(i);
    if (r->memory == memory && r->groups.subPattern == subPattern && n-- == 0) return r;
  }
  return nullptr;
}

RegexGroup const* CodeRegexDataCollector::Capture(unsigned memory, unsigned subPattern, unsigned group,
                                                  unsigned occurrence) const {
  for (unsigned i = 0; i < count_; ++i) {
    CodeRegexData const* r = Recent(i);
    if (r->memory != memory || r->groups.subPattern != subPattern) continue;
    // Occurrences are counted afresh in each record. A record without enough of them is passed
    // over, and the search goes on in an older one.
    unsigned skip = occurrence;
    auto const& captures = r->groups.captures;
    if (group == 0) {
      // Group 0 is the edited text: the output capture, the older of the two the match recorded.
      for (unsigned k = captures.Count(); k-- > 0;)
        if (captures.Recent(k).group == 0 && skip-- == 0) return &captures.Recent(k);
      continue;
    }
    // Other groups are taken newest first, so occurrence 0 is the last capture the group made.
    for (unsigned k = 0; k < captures.Count(); ++k)
      if (captures.Recent(k).group == group && skip-- == 0) return &captures.Recent(k);
  }
  return nullptr;
}

bool CodeRegexDataCollector::Exist(unsigned memory, unsigned subPattern, unsigned group, unsigned occurrence) const {
  return Capture(memory, subPattern, group, occurrence) != nullptr;
}

// Searches like Capture, but over the elements of a record, and id may hold D or L as
// placeholders. The result points into the record.
ApplicationIdentifierData const* CodeRegexDataCollector::GetApplicationIdentifierData(
    unsigned memory, unsigned subPattern, ApplicationIdentifier const& id, unsigned occurrence) const {
  for (unsigned i = 0; i < count_; ++i) {
    CodeRegexData const* r = Recent(i);
    if (r->memory != memory || r->groups.subPattern != subPattern) continue;
    unsigned skip = occurrence;
    for (unsigned k = 0; k < r->groups.elements.Count(); ++k)
      if (Agrees(id, r->groups.elements.Recent(k).format) && skip-- == 0) return &r->groups.elements.Recent(k);
  }
  return nullptr;
}

// ---- tokens ---------------------------------------------------------------------------------------------

int FormatToken::ConvertFromString(DecodeDataByte const* p, DecodeDataByte const** next) {
  DecodeDataByte const* q = p + 1;
  // Reports where reading stopped on failure as well as on success.
  auto done = [&](int r) {
    if (next != nullptr) *next = q;
    return r;
  };
  // Each character is read only if the one before is not zero, so the look-ahead stays within the
  // text.
  const std::uint32_t c0 = p[0].value, c1 = c0 != 0 ? p[1].value : 0, c2 = c1 != 0 ? p[2].value : 0;
  switch (c0) {
    case 0: Set(kEnd, 0); q = p; return done(kSuccess);
    case ')': Set(kClose, 0); return done(kSuccess);
    case '(': Set(kOpen, 0); return done(kSuccess);
    case '|': Set(kOr, 0); return done(kSuccess);
    case '}': Set(kFunctionEnd, 0); return done(kSuccess);
    case '$': {
      unsigned char id = 0;
      if (!zarn_string_library::DataWitchFunction::Search(id, p + 1, &q)) return done(kSyntax);
      std::uint32_t option = 0;
      if (q->value == '[') {
        // The optional part is two hex digits in brackets. The option goes above the function's
        // id: id 0x05 with [12] gives 0x1205.
        if (!Hex(q + 1, option) || q[3].value != ']') return done(kSyntax);
        q += 4;
      }
      if (q->value != '{') return done(kSyntax);
      ++q;
      Set(kFunction, id | (option << 8));
      return done(kSuccess);
    }
    // Reads [n], [n,g] or [n,g,o]: sub-pattern, group and occurrence, with 0 for what is left out.
    // [2] is thus the edited text of sub-pattern 2, and [2,1] its group 1.
    case '[': {
      q = p;
      std::uint32_t n = 0, g = 0, o = 0;
      ++q;
      int r = Number(q, 255, n);
      if (r != kSuccess) return done(r);
      if (q->value == ',') {
        ++q;
        r = Number(q, 255, g);
        if (r != kSuccess) return done(r);
        if (q->value == ',') {
          ++q;
          r = Number(q, 255, o);
          if (r != kSuccess) return done(r);
        }
      }
      if (q->value != ']') return done(kSyntax);
      ++q;
      Set(kCapture, g, n, o);
      return done(kSuccess);
    }
    case '\\': {
      q = p + 2;
      std::uint32_t b = 0, n = 0, o = 0;
      switch (c1) {
        case 0: return done(kSyntax);
        case 'x':
        case 's':
        case 'q':
        case 'k':
        case 'd': {
          // Backslash, letter and two hex digits make four characters, and the letter picks the
          // prefix: \x41 gives 0x41 and \s41 gives 0x00E10041.
          if (!Hex(p + 2, b)) return done(kSyntax);
          // A key is typed on the keyboard as its code point 0xE000 + byte, as in quoted pattern text.
          const std::uint32_t prefix = c1 == 's' ? 0x00E10000u : c1 == 'q' ? 0x00E10200u : c1 == 'k' ? 0xE003E000u
                                       : c1 == 'd' ? 0x00E00100u : 0u;
          q = p + 4;
          Set(kLiteral, prefix | b);
          return done(kSuccess);
        }
        case 'S': {
          if (c2 != 'a' && c2 != 'o') return done(kSyntax);
          q = p + 3;
          const int r = Brackets(q, 256, n, nullptr);
          if (r != kSuccess) return done(r);
          Set(kSymbology, c2, n);
          return done(kSuccess);
        }
        case 'P': {
          std::uint32_t selector;
          if (c2 >= '0' && c2 <= '4' && (p[3].value == 'x' || p[3].value == 'y')) {
            // Selectors 0 to 9 pair x and y for points 0 to 4, so 3y gives 7; the form with a
            // becomes 10. Step takes these numbers apart again and relies on this layout.
            selector = 2 * (c2 - '0') + (p[3].value == 'y' ? 1 : 0);
            q = p + 4;
          } else if (c2 == 'a') {
            selector = 10;
            q = p + 3;
          } else if (c2 == 'f' && Hex(p + 3, b)) {
            q = p + 5;
            Set(kCoordinateFormat, b);
            return done(kSuccess);
          } else {
            return done(kSyntax);
          }
          const int r = Brackets(q, 256, n, nullptr);
          if (r != kSuccess) return done(r);
          Set(kCoordinate, selector, n);
          return done(kSuccess);
        }
        case 'I': Set(kElementId, 0); return done(kSuccess);
        case 'D':
          if (c2 >= '1' && c2 <= '4') {
            q = p + 3;
            Set(kElementData, c2 - '0');
          } else if (c2 == 'x') {
            q = p + 3;
            Set(kElementData, 0);
          } else if (c2 == 'f' && Hex(p + 3, b)) {
            q = p + 5;
            Set(kElementFormat, b);
          } else {
            return done(kSyntax);
          }
          return done(kSuccess);
        // Both bracket numbers are kept: n is the sub-pattern and o the occurrence of the element
        // within a record.
        case 'A': {
          ApplicationIdentifier id;
          if (!id.Read(p + 2, &q)) return done(kSyntax);
          const int r = Brackets(q, 256, n, &o);
          if (r != kSuccess) return done(r);
          Set(kElement, Pack(id), n, o);
          return done(kSuccess);
        }
        // A backslash before another character makes it literal, which is how a bracket or bar
        // gets into the output.
        default: Set(kLiteral, c1); return done(kSuccess);
      }
    }
    default: Set(kLiteral, c0); return done(kSuccess);
  }
}

// ---- the format ------------------------------------------------------------------------------------------

int DataWitchFormat::ConvertFromCString(char const* sentence) {
  Clear();
  unsigned count = 0;
  const int c = DecodeDataByte::CStringToCharacterTypeMenuString(
      &count, reinterpret_cast<unsigned char const*>(sentence), static_cast<unsigned>(std::strlen(sentence)),
      stringBuffer, RegexToken::kMaxCharacters + 1);
  if (c != DecodeDataByte::kOk) return c;
  DecodeDataByte const* p = stringBuffer;
  unsigned n = 0;
  while (p < stringBuffer + count) {
    // The last slot is kept for the end token, so a format has at most kTokens - 1 tokens. A
    // failure leaves the format empty instead of half parsed.
    if (n == kTokens - 1) {
      Clear();
      return kCapacity;
    }
    DecodeDataByte const* next = nullptr;
    const int r = tokens_[n].ConvertFromString(p, &next);
    if (r != kSuccess) {
      Clear();
      return r;
    }
    ++n;
    p = next;
  }
  tokens_[n].Set(FormatToken::kEnd, 0);
  count_ = n;
  const int r = Compile();
  if (r != kSuccess) Clear();
  return r;
}

// Checks only that groups and function calls close in the order they opened. A ")" that meets an
// open function is refused, so the walk can pop its cursors without checking their kind.
int DataWitchFormat::Compile() const {
  std::uint32_t stack[kTokens];
  unsigned top = 0;
  for (unsigned i = 0; i < count_; ++i) {
    const std::uint32_t k = tokens_[i].Kind();
    if (k == FormatToken::kOpen || k == FormatToken::kFunction) {
      stack[top++] = k;
    } else if (k == FormatToken::kClose || k == FormatToken::kFunctionEnd) {
      const std::uint32_t want = k == FormatToken::kClose ? FormatToken::kOpen : FormatToken::kFunction;
      if (top == 0 || stack[top - 1] != want) return kSyntax;
      --top;
    }
  }
  return top == 0 ? kSuccess : kSyntax;
}

// From i, finds the ")" that closes the current level, or with toAlternative an earlier "|" on
// that level; count_ means neither. Nested groups are passed over: in a(b|c)|d, starting at index
// 1, the bar at 3 is ignored and 6 is returned.
unsigned DataWitchFormat::SkipToFor(unsigned i, bool toAlternative, int&) const {
  int nest = 0;
  for (; i < count_; ++i) {
    const std::uint32_t k = tokens_[i].Kind();
    if (k == FormatToken::kOpen) {
      ++nest;
    } else if (k == FormatToken::kClose) {
      if (nest == 0) return i;
      --nest;
    } else if (k == FormatToken::kOr && nest == 0 && toAlternative) {
      return i;
    }
  }
  return count_;
}

namespace {

// Walks a format: with a writer it outputs, without one it only tests that every reference of
// some alternative is available.
class FormatRun {
 public:
  // With a writer an executor is needed too; a test run passes null for both.
  FormatRun(FormatToken const* tokens, unsigned count, unsigned memory, CodeRegexDataCollector const& collector,
            BufferWriter* writer, zarn_string_library::DataWitchFunctionExecutor* executor)
      : t_(tokens), count_(count), memory_(memory), c_(collector), w_(writer), x_(executor) {}

  int Run(DataWitchFormat const& format) {
    if (x_ != nullptr) x_->Initialize();
    unsigned i = 0;
    for (;;) {
      if (i >= count_) return Finish();
      FormatToken const& tok = t_[i];
      int r = Step(tok);
      if (r == kStepNext) {
        ++i;
        continue;
      }
      // Reaching a "|" means that everything before it in the alternative could be written.
      if (r == kStepAlternativeDone) {
        // The alternative is complete: its functions run now, then the rest of the group is skipped.
        unsigned start = GroupStart();
        if (w_ != nullptr) {
          unsigned length = 0;
          // The functions work on the group's part of the output and may change its length. If
          // they refuse, that part is discarded and the next alternative is tried.
          if (!x_->Start(w_->begin + start, w_->limit - start, w_->position - start, length)) {
            w_->position = start;
            ++i;  // the next alternative
            continue;
          }
          w_->position = start + length;
        }
        int depth = 0;
        const unsigned close = format.SkipToFor(i + 1, false, depth);
        if (close >= count_) return kSuccess;  // the outer level: the output ends here
        i = close;  // its ")" pops the group
        continue;
      }
      // In x([1]|[2])|y with neither capture present, [1] fails and the walk resumes at [2]. That
      // fails too, so the ")" drops the group, the output returns to 0 and the outer bar leads to
      // y: the x is gone as well. With no alternative left the result is kSyntax.
      if (r == kStepFail) {
        // Back to the innermost group's start; the next alternative at this level, else outward.
        unsigned from = i + 1;
        for (;;) {
          while (top_ > 0 && !cursors_[top_ - 1].group) --top_;
          if (w_ != nullptr) w_->position = GroupStart();
          int depth = 0;
          const unsigned at = format.SkipToFor(from, true, depth);
          if (at >= count_) return kSyntax;
          if (t_[at].Kind() == FormatToken::kOr) {
            i = at + 1;
            break;
          }
          // The group's ")": the whole group failed.
          if (top_ > 0) --top_;
          from = at + 1;
        }
        continue;
      }
      return r;  // 2
    }
  }

  // Kept apart from kSuccess, kSyntax and kCapacity, because Step returns both sorts through one
  // int.
  static constexpr int kStepNext = 100, kStepAlternativeDone = 101, kStepFail = 102;

 private:
  // Open function calls are skipped: output is taken back to where a group began, or to 0 on the
  // outer level.
  unsigned GroupStart() const {
    for (unsigned k = top_; k-- > 0;)
      if (cursors_[k].group) return cursors_[k].position;
    return 0;
  }
  // A test run accepts each character, so it cannot fail for lack of room.
  bool Put(DecodeDataByte c) { return w_ == nullptr || w_->Put(c); }
  int Finish() {
    if (w_ == nullptr) return kSuccess;
    // Runs the functions still marked in the output as a whole. A last alternative has no "|"
    // after it, so its calls wait for an enclosing bar or for this step.
    unsigned length = 0;
    if (!x_->Start(w_->begin, w_->limit, w_->position, length)) return kSyntax;
    w_->position = length;
    return kSuccess;
  }
  CodeRegexData const* Newest(unsigned n) const { return c_.Find(memory_, n); }

  int Step(FormatToken const& tok) {
    switch (tok.Kind()) {
      case FormatToken::kLiteral: return Put(DecodeDataByte::Of(tok.value)) ? kStepNext : kCapacity;
      case FormatToken::kCapture: {
        RegexGroup const* g = c_.Capture(memory_, tok.N(), tok.value, tok.K());
        if (g == nullptr) return kStepFail;
        for (unsigned k = g->start; k < g->end; ++k)
          if (!Put(c_.Pool().chars[k])) return kCapacity;
        return kStepNext;
      }
      case FormatToken::kElement:
        // Writes nothing: it selects the element that later id and data tokens use, until another
        // is selected.
        selected_ = c_.GetApplicationIdentifierData(memory_, tok.N(), Unpack(tok.value), tok.K());
        return selected_ != nullptr ? kStepNext : kStepFail;
      case FormatToken::kElementId:
        if (w_ == nullptr) return kStepNext;
        if (selected_ == nullptr) return kStepFail;
        for (int k = 0; k < 4 && selected_->format.id[k] != 0; ++k)
          if (!Put(DecodeDataByte::Of(static_cast<unsigned char>(selected_->format.id[k])))) return kCapacity;
        return kStepNext;
      case FormatToken::kElementData: {
        // Tested before the writer check, so a test run also notices a missing field.
        if (selected_ == nullptr || !selected_->Exist(tok.value)) return kStepFail;
        if (w_ == nullptr) return kStepNext;
        WriterAdapter adapter(*w_);
        return selected_->OutputFormattedAiData(adapter, tok.value, c_.Pool().chars, dataFormat_) == 0 ? kStepNext
                                                                                                        : kCapacity;
      }
      case FormatToken::kElementFormat: dataFormat_ = static_cast<unsigned char>(tok.value); return kStepNext;
      case FormatToken::kCoordinateFormat: coordinateFormat_ = static_cast<unsigned char>(tok.value); return kStepNext;
      case FormatToken::kCoordinate: {
        CodeRegexData const* r = Newest(tok.N());
        if (r == nullptr) return kStepFail;
        if (w_ == nullptr) return kStepNext;
        const std::uint32_t v = tok.value;
        std::int64_t n;
        // Selectors 0 and 1 average the four x or the four y values, summed in 64 bits. From 2 on,
        // even numbers are x and odd ones y: 7 gives 4 + 3 - 1 = 6, the y of the third corner.
        if (v <= 1) n = (static_cast<std::int64_t>(r->region[4 * v]) + r->region[4 * v + 1] + r->region[4 * v + 2] +
                         r->region[4 * v + 3]) / 4;
        else if (v <= 9) n = r->region[(v % 2 == 0 ? 0 : 4) + v / 2 - 1];
        else n = r->value;
        char digits[24];
        const std::uint64_t magnitude = n < 0 ? static_cast<std::uint64_t>(-n) : static_cast<std::uint64_t>(n);
        const int len = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(magnitude));
        // Bit 0 of the format adds a plus sign, bit 1 fixes the width by padding with zeros or
        // keeping the last digits. With both set, corner value 37 gives +0037 and 12345 gives
        // +2345; selector 10 is one digit narrower. A minus sign is written whatever the bits say.
        const int width = v == 10 ? 3 : 4;
        if (n < 0) Put(DecodeDataByte::Of('-'));
        else if (coordinateFormat_ & 1) Put(DecodeDataByte::Of('+'));
        char const* first = digits;
        if (coordinateFormat_ & 2) {
          for (int z = len; z < width; ++z) Put(DecodeDataByte::Of('0'));
          if (len > width) first += len - width;
        }
        for (char const* d = first; *d != 0; ++d) Put(DecodeDataByte::Of(static_cast<unsigned char>(*d)));
        return kStepNext;  // characters that do not fit are dropped
      }
      case FormatToken::kSymbology: {
        CodeRegexData const* r = Newest(tok.N());
        if (r == nullptr) return kStepFail;
        if (tok.value == 'a') {
          // Zero bytes in aim are left out. As with coordinates, characters that do not fit are
          // dropped without failing the walk.
          Put(DecodeDataByte::Of(']'));
          for (int k = 0; k < 4; ++k)
            if (r->aim[k] != 0) Put(DecodeDataByte::Of(static_cast<unsigned char>(r->aim[k])));
        } else {
          Put(DecodeDataByte::Of(r->code));
        }
        return kStepNext;
      }
      case FormatToken::kFunction:
        // Only a mark goes out here, holding id and option; the arguments follow as ordinary
        // output up to the end mark, and the executor gets the whole stretch later.
        if (!Put(DecodeDataByte::Of(0x60010000u | (tok.value & 0xFFFF)))) return kCapacity;
        cursors_[top_++] = Cursor{w_ != nullptr ? w_->position - 1 : 0, false};
        return kStepNext;
      case FormatToken::kFunctionEnd:
        if (!Put(DecodeDataByte::Of(0x600100FFu))) return kCapacity;
        if (top_ > 0) --top_;
        return kStepNext;
      case FormatToken::kOpen:
        // Taken before the group writes anything, so a failed alternative can be rewound to this
        // point.
        cursors_[top_++] = Cursor{w_ != nullptr ? w_->position : 0, true};
        return kStepNext;
      case FormatToken::kClose:
        if (top_ > 0) --top_;
        return kStepNext;
      case FormatToken::kOr: return kStepAlternativeDone;
      default: return kStepNext;
    }
  }

  FormatToken const* t_;
  unsigned count_;
  unsigned memory_;
  CodeRegexDataCollector const& c_;
  BufferWriter* w_;
  zarn_string_library::DataWitchFunctionExecutor* x_;
  Cursor* cursors_ = writeCursorStack;
  unsigned top_ = 0;
  // Points into a record of the collector, which must not change during the walk.
  ApplicationIdentifierData const* selected_ = nullptr;
  // Both format bytes start with all bits set and, once changed by a token, stay so for the rest
  // of the walk, even if that alternative is then abandoned.
  unsigned char dataFormat_ = 0xFF;
  unsigned char coordinateFormat_ = 0xFF;
};

}  // namespace

// Success means that some alternative has all its references. Room in the output and refusals by
// functions only show in Output.
bool DataWitchFormat::IsPossibleToOutput(CodeRegexDataCollector const& collector) const {
  FormatRun run(tokens_, count_, memory_, collector, nullptr, nullptr);
  return run.Run(*this) == kSuccess;
}

int DataWitchFormat::Output(BufferWriter& writer, CodeRegexDataCollector const& collector,
                            zarn_string_library::DataWitchFunctionExecutor& executor) const {
  // The walk takes offset 0 as its own start, rewinding to it and running the functions from
  // there, so the writer should come in empty.
  FormatRun run(tokens_, count_, memory_, collector, &writer, &executor);
  return run.Run(*this);
}

}  // namespace zarn_data_edit
