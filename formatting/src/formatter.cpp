/*
 * Turns a decoded label into output records and pushes them to the services object.
 * SetDecodeResult copies the label and its identity into result_, and FormatData then takes one of
 * three roads: a matching data-edit memory, a code option that holds or joins pieces, or the plain
 * conversion. FormatAndPushToOutputinterface ends the first and the last road, adding prefixes,
 * suffixes and the buzzer. The steps rewrite result_ in place, so each label needs a fresh
 * SetDecodeResult before FormatData. Partial messages wait in pieces_, slots_ and the data-edit
 * engine until they are complete or thrown away.
 */
#include "formatting/formatter.h"

#include <chrono>
#include <cctype>
#include <cstring>

#include "core/decoded_label.h"
#include "engine/dec2d_api.h"
#include "formatting/code_pages.h"
#include "formatting/symbology.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace {

using Tree = zarn_configuration::configuration::Handle;
Tree& T() { return zarn_configuration::RootAs<Tree>(); }

// On this interface text goes out as code points instead of bytes.
constexpr unsigned char kHidInterface = 10;

// Bytes [from, to) of b as a vector of their own (built, not assigned: GCC 12 takes an assign
// into an empty vector for a copy to null).
std::vector<unsigned char> Slice(std::vector<unsigned char> const& b, std::size_t from, std::size_t to) {
  return std::vector<unsigned char>(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
}

template <class E>
unsigned EnumValue(zarn_configuration::PropertyHandle<E> const& h) {
  return static_cast<unsigned>(h.Get());
}
template <class E>
unsigned EnumValue(zarn_configuration::NoBankPropertyHandle<E> const& h) {
  return static_cast<unsigned>(h.Get());
}

std::vector<unsigned char> TextSetting(zarn_configuration::CommonPropertyHandle const* text) {
  unsigned char bytes[16];
  const unsigned n = Symbology::TextBytes(text, bytes, sizeof bytes);
  return std::vector<unsigned char>(bytes, bytes + n);
}

bool InList(char const* aim, char const* list) {
  if (aim == nullptr || std::strlen(aim) != 3) return false;  // OCR labels have no AIM identifier
  // The list is a row of three-character identifiers without separators, so it advances by three;
  // another step would compare parts of two neighbours.
  for (char const* p = list; *p != 0; p += 3)
    if (std::strncmp(p, aim, 3) == 0) return true;
  return false;
}

// Free every record's own copy of the bytes.
void FreeData(DECODE_DATA& d) {
  delete[] d.data;
  d.data = nullptr;
  d.length = 0;
}

#include "formatter_numbers.inc"
static_assert(sizeof kTwoDimensional == Symbology::kRegistrySize, "one flag for every formatter number");

std::uint64_t SteadyMs() {
  // The steady clock does not jump when the wall clock is set, so periods stay true.
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

// ---- timer and lock ------------------------------------------------------------------------------

DeadlineTimer::DeadlineTimer(Clock clock) : clock_(clock) {}
// A clock given to the constructor replaces the steady one.
std::uint64_t DeadlineTimer::Now() const { return clock_ != nullptr ? clock_() : SteadyMs(); }
void DeadlineTimer::Restart(std::uint64_t periodMs) {
  start_ = Now();
  period_ = periodMs;
}
// Stays true until the next Restart, and a period of 0 never fires. Started at 1000 with a period
// of 500, it fires from 1500 on.
bool DeadlineTimer::Fired() { return period_ != 0 && Now() - start_ >= period_; }

std::mutex& FormattingLock() {
  // Created on first use and shared by all callers. The Formatter methods here do not take it
  // themselves.
  static std::mutex lock;
  return lock;
}

// ---- construction ----------------------------------------------------------------------------------

Formatter& Formatter::getInstance() {
  static Formatter formatter;
  return formatter;
}

Formatter::Formatter() {
  // Points at the member buffer from the start, so that result_.data is valid before the first
  // label.
  result_.data = labelData_;
  labelData_[0] = 0;
  // Started once, so that it has fired shortly after start-up.
  timer_->Restart(500);
}

Formatter::~Formatter() {
  // Held pieces and slots own raw arrays that their vectors do not release; FreeData has to delete
  // them.
  FreePieces();
  FreeSlots();
}

// Without services the code is 0, so text is built as bytes and not as code points.
unsigned char Formatter::InterfaceCode() const { return services_ != nullptr ? services_->InterfaceCode() : 0; }

// ---- the label -------------------------------------------------------------------------------------

void Formatter::SetDecodeResult(void const* handle, char const* data, unsigned length, tagDEC2D_REGION const* region,
                                tagStructuredAppend const* append, int value) {
  eciList_.clear();
  result_.concatenation = false;
  result_.data = labelData_;
  // The decoder's labels fit its buffer; anything longer is refused whole rather than cut.
  tooLong_ = length > DecodeResult::kCapacity;
  // A refused label and missing data both leave an empty text; for the refused one FormatData then
  // answers false.
  const unsigned n = tooLong_ || data == nullptr ? 0 : length;
  if (n > 0) std::memcpy(labelData_, data, n);
  // n may equal kCapacity, so labelData_ needs one byte more than that.
  labelData_[n] = 0;
  result_.length = static_cast<std::int32_t>(n);
  result_.value = value;
  FilterAimIdSymbology(handle);
  // The corners are stored as four x values followed by four y values.
  for (int i = 0; i < 4; ++i) {
    result_.region[i] = region != nullptr ? region->corner[i].x : 0;
    result_.region[4 + i] = region != nullptr ? region->corner[i].y : 0;
  }
  // Cleared first, so that a label without append data does not keep the set of the one before.
  result_.appendKind = 0;
  result_.appendId = result_.appendTotal = result_.appendIndex = 0;
  if (append != nullptr) {
    // Values other than 1 and 2 count as no append, and only 1 leads to StructuredAppend later.
    result_.appendKind = append->present == 1 || append->present == 2 ? append->present : 0;
    result_.appendId = append->id;
    result_.appendTotal = append->total;
    result_.appendIndex = append->position;
  }
}

void Formatter::FilterAimIdSymbology(void const* handle) {
  auto const* id = static_cast<DEC2DZarn::SymbologyIdentifier const*>(handle);
  const std::uint32_t symbology = id != nullptr ? DEC2D_GetSymbology(id) : 0;
  const std::uint32_t m = id != nullptr ? DEC2D_GetModifier(id) : 0;
  result_.modifier = m;
  if (symbology == SYMBOLOGY_CODE39_MENU) return;  // menu labels go to the menu road unformatted
  // 0, 58 and 60 on have no number of their own, and so no options, prefix or suffix (never those of
  // the label before).
  result_.identifier = FormatterNumber(symbology, m);
  result_.codeId = id != nullptr ? DEC2D_GetZarnIdentifier(id) : 0;
  char aim[4] = {};
  // A return of 0 leaves the identifier empty, and InList then answers false for GS1 and ECI
  // alike.
  if (id != nullptr && DEC2D_GetAIMIdentifier(id, aim, sizeof aim) == 0) aim[0] = 0;
  aim[3] = 0;
  std::memcpy(result_.aim, aim, sizeof aim);
}

bool Formatter::IsGS1(char const* aim) { return InList(aim, "]e0]C1]d2]d5]Q3]Q4]J1]J4]h2"); }

bool Formatter::Is2DCode(SymbologyIdentifier id) {
  // The range test comes first, because an identifier past the table has no flag to read.
  return id < sizeof kTwoDimensional && kTwoDimensional[id];
}

bool Formatter::CanHaveEciSupport() const {
  return InList(result_.aim, "]Q2]Q4]Q6]d4]d5]d6]z3]z4]z5]z9]zA]zB]zC]J3]J4]J5]U2]U3]h1");
}

void Formatter::SearchECIPatterns(char const* data, unsigned length) {
  if (!CanHaveEciSupport() || data == nullptr) return;
  auto const* bytes = reinterpret_cast<unsigned char const*>(data);
  for (unsigned i = 0; i < length;) {
    if (zarn::IsEciEscapeAt(bytes, length, i)) {
      // An escape is 7 bytes long. Its position and text are kept, and the scan goes on behind it.
      eciList_.push_back(ECI_LIST{static_cast<std::int32_t>(i), std::string(data + i, 7)});
      i += 7;
    } else {
      ++i;
    }
  }
}

// ---- FormatData --------------------------------------------------------------------------------------

void Formatter::ClearDataEditState() { engine_.Clear(); }

// Works on data-edit memory 5. If both strings are null or empty the memory is switched off; if
// only one is missing, it is passed as an empty string.
int Formatter::SetGS1DataString(unsigned char const* pattern, unsigned char const* format) {
  char const* p = reinterpret_cast<char const*>(pattern);
  char const* f = reinterpret_cast<char const*>(format);
  if ((p == nullptr || *p == 0) && (f == nullptr || *f == 0)) {
    engine_.Disable(5);
    return 0;
  }
  return engine_.SetConfig(5, p != nullptr ? p : "", f != nullptr ? f : "") == zarn_data_edit::kSuccess ? 0 : -1;
}

// The label's characters into the free part of the pool, for the data-edit memories.
bool Formatter::AppendLabelText() {
  zarn_data_edit::LimitedStringBuffer& pool = engine_.Pool();
  // The characters are written straight into the free end of the pool, and the pool's length moves
  // only on success, so a failed conversion adds nothing to it.
  DecodeDataByte* free = pool.chars + pool.length;
  const unsigned room = pool.limit - pool.length + 1;  // the terminator may take the last place
  unsigned count = 0;
  int r;
  if (IsGS1(result_.aim)) {
    // Swapped because the ASCII conversion maps 0x80 and 0x84 to special codes, while 0x1D and
    // 0x1C would pass as plain characters.
    for (std::int32_t i = 0; i < result_.length; ++i) {
      if (result_.data[i] == 0x1D) result_.data[i] = 0x80;
      else if (result_.data[i] == 0x1C) result_.data[i] = 0x84;
    }
    // One place is for the FNC1 and one for the terminator.
    if (room < 2) return false;
    free[0].NewCharacter(DecodeDataByte::KIND_SPECIAL_CODE, static_cast<char>(0x80));  // the leading FNC1
    r = DecodeDataByte::CStringToCharacterTypeString(&count, result_.data, static_cast<unsigned>(result_.length),
                                                     free + 1, room - 1, true);
    // The conversion counted from free + 1, so the leading FNC1 is added here.
    ++count;
    // A byte the ASCII form cannot carry ends the text there; the label itself goes on.
    if (r == DecodeDataByte::kNotAscii) r = DecodeDataByte::kOk;
  } else {
    r = DecodeDataByte::CStringToCharacterTypeString(&count, result_.data, static_cast<unsigned>(result_.length), free,
                                                     room, false);
  }
  if (r != DecodeDataByte::kOk) return false;
  pool.length += count;
  return true;
}

bool Formatter::FormatData() {
  if (tooLong_) return false;
  const unsigned textStart = engine_.Pool().length;
  if (!AppendLabelText()) {
    ClearDataEditState();
    return false;
  }
  zarn_data_edit::DataWitchString text{textStart, textStart, engine_.Pool().length};
  zarn_data_edit::LabelAttributes label;
  label.code = result_.codeId;
  for (int i = 0, k = 0; i < 4 && result_.aim[i] != 0; ++i)
    if (!(i == 0 && result_.aim[0] == ']')) label.aim[k++] = result_.aim[i];
  std::memcpy(label.region, result_.region, sizeof label.region);
  label.value = result_.value;
  executor_.SetTriggerUp(false);

  bool matched[zarn_data_edit::DataWitch::kMemories] = {};
  bool any = false;
  // The enabled memories are all matched before any output is made, since several can match and
  // the choice falls in the loop below.
  for (unsigned m = 1; m <= zarn_data_edit::DataWitch::kMemories; ++m) {
    if (!engine_.Enabled(m)) continue;
    const int r = engine_.Match(m, label, text, executor_);
    if (r == zarn_data_edit::kSuccess) {
      matched[m - 1] = any = true;
    } else if (r != zarn_data_edit::kNoMatch) {
      // A result other than success or no match counts as an error and clears the data-edit state.
      ClearDataEditState();
      return false;
    }
  }
  if (any) {
    for (unsigned m = 1; m <= zarn_data_edit::DataWitch::kMemories; ++m) {
      // The lowest numbered memory that matched and is ready makes the output; the loop returns
      // there, so one label gives one output.
      if (!matched[m - 1] || !engine_.Format(m).IsPossibleToOutput(engine_.Collector())) continue;
      zarn_data_edit::BufferWriter writer{editOutput_, 0, DecodeResult::kCapacity};
      // An output that does not fit is no output: nothing is sent and the answer says so.
      if (engine_.Format(m).Output(writer, engine_.Collector(), executor_) != zarn_data_edit::kSuccess) return false;
      std::vector<OutputBufferData> records;
      DecodeDataByteToOutputBuffer(editOutput_, writer.position, records);
      // The records hold their own bytes by now, so the state can go before they are pushed.
      ClearDataEditState();
      FormatAndPushToOutputinterface(records, m);
      return true;
    }
    return false;  // taken, waiting for the labels it joins with
  }
  // This symbology has no plain road: without a matching memory nothing is sent.
  if (result_.identifier == SYMBOLOGY_ID_FREE_LINE_OCR) return false;

  Symbology* object = nullptr;
  CodabarSymbol& codabar = Symbologies().codabarSymbol;
  switch (DoOptionsNotHandledByDecoder(&object)) {
    case kRepeated:
      // A repeat goes out only once a non-repeating timer has fired. After a held Codabar piece
      // that takes 500 ms; after another held piece the period is 0, which never fires.
      if (!(timer_->Fired() && !timer_->Repeats())) return false;
      codabar.InitializeConcatenation();
      break;
    case kHeld:
      if (services_ != nullptr) services_->PlayBuzzer(5, 63);
      timer_->Restart(object == &codabar ? 500 : 0);
      return false;
    case kDropped:
      return false;
    default:
      codabar.InitializeConcatenation();
      break;
  }

  // Plain road.
  std::vector<OutputBufferData> records;
  // Runs after the memories were tried, so that they see the original case. It changes the label
  // in place.
  ConvertCase(result_.data, result_.length);
  unsigned count = 0;
  // Converts into a buffer of its own, not the pool. On failure records stays empty and the push
  // below sends nothing.
  if (DecodeDataByte::CStringToCharacterTypeString(&count, result_.data, static_cast<unsigned>(result_.length),
                                                   plainText_, kPlainTextCapacity, false) == DecodeDataByte::kOk) {
    DecodeDataByteToOutputBuffer(plainText_, count, records);
  }
  ClearDataEditState();
  FormatAndPushToOutputinterface(records, 0);
  return true;
}

bool Formatter::FormatAndPushToOutputinterface(std::vector<OutputBufferData>& records, unsigned memory) {
  int n = 0;
  // n is the size of the data alone, without prefixes and suffixes, and is what their count codes
  // print.
  FormatOutputBuffer(records, n);
  // Without data there is no light, no buzzer and no prefix either.
  if (n <= 0) return false;
  Tree& t = T();
  if (services_ != nullptr) {
    services_->IndicatorAction(2, t.indicator.led.good_read.time.Get());
    services_->IndicatorAction(4, 0);
  }
  const bool beep = t.indicator.buzzer.good_read.enable.Get();
  const unsigned timing = EnumValue(t.indicator.timing);
  auto push = [this](OutputBufferData const& record) {
    if (services_ != nullptr) services_->Push(record);
  };
  auto pushAll = [&](std::vector<OutputBufferData> const& list) {
    for (OutputBufferData const& record : list) push(record);
  };
  auto buzzer = [&] {
    OutputBufferData record(OutputBufferData::kBuzzer);
    record.AppendValue(2);
    push(record);
  };
  // Timing 0 sounds before the records and 1 after them; with other values there is no buzzer
  // record.
  if (beep && timing == 0) buzzer();
  // The symbology's own texts belong to the plain road, which passes memory 0, and to memory 5
  // while gs1OutputMode_ is set. The common texts do not depend on this.
  const bool apply = memory == 0 || (memory == 5 && gs1OutputMode_ != 0);
  // An identifier past the table, or one without a row in it, has no texts of its own.
  PREFIX_SUFFIX const* entry = result_.identifier < mapPrefixSuffix().size() ? mapPrefixSuffix()[result_.identifier]
                                                                             : nullptr;
  // Reused for the four texts, as BuildPrefixSuffix clears it first. They nest around the data:
  // common prefix, symbology prefix, data, symbology suffix, common suffix.
  std::vector<OutputBufferData> group;
  if (BuildPrefixSuffix(TextSetting(&t.string.common_prefix), n, group)) pushAll(group);
  if (apply && entry != nullptr && BuildPrefixSuffix(TextSetting(entry->prefix), n, group)) pushAll(group);
  pushAll(records);
  if (apply && entry != nullptr && BuildPrefixSuffix(TextSetting(entry->suffix), n, group)) pushAll(group);
  if (BuildPrefixSuffix(TextSetting(&t.string.common_suffix), n, group)) pushAll(group);
  if (beep && timing == 1) buzzer();
  return true;
}

// ---- ECI and code pages ------------------------------------------------------------------------------

bool Formatter::FormatOutputBuffer(std::vector<OutputBufferData>& records, int& count) {
  // The order of the steps matters: escapes are split off as records, the keyboard conversion
  // reads them, then they may be dropped, and the count is taken over what is left.
  count = 0;
  if (CanHaveEciSupport()) {
    std::vector<OutputBufferData> split;
    for (OutputBufferData& record : records) {
      if (record.kind != OutputBufferData::kSerial) {
        split.push_back(std::move(record));
        continue;
      }
      auto const& b = record.bytes;
      std::size_t start = 0;
      for (std::size_t i = 0; i < b.size();) {
        if (!zarn::IsEciEscapeAt(b.data(), b.size(), i)) {
          ++i;
          continue;
        }
        // Text before an escape becomes a record of its own unless it is empty: "AB", an escape
        // and "CD" give three records in that order.
        if (i > start) {
          OutputBufferData before(OutputBufferData::kSerial);
          before.bytes = Slice(b, start, i);
          split.push_back(std::move(before));
        }
        OutputBufferData eci(OutputBufferData::kEci);
        eci.bytes = Slice(b, i, i + 7);
        split.push_back(std::move(eci));
        i += 7;
        start = i;
      }
      // A found escape moves start to at least 7, so 0 means that there was none and the record
      // can be moved whole.
      if (start == 0) {
        split.push_back(std::move(record));
      } else if (start < b.size()) {
        OutputBufferData after(OutputBufferData::kSerial);
        after.bytes = Slice(b, start, b.size());
        split.push_back(std::move(after));
      }
    }
    records.swap(split);
  }
  const bool hid = InterfaceCode() == kHidInterface;
  if (hid) {
    // A designator holds for the text after it until the next one replaces it.
    std::string designator;
    for (OutputBufferData& record : records) {
      if (record.kind == OutputBufferData::kEci) {
        designator.assign(record.bytes.begin(), record.bytes.end());
      } else if (record.kind == OutputBufferData::kSerial) {
        std::vector<unsigned int> codePoints;
        // Text that cannot be converted stays a serial record and goes on as bytes.
        if (ConvertToCodePoints(designator, record.bytes, codePoints)) {
          OutputBufferData converted(OutputBufferData::kCodePoints);
          for (unsigned int cp : codePoints) converted.AppendValue(cp);
          record = std::move(converted);
        }
      }
    }
  }
  // Done only now, as the conversion above takes its designators from these records.
  if (hid || T().string.ignore_eci_protocol.enable.Get()) {
    std::vector<OutputBufferData> kept;
    for (OutputBufferData& record : records)
      if (record.kind != OutputBufferData::kEci) kept.push_back(std::move(record));
    records.swap(kept);
  }
  // With escapes kept on a serial port, "AB", an escape and "CD" count 2 + 7 + 2 = 11.
  for (OutputBufferData const& record : records) {
    if (record.kind == OutputBufferData::kSerial) count += static_cast<int>(record.bytes.size());
    else if (record.kind == OutputBufferData::kCodePoints && hid) count += static_cast<int>(record.ValueCount());
    else if (record.kind == OutputBufferData::kEci) count += 7;
  }
  return true;
}

bool Formatter::ConvertToCodePoints(std::string const& designator, std::vector<unsigned char> const& bytes,
                                    std::vector<unsigned int>& codePoints) const {
  // Without a designator the configured source character set applies.
  std::string const& name = designator.empty()
                                ? zarn::ToIconvName::ForCcl(static_cast<int>(EnumValue(T().character_conversion.ccl_source)))
                                : zarn::ToIconvName::ForEci(designator);
  std::vector<std::uint32_t> points;
  const bool ok = zarn::ConvertCharsetToCodePoints(name, bytes, points);
  codePoints.assign(points.begin(), points.end());
  return ok;
}

// ---- records ---------------------------------------------------------------------------------------------

bool Formatter::DecodeDataByteToOutputBuffer(DecodeDataByte const* characters, unsigned count,
                                             std::vector<OutputBufferData>& records) const {
  // At most one of the two collectors holds something, because adding to one flushes the other
  // first. This keeps the characters in their order.
  OutputBufferData bytes(OutputBufferData::kSerial), keys(OutputBufferData::kCodePoints);
  auto flushKeys = [&] {
    if (keys.auxiliary.empty()) return;
    records.push_back(std::move(keys));
    // A moved-from record has no content to rely on, so a fresh one takes its place.
    keys = OutputBufferData(OutputBufferData::kCodePoints);
  };
  auto flushBytes = [&] {
    if (bytes.bytes.empty()) return;
    records.push_back(std::move(bytes));
    bytes = OutputBufferData(OutputBufferData::kSerial);
  };
  for (unsigned i = 0; i < count; ++i) {
    const std::uint32_t c = characters[i].value;
    if (c < 256) {
      flushKeys();
      bytes.bytes.push_back(static_cast<unsigned char>(c));
      continue;
    }
    flushBytes();
    if (characters[i].GetType() == DecodeDataByte::TYPE_DELAY) {
      // Keys collected before the pause have to go out before it.
      flushKeys();
      OutputBufferData pause(OutputBufferData::kPause10ms);
      pause.AppendValue(c & 0xFF);
      records.push_back(std::move(pause));
    } else if ((c >> 16) == 0xE003) {
      // The lower half is the code point of the key: 0xE003E0B0 gives 0xE0B0.
      keys.AppendValue(c & 0xFFFF);
    }
  }
  flushKeys();
  flushBytes();
  return true;
}

bool Formatter::BuildOutputBufferBasedOnInterface(unsigned char const* bytes, int length,
                                                  std::vector<OutputBufferData>& records, unsigned char interfaceCode) {
  if (length > 0 && bytes != nullptr) {
    OutputBufferData record(OutputBufferData::kSerial);
    record.bytes.assign(bytes, bytes + length);
    records.push_back(std::move(record));
    if (interfaceCode == kHidInterface) {
      const int ccl = static_cast<int>(EnumValue(T().character_conversion.ccl_source));
      // Goes over the whole list, so serial records that the caller had already put in are
      // converted too.
      for (OutputBufferData& r : records) {
        if (r.kind != OutputBufferData::kSerial) continue;
        std::vector<std::uint32_t> points;
        if (!zarn::ConvertCharsetToCodePoints(zarn::ToIconvName::ForCcl(ccl), r.bytes, points)) continue;
        OutputBufferData converted(OutputBufferData::kCodePoints);
        for (std::uint32_t cp : points) converted.AppendValue(cp);
        r = std::move(converted);
      }
    }
  }
  return !records.empty();
}

// Replaces a special byte by its text; false means that the byte is not one of them and nothing
// was added. For a count of 12, 0xAE gives "12", or "000012" for a two-dimensional code, and 0xAB
// gives "000012" for both.
bool Formatter::HandleSpecial(unsigned char byte, int n, std::vector<OutputBufferData>& records) {
  std::string text;
  switch (byte) {
    case 0xAB: text = string_format("%06d", n); break;
    case 0xAD: text = string_format("%s", result_.aim); break;
    case 0xAE: text = string_format(Is2DCode(result_.identifier) ? "%06d" : "%02d", n); break;
    case 0xAF: text = string_format("%c", static_cast<int>(result_.codeId)); break;
    default: return false;
  }
  // Cuts the text at the first zero byte, such as the one that a codeId of 0 prints.
  text.resize(std::strlen(text.c_str()));
  if (InterfaceCode() == kHidInterface) {
    OutputBufferData record(OutputBufferData::kCodePoints);
    for (char c : text) record.AppendValue(static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c))));
    records.push_back(std::move(record));
  } else {
    OutputBufferData record(OutputBufferData::kSerial);
    record.bytes.assign(text.begin(), text.end());
    records.push_back(std::move(record));
  }
  return true;
}

// Keys take code points from 0xE000 up: 0xB0 gives 0xE0B0. On false codePoint is left as it was.
bool Formatter::DirectKeyCodepoint(unsigned char b, std::uint32_t& codePoint) {
  const bool key = b == 0x9F || b == 0xA9 || (b >= 0xB0 && b <= 0xB4) || (b >= 0xB6 && b <= 0xBC) ||
                   (b >= 0xBE && b <= 0xCE) || b == 0xD0 || (b >= 0xD2 && b <= 0xD5) || (b >= 0xD7 && b <= 0xDC) ||
                   b == 0xDE || b == 0xDF || (b >= 0xE2 && b <= 0xE5) || b == 0xE8 || (b >= 0xEA && b <= 0xEE) ||
                   (b >= 0xF0 && b <= 0xFB) || b == 0xFE;
  if (key) codePoint = 0xE000u + b;
  return key;
}

// Adds records byte by byte, so that text, count codes and keys keep their order. A byte of 0x80
// or more that is neither special nor a key adds nothing.
bool Formatter::BuildPrefixSuffix(std::vector<unsigned char> const& characters, int n,
                                  std::vector<OutputBufferData>& records) {
  records.clear();
  if (characters.empty()) return false;
  const bool hid = InterfaceCode() == kHidInterface;
  for (unsigned char b : characters) {
    if (HandleSpecial(b, n, records)) continue;
    std::uint32_t cp = 0;
    if (b < 0x80) {
      // A plain character: a byte on the serial ports, its code point on the keyboard.
      OutputBufferData record(hid ? OutputBufferData::kCodePoints : OutputBufferData::kSerial);
      if (hid) record.AppendValue(b);
      else record.bytes.push_back(b);
      records.push_back(std::move(record));
    } else if (DirectKeyCodepoint(b, cp)) {
      OutputBufferData record(OutputBufferData::kCodePoints);
      record.AppendValue(cp);
      records.push_back(std::move(record));
    }
  }
  return !records.empty();
}

void Formatter::ConvertCase(unsigned char* data, std::int32_t length) const {
  // Mode 1 gives upper case, 2 lower case and 3 swaps them: "aB" becomes "AB", "ab" or "Ab". Only
  // ASCII letters change, and other modes leave the data alone.
  const unsigned mode = EnumValue(T().string.case_conversion);
  for (std::int32_t i = 0; i < length; ++i) {
    unsigned char& c = data[i];
    switch (mode) {
      case 1: if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32); break;
      case 2: if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32); break;
      case 3:
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
        else if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
        break;
      default: return;
    }
  }
}

std::vector<Formatter::PREFIX_SUFFIX const*> const& Formatter::mapPrefixSuffix() {
  struct Map {
    std::vector<PREFIX_SUFFIX> entries;
    std::vector<PREFIX_SUFFIX const*> byId;
  };
  // Built once, on first use. It holds handles and not texts, so a changed prefix or suffix is
  // read with the next label.
  static const Map map = [] {
    Map m;
    Tree& t = T();
    using Node = zarn_configuration::configuration::string::payment_handling_ocr::AbstractHandle;
    struct Row {
      Node const* node;
      std::initializer_list<int> ids;
    };
    auto& s = t.string;
    const Row rows[] = {
#include "prefix_suffix_rows.inc"
    };
    // byId points into entries, so the vector must not grow past the reserved size and move its
    // elements.
    m.entries.reserve(sizeof rows / sizeof rows[0]);
    m.byId.assign(Symbology::kRegistrySize, nullptr);
    for (Row const& row : rows) {
      m.entries.push_back(PREFIX_SUFFIX{&row.node->prefix, &row.node->suffix});
      // Several numbers can share one row, and numbers in no row stay null.
      for (int id : row.ids) m.byId[static_cast<unsigned>(id)] = &m.entries.back();
    }
    return m;
  }();
  return map.byId;
}

// ---- code options and held pieces ----------------------------------------------------------------------

void Formatter::FreePieces() {
  for (DECODE_DATA& piece : pieces_) FreeData(piece);
  pieces_.clear();
}

void Formatter::FreeSlots() {
  for (AppendInfo& slot : slots_) FreeData(slot.data);
  slots_.clear();
}

// Drops the Codabar concatenation, the pieces and the slots, so that none of them joins a later
// label.
void Formatter::StopFormatter() {
  Symbologies().codabarSymbol.InitializeConcatenation();
  FreePieces();
  FreeSlots();
}

namespace {
DECODE_DATA CopyOf(DecodeResult const& r) {
  DECODE_DATA d = r;  // the identifying fields
  // The copied pointer still refers to the label buffer, so it is replaced by an array of the
  // copy's own. At least one byte is allocated, because StructuredAppend takes a null pointer for
  // an empty slot.
  d.data = new unsigned char[r.length > 0 ? r.length : 1];
  if (r.length > 0) std::memcpy(d.data, r.data, static_cast<std::size_t>(r.length));
  return d;
}
}  // namespace

// The lengths are compared before the bytes, so memcmp does not read past the shorter text.
bool Formatter::SamePiece(DECODE_DATA const& piece) const {
  return piece.identifier == result_.identifier && piece.length == result_.length &&
         piece.modifier == result_.modifier &&
         (result_.length == 0 || std::memcmp(piece.data, result_.data, static_cast<std::size_t>(result_.length)) == 0);
}

// Joins in the order of arrival. The current label has to be among the pieces already, as its
// buffer is overwritten here.
bool Formatter::JoinPieces() {
  std::size_t total = 0;
  for (DECODE_DATA const& piece : pieces_) total += static_cast<std::size_t>(piece.length);
  if (total > DecodeResult::kCapacity) {
    // The message does not fit a label: it is dropped whole, never sent with a part missing.
    FreePieces();
    return false;
  }
  std::size_t at = 0;
  for (DECODE_DATA const& piece : pieces_) {
    std::memcpy(result_.data + at, piece.data, static_cast<std::size_t>(piece.length));
    at += static_cast<std::size_t>(piece.length);
  }
  result_.length = static_cast<std::int32_t>(at);
  result_.data[at] = 0;
  FreePieces();
  return true;
}

int Formatter::StructuredAppend() {
  DecodeResult& r = result_;
  // The index counts from 0, so a set of three has 0 to 2. A label with values outside the range
  // goes out alone.
  const bool valid = r.appendTotal > 0 && r.appendTotal <= 256 && r.appendIndex >= 0 && r.appendIndex < r.appendTotal;
  if (!valid) return kOutput;
  // The first symbol of a set fixes the number of slots.
  if (slots_.empty()) slots_.resize(static_cast<std::size_t>(r.appendTotal));
  // A symbol of another set (total or identifier) has no place among the held ones: it goes out alone.
  for (AppendInfo const& slot : slots_) {
    if (slot.data.data != nullptr &&
        (slot.total != r.appendTotal || slot.id != static_cast<std::uint16_t>(r.appendId)))
      return kOutput;
  }
  if (static_cast<std::size_t>(r.appendIndex) >= slots_.size()) return kOutput;
  // The same place with the same bytes is a repeat; other bytes for the same place replace the
  // held ones below.
  for (AppendInfo const& slot : slots_) {
    if (slot.data.data != nullptr && slot.index == r.appendIndex && slot.total == r.appendTotal &&
        slot.id == static_cast<std::uint16_t>(r.appendId) && slot.data.length == r.length &&
        std::memcmp(slot.data.data, r.data, static_cast<std::size_t>(r.length)) == 0)
      return kRepeated;
  }
  AppendInfo& slot = slots_[static_cast<std::size_t>(r.appendIndex)];
  // Releases an older copy, which the assignment below would otherwise leak.
  FreeData(slot.data);
  slot.index = r.appendIndex;
  slot.total = r.appendTotal;
  slot.id = static_cast<std::uint16_t>(r.appendId);
  slot.data = CopyOf(r);
  // A single empty slot is enough to keep the set waiting.
  for (AppendInfo const& s : slots_)
    if (s.data.data == nullptr) return kHeld;
  std::size_t total = 0;
  for (AppendInfo const& s : slots_) total += static_cast<std::size_t>(s.data.length);
  // Too long for one label: the whole set is dropped rather than cut.
  if (total > DecodeResult::kCapacity) {
    FreeSlots();
    return kDropped;
  }
  std::size_t at = 0;
  // The slots are in index order, so symbols read as 2, 0, 1 still join as 0, 1, 2. The current
  // label was copied into its slot, so overwriting r.data loses nothing.
  for (AppendInfo const& s : slots_) {
    std::memcpy(r.data + at, s.data.data, static_cast<std::size_t>(s.data.length));
    at += static_cast<std::size_t>(s.data.length);
  }
  r.length = static_cast<std::int32_t>(at);
  r.data[at] = 0;
  FreeSlots();
  return kOutput;
}

// Gives the decision that FormatData acts on. With kOutput the label to send, joined or not, is in
// result_.
int Formatter::DoOptionsNotHandledByDecoder(Symbology** object) {
  Symbology* s = Symbology::GetSymbology(result_.identifier);
  *object = s;
  if (s == nullptr) return kOutput;
  CodabarSymbol& codabar = Symbologies().codabarSymbol;
  if (s == &codabar) {
    previousObject_ = s;
    // The Codabar object does its own concatenation, so its answers are only translated here.
    switch (codabar.Concatenation(&result_, 2)) {
      case 1: return kHeld;
      case 3: return kRepeated;
      case CodabarSymbol::kJoinTooLong: return kDropped;
      case 0:
      case 2:
      case 4: codabar.InitializeConcatenation(); return kOutput;
      default: return kOutput;
    }
  }
  // A label of another symbology ends a Codabar concatenation in progress.
  if (previousObject_ == &codabar) {
    codabar.InitializeConcatenation();
    previousObject_ = s;
  }
  s->ExecuteEffectOfCodeOption(result_);
  if (result_.concatenation) {
    // An index of -1 closes the message: the label is added unless an equal piece is already held,
    // and then everything held is joined.
    if (result_.appendIndex == -1) {
      bool held = false;
      for (DECODE_DATA const& piece : pieces_) held = held || SamePiece(piece);
      if (!held) {
        if (pieces_.size() >= kMaxPieces) {
          FreePieces();
          return kDropped;
        }
        pieces_.push_back(CopyOf(result_));
      }
      return JoinPieces() ? kOutput : kDropped;
    }
    if (result_.appendIndex == 0 || result_.appendIndex == 1) {
      for (DECODE_DATA const& piece : pieces_)
        if (SamePiece(piece)) return kRepeated;
      // Starts with the new piece, so that it counts towards the limit before it is copied.
      std::size_t held = static_cast<std::size_t>(result_.length);
      for (DECODE_DATA const& piece : pieces_) held += static_cast<std::size_t>(piece.length);
      if (held > DecodeResult::kCapacity || pieces_.size() >= kMaxPieces) {
        // Held bytes never pass one label's room: the message could never go out whole.
        FreePieces();
        return kDropped;
      }
      pieces_.push_back(CopyOf(result_));
      return kHeld;
    }
    return kOutput;
  }
  // Reached only when the code option asked for no concatenation. A label of append kind 2 goes
  // out by itself.
  if (result_.appendKind == 1) return StructuredAppend();
  return kOutput;
}
