// Symbology selection, the resets of groups of settings to their factory values, and the OCR
// presets built from those resets.
#include "composite.h"

namespace zarn_configuration {
namespace composite {

namespace {

// Read enables by their place under `read`, counted from 1 in tree order; 0 stands for the
// free-line OCR enable, which lives elsewhere.
constexpr unsigned kReadEnables = 81;
// Positions 75 to 81 are the seven OCR group enables, in the same order as the groups in
// RestoreOcrGroup. Positions below 75 belong to the ordinary symbologies and the hidden ones.
constexpr unsigned kFirstOcrGroupEnable = 75;
bool Hidden(unsigned position) { return position == 3 || position == 6 || position == 9; }

// Positions count from 1 while child handles count from 0, so position 1 is child 0. The child is
// dereferenced unchecked, so a position must not exceed kReadEnables.
CommonPropertyHandle const& Enable(Command const& c, unsigned position) {
  if (position == 0) return c.tree.data_edit_programming.free_line_ocr.enable;
  return *c.tree.read.GetChildHandle(position - 1);
}

bool SetEnable(Command const& c, unsigned position, bool on) { return Put(Enable(c, position), on ? 1 : 0); }

// The 71 enables a selection switches off: every symbology but the three hidden ones and the OCR
// groups, which have presets of their own.
bool Ordinary(unsigned position) { return position >= 1 && position < kFirstOcrGroupEnable && !Hidden(position); }
// Covers 39 enables: 29 from 1 to 32 without the hidden three, and 10 from 47 to 56. There is no
// lower bound, so position 0 would match as well; the loops that use it start at 1.
bool LinearOrPostal(unsigned position) {
  return (position <= 32 && !Hidden(position)) || (position >= 47 && position <= 56);
}

// Walks the positions from 1 upwards and writes those the predicate accepts, leaving the rest as
// they are. It never reaches position 0, so the free-line OCR enable can only be set by a direct
// SetEnable call. The first failed write ends the walk.
template <class Pick>
bool SetEnables(Command const& c, Pick pick, bool on) {
  for (unsigned p = 1; p <= kReadEnables; ++p) {
    if (pick(p) && !SetEnable(c, p, on)) return false;
  }
  return true;
}

// The hidden enables, the OCR groups and the free-line OCR enable keep their state. The exclusive
// selections below build on this by running B0 first.
bool ExecuteB0(Command const& c) { return SetEnables(c, Ordinary, false); }
bool ExecuteBCM(Command const& c) { return SetEnables(c, LinearOrPostal, true); }
bool ExecuteBCY(Command const& c) { return SetEnables(c, LinearOrPostal, false); }
// B0 has to run first, since it would switch off again whatever BCM had switched on.
bool ExecuteBCA(Command const& c) { return c.Run(Code("B0")) && c.Run(Code("BCM")); }
bool ExecuteBCB(Command const& c) { return c.Run(Code("B0")) && c.Run(Code("BCN")); }

bool ExecuteA0(Command const& c) {
  auto const chosen = [](unsigned p) {
    // These are 45 positions, four single ones and the 41 from 16 to 56. Of the ordinary enables,
    // B0 leaves 4, 5, 7, 8, 12 to 15 and 57 to 74 off.
    return p == 1 || p == 2 || p == 10 || p == 11 || (p >= 16 && p <= 56);
  };
  return c.Run(Code("B0")) && SetEnables(c, chosen, true) && Put(c.tree.code.composite.ignore_link_flag, 1);
}

// Every enable off, the hidden and OCR group ones too, then only the DataBar family on.
bool ExecuteBC6(Command const& c) {
  // B0 would not do here, because its predicate passes over positions 3, 6, 9 and 75 to 81.
  auto const all = [](unsigned) { return true; };
  auto const dataBar = [](unsigned p) { return p >= 30 && p <= 32; };
  return SetEnables(c, all, false) && SetEnables(c, dataBar, true);
}

// A count is kept instead of a zero terminator because 0 is a valid position: the DKE row switches
// on the free-line OCR enable with it.
struct ReadOnly {
  std::uint32_t code;
  std::uint8_t enables[12];  // in the order they are switched on; unused places are past count
  unsigned count;
};

// The commands that read one symbology or one small family alone.
constexpr ReadOnly kReadOnly[] = {
    {Code("J0"), {1, 4, 7, 2, 5, 8, 10, 12, 14, 11, 13, 15}, 12},
    {Code("J1"), {1, 2}, 2},
    {Code("J1A"), {1}, 1},
    {Code("J1B"), {2}, 1},
    {Code("J2"), {4, 5}, 2},
    {Code("J2A"), {4}, 1},
    {Code("J2B"), {5}, 1},
    {Code("J3"), {7, 8}, 2},
    {Code("J3A"), {7}, 1},
    {Code("J3B"), {8}, 1},
    {Code("J4"), {10, 11}, 2},
    {Code("JG"), {10}, 1},
    {Code("JA"), {11}, 1},
    {Code("J5"), {12, 13}, 2},
    {Code("JH"), {12}, 1},
    {Code("JB"), {13}, 1},
    {Code("J6"), {14, 15}, 2},
    {Code("JI"), {14}, 1},
    {Code("JC"), {15}, 1},
    {Code("A2"), {16}, 1},
    {Code("JD"), {17}, 1},
    {Code("A3"), {18}, 1},
    {Code("J7"), {19}, 1},
    {Code("J8"), {20}, 1},
    {Code("RA"), {21}, 1},
    {Code("A6"), {22}, 1},
    {Code("A5"), {23}, 1},
    {Code("A4"), {24}, 1},
    {Code("A7"), {25}, 1},
    {Code("A1"), {26}, 1},
    {Code("A9"), {27}, 1},
    {Code("BLB"), {28}, 1},
    {Code("AB"), {29}, 1},
    {Code("J9"), {30}, 1},
    {Code("JJ"), {31}, 1},
    {Code("JK"), {32}, 1},
    {Code("BC3"), {35}, 1},
    {Code("BC4"), {36}, 1},
    {Code("D4R"), {37}, 1},
    {Code("BC1"), {38}, 1},
    {Code("D38"), {39}, 1},
    {Code("BC0"), {40}, 1},
    {Code("BG2"), {41}, 1},
    {Code("BC5"), {42}, 1},
    {Code("BF4"), {43}, 1},
    {Code("D4K"), {44}, 1},
    {Code("BC2"), {45}, 1},
    {Code("DOC"), {46}, 1},
    {Code("JE"), {47}, 1},
    {Code("JL"), {48}, 1},
    {Code("D5H"), {49}, 1},
    {Code("D6C"), {50}, 1},
    {Code("D5R"), {51}, 1},
    {Code("DG2"), {52}, 1},
    {Code("D5M"), {53}, 1},
    {Code("DG7"), {54}, 1},
    {Code("D6O"), {55}, 1},
    {Code("DGS"), {56}, 1},
    {Code("DJ1"), {57}, 1},
    {Code("DJ4"), {58}, 1},
    {Code("DJ7"), {59}, 1},
    {Code("DJA"), {60}, 1},
    {Code("DJD"), {61}, 1},
    {Code("DJG"), {62}, 1},
    {Code("DJV"), {63}, 1},
    {Code("DKK"), {64}, 1},
    {Code("DKN"), {65}, 1},
    {Code("DNP"), {66}, 1},
    {Code("DN1"), {67}, 1},
    {Code("DN4"), {68}, 1},
    {Code("DN7"), {69}, 1},
    {Code("DNA"), {70}, 1},
    {Code("DO1"), {71}, 1},
    {Code("DOH"), {73}, 1},
    {Code("DO7"), {74}, 1},
    {Code("DKE"), {0}, 1},
};

// One executor serves all the read-only commands and finds its row by the command code, so a new
// one needs an entry both in kReadOnly and in kRows. A code without a row fails before anything is
// switched off. For J2, B0 clears the ordinary enables and then positions 4 and 5 go on.
bool ExecuteReadOnly(Command const& c) {
  for (ReadOnly const& row : kReadOnly) {
    if (row.code != c.code) continue;
    if (!c.Run(Code("B0"))) return false;
    for (unsigned i = 0; i < row.count; ++i) {
      if (!SetEnable(c, row.enables[i], true)) return false;
    }
    return true;
  }
  return false;
}

// Resets to the factory image. -----------------------------------------------------------------

using TextList = Array<string_t<64u>, 64u>;
using FontList = Array<configuration::font::Enum, 33u>;
using LengthList = Array<unsigned short, 16u>;

// Maps the address of the live list to its place in the factory image and reads the list there,
// without copying it. The cast is unchecked, so List must be the exact type stored behind the
// handle, capacity included.
template <class List>
List const& Factory(CommonPropertyHandle const& list) {
  return *reinterpret_cast<List const*>(list.CalcTempDefaultAddress(list.Address()));
}

// A factory list with more entries than the list holds leaves the list as it is.
bool RestoreTexts(CommonPropertyHandle const& list) {
  TextList const& factory = Factory<TextList>(list);
  // An oversized count yields true, so the caller carries on with its remaining resets instead of
  // stopping.
  return factory.count > 64 || SetArray(list, factory.elements, factory.count);
}
bool RestoreFonts(CommonPropertyHandle const& list) {
  FontList const& factory = Factory<FontList>(list);
  return factory.count > 33 || SetArray<FontList>(list, factory.elements, factory.count);
}
bool RestoreLengths(CommonPropertyHandle const& list) {
  LengthList const& factory = Factory<LengthList>(list);
  return factory.count > 16 || SetArray(list, factory);
}

// The counterpart of SetEnables: each accepted enable returns to its own factory value, which may
// be on or off, rather than to one common value.
template <class Pick>
bool RestoreEnables(Command const& c, Pick pick) {
  for (unsigned p = 1; p <= kReadEnables; ++p) {
    if (pick(p) && !Restore(Enable(c, p))) return false;
  }
  return true;
}

bool ExecuteDX0(Command const& c) { return RestoreEnables(c, Ordinary); }
bool ExecuteDX1(Command const& c) { return RestoreEnables(c, LinearOrPostal); }

using LengthEntry = configuration::data_edit_programming::free_line_ocr::fixed_length::AbstractHandle;

template <class Pick>
bool RestoreRanges(Command const& c, Pick pick) {
  // The accessor leads to the `fix` list of an entry, and its parent is the entry that also holds
  // the range. The cast relies on each accessor in kFixedLengthLists pointing at such a list.
  for (SettingAccessor fix : simple::kFixedLengthLists) {
    auto const& entry = static_cast<LengthEntry const&>(*fix(c.root).Parent());
    if (!Restore(pick(entry))) return false;
  }
  return true;
}
// XQG resets only the minimum and XNG only the maximum, so a full range reset takes both commands.
bool ExecuteXQG(Command const& c) {
  return RestoreRanges(c, [](LengthEntry const& e) -> CommonPropertyHandle const& { return e.range.min; });
}
bool ExecuteXNG(Command const& c) {
  return RestoreRanges(c, [](LengthEntry const& e) -> CommonPropertyHandle const& { return e.range.max; });
}

// The seven OCR groups in tree order: ocrg2_1 .. ocrg2_4, date, dot date, delivery slips.
constexpr unsigned kOcrGroups = 7;
// Unlike the enable positions, this is a child index counted from 0 and is passed on without
// subtracting 1.
constexpr unsigned kFirstOcrGroupLength = 31;  // ocrg2_1 among the fixed-length entries

// The number g ties three places together: the enable at 75 + g, the settings group and the length
// entry at 31 + g. For the date group g is 4, which gives enable 79 and length entry 35. It must
// stay below kOcrGroups, as it is not checked.
bool RestoreOcrGroup(Command const& c, unsigned g) {
  auto& ocrg2 = c.tree.code.ocrg2;
  decltype(ocrg2.ocrg2_1)* const groups[kOcrGroups] = {&ocrg2.ocrg2_1,    &ocrg2.ocrg2_2,        &ocrg2.ocrg2_3,
                                                       &ocrg2.ocrg2_4,    &ocrg2.ocrg2_date,     &ocrg2.ocrg2_dot_date,
                                                       &ocrg2.ocrg2_delivery_slips};
  auto const& group = *groups[g];
  if (!Restore(Enable(c, kFirstOcrGroupEnable + g))) return false;
  // The children are walked until GetChildHandle returns null, so a setting added to the group is
  // reset without a change here, unless it is a list.
  for (unsigned i = 0;; ++i) {
    CommonPropertyHandle const* setting = group.GetChildHandle(i);
    if (setting == nullptr) break;
    bool ok;
    // Lists are recognised by the address of their handle, because they are restored as a count
    // with elements and not as a single value.
    if (setting == &group.character_list || setting == &group.format_list) {
      ok = RestoreTexts(*setting);
    } else if (setting == &group.font_list) {
      ok = RestoreFonts(*setting);
    } else {
      ok = Restore(*setting);
    }
    if (!ok) return false;
  }
  auto const& lengths = static_cast<LengthEntry const&>(*c.tree.fixed_length.GetChildHandle(kFirstOcrGroupLength + g));
  return RestoreLengths(lengths.fix) && Restore(lengths.range.max) && Restore(lengths.range.min);
}

bool RestoreDateFormat(Command const& c) {
  auto const& format = c.tree.code.ocr.date_format;
  for (unsigned i = 0;; ++i) {
    CommonPropertyHandle const* setting = format.GetChildHandle(i);
    if (setting == nullptr) return true;
    bool ok = true;
    // The separator is a group with children of its own, so these are restored one by one. An
    // empty group counts as success.
    if (setting == &format.readable_separator) {
      for (unsigned k = 0; ok && format.readable_separator.GetChildHandle(k) != nullptr; ++k) {
        ok = Restore(*format.readable_separator.GetChildHandle(k));
      }
    } else if (setting == &format.prev_date_character || setting == &format.next_date_character) {
      ok = RestoreTexts(*setting);
    } else {
      ok = Restore(*setting);
    }
    // A failed child ends the reset; the only successful way out is the null handle after the last
    // child.
    if (!ok) return false;
  }
}

bool ExecuteDPI_(Command const& c) { return RestoreOcrGroup(c, 0); }
bool ExecuteDPI_01(Command const& c) { return ExecuteDPI_(c); }
bool ExecuteDPI_02(Command const& c) { return RestoreOcrGroup(c, 1); }
bool ExecuteDPI_03(Command const& c) { return RestoreOcrGroup(c, 2); }
bool ExecuteDPI_04(Command const& c) { return RestoreOcrGroup(c, 3); }
bool ExecuteDPM_01(Command const& c) { return RestoreOcrGroup(c, 4); }
bool ExecuteDPM_02(Command const& c) { return RestoreOcrGroup(c, 5); }
bool ExecuteDPM_09(Command const& c) { return RestoreOcrGroup(c, 6); }
// The date format belongs to this command alone. DPM with sub-id "01" or "02" resets one date
// group and leaves the format as it is.
bool ExecuteDPM_(Command const& c) { return RestoreDateFormat(c) && ExecuteDPM_01(c) && ExecuteDPM_02(c); }

// OCR presets: the other groups back to the factory, then the chosen group on. -----------------

// The resets a preset may run, in the order presets run them.
constexpr Executor kResets[] = {ExecuteDPI_,  ExecuteDPI_02, ExecuteDPI_03, ExecuteDPI_04,
                                ExecuteDPM_, ExecuteDPM_01, ExecuteDPM_02, ExecuteDPM_09};
enum : unsigned { kDPI_ = 1, kDPI_02 = 2, kDPI_03 = 4, kDPI_04 = 8, kDPM_ = 16, kDPM_01 = 32, kDPM_02 = 64, kDPM_09 = 128 };

struct OcrPreset {
  std::uint32_t code;
  std::uint32_t subId;
  unsigned resets;
  bool productKey;          // `read/win_product_key` afterwards
  std::uint8_t enables[2];  // the group enables switched on (0: none)
};

// No preset resets the group it switches on, so that group keeps the settings it was given. This
// is why the DPK rows that enable a date group leave out kDPM_, which would reset both date groups
// and the date format. DPK "01" resets just the dot date group and DPK "02" just the date group.
constexpr OcrPreset kOcrPresets[] = {
    {Code("DPG"), 0, kDPI_02 | kDPI_03 | kDPI_04 | kDPM_ | kDPM_09, false, {75, 0}},
    {Code("DPG"), SubId("02"), kDPI_ | kDPI_03 | kDPI_04 | kDPM_ | kDPM_09, false, {76, 0}},
    {Code("DPG"), SubId("03"), kDPI_ | kDPI_02 | kDPI_04 | kDPM_ | kDPM_09, false, {77, 0}},
    {Code("DPG"), SubId("04"), kDPI_ | kDPI_02 | kDPI_03 | kDPM_ | kDPM_09, false, {78, 0}},
    {Code("DPK"), 0, kDPI_ | kDPI_02 | kDPI_03 | kDPI_04 | kDPM_09, false, {79, 80}},
    {Code("DPK"), SubId("01"), kDPI_ | kDPI_02 | kDPI_03 | kDPI_04 | kDPM_02 | kDPM_09, false, {79, 0}},
    {Code("DPK"), SubId("02"), kDPI_ | kDPI_02 | kDPI_03 | kDPI_04 | kDPM_01 | kDPM_09, false, {80, 0}},
    {Code("DPK"), SubId("09"), kDPI_ | kDPI_02 | kDPI_03 | kDPI_04 | kDPM_, false, {81, 0}},
    {Code("DPK"), SubId("10"), kDPI_ | kDPI_02 | kDPI_03 | kDPI_04 | kDPM_ | kDPM_09, true, {0, 0}},
    {Code("DPO"), 0, kDPI_ | kDPI_02 | kDPI_03 | kDPI_04 | kDPM_ | kDPM_09, false, {0, 0}},
};

// The sub-id is a separate parameter so that ExecuteDPG_01 can ask for the row with sub-id 0. The
// ordinary enables are not touched, so symbologies that were on stay on beside the chosen group.
bool RunOcrPreset(Command const& c, std::uint32_t subId) {
  for (OcrPreset const& preset : kOcrPresets) {
    if (preset.code != c.code || preset.subId != subId) continue;
    for (unsigned i = 0; i < sizeof kResets / sizeof kResets[0]; ++i) {
      // Plain DPG carries bits 1, 2, 3, 4 and 7, so it resets groups 02 to 04, the dates and the
      // delivery slips in that order.
      if ((preset.resets & (1u << i)) != 0 && !kResets[i](c)) return false;
    }
    // Written for each preset, not only for the one that sets it, so choosing another preset after
    // DPK "10" switches the product key off again.
    if (!Put(c.tree.read.win_product_key, preset.productKey ? 1 : 0)) return false;
    // The group enables come last, when the resets have succeeded, so a failed reset does not
    // switch a new group on.
    for (std::uint8_t enable : preset.enables) {
      if (enable != 0 && !SetEnable(c, enable, true)) return false;
    }
    return true;
  }
  return false;
}

bool ExecuteOcrPreset(Command const& c) { return RunOcrPreset(c, c.subId); }
// "DPG" "01" is the preset without a sub-id.
bool ExecuteDPG_01(Command const& c) { return RunOcrPreset(c, 0); }

// DPG "01" has its own executor because kOcrPresets holds no row with that sub-id. The other DPG,
// DPK and DPO rows share ExecuteOcrPreset, and each needs a matching code and sub-id in that table
// or the command fails.
ExecutorRow const kRows[] = {
    {Code("B0"), 0, ExecuteB0},
    {Code("A0"), 0, ExecuteA0},
    {Code("BCM"), 0, ExecuteBCM},
    {Code("BCY"), 0, ExecuteBCY},
    {Code("BCA"), 0, ExecuteBCA},
    {Code("BCB"), 0, ExecuteBCB},
    {Code("BC6"), 0, ExecuteBC6},
#define READ_ONLY(text) {Code(text), 0, ExecuteReadOnly}
    READ_ONLY("J0"),  READ_ONLY("J1"),  READ_ONLY("J1A"), READ_ONLY("J1B"), READ_ONLY("J2"),  READ_ONLY("J2A"),
    READ_ONLY("J2B"), READ_ONLY("J3"),  READ_ONLY("J3A"), READ_ONLY("J3B"), READ_ONLY("J4"),  READ_ONLY("JG"),
    READ_ONLY("JA"),  READ_ONLY("J5"),  READ_ONLY("JH"),  READ_ONLY("JB"),  READ_ONLY("J6"),  READ_ONLY("JI"),
    READ_ONLY("JC"),  READ_ONLY("A2"),  READ_ONLY("JD"),  READ_ONLY("A3"),  READ_ONLY("J7"),  READ_ONLY("J8"),
    READ_ONLY("RA"),  READ_ONLY("A6"),  READ_ONLY("A5"),  READ_ONLY("A4"),  READ_ONLY("A7"),  READ_ONLY("A1"),
    READ_ONLY("A9"),  READ_ONLY("BLB"), READ_ONLY("AB"),  READ_ONLY("J9"),  READ_ONLY("JJ"),  READ_ONLY("JK"),
    READ_ONLY("BC3"), READ_ONLY("BC4"), READ_ONLY("D4R"), READ_ONLY("BC1"), READ_ONLY("D38"), READ_ONLY("BC0"),
    READ_ONLY("BG2"), READ_ONLY("BC5"), READ_ONLY("BF4"), READ_ONLY("D4K"), READ_ONLY("BC2"), READ_ONLY("DOC"),
    READ_ONLY("JE"),  READ_ONLY("JL"),  READ_ONLY("D5H"), READ_ONLY("D6C"), READ_ONLY("D5R"), READ_ONLY("DG2"),
    READ_ONLY("D5M"), READ_ONLY("DG7"), READ_ONLY("D6O"), READ_ONLY("DGS"), READ_ONLY("DJ1"), READ_ONLY("DJ4"),
    READ_ONLY("DJ7"), READ_ONLY("DJA"), READ_ONLY("DJD"), READ_ONLY("DJG"), READ_ONLY("DJV"), READ_ONLY("DKK"),
    READ_ONLY("DKN"), READ_ONLY("DNP"), READ_ONLY("DN1"), READ_ONLY("DN4"), READ_ONLY("DN7"), READ_ONLY("DNA"),
    READ_ONLY("DO1"), READ_ONLY("DOH"), READ_ONLY("DO7"), READ_ONLY("DKE"),
#undef READ_ONLY
    {Code("DX0"), 0, ExecuteDX0},
    {Code("DX1"), 0, ExecuteDX1},
    {Code("XQG"), 0, ExecuteXQG},
    {Code("XNG"), 0, ExecuteXNG},
    {Code("DPI"), 0, ExecuteDPI_},
    {Code("DPI"), SubId("01"), ExecuteDPI_01},
    {Code("DPI"), SubId("02"), ExecuteDPI_02},
    {Code("DPI"), SubId("03"), ExecuteDPI_03},
    {Code("DPI"), SubId("04"), ExecuteDPI_04},
    {Code("DPM"), 0, ExecuteDPM_},
    {Code("DPM"), SubId("01"), ExecuteDPM_01},
    {Code("DPM"), SubId("02"), ExecuteDPM_02},
    {Code("DPM"), SubId("09"), ExecuteDPM_09},
    {Code("DPG"), 0, ExecuteOcrPreset},
    {Code("DPG"), SubId("01"), ExecuteDPG_01},
    {Code("DPG"), SubId("02"), ExecuteOcrPreset},
    {Code("DPG"), SubId("03"), ExecuteOcrPreset},
    {Code("DPG"), SubId("04"), ExecuteOcrPreset},
    {Code("DPK"), 0, ExecuteOcrPreset},
    {Code("DPK"), SubId("01"), ExecuteOcrPreset},
    {Code("DPK"), SubId("02"), ExecuteOcrPreset},
    {Code("DPK"), SubId("09"), ExecuteOcrPreset},
    {Code("DPK"), SubId("10"), ExecuteOcrPreset},
    {Code("DPO"), 0, ExecuteOcrPreset},
};

}  // namespace

// Hands out the table with its length, computed from the array so that it follows added rows.
ExecutorRows SelectionExecutors() { return {kRows, sizeof kRows / sizeof kRows[0]}; }

}  // namespace composite
}  // namespace zarn_configuration
