// The linear decoders' settings view over the decoder property record.
#pragma once

#include "core/dec2d_property.h"
#include "linear/linear_property.h"

namespace DEC2DZarn {

// Every setting the linear decoders read, taken from the record's handles (read at each use).
LinearProperty LinearPropertyFromRecord(const DEC2DProperty& record);

}  // namespace DEC2DZarn
