// The postal converters on arbitrary bar-state strings, and the pipeline's run check and bar
// tracking on arbitrary runs and pictures. Byte 0 picks the entry; the next bytes set the settings.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "postal/australia_post_converter.h"
#include "postal/bar_height_converter.h"
#include "postal/common_postal_decoder.h"
#include "postal/fish_bone_tracking.h"
#include "postal/intelligent_mail_converter.h"
#include "postal/japan_post_converter.h"
#include "postal/mailmark_converter.h"
#include "postal/postnet_converter.h"
#include "postal/rm4scc_converter.h"

namespace {

using namespace DEC2DZarn;

// Each setting is bound to the address of a field here, so writing a field between runs changes
// what the setting refers to without rebuilding a converter. The object has to stay at one address
// for as long as the settings are in use.
struct Settings {
  std::uint8_t read = 1, check = 0, redundant = 0, raw = 0;
  std::int32_t character = 0, style = 0, format = 0;
  PostalConverterSettings s;
  Settings() {
    s.read = PostalSetting::Constant(&read);
    s.transmitCheckDigit = PostalSetting::Constant(&check);
    s.delimiterCharacter = PostalSetting::Constant(&character);
    s.delimiterStyle = PostalSetting::Constant(&style);
    s.transmitRedundantSymbol = PostalSetting::Constant(&redundant);
    s.transmitRawData = PostalSetting::Constant(&raw);
    s.outputFormat = PostalSetting::Constant(&format);
  }
};

// The member order matters: settings is declared first because the converters are constructed from
// settings.s. The table all points at sibling members, so a copy's table would still point into
// the original.
struct Converters {
  Settings settings;
  USPostnetConverter postnet{settings.s};
  USPlanetConverter planet{settings.s};
  JapanesePostConverter japan{settings.s};
  NetherlandPostKIXCodeConverter kix{settings.s};
  AustralianPostalConverter australia{settings.s};
  UKPostalConverter uk{settings.s};
  USIntelligentMailConverter imb{settings.s};
  Mailmark4StateConverter mailmark{settings.s};
  PostalConverter* all[8] = {&postnet, &planet, &japan, &kix, &australia, &uk, &imb, &mailmark};
};

// One set serves all inputs, so each run must overwrite the settings it varies; read is left at 1.
Converters& Shared() {
  static Converters* c = new Converters;  // built once, like the decoder's
  return *c;
}

// Applied only after a non-zero answer. The text must hold 1 to 100 bytes, so accepting a string
// without writing text also fails.
void CheckLabel(const DecodedLabel& label) {
  const int s = label.identifier.symbology;
  FUZZ_CHECK(s >= SYMBOLOGY_JAPAN_POST && s <= SYMBOLOGY_INTELLIGENT_MAIL, "accepted label without a postal identifier");
  FUZZ_CHECK(label.DataLength() > 0 && label.DataLength() <= 100, "accepted label of " + std::to_string(label.DataLength()) + " bytes");
}

// Bytes 1 to 3 hold settings and the bars start at byte 4. An input of exactly four bytes is a
// valid case: the empty bar string.
void RunConverters(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return;
  Converters& c = Shared();
  // Byte 1 is a set of flags. For example 0x15 turns on check and raw, leaves redundant and style
  // at 0, and through bit 4 passes the bar bytes unmasked.
  c.settings.check = data[1] & 1, c.settings.redundant = (data[1] >> 1) & 1, c.settings.raw = (data[1] >> 2) & 1;
  c.settings.style = (data[1] >> 3) & 1;
  c.settings.character = data[2] % 4;
  c.settings.format = data[3] % 4;
  const bool raw = (data[1] >> 4) & 1;  // bar values as given, beyond the four states
  const std::size_t n = size - 4 > 100 ? 100 : size - 4;
  char states[100], rotated[100];
  for (std::size_t i = 0; i < n; ++i) states[i] = static_cast<char>(raw ? data[4 + i] : data[4 + i] & 3);
  auto s = StackInterface<char>::Over(states, 100);
  auto r = StackInterface<char>::Over(rotated, 100);
  // The array is already filled, so top is set directly instead of pushing. It points at the last
  // element, not past it: three bars give first + 2, and an empty string needs the slot before
  // first.
  s.top = n == 0 ? SlotBefore(s.first) : s.first + n - 1;
  // This has to come before the loop, since the four-state converters take the string and its
  // rotation together.
  FUZZ_CHECK(RotateFourState(s, &r), "rotation refused a string that fits");
  for (PostalConverter* converter : c.all) {
    DecodedLabel label, again;
    bool used = false, usedAgain = false;
    int answer = 0, answerAgain = 0;
    // Four-state converters receive both orientations at once and report through used. The others
    // take a direction flag and a string of their own, masked to one bit per bar unless raw values
    // are wanted.
    if (converter->IsFourState()) {
      answer = converter->Start(s, r, &used, &label);
      // The second call repeats the same input into a fresh label, so state left behind by the
      // first call shows up as a different answer.
      answerAgain = converter->Start(s, r, &usedAgain, &again);
    } else {
      const bool reverse = (data[1] >> 5) & 1;
      char two[100];
      for (std::size_t i = 0; i < n; ++i) two[i] = static_cast<char>(raw ? data[4 + i] : data[4 + i] & 1);
      auto t = StackInterface<char>::Over(two, 100);
      t.top = n == 0 ? SlotBefore(t.first) : t.first + n - 1;
      answer = converter->Start(reverse, t, &label);
      answerAgain = converter->Start(reverse, t, &again);
    }
    FUZZ_CHECK(answer == answerAgain && used == usedAgain, "converter answered differently on the same string");
    if (answer == 0) continue;
    CheckLabel(label);
    FUZZ_CHECK(label.DataLength() == again.DataLength() &&
                   std::memcmp(label.data, again.data, label.DataLength()) == 0,
               "converter wrote different texts for the same string");
  }
}

// Runs of a scan line: each three bytes give a width, a level and (low bit) bright or dark.
void RunRegularIntervals(const std::uint8_t* data, std::size_t size) {
  // Byte 0 is reused as an argument further down, bytes 1 and 2 set the start and the options, and
  // runs begin at byte 3. A trailing group of fewer than three bytes is dropped.
  if (size < 3) return;
  static std::vector<ScanElement> storage(300);
  auto scan = StackInterface<ScanElement>::Over(storage.data(), 300);
  std::int32_t at = 0;
  bool bright = true;
  for (std::size_t i = 3; i + 2 < size && !scan.IsFull(); i += 3) {
    const std::int32_t w = data[i] * 4, level = data[i + 1] * 4;
    // Brightness flips after every push, so a clear low bit keeps the runs alternating, while a
    // set bit undoes the flip and gives two neighbouring runs of the same brightness.
    bright = (data[i + 2] & 1) ? !bright : bright;
    scan.Push(ScanElement{bright, level, at, at + w, w});
    at += w;
    bright = !bright;
  }
  if (scan.IsEmpty()) return;
  const unsigned start = data[1] % scan.Count();
  CommonPostalDecoder d;
  auto out = std::unique_ptr<CommonPostalDecoderOutputData>(new CommonPostalDecoderOutputData());
  // The stack is told of 100 slots only; the 101st holds a marker that must survive the call.
  unsigned positions[101];
  positions[100] = 0xDEADBEEF;
  auto pos = StackInterface<unsigned>::Over(positions, 100);
  // The count is taken beforehand because the check receives the scan itself and may shorten it by
  // merging runs.
  const unsigned before = scan.Count();
  const RegularIntervalInputData none{false, RegularIntervalState::Initial(), 0};
  GrayImage image{};
  PtrLineSegment line{};
  // Several options come from overlapping bits of byte 2. For 0x2B the flag is 1, the next two
  // numbers are 2 + 3 = 5 and 5 % 4 = 1, and bit 5 gives 1.
  const bool ok = d.CheckRegularIntervals(image, line, CommonPostalDecoder::Elements{scan.first, scan.top, scan.first + start, 1},
                                          data[2] & 1, 2 + data[2] % 8, (data[2] >> 3) % 4, 0, 85, 21, (data[2] >> 5) & 1,
                                          true, none, out.get(), &scan, &pos);
  // Runs may only disappear two at a time: 9 may become 7, but not 8.
  FUZZ_CHECK(scan.Count() <= before && (before - scan.Count()) % 2 == 0, "merging grew the runs or split a pair");
  FUZZ_CHECK(positions[100] == 0xDEADBEEF, "positions written past their capacity");
  if (ok) FUZZ_CHECK(out->barCount > 0 && out->lastBar < before, "accepted run out of the elements");
  PatternInfoForPostalDecoder info{};
  d.GetPatternInfo(CommonPostalDecoder::Elements{scan.first, scan.top, scan.first, 1}, &info, data[0]);
  // start was chosen from the count before merging, so it is reduced again: start 8 with 7 runs
  // left becomes 1.
  d.CheckEndMarginCarefully(data[1], 300, 600, CommonPostalDecoder::Elements{scan.first, scan.top, scan.first + start % scan.Count(), 1});
}

// A small picture (width and height from the first bytes) tracked from a point in it.
void RunFishBone(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return;
  const unsigned w = 1 + data[1] % 32, h = 1 + data[2] % 32;
  std::vector<std::uint16_t> pixels(w * h);
  // Pixels the input does not reach are filled with 900, so a short input still gives a full
  // picture.
  for (unsigned i = 0; i < w * h; ++i) pixels[i] = (8 + i < size) ? static_cast<std::uint16_t>(data[8 + i] * 4) : 900;
  GrayImage image{w, h, w, pixels.data(), nullptr};
  PostalSequentialProcess process;
  FishBoneTracking fish(process);
  Vector main{}, sides[2]{};
  // The direction bytes are read as signed, so the vector can point any way and can also have zero
  // length.
  fish.CalcStepVector(LineSegment{{0, 0}, {static_cast<std::int8_t>(data[3]), static_cast<std::int8_t>(data[4])}}, &main,
                      &sides[0], &sides[1]);
  Point storage[200];
  auto points = StackInterface<Point>::Over(storage, 200);
  Point max{}, min{};
  // The modulo keeps the start inside the picture. One byte reaches only the first 256 pixels,
  // which is the top eight rows of a 32 x 32 picture.
  fish.Enter(image, PtrPoint{pixels.data() + (data[5] % (w * h))}, data[6] % 12, 400, main, sides, &points, &max, &min);
  for (const Point* p = points.first + 1; p <= points.top; ++p) {
    FUZZ_CHECK(p->x >= 0 && p->y >= 0 && p->x < static_cast<int>(w) && p->y < static_cast<int>(h), "contour point outside the picture");
  }
}

// Bar measurement: sample lines anywhere (also beyond the picture) across arbitrary runs, and the
// state decisions on arbitrary heights and lengths.
void RunBarMeasurement(const std::uint8_t* data, std::size_t size) {
  // Bytes up to 23 are read directly below, hence the minimum. Later per-run and per-bar reads
  // wrap around the input size instead.
  if (size < 24) return;
  const unsigned w = 8 + data[1] % 56, h = 8 + data[2] % 56;
  std::vector<std::uint16_t> pixels(w * h);
  for (unsigned i = 0; i < w * h; ++i) pixels[i] = size > 24 ? static_cast<std::uint16_t>(data[24 + i % (size - 24)] * 4) : 900;
  GrayImage image{w, h, w, pixels.data(), nullptr};
  static std::uint8_t on = 1;
  static PostalSettings settings;
  settings.intelligentMail.read = PostalSetting::Constant(&on);
  PostalSequentialProcess process;
  PostalPropertys propertys(settings);
  PostalBarAnalyzer analyzer(process, propertys);
  BarHeightConverter converter(process, analyzer, propertys);
  static std::vector<ScanElement> elementStorage(64);
  auto elements = StackInterface<ScanElement>::Over(elementStorage.data(), 64);
  std::int32_t at = 0;
  // Between 3 and 42 runs, which fits the 64 slots and leaves at least one bar with a run on both
  // sides.
  const unsigned runs = 3 + data[3] % 40;
  for (unsigned i = 0; i < runs; ++i) {
    const std::int32_t width = 1 + data[(4 + i) % size] * 8;
    elements.Push(ScanElement{i % 2 == 0, static_cast<std::int32_t>(data[(5 + i) % size] * 4), at, at + width, 1});
    at += width;
  }
  static CommonPostalDecoderOutputData bars;
  bars.firstBar = 1;
  // Bars sit at odd indices, and the last must be an odd index below runs. Ten runs give 9 and
  // five bars; seven runs give 7, which is out of range and drops to 5, for three bars.
  bars.lastBar = (runs - 1) | 1;
  if (bars.lastBar >= runs) bars.lastBar -= 2;
  bars.barCount = (bars.lastBar - bars.firstBar) / 2 + 1;
  unsigned positionStorage[100];
  auto positions = StackInterface<unsigned>::Over(positionStorage, 100);
  for (unsigned i = 0; i <= bars.barCount && i < 100; ++i) positions.Push(static_cast<unsigned>(data[(6 + i) % size]) * 64 * i);
  // Coordinates span -64 to 191 while the picture is at most 63 on a side, so sample lines can lie
  // partly or wholly outside it.
  const auto point = [&](unsigned k) {
    return Point{static_cast<int>(data[k]) - 64, static_cast<int>(data[k + 1]) - 64};
  };
  // Both lines of a pair share their starting point and differ only in where they end.
  const LineSegment firstPair[2] = {{point(8), point(10)}, {point(8), point(12)}};
  const LineSegment secondPair[2] = {{point(14), point(16)}, {point(14), point(18)}};
  const unsigned first[2] = {data[20] % 16u, data[21] % 16u}, second[2] = {data[22] % 16u, data[23] % 16u};
  PostalDumbbellData stretch;
  stretch.barLevel = data[4] * 4, stretch.spaceLevel = data[5] * 4;
  stretch.orientationFlag = data[6] & 1, stretch.sideFlag = data[7] & 1;
  static std::vector<PickLineElement> a(PickLineToolSet::kCapacity), b(PickLineToolSet::kCapacity);
  PickLineToolSet tools(a.data(), b.data());
  unsigned counters[2][BarHeightConverter::kMaxBars];
  converter.CalcBarHeight(image, data[1] & 1, 6, first, second, stretch, bars, firstPair, secondPair,
                          ArrayIterator<const ScanElement>{elements.first, elements.top, elements.first, 1}, positions,
                          &tools, counters);
  FUZZ_CHECK(tools.pick.Count() <= PickLineToolSet::kCapacity, "pick stack overfilled");
  static PostalDecodeData* decode = new PostalDecodeData();
  const unsigned n = bars.barCount;
  // The counts are cut to 0 to 6, matching the 6 passed to the conversion below.
  for (unsigned side = 0; side < 2; ++side)
    for (unsigned i = 0; i < n; ++i) counters[side][i] %= 7;
  converter.ConvertBarHightToStateValue(data[2] & 1, stretch, 6, counters[0], counters[1], n, decode);
  int top[100], bottom[100], total[100], widths[100];
  for (unsigned i = 0; i < n; ++i) {
    top[i] = data[(8 + i) % size], bottom[i] = data[(9 + 2 * i) % size], total[i] = top[i] + bottom[i];
    widths[i] = data[(10 + 3 * i) % size] % 8;
  }
  converter.ConvertBarLengthToStateValue(data[3] & 1, top, bottom, total, 10, widths, n, decode);
  // Bit 3 of byte 0 does not affect the choice of entry: 3 and 11 both lead here, but 11 empties
  // the states first, so the combining step also meets an empty string.
  if (data[0] & 8) decode->states.Clear();
  converter.CombineStateValueData(n, stretch, data[7] % 4, decode);
  FUZZ_CHECK(decode->states.Count() <= PostalDecodeData::kStates, "state string overfilled");
}

}  // namespace

// Each entry gets the whole input, so its byte offsets count from the selector byte, and each
// checks its own minimum size. The empty input is turned away first because byte 0 is read here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 4) {
    case 0: RunConverters(data, size); break;
    case 1: RunRegularIntervals(data, size); break;
    case 2: RunFishBone(data, size); break;
    default: RunBarMeasurement(data, size); break;
  }
  return 0;
}
