// The small Model 2 versions on a curved label: the mesh follows the bend of the symbol.
#include "qr/qr_decoder.h"

namespace DEC2DZarn {

int QRCodeDecoder::DecodeCurvedModel2VersionOne(const GrayImage& image, const QRFinderRegion& tl,
                                                const QRFinderRegion& tr, const QRFinderRegion& bl, bool negative,
                                                unsigned version, const QRFormatInformation& plain,
                                                const QRFormatInformation& mirrored, DecodedLabel& label) {
  if (model2Mesh_.StartForCurvedSmallVersion(image, tl, tr, bl, negative, version, mesh_) == 0) return 0;
  bool mirroredOut = false;
  if (DecodeModel2Mesh(image, version, plain, mirrored, negative, false, mirroredOut) == 0) return 0;
  lastFamily = 6;
  return Finish(QRModel::kModel2, version, mirroredOut, negative, label);
}

}  // namespace DEC2DZarn
