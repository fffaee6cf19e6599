#include "engine/dec2d_api.h"

#include "engine/two_dimension_decoder.h"

using DEC2DZarn::DEC2DProperty;
using DEC2DZarn::TwoDimensionDecoder;

namespace {

TwoDimensionDecoder* Decoder(DEC2D_HANDLE handle) { return static_cast<TwoDimensionDecoder*>(handle); }

// The frame must hold height + 1 rows of stride samples with the width inside the stride.
bool FrameUsable(unsigned width, unsigned height, unsigned stride, const unsigned short* pixels) {
  return pixels != nullptr && width >= 2 && height >= 2 && stride >= width;
}

}  // namespace

extern "C" {

int DEC2D_ImplementFormatter(DEC2D_HANDLE handle, void* context, std::uint32_t spare1, std::uint32_t spare2,
                             DEC2D_Callback callback) {
  if (handle == nullptr) return 0;
  DEC2DZarn::Formatter& f = Decoder(handle)->formatter;
  f.context = context;
  f.spare1 = spare1;
  f.spare2 = spare2;
  f.callback = callback;
  return 1;
}

void DEC2D_OnTriggerDown(DEC2D_HANDLE handle) {
  if (handle != nullptr) Decoder(handle)->OnTriggerDown();
}

int DEC2DEX_Main(DEC2D_HANDLE handle, unsigned width, unsigned height, unsigned stride, unsigned short* pixels,
                 DEC2DZarn::tagDecodeOption* option, DEC2DZarn::Simulator* simulator) {
  if (handle == nullptr || !FrameUsable(width, height, stride, pixels)) return 0;
  return Decoder(handle)->Main(width, height, stride, pixels, option, simulator);
}

int DEC2D_Main(DEC2D_HANDLE handle, unsigned width, unsigned height, unsigned stride, unsigned short* pixels,
               DEC2DZarn::tagDecodeOption* option) {
  return DEC2DEX_Main(handle, width, height, stride, pixels, option, nullptr);
}

std::int32_t DEC2D_GetLastException(DEC2D_HANDLE handle) {
  return handle != nullptr ? Decoder(handle)->lastException : 0;
}

const DEC2DProperty* DEC2D_GetDec2DProperty(DEC2D_HANDLE handle) {
  return handle != nullptr ? Decoder(handle)->property : nullptr;
}

std::uint32_t DEC2D_GetSymbology(const DEC2DZarn::SymbologyIdentifier* identifier) {
  return identifier != nullptr ? static_cast<std::uint32_t>(identifier->symbology) : 0u;
}

std::uint32_t DEC2D_GetModifier(const DEC2DZarn::SymbologyIdentifier* identifier) {
  return identifier != nullptr ? identifier->modifier : 0u;
}

int DEC2D_GetAIMIdentifier(const DEC2DZarn::SymbologyIdentifier* identifier, char* buffer, unsigned length) {
  if (identifier == nullptr || buffer == nullptr) return 0;
  return identifier->GetAIMIdentifier(buffer, length);
}

char DEC2D_GetZarnIdentifier(const DEC2DZarn::SymbologyIdentifier* identifier) {
  return identifier != nullptr ? identifier->GetZarnIdentifier() : '\0';
}

}  // extern "C"
