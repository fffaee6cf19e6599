// The backtracking matcher of compiled pattern sentences. Output goes to the pool after the label's
// text; pending alternatives are bounded, repeated alternatives at the same state and position are
// pushed once, an empty repeat iteration ends its loop and a step budget bounds the work.
#include <cstdio>
#include <cstring>

#include "formatting/data_edit_pattern.h"

namespace zarn_data_edit {

namespace {

using Table = RegexStateTransitionTable;

// A snapshot of the match taken at a choice point. Backtracking restores it by cutting the output
// and the group lists back to the recorded sizes.
struct Pending {
  std::uint16_t state;
  bool subSwitch;
  bool suppress;
  bool flag;
  std::uint32_t position;
  std::uint32_t outputLength;
  std::uint32_t captures;
  std::uint32_t elements;
  // Two entries count as the same only if every field agrees, since a different output length or
  // group count could lead to a different result.
  bool operator==(Pending const& o) const {
    return state == o.state && subSwitch == o.subSwitch && suppress == o.suppress && flag == o.flag &&
           position == o.position && outputLength == o.outputLength && captures == o.captures &&
           elements == o.elements;
  }};

// These tables are shared by all calls of Matches, so only one match may run at a time.
Pending stateTransitionBranchStack[Table::kPending];
Pending stateTransitionBranchPushedTable[Table::kPending];
bool pushedTableUsed[Table::kPending];
// Where each repeat last began an iteration: an iteration that consumed nothing ends the loop.
std::uint32_t repeatPosition[Table::kStates];
constexpr std::uint32_t kNoPosition = 0xFFFFFFFFu;

// Lets an element write its formatted data straight into the pool; false from Put reports a full
// pool.
class PoolWriter : public AiWriter {
 public:
  explicit PoolWriter(LimitedStringBuffer& pool) : pool_(pool) {}
  bool Put(DecodeDataByte c) override { return pool_.Append(c); }

 private:
  LimitedStringBuffer& pool_;
};

// The first character sits in the lowest byte: 0x3130 unpacks to '0', '1' and two zero bytes.
ApplicationIdentifier Unpack(std::uint32_t v) {
  ApplicationIdentifier id;
  for (int i = 0; i < 4; ++i) id.id[i] = static_cast<char>(v >> (8 * i));
  return id;
}

// An empty pattern agrees with every format. D or L on either side stands for whatever character
// is in that place, so "310D" agrees with "3102".
bool Agrees(ApplicationIdentifier const& pattern, ApplicationFormat const& f) {
  if (pattern.Empty()) return true;
  for (int i = 0; i < 4; ++i) {
    const char a = pattern.id[i], b = f.id[i];
    if (a == 'D' || a == 'L' || b == 'D' || b == 'L') continue;
    if (a != b) return false;
  }
  return true;
}

}  // namespace

// Resets the shared tables, the executor and the groups, then runs the pattern. The input must
// already lie inside the pool, because output is appended behind it and positions refer to both.
// Unless the match succeeds, the pool gets its old length back.
int RegexStateTransitionTable::Matches(DataWitchString text, RegexGroups& groups, LimitedStringBuffer& pool,
                                       bool& flag, unsigned firstSubPattern,
                                       zarn_string_library::DataWitchFunctionExecutor& executor,
                                       LabelAttributes const& label) {
  if (used_ == 0 || text.end > pool.length || text.read > text.end) return kSyntax;
  std::memset(pushedTableUsed, 0, sizeof pushedTableUsed);
  for (std::uint32_t& p : repeatPosition) p = kNoPosition;
  executor.Initialize();
  groups.captures.Clear();
  groups.elements.Clear();
  groups.subPattern = 0;
  flag = false;
  const unsigned outputStart = pool.length;
  const int r = Run(text, groups, pool, flag, firstSubPattern, executor, label);
  if (r != kSuccess) pool.length = outputStart;
  return r;
}

// Interprets one state per turn. Next() is usually the way on after success and Alternative() the
// way after a failed test; a jump to state 0 gives up the current path and takes the newest
// pending one.
int RegexStateTransitionTable::Run(DataWitchString text, RegexGroups& groups, LimitedStringBuffer& pool, bool& flag,
                                   unsigned firstSubPattern, zarn_string_library::DataWitchFunctionExecutor& executor,
                                   LabelAttributes const& label) {
  bool suppress = false, emptySymbologyPassed = false, selected = false;
  std::uint32_t selection = 0;
  // The initial 0xFF has bits 0 and 1 set, so numbers from kCoordinateOut get a plus sign and a
  // fixed width until a kCoordinateFormatState changes that.
  unsigned char dataFormat = 0xFF, coordinateFormat = 0xFF;
  const unsigned outputStart = pool.length, startRead = text.read;
  unsigned top = 0;
  unsigned pos = text.read;
  auto push = [&](unsigned state, bool subSwitch) {
    const Pending e{static_cast<std::uint16_t>(state), subSwitch, suppress, flag, pos, pool.length,
                    groups.captures.Total(), groups.elements.Total()};
    const unsigned key = ((state * 32u) ^ pos) % kPending;
    // An identical entry has been queued before, so pushing it again would only repeat work. A
    // colliding entry overwrites the slot, which costs a repetition at most, never an alternative.
    if (pushedTableUsed[key] && stateTransitionBranchPushedTable[key] == e) return true;
    if (top == kPending) return false;
    pushedTableUsed[key] = true;
    stateTransitionBranchPushedTable[key] = e;
    stateTransitionBranchStack[top++] = e;
    return true;
  };
  // A full pool ends the whole match with kCapacity at the places that use this; it isn't treated
  // as a reason to backtrack.
  auto out = [&](DecodeDataByte c) { return pool.Append(c); };

  // Execution begins at state 0, whose Next() is the entry of the pattern; queueing that entry
  // first gives the failure path something to pop.
  if (!push(states_[0].Next(), false)) return kCapacity;
  unsigned s = 0;
  unsigned long steps = 0;
  for (;;) {
    if (++steps > kStepBudget) return kCapacity;
    State& st = states_[s];
    const std::uint32_t kind = st.Kind();
    // Skips sub patterns before the requested one. Only splits and backtracking run, so with
    // firstSubPattern 1 the first body is abandoned at once, its queued successor is popped and
    // the count reaches 1.
    if (kind != kBacktrack && kind != kSubSplit && groups.subPattern < firstSubPattern) {
      s = 0;
      continue;
    }
    switch (kind) {
      case kEmpty: return kNoMatch;
      case kBacktrack: {
        if (top == 0) return kNoMatch;
        const Pending e = stateTransitionBranchStack[--top];
        // Popping an entry queued by kSubSplit means that the current sub pattern has failed and
        // the next one begins.
        if (e.subSwitch) {
          ++groups.subPattern;
          emptySymbologyPassed = false;
        }
        pool.length = e.outputLength;
        pos = e.position;
        groups.captures.StepBack(e.captures);
        groups.elements.StepBack(e.elements);
        suppress = e.suppress;
        flag = e.flag;
        s = e.state;
        break;
      }
      case kAccept: {
        bool functions = false;
        for (unsigned k = outputStart; k < pool.length && !functions; ++k)
          functions = pool.chars[k].GetType() == DecodeDataByte::TYPE_DATA_EDIT_FUNCTION;
        if (functions) {
          // The output's functions run as checks on a copy after the pool's end.
          const unsigned n = pool.length - outputStart;
          if (pool.length + n <= pool.limit) {
            // The copy starts right where the output ends, so the ranges don't overlap.
            // pool.length isn't raised: the copy is scratch space, and the kept output still
            // contains its markers.
            std::memcpy(static_cast<void*>(pool.chars + pool.length), pool.chars + outputStart, n * sizeof(DecodeDataByte));
            unsigned newLength = 0;
            // A failing function rejects this path only, and the matcher goes on with the next
            // alternative.
            if (!executor.Start(pool.chars + pool.length, pool.limit - pool.length, n, newLength)) {
              s = 0;
              break;
            }
          } else {
            return kCapacity;
          }
        }
        // For a label with code 0, reaching the end of the text isn't enough: a kSymbologyTest for
        // 0 must have passed in this sub pattern.
        if (label.code == 0 && pos == text.end && !emptySymbologyPassed) {
          s = 0;
          break;
        }
        // Two captures with group number 0 close the list: first the output range, then the input
        // range.
        groups.captures.Push(RegexGroup{static_cast<std::uint16_t>(outputStart), static_cast<std::uint16_t>(pool.length), 0});
        groups.captures.Push(RegexGroup{static_cast<std::uint16_t>(startRead), static_cast<std::uint16_t>(text.end), 0});
        return kSuccess;
      }
      case kJump:
      case kOpenPlain: s = st.Next(); break;
      case kRange:
      case kNotRange: {
        const bool left = pos < text.end;
        const std::uint32_t c = left ? pool.chars[pos].value : 0;
        // The bounds are inclusive, with the lower one in word[2] and the upper one in word[1]. At
        // the end of the text nothing is inside.
        const bool inside = left && st.word[2] <= c && c <= st.word[1];
        if (kind == kRange) {
          if (!inside) {
            s = st.Alternative();
            break;
          }
          if (!suppress && !out(pool.chars[pos])) return kCapacity;
          ++pos;
          s = st.Next();
        } else {
          // This state only tests and doesn't advance, so several exclusions in a row can look at
          // the same character. The end of the text counts as failure.
          s = left && !inside ? st.Next() : st.Alternative();
        }
        break;
      }
      case kOpen:
        // Remembers where the output stands, in the low half of the word; the high half is kept.
        // Positions have 16 bits here and in the captures.
        st.word[2] = (st.word[2] & 0xFFFF0000u) | (pool.length & 0xFFFF);
        s = st.Next();
        break;
      case kOpenText:
        // Remembers the input position instead, so the group will cover matched text even while
        // copying is suppressed.
        st.word[2] = (st.word[2] & 0xFFFF0000u) | (pos & 0xFFFF);
        s = st.Next();
        break;
      case kClose: {
        // The closing state names the kind of its opener, which decides whether the end is an
        // output or an input position. Plain groups record nothing.
        State const& opener = states_[st.Opener()];
        if (st.word[1] == kOpen) {
          groups.captures.Push(RegexGroup{static_cast<std::uint16_t>(opener.word[2] & 0xFFFF),
                                          static_cast<std::uint16_t>(pool.length), opener.word[1]});
        } else if (st.word[1] == kOpenText) {
          groups.captures.Push(RegexGroup{static_cast<std::uint16_t>(opener.word[2] & 0xFFFF),
                                          static_cast<std::uint16_t>(pos), opener.word[1]});
        } else if (st.word[1] != kOpenPlain) {
          return kSyntax;
        }
        s = st.Next();
        break;
      }
      case kGreedyRepeat:
      case kLazyRepeat: {
        // word[1] counts the iterations begun, and word[2] holds the minimum in its high half and
        // the maximum in its low half. For 2 to 3 repeats, the first two visits enter the body
        // directly, the third has a choice and the fourth leaves.
        std::uint32_t& c = st.word[1];
        const std::uint32_t min = st.word[2] >> 16, max = st.word[2] & 0xFFFF;
        if (c > 0 && repeatPosition[s] == pos) {
          // The last iteration consumed nothing: it ends the loop when the minimum is met, and an
          // empty iteration beyond the minimum is no way forward at all.
          s = c > min ? 0 : c == min ? st.Next() : s;
          // Below the minimum neither test breaks, so empty iterations are still counted until the
          // minimum is reached.
          if (s != 0 && c == min) break;
          if (s == 0) break;
        }
        repeatPosition[s] = pos;
        if (c < min) {
          ++c;
          s = st.Alternative();
        } else if (max != RegexToken::kUnbounded && c >= max) {
          s = st.Next();
        } else if (kind == kGreedyRepeat) {
          // Greedy enters the body now and queues the exit for later.
          if (!push(st.Next(), false)) return kCapacity;
          ++c;
          s = st.Alternative();
        } else {
          // Lazy does the reverse: it leaves now and queues another pass through the body.
          if (!push(st.Alternative(), false)) return kCapacity;
          ++c;
          s = st.Next();
        }
        break;
      }
      // Has to be passed before the repeat state, so that an inner loop starts from zero each time
      // the outer one reaches it.
      case kLoopEntry:
        states_[st.Next()].word[1] = 0;
        repeatPosition[st.Next()] = kNoPosition;
        s = st.Next();
        break;
      case kSplit:
      case kSubSplit:
        if (!push(st.Next(), kind == kSubSplit)) return kCapacity;
        s = st.Alternative();
        break;
      case kElementState: {
        // Reading works on a copy of the position, so pos stays where it was if no element fits.
        AiText t{pool.chars, text.end, pos};
        ApplicationIdentifierData element;
        if (!element.Read(t, Unpack(st.word[1]))) {
          s = st.Alternative();
          break;
        }
        if (!suppress)
          for (unsigned k = pos; k < t.position; ++k)
            if (!out(pool.chars[k])) return kCapacity;
        pos = t.position;
        groups.elements.Push(element);
        s = st.Next();
        break;
      }
      case kPut:
        if (!out(DecodeDataByte::Of(st.word[2]))) return kCapacity;
        s = st.Next();
        break;
      // Suppression stops only the copying of matched input in kRange and kElementState; text
      // written by output states still appears.
      case kSuppress: suppress = true; s = st.Next(); break;
      case kUnsuppress: suppress = false; s = st.Next(); break;
      // Both anchors also need a nonzero label code; with code 0 they fail at every position.
      case kStartAnchor: s = label.code != 0 && pos == startRead ? st.Next() : st.Alternative(); break;
      case kEndAnchorState: s = label.code != 0 && pos == text.end ? st.Next() : st.Alternative(); break;
      case kSelect:
        selected = true;
        selection = st.word[1];
        s = st.Next();
        break;
      case kIdOut:
      case kDataOut: {
        ApplicationIdentifierData const* element = nullptr;
        // Without an earlier kSelect the packed identifier is 0. The search takes the first
        // element in Recent order that agrees.
        const ApplicationIdentifier pattern = Unpack(selected ? selection : 0);
        for (unsigned i = 0; i < groups.elements.Count() && element == nullptr; ++i)
          if (Agrees(pattern, groups.elements.Recent(i).format)) element = &groups.elements.Recent(i);
        if (element == nullptr) {
          s = st.Alternative();
          break;
        }
        if (kind == kIdOut) {
          for (int i = 0; i < 4 && element->format.id[i] != 0; ++i)
            if (!out(DecodeDataByte::Of(static_cast<unsigned char>(element->format.id[i])))) return kCapacity;
        } else {
          // A missing part is a failed test that leads to the alternative, whereas an output error
          // ends the match.
          if (!element->Exist(st.word[1])) {
            s = st.Alternative();
            break;
          }
          PoolWriter writer(pool);
          if (element->OutputFormattedAiData(writer, st.word[1], pool.chars, dataFormat) != 0) return kCapacity;
        }
        s = st.Next();
        break;
      }
      case kDataFormat: dataFormat = static_cast<unsigned char>(st.word[1]); s = st.Next(); break;
      case kGroupOut: {
        RegexGroup const* g = nullptr;
        // Group 0 takes the first capture in Recent order, whatever its number; other numbers take
        // the first capture with that number.
        for (unsigned i = 0; i < groups.captures.Count() && g == nullptr; ++i)
          if (st.word[1] == 0 || groups.captures.Recent(i).group == st.word[1]) g = &groups.captures.Recent(i);
        if (g == nullptr) {
          s = st.Alternative();
          break;
        }
        // Both ends are fixed before copying, so a group that reaches the end of the pool doesn't
        // grow with its own output.
        const unsigned from = g->start, to = g->end;
        for (unsigned k = from; k < to; ++k)
          if (!out(pool.chars[k])) return kCapacity;
        s = st.Next();
        break;
      }
      case kCoordinateOut: {
        const std::uint32_t v = st.word[1];
        std::int64_t n;
        // 0 and 1 give the mean of the first and second four region values, summed in 64 bits. 2
        // to 9 alternate between the halves: 2 reads region[0], 3 reads region[4] and 9 reads
        // region[7].
        if (v <= 1) {
          n = (static_cast<std::int64_t>(label.region[4 * v]) + label.region[4 * v + 1] + label.region[4 * v + 2] +
               label.region[4 * v + 3]) / 4;
        } else if (v <= 9) {
          const unsigned corner = v / 2 - 1;
          n = label.region[(v % 2 == 0 ? 0 : 4) + corner];
        } else {
          n = label.value;
        }
        char digits[24];
        const std::uint64_t magnitude = n < 0 ? static_cast<std::uint64_t>(-n) : static_cast<std::uint64_t>(n);
        int len = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(magnitude));
        const int width = v == 10 ? 3 : 4;
        if (n < 0 && !out(DecodeDataByte::Of('-'))) return kCapacity;
        if (n >= 0 && (coordinateFormat & 1) && !out(DecodeDataByte::Of('+'))) return kCapacity;
        char const* first = digits;
        // Bit 1 forces the exact width: at width 4, 57 becomes 0057 and 12345 loses its leading
        // digit and becomes 2345. The sign isn't counted.
        if (coordinateFormat & 2) {
          for (int z = len; z < width; ++z)
            if (!out(DecodeDataByte::Of('0'))) return kCapacity;
          if (len > width) first += len - width;
        }
        for (char const* d = first; *d != 0; ++d)
          if (!out(DecodeDataByte::Of(static_cast<unsigned char>(*d)))) return kCapacity;
        s = st.Next();
        break;
      }
      case kCoordinateFormatState: coordinateFormat = static_cast<unsigned char>(st.word[1]); s = st.Next(); break;
      case kSymbologyTest:
        // The code is compared as an unsigned byte. Passing a test for 0 is noted because kAccept
        // asks for it.
        if (static_cast<unsigned char>(label.code) == st.word[1]) {
          if (st.word[1] == 0) emptySymbologyPassed = true;
          s = st.Next();
        } else {
          s = st.Alternative();
        }
        break;
      case kAimTest:
        s = static_cast<unsigned char>(label.aim[0]) == (st.word[1] & 0xFF) &&
                    static_cast<unsigned char>(label.aim[1]) == ((st.word[1] >> 8) & 0xFF)
                ? st.Next()
                : st.Alternative();
        break;
      case kAimOut:
        // 'a' writes a bracket and the nonzero characters of aim; other values write the label
        // code itself as one character.
        if (st.word[1] == 'a') {
          if (!out(DecodeDataByte::Of(']'))) return kCapacity;
          for (int i = 0; i < 4; ++i)
            if (label.aim[i] != 0 && !out(DecodeDataByte::Of(static_cast<unsigned char>(label.aim[i])))) return kCapacity;
        } else if (!out(DecodeDataByte::Of(static_cast<unsigned char>(label.code)))) {
          return kCapacity;
        }
        s = st.Next();
        break;
      // The flag is part of each snapshot, so backtracking undoes a change made on an abandoned
      // path.
      case kFlag: flag = st.word[1] != 0; s = st.Next(); break;
      default: return kSyntax;
    }
  }
}

}  // namespace zarn_data_edit
