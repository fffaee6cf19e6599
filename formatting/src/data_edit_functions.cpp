/*
 * Runs the functions embedded in a decoded string and edits that string in place. Marker
 * characters open and close a function: Start scans from left to right, stacks the open ones and,
 * at a close, hands the text between the markers to ExecuteFunction, which picks a handler by id.
 * Nested functions therefore finish first, and what they leave becomes part of the outer argument.
 * A handler rewrites or merely checks its argument, and returning false stops the whole run. The
 * number format and the signal stay in the executor from one Start to the next until Initialize
 * clears them.
 */
#include "formatting/data_edit_functions.h"

#include <algorithm>
#include <cstring>

#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace zarn_string_library {

// The index of a name is its function id: Search returns it and the cases of ExecuteFunction use
// the same numbers, so a name inserted in the middle would need every later case renumbered.
char const* const DataWitchFunction::functionNameList[DataWitchFunction::kCount + 1] = {
    "READTIME",
    "DATASIZE",
    "CHECKSUM",
    "DATASIZE_CHECKSUM",
    "BANKNUMBER",
    "NUMERICSPEC",
    "GTIN_CHECKDIGIT",
    "BUZZER_CUSTOM",
    "LED_CUSTOM",
    "NUMBER_CONVERSION",
    "FILL",
    "CHECK_MODULUS_CHECKDIGIT",
    "CALC_MODULUS_CHECKDIGIT",
    "IS_TRIGGER_UP",
    "TIME",
    "IMAGE_FILE_NAME",
    "REGISTER",
    "UNREGISTER",
    "COMPARE",
    "COUNT_OK",
    "COUNT_NG",
    "SIGNAL",
    "CHECK_DIVIDE_REMAINDER_CHECKDIGIT",
    "CALC_DIVIDE_REMAINDER_CHECKDIGIT",
    nullptr,
};

// Takes the whole run of letters, digits and underscores at p as the name and accepts it only on
// an exact, case-sensitive match. On success next points just past the name; on failure neither id
// nor next is written.
bool DataWitchFunction::Search(unsigned char& id, DecodeDataByte const* p, DecodeDataByte const** next) {
  auto nameCharacter = [](std::uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  };
  if (!nameCharacter(p[0].value) || p[0].value == '_') return false;
  // The scan has no length limit, so the text at p must hold a character that can't belong to a
  // name.
  unsigned n = 0;
  while (nameCharacter(p[n].value)) ++n;
  for (unsigned k = 0; k < kCount; ++k) {
    char const* name = functionNameList[k];
    // Comparing lengths first keeps DATASIZE from matching the beginning of DATASIZE_CHECKSUM.
    if (std::strlen(name) != n) continue;
    unsigned i = 0;
    while (i < n && p[i].value == static_cast<unsigned char>(name[i])) ++i;
    if (i == n) {
      id = static_cast<unsigned char>(k);
      if (next != nullptr) *next = p + n;
      return true;
    }
  }
  return false;
}

namespace {

using Sub = SubString<Character>;

bool IsMarker(Character c) { return c.GetType() == DecodeDataByte::TYPE_DATA_EDIT_FUNCTION; }
// Opening and closing markers share one type; the low byte, which otherwise holds a function id,
// tells them apart.
bool IsClose(Character c) { return IsMarker(c) && (c.value & 0xFF) == DataWitchFunction::kClose; }
bool Is(Character c, char ch) { return c.value == static_cast<unsigned char>(ch); }
bool IsDigit(Character c) { return c.value >= '0' && c.value <= '9'; }
Character Char(unsigned char c) { return DecodeDataByte::Of(c); }

// Position of the first ',' at or after from; the length when there is none.
unsigned FindComma(Sub const& arg, unsigned from) {
  unsigned i = from;
  while (i < arg.Length() && !Is(arg.At(i), ',')) ++i;
  return i;
}

// Characters read as value × 10 + (code − '0'), unchecked, as the sentences write lengths.
std::uint32_t LooseNumber(Sub const& arg, unsigned from, unsigned to) {
  // An empty range gives 0, which the check digit handlers then refuse as a modulus.
  std::uint32_t v = 0;
  for (unsigned i = from; i < to; ++i) v = v * 10u + (arg.At(i).value - 0x30u);
  return v;
}

}  // namespace

DataWitchFunctionExecutor::DataWitchFunctionExecutor() {
  for (Open& o : open_) o = Open{0, NumericFormat()};
  for (auto& alphabet : alphabets_)
    for (Character& c : alphabet) c.value = 0;
}

void DataWitchFunctionExecutor::Initialize() {
  current_.Clear();
  active_.Clear();
  signal_ = kSignalNone;
}

// Wraps the caller's buffer so that the edits happen in it directly. newLength is written even
// when a function fails, but not when length exceeds capacity.
bool DataWitchFunctionExecutor::Start(DecodeDataByte* buf, unsigned capacity, unsigned length, unsigned& newLength) {
  if (length > capacity) return false;
  String<Character> s(buf, capacity, 0, length);
  const bool ok = Start(s);
  newLength = s.Length();
  return ok;
}

// Resolves functions from the innermost outwards. With an opening marker at 1 and its close at 4,
// deleting the opener moves the close to 3, and the argument is the range from 1 up to but not
// including 3.
bool DataWitchFunctionExecutor::Start(String<Character>& s) {
  openCount_ = 0;
  unsigned p = 0;
  while (p < s.Length()) {
    const Character c = s.At(p);
    if (!IsMarker(c)) {
      ++p;
      continue;
    }
    if (!IsClose(c)) {
      if (openCount_ == kMaxOpen) return false;
      // The saved position stays valid while inner functions run, because their edits all lie
      // behind it. The format is saved as it stands at the opening.
      open_[openCount_++] = Open{p, current_};
      ++p;
      continue;
    }
    if (openCount_ == 0) return false;
    const Open o = open_[--openCount_];
    const Character marker = s.At(o.position);
    s.Delete(o.position, 1);
    // Only DataSize reads active_, so a NUMERICSPEC closed inside its argument doesn't change how
    // the size is printed; handlers that use current_ do see such a change.
    active_ = o.format;
    Sub window(&s, o.position, p - 1);
    if (!ExecuteFunction(marker, window)) return false;
    // The handler may have lengthened or shortened the argument, so the close marker has to be
    // found again from the start of the argument.
    unsigned q = o.position;
    while (q < s.Length() && !IsClose(s.At(q))) ++q;
    if (q < s.Length()) s.Delete(q, 1);
    // Scanning goes on behind the result, which is therefore not searched for markers itself but
    // still belongs to the argument of an enclosing function.
    p = q;
  }
  return true;
}

// The marker carries the function id in its low byte and an option in the next one. The option
// selects a variant: XOR instead of a sum, checking instead of calculating, or the bits read by
// the check digit handlers. An unknown id fails.
bool DataWitchFunctionExecutor::ExecuteFunction(Character marker, Sub& arg) {
  const unsigned char id = static_cast<unsigned char>(marker.value);
  const unsigned char option = static_cast<unsigned char>(marker.value >> 8);
  switch (id) {
    // These ids leave their argument in the text unchanged.
    case 0:
    case 7:
    case 8: return true;
    case 1: return DataSize(arg, false, false);
    case 2: return CheckSum(arg, option != 0);
    case 3: return DataSize(arg, true, option != 0);
    case 4: return BankNumber(arg);
    case 5: return NumericSpec(arg);
    case 6: return GTINCheckDigit(arg, option == 1);
    case 9: return NumberConversion(arg);
    case 10: return Fill(arg);
    case 11: return ModulusCheckDigit(arg, true, option);
    case 12: return ModulusCheckDigit(arg, false, option);
    case 13: return triggerUp_;
    case 14: return Time(arg);
    case 15: return ImageFileName(arg);
    case 16: return RegisterFunction(arg);
    case 17: return UnRegister(arg);
    case 18: return Compare(arg);
    case 19: return CountOKNG(arg, true);
    case 20: return CountOKNG(arg, false);
    case 21: return SignalFunction(arg);
    case 22: return DivideRemainderCheckDigit(arg, true, option);
    case 23: return DivideRemainderCheckDigit(arg, false, option);
    default: return false;
  }
}

// Puts the byte count of the argument in front of it. With a checksum, the count also covers the
// two numbers being added: 5 bytes of text and 4 unsigned digits per number give 5 + 2 × 4 = 13.
// The sign takes a place only in ASCII form.
bool DataWitchFunctionExecutor::DataSize(Sub& arg, bool withChecksum, bool xorSum) {
  int count = 0;
  for (unsigned i = 0; i < arg.Length(); ++i) {
    if (IsMarker(arg.At(i))) return false;
    count += static_cast<int>(GetCStringLength(arg.At(i)));
  }
  if (withChecksum) {
    // Both printed fields count.
    count += 2 * static_cast<int>(active_.digits + (active_.sign && active_.ascii ? 1 : 0));
  }
  if (!active_.Insert(count, arg, 0)) return false;
  // Runs after the insertion, so the checksum covers the printed size as well.
  return withChecksum ? CheckSum(arg, xorSum) : true;
}

// Adds or XORs the bytes of the argument, not its characters, since one character may yield
// several bytes, and inserts the result behind them. A marker left inside the argument makes it
// fail.
bool DataWitchFunctionExecutor::CheckSum(Sub& arg, bool xorSum) {
  std::uint32_t sum = 0;
  for (unsigned i = 0; i < arg.Length(); ++i) {
    if (IsMarker(arg.At(i))) return false;
    char bytes[16];
    unsigned n = 0;
    if (!GetCString(arg.At(i), bytes, sizeof bytes, n)) return false;
    for (unsigned k = 0; k < n; ++k) {
      const std::uint32_t b = static_cast<unsigned char>(bytes[k]);
      sum = xorSum ? (sum ^ b) : (sum + b);
    }
  }
  return current_.Insert(static_cast<int>(sum), arg, arg.Length());
}

bool DataWitchFunctionExecutor::BankNumber(Sub& arg) {
  auto& root = zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
  std::uint32_t bank;
  // Copying the bytes avoids relying on the alignment of the address in the settings tree.
  std::memcpy(&bank, root.bank.CalcAddress(root.bank.Address()), sizeof bank);
  current_.Insert(static_cast<int>(bank), arg, 0);
  return true;
}

// Parses an optional sign, a letter and a digit count from 1 to 8, then removes the argument so
// that nothing is printed. "+D4" gives signed ASCII with 4 digits. A minus sets the same flag as a
// plus.
bool DataWitchFunctionExecutor::NumericSpec(Sub& arg) {
  // Cleared before parsing, so a malformed specification leaves the default format and not the
  // previous one.
  current_.Clear();
  NumericFormat f;
  unsigned i = 0;
  if (i < arg.Length() && (Is(arg.At(i), '+') || Is(arg.At(i), '-'))) {
    f.sign = true;
    ++i;
  }
  if (i >= arg.Length()) return false;
  const std::uint32_t letter = arg.At(i++).value;
  switch (letter) {
    case 'L': break;
    case 'B': f.bigEndian = true; break;
    case 'D': f.ascii = true; break;
    case 'X': f.ascii = f.hex = true; break;
    default: return false;
  }
  if (i >= arg.Length() || arg.At(i).value < '1' || arg.At(i).value > '8') return false;
  f.digits = arg.At(i).value - '0';
  current_ = f;
  arg.Delete(0, arg.Length());
  return true;
}

// Shared ending of the check digit handlers: checking compares the last character and leaves the
// text as it is, calculating appends the digit.
bool DataWitchFunctionExecutor::FinishCheckDigit(Sub& arg, bool check, char digit) {
  if (check) return arg.Length() > 0 && arg.At(arg.Length() - 1).value == static_cast<unsigned char>(digit);
  return arg.Append(Char(static_cast<unsigned char>(digit)));
}

// Weights the digits 3, 1, 3, 1 from the right, leaving out the final digit when checking. "12345"
// gives 15 + 4 + 9 + 2 + 3 = 33 and thus the digit 7.
bool DataWitchFunctionExecutor::GTINCheckDigit(Sub& arg, bool check) {
  if (check && arg.Length() == 0) return false;
  const unsigned n = check ? arg.Length() - 1 : arg.Length();
  unsigned sum = 0;
  for (unsigned i = 0; i < n; ++i) {
    Character c = arg.At(n - 1 - i);
    if (!IsDigit(c)) return false;
    sum += (c.value - '0') * (i % 2 == 0 ? 3u : 1u);
  }
  // The outer % 10 turns 10 into 0 when the sum is already a multiple of ten.
  return FinishCheckDigit(arg, check, static_cast<char>('0' + (10 - sum % 10) % 10));
}

// Expects the modulus, a comma and the digits. "7,123" leaves remainder 4, so the digit is 4, or 7
// - 4 = 3 when option bit 0 is set. From a two-digit result only the last decimal digit is kept.
bool DataWitchFunctionExecutor::DivideRemainderCheckDigit(Sub& arg, bool check, unsigned char option) {
  const unsigned comma = FindComma(arg, 0);
  const std::uint32_t m = LooseNumber(arg, 0, comma);
  if (m == 0) return false;  // no remainder exists
  if (comma < arg.Length()) arg.Delete(0, comma + 1);
  if (check && arg.Length() == 0) return false;
  const unsigned n = check ? arg.Length() - 1 : arg.Length();
  std::uint64_t r = 0;
  for (unsigned i = 0; i < n; ++i) {
    if (!IsDigit(arg.At(i))) return false;
    // Reducing after each digit lets the number be longer than an integer could hold.
    r = (r * 10 + (arg.At(i).value - '0')) % m;
  }
  char digit;
  if ((option & 1) == 0) digit = static_cast<char>('0' + r % 10);
  else digit = r == 0 ? '0' : static_cast<char>('0' + (m - r) % 10);
  return FinishCheckDigit(arg, check, digit);
}

// Expects modulus, weights and digits, separated by commas, with one character per weight. The
// first weight belongs to the last digit and the weights repeat. "10,31,1234" gives 4×3 + 3×1 +
// 2×3 + 1×1 = 22, remainder 2 and digit 8, or 2 when option bit 1 is set.
bool DataWitchFunctionExecutor::ModulusCheckDigit(Sub& arg, bool check, unsigned char option) {
  const unsigned first = FindComma(arg, 0);
  const unsigned second = first < arg.Length() ? FindComma(arg, first + 1) : arg.Length();
  if (second >= arg.Length()) return FinishCheckDigit(arg, check, '0');  // no digits field
  const std::uint32_t m = LooseNumber(arg, 0, first);
  const unsigned weightCount = second - first - 1;
  if (m == 0 || weightCount == 0) return false;
  unsigned weights[64];
  const unsigned usable = weightCount < 64 ? weightCount : 64;
  // The weights must be copied before the Delete below removes them from the argument.
  for (unsigned i = 0; i < usable; ++i) weights[i] = arg.At(first + 1 + i).value - 0x30u;
  arg.Delete(0, second + 1);
  if (check && arg.Length() == 0) return false;
  const unsigned n = check ? arg.Length() - 1 : arg.Length();
  std::uint64_t sum = 0;
  for (unsigned i = 0; i < n; ++i) {
    Character c = arg.At(n - 1 - i);
    if (!IsDigit(c)) return false;
    std::uint64_t product = static_cast<std::uint64_t>(c.value - '0') * weights[i % usable];
    // With modulus 10 this adds the two digits of a product: 12 becomes 1 + 2 = 3.
    if (option & 1) product = product / m + product % m;
    sum += product;
  }
  const std::uint64_t r = sum % m;
  char digit;
  if (option & 2) digit = static_cast<char>('0' + r % 10);
  else digit = r == 0 ? '0' : static_cast<char>('0' + (m - r) % 10);
  return FinishCheckDigit(arg, check, digit);
}

// Expects length, signed position, fill character and text. "6,+0,0,123" inserts three zeros at
// the front and gives "000123"; with "-0" the position counts from the end and the zeros follow
// the text.
bool DataWitchFunctionExecutor::Fill(Sub& arg) {
  const unsigned first = FindComma(arg, 0);
  if (first >= arg.Length()) return false;
  const unsigned second = FindComma(arg, first + 1);
  if (second >= arg.Length() || second == first + 1) return false;
  const std::uint32_t length = LooseNumber(arg, 0, first);
  const bool fromEnd = Is(arg.At(first + 1), '-');
  const std::uint32_t position = LooseNumber(arg, first + 2, second);
  // The fill character is taken by its place and not by searching, so it may be a comma itself.
  if (second + 2 >= arg.Length() || !Is(arg.At(second + 2), ',')) return false;
  const Character fill = arg.At(second + 1);
  arg.Delete(0, second + 3);
  const unsigned n = arg.Length();
  // Text that is long enough, or shorter than the position, stays as it is and counts as success.
  if (n >= length || position > n) return true;
  const unsigned at = fromEnd ? n - position : position;
  // One opening for the whole fill, as much of it as fits: a character at a time moved the tail
  // once per character, which a long fill in a loop of the matcher made last for seconds.
  const unsigned room = arg.Owner().Capacity() - arg.Owner().End();
  const unsigned count = static_cast<unsigned>(std::min<std::uint64_t>(length - n, room));
  if (count == 0 || !arg.Open(at, count)) return true;
  for (unsigned k = 0; k < count; ++k) arg.At(at + k) = fill;
  return true;
}

// Expects source alphabet, target alphabet and value; a character's place in its alphabet is its
// digit value. "01,0123456789,101" becomes "5". If the value or a separator is missing, the
// argument is emptied.
bool DataWitchFunctionExecutor::NumberConversion(Sub& arg) {
  const unsigned first = FindComma(arg, 0);
  const unsigned second = first < arg.Length() ? FindComma(arg, first + 1) : arg.Length();
  if (second >= arg.Length() || second + 1 == arg.Length()) {
    arg.Delete(0, arg.Length());
    return true;
  }
  const unsigned sourceBase = first, targetBase = second - first - 1;
  // A base of 0 would divide by zero, and with a target base of 1 the divisions below would never
  // shrink their value.
  if (sourceBase > kAlphabet || targetBase > kAlphabet || sourceBase < 2 || targetBase < 2) return false;
  for (unsigned i = 0; i < sourceBase; ++i) alphabets_[0][i] = arg.At(i);
  for (unsigned i = 0; i < targetBase; ++i) alphabets_[1][i] = arg.At(first + 1 + i);
  // The value as base-target digits, least significant first.
  unsigned count = 1;
  digits_[0] = 0;
  std::uint64_t pad = 1;
  bool padded = false;
  for (unsigned i = second + 1; i < arg.Length(); ++i) {
    const Character c = arg.At(i);
    unsigned value = 0;
    while (value < sourceBase && alphabets_[0][value] != c) ++value;
    if (value == sourceBase) {
      if (!Is(c, '=')) return false;
      padded = true;
      if (pad < (1ull << 40)) pad *= sourceBase;
      value = 0;  // a pad stands for a zero digit
    } else if (padded) {
      return false;
    }
    // Multiplies the number so far by the source base and adds the new digit, passing the excess
    // upwards as carry. Binary 101 in base 10 goes through 1, 2 and 5.
    std::uint32_t carry = value;
    for (unsigned k = 0; k < count; ++k) {
      const std::uint32_t v = digits_[k] * sourceBase + carry;
      digits_[k] = static_cast<unsigned char>(v % targetBase);
      carry = v / targetBase;
    }
    while (carry != 0) {
      if (count == kDigits) return false;
      digits_[count++] = static_cast<unsigned char>(carry % targetBase);
      carry /= targetBase;
    }
  }
  unsigned drop = 0;
  // Finds how many low target digits stem from pads alone. From base 4 to base 16, one pad gives 4
  // and drops one digit, three give 64 and drop two.
  while (pad >= 2) {
    pad /= targetBase;
    ++drop;
  }
  unsigned top = count;
  while (top > 1 && digits_[top - 1] == 0) --top;
  unsigned lowest = drop < top ? drop : top;
  arg.Delete(0, arg.Length());
  if (lowest == top) {
    // Everything dropped: nothing is left to write.
    return true;
  }
  // Leading zeros of what remains go too (the value 0 keeps one digit).
  unsigned high = top;
  while (high > lowest + 1 && digits_[high - 1] == 0) --high;
  for (unsigned k = high; k > lowest; --k)
    if (!arg.Append(alphabets_[1][digits_[k - 1]])) break;
  return true;
}

// Replaces runs of y, m, d, h, i and s with local time, using as many digits as the run is long.
// In 2024 "yyyy" gives 2024 and "yy" gives 24; "mm" in March gives 03.
bool DataWitchFunctionExecutor::Time(Sub& arg) {
  const std::time_t now = clock_ != nullptr ? clock_() : std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  Character pattern[256];
  const unsigned n = arg.Length() < 256 ? arg.Length() : 256;
  for (unsigned i = 0; i < n; ++i) pattern[i] = arg.At(i);
  arg.Delete(0, arg.Length());
  auto put = [&arg](Character c) { arg.Append(c); };
  for (unsigned i = 0; i < n;) {
    const Character c = pattern[i];
    // The first backslash ends the interpretation: what follows is copied literally without its
    // backslashes.
    if (Is(c, '\\')) {
      for (unsigned k = i + 1; k < n; ++k)
        if (!Is(pattern[k], '\\')) put(pattern[k]);
      break;
    }
    unsigned run = 1;
    while (i + run < n && pattern[i + run] == c) ++run;
    long value = -1;
    switch (c.value) {
      case 'y': value = local.tm_year + 1900L; break;
      case 'm': value = local.tm_mon + 1L; break;
      case 'd': value = local.tm_mday; break;
      case 'h': value = local.tm_hour; break;
      case 'i': value = local.tm_min; break;
      case 's': value = local.tm_sec; break;
      default: break;
    }
    if (value < 0) {
      put(c);
    } else {
      // A run can't exceed the 256 pattern characters, so it fits here.
      char text[300];
      long v = value;
      for (unsigned k = 0; k < run && k < sizeof text; ++k) {
        text[run - 1 - k] = static_cast<char>('0' + v % 10);
        v /= 10;
      }
      for (unsigned k = 0; k < run && k < sizeof text; ++k) put(Char(static_cast<unsigned char>(text[k])));
    }
    i += run;
  }
  return true;
}

// Expands the letters p, d, n and e from a copy of the pattern, since the argument is emptied
// before the output is written. A backslash makes the next character literal.
bool DataWitchFunctionExecutor::ImageFileName(Sub& arg) {
  Character pattern[256];
  const unsigned n = arg.Length() < 256 ? arg.Length() : 256;
  for (unsigned i = 0; i < n; ++i) pattern[i] = arg.At(i);
  arg.Delete(0, arg.Length());
  auto text = [&arg](char const* s) {
    for (; *s != 0; ++s) arg.Append(Char(static_cast<unsigned char>(*s)));
  };
  for (unsigned i = 0; i < n; ++i) {
    switch (pattern[i].value) {
      case 'p': text(kImageFileName); break;
      case 'd': text("/home/user"); break;
      case 'n': text("test"); break;
      case 'e': text(".bmp"); break;
      case '\\':
        if (i + 1 < n) arg.Append(pattern[++i]);
        break;
      default: arg.Append(pattern[i]); break;
    }
  }
  return true;
}

// Accepts exactly OK or NG and prints nothing. The signal is only remembered here, and a later
// call overwrites it.
bool DataWitchFunctionExecutor::SignalFunction(Sub& arg) {
  if (arg.Length() != 2) return false;
  if (Is(arg.At(0), 'O') && Is(arg.At(1), 'K')) signal_ = kSignalOk;
  else if (Is(arg.At(0), 'N') && Is(arg.At(1), 'G')) signal_ = kSignalNg;
  else return false;
  arg.Delete(0, 2);
  return true;
}

}  // namespace zarn_string_library
