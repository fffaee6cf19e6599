// The stacked-code decoder: a PDF417 symbol inside a candidate region of the code search, read
// along parallel scan lines. Each line finds the start pattern, reads its codewords slot by slot
// and places them by the row indicator and the cluster sequence; the votes of all lines make the
// codeword matrix, which is corrected and converted into the label.
#pragma once

#include <cstdint>

#include "core/decoded_label.h"
#include "core/decoder_settings.h"
#include "core/value_types.h"
#include "engine/decoder_interfaces.h"
#include "engine/linear_front.h"
#include "pdf417/bitstream_convert.h"
#include "pdf417/pdf_error_detection.h"
#include "pdf417/pdf_line_edges.h"
#include "pdf417/pdf_pipeline.h"

namespace DEC2DZarn {

// One codeword read on a line: 8 element widths in 1/256 sample units.
struct PdfCodewordReading {
  std::uint16_t value;
  std::uint8_t cluster;  // 0, 3 or 6
  bool ok;
};

class PDFDecoder : public AbstractStackCodeDecoder, public PerImageState {
 public:
  static constexpr unsigned kMaxSamples = kPdfMaxLineSamples;
  static constexpr unsigned kMaxRows = 90;
  static constexpr unsigned kMaxSlots = 32;  // left indicator, 30 data columns, right indicator
  static constexpr unsigned kMaxCodewords = 928;

  // The image pipeline carves its work tables from the scratch area (see PDFImagePipeline), the
  // line reader its samples, edges, votes and point lists after them; the line reader keeps
  // nothing there between calls. Without its share of the scratch area the line reader reads
  // nothing.
  PDFDecoder(SharedMemoryDistributor scratch, const PdfSettings* settings);
  int Start(const GrayImage& image, const Region& region, DecodedLabel& label) override;
  // The composite follow-up: a PDF417 or MicroPDF417 structure (CC-A, CC-B, CC-C) whose rows run
  // along the line, read whatever the read and length settings say.
  bool Start(const GrayImage& image, const LineSegment& line, bool inverted, DecodedLabel& label);

  // Reads eight element widths as one codeword (bar growth tolerated through edge-to-edge sums).
  static PdfCodewordReading ReadCodeword(const std::int32_t (&widths)[8]);
  // Reads six element widths as a MicroPDF417 row address pattern (address, or a centre pattern above 52).
  static bool ReadRapWidths(const std::int32_t (&widths)[6], std::uint8_t& address);
  // Up to these totals the readings round in 32 bits (17.5 and 10.5 totals stay below 2^31).
  static constexpr std::int64_t kCodewordTotal32 = 0x7FFFFFFF / 18;
  static constexpr std::int64_t kRapTotal32 = 0x7FFFFFFF / 11;

  // Per-image budgets. A region offered passes a cheap check first (ShowsPatterns, some 0.1 M against
  // some 1.1 M for the image pipeline): a start pattern with the left row indicator after it, or the
  // right row indicator before a stop pattern, or with MicroPDF417 on a row address pattern with a
  // codeword beside it. Regions that pass and regions that fail spend budgets of their own, so that
  // text, grids or bars met first never spend what a symbol's region needs.
  //
  // The line reader's fruitless runs an image may spend after its image pipeline saw patterns but
  // read nothing. A run scans along the region and on past it while its lines meet start patterns,
  // which a field of finder-like print does across the whole frame; a symbol the pipeline misses
  // reads in the first runs offered it.
  static constexpr unsigned kFruitlessLineRuns = 2;
  // The regions without patterns an image may offer in vain: text, ruled lines, finder-like tiles
  // (the check misses a symbol only where no line of it shows a start or stop pattern whole, and such
  // a symbol read in the first region offered it). The second keeps a spare for a symbol met after one
  // stray region.
  static constexpr unsigned kFruitlessRegions = 2;
  // The regions with patterns an image may offer in vain: damaged symbols (data scribbled over,
  // start and stop kept) and regions that cut a symbol badly. Eight damaged symbols offer about as
  // many.
  static constexpr unsigned kFruitlessPatternedRegions = 8;
  // What each read adds to the budgets: a frame that holds a symbol may hold more.
  static constexpr unsigned kRegionsPerRead = 2, kPatternedRegionsPerRead = 4, kLineRunsPerRead = 2;
  void ResetPerImage() override {
    lineRunsLeft_ = kFruitlessLineRuns;
    regionsLeft_ = kFruitlessRegions;
    patternedLeft_ = kFruitlessPatternedRegions;
  }
  // Spent once neither kind of region can be taken.
  bool Spent() const override { return regionsLeft_ == 0 && patternedLeft_ == 0; }
  unsigned RegionsLeft() const { return regionsLeft_; }

  // The cheap check of a region (some 0.1 M): along three lines through it, a start pattern with
  // the left row indicator after it or the right row indicator with a stop pattern, or (MicroPDF417
  // on) two row address patterns with one or two codewords between them, each run's modules as wide
  // as the first pattern's. Uses the line reader's work arrays.
  // False without the line reader's share of the scratch area.
  bool ShowsPatterns(const GrayImage& image, const Region& region);

  // Test switch: with the image pipeline off a region goes to the line reader alone.
  bool usePipeline = true;
  // Test switch: with the line store off every pass samples its lines afresh.
  bool useLineStore = true;

 private:
  struct Cell {
    std::uint16_t value[2];
    std::uint16_t count[2];
  };

  bool StartWithIndicator() const;
  bool CodewordAt(unsigned i) const;
  bool RapWithCodeword() const;
  int ReadOffered(const GrayImage& image, const Region& region, DecodedLabel& label);
  bool ReadRegion(const GrayImage& image, const Region& region, bool negative, bool transpose, DecodedLabel& label);
  void ClearVotes();
  void ScanAlong(const GrayImage& image, std::int64_t cx, std::int64_t cy, std::int64_t ux, std::int64_t uy,
                 std::int64_t vmin, std::int64_t vmax, bool negative, bool alongFit);
  bool AssembleAndConvert(DecodedLabel& label);
  bool ReadRap(unsigned i, std::uint8_t& address) const;
  bool ReadMicroLine(bool reversed, std::int64_t x, std::int64_t y, std::int32_t dx, std::int32_t dy, unsigned first,
                     unsigned n);
  bool AssembleMicro(DecodedLabel& label);
  bool FitStartEdge(std::int64_t& fx, std::int64_t& fy) const;
  void CalcCorners(Region& out);
  void MirrorEdges(unsigned n);
  bool ReadLine(bool reversed, std::int64_t x, std::int64_t y, std::int32_t dx, std::int32_t dy, unsigned first,
                unsigned n);
  bool IsStart(unsigned i) const;
  bool IsStop(unsigned i, std::int32_t module) const;
  void VoteCell(unsigned row, unsigned slot, std::uint16_t value);
  void VoteIndicator(bool left, unsigned cluster, unsigned value);
  bool Assemble(unsigned& rows, unsigned& columns, unsigned& level);
  bool Convert(unsigned rows, unsigned columns, unsigned level, DecodedLabel& label);

  const PdfSettings* settings_;
  // The line reader's work arrays, in the carved LineWork (null when it did not fit).
  std::uint16_t* samples_ = nullptr;
  std::int32_t* prefix_ = nullptr;
  std::uint32_t* squares_ = nullptr;
  // Element boundaries in 1/256 sample units; element k lies between edges k and k + 1.
  std::int32_t* edges_ = nullptr;
  unsigned edgeCount_ = 0;
  bool firstDark_ = false;

  Cell* cells_ = nullptr;  // kMaxRows * kMaxSlots
  unsigned rowsHigh_[30], ecAndRowsLow_[30], columnsVote_[30];
  bool startFound_ = false, stopFound_ = false;
  bool linked_ = false;
  std::int32_t modulePx_ = 2;
  // Per reading direction: where the last start pattern ended (1/256 sample from the line's origin),
  // its module, and the lines read since without one.
  static constexpr unsigned kPredictedLines = 24;
  std::int64_t lastStart_[2] = {};
  std::int32_t lastModule_[2] = {};
  unsigned sinceStart_[2] = {};
  int previousRows_[2][kMaxSlots] = {};
  static constexpr unsigned kMaxStartPoints = 2048;
  static constexpr unsigned kStartColumnLines = 8;  // lines with a start pattern that make a column
  std::int32_t *startX_ = nullptr, *startY_ = nullptr;  // 1/256 pixel
  std::int16_t* startRow_ = nullptr;
  std::int32_t *stopX_ = nullptr, *stopY_ = nullptr;
  unsigned startPoints_ = 0, stopPoints_ = 0;
  std::int64_t *fitX_ = nullptr, *fitY_ = nullptr;
  std::int64_t centreX_ = 0, centreY_ = 0, axisX_ = 65536, axisY_ = 0;  // the last reading's lines
  std::int64_t moduleSum_ = 0;
  unsigned moduleCount_ = 0;
  bool reversedReading_ = false;
  unsigned rows_ = 0, columns_ = 0;
  unsigned lineRunsLeft_ = kFruitlessLineRuns;
  unsigned regionsLeft_ = kFruitlessRegions;
  unsigned patternedLeft_ = kFruitlessPatternedRegions;

  // MicroPDF417: what each line read, placed once the size is known.
  struct MicroLine {
    std::uint8_t left, centre, right;  // row addresses, 0 when not read
    std::uint8_t count;                // data codewords read
    std::uint8_t centreAfter;          // data codewords before the centre pattern
    bool centreSeen;                   // a centre pattern stood there, read or not
    std::uint16_t value[4];
    std::uint8_t cluster[4];
    bool ok[4];
  };
  static constexpr unsigned kMaxMicroLines = 2048;
  MicroLine* microLine_ = nullptr;
  unsigned microLines_ = 0;
  bool micro_ = false;
  static constexpr std::uint8_t kLayoutData = 0, kLayoutCentre = 1, kLayoutRight = 2;
  std::uint8_t microLayout_[2][8] = {};
  unsigned microLayoutLength_[2] = {};
  unsigned microModifier_ = 0;  // per reading direction: the rows the last line read

  // The image pipeline, tried first by both entries.
  SharedMemoryDistributor scratch_;
  PDFImagePipeline pipeline_{scratch_, settings_};

  // The passes of one region (both kinds, both polarities) scan the same lines: each line's edges
  // are kept for the later passes, per set of lines (centre and direction) and offset across.
  static constexpr unsigned kLineSets = 6;
  static constexpr std::int32_t kMaxStep = 2000;  // half pixels across, either side
  static constexpr unsigned kLineSlots = 2 * kMaxStep + 1;
  static constexpr unsigned kStoredEdges = 1u << 18;
  static constexpr std::uint8_t kStored = 1, kHasEdges = 2, kFirstDark = 4, kNegative = 8;
  struct StoredLine {
    std::uint32_t offset;  // into storedEdges
    std::uint16_t count, n, first;
    std::uint8_t flags;
  };
  struct LineSet {
    std::int64_t cx, cy, ux, uy;
    std::int32_t lo, hi;  // the slots written so far; the others hold nothing yet
    StoredLine line[kLineSlots];
  };
  // The set of lines with this centre and direction; a new one only when create.
  LineSet* FindLineSet(std::int64_t cx, std::int64_t cy, std::int64_t ux, std::int64_t uy, bool create);
  unsigned lineSets_ = 0, storedEdgeCount_ = 0;
  bool keepLines_ = false;  // a later pass of this region follows

  struct LineWork {
    std::uint16_t samples[kMaxSamples];
    std::int32_t prefix[kMaxSamples + 1];
    std::uint32_t squares[kMaxSamples + 1];
    std::int32_t edges[kMaxSamples + 1];
    Cell cells[kMaxRows * kMaxSlots];
    std::int32_t startX[kMaxStartPoints], startY[kMaxStartPoints];
    std::int16_t startRow[kMaxStartPoints];
    std::int32_t stopX[kMaxStartPoints], stopY[kMaxStartPoints];
    std::int64_t fitX[kMaxStartPoints], fitY[kMaxStartPoints];
    MicroLine microLine[kMaxMicroLines];
    LineSet lineSets[kLineSets];
    std::int32_t storedEdges[kStoredEdges];
  };
  LineWork* lineWork_ = scratch_.Take<LineWork>(1);

  unsigned short codewords_[PDFErrorDetection::kCapacity];
  unsigned short erasures_[PDFErrorDetection::kCapacity];
  PDFErrorDetection errorDetection_;
  BitstreamConvert convert_;

 public:
  static constexpr unsigned kScratchBytes =
      PDFImagePipeline::kScratchBytes + PdfCarvedBytes<LineWork>();
};

}  // namespace DEC2DZarn
