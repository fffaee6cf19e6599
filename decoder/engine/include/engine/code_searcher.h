// The code searcher: finds symbol candidates in one image and offers each to the decoder that fits.
// Its searches are const operations that keep their working state in mutable members of fixed
// capacity; one search at a time.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/containers.h"
#include "core/symbologies.h"
#include "core/value_types.h"
#include "engine/bar_code_searcher.h"
#include "engine/code_analysis_belt.h"
#include "engine/decode_option.h"
#include "engine/stack_code_searcher.h"
#include "engine/decoder_interfaces.h"
#include "engine/decoder_property.h"
#include "engine/dot_check.h"
#include "engine/edge_group.h"
#include "engine/edge_group_searcher.h"
#include "engine/formatter.h"
#include "engine/linear_front.h"
#include "engine/ocr_interfaces.h"

namespace DEC2DZarn {

// The largest image the fixed work buffers cover; larger images are searched in this part only.
constexpr unsigned kMaxSearchWidth = 752;
constexpr unsigned kMaxSearchHeight = 480;

// A fixed ring over its own storage.
template <typename T, unsigned N>
struct RingStore {
  T storage[N];
  RingStackInterface<T> ring;
  void Reset() { ring = RingStackInterface<T>::Over(storage, N); }
  // Visits from the newest entry to the oldest until the visitor answers true.
  template <typename F>
  bool AnyNewestFirst(F f) const {
    RingStackIterator<T> it = ring.GetReverceIterator();
    while (!it.finished) {
      if (f(*it.current)) return true;
      it.Next();
    }
    return false;
  }
  // Visits from the oldest entry to the newest until the visitor answers true.
  template <typename F>
  bool AnyOldestFirst(F f) const {
    const unsigned n = ring.count;
    const unsigned capacity = N;
    const unsigned newest = static_cast<unsigned>(ring.top - ring.first);
    for (unsigned k = 0; k < n; ++k) {
      const unsigned index = (newest + capacity + 1 - n + k) % capacity;
      if (f(storage[index])) return true;
    }
    return false;
  }
};

// The OCR readers attached by the OCR add-on; null until attached.
struct OcrReaders {
  PassPortReader* passPort;
  ISBNReader* isbn;
  CommonLineReader* commonLine;
  MultiFontReader* multiFont;
  TwoLineBandReader* shunoDaiko;
  ProductKeyReader* productKey;
  FastOCRG2Reader* fastOcrG2;
  StringSearcher* stringSearcher;
  // The line searchers and the multi-line layouts of the OCR line search.
  StringLineSearcher* lineSearcher;
  StringLineSearcherForOCRG2* lineSearcherForOcrG2;
  const MultiLineLayouts* multiLine;
};

// A decoder of symbol candidates, tagged by the candidate kinds of the symbologies it reads (the
// kinds of symbologies.def, as bits). It takes its candidate in one shape: a squarish region, an L of
// finder sides or a scan line across a blob; or it is seeded by a dot. The search offers it candidates
// while a read switch of one of its kinds is on.
struct RegionDecoder {
  unsigned kinds;
  AbstractRegionDecoder* region;
  AbstractLPatternDecoder* lPattern;
  AbstractMatrixCodeDecoder* scanLine;
  AbstractDotDecoder* dot;
  PerImageState* perImage;  // its per-image candidate store, emptied before each full search (or null)

  static RegionDecoder OnRegion(unsigned kinds, AbstractRegionDecoder* d, PerImageState* s = nullptr) {
    return RegionDecoder{kinds, d, nullptr, nullptr, nullptr, s};
  }
  static RegionDecoder OnL(unsigned kinds, AbstractLPatternDecoder* d, PerImageState* s = nullptr) {
    return RegionDecoder{kinds, nullptr, d, nullptr, nullptr, s};
  }
  static RegionDecoder OnScanLine(unsigned kinds, AbstractMatrixCodeDecoder* d, PerImageState* s = nullptr) {
    return RegionDecoder{kinds, nullptr, nullptr, d, nullptr, s};
  }
  static RegionDecoder OnDot(unsigned kinds, AbstractDotDecoder* d, PerImageState* s = nullptr) {
    return RegionDecoder{kinds, nullptr, nullptr, nullptr, d, s};
  }
};

constexpr unsigned KindBit(CandidateKind kind) { return 1u << static_cast<unsigned>(kind); }
// The kinds of the symbologies a decoder reads, from the symbology table.
constexpr unsigned KindsOf(std::initializer_list<tagSymbology> symbologies) {
  unsigned kinds = 0;
  for (const tagSymbology s : symbologies) kinds |= KindBit(kSymbologyFacts[s].kind);
  return kinds;
}

// The region decoders in the order the search offers each shape of candidate to them.
class RegionDecoders {
 public:
  static constexpr unsigned kCapacity = 8;
  // False when the list is full.
  bool Add(const RegionDecoder& d) {
    if (count_ == kCapacity) return false;
    entries_[count_++] = d;
    return true;
  }
  unsigned Count() const { return count_; }
  const RegionDecoder* begin() const { return entries_; }
  const RegionDecoder* end() const { return entries_ + count_; }
  RegionDecoder* begin() { return entries_; }
  RegionDecoder* end() { return entries_ + count_; }

 private:
  RegionDecoder entries_[kCapacity] = {};
  unsigned count_ = 0;
};

// The decoders the searcher offers candidates to.
struct SearcherDecoders {
  AbstractBarCodeDecoder* bar;
  AbstractStackCodeDecoder* stack;
  AbstractCompositeCodeDecoder* composite;
  const RegionDecoders* regions;
  // The postal slot of the stacked wrapper (attached after the handle is built; null until then):
  // long, low edge groups go to the postal decoder alone.
  PostalDecoder* const* postal = nullptr;
  // The stacked decoder's per-image state, which tells when its budget is spent (or null).
  const PerImageState* stackState = nullptr;
};

class CodeSearcher final : public AbstractCodeSearcher {
 public:
  CodeSearcher(const tagDecodeOption& option, const DecoderSettings& settings, const Formatter& formatter,
               DecodedLabel& label, const SearcherDecoders& decoders);

  // Per-image set-up.
  void Initialize(const GrayImage& image, unsigned searchStep) const;
  bool SearchInnerRegion(const Region& region) const;
  bool CheckCentralReading(const Region& region, bool force) const;
  bool CheckCentralReading(const DecodedLabel& label) const;

  bool IsNoBarCodeEnabled() const;
  bool IsStackOrPostalEnabled() const;
  bool IsOcrEnabled() const;
  bool IsOcrG2Enabled() const;
  bool IsFastOcrG2Enabled() const;
  bool IsDotOcrG2Enabled() const;

  // Whether the central-reading window applies to candidates before decoding.
  bool CentralReadingApplies() const;
  // Hands a label to the callback under the answer protocol: true when it was taken.
  bool HandOver() const;

  // The whole search of one image: true when the application took a label.
  bool StartPart(const GrayImage& image) const;
  // The search plan over the image; StartPart adds the seeds it set aside.
  bool SearchPlan(const GrayImage& image) const;
  // A probe series that spanned several squares and found two directions: the stronger is the bars
  // when the squares reached a symbol's row ends. Tried once the search plan has read nothing.
  struct SetAsideSeed {
    CodeDirectionElement element;
    Point seed;
    bool moving;
    // An unread field: its region, searched beside when it was found around the seed and seen, else
    // walked further.
    Region field;
    bool beside;
  };
  static constexpr unsigned kSetAsideSeeds = 8;
  mutable SetAsideSeed setAside[kSetAsideSeeds];
  mutable unsigned setAsideCount = 0;
  // Seeds whose bar field the plan found but could not read, walked again once it has read nothing.
  mutable SetAsideSeed unreadFields[kSetAsideSeeds];
  mutable unsigned unreadFieldCount = 0;
  // Squares that held the most edges of probe series whose last square led to nothing (a small
  // symbol's series ends at its edge): their centres, tried after the other seeds.
  static constexpr unsigned kLeadSeeds = 8;
  static constexpr unsigned kLeadEdges = 192;  // the edges a series needs for a direction
  mutable SetAsideSeed leadSeeds[kLeadSeeds];
  mutable unsigned leadSeedCount = 0;
  // The square that held the most edges of the first series that showed two directions.
  mutable SetAsideSeed mixedLead{};
  mutable bool mixedLeadSet = false;
  // Print a field's walk met past its quiet ground and left out of the field, searched once the plan is
  // over, in the field's direction (also where the plan read labels: the print may be another symbol
  // whose own probes all lay in the field).
  mutable SetAsideSeed beyondSeeds[kSetAsideSeeds];
  mutable unsigned beyondSeedCount = 0;
  // Bar fields a moving pass passed over as cut off by the frame, read once the plan has read nothing.
  mutable SetAsideSeed cutFields[kSetAsideSeeds];
  mutable unsigned cutFieldCount = 0;
  mutable bool afterPlan = false;  // the seeds set aside are being tried
  // Stacked regions the plan searched in vain where the PDF417 decoder saw something.
  mutable Region seenStacked[kSetAsideSeeds];
  mutable unsigned seenStackedCount = 0;
  // Stacked regions the plan offered whole to both decoders (the stacked decoder, and the bar decoder a
  // field along at least three quarters of its length) where neither read nor saw anything.
  mutable Region barrenStacked[kSetAsideSeeds];
  mutable unsigned barrenStackedCount = 0;
  // The frame's budgets for work that finds nothing, each renewed by what the search found: around searches
  // that found no field (renewed by fields found), seeds of squares sampled again for sharp edges that neither
  // read nor showed a decoder anything (renewed by those that did), and bar decodes of fields in which the bar
  // decoder saw nothing (renewed by decodes that saw or read something), over the plan and the retries after it
  // alike (a read in the plan came after at most five such decodes, one after the plan after at most six; rows
  // of bar stubs spent all the plan allowed and went on after it). Bar-like print (stubs, packaging, wood
  // grain) gives field after field whose lines cost the decoder some 190 instructions a pixel; a stacked symbol
  // can read in the third field, after a sliver of its separator and one of its rows, and an EAN held close in
  // the fifth, after four rows of its composite's 2D component. Bar decodes that read averaged lines in vain:
  // after the first, the frame's fields are decoded without them. The seeds' field searches that found no
  // field, charged by the cross sections their height analysis sampled (renewed by fields found): a grating of
  // bars broken into rows walks row after row to the frame's edge and gives each up, some 1,400 sections a
  // seed; print that reads has sampled at most about 5,000 in vain before its field. The retries after the
  // plan have such a budget of their own: a retry that read had sampled at most a few hundred in vain before
  // it, where one seed of a stubs frame walked candidate after candidate for over 11,000.
  static constexpr unsigned kAroundMisses = 4, kSharpMisses = 4, kBarMisses = 7, kAveragedMisses = 1;
  static constexpr unsigned kWalkMisses = 8192, kWalkRenewal = 512;
  static constexpr unsigned kAfterPlanWalkMisses = 1024;
  mutable unsigned aroundMisses = 0, fieldsFound = 0;
  mutable unsigned walkMisses = 0, afterPlanWalkMisses = 0;
  // The cross sections the walks in vain may still sample: the plan's budget, or the retries' after it.
  unsigned WalksLeft() const {
    const unsigned budget = afterPlan ? kAfterPlanWalkMisses : kWalkMisses + kWalkRenewal * fieldsFound;
    const unsigned spent = afterPlan ? afterPlanWalkMisses : walkMisses;
    return spent < budget ? budget - spent : 0;
  }
  // Whether the frame may still walk a seed's field; and the charge of a search that found none.
  bool MayWalkField() const { return WalksLeft() != 0; }
  void ChargeWalk(unsigned sectionsBefore, bool found) const {
    if (found) return;
    (afterPlan ? afterPlanWalkMisses : walkMisses) += barCodeSearcher.heightAnalysis.sections - sectionsBefore;
  }
  mutable unsigned sharpMisses = 0, sharpHits = 0;
  mutable unsigned barMisses = 0, barHits = 0;
  // The same decodes charged by their work, the line elements they handed to the symbol decoders (renewed
  // by decodes that saw or read something): a field across a sheet of striped print or wood grain takes some
  // 2,000-3,500 elements and 15 M instructions, so the count above lets a frame spend seven such fields. A
  // read came after at most about 5,000 elements in vain (close-up grid, corpus, cost frames).
  static constexpr std::uint32_t kBarVainElements = 8192, kBarVainRenewal = 4096;
  mutable std::uint32_t barVainElements = 0;
  bool BarDecodesSpent() const {
    return barMisses >= kBarMisses + 2 * barHits || barVainElements >= kBarVainElements + kBarVainRenewal * barHits;
  }
  mutable unsigned averagedMisses = 0;
  // The unread field being tried again: walked beyond, or searched beside when seen around.
  mutable SetAsideSeed* unreadField = nullptr;
  bool TrySetAsideSeeds(const GrayImage& image) const;
  // A stacked region the plan searched in vain where the PDF417 decoder saw something no longer
  // counts as searched.
  void ForgetSeenStacked() const;
  // The cut fields set aside, and the regions that hold their seeds, no longer count as searched.
  void ForgetCutFields(unsigned count) const;
  bool TrySeed(const GrayImage& image, SetAsideSeed& seed, bool unread) const;
  bool TrySeeds(const GrayImage& image, SetAsideSeed* seeds, unsigned count, bool unread) const;
  // The plan's unread fields walked with a wider quiet zone, then fields joined on one line beside.
  bool TryUnreadFields(const GrayImage& image, unsigned unread) const;
  // Further bar-code regions beside a region read by a linear decoder.
  bool Start(const GrayImage& image, const Region& region, StackInterface<Region>& regions) const override;
  bool StartUnmarked(const GrayImage& image, const Region& region, StackInterface<Region>& regions) const override;

  // One tracer position of the ring walk.
  // contours false: no new contour starts here (one walked to it goes on).
  bool StartOnEdgeTracer(const GrayImage& image, const EdgeTracer& tracer, ScanMap& current, ScanMap& next,
                         bool contours = true) const;
  // Retries the registered groups inside a rectangle (all: every group not yet searched).
  bool SearchUntilRect(const GrayImage& image, unsigned step, const Rectangle& rectangle, bool all) const;
  // Classification and dispatch of one closed edge group.
  bool Start(const GrayImage& image, unsigned step, bool symbolsOnly, const EdgeGroup2& group, bool retry) const;
  bool StartDefault(const GrayImage& image, unsigned step, const EdgeGroup2& group, bool retry) const;
  // A long, low group (a postal symbol whose bars are too short for the stacked-region search)
  // offered to the postal decoder alone; true when a label was handed over (taken: the answer).
  bool OfferLowGroup(const GrayImage& image, unsigned step, const EdgeGroup2& group, bool retry, bool& taken) const;
  // The registered groups level with a low group and close beside it along its row, as one long and
  // low region (false when they make none, or the same one as last time).
  bool JoinLowRow(unsigned step, const EdgeGroup2& group, Region& joined) const;
  // Dots of a blob that blur merged: its dark dips offered one by one to the dot decoders.
  bool OfferBlobDots(const GrayImage& image, const Rectangle& box) const;

  // Block search of the central probe square and along one edge of the block diamond.
  bool Start(const GrayImage& image, const Rectangle& rectangle) const;
  bool Start(const GrayImage& image, const LineSegment& segment) const;
  bool SearchStackRegion(const GrayImage& image, const LineSegment& side, unsigned step, Region& region) const;

  void SetDecoders(const SearcherDecoders& decoders) { this->decoders = decoders; }
  // Whether the candidates of a kind are searched in this image (a read switch of the kind is on).
  bool Searches(CandidateKind kind) const { return (searchKinds & KindBit(kind)) != 0; }
  // The flags of the edge-group candidates' kinds, kept as bits of searchKinds.
  bool searchMatrix() const { return Searches(CandidateKind::kMatrix); }
  bool searchMaxiCode() const { return Searches(CandidateKind::kMaxiCode); }
  bool searchDotCode() const { return Searches(CandidateKind::kDots); }

  const tagDecodeOption* option;
  const DecoderSettings* settings;
  const Formatter* formatter;
  DecodedLabel* label;
  SearcherDecoders decoders;

  // Search flags, set per image.
  mutable bool searchBars, noBarCodeEnabled, searchStacked, searchOcr, searchMicr, searchOcrG2, searchFastOcrG2,
      searchDotOcrG2Filter1, searchDotOcrG2Filter2, searchDotOcrG2Filter3;
  // KindBit of every kind searched in this image; searchMatrix(), searchMaxiCode() and searchDotCode() read it.
  mutable unsigned searchKinds;
  mutable std::int32_t freeLineLength;
  mutable bool freeLineFixedLength;
  mutable bool movingMode;
  mutable bool ocrUpsideDown, ocrDoubleSided, ocrVerticalRead;
  mutable bool productKeyRepaint;
  mutable Rectangle searchArea;
  mutable Rectangle paintedArea;
  mutable std::int32_t searchMargin[4];  // top, right, bottom, left
  mutable bool analysisPending;
  // GroupReadersSpent() as last asked, after a group read nothing; false at each search's start.
  mutable bool groupReadersSpent = false;
  // The stacked-region searches from group sides an image may spend finding no region. A stacked
  // symbol's region turned up within the first 64 such searches; a field of tiles gives a side at
  // nearly every group, and where the groups feed symbol decoders only the walk of groups goes on
  // until these and the matrix decoders' tries are all spent. Where other readers keep the walk going
  // the searches it skips fall to the seeds' stacked searches instead (a field of bullseyes cost more
  // with 128), so there the budget stays 256.
  static constexpr unsigned kFruitlessStackSearches = 128, kFruitlessStackSearchesOpenWalk = 256;
  mutable unsigned stackSearchesLeft = kFruitlessStackSearches;
  // Contour cells an image may walk on contours that have not closed: over a grating every contour
  // runs on to the frame's edge, where a symbol's contours close. Spent, no further contour is walked.
  static constexpr std::int32_t kOpenContourCells = 32768;
  mutable std::int32_t openCellsLeft = kOpenContourCells;
  // Closed groups an image may hand to the symbol decoders (a region, an L or a stacked region) that
  // read nothing, while the groups feed symbol decoders only: a field of rings or finder-like tiles
  // gives such a group at nearly every tile, where a symbol read within its first 40. Spent, no
  // further contour is walked.
  static constexpr std::int32_t kFruitlessGroupTries = 128;
  mutable std::int32_t groupTriesLeft = kFruitlessGroupTries;
  // Whether the group StartDefault took last went to a decoder.
  mutable bool groupTried = false;
  // Whether the group Start took last went to the symbol decoders without a region.
  mutable bool groupOutlineOnly = false;
  // Closed contours that gave the decoders nothing to try (no region, side, line, blob or dot), against
  // those that gave them something: speckle and noise close thousands of the first kind for few of
  // the second, a symbol's modules some ten for each. Past kBarrenGroups and kBarrenPerFeeding for
  // each feeding one, no further contour is walked.
  static constexpr std::int32_t kBarrenGroups = 1024;
  static constexpr std::int32_t kBarrenPerFeeding = 16;
  mutable std::int32_t barrenGroups = 0;
  // Those of them fainter than the groups kept for a retry (kRetryContrast): a mottled ground closes
  // some 510 of them, a large QR photograph that read had 8 behind it. Past kFaintBarrenGroups no
  // further contour is walked.
  static constexpr std::uint32_t kRetryContrast = 128;
  static constexpr std::int32_t kFaintBarrenGroups = 448;
  mutable std::int32_t faintBarrenGroups = 0;
  bool FaintBarrenSpent() const { return barrenBounded && faintBarrenGroups > kFaintBarrenGroups; }
  mutable std::int32_t feedingGroups = 0;
  bool BarrenSpent() const {
    return barrenBounded && barrenGroups > kBarrenGroups + kBarrenPerFeeding * feedingGroups;
  }
  // Han Xin off: a large Han Xin symbol's modules close far more barren contours before its finders'
  // group than a QR symbol's (versions 65-81 at 2.3-2.5 px lost their reads). Set per image.
  mutable bool barrenBounded = false;
  // Decoder tries and region searches offered by the closed groups (counted to tell a feeding group).
  mutable std::uint32_t groupOffers = 0;
  // No dot or text family and no OCR: the groups feed symbol decoders only, whose tries are bounded, or
  // the postal decoder, whose symbols close few barren contours and none that runs open, so the walk may
  // be bounded too. Set per image.
  mutable bool walkBounded = false;
  // postalToo: the postal families may be on as well.
  bool GroupsFeedSymbolsOnly(bool postalToo = false) const;
  // SearchStackRegion within that budget.
  bool SearchStackRegionInBudget(const GrayImage& image, const LineSegment& side, unsigned step, Region& region) const;
  mutable RingStore<Region, 32> searchedRegions;
  mutable RingStore<Region, 32> stackRegions;
  mutable RingStore<Region, 32> labelRegions;
  // The regions of the labels handed over on this image (taken or refused): no seed set aside in one
  // is tried again once the plan is over.
  mutable RingStore<Region, 32> handedRegions;
  // A side an edge group offered to the stacked-region search, with what each later side's partner
  // test reads of it (a frame of bar stubs offers hundreds, and every one is tested against them all).
  struct StackSide {
    LineSegment side;
    Line line;
    Rectangle box;
    Point mid;
    unsigned length;
  };
  mutable RingStore<StackSide, 256> stackSegments;
  void PushStackSide(const LineSegment& side) const;
  mutable RingStore<Line, 256> stackAxes;
  mutable RingStore<Point, 256> failedCentres;
  mutable bool labelRefused;
  mutable std::int32_t resultState;
  mutable unsigned searchStep;
  mutable unsigned borderMargin;
  OcrReaders readers;

  // Probe square of the block search.
  mutable std::int32_t probeWidth, probeHeight;
  mutable std::int32_t probeOffset, probeWidthOffset, probeHeightOffset, probeCentreOffset;
  mutable std::int32_t blockRingIndex;
  mutable std::int32_t ringGrowth[2];

  // Classification work areas and the registry of large groups.
  JudgeEdgeLineSubroutine judgeEdgeLine;
  CalcDotSubroutine calcDotSubroutine;
  mutable EdgeGroupGroup edgeGroups;
  mutable Rectangle lastLowRow;  // the last row of low groups offered to the postal decoder

  // The ring walk: its two maps, the searcher pool with its free list, the tracers.
  static constexpr unsigned kSearcherPoolSize = 960;
  mutable ScanMap ringMaps[2];
  // The map of a contour traced from inside a group: its seed cell is its only ring cell.
  mutable ScanMap insideMap;
  mutable EdgeGroupSearcher searcherPool[kSearcherPoolSize];
  mutable EdgeGroupSearcher* searcherFreeSlots[kSearcherPoolSize];
  mutable StackInterface<EdgeGroupSearcher*> searcherFreeList;
  mutable unsigned searcherPoolUsed;
  mutable EdgeTracer edgeTracers[4];
  // The ring walk's cell measures, shared by its windows and contours within one search.
  mutable MeasureMap measureMap;

  // The block search: luminance-drop trigger, direction analysis and the two searchers.
  mutable std::int32_t cooldown, cooldownReload;
  const std::int32_t dropThreshold;
  mutable std::int32_t lastLuminance;
  mutable GradientSampling gradientSampling;
  CodeDirectionAnalysis codeDirectionAnalysis;
  BarCodeSearcher barCodeSearcher;
  StackCodeSearcher stackCodeSearcher;

  // OCR: the line-reader dispatch and the fast OCR G2 entries.
  bool Start(const GrayImage& image, const StackInterface<StringLine>& lines, const StringLine& line) const;
  bool StartForFastOCRG2(const GrayImage& image, int slot, const StackInterface<StringLine>& lines,
                         const StringLine& line) const;
  bool StartForDotOCRG2(const GrayImage& image, unsigned step, const EdgeGroup2& group, bool skip) const;

  // The filter path for dot-printed OCR G2 text.
  enum Root { kRoot4 = 4, kRoot5 = 5, kRoot6 = 6, kRoot7 = 7 };
  static constexpr unsigned kFilterSamples = kMaxSearchWidth * kMaxSearchHeight;
  bool MakeFileterImages(const GrayImage& image, Array<GrayImage, 3>& images) const;
  static bool IsInScanLines(const Rectangle& rectangle, const Array<LineSegment, 4>& scanLines);
  bool StartOnEdgeTracerForFilter(const GrayImage& filterImage, const EdgeTracer& tracer, int filterIndex) const;
  bool CalcEdgeGroup(const GrayImage& image, bool useFilterMap, EdgeTracer tracer, Root root, EdgeGroup2& group) const;

  mutable StringLineForMultiLine multiLineStorage[2][4];
  mutable StackInterface<StringLineForMultiLine> multiLineSets[2];
  mutable StringLine fastReadStorage[128], ocrStorage[128], ocrReversedStorage[128], dotStorage[128],
      dotReversedStorage[128];
  mutable StackInterface<StringLine> fastReadLines, ocrLines, ocrReversedLines, dotLines, dotReversedLines;
  mutable std::uint16_t filterImageBuffers[3][kFilterSamples];
  mutable std::uint32_t tracedMap[kFilterSamples / 32];
  mutable std::uint32_t filterTracedMap[kFilterSamples / 32];
  // A map due to be emptied is emptied when first used: most images never trace on it.
  mutable bool tracedMapStale = false;
  mutable bool filterTracedMapStale = false;
  std::uint32_t* TracedMap(bool filter) const;

  bool Start(const GrayImage& image, const PtrPoint& position) const;
  bool Start(const GrayImage& image, const PtrRectangle& square) const;
  bool Start(const GrayImage& image, const StackInterface<CodeDirectionElement>& elements, const PtrPoint& seed) const;

 private:
  void SetPrintBeyondAside(const CodeDirectionElement& e) const;
  // The block search from one seed: its steps, then the retries for symbols held close.
  struct SeedSearch;
  void SetBarrenStackedAside(const SeedSearch& s) const;
  bool InBarrenStacked(const Point& p) const;
  // kStopped: the search answers false at once; kDone: the retries and the answer by resultState follow.
  enum class Step { kAnswered, kStopped, kDone };
  Step SearchSeed(SeedSearch& s) const;
  bool FindBar(const SeedSearch& s, const PtrPoint& from, Region& field) const;
  bool FindStacked(SeedSearch& s) const;
  bool MergeStackedSides(SeedSearch& s) const;
  enum class StackedRead { kAnswered, kWithheld, kNotRead };
  StackedRead ReadStacked(SeedSearch& s, const Region& candidate) const;
  bool DecodeStacked(SeedSearch& s) const;
  bool DecodeBar(SeedSearch& s) const;
  void SetUnreadFieldAside(const SeedSearch& s) const;
  bool Traceless(SeedSearch& s, bool (CodeSearcher::*attempt)(SeedSearch&) const) const;
  bool ReadRowBeside(SeedSearch& s) const;
  bool DecodeHeldClose(SeedSearch& s) const;
  bool DecodeJoinedRows(SeedSearch& s) const;
  bool ReadStackedAsBars(SeedSearch& s) const;
  bool RetryBeside(SeedSearch& s) const;
  bool RetryStackedRows(SeedSearch& s) const;
  bool RetrySeparatorRows(SeedSearch& s) const;
  bool RetryAlongRows(SeedSearch& s) const;
  bool ReadStackedToFieldEnds(SeedSearch& s) const;
  bool SearchAlongRows(SeedSearch& s) const;
  bool RetrySkippedStacked(SeedSearch& s) const;
  bool RetryAroundRows(SeedSearch& s) const;

  enum class Answer { kTaken, kEndImage, kGoOn };
  // The reaction to a sub-search that answered true.
  Answer React() const;
  void ConstructSearch();
  void ResetPerImageSearch() const;
  void SetProbe(std::int32_t size, unsigned stride) const;
  bool WalkRingEdge(const GrayImage& image, const LineSegment& edge, EdgeTracer& tracer, ScanMap& current,
                    ScanMap& next) const;
  // The contours inside a closed group whose middle the ring passed by: true under the answer protocol.
  bool TraceInside(const GrayImage& image, const EdgeGroup2& group, const ScanMap& ring) const;
  // A contour searcher from the free list or the pool; null once both are spent.
  EdgeGroupSearcher* TakeSearcher() const;
  // The outlines TraceInside looks into: 16 to 128 pixels a side; up to 8 contours inside each.
  static constexpr int kInsideLeast = 16, kInsideMost = 128, kInsideGroups = 8;
  // Looks inside outlines an image may spend that read nothing: a symbol whose finder a ring missed
  // was read within its first 8 (a checkerboard or speckle gives a few hundred such outlines).
  static constexpr std::int32_t kFruitlessInsideLooks = 16;
  mutable std::int32_t insideLooksLeft = kFruitlessInsideLooks;
  // Set while the groups TraceInside found are dispatched.
  mutable bool tracingInside = false;
  bool PreCheck(bool canPreCheck, const Region& region) const;
  // Whether a region decoder is offered candidates in this image.
  bool Offered(const RegionDecoder& d) const;
  // Whether every reader a closed edge group is offered to has spent its budget for this image: the
  // groups left to walk can read nothing.
  bool GroupReadersSpent() const;
  // The stacked candidate's central-reading pre-check follows the L-pattern decoder's (true without one).
  bool LPatternPreChecks() const;
  // The hand-over of a decoded label: filter, then callback. kGoOn when the filter dropped it.
  Answer Deliver() const;
  void MakeWorkCopy(const StackInterface<StringLine>& lines, const StringLine& line, StringLine& extended) const;
  // Central-reading filter (when asked) and hand-over: kTaken when the callback took the label.
  Answer OutputRead(bool filtered) const;
  bool InOcrG2Area(const Point& centre) const;
  bool ReadOcrG2Slot(const GrayImage& image, unsigned step, const EdgeGroup2& group, int slot) const;
  bool StartOcr(const GrayImage& image, unsigned step, const EdgeGroup2& group, bool retry) const;
  static int FilterMove(int pattern, int d);
  static void Mark(std::uint32_t* map, int x, int y);
  static bool IsMarked(const std::uint32_t* map, int x, int y);
  Answer FilterPass(const GrayImage& image, const Rectangle& t, const Point& g, int r0) const;
  Answer MatrixLines(const GrayImage& image, const Rectangle& box, const int* ys, int count, int widen) const;
};

}  // namespace DEC2DZarn
