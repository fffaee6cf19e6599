/*
 * Builds one-dimensional lines of bright and dark elements from symbol run lists and drives a
 * linear decoder over them, so a test needs no image. A run list holds widths in modules,
 * alternating from a first bar to a last bar; it comes from zint or from the 2 of 5 builders here.
 * MakeLine adds the surroundings and the camera's look, and ReadLine takes the resulting line
 * through the decoder's stages. The settings a decoder sees are bound to plain fields of Values
 * and Property, which a test changes between reads.
 */
#include "line_kit.h"

#include <zint.h>

#include <cmath>
#include <random>

namespace linetest {

using DEC2DZarn::ScanElement;

// Takes row 0 alone, so it suits symbols whose rows are all alike. A failed encoding gives an
// empty list, which callers have to check for.
std::vector<int> ZintRuns(int symbology, const std::string& data, int option2, int inputMode) {
  std::vector<int> runs;
  zint_symbol* s = ZBarcode_Create();
  s->symbology = symbology;
  s->option_2 = option2;
  s->input_mode = inputMode;
  // zint returns 0 for success and codes below 5 for warnings, which still leave a drawn symbol;
  // from 5 on there is none.
  if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) < 5) {
    bool prev = true;
    for (int c = 0; c < s->width; ++c) {
      // Eight modules share a byte, lowest bit first: module 10 is bit 2 of byte 1.
      const bool dark = (s->encoded_data[0][c / 8] >> (c % 8)) & 1;
      // The first module opens a run whatever its colour, so the list starts with a bar only if
      // the row does.
      if (runs.empty() || dark != prev) {
        runs.push_back(1);
      } else {
        ++runs.back();
      }
      prev = dark;
    }
  }
  ZBarcode_Delete(s);
  // A trailing light run belongs to the quiet zone.
  if (runs.size() % 2 == 0 && !runs.empty()) runs.pop_back();
  return runs;
}

// Gives one list for each row, for symbols whose rows differ. A row without dark modules adds an
// empty list, so indices still match zint's rows.
std::vector<std::vector<int>> ZintRowRuns(int symbology, const std::string& data, int option2) {
  std::vector<std::vector<int>> all;
  zint_symbol* s = ZBarcode_Create();
  s->symbology = symbology;
  s->option_2 = option2;
  if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) < 5) {
    for (int row = 0; row < s->rows; ++row) {
      std::vector<int> runs;
      bool prev = true;
      for (int c = 0; c < s->width; ++c) {
        const bool dark = (s->encoded_data[row][c / 8] >> (c % 8)) & 1;
        // While no run is open, light modules are skipped and the first dark one opens the list;
        // afterwards a change of colour opens a run. Light, light, dark, dark, light, dark gives
        // 2, 1, 1.
        if (runs.empty() ? !dark : dark != prev) {
          if (runs.empty()) continue;  // leading light modules belong to the quiet zone
          runs.push_back(1);
        } else if (runs.empty()) {
          runs.push_back(1);
        } else {
          ++runs.back();
        }
        prev = dark;
      }
      // The list starts with a bar, so an even count means that it ends in a light run, which is
      // quiet zone.
      if (runs.size() % 2 == 0 && !runs.empty()) runs.pop_back();
      all.push_back(runs);
    }
  }
  ZBarcode_Delete(s);
  return all;
}

// Expects a digit from '0' to '9' and k from 0 to 4; neither is checked. Two of the five elements
// are wide for every digit.
int TwoOfFiveElement(char digit, int k, int wide) {
  // The five elements of each digit, first element first.
  static const char* const kPatterns[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                            "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
  return kPatterns[digit - '0'][k] == 'w' ? wide : 1;
}

// Digits go in pairs, the first in the bars and the second in the spaces between them. With wide
// 3, "12" becomes 3 1, 1 3, 1 1, 1 1, 3 3 between the start's four runs and the stop's three.
std::vector<int> SCodeRuns(const std::string& digits, int wide) {
  std::vector<int> runs = {1, 1, 1, 1};
  std::size_t i = 0;
  for (; i + 1 < digits.size(); i += 2) {
    for (int k = 0; k < 5; ++k) {
      runs.insert(runs.end(), {TwoOfFiveElement(digits[i], k, wide), TwoOfFiveElement(digits[i + 1], k, wide)});
    }
  }
  // An odd last digit has no partner, so its bars are followed by narrow spaces.
  if (i < digits.size()) {
    for (int k = 0; k < 5; ++k) runs.insert(runs.end(), {TwoOfFiveElement(digits[i], k, wide), 1});
  }
  runs.insert(runs.end(), {wide, 1, 1});
  return runs;
}

// Here one digit uses bars and spaces alike: a narrow space parts it from what precedes, then come
// bar, space, bar, space, bar. That is six runs a digit, so the total stays odd and the list ends
// with a bar.
std::vector<int> ChinesePostRuns(const std::string& digits, int wide) {
  std::vector<int> runs = {1, 1, 1};
  for (char d : digits) {
    runs.push_back(1);
    for (int k = 0; k < 5; ++k) runs.push_back(TwoOfFiveElement(d, k, wide));
  }
  runs.insert(runs.end(), {1, wide, 1, 1});
  return runs;
}

// Colours simply alternate from the light ground on, so symbolRuns needs an odd count; with an
// even one the quiet zone behind the symbol would come out dark.
std::vector<ScanElement> MakeLine(const std::vector<int>& symbolRuns, const LineLook& look) {
  std::vector<int> runs = symbolRuns;
  if (look.reverse) runs.assign(symbolRuns.rbegin(), symbolRuns.rend());
  // Ground, a dark speck that bounds the quiet zone, the quiet zone, the symbol, and the same
  // mirrored after it.
  std::vector<int> all = {8, 2, look.quietModules};
  all.insert(all.end(), runs.begin(), runs.end());
  all.insert(all.end(), {look.quietModules, 2, 8});
  // The generator is seeded from the look, so the same look gives the same line again and a
  // failure can be repeated. Noise is drawn once per element.
  std::mt19937 rng(look.seed);
  std::uniform_int_distribution<int> noise(-look.noise, look.noise);
  std::vector<ScanElement> line;
  double x = 0;
  bool dark = false;
  const double mid = (look.dark + look.light) / 2.0;
  for (int r : all) {
    const double w = r * look.moduleWidth;
    // An element narrower than the blur reaches only part of the contrast: 1.5 pixels under a blur
    // of 1.8 get about 0.83 of the way from the middle level to full ink or ground.
    const double reach = look.blur > 0 ? std::min(1.0, w / look.blur) : 1.0;
    const bool inkDark = dark != look.invert;
    double level = inkDark ? mid - (mid - look.dark) * reach : mid + (look.light - mid) * reach;
    level += noise(rng);
    ScanElement e;
    e.bright = !inkDark;
    e.level = static_cast<std::int32_t>(std::lround(level));
    // Both edges are rounded from the running position, not from rounded widths, so errors don't
    // add up and each element begins exactly where the one before ends. The length stays in
    // pixels, without the unit factor.
    e.begin = static_cast<std::int32_t>(std::lround(x * look.unit));
    e.end = static_cast<std::int32_t>(std::lround((x + w) * look.unit));
    e.length = static_cast<std::int32_t>(std::lround(w));
    line.push_back(e);
    x += w;
    dark = !dark;
  }
  return line;
}

// Ink levels, unit and seed keep the values LineLook itself gives them.
LineLook Look(double moduleWidth, double blur, int noise, bool reverse, bool invert, int quietModules) {
  LineLook l;
  l.moduleWidth = moduleWidth;
  l.blur = blur;
  l.noise = noise;
  l.reverse = reverse;
  l.invert = invert;
  l.quietModules = quietModules;
  return l;
}

// Three of these looks have a blur wider than a module, so narrow elements lose contrast. The last
// two are inverted, and a test has to set a polarity that admits them.
std::vector<LineLook> CameraLooks(int quiet) {
  return {Look(2.0, 0, 0, false, false, quiet),  Look(1.5, 1.8, 8, false, false, quiet),
          Look(2.4, 2.5, 12, false, false, quiet), Look(1.8, 2.0, 10, true, false, quiet),
          Look(2.1, 2.0, 10, false, true, quiet),  Look(1.7, 1.5, 6, true, true, quiet)};
}

// The iterator points into the line, which has to outlive it. The position is not checked against
// the line's size.
DEC2DZarn::ArrayIterator<const ScanElement> At(const std::vector<ScanElement>& line, std::size_t at) {
  auto it = DEC2DZarn::ArrayIterator<const ScanElement>::Forward(line.data(), line.data() + line.size() - 1);
  it.current = line.data() + at;
  return it;
}

std::size_t SymbolStart(const std::vector<ScanElement>& line, const LineLook& look) {
  (void)line;
  return look.reverse ? 4 : 3;
}

// The settings refer to fields of this object, so it has to outlive them. High resolution and
// complete codes share the field f and change together.
DEC2DZarn::DecoderDetailSettings Values::Detail() const {
  DEC2DZarn::DecoderDetailSettings d;
  d.barcodeDecodeMode = Ref(&decodeMode);
  d.highResolution = Ref(&f);
  d.quietZone = Ref(&quietZone);
  d.redundancy = Ref(&redundancy);
  d.polarity = Ref(&polarity);
  d.tuning = Ref(&t);
  d.onlyCompleteCodes = Ref(&f);
  return d;
}

std::string Text(const DEC2DZarn::StackInterface<char>& data) { return std::string(data.first, data.Count()); }


// A failed stage returns early with ok false, though polarity, direction and symbol count may
// already be filled in. Small capacities let a test provoke a full store: the seven-digit Korean
// symbol reads with room for 7 bar symbols and is refused with 6.
LineRead ReadLine(const DEC2DZarn::BarSymbolDecoder& decoder, DEC2DZarn::RateForTuningCalculator& tuning,
                  const std::vector<ScanElement>& line, std::size_t at, unsigned barCapacity,
                  unsigned dataCapacity) {
  std::vector<DEC2DZarn::BarSymbol> barStorage(barCapacity);
  std::vector<char> dataStorage(dataCapacity);
  auto bars = DEC2DZarn::StackInterface<DEC2DZarn::BarSymbol>::Over(barStorage.data(), barCapacity);
  auto data = DEC2DZarn::StackInterface<char>::Over(dataStorage.data(), dataCapacity);
  // Callers use one calculator for many reads, so it is initialized anew for each.
  tuning.Initialize(true);
  LineRead r;
  if (!decoder.ExecuteBinarization(At(line, at), bars, r.inverted, r.reversed)) return r;
  r.symbols = bars.Count();
  if (!decoder.CheckCheckDigit(bars, r.reversed)) return r;
  DEC2DZarn::LabelText out{data, 0, 0};
  if (!decoder.Start(bars, r.reversed, out)) return r;
  r.ok = true;
  r.text = Text(data);
  r.symbology = out.symbology;
  r.modifier = out.modifier;
  return r;
}

}  // namespace linetest

namespace linetest {

// The structures are filled by position, so the order of the arguments has to follow the order of
// their members.
Property::Property() {
  p.detail = v.Detail();
  p.code128 = DEC2DZarn::Code128Settings{v.Ref(&readCode128), v.Ref(&v.t), v.Ref(&v.smartQuiet), v.Ref(&code128Length)};
  p.gs1_128 = DEC2DZarn::Gs1_128Settings{v.Ref(&gs1Length)};
  p.codablockF = DEC2DZarn::CodablockFSettings{v.Ref(&readCodablock), v.Ref(&v.anyLength)};
  p.code39 = DEC2DZarn::Code39Settings{v.Ref(&readCode39),         v.Ref(&code39FullAscii),  v.Ref(&code39ItPharm),
                                    v.Ref(&code39CheckDigit),   v.Ref(&code39TransmitCheck), v.Ref(&code39StartStop),
                                    v.Ref(&code39A),            v.Ref(&readTriOptic),     v.Ref(&v.t),
                                    v.Ref(&code39Length),       v.Ref(&v.smartQuiet)};
  p.code93 = DEC2DZarn::Code93Settings{v.Ref(&readCode93), v.Ref(&code93CheckDigit), v.Ref(&v.smartQuiet),
                                    v.Ref(&code93Length)};
  // One table field serves four settings in a row, so they can't be set apart.
  p.codabar = DEC2DZarn::CodabarSettings{v.Ref(&readCodabar),      v.Ref(&codabarMarks),     v.Ref(&codabarCheck),
                                      v.Ref(&codabarTransmitCheck), v.Ref(&codabarSpaces),  v.Ref(&codabarStartStop),
                                      v.Ref(&codabarGapCheck),  v.Ref(&codabarCheckType), v.Ref(&codabarTable),
                                      v.Ref(&codabarTable),     v.Ref(&codabarTable),     v.Ref(&codabarTable),
                                      v.Ref(&v.smartQuiet),     v.Ref(&codabarLength)};
  p.code11 = DEC2DZarn::Code11Settings{v.Ref(&readCode11), v.Ref(&code11Check), v.Ref(&code11Transmit),
                                    v.Ref(&v.smartQuiet), v.Ref(&code11Length)};
  p.ukPlessey = DEC2DZarn::UKPlesseySettings{v.Ref(&readUkPlessey), v.Ref(&ukTransmit), v.Ref(&ukSpaces),
                                          v.Ref(&ukToX),         v.Ref(&v.smartQuiet), v.Ref(&ukLength)};
  p.msiPlessey = DEC2DZarn::MSIPlesseySettings{v.Ref(&readMsi), v.Ref(&msiCheck), v.Ref(&msiTransmit), v.Ref(&v.smartQuiet),
                                            v.Ref(&msiLength)};
  p.telepen = DEC2DZarn::TelepenSettings{v.Ref(&readTelepen), v.Ref(&telepenAscii), v.Ref(&v.smartQuiet),
                                      v.Ref(&telepenLength)};
  p.koreanPostal = DEC2DZarn::KoreanPostalSettings{v.Ref(&readKorean),       v.Ref(&koreanCheck),    v.Ref(&koreanDash),
                                                v.Ref(&koreanUpsideDown), v.Ref(&koreanBackward), v.Ref(&v.smartQuiet)};
  // Some fields are bound more than once: c25Check in two places and c25Transmit in three, so
  // changing one affects several 2 of 5 variants.
  p.twoOfFive = DEC2DZarn::TwoOfFiveSettings{
      v.Ref(&readIndustrial),     v.Ref(&readInterleaved), v.Ref(&readSCode),     v.Ref(&readIata),
      v.Ref(&readMatrix),         v.Ref(&readChinesePost), v.Ref(&i25Check),      v.Ref(&i25Transmit),
      v.Ref(&i25Length),          v.Ref(&i25CheckType),    v.Ref(&v.smartQuiet),  v.Ref(&c25Check),
      v.Ref(&c25Transmit),        v.Ref(&v.smartQuiet),    v.Ref(&v.anyLength),   v.Ref(&c25Check),
      v.Ref(&c25Transmit),        v.Ref(&v.smartQuiet),    v.Ref(&matrixLength),  v.Ref(&iataCheck),
      v.Ref(&c25Transmit),        v.Ref(&v.smartQuiet),    v.Ref(&v.anyLength),   v.Ref(&scodeAsInterleaved),
      v.Ref(&scodeCheck),         v.Ref(&scodeTransmit),   v.Ref(&v.smartQuiet),  v.Ref(&scodeLength),
      v.Ref(&v.smartQuiet)};
  // These five switches share their fields with the settings above, so the two can't disagree.
  p.readSwitches.any[0] = v.Ref(&readCode128);
  p.readSwitches.any[1] = v.Ref(&readCode39);
  p.readSwitches.any[2] = v.Ref(&readCode93);
  p.readSwitches.any[3] = v.Ref(&readCodabar);
  p.readSwitches.any[4] = v.Ref(&readInterleaved);
  for (unsigned i = 5; i < DEC2DZarn::ReadSwitchSettings::kAnyCount; ++i) p.readSwitches.any[i] = v.Ref(&v.f);
}

}  // namespace linetest
