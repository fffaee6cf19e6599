#include "handle/decoder_handle.h"

#include <new>

#include "core/decoder_settings_record.h"
#include "engine/dec2d_api.h"

namespace DEC2DZarn {

DecoderHandle::DecoderHandle(const DEC2DProperty* record)
    : TwoDimensionDecoder(record),
      decoderSettings(DecoderSettingsFromRecord(record)),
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
  slots.qrCode = &qrCodeDecoder;
  slots.perImage[0] = &qrCodeDecoder;
  slots.dataMatrix = &dataMatrixDecoder;
  slots.pdf = &pdfDecoder;
  slots.composite = &compositeDecoder;
  slots.aztec = &aztecDecoder;
  slots.perImage[1] = &aztecDecoder;
  slots.dotCode = &dotCodeDecoder;
  slots.perImage[2] = &dotCodeDecoder;
  slots.oldMatrix = &oldMatrixDecoder;
  InstallDecoders(slots);
}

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
