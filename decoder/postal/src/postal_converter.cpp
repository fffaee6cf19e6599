/*
 * Holds what the postal converters share: default Start methods that read nothing, the split of a
 * bar into its halves, the insertion of delimiters into the label's text, and the turning of a
 * four-state string upside down.
 */
#include "postal/postal_converter.h"

#include "core/memory.h"

namespace DEC2DZarn {

int PostalConverter::Start(bool, const StackInterface<char>&, DecodedLabel*) { return 0; }

int PostalConverter::Start(const StackInterface<char>&, const StackInterface<char>&, bool*, DecodedLabel*) { return 0; }

// An unknown state leaves both outputs untouched, so the caller must set them first.
void PostalConverter::SplitTopAndBottom(unsigned state, unsigned* top, unsigned* bottom) const {
  switch (state) {
    case kFullBar: *top = 1, *bottom = 1; break;
    case kAscender: *top = 1, *bottom = 0; break;
    case kDescender: *top = 0, *bottom = 1; break;
    case kTracker: *top = 0, *bottom = 0; break;
    default: break;
  }
}

bool PostalConverter::InsertDelimiter(int character, unsigned index, DecodedLabel* label) const {
  char c;
  if (character == kDelimiterComma) {
    c = ',';
  } else if (character == kDelimiterHyphen) {
    c = '-';
  } else {
    return true;
  }
  StackInterface<char>& data = label->dataStack;
  const unsigned count = data.Count();
  if (!data.Push(c)) return false;
  // The push only made room; now the tail moves up by one. A comma at index 7 turns 1234567890
  // into 1234567,890, while an index at or past the end leaves it last.
  if (index < count) Memory::Insert(data.first + index, count + 1 - index, 1, 0, &c);
  return true;
}

bool PostalConverter::DelimitBeforeLast(DecodedLabel* label) const {
  const unsigned count = label->dataStack.Count();
  return InsertDelimiter(Delimiter(), count > 0 ? count - 1 : 0, label);
}

// out must not be the same stack as states, since it is filled while states is still being read.
// Full, ascender, tracker becomes tracker, descender, full.
bool RotateFourState(const StackInterface<char>& states, StackInterface<char>* out) {
  const unsigned n = states.Count();
  out->Clear();
  if (n > out->Capacity()) return false;
  for (unsigned i = 0; i < n; ++i) {
    char s = states.first[n - 1 - i];
    if (s == kAscender) {
      s = kDescender;
    } else if (s == kDescender) {
      s = kAscender;
    }
    out->PushUnguarded(s);
  }
  return true;
}

}  // namespace DEC2DZarn
