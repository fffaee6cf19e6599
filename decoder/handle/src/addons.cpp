#include "handle/addons.h"

#include <mutex>
#include <new>

#include "handle/decoder_handle.h"
#include "ocr/ocr_addon.h"
#include "postal/postal_decoder.h"

extern "C" void DEC2D_ADDONS_ImplementSingletonOCR(DEC2D_HANDLE handle) {
  if (handle == nullptr) return;
  DEC2DZarn::DecoderHandle* h = DEC2DZarn::DecoderHandle::From(handle);
  // Callers may install from several threads at once.
  static std::mutex installing;
  const std::lock_guard<std::mutex> lock(installing);
  // Each handle owns its add-ons, built once over its own settings and scratch area (the OCR
  // readers' tables live there), so every handle reads text and postal codes with its own record.
  if (!h->ocrAddon) h->ocrAddon.reset(new (std::nothrow) DEC2DZarn::OCRAddon(h->property, h->decoderSettings, h->scratchView));
  if (h->ocrAddon) h->ocrAddon->Attach(h->codeSearcher, h->scratchView);
  if (!h->postalAddon) h->postalAddon.reset(new (std::nothrow) DEC2DZarn::PostalAddon(h->decoderSettings));
  h->stackAndPostalDecoder.postal = h->postalAddon.get();
  h->barAndPostalDecoder.postal = h->postalAddon.get();
}
