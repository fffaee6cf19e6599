// The decoder families' settings over the decoder property record.
#pragma once

#include "core/dec2d_property.h"
#include "core/decoder_settings.h"

namespace DEC2DZarn {

// Every family's settings taken from the record's handles (read at each use); without a record every
// setting reads off. Written by gen_decoder_settings.py.
DecoderSettings DecoderSettingsFromRecord(const DEC2DProperty* record);

}  // namespace DEC2DZarn
