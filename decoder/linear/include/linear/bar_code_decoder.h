// The front of linear decoding: for one candidate region it lays scan lines across the region,
// visits them from the middle outwards, runs the linear decoders on each, confirms a read with the
// re-read check and writes the label.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/pixel_walk.h"
#include "core/value_types.h"
#include "engine/linear_front.h"
#include "linear/codablock_f.h"
#include "linear/composite_line.h"
#include "linear/line_decode_data.h"
#include "linear/linear_decoder_set.h"
#include "linear/settings.h"
#include "linear/multi_line.h"
#include "linear/wpc_addon_extension.h"

namespace DEC2DZarn {

// The band of parallel scan lines laid across a candidate region.
struct BarCodeScanRegion {
  Point p0, p1, p2, p3;  // line 0 runs p0 -> p1, the last line p3 -> p2
  bool manhattan;
  std::int32_t lineStepOffset;
  Vector lineStep;
  std::uint32_t lines;
  std::int32_t sampleShift;
  Region candidate;

  bool Set(const GrayImage& image, const Region& region);
};

// Samples a pixel walk as (position, level): an ordinary walk takes one pixel per main step; a
// 4-connected walk also takes the corner pixel before every side step. Stops when `out` is full.
void SampleLine(const PtrLineSegment& walk, bool manhattan, StackInterface<PickLineElement>& out);
// The same, with each sample's pixel noted in offsets (as many as out holds) as its distance from
// the walk's first pixel.
void SampleLine(const PtrLineSegment& walk, bool manhattan, StackInterface<PickLineElement>& out,
                std::int32_t* offsets);
// The pixel walk of a segment: 4-connected or ordinary.
void SetLineWalk(const GrayImage& image, const LineSegment& segment, bool manhattan, PtrLineSegment& walk);

class LineAndPreBlockDecoder : private AddonLineExtension::ScanBand {
 public:
  static constexpr unsigned kLines = 16;
  // Averaged lines that decode nothing, before any does, after which a field's averaged pass stops.
  static constexpr unsigned kBlindAveragedLines = 6;
  // The cheap check of a field: its middle lines, one of which must read whole with its check (start,
  // characters and stop after their quiet zones). A symbol's middle lines nearly always do; random bars
  // and other print give a decoder's start and a few characters often (UPC/EAN up to eight, Code 128
  // five), a whole line almost never.
  static constexpr unsigned kProbeLines = 2;
  static constexpr unsigned kSamples = 1232;
  // Line index visited at visit v, centre outwards.
  static const int kVisitOrder[kLines];

  LineAndPreBlockDecoder(SharedMemoryDistributor& scratch, const DecoderSettings& property,
                         const LineDecoder& lineDecoder);

  int Start(const GrayImage& image, const BarCodeScanRegion& region, LineDecodeDataChecker& checker,
            DecodedLabel& label, bool stopAtEmptyLine, bool fromSearch);
  // Samples and decodes the line of visit v; true on a read, with the image segment it covers.
  bool Scan(const GrayImage& image, const BarCodeScanRegion& region, bool allDecoders, unsigned visit,
            LineDecodeData& line, LineSegment& segment, bool& averagingHint);
  int Check(const GrayImage& image, const LineDecodeData& line, const LineSegment& segment,
            const BarCodeScanRegion& region, LineDecodeDataChecker& checker, DecodedLabel& label);

  void SetThickness(unsigned cap) { thickness_ = cap; }
  // Off: weak lines still start the second visit (the lines beside DataBar finders), without the
  // averaged lines.
  void SetAveragedLines(bool on) { averagedLines_ = on; }
  // On: each line's DataBar characters are gathered and no decoder reads the line.
  void SetDataBarOnly(bool on) { dataBarOnly_ = on; }
  // Off: no vote across the lines (each line and the DataBar characters gathered over them still read).
  void SetLineVote(bool on) { lineVote_ = on; }
  // Whether the last call laid out averaged lines.
  bool AveragedPass() const { return averagedPass_; }
  // The cheap check: whether a middle line of a field reads (see kProbeLines), or with finders whether
  // they gathered a DataBar finder with a character beside it.
  bool ShowsSymbol(const GrayImage& image, const BarCodeScanRegion& region, bool finders);
  // Whether one of the last call's plain lines read.
  bool Shown() const { return shown_; }
  void SetCodeSearcher(const AbstractCodeSearcher* searcher) { searcher_ = searcher; }
  // 0 nothing pending, 1 a symbol was seen but not confirmed, 2 an accepted read was refused.
  int State() const { return state_; }

 private:
  const DecoderSettings& property_;
  const LineDecoder& lineDecoder_;
  CompositeLineDecoder composite_;
  PickLineElement first_[kSamples];
  PickLineElement second_[kSamples];
  std::int32_t offsets_[kSamples];  // the scan line's pixels from its first, for its neighbours
  LineDecodeData lines_[kLines];
  LineDecodeData averaged_[kLines];
  bool carved_ = false;
  MultiLineDecoder multiLine_;
  MultiLineDecodeData multiLineData_;
  int state_ = 0;
  unsigned thickness_ = 4;
  // Scan regions laid beside DataBar finder patterns, read with plain lines on the shared line.
  static constexpr unsigned kExtraRegions = 16, kFinderRegions = 60;
  bool averagedLines_ = true, averagedPass_ = false, shown_ = false, dataBarOnly_ = false, lineVote_ = true;
  const AbstractCodeSearcher* searcher_ = nullptr;
  LineDecodeData shared_;
  BarCodeScanRegion extra_[kExtraRegions]{};
  unsigned extraNext_[kExtraRegions]{};
  unsigned extraCount_ = 0;
  Region finderStorage_[kFinderRegions]{};
  Region foundStorage_[kExtraRegions]{};
  // Lays scan regions through the regions beside the DataBar finders seen so far; true when any.
  bool AddFinderRegions(const GrayImage& image);
  // Samples a walk and its t - 1 neighbours of the band, averaged, into the first samples (shift:
  // the neighbours' sample offset per two lines); line gets the walk whose pixels the positions name.
  StackInterface<PickLineElement> SampleBand(const BarCodeScanRegion& region, const PtrLineSegment& walk, int t,
                                             int shift, PtrLineSegment& line) override;
  // The scan line of visit v: its segment and the band's thickness; false when it leaves the frame.
  bool LineOf(const GrayImage& image, const BarCodeScanRegion& region, unsigned visit, LineSegment& s,
              int& t) const override;
  // The line read on past its end to reach a UPC/EAN add-on.
  AddonLineExtension addon_;
};

class BarCodeDecoder : public AbstractLinearFrontEnd {
 public:
  static constexpr unsigned kRowRegions = 64;
  BarCodeDecoder(VirtualArray<unsigned char>& scratch, const DecoderSettings& property);
  BarCodeDecoder(const BarCodeDecoder&) = delete;
  virtual ~BarCodeDecoder() = default;
  BarCodeDecoder& operator=(const BarCodeDecoder&) = delete;

  // One candidate region; nonzero when the label holds a read.
  int Start(const GrayImage& image, const Region& region, unsigned thickness, DecodedLabel& label, bool fromSearch);
  int StartPart(const GrayImage& image, const Region& region, unsigned thickness, DecodedLabel& label,
                const LineDecodeData*& accepted, bool fromSearch);
  // The code search's entry (status 1 after a failed call in which a linear symbol was seen).
  int Start(const GrayImage& image, const Region& region, unsigned thickness, DecodedLabel& label) override {
    return Start(image, region, thickness, label, true);
  }
  // The single-line read of one band through the image.
  int StartSingleLine(const GrayImage& image, const Region& band, unsigned thickness, DecodedLabel& label) override {
    return Start(image, band, thickness, label, false);
  }
  // The trigger was pressed: forget the agreement history.
  void OnTriggerDown() override { checker_.Initialize(); }
  std::uint32_t Elements() const override { return lineDecoder_.elements; }
  void SetCodeSearcher(const AbstractCodeSearcher* searcher) override {
    searcher_ = searcher;
    walk_.SetCodeSearcher(searcher);
  }
  bool ShowsSymbol(const GrayImage& image, const Region& region, bool finders) override;

 private:
  SharedMemoryDistributor scratch_;
  const DecoderSettings& property_;
  RateForTuningCalculator tuning_;
  CodablockFDecoder codablock_;
  LinearDecoderSet set_;
  LineDecoder lineDecoder_;
  LineDecodeDataChecker checker_;
  LineAndPreBlockDecoder walk_;
  StackInterface<Region> rowRegions_{};
  bool rowRead_[kRowRegions] = {};  // which regions of the row list read as a row
  const AbstractCodeSearcher* searcher_ = nullptr;
};

}  // namespace DEC2DZarn
