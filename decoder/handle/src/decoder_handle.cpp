#include "handle/decoder_handle.h"

#include <new>

#include "engine/dec2d_api.h"
#include "ocr/ocr_addon.h"
#include "postal/postal_decoder.h"

namespace DEC2DZarn {

DecoderHandle::DecoderHandle(const DEC2DProperty* record)
    : TwoDimensionDecoder(record),
      barCodeDecoder(scratchView, decoderSettings),
      sharedWorkStorage{},
      sharedWorkTable(QRSharedWorkTable::Over(sharedWorkStorage, 256, 256)),
      qrScratch(SharedMemoryDistributor::Over(scratchView)),
      qrCodeDecoder(qrScratch, decoderSettings.qr, sharedWorkTable),
      dataMatrixDecoder(option, decoderSettings.dataMatrix),
      pdfDecoder(SharedMemoryDistributor::Over(scratchView), &decoderSettings.pdf),
      pdfLine(pdfDecoder),
      compositeDecoder(decoderSettings.composite, &pdfLine),
      aztecScratch(SharedMemoryDistributor::Over(scratchView)),
      aztecDecoder(aztecScratch, decoderSettings.aztec),
      dotCodeDecoder(decoderSettings.dotCode),
      oldMatrixDecoder(decoderSettings.legacy) {
  DecoderSlots slots{};
  slots.barCode = &barCodeDecoder;
  slots.pdf = &pdfDecoder;
  slots.composite = &compositeDecoder;
  // The region decoders, each shape of candidate offered in this order.
  RegionDecoders& r = slots.regions;
  r.Add(RegionDecoder::OnRegion(KindsOf({SYMBOLOGY_QR, SYMBOLOGY_MICRO_QR}), &qrCodeDecoder, &qrCodeDecoder));
  r.Add(RegionDecoder::OnRegion(KindsOf({SYMBOLOGY_AZTEC}), &aztecDecoder, &aztecDecoder));
  r.Add(RegionDecoder::OnL(KindsOf({SYMBOLOGY_DATA_MATRIX}), &dataMatrixDecoder));
  r.Add(RegionDecoder::OnScanLine(KindsOf({SYMBOLOGY_CHINESE_SENSIBLE, SYMBOLOGY_MAXICODE}), &oldMatrixDecoder));
  r.Add(RegionDecoder::OnDot(KindsOf({SYMBOLOGY_DOTCODE}), &dotCodeDecoder, &dotCodeDecoder));
  InstallDecoders(slots);
}

DecoderHandle::~DecoderHandle() = default;

}  // namespace DEC2DZarn

using DEC2DZarn::DecoderHandle;

namespace {

const DEC2DZarn::DEC2DProperty* g_property = nullptr;

}  // namespace

extern "C" {

void DEC2D_SetDec2DProperty(const DEC2DZarn::DEC2DProperty* property) { g_property = property; }

DEC2D_HANDLE DEC2D_GetSingletonDecoderHandle() {
  static DecoderHandle handle(g_property);
  return static_cast<DEC2DZarn::TwoDimensionDecoder*>(&handle);
}

DEC2D_HANDLE DEC2D_CreateDecoderHandle() {
  DecoderHandle* handle = new (std::nothrow) DecoderHandle(g_property);
  return handle != nullptr ? static_cast<DEC2DZarn::TwoDimensionDecoder*>(handle) : nullptr;
}

void DEC2D_DeleteDecoderHandle(DEC2D_HANDLE handle) {
  if (handle != nullptr) delete DecoderHandle::From(handle);
}

unsigned DEC2D_GetDecoderSize() { return static_cast<unsigned>(sizeof(DecoderHandle)); }

}  // extern "C"
