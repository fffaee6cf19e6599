// The add-ons installer: the OCR add-on and the postal decoder built for a decoder handle, owned by
// it, and attached to it. Every caller that builds its own handle calls it.
#pragma once

#include "engine/dec2d_api.h"

extern "C" void DEC2D_ADDONS_ImplementSingletonOCR(DEC2D_HANDLE handle);
