#include "commands/evaluator.h"

#include <cstring>

#include "commands/parameter_codes.h"

namespace zarn_configuration {

namespace {

constexpr char kCr = 0x0D;
constexpr char kEsc = 0x1B;
constexpr char kQuote = 0x27;

bool IsWordByte(char c) { return c == '/' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

}  // namespace

TokenOpening OpenToken(char c, unsigned& length) {
  unsigned char const byte = static_cast<unsigned char>(c);
  if (c == kQuote) return TokenOpening::kQuoted;
  if (c >= 'a' && c <= 'z') return TokenOpening::kWord;
  if (c == '[') {
    length = 4;
  } else if (c == ']') {
    length = 5;
  } else if (c == '{') {
    length = 6;
  } else if (c == '}') {
    length = 17;
  } else if (byte >= 0x81) {
    length = byte - 127u;
  } else {
    length = 2;
  }
  return TokenOpening::kFixed;
}

void FrameWordScanner::Start() {
  mode_ = Mode::kTokenStart;
  word_ = false;
}

void FrameWordScanner::Feed(char c) {
  if (word_) return;  // the word takes the rest of its line
  if (c == kCr && mode_ != Mode::kOutside) {
    mode_ = Mode::kOutside;
    return;
  }
  switch (mode_) {
    case Mode::kOutside:
      if (c == kEsc) mode_ = Mode::kTokenStart;
      return;
    case Mode::kQuoted:
      if (c == kQuote) mode_ = Mode::kQuoteClosed;
      return;
    case Mode::kQuoteClosed:
      if (c == kQuote) {
        mode_ = Mode::kQuoted;  // a doubled quote
        return;
      }
      break;  // the byte starts the next token
    case Mode::kFixed:
      if (--remaining_ == 0) mode_ = Mode::kTokenStart;
      return;
    case Mode::kTokenStart:
      break;
  }
  unsigned length = 0;
  switch (OpenToken(c, length)) {
    case TokenOpening::kWord:
      word_ = true;
      return;
    case TokenOpening::kQuoted:
      mode_ = Mode::kQuoted;
      return;
    case TokenOpening::kFixed:
      remaining_ = length - 1;
      mode_ = Mode::kFixed;
      return;
  }
}

bool MemoryInputStream::Read(char& c) {
  if (position_ >= length_) return false;
  c = buffer_[position_++];
  return true;
}

bool UniversalCommandMemoryInputStream::Read(char& c) {
  if (escPending_) {
    escPending_ = false;
    c = kEsc;
    return true;
  }
  if (MemoryInputStream::Read(c)) return true;
  if (crGiven_) return false;
  crGiven_ = true;
  c = kCr;
  return true;
}

UniversalCommandEvaluator::UniversalCommandEvaluator(ConfigurationManager& manager, CommonPropertyHandle& root,
                                                     CommonUniversalCommand& command)
    : manager_(manager), root_(root), command_(command) {}

void UniversalCommandEvaluator::SetUndefinedCommandExecutor(UndefinedCommandExecutor& executor) {
  undefined_ = &executor;
  command_.SetUndefinedCommandExecutor(executor);
}

bool UniversalCommandEvaluator::CheckParameter(unsigned code, unsigned& byte) {
  std::uint32_t value = 0;
  if (!CheckParameterCode(code, value)) return false;
  byte = value;
  return true;
}

void UniversalCommandEvaluator::Evaluate(char const* text, OutputStream& out) {
  Evaluate(text, static_cast<unsigned>(std::strlen(text)), out);
}

void UniversalCommandEvaluator::Evaluate(char const* buffer, unsigned length, OutputStream& out) {
  MemoryInputStream memory(buffer, length);
  PeekTakeInputStream in(memory);
  Evaluate(in, out);
}

// Bytes past the buffer are counted but not stored.
void UniversalCommandEvaluator::Append(char c) {
  if (tokenLength_ < kTokenCapacity) token_[tokenLength_] = c;
  if (tokenLength_ != ~0u) ++tokenLength_;
}

void UniversalCommandEvaluator::Evaluate(PeekTakeInputStream& in, OutputStream& out) {
  // The reading mode carries over to the next call like the token, so a channel may deliver a
  // frame in pieces.
  char c;
  while (in.Peek(c)) {
    switch (mode_) {
      case Mode::kOutside:
        if (c == kCr) {
          CrStep(in, out);
          break;
        }
        in.Take(c);
        if (c == kEsc) {
          tokenLength_ = 0;
          undefinedPending_ = false;
          frameSucceeded_ = true;
          frameTokens_ = false;
          mode_ = Mode::kTokenStart;
        }
        break;

      case Mode::kTokenStart: {
        if (c == kCr) {
          CrStep(in, out);
          break;
        }
        in.Take(c);
        switch (OpenToken(c, expectedLength_)) {
          case TokenOpening::kQuoted:
            mode_ = Mode::kQuoted;
            quoteOpen_ = true;
            break;
          case TokenOpening::kWord:
            mode_ = Mode::kWord;
            break;
          case TokenOpening::kFixed:
            mode_ = Mode::kFixed;
            if (static_cast<unsigned char>(c) >= 0x81) c = static_cast<char>(0x80);  // its length byte
            break;
        }
        Append(c);
        break;
      }

      case Mode::kFixed:
        if (c == kCr) {
          CrStep(in, out);
          break;
        }
        Append(c);
        if (tokenLength_ < expectedLength_) {
          in.Take(c);
          break;
        }
        // The token's last byte is still the look-ahead while the token runs.
        ExecuteUniversalCommand(token_, tokenLength_, in, out);
        tokenLength_ = 0;
        in.Take(c);
        mode_ = Mode::kTokenStart;
        break;

      case Mode::kQuoted:
        if (c == kCr) {
          CrStep(in, out);
          break;
        }
        Append(c);
        in.Take(c);
        if (c == kQuote) {
          quoteOpen_ = false;
          mode_ = Mode::kQuoteClosed;
        }
        break;

      case Mode::kQuoteClosed:
        if (c == kQuote) {
          in.Take(c);  // a doubled quote leaves one quote in the text
          quoteOpen_ = true;
          mode_ = Mode::kQuoted;
        } else if (c == kCr) {
          CrStep(in, out);
        } else {
          ExecuteUniversalCommand(token_, tokenLength_, in, out);
          tokenLength_ = 0;
          mode_ = Mode::kTokenStart;  // the byte is looked at again there
        }
        break;

      case Mode::kWord:
        if (IsWordByte(c)) {
          Append(c);
          in.Take(c);
          break;
        }
        RunWord(in, out);
        break;

      case Mode::kSkipLine:
        in.Take(c);
        if (c == kCr) mode_ = Mode::kOutside;
        break;
    }
  }
}

// A frame is one request: the command it leaves open ends with it, running when what it was given
// suffices and dropped when not, and the undefined-command executor hears the end of its own. No
// token of a later frame continues it.
void UniversalCommandEvaluator::EndFrameCommand(InputStream& in, OutputStream& out) {
  if (!command_.IsCompleted()) ExecuteUniversalCommand("", 0, in, out);
  if (undefinedPending_) ExecuteUniversalCommand("", 0, in, out);
}

void UniversalCommandEvaluator::CrStep(PeekTakeInputStream& in, OutputStream& out) {
  char c;
  do {
    ExecuteUniversalCommand(token_, tokenLength_, in, out);
    EndFrameCommand(in, out);
    tokenLength_ = 0;
    (frameSucceeded_ ? succeed_ : excepted_).Update();
    in.Take(c);
  } while (in.Peek(c) && c == kCr);
  mode_ = Mode::kOutside;
}

namespace {

// Remembers the last byte read, to tell whether a word command's line ended at its CR.
class LastByteStream : public InputStream {
 public:
  explicit LastByteStream(InputStream& in) : in_(in) {}
  using InputStream::Read;
  bool Read(char& c) override {
    if (!in_.Read(c)) return false;
    last_ = c;
    return true;
  }
  char Last() const { return last_; }

 private:
  InputStream& in_;
  char last_ = 0;
};

}  // namespace

void UniversalCommandEvaluator::RunWord(PeekTakeInputStream& in, OutputStream& out) {
  // The word takes the rest of the frame: a code command before it ends here, in its order, and
  // its outcome is told as at a CR, so that the host hears of it before the word's own answer.
  EndFrameCommand(in, out);
  if (frameTokens_) (frameSucceeded_ ? succeed_ : excepted_).Update();
  frameTokens_ = false;
  bool lineEnded = false;
  if (tokenLength_ > kTokenCapacity) {
    out.Write(kNak);
    out.Flush();
  } else {
    token_[tokenLength_] = '\0';
    LastByteStream tracked(in);
    PeekTakeInputStream line(tracked);
    if (std::strcmp(token_, "set") == 0) {
      ExecuteSetCommand(line, out);
    } else if (std::strcmp(token_, "get") == 0) {
      ExecuteGetCommand(line, out);
    } else {
      ExecuteUserCommand(token_, tokenLength_, line, out);
    }
    lineEnded = tracked.Last() == kCr;
  }
  tokenLength_ = 0;
  // The word's line ends the frame; what is left of it (up to its CR) is skipped.
  mode_ = lineEnded ? Mode::kOutside : Mode::kSkipLine;
}

void UniversalCommandEvaluator::Unhandled() {
  frameSucceeded_ = false;
  unhandled_.Update();
}

bool UniversalCommandEvaluator::ExecuteUndefinedUniversalCommand(char const* token, unsigned length, InputStream& in,
                                                                 OutputStream& out) {
  undefinedPending_ = length != 0;
  return undefined_ != nullptr && undefined_->Execute(token, length, in, out);
}

void UniversalCommandEvaluator::Refuse(char const* token, unsigned length, InputStream& in, OutputStream& out) {
  if (ExecuteUndefinedUniversalCommand(token, length, in, out)) {
    Handled();
  } else {
    Unhandled();
  }
}

void UniversalCommandEvaluator::Finish(char const* token, unsigned length, InputStream& in, OutputStream& out) {
  if (command_.IsCompleted() && !SplitUniversalCommand(in, out)) {
    Refuse(token, length, in, out);
  } else {
    Handled();
  }
}

void UniversalCommandEvaluator::Outcome(bool accepted, char const* token, unsigned length, InputStream& in,
                                        OutputStream& out) {
  if (accepted) {
    Finish(token, length, in, out);
  } else {
    Refuse(token, length, in, out);
  }
}

// Before a new main command, and for the end-of-command token: the open command ends, or the
// undefined-command executor hears that its command ended.
void UniversalCommandEvaluator::EndOpenCommand(InputStream& in, OutputStream& out) {
  if (!command_.IsCompleted()) {
    if (!SplitUniversalCommand(in, out)) Unhandled();
  } else if (undefinedPending_) {
    undefinedPending_ = false;
    if (undefined_ == nullptr || !undefined_->Execute("", 0, in, out)) Unhandled();
  }
}

void UniversalCommandEvaluator::ExecuteUniversalCommand(char const* token, unsigned length, InputStream& in,
                                                        OutputStream& out) {
  if (length == 0) {
    EndOpenCommand(in, out);
    return;
  }
  frameTokens_ = true;
  if (length > kTokenCapacity) {
    Unhandled();
    return;
  }
  if (token[0] == kQuote) {
    // Text between the quotes; a token still open at CR has no closing quote to drop.
    unsigned const text = quoteOpen_ ? length - 1 : length - 2;
    quoteOpen_ = false;
    Outcome(command_.ExecuteStringCommand(token + 1, text), token, length, in, out);
    return;
  }
  char const* rest = token;
  unsigned restLength = length;
  if (token[0] == '[' || token[0] == ']' || token[0] == '{' || token[0] == '}') {
    ++rest;
    --restLength;
  }
  if (restLength <= 4) {
    std::uint32_t const code = PackCode(rest, restLength);
    std::uint32_t byte = 0;
    unsigned long long number = 0;
    if (CheckParameterCode(code, byte)) {
      Outcome(command_.ExecuteParameterCommand(byte), token, length, in, out);
    } else if (CheckNumericalToken(rest, restLength, number)) {
      Outcome(command_.ExecuteNumericalCommand(number), token, length, in, out);
    } else {
      EndOpenCommand(in, out);
      command_.ExecuteMainCommand(code);
      Finish(token, length, in, out);
    }
    return;
  }
  if (restLength == 5 && rest[0] == '/') {
    std::uint32_t const value = (static_cast<std::uint32_t>(static_cast<unsigned char>(rest[1])) << 24) |
                                (static_cast<std::uint32_t>(static_cast<unsigned char>(rest[2])) << 16) |
                                (static_cast<std::uint32_t>(static_cast<unsigned char>(rest[3])) << 8) |
                                static_cast<unsigned char>(rest[4]);
    Outcome(command_.ExecuteParameterCommand(value), token, length, in, out);
    return;
  }
  unsigned long long number = 0;
  if (CheckNumericalToken(rest, restLength, number)) {
    Outcome(command_.ExecuteNumericalCommand(number), token, length, in, out);
  } else {
    Refuse(token, length, in, out);
  }
}

unsigned UniversalCommandEvaluator::BankValue() const {
  unsigned bank = 0;
  std::memcpy(&bank, manager_.CurrentImage(), sizeof bank);  // `bank` opens the settings record
  return bank;
}

bool UniversalCommandEvaluator::Conclude(bool accepted, int bankBefore, unsigned bankValueBefore) {
  unsigned const bank = BankValue();
  if (accepted && !manager_.Backups().Overflowed() && bank < ConfigurationManager::kBanks) {
    manager_.Backups().Clear();
    manager_.ClearPending();
    // While the custom-default image is selected only a command that changed `bank` switches.
    bool const switchBank = bankBefore >= 0 ? static_cast<int>(bank) != bankBefore : bank != bankValueBefore;
    if (switchBank) {
      manager_.SetBankNo(bank);
      manager_.NotifyPending();
      manager_.ClearPending();
    }
    return true;
  }
  manager_.Backups().Restore();
  manager_.NotifyPending();
  manager_.ClearPending();
  return false;
}

bool UniversalCommandEvaluator::SplitUniversalCommand(InputStream& in, OutputStream& out) {
  int const bankBefore = manager_.GetBank();
  unsigned const bankValueBefore = BankValue();
  bool accepted = command_.Flush(in, out);
  if (accepted) accepted = manager_.NotifyPending();
  return Conclude(accepted, bankBefore, bankValueBefore);
}

}  // namespace zarn_configuration
