// Direct input of one shooting, adjustment or image-output value by group, item and four digits;
// bad input is answered with a result code in the settings rather than a failed command.
#include <cstring>
#include <initializer_list>

#include "composite.h"

namespace zarn_configuration {
namespace composite {

namespace {

// A negative number wraps round to a huge unsigned value, so the single upper-bound checks below
// (g > 9, mode >= kModes) refuse it as well.
unsigned long long U(long long v) { return static_cast<unsigned long long>(v); }

// The four digits a b c d of a value (a may exceed 9 when a number was given whole).
struct Digits {
  // The thousands part is not reduced modulo 10: 12345 gives a = 12, b = 3, c = 4, d = 5. Code
  // that uses a as an index therefore has to test its upper bound first, as the sampling step and
  // item 7.3 of "EAV" do.
  unsigned long long a, b, c, d;
  explicit Digits(unsigned long long v) : a(v / 1000), b(v / 100 % 10), c(v / 10 % 10), d(v % 10) {}
};

// Groups 1 to 8 of "DE5": one value of the selected shooting mode. -------------------------------

bool ItemOfShootingGroup(unsigned long long g, unsigned long long i) {
  // Item counts indexed by group number, with entry 0 as filler. They must stay in step with the
  // cases of SetShootingValue: an item admitted here without a case there would be accepted and
  // write nothing.
  static constexpr unsigned kItems[9] = {0, 4, 4, 2, 1, 5, 6, 3, 2};
  return g >= 1 && g <= 8 && i < kItems[g];
}

// A template because Put and PutReal choose the bank form from the static class of the setting: a
// member of a banked mode goes to the current image, one of a no-bank mode to all eight banks.
// Group and item are folded into one case number, so group 6 item 3 is case 63. Where a case makes
// two writes, a failed first write skips the second.
template <class Mode>
bool SetShootingValue(Mode& m, unsigned g, unsigned i, unsigned long long v) {
  // Used by groups 6 and 8, whose digits are E M M M: 2050 is 50 x 10^2 / 100 = 50. The other
  // groups take v as a plain number.
  double const x = ExponentForm(static_cast<unsigned>(v));
  switch (g * 10 + i) {
    case 10:
      return Put(m.windowing.x_s, v);
    case 11:
      return Put(m.windowing.y_s, v);
    case 12:
      return Put(m.windowing.x_e, v);
    case 13:
      return Put(m.windowing.y_e, v);
    case 20:
      // Just the low byte is kept, so 0300 stores 44.
      return Put(m.subsampling.binning_x, v % 256);
    case 21:
      return Put(m.subsampling.binning_y, v % 256);
    case 22:
      return Put(m.subsampling.skip_x, v % 256);
    case 23:
      return Put(m.subsampling.skip_y, v % 256);
    case 30:
      // Any nonzero value counts as on and is stored as 1.
      return Put(m.order_of_image_transfer.mirror, v != 0 ? 1 : 0);
    case 31:
      return Put(m.order_of_image_transfer.flip, v != 0 ? 1 : 0);
    case 40:
      return Put(m.filter.photo_negative_mode, v);
    case 50:
      // Items 0 to 4 also choose the amplifier mode, so the value takes effect without a separate
      // mode command. Item 0 with 0000 selects mode 0 and still stores the zero.
      return Put(m.amplifier.mode, v != 0 ? 1 : 0) && Put(m.amplifier.fixed_total_amp, v);
    case 51:
      return Put(m.amplifier.mode, 2) && Put(m.amplifier.fixed_analog_amp_only_one_side, v);
    case 52:
      return Put(m.amplifier.mode, 3) && Put(m.amplifier.fixed_digital_amp_only_one_side, v);
    case 53:
      // Items 3 and 4 both select mode 4 and write one half of its analog and digital pair,
      // leaving the other half as it was.
      return Put(m.amplifier.mode, 4) && Put(m.amplifier.fixed_analog_amp_for_both_fix, v);
    case 54:
      return Put(m.amplifier.mode, 4) && Put(m.amplifier.fixed_digital_amp_for_both_fix, v);
    case 60:
      // the mode follows the digits, not the stored time: "0050" is a fixed time of 0
      return Put(m.integration.mode, v != 0 ? 1 : 0) && PutReal(m.integration.fixed_integration_time, x);
    case 61:
      return PutReal(m.integration.extra_exposure_time_lower_limit, x);
    case 62:
      return PutReal(m.integration.lighting_time_upper_limit, x);
    case 63:
      return PutReal(m.integration.fluctuation_range, x);
    case 64:
      // The tens digit selects the direction: 0007 sets the increment to 7, 0013 the decrement to
      // 3. From 0020 on the value is accepted without a write.
      if (v < 10) return Put(m.integration.fluctuation_increment, v % 10);
      if (v < 20) return Put(m.integration.fluctuation_decrement, v % 10);
      return true;
    case 65:
      return PutReal(m.integration.extra_exposure_time_upper_limit, x);
    case 70:
      return Put(m.brightness_index.target, v);
    case 71:
      return Put(m.brightness_index.upper_limit, v);
    case 72:
      return Put(m.brightness_index.lower_limit, v);
    case 80:
      return PutReal(m.solarization.upper_limit, x);
    case 81:
      return PutReal(m.solarization.lower_limit, x);
    default:
      return true;
  }
}

// Group 9 of "DE5": the mode selector and the settings all modes share.
bool SetSharedShootingValue(Command const& c, unsigned long long i, unsigned long long v) {
  auto& shooting = c.tree.shooting;
  auto& preliminary = shooting.preliminary_image;
  // Returns the result of writing the code, so a refused value still ends as a successful command
  // unless that write itself fails.
  auto const error = [&](unsigned long long code) { return Put(shooting.error, code); };
  Digits const digit(v);
  switch (i) {
    case 0:
      // The number saved here is what ExecuteDE5 later reads from savedParameters[2] as the mode,
      // so the selection has to come before any item of groups 1 to 8. Its range is checked when
      // it is used, not here. The result code 900000 is written on every selection.
      c.command.SaveParameter(2, 2);
      return error(900000);
    case 1:
      // The last digit is the switch value and the digits before it name the switch: 0001, 0101,
      // 0111 and 0121 turn on four different ones.
      if (v <= 1) return Put(shooting.command_capture.not_output_ok, digit.d);
      if (v <= 9) return error(910009);
      if (v == 100 || v == 101) return Put(preliminary.for_command_capture.enable_to_judge_using_preliminary_image_by_threshold_time, digit.d);
      if (v >= 102 && v <= 109) return error(910109);
      if (v == 110 || v == 111) {
        return Put(preliminary.for_waiting_trigger_for_command_capture.enable_to_judge_using_preliminary_image_by_threshold_time,
                   digit.d);
      }
      // A switch value of 2-9 is reported as it is for 0102-0109, so the host can tell it was not taken.
      if (v >= 112 && v <= 119) return error(910119);
      if (v == 120 || v == 121) return Put(preliminary.for_reading_symbol.enable_to_judge_using_preliminary_image_by_threshold_time, digit.d);
      if (v >= 122 && v <= 129) return error(910129);
      if (v >= 130 && v <= 199) return error(910199);
      return true;  // 0010-0099 and from 0200: nothing
    case 2:
      // The leading digits name the target and the last two are the value: 0042 stores 42 as the
      // resignation setting, 1142 stores 42 as the amount for the waiting trigger. The gaps
      // 0100-0999 and from 2000 on are accepted without a write.
      if (v <= 99) return Put(shooting.command_capture.resignation_of_picture, v);
      if (v >= 1000 && v <= 1099) return Put(preliminary.for_command_capture.amount, v - 1000);
      if (v >= 1100 && v <= 1199) return Put(preliminary.for_waiting_trigger_for_command_capture.amount, v - 1100);
      if (v >= 1200 && v <= 1299) return Put(preliminary.for_reading_symbol.amount, v - 1200);
      if (v >= 1300 && v <= 1999) return error(921900);
      return true;
    case 4:
      return PutReal(preliminary.threshold_time_for_image_residue, ExponentForm(static_cast<unsigned>(v)));
    default:
      return true;
  }
}

// The checks run from the outside in: parameter form, group, item, saved mode, value. Group 9
// branches off before the mode check because it holds the mode selector itself and settings that
// need no mode.
bool ExecuteDE5(Command const& c) {
  // Input that is not exactly four digits, or that has a further parameter, is passed over as a
  // success and leaves no result code.
  if (c.Count(2) != 4 || c.Count(3) != 0) return true;
  unsigned long long const g = U(c.Number(0));
  unsigned long long const i = U(c.Number(1));
  unsigned long long const v = U(c.Number(2));
  auto const error = [&](unsigned long long code) { return Put(c.tree.shooting.error, code); };
  if (g == 0 || g > 9) return error(1000000);
  if (g == 9) return SetSharedShootingValue(c, i, v);
  if (!ItemOfShootingGroup(g, i)) return error(g * 1000 + 900);
  unsigned long long const mode = U(c.command.savedParameters[2].number);
  // OnMode would also refuse such a number, but by returning false, which fails the command.
  // Testing here turns it into a result code built from group and item: 6.3 gives 6399.
  if (mode >= kModes) return error(g * 1000 + i * 100 + 99);
  // A negative-image mode the enumeration has no name for would break reading the settings back.
  if (g == 4 && v > 2) return error(4099);
  // The generic lambda is instantiated for both the banked and the no-bank mode class, so every
  // member SetShootingValue names must exist in both.
  return OnMode(c.tree, mode, [&](auto& m) { return SetShootingValue(m, static_cast<unsigned>(g), static_cast<unsigned>(i), v); });
}

// "DE7": the standard image output. ------------------------------------------------------------

bool ExecuteDE7(Command const& c) {
  auto& output = c.tree.output_of_image;
  auto& standard = output.for_standard;
  unsigned long long const g = U(c.Number(0));
  unsigned long long const i = U(c.Number(1));
  unsigned long long const v = U(c.Number(2));
  auto const error = [&](unsigned long long code) { return Put(output.error, code); };
  if (g == 0 || g > 8) return error(1000000);
  // Group 1 has four items, groups 2 and 7 two, the rest one. The later index into windowing and
  // the two-way choices on i rely on this limit.
  unsigned long long const items = g == 1 ? 4 : g == 2 || g == 7 ? 2 : 1;
  if (i >= items) return error(g * 1000 + 900);
  // The value is judged before anything is written, so a refused one changes nothing but the
  // result code. A 3 for item 1 of group 2 gives 2199.
  bool accepted = true;
  switch (g) {
    case 2:
      accepted = v == 1 || v == 2 || v == 4;
      break;
    case 3:
      accepted = v <= 3;
      break;
    case 5:
      accepted = v == 1 || v == 3 || v == 4;  // the reserved formats cannot be chosen
      break;
    case 6:
    case 7:
      accepted = v <= 1;
      break;
    case 8:
      accepted = v <= 2;
      break;
    default:
      break;
  }
  if (!accepted) return error(g * 1000 + i * 100 + 99);
  // The order is the item numbering: start x, start y, end x, end y.
  CommonPropertyHandle const* const windowing[4] = {&standard.windowing.x_s, &standard.windowing.y_s,
                                                    &standard.windowing.x_e, &standard.windowing.y_e};
  switch (g) {
    case 1:
      // The table holds base-class pointers, for which Put would choose the banked form, so the
      // no-bank form and the value type are spelled out.
      return SetNoBankValue<unsigned short>(*windowing[i], v);
    case 2:
      return Put(i == 0 ? standard.subsampling.skip_x : standard.subsampling.skip_y, v);
    case 3:
      return Put(standard.bit_per_pixel, v);
    case 4:
      return Put(standard.quality_of_jpeg, v);
    case 5:
      return Put(standard.format, v);
    case 6:
      return Put(standard.data_transfer_method, v);
    case 7:
      return Put(i == 0 ? standard.order_of_image_transfer.mirror : standard.order_of_image_transfer.flip, v);
    default:
      return Put(standard.filter.photo_negative, v);
  }
}

// "EAV": fine adjustment. ---------------------------------------------------------------------

// The sampling-step form: a b c d name the axis, detection, sensitivity and term.
bool SetSamplingStep(Command const& c, Digits const& n, unsigned long long step) {
  // These limits are the child counts the walk below expects at its four levels; a digit beyond
  // them fails the command without a result code.
  if (n.a > 1 || n.b > 2 || n.c > 2 || n.d > 1) return false;
  CommonPropertyHandle const* node = &c.tree.minor_adjustment.detect_object.sampling;
  // The tree is nested detection, sensitivity, term, axis, so the first digit is used last. 1201
  // goes to child 2, then child 0, child 1 and finally child 1.
  for (unsigned long long index : {n.b, n.c, n.d, n.a}) {
    node = node->GetChildHandle(static_cast<unsigned>(index));
    if (node == nullptr) return false;
  }
  // The node is known only by its base class, so the all-banks form is requested explicitly with
  // true.
  return WriteValue(*node, true, step);
}

// Focus by voltage or by distance (w: the last digit of a distance given with P3).
bool SetFocus(Command const& c, unsigned long long v, unsigned long long w) {
  auto& focus = c.tree.minor_adjustment.auto_focus;
  // Each voltage or distance also sets the factor that says which of the two defines the focus, so
  // the latest input wins. The factor is written first, and a failure there leaves the value
  // untouched.
  if (v <= 999) return Put(focus.focus_define_factor, 0) && Put(focus.applied_voltage, v);
  // Values up to 999 have already returned, so this covers 1000-1999: 1250 stores 250 as the
  // second voltage.
  if (v <= 1999) return Put(focus.focus_define_factor, 0) && Put(focus.applied_voltage2nd, v - 1000);
  if (v >= 2000 && v <= 2005) return Put(focus.auto_focus_mode, v - 2000);
  // The three digits after the leading 3 are followed by w as the units: 3125 with w = 7 stores
  // 1257. The second distance works the same way from 4000.
  if (v >= 3000 && v <= 3999) return Put(focus.focus_define_factor, 1) && Put(focus.focusing_distance, (v - 3000) * 10 + w);
  if (v >= 4000 && v <= 4999) return Put(focus.focus_define_factor, 1) && Put(focus.focusing_distance2nd, (v - 4000) * 10 + w);
  return false;
}

using Timing = configuration::lighting::timing::base_light::AbstractHandle;
using TimingSwitch = decltype(Timing::at_capturing) Timing::*;

// Group 2: a light's enable (tt 99) or one of its timing switches (tt 00, 02-14).
bool SetLightSwitch(Command const& c, unsigned long long i, unsigned long long v) {
  // Here the item i is the value to store, 0 or 1, while v says where. ExecuteEAV admits no other
  // i, and the error codes count on that.
  auto const error = [&](unsigned long long code) { return Put(c.tree.minor_adjustment.error, code); };
  // The hundreds digit must be a light from 1 to 4, since light - 1 indexes the tables below. The
  // code carries i: 209999 for off, 219999 for on.
  if (v < 100 || v >= 500) return error(209999 + 10000 * i);
  unsigned long long const light = v / 100;  // 1-4
  unsigned long long const tt = v % 100;
  auto& enable = c.tree.lighting.enable;
  auto& timing = c.tree.lighting.timing;
  // 99 lies outside the switch table and must be taken out before the tt check, which would refuse
  // it. With i = 1, 0399 enables the external light.
  if (tt == 99) {
    CommonPropertyHandle const* const enables[4] = {&enable.flood_light, &enable.aimer_light, &enable.external_light,
                                                    &enable.base_light};
    return SetNoBankValue<bool>(*enables[light - 1], i);
  }
  // The position in the table is tt itself, so the order is fixed; 01 has no switch and holds a
  // null. Member pointers let one table serve all four lights.
  static constexpr TimingSwitch kSwitches[15] = {
      &Timing::at_capturing,        nullptr,                         &Timing::at_interlude,
      &Timing::at_before_capturing, &Timing::at_detecting_by_aimer,  &Timing::at_detecting_by_flood_light,
      &Timing::at_detecting_paper,  &Timing::at_trigger_repeat,      &Timing::at_capture_trigger,
      &Timing::at_wake_up,          &Timing::at_zz_menu,             &Timing::at_readig,
      &Timing::at_time_lag,         &Timing::at_discharging,         &Timing::at_ranging};
  // The bound is tested before the table is read. With i = 1, 0216 gives 210299: the switch value,
  // the light, then 99.
  if (tt >= 15 || kSwitches[tt] == nullptr) return error(200000 + 10000 * i + 100 * light + 99);
  // The same light order as in enables above; the two must be changed together.
  Timing const* const lights[4] = {&timing.flood_light, &timing.aimer_light, &timing.external_light, &timing.base_light};
  return Put(lights[light - 1]->*kSwitches[tt], i);
}

using Stock = configuration::stock_of_image::AbstractHandle;
using StockCount = decltype(Stock::of_decoder) Stock::*;

bool SetImageStock(Command const& c, unsigned long long v) {
  // 08 and 11 both name the stock after detecting
  static constexpr StockCount kStocks[12] = {
      &Stock::of_decoder,  &Stock::of_brightness_modulator, &Stock::of_camera,          &Stock::of_focusdial,
      &Stock::of_photographer, &Stock::of_glimpse,          &Stock::of_glimpse_fine,    &Stock::for_coursing_object,
      &Stock::after_detecting, &Stock::of_pre_glimpse,      &Stock::of_glimpse_fine_eve, &Stock::after_detecting};
  // Keeps v / 100 within the twelve entries of kStocks.
  if (v >= 1200) return Put(c.tree.minor_adjustment.error, 309900);
  // The first two digits choose the stock and the last two are the count: 0305 stores 5 for
  // of_focusdial, while 0805 and 1105 both store 5 in after_detecting.
  return Put(c.tree.stock_of_image.*kStocks[v / 100], v % 100);
}

// Light times of the aimers (group 4): the LED aimer first, then the laser aimer.
template <class Pick>
bool SetAimerTimes(Command const& c, Pick pick, double x) {
  // The pick is called on two aimer nodes and must return a reference to the member, so that the
  // write goes to the setting in the tree and PutReal still sees its own class. If the LED write
  // fails, the laser time is not attempted.
  auto& times = c.tree.lighting.aiming_light.light_time;
  return PutReal(pick(times.led_aimer).duration, x) && PutReal(pick(times.laser_aimer).duration, x);
}

// The value is in exponent form for every item: 2100 is 100 x 10^2 / 100 = 100. An unknown item, 0
// included, writes 490000 whatever the value.
bool SetLightTime(Command const& c, unsigned long long i, unsigned long long v) {
  double const x = ExponentForm(static_cast<unsigned>(v));
  switch (i) {
    case 1:
      return SetAimerTimes(c, [](auto& a) -> auto& { return a.at_interlude; }, x);
    case 2:
      return PutReal(c.tree.lighting.flood_light.light_time.at_before_capturing.duration, x);
    case 3:
      return SetAimerTimes(c, [](auto& a) -> auto& { return a.at_trigger_repeat; }, x);
    case 4:
      return SetAimerTimes(c, [](auto& a) -> auto& { return a.at_capture_trigger; }, x);
    case 5:
      return SetAimerTimes(c, [](auto& a) -> auto& { return a.at_wakeup; }, x);
    case 6:
      return SetAimerTimes(c, [](auto& a) -> auto& { return a.at_zz_menu; }, x);
    // Item 7 is accepted and changes nothing.
    case 7:
      return true;
    case 8: {
      // Unlike its neighbours, item 8 sets a shooting mode's fixed integration time. The enable
      // and mode 1 follow once the time is stored, so a failed time write does not switch the mode
      // over.
      auto& integration = c.tree.shooting.for_detecting_flood_light.integration;
      return PutReal(integration.fixed_integration_time, x) && Put(integration.enable, 1) && Put(integration.mode, 1);
    }
    default:
      return Put(c.tree.minor_adjustment.error, 490000);
  }
}

// Per-mode items of the adjustment mode A (groups 1 and 5, and two rows of group 6).
bool SetAdjustmentModeValue(Command const& c, unsigned long long g, unsigned long long i, unsigned long long v) {
  auto const error = [&](unsigned long long code) { return Put(c.tree.minor_adjustment.error, code); };
  // Saved by item 0 of group 0 in ExecuteEAV. "DE5" keeps its own selection at index 2, so
  // choosing a mode for one command leaves the other's choice alone.
  unsigned long long const mode = U(c.command.savedParameters[3].number);
  if (g == 1) {
    if (i != 1 && i != 2) return error(190000);
    // The item is checked before the mode, so a wrong item reports 190000 even when no valid mode
    // is selected.
    if (mode >= kModes) return error(i == 1 ? 110099 : 120099);
    return OnMode(c.tree, mode, [&](auto& m) {
      auto& b = m.brightness_adjusting;
      return Put(i == 1 ? b.integ_amp_curve_mode : b.amp_curve_mode, v % 256);
    });
  }
  // From here on the group is 5, as the caller passes just 1 and 5. Items 0 to 3 are the corners
  // of the area and item 4 is its enable.
  if (i > 4) return error(590000);
  if (i == 4) {
    // Only the last digit is looked at, so 0121 enables like 0001. The digit is judged before the
    // mode: a bad digit gives 549999, a good one with a bad mode 549900 or 549901.
    unsigned long long const d = v % 10;
    if (d > 1) return error(549999);
    if (mode >= kModes) return error(549900 + d);
    return OnMode(c.tree, mode, [&](auto& m) { return Put(m.brightness_adjusting.area.enable, d); });
  }
  // Carries the corner number: item 2 without a valid mode gives 529999.
  if (mode >= kModes) return error(509999 + 10000 * i);
  return OnMode(c.tree, mode, [&](auto& m) {
    auto& area = m.brightness_adjusting.area;
    CommonPropertyHandle const* const corners[4] = {&area.x_s, &area.y_s, &area.x_e, &area.y_e};
    // The corner pointers have lost the mode's class, so the bank form comes from IsNoBankMode,
    // the same test by which OnMode picked the class of m.
    return WriteValue(*corners[i], IsNoBankMode(static_cast<unsigned>(mode)), v);
  });
}

// The 13 banked modes leave gain and exposure to others (0000) or to their automatic control.
bool SetCareModes(Command const& c, unsigned long long gain, unsigned long long integration) {
  // Four passes over the banked modes, each finished before the next begins. A failed write stops
  // the pass and skips the later ones. The eight no-bank modes are not touched.
  return OnBankedModes(c.tree, [](BankedMode& m) { return Put(m.amplifier.enable, 1); }) &&
         OnBankedModes(c.tree, [&](BankedMode& m) { return Put(m.amplifier.mode, gain); }) &&
         OnBankedModes(c.tree, [](BankedMode& m) { return Put(m.integration.enable, 1); }) &&
         OnBankedModes(c.tree, [&](BankedMode& m) { return Put(m.integration.mode, integration); });
}

// 6.1 0020-0023: the flood-light sequence that bears the adjustment mode's name.
bool SetFloodSequence(Command const& c, unsigned long long v) {
  unsigned long long const mode = U(c.command.savedParameters[3].number);
  auto& sequences = c.tree.lighting.flood_light.light_sequence;
  // An unselected or out-of-range mode skips the search and ends in the same code as a mode with
  // no sequence of its own: 0021 gives 620021.
  if (mode < kModes) {
    char const* const name = ModeNode(c.tree, static_cast<unsigned>(mode)).Key();
    // The sequences do not follow the mode numbering, so they are matched by key. The walk ends at
    // the first null child.
    for (unsigned k = 0; CommonPropertyHandle const* sequence = sequences.GetChildHandle(k); ++k) {
      if (std::strcmp(sequence->Key(), name) != 0) continue;
      static constexpr unsigned long long kLighting[4] = {0, 2, 3, 1};  // ON, ALTERNATIVE, MIRROR, OFF
      // The cast gives Put the setting's own class and assumes that every sequence node has the
      // class of for_photograph. v - 20 stays within kLighting because SetGroup6 passes only
      // 0020-0023; 0021 stores 2.
      return Put(static_cast<decltype(sequences.for_photograph) const&>(*sequence).flood_lighting_mode,
                 kLighting[v - 20]);
    }
  }
  return Put(c.tree.minor_adjustment.error, 620000 + v);
}

// Most items split v into ranges, where the leading digits choose the setting and the remainder is
// the value. The ranges within an item do not overlap, so the order of the tests does not matter.
// Values outside them give a result code in item 1 and, up to 0999, in item 2; otherwise they fail
// the command.
bool SetGroup6(Command const& c, unsigned long long i, unsigned long long v, unsigned long long w) {
  auto& adjust = c.tree.minor_adjustment;
  auto const error = [&](unsigned long long code) { return Put(adjust.error, code); };
  auto const in = [v](unsigned long long low, unsigned long long high) { return v >= low && v <= high; };
  switch (i) {
    case 1:
      // 0000 stores gain mode 5 and integration mode 3, 0002 stores 0 for both.
      if (v == 0) return SetCareModes(c, 5, 3);
      if (v == 2) return SetCareModes(c, 0, 0);
      if (in(15, 16)) return Put(adjust.lighting.time_lag_flash_flag, v - 15);
      if (in(20, 23)) return SetFloodSequence(c, v);
      if (in(30, 31)) return Put(adjust.capture_sequence.first_capture_condition_by_successfully_decoding, v - 30);
      if (in(40, 41)) return Put(adjust.auto_trigger.modulating_mode_of_detecting_without_light, v - 40);
      if (in(50, 51)) return Put(adjust.capture_sequence.ranging_enable, v - 50);
      return error(619999);
    case 2: {
      if (in(0, 1)) return Put(adjust.auto_trigger.auto_trigger_shooting_type, v);
      if (in(6, 7)) return Put(adjust.auto_trigger.enable_decoding_at_detecting, v - 6);
      if (in(10, 12)) return Put(adjust.auto_trigger.auto_trigger_sleep_mode, v - 10);
      if (in(40, 41)) return Put(adjust.brightness_adjusting.enable_auto_brightness_control_for_ocr, v - 40);
      // First half of a two-step input: the number itself is saved and says which interval the
      // next 4000-4999 value is for.
      if (in(3000, 3002)) {
        c.command.SaveParameter(4, 2);
        return true;
      }
      if (in(4000, 4999)) {
        auto& rate = adjust.capture_sequence.frame_rate;
        // Input of 3001 followed by 4250 stores 250 as the interval for checking an object. The
        // saved number stays in place, so further 4xxx values go to the same interval until
        // another is chosen; any other saved number fails the command.
        switch (c.command.savedParameters[4].number) {
          case 3000:
            return Put(rate.interval_for_detect_object, v - 4000);
          case 3001:
            return Put(rate.interval_for_check_object, v - 4000);
          case 3002:
            return Put(rate.interval_for_detect_object_witout_lighting, v - 4000);
          default:
            return false;
        }
      }
      if (in(5100, 5101)) return Put(adjust.capture_sequence.interval_standby_mode, v - 5100);
      if (v <= 999) return error(629999);
      return false;
    }
    case 3: {
      auto& brightness = adjust.brightness_adjusting;
      if (in(0, 1)) return Put(brightness.exp_mode_flag, v);
      if (in(1000, 1001)) {
        // The mode is not checked beforehand, so without a valid one OnMode returns false and the
        // command fails, with no result code.
        unsigned long long const mode = U(c.command.savedParameters[3].number);
        return OnMode(c.tree, mode, [&](auto& m) { return Put(m.brightness_adjusting.area_shrink_algo_flag, v - 1000); });
      }
      if (in(1100, 1199)) return Put(brightness.convergence_factor_of_area, v - 1100);
      if (in(1200, 1299)) return Put(brightness.divergence_factor_of_area, v - 1200);
      // The base is 1000 and not 1300: the hundreds digit belongs to the value, so 1300 stores 300
      // and 1999 stores 999.
      if (in(1300, 1999)) return Put(brightness.inner_area_ratio, v - 1000);
      if (in(2000, 2099)) return Put(brightness.resignation_limit, v - 2000);
      return false;
    }
    case 5: {
      auto& lighting = adjust.lighting;
      if (in(0, 1)) return Put(lighting.discharge_led_enable, v);
      if (in(2, 3)) return Put(lighting.flexible_aimer_flag, v - 2);
      // The even value turns the flag on: 0004 stores 1, 0005 stores 0. The dark-place switches of
      // item 6 work the same way.
      if (in(4, 5)) return Put(lighting.external_led_pin_logic_straight_flag, v == 4 ? 1 : 0);
      return false;
    }
    case 6: {
      auto& detect = adjust.detect_object;
      auto& dark = adjust.auto_trigger.check_dark_place;
      // Two pairs share one flag: 0000 and 0002 store 0, 0001 and 0003 store 1.
      if (in(0, 3)) return Put(detect.landscape_adjustment_flag, v % 2);
      if (in(4, 5)) return Put(dark.for_presentation_auto_trigger_mode.enable, v == 4 ? 1 : 0);
      if (in(6, 7)) return Put(dark.for_handheld_auto_trigger_mode.enable, v == 6 ? 1 : 0);
      if (in(10, 14)) return Put(detect.modulated_light_area_mode_mo, v - 10);
      if (in(20, 24)) return Put(detect.decoding_area_mode_mo, v - 20);
      if (in(1000, 1999)) return Put(detect.traversal_count, v - 1000);
      // Wraps at 256 after the base is taken off: 2300 stores 300 % 256 = 44.
      if (in(2000, 2999)) return Put(detect.time_delay_of_clip_value_buffer, (v - 2000) % 256);
      return false;
    }
    case 7: {
      auto& decoding = adjust.decoding;
      if (in(0, 1)) return Put(decoding.designation_decoding_image_for_auto_trigger, v);
      if (in(2, 3)) return Put(decoding.many_times_decoding_flag, v - 2);
      if (in(1000, 1999)) return Put(decoding.decoding_time_upper_limit_for_fast_moving_object, v - 1000);
      return false;
    }
    case 9:
      return SetFocus(c, v, w);
    default:
      return error(600000);
  }
}

// 9.1: the test flags by pairs; "inverted" pairs store 1 for the even value.
bool SetTestFlag(Command const& c, unsigned long long v) {
  // Fifteen pairs, 0000-0029; this bound also keeps pair within the flags table.
  if (v >= 30) return false;
  auto& test = c.tree.test_and_debug;
  CommonPropertyHandle const* const flags[15] = {&test.photo_test.detect_object_test_flag,
                                                 &test.photo_test.auto_trigger_detected_buzzer_flag,
                                                 &test.decoder_test.send_fine_image_buzzer_flag,
                                                 &test.camera_test.mirror_reflection_test_flag,
                                                 &test.photo_test.auto_trigger_detected_string_flag,
                                                 &test.decoder_test.always_high_speed_search_mode,
                                                 &test.camera_test.fail_capture_test_flag,
                                                 nullptr,
                                                 nullptr,
                                                 &test.decoder_test.skip_decoding_at_the_second_time,
                                                 &test.photo_test.check_object_entry_buzzer_flag,
                                                 &test.photo_test.check_object_exit_buzzer_flag,
                                                 &test.glimpse_test.one_dected_mode,
                                                 &test.photo_test.same_transmit_buzzer_flag,
                                                 &test.decoder_test.decode_false_mode};
  // The pair number is the position in the table, so the null entries have to stay. 0014-0017 fall
  // on them and are accepted without a write.
  unsigned long long const pair = v / 2;
  if (flags[pair] == nullptr) return true;
  bool const inverted = pair == 10 || pair == 11 || pair == 13;
  // 0005 is pair 2 and stores 1, while 0020 is pair 10, inverted, and also stores 1; 0021 stores
  // 0.
  return SetNoBankValue<bool>(*flags[pair], inverted ? 1 - v % 2 : v % 2);
}

// Routes by group after sorting out the forms that carry a fourth parameter. Helpers that return
// false fail the command; those that return error(...) succeed and leave a code in the minor
// adjustment settings.
bool ExecuteEAV(Command const& c) {
  if (c.Count(2) != 4) return true;
  unsigned long long const g = U(c.Number(0));
  unsigned long long const i = U(c.Number(1));
  unsigned long long const v = U(c.Number(2));
  unsigned long long const w = U(c.Number(3));
  auto& adjust = c.tree.minor_adjustment;
  auto const error = [&](unsigned long long code) { return Put(adjust.error, code); };
  Digits const digit(v);
  // The forms with a fourth parameter must be settled before the switch, because 7.3 without one
  // means a count and not a sampling step. One digit is valid just for a focusing distance, two
  // just for a sampling step; anything else fails.
  if (c.Count(3) == 1) return g == 6 && i == 9 && v >= 3000 && v <= 4999 && SetFocus(c, v, w);
  if (c.Count(3) == 2) return g == 7 && i == 3 && SetSamplingStep(c, digit, w);
  if (c.Count(3) != 0) return false;
  switch (g) {
    case 0:
      if (i != 0) return error(900);
      // Stores the mode that groups 1 and 5 and parts of group 6 read from savedParameters[3], so
      // it has to be sent before them. The result code 99 is written on every selection.
      c.command.SaveParameter(3, 2);
      return error(99);
    case 1:
    case 5:
      return SetAdjustmentModeValue(c, g, i, v);
    case 2:
      return i <= 1 ? SetLightSwitch(c, i, v) : error(290000);
    case 3:
      return i == 0 ? SetImageStock(c, v) : error(390000);
    case 4:
      return SetLightTime(c, i, v);
    case 6:
      return SetGroup6(c, i, v, w);
    case 7: {
      auto& sequence = c.tree.trigger.auto_detection.sequence_parameter;
      switch (i) {
        case 2:
          return Put(adjust.capture_sequence.limit_count_for_take_picture, v);
        case 3: {
          // The first digit chooses the count and the other three are its value: 2150 stores 150
          // in the third entry.
          CommonPropertyHandle const* const counts[6] = {&sequence.reading_trial_number,
                                                         &sequence.the_number_of_image_false_threshold,
                                                         &sequence.correction_factor_of_int_ratio_of_flood_to_aimer,
                                                         &sequence.the_number_of_object_trace_number,
                                                         &adjust.detect_object.landscape_approval_count,
                                                         &adjust.detect_object.max_landscape_recordation};
          // The bound on the first digit is tested before it is used as an index; a larger one
          // fails the command.
          return digit.a <= 5 && SetNoBankValue<unsigned int>(*counts[digit.a], v % 1000);
        }
        case 4:
          return Put(adjust.decoding.decoding_time_upper_limit, v);
        case 5:
          return Put(adjust.brightness_adjusting.index_sample_ratio, v);
        case 6:
          return Put(adjust.auto_trigger.term_of_check_object, v);
        case 7:
          return Put(adjust.auto_trigger.term_of_judge_object, v);
        case 8:
          return Put(adjust.ranging.distance_near_limit, v);
        case 9:
          return Put(adjust.ranging.distance_far_limit, v);
        default:
          return false;
      }
    }
    case 8: {
      auto& limit = adjust.lighting.upper_limit;
      CommonPropertyHandle const* const limits[4] = {&limit.of_flood_light, &limit.of_aimer_light,
                                                     &limit.of_external_light, &limit.of_base_light};
      // The item is tested before it indexes the table. The value is in exponent form: 3050 gives
      // 50 x 10^3 / 100 = 500.
      return i <= 3 && SetNoBankValueFromReal<unsigned int>(*limits[i], ExponentForm(static_cast<unsigned>(v)));
    }
    case 9:
      if (i == 0) return PutReal(adjust.lighting.interlude_wait_time, ExponentForm(static_cast<unsigned>(v)));
      return i == 1 && SetTestFlag(c, v);
    default:
      return error(1000000);
  }
}

// Find compares both code and sub-id and takes the first match in the order of kSources, so a pair
// that an earlier source also lists would never reach these rows.
ExecutorRow const kRows[] = {
    {Code("DE5"), 0, ExecuteDE5},
    {Code("DE7"), 0, ExecuteDE7},
    {Code("EAV"), 0, ExecuteEAV},
};

}  // namespace

// Hands out a pointer into the static table, which stays valid for the whole run. The count is
// taken from the array, so a new row needs no other change here.
ExecutorRows DirectInputExecutors() { return {kRows, sizeof kRows / sizeof kRows[0]}; }

}  // namespace composite
}  // namespace zarn_configuration
