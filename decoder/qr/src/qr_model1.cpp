// QR Model 1: the mesh, the data sequence and its reading plain and mirrored.
#include "qr/qr_decoder.h"

namespace DEC2DZarn {

// Tries the plain format and then the mirrored one on modules that are already binarized, skips an
// invalid format and stops at the first stream that corrects. mirroredOut is set before the
// reading, so it means something only when true is returned; the decoded mask and word change only
// on success.
bool QRCodeDecoder::DecodeModel1MeshPart(unsigned version, const QRFormatInformation& plain,
                                         const QRFormatInformation& mirrored, bool& mirroredOut) {
  for (int pass = 0; pass < 2; ++pass) {
    const bool m = pass == 1;
    const QRFormatInformation& f = m ? mirrored : plain;
    if (!f.valid) continue;
    mirroredOut = m;
    if (!ReadStream(m, f.mask)) continue;
    if (CorrectDataStreamModel1(version, f, stream_)) {
      decodedMask_ = f.mask;
      decodedWord_ = f.word;
      return true;
    }
  }
  return false;
}

int QRCodeDecoder::DecodeModel1CommonVersions(const GrayImage& image, const QRFinderRegion* tl, const QRFinderRegion* tr,
                                              const QRFinderRegion* bl, bool negative, unsigned version,
                                              const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                              DecodedLabel& label) {
  if (version < 1 || version > 14) return 0;
  if (!plain.valid && !mirrored.valid) return 0;
  if (model1Mesh_.Start(image, tl, tr, bl, negative, version, mesh_) == 0) return 0;
  const unsigned n = QRSymbolSize(QRModel::kModel1, version);
  if (plain.valid) {
    // Model2Sequence caches its table here under a key with the top bit set. Zero can never match
    // such a key, so a later Model 2 reading rebuilds the table instead of walking Model 1 cells.
    sequenceKey_ = 0;
    positionsBuilt_[0] = false;
    if (!dataSequence.StartForModel1(version, plain, sequence_, sequenceCount_, positions_[0], false)) return 0;
    positionsBuilt_[0] = true;
  }
  if (mirrored.valid) {
    mirroredKey_ = 0;
    positionsBuilt_[1] = false;
    if (!dataSequence.StartForModel1(version, mirrored, mirroredSequence_, mirroredCount_, positions_[1], true)) return 0;
    positionsBuilt_[1] = true;
  }
  bool mirroredOut = false;
  bool ok = false;
  // The second attempt binarizes with the last argument set; the sequence tables built above serve
  // both attempts.
  for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
    if (!Binarize(image, n, negative, attempt == 1)) return 0;
    ok = DecodeModel1MeshPart(version, plain, mirrored, mirroredOut);
  }
  if (!ok) return 0;
  lastFamily = 4;
  return Finish(QRModel::kModel1, version, mirroredOut, negative, label);
}

}  // namespace DEC2DZarn
