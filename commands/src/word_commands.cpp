// The word commands "set", "get" and action paths.
#include <cstring>

#include "commands/evaluator.h"

namespace zarn_configuration {

namespace {

constexpr char kCr = 0x0D;

bool IsBlank(char c) { return c >= 0x01 && c <= 0x20; }

// Reads the rest of the line, through its CR.
void Drain(PeekTakeInputStream& line) {
  char c;
  while (line.Take(c)) {
  }
}

// Reads the rest of the line: true when it held nothing but blanks.
bool OnlyBlanksLeft(PeekTakeInputStream& line) {
  bool blank = true;
  char c;
  while (line.Peek(c)) {  // Peek, not Take: a stream that ended still gives one NUL to Take
    line.Take(c);
    blank = blank && IsBlank(c);
  }
  return blank;
}

// Skips the line up to and including the first ":".
void SkipToValue(PeekTakeInputStream& line) {
  char c;
  while (line.Take(c) && c != ':') {
  }
}

void Answer(OutputStream& out, char answer) {
  out.Write(answer);
  out.Flush();
}

}  // namespace

// Options, then the path argument: the byte that ends the options is not part of the path (it is
// the opening double quote, or for "get" a slash).
CommonPropertyHandle* UniversalCommandEvaluator::Lookup(PeekTakeInputStream& line, unsigned& flags,
                                                        char const* options) {
  static constexpr unsigned kBits[] = {0x01, 0x02, 0x08, 0x10, 0x20, 0x40, 0x80};
  char c;
  for (;;) {
    if (!line.Peek(c)) break;
    line.Take(c);
    if (IsBlank(c)) continue;
    if (c != '-') break;
    bool blank = false;
    while (line.Take(c)) {
      if (IsBlank(c)) {
        blank = true;
        break;
      }
      char const* option = c != '\0' ? std::strchr(options, c) : nullptr;
      if (option == nullptr) break;
      flags |= options[0] == 'f' ? 0x01u : kBits[option - options];
    }
    if (!blank) break;
  }
  return root_.Move(line);
}

// The rest of a "set" or action line: the value after the first ":" is read into the handle, and
// the change is committed or rolled back as one transaction.
void UniversalCommandEvaluator::ReadLineValue(CommonPropertyHandle* handle, PeekTakeInputStream& line, unsigned flags,
                                              OutputStream& out) {
  int const bankBefore = manager_.GetBank();
  unsigned const bankValueBefore = BankValue();
  if (handle == nullptr) {
    Drain(line);
    Answer(out, kNak);
    return;
  }
  SkipToValue(line);
  // A path written after a slash takes the colon and the value into its last segment: when it
  // names nothing, "-f" is left with no value to skip, which skips nothing and succeeds.
  char next;
  bool const nothingToSkip = handle == &manager_.Null() && (flags & kReadSkipUnknown) != 0 && !line.Peek(next);
  bool accepted = nothingToSkip || handle->Read(line, flags);
  // "set" carries one member: a second one, or anything else after the value, would otherwise be
  // dropped while the first is committed and acknowledged.
  if ((flags & kReadAction) == 0) {
    accepted = OnlyBlanksLeft(line) && accepted;
  } else {
    Drain(line);
  }
  if (accepted) accepted = manager_.NotifyPending();
  Answer(out, Conclude(accepted, bankBefore, bankValueBefore) ? kAck : kNak);
}

void UniversalCommandEvaluator::ExecuteSetCommand(PeekTakeInputStream& in, OutputStream& out) {
  InputUntilStream until(in, kCr);
  PeekTakeInputStream line(until);
  unsigned flags = 0;
  CommonPropertyHandle* handle = Lookup(line, flags, "f");
  ReadLineValue(handle, line, flags, out);
}

void UniversalCommandEvaluator::ExecuteGetCommand(PeekTakeInputStream& in, OutputStream& out) {
  InputUntilStream until(in, kCr);
  PeekTakeInputStream line(until);
  unsigned flags = 0;
  CommonPropertyHandle* handle = Lookup(line, flags, "idbheID");
  // One path: after it only the quote that closes it and blanks; a further path would be dropped.
  char c;
  if (line.Peek(c) && c == '"') line.Take(c);
  bool const onePath = OnlyBlanksLeft(line);
  JSONOutputStream json(out);
  if (handle == nullptr || !onePath) {
    json.Write(kNak);
  } else {
    handle->Write(json, flags);
    json.Write(kCr);
  }
  json.Flush();
}

void UniversalCommandEvaluator::ExecuteUserCommand(char const* word, unsigned length, PeekTakeInputStream& in,
                                                   OutputStream& out) {
  InputUntilStream until(in, kCr);
  PeekTakeInputStream line(until);
  MemoryInputStream path(word, length);
  PeekTakeInputStream pathIn(path);
  ReadLineValue(root_.Move(pathIn), line, kReadAction, out);
}

}  // namespace zarn_configuration
