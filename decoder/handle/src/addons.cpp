#include "handle/addons.h"

#include "handle/decoder_handle.h"
#include "postal/postal_decoder.h"

extern "C" void DEC2D_ADDONS_ImplementSingletonOCR(DEC2D_HANDLE handle) {
  if (handle == nullptr) return;
  DEC2DZarn::DecoderHandle* h = DEC2DZarn::DecoderHandle::From(handle);
  // The OCR add-on is built here too once the OCR readers exist, over the handle's scratch area,
  // and attached to the code searcher.

  // Built on the first call, from that handle's settings (they name the record's settings, so they
  // stay valid for later handles over the same record); every handle then shares it.
  static DEC2DZarn::PostalAddon postal(h->decoderSettings.postal);
  h->stackAndPostalDecoder.postal = &postal;
  h->barAndPostalDecoder.postal = &postal;
}
