// The QR decoder: from a candidate region of the code search to a label. Finds the finder
// patterns, reads format and version, votes on the code model, samples the symbol and hands the
// corrected codewords to the conversion.
#pragma once

#include <cstdint>

#include "core/binarization.h"
#include "core/code_grid.h"
#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/value_types.h"
#include "engine/decoder_interfaces.h"
#include "engine/linear_front.h"
#include "qr/qr_codeword.h"
#include "qr/qr_conversion.h"
#include "qr/qr_finder.h"
#include "qr/qr_format.h"
#include "qr/qr_mesh.h"

namespace DEC2DZarn {

// The handle's shared 256 x 256 work table.
using QRSharedWorkTable = VariableSizeVirtualTable<GapAndThreshold>;

// Format readings of one finder group, and the version estimate. The modules beside a finder are
// read through a small grid around it, fitted to the neighbouring timing pattern and binarized.
class QRCodeVersionReader {
 public:
  struct Readings {
    QRFormatInformation model1Plain, model1Mirrored, model2Plain, model2Mirrored;
    MicroQRFormatInformation microPlain, microMirrored;
    // Bit errors the two format copies took to decode to one codeword (three finders), and the
    // fewest of a copy beside the top-left finder (kUnread where none decodes).
    unsigned agreedErrors = kUnread;
    unsigned nearErrors = kUnread;
  };
  static constexpr unsigned kUnread = 99;
  // The timing-pattern subroutine is shared with its owner (its work table is large).
  explicit QRCodeVersionReader(const AdjustToTimingPatternSubroutine& timing);
  QRCodeVersionReader(const QRCodeVersionReader&) = delete;
  QRCodeVersionReader& operator=(const QRCodeVersionReader&) = delete;

  int Start(const GrayImage& image, const QRFinderRegion& topLeft, const QRFinderRegion* topRight,
            const QRFinderRegion* bottomLeft, bool negative, Readings& out) const;
  int GetFormatType(const GrayImage& image, const QRFinderRegion& topLeft, const QRFinderRegion* topRight,
                    const QRFinderRegion* bottomLeft, bool negative, Readings& out) const;
  static bool CalcVersion(const QRFinderRegion& topLeft, const QRFinderRegion* topRight,
                          const QRFinderRegion* bottomLeft, unsigned& version);
  // The 18-bit version block beside a finder: bottom-left (true) or top-right; false when the
  // modules cannot be read.
  bool ReadVersionBlock(const GrayImage& image, const QRFinderRegion& finder, bool bottomLeft, bool negative,
                        std::uint32_t& word) const;
  // The luminance at every mesh point.
  static void GetLuminanceMap(const GrayImage& image, const CommonCodeMesh& mesh, CommonLuminanceMap& map);

  struct Reading;

 private:
  static constexpr unsigned kMaxMesh = 16;
  // Reads one rectangle of modules beside a finder into bits_ (true for dark in the symbol's sense).
  bool ReadAround(const GrayImage& image, const QRFinderRegion& finder, const Reading& reading, bool micro,
                  bool negative) const;

  const AdjustToTimingPatternSubroutine& timing_;
  BinarizationSubroutine binarization_;
  mutable Line columnStorage_[kMaxMesh];
  mutable Line rowStorage_[kMaxMesh];
  mutable CommonCodeGrid grid_;
  mutable Point meshStorage_[kMaxMesh * kMaxMesh];
  mutable CommonCodeMesh mesh_;
  mutable std::uint16_t luminanceStorage_[kMaxMesh * kMaxMesh];
  mutable CommonLuminanceMap luminance_;
  mutable GapAndThreshold gapStorage_[kMaxMesh * kMaxMesh];
  mutable CommonGapAndThresholdMap gaps_;
  mutable bool bitStorage_[18 * 18];
  mutable VariableSizeVirtualTable<bool> bits_;
};

class QRCodeDecoder final : public AbstractRegionDecoder, public PerImageState, public QRCodewordLayer {
 public:
  static constexpr unsigned kTableCells = 256 * 256;

  QRCodeDecoder(SharedMemoryDistributor& scratch, const QRSettings& settings, QRSharedWorkTable& shared);
  QRCodeDecoder(const QRCodeDecoder&) = delete;
  QRCodeDecoder& operator=(const QRCodeDecoder&) = delete;

  bool Start(const GrayImage& image, const Region& region, DecodedLabel& label) override;
  bool CanPreCheckCentralReading() const override { return false; }
  // A finder group is decoded whatever the image has spent when its format reading holds: its two
  // format copies decode to one codeword with at most kHeldFormatErrors bit errors between them, or
  // one copy decodes without error. Of the symbols that read in the corpus, the cost frames and the
  // grids all but one held it (with 1 error at most); groups of drawn and photographed tiles of
  // finders, rings, bullseyes and checkerboards took 1 or more in their best copy and 5 or more over
  // two agreeing ones, and random modules hold it about once in 250 groups.
  static constexpr unsigned kHeldFormatErrors = 2;
  // The groups whose format reading does not hold that an image may decode in vain. Symbols read
  // after at most one such group before them; a field of finder-like tiles gives a group at nearly
  // every tile, and finding a tile group's three finders costs some 1.6 M.
  static constexpr unsigned kFruitlessGroups = 3;
  // The candidate regions an image may search for finders in vain (no group of finders found). A
  // symbol's finders turned up within the first 66 such searches (32 in the corpus and cost frames);
  // a field of rings or finder tiles offers a region at every tile, each searched along several lines
  // (some 45 k instructions).
  static constexpr unsigned kFruitlessFinderSearches = 128;
  // Each group that held or read grows both: in a frame of several symbols each brings print of its
  // own (a damaged neighbour's finders, text, rules) that the search may meet before the next one.
  // Alone, a symbol read after at most one fruitless group and 66 fruitless searches: each symbol
  // adds twice the one and about the other.
  static constexpr unsigned kFruitlessGroupsPerSymbol = 2;
  static constexpr unsigned kFruitlessFinderSearchesPerSymbol = 64;
  void ResetPerImage() override {
    searched_.stack.Clear();
    fruitlessGroups_ = 0;
    fruitlessSearches_ = 0;
    symbols_ = 0;
  }
  bool Spent() const override {
    return fruitlessGroups_ >= kFruitlessGroups + kFruitlessGroupsPerSymbol * symbols_ ||
           fruitlessSearches_ >= kFruitlessFinderSearches + kFruitlessFinderSearchesPerSymbol * symbols_;
  }
  // What this image has found: groups whose format reading held or that read, and the groups and
  // finder searches spent in vain.
  unsigned symbolsFound() const { return symbols_; }
  unsigned fruitlessGroups() const { return fruitlessGroups_; }
  unsigned fruitlessSearches() const { return fruitlessSearches_; }
  // Whether a group's format readings hold (micro: a single finder).
  static bool FormatHolds(const QRCodeVersionReader::Readings& readings);

  // Vote and dispatch over the finder groups; held tells whether a group's format reading held.
  int Start(const GrayImage& image, bool negative, const StackInterface<QRFinderGroup>& groups, DecodedLabel& label,
            bool& held);
  // The vote over the groups' format readings (readings[1] belongs to the second group) and the
  // family decoders in its order.
  int Vote(const GrayImage& image, bool negative, const StackInterface<QRFinderGroup>& groups,
           const QRCodeVersionReader::Readings (&readings)[2], DecodedLabel& label);

  // Family decoders; nonzero when the label was written.
  int DecodeModel2VersionOne(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion& tr,
                             const QRFinderRegion& bl, bool negative, unsigned version, const QRFormatInformation& plain,
                             const QRFormatInformation& mirrored, DecodedLabel& label);
  int DecodeCurvedModel2VersionOne(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion& tr,
                                   const QRFinderRegion& bl, bool negative, unsigned version,
                                   const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                   DecodedLabel& label);
  int DecodeModel2SmallVersions(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion& tr,
                                const QRFinderRegion& bl, bool negative, unsigned version,
                                const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                DecodedLabel& label);
  int DecodeModel2CommonVersions(const GrayImage& image, const QRFinderRegion* tl, const QRFinderRegion* tr,
                                 const QRFinderRegion* bl, bool negative, unsigned version,
                                 const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                 DecodedLabel& label);
  int DecodeModel1CommonVersions(const GrayImage& image, const QRFinderRegion* tl, const QRFinderRegion* tr,
                                 const QRFinderRegion* bl, bool negative, unsigned version,
                                 const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                 DecodedLabel& label);
  int DecodeMicroCommonVersions(const GrayImage& image, const QRFinderRegion& finder, bool negative, bool mirrored,
                                unsigned version, const MicroQRFormatInformation& format, DecodedLabel& label);

  // Low-contrast codewords offered to the correction as erasures (the common-versions family);
  // tests switch it off to show what the erasures add.
  bool useErasureCandidates = true;

  bool searchedFull() const { return searched_.stack.IsFull(); }
  unsigned searchedCount() const { return searched_.stack.Count(); }
  // Which family decoded last: 1 flat version one, 2 common versions, 3 Micro QR, 4 Model 1,
  // 5 small versions, 6 curved.
  int lastFamily = 0;

  // The level at every mesh point, bilinear or of the Laplacian-sharpened image, into map (reshaped
  // to the mesh); false when a point comes within three pixels of the image's border, the levels of
  // the points before it written. portable takes the border check and the sharpened levels by the
  // scalar forms every target has, also where the host has wider lanes (tests compare both).
  static bool SampleMesh(const GrayImage& image, const CommonCodeMesh& mesh, bool laplacian, CommonLuminanceMap& map,
                         bool portable = false);

  // The Model 2 mesh builder; tests reach its switches and findings through it.
  CalcModel2QRCodeMeshSubroutine& model2Mesh() { return model2Mesh_; }

 private:
  bool Binarize(const GrayImage& image, unsigned n, bool negative, bool laplacian);
  int DecodeModel2Mesh(const GrayImage& image, unsigned version, const QRFormatInformation& plain,
                       const QRFormatInformation& mirrored, bool negative, bool erasures, bool& mirroredOut);
  bool DecodeModel1MeshPart(unsigned version, const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                            bool& mirroredOut);
  // The Model 2 data sequence for the version and the reading's level into sequence_ (or
  // mirroredSequence_), built only when that table holds another.
  bool Model2Sequence(unsigned version, const QRFormatInformation& format, bool mirroredTable);
  bool DecodeModel2MeshPart(unsigned version, const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                            bool& mirroredOut);
  // CalcMaskedDataStream of modules_ through sequence_ read plain or mirroredSequence_ read
  // mirrored, into stream_.
  bool ReadStream(bool mirroredTable, unsigned mask);
  int Finish(QRModel model, unsigned version, bool mirrored, bool negative, DecodedLabel& label);
  // The decoded symbol as it should look, true where a module shows light in the image.
  void IdealTable(QRModel model, unsigned version, unsigned mask, bool mirrored, bool negative);
  void CalcCodeRegion(bool mirrored, Region& region) const;

  const QRSettings& settings_;
  QRSharedWorkTable& shared_;
  QRFinderRegionStack searched_;
  unsigned fruitlessGroups_ = 0;
  unsigned fruitlessSearches_ = 0;
  unsigned symbols_ = 0;
  // Start past the settings and the searched finders: the finders searched, grouped and decoded;
  // searchedInVain tells a search that found no group of finders.
  bool Read(const GrayImage& image, const Region& region, DecodedLabel& label, bool& searchedInVain);
  QRFinderSearcher finderSearcher_;
  AdjustToTimingPatternSubroutine timing_;
  QRCodeVersionReader versionReader_{timing_};
  BinarizationSubroutine binarization_;
  CalcModel2QRCodeMeshSubroutine model2Mesh_;
  CalcModel1QRCodeMeshSubroutine model1Mesh_{model2Mesh_, model2Mesh_.searcher()};
  CalcMicroQRCodeMeshSubroutine microMesh_{model2Mesh_};
  DataStreamConversionForQRCode conversion_;

  // Carved once from the handle's scratch area.
  CommonCodeMesh mesh_;
  CommonLuminanceMap plainMap_;
  CommonLuminanceMap lapMap_;
  VariableSizeVirtualTable<bool> modules_;
  VariableSizeVirtualTable<int> sequence_;
  VariableSizeVirtualTable<int> mirroredSequence_;
  VariableLengthVirtualArray<BitAndLuminance> bits_;
  VariableLengthVirtualArray<unsigned short> plainErasures_;
  VariableLengthVirtualArray<unsigned short> mirroredErasures_;
  bool carved_ = false;

  DataStreamForQRCode stream_;
  unsigned sequenceCount_ = 0;
  unsigned mirroredCount_ = 0;
  unsigned decodedMask_ = 0;
  std::uint16_t decodedWord_ = 0;
  // Which Model 2 table sequence_ and mirroredSequence_ hold (0: none or another kind).
  std::uint32_t sequenceKey_ = 0;
  std::uint32_t mirroredKey_ = 0;
  // Where each stream bit lies for sequence_ read plain [0] and mirroredSequence_ read mirrored
  // [1], while positionsBuilt_ holds; dark_ takes the unmasked modules.
  std::uint16_t positions_[2][kPositions];
  bool positionsBuilt_[2] = {false, false};
  std::uint8_t dark_[kPositionSide * kPositionSide + 1];
  bool mirroredBuilt_ = false;  // mirroredSequence_ holds the mirrored Model 2 reading's table
  bool usePlainErasures_ = false;
  bool useMirroredErasures_ = false;
  const CommonLuminanceMap* decodedMap_ = nullptr;
};

}  // namespace DEC2DZarn
