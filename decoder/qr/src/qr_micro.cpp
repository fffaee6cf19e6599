// Micro QR: the mesh from its one finder, the data sequence and the masked stream.
#include "qr/qr_decoder.h"

namespace DEC2DZarn {

int QRCodeDecoder::DecodeMicroCommonVersions(const GrayImage& image, const QRFinderRegion& finder, bool negative,
                                             bool mirrored, unsigned version, const MicroQRFormatInformation& format,
                                             DecodedLabel& label) {
  const unsigned n = QRSymbolSize(QRModel::kMicro, version);
  sequenceKey_ = 0;
  positionsBuilt_[0] = false;  // read either way here, by the table itself
  if (!dataSequence.StartForMicro(version, format, sequence_, sequenceCount_)) return 0;
  bool ok = false;
  bool meshed = false;
  for (int attempt = 0; attempt < 4 && !ok; ++attempt) {
    // The grid moved onto the timing patterns, then foreshortened as a tilted label shows it; each
    // sampled plain, then sharpened.
    if (attempt % 2 == 0) meshed = microMesh_.Start(image, finder, negative, version, mesh_, attempt == 2) != 0;
    if (!meshed || !Binarize(image, n, negative, attempt % 2 == 1)) continue;
    static const unsigned kModel2Mask[4] = {1, 4, 6, 7};  // as MaskingForMicro picks
    if (!CalcMaskedDataStream(mirrored, kModel2Mask[format.mask & 3], sequence_, modules_, sequenceCount_, stream_)) {
      return 0;
    }
    ok = CorrectDataStreamMicro(version, format, stream_);
  }
  if (!ok) return 0;
  decodedMask_ = format.mask;
  decodedWord_ = format.word;
  lastFamily = 3;
  return Finish(QRModel::kMicro, version, mirrored, negative, label);
}

}  // namespace DEC2DZarn
