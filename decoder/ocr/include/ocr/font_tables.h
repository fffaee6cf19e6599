// The generated sample tables of the table fonts: per font its records in table order. The
// tables are written by tools/ocr_fontgen (decoder/ocr/fonts) and constant-initialised.
#pragma once

#include "ocr/character_sample.h"

namespace DEC2DZarn {

namespace OCRBTable {
constexpr unsigned count = 63;
extern const CharacterSample* const sampleTable[count];
}  // namespace OCRBTable

namespace OCRATable {
constexpr unsigned count = 55;
extern const CharacterSample* const sampleTable[count];
}  // namespace OCRATable

}  // namespace DEC2DZarn
