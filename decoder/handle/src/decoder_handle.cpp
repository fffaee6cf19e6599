/*
 * Builds decoder handles over the record set last and gives them out through the C interface, as
 * one shared static handle or as heap handles the caller deletes. Pointers cross as the
 * TwoDimensionDecoder base, which From expects.
 */
#include "handle/decoder_handle.h"

#include <new>

#include "engine/dec2d_api.h"
#include "ocr/ocr_addon.h"
#include "postal/postal_decoder.h"

namespace DEC2DZarn {

DecoderHandle::DecoderHandle(const DEC2DProperty* record) : TwoDimensionDecoder(record) {
  // Set before InstallDecoders, which passes it to the searcher.
  stackedPerImage = &pdfDecoder;
  InstallDecoders(Slots());
}

// Defaulted here, where the add-on types held by unique_ptr are complete.
DecoderHandle::~DecoderHandle() = default;

}  // namespace DEC2DZarn

using DEC2DZarn::DecoderHandle;

namespace {

// The settings record the next handle is built over; a handle keeps the one it was built with.
const DEC2DZarn::DEC2DProperty* g_recordForNewHandles = nullptr;

}  // namespace

extern "C" {

void DEC2D_SetDec2DProperty(const DEC2DZarn::DEC2DProperty* property) { g_recordForNewHandles = property; }

DEC2D_HANDLE DEC2D_GetSingletonDecoderHandle() {
  // Built once, on the first call; a record set later does not reach it.
  static DecoderHandle handle(g_recordForNewHandles);
  return static_cast<DEC2DZarn::TwoDimensionDecoder*>(&handle);
}

DEC2D_HANDLE DEC2D_CreateDecoderHandle() {
  DecoderHandle* handle = new (std::nothrow) DecoderHandle(g_recordForNewHandles);
  return handle != nullptr ? static_cast<DEC2DZarn::TwoDimensionDecoder*>(handle) : nullptr;
}

void DEC2D_DeleteDecoderHandle(DEC2D_HANDLE handle) {
  if (handle != nullptr) delete DecoderHandle::From(handle);
}

unsigned DEC2D_GetDecoderSize() { return static_cast<unsigned>(sizeof(DecoderHandle)); }

}  // extern "C"
