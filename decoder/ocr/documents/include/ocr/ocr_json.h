// The JSON object an OCR reader delivers instead of its bare text when a JSON setting is on:
// {"output_data" :"TEXT","read_data" :"CHARS","ocr_region" :[[x,y],...],"ocr_match_rate" :[r,...]}
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "ocr/document_records.h"

namespace DEC2DZarn {

class SetJSONFormatSubroutine {
 public:
  // Wraps the text already in data into the object. Either the whole object is written and true
  // returned, or data is left exactly as it was and false returned: a reader never delivers a
  // partial object.
  bool Start(const StackInterface<CharacterOptionalData>& characters, StackInterface<char>& data) const;

  // Appends value in decimal: one to three digits below 1000, the last four digits from 1000 on, a
  // '-' in front of a negative value. False when the stack filled up before the last digit.
  bool PushNumToDataStack(std::int32_t value, StackInterface<char>& data) const;

  // Bytes the value takes when written by PushNumToDataStack.
  static unsigned NumLength(std::int32_t value);
  // Bytes a text byte takes inside a JSON string: '"' and '\' two, bytes below 0x20 six, others one.
  static unsigned EscapedLength(char c);
  // The match rate of a correlation: correlation * 100 / 65535, truncated.
  static std::int32_t MatchRate(std::int32_t correlation);
};

}  // namespace DEC2DZarn
