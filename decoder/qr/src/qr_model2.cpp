// QR Model 2: the data sequence, the reading of a sampled mesh plain and mirrored (with erasures
// where they are offered), and the flat families (version one, small versions, common versions).
#include "qr/qr_decoder.h"

namespace DEC2DZarn {

// Builds the module order for one direction, or keeps the table of an earlier call with the same
// version and level, so a retry on a refitted mesh costs no rebuild. For version 7 and level 1 the
// key is 0x80070001; the top bit keeps a wanted key from equalling zero, which stands for no
// table.
bool QRCodeDecoder::Model2Sequence(unsigned version, const QRFormatInformation& format, bool mirroredTable) {
  VariableSizeVirtualTable<int>& table = mirroredTable ? mirroredSequence_ : sequence_;
  unsigned& count = mirroredTable ? mirroredCount_ : sequenceCount_;
  std::uint32_t& key = mirroredTable ? mirroredKey_ : sequenceKey_;
  // The table depends on the version and the level only.
  const std::uint32_t wanted = 0x80000000u | (version << 16) | (format.level & 0xFFFFu);
  if (key == wanted) return true;
  // Cleared before the build because StartForModel2 writes into the shared table: after a failure
  // neither the key nor the positions flag claims usable contents.
  key = 0;
  const unsigned i = mirroredTable ? 1 : 0;
  positionsBuilt_[i] = false;
  if (!dataSequence.StartForModel2(version, format, table, count, positions_[i], mirroredTable)) return false;
  key = wanted;
  positionsBuilt_[i] = true;
  return true;
}

// Reads the stream plain and, if that fails or the plain format is invalid, mirrored. The caller
// must have binarized the modules, built the plain table and set the erasure flags. After false,
// mirroredOut just names the last direction tried.
bool QRCodeDecoder::DecodeModel2MeshPart(unsigned version, const QRFormatInformation& plain,
                                         const QRFormatInformation& mirrored, bool& mirroredOut) {
  if (plain.valid) {
    mirroredOut = false;
    if (ReadStream(false, plain.mask)) {
      const bool ok = usePlainErasures_ ? CorrectDataStreamModel2(version, plain, plainErasures_, stream_)
                                        : CorrectDataStreamModel2(version, plain, stream_);
      if (ok) {
        decodedMask_ = plain.mask;
        decodedWord_ = plain.word;
        return true;
      }
    }
  }
  if (mirrored.valid) {
    mirroredOut = true;
    // Same version as the plain reading's table, so this cannot fail where that one did not.
    if (!mirroredBuilt_ && !Model2Sequence(version, mirrored, true)) return false;
    mirroredBuilt_ = true;
    if (!ReadStream(true, mirrored.mask)) return false;
    const bool ok = useMirroredErasures_ ? CorrectDataStreamModel2(version, mirrored, mirroredErasures_, stream_)
                                         : CorrectDataStreamModel2(version, mirrored, stream_);
    if (ok) {
      decodedMask_ = mirrored.mask;
      decodedWord_ = mirrored.word;
    }
    return ok;
  }
  return false;
}

// Decodes from the mesh the caller has put in mesh_: binarize, prepare the sequence tables,
// collect erasures if asked for, read, and on failure binarize the second way and read again.
// Returns 1 on success, with mirroredOut telling the direction, otherwise 0.
int QRCodeDecoder::DecodeModel2Mesh(const GrayImage& image, unsigned version, const QRFormatInformation& plain,
                                    const QRFormatInformation& mirrored, bool negative, bool erasures,
                                    bool& mirroredOut) {
  if (!plain.valid && !mirrored.valid) return 0;
  const unsigned n = QRSymbolSize(QRModel::kModel2, version);
  if (!Binarize(image, n, negative, false)) return 0;
  if (plain.valid && !Model2Sequence(version, plain, false)) return 0;
  // The mirrored reading's table waits until a reading needs it: most symbols decode plain.
  mirroredBuilt_ = false;
  const bool withErasures = erasures && useErasureCandidates;
  // Built now when the mirrored reading is the only one, or when its erasures are computed below,
  // which walks this table.
  if (mirrored.valid && (!plain.valid || withErasures)) {
    if (!Model2Sequence(version, mirrored, true)) return 0;
    mirroredBuilt_ = true;
  }
  // Cleared on each call, so that erasure lists left by an earlier mesh or symbol are not applied.
  usePlainErasures_ = useMirroredErasures_ = false;
  if (withErasures) {
    // Both branches fill bits_, through the prepared positions when those were built. The mirrored
    // reading below refills bits_, so the plain erasures have to be extracted first.
    if (plain.valid && (positionsBuilt_[0] ? CalcBitAndLuminanceAt(positions_[0], sequence_, modules_, plainMap_,
                                                                   sequenceCount_, false, bits_, kTableCells)
                                           : CalcBitAndLuminance(sequence_, modules_, plainMap_, sequenceCount_,
                                                                 false, bits_, kTableCells))) {
      usePlainErasures_ = erasureIndex.Start(negative, bits_, plainErasures_);
    }
    if (mirrored.valid && (positionsBuilt_[1] ? CalcBitAndLuminanceAt(positions_[1], mirroredSequence_, modules_,
                                                                      plainMap_, mirroredCount_, true, bits_,
                                                                      kTableCells)
                                              : CalcBitAndLuminance(mirroredSequence_, modules_, plainMap_,
                                                                    mirroredCount_, true, bits_, kTableCells))) {
      useMirroredErasures_ = erasureIndex.Start(negative, bits_, mirroredErasures_);
    }
  }
  if (!DecodeModel2MeshPart(version, plain, mirrored, mirroredOut)) {
    // The sequence tables and the erasure lists of the first binarization stay in use for this
    // one.
    if (!Binarize(image, n, negative, true)) return 0;
    if (!DecodeModel2MeshPart(version, plain, mirrored, mirroredOut)) return 0;
  }
  return 1;
}

// Takes versions 1 to 6, without erasures and without the timing refit that the other two Model 2
// families fall back on.
int QRCodeDecoder::DecodeModel2VersionOne(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion& tr,
                                          const QRFinderRegion& bl, bool negative, unsigned version,
                                          const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                          DecodedLabel& label) {
  if (version < 1 || version > 6) return 0;
  Region region;
  if (model2Mesh_.StartForVersionOne(image, tl, tr, bl, negative, version, region) == 0) return 0;
  const int n = static_cast<int>(QRSymbolSize(QRModel::kModel2, version));
  // The rectangle runs from -1 to n inclusive, which leaves a one-cell border around the symbol:
  // version 1 has n = 21 and a mesh of 23 by 23, so module 0 is mesh cell 1.
  if (!mesh_.Reshape(static_cast<unsigned>(n + 2), static_cast<unsigned>(n + 2)) ||
      !model2Mesh_.CalcBlockMesh(image, region, Rectangle{-1, -1, n, n}, n - 1, n - 1, Vector{0, 0}, mesh_)) {
    return 0;
  }
  bool mirroredOut = false;
  if (DecodeModel2Mesh(image, version, plain, mirrored, negative, false, mirroredOut) == 0) return 0;
  lastFamily = 1;
  return Finish(QRModel::kModel2, version, mirroredOut, negative, label);
}

int QRCodeDecoder::DecodeModel2SmallVersions(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion& tr,
                                             const QRFinderRegion& bl, bool negative, unsigned version,
                                             const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                             DecodedLabel& label) {
  if (model2Mesh_.StartForSmallVersion(image, tl, tr, bl, negative, version, mesh_) == 0) return 0;
  bool mirroredOut = false;
  if (DecodeModel2Mesh(image, version, plain, mirrored, negative, false, mirroredOut) == 0) {
    // With a one-cell border, mesh cell 7 is module 6, the timing row and column. A symbol of 25
    // modules has 27 columns, and 27 - 14 = 13 counts modules 6 to 18, from one finder's dark edge
    // to the other's.
    const unsigned steps = mesh_.columns - 14;
    if (timing_.Start(image, Point{7, 7}, steps, false, Point{7, 7}, steps, false, negative, mesh_) == 0) return 0;
    if (DecodeModel2Mesh(image, version, plain, mirrored, negative, false, mirroredOut) == 0) return 0;
  }
  lastFamily = 5;
  return Finish(QRModel::kModel2, version, mirroredOut, negative, label);
}

// Reads the mesh as built and once more after a timing refit, with erasures requested both times.
// With two binarizations and two directions on each mesh, up to eight readings are made before the
// symbol is given up.
int QRCodeDecoder::DecodeModel2CommonVersions(const GrayImage& image, const QRFinderRegion* tl, const QRFinderRegion* tr,
                                              const QRFinderRegion* bl, bool negative, unsigned version,
                                              const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                              DecodedLabel& label) {
  if (version < 1 || version > 40) return 0;
  if (model2Mesh_.Start(image, tl, tr, bl, negative, version, mesh_) == 0) return 0;
  bool mirroredOut = false;
  if (DecodeModel2Mesh(image, version, plain, mirrored, negative, true, mirroredOut) == 0) {
    // Refit the mesh to both timing patterns and try once more.
    const unsigned steps = mesh_.columns - 14;
    // The refit changes mesh_ itself, so the modules must be binarized anew, which
    // DecodeModel2Mesh does on entry; the sequence tables still match by key.
    if (timing_.Start(image, Point{7, 7}, steps, false, Point{7, 7}, steps, false, negative, mesh_) == 0) return 0;
    if (DecodeModel2Mesh(image, version, plain, mirrored, negative, true, mirroredOut) == 0) return 0;
  }
  lastFamily = 2;
  return Finish(QRModel::kModel2, version, mirroredOut, negative, label);
}

}  // namespace DEC2DZarn
