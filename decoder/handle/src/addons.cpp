#include "handle/addons.h"

#include "handle/decoder_handle.h"
#include "ocr/ocr_addon.h"
#include "postal/postal_decoder.h"

extern "C" void DEC2D_ADDONS_ImplementSingletonOCR(DEC2D_HANDLE handle) {
  if (handle == nullptr) return;
  DEC2DZarn::DecoderHandle* h = DEC2DZarn::DecoderHandle::From(handle);
  // Both add-ons are built on the first call, from that handle's settings (they name the record's
  // settings, so they stay valid for later handles over the same record). The OCR readers' tables
  // live in the first handle's scratch area: only that handle gets them.
  static DEC2DZarn::OCRAddon ocr(h->property, h->decoderSettings, h->scratchView);
  ocr.Attach(h->codeSearcher, h->scratchView);

  static DEC2DZarn::PostalAddon postal(h->decoderSettings);
  h->stackAndPostalDecoder.postal = &postal;
  h->barAndPostalDecoder.postal = &postal;
}
