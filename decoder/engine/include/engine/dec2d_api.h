// The decoder library's C interface. Every function takes the handle first and reports success as
// a nonzero int.
#pragma once

#include <cstdint>

#include "engine/dec2d_types.h"

namespace DEC2DZarn {
class DEC2DProperty;
struct tagDecodeOption;
class Simulator;
}  // namespace DEC2DZarn

typedef void* DEC2D_HANDLE;

// What may run at once. Each handle decodes on one thread at a time: DEC2D_OnTriggerDown, DEC2D_Main
// and the getters inside its callback never run on one handle from two threads together. Any number
// of handles made by DEC2D_CreateDecoderHandle (and the singleton) decode side by side, each on its
// own thread: while decoding, a handle writes only what is its own (its scratch area, its
// Reed-Solomon corrector, its add-ons, its copies of the setting references, whose rounds are counted
// per thread), and the field and character tables that handles share are built before use and only
// read. The legacy engine (MaxiCode, Han Xin Code) is one per process: each handle keeps its own
// engine state, and handles take turns in the engine, one call at a time. Simulation::simulator is
// the observer of the call on the calling thread. DEC2D_SetDec2DProperty and the building and freeing
// of handles are not made for two threads at once; DEC2D_ADDONS_ImplementSingletonOCR is.

extern "C" {

// The handle functions (registering the record, building, freeing and sizing a handle) come with
// decoder_handle, whose handle embeds the decoders; the others work on any engine handle.
void DEC2D_SetDec2DProperty(const DEC2DZarn::DEC2DProperty* property);
DEC2D_HANDLE DEC2D_GetSingletonDecoderHandle();
DEC2D_HANDLE DEC2D_CreateDecoderHandle();
void DEC2D_DeleteDecoderHandle(DEC2D_HANDLE handle);
int DEC2D_ImplementFormatter(DEC2D_HANDLE handle, void* context, std::uint32_t spare1, std::uint32_t spare2,
                             DEC2D_Callback callback);
void DEC2D_OnTriggerDown(DEC2D_HANDLE handle);
// Filters (and may paint) the frame in place. height is the application's row count minus one.
int DEC2D_Main(DEC2D_HANDLE handle, unsigned width, unsigned height, unsigned stride, unsigned short* pixels,
               DEC2DZarn::tagDecodeOption* option);
int DEC2DEX_Main(DEC2D_HANDLE handle, unsigned width, unsigned height, unsigned stride, unsigned short* pixels,
                 DEC2DZarn::tagDecodeOption* option, DEC2DZarn::Simulator* simulator);
std::int32_t DEC2D_GetLastException(DEC2D_HANDLE handle);
const DEC2DZarn::DEC2DProperty* DEC2D_GetDec2DProperty(DEC2D_HANDLE handle);
std::uint32_t DEC2D_GetSymbology(const DEC2DZarn::SymbologyIdentifier* identifier);
std::uint32_t DEC2D_GetModifier(const DEC2DZarn::SymbologyIdentifier* identifier);
int DEC2D_GetAIMIdentifier(const DEC2DZarn::SymbologyIdentifier* identifier, char* buffer, unsigned length);
char DEC2D_GetZarnIdentifier(const DEC2DZarn::SymbologyIdentifier* identifier);
unsigned DEC2D_GetDecoderSize();

}  // extern "C"
