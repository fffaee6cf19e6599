// The data-edit functions: a result string carries each call as an opening marker, the argument
// and a closing marker; the executor runs them from the innermost outwards, each editing its
// argument in place. It allocates nothing and is not re-entrant (one per formatter).
#pragma once

#include <cstdint>
#include <ctime>

#include "formatting/string_library.h"

namespace zarn_string_library {

// Function ids and names as the data-edit sentences write them.
struct DataWitchFunction {
  static constexpr unsigned kCount = 24;
  static constexpr unsigned char kClose = 255;
  static char const* const functionNameList[kCount + 1];  // ended by null
  // A function name at p, taken whole (letters, digits, "_"); next points after it.
  static bool Search(unsigned char& id, DecodeDataByte const* p, DecodeDataByte const** next);
};

class DataWitchFunctionExecutor {
 public:
  static constexpr unsigned kMaxOpen = 256;
  static constexpr unsigned kAlphabet = 64;
  static constexpr unsigned kDigits = 65536;
  static constexpr char const* kImageFileName = "/home/user/test.bmp";

  enum Signal { kSignalNone = 0, kSignalOk = 1, kSignalNg = 2 };

  DataWitchFunctionExecutor();

  void Initialize();
  bool Start(DecodeDataByte* buf, unsigned capacity, unsigned length, unsigned& newLength);
  bool Start(String<Character>& s);
  bool ExecuteFunction(Character marker, SubString<Character>& arg);

  void SetTriggerUp(bool up) { triggerUp_ = up; }
  int SignalState() const { return signal_; }
  // The time source of "TIME" (seconds since the epoch); null: the system clock.
  void SetClock(std::time_t (*clock)()) { clock_ = clock; }

 private:
  bool DataSize(SubString<Character>& arg, bool withChecksum, bool xorSum);
  bool CheckSum(SubString<Character>& arg, bool xorSum);
  bool BankNumber(SubString<Character>& arg);
  bool NumericSpec(SubString<Character>& arg);
  bool GTINCheckDigit(SubString<Character>& arg, bool check);
  bool NumberConversion(SubString<Character>& arg);
  bool Fill(SubString<Character>& arg);
  bool ModulusCheckDigit(SubString<Character>& arg, bool check, unsigned char option);
  bool DivideRemainderCheckDigit(SubString<Character>& arg, bool check, unsigned char option);
  bool Time(SubString<Character>& arg);
  bool ImageFileName(SubString<Character>& arg);
  bool SignalFunction(SubString<Character>& arg);
  // The verification register (ids 16-20).
  bool RegisterFunction(SubString<Character>& arg);
  bool UnRegister(SubString<Character>& arg);
  bool Compare(SubString<Character>& arg);
  bool CountOKNG(SubString<Character>& arg, bool okCounter);
  // The check digit appended (calculation) or compared with the last character (check).
  bool FinishCheckDigit(SubString<Character>& arg, bool check, char digit);

  struct Open {
    unsigned position;
    NumericFormat format;
  };

  bool triggerUp_ = false;
  NumericFormat current_;
  NumericFormat active_;
  Open open_[kMaxOpen];
  unsigned openCount_ = 0;
  Character alphabets_[2][kAlphabet];
  unsigned char digits_[kDigits];
  int signal_ = kSignalNone;
  std::time_t (*clock_)() = nullptr;
};

}  // namespace zarn_string_library
