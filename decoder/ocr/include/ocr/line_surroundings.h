// What lies beside a read text line: the bars of a barcode whose printed digits the line may be.
#pragma once

#include "core/value_types.h"

namespace DEC2DZarn {

// True when bars run across the line on either side of it: along rows parallel to the line, half a
// character height to two heights beyond its top or bottom edge, the grey profiles all change often
// (more than once a character) and agree with one another, as the bars of a barcode do and text does
// not. corners are the line's region (top left, top right, bottom right, bottom left in reading
// order), characters its character count. Every sample is clipped to the frame.
bool BesideBars(const GrayImage& image, const Point (&corners)[4], unsigned characters);

}  // namespace DEC2DZarn
