/*
 * Checks the PDF417 row reader, which accepts a start, codewords of one cluster and a stop, and
 * answers a symbology without text. Rows encoded by zint become scan lines with camera-like looks
 * and are read from the symbol's first element. Further tests reach the reader through the decoder
 * set and through the walk over a rendered frame. The last one compares it, candidate by
 * candidate, with a simpler reader written out here. The fixture's `read` byte is the switch
 * behind the settings, so a test turns reading on or off by writing to it.
 */
#include "linear/pdf417_row.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "line_kit.h"
#include "core/decoded_label.h"
#include "linear/bar_code_decoder.h"
#include "linear/linear_decoder_set.h"
#include "pdf417/pdf_character.h"
#include "support/alloc_counter.h"
#include "support/scene.h"

namespace pdf417_row_test {
namespace {

using namespace DEC2DZarn;
using linetest::LineLook;

// Element widths in modules, bar first. The start adds up to 17 and ends with a space; the stop
// adds up to 18, the last being its closing bar.
const std::vector<int> kStart = {8, 1, 1, 1, 1, 1, 1, 3};
const std::vector<int> kStop = {7, 1, 1, 3, 1, 1, 1, 2, 1};

// `group` keeps the address of `read`, not its value, so a later write to `read` changes the
// setting without rebuilding the group.
struct RowFixture : ::testing::Test {
  linetest::Property prop;
  RateForTuningCalculator tuning;
  std::uint8_t read = 1;
  PdfSettings group = [this] {
    PdfSettings g;
    g.pdf417 = SettingRef::Constant(&read);
    return g;
  }();

  // Tries a single candidate, the element where the symbol begins, with a decoder built afresh for
  // each call.
  linetest::LineRead Decode(const std::vector<int>& runs, const LineLook& look) {
    PDF417RowDecoder decoder(prop.p.detail, tuning, group);
    const auto line = linetest::MakeLine(runs, look);
    return linetest::ReadLine(decoder, tuning, line, linetest::SymbolStart(line, look));
  }
};

// Codewords of a row (row indicators included), without the start and stop patterns.
std::vector<int> Codewords(const std::vector<int>& row) {
  // The start has 8 elements and the stop 9. What remains is 8 elements per codeword, so a cut at
  // a multiple of 8 falls between codewords.
  return std::vector<int>(row.begin() + 8, row.end() - 9);
}

// The runs carry no colour, so a part that others follow must have an even number of elements, bar
// first and space last, or the colours after it would swap.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(RowFixture, EveryRowReadsAsACameraSeesIt) {
  const auto looks = linetest::CameraLooks();
  for (const auto& [data, columns] : std::vector<std::pair<std::string, int>>{
           {"PDF417", 2}, {"The row reader finds rows, not data 0123456789", 5}, {std::string(40, 'x'), 9}}) {
    const auto rows = linetest::ZintRowRuns(BARCODE_PDF417, data, columns);
    ASSERT_FALSE(rows.empty());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (const LineLook& look : looks) {
        const auto got = Decode(rows[r], look);
        ASSERT_TRUE(got.ok) << data << " row " << r << " module " << look.moduleWidth << " blur " << look.blur
                            << (look.reverse ? " reversed" : "") << (look.invert ? " inverted" : "");
        EXPECT_EQ(got.symbology, 31u);
        EXPECT_EQ(got.modifier, 0u);
        EXPECT_EQ(got.text, "");
        EXPECT_EQ(got.reversed, look.reverse);
        EXPECT_EQ(got.inverted, look.invert);
        // opening pattern, the codewords after the first (data and right indicator), closing pattern
        EXPECT_EQ(got.symbols, static_cast<unsigned>(columns) + 3);
      }
    }
  }
}

// Only a whole row of one cluster between a start and a stop is a row.
TEST_F(RowFixture, RefusesWhatIsNoWholeRow) {
  const auto rows = linetest::ZintRowRuns(BARCODE_PDF417, "Stacked rows", 4);
  ASSERT_GE(rows.size(), 3u);
  const auto row0 = Codewords(rows[0]), row1 = Codewords(rows[1]);
  // 24 elements are three codewords. With 4 data columns a row has six, so the halves make up a
  // full-length row whose cluster changes in the middle, because adjacent rows use different
  // clusters.
  const std::vector<int> firstHalf(row0.begin(), row0.begin() + 24), secondHalf(row1.begin() + 24, row1.end());
  const std::vector<int> stopOpen(kStop.begin(), kStop.end() - 1);  // without its closing bar
  const struct {
    const char* name;
    std::vector<int> runs;
    bool read;
  } cases[] = {
      {"a whole row", Join({kStart, row0, kStop}), true},
      {"ends inside the row", Join({kStart, firstHalf, {1}}), false},
      {"cluster changes before the stop", Join({kStart, firstHalf, secondHalf, kStop}), false},
      {"two starts", Join({kStart, row0, kStart, {1}}), false},
      {"two stops", Join({stopOpen, row0, kStop}), false},
      {"no codeword", Join({kStart, kStop}), false},
  };
  // Each case is also read from the other end, where the stop comes first.
  for (const auto& c : cases) {
    for (bool reverse : {false, true}) {
      const auto got = Decode(c.runs, linetest::Look(2.0, 0.0, 0, reverse));
      EXPECT_EQ(got.ok, c.read) << c.name << (reverse ? " reversed" : "");
    }
  }
}

// Squeezed into elements of at most six modules, a clean stop passes for a codeword of cluster 3;
// in rows of that cluster it is still the stop that closes the row.
TEST_F(RowFixture, StopTakenForACodewordStillClosesTheRow) {
  const LineLook look = linetest::Look(2.0, 0.0, 0);
  const auto stopLine = linetest::MakeLine(kStop, look);
  auto it = ScanLineIterator::Forward(stopLine.data(), stopLine.data() + stopLine.size() - 1);
  it.current = stopLine.data() + linetest::SymbolStart(stopLine, look);
  PDFPartialScanData word(2);
  ASSERT_TRUE(word.Set(it));
  BarSymbolForPDF s{};
  ASSERT_TRUE(word.CalcBarSymbolForSmaller(false, s));
  // Secures the premise of the test: if the stop no longer passed for cluster 3, the row below
  // would close the ordinary way and prove nothing about the fallback.
  ASSERT_EQ(s.kind, 3u);
  const auto rows = linetest::ZintRowRuns(BARCODE_PDF417, "PDF417", 2);
  ASSERT_GE(rows.size(), 2u);
  const auto got = Decode(rows[1], look);  // a row of cluster 3
  EXPECT_TRUE(got.ok);
  // Opening, two data codewords, right indicator and closing make 5. A count of 6 would mean that
  // the stop had been kept as a codeword as well.
  EXPECT_EQ(got.symbols, 5u);
}

TEST_F(RowFixture, SwitchedOffReadsNothing) {
  const auto rows = linetest::ZintRowRuns(BARCODE_PDF417, "PDF417", 3);
  ASSERT_FALSE(rows.empty());
  read = 0;
  for (const LineLook& look : linetest::CameraLooks()) EXPECT_FALSE(Decode(rows[0], look).ok);
}

// The last decoder of the set's first-half scan order, with no allocation per line.
TEST_F(RowFixture, LastMemberOfTheDecoderSet) {
  prop.p.pdf = group;
  LinearDecoderSet set(prop.p, tuning);
  // Keeps the highest index whose reach is the first half. If there were none, index 0 would
  // remain and the symbology check would have to catch it.
  unsigned last = 0;
  for (unsigned d = 0; d < set.Count(); ++d) {
    if (set.At(d).reach == LinearDecoderSet::Reach::kFirstHalf) last = d;
  }
  const BarSymbolDecoder& decoder = set.Decoder(last);
  EXPECT_EQ(decoder.Symbology(), 31u);
  const auto rows = linetest::ZintRowRuns(BARCODE_PDF417, "PDF417", 3);
  ASSERT_FALSE(rows.empty());
  const LineLook look = linetest::Look(1.7, 1.0, 10, true);
  const auto line = linetest::MakeLine(rows[1], look);
  BarSymbol barStorage[64];
  char text[16];
  auto bars = StackInterface<BarSymbol>::Over(barStorage, 64);
  auto data = StackInterface<char>::Over(text, 16);
  auto it = ScanLineIterator::Forward(line.data(), line.data() + line.size() - 1);
  it.current = line.data() + linetest::SymbolStart(line, look);
  // Both flags start as the opposite of what is expected, so the checks below pass only if the
  // decoder sets them.
  bool inverted = true, reversed = false;
  LabelText out{data, 0, 0};
  // Created after the line, storage and iterator are ready, so that only the decoder's own calls
  // are counted.
  testkit::AllocationCounter counter;
  // The order matters: the first call fills the bars and the direction that the other two take,
  // and a failure skips the rest.
  const bool read = decoder.ExecuteBinarization(it, bars, inverted, reversed) &&
                    decoder.CheckCheckDigit(bars, reversed) && decoder.Start(bars, reversed, out);
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_TRUE(read);
  EXPECT_TRUE(reversed);
  EXPECT_FALSE(inverted);
  EXPECT_EQ(out.symbology, 31u);
  EXPECT_TRUE(data.IsEmpty());
  // Line-order patterns: the stop read backwards opens, the start read backwards closes; both
  // windows begin with a light element.
  ASSERT_EQ(bars.Count(), 6u);
  // With light as 1, the backwards stop without its closing bar has widths 2,1,1,1,3,1,1,7, that
  // is 11010111010000000 or 0x1AE80.
  EXPECT_EQ(bars.first->value, 0x1AE80u);
  // The backwards start has widths 3,1,1,1,1,1,1,8, that is 11101010100000000 or 0x1D500.
  EXPECT_EQ(bars.top->value, 0x1D500u);
}

// The whole walk over a camera frame: a PDF417 candidate answers the row reader's label, which the
// code search takes as the sign to run its stacked-code decoder.
TEST_F(RowFixture, WalkOverAPdf417SceneAnswersTheRowLabel) {
  prop.p.pdf = group;
  std::vector<unsigned char> scratchStorage(7096076);
  VirtualArray<unsigned char> scratch{scratchStorage.data(), static_cast<unsigned>(scratchStorage.size())};
  auto walk = std::make_unique<BarCodeDecoder>(scratch, prop.p);
  auto label = std::make_unique<DecodedLabel>();
  const struct {
    double module, angle, blur, noise;
  } looks[] = {{2.0, 0, 0.6, 8}, {2.2, 30, 0.7, 10}, {1.8, 90, 0.5, 6}, {2.5, 180, 0.8, 12}, {2.0, 270, 0.5, 6}};
  for (const auto& l : looks) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_PDF417;
    o.data = "Stacked rows for the walk";
    o.option_2 = 4;
    o.module = l.module;
    o.angle = l.angle;
    o.blur = l.blur;
    o.noise = l.noise;
    o.quiet_zone = 12;
    testkit::Scene scene = testkit::RenderScene(o);
    const GrayImage image{static_cast<unsigned>(scene.frame.width), static_cast<unsigned>(scene.frame.height),
                          static_cast<unsigned>(scene.frame.width), scene.frame.pixels.data(), nullptr};
    // Widens the candidate beyond both ends of the rows, while its top and bottom stay on the
    // symbol's edges.
    const double margin = 10;
    const testkit::Point c[4] = {scene.ToFrame(-margin, 0), scene.ToFrame(scene.symbol_width + margin, 0),
                                 scene.ToFrame(scene.symbol_width + margin, scene.symbol_height),
                                 scene.ToFrame(-margin, scene.symbol_height)};
    Region candidate;
    for (int i = 0; i < 4; ++i) candidate.corner[i] = Point{static_cast<int>(c[i].x), static_cast<int>(c[i].y)};
    // Must be set again on each pass, since the previous one ended with the switch off. The same
    // walk object is used for both calls, so the switch has to act on a walk already built.
    read = 1;
    ASSERT_NE(walk->Start(image, candidate, 4, *label, true), 0) << "angle " << l.angle;
    EXPECT_EQ(label->identifier.symbology, SYMBOLOGY_PDF417);
    EXPECT_EQ(label->DataLength(), 0u);
    read = 0;
    EXPECT_EQ(walk->Start(image, candidate, 4, *label, true), 0) << "angle " << l.angle;
  }
}

// The row reader as first written, every finder window weighed before it is read: the oracle of the
// reader that leaves unweighed a first window whose widths fit no start or stop when no deletion
// can follow it.
namespace plain {

// A neighbouring window may differ from this one by a factor of 17/19 to 19/17: next to a width of
// 1700, from 1521 to 1900.
unsigned Narrowest(const CommonPartialScanData& w) { return static_cast<unsigned>(w.Width()) * 17u / 19u; }
unsigned Widest(const CommonPartialScanData& w) { return static_cast<unsigned>(w.Width()) * 19u / 17u; }
// The cluster in `kind` is not carried over, so the reader has to keep it separately.
BarSymbol FromPdf(const BarSymbolForPDF& s) { return BarSymbol{s.pattern, s.begin, s.end, s.moduleWidth, s.contrast, 0}; }

// Reads one row from the given element. A refusal may leave bars already pushed and flags already
// set, and the comparison below covers those too.
bool Read(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted, bool& reversed) {
  PDFFinderPartialScanData finder(1), openingWindow(1);
  if (!finder.Set(line)) return false;
  BarSymbolForPDF opening{}, symbol{};
  bool found = false;
  // Noise is deleted until nothing more can go, and each later match replaces the earlier one, so
  // the most cleaned window wins. The `continue` jumps to the loop condition, so a window that
  // does not match still has its noise deleted.
  do {
    BarSymbolForPDF reads[2];
    const unsigned directions = finder.CalcStartStopBarSymbols(reads);
    if (directions == 0) continue;
    // Bit 1 marks the backwards reading, which takes precedence when both directions match.
    const int r = (directions & 2u) != 0 ? 1 : 0;
    openingWindow = finder;
    opening = reads[r];
    reversed = r != 0;
    // A dark-on-light symbol begins with a dark element when read forwards and a light one when
    // read backwards; the opposite brightness means inverted.
    inverted = finder.elements[0].bright != reversed;
    found = true;
  } while (finder.DeleteNoise());
  if (!found || !bars.Push(FromPdf(opening))) return false;
  PDFPartialScanData word(2), last(2);
  // The first codeword after the opening only fixes the cluster and is not pushed, which is why a
  // row's bar count leaves out one indicator.
  if (!word.SetNextRunLengthData(openingWindow, Narrowest(openingWindow), Widest(openingWindow)) ||
      !word.CalcBarSymbolForSmaller(reversed, symbol)) {
    return false;
  }
  const std::uint32_t cluster = symbol.kind;
  for (;;) {
    // `word` is overwritten even when the next window fails, so the last good codeword is kept
    // here for the search for the closing pattern.
    last = word;
    if (!word.SetNextRunLengthData(Narrowest(last), Widest(last)) || !word.CalcBarSymbolForSmaller(reversed, symbol) ||
        symbol.kind != cluster) {
      break;
    }
    if (!bars.Push(FromPdf(symbol))) return false;
  }
  // The closing pattern must differ from the opening one; that refuses two starts or two stops.
  if (finder.SetNextRunLengthData(last, Narrowest(last), Widest(last)) &&
      finder.CalcStartStopBarSymbol(reversed, symbol) && symbol.pattern != opening.pattern) {
    return bars.Push(FromPdf(symbol));
  }
  // Fallback for a stop that was taken as a codeword: the last window is read again as a start or
  // stop and replaces the bar pushed for it. With the opening alone in the list there is no such
  // bar to replace.
  if (bars.Count() < 2) return false;
  const PDFFinderPartialScanData closing(last);
  if (!closing.CalcStartStopBarSymbol(reversed, symbol) || symbol.pattern == opening.pattern) return false;
  bars.Pop();
  return bars.Push(FromPdf(symbol));
}

}  // namespace plain

// Every element of camera-like row lines (rows alone, rows joined, rows cut short) and of random
// lines as a start candidate: the same answer, bars, direction and polarity as the plain reader.
TEST_F(RowFixture, ReadsEveryCandidateAsThePlainReader) {
  PDF417RowDecoder decoder(prop.p.detail, tuning, group);
  std::vector<std::vector<DEC2DZarn::ScanElement>> lines;
  const auto rows = linetest::ZintRowRuns(BARCODE_PDF417, "Every candidate of a row 0123456789", 4);
  ASSERT_GE(rows.size(), 2u);
  for (const LineLook& look : linetest::CameraLooks()) {
    lines.push_back(linetest::MakeLine(rows[0], look));
    lines.push_back(linetest::MakeLine(Join({rows[1], rows[0]}), look));
    // Cuts off the 9 stop elements and 3 more, so the line ends inside the last codeword.
    lines.push_back(linetest::MakeLine(std::vector<int>(rows[1].begin(), rows[1].end() - 12), look));
    // Faint specks splitting the wide elements: the start reads only once its noise is deleted.
    for (int every : {1, 3}) {
      const auto clean = linetest::MakeLine(rows[0], look);
      std::vector<DEC2DZarn::ScanElement> specked;
      int wide = 0;
      for (const DEC2DZarn::ScanElement& e : clean) {
        // `wide` advances only for elements of at least 64 units, so `every` counts wide elements:
        // 1 splits each of them, 3 one in three.
        if (e.end - e.begin < 64 || wide++ % every != 0) {
          specked.push_back(e);
          continue;
        }
        const std::int32_t mid = (e.begin + e.end) / 2, faint = e.bright ? e.level - 90 : e.level + 90;
        specked.push_back(DEC2DZarn::ScanElement{e.bright, e.level, e.begin, mid - 6, e.length / 2});
        // The speck has the opposite colour, so light and dark still alternate, but its level is
        // only 90 away from the element around it.
        specked.push_back(DEC2DZarn::ScanElement{!e.bright, faint, mid - 6, mid + 6, 1});
        specked.push_back(DEC2DZarn::ScanElement{e.bright, e.level, mid + 6, e.end, e.length - e.length / 2});
      }
      lines.push_back(specked);
    }
  }
  // A fixed seed gives the same lines on every run, so a failing line number can be reproduced.
  std::mt19937 rng(83);
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<DEC2DZarn::ScanElement> line;
    bool bright = rng() % 2 == 0;
    std::int32_t x = 0;
    // Percentage of elements pulled halfway towards level 500, for example 700 to 600 or 100 to
    // 300; every third trial has none.
    const int weak = trial % 3 == 0 ? 0 : 40;
    for (int i = 0, n = 4 + static_cast<int>(rng() % 80); i < n; ++i) {
      const std::int32_t width = 16 * (1 + static_cast<std::int32_t>(rng() % (trial % 2 == 0 ? 6 : 20)));
      std::int32_t level = bright ? 700 + static_cast<std::int32_t>(rng() % 200) : 100 + static_cast<std::int32_t>(rng() % 200);
      if (static_cast<int>(rng() % 100) < weak) level = (level + 500) / 2;
      line.push_back(DEC2DZarn::ScanElement{bright, level, x, x + width, width / 16});
      x += width;
      bright = !bright;
    }
    lines.push_back(line);
  }
  BarSymbol fastStore[64], plainStore[64];
  int reads = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    for (std::size_t at = 0; at < lines[l].size(); ++at) {
      const auto it = linetest::At(lines[l], at);
      auto fast = StackInterface<BarSymbol>::Over(fastStore, 64), slow = StackInterface<BarSymbol>::Over(plainStore, 64);
      bool fi = false, fr = false, pi = false, pr = false;
      const bool a = decoder.ExecuteBinarization(it, fast, fi, fr);
      const bool b = plain::Read(it, slow, pi, pr);
      const std::string where = "line " + std::to_string(l) + " at " + std::to_string(at);
      ASSERT_EQ(a, b) << where;
      // Flags and bar count are compared on refusals too, so both readers must leave the same
      // traces when they give up.
      ASSERT_EQ(fi, pi) << where;
      ASSERT_EQ(fr, pr) << where;
      ASSERT_EQ(fast.Count(), slow.Count()) << where;
      for (unsigned k = 0; k < fast.Count(); ++k) {
        const BarSymbol &x = fast.first[k], &y = slow.first[k];
        ASSERT_TRUE(x.value == y.value && x.begin == y.begin && x.end == y.end && x.moduleWidth == y.moduleWidth &&
                    x.contrast == y.contrast && x.flag == y.flag)
            << where << " bar " << k;
      }
      reads += a;
    }
  }
  // Two readers that refused everything would also agree, so a minimum of successful reads is
  // required.
  EXPECT_GT(reads, 10);  // rows do read
}

}  // namespace
}  // namespace pdf417_row_test
