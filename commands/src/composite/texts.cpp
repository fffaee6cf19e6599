// Text commands and the other commands that set a small group of settings from parameters.
#include "composite.h"

namespace zarn_configuration {
namespace composite {

namespace {

// A quoted text longer than the setting fails the command rather than changing nothing.
template <unsigned N>
bool SetNoBankText(Command const& c, CommonPropertyHandle const& text) {
  // Characters arrive as the values of the first parameter, so its count is the text length. The
  // limit is tested before the setter is called, so a text that is too long writes nothing.
  unsigned const n = c.Count(0);
  return n <= N && SetNoBankFromParameter<string_t<N>>(text, c.Values(0), n);
}

bool ExecuteTI(Command const& c) { return SetNoBankText<8>(c, c.tree.string.error_message.no_decode); }
bool ExecuteTH(Command const& c) { return SetNoBankText<8>(c, c.tree.string.error_message.no_label); }
// Empties both texts that TI and TH fill. The second is written only if the first write succeeded.
bool ExecuteTG(Command const& c) {
  return SetNoBankFromText<string_t<8u>>(c.tree.string.error_message.no_label, "") &&
         SetNoBankFromText<string_t<8u>>(c.tree.string.error_message.no_decode, "");
}
bool ExecuteEHK(Command const& c) { return SetNoBankText<32>(c, c.tree.compatible_serial_command.character.trigger_on); }
bool ExecuteEHL(Command const& c) { return SetNoBankText<32>(c, c.tree.compatible_serial_command.character.trigger_off); }

// The same text for every symbology, each as its own banked writes.
bool SetAllTexts(Command const& c, SettingAccessor const (&texts)[69]) {
  // All the texts receive the same characters, so one length check ahead of the loop covers them:
  // five characters fail before the first text is touched.
  unsigned const n = c.Count(0);
  if (n > 4) return false;
  for (SettingAccessor text : texts) {
    // Each accessor finds its setting from the root. The first failing write ends the loop, with
    // the earlier texts already written.
    if (!SetFromParameter<string_t<4u>>(text(c.root), c.Values(0), n)) return false;
  }
  return true;
}
bool ExecuteRZ(Command const& c) { return SetAllTexts(c, simple::kSuffixes); }
bool ExecuteRY(Command const& c) { return SetAllTexts(c, simple::kPrefixes); }

// Converts without a range check: -1 becomes the largest 64-bit value. Callers that need a range
// must test it themselves.
unsigned long long U(long long v) { return static_cast<unsigned long long>(v); }

bool ExecuteEBX(Command const& c) {
  auto& sleep = c.tree.trigger.auto_detection.sleep_mode;
  // The interval is stored as ten times the parameter: 50 is written as 500.
  if (!Put(sleep.detection_interval_time, U(c.Number(0)) * 10)) return false;
  // A zero second parameter keeps the present frame setting and still succeeds.
  return c.Number(1) == 0 || Put(sleep.detection_frame, U(c.Number(1)));
}

// Without a first parameter this selects the state type. Otherwise the first parameter picks one
// of three switches and the second, which must be 0 or 1, is its new state. That test precedes the
// switch, so a bad state writes nothing.
bool ExecuteEB8(Command const& c) {
  auto& lowPower = c.tree.power_management.low_power_mode;
  if (c.Count(0) == 0) return Put(lowPower.state_type, 1);  // SLEEP
  long long const on = c.Number(1);
  if (on != 0 && on != 1) return false;
  switch (c.Number(0)) {
    case 0:
      return Put(lowPower.check_cts, U(on));
    case 1:
      return Put(lowPower.usb_on, U(on));
    case 2:
      return Put(lowPower.deep_sleep, U(on));
    default:
      return false;
  }
}

// A number that names no code page is kept as CP_DEFAULT (99): the conversion treats both alike,
// and a stored value without a name could not be written back as JSON (get, saving).
unsigned long long CodePage(long long n) {
  // For example, 51 is kept, while 20 and -1 both become 99.
  bool const named = (n >= 0 && n <= 13) || n == 50 || n == 51 || n == 99;
  return named ? static_cast<unsigned long long>(n) : 99;
}

// The source number decides two settings: the USB HID encoding type and, through CodePage, the
// conversion source. Source 13 gives encoding 3 and code page 13. The destination has no influence
// on the encoding.
bool ExecuteCCL(Command const& c) {
  long long const source = c.Number(0);
  long long const destination = c.Number(1);
  unsigned long long encoding = 0;  // ENCODE_WINDOWS
  switch (source) {
    case 10:
      encoding = 1;
      break;
    case 11:
      encoding = 2;
      break;
    case 12:
      encoding = 4;
      break;
    case 13:
      encoding = 3;
      break;
    case 50:
      encoding = 5;
      break;
    case 51:
      encoding = 8;
      break;
    // A source not listed above does not fail the command; it keeps encoding 0.
    default:
      break;
  }
  auto& conversion = c.tree.character_conversion;
  return Put(c.tree.interface.usb_hid.encoding.type, encoding) && Put(conversion.ccl_source, CodePage(source)) &&
         Put(conversion.ccl_destin, CodePage(destination));
}

bool ExecuteEHB(Command const& c) {
  long long const mode = c.Number(0);
  if (mode < 0 || mode > 9) return false;
  // Mode 0 switches both enables off, and any other mode switches both on. Mode 3, for example,
  // writes 1, 1 and then 3.
  unsigned long long const on = mode != 0 ? 1 : 0;
  return Put(c.tree.mode_key.enable, on) && Put(c.tree.function_key.enable, on) &&
         Put(c.tree.function_key.hold_function.mode, U(mode));
}

using HoldTimes = Array<unsigned char, 3u>;

// Writes three elements whatever number of parameters came with the command. The count follows
// them, so it is set only when all three writes succeeded.
bool ExecuteEHC(Command const& c) {
  auto const& time = c.tree.function_key.hold_function.time;
  for (unsigned i = 0; i < 3; ++i) {
    if (!PutElement<HoldTimes>(time, i, U(c.Number(i)))) return false;
  }
  return PutCount(time, 3);
}

bool ExecuteD3P(Command const& c) {
  auto& manual = c.tree.trigger.manual;
  // The default of 20 labels depends on the parameter being absent, not on its value: a given 0 is
  // written as 0.
  return Put(manual.buffered_mode, 3) && Put(manual.type, 1) &&
         Put(manual.multiple.maximum_number_of_labels, c.Count(0) == 0 ? 20 : U(c.Number(0)));
}

bool ExecuteEF3(Command const& c) {
  auto& aimer = c.tree.indicator.good_read_aimer;
  unsigned long long const v = U(c.Number(1));
  switch (c.Number(0)) {
    case 0:
      return Put(aimer.on_count, v);
    case 1:
      // Both the transition time and the on and off times below are scaled by ten. Zero is written
      // here, whereas for the on and off times it leaves the setting alone and succeeds.
      return Put(aimer.transition_time, v * 10);
    case 2:
      return v == 0 || Put(aimer.on_time, v * 10);
    case 3:
      return v == 0 || Put(aimer.off_time, v * 10);
    case 4:
      // Since v is unsigned, this one comparison also refuses negative parameters, which have
      // wrapped to huge values.
      return v <= 1 && Put(aimer.cancelable, v);
    case 5:
      return v <= 1 && Put(aimer.at_read_timeout, v);
    default:
      return false;
  }
}

bool ExecuteDED(Command const& c) {
  auto& sequence = c.tree.trigger.manual.read_sequence;
  long long const n = c.Number(1);
  // Type and number are written as a pair, so a type that needs no number resets it to 0 instead
  // of keeping the one from an earlier type.
  auto const set = [&](unsigned long long type, unsigned long long number) {
    return Put(sequence.sequence_type, type) && Put(sequence.number, number);
  };
  switch (c.Number(0)) {
    case 0:
      return set(0, 0);  // NORMAL
    case 1:
      // Here and in the next two cases a number past the tested limit is accepted without writing
      // anything; only an unknown selector fails. Selector 2 with 8 writes type 2 and number 8,
      // but with 9 it changes nothing and returns true.
      return n < 1 || set(1, U(n));  // SIMPLE_RETRY
    case 2:
      return n < 1 || n > 8 || set(2, U(n));  // BURST
    case 3:
      return n > 7 || set(3, U(n));  // MENU_DECODE
    case 4:
      return set(4, 0);  // ALTERNATE
    default:
      return false;
  }
}

// The first parameter chooses the integration time or the amplifier range, the second its lower
// (0) or upper (1) limit, and the third is the value.
bool ExecuteDT3(Command const& c) {
  auto& tuning = c.tree.tuning;
  long long const which = c.Number(1);
  unsigned const value = static_cast<unsigned>(c.Number(2));
  if (which != 0 && which != 1) return false;
  switch (c.Number(0)) {
    case 0:
      return PutReal(which == 0 ? tuning.integration_time_range.lower_limit : tuning.integration_time_range.upper_limit,
                     ExponentForm(value));
    case 1:
      return Put(which == 0 ? tuning.amplifier_range.lower_limit : tuning.amplifier_range.upper_limit, value);
    default:
      return false;
  }
}

using Switches = Array<bool, 2u>;

bool ExecuteEBZ(Command const& c) {
  auto& silent = c.tree.indicator.silent;
  auto& hold = c.tree.trigger.hold_function;
  // With no first parameter the whole feature is reset: the times and mode become 0 and the three
  // lists get a count of 0.
  if (c.Count(0) == 0) {
    return Put(silent.hold_time, 0) && Put(hold.mode, 0) && SetNoBankCount<HoldTimes>(hold.time, 0) &&
           SetNoBankCount<Switches>(silent.buzzer, 0) && SetNoBankCount<Switches>(silent.vibrator, 0);
  }
  unsigned long long const time = U(c.Number(0));
  // The time is kept in two places that must agree: the silent setting and the first element of
  // the hold times. A time of 5 gives 5, 0, 0 there.
  if (!Put(silent.hold_time, time) || !Put(hold.mode, 1) || !PutElement<HoldTimes>(hold.time, 0, time) ||
      !PutElement<HoldTimes>(hold.time, 1, 0) || !PutElement<HoldTimes>(hold.time, 2, 0)) {
    return false;
  }
  // P1 and P2: bit 0 the buzzer, bit 1 the vibrator, for the two silent states.
  for (unsigned i = 0; i < 2; ++i) {
    long long const bits = c.Number(1 + i);
    // A bad value is found only after the writes above. Nothing here takes them back; the
    // evaluator's Conclude restores the backups when a command is not accepted.
    if (bits < 0 || bits > 3) return false;
    // With bits equal to 2 the buzzer element becomes 0 and the vibrator element 1; 3 sets both.
    if (!PutElement<Switches>(silent.buzzer, i, U(bits & 1)) ||
        !PutElement<Switches>(silent.vibrator, i, U((bits >> 1) & 1))) {
      return false;
    }
  }
  return PutCount(hold.time, 3) && SetNoBankCount<Switches>(silent.buzzer, 2) &&
         SetNoBankCount<Switches>(silent.vibrator, 2);
}

bool ExecuteDF0(Command const& c) {
  auto& tone = c.tree.indicator.buzzer.good_read.tone;
  // The setter takes an array and a count, so the single number is wrapped in an array of one. It
  // is narrowed to 16 bits.
  unsigned short const value[] = {static_cast<unsigned short>(c.Number(0))};
  return Put(tone.type, 5) && SetNoBankFromParameter<Array<unsigned short, 2u>>(tone.manual_value, value, 1);
}

// The Alt character: one character or none; more fail like any text too long for its setting.
bool ExecuteX16(Command const& c) {
  unsigned const n = c.Count(0);
  return n <= 1 &&
         SetNoBankFromParameter<string_t<1u>>(c.tree.interface.usb_hid.upper_ascii_output.altl_character, c.Values(0), n);
}

// The parameters present decide the form: a fourth one edits a single manual filter, a second one
// sets log output, and the first alone selects the mode. The fourth must be tested first, because
// the second would otherwise claim the command.
bool ExecuteDPF(Command const& c) {
  auto& filters = c.tree.readable_medium.dpm_codes.filter_switching;
  long long const p0 = c.Number(0);
  if (c.Count(3) != 0) {
    if (p0 != 3) return false;
    // The three filters share one type, so a pointer table lets the same switch serve them all.
    decltype(filters.manual_filters.black_bold)* const selected[] = {
        &filters.manual_filters.black_bold, &filters.manual_filters.white_bold, &filters.manual_filters.moving_average};
    long long const filter = c.Number(1);
    if (filter < 0 || filter > 2) return false;
    auto& f = *selected[filter];
    unsigned long long const v = U(c.Number(3));
    switch (c.Number(2)) {
      case 0:
        return Put(f.enable, v != 0 ? 1 : 0);
      case 1:
        return Put(f.priority, v);
      case 2:
        return Put(f.diameter_x, v);
      case 3:
        return Put(f.diameter_y, v);
      default:
        return false;
    }
  }
  if (c.Count(1) != 0) {
    long long const log = c.Number(1);
    return p0 == 0 && (log == 0 || log == 1) && Put(filters.log_out, U(log));
  }
  // Mode 0 returns here, before the D39 command that the other modes run.
  if (p0 == 0) return Put(filters.mode, 0);
  if (p0 > 3) return false;
  // A switching filter takes the flood light off its own sequences.
  return Put(filters.mode, U(p0)) && c.Run(Code("D39"));
}

ExecutorRow const kRows[] = {
    {Code("TI"), 0, ExecuteTI},   {Code("TH"), 0, ExecuteTH},   {Code("TG"), 0, ExecuteTG},
    {Code("RZ"), 0, ExecuteRZ},   {Code("RY"), 0, ExecuteRY},   {Code("EHK"), 0, ExecuteEHK},
    {Code("EHL"), 0, ExecuteEHL}, {Code("EBX"), 0, ExecuteEBX}, {Code("EB8"), 0, ExecuteEB8},
    {Code("CCL"), 0, ExecuteCCL}, {Code("EHB"), 0, ExecuteEHB}, {Code("EHC"), 0, ExecuteEHC},
    {Code("D3P"), 0, ExecuteD3P}, {Code("EF3"), 0, ExecuteEF3}, {Code("DED"), 0, ExecuteDED},
    {Code("DT3"), 0, ExecuteDT3}, {Code("EBZ"), 0, ExecuteEBZ}, {Code("DF0"), 0, ExecuteDF0},
    {Code("X16"), 0, ExecuteX16}, {Code("DPF"), 0, ExecuteDPF},
};

}  // namespace

// The count comes from the array size, so a row added to kRows is included without further change.
ExecutorRows TextExecutors() { return {kRows, sizeof kRows / sizeof kRows[0]}; }

}  // namespace composite
}  // namespace zarn_configuration
