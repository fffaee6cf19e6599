#include "commands/command_state.h"

#include "settings/json.h"

namespace zarn_configuration {

namespace {

// Whether a text keeps a character code through save and load: a byte (as itself or widened with
// its sign, as parameter codes deliver the upper half) or a marked two-byte code.
bool TextKeeps(std::uint32_t code) {
  return code <= 0xFF || code >= 0xFFFFFF80u || (code & 0xFFFF0000u) == json::kMarkedCode;
}

unsigned DigitCount(std::uint32_t subId) {
  unsigned digits = 0;
  for (; subId != 0; subId >>= 4) ++digits;  // every digit nibble is 3..12, never 0
  return digits;
}

}  // namespace

std::uint32_t EncodeSubId(char const* digits) {
  std::uint32_t value = 0;
  for (; *digits != '\0'; ++digits) value = value * 16 + static_cast<std::uint32_t>(*digits - '0' + 3);
  return value;
}

// --- SubIdReader ----------------------------------------------------------------------------------

void SubIdReader::Initialize(unsigned minimumDigits, unsigned maximumDigits, unsigned const* allowed,
                             unsigned allowedCount) {
  minimumDigits_ = minimumDigits;
  maximumDigits_ = maximumDigits;
  allowed_ = allowed;
  allowedCount_ = allowedCount;
  value_ = 0;
  digits_ = 0;
  complete_ = false;
}

bool SubIdReader::IsAllowed(std::uint32_t value) const {
  for (unsigned i = 0; i < allowedCount_; ++i) {
    if (allowed_[i] == value) return true;
  }
  return false;
}

// Whether a longer allowed sub-id starts with the digits read so far.
bool SubIdReader::CanGrow(std::uint32_t value, unsigned digits) const {
  for (unsigned i = 0; i < allowedCount_; ++i) {
    unsigned const length = DigitCount(allowed_[i]);
    if (length > digits && (allowed_[i] >> (4 * (length - digits))) == value) return true;
  }
  return false;
}

bool SubIdReader::Read(std::uint32_t value) {
  if (value < '0' || value > '9') return false;
  value_ = value_ * 16 + (value - '0' + 3);
  ++digits_;
  if (digits_ < minimumDigits_) return true;
  if (IsAllowed(value_)) {
    // A match settles the sub-id unless a longer allowed one can still follow (slot digits); the
    // end of the command then accepts the match.
    if (digits_ >= maximumDigits_ || !CanGrow(value_, digits_)) complete_ = true;
    return true;
  }
  if (digits_ >= maximumDigits_) {
    complete_ = true;
    return false;
  }
  return true;
}

bool SubIdReader::Read() {
  complete_ = true;
  if (digits_ != 0 && digits_ >= minimumDigits_ && IsAllowed(value_)) return true;
  value_ = 0;
  digits_ = 0;
  return IsAllowed(0);
}

// --- ParameterReader ------------------------------------------------------------------------------

void ParameterReader::Reset(unsigned minimumCount, unsigned maximumCount) {
  minimumCount_ = minimumCount;
  maximumCount_ = maximumCount;
  count_ = 0;
  for (long long& v : values_) v = 0;
  complete_ = false;
}

void ParameterReader::Initialize(unsigned minimumCount, unsigned maximumCount, bool signAllowed,
                                 long long minimumValue, long long maximumValue, long long initialNumber) {
  Reset(minimumCount, maximumCount);
  signAllowed_ = signAllowed;
  characterMode_ = false;
  minimumValue_ = minimumValue;
  maximumValue_ = maximumValue;
  number_ = initialNumber;
}

void ParameterReader::Initialize(unsigned minimumCount, unsigned maximumCount) {
  Reset(minimumCount, maximumCount);
  signAllowed_ = false;
  characterMode_ = true;
  minimumValue_ = 0;
  maximumValue_ = 0;
  number_ = 0;
}

bool ParameterReader::Read(std::uint32_t value) {
  if (count_ >= kCapacity) return false;
  // A raw four-byte value may be any code; a character the texts cannot keep is refused.
  if (characterMode_ && !TextKeeps(value)) return false;
  values_[count_] = static_cast<long long>(value);
  if (count_ == 0) number_ = 0;
  if (!characterMode_) {
    if (value == '-') {
      if (count_ != 0 || !signAllowed_) return false;
    } else {
      // Digits are not checked: "0A" adds 17. Unsigned arithmetic keeps odd bytes defined.
      unsigned long long const digit = static_cast<std::uint32_t>(value - '0');
      unsigned long long const n = static_cast<unsigned long long>(number_) * 10;
      number_ = static_cast<long long>(values_[0] == '-' ? n - digit : n + digit);
    }
  }
  ++count_;
  if (count_ != maximumCount_) return true;
  complete_ = true;
  return InRange();
}

bool ParameterReader::SetNumber(unsigned long long number) {
  if (count_ >= kCapacity) return false;
  if (characterMode_) {
    // The number is one character of a text, stored as a text keeps it through save and load: a
    // byte as itself, a wider code as the marked two-byte code (saved as "\u"). A code beyond 16
    // bits has no such form and is refused rather than cut to its low byte.
    if (number > 0xFFFF) return false;
    if (number > 0xFF) number |= json::kMarkedCode;
  }
  values_[count_++] = static_cast<long long>(number);
  if (!characterMode_) number_ = static_cast<long long>(number);
  complete_ = true;
  return InRange();
}

bool ParameterReader::SetString(char const* text, unsigned length) {
  if (!characterMode_) return false;
  // The reader's storage is the hard limit: a text that would pass it is refused, not cut.
  if (length > kCapacity - count_) return false;
  for (unsigned i = 0; i < length; ++i) values_[count_++] = static_cast<signed char>(text[i]);
  complete_ = true;
  return true;
}

bool ParameterReader::EndReading() {
  complete_ = true;
  if (count_ < minimumCount_ || count_ > maximumCount_) return false;
  return count_ == 0 || InRange();
}

// --- CommonUniversalCommand -----------------------------------------------------------------------

bool CommonUniversalCommand::ExecuteMainCommand(std::uint32_t code) {
  code_ = code;
  subId_ = 0;
  parameterCount_ = 0;
  subIdExpected_ = CheckSubId(code);
  if (!subIdExpected_) parameterCount_ = CheckParameter(code, 0);
  return true;
}

void CommonUniversalCommand::SettleSubId() {
  subId_ = subIdReader_.Value();
  subIdExpected_ = false;
  parameterCount_ = CheckParameter(code_, subId_);
}

ParameterReader* CommonUniversalCommand::OpenReader() {
  for (unsigned i = 0; i < parameterCount_; ++i) {
    if (!readers_[i].IsComplete()) return &readers_[i];
  }
  return nullptr;
}

bool CommonUniversalCommand::ExecuteParameterCommand(std::uint32_t value) {
  if (subIdExpected_) {
    if (subIdReader_.IsComplete() || !subIdReader_.Read(value)) return false;
    if (subIdReader_.IsComplete()) SettleSubId();
    return true;
  }
  ParameterReader* reader = OpenReader();
  if (reader != nullptr && reader->Read(value)) return true;
  Drop();  // a refused value drops the command
  return false;
}

bool CommonUniversalCommand::ExecuteNumericalCommand(unsigned long long number) {
  if (subIdExpected_) return false;
  ParameterReader* reader = OpenReader();
  if (reader == nullptr) return false;
  if (reader->SetNumber(number)) return true;
  Drop();
  return false;
}

bool CommonUniversalCommand::ExecuteStringCommand(char const* text, unsigned length) {
  if (subIdExpected_) return false;
  ParameterReader* reader = OpenReader();
  if (reader == nullptr) return false;
  if (reader->SetString(text, length)) return true;
  Drop();
  return false;
}

bool CommonUniversalCommand::IsCompleted() const {
  if (subIdExpected_ && !subIdReader_.IsComplete()) return false;
  for (unsigned i = 0; i < parameterCount_; ++i) {
    if (!readers_[i].IsComplete()) return false;
  }
  return true;
}

bool CommonUniversalCommand::EndParameterReading(InputStream& in, OutputStream& out) {
  if (subIdExpected_) {
    if (subIdReader_.IsComplete() || !subIdReader_.Read()) {
      Drop();
      return false;
    }
    SettleSubId();
  }
  if (ReadBreak()) return ExecuteCommandId(in, out, code_, subId_);
  // The check stops at the first short reader and leaves the later ones open: a command that
  // failed here must not take the next tokens and run after all.
  Drop();
  return false;
}

void CommonUniversalCommand::Drop() {
  subIdExpected_ = false;
  parameterCount_ = 0;
}

bool CommonUniversalCommand::ReadSubIds(std::uint32_t value, bool& settled) {
  if (!subIdExpected_ || subIdReader_.IsComplete() || !subIdReader_.Read(value)) return false;
  settled = subIdReader_.IsComplete();
  return true;
}

bool CommonUniversalCommand::ReadSubIds(bool& settled) {
  if (!subIdExpected_ || subIdReader_.IsComplete() || !subIdReader_.Read()) return false;
  settled = subIdReader_.IsComplete();
  return true;
}

bool CommonUniversalCommand::ReadParameters(std::uint32_t value) {
  ParameterReader* reader = OpenReader();
  return reader != nullptr && reader->Read(value);
}

bool CommonUniversalCommand::ReadNumbers(unsigned long long number) {
  ParameterReader* reader = OpenReader();
  return reader != nullptr && reader->SetNumber(number);
}

bool CommonUniversalCommand::ReadStrings(char const* text, unsigned length) {
  ParameterReader* reader = OpenReader();
  return reader != nullptr && reader->SetString(text, length);
}

bool CommonUniversalCommand::ReadBreak() {
  for (unsigned i = 0; i < parameterCount_; ++i) {
    if (!readers_[i].IsComplete() && !readers_[i].EndReading()) return false;
  }
  return true;
}

}  // namespace zarn_configuration
