// What lies beside a read text line: the bars of a barcode whose printed digits the line may be, and
// ink where the line has no character.
#pragma once

#include "core/containers.h"
#include "core/value_types.h"
#include "ocr/document_records.h"

namespace DEC2DZarn {

// True when bars run across the line on either side of it: along rows parallel to the line, half a
// character height to two heights beyond its top or bottom edge, the grey profiles all change often
// (more than once a character) and agree with one another, as the bars of a barcode do and text does
// not. corners are the line's region (top left, top right, bottom right, bottom left in reading
// order), characters its character count. Every sample is clipped to the frame.
bool BesideBars(const GrayImage& image, const Point (&corners)[4], unsigned characters);

// Whether the cells a read line holds as blank are blank: each space of text between two read
// characters, and a character pitch before the first and after the last. A character the line search
// did not take (too faint or too broken to trace) leaves ink there; the label would miss it. The
// characters' cells (reading order) give the ink and paper levels. Cells outside the frame count as
// blank.
bool BlanksHold(const GrayImage& image, const StackInterface<CharacterOptionalData>& characters,
                const StackInterface<char>& text);

}  // namespace DEC2DZarn
