// Test doubles for the decoder slots: they record what they are offered and answer as told.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/decoded_label.h"
#include "engine/code_searcher.h"
#include "engine/linear_front.h"
#include "fake_settings.h"

namespace enginetest {

using namespace DEC2DZarn;

// Writes a label with the given symbology and text at the offered region.
inline void WriteLabel(DecodedLabel& label, tagSymbology symbology, const std::string& text, const Region& region) {
  label.Reset();
  label.SetIdentifier(CommonSymbologyIdentifier(symbology));
  label.Append(text.data(), static_cast<unsigned>(text.size()));
  label.region = region;
}

struct LinearDouble : AbstractLinearFrontEnd {
  std::vector<Region> offered;
  std::vector<Region> singleLine;
  std::vector<int> rings;  // the block ring of each offer
  int answer = 0;
  std::string text = "LINEAR";
  std::vector<bool> averagedAllowed;  // the averaged-lines switch at each offer
  bool readsAveraged = false;         // each offer reports averaged lines read
  std::vector<bool> dataBarOnlyAt;    // the DataBar-only switch at each offer
  std::vector<bool> lineVoteAt;       // the vote-across-lines switch at each offer
  std::vector<bool> postalOnlyAt;     // the postal-only switch at each offer
  int seen = 0;                       // where not 0: the status each offer that reads nothing reports
  bool shows = false;                 // the cheap check's answer, and what each offer reports as shown
  int checks = 0;                     // cheap checks asked
  // The label's corners a line across the offered region, top middle to bottom middle and this many
  // pixels beyond (a stacked row pair read as bars), where not negative.
  int lineLabelBeyond = -1;
  int Start(const GrayImage&, const Region& region, unsigned, DecodedLabel& label) override {
    offered.push_back(region);
    averagedAllowed.push_back(averagedLines);
    averagedPass = readsAveraged && averagedLines;
    dataBarOnlyAt.push_back(dataBarOnly);
    lineVoteAt.push_back(lineVote);
    postalOnlyAt.push_back(postalOnly);
    shown = shows;
    if (seen != 0) status = answer != 0 ? 0 : seen;
    if (searcher != nullptr) rings.push_back(static_cast<const CodeSearcher*>(searcher)->blockRingIndex);
    if (answer != 0) WriteLabel(label, SYMBOLOGY_CODE128, text, region);
    if (answer != 0 && lineLabelBeyond >= 0) {
      const Point top{(region.corner[0].x + region.corner[1].x) / 2, (region.corner[0].y + region.corner[1].y) / 2};
      const Point bottom{(region.corner[3].x + region.corner[2].x) / 2,
                         (region.corner[3].y + region.corner[2].y) / 2 + lineLabelBeyond};
      label.region = Region{{top, top, bottom, bottom}};
    }
    return answer;
  }
  int StartSingleLine(const GrayImage&, const Region& band, unsigned, DecodedLabel& label) override {
    singleLine.push_back(band);
    if (answer != 0) WriteLabel(label, SYMBOLOGY_CODE128, text, band);
    return answer;
  }
  bool ShowsSymbol(const GrayImage&, const Region&, bool) override {
    ++checks;
    return shows;
  }
  void OnTriggerDown() override { ++triggers; }
  void SetCodeSearcher(const AbstractCodeSearcher* s) override { searcher = s; }
  int triggers = 0;
  const AbstractCodeSearcher* searcher = nullptr;
};

// The order in which the doubles were called, one letter per call.
inline std::string& CallLog() {
  static std::string log;
  return log;
}

struct RegionDouble : AbstractRegionDecoder {
  std::vector<Region> offered;
  char letter = 'R';
  bool answer = false;
  bool preCheck = false;
  tagSymbology symbology = SYMBOLOGY_QR;
  bool Start(const GrayImage&, const Region& region, DecodedLabel& label) override {
    offered.push_back(region);
    CallLog() += letter;
    if (answer) WriteLabel(label, symbology, "REGION", region);
    return answer;
  }
  bool CanPreCheckCentralReading() const override { return preCheck; }
};

struct LPatternDouble : AbstractLPatternDecoder {
  struct Offer {
    LineSegment second, first;
    bool flag;
  };
  std::vector<Offer> offered;
  bool answer = false;
  bool Start(const GrayImage&, const LineSegment& second, const LineSegment& first, bool flag,
             DecodedLabel& label) override {
    offered.push_back(Offer{second, first, flag});
    if (answer) WriteLabel(label, SYMBOLOGY_DATA_MATRIX, "DM", Region{{first.start, first.end, second.end, second.end}});
    return answer;
  }
  bool CanPreCheckCentralReading() const override { return true; }
};

struct MatrixDouble : AbstractMatrixCodeDecoder {
  std::vector<LineSegment> lines;
  int images = 0;
  void OnNewImage(const GrayImage&) override { ++images; }
  bool Start(const GrayImage&, const LineSegment& line, DecodedLabel&) override {
    lines.push_back(line);
    CallLog() += 'M';
    return false;
  }
};

struct StackDouble : AbstractStackCodeDecoder {
  std::vector<Region> offered;
  int seen = 0;  // the status each offer reports: 1 = a symbol seen and not decoded
  int Start(const GrayImage&, const Region& region, DecodedLabel&) override {
    offered.push_back(region);
    status = seen;
    return 0;
  }
};

struct DotDouble : AbstractDotDecoder {
  int offered = 0;
  bool Start(const GrayImage&, const Dot&, DecodedLabel&) override {
    ++offered;
    return false;
  }
};

// An attached OCR G2 string searcher that reads nothing.
struct NoStrings : StringSearcher {
  void Initialize() override {}
  bool Start(int, const GrayImage&, const EdgeTracer&, bool, bool, unsigned, DecodedLabel&) const override {
    return false;
  }
};

// The region decoders in the handle's order and with its kinds: two on regions (QR, Aztec), one on Ls
// (Data Matrix), one on scan lines (Han Xin, MaxiCode), one on dots (DotCode); a null one is left out.
inline RegionDecoders HandleOrder(AbstractRegionDecoder* qr, AbstractRegionDecoder* aztec,
                                  AbstractLPatternDecoder* lPattern, AbstractMatrixCodeDecoder* lines,
                                  AbstractDotDecoder* dot) {
  RegionDecoders r;
  if (qr != nullptr) r.Add(RegionDecoder::OnRegion(KindsOf({SYMBOLOGY_QR, SYMBOLOGY_MICRO_QR}), qr));
  if (aztec != nullptr) r.Add(RegionDecoder::OnRegion(KindsOf({SYMBOLOGY_AZTEC}), aztec));
  if (lPattern != nullptr) r.Add(RegionDecoder::OnL(KindsOf({SYMBOLOGY_DATA_MATRIX}), lPattern));
  if (lines != nullptr) {
    r.Add(RegionDecoder::OnScanLine(KindsOf({SYMBOLOGY_CHINESE_SENSIBLE, SYMBOLOGY_MAXICODE}), lines));
  }
  if (dot != nullptr) r.Add(RegionDecoder::OnDot(KindsOf({SYMBOLOGY_DOTCODE}), dot));
  return r;
}

// Every slot filled with a recording double that reads nothing.
struct AbsentDecodersForTest {
  LinearDouble bar;
  StackDouble stack;
  MatrixDouble matrix;
  LPatternDouble lPattern;
  RegionDouble region1, region2;
  struct Composite : AbstractCompositeCodeDecoder {
    bool Start(const GrayImage&, DecodedLabel&) override { return true; }
  } composite;
  DotDouble dot;
  RegionDecoders regions = HandleOrder(&region1, &region2, &lPattern, &matrix, &dot);
  SearcherDecoders Slots() { return SearcherDecoders{&bar, &stack, &composite, &regions}; }
};

// A code searcher over recording doubles, with its own settings and option.
struct SearcherFixture {
  FakeSettings settings;
  tagDecodeOption option{};
  Formatter formatter{};
  DecodedLabel label;
  LinearDouble bar;
  StackDouble stack;
  MatrixDouble matrix;
  LPatternDouble lPattern;
  RegionDouble qr, aztec;
  DotDouble dot;
  struct Composite : AbstractCompositeCodeDecoder {
    bool Start(const GrayImage&, DecodedLabel&) override { return true; }
  } composite;
  RegionDecoders regions = HandleOrder(&qr, &aztec, &lPattern, &matrix, &dot);
  std::unique_ptr<CodeSearcher> searcher;
  SearcherFixture() {
    formatter.settings = &settings;
    option.windowValid = true;
    option.window = Rectangle{220, 215, 420, 265};
    searcher = std::make_unique<CodeSearcher>(
        option, settings, formatter, label,
        SearcherDecoders{&bar, &stack, &composite, &regions});
  }
  void Init(unsigned width = 640, unsigned height = 480) {
    searcher->Initialize(GrayImage{width, height, width, nullptr, nullptr}, 1);
  }
};

}  // namespace enginetest
