/*
 * Turns the text of a data-editing pattern into a table of linked states. ConvertFromCString
 * expands the text into character units, ConvertFromString cuts them into tokens one at a time,
 * and a recursive-descent compiler links the tokens into states by index. Text inside double
 * quotes follows a second grammar that describes output instead of matching, so the tokenizer and
 * the compiler both track quotes. The unit buffer, the token array and the two tokenizer flags are
 * static and shared by all patterns, so two conversions must not overlap.
 */
#include "formatting/data_edit_pattern.h"

#include <cstring>

namespace zarn_data_edit {

// True while the tokenizer is between double quotes. It outlives a single ConvertFromString call,
// so tokens must be read in order from the start of a pattern.
bool RegexToken::enablePut = false;
// True after an unquoted "[" until the next unquoted "]". It decides whether that "]" closes a
// class or begins a three-character aim test.
bool RegexToken::squareBracket = false;
DecodeDataByte DataWitchPattern::stringBuffer[RegexToken::kMaxCharacters + 1];
// The extra slot holds the kEnd token, which the compiler relies on to stop.
RegexToken DataWitchPattern::regexSentence[RegexToken::kMaxTokens + 1];

namespace {

using Table = RegexStateTransitionTable;

// Two hexadecimal digits at p into a byte; false when either is missing or not hexadecimal.
bool Hex(DecodeDataByte const* p, std::uint32_t& byte) {
  if (p[0].value == 0 || p[1].value == 0) return false;
  DecodeDataByte out{0};
  if (DecodeDataByte::ReadSingleByte(p, out) != DecodeDataByte::kOk) return false;
  byte = out.value;
  return true;
}

// The character kind of the "\x", "\s", "\q", "\k" and "\d" escapes; false for other letters.
bool EscapePrefix(std::uint32_t letter, bool quoted, std::uint32_t& prefix) {
  // The prefix is ORed with the byte from the two digits, so \x41 gives 0x41 and \s1D gives
  // 0x00E1001D.
  switch (letter) {
    case 'x': prefix = 0; return true;
    case 's': prefix = 0x00E10000u; return true;
    case 'q': prefix = 0x00E10200u; return true;
    case 'k': prefix = quoted ? 0xE003E000u : 0x00E00000u; return true;  // a key typed from quoted text
    case 'd': prefix = 0x00E00100u; return true;
    default: return false;
  }
}

// The first character lands in the low byte, so the characters ABCD pack to 0x44434241. Going
// through unsigned char keeps a character above 0x7F from sign-extending over the other bytes.
std::uint32_t PackIdentifier(ApplicationIdentifier const& id) {
  return static_cast<unsigned char>(id.id[0]) | (static_cast<unsigned char>(id.id[1]) << 8) |
         (static_cast<unsigned char>(id.id[2]) << 16) | (static_cast<std::uint32_t>(static_cast<unsigned char>(id.id[3])) << 24);
}

}  // namespace

// Reads one token at p, storing its kind and value here and, when next is given, the position
// after it there. The static flags choose the grammar and may change for the following call. On a
// syntax error the kind may still be that of an earlier token, so check the result first.
int RegexToken::ConvertFromString(DecodeDataByte const* p, DecodeDataByte const** next) {
  // Each unit is read only if the one before it is not the terminator, so a short tail such as a
  // final backslash shows up as zeros and nothing beyond the end is touched.
  const std::uint32_t c0 = p[0].value, c1 = c0 != 0 ? p[1].value : 0;
  const std::uint32_t c2 = c1 != 0 ? p[2].value : 0;
  unsigned used = 1;
  value = 0;
  // Returns kSuccess so that it can be nested in done(). The argument is evaluated first, so used
  // is already updated when done() computes the next position.
  auto set = [&](Kind k, unsigned n, std::uint32_t v = 0) {
    kind = k;
    used = n;
    value = v;
    return kSuccess;
  };
  auto done = [&](int r) {
    if (next != nullptr) *next = p + used;
    return r;
  };
  // Escapes shared by both modes: a byte of a given kind from two hexadecimal digits.
  auto byteEscape = [&](std::uint32_t prefix) {
    std::uint32_t b;
    if (!Hex(p + 2, b)) return done(kSyntax);
    set(kLiteral, 4, prefix | b);
    return done(kSuccess);
  };
  auto element = [&](Kind k) {
    if (c2 == 0) return done(kSyntax);
    if (c2 == 'x') {
      set(k, 3, 0);
      return done(kSuccess);
    }
    ApplicationIdentifier id;
    DecodeDataByte const* after = nullptr;
    // An identifier has no fixed length here; the token's length comes from where Read stopped.
    // The "x" form above stores 0 in place of a packed identifier.
    if (!id.Read(p + 2, &after)) return done(kSyntax);
    set(k, static_cast<unsigned>(after - p), PackIdentifier(id));
    return done(kSuccess);
  };
  // The end token consumes nothing, so next equals p.
  if (c0 == 0) return done(set(kEnd, 0));

  if (enablePut) {
    switch (c0) {
      // The flag flips as the quote is read, so the very next token already uses the other
      // grammar.
      case '"': enablePut = false; return done(set(kQuote, 1));
      case ')': return done(set(kGroupEnd, 1));
      case '|': return done(set(kOr, 1));
      // A quoted parenthesis groups alternatives of output without taking a group number, so it
      // does not shift the numbers of the capturing groups.
      case '(': return done(set(kNonCapture, 1));
      case '}': return done(set(kFunctionEnd, 1));
      case '$': {
        unsigned char id = 0;
        DecodeDataByte const* after = nullptr;
        if (!zarn_string_library::DataWitchFunction::Search(id, p + 1, &after)) return done(kSyntax);
        // The optional two-digit option goes above the function id: id 5 with [0A] gives 0x0A05.
        // The token includes the opening brace, and the closing brace is a token of its own.
        std::uint32_t option = 0;
        if (after->value == '[') {
          if (!Hex(after + 1, option) || after[3].value != ']') return done(kSyntax);
          after += 4;
        }
        if (after->value != '{') return done(kSyntax);
        set(kFunction, static_cast<unsigned>(after + 1 - p), id | (option << 8));
        return done(kSuccess);
      }
      case '[': {
        DecodeDataByte const* end = nullptr;
        const unsigned long n = DecodeDataByte::StringToLong(p + 1, &end);
        // The length covers both brackets: [12] is four units with the value 12.
        if (end->value != ']' || n > 0xFFFF) return done(kSyntax);
        set(kGroupText, static_cast<unsigned>(end + 1 - p), static_cast<std::uint32_t>(n));
        return done(kSuccess);
      }
      case '\\': {
        std::uint32_t prefix;
        // Byte escapes are tried first, and case matters: \d takes two hexadecimal digits, while
        // \D refers to element data.
        if (EscapePrefix(c1, true, prefix)) return byteEscape(prefix);
        switch (c1) {
          case 0: return done(kSyntax);
          case 'S':
            if (c2 != 'a' && c2 != 'o') return done(kSyntax);
            return done(set(kIdentifierOut, 3, c2));
          case 'P': {
            if (c2 >= '0' && c2 <= '4') {
              const std::uint32_t c3 = p[3].value;
              if (c3 != 'x' && c3 != 'y') return done(kSyntax);
              // Packs the digit and the axis into 0 to 9, for example \P2y gives 2 * 2 + 1 = 5.
              // The value 10 is left for \Pa.
              return done(set(kCoordinate, 4, 2 * (c2 - '0') + (c3 == 'y' ? 1 : 0)));
            }
            if (c2 == 'a') return done(set(kCoordinate, 3, 10));
            std::uint32_t b;
            if (c2 == 'f' && Hex(p + 3, b)) return done(set(kCoordinateFormat, 5, b));
            return done(kSyntax);
          }
          case 'D': {
            if (c2 >= '1' && c2 <= '4') return done(set(kElementData, 3, c2 - '0'));
            if (c2 == 'x') return done(set(kElementData, 3, 0));
            std::uint32_t b;
            if (c2 == 'f' && Hex(p + 3, b)) return done(set(kElementFormat, 5, b));
            return done(kSyntax);
          }
          case 'I': return done(set(kElementId, 2));
          case 'A': return element(kSelectElement);
          // An escaped character stands for itself, so \" puts a quote into the output without
          // leaving quoted mode.
          default: return done(set(kLiteral, 2, c1));
        }
      }
      default: return done(set(kLiteral, 1, p[0].value));
    }
  }

  switch (c0) {
    case ')': return done(set(kGroupEnd, 1));
    case '|': return done(set(kOr, 1));
    case '/': return done(set(kSub, 1));
    case '<': return done(set(kDeleteStart, 1));
    case '>': return done(set(kDeleteEnd, 1));
    case '.': return done(set(kAny, 1));
    case '$': return done(set(kEndAnchor, 1));
    case '^': return done(set(kStart, 1));
    // Has its own kind so that Class can recognise a range, and carries the character so that it
    // can also serve as a literal. An escaped \- is a plain literal and never forms a range.
    case '-': return done(set(kDash, 1, '-'));
    case '}': set(kInvalid, 1); return done(kSyntax);
    case '"': enablePut = true; return done(set(kQuote, 1));
    case '(':
      if (c1 == '?') return c2 == ':' ? done(set(kNonCapture, 3)) : done(kSyntax);
      if (c1 == '!') return c2 == ':' ? done(set(kTextGroup, 3)) : done(kSyntax);
      return done(set(kGroup, 1));
    case '[':
      squareBracket = true;
      return c1 == '^' ? done(set(kNegatedClass, 2)) : done(set(kClass, 1));
    case ']':
      // Inside a class the first unescaped "]" closes it, even straight after "[". Elsewhere the
      // two characters that follow are taken as they stand, so ]E0 gives 0x45 | (0x30 << 8) =
      // 0x3045.
      if (squareBracket) {
        squareBracket = false;
        return done(set(kClassEnd, 1));
      }
      if (c1 == 0 || c2 == 0) return done(kSyntax);
      return done(set(kAim, 3, c1 | (c2 << 8)));
    case '*':
    case '+':
    case '?': {
      // The repeat limits share one value, the minimum in the upper 16 bits and the maximum in the
      // lower. A following "?" belongs to the same token and makes it lazy.
      const std::uint32_t min = c0 == '+' ? 1 : 0, max = c0 == '?' ? 1 : kUnbounded;
      const bool lazy = c1 == '?';
      return done(set(lazy ? kLazy : kGreedy, lazy ? 2 : 1, (min << 16) | max));
    }
    case '{': {
      DecodeDataByte const* q = nullptr;
      const unsigned long n = DecodeDataByte::StringToLong(p + 1, &q);
      unsigned long m = n;
      if (q->value == ',') {
        DecodeDataByte const* r = nullptr;
        const unsigned long upper = DecodeDataByte::StringToLong(q + 1, &r);
        // No digits after the comma means no upper limit. {3} gives 0x00030003, {2,5} gives
        // 0x00020005 and {2,} puts kUnbounded in the lower half.
        m = r == q + 1 ? kUnbounded : upper;
        q = r;
      }
      // Both limits must fit 16 bits to be packed, and a reversed pair such as {5,2} is refused.
      if (q->value != '}' || n > 0xFFFF || m > 0xFFFF || m < n) return done(kSyntax);
      const bool lazy = q[1].value == '?';
      set(lazy ? kLazy : kGreedy, static_cast<unsigned>(q + 1 - p) + (lazy ? 1 : 0),
          (static_cast<std::uint32_t>(n) << 16) | static_cast<std::uint32_t>(m));
      return done(kSuccess);
    }
    case '\\': {
      std::uint32_t prefix;
      if (EscapePrefix(c1, false, prefix)) return byteEscape(prefix);
      switch (c1) {
        case 0: return done(kSyntax);
        case 'S':
          if (c2 == 0) return done(kSyntax);
          return done(set(kSymbology, 3, c2));
        case 'E':
          if (c2 == '0' || c2 == '1') return done(set(kResultFlag, 3, c2 - '0'));
          // Shares the kind of \S with the value 0, which \S cannot produce because it refuses a
          // missing character.
          if (c2 == 'v') return done(set(kSymbology, 3, 0));
          return done(kSyntax);
        case 'A': return element(kElement);
        default: return done(set(kLiteral, 2, c1));
      }
    }
    default: return done(set(kLiteral, 1, p[0].value));
  }
}

void RegexStateTransitionTable::Clear() {
  std::memset(states_, 0, sizeof states_);
  used_ = 0;
  groups_ = 0;
}

// Appends a state and returns its index, or 0 when the table is full. The very first state also
// gets index 0, so the compiler adds a reserved one before any other. A state starts as its own
// opener; the compiler changes that for the close of a group.
unsigned RegexStateTransitionTable::Add(std::uint32_t kind, std::uint32_t value, std::uint32_t second) {
  if (used_ >= kStates) return 0;
  const unsigned s = used_++;
  states_[s].word[0] = 0;
  states_[s].SetKind(kind);
  states_[s].SetOpener(s);
  states_[s].word[1] = value;
  states_[s].word[2] = second;
  return s;
}

namespace {

// A compiled piece: its first state and the states whose next is still open, linked through
// their next fields (0 ends the list: state 0 is never open).
struct Fragment {
  unsigned first = 0;
  unsigned open = 0;
};

// Builds the states in one pass over the tokens, with i_ as the cursor. Split calls Sequence,
// Sequence calls Atom, and Atom returns to Alternatives for a group. Each step hands back a
// Fragment whose open ends the caller links to whatever follows.
class Compiler {
 public:
  Compiler(RegexToken const* tokens, Table& table) : t_(tokens), table_(table) {}

  int Run() {
    table_.Clear();
    // Must come first: it occupies index 0, which elsewhere means no state, the end of an open
    // list or a full table.
    table_.Add(Table::kBacktrack);
    Fragment f;
    const int r = SubPatterns(f);
    if (r != kSuccess) return r;
    if (t_[i_].kind != RegexToken::kEnd) return kSyntax;  // an unmatched ")"
    const unsigned accept = New(Table::kAccept);
    if (full_) return kCapacity;
    Patch(f.open, accept);
    // State 0 leads to the first state of the pattern, whose index varies because splits and loop
    // states are created after the pieces they refer to.
    table_.At(0).SetNext(f.first);
    table_.SetGroups(groups_);
    return kSuccess;
  }

 private:
  // A failure is remembered in full_, so a caller may create several states and test once, but it
  // must test before linking them.
  unsigned New(std::uint32_t kind, std::uint32_t value = 0, std::uint32_t second = 0) {
    const unsigned s = table_.Add(kind, value, second);
    if (s == 0) full_ = true;
    return s;
  }
  void Patch(unsigned list, unsigned target) {
    while (list != 0) {
      // The next field is both the list link and the field being set, so the link has to be read
      // before it is overwritten.
      const unsigned following = table_.At(list).Next();
      table_.At(list).SetNext(target);
      list = following;
    }
  }
  // Appends list b to the end of list a. This works only while the states of a are still
  // unpatched, because the walk follows their next fields.
  unsigned Join(unsigned a, unsigned b) {
    if (a == 0) return b;
    unsigned s = a;
    while (table_.At(s).Next() != 0) s = table_.At(s).Next();
    table_.At(s).SetNext(b);
    return a;
  }
  std::uint32_t Kind() const { return t_[i_].kind; }

  // Sub-patterns split by "/", each an alternation; the earlier one is the split's alternative.
  int SubPatterns(Fragment& out) { return Split(out, RegexToken::kSub, Table::kSubSplit); }
  int Alternatives(Fragment& out) { return Split(out, RegexToken::kOr, Table::kSplit); }

  // Handles a right-nested chain: for a|b|c the first split has a as its alternative and leads to
  // a second split, which has b as its alternative and c as its next. Groups enter through
  // Alternatives, so a "/" inside parentheses is left unread and ends in a syntax error.
  int Split(Fragment& out, std::uint32_t token, std::uint32_t kind) {
    Fragment first;
    int r = token == RegexToken::kSub ? Alternatives(first) : Sequence(first);
    if (r != kSuccess) return r;
    if (Kind() != token) {
      out = first;
      return kSuccess;
    }
    ++i_;
    const unsigned split = New(kind);
    if (full_) return kCapacity;
    Fragment rest;
    r = Split(rest, token, kind);
    if (r != kSuccess) return r;
    table_.At(split).SetAlternative(first.first);
    table_.At(split).SetNext(rest.first);
    out = Fragment{split, Join(first.open, rest.open)};
    return kSuccess;
  }

  // A run of items, each an atom with its quantifiers; an empty run is one jump state.
  int Sequence(Fragment& out) {
    Fragment seq;
    bool any = false;
    for (;;) {
      const std::uint32_t k = Kind();
      if (k == RegexToken::kEnd || k == RegexToken::kOr || k == RegexToken::kSub || k == RegexToken::kGroupEnd) break;
      if (k == RegexToken::kQuote) {
        // A quote creates no state. It changes how later literals compile, and the setting carries
        // over into following alternatives and groups.
        quoted_ = !quoted_;
        ++i_;
        continue;
      }
      // Quantifiers after an atom are consumed by the inner loop, so this one starts a run or
      // follows a quote. In "a"* the closing quote separates the two, and the output is not
      // repeated.
      if (k == RegexToken::kGreedy || k == RegexToken::kLazy) {
        ++i_;  // nothing before it to repeat
        continue;
      }
      Fragment item;
      int r = Atom(item);
      if (r != kSuccess) return r;
      while (Kind() == RegexToken::kGreedy || Kind() == RegexToken::kLazy) {
        // entry -> repeat; the repeat's alternative is the item, whose ends lead back to it.
        const unsigned entry = New(Table::kLoopEntry);
        const unsigned repeat =
            New(Kind() == RegexToken::kGreedy ? Table::kGreedyRepeat : Table::kLazyRepeat, 0, t_[i_].value);
        // Both states must exist before anything is patched; linking to index 0 would leave the
        // ends of the item looking open.
        if (full_) return kCapacity;
        ++i_;
        Patch(item.open, repeat);
        table_.At(entry).SetNext(repeat);
        table_.At(repeat).SetAlternative(item.first);
        // The exit is the repeat's own next, the one link still open. For a{2,5} the path is
        // entry, repeat, a and back to repeat, with 0x00020005 in the repeat. Another quantifier
        // wraps this whole loop as its item.
        item = Fragment{entry, repeat};
      }
      if (!any) {
        seq = item;
        any = true;
      } else {
        Patch(seq.open, item.first);
        seq.open = item.open;
      }
    }
    if (!any) {
      // An empty side, as in "a|" or "()", still needs a first state for a split or group to point
      // at and an open end to patch.
      const unsigned jump = New(Table::kJump);
      if (full_) return kCapacity;
      seq = Fragment{jump, jump};
    }
    out = seq;
    return kSuccess;
  }

  int Single(Fragment& out, std::uint32_t kind, std::uint32_t value = 0, std::uint32_t second = 0) {
    const unsigned s = New(kind, value, second);
    if (full_) return kCapacity;
    ++i_;
    out = Fragment{s, s};
    return kSuccess;
  }
  // A test followed by a jump state.
  int Test(Fragment& out, std::uint32_t kind, std::uint32_t value) {
    const unsigned s = New(kind, value), jump = New(Table::kJump);
    if (full_) return kCapacity;
    table_.At(s).SetNext(jump);
    ++i_;
    out = Fragment{s, jump};
    return kSuccess;
  }

  // Compiles one token, a whole class or a whole group, and leaves i_ just past it on success.
  int Atom(Fragment& out) {
    RegexToken const& tok = t_[i_];
    switch (tok.kind) {
      case RegexToken::kLiteral:
      case RegexToken::kDash:
        // In quotes the character is stored as output in the second word. Outside, it becomes a
        // range whose two bounds are equal.
        return quoted_ ? Single(out, Table::kPut, 0, tok.value) : Single(out, Table::kRange, tok.value, tok.value);
      // The first value is the upper bound and the second the lower, so this range spans every
      // 32-bit value.
      case RegexToken::kAny: return Single(out, Table::kRange, 0xFFFFFFFFu, 0);
      case RegexToken::kClass:
      case RegexToken::kNegatedClass: return Class(out, tok.kind == RegexToken::kNegatedClass);
      case RegexToken::kGroup:
      case RegexToken::kNonCapture:
      case RegexToken::kTextGroup: {
        const std::uint32_t kind = tok.kind == RegexToken::kGroup        ? Table::kOpen
                                   : tok.kind == RegexToken::kTextGroup ? Table::kOpenText
                                                                        : Table::kOpenPlain;
        // Capturing and text groups share one numbering, counted from 1 by opening parenthesis: in
        // (a(!:b)) the outer group is 1 and the inner 2. A plain group stores 0.
        const unsigned open = New(kind, kind == Table::kOpenPlain ? 0 : ++groups_);
        if (full_) return kCapacity;
        ++i_;
        Fragment inner;
        int r = Alternatives(inner);
        if (r != kSuccess) return r;
        if (Kind() != RegexToken::kGroupEnd) return kSyntax;
        const unsigned close = New(Table::kClose, kind);
        if (full_) return kCapacity;
        ++i_;
        // Replaces the self-reference set by Add, so the close state can find its group's opening
        // state. Its value also records which kind of group it ends.
        table_.At(close).SetOpener(open);
        table_.At(open).SetNext(inner.first);
        Patch(inner.open, close);
        out = Fragment{open, close};
        return kSuccess;
      }
      case RegexToken::kSymbology: return Test(out, Table::kSymbologyTest, tok.value);
      case RegexToken::kAim: return Test(out, Table::kAimTest, tok.value);
      case RegexToken::kElement: return Single(out, Table::kElementState, tok.value);
      case RegexToken::kDeleteStart: return Single(out, Table::kSuppress);
      case RegexToken::kDeleteEnd: return Single(out, Table::kUnsuppress);
      case RegexToken::kStart: return Single(out, Table::kStartAnchor);
      case RegexToken::kEndAnchor: return Single(out, Table::kEndAnchorState);
      case RegexToken::kSelectElement: return Single(out, Table::kSelect, tok.value);
      case RegexToken::kElementId: return Single(out, Table::kIdOut);
      case RegexToken::kElementData: return Single(out, Table::kDataOut, tok.value);
      case RegexToken::kElementFormat: return Single(out, Table::kDataFormat, tok.value);
      case RegexToken::kGroupText: return Single(out, Table::kGroupOut, tok.value);
      case RegexToken::kCoordinate: return Single(out, Table::kCoordinateOut, tok.value);
      case RegexToken::kCoordinateFormat: return Single(out, Table::kCoordinateFormatState, tok.value);
      case RegexToken::kIdentifierOut: return Single(out, Table::kAimOut, tok.value);
      // The option and id fill the low 16 bits, so id 5 with option 0A puts 0x60010A05. The
      // closing brace puts a fixed marker instead.
      case RegexToken::kFunction: return Single(out, Table::kPut, 0, 0x60010000u | (tok.value & 0xFFFFu));
      case RegexToken::kFunctionEnd: return Single(out, Table::kPut, 0, 0x600100FFu);
      case RegexToken::kResultFlag: return Single(out, Table::kFlag, tok.value);
      default: return kSyntax;  // "}", a stray "]" of a class, and anything else out of place
    }
  }

  // A class: members chained through their alternatives to a common jump; a negated class: one
  // not-range per member chained through next, then any character.
  int Class(Fragment& out, bool negated) {
    ++i_;
    unsigned first = 0, last = 0;
    for (;;) {
      RegexToken const& tok = t_[i_];
      if (tok.kind == RegexToken::kClassEnd) break;
      unsigned member = 0;
      // A dash with no member before it is a literal, as in [-a]. After a member it needs a
      // literal to its right, so [a-] is a syntax error.
      if (tok.kind == RegexToken::kDash && last != 0) {
        if (t_[i_ + 1].kind != RegexToken::kLiteral) return kSyntax;
        // Only the upper bound moves; the second word keeps the lower one.
        table_.At(last).word[1] = t_[i_ + 1].value;  // a-c-e spans a to e
        i_ += 2;
        continue;
      }
      // The end token fails this test too, so an unclosed class cannot run past the array. Other
      // special characters, such as "." or "(", must be escaped inside a class.
      if (tok.kind != RegexToken::kLiteral && tok.kind != RegexToken::kDash) return kSyntax;
      member = New(negated ? Table::kNotRange : Table::kRange, tok.value, tok.value);
      if (full_) return kCapacity;
      if (first == 0) first = member;
      else if (negated) table_.At(last).SetNext(member);
      else table_.At(last).SetAlternative(member);
      last = member;
      ++i_;
    }
    ++i_;
    if (first == 0) return kSyntax;  // an empty class
    const unsigned tail = negated ? New(Table::kRange, 0xFFFFFFFFu, 0) : New(Table::kJump);
    if (full_) return kCapacity;
    if (negated) {
      table_.At(last).SetNext(tail);
    } else {
      // Alternatives link the members and the last one has 0 there, which ends the walk. Pointing
      // them all at the jump leaves a single open end.
      for (unsigned s = first; s != 0; s = table_.At(s).Alternative()) table_.At(s).SetNext(tail);
    }
    out = Fragment{first, tail};
    return kSuccess;
  }

  RegexToken const* t_;
  Table& table_;
  unsigned i_ = 0;
  unsigned groups_ = 0;
  // Stays set once a state could not be added; the whole compilation then fails with kCapacity.
  bool full_ = false;
  bool quoted_ = false;
};

}  // namespace

// The tokens must end with kEnd. On failure the table is emptied, so a partly linked one is never
// left behind.
int RegexSentence::Compile(RegexToken const* tokens, RegexStateTransitionTable& table) {
  Compiler compiler(tokens, table);
  const int r = compiler.Run();
  if (r != kSuccess) table.Clear();
  return r;
}

int DataWitchPattern::ConvertFromCString(char const* sentence) {
  table_.Clear();
  // A previous conversion may have stopped inside quotes or a class, and its leftover flags would
  // change how this pattern is read.
  RegexToken::enablePut = false;
  RegexToken::squareBracket = false;
  unsigned count = 0;
  const int c = DecodeDataByte::CStringToCharacterTypeMenuString(
      &count, reinterpret_cast<unsigned char const*>(sentence), static_cast<unsigned>(std::strlen(sentence)),
      stringBuffer, RegexToken::kMaxCharacters + 1);
  // The converter's own error code is passed on unchanged. The table was cleared at the start, so
  // an error here or in the loop below leaves it empty.
  if (c != DecodeDataByte::kOk) return c;
  DecodeDataByte const* p = stringBuffer;
  unsigned n = 0;
  while (p < stringBuffer + count) {
    // Checked before the write, so exactly kMaxTokens tokens still fit and the last slot remains
    // for kEnd.
    if (n == RegexToken::kMaxTokens) return kCapacity;
    DecodeDataByte const* next = nullptr;
    const int r = regexSentence[n].ConvertFromString(p, &next);
    if (r != kSuccess) return r;
    ++n;
    p = next;
  }
  regexSentence[n] = RegexToken{RegexToken::kEnd, 0};
  return RegexSentence::Compile(regexSentence, table_);
}

}  // namespace zarn_data_edit
