// The Aztec Code decoder of a candidate quadrilateral: bullseye ring and polarity, the finder grown
// to the mode-message ring, the mode message, sampling of symbols of one to four layers (with the
// outer code region refinement) and the codeword layer.
#pragma once

#include <cstdint>

#include "core/binarization.h"
#include "core/code_grid.h"
#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/edge_point.h"
#include "core/frame_color.h"
#include "core/reed_solomon.h"
#include "engine/decoder_interfaces.h"
#include "engine/linear_front.h"
#include "aztec/aztec_codeword.h"
#include "aztec/aztec_conversion.h"
#include "aztec/aztec_curved.h"
#include "aztec/aztec_grid.h"
#include "aztec/aztec_mode.h"
#include "aztec/aztec_reference.h"

namespace DEC2DZarn {

class BinarizationSubroutineForAztec {
 public:
  BinarizationSubroutineForAztec();
  // One level per mesh point into map, 0 outside the image's inner area; the module bits into
  // table, true a dark module of the symbol whatever its polarity.
  bool Start(const GrayImage& image, bool laplacian, const CommonCodeMesh& mesh, bool reversed,
             CommonLuminanceMap& map, BinarizationTableForAztec& table) const;

 private:
  BinarizationSubroutine binarization_;
  GapAndThreshold gapStorage_[64 * 64];
  mutable CommonGapAndThresholdMap gap_;
};

class CalcOuterCodeRegionSubroutine {
 public:
  static constexpr unsigned kMaxPoints = 25;
  using Extents = Array<unsigned, 4>;

  bool Start(const GrayImage& image, bool reversed, const CommonCodeMesh& mesh, const BinarizationTableForAztec& table,
             Region current, Extents& ext, Region& outer) const;
  bool CalcOuterLine(const GrayImage& image, bool reversed, const Extents& ext, unsigned side,
                     const CommonCodeMesh& mesh, const BinarizationTableForAztec& table, Extents& newExt,
                     Line& line) const;
  static bool CalcDataForLineSearch(const BinarizationTableForAztec& table, Vector start, unsigned side, unsigned count,
                                    unsigned rows, unsigned& index, unsigned& rowBits, unsigned& mask);
  static bool SelectLineSearchIndex(const Array<unsigned, 3>& masks, unsigned count, unsigned candidates,
                                    unsigned& index);
  bool CalcOuterLine(const GrayImage& image, bool reversed, const CommonCodeMesh& mesh, const Vector& start,
                     unsigned side, unsigned count, unsigned rowBits, unsigned mask, Line& line) const;

 private:
  mutable Point points_[kMaxPoints];
  CalcModuleCenterSubroutine centre_;
};

class AztecCodeDecoder final : public AbstractRegionDecoder, public PerImageState {
 public:
  static constexpr unsigned kMeshSide = 256;
  static constexpr unsigned kSearchedRegions = 256;

  AztecCodeDecoder(SharedMemoryDistributor& scratch, const AztecSettings& settings);
  AztecCodeDecoder(const AztecCodeDecoder&) = delete;
  AztecCodeDecoder& operator=(const AztecCodeDecoder&) = delete;

  bool Start(const GrayImage& image, const Region& region, DecodedLabel& label) override;
  bool CanPreCheckCentralReading() const override { return true; }
  // A candidate's cheap check is its bullseye, before its mode message: the 81 (compact) or 169
  // (full range) modules of its rings sampled through the finder grid and read against the level
  // half-way between the even and the odd rings. Rings that misread more than one module in
  // kBullseyeGate are no bullseye and read no mode message: a ruled grid's cells misread some 45 %,
  // speckle, packaging and a PDF417 25-50 %; a symbol's own bullseye none (corpus, cost frames,
  // fault pictures), at the README's sizes and conditions too.
  static constexpr unsigned kBullseyeGate = 4;
  // A mode message read round a bullseye that misreads at most one module in kFoundBullseye finds a
  // symbol: its data is decoded whatever the budgets below have spent, and the candidates' and mode
  // messages' budgets count again from it. A symbol's own bullseye misread none; a checkerboard's
  // squares round their chance one-layer messages 5 of 81, a full-range bullseye read as a compact
  // one 3 of 81, QR finders, speckle and packaging 14 or more.
  static constexpr unsigned kFoundBullseye = 32;
  // The data decodes of symbols of more than four layers that an image may spend in vain after a
  // mode message that found no symbol: each samples and corrects the whole symbol up to four times
  // (some 57 M instructions).
  static constexpr unsigned kFruitlessLargeDecodes = 1;
  // The data decodes of any size an image may spend in vain after a mode message that found no
  // symbol: a checkerboard's squares give one-layer compact mode messages, and each data decode
  // after them samples and corrects the symbol several times (some 1.4 M instructions). Spent, the
  // image's rings are taken for such print and no further candidate is tried.
  static constexpr unsigned kFruitlessDataDecodes = 2;
  // The mode messages an image may fail to read round rings that passed the bullseye check, since
  // the last symbol found: a symbol's own finder gives its message within the first five, a field
  // of ring tiles or of Aztec bullseyes a finder at every tile (some 70 k each).
  static constexpr unsigned kFruitlessModeMessages = 16;
  // The candidate regions an image may offer that give no mode message at all, since the last
  // symbol found (no bullseye frame round their centre, rings that fail the bullseye check, or a
  // message that fails): some 27 k each, and a checkerboard, a ruled grid or a field of squares
  // offers one at nearly every tile. A symbol's mode message came after at most 10 such regions
  // (corpus, cost frames, every family on).
  static constexpr unsigned kFruitlessCandidates = 64;
  void ResetPerImage() override {
    searched_.Clear();
    largeDecodesLeft_ = kFruitlessLargeDecodes;
    dataDecodesLeft_ = kFruitlessDataDecodes;
    modeMessagesLeft_ = kFruitlessModeMessages;
    candidatesLeft_ = kFruitlessCandidates;
    symbolFound_ = false;
  }
  // Every symbol reads through its mode message and a data decode.
  // Once the data decodes are spent, an image that has shown no symbol yet is taken for print that
  // only mimics one (a checkerboard); one that has goes on for the symbols beside it.
  bool Spent() const override {
    return modeMessagesLeft_ == 0 || candidatesLeft_ == 0 || (dataDecodesLeft_ == 0 && !symbolFound_);
  }

  int DecodeMode(const GrayImage& image, const Region& region, bool tryNormalFirst, bool tryReversed, bool runes,
                 RSdecodingOfAztec& rs, bool& reversed, AztecFinderGrid& grid, OrientationPattern& pattern,
                 ModeMessageInformation& info, unsigned long long& modeBits);
  int CalcFinderGridAndModeMessage(const GrayImage& image, bool reversed, bool searchByFrameIndex, bool runes,
                                   const Region& region, const unsigned& frameIndex, RSdecodingOfAztec& rs,
                                   AztecFinderGrid& grid, OrientationPattern& pattern, ModeMessageInformation& info,
                                   unsigned long long& modeBits);
  static void CalcFrameIndex(unsigned parity, const FrameDeviations (&deviations)[2], unsigned& frameIndex);

  int DecodeModeMessage(const GrayImage& image, const AztecFinderGrid& grid, bool reversed, bool runes,
                        CommonCodeMesh& mesh, RSdecodingOfAztec& rs, OrientationPattern& pattern,
                        ModeMessageInformation& info, unsigned long long& idealRing);
  static bool CalcCodeMesh(const GrayImage& image, bool allowOutside, const CommonCodeGrid& grid, const Vector& offset,
                           CommonCodeMesh& mesh);
  static bool CalcCodeMeshWithoutCenter(const CommonCodeGrid& grid, unsigned colLow, unsigned colHigh,
                                        unsigned rowLow, unsigned rowHigh, CommonCodeMesh& mesh);

  int DecodeCompactSymbol(const GrayImage& image, bool reversed, const AztecFinderGrid& grid, unsigned layers,
                          unsigned width, unsigned total, unsigned data, CommonCodeMesh& mesh,
                          BinarizationTableForAztec& table, DecodedLabel& label);
  int DecodeFullRangeSymbol(const GrayImage& image, bool reversed, const AztecFinderGrid& grid, unsigned layers,
                            unsigned width, unsigned total, unsigned data, CommonCodeMesh& mesh,
                            BinarizationTableForAztec& table, DecodedLabel& label);
  int DecodeLowLayerSymbol(const GrayImage& image, bool compact, bool reversed, const Region& innerFrame,
                           unsigned layers, unsigned width, unsigned total, unsigned data, CommonCodeMesh& mesh,
                           BinarizationTableForAztec& table, DecodedLabel& label);
  int DecodeCodeMesh(const GrayImage& image, bool reversed, bool laplacian, const CommonCodeMesh& mesh,
                     unsigned layers, unsigned width, unsigned total, unsigned data, bool compact,
                     BinarizationTableForAztec& table, DecodedLabel& label);
  static void CalcSymbolRegionFromCodeMesh(const CommonCodeMesh& mesh, Region& region);

  // Symbols of five layers and more, cell by cell between the reference grid's crossings.
  int DecodeHighLayerFullRangeSymbol(const GrayImage& image, bool reversed, const AztecFinderGrid& grid,
                                     unsigned layers, unsigned width, unsigned total, unsigned data,
                                     CommonCodeMesh& mesh, BinarizationTableForAztec& table, DecodedLabel& label);
  bool CalcFullRangeCodeMesh(const GrayImage& image, const ReferenceGridPointTable& table, CommonCodeMesh& mesh);
  bool CalcCodeMeshInRegion(const GrayImage& image, const ReferenceGridPointTable& table, int cells,
                            unsigned cellSize, int border, int column, int row, CommonCodeMesh& mesh);
  bool CalcCurveIsHorizontal(const ReferenceGridPointTable& table, bool& horizontal) const;
  bool CorrectCurvedMesh(const GrayImage& image, bool reversed, bool laplacian, bool horizontal,
                         const ReferenceGridPointTable& table, CommonCodeMesh& mesh);
  void CalcCenterPointArray(const GrayImage& image, bool reversed, bool laplacian, const bool& horizontal,
                            const ReferenceGridPointTable& table, int line, Array<Point, 11>& points) const;
  bool CalcCodeMeshInTwoRegion(const GrayImage& image, bool horizontal, const ReferenceGridPointTable& table,
                               const Array<Point, 11>& points, int cells, unsigned outerSize, unsigned firstHalf,
                               unsigned secondHalf, int border, int column, int row, CommonCodeMesh& mesh);
  const ReferenceGridPointTable& referenceTable() const { return referenceTable_; }

  // How the last symbol was sampled: 1 one grid over a symbol of up to four layers, 2 the same after
  // the outer code region was refined, 3 line by line over a curved compact symbol, 4 cell by cell,
  // 5 cell by cell split along the curvature.
  int lastPath = 0;

  unsigned searchedCount() const { return searched_.Count(); }
  const AztecCodewordLayer& codewordLayer() const { return layer_; }

 private:
  void RateForTuning(DecodedLabel& label) const;
  // A symbol found: the candidates' and mode messages' budgets count again from it.
  void FoundSymbol() {
    symbolFound_ = true;
    modeMessagesLeft_ = kFruitlessModeMessages;
    candidatesLeft_ = kFruitlessCandidates;
  }

  const AztecSettings& settings_;
  RSdecodingOfAztec rs_;
  DataStreamConversionForAztecCode conversion_;
  AztecCodewordLayer layer_;
  Region searchedStorage_[kSearchedRegions];
  SearchedRegionStack searched_;
  unsigned largeDecodesLeft_ = kFruitlessLargeDecodes;
  unsigned dataDecodesLeft_ = kFruitlessDataDecodes;
  unsigned modeMessagesLeft_ = kFruitlessModeMessages;
  unsigned candidatesLeft_ = kFruitlessCandidates;
  // Set by the last mode message read: whether its bullseye found a symbol.
  bool modeFound_ = false;
  // Whether the image has shown a symbol (a mode message that found one).
  bool symbolFound_ = false;
  // Whether rings of the current pass passed the bullseye check.
  bool bullseyeHeld_ = false;
  Line gridColumns_[kMeshSide];
  Line gridRows_[kMeshSide];
  CommonCodeGrid grid_;
  CalcFrameColorSubroutine frameColor_;
  CalcFinderRegionSubroutine finderRegion_;
  AztecFinderSearcher finderSearcher_{finderRegion_};
  ModeBitsDecoder modeBits_;
  BinarizationSubroutineForAztec binarization_;
  CalcOuterCodeRegionSubroutine outerRegion_;
  CalcReferencePointsSubroutine reference_;
  CalcCurvedCompactTableSubroutine curved_;
  ReferenceGridPointTable referenceTable_{};

  // Carved once from the handle's scratch area.
  CommonCodeMesh mesh_{};
  CommonLuminanceMap plainMap_{};
  CommonLuminanceMap lapMap_{};
  BinarizationTableForAztec table_{};
  bool carved_ = false;
};

}  // namespace DEC2DZarn
