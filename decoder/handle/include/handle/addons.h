// The add-ons installer: the OCR add-on and the postal decoder built once
// per process and attached to a decoder handle. Every caller that builds its own handle calls it.
#pragma once

#include "engine/dec2d_api.h"

extern "C" void DEC2D_ADDONS_ImplementSingletonOCR(DEC2D_HANDLE handle);
