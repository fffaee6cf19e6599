#pragma once
// The front of the command language: finds command frames in a byte stream, cuts them into tokens,
// runs every complete command as one settings transaction, and reports how each token and frame
// went.
#include <cstdint>

#include "commands/command_state.h"
#include "settings/settings.h"

namespace zarn_configuration {

// Takes the tokens the language cannot use (with their text as read) and, once such a command has
// ended, one call with the empty token.
class UndefinedCommandExecutor {
 public:
  virtual bool Execute(char const* token, unsigned length, InputStream& in, OutputStream& out) = 0;

 protected:
  ~UndefinedCommandExecutor() = default;
};

class MemoryInputStream : public InputStream {
 public:
  MemoryInputStream(char const* buffer, unsigned length) : buffer_(buffer), length_(length) {}
  using InputStream::Read;
  bool Read(char& c) override;

 private:
  char const* buffer_;
  unsigned length_;
  unsigned position_ = 0;
};

// Presents a bare command text as one frame: ESC, the text, CR.
class UniversalCommandMemoryInputStream : public MemoryInputStream {
 public:
  using MemoryInputStream::MemoryInputStream;
  using InputStream::Read;
  bool Read(char& c) override;

 private:
  bool escPending_ = true;
  bool crGiven_ = false;
};

// How a byte at a token's start opens the token: quoted text, a word, or a fixed-length token whose
// whole length (the opening byte included) `length` receives.
enum class TokenOpening { kFixed, kQuoted, kWord };
TokenOpening OpenToken(char c, unsigned& length);

// Follows a frame's bytes after its ESC as the evaluator cuts them into tokens, running nothing:
// tells whether a word command begins in it (a word command answers its host whatever the outcome,
// so a frame dropped unread still owes that answer).
class FrameWordScanner {
 public:
  void Start();
  void Feed(char c);
  bool WordCommand() const { return word_; }

 private:
  enum class Mode { kOutside, kTokenStart, kFixed, kQuoted, kQuoteClosed };
  Mode mode_ = Mode::kOutside;
  unsigned remaining_ = 0;
  bool word_ = false;
};

// A subject that can stand alone as a member.
class CommandEventSubject : public Subject {};

class UniversalCommandEvaluator : public CommandEvaluator {
 public:
  static constexpr unsigned kTokenCapacity = 2048;
  static constexpr char kAck = 0x06;
  static constexpr char kNak = 0x15;

  UniversalCommandEvaluator(ConfigurationManager& manager, CommonPropertyHandle& root, CommonUniversalCommand& command);
  UniversalCommandEvaluator(UniversalCommandEvaluator const&) = delete;
  UniversalCommandEvaluator& operator=(UniversalCommandEvaluator const&) = delete;

  void Evaluate(PeekTakeInputStream& in, OutputStream& out) override;
  void Evaluate(char const* text, OutputStream& out);
  void Evaluate(char const* buffer, unsigned length, OutputStream& out);
  void SetUndefinedCommandExecutor(UndefinedCommandExecutor& executor);

  void ExecuteUniversalCommand(char const* token, unsigned length, InputStream& in, OutputStream& out);
  bool SplitUniversalCommand(InputStream& in, OutputStream& out);
  bool ExecuteUndefinedUniversalCommand(char const* token, unsigned length, InputStream& in, OutputStream& out);
  static bool CheckParameter(unsigned code, unsigned& byte);

  // Word commands: each reads the rest of its line through the CR and answers the host itself.
  void ExecuteSetCommand(PeekTakeInputStream& in, OutputStream& out);
  void ExecuteGetCommand(PeekTakeInputStream& in, OutputStream& out);
  void ExecuteUserCommand(char const* word, unsigned length, PeekTakeInputStream& in, OutputStream& out);

  Subject& HandledSubject() { return handled_; }
  Subject& UnhandledSubject() { return unhandled_; }
  Subject& SucceedSubject() { return succeed_; }
  Subject& ExceptedSubject() { return excepted_; }

 private:
  enum class Mode { kOutside, kTokenStart, kFixed, kQuoted, kQuoteClosed, kWord, kSkipLine };

  void Append(char c);
  void CrStep(PeekTakeInputStream& in, OutputStream& out);
  void EndFrameCommand(InputStream& in, OutputStream& out);
  void RunWord(PeekTakeInputStream& in, OutputStream& out);
  void Handled() { handled_.Update(); }
  void Unhandled();
  void Refuse(char const* token, unsigned length, InputStream& in, OutputStream& out);
  void Finish(char const* token, unsigned length, InputStream& in, OutputStream& out);
  void EndOpenCommand(InputStream& in, OutputStream& out);
  void Outcome(bool accepted, char const* token, unsigned length, InputStream& in, OutputStream& out);
  // Ends a transaction: commit and follow a change of `bank`, or roll back. True on commit.
  bool Conclude(bool accepted, int bankBefore, unsigned bankValueBefore);
  unsigned BankValue() const;
  CommonPropertyHandle* Lookup(PeekTakeInputStream& line, unsigned& flags, char const* options);
  void ReadLineValue(CommonPropertyHandle* handle, PeekTakeInputStream& line, unsigned flags, OutputStream& out);

  CommandEventSubject handled_;
  CommandEventSubject unhandled_;
  CommandEventSubject succeed_;
  CommandEventSubject excepted_;
  ConfigurationManager& manager_;
  CommonPropertyHandle& root_;
  UndefinedCommandExecutor* undefined_ = nullptr;
  CommonUniversalCommand& command_;
  unsigned expectedLength_ = 0;
  char token_[kTokenCapacity + 1] = {};
  unsigned tokenLength_ = 0;
  bool undefinedPending_ = false;
  bool frameSucceeded_ = false;
  bool frameTokens_ = false;  // the open frame has executed a code token
  bool quoteOpen_ = false;  // the quoted token in the buffer has no closing quote yet
  Mode mode_ = Mode::kOutside;
};

}  // namespace zarn_configuration
