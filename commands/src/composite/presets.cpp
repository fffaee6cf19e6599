// Lighting and shooting presets, the step switches of the selected shooting mode and the
// integration preset of the banked modes.
#include "composite.h"

namespace zarn_configuration {
namespace composite {

namespace {

// A negative number wraps modulo 2^64, so -1 becomes the largest 64-bit value. SetWindow and
// SetFixedGain keep only the low 16 bits of the result, and SetExposure filters -1 out before
// converting.
unsigned long long U(long long v) { return static_cast<unsigned long long>(v); }

// The && chain writes in the order shown and stops at the first Put that fails, leaving the later
// switches unattempted. One timing flag serves both external-light timings, the one at capturing
// and the one at detecting by flood light.
bool SetLights(Command const& c, bool flood, bool external, bool base, bool timing) {
  auto& enable = c.tree.lighting.enable;
  auto& externalTiming = c.tree.lighting.timing.external_light;
  return Put(enable.flood_light, flood) && Put(enable.external_light, external) && Put(enable.base_light, base) &&
         Put(externalTiming.at_capturing, timing) && Put(externalTiming.at_detecting_by_flood_light, timing);
}
// In these three presets the base light follows the flood light and both timings follow the
// external light: D26 is flood and base, D27 external alone, D28 everything.
bool ExecuteD26(Command const& c) { return SetLights(c, true, false, true, false); }
bool ExecuteD27(Command const& c) { return SetLights(c, false, true, false, true); }
bool ExecuteD28(Command const& c) { return SetLights(c, true, true, true, true); }

// The filter is enabled for each mode value, 0 included, so V2 leaves the filter step on with
// photo_negative_mode 0. The same number then goes to the decoder setting, so both places agree
// once the call succeeds.
bool SetNegative(Command const& c, unsigned long long mode) {
  return OnBankedModes(c.tree, [&](BankedMode& m) { return Put(m.filter.enable, 1) && Put(m.filter.photo_negative_mode, mode); }) &&
         Put(c.tree.readable_medium.positive_and_negative_codes.decode_image.nega_posi_of_image, mode);
}
bool ExecuteV2(Command const& c) { return SetNegative(c, 0); }
bool ExecuteV3(Command const& c) { return SetNegative(c, 1); }
bool ExecuteV4(Command const& c) { return SetNegative(c, 2); }

// Turning the flip off still sets order_of_image_transfer.enable to 1. SetMirror relies on the
// same enable, so clearing it here would also switch off the step that carries the mirror setting.
bool SetFlip(Command const& c, unsigned long long on) {
  return OnBankedModes(c.tree, [&](BankedMode& m) {
           return Put(m.order_of_image_transfer.enable, 1) && Put(m.order_of_image_transfer.flip, on);
         }) &&
         Put(c.tree.readable_medium.mirrored_codes.decode_image.bottom_top_flip, on);
}
// Neither flip setting is touched here, so E8I followed by EFV leaves flip and mirror both on.
bool SetMirror(Command const& c, unsigned long long on) {
  return OnBankedModes(c.tree, [&](BankedMode& m) {
           return Put(m.order_of_image_transfer.enable, 1) && Put(m.order_of_image_transfer.mirror, on);
         }) &&
         Put(c.tree.readable_medium.mirrored_codes.decode_image.right_left_flip, on);
}
bool ExecuteE8J(Command const& c) { return SetFlip(c, 0); }
bool ExecuteE8I(Command const& c) { return SetFlip(c, 1); }
bool ExecuteEFU(Command const& c) { return SetMirror(c, 0); }
bool ExecuteEFV(Command const& c) { return SetMirror(c, 1); }

// The brightness area: a width x height rectangle centred in the 640 x 480 frame, ends inclusive.
bool SetBrightnessArea(Command const& c, unsigned width, unsigned height) {
  // Both subtractions are unsigned, so width must not exceed 640 nor height 480, or the start
  // wraps to a huge number. For 320 x 240 the area runs from x 160 to 479 and from y 120 to 359.
  unsigned const x = (640 - width) / 2;
  unsigned const y = (480 - height) / 2;
  return OnBankedModes(c.tree, [&](BankedMode& m) {
    auto& area = m.brightness_adjusting.area;
    return Put(area.enable, 1) && Put(area.x_s, x) && Put(area.x_e, x + width - 1) && Put(area.y_s, y) &&
           Put(area.y_e, y + height - 1);
  });
}
// The full-frame preset does not clear area.enable. It keeps the area switched on and stretches it
// over x 0 to 639 and y 0 to 479.
bool ExecuteD7I(Command const& c) { return SetBrightnessArea(c, 640, 480); }
bool ExecuteD34(Command const& c) { return SetBrightnessArea(c, 320, 240); }
bool ExecuteD35(Command const& c) { return SetBrightnessArea(c, 160, 120); }
bool ExecuteD36(Command const& c) { return SetBrightnessArea(c, 120, 90); }
bool ExecuteD37(Command const& c) { return SetBrightnessArea(c, 80, 60); }

// Aimer detection exposure and the aimer light times of the three aimer presets.
bool SetAimerPreset(Command const& c, unsigned exposure, unsigned const (&led)[4], unsigned const (&laser)[4]) {
  auto& integration = c.tree.shooting.for_detecting_aimer_light.integration;
  // Apart from the exposure, these values are the same for the three presets. A failure here
  // returns before any light time is written.
  if (!Put(integration.enable, 1) || !Put(integration.mode, 1) || !Put(integration.fixed_integration_time, exposure) ||
      !Put(integration.extra_exposure_time_lower_limit, 0) || !Put(integration.lighting_time_upper_limit, 10000)) {
    return false;
  }
  auto& times = c.tree.lighting.aiming_light.light_time;
  // The generic parameter lets one lambda serve both the LED and the laser aimer. The order of t
  // is fixed by index: interlude, interlude while detecting the aimer, trigger repeat, capture
  // trigger.
  auto const setTimes = [](auto& aimer, unsigned const (&t)[4]) {
    return Put(aimer.at_interlude.duration, t[0]) && Put(aimer.at_interlude_of_detecting_aimer.duration, t[1]) &&
           Put(aimer.at_trigger_repeat.duration, t[2]) && Put(aimer.at_capture_trigger.duration, t[3]);
  };
  return setTimes(times.led_aimer, led) && setTimes(times.laser_aimer, laser);
}
// In the three presets the second time of each list is the first one less the exposure: 7000 -
// 1000 = 6000 and 4500 - 1000 = 3500 here, 3000 - 650 = 2350 in DDE, 1000 - 400 = 600 in DDF.
// Change an exposure and these entries have to move with it to keep that relation.
bool ExecuteDDD(Command const& c) { return SetAimerPreset(c, 1000, {7000, 6000, 7000, 7000}, {4500, 3500, 4500, 4500}); }
bool ExecuteDDE(Command const& c) { return SetAimerPreset(c, 650, {3000, 2350, 3000, 3000}, {2100, 1450, 2100, 2100}); }
bool ExecuteDDF(Command const& c) { return SetAimerPreset(c, 400, {1000, 600, 1000, 1000}, {1000, 600, 1000, 1000}); }

// The two exposure presets, one row per mode, columns in write order; -1: not written.
constexpr int kNo = -1;
struct ExposureRow {
  unsigned mode;
  // The cells are signed and a skipped column is -1 because 0 is a real setting: mode 7 writes an
  // extra lower limit of 0.
  int values[2][7];  // [preset][enable, mode, fixed time, extra lower, lighting upper, amp curve, integ amp curve]
};
// Mode 16 has no row, so neither preset touches it. Only mode 10 writes the integration mode and
// fixed time, and there the fixed time and the extra lower limit add up to 1000 in both presets
// (100 + 900 and 50 + 950).
constexpr ExposureRow kExposure[] = {
    {0, {{1, kNo, kNo, 100, 4000, 10, 7}, {1, kNo, kNo, 500, 500, 10, 10}}},
    {1, {{1, kNo, kNo, 100, 4000, 10, 7}, {1, kNo, kNo, 50, 300, 10, 10}}},
    {2, {{1, kNo, kNo, 100, 4000, 10, 7}, {1, kNo, kNo, 50, 300, 10, 10}}},
    {3, {{kNo, kNo, kNo, 500, 600, 5, 11}, {kNo, kNo, kNo, 500, 300, 5, 10}}},
    {4, {{kNo, kNo, kNo, 500, 600, 5, 11}, {kNo, kNo, kNo, 500, 300, 5, 10}}},
    {5, {{kNo, kNo, kNo, 100, 4000, 10, 33}, {kNo, kNo, kNo, 50, 300, 10, 10}}},
    {6, {{kNo, kNo, kNo, 500, 500, kNo, 15}, {kNo, kNo, kNo, 500, 500, kNo, 10}}},
    {7, {{kNo, kNo, kNo, 0, 10000, kNo, 15}, {kNo, kNo, kNo, 0, 10000, kNo, 10}}},
    {8, {{kNo, kNo, kNo, 100, 4000, 5, 7}, {kNo, kNo, kNo, 100, 300, 5, 10}}},
    {9, {{kNo, kNo, kNo, 100, 4000, 5, 7}, {kNo, kNo, kNo, 100, 300, 5, 10}}},
    {10, {{1, 1, 100, 900, 2000, kNo, 7}, {1, 1, 50, 950, 2000, kNo, 10}}},
    {11, {{kNo, kNo, kNo, 100, 4000, 5, 33}, {kNo, kNo, kNo, 100, 300, 5, 10}}},
    {12, {{kNo, kNo, kNo, 100, 2000, kNo, 15}, {kNo, kNo, kNo, 100, 2000, kNo, 10}}},
    {13, {{kNo, kNo, kNo, 100, 4000, 5, 9}, {kNo, kNo, kNo, 100, 300, 5, 9}}},
    {14, {{kNo, kNo, kNo, 100, 4000, 5, 9}, {kNo, kNo, kNo, 100, 300, 5, 9}}},
    {15, {{kNo, kNo, kNo, 500, 600, 5, 9}, {kNo, kNo, kNo, 500, 300, 5, 9}}},
    {17, {{kNo, kNo, kNo, 500, 500, kNo, 15}, {kNo, kNo, kNo, 500, 500, kNo, 10}}},
    {18, {{kNo, kNo, kNo, 100, 4000, 10, 7}, {kNo, kNo, kNo, 50, 300, 10, 10}}},
    {19, {{kNo, kNo, kNo, 100, 4000, 10, 7}, {kNo, kNo, kNo, 50, 300, 10, 10}}},
    {20, {{kNo, kNo, kNo, 500, 600, 5, 11}, {kNo, kNo, kNo, 500, 300, 5, 11}}},
};

// The preset number indexes the row unchecked, so it must be 0 or 1. Modes are written in table
// order, and the first failure ends the walk with the later modes untouched.
bool SetExposure(Command const& c, unsigned preset) {
  for (ExposureRow const& row : kExposure) {
    int const* v = row.values[preset];
    bool const ok = OnMode(c.tree, row.mode, [&](auto& m) {
      // This order must match the columns of ExposureRow::values, since the two are paired by
      // index alone.
      CommonPropertyHandle const* settings[7] = {&m.integration.enable,
                                                 &m.integration.mode,
                                                 &m.integration.fixed_integration_time,
                                                 &m.integration.extra_exposure_time_lower_limit,
                                                 &m.integration.lighting_time_upper_limit,
                                                 &m.brightness_adjusting.amp_curve_mode,
                                                 &m.brightness_adjusting.integ_amp_curve_mode};
      for (unsigned i = 0; i < 7; ++i) {
        // The kNo test has to come before U, which would turn -1 into 2^64 - 1. For mode 3 and
        // preset 0 the first three columns are skipped and 500, 600, 5 and 11 are written.
        if (v[i] != kNo && !WriteValue(*settings[i], IsNoBankMode(row.mode), U(v[i]))) return false;
      }
      return true;
    });
    if (!ok) return false;
  }
  return true;
}
bool ExecuteDDB(Command const& c) { return SetExposure(c, 0); }
bool ExecuteDDC(Command const& c) { return SetExposure(c, 1); }

// The window corners: enable in all 13 banked modes first, then the coordinate (low 16 bits).
template <class Pick>
bool SetWindow(Command const& c, Pick pick) {
  // Larger numbers are cut rather than refused: 65541 becomes 5.
  unsigned long long const v = U(c.Number(0)) & 0xFFFF;
  return OnBankedModes(c.tree, [](BankedMode& m) { return Put(m.windowing.enable, 1); }) &&
         OnBankedModes(c.tree, [&](BankedMode& m) { return Put(pick(m.windowing), v); });
}
// The trailing `auto&` makes the lambda return the handle inside the tree. A plain lambda would
// return a copy of it.
bool ExecuteE9S(Command const& c) { return SetWindow(c, [](auto& w) -> auto& { return w.x_s; }); }
bool ExecuteE9T(Command const& c) { return SetWindow(c, [](auto& w) -> auto& { return w.y_s; }); }
bool ExecuteE9U(Command const& c) { return SetWindow(c, [](auto& w) -> auto& { return w.x_e; }); }
bool ExecuteE9V(Command const& c) { return SetWindow(c, [](auto& w) -> auto& { return w.y_e; }); }

// Gain on; with four digits also the fixed analog-and-digital mode and one of its gains. One to
// three digits change nothing.
template <class Pick>
bool SetFixedGain(Command const& c, Pick pick) {
  // The length of the parameter, not its value, picks the branch, so four zeros write a gain of 0
  // while an absent parameter only switches the amplifier on.
  unsigned const digits = c.Count(0);
  // This test stands before the first write, so other lengths succeed without even enabling the
  // amplifier.
  if (digits != 0 && digits != 4) return true;
  if (!OnBankedModes(c.tree, [](BankedMode& m) { return Put(m.amplifier.enable, 1); })) return false;
  if (digits == 0) return true;
  unsigned long long const gain = U(c.Number(0)) & 0xFFFF;
  return OnBankedModes(c.tree, [](BankedMode& m) { return Put(m.amplifier.mode, 4); }) &&
         OnBankedModes(c.tree, [&](BankedMode& m) { return Put(pick(m.amplifier), gain); });
}
// D25 and E70 select the same amplifier mode and each writes one gain, so the other gain keeps the
// value it had.
bool ExecuteD25(Command const& c) {
  return SetFixedGain(c, [](auto& a) -> auto& { return a.fixed_digital_amp_for_both_fix; });
}
bool ExecuteE70(Command const& c) {
  return SetFixedGain(c, [](auto& a) -> auto& { return a.fixed_analog_amp_for_both_fix; });
}

// Step switches of the selected mode: sub-id digit s names the step (0 all eight), v the value.
bool ExecuteDE4(Command const& c) {
  // Each nibble holds its digit plus 3. Nibbles 7 and 4 give step 4 and value 1, which switches
  // the filter on. A nibble below 3 wraps to a huge unsigned number and is caught by the range
  // check that follows.
  unsigned const step = ((c.subId >> 4) & 0xF) - 3;
  unsigned const on = (c.subId & 0xF) - 3;
  if (step > 8 || on > 1) return false;
  // The cast turns a negative saved number into a huge one, so the single comparison with kModes
  // rejects both ends.
  unsigned long long const mode = static_cast<unsigned long long>(c.command.savedParameters[2].number);
  // A mode out of range is reported through shooting.error, and the command still succeeds if that
  // write does. Step 4 with value 1 stores 4004199.
  if (mode >= kModes) return Put(c.tree.shooting.error, 4000000 + 1000 * step + 100 * on + 99);
  return OnMode(c.tree, mode, [&](auto& m) {
    // The position in this array is the step number minus 1, so reordering it changes what the
    // sub-ids mean.
    CommonPropertyHandle const* enables[8] = {&m.windowing.enable,        &m.subsampling.enable,
                                              &m.order_of_image_transfer.enable, &m.filter.enable,
                                              &m.amplifier.enable,        &m.integration.enable,
                                              &m.brightness_index.enable, &m.solarization.enable};
    bool const noBank = IsNoBankMode(static_cast<unsigned>(mode));
    for (unsigned s = 1; s <= 8; ++s) {
      if ((step == 0 || step == s) && !WriteValue(*enables[s - 1], noBank, on)) return false;
    }
    return true;
  });
}

// Integration of the 13 banked modes, chosen by how many one-digit parameters follow.
bool ExecuteD23(Command const& c) {
  // Counting stops at the first empty parameter, so anything after a gap is ignored, and at most
  // five are looked at.
  unsigned n = 0;
  while (n < 5 && c.Count(n) != 0) ++n;
  unsigned long long d[5] = {};
  for (unsigned i = 0; i < n; ++i) d[i] = U(c.Number(i));
  // Writes one integration setting in the banked modes. Joined with &&, one setting is finished in
  // all of them before the next begins.
  auto const all = [&](auto pick, unsigned long long value) {
    return OnBankedModes(c.tree, [&](BankedMode& m) { return Put(pick(m.integration), value); });
  };
  auto const enable = [](auto& i) -> auto& { return i.enable; };
  switch (n) {
    case 0:
      return all(enable, 1);
    case 2:
      // The first digit picks the direction and the second is the amount: 0 then 7 sets the
      // increment to 7. A first digit above 1 fails without writing.
      if (d[0] == 0) return all([](auto& i) -> auto& { return i.fluctuation_increment; }, d[1]);
      if (d[0] == 1) return all([](auto& i) -> auto& { return i.fluctuation_decrement; }, d[1]);
      return false;
    case 4: {
      // The digits count in tens, so 0, 1, 5, 0 gives 1500 and the largest time is 99990.
      unsigned long long const time = 10000 * d[0] + 1000 * d[1] + 100 * d[2] + 10 * d[3];
      // A time of 0 puts the integration mode back to 0 but still clears the extra lower limit and
      // enables the step. The enable comes last, after the values it applies to.
      return all([](auto& i) -> auto& { return i.fixed_integration_time; }, time) &&
             all([](auto& i) -> auto& { return i.extra_exposure_time_lower_limit; }, 0) &&
             all([](auto& i) -> auto& { return i.mode; }, time != 0 ? 1 : 0) && all(enable, 1);
    }
    case 5:
      // The first digit must be 0, otherwise the command fails with nothing written. The other
      // four build a range in tens, as above.
      return d[0] == 0 &&
             all([](auto& i) -> auto& { return i.fluctuation_range; }, 10000 * d[1] + 1000 * d[2] + 100 * d[3] + 10 * d[4]);
    default:
      return true;  // one or three digits: nothing to set
  }
}

// The second column is the sub-id, 0 for a command without one. The DE4 macro joins its two digits
// into one string, so DE4(4, 1) registers sub-id "41". The 18 pairs cover steps 0 to 8, each off
// and on.
ExecutorRow const kRows[] = {
    {Code("D26"), 0, ExecuteD26}, {Code("D27"), 0, ExecuteD27}, {Code("D28"), 0, ExecuteD28},
    {Code("V2"), 0, ExecuteV2},   {Code("V3"), 0, ExecuteV3},   {Code("V4"), 0, ExecuteV4},
    {Code("E8J"), 0, ExecuteE8J}, {Code("E8I"), 0, ExecuteE8I}, {Code("EFU"), 0, ExecuteEFU},
    {Code("EFV"), 0, ExecuteEFV}, {Code("D7I"), 0, ExecuteD7I}, {Code("D34"), 0, ExecuteD34},
    {Code("D35"), 0, ExecuteD35}, {Code("D36"), 0, ExecuteD36}, {Code("D37"), 0, ExecuteD37},
    {Code("DDB"), 0, ExecuteDDB}, {Code("DDC"), 0, ExecuteDDC}, {Code("DDD"), 0, ExecuteDDD},
    {Code("DDE"), 0, ExecuteDDE}, {Code("DDF"), 0, ExecuteDDF}, {Code("E9S"), 0, ExecuteE9S},
    {Code("E9T"), 0, ExecuteE9T}, {Code("E9U"), 0, ExecuteE9U}, {Code("E9V"), 0, ExecuteE9V},
    {Code("D25"), 0, ExecuteD25}, {Code("E70"), 0, ExecuteE70}, {Code("D23"), 0, ExecuteD23},
#define DE4(s, v) {Code("DE4"), SubId(#s #v), ExecuteDE4}
    DE4(0, 0), DE4(0, 1), DE4(1, 0), DE4(1, 1), DE4(2, 0), DE4(2, 1), DE4(3, 0), DE4(3, 1), DE4(4, 0),
    DE4(4, 1), DE4(5, 0), DE4(5, 1), DE4(6, 0), DE4(6, 1), DE4(7, 0), DE4(7, 1), DE4(8, 0), DE4(8, 1),
#undef DE4
};

}  // namespace

// The count is taken from the array itself, so a new row needs no other change here.
ExecutorRows PresetExecutors() { return {kRows, sizeof kRows / sizeof kRows[0]}; }

}  // namespace composite
}  // namespace zarn_configuration
