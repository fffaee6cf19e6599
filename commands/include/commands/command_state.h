#pragma once
// What the command language remembers between the tokens of a command: the main code, the sub-id
// and up to eight parameters.
#include <cstdint>

namespace zarn_configuration {

class InputStream;
class OutputStream;
class UndefinedCommandExecutor;

// Collects the digits of a sub-id; each digit d is packed as the nibble d + 3, first digit highest,
// so "0", "00" and no sub-id (0) all differ.
class SubIdReader {
 public:
  void Initialize(unsigned minimumDigits, unsigned maximumDigits, unsigned const* allowed, unsigned allowedCount);
  bool Read(std::uint32_t value);  // one digit character
  bool Read();                     // no further digit

  std::uint32_t Value() const { return value_; }
  bool IsComplete() const { return complete_; }

 private:
  bool IsAllowed(std::uint32_t value) const;
  bool CanGrow(std::uint32_t value, unsigned digits) const;

  std::uint32_t value_ = 0;
  unsigned maximumDigits_ = 0;
  unsigned minimumDigits_ = 0;
  unsigned digits_ = 0;
  unsigned const* allowed_ = nullptr;
  unsigned allowedCount_ = 0;
  bool complete_ = true;
};

// Encodes typed sub-id digits ("01" -> 0x34); the empty text is no sub-id.
std::uint32_t EncodeSubId(char const* digits);

class ParameterReader {
 public:
  static constexpr unsigned kCapacity = 2048;

  void Initialize(unsigned minimumCount, unsigned maximumCount, bool signAllowed, long long minimumValue,
                  long long maximumValue, long long initialNumber);
  void Initialize(unsigned minimumCount, unsigned maximumCount);
  bool Read(std::uint32_t value);
  bool SetNumber(unsigned long long number);
  bool SetString(char const* text, unsigned length);
  bool EndReading();

  unsigned Count() const { return count_; }
  long long const* Values() const { return values_; }
  long long Number() const { return number_; }
  bool IsComplete() const { return complete_; }

 private:
  void Reset(unsigned minimumCount, unsigned maximumCount);
  bool InRange() const { return number_ >= minimumValue_ && number_ <= maximumValue_; }

  unsigned count_ = 0;
  long long values_[kCapacity] = {};
  long long number_ = 0;
  unsigned maximumCount_ = 0;
  unsigned minimumCount_ = 0;
  bool signAllowed_ = false;
  bool characterMode_ = false;
  long long maximumValue_ = 0;
  long long minimumValue_ = 0;
  bool complete_ = true;
};

// The command state. The command set (schemas and dispatcher) comes from the derived class.
class CommonUniversalCommand {
 public:
  static constexpr unsigned kReaders = 8;

  CommonUniversalCommand() = default;
  virtual ~CommonUniversalCommand() = default;
  CommonUniversalCommand(CommonUniversalCommand const&) = delete;
  CommonUniversalCommand& operator=(CommonUniversalCommand const&) = delete;

  bool ExecuteMainCommand(std::uint32_t code);
  bool ExecuteParameterCommand(std::uint32_t value);
  bool ExecuteNumericalCommand(unsigned long long number);
  bool ExecuteStringCommand(char const* text, unsigned length);
  bool IsCompleted() const;
  bool EndParameterReading(InputStream& in, OutputStream& out);
  bool Flush(InputStream& in, OutputStream& out) { return EndParameterReading(in, out); }
  void SetUndefinedCommandExecutor(UndefinedCommandExecutor& executor) { undefined_ = &executor; }

  // The same steps for a caller that drives a command by hand.
  bool ReadSubIds(std::uint32_t value, bool& settled);
  bool ReadSubIds(bool& settled);
  bool ReadParameters(std::uint32_t value);
  bool ReadNumbers(unsigned long long number);
  bool ReadStrings(char const* text, unsigned length);
  bool ReadBreak();

  std::uint32_t SubId() const { return subId_; }
  unsigned ParameterCount() const { return parameterCount_; }
  ParameterReader const& Parameter(unsigned i) const { return readers_[i]; }

 protected:
  virtual bool CheckSubId(std::uint32_t code) = 0;
  virtual unsigned CheckParameter(std::uint32_t code, std::uint32_t subId) = 0;
  virtual bool ExecuteCommandId(InputStream& in, OutputStream& out, std::uint32_t code, std::uint32_t subId) = 0;

  SubIdReader& SubIdReaderRef() { return subIdReader_; }
  ParameterReader& Reader(unsigned i) { return readers_[i]; }

 private:
  ParameterReader* OpenReader();
  void SettleSubId();
  void Drop();  // the command ends without running: complete, nothing more to read

  std::uint32_t code_ = 0;
  std::uint32_t subId_ = 0;
  SubIdReader subIdReader_;
  bool subIdExpected_ = false;
  ParameterReader readers_[kReaders];
  unsigned parameterCount_ = 0;
  UndefinedCommandExecutor* undefined_ = nullptr;
};

}  // namespace zarn_configuration
