#include "commands/simple_executors.h"

#include "commands/setters.h"
#include "simple_tree.h"
#include "commands/command_code.h"

namespace zarn_configuration {

namespace {

using simple::CodedSetting;
using simple::T;
using simple::Tree;


template <unsigned N>
SettingAccessor Find(CodedSetting const (&table)[N], std::uint32_t code) {
  unsigned low = 0;
  unsigned high = N;
  while (low < high) {
    unsigned const mid = (low + high) / 2;
    if (table[mid].code < code) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low < N && table[low].code == code ? table[low].setting : nullptr;
}

// The view of one running command that the executors below need.
struct Command {
  UniversalCommand& command;
  Tree& tree;
  CommonPropertyHandle& root;

  long long Number(unsigned i) const { return command.Parameter(i).Number(); }
  unsigned Count(unsigned i) const { return command.Parameter(i).Count(); }
  long long const* Values(unsigned i) const { return command.Parameter(i).Values(); }
};

// A text from the command's text parameter; more characters than the text holds fail the command.
template <unsigned N>
bool SetTexts(Command const& c, SettingAccessor const* settings, unsigned count) {
  unsigned const n = c.Count(0);
  if (n > N) return false;
  for (unsigned i = 0; i < count; ++i) {
    if (!SetFromParameter<string_t<N>>(settings[i](c.root), c.Values(0), n)) return false;
  }
  return true;
}

bool EmptyTexts(Command const& c, SettingAccessor const (&texts)[69]) {
  for (SettingAccessor text : texts) {
    if (!SetFromText<string_t<4u>>(text(c.root), "")) return false;
  }
  return true;
}

bool SetInfix(Command const& c, bool split, char const* infix) {
  auto& isbn = c.tree.readable_medium.japan_book_code.double_isbn_code;
  return SetBankedValue<bool>(isbn.split_binding_data, split) && SetFromText<string_t<8u>>(isbn.infix, infix);
}

// The first one or two lengths of a fixed-length list; a length 0 stands for one not given, and
// the second is looked at only after a first.
bool SetLengths(CommonPropertyHandle const& list, long long first, long long second) {
  unsigned short const lengths[] = {static_cast<unsigned short>(first), static_cast<unsigned short>(second)};
  return SetArray<Array<unsigned short, 16u>>(list, lengths, first == 0 ? 0 : second == 0 ? 1 : 2);
}

// The same lengths in every list, each step over all lists before the next step.
bool ExecuteCommandH1(Command const& c) {
  using Lengths = Array<unsigned short, 16u>;
  unsigned long long const a = static_cast<unsigned long long>(c.Number(0));
  unsigned long long const b = static_cast<unsigned long long>(c.Number(1));
  unsigned const n = a == 0 ? 0 : b == 0 ? 1 : 2;
  for (unsigned entry = 0; entry < n; ++entry) {
    for (SettingAccessor list : simple::kFixedLengthLists) {
      CommonPropertyHandle const& l = list(c.root);
      if (!WriteElement(l, ElementAddress<Lengths>(l, entry), sizeof(unsigned short), entry == 0 ? a : b)) return false;
    }
  }
  for (SettingAccessor list : simple::kFixedLengthLists) {
    if (!SetCount<Lengths>(list(c.root), n)) return false;
  }
  return true;
}

bool RestoreAllLengths(Command const& c) {
  for (SettingAccessor list : simple::kFixedLengthLists) {
    CommonPropertyHandle const& l = list(c.root);
    auto const* factory = reinterpret_cast<Array<unsigned short, 16u> const*>(l.CalcTempDefaultAddress(l.Address()));
    if (!SetArray(l, *factory)) return false;
  }
  return true;
}

// Digits of the text parameter as list entries: "1"-"9" and "A"-"F" (and "0" where zero counts),
// every other character skipped. More digits than the list holds fail the command before any write.
template <class Entry, unsigned N>
bool SetDigitList(Command const& c, CommonPropertyHandle const& list, bool zero) {
  Entry entries[N];
  unsigned n = 0;
  long long const* values = c.Values(0);
  for (unsigned i = 0; i < c.Count(0); ++i) {
    long long const v = values[i];
    long long digit;
    if (v >= (zero ? '0' : '1') && v <= '9') {
      digit = v - '0';
    } else if (v >= 'A' && v <= 'F') {
      digit = v - 'A' + 10;
    } else {
      continue;
    }
    if (n == N) return false;
    entries[n++] = static_cast<Entry>(digit);
  }
  return SetArray<Array<Entry, N>>(list, entries, n);
}

bool ExecuteCommandDMI(Command const& c) {
  if (c.Count(0) != 1 || c.Count(1) != 4) return false;
  auto& central = c.tree.trigger.manual.central_reading;
  unsigned long long const v = static_cast<unsigned long long>(c.Number(1));
  switch (c.Number(0)) {
    case 0:
      return SetBankedValue<unsigned short>(central.center_x, v);
    case 1:
      return SetBankedValue<unsigned short>(central.center_y, v);
    case 2:
      return SetBankedValue<short>(central.offset_x_from_center, v);
    case 3:
      return SetBankedValue<short>(central.offset_x_from_center, 0 - v);
    case 4:
      return SetBankedValue<short>(central.offset_y_from_center, v);
    case 5:
      return SetBankedValue<short>(central.offset_y_from_center, 0 - v);
    default:
      return false;
  }
}

// "D00": no selector switches central reading on; a selector with a four-digit width sets it.
bool ExecuteCommandD00(Command const& c) {
  auto& central = c.tree.trigger.manual.central_reading;
  if (c.Count(0) == 0) return SetBankedValue<bool>(central.enable, 1);
  if (c.Count(1) != 4) return false;
  unsigned long long const v = static_cast<unsigned long long>(c.Number(1));
  switch (c.Number(0)) {
    case 0:
      return SetBankedValue<unsigned short>(central.center_reading_x_width, v);
    case 1:
      return SetBankedValue<unsigned short>(central.center_reading_y_width, v);
    default:
      return false;
  }
}

// "DFD": decoding time limits, the alternate retry count (8 bits) or the alternate start bank.
bool ExecuteCommandDFD(Command const& c) {
  long long const v = c.Number(1);
  unsigned long long const value = static_cast<unsigned long long>(v);
  switch (c.Number(0)) {
    case 0: {
      auto& decoding = c.tree.minor_adjustment.decoding;
      return SetBankedValue<unsigned short>(decoding.decoding_time_upper_limit, value) &&
             SetBankedValue<unsigned short>(decoding.decoding_time_upper_limit_for_fast_moving_object, value);
    }
    case 1:
      if (v < 1 || v > 255) return false;  // a count the 8-bit setting cannot hold is refused
      return SetBankedValue<unsigned char>(c.tree.trigger.manual.alternate.retry_count, value);
    case 2:
      if (v < 1 || v > 7) return false;
      return SetNoBankValue<unsigned int>(c.tree.trigger.manual.alternate.start_bank, value);
    default:
      return false;
  }
}

bool ExecuteCommandEHA(Command const& c) {
  unsigned long long const on = c.Number(1) != 0 ? 1 : 0;
  switch (c.Number(0)) {
    case 0:
      return SetNoBankValue<bool>(c.tree.function_key.with_buzzer, on);
    case 1:
      return SetNoBankValue<bool>(c.tree.function_key.with_storing, on);
    default:
      return false;
  }
}

bool ExecuteCommandEG2(Command const& c) {
  auto& patterns = c.tree.indicator.led.rgb_pattern;
  decltype(patterns.good_read)* const selected[] = {&patterns.good_read, &patterns.bad_read, &patterns.on_stand,
                                                    &patterns.image_capture};
  long long const which = c.Number(0);
  if (which < 0 || which > 3) return false;
  auto& pattern = *selected[which];
  return SetNoBankValue<unsigned char>(pattern.r_strength, static_cast<unsigned long long>(c.Number(1))) &&
         SetNoBankValue<unsigned char>(pattern.g_strength, static_cast<unsigned long long>(c.Number(2))) &&
         SetNoBankValue<unsigned char>(pattern.b_strength, static_cast<unsigned long long>(c.Number(3)));
}

// "DDZ": four digits each, 5000 and above counting down from 0.
bool ExecuteCommandDDZ(Command const& c) {
  auto const offset = [](long long p) { return static_cast<unsigned long long>(p < 5000 ? p : p - 10000); };
  auto& region = c.tree.string.symbol_region;
  return SetBankedValue<short>(region.zero_point_x, offset(c.Number(0))) &&
         SetBankedValue<short>(region.zero_point_y, offset(c.Number(1)));
}

bool ExecuteCommandDPT(Command const& c) {
  unsigned long long const magnitude = static_cast<unsigned long long>(c.Number(1));
  return SetBankedValue<short>(c.tree.detail_of_decoder.reference_angle.tilt,
                               c.Number(0) == 0 ? magnitude : 0 - magnitude);
}

// "TRG": the new bank number, then the bank-trigger observers at once, while the old bank is still
// current; their answer does not fail the command.
bool ExecuteCommandTRG(Command const& c) {
  if (!SetNoBankValue<unsigned int>(c.tree.bank, static_cast<unsigned long long>(c.Number(0)))) return false;
  c.tree.bank_trigger_on.Update();
  return true;
}

// "ED2": switches memory n on and copies the two saved texts into its scripts; a saved text the
// script cannot hold leaves that script as it was.
bool SetDataEditMemory(Command const& c, unsigned n) {
  auto& edit = c.tree.data_edit_programming;
  decltype(edit.memory1)* const memories[] = {&edit.memory1, &edit.memory2, &edit.memory3, &edit.memory4};
  auto& memory = *memories[n - 1];
  if (!SetBankedValue<bool>(memory.enable, 1)) return false;
  CommonPropertyHandle const* scripts[] = {&memory.cut_script, &memory.paste_script};
  for (unsigned i = 0; i < 2; ++i) {
    SavedParameterArea const& area = c.command.savedParameters[i];
    if (area.count > 512) continue;
    if (!SetFromParameter<string_t<512u>>(*scripts[i], area.values, area.count)) return false;
  }
  return true;
}

bool ExecuteRow(Command const& c, std::uint32_t code, std::uint32_t subId) {
  WriteRow const* row = simple::kSimpleRows.Find(code, subId);
  return row != nullptr && ExecuteWrites(c.root, c.command, row->steps, row->count);
}

// The executors that share a routine with others, one per code and sub-id.
bool ExecuteCommandED2_1(Command const& c) { return SetDataEditMemory(c, 1); }
bool ExecuteCommandED2_2(Command const& c) { return SetDataEditMemory(c, 2); }
bool ExecuteCommandED2_3(Command const& c) { return SetDataEditMemory(c, 3); }
bool ExecuteCommandED2_4(Command const& c) { return SetDataEditMemory(c, 4); }
bool ExecuteCommandH0(Command const& c) { return RestoreAllLengths(c); }
bool ExecuteCommandDC0(Command const& c) { return RestoreAllLengths(c); }
bool ExecuteCommandOE(Command const& c) { return SetTexts<4>(c, simple::kDataBarPrefixes, 3); }
bool ExecuteCommandPQ(Command const& c) { return SetTexts<4>(c, simple::kDataBarSuffixes, 3); }
bool ExecuteCommandMG(Command const& c) { return EmptyTexts(c, simple::kPrefixes); }
bool ExecuteCommandPR(Command const& c) { return EmptyTexts(c, simple::kSuffixes); }
bool ExecuteCommandD7Z(Command const& c) { return SetInfix(c, true, ","); }
bool ExecuteCommandD7Y(Command const& c) { return SetInfix(c, false, ""); }
bool ExecuteCommandDON(Command const& c) {
  return SetDigitList<configuration::font::Enum, 16>(c, c.tree.code.ocr.dynamic_font_list, true);
}
// Ten times the time must fit the 16-bit setting.
bool ExecuteCommandD3R(Command const& c) { return c.Number(0) <= 6553 && ExecuteRow(c, Code("D3R"), 0); }

struct OwnExecutor {
  std::uint32_t code;
  std::uint32_t subId;
  bool (*execute)(Command const&);
};

// The commands with executors of their own; every other simple command is a row or one of a
// family of texts and lists.
OwnExecutor const kOwnExecutors[] = {
    {Code("H0"), 0, ExecuteCommandH0},       {Code("H1"), 0, ExecuteCommandH1},
    {Code("MG"), 0, ExecuteCommandMG},       {Code("OE"), 0, ExecuteCommandOE},
    {Code("PQ"), 0, ExecuteCommandPQ},       {Code("PR"), 0, ExecuteCommandPR},
    {Code("D00"), 0, ExecuteCommandD00},     {Code("D3R"), 0, ExecuteCommandD3R},
    {Code("D7Y"), 0, ExecuteCommandD7Y},     {Code("D7Z"), 0, ExecuteCommandD7Z},
    {Code("DC0"), 0, ExecuteCommandDC0},     {Code("DDZ"), 0, ExecuteCommandDDZ},
    {Code("DFD"), 0, ExecuteCommandDFD},     {Code("DMI"), 0, ExecuteCommandDMI},
    {Code("DON"), 0, ExecuteCommandDON},     {Code("DPT"), 0, ExecuteCommandDPT},
    {Code("ED2"), 0x4, ExecuteCommandED2_1}, {Code("ED2"), 0x5, ExecuteCommandED2_2},
    {Code("ED2"), 0x6, ExecuteCommandED2_3}, {Code("ED2"), 0x7, ExecuteCommandED2_4},
    {Code("EG2"), 0, ExecuteCommandEG2},     {Code("EHA"), 0, ExecuteCommandEHA},
    {Code("TRG"), 0, ExecuteCommandTRG},
};

}  // namespace

WriteTable const& SimpleRows() { return simple::kSimpleRows; }

bool ExecuteSimpleCommand(UniversalCommand& command, std::uint32_t code, std::uint32_t subId) {
  CommonPropertyHandle& root = command.Root();
  Command const c{command, T(root), root};
  for (OwnExecutor const& own : kOwnExecutors) {
    if (own.code == code && own.subId == subId) return own.execute(c);
  }
  if (SettingAccessor text = Find(simple::kTexts, code)) return SetTexts<4>(c, &text, 1);
  if (SettingAccessor text = Find(simple::kLongTexts, code)) return SetTexts<8>(c, &text, 1);
  if (SettingAccessor list = Find(simple::kKindLists, code)) {
    return SetDigitList<configuration::code::ocr::character_kind::type::Enum, 64>(c, list(root), false);
  }
  if (SettingAccessor list = Find(simple::kLengthLists, code)) return SetLengths(list(root), c.Number(0), c.Number(1));
  return ExecuteRow(c, code, subId);
}

void InstallSimpleExecutors(UniversalCommand& command) { command.SetExecutorHook(ExecuteSimpleCommand); }

}  // namespace zarn_configuration
